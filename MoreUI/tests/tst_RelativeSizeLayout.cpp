/*
 * Checks a layout that offers its view a fraction of the room and centres whatever size the view
 * takes. An axis with no given size stays open and falls back to the view's own size. The last
 * test covers a separate matter, symbols placed inside rich text.
 */
#include "MoreUI/Helpers/RelativeSizeLayout.h"
#include "MoreUI/Helpers/SymbolText.h"
#include "MoreUI/Painting/Fonts.h"

#include <QLabel>
#include <QTest>

using namespace MoreUI;

class tst_RelativeSizeLayout : public QObject
{
    Q_OBJECT
private slots:
    void offersAFractionOfTheRoom_data();
    void offersAFractionOfTheRoom();
    void openAxesStayOpen();
    void symbolsGoIntoText();
};

// The offset is half the room left over: (400 - 200) / 2 = 100. A view of 1.5 x 400 = 600 is wider
// than the box, so it gets (400 - 600) / 2 = -100 and sticks out evenly on both sides.
void tst_RelativeSizeLayout::offersAFractionOfTheRoom_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QSize>("fixed"); // an empty size: a flexible view
    QTest::addColumn<QRect>("placed"); // in a 400 x 300 box
    QTest::newRow("half the width") << 0.5 << 1.0 << QSize() << QRect(100, 0, 200, 300);
    QTest::newRow("more than offered") << 1.5 << 0.5 << QSize() << QRect(-100, 75, 600, 150);
    QTest::newRow("a fixed view keeps its size, centred")
        << 0.5 << 0.5 << QSize(50, 40) << QRect(175, 130, 50, 40);
}

void tst_RelativeSizeLayout::offersAFractionOfTheRoom()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QSize, fixed);
    auto *view = new QWidget;
    if (fixed.isValid())
        view->setFixedSize(fixed);
    std::unique_ptr<QWidget> box(relativeSize(view, width, height));
    box->resize(400, 300);
    box->show();
    QTEST(view->geometry(), "placed");
    // The cast is unchecked and relies on relativeSize() giving its box this very layout.
    auto *layout = static_cast<RelativeSizeLayout *>(box->layout());
    QCOMPARE(layout->sizeThatFits(400, 300), view->size());
}

void tst_RelativeSizeLayout::openAxesStayOpen()
{
    QLabel *label = new QLabel(QStringLiteral("Focus"));
    std::unique_ptr<QWidget> box(relativeSize(label, 0.5, 0.5));
    auto *layout = static_cast<RelativeSizeLayout *>(box->layout());
    // The width is 0.5 x 400 = 200. The open height is the label's full height, not half of it.
    QCOMPARE(layout->sizeThatFits(400, std::nullopt), QSize(200, label->sizeHint().height()));
    QCOMPARE(layout->sizeHint(), label->sizeHint());
}

void tst_RelativeSizeLayout::symbolsGoIntoText()
{
    // An unknown name gives an empty string, so nothing broken ends up in the text.
    QCOMPARE(sfSymbol(QStringLiteral("no.such.symbol"), Qt::red), QString());
    QLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(sfIcon(QStringLiteral("gearshape"), 14, QFont::Bold, Qt::red) + QStringLiteral("Settings"));
    label.adjustSize();
    const QImage image = label.grab().toImage();
    // The symbol is as tall and wide as the capitals of its 14-point span.
    const int line = QFontMetrics(Fonts::text(14, QFont::Bold)).capHeight();
    QVERIFY(label.height() >= line);
    // Searches the first columns, as wide as the symbol, over the full height and stops at the
    // first clearly red pixel. The loose limits allow for smoothed edges.
    bool red = false;
    for (int x = 0; x < line && !red; ++x)
        for (int y = 0; y < image.height() && !red; ++y)
            red = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80;
    QVERIFY(red); // the symbol comes first, in its colour
    // Measured one letter short of "Settings", so that small differences in text width cannot fail
    // the check.
    QVERIFY(label.width() > line + QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("Setting")));
    // Text next to a symbol is shown as it stands.
    QVERIFY(sfSymbolAndText(QStringLiteral("gearshape"), QStringLiteral("<b>x</b>"), Qt::black)
                .endsWith(QStringLiteral(" &lt;b&gt;x&lt;/b&gt;")));
    QVERIFY(!asSfSymbol(QStringLiteral("gearshape"), Qt::black).isNull());
}

QTEST_MAIN(tst_RelativeSizeLayout)
#include "tst_RelativeSizeLayout.moc"
