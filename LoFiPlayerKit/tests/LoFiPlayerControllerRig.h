/*
 * Builds a player controller whose stream storage, lookups, opened links and network probes all
 * end in one shared FakeStreamLibrary, which a test fills beforehand and inspects afterwards.
 * Lookups and probes are only recorded: they stay open until the test calls their completion or
 * answerProbes(). A test makes the rig, calls activateWithPage() if it needs a ready page, and
 * then drives the controller through the clock, the library's path handler and the rig's volume
 * and filter fields.
 */
#pragma once

// A player controller on fake web hosts, a fake network, a media-key service
// off the bus and an in-memory stream library, with time moved by hand.

#include "PlayerControllerRig.h"
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/LoFiTransport.h"
#include "LoFiPlayerKit/NetworkMonitor.h"
#include "LoFiPlayerKit/Player/LoFiPlayerController.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QJsonObject>

#include <memory>
#include <vector>

namespace LoFiTest {

// A network path that never changes and probes that wait for the test.
class StillNetworkPath final : public LoFiPlayerKit::NetworkPathSource
{
public:
    // Reports true once, inside start(), and keeps no handler, so no later change can be reported.
    void start(Handler handler) override { handler(true); }
};

struct FakeStreamLibrary;

// The system's network path, switched by the test through the library.
class HandNetworkPath final : public LoFiPlayerKit::NetworkPathSource
{
public:
    explicit HandNetworkPath(std::shared_ptr<FakeStreamLibrary> library)
        : m_library(std::move(library))
    { }
    void start(Handler handler) override;

private:
    std::shared_ptr<FakeStreamLibrary> m_library;
};

struct FakeStreamLibrary
{
    // One channel-name lookup as the controller asked for it; it stays unanswered until the test
    // calls completion.
    struct Lookup
    {
        std::vector<LoFiPlayerKit::Stream> streams;
        LoFiPlayerKit::ChannelNames known;
        std::function<void(const LoFiPlayerKit::ChannelNames &)> completion;
    };

    std::vector<LoFiPlayerKit::Stream> stored;
    LoFiPlayerKit::ChannelNames storedNames;
    std::vector<Lookup> lookups;
    // One list of ids for each call, in call order, so repeated requests show up as separate
    // entries; prefetched works the same way.
    std::vector<QStringList> warmed;
    std::vector<QStringList> prefetched;
    std::vector<QUrl> opened;
    // Counts the probes ever started, so unlike probeAnswers it does not shrink when they are
    // answered.
    int probes = 0;
    // The probes still waiting for their answer, and the network path's handler.
    std::vector<std::function<void(bool)>> probeAnswers;
    // Set by HandNetworkPath::start(), so a test can call it only after the network path has been
    // started.
    LoFiPlayerKit::NetworkPathSource::Handler path;

    void answerProbes(bool ok)
    {
        // The list is emptied before the first answer runs: an answer that starts another probe
        // adds it to the fresh list, where it waits for the next call instead of changing the
        // vector being walked.
        for (auto &answer : std::exchange(probeAnswers, {}))
            answer(ok);
    }
};

// Defined after FakeStreamLibrary because it needs the complete type. The handler is kept for the
// test's later switches, and true is reported at once, so the path begins as available.
inline void HandNetworkPath::start(Handler handler)
{
    m_library->path = handler;
    handler(true);
}

// Streams with the ids given, titled "Stream <n>", none pinned unless listed.
inline std::vector<LoFiPlayerKit::Stream> makeStreams(const QStringList &videoIds, const QList<int> &pinned = {})
{
    std::vector<LoFiPlayerKit::Stream> streams;
    for (qsizetype index = 0; index < videoIds.size(); ++index) {
        LoFiPlayerKit::Stream stream;
        // The id is the position counted from 1 and padded to 12 digits, so index 0 ends in
        // 000000000001 and the same list gives the same ids on each run.
        stream.id = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-%1").arg(index + 1, 12, 10, QChar('0')));
        stream.title = QStringLiteral("Stream %1").arg(index + 1);
        stream.videoId = videoIds[index];
        // Positions in pinned count from 0, while titles count from 1: { 0 } pins "Stream 1".
        stream.pinned = pinned.contains(int(index));
        stream.order = index;
        streams.push_back(stream);
    }
    return streams;
}

struct LoFiPlayerControllerRig : FakePlayerPage<LoFiPlayerControllerRig>
{
    std::shared_ptr<FakeStreamLibrary> library = std::make_shared<FakeStreamLibrary>();
    std::shared_ptr<LoFiPlayerKit::LoFiTransport> transport
        = Vodoziriru::makeObservable<LoFiPlayerKit::LoFiTransport>(clock);
    QString filter = QStringLiteral("all");
    double volume = 50.0;
    std::shared_ptr<LoFiPlayerKit::LoFiPlayerController> controller;

    // Clears the player's settings first: each test starts as a fresh install.
    explicit LoFiPlayerControllerRig(std::vector<LoFiPlayerKit::Stream> streams = {}, bool withTransport = true)
    {
        // This comes before the controller is made, so it cannot pick up settings an earlier test
        // left behind. The migration key and keys outside the "LoFiPlayer." prefix survive.
        Platform::UserDefaults &defaults = LoFiPlayerKit::lofiDefaults();
        for (const QString &key : defaults.keys()) {
            if (key.startsWith(u"LoFiPlayer.") && key != u"LoFiPlayer.defaultsMigration_v1")
                defaults.removeObject(key);
        }
        library->stored = std::move(streams);
        // Without withTransport the controller gets null, although the rig's own transport still
        // exists.
        controller = Vodoziriru::makeObservable<LoFiPlayerKit::LoFiPlayerController>(
            withTransport ? transport.get() : nullptr,
            std::make_unique<LoFiPlayerKit::YouTubePlayerController>(FakeWebHost::factory(hosts), clock),
            std::make_unique<LoFiPlayerKit::NetworkMonitor>(clock, std::make_unique<HandNetworkPath>(library),
                [library = library](std::function<void(bool)> answer) {
                    // The probe is counted and its answer put aside, so its outcome is up to
                    // answerProbes().
                    ++library->probes;
                    library->probeAnswers.push_back(std::move(answer));
                }),
            std::make_unique<LoFiPlayerKit::MediaKeyService>(
                QDBusConnection(QStringLiteral("no bus")), [](const QString &) { return QString(); }),
            LoFiPlayerKit::NavigationEngine(3, [] { return quint64(0); }), environment());
        // Both providers read the rig's fields at the moment they are asked, so a test just
        // assigns volume or filter. They capture this, so the rig must not be moved or destroyed
        // while the controller can still call them.
        controller->volumeProvider = [this] { return volume; };
        controller->filterProvider = [this] { return filter; };
    }

    LoFiPlayerKit::PlayerControllerEnvironment environment()
    {
        // The callbacks share ownership of the library and do not capture the rig. Saving replaces
        // the list that loading returns, so a later load sees the last save.
        return {
            .loadStreams = [library = library] { return library->stored; },
            .saveStreams =
                [library = library](const std::vector<LoFiPlayerKit::Stream> &streams) { library->stored = streams; },
            .loadChannelNames = [library = library] { return library->storedNames; },
            .lookUpChannelNames =
                [library = library](const std::vector<LoFiPlayerKit::Stream> &streams,
                    LoFiPlayerKit::ChannelNames known,
                    std::function<void(const LoFiPlayerKit::ChannelNames &)> completion) {
                    library->lookups.push_back({ streams, std::move(known), std::move(completion) });
                },
            .warmRowThumbnails = [library = library](const QStringList &ids) { library->warmed.push_back(ids); },
            .prefetchThumbnails =
                [library = library](const QStringList &ids) { library->prefetched.push_back(ids); },
            .openURL = [library = library](const QUrl &url) { library->opened.push_back(url); },
            .clock = clock,
        };
    }

    LoFiPlayerKit::YouTubePlayerController &player() const { return controller->player(); }

    // Activated and first used, with the page's web view built and ready.
    void activateWithPage()
    {
        controller->activate();
        controller->activatePageIfNeeded();
        // The web view has to exist before ready() can speak for its page.
        player().ensureWebView();
        ready();
        // Advances by zero, so the page is ready with no test time used up.
        clock->advance(std::chrono::milliseconds(0));
    }
};

} // namespace LoFiTest
