// The crafting and inventory screens in the front end's screen stack, on a small city: the
// building label's craft claim answered once with the results popup, the hub's tabs (badge, fill,
// the kind tabs of the tab manager) and the centring of a recipe, the craft popup's cost items and
// counter bars, the inventory's badge, and the item modal's refill timer, texts and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "CityTesting.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "city/CityFeature.h"
#include "city/CityUpsellPopup.h"
#include "city/InventoryController.h"
#include "city/InventoryModalsScript.h"
#include "city/InventoryTileScript.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/crafting/CraftingCraftPopup.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "city/crafting/CraftingSidePopups.h"
#include "city/jobs/ImprovableRewardData.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingTextView.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/ScenicUtils.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/GameFeatureManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "fightcard/FightCardTables.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "home/MenusFixture.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/TopMenuTitleBarController.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "store/UpsellUtils.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using namespace MenusTest;
using namespace CityTesting;
using Orv::GameFeatures::CityFeature;

// The two slots of this small city. Their ids have to match the keys of SlotDict below, because a
// house reaches its slot through the id; Slot_10_03 is also the slot that OpenWorkshop passes to
// the hub.
constexpr const char* kSlots = R"([
  {"id": "Slot_10_01", "t": "HQ", "g": "G10", "i": "BLD_HQ", "o": true, "p": true},
  {"id": "Slot_10_03", "t": "Workshop", "g": "G10", "i": "BLD_Crafting_Consumable", "o": true}
])";

// Puts the houses into the slots: jh-1 on the headquarters slot and jh-2 on the workshop slot. The
// item ids must equal the UniqueIDs that SetJob loads. A house that has no entry here, such as the
// jh-9 of a later test, exists in the city without standing on a slot.
constexpr const char* kSlotter = R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
  "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
  "Slot_10_03": {"slot_type": "Workshop", "item_id": "jh-2"}}})";

// Every request the screens send, in order, with the reply left to the test.
class CraftServer : public Orv::GameFeatures::CityServer {
public:
    // One line per kept request, such as "claim jh-2/c1". Reply does not shorten it, so it keeps
    // the whole history until a test clears it, and comparing the full vector also proves that
    // nothing else was sent.
    std::vector<std::string> sent;
    // The callbacks still waiting for an answer. Keep adds one together with each line of sent,
    // but Reply takes them off again, so the two vectors differ in length after the first answer.
    std::vector<OrvCore::MessageCallback> replies;
    void Keep(const std::string& what, OrvCore::MessageCallback callback) {
        sent.push_back(what);
        replies.push_back(std::move(callback));
    }
    // Answers the newest open request, not the oldest. The callback is moved out and removed from
    // the vector before it is called, because it may send the next request at once and so push
    // onto replies: answering "repeat" makes the popup send "cancel" inside this very call. A test
    // that answers when nothing was sent fails at the assertion.
    void Reply(bool success) {
        ASSERT_FALSE(replies.empty());
        auto callback = std::move(replies.back());
        replies.pop_back();
        if (callback) {
            // The answer carries success or failure and no message body, so a test that needs
            // changed city data sets it itself, usually with SetJob just before the reply.
            callback(success, nullptr);
        }
    }
    // The overrides with empty bodies record nothing and drop their callback, so such a request
    // leaves no trace in sent and is never answered. A test that wants to check one of them has to
    // route it through Keep first.
    void GetSlotter(OrvCore::MessageCallback) override {}
    void GetJobHouses(OrvCore::MessageCallback) override {}
    void UpgradeJobHouse(const std::string&, bool, OrvCore::MessageCallback) override {}
    void ClaimJob(const std::string& house, const std::string& job, OrvCore::MessageCallback callback) override {
        Keep("claim " + house + "/" + job, std::move(callback));
    }
    void SpeedUpJob(const std::string& house, const std::string& job, OrvCore::MessageCallback callback) override {
        Keep("speed_up " + house + "/" + job, std::move(callback));
    }
    void ConstructJobHouse(const std::string&, const std::string&, const std::string&, bool,
                           OrvCore::MessageCallback) override {}
    void StartJob(const std::string& house, const std::string& job, bool instant,
                  OrvCore::MessageCallback callback) override {
        // The suffix is the one difference between an instant and a timed start: "start jh-2/Nitro
        // instant" against "start jh-2/Boost".
        Keep("start " + house + "/" + job + (instant ? " instant" : ""), std::move(callback));
    }
    void ClaimAllJobs(OrvCore::MessageCallback) override {}
    void SetJobRepeatCount(const std::string& house, const std::string& job, int count,
                           OrvCore::MessageCallback callback, bool) override {
        // The count is the new number of repeats for the job, not a difference: adding one to a
        // job with 2 repeats is recorded as "repeat jh-2/c1 3".
        Keep("repeat " + house + "/" + job + " " + std::to_string(count), std::move(callback));
    }
    void CancelJob(const std::string& house, const std::string& job, OrvCore::MessageCallback callback) override {
        Keep("cancel " + house + "/" + job, std::move(callback));
    }
    void SwapSlots(const std::string&, const std::string&, const std::string&, OrvCore::MessageCallback) override {}
};

// Fixture for the screens over one headquarters and one workshop. It holds three things under the
// test's control: the UTC clock (SetNow), the workshop's job (SetJob) and the server's answers
// (CraftServer). A typical test sets job and clock, opens a screen, clicks, checks what was sent,
// then raises an event or replies and lets the screens settle.
class CraftingScreens : public MenusFixture {
protected:
    // The base fixture comes first, since the screen manager and the player used by the tests
    // belong to it. The job and building rows follow, and the houses that refer to them by id are
    // loaded last, by SetJob.
    void SetUp() override {
        MenusFixture::SetUp();
        SetNow(0);
        // The default recipes. Nitro has a speed-up price of 30 for its 100 seconds, Shield has
        // none, and Boost is of another job type with no cost. The tests for finish-now prices,
        // for the missing instant price and for boosts rest on exactly these differences, so a
        // change here reaches many of them.
        LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:100",
                      "su": "HardCurrency:30", "dn": "!!CRAFT_NITRO_1"},
                     {"id": "Shield", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:250"},
                     {"id": "Boost", "t": "Boost", "secs": 100, "rm": 2}])");
        // The workshop's level 1 unlocks all three recipes in the order Nitro, Shield, Boost. That
        // order is the hub's list order when nothing runs, which is why RecipeCells.front() is
        // Nitro in the tests that keep these rows.
        LoadBuildings(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
          {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
           "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME",
           "r": [{"t": "UnlockJob", "r": "Nitro"}, {"t": "UnlockJob", "r": "Shield"}, {"t": "UnlockJob", "r": "Boost"}]}])");
        EconomyTest::Reload(CityDataManager::Instance(), kSlots);
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<CityFeature>());
        // The feature is looked up after it has been registered with the manager, and the
        // assertion ends the setup here if it is not found, before anything is called through the
        // pointer.
        city = CityFeature::Instance();
        ASSERT_NE(city, nullptr);
        city->Initialize();
        city->city.Populate(Engine::Json::Parse(kSlotter).as_object());
        // The raw pointer is taken before ownership moves into the city, so that tests can read
        // sent and give replies. It stays valid for as long as city->Server holds this same
        // object.
        auto owned = std::make_unique<CraftServer>();
        server = owned.get();
        city->Server = std::move(owned);
        // Loads both houses with the workshop idle, so a test that sets no job starts with nothing
        // running.
        SetJob("");
    }
    // The clock source is taken away first because its lambda refers to this fixture and would
    // outlive it. The feature manager is then destroyed, with a check because it may not exist
    // when the setup stopped early; city and server must not be used after that. The base fixture
    // is torn down last.
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        CityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Sets the UTC clock to that many seconds after the start time of the job records. The clock
    // then stands still: running frames moves animations and waits forward, but a job progresses
    // just when a test calls SetNow again.
    void SetNow(std::int64_t secs) {
        now = At(secs);
        // The lambda reads the member at each call instead of holding a copy, which ties it to
        // this fixture's lifetime; TearDown therefore has to remove it.
        Engine::DateTime::SetUtcNowSource([this] { return now; });
    }
    // The workshop with that job record (none for an idle one).
    void SetJob(const std::string& job) {
        // The job record goes into jh-2's ActiveJobList as raw JSON text, so an empty string gives
        // an empty list. Both houses are always written, because the headquarters has to stay in
        // the list that the city is populated from.
        const std::string houses = R"([{"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-2", "BaseDataID": "BLD_Crafting_Consumable", "Level": 1, "ActiveJobList": [)" + job + "]}]";
        city->city.jobHouses.Populate(Engine::Json::Parse(houses).as_array());
    }
    // A record for job "c1" that starts at second 0 of SetNow with runs of 100 seconds. The
    // repeats are the runs after the first one: repeats 2 means three runs ending at 100, 200 and
    // 300, so at 150 one is done and the second is half way.
    static std::string JobRecord(const std::string& type, const std::string& row, int repeats) {
        return R"({"unique_id": "c1", "type": ")" + type + R"(", "data_id": ")" + row + R"(", "start_time": )" +
               std::to_string(kStart) + R"(, "duration": 100, "repeats": )" + std::to_string(repeats) + "}";
    }
    // Raises the craft event by itself, apart from any server reply. A test can therefore put it
    // before the reply, raise it twice, or raise it when nobody asked, and see which screens react
    // to it.
    void RaiseCraftEvent(const std::string& item, int amount, int tier) {
        Orv::Jobs::CraftJobEvent ev;
        ev.Populate({{std::make_shared<RewardEntry>(item, amount, 0), tier}}, std::string("IR_Test"));
        city->city.jobEventManager().RaiseEvent(ev);
    }
    // Counts the screens of that name on the stack. TryGetScreen would tell that a popup is there
    // but not that it was pushed twice, which is what several tests have to rule out.
    int ScreensOf(const std::string& shortName) const {
        int n = 0;
        for (const std::string& name : Stack()) {
            n += name == shortName;
        }
        return n;
    }
    // Opens the hub on jh-2, lets the push finish and runs two more frames before handing back the
    // hub. The result is null if the hub is not on the stack, so callers assert on it first. Jobs,
    // tables and clock should be set before the call, since the tiles are built from them.
    CraftingHubScreen* OpenWorkshop() {
        EXPECT_TRUE(CraftingHubScreen::OpenHub("Slot_10_03", "jh-2"));
        Settle();
        Frames(2);
        return manager->TryGetScreen<CraftingHubScreen>();
    }

    // Not owned here: the feature belongs to the feature manager and goes when TearDown destroys
    // that manager's object.
    CityFeature* city = nullptr;
    // Not owned either; the city holds the server through city->Server.
    CraftServer* server = nullptr;
    // The moment the clock source reports. SetNow is the one place that changes it.
    Engine::DateTime now;
};

// The label may answer just the event that belongs to its own claim. The test raises the same
// event in four situations: before any claim, twice during one, and once after a refusal, and
// counts the results popups each time.
TEST_F(CraftingScreens, TheLabelShowsTheResultsOfItsOwnClaimOnceAndNothingAfterARefusal) {
    // A single run of 100 seconds looked at after 150, so the job is finished and the label has
    // something to claim.
    SetJob(JobRecord("Craft", "Nitro", 0));
    SetNow(150);
    auto* label = Engine::GameObject::Create("Label")->AddComponent<BuildingTextView>();
    // The label is made bare, so the house it speaks for is set by hand; this id is the first part
    // of the claim checked below.
    label->UniqueId = "jh-2";

    // An event nobody asked for (another screen's claim) reaches no label.
    RaiseCraftEvent("SoftCurrency", 5, 1);
    Settle();
    EXPECT_EQ(ScreensOf(CraftingResultsPopup::kShortName), 0);

    label->OnClickComplete();
    ASSERT_EQ(server->sent, std::vector<std::string>{"claim jh-2/c1"});
    // Two equal events arrive before the server has answered. The first uses up the label's claim,
    // and the second has to be ignored, or there would be two popups for one tap.
    RaiseCraftEvent("SoftCurrency", 5, 1);
    RaiseCraftEvent("SoftCurrency", 5, 1);
    server->Reply(true);
    Settle();
    EXPECT_EQ(ScreensOf(CraftingResultsPopup::kShortName), 1) << "one claim, one results popup";
    EXPECT_EQ(JourneyWith("crafting result"), std::vector<std::string>{"crafting result SoftCurrency 5 tier 1"});
    // The popup is taken down so that the count of 0 at the end speaks for the refused claim
    // alone.
    Close();

    // A refused claim raises nothing; a later event is not the label's.
    label->OnClickComplete();
    // The job record was not cleared after the first claim, so the label can claim it again. Reply
    // would fail the test if that second tap had sent nothing.
    server->Reply(false);
    RaiseCraftEvent("SoftCurrency", 5, 1);
    Settle();
    EXPECT_EQ(ScreensOf(CraftingResultsPopup::kShortName), 0);
}

TEST_F(CraftingScreens, ATabBadgesWhatCanBeCollectedAndFillsWithTheRunningRepeat) {
    // Each row is a job at one moment with runs of 100 seconds. First row: three runs at second
    // 150, so one is collectable and the second is 50 of 100 through, which gives badge 1 and fill
    // 0.5. The boost at the same moment shows 0 and no fill, as its runs are claimed together
    // after second 300; at 350 the badge is 3 and the timer is off.
    const struct {
        const char* what;
        const char* type;
        int repeats;
        std::int64_t at;
        int badge;
        float fill;
        bool running;
    } cases[] = {
        {"a queue of three, one done", "Craft", 2, 150, 1, 0.5f, true},
        {"a single craft running", "Craft", 0, 50, 0, 0.5f, true},
        {"a single craft done", "Craft", 0, 150, -1, 0.0f, false},
        {"a boost is claimable only once every run is done", "Boost", 2, 150, 0, 0.0f, true},
        {"a boost done", "Boost", 2, 350, 3, 0.0f, false},
    };
    for (const auto& c : cases) {
        SetJob(JobRecord(c.type, c.type == std::string("Boost") ? "Boost" : "Nitro", c.repeats));
        SetNow(c.at);
        auto* tab = Engine::GameObject::Create("Tab")->AddComponent<CraftingHubTabButton>();
        // A tab made bare has no pictures, so the one whose fill is checked is supplied before
        // Populate.
        tab->img_Fill.Reset(ScreenLayout::ArtImage("Fill", tab->transform(), {0, 0}, {10, 10}));
        // The two flags are selected and locked: the first shows up as lastKnownSelected below,
        // and the last test of the file passes the second to get the locked look.
        tab->Populate(city->city.jobHouses.GetJobHouse("jh-2"), true, false);
        EXPECT_FALSE(tab->TimerRunning()) << c.what << ": the timer waits for the tab's first frame";
        Frames(1);
        EXPECT_TRUE(tab->lastKnownSelected) << c.what;
        EXPECT_EQ(tab->badgeCount, c.badge) << c.what;
        EXPECT_FLOAT_EQ(tab->img_Fill->fillAmount(), c.fill) << c.what;
        EXPECT_EQ(tab->TimerRunning(), c.running) << c.what;
        // The tab goes before the next case sets its job, so that no older tab keeps updating
        // against a record it was not populated for.
        Engine::Object::DestroyImmediate(tab->gameObject());
    }
}

// The hub can also switch between kinds of building through a tab manager. This covers the three
// parts of that: the labels made by SetupTabManager, the check CanTabBeOpened, and the action that
// runs when a tab is chosen.
TEST_F(CraftingScreens, TheKindTabsNameEachBuildingAndRefuseOnesTheCityLacks) {
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    auto* tabs = hub->gameObject()->AddComponent<UITabManager>();
    // The switching method is set before SetupTabManager runs, since that call fills in the tabs
    // and the indexed action of the manager it is given here.
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
    hub->tabManager.Reset(tabs);
    hub->SetupTabManager(2);
    ASSERT_EQ(tabs->numTabs(), 4);
    EXPECT_EQ(tabs->tabs[2]->tabLocString, "!!BLD_CRAFTING_CONSUMABLE_NAME");
    EXPECT_EQ(tabs->tabs[1]->tabLocString, "BLD_Crafting_Crew") << "no level-1 row: the id";
    ASSERT_TRUE(tabs->onIndexedAction);

    // Index 2 is the kind of jh-2, which the city has. Index 1 is a kind with no house, so it is
    // refused, and the refusal leaves the building's id in lockedBldgID for the notice that
    // follows.
    EXPECT_TRUE(hub->CanTabBeOpened(2, ""));
    EXPECT_FALSE(hub->CanTabBeOpened(1, ""));
    EXPECT_EQ(hub->lockedBldgID, "BLD_Crafting_Crew");
    // The journey is emptied here so that the single popup counted next can come from nothing but
    // this tab choice.
    journey.clear();
    tabs->onIndexedAction(1);
    EXPECT_EQ(JourneyWith("popup").size(), 1u) << "the building-required notice";
    EXPECT_EQ(hub->UniqueId, "jh-2") << "the shown building stays";
}

TEST_F(CraftingScreens, TheFocusedRecipeScrollsToTheMiddleOfTheList) {
    // The position runs from 1 at the top of the list to 0 at the bottom, as 1 - index / (count -
    // 1): entry 1 of 3 gives 1 - 1/2 = 0.5. A list of one has no distance to divide and stays at
    // 1, and an index past the end, 5 of 3, is held at 0.
    const struct {
        int index, count;
        float position;
    } cases[] = {{0, 1, 1.0f}, {0, 3, 1.0f}, {1, 3, 0.5f}, {2, 3, 0.0f}, {5, 3, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CraftingHubScreen::CentredPosition(c.index, c.count), c.position) << c.index << "/" << c.count;
    }
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    // The tile is found by the recipe's data id, and an id that no tile shows gives null instead
    // of some other tile. The tests below use this call as their way to look up a tile.
    CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Shield");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->data->DataID(), "Shield");
    EXPECT_EQ(hub->FocusAndGetRecipeTile("NoSuchRecipe"), nullptr);
}

// TabHouses gives the tabs in two parts: the workshops that exist, as its return value, and
// through the reference argument whether one more tab with a lock is to be shown for a workshop
// still to come.
TEST_F(CraftingScreens, TheTabRowListsTheWorkshopsByLevelAndALockedTabWhileAnotherCanBeBuilt) {
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:100"},
                 {"id": "Build_Workshop", "t": "Build", "secs": 60, "c": "SoftCurrency:10"}])");
    // Only the results of headquarters level 2 change between the cases. The city's headquarters
    // stands at level 1, so this is a limit the player has not reached yet, and it is what decides
    // about the locked tab.
    const auto buildings = [](const std::string& hqResults) {
        return R"([{"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME",
                    "r": [{"t": "UnlockJobHouse", "r": "BLD_Crafting_Consumable"}]},
                   {"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "t": "HQ", "nm": "!!BLD_HQ_NAME", "r": [)" +
               hqResults +
               R"(]}, {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
                  "j": "Build_Workshop", "r": [{"t": "UnlockJob", "r": "Nitro"}]},
                {"id": "BLD_Crafting_Consumable_2", "bid": "BLD_Crafting_Consumable", "lvl": 2, "t": "Workshop"},
                {"id": "BLD_Crafting_Consumable_3", "bid": "BLD_Crafting_Consumable", "lvl": 3, "t": "Workshop",
                  "r": [{"t": "UnlockJob", "r": "Nitro"}]}])";
    };
    // The level 3 workshop is written before the level 1 one, so the order expected below, jh-3
    // and then jh-2, can come from sorting by level and not from the order in the list.
    const std::string houses =
        R"([{"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Crafting_Consumable", "Level": 3, "ActiveJobList": []},
      {"UniqueID": "jh-3", "BaseDataID": "BLD_Crafting_Consumable", "Level": 1, "ActiveJobList": []}])";
    const struct {
        const char* what;
        std::string hqResults;
        bool lockedTab;
    } cases[] = {
        {"a higher headquarters makes room for a third",
         R"({"t": "JobHouseLimit", "r": "BLD_Crafting_Consumable:2"})", true},
        {"at the limit", "", false},
    };
    for (const auto& c : cases) {
        LoadBuildings(buildings(c.hqResults));
        // The houses are loaded again after the building rows, so each case is judged with houses
        // that have met its own rows.
        city->city.jobHouses.Populate(Engine::Json::Parse(houses).as_array());
        bool lockedTab = false;
        std::vector<std::string> order;
        for (OrvCore::JobHouse* house : CraftingHubScreen::TabHouses("BLD_Crafting_Consumable", lockedTab)) {
            order.push_back(house->UniqueID.value_or(""));
        }
        EXPECT_EQ(order, (std::vector<std::string>{"jh-3", "jh-2"})) << c.what << ": the lower level first";
        EXPECT_EQ(lockedTab, c.lockedTab) << c.what;
    }
}

// One tab is tapped in three states: the tab already shown, another workshop that is being
// upgraded, and the same workshop once it is idle. Only the last may change the hub's UniqueId.
TEST_F(CraftingScreens, ATabSwitchesToItsWorkshopOrSaysWhyItCannot) {
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:100"},
                 {"id": "Shield", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:250"},
                 {"id": "Boost", "t": "Boost", "secs": 100, "rm": 2},
                 {"id": "Build_Workshop", "t": "Build", "secs": 60, "c": "SoftCurrency:10"}])");
    // The first workshop stays idle and the third house takes whatever job record is passed, so
    // the state of jh-3 can be changed while the hub stays open on jh-2.
    const auto houses = [](const std::string& thirdJobs) {
        return R"([{"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-2", "BaseDataID": "BLD_Crafting_Consumable", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-3", "BaseDataID": "BLD_Crafting_Consumable", "Level": 1, "ActiveJobList": [)" +
               thirdJobs + "]}]";
    };
    city->city.jobHouses.Populate(Engine::Json::Parse(houses("")).as_array());
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    // Exactly two tabs: no locked one is added, because the fixture's headquarters rows offer no
    // further workshop.
    ASSERT_EQ(hub->tabButtons.size(), 2u);
    CraftingHubTabButton* shown = hub->tabButtons[0].Get();
    CraftingHubTabButton* other = hub->tabButtons[1].Get();
    ASSERT_EQ(shown->houseUniqueID, "jh-2");
    ASSERT_EQ(other->houseUniqueID, "jh-3");

    shown->OnClickSelf();
    // The switch runs over a fade, so these frames give an unwanted switch the time to happen.
    // Checking at once would pass even if one had been started.
    Frames(30);
    EXPECT_EQ(hub->UniqueId, "jh-2") << "the shown tab does nothing";

    // A workshop being upgraded cannot be opened.
    city->city.jobHouses.Populate(
        Engine::Json::Parse(houses(R"({"unique_id": "b1", "type": "Build", "data_id":
        "Build_Workshop", "start_time": )" +
                                   std::to_string(kStart) + R"(, "duration": 60})"))
            .as_array());
    // The build job started at second 0 and takes 60 seconds, and the clock still stands at 0, so
    // the upgrade is running when the tab is tapped.
    other->OnClickSelf();
    Frames(30);
    EXPECT_EQ(hub->UniqueId, "jh-2");
    const std::string upgrading = OrvCore::OrvLocalization::Get("!!NOTICE_TAB_BUILDING_UPGRADING");
    // The whole list of popups is compared, so this also shows that tapping the tab already in
    // view raised none.
    EXPECT_EQ(JourneyWith("popup"), std::vector<std::string>{"popup \"" + upgrading + "\""});

    // The houses change under the open hub and the same tab object is tapped again. The tab has to
    // look at its house's present state when it is tapped, not at the one it had when it was
    // populated.
    city->city.jobHouses.Populate(Engine::Json::Parse(houses("")).as_array());
    other->OnClickSelf();
    Frames(30);
    EXPECT_EQ(hub->UniqueId, "jh-3") << "the list fades out, switches and fades back in";
    EXPECT_EQ(JourneyWith("crafting hub").back(), "crafting hub BLD_Crafting_Consumable recipes 3");
}

TEST_F(CraftingScreens, TheRecipeListTakesTheRowsNamesOverTheRewardsAndSkipsOtherJobTypes) {
    // Nitro carries its own name, description and icon, Shield none of them, and Boost a name and
    // a description. That is how the test tells apart the fields taken from the row and the ones
    // the list fills in another way.
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "c": "SoftCurrency:100", "dn": "!!CRAFT_NITRO_1",
                  "dd": "!!CRAFT_NITRO_DESC", "di": "UI/Icons/Nitro"},
                 {"id": "Shield", "t": "Craft", "secs": 100, "c": "SoftCurrency:250"},
                 {"id": "Boost", "t": "Boost", "secs": 100, "dn": "!!BOOST_ROW", "dd": "!!BOOST_ROW_DESC"},
                 {"id": "Build_Workshop", "t": "Build", "secs": 60, "c": "SoftCurrency:10"}])");
    // The build job is unlocked between two recipes on purpose: it has to drop out without
    // disturbing the order of the others.
    LoadBuildings(
        R"([{"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
      "r": [{"t": "UnlockJob", "r": "Nitro"}, {"t": "UnlockJob", "r": "Build_Workshop"}, {"t": "UnlockJob", "r": "Shield"},
            {"t": "UnlockJob", "r": "Boost"}]}])");
    // The houses are populated again after the table change, so the workshop handed to
    // BuildRecipeList is one that has met the new building row.
    SetJob("");
    OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse("jh-2");
    ASSERT_NE(house, nullptr);
    const auto cells = CraftingHubScreen::BuildRecipeList(nullptr, *house);
    std::vector<std::string> ids;
    for (const auto& cell : cells) {
        ids.push_back(cell->DataID());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Nitro", "Shield", "Boost"})) << "the build row is no recipe";
    // The checks below index the list directly, so the test stops here when the count is wrong.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->recipeName, "!!CRAFT_NITRO_1");
    EXPECT_EQ(cells[0]->recipeDesc, "!!CRAFT_NITRO_DESC");
    EXPECT_EQ(cells[0]->iconPath, "UI/Icons/Nitro");
    EXPECT_EQ(cells[0]->craftVerb, int(CraftingHubScreen::CraftVerb::Craft));
    EXPECT_EQ(cells[2]->recipeName, "!!BOOST_ROW");
    EXPECT_NE(cells[2]->recipeDesc, "!!BOOST_ROW_DESC") << "a boost describes itself";
    EXPECT_EQ(cells[2]->craftVerb, int(CraftingHubScreen::CraftVerb::Boost));

    // A verb can also come from the reward alone. The currency's category decides: a character
    // shard is forged and plain money is crafted, and with no reward at all the answer falls back
    // to Craft, which is why the null call is a valid one.
    EconomyTest::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_Test", "CurrencyCategory": "CharacterShard"}])");
    const RewardEntry shard("Shard_Test", 3, 0), coins("SoftCurrency", 3, 0);
    EXPECT_EQ(CraftingHubScreen::GetCraftVerbFromReward(&shard), CraftingHubScreen::CraftVerb::Forge);
    EXPECT_EQ(CraftingHubScreen::GetCraftVerbFromReward(&coins), CraftingHubScreen::CraftVerb::Craft);
    EXPECT_EQ(CraftingHubScreen::GetCraftVerbFromReward(nullptr), CraftingHubScreen::CraftVerb::Craft);
}

TEST_F(CraftingScreens, TheHubShowsItsBackgroundAndTheBuildingsNameInTheTitleBarOnEachFocus) {
    // The background controller and the title bar are singletons that may already exist from the
    // menus, so they are reused when present and made otherwise.
    GlobalBGScreenFadeController* background =
        GlobalBGScreenFadeController::HasInstance()
            ? GlobalBGScreenFadeController::Instance()
            : Engine::GameObject::Create("Background")->AddComponent<GlobalBGScreenFadeController>();
    TopMenuTitleBarController* bar =
        TopMenuTitleBarController::HasInstance()
            ? TopMenuTitleBarController::Instance()
            : Engine::GameObject::Create("TitleBar")->AddComponent<TopMenuTitleBarController>();
    // A title bar made bare has no label. It gets one before the hub opens, because the hub writes
    // the building's name into it during its first focus.
    if (!bar->TitleBar) {
        bar->TitleBar.Reset(ScreenLayout::BlankText("Title", bar->transform(), {0, 0}, {600, 80}, 40));
    }
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    // The bar shows the name in capitals, so the expected text goes through the same Unicode
    // upper-casing instead of being compared as the localized string.
    const std::string name =
        Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!BLD_CRAFTING_CONSUMABLE_NAME"));
    EXPECT_EQ(bar->TitleBar->text(), name);
    EXPECT_EQ(background->lastKnownPath, CraftingHubScreen::kBackground);

    // Another screen over the hub changed both; the hub sets them again when it is back on top.
    bar->OverrideTitleText("Elsewhere", false);
    background->SetODLBackground("");
    // The focus is given by a direct call, without pushing and closing a real screen, so what the
    // hub restores is seen apart from anything the stack does.
    hub->OnFocus();
    EXPECT_EQ(bar->TitleBar->text(), name);
    EXPECT_EQ(background->lastKnownPath, CraftingHubScreen::kBackground);
}

TEST_F(CraftingScreens, ARunningQueuesTileFollowsEachRepeatAsItFinishes) {
    // The balance of 10 lies below each price in the table, so each of them has to appear in the
    // colour for a shortage.
    SetBalance("HardCurrency", 10);
    SetJob(JobRecord("Craft", "Nitro", 2));
    SetNow(50);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    const std::string verb = CraftingHubScreen::GetCraftingVerb(CraftingHubScreen::CraftVerb::Craft);
    // Three runs of 100 seconds make 300 in all. At 50 the fill is 50/300 of 480 = 80, at 150 it
    // is 240 and at 250 it is 400. The price follows the time left in the whole queue: 250 s gives
    // 75, 150 s gives 45 and 50 s gives 15. In the last run there is no repeat left to remove, so
    // minus gives way to cancel.
    const struct {
        std::int64_t at;
        const char* count;
        float fill; // of the track's 480
        bool minus;
        const char* price; // 30 for each 100 s left of the queue
    } steps[] = {
        {50, " 1 / 3", 80.0f, true, "75"},
        {150, " 2 / 3", 240.0f, true, "45"},
        {250, " 3 / 3", 400.0f, false, "15"},
    };
    for (const auto& step : steps) {
        // Only the clock moves and frames run; the test does not refresh the hub itself. A running
        // tile has to follow the queue on its own.
        SetNow(step.at);
        Frames(2);
        CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Nitro");
        ASSERT_NE(tile, nullptr) << step.at;
        EXPECT_EQ(tile->look, CraftingRecipeTile::Look::Running) << step.at;
        EXPECT_EQ(tile->val_CraftingCount->text(), verb + step.count) << step.at;
        EXPECT_NEAR(tile->progressFillRect->sizeDelta().x, step.fill, 0.5f) << step.at;
        EXPECT_EQ(tile->minusButton->gameObject()->activeSelf(), step.minus) << step.at;
        EXPECT_EQ(tile->cancelButton->gameObject()->activeSelf(), !step.minus) << step.at;
        ASSERT_TRUE(tile->finishNowButton->gameObject()->activeSelf()) << step.at;
        EXPECT_TRUE(tile->finishNowButton->isInteractive) << "the next repeat can be finished, " << step.at;
        const std::string price = tile->finishNowButton->val_PurchaseCost->text();
        // The price text also carries markup, so the number and the colour are looked for as parts
        // of it instead of comparing the whole string.
        EXPECT_NE(price.find(step.price), std::string::npos) << price << " at " << step.at;
        EXPECT_NE(price.find("<#fc5659>"), std::string::npos) << "10 owned: in red, " << price;
    }
    // Second 300 is the exact end of the third run, and it already counts as finished. The tile
    // then names the total of three without a "done / total" pair.
    SetNow(300);
    Frames(2);
    CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Nitro");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->look, CraftingRecipeTile::Look::Finished);
    EXPECT_EQ(tile->val_CraftedCount->text(), verb + " 3");
}

// A finished boost is not collected from its tile. The hub puts it into the auto claimer's queue
// and leaves the tile alone until the house has lost the job, because a refresh before that would
// show the same finished job again.
TEST_F(CraftingScreens, AFinishedBoostIsHandedToTheAutoClaimerAndTheHubWaitsForItToGo) {
    SetJob(JobRecord("Boost", "Boost", 0));
    SetNow(50);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Boost");
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->look, CraftingRecipeTile::Look::Running);
    EXPECT_TRUE(tile->progressFillPulse->activeSelf()) << "a boost pulses";
    EXPECT_FALSE(tile->progressFillRect->gameObject()->activeSelf()) << "and has no fill";

    SetNow(100);
    // Several frames pass with the job finished, and the queue still holds a single entry below:
    // the hub hands the job over once, not once per frame.
    Frames(3);
    EXPECT_EQ(hub->FocusAndGetRecipeTile("Boost"), tile) << "no refresh while the job is still held";
    const auto& queue = city->AutoJobClaimer->Queue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().jobHouseUID, "jh-2");
    EXPECT_EQ(queue.front().jobUID, "c1");
    // While the claim is under way the tile's buttons stay visible but take no taps, so the same
    // job cannot be changed or cancelled meanwhile.
    EXPECT_FALSE(tile->addButton->IsInteractable());
    EXPECT_FALSE(tile->cancelButton->IsInteractable());
    EXPECT_FALSE(tile->finishNowButton->isInteractive);

    SetJob(""); // claimed: the house no longer holds it
    Frames(2);
    CraftingRecipeTile* fresh = hub->FocusAndGetRecipeTile("Boost");
    ASSERT_NE(fresh, nullptr);
    // The running recipe stood first in the grid. With nothing running Boost goes back to its
    // place after Nitro and Shield, and since tiles are reused by position, another tile object
    // shows it now.
    EXPECT_NE(fresh, tile);
    EXPECT_EQ(fresh->look, CraftingRecipeTile::Look::Available);
}

// The popup has two faces: buttons when all materials are there, or the plain craft time with a
// warning when one is short. The test crosses from one to the other by changing a single balance.
TEST_F(CraftingScreens, TheCraftPopupOffersTheStartsOnlyOnceEveryMaterialIsOwned) {
    // A ticket is a material and gets a tile; the soft currency is a price and does not. The
    // speed-up price of 0 is there for the "--" checked at the end.
    LoadJobs(
        R"([{"id": "Nitro", "t": "Craft", "secs": 100, "c": "SimTicket:2,SoftCurrency:100", "su": "HardCurrency:0"}])");
    // One ticket of the two needed. The soft currency is plentiful, so the material alone is what
    // holds the start back.
    SetBalance("SimTicket", 1);
    SetBalance("SoftCurrency", 500);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->RecipeCells.empty());
    CraftingCraftPopup::Raise(hub->RecipeCells.front());
    Settle();
    auto* popup = manager->TryGetScreen<CraftingCraftPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->MaterialTilesGrid->childCount(), 1)
        << "the crafting currency is a cost item, not a material";
    auto* material =
        popup->MaterialTilesGrid->GetChild(0)->gameObject()->GetComponent<CraftingMaterialTile>();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->val_AmtOwned->text(), "<#fc5659>1</color><alpha=#C0> / <#FFFFFF>2") << "short: red";
    EXPECT_FALSE(material->ReqCheck->activeSelf());
    EXPECT_FALSE(popup->ButtonsBlock->activeSelf());
    EXPECT_TRUE(popup->TimerBlock->activeSelf());
    EXPECT_TRUE(popup->MaterialsWarningBlock->activeSelf());
    const std::string verb = CraftingHubScreen::GetCraftingVerb(CraftingHubScreen::CraftVerb::Craft);
    EXPECT_EQ(popup->val_BuildTime->text(),
              CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_TIME"), "<val1>", verb) + " " +
                  OrvCore::ScenicUtils::FormatSecondsToHMS(100));

    // The balance now meets the need exactly, 2 of 2, which is enough. The popup is repopulated by
    // hand because the test changes the balance while it stays open.
    SetBalance("SimTicket", 2);
    popup->Populate();
    EXPECT_TRUE(popup->ButtonsBlock->activeSelf());
    EXPECT_FALSE(popup->TimerBlock->activeSelf());
    EXPECT_EQ(popup->val_InstantPrice->text(), "--") << "a speed-up price of 0";
    EXPECT_EQ(popup->val_CraftButtonTime->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(100));
}

// An instant start finishes within the request, so its craft event can arrive before the server's
// answer. The popup has to close and show the results once, whichever of the two it sees first
// here.
TEST_F(CraftingScreens, AnInstantStartClosesThePopupOnItsCraftEventWithTheResults) {
    // Both balances cover their prices, 100 to craft and 30 to finish at once, so the request goes
    // out directly and no shortfall popup comes between.
    SetBalance("SoftCurrency", 500);
    SetBalance("HardCurrency", 100);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingCraftPopup::Raise(hub->RecipeCells.front());
    Settle();
    auto* popup = manager->TryGetScreen<CraftingCraftPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->craftRecipeTileData->DataID(), "Nitro");
    popup->OnClickInstant();
    ASSERT_EQ(server->sent, std::vector<std::string>{"start jh-2/Nitro instant"});
    RaiseCraftEvent("SoftCurrency", 5, 2);
    server->Reply(true);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<CraftingCraftPopup>(), nullptr);
    EXPECT_EQ(ScreensOf(CraftingResultsPopup::kShortName), 1);
    EXPECT_EQ(JourneyWith("crafting result"),
              std::vector<std::string>{"crafting result SoftCurrency 5 tier 2"});
}

TEST_F(CraftingScreens, StartingABoostSettlesTheRunningOneFirst) {
    SetBalance("SoftCurrency", 500);
    // Opens the hub on the job set before the call and raises the popup for the Boost recipe. The
    // cell is searched for by its id, because the list order depends on what is running.
    const auto openBoost = [&] {
        CraftingHubScreen* hub = OpenWorkshop();
        auto cell = std::find_if(hub->RecipeCells.begin(), hub->RecipeCells.end(),
                                 [](const auto& c) { return c->DataID() == "Boost"; });
        EXPECT_NE(cell, hub->RecipeCells.end());
        CraftingCraftPopup::Raise(*cell);
        Settle();
        return manager->TryGetScreen<CraftingCraftPopup>();
    };

    // A finished boost is claimed, then the new one starts, with no swap offered.
    SetJob(JobRecord("Boost", "Boost", 0));
    // One run, over at second 100, so at 150 it is finished and waits to be claimed.
    SetNow(150);
    CraftingCraftPopup* popup = openBoost();
    ASSERT_NE(popup, nullptr);
    popup->OnClickCraft();
    // Only the claim goes out at first. The start has to wait for its answer, since the finished
    // boost still occupies the workshop.
    ASSERT_EQ(server->sent, std::vector<std::string>{"claim jh-2/c1"});
    // The house is emptied before the reply, as the claim would leave it. The start is sent from
    // inside the reply's callback, so it has to find the workshop free at that moment.
    SetJob("");
    server->Reply(true);
    Settle();
    EXPECT_EQ(server->sent, (std::vector<std::string>{"claim jh-2/c1", "start jh-2/Boost"}));
    EXPECT_EQ(ScreensOf(CraftingCraftSwapBoostPopup::kShortName), 0);
    server->Reply(true);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<CraftingCraftPopup>(), nullptr) << "a started job closes the popup";
    // The history is cleared so that the next part compares its own requests alone.
    server->sent.clear();

    // A running boost is swapped only through the swap popup.
    SetJob(JobRecord("Boost", "Boost", 0));
    // The same single run half way through: now there is something to lose, so a tap on craft
    // raises the question and sends nothing.
    SetNow(50);
    popup = openBoost();
    ASSERT_NE(popup, nullptr);
    popup->OnClickCraft();
    Settle();
    EXPECT_TRUE(server->sent.empty());
    EXPECT_EQ(ScreensOf(CraftingCraftSwapBoostPopup::kShortName), 1);
    auto* swap = manager->TryGetScreen<CraftingCraftSwapBoostPopup>();
    ASSERT_NE(swap, nullptr);
    // Closing the swap popup counts as no. The craft popup stays open below it and is used again
    // in the next part.
    swap->Close();
    Settle();
    server->sent.clear();

    // After the swap the queue is cut to what is done, then the boost is cancelled, then the new
    // one starts: one step per answer.
    SetJob(JobRecord("Boost", "Boost", 2));
    // Three runs with one done at second 150, so the repeat count sent is 1, the number of
    // finished runs.
    SetNow(150);
    popup = manager->TryGetScreen<CraftingCraftPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnClickCraft();
    Settle();
    swap = manager->TryGetScreen<CraftingCraftSwapBoostPopup>();
    ASSERT_NE(swap, nullptr);
    swap->OnClickSwap();
    Settle();
    ASSERT_EQ(server->sent, std::vector<std::string>{"repeat jh-2/c1 1"});
    // Before each reply the job record is set to what the request asked for, because the next step
    // is chosen from the house's state. With 1 repeat the boost is still running, so the step
    // after the cut is the cancel.
    SetJob(JobRecord("Boost", "Boost", 1));
    // The cancel is sent within this call, with no frame in between: each answer's callback leads
    // straight to the next request.
    server->Reply(true);
    ASSERT_EQ(server->sent, (std::vector<std::string>{"repeat jh-2/c1 1", "cancel jh-2/c1"}));
    SetJob("");
    // The workshop is empty now, and the answer to the cancel releases the start that the player
    // asked for in the first place.
    server->Reply(true);
    Settle();
    EXPECT_EQ(server->sent,
              (std::vector<std::string>{"repeat jh-2/c1 1", "cancel jh-2/c1", "start jh-2/Boost"}));
}

TEST_F(CraftingScreens, ACrewRecipeAtCrewCapacityOpensTheOverLimitPopupInsteadOfStarting) {
    // The recipe's reward table has one outcome, the part Part_1. A part as reward is what makes
    // this a crew recipe, seen below as the verb Train, and what brings the capacity check into
    // play.
    EconomyTest::Reload(WeaponDataManager::Instance(),
                        R"([{"ID": "Part_1", "a5": "Red", "fam1": "Engine"}])");
    EconomyTest::Reload(CraftingRewardDataManager::Instance(),
                        R"([{"id": "IR_Crew", "r": [{"o": "Part_1:1", "w": 1}]}])");
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "c": "SoftCurrency:100", "r": "IR_Crew"}])");
    SetBalance("SoftCurrency", 500);
    auto& resources = player->SaveData.ResourceData;
    // Two entries in a space of two: the inventory is exactly full, which already counts as at
    // capacity. The entries need no part data, since what matters here is their number.
    resources.SetWeaponInventorySpace(2);
    resources.Weapons.emplace_back("w1", nullptr);
    resources.Weapons.emplace_back("w2", nullptr);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->RecipeCells.empty());
    EXPECT_EQ(hub->RecipeCells.front()->craftVerb, int(CraftingHubScreen::CraftVerb::Train));
    CraftingCraftPopup::Raise(hub->RecipeCells.front());
    Settle();
    auto* popup = manager->TryGetScreen<CraftingCraftPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->CapacityRoot->activeSelf());
    EXPECT_TRUE(popup->CapacityRootFullBG->activeSelf());
    EXPECT_EQ(popup->val_Capacity->text(), "2 / 2");
    EXPECT_EQ(popup->img_CapacityIcon->sprite(), popup->iconCrew) << "the crew icon beside the count";
    EXPECT_TRUE(popup->isAtCrewCapacity);

    // The balance covers the price of 100, so the full crew is the one reason for not starting.
    // The popup that comes must be the one about the limit, not one about missing money.
    popup->OnClickCraft();
    Settle();
    EXPECT_TRUE(server->sent.empty()) << "nothing is started over the crew space";
    auto* limit = manager->TryGetScreen<CityUpsellPopup>();
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->purchaseType, CityUpsellPopup::PurchaseType::OverLimit);
    // These tables are singletons that outlive the test, so the rows made for it are removed
    // again.
    CraftingRewardDataManager::Instance().Unload();
    WeaponDataManager::Instance().Unload();
}

// The swap popup is raised with 5 seconds left, after the boost has run out, and half way through.
// The callback's counter tells a real swap from the popup closing by itself, which looks the same
// on the screen stack.
TEST_F(CraftingScreens, TheSwapPopupCountsTheRunningBoostDownAndSwapsOnlyWhenAsked) {
    SetJob(JobRecord("Boost", "Boost", 0));
    auto* running =
        dynamic_cast<Orv::Jobs::BoostJob*>(city->city.jobHouses.GetJobHouse("jh-2")->GetCurrentJob());
    ASSERT_NE(running, nullptr);
    // A second boost made from the same row serves as the one to swap to. The popup is given raw
    // pointers, so this shared pointer has to live to the end of the test and keep the object
    // alive across all three raises.
    std::shared_ptr<Orv::Jobs::LatentJob> next(running->GetData()->CreateJob().release());
    auto* nextBoost = dynamic_cast<Orv::Jobs::BoostJob*>(next.get());
    ASSERT_NE(nextBoost, nullptr);
    int swaps = 0;
    // The clock is set before the popup is raised, because whether the swap button can be used at
    // the start depends on the time left at that moment.
    auto raise = [&](std::int64_t at) {
        SetNow(at);
        CraftingCraftSwapBoostPopup::RaiseSwapPopup(running, nextBoost, [&swaps] { ++swaps; });
        Settle();
        return manager->TryGetScreen<CraftingCraftSwapBoostPopup>();
    };

    // Five seconds left: the countdown runs, the button goes at the end and the popup a second
    // later, without swapping.
    CraftingCraftSwapBoostPopup* popup = raise(95);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->val_Timer->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(5));
    EXPECT_TRUE(popup->swapButton->IsInteractable());
    SetNow(100);
    // The clock stays at 100 while these frames run. The countdown has reached zero and the button
    // is off, yet the popup is still there to be read: its closing waits on frame time, which the
    // next frames let pass.
    Frames(70);
    EXPECT_EQ(popup->val_Timer->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(0));
    EXPECT_FALSE(popup->swapButton->IsInteractable());
    Frames(70);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<CraftingCraftSwapBoostPopup>(), nullptr);
    EXPECT_EQ(swaps, 0) << "closing by itself swaps nothing";

    // Run out before it was pushed: no swap is offered at all.
    popup = raise(150);
    ASSERT_NE(popup, nullptr);
    // With no time left from the start, the popup does come up but the button is off right away,
    // and it closes after the same wait without any tap.
    EXPECT_FALSE(popup->swapButton->IsInteractable());
    Frames(70);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<CraftingCraftSwapBoostPopup>(), nullptr);

    popup = raise(50);
    ASSERT_NE(popup, nullptr);
    popup->OnClickSwap();
    Settle();
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(manager->TryGetScreen<CraftingCraftSwapBoostPopup>(), nullptr);
}

// Four outcomes stand for four tiers. Two of them give the same currency in different amounts, so
// a table that joined equal items would show three tiles and fail.
TEST_F(CraftingScreens, TheLootTableShowsOneTilePerTierInTierOrder) {
    EconomyTest::Reload(CraftingRewardDataManager::Instance(), R"([
        {"id": "IR_Nitro", "r": [{"o": "SoftCurrency:1", "w": 40}, {"o": "SoftCurrency:2", "w": 30},
                                 {"o": "HardCurrency:3", "w": 20}, {"o": "SimTicket:4", "w": 10}]}])");
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "c": "SoftCurrency:100", "r": "IR_Nitro"}])");
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->RecipeCells.empty());
    CraftingLootTablePopup::Raise(hub->RecipeCells.front());
    Settle();
    auto* popup = manager->TryGetScreen<CraftingLootTablePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(
        popup->val_Heading->text(),
        CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_LOOTTABLE_INFO"), "<val1>",
                                  CraftingHubScreen::GetCraftVerb(CraftingHubScreen::CraftVerb::Craft)));
    std::vector<std::string> tiles;
    for (int i = 0; i < popup->LootTableTileGrid->childCount(); ++i) {
        // The item tile may sit deeper inside each grid entry, so it is searched for among the
        // children, inactive ones included.
        auto* tile =
            popup->LootTableTileGrid->GetChild(i)->gameObject()->GetComponentInChildren<ItemTileScript>(true);
        ASSERT_NE(tile, nullptr);
        // A tile without a reward adds an empty string instead of being skipped, so it shows as a
        // mismatch in the comparison at its own place in the order.
        tiles.push_back(tile->rewardEntry ? tile->rewardEntry->GetItemID() : std::string());
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"SoftCurrency", "SoftCurrency", "HardCurrency", "SimTicket"}));
    CraftingRewardDataManager::Instance().Unload();
}

// One result alone gets a large view instead of the scrolling list, and the kind of item decides
// which details stand next to it. A part and a shard are raised one after the other, and each must
// switch the other's block off.
TEST_F(CraftingScreens, ASingleResultShowsTheCrewsEffectsOrTheShardsProgress) {
    EconomyTest::Reload(WeaponDataManager::Instance(),
                        R"([{"ID": "Part_1", "a5": "Red", "fam1": "Engine"}])");
    EconomyTest::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_Test", "CurrencyCategory": "CharacterShard"}])");
    // Builds an event with a single reward of tier 1 and raises the popup directly, without a job
    // or a claim. The amount does not make it a list: 5 shards are still one result.
    const auto raise = [&](const std::string& item, int amount) {
        Orv::Jobs::CraftJobEvent ev;
        ev.Populate({{std::make_shared<RewardEntry>(item, amount, 0), 1}}, std::string("IR_Test"));
        CraftingResultsPopup::RaiseResults(ev, 0);
        Settle();
        return manager->TryGetScreen<CraftingResultsPopup>();
    };

    CraftingResultsPopup* popup = raise("Part_1", 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->SingleRewardSectionRoot->activeSelf());
    EXPECT_FALSE(popup->ScrollerSectionRoot->activeSelf());
    EXPECT_TRUE(popup->WeaponInfoRoot->activeSelf());
    EXPECT_FALSE(popup->ShardInfoRoot->activeSelf());
    EXPECT_EQ(popup->val_ActionText->text(), OrvCore::OrvLocalization::Get("!!CRAFT_CREW_COLLECT"));
    auto* crewTile =
        popup->SingleRewardAttachPoint->gameObject()->GetComponentInChildren<ItemTileScript>(true);
    ASSERT_NE(crewTile, nullptr);
    // The tile must have a callback of its own even though a tap should do nothing; the check is
    // that one is set.
    EXPECT_TRUE(crewTile->onClick) << "a crew tile answers a tap with nothing";
    popup->OnClickAction();
    Settle();
    EXPECT_EQ(manager->TryGetScreen<CraftingResultsPopup>(), nullptr) << "collecting closes the popup";

    // A shard whose racer has no row: owned against 0, both bars full and the goal reached.
    SetBalance("Shard_Test", 13);
    // The shard's currency row names no racer group, so there is no unlock cost to find and the
    // need is 0. Any amount then reaches the goal, and the bars come out at full width without a
    // division by that 0.
    popup = raise("Shard_Test", 5);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ShardInfoRoot->activeSelf());
    EXPECT_FALSE(popup->WeaponInfoRoot->activeSelf());
    EXPECT_EQ(popup->val_Shards->text(), "13 / 0");
    EXPECT_TRUE(popup->readyGlow->activeSelf());
    const float track = popup->progBarTrackRect->sizeDelta().x;
    EXPECT_FLOAT_EQ(popup->progBarFillOldRect->sizeDelta().x, track);
    EXPECT_FLOAT_EQ(popup->progBarFillNewRect->sizeDelta().x, track);
    EXPECT_TRUE(popup->actionCallback) << "the action leads home";
    Close();
    WeaponDataManager::Instance().Unload();
}

// Ten items are past the limit and three are well within it. The popup is the same in both cases;
// only the scroll view's vertical flag differs, while all the items get a tile.
TEST_F(CraftingScreens, TheResultsGridScrollsOnlyPastNineLines) {
    // Makes ten currency rows, Item_0 to Item_9, with a comma before each but the first. Each
    // reward below needs a row of its own name.
    std::string currencies = "[";
    for (int i = 0; i < 10; ++i) {
        currencies += std::string(i ? "," : "") + R"({"CurrencyID": "Item_)" + std::to_string(i) + R"("})";
    }
    EconomyTest::Reload(CurrencyDataManager::Instance(), currencies + "]");
    for (const int count : {3, 10}) {
        std::vector<std::shared_ptr<RewardEntry>> rewards;
        for (int i = 0; i < count; ++i) {
            rewards.push_back(std::make_shared<RewardEntry>("Item_" + std::to_string(i), 1, 0));
        }
        Orv::Jobs::CraftJobEvent ev;
        std::vector<std::pair<std::shared_ptr<RewardEntry>, int>> tiers;
        for (const auto& reward : rewards) {
            tiers.emplace_back(reward, 1);
        }
        ev.Populate(tiers, std::string("IR_Test"));
        CraftingResultsPopup::RaiseResults(ev, 0);
        Settle();
        auto* popup = manager->TryGetScreen<CraftingResultsPopup>();
        ASSERT_NE(popup, nullptr) << count;
        ASSERT_TRUE(popup->Scroller) << count;
        EXPECT_EQ(popup->Scroller->vertical, count > 9) << count;
        EXPECT_EQ(popup->RewardTileGrid->childCount(), count);
        // The popup is closed inside the loop so that the next lookup finds the new one and not
        // the one of the previous count.
        Close();
    }
}

TEST_F(CraftingScreens, TheCraftPopupShowsEachCurrencyCostWithOneCounterBarEach) {
    // 40 owned against a price of 100, so the cost has to be drawn as short.
    SetBalance("SoftCurrency", 40);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->RecipeCells.empty());
    CraftingCraftPopup::Raise(hub->RecipeCells.front());
    Settle();
    Frames(2);
    auto* popup = manager->TryGetScreen<CraftingCraftPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->CraftCostGrid);
    // The cost entry is found by its object name, made of "Cost_" and the currency's id, so a
    // rename in the popup shows up here as a null.
    Engine::Transform* cost = popup->CraftCostGrid->Find("Cost_SoftCurrency");
    ASSERT_NE(cost, nullptr);
    const std::string price = cost->Find("Price")->gameObject()->GetComponent<Engine::TextLabel>()->text();
    EXPECT_NE(price.find("100"), std::string::npos) << price;
    // rfind with position 0 can match just at the start, so this asks that the colour tag opens
    // the text.
    EXPECT_EQ(price.rfind("<#fc5659>", 0), 0u) << "short: in red, " << price;

    // Reads the names of the counter bars in their order. It gives an empty list when the frame or
    // its grid does not exist, so a missing frame appears as a failed comparison and not as a
    // crash.
    auto bars = [&] {
        std::vector<std::string> names;
        Engine::Transform* grid = popup->popupFrame ? popup->popupFrame->resourceBarGrid.Get() : nullptr;
        for (int i = 0; grid && i < grid->childCount(); ++i) {
            names.push_back(grid->GetChild(i)->gameObject()->name);
        }
        return names;
    };
    EXPECT_EQ(popup->instantCost, (std::optional<std::pair<std::string, int>>{{"HardCurrency", 30}}));
    const std::vector<std::string> expected{"ResourceBar_SoftCurrency", "ResourceBar_HardCurrency"};
    EXPECT_EQ(bars(), expected) << "asked for before the frame existed, made once it did";
    popup->Populate();
    // Goes from Nitro to the next recipe, Shield, in the same popup. Populate has just run a
    // second time as well, so a popup that added bars on each pass would now show duplicates.
    popup->OnClickRightButton();
    Frames(30); // the content fades out, changes and fades back in
    EXPECT_EQ(popup->craftRecipeTileData->DataID(), "Shield");
    EXPECT_EQ(bars(), expected) << "each currency's bar once";
    EXPECT_FALSE(popup->instantCost.has_value()) << "the next recipe has no speed-up price";
}

// The badge is driven by the stack count, so the test changes the count three times while the
// screen is open and once after it has closed, and looks at the badge with no frame in between.
TEST_F(CraftingScreens, TheInventoryFollowsItsBadgeUntilItCloses) {
    Push(InventoryController::kShortName);
    auto* inventory = manager->TryGetScreen<InventoryController>();
    ASSERT_NE(inventory, nullptr);
    DropDownDisplayScript* display =
        inventory->categoryDropDown ? inventory->categoryDropDown->dropDownDisplay.Get() : nullptr;
    ASSERT_NE(display, nullptr);
    StackCountManager::Instance().Set(StackCountType::Stack_Inventory, 3);
    EXPECT_EQ(inventory->InventoryStackCount(), 3);
    ASSERT_TRUE(display->badgeRoot);
    EXPECT_TRUE(display->badgeRoot->activeSelf());
    EXPECT_EQ(display->val_Badge->text(), "3");
    // A tab chosen from the drawer: the tapped row's own number is the tab it names.
    inventory->categoryDropDown->OnClickButton();
    ASSERT_EQ(inventory->categoryDropDown->dropDownItemScripts.size(), 6u);
    // The row is picked by the enum's number, so this depends on the rows standing in the order of
    // InventoryType, one for each of the six tabs.
    inventory->categoryDropDown->dropDownItemScripts[std::size_t(InventoryType::Stratagems)]
        ->OnClickItemButton();
    EXPECT_EQ(inventory->currentInventoryType, InventoryType::Stratagems);
    EXPECT_TRUE(display->badgeRoot->activeSelf()) << "a new tab keeps the badge";
    StackCountManager::Instance().Set(StackCountType::Stack_Inventory, 0);
    EXPECT_FALSE(display->badgeRoot->activeSelf());

    Close();
    // The count changes after the screen is gone. A listener left registered by the closed
    // inventory would be called on a dead screen here, so getting through this line is part of the
    // check.
    StackCountManager::Instance().Set(StackCountType::Stack_Inventory, 4);
    EXPECT_EQ(manager->TryGetScreen<InventoryController>(), nullptr);
}

TEST_F(CraftingScreens, ARefillTimerRunsOnlyOverTheInventory) {
    // Energy refills over time, 5 at a time up to 10, and with a balance of 10 it is at its cap.
    // The timer block should therefore read as full when it is shown.
    Reload(CurrencyDataManager::Instance(), R"([
      {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
      {"CurrencyID": "Energy", "CurrencyName": "Energy", "CurrencyCategory": "NormalCurrency", "RegenType": "Delay",
       "RegenValue": 5, "Max": 10}])");
    SetBalance("Energy", 10);
    const CurrencyData* energy = CurrencyDataManager::Instance().GetData("Energy", true);
    ASSERT_NE(energy, nullptr);
    // The order matters: the inventory is pushed in the second pass and stays below the modal,
    // while the first pass needs a stack without it. The Close at the end takes down the modal
    // alone.
    for (const bool overInventory : {false, true}) {
        if (overInventory) {
            Push(InventoryController::kShortName);
        }
        InventoryModalsScript::ShowLoot(energy, 10, false, false, "");
        Settle();
        Frames(3);
        auto* modal = manager->TryGetScreen<InventoryModalsScript>();
        ASSERT_NE(modal, nullptr) << overInventory;
        ASSERT_TRUE(modal->HealthpackTimerObject);
        EXPECT_EQ(modal->HealthpackTimerObject->activeSelf(), overInventory);
        if (overInventory) {
            // At the cap the number of seconds plays no part, so the text for a full currency with
            // 0 seconds is the one expected.
            EXPECT_EQ(modal->HealthpackTimerText->text(), *InventoryModalsScript::RefillText(true, 0)) << "full";
        }
        Close();
    }
}

TEST_F(CraftingScreens, ALootItemsButtonsFollowItsKind) {
    // One currency for each category that the modal treats in its own way. Trophy is the plain
    // one, for which no button leads anywhere.
    Reload(CurrencyDataManager::Instance(), R"([
      {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
      {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack", "Desc": "!!CURRENCY_HEALTHPACK_DESC"},
      {"CurrencyID": "Ticket", "CurrencyCategory": "FightCardToken"},
      {"CurrencyID": "SkinShards", "CurrencyCategory": "SkinShardToken"},
      {"CurrencyID": "Trophy", "CurrencyCategory": "NormalCurrency"}])");
    // The two SkinShards rows differ in noFind alone, and so does their result, by ButtonFind. The
    // ticket shows none of the listed parts at all, not even the bar that holds the buttons.
    const struct {
        const char* id;
        bool noFind;
        std::vector<const char*> shown;
    } cases[] = {
        {"HealthPack", true, {"ButtonConvertHealthPack", "ButtonBar"}},
        {"Ticket", false, {}},
        {"SkinShards", true, {"ButtonGoRoster", "ButtonBar"}},
        {"SkinShards", false, {"ButtonGoRoster", "ButtonFind", "ButtonBar"}},
        {"Trophy", true, {"UnavailableGO", "ButtonBar"}},
    };
    for (const auto& c : cases) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("inventoryType", InventoryType::Loot);
        // The cast stores the pointer as one to const data. The entry is kept under the type it is
        // added with, so it should stay the same as in the other places that pass inventoryData.
        info->Add("inventoryData", static_cast<const CurrencyData*>(CurrencyDataManager::Instance().GetData(c.id, true)));
        info->Add("amount", 2);
        info->Add("noFindButton", c.noFind);
        Push(InventoryModalsScript::kShortName, info);
        auto* modal = manager->TryGetScreen<InventoryModalsScript>();
        ASSERT_NE(modal, nullptr) << c.id;
        // All the parts that can be switched are listed with their names, so a button that is
        // shown without being expected is caught as well as a missing one.
        const std::pair<const char*, Engine::GameObject*> buttons[] = {
            {"ButtonGoSuperstar", modal->ButtonGoSuperstar.Get()}, {"ButtonGoRoster", modal->ButtonGoRoster.Get()},
            {"ButtonGoLoot", modal->ButtonGoLoot.Get()},           {"ButtonGoStore", modal->ButtonGoStore.Get()},
            {"ButtonConfirm", modal->ButtonConfirm.Get()},         {"UnavailableGO", modal->UnavailableGO.Get()},
            {"ButtonGetMore", modal->ButtonGetMore.Get()},         {"ButtonFind", modal->ButtonFind.Get()},
            {"ButtonOpen", modal->ButtonOpen.Get()},               {"ButtonWeaponCache", modal->ButtonWeaponCache.Get()},
            {"ButtonConvertHealthPack", modal->ButtonConvertHealthPack.Get()},
            {"ButtonBar", modal->ButtonBar.Get()}};
        std::vector<std::string> shown;
        for (const auto& [name, part] : buttons) {
            // A part that was not built for this modal counts as hidden.
            if (part && part->activeSelf()) {
                shown.push_back(name);
            }
        }
        std::vector<std::string> expected(c.shown.begin(), c.shown.end());
        // Both lists are sorted, since the question is which parts are shown and not in what order
        // they are written in the table.
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << c.id << (c.noFind ? " without find" : "");
        Close();
    }
}

TEST_F(CraftingScreens, RefillTextsAndTheHealthPackDescription) {
    // At the cap the text is the maximum even with 30 seconds given. Below it a negative wait
    // gives no text at all, which the caller takes as hide, and 90 seconds gives the localized
    // lead-in, a space and the time.
    EXPECT_EQ(InventoryModalsScript::RefillText(true, 30), OrvCore::OrvLocalization::Get("!!MAX"));
    EXPECT_EQ(InventoryModalsScript::RefillText(false, -1), std::nullopt) << "nothing to wait for: hidden";
    const std::optional<std::string> waiting = InventoryModalsScript::RefillText(false, 90);
    ASSERT_TRUE(waiting.has_value());
    EXPECT_EQ(waiting->rfind(OrvCore::OrvLocalization::Get("!!NEW_IN") + " ", 0), 0u) << *waiting;

    // The text handed in holds the markers separated by bars, so any "<" left in the result means
    // that one of them was not replaced.
    const std::string text = InventoryModalsScript::PopulateHealthPackDescription(
        "<heal_value>|<regenerate_duration>|<current_max_cap>|<max_cap>|<cap_increase>|<cap_increase_base>");
    EXPECT_EQ(text.find('<'), std::string::npos) << "every marker filled: " << text;
}

TEST_F(CraftingScreens, AGenericItemsPictureFitsThePosterBoxByItsLongerSide) {
    // One picture wider than high and one higher than wide, so that each side is the limiting one
    // once.
    for (const Engine::Vector2 size : {Engine::Vector2{400, 200}, Engine::Vector2{100, 400}}) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("inventorySprite", Engine::Sprite::Create("poster", size));
        info->Add("inventoryTitle", std::string("A poster"));
        // No inventoryType is given here; a sprite and a title are what put the modal into its
        // poster mode.
        info->Add("no_buttons", true);
        info->Add("noFindButton", false);
        Push(InventoryModalsScript::kShortName, info);
        auto* modal = manager->TryGetScreen<InventoryModalsScript>();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->mode, InventoryModalsScript::Mode::Poster);
        ASSERT_TRUE(modal->PosterImage);
        ASSERT_NE(modal->PosterImage->sprite(), nullptr);
        EXPECT_EQ(modal->PosterImage->sprite()->name, "poster");
        const Engine::Vector2 shown = modal->PosterImage->rectTransform()->sizeDelta();
        // The expected size comes from the same helper, so this checks that the modal applies it
        // with a box of 560 by 340 and with the sprite's own size. It does not check the helper's
        // arithmetic.
        const Engine::Vector2 expected = InventoryModalsScript::FitImageSize({560, 340}, size);
        EXPECT_FLOAT_EQ(shown.x, expected.x) << size.x << "x" << size.y;
        EXPECT_FLOAT_EQ(shown.y, expected.y) << size.x << "x" << size.y;
        EXPECT_EQ(modal->val_Title->text(), "A poster");
        Close();
    }
}

TEST_F(CraftingScreens, ATilesRefillLabelShowsTheCapTheWaitOrNothing) {
    // The tile is made bare and gets just the timer object and its text, the two things that
    // UpdateRegenLabels is checked on.
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<InventoryTileScript>();
    Engine::GameObject* timer = Engine::GameObject::Create("Timer");
    tile->HealthPackTimerObject.Reset(timer);
    tile->HealthPack_Timer.Reset(timer->AddComponent<Engine::Text>());
    // At the cap the seconds do not matter. Below it 90 seconds shows the wait, and 0 hides the
    // label, because there would be nothing to say.
    const struct {
        bool max;
        int seconds;
        bool shown;
        std::optional<std::string> text;
    } cases[] = {
        {true, 30, true, InventoryModalsScript::RefillText(true, 30)},
        {false, 90, true, InventoryModalsScript::RefillText(false, 90)},
        {false, 0, false, std::nullopt}, // nothing left to wait for below the cap
    };
    for (const auto& c : cases) {
        tile->UpdateRegenLabels(c.max, c.seconds);
        EXPECT_EQ(timer->activeSelf(), c.shown) << c.seconds;
        // The text is compared only in the rows where the label is visible; a hidden label may
        // keep an old text.
        if (c.text) {
            EXPECT_EQ(tile->HealthPack_Timer->text(), *c.text);
        }
    }
}

// The ticket bank is full when the player's fight tickets reach the fight card's cap, whatever
// the ticket currency's own capacity says: the tile then shows the maximum, below it the wait.
TEST_F(CraftingScreens, AFightTicketTileShowsTheMaximumAtTheFightCardsTicketCap) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
        {"CurrencyID": "FightCardGenericTicket", "CurrencyCategory": "FightCardToken"}])");
    const CurrencyData* ticket = CurrencyDataManager::Instance().GetData("FightCardGenericTicket", true);
    ASSERT_NE(ticket, nullptr);
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<InventoryTileScript>();
    Engine::GameObject* timer = Engine::GameObject::Create("Timer");
    tile->HealthPackTimerObject.Reset(timer);
    tile->HealthPack_Timer.Reset(timer->AddComponent<Engine::Text>());
    // The amount given here is 0 and stays so. The label below still changes with SetBalance, so
    // it follows the player's present tickets and not the number the tile was populated with.
    tile->Populate(ticket, 0, nullptr);
    FightCardParamsDataManager& params = FightCardParamsDataManager::Instance();
    // The cap is a value of a shared table, so it is kept here and written back at the end for the
    // tests that follow.
    const int savedMax = params.FightCardTicketMax;
    params.FightCardTicketMax = 5;
    const std::string max = OrvCore::OrvLocalization::Get("!!MAX");
    // Exactly at the cap, above it and below it. More tickets than the cap still count as full, so
    // the comparison has to be "at least" and not "equal".
    for (const int tickets : {5, 6, 4}) {
        SetBalance("FightCardGenericTicket", tickets);
        tile->UpdateFightCardTicket();
        const bool full = tickets >= 5;
        EXPECT_TRUE(timer->activeSelf()) << tickets;
        EXPECT_EQ(tile->HealthPack_Timer->text() == max, full) << tickets << ": " << tile->HealthPack_Timer->text();
    }
    params.FightCardTicketMax = savedMax;
}

TEST_F(CraftingScreens, TheBagOpenerHoldsOneLockCountAndFreesItWhenDestroyed) {
    // The lock count is global and shared by all screens, so the test measures against what it
    // found instead of expecting 0.
    const int before = InputLock::lockInputCount();
    {
        // The inner block ends the opener's life before the last check, so what is measured there
        // is the release done by its destructor, with no call of SetInputLock(false).
        InventoryOpenController opener;
        opener.SetInputLock(true);
        opener.SetInputLock(true);
        EXPECT_EQ(InputLock::lockInputCount(), before + 1) << "however often it locks";
    }
    EXPECT_EQ(InputLock::lockInputCount(), before);
}

// Opening a bag from the item modal takes the modal on top down first and holds one lock count
// until the bag's screen is pushed, so no tap reaches the screens in between.
TEST_F(CraftingScreens, TheBagOpenerTakesTheModalDownAndHoldsTheLockUntilTheBagScreen) {
    // RegisterScreen adds to the shared table of screen paths. The copy is written back at the end
    // so that other tests get the real screens again.
    const auto savedPaths = UIPrefabs::Paths;
    // Simple probe screens take the place of the real ones under their names, because the test is
    // about the order on the stack and not about what they show. Each number makes a type of its
    // own.
    RegisterScreen<Probe<71>>("frontEnd_inventory_modal");
    RegisterScreen<Probe<72>>(GrabBagModalScript::kShortName);
    RegisterScreen<Probe<73>>("frontEnd_inventory");
    Push("frontEnd_inventory"); // the modal stands over the screen it came from
    Push("frontEnd_inventory_modal");
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, "frontEnd_inventory_modal");
    const int before = InputLock::lockInputCount();
    // The opener is no screen and stands on the stack frame of the test, so it outlives the modal
    // that it takes down.
    InventoryOpenController opener;
    // The call returns before the modal is gone. The rest of the work happens over the following
    // frames, and the lock covers exactly that gap.
    opener.GrabBag(std::make_shared<GrabBag>());
    EXPECT_TRUE(opener.HoldsLock()) << "while the modal goes";
    EXPECT_EQ(InputLock::lockInputCount(), before + 1);
    Settle();
    Frames(30);
    EXPECT_FALSE(opener.HoldsLock());
    EXPECT_EQ(InputLock::lockInputCount(), before);
    ASSERT_NE(manager->TopScreen(), nullptr);
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, GrabBagModalScript::kShortName);
    // The whole stack is searched, since a modal left below the bag's screen would not show up in
    // the check of the top screen.
    for (const UIScreen* screen : manager->ScreenList()) {
        EXPECT_NE(screen->m_PrefabShortName, "frontEnd_inventory_modal");
    }

    // An opener that goes while it waits gives its count back at once and opens nothing later.
    Push("frontEnd_inventory_modal");
    const size_t screens = manager->ScreenList().size();
    // Held by a pointer this time, so that it can be destroyed in the middle of its wait.
    auto gone = std::make_unique<InventoryOpenController>();
    gone->GrabBag(std::make_shared<GrabBag>());
    EXPECT_EQ(InputLock::lockInputCount(), before + 1);
    // The lock has to be free right after this line, before any frame runs: no later step of the
    // opener would be left to release it.
    gone.reset();
    EXPECT_EQ(InputLock::lockInputCount(), before);
    Settle();
    Frames(30);
    EXPECT_EQ(InputLock::lockInputCount(), before);
    // Exactly one screen fewer: the modal's closing was already under way and still completes, but
    // the push that should have followed it died with the opener.
    EXPECT_EQ(manager->ScreenList().size(), screens - 1) << "the modal went, no bag screen came";
    UIPrefabs::Paths = savedPaths;
}

// A skin reward's picture is the look's icon path as its row gives it, with no second folder prefix.
TEST_F(CraftingScreens, ASkinRewardShowsTheLooksIconPicture) {
    // The row holds the bare name SkinIcon_Ada. The path expected at the end has the folder
    // UI/SkinIcons/ before it once.
    Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_A", "a10": "SkinIcon_Ada"}])");
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "Skin_A", "SSGroupID": "SSGroup_1", "SkinVisualsID": "Look_A"}])");
    // The tables are emptied by a destructor, so this happens on each way out, also when one of
    // the assertions below ends the test early.
    struct Unload {
        ~Unload() {
            SkinDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
        }
    } unload;
    auto* resources = OrvCore::OrvResourceManager::Instance();
    // Loads wait while bundles unload, so the modal's is still running when looked at.
    auto* bundles = OrvCore::OrvAssetBundleManager::FindInstance();
    if (!bundles) {
        bundles = Engine::GameObject::Create("Bundles")->AddComponent<OrvCore::OrvAssetBundleManager>();
    }
    bundles->isUnloading = true;
    // Resets the flag on leaving the test. It is declared after the table guard and so is
    // destroyed before it: loads may run again first, then the tables go.
    struct Unloading {
        OrvCore::OrvAssetBundleManager* bundles;
        ~Unloading() { bundles->isUnloading = false; }
    } unloading{bundles};
    SkinData* skin = SkinDataManager::Instance().GetData("Skin_A");
    ASSERT_NE(skin, nullptr);
    InventoryModalsScript::ShowReward(std::make_shared<RewardEntry>(std::make_shared<InventoryItem>(skin), 1),
                                      true);
    Settle();
    auto* modal = manager->TryGetScreen<InventoryModalsScript>();
    ASSERT_NE(modal, nullptr);
    ASSERT_TRUE(modal->PosterImage);
    // Loads in progress are kept by the image they are meant for. Finding the poster's entry shows
    // both that the modal asked for a picture and which path it asked for.
    const auto load = resources->odlInProgress.find(modal->PosterImage.Get());
    ASSERT_NE(load, resources->odlInProgress.end());
    EXPECT_EQ(load->second.spritePath, "UI/SkinIcons/SkinIcon_Ada");
    Close();
}

// The inventory's own controls through the screen: the loot tab opens by amount, largest first;
// choosing the amount order there always turns it largest-first again; the direction button flips
// the order and its arrow; one tap at a time until the screen has focus again; a bag entry marks
// the list for a rebuild; the tab chooser's rows name their tabs; the background is cleared.
TEST_F(CraftingScreens, TheInventorysSortControlsAndTapsFollowTheScreen) {
    Reload(CurrencyDataManager::Instance(), R"([
      {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
      {"CurrencyID": "Apple", "CurrencyName": "Apple", "CurrencyCategory": "NormalCurrency"},
      {"CurrencyID": "Pear", "CurrencyName": "Pear", "CurrencyCategory": "NormalCurrency"},
      {"CurrencyID": "Quince", "CurrencyName": "Quince", "CurrencyCategory": "NormalCurrency"}])");
    // The amounts are chosen so that the order by amount, Pear 9, Apple 5, Quince 1, differs from
    // the order by name in both directions. Each list below can thus come from one setting alone.
    SetBalance("Apple", 5);
    SetBalance("Pear", 9);
    SetBalance("Quince", 1);
    auto* background = GlobalBGScreenFadeController::HasInstance() ? GlobalBGScreenFadeController::Instance()
                                                                   : GlobalBGScreenFadeController::Build();
    ASSERT_NE(background, nullptr);
    // Some other background is set beforehand, so that the empty path seen after the push is the
    // inventory's doing and not just the starting state.
    background->SetODLBackground("UI/Backgrounds/BG_Somewhere");
    Push(InventoryController::kShortName);
    auto* inventory = manager->TryGetScreen<InventoryController>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(background->lastKnownPath, "") << "the inventory stands on the plain background";
    // The order is read from mData, the list behind the scroller, so it does not depend on which
    // rows are built at the moment.
    auto order = [&] {
        std::vector<std::string> ids;
        for (const auto& entry : inventory->mData) {
            ids.push_back(entry.inventoryData->ID());
        }
        return ids;
    };
    // Gives ascending first and descending second, so (false, true) means that the largest or last
    // comes first.
    auto arrow = [&] {
        return std::make_pair(inventory->iconAsc->activeSelf(), inventory->iconDesc->activeSelf());
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Pear", "Apple", "Quince"})) << "largest first";
    EXPECT_EQ(arrow(), std::make_pair(false, true));

    // Changing what is sorted by leaves the direction as it was: descending by amount becomes
    // descending by name.
    inventory->OnClickSortType(1); // by name
    EXPECT_EQ(order(), (std::vector<std::string>{"Quince", "Pear", "Apple"})) << "the direction is kept";
    inventory->OnClickSortReverse();
    EXPECT_TRUE(inventory->mInventorySortAscending);
    EXPECT_EQ(arrow(), std::make_pair(true, false));
    EXPECT_EQ(order(), (std::vector<std::string>{"Apple", "Pear", "Quince"}));
    // The direction was ascending just before. Choosing the amount on the loot tab puts it back to
    // descending, unlike the change to names above.
    inventory->OnClickSortType(0); // by amount again
    EXPECT_FALSE(inventory->mInventorySortAscending) << "the amount order on the loot tab is largest first";
    EXPECT_EQ(arrow(), std::make_pair(false, true));
    EXPECT_EQ(order(), (std::vector<std::string>{"Pear", "Apple", "Quince"}));

    // A tap opens one thing; a second one before the screen has focus again does nothing.
    InventoryModalsScript::ClearRecorded();
    // A copy, not a reference: the screen may rebuild its list when it gets the focus back, and
    // this entry is used again after that.
    const auto entry = inventory->mData.front();
    inventory->OnEntryTapped(entry);
    EXPECT_TRUE(inventory->hasClickedTile);
    // The second tap follows with no frame in between, when the modal may not be on the stack yet.
    // The flag hasClickedTile is what stops it.
    inventory->OnEntryTapped(entry);
    EXPECT_EQ(InventoryModalsScript::Recorded().size(), 1u);
    Settle();
    Frames(5);
    // Closes whatever the tap has opened until the inventory is on top again. Getting the focus
    // that way is what resets hasClickedTile for the next tap.
    while (manager->TopScreen() != inventory) {
        Close();
    }
    EXPECT_FALSE(inventory->hasClickedTile) << "the focus frees the taps";
    inventory->OnEntryTapped(entry);
    EXPECT_EQ(InventoryModalsScript::Recorded().size(), 2u);
    Settle();
    Frames(5);
    while (manager->TopScreen() != inventory) {
        Close();
    }

    // An entry that carries a bag is told apart by mGrabBag being set. Its currency data is
    // borrowed from the first entry and does not decide where the tap leads.
    InventoryController::ScrollerDataLoot bag;
    bag.inventoryData = entry.inventoryData;
    bag.mGrabBag = std::make_shared<GrabBag>();
    inventory->OnEntryTapped(bag);
    EXPECT_TRUE(inventory->refreshOnFocus) << "the list is rebuilt once the bag is opened";
    EXPECT_EQ(InventoryModalsScript::Recorded().size(), 2u) << "a bag opens no modal";

    // Each row of the tab chooser is the inventory's own row, naming its tab.
    inventory->categoryDropDown->OnClickButton();
    ASSERT_EQ(inventory->categoryDropDown->dropDownItemScripts.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The rows are made by the shared drop-down, so each is checked for the inventory's own
        // component, the number of its tab, its label and its link back to this very screen.
        auto* row = inventory->categoryDropDown->dropDownItemScripts[std::size_t(i)]
                        ->gameObject()
                        ->GetComponent<InventoryDropDownItem>();
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(int(row->Type), i);
        EXPECT_EQ(row->mLabel->text(), InventoryController::GetInventoryTypeText(i));
        EXPECT_EQ(row->controller.Get(), inventory);
    }
    inventory->categoryDropDown->OnClickCancel();
}

// The item modal: a currency the modal does not take goes to the find screen with its redirect
// choice; the faction bonus line shows only with a text; a part opens straight in its own group;
// any stationed workshop counts for the get-more, which opens the last workshop's hub.
TEST_F(CraftingScreens, TheItemModalsFindRoadBonusLinePartAndWorkshop) {
    Reload(CurrencyDataManager::Instance(), R"([
      {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
      {"CurrencyID": "Trophy", "CurrencyName": "Trophy", "CurrencyCategory": "NormalCurrency"},
      {"CurrencyID": "SkinShards", "CurrencyName": "Shards", "CurrencyCategory": "SkinShardToken"},
      {"CurrencyID": "Nitro_C", "CurrencyName": "Nitro", "CurrencyCategory": "Consumable"}])");
    const auto savedPaths = UIPrefabs::Paths;
    // A probe screen replaces the find screen, because what counts here is the information it is
    // pushed with.
    RegisterScreen<Probe<74>>(FindItemController::kShortName);
    const CurrencyData* trophy = CurrencyDataManager::Instance().GetData("Trophy", true);
    for (const bool noButtons : {false, true}) {
        // The player's three trophies do not travel along: the entry handed to the find screen
        // asks for one, as checked below. The third argument comes through as the choice to leave
        // out the redirect section.
        InventoryModalsScript::ShowLoot(trophy, 3, noButtons, false, "");
        Settle();
        Frames(3);
        UIScreen* find = manager->TopScreen();
        ASSERT_NE(find, nullptr);
        ASSERT_EQ(find->m_PrefabShortName, FindItemController::kShortName) << "nothing leads to it: find it";
        ASSERT_TRUE(find->InfoParam);
        EXPECT_EQ(find->InfoParam->TryGet<bool>(FindItemController::infoNoRedirectSection), noButtons);
        auto target = find->InfoParam->TryGet<std::shared_ptr<RewardEntry>>(FindItemController::targetCurrency);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->GetItemID(), "Trophy");
        EXPECT_EQ(target->GetItemCount(), 1);
        Close();
    }
    // The real paths are back before the rest of the test, which opens screens of its own.
    UIPrefabs::Paths = savedPaths;

    const CurrencyData* shards = CurrencyDataManager::Instance().GetData("SkinShards", true);
    // With the bonus flag on, the label is shown in both passes, and only the line for its
    // description depends on the text. An empty string must hide that line and not leave a blank
    // one.
    for (const std::string desc : {"", "+10% from your crew"}) {
        InventoryModalsScript::ShowLoot(shards, 2, false, true, desc);
        Settle();
        Frames(3);
        auto* modal = manager->TryGetScreen<InventoryModalsScript>();
        ASSERT_NE(modal, nullptr);
        EXPECT_TRUE(modal->goLabelFactionBonus->activeSelf());
        EXPECT_EQ(modal->lblFactionBonusDesc->gameObject()->activeSelf(), !desc.empty()) << desc;
        Close();
    }

    Reload(WeaponDataManager::Instance(), R"([{"ID": "Part_1", "a5": "Red", "fam1": "Engine"}])");
    // As in the skin test, the guard empties the part table on each way out, including a failed
    // assertion further down.
    struct Unload {
        ~Unload() { WeaponDataManager::Instance().Unload(); }
    } unload;
    const WeaponData* part = WeaponDataManager::Instance().GetData("Part_1");
    ASSERT_NE(part, nullptr);
    InventoryModalsScript::ShowWeapon(part);
    Settle();
    Frames(3);
    auto* modal = manager->TryGetScreen<InventoryModalsScript>();
    ASSERT_NE(modal, nullptr) << "a part's own modal, with no find choice";
    EXPECT_EQ(modal->mode, InventoryModalsScript::Mode::Weapon);
    EXPECT_EQ(modal->val_Title->text(), part->Name);
    // The spacers around the description are separate objects. They have to be switched off one by
    // one, or the modal would keep the gaps of a text it does not show.
    for (const auto& spacer : modal->descSpacers) {
        EXPECT_FALSE(spacer->activeSelf()) << "the description's gaps go with it";
    }
    Close();

    // A second workshop without a slot, last in the list: the stationed one still counts.
    const std::string houses = R"([{"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Crafting_Consumable", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-9", "BaseDataID": "BLD_Crafting_Consumable", "Level": 1, "ActiveJobList": []}])";
    city->city.jobHouses.Populate(Engine::Json::Parse(houses).as_array());
    // The list holds jh-9 last, which no slot entry names. A check that looked at the last
    // workshop alone would answer false here, so this asks that any workshop on a slot is enough.
    EXPECT_TRUE(InventoryModalsScript::hasWeaponLab());
    // Back to the two houses of the fixture, so that jh-2 is the last workshop and the hub has one
    // clear building to open.
    SetJob("");
    ASSERT_TRUE(InventoryModalsScript::hasWeaponLab());
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("inventoryType", InventoryType::Stratagems);
    info->Add("inventoryData", static_cast<const CurrencyData*>(CurrencyDataManager::Instance().GetData("Nitro_C", true)));
    info->Add("amount", 2);
    info->Add("noFindButton", false);
    Push(InventoryModalsScript::kShortName, info);
    modal = manager->TryGetScreen<InventoryModalsScript>();
    ASSERT_NE(modal, nullptr);
    ASSERT_EQ(modal->mode, InventoryModalsScript::Mode::Consumable);
    ASSERT_TRUE(modal->getMoreLab) << modal->getMoreBag << InventoryModalsScript::hasWeaponLab();
    // The modal leaves first and the hub then comes to the top, on jh-2. The player does not
    // return to the modal when the hub is closed.
    modal->OnClickGetMore();
    Settle();
    Frames(3);
    EXPECT_EQ(ScreensOf(InventoryModalsScript::kShortName), 0) << "the modal makes way for the hub";
    ASSERT_NE(manager->TryGetScreen<CraftingHubScreen>(), nullptr);
    EXPECT_EQ(manager->TopScreen(), manager->TryGetScreen<CraftingHubScreen>());
    EXPECT_EQ(manager->TryGetScreen<CraftingHubScreen>()->UniqueId, "jh-2");
    Close();
}

// The hub repopulates its tiles instead of making new ones: a tile with a request still out is
// the same object after the refresh that a closing popup's focus change runs.
TEST_F(CraftingScreens, TheHubKeepsItsTilesAndTheirNamesAcrossARefresh) {
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    // The pointers are kept as the identity of the tiles. They are named after the recipes shown
    // at this moment, which changes in the second half.
    CraftingRecipeTile* nitro = hub->FocusAndGetRecipeTile("Nitro");
    CraftingRecipeTile* boost = hub->FocusAndGetRecipeTile("Boost");
    ASSERT_NE(nitro, nullptr);
    ASSERT_NE(boost, nullptr);
    // The number of objects in the grid is taken as well: equal pointers alone would not show that
    // extra tiles were made and left in it.
    const int children = hub->recipeGrid->childCount();
    hub->OnFocus();
    Frames(1);
    EXPECT_EQ(hub->FocusAndGetRecipeTile("Nitro"), nitro);
    EXPECT_EQ(hub->FocusAndGetRecipeTile("Boost"), boost);
    EXPECT_EQ(nitro->gameObject()->name, "RecipeTile_Nitro");
    EXPECT_EQ(hub->recipeGrid->childCount(), children) << "no tile made or left behind";

    // Boost running: it moves to the front, and each reused tile is renamed after its recipe.
    SetJob(JobRecord("Boost", "Boost", 0));
    // Half way through the boost. The refresh then puts the running recipe first, so the tile that
    // was Nitro's takes over its content and its name.
    SetNow(50);
    hub->OnFocus();
    Frames(1);
    EXPECT_EQ(hub->FocusAndGetRecipeTile("Boost"), nitro) << "the first tile shows the running recipe";
    EXPECT_EQ(nitro->gameObject()->name, "RecipeTile_Boost");
    EXPECT_EQ(hub->recipeGrid->childCount(), children);
}

// Finish-now with too little of the speed-up currency: the shortfall popup buys it and closes,
// the hub refreshes on getting the focus back, and the speed-up's craft event still shows the
// results.
TEST_F(CraftingScreens, FinishingNowThroughTheShortfallPopupEndsInTheResults) {
    // The speed-up is paid in the soft currency here, so it can be short while the hard currency
    // to convert is there.
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:100",
                  "su": "SoftCurrency:300"}])");
    // The parameter table finds the conversion that covers a short currency.
    EconomyTest::LoadParams(R"({"Parameter": "FirstFTUEQuest", "Value": "Q_1"})");
    // One conversion of 10 hard for 500 soft, more than the whole speed-up price of 300, so a
    // single purchase covers the shortfall.
    EconomyTest::Reload(StoreDataManager::Instance(), R"([
        {"PackageID": "Store_SoftCurrency_1", "Conversion": true, "Convert_Currency_From": "HardCurrency",
         "CurrencyCountFrom": 10, "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 500}])");
    EconomyTest::Reload(CurrencyDataManager::Instance(),
                        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
    std::vector<std::string> conversions;
    // The conversion request is replaced by a function that changes the balances itself, 100 hard
    // less the 10 and 0 soft plus the 500, and reports success at once. It refers to locals of
    // this test, which is why it is taken out again at the end.
    UpsellUtils::SendConversion = [&](const std::string& id, int amount, std::function<void(bool)> done) {
        conversions.push_back(id + " " + std::to_string(amount));
        SetBalance("HardCurrency", 90);
        SetBalance("SoftCurrency", amount);
        done(true);
    };
    // No soft currency at all, so the finish-now tap cannot be paid and has to ask first.
    SetBalance("SoftCurrency", 0);
    SetBalance("HardCurrency", 100);
    SetJob(JobRecord("Craft", "Nitro", 0));
    SetNow(50);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Nitro");
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->look, CraftingRecipeTile::Look::Running);

    tile->OnClickFinishNow();
    Settle();
    auto* shortfall = manager->TryGetScreen<CityUpsellPopup>();
    ASSERT_NE(shortfall, nullptr);
    EXPECT_TRUE(server->sent.empty()) << "nothing is sent before the shortfall is bought";
    // This one click starts the whole chain: conversion, closing of the popup, the hub's refresh
    // on focus and then the speed-up request. The frames after it give each step its turn.
    shortfall->OnClickPurchase();
    Frames(3);
    Settle();
    EXPECT_EQ(conversions, std::vector<std::string>{"Store_SoftCurrency_1 500"});
    EXPECT_EQ(manager->TryGetScreen<CityUpsellPopup>(), nullptr);
    ASSERT_EQ(server->sent, std::vector<std::string>{"speed_up jh-2/c1"});
    // The waiting speed-up belongs to this tile. Were it replaced by the refresh, nothing would be
    // left to receive the craft event raised below.
    EXPECT_EQ(hub->FocusAndGetRecipeTile("Nitro"), tile) << "the refresh on focus kept the tile";

    RaiseCraftEvent("SoftCurrency", 5, 1);
    server->Reply(true);
    Settle();
    EXPECT_EQ(ScreensOf(CraftingResultsPopup::kShortName), 1);
    auto* results = manager->TryGetScreen<CraftingResultsPopup>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->craftVerb, int(CraftingHubScreen::CraftVerb::Craft));
    EXPECT_EQ(JourneyWith("crafting result"),
              std::vector<std::string>{"crafting result SoftCurrency 5 tier 1"});
    // The replacement is removed while the variables it refers to still exist.
    UpsellUtils::SendConversion = nullptr;
    StoreDataManager::Instance().Unload();
}

// One repeat more or fewer on the running job, each within its limit: the queue behind the run
// never passes the row's maximum (3), and there is no fewer than the run itself.
TEST_F(CraftingScreens, TheQueueButtonsSendOneRepeatMoreOrFewerWithinTheLimits) {
    SetBalance("SoftCurrency", 1000);
    // What limits adding is the number of runs still queued, not the repeat count itself. With 3
    // repeats at second 50 three runs wait and nothing is sent; at 150 one is done and two wait,
    // so 4 is allowed. Removing stops when the last run is the one running: 2 repeats at 250 leave
    // nothing to take away.
    const struct {
        int repeats;
        std::int64_t at; // 100 s a repeat
        bool add;
        const char* sent; // "" when nothing may be sent
    } cases[] = {
        {0, 50, true, "repeat jh-2/c1 1"},
        {2, 50, true, "repeat jh-2/c1 3"},
        {3, 50, true, ""},                  // three queued behind the run
        {3, 150, true, "repeat jh-2/c1 4"}, // one done: two queued
        {1, 50, false, "repeat jh-2/c1 0"},
        {0, 50, false, ""},
        {2, 250, false, ""}, // the last run is running
    };
    for (const auto& c : cases) {
        SetJob(JobRecord("Craft", "Nitro", c.repeats));
        SetNow(c.at);
        CraftingHubScreen* hub = OpenWorkshop();
        ASSERT_NE(hub, nullptr);
        CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Nitro");
        ASSERT_NE(tile, nullptr);
        server->sent.clear();
        // Callbacks left from an earlier case are dropped, so that an empty vector means that this
        // tap has sent nothing.
        server->replies.clear();
        c.add ? tile->OnClickAdd() : tile->OnClickSubtract();
        const std::vector<std::string> expected =
            *c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{};
        EXPECT_EQ(server->sent, expected) << c.repeats << (c.add ? " add at " : " remove at ") << c.at;
        if (!server->replies.empty()) {
            // The reply refreshes the hub, whatever it said.
            SetJob(JobRecord("Craft", "Nitro", c.add ? c.repeats + 1 : c.repeats - 1));
            // The refusal is deliberate: the job record was changed just before, and the tile has
            // to show the new count even after a failed answer.
            server->Reply(false);
            // The total counts the first run too, so repeats of 1 read as 2. The finished runs
            // passed to CountText come from the whole hundreds of the time: 150 / 100 gives 1.
            const int total = (c.add ? c.repeats + 1 : c.repeats - 1) + 1;
            const std::string verb = CraftingHubScreen::GetCraftingVerb(CraftingHubScreen::CraftVerb::Craft);
            EXPECT_EQ(tile->val_CraftingCount->text(),
                      CraftingRecipeTile::CountText(verb, int(c.at / 100), total))
                << c.repeats << " at " << c.at;
        }
        // The hub is closed after each case, so the next one opens it fresh on its own job and
        // clock.
        Close();
        Settle();
    }
}

// A crew recipe adds a repeat only with room in the part inventory; the over-limit popup's
// callback tries again, and the reply of that retry refreshes the hub though the popup's close
// refreshed it in between.
TEST_F(CraftingScreens, AddingACrewRepeatAtCapacityAsksFirstAndTheRetryRefreshesAfterItsReply) {
    // The same crew recipe as in the capacity test for starting, with its one possible reward
    // being a part, now with a run already under way.
    EconomyTest::Reload(WeaponDataManager::Instance(),
                        R"([{"ID": "Part_1", "a5": "Red", "fam1": "Engine"}])");
    EconomyTest::Reload(CraftingRewardDataManager::Instance(),
                        R"([{"id": "IR_Crew", "r": [{"o": "Part_1:1", "w": 1}]}])");
    LoadJobs(
        R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:100", "r": "IR_Crew"}])");
    SetBalance("SoftCurrency", 500);
    auto& resources = player->SaveData.ResourceData;
    // One part in a space of two. There is a free place, but the run in progress will need it, and
    // this is the difference the test is about.
    resources.SetWeaponInventorySpace(2);
    resources.Weapons.emplace_back("w1", nullptr);
    SetJob(JobRecord("Craft", "Nitro", 0));
    SetNow(50);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Nitro");
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->craftVerb, int(CraftingHubScreen::CraftVerb::Train));
    const std::string verb = CraftingHubScreen::GetCraftingVerb(CraftingHubScreen::CraftVerb::Train);
    // With a single run the text is the verb and the number alone; the form "1 / 2" appears once a
    // repeat has been added.
    EXPECT_EQ(tile->val_CraftingCount->text(), verb + " 1");

    tile->OnClickAdd(); // 1 owned + 0 repeats + 1 reaches the space of 2
    Settle();
    EXPECT_TRUE(server->sent.empty());
    auto* limit = manager->TryGetScreen<CityUpsellPopup>();
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->purchaseType, CityUpsellPopup::PurchaseType::OverLimit);
    EXPECT_EQ(limit->overLimitID, CityUpsellPopup::infoOverLimitIDCrew);
    // The amount is not the player's need but -1, as passed along by the tile; the id says that it
    // is the crew limit.
    EXPECT_EQ(limit->overLimitAmt, -1);

    // The space grown elsewhere, the popup closes with its callback.
    resources.SetWeaponInventorySpace(5);
    // The popup runs its callback on closing just when this flag is set. The test sets it by hand,
    // as the space was enlarged without using the popup's own buttons.
    limit->fireCallBackOnDisable = true;
    limit->CloseScreen();
    Settle();
    // The callback tries the add once more. With a space of 5 it now passes the check, and the
    // request goes out without a further tap.
    ASSERT_EQ(server->sent, std::vector<std::string>{"repeat jh-2/c1 1"});
    SetJob(JobRecord("Craft", "Nitro", 1));
    server->Reply(true);
    // The popup's closing had already refreshed the hub while the answer was still out. The reply
    // must refresh it again, or the tile would go on showing the old single run.
    EXPECT_EQ(tile->val_CraftingCount->text(), verb + " 1 / 2") << "the reply refreshed the hub";
    EXPECT_TRUE(tile->minusButton->gameObject()->activeSelf());
    CraftingRewardDataManager::Instance().Unload();
    WeaponDataManager::Instance().Unload();
}

// Cancel asks first, naming the verb in its title and body; only yes sends the cancel.
TEST_F(CraftingScreens, TheCancelPromptNamesTheVerbAndOnlyYesCancels) {
    // The real popup controller is needed, since the test presses its buttons; it is reused when
    // one exists and built otherwise.
    OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::HasInstance()
                                                 ? OrvCore::SimplePopupController::Instance()
                                                 : PopupLayouts::BuildSimplePopup();
    ASSERT_NE(popups, nullptr);
    SetJob(JobRecord("Craft", "Nitro", 0));
    SetNow(50);
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* tile = hub->FocusAndGetRecipeTile("Nitro");
    ASSERT_NE(tile, nullptr);
    const std::string verb = CraftingHubScreen::GetCraftingVerb(CraftingHubScreen::CraftVerb::Craft);
    const std::string title =
        CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_CANCEL_TITLE"), "<val1>", verb);
    // "No" comes first, because it leaves the job as it is and the same tile can ask again in the
    // second pass.
    for (bool yes : {false, true}) {
        server->sent.clear();
        tile->OnClickCancel();
        Settle();
        const auto asked = popups->currentPopupData();
        // Asserted before the fields are read: without a prompt there would be no data to look at.
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->Title, title);
        EXPECT_EQ(asked->Body, CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_CANCEL_DESC"),
                                                         "<val1>", verb));
        EXPECT_EQ(asked->ButtonText, title) << "yes carries the title";
        EXPECT_EQ(asked->NoButtonText, OrvCore::OrvLocalization::Get("!!BUTTON_DO_NOT_CANCEL"));
        yes ? popups->OnClickYes() : popups->OnClickNo();
        Settle();
        const std::vector<std::string> expected =
            yes ? std::vector<std::string>{"cancel jh-2/c1"} : std::vector<std::string>{};
        EXPECT_EQ(server->sent, expected) << (yes ? "yes" : "no");
    }
}

// The material amounts read through the shared price text: owned / needed for a material, the
// plain price for a crafting currency, "free" for nothing and a large balance shortened.
TEST_F(CraftingScreens, AMaterialsAmountReadsAsThePriceTextDoes) {
    const std::string red = "<#fc5659>", green = "<#1cc746>", white = "<#FFFFFF>",
                      sep = "</color><alpha=#C0> / ";
    // A material is red while too few are owned and green from the needed amount on, with the need
    // always in white. A need of 0 turns the owned number white and the need into "free". For a
    // currency used as a price the owned amount is not written at all; it only decides between red
    // and green.
    const struct {
        const char* id;
        int owned, needed;
        std::string text;
    } cases[] = {
        {"SimTicket", 1, 2, red + "1" + sep + white + "2"},
        {"SimTicket", 3, 2, green + "3" + sep + white + "2"},
        {"SimTicket", 12500, 2,
         green + OrvCore::ScenicUtils::FormatTruncateLargeNum(12500) + sep + white + "2"},
        {"SimTicket", 4, 0, white + "4" + sep + white + OrvCore::OrvLocalization::Get("!!FREE")},
        {"SoftCurrency", 50, 100, red + "100"},
        {"SoftCurrency", 500, 100, green + "100"},
    };
    // Makes sure that the shortening really changes this number. Otherwise the row with 12500
    // would pass without testing anything.
    EXPECT_NE(OrvCore::ScenicUtils::FormatTruncateLargeNum(12500), "12500");
    for (const auto& c : cases) {
        EXPECT_EQ(CraftingMaterialTile::AmountText(c.id, c.owned, c.needed), c.text)
            << c.id << " " << c.owned << " of " << c.needed;
    }
}

// A racer's shards against that racer's unlock cost: 8 owned, 5 more, 10 to unlock.
TEST_F(CraftingScreens, AShardResultCountsTowardTheRacersUnlockCost) {
    // The racer's group and the character row are tied by the id G, and the character row carries
    // the 10 shards that the unlock costs. Without them the need would be 0, as in the test of a
    // shard without a racer.
    EconomyTest::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a0": "Gia", "d4": "1"}])");
    EconomyTest::Reload(CharacterDataManager::Instance(),
                        R"([{"ID": "Character_G", "a0": "1", "e8": "G", "f2": "10"}])");
    EconomyTest::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_G", "CurrencyCategory": "CharacterShard"}])");
    // The table row in this test does not say which racer the shard belongs to, so the link is set
    // on the loaded data before the popup looks for it.
    CurrencyDataManager::Instance().GetData("Shard_G", true)->SetCharacterShardGroupId("G");
    SetBalance("Shard_G", 13); // the 5 already granted
    Orv::Jobs::CraftJobEvent ev;
    ev.Populate({{std::make_shared<RewardEntry>("Shard_G", 5, 0), 1}}, std::string("IR_Test"));
    CraftingResultsPopup::RaiseResults(ev, 0);
    Settle();
    auto* popup = manager->TryGetScreen<CraftingResultsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ShardInfoRoot->activeSelf());
    // The balance already includes the reward, so it is shown as it is, 13, and not as 13 + 5. The
    // amount before the reward is found by taking the 5 off, which leaves 8, still short of the
    // goal.
    EXPECT_EQ(popup->val_Shards->text(), "13 / 10");
    EXPECT_TRUE(popup->readyGlow->activeSelf());
    const float track = popup->progBarTrackRect->sizeDelta().x;
    EXPECT_NEAR(popup->progBarFillOldRect->sizeDelta().x, 0.0f, 0.01f) << "the old bar empties at the goal";
    EXPECT_NEAR(popup->progBarFillNewRect->sizeDelta().x, track, 0.01f);
    EXPECT_TRUE(popup->actionCallback) << "the action leads home";
    Close();
    SSGroupDataManager::Instance().Unload();
    CharacterDataManager::Instance().Unload();
}

// The tile's other looks: a busy tile says why when tapped, a locked one names the building and
// the level it needs, a running boost counts its runs with one pip each, and a recipe's crafting
// currency comes before its materials.
TEST_F(CraftingScreens, BusyLockedBoostAndMaterialTilesShowWhatTheyWait) {
    // Nitro's cost names the ticket before the soft currency on purpose, so that the tile's order,
    // currency first, cannot just be the order of the row.
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SimTicket:3,SoftCurrency:50"},
                 {"id": "Shield", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:250"},
                 {"id": "Boost", "t": "Boost", "secs": 100, "rm": 2}])");
    // Shield is unlocked by the workshop's level 2 while jh-2 stands at level 1. It is listed all
    // the same, as a locked tile, which is how the player learns what the next level brings.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME",
       "r": [{"t": "UnlockJob", "r": "Nitro"}, {"t": "UnlockJob", "r": "Boost"}]},
      {"id": "BLD_Crafting_Consumable_2", "bid": "BLD_Crafting_Consumable", "lvl": 2, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "r": [{"t": "UnlockJob", "r": "Shield"}]}])");
    const std::string verb = CraftingHubScreen::GetCraftingVerb(CraftingHubScreen::CraftVerb::Craft);

    // Idle: Shield needs level 2; Nitro lists its soft currency first.
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* shield = hub->FocusAndGetRecipeTile("Shield");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->look, CraftingRecipeTile::Look::Locked);
    EXPECT_EQ(shield->val_LockedRequirement->text(),
              CraftingHubScreen::Filled(
                  CraftingHubScreen::Filled(
                      OrvCore::OrvLocalization::Get("!!CITY_BUILDING_LEVEL_REQUIREMENT"), "<val1>",
                      OrvCore::OrvLocalization::Get("!!BLD_CRAFTING_CONSUMABLE_NAME")),
                  "<val2>", "2"));
    CraftingRecipeTile* nitro = hub->FocusAndGetRecipeTile("Nitro");
    ASSERT_NE(nitro, nullptr);
    // Two tiles for two costs: unlike the craft popup, which keeps prices out of its material
    // grid, the recipe tile puts both kinds into the same one.
    ASSERT_EQ(nitro->MaterialTilesGrid->childCount(), 2);
    auto* first = nitro->MaterialTilesGrid->GetChild(0)->gameObject()->GetComponent<CraftingMaterialTile>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->val_AmtOwned->text(), CraftingMaterialTile::AmountText("SoftCurrency", 0, 50))
        << "the crafting currency first";
    // The hub is closed before the tables are exchanged, so the next one is built completely from
    // the new rows.
    Close();

    // A craft runs: another recipe is busy and says so when tapped.
    SetJob(JobRecord("Craft", "Nitro", 0));
    SetNow(50);
    // Nitro_2 is a second craft at the same level, so it is neither locked nor running. The one
    // thing in its way is Nitro's run in the same workshop.
    LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:50"},
                 {"id": "Nitro_2", "t": "Craft", "secs": 100, "rm": 3, "c": "SoftCurrency:50"},
                 {"id": "Boost", "t": "Boost", "secs": 100, "rm": 2}])");
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME",
       "r": [{"t": "UnlockJob", "r": "Nitro"}, {"t": "UnlockJob", "r": "Nitro_2"}, {"t": "UnlockJob", "r": "Boost"}]}])");
    hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* busy = hub->FocusAndGetRecipeTile("Nitro_2");
    ASSERT_NE(busy, nullptr);
    ASSERT_EQ(busy->look, CraftingRecipeTile::Look::Busy);
    EXPECT_TRUE(busy->grayedBlock->activeSelf());
    // The message is empty until the tile is tapped; the greyed block alone marks it as busy
    // before that.
    EXPECT_EQ(busy->val_ErrorMessage->text(), "");
    busy->OnClickTile();
    EXPECT_EQ(busy->val_ErrorMessage->text(),
              CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_BUSY"), "<val1>", verb));
    Close();

    // A boost of two runs: "boosting 1 / 2", the first pip running.
    SetJob(JobRecord("Boost", "Boost", 1));
    // One repeat means two runs, and the clock still stands at second 50, so the first of them is
    // running.
    hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    CraftingRecipeTile* boost = hub->FocusAndGetRecipeTile("Boost");
    ASSERT_NE(boost, nullptr);
    ASSERT_EQ(boost->look, CraftingRecipeTile::Look::Running);
    EXPECT_EQ(boost->val_CraftingCount->text(), OrvCore::OrvLocalization::Get("!!BOOSTING") + " 1 / 2");
    ASSERT_EQ(boost->boostPipGrid->childCount(), 2);
    std::vector<bool> running;
    // There is one pip per run and only the current run's is lit, so the list reads true and then
    // false.
    for (int i = 0; i < 2; ++i) {
        auto* pip =
            boost->boostPipGrid->GetChild(i)->gameObject()->GetComponent<CraftingRecipeTileBoostPip>();
        ASSERT_NE(pip, nullptr);
        running.push_back(pip->inProgressRoot->activeSelf());
    }
    EXPECT_EQ(running, (std::vector<bool>{true, false}));
}

// A tab whose building has left the city reads as the locked tab on its next update.
TEST_F(CraftingScreens, ATabWhoseBuildingLeftReadsAsTheLockedTab) {
    CraftingHubScreen* hub = OpenWorkshop();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->tabButtons.empty());
    CraftingHubTabButton* tab = hub->tabButtons.front().Get();
    ASSERT_NE(tab, nullptr);
    // The icon has to be another one beforehand, or the same check after the update would prove
    // nothing.
    ASSERT_NE(tab->img_Icon->sprite(), tab->sprite_Locked);
    // No house, not selected, locked: the form a tab is given when there is no building behind it.
    // Populate has to accept the null house and replace the label and icon that it set earlier.
    tab->Populate(nullptr, false, true);
    EXPECT_EQ(tab->img_Icon->sprite(), tab->sprite_Locked);
    EXPECT_EQ(tab->val_Label->text(), "?");
}

} // namespace
