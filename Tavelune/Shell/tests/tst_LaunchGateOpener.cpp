/*
 * Checks when the launch gate opens: after a window's first paint, on a later turn when there is
 * no visible window, or after a fallback time when no paint comes. The gate is shared by the whole
 * process, so each case holds it again before asking for it to be opened.
 */
#include "Tavelune/Shell/LaunchGateOpener.h"

#include "Vodoziriru/Flow/LaunchGate.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

using namespace Tavelune;
using Vodoziriru::Flow::LaunchGate;
using namespace std::chrono_literals;

namespace {

class CountingWindow final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Eats the window's paint events before anything else sees them.
class PaintEater final : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Paint; }
};

} // namespace

// The launch gate opens once the panel is on screen, or at once without one.
class tst_LaunchGateOpener : public QObject
{
    Q_OBJECT
private slots:
    void opensTheTurnAfterTheFirstPaint();
    void opensOnTheNextTurnWithoutAShownWindow();
    void opensAfterTheFallbackWhenNoPaintComes();
};

void tst_LaunchGateOpener::opensTheTurnAfterTheFirstPaint()
{
    CountingWindow window;
    window.resize(200, 100);
    LaunchGate::hold();
    window.show();
    // An hour is far beyond what the wait below allows, so only the paint can open the gate in
    // time.
    openLaunchGateAfterFirstPaint(&window, 1h);
    int paintsAtOpen = -1;
    // Records the paint count at the moment of opening; -1 means the gate has not opened yet.
    LaunchGate::whenOpen([&] { paintsAtOpen = window.paints; });
    QCOMPARE(paintsAtOpen, -1);
    QTRY_VERIFY(LaunchGate::isOpen());
    QVERIFY(paintsAtOpen >= 1);
}

void tst_LaunchGateOpener::opensOnTheNextTurnWithoutAShownWindow()
{
    QWidget hidden;
    for (QWidget *window : { static_cast<QWidget *>(nullptr), &hidden }) {
        LaunchGate::hold();
        openLaunchGateAfterFirstPaint(window, 1h);
        QVERIFY(!LaunchGate::isOpen());
        QTRY_VERIFY(LaunchGate::isOpen());
    }
}

void tst_LaunchGateOpener::opensAfterTheFallbackWhenNoPaintComes()
{
    CountingWindow window;
    window.resize(200, 100);
    LaunchGate::hold();
    window.show();
    openLaunchGateAfterFirstPaint(&window, 20ms);
    // Qt calls the filter installed last first, so this one takes the paint events before filters
    // installed earlier on the window.
    PaintEater eater;
    window.installEventFilter(&eater);
    QTRY_VERIFY(LaunchGate::isOpen());
    QCOMPARE(window.paints, 0);
}

QTEST_MAIN(tst_LaunchGateOpener)
#include "tst_LaunchGateOpener.moc"
