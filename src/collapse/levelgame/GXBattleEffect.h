// Timed board effects: an effect lives for a number of the board's turns (or for good) and may
// raise or stop a colour's spawns, multiply the score, boost power costs or capture shards. The
// manager holds the effects the powers add for the board's spawner and the level's score; the
// level game empties it when a level is set up and drops its expired effects at each turn.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "collapse/board/tables/GemType.h"

namespace GXProto {

class GXBattleEffect {
public:
    virtual ~GXBattleEffect() = default;
    // Lives turncount turns from the board's current turn (negative: never expires).
    void Init(int turncount);
    bool IsExpired() const;
    virtual float GetScoreMultiplier() const { return 1.0f; }
    virtual float GetPowerBoostAmount(int) const { return 0.0f; }
    // The kind's name as the journey tells it ("MultiplyScore").
    virtual std::string Kind() const = 0;
    int turnCount = -1;
    int startTurn = 0;
};

class GXBattleEffectIncreaseSpawnRate : public GXBattleEffect {
public:
    GXBattleEffectIncreaseSpawnRate(GemType type, float percent) : targetGemType(type), spawnRate(percent) {}
    std::string Kind() const override { return "IncreaseSpawnRate"; }
    GemType targetGemType;
    float spawnRate;
};

class GXBattleEffectMultiplyScore : public GXBattleEffect {
public:
    explicit GXBattleEffectMultiplyScore(float multiplier) : scoreMultiplier(multiplier) {}
    float GetScoreMultiplier() const override { return scoreMultiplier; }
    std::string Kind() const override { return "MultiplyScore"; }
    float scoreMultiplier;
};

class GXBattleEffectPowerBoost : public GXBattleEffect {
public:
    GXBattleEffectPowerBoost(int threshold, int below, int above)
        : abilityCostThreshold(float(threshold)), mpBelowThreshold(float(below)), mpAboveThreshold(float(above)) {}
    float GetPowerBoostAmount(int powerCost) const override {
        return abilityCostThreshold > float(powerCost) ? mpBelowThreshold : mpAboveThreshold;
    }
    std::string Kind() const override { return "PowerBoost"; }
    float abilityCostThreshold, mpBelowThreshold, mpAboveThreshold;
};

class GXBattleEffectPreventSpawn : public GXBattleEffect {
public:
    explicit GXBattleEffectPreventSpawn(GemType type) : targetGemType(type) {}
    std::string Kind() const override { return "PreventSpawn"; }
    GemType targetGemType;
};

class GXBattleEffectShardCapture : public GXBattleEffect {
public:
    std::string Kind() const override { return "ShardCapture"; }
};

class GXBattleEffectStarBoost : public GXBattleEffect {
public:
    explicit GXBattleEffectStarBoost(float multiplier) : scoreMultiplier(multiplier) {}
    float GetScoreMultiplier() const override { return scoreMultiplier; }
    std::string Kind() const override { return "StarBoost"; }
    float scoreMultiplier;
};

using BattleEffectList = std::vector<std::shared_ptr<GXBattleEffect>>;

// The list operations both holders share. Removal walks from the last entry to the first and
// tells the journey of each effect that goes.
namespace BattleEffects {
void RemoveExpired(BattleEffectList& list);
// Whether an effect of exactly that class is in the list (a subclass does not count).
bool Contains(const BattleEffectList& list, const std::type_info& type);
void Remove(BattleEffectList& list, const GXBattleEffect* effect);
// Starts the effect's turns and appends it, telling the journey.
void Add(BattleEffectList& list, const std::shared_ptr<GXBattleEffect>& effect, int turnCount);
} // namespace BattleEffects

class GXBattleEffectManager {
public:
    // Made on first use; it lasts the run.
    static GXBattleEffectManager& Instance();
    static bool HasInstance();
    // Ignores none and an effect already held (its turns are not restarted).
    void AddBattleEffect(const std::shared_ptr<GXBattleEffect>& effect, int turnCount);
    void RemoveBattleEffect(const GXBattleEffect* effect) { BattleEffects::Remove(battleEffects, effect); }
    bool ContainsBattleEffect(const std::type_info& type) const { return BattleEffects::Contains(battleEffects, type); }
    const BattleEffectList& GetBattleEffects() const { return battleEffects; }
    void RemoveExpiredBattleEffects() { BattleEffects::RemoveExpired(battleEffects); }
    void Reset() { battleEffects.clear(); }
    BattleEffectList battleEffects;
};

} // namespace GXProto
