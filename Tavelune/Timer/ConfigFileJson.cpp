/*
 * Turns the settings record into a JSON object and back. Encoding writes the fields one by one
 * through a keyed encoder. Decoding fills a local record through one reader that remembers the
 * first error and then skips its remaining reads, so the field list runs straight through and is
 * judged once at the end. Lists of sound tiles and sessions are decoded element by element, so one
 * bad element costs only itself. Range checks come last, and the caller's record is replaced only
 * when everything before has succeeded.
 */
#include "Tavelune/Timer/ConfigFile.h"

#include "Tavelune/Stats/Lenient.h"
#include "Tavelune/Stats/StatsJson.h"

#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

// The encoder and decoder below spell their keys out themselves and do not read this array. A new
// field therefore needs an entry here, a larger array size in the header, an encode line and a
// read line. With the size raised but no entry added, the code would still compile and leave an
// empty key at the end.
const std::array<QLatin1StringView, 33> ConfigFile::codingKeys {
    "firstRun"_L1,
    "timerDurationWork"_L1,
    "timerDurationBreak"_L1,
    "soundEndVolume"_L1,
    "soundEnd"_L1,
    "soundTick"_L1,
    "wndHideOnPlayPress"_L1,
    "wndPinnedOnTop"_L1,
    "hidePanelOnTimerStart"_L1,
    "hideHeaderPlayerControls"_L1,
    "bottomPanelPage"_L1,
    "autoStopWhenTimesUp"_L1,
    "autoSwitchFocusBreak"_L1,
    "restoreTimerAfterQuit"_L1,
    "analyticsEnabled"_L1,
    "proPreventSleep"_L1,
    "proMurmelConfigs"_L1,
    "proDynamicIconDock"_L1,
    "proDynamicIconMenubar"_L1,
    "soundOnBtnPress"_L1,
    "soundBtnPressVolume"_L1,
    "murmlDisabledOnBreak"_L1,
    "audioFollowsTimer"_L1,
    "lofiWantsToPlay"_L1,
    "murmelRecentSet"_L1,
    "binauralBeatHz"_L1,
    "currentProjectId"_L1,
    "freeFlowChipSlot"_L1,
    "manualResetTodaysTime"_L1,
    "appIconLocation"_L1,
    "appTheme"_L1,
    "stats"_L1,
    "statsMigratedToFile"_L1,
};

QJsonValue toJson(const ConfigFile &value)
{
    // The key strings here must match those in fromJson exactly: a key that differs would read as
    // missing, and the field would return to its default at the next load.
    Vodoziriru::KeyedEncoder e;
    e.encode(u"firstRun", value.firstRun);
    e.encode(u"timerDurationWork", value.timerDurationWork);
    e.encode(u"timerDurationBreak", value.timerDurationBreak);
    e.encode(u"soundEndVolume", value.soundEndVolume);
    e.encode(u"soundEnd", value.soundEnd);
    e.encode(u"soundTick", value.soundTick);
    e.encode(u"wndHideOnPlayPress", value.wndHideOnPlayPress);
    e.encode(u"wndPinnedOnTop", value.wndPinnedOnTop);
    e.encode(u"hidePanelOnTimerStart", value.hidePanelOnTimerStart);
    e.encode(u"hideHeaderPlayerControls", value.hideHeaderPlayerControls);
    e.encode(u"bottomPanelPage", value.bottomPanelPage);
    e.encode(u"autoStopWhenTimesUp", value.autoStopWhenTimesUp);
    e.encode(u"autoSwitchFocusBreak", value.autoSwitchFocusBreak);
    e.encode(u"restoreTimerAfterQuit", value.restoreTimerAfterQuit);
    e.encode(u"analyticsEnabled", value.analyticsEnabled);
    e.encode(u"proPreventSleep", value.proPreventSleep);
    e.encode(u"proMurmelConfigs", value.proMurmelConfigs);
    e.encode(u"proDynamicIconDock", value.proDynamicIconDock);
    e.encode(u"proDynamicIconMenubar", value.proDynamicIconMenubar);
    e.encode(u"soundOnBtnPress", value.soundOnBtnPress);
    e.encode(u"soundBtnPressVolume", value.soundBtnPressVolume);
    e.encode(u"murmlDisabledOnBreak", value.murmlDisabledOnBreak);
    e.encode(u"audioFollowsTimer", value.audioFollowsTimer);
    e.encode(u"lofiWantsToPlay", value.lofiWantsToPlay);
    e.encode(u"murmelRecentSet", value.murmelRecentSet);
    e.encode(u"binauralBeatHz", value.binauralBeatHz);
    e.encode(u"currentProjectId", value.currentProjectId); // left out when there is none
    e.encode(u"freeFlowChipSlot", value.freeFlowChipSlot);
    e.encode(u"manualResetTodaysTime", value.manualResetTodaysTime);
    e.encode(u"appIconLocation", value.appIconLocation);
    e.encode(u"appTheme", value.appTheme);
    e.encode(u"stats", value.stats);
    e.encode(u"statsMigratedToFile", value.statsMigratedToFile);
    // The encoder is moved from here, so no field may be encoded after this line.
    return std::move(e).object();
}

namespace {

// The elements of a lenient list that decoded, in their order.
template <class T> std::vector<T> survivors(const std::vector<Lenient<T>> &elements)
{
    std::vector<T> values;
    // The element count is an upper bound, since elements without a value are skipped below.
    values.reserve(elements.size());
    for (const Lenient<T> &element : elements) {
        // An empty value marks an element that did not decode. If the second of three fails, the
        // result holds the first and third, in that order.
        if (element.value)
            values.push_back(*element.value);
    }
    return values;
}

// Both ends count as valid, so silence (0) and full volume (1) are kept. NaN fails both
// comparisons and is treated as out of range.
bool isFraction(float volume)
{
    return volume >= 0 && volume <= 1;
}

// A length that is not positive or a volume outside 0...1, stored or synced from
// another computer, is unusable data: the field takes its default.
void replaceOutOfRange(ConfigFile &c, const ConfigFile &defaults)
{
    // A stored length of 0 or -5 minutes becomes 25, while 1 is the smallest length that is kept.
    if (c.timerDurationWork < 1)
        c.timerDurationWork = defaults.timerDurationWork;
    if (c.timerDurationBreak < 1)
        c.timerDurationBreak = defaults.timerDurationBreak;
    // An end volume of 1.5 becomes 0.45 and is not clamped to 1.
    if (!isFraction(c.soundEndVolume))
        c.soundEndVolume = defaults.soundEndVolume;
    if (!isFraction(c.soundBtnPressVolume))
        c.soundBtnPressVolume = defaults.soundBtnPressVolume;
}

// Reads one field leniently into `field`; false (with the error kept) when the record fails.
struct FieldReader
{
    // Only a reference is held, so the decoder must outlive the reader.
    const Vodoziriru::KeyedDecoder &decoder;
    // Holds the first error met; empty while all reads so far have succeeded.
    std::optional<Vodoziriru::Error> failure;

    template <class T> void operator()(QStringView key, T &field, const T &defaultValue)
    {
        // After a failure the later reads do nothing, so the first error is not overwritten and
        // the remaining fields keep their initial values. The caller must check the failure before
        // it uses the record.
        if (failure)
            return;
        Vodoziriru::Result<T> value = decoder.decode(key, defaultValue);
        if (value)
            field = std::move(*value);
        else
            failure = std::move(value.error());
    }
};

} // namespace

// On failure `out` keeps what it held, because the fields go into a local record that is moved out
// only at the end.
Vodoziriru::Result<void> fromJson(const QJsonValue &json, ConfigFile &out)
{
    Vodoziriru::Result<Vodoziriru::KeyedDecoder> decoder = Vodoziriru::keyedDecoder(json);
    if (!decoder)
        return std::unexpected(std::move(decoder.error()));
    // Kept unchanged beside the record being filled, as the source of fallback values for the
    // reads and for the range check.
    const ConfigFile defaults;
    ConfigFile c;
    FieldReader read { *decoder, {} };

    // firstRun comes first: two defaults depend on it. The button-click volume is
    // read right after the end-sound volume; the order only decides which of
    // several bad fields the error names.
    read(u"firstRun", c.firstRun, defaults.firstRun);
    read(u"timerDurationWork", c.timerDurationWork, defaults.timerDurationWork);
    read(u"timerDurationBreak", c.timerDurationBreak, defaults.timerDurationBreak);
    read(u"soundEndVolume", c.soundEndVolume, defaults.soundEndVolume);
    read(u"soundBtnPressVolume", c.soundBtnPressVolume, defaults.soundBtnPressVolume);
    read(u"soundEnd", c.soundEnd, defaults.soundEnd);
    read(u"soundTick", c.soundTick, defaults.soundTick);
    read(u"wndHideOnPlayPress", c.wndHideOnPlayPress, defaults.wndHideOnPlayPress);
    read(u"wndPinnedOnTop", c.wndPinnedOnTop, defaults.wndPinnedOnTop);
    // An object with "firstRun" false and no value here gives true, while an empty object gives
    // false. Since this uses the decoded firstRun, it must stay after that read.
    read(u"hidePanelOnTimerStart", c.hidePanelOnTimerStart, !c.firstRun);
    read(u"hideHeaderPlayerControls", c.hideHeaderPlayerControls, defaults.hideHeaderPlayerControls);
    // The page and the chip slot fall back on any failure, a wrong JSON kind included.
    if (!decoder->decode(u"bottomPanelPage", c.bottomPanelPage))
        c.bottomPanelPage = defaults.bottomPanelPage;
    read(u"autoStopWhenTimesUp", c.autoStopWhenTimesUp, defaults.autoStopWhenTimesUp);
    read(u"autoSwitchFocusBreak", c.autoSwitchFocusBreak, defaults.autoSwitchFocusBreak);
    read(u"restoreTimerAfterQuit", c.restoreTimerAfterQuit, defaults.restoreTimerAfterQuit);
    read(u"analyticsEnabled", c.analyticsEnabled, defaults.analyticsEnabled);
    read(u"proPreventSleep", c.proPreventSleep, defaults.proPreventSleep);
    // Each tile is wrapped so that its own failure leaves an empty value instead of failing the
    // list. A missing list reads as empty, and completeList then gets the same empty input as in
    // the field's default.
    std::vector<Lenient<MurmelCnfg>> tiles;
    read(u"proMurmelConfigs", tiles, {});
    std::vector<MurmelCnfg> usableTiles = survivors(tiles);
    // Tiles with an unusable volume go before completeList runs, so it treats them like tiles that
    // were not stored. A tile with volume 2 is dropped whole; its other settings are not kept.
    std::erase_if(usableTiles, [](const MurmelCnfg &tile) { return !isFraction(tile.volume); });
    c.proMurmelConfigs = MurmelCnfg::completeList(usableTiles);
    read(u"proDynamicIconDock", c.proDynamicIconDock, defaults.proDynamicIconDock);
    read(u"proDynamicIconMenubar", c.proDynamicIconMenubar, defaults.proDynamicIconMenubar);
    read(u"soundOnBtnPress", c.soundOnBtnPress, defaults.soundOnBtnPress);
    read(u"murmlDisabledOnBreak", c.murmlDisabledOnBreak, defaults.murmlDisabledOnBreak);
    read(u"audioFollowsTimer", c.audioFollowsTimer, !c.firstRun);
    read(u"lofiWantsToPlay", c.lofiWantsToPlay, defaults.lofiWantsToPlay);
    read(u"murmelRecentSet", c.murmelRecentSet, defaults.murmelRecentSet);
    read(u"binauralBeatHz", c.binauralBeatHz, defaults.binauralBeatHz);
    read(u"currentProjectId", c.currentProjectId, std::optional<QUuid>());
    // This bypasses the reader, so a failure here is not recorded and cannot reject the record.
    // The default is assigned again afterwards, whatever the failed decode left in the field.
    if (!decoder->decode(u"freeFlowChipSlot", c.freeFlowChipSlot))
        c.freeFlowChipSlot = defaults.freeFlowChipSlot;
    read(u"manualResetTodaysTime", c.manualResetTodaysTime, defaults.manualResetTodaysTime);
    read(u"appIconLocation", c.appIconLocation, defaults.appIconLocation);
    read(u"appTheme", c.appTheme, defaults.appTheme);
    // Sessions are filtered like the tiles: one that does not decode is left out, and the others
    // keep their order.
    std::vector<Lenient<LegacySession>> stats;
    read(u"stats", stats, {});
    c.stats = survivors(stats);
    read(u"statsMigratedToFile", c.statsMigratedToFile, defaults.statsMigratedToFile);

    // The one place where a failed read ends the decoding. It must come before `out` is assigned,
    // or a half-filled record would be handed over as valid.
    if (read.failure)
        return std::unexpected(std::move(*read.failure));
    replaceOutOfRange(c, defaults);
    out = std::move(c);
    return {};
}

} // namespace Tavelune
