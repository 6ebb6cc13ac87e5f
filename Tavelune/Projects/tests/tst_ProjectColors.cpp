/*
 * Checks how colour texts become numeric values and display colours, and which palette colour is
 * proposed next. Parsing and choosing run from tables in the _data slots. The choice rests on
 * parsing, since used colours are counted by value whatever their spelling, and display falls back
 * to one grey when a text cannot be parsed.
 */
#include "Tavelune/Projects/ProjectColors.h"

#include <QTest>

using namespace Tavelune;

using OptionalText = std::optional<QString>;
using OptionalValue = std::optional<quint32>;

class tst_ProjectColors : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void nextColor_data();
    void nextColor();
    void displayColor();
};

void tst_ProjectColors::parse_data()
{
    QTest::addColumn<OptionalText>("text");
    QTest::addColumn<OptionalValue>("value");
    QTest::newRow("canonical") << OptionalText("#FFCA80") << OptionalValue(0xFFCA80);
    QTest::newRow("lower case without #") << OptionalText("ffca80") << OptionalValue(0xFFCA80);
    QTest::newRow("surrounded by white space") << OptionalText(" #ffca80\n") << OptionalValue(0xFFCA80);
    QTest::newRow("three digits") << OptionalText("#FFF") << OptionalValue();
    QTest::newRow("two #") << OptionalText("##FFCA80") << OptionalValue();
    QTest::newRow("not hexadecimal") << OptionalText("#GGGGGG") << OptionalValue();
    QTest::newRow("seven digits") << OptionalText("#FFCA800") << OptionalValue();
    // Six characters follow the #, so the length is right; the row is refused because three of
    // them are digits outside ASCII.
    QTest::newRow("full-width digits")
        << OptionalText(QString::fromUtf8("#\uFF11\uFF12\uFF13456")) << OptionalValue();
    QTest::newRow("empty") << OptionalText("") << OptionalValue();
    QTest::newRow("absent") << OptionalText() << OptionalValue();
}

void tst_ProjectColors::parse()
{
    QFETCH(OptionalText, text);
    QFETCH(OptionalValue, value);
    QCOMPARE(parseHexColor(text), value);
    // The accepted rows all stand for 0xFFCA80, so one canonical text serves them all.
    if (value)
        QCOMPARE(canonicalColorHex(*value), QStringLiteral("#FFCA80"));
}

void tst_ProjectColors::nextColor_data()
{
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QString>("next");
    QStringList all;
    for (quint32 c : projectColorPalette)
        all << canonicalColorHex(c);
    QTest::newRow("none in use") << QStringList() << "#FFCA80";
    QTest::newRow("first in use") << QStringList { "#FFCA80" } << "#A7FC8F";
    // With the counts level, palette order decides and the choice starts again at the first
    // colour.
    QTest::newRow("every colour once") << all << "#FFCA80";
    // The odd spellings count as the first two palette colours; #123456 and "bad" count for none,
    // leaving the third as the first unused one.
    QTest::newRow("other spellings and a foreign colour")
        << QStringList { " ffca80 ", "#123456", "bad", "#a7fc8f" } << "#80BFFF";
    // The first three colours are used twice, the fourth not at all and any after it once, so the
    // fourth is chosen.
    QTest::newRow("least used wins over palette order")
        << QStringList(all.mid(0, 3) + all.mid(0, 3) + all.mid(4)) << "#FF80BF";
}

void tst_ProjectColors::nextColor()
{
    QFETCH(QStringList, used);
    QFETCH(QString, next);
    QCOMPARE(nextProjectColor(used), next);
}

void tst_ProjectColors::displayColor()
{
    const Vodoziriru::Color grey = projectColor(QStringLiteral("not a colour"));
    QCOMPARE(grey, Vodoziriru::Color::rgb(0x9B / 255.0, 0x9B / 255.0, 0xA0 / 255.0));
    QCOMPARE(projectColor(std::nullopt), grey);
    const Vodoziriru::Color white = projectColor(QStringLiteral("#FFFFFF"));
    QVERIFY(white.model() == Vodoziriru::Color::Model::rgb);
    for (double channel : white.components())
        QCOMPARE(channel, 1.0);
    // Black without the # is a valid colour and must not end up as the grey fallback.
    QCOMPARE(projectColor(QStringLiteral("000000")).hexString(), QStringLiteral("#000000"));
}

QTEST_GUILESS_MAIN(tst_ProjectColors)
#include "tst_ProjectColors.moc"
