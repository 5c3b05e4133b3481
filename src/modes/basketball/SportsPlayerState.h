// One player of a basketball team during a match: the fighter state with one offense and one
// defense ability kept, the points it scored, and its stat sets for both phases once the match's
// boosts are in place.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "battle/model/PlayerState.h"
#include "engine/util/Enum.h"
#include "engine/util/JsonFwd.h"
#include "teams/court/SportsCharacterItem.h"

class FormationSlotData;
class QFPVEProgressionData;
class QuestData;

class SportsPlayerState : public PlayerState {
public:
    using PlayerState::Init;
    int PointsEarned = 0;
    AbilityState* OffensiveAbility = nullptr;
    AbilityState* DefensiveAbility = nullptr;
    int OverallRating = 0;
    SportsStatSet OffenseStats;
    SportsStatSet DefenseStats;
    // The slot the player stands in; set by the match after Init.
    const FormationSlotData* formationSlot = nullptr;

    // The character as a basketball player; null for another kind.
    SportsCharacterItem* SportsCharacter() const;

    // The fighter's set-up, then the ability choice: the offense ability worth expectedAbilityScore
    // (any when below 1; the first with a data error when none is), the first defense ability,
    // every other one dropped, all kept meters of the first one's size, no passives.
    void Init(const OrvCore::PlayerType& side, std::shared_ptr<CharacterItem> character, int expectedAbilityScore,
              IsAbilityLockedCallback isAbilityLockedCallback = {});
    // The rating and the two stat sets with the side's phase boosts; the slot's sub-zone modifier
    // on offense strengths and health.
    void InitSportsStats();

    AbilityState* GetCurrentPhaseAbility(const OrvCore::PlayerType& teamWithPossession) const;
    const SportsStatSet& GetCurrentPhaseStats(const OrvCore::PlayerType& teamWithPossession) const;
    int GetCurrentPhaseGemStat(const OrvCore::PlayerType& teamWithPossession, GemType gemType) const;

    // Expires when this player is destroyed: a view that listens to the player and may outlive
    // it holds this to know whether the player is still there to stop listening to.
    std::weak_ptr<const void> LifeToken() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

namespace SportsBattle {

enum class SportsBattleStats { playerScore = 0, opponentScore = 1 };

namespace SportsBattleStatsExtensions {
// The match-end statistics: the two scores under their names.
Engine::Json::Object CreateSportsBattleStats(int playerScore, int opponentScore);
// (player score, opponent score) of a quest's stored best result; -1 for a score it does not
// hold, (-1, -1) for a quest without statistics (never played).
std::pair<int, int> GetQuestScore(const QFPVEProgressionData& progress, const Engine::Json::Object* questObject);
std::pair<int, int> GetQuestScore(QFPVEProgressionData& progress, const QuestData* questData);
} // namespace SportsBattleStatsExtensions

} // namespace SportsBattle

template <> struct Engine::EnumTraits<SportsBattle::SportsBattleStats> {
    using T = SportsBattle::SportsBattleStats;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"playerScore", T::playerScore},
                                                        {"opponentScore", T::opponentScore}};
};
