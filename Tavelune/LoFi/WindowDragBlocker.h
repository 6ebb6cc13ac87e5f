#pragma once

#include <QWidget>

namespace Tavelune {

// Lies behind a group of controls and swallows the presses and moves that
// miss them, so the window's drag area under the group never sees them.
class WindowDragBlocker final : public QWidget
{
    Q_OBJECT
public:
    explicit WindowDragBlocker(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace Tavelune
