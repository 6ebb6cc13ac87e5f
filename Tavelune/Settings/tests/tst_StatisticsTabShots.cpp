/*
 * Saves pictures of the statistics tab and of the import confirmation, and checks the tab's layout
 * for clipped or misaligned widgets. Both tests force the locale first, then build a tab on a
 * fresh defaults suite, show it, wait until it is exposed and grab its window from the screen. The
 * forced locale outlives a test, which is why neither relies on the one set before. tab() also
 * makes the output folder that confirmationSheet() saves into.
 */
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "Platform/UserDefaults.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Settings/SheetBackupDialogs.h"
#include "Tavelune/Settings/StatisticsBackupTexts.h"
#include "Tavelune/Settings/StatisticsBackupSection.h"
#include "Tavelune/Settings/StatisticsTab.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUuid>

using namespace Tavelune;

// The statistics tab alone on the X server at the settings window's width, in
// English and Russian, with the desktop's light palette and the program's
// dark one; saved as images in the build folder.
class tst_StatisticsTabShots : public QObject
{
    Q_OBJECT
private slots:
    void tab_data();
    void tab();
    void confirmationSheet();
};

void tst_StatisticsTabShots::tab_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    // Light first: the program's dark palette, once applied, stays.
    QTest::newRow("en light") << "en" << false;
    QTest::newRow("ru light") << "ru" << false;
    QTest::newRow("en dark") << "en" << true;
    QTest::newRow("ru dark") << "ru" << true;
}

void tst_StatisticsTabShots::tab()
{
    QFETCH(QString, language);
    QFETCH(bool, dark);
    // Any other platform plugin fails the row here, before a picture is taken.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    MoreUI::setForceCurrentLocale(language);
    if (dark)
        ThemeManager::shared().start();
    StatsBlockVisibility visibility(Platform::UserDefaults::suite(QUuid::createUuid().toString()));
    StatisticsTab tab(visibility);
    tab.setAutoFillBackground(true);
    tab.resize(470, tab.heightForWidth(470));
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // Exposure tells that the window is on screen, not that it has finished painting; the short
    // wait leaves time for that before the grab.
    QTest::qWait(50);

    const QImage image = tab.screen()->grabWindow(tab.winId()).toImage();
    // With the variable unset the path would be /settings-shots at the root of the file system.
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/settings-shots"));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    // The Russian dark row, for example, is saved as statistics-tab-ru-dark.png.
    QVERIFY(image.save(
        shots.filePath(QStringLiteral("statistics-tab-%1-%2.png")
                           .arg(language, dark ? QStringLiteral("dark") : QStringLiteral("light")))));

    // Nothing clipped: every title has the room it asks for and every control lies inside the tab.
    const QRect inside = tab.rect();
    for (QLabel *title : tab.findChildren<QLabel *>()) {
        // A wrapping label may be narrower than its size hint and grow taller instead, so the
        // width check would not hold for it.
        if (!title->isVisible() || title->wordWrap())
            continue;
        QVERIFY2(title->width() >= title->sizeHint().width(), qPrintable(title->text()));
        QVERIFY2(
            inside.contains(QRect(title->mapTo(&tab, QPoint()), title->size())), qPrintable(title->text()));
    }
    QList<QWidget *> controls;
    for (StatsHideableBlock block : allStatsHideableBlocks)
        controls << tab.blockSwitch(block);
    controls << tab.backupSection()->exportButton() << tab.backupSection()->importButton()
             << tab.findChildren<SettingsHelpButton *>().first();
    for (QWidget *control : controls) {
        // A control's own geometry is relative to its parent, which need not be the tab, so its
        // position is mapped before the comparison.
        const QRect at(control->mapTo(&tab, QPoint()), control->size());
        QVERIFY2(inside.contains(at), qPrintable(control->accessibleName()));
        QVERIFY(control->width() >= control->sizeHint().width());
    }
    const auto *exportButton = tab.backupSection()->exportButton();
    // The check above relies on the button's own size hint; this one measures the text itself.
    QVERIFY(exportButton->width() >= exportButton->fontMetrics().horizontalAdvance(exportButton->text()));
    // The four rows in the table's order, switches on one vertical line.
    int lastTop = -1;
    for (StatsHideableBlock block : allStatsHideableBlocks) {
        const QPoint at = tab.blockSwitch(block)->mapTo(&tab, QPoint());
        // Strictly greater, so two switches at the same height fail too. Starting from -1 lets the
        // first one sit at 0.
        QVERIFY(at.y() > lastTop);
        QCOMPARE(at.x(), tab.blockSwitch(StatsHideableBlock::projects)->mapTo(&tab, QPoint()).x());
        lastTop = at.y();
    }
}

// The import confirmation with its restore block and paragraphs, as a sheet on the tab's window.
void tst_StatisticsTabShots::confirmationSheet()
{
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
    StatsBlockVisibility visibility(Platform::UserDefaults::suite(QUuid::createUuid().toString()));
    StatisticsTab tab(visibility);
    tab.resize(470, tab.heightForWidth(470));
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // If the message were rich text with the name put in unescaped, the angle brackets would be
    // read as a tag and disappear; the picture shows how they come out.
    ImportPreview preview { 120, 4, 3, 1, 2, 1, 5, 2, QStringLiteral("Tavelune <old>.json") };
    SheetBackupDialogs dialogs(&tab);
    // The alert must still be open when this call returns, because it is looked up below. The
    // empty callback ignores the answer.
    dialogs.showAlert({ MoreUI::localized(QStringLiteral("stats_import_confirm_title")),
                          StatisticsBackupTexts::confirmMessage(preview),
                          { MoreUI::localized(QStringLiteral("stats_import_confirm_ok")),
                              MoreUI::localized(QStringLiteral("stats_import_confirm_restore")),
                              MoreUI::localized(QStringLiteral("key_cancel")) } },
        [](int) {});
    // The dialog is found by its object name among the top-level widgets; if it is absent or of
    // another type, box stays null and the test fails.
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("backupAlert"))
            box = qobject_cast<QMessageBox *>(w);
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QTest::qWait(50);
    const QImage image = box->screen()->grabWindow(box->winId()).toImage();
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/settings-shots"));
    // The folder is not made here, so saving needs the one that tab() creates.
    QVERIFY(image.save(shots.filePath(QStringLiteral("import-confirmation-en.png"))));
    box->close();
}

QTEST_MAIN(tst_StatisticsTabShots)
#include "tst_StatisticsTabShots.moc"
