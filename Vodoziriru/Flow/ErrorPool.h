#pragma once

#include "Vodoziriru/Flow/ErrorFlow.h"
#include "Vodoziriru/Flow/Signal.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <memory>
#include <vector>

namespace Vodoziriru {

// Where the failures of one pool's work end up: every error is kept, and the
// most recent one is published on the main queue by a signal that replays it
// to late subscribers until clearRecent().
class ErrorPool final : public ErrorFlow, public std::enable_shared_from_this<ErrorPool>
{
public:
    ErrorPool();
    static std::shared_ptr<ErrorPool> create() { return std::make_shared<ErrorPool>(); }

    std::vector<Error> errors() const { return m_errors.read(); }
    const std::shared_ptr<Flow::Signal<Error>> &recentError() const { return m_recentError; }

    void clearRecent();
    void append(const Error &error) override;
    void forwardErrors(const std::shared_ptr<ErrorFlow> &to) override;

private:
    LockedVar<std::vector<Error>> m_errors;
    std::shared_ptr<Flow::Signal<Error>> m_recentError;
};

} // namespace Vodoziriru
