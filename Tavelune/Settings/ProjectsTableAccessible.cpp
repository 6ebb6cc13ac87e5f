/*
 * Presents the painted rows of the projects table to assistive technology as a list with items. Qt
 * asks tableFactory() for an interface by class name; the TableAccessible it returns makes a
 * RowAccessible for a row's identifier. A row item stores that identifier and looks up its index
 * at each question, so after a move it answers for the new place and after a removal it turns
 * invalid. Its actions call the same controller and view that serve the keyboard and mouse.
 */
#include "Tavelune/Settings/ProjectsTableAccessible.h"

#include "Tavelune/Settings/ProjectsTableController.h"
#include "Tavelune/Shell/ShortcutEntry.h"

#include "MoreUI/Helpers/KeyedChildrenAccessible.h"
#include "MoreUI/Helpers/PaintedItemAccessible.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessibleWidget>

namespace Tavelune {

namespace {

// The translated text is also the action's name, so offering an action and recognising it later
// must use the same key.
QString actionText(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// Gives null for a null object, for one that is not a projects table and for a table without a
// controller; callers treat these alike.
ProjectsTableController *controllerOf(const QObject *view)
{
    const auto *table = qobject_cast<const ProjectsTableView *>(view);
    return table ? table->controller() : nullptr;
}

// One row, found again in the table by its identifier at every question.
class RowAccessible final : public MoreUI::PaintedItemAccessible
{
public:
    RowAccessible(ProjectsTableView *view, const QUuid &id)
        : PaintedItemAccessible(view)
        , m_id(id)
    { }

    bool isValid() const override { return row() >= 0; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        const int i = row();
        // Only the name is answered. The index is checked before it is used, since the row may
        // have gone since the item was made.
        if (t != QAccessible::Name || i < 0)
            return {};
        const ProjectsTableRowItem &item = controller()->rows()[i];
        return item.isDraft() ? actionText("project_new_placeholder") : item.projectValue()->title;
    }

    QRect rect() const override
    {
        const int i = row();
        if (i < 0)
            return {};
        // visualRect() is in viewport coordinates, so the corner is mapped from the viewport and
        // not from the view, whose frame or header could shift it.
        const QRect local = view()->visualRect(view()->model()->index(i, 0));
        return { view()->viewport()->mapToGlobal(local.topLeft()), local.size() };
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = controller()->selectedId() == m_id;
        s.focusable = true;
        // The keyboard focus belongs to the view, so a row counts as focused when the view has it
        // and the row is current. Selection is asked separately, from the controller.
        s.focused = view()->hasFocus() && view()->currentIndex().row() == row();
        return s;
    }

    // What is offered depends on the row's present kind: a draft has just the colour, an archived
    // project adds rename, an active one adds the moves. The moves are offered at the ends of the
    // list too, where moveProject() does nothing.
    QStringList actionNames() const override
    {
        const int i = row();
        if (i < 0)
            return {};
        // Every row's colour dot is a button that opens the colour menu.
        if (controller()->rows()[i].isDraft())
            return { actionText("prefs_projects_color") };
        if (!controller()->rows()[i].isActiveProject())
            return { actionText("project_rename"), actionText("prefs_projects_color") };
        return { actionText("project_rename"), actionText("prefs_projects_color"), actionText("a11y_move_up"),
            actionText("a11y_move_down") };
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (!actionNames().contains(name))
            return {};
        // The keys of the moves, as the shortcuts window lists them.
        const auto keys = [](ShortcutID id) {
            return QStringList { ShortcutEntry::of(id).keySequence().toString(QKeySequence::NativeText) };
        };
        if (name == actionText("a11y_move_up"))
            return keys(ShortcutID::projectUp);
        if (name == actionText("a11y_move_down"))
            return keys(ShortcutID::projectDown);
        return {};
    }

    void doAction(const QString &name) override
    {
        // Asking for the names again ties the call to the row's present state: a removed row
        // offers none, and a project archived in the meantime no longer accepts a move.
        if (!actionNames().contains(name))
            return;
        if (name == actionText("project_rename"))
            controller()->beginEditing(m_id);
        else if (name == actionText("prefs_projects_color"))
            view()->pressColorButton(row(), MoreUI::MenuOpening::keys);
        else if (name == actionText("a11y_move_up"))
            controller()->moveProject(m_id, -1);
        else if (name == actionText("a11y_move_down"))
            controller()->moveProject(m_id, +1);
    }

private:
    ProjectsTableView *view() const { return static_cast<ProjectsTableView *>(owner()); }
    ProjectsTableController *controller() const { return controllerOf(view()); }

    // A missing controller and an identifier no longer in the table both give -1, the value the
    // other methods test for.
    int row() const
    {
        const ProjectsTableController *table = controller();
        if (!table)
            return -1;
        return table->rowIndex(m_id).value_or(-1);
    }

    QUuid m_id;
};

// The table: its rows are its children, each kept under its identifier.
class TableAccessible final : public MoreUI::KeyedChildrenAccessible<QUuid>
{
public:
    explicit TableAccessible(ProjectsTableView *view)
        : KeyedChildrenAccessible(view, QAccessible::List)
    { }

    int childCount() const override
    {
        const ProjectsTableController *table = controllerOf(widget());
        return table ? int(table->rows().size()) : 0;
    }

protected:
    std::optional<QUuid> keyAt(int index) const override
    {
        const ProjectsTableController *table = controllerOf(widget());
        if (!table || index < 0 || index >= table->rows().size())
            return std::nullopt;
        return table->rows()[index].id();
    }

    QAccessibleInterface *makeChild(const QUuid &id) const override
    {
        return new RowAccessible(static_cast<ProjectsTableView *>(widget()), id);
    }
};

// Null for other classes lets Qt go on to other factories. The cast relies on the class name
// having matched.
QAccessibleInterface *tableFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Tavelune::ProjectsTableView") && object && object->isWidgetType())
        return new TableAccessible(static_cast<ProjectsTableView *>(object));
    return nullptr;
}

} // namespace

void installProjectsTableAccessible()
{
    // A function's static is initialised once, so the factory is registered on the first call and
    // not again.
    static const bool installed = [] {
        QAccessible::installFactory(tableFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace Tavelune
