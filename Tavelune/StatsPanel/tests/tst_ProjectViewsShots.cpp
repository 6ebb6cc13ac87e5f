#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Shell/ProgramLook.h"
#include "Tavelune/StatsPanel/ProjectConfirmations.h"
#include "Tavelune/StatsPanel/ProjectPicker.h"
#include "Tavelune/StatsPanel/tests/FilterRowRig.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Names the portal's own bus connection, so that setDesktopScheme() can fetch the same one again
// by name.
const QString portalBus = QStringLiteral("project-shots-portal");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

// The desktop portal's appearance setting, answering with `preference` (1 dark, 2 light).
class FakePortal final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Read at each call, so a change takes effect with the next Read.
    uint preference = 1;

public slots:
    // Ignores the namespace and key it is asked for and gives the same answer to any setting. It
    // has to be a public slot, as the object is exported by its slots.
    QDBusVariant Read(const QString &, const QString &)
    {
        // The value is wrapped twice because the portal's Read method returns a variant inside a
        // variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(preference)));
    }
};

// Four projects, one archived; Free Flow after the first; the long one current.
StatsFile fixture()
{
    StatsFile seed;
    const auto add = [&seed](int n, const char *title, const char *colour) {
        // The same number serves for the id and the second argument, so the rows below can be
        // referred to as uuid(1) to uuid(4).
        StatsProject p = coloredProject(n, n, colour);
        p.title = QString::fromUtf8(title);
        seed.projects.push_back(p);
    };
    add(1, "Writing", "#FF80BF");
    add(2, "Research & notes", "#80BFFF");
    add(3, "A project with a rather long title", "#A7FC8F");
    add(4, "Old client", "#FFCA80");
    // Archives whichever project was added last, so "Old client" has to stay at the end.
    seed.projects.back().archivedAt = utc("2024-02-01T00:00:00Z");
    return seed;
}

// The chip row over a picker, in a panel-wide window of the theme's background.
struct Shot
{
    Shot()
        : projects(fixture(), StatsTime::uuidText(uuid(1)), uuid(3))
    {
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, ThemeManager::shared().palette().background);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        // As the main panel does: the theme's scheme whatever the desktop prefers.
        MoreUI::setColorScheme(&window, MoreUI::ColorScheme::dark);
        window.setFixedSize(392, 90);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(24);
        // Set before the row is built, so project 2's chip is the selected one from the start.
        selection.filterStore().value.set(StatsProjectFilter::project(uuid(2)));
        // The row runs on the manual clock, while the picker below is built without it; advancing
        // the clock therefore steps the row's animations alone.
        row = new StatsProjectFilterRow(selection, *projects.model, &window, clock);
        layout->addWidget(row);
        picker = new ProjectPicker(*projects.model, &window);
        layout->addWidget(picker, 0, Qt::AlignLeft);
        layout->addStretch(1);
        // A fixed place keeps the window and its menus inside the area that grab() takes, and at
        // the same spot in both schemes. It spans 200 to 592 across, within the 640 grabbed.
        window.move(200, 40);
        window.show();
    }

    // The screen around the window, popups included.
    QImage grab(int height = 330) const
    {
        // Lets pending paints reach the screen first; the picture is read from there, not rendered
        // from the widgets.
        QCoreApplication::processEvents();
        // Window 0 means the whole screen, so menus and popovers, which are windows of their own,
        // are in the picture. The area starts at (0, 20). RGB32 drops the alpha channel, so image
        // comparison looks at colours alone.
        return window.screen()
            ->grabWindow(0, 0, 20, 640, height)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The model, the selection and the clock come before window, so they are destroyed after it
    // and outlive the row and the picker inside it.
    ProjectsTestModel projects;
    FakeFilterSelection selection;
    MoreUI::ManualAnimationClock clock;
    QWidget window;
    StatsProjectFilterRow *row = nullptr;
    ProjectPicker *picker = nullptr;
};

// Pixels of `area` of which `is` holds.
int pixelsWhere(const QImage &image, const QRect &area, const std::function<bool(const QColor &)> &is)
{
    int count = 0;
    // Cutting the area to the image keeps pixelColor() within bounds; an area wholly outside
    // counts 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += is(image.pixelColor(x, y));
    }
    return count;
}

// The destructive red and the warning yellow, or near them.
bool reddish(const QColor &c)
{
    // Red has to stand out from both other channels: (255, 70, 60) passes, while white fails
    // because its green is just as high.
    return c.red() > 150 && c.red() > c.green() + 80 && c.red() > c.blue() + 80;
}

bool yellowish(const QColor &c)
{
    // The low blue limit keeps white and grey out, the green limit keeps red out: (240, 190, 40)
    // passes, (255, 70, 60) does not.
    return c.red() > 180 && c.green() > 130 && c.blue() < 90;
}

} // namespace

// The project views on the X server in both desktop schemes and two languages:
// the chip row with a chip's menu open (its delete item in red), the picker
// with its menu open, the rename popover and the delete confirmation, saved
// as images in the build folder.
class tst_ProjectViewsShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each data row, also after a failed one, so the Russian row doesn't leave its
    // language behind.
    void cleanup() { MoreUI::setForceCurrentLocale(QStringLiteral("en")); }
    void menusAndPopover_data();
    void menusAndPopover();

private:
    void setDesktopScheme(uint preference);

    // Registered on the bus by address, so it is a member that lives as long as the test object.
    FakePortal m_portal;
    QDir m_shots;
};

void tst_ProjectViewsShots::initTestCase()
{
    // Grabbing the screen and placing windows by coordinates both rely on X11.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    // A separate connection makes the portal look like another process to the code that asks for
    // the setting.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, portalBus);
    QVERIFY(bus.isConnected());
    // The object is registered before the service name, so a client that sees the name appear can
    // call it at once.
    QVERIFY(bus.registerObject(portalPath, &m_portal, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    // The 1 is FakePortal's initial preference. Waiting for it shows that the monitor listens to
    // this portal, and runs the event loop that the call needs.
    QTRY_COMPARE(MoreUI::ColorSchemeMonitor::shared().portalPreference(), std::optional<uint>(1));
    ThemeManager::shared().start();
    applyProgramLook(); // the dialogs' symbols, as in the program
    qputenv("TZ", "UTC");
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/project-shots"));
    // The path "." makes the folder itself, and it is no error if the folder already exists.
    QVERIFY(m_shots.mkpath(QStringLiteral(".")));
}

void tst_ProjectViewsShots::setDesktopScheme(uint preference)
{
    // Changed before the signal goes out, so a Read made in answer to it agrees with the value it
    // carries.
    m_portal.preference = preference;
    QDBusMessage changed
        = QDBusMessage::createSignal(portalPath, portalSettings, QStringLiteral("SettingChanged"));
    // The signal carries namespace, key and value, with the value wrapped once, unlike the double
    // wrapping in Read().
    changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
            << QVariant::fromValue(QDBusVariant(preference));
    QVERIFY(QDBusConnection(portalBus).send(changed));
    // The signal arrives through the bus, so the new scheme counts only once the monitor reports
    // it.
    QTRY_COMPARE(MoreUI::ColorSchemeMonitor::shared().portalPreference(), std::optional<uint>(preference));
}

void tst_ProjectViewsShots::menusAndPopover_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ru") << QStringLiteral("ru");
}

void tst_ProjectViewsShots::menusAndPopover()
{
    QFETCH(QString, language);
    MoreUI::setForceCurrentLocale(language);
    // The first index is the scheme less one, the second the view: 0 chip menu, 1 picker menu, 2
    // rename popover.
    QImage shots[2][3];
    for (const uint scheme : { 1u, 2u }) {
        setDesktopScheme(scheme);
        const QString suffix = language + (scheme == 1 ? QStringLiteral("-dark") : QStringLiteral("-light"))
            + QStringLiteral("@%1x").arg(QGuiApplication::primaryScreen()->devicePixelRatio());
        Shot shot;
        QVERIFY(QTest::qWaitForWindowExposed(&shot.window));
        QCOMPARE(shot.row->height(), StatsProjectFilterRow::rowHeight);

        QMenu *chipMenu = shot.row->makeMenu(chipOf(2));
        // popup() returns at once, where exec() would block before the picture is taken.
        chipMenu->popup(shot.row->mapToGlobal(shot.row->drawnRect(chipOf(2)).bottomLeft().toPoint()));
        QVERIFY(QTest::qWaitForWindowExposed(chipMenu));
        QImage &chips = shots[scheme - 1][0];
        chips = shot.grab();
        QVERIFY(chips.save(m_shots.filePath(QStringLiteral("chip-menu-%1.png").arg(suffix))));
        // The delete item is drawn in the destructive red, the others are not.
        const qreal ratio = chips.width() / 640.0;
        // Turns a menu item's place into image pixels. The grab starts 20 below the top of the
        // screen, hence the subtraction. At ratio 2, an item at (210, 120) on the screen is at
        // (210, 100) in the grab and at pixel (420, 200).
        const auto itemInShot = [&](QAction *action) {
            const QRect item = chipMenu->actionGeometry(action);
            const QPoint at = chipMenu->mapToGlobal(item.topLeft()) - QPoint(0, 20);
            return QRectF(at * ratio, item.size() * ratio).toAlignedRect();
        };
        const QList<QAction *> items = chipMenu->actions();
        // A few pixels are enough, as just the thin strokes of the text are red; the first item
        // has to have none.
        QVERIFY2(pixelsWhere(chips, itemInShot(items.last()), reddish) > 10, "the delete item is not red");
        QCOMPARE(pixelsWhere(chips, itemInShot(items.first()), reddish), 0);
        // Closed before the next grab, which would otherwise show this menu too.
        chipMenu->close();

        QTest::mouseClick(shot.picker, Qt::LeftButton);
        QMenu *pickerMenu = shot.picker->findChild<QMenu *>();
        QVERIFY(pickerMenu);
        QVERIFY(QTest::qWaitForWindowExposed(pickerMenu));
        // The current project's item carries the check, for assistive tools too.
        QStringList checked;
        for (const QAction *action : pickerMenu->actions()) {
            if (action->isChecked())
                checked << action->text();
        }
        QCOMPARE(checked, QStringList { QStringLiteral("A project with a rather long title") });
        QImage &picker = shots[scheme - 1][1];
        picker = shot.grab();
        QVERIFY(picker.save(m_shots.filePath(QStringLiteral("picker-menu-%1.png").arg(suffix))));
        pickerMenu->close();

        shot.row->beginRename(uuid(1));
        // The popover opens later and its pointer is null until then, so the null test has to come
        // first.
        QTRY_VERIFY(shot.row->renamePopover() && shot.row->renamePopover()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(shot.row->renamePopover()));
        // The chosen colour's ring has grown.
        shot.clock.advance(1);
        // Asks each widget in the popover to repaint, so the grab shows the state after the clock
        // moved; grab() then processes those paints.
        for (QWidget *widget : shot.row->renamePopover()->findChildren<QWidget *>())
            widget->update();
        QImage &rename = shots[scheme - 1][2];
        rename = shot.grab();
        QVERIFY(rename.save(m_shots.filePath(QStringLiteral("rename-popover-%1.png").arg(suffix))));
        shot.row->renamePopover()->close();
        QTRY_VERIFY(!shot.row->renamePopover());

        // The delete confirmation: the program's warning symbol, no pictures on
        // its buttons, Cancel the default, and wide enough for its explanation.
        bool inspected = false;
        // Queued beforehand because confirmDeleteProject() blocks until the box is answered, so
        // this runs inside its modal loop. A failed check in here leaves just the lambda, which is
        // why the test asks for inspected afterwards.
        QTimer::singleShot(0, this, [&] {
            auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(alert);
            const QList<QAbstractButton *> buttons = alert->buttons();
            // Clicks Cancel on any way out of the lambda from here on. Without it a failed check
            // would leave the box open and the test stuck in the modal loop.
            const auto answer = qScopeGuard([&] { buttons.at(1)->click(); });
            QVERIFY(QTest::qWaitForWindowExposed(alert));
            QCoreApplication::processEvents();
            // Grabs the box by its own window id, so positions in this image are relative to the
            // box, not to the screen.
            const QImage dialog = alert->screen()->grabWindow(alert->winId()).toImage();
            QVERIFY(dialog.save(m_shots.filePath(QStringLiteral("delete-confirmation-%1.png").arg(suffix))));
            // The label that shows the box's icon (left out of what assistive technology reads).
            const QLabel *icon = nullptr;
            for (const QLabel *label : alert->findChildren<QLabel *>())
                if (!label->pixmap().isNull())
                    icon = label;
            QVERIFY(icon && icon->isVisible());
            const qreal dpr = dialog.devicePixelRatio();
            // Scales the icon's place by the image's pixel ratio: at ratio 2, a 48 point icon at
            // (12, 12) covers 96 pixels from (24, 24).
            const QRect iconArea
                = QRectF(QPointF(icon->mapTo(alert, QPoint())) * dpr, QSizeF(icon->size()) * dpr)
                      .toAlignedRect();
            QVERIFY2(pixelsWhere(dialog, iconArea, yellowish) > 20, "not the program's warning symbol");
            for (const QAbstractButton *button : buttons)
                QVERIFY(button->icon().isNull());
            QCOMPARE(alert->defaultButton(), buttons.at(1));
            const QLabel *informative
                = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            QVERIFY(informative);
            const QString explanation = MoreUI::localized(QStringLiteral("prefs_projects_delete_message"));
            const QFontMetrics metrics(informative->font());
            // A short explanation needs no more than its own one-line width, a long one at least
            // 40 average characters: with a text 180 wide and 40 characters taking 280, 180 is
            // enough.
            const int wanted
                = std::min(metrics.horizontalAdvance(explanation), 40 * metrics.averageCharWidth());
            QVERIFY2(informative->width() >= wanted,
                qPrintable(QStringLiteral("%1 < %2").arg(informative->width()).arg(wanted)));
            // Reached only when all the checks above have passed.
            inspected = true;
        });
        // Returns once the guard has clicked Cancel. The pointer can be dereferenced because
        // fixture() seeds project 2.
        confirmDeleteProject(*shot.projects.model->project(uuid(2)), *shot.projects.model, {}, shot.row, {});
        QVERIFY(inspected);
        QVERIFY(shot.projects.model->project(uuid(2))); // Cancel keeps it
    }
    // The views keep the program's dark look on a light desktop.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(shots[1][i], shots[0][i]);
    // Leaves the desktop at the preference it started with, ready for the next language row.
    setDesktopScheme(1);
}

// The moc include below serves both Q_OBJECT classes declared in this .cpp, the portal and the
// test.
QTEST_MAIN(tst_ProjectViewsShots)
#include "tst_ProjectViewsShots.moc"
