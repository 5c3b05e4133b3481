/*
 * Keeps a player's campaign progress as one JSON record in the store and works out from the
 * blueprint tables what a race, a simulation, a refresh or a claim changes in it. The record nests
 * difficulty, league and quest, and a league or quest counts as open when it has an entry there.
 * The functions that change a stored record hold one lock while they load it, alter the copy in
 * memory and save it back. ProgressTree then turns the record, or just the leagues that were
 * touched, into the tree grouped by book.
 */
#include "devserver/CampaignRecord.h"

#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "devserver/Store.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;

// The last quests raced that the record remembers.
constexpr std::size_t kLastQuests = 5;

// The whole number at key, or fallback when there is none.
long long IntOf(const JObject& o, const char* key, long long fallback = 0) {
    // The fallback stands in for a missing key only. It lets a caller tell a value never set from
    // 0, as ApplyRaceResult does with -1 for the stars.
    const auto* v = o.if_contains(key);
    return v ? Devserver::IntOf(v) : fallback;
}

// Gives the array at key, making it when missing; a value of another kind there is replaced. The
// reference holds only until something is added to the object around it.
JArray& List(JObject& o, std::string_view key) {
    Engine::Json::Value& v = o[key];
    if (!v.is_array()) {
        v = JArray();
    }
    return v.as_array();
}

void Remove(JArray& list, std::string_view text) {
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const Engine::Json::Value& v) { return v.is_string() && v.as_string() == text; }),
        list.end());
}

// The newest quest goes last and the oldest falls out at the front: a, b, c, d, e and then f
// leaves b to f. A quest raced twice takes two places.
void Remember(JArray& list, const std::string& questId) {
    list.emplace_back(questId);
    while (list.size() > kLastQuests) {
        list.erase(list.begin());
    }
}

// JSON keys are text, so difficulty 1 is stored under "1"; ProgressTree turns the key back into a
// number.
std::string Index(int difficulty) {
    return std::to_string(difficulty);
}

// The league's record at a difficulty, or null; nothing is made on the way.
// The statistics of the best race, with the best score and the best time of every race: a
// slower race that earns as many stars must not lose the time the player already set.
JObject MergedStats(const Engine::Json::Value* kept, const JObject& race, bool raceIsBest) {
    if (!kept || !kept->is_object()) {
        return race;
    }
    const JObject& old = kept->as_object();
    // The better race gives the base, so its other statistics stay together as one race; the loop
    // below then sets just the score and the time.
    JObject merged = raceIsBest ? race : old;
    const auto number = [](const JObject& o, const char* key) -> std::optional<double> {
        const auto* v = o.if_contains(key);
        return v && v->is_number() ? std::optional<double>(v->to_number<double>()) : std::nullopt;
    };
    // The sign tells which way is better: a higher score, a lower time. Kept score 900 and time
    // 80, then an equally starred race with 700 and 75, gives 900 and 75. When either side lacks a
    // number, the base's value stays as it is.
    for (const auto& [key, better] :
         {std::pair{"playerScore", +1}, std::pair{"bestTime", -1}}) {
        const auto a = number(old, key), b = number(race, key);
        if (a && b) {
            // The JSON value itself is copied and not the double used to compare, so a whole
            // number stays one.
            merged[key] = (better > 0 ? *a > *b : *a < *b) ? old.at(key) : race.at(key);
        }
    }
    return merged;
}

// Callers take null to mean the league is not open. The pointer reaches into record and can go
// stale once a league or a key is added above it.
JObject* LeagueRecord(JObject& record, int difficulty, std::string_view leagueId) {
    auto* difficulties = record.if_contains("difficulties");
    auto* level = difficulties && difficulties->is_object()
                      ? difficulties->as_object().if_contains(Index(difficulty))
                      : nullptr;
    auto* league = level && level->is_object() ? level->as_object().if_contains(leagueId) : nullptr;
    return league && league->is_object() ? &league->as_object() : nullptr;
}

// One lock serves all players, and std::mutex can't be taken twice by one thread. Code that holds
// it may call Load, Save and the OpenSeason that takes a record, but not the functions here that
// lock for themselves.
std::mutex& RecordLock() {
    static std::mutex lock;
    return lock;
}

std::string RecordKey(const std::string& player) {
    return "campaign:" + player;
}

} // namespace

// ---- the tables -----------------------------------------------------------------------------------

CampaignTables CampaignTables::Load(const std::filesystem::path& blueprints) {
    // A file that is missing or not an array leaves its table empty without an error, and lookups
    // in it then find nothing.
    CampaignTables tables;
    if (auto leagues = ReadJsonFile(blueprints / "db_Leagues.json"); leagues && leagues->is_array()) {
        for (const auto& row : leagues->as_array()) {
            if (row.is_object()) {
                const JObject& o = row.as_object();
                tables.leagues.push_back({TextOf(o, "ID"), TextOf(o, "BookID"), TextOf(o, "QuestLine")});
            }
        }
    }
    // The position in this list is the difficulty, so the order of the files matters. A difficulty
    // whose file can't be read has no quests, and no league can be opened there.
    const char* files[kDifficulties] = {"db_Quest.json", "db_Quest_1.json", "db_Quest_2.json"};
    for (int d = 0; d < kDifficulties; ++d) {
        auto quests = ReadJsonFile(blueprints / files[d]);
        if (!quests || !quests->is_array()) {
            continue;
        }
        for (const auto& row : quests->as_array()) {
            if (row.is_object()) {
                const JObject& o = row.as_object();
                // The columns are matched to the fields of Quest by position, so their order here
                // must follow the struct.
                tables.quests[d].push_back(
                    {TextOf(o, "QuestID"), TextOf(o, "a0"), TextOf(o, "c7"), int(IntOf(o, "o")),
                     int(IntOf(o, "f1")), IntOf(o, "f3"), TextOf(o, "j1")});
            }
        }
        // The client's order of a league's quests.
        std::stable_sort(tables.quests[d].begin(), tables.quests[d].end(),
                         [](const Quest& a, const Quest& b) {
                             // This order decides progress: UnlockLeague opens the first quest of
                             // a league and ApplyRaceResult the one after the quest just raced.
                             // The id breaks ties, so equal sort orders don't depend on the order
                             // of the rows.
                             if (a.league != b.league) {
                                 return a.league < b.league;
                             }
                             return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.id < b.id;
                         });
    }
    // Stands when the parameter has no row. There is no break in the loop, so of several rows the
    // last one counts.
    tables.firstPostFTUEQuest = "Q_B1_CH1_N1";
    if (auto params = ReadJsonFile(blueprints / "db_MiscParams.json"); params && params->is_array()) {
        for (const auto& row : params->as_array()) {
            if (row.is_object() && TextOf(row.as_object(), "Parameter") == "FirstPostFTUEQuest") {
                tables.firstPostFTUEQuest = TextOf(row.as_object(), "Value");
            }
        }
    }
    return tables;
}

// The season's league is the first PVESimple league, in table order, with a quest at difficulty 0
// that names a game type. The pointer is good only as long as these tables live unchanged.
const CampaignTables::League* CampaignTables::SeasonLeague() const {
    for (const League& league : leagues) {
        if (league.questLine != "PVESimple") {
            continue;
        }
        for (const Quest& quest : quests[0]) {
            if (quest.league == league.id && !quest.gameType.empty()) {
                return &league;
            }
        }
    }
    return nullptr;
}

const CampaignTables::League* CampaignTables::FindLeague(std::string_view id) const {
    for (const League& league : leagues) {
        if (league.id == id) {
            return &league;
        }
    }
    return nullptr;
}

// The result keeps the table's sorted order and points at the table's own rows, so a pointer from
// FindQuest can be found in it by comparing addresses. A difficulty out of range gives an empty
// list.
std::vector<const CampaignTables::Quest*> CampaignTables::QuestsOf(std::string_view league,
                                                                   int difficulty) const {
    std::vector<const Quest*> found;
    if (difficulty < 0 || difficulty >= kDifficulties) {
        return found;
    }
    for (const Quest& quest : quests[difficulty]) {
        if (quest.league == league) {
            found.push_back(&quest);
        }
    }
    return found;
}

const CampaignTables::Quest* CampaignTables::FindQuest(std::string_view id, int difficulty) const {
    if (difficulty < 0 || difficulty >= kDifficulties) {
        return nullptr;
    }
    for (const Quest& quest : quests[difficulty]) {
        if (quest.id == id) {
            return &quest;
        }
    }
    return nullptr;
}

namespace Campaign {

// ---- the record -----------------------------------------------------------------------------------

bool UnlockLeague(JObject& record, const CampaignTables& tables, int difficulty, std::string_view leagueId) {
    // A league that is already open is left alone, as a second unlock would wipe its progress.
    // True comes back only when something was added, which callers use to decide whether to save
    // or report it.
    if (difficulty < 0 || difficulty >= CampaignTables::kDifficulties ||
        LeagueRecord(record, difficulty, leagueId)) {
        return false;
    }
    const auto quests = tables.QuestsOf(leagueId, difficulty);
    if (quests.empty()) {
        return false;
    }
    JObject league;
    // A new league starts with its first quest open: an empty entry under quests, and its id in
    // the list of new ones.
    league["quests"] = JObject{{quests.front()->id, JObject()}};
    league["new"] = JArray{Engine::Json::Value(quests.front()->id)};
    league["rewards_claimed"] = false;
    // Missing levels are made on the way. The insert can move neighbouring leagues in memory, so
    // pointers from LeagueRecord must be fetched again after it.
    Member(Member(record, "difficulties"), Index(difficulty))[leagueId] = std::move(league);
    return true;
}

JObject NewRecord(const CampaignTables& tables) {
    JObject record;
    record["difficulties"] = JObject();
    record["last_active_quest"] = JArray();
    record["last_active_quest_main"] = JArray();
    // When the configured quest is not in the table of difficulty 0, its league is skipped and the
    // record still gets the others.
    if (const auto* first = tables.FindQuest(tables.firstPostFTUEQuest, 0)) {
        UnlockLeague(record, tables, 0, first->league);
    }
    for (const auto& league : tables.leagues) {
        if (league.questLine == "PVESimple") {
            UnlockLeague(record, tables, 0, league.id);
            // Only the first PVESimple league opens here. If the season's league below is the same
            // one, its unlock finds it open and does nothing.
            break;
        }
    }
    OpenSeason(record, tables);
    return record;
}

// False means there is no season league or it was open already, so calling it again changes
// nothing.
bool OpenSeason(JObject& record, const CampaignTables& tables) {
    const CampaignTables::League* season = tables.SeasonLeague();
    return season && UnlockLeague(record, tables, 0, season->id);
}

void OpenSeason(Store& store, const ServerOptions& options, const std::string& player) {
    std::lock_guard lock(RecordLock());
    JObject record = Load(store, options, player);
    // Saves just when a league was opened; a record that Load had to seed is already saved by
    // then.
    if (OpenSeason(record, CampaignTables::Load(options.dataDir / "blueprints"))) {
        Save(store, player, record);
    }
}

JObject Load(Store& store, const ServerOptions& options, const std::string& player) {
    // Callers that change the record hold the record lock around Load and Save.
    if (const auto saved = store.Get(RecordKey(player))) {
        if (auto parsed = Engine::Json::TryParse(*saved); parsed && parsed->is_object()) {
            return parsed->as_object();
        }
        std::fprintf(stderr, "devserver: campaign record of %s unreadable, seeding again\n", player.c_str());
    }
    JObject record = NewRecord(CampaignTables::Load(options.dataDir / "blueprints"));
    // A seeded record is stored at once, so even a caller that only tries a change, without
    // applying it, leaves a record behind.
    Save(store, player, record);
    return record;
}

void Save(Store& store, const std::string& player, const JObject& record) {
    store.Put(RecordKey(player), Engine::Json::Write(record));
}

// Looks only at whether something is stored and does not parse it; an unreadable record is left
// for Load to replace.
void SeedIfMissing(Store& store, const ServerOptions& options, const std::string& player) {
    std::lock_guard lock(RecordLock());
    if (!store.Get(RecordKey(player))) {
        Save(store, player, NewRecord(CampaignTables::Load(options.dataDir / "blueprints")));
    }
}

// Applies one race to the record in memory and returns the ids of the leagues it changed; an empty
// list means the race was not counted. The caller holds the lock and saves.
std::vector<std::string> ApplyRaceResult(JObject& record, const CampaignTables& tables,
                                         const RaceResult& race) {
    std::vector<std::string> touched;
    JObject* league = LeagueRecord(record, race.difficulty, race.leagueId);
    const CampaignTables::Quest* row = tables.FindQuest(race.questId, race.difficulty);
    // A quest of a league the player has not opened, or of another league, changes nothing.
    if (!league || !row || row->league != race.leagueId) {
        return touched;
    }
    touched.push_back(race.leagueId);
    // Adding to a record may move what it holds: every entry is found again after a change above it.
    Remove(List(*league, "new"), race.questId);
    Member(*league, "quests");
    JObject& quest = Member(Member(*league, "quests"), race.questId);
    // Lost races count as played too, and no replay limit is checked here.
    quest["played"] = IntOf(quest, "played") + 1;
    // A loss earns 0 stars whatever the race reports, and a win with 0 stars is treated like a
    // loss from here on.
    const int earned = race.win ? std::max(race.stars, 0) : 0;
    // Read before the stars are written, since the statistics below need the old value. With -1
    // for a quest never raced, even a lost first race counts as the best so far and stores 0
    // stars.
    const long long best = IntOf(quest, "stars", -1);
    if (earned >= best) {
        quest["stars"] = earned;
    }
    // Whole statistics replace the kept ones in one piece when the race is at least as good or
    // nothing is kept; otherwise the kept ones stay. The other kind is merged.
    if (race.stats && race.wholeStats) {
        if (earned >= best || !quest.contains("stats")) {
            quest["stats"] = *race.stats;
        }
    } else if (race.stats) {
        quest["stats"] = MergedStats(quest.if_contains("stats"), *race.stats, earned >= best);
    }
    // Set once and not taken back, so a later loss leaves the quest completed.
    if (earned > 0) {
        quest["completed"] = true;
    }
    // Makes sure the list exists even when the quest belongs to another quest line.
    List(record, "last_active_quest_main");
    Remember(List(record, "last_active_quest"), race.questId);
    const CampaignTables::League* leagueRow = tables.FindLeague(race.leagueId);
    if (leagueRow && leagueRow->questLine == "Main") {
        Remember(List(record, "last_active_quest_main"), race.questId);
    }
    // The lists above may have been added to the record, which can move the league.
    league = LeagueRecord(record, race.difficulty, race.leagueId);
    // Without a star nothing new opens, but the play count and the last quests have changed, so
    // the league is still reported.
    if (earned <= 0) {
        return touched;
    }
    const auto quests = tables.QuestsOf(race.leagueId, race.difficulty);
    const auto at = std::find(quests.begin(), quests.end(), row);
    // Opens the next quest in table order unless it has an entry: with N1, N2, N3, a star on N1
    // opens N2, and racing N1 again neither clears N2's progress nor marks it as new again. The
    // last quest has none after it.
    if (at != quests.end() && at + 1 != quests.end() &&
        !Member(*league, "quests").contains((*(at + 1))->id)) {
        List(*league, "new").emplace_back((*(at + 1))->id);
        Member(*league, "quests")[(*(at + 1))->id] = JObject();
    }
    // The league this quest unlocks opens at the same difficulty and is reported only the first
    // time.
    if (!row->unlocksLeague.empty() && UnlockLeague(record, tables, race.difficulty, row->unlocksLeague)) {
        touched.push_back(row->unlocksLeague);
    }
    // UnlockLeague may have moved the records: the league is found again.
    league = LeagueRecord(record, race.difficulty, race.leagueId);
    const JObject& known = Member(*league, "quests");
    // Goes over the table's quests and not the record's, so one that is not open yet, and has no
    // entry, keeps the league from counting as fully starred.
    const bool allStarred = std::all_of(quests.begin(), quests.end(), [&](const CampaignTables::Quest* q) {
        const auto* entry = known.if_contains(q->id);
        return entry && entry->is_object() && IntOf(entry->as_object(), "stars") > 0;
    });
    // A fully starred league opens again one difficulty up. No check for the last difficulty is
    // needed, since UnlockLeague refuses an index out of range.
    if (allStarred && UnlockLeague(record, tables, race.difficulty + 1, race.leagueId)) {
        // The id is in the list already, which does no harm: ProgressTree only asks whether a
        // league is listed.
        touched.push_back(race.leagueId);
    }
    return touched;
}

JObject RecordRace(Store& store, const ServerOptions& options, const std::string& player,
                   const RaceResult& race) {
    std::lock_guard lock(RecordLock());
    const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
    JObject record = Load(store, options, player);
    const std::vector<std::string> touched = ApplyRaceResult(record, tables, race);
    Save(store, player, record);
    // The pointer is never null here, so a race that was not counted gives a tree without books
    // and not the whole record.
    return ProgressTree(record, tables, &touched);
}

std::optional<JObject> ClaimLeagueRewards(Store& store, const ServerOptions& options,
                                          const std::string& player, int difficulty,
                                          std::string_view leagueId) {
    std::lock_guard lock(RecordLock());
    JObject record = Load(store, options, player);
    JObject* league = LeagueRecord(record, difficulty, leagueId);
    // A league that is not open gives no result, and the claim writes nothing for it.
    if (!league) {
        return std::nullopt;
    }
    (*league)["rewards_claimed"] = true;
    Save(store, player, record);
    return record;
}

namespace {

// The quest's own record in the player's record, or null when its league or it is not open.
JObject* QuestRecord(JObject& record, int difficulty, const CampaignTables::Quest& row) {
    JObject* league = LeagueRecord(record, difficulty, row.league);
    auto* quests = league ? league->if_contains("quests") : nullptr;
    auto* quest = quests && quests->is_object() ? quests->as_object().if_contains(row.id) : nullptr;
    return quest && quest->is_object() ? &quest->as_object() : nullptr;
}

// Loads the record, finds the quest, lets change check and alter it, and saves when asked and
// nothing was refused.
PlayChange ChangeQuest(Store& store, const ServerOptions& options, const std::string& player, int difficulty,
                       std::string_view questId, bool apply,
                       const std::function<PlayRefusal(const CampaignTables::Quest&, JObject&)>& change) {
    std::lock_guard lock(RecordLock());
    const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
    PlayChange result;
    // The quest is looked up before the record is loaded, so an unknown quest id does not seed a
    // record.
    const CampaignTables::Quest* row = tables.FindQuest(questId, difficulty);
    if (!row) {
        result.refusal = PlayRefusal::NotFound;
        return result;
    }
    JObject record = Load(store, options, player);
    JObject* quest = QuestRecord(record, difficulty, *row);
    if (!quest) {
        result.refusal = PlayRefusal::Locked;
        return result;
    }
    // Taken before change can alter the count, and filled in even when the change is then refused.
    result.playedBefore = IntOf(*quest, "played");
    result.refusal = change(*row, *quest);
    // Without apply this is a trial: change has altered only the local copy, which is dropped
    // here, and the caller learns whether it would be refused. No tree is built then.
    if (result.refusal != PlayRefusal::None || !apply) {
        return result;
    }
    Save(store, player, record);
    const std::vector<std::string> touched{row->league};
    result.tree = ProgressTree(record, tables, &touched);
    return result;
}

} // namespace

PlayChange RecordSimulation(Store& store, const ServerOptions& options, const std::string& player, int difficulty,
                            std::string_view questId, long long runs, const std::string& refreshTimeText,
                            bool apply) {
    return ChangeQuest(store, options, player, difficulty, questId, apply,
                       [&](const CampaignTables::Quest& row, JObject& quest) {
                           // A quest without stars counts as 0 and is refused when
                           // kSimulationStars asks for more.
                           if (IntOf(quest, "stars") < kSimulationStars) {
                               return PlayRefusal::NotEnoughStars;
                           }
                           const long long played = IntOf(quest, "played");
                           // A limit of 0 or less means none. With a limit of 5 and 3 played, 2
                           // runs pass and 3 are refused as a whole; runs are not cut down to fit.
                           if (row.replayLimit > 0 && played + runs > row.replayLimit) {
                               return PlayRefusal::OverLimit;
                           }
                           quest["played"] = played + runs;
                           // The refresh time is written when the runs use up the limit: 3 plus 2
                           // of 5 sets it. One that is already there is kept.
                           if (row.replayLimit > 0 && played + runs >= row.replayLimit &&
                               !quest.contains("refresh_time")) {
                               quest["refresh_time"] = refreshTimeText;
                           }
                           return PlayRefusal::None;
                       });
}

PlayChange RefreshReplayLimit(Store& store, const ServerOptions& options, const std::string& player,
                              int difficulty, std::string_view questId, bool apply) {
    return ChangeQuest(store, options, player, difficulty, questId, apply,
                       [](const CampaignTables::Quest& row, JObject& quest) {
                           if (row.replayLimit < 1) {
                               return PlayRefusal::NotLimited;
                           }
                           // The count may stand above the limit, since races raise it freely, so
                           // this tests for less than the limit and not for a difference.
                           if (IntOf(quest, "played") < row.replayLimit) {
                               return PlayRefusal::NotUsedUp;
                           }
                           // Both go together: RecordSimulation writes refresh_time only when
                           // there is none, so a leftover one would still stand when the limit is
                           // next used up.
                           quest["played"] = 0;
                           quest.erase("refresh_time");
                           return PlayRefusal::None;
                       });
}

// Null for onlyLeagues means every league, while an empty list means none. The record is only
// read; what goes into the tree is a copy.
JObject ProgressTree(const JObject& record, const CampaignTables& tables,
                     const std::vector<std::string>* onlyLeagues) {
    JObject books;
    std::set<std::string> newQuests;
    JArray newList;
    const auto* difficulties = record.if_contains("difficulties");
    if (difficulties && difficulties->is_object()) {
        for (const auto& [index, level] : difficulties->as_object()) {
            const int d = std::atoi(std::string(index).c_str());
            if (d < 0 || d >= CampaignTables::kDifficulties || !level.is_object()) {
                continue;
            }
            for (const auto& [leagueId, league] : level.as_object()) {
                if (!league.is_object() ||
                    (onlyLeagues && std::find(onlyLeagues->begin(), onlyLeagues->end(),
                                              std::string(leagueId)) == onlyLeagues->end())) {
                    continue;
                }
                const CampaignTables::League* row = tables.FindLeague(leagueId);
                // A league without a row in the table, or whose row names no book, is put under
                // "Default" so that it is not lost from the tree.
                const std::string book = row && !row->bookId.empty() ? row->bookId : "Default";
                // The record keys difficulties by number and the tree by name, so the levels are
                // made here as leagues need them; a book with nothing to show doesn't appear.
                JObject& leagues = Member(
                    Member(Member(Member(books, book), "difficulties"), CampaignTables::kDifficultyNames[d]),
                    "leagues");
                JObject entry = league.as_object();
                if (const auto* news = entry.if_contains("new"); news && news->is_array()) {
                    for (const auto& id : news->as_array()) {
                        // The set lets each id into the combined list once, even when a quest is
                        // new at two difficulties. The league's own list is left as it was.
                        if (id.is_string() && newQuests.insert(std::string(id.as_string())).second) {
                            newList.push_back(id);
                        }
                    }
                }
                leagues[leagueId] = std::move(entry);
            }
        }
    }
    JObject tree;
    tree["books"] = std::move(books);
    tree["lte_persistent_data"] = JObject{{"books", JObject()}};
    // Both keys are written as arrays even when the record lacks them, so a reader of the tree
    // needs no check for them.
    for (const char* key : {"last_active_quest", "last_active_quest_main"}) {
        const auto* list = record.if_contains(key);
        tree[key] = list && list->is_array() ? *list : Engine::Json::Value(JArray());
    }
    tree["new"] = std::move(newList);
    return tree;
}

} // namespace Campaign

} // namespace Devserver
