#include "Tavelune/Shell/tests/ProgramRunKit.h"
#include "Tavelune/Sound/BinauralPreset.h"
#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/WhatsNew/WhatsNewLaunchCoordinator.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "Platform/UserDefaults.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace Tavelune;

namespace {

// The numbers AT-SPI gives the roles and states this test looks for.
enum AtspiRole : uint {
    alert = 2,
    checkBox = 7,
    dialog = 16,
    frame = 23,
    pageTab = 37,
    pageTabList = 38,
    radioButton = 44,
    toggleButton = 62,
    window = 69,
};
enum AtspiState : uint { checked = 4, focusable = 11, selected = 23 };

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
constexpr int callTimeout = 5000; // ms: a program that stops answering fails the read, never hangs it
constexpr qsizetype maxNodes = 6000;

// One accessible object as a screen reader reads it.
struct Node
{
    QString service;
    QString path;
    uint role = 0;
    QString name;
    quint64 states = 0;
    qsizetype parent = -1;
    QList<qsizetype> children;

    bool has(AtspiState state) const { return states & (quint64(1) << state); }
};

// The tree of one program on the accessibility bus, read over D-Bus with the
// calls a screen reader makes.
class AtspiReader
{
public:
    explicit AtspiReader(QDBusConnection bus)
        : m_bus(std::move(bus))
    { }

    // The bus names of the process `pid`, once its bridge is connected.
    QStringList servicesOf(qint64 pid) const
    {
        QStringList found;
        const QDBusMessage names
            = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
        for (const QString &name : names.arguments().value(0).toStringList()) {
            if (!name.startsWith(u':'))
                continue;
            const QDBusMessage owner = call(QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("GetConnectionUnixProcessID"), { name });
            if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toLongLong() == pid)
                found << name;
        }
        return found;
    }

    // Every object below the program's root, parents before their children.
    QList<Node> tree(const QString &service) const
    {
        QList<Node> nodes;
        nodes.push_back(read(service, QStringLiteral("/org/a11y/atspi/accessible/root"), -1));
        for (qsizetype i = 0; i < nodes.size() && nodes.size() < maxNodes; ++i) {
            const QDBusMessage reply
                = call(service, nodes[i].path, accessibleInterface, QStringLiteral("GetChildren"));
            if (reply.type() != QDBusMessage::ReplyMessage)
                continue;
            const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                QString childService;
                QDBusObjectPath childPath;
                list.beginStructure();
                list >> childService >> childPath;
                list.endStructure();
                nodes[i].children.push_back(nodes.size());
                nodes.push_back(read(childService, childPath.path(), i));
            }
            list.endArray();
        }
        return nodes;
    }

    // One object, without its children.
    Node object(const QString &service, const QString &path) const { return read(service, path, -1); }

    // The window that holds `node`: its ancestor just below the program's root.
    Node windowOf(const Node &node) const
    {
        Node window = node;
        for (int depth = 0; depth < 100; ++depth) {
            const QDBusMessage reply
                = call(window.service, window.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), { accessibleInterface, QStringLiteral("Parent") });
            const QDBusArgument parent
                = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
            QString service;
            QDBusObjectPath path;
            parent.beginStructure();
            parent >> service >> path;
            parent.endStructure();
            if (reply.type() != QDBusMessage::ReplyMessage || path.path().isEmpty()
                || path.path() == QLatin1String("/org/a11y/atspi/null"))
                return {};
            if (path.path() == QLatin1String("/org/a11y/atspi/accessible/root"))
                return window;
            window = read(service, path.path(), -1);
        }
        return {};
    }

    bool doAction(const Node &node, int index) const
    {
        const QDBusMessage reply = call(node.service, node.path, QStringLiteral("org.a11y.atspi.Action"),
            QStringLiteral("DoAction"), { index });
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

private:
    QDBusMessage call(const QString &service, const QString &path, const QString &interface,
        const QString &method, const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, callTimeout);
    }

    Node read(const QString &service, const QString &path, qsizetype parent) const
    {
        Node node { service, path };
        node.parent = parent;
        node.role = call(service, path, accessibleInterface, QStringLiteral("GetRole"))
                        .arguments()
                        .value(0)
                        .toUInt();
        const QDBusMessage name = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), { accessibleInterface, QStringLiteral("Name") });
        node.name = name.arguments().value(0).value<QDBusVariant>().variant().toString();
        const QDBusMessage state = call(service, path, accessibleInterface, QStringLiteral("GetState"));
        const QDBusArgument words = state.arguments().value(0).value<QDBusArgument>();
        if (state.type() == QDBusMessage::ReplyMessage) {
            QList<uint> bits;
            words >> bits;
            for (qsizetype i = 0; i < std::min<qsizetype>(bits.size(), 2); ++i)
                node.states |= quint64(bits[i]) << (32 * i);
        }
        return node;
    }

    QDBusConnection m_bus;
};

// The nodes of `nodes` below (and with) `root` that `test` accepts.
QList<Node> findAll(
    const QList<Node> &nodes, const std::function<bool(const Node &)> &test, qsizetype root = 0)
{
    QList<Node> found;
    QList<qsizetype> pending { root };
    while (!pending.isEmpty()) {
        const Node &node = nodes[pending.takeFirst()];
        if (test(node))
            found.push_back(node);
        pending.append(node.children);
    }
    return found;
}

// Events programs send on the accessibility bus, as a screen reader hears
// them: the registry is asked for them first, and each program's bridge sends
// them from then on. Focus events, or the name changes of objects.
class EventListener final : public QObject
{
    Q_OBJECT
public:
    enum class Kind { focus, nameChange };

    EventListener(QDBusConnection bus, Kind kind)
        : m_bus(std::move(bus))
        , m_kind(kind)
    { }

    bool listen()
    {
        const bool focus = m_kind == Kind::focus;
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("RegisterEvent"));
        ask.setArguments(
            { focus ? QStringLiteral("focus:") : QStringLiteral("object:property-change:accessible-name"),
                QStringList(), QString() });
        return m_bus.call(ask, QDBus::Block, callTimeout).type() == QDBusMessage::ReplyMessage
            && m_bus.connect(QString(), QString(),
                focus ? QStringLiteral("org.a11y.atspi.Event.Focus")
                      : QStringLiteral("org.a11y.atspi.Event.Object"),
                focus ? QStringLiteral("Focus") : QStringLiteral("PropertyChange"), this,
                SLOT(heard(QDBusMessage)));
    }

    // The service and path of each object the events came from, in order.
    const QList<std::pair<QString, QString>> &events() const { return m_events; }
    // The name each object had as its event came (an object made and gone
    // again meanwhile is read while it lives).
    const QStringList &names() const { return m_names; }
    void clear()
    {
        m_events.clear();
        m_names.clear();
    }

private slots:
    void heard(const QDBusMessage &event)
    {
        if (m_kind == Kind::nameChange
            && event.arguments().value(0).toString() != QLatin1String("accessible-name"))
            return;
        m_events.push_back({ event.service(), event.path() });
        QDBusMessage name = QDBusMessage::createMethodCall(event.service(), event.path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        name.setArguments({ accessibleInterface, QStringLiteral("Name") });
        m_names << m_bus.call(name, QDBus::Block, callTimeout)
                       .arguments()
                       .value(0)
                       .value<QDBusVariant>()
                       .variant()
                       .toString();
    }

private:
    QDBusConnection m_bus;
    Kind m_kind;
    QList<std::pair<QString, QString>> m_events;
    QStringList m_names;
};

// A completed focus session of today, started at `start`.
TimerSession todaysFocus(QTime start, int minutes, std::optional<QUuid> project = std::nullopt)
{
    TimerSession session;
    session.id = QUuid::createUuid();
    session.type = SessionType::work;
    session.startedAt = QDateTime(QDate::currentDate(), start).toUTC();
    session.endedAt = session.startedAt.addSecs(minutes * 60);
    session.lastSeenAt = *session.endedAt;
    session.updatedAt = *session.endedAt;
    session.plannedDurationSec = minutes * 60;
    session.activeDurationSec = minutes * 60;
    session.status = SessionStatus::completed;
    session.stopReason = SessionStopReason::auto_;
    session.localDateKey = QDate::currentDate().toString(Qt::ISODate);
    session.timezone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    session.projectId = project;
    return session;
}

// Gives the program that starts next these statistics.
void writeStatistics(const StatsFile &file)
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tavelune");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const auto encoded = file.encode();
    QVERIFY(encoded.has_value());
    QFile sessions(folder + QStringLiteral("/sessions.json"));
    QVERIFY(sessions.open(QIODevice::WriteOnly));
    QCOMPARE(sessions.write(*encoded), encoded->size());
}

// The program's windows as the tree names them, for a failure's message.
QString windowNames(const QList<Node> &nodes)
{
    QStringList names;
    for (qsizetype i : nodes.value(0).children)
        names << QStringLiteral("%1 (role %2)").arg(nodes[i].name).arg(nodes[i].role);
    return QStringLiteral("%1 objects, windows %2").arg(nodes.size()).arg(names.join(QStringLiteral(", ")));
}

// The names in the tree that `pattern` finds, with their roles, for a
// failure's message: what came closest to the name looked for.
QString namesLike(const QList<Node> &nodes, const QString &pattern)
{
    const QRegularExpression like(pattern);
    QStringList names;
    for (const Node &node : nodes) {
        if (names.size() < 12 && like.match(node.name).hasMatch())
            names << QStringLiteral("\"%1\" (role %2)").arg(node.name).arg(node.role);
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

QString text(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// A menu item's title, without the marks of its mnemonic.
QString menuText(const char *key)
{
    return text(key).remove(u'&');
}

// Patterns of names: the whole name, or its beginning.
QString exactly(const QString &name)
{
    return QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$');
}

QString beginning(const QString &name)
{
    return QLatin1Char('^') + QRegularExpression::escape(name);
}

// Keys pressed on the way into a window or out of it, and the name of the
// focus they lead to.
struct Press
{
    QString keys; // xdotool's chords, separated by blanks
    // The pattern the name of the latest focus event matches once the keys
    // are handled; anyFocus: a focus event comes; empty: nothing to wait for.
    QString heard;
    bool repeat = false; // pressed again until the focus comes to `heard`
};
using Presses = QList<Press>;

const QString anyFocus = QStringLiteral("*");
constexpr int maxRepeats = 60;
constexpr int focusTimeout = 10000; // ms for the program to move the focus

// Keys pressed once, and the pattern of the name they bring the focus to.
Press pressed(const QString &keys, const QString &heard = {})
{
    return { keys, heard };
}

// Tab (or another key) pressed until the focus comes to `name`.
Press tabTo(const QString &name, const QString &keys = QStringLiteral("Tab"))
{
    return { keys, exactly(name), true };
}

// The gear menu opened by keys and `downs` items down from its first, opened.
Presses gearMenuItem(int downs, const QString &itemHeard)
{
    return { tabTo(text("main_menu_button")),
        pressed(QStringLiteral("space"), exactly(menuText("menubar_menu_settings"))),
        pressed(QStringList(downs, QStringLiteral("Down")).join(u' '), itemHeard) };
}

// A walk's statistics: a project, and two sessions of today, one of them in it.
StatsFile walkStatistics()
{
    StatsProject project;
    project.id = QUuid::createUuid();
    project.title = QStringLiteral("Writing");
    project.colorHex = QStringLiteral("#80BFFF");
    project.createdAt = QDateTime(QDate::currentDate(), QTime(0, 0)).toUTC();
    project.updatedAt = project.createdAt;
    project.sortOrder = 0;
    StatsFile file;
    file.projects = { project };
    file.sessions = { todaysFocus(QTime(0, 1), 25, project.id), todaysFocus(QTime(0, 40), 25) };
    return file;
}

} // namespace

Q_DECLARE_METATYPE(Presses)

// The real program on the accessibility bus of at-spi2-core, read as a screen
// reader reads it. The test starts that bus itself: the test session's bus
// activates nothing of the machine.
class tst_ProgramAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void settingsTabsAndChoices();
    void timerName();
    void soundTile();
    void statisticsValue();
    void tabWalkHasNoNamelessStop_data();
    void tabWalkHasNoNamelessStop();
    void pageSwitchTellsNoNameAgain();
    void gearMenuOpenedBySpaceHasAnActiveItem();
    void gearSubmenuIsHeardAtEveryOpening();
    void beatChipsAreNamedRadioButtons();

private:
    // Starts the program on `page`, unless it runs there already.
    void start(BottomPanel page);
    void stop();
    // The program's tree: of its connections to the bus, the one that serves it.
    QList<Node> tree() const;
    // The tree once `ready` accepts it, waiting for the program to build it.
    QList<Node> treeWhen(const std::function<bool(const QList<Node> &)> &ready, int timeout = 30000) const;
    // Activates the panel and presses Tab until `focus` hears the gear.
    void tabToTheGear(const EventListener &focus);
    void activatePanel();
    // Presses `press`'s keys and waits for the focus they lead to.
    void press(const EventListener &focus, const Press &press);
    // Where the focus is once the events of the keys pressed last are in:
    // the object of the latest focus event, with the name it had then.
    Node settledFocus(const EventListener &focus) const;

    QProcess m_busLauncher;
    QString m_busAddress;
    std::optional<AtspiReader> m_reader;
    std::optional<QDBusConnection> m_bus;
    QProcess m_program;
    QStringList m_services;
    std::optional<BottomPanel> m_page; // of the program running
    bool m_walkStatistics = false; // the statistics file is the walks' own
};

void tst_ProgramAccessibility::initTestCase()
{
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
    QVERIFY(X11Desktop::shared().isAvailable());
    QDBusConnection session = QDBusConnection::sessionBus();
    QVERIFY2(session.isConnected(), "no session bus");
    if (!session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        QVERIFY2(QFile::exists(launcher), "at-spi2-core's bus launcher is not installed");
        m_busLauncher.setProgram(launcher);
        m_busLauncher.setArguments({ QStringLiteral("--launch-immediately") });
        // Its bus daemon and the registry that daemon starts would hold the
        // test's output open after the test ends.
        m_busLauncher.setStandardOutputFile(QProcess::nullDevice());
        m_busLauncher.setStandardErrorFile(QProcess::nullDevice());
        m_busLauncher.start();
        QVERIFY2(m_busLauncher.waitForStarted(), "the accessibility bus launcher does not start");
        QTRY_VERIFY2_WITH_TIMEOUT(m_busLauncher.state() != QProcess::Running
                || session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")),
            "the accessibility bus launcher took no name on the session bus in 10 s", 10000);
        QVERIFY2(m_busLauncher.state() == QProcess::Running, "the accessibility bus launcher ended");
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
        QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage address = session.call(ask, QDBus::Block, callTimeout);
    QVERIFY2(address.type() == QDBusMessage::ReplyMessage,
        qPrintable(QStringLiteral("the accessibility bus gives no address: ") + address.errorMessage()));
    m_busAddress = address.arguments().value(0).toString();
    QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("atspi"));
    QVERIFY2(bus.isConnected(),
        qPrintable(QStringLiteral("cannot connect to the accessibility bus at ") + m_busAddress));
    m_reader.emplace(bus);
    m_bus.emplace(bus);

    m_program.setProgram(QStringLiteral(TAVELUNE_PROGRAM));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Under the test runner the program would not open its saved page.
    environment.remove(QStringLiteral("XCTestConfigurationFilePath"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    m_program.setProcessEnvironment(environment);
}

// A program left running serves the next slot that asks for its page.
void tst_ProgramAccessibility::cleanup()
{
    if (QTest::currentTestFailed())
        stop();
}

void tst_ProgramAccessibility::stop()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.terminate();
        if (!m_program.waitForFinished(30000)) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }
    m_services.clear();
    m_page.reset();
}

void tst_ProgramAccessibility::cleanupTestCase()
{
    stop();
    m_reader.reset();
    m_bus.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("atspi"));
    if (m_busLauncher.state() == QProcess::NotRunning)
        return;
    // The launcher leaves the bus daemon it started running when it is
    // ended by a signal: end that daemon by its process id as well.
    QList<qint64> daemons;
    const QString launcher = QString::number(m_busLauncher.processId());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the command may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1] == launcher.toLatin1())
            daemons.push_back(entry.toLongLong());
    }
    m_busLauncher.terminate();
    m_busLauncher.waitForFinished(10000);
    for (qint64 daemon : daemons)
        ::kill(pid_t(daemon), SIGTERM);
    // The launcher names its bus on the X server's root window; that bus is gone now.
    QProcess::execute(QStringLiteral("xprop"),
        { QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("AT_SPI_BUS") });
}

void tst_ProgramAccessibility::start(BottomPanel page)
{
    if (m_page == page && m_program.state() == QProcess::Running)
        return;
    stop();
    ConfigFile::setField(&ConfigFile::bottomPanelPage, page);
    ConfigFile::setField(&ConfigFile::firstRun, false); // past the onboarding
    ConfigFile::flushStored();
    // A program that was used before: What's New would take the keyboard.
    Platform::UserDefaults &defaults = Platform::UserDefaults::standard();
    defaults.setString(
        QString::fromLatin1(WhatsNewLaunchCoordinator::lastLaunchedVersionKey), QStringLiteral("9999"));
    QVERIFY(defaults.synchronize());
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ProgramRunKit::windowOf(m_program.processId()).has_value(), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(!(m_services = m_reader->servicesOf(m_program.processId())).isEmpty(),
        "the program never came on the accessibility bus", 30000);
    m_page = page;
}

QList<Node> tst_ProgramAccessibility::tree() const
{
    QList<Node> best;
    for (const QString &service : m_services) {
        QList<Node> nodes = m_reader->tree(service);
        if (nodes.size() > best.size())
            best = std::move(nodes);
    }
    return best;
}

QList<Node> tst_ProgramAccessibility::treeWhen(
    const std::function<bool(const QList<Node> &)> &ready, int timeout) const
{
    QList<Node> nodes;
    QDeadlineTimer deadline(timeout);
    do {
        nodes = tree();
        if (ready(nodes))
            break;
        QTest::qWait(250);
    } while (!deadline.hasExpired());
    return nodes;
}

// The settings window's tabs are one page tab list whose press shows the
// page; the icon place is a choice of radio buttons.
void tst_ProgramAccessibility::settingsTabsAndChoices()
{
    start(BottomPanel::none);
    activatePanel();
    QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+comma") }));

    // A window of the program named by its title.
    const auto settingsFrame = [](const QList<Node> &nodes, const QString &title) -> qsizetype {
        for (qsizetype i : nodes.value(0).children) {
            if (nodes[i].name == title)
                return i;
        }
        return -1;
    };
    const QString general = text("prefs_general_navTitle");
    QList<Node> nodes = treeWhen([&](const QList<Node> &all) { return settingsFrame(all, general) >= 0; });
    const qsizetype window = settingsFrame(nodes, general);
    QVERIFY2(window >= 0, qPrintable(QStringLiteral("no settings window among: ") + windowNames(nodes)));

    const QList<Node> lists = findAll(
        nodes, [](const Node &n) { return n.role == pageTabList; }, window);
    QCOMPARE(lists.size(), 1);
    const QList<Node> tabs = findAll(
        nodes, [](const Node &n) { return n.role == pageTab; }, window);
    const QStringList labels { text("prefs_general"), text("prefs_sounds"), text("prefs_behavior"),
        text("prefs_stats_title"), text("prefs_projects_title") };
    QCOMPARE(tabs.size(), labels.size());
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        QCOMPARE(tabs[i].name, labels[i]);
        QCOMPARE(nodes[tabs[i].parent].role, uint(pageTabList));
        QCOMPARE(tabs[i].has(selected), i == 0);
        QVERIFY(tabs[i].has(focusable));
    }

    // Tray, task bar or both: radio buttons, the stored one checked.
    int chosen = 0;
    for (const char *key : { "key_menubar", "key_dock", "key_menubar_and_dock" }) {
        const QList<Node> tile = findAll(
            nodes, [&](const Node &n) { return n.name == text(key); }, window);
        QVERIFY2(tile.size() == 1, key);
        QCOMPARE(tile.front().role, uint(radioButton));
        chosen += tile.front().has(checked);
    }
    QCOMPARE(chosen, 1);

    // A screen reader's press on a tab shows its page.
    QVERIFY(m_reader->doAction(tabs[1], 0));
    const QString sound = text("prefs_sounds_navTitle");
    nodes = treeWhen([&](const QList<Node> &all) { return settingsFrame(all, sound) >= 0; });
    const qsizetype shown = settingsFrame(nodes, sound);
    QVERIFY2(shown >= 0, "the sound page did not come");
    const QList<Node> after = findAll(
        nodes, [](const Node &n) { return n.role == pageTab; }, shown);
    QCOMPARE(after.size(), labels.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].has(selected), i == 1);
}

// The timer block reads as the state and the time left.
void tst_ProgramAccessibility::timerName()
{
    start(BottomPanel::murmel);
    // The idle timer says what it is ready for, then the time it will count.
    const QRegularExpression timer(
        QLatin1Char('^') + QRegularExpression::escape(text("main_a11y_timer_idle_focus")) + QStringLiteral(", 25 minutes"));
    const auto named = [&](const Node &n) { return timer.match(n.name).hasMatch(); };
    const QList<Node> nodes
        = treeWhen([&](const QList<Node> &all) { return std::ranges::any_of(all, named); });
    QVERIFY2(std::ranges::any_of(nodes, named),
        qPrintable(QStringLiteral("no element reads the countdown; names with Focus: ")
            + namesLike(nodes, QStringLiteral("Focus|25"))));
}

// A sound tile reads as a toggle (Qt's bridge gives a checkable button the
// check box role) named by its sound, not checked while off.
void tst_ProgramAccessibility::soundTile()
{
    start(BottomPanel::murmel);
    const QString rain = text("murmel_rain");
    const auto tile = [&](const Node &n) { return n.name == rain && (n.role == checkBox || n.role == toggleButton); };
    const QList<Node> nodes
        = treeWhen([&](const QList<Node> &all) { return std::ranges::any_of(all, tile); });
    const QList<Node> found = findAll(nodes, tile);
    QVERIFY2(found.size() == 1,
        qPrintable(
            QStringLiteral("no toggle named by the rain sound; names with it: ") + namesLike(nodes, rain)));
    QVERIFY(!found.front().has(checked));
}

// A statistics figure reads with its value: today's 55 minutes of focus.
void tst_ProgramAccessibility::statisticsValue()
{
    StatsFile file;
    file.sessions = { todaysFocus(QTime(0, 1), 55) };
    writeStatistics(file);
    if (QTest::currentTestFailed())
        return;

    start(BottomPanel::stats);
    const QString figure = QStringLiteral("Focus, 55 minutes");
    const QList<Node> nodes = treeWhen([&](const QList<Node> &all) {
        return std::ranges::any_of(all, [&](const Node &n) { return n.name == figure; });
    });
    QVERIFY2(std::ranges::any_of(nodes, [&](const Node &n) { return n.name == figure; }),
        qPrintable(
            QStringLiteral("no statistics figure reads \"Focus, 55 minutes\"; names with 55 or Focus: ")
            + namesLike(nodes, QStringLiteral("55|Focus"))));
}

void tst_ProgramAccessibility::tabWalkHasNoNamelessStop_data()
{
    QTest::addColumn<BottomPanel>("page");
    QTest::addColumn<Presses>("open");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QStringList>("reach"); // patterns of names the walk must come to
    QTest::addColumn<Presses>("close");

    const Press space = pressed(QStringLiteral("space"));
    const Press closed = pressed(QStringLiteral("ctrl+w"), anyFocus);
    const Press escaped = pressed(QStringLiteral("Escape"), anyFocus);
    // Rows of one page run one after the other on one program.
    QTest::newRow("streamed music page")
        << BottomPanel::lofi << Presses { tabTo(text("main_page_lofi_title")) } << 25
        << QStringList { exactly(text("lofi_a11y_random")), exactly(text("prefs_sound_volume")) }
        << Presses {};
    QTest::newRow("playlist") << BottomPanel::lofi
                              << Presses { pressed(QStringLiteral("ctrl+shift+l"), exactly(text("Search"))) }
                              << 24
                              << QStringList { exactly(text("lofi_a11y_add_stream")),
                                     beginning(MoreUI::localized(
                                         QStringLiteral("lofi_a11y_play_stream.%@"), QString())) }
                              << Presses { escaped };
    QTest::newRow("ambient sound page")
        << BottomPanel::murmel << Presses { tabTo(text("main_page_murmel_title")) } << 30
        << QStringList { exactly(text("murmel_brown_noise")), exactly(text("murmel_beat_title")) }
        << Presses {};
    const BinauralPreset &beat = BinauralPreset::nearest(ConfigFile().binauralBeatHz);
    const QString beatChip = MoreUI::localized(QStringLiteral("murmel_beat_chip_a11y.%lld.%@"),
        qlonglong(beat.hz), MoreUI::localized(beat.titleKey));
    QTest::newRow("beat picker") << BottomPanel::murmel
                                 << Presses { tabTo(text("murmel_beat_title"), QStringLiteral("shift+Tab")),
                                        pressed(QStringLiteral("space"), exactly(beatChip)) }
                                 << 0 << QStringList { exactly(beatChip) }
                                 << Presses { pressed(
                                        QStringLiteral("Escape"), exactly(text("murmel_beat_title"))) };
    QTest::newRow("statistics page") << BottomPanel::stats << Presses { tabTo(text("main_page_stats_title")) }
                                     << 21
                                     << QStringList { exactly(text("stats_projects_all")),
                                            QRegularExpression::escape(text("stats_type_focus") + u','),
                                            QRegularExpression::escape(text("stats_today"))
                                                + QLatin1Char('$') }
                                     << Presses {};
    // The project picker shows while the timer runs: it is started and stopped again.
    const QString picker = text("main_project_caption") + QStringLiteral(", ") + text("project_free_flow");
    QTest::newRow("new-project popover")
        << BottomPanel::stats
        << Presses { tabTo(menuText("menu_timer_start")), space, tabTo(picker),
               pressed(QStringLiteral("space"), exactly(text("project_free_flow"))),
               tabTo(text("main_project_new"), QStringLiteral("Down")),
               pressed(QStringLiteral("Return"), exactly(text("project_new_placeholder"))) }
        << 3 << QStringList { exactly(text("project_new_cancel")) }
        << Presses { pressed(QStringLiteral("Escape"), exactly(picker)),
               tabTo(menuText("menu_timer_pause"), QStringLiteral("shift+Tab")), space,
               pressed(QStringLiteral("s")), tabTo(text("key_focus")) };
    // Settings open on the tab shown last: Home goes to the first, Right to the next.
    const struct
    {
        const char *row;
        const char *tab;
        int tabs;
        const char *reach; // none: the walk's project
    } settingsTabs[] = {
        { "settings, general", "prefs_general", 13, "prelude_settings_analytics_title" },
        { "settings, sound", "prefs_sounds", 8, "prefs_ui_sounds_follow_timer_title" },
        { "settings, behaviour", "prefs_behavior", 17, "prefs_restore_timer_title" },
        { "settings, statistics", "prefs_stats_title", 13, "prefs_stats_import_button" },
        { "settings, projects", "prefs_projects_title", 6, nullptr },
    };
    Presses toTab { pressed(QStringLiteral("ctrl+comma"), anyFocus),
        pressed(QStringLiteral("Home"), exactly(text(settingsTabs[0].tab))) };
    for (const auto &tab : settingsTabs) {
        if (tab.tab != settingsTabs[0].tab)
            toTab << pressed(QStringLiteral("Right"), exactly(text(tab.tab)));
        QTest::newRow(tab.row) << BottomPanel::stats << toTab << tab.tabs
                               << QStringList { tab.reach ? QRegularExpression::escape(text(tab.reach))
                                                          : exactly(QStringLiteral("Writing")) }
                               << Presses { closed };
    }
    const Presses application = gearMenuItem(6, exactly(menuText("menu_app_title")))
        << pressed(QStringLiteral("Right"), exactly(menuText("menu_line_about")));
    QTest::newRow("about") << BottomPanel::stats
                           << (Presses(application)
                                  << pressed(QStringLiteral("Return"), exactly(text("about_open_website"))))
                           << 4 << QStringList { exactly(text("terms_of_use")) } << Presses { closed };
    QTest::newRow("credits")
        << BottomPanel::stats
        << (Presses(application) << pressed(
                QStringLiteral("Down"), exactly(menuText("about_thirdparty_menu")))
                                 << pressed(QStringLiteral("Return"), exactly(text("about_thirdparty_ok"))))
        << 15
        << QStringList { exactly(
               MoreUI::localized(QStringLiteral("about_thirdparty_license.%@"), QStringLiteral("OFL-1.1"))) }
        << Presses { closed };
    const Presses whatsNew = gearMenuItem(8, exactly(menuText("menu_help_title")))
        << pressed(QStringLiteral("Right"), exactly(menuText("menu_help_whats_new")))
        << pressed(QStringLiteral("Return"), exactly(text("whatsnew_wndTitle")));
    QTest::newRow("what's new") << BottomPanel::stats << whatsNew << 10
                                << QStringList { exactly(text("whatsnew_close")) } << Presses { closed };
    // Offline the preview tells it could not load; online it shows the picture.
    const QString showPicture = MoreUI::localized(QStringLiteral("whatsnew_media_a11y_image.%@"), QString());
    QTest::newRow("what's new preview")
        << BottomPanel::stats
        << (Presses(whatsNew) << Press { QStringLiteral("Tab"), beginning(showPicture), true }
                              << pressed(QStringLiteral("space"), anyFocus))
        << 0
        << QStringList { beginning(text("whatsnew_media_offline_title")) + QLatin1Char('|')
               + exactly(text("whatsnew_media_image_a11y")) }
        << Presses { pressed(QStringLiteral("Escape"), beginning(showPicture)), closed };
    QTest::newRow("keyboard shortcuts")
        << BottomPanel::stats
        << Presses { pressed(
               QStringLiteral("ctrl+slash"), beginning(text("shortcuts_timer_start_pause_title"))) }
        << 0 << QStringList { beginning(text("shortcuts_timer_start_pause_title")) } << Presses { escaped };
    QTest::newRow("support window") << BottomPanel::stats
                                    << (gearMenuItem(2, exactly(menuText("menu_help_request_feature")))
                                           << pressed(QStringLiteral("Return"),
                                                  exactly(text("support_fallback_copy_address"))))
                                    << 5 << QStringList { exactly(text("support_fallback_message_a11y")) }
                                    << Presses { escaped };
    QTest::newRow("support report question")
        << BottomPanel::stats
        << (gearMenuItem(1, exactly(menuText("menu_help_contact_support")))
               << pressed(QStringLiteral("Return"), exactly(text("alert_diagnostic_add_report"))))
        << 3 << QStringList { exactly(text("alert_diagnostic_plain_email")) } << Presses { escaped };
}

// Tab round each window and popover of the program: wherever the focus stops,
// a screen reader hears a name, never a nameless panel, list or field. Each
// row opens its window by keys from the panel, goes round it by Tab and
// closes it again.
void tst_ProgramAccessibility::tabWalkHasNoNamelessStop()
{
    QFETCH(BottomPanel, page);
    QFETCH(Presses, open);
    QFETCH(int, tabs);
    QFETCH(QStringList, reach);
    QFETCH(Presses, close);
    if (!m_walkStatistics) {
        stop(); // the program reads the statistics as it starts
        writeStatistics(walkStatistics());
        if (QTest::currentTestFailed())
            return;
        m_walkStatistics = true;
    }
    // Listening before the program starts: it learns of the listener as it connects.
    EventListener focus(*m_bus, EventListener::Kind::focus);
    QVERIFY2(focus.listen(), "the registry takes no listener for focus events");
    start(page);
    activatePanel();
    for (const Press &each : open) {
        press(focus, each);
        if (QTest::currentTestFailed())
            return;
    }

    QList<Node> stops { settledFocus(focus) };
    // A screen reader names the window the focus comes into only when it is
    // read as a window, and has a name.
    const Node opened = m_reader->windowOf(stops.front());
    QVERIFY2(QList<uint>({ alert, dialog, frame, window }).contains(opened.role)
            && !opened.name.trimmed().isEmpty(),
        qPrintable(QStringLiteral("the window \"%1\" reads as role %2").arg(opened.name).arg(opened.role)));
    const auto walked = [&stops] {
        QStringList names;
        for (const Node &stop : stops)
            names << QStringLiteral("\"%1\"").arg(stop.name);
        return names.join(QStringLiteral(", "));
    };
    for (int tab = 1; tab <= tabs; ++tab) {
        const qsizetype before = focus.events().size();
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Tab") }));
        QTRY_VERIFY2_WITH_TIMEOUT(focus.events().size() > before,
            qPrintable(
                QStringLiteral("Tab %1 moved the focus nowhere; it went to %2").arg(tab).arg(walked())),
            focusTimeout);
        stops << settledFocus(focus);
    }
    QStringList nameless;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops[i].name.trimmed().isEmpty())
            nameless << QStringLiteral("%1, role %2 at %3")
                            .arg(i == 0
                                    ? QStringLiteral("where it opens")
                                    : QStringLiteral("Tab %1, after \"%2\"").arg(i).arg(stops[i - 1].name))
                            .arg(stops[i].role)
                            .arg(stops[i].path);
    }
    QVERIFY2(nameless.isEmpty(),
        qPrintable(QStringLiteral("nameless stops: ") + nameless.join(QStringLiteral("; "))));
    for (const QString &pattern : reach) {
        const QRegularExpression name(pattern);
        QVERIFY2(std::ranges::any_of(
                     stops, [&name](const Node &stop) { return name.match(stop.name).hasMatch(); }),
            qPrintable(QStringLiteral("the walk never came to %1; it went to %2").arg(pattern, walked())));
    }
    for (const Press &each : close) {
        press(focus, each);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_ProgramAccessibility::activatePanel()
{
    const quint64 panel = *ProgramRunKit::windowOf(m_program.processId())->number;
    QVERIFY(ProgramRunKit::xdotool(
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(panel) }));
}

void tst_ProgramAccessibility::press(const EventListener &focus, const Press &press)
{
    const QRegularExpression heard(press.heard == anyFocus ? QString() : press.heard);
    const auto cameTo = [&] { return heard.match(focus.names().value(focus.names().size() - 1)).hasMatch(); };
    const auto told = [&] {
        return QStringLiteral("after %1 the focus went to: %2")
            .arg(press.keys, focus.names().join(QStringLiteral(", ")));
    };
    QStringList arguments { QStringLiteral("key") };
    arguments << press.keys.split(u' ');
    for (int time = 0; time < (press.repeat ? maxRepeats : 1); ++time) {
        if (press.repeat && !focus.names().isEmpty() && cameTo())
            return;
        const qsizetype before = focus.events().size();
        QVERIFY(ProgramRunKit::xdotool(arguments));
        if (press.heard.isEmpty())
            return;
        if (press.repeat || press.heard == anyFocus)
            QTRY_VERIFY2_WITH_TIMEOUT(focus.events().size() > before, qPrintable(told()), focusTimeout);
        else
            QTRY_VERIFY2_WITH_TIMEOUT(!focus.names().isEmpty() && cameTo(), qPrintable(told()), focusTimeout);
        settledFocus(focus);
    }
    QVERIFY2(!press.repeat || cameTo(), qPrintable(told()));
}

Node tst_ProgramAccessibility::settledFocus(const EventListener &focus) const
{
    // Each event heard was read back from the program, and the program
    // answers after telling what it had to: once a reading brings no new
    // event, the latest is where a screen reader ends.
    Node reached;
    qsizetype told = 0;
    do {
        told = focus.events().size();
        if (told == 0)
            return reached;
        const auto &[service, path] = focus.events().back();
        reached = m_reader->object(service, path);
        QCoreApplication::processEvents();
    } while (focus.events().size() != told);
    reached.name = focus.names().constLast();
    return reached;
}

// Switching the pages back and forth tells a screen reader no name twice:
// the sound page's tiles, made anew each time it is shown, and the trend
// card's title are read when shown, not told as changed names.
void tst_ProgramAccessibility::pageSwitchTellsNoNameAgain()
{
    start(BottomPanel::stats);
    EventListener renamed(QDBusConnection(QStringLiteral("atspi")), EventListener::Kind::nameChange);
    QVERIFY2(renamed.listen(), "the registry takes no listener for name changes");
    const auto tab = [&](const QString &name) {
        const QList<Node> nodes = treeWhen([&](const QList<Node> &all) {
            return std::ranges::any_of(
                all, [&](const Node &n) { return n.role == pageTab && n.name == name; });
        });
        const QList<Node> found
            = findAll(nodes, [&](const Node &n) { return n.role == pageTab && n.name == name; });
        return found.value(0);
    };
    const QString sound = text("main_page_murmel_title");
    const QString statistics = text("main_page_stats_title");
    QTest::qWait(1000); // what the start itself tells is not counted
    renamed.clear();
    for (const QString &page : { sound, statistics, sound, statistics }) {
        const Node pageTab = tab(page);
        QVERIFY2(!pageTab.path.isEmpty(), qPrintable(page));
        QVERIFY(m_reader->doAction(pageTab, 0));
        QTest::qWait(1500);
    }
    const QStringList told = renamed.names();
    QStringList again;
    for (const QString &name : told) {
        if (told.count(name) > 1 && !again.contains(name))
            again << name;
    }
    QVERIFY2(again.isEmpty(),
        qPrintable(QStringLiteral("%1 name changes, told more than once: ").arg(told.size())
            + again.join(QStringLiteral(", "))));
}

void tst_ProgramAccessibility::tabToTheGear(const EventListener &focus)
{
    activatePanel();
    press(focus, tabTo(text("main_menu_button")));
}

// The gear menu opened by Space opens with its first item focused: a screen
// reader speaks it, and Return runs it.
void tst_ProgramAccessibility::gearMenuOpenedBySpaceHasAnActiveItem()
{
    EventListener focus(*m_bus, EventListener::Kind::focus);
    QVERIFY2(focus.listen(), "the registry takes no listener for focus events");
    start(BottomPanel::none);
    tabToTheGear(focus);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("space") }));
    const QString settings = text("menubar_menu_settings").remove(u'&');
    QTRY_VERIFY2_WITH_TIMEOUT(focus.names().constLast() == settings,
        qPrintable(QStringLiteral("no menu item took the focus; the focus went to: ")
            + focus.names().join(QStringLiteral(", "))),
        10000);
    QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") }));
}

// The gear menu is made anew at each opening, its command submenus hold the
// same items each time: the Timer submenu opened by keys speaks its active
// item at the second opening as at the first.
void tst_ProgramAccessibility::gearSubmenuIsHeardAtEveryOpening()
{
    EventListener focus(*m_bus, EventListener::Kind::focus);
    QVERIFY2(focus.listen(), "the registry takes no listener for focus events");
    start(BottomPanel::none);
    tabToTheGear(focus);
    if (QTest::currentTestFailed())
        return;
    const QString settings = text("menubar_menu_settings").remove(u'&');
    const QString timer = text("menu_timer_title").remove(u'&');
    const QString startItem = text("menu_timer_start").remove(u'&');
    const auto heardSince
        = [&focus](qsizetype from, const QString &name) { return focus.names().mid(from).contains(name); };
    for (int opening = 1; opening <= 2; ++opening) {
        const qsizetype from = focus.names().size();
        const QString told = QStringLiteral("opening %1, the focus went to: %2").arg(opening);
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("space") }));
        QTRY_VERIFY2_WITH_TIMEOUT(heardSince(from, settings),
            qPrintable(told.arg(focus.names().mid(from).join(QStringLiteral(", ")))), 10000);
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Down") }));
        QTRY_VERIFY2_WITH_TIMEOUT(heardSince(from, timer),
            qPrintable(told.arg(focus.names().mid(from).join(QStringLiteral(", ")))), 10000);
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Right") }));
        QTRY_VERIFY2_WITH_TIMEOUT(heardSince(from, startItem),
            qPrintable(told.arg(focus.names().mid(from).join(QStringLiteral(", ")))), 10000);
        // The submenu, then the gear's menu: the keys come to the program in
        // this order, before the next opening's Space.
        QVERIFY(ProgramRunKit::xdotool(
            { QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape") }));
    }
}

// The beat picker opened by keys from the binaural tile: its chips are radio
// buttons named by frequency and preset, the one that takes the focus is the
// checked one, and the arrows go round the four, each heard checked.
void tst_ProgramAccessibility::beatChipsAreNamedRadioButtons()
{
    EventListener focus(*m_bus, EventListener::Kind::focus);
    QVERIFY2(focus.listen(), "the registry takes no listener for focus events");
    stop(); // the program reads the beat as it starts
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 20);
    start(BottomPanel::murmel);
    // The beat button is among the last stops: Shift+Tab reaches it soonest.
    activatePanel();
    press(focus, tabTo(text("murmel_beat_title"), QStringLiteral("shift+Tab")));
    if (QTest::currentTestFailed())
        return;

    const auto chipName = [](int hz, const char *title) {
        return MoreUI::localized(QStringLiteral("murmel_beat_chip_a11y.%lld.%@"), qlonglong(hz), text(title));
    };
    const QStringList round { chipName(20, "murmel_beat_work"), chipName(40, "murmel_beat_deep"),
        chipName(6, "murmel_beat_rest"), chipName(10, "murmel_beat_calm") };
    QStringList heard;
    for (qsizetype i = 0; i < round.size(); ++i) {
        const qsizetype told = focus.events().size();
        QVERIFY(ProgramRunKit::xdotool(
            { QStringLiteral("key"), i == 0 ? QStringLiteral("space") : QStringLiteral("Right") }));
        QTRY_VERIFY2_WITH_TIMEOUT(focus.events().size() > told && focus.names().constLast() == round[i],
            qPrintable(QStringLiteral("expected %1; the focus went to: %2")
                           .arg(round[i], focus.names().join(QStringLiteral(", ")))),
            10000);
        const auto &[service, path] = focus.events().back();
        const Node chip = m_reader->object(service, path);
        QCOMPARE(chip.role, uint(radioButton));
        QVERIFY2(chip.has(checked), qPrintable(chip.name));
        heard << chip.name;
    }
    QCOMPARE(heard, round);
    QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") }));
}

QTEST_MAIN(tst_ProgramAccessibility)
#include "tst_ProgramAccessibility.moc"
