/*
 * Covers a view with a dimmed plate and a centred spinner, and swallows the mouse buttons. The
 * plate is drawn and blurred once into m_plate, which painting reuses until the size or the pixel
 * ratio changes. The fade only alters the opacity it is painted with, so no blur is repeated for
 * an animation step. The plate and the spinner fade separately but can be driven by one clock.
 */
#include "MoreUI/Controls/LockedUIView.h"

#include "MoreUI/Helpers/ParentSizedLayer.h"
#include "MoreUI/Painting/Blur.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr double plateCornerRadius = 4;
constexpr double plateBlurRadius = 7;
constexpr double plateDimming = 0.3;

} // namespace

LockedUIView::LockedUIView(QWidget *parent)
    : QWidget(parent)
    , m_opacity(0, this)
    , m_spinner(new LoadingView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(&m_opacity, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void LockedUIView::setAnimationClock(const AnimationClock &clock)
{
    m_opacity.setClock(clock);
    m_spinner->setAnimationClock(clock);
}

void LockedUIView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        m_opacity.animateTo(plateDimming, Animation::linear(1.0));
    }
}

void LockedUIView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A null image has an empty size, so the next paint of a non-empty widget builds the plate
    // anew.
    m_plate = QImage();
}

void LockedUIView::paintEvent(QPaintEvent *)
{
    // Comparing in device pixels also catches a move to a screen with another pixel ratio, which
    // need not bring a resize.
    if (m_plate.size() != size() * devicePixelRatio()) {
        QImage plate(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        plate.setDevicePixelRatio(devicePixelRatio());
        plate.fill(Qt::transparent);
        QPainter shape(&plate);
        shape.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), plateCornerRadius, plateCornerRadius);
        shape.fillPath(rounded, Qt::black);
        shape.end();
        // The image is in device pixels, so the radius grows with the ratio: 7 is passed as 14 at
        // ratio 2.
        m_plate = blurred(plate, plateBlurRadius * devicePixelRatio());
        m_plate.setDevicePixelRatio(devicePixelRatio());
    }
    QPainter painter(this);
    painter.setOpacity(m_opacity.value());
    painter.drawImage(QPointF(), m_plate);
}

void LockedUIView::mousePressEvent(QMouseEvent *event)
{
    // An ignored mouse event would travel on to the parent widget, which is the locked view.
    event->accept();
}

void LockedUIView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void LockedUIView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

LockedUIView *loadingModLockUi(QWidget *view)
{
    auto *lock = new LockedUIView(view);
    followParentRect(lock, true);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    lock->show();
    return lock;
}

} // namespace MoreUI
