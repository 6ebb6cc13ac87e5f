#include "ButtonTestKit.h"

#include "MoreUI/Styles/BtnKavStyle.h"

using namespace MoreUI;

class tst_BtnKavTavelune : public QObject
{
    Q_OBJECT
private slots:
    void hoverFadesTheLabelInOverHalfASecond();
    void pressSpringsToOneAndReleaseToNinetyFive();
};

void tst_BtnKavTavelune::hoverFadesTheLabelInOverHalfASecond()
{
    ButtonTestKit kit(BtnKavStyle::tavelune());
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), QColor(51, 51, 51)));
    kit.hover(true);
    kit.clock.advance(0.25);
    QCOMPARE(kit.button.animatedValue("kav.hover"), 0.5);
    kit.clock.advance(0.25);
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), QColor(0, 0, 0)));
    kit.hover(false);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(60, 30), QColor(51, 51, 51)));
}

void tst_BtnKavTavelune::pressSpringsToOneAndReleaseToNinetyFive()
{
    ButtonTestKit kit(BtnKavStyle::tavelune());
    kit.hover(true);
    kit.settle();

    // A button at rest is already at 1.0: the first press shows nothing.
    kit.press();
    kit.clock.advance(0.05);
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0);
    kit.settle();
    QVERIFY(ButtonTestKit::near(kit.pixel(11, 30), QColor(0, 0, 0)));

    // The release shrinks the label by the spring at double speed, and it stays shrunk.
    kit.release();
    const Spring spring { 0.5, 0.5 };
    kit.clock.advance(0.05);
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0 - 0.05 * spring.value(0.1));
    kit.settle();
    QCOMPARE(kit.button.animatedValue("kav.scale"), 0.95);
    QVERIFY(ButtonTestKit::near(kit.pixel(11, 30), QColor(255, 255, 255)));

    // The next press brings it back to full size.
    kit.press();
    kit.settle();
    QCOMPARE(kit.button.animatedValue("kav.scale"), 1.0);

    // The initial scale is the caller's.
    ButtonTestKit small(std::make_shared<BtnKavStylesSet::Tavelune>(0.5));
    QVERIFY(ButtonTestKit::near(small.pixel(20, 30), QColor(255, 255, 255)));
    QVERIFY(ButtonTestKit::near(small.pixel(60, 30), QColor(51, 51, 51)));
}

QTEST_MAIN(tst_BtnKavTavelune)
#include "tst_BtnKavTavelune.moc"
