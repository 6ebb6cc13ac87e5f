#pragma once

#include "MoreUI/DropDown/KavDropDownView.h"

#include <concepts>
#include <vector>

namespace MoreUI {

// The text an item of a drop-down shows: its description(), its number, or
// itself as text.
template <class Item> QString dropDownText(const Item &item)
{
    if constexpr (requires {
                      {
                          item.description()
                          } -> std::convertible_to<QString>;
                  })
        return item.description();
    else if constexpr (std::is_arithmetic_v<Item>)
        return QString::number(item);
    else
        return QString(item);
}

// The drop-down picker over typed items, which are told apart by value and
// are expected to be distinct. The selection is a value its owner keeps
// (none: nothing selected); a row click writes it. A selection that is not
// among the items is shown all the same. The value must outlive the picker.
template <std::equality_comparable Item> class KavDropDown final : public KavDropDownView
{
public:
    KavDropDown(DDConfig config, std::vector<Item> items,
        Vodoziriru::Published<std::optional<Item>> &selection, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system())
        : KavDropDownView(
            std::move(config), texts(items),
            [&selection]() -> std::optional<QString> {
                return selection.get() ? std::optional(dropDownText(*selection.get())) : std::nullopt;
            },
            [this](qsizetype index) { m_selection = m_items[size_t(index)]; }, parent, clock)
        , m_items(std::move(items))
        , m_selection(selection)
    {
        m_subscription = selection.sink([this](const std::optional<Item> &) { selectionChanged(); });
    }

private:
    static QStringList texts(const std::vector<Item> &items)
    {
        QStringList found;
        for (const Item &item : items)
            found << dropDownText(item);
        return found;
    }

    std::vector<Item> m_items;
    Vodoziriru::Published<std::optional<Item>> &m_selection;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
