/*
 * Supplies the statistics page's fonts and turns moments into clock text. Fonts, formats and the
 * 12-hour answer are function-local statics, so a change of the default locale after first use
 * does not reach them. The format functions walk a pattern letter by letter, skipping text between
 * single quotes, and time() and hour() hand the shortened pattern to QLocale.
 */
#include "Tavelune/StatsPanel/StatsTextStyle.h"

#include "Tavelune/MainWindow/PanelFonts.h"

#include <QLocale>

namespace Tavelune {

const StatsTextStyle &StatsTextStyle::figure()
{
    static const StatsTextStyle style { PanelFonts::digits(23, QFont::DemiBold), 23 };
    return style;
}

const StatsTextStyle &StatsTextStyle::detail()
{
    static const StatsTextStyle style { PanelFonts::text(10, QFont::Medium), 10 };
    return style;
}

const StatsTextStyle &StatsTextStyle::mono()
{
    static const StatsTextStyle style { PanelFonts::digits(12), 12 };
    return style;
}

const QFont &StatsTextStyle::captionFont()
{
    static const QFont font = PanelFonts::text(9, QFont::DemiBold);
    return font;
}

const QFont &StatsTextStyle::bodyFont()
{
    static const QFont font = PanelFonts::text(12);
    return font;
}

const QFont &StatsTextStyle::smallFont()
{
    static const QFont font = PanelFonts::text(9);
    return font;
}

namespace StatsTimeFormat {

namespace {

const QString &shortFormat()
{
    static const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    return format;
}

} // namespace

// A doubled quote flips the flag twice and so leaves the quoting state as it was.
bool hasDayPeriod(const QString &timeFormat)
{
    bool quoted = false;
    for (const QChar c : timeFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

namespace {

// The format without the fields named in `dropped`, each with the separator
// before it ("h:mm:ss AP" without seconds is "h:mm AP").
QString withoutFields(const QString &timeFormat, QStringView dropped)
{
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < timeFormat.size(); ++i) {
        const QChar c = timeFormat[i];
        if (c == u'\'')
            quoted = !quoted;
        // Dropping a field also removes the colons or dots already kept before it: "HH.mm.ss"
        // reaches the first s with "HH.mm." kept, which becomes "HH.mm".
        if (!quoted && dropped.contains(c)) {
            while (!kept.isEmpty() && (kept.back() == u':' || kept.back() == u'.'))
                kept.chop(1);
            continue;
        }
        kept += c;
    }
    // Removed fields can leave spaces at the ends or doubled inside, and this trims and collapses
    // them.
    return kept.simplified();
}

} // namespace

QString hourOnlyFormat(const QString &timeFormat)
{
    return withoutFields(timeFormat, u"msz");
}

QString hoursAndMinutesFormat(const QString &timeFormat)
{
    return withoutFields(timeFormat, u"sz");
}

QString time(const QDateTime &moment)
{
    // Only the pattern is cached; the moment is converted to local time on each call.
    static const QString format = hoursAndMinutesFormat(shortFormat());
    return QLocale().toString(moment.toLocalTime().time(), format);
}

QString hour(const QDateTime &moment)
{
    static const QString format = hourOnlyFormat(shortFormat());
    return QLocale().toString(moment.toLocalTime().time(), format);
}

bool uses12HourClock()
{
    static const bool twelve = hasDayPeriod(shortFormat());
    return twelve;
}

} // namespace StatsTimeFormat

} // namespace Tavelune
