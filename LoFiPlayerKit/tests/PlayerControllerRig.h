#pragma once

// A YouTube player controller on fake web hosts and hand-moved time, with the
// page's messages posted the way the player page sends them.

#include "FakeWebHost.h"
#include "LoFiTestEnvironment.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace LoFiTest {

inline const QString videoA = QStringLiteral("aaaaaaaaaaa");
inline const QString videoB = QStringLiteral("bbbbbbbbbbb");
inline const QString videoC = QStringLiteral("ccccccccccc");

// Fake web hosts on hand-moved time, and the messages of the page the newest
// one shows, posted the way the player page sends them. `Rig` names the
// player that reads them through its player().
template <class Rig> struct FakePlayerPage
{
    std::shared_ptr<FakeLoFiClock> clock = std::make_shared<FakeLoFiClock>();
    std::shared_ptr<FakeWebHost::Registry> hosts = std::make_shared<FakeWebHost::Registry>();

    FakeWebHost *host() const { return hosts->empty() ? nullptr : hosts->back(); }
    QStringList scripts() const { return host() ? host()->scripts() : QStringList(); }

    // Runs the work posted to the main event loop: the controller's resets
    // and the messages on their way from the page.
    static void settle() { QCoreApplication::processEvents(); }

    void post(const QJsonObject &body)
    {
        host()->post(body);
        settle();
    }
    void ready()
    {
        settle();
        post({ { "type", "ready" }, { "value", 1 } });
    }
    // A state report of the page's current video, or of `current` when given.
    void state(int value, double seconds = 0, bool live = false, const QString &current = {})
    {
        const auto &player = static_cast<const Rig &>(*this).player();
        const QString video = current.isEmpty() ? player.currentVideoId().value_or(QString()) : current;
        post({ { "type", "state" }, { "value", value }, { "vol", 50 }, { "muted", 0 }, { "t", seconds },
            { "vid", video }, { "live", live ? 1 : 0 }, { "cur", video } });
    }
};

struct PlayerControllerRig : FakePlayerPage<PlayerControllerRig>
{
    LoFiPlayerKit::YouTubePlayerController controller { FakeWebHost::factory(hosts), clock };

    const LoFiPlayerKit::YouTubePlayerController &player() const { return controller; }

    // A ready page showing `video`, with the commands sent so far cleared.
    void readyWith(const QString &video)
    {
        controller.load(video, false);
        controller.ensureWebView();
        ready();
        host()->clearCommands();
    }
};

} // namespace LoFiTest
