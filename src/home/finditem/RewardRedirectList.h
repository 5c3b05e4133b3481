// The where-to-get list placed inside a screen: for one item id it searches the places that can
// give the player that item now (offers, grab bags, loot boxes, rules-based events, missions and
// achievements, the daily reward calendar, the campaign road, PVP rewards, the running fight
// cards and the limited-time tours) and
// shows one link tile per place found, unlocked places first.
//
// The campaign's quests are ordered by their recommended talent. Those scores build a quest's
// waves and items on first use, so every key is computed here, on the main thread, before the
// sort, which then only compares numbers. That sort stays on the main thread too: handed to a
// worker and polled once a frame, the frame on which the list is complete would depend on how the
// machine schedules threads, and runs stepped frame by frame would no longer repeat exactly. The PVP rewards
// come with the server's reply, which may arrive after the list is shown: they join the search they were
// asked for, and the view is refreshed; a reply for an earlier search is dropped.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "home/finditem/FindDialogueLinks.h"
#include "navigation/HomeHooks.h"

namespace Engine {
class Transform;
}
class LeagueData;
class QuestData;
class PVPLeaderboardEntry;
class PVPLeaderboardRewardData;
class PVPMilestoneEntry;
class PVPMilestoneRewardData;
class RBEEventData;
class RewardEntry;
class RBEUser;

class RewardRedirectList : public HomeHooks::RedirectList {
public:
    // A quest that can give the item: its difficulty and whether it already has a star.
    struct RedirectQuest {
        QuestData* q = nullptr;
        int difficulty = 0;
        bool locked = false;
        int tier = -1;
        int quest_index = -1;
    };
    using Links = std::vector<std::shared_ptr<FindDialogueLinkData>>;

    // container (where the link tiles go without a view), mMultiScroller (the view) and itemID
    // are declared with the list the find-item screens see (HomeHooks::RedirectList).

    // Starts the search; the number of links found by the time it returns.
    int Populate(const std::string& item, bool keepPosition) override;
    bool IsPopulating() const override { return populating_; }
    int LINK_COUNT() const override { return int(mItemList.size()); }
    std::vector<std::string> LinkNames() const override;
    const Links& Entries() const { return mItemList; }
    const std::vector<Engine::Ref<FindDialogueLinkTileScript>>& Tiles() const { return tiles_; }

    void AddLinkData(std::shared_ptr<FindDialogueLinkData> data);
    // Every link's cell fill: a link cell with a tile shows the link.
    void PopulateLinkTile(ScrollerTileCellView* cellview, ScrollerDataBase* data, Engine::GameObject* go);

    // The quests of the leagues (in order, difficulty by difficulty) that give the item: unstarred
    // ones with it among their guaranteed drops, and any with it in a loot or base table.
    static std::vector<RedirectQuest> GetRedirectQuestInfo(const std::vector<LeagueData*>& leagues,
                                                           const std::string& item);
    // Orders by the quests' recommended talent, lowest first, the keys taken once each.
    static void SortByRecommendedTalent(std::vector<RedirectQuest>& quests);
    // Moves the unlocked links to the front, keeping the order within each group.
    static void UnlockedFirst(Links& links);
    // A reward of a leaderboard bracket of any of the event's segments is the item.
    static bool LeaderboardGives(const RBEEventData& event, const std::string& item);
    // A milestone the player can claim gives the item, else one still ahead of the player's score
    // (a milestone at the score counts as reached) in any segment.
    static bool MilestoneGives(const RBEEventData& event, const RBEUser* progress, const std::string& item);
    // The reward is the item, or a bag token whose running bag's pools hold it.
    static bool RewardGives(const RewardEntry* reward, const std::string& item);
    // The first fame milestone not below the player's fame whose reward gives the item.
    static const PVPMilestoneEntry* PVPMilestoneFor(const PVPMilestoneRewardData& table, int fame,
                                                    const std::string& item);
    // From the player's league down the table, the first league reward that gives the item; none
    // when no entry is the player's league.
    static const PVPLeaderboardEntry* PVPLeaderboardFor(const PVPLeaderboardRewardData& table,
                                                        const std::string& leagueId, const std::string& item);
    // Takes the PVP rewards of the running tournament in for the search of that number; a later
    // search has replaced it when the number is not the current one, and nothing is added.
    void AddPVPLinks(int population);
    int Population() const { return population_; }
    // Registers the link cell template the view's records name ("frontEnd_find_item_tile").
    static void RegisterLinkTileTemplate();
    // How long the grab bag step waits for the bags on offer before it takes what it holds.
    static constexpr float GRAB_BAG_WAIT_SECONDS = 15.0f;

private:
    Engine::Routine PopulateRoutine(bool keepPosition);
    void AddOffers();
    Engine::Routine AddGrabBags();
    void AddRulesEvents();
    void AddMissions();
    void AddLootBoxes();
    void AddDailyReward();
    void AddRoad();
    void AddPVP();
    void AddFightCards();
    void AddLimitedTimeTours();
    // Hands the links to the view (keeping its position when asked), or makes the tiles.
    void ShowTiles(bool keepPosition);
    // Gives the shown tiles' descriptions one font size once there are more than two of them.
    Engine::Routine LinkTileLabels();

    Links mItemList;
    std::vector<Engine::Ref<FindDialogueLinkTileScript>> tiles_;
    bool populating_ = false;
    // The number of the search under way or last made.
    int population_ = 0;
    Engine::RoutineHandle populate_;
    Engine::RoutineHandle linkLabels_;
};
