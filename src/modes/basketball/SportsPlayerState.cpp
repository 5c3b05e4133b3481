/*
 * Prepares a basketball player for a match and answers questions about the current phase. Init
 * trims the ability set to the chosen offense and defense abilities; InitSportsStats then fills
 * one stat set per phase, and needs formationSlot set beforehand if the slot is to count. The
 * phase getters pick between the two halves by asking whether the player's side has the ball. The
 * functions at the end write and read match scores in JSON under the names of the same enum.
 */
#include "modes/basketball/SportsPlayerState.h"

#include <algorithm>

#include "battle/abilities/AbilityState.h"
#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "teams/court/SportsAbilityData.h"
#include "campaign/tables/QuestDataManager.h"
#include "session/player/QFPVEProgressionData.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

namespace {
// Null for an empty state, a state without an item, or an ability whose row is not a basketball
// one; callers use this one test for all three.
const SportsAbilityData* RowOf(const std::unique_ptr<AbilityState>& state) {
    return state && state->Item ? dynamic_cast<const SportsAbilityData*>(state->Item->Form()) : nullptr;
}
} // namespace

SportsCharacterItem* SportsPlayerState::SportsCharacter() const {
    return dynamic_cast<SportsCharacterItem*>(Character().get());
}

void SportsPlayerState::Init(const OrvCore::PlayerType& side, std::shared_ptr<CharacterItem> character,
                             int expectedAbilityScore, IsAbilityLockedCallback isAbilityLockedCallback) {
    // The base set-up comes first because the choice below works on AbilitySet and Character(). It
    // also takes over the character pointer, so later code must use Character() and not the
    // parameter.
    PlayerState::Init(side, std::move(character), std::move(isAbilityLockedCallback));
    OffensiveAbility = nullptr;
    DefensiveAbility = nullptr;
    // Offense: the candidate worth the slot's points, else the first.
    AbilityState* chosen = nullptr;
    for (const auto& state : AbilitySet) {
        const SportsAbilityData* row = RowOf(state);
        if (!row || row->PointsValue < 1 || row->IsDefensive) {
            continue;
        }
        if (!chosen) {
            chosen = state.get();
        }
        // With abilities worth 2 and 3 points and 3 expected, the 2 is held as the fallback, then
        // the 3 replaces it and ends the search. With 4 expected the 2 stays and the error below
        // is logged; with 0 expected the 2 stays without an error.
        if (expectedAbilityScore >= 1 && row->PointsValue == expectedAbilityScore) {
            chosen = state.get();
            break;
        }
    }
    // The static_cast holds because chosen is set only for states whose row passed RowOf. When
    // there is no candidate at all, nothing is logged and OffensiveAbility stays null.
    if (chosen && expectedAbilityScore >= 1 &&
        static_cast<const SportsAbilityData*>(chosen->Item->Form())->PointsValue != expectedAbilityScore) {
        Engine::Debug::LogError(Engine::Format(
            "DATA ERROR: character '{0}' missing required {1} point ability. Using {2} point ability instead.",
            Character() && Character()->Form ? Character()->Form->ID() : std::string(), expectedAbilityScore,
            static_cast<const SportsAbilityData*>(chosen->Item->Form())->PointsValue));
    }
    OffensiveAbility = chosen;
    for (const auto& state : AbilitySet) {
        const SportsAbilityData* row = RowOf(state);
        if (row && row->IsDefensive) {
            DefensiveAbility = state.get();
            break;
        }
    }
    // Runs after both choices, since it compares against them. Erasing moves the owning pointers,
    // not the states, so the two raw pointers stay valid. States without a basketball row are
    // kept.
    std::erase_if(AbilitySet, [this](const std::unique_ptr<AbilityState>& state) {
        const SportsAbilityData* row = RowOf(state);
        return row && state.get() != OffensiveAbility && state.get() != DefensiveAbility;
    });
    // Empty entries survive the pass above because RowOf gives null for them; the loop below
    // dereferences each entry.
    std::erase_if(AbilitySet, [](const std::unique_ptr<AbilityState>& state) { return !state; });
    for (std::size_t i = 1; i < AbilitySet.size(); ++i) {
        AbilitySet[i]->MaxFillAmount = AbilitySet[0]->MaxFillAmount;
    }
    PassiveAbilitySet.clear();
}

void SportsPlayerState::InitSportsStats() {
    SportsCharacterItem* character = SportsCharacter();
    if (!character || !Type()) {
        return;
    }
    const float offenseBoost = character->GetPhaseBoost(*Type(), true);
    const float defenseBoost = character->GetPhaseBoost(*Type(), false);
    float extra = 1;
    // Without a slot the factor stays 1. It goes into the offense stats only; defense is passed a
    // plain 1.
    if (formationSlot && character->SportsForm()) {
        extra = character->SportsForm()->GetZoneEfficiencyMod(formationSlot->SubZone());
    }
    OverallRating = character->GetOverallRating(offenseBoost, defenseBoost);
    OffenseStats = character->GetAllPhaseStats(true, offenseBoost, extra);
    DefenseStats = character->GetAllPhaseStats(false, defenseBoost, 1);
}

// Sides are compared by address, so pass the very object that Type() points to, not a copy. The
// result is null when Init found no ability for that phase.
AbilityState* SportsPlayerState::GetCurrentPhaseAbility(const OrvCore::PlayerType& teamWithPossession) const {
    return Type() == &teamWithPossession ? OffensiveAbility : DefensiveAbility;
}

// Returns a reference into this player, so it must not outlive the player, and a later
// InitSportsStats changes what it shows.
const SportsStatSet& SportsPlayerState::GetCurrentPhaseStats(const OrvCore::PlayerType& teamWithPossession) const {
    return Type() == &teamWithPossession ? OffenseStats : DefenseStats;
}

int SportsPlayerState::GetCurrentPhaseGemStat(const OrvCore::PlayerType& teamWithPossession, GemType gemType) const {
    if (!GemTypeExtensions::IsColoredGem(gemType)) {
        return 0;
    }
    const SportsStatSet& stats = GetCurrentPhaseStats(teamWithPossession);
    const SportsCharacterItem* character = SportsCharacter();
    // A gem matching the character's class uses the main strength, any other coloured gem the
    // lesser field. Without a character or its form, the non-main value is returned.
    const bool main = character && character->Form && character->Form->GetCharacterClass() == gemType;
    return main ? stats.mainGemStrength : stats.nonMainGemStrength;
}

Engine::Json::Object SportsBattle::SportsBattleStatsExtensions::CreateSportsBattleStats(int playerScore,
                                                                                        int opponentScore) {
    Engine::Json::Object stats;
    // The enum member names are the stored keys, and StoredScore looks them up the same way;
    // renaming a member would leave scores saved under the old name unread.
    stats[Engine::EnumToString(SportsBattleStats::playerScore)] = playerScore;
    stats[Engine::EnumToString(SportsBattleStats::opponentScore)] = opponentScore;
    return stats;
}

namespace {

// A stored score, read as every data int is (numbers and numeric text, rounded half up); -1 when
// it is missing. A value that reads as no int is logged by the reader and counts as no score, so a
// damaged save entry never stops the screen that shows it.
int StoredScore(const Engine::Json::Object& stats, SportsBattle::SportsBattleStats key) {
    try {
        return OrvCore::RJUtils::LoadInt(stats, Engine::EnumToString(key), -1);
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

std::pair<int, int> SportsBattle::SportsBattleStatsExtensions::GetQuestScore(const QFPVEProgressionData& progress,
                                                                            const Engine::Json::Object* questObject) {
    (void)progress;
    const Engine::Json::Object* stats = QFPVEProgressionData::GetBattleStats(questObject);
    if (!stats) {
        return {-1, -1};
    }
    // Each score is read on its own: with only a player score of 21 stored, the result is (21,
    // -1). A stored 0 stays 0 and so differs from a missing score.
    return {StoredScore(*stats, SportsBattleStats::playerScore), StoredScore(*stats, SportsBattleStats::opponentScore)};
}

std::pair<int, int> SportsBattle::SportsBattleStatsExtensions::GetQuestScore(QFPVEProgressionData& progress,
                                                                            const QuestData* questData) {
    if (!questData) {
        return {-1, -1};
    }
    // The second argument is a JSON object here, which selects the overload above instead of
    // calling this one again.
    return GetQuestScore(progress, progress.GetQuestDictObject(questData->Difficulty(), questData, nullptr));
}
