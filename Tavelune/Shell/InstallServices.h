#pragma once

namespace Tavelune {

// Installs the real services of the program's subsystems in place of their
// ports' stand-ins (players, route guard, panels' view models) through the
// ports' setShared() and setFactory(). Runs first at process start, before
// anything makes MainViewModel::shared(), which subscribes to them when it is
// set up.
void installServices();

} // namespace Tavelune
