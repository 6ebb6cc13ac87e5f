#pragma once

#include "MoreUI/WheelPicker/WheelPickerBase.h"

#include "Vodoziriru/Flow/Published.h"

#include <algorithm>
#include <concepts>
#include <vector>

namespace MoreUI {

// The wheel picker over typed items, told apart by value (they must be
// distinct). The selection is a value its owner keeps (none: nothing
// selected yet); setting it from outside scrolls its row to the middle. The
// value must outlive the picker.
template <std::equality_comparable Item> class WheelPicker final : public WheelPickerBase
{
public:
    WheelPicker(Vodoziriru::Published<std::optional<Item>> &selection, std::vector<Item> items,
        KavWheelConfig config, std::function<QWidget *(const Item &)> view, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system())
        : WheelPickerBase(
            int(items.size()), [this](int row) { return m_itemView(m_items[size_t(row)]); },
            std::move(config), parent, clock)
        , m_selection(selection)
        , m_items(std::move(items))
        , m_itemView(std::move(view))
    {
        m_subscription = selection.sink([this](const std::optional<Item> &) { selectionWritten(); });
    }

    const std::vector<Item> &items() const { return m_items; }

protected:
    std::optional<int> selectedRow() const override
    {
        const std::optional<Item> &selected = m_selection.get();
        if (!selected)
            return std::nullopt;
        const auto found = std::find(m_items.begin(), m_items.end(), *selected);
        return found == m_items.end() ? std::nullopt : std::optional(int(found - m_items.begin()));
    }
    void setSelectedRow(int row) override { m_selection = m_items[size_t(row)]; }

private:
    Vodoziriru::Published<std::optional<Item>> &m_selection;
    std::vector<Item> m_items;
    std::function<QWidget *(const Item &)> m_itemView;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
