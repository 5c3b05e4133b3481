// The director's presentation around a cast play: rebound casts, the alternative track offsets,
// ghost copies of actors, the ball's timing around the shot moment and the focus layer of an
// ability's effects.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/PlayerState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/components/DrawOrderGroup.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Asks HasInstance first, so a scene without this controller yields null. World and Shooter below
// follow the same pattern, and callers test the result before using it.
BattleCharacterController* Characters() {
    return BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
}

BattleWorldController* World() {
    return BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
}

BallShooterController* Shooter() {
    return BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
}

// Collects the side's models in slot order and drops the empty slots, so an index into the result
// is not a team index. Code that needs the slot itself has to walk sideModels, as FindReboundAcor
// does. A missing controller or an unknown side gives an empty list.
std::vector<CharacterModelScript*> SideModels(int side) {
    std::vector<CharacterModelScript*> out;
    if (BattleCharacterController* characters = Characters()) {
        const auto found = characters->sideModels.find(side);
        if (found != characters->sideModels.end()) {
            for (const auto& m : found->second) {
                if (m) {
                    out.push_back(m.Get());
                }
            }
        }
    }
    return out;
}

// The list's head, then the side's other models in model order, up to `count` entries.
void Cast(std::vector<Engine::Ref<CharacterModelScript>>& list, CharacterModelScript* head, int side, int count) {
    list.clear();
    // The head goes in before the count is looked at, so a count of 0 still leaves a list holding
    // the head.
    if (head) {
        list.emplace_back(head);
    }
    for (CharacterModelScript* model : SideModels(side)) {
        if (int(list.size()) >= count) {
            return;
        }
        // The head normally belongs to the same side and would come up again here. With head B,
        // models A, B, C and a count of 3, the list becomes B, A, C.
        if (std::none_of(list.begin(), list.end(), [&](const auto& m) { return m.Get() == model; })) {
            list.emplace_back(model);
        }
    }
}

// Callers pass layer lookups and scene objects straight in, so a null object or a negative layer
// leaves everything as it is. The move covers the whole hierarchy and overwrites any layer set
// earlier on a child.
void MoveToLayer(Engine::GameObject* object, int layer) {
    if (object && layer >= 0) {
        BattleCharacterController::SetLayerRecursively(object, layer);
    }
}

} // namespace

void CinemaTLController::SetResultCast(const PlayerState* player, bool bestAbility, bool dramatic, ResultTLType type,
                                       const PlayerState* secondary) {
    resultPlayer = player;
    resultIsBestAbility = bestAbility;
    resultMomentDramatic = dramatic;
    resultTimelineType = type;
    resultSecondaryPlayer = secondary;
}

// ---- rebound casts -------------------------------------------------------------------------------

CharacterModelScript* CinemaTLController::FindReboundAcor(bool putback) {
    // A putback is taken by the current team, any other rebound by the opposing side. The
    // subtraction relies on sides being numbered 0 and 1.
    const int side = putback ? CurrentTeam : 1 - CurrentTeam;
    BattleCharacterController* characters = Characters();
    if (!characters) {
        return nullptr;
    }
    // A side's models stand at their team indices (a slot without a model stays empty), so the
    // focused player's index and the chosen slot both count the slots themselves.
    const auto row = characters->sideModels.find(side);
    const PlayerState* focused =
        BattleCourtMatch::HasInstance() ? BattleCourtMatch::Instance()->GetFocusedTeammate(side) : nullptr;
    // Stays -1 when the side has no focused player or that player has no model in the row. No
    // position equals -1, so the first entry of the sorted order is then taken.
    int f = -1;
    if (row != characters->sideModels.end()) {
        for (std::size_t i = 0; i < row->second.size(); ++i) {
            if (focused && row->second[i] && row->second[i]->Player == focused) {
                f = int(i);
            }
        }
    }
    // The layout's slots, inside first (Interior, MidRange, Perimeter), layout order among equals.
    const std::vector<BasketballZoneEnum> zones = layoutSlotZones ? layoutSlotZones(side) : std::vector<BasketballZoneEnum>{};
    std::vector<int> order(zones.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = int(i);
    }
    // Sorts slot numbers by zone value, leaving the zones themselves in place. Zones Perimeter,
    // Interior, Interior give the order 1, 2, 0: the stable sort keeps slot 1 ahead of slot 2. A
    // slot with zone None (-1) would come before Interior.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return int(zones[std::size_t(a)]) < int(zones[std::size_t(b)]); });
    // Slot 0 is the answer when the layout hook is unset or returns no zones.
    int slot = 0;
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (int(p) != f) {
            slot = order[p];
            break;
        }
    }
    return characters->GetCharacterModel(side, slot);
}

void CinemaTLController::SetActorListForOffRebound(bool putback, Engine::TimelineDirector* player) {
    const int side = putback ? CurrentTeam : 1 - CurrentTeam;
    CharacterModelScript* rebounder = FindReboundAcor(putback);
    // Picks which list belongs to the rebounder's side: the attackers on a putback, the defenders
    // otherwise. The "O" and "D" track counts below swap along with it, so each list is sized by
    // the tracks it will fill.
    auto& own = putback ? atList : dfList;
    auto& other = putback ? dfList : atList;
    Cast(own, rebounder, side, GetActorTrackCount(player, putback ? "O" : "D"));
    // The rebounder's matchup heads the other list. If the hook, the rebounder or the guard's
    // model is missing, Cast gets a null head and fills that list from the side's models in slot
    // order alone.
    const PlayerState* guard = rebounder && defenderOf ? defenderOf(rebounder->Player) : nullptr;
    BattleCharacterController* characters = Characters();
    CharacterModelScript* guardModel = guard && characters ? characters->GetCharacterModel(guard) : nullptr;
    Cast(other, guardModel, 1 - side, GetActorTrackCount(player, putback ? "D" : "O"));
}

// ---- the other offset rule -----------------------------------------------------------------------

void CinemaTLController::SetTLAnimTrackOffset(Engine::TimelineDirector* player) {
    if (!player) {
        return;
    }
    // Both values carry over from one output to the next, so track order matters: a ball track is
    // adjusted only from the actor tracks that precede it in the outputs.
    float recordedScale = 1;
    Engine::Vector3 lastOffset{};
    for (auto& output : player->outputs) {
        if (!output.sourceObject || !output.sourceObject->animationTrack) {
            continue;
        }
        Engine::GameObject* bound = player->GetTrackBinding(output.streamName);
        CharacterModelScript* model = bound ? bound->GetComponent<CharacterModelScript>() : nullptr;
        if (model) {
            Engine::Transform* body = model->transform();
            const Engine::Vector3 pelvis =
                model->Pelvis ? body->InverseTransformPoint(model->Pelvis->position()) : Engine::Vector3{};
            // Cancels the sideways shift that scaling the body about its root gives the pelvis.
            // With a scale of 1.2 and a local pelvis x of 0.5, the pelvis sits at 0.6; k is -0.2,
            // the offset is -0.1, and the sum is 0.5 again. Height is left out, so a taller body
            // keeps its higher pelvis.
            const float k = 1 - body->localScale().x;
            lastOffset = Engine::Vector3{pelvis.x * k, 0, pelvis.z * k};
            output.sourceObject->positionOffset = lastOffset;
            if (Has(output.streamName, "O")) {
                recordedScale = body->localScale().x;
            }
        } else if (bound && Has(output.streamName, "Ball") && recordedScale != 1) {
            // The ball takes the recorded actor's scale and the latest actor offset, so it stays
            // lined up with the scaled body. At a recorded scale of exactly 1 this branch is not
            // entered and the ball keeps its own scale and offset.
            bound->transform()->SetLocalScale(Engine::Vector3{recordedScale, recordedScale, recordedScale});
            output.sourceObject->positionOffset = lastOffset;
        }
    }
}

// ---- ghosts --------------------------------------------------------------------------------------

Engine::GameObject* CinemaTLController::SetupGhostCharacter(Engine::GameObject* actor) {
    if (!actor) {
        return nullptr;
    }
    const CharacterModelScript* source = actor->GetComponent<CharacterModelScript>();
    // The ghost is five percent larger than its actor, so it shows around the body: a sizeScale of
    // 1.1 becomes 1.155. An actor without a model script counts as 1.
    const float scale = (source ? source->sizeScale : 1.0f) * 1.05f;
    BattleWorldController* world = World();
    Engine::Transform* spawn = world && world->CharacterSpawnPoint ? world->CharacterSpawnPoint.Get() : nullptr;
    Engine::GameObject* ghost = Engine::Instantiate(actor, spawn);
    Engine::Vector3 at = ghost->transform()->localPosition();
    // Only the height is taken over from the actor; x and z stay as the new copy has them.
    at.y = actor->transform()->localPosition().y;
    ghost->transform()->SetLocalPosition(at);
    ghost->name = "GhostActor_" + actor->name;
    if (auto* model = ghost->GetComponent<CharacterModelScript>()) {
        // A ghost never throws the ball its clips would throw.
        model->isGhostCharacter = true;
        // The enlarged scale is written after this call, so the call does not work with it.
        model->TLusingCharScale();
        model->sizeScale = scale;
    }
    // The enlargement is kept in sizeScale alone, and the transform starts from a neutral scale.
    ghost->transform()->SetLocalScale(Engine::Vector3{1, 1, 1});
    const VFXManagerVRN* vfx = VFXManagerVRN::HasInstance() ? VFXManagerVRN::Instance() : nullptr;
    for (Engine::SkinnedMesh* mesh : ghost->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        mesh->sharedMaterials.clear();
        if (vfx && vfx->auraGhostMat) {
            // Each mesh gets its own copy of the material, so a change made for one mesh does not
            // reach the template or the other ghosts. Without a template the mesh is left with no
            // material at all.
            mesh->sharedMaterials.push_back(std::make_shared<Engine::Material>(*vfx->auraGhostMat));
        }
        // A new ghost starts out hidden; EnableGhostActors later hands these meshes to the fade.
        mesh->SetEnabled(false);
    }
    ghost->AddComponent<Engine::DrawOrderGroup>()->sortingOrder = kGhostSortingOrder;
    // EnableGhostActors and DestroyGhostActors work from this list alone, so a ghost has to be
    // entered here to be faded and cleaned up.
    ghostActorObjs.emplace_back(ghost);
    return ghost;
}

void CinemaTLController::EnableGhostActors(bool enable) {
    VFXManagerVRN* vfx = VFXManagerVRN::HasInstance() ? VFXManagerVRN::Instance() : nullptr;
    if (!vfx) {
        return;
    }
    for (const auto& ghost : ghostActorObjs) {
        // An entry can be empty, so it is tested before its meshes are asked for.
        if (!ghost) {
            continue;
        }
        for (Engine::SkinnedMesh* mesh : ghost->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
            vfx->FadeInOutGhostMat(mesh, 1.0f, enable);
        }
    }
}

void CinemaTLController::DestroyGhostActors() {
    for (const auto& ghost : ghostActorObjs) {
        if (ghost) {
            Engine::Object::DestroyImmediate(ghost.Get());
        }
    }
    // Clearing drops the references to the destroyed objects, and a second call then has nothing
    // to do.
    ghostActorObjs.clear();
}

// ---- ball timing ---------------------------------------------------------------------------------

float CinemaTLController::GetShootTime(Engine::TimelineDirector* player) {
    // 0 stands for "no shoot time", and StartBallTiming ignores it.
    if (!player || player->markers().empty()) {
        return 0;
    }
    // Takes the last marker in list order, not the one with the greatest time. A marker at 3.0
    // gives 2.75. One earlier than 0.25 gives a negative time, which StartBallTiming accepts and
    // the routine treats as "start at once".
    return player->markers().back().time - 0.25f;
}

void CinemaTLController::StartBallTiming(float shootTime) {
    if (shootTime == 0 || !gameObject()->activeInHierarchy()) {
        return;
    }
    // Counts only the starts that got past the check above.
    ++ballTimingStarts_;
    StartRoutine(UpdateBallAnimMode(shootTime), "UpdateBallAnimMode");
}

// Steps the ball rig's animator with physics for two seconds around the shot, beginning one second
// before it. A shoot time of 2.75 waits 1.75 and switches back at 3.75. At 1 or less there is no
// wait, so a shoot time of 0.5 covers 0 to 2.
Engine::Routine CinemaTLController::UpdateBallAnimMode(float shootTime) {
    if (shootTime - 1 > 0) {
        co_await Engine::WaitForSeconds{shootTime - 1};
    }
    // The animator is looked up again after each wait, because the shooter or its ball may have
    // gone or changed in the meantime and a kept pointer could be stale.
    const auto rigAnimator = [] {
        BallShooterController* shooter = Shooter();
        return shooter && shooter->riggedBall ? shooter->riggedBall->GetComponentInParent<Engine::Animator>(true)
                                              : nullptr;
    };
    if (Engine::Animator* animator = rigAnimator()) {
        animator->stepMode = Engine::Animator::StepMode::WithPhysics;
    }
    if (BallShooterController* shooter = Shooter()) {
        shooter->AdjustBallRigSize(1, 0.6f);
    }
    co_await Engine::WaitForSeconds{2};
    if (Engine::Animator* animator = rigAnimator()) {
        animator->stepMode = Engine::Animator::StepMode::WithFrame;
    }
}

// ---- the focus layer -----------------------------------------------------------------------------

void CinemaTLController::SetupAbilityVFX(Engine::TimelineDirector* player, bool bestAbility) {
    const int focus = Engine::LayerMask::NameToLayer(kFocusLayer);
    const int scene = Engine::LayerMask::NameToLayer(kSceneLayer);
    const bool topArc = player && Has(player->gameObject()->name, "TopArc");
    for (std::size_t i = 0; i < CurrentTLActors.size(); ++i) {
        Engine::GameObject* actor = CurrentTLActors[i].Get();
        CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr;
        if (!model) {
            continue;
        }
        // Only the current team's actors move to the focus layer. In a timeline whose object name
        // contains "TopArc", the entry at index 1 goes to the scene layer instead. The index
        // counts every entry of CurrentTLActors, including those skipped for having no model.
        if (bestAbility && model->Player && model->Player->GetPlayerIndex() == CurrentTeam) {
            MoveToLayer(actor, topArc && i == 1 ? scene : focus);
        }
        // Runs for each actor with a model, best ability or not. It follows the recursive move
        // above, which would otherwise overwrite a layer set on a child.
        model->HandLayerSetup();
    }
    if (!bestAbility) {
        return;
    }
    BallShooterController* shooter = Shooter();
    if (shooter && shooter->riggedBall) {
        // Moving the ball's parent takes everything under the rig along; a ball without a parent
        // is moved alone.
        Engine::Transform* rig = shooter->riggedBall->transform()->parent();
        MoveToLayer(rig ? rig->gameObject() : shooter->riggedBall->gameObject(), focus);
        // Has to follow the rig's move, since that also puts the ball on the focus layer.
        shooter->SetRigBallToBallLayer();
    }
    if (BattleWorldController* world = World()) {
        MoveToLayer(world->GetOpponentBackboardMesh(CurrentTeam), focus);
        if (VRNBasketNet* net = world->GetOpponentBasketNet(CurrentTeam); net && net->cloth) {
            MoveToLayer(net->cloth->gameObject(), focus);
        }
        world->AssignLayerToLight(focus);
    }
    if (VFXManagerVRN::HasInstance()) {
        VFXManagerVRN::Instance()->SwitchBallTrailParent(false);
    }
}

// Keeps no record of what SetupAbilityVFX moved and finds the basket again through CurrentTeam.
// The team must therefore stay the same between the two calls, or the wrong basket is put back.
// Every object is tested first, so the call also works when no setup came before it.
void CinemaTLController::DisableAbilityVFX() {
    BattleWorldController* world = World();
    if (world) {
        world->EnableFocusCamera(false);
    }
    const int scene = Engine::LayerMask::NameToLayer(kSceneLayer);
    BattleCharacterController* characters = Characters();
    const PlayerState* focused =
        BattleCourtMatch::HasInstance() ? BattleCourtMatch::Instance()->GetFocusedTeammate(CurrentTeam) : nullptr;
    if (CharacterModelScript* model = focused && characters ? characters->GetCharacterModel(focused) : nullptr) {
        MoveToLayer(model->gameObject(), scene);
    }
    BallShooterController* shooter = Shooter();
    if (shooter && shooter->riggedBall) {
        Engine::Transform* rig = shooter->riggedBall->transform()->parent();
        MoveToLayer(rig ? rig->gameObject() : shooter->riggedBall->gameObject(), scene);
    }
    if (world) {
        MoveToLayer(world->GetOpponentBackboardMesh(CurrentTeam), scene);
        if (VRNBasketNet* net = world->GetOpponentBasketNet(CurrentTeam); net && net->cloth) {
            MoveToLayer(net->cloth->gameObject(), scene);
        }
    }
    if (shooter) {
        // Comes after the rig is back on the scene layer, because that recursive move covers the
        // ball too.
        shooter->SetRigBallToBallLayer();
    }
    DestroyGhostActors();
    if (VFXManagerVRN::HasInstance()) {
        VFXManagerVRN* vfx = VFXManagerVRN::Instance();
        vfx->TriggerShootVFX(false);
        vfx->TriggerPostAbilityBodyTrailVFX(false);
        vfx->FadePostProcessingColor(false);
        vfx->TriggerBallTrail(false);
        vfx->TriggerSpotLightVFX(false);
    }
    // The banner hook is optional and is skipped when unset.
    if (bannerHooks.show) {
        bannerHooks.show(false);
    }
}
