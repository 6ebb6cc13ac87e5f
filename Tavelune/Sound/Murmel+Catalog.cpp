/*
 * Keeps the facts about each sound in one constant table, indexed by the sound's place in
 * allMurmels. position() finds that place, entry() turns it into a row, and the resource, symbol
 * and title functions read the row. A null field marks an exception: no loop file, or a title
 * taken from the stored beat.
 */
#include "Tavelune/Sound/Murmel+Catalog.h"

#include "Tavelune/Sound/BinauralPreset.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"

#include <algorithm>

namespace Tavelune {

namespace {

// Nothing in a row names its sound, so the rows must stand in the order of allMurmels; a swapped
// row would give a sound another's file, symbol and title.
struct CatalogEntry
{
    const char16_t *resource; // nullptr: synthesized
    const char16_t *symbol;
    const char16_t *titleKey; // nullptr: named after its beat preset
};

// In catalogue order.
constexpr std::array<CatalogEntry, 16> catalogEntries { {
    { u"0_sound_clock", u"clock", u"murmel_clock" },
    { u"2_sound_rain_1", u"cloud.rain", u"murmel_rain" },
    { u"3_sound_fire_1", u"flame", u"murmel_fire" },
    { u"4_sound_water_1", u"water.waves", u"murmel_waves" },
    { u"6_sound_day_1", u"sunrise", u"murmel_day" },
    { u"7_sound_night_1", u"moon.stars", u"murmel_night" },
    { u"8_sound_river_1", u"figure.open.water.swim", u"murmel_stream" },
    { u"9_sound_space_1", u"atom", u"murmel_space" },
    { u"11_sound_train_1", u"tram", u"murmel_train" },
    { u"12_sound_farm_1", u"house.lodge", u"murmel_farm" },
    { u"13_sound_chimes_1", u"bell", u"murmel_chimes" },
    { u"1_sound_thunder_1", u"bolt", u"murmel_thunder" },
    { nullptr, u"cloud.sun", u"murmel_white_noise" },
    { nullptr, u"cloud.moon", u"murmel_pink_noise" },
    { nullptr, u"cloud", u"murmel_brown_noise" },
    { nullptr, u"brain", nullptr },
} };

const CatalogEntry &entry(Murmel murmel)
{
    // The sound must be in allMurmels; for one that is not, position() returns the length of that
    // list, which is no row.
    return catalogEntries[size_t(position(murmel))];
}

} // namespace

std::optional<Murmel> murmelFromRawValue(int rawValue)
{
    // Compares the enum's own values, which need not match the places in the catalogue.
    const auto found = std::ranges::find(allMurmels, rawValue, [](Murmel m) { return int(m); });
    if (found == allMurmels.end())
        return std::nullopt;
    return *found;
}

int position(Murmel murmel)
{
    return int(std::ranges::find(allMurmels, murmel) - allMurmels.begin());
}

std::optional<QString> resourceName(Murmel murmel)
{
    if (const char16_t *resource = entry(murmel).resource)
        return QString::fromUtf16(resource);
    return std::nullopt;
}

QString symbol(Murmel murmel)
{
    return QString::fromUtf16(entry(murmel).symbol);
}

QString titleKey(Murmel murmel)
{
    if (const char16_t *key = entry(murmel).titleKey)
        return QString::fromUtf16(key);
    // The settings are read on each call, so the title follows a newly stored beat.
    return BinauralPreset::nearest(ConfigFile::stored().binauralBeatHz).titleKey;
}

QString title(Murmel murmel)
{
    return MoreUI::localized(titleKey(murmel));
}

} // namespace Tavelune
