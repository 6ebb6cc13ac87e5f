/*
 * Hosts one tile slider and ties it to a cell both ways: the slider reads and writes the cell's
 * settings through two closures, and the cell's change signal refreshes the slider.
 */
#include "Tavelune/Sound/MurmelSliderCell.h"

#include "Tavelune/Sound/MurmelCell.h"
#include "Tavelune/Sound/MurmelSlider.h"

namespace Tavelune {

MurmelSliderCell::MurmelSliderCell(std::shared_ptr<MurmelCell> cell,
    std::shared_ptr<const MoreUI::CompactSliderStyle> sliderStyle, QWidget *parent)
    : QWidget(parent)
    , m_cell(std::move(cell))
{
    MurmelCell *observed = m_cell.get();
    m_slider = new MurmelSlider(
        { [observed] { return observed->cnfg(); }, [observed](const MurmelCnfg &c) { observed->cnfg = c; } },
        this);
    m_slider->setSliderStyle(std::move(sliderStyle));
    // No layout manages the slider, so the cell takes the slider's size.
    setFixedSize(m_slider->size());
    connect(observed, &Vodoziriru::ObservableObject::objectWillChange, m_slider, &MurmelSlider::refresh);
}

QSize MurmelSliderCell::sizeHint() const
{
    return m_slider->sizeHint();
}

} // namespace Tavelune
