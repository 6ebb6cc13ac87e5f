/*
 * Holds the one shared default style, built on the first call and changeable through the returned
 * reference.
 */
#include "MoreUI/Controls/DropDownStyle.h"

namespace MoreUI {

DropDownStyle &DropDownStyle::defaultStyle()
{
    static DropDownStyle style;
    return style;
}

} // namespace MoreUI
