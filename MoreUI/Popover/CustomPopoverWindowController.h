#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QPointer>

namespace MoreUI {

class CustomPopoverWindow;

// Owns a CustomPopoverWindow around a view and fades it out: when the window
// loses the activation to something outside the program, its opacity goes to
// 0 over half a second, then it closes (without a compositor the fade shows
// nothing, and it just closes after that half second).
class CustomPopoverWindowController final : public QObject
{
    Q_OBJECT
public:
    // Takes ownership of `content`.
    explicit CustomPopoverWindowController(
        QWidget *content, QObject *parent = nullptr, const AnimationClock &clock = AnimationClock::system());
    ~CustomPopoverWindowController() override;

    // Null once the window is gone.
    CustomPopoverWindow *window() const { return m_window; }
    // Shows the window with its top-left corner at `topLeft` (screen coordinates).
    void showWindow(const QPoint &topLeft);

    void fadeOutAndClose();
    void windowDidResignKey() { fadeOutAndClose(); }

private:
    QPointer<CustomPopoverWindow> m_window;
    AnimatedValue m_alpha;
};

} // namespace MoreUI
