/*
 * Tests the menus for choosing a project and the alerts that confirm archiving or deleting one.
 * The menu tests compare item texts, check marks and single pixels of the drawn icons. The alert
 * tests queue an answer with answerAlert() first and then call the confirming function, since the
 * answer has to arrive while the alert is open; afterwards they look at the model, the stored
 * session and the undo stack. Most expected texts go through localized(), and one seeded title
 * holds an ampersand and markup to follow it through both menus and alerts.
 */
#include "Tavelune/Projects/tests/ProjectsTestModel.h"
#include "Tavelune/StatsPanel/ProjectChoiceMenuStyle.h"
#include "Tavelune/StatsPanel/ProjectChoicePickers.h"
#include "Tavelune/StatsPanel/ProjectColorName.h"
#include "Tavelune/StatsPanel/ProjectConfirmations.h"
#include "Tavelune/StatsPanel/ProjectMenuItemLabel.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace ProjectsUiTestKit;

namespace {

// Seeds three projects: one with a colour, one without a colour given, and one whose title would
// be altered if it were read as a menu shortcut or as HTML. The only session belongs to project 1,
// so deleting that project shows what happens to its sessions.
StatsFile twoProjects()
{
    StatsFile seed;
    seed.projects = { coloredProject(1, 0, "#FF80BF"), coloredProject(2, 1) };
    StatsProject tricky = coloredProject(3, 2, "#80FFB3");
    tricky.title = QStringLiteral("R&D <img src=x>");
    seed.projects.push_back(tricky);
    seed.sessions = { session(11) };
    seed.sessions[0].projectId = uuid(1);
    return seed;
}

QString localized(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

} // namespace

class tst_ProjectMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colorDotsAreDrawnOnce();
    void colorNames_data();
    void colorNames();
    void choicePickers();
    void choicePickersWithoutProjects();
    void chosenItemShowsATick();
    void archiveConfirmation();
    void deleteConfirmation();
    void titlesStayPlainText();
};

// Fixes the language before any text is looked up; several tests below compare with literal
// English titles and names.
void tst_ProjectMenus::initTestCase()
{
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectMenus::colorDotsAreDrawnOnce()
{
    // The key joins the colour text and the diameter with one decimal. A missing colour uses the
    // grey's own code, and letter case is kept, so #ffca80 and #FFCA80 have different keys.
    QCOMPARE(ProjectMenuItemLabel::colorDotKey(std::nullopt, 8), QStringLiteral("#9B9BA0@8.0"));
    QCOMPARE(
        ProjectMenuItemLabel::colorDotKey(QStringLiteral("#ffca80"), 10), QStringLiteral("#ffca80@10.0"));
    QCOMPARE(
        ProjectMenuItemLabel::colorDotKey(QStringLiteral("#FFCA80"), 8.5), QStringLiteral("#FFCA80@8.5"));

    const QPixmap grey = ProjectMenuItemLabel::colorDotImage(std::nullopt, 8, 1);
    QCOMPARE(grey.size(), QSize(8, 8));
    QCOMPARE(grey.toImage().pixelColor(4, 4), QColor(0x9B, 0x9B, 0xA0));
    // The dot is round, so the corner of its square image stays fully transparent.
    QCOMPARE(grey.toImage().pixelColor(0, 0).alpha(), 0);
    // Copies of a QPixmap share their cacheKey, while a newly drawn one gets another. Equal keys
    // therefore mean that the second call returned the stored image.
    QCOMPARE(ProjectMenuItemLabel::colorDotImage(std::nullopt, 8, 1).cacheKey(), grey.cacheKey());
    // An unreadable colour draws grey under its own key.
    const QPixmap unreadable = ProjectMenuItemLabel::colorDotImage(QStringLiteral("nope"), 8, 1);
    QVERIFY(unreadable.cacheKey() != grey.cacheKey());
    QCOMPARE(unreadable.toImage().pixelColor(4, 4), QColor(0x9B, 0x9B, 0xA0));

    const QPixmap larger = ProjectMenuItemLabel::colorDotImage(std::nullopt, 10, 1);
    QVERIFY(larger.cacheKey() != grey.cacheKey());
    QCOMPARE(larger.size(), QSize(10, 10));
    const QPixmap sharp = ProjectMenuItemLabel::colorDotImage(QStringLiteral("#80BFFF"), 8, 2);
    // The diameter is in points and the image in device pixels: 8 points at a ratio of 2 give 16
    // pixels, so the centre is sampled at (8, 8).
    QCOMPARE(sharp.size(), QSize(16, 16));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.toImage().pixelColor(8, 8), QColor(0x80, 0xBF, 0xFF));
}

// A palette colour is found despite a leading space, lower case or a missing '#'. Text that
// matches no palette colour comes back unchanged, whether it is a colour or not, and no colour
// gives an empty name.
void tst_ProjectMenus::colorNames_data()
{
    QTest::addColumn<std::optional<QString>>("hex");
    QTest::addColumn<QString>("name");
    QTest::newRow("palette, lower case")
        << std::optional<QString>(QStringLiteral(" #ffca80")) << localized("project_color_orange");
    QTest::newRow("last palette colour")
        << std::optional<QString>(QStringLiteral("DF80FF")) << localized("project_color_lavender");
    QTest::newRow("outside the palette")
        << std::optional<QString>(QStringLiteral("#123abc")) << QStringLiteral("#123abc");
    QTest::newRow("not a colour") << std::optional<QString>(QStringLiteral("teal")) << QStringLiteral("teal");
    QTest::newRow("none") << std::optional<QString>() << QString();
}

void tst_ProjectMenus::colorNames()
{
    QFETCH(std::optional<QString>, hex);
    QFETCH(QString, name);
    QCOMPARE(projectColorName(hex), name);
    QCOMPARE(projectColorNameKeys().size(), 12);
    // The rows compare one lookup with another, so they would also pass if both failed in the same
    // way. This literal shows that the names are really translated.
    QCOMPARE(localized("project_color_orange"), QStringLiteral("Orange"));
}

void tst_ProjectMenus::choicePickers()
{
    ProjectsTestModel t(twoProjects());
    QMenu menu;
    std::vector<std::optional<QUuid>> chosen;
    ProjectChoicePickers::addTo(menu, uuid(2), t.model->activeProjects(),
        [&](const std::optional<QUuid> &id) { chosen.push_back(id); });
    // The ampersand is doubled because a menu takes a single one as the mark of a shortcut letter.
    // Items also have to be looked up by this escaped text.
    QCOMPARE(menuTexts(menu),
        (QStringList { localized("project_free_flow"), QStringLiteral("-"), QStringLiteral("Project 1"),
            QStringLiteral("Project 2"), QStringLiteral("R&&D <img src=x>") }));
    QVERIFY(qobject_cast<ProjectChoiceMenuStyle *>(menu.style()));
    QStringList checked;
    for (const QAction *action : menu.actions()) {
        // Some platforms hide icons in menus by default, so each project item has to ask for its
        // icon to be shown.
        QVERIFY(action->isSeparator() || (action->isCheckable() && action->isIconVisibleInMenu()));
        if (action->isChecked())
            checked << action->text();
    }
    QCOMPARE(checked, QStringList { QStringLiteral("Project 2") });

    menuItem(menu, QStringLiteral("R&&D <img src=x>"))->trigger();
    menuItem(menu, localized("project_free_flow"))->trigger();
    // The Free Flow item reports an empty identifier; the projects report their own.
    QCOMPARE(chosen, (std::vector<std::optional<QUuid>> { uuid(3), std::nullopt }));

    // Free Flow is checked for no selection; an identifier not listed checks nothing.
    QMenu none;
    // The callback may be empty here because no item is triggered.
    ProjectChoicePickers::addTo(none, std::nullopt, t.model->activeProjects(), {});
    QVERIFY(none.actions().first()->isChecked());
    QMenu unknown;
    ProjectChoicePickers::addTo(unknown, uuid(9), t.model->activeProjects(), {});
    for (const QAction *action : unknown.actions())
        QVERIFY(!action->isChecked());
}

void tst_ProjectMenus::choicePickersWithoutProjects()
{
    QMenu menu;
    ProjectChoicePickers::addTo(menu, std::nullopt, {}, {});
    // The separator is left out too when no project follows it.
    QCOMPARE(menuTexts(menu), QStringList { localized("project_free_flow") });
}

void tst_ProjectMenus::chosenItemShowsATick()
{
    const QIcon icon = ProjectMenuItemLabel::menuIcon(QStringLiteral("#FF8080"));
    const int size = ProjectMenuItemLabel::menuIconSize;
    // At a ratio of 1 points equal pixels, so the columns below can be counted directly.
    const QImage plain = icon.pixmap(QSize(size, size), 1.0).toImage();
    const QImage ticked = ProjectChoiceMenuStyle::tickedIcon(icon, Qt::white, 1.0).toImage();
    QCOMPARE(ticked.size(), QSize(size, size));
    // The dot at the right, the tick at the left, and clear columns between them.
    QCOMPARE(plain.pixelColor(size - 4, size / 2), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(ticked.pixelColor(size - 4, size / 2), QColor(0xFF, 0x80, 0x80));
    // The leftmost 8 columns are kept for the tick: they must be empty in the plain icon and hold
    // the tick in the other. Only pixels more than half opaque are counted, which leaves out the
    // faint edges of the drawing.
    int tickPixels = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(plain.pixelColor(x, y).alpha(), 0);
            tickPixels += ticked.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        }
        // Stops one column short of the dot's width, so a soft edge of the dot is not taken for a
        // part of the tick.
        for (int x = 8; x < size - ProjectMenuItemLabel::menuDotDiameter - 1; ++x)
            QCOMPARE(ticked.pixelColor(x, y).alpha(), 0);
    }
    QVERIFY(tickPixels > 5);
    // The menus draw their icons at that size.
    QMenu menu;
    ProjectChoiceMenuStyle::install(menu);
    // The style has to report the icons' own size, or the menu would ask for them at another one.
    QCOMPARE(menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), size);
}

void tst_ProjectMenus::archiveConfirmation()
{
    ProjectsTestModel t(twoProjects());
    QWidget window;
    int sounds = 0;
    const auto sound = [&sounds] { ++sounds; };

    // Queued before the call because confirmArchiveProject() returns only once the alert is
    // answered; the timer fires while the alert is open. Button 0 confirms and button 1 cancels.
    answerAlert(1);
    confirmArchiveProject(t.projectIn(uuid(1)), *t.model, &window, sound);
    QVERIFY(!t.projectIn(uuid(1)).archivedAt);
    QVERIFY(!t.undo().canUndo());

    // A failed check in here returns from the lambda only. answerAlert() still presses the button
    // afterwards, so the test goes on instead of waiting at an open alert.
    answerAlert(0, [](QMessageBox &alert) {
        QCOMPARE(alert.icon(), QMessageBox::Warning);
        QCOMPARE(alert.text(), QStringLiteral("Archive \u201CProject 1\u201D?"));
        QVERIFY(alert.informativeText().contains(localized("project_archive_message")));
        const QList<QAbstractButton *> buttons = alert.buttons();
        QCOMPARE(buttons.at(0)->text(), localized("project_archive_confirm"));
        QCOMPARE(buttons.at(1)->text(), localized("key_cancel"));
        // Cancel is both the default and the escape button, so neither Return nor Esc archives the
        // project.
        QCOMPARE(alert.defaultButton(), buttons.at(1));
        QCOMPARE(alert.escapeButton(), buttons.at(1));
        // Archiving can be taken back from its normal state, and its button is not red, unlike the
        // one that deletes.
        QVERIFY(buttons.at(0)->palette().color(QPalette::ButtonText) != MoreUI::SystemColors::red());
        QCOMPARE(alert.windowModality(), Qt::WindowModal);
    });
    confirmArchiveProject(t.projectIn(uuid(1)), *t.model, &window, sound);
    QVERIFY(t.projectIn(uuid(1)).archivedAt);
    // The sound is played once for each alert, the cancelled one included.
    QCOMPARE(sounds, 2);

    t.endEvent();
    t.undo().undo();
    QVERIFY(!t.projectIn(uuid(1)).archivedAt);
}

void tst_ProjectMenus::deleteConfirmation()
{
    ProjectsTestModel t(twoProjects());
    int completions = 0;
    const auto done = [&completions] { ++completions; };
    const auto silent = [] {};

    answerAlert(1);
    confirmDeleteProject(t.projectIn(uuid(1)), *t.model, done, nullptr, silent);
    QVERIFY(t.model->project(uuid(1)));
    // The completion callback runs only after a confirmed deletion, not after a cancelled one.
    QCOMPARE(completions, 0);

    answerAlert(0, [](QMessageBox &alert) {
        QCOMPARE(alert.text(), QStringLiteral("Delete \u201CProject 1\u201D?"));
        QAbstractButton *remove = alert.buttons().at(0);
        QCOMPARE(remove->text(), localized("prefs_projects_delete"));
        QCOMPARE(remove->palette().color(QPalette::ButtonText), MoreUI::SystemColors::red());
        QCOMPARE(alert.defaultButton(), alert.buttons().at(1)); // Return keeps the project
    });
    confirmDeleteProject(t.projectIn(uuid(1)), *t.model, done, nullptr, silent);
    QVERIFY(!t.model->project(uuid(1)));
    // Deleting a project keeps its sessions and clears their project.
    QVERIFY(!t.storedSession(uuid(11))->projectId);
    QCOMPARE(completions, 1);

    // Undo brings the project back, under its re-creation identifier, with its session.
    t.endEvent();
    t.undo().undo();
    QCOMPARE(t.model->projects().size(), 3);
    // Checked first because the next line reads the identifier. The project is found through its
    // session, as uuid(1) may no longer name it.
    QVERIFY(t.storedSession(uuid(11))->projectId);
    QCOMPARE(t.projectIn(*t.storedSession(uuid(11))->projectId).title, QStringLiteral("Project 1"));
}

void tst_ProjectMenus::titlesStayPlainText()
{
    ProjectsTestModel t(twoProjects());
    const StatsProject tricky = t.projectIn(uuid(3));
    answerAlert(1, [](QMessageBox &alert) {
        QCOMPARE(alert.textFormat(), Qt::PlainText);
        // Unlike in the menu, the ampersand is not doubled: the alert's text is plain and shown as
        // it is.
        QCOMPARE(alert.text(), QStringLiteral("Delete \u201CR&D <img src=x>\u201D?"));
        // No label of the box renders markup given as plain text.
        for (const QLabel *label : alert.findChildren<QLabel *>()) {
            // A label in another format may read its text as HTML, so the raw tag must not appear
            // in one.
            if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                QVERIFY(!label->text().contains(QLatin1String("<img")));
        }
    });
    confirmDeleteProject(tricky, *t.model, {}, nullptr, [] {});

    // Informative texts given to the alert are shown as written, markup included.
    answerAlert(1, [](QMessageBox &alert) {
        // This is the object name Qt itself gives to the label with the informative text.
        auto *info = alert.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(info);
        QTextDocument shown;
        // Reads the label's text the way rich text is displayed. The result equals the input only
        // if the markup was escaped before it reached the label.
        shown.setHtml(info->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("<b>kept</b> & <img src=x>"));
    });
    // Button 1 cancels, so confirm() returns false.
    QVERIFY(!ConfirmationAlert::confirm(
        nullptr, QStringLiteral("m"), QStringLiteral("OK"), {}, QStringLiteral("<b>kept</b> & <img src=x>")));
}

QTEST_MAIN(tst_ProjectMenus)
#include "tst_ProjectMenus.moc"
