#pragma once

#include <pulse/thread-mainloop.h>

namespace Tavelune {

// Holds a threaded mainloop's lock for as long as it lives.
class MainloopLock
{
public:
    explicit MainloopLock(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_loop); }
    MainloopLock(const MainloopLock &) = delete;
    MainloopLock &operator=(const MainloopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace Tavelune
