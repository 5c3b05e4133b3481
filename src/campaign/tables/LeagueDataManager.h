// The league table "db_Leagues.json" as a whole: its book index (the chapters of each book in
// file order, and the leagues outside books) and its queries for active events, books, league
// power, unlockable difficulties and the "new" badges of limited-time leagues.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "core/data/DataManager.h"
#include "engine/objects/Event.h"

class CircuitTileCell;

class LeagueDataManager : public OrvCore::DataManager<LeagueDataManager, LeagueData> {
public:
    LeagueDataManager();
    ~LeagueDataManager() override;

    // Book id -> its chapters in file order; books in the order their ids first occur.
    const std::vector<std::pair<std::string, std::vector<LeagueData*>>>& BookDict() const {
        return bookDict_;
    }
    const std::vector<LeagueData*>& NonBookData() const { return nonBookData_; }
    // Files a row under its book, or with the leagues outside books (rows do it as they are read).
    void AddToBookIndex(LeagueData* league);

    // Leagues in file order that are active and pass the filters: limited-time only; quest line
    // among questLines when it is not empty; one per book.
    std::vector<LeagueData*> GetActiveEvents(bool onlyLimitedTime, bool onePerBook,
                                             const std::vector<QuestLineEnum>& questLines);
    std::vector<LeagueData*> GetActiveEvents() { return GetActiveEvents(false, false, {}); }
    static LeagueData* GetCurrentDailyPvEEvent();
    std::vector<LeagueData*> GetLeagues(QuestLineEnum questLine) const;
    static const std::vector<LeagueData*>* GetLeagueListByBookID(std::string_view bookId);
    static int GetActiveChapterCountInBook(const std::vector<LeagueData*>* leagues);
    // False for none and, once the first-run tutorial is complete, for "League_FTUE".
    static bool IsLeagueActive(LeagueData* league);
    static bool IsLeaguePlayable(const LeagueData* league);
    // The first character story (first chapter of a book, of quest line Character) whose "Unlock"
    // list holds the group.
    static LeagueData* GetTargetSurvivorStory(std::string_view ssGroupId);
    // One cell per book whose first league is a character story, in book order, with the story's
    // star progress filled.
    static std::vector<std::shared_ptr<CircuitTileCell>> GetSurvivorStoriesProgression();
    // The localised name; an empty text, after a message, for an id not in the table.
    std::string GetLeagueNameByID(std::string_view leagueId);
    int GetAvarageLeaguePower(int difficulty, const LeagueData* league) const;
    int GetQuestPower(int difficulty, const LeagueData* league, const QuestData* quest, bool divide) const;

    // The key "seen" times are kept under: the book id, else the league id.
    static std::string GetID(const LeagueData* league);
    static Engine::DateTime GetLastSeenTime(const LeagueData* league);
    static void LogLastSeenTime(const LeagueData* league);
    // Counts the new limited-time leagues into the badges Stack_Battle (daily), Stack_Invasion
    // (fight card) and Stack_LTPVE (event).
    static void UpdateLTPVEStackCount();

    static bool CanLeagueUnlock(int difficulty, const LeagueData* league);
    static bool CanLeagueUnlock(int difficulty, std::string_view leagueId);
    void SortQuests();

    void Unload() override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Leagues.json"); }
    void PostLoad() override;

private:
    void SubscribeToDataLoaded();

    std::vector<std::pair<std::string, std::vector<LeagueData*>>> bookDict_;
    std::vector<LeagueData*> nonBookData_;
    Engine::SubscriptionToken sortSubscription_ = 0;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<LeagueDataManager, LeagueData>;
extern template class OrvCore::DataManager<LeagueDataManager, LeagueData>;
