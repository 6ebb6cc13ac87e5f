/*
 * Checks text whose parts carry styles, first as a value and then in the widget that shows it.
 * Calls to style() return a new text and can be chained; a part is chosen by searching for strings
 * or by a function that returns a range. The tests flatten the resulting runs into short strings,
 * so the places where a text is split and the look of each piece are compared together.
 */
#include "MoreUI/Controls/StyledTextView.h"

#include <QTest>

using namespace MoreUI;

namespace {

// The runs as "text:b/i/colour" for comparing at a glance.
QStringList described(const StyledText &styled)
{
    // One entry for each run, so a split in the wrong place fails even if the styles are right. A
    // run without styles ends in a bare colon.
    QStringList out;
    for (const StyledText::Run &run : styled.text()) {
        QString look;
        if (run.format.fontWeight() == QFont::Bold)
            look += 'b';
        if (run.format.fontItalic())
            look += 'i';
        // Only a colour that was set is written; an unset foreground would otherwise add a default
        // colour to every run.
        if (run.format.hasProperty(QTextFormat::ForegroundBrush))
            look += run.format.foreground().color().name();
        out << run.text + ':' + look;
    }
    return out;
}

} // namespace

class tst_StyledText : public QObject
{
    Q_OBJECT
private slots:
    void styling_data();
    void styling();
    void stylesLeaveTheirReceiverAsItWas();
    void fontStylesCombineWithWeightAndSpacing();
    void viewShowsMarkupAsText();
};

using Styling = std::function<StyledText(const StyledText &)>;

void tst_StyledText::styling_data()
{
    QTest::addColumn<QString>("verbatim");
    QTest::addColumn<Styling>("styling");
    QTest::addColumn<QStringList>("runs");
    const auto plain = [](const StyledText &t) { return t; };
    // The "o" at index 4 is styled, and the one in "world" stays in the plain run after it.
    QTest::newRow("first occurrence only")
        << "Hello world"
        << Styling([](const StyledText &t) { return t.style(TextStyle::bold(), { "o" }, false); })
        << QStringList { "Hell:", "o:b", " world:" };
    QTest::newRow("case-insensitive finds the lower case")
        << "Hello world"
        << Styling([](const StyledText &t) { return t.style(TextStyle::italic(), { "WORLD" }, true); })
        << QStringList { "Hello :", "world:i" };
    // Neither the upper-case word nor the empty string matches, and the text stays in one run.
    QTest::newRow("case-sensitive finds nothing")
        << "Hello world"
        << Styling([](const StyledText &t) { return t.style(TextStyle::italic(), { "WORLD", "" }, false); })
        << QStringList { "Hello world:" };
    // Blue replaces red instead of joining it, so the run ends up with one colour.
    QTest::newRow("colour and highlight share a key: the last wins")
        << "Hello world" << Styling([](const StyledText &t) {
               return t.style(TextStyle::foregroundColor(Qt::red), { "world" }, false)
                   .style(TextStyle::highlight(Qt::blue), { "world" }, false);
           })
        << QStringList { "Hello :", "world:#0000ff" };
    // Bold covers indices 0 to 6 and italic 3 to 8. The overlap, 3 to 6, becomes a run of its own
    // with both styles.
    QTest::newRow("styles of other keys add up")
        << "Hello world" << Styling([](const StyledText &t) {
               return t.style(TextStyle::bold(), { "Hello w" }, false).style(TextStyle::italic(), { "lo wor" }, false);
           })
        << QStringList { "Hel:b", "lo w:bi", "or:i", "ld:" };
    // The range is a start and a length: "w" is at 6, and two characters from there give "wo".
    QTest::newRow("range") << "Hello world" << Styling([](const StyledText &t) {
        return t.style(TextStyle::bold(), [](const QString &s) {
            return std::optional(Vodoziriru::Utf16Range { s.indexOf('w'), 2 });
        });
    }) << QStringList { "Hello :", "wo:b", "rld:" };
    QTest::newRow("no range leaves the text") << "Hello world" << Styling([](const StyledText &t) {
        return t.style(TextStyle::bold(), [](const QString &) { return std::optional<Vodoziriru::Utf16Range>(); });
    }) << QStringList { "Hello world:" };
    // An empty text has no runs, not one empty run.
    QTest::newRow("empty text") << "" << Styling(plain) << QStringList {};
}

void tst_StyledText::styling()
{
    QFETCH(QString, verbatim);
    QFETCH(Styling, styling);
    QFETCH(QStringList, runs);
    // The rows hold functions, so each styling is applied here to a fresh text without styles.
    QCOMPARE(described(styling(StyledText(verbatim, {}))), runs);
}

void tst_StyledText::stylesLeaveTheirReceiverAsItWas()
{
    const StyledText italicOnce("Hi", { TextStyle::italic(), TextStyle::italiccc() });
    // Both italic styles share one key, so the second replaces the first and a single attribute
    // remains.
    QCOMPARE(italicOnce.attributedString().runs().front().attributes.size(), 1);
    const StyledText both("Hi", { TextStyle::bold(), TextStyle::italic() });
    QCOMPARE(described(both), QStringList { "Hi:bi" });
    const StyledText styled = both.style(TextStyle::foregroundColor(Qt::red), { "H" }, false);
    // The receiver is checked again after the call, as styling a part must not change the text it
    // was called on.
    QCOMPARE(described(both), QStringList { "Hi:bi" });
    // The new text splits after "H", and both pieces keep the bold and italic they had.
    QCOMPARE(described(styled), QStringList({ "H:bi#ff0000", "i:bi" }));
}

void tst_StyledText::fontStylesCombineWithWeightAndSpacing()
{
    // Whatever order the styles come in, a font keeps the weight and slant
    // of the other styles.
    const StyledText text("Ab", { TextStyle::bold(), TextStyle::charSpacing(2), TextStyle::font("Serif", 20) });
    const QTextCharFormat format = text.text().front().format;
    // The font comes last in the list and names no weight, so it must not reset the bold set
    // before it.
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QCOMPARE(format.fontPointSize(), 20.0);
    QCOMPARE(format.fontFamilies().toStringList(), QStringList { "Serif" });
    QCOMPARE(format.fontLetterSpacing(), 2.0);
    // The spacing is a fixed distance and not a percentage of the character's width.
    QCOMPARE(format.fontLetterSpacingType(), QFont::AbsoluteSpacing);
}

void tst_StyledText::viewShowsMarkupAsText()
{
    StyledTextView view(StyledText("<b>x</b> & y", {}).style(TextStyle::bold(), { "y" }, false));
    // Read as HTML, the tags would vanish from the plain text and leave "x & y".
    QCOMPARE(view.document().toPlainText(), QStringLiteral("<b>x</b> & y"));
    QVERIFY(view.sizeHint().width() > 0 && view.sizeHint().height() > 0);
    // A width of 5 forces line breaks, which make the text taller than its preferred height.
    QVERIFY(view.heightForWidth(5) > view.sizeHint().height()); // wraps when narrow
}

QTEST_MAIN(tst_StyledText)
#include "tst_StyledText.moc"
