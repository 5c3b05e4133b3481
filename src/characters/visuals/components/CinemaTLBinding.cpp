// The director's casting of a picked timeline player: which court characters act its roles, what
// each track drives, where its cameras point, and its mirroring for the side on offense.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "characters/visuals/components/ScenarioController.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"

namespace {

// Case-sensitive and matching anywhere in the text, so a test for "O" is true for "O1_Shooter" but
// not for "Follow".
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Empty parts are kept: "TG__O1" split at '_' gives "TG", "" and "O1". The result has at least one
// part, even for an empty text.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == at) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The first "O<n>" or "D<n>" part of the name: its letter and number.
bool ActorPart(const std::string& name, char& side, int& number) {
    for (const std::string& part : Split(name, '_')) {
        // The part must be exactly two characters, so "O1" counts while "O12" and "Off" do not,
        // and numbers run from 0 to 9. The cast is there because isdigit is undefined for negative
        // char values.
        if (part.size() == 2 && (part[0] == 'O' || part[0] == 'D') && std::isdigit(static_cast<unsigned char>(part[1]))) {
            side = part[0];
            number = part[1] - '0';
            return true;
        }
    }
    return false;
}

BattleCharacterController* Characters() {
    return BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
}

// Searches the sides in turn; -1 means that no side holds the model or that there is no character
// controller.
int SideOf(const CharacterModelScript* model) {
    if (BattleCharacterController* characters = Characters()) {
        for (const auto& [side, models] : characters->sideModels) {
            for (const auto& m : models) {
                if (m.Get() == model) {
                    return side;
                }
            }
        }
    }
    return -1;
}

// Skips empty slots, so the size of the result is the number of models really present, which
// SetActorList relies on as its upper limit.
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

bool Listed(const std::vector<Engine::Ref<CharacterModelScript>>& list, const CharacterModelScript* model) {
    return std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.Get() == model; });
}

// Fills the list with the side's other models, in model order, until it has `count` entries.
void FillFromSide(std::vector<Engine::Ref<CharacterModelScript>>& list, int side, int count) {
    for (CharacterModelScript* model : SideModels(side)) {
        // Tested before each addition, so a list that already has enough entries is left
        // unchanged.
        if (int(list.size()) >= count) {
            return;
        }
        if (!Listed(list, model)) {
            list.emplace_back(model);
        }
    }
}

Engine::Transform* PelvisOf(CharacterModelScript* model) {
    if (!model) {
        return nullptr;
    }
    // A model without a pelvis is aimed at through its own root transform.
    return model->Pelvis ? model->Pelvis.Get() : model->transform();
}

} // namespace

// ---- actor lists ---------------------------------------------------------------------------------

void CinemaTLController::SetActorList(const PlayerState* abilityPlayer, Engine::TimelineDirector* player) {
    // Cleared before the checks, so a call that cannot cast anyone leaves both lists empty rather
    // than holding the previous play's actors.
    atList.clear();
    dfList.clear();
    BattleCharacterController* characters = Characters();
    if (!characters || !abilityPlayer) {
        return;
    }
    const PlayerState* defender = defenderOf ? defenderOf(abilityPlayer) : nullptr;
    CharacterModelScript* abilityModel = characters->GetCharacterModel(abilityPlayer);
    CharacterModelScript* defenderModel = defender ? characters->GetCharacterModel(defender) : nullptr;
    // The ability player may belong to the defending side. With CurrentTeam 0 and the player on
    // side 1, the player becomes the first defender and the opponent returned by defenderOf the
    // first attacker.
    const bool onOffense = SideOf(abilityModel) == CurrentTeam;
    CharacterModelScript* offense = onOffense ? abilityModel : defenderModel;
    CharacterModelScript* defense = onOffense ? defenderModel : abilityModel;
    if (offense) {
        // The first entry becomes role O1, and likewise the first of dfList becomes D1, because
        // GetActorObject reads the lists by role number.
        atList.emplace_back(offense);
    }
    if (defense) {
        dfList.emplace_back(defense);
    }
    // Teammates drawn at random fill the roles the timeline has beyond the first.
    const auto fill = [&](std::vector<Engine::Ref<CharacterModelScript>>& list, CharacterModelScript* actor,
                          const char* search) {
        if (!actor) {
            return;
        }
        // This counts tracks, not distinct roles: two tracks for O1 count twice. It is therefore
        // an upper figure, and more teammates may be drawn than the timeline has roles.
        const int wanted = GetActorTrackCount(player, search);
        const std::size_t sideSize = SideModels(SideOf(actor)).size();
        // A draw can return someone already listed, which adds nothing and is tried again. The
        // side's size bounds the loop; without it, a timeline wanting more actors than the side
        // has would draw forever.
        while (int(list.size()) < wanted && list.size() < sideSize) {
            CharacterModelScript* mate = characters->GetRandomTeammateModel(actor->Player);
            if (!mate) {
                // No draw possible: the side's order fills the rest.
                FillFromSide(list, SideOf(actor), wanted);
                return;
            }
            if (!Listed(list, mate)) {
                list.emplace_back(mate);
            }
        }
    };
    fill(atList, offense, "O");
    fill(dfList, defense, "D");
}

void CinemaTLController::SetActorListForPostAbility(int extra) {
    // The defenders stay empty here; only the current team is cast.
    atList.clear();
    dfList.clear();
    BattleCharacterController* characters = Characters();
    if (!characters) {
        return;
    }
    const PlayerState* focused =
        BattleCourtMatch::HasInstance() ? BattleCourtMatch::Instance()->GetFocusedTeammate(CurrentTeam) : nullptr;
    if (CharacterModelScript* model = focused ? characters->GetCharacterModel(focused) : nullptr) {
        atList.emplace_back(model);
    }
    // The limit counts from the focused teammate: extra 2 gives three actors with a focused model
    // and two without. A negative extra turns into the largest size, which means no limit.
    const std::size_t limit = extra < 0 ? std::size_t(-1) : atList.size() + std::size_t(extra);
    for (CharacterModelScript* model : SideModels(CurrentTeam)) {
        if (atList.size() >= limit) {
            break;
        }
        if (!Listed(atList, model)) {
            atList.emplace_back(model);
        }
    }
}

void CinemaTLController::SetActorListForNav(int offense) {
    atList.clear();
    dfList.clear();
    // Offense 0 puts side 0 in the attacking list; any other value puts side 1 there. Whole sides
    // are listed in model order, so role numbers follow that order.
    for (CharacterModelScript* model : SideModels(offense == 0 ? 0 : 1)) {
        atList.emplace_back(model);
    }
    for (CharacterModelScript* model : SideModels(offense == 0 ? 1 : 0)) {
        dfList.emplace_back(model);
    }
}

// Counts the outputs whose track name contains the search text, including those of timelines
// started from control tracks at any depth. A referenced object without a director adds 0. The
// nesting must not lead back to a timeline already being counted, or the recursion would not end.
int CinemaTLController::GetActorTrackCount(Engine::TimelineDirector* player, const std::string& search) {
    if (!player) {
        return 0;
    }
    int count = 0;
    for (const auto& output : player->outputs) {
        if (!output.sourceObject) {
            continue;
        }
        if (Has(output.sourceObject->name, search)) {
            ++count;
        }
        if (output.sourceObject->name == kControlTrack) {
            for (const auto& clip : output.sourceObject->clips) {
                if (clip.referencedObject) {
                    count += GetActorTrackCount(clip.referencedObject->GetComponent<Engine::TimelineDirector>(), search);
                }
            }
        }
    }
    return count;
}

// ---- lookups -------------------------------------------------------------------------------------

Engine::GameObject* CinemaTLController::GetActorObject(const std::string& name) {
    char side = 0;
    int number = 0;
    if (ActorPart(name, side, number)) {
        if (number - 1 > int(atList.size()) || number - 1 > int(dfList.size())) {
            Engine::Debug::LogError(std::to_string(number - 1) + " is shorter than the array for " + name);
        }
        // The role number plays no part for a focus name: "O1_Focus" and "O2_Focus" give the same
        // model. A name containing both letters is treated as offense because "O" is tested first.
        if (Has(name, "Focus")) {
            // The scenario's focus pair of the current team, so every play agrees on who is in focus.
            CharacterModelScript* model = Has(name, "O")   ? ScenarioController::GetFocusActorModel(true)
                                          : Has(name, "D") ? ScenarioController::GetFocusActorModelDef(true)
                                                           : nullptr;
            return model ? model->gameObject() : nullptr;
        }
        // These roles are not served from the lists, even when the name carries a number.
        if (Has(name, "Thrower") || Has(name, "Catcher")) {
            return nullptr;
        }
        const auto& list = side == 'O' ? atList : dfList;
        // Role numbers start at 1 and list positions at 0, so "D3" is dfList[2]. The range tests
        // must come before the element is read; "O0" and a role beyond the list give null.
        if (number < 1 || int(list.size()) < number || !list[std::size_t(number - 1)]) {
            return nullptr;
        }
        return list[std::size_t(number - 1)]->gameObject();
    }
    // The whole name has to match here and for "Ball", which lets "Ball_Trail" pass on to its own
    // test further down.
    if (name == "Hoop") {
        return BattleWorldController::HasInstance() ? BattleWorldController::Instance()->GetOpponentHoop(CurrentTeam)
                                                    : nullptr;
    }
    if (name == "Ball") {
        BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
        // Tracks drive the rigged ball, whereas BindCamera aims cameras at the physics ball.
        return shooter && shooter->riggedBall ? shooter->riggedBall->gameObject() : nullptr;
    }
    VFXManagerVRN* vfx = VFXManagerVRN::HasInstance() ? VFXManagerVRN::Instance() : nullptr;
    if (Has(name, "Ball_Trail")) {
        return vfx ? vfx->BallTrailVFXObj.Get() : nullptr;
    }
    if (Has(name, "Shoot_VFX")) {
        return vfx ? vfx->ShootVFXObj.Get() : nullptr;
    }
    if (Has(name, "Focus_Camera")) {
        BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
        return world && world->FocusCamera ? world->FocusCamera->gameObject() : nullptr;
    }
    return nullptr;
}

std::vector<Engine::GameObject*> CinemaTLController::GetActorObjectsForTG(const std::string& groupName) {
    std::vector<Engine::GameObject*> objects;
    // Each part is resolved alone and unresolved ones are dropped, so "TG_O1_Ball" gives two
    // objects, the actor first. Names that themselves contain an underscore cannot be found this
    // way: "Ball_Trail" yields the ball.
    for (const std::string& part : Split(groupName, '_')) {
        if (Engine::GameObject* object = GetActorObject(part)) {
            objects.push_back(object);
        }
    }
    return objects;
}

// ---- binding -------------------------------------------------------------------------------------

void CinemaTLController::BindActors(Engine::TimelineDirector* player, bool clear) {
    // The previous cast is released before the list is emptied, since the list is how its models
    // are reached. This comes before the null check, so a null player with clear set still
    // releases the cast.
    if (clear) {
        for (const auto& actor : CurrentTLActors) {
            if (CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
                model->NonTLusingCharScale();
            }
        }
        CurrentTLActors.clear();
        if (BallShooterController::HasInstance()) {
            BallShooterController::Instance()->UsingTLSetup = false;
        }
    }
    if (!player) {
        return;
    }
    // The ball's timing starts once a binding, from the first shot moment found: the player's
    // own, else its first nested timeline's that has one.
    const bool topLevel = bindDepth_ == 0;
    // Nested timelines are bound by calling this method again, and only the outermost call may
    // reset the shot time.
    if (topLevel) {
        bindingShootTime_ = GetShootTime(player);
        StartBallTiming(bindingShootTime_);
    }
    ++bindDepth_;
    // The destructor lowers the depth again on every way out, including an exception; otherwise
    // the next binding would be taken for a nested one.
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{bindDepth_};
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    const auto directorOf = [](Engine::Camera* camera) -> Engine::CameraDirector* {
        return camera ? camera->gameObject()->GetComponent<Engine::CameraDirector>() : nullptr;
    };
    // The focus camera's track is recognised by the match camera's track name with " Focus"
    // appended.
    const std::string focusTrack = std::string(kMatchCameraTrack) + " Focus";
    for (auto& track : player->cameraTracks) {
        // Without a world controller the camera tracks keep whatever binding they had.
        if (track.name == kMatchCameraTrack && world) {
            track.binding = Engine::Ref<Engine::CameraDirector>(directorOf(world->BattleCamera.Get()));
        } else if (track.name == focusTrack && world) {
            track.binding = Engine::Ref<Engine::CameraDirector>(directorOf(world->FocusCamera.Get()));
        }
    }
    for (auto& output : player->outputs) {
        const std::string& name = output.streamName;
        // Camera outputs were bound above and name no actor, so they must not reach the lookup and
        // the error message below.
        if (name == kMatchCameraTrack || name == focusTrack) {
            continue;
        }
        Engine::GameObject* object = GetActorObject(name);
        CharacterModelScript* model = object ? object->GetComponent<CharacterModelScript>() : nullptr;
        Engine::TimelineDirector::TrackAsset* asset = output.sourceObject ? &*output.sourceObject : nullptr;
        if (Has(name, "_Shooter")) {
            // Set even when the lookup failed, so an unresolved shooter track clears the previous
            // shooter. With several such tracks the last one visited stays.
            currentTLShooter = Engine::Ref<Engine::GameObject>(object);
            currentShooterAnimTrack = asset && asset->animationTrack ? asset : nullptr;
        }
        if (object && Has(name, "O1") && model && BallShooterController::HasInstance()) {
            // Has to run before sizeScale is set to 1 further down, because the ball is fitted to
            // the scale the model has on arrival. UsingTLSetup then stays on until ReleaseCast or
            // the next clearing bind.
            BallShooterController::Instance()->AdjustBallRigSize(model->sizeScale, 0);
            BallShooterController::Instance()->UsingTLSetup = true;
        }
        // Ghost tracks are left unbound and their object does not join the cast through them.
        if (object && !Has(name, "Ghost")) {
            player->SetTrackBinding(name, object);
            // One entry is added per track, so an object driven by two tracks is listed twice. The
            // hoop or the ball can be listed too, which is why the loops over this list test for a
            // character model.
            CurrentTLActors.emplace_back(object);
            if (model) {
                model->TLusingCharScale();
                if (asset && asset->animationTrack) {
                    // The height offset is written into the track asset itself and remains there
                    // after the play; ResetTLAnimTrack sets it back to 0.
                    asset->positionOffset.y = isEndOfgame ? 0.0f : model->offsetY;
                }
                if (isEndOfgame) {
                    model->sizeScale = 1;
                }
            }
        }
        if (asset && asset->name == kControlTrack) {
            for (const auto& clip : asset->clips) {
                Engine::TimelineDirector* nested =
                    clip.referencedObject ? clip.referencedObject->GetComponent<Engine::TimelineDirector>() : nullptr;
                // Also set to null for a clip without a nested timeline, so afterwards it reflects
                // the last clip visited.
                currentNestedTL = Engine::Ref<Engine::TimelineDirector>(nested);
                if (nested) {
                    BindActorsToTargetGroup(nested);
                    BindCamera(nested);
                    // Passing false keeps the outer timeline's actors, so nested casts are added
                    // to the same list.
                    BindActors(nested, false);
                    // Zero stands for no shot found yet. The test follows the recursive call, so a
                    // timeline nested deeper is asked before the one that contains it, and the
                    // first time found is kept.
                    if (bindingShootTime_ == 0) {
                        bindingShootTime_ = GetShootTime(nested);
                        StartBallTiming(bindingShootTime_);
                    }
                }
            }
        }
        // Asks the player rather than looking at the object found above, so a binding that is
        // already present also counts. Audio, animation and control tracks may go without an
        // actor.
        if (!player->GetTrackBinding(name) && !Has(name, "Audio") && !Has(name, "Animation") &&
            !Has(name, kControlTrack)) {
            Engine::Debug::LogError(name + " not bound with any actor!");
        }
    }
}

void CinemaTLController::BindActorsToTargetGroup(Engine::TimelineDirector* player) {
    if (!player) {
        return;
    }
    BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    // The argument true includes inactive objects, so groups that the timeline has not switched on
    // yet are filled as well.
    for (Engine::TargetGroup* group : player->gameObject()->GetComponentsInChildren<Engine::TargetGroup>(true)) {
        const std::vector<Engine::GameObject*> objects = GetActorObjectsForTG(group->gameObject()->name);
        // Targets are assigned by position. For "TG_O1_D2" member 0 gets O1 and member 1 gets D2;
        // if O1 cannot be resolved, D2 moves up to member 0. Members beyond the objects found keep
        // their old target.
        for (std::size_t i = 0; i < objects.size() && i < group->members.size(); ++i) {
            Engine::Transform* target = objects[i]->transform();
            if (CharacterModelScript* model = objects[i]->GetComponent<CharacterModelScript>()) {
                // Characters are aimed at by the pelvis and the rigged ball by its root bone
                // instead of by their object's own transform.
                target = PelvisOf(model);
            } else if (shooter && shooter->riggedBall && objects[i] == shooter->riggedBall->gameObject() &&
                       shooter->riggedBall->rootBone) {
                target = shooter->riggedBall->rootBone.Get();
            }
            group->members[i].target = Engine::Ref<Engine::Transform>(target);
        }
    }
}

Engine::TargetGroup* CinemaTLController::FindTargetGroup(Engine::TimelineDirector* player, const std::string& groupName) {
    if (!player) {
        return nullptr;
    }
    for (const std::string& part : Split(groupName, '_')) {
        if (!Has(part, "TG")) {
            continue;
        }
        for (Engine::TargetGroup* group : player->gameObject()->GetComponentsInChildren<Engine::TargetGroup>(true)) {
            // A prefix test: "TG1" finds a group object named "TG1_O1_D1", but it would also
            // accept "TG10", so the first match in the search order decides.
            if (group->gameObject()->name.rfind(part, 0) == 0) {
                return group;
            }
        }
        // Only the first part containing "TG" is tried; later parts are not used as a fallback.
        return nullptr;
    }
    return nullptr;
}

void CinemaTLController::BindCamera(Engine::TimelineDirector* player) {
    if (!player) {
        return;
    }
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    for (auto& track : player->cameraTracks) {
        if (track.name != kMatchCameraTrack) {
            continue;
        }
        for (auto& shot : track.shots) {
            if (!shot.camera) {
                Engine::Debug::LogWarning("vcamObj not found : ");
                continue;
            }
            // A camera's name can carry several instructions separated by '^'.
            // "O1_Follow^TG1_LookAt" follows the first attacker and looks at the group whose name
            // starts with "TG1".
            for (const std::string& segment : Split(shot.camera->gameObject()->name, '^')) {
                Engine::Transform* target = nullptr;
                // "Def" is excluded so that a segment such as "Default" is not read as a
                // defender's role. From here down each matching test replaces the earlier target,
                // even with null, so a group outranks an actor, the ball a group and the hoop the
                // ball.
                if (Has(segment, "O") || (Has(segment, "D") && !Has(segment, "Def"))) {
                    Engine::GameObject* actor = GetActorObject(segment);
                    if (CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
                        target = PelvisOf(model);
                    }
                }
                if (Has(segment, "TG")) {
                    Engine::TargetGroup* group = FindTargetGroup(player, segment);
                    target = group ? group->transform() : nullptr;
                }
                if (Has(segment, "Ball")) {
                    target = shooter && shooter->physicsBall ? shooter->physicsBall->transform() : nullptr;
                }
                if (Has(segment, "Hoop")) {
                    Engine::GameObject* hoop = world ? world->GetOpponentHoop(CurrentTeam) : nullptr;
                    target = hoop ? hoop->transform() : nullptr;
                }
                // The camera keeps its earlier follow or look-at target when a segment resolves to
                // nothing.
                if (!target) {
                    Engine::Debug::LogWarning("targetObj not found : " + segment);
                    continue;
                }
                // Follow is tested first, so a segment containing both words sets only the follow
                // target. A segment with neither word changes nothing.
                if (Has(segment, "Follow")) {
                    shot.camera->follow = Engine::Ref<Engine::Transform>(target);
                } else if (Has(segment, "LookAt")) {
                    shot.camera->lookAt = Engine::Ref<Engine::Transform>(target);
                }
            }
        }
    }
}

void CinemaTLController::ResetLookatFromVcams(Engine::TimelineDirector* player) {
    if (!player) {
        return;
    }
    for (auto& track : player->cameraTracks) {
        // Limited to the match camera's track, the same one BindCamera fills, so shots on other
        // tracks keep their targets.
        if (track.name != kMatchCameraTrack) {
            continue;
        }
        for (auto& shot : track.shots) {
            if (shot.camera) {
                shot.camera->follow = {};
                shot.camera->lookAt = {};
            }
        }
    }
}

void CinemaTLController::FlipPackageForOffenseSide(Engine::TimelineDirector* player, int offense) {
    if (!player) {
        return;
    }
    const bool user = offense == 0;
    if (BattleWorldController::HasInstance()) {
        if (Engine::Transform* goal = BattleWorldController::Instance()->GoalParent.Get()) {
            // The goal is turned half a circle for the other side, while the timeline is mirrored
            // in x below.
            goal->SetLocalEulerAngles(Engine::Vector3{0, user ? 0.0f : 180.0f, 0});
        }
    }
    const float factor = user ? 1.0f : -1.0f;
    const auto mirror = [factor](Engine::Transform* t) {
        Engine::Vector3 scale = t->localScale();
        // The factor replaces x instead of multiplying it, so calling this twice for the same side
        // does not flip the picture back. A width other than 1 is lost.
        scale.x = factor;
        t->SetLocalScale(scale);
    };
    mirror(player->transform());
    for (const auto& output : player->outputs) {
        if (output.streamName != kControlTrack || !output.sourceObject) {
            continue;
        }
        // Goes one level down: objects started by a nested timeline's own control tracks are not
        // mirrored here.
        for (const auto& clip : output.sourceObject->clips) {
            if (clip.referencedObject) {
                mirror(clip.referencedObject->transform());
            }
        }
    }
}

void CinemaTLController::ResetTLAnimTrack(Engine::TimelineDirector* player) {
    if (!player) {
        return;
    }
    for (auto& output : player->outputs) {
        if (output.sourceObject && output.sourceObject->animationTrack) {
            // Only the height is cleared at the top level, undoing what BindActors wrote; tracks
            // of nested timelines have their whole offset cleared.
            output.sourceObject->positionOffset.y = 0;
        }
        if (output.streamName == kControlTrack) {
            ResetControlTrackTrackOffsetPos(player, output);
        }
    }
}

// Calls itself for control tracks inside nested timelines, so deeper levels are reset as well. As
// a side effect currentNestedTL is left at the last nested timeline visited.
void CinemaTLController::ResetControlTrackTrackOffsetPos(Engine::TimelineDirector* player,
                                                         Engine::TimelineDirector::OutputBinding& track) {
    if (!player || !track.sourceObject) {
        return;
    }
    for (const auto& clip : track.sourceObject->clips) {
        Engine::TimelineDirector* nested =
            clip.referencedObject ? clip.referencedObject->GetComponent<Engine::TimelineDirector>() : nullptr;
        if (!nested) {
            continue;
        }
        currentNestedTL = Engine::Ref<Engine::TimelineDirector>(nested);
        for (auto& output : nested->outputs) {
            if (output.sourceObject && output.sourceObject->animationTrack) {
                output.sourceObject->positionOffset = Engine::Vector3{};
            }
            if (output.streamName == kControlTrack) {
                ResetControlTrackTrackOffsetPos(nested, output);
            }
        }
    }
}

// ---- presentation --------------------------------------------------------------------------------

void CinemaTLController::ShowAllModels(bool show) {
    // Covers sides 0 and 1, the only two sides the casting in this file uses.
    for (int side : {0, 1}) {
        for (CharacterModelScript* model : SideModels(side)) {
            model->gameObject()->SetActive(show);
        }
    }
}

void CinemaTLController::SetActorVisibilityForTL() {
    // Everyone is shown first, so a model hidden by the previous play returns if this one casts
    // it. BindActors must have filled CurrentTLActors beforehand: with an empty list every model
    // ends up hidden.
    ShowAllModels(true);
    for (int side : {0, 1}) {
        for (CharacterModelScript* model : SideModels(side)) {
            const bool bound = std::any_of(CurrentTLActors.begin(), CurrentTLActors.end(),
                                           [&](const auto& actor) { return actor.Get() == model->gameObject(); });
            if (!bound) {
                model->gameObject()->SetActive(false);
            }
        }
    }
}

// Has an effect only after BindActors has listed the actors; ReleaseCast switches the colliders on
// again.
void CinemaTLController::HideHandColliders() {
    for (const auto& actor : CurrentTLActors) {
        if (CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
            model->HandColliderOnOff(false);
        }
    }
}

void CinemaTLController::SetClothWeightOnCurrentTLActors(float weight) {
    for (const auto& actor : CurrentTLActors) {
        if (CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
            model->SetClothWeight(weight);
        }
    }
}

void CinemaTLController::SetIKLookAtForResultTL(Engine::Transform* target) {
    if (BattleWorldController::HasInstance()) {
        // The order matters: everybody gets the target, then the cast has it removed, leaving only
        // the onlookers watching it. The other way round, the cast would be given the target
        // again.
        BattleWorldController::Instance()->SetLookatTargetForAll(target);
    }
    for (const auto& actor : CurrentTLActors) {
        if (CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
            model->SetLookatTarget(nullptr);
        }
    }
}

std::string CinemaTLController::GetTLInfoStrings(Engine::TimelineDirector* player) {
    std::string info;
    if (!player) {
        return info;
    }
    for (const auto& output : player->outputs) {
        if (!output.sourceObject) {
            continue;
        }
        Engine::GameObject* bound = player->GetTrackBinding(output.streamName);
        // One line per track, such as "O1_Shooter:" followed by the bound object's name, or "null"
        // if nothing is bound. Outputs without a track asset are left out.
        info += output.sourceObject->name + ":" + (bound ? bound->name : std::string("null")) + "\n";
    }
    return info;
}

// ---- a result play's cast ------------------------------------------------------------------------

void CinemaTLController::CastResultPlay(Engine::TimelineDirector* player) {
    if (!player) {
        return;
    }
    BattleCharacterController* characters = Characters();
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    // An ordinary play shows the whole court again (a best ability keeps its own picture).
    if (!resultIsBestAbility && characters) {
        characters->UnhideAllPlayers();
    }
    FlipPackageForOffenseSide(player, CurrentTeam);
    // Must come before BindActors, which turns names like "O1" into models by reading the lists
    // filled here.
    SetActorList(resultPlayer, player);
    // Besides the actors, this binds the cameras and target groups of nested timelines; those of
    // the player itself are bound further down.
    BindActors(player, true);
    SetupAbilityVFX(player, resultIsBestAbility);
    // The effects set up just above are switched off by this callback, which captures this
    // controller and so needs it to exist when it runs.
    SetTLStoppedEvent([this] { DisableAbilityVFX(); }, "DisableAbilityVFX");
    // A best ability, a fast break or put-back, or a dramatic last play shows its actors alone;
    // an ordinary play keeps everyone, with the actors' hands out of the ball's way.
    if (resultIsBestAbility || resultTimelineType != ResultTLType::other || resultMomentDramatic) {
        // Both branches work on CurrentTLActors and so have to follow BindActors.
        SetActorVisibilityForTL();
    } else {
        HideHandColliders();
    }
    if (world) {
        // Clears the look-at targets left from before; the new ones are set at the end, so this
        // cannot move below that step.
        world->ResetLookatTargetsForAll();
    }
    if (shooter) {
        shooter->FollowBallRbToBallRig();
    }
    // An ordinary play is turned to happen where its player stands.
    bool isRight = false;
    if (!resultIsBestAbility && !resultMomentDramatic && ScenarioController::HasInstance()) {
        // isRight is handed over to be filled in and used for the rebound idles below. It stays
        // false when the play is not turned.
        ScenarioController::Instance()->ReOrientCharacterSpaceForTL(const_cast<PlayerState*>(resultPlayer), player,
                                                                    isRight);
    }
    BindActorsToTargetGroup(player);
    BindCamera(player);
    StartDelayedCloth();
    // The lighter value lasts for the play; ReleaseCast puts back the character controller's own
    // cloth weight.
    SetClothWeightOnCurrentTLActors(0.45f);
    // A dramatic last play shows its actors alone: nobody waits for a rebound it will not show.
    if (world && resultTimelineType == ResultTLType::other && !resultIsBestAbility && !resultMomentDramatic &&
        resultSecondaryPlayer) {
        world->PlayReboundIdles(resultSecondaryPlayer, isRight);
    }
    if (shooter && shooter->physicsBall) {
        SetIKLookAtForResultTL(shooter->physicsBall->transform());
    }
}

// Undoes what the casting did to the actors: track offsets, timeline scale, cloth weight and hand
// colliders. The list itself is kept until the next clearing bind, and camera targets, mirroring
// and hidden models are not changed here.
void CinemaTLController::ReleaseCast(Engine::TimelineDirector* player) {
    ResetTLAnimTrack(player);
    // Without a character controller the weight falls back to 0.
    const float weight = Characters() ? Characters()->clothWeight : 0.0f;
    for (const auto& actor : CurrentTLActors) {
        if (CharacterModelScript* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
            model->NonTLusingCharScale();
            model->SetClothWeight(weight);
            model->HandColliderOnOff(true);
        }
    }
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->UsingTLSetup = false;
    }
}
