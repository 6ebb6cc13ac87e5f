#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"

#include <QString>

#include <array>

namespace Tavelune {

class MainViewModel;

// One page of the bottom panel's pager and of the footer's page switcher.
struct SoundPagerPage
{
    BottomPanel panel = BottomPanel::none;
    QString icon; // symbol name
    double height = 0; // points the pager takes while the page shows
    bool isSounding = false;

    bool operator==(const SoundPagerPage &) const = default;
};

// The pager's panels in their fixed order: streamed music, ambient sound, statistics.
const std::array<BottomPanel, 3> &pagedPanels();

// The statistics page's height for the blocks shown: the chip row counts only
// when it is not hidden and there are projects.
double statsPageHeight(bool chipRowShown, bool dayRhythmShown, bool ledgerShown, bool trendsShown);

// The index of the page of `panel`, else of `fallback`, else 0.
template <class Pages> int currentPageIndex(const Pages &pages, BottomPanel panel, BottomPanel fallback)
{
    for (BottomPanel wanted : { panel, fallback }) {
        for (int i = 0; i < int(pages.size()); ++i) {
            if (pages[size_t(i)].panel == wanted)
                return i;
        }
    }
    return 0;
}

} // namespace Tavelune
