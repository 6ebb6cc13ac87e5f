/*
 * Turns the stored reason into a log line and an alert key: a refused file answers for itself,
 * while a system error gives its own text.
 */
#include "Tavelune/StatsExport/ImportFailure.h"

namespace Tavelune::StatsExport {

QString ImportFailure::description() const
{
    if (const auto *refused = std::get_if<ImportError>(&reason))
        return refused->description();
    return std::get<Vodoziriru::Error>(reason).localizedDescription();
}

QString ImportFailure::messageKey() const
{
    if (const auto *refused = std::get_if<ImportError>(&reason))
        return refused->messageKey();
    return ImportError::notReadable().messageKey();
}

} // namespace Tavelune::StatsExport
