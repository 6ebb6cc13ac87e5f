#pragma once

#include <QWidget>

#include <memory>

namespace MoreUI {
class CompactSliderStyle;
}

namespace Tavelune {

class MurmelCell;
class MurmelSlider;

// One cell of the sound grid: a tile slider bound to one cell's settings,
// redrawn whenever that cell is assigned.
class MurmelSliderCell final : public QWidget
{
    Q_OBJECT
public:
    MurmelSliderCell(std::shared_ptr<MurmelCell> cell,
        std::shared_ptr<const MoreUI::CompactSliderStyle> sliderStyle, QWidget *parent = nullptr);

    MurmelSlider *slider() const { return m_slider; }
    QSize sizeHint() const override;

private:
    std::shared_ptr<MurmelCell> m_cell;
    MurmelSlider *m_slider;
};

} // namespace Tavelune
