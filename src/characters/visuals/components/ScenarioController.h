// Places the cinematic timelines of a court match: finds the focused player of a side and the
// defender facing it, turns the character space so that a timeline authored for one side plays at
// the focused player's position, and puts every actor back afterwards. The court itself (its
// transforms, formation, cinema and actors) belongs to the match mode, which fills ScenarioCourt.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class TimelineDirector;
class Transform;
} // namespace Engine
namespace OrvCore {
class PlayerType;
} // namespace OrvCore
class CharacterModelScript;
class HotSpotScript;
class IBattleGame;
class PlayerState;

// What a court match gives the scenario controller. The default court has nothing: no transforms,
// no players, no actors.
class ScenarioCourt {
public:
    virtual ~ScenarioCourt() = default;
    // The world controller's transforms.
    virtual Engine::Transform* GuideObject() { return nullptr; }
    virtual Engine::Transform* GoalCenter() { return nullptr; }
    virtual Engine::Transform* ReOrientParent() { return nullptr; }
    virtual Engine::Transform* FixedOrientParent() { return nullptr; }
    virtual Engine::Transform* CharacterSpawnPoint() { return nullptr; }
    // The cinema controller's object, the side its cinematic plays for and the objects of its
    // current timeline.
    virtual Engine::Transform* CinemaController() { return nullptr; }
    virtual const OrvCore::PlayerType* CinemaCurrentTeam();
    virtual std::vector<Engine::GameObject*> CurrentTLActors() { return {}; }
    // The node to move for an actor: a rigged actor's parent node; none for any other actor.
    virtual Engine::Transform* RiggedParentNode(Engine::GameObject* actor) {
        (void)actor;
        return nullptr;
    }
    // The ball shooter's rig and root bone.
    virtual Engine::Transform* BallRig() { return nullptr; }
    virtual Engine::Transform* BallRootBone() { return nullptr; }
    // Whether the fighter plays on the court, and its formation slot's court position.
    virtual bool IsCourtPlayer(const PlayerState& player) {
        (void)player;
        return false;
    }
    virtual Engine::Vector3 FormationSlotPosition(const PlayerState& player,
                                                  const OrvCore::PlayerType& team) {
        (void)player;
        (void)team;
        return {};
    }
    virtual PlayerState* GetFocusedTeammate(const OrvCore::PlayerType& side) {
        (void)side;
        return nullptr;
    }
    virtual PlayerState* GetDefender(const PlayerState& player) {
        (void)player;
        return nullptr;
    }
    virtual CharacterModelScript* GetCharacterModel(const PlayerState* player) {
        (void)player;
        return nullptr;
    }
    virtual CharacterModelScript* GetCharacterModel(int team, int index) {
        (void)team;
        (void)index;
        return nullptr;
    }
    // Poses the model as the clip has it at that time.
    virtual void SampleClip(CharacterModelScript& model, const std::string& clip, float time) {
        (void)model;
        (void)clip;
        (void)time;
    }

    // The court in use; the default one when none is installed. The court must outlive its use.
    static ScenarioCourt& Current();
    static void Install(ScenarioCourt* court);
};

class ScenarioController : public OrvCore::Singleton<ScenarioController> {
public:
    Engine::Ref<Engine::GameObject> placementPrefab;
    std::array<Engine::Ref<Engine::Transform>, 2> placementParents;
    std::array<std::vector<Engine::Ref<Engine::Transform>>, 2> placementObjects;
    // While set, re-orienting does nothing.
    bool debugReorientdisable = true;
    // Degrees.
    float maxReorientClamp = 70.0f;
    Engine::Ref<Engine::Transform> CurrentTLObj;
    Engine::Ref<Engine::Transform> CurrentTLParentObj;

    IBattleGame* BattleGame() const;

    // The first placement object of that side whose name contains the text, ignoring case.
    Engine::Transform* GetPlacementTarget(bool offense, std::string_view targetObjName) const;
    // The focus lookups read only the installed court, so a play can ask with no scenario object.
    static PlayerState* GetFocusActor(bool offense);
    static CharacterModelScript* GetFocusActorModel(bool offense);
    static CharacterModelScript* GetFocusActorModelDef(bool offense);
    static CharacterModelScript* GetActorModelDef(const CharacterModelScript* offenseGuy);

    // Turns the character space so the timeline plays at the player's formation slot; isRight
    // tells which way it turned (true when nothing turned).
    void ReOrientCharacterSpaceForTL(PlayerState* player, Engine::TimelineDirector* timeline, bool& isRight);
    void ResetCharacterParent();
    void ResetCharacterSpaceRotation();
    // The point on the court's arc at that angle (degrees) from the centre, on the side of the
    // cinema's team.
    Engine::Vector3 GetPointOnArc(float angle, Engine::Vector3 center, float radius) const;
    Engine::Vector3 GetPelvisFromTLAnimClipsSampling(Engine::TimelineDirector* timeline) const;
    // The animation clip of the timeline's "O1" track, searching nested timelines of its control
    // tracks first; none without one.
    static std::optional<std::string> GetO1Animation(const Engine::TimelineDirector& timeline);
    HotSpotScript* GetHotSpotScript(std::string_view hotSpotName) const;

    // The signed, clamped turn for a slot and pelvis as seen from the goal centre (degrees).
    float ReOrientAngle(Engine::Vector3 guide, Engine::Vector3 pelvis, Engine::Vector3 goalPosition,
                        Engine::Vector3 goalForward, bool userSide) const;

private:
    bool CinemaIsUserSide() const;
};

// The one-on-one shot's two models, stored when the world binds them.
class Virtual1on1CamScript : public Engine::Behaviour {
public:
    Engine::Ref<CharacterModelScript> ofModel;
    Engine::Ref<CharacterModelScript> defModel;
    float fixedPosY = 1.0f;

    void SetCharactersTo1v1Script(CharacterModelScript* of, CharacterModelScript* def);
    void OnDisable() override;
};

class FightCamera : public Engine::Behaviour {
public:
    bool clearRenderBuffer = true;
};
