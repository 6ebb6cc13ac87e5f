#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Tavelune {

// What the route guard paused on leaving an output device.
struct AudioRoutePending
{
    QString deviceUID; // the device that was left
    bool murmel = false; // the tiles were paused
    bool lofi = false; // the streamed music was paused
    std::optional<QDateTime> remotePlayAt; // a media-key play while this was pending

    bool operator==(const AudioRoutePending &) const = default;
};

// The decision for one change of the default output device. Pure.
struct AudioRouteRule
{
    // A media-key play recorded in a pending record longer ago than this makes
    // the record stale at the next change.
    static constexpr qint64 staleRemotePlayMs = 5000;

    struct Action
    {
        enum class Kind { ignore, pause, resume };
        Kind kind = Kind::ignore;
        bool murmel = false;
        bool lofi = false;

        static Action ignore() { return {}; }
        static Action pause(bool murmel, bool lofi) { return { Kind::pause, murmel, lofi }; }
        static Action resume(bool murmel, bool lofi) { return { Kind::resume, murmel, lofi }; }
        bool operator==(const Action &) const = default;
    };

    struct Outcome
    {
        Action action;
        std::optional<AudioRoutePending> pending; // the record to keep after the change

        bool operator==(const Outcome &) const = default;
    };

    static Outcome decide(const QString &oldUID, const QString &newUID,
        const std::optional<AudioRoutePending> &pending, bool isMuted, bool murmelPlaying, bool lofiPlaying,
        const QDateTime &now);
};

} // namespace Tavelune
