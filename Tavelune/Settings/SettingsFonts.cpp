/*
 * Gives each text style a fixed size of the shared text font; body and headline both use 13, the
 * headline in bold.
 */
#include "Tavelune/Settings/SettingsFonts.h"

#include "MoreUI/Painting/Fonts.h"

namespace Tavelune::SettingsFonts {

QFont body()
{
    return MoreUI::Fonts::text(13);
}

QFont subheadline()
{
    return MoreUI::Fonts::text(11);
}

QFont headline()
{
    return MoreUI::Fonts::text(13, QFont::Bold);
}

QFont callout()
{
    return MoreUI::Fonts::text(12);
}

QFont footnote()
{
    return MoreUI::Fonts::text(10);
}

} // namespace Tavelune::SettingsFonts
