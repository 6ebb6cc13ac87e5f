/*
 * Opens the real settings window, checks that its rows fit, grabs the screen round it and counts
 * the pixels that differ from the background, so that a blank toolbar or popover fails.
 * initTestCase runs first and leaves two palettes in the members; the tests apply a locale and a
 * palette to the whole process before they ask for the window. The images are named after the data
 * row and saved under the folder in TAVELUNE_TEST_BINARY_DIR. Both tests close the window and wait
 * until none is current, so the next row starts with a new one.
 */
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/SettingsWindow.h"
#include "Tavelune/Timer/ConfigFile.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QToolBar>

using namespace Tavelune;

// Each tab of the settings window on the X server, in the program's dark
// palette and Qt's light one, in English and Russian, saved as images in
// the build folder.
class tst_SettingsShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsEachTab_data();
    void showsEachTab();
    void showsAHelpPopover_data();
    void showsAHelpPopover();

private:
    QPalette m_dark;
    QPalette m_light;
};

namespace {

// Counts the pixels whose red, green and blue differences from the ground add up to more than 60.
// On a ground of (30, 30, 30), the pixel (50, 50, 50) gives 60 and is left out, while (51, 50, 50)
// gives 61 and counts. The area must lie inside the image; an empty one gives 0.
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

void tst_SettingsShots::initTestCase()
{
    // The shots are read from the X root window, so on another platform this stops the whole run
    // before the first test.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    QStandardPaths::setTestModeEnabled(true);
    m_light = QApplication::style()->standardPalette();
    ThemeManager::shared().start(); // the program's palette, as at start-up
    // Read after start(), which sets the program's palette; before it this would copy the palette
    // Qt began with.
    m_dark = QApplication::palette();
    ConfigFile::setField(&ConfigFile::appIconLocation, AppIconLocation::trayAndDock);
}

void tst_SettingsShots::showsEachTab_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<SettingTab>("tab");
    // Indexed by the tab's number, so the names must keep the enumerators' order, with one for
    // each tab.
    const char *names[] = { "general", "sound", "behaviour", "statistics", "projects" };
    for (const char *locale : { "en_GB", "ru_RU" })
        for (const bool dark : { true, false })
            for (SettingTab tab : allSettingTabs)
                QTest::addRow("%s-%s-%s", locale, dark ? "dark" : "light", names[int(tab)])
                    << QString::fromLatin1(locale) << dark << tab;
}

void tst_SettingsShots::showsEachTab()
{
    QFETCH(QString, locale);
    QFETCH(bool, dark);
    QFETCH(SettingTab, tab);
    QLocale::setDefault(QLocale(locale));
    QApplication::setPalette(dark ? m_dark : m_light);

    SettingsWindow &window = SettingsWindow::present(tab);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window may reach its height only after it is exposed, hence the polling.
    QTRY_COMPARE(window.height(),
        window.toolbar().sizeHint().height() + SettingsWindow::contentHeight(*window.tabView()));
    QTest::qWait(100);

    // Nothing is cut off: every row's texts get the height they need, and
    // its control and help button lie inside the window.
    for (const SettingsBlockWithToggle *row : window.findChildren<SettingsBlockWithToggle *>()) {
        if (!row->isVisible())
            continue;
        const QLabel *title = row->titleLabel();
        QVERIFY2(title->height() >= title->heightForWidth(title->width()), qPrintable(title->text()));
        for (const QWidget *part : std::array<const QWidget *, 2> { row->control(), row->helpButton() }) {
            if (!part)
                continue;
            // A widget's own position is relative to its parent, so it is mapped to the window
            // before the comparison.
            const QRect inWindow(part->mapTo(&window, QPoint(0, 0)), part->size());
            QVERIFY2(window.rect().contains(inWindow), qPrintable(title->text()));
        }
    }

    QScreen *screen = window.screen();
    const QRect area = window.frameGeometry();
    const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QDir dir(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/settings-shots"));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    // Saved before the toolbar check, so a failure there still leaves an image to look at.
    QVERIFY(shot.save(dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"))));

    // The shot starts at the frame's corner, the toolbar's geometry inside the frame. With a frame
    // 2 pixels wide at the left and 24 high at the top, a toolbar at (0, 0) is found at (2, 24).
    const QPoint origin = window.geometry().topLeft() - area.topLeft();
    const QRect toolbar = window.toolbar().geometry().translated(origin);
    QVERIFY2(inkPixels(shot, toolbar, shot.pixelColor(toolbar.topLeft())) > 200, "an empty toolbar");
    window.close();
    QTRY_VERIFY(!SettingsWindow::current());
}

void tst_SettingsShots::showsAHelpPopover_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : { "en_GB", "ru_RU" })
        QTest::addRow("%s-help", locale) << QString::fromLatin1(locale);
}

void tst_SettingsShots::showsAHelpPopover()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    QApplication::setPalette(m_dark);
    SettingsWindow &window = SettingsWindow::present(SettingTab::sound);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SettingsHelpButton *help = nullptr;
    for (SettingsBlockWithToggle *row : window.findChildren<SettingsBlockWithToggle *>())
        if (!help && row->helpButton())
            help = row->helpButton();
    QVERIFY(help);
    help->click();
    QVERIFY(help->popover());
    QVERIFY(QTest::qWaitForWindowExposed(help->popover()));
    QTest::qWait(100);
    const QRect popover = help->popover()->frameGeometry();
    // The popover can reach outside the window, so the shot takes in both, with 10 pixels to spare
    // on each side.
    const QRect area = window.frameGeometry().united(popover).adjusted(-10, -10, 10, 10);
    const QImage shot
        = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QDir dir(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/settings-shots"));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    QVERIFY(shot.save(dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"))));
    // Below the button, with its text on it.
    QVERIFY(popover.top() >= help->mapToGlobal(QPoint(0, help->height())).y());
    // The popover in the shot's coordinates, trimmed so that its edge is not counted as ink. With
    // the area at (100, 50) and the popover at (310, 220), it starts at (210, 170) in the shot and
    // the counted part at (226, 196), whose pixel serves as the ground.
    const QRect inside = popover.translated(-area.topLeft()).adjusted(16, 26, -16, -16);
    QVERIFY2(inkPixels(shot, inside, shot.pixelColor(inside.topLeft())) > 100, "an empty popover");
    help->popover()->close();
    window.close();
    QTRY_VERIFY(!SettingsWindow::current());
}

QTEST_MAIN(tst_SettingsShots)
#include "tst_SettingsShots.moc"
