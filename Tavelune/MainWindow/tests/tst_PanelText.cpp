#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/PanelGlyphImages.h"
#include "Tavelune/MainWindow/PanelText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

using namespace Tavelune;

class tst_PanelText : public QObject
{
    Q_OBJECT
private slots:
    void drawsWhereDrawTextDoes_data();
    void drawsWhereDrawTextDoes();
    void leavesOutTextWhoseInkIsNotExposed();
    void eachTextDrawsAsItself_data();
    void eachTextDrawsAsItself();
    void keptGlyphsFollowPlaceAndColour();
    void figuresLayOutNoText();
    void aSecondPaintFillsNoGlyph();
};

namespace {

// A black image of 320x140 logical pixels at `scale` device pixels each.
QImage blank(qreal scale = 1)
{
    QImage image(QSize(320, 140) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    return image;
}

// What QPainter::drawText draws, in white (or `colour`) on a blank image.
QImage drawnByDrawText(const QFont &font, const QString &text, const QRectF &rect, Qt::Alignment horizontal,
    qreal scale = 1, const QColor &colour = Qt::white)
{
    QImage image = blank(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, horizontal | Qt::AlignVCenter, text);
    return image;
}

// What the panel text draws, in white (or `colour`) on a blank image, with
// `exposed` open to repainting (by default all of it).
QImage drawnBy(const PanelText &text, const QRectF &rect, Qt::Alignment horizontal,
    const QRectF &exposed = blank().rect(), qreal scale = 1, const QColor &colour = Qt::white)
{
    QImage image = blank(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    text.paint(painter, rect, horizontal, exposed);
    return image;
}

QFont italic(QFont font)
{
    font.setItalic(true);
    return font;
}

} // namespace

void tst_PanelText::drawsWhereDrawTextDoes_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("scale");
    // Figures over 64 device pixels are copied from kept glyph images, smaller
    // ones and scaled ones drawn by Qt.
    const QFont figures = PanelFonts::digits(65, QFont::Bold);
    QTest::newRow("big figures") << figures << QStringLiteral("24") << QRectF(0.5, 3.25, 81, 86)
                                 << int(Qt::AlignLeft) << 1.0;
    QTest::newRow("big figures, fraction")
        << figures << QStringLiteral("57") << QRectF(93.3, 3.5, 80, 86) << int(Qt::AlignLeft) << 1.0;
    QTest::newRow("big figures, fraction on the right")
        << figures << QStringLiteral("08") << QRectF(20.2, 7.73, 131.61, 86) << int(Qt::AlignRight) << 1.0;
    QTest::newRow("big figures, scaled")
        << figures << QStringLiteral("13") << QRectF(9.4, 3.5, 80, 86) << int(Qt::AlignLeft) << 2.0;
    QTest::newRow("figures of 40, scaled past 64")
        << PanelFonts::digits(40, QFont::DemiBold) << QStringLiteral("29") << QRectF(3.3, 1.5, 60, 70)
        << int(Qt::AlignLeft) << 2.0;
    QTest::newRow("italic separator")
        << italic(PanelFonts::digits(40, QFont::DemiBold)) << QStringLiteral("'")
        << QRectF(70.4, -13.5, 24, 86) << int(Qt::AlignLeft) << 1.0;
    QTest::newRow("title") << PanelFonts::title() << QStringLiteral("FOCUSING") << QRectF(5, 0, 200, 12)
                           << int(Qt::AlignLeft) << 1.0;
    QTest::newRow("title on the right") << PanelFonts::title() << QStringLiteral("ФОКУСИРОВКА")
                                        << QRectF(0, 0, 180.6, 12) << int(Qt::AlignRight) << 1.0;
    QTest::newRow("small figures, fraction")
        << PanelFonts::digits(16, QFont::DemiBold) << QStringLiteral("47") << QRectF(93.3, 3.73, 40, 22)
        << int(Qt::AlignLeft) << 1.0;
    QTest::newRow("small figures on the right")
        << PanelFonts::digits(16, QFont::DemiBold) << QStringLiteral("03") << QRectF(10, 11.5, 40.7, 22)
        << int(Qt::AlignRight) << 1.0;
}

void tst_PanelText::drawsWhereDrawTextDoes()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(QRectF, rect);
    QFETCH(int, alignment);
    QFETCH(qreal, scale);
    const Qt::Alignment horizontal = Qt::Alignment(alignment);
    const QImage expected = drawnByDrawText(font, text, rect, horizontal, scale);
    const PanelText panelText(font, text);
    QCOMPARE(panelText.advance(), QFontMetricsF(font).horizontalAdvance(text));
    // The second time from what was kept the first time.
    for (int time = 0; time < 2; ++time) {
        const QImage drawn = drawnBy(panelText, rect, horizontal, blank().rect(), scale);
        QVERIFY(drawn != blank(scale));
        QCOMPARE(drawn, expected);
    }
}

void tst_PanelText::leavesOutTextWhoseInkIsNotExposed()
{
    const PanelText text(PanelFonts::digits(65, QFont::Bold), QStringLiteral("24"));
    const QRectF rect(0, 0, text.advance(), 90);
    const QImage none = blank();
    const QImage whole = drawnBy(text, rect, Qt::AlignLeft);
    QRect ink;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (whole.pixel(x, y) != none.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!ink.isEmpty());

    const auto paintedIn
        = [&](const QRectF &exposed) { return drawnBy(text, rect, Qt::AlignLeft, exposed) != none; };
    QVERIFY(!paintedIn(QRectF(ink.right() + 4, 0, 40, 90))); // right of the last digit
    QVERIFY(!paintedIn(QRectF(0, ink.bottom() + 4, 320, 40))); // under the baseline
    QVERIFY(paintedIn(QRectF(ink.right(), ink.bottom(), 10, 10))); // the ink's last pixel
    QVERIFY(paintedIn(QRectF(ink.left() - 5, ink.top() - 5, 6, 6)));
}

void tst_PanelText::eachTextDrawsAsItself_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QStringList>("texts");
    // A new text, then one laid out (and for big figures outlined) before.
    QTest::newRow("title") << PanelFonts::title() << QRectF(5, 0, 200, 12)
                           << QStringList { "FOCUSING", "BREAK", "FOCUSING", "BREAK" };
    QTest::newRow("big figures") << PanelFonts::digits(65, QFont::Bold) << QRectF(5.5, 3.25, 81, 86)
                                 << QStringList { "59", "58", "59", "58" };
    QTest::newRow("small figures") << PanelFonts::digits(16, QFont::DemiBold) << QRectF(5.7, 3.25, 41, 22)
                                   << QStringList { "59", "58", "107", "59", "5中" };
    // Figures are placed from their digits' advances; a text with a glyph
    // from another font is laid out as Qt lays it out.
    QTest::newRow("big figures and another font") << PanelFonts::digits(65, QFont::Bold)
                                                  << QRectF(5.5, 3.25, 181, 86)
                                                  << QStringList { "59", "5中", "07", "中" };
}

void tst_PanelText::eachTextDrawsAsItself()
{
    QFETCH(QFont, font);
    QFETCH(QRectF, rect);
    QFETCH(QStringList, texts);
    PanelText text(font, texts.first());
    for (const QString &shown : texts) {
        text.setText(shown);
        QCOMPARE(text.text(), shown);
        QCOMPARE(text.advance(), QFontMetricsF(font).horizontalAdvance(shown));
        QCOMPARE(drawnBy(text, rect, Qt::AlignLeft), drawnByDrawText(font, shown, rect, Qt::AlignLeft));
    }
}

// A big figure's kept glyphs are drawn again only at the place and in the
// colour they were made for: the minutes and seconds share digits, at other
// places, and a countdown in overtime changes their colour.
void tst_PanelText::keptGlyphsFollowPlaceAndColour()
{
    const QFont font = PanelFonts::digits(65, QFont::Bold);
    const PanelText text(font, QStringLiteral("55"));
    const struct
    {
        QRectF rect;
        QColor colour;
    } draws[] = {
        { QRectF(5.5, 3.25, 81, 86), Qt::white },
        { QRectF(97.3, 3.25, 81, 86), Qt::white }, // elsewhere within the pixel
        { QRectF(5.5, 4.25, 81, 86), Qt::white }, // a whole pixel lower
        { QRectF(5.5, 3.25, 81, 86), QColor(255, 80, 60) },
        { QRectF(5.5, 3.25, 81, 86), Qt::white },
    };
    for (const auto &draw : draws) {
        QCOMPARE(drawnBy(text, draw.rect, Qt::AlignLeft, blank().rect(), 1, draw.colour),
            drawnByDrawText(font, text.text(), draw.rect, Qt::AlignLeft, 1, draw.colour));
    }
}

// A figure is drawn from what is kept of its characters: new figures of
// known digits lay out no text; a title, which Qt shapes, is laid out once per
// text it shows.
void tst_PanelText::figuresLayOutNoText()
{
    for (const QFont &font :
        { PanelFonts::digits(16, QFont::DemiBold), PanelFonts::digits(65, QFont::Bold) }) {
        PanelText figure(font, QStringLiteral("59"));
        for (const QString &shown : { QStringLiteral("58"), QStringLiteral("57"), QStringLiteral("07") }) {
            figure.setText(shown);
            drawnBy(figure, QRectF(5.5, 3.25, 81, 86), Qt::AlignLeft);
        }
        QCOMPARE(figure.laidOutTexts(), 0);
    }
    PanelText title(PanelFonts::title(), QStringLiteral("FOCUSING"));
    for (const QString &shown : { QStringLiteral("BREAK"), QStringLiteral("FOCUSING") }) {
        title.setText(shown);
        drawnBy(title, QRectF(5, 0, 200, 12), Qt::AlignLeft);
    }
    QCOMPARE(title.laidOutTexts(), 2);
}

// A big glyph is filled the first time it is drawn at its place in its colour
// and copied after that, by any text of its font: a view made anew fills nothing.
void tst_PanelText::aSecondPaintFillsNoGlyph()
{
    const QFont font = PanelFonts::digits(65, QFont::Bold);
    const QRectF rect(17.5, 5.25, 81, 86);
    const PanelGlyphImages &images = PanelGlyphImages::shared();
    const int before = images.filled();
    const PanelText figure(font, QStringLiteral("31"));
    const QImage drawn = drawnBy(figure, rect, Qt::AlignLeft);
    QCOMPARE(images.filled(), before + 2);
    QCOMPARE(drawnBy(figure, rect, Qt::AlignLeft), drawn);
    const PanelText again(font, QStringLiteral("31"));
    QCOMPARE(drawnBy(again, rect, Qt::AlignLeft), drawn);
    QCOMPARE(images.filled(), before + 2);
    drawnBy(figure, rect, Qt::AlignLeft, blank().rect(), 1, QColor(255, 80, 60));
    QCOMPARE(images.filled(), before + 4);
}

QTEST_MAIN(tst_PanelText)
#include "tst_PanelText.moc"
