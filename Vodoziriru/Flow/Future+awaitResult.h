#pragma once

#include "Vodoziriru/Flow/Future.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace Vodoziriru::Flow {

// Waits for the future's result on the calling thread, starting it if nobody
// has. On the main thread of a running application the wait keeps serving the
// main queue (and timers and posted events, user input excepted), so work that
// the awaited result depends on and that must run on the main queue still
// runs; every other thread simply blocks (Future::wait()).
template <class T> Result<T> awaitResult(const std::shared_ptr<Future<T>> &future)
{
    const auto *app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return future->wait();
    // The handler only wakes the loop below: it arrives as a posted event, also
    // when the result is stored between the check and the wait.
    future->onComplete(Platform::DispatchQueue::main(), [](const Result<T> &) {});
    while (!future->result())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return *future->result();
}

} // namespace Vodoziriru::Flow
