#include "Tavelune/Shell/tests/ProgramRunKit.h"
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
enum AtspiRole : uint { checkBox = 7, pageTab = 37, pageTabList = 38, radioButton = 44, toggleButton = 62 };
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

} // namespace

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
    void statisticsTabWalkHasNoNamelessStop();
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

    QProcess m_busLauncher;
    QString m_busAddress;
    std::optional<AtspiReader> m_reader;
    std::optional<QDBusConnection> m_bus;
    QProcess m_program;
    QStringList m_services;
    std::optional<BottomPanel> m_page; // of the program running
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
    const quint64 panel = *ProgramRunKit::windowOf(m_program.processId())->number;
    QVERIFY(ProgramRunKit::xdotool(
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(panel) }));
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

// Tab round the statistics page, with a project and sessions: wherever the
// focus stops, a screen reader hears a name, never a nameless panel or list.
void tst_ProgramAccessibility::statisticsTabWalkHasNoNamelessStop()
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
    writeStatistics(file);
    if (QTest::currentTestFailed())
        return;
    EventListener focus(QDBusConnection(QStringLiteral("atspi")), EventListener::Kind::focus);
    QVERIFY2(focus.listen(), "the registry takes no listener for focus events");
    stop(); // the program reads the statistics as it starts
    start(BottomPanel::stats);
    const quint64 panel = *ProgramRunKit::windowOf(m_program.processId())->number;
    QVERIFY(ProgramRunKit::xdotool(
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(panel) }));
    // The page is built once the chip of the project is there.
    treeWhen([&](const QList<Node> &all) {
        return std::ranges::any_of(all, [&](const Node &n) { return n.name == project.title; });
    });

    QStringList stops;
    QStringList nameless;
    for (int tab = 0; tab < 45; ++tab) {
        const qsizetype before = focus.events().size();
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Tab") }));
        // The last focus event of the press is where a screen reader ends.
        QTest::qWait(400);
        QTRY_VERIFY_WITH_TIMEOUT(focus.events().size() > before, 5000);
        QTest::qWait(200);
        const auto &[service, path] = focus.events().back();
        const Node reached = m_reader->object(service, path);
        stops << reached.name;
        if (reached.name.trimmed().isEmpty())
            nameless
                << QStringLiteral("after Tab %1: role %2 at %3").arg(tab + 1).arg(reached.role).arg(path);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral("; "))));
    // The walk went through the page: the chips, a session's row and the day ribbon.
    const QString walked = stops.join(QStringLiteral(" | "));
    QVERIFY2(stops.contains(text("stats_projects_all")), qPrintable(walked));
    QVERIFY2(std::ranges::any_of(stops,
                 [](const QString &name) {
                     return name.contains(text("stats_type_focus") + QStringLiteral(","));
                 }),
        qPrintable(walked));
    QVERIFY2(
        std::ranges::any_of(stops, [](const QString &name) { return name.endsWith(text("stats_today")); }),
        qPrintable(walked));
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
    const quint64 panel = *ProgramRunKit::windowOf(m_program.processId())->number;
    QVERIFY(ProgramRunKit::xdotool(
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(panel) }));
    const QString gear = text("main_menu_button");
    for (int tab = 0; tab < 30 && focus.names().value(focus.names().size() - 1) != gear; ++tab) {
        const qsizetype told = focus.names().size();
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("Tab") }));
        QTRY_VERIFY_WITH_TIMEOUT(focus.names().size() > told, 5000);
    }
    QVERIFY2(focus.names().value(focus.names().size() - 1) == gear,
        qPrintable(QStringLiteral("Tab never reached the gear; the focus went to: ")
            + focus.names().join(QStringLiteral(", "))));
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
    const quint64 panel = *ProgramRunKit::windowOf(m_program.processId())->number;
    QVERIFY(ProgramRunKit::xdotool(
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(panel) }));
    // The beat button is among the last stops: Shift+Tab reaches it soonest.
    const QString beatButton = text("murmel_beat_title");
    for (int tab = 0; tab < 80 && focus.names().value(focus.names().size() - 1) != beatButton; ++tab) {
        const qsizetype told = focus.names().size();
        QVERIFY(ProgramRunKit::xdotool({ QStringLiteral("key"), QStringLiteral("shift+Tab") }));
        QTRY_VERIFY_WITH_TIMEOUT(focus.names().size() > told, 5000);
    }
    QVERIFY2(focus.names().constLast() == beatButton,
        qPrintable(QStringLiteral("Shift+Tab never reached the beat button; the focus went to: ")
            + focus.names().join(QStringLiteral(", "))));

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
