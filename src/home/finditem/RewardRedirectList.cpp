/*
 * Builds the list of places where one item can be had. A coroutine runs the search steps one after
 * another, and each step turns its matches into link records collected in one shared list, which
 * is then put in order and handed to a scroller view or to tiles made directly. Two parts depend
 * on the server: the grab bag step suspends the coroutine until a reply or a deadline, while the
 * PVP step sends its request and lets the coroutine go on. A search number ties a PVP reply to the
 * search that asked for it, and a flag tells that reply whether the coroutine will still show the
 * list or the reply must do so itself.
 */
#include "home/finditem/RewardRedirectList.h"

#include <algorithm>
#include <utility>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/finditem/FindDialogueLinks.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/redirects/Redirect.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/LinkedFontSize.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

// The pointer leads into the player's save data and is not owned by the caller. It is null while
// there is no PlayerInfoScript, so callers test it before use.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                           : nullptr;
}

// A null list counts as holding nothing, and null entries inside a list are skipped.
bool HasItem(const std::vector<std::shared_ptr<RewardEntry>>* rewards, const std::string& item) {
    return rewards && std::any_of(rewards->begin(), rewards->end(),
                                  [&item](const auto& r) { return r && r->GetItemID() == item; });
}

bool AnyTableHas(const std::vector<GachaWeightTable*>& tables, const std::string& item) {
    return std::any_of(tables.begin(), tables.end(),
                       [&item](const GachaWeightTable* t) { return t && t->IsItemInTable(item); });
}

// Any pool of the bag holds the item.
bool PoolsHold(const GrabBagData* bag, const std::string& item) {
    for (const GrabBagInfo::PoolGroup& group : GrabBagInfo::GeneratePool(bag, -1)) {
        for (const GrabBagInfo::PoolItemData& poolItem : group.items) {
            if (poolItem.ItemID() == item) {
                return true;
            }
        }
    }
    return false;
}

// The text with the marker standing for the localised name.
std::string Named(std::string text, std::string_view marker, const std::string& nameKey) {
    // The name is passed as a localisation key, not as display text, so it is looked up before it
    // replaces the marker. The text is taken by value, which leaves the caller's copy with its
    // marker for the next name.
    Engine::ReplaceAll(text, marker, OrvCore::OrvLocalization::Get(nameKey));
    return text;
}

bool HardModeOpen() {
    // With no save or no player data the answer is false, so hard mode counts as closed until the
    // player is known.
    const auto* save = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData : nullptr;
    return save && save->PlayerData && save->PlayerData->IsFeatureUnlocked(MenuType::PVEHardMode);
}

} // namespace

int RewardRedirectList::Populate(const std::string& item, bool keepPosition) {
    // The steps read the item from this member rather than from a parameter, so it has to be set
    // before the routine starts. A late PVP reply reads it too, and the search number is what
    // guarantees that it still names the item that reply was asked for.
    itemID = item;
    ++population_;
    // Set before the old routine is stopped, because a stopped routine does not reach its own last
    // line that clears the flag. The new routine clears it when it completes.
    populating_ = true;
    // A second call may come while a search is still waiting on the grab bags. Stopping that
    // routine first keeps two of them from filling the same list.
    StopRoutine(populate_);
    populate_ = StartRoutine(PopulateRoutine(keepPosition));
    // The search spans several frames, so this is the count at this moment and not the final one.
    // Callers that need the full list wait for IsPopulating to turn false, and PVP links may still
    // come after that.
    return LINK_COUNT();
}

void RewardRedirectList::AddLinkData(std::shared_ptr<FindDialogueLinkData> data) {
    // Links enter mItemList only through here and null ones are dropped, so the list holds no null
    // entry. LinkNames relies on this when it dereferences each link without a test.
    if (data) {
        Engine::Ref<RewardRedirectList> self(this);
        // The callback is stored in a record that can be used later than this call, so it captures
        // a handle and tests it instead of capturing a bare this.
        data->DataPopulateCallback = [self](ScrollerTileCellView* cell, ScrollerDataBase* record,
                                            Engine::GameObject* go) {
            if (self) {
                self->PopulateLinkTile(cell, record, go);
            }
        };
        mItemList.push_back(std::move(data));
    }
}

void RewardRedirectList::PopulateLinkTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                          Engine::GameObject* go) {
    // The view passes a general record and a general object. Anything that is not a link record,
    // or an object without a link tile on it, is ignored.
    auto* link = dynamic_cast<FindDialogueLinkData*>(data);
    auto* tile = go ? go->GetComponent<FindDialogueLinkTileScript>() : nullptr;
    if (!link || !tile) {
        return;
    }
    // The tile keeps its link alive: take the list's own handle to the record.
    for (const auto& entry : mItemList) {
        // Records are matched by address, not by content, so two links with the same text stay
        // distinct.
        if (entry.get() == link) {
            tile->Populate(entry);
            return;
        }
    }
    // A record no longer in the list is passed through an aliasing pointer with an empty owner.
    // The tile can read the link but does not keep it alive.
    tile->Populate(std::shared_ptr<FindDialogueLinkData>(std::shared_ptr<FindDialogueLinkData>{}, link));
}

Engine::Routine RewardRedirectList::PopulateRoutine(bool keepPosition) {
    // Cleared before the first wait, so links of the earlier item are gone from the data while the
    // new search runs. Tiles already on screen stay until ShowTiles replaces them.
    mItemList.clear();
    AddOffers();
    // This wait can last up to GRAB_BAG_WAIT_SECONDS, and the steps below do not start before it
    // ends. The order of the steps matters as well: it is the order of the links on screen within
    // the unlocked and the locked group.
    co_await AddGrabBags();
    AddLootBoxes();
    AddRulesEvents();
    AddMissions();
    AddDailyReward();
    AddRoad();
    // Gives the engine a frame after the road search, which goes through the quests of whole
    // campaign books.
    co_await Engine::NextFrame{};
    // Only asked for here: the reply adds its links when it comes.
    AddPVP();
    if (Orv::GameFeatures::FightCardFeature::HasInstance()) {
        AddFightCards();
    }
    AddLimitedTimeTours();
    // Runs after the steps have set bModeLocked on their links. A PVP reply that came in before
    // this point is sorted and shown along with the rest.
    UnlockedFirst(mItemList);
    ShowTiles(keepPosition);
    // Cleared last, with no wait between the sorting and this line. A PVP reply therefore either
    // finds the flag set and leaves the showing to this routine, or finds it clear and refreshes
    // the list itself.
    populating_ = false;
}

// The partition is stable, so the order of the search steps survives. Links A locked, B open, C
// locked, D open become B, D, A, C. A null link counts as locked.
void RewardRedirectList::UnlockedFirst(Links& links) {
    std::stable_partition(links.begin(), links.end(),
                          [](const auto& link) { return link && !link->bModeLocked; });
}

void RewardRedirectList::AddOffers() {
    // The offer ids to look through come from the segmentation manager, so without it this step
    // adds nothing.
    if (!GameSegmentationManager::HasInstance()) {
        return;
    }
    for (OffersData* offer :
         OffersDataManager::Instance().GetOfferList(15, GameSegmentationManager::Instance().allOfferIds)) {
        // An offer that holds the item but is not shown in the store is left out, since its link
        // would lead to nothing the player can see there.
        if (offer && offer->ShowInStore && offer->ContainsItemID(itemID)) {
            AddLinkData(std::make_shared<FindDialogueOfferLinkData>(offer));
        }
    }
}

Engine::Routine RewardRedirectList::AddGrabBags() {
    // The flag lives on the heap and is shared with the callback, because the reply may come after
    // the deadline has passed or after this routine was stopped. The callback ignores its success
    // argument: a failed reply ends the wait too.
    auto done = std::make_shared<bool>(false);
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::Currency, [done](bool) { *done = true; }, true);
    // A reply that never comes leaves the step with the bags already held.
    const double until = Engine::Time::realtimeSinceStartupAsDouble() + GRAB_BAG_WAIT_SECONDS;
    // Ends on whichever comes first. A request made at second 100 waits for its reply until the
    // clock has passed 115.
    Engine::WaitUntil answered{
        [done, until] { return *done || Engine::Time::realtimeSinceStartupAsDouble() > until; }};
    co_await std::move(answered);
    // The bags are read from the manager only after the wait, so those brought by the reply are
    // included. A bag without data cannot be searched and is skipped.
    for (const auto& [id, bag] : GrabBagManager::Instance().purchaseableGrabBags) {
        if (!bag || !bag->Data) {
            continue;
        }
        if (PoolsHold(bag->Data, itemID)) {
            AddLinkData(std::make_shared<FindDialogueGrabBagLinkData>(bag->Data));
        }
    }
}

// The search covers the brackets of all segments, without regard to the player's own rank or
// segment. One match is enough to end it.
bool RewardRedirectList::LeaderboardGives(const RBEEventData& event, const std::string& item) {
    if (!event.SegmentData) {
        return false;
    }
    for (const auto& segment : event.SegmentData->SegmentEntries) {
        if (!segment || !segment->LeaderboardReward) {
            continue;
        }
        for (const auto& bracket : segment->LeaderboardReward->LeaderboardEntries) {
            if (bracket && HasItem(&bracket->RewardEntries, item)) {
                return true;
            }
        }
    }
    return false;
}

bool RewardRedirectList::MilestoneGives(const RBEEventData& event, const RBEUser* progress,
                                        const std::string& item) {
    // Claimable milestones come first and are not compared with the score. They are already
    // reached, so the search for higher rungs below would pass over them.
    if (progress) {
        for (const RBEMilestoneEntry* claimable : progress->ClaimableMilestones) {
            if (claimable && HasItem(&claimable->RewardEntries, item)) {
                return true;
            }
        }
    }
    // A player with no record for the event is taken to have a score of 0, so the rungs above 0
    // are still ahead.
    const int score = progress ? progress->Score : 0;
    if (!event.SegmentData) {
        return false;
    }
    for (const auto& segment : event.SegmentData->SegmentEntries) {
        if (!segment || !segment->MilestoneReward) {
            continue;
        }
        for (const auto& rung : segment->MilestoneReward->MilestoneEntries) {
            // The comparison is strict. At a score of 500 the rung at 500 is passed over and the
            // one at 600 is looked at; the rung at 500 can still count through the claimable list
            // above.
            if (rung && rung->MilestonePoint > score && HasItem(&rung->RewardEntries, item)) {
                return true;
            }
        }
    }
    return false;
}

void RewardRedirectList::AddRulesEvents() {
    RBEManager& rbe = RBEManager::Instance();
    // Events are sorted into three groups first so that the links come out group by group: those
    // giving the item both ways, then leaderboard only, then milestone only. An event lands in one
    // group at most and so gets one link.
    std::vector<std::shared_ptr<RBEEventData>> board, milestones, both;
    for (const auto& event : rbe.lastRBEEvents) {
        if (!event) {
            continue;
        }
        const bool onBoard = LeaderboardGives(*event, itemID);
        // MilestoneGives does not keep the raw pointer, so the handle returned by GetRBEUser needs
        // to last only for this statement.
        const bool onLadder = MilestoneGives(*event, rbe.GetRBEUser(event->ID()).get(), itemID);
        if (onBoard && onLadder) {
            both.push_back(event);
        } else if (onBoard) {
            board.push_back(event);
        } else if (onLadder) {
            milestones.push_back(event);
        }
    }
    auto add = [this](const std::vector<std::shared_ptr<RBEEventData>>& events, const char* key) {
        for (const auto& event : events) {
            AddLinkData(std::make_shared<FindDialogueRBELinkData>(
                event, Named(OrvCore::OrvLocalization::Get(key), "<RBEName>", event->EventName)));
        }
    };
    add(both, "!!FIND_REDIRECT_RBE_BOTH");
    add(board, "!!FIND_REDIRECT_RBE_LEADERBOARD");
    add(milestones, "!!FIND_REDIRECT_RBE_MILESTONE");
}

void RewardRedirectList::AddMissions() {
    RBEManager& rbe = RBEManager::Instance();
    // One search serves both tabs, which differ in their event list, progress list and text key.
    // It matches a player's progress to an event by id, since the two lists are separate.
    auto search = [this](const RBEEventList& events, const RBEUserList& progress,
                         FindDialogueMissionLinkData::Tab tab, const char* key) {
        const std::string text = OrvCore::OrvLocalization::Get(key);
        // A text that names no mission says the same for each: one link is enough.
        const bool named = text.find("<MissionName>") != std::string::npos;
        for (const auto& event : events) {
            if (!event) {
                continue;
            }
            const auto user = std::find_if(progress.begin(), progress.end(), [&event](const auto& u) {
                return u && u->EventID == event->ID();
            });
            // An event without a progress record is searched with null, which MilestoneGives
            // treats as a score of 0.
            if (!MilestoneGives(*event, user == progress.end() ? nullptr : user->get(), itemID)) {
                continue;
            }
            AddLinkData(std::make_shared<FindDialogueMissionLinkData>(
                event, tab, named ? Named(text, "<MissionName>", event->EventName) : text));
            // Leaves the lambda only, so the achievements are still searched after the missions
            // have stopped at their single link.
            if (!named) {
                return;
            }
        }
    };
    search(rbe.lastMissions, rbe.lastMissionsUserData, FindDialogueMissionLinkData::Tab::Missions,
           "!!FIND_REDIRECT_DAILY_MISSION_MILESTONE");
    search(rbe.lastAchievements, rbe.lastAchievementsUserData, FindDialogueMissionLinkData::Tab::Achievements,
           "!!FIND_REDIRECT_ACHIEVEMENT_MILESTONE");
}

void RewardRedirectList::AddLootBoxes() {
    // Loot events whose id is on this list get no link, even when they hold the item.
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
    // The progress number is used as the first day to look up. With a value of 3 the loop below
    // checks days 3 to 10.
    const int first = save->PlayerData->DailyRewardNotificationProgress;
    // This day and the seven after it.
    for (int day = first; day < first + 8; ++day) {
        const DailyRewardData* row = DailyRewardDataManager::Instance().GetRewardData(day);
        // A day without a row does not end the scan, so a gap in the table does not hide later
        // days.
        if (!row) {
            continue;
        }
        for (const auto& entry : row->DailyRewardEntries) {
            if (HasItem(&entry.RewardEntries, itemID)) {
                AddLinkData(std::make_shared<FindDialogueDailyRewardLinkData>(day));
                // Stops at the first day that gives the item, so the calendar adds one link at
                // most, for the nearest day.
                return;
            }
        }
    }
}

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
            // The second test guards the index used just below: a league may hold quests for fewer
            // difficulties than the game has.
            if (!MiscParams::Instance().IsDifficultyOpen(d, *league) ||
                d >= int(league->QuestsWithDifficulty.size())) {
                continue;
            }
            for (QuestData* quest : league->QuestsWithDifficulty[std::size_t(d)]) {
                if (!quest) {
                    continue;
                }
                // Starts below zero so that a quest with no known star count is treated as
                // unstarred, as happens for each quest when there is no progress data.
                int stars = -1;
                if (progress) {
                    progress->GetQuestStarCount(d, quest, stars);
                }
                // Guaranteed drops count only until the first star, while the weight tables count
                // whatever the stars. For a quest with 2 stars, an item found only among the
                // guaranteed drops gives no match, but the same item in a weight table does.
                const bool gives = (stars < 1 && HasItem(quest->GuaranteedDrops(), item)) ||
                                   AnyTableHas(quest->WeightsTables(), item) ||
                                   AnyTableHas(quest->BaseRewardWeightsTables(), item);
                if (gives) {
                    // A quest that gives the item at two difficulties is added twice, once for
                    // each. The last two fields stay at -1 because they are used for fight cards
                    // only.
                    found.push_back({quest, d, stars >= 1, -1, -1});
                }
            }
        }
    }
    return found;
}

void RewardRedirectList::SortByRecommendedTalent(std::vector<RedirectQuest>& quests) {
    // The scores fill a quest's caches on first use: they are all taken here, before sorting.
    std::vector<std::pair<int, std::size_t>> keys;
    keys.reserve(quests.size());
    for (std::size_t i = 0; i < quests.size(); ++i) {
        // A null quest gets a score of 0 instead of being dropped, so the result has as many
        // entries as the input.
        keys.emplace_back(quests[i].q ? quests[i].q->GetRecommendedTalentScore(false) : 0, i);
    }
    // Only the score is compared, and equal scores keep the order they came in. Scores 300, 100,
    // 300 at positions 0, 1, 2 give the order 1, 0, 2.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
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
        // A book is skipped as a whole when it is empty or when its first chapter is League_FTUE.
        // If the first chapter is null, the book is kept and its other chapters are tested one by
        // one.
        if (chapters.empty() || (chapters.front() && chapters.front()->ID() == "League_FTUE")) {
            continue;
        }
        for (LeagueData* league : chapters) {
            // Of the remaining chapters only active ones on the main quest line are searched.
            // Event and daily leagues are left to AddLimitedTimeTours.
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
        // While hard mode is closed, quests above difficulty 0 are left out altogether rather than
        // listed as locked.
        if (candidate.difficulty >= 1 && !hardOpen) {
            continue;
        }
        auto link = std::make_shared<FindDialoguePVELinkData>(candidate.q, candidate.difficulty, itemID);
        // The lock is decided for each quest and difficulty. Without progress data no quest can be
        // shown to be unlocked, so the link is marked locked.
        link->bModeLocked = !(
            progress && progress->IsQuestUnlocked(candidate.difficulty, candidate.q, candidate.q->League()));
        AddLinkData(std::move(link));
    }
}

bool RewardRedirectList::RewardGives(const RewardEntry* reward, const std::string& item) {
    if (!reward) {
        return false;
    }
    if (reward->GetItemID() == item) {
        return true;
    }
    // The item did not match directly, so the reward can now count only as a bag token. A reward
    // with no item, or an item with no currency, ends here with false.
    const CurrencyData* token = reward->ItemRewarded ? reward->ItemRewarded->Currency : nullptr;
    if (!token || token->CurrencyCategory() != CurrencyCategoryEnum::BagToken) {
        return false;
    }
    // This goes one level deep: the pools are compared by item id, so a token found inside a bag
    // is not opened in turn.
    return PoolsHold(GrabBagManager::Instance().GetFirstGrabBagInfoByTokenID(token->ID(), false), item);
}

const PVPMilestoneEntry* RewardRedirectList::PVPMilestoneFor(const PVPMilestoneRewardData& table, int fame,
                                                             const std::string& item) {
    for (const PVPMilestoneEntry& milestone : table.MilestoneEntries) {
        // A milestone exactly at the player's fame still counts, unlike in MilestoneGives. With a
        // fame of 1200, the entry at 1000 is skipped and the one at 1200 is searched. The result
        // points into the table, so it is valid only as long as the table is.
        if (milestone.FamePointRequired < fame) {
            continue;
        }
        for (const auto& reward : milestone.RewardEntries) {
            if (RewardGives(reward.get(), item)) {
                return &milestone;
            }
        }
    }
    return nullptr;
}

const PVPLeaderboardEntry* RewardRedirectList::PVPLeaderboardFor(const PVPLeaderboardRewardData& table,
                                                                 const std::string& leagueId,
                                                                 const std::string& item) {
    bool reached = false;
    for (const PVPLeaderboardEntry& entry : table.Entries) {
        // Once the player's league is met the flag stays set for the rest of the table. With
        // entries A, B, C and the player in B, A is passed over and then B and C are searched.
        reached = reached || entry.LeaderboardID == leagueId;
        if (!reached) {
            continue;
        }
        for (const auto& reward : entry.RewardEntries) {
            if (RewardGives(reward.get(), item)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

void RewardRedirectList::AddPVP() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus =
        OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // Asked for even while the PVP hub is locked: its rewards are then listed as locked places.
    if (!manager || !manager->session || !bus) {
        return;
    }
    // Copied now because population_ may have moved on by the time the reply comes. AddPVPLinks
    // compares the two.
    const int population = population_;
    Engine::Ref<RewardRedirectList> self(this);
    auto getPVP = [self, population] {
        // This may run much later, from the reply to the tournaments request, so the list and the
        // session are looked up and tested again instead of reusing the pointers from above.
        SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        if (!self || !sessions || !sessions->session) {
            return;
        }
        Multiplayer::Multiplayer::ExecuteBlockingGetPVPData(
            *sessions->session, [self, population](bool success, const Engine::Json::Object*) {
                if (RewardRedirectList* list = self.Get(); list && success) {
                    list->AddPVPLinks(population);
                }
            });
    };
    // The PVP data is asked for only when a running tournament is known. If none is, the
    // tournaments are requested first and the data request follows from that reply.
    if (bus->lastActiveTournamentEntry) {
        getPVP();
        return;
    }
    auto op = Multiplayer::Multiplayer::GetTournaments(
        *manager->session, [getPVP](bool, const Engine::Json::Object*) {
            // The reply's success argument is not used. What decides is whether a running
            // tournament is known afterwards; with none, the search simply gets no PVP links.
            if (OrvCore::KQMultiplayer::HasInstance() &&
                OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry) {
                getPVP();
            }
        });
    if (!op) {
        return;
    }
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_TOURNAMENTS, nullptr, op);
    op->Execute();
}

void RewardRedirectList::AddPVPLinks(int population) {
    // If the player has searched for another item since, itemID already names that one, and adding
    // links here would mix the two searches.
    if (population != population_) {
        Engine::Debug::Log("where to get " + itemID + ": PVP rewards of an earlier search dropped");
        return;
    }
    // Held by its own shared pointer, so the tournament stays alive through this function even if
    // the bus replaces its current entry.
    const std::shared_ptr<PVPTournamentEntry> tournament =
        OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry
                                              : nullptr;
    const std::shared_ptr<QFTournamentPlayerData>& player = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    if (!tournament || !player || !tournament->MilestoneReward) {
        return;
    }
    // Collected apart from mItemList so that the lock is set on each link before it is added, and
    // so that the end of the function can tell whether anything new came in. There are at most two
    // links.
    Links found;
    if (const PVPMilestoneEntry* milestone =
            PVPMilestoneFor(*tournament->MilestoneReward, player->fame, itemID)) {
        found.push_back(std::make_shared<FindDialoguePVPLinkData>(milestone));
    }
    if (tournament->LeaderboardReward) {
        if (const PVPLeaderboardEntry* entry =
                PVPLeaderboardFor(*tournament->LeaderboardReward, player->leagueID, itemID)) {
            found.push_back(std::make_shared<FindDialoguePVPLinkData>(entry));
        }
    }
    const bool locked = !BottomMenuController::IsMenuUnlocked(MenuType::PVPHub);
    for (const auto& link : found) {
        link->bModeLocked = locked;
        AddLinkData(link);
    }
    // A list already shown takes the late links in at once.
    if (!found.empty() && !populating_) {
        // Late links were appended at the end, behind any locked ones, so the list is partitioned
        // again. While the search routine is still running this is left to it, which avoids
        // showing a half-filled list.
        UnlockedFirst(mItemList);
        // The player is looking at the list: it stays where it is.
        ShowTiles(true);
    }
}

void RewardRedirectList::AddFightCards() {
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    if (!feature || !feature->Manager) {
        return;
    }
    std::vector<RedirectQuest> quests;
    for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
        if (!card || !card->League) {
            continue;
        }
        const std::vector<QuestData*>& matches = card->League->Quests;
        // A joined card is searched in the player's tier only.
        const int only = card->Joined() ? card->Tier() - 1 : -1;
        // Ends both loops below, so a card gives at most one link: its first match, going tier by
        // tier from the lowest index.
        bool found = false;
        for (int t = 0; t < int(card->Tiers.size()) && !found; ++t) {
            const FightCardTierData* tier = card->Tiers[std::size_t(t)];
            // The player's tier counts from 1 and the array from 0, so tier 3 selects index 2. For
            // a card not joined the value is -1, and the tiers are searched in turn.
            if (!tier || (only >= 0 && t != only)) {
                continue;
            }
            // The tier's reward lists run parallel to the league's matches: list j belongs to
            // match j. The loop stops at the shorter of the two, which keeps both indexes in
            // range.
            for (std::size_t j = 0; j < tier->Items.size() && j < matches.size() && !found; ++j) {
                // Only the first entry of a match's reward list is looked at. RewardGives also
                // accepts a bag token there whose bag holds the item.
                if (!tier->Items[j].empty() && RewardGives(tier->Items[j].front().reward.get(), itemID)) {
                    quests.push_back({matches[j], 0, false, t, int(j)});
                    found = true;
                }
            }
        }
    }
    // Sorted across the cards, so the match with the lowest recommended talent comes first
    // whichever card it belongs to.
    SortByRecommendedTalent(quests);
    const auto* save = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData : nullptr;
    const bool locked = !(save && save->PlayerData &&
                          save->PlayerData->IsFeatureUnlocked(MenuType::PVECircuitSelect_Missions));
    for (const RedirectQuest& candidate : quests) {
        // The tier handed to the link is the array index, counting from 0.
        auto link = std::make_shared<FindDialogueFightCardLinkData>(candidate.q, candidate.tier, itemID);
        link->bModeLocked = locked;
        AddLinkData(std::move(link));
    }
}

// Uses the same quest search and ordering as the campaign road, but on the active event and daily
// leagues. There is no hard mode filter and no unlock test for single quests: one flag locks or
// unlocks all these links together.
void RewardRedirectList::AddLimitedTimeTours() {
    if (!LeagueDataManager::HasInstance()) {
        return;
    }
    const std::vector<LeagueData*> leagues = LeagueDataManager::Instance().GetActiveEvents(
        true, false, {QuestLineEnum::Event, QuestLineEnum::Daily});
    std::vector<RedirectQuest> quests = GetRedirectQuestInfo(leagues, itemID);
    SortByRecommendedTalent(quests);
    // The tours are locked with the fight-card menu they sit in.
    const auto* save = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData : nullptr;
    const bool locked = !(save && save->PlayerData &&
                          save->PlayerData->IsFeatureUnlocked(MenuType::PVECircuitSelect_Missions));
    for (const RedirectQuest& candidate : quests) {
        auto link = std::make_shared<FindDialogueLTPVELinkData>(candidate.q, candidate.difficulty, itemID);
        link->bModeLocked = locked;
        AddLinkData(std::move(link));
    }
}

void RewardRedirectList::RegisterLinkTileTemplate() {
    static constexpr const char* kPath = "UI/FrontEnd/FindItem/LinkTile";
    // ShowTiles calls this on each refresh of the view, so it has to be repeatable. The template
    // is registered once, and try_emplace below leaves an existing path as it is.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, [] {
            FindDialogueLinkTileScript* tile = FindDialogueLinkTileScript::Create(nullptr, 0);
            Engine::GameObject* go = tile->gameObject();
            go->name = "FindLinkTile";
            // The cell component and the link tile sit on the same object, which is where
            // PopulateLinkTile looks for the tile when the view fills a cell.
            go->AddComponent<ScrollerTileCellView>();
            // A tile and the gap below it.
            go->AddComponent<Engine::LayoutElement>()->SetMinHeight(130);
            return go;
        });
    }
    UIPrefabs::Paths.try_emplace("frontEnd_find_item_tile", kPath);
}

void RewardRedirectList::ShowTiles(bool keepPosition) {
    if (MultiViewScrollerController* view = mMultiScroller.Get()) {
        RegisterLinkTileTemplate();
        // Set before Reset so that the flag is in place when the view resets.
        view->SetPositionOnResetFlag(keepPosition);
        view->SetData(ScrollerController::Records(mItemList.begin(), mItemList.end()));
        view->Reset();
        // An earlier label routine may still be waiting for enough tiles. It is stopped so that
        // only one routine at a time sets the linked font size.
        StopRoutine(linkLabels_);
        linkLabels_ = StartRoutine(LinkTileLabels());
        return;
    }
    for (const auto& tile : tiles_) {
        if (tile) {
            // The old tiles are destroyed before the new ones are made, but they stay in the
            // container until the frame ends. LinkTileLabels waits a frame for that reason.
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tiles_.clear();
    // With neither a view nor a container the links are kept as data only, and LinkNames and
    // Entries still give them.
    if (!container) {
        return;
    }
    int index = 0;
    for (const auto& link : mItemList) {
        FindDialogueLinkTileScript* tile = FindDialogueLinkTileScript::Create(container.Get(), index++);
        tile->Populate(link);
        tiles_.emplace_back(tile);
    }
    StopRoutine(linkLabels_);
    linkLabels_ = StartRoutine(LinkTileLabels());
}

Engine::Routine RewardRedirectList::LinkTileLabels() {
    // The replaced tiles go at the end of the frame; count only the new ones.
    co_await Engine::NextFrame{};
    // The view's cells sit in its container; without a view, the tiles in the list's own.
    auto where = [this]() -> Engine::Transform* {
        // Looked up afresh on each pass of the loop below, since the view or its root may not be
        // there yet when the routine starts.
        if (mMultiScroller) {
            Engine::GameObject* root = mMultiScroller->GetContainerRoot();
            return root ? root->transform() : nullptr;
        }
        return container.Get();
    };
    // With one or two children this keeps waiting, one frame at a time, until more are added or
    // ShowTiles stops the routine. Three children are enough to go on.
    while (!where() || where()->childCount() <= 2) {
        co_await Engine::NextFrame{};
    }
    Engine::Transform* cells = where();
    std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>> labels;
    for (int i = 0; i < cells->childCount(); ++i) {
        auto* tile = cells->GetChild(i)->gameObject()->GetComponent<FindDialogueLinkTileScript>();
        // Children without a link tile, or whose description is another kind of label, give null
        // here and are left out of the group.
        auto* label = tile ? dynamic_cast<RGlyph::OrvRichGlyphLabel*>(tile->description.Get()) : nullptr;
        const bool seen =
            std::any_of(labels.begin(), labels.end(), [label](const auto& l) { return l.Get() == label; });
        if (label && !seen) {
            labels.emplace_back(label);
        }
    }
    // Removed at once rather than at the end of the frame, so the old component and its labels do
    // not overlap with the new one.
    if (auto* previous = GetComponent<LinkedFontSize>()) {
        Engine::Object::DestroyImmediate(previous);
    }
    auto* linked = gameObject()->AddComponent<LinkedFontSize>();
    linked->linkedLabels = std::move(labels);
    // Called after the labels are assigned, so that it has them to work on.
    linked->Init();
}

std::vector<std::string> RewardRedirectList::LinkNames() const {
    std::vector<std::string> names;
    for (const auto& link : mItemList) {
        // Each name is the kind of link, a space, and the redirect's target; a link without a
        // redirect gets a dash in place of the target.
        names.push_back(std::string(FindDialogueLinkData::KindName(link->LinkType)) + " " +
                        (link->redirect ? link->redirect->Target() : std::string("-")));
    }
    return names;
}
