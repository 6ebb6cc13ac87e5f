/*
 * Shows one page of a side-by-side strip by sliding the strip, and turns horizontal wheel travel
 * into page changes through an application-wide event filter. A swipe never moves the strip
 * itself: it writes showBottomPanel, and refresh(), run by changes of the model, transport, block
 * visibility or projects, lays out the pages, the strip and the height. The filter is installed
 * only while the pager is shown. Travel and lock are kept across the wheel events of a gesture and
 * cleared when one begins or ends.
 */
#include "Tavelune/MainWindow/SoundPanelPager.h"

#include "Tavelune/MainWindow/Ports/BottomPanelPage.h"
#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include "MoreUI/Helpers/AccessibleRole.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Tavelune {

namespace {

// Archived projects get no chip: with none active the page has no chip row.
bool chipRowShown()
{
    return !ProjectsModel::shared().activeProjects().isEmpty()
        && StatsBlockVisibility::shared().isShown(StatsHideableBlock::projects);
}

} // namespace

SoundPanelPager::SoundPanelPager(MainViewModel &model, QWidget *parent, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_model(model)
    , m_strip(new QWidget(this))
    , m_gesture(clock)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&model, &MainViewModel::objectWillChange, this, &SoundPanelPager::refresh);
    connect(&model.lofiTransport(), &LoFiPlayerKit::LoFiTransport::objectWillChange, this,
        &SoundPanelPager::refresh);
    connect(&StatsBlockVisibility::shared(), &StatsBlockVisibility::objectWillChange, this,
        &SoundPanelPager::refresh);
    // The first or last active project adds or removes the chip row, which changes the statistics
    // page's height.
    connect(&ProjectsModel::shared(), &ProjectsModel::objectWillChange, this, &SoundPanelPager::refresh);
    refresh();
}

SoundPanelPager::~SoundPanelPager()
{
    // The pages end after this body, and a page that changes the transport
    // on its way out must not reach a pager that is no longer one.
    disconnect(&m_model.lofiTransport(), nullptr, this, nullptr);
    disconnect(&m_model, nullptr, this, nullptr);
    if (m_monitoring)
        qApp->removeEventFilter(this);
}

std::array<SoundPagerPage, 3> SoundPanelPager::pages() const
{
    const StatsBlockVisibility &visibility = StatsBlockVisibility::shared();
    const double stats = statsPageHeight(chipRowShown(), visibility.isShown(StatsHideableBlock::dayRhythm),
        visibility.isShown(StatsHideableBlock::ledger), visibility.isShown(StatsHideableBlock::trends));
    return { {
        { BottomPanel::lofi, QStringLiteral("music.note.list"), 264, m_model.lofiTransport().isPlaying() },
        { BottomPanel::murmel, QStringLiteral("cloud.moon.fill"), 429, false },
        { BottomPanel::stats, QStringLiteral("chart.bar.xaxis"), stats, false },
    } };
}

int SoundPanelPager::currentIndex() const
{
    return currentPageIndex(pages(), m_model.showBottomPanel(), m_model.lastOpenPanel());
}

void SoundPanelPager::refresh()
{
    // A page being built may change what the pager follows (the music page
    // installs the transport's commands): the change is laid out once it is built.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    // While makePage() runs, the page's entry in m_pages is still null, so a nested layout would
    // build it a second time. The flag turns nested calls into another round of the loop.
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        layoutPages();
    } while (m_refreshAgain);
    m_refreshing = false;
}

void SoundPanelPager::layoutPages()
{
    const auto shownPages = pages();
    const int current = currentIndex();
    const bool shown = m_model.showsPagerPanel();
    // A closed pager is 0 tall, but current still names a page, so the strip keeps a valid
    // position.
    const int height = shown ? int(std::lround(shownPages[size_t(current)].height)) : 0;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const bool onScreen = shown && int(i) == current;
        // A page is built when it is first shown, and kept from then on.
        if (!m_pages[i] && !onScreen)
            continue;
        if (!m_pages[i]) {
            m_pages[i] = BottomPanelPages::shared().makePage(pagedPanels()[i], m_model, m_strip);
            m_pages[i]->move(int(i) * pageWidth, 0);
            m_pages[i]->show();
        }
        // Kept pages are resized on every layout, on screen or not, since block visibility can
        // change a height at any time.
        m_pages[i]->resize(pageWidth, int(std::lround(shownPages[i].height)));
        m_pages[i]->setShown(onScreen);
        // A page out of view stays where it is (the music plays on), unread by screen readers.
        MoreUI::setHiddenFromAccessibility(*m_pages[i], !onScreen);
    }
    // Page 1 puts the strip at x = -392, which brings that page to the pager's left edge. The
    // strip is as tall as the tallest page; the pager's own height cuts off the rest.
    m_strip->setGeometry(-current * pageWidth, 0, pageWidth * int(m_pages.size()),
        int(std::lround(std::max({ shownPages[0].height, shownPages[1].height, shownPages[2].height }))));
    if (height != m_height) {
        // Stored before updateGeometry(), because sizeHint() answers from it.
        m_height = height;
        setFixedSize(pageWidth, height);
        updateGeometry();
    }
}

void SoundPanelPager::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag pairs each installation with one removal, here, in hideEvent() or in the
    // destructor.
    if (!std::exchange(m_monitoring, true))
        qApp->installEventFilter(this);
}

void SoundPanelPager::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (std::exchange(m_monitoring, false))
        qApp->removeEventFilter(this);
}

bool SoundPanelPager::eventFilter(QObject *watched, QEvent *event)
{
    // The widget check also makes the cast of watched below valid.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    const auto &wheel = static_cast<const QWheelEvent &>(*event);
    const WheelKey key { wheel.timestamp(), wheel.globalPosition(), wheel.angleDelta(), wheel.pixelDelta(),
        wheel.phase() };
    // Stepping the gesture again for the same event would count its travel twice: one delta of 16
    // passed on to a parent would add up to 32 and turn the page.
    if (m_lastWheel == key)
        return m_lastAnswer;
    m_lastWheel = key;
    m_lastAnswer = handleWheel(wheel, *static_cast<QWidget *>(watched));
    return m_lastAnswer;
}

bool SoundPanelPager::inPageScrollBand(double y, double height) const
{
    if (m_model.showBottomPanel() != BottomPanel::stats)
        return false;
    // y counts upward, so this is the strip 11 to 28 points below the page's top edge. At a height
    // of 498 it covers y between 470 and 487; the band from 9 to 35 near the bottom applies as
    // well.
    if (chipRowShown() && y > height - 28)
        return (y > 9 && y < 35) || y < height - 11;
    return y > 9 && y < 35;
}

bool SoundPanelPager::handleWheel(const QWheelEvent &event, QWidget &receiver)
{
    const auto shownPages = pages();
    // The filter sees wheel events of the whole application, so those of other windows are turned
    // away here.
    if (!m_model.showsPagerPanel() || shownPages.size() < 2 || receiver.window() != window())
        return false;
    const QWidget &panel = *window();
    // Measured upward from the window's bottom edge, where the pager sits.
    const double y = panel.height() - panel.mapFromGlobal(event.globalPosition()).y();
    const double height = shownPages[size_t(currentIndex())].height;
    if (!(y < height) || inPageScrollBand(y, height))
        return false;

    const QPointF delta = MoreUI::WheelGesture::scrollingDelta(event);
    const bool horizontal = std::abs(delta.x()) >= std::abs(delta.y());
    // The gesture is stepped before the direction is checked, so a beginning or end resets the
    // travel even when that event is vertical or has no delta.
    switch (m_gesture.step(event)) {
    case MoreUI::WheelGesture::Step::momentum:
        // The coasting after a swipe never moves the page again.
        return horizontal;
    case MoreUI::WheelGesture::Step::ended:
        m_accumulated = 0;
        m_locked = false;
        return false;
    case MoreUI::WheelGesture::Step::began:
        m_accumulated = 0;
        m_locked = false;
        break;
    case MoreUI::WheelGesture::Step::moved:
        break;
    }
    // A tie counts as vertical: the event goes on to the page and adds no travel.
    if (std::abs(delta.y()) >= std::abs(delta.x()))
        return false;
    // Once the page has changed, the rest of the gesture's horizontal travel is consumed without
    // effect.
    if (m_locked)
        return true;
    m_accumulated += delta.x();
    if (std::abs(m_accumulated) < swipeThreshold)
        return true;
    // Three deltas of +12 reach 36, past the threshold of 30, and go one page back; negative
    // travel goes forward.
    const int direction = m_accumulated > 0 ? -1 : 1;
    m_locked = true;
    m_accumulated = 0;
    goToPage(currentIndex() + direction);
    return true;
}

void SoundPanelPager::goToPage(int index)
{
    const auto shownPages = pages();
    // Going back from page 0 asks for -1, is clamped to 0 and changes nothing, though the gesture
    // stays locked.
    index = std::clamp(index, 0, int(shownPages.size()) - 1);
    if (index == currentIndex())
        return;
    m_model.showBottomPanel = shownPages[size_t(index)].panel;
}

} // namespace Tavelune
