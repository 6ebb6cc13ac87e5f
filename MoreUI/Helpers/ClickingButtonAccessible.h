#pragma once

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace MoreUI {

// A button read by assistive tools in the role it is given, whose action is
// the press that clicks it. Qt's own interface for a checkable button offers
// "Toggle" instead, which flips the checked state without a click, so the
// button's owner never hears of it; here "Toggle", should a tool ask for it by
// name, clicks as well. The name falls back to the button's text.
class ClickingButtonAccessible : public QAccessibleWidget
{
public:
    ClickingButtonAccessible(QAbstractButton *button, QAccessible::Role role)
        : QAccessibleWidget(button, role)
    { }

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &name) override;

protected:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

} // namespace MoreUI
