/*
 * Shows a title over a small clock: the end time while the timer runs or idles, the current time
 * once it has expired. Model changes are gathered into a face value, and the widget repaints only
 * when that value differs from the one shown. The colon pulses on its own, only while the timer is
 * expired and the window visible, and repaints just its own area. The layout runs from the right
 * edge, with the colon's rectangle as the reference for both painting and partial updates.
 */
#include "Tavelune/MainWindow/ClockView.h"

#include "Tavelune/MainWindow/DotColon.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/ClockFormat.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tavelune {

namespace {

constexpr double kColonSpacing = 2;
constexpr double kColonDelay = 0.15;

QFont timeFont()
{
    return PanelFonts::digits(16, QFont::DemiBold);
}

QFont markFont()
{
    QFont font = PanelFonts::text(8, QFont::Light);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    return font;
}

} // namespace

ClockView::ClockView(CountDownTimer &model, MainWindowVisibility &windowVisibility, QWidget *parent,
    CountDownTimer::WallClock now)
    : QWidget(parent)
    , m_model(model)
    , m_visibility(windowVisibility)
    , m_now(std::move(now))
{
    connect(&model, &CountDownTimer::objectWillChange, this, &ClockView::refresh);
    connect(&windowVisibility, &MainWindowVisibility::objectWillChange, this, &ClockView::followBlinking);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    connect(
        &m_colon, &MoreUI::RepeatingPulse::changed, this, [this] { update(colonRect().toAlignedRect()); });
    // The signals report only later changes, so the first face has to be fetched here.
    refresh();
}

QString ClockView::title() const
{
    return MoreUI::localized(m_face.expired ? QStringLiteral("expired_clock_title")
                                            : QStringLiteral("idle_ongoing_ends_at_title"));
}

QString ClockView::mark() const
{
    // Empty under a 24-hour clock, which makes paintEvent() leave the mark out.
    if (!m_face.twelveHour)
        return QString();
    return ClockFormat::meridiemFormatter()->string(m_now());
}

void ClockView::refresh()
{
    const bool expired = m_model.timeExpired();
    const bool twelveHour = ClockFormat::uses12HourClock();
    // The local time is read only for the mark: each reading looks at the
    // system's time zone file.
    Face face { expired, expired ? m_model.clockHr() : m_model.endTimeHr(),
        expired ? m_model.clockMin() : m_model.endTimeMin(), twelveHour,
        twelveHour && m_now().time().hour() >= 12 };
    // The last field turns from false at 11:59 to true at 12:00, so passing noon repaints the mark
    // even when the hour and minute texts stay the same.
    if (face != m_face) {
        m_face = std::move(face);
        update();
    }
    followBlinking();
}

void ClockView::followBlinking()
{
    const bool blinks = m_face.expired && m_visibility.isVisible();
    // This runs at every model change; without the test, each one would start the pulse and its
    // delay afresh.
    if (blinks == m_colon.isRunning())
        return;
    if (blinks)
        m_colon.start(kColonDelay);
    else
        m_colon.stop();
}

QSize ClockView::sizeHint() const
{
    const QFontMetricsF time(timeFont());
    const QFontMetricsF marks(markFont());
    // Both titles are measured, so the width does not jump when the timer expires.
    const double titleWidth = PanelFonts::widestTitle(
        { QStringLiteral("expired_clock_title"), QStringLiteral("idle_ongoing_ends_at_title") });
    // Four zeros leave room for two digits each of hour and minute, and the four gaps of 2 add 8.
    const double rowWidth = marks.horizontalAdvance(QStringLiteral("P"))
        + time.horizontalAdvance(QStringLiteral("0000")) + DotColon::size().width() + 4 * kColonSpacing;
    return QSizeF(std::max(titleWidth, rowWidth), PanelFonts::titleHeight() + time.height()).toSize()
        + QSize(1, 0);
}

// Right to left from the trailing edge: minutes, colon, hour, mark.
QRectF ClockView::colonRect() const
{
    // In a width of 100 with minutes 20 wide, the colon ends at 100 - 20 - 2 = 78, and
    // paintEvent() starts the minutes at 80, so they end exactly at the edge.
    const QFontMetricsF time(timeFont());
    const double right = width() - time.horizontalAdvance(m_face.minute) - kColonSpacing;
    return QRectF(
        right - DotColon::size().width(), PanelFonts::titleHeight(), DotColon::size().width(), time.height());
}

void ClockView::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);

    PanelFonts::paintTitle(painter, 0, width(), title(), Qt::AlignRight);

    const QFont digits = timeFont();
    const QFontMetricsF time(digits);
    const QRectF colon = colonRect();
    painter.setFont(digits);
    painter.setPen(palette.today);
    // The rectangle is wider than the space left, so the minutes are never squeezed; left
    // alignment fixes where they start.
    painter.drawText(QRectF(colon.right() + kColonSpacing, colon.top(), width(), colon.height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_face.minute);
    const double hourRight = colon.left() - kColonSpacing;
    const double hourWidth = time.horizontalAdvance(m_face.hour);
    painter.drawText(QRectF(hourRight - hourWidth, colon.top(), hourWidth, colon.height()),
        Qt::AlignRight | Qt::AlignVCenter, m_face.hour);

    const QString shownMark = mark();
    // The mark comes after the hour because its place depends on the hour's measured width: a
    // one-digit hour draws it further right.
    if (!shownMark.isEmpty()) {
        const QFont marks = markFont();
        const double markWidth = QFontMetricsF(marks).horizontalAdvance(shownMark);
        // Tucked 1 point towards the hour and 2 points down, under the hour's cap height.
        const QRectF markRect(
            hourRight - hourWidth - kColonSpacing - markWidth + 1, colon.top() + 2, markWidth, colon.height());
        painter.setFont(marks);
        painter.setPen(palette.textSecondary);
        painter.drawText(markRect, Qt::AlignRight | Qt::AlignVCenter, shownMark);
    }

    // Opacity applies to everything painted after it, so the colon comes last and the digits keep
    // their full strength.
    painter.setOpacity(m_colon.value());
    DotColon::paint(painter, colon.center(), palette.today);
}

} // namespace Tavelune
