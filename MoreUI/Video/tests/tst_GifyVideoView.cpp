/*
 * Checks the video view against a real clip and Qt's own player. The clip is made once in a
 * temporary folder before the tests run, and each test builds its own view on that folder.
 * Decoding and playback run on their own time, so results that depend on them are awaited with a
 * timeout, while the creation and release of the player are checked directly.
 */
#include "MoreUI/Video/GifyVideoView.h"
#include "MoreUI/Localization/StringTables.h"

#include <QMediaPlayer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace MoreUI;

// Plays a short clip made by ffmpeg for the run: 0.6 s of a 64 x 48 test
// picture with a tone, as Theora and Vorbis in Ogg.
class tst_GifyVideoView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void missingResourceSaysWhich_data();
    void missingResourceSaysWhich();
    void playsMutedWhileShown();
    void playsAgainFromTheStartAtTheEnd();
    void anyItemsEndStartsEveryShownView();

private:
    // The folder and the clip in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_GifyVideoView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    StringTables::setRoot(QStringLiteral(TAVELUNE_SOURCE_ROOT "/Tavelune/Resources/strings"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=0.6",
            "-f", "lavfi", "-i", "sine=frequency=440:duration=0.6", "-c:v", "libtheora", "-c:a", "libvorbis",
            "-shortest", m_dir.filePath("clip.ogv") });
    // Also fails when the program cannot be started at all; the exit code below then covers a run
    // that ended with an error.
    QVERIFY2(ffmpeg.waitForFinished(60000), "ffmpeg (scripts/packages.txt) makes the test clip");
    QCOMPARE(ffmpeg.exitCode(), 0);
}

void tst_GifyVideoView::missingResourceSaysWhich_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("no such file") << "nowhere" << "ogv";
    // The clip exists only as "clip.ogv", so the extension alone makes this row fail.
    QTest::newRow("wrong extension") << "clip" << "mp4";
    // Rejected for its "/" and ".." before any lookup.
    QTest::newRow("path out of the folder") << "../clip" << "ogv";
}

void tst_GifyVideoView::missingResourceSaysWhich()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    GifyVideoView view(name, extension, m_dir.path());
    // Showing matters here: it is the show event that would create a player if the path were not
    // empty.
    view.show();
    QVERIFY(view.resourcePath().isEmpty());
    QVERIFY(!view.player());
    QCOMPARE(view.missingText(), QStringLiteral("Can't open video resource \"%1\"").arg(name));
}

void tst_GifyVideoView::playsMutedWhileShown()
{
    GifyVideoView view(QStringLiteral("clip"), QStringLiteral("ogv"), m_dir.path());
    QVERIFY(!view.player());
    view.show();
    QMediaPlayer *player = view.player();
    QVERIFY(player);
    QVERIFY(!player->audioOutput()); // nothing to play the tone on
    // Needs no waiting, since the show event starts the player before show() returns.
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    // The hint is 160 x 90 until a frame is stored, so 64 x 48 proves that one was decoded.
    QTRY_COMPARE_WITH_TIMEOUT(view.sizeHint(), QSize(64, 48), 10000); // frames arrive
    // Deletes the player, so the local pointer must not be used from here on.
    view.hide();
    QVERIFY(!view.player());
    view.show();
    QVERIFY(view.player());
}

void tst_GifyVideoView::playsAgainFromTheStartAtTheEnd()
{
    GifyVideoView view(QStringLiteral("clip"), QStringLiteral("ogv"), m_dir.path());
    view.show();
    QMediaPlayer *player = view.player();
    // Attached after the start, so it records only later status changes.
    QSignalSpy statuses(player, &QMediaPlayer::mediaStatusChanged);
    QTRY_VERIFY_WITH_TIMEOUT(statuses.contains({ QVariant::fromValue(QMediaPlayer::EndOfMedia) }), 10000);
    // Told to play where it stands, Qt's player goes back to the start.
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 5000);
    // The clip lasts 600 ms; a player still standing at its end would be well past 400.
    QVERIFY2(player->position() < 400, qPrintable(QString::number(player->position())));
    // Forgets the first end, so the wait below can only be met by a second one, reached by the
    // replay.
    statuses.clear();
    QTRY_VERIFY_WITH_TIMEOUT(statuses.contains({ QVariant::fromValue(QMediaPlayer::EndOfMedia) }), 10000);
}

void tst_GifyVideoView::anyItemsEndStartsEveryShownView()
{
    GifyVideoView view(QStringLiteral("clip"), QStringLiteral("ogv"), m_dir.path());
    view.show();
    view.player()->pause();
    QCOMPARE(view.player()->playbackState(), QMediaPlayer::PausedState);
    // Any address other than the view's player will do as the sender: the view must restart
    // whichever object the notification names.
    const int other = 0;
    Platform::NotificationCenter::defaultCenter().post(GifyVideoView::itemDidPlayToEnd, &other);
    QTRY_COMPARE(view.player()->playbackState(), QMediaPlayer::PlayingState);
}

// Creates a QApplication when Qt Widgets is linked in, which the views need.
QTEST_MAIN(tst_GifyVideoView)
#include "tst_GifyVideoView.moc"
