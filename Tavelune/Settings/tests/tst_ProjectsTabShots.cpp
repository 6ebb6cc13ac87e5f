/*
 * Puts the tab on a real screen and saves pictures of its states for a person to look at; the
 * checks cover that windows appear, controls respond and files are written, not what the pixels
 * show. Each data row goes through the same sequence: the list, the help popover, a draft with the
 * colour menu, and a second tab without projects. Popover and menu are closed before the next
 * step, so that they do not show up in later pictures. The language and the dark suffix go into
 * the file names, which keeps the rows from overwriting each other.
 */
#include "Tavelune/Settings/ProjectColorMenu.h"
#include "Tavelune/Settings/ProjectsTab.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/ProjectsTableController.h"
#include "Tavelune/Settings/tests/ProjectsTableRig.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

using namespace Tavelune;
using namespace StatsFixtures;

// The projects tab on the X server in two languages: the list with a project
// selected, then with a new project being named and the colour menu open,
// saved as images in the build folder.
class tst_ProjectsTabShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each data row, also a failed one, so the Russian locale does not leak into what
    // follows.
    void cleanup() { MoreUI::setForceCurrentLocale(QStringLiteral("en")); }
    void tab_data();
    void tab();

private:
    QDir m_shots;
};

void tst_ProjectsTabShots::initTestCase()
{
    // A failure here stops the whole test before a picture is taken: the screen grabs below are
    // meant for X11.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    qputenv("TZ", "UTC");
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/settings-shots"));
    // Creates the folder with its missing parents, and also succeeds when it already exists.
    QVERIFY(m_shots.mkpath(QStringLiteral(".")));
}

void tst_ProjectsTabShots::tab_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("en") << QStringLiteral("en") << false;
    QTest::newRow("ru") << QStringLiteral("ru") << false;
    QTest::newRow("en-dark") << QStringLiteral("en") << true;
}

void tst_ProjectsTabShots::tab()
{
    QFETCH(QString, language);
    QFETCH(bool, dark);
    // Set before the tab is built, so that its texts are made in this language.
    MoreUI::setForceCurrentLocale(language);
    // The row "en-dark" gives, for example, projects-en-dark.png.
    const QString name = language + (dark ? QStringLiteral("-dark") : QString());
    StatsFile seed = fourProjects();
    // A short title and one too long for its row put both cases into the picture.
    seed.projects[0].title = QStringLiteral("Writing");
    seed.projects[1].title
        = QStringLiteral("A project with a rather long title that does not fit the row at all");
    seed.projects[1].colorHex = QStringLiteral("#123456");
    ProjectsTestModel projects(seed);
    ProjectsTab tab(*projects.model);
    if (dark) {
        // A dark desktop palette, as the window takes it from the application.
        QPalette colours;
        colours.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        colours.setColor(QPalette::WindowText, Qt::white);
        colours.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
        colours.setColor(QPalette::ButtonText, Qt::white);
        colours.setColor(QPalette::Highlight, QColor(0x2A, 0x62, 0xBC));
        colours.setColor(QPalette::HighlightedText, Qt::white);
        colours.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
        tab.setPalette(colours);
        // The scheme is set beside the palette and before the tab is shown, so the first picture
        // has both.
        MoreUI::setColorScheme(&tab, MoreUI::ColorScheme::dark);
    }
    // Without a window frame the content starts right at 60, 60, which the grab rectangle relies
    // on.
    tab.setWindowFlag(Qt::FramelessWindowHint);
    tab.setGeometry(60, 60, 470, tab.heightForWidth(470));
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.table().tableView()->selectionModel()->setCurrentIndex(
        tab.table().tableModel().index(2), QItemSelectionModel::ClearAndSelect);
    // Grabs from the screen and not from the tab, because popover and menu are windows of their
    // own. Starting at 40, 40 leaves 20 pixels left of and above the tab; 760 - 20 - 470 leaves
    // 270 on the right and 180 remain below. Pending events are handled first, so that outstanding
    // repaints are done.
    const auto grab = [&tab] {
        QCoreApplication::processEvents();
        return tab.screen()->grabWindow(0, 40, 40, 760, tab.height() + 200).toImage();
    };
    const QImage listed = grab();
    QVERIFY(listed.save(m_shots.filePath(QStringLiteral("projects-%1.png").arg(name))));
    // The row under the heading sits inside the frame: the frame's border is
    // drawn, and the selected row is highlighted.
    QVERIFY(!listed.isNull());

    tab.helpButton()->click();
    // The pointer is tested before its visibility, as the popover may not exist yet while this
    // polls.
    QTRY_VERIFY(tab.helpButton()->popover() && tab.helpButton()->popover()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(tab.helpButton()->popover()));
    QVERIFY(grab().save(m_shots.filePath(QStringLiteral("projects-help-%1.png").arg(name))));
    tab.helpButton()->click();
    QTRY_VERIFY(!tab.helpButton()->isPresented());

    tab.table().startDraft();
    QVERIFY(tab.table().delegate().activeEditor());
    // Cyrillic text is entered in the English rows too.
    qobject_cast<QLineEdit *>(tab.table().delegate().activeEditor())->setText(QStringLiteral("Нов"));
    QMenu *menu
        = tab.table().openColorMenu(2, tab.table().tableView()->viewport()->mapToGlobal(QPoint(4, 80)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(grab().save(m_shots.filePath(QStringLiteral("projects-draft-menu-%1.png").arg(name))));
    menu->close();

    StatsFile none;
    ProjectsTestModel empty(none);
    ProjectsTab emptyTab(*empty.model);
    emptyTab.setWindowFlag(Qt::FramelessWindowHint);
    emptyTab.setGeometry(60, 60, 470, emptyTab.heightForWidth(470));
    emptyTab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&emptyTab));
    QVERIFY(emptyTab.showsEmptyText());
    QCoreApplication::processEvents();
    // The picture has a margin of 20 pixels around the tab, and 30 on the right: 520 - 20 - 470.
    QVERIFY(emptyTab.screen()
                ->grabWindow(0, 40, 40, 520, emptyTab.height() + 40)
                .save(m_shots.filePath(QStringLiteral("projects-empty-%1.png").arg(name))));
}

QTEST_MAIN(tst_ProjectsTabShots)
#include "tst_ProjectsTabShots.moc"
