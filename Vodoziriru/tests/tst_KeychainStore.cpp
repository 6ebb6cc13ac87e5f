/*
 * Tests saving, reading, replacing and deleting values in `KeychainStore` against a real Secret
 * Service. Most checks go through the store itself, while `itemCount` asks the service directly to
 * see what is really kept. The tests delete what they saved as their last step or along the way,
 * and those deletions are checked too.
 */
#include "Vodoziriru/Crypto/KeychainStore.h"
#include "Vodoziriru/Crypto/SecretService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QUuid>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

// Runs against the Secret Service of the session bus; every test uses a store
// name of its own so runs never see each other's items.
class tst_KeychainStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveReplacesAndReads_data();
    void saveReplacesAndReads();
    void missingAndDeleted();
    void storesAreSeparate();
    void unencodableValueKeepsOldOne();

private:
    static QString uniqueBundle()
    {
        return u"org.tavelune.test."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    // Looks past the store, since reading a value back wouldn't reveal a leftover duplicate.
    // Returns -1 when the service can't be opened or searched, so a failure is not taken for 0
    // items.
    static qsizetype itemCount(const QString &bundle, const QString &attr)
    {
        auto service = SecretService::open();
        if (!service)
            return -1;
        auto items = (*service)->searchItems({ { u"service"_s, bundle }, { u"account"_s, attr } });
        return items ? items->size() : -1;
    }
};

void tst_KeychainStore::initTestCase()
{
    // Skipping here skips the whole class. A bus without a working Secret Service is a failure
    // instead, reported just below.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    auto service = SecretService::open();
    // The condition keeps `error()` from being called on a result that holds a service.
    QVERIFY2(service, qPrintable(service ? QString() : service.error().localizedDescription()));
}

void tst_KeychainStore::saveReplacesAndReads_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("plain") << u"one"_s << u"two"_s;
    // An empty value must read back as an empty string, not as nullopt, which stands for a missing
    // one.
    QTest::newRow("empty second") << u"one"_s << QString();
    // Lengths around the cipher's block size and text beyond ASCII.
    QTest::newRow("blocks and unicode") << u"0123456789abcdef"_s << u"пароль 🔑 0123456789abcde"_s;
}

void tst_KeychainStore::saveReplacesAndReads()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const KeychainStore store { uniqueBundle() };
    QVERIFY(store.saveValue(u"token"_s, first));
    QCOMPARE(store.readValue(u"token"_s), std::optional(first));
    QVERIFY(store.saveValue(u"token"_s, second));
    QCOMPARE(store.readValue(u"token"_s), std::optional(second));
    // Two saves under one name must leave one item, so the second replaced the first.
    QCOMPARE(itemCount(store.bundleId, u"token"_s), 1);
    QVERIFY(store.deleteValue(u"token"_s));
}

void tst_KeychainStore::missingAndDeleted()
{
    const KeychainStore store { uniqueBundle() };
    QCOMPARE(store.readValue(u"never"_s), std::nullopt);
    // Deleting reports whether there was something to delete, so a missing name gives false, as
    // does a second delete.
    QVERIFY(!store.deleteValue(u"never"_s));

    QVERIFY(store.saveValue(u"a"_s, u"x"_s));
    QVERIFY(store.deleteValue(u"a"_s));
    QCOMPARE(store.readValue(u"a"_s), std::nullopt);
    QVERIFY(!store.deleteValue(u"a"_s));
}

void tst_KeychainStore::storesAreSeparate()
{
    const KeychainStore one { uniqueBundle() };
    const KeychainStore two { uniqueBundle() };
    QVERIFY(one.saveValue(u"key"_s, u"1"_s));
    QVERIFY(two.saveValue(u"key"_s, u"2"_s));
    QVERIFY(one.saveValue(u"other"_s, u"3"_s));
    QCOMPARE(one.readValue(u"key"_s), std::optional(u"1"_s));
    QCOMPARE(two.readValue(u"key"_s), std::optional(u"2"_s));
    // Must remove neither the same name in the other store nor another name in this one.
    QVERIFY(one.deleteValue(u"key"_s));
    QCOMPARE(two.readValue(u"key"_s), std::optional(u"2"_s));
    QCOMPARE(one.readValue(u"other"_s), std::optional(u"3"_s));
    QVERIFY(two.deleteValue(u"key"_s));
    QVERIFY(one.deleteValue(u"other"_s));
}

void tst_KeychainStore::unencodableValueKeepsOldOne()
{
    const KeychainStore store { uniqueBundle() };
    QVERIFY(store.saveValue(u"k"_s, u"kept"_s));
    // Half of a surrogate pair has no UTF-8 form, so the value can't be encoded. The save must
    // fail before it touches the stored item, and `kept` stays readable.
    const QString loneSurrogate(QChar(0xD800));
    QVERIFY(!store.saveValue(u"k"_s, u"bad "_s + loneSurrogate));
    QCOMPARE(store.readValue(u"k"_s), std::optional(u"kept"_s));
    QVERIFY(store.deleteValue(u"k"_s));
}

QTEST_GUILESS_MAIN(tst_KeychainStore)
#include "tst_KeychainStore.moc"
