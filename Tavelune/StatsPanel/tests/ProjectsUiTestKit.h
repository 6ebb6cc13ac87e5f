#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Helpers of the project views' tests.
namespace ProjectsUiTestKit {

// The texts of a menu's items, separators as "-".
inline QStringList menuTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

inline QAction *menuItem(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// On the next turn, hands the open alert to `inspect`, then presses its button
// at `buttonIndex` in the order they were added.
inline void answerAlert(int buttonIndex, std::function<void(QMessageBox &)> inspect = {})
{
    QTimer::singleShot(0, [buttonIndex, inspect] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!alert)
            return;
        if (inspect)
            inspect(*alert);
        alert->buttons().at(buttonIndex)->click();
    });
}

} // namespace ProjectsUiTestKit
