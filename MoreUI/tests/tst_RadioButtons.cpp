/*
 * Checks radio buttons bound to a published value in both directions: writing the value changes
 * which button is on, and clicking a button writes the value. A value outside the offered cases is
 * allowed and leaves every button off. The untyped group is used alone where only labels or
 * drawing matter.
 */
#include "MoreUI/Controls/RadioButtons.h"

#include <QRadioButton>
#include <QTest>

using namespace MoreUI;

namespace {

enum class Speed { slow, normal, fast, warp };

// RadioButtons<Speed> takes its labels from here. It finds the function through the namespace
// Speed lives in, so the two must stay together.
QString toString(Speed speed)
{
    switch (speed) {
    case Speed::slow:
        return QStringLiteral("slow");
    case Speed::normal:
        return QStringLiteral("normal");
    case Speed::fast:
        return QStringLiteral("fast");
    case Speed::warp:
        return QStringLiteral("warp");
    }
    return {};
}

// The on/off states in button order, so one comparison also catches a second button left on.
QList<bool> shownOn(const RadioButtonGroup &group)
{
    QList<bool> on;
    for (QRadioButton *button : group.buttons())
        on << button->isChecked();
    return on;
}

} // namespace

class tst_RadioButtons : public QObject
{
    Q_OBJECT
private slots:
    void showsTheBoundChoice();
    void clickWritesTheChoice();
    void noCasesShowNothing();
    void anAmpersandIsShownNotAMnemonic();
    void ringsStandOutOnADarkWindow();
};

// In a dark window each ring is drawn lighter than the window around it.
void tst_RadioButtons::ringsStandOutOnADarkWindow()
{
    QWidget window;
    const QColor background(30, 30, 32);
    // Set before the group is made as a child, which inherits it. QPalette works out the other
    // roles from this one dark colour.
    window.setPalette(QPalette(background));
    auto *group = new RadioButtonGroup({ QStringLiteral("focus") }, &window);
    group->adjustSize();
    const QImage image = group->grab().toImage();
    // Only the leftmost columns, at most 20, are searched, to keep to the ring and away from light
    // label text that would pass the test by itself.
    const int indicator = std::min(image.height(), 20);
    float lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < indicator; ++x)
            lightest = std::max(lightest, image.pixelColor(x, y).lightnessF());
    // The window's lightness is (30 + 32) / 2 / 255, about 0.12, so some ring pixel must exceed
    // about 0.27.
    QCOMPARE_GT(lightest, background.lightnessF() + 0.15);
}

void tst_RadioButtons::anAmpersandIsShownNotAMnemonic()
{
    // Qt reads a single & as a mnemonic and && as one shown &. Each & of the label is therefore
    // doubled, so two become four.
    RadioButtonGroup group({ QStringLiteral("R&D"), QStringLiteral("Q&&A") });
    QCOMPARE(group.buttons()[0]->text(), QStringLiteral("R&&D"));
    QCOMPARE(group.buttons()[1]->text(), QStringLiteral("Q&&&&A"));
    QVERIFY(group.buttons()[0]->shortcut().isEmpty());
    // Drawn as it reads: as wide as a button showing "R&D".
    const QRadioButton reads(QStringLiteral("R&&D"));
    QCOMPARE(group.buttons()[0]->sizeHint(), reads.sizeHint());
}

void tst_RadioButtons::showsTheBoundChoice()
{
    Vodoziriru::Published<Speed> selected(nullptr, Speed::normal);
    RadioButtons<Speed> group(selected, { Speed::slow, Speed::normal, Speed::fast });
    QCOMPARE(group.buttons().size(), 3);
    QCOMPARE(group.buttons()[2]->text(), QStringLiteral("fast"));
    QCOMPARE(shownOn(group), QList<bool>({ false, true, false }));
    selected = Speed::fast;
    QCOMPARE(shownOn(group), QList<bool>({ false, false, true }));
    // Qt refuses to uncheck the checked button of an exclusive group, so turning the last one off
    // needs more than setChecked(false).
    selected = Speed::warp; // not among the cases
    QCOMPARE(shownOn(group), QList<bool>({ false, false, false }));
}

void tst_RadioButtons::clickWritesTheChoice()
{
    // Starting outside the cases means no button is on, so the first click has to write a value
    // rather than confirm one.
    Vodoziriru::Published<Speed> selected(nullptr, Speed::warp);
    RadioButtons<Speed> group(selected, { Speed::slow, Speed::normal, Speed::fast });
    group.show();
    QTest::mouseClick(group.buttons()[0], Qt::LeftButton);
    QVERIFY(selected.get() == Speed::slow);
    QCOMPARE(shownOn(group), QList<bool>({ true, false, false }));
    // Clicking the button that is on keeps it on.
    QTest::mouseClick(group.buttons()[0], Qt::LeftButton);
    QCOMPARE(shownOn(group), QList<bool>({ true, false, false }));
    QTest::mouseClick(group.buttons()[2], Qt::LeftButton);
    QVERIFY(selected.get() == Speed::fast);
    QCOMPARE(shownOn(group), QList<bool>({ false, false, true }));
}

void tst_RadioButtons::noCasesShowNothing()
{
    Vodoziriru::Published<Speed> selected(nullptr, Speed::slow);
    RadioButtons<Speed> group(selected, {});
    QVERIFY(group.buttons().isEmpty());
    // An empty group takes no height, so no margin or spacing may remain.
    QCOMPARE(group.sizeHint().height(), 0);
}

QTEST_MAIN(tst_RadioButtons)
#include "tst_RadioButtons.moc"
