/*
 * Checks attributed strings mainly through their runs, each a start, a length and the attributes
 * shared by that stretch. The styling helpers return new strings, so some tests also look at the
 * operand afterwards. Matching is table-driven: the expected column draws a mask with one
 * character per UTF-16 unit. Fonts need a GUI application, hence QTEST_MAIN at the end.
 */
#include "Vodoziriru/Extensions/AttributedString+Styling.h"

#include <QFont>
#include <QFontDatabase>
#include <QTest>

using namespace Vodoziriru;
using Run = AttributedString::Run;

namespace {

// Called only from inside the tests, when the application that QFont relies on exists.
QFont sized(qreal points)
{
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// These two are built before main() runs, so they hold colours only, which need no application.
const TextAttributes red { { AttributeKey::foregroundColor, QColor(Qt::red) } };
const TextAttributes blue { { AttributeKey::foregroundColor, QColor(Qt::blue) } };

} // namespace

class tst_AttributedString : public QObject
{
    Q_OBJECT
private slots:
    void emptyTextComesBackAsItIs();
    void applyingKeepsOtherKeys();
    void bolded();
    void firstCharacterAttributes();
    void matches_data();
    void matches();
    void concatenation();
    void joining();
    void textFormats();
};

void tst_AttributedString::emptyTextComesBackAsItIs()
{
    const AttributedString empty;
    // Qualified because inside the class the plain name finds the test slot bolded() instead of
    // the helper.
    QCOMPARE(Vodoziriru::bolded(empty), empty);
    QCOMPARE(underlined(empty), empty);
    QCOMPARE(struckthrough(empty), empty);
    QCOMPARE(colored(empty, Qt::red), empty);
    QCOMPARE(applying(empty, red), empty);
    QVERIFY(attributes(empty).isEmpty());
}

void tst_AttributedString::applyingKeepsOtherKeys()
{
    AttributedString text("ab", red);
    // Start 1, length 1: only "b" is underlined. Colouring the whole text then has to replace red
    // in both places and still leave two runs, as the underline keeps them apart.
    text.addAttributes({ { AttributeKey::underlineStyle, 1 } }, 1, 1);
    const AttributedString applied = colored(text, Qt::blue);
    const TextAttributes blueUnderlined { { AttributeKey::underlineStyle, 1 },
        { AttributeKey::foregroundColor, QColor(Qt::blue) } };
    QCOMPARE(applied.runs(), (std::vector<Run> { { 0, 1, blue }, { 1, 1, blueUnderlined } }));
    QCOMPARE(text.attributes(0), red); // the operand is unchanged
    QCOMPARE(struckthrough(text).attributes(0).value(AttributeKey::strikethroughStyle), QVariant(1));
}

void tst_AttributedString::bolded()
{
    AttributedString mixed("Hello", { { AttributeKey::font, sized(20) } });
    mixed.addAttributes({ { AttributeKey::font, sized(12) } }, 1, 4);
    // The font of the first character, 20 points, is made bold and laid over the whole text. The
    // 12-point stretch vanishes, which leaves a single run.
    const AttributedString bold = Vodoziriru::bolded(mixed);
    QCOMPARE(bold.runs().size(), 1u);
    const QFont font = bold.attributes(4).value(AttributeKey::font).value<QFont>();
    QCOMPARE(font.pointSizeF(), 20.0);
    QVERIFY(font.bold());

    // Text without a font attribute takes the system's general font as the base to embolden.
    const QFont plain
        = Vodoziriru::bolded(AttributedString("x")).attributes(0).value(AttributeKey::font).value<QFont>();
    QCOMPARE(plain.pointSizeF(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF());
    QVERIFY(plain.bold());
}

void tst_AttributedString::firstCharacterAttributes()
{
    AttributedString text("rgb", blue);
    text.addAttributes(red, 0, 1);
    QCOMPARE(attributes(text), red);
    Run run;
    // The optional second argument receives the run around the index: position 2 lies in the blue
    // run that starts at 1 and is 2 long. An index equal to the length, as below, gives no
    // attributes.
    QCOMPARE(text.attributes(2, &run), blue);
    QCOMPARE(run, (Run { 1, 2, blue }));
    QVERIFY(text.attributes(3).isEmpty());
}

void tst_AttributedString::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("literal");
    QTest::addColumn<QString>("marked"); // 'x' where the attributes landed

    QTest::newRow("digits") << "a1b22"
                            << "[0-9]+" << false << ".x.xx";
    // A pattern that does not compile leaves the text unchanged.
    QTest::newRow("invalid pattern") << "a(b"
                                     << "(" << false << "...";
    QTest::newRow("no match") << "abc"
                              << "z" << false << "...";
    // As a regular expression this pattern would mark "axb" as well.
    QTest::newRow("literal dot") << "a.b axb"
                                 << "a.b" << true << "xxx....";
    // The search goes on behind a match, so after positions 0 and 1 a single "a" is left, too
    // short for another.
    QTest::newRow("no overlaps") << "aaa"
                                 << "aa" << true << "xx.";
    QTest::newRow("regex characters taken literally") << "(x)+(x)"
                                                      << "(x)" << true << "xxx.xxx";
    // Each emoji takes two UTF-16 units, so the text has length 6 and both units of a pair must be
    // marked.
    QTest::newRow("surrogate pairs") << "a😀b😀"
                                     << "😀" << true << ".xx.xx";
}

void tst_AttributedString::matches()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, literal);
    QFETCH(QString, marked);
    const AttributedString source(text);
    const AttributedString result = literal ? applyingToOccurrencesOf(source, red, pattern)
                                            : applyingToRangesMatching(source, red, pattern);
    QString seen;
    // Draws the mask: a unit counts as marked only if it carries exactly the red attributes and
    // nothing else.
    for (qsizetype i = 0; i < result.length(); ++i)
        seen += result.attributes(i) == red ? QLatin1Char('x') : QLatin1Char('.');
    QCOMPARE(seen, marked);
}

void tst_AttributedString::concatenation()
{
    const AttributedString left("Hi", red);
    const AttributedString sum = left + QString("!");
    QCOMPARE(sum.string(), QString("Hi!"));
    // Plain text that is appended does not inherit the attributes before it; it gets a run of its
    // own with none.
    QCOMPARE(sum.runs(), (std::vector<Run> { { 0, 2, red }, { 2, 1, {} } }));
    QCOMPARE(left.string(), QString("Hi"));
    QCOMPARE(
        (left + AttributedString("x", blue)).runs(), (std::vector<Run> { { 0, 2, red }, { 2, 1, blue } }));

    AttributedString grown = left;
    grown += AttributedString("!", red);
    grown += QString("?");
    // The red "!" melts into the red run before it, 2 + 1 = 3, while the plain "?" starts a new
    // one.
    QCOMPARE(grown.runs(), (std::vector<Run> { { 0, 3, red }, { 3, 1, {} } }));
}

void tst_AttributedString::joining()
{
    QCOMPARE(joined({}, QString(", ")), AttributedString());
    const AttributedString one("one", red);
    QCOMPARE(joined({ one }, QString(", ")), one);
    const AttributedString three = joined({ one, AttributedString("two", blue), one }, QString(", "));
    QCOMPARE(three.string(), QString("one, two, one"));
    // Plain separators keep the parts apart, so each start is the sum of the lengths before it: 3,
    // then 3 + 2 = 5, 5 + 3 = 8 and 8 + 2 = 10.
    QCOMPARE(three.runs(),
        (std::vector<Run> { { 0, 3, red }, { 3, 2, {} }, { 5, 3, blue }, { 8, 2, {} }, { 10, 3, red } }));
    // Parts and separator share their attributes here, so everything merges into one run of 3 + 1
    // + 3 = 7.
    QCOMPARE(joined({ one, one }, AttributedString("+", red)).runs(), (std::vector<Run> { { 0, 7, red } }));
}

void tst_AttributedString::textFormats()
{
    AttributedString text("ab", { { AttributeKey::font, sized(20) }, { AttributeKey::underlineStyle, 1 } });
    // Adds colour and strike-out to "b" alone, on top of the font and underline it already has, so
    // two format ranges are expected, one for each run.
    text.addAttributes(
        { { AttributeKey::foregroundColor, QColor(Qt::red) }, { AttributeKey::strikethroughStyle, 1 } }, 1,
        1);
    const auto formats = text.textFormats();
    QCOMPARE(formats.size(), 2);
    QCOMPARE(formats[0].start, 0);
    QCOMPARE(formats[0].format.font().pointSizeF(), 20.0);
    QVERIFY(formats[0].format.fontUnderline());
    QVERIFY(!formats[0].format.fontStrikeOut());
    QCOMPARE(formats[1].start, 1);
    QCOMPARE(formats[1].format.foreground().color(), QColor(Qt::red));
    QVERIFY(formats[1].format.fontStrikeOut());
}

QTEST_MAIN(tst_AttributedString)
#include "tst_AttributedString.moc"
