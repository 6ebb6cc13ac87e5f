/*
 * Splits a duration text at its spaces, measures the pieces in the style's font and turns them
 * into positioned, coloured runs that paintRuns() can draw later. width() lays the text out the
 * same way and asks runsEnd() where it stops, so measured and painted widths agree as long as both
 * use the same font. An empty text gives no runs and a width of 0.
 */
#include "Tavelune/StatsPanel/StatsDurationText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tavelune {

QStringList StatsDurationText::tokens(const QString &value)
{
    return value.split(u' ', Qt::SkipEmptyParts);
}

std::pair<QString, QString> StatsDurationText::numberAndUnit(const QString &token)
{
    const bool signed_
        = !token.isEmpty() && (token[0] == u'+' || token[0] == u'-' || token[0] == QChar(0x2212));
    qsizetype end = signed_ ? 1 : 0;
    const qsizetype digitsStart = end;
    while (end < token.size() && token[end].isNumber())
        ++end;
    // A token without digits ("h") or with nothing after them ("15") gives two empty strings, and
    // layout() then sets it whole.
    if (end == digitsStart || end == token.size())
        return {};
    return { token.left(end), token.mid(end) };
}

std::vector<StatsTextRun> StatsDurationText::layout(
    const QString &value, const StatsTextStyle &style, const QColor &color, qreal left)
{
    const QFontMetricsF metrics(style.font);
    std::vector<StatsTextRun> runs;
    qreal x = left;
    bool first = true;
    for (const QString &token : tokens(value)) {
        if (!std::exchange(first, false))
            x += style.size / 6;
        const auto [number, unit] = numberAndUnit(token);
        if (number.isEmpty()) {
            runs.push_back({ token, x, color });
            x += metrics.horizontalAdvance(token);
            continue;
        }
        // At size 12, "2h 15min" puts the "h" 1 after the end of the "2", and the "15" 2 after the
        // end of the "h".
        runs.push_back({ number, x, color });
        x += metrics.horizontalAdvance(number) + style.size / 12;
        runs.push_back({ unit, x, color });
        x += metrics.horizontalAdvance(unit);
    }
    return runs;
}

qreal StatsDurationText::width(const QString &value, const StatsTextStyle &style)
{
    return runsEnd(layout(value, style, {}), style.font);
}

void paintRuns(QPainter &painter, const std::vector<StatsTextRun> &runs, const QFont &font, qreal baseline)
{
    painter.setFont(font);
    for (const StatsTextRun &run : runs) {
        painter.setPen(run.color);
        painter.drawText(QPointF(run.x, baseline), run.text);
    }
}

qreal runsEnd(const std::vector<StatsTextRun> &runs, const QFont &font)
{
    if (runs.empty())
        return 0;
    return runs.back().x + QFontMetricsF(font).horizontalAdvance(runs.back().text);
}

} // namespace Tavelune
