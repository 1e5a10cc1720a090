#pragma once
// An array that grows by at least a fixed step of elements and keeps index order:
// inserting moves later elements up, removing moves them down. Setters and removers
// ignore an index outside the array. Large arrays grow by a quarter of their size, so
// that filling one stays linear (each element is moved about four times on average)
// while the room kept for growth stays under a fifth of the array; the program holds
// one array per conversation, 100,000 and more messages in all, so that room counts.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zv {

template <typename T, std::size_t GrowBy = 64>
class GrowableArray {
public:
    /// Number of elements.
    int Count() const { return static_cast<int>(m_items.size()); }
    /// True for an index inside the array.
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    /// A copy of the element; a default element for an index outside.
    T Get(int index) const { return Valid(index) ? m_items[static_cast<std::size_t>(index)] : T(); }
    /// Direct read access; the index must be valid.
    const T &At(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    /// Direct write access; the index must be valid.
    T &At(int index) { return m_items[static_cast<std::size_t>(index)]; }
    /// Replaces the element; ignored outside the array.
    void Set(int index, T value)
    {
        if (Valid(index))
            m_items[static_cast<std::size_t>(index)] = std::move(value);
    }
    /// Appends and answers the new element's index.
    int Append(T value)
    {
        Grow();
        m_items.push_back(std::move(value));
        return Count() - 1;
    }
    /// Inserts before `index` (0..Count); ignored outside that range.
    void Insert(int index, T value)
    {
        if (index < 0 || index > Count())
            return;
        Grow();
        m_items.insert(m_items.begin() + index, std::move(value));
    }
    /// Removes the element; ignored outside the array.
    void Remove(int index)
    {
        if (Valid(index))
            m_items.erase(m_items.begin() + index);
    }
    /// Removes every element.
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    void Grow()
    {
        if (m_items.size() == m_items.capacity())
            m_items.reserve(m_items.capacity() + std::max(GrowBy, m_items.capacity() / 4));
    }
    std::vector<T> m_items;
};

}  // namespace zv
