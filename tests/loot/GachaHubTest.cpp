// The loot hub on the code-built front end: cells the list recycles let go of the records the hub
// replaces, the marker of limited-time tiles below the view, the star range of a tile, a tutorial
// centring the list on its tile, and a visit the hub cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Log.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "navigation/MainMenuStackRoot.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"

namespace {

using MenusTest::MenusFixture;

const char* kWeights = R"([{"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 100, "T1": 70}])";

// Boxes E1..En by priority; those listed in limited run in a window that started an hour ago.
std::string Events(int count, const std::vector<int>& limited) {
    const std::string start = OrvCore::RJUtils::ServerTimeUtc().AddHours(-1).ToString("MM/dd/yyyy HH:mm:ss");
    std::string rows = "[";
    for (int i = 1; i <= count; ++i) {
        const std::string id = "E" + std::to_string(i);
        rows +=
            std::string(i > 1 ? "," : "") + R"({"ID": ")" + id + R"(", "Name": ")" + id +
            R"(", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1", "Priority": )" +
            std::to_string(i);
        if (std::find(limited.begin(), limited.end(), i) != limited.end()) {
            rows += R"(, "Start": ")" + start + R"(", "End": "01/01/2099 00:00:00")";
        }
        rows += "}";
    }
    return rows + "]";
}

class GachaHub : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        TutorialController::sFTUEComplete = true;
        Reload(GachaPoolDataManager::Instance(), "[]");
        Reload(GachaWeightDataManager::Instance(), kWeights);
        BuildFrontEnd();
        sessions->session.reset();
        Engine::SettingsStore::DeleteAll();
    }
    void TearDown() override {
        GachaManager::Reset();
        GachaEventDataManager::Instance().Unload();
        GachaWeightDataManager::Instance().Unload();
        GachaPoolDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        Engine::SettingsStore::DeleteAll();
        MenusFixture::TearDown();
    }
    GachaMainController* OpenHub(int count, const std::vector<int>& limited) {
        Reload(GachaEventDataManager::Instance(), Events(count, limited));
        Push(GachaMainController::kShortName);
        Frames(30);
        return dynamic_cast<GachaMainController*>(manager->TopScreen());
    }
    static std::vector<GachaTileScript*> Tiles(const GachaMainController& hub) {
        return hub.scrollerController->GetContainerRoot()->GetComponentsInChildren<GachaTileScript>(true);
    }
};

// An event that ends while its detail screen is open leaves the hub one tile short when the player
// comes back: the cell the list no longer uses must not answer for the freed record.
TEST_F(GachaHub, ACellTheListNoLongerUsesHoldsNoRecordOnceTheHubRebuildsItsTiles) {
    GachaMainController* hub = OpenHub(3, {});
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(Tiles(*hub).size(), 3u);
    GachaDetailInfo known;
    known.ID = "E3";
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{known};
    hub->GetGachaTileScript("E3", false)->OnClick();
    Settle();
    Frames(30);
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, GachaDetailController::PREFAB_NAME);

    Reload(GachaEventDataManager::Instance(), Events(2, {}));
    Close();
    Settle();
    Frames(30);
    ASSERT_EQ(manager->TopScreen(), hub);
    ASSERT_EQ(hub->scrollerData->size(), 2u);
    int idle = 0;
    for (GachaTileScript* tile : Tiles(*hub)) {
        if (!tile->gameObject()->activeInHierarchy()) {
            ++idle;
            EXPECT_EQ(tile->Data(), nullptr) << "a recycled cell keeps no replaced record";
            EXPECT_EQ(tile->GetGachaID(), "");
        }
    }
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(hub->GetGachaTileScript("E3", false), nullptr) << "the ended event has no tile";
    GachaTileScript* first = hub->GetGachaTileScript("e1", true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    EXPECT_EQ(first->Data(), hub->GetGachaTileData("E1"));
    EXPECT_EQ(hub->GetGachaTileObject("e1", true), first->gameObject());
    EXPECT_EQ(hub->GetGachaTileObject("E3", false), nullptr);
}

// The marker shows while a limited-time tile lies below the last cell in view and hides once the
// list reaches it; perpetual boxes never raise it.
TEST_F(GachaHub, TheMarkerPointsAtALimitedTimeTileBelowTheViewUntilTheListReachesIt) {
    GachaMainController* hub = OpenHub(6, {6});
    ASSERT_NE(hub, nullptr);
    ASSERT_GT(hub->scrollerController->GetActiveCells().size(), 1u);
    ASSERT_LT(hub->scrollerController->GetActiveCells().size(), 6u) << "the last tile starts out of view";
    EXPECT_EQ(hub->lastLimitedTimeEventDataIndex, 5);
    EXPECT_TRUE(hub->offScreenLootIndicatorShowing);
    EXPECT_TRUE(hub->showOffScreenLootIndicator->AnyTweenPlaying() ||
                hub->showOffScreenLootIndicator->gameObject()->activeInHierarchy());

    ASSERT_TRUE(hub->CenteringCell("E6"));
    Frames(2);
    EXPECT_FALSE(hub->offScreenLootIndicatorShowing);
    EXPECT_TRUE(hub->hideOffScreenLootIndicator->AnyTweenPlaying());
    EXPECT_FALSE(hub->showOffScreenLootIndicator->AnyTweenPlaying()) << "the show gave way to the hide";
    Close();

    GachaMainController* perpetual = OpenHub(6, {});
    ASSERT_NE(perpetual, nullptr);
    EXPECT_EQ(perpetual->lastLimitedTimeEventDataIndex, -1);
    EXPECT_FALSE(perpetual->offScreenLootIndicatorShowing);
    EXPECT_FALSE(perpetual->showOffScreenLootIndicator->AnyTweenPlaying());
}

// The last limited-time box ends while the player looks at another box: back on the hub, the
// rebuilt list has nothing for the marker to point at, so it goes.
TEST_F(GachaHub, TheMarkerGoesWhenTheLastLimitedTimeBoxEndsWhileTheHubIsOpen) {
    GachaMainController* hub = OpenHub(6, {6});
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->offScreenLootIndicatorShowing);
    GachaDetailInfo known;
    known.ID = "E1";
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{known};
    hub->GetGachaTileScript("E1", false)->OnClick();
    Settle();
    Frames(30);
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, GachaDetailController::PREFAB_NAME);

    Reload(GachaEventDataManager::Instance(), Events(6, {}));
    Close();
    Settle();
    Frames(30);
    ASSERT_EQ(manager->TopScreen(), hub);
    ASSERT_EQ(hub->scrollerData->size(), 6u);
    EXPECT_EQ(hub->lastLimitedTimeEventDataIndex, -1);
    EXPECT_FALSE(hub->offScreenLootIndicatorShowing);
}

// The star range: each switch i of a row is on from rarity - 1; one rarity hides the dash and the
// upper row; a range without racers, or outside 1 to 6, hides the whole range.
TEST_F(GachaHub, TheStarRangeRowsFollowTheLowestAndHighestRarity) {
    GachaMainController* hub = OpenHub(1, {});
    ASSERT_NE(hub, nullptr);
    GachaTileScript* tile = hub->GetGachaTileScript("E1", false);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->RarityRangeMinStars.size(), 6u);
    ASSERT_EQ(tile->RarityRangeMaxStars.size(), 6u);
    const auto row = [](const std::vector<Engine::Ref<Engine::GameObject>>& switches) {
        std::string on;
        for (const auto& s : switches) {
            on += s->activeSelf() ? '1' : '0';
        }
        return on;
    };
    struct Case {
        int min, max;
        bool root, dash;
        const char* minRow;
        const char* maxRow;
    };
    const Case cases[] = {
        {3, 5, true, true, "001111", "000011"},   {4, 4, true, false, "000111", "000000"},
        {99, 0, false, true, "000000", "111111"}, {0, 3, false, true, "111111", "001111"},
        {1, 6, true, true, "111111", "000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + "-" + std::to_string(c.max));
        tile->RarityRangeDash->SetActive(true);
        tile->PopulateRarityRange(c.min, c.max);
        EXPECT_EQ(tile->RarityRangeRoot->activeSelf(), c.root);
        EXPECT_EQ(tile->RarityRangeDash->activeSelf(), c.dash);
        EXPECT_EQ(row(tile->RarityRangeMinStars), c.minRow);
        EXPECT_EQ(row(tile->RarityRangeMaxStars), c.maxRow);
    }
    // A box of coins only has no racer: the tile hides its range.
    tile->Populate(std::shared_ptr<GachaTileData>(hub->scrollerData->front()));
    EXPECT_FALSE(tile->RarityRangeRoot->activeSelf());
}

// While a tutorial state is active the hub centres the list on the tile it names (by the keyword
// "Gacha", else by its first target) and stops the list scrolling.
TEST_F(GachaHub, ATutorialCentresTheListOnItsTileAndStopsItScrolling) {
    TutorialHooks::EnsureInstalled();
    const auto savedActive = TutorialHooks::hasActiveState;
    const auto savedKeyword = TutorialHooks::activeTargetByKeyword;
    const auto savedTargets = TutorialHooks::activeFirstTargetObjects;
    std::string keywordTarget;
    std::function<std::vector<Engine::GameObject*>()> targets = [] {
        return std::vector<Engine::GameObject*>{};
    };
    TutorialHooks::hasActiveState = [] { return true; };
    TutorialHooks::activeTargetByKeyword = [&](const std::string& keyword) {
        return keyword == "Gacha" ? keywordTarget : std::string();
    };
    TutorialHooks::activeFirstTargetObjects = [&] { return targets(); };

    keywordTarget = "E5";
    GachaMainController* hub = OpenHub(6, {});
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(JourneyWith("gacha hub centre").empty());
    EXPECT_EQ(JourneyWith("gacha hub centre").back(), "gacha hub centre E5");
    EXPECT_FALSE(hub->gachaTileParentScrollRect->enabled());
    EXPECT_GT(hub->scrollerController->GetScrollerPos(), 0.0f);

    // Without a keyword target: the tile among the state's first targets.
    keywordTarget.clear();
    hub->gachaTileParentScrollRect->SetEnabled(true);
    targets = [hub] { return std::vector<Engine::GameObject*>{hub->GetGachaTileObject("E2", false)}; };
    journey.clear();
    hub->Populate();
    Frames(2);
    ASSERT_FALSE(JourneyWith("gacha hub centre").empty());
    EXPECT_EQ(JourneyWith("gacha hub centre").back(), "gacha hub centre E2");
    EXPECT_FALSE(hub->gachaTileParentScrollRect->enabled());

    TutorialHooks::hasActiveState = savedActive;
    TutorialHooks::activeTargetByKeyword = savedKeyword;
    TutorialHooks::activeFirstTargetObjects = savedTargets;
}

// A gacha link walks to the loot hub and clicks its event's tile, centring the list on it first
// (the last of six is below the view). An event the hub does not list leaves the hub open and
// gives the input back, and the walk ends after its second's pause.
TEST_F(GachaHub, AGachaLinkClicksItsEventsTileAndAnUnlistedEventLeavesTheHub) {
    Reload(GachaEventDataManager::Instance(), Events(6, {}));
    auto* links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
    OrvCore::SceneFlowManager::Instance()->ClearDeepLinkLocation();
    const struct {
        const char* id;
        bool clicked;
    } cases[] = {{"E_Gone", false}, {"E6", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(30);
        journey.clear();
        links->JumpToGacha(c.id);
        links->StartDeepLinkJump(false);
        ASSERT_TRUE(world.StepUntil(
            [&] {
                return !JourneyWith(std::string("deeplink target OpenGachaTileSequence ") + c.id).empty();
            },
            1200));
        world.StepSeconds(0.5f);
        EXPECT_TRUE(JourneyWith("deeplink end").empty()) << "the walk waits a second after the tile";
        ASSERT_TRUE(world.StepUntil([&] { return !JourneyWith("deeplink end").empty(); }, 1200));
        auto* hub = manager->TryGetScreen<GachaMainController>();
        ASSERT_NE(hub, nullptr) << "the hub stays open";
        EXPECT_EQ(hub->gachaSelected, c.clicked);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
        EXPECT_TRUE(JourneyWith("deeplink timeout").empty());
    }
}

// A stored visit the hub cannot read is logged by the date parser and the event shows as new.
TEST_F(GachaHub, AVisitThatDoesNotReadIsLoggedAndTheEventIsNew) {
    Reload(GachaEventDataManager::Instance(), Events(1, {1}));
    const std::vector<GachaEventStatus> events = GachaEventDataManager::Instance().GetCurrentEvents();
    ASSERT_EQ(events.size(), 1u);
    const std::string key = std::string(GachaMainController::GACHA_EVENT_LAST_VISIT_PREFIX) + "E1";
    Engine::SettingsStore::SetString(key, "soon");
    Engine::LogCapture capture;
    EXPECT_TRUE(GachaMainController::IsGachaNew(events.front()));
    EXPECT_TRUE(std::any_of(capture.lines.begin(), capture.lines.end(), [](const auto& line) {
        return line.message.find("'soon' was not recognized as a valid DateTime") != std::string::npos;
    }));
}

} // namespace
