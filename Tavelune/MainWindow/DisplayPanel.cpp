/*
 * Lays out the big digits, the clock and the small timer, opens their context menus and speaks for
 * all of them to assistive technologies. Changes in the view model or the timer reach
 * tellAccessibleSummary(), which compares them with what was last told and decides whether to send
 * a new name. A secondary click goes through menuAt(), which builds a fresh menu from the current
 * state. Picking a duration sends a signal on the bus, while the two deleting entries call the
 * view model after confirmThen() has got a yes.
 */
#include "Tavelune/MainWindow/DisplayPanel.h"

#include "Tavelune/MainWindow/AnchorLocation.h"
#include "Tavelune/MainWindow/ClockView.h"
#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/MainTimerView.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/LoFi/HeaderDragArea.h"
#include "Tavelune/MainWindow/SmallTimerView.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/AppSignalBus.h"
#include "Tavelune/Timer/ClockFormat.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>

namespace Tavelune {

namespace {

// The displays are anchored within this area, which is centred in the widget: at the hinted width
// of 271 it leaves 10.5 on either side.
constexpr QSizeF kArea { 250, 120 };
constexpr double kClockSpacing = 9;
constexpr double kDigitsTrailingPull = 50; // the digits may run under the clock column
constexpr qint64 kRunningToldEvery = 60; // seconds between name changes told while the time runs

// The block as one element: its displays are not read again as children.
class DisplayPanelAccessible final : public QAccessibleWidget
{
public:
    explicit DisplayPanelAccessible(DisplayPanel *panel)
        : QAccessibleWidget(panel, QAccessible::StaticText)
    { }

    // The name is built anew at each request, so a reader that asks between two notices still gets
    // the current figures.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const DisplayPanel *>(widget())->accessibleSummary();
        return QAccessibleWidget::text(t);
    }
    // These four answers have to agree, so that walking the tree, looking up a point and searching
    // for a child all end at the panel itself.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// Qt offers the object's class name, namespace included, so renaming the class means changing this
// string too. A null answer leaves the object to other factories.
QAccessibleInterface *displayPanelFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Tavelune::DisplayPanel") && object && object->isWidgetType())
        return new DisplayPanelAccessible(static_cast<DisplayPanel *>(object));
    return nullptr;
}

QString stateWordsKey(AppState state, bool breakMode)
{
    switch (state) {
    case AppState::idle:
        return breakMode ? QStringLiteral("main_a11y_timer_idle_break")
                         : QStringLiteral("main_a11y_timer_idle_focus");
    case AppState::going:
        return breakMode ? QStringLiteral("main_a11y_timer_going_break")
                         : QStringLiteral("main_a11y_timer_going_focus");
    case AppState::paused:
        return breakMode ? QStringLiteral("main_a11y_timer_paused_break")
                         : QStringLiteral("main_a11y_timer_paused_focus");
    // This case leaves the switch for the return below it, which also gives the function a result
    // after the last case.
    case AppState::timeExpired:
        break;
    }
    return breakMode ? QStringLiteral("main_a11y_timer_expired_break")
                     : QStringLiteral("main_a11y_timer_expired_focus");
}

} // namespace

DisplayPanel::Sources DisplayPanel::Sources::shared()
{
    // Only the first two members are given, in their declared order; the clock and the alert sound
    // keep the defaults from the struct.
    return Sources { &MainWindowVisibility::shared(), &Stats::shared() };
}

DisplayPanel::DisplayPanel(MainViewModel &wndModel, CountDownTimer &model, QWidget *parent)
    : DisplayPanel(wndModel, model, Sources::shared(), parent)
{ }

// The displays are built from m_sources, so it has to stay declared before them in the class. Both
// pointers in it are dereferenced here and must be set, though a default Sources leaves them null.
DisplayPanel::DisplayPanel(MainViewModel &wndModel, CountDownTimer &model, Sources sources, QWidget *parent)
    : QWidget(parent)
    , m_wndModel(wndModel)
    , m_model(model)
    , m_sources(std::move(sources))
    , m_timer(new MainTimerView(wndModel, model, *m_sources.visibility, this))
    , m_clock(new ClockView(model, *m_sources.visibility, this, m_sources.now))
    , m_smallTimer(new SmallTimerView(wndModel, model, *m_sources.stats, m_sources.now, this))
    , m_digitsDrag(new HeaderDragArea(QStringLiteral("digits"), this))
    , m_clockDrag(new HeaderDragArea(QStringLiteral("clock"), this))
    , m_announcer(*this)
{
    // A function-local static runs this once per process, so further panels do not install the
    // factory again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(displayPanelFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled)
    m_clock->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    // A widget that is not yet shown gets its resize event only on showing, so the displays are
    // placed here to have their geometry at once.
    layoutDisplays();
    // The starting state is recorded before the signals are connected, so that a first signal is
    // compared with it and not taken for a new state.
    m_told = { m_wndModel.appState(), m_wndModel.breakModeEnabled(), accessibleSummary(), m_sources.now() };
    connect(&wndModel, &MainViewModel::objectWillChange, this, &DisplayPanel::tellAccessibleSummary);
    connect(&model, &CountDownTimer::objectWillChange, this, &DisplayPanel::tellAccessibleSummary);
}

QString DisplayPanel::accessibleSummary() const
{
    const AppState state = m_wndModel.appState();
    const bool expired = state == AppState::timeExpired;
    // A timer without a value reads as 0 minutes 0 seconds. Once expired, the same two numbers
    // tell the time run over.
    const int minutes = m_model.mainMin().value_or(0), seconds = m_model.mainSec().value_or(0);
    const QString figure = spokenMinutesAndSeconds(minutes, seconds);
    QString clock = expired ? m_model.clockHr() + u':' + m_model.clockMin()
                            : m_model.endTimeHr() + u':' + m_model.endTimeMin();
    if (ClockFormat::uses12HourClock()) {
        // The hour text of a 12-hour clock says not which half of the day it is.
        const QDateTime shown = expired ? m_sources.now() : m_sources.now().addSecs(minutes * 60 + seconds);
        // At 11:50 with 24 minutes 58 seconds left the end is 12:14:58, so the text gets the PM
        // mark although it is still morning.
        clock += u' ' + (shown.time().hour() < 12 ? QLocale().amText() : QLocale().pmText());
    }
    return joinedNonEmpty({ MoreUI::localized(stateWordsKey(state, m_wndModel.breakModeEnabled())),
        MoreUI::localized(
            expired ? QStringLiteral("main_a11y_timer_over.%@") : QStringLiteral("main_a11y_timer_left.%@"),
            figure),
        MoreUI::localized(
            expired ? QStringLiteral("main_a11y_timer_now.%@") : QStringLiteral("main_a11y_timer_ends_at.%@"),
            clock) });
}

void DisplayPanel::tellAccessibleSummary()
{
    const AppState state = m_wndModel.appState();
    const bool breakMode = m_wndModel.breakModeEnabled();
    // A switch between focus and break counts as a new state even when the timer's own state stays
    // the same, and so passes the once-a-minute limit.
    const bool newState = state != m_told.state || breakMode != m_told.breakMode;
    // Nothing is built for nobody. The state is followed, so that one who comes
    // to listen later is not told of a change long past.
    if (!MoreUI::accessibilityListens()) {
        // The time is kept only for a new state. If a run began unheard at 10:00:00, a listener
        // who comes at 10:00:20 gets the first running figures with a change at or after 10:01:00.
        if (newState)
            m_told = { state, breakMode, QString(), m_sources.now() };
        return;
    }
    // Over time counts as running because its figures go on changing. While idle or paused there
    // is no time limit, and a changed text is told at once.
    const bool running = state == AppState::going || state == AppState::timeExpired;
    // The distance is compared without its sign, so a wall clock set back by an hour does not
    // silence the panel for that hour.
    const QDateTime now = m_sources.now();
    // The running figures change every second: a screen reader hears them once a minute.
    if (!newState && running && qAbs(m_told.at.secsTo(now)) < kRunningToldEvery)
        return;
    QString summary = accessibleSummary();
    // An unchanged text is not told, and the time of the last telling stays as it was.
    if (!newState && summary == m_told.summary)
        return;
    m_told = { state, breakMode, std::move(summary), now };
    // The event says only that the name changed; the words come from
    // DisplayPanelAccessible::text() when a reader asks for them.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    MoreUI::tellAccessibility(event);
    // The end of a period comes without a focus change: it is spoken.
    if (newState && state == AppState::timeExpired)
        m_announcer.announce(MoreUI::localized(stateWordsKey(state, breakMode)));
}

DisplayPanel::~DisplayPanel() = default;

const std::array<int, 12> &DisplayPanel::durations()
{
    static const std::array<int, 12> minutes { 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60 };
    return minutes;
}

QString DisplayPanel::modeWord() const
{
    return MoreUI::localized(
        m_wndModel.breakModeEnabled() ? QStringLiteral("key_break") : QStringLiteral("key_focus"));
}

void DisplayPanel::resizeEvent(QResizeEvent *)
{
    layoutDisplays();
}

void DisplayPanel::layoutDisplays()
{
    const QRectF area(QPointF((width() - kArea.width()) / 2, (height() - kArea.height()) / 2), kArea);

    const QSize timerSize = m_timer->sizeHint();
    const QRectF digits = AnchorLocation { QMarginsF(-1, 0, 0, 5) }.place(
        area, QSizeF(timerSize.width() - kDigitsTrailingPull, timerSize.height()));
    // The digits were placed as if 50 narrower than they are. They keep that top-left corner but
    // get their full width back, so the excess reaches to the right, towards the clock column.
    m_timer->setGeometry(QRectF(digits.topLeft(), QSizeF(timerSize)).toRect());
    m_digitsDrag->setGeometry(m_timer->geometry());

    const QSize clockSize = m_clock->sizeHint();
    const QSize smallSize = m_smallTimer->sizeHint();
    const QSizeF column(std::max(clockSize.width(), smallSize.width()),
        clockSize.height() + kClockSpacing + smallSize.height());
    const QRectF clockColumn = AnchorLocation { QMarginsF(0, 0, -1, 15) }.place(area, column);
    const QRect columnRect = clockColumn.toRect();
    // Both displays end flush at the column's right edge. QRect::right() is one less than that
    // edge: for a column starting at 200 and 40 wide it is 239, so a clock 30 wide starts at 239 +
    // 1 - 30 = 210.
    m_clock->setGeometry(
        columnRect.right() + 1 - clockSize.width(), columnRect.top(), clockSize.width(), clockSize.height());
    m_smallTimer->setGeometry(columnRect.right() + 1 - smallSize.width(),
        columnRect.bottom() + 1 - smallSize.height(), smallSize.width(), smallSize.height());
    m_clockDrag->setGeometry(m_smallTimer->geometry());
    // The handles cover their displays exactly and have to lie above them to receive the mouse.
    // Raised last, m_clockDrag wins where the two overlap.
    m_digitsDrag->raise();
    m_clockDrag->raise();
}

std::unique_ptr<QMenu> DisplayPanel::menuAt(const QPoint &pos)
{
    if (m_wndModel.appState() != AppState::idle)
        return nullptr;
    // The small timer is tested first because the digits' rectangle can reach under it; in the
    // other order a click there could open the durations menu.
    if (m_smallTimer->geometry().contains(pos))
        return makeStatsMenu();
    if (m_timer->geometry().contains(pos))
        return makeDurationsMenu();
    return nullptr;
}

void DisplayPanel::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu = menuAt(event->pos());
    if (!menu) {
        // An ignored event goes on to the parent widget, which may have a menu of its own.
        event->ignore();
        return;
    }
    MoreUI::execMenu(*menu, event->globalPos(), MoreUI::menuOpening(*event));
}

std::unique_ptr<QMenu> DisplayPanel::makeDurationsMenu()
{
    // The menu has a Qt parent and an owning pointer. Deleting it through the pointer also takes
    // it off the parent's list, so it is not deleted twice.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("durationsMenu"));
    menu->addSection(MoreUI::localized(QStringLiteral("main_ctx_pick_duration")));
    // Part minutes are dropped: a base of 1530 seconds ticks 25. A base that matches none of the
    // offered minutes leaves the whole menu unticked.
    const int current = int(m_model.countDownBase() / 60);
    for (size_t i = 0; i < durations().size(); ++i) {
        const int minutes = durations()[i];
        // The separator falls after six entries, between 30 and 35; the index has to follow if the
        // list changes.
        if (i == 6)
            menu->addSeparator();
        QAction *pick = menu->addAction(MoreUI::localized(QStringLiteral("main_ctx_minutes.%lld"), minutes));
        pick->setCheckable(true);
        pick->setChecked(minutes == current);
        pick->setData(minutes);
        // The minutes are captured by value, since the loop variable is gone by the time the entry
        // is chosen.
        connect(pick, &QAction::triggered, this,
            [minutes] { AppSignalBus::send(AppSignal::ButtonAction::Mins { minutes }); });
    }
    return menu;
}

QString DisplayPanel::dayTotalText(const QString &key, const QDateTime &day) const
{
    const auto type = m_wndModel.breakModeEnabled() ? SessionType::break_ : SessionType::work;
    const qint64 seconds = qint64(m_sources.stats->activeSeconds(day, type));
    // Hours and minutes are both rounded down: 5459 seconds give 1 and 30, and the remaining 59
    // seconds are not shown.
    return MoreUI::localized(
        key, modeWord(), QString::number(seconds / 3600), QString::number((seconds % 3600) / 60));
}

std::unique_ptr<QMenu> DisplayPanel::makeStatsMenu()
{
    const QColor iconColour = ThemeManager::shared().palette().textPrimary;
    const auto icon = [&](const char *symbol) {
        return MoreUI::SymbolIcons::icon(QString::fromLatin1(symbol), iconColour);
    };
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("statsMenu"));

    QAction *deleteLast = menu->addAction(
        icon("backward.frame"), MoreUI::localized(QStringLiteral("main_ctx_delete_last.%@"), modeWord()));
    connect(deleteLast, &QAction::triggered, this, [this] {
        confirmThen(QStringLiteral("main_RUSureAlert_delete_last.%@"),
            QStringLiteral("main_RUSureAlert_deleteLastBtn"), &MainViewModel::deleteLastSession);
    });
    QAction *resetToday = menu->addAction(
        icon("gobackward"), MoreUI::localized(QStringLiteral("main_ctx_reset_todays.%@"), modeWord()));
    connect(resetToday, &QAction::triggered, this, [this] {
        confirmThen(QStringLiteral("main_RUSureAlert_reset_todays.%@"),
            QStringLiteral("main_RUSureAlert_resetBtn"), &MainViewModel::resetTodaysTime);
    });
    menu->addSeparator();
    // One reading of the clock serves both totals, so they stay neighbouring days even if midnight
    // passes while the menu is built.
    const QDateTime now = m_sources.now();
    // The totals are there to be read, so their entries are disabled and cannot be chosen.
    menu->addAction(icon("sun.max"), dayTotalText(QStringLiteral("main_today.%@.%@.%@"), now))
        ->setEnabled(false);
    menu->addAction(
            icon("moon.stars"), dayTotalText(QStringLiteral("main_yesterday.%@.%@.%@"), now.addDays(-1)))
        ->setEnabled(false);
    return menu;
}

void DisplayPanel::confirmThen(
    const QString &messageKey, const QString &confirmKey, void (MainViewModel::*action)())
{
    // The call returns only once the box is answered, so the action cannot run while the question
    // is still open. Cancel and Escape both leave the model untouched.
    const bool confirmed = ConfirmationAlert::confirm(
        this, MoreUI::localized(messageKey, modeWord()), MoreUI::localized(confirmKey), m_sources.alertSound);
    if (confirmed)
        (m_wndModel.*action)();
}

} // namespace Tavelune
