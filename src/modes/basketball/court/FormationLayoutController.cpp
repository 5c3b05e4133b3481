#include "modes/basketball/court/FormationLayoutController.h"

#include <cstdio>
#include <string>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/objects/GameObject.h"
#include "characters/visuals/components/ScenarioController.h"
#include "characters/visuals/costume/CostumeController.h"
#include "engine/platform/Application.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/components/PhysicsQueries.h"
#include "fightcard/formations/BasketballSubZone.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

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
    // Actors a timeline took go back under their characters first.
    if (ScenarioController::HasInstance()) {
        ScenarioController::Instance()->ResetCharacterParent();
    }
    StartRoutine(Placement(ballHolder, callback), "PlacementPositionSetup");
}

namespace {

// The ball holder belongs to the match's team: a match or team torn down during the placement's
// frame wait takes it along, so the placement keeps where it stood and finds it there again.
class HolderHandle {
public:
    explicit HolderHandle(const SportsPlayerState* holder) : player_(holder) {
        BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
        for (int side = 0; match && side < 2 && index_ < 0; ++side) {
            const BattleGameVRN::TeamInfo* team = match->Teams[std::size_t(side)].get();
            for (std::size_t i = 0; team && i < team->Players.size(); ++i) {
                if (team->Players[i].get() == holder) {
                    match_ = Engine::Ref<BattleGameVRN>(match);
                    side_ = side;
                    index_ = int(i);
                }
            }
        }
    }
    // The holder while its match still holds it in the same place; none otherwise.
    const SportsPlayerState* Get() const {
        const BattleGameVRN* match = match_.Get();
        const BattleGameVRN::TeamInfo* team = match ? match->Teams[std::size_t(side_)].get() : nullptr;
        if (!team || index_ >= int(team->Players.size())) {
            return nullptr;
        }
        const SportsPlayerState* now = team->Players[std::size_t(index_)].get();
        return now == player_ ? now : nullptr;
    }
    bool MatchAlive() const { return bool(match_); }

private:
    const SportsPlayerState* player_;
    Engine::Ref<BattleGameVRN> match_;
    int side_ = 0;
    int index_ = -1;
};

} // namespace

Engine::Routine FormationLayoutController::Placement(const SportsPlayerState* ballHolderAtStart,
                                                     std::function<void()> callback) {
    const int offense = ballHolderAtStart && ballHolderAtStart->Type() ? ballHolderAtStart->Type()->Index() : 0;
    const char* attackSide = offense == 0 ? "user" : "opponent";
    const HolderHandle holderHandle(ballHolderAtStart);
    // The court's characters turn with the side on offense before anyone is placed.
    if (BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
        world && world->CharacterSpawnPoint) {
        world->CharacterSpawnPoint->SetLocalEulerAngles({0, offense == 0 ? 0.0f : 180.0f, 0});
    }
    co_await Engine::NextFrame{};
    // The match and the court may have gone during the frame, and the holder with its match.
    const SportsPlayerState* ballHolder = holderHandle.Get();
    if (ballHolderAtStart && !ballHolder) {
        Engine::Journey::Log(std::string("basketball placement holder gone offense=") + attackSide);
        // A match still running waits on the callback to go on; a match torn down has nobody to
        // call back.
        if (holderHandle.MatchAlive() && callback) {
            callback();
        }
        co_return;
    }
    BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    BattleCharacterController* models =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    BattleGameVRN::TeamInfo* attack = match ? match->Teams[std::size_t(offense)].get() : nullptr;
    CharacterModelScript* holder = models && ballHolder ? models->GetCharacterModel(ballHolder) : nullptr;
    CharacterModelScript* holderDefender =
        models && match && ballHolder ? models->GetCharacterModel(match->GetDefender(ballHolder)) : nullptr;
    Engine::GameObject* hoop = world ? world->GetOpponentHoop(offense) : nullptr;
    const FormationLayoutData* layout = attack && attack->Formation ? attack->Formation->GetLayout() : nullptr;
    const float variations = models ? models->animVariationCount : 2.0f;
    // Slot i of the attack's layout, else the slot its player i was given.
    const auto slotAt = [&](int i) -> const FormationSlotData* {
        const FormationSlotData* slot = layout && i >= 0 && i < layout->SlotCount() ? layout->GetSlot(i) : nullptr;
        if (!slot && attack && i >= 0 && i < int(attack->Players.size())) {
            slot = attack->Players[std::size_t(i)]->formationSlot;
        }
        return slot;
    };
    // The holder stands on the slot of its model's place, which a later slot may not have reached
    // yet: the others face that spot.
    const int holderIndex = models && holder ? SlotOf(*models, offense, holder) : -1;
    const Engine::Vector3 holderSpot = GetActorPositionInWorld(slotAt(holderIndex), offense);
    std::string idles;
    for (int i = 0; i < 5; ++i) {
        CharacterModelScript* a = models ? models->GetCharacterModel(offense, i) : nullptr;
        CharacterModelScript* b = models ? models->GetCharacterModel(1 - offense, i) : nullptr;
        const FormationSlotData* slot = slotAt(i);
        const Engine::Vector3 court = GetSlotPositionInCourt(slot);
        PlaceActorOnSlot(slot, a ? a->gameObject() : nullptr, offense);
        PlaceActorOnSlot(slot, b ? b->gameObject() : nullptr, offense);
        // The holder faces the hoop it attacks, the others face the holder's spot.
        if (a && a == holder) {
            a->FaceToAnotherObject(hoop, false, false);
        } else if (a && holder) {
            const Engine::Vector3 from = a->transform()->position();
            if (holderSpot.x != from.x || holderSpot.z != from.z) {
                a->transform()->SetRotation(Engine::Quaternion::LookRotation(
                    {holderSpot.x - from.x, 0, holderSpot.z - from.z}, Engine::Vector3::up()));
            }
        }
        Engine::Journey::Log(Place(attackSide, std::size_t(i), court));
        // The defender of slot i stands on its attacker's spot, with its attacker's facing.
        if (a && b) {
            b->transform()->SetPosition(a->transform()->position());
            b->transform()->SetRotation(a->transform()->rotation());
        }
        Engine::Journey::Log(Place(offense == 0 ? "opponent" : "user", std::size_t(i), court));
        const BasketballSubZoneEnum subZone = slot ? slot->SubZone() : BasketballSubZoneEnum::None;
        const BasketballZoneEnum zone = BasketballSubZoneEnumExtensions::GetParentZone(subZone);
        // One idle variation for the slot, 0 to the count (the count only on the draw's bound): an
        // attacker and its defender idle alike.
        const int v = int(idleDraws.Range(0.0f, variations));
        for (CharacterModelScript* model : {a, b}) {
            idles += (idles.empty() ? "" : ",") + std::to_string(v);
            if (!model) {
                continue;
            }
            model->parentZone = zone;
            model->subZone = subZone;
            model->animVar = float(v);
            model->TriggerIdle();
        }
    }
    // Everyone watches the holder, who has the ball and looks at nobody; the one-on-one camera
    // frames the holder and its defender.
    if (world && holder) {
        world->SetLookatTargetForAll(holder);
    }
    Engine::Journey::Log(std::string("basketball placement holder=") + attackSide + ":" +
                         std::to_string(holderIndex) + " idle=" + idles);
    if (world && ballHolder) {
        world->ResetIdleParams(ballHolder);
    }
    if (world && holder && holderDefender) {
        // The holder's defender is the player it faces: the world frames the holder with it.
        world->BindActorsTo1on1TargetGroup(ballHolder);
        world->Flip1on1CamForOffenseSide(offense);
        world->Enable1on1Camera(true);
    }
    if (world) {
        world->FreezeBallRBSpin(false);
    }
    if (callback) {
        callback();
    }
    if (!HidePlayersAfter1v1) {
        co_return;
    }
    // Without a costume controller there is nothing to wait for.
    while (CostumeController::HasInstance() && !CostumeController::Instance()->isCostumeSetupDone) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{2.0f};
    if (BattleCharacterController::HasInstance()) {
        BattleCharacterController* characters = BattleCharacterController::Instance();
        const int hidden = characters->HideInvisiblePlayersDuring1v1(offense);
        Engine::Journey::Log(std::string("basketball hide 1v1 offense=") + attackSide + " hidden=" + std::to_string(hidden));
    }
}

int FormationLayoutController::SlotOf(const BattleCharacterController& models, int side, const CharacterModelScript* model) {
    for (int i = 0; i < 5; ++i) {
        if (models.GetCharacterModel(side, i) == model) {
            return i;
        }
    }
    return -1;
}

void FormationLayoutController::PlacementForSide(int offense, const std::function<void()>& callback) {
    BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    const auto* holder = match ? dynamic_cast<const SportsPlayerState*>(match->GetFocusedTeammate(offense)) : nullptr;
    if (!holder && match && match->Teams[std::size_t(offense)] && !match->Teams[std::size_t(offense)]->Players.empty()) {
        holder = match->Teams[std::size_t(offense)]->Players.front().get();
    }
    PlacementPositionSetup(holder, callback);
}

void FormationLayoutController::Update() {
    // An editor switch that asks for one placement: it is let go as soon as it is seen.
    if (PlaceObject) {
        PlaceObject = false;
    }
}

void FormationLayoutController::PlaceDebugFormationObjects() {}

void FormationSlotScript::AssignSlotInfo(int slotNumber) {
    SlotNumber = slotNumber;
    const BasketballZoneEnum zone = BasketballSubZoneEnumExtensions::GetParentZone(SubZone);
    if (zone == BasketballZoneEnum::Interior || zone == BasketballZoneEnum::MidRange) {
        ScoringType = ScoringTypeEnum::PT2;
        Engine::Debug::LogWarning("ScoringType is forced to 2PT because ParentZone is " + Engine::EnumToString(zone));
    }
    gameObject()->name = "Slot" + std::to_string(slotNumber);
    if (!SlotText) {
        SlotText = Engine::Ref<Engine::TextLabel3D>(gameObject()->GetComponentInChildren<Engine::TextLabel3D>(true));
    }
    if (SlotText) {
        SlotText->text = std::to_string(slotNumber);
    }
}

bool FormationSlotScript::IsValidPosition() const {
    const Engine::Vector3 origin = transform()->position() + Engine::Vector3::up();
    const Engine::Vector3 down = transform()->TransformDirection({0, -1, 0});
    Engine::RayHit hit;
    return Engine::Physics::CastRay(origin, down, Engine::Physics::kUnlimited, Engine::Physics::kAllLayers,
                                    Engine::TriggerFilter::Include, hit);
}

void FormationSlotScript::Update() {
    // Checked while the layout is being edited; a playing game never moves its slots.
    if (!Engine::Application::isPlaying() && !IsValidPosition()) {
        Engine::Debug::LogError("Slot object " + gameObject()->name + " outbound");
    }
}
