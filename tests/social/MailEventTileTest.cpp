// The mail screen's live-events list and its tiles: only events whose carousel row is active, in
// carousel order; a tile's inbox picture from the screen's sprites or loaded on demand, a refill
// stopping the load it had started; the countdown blade; a tap marking the screen as left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/RJUtilsClock.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "home/MenusFixture.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"

namespace {

// Drives the mail screen and its event tiles against a small carousel table loaded afresh for each
// test. One test opens the screen and reads the list it built; the others create a single tile
// apart from that list and refill it with Populate, so that each fill meets the state left by the
// previous one. The tables, the event list and the tutorial flag live in shared managers or
// statics, so whatever a test sets there has to be cleared on the way out.
class MailEvents : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        // Rally is written before Cup but has the higher Priority number, so a list in table order
        // would not pass for one in carousel order. Gone shares priority 1 with Cup and differs in
        // having an EndDate long past, which is what must keep it out.
        TableRows::Reload(EventCarouselDataManager::Instance(), R"([
            {"ID": "Rally", "Title": "Rally", "Priority": 2, "TexturesForMiniPrefab": "/Advertisements/Rally"},
            {"ID": "Gone", "Title": "Gone", "Priority": 1, "EndDate": "01/01/2001 00:00:00"},
            {"ID": "Cup", "Title": "Cup", "Tagline": "Win the cup", "Priority": 1,
             "TexturesForMiniPrefab": "/Advertisements/Cup"}])");
        mail = Engine::GameObject::Create("Mail", root->transform())->AddComponent<MailManager>();
        mail->GetMailBox("Inbox")->FetchComplete = true;
        resources = OrvCore::OrvResourceManager::Instance();
        Frames(1);
    }
    void TearDown() override {
        RBEManager::Instance().lastRBEEvents.clear();
        // Resetting drops the forced value altogether, rather than leaving false behind for the
        // next test.
        TutorialController::sFTUEComplete.reset();
        EventCarouselDataManager::Instance().Unload();
        PVPLeaderboardRewardDataManager::Instance().Unload();
        PVPLeaderboardDataManager::Instance().Unload();
        MenusTest::MenusFixture::TearDown();
    }
    static std::shared_ptr<RBEEventData> Rbe(const std::string& carouselId) {
        auto event = std::make_shared<RBEEventData>();
        event->EventCarouselID = carouselId;
        return event;
    }
    static std::shared_ptr<LimitedTimeEventItem> Item(const char* rowId) {
        return std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData(rowId, true));
    }
    // A tournament the carousel table does not name.
    static std::shared_ptr<PVPTournamentEntry> Tournament() {
        // The rows form a chain: the tournament names reward row R1, which names league L1. Both
        // tables are filled before the entry is built from its JSON.
        TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1", "LeagueName": "Bronze"}])");
        TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                          R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
        return std::make_shared<PVPTournamentEntry>(
            Engine::Json::Parse(R"({"TournamentID": "t1", "LeaderboardRewardTable": "R1"})").as_object());
    }
    MailMainController* Open() {
        // The push is only queued, so the screen has to settle before it can be read as the top
        // one. The cast yields null if another screen is on top, which the callers assert against.
        manager->QueuePush(MailMainController::PREFAB_NAME);
        Settle();
        return dynamic_cast<MailMainController*>(manager->TopScreen());
    }
    MailEventTileScript* Tile(MailMainController* screen) {
        // The tile hangs under the root, not in the screen's own list, so nothing but the test
        // decides what it is filled with.
        Engine::GameObject* object = ScenicExtensions::InstantiateAsChild(root->transform(), screen->eventTilePrefab.Get());
        object->SetActive(true);
        return object->GetComponent<MailEventTileScript>();
    }

    MailManager* mail = nullptr;
    OrvCore::OrvResourceManager* resources = nullptr;
};

TEST_F(MailEvents, TheListHoldsEventsWithAnActiveRowInCarouselOrderAndNoTabShowsIt) {
    TutorialController::sFTUEComplete = true;
    // Four events go in and two should remain: Gone's row has ended and NoSuchRow matches no row.
    // Rally comes first here, yet Cup (priority 1) must precede it (priority 2).
    RBEManager::Instance().lastRBEEvents = {Rbe("Rally"), Rbe("Gone"), Rbe("Cup"), Rbe("NoSuchRow")};
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    std::vector<std::string> names;
    for (const MailEventTileCell& cell : screen->eventCells) {
        names.push_back(cell.MailEvent->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Cup", "Rally"}));
    ASSERT_TRUE(screen->eventListRoot);
    EXPECT_EQ(screen->eventListRoot->transform()->childCount(), 2);
    // The tiles are built even though their container stays hidden.
    EXPECT_FALSE(screen->eventListRoot->activeSelf());
    auto* first = screen->eventListRoot->transform()->GetChild(0)->gameObject()->GetComponent<MailEventTileScript>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->TitleText->text(), "Cup");
    EXPECT_EQ(first->DescText->text(), "Win the cup");
}

TEST_F(MailEvents, ARefillStopsTheFirstLoadAndTheScreensSpriteIsTakenWithoutLoading) {
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    MailEventTileScript* tile = Tile(screen);
    ASSERT_TRUE(tile && !tile->TileImages.empty());
    Engine::Image* image = tile->TileImages.front().Get();

    tile->Populate(Item("Rally"));
    // The key is "UI" followed by the row's texture path. Its presence is asserted before the
    // lookup below, since operator[] would insert a zero id for a missing key.
    ASSERT_EQ(tile->loadTileImagesInProgress.count("UI/Advertisements/Rally"), 1u);
    const int firstLoad = tile->loadTileImagesInProgress["UI/Advertisements/Rally"];
    EXPECT_TRUE(resources->IsODLLoading("UI/Advertisements/Rally", image));

    // No frame has run, so Rally's load is still pending. Left running, it could later put Rally's
    // picture on a tile that now shows Cup.
    tile->Populate(Item("Cup"));
    EXPECT_EQ(tile->loadTileImagesInProgress.size(), 1u);
    EXPECT_EQ(tile->loadTileImagesInProgress.count("UI/Advertisements/Cup"), 1u);
    // The id was saved earlier because the refill removes Rally's entry from the tile's map.
    EXPECT_EQ(resources->TrackedLoadResourceCoroutines.count(firstLoad), 0u) << "the first load was stopped";
    EXPECT_TRUE(resources->IsODLLoading("UI/Advertisements/Cup", image));

    auto sprite = Engine::Sprite::Create("Rally", {8, 8});
    // The sprite is stored under the same full path the tile would load. The next fill must
    // therefore drop Cup's pending load and start none, leaving the map empty.
    screen->TextureDict["UI/Advertisements/Rally"] = sprite;
    tile->Populate(Item("Rally"));
    EXPECT_TRUE(tile->loadTileImagesInProgress.empty());
    EXPECT_EQ(image->sprite(), sprite);
    EXPECT_TRUE(image->enabled());

    // A tournament without a row shows the tournament's own picture.
    auto cup = Tournament();
    tile->Populate(std::make_shared<LimitedTimeEventItem>(cup));
    EXPECT_EQ(tile->loadTileImagesInProgress.count(MailEventTileScript::kPvPTexture), 1u);
}

TEST_F(MailEvents, TheBladeShowsOnlyWithACountdownAndATapMarksTheScreenLeftUntilItsNextFocus) {
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    MailEventTileScript* tile = Tile(screen);
    tile->Populate(Item("Cup"));
    // The countdown text is written on a frame, not by Populate. Cup has no EndDate, so even after
    // one it stays empty and the blade stays hidden.
    Frames(1);
    EXPECT_EQ(tile->TimeLimitText->text(), "");
    EXPECT_FALSE(tile->mInfoBlade->activeSelf());

    auto cup = Tournament();
    // Three hours, 10800 seconds, from server time leaves the countdown well short of expiry while
    // the test runs.
    cup->TournamentEndTime = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(3 * 3600);
    tile->Populate(std::make_shared<LimitedTimeEventItem>(cup));
    EXPECT_FALSE(tile->mInfoBlade->activeSelf()) << "emptied on fill";
    Frames(1);
    EXPECT_NE(tile->TimeLimitText->text(), "");
    EXPECT_TRUE(tile->mInfoBlade->activeSelf());

    tile->Populate(Item("Cup"));
    tile->OnClick();
    EXPECT_TRUE(screen->isRedirected);
    // Called directly to stand for the player's return, which clears the mark left by the tap.
    screen->OnFocus();
    EXPECT_FALSE(screen->isRedirected);
}

} // namespace
