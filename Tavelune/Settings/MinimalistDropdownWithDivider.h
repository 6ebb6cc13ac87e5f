#pragma once

#include "Tavelune/Settings/MinimalistMenu.h"

#include <vector>

namespace Tavelune {

// The minimalist drop-down over two lists of options (here the raw values of
// an enumeration), a divider between them when both have options. The item
// of the current selection carries the checkmark; choosing an item hands its
// option to `select`, the one checked already too. The face shows the
// selection's label; refresh() reads the selection again.
class MinimalistDropdownWithDivider final : public MinimalistMenu
{
    Q_OBJECT
public:
    struct Choice
    {
        std::function<int()> selection;
        std::function<void(int)> select;
    };

    MinimalistDropdownWithDivider(Choice choice, std::vector<int> primaryOptions,
        std::vector<int> secondaryOptions, std::function<QString(int)> label,
        std::optional<QString> accessibilityLabel, std::optional<QString> accessibilityHint,
        QWidget *parent = nullptr);

    void refresh();

private:
    void fill(QMenu &menu) const;

    Choice m_choice;
    std::vector<int> m_primary;
    std::vector<int> m_secondary;
    std::function<QString(int)> m_label;
};

} // namespace Tavelune
