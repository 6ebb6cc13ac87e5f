#pragma once

#include <QString>

namespace Tavelune {

// The short hour and minute unit texts of the duration texts, looked up once
// per locale and kept in one process-wide entry under a lock.
namespace StatsDurationUnit {

struct Units
{
    QString localeIdentifier;
    QString hour;
    QString minute;
};

// The texts for the current locale; a change of locale refills the entry.
Units units();

} // namespace StatsDurationUnit

// Hours and minutes with the short unit texts ("1h 5min"); leftover seconds are
// dropped, anything under a minute and any negative value reads as 0 minutes,
// and there is no unit above hours.
QString formatDuration(qint64 seconds);

} // namespace Tavelune
