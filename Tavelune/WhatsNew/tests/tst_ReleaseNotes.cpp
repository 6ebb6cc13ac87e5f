/*
 * Checks how release notes go from JSON to data and back, how a text picks its language, how media
 * addresses and section symbols are derived, and what the embedded notes hold. Table tests come in
 * pairs: the _data slot adds rows, and the slot of the same name runs once for each row. Decoding
 * gives a value or an error, so bad input is recognised by the missing value. The forced locale is
 * global, so cleanup clears it after each test, even one that stopped early.
 */
#include "Tavelune/WhatsNew/ReleaseNotes.h"
#include "Tavelune/WhatsNew/WhatsNewService.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tavelune;

namespace {

const QString base = QStringLiteral("https://media.example/whatsnew/tavelune/");

// Wraps the text in brackets and takes the first element, since a QJsonDocument has an object or
// array at its top. This way a bare string or number can be passed too: 3 is parsed as [3] and
// comes back as the number 3.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

} // namespace

class tst_ReleaseNotes : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { MoreUI::setForceCurrentLocale(std::nullopt); }
    void resolve_data();
    void resolve();
    void localizedStringJson();
    void itemFromBareString();
    void malformedDocumentsFail_data();
    void malformedDocumentsFail();
    void documentRoundTrip();
    void mediaAddress_data();
    void mediaAddress();
    void sectionSymbol_data();
    void sectionSymbol();
    void builtInNotes();
};

void tst_ReleaseNotes::resolve_data()
{
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QString>("code"); // null: no code
    QTest::addColumn<QString>("expected");
    const QVariantMap all { { "en", "E" }, { "ru", "R" }, { "uk", "U" } };
    QTest::newRow("exact") << all << "ru"
                           << "R";
    QTest::newRow("unknown code falls to English") << all << "de"
                                                   << "E";
    QTest::newRow("no code") << all << QString() << "E";
    // With neither the asked language nor English present, the text that does exist is used rather
    // than an empty one.
    QTest::newRow("only Russian") << QVariantMap { { "ru", "R" } } << "en"
                                  << "R";
    QTest::newRow("uk takes ua") << QVariantMap { { "ua", "A" }, { "en", "E" } } << "uk"
                                 << "A";
    QTest::newRow("uk-UA does not") << QVariantMap { { "ua", "A" }, { "en", "E" } } << "uk-UA"
                                    << "E";
    QTest::newRow("empty") << QVariantMap {} << "en"
                           << "";
}

void tst_ReleaseNotes::resolve()
{
    QFETCH(QVariantMap, texts);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    LocalizedString text;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        text.translations.insert(it.key(), it->toString());
    // A null code becomes nullopt, meaning no language was asked for. isNull is used because an
    // empty code would still count as a code.
    QCOMPARE(text.resolved(code.isNull() ? std::nullopt : std::optional(code)), expected);
}

void tst_ReleaseNotes::localizedStringJson()
{
    // A text with English alone is written as a bare string. Another language, alone or beside
    // English, needs the object form, or its language would be lost.
    QCOMPARE(ReleaseNotesJson::encode(LocalizedString { { { "en", "Hi" } } }), QJsonValue("Hi"));
    QVERIFY(ReleaseNotesJson::encode(LocalizedString { { { "ru", "Привет" } } }).isObject());
    QVERIFY(ReleaseNotesJson::encode(LocalizedString { { { "en", "Hi" }, { "uk", "Привіт" } } }).isObject());
    QCOMPARE(ReleaseNotesJson::decodeLocalizedString(json("\"Hi\""))->translations.value("en"), "Hi");
    QCOMPARE(ReleaseNotesJson::decodeLocalizedString(json("{\"ru\": \"Р\"}"))->translations.value("ru"), "Р");
    // Only a string or an object whose values are strings is accepted; a number fails in either
    // place.
    QVERIFY(!ReleaseNotesJson::decodeLocalizedString(json("3")));
    QVERIFY(!ReleaseNotesJson::decodeLocalizedString(json("{\"ru\": 3}")));
}

// An item may be a bare string, which becomes a title without description or media, or an object
// with those fields. Both forms are mixed in one list here.
void tst_ReleaseNotes::itemFromBareString()
{
    const auto data
        = ReleaseNotesJson::decode(json(R"({"appName": "T", "releases": [{"version": "1", "build": "2",
        "date": "2026-01-01", "title": "t", "sections": [{"title": "New", "items": ["Plain", {"title": "Full",
        "description": {"en": "d"}, "media": {"url": "https://m.example/1/a.png", "kind": "image"}}]}]}]})"));
    QVERIFY2(data, qPrintable(data.error()));
    const auto &items = data->releases.at(0).sections.at(0).items;
    QCOMPARE(items.at(0).title(), "Plain");
    QVERIFY(!items.at(0).descriptionValue && !items.at(0).media);
    QCOMPARE(items.at(1).description(), std::optional<QString>("d"));
    QCOMPARE(items.at(1).media->url, QUrl("https://m.example/1/a.png"));
    QVERIFY(!data->releases.at(0).subtitle);
    // Goes through real JSON text instead of handing the encoded value straight back.
    const auto again = ReleaseNotesJson::decode(
        json(QJsonDocument(ReleaseNotesJson::encode(*data).toObject()).toJson().constData()));
    QVERIFY(again);
    // An id does not survive encoding and decoding, so it can't be used to match items of two
    // decoded documents.
    QVERIFY(again->releases.at(0).sections.at(0).items.at(0).id != items.at(0).id);
}

void tst_ReleaseNotes::malformedDocumentsFail_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("object without title") << R"({"description": "d"})";
    QTest::newRow("title of a wrong type") << R"({"title": 4})";
    QTest::newRow("unknown media kind")
        << R"({"title": "t", "media": {"url": "https://m/x", "kind": "gif"}})";
    QTest::newRow("number") << "7";
}

// The row's item is placed in a document that is otherwise valid, so a failure can only come from
// that item. One bad item rejects the whole document; it is not skipped.
void tst_ReleaseNotes::malformedDocumentsFail()
{
    QFETCH(QString, item);
    const QString doc
        = R"({"appName": "T", "releases": [{"version": "1", "build": "2", "date": "d", "title": "t",
        "sections": [{"title": "New", "items": [)"
        + item + "]}]}]}";
    QVERIFY(!ReleaseNotesJson::decode(json(doc.toUtf8().constData())));
}

void tst_ReleaseNotes::documentRoundTrip()
{
    WhatsNewData data = BuiltInWhatsNewService::builtInNotes(base);
    data.releases[0].subtitle = QStringLiteral("sub");
    const QJsonValue encoded = ReleaseNotesJson::encode(data);
    // Only release 0 was given a subtitle. For release 1 the key must be left out, not written as
    // null.
    QVERIFY(!encoded.toObject().value("releases").toArray().at(1).toObject().contains("subtitle"));
    const auto decoded = ReleaseNotesJson::decode(encoded);
    QVERIFY(decoded);
    // Comparing the encoded forms keeps the ids out of it, as they change on decoding.
    QCOMPARE(ReleaseNotesJson::encode(*decoded), encoded);
    QCOMPARE(decoded->releases.at(0).subtitle, std::optional<QString>("sub"));
}

void tst_ReleaseNotes::mediaAddress_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("expected");
    QTest::newRow("picture") << "1.5.1"
                             << "right-click" << false << base + "1.5.1/right-click.png";
    QTest::newRow("film") << "1.5"
                          << "lofi-player" << true << base + "1.5/lofi-player.mp4";
    // Letters, digits, dots, hyphens and underscores stay in both parts, and other characters are
    // dropped, not replaced: "1.5.1 beta" gives "1.5.1beta".
    QTest::newRow("spaces dropped") << "1.5.1 beta"
                                    << "my clip" << true << base + "1.5.1beta/myclip.mp4";
    // Without its slash "../.." turns into "....", an ordinary folder name that no longer climbs
    // up. In the name, dropping "%" leaves "2e" as plain letters, so it can't be decoded to a dot
    // later.
    QTest::newRow("no path escapes") << "../.."
                                     << "a/b?c#d%2e" << false << base + "..../abcd2e.png";
    QTest::newRow("non-ASCII dropped") << "1.5"
                                       << "ünï_x" << false << base + "1.5/n_x.png";
}

void tst_ReleaseNotes::mediaAddress()
{
    QFETCH(QString, version);
    QFETCH(QString, name);
    QFETCH(bool, video);
    QFETCH(QString, expected);
    const auto media = ReleaseMedia::make(
        version, name, video ? ReleaseMedia::Kind::video : ReleaseMedia::Kind::image, base);
    QCOMPARE(media.url.toString(), expected);
}

void tst_ReleaseNotes::sectionSymbol_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("New") << "New"
                         << "sparkles";
    QTest::newRow("NEW") << "NEW"
                         << "sparkles";
    // The whole title has to match, whatever its case. One extra character is enough to end up
    // with the general symbol.
    QTest::newRow("New!") << "New!"
                          << "circle.fill";
    QTest::newRow("bug fixes") << "Bug Fixes"
                               << "ant";
    QTest::newRow("deprecated") << "Deprecated"
                                << "minus.circle";
    QTest::newRow("performance") << "performance"
                                 << "gauge.with.dots.needle.bottom.50percent";
}

void tst_ReleaseNotes::sectionSymbol()
{
    QFETCH(QString, title);
    QFETCH(QString, symbol);
    QCOMPARE((ReleaseSection { title, {} }).symbolName(), symbol);
}

void tst_ReleaseNotes::builtInNotes()
{
    BuiltInWhatsNewService service;
    // Must come before loadData: the test fails if this message is not logged afterwards.
    QTest::ignoreMessage(QtInfoMsg, "Loaded 2 embedded releases");
    const auto first = service.loadData();
    const auto second = service.loadData();
    QVERIFY(first && second);
    QCOMPARE(first->appName, "Tavelune");
    QCOMPARE(first->releases.size(), 2);
    QCOMPARE(first->releases.at(0).version, "1.5.1");
    QCOMPARE(first->releases.at(1).build, "147");
    // Two loads from one service give the same ids, unlike two decodings of the same JSON.
    QCOMPARE(first->releases.at(0).sections.at(0).items.at(0).id,
        second->releases.at(0).sections.at(0).items.at(0).id);

    const auto notes = BuiltInWhatsNewService::builtInNotes(base);
    QCOMPARE(notes.releases.at(0).sections.at(0).items.at(0).media->url.toString(),
        base + "1.5.1/right-click.png");
    QCOMPARE(
        notes.releases.at(1).sections.at(0).items.at(0).media->url.toString(), base + "1.5/lofi-player.mp4");
    // Titles and descriptions must have exactly these three languages. The loop dereferences
    // descriptionValue directly, so each embedded item has to carry a description.
    for (const Release &release : notes.releases)
        for (const ReleaseSection &section : release.sections)
            for (const ReleaseItem &item : section.items)
                for (const LocalizedString *text : { &item.titleValue, &*item.descriptionValue })
                    QCOMPARE(text->translations.keys(), (QStringList { "en", "ru", "uk" }));

    // A build without a media folder offers no picture or film at all.
    for (const Release &release : BuiltInWhatsNewService::builtInNotes(QString()).releases)
        for (const ReleaseSection &section : release.sections)
            for (const ReleaseItem &item : section.items)
                QVERIFY2(!item.media, qPrintable(item.title()));

    // The notes were built before this locale was forced, so title() has to pick the language when
    // it is called, not when the notes are made.
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    QCOMPARE(notes.releases.at(0).sections.at(1).items.at(1).title(), "Больше никаких всплывающих субтитров");

    // The notes name settings, tabs and menu items as the windows label them.
    for (const char *language : { "en", "ru", "uk" }) {
        // Set before the description and the labels are read, because both follow the current
        // locale.
        MoreUI::setForceCurrentLocale(QString::fromLatin1(language));
        const QString behaviour = *notes.releases.at(1).sections.at(1).items.at(1).description();
        const auto label = [](const char *key) { return MoreUI::localized(QString::fromLatin1(key)); };
        // Each label must occur in the description word for word. Changing one of these strings in
        // a language without changing the notes fails here, and the message gives the language and
        // the label.
        for (const QString &named : { label("moreui_helpers_settings") + " › " + label("prefs_behavior"),
                 label("prefs_keep_on_top_title"), label("menu_view_keep_on_top"),
                 label("prefs_hide_panel_on_start_title"), label("menu_view_title") })
            QVERIFY2(behaviour.contains(named), qPrintable(QString::fromLatin1(language) + ": " + named));
    }
    MoreUI::setForceCurrentLocale(std::nullopt);
}

QTEST_GUILESS_MAIN(tst_ReleaseNotes)
#include "tst_ReleaseNotes.moc"
