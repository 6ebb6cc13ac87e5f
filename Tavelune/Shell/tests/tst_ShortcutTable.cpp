/*
 * Pins down the shortcut table behind the menus and the shortcuts window: how many entries each
 * section has, how identifiers lead to entries and back, and which caps and key sequence an entry
 * yields. It also checks the wording, with titles in sentence case in three languages and key
 * names that follow the program's language. Most checks read the constant table; the key name test
 * alone changes global state, and it undoes that before it compares.
 */
#include "Tavelune/Shell/ShortcutEntry.h"

#include "MoreUI/Localization/KeyNameTranslator.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"

#include <QKeySequence>
#include <QTest>

#include <set>

using namespace Tavelune;

class tst_ShortcutTable : public QObject
{
    Q_OBJECT
private slots:
    void sections_data();
    void sections();
    void keyCaps_data();
    void keyCaps();
    void everyIdentifierHasOneEntry();
    void sharedTitlesKeepTheirOwnKeys();
    void titlesInSentenceCase_data();
    void titlesInSentenceCase();
    void menuKeyNamesFollowTheLanguage_data();
    void menuKeyNamesFollowTheLanguage();
};

void tst_ShortcutTable::sections_data()
{
    QTest::addColumn<ShortcutSection>("section");
    QTest::addColumn<int>("count");
    // The five counts add up to 29 (9 + 12 + 3 + 4 + 1), the size everyIdentifierHasOneEntry
    // expects of the whole table. A new entry changes both numbers.
    QTest::newRow("timer") << ShortcutSection::timer << 9;
    QTest::newRow("audio") << ShortcutSection::audio << 12;
    QTest::newRow("view") << ShortcutSection::view << 3;
    QTest::newRow("projects") << ShortcutSection::projects << 4;
    QTest::newRow("global") << ShortcutSection::global << 1;
}

void tst_ShortcutTable::sections()
{
    QFETCH(ShortcutSection, section);
    QFETCH(int, count);
    const std::vector<ShortcutEntry> found = ShortcutEntry::entries(section);
    QCOMPARE(int(found.size()), count);
    for (const ShortcutEntry &entry : found)
        QCOMPARE(entry.section, section);
    // The title's key is built from the section's name, so renaming a section means renaming its
    // text as well.
    QCOMPARE(titleKey(section), QStringLiteral("shortcuts_section_") + sectionName(section));
}

void tst_ShortcutTable::keyCaps_data()
{
    QTest::addColumn<ShortcutID>("id");
    QTest::addColumn<QStringList>("caps");
    QTest::addColumn<QKeySequence>("sequence");
    QTest::newRow("playlist") << ShortcutID::audioPlaylist << QStringList { "Ctrl", "Shift", "L" }
                              << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
    QTest::newRow("favourite") << ShortcutID::audioFavorite << QStringList { "Ctrl", "Alt", "F" }
                               << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
    // The cap shows the key itself, ".", next to Shift, and the sequence holds Key_Period, not the
    // character that Shift would produce.
    QTest::newRow("faster") << ShortcutID::audioFaster << QStringList { "Shift", "." }
                            << QKeySequence(Qt::SHIFT | Qt::Key_Period);
    // Arrows appear on caps as signs; the menu texts further down spell them out as words.
    QTest::newRow("back 15") << ShortcutID::audioBack15 << QStringList { "Alt", "←" }
                             << QKeySequence(Qt::ALT | Qt::Key_Left);
    QTest::newRow("hide") << ShortcutID::timerHideWindow << QStringList { "Esc" }
                          << QKeySequence(Qt::Key_Escape);
    QTest::newRow("project chip") << ShortcutID::projectChipRight << QStringList { "Alt", "→" }
                                  << QKeySequence(Qt::ALT | Qt::Key_Right);
    QTest::newRow("project row") << ShortcutID::projectUp << QStringList { "Alt", "↑" }
                                 << QKeySequence(Qt::ALT | Qt::Key_Up);
    // Space is the one cap here with a translated word, so the expected text is looked up instead
    // of written out.
    QTest::newRow("start/pause") << ShortcutID::timerStartPause
                                 << QStringList { MoreUI::localized(QStringLiteral("shortcuts_key_space")) }
                                 << QKeySequence(Qt::Key_Space);
    // The global entry has no keys in the table, because its chord is kept by GlobalShortcuts;
    // both results are therefore empty.
    QTest::newRow("global hot key") << ShortcutID::globalToggleWindow << QStringList() << QKeySequence();
}

void tst_ShortcutTable::keyCaps()
{
    QFETCH(ShortcutID, id);
    QFETCH(QStringList, caps);
    QFETCH(QKeySequence, sequence);
    QCOMPARE(ShortcutEntry::of(id).keyCaps(), caps);
    QCOMPARE(ShortcutEntry::of(id).keySequence(), sequence);
}

void tst_ShortcutTable::everyIdentifierHasOneEntry()
{
    const auto &all = ShortcutEntry::all();
    QCOMPARE(int(all.size()), 29);
    std::set<ShortcutID> seen;
    for (size_t i = 0; i < all.size(); ++i) {
        // An entry's position equals its identifier's value, so the table must follow the order of
        // the enum: inserting an identifier in the middle means inserting its entry at the same
        // place.
        QCOMPARE(all[i].id, ShortcutID(i));
        // insert reports false in second for an identifier already seen.
        QVERIFY(seen.insert(all[i].id).second);
        // Comparing addresses shows that of() hands out the table's own entry and not a copy.
        QCOMPARE(&ShortcutEntry::of(all[i].id), &all[i]);
        // Name and identifier must convert both ways without loss.
        QCOMPARE(shortcutIDFromString(shortcutIDName(all[i].id)), std::optional(all[i].id));
        // The global entry has no key of its own; any other has exactly one.
        QCOMPARE(int(all[i].keys.size()), all[i].scope == ShortcutScope::global ? 0 : 1);
    }
    // A name that matches no identifier gives nullopt, not some default entry.
    QCOMPARE(shortcutIDFromString(QStringLiteral("timerstop")), std::nullopt);
}

void tst_ShortcutTable::sharedTitlesKeepTheirOwnKeys()
{
    // Two entries may share a title yet differ in key and scope: Up in the menu, Right in the
    // window. A title therefore cannot serve to identify an entry.
    const ShortcutEntry &menu = ShortcutEntry::of(ShortcutID::timerPlus5);
    const ShortcutEntry &window = ShortcutEntry::of(ShortcutID::timerPlus5Window);
    QCOMPARE(menu.titleKey, window.titleKey);
    QCOMPARE(menu.keySequence(), QKeySequence(Qt::Key_Up));
    QCOMPARE(window.keySequence(), QKeySequence(Qt::Key_Right));
    QCOMPARE(menu.scope, ShortcutScope::menu);
    QCOMPARE(window.scope, ShortcutScope::window);
}

void tst_ShortcutTable::titlesInSentenceCase_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : { "en", "ru", "uk" })
        QTest::newRow(language) << QString::fromLatin1(language);
}

// The shortcuts window lists its rows in one case: only the first word, and
// the program's name, begin with a capital.
void tst_ShortcutTable::titlesInSentenceCase()
{
    QFETCH(QString, language);
    // The language is passed to each lookup, so no forced locale has to be undone afterwards.
    const MoreUI::Locale locale(language);
    for (const ShortcutEntry &entry : ShortcutEntry::all()) {
        const QString title = MoreUI::localized(entry.titleKey, locale, {});
        // Skipping empty parts means each word has a first character, which front() below
        // requires.
        const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(!words.isEmpty() && words.first().front().isUpper(), qPrintable(title));
        // From the second word on, a capital is refused: "Start timer" passes and "Start Timer"
        // fails. Words that begin with a digit or a sign pass, as they are not upper case.
        for (const QString &word : words.mid(1))
            QVERIFY2(!word.front().isUpper() || word == u"Tavelune", qPrintable(title));
    }
}

void tst_ShortcutTable::menuKeyNamesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("text");
    const QKeySequence space(Qt::Key_Space);
    const QKeySequence ctrlLeft(Qt::ControlModifier | Qt::Key_Left);
    const QKeySequence altRight(Qt::AltModifier | Qt::Key_Right);
    QTest::newRow("en space") << "en" << space << "Space";
    QTest::newRow("ru space") << "ru" << space << "Пробел";
    QTest::newRow("uk space") << "uk" << space << "Пробіл";
    QTest::newRow("ru arrow") << "ru" << ctrlLeft << "Ctrl+Влево";
    QTest::newRow("uk arrow") << "uk" << altRight << "Alt+Праворуч";
    // Modifier and letter stay as they are in Russian; only named keys such as Space and the
    // arrows change.
    QTest::newRow("ru letter") << "ru" << QKeySequence(Qt::ControlModifier | Qt::Key_R) << "Ctrl+R";
}

// A menu writes its shortcut through QKeySequence, whose key names the
// program's translator gives in the program's language.
void tst_ShortcutTable::menuKeyNamesFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, text);
    MoreUI::KeyNameTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    MoreUI::setForceCurrentLocale(language);
    // The text is taken first and compared last. A failing QCOMPARE returns at once, and would
    // otherwise leave the locale forced for later rows and skip the translator's removal.
    const QString written = keys.toString(QKeySequence::NativeText);
    MoreUI::setForceCurrentLocale(std::nullopt);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(written, text);
}

// Nothing here opens a window, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_ShortcutTable)
#include "tst_ShortcutTable.moc"
