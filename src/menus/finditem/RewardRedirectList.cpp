/*
 * Searches the places that can give one item and shows a tile for each find. Populate starts a
 * routine that asks the store offers, loot events, daily rewards, campaign quests and limited-time
 * tours in turn, each appending links to mItemList; the list is then ordered with unlocked links
 * first and turned into tiles. The two quest sources share GetRedirectQuestInfo to find quests and
 * SortByRecommendedTalent to order them. The work is spread over frames, and populating_ is true
 * until the tiles stand.
 */
#include "menus/finditem/RewardRedirectList.h"

#include <algorithm>
#include <utility>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/MiscParams.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "menus/finditem/FindDialogueLinks.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardEntry.h"
#include "store/offers/OffersDataManager.h"

namespace {

// Null without a player session; GetRedirectQuestInfo then counts a quest as without stars and
// AddRoad marks it locked.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData : nullptr;
}

bool HasItem(const std::vector<std::shared_ptr<RewardEntry>>* rewards, const std::string& item) {
    return rewards && std::any_of(rewards->begin(), rewards->end(),
                                  [&item](const auto& r) { return r && r->GetItemID() == item; });
}

bool AnyTableHas(const std::vector<GachaWeightTable*>& tables, const std::string& item) {
    return std::any_of(tables.begin(), tables.end(),
                       [&item](const GachaWeightTable* t) { return t && t->IsItemInTable(item); });
}

bool HardModeOpen() {
    const auto* save = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData : nullptr;
    return save && save->PlayerData && save->PlayerData->IsFeatureUnlocked(MenuType::PVEHardMode);
}

} // namespace

int RewardRedirectList::Populate(const std::string& item, bool keepPosition) {
    itemID = item;
    populating_ = true;
    // A search still running is stopped first, or two routines would append to the same mItemList.
    StopRoutine(populate_);
    populate_ = StartRoutine(PopulateRoutine(keepPosition));
    return LINK_COUNT();
}

void RewardRedirectList::AddLinkData(std::shared_ptr<FindDialogueLinkData> data) {
    if (data) {
        mItemList.push_back(std::move(data));
    }
}

// Clears the links at the start but leaves the old tiles until ShowTiles, so the previous result
// stays in place meanwhile. The steps read itemID from the member, which works across the frames
// because Populate restarts the routine when it sets a new item.
Engine::Routine RewardRedirectList::PopulateRoutine(bool) {
    mItemList.clear();
    AddOffers();
    co_await Engine::NextFrame{};
    AddLootBoxes();
    AddDailyReward();
    AddRoad();
    co_await Engine::NextFrame{};
    // Places this client has no screens or replies for yet add nothing.
    Engine::Debug::Log("where to get " + itemID +
                       ": grab bags, rules events, missions, achievements, PVP rewards and fight cards are not searched");
    AddLimitedTimeTours();
    UnlockedFirst(mItemList);
    ShowTiles();
    populating_ = false;
}

// Stable, so the order of the sources and of the sorted quests survives in both groups: locked A,
// open B, locked C, open D becomes B, D, A, C. A null link goes with the locked ones.
void RewardRedirectList::UnlockedFirst(Links& links) {
    std::stable_partition(links.begin(), links.end(), [](const auto& link) { return link && !link->bModeLocked; });
}

void RewardRedirectList::AddOffers() {
    if (!GameSegmentationManager::HasInstance()) {
        return;
    }
    for (OffersData* offer :
         OffersDataManager::Instance().GetOfferList(15, GameSegmentationManager::Instance().allOfferIds)) {
        if (offer && offer->ShowInStore && offer->ContainsItemID(itemID)) {
            AddLinkData(std::make_shared<FindDialogueOfferLinkData>(offer));
        }
    }
}

void RewardRedirectList::AddLootBoxes() {
    const auto& excluded = MiscParams::LootRedirectExcludeList();
    for (const GachaEventStatus& status : GachaMainController::GetAvailableLootEvents(false)) {
        GachaEventData* event = status.Event;
        if (event && std::find(excluded.begin(), excluded.end(), event->ID()) == excluded.end() &&
            event->ContainsItemID(itemID)) {
            AddLinkData(std::make_shared<FindDialogueLootLinkData>(event));
        }
    }
}

void RewardRedirectList::AddDailyReward() {
    const auto* save = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData : nullptr;
    if (!save || !save->PlayerData) {
        return;
    }
    // A stored progress of 3 searches days 3 to 10. The first day that has the item ends the
    // search, so at most one daily link is added; a day without a row is skipped.
    const int first = save->PlayerData->DailyRewardNotificationProgress;
    // This day and the seven after it.
    for (int day = first; day < first + 8; ++day) {
        const DailyRewardData* row = DailyRewardDataManager::Instance().GetRewardData(day);
        if (!row) {
            continue;
        }
        for (const auto& entry : row->DailyRewardEntries) {
            if (HasItem(&entry.RewardEntries, itemID)) {
                AddLinkData(std::make_shared<FindDialogueDailyRewardLinkData>(day));
                return;
            }
        }
    }
}

// Goes through each league at each open difficulty and returns the quests that can give the item,
// with a separate entry for each difficulty that matches. The q of an entry is never null, which
// AddRoad relies on when it reads the quest's league.
std::vector<RewardRedirectList::RedirectQuest>
RewardRedirectList::GetRedirectQuestInfo(const std::vector<LeagueData*>& leagues, const std::string& item) {
    std::vector<RedirectQuest> found;
    QFPVEProgressionData* progress = Progress();
    const int difficulties = MiscParams::DifficultyTypeCount();
    for (LeagueData* league : leagues) {
        if (!league) {
            continue;
        }
        for (int d = 0; d < difficulties; ++d) {
            // A league may have fewer difficulty lists than there are difficulties; the size check
            // keeps the index below in range.
            if (!MiscParams::Instance().IsDifficultyOpen(d, *league) ||
                d >= int(league->QuestsWithDifficulty.size())) {
                continue;
            }
            for (QuestData* quest : league->QuestsWithDifficulty[std::size_t(d)]) {
                if (!quest) {
                    continue;
                }
                // The -1 stands when there is no progress data and counts like 0 stars.
                int stars = -1;
                if (progress) {
                    progress->GetQuestStarCount(d, quest, stars);
                }
                // Guaranteed drops count only until the quest has its first star, the weight
                // tables at any time: with 2 stars, an item found only among the guaranteed drops
                // does not list the quest, with 0 stars it does.
                const bool gives = (stars < 1 && HasItem(quest->GuaranteedDrops(), item)) ||
                                   AnyTableHas(quest->WeightsTables(), item) ||
                                   AnyTableHas(quest->BaseRewardWeightsTables(), item);
                if (gives) {
                    found.push_back({quest, d, stars >= 1, -1, -1});
                }
            }
        }
    }
    return found;
}

// Sorts ascending by score through a list of score and index pairs, and equal scores keep their
// order: scores 300, 100, 300 give the indices 1, 0, 2. Each score is computed once, and the
// comparison reads only the stored numbers.
void RewardRedirectList::SortByRecommendedTalent(std::vector<RedirectQuest>& quests) {
    // The scores fill a quest's caches on first use: they are all taken here, before sorting.
    std::vector<std::pair<int, std::size_t>> keys;
    keys.reserve(quests.size());
    for (std::size_t i = 0; i < quests.size(); ++i) {
        keys.emplace_back(quests[i].q ? quests[i].q->GetRecommendedTalentScore(false) : 0, i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RedirectQuest> sorted;
    sorted.reserve(quests.size());
    for (const auto& [key, index] : keys) {
        sorted.push_back(quests[index]);
    }
    quests = std::move(sorted);
}

void RewardRedirectList::AddRoad() {
    if (!LeagueDataManager::HasInstance()) {
        return;
    }
    std::vector<LeagueData*> leagues;
    for (const auto& [bookId, chapters] : LeagueDataManager::Instance().BookDict()) {
        // The whole book is left out when its first chapter is League_FTUE, not just that chapter.
        if (chapters.empty() || (chapters.front() && chapters.front()->ID() == "League_FTUE")) {
            continue;
        }
        for (LeagueData* league : chapters) {
            if (league && league->Active() && league->QuestLine == QuestLineEnum::Main) {
                leagues.push_back(league);
            }
        }
    }
    std::vector<RedirectQuest> quests = GetRedirectQuestInfo(leagues, itemID);
    SortByRecommendedTalent(quests);
    QFPVEProgressionData* progress = Progress();
    const bool hardOpen = HardModeOpen();
    for (const RedirectQuest& candidate : quests) {
        // Harder quests are dropped while hard mode is closed, whereas a quest the player has not
        // unlocked is kept below as a locked link.
        if (candidate.difficulty >= 1 && !hardOpen) {
            continue;
        }
        auto link = std::make_shared<FindDialoguePVELinkData>(candidate.q, candidate.difficulty, itemID);
        link->bModeLocked =
            !(progress && progress->IsQuestUnlocked(candidate.difficulty, candidate.q, candidate.q->League()));
        AddLinkData(std::move(link));
    }
}

void RewardRedirectList::AddLimitedTimeTours() {
    if (!LeagueDataManager::HasInstance()) {
        return;
    }
    const std::vector<LeagueData*> leagues =
        LeagueDataManager::Instance().GetActiveEvents(true, false, {QuestLineEnum::Event, QuestLineEnum::Daily});
    std::vector<RedirectQuest> quests = GetRedirectQuestInfo(leagues, itemID);
    SortByRecommendedTalent(quests);
    // The tours are locked with the fight-card menu they sit in.
    const auto* save = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData : nullptr;
    // One answer serves all tours, and missing save data counts as locked.
    const bool locked = !(save && save->PlayerData && save->PlayerData->IsFeatureUnlocked(MenuType::PVECircuitSelect_Missions));
    for (const RedirectQuest& candidate : quests) {
        auto link = std::make_shared<FindDialogueLTPVELinkData>(candidate.q, candidate.difficulty, itemID);
        link->bModeLocked = locked;
        AddLinkData(std::move(link));
    }
}

void RewardRedirectList::ShowTiles() {
    // Tiles are rebuilt rather than reused, and the old ones go before the container check, so a
    // list without a container ends with none.
    for (const auto& tile : tiles_) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tiles_.clear();
    if (!container) {
        return;
    }
    int index = 0;
    for (const auto& link : mItemList) {
        FindDialogueLinkTileScript* tile = FindDialogueLinkTileScript::Create(container.Get(), index++);
        tile->Populate(link);
        tiles_.emplace_back(tile);
    }
}
