/*
 * Carries out countdown actions and converts them, and the buttons that hold them, to and from
 * JSON. perform() plays a click first when the settings ask for one, then sends the matching
 * signal; the one-argument form only fills in the stored settings and the shared player. Writing
 * and reading both take their JSON key from toString(), which keeps the two directions in step. A
 * button's JSON nests that of its action beside the button's identifier.
 */
#include "Tavelune/Timer/TimerControlAction.h"

#include "Tavelune/Timer/AppSignalBus.h"
#include "Tavelune/Timer/AudioPlayer.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/TimerControlActionButton.h"

#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

#include <QJsonObject>

#include <array>

namespace Tavelune {

namespace {

// fromJson() tries just the actions listed here, so one left out could be written but not read
// back.
constexpr std::array allActions { TimerControlAction::reset, TimerControlAction::plus5,
    TimerControlAction::minus5, TimerControlAction::stop, TimerControlAction::restart };

} // namespace

// These texts are also the keys of the stored JSON: renaming one makes values written under the
// old name unreadable.
QString toString(TimerControlAction action)
{
    switch (action) {
    case TimerControlAction::reset:
        return QStringLiteral("reset");
    case TimerControlAction::plus5:
        return QStringLiteral("plus5");
    case TimerControlAction::minus5:
        return QStringLiteral("minus5");
    case TimerControlAction::stop:
        return QStringLiteral("stop");
    case TimerControlAction::restart:
        return QStringLiteral("restart");
    }
    return {};
}

void perform(TimerControlAction action)
{
    perform(action, ConfigFile::stored(), AudioPlayer::shared());
}

void perform(TimerControlAction action, const ConfigFile &config, AudioPlayer &player)
{
    if (config.soundOnBtnPress) {
        // Of the five actions, stop and restart have a click; the others send their signal without
        // a sound from here.
        if (action == TimerControlAction::stop)
            player.play(QStringLiteral("Click1"), AudioPlayer::soundExtension(), config.soundBtnPressVolume);
        else if (action == TimerControlAction::restart)
            player.play(QStringLiteral("Click3"), AudioPlayer::soundExtension(), config.soundBtnPressVolume);
    }
    namespace Action = AppSignal::ButtonAction;
    switch (action) {
    case TimerControlAction::reset:
        AppSignalBus::send(Action::Reset {});
        break;
    case TimerControlAction::plus5:
        AppSignalBus::send(Action::Plus5 {});
        break;
    case TimerControlAction::minus5:
        AppSignalBus::send(Action::Minus5 {});
        break;
    case TimerControlAction::stop:
        AppSignalBus::send(Action::Stop {});
        break;
    case TimerControlAction::restart:
        AppSignalBus::send(Action::Restart {});
        break;
    }
}

QJsonValue toJson(TimerControlAction action)
{
    return QJsonObject { { toString(action), QJsonObject() } };
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimerControlAction &out)
{
    Vodoziriru::Result<Vodoziriru::KeyedDecoder> decoder = Vodoziriru::keyedDecoder(json);
    if (!decoder)
        return std::unexpected(std::move(decoder.error()));
    std::optional<TimerControlAction> found;
    // Counting the matches instead of stopping at the first one tells {"stop":{}}, which gives 1,
    // from {"stop":{},"reset":{}}, which gives 2 and is refused. Keys that name no action do not
    // add to the count.
    int cases = 0;
    for (const TimerControlAction action : allActions) {
        if (decoder->contains(toString(action))) {
            found = action;
            ++cases;
        }
    }
    // Refuses an object without a known key as well, where the count is 0. Past this check found
    // holds a value, which the dereferences below rely on.
    if (cases != 1)
        return std::unexpected(Vodoziriru::decodingError(Vodoziriru::DecodingErrorKind::typeMismatch, {},
            QStringLiteral("Invalid number of keys found, expected one.")));
    // The payload's contents are not used; decoding it lets a value that does not convert to an
    // object fail the read before out is written.
    QJsonObject payload;
    if (auto r = decoder->decode(toString(*found), payload); !r)
        return r;
    out = *found;
    return {};
}

QString TimerControlActionButton::title() const
{
    switch (btn) {
    case TimerControlAction::reset:
        return MoreUI::localized(QStringLiteral("key_reset"));
    case TimerControlAction::plus5:
        return QStringLiteral("+");
    case TimerControlAction::minus5:
        return QStringLiteral("-");
    case TimerControlAction::stop:
        return MoreUI::localized(QStringLiteral("key_stop"));
    case TimerControlAction::restart:
        return MoreUI::localized(QStringLiteral("key_restart"));
    }
    return {};
}

std::optional<QString> TimerControlActionButton::icon() const
{
    switch (btn) {
    case TimerControlAction::stop:
        return QStringLiteral("media-playback-stop");
    case TimerControlAction::restart:
        return QStringLiteral("view-refresh");
    // Listed by name instead of under a default, so the compiler can warn when a new action has no
    // choice here.
    case TimerControlAction::reset:
    case TimerControlAction::plus5:
    case TimerControlAction::minus5:
        break;
    }
    return std::nullopt;
}

QJsonValue toJson(const TimerControlActionButton &button)
{
    Vodoziriru::KeyedEncoder e;
    e.encode(u"btn", button.btn);
    e.encode(u"id", button.id);
    return std::move(e).object();
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimerControlActionButton &out)
{
    Vodoziriru::Result<Vodoziriru::KeyedDecoder> decoder = Vodoziriru::keyedDecoder(json);
    if (!decoder)
        return std::unexpected(std::move(decoder.error()));
    // Filled separately and moved to out at the end, so a failed read leaves the caller's button
    // as it was. The identifier generated by the default initializer is replaced with the stored
    // one.
    TimerControlActionButton button;
    if (auto r = decoder->decode(u"id", button.id); !r)
        return r;
    if (auto r = decoder->decode(u"btn", button.btn); !r)
        return r;
    out = std::move(button);
    return {};
}

} // namespace Tavelune
