#pragma once

#include <QWidget>

namespace Tavelune {

// The thin upright line between the groups of the header's audio strip.
class AudioStripSeparator final : public QWidget
{
    Q_OBJECT
public:
    explicit AudioStripSeparator(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 13, 12 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Tavelune
