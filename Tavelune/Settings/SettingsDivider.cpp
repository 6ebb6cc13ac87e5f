/*
 * Paints a faint line one pixel high in the window's text colour and takes no part in mouse input
 * or accessibility.
 */
#include "Tavelune/Settings/SettingsDivider.h"

#include "MoreUI/Helpers/AccessibleRole.h"

#include <QPainter>

namespace Tavelune {

SettingsDivider::SettingsDivider(QWidget *parent, int inset)
    : QWidget(parent)
    , m_inset(inset)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    MoreUI::hideFromAccessibility(*this);
}

void SettingsDivider::paintEvent(QPaintEvent *)
{
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.12f);
    QPainter painter(this);
    // At width 300 and inset 8 the line starts at x 8 and is 292 wide.
    painter.fillRect(QRect(m_inset, 0, width() - m_inset, 1), line);
}

} // namespace Tavelune
