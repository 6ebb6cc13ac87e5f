#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPage.h"

namespace MoreUI {
class VisualEffectView;
}

namespace Tavelune {

class MurmelSliderPanel;
class ThemeManager;

// The sound page under the timer: the grid of sound tiles under a divider, on
// a translucent background tinted with the theme. While it is not the page on
// screen it holds no grid and draws nothing; shown again, it builds the grid
// anew, so every tile reads the stored beat again.
class MurmelPanel final : public BottomPanelPage
{
    Q_OBJECT
public:
    static constexpr int pageHeight = 429;

    explicit MurmelPanel(ThemeManager &themeManager, QWidget *parent = nullptr);

    void setShown(bool shown) override;
    bool isShown() const { return m_shown; }
    MurmelSliderPanel *grid() const { return m_grid; }
    MoreUI::VisualEffectView *background() const { return m_background; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();
    void layOut();

    ThemeManager &m_theme;
    bool m_shown = false;
    MoreUI::VisualEffectView *m_background;
    MurmelSliderPanel *m_grid = nullptr;
};

} // namespace Tavelune
