// Small helpers for the UI component tests of this folder: rectangles built in code and a
// language set-up with built-in sheets.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/RectTransform.h"

namespace UiParts {

inline Engine::RectTransform* RT(Engine::GameObject* go) {
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

// A rectangle of the given size under parent, placed by its centre.
inline Engine::GameObject* Box(const std::string& name, Engine::Transform* parent = nullptr,
                               Engine::Vector2 size = {100, 100}, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    return go;
}

// Built-in language sheets: EN (the default), JA and KO, each with "!!HELLO"; EN also holds the
// given entries (key, text).
class Languages {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    explicit Languages(const Entries& english = {}) {
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        Sheet("EN", "Hello", english);
        Sheet("JA", "Konnichiwa");
        Sheet("KO", "Annyeong");
    }
    ~Languages() { Reset(); }
    Languages(const Languages&) = delete;
    Languages& operator=(const Languages&) = delete;

private:
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
    static void Sheet(const std::string& code, const std::string& hello, const Entries& more = {}) {
        std::string entries = "<entry name=\"!!HELLO\">" + hello + "</entry>";
        for (const auto& [key, text] : more) {
            entries += "<entry name=\"" + key + "\">" + text + "</entry>";
        }
        Engine::TextAssets::Register("Languages/" + code + "_General",
                                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>" + entries + "</sheet>\n");
    }
};

} // namespace UiParts
