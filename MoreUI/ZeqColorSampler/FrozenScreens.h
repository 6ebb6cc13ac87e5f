#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace MoreUI {

// Every screen's picture, taken once at the start of a sampling run, so that
// the loupe reads what was under it and never itself.
class FrozenScreens
{
public:
    struct Screen
    {
        QRect geometry; // on the desktop, logical pixels
        QImage image; // device pixels, its device-pixel ratio set
    };

    FrozenScreens() = default;
    explicit FrozenScreens(std::vector<Screen> screens);
    // Grabs every screen of the application.
    static FrozenScreens grab();

    bool isEmpty() const { return m_screens.empty(); }
    // The colour of the device pixel under the pointer's hot spot.
    std::optional<QColor> colorAt(QPointF global) const;
    // `count` × `count` device pixels centred on that pixel (count odd);
    // beyond the screen's edge they are clear. Null off every screen.
    QImage around(QPointF global, int count) const;

private:
    struct Hit
    {
        const Screen *screen;
        QPoint pixel;
    };
    std::optional<Hit> hit(QPointF global) const;

    std::vector<Screen> m_screens;
};

} // namespace MoreUI
