/*
 * Builds a switch row for each hideable statistics card and stacks that box above a slot for the
 * sync box and the backup box. A switch reads and writes the visibility object through its own two
 * callbacks, and that object's change signal makes the tab refresh its switches, so the tab keeps
 * no copy of the state. The sync box arrives later through setSyncBox(), which places it, repairs
 * the Tab order and has the height worked out again.
 */
#include "Tavelune/Settings/StatisticsTab.h"

#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsDivider.h"
#include "Tavelune/Settings/SettingsGroupBox.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Settings/StatisticsBackupSection.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"

#include "MoreUI/Localization/Localized.h"

#include <QVBoxLayout>

namespace Tavelune {

namespace {

struct BlockRow
{
    StatsHideableBlock block;
    QString titleKey;
    QString helpKey;
};

std::array<BlockRow, 4> blockRows()
{
    return { { { StatsHideableBlock::projects, QStringLiteral("prefs_stats_projects_title"),
                   QStringLiteral("prefs_stats_projects_help") },
        { StatsHideableBlock::dayRhythm, QStringLiteral("prefs_stats_rhythm_title"),
            QStringLiteral("prefs_stats_rhythm_help") },
        { StatsHideableBlock::ledger, QStringLiteral("prefs_stats_sessions_title"),
            QStringLiteral("prefs_stats_sessions_help") },
        { StatsHideableBlock::trends, QStringLiteral("prefs_stats_trend_title"),
            QStringLiteral("prefs_stats_trend_help") } } };
}

} // namespace

StatisticsTab::StatisticsTab(QWidget *parent)
    : StatisticsTab(StatsBlockVisibility::shared(), parent)
{ }

StatisticsTab::StatisticsTab(StatsBlockVisibility &visibility, QWidget *parent)
    : QWidget(parent)
    , m_visibility(visibility)
{
    auto *blocks = new SettingsGroupBox(MoreUI::localized(QStringLiteral("prefs_stats_blocks_title")), this);
    bool first = true;
    for (const BlockRow &row : blockRows()) {
        // A divider goes in front of each row but the first, so four rows get three dividers and
        // none at the edges.
        if (!first)
            blocks->addRow(new SettingsDivider(blocks));
        first = false;
        const QString title = MoreUI::localized(row.titleKey);
        // The callbacks outlive this constructor: they refer to the visibility object itself,
        // which must live as long as the switches, and copy the block because row ends with the
        // loop.
        auto *toggle = new SettingsSwitch(
            title, [&visibility, block = row.block] { return visibility.isShown(block); },
            [&visibility, block = row.block](bool on) { visibility.setShown(block, on); });
        m_switches.emplace(row.block, toggle);
        blocks->addRow(
            new SettingsBlockWithToggle(title, QString(), Qt::AlignVCenter, row.helpKey, toggle, blocks));
    }

    m_backup = new StatisticsBackupSection(this);
    m_syncSlot = new QVBoxLayout;
    m_syncSlot->setContentsMargins(0, 0, 0, 0);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 20);
    outer->setSpacing(30);
    outer->addWidget(blocks);
    outer->addLayout(m_syncSlot);
    outer->addWidget(m_backup);
    outer->addStretch(1);

    connect(&visibility, &StatsBlockVisibility::objectWillChange, this, &StatisticsTab::refresh);
}

void StatisticsTab::setSyncBox(QWidget *box)
{
    // The box must be null or a widget other than the one held, since that one is deleted first.
    // If it was already destroyed elsewhere, the QPointer is null and the delete does nothing.
    delete m_syncBox;
    m_syncBox = box;
    if (box) {
        m_syncSlot->addWidget(box);
        box->show(); // counted by the stack at once, not after the queued show
        orderTabStops();
    }
    // The outer stack keeps its measures until told: the window refits from heightForWidth().
    layout()->invalidate();
    updateGeometry();
}

namespace {

// The controls of `area` that take the focus by Tab, in the window's order.
QList<QWidget *> tabStopsOf(QWidget &area)
{
    QList<QWidget *> stops;
    QWidget *w = &area;
    // The focus chain is a ring through the whole window, so the walk starts at the area and stops
    // on coming back to it.
    do {
        if ((w == &area || area.isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus))
            stops << w;
        w = w->nextInFocusChain();
    } while (w && w != &area);
    return stops;
}

} // namespace

void StatisticsTab::orderTabStops()
{
    // A box put in later joins the end of the window's chain: Tab goes down
    // the page as it is drawn, through the sync box before the backup box.
    const QList<QWidget *> sync = tabStopsOf(*m_syncBox);
    if (sync.isEmpty())
        return;
    QWidget *previous = sync.last();
    // The stops are collected before the first relinking, so the walk is not disturbed. With sync
    // stops s1, s2 and backup stops b1, b2 the links made are s2 to b1, then b1 to b2.
    for (QWidget *stop : tabStopsOf(*m_backup)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

void StatisticsTab::refresh()
{
    for (const auto &[block, toggle] : m_switches)
        toggle->refresh();
}

int StatisticsTab::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}

} // namespace Tavelune
