#include "StatsPanelRig.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsLedgerList.h"
#include "Tavelune/StatsPanel/StatsLedgerView.h"
#include "Tavelune/StatsPanel/StatsPanel.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"

#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Three weeks of a user's sessions up to the morning of 2024-03-05 with three
// projects; the day before holds a full ledger: focus runs past and under
// their plan, breaks, one cancelled run and a session on each project.
StatsFile threeWeeks()
{
    StatsFile f;
    const auto add = [&f](int n, const char *title, const char *colour) {
        StatsProject p = project(n);
        p.title = QString::fromUtf8(title);
        p.colorHex = QString::fromLatin1(colour);
        p.sortOrder = n;
        f.projects.push_back(p);
    };
    add(1, "Writing", "#FF80BF");
    add(2, "Research & notes", "#80BFFF");
    add(3, "Thesis", "#A7FC8F");
    int n = 1;
    for (int day = 20; day >= 0; --day) {
        const QDate date = QDate(2024, 3, 5).addDays(-day);
        if (day % 6 == 5)
            continue;
        const int runs = day == 0 ? 1 : day == 1 ? 5 : 2 + day % 3;
        for (int run = 0; run < runs; ++run) {
            const QDateTime start(date, QTime(8 + run * 2, 5 + 10 * (run % 3)), Qt::UTC);
            TimerSession focus = session(n++, "2024-03-05T10:00:00Z");
            focus.startedAt = start;
            focus.activeDurationSec = 1500 + (run == 1 ? 900 : 0) - (run == 3 ? 600 : 0) + (day % 4) * 60;
            focus.endedAt = start.addSecs(*focus.activeDurationSec);
            focus.lastSeenAt = focus.updatedAt = *focus.endedAt;
            focus.localDateKey = date.toString(Qt::ISODate);
            focus.projectId = run % 4 == 3 ? std::nullopt : std::optional(uuid(1 + run % 3));
            if (run == 2 && day % 2)
                focus.status = SessionStatus::cancelled;
            TimerSession pause = focus;
            pause.id = uuid(n++);
            pause.type = SessionType::break_;
            pause.startedAt = *focus.endedAt;
            pause.plannedDurationSec = 300;
            pause.activeDurationSec = 300 + (run % 2) * 120;
            pause.endedAt = pause.startedAt.addSecs(*pause.activeDurationSec);
            pause.status = SessionStatus::completed;
            pause.projectId.reset();
            f.sessions << focus << pause;
        }
    }
    return f;
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

bool shows(const QImage &image, const QRect &pixels, const QColor &color)
{
    const QRect area = pixels & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), color))
                return true;
    return false;
}

} // namespace

// The whole statistics page on the X server, every block shown, with a
// ledger row's menu open, in English and Russian, saved as images in the
// build folder (the test also runs at twice the pixel ratio).
class tst_StatsPageShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageWithARowMenu_data();
    void pageWithARowMenu();
};

void tst_StatsPageShots::initTestCase()
{
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    setZone("UTC");
}

void tst_StatsPageShots::pageWithARowMenu_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ru") << QStringLiteral("ru");
}

void tst_StatsPageShots::pageWithARowMenu()
{
    QFETCH(QString, language);
    MoreUI::setForceCurrentLocale(language);
    StatsPanelRig rig(threeWeeks());
    StatsPanelViewModel &vm = rig.make();
    for (StatsHideableBlock block : allStatsHideableBlocks)
        rig.blocks->setShown(block, true);
    vm.setPageVisible(true);
    vm.selectDay(QStringLiteral("2024-03-04"));

    StatsPanel page(ThemeManager::shared(), vm, *rig.blocks, *rig.data.model);
    page.setShown(true);
    page.setFixedSize(392, page.pageHeight() - 1); // the pager's slot
    page.move(60, 4);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.pageHeight(), 499);

    // The third row hovered, its menu open at its actions button.
    StatsLedgerList &list = *page.ledger()->list();
    QCOMPARE(list.rows().size(), 10);
    // Sent straight to the list: the pointer of the X server stays where the
    // previous run left it.
    const QPointF at = list.rowRect(2).center();
    QMouseEvent move(QEvent::MouseMove, at, list.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&list, &move);
    QCOMPARE(list.hoveredRowId(), list.rows().at(2).session.id);
    QMenu *menu = list.makeRowMenu(list.rows().at(2).session);
    menu->popup(list.mapToGlobal(list.actionsButtonRect(2).bottomLeft().toPoint()));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QMenu *choices = menu->actions().at(0)->menu();
    menu->setActiveAction(menu->actions().at(0));
    choices->popup(menu->mapToGlobal(menu->actionGeometry(menu->actions().at(0)).topRight()));
    QVERIFY(QTest::qWaitForWindowExposed(choices));
    QTest::qWait(50);

    const qreal ratio = page.devicePixelRatioF();
    const QRect area = QRect(40, 0, 720, 540) & page.screen()->geometry();
    const QImage screen = page.screen()
                              ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/panel-shots"));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    QVERIFY(screen.save(shots.filePath(QStringLiteral("stats-page-%1@%2x.png").arg(language).arg(ratio))));
    choices->close();
    menu->close();

    // The ledger's rows draw the focus and break colours; the page's
    // background is the theme's.
    const QImage image = page.grab().toImage();
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QRect ledger = QRect(page.ledger()->mapTo(&page, QPoint()), page.ledger()->size());
    const QRect pixels(ledger.topLeft() * ratio, ledger.size() * ratio);
    QVERIFY(shows(image, pixels, palette.focus));
    QVERIFY(shows(image, pixels, palette.breakTime));
    QVERIFY(shows(image, pixels, palette.overtime));
    QCOMPARE(page.ledger()->noteKey(), std::nullopt);
}

QTEST_MAIN(tst_StatsPageShots)
#include "tst_StatsPageShots.moc"
