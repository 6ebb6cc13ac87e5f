#pragma once

#include "Tavelune/MainWindow/DisplayPanel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace MoreUI {
class SheetCust;
}

namespace Tavelune {

class Footer;
class HeaderDragArea;
class HeaderView;
class MainMenuButton;
class MainViewModel;
class MenuKeyGate;
class SoundPanelPager;
class StartPauseButton;

// The content of the main panel: the timer block (the displays beside the
// start/pause button, the footer under them, the header and the gear over
// their top edge) above the bottom panel's pager. While it shows, it routes
// the keys of its window: a key meant for the focused text field or list goes
// straight there, a key that types a character of another alphabet reaches
// the panel's commands as its Latin key, Escape hides the panel; a click into
// the panel brings it front. Space and the other command keys belong to the
// command menus' actions on the window, unless the focused control uses the
// key itself (the window's keyboard controls see to that). The view model's sheet is shown over it.
class MainView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int blockWidth = 392;

    // What the routing acts through: the key gate and the way to hide the panel.
    struct Routing
    {
        MenuKeyGate *gate = nullptr;
        std::function<void()> hidePanel;

        // The process's own.
        static Routing shared();
    };

    // Where a key goes past the window's shortcuts.
    enum class KeyRoute { typing, list };

    explicit MainView(MainViewModel &model, QWidget *parent = nullptr);
    MainView(MainViewModel &model, Routing routing, DisplayPanel::Sources displaySources, QWidget *parent = nullptr);
    ~MainView() override;

    static std::optional<KeyRoute> keyRoute(const QKeyEvent &event, const MenuKeyGate &gate);

    QWidget &timerBlock() const { return *m_block; }
    HeaderView &header() const { return *m_header; }
    DisplayPanel &displayPanel() const { return *m_display; }
    StartPauseButton &startPauseButton() const { return *m_startPause; }
    Footer &footer() const { return *m_footer; }
    MainMenuButton &gearButton() const { return *m_gear; }
    SoundPanelPager &pager() const { return *m_pager; }
    MoreUI::SheetCust &sheets() const { return *m_sheets; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool inOwnWindow(QObject *receiver) const;
    // True when the key is taken here.
    bool routeKeyPress(QKeyEvent &event);
    void raiseOnClick(const QMouseEvent &event);
    void placeOverlay();
    void applyColours();

    MainViewModel &m_model;
    Routing m_routing;
    QWidget *m_block;
    HeaderDragArea *m_blockDrag;
    DisplayPanel *m_display;
    StartPauseButton *m_startPause;
    Footer *m_footer;
    HeaderView *m_header;
    MainMenuButton *m_gear;
    SoundPanelPager *m_pager;
    MoreUI::SheetCust *m_sheets;
    bool m_filterInstalled = false;
    bool m_launchRecorded = false; // the review bookkeeping hears of the first showing
};

} // namespace Tavelune
