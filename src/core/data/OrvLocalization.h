// Localised text by key. Until the localisation tables load, every key stands for itself.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace OrvCore {

class OrvLocalization {
public:
    static std::string Get(std::string_view key) { return std::string(key); }
    static std::string Get(const std::optional<std::string>& key) { return key ? *key : std::string(); }
    static std::string Get(const char* key) { return key ? std::string(key) : std::string(); }
    static std::string Get(const std::string& key) { return key; }
};

} // namespace OrvCore
