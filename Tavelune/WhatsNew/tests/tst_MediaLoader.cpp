/*
 * Runs the media loader against a small HTTP server on the loopback address and checks which
 * result comes out: a picture, a video file or a failure with a short reason. A test prepares
 * responses by path, creates a loader whose base is the server's /media/ folder, and passes both
 * to a helper that waits for the one finished signal. Requests are recorded by the server, so a
 * test can also prove that an address was never asked for. The address rules are checked
 * separately, without any network.
 */
#include "Tavelune/WhatsNew/MediaLoader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/stat.h>

using namespace Tavelune;

namespace {

// A loopback HTTP server answering each path with a prepared response; a path
// it does not know gets no answer at all.
class FakeMediaServer : public QObject
{
public:
    // The head must not end in a line break, because the server adds one together with its own
    // last header.
    struct Response
    {
        QByteArray head; // status line and headers, without the blank line
        QByteArray body;
    };

    FakeMediaServer()
    {
        // No port is given, so the system picks a free one; base() reads it back.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // The path is the second word of the request line: "GET /media/a.png HTTP/1.1"
                    // gives "/media/a.png".
                    const QByteArray path = request.split(' ').value(1);
                    // Recorded before the lookup, so requests that get no answer are kept too.
                    requests << request;
                    if (!responses.contains(path))
                        return;
                    const Response &r = responses[path];
                    socket->write(r.head + "\r\nConnection: close\r\n\r\n" + r.body);
                    // Closes once the written bytes are out. For a response without
                    // Content-Length, this close is what marks the end of the body.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // The slash at the end matters: with it "1.5/a.png" resolves to /media/1.5/a.png, without it
    // "media" would be replaced.
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/media/").arg(server.serverPort())); }
    QUrl url(const QString &path) const { return base().resolved(QUrl(path)); }

    QTcpServer server;
    QHash<QByteArray, Response> responses;
    QList<QByteArray> requests;
};

QByteArray png()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ok(qint64 length)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length);
}

// Starts one load and returns its result. Anything but exactly one finished signal, including none
// within 20 seconds, becomes the failure "no result".
MediaLoader::Result load(
    MediaLoader &loader, const QUrl &url, ReleaseMedia::Kind kind = ReleaseMedia::Kind::image)
{
    // The spy must exist before the load starts, since the signal may come during the call itself.
    // For the same reason the wait is skipped when a signal is already there: it would wait for a
    // second one.
    QSignalSpy spy(&loader, &MediaLoader::finished);
    loader.load({ url, kind });
    if (spy.isEmpty())
        spy.wait(20'000);
    if (spy.size() != 1)
        return MediaLoader::Failure { "no result" };
    return spy.takeFirst().at(0).value<MediaLoader::Result>();
}

// An empty string means the load succeeded, so tests use "" as the expected reason for success.
QString failureReason(const MediaLoader::Result &result)
{
    const auto *failure = std::get_if<MediaLoader::Failure>(&result);
    return failure ? failure->reason : QString();
}

} // namespace

class tst_MediaLoader : public QObject
{
    Q_OBJECT
private slots:
    // The spy keeps signal arguments as QVariant, which needs the result type to be registered.
    void initTestCase() { qRegisterMetaType<MediaLoader::Result>(); }
    void urlRules_data();
    void urlRules();
    void picture();
    void imageCap_data();
    void imageCap();
    void statusCodes_data();
    void statusCodes();
    void notAPicture();
    void timesOut();
    void redirects();
    void video();
};

void tst_MediaLoader::urlRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("inside") << "https://m.example/whatsnew/tavelune/1.5/a.png" << true;
    QTest::newRow("host in capitals") << "https://M.EXAMPLE/whatsnew/tavelune/1.5/a.png" << true;
    QTest::newRow("http") << "http://m.example/whatsnew/tavelune/1.5/a.png" << false;
    QTest::newRow("other host") << "https://evil.example/whatsnew/tavelune/a.png" << false;
    QTest::newRow("other port") << "https://m.example:8443/whatsnew/tavelune/a.png" << false;
    QTest::newRow("user name") << "https://me@m.example/whatsnew/tavelune/a.png" << false;
    QTest::newRow("climbs out") << "https://m.example/whatsnew/tavelune/../../secret.png" << false;
    QTest::newRow("climbs out, encoded") << "https://m.example/whatsnew/tavelune/%2e%2e/x.png" << false;
    // Judged by where the path ends up: x/../tavelune is the allowed folder again, although the
    // path contains "..".
    QTest::newRow("climbs and comes back") << "https://m.example/whatsnew/x/../tavelune/a.png" << true;
    // Shares the letters "tavelune" with the base, but not the slash after them, so comparing
    // without that slash would let it in.
    QTest::newRow("sibling folder") << "https://m.example/whatsnew/tavelune-old/a.png" << false;
    QTest::newRow("the folder itself") << "https://m.example/whatsnew/tavelune/" << false;
    QTest::newRow("file") << "file:///whatsnew/tavelune/a.png" << false;
    QTest::newRow("relative") << "tavelune/a.png" << false;
}

void tst_MediaLoader::urlRules()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(isAllowedMediaUrl(QUrl(url), QUrl("https://m.example/whatsnew/tavelune/")), allowed);
}

void tst_MediaLoader::picture()
{
    FakeMediaServer server;
    server.responses["/media/1.5/a.png"] = { ok(png().size()), png() };
    MediaLoader loader(server.base());
    const auto result = load(loader, server.url("1.5/a.png"));
    QVERIFY2(std::holds_alternative<QImage>(result), qPrintable(failureReason(result)));
    QCOMPARE(std::get<QImage>(result).size(), QSize(3, 2));
    QVERIFY(server.requests.value(0).contains("User-Agent: Tavelune/WhatsNew\r\n"));
}

void tst_MediaLoader::imageCap_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("reason");
    // The cap itself is still allowed, and the padded picture must decode.
    QTest::newRow("exactly the cap") << MediaLoader::imageCap << true << "";
    QTest::newRow("one byte more") << MediaLoader::imageCap + 1 << true << "oversized";
    // Without a Content-Length the excess can only be noticed while the body arrives.
    QTest::newRow("one byte more, length unannounced") << MediaLoader::imageCap + 1 << false << "oversized";
}

void tst_MediaLoader::imageCap()
{
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(QString, reason);
    FakeMediaServer server;
    QByteArray body = png();
    // Zero bytes after the PNG data bring the body to the exact size while the picture at its
    // start stays whole.
    body.append(size - body.size(), '\0');
    server.responses["/media/big.png"] = { announced ? ok(size) : QByteArray("HTTP/1.1 200 OK"), body };
    MediaLoader loader(server.base());
    const auto result = load(loader, server.url("big.png"));
    QCOMPARE(failureReason(result), reason);
}

void tst_MediaLoader::statusCodes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    // Failure starts at 400: a 399 with a good picture in its body still counts as a picture.
    QTest::newRow("399") << 399 << "";
    QTest::newRow("400") << 400 << "HTTP 400";
    QTest::newRow("404") << 404 << "HTTP 404";
}

void tst_MediaLoader::statusCodes()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    FakeMediaServer server;
    server.responses["/media/a.png"] = { "HTTP/1.1 " + QByteArray::number(status)
            + " X\r\nContent-Length: " + QByteArray::number(png().size()),
        png() };
    MediaLoader loader(server.base());
    QCOMPARE(failureReason(load(loader, server.url("a.png"))), reason);
}

void tst_MediaLoader::notAPicture()
{
    FakeMediaServer server;
    server.responses["/media/a.png"] = { ok(9), "GIF89a..." };
    MediaLoader loader(server.base());
    // The body has the nine bytes its header announces, so the transfer succeeds and only decoding
    // fails.
    QCOMPARE(failureReason(load(loader, server.url("a.png"))), "decode");
    QCOMPARE(failureReason(load(loader, QUrl("https://evil.example/a.png"))), "refused");
}

void tst_MediaLoader::timesOut()
{
    FakeMediaServer server; // knows no path: never answers
    MediaLoader loader(server.base());
    // Far below the helper's 20 seconds, so the loader's own limit ends the wait first.
    loader.setTimeoutMs(300);
    const QString why = failureReason(load(loader, server.url("slow.png")));
    // The wording is left open, but it must be neither a success nor the helper's own "no result".
    QVERIFY2(!why.isEmpty() && why != "no result", qPrintable(why));
}

void tst_MediaLoader::redirects()
{
    FakeMediaServer server;
    server.responses["/media/in.png"]
        = { "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: /media/real.png", {} };
    server.responses["/media/real.png"] = { ok(png().size()), png() };
    server.responses["/media/out.png"]
        = { "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: /elsewhere/real.png", {} };
    // A good picture waits outside the base folder, so a loader that followed the redirect would
    // succeed and not report "refused".
    server.responses["/elsewhere/real.png"] = { ok(png().size()), png() };
    MediaLoader inside(server.base());
    QVERIFY(std::holds_alternative<QImage>(load(inside, server.url("in.png"))));
    MediaLoader outside(server.base());
    QCOMPARE(failureReason(load(outside, server.url("out.png"))), "refused");
    // The refusal must come before the target is requested, not after its reply.
    for (const QByteArray &request : server.requests)
        QVERIFY(!request.contains("/elsewhere/"));
}

void tst_MediaLoader::video()
{
    FakeMediaServer server;
    // The length 12 is given because the text contains zero bytes. The literal is split after \x18
    // because the "f" of "ftyp" is a hex digit and would otherwise be read as part of the escape.
    const QByteArray mp4 = QByteArray("\0\0\0\x18"
                                      "ftypmp42",
                               12)
        + QByteArray(100, 'v');
    server.responses["/media/a.mp4"] = { ok(mp4.size()), mp4 };
    server.responses["/media/b.mp4"] = { ok(4), "nope" };
    QString path;
    {
        MediaLoader loader(server.base());
        const auto result = load(loader, server.url("a.mp4"), ReleaseMedia::Kind::video);
        QVERIFY2(std::holds_alternative<MediaLoader::VideoFile>(result), qPrintable(failureReason(result)));
        path = std::get<MediaLoader::VideoFile>(result).path;
        QFile file(path);
        // With the owner's read and write bits masked out nothing may remain: no group or other
        // access, and no execute bit.
        QCOMPARE(
            file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
        // Nor may anyone else list the films.
        struct stat folder;
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
        // The mask drops the file type bits that st_mode also carries.
        QCOMPARE(folder.st_mode & 0777, mode_t(0700));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), mp4);
        // "nope" arrives in full but is no video. Even a load that fails removes the film of the
        // load before it.
        QCOMPARE(failureReason(load(loader, server.url("b.mp4"), ReleaseMedia::Kind::video)), "decode");
        QVERIFY(!QFile::exists(path)); // the next load lets the earlier film go
    }
    // Held by pointer so that the test can destroy the loader and then look for the file.
    auto loader = std::make_unique<MediaLoader>(server.base());
    path = std::get<MediaLoader::VideoFile>(load(*loader, server.url("a.mp4"), ReleaseMedia::Kind::video))
               .path;
    QVERIFY(QFile::exists(path));
    loader.reset();
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_MediaLoader)
#include "tst_MediaLoader.moc"
