/*
 * Gives a window its closing shortcut as a direct child, whose object name marks it for later
 * calls.
 */
#include "MoreUI/Helpers/CloseShortcut.h"

#include <QShortcut>
#include <QWidget>

namespace MoreUI {

namespace {

constexpr char shortcutName[] = "MoreUI.closeShortcut";

} // namespace

void addCloseShortcut(QWidget &window)
{
    // Two shortcuts on the same keys would be ambiguous, and Qt would then not emit activated()
    // for either.
    if (window.findChild<QShortcut *>(QLatin1String(shortcutName), Qt::FindDirectChildrenOnly))
        return;
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
    shortcut->setObjectName(QLatin1String(shortcutName));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace MoreUI
