#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"

#include "MoreUI/ContextMenu/ContextMenuCustBackground.h"
#include "MoreUI/ContextMenu/ContextMenuCustContainer.h"
#include "MoreUI/Helpers/PopupWindowLook.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

ContextMenuCustPanel::ContextMenuCustPanel(ContextMenuCustContainer *content, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_content(content)
{
    preparePopupWindow(this);
    // The controller hands on a press that closes the menu itself; the
    // platform's own replay, where it makes one, would come twice.
    setAttribute(Qt::WA_NoMouseReplay);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    // The menu reads as part of what it opened from.
    if (parent)
        takePalette(this, parent);
}

QMargins ContextMenuCustPanel::shadowMargins() const
{
    // The shadow reaches about its radius around the panel, shifted down.
    return testAttribute(Qt::WA_TranslucentBackground) ? QMargins(18, 12, 18, 24) : QMargins();
}

QSize ContextMenuCustPanel::contentSize() const
{
    return m_content->menuSize();
}

QRect ContextMenuCustPanel::contentGeometry() const
{
    return QRect(m_content->mapToGlobal(QPoint(0, 0)), m_content->size());
}

void ContextMenuCustPanel::place(const QPoint &topLeft)
{
    const QSize size = contentSize();
    const QMargins margins = shadowMargins();
    setGeometry(QRect(topLeft, size).marginsAdded(margins));
    m_content->setGeometry(QRect(QPoint(margins.left(), margins.top()), size));
    m_content->layout()->activate();
    m_content->reportFrames();
    QPainterPath outline;
    outline.addRoundedRect(
        QRectF(m_content->geometry()), m_content->cornerRadius(), m_content->cornerRadius());
    shapePopupWindow(this, outline);
    if (!margins.isNull())
        m_shadow
            = contextMenuCustShadow(this->size(), QRectF(m_content->geometry()), m_content->cornerRadius());
}

void ContextMenuCustPanel::paintEvent(QPaintEvent *)
{
    if (m_shadow.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_shadow);
}

} // namespace MoreUI
