#ifndef APP_CONTROL_ALGO_GREYLEVELMAP_H
#define APP_CONTROL_ALGO_GREYLEVELMAP_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ovrana {

// Display levels by grey key, in key order, with the lookups of a std::map.
// The colouring settings carry one of 16384 entries and are copied by value
// on every redraw: as one block the copy is a memcpy instead of a tree of
// 16384 nodes built and freed each time.
class GreyLevelMap
{
public:
    using key_type = std::uint16_t;
    using mapped_type = std::uint8_t;
    using value_type = std::pair<key_type, mapped_type>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using const_reverse_iterator = std::vector<value_type>::const_reverse_iterator;

    GreyLevelMap() = default;
    GreyLevelMap(std::initializer_list<value_type> entries)
    {
        for (const value_type &entry : entries)
            emplace(entry.first, entry.second);
    }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }
    void reserve(std::size_t count) { m_entries.reserve(count); }

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_reverse_iterator rbegin() const { return m_entries.rbegin(); }
    const_reverse_iterator rend() const { return m_entries.rend(); }

    const_iterator find(key_type key) const
    {
        const const_iterator at = lowerBound(key);
        return at != m_entries.end() && at->first == key ? at : m_entries.end();
    }

    // Inserts only a new key, as std::map::emplace does.
    std::pair<const_iterator, bool> emplace(key_type key, mapped_type level)
    {
        const std::size_t at = insertionPoint(key);
        if (at < m_entries.size() && m_entries[at].first == key)
            return {m_entries.begin() + std::ptrdiff_t(at), false};
        m_entries.insert(m_entries.begin() + std::ptrdiff_t(at), value_type(key, level));
        return {m_entries.begin() + std::ptrdiff_t(at), true};
    }

    // A missing key is inserted with level 0, as std::map::operator[] does.
    mapped_type &operator[](key_type key)
    {
        const std::size_t at = insertionPoint(key);
        if (at == m_entries.size() || m_entries[at].first != key)
            m_entries.insert(m_entries.begin() + std::ptrdiff_t(at), value_type(key, 0));
        return m_entries[at].second;
    }

    const mapped_type &at(key_type key) const
    {
        const const_iterator found = find(key);
        if (found == m_entries.end())
            throw std::out_of_range("GreyLevelMap::at");
        return found->second;
    }

    bool operator==(const GreyLevelMap &other) const { return m_entries == other.m_entries; }
    bool operator!=(const GreyLevelMap &other) const { return m_entries != other.m_entries; }

private:
    const_iterator lowerBound(key_type key) const
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                [](const value_type &entry, key_type k) { return entry.first < k; });
    }

    // Keys mostly arrive in order: appending needs no search.
    std::size_t insertionPoint(key_type key) const
    {
        if (m_entries.empty() || m_entries.back().first < key)
            return m_entries.size();
        return std::size_t(lowerBound(key) - m_entries.begin());
    }

    std::vector<value_type> m_entries;
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_GREYLEVELMAP_H
