// A map that walks its entries in the order their keys were first added, for lists whose order
// the reader relies on (a server reply's order, the order a screen met its currencies). It holds
// a few dozen entries at most, so lookups search the list. Its calls follow std::map's, so code
// written against a map keeps working; erasing or adding may move the entries.
#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace OrvCore {

template <class K, class V> class InsertionMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    InsertionMap() = default;
    // A key given twice keeps its first value, as std::map does.
    InsertionMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) {
            emplace(entry.first, entry.second);
        }
    }

    template <class Key> iterator find(const Key& key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&key](const value_type& e) { return e.first == key; });
    }
    template <class Key> const_iterator find(const Key& key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&key](const value_type& e) { return e.first == key; });
    }
    template <class Key> std::size_t count(const Key& key) const { return find(key) == end() ? 0 : 1; }
    template <class Key> bool contains(const Key& key) const { return count(key) > 0; }

    // Adds the key at the end unless it is there; the iterator points at the key's entry.
    template <class Key, class... Args> std::pair<iterator, bool> emplace(Key&& key, Args&&... args) {
        if (auto it = find(key); it != end()) {
            return {it, false};
        }
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return {std::prev(entries_.end()), true};
    }
    V& operator[](const K& key) { return emplace(key).first->second; }

    iterator erase(iterator it) { return entries_.erase(it); }
    template <class Key> std::size_t erase(const Key& key) {
        auto it = find(key);
        if (it == end()) {
            return 0;
        }
        entries_.erase(it);
        return 1;
    }
    void clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const InsertionMap&) const = default;

private:
    std::vector<value_type> entries_;
};

} // namespace OrvCore
