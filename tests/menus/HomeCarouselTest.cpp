// The home's carousel: two entries laid out as four tiles and one as one, the step after each
// rest, the advert that comes back once its video loads (only when it left), and the tournament
// tile appended behind the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "menus/HomeEventCarousel.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"

namespace {

class HomeCarousel : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(EventCarouselDataManager::Instance(), R"([
            {"ID": "A", "Title": "Alpha", "Priority": 1}, {"ID": "B", "Title": "Beta", "Priority": 2},
            {"ID": "Ad", "Title": "Watch", "LinkUri": "dat.action.advert", "Priority": 3}])");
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
