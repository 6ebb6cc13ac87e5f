/*
 * Checks a layout that places items in a line and wraps to a new row when the next one does not
 * fit. Fixture fills a host widget with fixed-size boxes, so row widths, offsets and final
 * geometries can be calculated exactly. The tests follow the layout's own steps: breaking items
 * into rows, reporting a size from those rows, then placing the boxes within a rectangle. The last
 * one looks at the kept rows, which must be given up once an item's size changes.
 */
#include "MoreUI/Helpers/WrappingHStack.h"

#include <QTest>
#include <QWidget>

using namespace MoreUI;

using Sizes = QList<QSize>;
using Widths = QList<int>;

namespace {

// A widget holding fixed-size boxes in a WrappingHStack.
struct Fixture
{
    QWidget host;
    WrappingHStack *stack;
    std::vector<QWidget *> boxes;

    // Unless a test says otherwise, items are 10 apart, rows are 8 apart, and the reported width
    // is the one offered instead of the width used.
    explicit Fixture(const Sizes &sizes, Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft,
        std::optional<int> hSpacing = 10, std::optional<int> vSpacing = 8, bool fit = false)
        : stack(new WrappingHStack(alignment, hSpacing, vSpacing, fit, &host))
    {
        for (QSize size : sizes) {
            // The boxes are children of the host, which deletes them; the vector only gives the
            // tests access to them in order.
            auto *box = new QWidget(&host);
            box->setFixedSize(size);
            stack->addWidget(box);
            boxes.push_back(box);
        }
    }

    Widths rowWidths(std::optional<int> width, std::optional<int> height = std::nullopt) const
    {
        Widths widths;
        for (const auto &row : stack->rows(width, height))
            widths.append(row.width);
        return widths;
    }
};

} // namespace

class tst_WrappingHStack : public QObject
{
    Q_OBJECT
private slots:
    void breaking_data();
    void breaking();
    void rowsStackWithTheirSpacing();
    void reportedWidth();
    void placement();
    void tooSmallForAnyItem();
    void rowsAreKeptForTheSameSizes();
};

void tst_WrappingHStack::breaking_data()
{
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<std::optional<int>>("width");
    QTest::addColumn<Widths>("rows");
    QTest::addColumn<QSize>("fits");
    const Sizes three(3, QSize(40, 20));
    // Two items take 40 + 10 + 40 = 90, and a third would need 140, so it wraps. The reported size
    // keeps the offered width of 100, and two rows of 20 with a gap of 8 make 48.
    QTest::newRow("two and one") << three << std::optional(100) << Widths { 90, 40 } << QSize(100, 48);
    QTest::newRow("140 does not fit in 130")
        << three << std::optional(130) << Widths { 90, 40 } << QSize(130, 48);
    // A row that fills the width exactly still fits, so 140 is the smallest width without a wrap.
    QTest::newRow("one row at 140") << three << std::optional(140) << Widths { 140 } << QSize(140, 20);
    QTest::newRow("no width: one row") << three << std::optional<int>() << Widths { 140 } << QSize(140, 20);
    // The item of 150 exceeds the offered 100 and is neither dropped nor shrunk; the reported
    // width grows to 150 instead. Three rows of 10 and two gaps of 8 make 46.
    QTest::newRow("too wide gets a row of its own")
        << Sizes { { 30, 10 }, { 150, 10 }, { 30, 10 } } << std::optional(100) << Widths { 30, 150, 30 }
        << QSize(150, 46);
}

void tst_WrappingHStack::breaking()
{
    QFETCH(Sizes, sizes);
    QFETCH(std::optional<int>, width);
    const Fixture f(sizes);
    QTEST(f.rowWidths(width), "rows");
    QTEST(f.stack->sizeThatFits(width, std::nullopt), "fits");
}

void tst_WrappingHStack::rowsStackWithTheirSpacing()
{
    const Fixture f({ { 40, 20 }, { 40, 35 }, { 40, 12 }, { 40, 12 } });
    const auto &rows = f.stack->rows(100, std::nullopt);
    QCOMPARE(rows.size(), size_t(2));
    // The tallest item, 35, sets the height of its row. The next row starts 8 below that, at 43,
    // and adds its own 12 for a total of 55.
    QCOMPARE(rows[0].height, 35);
    QCOMPARE(rows[1].yOffset, 35 + 8);
    // Positions within a row start again from zero: one item of 40 and a gap of 10.
    QCOMPARE(rows[1].elements[1].x, 50);
    QCOMPARE(f.stack->heightForWidth(100), 35 + 8 + 12);
}

void tst_WrappingHStack::reportedWidth()
{
    const Sizes sizes { { 50, 10 }, { 60, 10 } }; // one row of 120
    // With fitting on, the width is that of the widest row, 50 + 10 + 60 = 120; with it off, the
    // offered 300 comes back.
    QCOMPARE(Fixture(sizes, Qt::AlignLeft, 10, 8, true).stack->sizeThatFits(300, std::nullopt), QSize(120, 10));
    QCOMPARE(Fixture(sizes, Qt::AlignLeft, 10, 8, false).stack->sizeThatFits(300, std::nullopt), QSize(300, 10));
    // At 100 the two items no longer share a row. The widest row is then 60, and the height is 10
    // + 8 + 10 = 28.
    QCOMPARE(Fixture(sizes, Qt::AlignLeft, 10, 8, true).stack->sizeThatFits(100, std::nullopt), QSize(60, 28));
}

void tst_WrappingHStack::placement()
{
    // Rows of 90 and 40 in a 100-wide box; the first row's items are 20 and 30 high.
    const Sizes sizes { { 40, 20 }, { 40, 30 }, { 40, 20 } };
    Fixture trailing(sizes, Qt::AlignTop | Qt::AlignRight);
    trailing.stack->setGeometry(QRect(5, 7, 100, 100));
    // The first row is 90 wide, so right alignment leaves 10 free before it, and the rectangle's
    // own left of 5 makes 15. The second row is 40 wide and starts at 5 + 60 = 65, below the
    // 30-high first row and its gap of 8.
    QCOMPARE(trailing.boxes[0]->geometry(), QRect(15, 7, 40, 20));
    QCOMPARE(trailing.boxes[1]->geometry(), QRect(65, 7, 40, 30));
    QCOMPARE(trailing.boxes[2]->geometry(), QRect(65, 7 + 38, 40, 20));

    Fixture centred(sizes, Qt::AlignCenter);
    centred.stack->setGeometry(QRect(0, 0, 100, 100));
    // Each row is centred by itself: (100 - 90) / 2 is 5 for the first and (100 - 40) / 2 is 30
    // for the second. Vertically, items are centred within their row only; the block of rows stays
    // at the top of the rectangle.
    QCOMPARE(centred.boxes[0]->geometry(), QRect(5, 5, 40, 20)); // centred in its 30-high row
    QCOMPARE(centred.boxes[1]->geometry(), QRect(55, 0, 40, 30));
    QCOMPARE(centred.boxes[2]->geometry(), QRect(30, 38, 40, 20));
}

void tst_WrappingHStack::tooSmallForAnyItem()
{
    Fixture f({ { 40, 20 }, { 60, 10 } });
    // Neither item fits in 30 x 5 in either direction, so no rows come back. The size still
    // reports the widest item, 60, and the tallest, 20.
    QVERIFY(f.stack->rows(30, 5).empty());
    QCOMPARE(f.stack->sizeThatFits(30, 5), QSize(60, 20));
    QCOMPARE(f.stack->rows(30, 30).size(), size_t(2)); // tall enough: it wraps
}

void tst_WrappingHStack::rowsAreKeptForTheSameSizes()
{
    Fixture f({ { 40, 20 }, { 40, 20 } });
    // The address is kept, not a copy, because the second call must hand back the same stored
    // rows.
    const auto *first = &f.stack->rows(100, std::nullopt);
    QCOMPARE(&f.stack->rows(100, std::nullopt), first);
    // 40 + 10 + 80 is 130 and no longer fits in 100. Stale rows would still report a single row of
    // 90.
    f.boxes[1]->setFixedSize(80, 20); // a measured size changed: broken again
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(f.rowWidths(100), (Widths { 40, 80 }));
}

QTEST_MAIN(tst_WrappingHStack)
#include "tst_WrappingHStack.moc"
