/*
 * Adjusts how a message box or a dialog's button row is read, by finding the box's parts among its
 * children and giving the row an accessible interface of its own. A factory registered once with
 * Qt supplies that interface, and the interface Qt may already have made for the row is dropped.
 */
#include "MoreUI/Helpers/AccessibleDialog.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/PlainAccessibleDrop.h"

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
        // Overwrites the base class's answer, so focus on one of the buttons does not count as the
        // row's.
        s.focused = QApplication::focusWidget() == widget();
        return s;
    }
};

QAccessibleInterface *buttonRowFactory(const QString &className, QObject *object)
{
    // Qt also offers the names of base classes, so rows of a derived class match too.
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
    dropPlainAccessible<ButtonRowAccessible>(row);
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
