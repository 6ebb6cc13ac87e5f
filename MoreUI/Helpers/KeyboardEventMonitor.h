#pragma once

#include "MoreUI/Helpers/KeyEventInterceptor.h"

#include <QPointer>

namespace MoreUI {

// Lets a view see the key events of the window that shows it and swallow
// them: `handler` returning true keeps the event (and any shortcut on it)
// from the rest of the application. It listens while the view is shown and
// its window is known (the window accessor reports it one turn after the
// view is first shown); events of other windows pass untouched.
class KeyboardEventMonitor final : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool(const KeyboardEvent &event)>;

    // `eventMask` is an OR of KeyboardEventType values.
    KeyboardEventMonitor(QWidget *view, quint32 eventMask, Handler handler);

    bool isMonitoring() const { return m_interceptor.isInstalled(); }
    QWidget *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void install();

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
    Handler m_handler;
    KeyEventInterceptor m_interceptor;
};

// The monitor as one call; it lives as long as the view.
KeyboardEventMonitor *onKeyboardEvent(
    QWidget *view, quint32 eventMask, KeyboardEventMonitor::Handler handler);

} // namespace MoreUI
