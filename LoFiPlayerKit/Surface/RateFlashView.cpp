/*
 * Draws the rate capsule at an opacity that runs on the animation clock, while a delayed call on
 * the other clock decides when it fades. setFlash() starts this cycle for a new flash id, and each
 * step of the opacity triggers a repaint.
 */
#include "LoFiPlayerKit/Surface/RateFlashView.h"

#include "LoFiPlayerKit/Player/PlaybackRate.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {

constexpr qreal flashSpacing = 5;
constexpr qreal flashPadX = 10;
constexpr qreal flashPadY = 5;
constexpr qreal flashSymbolSize = 10;

QColor flashWhite(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

QFont flashFont()
{
    return MoreUI::Fonts::text(13, QFont::DemiBold);
}

QString flashSymbol(bool faster)
{
    return faster ? QStringLiteral("forward.fill") : QStringLiteral("backward.fill");
}

} // namespace

// The animation clock is dereferenced here, so `environment` must carry a non-null one.
RateFlashView::RateFlashView(const SurfaceEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_clock(environment.clock)
    , m_opacity(0, this, *environment.animationClock)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_opacity, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void RateFlashView::setFlash(const std::optional<RateFlash> &flash)
{
    // Compared with the flash held until now, so this must come before the assignment. After an
    // empty flash, even an id seen before counts as new.
    const bool newFlash = flash && (!m_flash || m_flash->id != flash->id);
    m_flash = flash;
    if (newFlash && m_appeared)
        startFlash();
    update();
}

void RateFlashView::startFlash()
{
    // Each start outdates the earlier ones. With flashes at 0 and 0.5 s, a call due at 0.7 s holds
    // token 1, finds generation 2 and does nothing; the one at 1.2 s hides the capsule.
    const qint64 token = ++m_generation;
    m_shown = true;
    m_opacity.animateTo(1, MoreUI::Animation::easeOut(0.1));
    m_hide = m_clock->after(hideDelay, [this, token] {
        if (m_generation != token)
            return;
        m_shown = false;
        m_opacity.animateTo(0, MoreUI::Animation::easeIn(0.3));
    });
}

void RateFlashView::showEvent(QShowEvent *)
{
    // Stays set when the view is hidden later.
    m_appeared = true;
}

QRectF RateFlashView::capsule() const
{
    if (!m_flash)
        return {};
    const QFontMetricsF metrics(flashFont());
    const qreal textWidth = metrics.horizontalAdvance(rateText(m_flash->rate));
    // Padding, symbol and gap take 35 points, so a text 20 wide gives a capsule of 55.
    const QSizeF size(flashPadX * 2 + flashSymbolSize + flashSpacing + textWidth,
        flashPadY * 2 + std::max(flashSymbolSize, metrics.height()));
    QRectF frame(QPointF(), size);
    frame.moveCenter(QRectF(rect()).center());
    return frame;
}

void RateFlashView::paintEvent(QPaintEvent *)
{
    // Clearing the flash removes the capsule at once, even in the middle of a fade.
    if (!m_flash || m_opacity.value() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity.value());
    const QRectF frame = capsule();
    QPainterPath shape;
    shape.addRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    QColor fill(Qt::black);
    fill.setAlphaF(0.55f);
    painter.fillPath(shape, fill);

    const QRectF content = frame.adjusted(flashPadX, flashPadY, -flashPadX, -flashPadY);
    const QRectF symbol(
        content.left(), content.center().y() - flashSymbolSize / 2, flashSymbolSize, flashSymbolSize);
    MoreUI::SymbolIcons::paint(painter, symbol, flashSymbol(m_flash->faster), flashWhite(0.92));
    painter.setFont(flashFont());
    painter.setPen(flashWhite(0.92));
    // Skips the symbol and the gap, the same 15 points that capsule() reserved for them.
    painter.drawText(content.adjusted(flashSymbolSize + flashSpacing, 0, 0, 0),
        Qt::AlignLeft | Qt::AlignVCenter, rateText(m_flash->rate));
}

} // namespace LoFiPlayerKit
