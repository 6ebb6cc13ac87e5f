/*
 * Merges two models into one small snapshot, the face, and repaints as little as its changes
 * allow. Both models' notifications end in refresh(), which stores the new face, updates the texts
 * and then lets followPulse() start or stop the fading. The parts are placed as a chain, minutes,
 * separator, seconds, so a wider minutes figure moves the rest. Painting goes straight to the
 * widget at full opacity and through an off-screen image otherwise.
 */
#include "Tavelune/MainWindow/MainTimerView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/Timer/TwoDigitFigure.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace Tavelune {

namespace {

constexpr double kTitleInset = 5;
constexpr double kTitleOverlap = 8; // the digits are pulled up under the title
// Negative, so the separator's box starts inside the end of the minutes' box.
constexpr double kSeparatorLead = -9;
constexpr double kSeparatorTrail = 2;
constexpr double kSeparatorRaise = 17;

QFont figureFont()
{
    return PanelFonts::digits(65, QFont::Bold);
}

QFont separatorFont()
{
    QFont font = PanelFonts::digits(40, QFont::DemiBold);
    font.setItalic(true);
    return font;
}

// How many characters "%02d" makes of a non-negative figure.
int shownDigits(int value)
{
    // Two is the least, as short figures are padded: 7 gives 2, 100 gives 3 and 1234 gives 4.
    int digits = 2;
    for (int rest = value / 100; rest > 0; rest /= 10)
        ++digits;
    return digits;
}

const QString &separator()
{
    static const QString text = QStringLiteral("'");
    return text;
}

} // namespace

// The first texts are built from the default face, so m_face must stay declared before the texts
// in the class.
MainTimerView::MainTimerView(
    MainViewModel &modelWnd, CountDownTimer &model, MainWindowVisibility &windowVisibility, QWidget *parent)
    : QWidget(parent)
    , m_modelWnd(modelWnd)
    , m_model(model)
    , m_visibility(windowVisibility)
    , m_title(PanelFonts::title())
    , m_minutes(figureFont(), minutesText())
    , m_separator(separatorFont(), separator())
    , m_seconds(figureFont(), secondsText())
    , m_titleHeight(PanelFonts::titleHeight())
    , m_rowHeight(QFontMetricsF(figureFont()).height())
{
    connect(&modelWnd, &MainViewModel::objectWillChange, this, &MainTimerView::refresh);
    connect(&model, &CountDownTimer::objectWillChange, this, &MainTimerView::refresh);
    connect(&windowVisibility, &MainWindowVisibility::objectWillChange, this, &MainTimerView::followPulse);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    connect(&m_pulse, &MoreUI::RepeatingPulse::changed, this, qOverload<>(&QWidget::update));
    refresh();
    // Needed besides refresh(), which sets the title only when the state or mode differs from the
    // default face; an idle focus timer would start without one.
    showTitle();
}

QString MainTimerView::titleKey() const
{
    const bool breakMode = m_face.breakMode;
    switch (m_face.state) {
    case AppState::idle:
        return breakMode ? QStringLiteral("idle_break_title") : QStringLiteral("idle_focus_title");
    case AppState::going:
        return breakMode ? QStringLiteral("ongoing_break_title") : QStringLiteral("ongoing_focus_title");
    case AppState::paused:
        return breakMode ? QStringLiteral("paused_break_title") : QStringLiteral("paused_foucus_title");
    case AppState::timeExpired:
        return breakMode ? QStringLiteral("expired_break_title") : QStringLiteral("expired_foucus_title");
    }
    return QString();
}

// A countdown without figures yet shows zeros.
QString MainTimerView::minutesText() const
{
    return twoDigitFigure(m_face.minutes);
}

QString MainTimerView::secondsText() const
{
    return twoDigitFigure(m_face.seconds);
}

void MainTimerView::refresh()
{
    const Face face { m_modelWnd.appState(), m_modelWnd.breakModeEnabled(), m_model.mainMin().value_or(0),
        m_model.mainSec().value_or(0) };
    if (face != m_face) {
        const Face before = m_face;
        m_face = face;
        // Going from 100 to 99 minutes loses a digit and shifts the separator and seconds, so the
        // whole view is repainted; from 10 to 09 nothing moves.
        const bool onlyFigures = before.state == face.state && before.breakMode == face.breakMode
            && shownDigits(before.minutes) == shownDigits(face.minutes);
        // A figure of as many digits keeps its place: what changes is its ink.
        const QRectF minutesInk = m_minutes.inkedRect(minutesRect(), Qt::AlignLeft);
        // Both old ink areas are taken before setText(), since afterwards the old glyphs can no
        // longer be measured.
        const QRectF secondsInk = m_seconds.inkedRect(secondsRect(), Qt::AlignLeft);
        m_minutes.setText(minutesText());
        m_seconds.setText(secondsText());
        if (before.state != face.state || before.breakMode != face.breakMode)
            showTitle();
        if (!onlyFigures) {
            update();
        } else {
            // Old and new ink are united, so that the old digit is erased where the new one does
            // not cover it. Rounding outwards keeps partly covered edge pixels in.
            if (before.minutes != face.minutes)
                update((minutesInk | m_minutes.inkedRect(minutesRect(), Qt::AlignLeft)).toAlignedRect());
            if (before.seconds != face.seconds)
                update((secondsInk | m_seconds.inkedRect(secondsRect(), Qt::AlignLeft)).toAlignedRect());
        }
    }
    followPulse();
}

// The title is looked up when the state or the language changes, not on each paint.
void MainTimerView::showTitle()
{
    m_title.setText(MoreUI::localized(titleKey()));
}

void MainTimerView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        showTitle();
        update();
    }
}

void MainTimerView::followPulse()
{
    const bool pulsing = m_face.state == AppState::paused && m_visibility.isVisible();
    // Called on each refresh, so a pulse already in the right state is left alone rather than
    // restarted every second.
    if (pulsing == m_pulse.isRunning())
        return;
    if (pulsing)
        m_pulse.start();
    else
        m_pulse.stop();
}

QRectF MainTimerView::minutesRect() const
{
    return QRectF(0, m_titleHeight - kTitleOverlap, m_minutes.advance(), m_rowHeight);
}

QRectF MainTimerView::separatorRect() const
{
    const QRectF minutes = minutesRect();
    // With minutes 80 wide and a separator 10 wide, the separator spans 71 to 81 and the seconds
    // start at 83.
    return QRectF(minutes.right() + kSeparatorLead, minutes.top(), m_separator.advance(), minutes.height());
}

QRectF MainTimerView::secondsRect() const
{
    const QRectF separatorArea = separatorRect();
    return QRectF(separatorArea.right() + kSeparatorTrail, separatorArea.top(), m_seconds.advance(),
        separatorArea.height());
}

QSize MainTimerView::sizeHint() const
{
    const QRectF seconds = secondsRect();
    // The extra point covers a fraction lost in rounding: 200.4 becomes 200, then 201.
    return QSizeF(seconds.right(), seconds.bottom()).toSize() + QSize(1, 1);
}

void MainTimerView::paintContent(QPainter &painter, const QRectF &exposed)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);

    PanelFonts::setPen(painter, m_textPen, palette.textPrimary);
    m_title.paint(
        painter, QRectF(kTitleInset, 0, width() - kTitleInset, m_titleHeight), Qt::AlignLeft, exposed);

    // Only the digits turn to the overtime colour; the title and separator keep the primary one.
    PanelFonts::setPen(
        painter, m_figurePen, m_face.state == AppState::timeExpired ? palette.overtime : palette.textPrimary);
    m_minutes.paint(painter, minutesRect(), Qt::AlignLeft, exposed);
    m_seconds.paint(painter, secondsRect(), Qt::AlignLeft, exposed);

    PanelFonts::setPen(painter, m_textPen, palette.textPrimary);
    // The raise applies to drawing alone. separatorRect() stays level with the digits because
    // secondsRect() takes its top from it.
    m_separator.paint(painter, separatorRect().translated(0, -kSeparatorRaise), Qt::AlignLeft, exposed);
}

void MainTimerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const double opacity = m_pulse.value();
    if (opacity >= 1.0) {
        paintContent(painter, event->rect());
        return;
    }
    // Faded as one layer, so overlapping glyphs do not show through each other.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: at a ratio of 2, a 200 by 100 view gets a 400 by 200
    // image.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    // A new image holds undefined pixels, so it must be cleared before drawing.
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn below.
        QPainter layerPainter(&layer);
        // The whole view is drawn into the layer, even when only part of the widget is exposed.
        paintContent(layerPainter, rect());
    }
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace Tavelune
