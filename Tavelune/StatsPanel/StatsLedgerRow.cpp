/*
 * Draws one ledger line from left to right and puts the same facts into words for assistive tools.
 * paint() moves a single x across the slots in `widths`, so lines given the same widths keep their
 * columns aligned. Recorded and live lines part ways after the start time and meet again at the
 * project dot and title. Colours and opacity come from small helpers that read only the row's own
 * fields and the palette, so a row must be filled in completely before it is painted.
 */
#include "Tavelune/StatsPanel/StatsLedgerRow.h"

#include "Tavelune/MainWindow/FocusPalette.h"
#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/Stats/StatsDurationUnit.h"
#include "Tavelune/StatsPanel/StatsDurationText.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ElidedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace L = StatsLedgerLayout;

namespace {

// The dot colour of a session without a project.
const QString freeFlowHex = QStringLiteral("#9B9BA0");

// Centres the ascent plus descent box in the line, then steps down by the ascent. With a line at
// top 0 and 22 high, ascent 12 and descent 4, the baseline is 3 + 12 = 15.
qreal baselineIn(const QRectF &line, const QFont &font)
{
    const QFontMetricsF metrics(font);
    return line.top() + (line.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

void paintDuration(QPainter &painter, const QString &text, qreal left, qreal baseline, const QColor &color)
{
    const StatsTextStyle &style = L::textStyle();
    paintRuns(painter, StatsDurationText::layout(text, style, color, left), style.font, baseline);
}

} // namespace

// The cancelled status is tested before the type, so a cancelled break takes the secondary colour,
// not the break colour.
QColor StatsLedgerRow::kindColor(const FocusPalette &palette) const
{
    if (session.status == SessionStatus::cancelled)
        return palette.textSecondary;
    return session.type == SessionType::break_ ? palette.breakTime : palette.focus;
}

// A difference counts from a full minute in either direction: 59 seconds stays secondary, while 60
// and -60 both stand out. A session without a delta stays secondary too.
QColor StatsLedgerRow::deltaColor(const FocusPalette &palette) const
{
    const std::optional<qint64> delta = L::delta(session);
    if (delta && std::abs(*delta) >= 60)
        return increasedContrast ? palette.textPrimary : palette.overtime;
    return palette.textSecondary;
}

// A live line is painted in full whatever its status; only recorded cancelled lines fade, and less
// so under increased contrast.
qreal StatsLedgerRow::opacity() const
{
    if (live || session.status != SessionStatus::cancelled)
        return 1;
    return increasedContrast ? 0.8 : 0.55;
}

// Repeats the offsets that paint() uses for the plan, arrow and actual columns, so a change to the
// column order or spacing must be made in both. The height is that of the text, centred in the
// line, not that of the row.
QRectF StatsLedgerRow::durationsRect(const QRectF &line) const
{
    const QFontMetricsF metrics(L::textStyle().font);
    const qreal height = metrics.ascent() + metrics.descent();
    const qreal left = line.left() + widths.time + L::columnSpacing;
    return { left, line.center().y() - height / 2, widths.plan + L::arrowWidth() + widths.actual, height };
}

QString StatsLedgerRow::projectTitle() const
{
    return project ? project->title : MoreUI::localized(QStringLiteral("project_free_flow"));
}

QString StatsLedgerRow::accessibilityLabel() const
{
    QStringList parts { L::clockText(session),
        MoreUI::localized(session.type == SessionType::break_ ? QStringLiteral("stats_type_break")
                                                              : QStringLiteral("stats_type_focus")) };
    const bool plan = L::hasPlan(session);
    if (plan)
        parts << MoreUI::localized("stats_a11y_planned.%@", formattedDuration(session.plannedDurationSec));
    // A live line ends here: it has a status in place of the actual time and the delta.
    if (live) {
        parts << MoreUI::localized(
            paused ? QStringLiteral("stats_ledger_paused") : QStringLiteral("stats_ledger_in_progress"));
        parts << projectTitle();
        return joinedNonEmpty(parts);
    }
    parts << MoreUI::localized(
        "stats_a11y_actual.%@", formattedDuration(session.activeDurationSec.value_or(0)));
    // Uses the same one-minute threshold as deltaColor(). The sign selects the wording and is then
    // dropped, so -120 is read as 120 seconds less.
    if (const std::optional<qint64> delta = L::delta(session); delta && std::abs(*delta) >= 60) {
        parts << (*delta < 0 ? MoreUI::localized("stats_a11y_less_time.%@", formattedDuration(-*delta))
                             : MoreUI::localized("stats_a11y_extra_time.%@", formattedDuration(*delta)));
    }
    parts << projectTitle();
    if (session.status == SessionStatus::shortened)
        parts << MoreUI::localized(QStringLiteral("stats_status_shortened"));
    else if (session.status == SessionStatus::cancelled)
        parts << MoreUI::localized(QStringLiteral("stats_status_cancelled"));
    return joinedNonEmpty(parts);
}

void StatsLedgerRow::paint(QPainter &painter, const QRectF &line, const FocusPalette &palette) const
{
    const StatsTextStyle &style = L::textStyle();
    const qreal baseline = baselineIn(line, style.font);
    painter.save();
    painter.setClipRect(line);
    // Multiplies with the opacity already set on the painter: 0.5 outside and 0.55 for a cancelled
    // line give 0.275.
    painter.setOpacity(painter.opacity() * opacity());
    painter.setFont(style.font);

    qreal x = line.left();
    painter.setPen(palette.textPrimary);
    painter.drawText(QPointF(x, baseline), L::clockText(session));
    x += widths.time + L::columnSpacing;

    if (live) {
        // The italic font stays on the painter after this branch; the title sets the upright one
        // again below.
        QFont italic = style.font;
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(palette.textSecondary);
        const QString status = MoreUI::localized(
            paused ? QStringLiteral("stats_ledger_paused") : QStringLiteral("stats_ledger_in_progress"));
        painter.drawText(QPointF(x, baseline), status);
        // The status stands in place of the duration and delta columns, so x moves on by its own
        // width instead of theirs.
        x += L::liveStatusWidth(widths) + L::columnSpacing;
    } else {
        const QColor kind = kindColor(palette);
        if (L::hasPlan(session)) {
            paintDuration(painter, formatDuration(session.plannedDurationSec), x, baseline, kind);
            painter.setPen(kind);
            const QString arrow(QChar(0x2192));
            // Centres the arrow in its slot: a slot of 20 and a glyph of 12 leave 4 on each side.
            const qreal arrowLeft = x + widths.plan
                + (L::arrowWidth() - QFontMetricsF(style.font).horizontalAdvance(arrow)) / 2;
            painter.drawText(QPointF(arrowLeft, baseline), arrow);
        }
        // The actual time keeps its place even when no plan was drawn, so it lines up with the
        // lines above and below.
        paintDuration(painter, formatDuration(session.activeDurationSec.value_or(0)),
            x + widths.plan + L::arrowWidth(), baseline, kind);
        if (outlined()) {
            painter.save();
            QPen dash(palette.textPrimary, 1);
            dash.setDashPattern({ 2, 2 });
            dash.setMiterLimit(10);
            painter.setPen(dash);
            painter.setBrush(Qt::NoBrush);
            painter.setRenderHint(QPainter::Antialiasing);
            // The half-point inset keeps the one-point pen inside the rectangle instead of
            // straddling its edge.
            painter.drawRoundedRect(durationsRect(line).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            painter.restore();
        }
        x += widths.plan + L::arrowWidth() + widths.actual + L::columnSpacing;

        const QString delta = L::deltaText(L::delta(session));
        // Aligns the delta to the right of its slot: a text of 30 in a slot of 40 starts 10 in.
        const qreal deltaLeft = x + widths.delta - L::durationWidth(delta);
        paintDuration(painter, delta, deltaLeft, baseline, deltaColor(palette));
        x += widths.delta + L::columnSpacing;
    }

    // The project: a leading 2 points, the dot, 6 points, the title.
    x += 2;
    const qreal reserve = reservesActionsSlot && !live ? actionsReserve : 0;
    // The reserve comes off after the minimum is applied, so a hovered title can get less than
    // projectMinWidth. With 40 points left, the width is 60 - 24 = 36, and the clip cuts what
    // passes the line's end.
    const qreal projectWidth = std::max(projectMinWidth, line.right() - x) - reserve;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(projectColor(project ? project->colorHex : freeFlowHex).toQColor());
    painter.drawEllipse(QRectF(x, line.center().y() - dotSize / 2, dotSize, dotSize));
    const qreal titleLeft = x + dotSize + 6;
    painter.setFont(style.font);
    painter.setPen(palette.textPrimary);
    // The dot and its gap take 11 points of the width, so the narrowest case leaves 36 - 11 = 25
    // for the title. The floor of 0 matters only if those constants change.
    const QString title = MoreUI::elidedRight(
        QFontMetricsF(style.font), projectTitle(), std::max<qreal>(0, x + projectWidth - titleLeft));
    painter.drawText(QPointF(titleLeft, baseline), title);
    painter.restore();
}

} // namespace Tavelune
