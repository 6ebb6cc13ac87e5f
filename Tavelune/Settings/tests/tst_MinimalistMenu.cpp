/*
 * Tests a dropdown that joins two option lists in one menu, and the menu face with its text and
 * hover colours. The helper dropdown() ties a widget to a Picked through a getter and a setter, so
 * a test opens the menu, triggers its actions and reads the outcome from that struct. The face
 * tests need no options and build a MinimalistMenu directly.
 */
#include "Tavelune/Settings/MinimalistDropdownWithDivider.h"

#include <QMenu>
#include <QTest>

using namespace Tavelune;

class tst_MinimalistMenu : public QObject
{
    Q_OBJECT
private slots:
    void dividerOnlyBetweenTwoLists_data();
    void dividerOnlyBetweenTwoLists();
    void checkmarkAndRepeatedChoice();
    void faceAndAccessibility();
    void hoverHighlight();
};

namespace {

// The selection lives outside the widget, as it would in an application. The call count tells a
// repeated choice of the same value from no choice at all.
struct Picked
{
    int selection = 1;
    int calls = 0;
};

// The caller owns the result. The callbacks hold a reference to picked, so it must outlive the
// widget; the tests declare it first for that reason.
MinimalistDropdownWithDivider *dropdown(Picked &picked, std::vector<int> primary, std::vector<int> secondary,
    std::optional<QString> label = std::nullopt)
{
    return new MinimalistDropdownWithDivider(
        { [&picked] { return picked.selection; },
            [&picked](int option) {
                picked.selection = option;
                ++picked.calls;
            } },
        std::move(primary), std::move(secondary),
        [](int option) { return QStringLiteral("Option %1").arg(option); }, std::move(label), std::nullopt);
}

} // namespace

void tst_MinimalistMenu::dividerOnlyBetweenTwoLists_data()
{
    QTest::addColumn<std::vector<int>>("primary");
    QTest::addColumn<std::vector<int>>("secondary");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("separators");
    // The separator counts as an action: two options, one separator and one more option make 4.
    QTest::newRow("both") << std::vector { 1, 2 } << std::vector { 9 } << 4 << 1;
    QTest::newRow("no secondary") << std::vector { 1, 2 } << std::vector<int>() << 2 << 0;
    QTest::newRow("no primary") << std::vector<int>() << std::vector { 9 } << 1 << 0;
    QTest::newRow("empty") << std::vector<int>() << std::vector<int>() << 0 << 0;
}

void tst_MinimalistMenu::dividerOnlyBetweenTwoLists()
{
    QFETCH(std::vector<int>, primary);
    QFETCH(std::vector<int>, secondary);
    QFETCH(int, items);
    QFETCH(int, separators);
    Picked picked;
    std::unique_ptr<MinimalistDropdownWithDivider> menu(dropdown(picked, primary, secondary));
    menu->openMenu();
    const QList<QAction *> actions = menu->menu().actions();
    QCOMPARE(actions.size(), items);
    QCOMPARE(std::count_if(actions.begin(), actions.end(), [](QAction *a) { return a->isSeparator(); }),
        separators);
    menu->menu().close();
}

void tst_MinimalistMenu::checkmarkAndRepeatedChoice()
{
    Picked picked;
    picked.selection = 5; // in no list
    std::unique_ptr<MinimalistDropdownWithDivider> menu(dropdown(picked, { 1, 2 }, { 9 }));
    // The face shows the title of the selected value even though no menu item stands for it, so no
    // item may be checked below.
    QCOMPARE(menu->faceText(), QStringLiteral("Option 5"));
    menu->openMenu();
    for (QAction *action : menu->menu().actions())
        QVERIFY(!action->isChecked());
    menu->menu().actions().at(1)->trigger();
    QCOMPARE(picked.selection, 2);
    menu->refresh();
    menu->openMenu();
    // Index 1 is option 2, the second of the primary list. It is looked up again so that the check
    // is made on the reopened menu.
    QAction *second = menu->menu().actions().at(1);
    QVERIFY(second->isChecked());
    // Choosing the checked item chooses it again.
    second->trigger();
    // The second choice leaves the selection at 2, so only the count shows that the setter ran
    // again.
    QCOMPARE(picked.calls, 2);
    QCOMPARE(picked.selection, 2);
    menu->menu().close();
}

void tst_MinimalistMenu::faceAndAccessibility()
{
    Picked picked;
    std::unique_ptr<MinimalistDropdownWithDivider> anonymous(dropdown(picked, { 1 }, {}));
    QCOMPARE(anonymous->accessibleName(), QStringLiteral("Dropdown, Option 1"));
    QCOMPARE(anonymous->accessibleDescription(), QString());
    std::unique_ptr<MinimalistDropdownWithDivider> named(
        dropdown(picked, { 1 }, {}, QStringLiteral("End sound")));
    QCOMPARE(named->accessibleName(), QStringLiteral("End sound, Option 1"));

    // A long text is shortened in the middle, on one line.
    MinimalistMenu face([](QMenu &) {}, std::nullopt, std::nullopt);
    face.setFaceText(QStringLiteral("The beginning of a long option text and its end"));
    // Too narrow for the whole text, which forces the shortening.
    face.resize(120, face.sizeHint().height());
    const QString drawn = face.drawnFaceText();
    QVERIFY(drawn.startsWith(QStringLiteral("The")));
    QVERIFY(drawn.endsWith(QStringLiteral("end")));
    QVERIFY(drawn.contains(QChar(0x2026)));
}

void tst_MinimalistMenu::hoverHighlight()
{
    MinimalistMenu face([](QMenu &) {}, std::nullopt, std::nullopt);
    QCOMPARE(face.hoverFill().alpha(), 0);
    // Alpha is compared as a rounded byte: 0.1 * 255 = 25.5 gives 26, and the hover value 0.08 *
    // 255 = 20.4 gives 20.
    QCOMPARE(face.chevronFill().alpha(), qRound(0.1 * 255));
    // Enter and leave are sent straight to the widget, so the test needs neither a shown window
    // nor the real pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&face, &enter);
    QVERIFY(face.isHovered());
    QCOMPARE(face.hoverFill().alpha(), qRound(0.08 * 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&face, &leave);
    QCOMPARE(face.hoverFill().alpha(), 0);
}

QTEST_MAIN(tst_MinimalistMenu)
#include "tst_MinimalistMenu.moc"
