#pragma once

#include <QDate>
#include <QString>

namespace MoreUI {

// The date in the default locale's medium style, without the time: "Dec 17,
// 2026" in English, "17 дек. 2026 г." in Russian.
QString currentDateString(const QDate &date);

} // namespace MoreUI
