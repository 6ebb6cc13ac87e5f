/*
 * Checks that the shared lab features are off when nothing has switched them on, and that shared()
 * returns the same object again.
 */
#include "Tavelune/Timer/LabFeatures.h"

#include <QTest>

using Tavelune::LabFeatures;

class tst_LabFeatures : public QObject
{
    Q_OBJECT
private slots:
    void offInAFreshProcess();
};

void tst_LabFeatures::offInAFreshProcess()
{
    QVERIFY(!LabFeatures::shared().isOn());
    QVERIFY(LabFeatures::shared().isOff());
    QCOMPARE(&LabFeatures::shared(), &LabFeatures::shared());
}

QTEST_GUILESS_MAIN(tst_LabFeatures)
#include "tst_LabFeatures.moc"
