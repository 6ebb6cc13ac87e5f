/*
 * Tests the card that replaces the video when playback is impossible: which trouble it names, its
 * wording and icon, the buttons it offers and what they do. A rig supplies a controller whose
 * clock, network path, probe answers and player state are set by hand; the tests change one of
 * these and then read the plaque, which follows without being told to update. Further tests cover
 * the rule for when the web engine refuses the root user, the card's geometry, keyboard and screen
 * reader access, and the look of a single button.
 */
#include "LoFiPlayerControllerRig.h"

#include "LoFiPlayerKit/Page/PlaqueButton.h"
#include "LoFiPlayerKit/Page/TroublePlaque.h"
#include "LoFiPlayerKit/Player/WebHostLoader.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace LoFiTest;
using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

// The card's texts come from the program's string tables, which this module's tests do not carry.
QString text(const char *key)
{
    // Expected texts go through the same lookup as the card's own, so the comparisons hold
    // whatever the lookup returns for a key without a table.
    return MoreUI::localized(QString::fromLatin1(key));
}

QStringList titles(const TroublePlaque &plaque)
{
    // Keeps the order of the buttons, since the tests compare whole lists and also click by
    // position.
    QStringList list;
    for (const PlaqueButton *button : plaque.buttons())
        list << button->title();
    return list;
}

// Three failed probes while the path stands: the service counts as unreachable.
void failProbes(LoFiPlayerControllerRig &rig)
{
    // Time moves only by the rig's clock, so the 400 seconds before each answer cost no real
    // waiting. The last step leaves the clock at 1600 seconds, 400 after the third failure.
    for (int i = 0; i < 3; ++i) {
        rig.clock->advance(400s);
        rig.library->answerProbes(false);
    }
    rig.clock->advance(400s);
}

} // namespace

class tst_TroublePlaque : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void choice_data();
    void choice();
    void wordingFollowsTheNetwork();
    void rootUserCard();
    void webEngineRefusesRoot_data();
    void webEngineRefusesRoot();
    void actions();
    void buttonsByKeys();
    void cardKeepsTheVideoFrame_data();
    void cardKeepsTheVideoFrame();
    void buttonLook();
};

void tst_TroublePlaque::initTestCase()
{
    // Runs once before all tests, so standard paths used by the code under test do not lead to the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TroublePlaque::choice_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<std::optional<int>>("error");
    QTest::addColumn<bool>("root");
    QTest::addColumn<TroublePlaque::Kind>("kind");
    // The rows fix the order of precedence: root user first, then a lost connection, then the
    // player's error, and none when all is well.
    QTest::newRow("fine") << true << std::optional<int>() << false << TroublePlaque::Kind::none;
    QTest::newRow("error") << true << std::optional<int>(150) << false << TroublePlaque::Kind::video;
    QTest::newRow("offline") << false << std::optional<int>() << false << TroublePlaque::Kind::connection;
    // Without a connection a player error is likely only a consequence, so the connection card is
    // chosen and the error is kept for later.
    QTest::newRow("offline with error")
        << false << std::optional<int>(2) << false << TroublePlaque::Kind::connection;
    QTest::newRow("root") << true << std::optional<int>() << true << TroublePlaque::Kind::rootUser;
    QTest::newRow("root, offline") << false << std::optional<int>(2) << true << TroublePlaque::Kind::rootUser;
}

void tst_TroublePlaque::choice()
{
    QFETCH(bool, connected);
    QFETCH(std::optional<int>, error);
    QFETCH(bool, root);
    QFETCH(TroublePlaque::Kind, kind);
    // The choice is a static function of three values, so it is tested without a controller or a
    // widget.
    QCOMPARE(TroublePlaque::choose(connected, error, root), kind);
}

void tst_TroublePlaque::wordingFollowsTheNetwork()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    TroublePlaque plaque(*rig.controller);
    // A plaque with nothing to report is hidden, not merely empty.
    QVERIFY(plaque.isHidden());

    failProbes(rig);
    QVERIFY(rig.controller->network().youtubeUnreachable());
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    QCOMPARE(plaque.iconName(), "exclamationmark.triangle");
    QCOMPARE(plaque.text(), text("lofi_trouble_unreachable"));
    QCOMPARE(titles(plaque), QStringList { text("lofi_trouble_retry") });

    // The kind stays the same while icon and text change, so the card has to refresh on network
    // changes even when its kind does not.
    rig.library->path(false); // still offline, no longer blamed on the service
    QCOMPARE(plaque.iconName(), "wifi.slash");
    QCOMPARE(plaque.text(), text("lofi_trouble_offline"));

    // The error arrives while offline and is held back. Once the path is up and a probe succeeds,
    // the same error, never set again, brings up the video card.
    rig.player().lastError = 150;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    rig.library->path(true);
    rig.library->answerProbes(true);
    QVERIFY(rig.controller->network().isConnected());
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::video);
    QCOMPARE(plaque.iconName(), "play.slash");
    QCOMPARE(plaque.text(), text("lofi_trouble_video_unavailable"));
    QCOMPARE(
        titles(plaque), (QStringList { text("lofi_trouble_skip"), text("lofi_trouble_open_in_browser") }));
    QVERIFY(!plaque.isHidden());
}

// A player whose web engine would end the program says why, and offers nothing.
void tst_TroublePlaque::rootUserCard()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    TroublePlaque plaque(*rig.controller);
    // The connection card is shown first on purpose, so that a Retry button exists which the root
    // card then has to hide.
    rig.library->path(false);
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    rig.player().cannotRunAsRoot = true;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::rootUser);
    QCOMPARE(plaque.text(), text("lofi_trouble_root_user"));
    QCOMPARE(plaque.iconName(), "exclamationmark.triangle");
    QVERIFY(plaque.buttons().isEmpty());
    // buttons() lists only what the card offers now, while findChildren() also finds buttons made
    // for an earlier kind; those must be hidden too.
    for (const PlaqueButton *button : plaque.findChildren<PlaqueButton *>())
        QVERIFY(button->isHidden());
    QVERIFY(!plaque.isHidden());
}

void tst_TroublePlaque::webEngineRefusesRoot_data()
{
    QTest::addColumn<uint>("user");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("refused");
    const QStringList program { "tavelune" };
    // Root is refused only while the sandbox is on. The variable, the engine's flags and the
    // program's own arguments are three separate ways to turn it off, and any one is enough.
    QTest::newRow("root") << 0u << program << QStringList { "HOME=/root" } << true;
    QTest::newRow("a user") << 1000u << program << QStringList {} << false;
    QTest::newRow("sandbox off") << 0u << program << QStringList { "QTWEBENGINE_DISABLE_SANDBOX=1" } << false;
    QTest::newRow("engine flag") << 0u << program
                                 << QStringList { "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox" }
                                 << false;
    // Flags are compared as whole words: --no-sandboxes begins with the right text but is a
    // different flag, so root is still refused.
    QTest::newRow("other flags") << 0u << program
                                 << QStringList { "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxes" } << true;
    QTest::newRow("program argument")
        << 0u << QStringList { "tavelune", "--no-sandbox" } << QStringList {} << false;
}

void tst_TroublePlaque::webEngineRefusesRoot()
{
    QFETCH(uint, user);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, refused);
    QProcessEnvironment variables;
    // Splits at the first equals sign only: the name is what precedes it, and the value keeps any
    // later ones.
    for (const QString &entry : environment)
        variables.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    // User id, arguments and environment are passed in, so the root rows run under an ordinary
    // account.
    QCOMPARE(WebHostLoader::refusesUser(user, arguments, variables), refused);
}

void tst_TroublePlaque::actions()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    // Activates the controller without a page, which leaves the network monitor inactive; the
    // first half of the test needs that state.
    rig.controller->activate();
    TroublePlaque plaque(*rig.controller);
    QVERIFY(!rig.controller->network().isActivated());
    // The card is made when it first shows: here for a player error, with
    // Retry hidden, before the network monitor is active.
    QVERIFY(plaque.findChildren<PlaqueButton *>().isEmpty());
    rig.player().lastError = 150;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::video);
    // Retry is not among buttons() for a video error, so it is looked up by title among the child
    // widgets.
    PlaqueButton *retry = nullptr;
    for (PlaqueButton *button : plaque.findChildren<PlaqueButton *>())
        if (button->title() == text("lofi_trouble_retry"))
            retry = button;
    QVERIFY(retry);
    const int probes = rig.library->probes;
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(rig.library->probes, probes); // Retry waits for the monitor's activation
    rig.player().lastError = std::nullopt;
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::none);
    QVERIFY(plaque.isHidden());

    rig.activateWithPage();
    rig.library->path(false);
    QCOMPARE(plaque.kind(), TroublePlaque::Kind::connection);
    // The generation is compared with its value just before the click, since earlier network
    // changes may have raised it too.
    const quint64 generation = rig.controller->network().probeGeneration();
    QTest::mouseClick(plaque.buttons().first(), Qt::LeftButton);
    QCOMPARE(rig.controller->network().probeGeneration(), generation + 1);

    rig.library->path(true);
    rig.library->answerProbes(true);
    rig.player().lastError = 150;
    const QString before = rig.controller->currentVideoId().value_or(QString());
    // The browser button is clicked before Skip because Skip changes the current video, and the
    // opened link is compared with the id saved above.
    QTest::mouseClick(plaque.buttons().at(1), Qt::LeftButton);
    QCOMPARE(rig.library->opened.size(), size_t(1));
    QCOMPARE(rig.library->opened.front().query(), "v=" + before);
    QTest::mouseClick(plaque.buttons().at(0), Qt::LeftButton);
    QVERIFY(rig.controller->currentVideoId().value_or(QString()) != before);
}

// Tab reaches the card's buttons, Space and Return press them, and a screen
// reader hears each as a button with its title.
void tst_TroublePlaque::buttonsByKeys()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.activateWithPage();
    // Declared after the rig, so the window and the plaque it owns are destroyed while the
    // controller they refer to still exists.
    QWidget window;
    MoreUI::KeyboardControls::attach(window);
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    auto *plaque = new TroublePlaque(*rig.controller, &window);
    plaque->setGeometry(0, 30, 392, 221);
    window.resize(392, 251);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus is only real in an active window, and activation can take a few turns of the
    // event loop.
    QTRY_COMPARE(QApplication::activeWindow(), &window);

    rig.library->path(false);
    PlaqueButton *retry = plaque->buttons().first();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), retry);
    const quint64 generation = rig.controller->network().probeGeneration();
    // Both keys go to the same button, and each must start exactly one new probe round, hence plus
    // one and then plus two.
    QTest::keyClick(retry, Qt::Key_Space);
    QCOMPARE(rig.controller->network().probeGeneration(), generation + 1);
    QTest::keyClick(retry, Qt::Key_Return);
    QCOMPARE(rig.controller->network().probeGeneration(), generation + 2);

    rig.library->path(true);
    rig.library->answerProbes(true);
    rig.player().lastError = 150;
    const QList<PlaqueButton *> row = plaque->buttons();
    // The trouble has changed and Retry is gone from the row, so focus is put back in front of the
    // card before tabbing through the new buttons.
    before->setFocus(Qt::TabFocusReason);
    for (PlaqueButton *button : row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), button->title());
    }
    // Opening the link comes first again; skipping would change the video and with it the card.
    QTest::keyClick(row.last(), Qt::Key_Return);
    QCOMPARE(rig.library->opened.size(), size_t(1));
    const QString before150 = rig.controller->currentVideoId().value_or(QString());
    QTest::keyClick(row.first(), Qt::Key_Space);
    QVERIFY(rig.controller->currentVideoId().value_or(QString()) != before150);
}

void tst_TroublePlaque::cardKeepsTheVideoFrame_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("card");
    // 12 above, 17 at each side, none below; then 16:9, centred.
    QTest::newRow("page") << QSize(392, 221) << QRect(17, 16, 358, 201);
    // Here the height limits: 221 - 12 leaves 209, and 209 * 16 / 9 rounds to 372. Of the 566
    // available across, 194 are left over, so x is 17 + 97 = 114.
    QTest::newRow("wide") << QSize(600, 221) << QRect(114, 12, 372, 209);
    // Here the width limits: 200 - 34 leaves 166, and 166 * 9 / 16 rounds to 93. Half of the
    // remaining 116 goes above, so y is 12 + 58 = 70.
    QTest::newRow("narrow") << QSize(200, 221) << QRect(17, 70, 166, 93);
}

void tst_TroublePlaque::cardKeepsTheVideoFrame()
{
    QFETCH(QSize, size);
    QFETCH(QRect, card);
    LoFiPlayerControllerRig rig;
    TroublePlaque plaque(*rig.controller);
    plaque.resize(size);
    // The plaque is never shown; the card's frame follows from the widget's size alone.
    QCOMPARE(plaque.cardRect(), card);
}

void tst_TroublePlaque::buttonLook()
{
    // Clock and counter are declared before the button, which refers to both, and so outlive it.
    MoreUI::ManualAnimationClock clock;
    int runs = 0;
    PlaqueButton button("Retry", "arrow.clockwise", [&runs] { ++runs; });
    button.setAnimationClock(clock);
    QCOMPARE(button.fillOpacity(), 0.07);
    // The button is not on screen and no pointer reaches it, so the hover is sent as an event by
    // hand.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&button, &enter);
    QCOMPARE(button.fillOpacity(), 0.16);
    QCOMPARE(button.strokeOpacity(), 0.35);
    // Press and release are sent separately so that the pressed look can be read in between. The
    // clock is never advanced, so the test reads the targets of the press animation and not its
    // running values.
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(button.pressOpacityTarget(), 0.7);
    QCOMPARE(button.pressScaleTarget(), 0.96);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(button.pressOpacityTarget(), 1.0);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(tst_TroublePlaque)
#include "tst_TroublePlaque.moc"
