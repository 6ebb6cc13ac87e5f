/*
 * Draws a button by hand at a fixed size worked out once from its title. Pressing animates m_press
 * towards 1 and releasing back towards 0, each step repaints, and paintEvent() turns the value
 * into opacity and scale; hovering switches the fill and outline strengths at once, without
 * animation. The constants below serve both the size and the drawing, so a change to one affects
 * both.
 */
#include "LoFiPlayerKit/Page/PlaqueButton.h"

#include "LoFiPlayerKit/FormStyle.h"
#include "MoreUI/Helpers/FocusRingOverlay.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>

namespace LoFiPlayerKit {

namespace {

constexpr qreal kButtonIcon = 10;
constexpr qreal kButtonSpacing = 5;
constexpr qreal kButtonPadX = 10;
constexpr qreal kButtonPadY = 5;

QFont buttonTitleFont()
{
    return FormStyle::font(11, QFont::Medium);
}

} // namespace

PlaqueButton::PlaqueButton(QString title, QString systemImage, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(std::move(title))
    , m_systemImage(std::move(systemImage))
    , m_press(0, this)
{
    setText(m_title);
    setAccessibleName(m_title);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // sizeHint() needs m_title, which the initialiser list has set; the ring radius below then
    // needs the final height.
    setFixedSize(sizeHint());
    MoreUI::setFocusRingRadius(*this, height() / 2.0);
    connect(&m_press, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::pressed, this,
        [this] { m_press.animateTo(1, MoreUI::Animation::easeOut(0.08)); });
    connect(this, &QAbstractButton::released, this,
        [this] { m_press.animateTo(0, MoreUI::Animation::easeOut(0.08)); });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QSize PlaqueButton::sizeHint() const
{
    const QFontMetricsF metrics(buttonTitleFont());
    const qreal width
        = kButtonPadX + kButtonIcon + kButtonSpacing + metrics.horizontalAdvance(m_title) + kButtonPadX;
    const qreal height = kButtonPadY + std::max(kButtonIcon, metrics.height()) + kButtonPadY;
    // toSize() rounds to the nearest whole number and may cut the title short, hence the extra
    // point: a title 37.4 wide needs 72.4, which rounds to 72 and becomes 73.
    return QSizeF(width, height).toSize() + QSize(1, 0);
}

void PlaqueButton::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    update();
}

void PlaqueButton::leaveEvent(QEvent *)
{
    m_hovering = false;
    update();
}

void PlaqueButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double press = std::clamp(m_press.value(), 0.0, 1.0);
    const QRectF area = rect();
    p.setOpacity(1 - 0.3 * press);
    const double scale = 1 - 0.04 * press;
    // Moving the origin to the centre and back makes the button shrink around its middle instead
    // of its top left corner.
    p.translate(area.center());
    p.scale(scale, scale);
    p.translate(-area.center());

    // Half a point in, the 1-point outline stays inside the widget.
    const QRectF capsule = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, strokeOpacity()), 1));
    p.setBrush(QColor::fromRgbF(1, 1, 1, fillOpacity()));
    p.drawRoundedRect(capsule, radius, radius);

    const QColor foreground = QColor::fromRgbF(1, 1, 1, 0.85);
    const QRectF icon(kButtonPadX, (area.height() - kButtonIcon) / 2, kButtonIcon, kButtonIcon);
    MoreUI::SymbolIcons::paint(p, icon, m_systemImage, foreground);
    p.setFont(buttonTitleFont());
    p.setPen(foreground);
    p.drawText(QRectF(icon.right() + kButtonSpacing, 0,
                   area.width() - icon.right() - kButtonSpacing - kButtonPadX + 1, area.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_title);
}

} // namespace LoFiPlayerKit
