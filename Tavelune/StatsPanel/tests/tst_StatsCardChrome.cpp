/*
 * Checks the text layout and the frame shared by the statistics cards, mostly without putting a
 * widget on screen. Layout functions return runs of text with a position and a colour, so the
 * tests compare the run texts first and then offsets computed from the same font metrics. The time
 * format checks work on plain format strings, which keeps them independent of the system locale.
 * The frame is checked by rendering an empty card into an image and reading single pixels.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/StatsDurationUnit.h"
#include "Tavelune/StatsPanel/StatsCard.h"
#include "Tavelune/StatsPanel/StatsCaption.h"
#include "Tavelune/StatsPanel/StatsDetailLine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

using namespace Tavelune;

namespace {

// Draws no content of its own, so the pixels read in cardFrame come from the base class alone.
class EmptyCard final : public StatsCard
{
protected:
    void paintContent(QPainter &) override { }
};

QStringList texts(const std::vector<StatsTextRun> &runs)
{
    QStringList all;
    for (const StatsTextRun &run : runs)
        all << run.text;
    return all;
}

} // namespace

class tst_StatsCardChrome : public QObject
{
    Q_OBJECT
private slots:
    void durationTokens_data();
    void durationTokens();
    void durationGaps();
    void detailLineItems();
    void timeFormats_data();
    void timeFormats();
    void cardFrame();
};

void tst_StatsCardChrome::durationTokens_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("runs");
    // The number and its unit become separate runs and the spaces are dropped; the gaps come back
    // as x offsets, which durationGaps checks.
    QTest::newRow("hours and minutes") << "2h 15m" << QStringList { "2", "h", "15", "m" };
    QTest::newRow("runs of spaces") << "  1h   5m " << QStringList { "1", "h", "5", "m" };
    // A sign stays in the run of its number, be it an ASCII plus or the Unicode minus U+2212.
    QTest::newRow("plus") << "+5m" << QStringList { "+5", "m" };
    QTest::newRow("minus sign") << QString::fromUtf8("\u22121h")
                                << QStringList { QString::fromUtf8("\u22121"), "h" };
    QTest::newRow("no unit") << "45" << QStringList { "45" };
    // Text without a digit is kept whole as one run, and an empty value gives no runs at all.
    QTest::newRow("no number") << "min" << QStringList { "min" };
    QTest::newRow("Arabic-Indic digits")
        << QString::fromUtf8("\u0663h") << QStringList { QString::fromUtf8("\u0663"), "h" };
    QTest::newRow("empty") << "" << QStringList();
}

void tst_StatsCardChrome::durationTokens()
{
    QFETCH(QString, value);
    QFETCH(QStringList, runs);
    QCOMPARE(texts(StatsDurationText::layout(value, StatsTextStyle::detail(), Qt::black)), runs);
}

void tst_StatsCardChrome::durationGaps()
{
    const StatsTextStyle &style = StatsTextStyle::detail();
    const QFontMetricsF metrics(style.font);
    const auto runs = StatsDurationText::layout(QStringLiteral("2h 15m"), style, Qt::black, 4);
    QCOMPARE(runs[0].x, 4.0);
    // With a size of 10, the unit follows its number by a twelfth of the size, and the next number
    // follows the unit by a sixth. The 4 is the starting x passed to layout.
    QCOMPARE(runs[1].x, 4 + metrics.horizontalAdvance("2") + 10.0 / 12);
    QCOMPARE(runs[2].x, runs[1].x + metrics.horizontalAdvance("h") + 10.0 / 6);
    QCOMPARE(runs[3].x, runs[2].x + metrics.horizontalAdvance("15") + 10.0 / 12);
}

void tst_StatsCardChrome::detailLineItems()
{
    const StatsTextStyle &style = StatsTextStyle::detail();
    const FocusPalette &palette = FocusPalette::dark();
    using I = StatsDetailItem;
    const auto one = StatsDetailLine::layout({ I::word("a") }, style, palette, false);
    QCOMPARE(texts(one), QStringList { "a" });

    const auto line = StatsDetailLine::layout(
        { I::range("9:05", "10:40"), I::sessionCounts(3, 2), I::extra(300) }, style, palette, false);
    const QString dot = QStringLiteral("\u00B7");
    // Ten runs: 0 to 2 are the time range, 3 a dot, 4 to 6 the two counts with their slash, 7 a
    // dot, 8 and 9 the extra 300 seconds as 5 minutes. The indices below rely on this order.
    QCOMPARE(texts(line),
        (QStringList { "9:05", QStringLiteral("\u2013"), "10:40", dot, "3", "/", "2", dot, "5",
            StatsDurationUnit::units().minute }));
    const QFontMetricsF metrics(style.font);
    // The dash stands an eighth of the size after the start time, 10 / 8 = 1.25.
    QCOMPARE(line[1].x, metrics.horizontalAdvance("9:05") + 1.25);
    QCOMPARE(line[4].x, line[3].x + metrics.horizontalAdvance(dot) + 10.0 / 3);
    QCOMPARE(line[4].color, palette.focus);
    QCOMPARE(line[5].color, palette.textSecondary);
    QCOMPARE(line[6].color, palette.breakTime);
    QCOMPARE(line[8].color, palette.overtime);
    // Separator dots are the secondary text colour at half its opacity, or at 0.68 of it when the
    // last argument asks for more contrast. The tolerance leaves room for rounding in the stored
    // alpha.
    QVERIFY(qAbs(line[3].color.alphaF() - palette.textSecondary.alphaF() * 0.5) < 0.01);
    const auto contrast = StatsDetailLine::layout({ I::word("a"), I::word("b") }, style, palette, true);
    QVERIFY(qAbs(contrast[1].color.alphaF() - palette.textSecondary.alphaF() * 0.68) < 0.01);

    // Under a minute shows zero minutes; a labelled value sits a quarter of the size after its label.
    const auto labeled
        = StatsDetailLine::layout({ I::labeled("avg", 59, palette.focus) }, style, palette, false);
    QCOMPARE(texts(labeled), (QStringList { "avg", "0", StatsDurationUnit::units().minute }));
    QCOMPARE(labeled[1].x, metrics.horizontalAdvance("avg") + 2.5);
    QCOMPARE(labeled[1].color, palette.focus);
}

void tst_StatsCardChrome::timeFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<bool>("twelve");
    QTest::newRow("en_US") << "h:mm AP"
                           << "h AP" << true;
    QTest::newRow("ru_RU") << "HH:mm"
                           << "HH" << false;
    QTest::newRow("dots") << "H.mm"
                          << "H" << false;
    // Seconds go from both forms, while the day period stays in the hour form.
    QTest::newRow("seconds") << "h:mm:ss a"
                             << "h a" << true;
    // The quoted word is literal text: it is kept whole, and its h is not taken for an hour field.
    QTest::newRow("quoted a") << "HH:mm 'Uhr'"
                              << "HH 'Uhr'" << false;
}

void tst_StatsCardChrome::timeFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, hour);
    QFETCH(bool, twelve);
    QCOMPARE(StatsTimeFormat::hourOnlyFormat(format), hour);
    QVERIFY(!StatsTimeFormat::hoursAndMinutesFormat(format).contains(u's'));
    QVERIFY(StatsTimeFormat::hoursAndMinutesFormat(format).contains(QLatin1String("mm")));
    QCOMPARE(StatsTimeFormat::hasDayPeriod(format), twelve);
}

void tst_StatsCardChrome::cardFrame()
{
    EmptyCard card;
    card.resize(200, 40);
    // The content is inset by 8 at the sides and 6 above and below: 200 - 16 = 184 and 40 - 12 =
    // 28.
    QCOMPARE(card.contentRect(), QRectF(8, 6, 184, 28));
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window's own background out, so the
    // image stays transparent wherever the card paints nothing. The alpha checks below depend on
    // it.
    card.render(&image, {}, {}, QWidget::DrawChildren);
    QColor expected = ThemeManager::shared().palette().tile;
    expected.setAlphaF(0.2);
    const QColor middle = image.pixelColor(100, 20);
    // One step of an 8-bit alpha is about 0.004, so 0.02 allows for rounding but not for a
    // different opacity.
    QVERIFY2(qAbs(middle.alphaF() - expected.alphaF()) < 0.02, qPrintable(QString::number(middle.alphaF())));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // the rounded corner
    QCOMPARE(StatsCaption::text(QStringLiteral("Day rhythm")), QStringLiteral("DAY RHYTHM"));
}

QTEST_MAIN(tst_StatsCardChrome)
#include "tst_StatsCardChrome.moc"
