/*
 * Builds basketball teams and works out their ratings. An opponent comes from a quest row,
 * optionally replaced by the season schedule, while a user's team can be built from a loadout just
 * to rate it. Construction only gathers the characters, formation and costume; the ratings are
 * filled by PopulateStats, directly or through PopulateBoosts. Boosts live in the shared
 * BoostController, so they have to be loaded there before a boosted rating is read.
 */
#include "teams/court/SportsCharacterTeam.h"

#include "fightcard/FightCardTables.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"

#include <utility>

#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "fightcard/formations/FormationDataManager.h"
#include "teams/LinkBonusController.h"
#include "teams/TeamsFeatureHooks.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

// Keeps the address of playerType, not a copy, so the object passed in must outlive the team.
SportsCharacterTeam::SportsCharacterTeam(std::string ownerName, const CharacterCategoryData* teamData,
                                         const OrvCore::PlayerType& playerType,
                                         const std::vector<std::shared_ptr<CharacterItem>>& characters,
                                         const FormationData* formation, const CostumeData* costume)
    : PlayerType(&playerType), OwnerName(std::move(ownerName)), TeamData(teamData), Formation(formation),
      Costume(costume) {
    Characters.reserve(characters.size());
    for (const auto& character : characters) {
        // A character that is no SportsCharacterItem becomes a null slot. It is not dropped, so
        // positions match the input and the slot still counts in the team averages; code that
        // walks Characters must test for null.
        Characters.push_back(std::dynamic_pointer_cast<SportsCharacterItem>(character));
    }
}

namespace {

// Needs both the feature and a campaign match; in other modes Create uses the quest's own opponent
// without logging an error.
bool SeasonMatchupsOn() {
    auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false);
    if (!features || !features->HasFeature("quest_team_matchups")) {
        return false;
    }
    // Without a match context the mode is the campaign's, as a fresh match state's is.
    return !PlayerInfoScript::HasInstance() || PlayerInfoScript::Instance()->StateData.GetMatchMode() == MatchMode::PVE;
}

// The sports columns of a quest row, read by the mode that owns them; none without it.
TeamsFeatureHooks::SportsQuestRow SportsRow(const SportsQuestData& quest) {
    // The hook is looked at only after installation has been ensured, otherwise it could still be
    // empty. Without a hook the row is empty, which callers notice by its missing quest.
    TeamsFeatureHooks::EnsureInstalled();
    return TeamsFeatureHooks::sportsQuestRow ? TeamsFeatureHooks::sportsQuestRow(quest) : TeamsFeatureHooks::SportsQuestRow{};
}

} // namespace

// Finds the opponent the season schedule names for the quest. Nothing is returned when the matchup
// table is not loaded, the quest row is not available or the matchup has no opponent.
std::optional<SportsCharacterTeam::MatchupOpponent> SportsCharacterTeam::ScheduleOpponent(const SportsQuestData& sports) {
    if (!QuestTeamMatchupDataManager::HasInstance() || !QuestTeamMatchupDataManager::Instance().IsLoaded()) {
        return std::nullopt;
    }
    const TeamsFeatureHooks::SportsQuestRow row = SportsRow(sports);
    if (!row.quest) {
        return std::nullopt;
    }
    const QuestData& quest = *row.quest;
    const auto matchup = QuestTeamMatchupDataManager::Instance().GetPlayerMatchup(quest, std::string());
    const QuestTeamMatchupData::TeamInfo* opponent = matchup ? matchup->opponent() : nullptr;
    if (!opponent) {
        return std::nullopt;
    }
    MatchupOpponent found;
    found.team = opponent->GetTeam();
    // A loadout supplies characters, formation and costume together. Without one the quest's set
    // characters play for the scheduled team, and Create picks the quest's formation and costume
    // where none were found.
    if (const QuestTeamLoadoutData* loadout = opponent->GetLoadout()) {
        found.characters = loadout->GetCharacterItems();
        found.formation = loadout->Formation();
        found.costume = loadout->Costume();
    } else {
        found.characters = quest.CreateCharactersFromSetLoadouts();
    }
    return found;
}

// Does not work out any rating: call PopulateStats or PopulateBoosts on the result before reading
// its stats.
SportsCharacterTeam SportsCharacterTeam::Create(const SportsQuestData& sports) {
    const TeamsFeatureHooks::SportsQuestRow row = SportsRow(sports);
    if (!row.quest) {
        // Without a quest the caller still gets a team, with no name, characters or formation; its
        // averages come out as 0.
        return SportsCharacterTeam(std::string(), nullptr, OrvCore::PlayerType::Opponent(), {}, nullptr, nullptr);
    }
    const QuestData& questData = *row.quest;
    std::optional<MatchupOpponent> opponent;
    if (SeasonMatchupsOn()) {
        opponent = QuestMatchupOpponent ? QuestMatchupOpponent(sports) : std::nullopt;
        // A missing matchup is logged but does not stop the match; every choice below then falls
        // back to the quest's own data.
        if (!opponent) {
            Engine::Debug::LogError("DATA ERROR: quest matchups team not found for quest '" + questData.ID() + "'");
        }
    }
    // Team, formation and costume are each chosen on their own: the scheduled one, else the
    // quest's, else null. A scheduled team without a formation therefore plays in the quest's
    // formation.
    const CharacterCategoryData* team = opponent && opponent->team ? opponent->team : row.team ? row.team() : nullptr;
    // Unlike the team, the characters have no second fallback: a scheduled opponent with an empty
    // list stays empty.
    std::vector<std::shared_ptr<CharacterItem>> characters =
        opponent ? opponent->characters : questData.CreateCharactersFromSetLoadouts();
    // Applies to scheduled characters as well as the quest's own. It comes before construction
    // because the team copies the pointers, so an entry swapped in the list later would not reach
    // it.
    if (row.applyRatingOverrides) {
        row.applyRatingOverrides(characters);
    }
    const FormationData* formation =
        opponent && opponent->formation ? opponent->formation : row.formation ? row.formation() : nullptr;
    const CostumeData* costume =
        opponent && opponent->costume ? opponent->costume : row.costume ? row.costume() : nullptr;
    return SportsCharacterTeam(team ? team->Name() : std::string(), team, OrvCore::PlayerType::Opponent(), characters,
                               formation, costume);
}

// The pointers do not own the characters and are valid only while the team holds them. Null slots
// are passed on as null, which keeps the positions.
std::vector<const CharacterItem*> SportsCharacterTeam::BoostTeam() const {
    std::vector<const CharacterItem*> team;
    for (const auto& character : Characters) {
        team.push_back(character.get());
    }
    return team;
}

// Writes one group per slot, with an empty one for a null slot, so that each group stays at its
// character's position in the formation.
FormationLoadoutItem SportsCharacterTeam::GetLoadout() const {
    std::vector<std::string> groups;
    for (const auto& character : Characters) {
        groups.push_back(character ? character->SSGroupID : std::string());
    }
    FormationLoadoutItem loadout;
    loadout.Populate(groups, Formation ? Formation->ID() : std::string(), std::string());
    return loadout;
}

std::vector<CharactersBuffListDict> SportsCharacterTeam::LoadoutFormationBoosts(const SportsCharacterTeam* player,
                                                                                const SportsCharacterTeam* opponent,
                                                                                MatchMode mode) {
    // A team without a formation has no loadout to judge and takes part as no team. A campaign
    // match reads the evergreen parameters, every other mode the fight card's.
    std::optional<FormationLoadoutItem> mine;
    std::optional<FormationLoadoutItem> theirs;
    if (player && player->Formation) {
        mine = player->GetLoadout();
    }
    if (opponent && opponent->Formation) {
        theirs = opponent->GetLoadout();
    }
    // One side with a formation is enough to go on; with neither, the parameter tables are not
    // touched.
    if (!mine && !theirs) {
        return {};
    }
    // The two tables are different classes, so both branches are cast to the shared interface to
    // give the conditional one type.
    const IFormationParamsDataManager& params =
        mode == MatchMode::PVE
            ? static_cast<const IFormationParamsDataManager&>(EvergreenLoadoutParamDataManager::Instance())
            : static_cast<const IFormationParamsDataManager&>(FightCardLoadoutParamDataManager::Instance());
    // The order is player, then opponent, with null for a side that takes no part. The pointers
    // lead to the local loadouts, which live until the call has returned its result.
    return FormationLoadoutItem::GetTeamBoosts({mine ? &*mine : nullptr, theirs ? &*theirs : nullptr}, params);
}

// Rates a loadout by building a throwaway user team without an opponent. This is not a pure query:
// PopulateBoosts updates the preview boosts in the shared BoostController, so boosts shown for
// another pair of teams must be populated again afterwards.
int SportsCharacterTeam::RateLoadout(const FormationLoadoutItem& loadout) {
    // Without a session or player data the team has an empty name and no category, and is still
    // rated.
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    SportsCharacterTeam team(player ? player->PlayerName : std::string(),
                             player ? player->FavoriteCharacterCategory() : nullptr, OrvCore::PlayerType::User(),
                             loadout.GetCharacterItems(false), loadout.GetFormationData(), nullptr);
    // Must run before the return, since it is what fills OverallRating.
    PopulateBoosts(&team, nullptr);
    return team.OverallRating;
}

// Loads the boosts of both sides, then rates both teams. Either team may be null; it then gives no
// characters and gets no stats.
void SportsCharacterTeam::PopulateBoosts(SportsCharacterTeam* playerTeam, SportsCharacterTeam* opponentTeam) {
    BoostController& boosts = BoostController::Instance();
    const MatchMode mode = boosts.CurrentMatchMode ? boosts.CurrentMatchMode() : MatchMode::PVE;
    const std::vector<const CharacterItem*> player = playerTeam ? playerTeam->BoostTeam() : std::vector<const CharacterItem*>{};
    const std::vector<const CharacterItem*> opponent = opponentTeam ? opponentTeam->BoostTeam() : std::vector<const CharacterItem*>{};
    const auto [playerLink, opponentLink] = LinkBonusController::ActiveLinkBonuses();
    // A missing opponent is passed as null, which tells it apart from an opponent team that has no
    // characters.
    boosts.UpdatePreviewBoosts(player, opponentTeam ? &opponent : nullptr, mode, playerLink, opponentLink);
    // Formation boosts are added after the preview update and before any rating. Moved below
    // PopulateStats, they would be absent from the stats just computed.
    if (FormationTeamBoosts) {
        boosts.AddExternalBoosts(FormationTeamBoosts(playerTeam, opponentTeam, mode), false);
    }
    if (playerTeam) {
        playerTeam->PopulateStats(true);
    }
    if (opponentTeam) {
        opponentTeam->PopulateStats(true);
    }
}

// Sums the ratings of the characters with and without boosts, averages both sums, and keeps the
// difference as the boost's share. With useBoosts on, the BoostController must already hold this
// team's boosts.
void SportsCharacterTeam::PopulateStats(bool useBoosts) {
    // The public fields serve as running sums below, so they start from 0; otherwise a second call
    // would add to the old averages.
    OverallRating = OffensiveStat = DefensiveStat = 0;
    OverallRatingBoostDiff = OffensiveStatBoostDiff = DefensiveStatBoostDiff = 0;
    int plainOverall = 0;
    int plainOffense = 0;
    int plainDefense = 0;
    for (const auto& character : Characters) {
        if (!character) {
            continue;
        }
        plainOverall += character->GetOverallRating(1.0f, 1.0f);
        plainOffense += character->GetPhaseRating(true, 1.0f);
        plainDefense += character->GetPhaseRating(false, 1.0f);
        if (useBoosts) {
            const float offenseBoost = character->GetPhaseBoost(*PlayerType, true);
            const float defenseBoost = character->GetPhaseBoost(*PlayerType, false);
            OverallRating += character->GetOverallRating(offenseBoost, defenseBoost);
            OffensiveStat += character->GetPhaseRating(true, offenseBoost);
            DefensiveStat += character->GetPhaseRating(false, defenseBoost);
        }
    }
    // Counts null slots too, although the loop skips them: four characters rated 80 and one null
    // slot give 320 / 5 = 64, not 80.
    const std::size_t n = Characters.size();
    // A team without slots averages 0, which avoids a division by zero.
    const auto average = [n](int sum) { return n == 0 ? 0 : Engine::Mathf::RoundToInt(float(sum) / float(n)); };
    const int overall = average(plainOverall);
    const int offense = average(plainOffense);
    const int defense = average(plainDefense);
    // The plain averages go straight into the fields and the differences stay at 0.
    if (!useBoosts) {
        OverallRating = overall;
        OffensiveStat = offense;
        DefensiveStat = defense;
        return;
    }
    // Turns the boosted sums into averages in place. This has to come before the differences,
    // which would otherwise set a sum against an average.
    OverallRating = average(OverallRating);
    OffensiveStat = average(OffensiveStat);
    DefensiveStat = average(DefensiveStat);
    // Subtracts averages that are already rounded, so the plain value plus the difference gives
    // exactly the boosted one. Sums of 400 and 411 over 5 slots give 80 and 82, a difference of 2.
    OverallRatingBoostDiff = OverallRating - overall;
    OffensiveStatBoostDiff = OffensiveStat - offense;
    DefensiveStatBoostDiff = DefensiveStat - defense;
}
