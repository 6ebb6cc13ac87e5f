#include "Tavelune/MainWindow/TimeStepperBar.h"

#include "Tavelune/MainWindow/StepperSlotStyle.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/TimerControlAction.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <cmath>

namespace Tavelune {

namespace {

// A minus, or a plus, 10 points across in semibold strokes: bars whose edges
// lie on whole device pixels, so that the glyph keeps its full colour instead
// of a thin blur that would read no stronger than the disabled one.
void paintStepGlyph(QPainter &painter, const QPointF &centre, bool plus, const QColor &colour)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal stroke = std::max(1.0, std::round(1.5 * ratio));
    const qreal length = std::round(10 * ratio / 2) * 2 + (int(stroke) % 2);
    const auto snapped = [ratio](qreal at, qreal size) { return std::round(at * ratio - size / 2) / ratio; };
    const qreal radius = stroke / ratio / 2;
    const QRectF across(
        snapped(centre.x(), length), snapped(centre.y(), stroke), length / ratio, stroke / ratio);
    // One shape, so that where the bars cross is not painted twice.
    QPainterPath glyph;
    glyph.setFillRule(Qt::WindingFill);
    glyph.addRoundedRect(across, radius, radius);
    if (plus) {
        glyph.addRoundedRect(QRectF(across.center().x() - across.height() / 2,
                                 across.center().y() - across.width() / 2, across.height(), across.width()),
            radius, radius);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, colour);
    painter.restore();
}

// One stepper button: its glyph padded to 30 x 22, named for assistive
// technologies by the menu command it runs.
MoreUI::StyledButton *stepperSlot(
    bool plus, const QString &nameKey, TimerControlAction action, Qt::Key key, QWidget *parent)
{
    static const auto style = std::make_shared<StepperSlotStyle>();
    auto *button = new MoreUI::StyledButton(style, parent);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleName(MoreUI::localized(nameKey));
    button->setLabelPainter(
        [plus, button](QPainter &painter, const QRectF &rect) {
            const bool dark = ThemeManager::shared().scheme() == ColorScheme::dark;
            const QColor colour = button->isEnabled() ? MoreUI::SystemColors::primaryLabel(dark)
                                                      : MoreUI::SystemColors::quaternaryLabel(dark);
            paintStepGlyph(painter, rect.center(), plus, colour);
        },
        QSize(30, 22));
    QObject::connect(button, &QAbstractButton::clicked, [action] { perform(action); });
    new QShortcut(
        QKeySequence(key), parent, [action] { perform(action); }, Qt::WindowShortcut);
    return button;
}

} // namespace

TimeStepperBar::TimeStepperBar(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_minus(stepperSlot(
          false, QStringLiteral("menu_timer_minus5"), TimerControlAction::minus5, Qt::Key_Left, this))
    , m_plus(stepperSlot(
          true, QStringLiteral("menu_timer_plus5"), TimerControlAction::plus5, Qt::Key_Right, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_minus);
    layout->addWidget(m_plus);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, [this] {
        m_minus->update();
        m_plus->update();
    });
    connect(&model, &MainViewModel::objectWillChange, this, &TimeStepperBar::refresh);
    connect(&model.cdTimer(), &CountDownTimer::objectWillChange, this, &TimeStepperBar::refresh);
    refresh();
}

void TimeStepperBar::refresh()
{
    m_minus->setEnabled(m_model.plusMinusApplies(-5));
    m_plus->setEnabled(m_model.plusMinusApplies(5));
}

} // namespace Tavelune
