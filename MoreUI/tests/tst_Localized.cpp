/*
 * Checks how a key becomes text: which language's table is used, what happens when a key or table
 * is absent, and how arguments are put in. The forced locale, the tables' root and Qt's default
 * locale are global state, so init() and cleanup() set them back around every test. The free
 * localized() functions and LocalizedStringKey differ in their fallbacks and escapes, and several
 * tests place the two side by side. Dates and widget locales are checked at the end.
 */
#include "MoreUI/Localization/Date+Localized.h"
#include "MoreUI/Localization/ForceLocale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Localization/StringTables.h"

#include "TestSupport/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace MoreUI;

class tst_Localized : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void languageChoice_data();
    void languageChoice();
    void englishRetry();
    void escapesAndPercents();
    void strayConversions();
    void noTables();
    void stringKey();
    void locales();
    void forcedWidgetLocale();
    void dateText_data();
    void dateText();
};

// QtTest runs this before each test function and each data row. It restores the fixture root that
// noTables replaces.
void tst_Localized::init()
{
    StringTables::setRoot(TAVELUNE_FIXTURE("strings"));
    QLocale::setDefault(QLocale::c());
}

void tst_Localized::cleanup()
{
    // A forced locale left behind would decide the language of the following tests.
    setForceCurrentLocale(std::nullopt);
    QLocale::setDefault(QLocale::c());
}

void tst_Localized::languageChoice_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en_US"
                             << "greeting"
                             << "Hello";
    // A language without tables falls back to English, and so does the program's own code "ge"
    // below.
    QTest::newRow("no French tables") << "fr_FR"
                                      << "greeting"
                                      << "Hello";
    QTest::newRow("Ukrainian of a region") << "uk_UA"
                                           << "greeting"
                                           << "Вітаю";
    QTest::newRow("Ukrainian with a script") << "uk-Cyrl-UA"
                                             << "greeting"
                                             << "Вітаю";
    QTest::newRow("Russian, a broken file beside") << "ru"
                                                   << "greeting"
                                                   << "Привет";
    QTest::newRow("the program's own code") << "ge"
                                            << "greeting"
                                            << "Hello";
    QTest::newRow("files merged") << "en"
                                  << "from_second_file"
                                  << "Merged";
    // An entry whose value is not a string counts as absent, so the key itself comes back.
    QTest::newRow("a value that is no text") << "en"
                                             << "not_a_text"
                                             << "not_a_text";
    // Without a usable language code there is no English fallback, but an error text naming the
    // locale and the key. The two rows with slashes end the same way, so a locale name cannot lead
    // out of the tables' folder.
    QTest::newRow("no language code") << ""
                                      << "greeting"
                                      << "LOCALIZTION ERROR: , key:greeting";
    QTest::newRow("a path, not a code") << "../en"
                                        << "greeting"
                                        << "LOCALIZTION ERROR: ../en, key:greeting";
    QTest::newRow("a code with a slash") << "en/../ru"
                                         << "greeting"
                                         << "LOCALIZTION ERROR: en/../ru, key:greeting";
}

void tst_Localized::languageChoice()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, text);
    setForceCurrentLocale(locale);
    QCOMPARE(localized(key), text);
    // Passing the locale explicitly must give the same text as forcing it.
    QCOMPARE(localized(key, Locale(locale), {}), text);
}

void tst_Localized::englishRetry()
{
    setForceCurrentLocale(QStringLiteral("ru_RU"));
    // The plain call does not retry in English and returns the key. The next call, with an
    // argument list, does retry, even though the list is empty.
    QCOMPARE(localized("only_en"), "only_en");
    QCOMPARE(localized("only_en", std::nullopt, {}), "English only");
    QCOMPARE(localized("main_ctx_minutes.%lld", 25), "25 minutes");
    QCOMPARE(localized("named.%@", QStringLiteral("Аня")), "Привет, Аня!");
    // When English lacks the key as well, the key itself serves as the format: "absent.%lld" with
    // 3 gives "absent.3".
    QCOMPARE(localized("absent.%lld", 3), "absent.3");
    QCOMPARE(localized("named.%@", Locale::en(), { "Ann" }), "Hello, Ann!");
}

void tst_Localized::escapesAndPercents()
{
    setForceCurrentLocale(QStringLiteral("en"));
    QCOMPARE(localized("percent"), "100% done");
    QCOMPARE(localized("percent", Locale::ru(), {}), "100% готово");
    QCOMPARE(localized("two_lines"), "first\nsecond");
    // The argument holds a backslash and an n, two characters. They become a line break, so
    // escapes are resolved after the arguments are in place.
    QCOMPARE(localized("named.%@", "a\\nb"), "Hello, a\nb!");
}

void tst_Localized::strayConversions()
{
    setForceCurrentLocale(QStringLiteral("en"));
    // A conversion without an argument stays in the text as written.
    QCOMPARE(localized("stray"), "Costs %@ and %d");
    // The first argument looks like a format itself but is not scanned again, so 2 still goes to
    // the table text's own %d.
    QCOMPARE(localized("stray", "%d%@", 2), "Costs %d%@ and 2");
    QCOMPARE(localized("stray", "5"), "Costs 5 and %d");
}

void tst_Localized::noTables()
{
    QTemporaryDir empty;
    StringTables::setRoot(empty.path());
    setForceCurrentLocale(QStringLiteral("ru_RU"));
    QCOMPARE(localized("greeting"), "LOCALIZTION ERROR: ru_RU, key:greeting");
    // The key is quoted in the error text as it stands; its %% is not reduced to a single percent
    // sign.
    QCOMPARE(localized("100%%", 1), "LOCALIZTION ERROR: ru_RU, key:100%%");
    // localized() on a key object returns the bare key when there are no tables, while
    // localizedStr() reports the error text.
    QCOMPARE(LocalizedStringKey { "greeting" }.localized(), "greeting");
    QCOMPARE(LocalizedStringKey { "greeting" }.localizedStr(QList<FormatArgument> {}),
        "LOCALIZTION ERROR: ru_RU, key:greeting");
}

void tst_Localized::stringKey()
{
    setForceCurrentLocale(QStringLiteral("ru"));
    QCOMPARE(LocalizedStringKey { "greeting" }.localized(), "Привет");
    QCOMPARE(LocalizedStringKey { "greeting" }.localizedEn(), "Hello");
    // Unlike the plain localized("only_en"), the key object does retry in English.
    QCOMPARE(LocalizedStringKey { "only_en" }.localized(), "English only");
    QCOMPARE(LocalizedStringKey { "two_lines" }.localized(), "first\nsecond");

    // With arguments, numbers follow the user's own locale, not the forced one.
    const LocalizedStringKey ratio { "ratio.%.1f" };
    QCOMPARE(ratio.localizedStr(QList<FormatArgument> { 1.5 }), "1.5 hours");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The text is the English fallback, yet the decimal comma is Russian: the language of the
    // words and the format of numbers are chosen separately.
    QCOMPARE(ratio.localizedStr(QList<FormatArgument> { 1.5 }), "1,5 hours");
    QCOMPARE(
        LocalizedStringKey { "named.%@" }.localizedStr(QList<FormatArgument> { "a\\nb" }), "Привет, a\\nb!");
}

void tst_Localized::locales()
{
    QCOMPARE(Locale::ge().identifier(), "ge");
    QCOMPARE(Locale::ge().languageCode(), "ge");
    QCOMPARE(Locale::uk().languageCode(), "uk");
    // Letter case, region and encoding suffix do not matter for the language code.
    QCOMPARE(Locale(QStringLiteral("EN_us.UTF-8")).languageCode(), "en");
    QCOMPARE(Locale::current(), Locale::en()); // the C locale reads as English
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    QCOMPARE(Locale::current().identifier(), "uk_UA");
    QCOMPARE(defaultLocale().identifier(), "uk_UA");
    setForceCurrentLocale(QStringLiteral("ge"));
    // The forced locale takes precedence over Qt's default, which is still Ukrainian here.
    QCOMPARE(defaultLocale(), Locale::ge());
}

void tst_Localized::forcedWidgetLocale()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QWidget root;
    QWidget child(&root);
    forceLocale(root, std::nullopt);
    forceLocale(root, QStringLiteral("en_US"));
    // Neither an absent locale nor one equal to the widget's own sets anything, so the widget
    // keeps inheriting its locale.
    QVERIFY(!root.testAttribute(Qt::WA_SetLocale));
    forceLocale(root, QStringLiteral("ru"));
    QVERIFY(root.testAttribute(Qt::WA_SetLocale));
    // The child was given no locale of its own and takes the parent's.
    QCOMPARE(child.locale().language(), QLocale::Russian);
}

void tst_Localized::dateText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en_US"
                             << "Dec 17, 2026";
    QTest::newRow("Russian") << "ru"
                             << "17 дек. 2026 г.";
    QTest::newRow("Ukrainian") << "uk"
                               << "17 груд. 2026 р.";
}

void tst_Localized::dateText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    setForceCurrentLocale(locale);
    QCOMPARE(currentDateString(QDate(2026, 12, 17)), text);
}

QTEST_MAIN(tst_Localized)
#include "tst_Localized.moc"
