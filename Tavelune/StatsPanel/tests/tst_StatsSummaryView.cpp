/*
 * Checks the summary card of one day in two ways: by the colours found in a rendered picture and
 * by the names and values its accessible children give. The two colour tests draw the view off
 * screen, cut out a column starting at columnLefts() and search it for palette colours. The last
 * test needs a window on screen and a recorder of accessibility events, since it watches what a
 * change of figures announces.
 */
#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsSummaryView.h"

#include "MoreUI/Localization/Localized.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

using namespace Tavelune;

namespace {

// Whether any pixel of the rectangle is close to the colour.
bool shows(const QImage &image, const QRect &area, const QColor &color)
{
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=. The
    // area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A channel may differ by up to 11, which admits slightly blended text pixels. Colours
            // searched for must stay clear of black, the fill that rendered() puts behind the
            // card.
            if (qAbs(c.red() - color.red()) < 12 && qAbs(c.green() - color.green()) < 12
                && qAbs(c.blue() - color.blue()) < 12 && c.alpha() > 200)
                return true;
        }
    return false;
}

QImage rendered(StatsSummaryView &view)
{
    // The view needs its final size before this call. DrawChildren without DrawWindowBackground
    // leaves the black fill wherever the view itself paints nothing.
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    view.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

class tst_StatsSummaryView : public QObject
{
    Q_OBJECT
private slots:
    void emptyDayIsMuted();
    void figuresTakeTheirColours();
    void changedFiguresAreTold();
};

void tst_StatsSummaryView::emptyDayIsMuted()
{
    StatsSummaryView view;
    view.resize(366, view.sizeHint().height());
    QCOMPARE(view.height(), 56);
    view.setDaily(DailyStats::empty("2024-03-05"));
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QImage image = rendered(view);
    const auto lefts = view.columnLefts();
    // Columns are 93, 79, 72 and 79 points wide in this file, and the figures are looked for in
    // rows 22 to 49 of the 56.
    const QRect focusColumn(int(lefts[0]), 22, 93, 28);
    QVERIFY(shows(image, focusColumn, palette.textSecondary));
    QVERIFY(!shows(image, focusColumn, palette.focus));
    QVERIFY(shows(image, QRect(int(lefts[2]), 22, 72, 28), palette.textPrimary)); // the slash

    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(card->childCount(), 4);
    QCOMPARE(card->child(0)->text(QAccessible::Name),
        MoreUI::localized("stats_focus_time") + ", " + formattedDuration(0));
    // DailyStats::empty() leaves the overtime absent, so its value reads as no data rather than as
    // a zero duration.
    QCOMPARE(card->child(3)->text(QAccessible::Value), MoreUI::localized("stats_a11y_no_data"));
    QCOMPARE(card->child(2)->text(QAccessible::Value), focusSessionsText(0) + ", " + breakSessionsText(0));
}

void tst_StatsSummaryView::figuresTakeTheirColours()
{
    StatsSummaryView view;
    view.resize(366, view.sizeHint().height());
    DailyStats daily = DailyStats::empty("2024-03-05");
    daily.focusTimeSec = 59; // zero minutes, but above 0: the focus colour
    daily.focusSessionCount = 3;
    daily.extraFocusSec = 0; // present: zero minutes in the overtime colour, not the dash
    view.setDaily(daily);
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QImage image = rendered(view);
    const auto lefts = view.columnLefts();
    QVERIFY(shows(image, QRect(int(lefts[0]), 22, 93, 28), palette.focus));
    // The break time is still 0, so its column must not take the break colour.
    QVERIFY(!shows(image, QRect(int(lefts[1]), 22, 79, 28), palette.breakTime));
    QVERIFY(shows(image, QRect(int(lefts[2]), 22, 72, 28), palette.focus));
    QVERIFY(shows(image, QRect(int(lefts[3]), 22, 79, 28), palette.overtime));
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(card->child(3)->text(QAccessible::Value), formattedDuration(0));
}

void tst_StatsSummaryView::changedFiguresAreTold()
{
    StatsSummaryView view;
    view.resize(366, view.sizeHint().height());
    view.setDaily(DailyStats::empty("2024-03-05"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(&view);
    // The recorder is made after this walk, so events from building the children are not counted.
    for (int i = 0; i < card->childCount(); ++i)
        card->child(i); // as a screen reader walks the card
    TestSupport::AccessibleEvents told;
    DailyStats daily = DailyStats::empty("2024-03-05");
    daily.focusTimeSec = 55 * 60;
    view.setDaily(daily);
    // repaint() paints at once, so the new name has been announced before the comparison. The
    // focus time alone differs, hence exactly one name.
    view.repaint();
    QCOMPARE(told.names(QAccessible::NameChanged),
        QStringList { MoreUI::localized("stats_focus_time") + ", " + formattedDuration(55 * 60) });
    // A repaint that shows the same figures tells nothing.
    told.clear();
    view.repaint();
    QCOMPARE(told.names(QAccessible::NameChanged), QStringList());
}

QTEST_MAIN(tst_StatsSummaryView)
#include "tst_StatsSummaryView.moc"
