/*
 * Checks how the place of the free-flow entry among the projects is read from stored text, written
 * back, compared, and derived from an order of entries. Reading and deriving are table-driven: Qt
 * Test runs the matching _data slot first, then the test once per row, and QFETCH picks up the
 * columns by name. Text that is neither "first" nor an acceptable id is read as last.
 */
#include "Tavelune/Projects/FreeFlowSlot.h"

#include <QTest>

using namespace Tavelune;

namespace Tavelune {
// QCOMPARE finds this overload through the namespace of its argument and prints the result on a
// mismatch. Qt Test releases the text with delete[], so it has to come from qstrdup.
char *toString(const FreeFlowSlot &slot)
{
    return qstrdup(
        QStringLiteral("%1 %2").arg(int(slot.kind)).arg(slot.anchor.toString()).toUtf8().constData());
}
} // namespace Tavelune

namespace {

const QUuid a = QUuid::fromString(QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
const QUuid b = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000002"));

} // namespace

using Order = QList<std::optional<QUuid>>;

class tst_FreeFlowSlot : public QObject
{
    Q_OBJECT
private slots:
    void fromStoredText_data();
    void fromStoredText();
    void storedTextRoundTrips();
    void equality();
    void make_data();
    void make();
};

void tst_FreeFlowSlot::fromStoredText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FreeFlowSlot>("slot");
    QTest::newRow("first") << "first" << FreeFlowSlot::first();
    // Matching is case-sensitive: "FIRST" is not the keyword and falls back to last.
    QTest::newRow("FIRST") << "FIRST" << FreeFlowSlot::last();
    QTest::newRow("last") << "last" << FreeFlowSlot::last();
    QTest::newRow("empty") << "" << FreeFlowSlot::last();
    QTest::newRow("upper-case id") << "3F2504E0-4F89-41D3-9A0C-0305E82C3301" << FreeFlowSlot::after(a);
    QTest::newRow("lower-case id") << "3f2504e0-4f89-41d3-9a0c-0305e82c3301" << FreeFlowSlot::after(a);
    // QUuid would parse the braces, so the stored form is held to a stricter rule than QUuid's
    // own.
    QTest::newRow("id in braces") << "{3F2504E0-4F89-41D3-9A0C-0305E82C3301}" << FreeFlowSlot::last();
    // A well-formed nil id is accepted as an anchor, not treated as a failed parse.
    QTest::newRow("nil id") << "00000000-0000-0000-0000-000000000000" << FreeFlowSlot::after(QUuid());
    QTest::newRow("broken id") << "3F2504E0-4F89-41D3-9A0C-0305E82C33ZZ" << FreeFlowSlot::last();
}

void tst_FreeFlowSlot::fromStoredText()
{
    QFETCH(QString, text);
    QFETCH(FreeFlowSlot, slot);
    QCOMPARE(FreeFlowSlot::fromStoredText(text), slot);
}

void tst_FreeFlowSlot::storedTextRoundTrips()
{
    QCOMPARE(FreeFlowSlot::first().storedText(), "first");
    QCOMPARE(FreeFlowSlot::last().storedText(), "last");
    const QString text = FreeFlowSlot::after(a).storedText();
    // Ids are written in upper case and without the braces that QUuid::toString adds by default.
    QCOMPARE(text, "3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    QCOMPARE(FreeFlowSlot::fromStoredText(text), FreeFlowSlot::after(a));
}

void tst_FreeFlowSlot::equality()
{
    QVERIFY(FreeFlowSlot::after(a) == FreeFlowSlot::after(a));
    QVERIFY(FreeFlowSlot::after(a) != FreeFlowSlot::after(b));
    QVERIFY(FreeFlowSlot::after(a) != FreeFlowSlot::first());
    QVERIFY(FreeFlowSlot::after(a) != FreeFlowSlot::last());
    QVERIFY(FreeFlowSlot::first() != FreeFlowSlot::last());
}

void tst_FreeFlowSlot::make_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<FreeFlowSlot>("slot");
    QTest::newRow("[]") << Order {} << FreeFlowSlot::last();
    // With nothing but the free entry the slot is both first and last; last wins.
    QTest::newRow("[free]") << Order { std::nullopt } << FreeFlowSlot::last();
    QTest::newRow("[free, a]") << Order { std::nullopt, a } << FreeFlowSlot::first();
    QTest::newRow("[a, free]") << Order { a, std::nullopt } << FreeFlowSlot::last();
    QTest::newRow("[a, free, b]") << Order { a, std::nullopt, b } << FreeFlowSlot::after(a);
    QTest::newRow("[a, b]") << Order { a, b } << FreeFlowSlot::last();
    // The first free entry decides; the one at the end is ignored.
    QTest::newRow("[a, free, b, free]")
        << Order { a, std::nullopt, b, std::nullopt } << FreeFlowSlot::after(a);
}

void tst_FreeFlowSlot::make()
{
    QFETCH(Order, order);
    QFETCH(FreeFlowSlot, slot);
    QCOMPARE(FreeFlowSlot::make(order), slot);
}

QTEST_GUILESS_MAIN(tst_FreeFlowSlot)
#include "tst_FreeFlowSlot.moc"
