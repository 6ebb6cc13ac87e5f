#include "Tavelune/Sound/MurmelPanel.h"

#include "Tavelune/MainWindow/PageBackdrop.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/MurmelSliderPanel.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Painting/ColorScheme.h"


namespace Tavelune {

namespace {

constexpr int pageWidth = 392;
constexpr int stackSpacing = 8;

} // namespace

MurmelPanel::MurmelPanel(ThemeManager &themeManager, QWidget *parent)
    : BottomPanelPage(parent)
    , m_theme(themeManager)
    // The page reaches past its slot on both sides, so the divider spans the whole width.
    , m_background(new PageBackdrop(themeManager, {}, this))
{
    m_background->lower();
    m_background->hide();
    connect(&m_theme, &Vodoziriru::ObservableObject::objectWillChange, this, &MurmelPanel::applyTheme);
    applyTheme();
}

QSize MurmelPanel::sizeHint() const
{
    return { pageWidth, pageHeight };
}

void MurmelPanel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown) {
        {
            // The tiles are read as they are shown, not told name by name as they are made.
            const MoreUI::AccessibleQuiet quiet;
            m_grid = new MurmelSliderPanel(MurmelSliderPanelViewModel::shared().cells(), this);
        }
        m_background->show();
        m_grid->show();
        layOut();
    } else {
        // The tiles go, and an open beat picker with them.
        delete m_grid;
        m_grid = nullptr;
        m_background->hide();
    }
    update();
}

void MurmelPanel::applyTheme()
{
    MoreUI::setColorScheme(m_background,
        m_theme.scheme() == ColorScheme::dark ? MoreUI::ColorScheme::dark : MoreUI::ColorScheme::light);
    m_background->update();
}

void MurmelPanel::resizeEvent(QResizeEvent *)
{
    layOut();
}

void MurmelPanel::layOut()
{
    m_background->setGeometry(rect());
    if (m_grid)
        m_grid->move((width() - m_grid->width()) / 2, 1 + stackSpacing);
}

} // namespace Tavelune
