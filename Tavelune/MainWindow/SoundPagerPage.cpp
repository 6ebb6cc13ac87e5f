/*
 * Holds the fixed panel order and adds up the statistics page's height from its shown blocks.
 */
#include "Tavelune/MainWindow/SoundPagerPage.h"

namespace Tavelune {

const std::array<BottomPanel, 3> &pagedPanels()
{
    static const std::array<BottomPanel, 3> panels { BottomPanel::lofi, BottomPanel::murmel,
        BottomPanel::stats };
    return panels;
}

double statsPageHeight(bool chipRowShown, bool dayRhythmShown, bool ledgerShown, bool trendsShown)
{
    double height = chipRowShown ? 94 : 67;
    if (dayRhythmShown)
        height += 90;
    if (ledgerShown)
        height += 176;
    if (trendsShown)
        height += 93;
    // All blocks give 94 + 90 + 176 + 93 + 45 = 498, none gives 67 + 45 = 112.
    return height + 36 + 10 - 1;
}

} // namespace Tavelune
