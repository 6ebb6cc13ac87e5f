#pragma once

#include "Vodoziriru/Colors/Color.h"

// Defines a palette member: one opaque colour of 0xRRGGBB, constant-initialised
// and so created once, without a race, and alive until the process ends.
#define VODOZIRIRU_PALETTE_MEMBER(palette, name, rrggbb)                                                     \
    const Color &Color::palette::name()                                                                      \
    {                                                                                                        \
        static constexpr Color color = Color::rgb24(rrggbb);                                                 \
        return color;                                                                                        \
    }
