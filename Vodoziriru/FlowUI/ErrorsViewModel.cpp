#include "Vodoziriru/FlowUI/ErrorsViewModel.h"

#include "Vodoziriru/Extensions/String+Positions.h"

namespace Vodoziriru::FlowUI {

namespace {
constexpr qsizetype kShortLength = 100;
} // namespace

ErrorsViewModel::ErrorsViewModel(std::shared_ptr<ErrorPool> pool, QObject *parent)
    : ObservableObject(parent)
    , m_pool(std::move(pool))
{
    const std::optional<Error> buffered = m_pool->recentError()->currentValue();
    m_recentError = buffered;
    // The signal replays its buffered error at subscription: drop exactly the
    // copy already shown, not an error appended in between.
    m_pool->recentError()->onUpdate(this, Platform::DispatchQueue::main(),
        [replay = std::make_shared<std::optional<Error>>(buffered)](
            ErrorsViewModel &model, const Error &error) {
            const bool replayed = *replay && **replay == error;
            replay->reset();
            if (!replayed)
                model.setRecentError(error);
        });
}

QString ErrorsViewModel::shortDescription() const
{
    if (!recentError())
        return QString();
    return first(recentError()->localizedDescription(), kShortLength);
}

void ErrorsViewModel::dismiss()
{
    m_pool->clearRecent();
    setRecentError(std::nullopt);
}

} // namespace Vodoziriru::FlowUI
