/*
 * Checks how symbol names become coloured images: a mapping file turns a name into an SVG file,
 * which is parsed once and then drawn for a given size, colour and pixel ratio. Names outside the
 * mapping give empty results, so a name cannot be used as a path. Drawn images are kept in a cache
 * limited by bytes, and the tests watch it through running counters of parsed symbols and drawn
 * images. The counters and the cache are shared by the tests, so these compare differences and not
 * totals.
 */
#include "MoreUI/Helpers/SymbolText.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace MoreUI;

class tst_SymbolIcons : public QObject
{
    Q_OBJECT
private slots:
    void mappingLines();
    void everyMappedSymbolHasItsFile();
    void unsafeOrUnknownNames_data();
    void unsafeOrUnknownNames();
    void imageInColourAtRatio();
    void iconAtAnyRatio();
    void paintsAtThePaintersRatio();
    void eachSymbolIsParsedAndEachImageDrawnOnce();
    void theImageCacheIsBounded();
    void inkedRectIsWhereTheSymbolDraws();
    void aSymbolInTextIsAsTallAsTheCapitals();
};

void tst_SymbolIcons::mappingLines()
{
    // After a comment, two good lines separated by spaces and by a tab. The rest must be skipped:
    // a path as the file, a slash or two dots in a row in the symbol, three fields, and an
    // upper-case letter.
    const QByteArray text = "# comment line\n"
                            "play.fill   play\n"
                            "gearshape\tgear\n"
                            "\n"
                            "bad.icon    ../../etc/passwd\n"
                            "bad/symbol  gear\n"
                            "up..one     gear\n"
                            "three       fields here\n"
                            "upper       Gear\n";
    // A name ending in ".fill" leads to the fill folder and a "-fill" file, other names to the
    // regular folder.
    const QHash<QString, QString> expected {
        { "play.fill", "fill/play-fill.svg" },
        { "gearshape", "regular/gear.svg" },
    };
    QCOMPARE(SymbolIcons::readMapping(text), expected);
}

void tst_SymbolIcons::everyMappedSymbolHasItsFile()
{
    QFile file(QStringLiteral(":/icons/symbols.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QHash<QString, QString> mapping = SymbolIcons::readMapping(file.readAll());
    QVERIFY(mapping.contains(QStringLiteral("play.fill")));
    QVERIFY(mapping.contains(QStringLiteral("gearshape")));
    for (auto it = mapping.begin(); it != mapping.end(); ++it) {
        QVERIFY2(SymbolIcons::contains(it.key()), qPrintable(it.key()));
        QSvgRenderer renderer(SymbolIcons::svg(it.key()));
        // A file that exists may still not be readable as SVG; the message names both the symbol
        // and its file.
        QVERIFY2(renderer.isValid(), qPrintable(it.key() + QStringLiteral(" -> ") + it.value()));
    }
    QVERIFY(QFile::exists(QStringLiteral(":/icons/LICENSE")));
}

void tst_SymbolIcons::unsafeOrUnknownNames_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::newRow("empty") << "";
    QTest::newRow("not mapped") << "no.such.symbol";
    // This file does exist, but it is the target of a mapping and not a symbol's name.
    QTest::newRow("a resource path") << "fill/play-fill.svg";
    QTest::newRow("a parent folder") << "../icons/symbols.txt";
    QTest::newRow("the mapping file") << "symbols.txt";
}

void tst_SymbolIcons::unsafeOrUnknownNames()
{
    QFETCH(QString, symbol);
    QVERIFY(!SymbolIcons::contains(symbol));
    QVERIFY(SymbolIcons::svg(symbol).isEmpty());
    QVERIFY(SymbolIcons::icon(symbol, Qt::red).isNull());
    // Each way of asking for an unknown symbol gives an empty result, so callers can test for that
    // instead of handling an error.
    QVERIFY(SymbolIcons::image(symbol, QSizeF(16, 16), Qt::red, 1).isNull());
}

void tst_SymbolIcons::imageInColourAtRatio()
{
    const QColor red(255, 0, 0);
    const QImage filled = SymbolIcons::image(QStringLiteral("stop.fill"), QSizeF(16, 16), red, 2.0);
    // 16 units at a ratio of 2 are 32 pixels, so the pixel positions below are in device pixels.
    QCOMPARE(filled.size(), QSize(32, 32));
    QCOMPARE(filled.devicePixelRatio(), 2.0);
    QCOMPARE(filled.pixelColor(16, 16), red);
    QCOMPARE(filled.pixelColor(0, 0).alpha(), 0);

    // The regular weight is an outline: its middle stays clear.
    const QImage outline = SymbolIcons::image(QStringLiteral("stop"), QSizeF(16, 16), red, 2.0);
    QCOMPARE(outline.pixelColor(16, 16).alpha(), 0);

    // A wide area draws the square symbol centred.
    const QImage wide = SymbolIcons::image(QStringLiteral("stop.fill"), QSizeF(40, 10), red, 1.0);
    // The symbol is 10 wide in the middle of 40, from x = 15 to 25. Pixel 20 is therefore inside
    // and pixel 2 is empty.
    QCOMPARE(wide.pixelColor(20, 5), red);
    QCOMPARE(wide.pixelColor(2, 5).alpha(), 0);
}

void tst_SymbolIcons::iconAtAnyRatio()
{
    const QColor blue(0, 0, 255);
    const QIcon icon = SymbolIcons::icon(QStringLiteral("stop.fill"), blue);
    QVERIFY(!icon.isNull());
    for (const qreal ratio : { 1.0, 1.5, 3.0 }) {
        const QPixmap pixmap = icon.pixmap(QSize(20, 20), ratio);
        // At 1.5 this is 30 x 30 pixels; the icon is drawn for the ratio and not scaled up from a
        // fixed size.
        QCOMPARE(pixmap.size(), QSize(20, 20) * ratio);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        const QImage image = pixmap.toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), blue);
    }
    const QImage disabled = icon.pixmap(QSize(20, 20), 1.0, QIcon::Disabled).toImage();
    // A disabled icon is drawn at about half opacity, 128 of 255.
    QVERIFY(qAbs(disabled.pixelColor(10, 10).alpha() - 128) <= 2);
}

void tst_SymbolIcons::paintsAtThePaintersRatio()
{
    QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
    // The 40 pixels stand for 20 units, so the rectangle painted below fills the image.
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::white);
    {
        // The painter ends with this block, before the image is read.
        QPainter p(&target);
        SymbolIcons::paint(p, QRectF(0, 0, 20, 20), QStringLiteral("circle.fill"), Qt::black);
    }
    QCOMPARE(target.pixelColor(20, 20), QColor(Qt::black));
    QCOMPARE(target.pixelColor(1, 1), QColor(Qt::white));
}

// An icon change blends the same two images for every frame: a second image of
// the same symbol, size, colour and ratio parses and draws nothing.
void tst_SymbolIcons::eachSymbolIsParsedAndEachImageDrawnOnce()
{
    const QColor green(0, 160, 0);
    const QImage first = SymbolIcons::image(QStringLiteral("pause.fill"), QSizeF(60, 60), green, 1.0);
    // The counts after the first drawing are the baseline for the comparisons that follow.
    const SymbolIcons::Work once = SymbolIcons::workDone();
    QVERIFY(once.parsed > 0 && once.drawn > 0);
    const QImage second = SymbolIcons::image(QStringLiteral("pause.fill"), QSizeF(60, 60), green, 1.0);
    QCOMPARE(second, first);
    QCOMPARE(SymbolIcons::workDone().parsed, once.parsed);
    QCOMPARE(SymbolIcons::workDone().drawn, once.drawn);

    // Another size, colour or ratio is drawn again from the parsed symbol.
    SymbolIcons::image(QStringLiteral("pause.fill"), QSizeF(30, 30), green, 1.0);
    SymbolIcons::image(QStringLiteral("pause.fill"), QSizeF(60, 60), Qt::blue, 1.0);
    SymbolIcons::image(QStringLiteral("pause.fill"), QSizeF(60, 60), green, 2.0);
    QCOMPARE(SymbolIcons::workDone().parsed, once.parsed);
    // One new image each for the size, the colour and the ratio, all from the one parsed symbol.
    QCOMPARE(SymbolIcons::workDone().drawn, once.drawn + 3);

    // Painting in a colour that fades is one image at the painter's opacity.
    QImage target(60, 60, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    for (const double alpha : { 1.0, 0.4, 0.7 }) {
        QColor fading = green;
        fading.setAlphaF(float(alpha));
        SymbolIcons::paint(p, QRectF(0, 0, 60, 60), QStringLiteral("pause.fill"), fading);
    }
    // The three alphas reuse the opaque green image from the start of the test. If alpha were part
    // of the cache's key, each step of a fade would draw and store another image.
    QCOMPARE(SymbolIcons::workDone().drawn, once.drawn + 3);
    // The alpha is applied through the painter's opacity, which must be put back for whatever the
    // caller paints next.
    QCOMPARE(p.opacity(), 1.0);
    p.end();
    // What shows is the colour with its alpha, as if drawn in it.
    target.fill(Qt::transparent);
    p.begin(&target);
    SymbolIcons::paint(p, QRectF(0, 0, 60, 60), QStringLiteral("pause.fill"), QColor(0, 160, 0, 128));
    p.end();
    // A point inside the left bar of the pause symbol; the middle of the image would fall in the
    // gap.
    const QColor shown = target.pixelColor(15, 30);
    QVERIFY2(qAbs(shown.alpha() - 128) <= 2 && qAbs(shown.green() - 160) <= 2,
        qPrintable(shown.name(QColor::HexArgb)));
}

void tst_SymbolIcons::theImageCacheIsBounded()
{
    // Images of 1 MiB each: the oldest is dropped once they pass the limit.
    const QSizeF big(512, 512);
    // One image more than the limit holds: each takes 512 * 512 * 4 bytes, which is 1 MiB.
    const int images = int(SymbolIcons::imageCacheBytes / (512 * 512 * 4)) + 1;
    for (int i = 0; i < images; ++i)
        SymbolIcons::image(QStringLiteral("stop.fill"), big, QColor(i, 0, 0), 1.0);
    const int drawn = SymbolIcons::workDone().drawn;
    // The newest image is still held, so asking for it draws nothing.
    SymbolIcons::image(QStringLiteral("stop.fill"), big, QColor(images - 1, 0, 0), 1.0);
    QCOMPARE(SymbolIcons::workDone().drawn, drawn);
    // The first image of the loop had to make room and is drawn again.
    SymbolIcons::image(QStringLiteral("stop.fill"), big, QColor(0, 0, 0), 1.0);
    QCOMPARE(SymbolIcons::workDone().drawn, drawn + 1);
}

void tst_SymbolIcons::inkedRectIsWhereTheSymbolDraws()
{
    // "stop.fill" is a square from 40 to 216 of its 256 units.
    const QRectF inked
        = SymbolIcons::inkedRect(QRectF(10, 20, 64, 64), QStringLiteral("stop.fill"), Qt::red, 1.0);
    // 64 units for 256 is a scale of 0.25: the left edge is 10 + 40 * 0.25 = 20 and the right one
    // 10 + 216 * 0.25 = 64. One unit of slack allows for softened edges.
    QVERIFY2(qAbs(inked.left() - 20) <= 1 && qAbs(inked.right() - 64) <= 1,
        qPrintable(QString::number(inked.left())));
    // The same sum from a top of 20 gives 30 and 74.
    QVERIFY(qAbs(inked.top() - 30) <= 1 && qAbs(inked.bottom() - 74) <= 1);
    QVERIFY(SymbolIcons::inkedRect(QRectF(0, 0, 64, 64), QStringLiteral("no.such.symbol"), Qt::red, 1.0)
                .isEmpty());
}

// 14-point text: the symbol takes the capitals' height, not the line's.
void tst_SymbolIcons::aSymbolInTextIsAsTallAsTheCapitals()
{
    const QString html = sfIcon(QStringLiteral("gearshape"), 14, QFont::Bold, Qt::red);
    // The symbol's height is read from the markup, as sfIcon() returns HTML and not an image.
    const QRegularExpressionMatch side = QRegularExpression(QStringLiteral("height=\"(\\d+)\"")).match(html);
    QVERIFY(side.hasMatch());
    const QFontMetricsF metrics(Fonts::text(14, QFont::Bold));
    // The attribute holds whole pixels, so the capitals' height is rounded the same way before
    // comparing.
    QCOMPARE(side.captured(1).toInt(), int(std::lround(metrics.capHeight())));
    // Guards against using the line's height, which would also pass for a plausible size.
    QVERIFY(side.captured(1).toInt() < int(metrics.height()) - 2);
    QVERIFY(html.contains(QStringLiteral("font-size: 14pt")));
}

QTEST_MAIN(tst_SymbolIcons)
#include "tst_SymbolIcons.moc"
