/*
 * Reads the racing columns on top of the base character row and resolves the skill id to a pointer
 * into the skills table. That lookup runs while a row is being populated, so the manager's
 * constructor registers the skills table as a dependency.
 */
#include "roster/racers/RacingCharacterData.h"

#include <string>

#include "core/RJUtils.h"
#include "roster/racers/RacingSkillsDataManager.h"

void RacingCharacterData::Populate(const Engine::Json::Object* row) {
    CharacterData::Populate(row);
    // The base gets a null row too, but the racing fields then keep the values they had.
    if (!row) {
        return;
    }
    using OrvCore::RJUtils;
    overallRating = MinMax(RJUtils::LoadInt(row, "ovr_mn", 50), RJUtils::LoadInt(row, "ovr_mx", 50));
    topSpeed = RJUtils::LoadFloat(row, "ts", 100.0f);
    // Reset first, so filling the same object again with an empty id doesn't keep the earlier
    // skill.
    skill = nullptr;
    const std::string skillId = RJUtils::LoadString(row, "skl", "");
    if (!skillId.empty() && RacingSkillsDataManager::HasInstance()) {
        skill = RacingSkillsDataManager::Instance().GetData(skillId, true);
    }
    stats.MinPower = RJUtils::LoadInt(row, "min_pwr", 0);
    stats.MaxPower = RJUtils::LoadInt(row, "max_pwr", 0);
    stats.MinAccel = RJUtils::LoadFloat(row, "min_acl", 0.0f);
    stats.MaxAccel = RJUtils::LoadFloat(row, "max_acl", 0.0f);
    // Boost points have one column and no maximum.
    stats.BoostPoints = RJUtils::LoadInt(row, "min_bp", 0);
    stats.MinJump = RJUtils::LoadFloat(row, "min_fr", 0.0f);
    stats.MaxJump = RJUtils::LoadFloat(row, "max_fr", 0.0f);
    stats.MinControl = RJUtils::LoadFloat(row, "min_wg", 0.0f);
    stats.MaxControl = RJUtils::LoadFloat(row, "max_wg", 0.0f);
    stats.MinDrift = RJUtils::LoadFloat(row, "min_hd", 0.0f);
    stats.MaxDrift = RJUtils::LoadFloat(row, "max_hd", 0.0f);
    stats.MinTurbo = RJUtils::LoadFloat(row, "min_tb", 0.0f);
    stats.MaxTurbo = RJUtils::LoadFloat(row, "max_tb", 0.0f);
    stats.TurboDuration = RJUtils::LoadFloat(row, "tbts", 0.0f);
    stats.TurboRechargeMult = RJUtils::LoadFloat(row, "tbr", 1.0f);
}

RacingCharacterDataManager::RacingCharacterDataManager() {
    BaseInstance().AddDependency(RacingSkillsDataManager::Instance());
}
