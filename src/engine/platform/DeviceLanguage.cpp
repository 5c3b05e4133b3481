#include "engine/platform/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine::DeviceLanguage {

namespace {
std::mutex overrideLock;
std::optional<std::pair<std::string, std::string>> overrideValues;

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
            return overrideValues->first;
        }
    }
    return NameOf(PlatformCulture());
}

std::string CultureTwoLetterName() {
    {
        std::lock_guard lock(overrideLock);
        if (overrideValues) {
            return overrideValues->second;
        }
    }
    return PlatformCulture();
}

void SetOverride(const std::string& systemLanguage, const std::string& cultureTwoLetterName) {
    std::lock_guard lock(overrideLock);
    overrideValues = std::make_pair(systemLanguage, cultureTwoLetterName);
}

void ClearOverride() {
    std::lock_guard lock(overrideLock);
    overrideValues.reset();
}

} // namespace Engine::DeviceLanguage
