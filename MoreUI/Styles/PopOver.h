#pragma once

#include "MoreUI/Styles/InBetween.h"
#include "MoreUI/Styles/Label.h"

namespace MoreUI {

// The label and in-between looks for buttons that open a popover: a thin
// caret follows the label, at half opacity until the pointer is over it.
struct ButtStyle::PopOver
{
    enum class Direction { up, down };

    // The caret's text and rotation, and the room it takes after the label.
    static QSizeF caretSize(const StyledButton &button);
    static void paintCaret(QPainter &painter, const StyledButton &button, const QRectF &rect,
        Direction direction, bool hovered, const QColor &color);

    // The in-between look with a caret that always points down; with a
    // colour the label, the caret and the bars all take it.
    class InBetween final : public ButtonStyle
    {
    public:
        InBetween(std::optional<QColor> color, double defaultAlpha);

        const std::optional<QColor> &color() const { return m_color; }
        double defaultAlpha() const { return m_defaultAlpha; }

        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
        QSize sizeHint(const StyledButton &button) const override;

    private:
        std::optional<QColor> m_color;
        double m_defaultAlpha;
    };

    // The tinted label look with an untinted caret pointing `direction`.
    class Label final : public ButtonStyle
    {
    public:
        Label(std::optional<QColor> color, std::optional<int> decrement, Direction direction);

        Direction direction() const { return m_direction; }

        void attached(StyledButton &button, const ButtonState &state) override;
        void stateChanged(
            StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
        void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
        QSize sizeHint(const StyledButton &button) const override;

    private:
        ButtStyle::Label m_label;
        Direction m_direction;
    };
};

} // namespace MoreUI
