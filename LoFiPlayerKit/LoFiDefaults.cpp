/*
 * Carries settings from older key names to the current ones before the store is handed out.
 * std::call_once limits the run to one per process, a stored flag skips it in later launches, and
 * lofiDefaults() goes through it on each call.
 */
#include "LoFiPlayerKit/LoFiDefaults.h"

#include <QStringList>

#include <mutex>

namespace LoFiPlayerKit {

namespace {

// Stores the first candidate that holds a value under the target key, then
// removes every other candidate.
void migrateRow(Platform::UserDefaults &defaults, const QString &target, const QStringList &candidates)
{
    for (const QString &key : candidates) {
        if (!defaults.contains(key))
            continue;
        if (key != target)
            defaults.set(target, defaults.object(key));
        break;
    }
    for (const QString &key : candidates) {
        if (key != target)
            defaults.removeObject(key);
    }
}

} // namespace

void migrateLoFiDefaults()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Takes the store directly, since lofiDefaults() would enter the same call_once again from
        // inside it.
        auto &defaults = Platform::UserDefaults::standard();
        const QString flag = QStringLiteral("LoFiPlayer.defaultsMigration_v1");
        if (defaults.boolValue(flag))
            return;
        migrateRow(defaults, QStringLiteral("LoFiPlayer.LastVolume_v1"),
            { QStringLiteral("LoFiPlayer.LastVolume_v1"), QStringLiteral("LastVolume_v1"),
                QStringLiteral("LoFiPlayer.lastVolume") });
        // Order is priority: here the current name comes last, so a value under an older key
        // replaces it, whereas for the volume above the current key wins.
        migrateRow(defaults, QStringLiteral("LoFiPlayer.overlayEnabled"),
            { QStringLiteral("LoFiPlayer.YTOverlayEnabled"), QStringLiteral("YTOverlayEnabled"),
                QStringLiteral("LoFiPlayer.overlayEnabled") });
        // Set last, so a run cut short before this point is repeated at the next launch.
        defaults.setBool(flag, true);
    });
}

Platform::UserDefaults &lofiDefaults()
{
    migrateLoFiDefaults();
    return Platform::UserDefaults::standard();
}

} // namespace LoFiPlayerKit
