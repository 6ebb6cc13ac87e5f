/*
 * Turns a named material into a Material and a Material into the colour laid over a backdrop. The
 * first step is a lookup by enumerator, the second a search through a table of light and dark
 * tints, with a flattening step for inactive windows.
 */
#include "MoreUI/Backgrounds/Material.h"

#include <array>

namespace MoreUI {

namespace {

struct Tint
{
    Material material;
    QColor light;
    QColor dark;
};

const std::array<Tint, 8> &tints()
{
    static const std::array<Tint, 8> table { {
        { Material::selection, QColor(0, 100, 225, 180), QColor(0, 90, 210, 180) },
        { Material::menu, QColor(246, 246, 246, 200), QColor(40, 40, 42, 200) },
        { Material::sidebar, QColor(232, 232, 234, 190), QColor(44, 44, 46, 190) },
        { Material::headerView, QColor(250, 250, 250, 215), QColor(36, 36, 38, 215) },
        { Material::hudWindow, QColor(225, 225, 228, 200), QColor(28, 28, 30, 210) },
        { Material::fullScreenUI, QColor(240, 240, 242, 170), QColor(30, 30, 32, 170) },
        { Material::toolTip, QColor(252, 252, 252, 230), QColor(50, 50, 52, 230) },
        { Material::underWindowBackground, QColor(236, 236, 236, 225), QColor(38, 38, 40, 225) },
    } };
    return table;
}

} // namespace

Material materialOf(GausianMaterial material)
{
    // Indexed by the enumerator's value, 0 to 6, so the entries must keep the order of
    // GausianMaterial; m7 gives fullScreenUI.
    static constexpr std::array<Material, 7> table { Material::hudWindow, Material::menu, Material::selection,
        Material::headerView, Material::sidebar, Material::toolTip, Material::fullScreenUI };
    return table[size_t(material)];
}

QColor materialTint(Material material, ColorScheme scheme, bool active)
{
    for (const Tint &t : tints()) {
        if (t.material != material)
            continue;
        QColor c = scheme == ColorScheme::dark ? t.dark : t.light;
        if (!active) {
            // Inactive windows lose contrast: the tint moves a third of the way to mid-grey.
            auto flatten = [](int channel) { return channel + (128 - channel) / 3; };
            // Integer division rounds towards zero: 246 becomes 246 - 39 = 207, and 40 becomes 40
            // + 29 = 69. Alpha is kept, so the backdrop shows through as much as before.
            c = QColor(flatten(c.red()), flatten(c.green()), flatten(c.blue()), c.alpha());
        }
        return c;
    }
    // Reached only by a value without a table entry; this colour is opaque and ignores `active`.
    return scheme == ColorScheme::dark ? QColor(38, 38, 40) : QColor(236, 236, 236);
}

} // namespace MoreUI
