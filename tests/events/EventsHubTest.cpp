// The events hub: its openers and the tab each opens, the events menu's lock on the rules-based
// events tab beside the missions menu's on the events tab, and the rules-based events tab, which
// builds a tile per running event (the no-event text when there is none) and redraws them from
// the last progress on a later focus.
#include <gtest/gtest.h>

#include <string>

#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "events/EventsHubController.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "home/MenusFixture.h"
#include "navigation/BottomMenuController.h"
#include "navigation/BottomMenuProviders.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

class EventsHub : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        RBEManager::Reset();
    }
    void TearDown() override {
        RBEManager::Reset();
        MenusTest::MenusFixture::TearDown();
    }
    static void Events(const char* list) {
        RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(list).as_array());
    }
    EventsHubController* Open() {
        EventsHubController::PushEventHub();
        Settle();
        Frames(2);
        return dynamic_cast<EventsHubController*>(manager->TopScreen());
    }
    static EventsRBETabScreen* RBETab(EventsHubController* hub) {
        return hub && hub->tabManager ? dynamic_cast<EventsRBETabScreen*>(hub->tabManager->activeTabScreen())
                                      : nullptr;
    }
};

TEST_F(EventsHub, OpensOnTheRuleBasedEventsAndTheOtherOpenerReachesThePlayHubsWorldTab) {
    EventsHubController* hub = Open();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->tabManager->activeTabPrefabName(), EventsHubController::RBE_TAB_PREFAB_NAME);
    EXPECT_TRUE(RBETab(hub));

    EventsHubController::PushEventHub_RBE();
    Settle();
    UIScreen* top = manager->TopScreen();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->m_PrefabShortName, PlayHubController::PREFAB_NAME);
    EXPECT_FALSE(dynamic_cast<EventsHubController*>(top)) << "the play hub, not a second events hub";
    EXPECT_EQ(dynamic_cast<PlayHubController*>(top)->info->Get<int>(PlayHubController::DEFAULT_TAB), 0);
}

TEST_F(EventsHub, EachTabWaitsForItsOwnMenu) {
    EventsHubController* hub = Open();
    ASSERT_TRUE(hub);
    const std::string rbe = EventsHubController::RBE_TAB_PREFAB_NAME;
    const std::string events = PlayHubController::EVENTS_TAB_PREFAB_NAME;
    struct Case {
        const char* lockedAtRankTwo;
        bool rbeOpens, eventsOpens;
    } cases[] = {
        {"Alliance", true, true},
        {"RBEEvent", false, true},
        {"PVECircuitSelect_Missions", true, false},
        {"RBEEvent, PVECircuitSelect_Missions", false, false},
    };
    for (const Case& c : cases) {
        Reload(PlayerRankRewardsDataManager::Instance(),
               std::string(R"([{"Level": "1"}, {"Level": "2", "Unlocks": ")") + c.lockedAtRankTwo + "\"}]");
        EXPECT_EQ(hub->CanTabBeOpened(0, rbe), c.rbeOpens) << c.lockedAtRankTwo;
        EXPECT_EQ(hub->CanTabBeOpened(1, events), c.eventsOpens) << c.lockedAtRankTwo;
        EXPECT_TRUE(hub->CanTabBeOpened(2, "another_tab")) << c.lockedAtRankTwo;
    }
}

TEST_F(EventsHub, TheRuleBasedTabListsTheRunningEventsAndRedrawsThemOnFocus) {
    EventsRBETabScreen* tab = RBETab(Open());
    ASSERT_TRUE(tab);
    tab->BuildList();
    EXPECT_TRUE(tab->mTiles.empty());
    EXPECT_TRUE(tab->lbl_NoRBEMessage->activeSelf()) << "no event: the no-event text";

    Events(R"([{"EventID": "Rally", "EventName": "!!RALLY"}, {"EventID": "Feud", "EventType": "Faction"}])");
    tab->BuildList();
    tab->BuildList(); // a second answer replaces the tiles rather than adding to them
    Frames(1);
    ASSERT_EQ(tab->mTiles.size(), 2u);
    EXPECT_EQ(tab->scrollContent->transform()->childCount(), 2);
    EXPECT_FALSE(tab->lbl_NoRBEMessage->activeSelf());
    EXPECT_EQ(tab->GetEventTile("Feud"), tab->mTiles[1].Get());
    EXPECT_EQ(tab->GetEventTile("Gone"), nullptr);
    EXPECT_EQ(tab->mTiles[0]->val_Points->text(), "-");

    RBEManager::Instance().ParseRBEProgress(Engine::Json::Parse(R"([{"eventID": "Rally", "score": 120}])").as_array(),
                                            false);
    tab->OnFocus();
    EXPECT_EQ(tab->mTiles[0]->val_Points->text(), "120") << "redrawn from the last progress";
    EXPECT_EQ(tab->mTiles.size(), 2u);
}

// The hub's tabs show their badges on their own buttons: the rules-based events' count on the
// first, the new fight cards and leagues on the second.
TEST_F(EventsHub, TheTabButtonsShowTheBadgesCountedOnFocus) {
    Events(R"([{"EventID": "Rally", "EventName": "!!RALLY", "StartTime": "2000-01-01 00:00:00",
                "EndTime": "2999-01-01 00:00:00"}])");
    RBEManager::Instance().ParseRBEProgress(
        Engine::Json::Parse(R"([{"eventID": "Rally", "score": 10, "claimable_milestones": [1, 2]}])")
            .as_array(),
        false);
    Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    EventsHubController* hub = Open();
    ASSERT_TRUE(hub);
    const int rbe = RBEManager::Instance().GetCurrentRBEStackCount();
    ASSERT_NE(rbe, 0) << "the fixture gives the events tab something to show";
    hub->OnFocus();
    Frames(1);
    auto* rbeButton = hub->tabManager->tabs[0]->genericTabButtonScript.Get();
    auto* eventsButton = hub->tabManager->tabs[1]->genericTabButtonScript.Get();
    ASSERT_TRUE(rbeButton && rbeButton->stackSpawner);
    ASSERT_TRUE(eventsButton && eventsButton->stackSpawner);
    EXPECT_TRUE(rbeButton->stackSpawner->IsShown());
    EXPECT_FALSE(eventsButton->stackSpawner->IsShown()) << "nothing new among the fight cards and leagues";
}

// The hub's event opener (EventsRBETabScreen::ShowRBEEventDetail, called directly here; the
// list's tiles open their event through the event list's own opener) reaches the details with
// the details' menu type.
TEST_F(EventsHub, AnEventOpenedFromTheHubCarriesTheDetailsMenuType) {
    Events(R"([{"EventID": "Rally", "EventName": "!!RALLY"}])");
    ASSERT_TRUE(Open());
    EventsRBETabScreen::ShowRBEEventDetail(RBEManager::Instance().lastRBEEvents.front());
    Settle();
    UIScreen* top = manager->TopScreen();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->m_PrefabShortName, RBEEventDetailsController::PREFAB_NAME);
    ASSERT_TRUE(top->InfoParam);
    EXPECT_EQ(top->InfoParam->Get<MenuType>("MenuType"), MenuType::RBEEvent_Detail);
}

// The title strip shows its text as given: the hubs hand it the player's words, not their keys.
TEST_F(EventsHub, TheStripTakesTheHubsTitleInThePlayersWords) {
    BuildFrontEnd();
    // The bar stays over the hubs; here it steps away so that the strip takes their titles.
    struct BarAway {
        decltype(BottomMenuProviders::barShownOver) saved = BottomMenuProviders::barShownOver;
        BarAway() {
            BottomMenuProviders::barShownOver = [](const UIScreen*) { return std::optional<bool>(false); };
        }
        ~BarAway() { BottomMenuProviders::barShownOver = saved; }
    } away;
    ASSERT_TRUE(Open());
    Frames(30);
    EXPECT_EQ(bottom->val_Title->text(), "Events");
    manager->TopScreen()->OnFocus();
    Frames(30);
    EXPECT_EQ(bottom->val_Title->text(), "Events");

    EventsHubController::PushEventHub_RBE();
    Settle();
    Frames(30);
    EXPECT_EQ(bottom->val_Title->text(), "Play");
}

} // namespace
