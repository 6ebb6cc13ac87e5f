/*
 * Draws a checkable tile and measures the room it needs. The checked state is the sole record of
 * the choice: the constructor and setChoosen() write it, and paintEvent() turns it into the
 * outline. The pointer entering or leaving flips a flag and asks for a repaint, which takes its
 * opacity from that flag.
 */
#include "Tavelune/Settings/ChooseItem.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/StyleFocusRing.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace Tavelune {

namespace {

constexpr int captionGap = 6;

QFont captionFont()
{
    return MoreUI::Fonts::text(12);
}

} // namespace

ChooseItem::ChooseItem(
    const QString &name, const QString &text, bool isChoosen, std::function<void()> onClick, QWidget *parent)
    : ChoiceButton(parent)
    , m_name(name)
    , m_onClick(std::move(onClick))
{
    setText(text);
    setAccessibleName(text);
    setChecked(isChoosen);
    MoreUI::setMarksItsOwnFocus(*this);
    // sizeHint() measures with this same font and paintEvent() draws with it, so the caption gets
    // the width it was measured for.
    setFont(captionFont());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onClick)
            m_onClick();
    });
}

void ChooseItem::setChoosen(bool choosen)
{
    setChecked(choosen);
}

QSize ChooseItem::sizeHint() const
{
    // A widget cannot draw beyond its bounds, so a caption wider than the
    // picture widens the tile rather than reaching over its neighbours.
    const QFontMetrics metrics(font());
    // A caption 90 pixels wide makes the tile 92 wide; one of 40 leaves it at the picture's 71.
    const int width = std::max(pictureSize.width(), metrics.horizontalAdvance(text()) + 2);
    return { width, pictureSize.height() + captionGap + metrics.height() };
}

QRect ChooseItem::pictureRect() const
{
    // In a tile 91 wide the picture starts at x 10, (91 - 71) / 2.
    return QRect(QPoint((width() - pictureSize.width()) / 2, 0), pictureSize);
}

void ChooseItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity());
    const QRectF picture = pictureRect();
    // A faint shadow round the picture.
    painter.setPen(QPen(QColor(0, 0, 0, 84), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(picture.adjusted(-0.5, -0.5, 0.5, 0.5), 6, 6);
    QSvgRenderer image(QStringLiteral(":/assets/%1.svg").arg(m_name));
    image.render(&painter, picture);
    if (isChecked()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // Half of the 2-pixel pen falls on either side of its path, so the inset of 1 keeps the
        // outline within the picture. It comes after the image, which would otherwise cover it.
        painter.drawRoundedRect(picture.adjusted(1, 1, -1, -1), 6, 6);
    }
    // The focus ring is drawn at full strength even while the tile is dimmed; the caption then
    // goes back to the dimmed opacity.
    painter.setOpacity(1);
    MoreUI::paintStyleFocusRing(painter, *this, rect());
    painter.setOpacity(drawnOpacity());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect caption(0, pictureSize.height() + captionGap, width(), height());
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
}

void ChooseItem::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    update();
    ChoiceButton::enterEvent(event);
}

void ChooseItem::leaveEvent(QEvent *event)
{
    m_hovering = false;
    update();
    ChoiceButton::leaveEvent(event);
}

} // namespace Tavelune
