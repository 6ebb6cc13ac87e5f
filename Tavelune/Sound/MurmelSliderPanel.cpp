/*
 * Places the cells at fixed positions, row by row, with one slider style shared by them all.
 */
#include "Tavelune/Sound/MurmelSliderPanel.h"

#include "Tavelune/Sound/CustomTileSliderStyle.h"
#include "Tavelune/Sound/MurmelSlider.h"
#include "Tavelune/Sound/MurmelSliderCell.h"

namespace Tavelune {

namespace {

constexpr QMargins padding(7, 4, 7, 6);

} // namespace

MurmelSliderPanel::MurmelSliderPanel(const std::vector<std::shared_ptr<MurmelCell>> &cells, QWidget *parent)
    : QWidget(parent)
{
    const auto style = std::make_shared<const CustomTileSliderStyle>();
    const size_t laidOut = std::min(cells.size(), size_t(slotCount));
    for (size_t i = 0; i < laidOut; ++i) {
        auto *cell = new MurmelSliderCell(cells[i], style, this);
        // Index 6 gives column 2, row 1: x = 7 + 2 * (82 + 12) = 195 and y = 4 + (88 + 12) = 104.
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        cell->move(padding.left() + column * (MurmelSlider::tileWidth + spacing),
            padding.top() + row * (MurmelSlider::tileHeight + spacing));
        m_cells[i] = cell;
    }
    setFixedSize(sizeHint());
}

QSize MurmelSliderPanel::sizeHint() const
{
    // Counts every slot, filled or not: 14 + 4 * 82 + 3 * 12 = 378 wide and 10 + 4 * 88 + 3 * 12 =
    // 398 high.
    const int rows = slotCount / columns;
    return { padding.left() + padding.right() + columns * MurmelSlider::tileWidth + (columns - 1) * spacing,
        padding.top() + padding.bottom() + rows * MurmelSlider::tileHeight + (rows - 1) * spacing };
}

} // namespace Tavelune
