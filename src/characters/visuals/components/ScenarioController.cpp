/*
 * Fits an authored timeline to a player's spot on the court by measuring where its lead actor
 * starts, working out a turn about the goal, and hanging the actors and the timeline under one
 * node that is turned and moved. All scene access goes through the installed ScenarioCourt, or an
 * empty default when there is none. CurrentTLObj and CurrentTLParentObj remember what was moved,
 * and ResetCharacterParent uses them to put it back; each new placement starts with that reset.
 * The remaining lookups find focused players, their defenders, placement objects and hot spots by
 * asking the court or matching names.
 */
#include "characters/visuals/components/ScenarioController.h"

#include <cctype>
#include <cmath>
#include <set>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerType.h"
#include "characters/visuals/CharacterModelScript.h"
#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "ui/text/HyperlinkController.h"

namespace {
// Not owned: whoever installs a court keeps it alive and installs null before destroying it.
ScenarioCourt* installedCourt = nullptr;

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) {
        return false;
    }
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (Engine::EqualsIgnoreCase(text.substr(at, part.size()), part)) {
            return true;
        }
    }
    return false;
}

// Searches depth first. A clip found through a control track is returned at once, while this
// timeline's own O1 clip is only remembered until all outputs have been seen. With clip "a" on its
// own O1 track and "b" in a nested timeline, the result is "b", whichever output comes first.
std::optional<std::string> FindO1(const Engine::TimelineDirector& timeline,
                                  std::set<const Engine::TimelineDirector*>& visited) {
    // A control clip may lead back to a timeline already searched.
    if (!visited.insert(&timeline).second) {
        return std::nullopt;
    }
    std::optional<std::string> candidate;
    for (const auto& binding : timeline.outputs) {
        if (!binding.sourceObject) {
            continue;
        }
        const auto& track = *binding.sourceObject;
        if (binding.streamName == "Control Track") {
            for (const auto& clip : track.clips) {
                Engine::GameObject* object = clip.referencedObject.Get();
                if (const auto* nested =
                        object ? object->GetComponent<Engine::TimelineDirector>() : nullptr) {
                    if (std::optional<std::string> found = FindO1(*nested, visited)) {
                        return found;
                    }
                }
            }
        } else if (track.name.find("O1") != std::string::npos) {
            // Only the track's first clip counts. A later matching track replaces an earlier
            // candidate, and one without clips resets it to none.
            candidate = track.clips.empty() ? std::nullopt
                                            : std::optional<std::string>(track.clips.front().animationClip);
        }
    }
    return candidate;
}
} // namespace

// Defined here because the header only forward-declares PlayerType.
const OrvCore::PlayerType* ScenarioCourt::CinemaCurrentTeam() {
    return &OrvCore::PlayerType::User();
}

// Never yields a null court, so callers test only what the court returns. The default answers with
// null pointers and empty lists.
ScenarioCourt& ScenarioCourt::Current() {
    static ScenarioCourt empty;
    return installedCourt ? *installedCourt : empty;
}

void ScenarioCourt::Install(ScenarioCourt* court) {
    installedCourt = court;
}

IBattleGame* ScenarioController::BattleGame() const {
    BattleSceneRegistry* registry =
        BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// A court that names no team counts as the user's side, the same fallback GetFocusActor and the
// placement use.
bool ScenarioController::CinemaIsUserSide() const {
    const OrvCore::PlayerType* team = ScenarioCourt::Current().CinemaCurrentTeam();
    return !team || *team == OrvCore::PlayerType::User();
}

Engine::Transform* ScenarioController::GetPlacementTarget(bool offense,
                                                          std::string_view targetObjName) const {
    // Index 0 holds the offence's objects, index 1 the defence's.
    for (const auto& object : placementObjects[offense ? 0 : 1]) {
        if (object && ContainsIgnoreCase(object->gameObject()->name, targetObjName)) {
            return object.Get();
        }
    }
    return nullptr;
}

PlayerState* ScenarioController::GetFocusActor(bool offense) {
    ScenarioCourt& court = ScenarioCourt::Current();
    const OrvCore::PlayerType* team = court.CinemaCurrentTeam();
    const OrvCore::PlayerType& cinema = team ? *team : OrvCore::PlayerType::User();
    // Offence means the side the cinematic plays for, not a fixed team: when the opponent's play
    // is shown, asking for the defence gives the user's focused player.
    return court.GetFocusedTeammate(offense ? cinema : !cinema);
}

CharacterModelScript* ScenarioController::GetFocusActorModel(bool offense) {
    PlayerState* player = GetFocusActor(offense);
    return player ? ScenarioCourt::Current().GetCharacterModel(player) : nullptr;
}

// Follows the court's matchup from the focused player to its defender. This need not be the other
// side's focused player, which is what GetFocusActorModel returns for the opposite flag.
CharacterModelScript* ScenarioController::GetFocusActorModelDef(bool offense) {
    PlayerState* player = GetFocusActor(offense);
    PlayerState* defender = player ? ScenarioCourt::Current().GetDefender(*player) : nullptr;
    return defender ? ScenarioCourt::Current().GetCharacterModel(defender) : nullptr;
}

CharacterModelScript* ScenarioController::GetActorModelDef(const CharacterModelScript* offenseGuy) {
    if (!offenseGuy || !offenseGuy->Player) {
        return nullptr;
    }
    PlayerState* defender = ScenarioCourt::Current().GetDefender(*offenseGuy->Player);
    return defender ? ScenarioCourt::Current().GetCharacterModel(defender) : nullptr;
}

float ScenarioController::ReOrientAngle(Engine::Vector3 guide, Engine::Vector3 pelvis,
                                        Engine::Vector3 goalPosition, Engine::Vector3 goalForward,
                                        bool userSide) const {
    // Angle has no sign, so the turn's direction comes from comparing z below. The two sides face
    // each other, which is why the sign flips between them.
    const float unsigned_ = Engine::Vector3::Angle(guide - goalPosition, goalForward);
    const bool below = pelvis.z < guide.z;
    const float sign = userSide ? (below ? -1.0f : 1.0f) : (below ? 1.0f : -1.0f);
    const float angle = sign * unsigned_;
    // For the user's side with pelvis z 1, guide z 3 and 90 degrees between them, the sign is
    // negative and -90 is limited to -70 at the default clamp.
    return std::fmax(-maxReorientClamp, std::fmin(maxReorientClamp, angle));
}

void ScenarioController::ReOrientCharacterSpaceForTL(PlayerState* player, Engine::TimelineDirector* timeline,
                                                     bool& isRight) {
    // Set before any early return, so the caller's flag is defined even when nothing is placed.
    isRight = true;
    if (debugReorientdisable) {
        return;
    }
    // Puts the previous timeline back before its references are overwritten further down;
    // otherwise its parent would stay under the re-orient node. It runs ahead of the checks, so a
    // rejected call still leaves the court reset.
    ResetCharacterParent();
    ScenarioCourt& court = ScenarioCourt::Current();
    if (!player || !court.IsCourtPlayer(*player) || !timeline) {
        Engine::Debug::LogError(
            "ScenarioController: a timeline can only be placed for a player on the court");
        return;
    }
    Engine::Transform* guide = court.GuideObject();
    Engine::Transform* goal = court.GoalCenter();
    Engine::Transform* reorient = court.ReOrientParent();
    Engine::Transform* spawn = court.CharacterSpawnPoint();
    if (!guide || !goal || !reorient || !spawn) {
        Engine::Debug::LogError(
            "ScenarioController: the court has no guide, goal centre, re-orient parent or spawn point");
        return;
    }
    const OrvCore::PlayerType* team = court.CinemaCurrentTeam();
    const bool userSide = CinemaIsUserSide();
    guide->SetPosition(court.FormationSlotPosition(*player, team ? *team : OrvCore::PlayerType::User()));

    // Sampled while the re-orient node is still in its reset pose, so the measured start does not
    // include the turn worked out from it.
    const Engine::Vector3 pelvis = GetPelvisFromTLAnimClipsSampling(timeline);
    const Engine::Vector3 goalPosition = goal->position();
    // Points the goal at the timeline's authored start, with the pelvis height dropped. Its
    // forward direction then serves as the zero line from which the angle to the formation slot is
    // measured.
    goal->SetRotation(Engine::Quaternion::LookRotation(Engine::Vector3(pelvis.x, 0, pelvis.z) - goalPosition,
                                                       Engine::Vector3::up()));
    const float angle = ReOrientAngle(guide->position(), pelvis, goalPosition,
                                      goal->rotation() * Engine::Vector3::forward(), userSide);
    isRight = angle > 0;
    const Engine::Vector3 arc = GetPointOnArc(angle, goalPosition, std::fabs(goal->localPosition().x));

    // Starting from the spawn point's rotation makes the angle added below the only extra turn the
    // actors get.
    reorient->SetRotation(spawn->rotation());
    for (Engine::GameObject* actor : court.CurrentTLActors()) {
        if (!actor) {
            continue;
        }
        Engine::Transform* node = court.RiggedParentNode(actor);
        (node ? node : actor->transform())->SetParent(reorient);
    }
    CurrentTLObj.Reset(timeline->transform());
    // Read before the "Fixed" case changes the parent, so the reset can return the timeline to
    // where it came from.
    CurrentTLParentObj.Reset(timeline->transform()->parent());
    if (timeline->gameObject()->name.find("Fixed") != std::string::npos) {
        if (Engine::Transform* fixed = court.FixedOrientParent()) {
            // The timeline leaves its parent before that parent goes under the re-orient node, so
            // it is not carried there with it.
            timeline->transform()->SetParent(fixed);
        }
    }
    if (CurrentTLParentObj) {
        CurrentTLParentObj->SetParent(reorient);
    }
    // Turning and moving come last, with the actors and the timeline's parent already attached, so
    // the whole group moves as one.
    Engine::Vector3 euler = reorient->localEulerAngles();
    euler.y += angle;
    reorient->SetLocalEulerAngles(euler);
    reorient->SetPosition(arc);
}

void ScenarioController::ResetCharacterParent() {
    ScenarioCourt& court = ScenarioCourt::Current();
    if (Engine::Transform* goal = court.GoalCenter()) {
        goal->SetLocalEulerAngles(Engine::Vector3::zero());
    }
    Engine::Transform* spawn = court.CharacterSpawnPoint();
    for (Engine::GameObject* actor : court.CurrentTLActors()) {
        if (!actor || !spawn) {
            continue;
        }
        // A rigged actor is moved through its parent node, whose local pose is cleared. Any other
        // actor is only reparented, and its local pose is not cleared here.
        if (Engine::Transform* node = court.RiggedParentNode(actor)) {
            node->SetParent(spawn);
            node->SetLocalPosition(Engine::Vector3::zero());
            node->SetLocalRotation(Engine::Quaternion());
        } else {
            actor->transform()->SetParent(spawn);
        }
    }
    for (Engine::Transform* ball : {court.BallRig(), court.BallRootBone()}) {
        if (ball) {
            ball->SetLocalRotation(Engine::Quaternion());
            ball->SetLocalPosition(Engine::Vector3::zero());
        }
    }
    if (Engine::Transform* reorient = court.ReOrientParent(); reorient && spawn) {
        reorient->SetRotation(spawn->rotation());
        reorient->SetPosition(spawn->position());
    }
    if (CurrentTLParentObj) {
        // The parent goes back under the cinema controller first, then the timeline under that
        // parent, which also undoes the "Fixed" move.
        CurrentTLParentObj->SetParent(court.CinemaController());
        if (CurrentTLObj) {
            CurrentTLObj->SetParent(CurrentTLParentObj.Get());
        }
    }
    // With both references empty, a repeated reset does not reparent an old timeline again.
    CurrentTLObj.Reset();
    CurrentTLParentObj.Reset();
}

void ScenarioController::ResetCharacterSpaceRotation() {
    if (Engine::Transform* spawn = ScenarioCourt::Current().CharacterSpawnPoint()) {
        spawn->SetLocalEulerAngles(Engine::Vector3::zero());
        spawn->SetPosition(Engine::Vector3::zero());
    }
}

Engine::Vector3 ScenarioController::GetPointOnArc(float angle, Engine::Vector3 center, float radius) const {
    const float radians = angle * Engine::Mathf::Deg2Rad;
    // At radius 10, an angle of 0 gives the offset (10, 0, 0) and 90 gives (0, 0, -10). For the
    // other side the offset is subtracted, which mirrors the point through the centre.
    const Engine::Vector3 offset(std::cos(radians) * radius, 0, -std::sin(radians) * radius);
    return CinemaIsUserSide() ? center + offset : center - offset;
}

// Poses a real model to take the measurement and does not restore its earlier pose. It uses the
// model at team 0, index 0, whichever side the cinematic plays for. Without an O1 clip the model's
// current pose is measured, and without a pelvis its root position.
Engine::Vector3
ScenarioController::GetPelvisFromTLAnimClipsSampling(Engine::TimelineDirector* timeline) const {
    ScenarioCourt& court = ScenarioCourt::Current();
    CharacterModelScript* model = court.GetCharacterModel(0, 0);
    if (!model) {
        return Engine::Vector3::zero();
    }
    if (timeline) {
        if (std::optional<std::string> clip = GetO1Animation(*timeline)) {
            court.SampleClip(*model, *clip, 0.0f);
        }
    }
    return model->Pelvis ? model->Pelvis->position() : model->transform()->position();
}

std::optional<std::string> ScenarioController::GetO1Animation(const Engine::TimelineDirector& timeline) {
    std::set<const Engine::TimelineDirector*> visited;
    return FindO1(timeline, visited);
}

HotSpotScript* ScenarioController::GetHotSpotScript(std::string_view hotSpotName) const {
    const Engine::Transform* root = placementParents[0].Get();
    if (!root) {
        return nullptr;
    }
    for (HotSpotScript* spot : root->GetComponentsInChildren<HotSpotScript>(true)) {
        const std::string& name = spot->gameObject()->name;
        // The first two characters of the object's name are a prefix and are not compared:
        // "A_Corner" matches "corner". The length check is needed because substr throws when the
        // start lies beyond the end.
        if (name.size() >= 2 && Engine::EqualsIgnoreCase(std::string_view(name).substr(2), hotSpotName)) {
            return spot;
        }
    }
    return nullptr;
}

void Virtual1on1CamScript::SetCharactersTo1v1Script(CharacterModelScript* of, CharacterModelScript* def) {
    ofModel.Reset(of);
    defModel.Reset(def);
}

// Drops both models, so they have to be bound again after the camera has been disabled.
void Virtual1on1CamScript::OnDisable() {
    ofModel.Reset();
    defModel.Reset();
}
