#pragma once

#include "LoFiPlayerKit/Player/PlaybackPosition.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace LoFiPlayerKit {

// A message of the player page that passed its type's checks: only the
// fields its type uses are set, already cut, clamped and checked.
struct PlayerPageMessage
{
    enum class Type { ready, title, author, state, color, mediakey, error, visibility, surfaceEcho, rate, captions };

    Type type = Type::ready;
    // title: the first 200 characters of its text; author: the first 100;
    // mediakey: "play", "pause", "prev" or "next".
    QString text;
    // state and error: the page's current video, when it sent one as a text.
    // The receiver drops the message unless that is its own current video.
    std::optional<QString> currentVideo;
    // state: the player state when it was an integer, of any value; the state
    // reaction is for 0 through 5 only.
    std::optional<int> state;
    // state: whether the video is live, when the page said so with an integer.
    std::optional<bool> live;
    // state: set when the time was finite and not negative and the player's
    // video a valid identifier.
    std::optional<PlaybackPosition> position;
    int errorCode = 0; // error: 2, 5, 100, 101, 150 or 153
    double rate = 0; // rate: finite and above 0
    QColor color; // color: opaque, each component 0 to 255 mapped onto 0 to 1

    // The message in `body`, or none when its type is not one of the page's
    // or its fields fail that type's checks.
    static std::optional<PlayerPageMessage> fromBody(const QJsonObject &body);
    static const QList<int> &acceptedErrorCodes();
};

} // namespace LoFiPlayerKit
