/*
 * Names the calling context for log lines by asking the dispatch queue first and the thread
 * second, so work run by a queue is known by that queue's label.
 */
#include "Vodoziriru/Locks/Thread+.h"

#include "Platform/DispatchQueue.h"

#include <QThread>

namespace Vodoziriru::Thread {

QString dbgName()
{
    if (const auto queue = Platform::DispatchQueue::current())
        return queue->label();
    const QThread *thread = QThread::currentThread();
    const QString name = thread ? thread->objectName() : QString();
    const auto id = reinterpret_cast<quintptr>(QThread::currentThreadId());
    if (name.isEmpty())
        return QStringLiteral("<Thread 0x%1>").arg(id, 0, 16);
    return QStringLiteral("<Thread 0x%1>{name = %2}").arg(id, 0, 16).arg(name);
}

} // namespace Vodoziriru::Thread
