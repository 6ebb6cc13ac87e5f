/*
 * Lays a hue ring over the whole widget and an eyedropper button on its centre, both bound to the
 * one colour passed in.
 */
#include "MoreUI/ColorPicker/CirclePickerView.h"

#include "MoreUI/ColorPicker/ColorWheel.h"
#include "MoreUI/ZeqColorSampler/CPModel.h"
#include "MoreUI/ZeqColorSampler/ColorPipetteBtn.h"

namespace MoreUI {

// The button is created after the ring, so it stacks above it and gets the presses in the middle.
CirclePickerView::CirclePickerView(Vodoziriru::Published<QColor> &color, QWidget *parent)
    : QWidget(parent)
    , m_model(new CPModel(ZeqColorSampler::shared(), this))
    , m_ring(new ColorPickerRing(color, 20, this))
    , m_pipette(new ColorPipetteBtn(*m_model, color, false, this))
{ }

void CirclePickerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_ring->setGeometry(rect());
    const QSize button = m_pipette->sizeHint();
    m_pipette->setGeometry(
        QRect(QPoint((width() - button.width()) / 2, (height() - button.height()) / 2), button));
}

} // namespace MoreUI
