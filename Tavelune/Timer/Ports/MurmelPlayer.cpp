/*
 * Holds the application's player and fills an empty slot with a silent one when asked.
 */
#include "Tavelune/Timer/Ports/MurmelPlayer.h"
#include "Tavelune/Timer/Ports/SilentMurmelPlayer.h"

namespace Tavelune {

namespace {

std::shared_ptr<MurmelPlayer> &sharedPlayer()
{
    static std::shared_ptr<MurmelPlayer> player;
    return player;
}

} // namespace

MurmelPlayer &MurmelPlayer::shared()
{
    auto &player = sharedPlayer();
    // Also true after setShared(nullptr), so the next call makes a fresh silent player.
    if (!player)
        player = Vodoziriru::makeObservable<SilentMurmelPlayer>();
    return *player;
}

void MurmelPlayer::setShared(std::shared_ptr<MurmelPlayer> player)
{
    sharedPlayer() = std::move(player);
}

} // namespace Tavelune
