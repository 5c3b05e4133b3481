/*
 * Answers the scenario controller's questions about the court by forwarding each one to whichever
 * live singleton holds the answer: world controller, director, ball shooter, formation layout,
 * match or character controller. The file-local helpers turn a singleton that does not exist into
 * null, and the methods pass that on as null, an empty list or a default value, so a query made
 * before the scene is built or after it is torn down still returns. Nothing is cached here, so an
 * answer reflects the moment of the call and should be asked for again after the scene changes.
 */
#include "modes/basketball/court/BasketballScenarioCourt.h"

#include <vector>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/court/FormationLayoutController.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {

// HasInstance is tested first so that Instance is called only once the singleton is known to
// exist; the three helpers below follow the same pattern.
BattleWorldController* World() {
    return BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
}

CinemaTLController* Director() {
    return CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
}

BallShooterController* Shooter() {
    return BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
}

BattleGameVRN* Match() {
    return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
}

} // namespace

// The function-local static is built on the first call and lives until the program ends, so
// callers share it and must not delete it.
BasketballScenarioCourt& BasketballScenarioCourt::Shared() {
    static BasketballScenarioCourt court;
    return court;
}

Engine::Transform* BasketballScenarioCourt::GuideObject() {
    return World() ? World()->GuideObject.Get() : nullptr;
}

Engine::Transform* BasketballScenarioCourt::GoalCenter() {
    return World() ? World()->GoalCenter.Get() : nullptr;
}

Engine::Transform* BasketballScenarioCourt::ReOrientParent() {
    return World() ? World()->ReOrientParent.Get() : nullptr;
}

Engine::Transform* BasketballScenarioCourt::FixedOrientParent() {
    return World() ? World()->FixedOrientParent.Get() : nullptr;
}

Engine::Transform* BasketballScenarioCourt::CharacterSpawnPoint() {
    return World() ? World()->CharacterSpawnPoint.Get() : nullptr;
}

Engine::Transform* BasketballScenarioCourt::CinemaController() {
    return Director() ? Director()->transform() : nullptr;
}

// Never null, unlike the other pointer queries: without a director the index falls back to 0, so
// the caller gets team 0 and cannot tell that from a director whose current team is 0.
const OrvCore::PlayerType* BasketballScenarioCourt::CinemaCurrentTeam() {
    return &OrvCore::PlayerType::FromIndex(Director() ? Director()->CurrentTeam : 0);
}

std::vector<Engine::GameObject*> BasketballScenarioCourt::CurrentTLActors() {
    std::vector<Engine::GameObject*> actors;
    if (CinemaTLController* director = Director()) {
        // Empty references are dropped, so positions in the result may not match the director's
        // list: entries A, empty, B come back as A, B.
        for (const auto& actor : director->CurrentTLActors) {
            if (actor) {
                actors.push_back(actor.Get());
            }
        }
    }
    return actors;
}

Engine::Transform* BasketballScenarioCourt::RiggedParentNode(Engine::GameObject* actor) {
    BallShooterController* shooter = Shooter();
    // Only the rigged ball's own object has an answer here; another actor, or a ball without a
    // parent, gives null.
    if (shooter && shooter->riggedBall && actor == shooter->riggedBall->gameObject()) {
        return shooter->riggedBall->transform()->parent();
    }
    return nullptr;
}

Engine::Transform* BasketballScenarioCourt::BallRig() {
    BallShooterController* shooter = Shooter();
    return shooter && shooter->riggedBall ? shooter->riggedBall->transform() : nullptr;
}

Engine::Transform* BasketballScenarioCourt::BallRootBone() {
    BallShooterController* shooter = Shooter();
    return shooter && shooter->riggedBall ? shooter->riggedBall->rootBone.Get() : nullptr;
}

// Membership is judged by whether a character model is found, not by the match's roster, so a
// player whose model is not there yet does not count.
bool BasketballScenarioCourt::IsCourtPlayer(const PlayerState& player) {
    return GetCharacterModel(&player) != nullptr;
}

Engine::Vector3 BasketballScenarioCourt::FormationSlotPosition(const PlayerState& player,
                                                               const OrvCore::PlayerType& team) {
    const auto* sports = dynamic_cast<const SportsPlayerState*>(&player);
    const FormationLayoutController* layout =
        FormationLayoutController::HasInstance() ? FormationLayoutController::Instance() : nullptr;
    // A player that is not a SportsPlayerState has no formation slot to read, so it gets the same
    // default vector as a missing layout, with no separate sign of failure.
    if (!sports || !layout) {
        return {};
    }
    // The side comes from the team argument, not from the player, so one slot can be placed for
    // either team.
    return layout->GetActorPositionInWorld(sports->formationSlot, team.Index());
}

PlayerState* BasketballScenarioCourt::GetFocusedTeammate(const OrvCore::PlayerType& side) {
    return Match() ? Match()->GetFocusedTeammate(side.Index()) : nullptr;
}

PlayerState* BasketballScenarioCourt::GetDefender(const PlayerState& player) {
    return Match() ? Match()->GetDefender(&player) : nullptr;
}

CharacterModelScript* BasketballScenarioCourt::GetCharacterModel(const PlayerState* player) {
    return BattleCharacterController::HasInstance() && player
               ? BattleCharacterController::Instance()->GetCharacterModel(player)
               : nullptr;
}

CharacterModelScript* BasketballScenarioCourt::GetCharacterModel(int team, int index) {
    return BattleCharacterController::HasInstance() ? BattleCharacterController::Instance()->GetCharacterModel(team, index)
                                                    : nullptr;
}
