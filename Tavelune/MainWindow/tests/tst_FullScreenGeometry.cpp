/*
 * Checks the decision whether other programs' windows fill the screen, using made-up window lists
 * instead of a real desktop. Small helpers build the entries, probe_data() joins them into lists
 * with the expected answer, and probe() runs them on one 1440 by 900 screen. The remaining tests
 * take the screen away or call the area functions directly.
 */
#include "Tavelune/MainWindow/FullScreenGeometry.h"

#include <QTest>

using namespace Tavelune;

namespace {

// Differs from the pids used for the dock (1) and the other programs (100 and 200), so only the
// row meant for it meets the own-window rule.
constexpr qint64 ownPid = 7;
constexpr double width = 1440;
constexpr double height = 900;

// Makes an entry on the normal window layer unless told otherwise; the owner's name follows from
// the pid, as in app100.
WindowInfo window(qint64 pid, const QRectF &bounds, int layer = WindowInfo::normalLayer)
{
    WindowInfo info;
    info.ownerPid = pid;
    info.ownerName = QStringLiteral("app%1").arg(pid);
    info.layer = layer;
    info.bounds = bounds;
    return info;
}

WindowInfo dock(const QRectF &bounds, double alpha = 1.0)
{
    WindowInfo info = window(1, bounds, WindowInfo::dockLayer);
    info.ownerName = QStringLiteral("Dock");
    info.alpha = alpha;
    return info;
}

// Takes the list by value and returns the longer copy, so a shared start such as none or halves
// stays unchanged for the next row.
std::vector<WindowInfo> operator+(std::vector<WindowInfo> list, const WindowInfo &info)
{
    list.push_back(info);
    return list;
}

} // namespace

class tst_FullScreenGeometry : public QObject
{
    Q_OBJECT
private slots:
    void probe_data();
    void probe();
    void aScreenIsNeeded();
    void unionAndCoverage();
};

void tst_FullScreenGeometry::probe_data()
{
    QTest::addColumn<std::vector<WindowInfo>>("windows");
    QTest::addColumn<bool>("fullScreen");

    // Ends at the bottom edge, 24 + 876 = 900, and counts even with the dock visible; the next
    // window stops at 864 and does not. The offset of 0.4 shows that the edges need not match
    // exactly.
    const WindowInfo belowMenuBar = window(100, { 0.4, 24, 1440, 876 });
    const WindowInfo almostAll = window(100, { 0, 0, 1440, 864 }); // 96 % of the screen
    const WindowInfo visibleDock = dock({ 300, 830, 840, 70 });
    const std::vector<WindowInfo> none;

    QTest::newRow("filling the screen below the top bar") << none + belowMenuBar << true;
    QTest::newRow("below the top bar, dock visible") << none + belowMenuBar + visibleDock << true;
    QTest::newRow("96 %, dock hidden") << none + almostAll << true;
    QTest::newRow("96 %, dock visible") << none + almostAll + visibleDock << false;
    // 846 / 900 is 94 %. With the 96 % row above, this places the limit between the two.
    QTest::newRow("94 %") << none + window(100, { 0, 0, 1440, 846 }) << false;

    const auto halves = none + window(100, { 0, 0, 720, 900 }) + window(200, { 720, 0, 720, 900 });
    QTest::newRow("two applications side by side") << halves << true;
    QTest::newRow("side by side, dock visible") << halves + visibleDock << false;

    // These two rows repeat the one with 96 % and a visible dock, changing only the dock's height
    // or alpha, so the changed answer comes from that alone.
    QTest::newRow("dock 8 high counts as hidden") << none + almostAll + dock({ 0, 892, 1440, 8 }) << true;
    QTest::newRow("dock at alpha 0.1 counts as hidden") << none + almostAll + dock({ 300, 830, 840, 70 }, 0.1) << true;

    QTest::newRow("own windows never count") << none + window(ownPid, { 0, 0, width, height }) << false;
    QTest::newRow("other layers never count") << none + window(100, { 0, 0, width, height }, 3) << false;
    WindowInfo noLayer = window(100, { 0, 0, width, height });
    // An empty layer is a case of its own, different from the normal layer that window() fills in.
    noLayer.layer.reset();
    QTest::newRow("entries without a layer are skipped") << none + noLayer << false;

    // Twelve equal strips would cover the screen edge to edge; ten of them do not.
    std::vector<WindowInfo> strips;
    // A strip is 120 wide, so ten cover 1200 of 1440, about 83 %, under the 94 % that already
    // fails. Counting all twelve would reach 100 % and turn the answer.
    for (int i = 0; i < 12; ++i)
        strips.push_back(window(100, { i * 120.0, 0, 120, height }));
    QTest::newRow("only ten windows of one application") << strips << false;
}

void tst_FullScreenGeometry::probe()
{
    QFETCH(std::vector<WindowInfo>, windows);
    QFETCH(bool, fullScreen);
    FullScreenGeometry::Inputs inputs;
    inputs.windowInfo = windows;
    const ProbeScreen screen { { 0, 0, width, height }, {} };
    inputs.screen = screen;
    // The screen is given twice, as the current one and in the list, because the probe needs both.
    inputs.screens = { screen };
    inputs.ownPid = ownPid;
    const FullScreenGeometry result = FullScreenGeometry::probe(inputs);
    // Uses QVERIFY2 so that the probe's own report is printed when a row fails.
    QVERIFY2(result.isFullScreen == fullScreen, qPrintable(result.report));
}

void tst_FullScreenGeometry::aScreenIsNeeded()
{
    FullScreenGeometry::Inputs inputs;
    // This window would fill the screen, so the false answers come from the missing screen data
    // and not from the window.
    inputs.windowInfo = { window(100, { 0, 0, width, height }) };
    QVERIFY(!FullScreenGeometry::probe(inputs).isFullScreen);
    inputs.screen = ProbeScreen { { 0, 0, width, height }, {} };
    QVERIFY(!FullScreenGeometry::probe(inputs).isFullScreen); // no screen list
}

void tst_FullScreenGeometry::unionAndCoverage()
{
    // Overlap counts once: 100 + 100 - 50 = 150. In the next line a rectangle without width and a
    // null one add nothing.
    QCOMPARE(unionArea({ { 0, 0, 10, 10 }, { 5, 0, 10, 10 } }), 150.0);
    QCOMPARE(unionArea({ { 0, 0, 10, 10 }, { 2, 2, 0, 5 }, {} }), 100.0);
    QCOMPARE(unionArea({}), 0.0);
    // Only the part inside the target counts: 5 by 5 of 10 by 10 is 0.25. A target without area
    // gives 0 instead of a division by zero.
    QCOMPARE(coverage({ 0, 0, 10, 10 }, { { -5, -5, 10, 10 } }), 0.25);
    QCOMPARE(coverage({ 0, 0, 0, 10 }, { { 0, 0, 10, 10 } }), 0.0);
}

// Creates no GUI application: the tests are pure arithmetic and need no display.
QTEST_GUILESS_MAIN(tst_FullScreenGeometry)
#include "tst_FullScreenGeometry.moc"
