/*
 * Presents the chips that the filter row paints itself to assistive technology as children of a
 * list. The factory answers for the row's class name with an interface for the row, which hands
 * out one child per chip, keyed by the chip's identifier. A child holds only that identifier and
 * looks its chip up in the row's current list, so it follows the chip through reordering. Press
 * and move actions go to the row's selectChip and moveChip, so no selection or order is kept here.
 */
#include "Tavelune/StatsPanel/StatsProjectFilterRowAccessible.h"

#include "Tavelune/Shell/ShortcutEntry.h"
#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"

#include "MoreUI/Helpers/KeyedChildrenAccessible.h"
#include "MoreUI/Helpers/PaintedItemAccessible.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessibleWidget>

namespace Tavelune {

namespace {

// The localized text is both what the user sees and the key that doAction and keyBindingsForAction
// compare with, so all three must take it from this function.
QString moveLeftName()
{
    return MoreUI::localized(QStringLiteral("a11y_move_left"));
}

QString moveRightName()
{
    return MoreUI::localized(QStringLiteral("a11y_move_right"));
}

// The keys of the moves, as the shortcuts window lists them.
QString keysOf(ShortcutID id)
{
    return ShortcutEntry::of(id).keySequence().toString(QKeySequence::NativeText);
}

// One chip, found again in the row by its identifier at every question.
class ChipAccessible final : public MoreUI::PaintedItemAccessible
{
public:
    ChipAccessible(StatsProjectFilterRow *row, QString chipID)
        : PaintedItemAccessible(row)
        , m_chipID(std::move(chipID))
    { }

    // A child can outlive its chip: once the identifier is gone from the list the interface
    // reports itself invalid, and the methods below answer with empty values.
    bool isValid() const override { return filterRow() && index() >= 0; }
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        const int i = index();
        if (t != QAccessible::Name || i < 0)
            return {};
        // Uses chipTitle and not shownTitle, so a title painted with an ellipsis is still read out
        // in full.
        return filterRow()->chipTitle(filterRow()->chipList().at(i));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The drawn rectangle includes scrolling and drag offsets. It is rounded outwards to whole
        // pixels, and only its corner needs mapping, as the size stays the same on screen.
        const QRect local = filterRow()->drawnRect(m_chipID).toAlignedRect();
        return QRect(filterRow()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = filterRow()->selectedChipID() == m_chipID;
        const QRect visible = filterRow()->rect();
        // Chips scrolled out of the row stay in the list and are only marked as offscreen.
        if (!visible.intersects(filterRow()->drawnRect(m_chipID).toAlignedRect()))
            s.offscreen = true;
        return s;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // The All chip offers no moves: moveChip looks only among the reorderable chips.
        if (m_chipID == QLatin1String("all"))
            return { pressAction() };
        return { pressAction(), moveLeftName(), moveRightName() };
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (!isValid() || m_chipID == QLatin1String("all"))
            return {};
        if (name == moveLeftName())
            return { keysOf(ShortcutID::projectChipLeft) };
        if (name == moveRightName())
            return { keysOf(ShortcutID::projectChipRight) };
        return {};
    }

    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        // An unknown name does nothing, and a move past either end is dropped by moveChip.
        if (name == pressAction())
            filterRow()->selectChip(m_chipID);
        else if (m_chipID == QLatin1String("all"))
            return;
        else if (name == moveLeftName())
            filterRow()->moveChip(m_chipID, -1);
        else if (name == moveRightName())
            filterRow()->moveChip(m_chipID, +1);
    }

private:
    StatsProjectFilterRow *filterRow() const { return static_cast<StatsProjectFilterRow *>(owner()); }
    int index() const
    {
        // The owner is tested before the list is read, so isValid can be asked when there is no
        // row any more.
        if (!filterRow())
            return -1;
        const QList<StatsProjectChip> &chips = filterRow()->chipList();
        for (int i = 0; i < chips.size(); ++i) {
            if (chips[i].id() == m_chipID)
                return i;
        }
        return -1;
    }

    QString m_chipID;
};

// The row: its chips are its children, each kept under its identifier.
class RowAccessible final : public MoreUI::KeyedChildrenAccessible<QString>
{
public:
    explicit RowAccessible(StatsProjectFilterRow *row)
        : KeyedChildrenAccessible(row, QAccessible::List)
    { }

    int childCount() const override { return int(row()->chipList().size()); }

protected:
    std::optional<QString> keyAt(int index) const override
    {
        const QList<StatsProjectChip> &chips = row()->chipList();
        // An index outside the list gives no key instead of reading past the end.
        if (index < 0 || index >= chips.size())
            return std::nullopt;
        return chips[index].id();
    }

    QAccessibleInterface *makeChild(const QString &id) const override
    {
        return new ChipAccessible(row(), id);
    }

private:
    StatsProjectFilterRow *row() const { return static_cast<StatsProjectFilterRow *>(widget()); }
};

QAccessibleInterface *rowFactory(const QString &className, QObject *object)
{
    // The class name must match the row's full name with its namespace, or the chips are not
    // exposed. A null result lets Qt go on to other factories.
    if (className == QLatin1String("Tavelune::StatsProjectFilterRow") && object && object->isWidgetType())
        return new RowAccessible(static_cast<StatsProjectFilterRow *>(object));
    return nullptr;
}

} // namespace

void installStatsProjectFilterRowAccessible()
{
    // The initialiser of a local static runs on the first call only, which keeps the factory from
    // being installed again.
    static const bool installed = [] {
        QAccessible::installFactory(rowFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace Tavelune
