/*
 * Layers a blur view and the player page over a background it paints itself. The blur is created
 * first and so stays beneath the page. setShown() switches the tint, the blur and the mouse
 * handling but does not hide the page. applyTheme() runs at construction and on each theme change,
 * and its palette carries the colours down to the child views.
 */
#include "Tavelune/LoFi/LoFiPanelContent.h"

#include "Tavelune/LoFi/LoFiPanel.h"
#include "Tavelune/MainWindow/ThemeManager.h"

#include "LoFiPlayerKit/Page/LoFiPlayerView.h"
#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QPainter>

namespace Tavelune {

LoFiPanelContent::LoFiPanelContent(LoFiPlayerKit::LoFiTransport *transport, QWidget *parent)
    : QWidget(parent)
    , m_blur(new MoreUI::VisualEffectView(
          MoreUI::BlendingMode::behindWindow, MoreUI::GausianMaterial::m2_menu, this))
    , m_page(new LoFiPlayerKit::LoFiPlayerView(
          LoFiPlayerKit::LoFiPlayerView::ControlsPosition::bottom, transport, false, this))
{
    setObjectName(QStringLiteral("lofiPanelContent"));
    m_blur->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_blur->setVisible(false);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, &LoFiPanelContent::applyTheme);
    applyTheme();
    setShown(false);
}

void LoFiPanelContent::applyTheme()
{
    // The player's views draw in the theme's colours.
    const FocusPalette &palette = ThemeManager::shared().palette();
    // The local palette hides QWidget::palette(), hence this->; starting from the present palette
    // keeps the roles not set below.
    QPalette colors = this->palette();
    colors.setColor(QPalette::Window, palette.background);
    colors.setColor(QPalette::WindowText, palette.textPrimary);
    colors.setColor(QPalette::Text, palette.textPrimary);
    setPalette(colors);
    // The backdrop's material takes the theme's light or dark look, not the desktop's.
    MoreUI::setColorScheme(this,
        ThemeManager::shared().scheme() == ColorScheme::dark ? MoreUI::ColorScheme::dark
                                                             : MoreUI::ColorScheme::light);
    update();
}

void LoFiPanelContent::setShown(bool shown)
{
    m_shown = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_page->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_blur->setVisible(shown);
    update();
}

// The blur shrinks with the widget, while the page stays 264 tall from y = 1, ending at 265.
void LoFiPanelContent::resizeEvent(QResizeEvent *)
{
    m_blur->setGeometry(rect());
    // The page keeps its full height under the divider whatever the panel shows.
    m_page->setGeometry(0, 1, width(), LoFiPanel::contentHeight - 1);
}

void LoFiPanelContent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const FocusPalette &palette = ThemeManager::shared().palette();
    if (m_shown) {
        QColor tint = palette.background;
        // Scales the theme's own alpha rather than replacing it: 0.5 becomes 0.3.
        tint.setAlphaF(tint.alphaF() * 0.6);
        p.fillRect(rect(), tint);
    }
    QColor divider = palette.textPrimary;
    divider.setAlphaF(divider.alphaF() * 0.12);
    // Fills the top row, which the page leaves free by starting at y = 1, and stops one pixel
    // short of each side.
    p.fillRect(QRect(1, 0, width() - 2, 1), divider);
}

} // namespace Tavelune
