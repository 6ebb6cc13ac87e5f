#include "Tavelune/LoFi/SoundsToggleButton.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "MoreUI/Localization/Localized.h"

#include <algorithm>

namespace Tavelune {

SoundsToggleButton::SoundsToggleButton(MainViewModel &model, QWidget *parent)
    : MiniControlButton(
        QStringLiteral("cloud.moon"), 10, { 17, 20 }, [&model] { model.userToggledSounds(); }, parent)
{
    setObjectName(QStringLiteral("soundsToggle"));
    const auto text = [] { return ThemeManager::shared().palette().textPrimary; };
    setLook(false, text, text);
    setAccessibleName(MoreUI::localized(QStringLiteral("main_sounds_toggle")));
    makeToggle();
    connect(&MurmelSliderPanelViewModel::shared(), &MurmelSliderPanelViewModel::objectWillChange, this,
        &SoundsToggleButton::refresh);
    connect(&MurmelPlayer::shared(), &MurmelPlayer::objectWillChange, this, &SoundsToggleButton::refresh);
    refresh();
}

void SoundsToggleButton::refresh()
{
    const auto &tiles = MurmelSliderPanelViewModel::shared().items();
    const bool anyOn
        = std::any_of(tiles.begin(), tiles.end(), [](const MurmelCnfg &tile) { return !tile.disabled; });
    setActive(anyOn);
    setSymbol(MurmelPlayer::shared().isPlaying() ? QStringLiteral("cloud.moon.fill")
                                                 : QStringLiteral("cloud.moon"));
}

} // namespace Tavelune
