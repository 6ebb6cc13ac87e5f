/*
 * Drives buttons in the fancy, scale and highlight styles through hover, press and release, then
 * checks painted pixels and the animated values "kav.hover" and "kav.scale". The tests advance the
 * kit's clock themselves, so a value partway through an animation can be compared with an exact
 * number. Where only the end look matters, they settle the kit first.
 */
#include "ButtonTestKit.h"

#include "MoreUI/Styles/BtnKavStyle.h"

using namespace MoreUI;

class tst_BtnKavStyles : public QObject
{
    Q_OBJECT
private slots:
    void stateToLook_data();
    void stateToLook();
    void fancyPressFollowsTheSpringAtDoubleSpeed();
    void scalePulsesOnReleaseAndCatchesAQuickSecondRelease();
    void highlightColourIsFixedOnFirstUse();
};

namespace {

// Any name other than "fancy" and "scale" yields the red highlight style, so a misspelt name in a
// data row would test that one.
std::shared_ptr<ButtonStyle> makeStyle(const QString &name)
{
    if (name == QLatin1String("fancy"))
        return BtnKavStyle::standard();
    if (name == QLatin1String("scale"))
        return BtnKavStyle::scale();
    return std::make_shared<BtnKavStylesSet::Highlight>(QColor(255, 0, 0));
}

} // namespace

void tst_BtnKavStyles::stateToLook_data()
{
    // The label block spans x 10...110 around the centre x 60; x 11 lies inside
    // it at scale 1 and outside at 0.95; x 7 lies inside only above 1.06.
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<QColor>("at11");
    QTest::addColumn<QColor>("at7");
    QTest::addColumn<QColor>("corner");
    // The faded grey is what black at 80 percent opacity leaves on white: 255 * 0.2 = 51.
    const QColor white(255, 255, 255), black(0, 0, 0), faded(51, 51, 51), red(255, 0, 0);
    QTest::newRow("fancy at rest is faded")
        << "fancy" << false << false << true << faded << faded << white << white;
    QTest::newRow("fancy hovered") << "fancy" << true << false << true << black << black << white << white;
    // At 0.95 the half width of 50 becomes 47.5, so the label starts at x 12.5 and x 11 turns
    // white.
    QTest::newRow("fancy pressed shrinks")
        << "fancy" << true << true << true << black << white << white << white;
    QTest::newRow("fancy disabled looks at rest")
        << "fancy" << false << false << false << faded << faded << white << white;
    QTest::newRow("highlight at rest has none")
        << "highlight" << false << false << true << black << black << white << white;
    QTest::newRow("highlight hovered")
        << "highlight" << true << false << true << black << black << red << red;
    // The label shrinks away from x 11, and red shows there because the highlight behind it keeps
    // its size.
    QTest::newRow("highlight pressed keeps it whole")
        << "highlight" << true << true << true << black << red << red << red;
    QTest::newRow("scale hovered grows")
        << "scale" << true << false << true << black << black << black << white;
    // Holding the button down leaves this style at scale 1; its pulse begins with the release.
    QTest::newRow("scale pressed stays")
        << "scale" << false << true << true << black << black << white << white;
}

void tst_BtnKavStyles::stateToLook()
{
    QFETCH(QString, style);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QColor, centre);
    QFETCH(QColor, at11);
    QFETCH(QColor, at7);
    QFETCH(QColor, corner);
    ButtonTestKit kit(makeStyle(style));
    kit.button.setEnabled(enabled);
    kit.hover(hovered);
    if (pressed)
        kit.press();
    // Without settling, the pixels would show a frame from the middle of the animation.
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), centre));
    QVERIFY(ButtonTestKit::near(kit.pixel(11, 30), at11));
    QVERIFY(ButtonTestKit::near(kit.pixel(7, 30), at7));
    QVERIFY(ButtonTestKit::near(kit.pixel(1, 30), corner));
}

void tst_BtnKavStyles::fancyPressFollowsTheSpringAtDoubleSpeed()
{
    ButtonTestKit kit(BtnKavStyle::standard());
    kit.hover(true);
    // The clock has not moved since the hover began, so the value is still 0. The steps that
    // follow show a linear fade of 0.2 s: half way after 0.1 s, complete after 0.2 s.
    QCOMPARE(kit.button.animatedValue("kav.hover"), 0.0);
    kit.clock.advance(0.1);
    QCOMPARE(kit.button.animatedValue("kav.hover"), 0.5);
    kit.clock.advance(0.1);
    QCOMPARE(kit.button.animatedValue("kav.hover"), 1.0);
    kit.press();
    const Spring spring { 0.5, 0.5 };
    kit.clock.advance(0.05);
    // The scale goes from 1.0 towards 0.95, a distance of 0.05. Double speed means that 0.05 s on
    // the clock reads the spring at 0.1 s.
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0 - 0.05 * spring.value(0.1));
    kit.settle();
    QCOMPARE(kit.button.animatedValue("kav.scale"), 0.95);
    kit.release();
    kit.settle();
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0);
}

void tst_BtnKavStyles::scalePulsesOnReleaseAndCatchesAQuickSecondRelease()
{
    ButtonTestKit kit(BtnKavStyle::scale());
    kit.press();
    kit.release();
    // The label is still shrinking just before 0.3 s, when the return starts; 0.2 s later it must
    // have climbed back above 0.9.
    kit.clock.advance(0.29);
    QCOMPARE_LT(kit.button.animatedValue("kav.scale"), 0.9);
    kit.clock.advance(0.2);
    QCOMPARE_GT(kit.button.animatedValue("kav.scale"), 0.9);
    kit.settle();
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0);

    // A second release 0.2 s after the first: the first return lands 0.1 s
    // after the second release and the label is back at 1.0.
    kit.press();
    kit.release();
    kit.clock.advance(0.2);
    kit.press();
    kit.release();
    kit.clock.advance(0.1);
    // Taken 0.3 s after the first release, just as its return starts. The scale must be higher
    // 0.15 s later, which shows that this return overrides the shrink begun by the second release.
    const double beforeFirstReturn = kit.button.animatedValue("kav.scale");
    kit.clock.advance(0.15);
    QCOMPARE_GT(kit.button.animatedValue("kav.scale"), beforeFirstReturn);
    kit.settle();
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0);
    kit.hover(true);
    kit.settle();
    // Black at x 6 needs a scale of at least 1.08, since 60 - 50 * 1.08 = 6.
    QCOMPARE(kit.pixel(6, 30), QColor(0, 0, 0));
}

void tst_BtnKavStyles::highlightColourIsFixedOnFirstUse()
{
    ButtonTestKit kit(std::make_shared<BtnKavStylesSet::Highlight>(QColor(255, 0, 0)));
    // The blue style replaces the red one before any hover, yet the highlight comes out red: the
    // button keeps the colour of the first style it was given.
    kit.button.setButtonStyle(std::make_shared<BtnKavStylesSet::Highlight>(QColor(0, 0, 255)));
    kit.hover(true);
    kit.settle();
    QCOMPARE(kit.pixel(1, 30), QColor(255, 0, 0));
}

QTEST_MAIN(tst_BtnKavStyles)
#include "tst_BtnKavStyles.moc"
