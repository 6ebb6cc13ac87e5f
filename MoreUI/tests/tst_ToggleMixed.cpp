/*
 * Tests a check box with three states, first its state value alone and then the widget. The
 * value's toggle() picks the next state, whereas a tap on the widget just runs the action and
 * leaves the change to the owner, who calls setState(). The painted marks are read from a grabbed
 * picture once a hand-driven clock has finished the fade.
 */
#include "MoreUI/Controls/ToggleMixed.h"

#include <QTest>

using namespace MoreUI;

using State = ToggleMixed::CheckState;

class tst_ToggleMixed : public QObject
{
    Q_OBJECT
private slots:
    void toggle_data();
    void toggle();
    void tapRunsTheActionAndKeepsTheState();
    void marks_data();
    void marks();
};

void tst_ToggleMixed::toggle_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("on") << int(State::on) << int(State::off);
    QTest::newRow("off") << int(State::off) << int(State::on);
    // Mixed goes to on, not off, so a cycle of toggles never comes back to mixed.
    QTest::newRow("mixed") << int(State::mixed) << int(State::on);
}

void tst_ToggleMixed::toggle()
{
    QFETCH(int, from);
    QFETCH(int, to);
    State state { State::Value(from) };
    state.toggle();
    QCOMPARE(int(state.value), to);
}

void tst_ToggleMixed::tapRunsTheActionAndKeepsTheState()
{
    int taps = 0;
    ToggleMixed toggle({ State::off }, 20, 20, [&] { ++taps; });
    toggle.resize(toggle.sizeHint());
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QCOMPARE(taps, 1);
    // Still off after the tap: a widget that also toggled itself would undo an owner's own change.
    QCOMPARE(toggle.state().value, State::off);
}

void tst_ToggleMixed::marks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("whiteCentre");
    QTest::newRow("mixed: a filled square") << int(State::mixed) << true;
    QTest::newRow("off: an empty tile") << int(State::off) << false;
}

void tst_ToggleMixed::marks()
{
    QFETCH(int, state);
    QFETCH(bool, whiteCentre);
    ManualAnimationClock clock;
    // Starts as on, so that both rows make a real change of state. The clock is set before
    // setState(), so that the fade runs on it and advance() can end it.
    ToggleMixed toggle({ State::on }, 20, 20, {});
    toggle.setAnimationClock(clock);
    QPalette palette = toggle.palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    toggle.setPalette(palette);
    toggle.resize(20, 20);
    toggle.setState({ State::Value(state) });
    clock.advance(1); // past the fade
    const QImage image = toggle.grab().toImage();
    QCOMPARE(image.pixelColor(10, 10) == QColor(Qt::white), whiteCentre);
    // The tile is clipped with corners of radius 5, whatever the state.
    QCOMPARE(image.pixelColor(0, 0), QColor(128, 128, 128));
    // Pixel (0, 0) has its middle 6.4 from the corner's centre at (5, 5), outside the radius. This
    // one is on the straight top edge and must belong to the tile.
    QVERIFY(image.pixelColor(10, 1) != QColor(128, 128, 128));
}

QTEST_MAIN(tst_ToggleMixed)
#include "tst_ToggleMixed.moc"
