#include "LoFiPlayerKit/tests/LoFiPlayerControllerRig.h"

#include "Tavelune/LoFi/LoFiPanel.h"
#include "Tavelune/LoFi/LoFiPanelContent.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Timer/Ports/ReviewPromptService.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Page/LoFiPlayerView.h"

#include <QStandardPaths>
#include <QTest>

using namespace Tavelune;
using LoFiPlayerKit::PlaybackTrouble;

class tst_LoFiPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hiddenPanelKeepsThePage();
    void windowVisibilityReachesTheTransport();
    void troubleIsLoggedAndCounted_data();
    void troubleIsLoggedAndCounted();
    void withoutTransport();
};

void tst_LoFiPanel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_LoFiPanel::hiddenPanelKeepsThePage()
{
    LoFiTest::LoFiPlayerControllerRig rig(LoFiTest::makeStreams({ LoFiTest::videoA }));
    rig.transport->cachedController = rig.controller;
    QWidget slot;
    slot.resize(392, 264);
    auto *panel = new LoFiPanel(rig.transport.get(), &slot);
    panel->setGeometry(0, 0, 392, 264);
    slot.show();
    QCOMPARE(&panel->page().controller(), rig.controller.get());

    QCOMPARE(panel->content().height(), 0);
    QVERIFY(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!panel->content().showsBackdrop());
    QCOMPARE(panel->page().geometry(), QRect(0, 1, 400, 264));
    QVERIFY(panel->page().isVisible());
    QCOMPARE(slot.childAt(200, 100), nullptr);

    panel->setShown(true);
    QCOMPARE(panel->content().geometry(), QRect(-4, 0, 400, 265));
    QVERIFY(panel->content().showsBackdrop());
    QVERIFY(slot.childAt(200, 240)); // the control row takes clicks
    QCOMPARE(panel->page().geometry(), QRect(0, 1, 400, 264));
}

void tst_LoFiPanel::windowVisibilityReachesTheTransport()
{
    LoFiTest::LoFiPlayerControllerRig rig;
    rig.transport->cachedController = rig.controller;
    MainWindowVisibility::shared().isVisible = false;
    LoFiPanel panel(rig.transport.get());
    QVERIFY(!rig.transport->hostIsVisible());
    QVERIFY(!panel.isShown());
    MainWindowVisibility::shared().isVisible = true;
    QVERIFY(rig.transport->hostIsVisible());
    MainWindowVisibility::shared().isVisible = false;
    QVERIFY(!rig.transport->hostIsVisible());
    QVERIFY(rig.transport->onPlaybackTrouble);
}

void tst_LoFiPanel::troubleIsLoggedAndCounted_data()
{
    QTest::addColumn<PlaybackTrouble>("trouble");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline") << PlaybackTrouble::offline() << "playback trouble: offline";
    QTest::newRow("unreachable") << PlaybackTrouble::youtubeUnreachable()
                                 << "playback trouble: youtubeUnreachable";
    QTest::newRow("code 150") << PlaybackTrouble::playerError(150) << "playback trouble: playerError";
    QTest::newRow("no code") << PlaybackTrouble::playerError(std::nullopt) << "playback trouble: playerError";
}

void tst_LoFiPanel::troubleIsLoggedAndCounted()
{
    QFETCH(PlaybackTrouble, trouble);
    QFETCH(QString, text);
    const QString key = QString::fromLatin1(ReviewPromptService::lastNegativeAtKey);
    ReviewPromptService::shared().defaults().removeObject(key);
    LoFiTest::LoFiPlayerControllerRig rig;
    rig.transport->cachedController = rig.controller;
    LoFiPanel panel(rig.transport.get());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    rig.transport->onPlaybackTrouble(trouble);
    QVERIFY(DiagLog::shared().last(1).front().endsWith("  [lofi] " + text));
    const auto stored = ReviewPromptService::shared().defaults().date(key);
    QVERIFY(stored);
    QVERIFY(*stored >= before);
}

void tst_LoFiPanel::withoutTransport()
{
    LoFiPanel panel(nullptr);
    panel.resize(392, 264);
    panel.setShown(true);
    QCOMPARE(panel.content().height(), 265);
    QVERIFY(!panel.page().controls().playButton().showsSpinner());
}

QTEST_MAIN(tst_LoFiPanel)
#include "tst_LoFiPanel.moc"
