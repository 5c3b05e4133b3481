// A character in its racing form: its racing stats at its level, with the boosts of its persistent
// buffs and of the buffs assigned for the coming race (car parts and class advantage), its overall
// rating and the skills it brings into a race. Every buff is applied to the unboosted base stat,
// so buffs add up and never compound.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "roster/racers/RacingCharacterData.h"
#include "roster/racers/RacingStats.h"

class BoostItem;
class BuffData;
class RacingSkillsData;
class ScaledBoostItem;

class RacingCharacterItem : public CharacterItem {
public:
    static constexpr int STAT_COUNT = int(RacingStats::Count);

    // The share of each stat that comes from the persistent buffs / from the buffs assigned for
    // the coming race. (The base's seven battle-stat boosts are CharacterItem::PersistentParameterBoost.)
    std::array<float, STAT_COUNT> PersistentParameterBoost{};
    std::array<float, STAT_COUNT> AssignedParameterBoost{};
    // The class-advantage boosts and the part boosts of the last assignment.
    std::vector<std::shared_ptr<BoostItem>> boostsToAssign;
    std::vector<std::shared_ptr<ScaledBoostItem>> scaledBoostsToAssign;
    // The persistent buffs are the character's own list (CharacterItem::PersistentBuffs): one list,
    // so a buff added for the race is removed by its id like a gear one.

    // The row seen as a racing row; null for a row of another kind.
    const RacingCharacterData* RacingForm() const;

    // ---- stats ----------------------------------------------------------------------------------
    // The row's range at the level growth (BoostPoints and TurboDuration do not grow); 0 for an
    // index that is no stat.
    float GetBaseStat(RacingStats stat) const;
    // Base + persistent + assigned; 0 past TurboDuration.
    float GetStat(RacingStats stat) const;
    float Power() const { return GetStat(RacingStats::Power); }
    float Acceleration() const { return GetStat(RacingStats::Accel); }
    float Jump() const { return GetStat(RacingStats::Jump); }
    float Control() const { return GetStat(RacingStats::Control); }
    float Drift() const { return GetStat(RacingStats::Drift); }
    float TurboSpeed() const { return GetStat(RacingStats::TurboSpeed); }
    float TurboDuration() const { return GetStat(RacingStats::TurboDuration); }
    // The row's points plus the persistent share, halves to even; assigned boosts do not count.
    int BoostPoints() const;
    float Power_Base() const { return GetBaseStat(RacingStats::Power); }
    float Acceleration_Base() const { return GetBaseStat(RacingStats::Accel); }
    float Drift_Base() const { return GetBaseStat(RacingStats::Drift); }
    float Control_Base() const { return GetBaseStat(RacingStats::Control); }
    float Jump_Base() const { return GetBaseStat(RacingStats::Jump); }
    float BoostPoints_Base() const { return GetBaseStat(RacingStats::BoostPoints); }
    float TurboDuration_Base() const { return GetBaseStat(RacingStats::TurboDuration); }
    // The row's "ts" (100 without a racing row).
    float TopSpeed() const;
    // The row's stat columns; null without a racing row.
    const RacingCharacterData::RacingInternalStats* InternalStats() const;
    // The rating range at the level growth (halves to even), plus the parts' power.
    int GetOverallRating() const;
    std::optional<int> RacerOverallRating() const override { return GetOverallRating(); }

    // ---- boosts ---------------------------------------------------------------------------------
    // Rebuilds the assigned boosts for a race against opponent (may be null): every part's base
    // boost at the part's level and its random boosts, then the class-advantage boosts of each of
    // this racer's categories against each of the opponent's. A part whose base boost row is
    // missing is skipped with a data error. Trainers and skin boosts do not enter the racing stats.
    void PopulateAssignedBuffs(const CharacterItem* opponent);
    void ClearAssignedBuffs();
    // Assigns the boosts of every racer of a race: the player's racer (slot 0) against the first
    // opponent, and every opponent against the player's racer. Empty slots are passed over.
    static void PopulateRaceBuffs(const std::vector<std::shared_ptr<CharacterItem>>& racers);
    // One buff the racer's stats carry, named by where it comes from: "gear:<boost>" for a
    // persistent buff, "class:<boost>" for a class-advantage boost, "part:<part row>" for a part's
    // base boost at the part's level and "part_random:<part row>:<boost>" for a random boost.
    struct AppliedBuff {
        std::string source;
        std::shared_ptr<const BuffData> buff;
    };
    // Every buff the stats carry now, in the order they are applied (persistent, then assigned).
    std::vector<AppliedBuff> AppliedBuffs() const;
    void RefreshPersistentParameterBoostValue() override;
    // Appends to the character's persistent buffs / removes every one with that id; both refresh.
    void AddPersistentBuff(std::shared_ptr<BoostItem> boost);
    void RemovePersistentBuff(const std::string& id);

    // ---- skills ---------------------------------------------------------------------------------
    // The own skill, then the engine's, exhaust's and wheels' (the stock part's where none is
    // equipped), then the extra ids the skills table knows; one per group (the highest rank, the
    // first collected on a tie), only those with a script, in group order.
    std::vector<RacingSkillsData*>
    GetActiveSkills(const std::vector<std::string>* extraSkillIDs = nullptr) const;

    // ---- by name --------------------------------------------------------------------------------
    // The stat or character value of that property name; an unknown name is logged and gives 0.
    float GetCurrentFieldValue(const std::string& fieldName) const override;
    std::string GetFullName() const;
    std::string GetGameName() const;
    std::string GetNickName() const;

private:
    // Adds to deltas what one buff gives each boostable stat over its base.
    void ApplyBuff(const BuffData& buff, std::array<float, STAT_COUNT>& deltas) const;
};
