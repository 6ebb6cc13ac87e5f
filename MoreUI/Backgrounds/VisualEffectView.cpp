/*
 * Paints a material as a tint over what lies behind the view. Within the window, backdrop()
 * renders the parent's background under the view and blurs it, and the tint goes on top; behind
 * the window, the translucent tint is written straight into the window for the compositor to
 * blend. Where neither backdrop is to be had, the tint is made opaque. The setters only store
 * their value and ask for a repaint.
 */
#include "MoreUI/Backgrounds/VisualEffectView.h"

#include "MoreUI/Backgrounds/Compositor.h"
#include "MoreUI/Painting/Blur.h"

#include <QEvent>
#include <QPainter>

namespace MoreUI {

namespace {

constexpr double materialBlurRadius = 20;

bool desktopShowsThrough(const QWidget *widget)
{
    // Asked on first use and kept for the life of the process, so repaints cost no further query.
    static const bool composited = compositorAvailable();
    return composited && widget->window()->testAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

VisualEffectView::VisualEffectView(BlendingMode type, GausianMaterial material, QWidget *parent)
    : VisualEffectView(type, materialOf(material), parent)
{ }

VisualEffectView::VisualEffectView(BlendingMode type, Material material, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_material(material)
{ }

void VisualEffectView::setBlendingMode(BlendingMode type)
{
    m_type = type;
    update();
}

void VisualEffectView::setMaterial(Material material)
{
    m_material = material;
    update();
}

void VisualEffectView::setShape(std::function<QPainterPath(const QRectF &)> shape)
{
    m_shape = std::move(shape);
    update();
}

QImage VisualEffectView::backdrop()
{
    QWidget *parent = parentWidget();
    if (!parent || size().isEmpty())
        return {};
    // The parent's own painting under this view, without its other children.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels, and the blur radius below is scaled to match: 20 becomes 40 at a
    // ratio of 2.
    QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // While this is set, paintEvent() returns at once, so a paint reached through render() cannot
    // start another backdrop().
    m_renderingBackdrop = true;
    // The region is in the parent's coordinates; its top left corner lands at the picture's
    // origin.
    parent->render(&picture, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_renderingBackdrop = false;
    return blurred(picture, materialBlurRadius * ratio);
}

void VisualEffectView::paintEvent(QPaintEvent *)
{
    if (m_renderingBackdrop)
        return;
    // A view that does not follow its window keeps the active look throughout.
    const bool active = !m_followsWindow || window()->isActiveWindow();
    QColor tint = materialTint(m_material, colorScheme(this), active);
    QPainter painter(this);
    QPainterPath outline;
    if (m_shape) {
        painter.setRenderHint(QPainter::Antialiasing);
        outline = m_shape(QRectF(rect()));
    }
    auto fill = [&](const QBrush &brush) {
        if (m_shape)
            painter.fillPath(outline, brush);
        else
            painter.fillRect(rect(), brush);
    };
    if (m_type == BlendingMode::withinWindow) {
        const QImage behind = backdrop();
        // Without a parent or with an empty size there is no picture, and a translucent tint would
        // have nothing blurred beneath it.
        if (behind.isNull())
            tint.setAlpha(255);
        else
            fill(QBrush(behind));
    } else if (!desktopShowsThrough(this)) {
        tint.setAlpha(255);
    } else {
        // Replaces the pixels instead of blending over them, so the tint's own alpha ends up in
        // the window and the desktop shows through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    fill(tint);
}

void VisualEffectView::changeEvent(QEvent *event)
{
    // The tint depends on activation only in a view that follows its window; others need no
    // repaint.
    if (event->type() == QEvent::ActivationChange && m_followsWindow)
        update();
    QWidget::changeEvent(event);
}

WindowRealBackgroundView::WindowRealBackgroundView(QWidget *parent)
    : VisualEffectView(BlendingMode::withinWindow, Material::underWindowBackground, parent)
{
    setFollowsWindowActiveState(true);
}

} // namespace MoreUI
