#pragma once

#include "MoreUI/Painting/ButtonStyle.h"
#include "MoreUI/Styles/RectTheme.h"

#include <QColor>
#include <QRectF>

namespace MoreUI {

// Toggle looks whose grey parts take the scheme's blended grey, so they
// darken (light scheme) or lighten (dark scheme) whatever lies beneath.
// Setting one on a StyledButton makes it checkable; only the switch or the
// box takes clicks, never the label.
struct ToggStyle
{
    // The label, a gap, then a 50-point pill whose round knob carries a
    // check mark or a cross and glides to its side in 0.1 s.
    class Slider final : public ButtonStyle
    {
    public:
        Slider(const QColor &color, double height);

        const QColor &color() const { return m_color; }
        double height() const { return m_height; }
        // Where the switch sits in a button of that size.
        QRectF switchRect(const StyledButton &button) const;
        // The knob's size: the track less 3 on each side, never below 0.
        double knobDiameter(const StyledButton &button) const;

        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
        QSize sizeHint(const StyledButton &button) const override;
        bool hitButton(const StyledButton &button, const QPoint &pos) const override;

    private:
        QColor m_color;
        double m_height;
    };

    // A small stroked box that shows a check mark while on, drawn as a
    // button with hover and press backgrounds, then the label.
    class Tao final : public ButtonStyle
    {
    public:
        Tao();

        // Where the box sits in a button of that size.
        static QRectF boxRect(const StyledButton &button);

        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
        QSize sizeHint(const StyledButton &button) const override;
        bool hitButton(const StyledButton &button, const QPoint &pos) const override;

    private:
        ButtStyle::RectTheme m_box;
    };
};

} // namespace MoreUI
