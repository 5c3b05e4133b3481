// Character gems: the obstacle blocks a basketball character places on the collapse board. Each
// reads its spawn parameters (comma-separated, by position) and hinders the user: countdown gems
// act when their count runs out (drain the bar or a colour's charge, heal other gems, move,
// spread, shuffle), lock gems lock a colour, a reduction gem lowers a colour's gem values, and a
// prevent-spawn gem keeps a colour from falling while it lives.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"

namespace Engine {
class Sprite;
class Text;
} // namespace Engine
namespace GXProto {
class GXBattleEffect;
}

// The spawn parameter string's values by position ("Red,,x" has three; a missing one is empty).
std::vector<std::string> SplitCharacterGemParams(const std::string& params);

class VRNCharacterGemCountdown : public GXProto::PZGameBlockObstacle {
public:
    Engine::Ref<Engine::Text> turnCountText;
    int initialTurnsLeft = 0;
    int turnsLeft = 0;
    void ProcessSpawnParams(const std::string& params) override;
    // After each move's cascade: one turn less; at 0 the action, then the count shows.
    void OnEndTurn(bool matched) override;
    virtual void CountdownAction();
    void UpdateTurnCount();

protected:
    // The plain reset to the first count.
    void ResetCountdown();
    // Reads the turns (position 0) and shows them.
    void ReadTurns(const std::vector<std::string>& values);
    // A gem that moves acts only in play and past its first turn (or on the board's first).
    bool MayAct() const;
    // The sprite at the index first in the obstacle's pictures; out of range keeps the template's.
    void UseIcon(const std::vector<std::shared_ptr<Engine::Sprite>>& icons, int index);
    friend class VRNCharacterGemReduceGemDamage;
};

// Which possession a gem acts on: Offense the user's, Defense the opponent's.
enum class VRNCharacterGemPhase { None = 0, Offense = 1, Defense = 2, Invalid = -1 };

class VRNCharacterGemChangePlayBar : public VRNCharacterGemCountdown {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> phaseIcons;
    VRNCharacterGemPhase phase = VRNCharacterGemPhase::None;
    int percentage = 0;
    void ProcessSpawnParams(const std::string& params) override;
    void CountdownAction() override;
};

class VRNCharacterGemHealCharacterGems : public VRNCharacterGemCountdown {
public:
    int gemCount = 0;
    int healAmount = 0;
    void ProcessSpawnParams(const std::string& params) override;
    void CountdownAction() override;
    // One heal landing on a block: a multiplier gains the amount, any other block becomes one
    // worth the amount + 1.
    void Heal(GXProto::PZGameBlock* block) const;
    static void HealBlock(GXProto::PZGameBlock* block, int amount, int owner);
};

class VRNCharacterGemPositionChange : public VRNCharacterGemCountdown {
public:
    void CountdownAction() override;
};

class VRNCharacterGemReduceAbilityCharge : public VRNCharacterGemCountdown {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> coloredIcons;
    GXProto::GemType colorToReduce = GXProto::GemType::None;
    int chargeReductionAmount = 0;
    void ProcessSpawnParams(const std::string& params) override;
    void CountdownAction() override;
};

class VRNCharacterGemShuffle : public VRNCharacterGemCountdown {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> shuffleIcons;
    GXProto::PZGame::ShuffleType shuffleType = GXProto::PZGame::ShuffleType::Board;
    int shuffleCount = 0;
    void ProcessSpawnParams(const std::string& params) override;
    void CountdownAction() override;
    void ShuffleBoard();
    void ShuffleDone();
    bool waitingForShuffle() const { return listening_; }
    void OnDestroy() override;

private:
    Engine::SubscriptionToken shuffleDone_{};
    bool listening_ = false;
};

class VRNCharacterGemSpreader : public VRNCharacterGemCountdown {
public:
    void CountdownAction() override;
    bool IsCandidate(GXProto::PZGameGridCell* cell) const;
};

class VRNCharacterGemColorLock : public GXProto::PZGameBlockObstacle {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> coloredIcons;
    GXProto::GemType colorToLock = GXProto::GemType::None;
    void ProcessSpawnParams(const std::string& params) override;
};

class VRNCharacterGemColorLockAbility : public VRNCharacterGemColorLock {
public:
    GXProto::GemType GetAbilityLockedColor() const override { return colorToLock; }
};

class VRNCharacterGemColorLockDamage : public VRNCharacterGemColorLock {
public:
    GXProto::GemType GetDamageLockedColor() const override { return colorToLock; }
};

class VRNCharacterGemPowerGemLock : public VRNCharacterGemColorLock {
public:
    GXProto::GemType GetDamageLockedColor() const override { return colorToLock; }
};

// Its board effect lives exactly as long as the gem: it goes before the gem's own destruction
// (whatever destroys it: a match, decay or a power), so the refill that follows may spawn the
// colour again; an object destroyed any other way removes it as it goes.
class VRNCharacterGemPreventSpawn : public VRNCharacterGemColorLock {
public:
    std::shared_ptr<GXProto::GXBattleEffect> effect;
    void ProcessSpawnParams(const std::string& params) override;
    void DoDestroyBlock(DestroyType destroyType, bool silent) override;
    void OnDestroy() override;

private:
    void RemoveEffect();
};

class VRNCharacterGemReduceGemDamage : public GXProto::PZGameBlockObstacle {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> coloredIcons;
    std::shared_ptr<Engine::Sprite> rainbowIcon;
    GXProto::GemType colorToAffect = GXProto::GemType::None;
    int percentage = 0;
    VRNCharacterGemPhase phase = VRNCharacterGemPhase::None;
    void ProcessSpawnParams(const std::string& params) override;
    int GetGemDamageReductionPercentage(GXProto::GemType gemType, bool offense) const override;
};

namespace VRNCharacterGems {
// The block templates of the character gem kinds, "Prefabs_GX/Battle/Blocks/Block_VRN<kind>",
// each carrying its kind's class (the basic and stuck gems the plain obstacle).
void RegisterTemplates();
std::string TemplatePath(GXProto::ObstacleType kind);
} // namespace VRNCharacterGems
