#pragma once

#include "MoreUI/Helpers/KeyEventInterceptor.h"

#include <QPointer>

namespace MoreUI {

// Runs an action when Escape is pressed in the window that shows `host`.
// Several handlers may be active in one window: the registry keeps them in
// a stack, and the most recently registered one takes the press. A handler
// registers when it starts while its host is shown, when its host is shown
// again, or on the first Escape it sees; hiding the host or deactivating
// the handler takes it out. Key repeats, other keys and other windows pass.
class EscapeKeyHandler final : public QObject
{
    Q_OBJECT
public:
    // `yieldsToTextEditing`: leave Escape to a focused text field or text view.
    EscapeKeyHandler(
        QWidget *host, std::function<void()> action, bool yieldsToTextEditing = true, bool isActive = true);
    ~EscapeKeyHandler() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isListening() const { return m_interceptor.isInstalled(); }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setYieldsToTextEditing(bool yields) { m_yieldsToTextEditing = yields; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void stop();
    void registerIn(const QWidget *window);
    void unregister();
    bool handle(const KeyboardEvent &event);

    QPointer<QWidget> m_host;
    std::function<void()> m_action;
    bool m_yieldsToTextEditing;
    bool m_active = false;
    const QWidget *m_registeredIn = nullptr; // identity only: it may be gone when unregistering
    KeyEventInterceptor m_interceptor;
};

// The handler as one call; it lives as long as the view.
EscapeKeyHandler *onEscKeyPress(
    QWidget *view, bool isActive, bool yieldsToTextEditing, std::function<void()> perform);

} // namespace MoreUI
