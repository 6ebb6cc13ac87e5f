#pragma once

#include "MoreUI/Controls/PickerUiKitView.h"

#include "Vodoziriru/Extensions/Collection+Access.h"
#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <concepts>
#include <vector>

namespace MoreUI {

// The title of a drop-down item: a text as it is, a number in its plain
// form, anything else by its toString().
template <class T> QString dropDownTitle(const T &value)
{
    if constexpr (std::convertible_to<T, QString>)
        return QString(value);
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(value);
    else
        return toString(value);
}

// A native pop-up button choosing one value of a list: it shows the first
// element equal to the bound value (its placeholder when there is none) and
// writes the element the user picks. The bound value must outlive the view.
template <std::equality_comparable T> class DropDown final : public PickerUiKitView
{
public:
    DropDown(Vodoziriru::Published<T> &selection, std::vector<T> data,
        const DropDownStyle &style = DropDownStyle::defaultStyle(), QWidget *parent = nullptr)
        : PickerUiKitView(titles(data), style, parent)
        , m_selection(selection)
        , m_data(std::move(data))
    {
        connect(this, &PickerUiKitView::picked, this, [this](qsizetype index) {
            if (index < qsizetype(m_data.size()))
                m_selection = m_data[size_t(index)];
        });
        m_subscription = selection.sink([this](const T &) { showIndex(selectedIndex()); });
    }

    const std::vector<T> &data() const { return m_data; }
    void setData(std::vector<T> data)
    {
        m_data = std::move(data);
        setTitles(titles(m_data));
        showIndex(selectedIndex());
    }

    // The position of the first element equal to the bound value; -1 for none.
    qsizetype selectedIndex() const
    {
        const T &current = m_selection.get();
        return Vodoziriru::firstIndexInt(m_data, [&](const T &e) { return e == current; }).value_or(-1);
    }

private:
    static QStringList titles(const std::vector<T> &data)
    {
        QStringList out;
        for (const T &value : data)
            out << dropDownTitle(value);
        return out;
    }

    Vodoziriru::Published<T> &m_selection;
    std::vector<T> m_data;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
