/*
 * Builds the button from a widget that places it and a style that paints it. One animated value, 0
 * at rest and 1 under the pointer, drives both the disc's colour and the cross's opacity. The
 * style sets it when attached, animates it when hovering changes and reads it in paint().
 */
#include "MoreUI/Helpers/CornerCloseButton.h"

#include "MoreUI/Helpers/EscapeKeyHandler.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>

namespace MoreUI {

namespace {

constexpr char closeHoverKey[] = "close.hover";

// Blends each channel linearly: red going from 0.4 to 1.0 is 0.7 at t = 0.5. Alpha is not carried
// over, so the result is opaque.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

class CloseButtonStyle final : public ButtonStyle
{
public:
    void attached(StyledButton &button, const ButtonState &state) override
    {
        // Set without a fade, so a button attached under the pointer starts out red.
        button.animated(closeHoverKey).setValue(state.hovered ? 1 : 0);
    }
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override
    {
        if (previous.hovered != current.hovered)
            button.animated(closeHoverKey).animateTo(current.hovered ? 1 : 0, Animation::easeInOut(0.15));
    }
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &) const override
    {
        const double shown = button.animatedValue(closeHoverKey);
        const QRectF disc = QRectF(button.rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(mixed(SystemColors::gray(), SystemColors::red(), shown));
        painter.drawEllipse(disc);
        if (shown <= 0)
            return;
        // The cross of a bold glyph set at half the diameter.
        const double arm = disc.width() * 0.18;
        // For a diameter of 20 the arm is 3.6, so the cross spans 7.2 each way with a pen 1.8
        // wide, round caps aside.
        const QPointF c = disc.center();
        QPen pen(QColor(0, 0, 0), disc.width() * 0.09, Qt::SolidLine, Qt::RoundCap);
        // Affects the cross alone, as the disc is already drawn.
        painter.setOpacity(shown);
        painter.setPen(pen);
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
    QSize sizeHint(const StyledButton &button) const override { return button.size(); }
};

} // namespace

CornerCloseButton::CornerCloseButton(
    QWidget *content, double diameter, double padding, bool closeOnEsc, std::function<void()> action)
    : StyledButton(std::make_shared<CloseButtonStyle>(), content)
{
    const int size = qRound(diameter);
    setFixedSize(size, size);
    move(qRound(padding), qRound(padding));
    // Lifts it above the siblings present now; one added to `content` later would lie on top.
    raise();
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(localized(QStringLiteral("moreui_close_a11y")));
    // The action is called unchecked, so it must not be empty.
    connect(this, &QAbstractButton::clicked, this, [action] { action(); });
    m_escape = new EscapeKeyHandler(this, action, false, closeOnEsc);
    // A child created after its parent was shown stays hidden until it is shown itself.
    show();
}

CornerCloseButton *addCloseBtn(
    QWidget *content, double diameter, double padding, bool closeOnEsc, std::function<void()> action)
{
    return new CornerCloseButton(content, diameter, padding, closeOnEsc, std::move(action));
}

} // namespace MoreUI
