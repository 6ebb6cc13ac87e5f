/*
 * Shows the sound page and its beat picker in real windows, grabs that part of the screen, saves
 * it as an image and checks a few of its pixels. The theme and the tiles are set once for the
 * whole run; each row then sets the language and scheme before it builds its page. Grabbing the
 * screen instead of rendering the widget brings the picker, a window of its own, into the same
 * image.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/MurmelPanel.h"
#include "Tavelune/Sound/MurmelSlider.h"
#include "Tavelune/Sound/MurmelSliderCell.h"
#include "Tavelune/Sound/MurmelSliderPanel.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"

#include "MoreUI/Popover/PopoverWindow.h"

#include <QDir>
#include <QScreen>
#include <QTest>

using namespace Tavelune;

namespace {

// Counts the pixels whose red, green and blue differences from the ground add up to more than 60:
// 20 in each channel does not count, 21 does. The area's edges are inclusive, and it must lie
// inside the image.
int inkPixels(const QImage &image, const QRect &area, const QColor &ground)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue())
                > 60)
                ++count;
        }
    return count;
}

} // namespace

// The sound page on the X server with one tile on and the beat picker open,
// in both schemes and two languages, saved as images in the build folder.
class tst_SoundPageShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheGridAndThePicker_data();
    void showsTheGridAndThePicker();
};

void tst_SoundPageShots::initTestCase()
{
    // A failure here skips the tests that follow, which need a real screen to grab from.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    ThemeManager::shared().start(); // the program's palette, as at start-up
    std::vector<MurmelCnfg> tiles = MurmelCnfg::completeList({});
    // Slot 1 keeps its own murmel and gets new settings; slot 0 stays as the list gives it and
    // serves as the comparison later.
    tiles[1] = { tiles[1].murmel, 0.54f, false };
    MurmelSliderPanelViewModel::shared().applyTiles(tiles);
}

void tst_SoundPageShots::showsTheGridAndThePicker_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("dark");
    for (const char *locale : { "en_GB", "ru_RU" })
        for (const bool dark : { true, false })
            QTest::addRow("%s-%s", locale, dark ? "dark" : "light") << QString::fromLatin1(locale) << dark;
}

void tst_SoundPageShots::showsTheGridAndThePicker()
{
    QFETCH(QString, locale);
    QFETCH(bool, dark);
    QLocale::setDefault(QLocale(locale));
    ThemeManager::shared().scheme = dark ? ColorScheme::dark : ColorScheme::light;

    QWidget window;
    window.setFixedSize(392, MurmelPanel::pageHeight);
    auto *page = new MurmelPanel(ThemeManager::shared(), &window);
    page->setGeometry(window.rect());
    window.move(300, 380);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->setShown(true);
    MurmelSlider *beat = page->grid()->cellAt(15)->slider();
    // Assigning to what showBeatPopover() returns opens the picker; its window must exist straight
    // afterwards.
    beat->showBeatPopover() = true;
    MoreUI::PopoverWindow *popover = beat->beatPopover();
    QVERIFY(popover);
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    QTest::qWait(300); // the popover's first frame and the fades

    QScreen *screen = window.screen();
    // Both frames plus a margin of 10 pixels, in screen coordinates. Positions in the image are
    // therefore screen positions minus the top left corner of this area.
    const QRect area = window.frameGeometry().united(popover->frameGeometry()).adjusted(-10, -10, 10, 10);
    const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QDir dir(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/sound-shots"));
    // Creates the folder itself with any missing parents, and succeeds if it already exists.
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    QVERIFY(shot.save(dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"))));

    // The tile that is on stands out from one that is off; the picker shows its chips.
    const QPoint origin = window.geometry().topLeft() - area.topLeft();
    const auto cardPixel = [&](int slot) {
        const QWidget *cell = page->grid()->cellAt(slot);
        const QPoint at = cell->mapTo(&window, QPoint(4, 40)) + origin;
        return shot.pixelColor(at);
    };
    QVERIFY(cardPixel(1) != cardPixel(0));
    // The inset of 16 pixels leaves out the picker's edge, and the first pixel inside it serves as
    // the ground colour.
    const QRect pickerArea = popover->geometry().translated(-area.topLeft()).adjusted(16, 16, -16, -16);
    QVERIFY2(inkPixels(shot, pickerArea, shot.pixelColor(pickerArea.topLeft())) > 400, "an empty picker");

    // The theme manager is shared and outlives the row, so the scheme goes back to dark.
    beat->showBeatPopover() = false;
    ThemeManager::shared().scheme = ColorScheme::dark;
}

QTEST_MAIN(tst_SoundPageShots)
#include "tst_SoundPageShots.moc"
