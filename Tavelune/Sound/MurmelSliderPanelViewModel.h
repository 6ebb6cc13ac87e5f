#pragma once

#include "Tavelune/Sound/MurmelCell.h"
#include "Tavelune/Timer/MurmelCnfg.h"

#include "Platform/NotificationCenter.h"
#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"
#include "Vodoziriru/Flow/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tavelune {

class MurmelPlayer;

// The tile settings of the sound panel, one cell per entry. A cell's change
// replaces its entry of `items`; every change of `items` is saved to the
// settings and reaches the playing tracks' volumes within 0.1 s, and is
// reported to the audio rules within 1 s. A mix another machine synced into
// the settings is taken over without being written back. Main thread.
class MurmelSliderPanelViewModel final : public Vodoziriru::ObservableObject
{
public:
    // What the view model acts on; the defaults are the program's.
    struct Environment
    {
        std::function<MurmelPlayer &()> player; // whose loaded tracks take the volumes
        std::function<void()> reportEdit; // tells the audio rules the tiles were edited
    };

    static constexpr double saveInterval = 0.1;
    static constexpr double reportInterval = 1.0;

    explicit MurmelSliderPanelViewModel(std::vector<MurmelCnfg> items, Environment environment = {});
    ~MurmelSliderPanelViewModel() override;

    // With as many entries as there are cells (and at least one), every cell
    // that differs takes the entry at its position; another length changes nothing.
    void applyTiles(const std::vector<MurmelCnfg> &tiles);
    // Takes over the mix that the settings hold after a synced change.
    void reloadFromCloud();

    const std::vector<std::shared_ptr<MurmelCell>> &cells() const { return m_cells; }

    Vodoziriru::Published<std::vector<MurmelCnfg>> items;

    // Made on first use from the stored tile settings; never released.
    static MurmelSliderPanelViewModel &shared();

private:
    void saveAndApply(const std::vector<MurmelCnfg> &latest);
    void remoteChange(const Platform::Notification &notification);

    Environment m_env;
    std::vector<std::shared_ptr<MurmelCell>> m_cells;
    std::vector<std::shared_ptr<Vodoziriru::Flow::Cancellable>> m_cellTokens;
    std::shared_ptr<Vodoziriru::Flow::Signal<std::vector<MurmelCnfg>>> m_edits;
    bool m_editQueued = false;
    std::vector<std::shared_ptr<void>> m_itemsTokens;
    Platform::NotificationCenter::Token m_cloudToken;
    std::optional<std::vector<MurmelCnfg>> m_cloudMix;
};

} // namespace Tavelune
