// The event list's tile: the player's rank and points from the last progress, the badge of an
// unopened or claimable event, and the countdown that reads "ended" once the event is over.
#include <gtest/gtest.h>

#include <string>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

using Engine::DateTime;
using OrvCore::OrvLocalization;

// Fixture shared by the tests below: a clock the test moves by hand, two parsed events, and a bare
// tile whose labels, faction icon and badge are wired here instead of coming from a prefab. A test
// usually feeds progress into the manager, calls Populate on the tile and reads the widgets back.
class RBEEventTile : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads `now` on every call, so a test moves time simply by assigning to that
        // member.
        DateTime::SetUtcNowSource([this] { return now; });
        OrvCore::RJUtils::UpdateServerTime(now);
        RBEManager::Reset();
        // The record of opened events sits in the settings store rather than in the manager, so it
        // is deleted separately; a leftover entry could keep the badge hidden for an event that
        // should count as never opened.
        Engine::SettingsStore::DeleteKey(RBEManager::shownRBEStackKey);
        // The milestone rewards below name SoftCurrency, so its row is put in place before them.
        TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        TableRows::Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "L", "ID": "11", "MilestonePoints": 50, "MilestoneRewards": "SoftCurrency:100"},
            {"RBEMilestoneID": "M", "ID": "21", "MilestonePoints": 10, "MilestoneRewards": "SoftCurrency:1"}])");
        // Rally ends at 12:00:03, three seconds after the fixture's `now`, which lets the
        // countdown test pass its end with a small jump. Feud ends two days later and is the only
        // one with the Faction type.
        RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(R"([
            {"EventID": "Rally", "EventName": "!!RALLY", "EndTime": "2026-12-02 12:00:03"},
            {"EventID": "Feud", "EventType": "Faction", "EndTime": "2026-12-04 12:00:00"}])")
                                                  .as_array());
        Engine::GameObject* go = Engine::GameObject::Create("Tile");
        tile = go->AddComponent<RBEEventListTileScript>();
        auto label = [&](const char* name) {
            return ScreenLayout::KeyLabel(Engine::GameObject::Create(name, go->transform()), "", 30);
        };
        tile->val_EventName.Reset(label("Name"));
        tile->val_Rank.Reset(label("Rank"));
        tile->val_Points.Reset(label("Points"));
        tile->val_Timer.Reset(label("Timer"));
        tile->val_Description.Reset(label("Description"));
        tile->factionIcon.Reset(Engine::GameObject::Create("Faction", go->transform()));
        Engine::GameObject* badge = Engine::GameObject::Create("Badge", go->transform());
        // The badge starts hidden, so finding it active later shows that Populate switched it on.
        badge->SetActive(false);
        tile->stackSpawnerRoot.Reset(badge);
        tile->stackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    }
    void TearDown() override {
        RBEManager::Reset();
        // The installed source captured `this`; it has to be removed before the fixture is
        // destroyed, or the next time query would read a dead object.
        DateTime::SetUtcNowSource({});
    }
    void Progress(const char* list) {
        RBEManager::Instance().ParseRBEProgress(Engine::Json::Parse(list).as_array(), false);
    }
    // Index 0 is Rally and 1 is Feud, in the order SetUp parsed them. The pointer shares the
    // manager's own record, so a change made through it is seen by whoever else holds that event.
    std::shared_ptr<RBEEventData> EventAt(std::size_t i) { return RBEManager::Instance().lastRBEEvents[i]; }

    // Declared before `world`, and so destroyed after it: the clock value outlives the objects
    // that may still ask for the time.
    DateTime now{2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc};
    Engine::Testing::World world;
    RBEEventListTileScript* tile = nullptr;
};


// The events popup's list area is never an empty frame: "loading" while the fetch runs, the tiles
// once the reply came, the no-events text for an empty list, and the connection error when the
// fetch failed (here: no session to send it with), the popup staying closable.
TEST_F(RBEEventTile, ThePopupsListSaysLoadingThenShowsTilesNoEventsOrTheConnectionError) {
    RBEEventListController::RegisterTemplate();
    Engine::GameObject* root = Engine::Instantiate(Engine::Resources::Load("UI/Popups/RBEEventList"));
    root->SetActive(true);
    auto* list = root->GetComponent<RBEEventListController>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->listStatusText);
    // Captures `list` by reference, so the same helper reads the second popup once `list` is
    // reassigned. A hidden label counts as an empty string, whatever text it still holds.
    const auto status = [&list] {
        return list->listStatusText->gameObject()->activeSelf() ? list->listStatusText->text() : std::string();
    };
    EXPECT_EQ(status(), std::string()) << "nothing asked yet";
    // The reply handler is called directly with success, without a fetch; the two tiles come from
    // the events parsed in SetUp.
    list->OnGetRBEProgress(true);
    EXPECT_EQ(list->mTiles.size(), 2u);
    EXPECT_EQ(status(), std::string()) << "the tiles take the list's place";

    // Clears the events as well, so the successful reply simulated further down finds an empty
    // list.
    RBEManager::Reset();
    Engine::Object::DestroyImmediate(root);
    root = Engine::Instantiate(Engine::Resources::Load("UI/Popups/RBEEventList"));
    root->SetActive(true);
    list = root->GetComponent<RBEEventListController>();
    // This time the real fetch path runs. The error is expected straight after the call, with no
    // world step in between.
    list->RefreshDataAndPopulate();
    EXPECT_TRUE(list->mTiles.empty());
    EXPECT_EQ(status(), OrvLocalization::Get("!!WARNING_CONNECTIONERROR")) << "a fetch that cannot be sent failed";
    list->OnGetRBEProgress(true);
    EXPECT_EQ(status(), OrvLocalization::Get("!!RBE_NO_EVENTS"));
    Engine::Object::DestroyImmediate(root);
}

} // namespace

TEST_F(RBEEventTile, RankAndPointsFollowTheLastProgress) {
    // The three cases separate a missing record from an unranked one: no progress gives the
    // unranked text and "-", rank 0 gives the unranked text but keeps its score of 50, and rank 3
    // gives the ordinal with 120 points.
    struct Case {
        const char* progress;
        std::string rank;
        std::string points;
    } cases[] = {
        {"[]", OrvLocalization::Get("!!PVP_UNRANKED"), "-"},
        {R"([{"eventID": "Rally", "score": 50, "rank": 0}])", OrvLocalization::Get("!!PVP_UNRANKED"), "50"},
        {R"([{"eventID": "Rally", "score": 120, "rank": 3}])", OrvLocalization::GetOrdinalNumber(3), "120"},
    };
    for (const Case& c : cases) {
        Progress(c.progress);
        tile->Populate(EventAt(0));
        EXPECT_EQ(tile->val_Rank->text(), c.rank) << c.progress;
        EXPECT_EQ(tile->val_Points->text(), c.points) << c.progress;
    }
    EXPECT_EQ(tile->val_EventName->text(), OrvLocalization::Get("!!RALLY"));
    EXPECT_FALSE(tile->factionIcon->activeSelf());
    tile->Populate(EventAt(1));
    EXPECT_TRUE(tile->factionIcon->activeSelf());
    EXPECT_EQ(tile->EventID(), "Feud");
    // No event given: the tile shows its own one again.
    tile->Populate(nullptr);
    EXPECT_EQ(tile->EventID(), "Feud");
}

TEST_F(RBEEventTile, TheBadgeShowsForAnUnopenedOrClaimableEvent) {
    // This progress has no claimable milestones, so the badge can only come from the event never
    // having been opened.
    Progress(R"([{"eventID": "Rally"}])");
    tile->Populate(EventAt(0));
    EXPECT_TRUE(tile->stackSpawnerRoot->activeSelf()); // never opened: "!"
    // Hidden by hand, so the check after the next Populate tells whether the tile switches it on
    // again.
    tile->stackSpawnerRoot->SetActive(false);
    // The opened mark is stored with the event's end time, passed as epoch text beside the ID.
    const std::string end = std::to_string(OrvCore::RJUtils::EpochTime(EventAt(0)->EndTime));
    RBEManager::Instance().ShownEventUpdateRBEStack("Rally", end);
    tile->Populate(nullptr);
    EXPECT_FALSE(tile->stackSpawnerRoot->activeSelf());
    // The event still counts as opened here; the claimable milestones alone bring the badge back.
    // Their IDs, 11 and 21, match the rows loaded in SetUp.
    Progress(R"([{"eventID": "Rally", "claimable_milestones": [11, 21]}])");
    tile->Populate(nullptr);
    EXPECT_TRUE(tile->stackSpawnerRoot->activeSelf());
}

TEST_F(RBEEventTile, TheCountdownReadsEndedOnceTheEventIsOver) {
    tile->Populate(EventAt(0));
    world.Step();
    EXPECT_NE(tile->val_Timer->text(), OrvLocalization::Get("!!ENDED"));
    // Moves the clock to 12:00:05, two seconds past Rally's end.
    now = now.AddSeconds(5);
    // Changing `now` does not run any frames, so the world is stepped as well to let the tile
    // rewrite its label.
    world.StepSeconds(1.1f);
    EXPECT_EQ(tile->val_Timer->text(), OrvLocalization::Get("!!ENDED"));
}

// The popup's branding logo comes from the misc art table; a tile's banner is loaded when its
// event names one; a tap asks for the progress and sounds the click.
TEST_F(RBEEventTile, TheLogoTheBannerAndTheTapsSound) {
    auto* resources = Engine::GameObject::Create("Resources")->AddComponent<OrvCore::OrvResourceManager>();
    ASSERT_TRUE(OrvCore::OrvResourceManager::HasInstance());
    // A failed ASSERT returns from the test early; cleaning up in a destructor still unloads the
    // art table and clears the sound counts in that case.
    struct Restore {
        ~Restore() {
            ODLMiscDataManager::Instance().Unload();
            OrvCore::OrvSoundPlayer::ResetCounts();
        }
    } restore;
    TableRows::Reload(ODLMiscDataManager::Instance(),
                      R"([{"ID": "RBE_Logo", "ODLTexturePath": "Misc/RBE_Logo"}])");
    // Looks the image up among the downloads in progress and gives the sprite path requested for
    // it, or an empty string when none is pending. No texture has to arrive for the test to see
    // what was asked for.
    const auto loading = [&](const Engine::Ref<Engine::Image>& image) {
        const auto entry = resources->odlInProgress.find(image.Get());
        return entry == resources->odlInProgress.end() ? std::string() : entry->second.spritePath;
    };

    RBEEventListController::RegisterTemplate();
    Engine::GameObject* root = Engine::Instantiate(Engine::Resources::Load("UI/Popups/RBEEventList"));
    auto* list = root->GetComponent<RBEEventListController>();
    ASSERT_TRUE(list->brandingImage);
    list->Setup();
    // The table row holds "Misc/RBE_Logo"; the requested path carries "UI/" in front of it.
    EXPECT_EQ(loading(list->brandingImage), "UI/Misc/RBE_Logo");

    tile->EventBannerImage.Reset(
        Engine::GameObject::Create("Banner", tile->transform())->AddComponent<Engine::Image>());
    tile->Populate(EventAt(0));
    EXPECT_EQ(loading(tile->EventBannerImage), "") << "a row without a banner loads nothing";
    // Edits the shared record in place, so Populate(nullptr), which shows the tile's current event
    // again, picks up the new banner.
    EventAt(0)->EventHubBannerTexture = "UI/RBE/RBE_Rally_Banner";
    tile->Populate(nullptr);
    EXPECT_EQ(loading(tile->EventBannerImage), "UI/RBE/RBE_Rally_Banner");

    // Cleared right before the tap, so the list compared below holds the click and nothing heard
    // earlier.
    OrvCore::OrvSoundPlayer::ResetCounts();
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    tile->OnClickEventTile();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    Engine::Object::DestroyImmediate(root);
}

// The embedded list fills from the records as they stand whether or not the fetch got through
// (here it cannot be sent), and shows its no-events text only without an event.
TEST_F(RBEEventTile, TheEmbeddedListFillsAfterItsFetchWhateverTheAnswer) {
    auto* go = Engine::GameObject::Create("Nested");
    auto* nested = go->AddComponent<RBEEventListNestedController>();
    nested->scrollListContent.Reset(Engine::GameObject::Create("Content", go->transform()));
    nested->noEventsText.Reset(Engine::GameObject::Create("NoEvents", go->transform()));
    // The fixture's tile serves as the template for the list's rows and is made inactive first.
    tile->gameObject()->SetActive(false);
    nested->scrollListTilePrefab.Reset(tile);
    nested->RefreshDataAndPopulate();
    EXPECT_EQ(nested->mTiles.size(), 2u);
    EXPECT_FALSE(nested->noEventsText->activeSelf());
    EXPECT_TRUE(nested->GetEventTile("Feud"));
    // An empty array takes both events away, so the second refresh must also remove the two tiles
    // built by the first.
    RBEManager::Instance().ParseRBEEvents(Engine::Json::Array());
    nested->RefreshDataAndPopulate();
    EXPECT_TRUE(nested->mTiles.empty());
    EXPECT_TRUE(nested->noEventsText->activeSelf());
}
