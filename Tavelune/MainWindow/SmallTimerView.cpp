#include "Tavelune/MainWindow/SmallTimerView.h"

#include "Tavelune/MainWindow/DotColon.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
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

SmallTimerView::SmallTimerView(MainViewModel &modelWnd, CountDownTimer &model, Stats &stats,
    CountDownTimer::WallClock now, QWidget *parent)
    : QWidget(parent)
    , m_modelWnd(modelWnd)
    , m_model(model)
    , m_stats(stats)
    , m_now(std::move(now))
{
    connect(&modelWnd, &MainViewModel::objectWillChange, this, &SmallTimerView::refresh);
    connect(&model, &CountDownTimer::objectWillChange, this, &SmallTimerView::refresh);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    refresh();
}

QString SmallTimerView::titleKey() const
{
    return m_face.idle ? QStringLiteral("idle_elapsed_today_title")
                       : QStringLiteral("ongoing_elapsed_time_title");
}

QString SmallTimerView::firstText() const
{
    return QString::asprintf("%02d", m_face.first);
}

QString SmallTimerView::secondText() const
{
    return QString::asprintf("%02d", m_face.second);
}

void SmallTimerView::refresh()
{
    Face face;
    face.idle = m_modelWnd.appState() == AppState::idle;
    face.breakMode = m_modelWnd.breakModeEnabled();
    if (face.idle) {
        const auto type = face.breakMode ? SessionType::break_ : SessionType::work;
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
    const Face shown = std::exchange(m_face, face);
    if (shown.idle != face.idle || shown.breakMode != face.breakMode)
        update();
    else
        update((shown.first == face.first ? secondRect() : figuresRect()).toAlignedRect());
}

QRectF SmallTimerView::secondRect() const
{
    const QFontMetricsF metrics(figureFont());
    const double secondLeft = width() - metrics.horizontalAdvance(secondText());
    return QRectF(secondLeft, PanelFonts::titleHeight(), width() - secondLeft, metrics.height());
}

QRectF SmallTimerView::figuresRect() const
{
    return QRectF(0, PanelFonts::titleHeight(), width(), QFontMetricsF(figureFont()).height());
}

QSize SmallTimerView::sizeHint() const
{
    const QFontMetricsF figures(figureFont());
    const double titleWidth = PanelFonts::widestTitle(
        { QStringLiteral("idle_elapsed_today_title"), QStringLiteral("ongoing_elapsed_time_title") });
    const double rowWidth = figures.horizontalAdvance(QStringLiteral("0000")) + 2 * kSpacing + 6;
    return QSizeF(std::max(titleWidth, rowWidth), PanelFonts::titleHeight() + figures.height()).toSize()
        + QSize(1, 0);
}

void SmallTimerView::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);

    PanelFonts::paintTitle(painter, 0, width(), MoreUI::localized(titleKey()), Qt::AlignRight);
    const double titleHeight = PanelFonts::titleHeight();

    const QFont figures = figureFont();
    const QFontMetricsF metrics(figures);
    const QColor colour = m_face.breakMode ? palette.breakTime : palette.focus;
    const QString first = firstText();
    const QRectF secondArea = secondRect();
    const double rowHeight = secondArea.height();
    double firstRight = secondArea.left() - kSpacing;

    if (m_face.idle) {
        const double colonWidth = DotColon::size().width();
        DotColon::paint(painter, QPointF(firstRight - colonWidth / 2, titleHeight + rowHeight / 2), colour);
        firstRight -= colonWidth + kSpacing;
    } else {
        // The tick sits 1 point towards the seconds and 6 towards the minutes.
        const QFont tick = tickFont();
        const double tickWidth = QFontMetricsF(tick).horizontalAdvance(QStringLiteral("'"));
        const QRectF tickRect(firstRight - tickWidth + 1, titleHeight, tickWidth, rowHeight);
        painter.setFont(tick);
        painter.setPen(colour);
        painter.drawText(tickRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("'"));
        firstRight = tickRect.left() + 6 - kSpacing;
    }

    painter.setFont(figures);
    painter.setPen(colour);
    painter.drawText(secondArea, Qt::AlignLeft | Qt::AlignVCenter, secondText());
    const double firstWidth = metrics.horizontalAdvance(first);
    painter.drawText(QRectF(firstRight - firstWidth, titleHeight, firstWidth, rowHeight),
        Qt::AlignRight | Qt::AlignVCenter, first);
}

} // namespace Tavelune
