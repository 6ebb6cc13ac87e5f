/*
 * Shows a text and a chevron as a flat button and opens a menu under it on a click. One menu
 * object serves all openings, emptied and refilled each time. The metrics and the face text give
 * the size hint, the chevron is placed from the right edge, and the text is shortened to the room
 * left between. Subclasses and callers change the face through setFaceText(), which also updates
 * the accessible value and the layout.
 */
#include "Tavelune/Settings/MinimalistMenu.h"

#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QMenu>
#include <QPainter>

namespace Tavelune {

MinimalistMenu::MinimalistMenu(std::function<void(QMenu &)> content,
    std::optional<QString> accessibilityLabel, std::optional<QString> accessibilityHint, QWidget *parent,
    MinimalistMenuMetrics metrics)
    : QAbstractButton(parent)
    , m_content(std::move(content))
    , m_metrics(metrics)
    , m_menu(new QMenu(this))
    , m_accessibleLabel(accessibilityLabel.value_or(QStringLiteral("Dropdown")))
{
    // The label alone is the name until setFaceText() adds the face as the value; the label is
    // kept in a member for that.
    setAccessibleName(m_accessibleLabel);
    setAccessibleDescription(accessibilityHint.value_or(QString()));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &MinimalistMenu::openMenu);
}

void MinimalistMenu::setFaceText(const QString &text)
{
    setText(text);
    MoreUI::setAccessibleLabelAndValue(*this, m_accessibleLabel, text); // the face is the value
    // The text's width is part of sizeHint(), so the layout has to ask again.
    updateGeometry();
    update();
}

void MinimalistMenu::openMenu()
{
    // Without this the items of earlier openings would stay in the menu ahead of the new ones.
    m_menu->clear();
    m_content(*m_menu);
    MoreUI::popupMenu(*m_menu, mapToGlobal(QPoint(0, height())), m_pressOrigin.opening());
}

QSize MinimalistMenu::sizeHint() const
{
    const QFontMetrics metrics(font());
    // With the default metrics a text 100 wide gives 2 * 8 + 100 + 8 + 16 = 140.
    const double width = 2 * m_metrics.horizontalPadding + metrics.horizontalAdvance(text())
        + m_metrics.labelSpacing + m_metrics.chevronFrameSize;
    // The taller of text and chevron square counts: a font 15 high gives 2 * 6 + 16 = 28.
    const double height
        = 2 * m_metrics.verticalPadding + std::max<double>(metrics.height(), m_metrics.chevronFrameSize);
    // Rounded up, so that fractional metrics do not cost the text its last pixel.
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

QSize MinimalistMenu::minimumSizeHint() const
{
    const QSize full = sizeHint();
    // Leaves 30 pixels for the text, 70 in all with the default metrics; a longer text is then
    // shortened in the middle.
    return { int(2 * m_metrics.horizontalPadding + m_metrics.labelSpacing + m_metrics.chevronFrameSize) + 30,
        full.height() };
}

QRectF MinimalistMenu::chevronRect() const
{
    const double side = m_metrics.chevronFrameSize;
    // In a button of 140 by 28 the square of 16 starts at x 116 and y 6.
    return { width() - m_metrics.horizontalPadding - side, (height() - side) / 2, side, side };
}

QString MinimalistMenu::drawnFaceText() const
{
    // At the width sizeHint() asks for, the room equals the text's width: 116 - 8 - 8 = 100 for a
    // text of 100, so nothing is cut. A very narrow button would make it negative, hence the floor
    // of 0 below.
    const int room = int(chevronRect().left() - m_metrics.labelSpacing - m_metrics.horizontalPadding);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(room, 0));
}

QColor MinimalistMenu::hoverFill() const
{
    if (!m_hovered)
        return Qt::transparent;
    // Taken from the text colour, so the tint follows the palette, light or dark.
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(
        float(increasedContrast() ? m_metrics.hoverBackgroundOpacityHC : m_metrics.hoverBackgroundOpacity));
    return fill;
}

QColor MinimalistMenu::chevronFill() const
{
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(float(
        increasedContrast() ? m_metrics.chevronBackgroundOpacityHC : m_metrics.chevronBackgroundOpacity));
    return fill;
}

void MinimalistMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hoverFill());
    painter.drawRoundedRect(QRectF(rect()), m_metrics.labelCornerRadius, m_metrics.labelCornerRadius);

    const QColor primary = palette().color(QPalette::WindowText);
    painter.setPen(primary);
    const QRectF textRect(m_metrics.horizontalPadding, 0,
        chevronRect().left() - m_metrics.labelSpacing - m_metrics.horizontalPadding, height());
    painter.drawText(textRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, drawnFaceText());

    const QRectF chevron = chevronRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(chevronFill());
    painter.drawRoundedRect(chevron, m_metrics.chevronCornerRadius, m_metrics.chevronCornerRadius);
    QColor secondary = primary;
    secondary.setAlphaF(increasedContrast() ? primary.alphaF() : 0.55f);
    // The icon's box is 2 larger than its nominal size: 11 with the defaults, centred in the
    // square of 16 with 2.5 free on each side.
    const double icon = m_metrics.chevronIconSize + 2;
    MoreUI::SymbolIcons::paint(painter,
        QRectF(chevron.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
        QStringLiteral("chevron.up.chevron.down"), secondary);
}

void MinimalistMenu::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MinimalistMenu::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QAction *addCheckmarkMenuItem(
    QMenu &menu, const QString &title, bool isSelected, std::function<void()> action)
{
    QAction *item = menu.addAction(title);
    item->setCheckable(true);
    item->setChecked(isSelected);
    // `triggered` also comes for an item already ticked, and setChecked() above does not emit it.
    // With the item as the receiver, the connection goes when the menu is cleared. `action` is
    // called unchecked, so it must hold a function.
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] { action(); });
    return item;
}

} // namespace Tavelune
