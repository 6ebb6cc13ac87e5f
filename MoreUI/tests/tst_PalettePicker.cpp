/*
 * Tests how a point is turned into a palette cell and how the chosen colour reaches a shared
 * published value. PaletteConfig is checked first by itself, for hits, sizes and odd input.
 * PallettePicker is then drawn and clicked, and its writes are counted. Last, the whole picker is
 * opened in its popover and switched from palettes to the circle.
 */
#include "MoreUI/ColorPicker/CirclePickerView.h"
#include "MoreUI/ColorPicker/KavColorPicker.h"
#include "MoreUI/ColorPicker/PallettePicker.h"
#include "MoreUI/Popover/PopoverButt.h"

#include <QTest>

using namespace MoreUI;

namespace {

// Takes 0xRRGGBB and sets the alpha bits, giving an opaque colour to compare with.
QColor hex(qint64 value)
{
    return QColor(QRgb(0xFF000000 | value));
}

} // namespace

class tst_PalettePicker : public QObject
{
    Q_OBJECT
private slots:
    void cellFromPoint_data();
    void cellFromPoint();
    void sizesFromTheFirstRowAndTruncatedCells();
    void shortAndLongRows();
    void dragWritesOnlyChanges();
    void popoverShowsPaletteAndGreysThenTheRing();
};

void tst_PalettePicker::cellFromPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QColor>("color"); // invalid: none
    QTest::newRow("top left") << QPointF(0, 0) << hex(0xFFFFCD);
    QTest::newRow("less than a cell before the left and top edges") << QPointF(-17.9, -0.5) << hex(0xFFFFCD);
    QTest::newRow("a whole cell to the left") << QPointF(-18, 5) << QColor();
    QTest::newRow("a whole cell above") << QPointF(5, -18) << QColor();
    QTest::newRow("third row, second cell") << QPointF(18.5, 36) << hex(0xFFC800);
    QTest::newRow("bottom right") << QPointF(215.9, 161.9) << hex(0x132A3A);
    QTest::newRow("past the last column") << QPointF(216, 0) << QColor();
    QTest::newRow("past the last row") << QPointF(0, 162) << QColor();
    QTest::newRow("far out") << QPointF(1e9, -1e9) << QColor();
}

void tst_PalettePicker::cellFromPoint()
{
    QFETCH(QPointF, point);
    QFETCH(QColor, color);
    QCOMPARE(PaletteConfig::standard().colorAt(point).value_or(QColor()), color);
}

void tst_PalettePicker::sizesFromTheFirstRowAndTruncatedCells()
{
    const PaletteConfig &standard = PaletteConfig::standard();
    QCOMPARE(QSize(standard.paletteW, standard.paletteH), QSize(216, 162));
    QCOMPARE(standard.palette.size(), size_t(9));
    QCOMPARE(QSize(PaletteConfig::greys().paletteW, PaletteConfig::greys().paletteH), QSize(216, 18));
    QCOMPARE(PaletteConfig::greys().colorAt(QPointF(215, 3)), std::optional(QColor(Qt::black)));
    QCOMPARE(standard.border, 4.0);

    const PaletteConfig fractional({ { 0x112233, 0x445566, 0x778899 } }, QSizeF(18.5, 10.75));
    // Each cell dimension is cut to whole pixels before it is multiplied: 3 x 18 = 54, not 55, and
    // 10.75 becomes 10.
    QCOMPARE(QSize(fractional.paletteW, fractional.paletteH), QSize(54, 10));
    // The cell rectangles keep the fractional size, so the third one starts at 2 x 18.5 = 37.
    QCOMPARE(fractional.palette[0][2].rect, QRectF(37, 0, 18.5, 10.75));
    QCOMPARE(fractional.colorAt(QPointF(37.2, 1)), std::optional(hex(0x778899)));

    // If a cell size is infinite or zero, both dimensions return to the default 18.
    const PaletteConfig unusable({ { 0x112233 } }, QSizeF(qInf(), 0));
    QCOMPARE(unusable.cellSize, QSizeF(18, 18));
    const PaletteConfig empty({});
    QCOMPARE(QSize(empty.paletteW, empty.paletteH), QSize(0, 0));
    QVERIFY(!empty.colorAt(QPointF(0, 0)));
}

// The first row alone sets the width, so three cells give 54 pixels and the fourth cell of the
// last row falls outside. Three rows of 18 give the height of 54.
void tst_PalettePicker::shortAndLongRows()
{
    Vodoziriru::Published<QColor> color(nullptr, QColor(Qt::gray));
    PallettePicker picker(
        color, PaletteConfig({ { 0xFF0000, 0x00FF00, 0x0000FF }, { 0x111111 }, { 1, 2, 3, 0xABCDEF } }));
    QCOMPARE(picker.size(), QSize(54, 54));
    const QImage picture = picker.grab().toImage();
    QCOMPARE(picture.pixelColor(45, 9), QColor(0, 0, 255));
    // The short row's missing cells stay unpainted.
    QCOMPARE(picture.pixelColor(45, 27), picker.palette().color(QPalette::Window));
    // Column 2 of the second row has no cell, so the click must leave the colour as it was.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(45, 27));
    QCOMPARE(color.get(), QColor(Qt::gray));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(9, 27));
    QCOMPARE(color.get(), hex(0x111111));
}

void tst_PalettePicker::dragWritesOnlyChanges()
{
    Vodoziriru::Published<QColor> color(nullptr, QColor(Qt::gray));
    int writes = -1; // the sink's first call is the current value
    auto watch = color.sink([&](const QColor &) { ++writes; });
    PallettePicker picker(color, PaletteConfig::standard());
    QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(&picker, QPoint(10, 10));
    QTest::mouseMove(&picker, QPoint(17, 3));
    // The press and both moves lie within the first cell, below 18 in x and y, so they make a
    // single write.
    QCOMPARE(writes, 1);
    QCOMPARE(color.get(), hex(0xFFFFCD));
    QTest::mouseMove(&picker, QPoint(20, 3));
    QTest::mouseMove(&picker, QPoint(300, 3)); // off the palette: nothing
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(300, 3));
    // Moving to x 20 enters the second cell and writes once more. At x 300, past the width of 216,
    // the last colour is kept, also on release.
    QCOMPARE(writes, 2);
    QCOMPARE(color.get(), hex(0xFFF8AB));
}

void tst_PalettePicker::popoverShowsPaletteAndGreysThenTheRing()
{
    Vodoziriru::Published<QColor> color(nullptr, hex(0xFF0114));
    QWidget window;
    auto *picker = new KavColorPicker(color, Qt::LeftEdge, std::nullopt, &window);
    window.resize(200, 100);
    window.show();
    QCOMPARE(picker->arrowEdge(), Qt::LeftEdge);
    // The edge passed to the picker is stored in the picker and is not the edge of its button.
    QCOMPARE(picker->button()->edge(), Qt::BottomEdge);
    QCOMPARE(picker->pickerType(), PickerType::palette);
    picker->button()->click();
    QVERIFY(picker->isPresented().get());
    QWidget *popover = picker->button()->popover();
    QVERIFY(popover);
    const QList<PallettePicker *> palettes = popover->findChildren<PallettePicker *>();
    QCOMPARE(palettes.size(), 2);
    QCOMPARE(palettes[0]->config().palette.size(), size_t(9));
    QCOMPARE(palettes[1]->config().palette[0].size(), size_t(12));
    QVERIFY(palettes[1]->geometry().top() > palettes[0]->geometry().bottom());
    // 190 / 18 is 10.6, so this hits column 10, the last but one of the twelve greys.
    QTest::mouseClick(palettes[1], Qt::LeftButton, {}, QPoint(190, 9));
    QCOMPARE(color.get(), hex(0x2A2A2A));

    picker->setPickerType(PickerType::circle);
    // The same popover stays in use while its contents are exchanged. The old palettes may go only
    // once the event loop runs, hence the waiting check.
    QTRY_VERIFY(popover->findChildren<PallettePicker *>().isEmpty());
    QCOMPARE(popover->findChildren<CirclePickerView *>().size(), 1);
}

QTEST_MAIN(tst_PalettePicker)
#include "tst_PalettePicker.moc"
