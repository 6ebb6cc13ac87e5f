#pragma once

#include <functional>

namespace Vodoziriru {

// The desktop's short event sounds, by the numbers the file operations use
// (16: an item went to the trash). By default a sound of the freedesktop sound
// theme is played with the sound server's player when both are installed;
// setPlayer() replaces how sounds are played, or silences them.
class SystemSound
{
public:
    using Player = std::function<void(int soundID)>;

    static void play(int soundID);
    static void setPlayer(Player player);
    static Player defaultPlayer();
};

} // namespace Vodoziriru
