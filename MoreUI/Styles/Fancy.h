#pragma once

#include "MoreUI/Styles/ButtStyle.h"

#include <QImage>

namespace MoreUI {

// A soft raised slab of the named colour "mainColor" with a "lightShadow"
// to the upper left and a "darkShadow" to the lower right. Pressed, the
// outer shadows go, inner strokes fade in along the edges and the button
// shrinks a little, all on one spring. The slab is `width` wide whatever
// the label; the button keeps room round it for the shadows.
class ButtStyle::Fancy final : public ButtonStyle
{
public:
    // One set of the four animated values.
    struct Look
    {
        double opacity = 1;
        double opacityOp = 0;
        double shadowRadiusXY = 3;
        double scale = 1;

        static Look rest() { return {}; }
        static Look pressed() { return { 0, 1, 0, 0.95 }; }
    };

    // The room the shadows take outside the slab, on each side.
    static constexpr double shadowMargin = 6;
    // The padding round the label inside the slab.
    static constexpr double labelPadding = 16;

    Fancy(double opacity, double opacityOp, double shadowRadiusXY, double scale, double width,
        double cornerRadius);

    double width() const { return m_width; }
    double cornerRadius() const { return m_cornerRadius; }
    // The button's animated values now.
    static Look shownLook(const StyledButton &button);
    QRectF slabRect(const StyledButton &button) const;

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;

private:
    QImage slab(const StyledButton &button, const Look &look, qreal ratio) const;

    Look m_initial;
    double m_width;
    double m_cornerRadius;
};

} // namespace MoreUI
