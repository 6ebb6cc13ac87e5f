#pragma once

#include "Platform/AtomicFile.h"

#include <atomic>
#include <cerrno>

// Makes the atomic writer's n-th system call (counting from 0, across every
// thread) fail with one errno; the other calls go through. Installed for its
// lifetime. A test walks n upwards until a run no longer reaches call n.
class FailingSystemCalls
{
public:
    FailingSystemCalls(int failAt, int error)
    {
        s_count = 0;
        s_failAt = failAt;
        s_error = error;
        s_failed = false;
        Platform::AtomicFile::setSystemCalls(&s_table);
    }
    ~FailingSystemCalls() { Platform::AtomicFile::setSystemCalls(nullptr); }
    FailingSystemCalls(const FailingSystemCalls &) = delete;
    FailingSystemCalls &operator=(const FailingSystemCalls &) = delete;

    bool failed() const { return s_failed; }
    int calls() const { return s_count; }

private:
    static bool failsNow()
    {
        if (s_count++ != s_failAt)
            return false;
        s_failed = true;
        errno = s_error;
        return true;
    }
    static const Platform::AtomicFile::SystemCalls &real()
    {
        return Platform::AtomicFile::SystemCalls::real();
    }

    static inline std::atomic<int> s_count { 0 };
    static inline std::atomic<int> s_failAt { -1 };
    static inline std::atomic<int> s_error { 0 };
    static inline std::atomic<bool> s_failed { false };
    static inline const Platform::AtomicFile::SystemCalls s_table {
        [](const char *p, int f, mode_t m) { return failsNow() ? -1 : real().open(p, f, m); },
        [](int fd, const void *b, size_t n) { return failsNow() ? ssize_t(-1) : real().write(fd, b, n); },
        [](int fd) { return failsNow() ? -1 : real().fdatasync(fd); },
        [](int fd) { return failsNow() ? -1 : real().fsync(fd); },
        // A failed close still releases the descriptor, as close(2) does.
        [](int fd) { return failsNow() ? (real().close(fd), errno = s_error, -1) : real().close(fd); },
        [](const char *a, const char *b) { return failsNow() ? -1 : real().rename(a, b); },
        [](const char *a, const char *b) { return failsNow() ? -1 : real().link(a, b); },
        [](const char *a, const char *b) { return failsNow() ? -1 : real().renameNoReplace(a, b); },
    };
};
