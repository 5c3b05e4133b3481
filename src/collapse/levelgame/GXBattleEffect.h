// Timed board effects in their least form: an effect lives for a number of the board's turns (or
// for good) and may multiply the score; the spawn kinds name a gem type whose spawns they raise
// or stop. The manager holds the effects the powers add (none in a level until a power does).
#pragma once
#include <memory>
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
    int turnCount = -1;
    int startTurn = 0;
};

class GXBattleEffectIncreaseSpawnRate : public GXBattleEffect {
public:
    GXBattleEffectIncreaseSpawnRate(GemType type, float percent) : targetGemType(type), spawnRate(percent) {}
    GemType targetGemType;
    float spawnRate;
};

class GXBattleEffectMultiplyScore : public GXBattleEffect {
public:
    explicit GXBattleEffectMultiplyScore(float multiplier) : scoreMultiplier(multiplier) {}
    float GetScoreMultiplier() const override { return scoreMultiplier; }
    float scoreMultiplier;
};

class GXBattleEffectPreventSpawn : public GXBattleEffect {
public:
    explicit GXBattleEffectPreventSpawn(GemType type) : targetGemType(type) {}
    GemType targetGemType;
};

class GXBattleEffectManager {
public:
    // Made on first use; it lasts the run.
    static GXBattleEffectManager& Instance();
    static bool HasInstance();
    // Drops the effects whose turns have run out; the others keep their order.
    void RemoveExpiredBattleEffects();
    std::vector<std::shared_ptr<GXBattleEffect>> battleEffects;
};

} // namespace GXProto
