#pragma once

#include "Vodoziriru/Flow/Binding.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace MoreUI {

// Finds the window that shows a view. The window is read once, one turn of
// the event loop after the view is first shown (at once queued if it already
// is), and reported through a binding or a callback; moving the view to
// another window later reports nothing.
class WindowAccessor final : public QObject
{
    Q_OBJECT
public:
    // The binding is written with the window, or null when the view is not
    // shown in one by then.
    WindowAccessor(QWidget *view, Vodoziriru::Flow::Binding<QWidget *> window);
    // The callback is called with the window, and not at all when there is none.
    WindowAccessor(QWidget *view, std::function<void(QWidget *window)> act);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arm();
    void read();

    QPointer<QWidget> m_view;
    std::function<void(QWidget *)> m_report;
    bool m_armed = false;
};

// The two forms as one call each; the accessor lives as long as the view.
WindowAccessor *wndAccessor(QWidget *view, Vodoziriru::Flow::Binding<QWidget *> window);
WindowAccessor *wndAccessor(QWidget *view, std::function<void(QWidget *window)> act);

} // namespace MoreUI
