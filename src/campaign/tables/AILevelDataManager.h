// The table "db_AILevels.json": the computer opponent's strength levels, and the targeting rule
// a computer-controlled fighter picks its target by.
#pragma once
#include <map>
#include <vector>

#include "battle/model/IAILevelData.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"

class PlayerState;

enum class AITargetingBehaviourType : int { Targeting_HighestHealth = 0, Targeting_LowestHealth = 1, Targeting_RPSAdvantage = 2, Targeting_RPSWeakness = 3 };

class AITargetingPriority {
public:
    AITargetingPriority(AITargetingBehaviourType type, int priority) : typeList{type}, priorityValue(priority) {}
    // -1 for none; otherwise the higher priority sorts first.
    int CompareTo(const AITargetingPriority* other) const {
        if (!other) {
            return -1;
        }
        return -(priorityValue < other->priorityValue ? -1 : (priorityValue > other->priorityValue ? 1 : 0));
    }

    std::vector<AITargetingBehaviourType> typeList;
    int priorityValue = 0;
};

class AILevelData : public OrvCore::LoadableData, public IAILevelData {
public:
    void Populate(const Engine::Json::Object* row) override;

    int GetLookaheadLevel() const override { return LookaheadLevel; }
    float GetTagHPThresholdPercent_Self() const override { return TagHPThresholdPercent_Self; }
    float GetTagHPThresholdPercent_Partner() const override { return TagHPThresholdPercent_Partner; }
    int GetFiveMatchPriority() const override { return FiveMatchPriority; }
    float GetHighestDamageChancePercent() const override { return HighestDamageChancePercent; }
    int GetGemModifierPriority_AffectsSelf(GemModifier modifier) const override;
    int GetGemModifierPriority_AffectsOpponent(GemModifier modifier) const override;

    int LookaheadLevel = 0;
    float TagHPThresholdPercent_Self = 0;
    float TagHPThresholdPercent_Partner = 0;
    int FiveMatchPriority = 0;
    float HighestDamageChancePercent = 0;
    std::map<GemModifier, int> GemModifierPriority_AffectsSelf;
    std::map<GemModifier, int> GemModifierPriority_AffectsOpponent;
    // Highest priority first; no two entries share a priority.
    std::vector<AITargetingPriority> TargetingPriorityList;
};

class AILevelDataManager : public OrvCore::DataManager<AILevelDataManager, AILevelData> {
public:
    // Lets the battle model find a fighter's row by its level.
    static void ConnectToPlayers();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AILevels.json"); }
};

// How a computer-controlled fighter chooses whom it attacks.
class AITargeting {
public:
    // The attacker's targeting list, or none without a row. It lives here rather than on
    // PlayerState: its entries are this table's type, which the fighter's layer cannot name.
    static const std::vector<AITargetingPriority>* GetAITargetingPriorityList(const PlayerState* attacker);
    static PlayerState* SelectTarget(const PlayerState* attacker, const std::vector<PlayerState*>& targets);
    static std::vector<PlayerState*> SelectTargetsFromBehaviour(AITargetingBehaviourType behaviour, const PlayerState* attacker,
                                                                const std::vector<PlayerState*>& targets);
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AILevelDataManager, AILevelData>;
extern template class OrvCore::DataManager<AILevelDataManager, AILevelData>;
