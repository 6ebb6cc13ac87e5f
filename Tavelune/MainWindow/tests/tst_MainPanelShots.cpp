/*
 * Builds the real main panel, brings it into a timer state and checks the pixels that the X server
 * shows. A fake settings portal on the session bus supplies the desktop's dark or light
 * preference. Shot owns the panel with its model and a manual animation clock; enter() moves it to
 * a state and grab() reads the screen. The portal has to be registered before the theme manager
 * starts, and the panel has to be exposed before a grab. The images are saved and also compared
 * with each other.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/BtnInterface.h"
#include "Tavelune/MainWindow/ClockView.h"
#include "Tavelune/MainWindow/FocusBreakSwitcher.h"
#include "Tavelune/MainWindow/MainTimerView.h"
#include "Tavelune/MainWindow/MainView.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/StartPauseButton.h"
#include "Tavelune/Shell/AppPanel.h"
#include "Tavelune/Shell/MenuKeyGate.h"

#include "MoreUI/Painting/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QScreen>
#include <QVBoxLayout>

using namespace PanelTest;

namespace {

// Names the bus connection, so setDesktopScheme() can get the same one again and send its signal
// from there.
const QString portalBus = QStringLiteral("panel-shots-portal");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

// The desktop portal's appearance setting, answering with `preference` (1 dark, 2 light).
class FakePortal final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint preference = 1;

public slots:
    // Ignores which setting is asked for and gives the same answer to any key. The value is a
    // variant inside a variant, as this portal call returns it, so the reader has to unwrap it
    // twice.
    QDBusVariant Read(const QString &, const QString &)
    {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(preference)));
    }
};

// The main panel as the program builds it, on its own view model and gate,
// shown on the X server.
struct Shot
{
    Shot()
        : vm(rig.makeViewModel())
    {
        auto *layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(0, 0, 0, 0);
        // Makes the panel take the size its content asks for, so the tests need no size of their
        // own.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // The sources point into this object's rig and the lambda holds this, so a Shot must stay
        // at the address where it was built.
        view = new MainView(vm, MainView::Routing { &gate, [] {} },
            DisplayPanel::Sources { &rig.visibility, rig.stats.get(), [this] { return rig.clock.wall; }, [] {} },
            &panel);
        layout->addWidget(view);
        panel.move(40, 40);
        panel.show();
        rig.visibility.isVisible = true;
        timer = view->findChild<MainTimerView *>();
        // Animations stand still between shots: the button's morph, the pause
        // pulse and the clock's colon move only with this clock.
        timer->setAnimationClock(animation);
        view->startPauseButton().setAnimationClock(animation);
        for (ClockView *clock : view->findChildren<ClockView *>())
            clock->setAnimationClock(animation);
        switcher = view->findChild<FocusBreakSwitcher *>();
        switcher->setAnimationClock(animation);
    }

    void enter(AppState state, bool breakMode = false)
    {
        // A new model is already idle, so only the mode is set and the clock moved past the
        // highlight's slide. The other states ignore breakMode.
        if (state == AppState::idle) {
            vm.breakModeEnabled = breakMode;
            animation.advance(1.0);
            switcher->update();
            Rig::settle();
            return;
        }
        vm.appState = AppState::going;
        Rig::settle();
        // Two seconds into the default 25 minutes gives 24:58, which digitsFollowTheClock() counts
        // on. For the expired state 25 * 60 + 5 = 1505 seconds puts the timer five seconds past
        // its end.
        rig.tickAfter(state == AppState::timeExpired ? 25 * 60 + 5 : 2.0);
        Rig::settle();
        if (state == AppState::paused) {
            // Pauses through the model's own command, from a countdown that has really been
            // running.
            vm.startPause();
            Rig::settle();
        }
        // Past every transition, at the top of the pulse.
        animation.advance(1.4);
        // Asks for a repaint of the whole panel, because grab() reads the screen and would
        // otherwise pick up what was drawn earlier.
        for (QWidget *widget : panel.findChildren<QWidget *>())
            widget->update();
        Rig::settle();
    }

    // What the X server shows of the panel, in device pixels.
    QImage grab() const
    {
        // Lets pending paint events through first; the grab shows only what has reached the
        // screen.
        QCoreApplication::processEvents();
        // One fixed pixel format without alpha, so grabs from different panels can be compared
        // with ==.
        return panel.screen()->grabWindow(panel.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A rectangle of the big countdown in the grabbed image's pixels.
    QRect inShot(const QRectF &inTimer) const
    {
        // Shifts from the timer's to the panel's coordinates first and scales after, so the offset
        // is scaled too. At ratio 2, a 20 by 10 rectangle at (10, 5) in a timer at (30, 40)
        // becomes 40 by 20 at (80, 90). Fractions are rounded outwards, so no edge pixel is lost.
        const QPointF origin = timer->mapTo(&panel, QPoint());
        const qreal ratio = panel.devicePixelRatioF();
        return QRectF((inTimer.topLeft() + origin) * ratio, inTimer.size() * ratio).toAlignedRect();
    }

    // The title takes the top of the timer over its full width.
    QRect titleRect() const { return inShot(QRectF(0, 0, timer->width(), PanelFonts::titleHeight())); }

    // Declaration order matters: the rig comes first because vm is made from it, and the panel
    // comes after what its view uses, so it is destroyed before them.
    Rig rig;
    MainViewModel &vm;
    MenuKeyGate gate;
    MoreUI::ManualAnimationClock animation;
    AppPanel panel;
    MainView *view = nullptr;
    MainTimerView *timer = nullptr;
    FocusBreakSwitcher *switcher = nullptr;
};

// Pixels of `area` that stand out from the background.
int inkPixels(const QImage &image, const QRect &area)
{
    const QColor background = ThemeManager::shared().palette().background;
    int count = 0;
    // Clips to the image first, so an area reaching past the edge does not read invalid pixels; an
    // area wholly outside gives 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels. A pixel 21 off in each gives 63 and
            // counts, one 20 off in each gives 60 and does not, so faint edges are left out.
            count += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue())
                > 60;
        }
    }
    return count;
}

} // namespace

// The main panel on the X server, at the screen's pixel ratio (the test also
// runs with QT_SCALE_FACTOR=2): each state in both desktop schemes and two
// languages, saved as images in the build folder.
class tst_MainPanelShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each data row, failed ones included, so a Russian row does not set the language
    // for what follows.
    void cleanup() { useLocale("en_GB"); }
    void showsEachState_data();
    void showsEachState();
    void digitsFollowTheClock();

private:
    void setDesktopScheme(uint preference);
    QString shotPath(const QString &name) const;

    FakePortal m_portal;
    QDir m_shots;
};

void tst_MainPanelShots::initTestCase()
{
    // The grabs read an X window, so another platform plugin would make the results meaningless.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, portalBus);
    QVERIFY(bus.isConnected());
    // The object is registered before the service name is claimed, so a client that sees the name
    // can already call Read.
    QVERIFY(bus.registerObject(portalPath, &m_portal, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    // Waits until the monitor has the fake's answer; the theme manager is started only after that.
    QTRY_COMPARE(MoreUI::ColorSchemeMonitor::shared().portalPreference(), std::optional<uint>(1));
    ThemeManager::shared().start();
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/panel-shots"));
    // mkpath(".") creates the folder that m_shots itself points to.
    QVERIFY(m_shots.mkpath(QStringLiteral(".")));
}

void tst_MainPanelShots::setDesktopScheme(uint preference)
{
    // The stored answer changes before the signal goes out, so a client that reads again on the
    // signal gets the new value.
    m_portal.preference = preference;
    QDBusMessage changed = QDBusMessage::createSignal(portalPath, portalSettings, QStringLiteral("SettingChanged"));
    changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
            << QVariant::fromValue(QDBusVariant(preference));
    QVERIFY(QDBusConnection(portalBus).send(changed));
    // Returns once the monitor has taken over the value. A failing check here leaves only this
    // helper; the calling test goes on, though it is marked as failed.
    QTRY_COMPARE(MoreUI::ColorSchemeMonitor::shared().portalPreference(), std::optional<uint>(preference));
}

QString tst_MainPanelShots::shotPath(const QString &name) const
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    return m_shots.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(ratio));
}

void tst_MainPanelShots::showsEachState_data()
{
    QTest::addColumn<AppState>("state");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("breakMode");
    for (const char *locale : { "en_GB", "ru_RU" }) {
        const auto row = [&](const char *name, AppState state, bool breakMode = false) {
            // The tag, such as "idle ru_RU", later becomes the file name with its space turned
            // into a dash. Five rows for two locales make ten.
            QTest::addRow("%s %s", name, locale) << state << QString::fromLatin1(locale) << breakMode;
        };
        row("idle", AppState::idle);
        row("idle-break", AppState::idle, true);
        row("running", AppState::going);
        row("paused", AppState::paused);
        row("expired", AppState::timeExpired);
    }
}

void tst_MainPanelShots::showsEachState()
{
    QFETCH(AppState, state);
    QFETCH(QString, locale);
    QFETCH(bool, breakMode);
    useLocale(locale.toLatin1().constData());
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');

    QImage shots[2];
    for (const uint scheme : { 1u, 2u }) {
        // The scheme is switched before the panel is built, and a new Shot is made per scheme, so
        // nothing carries over from the first picture to the second.
        setDesktopScheme(scheme);
        Shot shot;
        QVERIFY(QTest::qWaitForWindowExposed(&shot.panel));
        shot.enter(state, breakMode);
        QCOMPARE(shot.vm.appState(), state);
        // Scheme 1 goes to index 0 and scheme 2 to index 1, for the comparison after the loop.
        QImage &image = shots[scheme - 1];
        image = shot.grab();
        if (state == AppState::idle) {
            // The focus/break switch shows, its highlight on the chosen segment.
            const auto segment = [&](const BtnInterface &button) {
                const qreal ratio = shot.panel.devicePixelRatioF();
                const QRectF inPanel(button.mapTo(&shot.panel, QPoint()), button.size());
                return QRectF(inPanel.topLeft() * ratio, inPanel.size() * ratio).toAlignedRect();
            };
            const auto brightness = [&](const QRect &area) {
                qint64 sum = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        sum += qGray(image.pixel(x, y));
                // Divides by the area, so segments of different width can be compared; the margin
                // of 5 below is on the 0 to 255 grey scale.
                return double(sum) / (area.width() * area.height());
            };
            QVERIFY(shot.switcher->isVisible());
            const QRect focus = segment(shot.switcher->focusSegment());
            const QRect pause = segment(shot.switcher->breakSegment());
            QVERIFY2(inkPixels(image, focus) > 20 && inkPixels(image, pause) > 20, "no segment titles");
            QVERIFY2(breakMode ? brightness(pause) > brightness(focus) + 5 : brightness(focus) > brightness(pause) + 5,
                "the highlight is not on the chosen segment");
        }
        QVERIFY(image.save(shotPath(name + (scheme == 1 ? QStringLiteral("-dark") : QStringLiteral("-light")))));
        // Confirms that the grab covers the whole panel in device pixels, which the rectangles
        // from inShot() take for granted.
        QCOMPARE(image.size(), shot.panel.size() * shot.panel.devicePixelRatio());

        QVERIFY2(inkPixels(image, shot.titleRect()) > 40, "no state title");
        const FocusPalette &palette = ThemeManager::shared().palette();
        // Past its end the countdown is drawn in the overtime colour, otherwise in the normal text
        // colour.
        const QColor figures = state == AppState::timeExpired ? palette.overtime : palette.textPrimary;
        QVERIFY2(showsColour(image, shot.inShot(shot.timer->minutesRect()), figures), "no minutes");
        QVERIFY2(showsColour(image, shot.inShot(shot.timer->secondsRect()), figures), "no seconds");
        // The countdown and its title fit the panel with room to spare.
        const QRect timerArea = shot.inShot(shot.timer->rect());
        // The margin of 4 is in device pixels, so at ratio 2 it is two of the panel's own units.
        QVERIFY(image.rect().adjusted(4, 4, -4, -4).contains(timerArea));
        QVERIFY(shot.timer->sizeHint().width() <= shot.timer->width());
    }
    // The panel keeps its own dark look on a light desktop.
    QCOMPARE(shots[1], shots[0]);
    // Goes back to the dark preference that initTestCase() set up.
    setDesktopScheme(1);
}

void tst_MainPanelShots::digitsFollowTheClock()
{
    Shot shot;
    QVERIFY(QTest::qWaitForWindowExposed(&shot.panel));
    shot.enter(AppState::going);
    // Both areas are fixed before the tick, so the two pictures are cut at the same places.
    const QRect minutes = shot.inShot(shot.timer->minutesRect());
    const QRect seconds = shot.inShot(shot.timer->secondsRect());
    const QImage before = shot.grab();
    QVERIFY(before.save(shotPath(QStringLiteral("running-24m58s"))));

    shot.rig.tickAfter(1.0);
    QImage after;
    // Grabs anew on each try until the seconds look different; the assignment inside the condition
    // leaves the last grab in after for the checks below.
    QTRY_VERIFY((after = shot.grab()).copy(seconds) != before.copy(seconds));
    QVERIFY(after.save(shotPath(QStringLiteral("running-24m57s"))));
    // From 24:58 to 24:57 the minutes stay at 24, so their pixels must be identical, not merely
    // similar.
    QCOMPARE(after.copy(minutes), before.copy(minutes));
    QCOMPARE(shot.timer->secondsText(), QStringLiteral("57"));
}

QTEST_MAIN(tst_MainPanelShots)
#include "tst_MainPanelShots.moc"
