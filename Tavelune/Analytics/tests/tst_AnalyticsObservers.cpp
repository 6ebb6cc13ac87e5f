/*
 * Runs the wiring with its real app observers against the shared view model, mute switch and wake
 * monitor, with a silent player and a clock the test moves by hand. A change to a shared object
 * travels through an observer to the day recorder and ends in the service's state, where the test
 * reads it. Some of this arrives through the event loop, so the test waits for each result before
 * it moves m_now; otherwise time would be booked to the wrong stretch.
 */
#include "AnalyticsFakes.h"

#include "Platform/SystemWakeMonitor.h"
#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/UsageAnalyticsWiring.h"
#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <ctime>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

Platform::UserDefaults &defaults()
{
    return Platform::UserDefaults::suite(u"analytics-observers-test"_s);
}

// A player that makes no sound; what the test sets is audible while it plays unmuted.
class HeardPlayer final : public MurmelPlayer
{
public:
    void play() override { isPlaying = true; }
    void stop() override { isPlaying = false; }
    void fadeOut(double) override { isPlaying = false; }
    // Follows both the play state and the mute switch, so muting empties the list while isPlaying
    // stays true.
    std::vector<Murmel> audibleSounds() const override
    {
        return isPlaying() && !AudioMute::shared().isMuted() ? heard : std::vector<Murmel> {};
    }
    // A plain member: assigning it announces nothing, so the test fills it before play().
    std::vector<Murmel> heard;
};

} // namespace

// The observers of the running program, on the real shared objects.
class tst_AnalyticsObservers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesSoundsWindowsAndSleep();

private:
    std::shared_ptr<ClientLog> m_log = std::make_shared<ClientLog>();
    std::unique_ptr<OptInAnalyticsService> m_service;
    // Declared after the service so that it is destroyed first, since it holds a reference to the
    // service.
    std::unique_ptr<UsageAnalyticsWiring> m_wiring;
    std::shared_ptr<HeardPlayer> m_player;
    QDateTime m_now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
};

void tst_AnalyticsObservers::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    for (const QString &key : defaults().keys())
        defaults().removeObject(key);
    defaults().setString(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey), u"2026-03-09"_s);
    m_player = Vodoziriru::makeObservable<HeardPlayer>();
    // Done before the observers start, so that they find this player as the shared one.
    MurmelPlayer::setShared(m_player);
    m_service = std::make_unique<OptInAnalyticsService>(defaults(), fakeEnvironment(m_log));
    UsageAnalyticsWiring::Environment e;
    e.now = [this] { return m_now; };
    e.isTestRun = [] { return false; };
    // Fixed settings keep the configuration of the machine running the test out of the result.
    e.settings = [] {
        ConfigFile settings;
        settings.firstRun = false;
        return settings;
    };
    e.settingsSignal = [] {
        return Vodoziriru::Flow::Signal<ConfigFile>::create(Platform::DispatchQueue::main(), ConfigFile {});
    };
    m_wiring = std::make_unique<UsageAnalyticsWiring>(*m_service, defaults(), e);
    // A page already open when the observers start is not noted.
    MainViewModel::shared().showBottomPanel = BottomPanel::stats;
    m_wiring->start();
    m_wiring->startUsageObservers();
}

void tst_AnalyticsObservers::pagesSoundsWindowsAndSleep()
{
    AnalyticsState &state = m_service->state();
    const QString today = u"2026-03-10"_s;
    // Gives pending deliveries a chance to run; without it the check for an absent feature could
    // pass merely because nothing had arrived yet.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QVERIFY(!state.dayFeatures(today).contains(AnalyticsDayFeature::statsOpened));
    // The panel is already on stats, so it has to leave and come back for the observer to see it
    // open.
    MainViewModel::shared().showBottomPanel = BottomPanel::none;
    MainViewModel::shared().showBottomPanel = BottomPanel::stats;
    QTRY_VERIFY(state.dayFeatures(today).contains(AnalyticsDayFeature::statsOpened));

    // Playing while muted notes the feature but no sound and no audible time.
    AudioMute::shared().isMuted = true;
    m_player->heard = { Murmel::rain, Murmel::whiteNoise };
    m_player->play();
    QTRY_VERIFY(state.dayFeatures(today).contains(AnalyticsDayFeature::sounds));
    QVERIFY(state.daySounds(today).isEmpty());
    AudioMute::shared().isMuted = false;
    // Also waits until the sounds meter is open at 9:00. Moving the clock sooner would start it
    // late and lose part of the 120 seconds.
    QTRY_COMPARE(state.daySounds(today), (QSet { AnalyticsSound::rain, AnalyticsSound::whiteNoise }));

    m_now = m_now.addSecs(120);
    emit Platform::SystemWakeMonitor::shared().willSleep();
    // Sleep must store the 120 seconds before the clock jumps an hour, or the hour would be
    // counted as well.
    QTRY_COMPARE(state.meterSeconds(AnalyticsMeter::sounds, today), 120.0);
    m_now = m_now.addSecs(3600);
    emit Platform::SystemWakeMonitor::shared().woke(u"screensDidWake"_s); // the screens only: still asleep
    emit Platform::SystemWakeMonitor::shared().woke(u"didWake"_s);
    m_now = m_now.addSecs(30);
    m_player->stop();
    // 120 seconds before sleep plus 30 after the wake; the 3600 in between are left out.
    QTRY_COMPARE(state.meterSeconds(AnalyticsMeter::sounds, today), 150.0);

    // A bare widget is enough, with its object name set before it is shown and activated.
    QWidget whatsNew;
    whatsNew.setObjectName(u"WhatsNewWindow"_s);
    whatsNew.show();
    whatsNew.activateWindow();
    QTRY_VERIFY(state.dayFeatures(today).contains(AnalyticsDayFeature::whatsNewOpened));
    QVERIFY(m_log->sentNames().isEmpty()); // yesterday was handled already
}

QTEST_MAIN(tst_AnalyticsObservers)
#include "tst_AnalyticsObservers.moc"
