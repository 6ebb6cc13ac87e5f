/*
 * Checks stepping through the cases of an enum, with and without wrapping at the ends, and listing
 * a character set as single characters. The two Demo enums supply their cases through allCases
 * overloads, and the expected steps follow the order of those arrays. Qt Test runs the private
 * slots one after another, and they share no state.
 */
#include "Vodoziriru/Extensions/CharacterSet+AllCharacters.h"
#include "Vodoziriru/Extensions/Enum+CircularIteration.h"

#include <QTest>

#include <array>

namespace Demo {
enum class Mode { a, b, c };
// The tag carries only a type. As Mode is its template argument, an unqualified call finds this
// overload in Demo through argument-dependent lookup.
constexpr std::array<Mode, 3> allCases(std::type_identity<Mode>)
{
    return { Mode::a, Mode::b, Mode::c };
}
enum class Single { only };
constexpr std::array<Single, 1> allCases(std::type_identity<Single>)
{
    return { Single::only };
}
} // namespace Demo

using namespace Vodoziriru;
using Demo::Mode;
using Demo::Single;

static QStringList texts(const std::vector<Character> &chars)
{
    QStringList out;
    for (const Character &c : chars)
        out << c.text();
    return out;
}

class tst_CircularIteration : public QObject
{
    Q_OBJECT
private slots:
    void steps();
    void singleCase();
    void listsCharactersInCodePointOrder();
};

void tst_CircularIteration::steps()
{
    QCOMPARE(nextCircular(Mode::a), Mode::b);
    QCOMPARE(nextCircular(Mode::c), Mode::a);
    QCOMPARE(prevCircular(Mode::a), Mode::c);
    QCOMPARE(prevCircular(Mode::b), Mode::a);
    // Without wrapping, a step past either end gives nullopt: c has no next case, where
    // nextCircular returns a.
    QCOMPARE(Vodoziriru::next(Mode::a), std::optional(Mode::b));
    QCOMPARE(Vodoziriru::next(Mode::c), std::nullopt);
    QCOMPARE(Vodoziriru::prev(Mode::a), std::nullopt);
    QCOMPARE(Vodoziriru::prev(Mode::c), std::optional(Mode::b));
}

void tst_CircularIteration::singleCase()
{
    QCOMPARE(nextCircular(Single::only), Single::only);
    QCOMPARE(prevCircular(Single::only), Single::only);
    QCOMPARE(Vodoziriru::next(Single::only), std::nullopt);
    QCOMPARE(Vodoziriru::prev(Single::only), std::nullopt);
}

void tst_CircularIteration::listsCharactersInCodePointOrder()
{
    QVERIFY(allCharacters(CharacterSet()).empty());
    QCOMPARE(texts(allCharacters(CharacterSet(u"cab"))), (QStringList { "a", "b", "c" }));

    // 0x1F600 lies in plane 1 and A in plane 0; inserting the higher one first shows that the
    // listing sorts.
    CharacterSet twoPlanes;
    twoPlanes.insert(0x1F600);
    twoPlanes.insert(U'A');
    QVERIFY(twoPlanes.hasMember(0) && twoPlanes.hasMember(1) && !twoPlanes.hasMember(2));
    QCOMPARE(texts(allCharacters(twoPlanes)), (QStringList { "A", QString::fromUtf8("😀") }));

    // The inclusive range spans 2050 code points, but the 2048 surrogates D800 to DFFF are not
    // characters, so two remain.
    CharacterSet withSurrogates;
    withSurrogates.insert(0xD7FF, 0xE000);
    QCOMPARE(texts(allCharacters(withSurrogates)),
        (QStringList { QString(QChar(0xD7FF)), QString(QChar(0xE000)) }));

    const QStringList spaces = texts(allCharacters(CharacterSet::whitespacesAndNewlines()));
    for (const char *c : { " ", "\t", "\n", "\r", "\u0085", "\u00A0", "\u2028", "\u3000" })
        QVERIFY2(spaces.contains(QString::fromUtf8(c)), c);
    QVERIFY(!spaces.contains("a"));
}

QTEST_GUILESS_MAIN(tst_CircularIteration)
#include "tst_CircularIteration.moc"
