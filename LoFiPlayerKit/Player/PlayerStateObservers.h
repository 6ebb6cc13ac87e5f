#pragma once

#include "LoFiPlayerKit/Stream.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace LoFiPlayerKit {

class LoFiPlayerController;

// What the streaming-music page forwards while its player view is on screen:
// made when the view shows, destroyed when it hides. It watches, in this
// order, the page's reported author, the stream list, the selected index, the
// playlist filter, the play intent, the page's playing state and its
// readiness, and hands each real change, once, to the channel-name cache, the
// selection logic, the shuffle bag, the media keys, the play-intent mirror or
// the player's volume. The values found when it is made run nothing.
//
// Handlers run right in the notification that showed the change, in the order
// above. A change a handler causes is taken up when that handler returns, so
// no handler runs inside another. The volume setting is read only when the
// page becomes ready; the filter has no change signal of its own, so the page
// calls filterChanged() after storing a new one. Main thread.
class PlayerStateObservers final : public QObject
{
    Q_OBJECT
public:
    PlayerStateObservers(std::shared_ptr<LoFiPlayerController> controller, std::function<double()> volume,
        std::function<QString()> filterRaw, QObject *parent = nullptr);

    void filterChanged();

private:
    // The last value seen of each watched value.
    struct Seen
    {
        QString author;
        std::vector<Stream> streams;
        int currentIndex = 0;
        QString filterRaw;
        bool intendedPlaying = false;
        bool isPlaying = false;
        bool isReady = false;
    };

    Seen current() const;
    void check();
    // Takes a changed value as seen, then runs the handler with it.
    template <class T, class Handler> static bool follow(T &seen, const T &now, Handler handler);
    void updateChannelName(const QString &author);
    void filterSwitched();
    void readyChanged(bool ready);

    std::shared_ptr<LoFiPlayerController> m_controller;
    std::function<double()> m_volume;
    std::function<QString()> m_filterRaw;
    Seen m_seen;
    bool m_checking = false;
};

} // namespace LoFiPlayerKit
