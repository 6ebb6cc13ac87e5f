/*
 * Checks how FlowLayout breaks widgets into rows and where it then puts them. The boxes have fixed
 * size hints, so every expected number follows from them, the horizontal gap of 8 and the vertical
 * gap of 6. The table test asks for the size and row count at a proposed width, while the last
 * test sets a real geometry and reads back the boxes.
 */
#include "Tavelune/About/FlowLayout.h"

#include <QTest>
#include <QWidget>

#include <climits>

using namespace Tavelune;

namespace {

// A widget of a fixed preferred size.
class Box final : public QWidget
{
public:
    Box(int width, int height)
        : m_size(width, height)
    { }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

class tst_FlowLayout : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void placesRowsCentredOnTheirHeight();
};

void tst_FlowLayout::sizes_data()
{
    QTest::addColumn<QList<QSize>>("boxes");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("empty") << QList<QSize> {} << 200 << QSize(0, 0) << 0;
    // 90 + 8 + 100 = 198 fits in 200, but another 8 + 50 would make 256, so the third box starts a
    // new row. Each row is as tall as its tallest box.
    QTest::newRow("wraps the third") << QList<QSize> { { 90, 20 }, { 100, 24 }, { 50, 20 } } << 200
                                     << QSize(198, 24 + 6 + 20) << 2;
    // 96 + 8 + 96 is exactly 200: a row breaks only when it would pass the width.
    QTest::newRow("exact fit stays") << QList<QSize> { { 96, 20 }, { 96, 20 } } << 200 << QSize(200, 20) << 1;
    // A box wider than the proposal still gets a row, and the reported width stays at the proposed
    // 200.
    QTest::newRow("one too wide") << QList<QSize> { { 300, 20 } } << 200 << QSize(200, 20) << 1;
    // With no real limit the width is what the row needs, 90 + 8 + 100 + 8 + 50 = 256.
    QTest::newRow("unbounded") << QList<QSize> { { 90, 20 }, { 100, 20 }, { 50, 20 } } << INT_MAX
                               << QSize(256, 20) << 1;
}

void tst_FlowLayout::sizes()
{
    QFETCH(QList<QSize>, boxes);
    QFETCH(int, proposed);
    QFETCH(QSize, size);
    QFETCH(int, rowCount);
    QWidget host;
    auto *flow = new FlowLayout(8, 6, Qt::AlignLeft, &host);
    for (const QSize &box : boxes)
        flow->addWidget(new Box(box.width(), box.height()));
    QCOMPARE(flow->sizeFor(proposed), size);
    QCOMPARE(flow->rows(proposed).size(), rowCount);
}

void tst_FlowLayout::placesRowsCentredOnTheirHeight()
{
    QWidget host;
    auto *flow = new FlowLayout(8, 6, Qt::AlignLeft, &host);
    auto *small = new Box(90, 20);
    auto *tall = new Box(100, 30);
    auto *next = new Box(50, 20);
    for (QWidget *box :
        { static_cast<QWidget *>(small), static_cast<QWidget *>(tall), static_cast<QWidget *>(next) })
        flow->addWidget(box);
    flow->setGeometry(QRect(10, 5, 200, 100));
    // The first row is 30 tall, so this box sits (30 - 20) / 2 = 5 below the row's top at 5.
    QCOMPARE(small->geometry(), QRect(10, 10, 90, 20));
    QCOMPARE(tall->geometry(), QRect(108, 5, 100, 30));
    // The second row begins at 5 + 30 + 6 = 41 and goes back to the left edge at 10.
    QCOMPARE(next->geometry(), QRect(10, 41, 50, 20));
}

QTEST_MAIN(tst_FlowLayout)
#include "tst_FlowLayout.moc"
