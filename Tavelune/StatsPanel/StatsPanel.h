#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPage.h"
#include "Tavelune/StatsPanel/StatsHideableBlock.h"

#include <QPointer>

#include <array>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace MoreUI {
class VisualEffectView;
}

namespace Tavelune {

class ProjectsModel;
class StatsBlockVisibility;
class StatsDateHeaderView;
class StatsDayRhythmView;
class StatsLedgerView;
class StatsPanelViewModel;
class StatsProjectFilterRow;
class StatsSummaryView;
class StatsTrendsView;
class ThemeManager;

// The statistics page of the bottom panel: under a thin separator, the
// project filter chips (while active projects exist), the summary, the day
// rhythm, the session ledger, the trends and the date ribbon, each optional
// block left out while the user hides it, at a height that follows the shown
// blocks. The background is the menu material under the theme's background.
// A secondary click where no block takes it opens the menu that shows and
// hides the optional blocks; the card that has the focus keeps it as they
// change, or hands it to its neighbour when it goes. While it is not the page
// on screen it holds no blocks and draws nothing. Main thread.
class StatsPanel final : public BottomPanelPage
{
    Q_OBJECT
public:
    static constexpr int columnInset = 13;

    StatsPanel(ThemeManager &theme, StatsPanelViewModel &model, StatsBlockVisibility &visibility,
        ProjectsModel &projects, QWidget *parent = nullptr);
    ~StatsPanel() override;

    void setShown(bool shown) override;
    bool isShown() const { return m_shown; }

    // The height of the page for the blocks shown.
    static int pageHeight(bool chipRow, bool dayRhythm, bool ledger, bool trends);
    int pageHeight() const;
    bool projectFilterShown() const;

    // The blocks menu: one check item per optional block.
    QMenu *makeBlocksMenu();

    StatsProjectFilterRow *chipRow() const { return m_chips; }
    StatsSummaryView *summary() const { return m_summary; }
    StatsDayRhythmView *dayRhythm() const { return m_rhythm; }
    StatsLedgerView *ledger() const { return m_ledger; }
    StatsTrendsView *trends() const { return m_trends; }
    StatsDateHeaderView *ribbon() const { return m_ribbon; }
    MoreUI::VisualEffectView *background() const { return m_background; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Shown
    {
        bool chipRow = false, dayRhythm = false, ledger = false, trends = false;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    // Where the focus is on the page: which block (in the order of blocks())
    // and which of its Tab stops.
    struct FocusPlace
    {
        int block = 0;
        int stop = 0;
    };
    Shown shownBlocks() const;
    std::array<QWidget *, 6> blocks() const; // top to bottom, null where not built
    std::optional<FocusPlace> focusPlace() const;
    void restoreFocus(const FocusPlace &place);
    void build();
    void clear();
    void rebuildIfBlocksChanged();
    void pushDay();
    void applyTheme();

    ThemeManager &m_theme;
    StatsPanelViewModel &m_model;
    StatsBlockVisibility &m_visibility;
    ProjectsModel &m_projects;
    bool m_shown = false;
    bool m_rebuildQueued = false;
    Shown m_built;
    MoreUI::VisualEffectView *m_background;
    QWidget *m_column = nullptr;
    StatsProjectFilterRow *m_chips = nullptr;
    StatsSummaryView *m_summary = nullptr;
    StatsDayRhythmView *m_rhythm = nullptr;
    StatsLedgerView *m_ledger = nullptr;
    StatsTrendsView *m_trends = nullptr;
    StatsDateHeaderView *m_ribbon = nullptr;
};

} // namespace Tavelune
