// Writing and reading machine date texts with a prepared pattern, against Qt's
// own ISO writer and reader as the baseline.
#include "Vodoziriru/Extensions/DatePattern.h"

#include <benchmark/benchmark.h>

namespace {

// Both write benchmarks format this one value, so their times can be compared.
const QDateTime instant(QDate(2024, 3, 5), QTime(14, 7, 9, 123), QTimeZone::utc());

void qtIsoWrite(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(instant.toString(Qt::ISODateWithMs));
}
BENCHMARK(qtIsoWrite);

void patternIsoWrite(benchmark::State &state)
{
    // Prepared outside the loop, so the time covers formatting alone and not the reading of the
    // pattern.
    const Vodoziriru::DatePattern pattern(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSS"));
    const QLocale c = QLocale::c();
    const QTimeZone utc = QTimeZone::utc();
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.format(instant, c, utc));
}
BENCHMARK(patternIsoWrite);

void qtIsoRead(benchmark::State &state)
{
    // With its offset taken off, 16:07:09.123 is 14:07:09.123 UTC, the same moment as the one
    // written above.
    const QString text = QStringLiteral("2024-03-05T16:07:09.123+02:00");
    for (auto _ : state)
        benchmark::DoNotOptimize(QDateTime::fromString(text, Qt::ISODateWithMs));
}
BENCHMARK(qtIsoRead);

void patternIsoRead(benchmark::State &state)
{
    const Vodoziriru::DatePattern pattern(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    // The same moment as in qtIsoRead, but with the offset written without a colon to suit the
    // pattern's Z.
    const QString text = QStringLiteral("2024-03-05T16:07:09.123+0200");
    const QLocale c = QLocale::c();
    const QTimeZone utc = QTimeZone::utc();
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.parse(text, c, utc));
}
BENCHMARK(patternIsoRead);

} // namespace

BENCHMARK_MAIN();
