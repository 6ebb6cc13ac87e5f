#include "Tavelune/Shell/InstallServices.h"

#include "Tavelune/Sound/AmbientMurmelPlayer.h"

namespace Tavelune {

void installServices()
{
    // Every subsystem that replaces a port adds its one install line here.
    MurmelPlayer::setShared(Vodoziriru::makeObservable<AmbientMurmelPlayer>());
}

} // namespace Tavelune
