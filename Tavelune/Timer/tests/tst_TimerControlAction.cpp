/*
 * Checks the timer control actions from three sides: what performing one sends and plays, how it
 * is coded as JSON, and how a button wraps it with an id, a title and an icon. Signals are counted
 * through bus subscriptions, while clicks are counted through the failure lines that the
 * undecodable fixture sounds leave in the diagnostic log. Both arrive later than the perform call,
 * so the tests wait for them.
 */
#include "MoreUI/Localization/Locale.h"
#include "Tavelune/Timer/AppSignalBus.h"
#include "Tavelune/Timer/AudioPlayer.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/TimerControlActionButton.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "TestSupport/TestSupport.h"

#include "Vodoziriru/Extensions/JsonCodingError.h"

#include <QTest>

using namespace Tavelune;
namespace Action = AppSignal::ButtonAction;

namespace {

// Which clicks were asked for: the fixture clicks do not decode, so each one
// played leaves its diagnostic line.
int clicksLogged(const QString &name)
{
    int n = 0;
    // The log is shared by the process, so this is a running total, not the number since the last
    // call; the tests compare against totals for the same reason.
    for (const QString &line : DiagLog::shared().last(DiagLog::maxEntries))
        n += line.contains("playSound '" + name + "' failed") ? 1 : 0;
    return n;
}

} // namespace

class tst_TimerControlAction : public QObject
{
    Q_OBJECT
private slots:
    void clicksAndSignals();
    void coding_data();
    void coding();
    void buttons();
};

void tst_TimerControlAction::clicksAndSignals()
{
    AudioPlayer player(TAVELUNE_FIXTURE("clicks"));
    int stops = 0;
    int plus = 0;
    // The subscriptions are kept in locals because they have to last for the whole test.
    Cancellable s
        = AppSignalBus::mainQueuePublisher<Action::Stop>().sink([&](const Action::Stop &) { ++stops; });
    Cancellable p
        = AppSignalBus::mainQueuePublisher<Action::Plus5>().sink([&](const Action::Plus5 &) { ++plus; });

    // A local config is passed to perform, so changing soundOnBtnPress below affects the next call
    // without touching the stored settings.
    ConfigFile config;
    perform(TimerControlAction::plus5, config, player);
    perform(TimerControlAction::stop, config, player);
    QTRY_COMPARE(stops, 1);
    // Plus5 was sent before Stop on the same main queue, so once the stop has arrived this count
    // needs no waiting.
    QCOMPARE(plus, 1);
    QTRY_COMPARE(clicksLogged("Click1"), 1);

    config.soundOnBtnPress = false;
    perform(TimerControlAction::stop, config, player);
    perform(TimerControlAction::restart, config, player);
    // With sounds off the stop signal is still sent; only the click is left out.
    QTRY_COMPARE(stops, 2);
    config.soundOnBtnPress = true;
    perform(TimerControlAction::restart, config, player);
    // Two restarts were performed, one of them silent. The awaited click comes from the last call,
    // so a click from the silent ones would be in the totals by now.
    QTRY_COMPARE(clicksLogged("Click3"), 1); // only the one with sounds on
    QCOMPARE(clicksLogged("Click1"), 1);
}

void tst_TimerControlAction::coding_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("action"); // -1: fails
    QTest::newRow("restart") << QByteArray(R"({"restart":{}})") << int(TimerControlAction::restart);
    // Exactly one known action key is required: two fail here, and none fails in the last row,
    // both with the same error text. Unknown keys such as x are ignored in the count.
    QTest::newRow("two cases") << QByteArray(R"({"stop":{},"reset":{}})") << -1;
    QTest::newRow("other keys do not count")
        << QByteArray(R"({"stop":{},"x":1})") << int(TimerControlAction::stop);
    QTest::newRow("no case") << QByteArray(R"({"x":{}})") << -1;
}

void tst_TimerControlAction::coding()
{
    QFETCH(QByteArray, json);
    QFETCH(int, action);
    const auto decoded = Vodoziriru::decodeJson<TimerControlAction>(json);
    if (action < 0) {
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().localizedDescription(), "Invalid number of keys found, expected one.");
        // A failed result holds no value, so the checks below must not run.
        return;
    }
    QVERIFY(decoded);
    QCOMPARE(int(*decoded), action);
    QCOMPARE(Vodoziriru::encodeJson(TimerControlAction::stop).value(), R"({"stop":{}})");
}

void tst_TimerControlAction::buttons()
{
    const TimerControlActionButton a { "A", TimerControlAction::stop };
    const TimerControlActionButton b { "B", TimerControlAction::stop };
    // The ids differ, A and B, so equality looks only at the action; the hash has to agree, or
    // equal buttons would count as different in a hashed container.
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(!(a == TimerControlActionButton { "A", TimerControlAction::reset }));
    // A button built without an id gets its own, so two defaults can be told apart by id even
    // where == does not look at it.
    QVERIFY(TimerControlActionButton().id != TimerControlActionButton().id);
    // The signs are checked before a locale is forced, whereas the word titles below need a fixed
    // language.
    QCOMPARE((TimerControlActionButton { "x", TimerControlAction::plus5 }).title(), "+");
    QCOMPARE((TimerControlActionButton { "x", TimerControlAction::minus5 }).title(), "-");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
    QCOMPARE((TimerControlActionButton { "x", TimerControlAction::stop }).title(), "Stop");
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    QCOMPARE((TimerControlActionButton { "x", TimerControlAction::restart }).title(), "Заново");
    // The forced locale is process-wide and is lifted again so that it does not outlast this test.
    MoreUI::setForceCurrentLocale(std::nullopt);
    QVERIFY((TimerControlActionButton { "x", TimerControlAction::restart }).icon());
    QVERIFY(!(TimerControlActionButton { "x", TimerControlAction::reset }).icon());

    const auto decoded
        = Vodoziriru::decodeJson<TimerControlActionButton>(R"({"id":"k","btn":{"minus5":{}}})");
    QVERIFY(decoded);
    QCOMPARE(decoded->id, "k");
    QCOMPARE(int(decoded->btn), int(TimerControlAction::minus5));
    // A missing id makes decoding fail; no fresh id is generated in its place.
    QVERIFY(!Vodoziriru::decodeJson<TimerControlActionButton>(R"({"btn":{"minus5":{}}})"));
}

QTEST_GUILESS_MAIN(tst_TimerControlAction)
#include "tst_TimerControlAction.moc"
