/*
 * Checks the card's wiggle and its close button. The pose is tested as a plain function of time,
 * then a real card is shown and hidden to count how often the wiggle starts, with and without
 * reduced motion. The reduce-motion flag is shared by the whole process, so the cleanup slot
 * clears it after each test.
 */
#include "Tavelune/WhatsNew/PromoCard.h"

#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QTest>

using namespace Tavelune;

class tst_PromoCard : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { MoreUI::AccessibilityFlags::shared().setReduceMotion(false); }
    void pose();
    void wigglesEachTimeItComesOnScreen();
    void reduceMotionKeepsItStill();
    void closeHitArea();
};

void tst_PromoCard::pose()
{
    for (double t : { 0.0, 0.3, 0.45, WigglePose::duration, 2.0 }) {
        // QCOMPARE on doubles is relative, so next to 0.0 only an exact zero passes: near rest is
        // not enough at these times.
        QCOMPARE(WigglePose::at(t).angle, 0.0);
        QCOMPARE(WigglePose::at(t).scale, 1.0);
    }
    QCOMPARE(WigglePose::at(0.54).angle, -9.0);
    QCOMPARE(WigglePose::at(0.68).angle, 8.0);
    QVERIFY(qAbs(WigglePose::at(0.63).scale - 1.07) < 0.01);
    QVERIFY(qAbs(WigglePose::at(1.27).angle) < 0.1);
    // Samples in steps of 0.01 to catch an overshoot between the poses above.
    double largest = 1;
    for (double t = 0; t < 1.3; t += 0.01)
        largest = std::max(largest, WigglePose::at(t).scale);
    QVERIFY(largest <= 1.07 + 1e-9);
}

void tst_PromoCard::wigglesEachTimeItComesOnScreen()
{
    PromoCard card([] {});
    card.show();
    QCOMPARE(card.wiggleRuns(), 1);
    card.hide();
    card.show();
    QCOMPARE(card.wiggleRuns(), 2);
}

void tst_PromoCard::reduceMotionKeepsItStill()
{
    MoreUI::AccessibilityFlags::shared().setReduceMotion(true);
    PromoCard card([] {});
    card.show();
    card.hide();
    card.show();
    QCOMPARE(card.wiggleRuns(), 0);
    QCOMPARE(card.pose().angle, 0.0);
}

void tst_PromoCard::closeHitArea()
{
    int closed = 0;
    PromoCard card([&closed] { ++closed; });
    card.show();
    QAbstractButton &close = card.closeButton();
    // The 20 × 20 circle sits 4 in from every side of the button.
    QCOMPARE(close.size(), QSize(28, 28));
    // Both corner pixels lie outside the drawn circle yet must close the card, so the hit area is
    // the full square.
    QTest::mouseClick(&close, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseClick(&close, Qt::LeftButton, {}, QPoint(27, 27));
    QCOMPARE(closed, 2);
}

QTEST_MAIN(tst_PromoCard)
#include "tst_PromoCard.moc"
