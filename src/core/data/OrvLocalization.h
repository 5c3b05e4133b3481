// The lookup front end every text of the game goes through, with the number formats of the
// current language, and the lazily localised key holder. Keys begin with "!!" by convention; a
// missing key is shown as the key itself.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/data/LanguageCode.h"
#include "engine/util/Enum.h"

namespace OrvCore {

// The description a member of an enumeration carries for display, as a key; specialise Of for
// an enumeration whose members have one.
template <class E> struct EnumDisplayDescription {
    static std::optional<std::string_view> Of(E) { return std::nullopt; }
};

class OrvLocalization {
public:
    // The text of key in the current language (the key itself when it has none).
    static std::string Get(std::string_view key);
    // The empty text for a null key.
    static std::string Get(const std::optional<std::string>& key);
    static std::string Get(const char* key) { return key ? Get(std::string_view(key)) : std::string(); }
    static std::string Get(const std::string& key) { return Get(std::string_view(key)); }
    // default_string for a null key, and when the key is missing (its text is the key itself).
    static std::string Get(const std::optional<std::string>& key, std::string_view default_string);
    static std::string Get(std::string_view key, std::string_view default_string);
    static std::string Get(const std::string& key, std::string_view default_string) {
        return Get(std::string_view(key), default_string);
    }
    static std::string Get(const char* key, std::string_view default_string) {
        return key ? Get(std::string_view(key), default_string) : std::string(default_string);
    }

    // An enumeration value: the text of its description when its member has one, else the
    // member's name (or its number for a value that is no named member).
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0> static std::string Get(E value) {
        if (auto description = EnumDisplayDescription<E>::Of(value)) {
            return Get(*description);
        }
        return Engine::EnumToString(value);
    }

    // The integer grouped without decimals ("1,234,567"), with the current language's group
    // separator: "." for DE, ES, IT, NL, PT and RU, a blank for FR.
    static std::string GetFormattedNumber(long long num);
    // GetFormattedNumber followed by the current language's ordinal suffix.
    static std::string GetOrdinalNumber(long long num);
    // The same for an explicit language (the current one's rules are these).
    static std::string GetFormattedNumber(long long num, LanguageCode language);
    static std::string GetOrdinalNumber(long long num, LanguageCode language);

    static LanguageCode ReturnLang();
};

// A key whose text is looked up on first read and then kept, even when the language changes.
class OrvLocalizedString {
public:
    OrvLocalizedString() = default;
    OrvLocalizedString(std::string key) : key_(std::move(key)) {}
    OrvLocalizedString(const char* key) : key_(key ? key : "") {}

    const std::string& key() const { return key_; }
    // Writing the key clears the cached text.
    void SetKey(std::string value) {
        key_ = std::move(value);
        localized_.reset();
    }
    const std::string& localized() const;
    std::string ToString() const { return localized(); }
    // 1 for null; otherwise the two keys compared as text.
    int CompareTo(const OrvLocalizedString* other) const;

private:
    std::string key_;
    mutable std::optional<std::string> localized_;
};

} // namespace OrvCore
