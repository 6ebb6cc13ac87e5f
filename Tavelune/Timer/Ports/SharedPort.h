#pragma once

#include <memory>

namespace Tavelune {

// The process-wide instance of a neighbouring service: a do-nothing `Default`
// until the component that owns the service installs its own. Main thread.
template <class T, class Default = T> class SharedPort
{
public:
    static T &get() { return *slot(); }
    static void set(std::shared_ptr<T> instance)
    {
        slot() = instance ? std::move(instance) : std::make_shared<Default>();
    }

private:
    static std::shared_ptr<T> &slot()
    {
        static std::shared_ptr<T> instance = std::make_shared<Default>();
        return instance;
    }
};

} // namespace Tavelune
