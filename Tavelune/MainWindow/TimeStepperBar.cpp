#include "Tavelune/MainWindow/TimeStepperBar.h"

#include "Tavelune/MainWindow/StepperSlotStyle.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/TimerControlAction.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QHBoxLayout>
#include <QShortcut>

namespace Tavelune {

namespace {

// One stepper button: its symbol in a 16-point frame padded to 30 x 22, named
// for assistive technologies by the menu command it runs.
MoreUI::StyledButton *stepperSlot(
    const QString &symbol, const QString &nameKey, TimerControlAction action, Qt::Key key, QWidget *parent)
{
    static const auto style = std::make_shared<StepperSlotStyle>();
    auto *button = new MoreUI::StyledButton(style, parent);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleName(MoreUI::localized(nameKey));
    button->setLabelPainter(
        [symbol, button](QPainter &painter, const QRectF &rect) {
            const bool dark = ThemeManager::shared().scheme() == ColorScheme::dark;
            const QColor colour = button->isEnabled() ? MoreUI::SystemColors::primaryLabel(dark)
                                                      : MoreUI::SystemColors::quaternaryLabel(dark);
            const QRectF frame(rect.center().x() - 5, rect.center().y() - 5, 10, 10);
            MoreUI::SymbolIcons::paint(painter, frame, symbol, colour);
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
    , m_minus(stepperSlot(QStringLiteral("minus"), QStringLiteral("menu_timer_minus5"),
          TimerControlAction::minus5, Qt::Key_Left, this))
    , m_plus(stepperSlot(QStringLiteral("plus"), QStringLiteral("menu_timer_plus5"),
          TimerControlAction::plus5, Qt::Key_Right, this))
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
