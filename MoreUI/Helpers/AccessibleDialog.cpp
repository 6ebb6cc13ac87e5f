#include "MoreUI/Helpers/AccessibleDialog.h"

#include "MoreUI/Helpers/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>

namespace MoreUI {

namespace {

class ButtonRowAccessible final : public QAccessibleWidget
{
public:
    explicit ButtonRowAccessible(QDialogButtonBox *row)
        : QAccessibleWidget(row)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = QApplication::focusWidget() == widget();
        return s;
    }
};

QAccessibleInterface *buttonRowFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QDialogButtonBox") && object && object->isWidgetType())
        return new ButtonRowAccessible(static_cast<QDialogButtonBox *>(object));
    return nullptr;
}

} // namespace

void makeAccessibleButtonRow(QDialogButtonBox &row)
{
    static const bool installed = [] {
        QAccessible::installFactory(buttonRowFactory);
        return true;
    }();
    Q_UNUSED(installed)
    // A row that told something while it was being made has Qt's plain interface already.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&row);
    if (made && !dynamic_cast<ButtonRowAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void makeAccessibleMessageBox(QMessageBox &box)
{
    // Qt's message box names its icon's label so.
    if (auto *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
        hideFromAccessibility(*icon);
    if (auto *row = box.findChild<QDialogButtonBox *>())
        makeAccessibleButtonRow(*row);
}

} // namespace MoreUI
