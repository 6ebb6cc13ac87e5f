/*
 * Checks that OverlayState loads its on/off flag from the defaults store, writes it back as a Bool
 * and signals only real changes, while the hint count lives in memory alone. The tests share one
 * store through lofiDefaults(), so init() clears the key before each test function and data row. A
 * second, freshly built OverlayState plays the part of the next launch.
 */
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/OverlayState.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace LoFiPlayerKit;

class tst_OverlayState : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void storedSetting_data();
    void storedSetting();
    void everyWriteIsStoredOnlyChangesNotify();
    void tapsNotifyOnChange();
};

void tst_OverlayState::initTestCase()
{
    // Test mode points QStandardPaths at separate locations. It is switched on here because this
    // slot runs before the first init(), which already opens the defaults.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OverlayState::init()
{
    lofiDefaults().removeObject(OverlayState::enabledKey);
}

void tst_OverlayState::storedSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing stored") << QVariant() << false;
    QTest::newRow("on") << QVariant(true) << true;
    QTest::newRow("off") << QVariant(false) << false;
    QTest::newRow("number") << QVariant(1) << true;
    QTest::newRow("text") << QVariant(QStringLiteral("yes")) << true;
}

void tst_OverlayState::storedSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, enabled);
    Platform::UserDefaults &defaults = lofiDefaults();
    if (stored.isValid())
        defaults.set(OverlayState::enabledKey, stored);

    const OverlayState overlay;
    QCOMPARE(overlay.enabled(), enabled);
    QCOMPARE(overlay.hintUnlockCount(), qint64(0));
    // A stored value is written back as a Bool at once; nothing stored stays unwritten.
    if (stored.isValid()) {
        const QVariant written = defaults.object(OverlayState::enabledKey);
        QCOMPARE(written.typeId(), int(QMetaType::Bool));
        QCOMPARE(written.toBool(), enabled);
    } else
        QVERIFY(!defaults.contains(OverlayState::enabledKey));
}

void tst_OverlayState::everyWriteIsStoredOnlyChangesNotify()
{
    OverlayState overlay;
    QSignalSpy changes(&overlay, &OverlayState::objectWillChange);
    QSignalSpy enabledChanges(&overlay, &OverlayState::enabledChanged);

    // The flag is already false, so this write reaches the store without a signal.
    overlay.setEnabled(false);
    QCOMPARE(lofiDefaults().object(OverlayState::enabledKey), QVariant(false));
    QCOMPARE(changes.size(), 0);

    // Going from false to true signals once; the repeated true adds nothing, so both spies stay at
    // 1.
    overlay.setEnabled(true);
    overlay.setEnabled(true);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(enabledChanges.size(), 1);
    QCOMPARE(enabledChanges.at(0).at(0), QVariant(true));
    QCOMPARE(OverlayState().enabled(), true);
}

void tst_OverlayState::tapsNotifyOnChange()
{
    OverlayState overlay;
    QSignalSpy counts(&overlay, &OverlayState::hintUnlockCountChanged);
    // 0 to 1 signals, 1 to 1 does not, 1 to 2 does: three calls give two signals, the last
    // carrying 2.
    overlay.setHintUnlockCount(overlay.hintUnlockCount() + 1);
    overlay.setHintUnlockCount(1);
    overlay.setHintUnlockCount(2);
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts.at(1).at(0).toLongLong(), qint64(2));
    // The count is not kept across launches.
    QCOMPARE(OverlayState().hintUnlockCount(), qint64(0));
}

QTEST_GUILESS_MAIN(tst_OverlayState)
#include "tst_OverlayState.moc"
