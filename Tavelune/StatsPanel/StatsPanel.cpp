/*
 * Builds the statistics page's cards on demand and keeps them in step with the model, the block
 * switches, the projects and the theme. Showing the page makes a fresh column of cards and hiding
 * it deletes them, so a null card pointer means the card is not built. A model change goes through
 * pushDay() into the existing cards, while a change of the shown blocks replaces the whole column
 * later, from the event loop. The rebuild notes the focus as a block and a Tab stop before the old
 * cards go, since none of them survives it.
 */
#include "Tavelune/StatsPanel/StatsPanel.h"

#include "Tavelune/MainWindow/PageBackdrop.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"
#include "Tavelune/StatsPanel/StatsDateHeaderView.h"
#include "Tavelune/StatsPanel/StatsDayRhythmView.h"
#include "Tavelune/StatsPanel/StatsLedgerView.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"
#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"
#include "Tavelune/StatsPanel/StatsSummaryView.h"
#include "Tavelune/StatsPanel/StatsTrendsView.h"

#include "MoreUI/Helpers/AccessibleAnnouncer.h"
#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

constexpr int pageWidth = 392;
constexpr int gap = 10;

} // namespace

StatsPanel::StatsPanel(ThemeManager &theme, StatsPanelViewModel &model, StatsBlockVisibility &visibility,
    ProjectsModel &projects, QWidget *parent)
    : BottomPanelPage(parent)
    , m_theme(theme)
    , m_model(model)
    , m_visibility(visibility)
    , m_projects(projects)
    , m_background(
          new PageBackdrop(theme, { .opaqueWhenReducingTransparency = true, .dividerInset = 1 }, this))
{
    m_background->lower();
    m_background->hide();
    connect(&m_theme, &Vodoziriru::ObservableObject::objectWillChange, this, &StatsPanel::applyTheme);
    connect(&MoreUI::AccessibilityFlags::shared(), &MoreUI::AccessibilityFlags::changed, m_background,
        qOverload<>(&QWidget::update));
    connect(&m_model, &Vodoziriru::ObservableObject::objectWillChange, this, &StatsPanel::pushDay);
    connect(&m_visibility, &Vodoziriru::ObservableObject::objectWillChange, this,
        &StatsPanel::rebuildIfBlocksChanged);
    // A change of the projects can bring or remove the chip row. The ledger is refreshed at once
    // because a rebuild, if one is needed, only comes later from the event loop.
    connect(&m_projects, &Vodoziriru::ObservableObject::objectWillChange, this, [this] {
        rebuildIfBlocksChanged();
        if (m_ledger)
            m_ledger->refresh();
    });
    // Told in the window the undo was made in (the panel or the settings).
    connect(&m_projects, &ProjectsModel::deletedSessionRestored, this, [this] {
        QWidget *active = QApplication::activeWindow();
        MoreUI::announceIn(
            active ? *active : *this, MoreUI::localized(QStringLiteral("stats_a11y_session_restored")));
    });
    applyTheme();
}

StatsPanel::~StatsPanel() = default;

int StatsPanel::pageHeight(bool chipRow, bool dayRhythm, bool ledger, bool trends)
{
    // The fixed part alone gives 67 + 36 + 10 = 113, and all four optional blocks add 27 + 90 +
    // 176 + 93 for 499. The figures have to allow for the gaps that build() puts between the
    // cards, so the two change together.
    return 67 + (chipRow ? 27 : 0) + (dayRhythm ? 90 : 0) + (ledger ? 176 : 0) + (trends ? 93 : 0) + 36 + 10;
}

int StatsPanel::pageHeight() const
{
    // Reads the switches as they are now, not m_built, so the height already follows a change
    // while the rebuild is still queued.
    const Shown blocks = shownBlocks();
    return pageHeight(blocks.chipRow, blocks.dayRhythm, blocks.ledger, blocks.trends);
}

bool StatsPanel::projectFilterShown() const
{
    return !m_projects.activeProjects().isEmpty() && m_visibility.isShown(StatsHideableBlock::projects);
}

StatsPanel::Shown StatsPanel::shownBlocks() const
{
    return { projectFilterShown(), m_visibility.isShown(StatsHideableBlock::dayRhythm),
        m_visibility.isShown(StatsHideableBlock::ledger), m_visibility.isShown(StatsHideableBlock::trends) };
}

QSize StatsPanel::sizeHint() const
{
    return { pageWidth, pageHeight() };
}

void StatsPanel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        build();
    else
        clear();
    m_background->setVisible(shown);
    update();
}

void StatsPanel::clear()
{
    // The cards are children of the column and go with it. Their pointers must be nulled at once
    // because pushDay() and blocks() rely on them.
    delete m_column;
    m_column = nullptr;
    m_chips = nullptr;
    m_summary = nullptr;
    m_rhythm = nullptr;
    m_ledger = nullptr;
    m_trends = nullptr;
    m_ribbon = nullptr;
}

std::array<QWidget *, 6> StatsPanel::blocks() const
{
    // The order is that of the layout in build(), and FocusPlace::block is an index into it, so 3
    // is the ledger whether or not the other cards are built.
    return { m_chips, m_summary, m_rhythm, m_ledger, m_trends, m_ribbon };
}

namespace {

// The controls of `block` that Tab stops at, in the order it does.
QList<QWidget *> tabStopsIn(QWidget *block)
{
    QList<QWidget *> stops;
    if (!block)
        return stops;
    // The focus chain is a ring through the whole window, so the walk starts at the block and ends
    // on coming back to it, passing over widgets outside the block.
    QWidget *w = block;
    do {
        if ((w == block || block->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(block->window()))
            stops << w;
        w = w->nextInFocusChain();
    } while (w && w != block);
    return stops;
}

} // namespace

std::optional<StatsPanel::FocusPlace> StatsPanel::focusPlace() const
{
    QWidget *focus = window()->focusWidget();
    if (!focus || !m_column || !m_column->isAncestorOf(focus))
        return std::nullopt;
    const std::array<QWidget *, 6> built = blocks();
    for (size_t i = 0; i < built.size(); ++i) {
        if (const qsizetype stop = tabStopsIn(built[i]).indexOf(focus); stop >= 0)
            return FocusPlace { int(i), int(stop) };
    }
    return std::nullopt;
}

void StatsPanel::restoreFocus(const FocusPlace &place)
{
    // The same control of the same card; when the card went, the nearest
    // card below that takes the focus, else the nearest above.
    const std::array<QWidget *, 6> built = blocks();
    // A lost ledger (3) gives the order 3, 4, 5, 2, 1, 0.
    std::vector<int> order { place.block };
    for (int below = place.block + 1; below < int(built.size()); ++below)
        order.push_back(below);
    for (int above = place.block - 1; above >= 0; --above)
        order.push_back(above);
    for (const int block : order) {
        const QList<QWidget *> stops = tabStopsIn(built[size_t(block)]);
        if (stops.isEmpty())
            continue;
        // In the same card a stop index past the end falls back to the first stop; in another card
        // the first stop is taken.
        stops.value(block == place.block ? place.stop : 0, stops.front())->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void StatsPanel::build()
{
    // A block switched on or off from the blocks menu rebuilds the page under the focus.
    const std::optional<FocusPlace> focus = focusPlace();
    clear();
    // The cards are read as they are shown, not told name by name as they are made.
    std::optional<MoreUI::AccessibleQuiet> quiet(std::in_place);
    m_built = shownBlocks();
    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(columnInset, 1, columnInset, 0);
    column->setSpacing(0);
    column->addSpacing(gap);
    // The chip row brings its gap below it and the other optional cards theirs above, so
    // neighbours stand one gap apart in every combination.
    if (m_built.chipRow) {
        m_chips = new StatsProjectFilterRow(m_model, m_projects);
        column->addWidget(m_chips);
        column->addSpacing(gap);
    }
    m_summary = new StatsSummaryView;
    column->addWidget(m_summary);
    if (m_built.dayRhythm) {
        column->addSpacing(gap);
        m_rhythm = new StatsDayRhythmView;
        column->addWidget(m_rhythm);
    }
    if (m_built.ledger) {
        column->addSpacing(gap);
        m_ledger = new StatsLedgerView(m_model, m_projects);
        column->addWidget(m_ledger);
    }
    if (m_built.trends) {
        column->addSpacing(gap);
        m_trends = new StatsTrendsView(m_model.trendPeriodStore());
        connect(m_trends, &StatsTrendsView::selectRequested, this,
            [this](const QString &key) { m_model.selectDay(key); });
        column->addWidget(m_trends);
    }
    column->addSpacing(gap);
    m_ribbon = new StatsDateHeaderView(m_model);
    column->addWidget(m_ribbon);
    column->addSpacing(gap);
    column->addStretch(1);
    m_column->setGeometry(rect());
    // The new cards have not been given the day yet, and the next model signal may be far off, so
    // they are filled here before they are shown.
    pushDay();
    applyTheme();
    quiet.reset();
    // Shown before the focus is restored: a child made under a visible parent starts hidden, and
    // tabStopsIn() would find nothing in a hidden column.
    m_column->show();
    if (focus)
        restoreFocus(*focus);
}

void StatsPanel::rebuildIfBlocksChanged()
{
    // sizeHint() depends on the blocks, so the layout around the page is told even when no rebuild
    // follows.
    updateGeometry();
    if (!m_shown || shownBlocks() == m_built || m_rebuildQueued)
        return;
    // A block may be the one whose action changed the blocks (the last
    // project archived from its chip): it goes once that action is done.
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildQueued = false;
            // Both are checked again: the page may have been hidden since, or a block switched off
            // and back on, which leaves nothing to rebuild.
            if (m_shown && shownBlocks() != m_built)
                build();
        },
        Qt::QueuedConnection);
}

void StatsPanel::pushDay()
{
    if (!m_column)
        return;
    const StatsDaySnapshot &day = m_model.day();
    // The summary stands whenever the column does, so it needs no null check. The chip row and the
    // ribbon were handed the model itself and get nothing here.
    m_summary->setDaily(day.daily);
    if (m_rhythm)
        m_rhythm->setDay(day);
    if (m_ledger)
        m_ledger->setDay(day.sessions, day.dateKey);
    if (m_trends) {
        m_trends->setPoints(m_model.trend());
        m_trends->setSelectedKey(day.dateKey);
        m_trends->setTodayKey(m_model.todayKey());
    }
}

void StatsPanel::applyTheme()
{
    MoreUI::setColorScheme(
        this, m_theme.scheme() == ColorScheme::dark ? MoreUI::ColorScheme::dark : MoreUI::ColorScheme::light);
    m_background->update();
}

void StatsPanel::resizeEvent(QResizeEvent *)
{
    m_background->setGeometry(rect());
    if (m_column)
        m_column->setGeometry(rect());
}

QMenu *StatsPanel::makeBlocksMenu()
{
    static const std::array<std::pair<StatsHideableBlock, const char *>, 4> items { {
        { StatsHideableBlock::projects, "prefs_stats_projects_title" },
        { StatsHideableBlock::dayRhythm, "prefs_stats_rhythm_title" },
        { StatsHideableBlock::ledger, "prefs_stats_sessions_title" },
        { StatsHideableBlock::trends, "prefs_stats_trend_title" },
    } };
    auto *menu = new QMenu(this);
    // The menu deletes itself once closed; one that is never opened lives until the page goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MoreUI::markAsSwitches(*menu);
    for (const auto &[block, key] : items) {
        QAction *item = menu->addAction(MoreUI::localized(QString::fromLatin1(key)));
        item->setCheckable(true);
        // Set before the signal is connected, so the initial state is not written back to the
        // visibility settings.
        item->setChecked(m_visibility.isShown(block));
        connect(item, &QAction::toggled, this, [this, block](bool on) { m_visibility.setShown(block, on); });
    }
    return menu;
}

void StatsPanel::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_shown)
        return;
    MoreUI::popupMenu(*makeBlocksMenu(), event->globalPos(), MoreUI::menuOpening(*event));
}

} // namespace Tavelune
