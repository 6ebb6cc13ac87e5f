#include "Tavelune/MainWindow/MainView.h"

#include "Tavelune/MainWindow/DisplayPanel.h"
#include "Tavelune/MainWindow/Footer.h"
#include "Tavelune/MainWindow/HeaderView.h"
#include "Tavelune/MainWindow/MainMenuButton.h"
#include "Tavelune/MainWindow/MainWindowController.h"
#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/LoFi/HeaderDragArea.h"
#include "Tavelune/MainWindow/SoundPageSwitcherBar.h"
#include "Tavelune/MainWindow/SoundPanelPager.h"
#include "Tavelune/MainWindow/StartPauseButton.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/MainWindow/WindowKind.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/LayoutIndependentKeys.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/ReviewPromptService.h"

#include "MoreUI/Helpers/KeyCode.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Helpers/SheetCust.h"
#include "MoreUI/Localization/ForceLocale.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Tavelune {

namespace {

constexpr QSize kDisplaySize { 271, 120 };
constexpr QSize kStartPauseSize { 121, 121 };

template<size_t N>
bool contains(const std::array<quint16, N> &codes, std::optional<quint16> code)
{
    return code && std::ranges::find(codes, *code) != codes.end();
}

std::optional<quint16> keyCode(const QKeyEvent &event)
{
    return MoreUI::KeyCode::fromQt(event.key(), event.nativeScanCode(), event.modifiers());
}

// Chains the controls Tab reaches in `areas` in the order of the areas, each
// area's own in the order they are chained now; widgets made later join the end.
void chainTabOrder(std::initializer_list<QWidget *> areas)
{
    QList<QWidget *> order;
    const auto take = [&order](QWidget *widget) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !order.contains(widget))
            order.append(widget);
    };
    for (QWidget *area : areas) {
        take(area);
        for (QWidget *w = area->nextInFocusChain(); w != area; w = w->nextInFocusChain())
            if (area->isAncestorOf(w))
                take(w);
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace

MainView::Routing MainView::Routing::shared()
{
    return { &MenuKeyGate::shared(), [] {
                if (AppDelegate *delegate = AppDelegate::shared())
                    delegate->mainWindowController().hideMainWindow();
            } };
}

MainView::MainView(MainViewModel &model, QWidget *parent)
    : MainView(model, Routing::shared(), DisplayPanel::Sources::shared(), parent)
{
}

MainView::MainView(MainViewModel &model, Routing routing, DisplayPanel::Sources displaySources, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_routing(std::move(routing))
    , m_block(new QWidget(this))
    , m_blockDrag(new HeaderDragArea(QStringLiteral("block"), m_block))
    , m_display(new DisplayPanel(model, model.cdTimer(), std::move(displaySources), m_block))
    , m_startPause(new StartPauseButton(model, m_block))
    , m_footer(new Footer(model, m_block))
    , m_header(new HeaderView(model, m_block))
    , m_gear(new MainMenuButton(m_block))
    , m_pager(new SoundPanelPager(model, this))
    , m_sheets(MoreUI::sheetCust(this, model.sheet))
{
    m_display->setFixedSize(kDisplaySize);
    m_startPause->setFixedSize(kStartPauseSize);
    m_footer->setFixedSize(blockWidth, Footer::stripHeight);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_display);
    row->addWidget(m_startPause);

    auto *blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    blockLayout->addLayout(row);
    blockLayout->addWidget(m_footer);
    m_block->setFixedWidth(blockWidth);
    m_block->setAutoFillBackground(true);
    m_block->installEventFilter(this);

    // The drag strip lies under everything; the header and the gear over the top edge.
    m_blockDrag->lower();
    m_header->raise();
    m_gear->raise();

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->setSizeConstraint(QLayout::SetFixedSize);
    stack->addWidget(m_block, 0, Qt::AlignHCenter);
    stack->addWidget(m_pager, 0, Qt::AlignHCenter);

    // The timer is read first and holds the focus when the panel opens, so that
    // Space is the timer's until the user moves to a control.
    m_display->setFocusPolicy(Qt::TabFocus);
    chainTabOrder({ m_display, m_header, m_gear, m_footer->switcherBar(), m_startPause, m_footer, m_pager });
    // A footer control that goes away while it has the focus hands it to Start/Pause.
    m_footer->setFocusFallback(m_startPause);

    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, &MainView::applyColours);
    applyColours();
    placeOverlay();
    MoreUI::forceLocale(*this, MoreUI::forceCurrentLocale());
}

MainView::~MainView()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

std::optional<MainView::KeyRoute> MainView::keyRoute(const QKeyEvent &event, const MenuKeyGate &gate)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    // Backtab has no code of its own: it is Tab with Shift.
    if (event.key() == Qt::Key_Backtab || contains(MenuKeyGate::editingKeyCodes, keyCode(event)))
        return std::nullopt;
    if (gate.isTyping())
        return KeyRoute::typing;
    if (gate.isNavigatingList() && contains(MenuKeyGate::arrowKeyCodes, keyCode(event)))
        return KeyRoute::list;
    return std::nullopt;
}

bool MainView::inOwnWindow(QObject *receiver) const
{
    return receiver->isWidgetType() && static_cast<QWidget *>(receiver)->window() == window();
}

bool MainView::routeKeyPress(QKeyEvent &event)
{
    if (keyRoute(event, *m_routing.gate))
        return false; // the focused widget has it
    if (event.key() == Qt::Key_Escape && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
        if (m_routing.hidePanel)
            m_routing.hidePanel();
        return true;
    }
    return false;
}

void MainView::raiseOnClick(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || QApplication::activeModalWidget())
        return;
    // A click into the panel leaves the settings window the key window.
    if (QWidget *active = QApplication::activeWindow();
        active && active != window() && WindowKind::identifier(*active) == QLatin1String(WindowKind::preferences))
        return;
    MainWindowModeController::shared();
    window()->raise();
    window()->activateWindow();
}

bool MainView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_block) {
        if (event->type() == QEvent::Resize)
            placeOverlay();
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taking the override keeps a routed key from the window's shortcuts.
        if (inOwnWindow(watched) && keyRoute(static_cast<QKeyEvent &>(*event), *m_routing.gate)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (inOwnWindow(watched)) {
            auto &key = static_cast<QKeyEvent &>(*event);
            LayoutIndependentKeys::Result remap
                = LayoutIndependentKeys::remapped(key, *window(), m_routing.gate->isTyping());
            if (remap.kind == LayoutIndependentKeys::Result::Kind::taken)
                return true;
            if (remap.kind == LayoutIndependentKeys::Result::Kind::translated) {
                // The copy comes through here again, as the Latin key it is.
                QCoreApplication::sendEvent(watched, remap.copy.get());
                return true;
            }
            return routeKeyPress(key);
        }
        break;
    case QEvent::MouseButtonPress:
        if (inOwnWindow(watched))
            raiseOnClick(static_cast<QMouseEvent &>(*event));
        break;
    default:
        break;
    }
    return false;
}

void MainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    MoreUI::KeyboardControls::attach(*window());
    if (!std::exchange(m_filterInstalled, true))
        qApp->installEventFilter(this);
    if (!std::exchange(m_launchRecorded, true))
        ReviewPromptService::shared().recordLaunch();
}

void MainView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (std::exchange(m_filterInstalled, false))
        qApp->removeEventFilter(this);
}

void MainView::placeOverlay()
{
    m_blockDrag->setGeometry(m_block->rect());
    m_header->setGeometry(0, 0, m_block->width(), HeaderView::kRowHeight);
    // Clicks beside the header's row reach the displays and the button below.
    m_header->setMask(QRegion(m_header->rowRect()));
    const QSize gear = m_gear->sizeHint();
    m_gear->setGeometry(m_block->width() - gear.width(), 0, gear.width(), gear.height());
}

void MainView::applyColours()
{
    const ThemeManager &theme = ThemeManager::shared();
    QPalette colours = m_block->palette();
    colours.setColor(QPalette::Window, theme.palette().background);
    m_block->setPalette(colours);
    // The panel draws in the theme's scheme whatever the desktop prefers, its sheet's dimming too.
    // Forced even while the desktop agrees: the desktop's preference can change later.
    MoreUI::setColorScheme(
        this, theme.scheme() == ColorScheme::dark ? MoreUI::ColorScheme::dark : MoreUI::ColorScheme::light);
}

} // namespace Tavelune
