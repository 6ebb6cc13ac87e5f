/*
 * Checks the texts in the JSON string files against each other, against the lookups in the
 * program's sources and against StringTables. readLanguage() gathers one language's files into a
 * single hash, and keysInSources() strips comments from the sources before collecting the keys
 * looked up there. The tests then compare the results: looked-up keys need English text, and
 * translations need the same keys and format arguments as English. Both readers return problems as
 * lists instead of failing, so one run can report several.
 */
#include "MoreUI/Localization/FormatSpecifier.h"
#include "MoreUI/Localization/StringTables.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace MoreUI;

namespace {

const QString kSources = QStringLiteral(TAVELUNE_SOURCE_DIR);
// A new language has to be added here and to the lists in filesAreFlatTextObjects() and
// compiledTablesAreTheSources().
const QStringList kTranslations { QStringLiteral("ru"), QStringLiteral("uk") };

struct LanguageFiles
{
    QHash<QString, QString> texts;
    QStringList problems;
};

// Every area file of one language as the sources hold it, with what is wrong in them.
LanguageFiles readLanguage(const QString &language)
{
    LanguageFiles read;
    const QDir folder(kSources + QStringLiteral("/Tavelune/Resources/strings/") + language);
    // Sorted by name, so a key held by two files keeps the text of the first and is reported for
    // the later one. A missing folder yields no names, and so neither texts nor problems.
    for (const QString &name : folder.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            read.problems << name + QStringLiteral(": unreadable");
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // Also true for valid JSON of another kind, such as an array; the message then says that
        // no error occurred.
        if (!document.isObject()) {
            read.problems << name + QStringLiteral(": not a JSON object: ") + error.errorString();
            continue;
        }
        const QJsonObject texts = document.object();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (!it.value().isString())
                read.problems << name + QStringLiteral(": ") + it.key() + QStringLiteral(" is no text");
            else if (read.texts.contains(it.key()))
                read.problems << name + QStringLiteral(": ") + it.key()
                        + QStringLiteral(" is in another file too");
            else
                read.texts.insert(it.key(), it.value().toString());
        }
    }
    return read;
}

// The source without its comments, so that examples written there are not taken for lookups.
QString withoutComments(const QString &source)
{
    QString code;
    code.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        // Literals are copied whole, so a "//" inside one does not start a comment.
        if (c == u'"' || c == u'\'') {
            const qsizetype start = i;
            // Stops at the matching quote or at the line end. In 120'000 the apostrophe opens a
            // literal that may never close, and the line end keeps it from swallowing the lines
            // below.
            for (++i; i < source.size() && source[i] != c && source[i] != u'\n'; ++i) {
                if (source[i] == u'\\')
                    ++i;
            }
            code += QStringView(source).mid(start, i - start + 1);
        } else if (source.mid(i, 2) == u"//") {
            // Goes to just before the newline, so the loop's ++i lands on it and it is kept. With
            // no newline left, indexOf() gives -1, i becomes -2 and the scan ends.
            i = source.indexOf(u'\n', i) - 1;
            if (i < 0)
                break;
        } else if (source.mid(i, 2) == u"/*") {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
        } else {
            code += c;
        }
    }
    return code;
}

// A C++ string literal's text as the program sees it: \" and \\ stand for
// the character after the backslash.
QString unescaped(const QString &literal)
{
    QString text;
    text.reserve(literal.size());
    for (qsizetype i = 0; i < literal.size(); ++i) {
        // The pair is taken in one step, so its second backslash cannot start another escape.
        // Other escapes stay as written: \n remains a backslash and an n.
        if (literal[i] == u'\\' && i + 1 < literal.size() && (literal[i + 1] == u'"' || literal[i + 1] == u'\\'))
            ++i;
        text += literal[i];
    }
    return text;
}

// The keys that the program's sources look up with a literal text.
QSet<QString> keysInSources(QStringList &unreadable)
{
    // The name of a lookup, then a literal text, possibly wrapped in a Qt string macro.
    static const QRegularExpression lookup(QStringLiteral(
        "(?:\\blocalized|\\bactionName|\\bLocalizedStringKey)\\s*[({]\\s*"
        "(?:QStringLiteral\\s*\\(\\s*|QLatin1String\\s*\\(\\s*|QString::fromLatin1\\s*\\(\\s*|u8?)?"
        "\"((?:[^\"\\\\]|\\\\.)*)\""));
    // Keys held in a variable or put together at run time do not match the pattern and are not in
    // this set.
    QSet<QString> keys;
    // A further module with texts has to be added here for its lookups to be checked.
    for (const char *module : { "MoreUI", "LoFiPlayerKit", "Tavelune" }) {
        QDirIterator files(kSources + u'/' + QLatin1String(module),
            { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(QLatin1String("/tests/")))
                continue;
            QFile file(path);
            // Passed back through the parameter because QVERIFY returns without a value and cannot
            // be used in a function that returns one.
            if (!file.open(QIODevice::ReadOnly)) {
                unreadable << path;
                continue;
            }
            // From localized(QStringLiteral("say \"hi\"")) the pattern captures say \"hi\", and
            // unescaped() turns that into say "hi", the form the JSON keys have after parsing.
            const QString code = withoutComments(QString::fromUtf8(file.readAll()));
            for (const auto &match : lookup.globalMatch(code))
                keys.insert(unescaped(match.captured(1)));
        }
    }
    return keys;
}

// The conversions of a text by argument, so that "%@" and "%1$@" count as the same.
QStringList conversions(const QString &text)
{
    QStringList found;
    for (const FormatPiece &piece : parseFormat(text)) {
        if (!piece.specifier)
            continue;
        const QChar c = piece.specifier->conversion;
        // %i and %d format the same kind of number, so argument 1 with either becomes "1:d".
        // Repeats stay in the list: using an argument twice differs from using it once.
        found << QString::number(piece.specifier->argument) + u':' + (c == u'i' ? QChar(u'd') : c);
    }
    // Sorted because a translation may place its arguments in another order.
    found.sort();
    return found;
}

} // namespace

class tst_StringTables : public QObject
{
    Q_OBJECT
private slots:
    void filesAreFlatTextObjects();
    void everyLookedUpKeyHasEnglish();
    void translationsMatchEnglish();
    void compiledTablesAreTheSources();
};

void tst_StringTables::filesAreFlatTextObjects()
{
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk") }) {
        const LanguageFiles read = readLanguage(language);
        QVERIFY2(
            read.problems.isEmpty(), qPrintable(language + QStringLiteral(": ") + read.problems.join(u"; ")));
        // An absent or empty folder reports no problems, so emptiness needs its own check.
        QVERIFY2(!read.texts.isEmpty(), qPrintable(language));
    }
}

void tst_StringTables::everyLookedUpKeyHasEnglish()
{
    QStringList unreadable;
    const QSet<QString> keys = keysInSources(unreadable);
    // An unread file would hide its keys and let the comparison below pass too easily.
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u", ")));
    // The scan itself must see the lookups it is meant to check.
    QVERIFY(keys.contains(QStringLiteral("undo_projects_rename")));
    QVERIFY(keys.contains(QStringLiteral("stats_unit_hour_short")));
    const QHash<QString, QString> english = readLanguage(QStringLiteral("en")).texts;
    QStringList missing;
    for (const QString &key : keys) {
        if (!english.contains(key))
            missing << key;
    }
    // A QSet has no fixed order; sorting keeps the failure message the same from run to run.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no English text: ") + missing.join(u", ")));
}

void tst_StringTables::translationsMatchEnglish()
{
    const QHash<QString, QString> english = readLanguage(QStringLiteral("en")).texts;
    QStringList wrong;
    for (const QString &language : kTranslations) {
        const QHash<QString, QString> translated = readLanguage(language).texts;
        // This pass finds missing keys and differing arguments. The second one goes the other way
        // and finds translations whose English key is gone.
        for (auto it = english.begin(); it != english.end(); ++it) {
            const auto text = translated.find(it.key());
            if (text == translated.end())
                wrong << language + u'/' + it.key() + QStringLiteral(" is missing");
            else if (conversions(*text) != conversions(it.value()))
                wrong << language + u'/' + it.key() + QStringLiteral(" has other format arguments");
        }
        for (auto it = translated.begin(); it != translated.end(); ++it) {
            if (!english.contains(it.key()))
                wrong << language + u'/' + it.key() + QStringLiteral(" has no English text");
        }
    }
    wrong.sort();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; ")));
}

void tst_StringTables::compiledTablesAreTheSources()
{
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk") }) {
        const auto compiled = StringTables::table(language);
        QVERIFY2(compiled, qPrintable(language));
        // Whole hashes are compared, so an extra, missing or changed text on either side fails.
        // Entries that readLanguage() reports as problems are not in its texts.
        QCOMPARE(*compiled, readLanguage(language).texts);
    }
}

// No window system is needed, as the tests handle files and text alone.
QTEST_GUILESS_MAIN(tst_StringTables)
#include "tst_StringTables.moc"
