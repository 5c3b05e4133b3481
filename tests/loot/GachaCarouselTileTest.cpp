// The loot events' carousel tile: the carousel makes it for a loot entry (and the live-event tile
// for the others), none for a row that links to a loot event the table does not have; it shows the
// event's name and countdown, runs its description across the window copy after copy, and a tap
// goes to the event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "events/calendar/GachaEventAdvertisementTileScript.h"
#include "home/HomeEventCarousel.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// These tests build loot tiles in a headless world and check them through their fields, the log
// and the journey lines they write. Each test starts from freshly loaded tables, an empty "Home"
// root and a journey subscription. Tiles come either from a carousel refresh, which decides who
// gets one, or straight from the fixture's helper, which leaves the carousel out. Time passes as
// the test steps the world, so anything that moves is checked after a step. The 120-letter word
// below is the description meant to be wider than the tile's window.
const std::string kLongLine(120, 'w');

class GachaCarouselTile : public ::testing::Test {
protected:
    // The tables go in by dependency: the weights name the currency, and the events name both the
    // currency and the weights column T1. Events and carousel rows name each other by ID.
    void SetUp() override {
        TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "HardCurrency"}])");
        TableRows::Reload(GachaWeightDataManager::Instance(),
                          R"([{"GachaID": "W", "ItemID": "HardCurrency", "Amount": 5, "T1": 1}])");
        // The dates run from 2020 to 2099 so that the events count as running; the active check in
        // the first test relies on that.
        TableRows::Reload(GachaEventDataManager::Instance(), R"([
            {"ID": "G_Win", "Name": "Winter", "Currency": "HardCurrency", "Cost": 5, "WeightsTable": "T1",
             "Start": "01/01/2020 00:00:00", "End": "01/01/2099 00:00:00", "EventCarousel_ID": "Row_Win"},
            {"ID": "G_Lost", "Name": "Lost", "Currency": "HardCurrency", "Cost": 5, "WeightsTable": "T1",
             "Start": "01/01/2020 00:00:00", "End": "01/01/2099 00:00:00", "EventCarousel_ID": "Row_Lost"},
            {"ID": "G_Long", "Name": "Long", "Currency": "HardCurrency", "Cost": 5, "WeightsTable": "T1",
             "Start": "01/01/2020 00:00:00", "End": "01/01/2099 00:00:00", "EventCarousel_ID": "Row_Long"}])");
        // G_Lost itself exists and finds Row_Lost; it is the row's link back, G_Nowhere, that
        // matches no event. The raw string is closed and reopened around kLongLine to splice it
        // in.
        TableRows::Reload(EventCarouselDataManager::Instance(), R"([
            {"ID": "Row_Win", "PrefabTemplate": "EventTile_Gacha", "Title": "Winter Box", "Tagline": "Short", "LinkUri": "dat.action.gacha/G_Win"},
            {"ID": "Row_Lost", "PrefabTemplate": "EventTile_Gacha", "Title": "Lost Box", "LinkUri": "dat.action.gacha/G_Nowhere"},
            {"ID": "Row_Long", "PrefabTemplate": "EventTile_Gacha", "Title": "Long Box", "Tagline": ")" + kLongLine + R"(", "LinkUri": "dat.action.gacha/G_Long"},
            {"ID": "Row_Plain", "PrefabTemplate": "EventTile_Onboarding", "Title": "Plain"}])");
        root = ScreenLayout::ScreenRoot("Home");
        // The callback holds this fixture's address, so the token is kept to unsubscribe before
        // the fixture dies.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    // The managers are singletons that outlive a test, so their rows are dropped here, in reverse
    // order of loading. The world is a member and is destroyed only after this returns.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        EventCarouselDataManager::Instance().Unload();
        GachaEventDataManager::Instance().Unload();
        GachaWeightDataManager::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
    }
    // The entry carries a pointer to the event from the manager, so a change made through a tile
    // shows up in the manager too.
    static std::shared_ptr<LimitedTimeEventItem> Loot(const char* id) {
        GachaEventData* event = GachaEventDataManager::Instance().GetData(id, true);
        return std::make_shared<LimitedTimeEventItem>(GachaEventStatus{event, id, true, true});
    }
    GachaEventAdvertisementTileScript* Tile(const char* id) {
        GachaEventAdvertisementTileScript* tile = GachaEventAdvertisementTileScript::Spawn(root->transform());
        tile->Populate(Loot(id));
        return tile;
    }
    // Matches a whole line, anywhere in the journey so far; neither order nor repeats are checked.
    bool Logged(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }

    // Declared first, so it is built before SetUp needs a screen root and destroyed after the
    // other members.
    Engine::Testing::World world;
    Engine::GameObject* root = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

TEST_F(GachaCarouselTile, ALootEntryGetsTheLootTileAndARowLinkingNowhereGetsNone) {
    auto* carousel = root->AddComponent<HomeEventCarousel>();
    Engine::GameObject* strip = ScreenLayout::Box("Content", root->transform(), {0, 0}, {0, 240});
    carousel->mAdvertisementNodeRoot.Reset(strip);
    carousel->mScrollRectTransform.Reset(dynamic_cast<Engine::RectTransform*>(strip->transform()));
    // The order matters: the tiles are checked by index below, loot entry first and plain entry
    // second.
    carousel->mEventList = {
        Loot("G_Win"), std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData("Row_Plain")),
        Loot("G_Lost")};
    // The capture has to be in place before the refresh, which is what reports the broken link.
    Engine::LogCapture log;
    carousel->RefreshEventAdvertisement();
    world.Step();
    EXPECT_TRUE(log.Contains("DATA ERROR: carousel row Row_Lost links to the unknown loot event G_Nowhere"));
    ASSERT_EQ(carousel->mEventList.size(), 2u) << "the entry without a tile leaves the carousel";
    // Two entries remain and four tiles are expected, two for each entry.
    ASSERT_EQ(carousel->mAdTileScripts.size(), 4u);
    auto* loot = dynamic_cast<GachaEventAdvertisementTileScript*>(carousel->mAdTileScripts[0].Get());
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(dynamic_cast<GachaEventAdvertisementTileScript*>(carousel->mAdTileScripts[1].Get()), nullptr)
        << "the other entries keep the live-event tile";
    // The title comes from the carousel row, not from the event, whose own name is "Winter".
    EXPECT_EQ(loot->mTextName->text(), "Winter Box");
    EXPECT_FALSE(loot->mTextTimer->text().empty()) << "the event's countdown";
    EXPECT_TRUE(loot->IsEventActive());
    EXPECT_TRUE(Logged("carousel tile gacha G_Win"));
    EXPECT_FALSE(Logged("carousel tile gacha G_Lost"));
    EXPECT_TRUE(Logged("carousel tiles 4"));

    loot->OnClickAdButton();
    EXPECT_TRUE(Logged("carousel tap gacha G_Win"));
    // The developer's end moves the event's own end, and the tile sees it end.
    loot->DebugSetEndTime(Engine::DateTime(2020, 1, 2, 0, 0, 0));
    // Read back through the manager to show that the tile changed the shared event and not a copy.
    // The new end is a day after the start, so the event is over without its dates being reversed.
    EXPECT_EQ(GachaEventDataManager::Instance().GetData("G_Win")->EndTime(), Engine::DateTime(2020, 1, 2, 0, 0, 0));
    EXPECT_FALSE(loot->IsEventActive());
}

TEST_F(GachaCarouselTile, TheDescriptionRunsAcrossTheWindowAndTheNextCopyFollowsPastIt) {
    GachaEventAdvertisementTileScript* shortTile = Tile("G_Win");
    GachaEventAdvertisementTileScript* longTile = Tile("G_Long");
    const float window = shortTile->DescriptionWindowWidth;
    ASSERT_GT(window, 0.0f);
    // These two checks make sure the texts fall on either side of the window width; otherwise the
    // width rules below would not both be exercised.
    ASSERT_LT(shortTile->mPrefferedWidth, window);
    ASSERT_GT(longTile->mPrefferedWidth, window);
    // A short text travels twice the window and hands over once past it; a long one travels its
    // own width and the window, and hands over once past its own width.
    EXPECT_EQ(shortTile->TravelWidth(), 2 * window);
    // With a window of 100, a text of 30 travels 200 and hands over at 100, while a text of 250
    // travels 350 and hands over at 250.
    EXPECT_EQ(shortTile->HandOverWidth(), window);
    EXPECT_EQ(longTile->TravelWidth(), longTile->mPrefferedWidth + window);
    EXPECT_EQ(longTile->HandOverWidth(), longTile->mPrefferedWidth);

    // Two copies take turns, so one can enter while the other is still leaving.
    ASSERT_EQ(shortTile->mDescriptionRoots.size(), 2u);
    Engine::GameObject* first = shortTile->mDescriptionRoots[0].Get();
    Engine::GameObject* second = shortTile->mDescriptionRoots[1].Get();
    const auto x = [](Engine::GameObject* go) {
        return dynamic_cast<Engine::RectTransform*>(go->transform())->anchoredPosition().x;
    };
    const auto label = [](Engine::GameObject* go) { return go->GetComponentInChildren<Engine::TextLabel>(true)->text(); };
    world.Step(3);
    ASSERT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(label(first), "Short");
    EXPECT_LT(x(first), shortTile->DescriptionStartPosX) << "it moves left from the start";
    // Stepping stops as soon as the second copy appears, so the distance measured next is the
    // first copy's position at the hand-over. The 6000 limit makes a copy that never comes fail
    // the test instead of hanging it.
    ASSERT_TRUE(world.StepUntil([&] { return second->activeSelf(); }, 6000));
    EXPECT_EQ(label(second), "Short");
    const float moved = shortTile->DescriptionStartPosX - x(first);
    EXPECT_GT(moved, window) << "the second copy sets off after the first has passed the window";
    // Twice the window is the short text's full travel, so the first copy must still be on its way
    // here.
    EXPECT_LT(moved, 2 * window);
    ASSERT_TRUE(world.StepUntil([&] { return !first->activeSelf(); }, 6000)) << "the first copy ends its run";
    // The second copy set off about one window later, so it still has roughly that much left to
    // run when the first one stops.
    EXPECT_TRUE(second->activeSelf());

    // Switched off and on again: the run starts over from the next free copy.
    shortTile->gameObject()->SetActive(false);
    shortTile->gameObject()->SetActive(true);
    // No step has run since the switch, so both copies must have been cleared by the switching
    // itself and not by a later frame.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    world.Step(3);
    // Either copy may be the one that restarts, so the check does not tie itself to a slot.
    EXPECT_TRUE(first->activeSelf() || second->activeSelf());
}

} // namespace
