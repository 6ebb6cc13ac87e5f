#pragma once

#include <QColor>

namespace MoreUI {

// Colours from packed integers, most significant byte first, each byte
// divided by 255 so that 0xFF is full intensity.
// 0xRRGGBBAA.
QColor colorFromRgbaHex(quint32 value);
// 0xRRGGBB; the top byte is ignored and the colour is opaque.
QColor colorFromHex(quint32 value);
// The near-clear 0x01010101 laid over or under a view so that its whole
// frame is painted and takes the pointer.
QColor clickableAlpha();

} // namespace MoreUI
