#pragma once

namespace Tavelune {

// Whether the sound server answers now. The multimedia stack connects to the
// server once, the first time any of its audio is used, and does not try
// again when that fails: it is not touched until the server has answered.
// True at once after an answer, until the server is lost; otherwise a
// connection is tried, for at most about a second. Any thread.
bool soundServerReached();
// The server was lost: the next soundServerReached() asks it again. Any thread.
void soundServerLost();

} // namespace Tavelune
