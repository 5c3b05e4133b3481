// The ability and trigger-script rows in their sports form. An ability row adds its points, its
// momentum, whether it is a defense play, the gems a match must hold for it and a second animation
// trigger; a trigger-script row reads what the shared row reads.
#pragma once
#include <string>
#include <string_view>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/DataManagerWrapper.h"
#include "engine/util/Generator.h"

class SportsAbilityData : public AbilityData {
public:
    // The sports columns first ("msr", "pts", "mom", "def", "anim2"), then the shared row.
    void Populate(const Engine::Json::Object* row) override;

    int MatchSizeReq = 0;
    int PointsValue = 0;
    float MomentumValue = 0;
    // Forced on for a row worth less than 1 point.
    bool IsDefensive = false;
    std::string AnimTrigger2;

    bool HasMatchSizeReq() const { return MatchSizeReq > 1; }
    // The shared row's trigger, then the second, each only when not empty.
    Engine::Generator<std::string> GetAnimTriggers() const;

protected:
    bool IsOwnField(std::string_view key) const override;
};

class SportsTriggerScriptData : public TriggerScriptData {};

// The ability table seen with sports rows: a row of another type answers null.
class SportsAbilityDataManager : public OrvCore::DataManagerWrapper<SportsAbilityDataManager, SportsAbilityData,
                                                                    AbilityDataManager, AbilityData> {};
// The trigger-script table seen with sports rows.
class SportsTriggerScriptDataManager
    : public OrvCore::DataManagerWrapper<SportsTriggerScriptDataManager, SportsTriggerScriptData,
                                         TriggerScriptDataManager, TriggerScriptData> {};
