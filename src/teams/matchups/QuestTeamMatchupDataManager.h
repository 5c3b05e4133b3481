// A basketball season's schedule and its teams' loadouts. The matchup table "db_QuestTeamMatchups.json"
// holds every game of a league's schedule between two teams, each with the loadout index it plays
// with; the team loadout table "db_QuestTeamLoadouts.json" gives each team's formation, costume and
// quest loadouts per index. The standings are counted from the schedule, the player's results and
// random winner bits for the games between other teams.
#pragma once
#include <cstdint>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManagerV2.h"
#include "core/JSONSerializer.h"
#include "engine/util/Generator.h"

class CharacterCategoryData;
enum class Link_Category;
class CharacterItem;
class CostumeData;
class FormationData;
class LeagueData;
class QuestData;
class QuestLoadoutData;
namespace Engine {
class RandomStream;
}

// One loadout of one team.
class QuestTeamLoadoutData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::string tid;
    int loi = 0;
    std::string cid;
    std::string fid;
    std::optional<std::vector<std::string>> lo;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::string& TeamID() const { return tid; }
    int TeamLoadoutIndex() const { return loi; }
    const std::string& CostumeID() const { return cid; }
    const std::string& FormationID() const { return fid; }

    // Each looked up at every call; a missing row logs a data error (an empty costume id none).
    const CharacterCategoryData* Team() const;
    const CostumeData* Costume() const;
    const FormationData* Formation() const;
    // One entry per id of "lo", in slot order: the quest loadout, or none with a data error.
    std::vector<const QuestLoadoutData*> GetQuestLoadouts() const;
    // One character per quest loadout (none for a missing one, keeping the slots' places).
    std::vector<std::shared_ptr<CharacterItem>> GetCharacterItems() const;
    void Validate() override;
};

void FromJson(const Engine::Json::Object& in, QuestTeamLoadoutData& row);
void ToJson(Engine::Json::Object& out, const QuestTeamLoadoutData& row);

class QuestTeamLoadoutDataManager : public OrvCore::DataManagerV2<QuestTeamLoadoutDataManager, QuestTeamLoadoutData> {
public:
    // The team's loadout of that index, else (with a data error) the one of the greatest index
    // below it, or the team's first row; none (with a data error) for a team without rows.
    const QuestTeamLoadoutData* GetTeamLoadout(const std::string& teamID, int teamLoadoutIndex);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_QuestTeamLoadouts.json"); }
};

// One game of a schedule.
class QuestTeamMatchupData : public OrvCore::LoadableDataV2 {
public:
    static constexpr int HOME_TEAM_INDEX = 0;

    struct TeamInfo {
        std::string id;
        int loi = 0;
        const std::string& TeamID() const { return id; }
        int TeamLoadoutIndex() const { return loi; }
        const CharacterCategoryData* GetTeam() const;
        const QuestTeamLoadoutData* GetLoadout() const;
    };

    std::string id;
    std::optional<std::vector<std::optional<TeamInfo>>> t;
    std::int8_t w = 0;
    std::string lid;
    int o = 0;
    bool f = false;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::string& LeagueID() const { return lid; }
    int WinnerIndex() const { return w; }
    bool IsWinnerFinal() const { return f; }
    int SortOrder() const { return o; }
    bool IsFirstTeamWinner() const { return w == 0; }
    // The two teams, or fewer when the row gives fewer.
    std::vector<const TeamInfo*> Teams() const;
    const LeagueData* GetLeague() const;
    // 0 or 1: the first of the two teams with that id; -1 for neither.
    int GetIndexForTeam(const std::string& teamID) const;
    // By league id without regard to letter case, then by sort order.
    int CompareTo(const QuestTeamMatchupData& other) const;
    void Validate() override;
};

void FromJson(const Engine::Json::Object& in, QuestTeamMatchupData::TeamInfo& row);
void ToJson(Engine::Json::Object& out, const QuestTeamMatchupData::TeamInfo& row);
void FromJson(const Engine::Json::Object& in, QuestTeamMatchupData& row);
void ToJson(Engine::Json::Object& out, const QuestTeamMatchupData& row);

class QuestTeamMatchupDataManager : public OrvCore::DataManagerV2<QuestTeamMatchupDataManager, QuestTeamMatchupData> {
public:
    // A game seen from one of its teams.
    struct PlayerMatchup {
        const QuestTeamMatchupData* matchupData = nullptr;
        int playerTeamIndex = 0;
        const QuestTeamMatchupData::TeamInfo* opponent() const;
        bool isPlayerHomeTeam() const { return playerTeamIndex == QuestTeamMatchupData::HOME_TEAM_INDEX; }
        const CharacterCategoryData* homeTeam() const;
    };
    struct TeamWinLossRecord {
        const CharacterCategoryData* team = nullptr;
        int wins = 0;
        int losses = 0;
        int total() const { return wins + losses; }
        float winPercent() const { return total() < 1 ? 0.0f : float(wins) / float(total()); }
        // Higher win share first, then more wins, then fewer losses.
        int CompareTo(const TeamWinLossRecord& other) const;
        // The team's first direct parent category of that kind (a conference), or none.
        const CharacterCategoryData* GetTeamCategory(Link_Category teamCategoryType) const;
        // The same with the kind by its name; none for a name that is no kind.
        const CharacterCategoryData* GetTeamCategory(const std::string& teamCategoryType) const;
    };

    QuestTeamMatchupDataManager();

    // The team's games of the league, in table order.
    std::vector<PlayerMatchup> GetAllPlayerMatchups(const std::string& leagueID, const std::string& myTeamID) const;
    // The gameNumber-th of them (1-based), or none.
    std::optional<PlayerMatchup> GetPlayerMatchup(const std::string& leagueID, const std::string& myTeamID,
                                                  int gameNumber) const;
    // The game of a quest, by its place in its league; myTeamID empty is the player's favourite
    // team. None (with a data error) when the schedule lacks it; none for a fight card's quest.
    std::optional<PlayerMatchup> GetPlayerMatchup(const QuestData& quest, std::string myTeamID) const;

    // A random int that is never 0 (0 reads as no bits).
    static int GenerateWinnerBits(Engine::RandomStream& random);
    static int GetWinnerFromBits(int winnerBits, int matchIndex);
    // The standings: the games counted up to the player's next unplayed game (the player wins a
    // counted game unless playerWins says otherwise), sorted.
    std::vector<TeamWinLossRecord> GetTeamWinLossRecords(const std::string& leagueID, const std::string& myTeamID,
                                                         int completedGameCount,
                                                         const std::vector<bool>* playerWins, int winnerBits) const;
    // The same standings grouped by each team's category of that kind ("" without one): the
    // groups in the order their first record comes in the standings, each in standings order.
    using RecordsByCategory = std::vector<std::pair<std::string, std::vector<TeamWinLossRecord>>>;
    RecordsByCategory GetTeamWinLossRecordsByCategory(const std::string& teamCategoryType, const std::string& seasonID,
                                    const std::string& teamID, int levelProgress, const std::vector<bool>* playerWins,
                                    int winnerBits) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_QuestTeamMatchups.json"); }
    void PostLoad() override;
};

// Built in the tables' own source file.
extern template class OrvCore::DataManagerCore<QuestTeamLoadoutDataManager, QuestTeamLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestTeamLoadoutDataManager, QuestTeamLoadoutData>;
extern template class OrvCore::DataManagerCore<QuestTeamMatchupDataManager, QuestTeamMatchupData>;
extern template class OrvCore::DataManagerV2<QuestTeamMatchupDataManager, QuestTeamMatchupData>;
