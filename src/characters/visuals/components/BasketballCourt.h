// The least form of the basketball match that the character models talk to: its five scene
// singletons, each keeping what it was asked, for a match to be built on and for tests to read.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/fx/VisualComponents.h"
#include "core/Singleton.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class CharacterModelScript;
class PlayerState;

enum class ShotType { None = 0, ThreePointer = 1, Layup = 2 };

// What the models read of a running match: its game period (from 1; above 4 is overtime) and
// each player's formation slot, 1-based among its formation's layout slots (absent: not in the
// layout). The match keeps it beside itself and fills it.
class BattleCourtMatch : public OrvCore::Singleton<BattleCourtMatch> {
public:
    int GamePeriod = 1;
    std::map<const PlayerState*, int> formationSlotNumbers;
    // Each side's focused player, by side index.
    std::map<int, PlayerState*> focusedTeammates;
    PlayerState* GetFocusedTeammate(int teamIndex) const;
    // The slot number of the player, -1 when it stands in none of its layout's slots.
    int SlotNumberOf(const PlayerState* player) const;
};

// The ball.
class BallShooterController : public OrvCore::Singleton<BallShooterController> {
public:
    struct Shot {
        int side = 0;
        Engine::Ref<Engine::GameObject> target;
        ShotType type = ShotType::None;
    };
    bool applyForceToBall = false;
    // While set, a shot is refused (one in flight, or the ball in the defending score detector).
    bool refuseShots = false;
    std::vector<Shot> shots;
    std::vector<bool> throws;
    std::vector<Engine::Ref<CharacterModelScript>> attaches;

    // False, launching nothing, while shots are refused.
    bool ShootBall(int side, Engine::GameObject* target, ShotType type);
    void ThrowBall(bool bounce) { throws.push_back(bounce); }
    void AttachBallToChar(CharacterModelScript* attachChar) { attaches.emplace_back(attachChar); }
};

// Both sides' models.
class BattleCharacterController : public OrvCore::Singleton<BattleCharacterController> {
public:
    // Made under every model at set-up; its catch targets become the model's.
    Engine::Ref<Engine::GameObject> CatchTargetPrefab;
    // The rig the models' face offsets are measured against when no roster stand exists.
    Engine::Ref<Engine::GameObject> AnimOffsetBaseRig;
    float clothWeight = 0;
    int animVariationCount = 2;
    std::map<const PlayerState*, Engine::Ref<CharacterModelScript>> models;
    // Each side's models in the side's order, by side index.
    std::map<int, std::vector<Engine::Ref<CharacterModelScript>>> sideModels;
    CharacterModelScript* GetCharacterModel(const PlayerState* player) const;
    std::vector<CharacterModelScript*> OffenseModels(int offense) const;
    // Loads both sides' models; so far there are none to load and the completion runs at once.
    void LoadPlayerModels(const std::function<void()>& onComplete) {
        if (onComplete) {
            onComplete();
        }
    }
};

// The court.
class BattleWorldController : public OrvCore::Singleton<BattleWorldController> {
public:
    Engine::Ref<Engine::Camera> BattleCamera;
    // The rim light of uniform meshes and of every other mesh.
    RimLightSetting UniformRimLight;
    RimLightSetting BodyRimLight;
    // The controller basketball models run when they come with none.
    Engine::Ref<Engine::Animator> StyleOverrideController;
    // What each side's shots aim at, by side index.
    std::map<int, Engine::Ref<Engine::GameObject>> shootTargets;
    std::vector<bool> ballSpinFreezes;
    // Each side's own hoop, by side index.
    std::map<int, Engine::Ref<Engine::GameObject>> hoops;

    // The court's set-up camera (-1: the default); remembered, nothing to switch yet.
    int setupGameCam = -2;
    // The arena background of the home team's record; loaded at once (none to load yet).
    void LoadBattleBG(const std::string& homeTeamId, bool useHomeTeamBackground) {
        backgroundTeam = useHomeTeamBackground ? homeTeamId : std::string();
    }
    std::string backgroundTeam;
    void EnableSetupGameCam(int index) { setupGameCam = index; }

    void FreezeBallRBSpin(bool freeze) { ballSpinFreezes.push_back(freeze); }
    Engine::GameObject* GetShootTarget(int offense, ShotType shotType) const;
    // The hoop that side `offense` attacks: the other side's.
    Engine::GameObject* GetOpponentHoop(int offense) const;
};

// The timeline director.
class CinemaTLController : public OrvCore::Singleton<CinemaTLController> {
public:
    // The side on offense.
    int CurrentTeam = 0;
    // The timeline playing; empty when none.
    std::string activeTL;
    int colliderScoreMarkerCalls = 0;
    void UseColliderForScoreMarker() { ++colliderScoreMarkerCalls; }
    // The scenes the director has no packages for yet: each ends at once.
    void NoPlayNavigationTL(int team, const std::function<void()>& onComplete) {
        CurrentTeam = team;
        if (onComplete) {
            onComplete();
        }
    }
    void PlayPostAbilityTL(const std::function<void()>& onComplete) {
        if (onComplete) {
            onComplete();
        }
    }
};
