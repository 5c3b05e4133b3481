// A character row in its racing form: the base row's columns, then the racing columns of the same
// object (overall rating range, top speed, the racer's own skill and the stat ranges). A missing
// key keeps its default, so a row without racing columns races at rating 50 with every stat 0.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "core/MinMax.h"
#include "core/data/DataManagerWrapper.h"

class RacingSkillsData;

class RacingCharacterData : public CharacterData {
public:
    // The stat columns, in their declaration order.
    struct RacingInternalStats {
        int MinPower = 0;
        int MaxPower = 0;
        float MinAccel = 0;
        float MaxAccel = 0;
        int BoostPoints = 0;
        float MinJump = 0;
        float MaxJump = 0;
        float MinControl = 0;
        float MaxControl = 0;
        float MinDrift = 0;
        float MaxDrift = 0;
        float MinTurbo = 0;
        float MaxTurbo = 0;
        float TurboDuration = 0;
        float TurboRechargeMult = 1;
    };

    void Populate(const Engine::Json::Object* row) override;

    const MinMax& OverallRating() const { return overallRating; }
    float TopSpeed() const { return topSpeed; }
    // The racer's own skill; null when "skl" is empty or names no skill.
    RacingSkillsData* Skill() const { return skill; }
    const RacingInternalStats& InternalStats() const { return stats; }

private:
    MinMax overallRating{50, 50};
    float topSpeed = 100;
    RacingSkillsData* skill = nullptr;
    RacingInternalStats stats;
};

// The character table seen with racing rows. Making it has the skills table load before the
// character rows that name them.
class RacingCharacterDataManager
    : public OrvCore::DataManagerWrapper<RacingCharacterDataManager, RacingCharacterData,
                                         CharacterDataManager, CharacterData> {
public:
    RacingCharacterDataManager();
};
