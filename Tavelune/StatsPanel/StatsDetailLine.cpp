/*
 * Lays out detail items from left to right as coloured text runs, each with its own x position.
 * Measuring and painting both go through layout(), so a width measured for right alignment matches
 * what is painted in the same style.
 */
#include "Tavelune/StatsPanel/StatsDetailLine.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/StatsDurationUnit.h"

#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QFontMetricsF>

namespace Tavelune {

namespace {

// Collects the runs while x marks where the next piece begins; gaps are made by moving x without
// adding a run.
struct LineBuilder
{
    const StatsTextStyle &style;
    QFontMetricsF metrics;
    std::vector<StatsTextRun> runs;
    qreal x;

    void text(const QString &piece, const QColor &color)
    {
        runs.push_back({ piece, x, color });
        x += metrics.horizontalAdvance(piece);
    }
    void durationText(qint64 seconds, const QColor &color)
    {
        auto pieces = StatsDurationText::layout(formatDuration(seconds), style, color, x);
        // A duration may consist of several runs, so x moves on to the end of the last; with no
        // runs it stays where it was.
        x = pieces.empty() ? x : runsEnd(pieces, style.font);
        runs.insert(
            runs.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    }
};

} // namespace

std::vector<StatsTextRun> StatsDetailLine::layout(const std::vector<StatsDetailItem> &items,
    const StatsTextStyle &style, const FocusPalette &palette, bool increasedContrast, qreal left)
{
    using K = StatsDetailItem::Kind;
    LineBuilder line { style, QFontMetricsF(style.font), {}, left };
    const QColor lineColor = palette.textSecondary;
    QColor separator = palette.textSecondary;
    // For an opaque text colour the separator's alpha is 0.5, or 0.68 with increased contrast.
    separator.setAlphaF(separator.alphaF() * (increasedContrast ? 0.68 : 0.5));
    bool first = true;
    for (const StatsDetailItem &item : items) {
        // The exchange yields true just once, so a dot goes before each item except the first. At
        // a style size of 12 it has a gap of 4 on either side.
        if (!std::exchange(first, false)) {
            line.x += style.size / 3;
            line.text(QStringLiteral("\u00B7"), separator);
            line.x += style.size / 3;
        }
        switch (item.kind) {
        case K::range:
            line.text(item.text, lineColor);
            // The dash is set tighter than the dot: 1.5 on each side at size 12.
            line.x += style.size * 0.125;
            line.text(QStringLiteral("\u2013"), lineColor);
            line.x += style.size * 0.125;
            line.text(item.end, lineColor);
            break;
        case K::duration:
            line.durationText(item.value, item.color);
            break;
        case K::extra:
            line.durationText(item.value, palette.overtime);
            break;
        case K::word:
            line.text(item.text, lineColor);
            break;
        case K::sessionCounts:
            line.text(QString::number(item.value), palette.focus);
            line.text(QStringLiteral("/"), lineColor);
            line.text(QString::number(item.breaks), palette.breakTime);
            break;
        case K::labeled:
            line.text(item.text, lineColor);
            line.x += style.size * 0.25;
            line.durationText(item.value, item.color);
            break;
        }
    }
    // The runs are a member of the local builder, so without the explicit move they would be
    // copied.
    return std::move(line.runs);
}

qreal StatsDetailLine::width(const std::vector<StatsDetailItem> &items, const StatsTextStyle &style)
{
    // Contrast changes only the separator's alpha, never a position, so the width holds for both
    // settings.
    return runsEnd(layout(items, style, ThemeManager::shared().palette(), false), style.font);
}

void StatsDetailLine::paint(QPainter &painter, const std::vector<StatsDetailItem> &items,
    const StatsTextStyle &style, qreal left, qreal baseline)
{
    paintRuns(painter,
        layout(items, style, ThemeManager::shared().palette(),
            MoreUI::AccessibilityFlags::shared().increasedContrast(), left),
        style.font, baseline);
}

} // namespace Tavelune
