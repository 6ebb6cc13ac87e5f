#pragma once

#include "MoreUI/Backgrounds/VisualEffectView.h"

namespace Tavelune {

class ThemeManager;

// A bottom-panel page's backdrop: the menu material, the theme's background
// over it and the divider line at the top. Main thread.
class PageBackdrop final : public MoreUI::VisualEffectView
{
public:
    struct Look
    {
        // The tint turns opaque when the user asks for less transparency.
        bool opaqueWhenReducingTransparency = false;
        // How far the divider stays off each side.
        int dividerInset = 0;
    };

    PageBackdrop(ThemeManager &theme, Look look, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ThemeManager &m_theme;
    Look m_look;
};

} // namespace Tavelune
