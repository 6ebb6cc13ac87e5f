#pragma once

#include <QString>

namespace Tavelune {

// Where the timer is: no countdown, running, held, or run out and counting overtime.
enum class AppState { idle, going, paused, timeExpired };

// The state's name: "idle", "going", "paused", "timeExpired". (Not called toString:
// a toString found by argument lookup would stop QCOMPARE from printing states.)
QString appStateName(AppState state);

} // namespace Tavelune
