// One side's basketball team as the screens that build teams see it: its players in slot order,
// its team record, formation and costume, and its ratings averaged over every slot (empty slots
// count), plain or with the side's boosts.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "battle/model/PlayerType.h"
#include "crew/boosts/BuffMaps.h"
#include "teams/court/SportsCharacterItem.h"

class CharacterCategoryData;
class CostumeData;
class FormationData;
class FormationLoadoutItem;
class SportsQuestData;

class SportsCharacterTeam {
public:
    // Every character that is no basketball player is kept as an empty slot.
    SportsCharacterTeam(std::string ownerName, const CharacterCategoryData* teamData,
                        const OrvCore::PlayerType& playerType,
                        const std::vector<std::shared_ptr<CharacterItem>>& characters,
                        const FormationData* formation, const CostumeData* costume);

    const OrvCore::PlayerType* PlayerType;
    std::string OwnerName;
    std::vector<std::shared_ptr<SportsCharacterItem>> Characters;
    const CharacterCategoryData* TeamData = nullptr;
    const FormationData* Formation = nullptr;
    const CostumeData* Costume = nullptr;
    int OverallRating = 0;
    int OffensiveStat = 0;
    int DefensiveStat = 0;
    int OverallRatingBoostDiff = 0;
    int OffensiveStatBoostDiff = 0;
    int DefensiveStatBoostDiff = 0;

    // The formation team boosts of both teams (either may be null) in the mode, for the preview
    // maps; the loadouts' own boosts unless replaced. Nothing is added while it is empty.
    using FormationBoostsHook = std::function<std::vector<CharactersBuffListDict>(
        const SportsCharacterTeam* player, const SportsCharacterTeam* opponent, MatchMode mode)>;
    static std::vector<CharactersBuffListDict> LoadoutFormationBoosts(const SportsCharacterTeam* player,
                                                                      const SportsCharacterTeam* opponent,
                                                                      MatchMode mode);
    static inline FormationBoostsHook FormationTeamBoosts = LoadoutFormationBoosts;

    // The team a season's schedule sets against the player in a quest: its record, its players
    // in slot order, its formation and costume (either may be null: the quest's own are used).
    struct MatchupOpponent {
        const CharacterCategoryData* team = nullptr;
        std::vector<std::shared_ptr<CharacterItem>> characters;
        const FormationData* formation = nullptr;
        const CostumeData* costume = nullptr;
    };
    // The season schedule's opponent of the player's favourite team in the quest's game: its
    // team, its loadout's players, formation and costume; none when the schedule lacks the game.
    static std::optional<MatchupOpponent> ScheduleOpponent(const SportsQuestData& quest);
    // The schedule's tables by default; a test may answer in their place.
    using MatchupOpponentHook = std::function<std::optional<MatchupOpponent>(const SportsQuestData& quest)>;
    static inline MatchupOpponentHook QuestMatchupOpponent = ScheduleOpponent;

    // The opponent team of a quest, on the opponent's side with its team record's name as owner:
    // in a campaign match while the season matchups are on, the schedule's opponent of the
    // player's team (a data error when it has none); else the quest's own team, players from its
    // set loadouts, formation and costume. The quest's rating overrides apply to the players.
    static SportsCharacterTeam Create(const SportsQuestData& questData);

    // The player's team of a loadout (the player's name and favourite team, the user side, its
    // owned characters, its formation) rated with its boosts against no opponent.
    static int RateLoadout(const FormationLoadoutItem& loadout);

    // Rebuilds the preview boosts of both teams (either may be null) with their formation boosts,
    // then averages each given team with its boosts.
    static void PopulateBoosts(SportsCharacterTeam* playerTeam, SportsCharacterTeam* opponentTeam);
    // The six averages, halves to even; without boosts the differences are 0.
    void PopulateStats(bool useBoosts);

    // A loadout of the players' superstar groups (an empty slot gives no group) and the formation.
    FormationLoadoutItem GetLoadout() const;

    // The players as the boost controller takes a team: in slot order, the first empty slot ends
    // it.
    std::vector<const CharacterItem*> BoostTeam() const;
};
