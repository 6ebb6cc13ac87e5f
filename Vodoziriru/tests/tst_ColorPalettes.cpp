/*
 * Checks the colour palettes in two ways: by value, against Qt's own keyword table and a sample of
 * literal hex numbers, and by identity, since palette members return references whose addresses
 * are compared. Accessors are passed about as plain function pointers, so one loop or one data row
 * can treat members of different palettes alike. A shared predicate first confirms how a colour is
 * stored, after which its packed number is compared. Missing accent shades are checked while
 * compiling, before any test runs.
 */
#include "Vodoziriru/Colors/Color+CSS.h"
#include "Vodoziriru/Colors/Color+FlatUI.h"
#include "Vodoziriru/Colors/Color+Material.h"
#include "Vodoziriru/Colors/Color+Social.h"

#include <QTest>

#include <cmath>
#include <thread>
#include <vector>

using Vodoziriru::Color;

namespace {

using Member = const Color &(*)();

// Pairs an accessor with its spelling, because a function pointer can't tell its own name. The
// loop over the table unpacks both fields by position, so their order matters there.
struct NamedMember
{
    // Does two jobs: lowercased it is the keyword looked up in Qt, and as written it is the
    // message shown when a check fails.
    const char *name;
    Member member;
};

// Each name must become a CSS keyword once lowercased, as "lightGoldenRodYellow" becomes
// "lightgoldenrodyellow". A new entry also changes the size that cssMatchesTheKeywordTable
// expects. Both the gray and grey spellings are listed, since each has its own accessor.
const NamedMember cssMembers[] = {
    { "aliceBlue", &Color::CSS::aliceBlue },
    { "antiqueWhite", &Color::CSS::antiqueWhite },
    { "aqua", &Color::CSS::aqua },
    { "aquamarine", &Color::CSS::aquamarine },
    { "azure", &Color::CSS::azure },
    { "beige", &Color::CSS::beige },
    { "bisque", &Color::CSS::bisque },
    { "black", &Color::CSS::black },
    { "blanchedAlmond", &Color::CSS::blanchedAlmond },
    { "blue", &Color::CSS::blue },
    { "blueViolet", &Color::CSS::blueViolet },
    { "brown", &Color::CSS::brown },
    { "burlyWood", &Color::CSS::burlyWood },
    { "cadetBlue", &Color::CSS::cadetBlue },
    { "chartreuse", &Color::CSS::chartreuse },
    { "chocolate", &Color::CSS::chocolate },
    { "coral", &Color::CSS::coral },
    { "cornflowerBlue", &Color::CSS::cornflowerBlue },
    { "cornsilk", &Color::CSS::cornsilk },
    { "crimson", &Color::CSS::crimson },
    { "cyan", &Color::CSS::cyan },
    { "darkBlue", &Color::CSS::darkBlue },
    { "darkCyan", &Color::CSS::darkCyan },
    { "darkGoldenRod", &Color::CSS::darkGoldenRod },
    { "darkGray", &Color::CSS::darkGray },
    { "darkGrey", &Color::CSS::darkGrey },
    { "darkGreen", &Color::CSS::darkGreen },
    { "darkKhaki", &Color::CSS::darkKhaki },
    { "darkMagenta", &Color::CSS::darkMagenta },
    { "darkOliveGreen", &Color::CSS::darkOliveGreen },
    { "darkOrange", &Color::CSS::darkOrange },
    { "darkOrchid", &Color::CSS::darkOrchid },
    { "darkRed", &Color::CSS::darkRed },
    { "darkSalmon", &Color::CSS::darkSalmon },
    { "darkSeaGreen", &Color::CSS::darkSeaGreen },
    { "darkSlateBlue", &Color::CSS::darkSlateBlue },
    { "darkSlateGray", &Color::CSS::darkSlateGray },
    { "darkSlateGrey", &Color::CSS::darkSlateGrey },
    { "darkTurquoise", &Color::CSS::darkTurquoise },
    { "darkViolet", &Color::CSS::darkViolet },
    { "deepPink", &Color::CSS::deepPink },
    { "deepSkyBlue", &Color::CSS::deepSkyBlue },
    { "dimGray", &Color::CSS::dimGray },
    { "dimGrey", &Color::CSS::dimGrey },
    { "dodgerBlue", &Color::CSS::dodgerBlue },
    { "fireBrick", &Color::CSS::fireBrick },
    { "floralWhite", &Color::CSS::floralWhite },
    { "forestGreen", &Color::CSS::forestGreen },
    { "fuchsia", &Color::CSS::fuchsia },
    { "gainsboro", &Color::CSS::gainsboro },
    { "ghostWhite", &Color::CSS::ghostWhite },
    { "gold", &Color::CSS::gold },
    { "goldenRod", &Color::CSS::goldenRod },
    { "gray", &Color::CSS::gray },
    { "grey", &Color::CSS::grey },
    { "green", &Color::CSS::green },
    { "greenYellow", &Color::CSS::greenYellow },
    { "honeyDew", &Color::CSS::honeyDew },
    { "hotPink", &Color::CSS::hotPink },
    { "indianRed", &Color::CSS::indianRed },
    { "indigo", &Color::CSS::indigo },
    { "ivory", &Color::CSS::ivory },
    { "khaki", &Color::CSS::khaki },
    { "lavender", &Color::CSS::lavender },
    { "lavenderBlush", &Color::CSS::lavenderBlush },
    { "lawnGreen", &Color::CSS::lawnGreen },
    { "lemonChiffon", &Color::CSS::lemonChiffon },
    { "lightBlue", &Color::CSS::lightBlue },
    { "lightCoral", &Color::CSS::lightCoral },
    { "lightCyan", &Color::CSS::lightCyan },
    { "lightGoldenRodYellow", &Color::CSS::lightGoldenRodYellow },
    { "lightGray", &Color::CSS::lightGray },
    { "lightGrey", &Color::CSS::lightGrey },
    { "lightGreen", &Color::CSS::lightGreen },
    { "lightPink", &Color::CSS::lightPink },
    { "lightSalmon", &Color::CSS::lightSalmon },
    { "lightSeaGreen", &Color::CSS::lightSeaGreen },
    { "lightSkyBlue", &Color::CSS::lightSkyBlue },
    { "lightSlateGray", &Color::CSS::lightSlateGray },
    { "lightSlateGrey", &Color::CSS::lightSlateGrey },
    { "lightSteelBlue", &Color::CSS::lightSteelBlue },
    { "lightYellow", &Color::CSS::lightYellow },
    { "lime", &Color::CSS::lime },
    { "limeGreen", &Color::CSS::limeGreen },
    { "linen", &Color::CSS::linen },
    { "magenta", &Color::CSS::magenta },
    { "maroon", &Color::CSS::maroon },
    { "mediumAquaMarine", &Color::CSS::mediumAquaMarine },
    { "mediumBlue", &Color::CSS::mediumBlue },
    { "mediumOrchid", &Color::CSS::mediumOrchid },
    { "mediumPurple", &Color::CSS::mediumPurple },
    { "mediumSeaGreen", &Color::CSS::mediumSeaGreen },
    { "mediumSlateBlue", &Color::CSS::mediumSlateBlue },
    { "mediumSpringGreen", &Color::CSS::mediumSpringGreen },
    { "mediumTurquoise", &Color::CSS::mediumTurquoise },
    { "mediumVioletRed", &Color::CSS::mediumVioletRed },
    { "midnightBlue", &Color::CSS::midnightBlue },
    { "mintCream", &Color::CSS::mintCream },
    { "mistyRose", &Color::CSS::mistyRose },
    { "moccasin", &Color::CSS::moccasin },
    { "navajoWhite", &Color::CSS::navajoWhite },
    { "navy", &Color::CSS::navy },
    { "oldLace", &Color::CSS::oldLace },
    { "olive", &Color::CSS::olive },
    { "oliveDrab", &Color::CSS::oliveDrab },
    { "orange", &Color::CSS::orange },
    { "orangeRed", &Color::CSS::orangeRed },
    { "orchid", &Color::CSS::orchid },
    { "paleGoldenRod", &Color::CSS::paleGoldenRod },
    { "paleGreen", &Color::CSS::paleGreen },
    { "paleTurquoise", &Color::CSS::paleTurquoise },
    { "paleVioletRed", &Color::CSS::paleVioletRed },
    { "papayaWhip", &Color::CSS::papayaWhip },
    { "peachPuff", &Color::CSS::peachPuff },
    { "peru", &Color::CSS::peru },
    { "pink", &Color::CSS::pink },
    { "plum", &Color::CSS::plum },
    { "powderBlue", &Color::CSS::powderBlue },
    { "purple", &Color::CSS::purple },
    { "rebeccaPurple", &Color::CSS::rebeccaPurple },
    { "red", &Color::CSS::red },
    { "rosyBrown", &Color::CSS::rosyBrown },
    { "royalBlue", &Color::CSS::royalBlue },
    { "saddleBrown", &Color::CSS::saddleBrown },
    { "salmon", &Color::CSS::salmon },
    { "sandyBrown", &Color::CSS::sandyBrown },
    { "seaGreen", &Color::CSS::seaGreen },
    { "seaShell", &Color::CSS::seaShell },
    { "sienna", &Color::CSS::sienna },
    { "silver", &Color::CSS::silver },
    { "skyBlue", &Color::CSS::skyBlue },
    { "slateBlue", &Color::CSS::slateBlue },
    { "slateGray", &Color::CSS::slateGray },
    { "slateGrey", &Color::CSS::slateGrey },
    { "snow", &Color::CSS::snow },
    { "springGreen", &Color::CSS::springGreen },
    { "steelBlue", &Color::CSS::steelBlue },
    { "tan", &Color::CSS::tan },
    { "teal", &Color::CSS::teal },
    { "thistle", &Color::CSS::thistle },
    { "tomato", &Color::CSS::tomato },
    { "turquoise", &Color::CSS::turquoise },
    { "violet", &Color::CSS::violet },
    { "wheat", &Color::CSS::wheat },
    { "white", &Color::CSS::white },
    { "whiteSmoke", &Color::CSS::whiteSmoke },
    { "yellow", &Color::CSS::yellow },
    { "yellowGreen", &Color::CSS::yellowGreen },
};

// Opaque, held as red, green and blue, with channels that are whole multiples of 1/255.
bool isPaletteColour(const Color &color)
{
    // Testing the model first means the three components below are read only from a colour held as
    // red, green and blue. Alpha is compared exactly, so even a slightly transparent colour is
    // refused.
    if (color.model() != Color::Model::rgb || color.alpha() != 1)
        return false;
    // Scaling by 255 must give a whole number with no tolerance. A channel of 0.6 gives 153 and
    // passes; 0.5 gives 127.5, which truncates to 127 and fails. Matching uInt() alone could hide
    // such a fraction if it were rounded away.
    for (double channel : color.components().first(3))
        if (channel * 255 != std::trunc(channel * 255))
            return false;
    return true;
}

} // namespace

// Brown, grey and blue grey have no accent shades.
template <class Palette>
concept HasBrownAccent = requires
{
    Palette::brownA100();
};
// Probes A200 where the brown concept probes A100 and the blue grey one A700, so each concept
// speaks for a single shade of its hue.
template <class Palette>
concept HasGreyAccent = requires
{
    Palette::greyA200();
};
template <class Palette>
concept HasBlueGreyAccent = requires
{
    Palette::blueGreyA700();
};
// Adding one of the three probed members to Color::Material stops the build here, with no test
// needing to run.
static_assert(!HasBrownAccent<
                  Color::Material> && !HasGreyAccent<Color::Material> && !HasBlueGreyAccent<Color::Material>);

// Qt Test runs the private slots in the order they are declared, except that values_data is called
// to supply the rows for values. The slots share no fields, so each can also be run alone.
class tst_ColorPalettes : public QObject
{
    Q_OBJECT
private slots:
    void cssMatchesTheKeywordTable();
    void values_data();
    void values();
    void materialAliasesAreTheirShade();
    void membersAreSingleObjects();
};

void tst_ColorPalettes::cssMatchesTheKeywordTable()
{
    // Guards against an entry dropped from the table by accident, which the loop below couldn't
    // notice because it visits just what is listed.
    QCOMPARE(std::size(cssMembers), size_t(148));
    for (const auto &[name, member] : cssMembers) {
        const QString keyword = QString::fromLatin1(name).toLower();
        const Color &color = member();
        QVERIFY2(isPaletteColour(color), name);
        // Qt knows the same keywords with the same values; rebeccapurple came later.
        if (keyword == "rebeccapurple")
            continue;
        // This has to come before the comparison: an unknown name gives an invalid QColor with
        // zero channels, which would pass for black.
        QVERIFY2(QColor::isValidColorName(keyword), name);
        // QColor's rgb() carries alpha in its top byte, while uInt() is compared here as red,
        // green and blue only. For coral, 0xFFFF7F50 is masked to 0xFF7F50.
        QCOMPARE(color.uInt(), QColor::fromString(keyword).rgb() & 0xFFFFFFu);
    }
}

// Spot checks with literal numbers, covering the palettes Qt has no table for and rebeccaPurple,
// which the keyword test leaves uncompared. Some rows share a number on purpose, such as 0xA9A9A9
// for both spellings of dark gray; membersAreSingleObjects relies on such pairs.
void tst_ColorPalettes::values_data()
{
    // Qt Test checks that each streamed value has exactly its column's type. Hence the Member(...)
    // casts in the rows, and the u suffix that makes the literals unsigned like quint32.
    QTest::addColumn<Member>("member");
    QTest::addColumn<quint32>("rrggbb");

    QTest::newRow("CSS rebeccaPurple") << Member(&Color::CSS::rebeccaPurple) << 0x663399u;
    QTest::newRow("CSS darkGray") << Member(&Color::CSS::darkGray) << 0xA9A9A9u;
    QTest::newRow("CSS darkGrey") << Member(&Color::CSS::darkGrey) << 0xA9A9A9u;
    QTest::newRow("Social facebook") << Member(&Color::Social::facebook) << 0x3B5998u;
    QTest::newRow("Social yahoo") << Member(&Color::Social::yahoo) << 0x430297u;
    QTest::newRow("Social soundCloud") << Member(&Color::Social::soundCloud) << 0x430297u;
    QTest::newRow("Social devianArt") << Member(&Color::Social::devianArt) << 0x4A5D4Eu;
    QTest::newRow("Social px500") << Member(&Color::Social::px500) << 0x0099E5u;
    QTest::newRow("Social whatsApp") << Member(&Color::Social::whatsApp) << 0x25D366u;
    QTest::newRow("FlatUI turquoise") << Member(&Color::FlatUI::turquoise) << 0x1ABC9Cu;
    QTest::newRow("FlatUI pumkin") << Member(&Color::FlatUI::pumkin) << 0xD35400u;
    QTest::newRow("FlatUI concerte") << Member(&Color::FlatUI::concerte) << 0x95A5A6u;
    QTest::newRow("Material red500") << Member(&Color::Material::red500) << 0xF44336u;
    QTest::newRow("Material redA700") << Member(&Color::Material::redA700) << 0xD50000u;
    QTest::newRow("Material indigoA200") << Member(&Color::Material::indigoA200) << 0x536DFEu;
    QTest::newRow("Material amber50") << Member(&Color::Material::amber50) << 0xFFF8E1u;
    QTest::newRow("Material deepOrangeA400") << Member(&Color::Material::deepOrangeA400) << 0xFF3D00u;
    QTest::newRow("Material brown900") << Member(&Color::Material::brown900) << 0x3E2723u;
    QTest::newRow("Material grey") << Member(&Color::Material::grey) << 0x9E9E9Eu;
    QTest::newRow("Material blueGrey") << Member(&Color::Material::blueGrey) << 0x607D8Bu;
    QTest::newRow("Material blueGrey900") << Member(&Color::Material::blueGrey900) << 0x263238u;
    QTest::newRow("Material black") << Member(&Color::Material::black) << 0x000000u;
    QTest::newRow("Material white") << Member(&Color::Material::white) << 0xFFFFFFu;
}

void tst_ColorPalettes::values()
{
    QFETCH(Member, member);
    QFETCH(quint32, rrggbb);
    // The storage check runs before the number is compared, so a colour with the right packed
    // value but another model or a fractional channel still fails.
    QVERIFY(isPaletteColour(member()));
    QCOMPARE(member().uInt(), rrggbb);
}

// An unnumbered hue must be the very object its 500 shade returns. Addresses are compared, so an
// alias that merely held an equal colour would fail. Black and white have no shades and are absent
// from the list.
void tst_ColorPalettes::materialAliasesAreTheirShade()
{
    using M = Color::Material;
    const std::pair<Member, Member> aliases[] = {
        { &M::red, &M::red500 },
        { &M::pink, &M::pink500 },
        { &M::purple, &M::purple500 },
        { &M::deepPurple, &M::deepPurple500 },
        { &M::indigo, &M::indigo500 },
        { &M::blue, &M::blue500 },
        { &M::lightBlue, &M::lightBlue500 },
        { &M::cyan, &M::cyan500 },
        { &M::teal, &M::teal500 },
        { &M::green, &M::green500 },
        { &M::lightGreen, &M::lightGreen500 },
        { &M::lime, &M::lime500 },
        { &M::yellow, &M::yellow500 },
        { &M::amber, &M::amber500 },
        { &M::orange, &M::orange500 },
        { &M::deepOrange, &M::deepOrange500 },
        { &M::brown, &M::brown500 },
        { &M::grey, &M::grey500 },
        { &M::blueGrey, &M::blueGrey500 },
    };
    for (const auto &[alias, shade] : aliases)
        QCOMPARE(&alias(), &shade());
}

void tst_ColorPalettes::membersAreSingleObjects()
{
    // Two calls must give the same address, so a caller may keep a reference or compare by
    // pointer.
    QCOMPARE(&Color::CSS::coral(), &Color::CSS::coral());
    // These two members hold the same number, 0x430297, yet must stay separate objects, as must
    // the two dark gray spellings on the next line. Merging equal colours into one shared object
    // would break this.
    QVERIFY(&Color::Social::yahoo() != &Color::Social::soundCloud());
    QVERIFY(&Color::CSS::darkGray() != &Color::CSS::darkGrey());

    // Sized before the threads start, because each thread keeps a reference to its own element and
    // a later reallocation would leave it dangling. With one slot per thread, the writes need no
    // lock.
    std::vector<const Color *> seen(8);
    std::vector<std::thread> readers;
    for (auto &slot : seen)
        readers.emplace_back([&slot] { slot = &Color::CSS::tomato(); });
    // Joining makes the threads' writes visible to the loop below. It must also precede the
    // comparisons: a failed QCOMPARE returns from the test, and destroying a thread that is still
    // joinable ends the program.
    for (auto &reader : readers)
        reader.join();
    for (const Color *read : seen)
        QCOMPARE(read, &Color::CSS::tomato());
}

// Supplies a main() with a QCoreApplication and no GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a source file instead of a header.
QTEST_GUILESS_MAIN(tst_ColorPalettes)
#include "tst_ColorPalettes.moc"
