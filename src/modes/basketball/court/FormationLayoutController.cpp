#include "modes/basketball/court/FormationLayoutController.h"

#include <cstdio>
#include <string>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "modes/basketball/BasketballSubZone.h"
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
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    // The court's characters turn with the side on offense before anyone is placed.
    if (world && world->CharacterSpawnPoint) {
        world->CharacterSpawnPoint->SetLocalEulerAngles({0, offense == 0 ? 0.0f : 180.0f, 0});
    }
    CharacterModelScript* holder = models && ballHolder ? models->GetCharacterModel(ballHolder) : nullptr;
    CharacterModelScript* holderDefender =
        models && match && ballHolder ? models->GetCharacterModel(match->GetDefender(ballHolder)) : nullptr;
    Engine::GameObject* hoop = world ? world->GetOpponentHoop(offense) : nullptr;
    std::vector<CharacterModelScript*> placed;
    if (attack) {
        for (std::size_t i = 0; i < attack->Players.size() && i < 5; ++i) {
            const SportsPlayerState* attacker = attack->Players[i].get();
            const FormationSlotData* slot = attacker->formationSlot;
            const Engine::Vector3 court = GetSlotPositionInCourt(slot);
            CharacterModelScript* a = models ? models->GetCharacterModel(attacker) : nullptr;
            PlaceActorOnSlot(slot, a ? a->gameObject() : nullptr, offense);
            // The holder faces the hoop it attacks, the others face the holder's spot (which a
            // later slot may not have reached yet).
            if (a && a == holder) {
                a->FaceToAnotherObject(hoop, false, false);
            } else if (a && holder) {
                const Engine::Vector3 at = GetActorPositionInWorld(ballHolder->formationSlot, offense);
                const Engine::Vector3 from = a->transform()->position();
                if (at.x != from.x || at.z != from.z) {
                    a->transform()->SetRotation(
                        Engine::Quaternion::LookRotation({at.x - from.x, 0, at.z - from.z}, Engine::Vector3::up()));
                }
            }
            const BasketballSubZoneEnum subZone = slot ? slot->SubZone() : BasketballSubZoneEnum::None;
            const BasketballZoneEnum zone = BasketballSubZoneEnumExtensions::GetParentZone(subZone);
            if (a) {
                a->parentZone = zone;
                a->subZone = subZone;
                placed.push_back(a);
            }
            Engine::Journey::Log(Place(offense == 0 ? "user" : "opponent", i, court));
            // The defender of slot i stands on its attacker's spot, with its attacker's facing.
            if (defence && i < defence->Players.size()) {
                CharacterModelScript* b = models ? models->GetCharacterModel(defence->Players[i].get()) : nullptr;
                PlaceActorOnSlot(slot, b ? b->gameObject() : nullptr, offense);
                if (b) {
                    if (a) {
                        b->transform()->SetPosition(a->transform()->position());
                        b->transform()->SetRotation(a->transform()->rotation());
                    }
                    b->parentZone = zone;
                    b->subZone = subZone;
                    placed.push_back(b);
                }
                Engine::Journey::Log(Place(offense == 0 ? "opponent" : "user", i, court));
            }
        }
    }
    // Everyone watches the holder, who has the ball; the one-on-one camera frames the holder and
    // its defender.
    for (CharacterModelScript* model : placed) {
        if (model != holder && holder) {
            model->SetLookatTarget(holder->Head ? holder->Head.Get() : holder->transform());
        }
    }
    if (holder && BallShooterController::HasInstance()) {
        BallShooterController::Instance()->AttachBallToChar(holder);
    }
    if (world && holder && holderDefender) {
        world->BindActorsTo1on1TargetGroup(holder, holderDefender);
        world->Flip1on1CamForOffenseSide(offense);
        world->Enable1on1Camera(true);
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
