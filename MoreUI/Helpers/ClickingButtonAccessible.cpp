/*
 * Sends both the press and the toggle action of a button through click(), so that its clicked()
 * handlers run, and leaves other actions to the base class.
 */
#include "MoreUI/Helpers/ClickingButtonAccessible.h"

namespace MoreUI {

QString ClickingButtonAccessible::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty())
        text = button()->text();
    return text;
}

QStringList ClickingButtonAccessible::actionNames() const
{
    QStringList names;
    // Matches doAction(), which ignores a press while the button is disabled.
    if (button()->isEnabled())
        names << pressAction();
    return names << QAccessibleWidget::actionNames();
}

void ClickingButtonAccessible::doAction(const QString &name)
{
    if (name != pressAction() && name != toggleAction()) {
        QAccessibleWidget::doAction(name);
        return;
    }
    if (button()->isEnabled())
        button()->click();
}

} // namespace MoreUI
