/*
 * Shows two small figures under a title, recomputed when either model signals a change. refresh()
 * builds a Face from the models and the recorded statistics, compares it with the one shown and,
 * if it differs, updates the texts and asks for a repaint of the area affected. Painting reads
 * that stored Face, the prepared texts and the theme, so the models are not queried during a
 * paint. The row is laid out from the right edge leftwards.
 */
#include "Tavelune/MainWindow/SmallTimerView.h"

#include "Tavelune/MainWindow/DotColon.h"
#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/Timer/TwoDigitFigure.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace Tavelune {

namespace {

constexpr double kSpacing = 2;

QFont figureFont()
{
    return PanelFonts::digits(16, QFont::DemiBold);
}

QFont tickFont()
{
    QFont font = PanelFonts::digits(16, QFont::Normal);
    font.setItalic(true);
    return font;
}

} // namespace

// The figures start from the default Face, idle at zero, which is declared before them and so
// already exists. refresh() returns early when the real state equals that default, so the title is
// set separately at the end.
SmallTimerView::SmallTimerView(MainViewModel &modelWnd, CountDownTimer &model, Stats &stats,
    CountDownTimer::WallClock now, QWidget *parent)
    : QWidget(parent)
    , m_modelWnd(modelWnd)
    , m_model(model)
    , m_stats(stats)
    , m_now(std::move(now))
    , m_title(PanelFonts::title())
    , m_first(figureFont(), firstText())
    , m_second(figureFont(), secondText())
    , m_titleHeight(PanelFonts::titleHeight())
    , m_rowHeight(QFontMetricsF(figureFont()).height())
{
    connect(&modelWnd, &MainViewModel::objectWillChange, this, &SmallTimerView::refresh);
    connect(&model, &CountDownTimer::objectWillChange, this, &SmallTimerView::refresh);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    refresh();
    showTitle();
}

QString SmallTimerView::titleKey() const
{
    return m_face.idle ? QStringLiteral("idle_elapsed_today_title")
                       : QStringLiteral("ongoing_elapsed_time_title");
}

QString SmallTimerView::firstText() const
{
    return twoDigitFigure(m_face.first);
}

QString SmallTimerView::secondText() const
{
    return twoDigitFigure(m_face.second);
}

void SmallTimerView::refresh()
{
    Face face;
    face.idle = m_modelWnd.appState() == AppState::idle;
    face.breakMode = m_modelWnd.breakModeEnabled();
    if (face.idle) {
        const auto type = face.breakMode ? SessionType::break_ : SessionType::work;
        // 5025 seconds show as 01 and 23: 5025 / 3600 is 1, and 83 whole minutes leave 23.
        const qint64 seconds = qint64(m_stats.activeSeconds(m_now(), type));
        face.first = int(seconds / 3600);
        face.second = int((seconds / 60) % 60);
    } else {
        // A countdown without its count-up figures yet shows zeros.
        face.first = m_model.timePassedUpMin().value_or(0);
        face.second = m_model.timePassedUpSec().value_or(0);
    }
    if (face == m_face)
        return;
    // Stored first because firstText() and secondText() read m_face.
    const Face shown = std::exchange(m_face, face);
    m_first.setText(firstText());
    m_second.setText(secondText());
    if (shown.idle != face.idle)
        showTitle();
    // From 12:34 to 12:35 only the second figure is repainted; from 12:59 to 13:00 the whole row
    // is. The aligned rectangle grows outwards to whole pixels, so fractional edges are covered.
    if (shown.idle != face.idle || shown.breakMode != face.breakMode)
        update();
    else
        update((shown.first == face.first ? secondRect() : figuresRect()).toAlignedRect());
}

// The title is looked up when the state or the language changes, not on each paint.
void SmallTimerView::showTitle()
{
    m_title.setText(MoreUI::localized(titleKey()));
}

void SmallTimerView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        // The title is kept as finished text, so a repaint alone would show the old language.
        showTitle();
        update();
    }
}

QRectF SmallTimerView::secondRect() const
{
    return QRectF(width() - m_second.advance(), m_titleHeight, m_second.advance(), m_rowHeight);
}

QRectF SmallTimerView::figuresRect() const
{
    return QRectF(0, m_titleHeight, width(), m_rowHeight);
}

QSize SmallTimerView::sizeHint() const
{
    const QFontMetricsF figures(figureFont());
    const double titleWidth = PanelFonts::widestTitle(
        { QStringLiteral("idle_elapsed_today_title"), QStringLiteral("ongoing_elapsed_time_title") });
    const double rowWidth = figures.horizontalAdvance(QStringLiteral("0000")) + 2 * kSpacing + 6;
    // toSize() rounds to the nearest pixel; the extra one makes up for a width rounded down, as
    // 90.4 gives 90 and then 91.
    return QSizeF(std::max(titleWidth, rowWidth), PanelFonts::titleHeight() + figures.height()).toSize()
        + QSize(1, 0);
}

void SmallTimerView::paintEvent(QPaintEvent *event)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF exposed = event->rect();

    PanelFonts::setPen(painter, m_titlePen, palette.textPrimary);
    m_title.paint(painter, QRectF(0, 0, width(), m_titleHeight), Qt::AlignRight, exposed);

    const QColor colour = m_face.breakMode ? palette.breakTime : palette.focus;
    const QRectF secondArea = secondRect();
    // firstRight moves left past the separator to where the first figure ends.
    double firstRight = secondArea.left() - kSpacing;

    PanelFonts::setPen(painter, m_figurePen, colour);
    if (m_face.idle) {
        const double colonWidth = DotColon::size().width();
        DotColon::paint(
            painter, QPointF(firstRight - colonWidth / 2, m_titleHeight + m_rowHeight / 2), colour);
        // With firstRight at 78 and a colon 4 wide, the colon spans 74 to 78 and the first figure
        // ends at 72.
        firstRight -= colonWidth + kSpacing;
    } else {
        // The tick sits 1 point towards the seconds and 6 towards the minutes.
        if (!m_tick)
            m_tick.emplace(tickFont(), QStringLiteral("'"));
        const double tickWidth = m_tick->advance();
        const QRectF tickRect(firstRight - tickWidth + 1, m_titleHeight, tickWidth, m_rowHeight);
        m_tick->paint(painter, tickRect, Qt::AlignLeft, exposed);
        // From firstRight 78 and a tick 5 wide, the tick's box starts at 74 and the first figure
        // ends at 78, overlapping it by 4.
        firstRight = tickRect.left() + 6 - kSpacing;
    }

    m_second.paint(painter, secondArea, Qt::AlignLeft, exposed);
    m_first.paint(painter,
        QRectF(firstRight - m_first.advance(), m_titleHeight, m_first.advance(), m_rowHeight), Qt::AlignRight,
        exposed);
}

} // namespace Tavelune
