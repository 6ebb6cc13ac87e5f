#pragma once

#include "Vodoziriru/Flow/ErrorPool.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <memory>
#include <optional>

namespace Vodoziriru::FlowUI {

// The most recent error of an error pool, for an error banner: the error
// buffered when the model is made, then every error appended afterwards (on
// the main thread), until dismiss().
class ErrorsViewModel final : public ObservableObject
{
    Q_OBJECT
public:
    explicit ErrorsViewModel(std::shared_ptr<ErrorPool> pool, QObject *parent = nullptr);

    const std::shared_ptr<ErrorPool> &pool() const { return m_pool; }

    const std::optional<Error> &recentError() const { return m_recentError.get(); }
    void setRecentError(std::optional<Error> error) { m_recentError = std::move(error); }

    // The first 100 characters of the error's description; empty without an error.
    QString shortDescription() const;

    // Empties the pool's buffered error (the pool keeps it in its list) and hides the banner.
    void dismiss();

private:
    std::shared_ptr<ErrorPool> m_pool;
    Published<std::optional<Error>> m_recentError { this };
};

} // namespace Vodoziriru::FlowUI
