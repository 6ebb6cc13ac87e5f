/*
 * Checks the bundle texts, the mapping of machine names to CPU types and the lookup of the primary
 * network interface. The lookups take their input as arguments (a property map, a machine name, a
 * root folder), so the results don't depend on the computer running the tests. Only the checks on
 * the main bundle read the program's own data.
 */
#include "Vodoziriru/System/Bundle.h"
#include "Vodoziriru/System/Device.h"

#include "TestSupport/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Vodoziriru;

class tst_Device : public QObject
{
    Q_OBJECT
private slots:
    void bundleTexts();
    void architecture_data();
    void architecture();
    void macAddressOfDefaultRouteInterface();
    void noPrimaryInterfaceGivesEmptyText();
};

void tst_Device::bundleTexts()
{
    // Expected where a text can't be had: the bundle below has no name, and its version is the
    // number 12, not a string.
    const QString warning = QString::fromUtf8("\xE2\x9A\xA0\xEF\xB8\x8F");
    const Bundle bundle({ { "CFBundleVersion", 12 }, { "NSHumanReadableCopyright", "a\\nb\nc" } });
    QCOMPARE(bundle.appName(), warning);
    QCOMPARE(bundle.appBuild(), warning);
    QCOMPARE(bundle.copyright(), QString("a\nb\nc"));
    QCOMPARE(Bundle::main().appName(), QString("Tavelune"));
    QVERIFY(!Bundle::main().appVersionLong().isEmpty());
}

void tst_Device::architecture_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<CPUType>("expected");
    QTest::newRow("x86_64") << "x86_64" << CPUType::x86;
    QTest::newRow("i686") << "i686" << CPUType::x86;
    QTest::newRow("aarch64") << "aarch64" << CPUType::arm;
    QTest::newRow("armv7l") << "armv7l" << CPUType::arm;
    // A machine name of neither family gives undefined and is no failure.
    QTest::newRow("riscv64") << "riscv64" << CPUType::undefined;
}

void tst_Device::architecture()
{
    QFETCH(QString, machine);
    QFETCH(CPUType, expected);
    QCOMPARE(CPU::architecture(machine), expected);
}

void tst_Device::macAddressOfDefaultRouteInterface()
{
    // docker0 has a default route too, but no backing device.
    const QString root = TAVELUNE_FIXTURE("netroot");
    QCOMPARE(Network::FindEthernetInterfaces(root).value(), QStringList { "enp3s0" });
    QCOMPARE(Network::macAddress(root), QString("00:1a:2b:3c:4d:5e"));
}

void tst_Device::noPrimaryInterfaceGivesEmptyText()
{
    QTemporaryDir empty;
    // With nothing under the root the lookup fails, and macAddress turns that failure into an
    // empty text.
    QVERIFY(!Network::FindEthernetInterfaces(empty.path()));
    QCOMPARE(Network::macAddress(empty.path()), QString());
}

QTEST_GUILESS_MAIN(tst_Device)
#include "tst_Device.moc"
