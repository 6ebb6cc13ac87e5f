#pragma once

#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

namespace Tavelune {

// The small gear of the main panel. Pressing it opens the panel's menu just
// below it: settings, then contact support and request a feature, then the
// program's command menus. The gear is drawn faint, and at full strength under
// the pointer or while its menu is open.
class MainMenuButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit MainMenuButton(
        QWidget *parent = nullptr, const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    bool isMenuOpen() const { return m_menu != nullptr; }
    QMenu *menu() const { return m_menu; }
    // The symbol's opacity now: 0.4 at rest, 1 under the pointer or while the menu is open.
    double symbolOpacity() const { return m_strength.value(); }

    QSize sizeHint() const override { return { 32, 28 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void openMenu();
    void refreshStrength();

    MoreUI::AnimatedValue m_strength;
    bool m_hovered = false;
    QPointer<QMenu> m_menu;
    MoreUI::PressOrigin m_pressOrigin { *this };
};

} // namespace Tavelune
