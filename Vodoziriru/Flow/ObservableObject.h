#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>

namespace Vodoziriru {

// The one observable-object base of the program. Documents, models and view
// models derive from it; views connect objectWillChange() to their refresh.
//
// - objectWillChange() is emitted on the main thread AFTER the change is in
//   place (the name is historical), so a receiver reads the new state.
// - Every ObservableObject lives on the main thread: one made on another thread
//   is moved there at construction.
// - sendObjectWillChange() emits at once on the main thread and on a later turn
//   of the main event loop from any other thread; nothing is sent for an
//   object deleted meanwhile.
// - Published<T> members (Published.h) call sendObjectWillChange() on every
//   assignment, also of an equal value.
class ObservableObject : public QObject
{
    Q_OBJECT
public:
    explicit ObservableObject(QObject *parent = nullptr);

    void sendObjectWillChange();

Q_SIGNALS:
    void objectWillChange();
};

// An observable object owned through std::shared_ptr: released on the main
// thread at once, from any other thread on the main event loop's next turn.
template <class T, class... Args>
requires std::derived_from<T, ObservableObject> std::shared_ptr<T> makeObservable(Args &&...args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T *object) {
        const auto *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == object->thread())
            delete object;
        else
            object->deleteLater();
    });
}

} // namespace Vodoziriru
