/*
 * Pins the exact text that the player code hands to its web page: JavaScript literals for strings
 * and numbers, the calls built from them, and the HTML page with its settings written in. The
 * table tests pair a _data slot with a test slot of the same name; Qt Test runs the second once
 * per row, and QFETCH reads the columns by name. The page tests build a page with makePageHTML and
 * look for fragments in it. No JavaScript is run, so a change of spacing or quoting can fail here
 * even where the script would behave the same.
 */
#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/Player/JavaScriptLiterals.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/PlayerPageHTML.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace LoFiPlayerKit;
namespace Commands = LoFiPlayerKit::PlayerPageCommands;

namespace {
void expectContains(const QString &page, const QString &part)
{
    // On a miss QVERIFY2 logs the wanted fragment and returns from this helper, not from the test
    // slot, so the checks after the call still run.
    QVERIFY2(page.contains(part), qPrintable(part));
}
} // namespace

class tst_PlayerPageText : public QObject
{
    Q_OBJECT
private slots:
    void stringLiterals_data();
    void stringLiterals();
    void numberLiterals_data();
    void numberLiterals();
    void commands_data();
    void commands();
    void onlyTrueAcceptsALoad();
    void pageBakesItsInputs();
    void startEntryOnlyFromOneSecond_data();
    void startEntryOnlyFromOneSecond();
    void pageNamesItsEndpoints();
};

void tst_PlayerPageText::stringLiterals_data()
{
    QTest::addColumn<QString>("text");
    // The surrounding double quotes belong to the expected text, as jsStringLiteral supplies them.
    QTest::addColumn<QString>("literal");
    QTest::newRow("plain") << "dQw4w9WgXcQ" << R"("dQw4w9WgXcQ")";
    QTest::newRow("empty") << "" << R"("")";
    QTest::newRow("quotes") << R"(say "hi" it's)" << R"("say \"hi\" it's")";
    QTest::newRow("backslash") << R"(a\b)" << R"("a\\b")";
    QTest::newRow("line feed and tab") << "a\nb\tc" << R"("a\nb\tc")";
    // JSON allows U+2028 and U+2029 raw inside a string, but older JavaScript takes them as line
    // ends, which would break the literal; hence the escapes.
    QTest::newRow("line separator") << QString::fromUtf8("a\u2028b") << R"("a\u2028b")";
    QTest::newRow("paragraph separator") << QString::fromUtf8("a\u2029b") << R"("a\u2029b")";
    // An HTML parser ends a script element at a closing script tag even inside a JavaScript
    // string. The backslash hides the tag from it, and JavaScript drops the backslash when it
    // reads the string. The raw string needs its ~ delimiter because the text itself holds a
    // bracket followed by a quote.
    QTest::newRow("closing script tag") << "</script><script>alert(1)" << R"~("<\/script><script>alert(1)")~";
    QTest::newRow("every closing tag opener") << "a</b</" << R"("a<\/b<\/")";
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Лофи 🎧") << QString::fromUtf8("\"Лофи 🎧\"");
}

void tst_PlayerPageText::stringLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    const QString made = jsStringLiteral(text);
    QCOMPARE(made, literal);
    // A JSON reader gives the text back: the literal is one valid string.
    const QString unslashed = QString(made).replace(QStringLiteral("<\\/"), QStringLiteral("</"));
    // The square brackets are there because QJsonDocument reads a document whose top level is an
    // array or an object. A failed parse would yield an empty string, which the empty row could
    // not tell from success; the exact comparison above covers that row.
    QCOMPARE(QJsonDocument::fromJson(("[" + unslashed + "]").toUtf8()).array().at(0).toString(), text);
}

void tst_PlayerPageText::numberLiterals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("literal");
    QTest::newRow("fraction") << 1.25 << "1.25";
    // Whole values keep a fraction: 2 becomes 2.0 and -10 becomes -10.0.
    QTest::newRow("whole") << 2.0 << "2.0";
    QTest::newRow("negative whole") << -10.0 << "-10.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("shortest round trip") << 0.1 << "0.1";
    // It takes sixteen digits to read back the same double here, while 0.1 needs one.
    QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
    QTest::newRow("tiny, without exponent") << 1e-7 << "0.0000001";
    QTest::newRow("huge, without exponent") << 1e21 << "1000000000000000000000.0";
    // NaN and Infinity are global names in JavaScript, so these texts are still valid expressions.
    QTest::newRow("not a number") << qQNaN() << "NaN";
    QTest::newRow("infinite") << -qInf() << "-Infinity";
}

void tst_PlayerPageText::numberLiterals()
{
    QFETCH(double, value);
    QFETCH(QString, literal);
    QCOMPARE(jsNumberLiteral(value), literal);
}

void tst_PlayerPageText::commands_data()
{
    using State = Commands::PlaybackState;
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("play") << Commands::play() << "ytPlay()";
    QTest::newRow("pause") << Commands::pause() << "ytPause()";
    QTest::newRow("load cued") << Commands::load("dQw4w9WgXcQ", false) << R"(ytLoad("dQw4w9WgXcQ",false))";
    QTest::newRow("load playing") << Commands::load("ydPWIQ-B1y_", true) << R"(ytLoad("ydPWIQ-B1y_",true))";
    // The volume is an integer and prints without a fraction, unlike the rate and the seek step
    // below.
    QTest::newRow("volume") << Commands::setVolume(37) << "ytSetVolume(37)";
    QTest::newRow("muted") << Commands::setMuted(true) << "ytSetMuted(true)";
    QTest::newRow("rate") << Commands::setRate(1.25) << "ytSetRate(1.25)";
    QTest::newRow("whole rate") << Commands::setRate(2) << "ytSetRate(2.0)";
    QTest::newRow("seek back") << Commands::seekBy(-10) << "ytSeekBy(-10.0)";
    QTest::newRow("seek to start") << Commands::seekToStart() << "ytSeekTo(0)";
    QTest::newRow("seek live") << Commands::seekLive() << "ytSeekLive()";
    QTest::newRow("surface") << Commands::setSurfaceVisible(false) << "ytSetSurfaceVisible(false)";
    QTest::newRow("hover") << Commands::setHoverOverlayEnabled(true) << "ytSetHoverOverlayEnabled(true)";
    // The three texts go in as escaped, double-quoted literals, the state as a fixed word in
    // single quotes.
    QTest::newRow("now playing")
        << Commands::setNowPlaying("Rain </script>", "Café \"Lo\"", State::paused, "https://i.ytimg.com/vi/x/hq.jpg")
        << QString::fromUtf8("lofiSetNowPlaying(\"Rain <\\/script>\",\"Café \\\"Lo\\\"\",'paused',"
                             "\"https://i.ytimg.com/vi/x/hq.jpg\")");
    QTest::newRow("playback state") << Commands::setPlaybackState(State::playing) << "lofiSetPlaybackState('playing')";
    QTest::newRow("clear now playing") << Commands::clearNowPlaying() << "lofiClearNowPlaying()";
}

void tst_PlayerPageText::commands()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QCOMPARE(command, text);
}

void tst_PlayerPageText::onlyTrueAcceptsALoad()
{
    QVERIFY(Commands::loadAccepted(QVariant(true)));
    QVERIFY(!Commands::loadAccepted(QVariant(false)));
    // QVariant::toBool would turn both 1 and the text "true" into true, so the type has to count
    // as well as the value. An invalid QVariant is a refusal too.
    QVERIFY(!Commands::loadAccepted(QVariant(1)));
    QVERIFY(!Commands::loadAccepted(QVariant(QStringLiteral("true"))));
    QVERIFY(!Commands::loadAccepted(QVariant()));
}

void tst_PlayerPageText::pageBakesItsInputs()
{
    // The second and third arguments set hoverEnabled and muted. The later call with both swapped
    // would show a mix-up of the two.
    const QString page = makePageHTML("ydPWIQ-B1y_", true, false, 0, LoFiEndpoints());
    QVERIFY(page.startsWith("<!DOCTYPE html>"));
    QVERIFY(page.trimmed().endsWith("</html>"));
    expectContains(page, R"(var player; var ready=false; var hoverEnabled=true; var muted=false; )"
                         R"(var overlayEl=null; var curVid="ydPWIQ-B1y_";)");
    const QString video = R"("ydPWIQ-B1y_")";
    // The three places are curVid, videoId and the computeColorFromThumb call, so an extra or a
    // lost use of the id fails here.
    QCOMPARE(page.count(video), 3);
    expectContains(page, R"(videoId: "ydPWIQ-B1y_",)");
    expectContains(page, R"(computeColorFromThumb("ydPWIQ-B1y_");)");
    expectContains(makePageHTML("ydPWIQ-B1y_", false, true, 0, LoFiEndpoints()), "hoverEnabled=false; var muted=true;");
    // The page script holds no closing-tag opener but its own end.
    const qsizetype scriptStart = page.indexOf("<script>");
    // The search for the bare opening tag passes over script tags that carry a src attribute.
    // Equal positions mean that the first closing tag after it is the script's own.
    QCOMPARE(page.indexOf("</", scriptStart), page.indexOf("</script>", scriptStart));
}

void tst_PlayerPageText::startEntryOnlyFromOneSecond_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("playerVars");
    // Below 1 the start entry is left out altogether, not written as a number: -5 and 0 give the
    // same playerVars, while 1 gives start:1.
    QTest::newRow("negative") << -5 << "playerVars:{playsinline:1,autoplay:0,controls:1,";
    QTest::newRow("zero") << 0 << "playerVars:{playsinline:1,autoplay:0,controls:1,";
    QTest::newRow("one") << 1 << "playerVars:{playsinline:1,autoplay:0,start:1,controls:1,";
    QTest::newRow("later") << 754 << "playerVars:{playsinline:1,autoplay:0,start:754,controls:1,";
}

void tst_PlayerPageText::startEntryOnlyFromOneSecond()
{
    QFETCH(int, start);
    QFETCH(QString, playerVars);
    const QString page = makePageHTML("dQw4w9WgXcQ", false, false, start, LoFiEndpoints());
    expectContains(page, playerVars);
    // Counting over the whole page also catches an entry written outside playerVars.
    QCOMPARE(page.count("start:"), start >= 1 ? 1 : 0);
}

void tst_PlayerPageText::pageNamesItsEndpoints()
{
    const QString real = makePageHTML("dQw4w9WgXcQ", false, false, 0, LoFiEndpoints());
    expectContains(real, R"(var LOFI_ORIGIN = "https://localhost"; var LOFI_EMBED = "https://www.youtube-nocookie.com"; )"
                         R"(var LOFI_IMAGES = "https://i.ytimg.com";)");
    expectContains(real, R"(<script src="https://www.youtube.com/iframe_api"></script>)");
    expectContains(real, "enablejsapi:1,origin:LOFI_ORIGIN}");

    LoFiEndpoints stub;
    // One local address for the three fields shows that the page takes them from its argument. The
    // address has no path, and the page puts a single slash before iframe_api.
    stub.api = stub.embed = stub.images = QUrl("http://127.0.0.1:8080");
    const QString test = makePageHTML("dQw4w9WgXcQ", false, false, 0, stub);
    expectContains(test, R"(var LOFI_EMBED = "http://127.0.0.1:8080"; var LOFI_IMAGES = "http://127.0.0.1:8080";)");
    expectContains(test, R"(<script src="http://127.0.0.1:8080/iframe_api"></script>)");
}

QTEST_GUILESS_MAIN(tst_PlayerPageText)
#include "tst_PlayerPageText.moc"
