#pragma once

#include <QtGlobal>

#include <algorithm>
#include <ranges>
#include <span>
#include <vector>

namespace Vodoziriru {

// A read-only view of consecutive elements of an array that keeps the array's
// own indices: the slice of elements 3 to 5 has the indices 3, 4 and 5. It
// shares the array's storage, so the array must outlive it and stay unchanged
// while it is used; asArray() makes an independent copy.
template <class T> class ArraySlice
{
public:
    using value_type = T;
    using const_iterator = const T *;
    using iterator = const T *;

    ArraySlice() = default;
    ArraySlice(std::span<const T> elements, qsizetype startIndex)
        : m_elements(elements)
        , m_startIndex(startIndex)
    { }

    qsizetype startIndex() const { return m_startIndex; }
    qsizetype endIndex() const { return m_startIndex + count(); }
    qsizetype count() const { return qsizetype(m_elements.size()); }
    qsizetype size() const { return count(); }
    bool isEmpty() const { return m_elements.empty(); }
    bool empty() const { return m_elements.empty(); }

    // The element at one of the slice's indices, startIndex() ..< endIndex().
    const T &operator[](qsizetype index) const { return m_elements[size_t(index - m_startIndex)]; }

    const T *data() const { return m_elements.data(); }
    const T *begin() const { return m_elements.data(); }
    const T *end() const { return m_elements.data() + m_elements.size(); }

    // Slices are equal when they hold equal elements in the same order.
    friend bool operator==(const ArraySlice &a, const ArraySlice &b)
    {
        return std::ranges::equal(a.m_elements, b.m_elements);
    }

private:
    std::span<const T> m_elements;
    qsizetype m_startIndex = 0;
};

// A new array of the slice's elements, indexed from 0.
template <class T> std::vector<T> asArray(const ArraySlice<T> &slice)
{
    return std::vector<T>(slice.begin(), slice.end());
}

} // namespace Vodoziriru

template <class T> inline constexpr bool std::ranges::enable_borrowed_range<Vodoziriru::ArraySlice<T>> = true;
