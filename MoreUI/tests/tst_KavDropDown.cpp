/*
 * Drives a drop-down picker with simulated clicks and checks its open list, the selection bound to
 * it, its stacking numbers and its animated frame. PickerWindow hands its Published selection to
 * the picker, so a row's choice can be read there and a value written there shows in the label.
 * Header clicks go to the uppermost widget at that spot, so an open dimming layer can take them
 * instead. With a ManualAnimationClock a test moves time itself and can look at half-open states;
 * without one, animations are disabled and the end state can be compared straight after a click.
 */
#include "MoreUI/DropDown/DropDownItem.h"
#include "MoreUI/DropDown/DropDownModifier.h"
#include "MoreUI/DropDown/KavDropDown.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QTest>

using namespace MoreUI;

namespace {

DDConfig config(qint64 threshold, DDConfig::DropDownPickerState type = DDConfig::DropDownPickerState::bottom)
{
    // The 28 and "Choose" come back in expected values, as a scroll area's height of 5 * 28 = 140
    // and as the label before a choice, so they must change together.
    return { 180, 28, 8, threshold, QColor(240, 240, 240), QColor(0, 0, 0, 30), type, true, 8,
        QStringLiteral("chevron.down"), QStringLiteral("Choose") };
}

// Numbering starts at 0, so the text matches the index: names(3) ends with "Item 2", and index 1
// holds "Item 1".
std::vector<QString> names(int count)
{
    std::vector<QString> found;
    for (int i = 0; i < count; ++i)
        found.push_back(QStringLiteral("Item %1").arg(i));
    return found;
}

// A click where the header is, on whatever lies uppermost there.
void clickHeader(KavDropDownView &picker)
{
    // Looking up the child from the window, rather than clicking the picker itself, lets a layer
    // lying over the header receive the click as it would from a real mouse. The point is then
    // mapped into that child's own coordinates.
    QWidget *window = picker.window();
    const QPoint at = picker.dropDown()->mapTo(window, picker.dropDown()->rect().center());
    QWidget *target = window->childAt(at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
}

// A window with the picker near its top, animations off unless a clock is given.
struct PickerWindow
{
    QWidget window;
    Vodoziriru::Published<std::optional<QString>> selection { nullptr, std::nullopt };
    KavDropDown<QString> *picker;

    PickerWindow(DDConfig config, std::vector<QString> items, const AnimationClock *clock = nullptr)
    {
        window.resize(400, 500);
        auto *layout = new QVBoxLayout(&window);
        // The space above leaves room for a list that opens upwards.
        layout->addSpacing(200);
        picker = clock ? new KavDropDown<QString>(config, std::move(items), selection, nullptr, *clock)
                       : new KavDropDown<QString>(config, std::move(items), selection);
        layout->addWidget(picker, 0, Qt::AlignLeft);
        layout->addStretch();
        // Without a clock to advance, a running animation would make the comparisons made right
        // after a click depend on timing.
        if (!clock)
            setAnimationsDisabled(&window);
        window.show();
    }
};

} // namespace

class tst_KavDropDown : public QObject
{
    Q_OBJECT
private slots:
    void listScrollsFromTheThreshold_data();
    void listScrollsFromTheThreshold();
    void rowClickSelectsAndCloses();
    void outsideClickClosesWithoutRestacking();
    void lastClickedStacksAbove();
    void opensUpwardsSlidingFromBehindTheHeader();
    void hoveredRowMovesIn();
};

void tst_KavDropDown::listScrollsFromTheThreshold_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("scrollHeight"); // -1: no scroll area
    // The list scrolls when the count reaches the threshold, not first when it passes it: 5 items
    // at threshold 5 get a scroll area, 4 do not. By the same rule 0 items at threshold 0 get one
    // of height 0, while 0 items at threshold 3 get none.
    QTest::newRow("as many as the threshold") << 5 << 5 << 5 * 28;
    QTest::newRow("one fewer") << 4 << 5 << -1;
    QTest::newRow("threshold 0, no items") << 0 << 0 << 0;
    QTest::newRow("no items") << 0 << 3 << -1;
}

void tst_KavDropDown::listScrollsFromTheThreshold()
{
    QFETCH(int, items);
    QFETCH(int, threshold);
    QFETCH(int, scrollHeight);
    PickerWindow host(config(threshold), names(items));
    clickHeader(*host.picker);
    QWidget *list = host.picker->dropDown()->openList();
    QVERIFY(list && list->isVisible());
    auto *scroll = list->findChild<QScrollArea *>();
    QCOMPARE(scroll ? scroll->height() : -1, scrollHeight);
    QCOMPARE(int(list->findChildren<DropDownItem *>().size()), items);
    if (items == 0)
        QCOMPARE(list->sizeHint().height(), 20 + (scroll ? scrollHeight : 0)); // its padding alone
}

void tst_KavDropDown::rowClickSelectsAndCloses()
{
    PickerWindow host(config(10), names(3));
    QVERIFY(host.picker->showsEmptyText());
    QCOMPARE(host.picker->labelText(), QStringLiteral("Choose"));
    clickHeader(*host.picker);
    QVERIFY(host.picker->isExpanded());
    QCOMPARE(host.picker->chevronRotation(), -180.0);
    // The rows are found in the order they became children, so index 1 is expected to be the row
    // for "Item 1".
    DropDownItem *row = host.picker->dropDown()->openList()->findChildren<DropDownItem *>()[1];
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QCOMPARE(host.selection.get(), std::optional(QStringLiteral("Item 1")));
    QVERIFY(!host.picker->isExpanded());
    QVERIFY(!host.picker->showsEmptyText());
    QCOMPARE(host.picker->labelText(), QStringLiteral("Item 1"));
    // isExpanded() turns false with the click, but the frame may go later, so this waits for it
    // with the event loop running.
    QTRY_VERIFY(!host.picker->dropDown()->openFrame());
    QCOMPARE(host.picker->chevronRotation(), 0.0);

    host.selection = QStringLiteral("Elsewhere"); // not among the items, shown all the same
    QCOMPARE(host.picker->labelText(), QStringLiteral("Elsewhere"));
}

void tst_KavDropDown::outsideClickClosesWithoutRestacking()
{
    PickerWindow host(config(10), names(3));
    clickHeader(*host.picker);
    const double stacked = host.picker->dropDown()->zIndex();
    QCOMPARE(stacked, 1001.0);
    QWidget *dim = host.picker->dropDown()->dimLayer();
    QVERIFY(dim && dim->geometry() == host.window.rect());
    // The point lies near the bottom right corner of the 400 by 500 window, away from the picker
    // at the left.
    QTest::mouseClick(dim, Qt::LeftButton, {}, QPoint(390, 490));
    QVERIFY(!host.picker->isExpanded());
    // Closing from outside takes no new stacking number; both the picker and the window's counter
    // stay at 1001.
    QCOMPARE(host.picker->dropDown()->zIndex(), stacked);
    QCOMPARE(DropDownModifier::windowIndex(&host.window), 1001.0);
    QTRY_VERIFY(!host.picker->dropDown()->dimLayer());
    QVERIFY(!host.selection.get());
}

void tst_KavDropDown::lastClickedStacksAbove()
{
    PickerWindow host(config(10), names(3));
    Vodoziriru::Published<std::optional<QString>> other(nullptr, std::nullopt);
    auto *second = new KavDropDown<QString>(config(10), names(2), other);
    host.window.layout()->addWidget(second);
    // Shown at once, because childAt() passes over hidden widgets and a child added to a visible
    // window would otherwise wait for the event loop.
    second->show();
    // Each header click takes the next number, whether it opens or closes: second opens with 1001
    // and closes with 1002, then the first opens with 1003. The click caught by the dimming layer
    // takes none, so the last opening gets 1004.
    clickHeader(*second);
    clickHeader(*second);
    clickHeader(*host.picker);
    QCOMPARE(second->dropDown()->zIndex(), 1002.0);
    QCOMPARE(host.picker->dropDown()->zIndex(), 1003.0);
    clickHeader(*second); // while the first is open: its dimming layer takes the click
    QVERIFY(!host.picker->isExpanded());
    QVERIFY(!second->isExpanded());
    QTRY_VERIFY(!host.picker->dropDown()->openFrame());
    clickHeader(*second);
    QVERIFY(second->isExpanded());
    // A parent's child list is also its stacking order, later children lying above earlier ones.
    // The frame must come after the dimming layer, or the layer would cover the list.
    const QObjectList stack = host.window.children();
    QVERIFY(stack.indexOf(second->dropDown()->openFrame()) > stack.indexOf(second->dropDown()->dimLayer()));
    QCOMPARE(second->dropDown()->zIndex(), 1004.0);
}

void tst_KavDropDown::opensUpwardsSlidingFromBehindTheHeader()
{
    // Declared before the window, so that the clock outlives the widgets that run on it.
    ManualAnimationClock clock;
    PickerWindow host(config(10, DDConfig::DropDownPickerState::top), names(3), &clock);
    // Measured in window coordinates before the click, as the fixed reference for the frame's
    // later geometry.
    const QRect header(
        host.picker->dropDown()->mapTo(&host.window, QPoint(0, 0)), host.picker->dropDown()->size());
    clickHeader(*host.picker);
    QWidget *frame = host.picker->dropDown()->openFrame();
    QCOMPARE(frame->geometry().bottom(), header.bottom());
    QCOMPARE(frame->height(), header.height()); // nothing shown yet
    clock.advance(0.08);
    QTRY_VERIFY(frame->height() > header.height());
    QVERIFY(host.picker->dropDown()->openness() < 0.95);
    QCOMPARE(frame->geometry().bottom(), header.bottom()); // it grows upwards only
    // Long enough for the animation to settle, after which the frame's top lies one list height
    // above the header.
    clock.advance(3);
    const QWidget *list = host.picker->dropDown()->openList();
    QTRY_COMPARE(frame->geometry().top(), header.top() - list->height());
    QCOMPARE(host.picker->chevronRotation(), -180.0);
    // QRect::bottom() is the last row inside, hence the + 1. With a list 100 high at the frame's
    // top, bottom() is 99 and the header starts 100 below the frame's top.
    QCOMPARE(list->geometry().bottom() + 1, header.top() - frame->geometry().top());
}

void tst_KavDropDown::hoveredRowMovesIn()
{
    ManualAnimationClock clock;
    // The two rows differ in their second argument alone: with true, hovering moves the text in by
    // 7 and raises the opacity to 1.0; with false, they stay at 0 and 0.9.
    DropDownItem row(
        QStringLiteral("Item"), true, [] {}, nullptr, clock);
    DropDownItem still(
        QStringLiteral("Item"), false, [] {}, nullptr, clock);
    for (DropDownItem *item : { &row, &still }) {
        // The enter event is sent by hand, so neither row has to be shown or lie under the real
        // pointer.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(item, &enter);
    }
    clock.advance(0.2);
    QTRY_COMPARE(row.textInset(), 7.0);
    QCOMPARE(row.shownOpacity(), 1.0);
    QCOMPARE(still.textInset(), 0.0);
    QCOMPARE(still.shownOpacity(), 0.9);
}

QTEST_MAIN(tst_KavDropDown)
#include "tst_KavDropDown.moc"
