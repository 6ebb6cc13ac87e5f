/*
 * Keeps the process-wide Notifications in one function-local static slot; main() gives it a
 * factory for the instance, and setMain() hands it another.
 */
#include "Vodoziriru/Flow/Notifications.h"

namespace Vodoziriru::Flow {

namespace {
ReplaceableShared<Notifications> &mainSlot()
{
    static ReplaceableShared<Notifications> slot;
    return slot;
}
} // namespace

std::shared_ptr<Notifications> Notifications::main()
{
    return mainSlot().get([] { return std::make_shared<Notifications>(); });
}

void Notifications::setMain(std::shared_ptr<Notifications> notifications)
{
    mainSlot().set(std::move(notifications));
}

} // namespace Vodoziriru::Flow
