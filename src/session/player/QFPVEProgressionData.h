// The player's campaign progress. The server decides every unlock, star and completion and sends
// its progress tree, whole on a fetch and in part after a race; the client keeps it in two status
// trees (current progress, and lifetime progress of limited-time and fight-card leagues) and
// writes provisional results into the current one between two fetches, which every full fetch
// discards. Only the client's own state goes into the save section "PVEProgressionData": the
// new-label tree with its pending unlock sequences, the popup tips shown and the items collected,
// followed by the section's other keys (the tutorial's), kept as they were read.
//
// Status tree: quest line name -> difficulty index ("0".."2") -> league id (beside it
// "completed_list": league id -> completions) -> quest id (beside the quests the league's own
// fields and "ts", the Unix time of the last result recorded here). A quest entry holds "star"
// (-1 unlocked and never played, 0 played, then stars), "completed", "played", "refresh_time",
// "stats", "free_plays", "opponent_damage" and "winner_ids" as far as they are known. A league is
// unlocked exactly when its entry exists, a quest exactly when its entry does.
//
// The record and its save section belong to the saved state the session holds
// (QFPVEProgressionData.cpp here); the parse of the server's tree, the fetch and every operation
// that reads the quest and league tables are the campaign's and are defined there
// (campaign/progress/).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/QuestLineEnum.h"
#include "engine/objects/Event.h"
#include "engine/util/Json.h"
#include "server/ServerCallbacks.h"

class LeagueData;
class QuestData;
class Session;

class QFPVEProgressionData {
public:
    using Tree = Engine::Json::Object;

    // ---- key texts --------------------------------------------------------------------------------
    static constexpr const char* NEW = "new";
    static constexpr const char* STAR = "star";
    static constexpr const char* COMPLETED = "completed";
    static constexpr const char* STATS = "stats";
    static constexpr const char* NEW_DIFFICULTY = "new_difficulty";
    static constexpr const char* UNLOCK_SEQ = "unlock_seq";
    static constexpr const char* CLEAR_FIRST_TIME = "clearfirsttime";
    static constexpr const char* COMPLETED_LIST = "completed_list";
    static constexpr const char* FREE_PLAYS = "free_plays";
    static constexpr const char* REWARDS_CLAIMED = "rewards_claimed";
    static constexpr const char* TIMESTAMP = "ts";
    static constexpr const char* PLAYED = "played";
    static constexpr const char* REFRESH_TIME = "refresh_time";
    static constexpr const char* POPUP_TIPS = "popupTips";
    static constexpr const char* ALREADY_COLLECTED_ITEMS = "AlreadyCollectedItems";
    static constexpr const char* MapStatusDataVersion = "2.0";
    static constexpr const char* QUEST_NEW_STATUS = "QuestNewStatus-2.0";

    // The unlock-sequence types, in the order ClearAllUnlockFeatures clears them.
    static constexpr const char* UNLOCK_BOOK = "unlock_book";
    static constexpr const char* UNLOCK_LEAGUE = "unlock_league";
    static constexpr const char* CLEAR_DAILY_LEAGUE = "clear_daily_league";
    static constexpr const char* UNLOCK_DIFFICULTY = "unlock_difficulty";
    static constexpr const char* CLEAR_HARDMODE = "clear_hardmode";
    static constexpr const char* CLEAR_ALLSTARS = "clear_allstars";
    static constexpr const char* CLEAR_CHARACTER = "clear_character";
    static constexpr const char* CLEAR_CHARACTER_SURVIVOR_STORIES_TILE =
        "clear_character_survivor_stories_tile";
    static constexpr const char* CLEAR_CHARACTER_REWARD_COLLECTED = "clear_character_reward_collected";
    static const std::vector<std::string>& UnlockSequenceTypes();

    // Seconds after its last recorded result that an active limited-time league's progress is kept.
    static constexpr std::int64_t kLimitedTimeProgressSeconds = 518400;

    // The wire's difficulty names -> index text: "normal" "0", "hard" "1", "hell" "2".
    static const std::map<std::string, std::string, std::less<>>& difficulty_map();

    // ---- state ------------------------------------------------------------------------------------
    std::optional<std::string> LastPVESimpleQuest;
    std::optional<std::string> LastActiveQuest;
    std::optional<std::string> LastActiveQuestMain;
    std::string WonQuestInLastPVEBattle;
    int EarnedFactionXP = 0;
    bool RatingRequestTrigger = false;
    std::vector<std::string> AlreadyCollectedItems;
    Tree MapNodeStatus;
    Tree NewLabelStatus;
    Tree MapNodePersistentStatus;
    std::vector<std::string> viewedPopupTips;
    // Raised after every full replace of the status trees.
    Engine::Event<QFPVEProgressionData&> onUpdate;

    // The save section's keys this class does not read (the tutorial's), in their order.
    Engine::Json::Object& OtherKeys() { return otherKeys_; }
    const Engine::Json::Object& OtherKeys() const { return otherKeys_; }

    // ---- the save section and the server tree ---------------------------------------------------
    // Reads the client's save section; a section without "QuestNewStatus-2.0" keeps the current
    // new-label tree.
    void LoadFromDict(const Engine::Json::Object& dict);
    // "AlreadyCollectedItems", "QuestNewStatus-2.0", "popupTips", then the other keys.
    void SaveToDict(Engine::Json::Object& dict) const;
    // Replaces both status trees with the server's full tree, then raises onUpdate.
    void DeserializePVEProgress(const Engine::Json::Object& dict);
    // Merges a (partial) server tree into the status trees.
    void UpdatePVEProgress(const Engine::Json::Object& dict);
    // Fetches the full tree from the server, blocking the UI until its message arrives; the
    // session's own one, or the given session's (the start-up load steps).
    static void RefreshPVEProgress(OrvCore::MessageCallback callback);
    static void RefreshPVEProgress(Session& session, OrvCore::MessageCallback callback);

    // Each clears the list and appends every text of the array (no caller in the game).
    static void DeserializeCompletedMapNodes(std::vector<std::string>& list,
                                             const Engine::Json::Array& nodes);
    static void DeserializeUnlockedAndNeverPlayedMapNodes(std::vector<std::string>& list,
                                                          const Engine::Json::Array& nodes);
    static void DeserializeUnlockedMapNodes(std::vector<std::string>& list, const Engine::Json::Array& nodes);
    // Whether the book is the one of the main line's first quest.
    static bool IsMainBook(std::string_view bookId);

    // ---- tree navigation --------------------------------------------------------------------------
    // The record under key; a new empty one stored there when add (a value of another kind stays
    // and gives none); none for no record.
    static Tree* GetTargetObject(Tree* value, std::string_view key, bool add);
    static Tree* GetOrAddDictionary(Tree& value, std::string_view key) {
        return GetTargetObject(&value, key, true);
    }
    static std::string QuestLineName(QuestLineEnum line);
    // The quest line a league id files under: its row's, "Main" without a row.
    static std::string GetDictHeadingFromLeague(std::string_view leagueId);

    // ---- one quest --------------------------------------------------------------------------------
    // status[line][difficulty][league][quest]; the line and difficulty levels are made on the way.
    Tree* GetQuestDictObject(int difficulty, const QuestData* quest, const LeagueData* league = nullptr);
    Tree* GetQuestDictObject(Tree& tree, int difficulty, const QuestData* quest,
                             const LeagueData* league = nullptr);
    Tree* GetQuestPersistentDictObject(int difficulty, const QuestData* quest,
                                       const LeagueData* league = nullptr);
    // The line level is always made; the others only with autoadd.
    Tree* GetQuestDictInStatusList(int difficulty, const QuestData* quest, bool autoadd);
    Tree* GetQuestDictInNewList(int difficulty, const QuestData* quest, bool autoadd);
    Tree* GetQuestPersistentStatusDict(int difficulty, const QuestData* quest, bool autoadd);
    static Tree* GetQuestDictIn(Tree& tree, int difficulty, const QuestData* quest, bool autoadd);
    bool IsQuestUnlocked(int difficulty, const QuestData* quest, const LeagueData* league = nullptr);
    static bool IsQuestUnlocked(const Tree* entry);
    bool IsQuestCompleted(int difficulty, const QuestData* quest);
    static bool IsQuestCompleted(const Tree* entry);
    // False and -1 without an entry; else true and its "star" (0 when it has none).
    bool GetQuestStarCount(int difficulty, const QuestData* quest, int& star);
    bool GetQuestStarCount(Tree& tree, int difficulty, const QuestData* quest, int& star);
    bool GetQuestPersistentStarCount(int difficulty, const QuestData* quest, int& star);
    static int GetQuestStarCount(const Tree* entry);
    static bool GetQuestCompletedValue(const Engine::Json::Value* entry);
    const Tree* GetBattleStats(int difficulty, const QuestData* quest);
    static const Tree* GetBattleStats(const Tree* entry);
    int GetQuestFreePlaysUsed(const QuestData* quest);
    int GetQuestFreePlaysRemaining(const QuestData* quest);
    // remaining = plays left before a refresh (the largest int without a limit) and the refresh
    // time text; true when the quest has a limit and an entry.
    bool GetLimitedPlayInfo(int difficulty, const QuestData* quest, int& remaining,
                            std::string& refreshTimer);
    int GetQuestStarRequirementsNeeded(const QuestData* quest);
    bool IsQuestStarRequirementMet(const QuestData* quest) {
        return GetQuestStarRequirementsNeeded(quest) < 1;
    }
    bool CanSim(const QuestData* quest, int difficulty);

    // ---- one league or book -----------------------------------------------------------------------
    Tree* GetLeagueStatusObjects(int difficulty, const LeagueData* league);
    Tree* GetLeagueDictInStatusList(int difficulty, const LeagueData* league, bool autoadd);
    Tree* GetLeagueDictInNewList(int difficulty, const LeagueData* league, bool autoadd);
    static Tree* GetLeagueDict(Tree& tree, int difficulty, const LeagueData* league, bool autoadd);
    bool IsLeagueUnlocked(int difficulty, const LeagueData* league);
    bool IsLeagueUnlocked(int difficulty, std::string_view leagueId);
    bool IsBookUnlocked(std::string_view bookId);
    std::vector<int> GetLeagueStarCounts(int difficulty, const LeagueData* league);
    float GetLeagueQuestCompletedRate(int difficulty, const LeagueData* league, int& total, int& current);
    float GetLeagueQuestStarsEarnedRate(int difficulty, const LeagueData* league, int& total, int& current,
                                        bool& neverPlayed, bool& bossDefeated, bool lifetime);
    float GetLeagueQuestStarsEarnedRate(int difficulty, const LeagueData* league, int& total, int& current,
                                        bool lifetime = false);
    bool IsLeagueComplete(int difficulty, const LeagueData* league);
    bool IsLeagueCompleteAllDifficulties(const LeagueData* league);
    bool GetLeagueRewardsClaimed(const LeagueData* league, int difficulty);
    int CountNeverPlayedQuestInLeague(int difficulty, const LeagueData* league);
    bool CanSim(const LeagueData* league, int difficulty);
    int GetSimCount(const LeagueData* league, int difficulty);

    // ---- searches ---------------------------------------------------------------------------------
    LeagueData* FindFurthestLeague(int difficulty);
    QuestData* FindFurthestQuest(const LeagueData* league = nullptr);
    QuestData* FindLastQuest(int difficulty);

    // ---- client records ---------------------------------------------------------------------------
    void AddQuestToCompList(int difficulty, const QuestData* quest, int starCount, int preBattleStarCount);
    void AddQuestToCompList(int difficulty, std::string_view questId, int starCount);
    // After a won race or a simulation.
    void ProcessUnlocks(int difficulty, const QuestData* quest, int star);
    void AddLeagueToCompList(int difficulty, const LeagueData* league);
    void AddUnlockedLeague(int difficulty, const LeagueData* league);
    void AddUnlockedLeague(int difficulty, std::string_view leagueId);
    void TryUnlockLimitedTimePVELeague(LeagueData* league);
    // Drops the progress of limited-time leagues that closed, or whose last result is more than
    // six days old.
    void ClearLimitedTimeLeagueProgress();
    void Debug_ClearAllLimitedTimeLeagueProgress();
    void Debug_RemoveQuestFromCompList(int difficulty, const QuestData* quest);
    static void UpdateTimeStamp(Tree& leagueEntry);
    // Stars never drop: a higher count replaces, a lower one is ignored.
    static void UpdateQuestStarCount(Tree& questEntry, int star);
    static void SetIntToTargetObject(Tree& value, std::string_view key, int number);

    // ---- new labels -------------------------------------------------------------------------------
    void AddQuestToNewList(int difficulty, const QuestData* quest, std::string_view key, int value);
    void AddQuestToNewList(int difficulty, std::string_view questId);
    void RemoveQuestFromNewList(int difficulty, const QuestData* quest, std::string_view key);
    void AddLeagueToNewList(int difficulty, const LeagueData* league, std::string_view key, int value);
    void AddLeagueToNewList(int difficulty, std::string_view leagueId, std::string_view key, int value);
    void RemoveLeagueFromNewList(int difficulty, const LeagueData* league, std::string_view key);
    void AddLeagueToNewListWithKey(int difficulty, std::string_view questLine, std::string_view id,
                                   std::string_view key, int value);
    bool IsKeyExistInNewList(int difficulty, std::string_view questLine, std::string_view id,
                             std::string_view key);
    void RemoveKeyInNewList(int difficulty, std::string_view questLine, std::string_view id,
                            std::string_view key);
    void ClearAllFlagInLeague(std::string_view key, int difficulty, const LeagueData* league);

    // ---- unlock sequences -------------------------------------------------------------------------
    void SetUnlockFeature(std::string_view type, std::string_view feature, std::string_view value);
    std::optional<std::string> GetUnlockFeature(std::string_view type);
    std::optional<std::string> GetUnlockFeature(std::string_view type, std::optional<std::string>& value);
    void RemoveUnlockFeature(std::string_view type, std::string_view key);
    bool ClearAllUnlockFeatures(std::string_view type);
    // Clears every type; saves the player's state when anything was removed.
    void ClearAllUnlockFeatures();

private:
    void ParseBook(Tree& base, std::string_view bookId, const Engine::Json::Value& book);
    std::string GetDictHeading(std::string_view bookId, const Tree& book) const;
    void ParseDifficulty(Tree& base, const std::string& difficulty, const Tree& value, Tree* headingEntry,
                         std::string_view bookId);
    bool ParseLeague(const std::string& difficulty, std::string_view leagueId, const Tree& value,
                     Tree& difficultyEntry);
    int ParseQuest(std::string_view questId, const std::vector<std::string>* newList, const Tree& value,
                   Tree& leagueEntry);
    Tree* LeagueEntry(Tree& tree, int difficulty, const LeagueData* league, bool makeLevels, bool makeLeague);

    Engine::Json::Object otherKeys_;
};
