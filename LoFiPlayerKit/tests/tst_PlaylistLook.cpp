/*
 * Shows the playlist popover in real windows and checks it twice: once by drawing the widget into
 * an image and once by reading the pixels back from the screen. A local HTTP stub answers
 * thumbnail requests with flat colours worked out from the video id, so a pixel in the picture
 * tells which video's image a row shows. The single test runs once per data row and takes the
 * popover through its opened, editing and empty states in turn. Popover timing follows a fake
 * clock that the test advances, while image loading and symbol animations need real waiting.
 */
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverWindow.h"
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"
#include "LoFiPlayerKit/ThumbImages.h"
#include "LoFiPlayerKit/YouTubeThumbView.h"
#include "LoFiTestEnvironment.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "PlaylistFixture.h"
#include "TestSupport/HttpStub.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using namespace PlaylistTest;
using namespace std::chrono_literals;
using TestSupport::HttpStub;

namespace {

// Each video's thumbnail in a colour of its own, from its id's letter.
QColor thumbColorOf(QChar letter)
{
    // Neighbouring letters lie 47 degrees of hue apart: 'A' gives 0, 'B' 47, and 'I' gives 376,
    // which the remainder brings back to 16, inside the range fromHsv accepts.
    return QColor::fromHsv((letter.unicode() - 'A') * 47 % 360, 170, 210);
}

QByteArray thumbnail(const QColor &color)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(color);
    QByteArray jpeg = *jpegData(image, 85);
    // The zeros follow the finished JPEG data, so they lengthen the reply by 2048 bytes without
    // changing the picture.
    jpeg.append(QByteArray(2048, '\0'));
    return jpeg;
}

QPalette pagePalette(bool dark)
{
    QPalette palette = QApplication::style()->standardPalette();
    // The light page keeps the style's own palette; the dark one replaces just these six roles,
    // and the rest stay as the style set them.
    if (dark) {
        palette.setColor(QPalette::Window, QColor(28, 28, 30));
        palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
        palette.setColor(QPalette::Text, QColor(255, 255, 255));
        palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 140));
        palette.setColor(QPalette::Button, QColor(58, 58, 60));
        palette.setColor(QPalette::ButtonText, QColor(255, 255, 255));
    }
    return palette;
}

// Allows each channel to differ by up to 15, since JPEG coding and scaling shift colours a little.
// The colours of 'A' and 'B' are about (210, 70, 70) and (210, 180, 70), so their green channels
// keep them apart.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16
        && std::abs(a.blue() - b.blue()) < 16;
}

} // namespace

// The playlist popover in real windows under X, saved as pictures next to the test binary.
class tst_PlaylistLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void popover_data();
    void popover();

private:
    std::unique_ptr<HttpStub> m_stub;
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    QDir m_shots;
};

void tst_PlaylistLook::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_stub = std::make_unique<HttpStub>();
    m_stub->setHandler([](const HttpStub::Request &request) {
        // A path such as /vi/xyzA/0.jpg splits into an empty field 0, then "vi", "xyzA" and
        // "0.jpg", so field 2 is the id. Its fourth character is the letter that picks the colour,
        // which means a non-empty id needs at least four characters.
        const QString id = request.path.section('/', 2, 2);
        return HttpStub::Reply { 200, thumbnail(thumbColorOf(id.isEmpty() ? QChar('A') : id[3])) };
    });
    LoFiTest::useEndpoints(m_stub->baseUrl());
    LoFiTest::useProgramStringTables();
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath()) + "/shots");
    QVERIFY(m_shots.mkpath("."));
}

void tst_PlaylistLook::cleanup()
{
    // Runs after each data row, so that jobs left in the global pool end before the next row
    // starts.
    QThreadPool::globalInstance()->waitForDone();
}

void tst_PlaylistLook::popover_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("language");
    QTest::newRow("light") << false << "en";
    QTest::newRow("dark") << true << "en";
    QTest::newRow("light, Russian") << false << "ru";
    QTest::newRow("dark, Russian") << true << "ru";
}

void tst_PlaylistLook::popover()
{
    QFETCH(bool, dark);
    QFETCH(QString, language);
    // Part of each picture's name, such as "dark-ru", so the four rows don't overwrite each
    // other's files.
    const QString scheme = (dark ? "dark-" : "light-") + language;
    MoreUI::setForceCurrentLocale(language);

    QWidget window;
    window.setPalette(pagePalette(dark));
    window.setAutoFillBackground(true);
    MoreUI::setColorScheme(&window, dark ? MoreUI::ColorScheme::dark : MoreUI::ColorScheme::light);
    // The opener's top edge comes to 560 + 40 = 600, which leaves room for the popover above it.
    window.setGeometry(300, 560, 420, 120);
    auto *opener = new QPushButton(QStringLiteral("≡"), &window);
    opener->setGeometry(20, 40, 60, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ListOwner owner { streamsOf("ABCDEF", "AD") };
    owner.streams[0].title = "Lofi Hip-Hop Radio: beats to relax/study to";
    owner.streams[1].title = QString::fromUtf8("Café jazz <b>morning</b>");
    owner.streams[2].title = QString::fromUtf8("Ночной город — lo-fi");
    owner.streams[3].title = "Deep Focus";
    owner.streams[4].title = "Synthwave";
    owner.streams[5].title = "Rain Sounds";
    const ChannelNames names { { videoIdOf('A'), "Lofi Girl" }, { videoIdOf('B'), "Cafe Music BGM" } };
    bool presented = true;
    PlaylistPopoverAnchor anchor(opener, m_clock);
    // The binding already reads true, so this first update starts the opening. The popover exists
    // from here on but shows after presentDelay has passed on the fake clock.
    anchor.update({ { [&] { return presented; }, [&](bool value) { presented = value; } }, false, nullptr,
        [&](QWidget *existing) -> QWidget * {
            if (existing)
                return existing;
            auto *view = new PlaylistView(owner.binding(), {}, m_clock);
            view->setPlayer(idOf('B'), true, names);
            return view;
        } });
    m_clock->advance(PlaylistPopoverAnchor::presentDelay);
    QWidget *popover = anchor.popover();
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    auto *view = qobject_cast<PlaylistView *>(anchor.content());
    // The images come over a real connection, so the event loop has to run for them; the fake
    // clock has no part in it.
    for (const QChar letter : QStringLiteral("ABCDE"))
        QTRY_VERIFY(view->row(idOf(letter))->thumbnail()->hasImage());
    m_clock->advance(1s);
    QTest::qWait(400); // the buttons' symbol animations settle

    const QImage picture = popover->grab().toImage();
    QVERIFY(picture.save(m_shots.filePath("playlist-" + scheme + ".png")));
    PlaylistRow *second = view->row(idOf('B'));
    const QPoint thumbCentre = second->thumbnail()->mapTo(popover, second->thumbnail()->rect().center());
    // The point is in the popover's logical coordinates and the picture in device pixels: at a
    // ratio of 2, (60, 90) is read at (120, 180).
    QVERIFY(near(picture.pixelColor(thumbCentre * picture.devicePixelRatio()), thumbColorOf('B')));
    QCOMPARE(second->playButton()->systemName(), QStringLiteral("pause.fill"));

    // On the screen, the bubble's arrow points down at the middle of the opener,
    // drawn in the bubble's colour; beside the arrow the window is cut away.
    auto *bubble = qobject_cast<PlaylistPopoverWindow *>(popover);
    QCOMPARE(bubble->placement().arrowEdge, Qt::BottomEdge);
    const int tip = bubble->placement().arrowCenter;
    QCOMPARE(popover->x() + tip, opener->mapToGlobal(QPoint(opener->width() / 2, 0)).x());
    // QRect::bottom() is the last row inside the rectangle, so a popover at y 100 and 500 high
    // gives 599, and the row after it must be the opener's top edge.
    QCOMPARE(popover->geometry().bottom() + 1, opener->mapToGlobal(QPoint()).y());
    // Unlike grab(), which has the widget draw itself, this reads the root window and so shows the
    // popover as it appears with its cut-out shape.
    const QImage onScreen
        = popover->screen()
              ->grabWindow(0, popover->x(), popover->y(), popover->width(), popover->height())
              .toImage();
    QVERIFY(onScreen.save(m_shots.filePath("playlist-arrow-" + scheme + ".png")));
    const qreal ratio = qreal(onScreen.width()) / popover->width();
    const auto screenPixel
        = [&](int x, int y) { return onScreen.pixelColor((QPointF(x, y) * ratio).toPoint()); };
    const int bottom = popover->height();
    // The arrow takes up the lowest 10 pixels, so 4 above the bottom is near its tip while 16
    // above is already the bubble's body.
    QVERIFY(near(screenPixel(tip, bottom - 4), screenPixel(tip, bottom - 16)));
    QVERIFY(near(screenPixel(tip - 3, bottom - 7), screenPixel(tip, bottom - 16)));
    // Without translucency the window's shape comes from a mask: near the bottom it must hold the
    // tip but not the points 14 pixels to either side.
    if (!popover->testAttribute(Qt::WA_TranslucentBackground)) {
        QVERIFY(popover->mask().contains(QPoint(tip, bottom - 3)));
        QVERIFY(!popover->mask().contains(QPoint(tip + 14, bottom - 3)));
        QVERIFY(!popover->mask().contains(QPoint(tip - 14, bottom - 3)));
    }

    // Edit mode with the undo offer of a deletion.
    QTest::mouseClick(view->editButton(), Qt::LeftButton);
    view->editing().deleteStream(owner.streams[4]);
    QTest::qWait(400);
    QVERIFY(view->undoToast()->isVisible());
    QVERIFY(popover->grab().toImage().save(m_shots.filePath("playlist-editing-" + scheme + ".png")));

    // Favourites with a search that finds nothing.
    view->toggleFilter();
    // The filter leaves the favourites A and D, and neither title contains "zzz".
    view->searchField()->setText("zzz");
    QTest::qWait(100);
    QVERIFY(popover->grab().toImage().save(m_shots.filePath("playlist-empty-" + scheme + ".png")));
    view->toggleFilter();
    MoreUI::setForceCurrentLocale(std::nullopt);
}

QTEST_MAIN(tst_PlaylistLook)
#include "tst_PlaylistLook.moc"
