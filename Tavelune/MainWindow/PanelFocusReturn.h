#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

namespace Tavelune {

// Gives the keyboard focus back when the window of the program that has it
// closes: to the window the closed one stood over when that is still shown,
// otherwise to the panel while the panel is shown, so that its keys act
// again without a click. The window system may hand the focus nowhere then;
// focus that another program took is left alone. Main thread.
class PanelFocusReturn final : public QObject
{
    Q_OBJECT
public:
    explicit PanelFocusReturn(QWidget &panel);

private:
    void focusChanged(QWindow *now);
    void focusedWindowClosed();
    void giveBack();

    QPointer<QWidget> m_panel;
    QPointer<QWindow> m_focused; // the program's window that has the focus
    QPointer<QWindow> m_under; // the window it stands over
    QMetaObject::Connection m_hidden;
    QMetaObject::Connection m_gone;
};

} // namespace Tavelune
