/*
 * Tests the link check without widgets: text goes into evaluate(), and the outcome comes back
 * through four callbacks and the check's own state. A change starts a pause on the fake clock;
 * when it ends, the link is judged locally, and a new video is looked up on the HTTP stub. The
 * tests therefore advance the clock first and then wait for the reply. They also cover what must
 * send no request at all and what happens when a look-up is abandoned.
 */
#include "LoFiPlayerKit/StreamURLCheck.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"
#include "LoFiTestEnvironment.h"
#include "TestSupport/HttpStub.h"

#include <QTest>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;
using TestSupport::HttpStub;

namespace {
const QString otherVideo = QStringLiteral("https://youtu.be/ydPWIQ-B1yM");
} // namespace

class tst_StreamURLCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void typingSendsOneLookupAfterThePause();
    void clearingForgetsEverything();
    void duplicateSendsNothing();
    void outcomes_data();
    void outcomes();
    void ownVideoIsValidAtOnce();
    void resetDuringLookupDropsTheReply();

private:
    // Makes the callbacks with a list of video ids that count as already in the playlist; by
    // default there are none.
    StreamURLCheck::Callbacks callbacks(const QStringList &inList = {});

    std::unique_ptr<HttpStub> m_stub;
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock;
    // Plays the part of the form's title field: the check reads it and may write to it.
    QString m_title;
    // Counts the calls that report a found video, so a repeated report would show.
    int m_found = 0;
};

void tst_StreamURLCheck::init()
{
    m_stub = std::make_unique<HttpStub>();
    m_stub->route("/oembed", { 200, R"({"title":"Found Title","author_name":"Channel"})" });
    LoFiTest::useEndpoints(m_stub->baseUrl());
    m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    m_title.clear();
    m_found = 0;
}

StreamURLCheck::Callbacks tst_StreamURLCheck::callbacks(const QStringList &inList)
{
    // In order: is this id in the list, read the title, write the title, video found. The id list
    // is captured by value, so it outlives the argument.
    return { [inList](const QString &id) { return inList.contains(id); }, [this] { return m_title; },
        [this](const QString &t) { m_title = t; }, [this] { ++m_found; } };
}

// Each keystroke restarts the pause, so the 28 characters at 100 ms apart cause a single look-up.
// After the last one the clock moves 100 + 299 = 399 ms and nothing has started; one more
// millisecond completes the 400.
void tst_StreamURLCheck::typingSendsOneLookupAfterThePause()
{
    StreamURLCheck check(std::nullopt, StreamURLCheck::TitlePolicy::fillIfEmpty, m_clock);
    QString typed;
    for (const QChar c : otherVideo) {
        typed += c;
        check.evaluate(typed, callbacks());
        m_clock->advance(100ms);
        // The negation is true for an empty optional alone: a half-typed link has no verdict yet,
        // not a bad one.
        QVERIFY(!check.isVideoValid());
    }
    QVERIFY(m_stub->requests().empty());
    m_clock->advance(299ms);
    QVERIFY(!check.isFetchingTitle());
    m_clock->advance(1ms);
    QVERIFY(check.isFetchingTitle());
    QVERIFY(!check.isVideoValid());
    QTRY_COMPARE(check.isVideoValid(), std::optional(true));
    QCOMPARE(m_stub->requests().size(), size_t(1));
    QCOMPARE(m_title, QStringLiteral("Found Title"));
    QCOMPARE(check.previewAuthor(), std::optional<QString>("Channel"));
    QCOMPARE(m_found, 1);
    QVERIFY(!check.hasPendingTask());
}

// Text that is no link becomes invalid but sets no error message. White space then counts as an
// empty field: the verdict is dropped at once, and no timer is left pending on the clock.
void tst_StreamURLCheck::clearingForgetsEverything()
{
    StreamURLCheck check(std::nullopt, StreamURLCheck::TitlePolicy::fillIfEmpty, m_clock);
    check.evaluate("not a link", callbacks());
    m_clock->advance(400ms);
    QCOMPARE(check.isVideoValid(), std::optional(false));
    QVERIFY(!check.errorText());
    check.evaluate("  \n", callbacks());
    QVERIFY(!check.isVideoValid());
    QVERIFY(!check.hasPendingTask());
    QVERIFY(m_clock->pending().empty());
}

void tst_StreamURLCheck::duplicateSendsNothing()
{
    StreamURLCheck check(std::nullopt, StreamURLCheck::TitlePolicy::fillIfEmpty, m_clock);
    // The link has another form and an extra parameter, so the match must be made on the extracted
    // id and not on the text.
    check.evaluate("https://www.youtube.com/watch?v=ydPWIQ-B1yM&t=3", callbacks({ "ydPWIQ-B1yM" }));
    m_clock->advance(400ms);
    QCOMPARE(check.isVideoValid(), std::optional(false));
    QCOMPARE(check.errorText(), std::optional(StreamURLCheck::alreadyInPlaylist));
    QVERIFY(m_stub->requests().empty());
}

// Each row gives the server's reply, the title policy and the title typed before, then the
// expected verdict, title and author.
void tst_StreamURLCheck::outcomes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("typedTitle");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author"); // "-": none
    const QByteArray both = R"({"title":"Found","author_name":"Channel"})";
    // The body is a complete answer on purpose: the 404 status alone must make the video count as
    // not found.
    QTest::newRow("404") << both << 404 << false << "" << false << ""
                         << "-";
    QTest::newRow("title only") << QByteArray(R"({"title":"Found"})") << 200 << false << "" << true << "Found"
                                << "-";
    QTest::newRow("fill keeps a typed title") << both << 200 << false << "Mine" << true << "Mine"
                                              << "Channel";
    QTest::newRow("fill replaces spaces") << both << 200 << false << "   " << true << "Found"
                                          << "Channel";
    QTest::newRow("overwrite replaces a typed title") << both << 200 << true << "Mine" << true << "Found"
                                                      << "Channel";
    // Even when overwriting, an empty title in the reply must not wipe out what was typed, though
    // the author is still taken.
    QTest::newRow("overwrite keeps it for an empty title")
        << QByteArray(R"({"title":"","author_name":"Channel"})") << 200 << true << "Mine" << true << "Mine"
        << "Channel";
}

void tst_StreamURLCheck::outcomes()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(bool, overwrite);
    QFETCH(QString, typedTitle);
    QFETCH(bool, valid);
    QFETCH(QString, title);
    QFETCH(QString, author);
    m_stub->route("/oembed", { status, reply });
    m_title = typedTitle;
    StreamURLCheck check(std::nullopt,
        overwrite ? StreamURLCheck::TitlePolicy::overwrite : StreamURLCheck::TitlePolicy::fillIfEmpty,
        m_clock);
    check.evaluate(otherVideo, callbacks());
    m_clock->advance(400ms);
    // The look-up is already running after the advance, so this waits for its end and can't pass
    // too early.
    QTRY_VERIFY(!check.isFetchingTitle());
    QCOMPARE(check.isVideoValid(), std::optional(valid));
    QCOMPARE(check.errorText().has_value(), !valid);
    if (!valid)
        QCOMPARE(*check.errorText(), StreamURLCheck::videoNotFound);
    QCOMPARE(m_title, title);
    // An absent author is mapped to "-" so that it can be compared with the column.
    QCOMPARE(check.previewAuthor().value_or("-"), author);
    // A found video is reported once, a failed look-up not at all.
    QCOMPARE(m_found, valid ? 1 : 0);
}

// The check is given the edited entry's id, which is also in the list. That id must be accepted
// before the list is consulted, or an entry would clash with itself. The second id is in the list
// too and is refused; neither case sends a request.
void tst_StreamURLCheck::ownVideoIsValidAtOnce()
{
    StreamURLCheck check(QStringLiteral("ydPWIQ-B1yM"), StreamURLCheck::TitlePolicy::overwrite, m_clock);
    const auto inList = callbacks({ "ydPWIQ-B1yM", "dQw4w9WgXcQ" });
    check.evaluate(otherVideo, inList);
    m_clock->advance(400ms);
    QCOMPARE(check.isVideoValid(), std::optional(true));
    // No look-up took place, so there is no author to show.
    QVERIFY(!check.previewAuthor());
    check.evaluate("https://www.youtube.com/watch?v=dQw4w9WgXcQ", inList);
    m_clock->advance(400ms);
    QCOMPARE(check.errorText(), std::optional(StreamURLCheck::alreadyInPlaylist));
    QVERIFY(m_stub->requests().empty());
}

void tst_StreamURLCheck::resetDuringLookupDropsTheReply()
{
    m_stub->setHolding(true);
    StreamURLCheck check(std::nullopt, StreamURLCheck::TitlePolicy::fillIfEmpty, m_clock);
    check.evaluate(otherVideo, callbacks());
    m_clock->advance(400ms);
    // Makes sure that the request is truly under way, so reset() has a reply to drop and not just
    // a timer to stop.
    QTRY_COMPARE(m_stub->heldCount(), 1);
    check.reset();
    m_stub->setHolding(false);
    m_stub->releaseHeld();
    // A later look-up's answer arrives after the dropped one was sent.
    bool later = false;
    YouTubeOEmbed::fetch("dQw4w9WgXcQ", this, [&](const YouTubeOEmbed::Meta &) { later = true; });
    QTRY_VERIFY(later);
    // All three places a reply could reach are still untouched: verdict, title and the found
    // callback.
    QVERIFY(!check.isVideoValid());
    QVERIFY(m_title.isEmpty());
    QCOMPARE(m_found, 0);
}

QTEST_GUILESS_MAIN(tst_StreamURLCheck)
#include "tst_StreamURLCheck.moc"
