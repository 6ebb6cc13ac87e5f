/*
 * Exercises a combo box that is bound to a published value in both directions. Setting the value
 * moves the shown item, and a pick writes the element at the picked index back into the value,
 * after which the shown item follows from that value. The tests drive picks through one helper,
 * rebuild a control over stored defaults to see a choice survive, and feed the underlying picker
 * indexes it has no item for. The last two read styling back from item roles, fonts and the
 * graphics effect.
 */
#include "MoreUI/Controls/ColorMultiplyEffect.h"
#include "MoreUI/Controls/DropDown.h"
#include "MoreUI/Helpers/DefaultsPublished.h"

#include <QTest>

using namespace MoreUI;

namespace {

// The user picks the item at `index` from the open pop-up.
void pick(QComboBox &box, int index)
{
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the helper has
    // to emit it by hand after moving the index.
    box.setCurrentIndex(index);
    emit box.activated(index);
}

} // namespace

class tst_DropDown : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before the first test, so QStandardPaths already answers with its test
    // locations when the defaults suite is opened.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void showsTheBoundValue();
    void aDefaultsBackedChoiceIsKept();
    void pickWritesTheShownElement();
    void equalElementsShowTheFirst();
    void indexesOutsideTheItemsShowThePlaceholder();
    void styleColoursAndFonts();
    void colorMultiplyTintsTheControl();
};

void tst_DropDown::showsTheBoundValue()
{
    Vodoziriru::Published<int> minutes(nullptr, 25);
    DropDown<int> drop(minutes, { 15, 25, 50 });
    QCOMPARE(drop.count(), 3);
    QCOMPARE(drop.itemText(1), QStringLiteral("25"));
    QCOMPARE(drop.currentIndex(), 1);
    minutes = 50;
    QCOMPARE(drop.currentIndex(), 2);
    minutes = 90; // not among the choices
    // Index -1 is how QComboBox says that no item is current, so a value without a matching
    // element selects nothing instead of keeping the old item.
    QCOMPARE(drop.currentIndex(), -1);
    QVERIFY(drop.currentText().isEmpty());
    Vodoziriru::Published<int> none(nullptr, 1);
    DropDown<int> empty(none, {});
    QCOMPARE(empty.count(), 0);
    QCOMPARE(empty.currentIndex(), -1);
}

void tst_DropDown::pickWritesTheShownElement()
{
    Vodoziriru::Published<QString> sound(nullptr, QStringLiteral("rain"));
    DropDown<QString> drop(sound, { "rain", "fire", "river" });
    pick(drop, 2);
    QCOMPARE(sound.get(), QStringLiteral("river"));
    // After the list changes, a pick is read from the list on show.
    drop.setData({ "night", "train" });
    QCOMPARE(drop.currentIndex(), -1);
    // Index 1 was "fire" in the first list and is "train" in the new one, so the value written
    // below tells which list was read.
    pick(drop, 1);
    QCOMPARE(sound.get(), QStringLiteral("train"));
    QCOMPARE(drop.currentIndex(), 1);
}

void tst_DropDown::aDefaultsBackedChoiceIsKept()
{
    Platform::UserDefaults &defaults = Platform::UserDefaults::suite(QStringLiteral("tst_DropDown"));
    const std::vector<QString> sounds { "rain", "fire", "river" };
    {
        // The inner scope destroys the control and its value before the defaults are read, so the
        // second pair below can get the choice from nowhere but the suite.
        DefaultsPublished<QString> sound(nullptr, QStringLiteral("rain"), QStringLiteral("sound"), defaults);
        DropDown<QString> drop(sound, sounds);
        pick(drop, 1);
    }
    QCOMPARE(defaults.string(QStringLiteral("sound")), std::optional<QString>(QStringLiteral("fire")));
    // The fallback is "rain" again, which would show index 0. Index 1 therefore proves that the
    // stored "fire" won over the fallback.
    DefaultsPublished<QString> again(nullptr, QStringLiteral("rain"), QStringLiteral("sound"), defaults);
    DropDown<QString> drop(again, sounds);
    QCOMPARE(drop.currentIndex(), 1);
}

void tst_DropDown::equalElementsShowTheFirst()
{
    Vodoziriru::Published<QString> sound(nullptr, QStringLiteral("fire"));
    DropDown<QString> drop(sound, { "rain", "fire", "rain" });
    // Item 2 holds "rain", the same text as item 0. The pick writes "rain", and the lookup from
    // value to index then stops at the first match, so the box jumps to 0.
    pick(drop, 2);
    QCOMPARE(sound.get(), QStringLiteral("rain"));
    QCOMPARE(drop.currentIndex(), 0);
}

void tst_DropDown::indexesOutsideTheItemsShowThePlaceholder()
{
    PickerUiKitView picker({ "a", "b" }, {});
    picker.setPlaceholderText(QStringLiteral("choose"));
    QList<qsizetype> picks;
    connect(&picker, &PickerUiKitView::picked, this, [&](qsizetype i) { picks << i; });
    for (qsizetype outside : { qsizetype(-1), qsizetype(2), qsizetype(99) }) {
        // Starting from a real item each time makes the -1 below the result of the call under test
        // and not a leftover from the previous round.
        picker.showIndex(1);
        picker.showIndex(outside);
        QCOMPARE(picker.currentIndex(), -1);
    }
    // With two items, 5 lies past the end and -1 means no item. Neither may reach the picked
    // signal, whose receiver would use the index on its data.
    emit picker.activated(5);
    emit picker.activated(-1);
    QVERIFY(picks.isEmpty());
}

void tst_DropDown::styleColoursAndFonts()
{
    Vodoziriru::Published<int> value(nullptr, 1);
    DropDown<int> plain(value, { 1, 2 });
    QVERIFY(!plain.graphicsEffect());
    QVERIFY(!plain.itemData(0, Qt::ForegroundRole).isValid());
    const QFont ownFont = plain.font();
    DropDown<int> coloured(value, { 1, 2 }, DropDownStyle { std::nullopt, QColor(Qt::red), std::nullopt });
    QCOMPARE(coloured.itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(coloured.font(), ownFont); // the colour alone keeps the button's font
    QFont big = ownFont;
    big.setPointSize(30);
    DropDown<int> large(value, { 1, 2 }, DropDownStyle { big, std::nullopt, std::nullopt });
    QCOMPARE(large.font().pointSize(), 30);
    QCOMPARE(large.itemData(0, Qt::FontRole).value<QFont>().pointSize(), 30);
}

void tst_DropDown::colorMultiplyTintsTheControl()
{
    QWidget surface;
    surface.setAutoFillBackground(true);
    QPalette palette = surface.palette();
    palette.setColor(QPalette::Window, Qt::white);
    surface.setPalette(palette);
    surface.resize(20, 20);
    // Multiplying white by red keeps the red channel (255 × 255 / 255) and brings green and blue
    // to 0, so a white surface must come out pure red.
    surface.setGraphicsEffect(new ColorMultiplyEffect(QColor(255, 0, 0)));
    QCOMPARE(surface.grab().toImage().pixelColor(10, 10), QColor(Qt::red));
    Vodoziriru::Published<int> value(nullptr, 1);
    DropDown<int> tinted(value, { 1 }, DropDownStyle { std::nullopt, std::nullopt, QColor(Qt::red) });
    QVERIFY(qobject_cast<ColorMultiplyEffect *>(tinted.graphicsEffect()));
}

QTEST_MAIN(tst_DropDown)
#include "tst_DropDown.moc"
