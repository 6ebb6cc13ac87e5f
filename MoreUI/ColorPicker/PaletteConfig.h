#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace MoreUI {

// One palette cell: where it lies in the palette, points, and its colour.
struct RectAndColor
{
    QRectF rect;
    QColor color;
};

// A palette grid: rows of cells from the top, each row from the left. The
// picture is as wide as the first row and as tall as all rows, in whole
// cells of the truncated size; a shorter row leaves its end empty, a longer
// one is cut off at the picture's edge.
struct PaletteConfig
{
    static constexpr double defaultCell = 18;

    // Rows of colours written 0xRRGGBB. Without a cell size, or with one
    // that is not finite and positive, cells are 18 × 18.
    PaletteConfig(
        const std::vector<std::vector<qint64>> &colors, std::optional<QSizeF> cellSize = std::nullopt);

    // The nine rows of the standard palette, 216 × 162.
    static const PaletteConfig &standard();
    // The twelve greys from white to black, 216 × 18.
    static const PaletteConfig &greys();

    // The colour of the cell under a point of the picture (truncated toward
    // zero, so up to a cell before the picture's left or top edge still counts).
    std::optional<QColor> colorAt(QPointF point) const;

    std::vector<std::vector<RectAndColor>> palette;
    QSizeF cellSize;
    int paletteW = 0;
    int paletteH = 0;
    double border = 4;
};

} // namespace MoreUI
