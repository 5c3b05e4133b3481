#include "roster/promote/RosterSuperstarEnhancePopupController.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/OrvLocalization.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::string RosterSuperstarEnhancePopupController::FillEnhanceDescription(std::string text,
                                                                          const std::string& name,
                                                                          const std::string& title,
                                                                          int levelCap, bool canEvo,
                                                                          const std::string& evoText) {
    ReplaceAll(text, "<ss_name>", name);
    ReplaceAll(text, "<ss_title>", title);
    ReplaceAll(text, "<level>", std::to_string(levelCap));
    ReplaceAll(text, "<enhance>", canEvo ? evoText : std::string());
    return text;
}

std::string RosterSuperstarEnhancePopupController::EnhanceDescription(const CharacterItem& character) {
    std::string title;
    if (character.Form && character.Form->SSGroup()) {
        title = OrvCore::OrvLocalization::Get(character.Form->SSGroup()->NameAlt());
    }
    return FillEnhanceDescription(OrvCore::OrvLocalization::Get("!!ROSTER_ENHANCE_INFO_DESC"),
                                  character.Name(), title, character.MaxLevel(), character.CanPromote(),
                                  OrvCore::OrvLocalization::Get("!!ROSTER_ENHANCE_INFO_EVO"));
}
