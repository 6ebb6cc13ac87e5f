/*
 * Exercises the add and edit stream forms, their link row and the thumbnail view with simulated
 * keys, clicks and clipboard data. Look-ups go to a local HTTP stub, and time moves when a test
 * advances the fake clock it shares with the form. The add form reads and writes the fixture's
 * list through two callbacks, while the edit form gets a copy of the list and reports its result
 * by a signal. A form has to be shown and active before keys and focus reach it, and replies
 * arrive once the event loop runs, which is why their effects are awaited with the QTRY macros.
 */
#include "LoFiPlayerKit/AddStreamForm.h"
#include "LoFiPlayerKit/EditStreamForm.h"
#include "LoFiPlayerKit/ThumbCache.h"
#include "LoFiPlayerKit/ThumbImages.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"
#include "LoFiTestEnvironment.h"
#include "MoreUI/Localization/Localized.h"
#include "TestSupport/HttpStub.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;
using TestSupport::HttpStub;

namespace {

// Builds an unpinned entry with a fresh random id, so two calls with the same arguments still give
// different streams.
Stream entry(const QString &title, const QString &videoId, qint64 order)
{
    return Stream { QUuid::createUuid(), title, videoId, false, order, QDateTime::currentDateTimeUtc() };
}

// Shortcuts and focus need an active window.
void showActive(QWidget &form)
{
    form.resize(360, 240);
    form.show();
    // Set by hand rather than awaited from a window manager, so key and focus checks can follow
    // directly.
    QApplication::setActiveWindow(&form);
}

QByteArray solidJpeg(QColor color)
{
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(color);
    // The optional from jpegData is dereferenced unchecked, as encoding a plain 480x360 image is
    // expected to succeed.
    QByteArray jpeg = *jpegData(image, 85);
    jpeg.append(QByteArray(2048, '\0')); // past the smallest accepted download
    return jpeg;
}

} // namespace

class tst_StreamForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addFindsTheVideoAndAddsOnReturn();
    void addWithoutTitleLooksItUp();
    void cancelAbandonsAPendingAdd();
    void disabledReturnAndEscape();
    void paste_data();
    void paste();
    void errorsShakeTheField();
    void editSavesAtOnce();
    void editChecksOtherVideos();
    void editFieldsAreNamed();
    void thumbnailDropsStaleResults();

private:
    void type(QWidget *form, const QString &text);

    std::unique_ptr<HttpStub> m_stub;
    // Shared with the forms under test, so advancing it here fires their timers.
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock;
    // Stands in for the stored playlist: the add form's getter copies it and its setter replaces
    // it whole.
    std::vector<Stream> m_streams;
};

void tst_StreamForms::initTestCase()
{
    // Redirects the standard paths to test locations, so the caches written here stay apart from
    // the user's own.
    QStandardPaths::setTestModeEnabled(true);
    LoFiTest::useProgramStringTables();
}

void tst_StreamForms::init()
{
    // The stub comes first because the endpoints are taken from its base URL. Each test gets a new
    // stub, so request counts start at zero.
    m_stub = std::make_unique<HttpStub>();
    m_stub->route("/oembed", { 200, R"({"title":"Rainy Jazz","author_name":"Cafe Music"})" });
    LoFiTest::useEndpoints(m_stub->baseUrl());
    m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    // The orders 4, 4 and 9 have a duplicate and gaps on purpose: a list renumbered from 0 can
    // then be told from one left alone.
    m_streams = { entry("One", "aaaaaaaaaaa", 4), entry("Two", "bbbbbbbbbbb", 4),
        entry("Three", "ccccccccccc", 9) };
}

void tst_StreamForms::cleanup()
{
    // Lets background work end before the next init() replaces the stub and the clock.
    QThreadPool::globalInstance()->waitForDone();
}

// Sends the text key by key, then moves the clock past the pause that the link check waits for
// after the last change. On return the check has run, but a look-up it started is still awaiting
// its reply.
void tst_StreamForms::type(QWidget *form, const QString &text)
{
    QTest::keyClicks(form, text);
    m_clock->advance(400ms);
}

// Walks one form through a duplicate link, a cleared field, a good link and the add itself. The
// steps build on each other: the request count of 0 holds because the duplicate is tried before
// the good link.
void tst_StreamForms::addFindsTheVideoAndAddsOnReturn()
{
    AddStreamForm form({ [this] { return m_streams; }, [this](const auto &s) { m_streams = s; } }, m_clock);
    QSignalSpy added(&form, &AddStreamForm::afterChange);
    showActive(form);
    form.setPresented(true);
    InlineStatusField *link = form.frame()->urlRow()->field();
    QTRY_VERIFY(link->edit()->hasFocus());
    QVERIFY(!form.frame()->confirmButton()->isEnabled());

    // The same video as an entry's, through another form of link.
    type(link->edit(), "https://www.youtube.com/watch?v=bbbbbbbbbbb&t=1");
    QCOMPARE(form.frame()->urlRow()->errorLabel()->text(), StreamURLCheck::alreadyInPlaylist);
    QCOMPARE(link->isValid(), std::optional(false));
    QVERIFY(form.frame()->preview()->isVisible());
    // The duplicate is refused from the list alone, without asking the server. The preview is
    // shown for it all the same.
    QCOMPARE(m_stub->requestCount("/oembed"), 0);

    // Clearing takes effect at once, with no clock advance: the preview goes and the verdict
    // returns to undecided, which is nullopt and not false.
    link->edit()->clear();
    QVERIFY(!form.frame()->preview()->isVisible());
    QCOMPARE(link->isValid(), std::nullopt);
    type(link->edit(), "  https://youtu.be/ydPWIQ-B1yM ");
    // The reply can't have been handled yet, as the event loop has not run since the clock moved,
    // so the fetching state is sure to be seen here.
    QVERIFY(form.frame()->preview()->fetchingBox()->isVisible());
    QCOMPARE(link->isValid(), std::nullopt);
    QTRY_COMPARE(link->isValid(), std::optional(true));
    QCOMPARE(form.frame()->preview()->title(), QStringLiteral("Rainy Jazz"));
    QCOMPARE(form.frame()->preview()->authorLabel()->text(), QStringLiteral("Cafe Music"));
    // Finding the video moves the focus on to the title, which lets the next Return key go there.
    QTRY_VERIFY(form.frame()->preview()->titleField()->edit()->hasFocus());
    QVERIFY(form.frame()->confirmButton()->isEnabled());

    QTest::keyClick(form.frame()->preview()->titleField()->edit(), Qt::Key_Return);
    QCOMPARE(added.count(), 1);
    QVERIFY(!form.isPresented());
    // Three entries become four with the new one in front. The old orders 4, 4 and 9 turn into 1,
    // 2 and 3 behind the new 0, and "One" moves to index 1.
    QCOMPARE(m_streams.size(), size_t(4));
    QCOMPARE(m_streams[0].videoId, QStringLiteral("ydPWIQ-B1yM"));
    QCOMPARE(m_streams[0].title, QStringLiteral("Rainy Jazz"));
    for (size_t i = 0; i < m_streams.size(); ++i)
        QCOMPARE(m_streams[i].order, qint64(i));
    QCOMPARE(m_streams[1].title, QStringLiteral("One"));
    QVERIFY(form.frame()->urlRow()->url().isEmpty());
    // This tests for an empty optional, so it means no verdict is left over from the added link,
    // not that the link was bad.
    QVERIFY(!form.check().isVideoValid());
}

// An add with a blank title asks for the title once more and falls back to "New Stream" when the
// reply has none.
void tst_StreamForms::addWithoutTitleLooksItUp()
{
    m_streams.clear();
    // Replaces the route from init(). A reply without a title still makes the video valid, as the
    // wait below shows.
    m_stub->route("/oembed", { 200, R"({"author_name":"Only A Channel"})" });
    AddStreamForm form({ [this] { return m_streams; }, [this](const auto &s) { m_streams = s; } }, m_clock);
    form.setPresented(true);
    showActive(form);
    type(form.frame()->urlRow()->field()->edit(), "ydPWIQ-B1yM");
    QTRY_COMPARE(form.check().isVideoValid(), std::optional(true));
    // Spaces count as no title, so addStream() starts a look-up instead of adding at once.
    form.frame()->preview()->setTitle("   ");
    // Holding starts after the first look-up has ended, so the one held request must be the one
    // addStream() sends.
    m_stub->setHolding(true, "/oembed");
    form.addStream();
    QVERIFY(form.check().isFetchingTitle());
    // The button stays disabled while the title is being fetched, so a second click can't add the
    // stream twice.
    QVERIFY(!form.frame()->confirmButton()->isEnabled());
    QTRY_COMPARE(m_stub->heldCount(), 1);
    m_stub->releaseHeld();
    QTRY_COMPARE(m_streams.size(), size_t(1));
    QCOMPARE(m_streams[0].title, QStringLiteral("New Stream"));
    QCOMPARE(m_streams[0].order, qint64(0));
}

// Cancels while the title look-up of an add is in flight, then proves that its late reply neither
// adds a stream nor reports a change.
void tst_StreamForms::cancelAbandonsAPendingAdd()
{
    AddStreamForm form({ [this] { return m_streams; }, [this](const auto &s) { m_streams = s; } }, m_clock);
    QSignalSpy added(&form, &AddStreamForm::afterChange);
    form.setPresented(true);
    showActive(form);
    type(form.frame()->urlRow()->field()->edit(), "ydPWIQ-B1yM");
    QTRY_COMPARE(form.check().isVideoValid(), std::optional(true));
    form.frame()->preview()->setTitle(QString());
    m_stub->setHolding(true, "/oembed");
    form.addStream();
    // The request has to reach the stub before cancel(), or there would be no late reply to test.
    QTRY_COMPARE(m_stub->heldCount(), 1);
    form.cancel();
    QVERIFY(!form.isPresented());
    QVERIFY(!form.check().isFetchingTitle());
    m_stub->setHolding(false);
    m_stub->releaseHeld();
    bool later = false;
    // This look-up acts as a marker. Its answer comes after the held one was released, so once it
    // is here the checks below are not merely too early.
    YouTubeOEmbed::fetch("dQw4w9WgXcQ", this, [&](const YouTubeOEmbed::Meta &) { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(m_streams.size(), size_t(3));
    QCOMPARE(added.count(), 0);
}

// Return in the field respects the disabled button and changes nothing, whereas a direct
// addStream() call runs its own check and sets an error. Typing a malformed link alone marks no
// error.
void tst_StreamForms::disabledReturnAndEscape()
{
    AddStreamForm form({ [this] { return m_streams; }, [this](const auto &s) { m_streams = s; } }, m_clock);
    form.setPresented(true);
    showActive(form);
    QLineEdit *edit = form.frame()->urlRow()->field()->edit();
    type(edit, "not a link");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(form.isPresented());
    QVERIFY(!form.check().errorText());
    form.addStream(); // the button's own check names the fault
    QCOMPARE(form.check().errorText(), std::optional(StreamURLCheck::invalidURL));
    // Escape closes the form and also clears the text and the error, so the next opening starts
    // empty.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!form.isPresented());
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!form.check().errorText());
    QCOMPARE(m_streams.size(), size_t(3));
}

// The column "expected" holds the row's text after the click. "kept" is what paste() puts there
// beforehand, so it marks the cases where the clipboard has nothing usable and the field must not
// be wiped.
void tst_StreamForms::paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed link") << "  https://youtu.be/ydPWIQ-B1yM\n"
                                  << ""
                                  << "https://youtu.be/ydPWIQ-B1yM";
    QTest::newRow("spaces only") << " \n "
                                 << ""
                                 << "kept";
    QTest::newRow("nothing") << ""
                             << ""
                             << "kept";
    QTest::newRow("link beats text") << "other text"
                                     << "https://youtu.be/ydPWIQ-B1yM"
                                     << "https://youtu.be/ydPWIQ-B1yM";
}

void tst_StreamForms::paste()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    auto *data = new QMimeData;
    // An empty column leaves its format out of the clipboard altogether, which differs from
    // offering an empty text or URL.
    if (!text.isEmpty())
        data->setText(text);
    if (!url.isEmpty())
        data->setUrls({ QUrl(url) });
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    StreamURLFieldRow row(true);
    row.setUrl("kept");
    QTest::mouseClick(row.pasteButton(), Qt::LeftButton);
    QCOMPARE(row.url(), expected);
    QCOMPARE(row.pasteButton()->accessibleName(), QStringLiteral("Paste from Clipboard"));
    // Its tooltip says the same and is not read again as its description.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(row.pasteButton())->text(QAccessible::Description), QString());
}

// The tick goes up once for each error set: 1, then 2 for the second message. Clearing the error
// leaves it at 2, so the field doesn't shake when a fault is fixed.
void tst_StreamForms::errorsShakeTheField()
{
    StreamURLFieldRow row(false, 0);
    row.setErrorText(StreamURLCheck::alreadyInPlaylist);
    QCOMPARE(row.errorShakeTick(), 1);
    QVERIFY(row.field()->isError());
    // The row is never shown, so isVisible() would be false in any case. isVisibleTo() asks
    // whether the label would appear along with the row.
    QVERIFY(row.errorLabel()->isVisibleTo(&row));
    row.setErrorText(StreamURLCheck::videoNotFound);
    QCOMPARE(row.errorShakeTick(), 2);
    row.setErrorText(std::nullopt);
    QCOMPARE(row.errorShakeTick(), 2);
    QVERIFY(!row.field()->isError());
    QVERIFY(!row.errorLabel()->isVisibleTo(&row));
    QVERIFY(row.pasteButton()->accessibleName().isEmpty());
}

// Runs the form twice on "Two": a title with spaces around it is saved as "Renamed", and a blank
// one falls back to "Two". Each round has a new form and new spies, so the counts of 1 stand for a
// single save.
void tst_StreamForms::editSavesAtOnce()
{
    const Stream edited = m_streams[1];
    for (const QString &title : { QStringLiteral("  Renamed  "), QStringLiteral("   ") }) {
        EditStreamForm form(edited, m_streams, std::nullopt, m_clock);
        QSignalSpy saved(&form, &EditStreamForm::saved);
        QSignalSpy closed(&form, &EditStreamForm::presentedChanged);
        showActive(form);
        QCOMPARE(
            form.frame()->urlRow()->url(), QStringLiteral("https://www.youtube.com/watch?v=bbbbbbbbbbb"));
        // The entry's own video is valid from the start, with no clock advance and no reply
        // needed.
        QCOMPARE(form.frame()->urlRow()->field()->isValid(), std::optional(true));
        // With no cached channel name the card first shows "YouTube". The look-up's reply then
        // replaces it while the next line waits.
        QCOMPARE(form.frame()->preview()->authorLabel()->text(), QStringLiteral("YouTube"));
        QTRY_COMPARE(form.frame()->preview()->authorLabel()->text(), QStringLiteral("Cafe Music"));
        form.frame()->preview()->setTitle(title);
        QVERIFY(form.frame()->confirmButton()->isEnabled());
        QTest::mouseClick(form.frame()->confirmButton(), Qt::LeftButton);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved[0][0].toString(), edited.videoId);
        QCOMPARE(saved[0][1].toString(), title.trimmed().isEmpty() ? edited.title : title.trimmed());
        QCOMPARE(closed.count(), 1);
    }
}

// Moves the link from another entry's video to the form's own and then to a new one, and leaves by
// Escape without saving.
void tst_StreamForms::editChecksOtherVideos()
{
    EditStreamForm form(m_streams[0], m_streams, QStringLiteral("Cached Name"), m_clock);
    QSignalSpy saved(&form, &EditStreamForm::saved);
    QSignalSpy closed(&form, &EditStreamForm::presentedChanged);
    showActive(form);
    // Waiting for this request fixes the baseline: a count still at 1 further down proves that the
    // own video caused no second look-up.
    QTRY_COMPARE(m_stub->requestCount("/oembed"), 1); // the look-up on appearing
    QLineEdit *link = form.frame()->urlRow()->field()->edit();

    link->setText("https://youtu.be/ccccccccccc");
    m_clock->advance(400ms);
    QCOMPARE(form.check().errorText(), std::optional(StreamURLCheck::alreadyInPlaylist));
    QVERIFY(!form.frame()->confirmButton()->isEnabled());
    // Return must not get round the disabled button.
    QTest::keyClick(link, Qt::Key_Return);
    QCOMPARE(saved.count(), 0);

    link->setText("https://youtu.be/aaaaaaaaaaa");
    m_clock->advance(400ms);
    QCOMPARE(form.check().isVideoValid(), std::optional(true));
    QCOMPARE(m_stub->requestCount("/oembed"), 1);
    // Going back to the own video shows the neutral name again, neither the cached one nor the one
    // fetched earlier.
    QCOMPARE(form.frame()->preview()->authorLabel()->text(), QStringLiteral("YouTube"));

    // The typed title is there to be overwritten: a newly found video replaces it with "Rainy
    // Jazz".
    form.frame()->preview()->setTitle("Typed");
    link->setText("https://www.youtube.com/watch?v=ydPWIQ-B1yM");
    m_clock->advance(400ms);
    QTRY_COMPARE(form.frame()->preview()->title(), QStringLiteral("Rainy Jazz"));
    QVERIFY(form.frame()->confirmButton()->isEnabled());

    QTest::keyClick(link, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(saved.count(), 0);
}

// A screen reader reads each field of the edit form by a name: the link by
// the label above it, the title by the word it shows while empty.
void tst_StreamForms::editFieldsAreNamed()
{
    EditStreamForm form(m_streams[1], m_streams, std::nullopt, m_clock);
    showActive(form);
    const auto name = [](InlineStatusField *field) {
        return QAccessible::queryAccessibleInterface(field->edit())->text(QAccessible::Name);
    };
    QCOMPARE(name(form.frame()->urlRow()->field()), MoreUI::localized(QStringLiteral("YouTube URL")));
    QCOMPARE(name(form.frame()->preview()->titleField()), MoreUI::localized(QStringLiteral("Title")));
}

// Switches a view from a video whose download is held to one already in memory, then lets the
// download finish. The late blue picture may enter the cache but must not replace the red one on
// show.
void tst_StreamForms::thumbnailDropsStaleResults()
{
    const QString slow = QStringLiteral("sssssssssss");
    const QString fast = QStringLiteral("fffffffffff");
    QImage red(64, 36, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The cache outlives a test run on disk. A file left from an earlier run would satisfy the
    // request without a download, and nothing would be held.
    QFile::remove(ThumbCache::shared().fileURL(slow));
    ThumbCache::shared().memory().insert(ThumbCache::memoryKey(fast, ThumbCache::Size::form), red);
    m_stub->setFallback({ 200, solidJpeg(Qt::blue) });
    // Holds just this one path, so other requests to the stub are answered normally.
    m_stub->setHolding(true, "/vi/" + slow + "/maxresdefault.jpg");

    YouTubeThumbView view(ThumbCache::Size::form, 8);
    view.resize(96, 54);
    view.setVideoId(slow);
    QTRY_COMPARE(m_stub->heldCount(), 1);
    QVERIFY(!view.hasImage());
    view.setVideoId(fast);
    // True without waiting, because the picture comes straight from the memory cache.
    QVERIFY(view.hasImage());
    m_stub->setHolding(false);
    m_stub->releaseHeld();
    // The abandoned download still completes and is cached. Waiting for that makes sure the stale
    // result exists before the view is examined.
    QTRY_VERIFY(ThumbCache::shared().cachedImage(slow, ThumbCache::Size::form).has_value());
    QThreadPool::globalInstance()->waitForDone(); // the late completion is posted
    QCoreApplication::processEvents();
    const QImage shown = view.grab().toImage();
    // The point (48, 27) is the middle of the 96x54 view, away from its rounded corners. Blue here
    // would mean that the stale picture won.
    QCOMPARE(shown.pixelColor(48, 27), QColor(Qt::red));
}

QTEST_MAIN(tst_StreamForms)
#include "tst_StreamForms.moc"
