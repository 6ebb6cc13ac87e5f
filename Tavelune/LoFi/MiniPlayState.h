#pragma once

namespace Tavelune {

// What the header's play control shows: stopped, the loading spinner (only
// while the main window can be seen), waiting for sound, or sounding.
enum class MiniPlayState { stopped, spinner, waiting, sounding };

inline MiniPlayState miniPlayState(bool isPlaying, bool isSpinnerShown, bool windowVisible, bool isLoading)
{
    if (!isPlaying)
        return MiniPlayState::stopped;
    if (isSpinnerShown && windowVisible)
        return MiniPlayState::spinner;
    return isLoading ? MiniPlayState::waiting : MiniPlayState::sounding;
}

} // namespace Tavelune
