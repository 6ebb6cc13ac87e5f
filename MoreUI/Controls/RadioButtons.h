#pragma once

#include "MoreUI/Controls/RadioButtonGroup.h"

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <QString>

#include <algorithm>
#include <concepts>
#include <vector>

namespace MoreUI {

// A choice whose raw text (its toString()) titles its radio button.
template <class T>
concept RadioChoice = std::equality_comparable<T> && requires(const T &value) {
    { toString(value) } -> std::convertible_to<QString>;
};

// One radio button per choice, titled with its raw text, showing on the one
// that equals the bound selection (none when the selection is not among
// them); a click writes that choice into the selection. The bound value
// must outlive the view.
template <RadioChoice Choice> class RadioButtons final : public RadioButtonGroup
{
public:
    RadioButtons(Vodoziriru::Published<Choice> &selected, std::vector<Choice> cases, QWidget *parent = nullptr)
        : RadioButtonGroup(titles(cases), parent)
        , m_cases(std::move(cases))
    {
        connect(this, &RadioButtonGroup::chosen, this,
            [this, &selected](qsizetype index) { selected = m_cases[size_t(index)]; });
        m_subscription = selected.sink([this](const Choice &value) {
            const auto found = std::find(m_cases.begin(), m_cases.end(), value);
            showSelected(found == m_cases.end() ? std::nullopt
                                                : std::optional<qsizetype>(found - m_cases.begin()));
        });
    }

private:
    static QStringList titles(const std::vector<Choice> &cases)
    {
        QStringList out;
        for (const Choice &choice : cases)
            out << toString(choice);
        return out;
    }

    std::vector<Choice> m_cases;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
