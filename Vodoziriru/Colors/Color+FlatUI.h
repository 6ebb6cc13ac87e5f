#pragma once

#include "Vodoziriru/Colors/Color.h"

namespace Vodoziriru {

// Twenty colours of the flat-design palette, each one constant colour object
// for the life of the process.
struct Color::FlatUI
{
    FlatUI() = delete;

    static const Color &turquoise();
    static const Color &greenSea();
    static const Color &emerald();
    static const Color &nephritis();
    static const Color &peterRiver();
    static const Color &belizeHole();
    static const Color &amethyst();
    static const Color &wisteria();
    static const Color &wetAsphalt();
    static const Color &midnightBlue();
    static const Color &sunFlower();
    static const Color &flatOrange();
    static const Color &carrot();
    static const Color &pumkin();
    static const Color &alizarin();
    static const Color &pomegranate();
    static const Color &clouds();
    static const Color &silver();
    static const Color &asbestos();
    static const Color &concerte();
};

} // namespace Vodoziriru
