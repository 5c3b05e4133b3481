// What the rest of the game asks of and records in the campaign progress: unlock tests, stars and
// rates, completion, simulation, free plays and replay limits, the client's provisional records of
// a result, limited-time expiry, the searches for the furthest and last quest, the new labels and
// the pending unlock sequences. Which tree levels an operation makes on its way is part of what it
// does: the queries that "find" make none.
#include <algorithm>
#include <climits>
#include <set>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyValues.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/tutorial/TutorialHooks.h"

namespace {

using Tree = QFPVEProgressionData::Tree;

std::string Index(int difficulty) {
    return std::to_string(difficulty);
}

// An explicit league wins over the quest's own. Null comes back when there is neither, so callers
// that pass only a quest can treat a non-null league as proof that the quest is non-null too.
const LeagueData* LeagueOf(const QuestData* quest, const LeagueData* league = nullptr) {
    return league ? league : quest ? quest->League() : nullptr;
}

// Gives null both when the league manager does not exist yet and when it hands back no row, so
// callers need a single null test.
LeagueData* LeagueRow(std::string_view id) {
    return LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(id, true) : nullptr;
}

// Keeps "no usable number" apart from a stored 0 or -1. Callers choose their own default, and
// UpdateQuestStarCount needs the difference to decide whether it may write.
std::optional<long long> IntOf(const Tree& entry, const char* key) {
    const auto* value = entry.if_contains(key);
    return value ? Economy::ToInt64(*value) : std::nullopt;
}

// Null means no league or a difficulty outside the table. A difficulty that exists but holds no
// quests gives a non-null, empty list, and callers such as CanSim handle both cases.
const std::vector<QuestData*>* QuestsAt(const LeagueData* league, int difficulty) {
    if (!league || difficulty < 0 || difficulty >= int(league->QuestsWithDifficulty.size())) {
        return nullptr;
    }
    return &league->QuestsWithDifficulty[std::size_t(difficulty)];
}

// The first quest of the league (all difficulties, in order) marked as its boss.
QuestData* BossOf(const LeagueData* league) {
    if (!league) {
        return nullptr;
    }
    const auto boss = std::find_if(league->Quests.begin(), league->Quests.end(),
                                   [](const QuestData* quest) { return quest->IsBoss(); });
    return boss == league->Quests.end() ? nullptr : *boss;
}

// The walk in FindFurthestLeague starts from a different quest before and after the tutorial is
// complete. The row is taken at difficulty 0 whatever difficulty is being searched.
QuestData* StartQuest() {
    const std::string& id = TutorialHooks::IsFTUEComplete() ? MiscParams::FirstPostFTUEQuest()
                                                                 : MiscParams::FirstFTUEQuest();
    return QuestDataManager::GetDataWithDifficulty(id, 0);
}

void CheckLeagueProgressAchievements(const LeagueData*) {
    // The hook may be unset until the installation step has run, so that step comes before the
    // test. An empty hook is skipped. The league argument is not used.
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::leagueProgressAchievements) {
        CampaignFeatureHooks::leagueProgressAchievements();
    }
}

} // namespace

// ---- levels ---------------------------------------------------------------------------------------

Tree* QFPVEProgressionData::LeagueEntry(Tree& tree, int difficulty, const LeagueData* league, bool makeLevels,
                                        bool makeLeague) {
    if (!league) {
        return nullptr;
    }
    // The path is quest line name, then difficulty as text, then league id, so difficulty 1 lives
    // under the key "1". makeLevels governs the two outer steps and makeLeague only the league
    // record. Results are chained without checks, so the code counts on GetTargetObject passing a
    // null parent through as null.
    Tree* line = GetTargetObject(&tree, QuestLineName(league->QuestLine), makeLevels);
    Tree* level = GetTargetObject(line, Index(difficulty), makeLevels);
    return GetTargetObject(level, league->ID(), makeLeague);
}

Tree* QFPVEProgressionData::GetQuestDictObject(int difficulty, const QuestData* quest,
                                               const LeagueData* league) {
    return GetQuestDictObject(MapNodeStatus, difficulty, quest, league);
}

// Makes the quest line and difficulty levels when they are absent, but not the league or quest
// record. That is what lets a null result serve as "locked": creating either record here would
// unlock things merely by asking. A league passed in replaces the quest's own in the path.
Tree* QFPVEProgressionData::GetQuestDictObject(Tree& tree, int difficulty, const QuestData* quest,
                                               const LeagueData* league) {
    if (!quest) {
        return nullptr;
    }
    Tree* leagueEntry = LeagueEntry(tree, difficulty, LeagueOf(quest, league), true, false);
    return GetTargetObject(leagueEntry, quest->ID(), false);
}

Tree* QFPVEProgressionData::GetQuestPersistentDictObject(int difficulty, const QuestData* quest,
                                                         const LeagueData* league) {
    return GetQuestDictObject(MapNodePersistentStatus, difficulty, quest, league);
}

// The quest line level is made even when autoadd is false; autoadd decides about the difficulty,
// league and quest levels below it. The quest needs no null test of its own, because a null quest
// already gives no league.
Tree* QFPVEProgressionData::GetQuestDictIn(Tree& tree, int difficulty, const QuestData* quest, bool autoadd) {
    const LeagueData* league = LeagueOf(quest);
    if (!league) {
        return nullptr;
    }
    Tree* line = GetTargetObject(&tree, QuestLineName(league->QuestLine), true);
    Tree* level = GetTargetObject(line, Index(difficulty), autoadd);
    Tree* leagueEntry = GetTargetObject(level, league->ID(), autoadd);
    return GetTargetObject(leagueEntry, quest->ID(), autoadd);
}

Tree* QFPVEProgressionData::GetQuestDictInStatusList(int difficulty, const QuestData* quest, bool autoadd) {
    return GetQuestDictIn(MapNodeStatus, difficulty, quest, autoadd);
}

Tree* QFPVEProgressionData::GetQuestDictInNewList(int difficulty, const QuestData* quest, bool autoadd) {
    return GetQuestDictIn(NewLabelStatus, difficulty, quest, autoadd);
}

Tree* QFPVEProgressionData::GetQuestPersistentStatusDict(int difficulty, const QuestData* quest,
                                                         bool autoadd) {
    return GetQuestDictIn(MapNodePersistentStatus, difficulty, quest, autoadd);
}

// A null result is the lock test for a league, so the league record must not be made here,
// although the two levels above it are.
Tree* QFPVEProgressionData::GetLeagueStatusObjects(int difficulty, const LeagueData* league) {
    return LeagueEntry(MapNodeStatus, difficulty, league, true, false);
}

// Unlike GetLeagueStatusObjects, autoadd false leaves the tree wholly untouched. That suits
// cleanup and read paths that should not leave empty levels behind.
Tree* QFPVEProgressionData::GetLeagueDict(Tree& tree, int difficulty, const LeagueData* league,
                                          bool autoadd) {
    if (!league) {
        return nullptr;
    }
    Tree* line = GetTargetObject(&tree, QuestLineName(league->QuestLine), autoadd);
    Tree* level = GetTargetObject(line, Index(difficulty), autoadd);
    return GetTargetObject(level, league->ID(), autoadd);
}

Tree* QFPVEProgressionData::GetLeagueDictInStatusList(int difficulty, const LeagueData* league,
                                                      bool autoadd) {
    return GetLeagueDict(MapNodeStatus, difficulty, league, autoadd);
}

Tree* QFPVEProgressionData::GetLeagueDictInNewList(int difficulty, const LeagueData* league, bool autoadd) {
    return GetLeagueDict(NewLabelStatus, difficulty, league, autoadd);
}

// ---- one quest ------------------------------------------------------------------------------------

bool QFPVEProgressionData::IsQuestUnlocked(int difficulty, const QuestData* quest, const LeagueData* league) {
    // The mere existence of the quest's record counts as unlocked, whatever it holds. The overload
    // below is stricter and wants the star key in the record.
    return GetQuestDictObject(difficulty, quest, league) != nullptr;
}

// A stored -1 still counts as unlocked, because the test is for the key and not for its value.
bool QFPVEProgressionData::IsQuestUnlocked(const Tree* entry) {
    return entry && entry->contains(STAR);
}

bool QFPVEProgressionData::IsQuestCompleted(int difficulty, const QuestData* quest) {
    return IsQuestCompleted(GetQuestDictObject(difficulty, quest));
}

// Stars above 0 or a true completion flag will do. A record with -1 or 0 stars is complete only
// through the flag, so a quest can be complete without having earned a star.
bool QFPVEProgressionData::IsQuestCompleted(const Tree* entry) {
    if (!entry) {
        return false;
    }
    const auto* completed = entry->if_contains(COMPLETED);
    return GetQuestStarCount(entry) > 0 || (completed && GetQuestCompletedValue(completed));
}

bool QFPVEProgressionData::GetQuestStarCount(int difficulty, const QuestData* quest, int& star) {
    return GetQuestStarCount(MapNodeStatus, difficulty, quest, star);
}

// The return value says whether the record exists, and star alone cannot tell: -1 is given both
// for a missing record and for an unlocked quest stored with -1. A record without a readable count
// gives 0 and true.
bool QFPVEProgressionData::GetQuestStarCount(Tree& tree, int difficulty, const QuestData* quest, int& star) {
    const Tree* entry = GetQuestDictObject(tree, difficulty, quest);
    star = entry ? GetQuestStarCount(entry) : -1;
    return entry != nullptr;
}

bool QFPVEProgressionData::GetQuestPersistentStarCount(int difficulty, const QuestData* quest, int& star) {
    return GetQuestStarCount(MapNodePersistentStatus, difficulty, quest, star);
}

// A missing or unreadable count becomes 0, while a stored -1 comes back as -1. Callers that must
// tell "no record" from "no stars" have to check the entry themselves.
int QFPVEProgressionData::GetQuestStarCount(const Tree* entry) {
    const auto stars = entry ? IntOf(*entry, STAR) : std::nullopt;
    return stars ? Economy::Clamp32(*stars) : 0;
}

bool QFPVEProgressionData::GetQuestCompletedValue(const Engine::Json::Value* entry) {
    return entry && entry->is_bool() && entry->as_bool();
}

const Tree* QFPVEProgressionData::GetBattleStats(int difficulty, const QuestData* quest) {
    return GetBattleStats(GetQuestDictObject(difficulty, quest));
}

// The pointer reaches into the progress tree and owns nothing, so it should not be kept across
// calls that add or erase records.
const Tree* QFPVEProgressionData::GetBattleStats(const Tree* entry) {
    const auto* stats = entry ? entry->if_contains(STATS) : nullptr;
    return stats && stats->is_object() ? &stats->as_object() : nullptr;
}

// Reads the record at the quest's own difficulty. No record, or no readable counter, counts as no
// free plays used.
int QFPVEProgressionData::GetQuestFreePlaysUsed(const QuestData* quest) {
    const Tree* entry = quest ? GetQuestDictObject(quest->Difficulty(), quest) : nullptr;
    const auto used = entry ? IntOf(*entry, FREE_PLAYS) : std::nullopt;
    return used ? Economy::Clamp32(*used) : 0;
}

int QFPVEProgressionData::GetQuestFreePlaysRemaining(const QuestData* quest) {
    if (!quest || quest->FreePlays() < 1) {
        return 0;
    }
    // Floored at zero, so 3 free plays with 5 already used gives 0 rather than -2.
    return std::max(0, quest->FreePlays() - GetQuestFreePlaysUsed(quest));
}

// Returns true only when a replay limit applies to a quest that has a record. On false, remaining
// stays at INT_MAX, yet refreshTimer may still have been filled, because the timer is read before
// the limit is tested.
bool QFPVEProgressionData::GetLimitedPlayInfo(int difficulty, const QuestData* quest, int& remaining,
                                              std::string& refreshTimer) {
    remaining = INT_MAX;
    refreshTimer.clear();
    // Looked up without making levels, so asking about a limit leaves no trace in the progress. A
    // null quest yields a null league here and is then caught by the entry test.
    Tree* leagueEntry = GetLeagueDict(MapNodeStatus, difficulty, LeagueOf(quest), false);
    const Tree* entry = quest ? GetTargetObject(leagueEntry, quest->ID(), false) : nullptr;
    if (!entry) {
        return false;
    }
    if (const auto* timer = entry->if_contains(REFRESH_TIME); timer && timer->is_string()) {
        refreshTimer = std::string(timer->as_string());
    }
    if (quest->ReplayLimit() < 1) {
        return false;
    }
    const auto played = IntOf(*entry, PLAYED);
    // Not floored, unlike the free plays: a limit of 3 with 5 plays recorded gives -2. Callers
    // should test for "less than 1" and not for 0.
    remaining = quest->ReplayLimit() - (played ? Economy::Clamp32(*played) : 0);
    return true;
}

// The requirement is measured against the star counts of the quest's own league at its own
// difficulty, where quests without a record appear as -1. A quest without a valid requirement
// needs 0.
int QFPVEProgressionData::GetQuestStarRequirementsNeeded(const QuestData* quest) {
    if (!quest || !quest->StarRequirement().IsValid()) {
        return 0;
    }
    return quest->StarRequirement().GetRequirementsNeeded(
        GetLeagueStarCounts(quest->Difficulty(), quest->League()));
}

bool QFPVEProgressionData::CanSim(const QuestData* quest, int difficulty) {
    const LeagueData* league = LeagueOf(quest);
    if (!league) {
        return false;
    }
    // Fight cards and limited-time leagues are judged by the persistent tree.
    // ClearLimitedTimeLeagueProgress erases expired leagues from MapNodeStatus but leaves the
    // persistent one alone, so stars earned in an earlier run still allow simulation.
    const bool lifetime = league->IsFightCard || league->LimitedTimeLeague();
    int star = -1;
    GetQuestStarCount(lifetime ? MapNodePersistentStatus : MapNodeStatus, difficulty, quest, star);
    // Only a full star count passes. The starting -1 makes a quest without a record fail whenever
    // the full count is 0 or more.
    return star >= MiscParams::QuestResultStarCount();
}

// ---- one league or book ---------------------------------------------------------------------------

bool QFPVEProgressionData::IsLeagueUnlocked(int difficulty, const LeagueData* league) {
    return GetLeagueStatusObjects(difficulty, league) != nullptr;
}

bool QFPVEProgressionData::IsLeagueUnlocked(int difficulty, std::string_view leagueId) {
    const LeagueData* league = LeagueRow(leagueId);
    return league && IsLeagueUnlocked(difficulty, league);
}

// One league of the book unlocked at difficulty 0 is enough. Callers that want to know whether a
// book is newly opened must ask before they unlock a league in it.
bool QFPVEProgressionData::IsBookUnlocked(std::string_view bookId) {
    if (!LeagueDataManager::HasInstance()) {
        return false;
    }
    for (const LeagueData* league : LeagueDataManager::Instance().GetDatabase()) {
        if (league->BookID == bookId && IsLeagueUnlocked(0, league)) {
            return true;
        }
    }
    return false;
}

// The counts keep the order of the league's quest list, one for each quest, with -1 for those
// without a record. Dropping those would shift the positions of the rest.
std::vector<int> QFPVEProgressionData::GetLeagueStarCounts(int difficulty, const LeagueData* league) {
    std::vector<int> counts;
    if (const auto* quests = QuestsAt(league, difficulty)) {
        for (const QuestData* quest : *quests) {
            int star = -1;
            GetQuestStarCount(quest->Difficulty(), quest, star);
            counts.push_back(star);
        }
    }
    return counts;
}

float QFPVEProgressionData::GetLeagueQuestCompletedRate(int difficulty, const LeagueData* league, int& total,
                                                        int& current) {
    total = 0;
    current = 0;
    if (const auto* quests = QuestsAt(league, difficulty)) {
        total = int(quests->size());
        for (const QuestData* quest : *quests) {
            current += IsQuestCompleted(difficulty, quest) ? 1 : 0;
        }
    }
    // Three quests complete out of four gives 0.75, and the result reaches 1 only when current
    // equals total. An empty difficulty gives 0 and therefore does not pass the ">= 1" tests used
    // elsewhere.
    return total == 0 ? 0.0f : float(current) / float(total);
}

float QFPVEProgressionData::GetLeagueQuestStarsEarnedRate(int difficulty, const LeagueData* league,
                                                          int& total, int& current, bool& neverPlayed,
                                                          bool& bossDefeated, bool lifetime) {
    total = 0;
    current = 0;
    neverPlayed = false;
    bossDefeated = false;
    // The lifetime choice swaps only the tree being read; the path inside it and the arithmetic
    // are the same.
    Tree& tree = lifetime ? MapNodePersistentStatus : MapNodeStatus;
    if (const auto* quests = QuestsAt(league, difficulty)) {
        for (const QuestData* quest : *quests) {
            const Tree* entry = GetQuestDictObject(tree, difficulty, quest, league);
            // A quest without a record counts as 0 stars here, not -1, so it raises the total
            // without setting neverPlayed. Only a stored negative count reaches the branch below.
            const int star = entry ? GetQuestStarCount(entry) : 0;
            if (star >= 0) {
                current += star;
                bossDefeated = bossDefeated || (star >= 1 && quest->IsBoss());
            } else if (total == 0) {
                neverPlayed = true;
            }
            // The full star count is added for locked and unplayed quests too. With a maximum of
            // 3, two quests at 3 and -1 stars give 3 out of 6, a rate of 0.5.
            total += MiscParams::QuestResultStarCount();
        }
    }
    return total == 0 ? 0.0f : float(current) / float(total);
}

float QFPVEProgressionData::GetLeagueQuestStarsEarnedRate(int difficulty, const LeagueData* league,
                                                          int& total, int& current, bool lifetime) {
    bool neverPlayed = false;
    bool bossDefeated = false;
    return GetLeagueQuestStarsEarnedRate(difficulty, league, total, current, neverPlayed, bossDefeated,
                                         lifetime);
}

bool QFPVEProgressionData::IsLeagueComplete(int difficulty, const LeagueData* league) {
    if (!league) {
        return false;
    }
    // These two quest lines derive completion from their quests on the spot. The others rely on
    // the stored list that AddLeagueToCompList fills, so for them completing quests is not enough
    // until the league has been entered there.
    if (league->QuestLine == QuestLineEnum::Main || league->QuestLine == QuestLineEnum::PVESimple) {
        int total = 0;
        int current = 0;
        return GetLeagueQuestCompletedRate(difficulty, league, total, current) >= 1;
    }
    Tree* line = GetOrAddDictionary(MapNodeStatus, QuestLineName(league->QuestLine));
    Tree* level = GetTargetObject(line, Index(difficulty), true);
    // The completed list sits beside the league records in the same difficulty level. Code that
    // walks that level must therefore skip this key. Only presence matters here; the stored count
    // does not.
    const Tree* completed = GetTargetObject(level, COMPLETED_LIST, false);
    return completed && completed->contains(league->ID());
}

bool QFPVEProgressionData::IsLeagueCompleteAllDifficulties(const LeagueData* league) {
    if (!league) {
        return false;
    }
    for (std::size_t d = 0; d < league->QuestsWithDifficulty.size(); ++d) {
        // Empty difficulties are skipped because their completion rate is 0 and would hold the
        // league back for good. A league with no quests at any difficulty counts as complete.
        if (!league->QuestsWithDifficulty[d].empty() && !IsLeagueComplete(int(d), league)) {
            return false;
        }
    }
    return true;
}

// Only a stored true counts. A locked league, a missing key or a value of another type all read as
// not claimed.
bool QFPVEProgressionData::GetLeagueRewardsClaimed(const LeagueData* league, int difficulty) {
    const Tree* entry = GetLeagueStatusObjects(difficulty, league);
    const auto* claimed = entry ? entry->if_contains(REWARDS_CLAIMED) : nullptr;
    return claimed && claimed->is_bool() && claimed->as_bool();
}

int QFPVEProgressionData::CountNeverPlayedQuestInLeague(int difficulty, const LeagueData* league) {
    const Tree* entry = GetLeagueStatusObjects(difficulty, league);
    if (!entry) {
        return 0;
    }
    int count = 0;
    for (const auto& [key, value] : *entry) {
        // The league record mixes quest records with plain values such as the time stamp, and the
        // object test leaves the latter out. A quest counts only with a stored negative star
        // value, so locked quests, which have no record, are not included.
        if (value.is_object()) {
            const auto star = IntOf(value.as_object(), STAR);
            count += star && *star < 0 ? 1 : 0;
        }
    }
    return count;
}

// A league that has no quests at this difficulty can be simulated, while a null league cannot.
// Otherwise the summed stars must equal the maximum, taken from the same lifetime tree choice as
// for a single quest.
bool QFPVEProgressionData::CanSim(const LeagueData* league, int difficulty) {
    if (!league) {
        return false;
    }
    const auto* quests = QuestsAt(league, difficulty);
    if (!quests || quests->empty()) {
        return true;
    }
    int total = 0;
    int current = 0;
    GetLeagueQuestStarsEarnedRate(difficulty, league, total, current,
                                  league->IsFightCard || league->LimitedTimeLeague());
    return current == total;
}

int QFPVEProgressionData::GetSimCount(const LeagueData* league, int difficulty) {
    const auto* quests = QuestsAt(league, difficulty);
    if (!quests) {
        return 0;
    }
    // Each quest is judged on its own, so the count can be above zero while the league as a whole
    // cannot be simulated.
    return int(std::count_if(quests->begin(), quests->end(),
                             [&](const QuestData* quest) { return CanSim(quest, difficulty); }));
}

// ---- searches -------------------------------------------------------------------------------------

LeagueData* QFPVEProgressionData::FindFurthestLeague(int difficulty) {
    const QuestData* start = StartQuest();
    LeagueData* league = start ? start->League() : nullptr;
    if (!league) {
        return nullptr;
    }
    // Each league is visited once, so leagues that unlock each other in a circle end the walk.
    std::set<const LeagueData*> seen{league};
    // At difficulty 0 the walk moves on only while the deciding quest has at least one star and
    // opens a known league. That quest is the boss or, failing one, the last quest of the league.
    // With A's boss beaten and B's not, the answer is B.
    if (difficulty == 0) {
        while (true) {
            const QuestData* boss = BossOf(league);
            if (!boss) {
                boss = league->GetLastQuest(0);
            }
            int star = -1;
            if (boss) {
                GetQuestStarCount(0, boss, star);
            }
            LeagueData* next =
                boss && !boss->UnlockLeagueID().empty() ? LeagueRow(boss->UnlockLeagueID()) : nullptr;
            // The insert comes last so that a league is marked as seen only when the walk is
            // really about to enter it.
            if (!boss || star < 1 || !next || !seen.insert(next).second) {
                return league;
            }
            league = next;
        }
    }
    // At other difficulties stars do not stop the walk. It follows the bosses' unlock links to the
    // end and keeps the last league that is unlocked, so with A open, B locked and C open it
    // answers C. If none is unlocked, the starting league is returned. A league without a boss
    // ends the walk.
    LeagueData* furthest = league;
    for (LeagueData* at = league; at;) {
        if (IsLeagueUnlocked(difficulty, at)) {
            furthest = at;
        }
        const QuestData* boss = BossOf(at);
        LeagueData* next =
            boss && !boss->UnlockLeagueID().empty() ? LeagueRow(boss->UnlockLeagueID()) : nullptr;
        at = next && seen.insert(next).second ? next : nullptr;
    }
    return furthest;
}

// With a league given, the search runs at the player's chosen difficulty for it; without one, it
// takes the furthest league at difficulty 0. Although it is a search, it may write: see the step
// that opens the first quest.
QuestData* QFPVEProgressionData::FindFurthestQuest(const LeagueData* league) {
    int difficulty = 0;
    if (league) {
        if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
            difficulty =
                std::max(0, PlayerInfoScript::Instance()->SaveData.PlayerData->GetBookDifficulty(league));
        }
    } else {
        league = FindFurthestLeague(0);
    }
    if (!league) {
        return nullptr;
    }
    QuestData* first = league->GetFirstQuest(difficulty);
    if (!first) {
        first = league->GetFirstQuest(0);
    }
    if (difficulty == 0 && first && !IsQuestUnlocked(0, first) && IsLeagueUnlocked(0, league)) {
        // An unlocked league may still lack a record for its first quest, and the loop below would
        // then find nothing to offer. The -1 for the stars makes AddQuestToCompList record the
        // quest as unlocked but skip its league unlock steps.
        AddQuestToCompList(0, first, -1, -1);
    }
    const auto* quests = QuestsAt(league, difficulty);
    if (!quests || quests->empty()) {
        return nullptr;
    }
    // In these leagues the answer must lie on the main path, so side nodes and quests without a
    // map node are passed over. Elsewhere any open quest may be chosen.
    const bool mainPathOnly =
        league->UsesMapNodeTemplate(difficulty) || league->QuestLine == QuestLineEnum::Tutorial;
    QuestData* furthest = nullptr;
    for (QuestData* quest : *quests) {
        const Tree* entry = GetQuestDictObject(difficulty, quest, league);
        if (!entry || IsQuestCompleted(entry)) {
            continue;
        }
        if (mainPathOnly) {
            const MapNodeClass* node = league->GetNodeByQuestID(difficulty, quest->ID());
            if (!node || node->PathType != MapPathType::Main) {
                continue;
            }
        }
        // Later quests overwrite earlier ones, so the last open one in list order wins: with the
        // first complete and the second and third open, the third is returned.
        furthest = quest;
    }
    if (furthest) {
        return furthest;
    }
    // Reached when no unlocked, unfinished quest qualified, for instance in a finished league. The
    // boss, or else the last quest, stands in, but only if it is unlocked, so the result can still
    // be null. The path type is not checked here.
    const auto boss =
        std::find_if(quests->begin(), quests->end(), [](const QuestData* q) { return q->IsBoss(); });
    QuestData* fallback = boss != quests->end() ? *boss : quests->back();
    return IsQuestUnlocked(difficulty, fallback, league) ? fallback : nullptr;
}

// Follows the unlock links from boss to boss without looking at the player's progress, and returns
// the boss of the last league reached. Each league is entered once, so a circle ends the walk. A
// league without a boss makes the whole result null, even when earlier bosses were found.
QuestData* QFPVEProgressionData::FindLastQuest(int difficulty) {
    (void)difficulty;
    const QuestData* start = QuestDataManager::GetDataWithDifficulty(MiscParams::FirstPostFTUEQuest(), 0);
    const LeagueData* league = start ? start->League() : nullptr;
    std::set<const LeagueData*> seen;
    QuestData* last = nullptr;
    while (league && seen.insert(league).second) {
        last = BossOf(league);
        if (!last) {
            return nullptr;
        }
        league = last->UnlockLeagueID().empty() ? nullptr : LeagueRow(last->UnlockLeagueID());
    }
    return last;
}

// ---- client records -------------------------------------------------------------------------------

void QFPVEProgressionData::AddQuestToCompList(int difficulty, const QuestData* quest, int starCount,
                                              int preBattleStarCount) {
    const LeagueData* league = LeagueOf(quest);
    if (!league) {
        return;
    }
    // Recording a quest also makes its league record, which by itself unlocks the league.
    Tree* leagueEntry = LeagueEntry(MapNodeStatus, difficulty, league, true, true);
    if (!leagueEntry) {
        return;
    }
    // The quest's entry is taken after the stamp: adding to a record may move its entries.
    GetTargetObject(leagueEntry, quest->ID(), true);
    UpdateTimeStamp(*leagueEntry);
    Tree* questEntry = GetTargetObject(leagueEntry, quest->ID(), false);
    if (!questEntry) {
        return;
    }
    // The stars are stored before the rates are computed below, so this result already counts.
    // When it finishes the tenth of ten quests, the completion rate is 1 within this same call.
    UpdateQuestStarCount(*questEntry, starCount);

    // A result of 0 stars is let in here because completion can also come from the flag. The -1
    // used merely to unlock a quest is kept out, as is a result equal to the one before the
    // battle.
    if (starCount >= 0 && starCount != preBattleStarCount) {
        const int next = difficulty + 1;
        int total = 0;
        int current = 0;
        // The next difficulty opens only if it exists, is still locked, this one is complete and
        // the league allows it. The lock test keeps a later replay from adding the labels and the
        // sequence again.
        if (next < MiscParams::DifficultyTypeCount() && !IsLeagueUnlocked(next, league) &&
            GetLeagueQuestCompletedRate(difficulty, league, total, current) >= 1 &&
            LeagueDataManager::CanLeagueUnlock(next, league)) {
            AddUnlockedLeague(next, league);
            AddLeagueToNewList(next, league, NEW, 1);
            // The marker goes where the player will look for it: on the league itself when it
            // stands alone, otherwise on the row that represents its book.
            if (league->BookID.empty()) {
                AddLeagueToNewList(next, league, NEW_DIFFICULTY, 1);
            } else if (const LeagueData* book = LeagueRow(league->BookID)) {
                AddLeagueToNewList(next, book, NEW_DIFFICULTY, 1);
            }
            SetUnlockFeature(UNLOCK_DIFFICULTY, league->ID(), std::to_string(next));
        }
    }

    // From here on at least one star is required, since opening another league counts as a reward
    // for a win.
    if (starCount > 0 && starCount != preBattleStarCount) {
        const std::string& opens = quest->UnlockLeagueID();
        if (!opens.empty() && !IsLeagueUnlocked(difficulty, opens)) {
            AddUnlockedLeague(difficulty, opens);
            AddLeagueToNewList(difficulty, opens, NEW, 1);
            const LeagueData* opened = LeagueRow(opens);
            // The book sequence is chosen only when both leagues belong to a book and the books
            // differ. If either has none, or they share one, the league sequence is used.
            if (opened && !opened->BookID.empty() && !league->BookID.empty() &&
                opened->BookID != league->BookID) {
                SetUnlockFeature(UNLOCK_BOOK, opened->BookID, "1");
            } else {
                SetUnlockFeature(UNLOCK_LEAGUE, opens, "1");
            }
        }
        int total = 0;
        int current = 0;
        // total and current are scratch values here, overwritten by each call; only the returned
        // rates are used afterwards.
        const float normal = GetLeagueQuestStarsEarnedRate(0, league, total, current);
        const float hard = GetLeagueQuestStarsEarnedRate(1, league, total, current);
        const float here = GetLeagueQuestStarsEarnedRate(difficulty, league, total, current);
        const float done = GetLeagueQuestCompletedRate(difficulty, league, total, current);
        const QuestData* boss = BossOf(league);
        int bossStar = -1;
        const bool hardBossBeaten =
            difficulty == 1 && boss && GetQuestStarCount(1, boss, bossStar) && bossStar > 0;
        if (!league->IsFightCard) {
            // The count from before the battle limits this to the first win: -1 or 0 before
            // passes, while improving from 2 to 3 stars does not.
            if (hardBossBeaten && preBattleStarCount <= 0 && quest->IsBoss()) {
                SetUnlockFeature(CLEAR_HARDMODE, league->ID(), "1");
            }
            // Difficulty 1 is required only when the league has it; otherwise full stars at
            // difficulty 0 suffice.
            if (normal >= 1 && (!league->HasDifficulty(1) || hard >= 1)) {
                SetUnlockFeature(CLEAR_ALLSTARS, league->ID(), "1");
            }
        }
        // The quest lines differ in what finishes a league: full stars for these three and for
        // Character, mere completion for Daily. Lines not listed store nothing here.
        switch (league->QuestLine) {
        case QuestLineEnum::Special:
        case QuestLineEnum::Event:
        case QuestLineEnum::Recurrent:
            if (here >= 1) {
                AddLeagueToCompList(difficulty, league);
            }
            break;
        case QuestLineEnum::Daily:
            if (done >= 1) {
                // The league must be entered before the next test, because
                // IsLeagueCompleteAllDifficulties reads the stored list for this quest line. In
                // the other order the difficulty just finished would still look incomplete.
                AddLeagueToCompList(difficulty, league);
                if (IsLeagueCompleteAllDifficulties(league)) {
                    SetUnlockFeature(CLEAR_DAILY_LEAGUE, league->ID(), "1");
                }
            }
            break;
        case QuestLineEnum::Character:
            if (here >= 1) {
                AddLeagueToCompList(difficulty, league);
                for (const char* type : {CLEAR_CHARACTER, CLEAR_CHARACTER_SURVIVOR_STORIES_TILE,
                                         CLEAR_CHARACTER_REWARD_COLLECTED}) {
                    SetUnlockFeature(type, league->ID(), "1");
                }
            }
            break;
        default:
            break;
        }
    }
    // Also reached when a quest was only unlocked with -1, not just after a result.
    CheckLeagueProgressAchievements(league);
}

// Passing -1 as the earlier count makes a result of 0 or more stars count as a change, so the
// unlock steps are considered even if the same count was already stored.
void QFPVEProgressionData::AddQuestToCompList(int difficulty, std::string_view questId, int starCount) {
    AddQuestToCompList(difficulty, QuestDataManager::GetDataWithDifficulty(questId, difficulty), starCount,
                       -1);
}

void QFPVEProgressionData::ProcessUnlocks(int difficulty, const QuestData* quest, int star) {
    LeagueData* league = quest ? quest->League() : nullptr;
    if (!league || !LeagueDataManager::IsLeagueActive(league)) {
        return;
    }
    int pre = -1;
    // Read before the result is recorded, because AddQuestToCompList may overwrite it and needs
    // the old value to recognise a change. It stays -1 if the quest has no record.
    GetQuestStarCount(difficulty, quest, pre);
    if (pre < 1 || league->IsFightCard) {
        AddQuestToNewList(difficulty, quest, CLEAR_FIRST_TIME, 1);
    }
    AddQuestToCompList(difficulty, quest, star, pre);
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    for (const QuestData* next : PlayerInfoScript::Instance()->StateData.NextQuests) {
        // Only quests without a record are opened and labelled, so one that was already available
        // does not become new again. They are opened at the difficulty just played.
        if (next && !IsQuestUnlocked(difficulty, next)) {
            AddQuestToCompList(difficulty, next, -1, -1);
            AddQuestToNewList(difficulty, next, NEW, 1);
        }
    }
}

void QFPVEProgressionData::AddLeagueToCompList(int difficulty, const LeagueData* league) {
    // The Main line is left out because IsLeagueComplete works out its completion from the quests
    // and does not read this list.
    if (!league || league->QuestLine == QuestLineEnum::Main) {
        return;
    }
    Tree* line = GetOrAddDictionary(MapNodeStatus, QuestLineName(league->QuestLine));
    Tree* level = GetTargetObject(line, Index(difficulty), true);
    Tree* completed = GetTargetObject(level, COMPLETED_LIST, true);
    if (!completed) {
        return;
    }
    // The list counts completions: a missing number becomes 1, and 2 becomes 3. The count is held
    // within the 32-bit range.
    const auto count = IntOf(*completed, league->ID().c_str());
    (*completed)[league->ID()] = Economy::Clamp32(count.value_or(0) + 1);
}

void QFPVEProgressionData::AddUnlockedLeague(int difficulty, const LeagueData* league) {
    if (!league) {
        return;
    }
    // The empty record itself is the unlock. It carries no time stamp, so until a quest is
    // recorded in it, ClearLimitedTimeLeagueProgress does not expire it by age, only when the
    // league is no longer active.
    LeagueEntry(MapNodeStatus, difficulty, league, true, true);
    CheckLeagueProgressAchievements(league);
}

void QFPVEProgressionData::AddUnlockedLeague(int difficulty, std::string_view leagueId) {
    AddUnlockedLeague(difficulty, LeagueRow(leagueId));
}

void QFPVEProgressionData::TryUnlockLimitedTimePVELeague(LeagueData* league) {
    if (!league || !league->Active() || !league->LimitedTimeLeague() || league->IsFightCard ||
        IsLeagueUnlocked(0, league)) {
        return;
    }
    if (QuestDataManager::HasInstance()) {
        const QuestData* required = QuestDataManager::Instance().GetQuestRequiredToUnlockLeague(league->ID());
        // The quest that opens this league needs only to be unlocked, not completed.
        if (required && !IsQuestUnlocked(0, required)) {
            return;
        }
    }
    bool labelled = false;
    if (league->IsBook()) {
        // Must be asked before the unlock below: afterwards this league itself would make its book
        // look unlocked, and the book sequence would never be queued.
        const bool bookWasUnlocked = IsBookUnlocked(league->BookID);
        AddUnlockedLeague(0, league);
        AddLeagueToNewList(0, league, NEW, 1);
        labelled = true;
        // The first league of a book announces the book and stops there, so the player does not
        // get a league sequence on top. A further league in an open book goes on to the league
        // sequence at the end.
        if (!bookWasUnlocked) {
            SetUnlockFeature(UNLOCK_BOOK, league->BookID, "1");
            return;
        }
    }
    if (!labelled) {
        AddUnlockedLeague(0, league);
        AddLeagueToNewList(0, league, NEW, 1);
    }
    SetUnlockFeature(UNLOCK_LEAGUE, league->ID(), "1");
}

void QFPVEProgressionData::ClearLimitedTimeLeagueProgress() {
    const std::int64_t now = OrvCore::RJUtils::EpochTime();
    for (int d = 0; d < MiscParams::DifficultyTypeCount(); ++d) {
        for (QuestLineEnum lineType :
             {QuestLineEnum::Daily, QuestLineEnum::Recurrent, QuestLineEnum::Event}) {
            // Looked up without making levels, so the cleanup does not fill the tree with empty
            // lines and difficulties.
            Tree* line = GetTargetObject(&MapNodeStatus, QuestLineName(lineType), false);
            Tree* level = GetTargetObject(line, Index(d), false);
            if (!level) {
                continue;
            }
            // Ids are collected first and erased afterwards, because erasing from the level while
            // looping over it would upset the iteration.
            std::vector<std::string> expired;
            for (const auto& [leagueId, entry] : *level) {
                // The completed list shares this level with the league records and is kept, so
                // completion counts survive the loss of the progress itself.
                if (leagueId == COMPLETED_LIST) {
                    continue;
                }
                LeagueData* league = LeagueRow(leagueId);
                // A record whose league row cannot be found is left alone instead of being treated
                // as expired.
                if (!league) {
                    continue;
                }
                if (!league->Active()) {
                    expired.emplace_back(leagueId);
                    continue;
                }
                const auto stamp = entry.is_object() ? IntOf(entry.as_object(), TIMESTAMP) : std::nullopt;
                // The stamp is renewed each time a quest is recorded, so the age runs from the
                // latest record and not from the unlock. A record exactly at the limit stays, and
                // so does one without a stamp while its league is active.
                if (stamp && now - *stamp > kLimitedTimeProgressSeconds) {
                    expired.emplace_back(leagueId);
                }
            }
            for (const std::string& leagueId : expired) {
                level->erase(leagueId);
            }
        }
    }
}

void QFPVEProgressionData::Debug_ClearAllLimitedTimeLeagueProgress() {
    Engine::Debug::Log("PVE progress before clearing limited-time leagues: " +
                       Engine::Json::Write(MapNodeStatus));
    for (int d = 0; d < MiscParams::DifficultyTypeCount(); ++d) {
        for (QuestLineEnum lineType :
             {QuestLineEnum::Daily, QuestLineEnum::Recurrent, QuestLineEnum::Event}) {
            Tree* line = GetTargetObject(&MapNodeStatus, QuestLineName(lineType), false);
            if (Tree* level = GetTargetObject(line, Index(d), false)) {
                // Empties the whole level, including the completed list, which the regular cleanup
                // keeps.
                level->clear();
            }
        }
    }
    Engine::Debug::Log("PVE progress after clearing limited-time leagues: " +
                       Engine::Json::Write(MapNodeStatus));
}

void QFPVEProgressionData::Debug_RemoveQuestFromCompList(int difficulty, const QuestData* quest) {
    // A null quest gives a null league and so no record, which is why the body may use the quest
    // without a test.
    if (Tree* leagueEntry = GetLeagueDict(MapNodeStatus, difficulty, LeagueOf(quest), false)) {
        leagueEntry->erase(quest->ID());
    }
}

void QFPVEProgressionData::UpdateTimeStamp(Tree& leagueEntry) {
    leagueEntry[TIMESTAMP] = std::int64_t(OrvCore::RJUtils::EpochTime());
}

// The count only rises: with 2 stored, a result of 1 changes nothing and 3 replaces it. A missing
// or unreadable count is written as given. Recording -1 for a quest that already has stars
// therefore does not lose them.
void QFPVEProgressionData::UpdateQuestStarCount(Tree& questEntry, int star) {
    const auto current = IntOf(questEntry, STAR);
    if (!questEntry.contains(STAR) || (current && star > *current) || !current) {
        questEntry[STAR] = star;
    }
}

void QFPVEProgressionData::SetIntToTargetObject(Tree& value, std::string_view key, int number) {
    value[key] = number;
}

// ---- new labels -----------------------------------------------------------------------------------

void QFPVEProgressionData::AddQuestToNewList(int difficulty, const QuestData* quest, std::string_view key,
                                             int value) {
    // An existing label keeps its value, so a label that is added twice is not reset.
    if (Tree* entry = GetQuestDictInNewList(difficulty, quest, true); entry && !entry->contains(key)) {
        (*entry)[key] = value;
    }
}

void QFPVEProgressionData::AddQuestToNewList(int difficulty, std::string_view questId) {
    AddQuestToNewList(difficulty, QuestDataManager::GetDataWithDifficulty(questId, difficulty), NEW, 1);
}

void QFPVEProgressionData::RemoveQuestFromNewList(int difficulty, const QuestData* quest,
                                                  std::string_view key) {
    // Looks the record up with autoadd on, so removing a label from a quest that had none leaves
    // an empty record in the label tree. Existence there must not be read as "has a label".
    if (Tree* entry = GetQuestDictInNewList(difficulty, quest, true)) {
        entry->erase(key);
    }
}

void QFPVEProgressionData::AddLeagueToNewList(int difficulty, const LeagueData* league, std::string_view key,
                                              int value) {
    // League labels are plain values in the same record that holds the quests' label records as
    // objects. ClearAllFlagInLeague depends on that difference.
    if (Tree* entry = GetLeagueDictInNewList(difficulty, league, true); entry && !entry->contains(key)) {
        (*entry)[key] = value;
    }
}

void QFPVEProgressionData::AddLeagueToNewList(int difficulty, std::string_view leagueId, std::string_view key,
                                              int value) {
    AddLeagueToNewList(difficulty, LeagueRow(leagueId), key, value);
}

void QFPVEProgressionData::RemoveLeagueFromNewList(int difficulty, const LeagueData* league,
                                                   std::string_view key) {
    if (Tree* entry = GetLeagueDictInNewList(difficulty, league, true)) {
        entry->erase(key);
    }
}

// Takes the names of the levels as text, so labels can be filed under a quest line and id that
// have no matching enum value or league row. As with the other labels, a value already there is
// kept.
void QFPVEProgressionData::AddLeagueToNewListWithKey(int difficulty, std::string_view questLine,
                                                     std::string_view id, std::string_view key, int value) {
    Tree* line = GetOrAddDictionary(NewLabelStatus, questLine);
    Tree* entry = GetTargetObject(GetTargetObject(line, Index(difficulty), true), id, true);
    if (entry && !entry->contains(key)) {
        (*entry)[key] = value;
    }
}

bool QFPVEProgressionData::IsKeyExistInNewList(int difficulty, std::string_view questLine,
                                               std::string_view id, std::string_view key) {
    Tree* line = GetOrAddDictionary(NewLabelStatus, questLine);
    // Even this test makes the levels it passes through, so it changes the label tree when they
    // are absent.
    Tree* entry = GetTargetObject(GetTargetObject(line, Index(difficulty), true), id, true);
    return entry && entry->contains(key);
}

void QFPVEProgressionData::RemoveKeyInNewList(int difficulty, std::string_view questLine, std::string_view id,
                                              std::string_view key) {
    Tree* line = GetOrAddDictionary(NewLabelStatus, questLine);
    if (Tree* entry = GetTargetObject(GetTargetObject(line, Index(difficulty), true), id, true)) {
        entry->erase(key);
    }
}

void QFPVEProgressionData::ClearAllFlagInLeague(std::string_view key, int difficulty,
                                                const LeagueData* league) {
    if (Tree* entry = GetLeagueDictInNewList(difficulty, league, false)) {
        for (auto& [id, value] : *entry) {
            if (value.is_object()) {
                // Only the quests' own records lose the key. A label of the same name on the
                // league stays and has to go through RemoveLeagueFromNewList.
                value.as_object().erase(key);
            }
        }
    }
}

// ---- unlock sequences -----------------------------------------------------------------------------

void QFPVEProgressionData::SetUnlockFeature(std::string_view type, std::string_view feature,
                                            std::string_view value) {
    // Pending sequences live in the label tree under their own key, beside the quest lines, as
    // type, then feature, then value. Setting a feature again replaces its value, unlike the
    // labels, so a league that opens a further difficulty keeps only the latest number.
    Tree* sequences = GetOrAddDictionary(NewLabelStatus, UNLOCK_SEQ);
    if (Tree* pending = GetTargetObject(sequences, type, true)) {
        (*pending)[feature] = value;
    }
}

std::optional<std::string> QFPVEProgressionData::GetUnlockFeature(std::string_view type) {
    std::optional<std::string> value;
    return GetUnlockFeature(type, value);
}

// Peeks at the first pending feature of the type without removing it, so callers must follow with
// RemoveUnlockFeature to move on. The value is reset first and stays empty if it is not text,
// while the feature name is still returned.
std::optional<std::string> QFPVEProgressionData::GetUnlockFeature(std::string_view type,
                                                                  std::optional<std::string>& value) {
    value.reset();
    const Tree* pending = GetTargetObject(GetTargetObject(&NewLabelStatus, UNLOCK_SEQ, false), type, false);
    if (!pending || pending->empty()) {
        return std::nullopt;
    }
    const auto& first = *pending->begin();
    if (first.value().is_string()) {
        value = std::string(first.value().as_string());
    }
    // The name is returned as a copy, so it stays valid after the entry has been erased.
    return std::string(first.key());
}

void QFPVEProgressionData::RemoveUnlockFeature(std::string_view type, std::string_view key) {
    if (Tree* pending = GetTargetObject(GetTargetObject(&NewLabelStatus, UNLOCK_SEQ, false), type, false)) {
        pending->erase(key);
    }
}

bool QFPVEProgressionData::ClearAllUnlockFeatures(std::string_view type) {
    bool removed = false;
    // Each pass erases the very feature it was given, so the loop ends once the type is empty.
    // Nothing is saved here; that is left to the caller.
    while (const auto feature = GetUnlockFeature(type)) {
        RemoveUnlockFeature(type, *feature);
        removed = true;
    }
    return removed;
}

void QFPVEProgressionData::ClearAllUnlockFeatures() {
    bool removed = false;
    for (const std::string& type : UnlockSequenceTypes()) {
        // The call stands before the "or" on purpose: the other way round, the first success would
        // cut the test short and leave the remaining types uncleared.
        removed = ClearAllUnlockFeatures(type) || removed;
    }
    // Saves once after all types are done, and only if something was removed, so a call with
    // nothing pending costs no save.
    if (removed && PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}
