#pragma once

#include "MoreUI/Painting/ButtonStyle.h"

#include <QColor>

namespace MoreUI {

// Button styles that only move the label: a spring press that scales it and
// an animated reaction to the pointer. They draw no frame, padding or colour
// of their own and read neither the enabled state nor the colour scheme.
struct BtnKavStylesSet
{
    // Shrinks to 0.95 while pressed; the label is at 0.8 opacity until hovered.
    class Fancy final : public ButtonStyle
    {
    public:
        explicit Fancy(double scale = 1.0);
        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

    private:
        double m_initialScale;
    };

    // Shrinks to 0.95 while pressed; a rounded highlight of `color` lies behind
    // the label while hovered. The colour is fixed the first time the style is
    // set on a button.
    class Highlight final : public ButtonStyle
    {
    public:
        explicit Highlight(const QColor &color);
        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

    private:
        QColor m_color;
    };

    // Pulses on release: down to 0.8, and 0.3 s later springs back to 1.0.
    // Grows to 1.1 while hovered.
    class Scale final : public ButtonStyle
    {
    public:
        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    };

    // The program's own button: springs to 1.0 when pressed and to 0.95 when
    // released, so a button that starts at 1.0 only moves on its first
    // release; the label is at 0.8 opacity until hovered.
    class Tavelune final : public ButtonStyle
    {
    public:
        explicit Tavelune(double scale = 1.0);
        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

    private:
        double m_initialScale;
    };
};

} // namespace MoreUI
