// The find-item dialogue and its where-to-get list: the health pack's bank increase never divides
// by a ratio that is not positive, a dialogue left by its frame tells its caller false once, the
// unlocked places are listed first, a reward gives an item itself or through a bag token, and PVP
// rewards that arrive late join the search they were asked for and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/finditem/FindDialogueLinks.h"
#include "home/finditem/RewardRedirectList.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "navigation/TopMenuTitleBarController.h"
#include "navigation/redirects/Redirect.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/FeatureUnlockHook.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/CurrencyPrompts.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "store/StoreLayout.h"
#include "support/TableRows.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UIScreen.h"
#include "ui/text/LinkedFontSize.h"
#include "ui/tweens/UITweenController.h"

namespace {

// The small raised "x" before an owned count.
constexpr const char* kOwnPrefix = "<size=66%><voffset=.25em>x</voffset></size>";

TEST(FindItemRules, TheBankIncreaseIsZeroForARatioThatIsNotPositive) {
    const std::pair<float, int> cases[] = {{0.25f, 4}, {0.3f, 3},  {1.0f, 1},         {2.0f, 0},
                                           {0.0f, 0},  {-0.5f, 0}, {std::nanf(""), 0}};
    for (const auto& [ratio, increase] : cases) {
        EXPECT_EQ(FindItemController::HealthPackCapIncrease(ratio), increase) << ratio;
    }
}

TEST(FindItemRules, ClosingByTheFrameTellsTheCallerFalseOnce) {
    Engine::Testing::World world;
    auto* dialogue = Engine::GameObject::Create("find")->AddComponent<FindItemController>();
    std::vector<bool> heard;
    dialogue->OnFinishConvert = [&heard](bool success) { heard.push_back(success); };
    dialogue->CloseScreen();
    dialogue->CloseScreen();
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST(FindItemRules, UnlockedPlacesComeFirstInTheirOwnOrder) {
    RewardRedirectList::Links links;
    for (const bool locked : {true, false, true, false}) {
        auto link = std::make_shared<FindDialogueDailyRewardLinkData>(int(links.size()));
        link->bModeLocked = locked;
        links.push_back(link);
    }
    RewardRedirectList::UnlockedFirst(links);
    std::vector<int> days;
    for (const auto& link : links) {
        days.push_back(static_cast<FindDialogueDailyRewardLinkData&>(*link).targetDay);
    }
    EXPECT_EQ(days, (std::vector<int>{1, 3, 0, 2}));
}

TEST(FindItemRules, AQuestLinkNamesItsDifficultyAndAnUnknownOneNothing) {
    const std::pair<int, const char*> cases[] = {
        {0, "!!MODE_NORMAL"}, {1, "!!MODE_HARD"}, {2, "!!MODE_HELL"}, {3, ""}, {-1, ""}};
    for (const auto& [difficulty, key] : cases) {
        EXPECT_EQ(FindDialogueLinkData::GetDifficultyModeText(difficulty), std::string(key)) << difficulty;
    }
}

// Two currencies to reward with, for the length of a test.
struct TwoCurrencies {
    TwoCurrencies() {
        CurrencyDataManager::Instance().Unload();
        CurrencyDataManager::Instance().Load(
            std::string(R"([{"CurrencyID": "SimTicket"}, {"CurrencyID": "Gems"}])"));
    }
    ~TwoCurrencies() { CurrencyDataManager::Instance().Unload(); }
};

std::shared_ptr<RewardEntry> reward(const char* id) {
    return std::make_shared<RewardEntry>(
        std::make_shared<InventoryItem>(CurrencyDataManager::Instance().GetData(id)), 1);
}

// A rules-based event gives the item through a leaderboard bracket, a milestone the player can
// claim, or one still ahead of the score; a milestone at the score is reached already.
TEST(FindItemRules, AnEventGivesByItsBoardOrTheMilestonesStillAhead) {
    TwoCurrencies currencies;
    RBEMilestoneData ladder;
    for (const auto& [points, id] : {std::pair{10, "Gems"}, std::pair{20, "SimTicket"}}) {
        auto rung = std::make_unique<RBEMilestoneEntry>();
        rung->MilestonePoint = points;
        rung->RewardEntries = {reward(id)};
        ladder.MilestoneEntries.push_back(std::move(rung));
    }
    RBELeaderboardData board;
    board.LeaderboardEntries.push_back(std::make_unique<RBELeaderboardEntry>());
    board.LeaderboardEntries.back()->RewardEntries = {reward("Gems")};
    RBESegmentData segments;
    segments.SegmentEntries.push_back(std::make_unique<RBESegmentEntry>());
    segments.SegmentEntries.back()->MilestoneReward = &ladder;
    segments.SegmentEntries.back()->LeaderboardReward = &board;
    RBEEventData event;
    event.SegmentData = &segments;

    RBEMilestoneEntry claimable;
    claimable.RewardEntries = {reward("SimTicket")};
    const struct {
        const char* name;
        std::optional<int> score; // none: no progress
        bool claims;
        bool gives;
    } cases[] = {
        {"no progress: every rung ahead", std::nullopt, false, true},
        {"below the rung", 19, false, true},
        {"at the rung", 20, false, false},
        {"past every rung", 30, false, false},
        {"past every rung with a claimable one", 30, true, true},
    };
    for (const auto& c : cases) {
        RBEUser user;
        if (c.score) {
            user.Score = *c.score;
        }
        if (c.claims) {
            user.ClaimableMilestones = {&claimable};
        }
        EXPECT_EQ(RewardRedirectList::MilestoneGives(event, c.score ? &user : nullptr, "SimTicket"), c.gives)
            << c.name;
    }
    EXPECT_TRUE(RewardRedirectList::LeaderboardGives(event, "Gems"));
    EXPECT_FALSE(RewardRedirectList::LeaderboardGives(event, "SimTicket"));
    EXPECT_FALSE(RewardRedirectList::MilestoneGives(RBEEventData{}, nullptr, "Gems"))
        << "an event without segments";
}

// Places with an icon of their own go through the button that shows it; a locked one through
// neither.
TEST(FindItemRules, ALinkWithAnIconUsesTheIconButton) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("list");
    auto withIcon = std::make_shared<RBEEventData>();
    withIcon->EventIcon = "UI/Events/Rally";
    const struct {
        const char* name;
        std::shared_ptr<FindDialogueLinkData> link;
        bool locked;
        bool plain, icon;
    } cases[] = {
        {"event with an icon", std::make_shared<FindDialogueRBELinkData>(withIcon, "e"), false, false, true},
        {"event without one",
         std::make_shared<FindDialogueRBELinkData>(std::make_shared<RBEEventData>(), "e"), false, true,
         false},
        {"mission",
         std::make_shared<FindDialogueMissionLinkData>(withIcon, FindDialogueMissionLinkData::Tab::Missions,
                                                       "m"),
         false, false, true},
        {"daily reward", std::make_shared<FindDialogueDailyRewardLinkData>(1), false, true, false},
        {"locked event", std::make_shared<FindDialogueRBELinkData>(withIcon, "e"), true, false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        c.link->bModeLocked = c.locked;
        FindDialogueLinkTileScript* tile = FindDialogueLinkTileScript::Create(root->transform(), index++);
        tile->Populate(c.link);
        EXPECT_EQ(tile->goGoButton->activeSelf(), c.plain) << c.name;
        EXPECT_EQ(tile->goGoWithIconButton->activeSelf(), c.icon) << c.name;
    }
}

// The PVP rewards: fame milestones from the player's fame on (a milestone at the fame still
// counts), league rewards from the player's league down the table.
TEST(FindItemRules, PVPRewardsAreSearchedFromThePlayersFameAndLeague) {
    TwoCurrencies currencies;
    PVPMilestoneRewardData milestones;
    for (const auto& [fame, id] :
         {std::pair{100, "Gems"}, std::pair{200, "SimTicket"}, std::pair{300, "SimTicket"}}) {
        PVPMilestoneEntry entry;
        entry.FamePointRequired = fame;
        entry.RewardEntries = {reward(id)};
        milestones.AddMilestoneEntry(std::move(entry));
    }
    const std::pair<int, int> fames[] = {{150, 200}, {200, 200}, {250, 300}, {301, -1}};
    for (const auto& [fame, expected] : fames) {
        const PVPMilestoneEntry* found = RewardRedirectList::PVPMilestoneFor(milestones, fame, "SimTicket");
        EXPECT_EQ(found ? found->FamePointRequired : -1, expected) << fame;
    }
    PVPLeaderboardRewardData board;
    for (const auto& [league, id] :
         {std::pair{"L1", "SimTicket"}, std::pair{"L2", "Gems"}, std::pair{"L3", "SimTicket"}}) {
        PVPLeaderboardEntry entry;
        entry.LeaderboardID = league;
        entry.RewardEntries = {reward(id)};
        board.Entries.push_back(std::move(entry));
    }
    const struct {
        const char* league;
        const char* item;
        const char* expected; // empty: none
    } leagues[] = {
        {"L1", "SimTicket", "L1"}, {"L2", "SimTicket", "L3"}, {"L3", "Gems", ""}, {"L9", "SimTicket", ""}};
    for (const auto& c : leagues) {
        const PVPLeaderboardEntry* found = RewardRedirectList::PVPLeaderboardFor(board, c.league, c.item);
        EXPECT_EQ(found ? found->LeaderboardID : std::string(), c.expected) << c.league << " " << c.item;
    }
}

class FindItemSources : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        TableRows::Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
          {"ItemID": "HardCurrency:50", "P_Gems": 3}, {"ItemID": "SoftCurrency:500", "P_Coins": 10}])"));
        // The token opens a bag kept out of the store; the store's bag of the same token, listed
        // first, is not the one it opens.
        TableRows::Reload(GrabBagDataManager::Instance(), std::string(R"([
          {"BagID": "GB_StoreToken", "BagCost": "Bag_1", "ShowInStore": "true", "PullCount_1": 1, "BagPool_1": "P_Coins"},
          {"BagID": "GB_Token", "BagCost": "Bag_1", "ShowInStore": "false", "PullCount_1": 1, "BagPool_1": "P_Gems"}])"));
    }
    void TearDown() override {
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        PVPLeaderboardRewardDataManager::Instance().Unload();
        PVPLeaderboardDataManager::Instance().Unload();
        Economy::TearDown();
    }
    static std::shared_ptr<RewardEntry> Of(const char* id) {
        return std::make_shared<RewardEntry>(id, 1, 0, -1, PosterUsageType::None, 0);
    }
    // A running tournament whose fame milestone at 200 gives gems, and a player of fame 150.
    void RunTournament() {
        PVPMilestoneEntry milestone;
        milestone.FamePointRequired = 200;
        milestone.RewardEntries = {Of("HardCurrency")};
        milestones.AddMilestoneEntry(std::move(milestone));
        // A tournament names its league reward table, which must exist with its league.
        TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1", "LeagueName": "Bronze"}])");
        TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                          R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
        auto tournament = std::make_shared<PVPTournamentEntry>(
            Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "R1"})").as_object());
        tournament->MilestoneReward = &milestones;
        bus->lastActiveTournamentEntry = tournament;
        OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
        OrvCore::KQMultiplayer::lastTournamentPlayerData->fame = 150;
    }
    PVPMilestoneRewardData milestones;
};

// A bag token counts as the items its bag's pools hold (the bag kept out of the store); any other
// reward only as itself.
TEST_F(FindItemSources, ARewardGivesItselfOrWhatItsBagTokensBagHolds) {
    const struct {
        const char* reward;
        const char* item;
        bool gives;
    } cases[] = {
        {"HardCurrency", "HardCurrency", true},
        {"Bag_1", "HardCurrency", true},
        // The coins stand only in the store's bag of the token.
        {"Bag_1", "SoftCurrency", false},
        {"Bag_1", "Bag_1", true},
        {"SoftCurrency", "HardCurrency", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewardRedirectList::RewardGives(Of(c.reward).get(), c.item), c.gives)
            << c.reward << " " << c.item;
    }
    EXPECT_FALSE(RewardRedirectList::RewardGives(nullptr, "HardCurrency"));
    GrabBagDataManager::Instance().Unload();
    EXPECT_FALSE(RewardRedirectList::RewardGives(Of("Bag_1").get(), "HardCurrency"))
        << "a token without its bag";
}

// The PVP rewards are asked for while the list is built and may answer after it is shown: an
// answer for the current search joins the shown list, one for an earlier search is dropped.
TEST_F(FindItemSources, LatePVPRewardsJoinOnlyTheSearchTheyWereAskedFor) {
    auto* root = Engine::GameObject::Create("Where");
    auto* list = root->AddComponent<RewardRedirectList>();
    list->container.Reset(Engine::GameObject::Create("Links", root->transform())->transform());
    RunTournament();

    list->Populate("HardCurrency", false);
    const int first = list->Population();
    world.StepSeconds(RewardRedirectList::GRAB_BAG_WAIT_SECONDS + 1);
    list->Populate("HardCurrency", false);
    world.StepSeconds(RewardRedirectList::GRAB_BAG_WAIT_SECONDS + 1);
    // Two places of its own, so the shown list has three tiles to give one font size.
    list->AddLinkData(std::make_shared<FindDialogueDailyRewardLinkData>(1));
    list->AddLinkData(std::make_shared<FindDialogueDailyRewardLinkData>(2));
    const int shown = list->LINK_COUNT();
    list->AddPVPLinks(first);
    EXPECT_EQ(list->LINK_COUNT(), shown) << "an answer for the earlier search is dropped";
    list->AddPVPLinks(list->Population());
    world.Step();
    ASSERT_EQ(list->LINK_COUNT(), shown + 1);
    EXPECT_NE(dynamic_cast<const FindDialoguePVPLinkData*>(list->Entries().back().get()), nullptr);
    EXPECT_EQ(list->container->childCount(), shown + 1) << "the shown list takes the late link in";
    world.Step(2);
    const auto linked = root->GetComponents<LinkedFontSize>();
    ASSERT_EQ(linked.size(), 1u) << "one shared size for the list";
    EXPECT_EQ(int(linked[0]->linkedLabels.size()), shown + 1) << "every tile's description";
}

// The tournament's rewards are listed while the PVP hub is locked too, as locked places.
TEST_F(FindItemSources, PVPRewardsAreLockedPlacesWhileThePVPHubIsLocked) {
    auto* root = Engine::GameObject::Create("Where");
    auto* list = root->AddComponent<RewardRedirectList>();
    list->itemID = "HardCurrency";
    RunTournament();
    if (!holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    }
    SessionHooks::EnsureInstalled(); // the game's own unlock hook goes in first, not over ours
    const FeatureUnlockHook::Check saved = FeatureUnlockHook::buildingRequirement;
    for (const bool hubLocked : {true, false}) {
        SCOPED_TRACE(hubLocked ? "hub locked" : "hub open");
        FeatureUnlockHook::buildingRequirement =
            [hubLocked](MenuType menu) -> std::optional<FeatureUnlockHook::Verdict> {
            if (menu == MenuType::PVPHub) {
                return FeatureUnlockHook::Verdict{!hubLocked, hubLocked ? "locked" : ""};
            }
            return std::nullopt;
        };
        const int before = list->LINK_COUNT();
        list->AddPVPLinks(list->Population());
        ASSERT_EQ(list->LINK_COUNT(), before + 1);
    }
    // The open hub's link went in front of the locked one.
    EXPECT_FALSE(list->Entries()[0]->bModeLocked);
    EXPECT_TRUE(list->Entries()[1]->bModeLocked);
    FeatureUnlockHook::buildingRequirement = saved;
}

// A running fight card of two matches and two tiers: tier 1 gives soft currency for the first
// match and hard currency for the second, tier 2 hard currency for the first.
class FindItemFightCards : public ::testing::Test {
protected:
    void SetUp() override {
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(std::optional<std::string>(
            R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardTiersDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
            R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                 "RewardTable_1": "SoftCurrency:10", "RewardTable_2": "HardCurrency:5"},
                {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999,
                 "RewardTable_1": "HardCurrency:9"}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT"}])"));
        auto* features = GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
        root = Engine::GameObject::Create("Where");
        list = root->AddComponent<RewardRedirectList>();
        list->container.Reset(Engine::GameObject::Create("Links", root->transform())->transform());
    }
    void TearDown() override {
        if (auto* features = GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        FightCardDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts;
        texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
        texts.quests[0] =
            R"([{"QuestID": "FQ1", "a0": "FCL", "o": 1}, {"QuestID": "FQ2", "a0": "FCL", "o": 2}])";
        return texts;
    }
    // The fight-card links of a whole search, as "quest tier" each.
    std::vector<std::string> CardLinks(const char* item) {
        list->Populate(item, false);
        EXPECT_TRUE(world.StepUntil([&] { return !list->IsPopulating(); }, 3000));
        std::vector<std::string> found;
        for (const auto& link : list->Entries()) {
            if (const auto* card = dynamic_cast<const FindDialogueFightCardLinkData*>(link.get())) {
                found.push_back((card->GetQuest() ? card->GetQuest()->ID() : std::string("-")) + " " +
                                std::to_string(card->fcTier));
                EXPECT_EQ(card->LinkType, FindDialogueLinkType::FightCard);
                EXPECT_TRUE(card->bModeLocked)
                    << "locked with the fight-card menu, which no player here has open";
            }
        }
        return found;
    }
    using FightCardFeature = Orv::GameFeatures::FightCardFeature;
    using GameFeatureManager = Orv::GameFeatures::GameFeatureManager;
    Engine::Testing::World world;
    CampaignTesting::Tables tables{Texts(), Engine::DateTime(2026, 1, 7, 12, 0, 0)}; // a Wednesday of the run
    Engine::GameObject* root = nullptr;
    RewardRedirectList* list = nullptr;
};

// A card not joined is searched tier by tier from the first and gives one link, its first hit; a
// joined card only in the player's tier.
TEST_F(FindItemFightCards, ACardGivesItsFirstHitAndAJoinedCardOnlyItsTier) {
    using Found = std::vector<std::string>;
    EXPECT_EQ(CardLinks("HardCurrency"), (Found{"FQ2 1"})) << "tier 1's second match comes before tier 2";
    EXPECT_EQ(CardLinks("SoftCurrency"), (Found{"FQ1 1"}));
    EXPECT_EQ(CardLinks("Gems"), Found{});

    FightCardFeature::Instance()->Manager->UpdateProgress(
        Engine::Json::Parse(
            R"({"0": {"FCL": {"loadout": ["Character_1"], "unique_id": "FC:1", "reward_tier": 2, "total_talent": 1200}}})")
            .as_object());
    ASSERT_TRUE(FightCardFeature::Instance()->Manager->GetLeagueJoined("FCL"));
    EXPECT_EQ(CardLinks("HardCurrency"), (Found{"FQ1 2"})) << "only the joined tier";
    EXPECT_EQ(CardLinks("SoftCurrency"), Found{}) << "tier 1 is not searched once joined at 2";
}

// The link's jump finds the running card of its quest's league, and no card once its run is over.
TEST_F(FindItemFightCards, TheLinkJumpsToTheRunningCardOfItsLeague) {
    ASSERT_EQ(CardLinks("HardCurrency").size(), 1u);
    const auto* link = dynamic_cast<const FindDialogueFightCardLinkData*>(list->Entries().front().get());
    ASSERT_NE(link, nullptr);
    const auto* jump = dynamic_cast<const RedirectToFightCard*>(link->redirect.get());
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->isDaily);
    const auto card = jump->FindCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->League, CampaignTesting::Tables::League("FCL"));

    tables.SetNow(Engine::DateTime(2026, 1, 11, 22, 30, 0)); // the run is over
    FightCardFeature::Instance()->Manager->GetCurrentFightCards(true);
    EXPECT_EQ(jump->FindCard(), nullptr);
    bool answered = false, available = true;
    std::make_shared<RedirectToFightCard>(false, CampaignTesting::Tables::League("FCL"))
        ->IsAvailableForRBE([&](bool ok) {
            answered = true;
            available = ok;
        });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(available);
}

// The campaign road and the daily calendar, searched by a whole population. The road is the
// main-line leagues of every book but the one that opens with "League_FTUE"; league R1 has three
// normal quests (the first won with three stars, the second reached without a star, the third not
// reached) and one hard quest, all dropping gems for sure; R2 drops coins; the event league gems.
class FindItemRoad : public ::testing::Test {
protected:
    void SetUp() override {
        auto* managers = Engine::GameObject::Create("Managers");
        holder = managers->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
        progress.AddQuestToCompList(0, CampaignTesting::Tables::Quest("R1Q1"), 3, -1);
        progress.AddQuestToCompList(0, CampaignTesting::Tables::Quest("R1Q2"), 0, -1);
        SessionHooks::EnsureInstalled(); // the game's own unlock hook goes in first, not over ours
        savedUnlocks = FeatureUnlockHook::buildingRequirement;
        FeatureUnlockHook::buildingRequirement =
            [this](MenuType menu) -> std::optional<FeatureUnlockHook::Verdict> {
            if (locked.contains(menu)) {
                return FeatureUnlockHook::Verdict{false, "locked"};
            }
            return std::nullopt;
        };
        root = Engine::GameObject::Create("Where");
        list = root->AddComponent<RewardRedirectList>();
        list->container.Reset(Engine::GameObject::Create("Links", root->transform())->transform());
    }
    void TearDown() override {
        FeatureUnlockHook::buildingRequirement = savedUnlocks;
        DailyRewardDataManager::Instance().Unload();
    }
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts;
        texts.leagues = R"([
            {"ID": "League_FTUE", "BookID": "B0", "QuestLine": "Main"},
            {"ID": "R1", "BookID": "B1", "QuestLine": "Main"}, {"ID": "R2", "BookID": "B1", "QuestLine": "Main"},
            {"ID": "EvL", "BookID": "B2", "QuestLine": "Event"}])";
        texts.quests[0] = R"([
            {"QuestID": "F1", "a0": "League_FTUE", "o": 1, "c": ["HardCurrency:5"]},
            {"QuestID": "R1Q1", "a0": "R1", "o": 1, "c": ["HardCurrency:5"]},
            {"QuestID": "R1Q2", "a0": "R1", "o": 2, "c": ["HardCurrency:5"]},
            {"QuestID": "R1Q3", "a0": "R1", "o": 3, "c": ["HardCurrency:5"]},
            {"QuestID": "R2Q1", "a0": "R2", "o": 1, "c": ["SoftCurrency:5"]},
            {"QuestID": "EvQ1", "a0": "EvL", "o": 1, "c": ["HardCurrency:5"]}])";
        texts.quests[1] = R"([{"QuestID": "R1H1", "a0": "R1", "o": 1, "c": ["HardCurrency:5"]}])";
        return texts;
    }
    // The links of a whole search of one kind, in list order.
    template <class Link> std::vector<const Link*> Search(const char* item) {
        list->Populate(item, false);
        EXPECT_TRUE(world.StepUntil([&] { return !list->IsPopulating(); }, 3000));
        std::vector<const Link*> found;
        for (const auto& link : list->Entries()) {
            if (const auto* typed = dynamic_cast<const Link*>(link.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // "quest difficulty" for each road link, with "locked" when its quest is not reached yet.
    std::vector<std::string> Road(const char* item) {
        std::vector<std::string> out;
        for (const FindDialoguePVELinkData* link : Search<FindDialoguePVELinkData>(item)) {
            if (dynamic_cast<const FindDialogueLTPVELinkData*>(link) ||
                dynamic_cast<const FindDialogueFightCardLinkData*>(link)) {
                continue;
            }
            out.push_back((link->GetQuest() ? link->GetQuest()->ID() : std::string("-")) + " " +
                          std::to_string(link->GetDifficulty()) + (link->bModeLocked ? " locked" : ""));
        }
        return out;
    }

    Engine::Testing::World world;
    CampaignTesting::Tables tables{Texts(), Engine::DateTime(2026, 1, 7, 12, 0, 0)};
    PlayerInfoScript* holder = nullptr;
    FeatureUnlockHook::Check savedUnlocks;
    std::set<MenuType> locked;
    Engine::GameObject* root = nullptr;
    RewardRedirectList* list = nullptr;
};

TEST_F(FindItemRoad, TheRoadListsUnstarredMainQuestsAndHardOnesOnlyWithHardModeOpen) {
    locked = {MenuType::PVEHardMode};
    EXPECT_EQ(Road("HardCurrency"), (std::vector<std::string>{"R1Q2 0", "R1Q3 0 locked"}))
        << "the starred quest, the FTUE book, the other league's coins and the event line stay out";
    locked.clear();
    EXPECT_EQ(Road("HardCurrency"), (std::vector<std::string>{"R1Q2 0", "R1Q3 0 locked", "R1H1 1 locked"}));
    EXPECT_EQ(Road("SoftCurrency"), std::vector<std::string>{"R2Q1 0 locked"});
}

TEST_F(FindItemRoad, TheDailyCalendarIsSearchedFromTodayForEightDays) {
    holder->SaveData.PlayerData->DailyRewardNotificationProgress = 5;
    struct Case {
        const char* rows;
        std::vector<int> days;
    } cases[] = {
        {R"([{"ID": "14", "Reward1": "HardCurrency:1"}])", {}},
        {R"([{"ID": "9", "Reward1": "HardCurrency:1"}, {"ID": "12", "Reward1": "HardCurrency:2"}])", {9}},
        {R"([{"ID": "5", "Reward1": "SoftCurrency:1", "Reward2": "HardCurrency:1"}])", {5}},
        {R"([{"ID": "12", "Reward1": "HardCurrency:1"}, {"ID": "13", "Reward1": "HardCurrency:1"}])", {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        DailyRewardDataManager::Instance().Unload();
        DailyRewardDataManager::Instance().Load(std::optional<std::string>(c.rows));
        std::vector<int> days;
        for (const auto* link : Search<FindDialogueDailyRewardLinkData>("HardCurrency")) {
            days.push_back(link->targetDay);
        }
        EXPECT_EQ(days, c.days);
    }
}

// The dialogue as its template builds it, with the item tiles registered.
class FindItemDialogue : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        RaceScreenLayouts::RegisterTemplates();
        StoreLayout::RegisterTemplates();
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(StoreLayout::kFindItemPath));
        made->SetActive(true);
        dialogue = made->GetComponent<FindItemController>();
        ASSERT_NE(dialogue, nullptr);
        dialogue->Setup();
    }
    void Push(std::shared_ptr<UIScreen::ScreenInfo> info) {
        dialogue->StartRoutine(dialogue->PushRoutine(std::move(info)));
        world.Step();
    }
    static std::shared_ptr<RewardEntry> Entry(const char* id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0);
    }
    std::vector<bool> Selected() const {
        std::vector<bool> selected;
        for (const auto& tab : dialogue->itemTileHolders) {
            selected.push_back(tab && tab->isSelected && tab->SelectedRoot->activeSelf());
        }
        return selected;
    }
    FindItemController* dialogue = nullptr;
};

// One tab per item with its tile, the first chosen; a tap on another describes its item and
// shows its conversion. Each conversion done takes its tab away and chooses the one left; the
// last closes the dialogue and the caller hears true once.
TEST_F(FindItemDialogue, EachItemHasATabAndADoneConversionTakesItsTabAway) {
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 40, nullptr);
    const auto soft = Entry("SoftCurrency", 500);
    const auto packs = Entry("HealthPack", 3);
    std::vector<FindItemController::FindUpsellConversion> conversions(2);
    conversions[0].rewardEntry = soft;
    conversions[0].amountNeeded = 460;
    conversions[1].rewardEntry = packs;
    conversions[1].amountNeeded = 3;
    std::vector<bool> heard;
    FindItemController::FindRequest request;
    request.conversions = conversions;
    request.skipConvert = true;
    request.finished = [&heard](bool ok) { heard.push_back(ok); };
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrencyList, std::vector<std::shared_ptr<RewardEntry>>{soft, packs});
    info->Add(FindItemController::convertCosts, conversions);
    info->Add(FindItemController::skipCurrencyConvert, true);
    info->Add(FindItemController::finishCallback, request.finished);
    Push(info);

    ASSERT_EQ(dialogue->itemTileHolders.size(), 2u);
    ASSERT_EQ(dialogue->itemTiles.size(), 2u);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
    EXPECT_EQ(dialogue->targetItem, soft);
    EXPECT_EQ(dialogue->val_OwnCount->text(), kOwnPrefix + std::string("40"));
    EXPECT_TRUE(dialogue->Convert_Root->activeSelf());
    EXPECT_FALSE(dialogue->SingleItemAttachPoint->activeSelf()) << "the row replaces the single tile";

    dialogue->itemTiles[1]->OnClickItem();
    EXPECT_EQ(dialogue->targetItem, packs);
    EXPECT_EQ(dialogue->selectedTabIndex, 1);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));

    dialogue->OnClickConvert();
    world.Step();
    ASSERT_EQ(dialogue->itemTileHolders.size(), 1u) << "the packs' tab went with their conversion";
    EXPECT_EQ(dialogue->targetItem, soft);
    EXPECT_EQ(Selected(), (std::vector<bool>{true}));
    EXPECT_EQ(dialogue->conversions.size(), 1u);
    EXPECT_TRUE(heard.empty()) << "the dialogue stays open while a conversion is left";

    dialogue->OnClickConvert();
    EXPECT_EQ(heard, std::vector<bool>{true});
}

// The row opens at the place of the item asked for; a row's description clears the popup title,
// which a single item's dialogue sets once it is described.
TEST_F(FindItemDialogue, TheRowOpensAtTheItemAskedForAndTheTitleGivesWayToTheDescription) {
    const auto soft = Entry("SoftCurrency", 1), packs = Entry("HealthPack", 1),
               gems = Entry("HardCurrency", 1);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrencyList,
              std::vector<std::shared_ptr<RewardEntry>>{soft, packs, gems});
    info->Add(FindItemController::targetCurrency, packs);
    Push(info);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(dialogue->scrollPos, 0.5f) << "the second of three tabs";
    ASSERT_TRUE(dialogue->itemScroller);
    EXPECT_EQ(dialogue->itemScroller->content(),
              Engine::AsRectTransform(dialogue->ItemGrid_Root->transform()));
    EXPECT_EQ(dialogue->titleString, "");
}

// The dialogue's where-to-get list hands what it found to its list view: one cell per link, each
// filled by its link's tile, and the view holds its scroll position exactly when the search asks.
TEST_F(FindItemDialogue, TheLinksFoundFillTheListViewsCells) {
    struct TableGuard {
        ~TableGuard() { DailyRewardDataManager::Instance().Unload(); }
    } guard;
    TableRows::Reload(DailyRewardDataManager::Instance(), R"([
        {"ID": "0", "Reward1": "SoftCurrency:100"}, {"ID": "1", "Reward1": "SoftCurrency:100"},
        {"ID": "2", "Reward1": "SoftCurrency:100"}])");
    auto* list = dynamic_cast<RewardRedirectList*>(dialogue->redirectList.Get());
    ASSERT_NE(list, nullptr);
    MultiViewScrollerController* view = list->mMultiScroller.Get();
    ASSERT_NE(view, nullptr) << "the layout gives the list its view";
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping the position" : "from the top");
        list->Populate("SoftCurrency", keep);
        world.StepSeconds(RewardRedirectList::GRAB_BAG_WAIT_SECONDS + 1);
        ASSERT_FALSE(list->IsPopulating());
        ASSERT_GE(list->LINK_COUNT(), 1);
        EXPECT_EQ(view->keepPositionOnReset, keep);
        ASSERT_TRUE(view->GetData());
        ASSERT_EQ(int(view->GetData()->size()), list->LINK_COUNT()) << "a copy of every link";
        const std::vector<Engine::GameObject*> cells = view->GetActiveCells();
        ASSERT_EQ(int(cells.size()), list->LINK_COUNT());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto* tile = cells[i]->GetComponent<FindDialogueLinkTileScript>();
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->Data, list->Entries()[i]) << "cell " << i;
            EXPECT_EQ(cells[i]->transform()->parent(), view->GetContainerRoot()->transform());
        }
    }
}

// One item: its tile under the single attach point, not pressable, and no row.
TEST_F(FindItemDialogue, OneItemShowsItsTileAndNoRow) {
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 7, nullptr);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrency, Entry("SoftCurrency", 100));
    Push(info);
    EXPECT_TRUE(dialogue->itemTileHolders.empty());
    ASSERT_EQ(dialogue->itemTiles.size(), 1u);
    ASSERT_TRUE(dialogue->itemTiles[0]);
    EXPECT_EQ(dialogue->itemTiles[0]->transform()->parent(), dialogue->SingleItemAttachPoint->transform());
    EXPECT_FALSE(dialogue->itemTiles[0]->onClick) << "not pressable";
    EXPECT_EQ(dialogue->val_OwnCount->text(), kOwnPrefix + std::string("7"));
    EXPECT_FALSE(dialogue->Convert_Root->activeSelf()) << "no conversion to show";
    EXPECT_FALSE(dialogue->weaponDescRoot->activeSelf());
    EXPECT_FALSE(dialogue->ButtonWeaponCache->activeSelf());
}

// A car part: the owned count is of parts, its effects stand in for the description, and the
// button to the parts cache shows while the roster hub is not open.
TEST_F(FindItemDialogue, ACarPartShowsItsEffectsAndTheWayToTheCache) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrency, Entry("W_1", 1));
    Push(info);
    ASSERT_TRUE(dialogue->targetItem && dialogue->targetItem->ItemRewarded &&
                dialogue->targetItem->ItemRewarded->Weapon);
    EXPECT_TRUE(dialogue->weaponDescRoot->activeSelf());
    EXPECT_TRUE(dialogue->ButtonWeaponCache->activeSelf());
    EXPECT_FALSE(dialogue->val_ItemDesc->gameObject()->activeSelf());
    EXPECT_EQ(dialogue->val_OwnCount->text(), kOwnPrefix + std::string("0"));

    // Another item described again brings the plain description back.
    dialogue->targetItem = Entry("SoftCurrency", 10);
    dialogue->OnFocus();
    EXPECT_FALSE(dialogue->weaponDescRoot->activeSelf());
    EXPECT_FALSE(dialogue->ButtonWeaponCache->activeSelf());
    EXPECT_TRUE(dialogue->val_ItemDesc->gameObject()->activeSelf());
}

// A conversion on offer puts the gem counter on the frame. One the player cannot afford offers
// the packs for what is missing, proposed as a roster revival, a frame later. A focus makes the
// dialogue the title strip's shown screen.
TEST_F(FindItemDialogue, AnUnaffordableConversionShowsTheGemsAndOffersThePacksForWhatIsMissing) {
    EconomyTest::Reload(StoreDataManager::Instance(), R"([
        {"PackageID": "Conversion_HC_to_SoftCurrency", "Conversion": true, "Convert_Currency_From": "HardCurrency",
         "CurrencyCountFrom": 10, "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 1000}])");
    Res().SetCurrencyInventory({{"HardCurrency", 4}});
    const CurrencyPrompts::CashPackOffer before = CurrencyPrompts::ShowCashPackOffer;
    std::vector<std::string> offers;
    CurrencyPrompts::ShowCashPackOffer = [&offers](int missing, const std::string&, CurrencyPrompts::Callback,
                                                   const CurrencyPrompts::ProposalContext& where) {
        offers.push_back(std::to_string(missing) + " " + where.locationType + "/" + where.context);
    };
    FindItemController::FindUpsellConversion conversion;
    conversion.storeData = StoreDataManager::Instance().GetData("Conversion_HC_to_SoftCurrency");
    ASSERT_NE(conversion.storeData, nullptr);
    conversion.amountNeeded = 1000;
    conversion.rewardEntry = Entry("SoftCurrency", 1000);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrency, conversion.rewardEntry);
    info->Add(FindItemController::convertCosts,
              std::vector<FindItemController::FindUpsellConversion>{conversion});
    Push(info);
    ASSERT_TRUE(dialogue->createResourceBarsOnPush);
    EXPECT_EQ(std::count(dialogue->createResourceBarsOnPush->begin(),
                         dialogue->createResourceBarsOnPush->end(), std::string("HardCurrency")),
              1)
        << "waits for the frame";

    dialogue->OnClickConvert();
    EXPECT_TRUE(offers.empty()) << "the offer comes once nothing else is on screen";
    world.Step(3);
    EXPECT_EQ(offers, std::vector<std::string>{"6 roster/revive"});

    auto* strip = Engine::GameObject::Create("strip")->AddComponent<TopMenuTitleBarController>();
    ASSERT_TRUE(TopMenuTitleBarController::HasInstance());
    dialogue->OnFocus();
    EXPECT_EQ(strip->ShowScreenName.value_or(""), FindItemController::kShortName);
    Engine::Object::DestroyImmediate(strip->gameObject());
    CurrencyPrompts::ShowCashPackOffer = before;
}

// Without a conversion there are no gems to show.
TEST_F(FindItemDialogue, WithoutAConversionNoGemCounterWaits) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrency, Entry("SoftCurrency", 100));
    Push(info);
    EXPECT_FALSE(dialogue->createResourceBarsOnPush && !dialogue->createResourceBarsOnPush->empty());
}

} // namespace
