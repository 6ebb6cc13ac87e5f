/*
 * Tests the path of a message from the web page to the player: a JSON object is validated into a
 * PlayerPageMessage, and ScriptHandler checks the address of the sending page before passing the
 * result to its receiver on a later turn of the event loop. Validation is tested by table, with
 * describe() flattening each result into one line of text to compare. Some bad fields drop the
 * whole message, others are merely left unset. The handler tests run the event loop by hand, since
 * nothing arrives before that.
 */
#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/Player/PlayerPageMessage.h"
#include "LoFiPlayerKit/Player/ScriptHandler.h"
#include "LoFiPlayerKit/tests/FakeWebHost.h"

#include <QJsonDocument>
#include <QTest>

using namespace LoFiPlayerKit;

namespace {

// Text that does not parse yields an empty object without an error. The table's JSON must
// therefore be well formed, or a row expecting "dropped" would pass for the wrong reason.
QJsonObject body(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QString number(double value)
{
    // Six significant digits keep the expected texts short: 128 / 255 reads 0.501961.
    return QString::number(value, 'g', 6);
}

// The fields the message's type sets, in one line.
QString describe(const std::optional<PlayerPageMessage> &message)
{
    if (!message)
        return QStringLiteral("dropped");
    using Type = PlayerPageMessage::Type;
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a type added later.
    switch (message->type) {
    case Type::title:
    case Type::author:
        return QStringLiteral("%1 chars").arg(message->text.size());
    case Type::mediakey:
        return message->text;
    case Type::state: {
        QStringList parts;
        // A dash marks a state that was not set; the other parts are left out when absent, so the
        // text shows exactly which fields survived.
        parts << (message->state ? QString::number(*message->state) : QStringLiteral("-"));
        if (message->currentVideo)
            parts << QStringLiteral("cur=") + *message->currentVideo;
        if (message->live)
            parts << QStringLiteral("live=%1").arg(*message->live);
        if (const auto &p = message->position)
            parts << QStringLiteral("at %1 %2%3").arg(p->videoId, number(p->seconds), p->isLive ? " live" : "");
        return parts.join(u' ');
    }
    case Type::error:
        return QStringLiteral("%1 cur=%2").arg(message->errorCode).arg(message->currentVideo.value_or("-"));
    case Type::rate:
        return number(message->rate);
    case Type::color:
        return QStringLiteral("%1 %2 %3 %4")
            .arg(number(message->color.redF()), number(message->color.greenF()), number(message->color.blueF()),
                 number(message->color.alphaF()));
    case Type::ready:
    case Type::visibility:
    case Type::surfaceEcho:
    case Type::captions:
        return QStringLiteral("accepted");
    }
    return {};
}

} // namespace

class tst_PlayerPageMessage : public QObject
{
    Q_OBJECT
private slots:
    void validation_data();
    void validation();
    void textsAreCutByCharacters();
    void handlerTakesOnlyThePageOrigin_data();
    void handlerTakesOnlyThePageOrigin();
    void handlerDeliversOnALaterTurnInOrder();
    void nothingIsDeliveredAfterTheHandlerIsGone();
};

void tst_PlayerPageMessage::validation_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // Expected texts default to nothing: each row names its outcome, "dropped" for no message and
    // "accepted" for types whose fields are not compared.
    const auto row = [](const char *name, const char *json, const char *expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromUtf8(expected);
    };
    row("ready", R"({"type":"ready","value":1})", "accepted");
    row("no type", R"({"value":1})", "dropped");
    row("type not a text", R"({"type":1})", "dropped");
    // Type names are matched with their case.
    row("type in another case", R"({"type":"State","value":1})", "dropped");
    row("unknown type", R"({"type":"live","value":1})", "dropped");
    row("captions", R"({"type":"captions","value":"off","vid":"x","why":"ready"})", "accepted");
    row("visibility", R"({"type":"visibility","value":"hidden"})", "accepted");
    row("surface echo", R"({"type":"surfaceEcho","value":0,"opacity":"0"})", "accepted");
    row("title", R"({"type":"title","value":"Lo-fi radio"})", "11 chars");
    // An empty title is a valid message, unlike a title that is missing or not a text.
    row("empty title", R"({"type":"title","value":""})", "0 chars");
    row("title not a text", R"({"type":"title","value":5})", "dropped");
    row("author without value", R"({"type":"author"})", "dropped");

    row("state report", R"({"type":"state","value":1,"vol":50,"muted":0,"t":12.5,"vid":"dQw4w9WgXcQ","live":0,"cur":"dQw4w9WgXcQ"})",
        "1 cur=dQw4w9WgXcQ live=0 at dQw4w9WgXcQ 12.5");
    row("live stream", R"({"type":"state","value":3,"t":4,"vid":"dQw4w9WgXcQ","live":1})",
        "3 live=1 at dQw4w9WgXcQ 4 live");
    // A negative time costs only the position; the state and the live flag still get through.
    row("time unreadable", R"({"type":"state","value":2,"t":-1,"vid":"dQw4w9WgXcQ","live":1})", "2 live=1");
    row("empty video", R"({"type":"state","value":2,"t":3,"vid":"","live":0})", "2 live=0");
    // The slash is not allowed in a video id, so the position is left out even though the length
    // is right.
    row("malformed video", R"({"type":"state","value":2,"t":3,"vid":"dQw4w9WgXc/","live":0})", "2 live=0");
    // A JSON true is not taken as the integer 1. The live flag stays unset and the position counts
    // as not live.
    row("live not an integer", R"({"type":"state","value":1,"t":3,"vid":"dQw4w9WgXcQ","live":true})",
        "1 at dQw4w9WgXcQ 3");
    row("unstarted", R"({"type":"state","value":-1,"t":0,"vid":"dQw4w9WgXcQ","live":0})",
        "-1 live=0 at dQw4w9WgXcQ 0");
    // An unusable state does not drop the report, and cur passes as it is: "abc" would not have
    // the length of the ids used for vid in the other rows.
    row("state not an integer", R"({"type":"state","value":1.5,"cur":"abc"})", "- cur=abc");
    row("cur not a text", R"({"type":"state","value":1,"cur":7})", "1");

    row("error", R"({"type":"error","code":150,"cur":"dQw4w9WgXcQ"})", "150 cur=dQw4w9WgXcQ");
    row("error 153", R"({"type":"error","code":153})", "153 cur=-");
    // Only certain codes are accepted. Both -1 and 4 are integers, yet each drops the message,
    // whereas a missing cur in the row above does not.
    row("error code absent", R"({"type":"error","code":-1})", "dropped");
    row("error code 4", R"({"type":"error","code":4})", "dropped");
    row("error code as text", R"({"type":"error","code":"150"})", "dropped");

    row("rate", R"({"type":"rate","value":1.25,"why":"event"})", "1.25");
    row("rate absent", R"({"type":"rate","value":-1,"why":"timeout"})", "dropped");
    // A rate has to be above zero.
    row("rate zero", R"({"type":"rate","value":0})", "dropped");
    row("rate as text", R"({"type":"rate","value":"2"})", "dropped");

    // Channels run from 0 to 255 and are clamped before scaling: -5 becomes 0, 128 becomes 128 /
    // 255, 300 becomes 1. The alpha is 1 throughout.
    row("colour clamped", R"({"type":"color","r":-5,"g":128,"b":300})", "0 0.501961 1 1");
    // 254.9 / 255 is 0.999608, but QColor keeps 16 bits per channel: that rounds to 65509 / 65535,
    // which reads back as 0.999603.
    row("colour edge", R"({"type":"color","r":255,"g":0,"b":254.9})", "1 0 0.999603 1");
    row("colour missing blue", R"({"type":"color","r":1,"g":2})", "dropped");
    row("colour as text", R"({"type":"color","r":"1","g":2,"b":3})", "dropped");

    row("media key", R"({"type":"mediakey","action":"next"})", "next");
    row("media key outside the four", R"({"type":"mediakey","action":"stop"})", "dropped");
    row("media key not a text", R"({"type":"mediakey","action":1})", "dropped");
}

void tst_PlayerPageMessage::validation()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(describe(PlayerPageMessage::fromBody(body(json))), expected);
}

void tst_PlayerPageMessage::textsAreCutByCharacters()
{
    const auto cut = [](const QString &type, const QString &value) {
        // The result is dereferenced unchecked, so this helper is only for types and values that
        // pass validation.
        return PlayerPageMessage::fromBody(QJsonObject { { "type", type }, { "value", value } })->text;
    };
    // Titles are cut at 200 characters, authors at 100.
    QCOMPARE(cut("title", QString(250, u'a')), QString(200, u'a'));
    QCOMPARE(cut("author", QString(150, u'b')), QString(100, u'b'));
    // A flag is one character of two code points, each of two UTF-16 units.
    const QString flag = QString::fromUtf8("\U0001F1FA\U0001F1E6");
    // 101 flags are 404 UTF-16 units and the cut leaves 100 flags, or 400 units. Counting units
    // instead would keep only 25 flags.
    QCOMPARE(cut("author", flag.repeated(101)), flag.repeated(100));
    QCOMPARE(cut("title", flag.repeated(3)), flag.repeated(3));
}

void tst_PlayerPageMessage::handlerTakesOnlyThePageOrigin_data()
{
    QTest::addColumn<QUrl>("pageUrl");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the origin") << QUrl("https://localhost/") << true;
    // Path and query play no part in the comparison; scheme, host and port do.
    QTest::newRow("a path below it") << QUrl("https://localhost/player?x=1") << true;
    // 443 is the default port of https, so writing it out names the same origin.
    QTest::newRow("the default port written out") << QUrl("https://localhost:443/") << true;
    // Host names do not depend on case, and QUrl stores them in lower case.
    QTest::newRow("host in capitals") << QUrl("https://LOCALHOST/") << true;
    QTest::newRow("insecure scheme") << QUrl("http://localhost/") << false;
    QTest::newRow("another port") << QUrl("https://localhost:8443/") << false;
    QTest::newRow("another host") << QUrl("https://www.youtube.com/") << false;
    QTest::newRow("blank page") << QUrl("about:blank") << false;
    QTest::newRow("no address") << QUrl() << false;
}

void tst_PlayerPageMessage::handlerTakesOnlyThePageOrigin()
{
    QFETCH(QUrl, pageUrl);
    QFETCH(bool, accepted);
    ScriptHandler handler(LoFiEndpoints().pageOrigin);
    int received = 0;
    handler.setReceiver([&](const PlayerPageMessage &) { ++received; });
    handler.receive(body(R"({"type":"ready","value":1})"), pageUrl);
    // Accepted messages wait in the event loop. Without this call the count would be 0 in the
    // accepting rows too.
    QCoreApplication::processEvents();
    QCOMPARE(received, accepted ? 1 : 0);
}

void tst_PlayerPageMessage::handlerDeliversOnALaterTurnInOrder()
{
    ScriptHandler handler(LoFiEndpoints().pageOrigin);
    QStringList received;
    handler.setReceiver([&](const PlayerPageMessage &message) { received << message.text; });
    // The fake host passes each posted message, with its page's address, straight to the handler,
    // as a real web view would.
    LoFiTest::FakeWebHost host({}, { {}, [&](const QJsonObject &message, const QUrl &pageUrl) {
                                        handler.receive(message, pageUrl);
                                    } });
    // The page is loaded at the expected origin first, because the handler ignores messages from
    // elsewhere.
    host.loadPage(QStringLiteral("<p>"), LoFiEndpoints().pageOrigin);
    host.post(body(R"({"type":"title","value":"one"})"));
    // The number is not a valid title, so this message disappears without holding up or reordering
    // its neighbours.
    host.post(body(R"({"type":"title","value":2})"));
    host.post(body(R"({"type":"author","value":"three"})"));
    // Posting must not call the receiver directly; the receiver runs only once control is back in
    // the event loop.
    QVERIFY(received.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(received, (QStringList { "one", "three" }));
}

void tst_PlayerPageMessage::nothingIsDeliveredAfterTheHandlerIsGone()
{
    // Declared outside the block because the receiver holds a reference to it and it is read after
    // the handler is gone.
    int received = 0;
    {
        ScriptHandler handler(LoFiEndpoints().pageOrigin);
        handler.setReceiver([&](const PlayerPageMessage &) { ++received; });
        // The message is valid and from the right origin, so it is still waiting for delivery when
        // the block ends and destroys the handler.
        handler.receive(body(R"({"type":"ready"})"), LoFiEndpoints().pageOrigin);
    }
    // Gives a leftover delivery its chance to run; checking without this would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(received, 0);
}

QTEST_MAIN(tst_PlayerPageMessage)
#include "tst_PlayerPageMessage.moc"
