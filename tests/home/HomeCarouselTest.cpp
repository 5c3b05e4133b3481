// The home's carousel: two entries laid out as four tiles and one as one, the step after each
// rest, the advert that comes back once its video loads (only when it left), and the tournament
// tile appended behind the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Journey.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "home/HomeEventCarousel.h"
#include "support/TableRows.h"
#include "ui/lists/ScrollLoopController.h"
#include "ui/screens/ScreenLayout.h"

namespace {

class HomeCarousel : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(EventCarouselDataManager::Instance(), R"([
            {"ID": "A", "PrefabTemplate": "EventTile_RBE", "Title": "Alpha", "Priority": 1}, {"ID": "B", "PrefabTemplate": "EventTile_RBE", "Title": "Beta", "Priority": 2},
            {"ID": "Ad", "PrefabTemplate": "EventTile_Advert", "Title": "Watch", "LinkUri": "dat.action.advert", "Priority": 3}])");
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Home");
        carousel = root->AddComponent<HomeEventCarousel>();
        Engine::GameObject* strip = ScreenLayout::Box("Content", root->transform(), {0, 0}, {0, 240});
        carousel->mAdvertisementNodeRoot.Reset(strip);
        carousel->mScrollRectTransform.Reset(dynamic_cast<Engine::RectTransform*>(strip->transform()));
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        EventCarouselDataManager::Instance().Unload();
    }
    std::shared_ptr<LimitedTimeEventItem> Item(const char* id, bool advert = false) {
        auto item = std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData(id, true));
        item->isAdvert = advert;
        return item;
    }
    std::vector<std::string> Tiles() const {
        std::vector<std::string> names;
        for (const auto& tile : carousel->mAdTileScripts) {
            names.push_back(tile && tile->mTextName ? tile->mTextName->text() : "?");
        }
        return names;
    }

    Engine::Testing::World world;
    HomeEventCarousel* carousel = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

TEST_F(HomeCarousel, TwoEntriesMakeFourTilesThatStepAfterEachRest) {
    struct Case {
        std::vector<const char*> entries;
        std::vector<std::string> tiles;
    };
    const Case cases[] = {
        {{}, {}},
        {{"A"}, {"Alpha"}},
        {{"A", "B"}, {"Alpha", "Beta", "Alpha", "Beta"}},
    };
    for (const Case& c : cases) {
        carousel->mEventList.clear();
        for (const char* id : c.entries) {
            carousel->mEventList.push_back(Item(id));
        }
        carousel->RefreshEventAdvertisement();
        world.Step();
        EXPECT_EQ(Tiles(), c.tiles);
        EXPECT_EQ(carousel->mEventList.size(), c.entries.size()) << "the entries are not doubled";
    }
    EXPECT_EQ(journey.back(), "carousel tiles 4");
    // A rest of 9 s, then a step eased over 1 s.
    journey.clear();
    world.StepSeconds(9.5f);
    EXPECT_TRUE(journey.empty());
    world.StepSeconds(1.0f);
    EXPECT_EQ(journey, std::vector<std::string>{"carousel step 1"});
    EXPECT_FLOAT_EQ(carousel->mScrollRectTransform->localPosition().x, carousel->GetAdPosition(1));
}

TEST_F(HomeCarousel, ADragStopsTheStepsAndLettingGoSettlesOnTheNearestTile) {
    // The carousel's own scroll view over the strip, as the home lays it out.
    Engine::GameObject* viewport = ScreenLayout::Box("Viewport", carousel->transform(), {0, 0}, {600, 240});
    ScreenLayout::Paint(viewport, Engine::Color(0, 0, 0, 0.01f));
    auto* drags = viewport->AddComponent<HomeEventCarousel>();
    drags->mAdvertisementNodeRoot = carousel->mAdvertisementNodeRoot;
    drags->mScrollRectTransform = carousel->mScrollRectTransform;
    Engine::Object::DestroyImmediate(carousel);
    carousel = drags;
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(carousel->mScrollRectTransform.Get());
    scroll->vertical = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Unrestricted;
    carousel->mScrollRect.Reset(scroll);
    Engine::Testing::EnsureEventSystem();
    carousel->mEventList = {Item("A"), Item("B")};
    carousel->RefreshEventAdvertisement();
    world.Step();
    journey.clear();

    const auto centre = Engine::Testing::ScreenPointOf(viewport);
    ASSERT_TRUE(centre);
    world.StepSeconds(5.0f);
    // Past the middle between the first two tiles, slowly enough that it does not fling on.
    Engine::Testing::Drag(*centre + Engine::Vector2{250, 0}, *centre - Engine::Vector2{550, 0}, 80);
    EXPECT_LT(carousel->mScrollRectTransform->localPosition().x, (carousel->GetAdPosition(0) + carousel->GetAdPosition(1)) / 2);
    // The fling slows down to a crawl (about 2 s), then the strip eases onto a tile (1 s).
    world.StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(carousel->mScrollRectTransform->localPosition().x, carousel->GetAdPosition(1))
        << "settled on the tile nearest to where the finger left it";
    EXPECT_TRUE(journey.empty()) << "the settle is no step of its own";
    // The interrupted rest goes on: the next step comes within the rest of the 9 s.
    world.StepSeconds(9.0f);
    EXPECT_FALSE(journey.empty());
}

// With the looping scroller, as the home lays it out, the step from the last tile slides onto
// the first tile placed after it, then the strip is put back at the start of the loop.
TEST_F(HomeCarousel, TheStepFromTheLastTileSlidesOntoTheFirst) {
    Engine::GameObject* viewport = ScreenLayout::Box("Viewport", carousel->transform(), {0, 0}, {600, 240});
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(carousel->mScrollRectTransform.Get());
    scroll->vertical = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Unrestricted;
    carousel->mScrollRect.Reset(scroll);
    auto* looping = viewport->AddComponent<ScrollLoopController>();
    looping->_mScrollRect.Reset(scroll);
    looping->_mContent = carousel->mScrollRectTransform;
    carousel->ScrollLoopHandler.Reset(looping);
    carousel->mEventList = {Item("A"), Item("B")};
    carousel->RefreshEventAdvertisement();
    ASSERT_EQ(carousel->mAdTileScripts.size(), 4u);
    const auto x = [](const Engine::Ref<LiveEventAdvertisementTileScript>& tile) {
        return tile->transform()->localPosition().x;
    };
    // Tiles 600 wide with 40 between them: tile i sits at 300 + 640 i, the last at 2220.
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[3]), 2220);
    auto* strip = carousel->mScrollRectTransform.Get();
    strip->SetLocalPosition({-2220, 0, 0}); // the last tile in view
    carousel->mCurrentAd = 3;
    carousel->RestartScrollCoroutine();
    world.Step();
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[0]), 2860) << "the first tile waits after the last";
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[2]), 1580);
    journey.clear();

    world.StepSeconds(9.5f); // the rest, then half the step
    EXPECT_LT(strip->localPosition().x, -2220);
    EXPECT_GT(strip->localPosition().x, -2860);
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[0]), 2860) << "the strip slides onto the first tile";
    world.StepSeconds(1.0f);
    EXPECT_EQ(journey, std::vector<std::string>{"carousel step 0"});
    EXPECT_FLOAT_EQ(strip->localPosition().x, -300) << "back at the start of the loop";
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[0]), 300);
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[1]), 940);
    EXPECT_FLOAT_EQ(x(carousel->mAdTileScripts[3]), -340) << "and the last tile waits before the first";
}

TEST_F(HomeCarousel, ALoadedVideoBringsBackOnlyTheAdvertsThatLeft) {
    carousel->mEventList = {Item("A"), Item("Ad", true)};
    carousel->RefreshEventAdvertisement();
    ASSERT_EQ(Tiles(), (std::vector<std::string>{"Alpha", "Watch", "Alpha", "Watch"}));
    // The advert is still shown: a loaded video spawns no second copy of it.
    carousel->LoadIncentivizedVideoDoneForEventCarousel();
    EXPECT_EQ(Tiles().size(), 4u);
    // Once its tiles left (no video), the next loaded video brings one back.
    std::erase_if(carousel->mAdTileScripts, [](const auto& tile) { return tile->IsAdvert(); });
    carousel->LoadIncentivizedVideoDoneForEventCarousel();
    EXPECT_EQ(Tiles(), (std::vector<std::string>{"Alpha", "Alpha", "Watch"}));
}

} // namespace
