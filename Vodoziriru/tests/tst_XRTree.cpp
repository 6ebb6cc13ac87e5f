/*
 * Tests a tree of names that grows through update(parent, children), which reports the names that
 * were new to it. A name keeps the first parent it gets, and later updates that list it elsewhere
 * do not move it. The tests compare the parent and child maps, the set of items and the
 * descendants that allChildren() collects.
 */
#include "Vodoziriru/Extensions/XRTree.h"

#include <QTest>

using Vodoziriru::XR::Tree;

// Drops order and repeats, so the caller checks the list's size separately to notice a name
// reported twice.
static QSet<QString> asSet(const QStringList &names)
{
    return QSet<QString>(names.begin(), names.end());
}

class tst_XRTree : public QObject
{
    Q_OBJECT
private slots:
    void growsAndKeepsFirstParents();
    void rootsAndRepeatedNames();
    void descendants();
    void updatesAdd();
};

void tst_XRTree::growsAndKeepsFirstParents()
{
    Tree tree;
    const Tree::Update first = tree.update("root", { "a", "b" });
    QCOMPARE(first.inserted.size(), 3);
    QCOMPARE(asSet(first.inserted), (QSet<QString> { "root", "a", "b" }));
    QVERIFY(first.removed.isEmpty());
    QCOMPARE(tree.parentOf().value("a"), QString("root"));
    QCOMPARE(tree.parentOf().value("b"), QString("root"));
    QCOMPARE(tree.childrenOf().value("root"), (QSet<QString> { "a", "b" }));
    QVERIFY(!tree.parentOf().contains("root"));

    const Tree::Update second = tree.update("a", { "b", "c" });
    // "b" already hangs under "root", so only "c" is new and becomes a child of "a".
    QCOMPARE(second.inserted, QStringList { "c" });
    QCOMPARE(tree.parentOf().value("b"), QString("root"));
    QCOMPARE(tree.childrenOf().value("a"), QSet<QString> { "c" });

    // Repeating an applied update adds nothing; older children stay.
    QVERIFY(tree.update("a", { "b", "c" }).inserted.isEmpty());
    QVERIFY(tree.update("root", {}).inserted.isEmpty());
    QCOMPARE(tree.childrenOf().value("root"), (QSet<QString> { "a", "b" }));
}

void tst_XRTree::rootsAndRepeatedNames()
{
    Tree tree;
    QCOMPARE(tree.update("x", {}).inserted, QStringList { "x" });
    // A name without children has no entry at all, not an empty set.
    QVERIFY(!tree.childrenOf().contains("x"));

    // A name listed as its own child is inserted once and gets no link, which keeps a loop out of
    // the tree.
    QCOMPARE(tree.update("p", { "p" }).inserted, QStringList { "p" });
    QVERIFY(!tree.parentOf().contains("p"));
    QVERIFY(!tree.childrenOf().contains("p"));

    QCOMPARE(tree.update("a", { "d", "d" }).inserted, (QStringList { "a", "d" }));
    QCOMPARE(tree.items(), (QSet<QString> { "x", "p", "a", "d" }));
}

void tst_XRTree::descendants()
{
    Tree tree;
    tree.update("root", { "a", "b" });
    tree.update("a", { "b", "c" });
    QCOMPARE(tree.allChildren("root"), (QSet<QString> { "a", "b", "c" }));
    QCOMPARE(tree.allChildren("a"), QSet<QString> { "c" });
    QVERIFY(tree.allChildren("c").isEmpty());
    QVERIFY(tree.allChildren("missing").isEmpty());

    // A deep chain is walked without recursion.
    Tree chain;
    // Links the names 0 to 100000, which leaves 100000 of them below "0".
    for (int i = 0; i < 100000; ++i)
        chain.update(QString::number(i), { QString::number(i + 1) });
    QCOMPARE(chain.allChildren("0").size(), 100000);
}

void tst_XRTree::updatesAdd()
{
    const Tree::Update sum = Tree::Update { { "a", "b" }, { "r" } } + Tree::Update { { "b" }, {} };
    // Adding joins the lists and keeps repeats, so "b" appears twice.
    QCOMPARE(sum.inserted, (QStringList { "a", "b", "b" }));
    QCOMPARE(sum.removed, QStringList { "r" });
}

QTEST_GUILESS_MAIN(tst_XRTree)
#include "tst_XRTree.moc"
