/*
 * Ties change notices to the application's thread, moving new objects there and choosing between
 * direct and queued emission.
 */
#include "Vodoziriru/Flow/ObservableObject.h"

#include <QCoreApplication>
#include <QThread>

namespace Vodoziriru {

ObservableObject::ObservableObject(QObject *parent)
    : QObject(parent)
{
    const auto *app = QCoreApplication::instance();
    // QObject::moveToThread() fails for an object that has a parent, so only parentless ones are
    // moved.
    if (!parent && app && thread() != app->thread())
        moveToThread(app->thread());
}

void ObservableObject::sendObjectWillChange()
{
    const auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        Q_EMIT objectWillChange();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT objectWillChange(); }, Qt::QueuedConnection);
}

} // namespace Vodoziriru
