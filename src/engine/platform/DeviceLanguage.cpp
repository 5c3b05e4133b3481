#include "engine/platform/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine::DeviceLanguage {

namespace {
std::mutex overrideLock;
struct Override {
    std::string systemLanguage;
    std::string twoLetterName;
    std::string cultureName;
};
std::optional<Override> overrideValues;

std::string LocaleName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            return v;
        }
    }
    return {};
}

std::string PlatformCulture() {
    std::string locale = LocaleName();
    std::size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) {
        ++end;
    }
    std::string lang = locale.substr(0, end);
    for (char& c : lang) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang.empty() || lang == "c" || lang == "posix" || lang.size() > 3) {
        return "iv";
    }
    return lang;
}

// "de_AT.UTF-8" names the culture "de-AT"; a locale without a region names it by its language.
std::string PlatformCultureName() {
    const std::string language = PlatformCulture();
    if (language == "iv") {
        return {};
    }
    const std::string locale = LocaleName();
    std::size_t at = language.size();
    if (at >= locale.size() || (locale[at] != '_' && locale[at] != '-')) {
        return language;
    }
    std::string region;
    for (++at; at < locale.size() && std::isalnum(static_cast<unsigned char>(locale[at])); ++at) {
        region += char(std::toupper(static_cast<unsigned char>(locale[at])));
    }
    return region.empty() ? language : language + "-" + region;
}

// The platform's language names for the ISO codes it knows.
std::string NameOf(std::string_view iso) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"zh", "Chinese"},       {"cs", "Czech"},
        {"da", "Danish"},        {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},     {"iw", "Hebrew"},        {"hu", "Hungarian"},
        {"is", "Icelandic"},     {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"no", "Norwegian"},
        {"nb", "Norwegian"},     {"nn", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"sr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
        {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
    };
    for (const auto& [code, name] : kNames) {
        if (code == iso) {
            return std::string(name);
        }
    }
    return "Unknown";
}
} // namespace

std::string SystemLanguage() {
    {
        std::lock_guard lock(overrideLock);
        if (overrideValues) {
            return overrideValues->systemLanguage;
        }
    }
    return NameOf(PlatformCulture());
}

std::string CultureTwoLetterName() {
    {
        std::lock_guard lock(overrideLock);
        if (overrideValues) {
            return overrideValues->twoLetterName;
        }
    }
    return PlatformCulture();
}

std::string CultureName() {
    {
        std::lock_guard lock(overrideLock);
        if (overrideValues) {
            return overrideValues->cultureName;
        }
    }
    return PlatformCultureName();
}

char DecimalSeparator() {
    // The languages whose cultures write a decimal comma, and the regions of theirs that keep the
    // point.
    static constexpr std::string_view kCommaLanguages[] = {
        "af", "be", "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi",
        "fo", "fr", "hr", "hu", "id", "is", "it", "lt", "lv", "nb", "nl", "nn",
        "no", "pl", "pt", "ro", "ru", "sk", "sl", "sr", "sv", "tr", "uk", "vi"};
    static constexpr std::string_view kPointCultures[] = {"de-CH", "de-LI", "it-CH", "es-MX", "es-US"};
    const std::string language = CultureTwoLetterName();
    const std::string name = CultureName();
    for (std::string_view point : kPointCultures) {
        if (name.size() == point.size() &&
            std::equal(name.begin(), name.end(), point.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return '.';
        }
    }
    for (std::string_view comma : kCommaLanguages) {
        if (language == comma) {
            return ',';
        }
    }
    return '.';
}

void SetOverride(const std::string& systemLanguage, const std::string& cultureTwoLetterName,
                 const std::string& cultureName) {
    std::string name = cultureName;
    if (name.empty() && cultureTwoLetterName != "iv") {
        name = cultureTwoLetterName;
    }
    std::lock_guard lock(overrideLock);
    overrideValues = Override{systemLanguage, cultureTwoLetterName, std::move(name)};
}

void ClearOverride() {
    std::lock_guard lock(overrideLock);
    overrideValues.reset();
}

} // namespace Engine::DeviceLanguage
