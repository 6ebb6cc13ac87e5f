/*
 * Builds the CSV text in one pass over the sessions, taken in order of their start. What rows have
 * in common (project titles, zone formatters, status and reason texts) is prepared as finished
 * bytes, so a row is mostly appending. Database texts go through appendTextField, while dates,
 * minutes and enum texts are written bare.
 */
#include "Tavelune/StatsExport/StatsExport.h"

#include "Vodoziriru/Extensions/ISO8601DateFormatter.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>

namespace Tavelune::StatsExport {

namespace {

constexpr char header[]
    = "date,start,end,type,planned_min,active_min,status,stop_reason,project,timezone,legacy\r\n";

// The UTF-8 of a text; ASCII, the usual case, is copied without a conversion.
QByteArray utf8(const QString &text)
{
    // Below 0x80 a UTF-16 unit and its UTF-8 byte have the same value, so the second loop may
    // simply narrow each one.
    const QChar *chars = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        if (chars[i].unicode() >= 0x80)
            return text.toUtf8();
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(chars[i].unicode());
    return bytes;
}

// A text from the database as a field: an apostrophe in front of what a
// spreadsheet would take for a formula, then quotes around anything that holds
// a separator, a quote or a line break.
void appendTextField(QByteArray &out, const QString &text)
{
    QByteArray bytes = utf8(text);
    if (!bytes.isEmpty()) {
        const char first = bytes.front();
        if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r')
            bytes.prepend('\'');
    }
    // Judged after the apostrophe is in place, so that it lands inside the quotes: =1,2 becomes
    // "'=1,2". The semicolon counts because some spreadsheets split on it.
    const bool quoted = std::any_of(bytes.cbegin(), bytes.cend(),
        [](char c) { return c == ',' || c == ';' || c == '"' || c == '\n' || c == '\r'; });
    if (!quoted) {
        out += bytes;
        return;
    }
    out += '"';
    for (char c : bytes) {
        // A quote inside the field is doubled: say "hi" becomes "say ""hi""".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

QByteArray textField(const QString &text)
{
    QByteArray field;
    appendTextField(field, text);
    return field;
}

// One decimal with a point whatever the locale: 89 seconds give 1.5, 300 give 5.0. The buffer fits
// any qint64, whose minutes have at most 18 digits before the point.
void appendMinutes(QByteArray &out, qint64 seconds)
{
    char text[64];
    const auto r
        = std::to_chars(text, text + sizeof text, double(seconds) / 60.0, std::chars_format::fixed, 1);
    out.append(text, r.ptr - text);
}

void appendDate(QByteArray &out, const Vodoziriru::ISO8601DateFormatter &formatter, const QDateTime &date)
{
    char text[Vodoziriru::ISO8601DateFormatter::maxLength];
    out.append(text, formatter.write(date, text));
}

// What one distinct `timezone` text of an export needs: its formatter and its
// finished field.
struct Zone
{
    Vodoziriru::ISO8601DateFormatter formatter;
    QByteArray field;
};

} // namespace

QByteArray csvData(const QList<TimerSession> &sessions, const QList<StatsProject> &projects)
{
    QHash<QUuid, QByteArray> titles;
    titles.reserve(projects.size());
    // The first project with an id names it; a later one with the same id is ignored.
    for (const StatsProject &p : projects)
        if (!titles.contains(p.id))
            titles.insert(p.id, textField(p.title));

    std::vector<std::pair<qint64, qsizetype>> order; // (start, position), sorted stably by start
    order.reserve(size_t(sessions.size()));
    // Pairs of start and position are sorted, so the sessions themselves are neither copied nor
    // moved.
    for (qsizetype i = 0; i < sessions.size(); ++i)
        order.emplace_back(sessions[i].startedAt.toMSecsSinceEpoch(), i);
    std::stable_sort(
        order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // Keyed by the text as stored. An unknown name gets the current zone's formatter, but its
    // field still shows the stored text.
    QHash<QString, Zone> zones;
    const QTimeZone current = QTimeZone::systemTimeZone();
    // The reference holds only until the next insertion, which may move the entries; the loop
    // below asks again at each change of name.
    auto zoneFor = [&](const QString &name) -> const Zone & {
        auto it = zones.find(name);
        if (it == zones.end()) {
            const QTimeZone zone = timeZoneNamed(name).value_or(current);
            it = zones.insert(name,
                { Vodoziriru::ISO8601DateFormatter(Vodoziriru::ISO8601DateFormatter::Fraction::none, zone),
                    textField(name) });
        }
        return *it;
    };

    auto rawTexts
        = [](auto... cases) { return std::array<QByteArray, sizeof...(cases)> { utf8(toString(cases))... }; };
    // Indexed below by the enum's value, so both lists must name every value in the order of its
    // declaration.
    const auto statusTexts = rawTexts(
        SessionStatus::running, SessionStatus::completed, SessionStatus::shortened, SessionStatus::cancelled);
    const auto reasonTexts = rawTexts(SessionStopReason::manual, SessionStopReason::auto_,
        SessionStopReason::appClosed, SessionStopReason::reset);

    QByteArray out;
    out.reserve(3 + qsizetype(sizeof header) + sessions.size() * 160);
    out += "\xEF\xBB\xBF";
    out += header;
    const Zone *zone = nullptr;
    const QString *zoneName = nullptr;
    for (const auto &[start, index] : order) {
        const TimerSession &s = sessions[index];
        // Neighbours in the same zone skip the hash lookup. Both pointers stay good because the
        // sessions are not changed here.
        if (!zoneName || *zoneName != s.timezone) {
            zone = &zoneFor(s.timezone);
            zoneName = &s.timezone;
        }
        appendTextField(out, s.localDateKey);
        out += ',';
        appendDate(out, zone->formatter, s.startedAt);
        out += ',';
        // Without an end the cell stays empty; the comma after it comes with the type text, so the
        // row keeps its eleven columns.
        if (s.endedAt)
            appendDate(out, zone->formatter, *s.endedAt);
        out += s.type == SessionType::break_ ? ",break," : ",focus,";
        appendMinutes(out, s.plannedDurationSec);
        out += ',';
        if (s.activeDurationSec)
            appendMinutes(out, *s.activeDurationSec);
        out += ',';
        out += statusTexts[size_t(s.status)];
        out += ',';
        if (s.stopReason)
            out += reasonTexts[size_t(*s.stopReason)];
        out += ',';
        // An id that no project has leaves the cell empty.
        if (s.projectId)
            if (const auto it = titles.constFind(*s.projectId); it != titles.cend())
                out += *it;
        out += ',';
        out += zone->field;
        out += s.legacy ? ",true\r\n" : ",false\r\n";
    }
    return out;
}

} // namespace Tavelune::StatsExport
