/*
 * Turns rows of hex colours into positioned cells and finds the colour under a point. The
 * constructor lays out the cells once; painting can use the stored rectangles, while lookup
 * divides by the cell size, so changing that size afterwards without rebuilding the cells would
 * make the two disagree. The two ready-made grids are built on first use and then shared.
 */
#include "MoreUI/ColorPicker/PaletteConfig.h"

#include "Vodoziriru/Colors/Color.h"

#include <cmath>

namespace MoreUI {

PaletteConfig::PaletteConfig(const std::vector<std::vector<qint64>> &colors, std::optional<QSizeF> size)
{
    const bool usable = size && std::isfinite(size->width()) && std::isfinite(size->height())
        && size->width() > 0 && size->height() > 0;
    cellSize = usable ? *size : QSizeF(defaultCell, defaultCell);
    for (size_t r = 0; r < colors.size(); ++r) {
        std::vector<RectAndColor> row;
        for (size_t c = 0; c < colors[r].size(); ++c) {
            // Column 3 of row 2 with 18 × 18 cells starts at x = 54, y = 36.
            const QRectF rect(double(c) * cellSize.width(), double(r) * cellSize.height(), cellSize.width(),
                cellSize.height());
            row.push_back({ rect, Vodoziriru::Color::fromHex(colors[r][c], 1).toQColor() });
        }
        palette.push_back(std::move(row));
    }
    // Calling front() on an empty vector is undefined, so a palette without rows is given width 0.
    const size_t firstRow = palette.empty() ? 0 : palette.front().size();
    // The cell size is truncated before multiplying: twelve cells 18.9 wide give 216, though the
    // cells themselves reach 226.8. Cells narrower than 1 give a width of 0.
    paletteW = int(cellSize.width()) * int(firstRow);
    paletteH = int(cellSize.height()) * int(palette.size());
}

const PaletteConfig &PaletteConfig::standard()
{
    static const PaletteConfig config({
        { 0xFFFFCD, 0xFFF8AB, 0xFDEE9D, 0xFFCA00, 0xFFB600, 0xFFA300, 0xFFABDF, 0xFF93D4, 0xFF7BC7, 0xFF9EB0,
            0xFF88A0, 0xFF7190 },
        { 0xFFE76E, 0xFFE04A, 0xFFD81C, 0xFFB600, 0xFF7900, 0xFF6504, 0xFF61BE, 0xFF44B0, 0xFF1BA3, 0xFF5B80,
            0xFF4270, 0xFA235F },
        { 0xFFCF00, 0xFFC800, 0xFFBF00, 0xFF4F09, 0xFF3112, 0xFF0114, 0xFF0099, 0xFF008C, 0xFF0080, 0xF5004E,
            0xEC003E, 0xE6002B },
        { 0xC5F8FF, 0xA1F4FF, 0x7BEFFF, 0x00FFFF, 0x00F0EE, 0x00DDDB, 0x00D0FF, 0x00B6F7, 0x009BED, 0xAB45D2,
            0x9C3CC6, 0x9030BB },
        { 0x42EAFF, 0x00E5FF, 0x00DFFF, 0x00C9C9, 0x00B6B8, 0x00A29F, 0x0083E1, 0x0067D3, 0x004DC8, 0x8129AB,
            0x741E9E, 0x661390 },
        { 0x00DBFF, 0x00D5FF, 0x00D1FF, 0x008F8D, 0x007C7A, 0x006967, 0x0033B9, 0x0018AC, 0x0000A0, 0x580785,
            0x490177, 0x390069 },
        { 0x77EB96, 0x5DDB89, 0x42CB7D, 0xC1C07A, 0xAFAE68, 0x9E9D59, 0xEA9955, 0xD2884C, 0xBA7644, 0xCFE3F0,
            0xB8CCD9, 0x9FB5C5 },
        { 0x24BA6F, 0x00AA63, 0x009A57, 0x8C8A49, 0x7B7937, 0x6A6827, 0xA3653A, 0x8C5433, 0x744226, 0x889EAE,
            0x708797, 0x597080 },
        { 0x008B49, 0x00783A, 0x00692E, 0x585614, 0x474500, 0x353200, 0x5A3121, 0x432015, 0x2A0E0F, 0x425969,
            0x2B4251, 0x132A3A },
    });
    return config;
}

const PaletteConfig &PaletteConfig::greys()
{
    static const PaletteConfig config({ { 0xFFFFFF, 0xE7E7E7, 0xD2D2D2, 0xBDBDBD, 0xA8A8A8, 0x939393,
        0x7E7E7E, 0x696969, 0x545454, 0x3F3F3F, 0x2A2A2A, 0x000000 } });
    return config;
}

std::optional<QColor> PaletteConfig::colorAt(QPointF point) const
{
    const double rowPosition = point.y() / cellSize.height();
    const double columnPosition = point.x() / cellSize.width();
    // Must come before the conversions to int below, which are undefined for NaN and infinity.
    if (!std::isfinite(rowPosition) || !std::isfinite(columnPosition))
        return std::nullopt;
    // Truncation toward zero, not flooring: -0.5 is row 0.
    if (rowPosition <= -1 || columnPosition <= -1 || rowPosition >= double(palette.size()))
        return std::nullopt;
    // With 18 × 18 cells the point (100, 40) gives 5.56 and 2.22, so column 5 of row 2. The column
    // is then checked against this row's own length, as rows may differ.
    const auto &row = palette[size_t(int(rowPosition))];
    if (columnPosition >= double(row.size()))
        return std::nullopt;
    return row[size_t(int(columnPosition))].color;
}

} // namespace MoreUI
