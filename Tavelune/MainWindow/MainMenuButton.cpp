/*
 * Builds a fresh menu at each press and ties the gear's strength to two facts, the pointer being
 * over it and a menu being open. Both facts feed refreshStrength(), which animates one opacity
 * value; its changes trigger the repaints. The commands themselves go to the shared
 * MainMenuActions.
 */
#include "Tavelune/MainWindow/MainMenuButton.h"

#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>

namespace Tavelune {

namespace {

constexpr double restingOpacity = 0.4;

} // namespace

MainMenuButton::MainMenuButton(QWidget *parent, const MoreUI::AnimationClock &clock)
    : QAbstractButton(parent)
    , m_strength(restingOpacity, this, clock)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    MoreUI::setNameWithToolTip(*this, MoreUI::localized(QStringLiteral("main_menu_button")));
    connect(&m_strength, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    // Connected to pressed, not clicked, so the menu opens while the mouse button is still down.
    connect(this, &QAbstractButton::pressed, this, &MainMenuButton::openMenu);
}

void MainMenuButton::openMenu()
{
    if (m_menu)
        return;
    auto *menu = new QMenu(this);
    // The menu is deleted once closed; the next press builds another, with the titles and icon
    // colour of that moment.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor colour = palette().color(QPalette::WindowText);
    QWidget *window = this->window();
    const auto item = [menu, &colour](const char *symbol, const char *titleKey, auto act) {
        QAction *action = menu->addAction(MoreUI::SymbolIcons::icon(QString::fromLatin1(symbol), colour),
            MoreUI::localized(QString::fromLatin1(titleKey)));
        // With the menu as context the connection ends with it. The shared actions are looked up
        // when the item is chosen, not when the menu is built.
        QObject::connect(action, &QAction::triggered, menu, act);
    };
    item("gearshape", "menubar_menu_settings", [window] { MainMenuActions::shared().openSettings(window); });
    menu->addSeparator();
    item("lifepreserver", "menu_help_contact_support",
        [window] { MainMenuActions::shared().contactSupport(window); });
    item("paperplane.fill", "menu_help_request_feature",
        [window] { MainMenuActions::shared().requestFeature(window); });
    MainMenuActions::shared().addCommandMenus(*menu);
    // Cleared by hand, because the menu object outlives its hiding for a while and the pointer
    // would still count it as open. The button is also released here, as the popup may have taken
    // the mouse release.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menu = nullptr;
        setDown(false);
        refreshStrength();
    });
    // Set before the refresh, which reads it to pick full strength.
    m_menu = menu;
    refreshStrength();
    // Its top-left corner 4 points below the button's bottom-left corner.
    MoreUI::popupMenu(*menu, mapToGlobal(QPoint(0, height() + 4)), m_pressOrigin.opening());
}

void MainMenuButton::refreshStrength()
{
    const double target = (m_hovered || m_menu) ? 1.0 : restingOpacity;
    // Compared with the target, not the current value, so a fade already heading there is not
    // restarted.
    if (target != m_strength.target())
        m_strength.animateTo(target, MoreUI::Animation::easeInOut(0.12));
}

void MainMenuButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    refreshStrength();
}

void MainMenuButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    refreshStrength();
}

void MainMenuButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        MoreUI::setNameWithToolTip(*this, MoreUI::localized(QStringLiteral("main_menu_button")));
    }
}

void MainMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = ThemeManager::shared().palette().textPrimary;
    // Scales the theme's own alpha: a colour at 0.8 is drawn at 0.32 while at rest.
    colour.setAlphaF(colour.alphaF() * m_strength.value());
    const QRectF symbol(rect().center().x() - 6.5, rect().center().y() - 6.5, 13, 13);
    MoreUI::SymbolIcons::paint(painter, symbol, QStringLiteral("gearshape"), colour);
}

} // namespace Tavelune
