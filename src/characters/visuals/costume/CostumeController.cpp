#include "characters/visuals/costume/CostumeController.h"

#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "engine/util/Random.h"

std::vector<std::string> CostumeController::GetAccessoryList(
    const CharacterData* character, const std::optional<std::vector<std::string>>& overrideList) {
    const CharacterAccessoryData* row =
        character ? CharacterAccessoryDataManager::Instance().FindFor(*character) : nullptr;
    if (!row) {
        return {};
    }
    if (overrideList) {
        return *overrideList;
    }
    return row->AccessoryIds ? *row->AccessoryIds : std::vector<std::string>{};
}

std::vector<std::string> CostumeController::GetRandomAccNamesForDebug() {
    std::vector<std::string> out;
    for (const char* id : allAccessries) {
        if (Engine::Random::Range(0, 2) == 0) {
            out.emplace_back(id);
        }
    }
    return out;
}
