/*
 * Fills a toggle group with one toggle per offered language and carries out the player's choice.
 * InitToggles also records label and code pairs in LoadedLanguages, through which the selected
 * toggle's text is turned back into a code. OnClickOK closes the screen if nothing changed and
 * otherwise asks; the prompt's answer leads to ApplyNewLanguage or CancelReload.
 */
#include "home/SwitchLanguageScreen.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "core/data/Language.h"
#include "core/data/LanguageCode.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "session/SessionManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {
std::string CurrentName() {
    return LanguageCodeName(Language::currentLanguage());
}
// The argument true includes inactive labels, so the text is found even while the toggle is
// hidden. No label gives an empty string.
std::string FirstLabelText(const Engine::Component* toggle) {
    auto labels = toggle->GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(true);
    return labels.empty() ? std::string() : labels.front()->text();
}
} // namespace

Engine::Routine SwitchLanguageScreen::PushRoutine(InfoPtr info) {
    SetTitle("!!CHANGE_LANGUAGE", false, titleWidth, true);
    InitToggles();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Rebuilds the list from nothing, so it can run for each showing and again after a cancelled
// prompt.
void SwitchLanguageScreen::InitToggles() {
    LoadedLanguages.clear();
    if (!TglGroup || !TglTemplate) {
        return;
    }
    // At once, so that the group never answers with a toggle of the list being replaced.
    const std::vector<Engine::Transform*> old = TglGroup->transform()->children();
    for (Engine::Transform* child : old) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    const std::string current = CurrentName();
    for (const std::string& name : Language::GetLanguages()) {
        if (std::find(excludedLanguages.begin(), excludedLanguages.end(), name) != excludedLanguages.end()) {
            Engine::Debug::Log("Excluding language: " + name, this);
            continue;
        }
        Engine::GameObject* copy =
            ScenicExtensions::InstantiateAsChild(TglGroup->gameObject(), TglTemplate->gameObject());
        copy->SetActive(true);
        auto* toggle = copy->GetComponent<Engine::Toggle>();
        const std::string shown = Language::GetLanguageName(name);
        for (auto* label : copy->GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(true)) {
            label->SetText(shown);
        }
        // The text is read back from the label after SetText, so SelectedLabel later compares it
        // with the same source.
        LoadedLanguages.emplace_back(FirstLabelText(toggle), name);
        toggle->SetGroup(TglGroup.Get());
        // Switched on only after joining the group, so the group already knows the toggle that
        // becomes selected.
        toggle->SetIsOn(name == current);
    }
}

std::string SwitchLanguageScreen::SelectedLabel() const {
    Engine::Toggle* selected = TglGroup ? TglGroup->GetFirstActiveToggle() : nullptr;
    return selected ? FirstLabelText(selected) : std::string();
}

// The first match wins if two languages share a label; no match gives an empty code.
std::string SwitchLanguageScreen::CodeOf(const std::string& label) const {
    for (const auto& [text, code] : LoadedLanguages) {
        if (text == label) {
            return code;
        }
    }
    return {};
}

void SwitchLanguageScreen::OnClickOK() {
    const std::string label = SelectedLabel();
    if (CodeOf(label) == CurrentName()) {
        CloseScreen();
        return;
    }
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    std::string body = OrvCore::OrvLocalization::Get("!!LANGUAGE_PROMPT");
    const std::string marker = "<LanguageName>";
    // The search resumes behind the inserted name, so a name containing the marker can't loop
    // forever. In "Switch to <LanguageName>?" the marker is at 10; after inserting "Deutsch" the
    // search goes on from 17.
    for (auto at = body.find(marker); at != std::string::npos; at = body.find(marker, at + label.size())) {
        body.replace(at, marker.size(), label);
    }
    // The prompt can outlive the screen (closed or swept away while it shows): an answer then
    // reaches nobody.
    const Engine::Ref<SwitchLanguageScreen> self(this);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        OrvCore::OrvLocalization::Get("!!LANGUAGE_TITLE"), body,
        [self] {
            if (SwitchLanguageScreen* screen = self.Get()) {
                screen->ApplyNewLanguage();
            }
        },
        [self] {
            if (SwitchLanguageScreen* screen = self.Get()) {
                screen->CancelReload();
            }
        },
        OrvCore::PopupPriority::Normal);
}

// Reads the selection when the prompt is answered. The code is stored and saved before ReloadGame,
// so the restarted game can find it.
void SwitchLanguageScreen::ApplyNewLanguage() {
    const std::string code = CodeOf(SelectedLabel());
    if (code == CurrentName()) {
        return;
    }
    Language::SwitchLanguage(code);
    Engine::SettingsStore::SetString(Language::kSavedLanguageKey, code);
    Engine::SettingsStore::Save();
    if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
        SessionManager::Instance()->session->ReloadGame();
    }
    CloseScreen();
}

// Rebuilding puts the selection back on the current language.
void SwitchLanguageScreen::CancelReload() {
    InitToggles();
}
