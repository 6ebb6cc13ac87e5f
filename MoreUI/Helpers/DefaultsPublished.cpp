#include "MoreUI/Helpers/DefaultsPublished.h"

#include <map>

namespace MoreUI {

void registerDefaultsSubscription(
    const QString &key, std::shared_ptr<Vodoziriru::Flow::Cancellable> subscription)
{
    static std::map<QString, std::shared_ptr<Vodoziriru::Flow::Cancellable>> registry;
    // The earlier subscription is released, and so cancelled, after the new
    // one is in place.
    std::swap(registry[key], subscription);
}

} // namespace MoreUI
