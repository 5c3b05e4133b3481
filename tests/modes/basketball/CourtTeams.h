// Small casts for placement tests: two teams of two on a match, each player on its slot with a
// court model under the court's spawn point, and how squarely a model faces a point.
#pragma once
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/objects/GameObject.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace CourtTeams {

// Player i of each side stands on slots[i]; its model is its side's model number place(i).
template <class Place>
void SeatTwoTeamsOfTwo(BattleGameVRN& game, BattleCharacterController& models, Engine::Transform* spawn,
                       FormationSlotData* slots, Place place) {
    for (int side = 0; side < 2; ++side) {
        game.Teams[std::size_t(side)] = std::make_unique<BattleGameVRN::TeamInfo>(
            "T", nullptr, OrvCore::PlayerType::FromIndex(side),
            std::vector<std::shared_ptr<CharacterItem>>{nullptr, nullptr}, nullptr, nullptr);
        models.sideModels[side].resize(5);
        for (std::size_t i = 0; i < 2; ++i) {
            SportsPlayerState* player = game.Teams[std::size_t(side)]->Players[i].get();
            player->formationSlot = &slots[i];
            auto* model = Engine::GameObject::Create("Model", spawn)->AddComponent<CharacterModelScript>();
            models.models[player] = Engine::Ref<CharacterModelScript>(model);
            models.sideModels[side][place(i)] = Engine::Ref<CharacterModelScript>(model);
        }
    }
}

// 1 when the model looks straight at the point on the floor (or stands on it), less otherwise.
inline float Facing(const CharacterModelScript* m, Engine::Vector3 at) {
    const Engine::Vector3 forward = m->transform()->TransformDirection({0, 0, 1});
    const Engine::Vector3 p = m->transform()->position();
    const Engine::Vector3 to{at.x - p.x, 0, at.z - p.z};
    const float length = std::sqrt(to.x * to.x + to.z * to.z);
    return length < 1e-4f ? 1.0f : (forward.x * to.x + forward.z * to.z) / length;
}

} // namespace CourtTeams
