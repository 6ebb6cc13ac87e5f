#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace Tavelune {

// The slot of a window that exists at most once per process (settings,
// shortcuts, credits, What's New). The opener reuses the slot's window or
// builds one and attaches it; the slot lets the window go when it closes, then
// runs the opener's handler once. Ctrl+W closes the window; for slots that ask
// for it Escape does too while it is the active window, unless a popup of it
// (a menu, a popover) has the keys and closes itself. Main thread.
class SingletonWindow final : public QObject
{
    Q_OBJECT
public:
    SingletonWindow(const QString &name, bool closesOnEscape);
    ~SingletonWindow() override;

    const QString &name() const { return m_name; }
    bool closesOnEscape() const { return m_closesOnEscape; }
    QWidget *window() const { return m_window; }
    bool hasEscapeMonitor() const { return m_escapeMonitor; }
    // Raises and activates the slot's window; false when there is none to reuse.
    bool raiseExisting();

    // Makes `window` the slot's window; a window attached before is let go
    // first (its handler runs; it stays open).
    void attach(QWidget *window, std::function<void()> onClose = {});
    // Lets the window go and runs its handler, if one is attached.
    void detach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowWillClose();

    QString m_name;
    bool m_closesOnEscape;
    QPointer<QWidget> m_window;
    bool m_escapeMonitor = false;
    std::function<void()> m_onClose;
    QMetaObject::Connection m_destroyed;
};

} // namespace Tavelune
