/*
 * Ties a selection kept by the caller to the drop-down's face and menu. The base calls fill() at
 * each opening, which reads the selection anew to place the checkmark. Choosing an item only calls
 * `select`; the face keeps its text until refresh() runs.
 */
#include "Tavelune/Settings/MinimalistDropdownWithDivider.h"

#include <QMenu>

namespace Tavelune {

// The base gets the fill callback before the members here exist. That works because its
// constructor only stores the callback and first runs it when the menu opens.
MinimalistDropdownWithDivider::MinimalistDropdownWithDivider(Choice choice, std::vector<int> primaryOptions,
    std::vector<int> secondaryOptions, std::function<QString(int)> label,
    std::optional<QString> accessibilityLabel, std::optional<QString> accessibilityHint, QWidget *parent)
    : MinimalistMenu([this](QMenu &menu) { fill(menu); }, std::move(accessibilityLabel),
        std::move(accessibilityHint), parent)
    , m_choice(std::move(choice))
    , m_primary(std::move(primaryOptions))
    , m_secondary(std::move(secondaryOptions))
    , m_label(std::move(label))
{
    refresh();
}

void MinimalistDropdownWithDivider::refresh()
{
    setFaceText(m_label(m_choice.selection()));
}

void MinimalistDropdownWithDivider::fill(QMenu &menu) const
{
    const int selected = m_choice.selection();
    const auto add = [&](int option) {
        // The item holds its own copies of `select` and the option, since it outlives this call.
        addCheckmarkMenuItem(menu, m_label(option), option == selected,
            [select = m_choice.select, option] { select(option); });
    };
    for (int option : m_primary)
        add(option);
    if (!m_primary.empty() && !m_secondary.empty())
        menu.addSeparator();
    for (int option : m_secondary)
        add(option);
}

} // namespace Tavelune
