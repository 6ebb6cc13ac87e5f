#pragma once

#include <QObject>

namespace Vodoziriru::Flow {

// The user-interface layer's way of animating a change that a signal stored
// into an object (assignAnimated): after the store, the hook is called with the
// target when it is a QObject, else with null. Without a hook the store is plain.
using AnimateHook = void (*)(QObject *target);

void setAnimateHook(AnimateHook hook);
void animateStore(QObject *target);

} // namespace Vodoziriru::Flow
