/*
 * Shifts and masks cut a packed integer into 8-bit channels: colorFromHex(0x336699) gives red
 * 0x33, green 0x66, blue 0x99.
 */
#include "MoreUI/Helpers/HexColor.h"

namespace MoreUI {

QColor colorFromRgbaHex(quint32 value)
{
    return QColor(int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor colorFromHex(quint32 value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor clickableAlpha()
{
    return colorFromRgbaHex(0x01010101);
}

} // namespace MoreUI
