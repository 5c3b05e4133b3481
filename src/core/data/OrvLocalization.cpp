/*
 * Text lookups go to Language and come back as owned strings, with a null key or a missing text
 * settled here. Numbers are built in layers: the ordinal form calls the grouped form and appends a
 * suffix, and the overloads without a language pass in the current one. OrvLocalizedString uses
 * the same lookup but caches its result.
 */
#include "core/data/OrvLocalization.h"

#include <cstdlib>

#include "core/data/Language.h"
#include "engine/util/Format.h"

namespace OrvCore {

std::string OrvLocalization::Get(std::string_view key) {
    return Language::Get(key);
}

std::string OrvLocalization::Get(const std::optional<std::string>& key) {
    return key ? Language::Get(*key) : std::string();
}

std::string OrvLocalization::Get(std::string_view key, std::string_view default_string) {
    std::optional<std::string> text = Language::Find(key);
    // A text equal to its key counts as missing, so a caller's default also replaces an entry
    // whose text merely repeats the key.
    return !text || *text == key ? std::string(default_string) : *std::move(text);
}

std::string OrvLocalization::Get(const std::optional<std::string>& key, std::string_view default_string) {
    return key ? Get(std::string_view(*key), default_string) : std::string(default_string);
}

std::string OrvLocalization::GetFormattedNumber(long long num) {
    return GetFormattedNumber(num, Language::currentLanguage());
}

std::string OrvLocalization::GetOrdinalNumber(long long num) {
    return GetOrdinalNumber(num, Language::currentLanguage());
}

std::string OrvLocalization::GetFormattedNumber(long long num, LanguageCode language) {
    std::string text = Engine::ToString(Engine::FormatArg(num), "N0");
    char separator = 0;
    switch (language) {
    case LanguageCode::DE:
    case LanguageCode::ES:
    case LanguageCode::IT:
    case LanguageCode::NL:
    case LanguageCode::PT:
    case LanguageCode::RU:
        separator = '.';
        break;
    case LanguageCode::FR:
        separator = ' ';
        break;
    default:
        break;
    }
    // Languages without a case keep the commas: 1234567 stays "1,234,567" for EN and becomes
    // "1.234.567" for DE.
    if (separator) {
        for (char& c : text) {
            if (c == ',') {
                c = separator;
            }
        }
    }
    return text;
}

std::string OrvLocalization::GetOrdinalNumber(long long num, LanguageCode language) {
    std::string out = GetFormattedNumber(num, language);
    switch (language) {
    case LanguageCode::DE:
        out += ".";
        break;
    case LanguageCode::EN:
    case LanguageCode::NL: {
        // 11, 12 and 13 take "th" in every hundred (111th, 212th), not only 10 to 20.
        const long long lastTwo = std::llabs(num % 100);
        // This break leaves the language switch, so 112 ends as "112th" and never reaches the
        // last-digit rule that would give "nd".
        if (lastTwo >= 10 && lastTwo <= 20) {
            out += "th";
            break;
        }
        // The last digit is read from ungrouped text, where a minus sign can only stand in front:
        // -21 ends in '1' and takes "st".
        const std::string plain = std::to_string(num);
        switch (plain.back()) {
        case '1':
            out += "st";
            break;
        case '2':
            out += "nd";
            break;
        case '3':
            out += "rd";
            break;
        default:
            out += "th";
            break;
        }
        break;
    }
    case LanguageCode::ES:
    case LanguageCode::IT:
    case LanguageCode::PT:
        out += "\xc2\xba"; // º
        break;
    case LanguageCode::FR:
        out += num == 1 ? "er" : "e";
        break;
    case LanguageCode::RU:
        out += "-\xd0\xb9"; // -й
        break;
    default:
        break;
    }
    return out;
}

LanguageCode OrvLocalization::ReturnLang() {
    return Language::currentLanguage();
}

const std::string& OrvLocalizedString::localized() const {
    // The returned reference points into the cache, so SetKey invalidates it.
    if (!localized_) {
        localized_ = OrvLocalization::Get(std::string_view(key_));
    }
    return *localized_;
}

int OrvLocalizedString::CompareTo(const OrvLocalizedString* other) const {
    if (!other) {
        return 1;
    }
    const int c = key_.compare(other->key_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace OrvCore
