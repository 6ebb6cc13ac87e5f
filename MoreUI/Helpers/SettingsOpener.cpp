/*
 * Looks for an enabled settings action in the program's windows and falls back on named methods of
 * the delegate.
 */
#include "MoreUI/Helpers/SettingsOpener.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace MoreUI {

namespace {

QAction *settingsAction()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QAction *action : window->findChildren<QAction *>()) {
            // A disabled action is passed over, so the delegate can still be asked.
            if (action->menuRole() == QAction::PreferencesRole && action->isEnabled())
                return action;
        }
    }
    return nullptr;
}

} // namespace

void openSettings(QObject *delegate)
{
    if (QAction *action = settingsAction()) {
        action->trigger();
        return;
    }
    if (!delegate)
        return;
    for (const char *slot : { "showSettingsWindow", "showPreferencesWindow" }) {
        const QByteArray signature = QByteArray(slot) + "()";
        // The lookup needs the signature with parentheses, the call below the bare name.
        if (delegate->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            QMetaObject::invokeMethod(delegate, slot);
            return;
        }
    }
}

} // namespace MoreUI
