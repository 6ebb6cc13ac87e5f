#pragma once

#include <chrono>
#include <functional>

namespace Tavelune {

// When to try the sound server again after a connection failed or was lost:
// one retry pending at a time, the pause doubling from 2 s up to a minute,
// and back to 2 s once a connection is made. An attempt may report its
// failure more than once (at once and again from the client's state change):
// the reports arm one retry between them. Each outage is told once. Used on
// one thread.
class ServerRetry
{
public:
    struct Environment
    {
        std::function<void()> connect; // begins one attempt
        // Calls `due` once after the delay; arm is never called while a retry is pending.
        std::function<void(std::chrono::milliseconds delay)> arm;
        std::function<void()> disarm; // drops the pending retry
        std::function<void()> outage; // tells the log that the server is missing
    };

    static constexpr std::chrono::milliseconds firstPause { 2000 };
    static constexpr std::chrono::milliseconds longestPause { 60000 };
    // A socket is made before the server listens on it.
    static constexpr std::chrono::milliseconds listenPause { 250 };

    explicit ServerRetry(Environment environment);

    void failed();
    void connected();
    // The pending retry is made now: a sound is to play.
    void tryNow();
    // The server's socket was just made: tried now, and again after the
    // listening pause should the server not listen yet, then after the
    // shortest pause.
    void appeared();
    // The armed pause is over.
    void due();

    bool isPending() const { return m_pending; }
    bool isConnected() const { return m_connected; }

private:
    Environment m_env;
    std::chrono::milliseconds m_pause = firstPause;
    bool m_pending = false;
    bool m_connected = false;
    bool m_told = false; // the outage is in the log
    bool m_appeared = false; // the attempt under way follows the socket's appearance
};

} // namespace Tavelune
