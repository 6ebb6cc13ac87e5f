/*
 * Checks the free functions that work on dictionaries: lookup that fills gaps, removal,
 * difference, construction from keys, mapping of values and size estimation. Most are tried on
 * both std::unordered_map and std::map, since they are templates whose result type follows the
 * container. The last test pairs a dictionary with the getter that computes its missing values.
 */
#include "Vodoziriru/Extensions/Dictionary+.h"

#include <QTest>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {
// The fields make it larger than a shared_ptr on common platforms, so counting the pointers
// instead of the objects would give a different size.
struct Payload
{
    double a = 0;
    double b = 0;
    char tag[24] = {};
};
} // namespace

class tst_Dictionary : public QObject
{
    Q_OBJECT
private slots:
    void itemComputesOnlyMissingKeys();
    void removeAbsentKeyChangesNothing();
    void diff_data();
    void diff();
    void makeDictionaryAndMapValues();
    void sizeInBytesCountsReferencedObjects();
    void lazyDictionariesHoldTheirGetters();
};

void tst_Dictionary::itemComputesOnlyMissingKeys()
{
    std::unordered_map<QString, int> dic { { "a", 1 } };
    // Logs each key that the getter is asked for, so a needless computation shows up.
    std::vector<QString> asked;
    auto make = [&](const QString &key) {
        asked.push_back(key);
        return int(key.size()) * 10;
    };
    QCOMPARE(Vodoziriru::item(dic, "a", make), 1);
    QVERIFY(asked.empty());
    QCOMPARE(Vodoziriru::item(dic, "bbb", make), 30);
    // The second lookup finds the stored 30 (three characters times 10), so asked still holds
    // "bbb" just once.
    QCOMPARE(Vodoziriru::item(dic, "bbb", make), 30);
    QCOMPARE(asked, (std::vector<QString> { "bbb" }));
    QCOMPARE(dic.at("bbb"), 30);

    std::map<int, QString> ordered;
    // item returns a reference to the stored value: "2" is computed, stored and then extended in
    // place to "2!".
    Vodoziriru::item(ordered, 2, [](int k) { return QString::number(k); }) += "!";
    QCOMPARE(ordered.at(2), QString("2!"));
}

void tst_Dictionary::removeAbsentKeyChangesNothing()
{
    std::unordered_map<QString, int> dic { { "a", 1 }, { "b", 2 } };
    Vodoziriru::remove(dic, "zzz");
    // Removing an unknown key must neither fail nor insert an entry.
    QCOMPARE(dic, (std::unordered_map<QString, int> { { "a", 1 }, { "b", 2 } }));
    Vodoziriru::remove(dic, "a");
    QCOMPARE(dic, (std::unordered_map<QString, int> { { "b", 2 } }));
}

using Dic = std::unordered_map<QString, int>;

void tst_Dictionary::diff_data()
{
    QTest::addColumn<Dic>("left");
    QTest::addColumn<Dic>("right");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("equal") << Dic { { "a", 1 }, { "b", 2 } } << Dic { { "a", 1 }, { "b", 2 } }
                           << QStringList();
    QTest::newRow("both empty") << Dic() << Dic() << QStringList();
    // The extra key holds 0, the value of a default int. A comparison that read a missing key as 0
    // would overlook it.
    QTest::newRow("only in other") << Dic { { "a", 1 } } << Dic { { "a", 1 }, { "n", 0 } }
                                   << QStringList { "n" };
    QTest::newRow("only in this") << Dic { { "a", 1 }, { "m", 0 } } << Dic { { "a", 1 } }
                                  << QStringList { "m" };
    QTest::newRow("changed value") << Dic { { "a", 1 }, { "b", 2 } } << Dic { { "a", 1 }, { "b", 3 } }
                                   << QStringList { "b" };
    // Covers the three reasons at once: "a" is only on the left, "b" changes from 2 to 5 and "c"
    // is only on the right.
    QTest::newRow("everything") << Dic { { "a", 1 }, { "b", 2 } } << Dic { { "b", 5 }, { "c", 3 } }
                                << QStringList { "a", "b", "c" };
}

void tst_Dictionary::diff()
{
    QFETCH(Dic, left);
    QFETCH(Dic, right);
    QFETCH(QStringList, keys);
    const auto found = Vodoziriru::diff(left, right);
    // The order of the found keys is not part of the check, so they are sorted first. The rows
    // above must therefore list their keys in sorted order.
    QStringList sorted(found.begin(), found.end());
    sorted.sort();
    QCOMPARE(sorted, keys);

    // Uses no column, so it repeats for each row. Ordered maps give their differing keys as a
    // std::set.
    std::map<int, int> a { { 1, 1 }, { 2, 2 } };
    std::map<int, int> b { { 2, 2 }, { 3, 3 } };
    QCOMPARE(Vodoziriru::diff(a, b), (std::set<int> { 1, 3 }));
}

void tst_Dictionary::makeDictionaryAndMapValues()
{
    const auto flags = Vodoziriru::makeDictionary(std::vector<QString> { "x", "y" }, true);
    QCOMPARE(flags, (std::unordered_map<QString, bool> { { "x", true }, { "y", true } }));
    QVERIFY(Vodoziriru::makeDictionary(std::vector<int> {}, QString("v")).empty());
    // The container is named explicitly here, where the calls above get an unordered_map. The
    // repeated key 1 collapses into one entry.
    const auto repeated = Vodoziriru::makeDictionary<std::map<int, int>>(std::vector<int> { 1, 1, 2 }, 7);
    QCOMPARE(repeated, (std::map<int, int> { { 1, 7 }, { 2, 7 } }));

    const std::unordered_map<QString, int> lengths { { "a", 1 }, { "b", 22 } };
    // The keys and the kind of map stay, while the value type follows the function: int becomes
    // QString here and double below, where 2 * 1.5 gives 3.0.
    QCOMPARE(Vodoziriru::mapValues(lengths, [](int v) { return QString::number(v); }),
        (std::unordered_map<QString, QString> { { "a", "1" }, { "b", "22" } }));
    const std::map<int, int> ordered { { 1, 2 }, { 3, 4 } };
    QCOMPARE(Vodoziriru::mapValues(ordered, [](int v) { return v * 1.5; }),
        (std::map<int, double> { { 1, 3.0 }, { 3, 6.0 } }));
}

void tst_Dictionary::sizeInBytesCountsReferencedObjects()
{
    // Values held directly in the map count as nothing, whatever their length; only objects behind
    // a shared_ptr add to the size.
    QCOMPARE(Vodoziriru::sizeInBytes(std::unordered_map<QString, int> { { "a", 1 }, { "b", 2 } }), size_t(0));
    QCOMPARE(Vodoziriru::sizeInBytes(std::map<int, QString> { { 1, "long text value" } }), size_t(0));
    std::unordered_map<int, std::shared_ptr<Payload>> objects;
    for (int i = 0; i < 3; ++i)
        objects.emplace(i, std::make_shared<Payload>());
    // Just the three pointees count, not the map's nodes or the pointers.
    QCOMPARE(Vodoziriru::sizeInBytes(objects), 3 * sizeof(Payload));
}

void tst_Dictionary::lazyDictionariesHoldTheirGetters()
{
    Vodoziriru::LazyDic<QString, int> lazy { { { "k", 1 } },
        [](const QString &key) { return int(key.size()); } };
    // "four" is missing, so the getter supplies its length, 4, and the new entry joins "k" in
    // lazy.dic.
    QCOMPARE(Vodoziriru::item(lazy.dic, "four", lazy.getter), 4);
    QCOMPARE(lazy.dic.size(), size_t(2));

    // This getter returns a Result, so computing a value may fail. It is called directly here, and
    // nothing is stored.
    Vodoziriru::ResultLazyDic<int, QString> results { {}, [](const int &key) -> Vodoziriru::Result<QString> {
                                                         if (key < 0)
                                                             return Vodoziriru::wtf("negative");
                                                         return QString::number(key);
                                                     } };
    QCOMPARE(results.getter(5).value(), QString("5"));
    QVERIFY(!results.getter(-5));
}

QTEST_GUILESS_MAIN(tst_Dictionary)
#include "tst_Dictionary.moc"
