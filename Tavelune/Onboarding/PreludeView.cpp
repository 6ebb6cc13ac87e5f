/*
 * Runs a two-page onboarding card: it builds a new page widget for a page change, moves it in from
 * the side, and at the end writes the outcome to the login item, the config file and analytics.
 * Clicks and page signals meet in goTo(), goBack() and finish(). goTo() calls showPage() for the
 * new page and then restarts m_push, whose changes drive placePages(). Pages come and go, so the
 * launch choice is kept in the view and handed to each new settings page.
 */
#include "Tavelune/Onboarding/PreludeView.h"

#include "Tavelune/Onboarding/CardChrome.h"
#include "Tavelune/Onboarding/PreludeActionRow.h"
#include "Tavelune/Onboarding/PreludeSettingsView.h"
#include "Tavelune/Onboarding/PreludeWelcomeView.h"
#include "Tavelune/Shell/Ports/AnalyticsService.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

QString pageTitle(int page)
{
    return MoreUI::localized(page == 0 ? QStringLiteral("prelude_welcome_main_title")
                                       : QStringLiteral("prelude_settings_main_title"));
}

} // namespace

// m_push starts at 1, so the first page stands in place without an animation. The page area and
// the action row must exist before showPage(), which uses both.
PreludeView::PreludeView(int initialPage, Platform::LaunchAtLogin loginItem, GlobalShortcuts &shortcuts,
    QWidget *parent, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_loginItem(std::move(loginItem))
    , m_shortcuts(shortcuts)
    , m_pageIndex(initialPage > 0 ? 1 : 0)
    , m_push(1, this, clock)
    , m_announcer(*this)
{
    auto *body = new QWidget;
    m_pageArea = new QWidget(body);
    m_actionRow = new PreludeActionRow(pageCount, body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageArea, 1);
    auto *bar = new QVBoxLayout;
    bar->setContentsMargins(28, 4, 28, 24);
    bar->addWidget(m_actionRow);
    layout->addLayout(bar);

    m_chrome = new CardChrome(
        body, { MoreUI::localized(QStringLiteral("prelude_close")), true, false }, [this] { finish(); },
        this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_chrome);
    setFixedSize(cardSize);

    connect(m_actionRow, &PreludeActionRow::backClicked, this, &PreludeView::goBack);
    connect(m_actionRow, &PreludeActionRow::primaryClicked, this, [this] {
        if (m_pageIndex == 0)
            goTo(1);
        else
            finish();
    });
    connect(&m_push, &MoreUI::AnimatedValue::changed, this, &PreludeView::placePages);
    // No layout manages the pages inside their area, so a resize of the area has to lead to
    // placePages().
    m_pageArea->installEventFilter(this);
    showPage();
}

void PreludeView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // window() is the top-level widget, which can still change before the view is shown, so it is
    // looked up at each show and not in the constructor.
    MoreUI::KeyboardControls::attach(*window());
}

// Child widgets are deleted in the QWidget base destructor, when m_push and the other members are
// already gone, so the connections from both pages are cut here first.
PreludeView::~PreludeView()
{
    // A recorder stopped by the teardown must not reach this half-destroyed view.
    for (QWidget *page : { m_page.data(), m_leaving.data() })
        if (page)
            page->disconnect(this);
}

void PreludeView::goTo(int page)
{
    const int target = page > 0 ? 1 : 0;
    // The index is folded to 0 or 1 first, so goTo(7) on the settings page and goTo(-1) from
    // goBack() on the welcome page both stop here and keep the page they have.
    if (target == m_pageIndex)
        return;
    // Set before showPage(), because placePages() reads the direction.
    m_goingForward = m_pageIndex < target;
    m_pageIndex = target;
    // m_leaving can hold only one page, so one left from an earlier change goes now. The QPointer
    // is null if that page has already been deleted.
    if (m_leaving)
        delete m_leaving;
    m_leaving = m_page;
    showPage();
    m_push.setValue(0);
    m_push.animateTo(1, MoreUI::Animation::spring(0.42, 0.86));
    placePages();
    // Spoken once the page has settled in.
    QTimer::singleShot(pageAnnouncementDelayMs, this,
        [this, title = pageTitle(m_pageIndex)] { m_announcer.announce(title); });
}

void PreludeView::goBack()
{
    setHotkeyEditing(false);
    // Asked before the page change, which can itself take the focus away. With no focus widget the
    // answer is false and the focus is left alone.
    const bool focusInCard = isAncestorOf(QApplication::focusWidget());
    goTo(m_pageIndex - 1);
    // The control that had the focus left with its page (Escape) or was
    // hidden (Back): the focus goes to the welcome page's Continue.
    if (focusInCard && m_actionRow->primaryButton().isEnabled())
        m_actionRow->primaryButton().setFocus(Qt::OtherFocusReason);
}

void PreludeView::showPage()
{
    if (m_pageIndex == 0) {
        m_page = new PreludeWelcomeView(m_pageArea);
    } else {
        auto *settings = new PreludeSettingsView(m_launchAtLoginIntent, m_shortcuts, m_pageArea);
        connect(settings, &PreludeSettingsView::launchAtLoginIntentChanged, this,
            [this](bool on) { m_launchAtLoginIntent = on; });
        connect(settings, &PreludeSettingsView::hotkeyEditingChanged, this, &PreludeView::setHotkeyEditing);
        m_page = settings;
    }
    // A page leaving the screen takes its recording with it.
    setHotkeyEditing(false);
    // A child created after its parent is on screen stays hidden until it is shown explicitly.
    m_page->show();
    m_actionRow->show(m_pageIndex, m_pageIndex >= 1,
        MoreUI::localized(m_pageIndex == 0 ? QStringLiteral("prelude_welcome_action_button")
                                           : QStringLiteral("prelude_start")));
    setAccessibleName(pageTitle(m_pageIndex));
    placePages();
}

void PreludeView::placePages()
{
    const QRect area = m_pageArea->rect();
    const int travel = area.width();
    // The distance the new page still has to go. In an area 800 wide with m_push at 0.25 it is
    // 600: going forward, the new page is at x = 600 and the leaving one at -200, edge to edge;
    // going back, the signs swap.
    const double shift = (1 - m_push.value()) * travel;
    const int direction = m_goingForward ? 1 : -1;
    if (m_page)
        m_page->setGeometry(area.translated(int(direction * shift), 0));
    if (m_leaving) {
        m_leaving->setGeometry(area.translated(int(-direction * (travel - shift)), 0));
        if (m_push.value() >= 1)
            m_leaving->deleteLater();
    }
}

bool PreludeView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageArea && event->type() == QEvent::Resize)
        placePages();
    return false;
}

void PreludeView::setHotkeyEditing(bool editing)
{
    m_hotkeyEditing = editing;
    m_actionRow->setPrimaryEnabled(!editing);
}

void PreludeView::finish()
{
    // Read before the flag is cleared below, since both the report and the signal need the old
    // value.
    const bool wasFirstRun = ConfigFile::stored().firstRun;
    // An intent that is off makes no call, so a login entry that already exists is not removed.
    if (m_launchAtLoginIntent) {
        // A failure is logged by the facility; the settings show the real state later.
        Q_UNUSED(m_loginItem.setEnabled(true))
    }
    ConfigFile::setField(&ConfigFile::firstRun, false);
    if (wasFirstRun) {
        AnalyticsService &analytics = AnalyticsService::shared();
        analytics.trackWithParameters(QStringLiteral("onboarding_completed"),
            { { QStringLiteral("last_page"),
                m_pageIndex < 1 ? QStringLiteral("welcome") : QStringLiteral("settings") } },
            QDateTime::currentDateTime());
        // The stored choice reaches the service only if the notice has been on screen; otherwise
        // setEnabled() is not called at all.
        if (Platform::UserDefaults::standard().boolValue(PreludeSettingsView::disclosureSeenKey()))
            analytics.setEnabled(ConfigFile::stored().analyticsEnabled);
    }
    Q_EMIT finished(wasFirstRun);
}

} // namespace Tavelune
