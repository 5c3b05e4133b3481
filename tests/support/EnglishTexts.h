// English texts for the length of a test: the language settings and one "General" sheet holding
// the given entries, registered as text assets and all unloaded again when it goes.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/platform/TextAssets.h"

namespace Testing {

class EnglishTexts {
public:
    explicit EnglishTexts(const std::vector<std::pair<std::string, std::string>>& entries) {
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        std::string sheet = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>";
        for (const auto& [key, text] : entries) {
            sheet += "<entry name=\"" + key + "\">" + Escaped(text) + "</entry>";
        }
        Engine::TextAssets::Register("Languages/EN_General", sheet + "</sheet>\n");
    }
    ~EnglishTexts() { Reset(); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        }
        return out;
    }
};

} // namespace Testing
