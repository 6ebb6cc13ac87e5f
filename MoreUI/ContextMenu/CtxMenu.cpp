/*
 * Draws a submenu row and asks the menu's controller to open its content. Hovering, clicking and
 * the opener registered with the level all end in openSubmenu(), which does the checking, so
 * callers need no checks of their own. The row keeps the content but not whether it is open: that
 * is read from the level each time.
 */
#include "MoreUI/ContextMenu/CtxMenu.h"

#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>

namespace MoreUI {

namespace {

constexpr double submenuIconSlot = 20;
constexpr double submenuPartGap = 6;
constexpr double submenuMinimumSpacer = 8;
constexpr double chevronSize = 11;

} // namespace

CtxMenu::CtxMenu(
    std::optional<QString> sfImg, LocalizedStringKey lbl, ContextMenuCustContent content, QWidget *parent)
    : ContextMenuCustRow(parent)
    , m_sfImg(std::move(sfImg))
    , m_title(std::move(lbl))
    , m_subContent(std::move(content))
{ }

void CtxMenu::registerWithLevel(ContextMenuCustLevel &level)
{
    // openSubmenu() checks the enabled state itself.
    level.setSubmenuOpener(rowID(), [row = QPointer(this)] {
        // The pointer turns null when the row is deleted, so a late call does nothing.
        if (row)
            row->openSubmenu();
    });
}

void CtxMenu::pointerEntered()
{
    ContextMenuCustRow::pointerEntered();
    openSubmenu();
}

void CtxMenu::clicked()
{
    // Calls the base version because the override would already open the submenu. Unlike other
    // rows this one does not dismiss the menu, which has to stay for the submenu.
    ContextMenuCustRow::pointerEntered();
    openSubmenu();
}

void CtxMenu::openSubmenu()
{
    const std::shared_ptr<ContextMenuCustLevel> menuLevel = level();
    if (!isRowEnabled() || !menuLevel)
        return;
    const auto frame = menuLevel->frames().find(rowID());
    // The frame is what the submenu is placed by, so without one there is nothing to open it at.
    // If this row's submenu is already open, opening it again would make its rows anew.
    if (frame == menuLevel->frames().end() || menuLevel->openChildForID() == rowID())
        return;
    if (ContextMenuCustController *controller = menuLevel->controller())
        controller->openSubmenu(menuLevel, rowID(), frame->second, m_subContent);
}

QSize CtxMenu::sizeHint() const
{
    // The fixed parts add up to 73, so a title 60 wide asks for a width of 133.
    const double w = padding.left() + submenuIconSlot + submenuPartGap
        + fontMetrics().horizontalAdvance(title()) + submenuPartGap + submenuMinimumSpacer + submenuPartGap
        + chevronSize + padding.right();
    return { int(std::ceil(w)), fontMetrics().height() + padding.top() + padding.bottom() };
}

void CtxMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHighlight(painter);
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(padding));
    const QColor color = rowColor();
    if (m_sfImg) {
        const QRectF slot(inner.left(), inner.top(), submenuIconSlot, inner.height());
        SymbolIcons::paint(painter, QRectF(slot.center() - QPointF(7, 7), QSizeF(14, 14)), *m_sfImg, color);
    }
    const double titleLeft = inner.left() + submenuIconSlot + submenuPartGap;
    // In a row 133 wide the title may run from 34 to 100. That is 66 for a title of 60, as only
    // one of the two gaps around the spacer is taken off here.
    const double titleRight = inner.right() - chevronSize - submenuPartGap - submenuMinimumSpacer;
    painter.setPen(color);
    painter.drawText(QRectF(titleLeft, inner.top(), std::max(0.0, titleRight - titleLeft), inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title());
    // Set after the title is drawn, so that only the chevron is dimmed.
    painter.setOpacity(0.6);
    SymbolIcons::paint(painter,
        QRectF(inner.right() - chevronSize, inner.center().y() - chevronSize / 2, chevronSize, chevronSize),
        QStringLiteral("chevron.right"), color);
}

} // namespace MoreUI
