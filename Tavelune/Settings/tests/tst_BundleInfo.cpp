/*
 * Checks that infoString() gives back a stored string unchanged, spaces included, and a warning
 * sign when the key is absent or its value is not a string. Each data row supplies the dictionary,
 * the key and the expected text.
 */
#include "Tavelune/Settings/BundleInfo.h"

#include <QTest>

using namespace Tavelune;

class tst_BundleInfo : public QObject
{
    Q_OBJECT
private slots:
    void infoString_data();
    void infoString();
};

void tst_BundleInfo::infoString_data()
{
    QTest::addColumn<QVariantMap>("info");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QString warning = QString::fromUtf8("\u26a0\ufe0f");
    QTest::newRow("text as stored") << QVariantMap { { "CFBundleShortVersionString", " 1.5.1 " } }
                                    << "CFBundleShortVersionString"
                                    << " 1.5.1 ";
    QTest::newRow("absent") << QVariantMap { { "CFBundleShortVersionString", "1.5" } } << "CFBundleVersion"
                            << warning;
    // QVariant could turn 42 into the text "42", so this row makes sure that a number is not
    // converted but answered with the warning sign.
    QTest::newRow("a number") << QVariantMap { { "CFBundleVersion", 42 } } << "CFBundleVersion" << warning;
    QTest::newRow("a list") << QVariantMap { { "CFBundleVersion", QVariantList { "1" } } }
                            << "CFBundleVersion" << warning;
    QTest::newRow("empty dictionary") << QVariantMap() << "CFBundleVersion" << warning;
}

void tst_BundleInfo::infoString()
{
    QFETCH(QVariantMap, info);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(Tavelune::infoString(Vodoziriru::Bundle(info), key), text);
}

QTEST_MAIN(tst_BundleInfo)
#include "tst_BundleInfo.moc"
