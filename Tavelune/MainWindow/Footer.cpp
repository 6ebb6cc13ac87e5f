/*
 * Builds the four left parts once and from then on only shows and hides them. A model notification
 * leads to the swap of parts, the application-wide focus signal to the search for an heir when a
 * control goes out of use, and the theme signal to new icons. Parts are indexed by the numeric
 * value of the timer state, so the enumerators must stay within 0 to 3.
 */
#include "Tavelune/MainWindow/Footer.h"

#include "Tavelune/MainWindow/FocusBreakSwitcher.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"
#include "Tavelune/MainWindow/SoundPageSwitcherBar.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/MainWindow/TimeStepperBar.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/TimerControlActionButton.h"

#include "MoreUI/Painting/SymbolIcons.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include <limits>

namespace Tavelune {

namespace {

// The idle and the running part share this width, so the stepper at their right end keeps its
// place when a countdown starts.
constexpr int stepperPartWidth = 250;

// A part of `width` (natural width when 0) holding `leading`, a gap, and `trailing`.
QWidget *row(QWidget *parent, QWidget *leading, QWidget *trailing, int width)
{
    // Adding a widget to the layout also makes `part` its parent, which is how controls created
    // without a parent get an owner.
    auto *part = new QWidget(parent);
    auto *layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (leading)
        layout->addWidget(leading);
    // The stretch pushes `trailing` to the right edge. With both widgets null the row stays empty,
    // ready for the constructor to add the paused buttons.
    if (trailing) {
        layout->addStretch(1);
        layout->addWidget(trailing);
    }
    if (width > 0)
        part->setFixedWidth(width);
    return part;
}

} // namespace

Footer::Footer(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_switcherBar(new SoundPageSwitcherBar(model, this))
{
    setFixedHeight(stripHeight);
    m_switcher = new FocusBreakSwitcher(model);
    m_switcher->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_parts[int(AppState::idle)] = row(this, m_switcher, new TimeStepperBar(model), stepperPartWidth);
    m_parts[int(AppState::going)] = row(
        this, BottomPanelPages::shared().makeProjectPicker(nullptr), new TimeStepperBar(model), stepperPartWidth);

    auto *paused = row(this, nullptr, nullptr, 0);
    for (TimerControlAction action : { TimerControlAction::stop, TimerControlAction::restart }) {
        const TimerControlActionButton entry { .btn = action };
        auto *button = new QPushButton(entry.title(), paused);
        button->setFont(PanelFonts::text(13));
        // Tab reaches the button, but a click on it leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [action] { perform(action); });
        paused->layout()->addWidget(button);
        (action == TimerControlAction::stop ? m_stop : m_restart) = button;
    }
    m_parts[int(AppState::paused)] = paused;
    m_parts[int(AppState::timeExpired)]
        = row(this, BottomPanelPages::shared().makeProjectPicker(nullptr), nullptr, 0);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(13, 0, 13, 0);
    layout->setSpacing(8);
    // Every part starts hidden, because later updates touch just two: the one leaving and the one
    // arriving.
    for (QWidget *part : m_parts) {
        layout->addWidget(part);
        part->hide();
    }
    layout->addStretch(1);
    layout->addWidget(m_switcherBar);

    connect(&model, &MainViewModel::objectWillChange, this, &Footer::refresh);
    connect(qApp, &QApplication::focusChanged, this, &Footer::keepFocus);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, &Footer::applyColours);
    applyColours();
    // The first part is shown directly: refresh() returns early when the state equals the stored
    // one, so an idle start would show nothing.
    m_shownState = model.appState();
    m_parts[int(m_shownState)]->show();
}

Footer::~Footer()
{
    // Closing a window as its QWidget part goes changes the focus: no Footer is left to hear it.
    disconnect(qApp, &QApplication::focusChanged, this, &Footer::keepFocus);
}

void Footer::refresh()
{
    const AppState state = m_model.appState();
    if (state == m_shownState)
        return;
    // The order matters. While the fallback takes the focus, the old control is still visible and
    // enabled, so keepFocus() ignores that change. Without a usable fallback, hiding the part
    // makes Qt move the focus, and keepFocus() then looks for an heir.
    QWidget *leaving = m_parts[int(m_shownState)];
    QWidget *focus = QApplication::focusWidget();
    m_shownState = state;
    m_parts[int(state)]->show();
    // The focus moves on before its part hides, so that it lands nowhere else first.
    if (focus && leaving->isAncestorOf(focus) && m_focusFallback && m_focusFallback->isVisible()
        && m_focusFallback->isEnabled())
        m_focusFallback->setFocus(Qt::OtherFocusReason);
    leaving->hide();
}

void Footer::keepFocus(QWidget *old, QWidget *now)
{
    // Only a control of the strip that lost the focus by going out of use,
    // in a window still on screen; Qt has passed the focus on along the chain.
    if (!old || !isAncestorOf(old) || !window()->isVisible() || (old->isVisible() && old->isEnabled()))
        return;
    // Setting the focus emits focusChanged again, this time with Qt's own choice as `old`. As long
    // as that widget is visible and enabled, the nested call returns at the test above.
    QWidget *heir = focusHeir(*old);
    if (heir && heir != now)
        heir->setFocus(Qt::OtherFocusReason);
}

// Looks only inside the part that held the lost control, with the page switcher counting as a
// part, and then falls back to the outside control.
QWidget *Footer::focusHeir(const QWidget &lost) const
{
    QWidget *part = m_switcherBar->isAncestorOf(&lost) ? static_cast<QWidget *>(m_switcherBar) : nullptr;
    for (QWidget *each : m_parts) {
        if (each->isAncestorOf(&lost))
            part = each;
    }
    // The bit test accepts any policy that includes Tab, such as StrongFocus, and refuses
    // click-only widgets.
    const auto usable = [](const QWidget *w) {
        return w && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
    };
    QWidget *nearest = nullptr;
    if (part) {
        const QPoint from = lost.mapTo(this, lost.rect().center());
        int best = std::numeric_limits<int>::max();
        // Distances run between centres in the footer's coordinates: from (40, 17), a control at
        // (70, 17) scores 30 and beats one at (135, 17) with 95. On a tie the first one found
        // stays.
        for (QWidget *candidate : part->findChildren<QWidget *>()) {
            const int distance
                = (candidate->mapTo(this, candidate->rect().center()) - from).manhattanLength();
            if (candidate != &lost && usable(candidate) && distance < best) {
                best = distance;
                nearest = candidate;
            }
        }
    }
    if (nearest)
        return nearest;
    // The pointer clears itself when the fallback is destroyed, and the null test in `usable`
    // covers that.
    return usable(m_focusFallback) ? m_focusFallback.data() : nullptr;
}

// Needs both buttons to exist, so the constructor calls it after the paused part is built.
void Footer::applyColours()
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    m_stop->setIcon(MoreUI::SymbolIcons::icon(QStringLiteral("stop"), palette.textPrimary));
    m_restart->setIcon(MoreUI::SymbolIcons::icon(QStringLiteral("restart"), palette.textPrimary));
}

void Footer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The button texts are plain copies made at construction, so a language change has to fetch
    // the titles again.
    if (event->type() == QEvent::LanguageChange) {
        m_stop->setText(TimerControlActionButton { .btn = TimerControlAction::stop }.title());
        m_restart->setText(TimerControlActionButton { .btn = TimerControlAction::restart }.title());
    }
}

} // namespace Tavelune
