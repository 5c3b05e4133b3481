/*
 * Connects the player's PVP data to the running formations feature through two callbacks, one for
 * the number of loadouts and one for a loadout's characters. Both look the feature up again at
 * each call, so no pointer to its list is kept between calls.
 */
#include "teams/LoadoutsFeature.h"

#include "core/features/GameFeatureManager.h"
#include "session/player/QFMultiplayerData.h"

namespace Orv::GameFeatures {

namespace {

const std::vector<CharacterLoadoutItem>* RunningLoadouts() {
    auto* manager = GameFeatureManager::GetInstance(false, false);
    if (!manager || !manager->IsInitialized()) {
        return nullptr;
    }
    // The character loadouts variant serves the same ID; when that one runs, the cast gives null.
    auto* feature = dynamic_cast<FormationsFeature*>(manager->GetFeature("character_loadouts"));
    return feature ? &feature->Loadouts : nullptr;
}

} // namespace

void FormationsFeature::RegisterPVPLoadouts() {
    QFMultiplayerData::RegisterFormationLoadouts({
        .count =
            [] {
                const auto* loadouts = RunningLoadouts();
                return loadouts ? static_cast<int>(loadouts->size()) : 0;
            },
        .members = [](int index) -> std::vector<CharacterItemPtr> {
            const auto* loadouts = RunningLoadouts();
            if (!loadouts || index < 0 || index >= static_cast<int>(loadouts->size())) {
                return {};
            }
            std::vector<CharacterItemPtr> members = (*loadouts)[std::size_t(index)].GetCharacterItems(true);
            std::erase(members, nullptr);
            return members;
        },
    });
}

} // namespace Orv::GameFeatures
