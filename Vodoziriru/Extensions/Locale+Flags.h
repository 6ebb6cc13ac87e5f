#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Vodoziriru {

// The two-letter upper-case region codes that the locale database knows.
const QStringList &isoRegionCodes();

// The flag emoji of a known region code ("DE" gives U+1F1E9 U+1F1EA): its
// letters as regional indicator symbols. Absent for codes not in
// isoRegionCodes(), which compares exactly ("de" is unknown).
std::optional<QString> flagEmoji(const QString &forRegionCode);

} // namespace Vodoziriru
