/*
 * Gives log areas a small value type that is compared and hashed by its text alone. The struct
 * declares the constants and the inline definitions below it supply their texts, so a new tag
 * needs an entry in both places. Being inline, they can sit in a header that many translation
 * units include and still be one object each. qHash() serves Qt's hashed containers and the
 * std::hash specialization the standard ones; both use the same field as equality, so equal tags
 * hash alike.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>

namespace DebugKit {

// A short name for the area of the program a developer log line comes from.
// Any text is a valid tag; the constants are the ones the program uses.
struct LogTag
{
    // The text DebugLog::write() puts between the brackets. With this as the only data member the
    // struct is an aggregate, so LogTag { "Timer" } makes a tag equal to LogTag::timer. Case
    // counts: "panel" is not "Panel".
    QString rawValue;

    // Declarations only: LogTag is still incomplete inside its own body, so a constant of that
    // type cannot be initialised here.
    static const LogTag panel;
    static const LogTag panelPerf;
    static const LogTag trace;
    static const LogTag windowMode;
    static const LogTag windowPos;
    static const LogTag window;
    static const LogTag menuFS;
    static const LogTag showPerf;
    static const LogTag cardWindow;
    static const LogTag shortcuts;
    static const LogTag mainMenu;
    static const LogTag keys;
    static const LogTag pager;
    static const LogTag focus;
    static const LogTag timer;
    static const LogTag timerAdjust;
    static const LogTag restore;
    static const LogTag clock;
    static const LogTag tick;
    static const LogTag pomadoras;
    static const LogTag timeFormat;
    static const LogTag wake;
    static const LogTag refresh;
    static const LogTag sleep;
    static const LogTag icon;
    static const LogTag audioStrip;
    static const LogTag audio;
    static const LogTag audioRoute;
    static const LogTag murmel;
    static const LogTag murmelSlider;
    static const LogTag lofi;
    static const LogTag lofiBridge;
    static const LogTag lofiFlash;
    static const LogTag lofiNet;
    static const LogTag lofiSeed;
    static const LogTag lofiIdle;
    static const LogTag playlist;
    static const LogTag thumbCache;
    static const LogTag stats;
    static const LogTag statsStore;
    static const LogTag statsSync;
    static const LogTag statsImport;
    static const LogTag statsExport;
    static const LogTag statsTrends;
    static const LogTag statsDay;
    static const LogTag statsLive;
    static const LogTag statsEmpty;
    static const LogTag statsDebug;
    static const LogTag statsPerf;
    static const LogTag statsLock;
    static const LogTag ledger;
    static const LogTag projects;
    static const LogTag projectsPerf;
    static const LogTag projectsFocus;
    static const LogTag projectsA11y;
    static const LogTag undo;
    static const LogTag cloudSync;
    static const LogTag prelude;
    static const LogTag review;
    static const LogTag analytics;
    static const LogTag energy;
    static const LogTag perf;
    // "signals" is a Qt keyword macro.
    static const LogTag signals_;
    static const LogTag support;
    static const LogTag theme;
    static const LogTag defaults;
    static const LogTag about;

    // Compares rawValue, the only non-static member; the constants play no part. The compiler
    // derives != from it.
    bool operator==(const LogTag &) const = default;
};

// QStringLiteral keeps the characters in the program's own data, so setting up the tags copies no
// text.
inline const LogTag LogTag::panel { QStringLiteral("Panel") };
// A shared beginning means nothing to the code: Panel and PanelPerf are unrelated tags. In the
// written log, searching for "[Panel]" finds the first alone, "[Panel" finds both.
inline const LogTag LogTag::panelPerf { QStringLiteral("PanelPerf") };
inline const LogTag LogTag::trace { QStringLiteral("Trace") };
inline const LogTag LogTag::windowMode { QStringLiteral("WindowMode") };
inline const LogTag LogTag::windowPos { QStringLiteral("WindowPos") };
inline const LogTag LogTag::window { QStringLiteral("Window") };
inline const LogTag LogTag::menuFS { QStringLiteral("MenuFS") };
inline const LogTag LogTag::showPerf { QStringLiteral("ShowPerf") };
inline const LogTag LogTag::cardWindow { QStringLiteral("CardWindow") };
inline const LogTag LogTag::shortcuts { QStringLiteral("Shortcuts") };
inline const LogTag LogTag::mainMenu { QStringLiteral("MainMenu") };
inline const LogTag LogTag::keys { QStringLiteral("Keys") };
inline const LogTag LogTag::pager { QStringLiteral("Pager") };
inline const LogTag LogTag::focus { QStringLiteral("Focus") };
inline const LogTag LogTag::timer { QStringLiteral("Timer") };
inline const LogTag LogTag::timerAdjust { QStringLiteral("TimerAdjust") };
inline const LogTag LogTag::restore { QStringLiteral("Restore") };
inline const LogTag LogTag::clock { QStringLiteral("Clock") };
inline const LogTag LogTag::tick { QStringLiteral("Tick") };
inline const LogTag LogTag::pomadoras { QStringLiteral("Pomadoras") };
inline const LogTag LogTag::timeFormat { QStringLiteral("TimeFormat") };
inline const LogTag LogTag::wake { QStringLiteral("Wake") };
inline const LogTag LogTag::refresh { QStringLiteral("Refresh") };
inline const LogTag LogTag::sleep { QStringLiteral("Sleep") };
inline const LogTag LogTag::icon { QStringLiteral("Icon") };
inline const LogTag LogTag::audioStrip { QStringLiteral("AudioStrip") };
inline const LogTag LogTag::audio { QStringLiteral("Audio") };
inline const LogTag LogTag::audioRoute { QStringLiteral("AudioRoute") };
inline const LogTag LogTag::murmel { QStringLiteral("Murmel") };
inline const LogTag LogTag::murmelSlider { QStringLiteral("MurmelSlider") };
// The texts of this group have a capital F that the constants' names lack, so a text cannot be
// derived from its name by raising the first letter.
inline const LogTag LogTag::lofi { QStringLiteral("LoFi") };
inline const LogTag LogTag::lofiBridge { QStringLiteral("LoFiBridge") };
inline const LogTag LogTag::lofiFlash { QStringLiteral("LoFiFlash") };
inline const LogTag LogTag::lofiNet { QStringLiteral("LoFiNet") };
inline const LogTag LogTag::lofiSeed { QStringLiteral("LoFiSeed") };
inline const LogTag LogTag::lofiIdle { QStringLiteral("LoFiIdle") };
inline const LogTag LogTag::playlist { QStringLiteral("Playlist") };
inline const LogTag LogTag::thumbCache { QStringLiteral("ThumbCache") };
inline const LogTag LogTag::stats { QStringLiteral("Stats") };
inline const LogTag LogTag::statsStore { QStringLiteral("StatsStore") };
inline const LogTag LogTag::statsSync { QStringLiteral("StatsSync") };
inline const LogTag LogTag::statsImport { QStringLiteral("StatsImport") };
inline const LogTag LogTag::statsExport { QStringLiteral("StatsExport") };
inline const LogTag LogTag::statsTrends { QStringLiteral("StatsTrends") };
inline const LogTag LogTag::statsDay { QStringLiteral("StatsDay") };
inline const LogTag LogTag::statsLive { QStringLiteral("StatsLive") };
inline const LogTag LogTag::statsEmpty { QStringLiteral("StatsEmpty") };
inline const LogTag LogTag::statsDebug { QStringLiteral("StatsDebug") };
inline const LogTag LogTag::statsPerf { QStringLiteral("StatsPerf") };
inline const LogTag LogTag::statsLock { QStringLiteral("StatsLock") };
inline const LogTag LogTag::ledger { QStringLiteral("Ledger") };
inline const LogTag LogTag::projects { QStringLiteral("Projects") };
inline const LogTag LogTag::projectsPerf { QStringLiteral("ProjectsPerf") };
inline const LogTag LogTag::projectsFocus { QStringLiteral("ProjectsFocus") };
inline const LogTag LogTag::projectsA11y { QStringLiteral("ProjectsA11y") };
inline const LogTag LogTag::undo { QStringLiteral("Undo") };
inline const LogTag LogTag::cloudSync { QStringLiteral("CloudSync") };
inline const LogTag LogTag::prelude { QStringLiteral("Prelude") };
// The one text in capitals throughout; a case-sensitive search for "Review" misses its lines.
inline const LogTag LogTag::review { QStringLiteral("REVIEW") };
inline const LogTag LogTag::analytics { QStringLiteral("Analytics") };
inline const LogTag LogTag::energy { QStringLiteral("Energy") };
inline const LogTag LogTag::perf { QStringLiteral("Perf") };
// The underscore belongs to the C++ name alone and does not show in the log.
inline const LogTag LogTag::signals_ { QStringLiteral("Signals") };
inline const LogTag LogTag::support { QStringLiteral("Support") };
inline const LogTag LogTag::theme { QStringLiteral("Theme") };
inline const LogTag LogTag::defaults { QStringLiteral("Defaults") };
inline const LogTag LogTag::about { QStringLiteral("About") };

// Lives beside LogTag so that QHash and QSet find it by argument-dependent lookup.
inline size_t qHash(const LogTag &tag, size_t seed = 0) noexcept
{
    // This function hides the global overloads from ordinary lookup, but the QString argument
    // brings Qt's own back in. It cannot call itself, as a QString does not convert implicitly to
    // LogTag. The seed is passed on so that the container's seeding takes effect.
    return qHash(tag.rawValue, seed);
}

} // namespace DebugKit

// Stands outside DebugKit because a std template cannot be specialized from within that namespace.
// It must come before the first use of a standard hashed container of tags.
template <> struct std::hash<DebugKit::LogTag>
{
    // Leaves the seed at its default of 0, so the result equals qHash(tag) called without a seed.
    size_t operator()(const DebugKit::LogTag &tag) const noexcept { return qHash(tag.rawValue); }
};
