#pragma once

#include <QAbstractButton>

namespace Tavelune {

// The onboarding's round back button: a faint disc with a left chevron, 30
// points across.
class PreludeBackButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PreludeBackButton(QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 30, 30 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Tavelune
