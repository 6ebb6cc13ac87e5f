#include "MoreUI/Controls/ChoiceButton.h"

#include "MoreUI/Helpers/ClickingButtonAccessible.h"

#include <QButtonGroup>
#include <QKeyEvent>

#include <algorithm>

namespace MoreUI {

namespace {

class ChoiceButtonAccessible final : public ClickingButtonAccessible
{
public:
    explicit ChoiceButtonAccessible(ChoiceButton *button)
        : ClickingButtonAccessible(button, QAccessible::RadioButton)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = ClickingButtonAccessible::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        // One option of a group takes the Tab stop, the others are reached
        // by the arrows: every one of them can have the focus.
        s.focusable = button()->isEnabled();
        return s;
    }
};

QAccessibleInterface *choiceButtonFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("MoreUI::ChoiceButton") && object && object->isWidgetType())
        return new ChoiceButtonAccessible(static_cast<ChoiceButton *>(object));
    return nullptr;
}

} // namespace

ChoiceButton::ChoiceButton(QWidget *parent)
    : QAbstractButton(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceButtonFactory);
        return true;
    }();
    Q_UNUSED(installed)
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
}

void ChoiceButton::placeTabStop(const QButtonGroup &group)
{
    const QList<QAbstractButton *> options = group.buttons();
    if (options.isEmpty() || std::ranges::any_of(options, &QWidget::hasFocus))
        return;
    const auto checked = std::ranges::find_if(options, &QAbstractButton::isChecked);
    QAbstractButton *stop = checked != options.end() ? *checked : options.front();
    for (QAbstractButton *option : options)
        option->setFocusPolicy(option == stop ? Qt::TabFocus : Qt::NoFocus);
}

void ChoiceButton::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        break;
    }
    if (!group() || step == 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    if (layoutDirection() == Qt::RightToLeft
        && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        step = -step;
    // The next option that can take the focus, past either end to the other,
    // takes it and is chosen, as in any group of radio buttons; the focus
    // moves by keys, so that option shows its ring.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    const QList<QAbstractButton *> options = group()->buttons();
    const qsizetype at = options.indexOf(this);
    for (qsizetype i = 1; i < options.size(); ++i) {
        QAbstractButton *next = options[(at + step * i + options.size() * i) % options.size()];
        if (next->isEnabled() && next->isVisibleTo(window())) {
            next->setFocusPolicy(Qt::TabFocus);
            next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            setFocusPolicy(Qt::NoFocus);
            next->click();
            break;
        }
    }
    event->accept();
}

} // namespace MoreUI
