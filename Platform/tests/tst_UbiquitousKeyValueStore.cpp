#include "Platform/UbiquitousKeyValueStore.h"

#include <QTemporaryDir>
#include <QTest>

using Platform::UbiquitousKeyValueStore;

class tst_UbiquitousKeyValueStore : public QObject
{
    Q_OBJECT
private slots:
    void valuesSurviveSynchronize();
    void corruptFileIsKeptAside();
};

void tst_UbiquitousKeyValueStore::valuesSurviveSynchronize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/kv.json");
    {
        UbiquitousKeyValueStore store(path);
        QVERIFY(!store.string("a"));
        store.setString("x", "a");
        QCOMPARE(store.string("a"), QString("x"));
        QVERIFY(store.synchronize());
    }
    UbiquitousKeyValueStore again(path);
    QCOMPARE(again.string("a"), QString("x"));
}

void tst_UbiquitousKeyValueStore::corruptFileIsKeptAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kv.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    UbiquitousKeyValueStore store(path);
    QVERIFY(!store.string("a"));
    QVERIFY(QFile::exists(path + ".corrupt"));
    store.setString("y", "a");
    QVERIFY(store.synchronize());
    QFile kept(path + ".corrupt");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ not json"));
}

QTEST_GUILESS_MAIN(tst_UbiquitousKeyValueStore)
#include "tst_UbiquitousKeyValueStore.moc"
