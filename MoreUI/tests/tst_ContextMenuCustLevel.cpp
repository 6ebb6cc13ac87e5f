/*
 * Tests a menu level's highlight and its activation without any widget, by reporting row frames to
 * it directly. The level sorts rows by where their frames lie, moves the highlight along that
 * order and picks a new one when the highlighted row disappears. The first test runs small scripts
 * of steps from a table and compares the row highlighted at the end. The second registers entries
 * for rows and counts which of them run, each step building on the highlight the one before left.
 */
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"

#include <QTest>

using namespace MoreUI;

// Rows are letters; "f:cab" reports frames with c at the top, then a, then
// b; "+d" adds row d below the others (a row that reports late); "d", "u"
// move down and up; "x:b" forgets b; "h:b" highlights b; "h:-" clears.
class tst_ContextMenuCustLevel : public QObject
{
    Q_OBJECT
private slots:
    void highlight_data();
    void highlight();
    void activationRunsTheRegisteredEntry();
};

namespace {

QUuid rowId(QChar letter)
{
    // A version 5 UUID is computed from its name, so a letter gives the same id in each call. The
    // ids do not sort like the letters, which keeps the map's order apart from the order on
    // screen.
    return QUuid::createUuidV5(QUuid(), QString(letter));
}

QString letterOf(const std::optional<QUuid> &id)
{
    // Goes back from id to letter by trying each one. An empty optional equals no id and ends as
    // "-", as would a row beyond h.
    for (QChar c : QStringLiteral("abcdefgh"))
        if (id == rowId(c))
            return QString(c);
    return QStringLiteral("-");
}

} // namespace

void tst_ContextMenuCustLevel::highlight_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("first report highlights the topmost") << "f:cab"
                                                         << "c";
    // From c at the top, two steps down pass a and end on b, as the frames lie and not as the
    // alphabet runs.
    QTest::newRow("order follows the frames, not the ids") << "f:cab d d"
                                                           << "b";
    QTest::newRow("down wraps from the bottom row to the top") << "f:abc d d d"
                                                               << "a";
    QTest::newRow("up wraps from the top row to the bottom") << "f:abc u"
                                                             << "c";
    QTest::newRow("no highlight: down takes the top row") << "f:abc h:- d"
                                                          << "a";
    QTest::newRow("no highlight: up takes the bottom row") << "f:abc h:- u"
                                                           << "c";
    // Up from a wraps to the bottom row, which is c only if the late report has extended the
    // order; otherwise it would be b.
    QTest::newRow("a late row joins the order") << "f:ab +c u"
                                                << "c";
    QTest::newRow("a late row leaves the highlight where it is") << "f:ab d +c"
                                                                 << "b";
    QTest::newRow("forgotten highlighted row passes it to the top") << "f:abc d d x:c"
                                                                    << "a";
    QTest::newRow("forgetting another row keeps the highlight") << "f:abc d x:a"
                                                                << "b";
    QTest::newRow("the last row forgotten leaves none") << "f:a x:a"
                                                        << "-";
    // Here c is missing from a new report without having been unregistered, and the highlight must
    // still move on.
    QTest::newRow("a highlight whose row vanished moves to the top") << "f:abc d d f:ab"
                                                                     << "a";
    QTest::newRow("moving in an empty level does nothing") << "d u"
                                                           << "-";
}

void tst_ContextMenuCustLevel::highlight()
{
    QFETCH(QString, steps);
    QFETCH(QString, highlighted);
    ContextMenuCustLevel level;
    // Kept from step to step, because the level is handed the complete set of frames each time:
    // "+" and "x:" change the last report.
    std::map<QUuid, QRectF> frames;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1String("f:"))) {
            frames.clear();
            // Starts at 2 to skip "f:". Rows are 20 high with a gap of 1, so their tops lie at 6,
            // 27 and 48.
            for (qsizetype i = 2; i < step.size(); ++i)
                frames.emplace(rowId(step[i]), QRectF(6, 6 + 21 * (i - 2), 150, 20));
            level.updateFrames(frames);
        } else if (step.startsWith(QLatin1Char('+'))) {
            // The number of rows so far gives the next free place: after two rows, 6 + 21 * 2 =
            // 48. This holds as long as no row was removed before.
            frames.emplace(rowId(step[1]), QRectF(6, 6 + 21 * double(frames.size()), 150, 20));
            level.updateFrames(frames);
        } else if (step == QLatin1String("d") || step == QLatin1String("u")) {
            level.moveHighlight(step == QLatin1String("d") ? 1 : -1);
        } else if (step.startsWith(QLatin1String("x:"))) {
            // Removed from the local map too, or a later report would bring the row back.
            frames.erase(rowId(step[2]));
            level.unregisterRow(rowId(step[2]));
        } else if (step.startsWith(QLatin1String("h:"))) {
            level.setHighlight(step[2] == QLatin1Char('-') ? std::nullopt : std::optional(rowId(step[2])));
        }
    }
    QCOMPARE(letterOf(level.highlightedID()), highlighted);
    // Holds after any of the scripts: the order has one entry for each reported frame, neither a
    // leftover nor a duplicate.
    QCOMPARE(level.order().size(), level.frames().size());
}

void tst_ContextMenuCustLevel::activationRunsTheRegisteredEntry()
{
    ContextMenuCustLevel level;
    int ran = 0, opened = 0;
    level.setLeafTrigger(rowId('a'), [&] { return ++ran > 0; });
    level.setSubmenuOpener(rowId('b'), [&] { ++opened; });
    // The first report highlights a, the top row, so the activation below needs no highlight set
    // beforehand.
    level.updateFrames({ { rowId('a'), QRectF(6, 6, 150, 20) }, { rowId('b'), QRectF(6, 27, 150, 20) },
        { rowId('c'), QRectF(6, 48, 150, 20) } });
    level.activateHighlighted();
    level.openHighlightedSubmenu(); // a is no submenu row
    QCOMPARE(ran, 1);
    level.moveHighlight(1);
    level.activateHighlighted();
    // On a submenu row, activating and opening both call the opener, which makes two calls in
    // total.
    level.openHighlightedSubmenu();
    QCOMPARE(opened, 2);
    QCOMPARE(ran, 1);
    level.moveHighlight(1);
    level.activateHighlighted(); // c registered nothing
    QCOMPARE(ran + opened, 3);
    // A row registers one kind only: the later entry replaces the earlier.
    level.setLeafTrigger(rowId('b'), [&] { return (ran += 10) > 0; });
    QVERIFY(!level.hasSubmenuOpener(rowId('b')));
    level.setHighlight(rowId('b'));
    level.activateHighlighted();
    // The new entry adds 10 to the 1 from before. The sum shows that it ran once and that the
    // first row's trigger did not run again.
    QCOMPARE(ran, 11);
}

QTEST_MAIN(tst_ContextMenuCustLevel)
#include "tst_ContextMenuCustLevel.moc"
