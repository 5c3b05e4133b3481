/*
 * Rates a character by interpolating its basketball row at the current growth, with optional
 * boosts on top. The stat getters go through SportsForm or PhaseSet, so a character without a
 * basketball row answers zeros instead of failing. Names come from the plain row and work for any
 * kind of row. The phase type is derived from the character's abilities, not from its stats.
 */
#include "teams/court/SportsCharacterItem.h"

#include <cmath>
#include <limits>

#include "battle/abilities/AbilityItem.h"
#include "crew/boosts/BoostController.h"
#include "teams/court/SportsAbilityData.h"
#include "engine/util/Math.h"

namespace {
// Any boost other than exactly 1 applies.
bool DiffersFromOne(float boost) {
    // Floats next to 1 differ from it by about 6e-8 or more, far above this threshold, so only an
    // exact 1 is skipped. A NaN compares false and also counts as 1.
    return std::fabs(boost - 1.0f) > std::numeric_limits<float>::denorm_min();
}
} // namespace

const SportsCharacterData* SportsCharacterItem::SportsForm() const {
    return dynamic_cast<const SportsCharacterData*>(Form);
}

// Points into the shared row, so the result is valid only as long as that row. Null means no
// basketball row, which each caller must handle.
const SportStatRangeSet* SportsCharacterItem::PhaseSet(bool isOffense) const {
    const SportsCharacterData* row = SportsForm();
    if (!row) {
        return nullptr;
    }
    return isOffense ? &row->offenseStats() : &row->defenseStats();
}

int SportsCharacterItem::GetOverallRating(float offenseBoost, float defenseBoost) const {
    const SportsCharacterData* row = SportsForm();
    if (!row) {
        return 0;
    }
    const int base = Engine::Mathf::RoundToInt(row->overallRating().GetInterpolatedParamsValue(Growth()));
    // Both boosts must be 1 for the shortcut; one of them alone still goes through the weights.
    if (!DiffersFromOne(offenseBoost) && !DiffersFromOne(defenseBoost)) {
        return base;
    }
    const float wo = GetPhaseRatingWeight(true);
    const float wd = GetPhaseRatingWeight(false);
    // Each boost adds its excess over 1, scaled by its phase weight. With base 80, offense boost
    // 1.2 at weight 0.5 and defense boost 1, the factor is 1.1 and the rating 88.
    return Engine::Mathf::RoundToInt((1.0f + (offenseBoost - 1.0f) * wo + (defenseBoost - 1.0f) * wd) * float(base));
}

// Every getter that reads Growth follows the override, so phase ratings, health and gem strengths
// move along with the overall rating.
void SportsCharacterItem::SetOverallRatingOverride(float overallRating) {
    if (const SportsCharacterData* row = SportsForm()) {
        // The level follows as near as its range allows; the base keeps the growth itself as the
        // override the ratings read, also past the row's range (an override above its top rating).
        SetLevelGrowth(row->overallRating().GetLevelGrowthFromTargetValue(overallRating));
    }
}

// Rounds before the boost and again after it, so the boosted figure builds on the same whole
// number shown without a boost.
int SportsCharacterItem::GetPhaseRating(bool isOffense, float boost) const {
    const SportStatRangeSet* set = PhaseSet(isOffense);
    if (!set) {
        return 0;
    }
    const int rating = Engine::Mathf::RoundToInt(set->rating.GetInterpolatedParamsValue(Growth()));
    return DiffersFromOne(boost) ? Engine::Mathf::RoundToInt(float(rating) * boost) : rating;
}

float SportsCharacterItem::GetPhaseRatingWeight(bool isOffense) const {
    const SportStatRangeSet* set = PhaseSet(isOffense);
    return set ? set->ratingWeight.GetInterpolatedParamsValue(Growth()) : 0.0f;
}

// Asks BoostController for what it holds at the moment of the call, so the side's boosts must be
// loaded first, as SportsCharacterTeam::PopulateBoosts does.
float SportsCharacterItem::GetPhaseBoost(const OrvCore::PlayerType& playerType, bool isOffense) const {
    using Effect = BoostController::Effect;
    return BoostController::Instance().GetWrestlerDamageBoostFloat(
        playerType.Index(), isOffense ? Effect::Offense : Effect::Defense, Form, nullptr, 1.0f);
}

std::string SportsCharacterItem::GetGameName() const {
    return Form ? Form->ShortName() : std::string();
}

int SportsCharacterItem::GetHealth(bool isOffense, float boost) const {
    const SportStatRangeSet* set = PhaseSet(isOffense);
    if (!set) {
        return 0;
    }
    const int health = Engine::Mathf::RoundToInt(set->healthPoints.GetInterpolatedParamsValue(Growth()));
    return DiffersFromOne(boost) ? Engine::Mathf::RoundToInt(float(health) * boost) : health;
}

int SportsCharacterItem::GetGemStrength(bool isOffense, GemType gemType) const {
    const SportStatRangeSet* set = PhaseSet(isOffense);
    if (!set || !GemTypeExtensions::IsColoredGem(gemType)) {
        return 0;
    }
    // Form can be used unchecked here: PhaseSet returned a set, which it does only when Form is a
    // basketball row.
    const MinMax& range = gemType == Form->GetCharacterClass() ? set->mainGemStrength : set->nonMainGemStrength;
    return Engine::Mathf::RoundToInt(range.GetInterpolatedParamsValue(Growth()));
}

SportsStatSet SportsCharacterItem::GetAllPhaseStats(bool isOffense, float boost, float extraBoost) const {
    const SportStatRangeSet* set = PhaseSet(isOffense);
    return set ? set->GetStatSet(Growth(), boost, extraBoost) : SportsStatSet{};
}

std::string SportsCharacterItem::GetFullName() const {
    return Form ? Form->Title() : std::string();
}

std::string SportsCharacterItem::GetNickName() const {
    return Form ? Form->NickName() : std::string();
}

// Empty slots and abilities without a sports row are ignored. An ability worth less than 1 point
// counts as defense, because its row forces IsDefensive on; with no sports ability at all the
// answer is none.
SportsCharacterPhaseType SportsCharacterItem::GetPhaseType() const {
    bool offense = false;
    bool defense = false;
    for (const auto& item : AbilitySet) {
        const auto* row = item ? dynamic_cast<const SportsAbilityData*>(item->Form()) : nullptr;
        if (!row) {
            continue;
        }
        (row->IsDefensive ? defense : offense) = true;
        if (offense && defense) {
            return SportsCharacterPhaseType::both;
        }
    }
    return offense ? SportsCharacterPhaseType::offense
                   : (defense ? SportsCharacterPhaseType::defense : SportsCharacterPhaseType::none);
}
