// Each player's campaign record, kept in the store: per difficulty and league, whether it is
// unlocked, its quests with their best stars, completion, plays and race statistics, the quests
// unlocked and never raced ("new"), and the last quests raced. The record is seeded when the
// account is made (the first post-tutorial league and the first simple league unlocked, each with
// its first quest new) and answers "pve/progress/" as the client's progress tree, its leagues
// grouped by book ("Default" for a league outside books). The end-of-race rules that the match
// routes apply are here, reading the server's own copy of the quest and league tables.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"

namespace Devserver {

class Store;
struct ServerOptions;

// What the record needs of the quest and league tables of the data set.
class CampaignTables {
public:
    static constexpr int kDifficulties = 3;
    static constexpr const char* kDifficultyNames[kDifficulties] = {"normal", "hard", "hell"};

    struct Quest {
        std::string id;
        std::string league;
        std::string unlocksLeague; // "c7"
        int sortOrder = 0;         // "o"
        int replayLimit = 0;       // "f1": plays before a refresh; 0 is no limit
        long long refreshCost = 0; // "f3": the hard currency that buys the plays back
        std::string gameType;      // "j1": a basketball quest's parameter set; empty for a race
    };
    struct League {
        std::string id;
        std::string bookId;
        std::string questLine;
    };

    // Reads db_Leagues.json, db_Quest.json, db_Quest_1.json, db_Quest_2.json and the first
    // post-tutorial quest of db_MiscParams.json from the folder; missing files read as empty.
    static CampaignTables Load(const std::filesystem::path& blueprints);

    const League* FindLeague(std::string_view id) const;
    // The league's quests at a difficulty in table order (league, sort order, id).
    std::vector<const Quest*> QuestsOf(std::string_view league, int difficulty) const;
    const Quest* FindQuest(std::string_view id, int difficulty) const;
    // The basketball season: the first simple league whose quests name a game type; none when
    // the data holds no such league.
    const League* SeasonLeague() const;

    std::vector<League> leagues;
    std::vector<Quest> quests[kDifficulties];
    std::string firstPostFTUEQuest;
};

// A race's outcome as the match route reads it from the end-match form.
struct RaceResult {
    int difficulty = 0;
    std::string leagueId;
    std::string questId;
    int stars = 0;
    bool win = false;
    // The race's statistics, kept when they are the best race's.
    std::optional<Engine::Json::Object> stats;
    // The statistics are one result, kept whole (a match's two scores): the best result's, an
    // equal one replacing it; else the best of each figure is kept.
    bool wholeStats = false;
};

namespace Campaign {

// A new player's record: the league of the first post-tutorial quest and the first simple league
// unlocked at difficulty 0, each with its first quest new.
Engine::Json::Object NewRecord(const CampaignTables& tables);
// The player's record; a player without one is seeded now.
Engine::Json::Object Load(Store& store, const ServerOptions& options, const std::string& player);
void Save(Store& store, const std::string& player, const Engine::Json::Object& record);
// Opens the basketball season, its first quest new, when the data has one and the record lacks
// it; true when it was opened now.
bool OpenSeason(Engine::Json::Object& record, const CampaignTables& tables);
// The same under the record lock, saved.
void OpenSeason(Store& store, const ServerOptions& options, const std::string& player);
// Seeds a record for a player who has none.
void SeedIfMissing(Store& store, const ServerOptions& options, const std::string& player);

// Unlocks a league at a difficulty with its first quest new; false when it was unlocked already
// or has no quests there.
bool UnlockLeague(Engine::Json::Object& record, const CampaignTables& tables, int difficulty,
                  std::string_view leagueId);
// Applies a race: the quest leaves "new" and counts a play; its stars are kept at their best;
// a race with stars opens the next quest of the league (as new) and the league its quest names,
// and once every quest of the league has stars, the league at the next difficulty. The leagues
// it touched, in the order touched.
std::vector<std::string> ApplyRaceResult(Engine::Json::Object& record, const CampaignTables& tables,
                                         const RaceResult& race);
// A match route's whole step, under the record lock: loads the player's record, applies the race,
// saves it, and gives the partial tree of the leagues it touched.
Engine::Json::Object RecordRace(Store& store, const ServerOptions& options, const std::string& player,
                                const RaceResult& race);
// Marks a league's rewards claimed at a difficulty; the record after it, or none when the league
// is not unlocked there.
std::optional<Engine::Json::Object> ClaimLeagueRewards(Store& store, const ServerOptions& options,
                                                       const std::string& player, int difficulty,
                                                       std::string_view leagueId);
// Why a simulation or a replay refresh changes nothing.
enum class PlayRefusal { None, NotFound, Locked, NotEnoughStars, OverLimit, NotLimited, NotUsedUp };

// What a simulation or a refresh did: the partial tree of the quest's league and the plays the
// quest had before (the first run's number in the player's draws).
struct PlayChange {
    PlayRefusal refusal = PlayRefusal::None;
    long long playedBefore = 0;
    Engine::Json::Object tree;
};

// The stars a quest needs before it can be simulated.
constexpr int kSimulationStars = 3;
// How long a used-up replay limit waits before the plays come back by themselves.
constexpr long long kReplayRefreshSeconds = 24 * 60 * 60;

// Counts runs simulated plays of a quest the player holds three stars on. A quest with a replay
// limit refuses runs past it; the run that uses it up starts the refresh date ("refresh_time",
// nowText + the wait). With apply false only the checks run. Under the record lock.
PlayChange RecordSimulation(Store& store, const ServerOptions& options, const std::string& player,
                            int difficulty, std::string_view questId, long long runs,
                            const std::string& refreshTimeText, bool apply);
// Gives a used-up limited quest its plays back ("played" 0, no refresh date). Refuses a quest
// without a limit and one whose plays are not used up, so one use-up is bought back once.
PlayChange RefreshReplayLimit(Store& store, const ServerOptions& options, const std::string& player,
                              int difficulty, std::string_view questId, bool apply);

// The record as the client's progress tree; with onlyLeagues, only those leagues (a partial tree).
Engine::Json::Object ProgressTree(const Engine::Json::Object& record, const CampaignTables& tables,
                                  const std::vector<std::string>* onlyLeagues = nullptr);

} // namespace Campaign

} // namespace Devserver
