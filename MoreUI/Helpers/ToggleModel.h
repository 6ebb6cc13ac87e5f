#pragma once

#include <QHashFunctions>

#include <utility>

namespace MoreUI {

// An item of a list of checkable items. Two models are the same entry when
// their items are equal, whatever their checked flags; the hash, likewise,
// is the item's alone.
template <class Item> class ToggleModel
{
public:
    explicit ToggleModel(Item item, bool checked = true)
        : m_item(std::move(item))
        , m_checked(checked)
    { }

    const Item &item() const { return m_item; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    friend bool operator==(const ToggleModel &a, const ToggleModel &b) { return a.m_item == b.m_item; }
    friend size_t qHash(const ToggleModel &model, size_t seed = 0) { return qHash(model.m_item, seed); }

private:
    Item m_item;
    bool m_checked;
};

} // namespace MoreUI
