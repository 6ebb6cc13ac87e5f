/*
 * Rethrows the exception being handled to sort it by type, keeping an Error unchanged and wrapping
 * others with code 0.
 */
#include "Vodoziriru/Extensions/Result+.h"

namespace Vodoziriru::detail {

Error errorFromCurrentException()
{
    try {
        // Valid only while an exception is being handled; otherwise it calls std::terminate.
        throw;
    } catch (const Error &error) {
        return error;
    } catch (const std::exception &exception) {
        return Error(QStringLiteral("std::exception"), 0,
            { { QString::fromLatin1(NSLocalizedDescriptionKey), QString::fromUtf8(exception.what()) } });
    } catch (...) {
        return Error(QStringLiteral("unknown"), 0,
            { { QString::fromLatin1(NSLocalizedDescriptionKey), QStringLiteral("unknown exception") } });
    }
}

} // namespace Vodoziriru::detail
