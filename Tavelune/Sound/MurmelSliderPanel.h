#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace Tavelune {

class MurmelCell;
class MurmelSliderCell;

// The sound tiles as a four-by-four grid, in catalogue order left to right
// and top to bottom, every volume slider in the tile look. Given other than
// sixteen cells it lays out the first sixteen in order and leaves the slots
// it has no cell for empty.
class MurmelSliderPanel final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columns = 4;
    static constexpr int slotCount = 16;
    static constexpr int spacing = 12;

    explicit MurmelSliderPanel(
        const std::vector<std::shared_ptr<MurmelCell>> &cells, QWidget *parent = nullptr);

    // The cell view at a slot, or none for an empty slot.
    MurmelSliderCell *cellAt(int slot) const { return m_cells[size_t(slot)]; }

    QSize sizeHint() const override;

private:
    std::array<MurmelSliderCell *, slotCount> m_cells {};
};

} // namespace Tavelune
