// The basketball court as the scenario controller sees it: the court's goal markers and orient
// parents, the director's side and actors, the ball rig, and the match's players, slots and
// defenders.
#pragma once

#include "characters/visuals/components/ScenarioController.h"

class BasketballScenarioCourt : public ScenarioCourt {
public:
    Engine::Transform* GuideObject() override;
    Engine::Transform* GoalCenter() override;
    Engine::Transform* ReOrientParent() override;
    Engine::Transform* FixedOrientParent() override;
    Engine::Transform* CharacterSpawnPoint() override;
    Engine::Transform* CinemaController() override;
    const OrvCore::PlayerType* CinemaCurrentTeam() override;
    std::vector<Engine::GameObject*> CurrentTLActors() override;
    Engine::Transform* RiggedParentNode(Engine::GameObject* actor) override;
    Engine::Transform* BallRig() override;
    Engine::Transform* BallRootBone() override;
    bool IsCourtPlayer(const PlayerState& player) override;
    Engine::Vector3 FormationSlotPosition(const PlayerState& player, const OrvCore::PlayerType& team) override;
    PlayerState* GetFocusedTeammate(const OrvCore::PlayerType& side) override;
    PlayerState* GetDefender(const PlayerState& player) override;
    CharacterModelScript* GetCharacterModel(const PlayerState* player) override;
    CharacterModelScript* GetCharacterModel(int team, int index) override;

    // The one court of the match scene, installed while the scene is built.
    static BasketballScenarioCourt& Shared();
};
