/*
 * Computes a racer's stats as a base plus two arrays of differences, one for persistent buffs and
 * one for the buffs assigned for a race. The base is worked out from the racing row at each call,
 * while ApplyBuff turns every buff into its gain over that base and adds it to one of the arrays.
 * The arrays are stored results: after a change of level or parts they keep their old values until
 * RefreshPersistentParameterBoostValue and PopulateAssignedBuffs run again. AppliedBuffs walks the
 * same buff lists to name where each gain comes from.
 */
#include "roster/racers/RacingCharacterItem.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponType.h"
#include "roster/racers/RacingSkillsDataManager.h"

namespace {

// The boostable stats and their buff kinds, in the order they are applied. TurboSpeed takes none.
constexpr std::pair<RacingStats, BuffData::BuffEffectType> kBoostable[] = {
    {RacingStats::Power, BuffData::BuffEffectType::Power},
    {RacingStats::Accel, BuffData::BuffEffectType::Acceleration},
    {RacingStats::Drift, BuffData::BuffEffectType::Drift},
    {RacingStats::Control, BuffData::BuffEffectType::Control},
    {RacingStats::Jump, BuffData::BuffEffectType::Jump},
    {RacingStats::BoostPoints, BuffData::BuffEffectType::BoostPoints},
    {RacingStats::TurboDuration, BuffData::BuffEffectType::TurboTime},
};

// Growth 0 gives min and 1 gives max, with no clamping in between or beyond. From 10 to 30 at
// growth 0.25 the result is 15.
float Lerp(float min, float max, float growth) {
    return min + (max - min) * growth;
}

// A held boost's buff, from its boost row; none when the row is gone.
std::optional<BuffData> BuffOf(const BoostItem& boost) {
    if (!BoostDataManager::HasInstance()) {
        return std::nullopt;
    }
    const BoostData* row = BoostDataManager::Instance().GetData(boost.ID, true);
    return row ? std::optional<BuffData>(BuffData(*row)) : std::nullopt;
}

} // namespace

const RacingCharacterData* RacingCharacterItem::RacingForm() const {
    // The cast also gives null for a null Form, so callers need a single check for both cases.
    return dynamic_cast<const RacingCharacterData*>(Form);
}

float RacingCharacterItem::GetBaseStat(RacingStats stat) const {
    const RacingCharacterData* row = RacingForm();
    if (!row) {
        return 0;
    }
    const auto& s = row->InternalStats();
    const float g = LevelGrowth();
    switch (stat) {
    case RacingStats::Power:
        // The difference is widened to float before it is multiplied, so the fraction survives:
        // 100 to 151 at growth 0.5 gives 125.5.
        return float(s.MinPower) + float(s.MaxPower - s.MinPower) * g;
    case RacingStats::Accel:
        return Lerp(s.MinAccel, s.MaxAccel, g);
    case RacingStats::Jump:
        return Lerp(s.MinJump, s.MaxJump, g);
    case RacingStats::Control:
        return Lerp(s.MinControl, s.MaxControl, g);
    case RacingStats::Drift:
        return Lerp(s.MinDrift, s.MaxDrift, g);
    case RacingStats::TurboSpeed:
        return Lerp(s.MinTurbo, s.MaxTurbo, g);
    case RacingStats::BoostPoints:
        return float(s.BoostPoints);
    case RacingStats::TurboDuration:
        return s.TurboDuration;
    default:
        return 0;
    }
}

float RacingCharacterItem::GetStat(RacingStats stat) const {
    const int i = int(stat);
    // GetBaseStat copes with an unknown value by itself, but the two array reads below do not
    // check their index, so the range is tested first.
    if (i < 0 || i >= STAT_COUNT) {
        return 0;
    }
    return GetBaseStat(stat) + PersistentParameterBoost[std::size_t(i)] +
           AssignedParameterBoost[std::size_t(i)];
}

// Differs from GetStat(RacingStats::BoostPoints), which adds the assigned share and does not
// round. With 3 points in the row, a persistent share of 0.5 rounds to 0 and gives 3, while a
// share of 1.5 rounds to 2 and gives 5.
int RacingCharacterItem::BoostPoints() const {
    const RacingCharacterData* row = RacingForm();
    const int points = row ? row->InternalStats().BoostPoints : 0;
    return points +
           Engine::Mathf::RoundToInt(PersistentParameterBoost[std::size_t(RacingStats::BoostPoints)]);
}

float RacingCharacterItem::TopSpeed() const {
    const RacingCharacterData* row = RacingForm();
    return row ? row->TopSpeed() : 100.0f;
}

const RacingCharacterData::RacingInternalStats* RacingCharacterItem::InternalStats() const {
    const RacingCharacterData* row = RacingForm();
    return row ? &row->InternalStats() : nullptr;
}

int RacingCharacterItem::GetOverallRating() const {
    const RacingCharacterData* row = RacingForm();
    const MinMax range = row ? row->OverallRating() : MinMax(50, 50);
    // The range's share is rounded by itself before the three whole powers are added. Neither
    // boost array is read here, so assigning race buffs does not go through this sum.
    const int growthPart = Engine::Mathf::RoundToInt(range.GetInterpolatedParamsValue(LevelGrowth()));
    return growthPart + GetAbilityPower() + GetGearPower() + GetPartsPower();
}

// Asks for each stat's value with this one buff on the unboosted base and keeps just the gain. If
// a base of 100 comes back as 110, the entry grows by 10; a second such buff adds another 10,
// giving 120 and not 121. A stat the buff leaves unchanged adds 0, so the loop needs no test of
// the buff's kind.
void RacingCharacterItem::ApplyBuff(const BuffData& buff, std::array<float, STAT_COUNT>& deltas) const {
    const std::vector<BuffData> one{buff};
    for (const auto& [stat, effect] : kBoostable) {
        const float base = GetBaseStat(stat);
        deltas[std::size_t(stat)] += BoostController::GetBoostEffectR15(effect, &one, base) - base;
    }
}

void RacingCharacterItem::RefreshPersistentParameterBoostValue() {
    // ApplyBuff only adds, so without this reset every refresh would count the earlier buffs
    // again.
    PersistentParameterBoost.fill(0);
    for (const BoostItem& boost : PersistentBuffs) {
        if (std::optional<BuffData> buff = BuffOf(boost)) {
            ApplyBuff(*buff, PersistentParameterBoost);
        }
    }
}

// The list holds a copy of the item, not the shared object. A null boost adds nothing but still
// refreshes, and a boost added twice counts twice.
void RacingCharacterItem::AddPersistentBuff(std::shared_ptr<BoostItem> boost) {
    if (boost) {
        PersistentBuffs.push_back(*boost);
    }
    RefreshPersistentParameterBoostValue();
}

void RacingCharacterItem::RemovePersistentBuff(const std::string& id) {
    std::erase_if(PersistentBuffs, [&](const BoostItem& boost) { return boost.ID == id; });
    RefreshPersistentParameterBoostValue();
}

// The array and both lists are emptied together, because GetStat reads the array and AppliedBuffs
// reads the lists; clearing one alone would make them disagree.
void RacingCharacterItem::ClearAssignedBuffs() {
    AssignedParameterBoost.fill(0);
    boostsToAssign.clear();
    scaledBoostsToAssign.clear();
}

// Works in two steps: it collects the boosts into the two lists, then adds their buffs to the
// array. It starts from a clear, so calling it again for the same race does not double anything.
// Without an opponent only the part boosts are collected.
void RacingCharacterItem::PopulateAssignedBuffs(const CharacterItem* opponent) {
    ClearAssignedBuffs();
    for (const auto& part : WeaponSet) {
        if (!part) {
            continue;
        }
        const std::string baseId = part->Weapon ? part->Weapon->BaseBoostID : std::string();
        // An empty id is not looked up and ends in the same error branch as an id without a row.
        const BoostData* baseRow = BoostDataManager::HasInstance() && !baseId.empty()
                                       ? BoostDataManager::Instance().GetData(baseId, true)
                                       : nullptr;
        if (baseRow) {
            scaledBoostsToAssign.push_back(std::make_shared<ScaledBoostItem>(baseRow, part.get(), -1));
        } else {
            // Reading a missing row as present would apply a boost of nothing known.
            Engine::Debug::LogError("DATA ERROR: part " + part->WeaponID + " names no base boost row '" +
                                    baseId + "'; its base boost is skipped");
        }
        // Random boosts are added even when the part's base boost was skipped. The list shares the
        // part's own objects instead of copying them, and AppliedBuffs relies on that to recognise
        // them by pointer.
        for (const auto& random : part->RandomBoosts) {
            if (random) {
                scaledBoostsToAssign.push_back(random);
            }
        }
    }
    if (opponent && Form && opponent->Form) {
        // Each category is matched against the opponent's whole row, so a racer with two
        // categories that both have boosts against it gets both sets.
        for (const CharacterCategoryData* mine : Form->Categories()) {
            for (BoostData* row : CharacterCategoryDataManager::GetBoosts(mine->ID(), opponent->Form)) {
                if (row) {
                    boostsToAssign.push_back(std::make_shared<BoostItem>(*row));
                }
            }
        }
    }
    // Class boosts go into the array before part boosts, the order AppliedBuffs also follows.
    for (const auto& boost : boostsToAssign) {
        if (std::optional<BuffData> buff = BuffOf(*boost)) {
            ApplyBuff(*buff, AssignedParameterBoost);
        }
    }
    for (const auto& scaled : scaledBoostsToAssign) {
        // A scaled boost without a row is passed over here and in AppliedBuffs alike, which keeps
        // the reported list in step with the stats.
        if (scaled->Data()) {
            ApplyBuff(scaled->BuffData(), AssignedParameterBoost);
        }
    }
}

std::vector<RacingCharacterItem::AppliedBuff> RacingCharacterItem::AppliedBuffs() const {
    std::vector<AppliedBuff> applied;
    for (const BoostItem& boost : PersistentBuffs) {
        if (std::optional<BuffData> buff = BuffOf(boost)) {
            applied.push_back({"gear:" + boost.ID, std::make_shared<BuffData>(std::move(*buff))});
        }
    }
    for (const auto& boost : boostsToAssign) {
        if (std::optional<BuffData> buff = BuffOf(*boost)) {
            applied.push_back({"class:" + boost->ID, std::make_shared<BuffData>(std::move(*buff))});
        }
    }
    // Base and random boosts share one list with nothing to tell them apart, so the parts are
    // searched for the same object. The answer holds as long as WeaponSet still has the parts of
    // the last assignment.
    const auto isRandom = [this](const ScaledBoostItem* scaled) {
        return std::any_of(WeaponSet.begin(), WeaponSet.end(), [scaled](const auto& part) {
            return part && std::any_of(part->RandomBoosts.begin(), part->RandomBoosts.end(),
                                       [scaled](const auto& random) { return random.get() == scaled; });
        });
    };
    for (const auto& scaled : scaledBoostsToAssign) {
        const BoostData* row = scaled->Data();
        if (!row) {
            continue;
        }
        const bool random = isRandom(scaled.get());
        // A part can carry several random boosts but adds one base boost, so only the random
        // source name needs the boost id as well.
        applied.push_back({random ? "part_random:" + scaled->ID() + ":" + row->ID() : "part:" + scaled->ID(),
                           std::make_shared<BuffData>(*scaled)});
    }
    return applied;
}

void RacingCharacterItem::PopulateRaceBuffs(const std::vector<std::shared_ptr<CharacterItem>>& racers) {
    if (racers.empty()) {
        return;
    }
    // Kept as a plain CharacterItem because an opponent's categories come from its base row; slot
    // 0 need not be a racing character to serve as one. If the slot is empty, the others get their
    // part boosts alone.
    const CharacterItem* player = racers[0].get();
    if (auto* racer = dynamic_cast<RacingCharacterItem*>(racers[0].get())) {
        // A racer alone in the list gets a null opponent, and so no class advantage.
        racer->PopulateAssignedBuffs(racers.size() > 1 ? racers[1].get() : nullptr);
    }
    for (std::size_t i = 1; i < racers.size(); ++i) {
        if (auto* racer = dynamic_cast<RacingCharacterItem*>(racers[i].get())) {
            racer->PopulateAssignedBuffs(player);
        }
    }
}

std::vector<RacingSkillsData*>
RacingCharacterItem::GetActiveSkills(const std::vector<std::string>* extraSkillIDs) const {
    std::vector<RacingSkillsData*> collected;
    if (const RacingCharacterData* row = RacingForm(); row && row->Skill()) {
        collected.push_back(row->Skill());
    }
    for (WeaponType type : {WeaponType::Engine, WeaponType::Exhaust, WeaponType::Wheels}) {
        std::shared_ptr<WeaponItem> part = GetEquippedWeapon(int(type), true);
        if (part && part->Weapon && part->Weapon->Skill) {
            collected.push_back(part->Weapon->Skill);
        }
    }
    if (extraSkillIDs && RacingSkillsDataManager::HasInstance()) {
        for (const std::string& id : *extraSkillIDs) {
            if (RacingSkillsData* skill = RacingSkillsDataManager::Instance().GetData(id, true)) {
                collected.push_back(skill);
            }
        }
    }
    // Groups in the order they first appear, each keeping its best rank (the earlier on a tie).
    std::vector<RacingSkillsData*> best;
    // A better skill takes the place of the one it beats, so the group order stays. Group A rank
    // 1, group B rank 2 and group A rank 3, collected in that order, give A rank 3 followed by B
    // rank 2.
    for (RacingSkillsData* skill : collected) {
        auto same = std::find_if(best.begin(), best.end(), [&](const RacingSkillsData* kept) {
            return kept->GroupID() == skill->GroupID();
        });
        if (same == best.end()) {
            best.push_back(skill);
        } else if (skill->RankInGroup() > (*same)->RankInGroup()) {
            *same = skill;
        }
    }
    // This runs after the groups are reduced, so a group whose best skill has no script drops out
    // whole and does not fall back to a lower rank.
    std::erase_if(best, [](const RacingSkillsData* skill) { return skill->ScriptRef() == nullptr; });
    return best;
}

float RacingCharacterItem::GetCurrentFieldValue(const std::string& fieldName) const {
    using Getter = std::function<float(const RacingCharacterItem&)>;
    // Built on the first call and shared by all racers, which works because each getter takes the
    // racer as its argument. Names must match exactly, including case. "BoostPoints" goes through
    // the rounded method that leaves out assigned boosts. "TurboSpeed" has no "_Base" partner, and
    // kBoostable gives it no buff that would set the two apart.
    static const std::map<std::string, Getter, std::less<>> properties = {
        {"Power", [](const auto& c) { return c.Power(); }},
        {"Acceleration", [](const auto& c) { return c.Acceleration(); }},
        {"Jump", [](const auto& c) { return c.Jump(); }},
        {"Control", [](const auto& c) { return c.Control(); }},
        {"Drift", [](const auto& c) { return c.Drift(); }},
        {"TurboSpeed", [](const auto& c) { return c.TurboSpeed(); }},
        {"TurboDuration", [](const auto& c) { return c.TurboDuration(); }},
        {"BoostPoints", [](const auto& c) { return float(c.BoostPoints()); }},
        {"Power_Base", [](const auto& c) { return c.Power_Base(); }},
        {"Acceleration_Base", [](const auto& c) { return c.Acceleration_Base(); }},
        {"Drift_Base", [](const auto& c) { return c.Drift_Base(); }},
        {"Control_Base", [](const auto& c) { return c.Control_Base(); }},
        {"Jump_Base", [](const auto& c) { return c.Jump_Base(); }},
        {"BoostPoints_Base", [](const auto& c) { return c.BoostPoints_Base(); }},
        {"TurboDuration_Base", [](const auto& c) { return c.TurboDuration_Base(); }},
        {"TopSpeed", [](const auto& c) { return c.TopSpeed(); }},
        // The character's own numeric values.
        {"Level", [](const auto& c) { return float(c.Level); }},
        {"Xp", [](const auto& c) { return float(c.Xp); }},
        {"Talent", [](const auto& c) { return float(c.Talent); }},
        {"GearLevel", [](const auto& c) { return float(c.GearLevel); }},
        {"AILevel", [](const auto& c) { return float(c.AILevel); }},
        {"StartedRarity", [](const auto& c) { return float(c.StartedRarity); }},
    };
    auto it = properties.find(fieldName);
    if (it == properties.end()) {
        Engine::Debug::LogError("GetCurrentFieldValue: field \"" + fieldName +
                                "\" is not in the Character Object");
        return 0;
    }
    return it->second(*this);
}

// The three name getters need just a base row, so they also work for a character without racing
// columns, and they give an empty string when there is no row.
std::string RacingCharacterItem::GetFullName() const {
    return Form ? Form->Title() : std::string();
}

std::string RacingCharacterItem::GetGameName() const {
    return Form ? Form->ShortName() : std::string();
}

std::string RacingCharacterItem::GetNickName() const {
    return Form ? Form->NickName() : std::string();
}
