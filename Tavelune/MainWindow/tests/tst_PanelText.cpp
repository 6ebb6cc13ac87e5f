#include "Tavelune/MainWindow/PanelFonts.h"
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
    void eachTextDrawsAsItself();
};

namespace {

QImage blank()
{
    QImage image(320, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// What QPainter::drawText draws, in white on a blank image.
QImage drawnByDrawText(const QFont &font, const QString &text, const QRectF &rect, Qt::Alignment horizontal)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, horizontal | Qt::AlignVCenter, text);
    return image;
}

// What the panel text draws, in white on a blank image, with `exposed` open to
// repainting (by default all of it).
QImage drawnBy(const PanelText &text, const QRectF &rect, Qt::Alignment horizontal,
    const QRectF &exposed = blank().rect())
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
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
    const QFont figures = PanelFonts::digits(65, QFont::Bold);
    QTest::newRow("big figures") << figures << QStringLiteral("24") << QRectF(0.5, 3.25, 81, 86)
                                 << int(Qt::AlignLeft);
    QTest::newRow("big figures, fraction")
        << figures << QStringLiteral("57") << QRectF(93.3, 3.5, 80, 86) << int(Qt::AlignLeft);
    QTest::newRow("italic separator")
        << italic(PanelFonts::digits(40, QFont::DemiBold)) << QStringLiteral("'")
        << QRectF(70.4, -13.5, 24, 86) << int(Qt::AlignLeft);
    QTest::newRow("title") << PanelFonts::title() << QStringLiteral("FOCUSING") << QRectF(5, 0, 200, 12)
                           << int(Qt::AlignLeft);
    QTest::newRow("title on the right") << PanelFonts::title() << QStringLiteral("ФОКУСИРОВКА")
                                        << QRectF(0, 0, 180.6, 12) << int(Qt::AlignRight);
    QTest::newRow("small figures on the right")
        << PanelFonts::digits(16, QFont::DemiBold) << QStringLiteral("03") << QRectF(10, 11.5, 40.7, 22)
        << int(Qt::AlignRight);
}

void tst_PanelText::drawsWhereDrawTextDoes()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(QRectF, rect);
    QFETCH(int, alignment);
    const Qt::Alignment horizontal = Qt::Alignment(alignment);
    const QImage expected = drawnByDrawText(font, text, rect, horizontal);
    const PanelText panelText(font, text);
    QCOMPARE(panelText.advance(), QFontMetricsF(font).horizontalAdvance(text));
    // The second time from the layout kept since the first.
    for (int time = 0; time < 2; ++time) {
        const QImage drawn = drawnBy(panelText, rect, horizontal);
        QVERIFY(drawn != blank());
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

void tst_PanelText::eachTextDrawsAsItself()
{
    const QFont font = PanelFonts::title();
    const QRectF rect(5, 0, 200, 12);
    PanelText text(font, QStringLiteral("FOCUSING"));
    // A new text, then one laid out before.
    for (const QString &shown :
        { QStringLiteral("BREAK"), QStringLiteral("FOCUSING"), QStringLiteral("BREAK") }) {
        text.setText(shown);
        QCOMPARE(text.text(), shown);
        QCOMPARE(text.advance(), QFontMetricsF(font).horizontalAdvance(shown));
        QCOMPARE(drawnBy(text, rect, Qt::AlignLeft), drawnByDrawText(font, shown, rect, Qt::AlignLeft));
    }
}

QTEST_MAIN(tst_PanelText)
#include "tst_PanelText.moc"
