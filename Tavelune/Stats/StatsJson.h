#pragma once

#include "Tavelune/Stats/LegacySession.h"
#include "Tavelune/Stats/SessionTombstone.h"
#include "Tavelune/Stats/StatsProject.h"
#include "Tavelune/Stats/TimerSession.h"
#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/JsonPullReader.h"
#include "Vodoziriru/Extensions/JsonTextWriter.h"

#include <QByteArray>

#include <vector>

// Strict JSON coding of the statistics records: keys are the field names,
// absent optional fields are left out, every required field must be present
// with a value of its type. Dates follow the coding pass's date strategy; the
// statistics files use JsonDateStrategy::iso8601.
namespace Tavelune {

QJsonValue toJson(const TimerSession &session);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimerSession &out);

QJsonValue toJson(const StatsProject &project);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, StatsProject &out);

QJsonValue toJson(const SessionTombstone &tombstone);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, SessionTombstone &out);

// The same records read straight from the text, dates always as iso8601. Each
// read takes the reader's next value whole, whatever it holds, and answers
// whether it was a record that decodes as the functions above decode it; a
// repeated key counts with its last value.
class RepeatedTexts;
struct SessionTexts;
bool read(Vodoziriru::JsonPullReader &reader, TimerSession &out, SessionTexts &texts);
bool read(Vodoziriru::JsonPullReader &reader, StatsProject &out);
bool read(Vodoziriru::JsonPullReader &reader, SessionTombstone &out);

// The texts that repeat from record to record, made once and shared by every
// record holding them. It remembers the last few texts it made.
class RepeatedTexts
{
public:
    QString text(const Vodoziriru::JsonPullReader::String &string);

private:
    struct Entry
    {
        QByteArray written;
        QString text;
    };
    std::vector<Entry> m_recent;
    size_t m_next = 0;
};

// One per list of sessions: zones, day keys and labels each repeat.
struct SessionTexts
{
    RepeatedTexts zones, dayKeys, labels;
};

// The same records written straight as text, members as toJson has them and
// dates always as iso8601. A record with an invalid date is not written and
// fails with invalidDateEncodingError(), the failure toJson's coding pass ends with.
Vodoziriru::Result<void> write(Vodoziriru::JsonTextWriter &writer, const TimerSession &session);
Vodoziriru::Result<void> write(Vodoziriru::JsonTextWriter &writer, const StatsProject &project);
Vodoziriru::Result<void> write(Vodoziriru::JsonTextWriter &writer, const SessionTombstone &tombstone);

QJsonValue toJson(LegacySessionType type);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySessionType &out);
QJsonValue toJson(const LegacySession &session);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySession &out);

} // namespace Tavelune
