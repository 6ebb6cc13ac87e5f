#include "Tavelune/MainWindow/StartPauseButton.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include <utility>

namespace Tavelune {

namespace {

constexpr double kIconSize = 60;
constexpr double kIconTravel = 14; // how far the leaving icon rises and the coming one climbs

QColor blend(const QColor &from, const QColor &to, double amount)
{
    const auto mix = [amount](float a, float b) { return a + (b - a) * float(amount); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
        mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

StartPauseButton::StartPauseButton(MainViewModel &model, QWidget *parent)
    : QAbstractButton(parent)
    , m_model(model)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, &model, &MainViewModel::startPause);
    connect(&model, &MainViewModel::objectWillChange, this, &StartPauseButton::refresh);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, &StartPauseButton::followPalette);
    connect(&m_breakFill, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&m_iconChange, &MoreUI::AnimatedValue::changed, this, &StartPauseButton::showIconChange);
    m_state = model.appState();
    m_previousState = m_state;
    m_breakMode = model.breakModeEnabled();
    m_breakFill.setValue(m_breakMode ? 1 : 0);
    setAccessibleName(actionName(m_state));
    followPalette();
}

void StartPauseButton::followPalette()
{
    // The fill covers the whole button: with opaque colours nothing below it
    // is painted again for a frame of the icon change.
    const FocusPalette &palette = ThemeManager::shared().palette();
    setAttribute(Qt::WA_OpaquePaintEvent,
        palette.startButtonFocus.alpha() == 255 && palette.startButtonBreak.alpha() == 255);
    update();
}

bool StartPauseButton::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    // The style's polish clears the opaque flag, for a new style too.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        followPalette();
    return handled;
}

QString StartPauseButton::actionName(AppState state)
{
    switch (state) {
    case AppState::idle:
        return MoreUI::localized(QStringLiteral("menu_timer_start"));
    case AppState::going:
        return MoreUI::localized(QStringLiteral("menu_timer_pause"));
    case AppState::paused:
        return MoreUI::localized(QStringLiteral("main_a11y_resume"));
    case AppState::timeExpired:
        break;
    }
    return MoreUI::localized(QStringLiteral("menu_timer_stop"));
}

QString StartPauseButton::iconName(AppState state)
{
    switch (state) {
    case AppState::idle:
        return QStringLiteral("play.fill");
    case AppState::going:
        return QStringLiteral("pause.fill");
    case AppState::paused:
        return QStringLiteral("forward.frame.fill");
    case AppState::timeExpired:
        return QStringLiteral("stop.fill");
    }
    return QString();
}

void StartPauseButton::setAnimationClock(const MoreUI::AnimationClock &clock)
{
    m_breakFill.setClock(clock);
    m_iconChange.setClock(clock);
}

QRectF StartPauseButton::iconRect() const
{
    return QRectF(QPointF(width() - kIconSize, height() - kIconSize) / 2, QSizeF(kIconSize, kIconSize));
}

QRect StartPauseButton::iconChangeBand() const
{
    const QColor colour = ThemeManager::shared().palette().textPrimary;
    QRectF band;
    for (const AppState state : { m_previousState, m_state }) {
        const QRectF inked
            = MoreUI::SymbolIcons::inkedRect(iconRect(), iconName(state), colour, devicePixelRatioF());
        band |= inked.adjusted(0, -kIconTravel, 0, kIconTravel);
    }
    // A frame draws the images at whole pixels, up to half a pixel from where they are placed.
    return band.toAlignedRect().adjusted(-1, -1, 1, 1);
}

StartPauseButton::IconFrame StartPauseButton::iconFrame() const
{
    const double change = std::clamp(m_iconChange.value(), 0.0, 1.0);
    const double ratio = devicePixelRatioF();
    const double top = iconRect().top();
    // Images are placed at the nearest device pixel; an opacity blends in whole 256ths, cut down.
    return { int(std::lround((top - kIconTravel * change) * ratio)), int(std::floor((1.0 - change) * 256)),
        int(std::lround((top + kIconTravel * (1.0 - change)) * ratio)), int(std::floor(change * 256)) };
}

void StartPauseButton::showIconChange()
{
    // The spring's last stretch moves the icons by less than a pixel and a blend step.
    if (m_paintedFrame && *m_paintedFrame == iconFrame())
        return;
    update(m_iconBand);
}

void StartPauseButton::refresh()
{
    const AppState state = m_model.appState();
    const bool breakMode = m_model.breakModeEnabled();
    if (state != m_state) {
        const AppState before = std::exchange(m_state, state);
        setAccessibleName(actionName(state));
        if (iconName(state) != iconName(before)) {
            m_previousState = before;
            // An icon still in flight is dropped where it is: its pixels are cleared too.
            m_iconBand = m_iconChange.isAnimating() ? m_iconBand | iconChangeBand() : iconChangeBand();
            m_paintedFrame.reset();
            m_iconChange.setValue(0);
            m_iconChange.animateTo(1, MoreUI::Animation::standard());
        }
    }
    if (breakMode != m_breakMode) {
        m_breakMode = breakMode;
        m_breakFill.animateTo(breakMode ? 1 : 0, MoreUI::Animation::easeInOut(0.35));
    }
}

QColor StartPauseButton::fillColour() const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    return blend(
        palette.startButtonFocus, palette.startButtonBreak, std::clamp(m_breakFill.value(), 0.0, 1.0));
}

void StartPauseButton::paintEvent(QPaintEvent *event)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.fillRect(rect(), fillColour());

    const IconFrame frame = iconFrame();
    const double ratio = devicePixelRatioF();
    const QRectF icon = iconRect();
    if (frame.leavingOpacity > 0) {
        painter.setOpacity(frame.leavingOpacity / 256.0);
        MoreUI::SymbolIcons::paint(painter, icon.translated(0, frame.leavingTop / ratio - icon.top()),
            iconName(m_previousState), palette.textPrimary);
    }
    painter.setOpacity(frame.comingOpacity / 256.0);
    MoreUI::SymbolIcons::paint(painter, icon.translated(0, frame.comingTop / ratio - icon.top()),
        iconName(m_state), palette.textPrimary);
    // A paint of part of the band leaves the rest showing an older frame.
    const bool wholeBand = event->region().rectCount() == 1 && event->rect().contains(m_iconBand);
    m_paintedFrame = wholeBand ? std::optional(frame) : std::nullopt;
}

} // namespace Tavelune
