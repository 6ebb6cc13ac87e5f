#include "Tavelune/StatsPanel/StatsProjectFilterRowAccessible.h"

#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"

#include "MoreUI/Helpers/KeyedChildrenAccessible.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace Tavelune {

namespace {

QString moveLeftName()
{
    return MoreUI::localized(QStringLiteral("a11y_move_left"));
}

QString moveRightName()
{
    return MoreUI::localized(QStringLiteral("a11y_move_right"));
}

// One chip, found again in the row by its identifier at every question.
class ChipAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ChipAccessible(StatsProjectFilterRow *row, QString chipID)
        : m_row(row)
        , m_chipID(std::move(chipID))
    { }

    bool isValid() const override { return m_row && index() >= 0; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_row ? m_row->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_row); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text t) const override
    {
        const int i = index();
        if (t != QAccessible::Name || i < 0)
            return {};
        return m_row->chipTitle(m_row->chipList().at(i));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_row->drawnRect(m_chipID).toAlignedRect();
        return QRect(m_row->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = m_row->selectedChipID() == m_chipID;
        const QRect visible = m_row->rect();
        if (!visible.intersects(m_row->drawnRect(m_chipID).toAlignedRect()))
            s.offscreen = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        if (m_chipID == QLatin1String("all"))
            return { pressAction() };
        return { pressAction(), moveLeftName(), moveRightName() };
    }

    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        if (name == pressAction())
            m_row->selectChip(m_chipID);
        else if (m_chipID == QLatin1String("all"))
            return;
        else if (name == moveLeftName())
            m_row->moveChip(m_chipID, -1);
        else if (name == moveRightName())
            m_row->moveChip(m_chipID, +1);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    int index() const
    {
        if (!m_row)
            return -1;
        const QList<StatsProjectChip> &chips = m_row->chipList();
        for (int i = 0; i < chips.size(); ++i) {
            if (chips[i].id() == m_chipID)
                return i;
        }
        return -1;
    }

    QPointer<StatsProjectFilterRow> m_row;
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
        if (index < 0 || index >= chips.size())
            return std::nullopt;
        return chips[index].id();
    }

    QAccessibleInterface *makeChild(const QString &id) const override { return new ChipAccessible(row(), id); }

private:
    StatsProjectFilterRow *row() const { return static_cast<StatsProjectFilterRow *>(widget()); }
};

QAccessibleInterface *rowFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Tavelune::StatsProjectFilterRow") && object && object->isWidgetType())
        return new RowAccessible(static_cast<StatsProjectFilterRow *>(object));
    return nullptr;
}

} // namespace

void installStatsProjectFilterRowAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(rowFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace Tavelune
