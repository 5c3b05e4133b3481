// Keyed text data: an ordered list of key/value entries mirrored by a lookup map, with typed
// readers and writers; and generic helpers that copy, merge and add into maps.
#pragma once
#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OrvCore {

struct OrvDictionaryEntry {
    std::string key;
    std::optional<std::string> value;
};

class OrvDictionary {
public:
    using Value = std::optional<std::string>;

    OrvDictionary() = default;
    virtual ~OrvDictionary() = default;

    // Rebuilds the lookup map from the entries; a later entry with the same key wins.
    void CreateDictionary();

    bool ContainsKey(const std::string& key) const;
    // None when the key is missing; otherwise its value, which may itself be none.
    Value GetValue(const std::string& key) const;
    std::string GetValueAsString(const std::string& key) const;
    // 0 for a missing, empty or unreadable value; numbers are read in the invariant culture.
    int GetValueAsInt(const std::string& key) const;
    float GetValueAsFloat(const std::string& key) const;

    // The first entry with the key takes the value, or a new entry is appended.
    void SetValue(const std::string& key, const Value& text);
    void SetValue(const std::string& key, const char* text) { SetValue(key, text ? Value(text) : Value()); }
    void SetValue(const std::string& key, const std::string& text) { SetValue(key, Value(text)); }
    // Fixed point with 16 decimals.
    void SetValue(const std::string& key, float value);
    void SetValue(const std::string& key, int value);
    // Empty -> none; int and float as above; other values by their text form (none when they
    // have none).
    void SetValue(const std::string& key, const std::any& value);

    // A server reply's status: at least two entries, "ERROR_ID" with the integer 0 first and
    // "ERROR_MSG" second. A first value that is no integer makes the reply invalid.
    bool isValid() const;

    std::vector<OrvDictionaryEntry> entries;
    std::unordered_map<std::string, Value> dict;
};

} // namespace OrvCore

// Generic map helpers; an exception from a copy or an addition leaves the pairs already applied.
namespace DictionaryUtils {

template <class Map> Map Clone(const Map& source) {
    Map copy;
    for (const auto& [k, v] : source) {
        copy[k] = v;
    }
    return copy;
}

template <class Map> void UpdateAll(Map& dict, const Map& other) {
    for (const auto& [k, v] : other) {
        dict[k] = v;
    }
}

template <class Map, class = std::enable_if_t<std::is_arithmetic_v<typename Map::mapped_type>>>
void AddValue(Map& dict, const typename Map::key_type& key, typename Map::mapped_type value) {
    auto it = dict.find(key);
    if (it != dict.end()) {
        it->second = it->second + value;
    } else {
        dict.emplace(key, value);
    }
}

template <class Map, class = std::enable_if_t<std::is_arithmetic_v<typename Map::mapped_type>>>
void AddValues(Map& dict, const Map& other) {
    for (const auto& [k, v] : other) {
        AddValue(dict, k, v);
    }
}

// The same over an ordered map kept as a list of (key, value) pairs, one pair per key, where a new
// key goes to the end: amounts shown in the order their table gives them.
template <class K, class V> using OrderedPairs = std::vector<std::pair<K, V>>;

template <class K, class V> OrderedPairs<K, V> Clone(const OrderedPairs<K, V>& source) {
    return OrderedPairs<K, V>(source.begin(), source.end());
}

template <class K, class V, class Key> auto FindKey(OrderedPairs<K, V>& dict, const Key& key) {
    return std::find_if(dict.begin(), dict.end(), [&key](const auto& pair) { return pair.first == key; });
}

template <class K, class V> void UpdateAll(OrderedPairs<K, V>& dict, const OrderedPairs<K, V>& other) {
    for (const auto& [k, v] : other) {
        if (auto it = FindKey(dict, k); it != dict.end()) {
            it->second = v;
        } else {
            dict.emplace_back(k, v);
        }
    }
}

template <class K, class V, class Key, class = std::enable_if_t<std::is_arithmetic_v<V>>>
void AddValue(OrderedPairs<K, V>& dict, const Key& key, std::type_identity_t<V> value) {
    if (auto it = FindKey(dict, key); it != dict.end()) {
        it->second = it->second + value;
    } else {
        dict.emplace_back(K(key), value);
    }
}

template <class K, class V, class = std::enable_if_t<std::is_arithmetic_v<V>>>
void AddValues(OrderedPairs<K, V>& dict, const OrderedPairs<K, V>& other) {
    for (const auto& [k, v] : other) {
        AddValue(dict, k, v);
    }
}

} // namespace DictionaryUtils
