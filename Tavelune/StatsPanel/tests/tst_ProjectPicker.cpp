/*
 * Checks a ProjectPicker on top of a working project model: its title, dot and width, its hover
 * fade, and what its menu entries set going. PickerRig seeds the model from a StatsFile, shows the
 * picker in a small window and hands it a manual clock, so the fade moves only when a test
 * advances it. The tests act through the menu or the model, then compare the model's current
 * project, the running session and the picker's title, which have to agree. A new project goes
 * through a popover that opens one event loop turn later, so that test has to wait for it.
 */
#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/Projects/tests/ProjectsTestModel.h"
#include "Tavelune/StatsPanel/ProjectNamePopover.h"
#include "Tavelune/StatsPanel/ProjectPicker.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace ProjectsUiTestKit;

namespace {

// Shortens the lookups below. The result follows the current locale, which initTestCase() forces
// to English.
QString localized(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// Projects 1 and 2 and an archived project 3, the second one current.
StatsFile threeProjects()
{
    StatsFile seed;
    seed.projects
        = { coloredProject(1, 0, "#FF80BF"), coloredProject(2, 1, "#80BFFF"), coloredProject(3, 2) };
    // A value in archivedAt is what makes a project archived; index 2 is project 3.
    seed.projects[2].archivedAt = utc("2024-02-01T00:00:00Z");
    return seed;
}

// Writes down where the settings were asked to open.
class RecordingMenuActions final : public MainMenuActions
{
public:
    void openSettings(QWidget *window, std::optional<int> tab) override { opened.push_back({ window, tab }); }
    std::vector<std::pair<QWidget *, std::optional<int>>> opened;
};

// Gives each test its own model, clock and window, so nothing done to a project in one test is
// seen by the next.
struct PickerRig
{
    explicit PickerRig(const StatsFile &seed = threeProjects(), std::optional<QUuid> current = uuid(2))
        : projects(seed, QStringLiteral("last"), current)
        , picker(new ProjectPicker(*projects.model, &window, clock))
    {
        window.resize(300, 60);
        // No layout manages the picker, so the width and height that titleAndWidth() reads are
        // those it gave itself.
        picker->move(10, 10);
        window.show();
    }

    // The picker is a child of window and uses the model and the clock. Both are declared before
    // window, so they are destroyed after it and outlive the picker.
    ProjectsTestModel projects;
    MoreUI::ManualAnimationClock clock;
    QWidget window;
    ProjectPicker *picker;
};

} // namespace

class tst_ProjectPicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freeFlowWithoutAProject();
    void titleAndWidth();
    void hoverBrightensTheBackground();
    void menuChoosesTheCurrentProject();
    void newProjectInAPopover();
    void editProjectsOpensTheProjectsTab();
};

void tst_ProjectPicker::initTestCase()
{
    // Keeps dates independent of the machine's time zone.
    qputenv("TZ", "UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_ProjectPicker::freeFlowWithoutAProject()
{
    // There are two ways to have no project: no id at all, and an id that the model doesn't know,
    // here 9 when the seed has 1 to 3. Both have to look like Free Flow.
    for (const std::optional<QUuid> &current : { std::optional<QUuid>(), std::optional<QUuid>(uuid(9)) }) {
        PickerRig rig(threeProjects(), current);
        QCOMPARE(rig.picker->currentTitle(), localized("project_free_flow"));
        QCOMPARE(rig.picker->currentDotColor(), QColor(0x9B, 0x9B, 0xA0));
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(rig.picker);
        // The accessible name carries the caption and the title, the value the title alone, so a
        // reader can tell what the button is for.
        QCOMPARE(a11y->text(QAccessible::Name),
            localized("main_project_caption") + ", " + localized("project_free_flow"));
        QCOMPARE(a11y->text(QAccessible::Value), localized("project_free_flow"));
        QCOMPARE(a11y->role(), QAccessible::ButtonMenu);
    }
}

void tst_ProjectPicker::titleAndWidth()
{
    PickerRig rig;
    QCOMPARE(rig.picker->currentTitle(), QStringLiteral("Project 2"));
    QCOMPARE(rig.picker->currentDotColor(), QColor(0x80, 0xBF, 0xFF));
    const int shortWidth = rig.picker->sizeHint().width();
    // The fixed parts add up to 42 and the title takes at most 114, so 156 is the widest the
    // picker gets; "Project 2" stays below that.
    QVERIFY(shortWidth < 7 + 7 + 6 + 114 + 6 + 9 + 7);

    // A long title is cut at 114 points; the picker grows with the title up to that.
    rig.projects.model->rename(uuid(2), QString(60, u'W'));
    QCOMPARE(rig.picker->sizeHint().width(), 7 + 7 + 6 + 114 + 6 + 9 + 7);
    // The rename alone has to resize the widget, not just change its hint.
    QCOMPARE(rig.picker->width(), rig.picker->sizeHint().width());
    QCOMPARE(rig.picker->height(), rig.picker->sizeHint().height());
    // Titles are shown as plain text; the new one is told as a name change.
    TestSupport::AccessibleEvents told;
    rig.projects.model->rename(uuid(2), QStringLiteral("<i>x</i>"));
    // The markup has to come back literally; read as rich text it would be a plain "x".
    QCOMPARE(QAccessible::queryAccessibleInterface(rig.picker)->text(QAccessible::Value),
        QStringLiteral("<i>x</i>"));
    // The recorder was created after the long rename, so the list holds the second rename alone.
    QCOMPARE(told.names(QAccessible::NameChanged),
        QStringList { localized("main_project_caption") + QStringLiteral(", <i>x</i>") });
    // A change elsewhere that leaves the title as it was tells nothing.
    told.clear();
    // Project 1 is not the current one: the model changes, but the picker still shows project 2
    // and has nothing to announce.
    rig.projects.model->rename(uuid(1), QStringLiteral("Other"));
    QCOMPARE(told.names(QAccessible::NameChanged), QStringList());
}

void tst_ProjectPicker::hoverBrightensTheBackground()
{
    PickerRig rig;
    QCOMPARE(rig.picker->backgroundOpacity(), 0.13);
    // The three points are local, in the window and on the screen. The picker sits at (10, 10), so
    // local (5, 5) is (15, 15) in the window. Sending the event directly keeps the test
    // independent of the real pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), rig.picker->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(rig.picker, &enter);
    QVERIFY(rig.picker->isHovering());
    // A small step lands inside the fade, so the opacity lies strictly between its two ends; the
    // larger step after it reaches the end.
    rig.clock.advance(0.03);
    QVERIFY(rig.picker->backgroundOpacity() > 0.13 && rig.picker->backgroundOpacity() < 0.2);
    rig.clock.advance(1);
    QCOMPARE(rig.picker->backgroundOpacity(), 0.2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rig.picker, &leave);
    rig.clock.advance(1);
    QCOMPARE(rig.picker->backgroundOpacity(), 0.13);
}

void tst_ProjectPicker::menuChoosesTheCurrentProject()
{
    PickerRig rig;
    // A session takes the current project when it begins, here project 2, which gives the menu
    // choices below something to move.
    rig.projects.stats->beginSession(SessionType::work, 1500);
    QCOMPARE(rig.projects.stats->running()->projectId, uuid(2));
    // The caller owns the returned menu. It is never shown; its actions are triggered directly.
    QMenu *menu = rig.picker->makeMenu();
    // Archived projects are not offered.
    QCOMPARE(menuTexts(*menu),
        (QStringList { localized("project_free_flow"), QStringLiteral("-"), QStringLiteral("Project 1"),
            QStringLiteral("Project 2"), QStringLiteral("-"), localized("main_project_new"),
            localized("main_project_edit") }));
    QVERIFY(menuItem(*menu, QStringLiteral("Project 2"))->isChecked());

    menuItem(*menu, QStringLiteral("Project 1"))->trigger();
    QCOMPARE(rig.projects.model->currentProjectId(), uuid(1));
    // Choosing a project moves the running session along with it, from 2 to 1, rather than waiting
    // for the next session.
    QCOMPARE(rig.projects.stats->running()->projectId, uuid(1));
    QCOMPARE(rig.picker->currentTitle(), QStringLiteral("Project 1"));
    menuItem(*menu, localized("project_free_flow"))->trigger();
    // Free Flow is stored as no project at all, in the model and in the session alike.
    QCOMPARE(rig.projects.model->currentProjectId(), std::nullopt);
    QCOMPARE(rig.projects.stats->running()->projectId, std::nullopt);
    delete menu;

    // With no active project the list holds Free Flow alone.
    StatsFile archived;
    archived.projects = { coloredProject(3, 0) };
    archived.projects[0].archivedAt = utc("2024-02-01T00:00:00Z");
    PickerRig bare(archived, std::nullopt);
    // The project entries and their separator go together, so one separator is left instead of
    // two.
    std::unique_ptr<QMenu> only(bare.picker->makeMenu());
    QCOMPARE(menuTexts(*only),
        (QStringList { localized("project_free_flow"), QStringLiteral("-"), localized("main_project_new"),
            localized("main_project_edit") }));
    QVERIFY(only->actions().first()->isChecked());
}

void tst_ProjectPicker::newProjectInAPopover()
{
    PickerRig rig;
    // Started while project 2 is current, so the later check shows that creating a project also
    // moves the running session.
    rig.projects.stats->beginSession(SessionType::work, 1500);
    std::unique_ptr<QMenu> menu(rig.picker->makeMenu());
    menuItem(*menu, localized("main_project_new"))->trigger();
    QVERIFY(!rig.picker->isCreating()); // one turn later
    QTRY_VERIFY(rig.picker->isCreating());
    MoreUI::PopoverWindow *popover = rig.picker->createPopover();
    QCOMPARE(popover->arrowEdge(), Qt::TopEdge);
    QCOMPARE(popover->anchor(), rig.picker);
    // The cast is unchecked and relies on the picker putting a ProjectNamePopover into its
    // popover.
    auto *content = static_cast<ProjectNamePopover *>(popover->content());
    // The least used palette colour: the first one, as no project has it.
    QCOMPARE(content->mode(), ProjectNamePopover::Mode::create(QStringLiteral("#FFCA80")));

    content->titleField()->setText(QStringLiteral("Thesis"));
    QTest::keyClick(content->titleField(), Qt::Key_Return);
    // Committing ends the creation at once, with no wait, although opening took a turn.
    QVERIFY(!rig.picker->isCreating());
    // The new id isn't known beforehand, so it is recognised by being set and being neither of the
    // two active ones.
    const std::optional<QUuid> created = rig.projects.model->currentProjectId();
    QVERIFY(created && *created != uuid(1) && *created != uuid(2));
    QCOMPARE(rig.projects.projectIn(*created).title, QStringLiteral("Thesis"));
    QCOMPARE(rig.projects.projectIn(*created).colorHex, QStringLiteral("#FFCA80"));
    QCOMPARE(rig.projects.stats->running()->projectId, created);
    QCOMPARE(rig.picker->currentTitle(), QStringLiteral("Thesis"));

    // Dismissing the popover ends the creation; a refused title changes nothing.
    rig.picker->beginCreating();
    QTRY_VERIFY(rig.picker->isCreating());
    rig.picker->createPopover()->close();
    QVERIFY(!rig.picker->isCreating());
    // Called directly, past the popover and its disabled button, to show that a blank title is
    // refused here too and the current project stays.
    rig.picker->createProject(QStringLiteral("   "), QStringLiteral("#FFCA80"));
    QCOMPARE(rig.projects.model->currentProjectId(), created);
}

void tst_ProjectPicker::editProjectsOpensTheProjectsTab()
{
    auto actions = std::make_shared<RecordingMenuActions>();
    // The menu actions are shared by the whole process, so the recorder has to be in place before
    // the item is triggered and is taken out again at the end.
    MainMenuActions::setShared(actions);
    PickerRig rig;
    std::unique_ptr<QMenu> menu(rig.picker->makeMenu());
    menuItem(*menu, localized("main_project_edit"))->trigger();
    QCOMPARE(actions->opened.size(), size_t(1));
    // The request names the window that holds the picker, not the picker itself.
    QCOMPARE(actions->opened[0].first, &rig.window);
    QCOMPARE(actions->opened[0].second, 4);
    MainMenuActions::setShared(nullptr);
}

QTEST_MAIN(tst_ProjectPicker)
#include "tst_ProjectPicker.moc"
