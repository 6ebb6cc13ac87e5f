/*
 * Adds a caret at the right edge of two existing button looks. Both styles leave the label's state
 * and animation to the plain looks, through the static helpers of one and a held instance of the
 * other, and add the caret's room to the size hint. caretSize is the shared measure: withCaret
 * reserves that width, caretRect places it, and paintCaret insets the text by the same margins. A
 * change to one of these has to be carried to the others, or the caret overlaps the label or is
 * cut off.
 */
#include "MoreUI/Styles/PopOver.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Styles/AnimatedLook.h"

namespace MoreUI {

namespace {

constexpr double caretLeading = 2;
constexpr double caretTrailing = 3;
constexpr double caretBottom = 2;
constexpr double popOverLeading = 5;

QFont caretFont(const StyledButton &button)
{
    // Used for both measuring and drawing; with different weights the reserved width would not fit
    // the glyph.
    QFont font = button.font();
    font.setWeight(QFont::Thin);
    return font;
}

QString caretText()
{
    // The text is looked up, so its width is measured in caretSize instead of being assumed.
    return localized(QStringLiteral("^"));
}

QRectF caretRect(const StyledButton &button)
{
    const QSizeF size = ButtStyle::PopOver::caretSize(button);
    // Takes the full height, so the caret is centred vertically whatever the label's height.
    return { button.width() - size.width(), 0, size.width(), double(button.height()) };
}

QSize withCaret(const StyledButton &button, double leading)
{
    const QSize label = button.labelSizeHint();
    const QSizeF caret = ButtStyle::PopOver::caretSize(button);
    // Rounded up after adding, so no fraction is lost: leading 5, a label of 40 and a caret of
    // 12.3 make 57.3, which asks for 58.
    return { int(std::ceil(leading + label.width() + caret.width())),
        std::max(label.height(), int(std::ceil(caret.height()))) };
}

} // namespace

QSizeF ButtStyle::PopOver::caretSize(const StyledButton &button)
{
    const QFontMetricsF metrics(caretFont(button));
    return { caretLeading + metrics.horizontalAdvance(caretText()) + caretTrailing,
        metrics.height() + caretBottom };
}

void ButtStyle::PopOver::paintCaret(QPainter &painter, const StyledButton &button, const QRectF &rect,
    Direction direction, bool hovered, const QColor &color)
{
    const QRectF text = rect.adjusted(caretLeading, 0, -caretTrailing, -caretBottom);
    painter.save();
    // Multiplies the opacity already set instead of replacing it, so the caller's fade carries
    // through: a label at 0.8 without hover gives a caret at 0.4.
    painter.setOpacity(painter.opacity() * (hovered ? 1.0 : 0.5));
    painter.setFont(caretFont(button));
    painter.setPen(color);
    if (direction == Direction::down) {
        // Turns the text about its own centre: the origin moves there, rotates and moves back, so
        // the same rectangle still fits below. Without the two moves the caret would swing round
        // the button's corner.
        painter.translate(text.center());
        painter.rotate(180);
        painter.translate(-text.center());
    }
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caretText());
    painter.restore();
}

ButtStyle::PopOver::InBetween::InBetween(std::optional<QColor> color, double defaultAlpha)
    : m_color(std::move(color))
    , m_defaultAlpha(defaultAlpha)
{ }

QSize ButtStyle::PopOver::InBetween::sizeHint(const StyledButton &button) const
{
    return withCaret(button, popOverLeading);
}

void ButtStyle::PopOver::InBetween::attached(StyledButton &button, const ButtonState &state)
{
    ButtStyle::InBetween::attach(button, state, m_defaultAlpha);
}

void ButtStyle::PopOver::InBetween::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    ButtStyle::InBetween::follow(button, previous, current, m_defaultAlpha);
}

void ButtStyle::PopOver::InBetween::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    painter.save();
    if (m_color) {
        ButtStyle::InBetween::paintBars(painter, button, *m_color);
    } else {
        // The blend mode is set for the grey bars alone; coloured bars are painted normally.
        painter.setCompositionMode(blenderMode(state.scheme));
        ButtStyle::InBetween::paintBars(painter, button, blenderGrey(state.scheme, Blender::lvl_5));
    }
    painter.restore();
    const QRectF caret = caretRect(button);
    // The label gets what lies between the leading space and the caret: in a button 58 wide with a
    // caret of 12.3 it runs from 5 to 45.7.
    const QRectF label(popOverLeading, 0, caret.left() - popOverLeading, button.height());
    ButtStyle::InBetween::paintColoredLabel(painter, button, label, m_color);
    painter.save();
    painter.setOpacity(ButtStyle::InBetween::shownOpacity(button));
    // Uses the kept hover flag, not state.hovered, so on a disabled button the caret stays in step
    // with the bars.
    paintCaret(painter, button, caret, Direction::down, ButtStyle::InBetween::hovered(button),
        m_color.value_or(button.palette().color(QPalette::ButtonText)));
    painter.restore();
}

ButtStyle::PopOver::Label::Label(
    std::optional<QColor> color, std::optional<int> decrement, Direction direction)
    : m_label(std::move(color), decrement)
    , m_direction(direction)
{ }

QSize ButtStyle::PopOver::Label::sizeHint(const StyledButton &button) const
{
    return withCaret(button, 0);
}

void ButtStyle::PopOver::Label::attached(StyledButton &button, const ButtonState &state)
{
    // m_label keeps its level on this same button, and paint below relies on it, so state changes
    // must be forwarded as well.
    m_label.attached(button, state);
}

void ButtStyle::PopOver::Label::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    m_label.stateChanged(button, previous, current);
}

void ButtStyle::PopOver::Label::paint(
    QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    const QRectF caret = caretRect(button);
    // Calls paintLabel because m_label.paint would spread the label over the whole button, under
    // the caret.
    m_label.paintLabel(painter, button, QRectF(0, 0, caret.left(), button.height()));
    paintCaret(
        painter, button, caret, m_direction, state.hovered, button.palette().color(QPalette::ButtonText));
}

} // namespace MoreUI
