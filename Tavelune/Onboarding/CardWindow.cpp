#include "Tavelune/Onboarding/CardWindow.h"

#include "Tavelune/Onboarding/CardChrome.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/PopupWindowLook.h"

#include <QPainterPath>
#include <QVBoxLayout>

namespace Tavelune {

CardWindow::CardWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Translucent where a compositor runs; elsewhere cut to the card's outline,
    // or its corners would show black.
    MoreUI::preparePopupWindow(this);
    setWindowTitle(QStringLiteral("Tavelune"));
    MoreUI::setAccessibleRole(*this, QAccessible::Window); // a window frame named by its title
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void CardWindow::setContent(QWidget *content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    layout()->addWidget(content);
}

void CardWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), CardChrome::cornerRadius, CardChrome::cornerRadius);
    MoreUI::shapePopupWindow(this, outline);
}

} // namespace Tavelune
