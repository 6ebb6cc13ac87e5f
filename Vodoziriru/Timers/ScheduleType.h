#pragma once

#include <QtGlobal>

namespace Vodoziriru {

// A clock rule of the scheduler: a fixed period, a local time of day every day
// or once, or the start of every day. The last three are the calendar kinds.
struct ScheduleType
{
    enum class Kind { every, everyDay, singleTimeAt, everyDayBeginning };

    Kind kind = Kind::everyDayBeginning;
    qint64 hrs = 0;
    qint64 mins = 0;
    qint64 sec = 0;
    bool skipFirst = false;

    static ScheduleType every(qint64 hrs, qint64 mins, qint64 sec, bool skipFirst)
    {
        return { Kind::every, hrs, mins, sec, skipFirst };
    }
    static ScheduleType everyDay(qint64 hrs, qint64 mins, qint64 sec)
    {
        return { Kind::everyDay, hrs, mins, sec };
    }
    static ScheduleType singleTimeAt(qint64 hrs, qint64 mins, qint64 sec)
    {
        return { Kind::singleTimeAt, hrs, mins, sec };
    }
    static ScheduleType everyDayBeginning() { return { Kind::everyDayBeginning }; }

    bool isCalendarKind() const { return kind != Kind::every; }
};

} // namespace Vodoziriru
