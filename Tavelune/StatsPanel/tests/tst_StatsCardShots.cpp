/*
 * Renders three statistics cards and the day ribbon from made-up sessions in a real window, saves
 * the picture and looks for expected colours in it. sixWeeks feeds the view model; its day and
 * trend are handed to the cards through setters, while the ribbon reads the model itself. The
 * window must be exposed before it is grabbed, and areas given in widget coordinates are moved to
 * the page and scaled to pixels before they are searched.
 */
#include "StatsPanelRig.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsDateHeaderView.h"
#include "Tavelune/StatsPanel/StatsDayRhythmView.h"
#include "Tavelune/StatsPanel/StatsSummaryView.h"
#include "Tavelune/StatsPanel/StatsTrendsView.h"

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Six weeks of a user's sessions up to the morning of 2024-03-05: focus runs
// with breaks, some past their plan, one cancelled, a project on every third.
StatsFile sixWeeks()
{
    // The result is the same on each run: lengths, breaks and cancellations follow from the day
    // and run numbers, so the picture can be compared between runs.
    StatsFile f;
    f.projects = { project(1) };
    int n = 1;
    for (int day = 41; day >= 0; --day) {
        const QDate date = QDate(2024, 3, 5).addDays(-day);
        if (day % 7 == 3)
            continue; // a day off now and then
        // Today has two runs, starting at 8:00 and 10:10, so its last break ends before 11:00.
        // Other days have two to five.
        const int runs = day == 0 ? 2 : 2 + day % 4;
        for (int run = 0; run < runs; ++run) {
            const QDateTime start(date, QTime(8 + run * 2 + (day % 3), 10 * (run % 3)), Qt::UTC);
            // The time passed here is just a filler; the start, end and date key are replaced
            // below.
            TimerSession focus = session(n++, "2024-03-05T10:00:00Z");
            focus.startedAt = start;
            focus.activeDurationSec = 1500 + (run == 1 ? 900 : 0) + (day % 5) * 60;
            focus.endedAt = start.addSecs(*focus.activeDurationSec);
            focus.lastSeenAt = focus.updatedAt = *focus.endedAt;
            focus.localDateKey = date.toString(Qt::ISODate);
            // n has already moved past this session's id. Focus runs take odd ids, so n is 2, 4, 6
            // and so on here, and the third, sixth and ninth runs get the project.
            if (n % 3 == 0)
                focus.projectId = uuid(1);
            // An odd day has three or five runs, so run 2 exists and one run is cancelled on each
            // odd day that is not a day off.
            if (run == 2 && day % 2)
                focus.status = SessionStatus::cancelled;
            // The break starts as a copy and so keeps the date key and project. Its status is set
            // again below, or a break after a cancelled run would be cancelled too.
            TimerSession pause = focus;
            pause.id = uuid(n++);
            pause.type = SessionType::break_;
            pause.startedAt = *focus.endedAt;
            pause.plannedDurationSec = 300;
            pause.activeDurationSec = 300 + (run % 2) * 120;
            pause.endedAt = pause.startedAt.addSecs(*pause.activeDurationSec);
            pause.status = SessionStatus::completed;
            f.sessions << focus << pause;
        }
    }
    return f;
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

// Whether a colour shows anywhere in the rectangle (logical coordinates).
bool shows(const QImage &image, const QRectF &area, const QColor &color)
{
    const qreal ratio = image.devicePixelRatio();
    // Rounded outwards to whole pixels, then clipped to the image because pixelColor must not be
    // asked for a point outside it. An area wholly outside leaves nothing to scan and gives false.
    const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (near(image.pixelColor(x, y), color))
                return true;
    return false;
}

// Gives the cards a known colour to lie on; the arrow check at the end measures brightness against
// the same colour.
class Page final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), ThemeManager::shared().palette().background);
    }
};

} // namespace

// The cards and the ribbon on the X server over six weeks of sessions, saved
// as an image in the build folder (the test also runs at twice the pixel ratio).
class tst_StatsCardShots : public QObject
{
    Q_OBJECT
private slots:
    void cardsAndRibbon();
};

void tst_StatsCardShots::cardsAndRibbon()
{
    // The picture is grabbed from the X server, so another platform plugin would not do.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    setZone("UTC");
    StatsPanelRig rig(sixWeeks());
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    // With yesterday chosen the ribbon offers its go-to-today arrow, which the last check looks
    // for.
    vm.selectDay("2024-03-04");

    Page page;
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(13, 8, 13, 8);
    column->setSpacing(8);
    // Made without a parent: adding them to the layout hands them to the page, which deletes them.
    auto *summary = new StatsSummaryView;
    auto *rhythm = new StatsDayRhythmView;
    auto *trends = new StatsTrendsView(vm.trendPeriodStore());
    auto *ribbon = new StatsDateHeaderView(vm);
    for (QWidget *card : std::initializer_list<QWidget *> { summary, rhythm, trends, ribbon })
        column->addWidget(card);
    summary->setDaily(vm.day().daily);
    rhythm->setDay(vm.day());
    trends->setPoints(vm.trend());
    trends->setSelectedKey(vm.selectedKey());
    trends->setTodayKey(vm.todayKey());
    // The ribbon's 366 plus the two side margins of 13.
    page.setFixedWidth(392);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QImage image = page.screen()->grabWindow(page.winId()).toImage();
    const qreal ratio = page.devicePixelRatioF();
    // shows takes the scale from the image, so this copy carries the page's ratio. The pixels
    // themselves are not resized.
    QImage logical = image;
    logical.setDevicePixelRatio(ratio);
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/panel-shots"));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    // The ratio in the name keeps runs at different ratios from overwriting one another.
    QVERIFY(image.save(shots.filePath(QStringLiteral("stats-cards@%1x.png").arg(ratio))));

    const FocusPalette &palette = ThemeManager::shared().palette();
    const auto in = [&](QWidget *w, const QRectF &r) { return r.translated(w->mapTo(&page, QPoint())); };
    // One matching pixel is enough, so these checks tell that a colour is drawn in its area, not
    // what shape it has.
    QVERIFY(shows(logical, in(summary, QRectF(8, 22, 93, 28)), palette.focus));
    QVERIFY(shows(logical, in(summary, QRectF(100, 22, 180, 28)), palette.breakTime));
    QVERIFY(shows(logical, in(rhythm, QRectF(8, 28, 350, 30)), palette.focus));
    QVERIFY(shows(logical, in(rhythm, QRectF(8, 28, 350, 30)), palette.overtime));
    QVERIFY(shows(logical, in(trends, trends->fieldRect()), palette.breakTime));
    QVERIFY(shows(logical, in(ribbon, QRectF(300, 0, 36, 26)), palette.today)); // today's number
    // The go-to-today arrow: thin antialiased strokes in the warm today colour.
    bool arrow = false;
    const QRect button
        = QRectF(in(ribbon, QRectF(340, 0, 26, 26)).topLeft() * ratio, QSizeF(26, 26) * ratio).toRect();
    for (int y = button.top(); y <= button.bottom() && !arrow; ++y)
        for (int x = button.left(); x <= button.right() && !arrow; ++x) {
            // Thin strokes blend with the background and may never reach the full colour, so a
            // reddish pixel clearly brighter than the background counts.
            const QColor c = image.pixelColor(x, y);
            arrow = c.red() - c.blue() > 25 && c.red() > palette.background.red() + 30;
        }
    QVERIFY(arrow);
}

QTEST_MAIN(tst_StatsCardShots)
#include "tst_StatsCardShots.moc"
