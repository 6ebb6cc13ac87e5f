#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace LoFiPlayerKit {

// The rounded card around a stream form; its content goes into layout().
class StreamFormCard final : public QWidget
{
    Q_OBJECT
public:
    explicit StreamFormCard(QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_content;
};

} // namespace LoFiPlayerKit
