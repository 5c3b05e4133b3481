#include "modes/basketball/court/FormationLayoutController.h"

#include <cstdio>
#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "teams/formations/FormationLayoutDataManager.h"

namespace {

std::string Place(const char* side, std::size_t i, Engine::Vector3 at) {
    char text[96];
    std::snprintf(text, sizeof text, "basketball place %s:%zu %.3f %.3f", side, i, at.x, at.z);
    return text;
}

} // namespace

Engine::Vector3 FormationLayoutController::GetSlotPositionInCourt(const FormationSlotData* slot) {
    if (!slot) {
        return {};
    }
    return {slot->c.x * kCourtWidth, 0, slot->c.y * kCourtDepth};
}

Engine::Vector3 FormationLayoutController::GetActorPositionInWorld(const FormationSlotData* slot, int offense) const {
    const Engine::Vector3 local = GetSlotPositionInCourt(slot);
    const Engine::Transform* origin = offense >= 0 && offense < 2 ? Origins[std::size_t(offense)].Get() : nullptr;
    return origin ? origin->TransformPoint(local) : local;
}

void FormationLayoutController::PlaceActorOnSlot(const FormationSlotData* slot, Engine::GameObject* model,
                                                 int offense) const {
    if (model) {
        model->transform()->SetPosition(GetActorPositionInWorld(slot, offense));
    }
}

void FormationLayoutController::PlacementPositionSetup(const SportsPlayerState* ballHolder,
                                                       const std::function<void()>& callback) {
    BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    const int offense = ballHolder && ballHolder->Type() ? ballHolder->Type()->Index() : 0;
    BattleGameVRN::TeamInfo* attack = match ? match->Teams[std::size_t(offense)].get() : nullptr;
    BattleGameVRN::TeamInfo* defence = match ? match->Teams[std::size_t(1 - offense)].get() : nullptr;
    const BattleCharacterController* models =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    if (attack) {
        for (std::size_t i = 0; i < attack->Players.size() && i < 5; ++i) {
            const SportsPlayerState* attacker = attack->Players[i].get();
            const FormationSlotData* slot = attacker->formationSlot;
            const Engine::Vector3 court = GetSlotPositionInCourt(slot);
            CharacterModelScript* a = models ? models->GetCharacterModel(attacker) : nullptr;
            PlaceActorOnSlot(slot, a ? a->gameObject() : nullptr, offense);
            Engine::Journey::Log(Place(offense == 0 ? "user" : "opponent", i, court));
            // The defender of slot i stands on its attacker's spot.
            if (defence && i < defence->Players.size()) {
                CharacterModelScript* b = models ? models->GetCharacterModel(defence->Players[i].get()) : nullptr;
                PlaceActorOnSlot(slot, b ? b->gameObject() : nullptr, offense);
                Engine::Journey::Log(Place(offense == 0 ? "opponent" : "user", i, court));
            }
        }
    }
    if (callback) {
        callback();
    }
}

void FormationLayoutController::PlacementForSide(int offense, const std::function<void()>& callback) {
    BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    const auto* holder = match ? dynamic_cast<const SportsPlayerState*>(match->GetFocusedTeammate(offense)) : nullptr;
    if (!holder && match && match->Teams[std::size_t(offense)] && !match->Teams[std::size_t(offense)]->Players.empty()) {
        holder = match->Teams[std::size_t(offense)]->Players.front().get();
    }
    PlacementPositionSetup(holder, callback);
}
