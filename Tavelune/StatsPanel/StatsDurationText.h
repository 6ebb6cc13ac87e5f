#pragma once

#include "Tavelune/StatsPanel/StatsTextStyle.h"

#include <QColor>
#include <QStringList>

#include <vector>

class QPainter;

namespace Tavelune {

// One piece of text of a laid-out line: its text, where it starts and its colour.
struct StatsTextRun
{
    QString text;
    qreal x = 0;
    QColor color;
};

// A duration text such as "2h 15min" set so that its numbers and units stand
// slightly apart: tokens (split at spaces) style.size / 6 apart and, within a
// token that is a number followed by a unit, the unit style.size / 12 after
// the (signed) number. Other tokens are set whole.
namespace StatsDurationText {

QStringList tokens(const QString &value);
// The signed number and the unit of a token; both empty when it is not a
// number followed by a unit.
std::pair<QString, QString> numberAndUnit(const QString &token);

// Runs from x = `left`, all in `color`; the width is the end of the last run.
std::vector<StatsTextRun> layout(
    const QString &value, const StatsTextStyle &style, const QColor &color, qreal left = 0);
qreal width(const QString &value, const StatsTextStyle &style);

} // namespace StatsDurationText

// Draws runs in `font` on one baseline.
void paintRuns(QPainter &painter, const std::vector<StatsTextRun> &runs, const QFont &font, qreal baseline);
// Where the last run ends.
qreal runsEnd(const std::vector<StatsTextRun> &runs, const QFont &font);

} // namespace Tavelune
