/*
 * Paints a raised slab that sinks when pressed. Its look is four numbers animated on the button:
 * outer shadow opacity, inner shading opacity, shadow radius and scale. attached sets them, a
 * change of press springs them towards a new look, and paint reads them through shownLook. slab
 * then builds the face and inner shading as an image, from which paint derives the two outer
 * shadows before drawing shadows, slab and label under one scale.
 */
#include "MoreUI/Styles/Fancy.h"

#include "MoreUI/Painting/Blur.h"
#include "MoreUI/Painting/NamedColors.h"
#include "MoreUI/Painting/StyledButton.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr char fancyOpacityKey[] = "fancy.opacity";
constexpr char fancyOpacityOpKey[] = "fancy.opacityOp";
constexpr char fancyRadiusKey[] = "fancy.radius";
constexpr char fancyScaleKey[] = "fancy.scale";

// Multiplies the colour's own alpha: 0.5 at 0.4 gives 0.2. The clamp matters because a spring can
// swing past its target and out of the range 0 to 1.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QImage blankLike(const QImage &image)
{
    QImage blank(image.size(), QImage::Format_ARGB32_Premultiplied);
    // With the same pixel ratio, a shape in button coordinates lands on the same pixels as in the
    // image it is modelled on.
    blank.setDevicePixelRatio(image.devicePixelRatio());
    blank.fill(Qt::transparent);
    return blank;
}

// `image` kept only where `mask` is opaque.
void maskWith(QImage &image, const QImage &mask)
{
    QPainter painter(&image);
    // DestinationIn uses the mask's alpha alone, so the mask's colour has no effect and its
    // half-opaque parts halve the image.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
}

// The shape filled top to bottom from `top` to `bottom`: a layer mask.
QImage gradientMask(const QImage &like, const QPainterPath &shape, const QColor &top, const QColor &bottom)
{
    QImage mask = blankLike(like);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.bottom());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(shape, gradient);
    return mask;
}

// The shape's outline, 2 points wide and centred on it.
QImage strokeLayer(const QImage &like, const QPainterPath &shape, const QColor &color)
{
    QImage layer = blankLike(like);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(shape, pen);
    return layer;
}

// Every pixel of `image` in `color`, keeping its coverage.
QImage silhouette(const QImage &image, const QColor &color)
{
    QImage shadow = image;
    QPainter painter(&shadow);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units, hence the division: 201 pixels at ratio 2 are 100.5
    // units. Dividing as QSizeF avoids rounding that to a whole number.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(shadow.size()) / shadow.devicePixelRatio()), color);
    return shadow;
}

} // namespace

ButtStyle::Fancy::Fancy(
    double opacity, double opacityOp, double shadowRadiusXY, double scale, double width, double cornerRadius)
    : m_initial { opacity, opacityOp, shadowRadiusXY, scale }
    , m_width(width)
    , m_cornerRadius(cornerRadius)
{ }

ButtStyle::Fancy::Look ButtStyle::Fancy::shownLook(const StyledButton &button)
{
    return { button.animatedValue(fancyOpacityKey, 1), button.animatedValue(fancyOpacityOpKey, 0),
        button.animatedValue(fancyRadiusKey, 3), button.animatedValue(fancyScaleKey, 1) };
}

QSize ButtStyle::Fancy::sizeHint(const StyledButton &button) const
{
    // The label sets the height but not the width, so a long label does not widen the button. The
    // margin leaves room for the shadows around the slab.
    const double height = button.labelSizeHint().height() + 2 * labelPadding;
    return { int(std::ceil(m_width + 2 * shadowMargin)), int(std::ceil(height + 2 * shadowMargin)) };
}

QRectF ButtStyle::Fancy::slabRect(const StyledButton &button) const
{
    const QSizeF size(m_width, button.labelSizeHint().height() + 2 * labelPadding);
    // Centred, so spare room splits evenly: a slab 100 wide in a button of 140 starts at 70 - 50 =
    // 20.
    return { QRectF(button.rect()).center() - QPointF(size.width() / 2, size.height() / 2), size };
}

void ButtStyle::Fancy::attached(StyledButton &button, const ButtonState &)
{
    // The constructor's numbers last until the pressed state first changes; after a release the
    // values settle at Look::rest(), whatever they began as.
    button.animated(fancyOpacityKey).setValue(m_initial.opacity);
    button.animated(fancyOpacityOpKey).setValue(m_initial.opacityOp);
    button.animated(fancyRadiusKey).setValue(m_initial.shadowRadiusXY);
    button.animated(fancyScaleKey).setValue(m_initial.scale);
}

void ButtStyle::Fancy::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    if (previous.pressed == current.pressed)
        return;
    const Look target = current.pressed ? Look::pressed() : Look::rest();
    const Animation spring = Animation::spring(0.5, 0.5).speed(2);
    button.animated(fancyOpacityKey).animateTo(target.opacity, spring);
    button.animated(fancyOpacityOpKey).animateTo(target.opacityOp, spring);
    button.animated(fancyRadiusKey).animateTo(target.shadowRadiusXY, spring);
    button.animated(fancyScaleKey).animateTo(target.scale, spring);
}

QImage ButtStyle::Fancy::slab(const StyledButton &button, const Look &look, qreal ratio) const
{
    const ColorScheme scheme = button.state().scheme;
    const NamedColors &colors = NamedColors::shared();
    const QColor dark = colors.color(QStringLiteral("darkShadow"), scheme);
    const QColor light = colors.color(QStringLiteral("lightShadow"), scheme);
    QImage image(button.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainterPath shape;
    shape.addRoundedRect(slabRect(button), m_cornerRadius, m_cornerRadius);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, colors.color(QStringLiteral("mainColor"), scheme));
    // Without inner shading the flat face is the whole slab, and the costlier layers below are
    // skipped.
    if (look.opacityOp <= 0)
        return image;
    // Dark along the top edge, light along the bottom: the slab looks pushed in.
    const QImage darkTop = gradientMask(image, shape, withAlpha(dark, look.opacityOp), Qt::transparent);
    // opacityOp acts twice, in the line and in the mask: at 0.5 with an opaque colour the top edge
    // gets 0.5 * 0.5 = 0.25, fading to 0 at the bottom.
    QImage inner = strokeLayer(image, shape, withAlpha(dark, look.opacityOp));
    // The mask is empty outside the shape, so of the 2-point line centred on the edge the inner
    // half remains.
    maskWith(inner, darkTop);
    painter.drawImage(0, 0, inner);

    // The line is in plain dark, so here opacityOp acts once, through the mask. The radius is
    // multiplied by the ratio to cover the same distance on a denser screen.
    QImage blurredLine = blurred(strokeLayer(image, shape, dark), 3 * ratio);
    blurredLine.setDevicePixelRatio(ratio);
    QImage shifted = blankLike(image);
    // The temporary painter ends with this statement, which leaves the image free for the one
    // maskWith opens on it.
    QPainter(&shifted).drawImage(QPointF(1, 1), blurredLine);
    maskWith(shifted, darkTop);
    painter.drawImage(0, 0, shifted);

    QImage lightLine = strokeLayer(image, shape, withAlpha(light, look.opacityOp));
    // This mask runs the other way, empty at the top, so the light line grows stronger towards the
    // bottom.
    maskWith(lightLine, gradientMask(image, shape, Qt::transparent, withAlpha(light, look.opacityOp)));
    painter.drawImage(0, 0, lightLine);
    return image;
}

void ButtStyle::Fancy::paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const Look look = shownLook(button);
    // Built at full size; the painter applies the scale, so slab, shadows and label change size
    // together about the centre.
    const QImage stack = slab(button, look, ratio);
    const QPointF centre = QRectF(button.rect()).center();
    painter.save();
    painter.translate(centre);
    painter.scale(look.scale, look.scale);
    painter.translate(-centre);
    if (look.opacity > 0) {
        const NamedColors &colors = NamedColors::shared();
        // The blur radius is also the offset: a radius of 3 moves the light shadow to (-3, -3) and
        // the dark one to (3, 3), and the slab drawn afterwards covers their middles.
        const double reach = look.shadowRadiusXY;
        for (const auto &[name, direction] :
            { std::pair { "lightShadow", -1.0 }, std::pair { "darkShadow", 1.0 } }) {
            const QColor color
                = withAlpha(colors.color(QString::fromLatin1(name), state.scheme), look.opacity);
            QImage shadow = blurred(silhouette(stack, color), reach * ratio);
            shadow.setDevicePixelRatio(ratio);
            painter.drawImage(QPointF(direction * reach, direction * reach), shadow);
        }
    }
    painter.drawImage(0, 0, stack);
    button.paintLabel(
        painter, slabRect(button).adjusted(labelPadding, labelPadding, -labelPadding, -labelPadding));
    painter.restore();
}

} // namespace MoreUI
