#include "Tavelune/MainWindow/tests/PanelTestKit.h"

#include "Tavelune/MainWindow/MainView.h"
#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Shell/X11LatinKeymap.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QProcess>
#include <QTest>

// Last: the X headers' macros would trip the headers after them.
#include "XTestKeys.h"

using namespace PanelTest;
using namespace XTestKeys;

namespace {

bool setLayouts(const char *layouts)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), { QStringLiteral("-layout"), QString::fromLatin1(layouts) })
        == 0;
}

} // namespace

class tst_LayoutIndependentKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { setLayouts("us"); }
    void physicalKeysActUnderACyrillicLayout();
    void aNewKeyboardMapIsReadAgain();
};

void tst_LayoutIndependentKeys::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server");
    // The Cyrillic layout is the first group, so it is the one in force.
    QVERIFY(setLayouts("ru,us"));
}

void tst_LayoutIndependentKeys::physicalKeysActUnderACyrillicLayout()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    rig.visibility.isVisible = true;
    MenuKeyGate gate;
    MurmelSliderPanelViewModel tiles { {} };
    AppCommands commands { vm, gate, AudioMute::shared(), tiles, *rig.modes, [] { } };
    QWidget window;
    new MainView(vm, MainView::Routing { &gate, [] {} },
        DisplayPanel::Sources { &rig.visibility, rig.stats.get(), [&rig] { return rig.clock.wall; }, [] {} }, &window);
    commands.installShortcuts(window);
    int faster = 0;
    vm.lofiTransport().onStepRate = [&](bool up) {
        faster += up;
        return 1.0;
    };
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    vm.startPause();
    Rig::settle();
    vm.startPause();
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::paused);
    // The S key types "ы" here and still stops the paused countdown.
    press({ sKey });
    QTRY_COMPARE(vm.appState(), AppState::idle);
    // Shift and the period key type "Ю": the copy reaches Shift+. (faster).
    press({ shiftKey, periodKey });
    QTRY_COMPARE(faster, 1);
    Rig::settle();
}

void tst_LayoutIndependentKeys::aNewKeyboardMapIsReadAgain()
{
    X11LatinKeymap &keymap = X11LatinKeymap::shared();
    QCOMPARE(keymap.latinCharacter(periodKey), std::optional(QChar(u'.')));
    QCOMPARE(keymap.latinCharacter(yKey), std::optional(QChar(u'y')));
    QVERIFY(keymap.holdsMap());
    // The German layout has Z where the US one has Y.
    QVERIFY(setLayouts("ru,de"));
    QTRY_VERIFY(!keymap.holdsMap());
    QCOMPARE(keymap.latinCharacter(yKey), std::optional(QChar(u'z')));
}

QTEST_MAIN(tst_LayoutIndependentKeys)
#include "tst_LayoutIndependentKeys.moc"
