#pragma once

#include "Tavelune/MainWindow/AppIconLocation.h"
#include "Tavelune/MainWindow/AppTheme.h"
#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Stats/LegacySession.h"
#include "Tavelune/Timer/MurmelCnfg.h"
#include "Tavelune/Timer/TickSound.h"
#include "Tavelune/Timer/TimeEndSound.h"

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Flow/Document.h"
#include "Vodoziriru/Flow/IO.h"

#include "Platform/UserDefaults.h"

#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QUuid>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tavelune {

// The user's settings: one record, stored as one JSON object.
// Decoding is lenient field by field: a missing, null or unusable value takes the
// field's default; only a value of the wrong JSON kind fails the whole record.
// A default-constructed record is what decoding "{}" gives.
struct ConfigFile
{
    bool firstRun = true;
    int timerDurationWork = 25;
    int timerDurationBreak = 5;
    float soundEndVolume = 0.45f;
    TimeEndSound soundEnd = TimeEndSound::sound5;
    TickSound soundTick = TickSound::tick1;
    bool wndHideOnPlayPress = false;
    bool wndPinnedOnTop = false;
    bool hidePanelOnTimerStart = false; // defaults to !firstRun when decoded
    bool hideHeaderPlayerControls = false;
    BottomPanel bottomPanelPage = BottomPanel::lofi;
    bool autoStopWhenTimesUp = false;
    bool autoSwitchFocusBreak = false;
    bool restoreTimerAfterQuit = true;
    bool analyticsEnabled = true;
    bool proPreventSleep = true;
    std::vector<MurmelCnfg> proMurmelConfigs = MurmelCnfg::completeList({});
    bool proDynamicIconDock = false;
    bool proDynamicIconMenubar = true;
    bool soundOnBtnPress = true;
    float soundBtnPressVolume = 0.2f;
    bool murmlDisabledOnBreak = true;
    bool audioFollowsTimer = false; // defaults to !firstRun when decoded
    bool lofiWantsToPlay = false;
    std::vector<Murmel> murmelRecentSet;
    int binauralBeatHz = 40;
    std::optional<QUuid> currentProjectId;
    QString freeFlowChipSlot = QStringLiteral("last");
    bool manualResetTodaysTime = false;
    AppIconLocation appIconLocation = AppIconLocation::trayAndDock;
    AppTheme appTheme = AppTheme::system;
    std::vector<LegacySession> stats;
    bool statsMigratedToFile = false;

    bool operator==(const ConfigFile &) const = default;

    // The JSON keys in field order.
    static const std::array<QLatin1StringView, 33> codingKeys;

    // The user-defaults key of the stored record, and of the copy kept of a stored
    // text that could not be read.
    static QString defaultsKey() { return QStringLiteral("appConfig"); }
    static QString corruptCopyKey() { return defaultsKey() + QStringLiteral(".corrupt"); }

    // The one settings document, made on first use from user defaults and kept
    // for the whole process; its content signal replays the current record.
    static std::shared_ptr<Vodoziriru::Flow::Document<ConfigFile>> document();
    static std::shared_ptr<Vodoziriru::Flow::Document<ConfigFile>> makeDocument();
    // The read of the document's IO: on failure a stored text that is not empty,
    // or a stored value of another kind, is copied, unchanged, under corruptCopyKey().
    static Vodoziriru::Flow::IO<ConfigFile> readKeepingCorruptCopy(
        Vodoziriru::Flow::IO<ConfigFile> io, Platform::UserDefaults &defaults);

    // The current whole record.
    static ConfigFile stored();
    // Replaces the whole record; it is saved through the document's throttle.
    static void setStored(const ConfigFile &config);
    // Changes fields of the current record: the read, the change and the store
    // happen under one lock, so changes made at the same time on different
    // threads all survive.
    static void modifyStored(const std::function<void(ConfigFile &)> &change);
    template <class M> static void setField(M ConfigFile::*field, M value)
    {
        modifyStored([&](ConfigFile &config) { config.*field = std::move(value); });
    }
    // Saves a change still waiting in the throttle now (at quit).
    static void flushStored();
};

QJsonValue toJson(const ConfigFile &value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, ConfigFile &out);

} // namespace Tavelune
