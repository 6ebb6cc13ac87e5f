/*
 * Gives assistive tools a menu-button interface for the picker, made by a factory that Qt asks by
 * class name; the interface reads the title afresh on each query and turns actions into clicks.
 */
#include "Tavelune/StatsPanel/ProjectPickerAccessible.h"

#include "Tavelune/StatsPanel/ProjectPicker.h"

#include <QAccessibleWidget>

namespace Tavelune {

namespace {

class PickerAccessible final : public QAccessibleWidget
{
public:
    explicit PickerAccessible(ProjectPicker *picker)
        : QAccessibleWidget(picker, QAccessible::ButtonMenu)
    {
        addControllingSignal(QStringLiteral("pressed()"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<ProjectPicker *>(widget())->currentTitle();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return { showMenuAction() }; }

    void doAction(const QString &name) override
    {
        // click() emits pressed(), which opens the menu; a disabled button ignores it.
        if (name == showMenuAction() || name == pressAction())
            static_cast<ProjectPicker *>(widget())->click();
    }
};

// Null means "not mine" and lets Qt go on to other factories or the base class.
QAccessibleInterface *pickerFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Tavelune::ProjectPicker") && object && object->isWidgetType())
        return new PickerAccessible(static_cast<ProjectPicker *>(object));
    return nullptr;
}

} // namespace

void installProjectPickerAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(pickerFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace Tavelune
