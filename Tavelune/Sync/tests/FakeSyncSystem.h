#pragma once

#include "Tavelune/Sync/CloudSyncAvailability.h"

#include <QTest>

#include <functional>
#include <optional>
#include <vector>

// The availability's surroundings, driven by the test: an identity flag, a
// container that appears when told, and retries that run when the test says.
struct FakeSystem
{
    bool identity = false;
    std::optional<QString> container;
    int lookups = 0;
    std::vector<std::function<void()>> pending;

    Tavelune::CloudSyncAvailability::Environment environment()
    {
        return { [this] { return identity; },
            [this] {
                ++lookups;
                return container;
            },
            [this](std::chrono::milliseconds delay, std::function<void()> work) {
                QCOMPARE(delay, std::chrono::milliseconds(5000));
                pending.push_back(std::move(work));
            } };
    }
    void runPending()
    {
        auto due = std::move(pending);
        pending.clear();
        for (auto &work : due)
            work();
    }
};
