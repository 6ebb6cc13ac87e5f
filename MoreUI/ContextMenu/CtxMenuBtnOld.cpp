/*
 * Paints an icon and a label as a bare button, without background, highlight or padding. The label
 * is cut to its maximum length in the constructor, so the width later plays no part in shortening
 * it. Clicking runs the stored action through the button's own signal, which also fires when a
 * surrounding row calls click().
 */
#include "MoreUI/ContextMenu/CtxMenuBtnOld.h"

#include "Vodoziriru/Extensions/String+Truncation.h"

#include <QPainter>

namespace MoreUI {

namespace {

constexpr double oldBtnGap = 6;

} // namespace

CtxMenuBtnOld::CtxMenuBtnOld(CtxMenuIcon icon, const QString &lbl, qsizetype maxLength,
    std::optional<QColor> color, Action action, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_lbl(Vodoziriru::truncCenter(lbl, maxLength, u"\u2026"))
    , m_color(color)
{
    setFocusPolicy(Qt::NoFocus);
    // The action moves into the connection, which is its only holder; the button keeps no member
    // for it.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

CtxMenuBtnOld::CtxMenuBtnOld(const QIcon &img, const QString &lbl, qsizetype maxLength,
    std::optional<QColor> color, Action action, QWidget *parent)
    : CtxMenuBtnOld(CtxMenuIcon { img, std::nullopt }, lbl, maxLength, color, std::move(action), parent)
{ }

CtxMenuBtnOld::CtxMenuBtnOld(const QString &sfImg, const QString &lbl, qsizetype maxLength,
    std::optional<QColor> color, Action action, QWidget *parent)
    : CtxMenuBtnOld(CtxMenuIcon { QIcon(), sfImg }, lbl, maxLength, color, std::move(action), parent)
{ }

std::optional<QColor> CtxMenuBtnOld::textColor() const
{
    // With a colour given, a symbol name such as "trash" yields none, while a single character or
    // an image yields that colour. An image wins over a symbol, as it does when the icon is
    // painted.
    const bool symbolImage = m_icon.img.isNull() && m_icon.sfImg && m_icon.sfImg->size() > 1;
    return symbolImage ? std::nullopt : m_color;
}

QSize CtxMenuBtnOld::sizeHint() const
{
    // Without a label the gap goes too: the width is 18 alone, but 74 with a label 50 wide.
    const int text = m_lbl.isEmpty() ? 0 : int(oldBtnGap) + fontMetrics().horizontalAdvance(m_lbl);
    return { int(CtxMenuIcon::slotWidth) + text,
        std::max(fontMetrics().height(), int(CtxMenuIcon::slotWidth)) };
}

void CtxMenuBtnOld::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A surrounding menu row puts its text colour into this palette role, so the icon follows the
    // row's state even where the label has its own colour.
    const QColor inherited = palette().color(QPalette::ButtonText);
    m_icon.paint(painter, QRectF(0, 0, CtxMenuIcon::slotWidth, height()), inherited);
    if (m_lbl.isEmpty())
        return;
    // A colour of its own outweighs the row's text colour, as an inner style does.
    painter.setPen(textColor().value_or(inherited));
    const double left = CtxMenuIcon::slotWidth + oldBtnGap;
    painter.drawText(QRectF(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, m_lbl);
}

} // namespace MoreUI
