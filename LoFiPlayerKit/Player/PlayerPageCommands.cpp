/*
 * Builds the JavaScript calls that drive the player page. The command functions only return text,
 * with arguments turned into literals and wrapped by call(); the caller evaluates it, as
 * MediaKeyService does. loadAccepted() works in the other direction and interprets a result that
 * came back.
 */
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"

#include "LoFiPlayerKit/Player/JavaScriptLiterals.h"

namespace LoFiPlayerKit::PlayerPageCommands {

namespace {

// `arguments` is inserted as it stands, so it must already be JavaScript source, separated by
// commas. With none, "ytPlay" becomes "ytPlay()".
QString call(QLatin1StringView function, const QString &arguments = {})
{
    return function + u'(' + arguments + u')';
}

// The fixed words carry their own quotes and need no jsStringLiteral().
QString stateLiteral(PlaybackState state)
{
    return state == PlaybackState::playing ? QStringLiteral("'playing'") : QStringLiteral("'paused'");
}

} // namespace

QString play()
{
    return call(QLatin1StringView("ytPlay"));
}

QString pause()
{
    return call(QLatin1StringView("ytPause"));
}

QString load(const QString &videoId, bool autoplay)
{
    // The id goes through jsStringLiteral() because raw text would be read as code.
    return call(QLatin1StringView("ytLoad"), jsStringLiteral(videoId) + u',' + jsBoolLiteral(autoplay));
}

QString setVolume(int volume)
{
    return call(QLatin1StringView("ytSetVolume"), QString::number(volume));
}

QString setMuted(bool muted)
{
    return call(QLatin1StringView("ytSetMuted"), jsBoolLiteral(muted));
}

QString setRate(double rate)
{
    return call(QLatin1StringView("ytSetRate"), jsNumberLiteral(rate));
}

QString seekBy(double seconds)
{
    return call(QLatin1StringView("ytSeekBy"), jsNumberLiteral(seconds));
}

QString seekToStart()
{
    return call(QLatin1StringView("ytSeekTo"), QStringLiteral("0"));
}

QString seekLive()
{
    return call(QLatin1StringView("ytSeekLive"));
}

QString setSurfaceVisible(bool visible)
{
    return call(QLatin1StringView("ytSetSurfaceVisible"), jsBoolLiteral(visible));
}

QString setHoverOverlayEnabled(bool enabled)
{
    return call(QLatin1StringView("ytSetHoverOverlayEnabled"), jsBoolLiteral(enabled));
}

// Arguments are positional, so an empty artist or thumbnail is still passed as an empty literal to
// keep the others in place.
QString setNowPlaying(const QString &title, const QString &artist, PlaybackState state, const QString &thumbnail)
{
    return call(QLatin1StringView("lofiSetNowPlaying"),
                jsStringLiteral(title) + u',' + jsStringLiteral(artist) + u',' + stateLiteral(state) + u','
                    + jsStringLiteral(thumbnail));
}

QString setPlaybackState(PlaybackState state)
{
    return call(QLatin1StringView("lofiSetPlaybackState"), stateLiteral(state));
}

QString clearNowPlaying()
{
    return call(QLatin1StringView("lofiClearNowPlaying"));
}

// The type is tested first because toBool() also converts other values: the string "no" would give
// true. An invalid result counts as not accepted.
bool loadAccepted(const QVariant &result)
{
    return result.typeId() == QMetaType::Bool && result.toBool();
}

} // namespace LoFiPlayerKit::PlayerPageCommands
