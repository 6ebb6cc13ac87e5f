#include "MoreUI/Controls/ChoiceButton.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/ClickingButtonAccessible.h"
#include "MoreUI/Helpers/PlainAccessibleDrop.h"

#include <QButtonGroup>
#include <QKeyEvent>

#include <algorithm>

namespace MoreUI {

namespace {

constexpr const char *optionProperty = "_moreui_accessibleOption";

class ChoiceButtonAccessible final : public ClickingButtonAccessible
{
public:
    explicit ChoiceButtonAccessible(QAbstractButton *button)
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
    // A button being destroyed is a plain widget by now, and no option.
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (button
        && (className == QLatin1String("MoreUI::ChoiceButton") || button->property(optionProperty).toBool()))
        return new ChoiceButtonAccessible(button);
    return nullptr;
}

void installOptionFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceButtonFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

// Qt tells the new checked state itself; the notice observer hears it too.
void noteCheckedChanges(QAbstractButton &option)
{
    QObject::connect(&option, &QAbstractButton::toggled, &option, [&option] {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(&option, changed);
        noteAccessibility(event);
    });
}

} // namespace

ChoiceButton::ChoiceButton(QWidget *parent)
    : QAbstractButton(parent)
{
    installOptionFactory();
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    noteCheckedChanges(*this);
}

void ChoiceButton::makeAccessibleOption(QAbstractButton &option)
{
    installOptionFactory();
    option.setProperty(optionProperty, true);
    option.setCheckable(true);
    noteCheckedChanges(option);
    dropPlainAccessible<ChoiceButtonAccessible>(option);
}

bool ChoiceButton::takesArrows(const QWidget &widget)
{
    const auto *option = qobject_cast<const QAbstractButton *>(&widget);
    return option && option->group()
        && (qobject_cast<const ChoiceButton *>(option) || option->property(optionProperty).toBool());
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

bool ChoiceButton::stepWithinGroup(QAbstractButton &option, QKeyEvent &event)
{
    int step = 0;
    switch (event.key()) {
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
    if (!option.group() || step == 0 || (event.modifiers() & ~Qt::KeypadModifier))
        return false;
    if (option.layoutDirection() == Qt::RightToLeft
        && (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right))
        step = -step;
    // The next option that can take the focus, past either end to the other,
    // is chosen and then takes the focus, as in any group of radio buttons:
    // a screen reader reads it as the choice. The focus moves by keys, so
    // that option shows its ring.
    option.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    const QList<QAbstractButton *> options = option.group()->buttons();
    const qsizetype at = options.indexOf(&option);
    for (qsizetype i = 1; i < options.size(); ++i) {
        QAbstractButton *next = options[(at + step * i + options.size() * i) % options.size()];
        if (next->isEnabled() && next->isVisibleTo(option.window())) {
            next->click();
            next->setFocusPolicy(Qt::TabFocus);
            next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            option.setFocusPolicy(Qt::NoFocus);
            break;
        }
    }
    event.accept();
    return true;
}

void ChoiceButton::keyPressEvent(QKeyEvent *event)
{
    if (!stepWithinGroup(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace MoreUI
