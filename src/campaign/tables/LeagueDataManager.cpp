/*
 * Indexes the league rows by book and answers queries over them: which are active, how strong
 * their opponents are, and which difficulties can open. Rows enter the index through
 * AddToBookIndex while the table is read. Quest lists are sorted later, when the session raises
 * loadingDataFinishedEvent, through a subscription this object renews and drops. Queries about
 * current leagues go through LeagueData::Active(), which may recompute a league's availability, so
 * they are not pure reads. Logging a league as seen leads on to a recount of the three badges.
 */
#include "campaign/CampaignFeatureHooks.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"

#include <algorithm>

#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/LimitedTimeLeagueManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/MiscParams.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "core/StackCountManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/tutorial/TutorialHooks.h"

// The header declares both instantiations extern, so these two lines supply the template code for
// users of the table; without them linking fails.
template class OrvCore::DataManagerCore<LeagueDataManager, LeagueData>;
template class OrvCore::DataManager<LeagueDataManager, LeagueData>;

namespace {

// The power of every filled opponent slot of every wave of the quest.
int OpponentTalent(const QuestData& quest) {
    // Adds Talent over waves and slots. Empty slots are skipped, and a quest without waves gives
    // 0.
    int sum = 0;
    if (const auto* waves = quest.Waves()) {
        for (const WaveData& wave : *waves) {
            for (const QuestLoadoutData* loadout : wave.Loadouts) {
                if (loadout) {
                    sum += QuestData::CharacterFromLoadout(*loadout)->Talent;
                }
            }
        }
    }
    return sum;
}

// Division rounded up, for a positive divisor; both callers check the team size first. 10 by 3
// becomes 12 / 3 = 4. For a negative value, C++ division truncates toward zero, which is already
// the ceiling: -7 / 3 is -2.
int CeilDiv(int value, int divisor) {
    return value >= 0 ? (value + divisor - 1) / divisor : value / divisor;
}

} // namespace

LeagueDataManager::LeagueDataManager() {
    AddDependency(MapNodeTemplateDataManager::Instance());
    AddDependency(LeagueRewardDataManager::Instance());
    SubscribeToDataLoaded();
}

LeagueDataManager::~LeagueDataManager() {
    // The subscribed lambda holds this, so it must not outlive the table. The session can be gone
    // before the table, hence the instance check.
    if (sortSubscription_ && SessionManager::HasInstance()) {
        SessionManager::Instance()->loadingDataFinishedEvent.Unsubscribe(sortSubscription_);
    }
}

// Can be called repeatedly: an earlier token is released first, so one event leads to one sort.
// Without a session it does nothing, and PostLoad gives it a second chance.
void LeagueDataManager::SubscribeToDataLoaded() {
    if (!SessionManager::HasInstance()) {
        return;
    }
    auto& finished = SessionManager::Instance()->loadingDataFinishedEvent;
    if (sortSubscription_) {
        finished.Unsubscribe(sortSubscription_);
    }
    sortSubscription_ = finished.Subscribe([this] { SortQuests(); });
}

// The linear search over a vector keeps books in order of first appearance and chapters in file
// order, which the story queries rely on when they take front() as the first chapter. Duplicates
// are not checked for, so a row must be filed once per load.
void LeagueDataManager::AddToBookIndex(LeagueData* league) {
    if (!league->IsBook()) {
        nonBookData_.push_back(league);
        return;
    }
    for (auto& [bookId, chapters] : bookDict_) {
        if (bookId == league->BookID) {
            chapters.push_back(league);
            return;
        }
    }
    bookDict_.emplace_back(league->BookID, std::vector<LeagueData*>{league});
}

void LeagueDataManager::PostLoad() {
    DataManager::PostLoad();
    // The session may have been made after the table: the subscription is taken again, once.
    SubscribeToDataLoaded();
    if (LimitedTimeLeagueManager* monitor = LimitedTimeLeagueManager::Instance()) {
        monitor->Init();
    }
}

void LeagueDataManager::Unload() {
    DataManager::Unload();
    // The index holds plain pointers to rows and AddToBookIndex only appends, so a reload without
    // this clearing would list chapters twice beside stale pointers.
    bookDict_.clear();
    nonBookData_.clear();
    if (LimitedTimeLeagueManager* monitor = LimitedTimeLeagueManager::FindInstance()) {
        monitor->Stop();
    }
}

std::vector<LeagueData*> LeagueDataManager::GetActiveEvents(bool onlyLimitedTime, bool onePerBook,
                                                            const std::vector<QuestLineEnum>& questLines) {
    std::vector<LeagueData*> events;
    for (LeagueData* league : GetDatabase()) {
        if (onlyLimitedTime && !league->LimitedTimeLeague()) {
            continue;
        }
        if (!questLines.empty() &&
            std::find(questLines.begin(), questLines.end(), league->QuestLine) == questLines.end()) {
            continue;
        }
        // Compares with leagues already kept, not with those merely passed over. If chapter 1 is
        // closed and chapters 2 and 3 are open, chapter 2 represents the book and chapter 3 is
        // dropped.
        if (onePerBook && league->IsBook() &&
            std::any_of(events.begin(), events.end(),
                        [&](const LeagueData* kept) { return kept->BookID == league->BookID; })) {
            continue;
        }
        // Asked last because it may recompute availability; leagues rejected by the filters above
        // are not refreshed by this call.
        if (league->Active()) {
            events.push_back(league);
        }
    }
    return events;
}

LeagueData* LeagueDataManager::GetCurrentDailyPvEEvent() {
    if (!HasInstance()) {
        return nullptr;
    }
    const auto daily = Instance().GetActiveEvents(true, false, {QuestLineEnum::Daily});
    return daily.empty() ? nullptr : daily.front();
}

std::vector<LeagueData*> LeagueDataManager::GetLeagues(QuestLineEnum questLine) const {
    std::vector<LeagueData*> leagues;
    for (LeagueData* league : GetDatabase()) {
        if (league->QuestLine == questLine) {
            leagues.push_back(league);
        }
    }
    return leagues;
}

// The result points into bookDict_: filing a new book may move the lists, and Unload destroys
// them, so callers should not keep it across a reload. Null means an unknown book or no table, and
// GetActiveChapterCountInBook accepts that null as 0.
const std::vector<LeagueData*>* LeagueDataManager::GetLeagueListByBookID(std::string_view bookId) {
    if (!HasInstance()) {
        return nullptr;
    }
    for (const auto& [id, chapters] : Instance().bookDict_) {
        if (id == bookId) {
            return &chapters;
        }
    }
    return nullptr;
}

int LeagueDataManager::GetActiveChapterCountInBook(const std::vector<LeagueData*>* leagues) {
    if (!leagues) {
        return 0;
    }
    return int(
        std::count_if(leagues->begin(), leagues->end(), [](LeagueData* league) { return league->Active(); }));
}

bool LeagueDataManager::IsLeagueActive(LeagueData* league) {
    if (!league) {
        return false;
    }
    // This tutorial rule applies on top of the availability windows. GetActiveEvents asks Active()
    // directly and does not apply it.
    if (league->ID() == "League_FTUE" && TutorialHooks::IsFTUEComplete()) {
        return false;
    }
    return league->Active();
}

bool LeagueDataManager::IsLeaguePlayable(const LeagueData* league) {
    return league && league->IsLeaguePlayable();
}

LeagueData* LeagueDataManager::GetTargetSurvivorStory(std::string_view ssGroupId) {
    if (!HasInstance()) {
        return nullptr;
    }
    // Only the first chapter of each book is examined, so requirements on later chapters, or on a
    // character story outside a book, have no effect here.
    for (const auto& [bookId, chapters] : Instance().bookDict_) {
        LeagueData* first = chapters.empty() ? nullptr : chapters.front();
        if (first && first->QuestLine == QuestLineEnum::Character &&
            std::find(first->LeagueRequirements.begin(), first->LeagueRequirements.end(), ssGroupId) !=
                first->LeagueRequirements.end()) {
            return first;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<CircuitTileCell>> LeagueDataManager::GetSurvivorStoriesProgression() {
    std::vector<std::shared_ptr<CircuitTileCell>> cells;
    if (!HasInstance()) {
        return cells;
    }
    for (const auto& [bookId, chapters] : Instance().bookDict_) {
        LeagueData* first = chapters.empty() ? nullptr : chapters.front();
        if (!first || first->QuestLine != QuestLineEnum::Character) {
            continue;
        }
        auto cell = std::make_shared<CircuitTileCell>();
        // Must be set before GetStarProgress, which receives nothing but the cell and so has no
        // other source for the league.
        cell->League = first;
        CircuitTileCell::GetStarProgress(*cell, false);
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::string LeagueDataManager::GetLeagueNameByID(std::string_view leagueId) {
    if (const LeagueData* league = GetData(leagueId, true)) {
        return league->Name();
    }
    Engine::Debug::LogError("LEAGUE MANAGER - Cannot find ID " + std::string(leagueId));
    return {};
}

// Gives the opponents' total Talent, or with divide its share per player, rounded up: 250 against
// a team of 3 gives 84. A quest not listed in this league at this difficulty gives 0, as does a
// team size of zero when dividing.
int LeagueDataManager::GetQuestPower(int difficulty, const LeagueData* league, const QuestData* quest,
                                     bool divide) const {
    if (!league || !quest || !league->HasDifficulty(difficulty)) {
        return 0;
    }
    const auto& list = league->QuestsWithDifficulty[std::size_t(difficulty)];
    if (std::find(list.begin(), list.end(), quest) == list.end()) {
        return 0;
    }
    const int sum = OpponentTalent(*quest);
    if (!divide) {
        return sum;
    }
    const int teamSize = quest->PlayerTeamSize();
    const int power = teamSize > 0 ? CeilDiv(sum, teamSize) : 0;
    // Negative shares become 0; the undivided sum above is returned without this clamp.
    return power < 1 ? 0 : power;
}

// Returns the highest per-player power among the quests, not a mean: quests at 40, 55 and 70 give
// 70. Quests without a positive team size are left out, and the result is at least 0.
int LeagueDataManager::GetAvarageLeaguePower(int difficulty, const LeagueData* league) const {
    if (!league || !league->HasDifficulty(difficulty)) {
        return 0;
    }
    int highest = 0;
    for (const QuestData* quest : league->QuestsWithDifficulty[std::size_t(difficulty)]) {
        const int teamSize = quest->PlayerTeamSize();
        if (teamSize > 0) {
            highest = std::max(highest, CeilDiv(OpponentTalent(*quest), teamSize));
        }
    }
    return highest;
}

// Chapters of a book share one key, so logging one chapter as seen stamps the whole book.
std::string LeagueDataManager::GetID(const LeagueData* league) {
    if (!league) {
        return {};
    }
    return league->IsBook() ? league->BookID : league->ID();
}

Engine::DateTime LeagueDataManager::GetLastSeenTime(const LeagueData* league) {
    return PlayerInfoScript::GetLastSeenTime(GetID(league));
}

void LeagueDataManager::LogLastSeenTime(const LeagueData* league) {
    // Stored before the recount, so the badges are worked out with the new time in place.
    PlayerInfoScript::LogLastSeenTime(GetID(league));
    UpdateLTPVEStackCount();
}

void LeagueDataManager::UpdateLTPVEStackCount() {
    if (!HasInstance()) {
        return;
    }
    int daily = 0;
    int fightCards = 0;
    int events = 0;
    // One league per book is requested, so a book with several open chapters adds at most one to a
    // badge, and only its first active chapter is asked whether it is new.
    for (LeagueData* league : Instance().GetActiveEvents(
             true, true, {QuestLineEnum::Daily, QuestLineEnum::Event, QuestLineEnum::FightCard})) {
        if (!league->IsNew()) {
            continue;
        }
        switch (league->QuestLine) {
        case QuestLineEnum::Daily:
            ++daily;
            break;
        case QuestLineEnum::Event:
            ++events;
            break;
        case QuestLineEnum::FightCard:
            // Only a league that the fight-card table names has a card to show.
            CampaignFeatureHooks::EnsureInstalled();
            // The hook may be unset even after installation is requested; fight cards then go
            // uncounted.
            if (CampaignFeatureHooks::fightCardOfLeague && CampaignFeatureHooks::fightCardOfLeague(league->ID())) {
                ++fightCards;
            }
            break;
        default:
            break;
        }
    }
    StackCountManager& badges = StackCountManager::Instance();
    // All three are written even at zero, which clears badges left from an earlier count.
    badges.Set(StackCountType::Stack_Battle, daily);
    badges.Set(StackCountType::Stack_Invasion, fightCards);
    badges.Set(StackCountType::Stack_LTPVE, events);
}

// Needs a template bound by LeagueManager, so the answer is false until its Initiate has run, and
// also for a difficulty whose template entry is empty. The range test comes before the calls that
// take the difficulty.
bool LeagueDataManager::CanLeagueUnlock(int difficulty, const LeagueData* league) {
    if (!league || difficulty < 0 || difficulty >= MiscParams::DifficultyTypeCount() || league->IsFightCard ||
        !league->HasDifficulty(difficulty)) {
        return false;
    }
    if (!LeagueManager::HasInstance() ||
        !LeagueManager::Instance()->GetLeagueMapTemplateData(league->ID(), difficulty)) {
        return false;
    }
    return MiscParams::Instance().IsDifficultyOpen(difficulty, *league);
}

bool LeagueDataManager::CanLeagueUnlock(int difficulty, std::string_view leagueId) {
    // An id that yields no row passes null on, which the other overload answers with false.
    return HasInstance() && CanLeagueUnlock(difficulty, Instance().GetData(leagueId, true));
}

void LeagueDataManager::SortQuests() {
    for (LeagueData* league : GetDatabase()) {
        league->SortQuests();
    }
}
