#pragma once

#include <QString>
#include <QVariant>

namespace LoFiPlayerKit {

// The script texts that steer the player page, one function of the page each.
// Those that answer (load, rate, seeks) answer false or -1 while the page's
// player is not ready.
namespace PlayerPageCommands {

enum class PlaybackState { playing, paused };

QString play();
QString pause();
// Switches to another video inside the loaded page; see loadAccepted().
QString load(const QString &videoId, bool autoplay);
QString setVolume(int volume); // 0 to 100
QString setMuted(bool muted);
QString setRate(double rate);
QString seekBy(double seconds);
QString seekToStart();
QString seekLive();
QString setSurfaceVisible(bool visible);
QString setHoverOverlayEnabled(bool enabled);
QString setNowPlaying(const QString &title, const QString &artist, PlaybackState state, const QString &thumbnail);
QString setPlaybackState(PlaybackState state);
QString clearNowPlaying();

// Whether the page took a load(): its answer is exactly the boolean true.
bool loadAccepted(const QVariant &result);

} // namespace PlayerPageCommands

} // namespace LoFiPlayerKit
