#include "Vodoziriru/Crypto/PrintDbg.h"

namespace Vodoziriru {

const QStringList &printDbgExcludeFuncNames()
{
    static const QStringList names {
        // the flow core's own types
        QStringLiteral("Vodoziriru::Flow::Signal"),
        QStringLiteral("Vodoziriru::Flow::Future"),
        QStringLiteral("Vodoziriru::Flow::Handler"),
        QStringLiteral("Vodoziriru::Flow::Pool"),
        // a version-control library's logging callback, the result failure callback
        QStringLiteral("git_trace_cb"),
        QStringLiteral("onFailure"),
        // runtime retain, release, error, task, job and continuation entry points
        QStringLiteral("_M_add_ref_copy"),
        QStringLiteral("_M_release"),
        QStringLiteral("__cxa_throw"),
        QStringLiteral("std::packaged_task"),
        QStringLiteral("QRunnable::run"),
        QStringLiteral("std::coroutine_handle"),
        QStringLiteral("std::__invoke"),
        QStringLiteral("std::_Function_handler"),
        // compiler-made frames
        QStringLiteral("thunk"),
        QStringLiteral("virtual thunk"),
        QStringLiteral(".isra"),
        QStringLiteral(".constprop"),
        QStringLiteral(".part"),
        QStringLiteral(".cold"),
        QStringLiteral("{lambda"),
        // waiting on a continuation or a pending value
        QStringLiteral("std::condition_variable::wait"),
        QStringLiteral("std::future"),
        // message dispatch
        QStringLiteral("QMetaObject::activate"),
        QStringLiteral("QMetaCallEvent"),
        QStringLiteral("QObject::event"),
        // queues, event loops, thread start
        QStringLiteral("Platform::DispatchQueue"),
        QStringLiteral("Platform::Internal"),
        QStringLiteral("QEventLoop::exec"),
        QStringLiteral("QCoreApplication::notify"),
        QStringLiteral("QApplicationPrivate::notify_helper"),
        QStringLiteral("QThreadPrivate::start"),
        QStringLiteral("start_thread"),
        QStringLiteral("clone3"),
    };
    return names;
}

} // namespace Vodoziriru
