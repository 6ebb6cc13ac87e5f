/*
 * Feeds edits and remote notifications to the slider panel's view model and checks where they end
 * up: the stored config, the volumes of the loaded tracks and a report counter. make() stores a
 * mix and builds the model on it, with a fake player behind it. An edit to a cell shows in items()
 * at once but is delivered only after settle() drains the main queue. Further edits in the same
 * window wait for m_windows->endAll(), so a test decides when a window closes. init() must run
 * before make(), since the model reaches the player and the counter through the fixture.
 */
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Vodoziriru/tests/FlowTestHelpers.h"

#include <QTest>

#include <map>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

class FakeTrack final : public MurmelTrack
{
public:
    float volume() const override { return m_volume; }
    void setVolume(float volume) override
    {
        m_volume = volume;
        ++sets;
    }
    bool isPlaying() const override { return true; }
    void prepareToPlay() override { }
    void play() override { }
    void stop() override { }
    // The fade length is ignored: the volume lands at once through the other overload, so sets
    // counts both kinds of call.
    void setVolume(float volume, double) override { setVolume(volume); }

    // -1 lies outside the volumes used here, which tells a track nobody has set from one silenced
    // to 0.
    float m_volume = -1;
    int sets = 0;
};

// Only the loaded tracks count: the view model may read them and nothing else.
class TrackTable final : public MurmelPlayer
{
public:
    void play() override { QFAIL("the view model never plays"); }
    void stop() override { QFAIL("the view model never stops"); }
    void fadeOut(double) override { QFAIL("the view model never fades"); }
    // Gives null for a sound without an entry. find() is used because operator[] would add an
    // empty one.
    std::shared_ptr<MurmelTrack> existingTrack(Murmel murmel) override
    {
        const auto at = tracks.find(murmel);
        return at == tracks.end() ? nullptr : at->second;
    }
    std::map<Murmel, std::shared_ptr<FakeTrack>> tracks;
};

QStringList syncLines;

// Messages of other categories are dropped, since nothing is passed on to the previously installed
// handler.
void collectSyncLines(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category == u"tavelune.sync"_s)
        syncLines << message;
}

void settle()
{
    drain(Platform::DispatchQueue::main());
}

// Switches on the named tiles inside the complete list of sixteen, so positions stay fixed: rain
// is at index 1 and fire at 2, which the tests rely on. A sound without a tile would be skipped
// silently.
std::vector<MurmelCnfg> mixWith(std::initializer_list<std::pair<Murmel, float>> on)
{
    std::vector<MurmelCnfg> mix = MurmelCnfg::completeList({});
    for (const auto &[murmel, volume] : on) {
        for (MurmelCnfg &tile : mix) {
            if (tile.murmel == murmel)
                tile = { murmel, volume, false };
        }
    }
    return mix;
}

// The notification carries the names of changed fields, not their values, so a test has to store
// the new mix beforehand. Taking a QVariant lets malformed lists be posted too.
void postRemote(const QVariant &fields)
{
    Platform::NotificationCenter::defaultCenter().post(
        u"SettingsCloudSync.didApplyRemote"_s, nullptr, { { u"fields"_s, fields } });
}

} // namespace

class tst_MurmelSliderPanelViewModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dragIsSavedAndReportedOncePerWindow();
    void tileTurnedOffIsSavedButItsTrackIsLeftAlone();
    void muteSilencesTheTracksButSavesTheVolumes();
    void remoteMixIsTakenOverWithoutWritingItBack();
    void remoteMixEqualToTheShownOneChangesNothing();
    void remoteChangeOfOtherFieldsReloadsNothing_data();
    void remoteChangeOfOtherFieldsReloadsNothing();
    void applyTilesOfAnotherLengthChangesNothing();

private:
    MurmelSliderPanelViewModel &make(const std::vector<MurmelCnfg> &mix);

    std::unique_ptr<ManualWindows> m_windows;
    std::shared_ptr<TrackTable> m_player;
    std::unique_ptr<MurmelSliderPanelViewModel> m_model;
    int m_reports = 0;
    QtMessageHandler m_previousHandler = nullptr;
};

void tst_MurmelSliderPanelViewModel::init()
{
    m_windows = std::make_unique<ManualWindows>();
    m_player = Vodoziriru::makeObservable<TrackTable>();
    // Only these two sounds have tracks; another tile, such as space in the remote test, can be on
    // without one.
    m_player->tracks[Murmel::rain] = std::make_shared<FakeTrack>();
    m_player->tracks[Murmel::fire] = std::make_shared<FakeTrack>();
    m_reports = 0;
    syncLines.clear();
    m_previousHandler = qInstallMessageHandler(collectSyncLines);
    ConfigFile::setStored(ConfigFile());
    if (AudioMute::shared().isMuted())
        AudioMute::shared().isMuted = false;
}

void tst_MurmelSliderPanelViewModel::cleanup()
{
    // The model goes first, while the player and the windows still exist.
    m_model.reset();
    m_windows.reset();
    qInstallMessageHandler(m_previousHandler);
    AudioMute::shared().isMuted = false;
}

MurmelSliderPanelViewModel &tst_MurmelSliderPanelViewModel::make(const std::vector<MurmelCnfg> &mix)
{
    // Stored before the model exists, so that the config and the shown mix start out equal.
    ConfigFile::setField(&ConfigFile::proMurmelConfigs, mix);
    m_model = std::make_unique<MurmelSliderPanelViewModel>(mix,
        MurmelSliderPanelViewModel::Environment {
            [this]() -> MurmelPlayer & { return *m_player; }, [this] { ++m_reports; } });
    // Runs what construction has queued. The tests count on m_reports and the tracks' sets still
    // being 0 afterwards.
    settle();
    return *m_model;
}

void tst_MurmelSliderPanelViewModel::dragIsSavedAndReportedOncePerWindow()
{
    MurmelSliderPanelViewModel &model = make(mixWith({ { Murmel::rain, 0.4f }, { Murmel::fire, 0.3f } }));
    MurmelCell &rain = *model.cells()[1];

    // The first value of a drag: in items at once, delivered on a later turn.
    rain.cnfg = { Murmel::rain, 0.46f, false };
    QCOMPARE(model.items()[1].volume, 0.46f);
    QCOMPARE(ConfigFile::stored().proMurmelConfigs[1].volume, 0.4f);
    QCOMPARE(m_player->tracks[Murmel::rain]->sets, 0);
    settle();
    QTRY_COMPARE(ConfigFile::stored().proMurmelConfigs[1].volume, 0.46f);
    QTRY_COMPARE(m_player->tracks[Murmel::rain]->volume(), 0.46f);
    // Fire was not dragged, yet its track goes from -1 to 0.3: a delivery also sets the loaded
    // tracks of other tiles that are on.
    QTRY_COMPARE(m_player->tracks[Murmel::fire]->volume(), 0.3f);
    QTRY_COMPARE(m_reports, 1);

    // The rest of the drag inside the windows: one delivery of the last value each.
    for (const float volume : { 0.52f, 0.58f, 0.64f })
        rain.cnfg = { Murmel::rain, volume, false };
    settle();
    // The first delivery has opened the windows, so draining the queue is not enough: the store
    // still holds 0.46.
    QCOMPARE(ConfigFile::stored().proMurmelConfigs[1].volume, 0.46f);
    QCOMPARE(m_reports, 1);
    m_windows->endAll();
    settle();
    QTRY_COMPARE(ConfigFile::stored().proMurmelConfigs[1].volume, 0.64f);
    QTRY_COMPARE(m_player->tracks[Murmel::rain]->volume(), 0.64f);
    // Two calls for four edits, 0.46 and 0.64: the values 0.52 and 0.58 were replaced before the
    // window ended and never reached the track.
    QCOMPARE(m_player->tracks[Murmel::rain]->sets, 2);
    QTRY_COMPARE(m_reports, 2);
}

void tst_MurmelSliderPanelViewModel::tileTurnedOffIsSavedButItsTrackIsLeftAlone()
{
    MurmelSliderPanelViewModel &model = make(mixWith({ { Murmel::rain, 0.4f }, { Murmel::fire, 0.3f } }));
    model.cells()[1]->cnfg = { Murmel::rain, 0.4f, true };
    settle();
    QTRY_VERIFY(ConfigFile::stored().proMurmelConfigs[1].disabled);
    // A tile that is off is passed over, not set to 0, so its track sees no call.
    QCOMPARE(m_player->tracks[Murmel::rain]->sets, 0);
    QTRY_COMPARE(m_player->tracks[Murmel::fire]->volume(), 0.3f);
    QTRY_COMPARE(m_reports, 1);
}

void tst_MurmelSliderPanelViewModel::muteSilencesTheTracksButSavesTheVolumes()
{
    MurmelSliderPanelViewModel &model = make(mixWith({ { Murmel::rain, 0.4f } }));
    // Muted only after construction, so a mute state captured by the constructor would not pass.
    AudioMute::shared().isMuted = true;
    model.cells()[1]->cnfg = { Murmel::rain, 0.7f, false };
    settle();
    QTRY_COMPARE(m_player->tracks[Murmel::rain]->volume(), 0.0f);
    QCOMPARE(ConfigFile::stored().proMurmelConfigs[1].volume, 0.7f);
}

void tst_MurmelSliderPanelViewModel::remoteMixIsTakenOverWithoutWritingItBack()
{
    MurmelSliderPanelViewModel &model
        = make(mixWith({ { Murmel::rain, 0.4f }, { Murmel::fire, 0.3f }, { Murmel::space, 0.5f } }));
    // Only fire differs from the shown mix, 0.3 against 0.9, while three tiles are on; hence
    // changed tiles=1 and enabled=3 in the log line.
    const std::vector<MurmelCnfg> remote
        = mixWith({ { Murmel::rain, 0.4f }, { Murmel::fire, 0.9f }, { Murmel::space, 0.5f } });
    ConfigFile::setField(&ConfigFile::proMurmelConfigs, remote);
    postRemote(QStringList { u"binauralBeatHz"_s, u"proMurmelConfigs"_s });
    QCOMPARE(model.cells()[2]->cnfg().volume, 0.3f); // delivered on the main queue
    settle();
    QTRY_COMPARE(
        syncLines, QStringList { u"sounds: panel reloaded mix from iCloud (changed tiles=1 enabled=3)"_s });
    QCOMPARE(model.cells()[2]->cnfg().volume, 0.9f);
    QCOMPARE(model.items(), remote);

    // The panel's delivery does not write the record it took the mix from: a
    // later change there survives it.
    ConfigFile::setField(&ConfigFile::proMurmelConfigs, std::vector<MurmelCnfg> {});
    m_windows->endAll();
    settle();
    // A mix written back would have sixteen entries, so the empty list shows that no save took
    // place.
    QCOMPARE(ConfigFile::stored().proMurmelConfigs, std::vector<MurmelCnfg> {});
    QTRY_COMPARE(m_player->tracks[Murmel::fire]->volume(), 0.9f);
    QTRY_COMPARE(m_reports, 1);

    // The next local edit is saved again.
    model.cells()[2]->cnfg = { Murmel::fire, 0.1f, false };
    m_windows->endAll();
    settle();
    // The edit touched one cell, but the whole mix is saved: the empty list becomes sixteen
    // entries.
    QTRY_COMPARE(ConfigFile::stored().proMurmelConfigs.size(), 16u);
    QTRY_COMPARE(ConfigFile::stored().proMurmelConfigs[2].volume, 0.1f);
}

void tst_MurmelSliderPanelViewModel::remoteMixEqualToTheShownOneChangesNothing()
{
    MurmelSliderPanelViewModel &model = make(mixWith({ { Murmel::rain, 0.4f } }));
    // A short stored list completes to the shown mix.
    ConfigFile::setField(
        &ConfigFile::proMurmelConfigs, std::vector<MurmelCnfg> { { Murmel::rain, 0.4f, false } });
    postRemote(QStringList { u"proMurmelConfigs"_s });
    settle();
    QVERIFY(syncLines.isEmpty());
    QCOMPARE(m_reports, 0);
    QCOMPARE(model.items(), mixWith({ { Murmel::rain, 0.4f } }));
}

void tst_MurmelSliderPanelViewModel::remoteChangeOfOtherFieldsReloadsNothing_data()
{
    QTest::addColumn<QVariant>("fields");
    QTest::newRow("other names") << QVariant(QStringList { u"binauralBeatHz"_s, u"soundTick"_s });
    // QVariant's own conversion would accept this row and the next as string lists, turning the
    // lone string into a one-entry list and 3 into "3". Both rows therefore need a stricter type
    // check in the model.
    QTest::newRow("not a list") << QVariant(u"proMurmelConfigs"_s);
    QTest::newRow("a list with a number")
        << QVariant(QVariantList { QVariant(u"proMurmelConfigs"_s), QVariant(3) });
    QTest::newRow("missing") << QVariant();
}

void tst_MurmelSliderPanelViewModel::remoteChangeOfOtherFieldsReloadsNothing()
{
    QFETCH(QVariant, fields);
    MurmelSliderPanelViewModel &model = make(mixWith({ { Murmel::rain, 0.4f } }));
    // The stored mix differs from the shown one in rain and fire, so an unwanted reload would show
    // in items().
    ConfigFile::setField(&ConfigFile::proMurmelConfigs, mixWith({ { Murmel::fire, 0.4f } }));
    if (fields.isValid())
        postRemote(fields);
    else
        Platform::NotificationCenter::defaultCenter().post(u"SettingsCloudSync.didApplyRemote"_s);
    settle();
    QVERIFY(syncLines.isEmpty());
    QCOMPARE(model.items(), mixWith({ { Murmel::rain, 0.4f } }));
}

void tst_MurmelSliderPanelViewModel::applyTilesOfAnotherLengthChangesNothing()
{
    MurmelSliderPanelViewModel &model = make(mixWith({ { Murmel::rain, 0.4f } }));
    std::vector<MurmelCnfg> fifteen = mixWith({ { Murmel::fire, 0.8f } });
    fifteen.pop_back();
    model.applyTiles(fifteen);
    model.applyTiles({});
    settle();
    QCOMPARE(model.items(), mixWith({ { Murmel::rain, 0.4f } }));
    QCOMPARE(m_reports, 0);

    // Sixteen entries touch only the cells that differ, in one delivery.
    int rainAssignments = 0;
    const auto token = model.cells()[1]->cnfg.sink([&](const MurmelCnfg &) { ++rainAssignments; });
    // Rain equals its cell and must not be assigned again; fire and space both change, yet cause a
    // single report.
    model.applyTiles(mixWith({ { Murmel::rain, 0.4f }, { Murmel::fire, 0.8f }, { Murmel::space, 0.2f } }));
    QCOMPARE(rainAssignments, 1); // the sink's own first call
    settle();
    // No endAll() is needed here: the two rejected lists started no delivery, so no window is
    // open.
    QTRY_COMPARE(m_reports, 1);
    QTRY_COMPARE(ConfigFile::stored().proMurmelConfigs,
        mixWith({ { Murmel::rain, 0.4f }, { Murmel::fire, 0.8f }, { Murmel::space, 0.2f } }));
}

QTEST_MAIN(tst_MurmelSliderPanelViewModel)
#include "tst_MurmelSliderPanelViewModel.moc"
