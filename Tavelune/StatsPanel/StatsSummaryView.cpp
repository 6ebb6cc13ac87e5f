/*
 * Paints a day's totals as four captioned columns and describes the same columns to assistive
 * technology. setDaily stores the figures and asks for a repaint; paintContent and
 * accessibleElement both read them from there. Both also take their positions from columnLefts, so
 * the accessible rectangles match the painted columns. A column is known by its index from 0 to 3,
 * which has to mean the same in the captions, the widths, the painting and the accessible values.
 */
#include "Tavelune/StatsPanel/StatsSummaryView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/StatsDurationUnit.h"
#include "Tavelune/StatsPanel/StatsCaption.h"
#include "Tavelune/StatsPanel/StatsDurationText.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tavelune {

namespace {

// In column order: the position of a key here decides which figure it stands above.
const char *const captionKeys[4]
    = { "stats_focus_time", "stats_break_balance", "stats_sessions", "stats_extra_focus" };

} // namespace

StatsSummaryView::StatsSummaryView(QWidget *parent)
    : StatsCard(parent)
    , m_daily(DailyStats::empty(QString()))
{
    StatsAccessibleElements::installFactory();
    // The height is built from constants, so it can be fixed before there is any data. Called from
    // a constructor, sizeHint resolves to this class's version.
    setFixedHeight(sizeHint().height());
}

QSize StatsSummaryView::sizeHint() const
{
    // The sum holds no gaps, so at this width the columns stand side by side; the width is rounded
    // up so that no column loses a fraction.
    qreal width = 2 * horizontalPadding;
    for (qreal column : columnWidths)
        width += column;
    return QSize(int(std::ceil(width)), int(2 * verticalPadding + captionHeight + rowSpacing + valueHeight));
}

void StatsSummaryView::setDaily(const DailyStats &daily)
{
    // Equal figures cause no repaint.
    if (daily == m_daily)
        return;
    m_daily = daily;
    update();
}

std::array<qreal, 4> StatsSummaryView::columnLefts() const
{
    const QRectF content = contentRect();
    qreal columns = 0;
    for (qreal column : columnWidths)
        columns += column;
    // The spare width is shared by the three gaps, which puts the last column at the right edge:
    // columns of 280 in a content of 340 leave gaps of 20. In a narrower content the gap stays 0
    // and the columns run past the edge instead of overlapping.
    const qreal gap = std::max<qreal>(0, (content.width() - columns) / 3);
    std::array<qreal, 4> lefts {};
    qreal x = content.left();
    for (size_t i = 0; i < 4; ++i) {
        lefts[i] = x;
        x += columnWidths[i] + gap;
    }
    return lefts;
}

void StatsSummaryView::paintContent(QPainter &painter)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QRectF content = contentRect();
    const auto lefts = columnLefts();
    for (size_t i = 0; i < 4; ++i) {
        StatsCaption::paint(painter, QRectF(lefts[i], content.top(), columnWidths[i], captionHeight),
            MoreUI::localized(QString::fromLatin1(captionKeys[i])), Qt::AlignHCenter);
    }

    const StatsTextStyle &style = StatsTextStyle::figure();
    const QFontMetricsF metrics(style.font);
    // One baseline for all four figures, found from the top of the value line by the font's
    // ascent.
    const qreal baseline = content.top() + captionHeight + rowSpacing + metrics.ascent();
    const QColor muted = palette.textSecondary;
    // Each column's runs, centred in the column.
    const auto centred = [&](std::vector<StatsTextRun> runs, size_t column) {
        // Runs are laid out from 0, so their end is their width. In a column at 100 that is 80
        // wide, runs ending at 50 shift by 100 + 15 = 115. The runs are a copy, so shifting them
        // does not affect the caller.
        const qreal width = runsEnd(runs, style.font);
        const qreal shift = lefts[column] + (columnWidths[column] - width) / 2;
        for (StatsTextRun &run : runs)
            run.x += shift;
        paintRuns(painter, runs, style.font, baseline);
    };
    // A total of zero is drawn in the muted colour; the break time and both session counts follow
    // the same rule.
    centred(StatsDurationText::layout(formatDuration(m_daily.focusTimeSec), style,
                m_daily.focusTimeSec > 0 ? palette.focus : muted),
        0);
    centred(StatsDurationText::layout(formatDuration(m_daily.breakTimeSec), style,
                m_daily.breakTimeSec > 0 ? palette.breakTime : muted),
        1);
    const QString focusCount = QString::number(m_daily.focusSessionCount);
    // The counts and the slash are separate runs because their colours differ, so each starts
    // where the advances of the runs before it end.
    const qreal slashX = metrics.horizontalAdvance(focusCount);
    centred({ { focusCount, 0, m_daily.focusSessionCount > 0 ? palette.focus : muted },
                { QStringLiteral("/"), slashX, palette.textPrimary },
                { QString::number(m_daily.breakSessionCount), slashX + metrics.horizontalAdvance(u'/'),
                    m_daily.breakSessionCount > 0 ? palette.breakTime : muted } },
        2);
    // Tests whether there is a value, not whether it is above zero: an extra focus of 0 is drawn
    // as a duration, and only a missing one as a dash.
    if (m_daily.extraFocusSec)
        centred(
            StatsDurationText::layout(formatDuration(*m_daily.extraFocusSec), style, palette.overtime), 3);
    else
        centred({ { QStringLiteral("\u2014"), 0, muted } }, 3);
}

StatsAccessibleElement StatsSummaryView::accessibleElement(int index) const
{
    const auto lefts = columnLefts();
    const QRectF content = contentRect();
    StatsAccessibleElement e;
    // The index is used unchecked on arrays of four, so callers must keep it within 0 to 3.
    e.name = MoreUI::localized(QString::fromLatin1(captionKeys[index]));
    // Covers the caption and the figure together, over the full height of the content.
    e.rect
        = QRectF(lefts[size_t(index)], content.top(), columnWidths[index], content.height()).toAlignedRect();
    switch (index) {
    case 0:
        e.value = formattedDuration(m_daily.focusTimeSec);
        break;
    case 1:
        e.value = formattedDuration(m_daily.breakTimeSec);
        break;
    case 2:
        // The painted counts are told apart only by colour and order, so here each is put into
        // words.
        e.value = joinedNonEmpty(
            { focusSessionsText(m_daily.focusSessionCount), breakSessionsText(m_daily.breakSessionCount) });
        break;
    default:
        // A missing value is read out as a phrase in place of the painted dash.
        e.value = m_daily.extraFocusSec ? formattedDuration(*m_daily.extraFocusSec)
                                        : MoreUI::localized("stats_a11y_no_data");
        break;
    }
    return e;
}

} // namespace Tavelune
