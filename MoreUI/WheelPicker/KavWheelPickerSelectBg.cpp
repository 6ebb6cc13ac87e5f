/*
 * Paints a rounded band that fills the widget, in a given colour or else a system one chosen for
 * the current colour scheme at each paint.
 */
#include "MoreUI/WheelPicker/KavWheelPickerSelectBg.h"

#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

KavWheelPickerSelectBg::KavWheelPickerSelectBg(double height, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent)
    , m_custColor(std::move(color))
    , m_height(height)
{
    // Lets clicks and wheel turns pass to what lies beneath when the band covers the rows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor KavWheelPickerSelectBg::fill() const
{
    // A given colour keeps its own alpha; only the system colour is set to 0.8.
    if (m_custColor)
        return *m_custColor;
    QColor system
        = SystemColors::unemphasizedSelectedContentBackground(colorScheme(this) == ColorScheme::dark);
    system.setAlphaF(0.8f);
    return system;
}

void KavWheelPickerSelectBg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(band, fill());
}

} // namespace MoreUI
