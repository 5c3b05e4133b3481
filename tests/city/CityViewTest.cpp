// The city on the home: the lookups between slots, job houses and the placeholders of locked
// slots; the first setup's slot states, buildings and placeholders; the staggered refresh; one view
// per unique id; the finish sequence's input lock; the labels' bar on a set clock; the buildings'
// art, the move mode's blink and darkening, labels over their buildings, and the resource tip and
// collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/CityParamsDataManager.h"
#include "city/CityUpsellPopup.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/Slotter.h"
#include "city/views/BuildingManager.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/BuildingTextView.h"
#include "city/views/BuildingView.h"
#include "city/views/CityBuildMenuPopup.h"
#include "city/views/CityCamController.h"
#include "city/views/CityCollectPopup.h"
#include "city/views/CityUpgradeItemTile.h"
#include "city/views/CityView.h"
#include "city/views/NewBuildingPanel.h"
#include "city/views/SlotView.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicUtils.h"
#include "core/StackCountManager.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/components/Animation.h"
#include "engine/components/Camera.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Bundle.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "game/PartsCacheHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/MenusFixture.h"
#include "navigation/BottomMenuController.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using namespace MenusTest;
using namespace CityTesting;
using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;

// Three held plots (headquarters, an empty production plot, a workshop), a locked group of two,
// and a locked permanent plot that shows the silo until the silo stands somewhere.
constexpr const char* kSlots = R"([
  {"id": "Slot_10_01", "t": "HQ", "g": "G10", "i": "BLD_HQ", "o": true, "p": true},
  {"id": "Slot_10_02", "t": "Production", "g": "G10", "o": true},
  {"id": "Slot_10_03", "t": "Workshop", "g": "G10", "i": "BLD_Crafting_Consumable", "o": true},
  {"id": "Slot_20_01", "t": "Production", "g": "G20"},
  {"id": "Slot_20_02", "t": "Storage", "g": "G20", "i": "BLD_Silo", "p": true},
  {"id": "Slot_20_03", "t": "Storage", "g": "G20", "i": "BLD_Silo"}
])";

// The server's answer for the player's plots. Its keys must match ids in the slot table, and the
// item ids name houses that SetUp adds right after it. A null item_id is a held plot with nothing
// on it. A plot left out altogether, here the whole group G20, counts as locked, and that
// difference is what the placeholder and slot-state tests work with.
constexpr const char* kSlotter = R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
  "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
  "Slot_10_02": {"slot_type": "Production", "item_id": null},
  "Slot_10_03": {"slot_type": "Workshop", "item_id": "jh-2"}}})";

// Builds one house record as text. The jobs string goes between the list's brackets as it is, so
// it must be empty, which gives an empty list, or hold whole JSON objects with commas between
// them. Nothing is escaped. Level 0 together with a build job is how the tests write a first
// construction, while level 1 without jobs is a standing, idle building.
std::string House(const std::string& uid, const std::string& building, int level, const std::string& jobs = "") {
    return R"({"UniqueID": ")" + uid + R"(", "BaseDataID": ")" + building + R"(", "Level": )" + std::to_string(level) +
           R"(, "ActiveJobList": [)" + jobs + "]}";
}

// Makes a build job whose start is given relative to the fixed start, so an offset of 0 and a
// duration of 30 run from second 0 to second 30 of the test clock. The offset is 64 bits wide,
// which makes the sum signed and lets a negative offset mean an earlier start. The id is fixed at
// b1, and the speed-up tests expect it back as "jh-4/b1".
std::string BuildJobRecord(const std::string& row, std::int64_t startOffset, int duration) {
    return R"({"unique_id": "b1", "type": "Build", "data_id": ")" + row + R"(", "start_time": )" +
           std::to_string(kStart + startOffset) + R"(, "duration": )" + std::to_string(duration) + "}";
}

// Base fixture with the city's tables, its feature, a settable clock and three houses in place,
// but no scene. A test first changes tables, houses or time and then calls Scene(), because the
// first setup reads what is loaded at that moment. Later changes reach the views through events,
// notices or a refresh that the test triggers itself.
class CityScene : public MenusFixture {
protected:
    // The order matters: the front-end fixture comes first, then the clock, then the tables, and
    // only then the feature that reads them. A failed ASSERT here ends SetUp and GoogleTest skips
    // the test body, though TearDown still runs, so TearDown has to cope with a half-built state.
    void SetUp() override {
        MenusFixture::SetUp();
        // The clock is fixed before anything with a time is loaded, so that second 0 of each test
        // is the start time written into the job records.
        SetNow(0);
        // Two build jobs of 30 seconds. Only the first has a cost and a speed-up price, 5 of
        // HardCurrency; the second has neither, which the test of a build without a speed-up price
        // needs in order to see the finish refused.
        LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:5000", "su": "HardCurrency:5"},
                     {"id": "Job_Build_Bare", "t": "Build", "secs": 30}])");
        // One row per building, each at level 1, with the row id made of the building id and the
        // level. The rig's row names its build job. The workshop's row asks for a template that
        // does not exist, so the first-setup test can watch the default one being used.
        LoadBuildings(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01"},
          {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
           "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01", "p": "NoSuchTemplate"},
          {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "a": "BLD_OilRig_01", "j": "Job_Build_Rig"},
          {"id": "BLD_Silo_1", "bid": "BLD_Silo", "lvl": 1, "t": "Storage", "nm": "!!BLD_SILO_NAME", "a": "BLD_Silo_01"}])");
        EconomyTest::Reload(CityDataManager::Instance(), kSlots);
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        // The feature manager takes ownership of the feature here. The fixture then fetches it
        // through Instance() and keeps a plain pointer, which is good only until TearDown destroys
        // the manager's object.
        features->RegisterFeature(std::make_unique<CityFeature>());
        city = CityFeature::Instance();
        ASSERT_NE(city, nullptr);
        city->Initialize();
        // Plots are filled before the houses exist, so for a moment jh-1 and jh-2 point at
        // nothing. No view has been built yet to look them up, and the next line supplies the
        // houses.
        city->city.Populate(Engine::Json::Parse(kSlotter).as_object());
        SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    }
    // Undoes SetUp from the outside in. The clock source goes first, because its lambda holds a
    // pointer to this fixture and would read a dead object after the test. The features are
    // destroyed next, while the engine's world still stands, then the slot table is emptied and
    // the base fixture closes the rest.
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        // The manager is asked for in a way that may give null, so a SetUp that failed early does
        // not make TearDown fail as well. Destroying it at once, and not at the end of a frame,
        // matters because no further frame runs here.
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        CityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Moves the test clock to a number of seconds after the fixed start. The installed source
    // reads the member each time it is asked, so views and jobs see the new time at their next
    // look. Nothing refreshes by itself: a test that wants a bar or a tip to change must still
    // call its update or step frames.
    void SetNow(std::int64_t secs) {
        now = At(secs);
        Engine::DateTime::SetUtcNowSource([this] { return now; });
    }
    // Hands the city a complete new list of houses, as a server reply would. Callers must name
    // every house they want to keep, since the tests count on one that is left out being gone.
    // House and job pointers taken before the call should be fetched again afterwards. No notice
    // is fired, so the views learn of the change at a refresh or an event.
    void SetHouses(const std::vector<std::string>& houses) {
        std::string list = "[";
        for (const auto& h : houses) {
            // The list starts as a single bracket, so a size above 1 means a house is already in
            // it and a comma is due. Two houses give "[h1,h2]" and an empty vector gives "[]",
            // which clears the houses.
            list += (list.size() > 1 ? "," : "") + h;
        }
        city->city.jobHouses.Populate(Engine::Json::Parse(list + "]").as_array());
    }
    // The oil rig's construction, started at the clock's start, in the empty production plot.
    void PlaceRigUnderConstruction() {
        // The rig is put at level 0 with a running build job, which is a first construction and
        // not an upgrade. The houses are set before the plots so that jh-4 already exists when
        // Slot_10_02 is pointed at it.
        SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1),
                   House("jh-4", "BLD_Oil_Rig", 0, BuildJobRecord("Job_Build_Rig", 0, 30))});
        // The whole slot record is given again and not only the changed plot. Group G20 stays out
        // of it, so its plots remain locked as in SetUp.
        city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
          "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
          "Slot_10_02": {"slot_type": "Production", "item_id": "jh-4"},
          "Slot_10_03": {"slot_type": "Workshop", "item_id": "jh-2"}}})").as_object());
    }
    // Builds the city's scene and steps two frames, because the view sets itself up while frames
    // run and not inside BuildScene. The returned view therefore already has its slots, buildings
    // and labels. Houses, tables and art that the first setup should show have to be in place
    // before this call.
    CityView* Scene() {
        CityView::BuildScene();
        Frames(2);
        return CityView::Instance();
    }
    // Finds a button of the open ring by its object's name. It gives null both when no menu is
    // open and when the menu has no such button, so a test can use it to show that a button is
    // missing. The result belongs to the menu and dies with it.
    static BuildingMenuItemView* MenuButton(CityView* view, const std::string& name) {
        auto* menu = view->BuildingMenuObj ? view->BuildingMenuObj->GetComponent<BuildingMenuView>() : nullptr;
        // With no menu the loop runs over an empty vector and ends at once. The conditional yields
        // a temporary vector, which the range-for keeps alive until the loop is over.
        for (const auto& item : menu ? menu->Items : std::vector<Engine::Ref<BuildingMenuItemView>>{}) {
            if (item && item->gameObject()->name == name) {
                return item.Get();
            }
        }
        return nullptr;
    }
    // Lets the resource tip's transitions play out, as the frames between two looks would.
    void SettleTip(BuildingTextView* label) {
        // A missing tween counts as not playing, so a label whose transitions were taken off
        // settles immediately and the wait below does not run to its limit.
        auto playing = [](const Engine::Ref<UITweenController>& t) { return t && t->AnyTweenPlaying(); };
        world.StepUntil(
            [&] { return !playing(label->ShowResourceTipTween) && !playing(label->HideResourceTipTween); },
            120);
    }
    // Tells whether a plot's empty base is drawn. A plot without a view gives false, just as a
    // hidden base does, so an expected false does not prove that the plot has a view.
    bool BaseShown(CityView* view, const char* slot) {
        const auto it = view->Slots.find(slot);
        return it != view->Slots.end() && it->second->SlotBase->activeSelf();
    }

    // Owned by the feature manager, not by the fixture. It is set in SetUp and must not be used
    // after TearDown has destroyed the features.
    CityFeature* city = nullptr;
    // What the installed clock source returns. It is read through the fixture's pointer at every
    // call, so a change here is seen at once.
    Engine::DateTime now;
};

// With the crew cap on, the first building that unlocked the part upgrade caps a merge at its own
// level; a plot whose building has no row is passed over; without the gate or such a building
// nothing is capped.
TEST_F(CityScene, TheCrewBuildingCapsAMergeAtItsLevelWithTheGateOn) {
    // The headquarters' row carries the result that unlocks WeaponUpgrade and the workshop's
    // carries no results. Only the headquarters can therefore set the cap, and its level 1 becomes
    // the limit.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01",
       "r": [{"t": "UnlockFeature", "r": "WeaponUpgrade"}]},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01"}])");
    std::vector<std::string> lines;
    // The listener writes into a local vector, so its token must be used to unsubscribe before the
    // test returns. Otherwise a line logged later would be pushed into a vector that no longer
    // exists.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });
    // Replaces the gate table with a single row that is on or off. The earlier table is unloaded
    // first, so that the second call does not leave two rows of the same id behind.
    auto gate = [](bool on) {
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "gate_crew_max_level", "a": )") +
                                                (on ? "true" : "false") + R"(, "f": true}])");
    };
    gate(false);
    // Level 5 is well over the headquarters' level 1, so a false here can only come from the gate
    // being off.
    EXPECT_FALSE(WeaponCacheTabController::CrewCapStops(5)) << "the gate is off";
    gate(true);
    // A merge to level 1 with the building at level 1 is allowed, since the cap stops only levels
    // above the building's own. The next call asks for 2 and is stopped. Together they fix the
    // border between the two.
    EXPECT_FALSE(WeaponCacheTabController::CrewCapStops(1)) << "the headquarters stands at level 1";
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(WeaponCacheTabController::CrewCapStops(2));
    // The order counts as well: the journey line with the numbers comes first and the toast for
    // the player second. The allowed calls before it left the list empty.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "part cache crew cap 2 building BLD_HQ level 1",
                         "toast To upgrade your crew to level 2 you need to upgrade your barracks to level 2."}));
    // A headquarters whose row is gone stands for nothing; no other building has the feature.
    lines.clear();
    // jh-1 now names a building without any row, and the remaining workshop has no feature result.
    // With the gate still on, level 2 passes because no building is left to set a limit.
    SetHouses({House("jh-1", "BLD_Gone", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    EXPECT_FALSE(WeaponCacheTabController::CrewCapStops(2));
    EXPECT_TRUE(lines.empty());
    Engine::Journey::lineLogged().Unsubscribe(token);
    FeatureGateDataManager::Instance().Unload();
}

// Checks the lookups in both directions between a plot, a building's unique id and its building
// id. A placeholder has no house of its own, so its unique id is made from the building id with
// LOCKED at the end, and the lookups have to take that made-up id apart again: BLD_SiloLOCKED
// leads to BLD_Silo and to Slot_20_02.
TEST_F(CityScene, PlaceholdersStandOnLockedPermanentPlotsUntilTheirBuildingStands) {
    // The flag decides whether a building that already stands somewhere keeps its placeholder.
    // With false the standing ones drop out, which is what the city draws. With true the layout's
    // whole map comes back, as shown further down after jh-3 has been added. Slot_20_03 names the
    // same silo but is not permanent, so it is absent from both.
    EXPECT_EQ(BuildingManager::GetBuildingsOnLockedSlots(false),
              (std::map<std::string, std::string>{{"Slot_20_02", "BLD_Silo"}}))
        << "a plot that is not permanent shows nothing";
    EXPECT_EQ(BuildingManager::GetBuildingUniqueIdForSlotId("Slot_20_02"), "BLD_SiloLOCKED");
    EXPECT_EQ(BuildingManager::GetBuildingIdForBuilding("BLD_SiloLOCKED"), "BLD_Silo");
    EXPECT_EQ(BuildingManager::GetSlotIdForBuildingUniqueId("BLD_SiloLOCKED"), "Slot_20_02");
    EXPECT_EQ(BuildingManager::GetBuildingUniqueIdForSlotId("Slot_10_01"), "jh-1");
    EXPECT_EQ(BuildingManager::GetSlotIdForBuildingUniqueId("jh-2"), "Slot_10_03");
    EXPECT_EQ(BuildingManager::GetBuildingIdForBuilding("jh-2"), "BLD_Crafting_Consumable");
    // A held plot without a building gives no id at all, not an empty string. Callers therefore
    // have to test the optional.
    EXPECT_EQ(BuildingManager::GetBuildingUniqueIdForSlotId("Slot_10_02"), std::nullopt);
    EXPECT_EQ(BuildingManager::GetSlotIdForBuildingUniqueId("nobody"), std::nullopt);

    // Once a silo stands elsewhere the plot shows no placeholder; the layout's map still lists it.
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1), House("jh-3", "BLD_Silo", 1)});
    // jh-3 has no plot here, and it still takes the placeholder away. What counts is that a house
    // of that building exists, not where it stands.
    EXPECT_TRUE(BuildingManager::GetBuildingsOnLockedSlots(false).empty());
    EXPECT_EQ(BuildingManager::GetBuildingsOnLockedSlots(true),
              (std::map<std::string, std::string>{{"Slot_20_02", "BLD_Silo"}}));
    EXPECT_EQ(BuildingManager::GetBuildingUniqueIdForSlotId("Slot_20_02"), std::nullopt);

    // Prices of zero and below show as two dashes and the first real price is 1. The negative row
    // shows that the sign is not simply printed.
    const struct {
        int cost;
        const char* text;
    } costs[] = {{0, "--"}, {-5, "--"}, {1, "1"}, {120, "120"}};
    for (const auto& c : costs) {
        EXPECT_EQ(BuildingManager::FormatSpeedUpCost(c.cost), c.text) << c.cost;
    }
}

// Asking about a plot without a building is an ordinary question, so these lookups must answer
// with an empty optional and leave the log free of errors. The table covers a placeholder, two
// locked plots without one, an id that does not exist, a held empty plot and an occupied one.
TEST_F(CityScene, LookingUpALockedOrUnknownPlotLogsNothing) {
    Engine::LogCapture log;
    const struct {
        const char* slot;
        std::optional<std::string> unique;
    } lookups[] = {{"Slot_20_02", "BLD_SiloLOCKED"}, {"Slot_20_01", std::nullopt},
                   {"Slot_20_03", std::nullopt},     {"Slot_99_99", std::nullopt},
                   {"Slot_10_02", std::nullopt},     {"Slot_10_01", "jh-1"}};
    for (const auto& l : lookups) {
        EXPECT_EQ(BuildingManager::GetBuildingUniqueIdForSlotId(l.slot), l.unique) << l.slot;
        // Here the plot's id is passed where a building's unique id is expected. It matches no
        // house and has no LOCKED ending, so the answer is empty for every row, even for the plot
        // that holds jh-1.
        EXPECT_EQ(BuildingManager::GetBuildingIdForBuilding(l.slot), std::nullopt) << l.slot;
    }
    EXPECT_EQ(BuildingManager::GetSlotIdForBuildingUniqueId("nobody"), std::nullopt);
    // This id has the form of a placeholder's, but no row of the slot table names BLD_Gone. The
    // ending alone must not be enough to produce a plot.
    EXPECT_EQ(BuildingManager::GetSlotIdForBuildingUniqueId("BLD_GoneLOCKED"), std::nullopt);
    // The message is built only when the check fails. It then shows the first captured line, and
    // the test for an empty log keeps it from reading past the end.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << (log.lines.empty() ? "" : log.lines.front().message);
}

// A slot table handing back a hole among its rows, as a partly failed load can.
class HoledSlotTable : public OrvCore::ISlotterDataManager {
public:
    // A lookup by id goes straight to the real table, so only code that walks through all the rows
    // meets the hole.
    OrvCore::SlotterData* GetSlotRow(std::string_view id) override {
        return CityDataManager::Instance().GetSlotRow(id);
    }
    // Returns a fresh list with a null put at the front. Standing first, the null is met by any
    // loop before it can reach the row it is looking for, so a loop that does not skip it cannot
    // get through by finding its match early.
    std::vector<OrvCore::SlotterData*> SlotRows() override {
        std::vector<OrvCore::SlotterData*> rows = CityDataManager::Instance().SlotRows();
        rows.insert(rows.begin(), nullptr);
        return rows;
    }
};

// Finding a placeholder's plot means walking the slot rows, and that walk must step over a null
// row and still reach Slot_20_02. The opposite direction is asked under the same table.
TEST_F(CityScene, AHoleInTheSlotTableIsPassedOverWhenFindingAPlaceholdersPlot) {
    HoledSlotTable table;
    // The city now points at a local object. The pointer has to be put back before the test ends,
    // because the city outlives the table and is still there in TearDown.
    city->city.slotterDataManager = &table;
    EXPECT_EQ(BuildingManager::GetSlotIdForBuildingUniqueId("BLD_SiloLOCKED"), "Slot_20_02");
    EXPECT_EQ(BuildingManager::GetBuildingUniqueIdForSlotId("Slot_20_02"), "BLD_SiloLOCKED");
    city->city.slotterDataManager = &CityDataManager::Instance();
}

// Runs the first setup over the data of SetUp and checks what it logged, which plots show their
// base, and how the placeholder differs from a standing building in tint, level and answer to
// notices.
TEST_F(CityScene, TheFirstSetupShowsEachHeldBuildingThePlaceholdersAndTheSlotStates) {
    CityView* view = Scene();
    ASSERT_TRUE(view->IsInitialized());
    // Six plots have views. The three buildings are the headquarters, the workshop and the silo's
    // placeholder, so a placeholder is counted as a building. The three disabled plots are those
    // of group G20, which the slot record leaves out.
    EXPECT_EQ(JourneyWith("city ready"), std::vector<std::string>{"city ready slots 6 buildings 3 disabled 3"});
    EXPECT_EQ(JourneyWith("city building "),
              (std::vector<std::string>{"city building BLD_HQ slot Slot_10_01 level 1 IDLE",
                                        "city building BLD_Crafting_Consumable slot Slot_10_03 level 1 IDLE",
                                        "city building BLD_Silo slot Slot_20_02 level 1 LOCKED"}));
    // Base shown only on a held empty plot.
    const struct {
        // The base is the picture of a free plot, so an occupied plot hides it and a locked one
        // does too. Of the six only Slot_10_02, held with a null item, shows it.
        const char* slot;
        bool base;
    } bases[] = {{"Slot_10_01", false}, {"Slot_10_02", true}, {"Slot_10_03", false},
                 {"Slot_20_01", false}, {"Slot_20_02", false}, {"Slot_20_03", false}};
    for (const auto& b : bases) {
        EXPECT_EQ(BaseShown(view, b.slot), b.base) << b.slot;
    }
    BuildingView* silo = view->GetBuildingViewInSlot("Slot_20_02");
    ASSERT_NE(silo, nullptr);
    EXPECT_TRUE(silo->IsLocked());
    // The placeholder takes its picture from the silo's level 1 row although no silo house exists.
    // The locked look comes only from the tint checked next.
    EXPECT_EQ(silo->BaseSprite, "BLD_Silo_01");
    EXPECT_EQ(silo->BaseTint.b, BuildingView::kLockedTint.b);
    EXPECT_FALSE(silo->GetBuildingText()->LevelParent->activeSelf()) << "a placeholder shows no level";
    BuildingView* workshop = view->GetBuildingViewInSlot("Slot_10_03");
    ASSERT_NE(workshop, nullptr);
    // The object's name ends in the house's unique id. Another test clears the id and expects the
    // view to find it again in this name, so the form "Building_" plus id has to stay.
    EXPECT_EQ(workshop->gameObject()->name, "Building_jh-2") << "an unknown template name takes the default";
    EXPECT_EQ(workshop->BaseTint.b, 1.0f);
    // A later notification for the placeholder changes nothing.
    OrvCore::JobHouseEventArgs args;
    // The notice carries the house that the view made for itself, the most convincing one it could
    // get. Even with that and a new state of IDLE the view must stay locked, because only an
    // unlock of the plot may end a placeholder.
    args.jobHouse = silo->placeholderHouse.get();
    args.NewState = eJobHouseState::JOBHOUSESTATE_IDLE;
    silo->OnJobHouseUpdated(args);
    EXPECT_TRUE(silo->IsLocked());
}

// jh-9 is in the list of houses while no plot names it. It stands between the other two, so the
// check on jh-2 proves that the setup goes on after the missing plot and does not stop there.
TEST_F(CityScene, AHouseWithoutASlotIsSkippedAndTheOthersStillStand) {
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-9", "BLD_Oil_Rig", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    Engine::LogCapture log;
    CityView* view = Scene();
    EXPECT_TRUE(log.Contains("Error!! Unable to find the slot Id for building unique Id: jh-9"));
    EXPECT_EQ(view->Buildings.count("jh-9"), 0u);
    EXPECT_EQ(view->Buildings.count("jh-1"), 1u);
    EXPECT_EQ(view->Buildings.count("jh-2"), 1u);
}

// The view is made by hand here, without BuildScene, so no slot view exists at first. Two frames
// pass without a setup. As soon as one slot view is there the next frames run it, though the other
// five plots still have none.
TEST_F(CityScene, WithoutSlotViewsTheSetupWaitsUntilOneRegisters) {
    Engine::GameObject* go = Engine::GameObject::Create("CityView");
    auto* view = go->AddComponent<CityView>();
    Frames(2);
    EXPECT_FALSE(view->IsInitialized());
    EXPECT_TRUE(JourneyWith("city ready").empty());
    Engine::GameObject* slot = Engine::GameObject::Create("Slot_10_02");
    // The id is filled in right after the component is made and before any frame runs, so the
    // setup never sees a slot view without its plot's id.
    slot->AddComponent<SlotView>()->SlotId = "Slot_10_02";
    Frames(2);
    EXPECT_TRUE(view->IsInitialized());
    // The only plot with a view is the held empty one, which gives one slot, no building and
    // nothing disabled. The headquarters and the workshop have houses but no view to stand on.
    EXPECT_EQ(JourneyWith("city ready"), std::vector<std::string>{"city ready slots 1 buildings 0 disabled 0"})
        << "the buildings on plots without a view are skipped";
}

// The stride is how many frames one round over all the buildings takes: a tenth of the frame rate,
// rounded down, so 60 gives 6 and 144 gives 14. It is not larger than the number of buildings,
// which turns 6 into 2 for two of them, and not below 1 with none. A rate of 0 is treated like 30
// and gives 3.
TEST(CityRefresh, EveryBuildingRefreshesAboutEveryTenthOfASecond) {
    const struct {
        int fps, buildings, stride;
    } cases[] = {{60, 12, 6}, {30, 12, 3}, {0, 12, 3}, {60, 2, 2}, {60, 0, 1}, {144, 40, 14}};
    for (const auto& c : cases) {
        EXPECT_EQ(CityView::RefreshStride(c.fps, c.buildings), c.stride) << c.fps << " fps, " << c.buildings;
    }
}

// Asking for a new building at a plot whose house already has a view must update that view. A
// second object would draw the building twice and leave the first one without an owner in the
// city's map.
TEST_F(CityScene, AChangeOfAStandingBuildingReachesItsViewAndMakesNoSecondOne) {
    CityView* view = Scene();
    BuildingView* hq = view->GetBuildingViewInSlot("Slot_10_01");
    ASSERT_NE(hq, nullptr);
    // Counting the parent's children is what would reveal a second object, even one that the
    // city's own map does not know of.
    const int children = hq->transform()->parent()->childCount();
    OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse("jh-1");
    // The last two arguments are the old and the new state. The standing view takes over the new
    // one, and since it belongs to the headquarters it shows the headquarters' own construction
    // picture and not the common one.
    view->CreateNewBuildingAtSlot("Slot_10_01", house, eJobHouseState::JOBHOUSESTATE_IDLE,
                                  eJobHouseState::JOBHOUSESTATE_UPGRADING);
    EXPECT_EQ(hq->transform()->parent()->childCount(), children);
    EXPECT_EQ(view->GetBuildingViewInSlot("Slot_10_01"), hq);
    EXPECT_EQ(hq->BuildingState, eJobHouseState::JOBHOUSESTATE_UPGRADING);
    EXPECT_EQ(hq->BaseSprite, BuildingView::kConstructionSpriteHQ);
}

// Finished buildings are queued and played one after another while the input is locked. The first
// half stops the sequence in the middle, the second lets it run out, and in both the lock count
// has to return to 0 or the game would stay deaf to taps.
TEST_F(CityScene, TheFinishSequenceHoldsOneLockAndReleasesItWhenStopped) {
    // The sequence plays only while the city is in view, so the home has to be on the stack. The
    // ASSERT below makes sure of that before anything is queued.
    RegisterScreen<MainMenuStackRoot>(UIManager::kMainMenuRoot);
    Push(UIManager::kMainMenuRoot);
    Settle();
    CityView* view = Scene();
    ASSERT_TRUE(CityView::IsCityInViewForInteraction());
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_01"));
    // The same view is added a second time on purpose. The queue holds it once, and three calls
    // still make one sequence with one lock.
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_01"));
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_03"));
    Frames(3);
    ASSERT_TRUE(view->IsTriggerSequenceRunning());
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    view->ResetViewsToTrigger();
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "stopping the sequence gives its lock back";

    // Run to the end: last added first, each once, then the lock is released.
    const std::size_t before = JourneyWith("city finished").size();
    // The count of finish lines was taken after the stop, so anything the first half played is
    // left out. The headquarters is queued first and the workshop second, and the list below shows
    // them played in the opposite order.
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_01"));
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_03"));
    // Waits for both conditions, since the last line is logged before the sequence itself is over
    // and gives its lock back. The bound of 600 steps keeps a stuck sequence from hanging the
    // test; the checks below then report it.
    world.StepUntil(
        [&] { return JourneyWith("city finished").size() == before + 2 && !view->IsTriggerSequenceRunning(); }, 600);
    const std::vector<std::string> finished = JourneyWith("city finished");
    ASSERT_EQ(finished.size(), before + 2);
    EXPECT_EQ(finished[before], "city finished BLD_Crafting_Consumable");
    EXPECT_EQ(finished[before + 1], "city finished BLD_HQ");
    EXPECT_FALSE(view->IsTriggerSequenceRunning());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// Two tutorial steps point into the city, one at a building by its id and one at an empty plot by
// its type. They may find their targets only while the home is the top screen, otherwise a finger
// would point at something the player cannot see.
TEST_F(CityScene, TutorialStepsFindThePlotsAndBuildingsOnlyUnderTheHome) {
    TableRows::Reload(TutorialDataManager::Instance(), R"([
      {"State": "C1", "Block": "C", "PopupType": "Finger", "TargetObjectName": "CitySlot:BLD_HQ"},
      {"State": "C2", "PopupType": "Finger", "TargetObjectName": "EmptyCitySlot:Production"}])");
    // Gives the number of targets found. A missing row also gives 0, the same as a hidden city, so
    // the checks for 1 in the middle of the test are what prove that both rows were loaded.
    const auto targets = [](const char* id) {
        const TutorialState* state = TutorialDataManager::Instance().GetData(id, true);
        return state ? TutorialController::GetTargetObject(*state, false).size() : 0u;
    };
    CityView* view = Scene();
    ASSERT_TRUE(view->IsInitialized());
    EXPECT_EQ(targets("C1"), 0u) << "no home on the stack";
    RegisterScreen<MainMenuStackRoot>(UIManager::kMainMenuRoot);
    RegisterScreen<Probe<7>>("test_over_home");
    Push(UIManager::kMainMenuRoot);
    Settle();
    EXPECT_EQ(targets("C1"), 1u);
    EXPECT_EQ(targets("C2"), 1u);
    Push("test_over_home");
    Settle();
    EXPECT_EQ(targets("C1"), 0u) << "a screen over the home hides the city";
    EXPECT_EQ(targets("C2"), 0u);
    // The tutorial table is shared by the whole process, so the two steps are removed again to
    // keep them from later tests.
    TableRows::Reload(TutorialDataManager::Instance(), "[]");
}

// Drives the label of a construction that runs from second 0 to 30 by moving the clock and
// updating it by hand. The bar is computed from the job's start and length at each update, not
// counted up by frames, so the test can jump from 30 to 90.
TEST_F(CityScene, TheLabelsBarFollowsTheBuildJobOnTheServerClock) {
    PlaceRigUnderConstruction();
    SetNow(15);
    CityView* view = Scene();
    BuildingView* rig = view->GetBuildingViewInSlot("Slot_10_02");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->BuildingState, eJobHouseState::JOBHOUSESTATE_UPGRADING);
    EXPECT_EQ(rig->BaseSprite, BuildingView::kConstructionSprite);
    BuildingTextView* label = rig->GetBuildingText();
    // At 15 the bar is 15/30, a half. At 29 it is just short of full and the timer still counts.
    // At exactly 30 it is full and the timer gives way to the word, and at 90 the ratio stays at 1
    // and does not grow to 3.
    const struct {
        std::int64_t at;
        bool bar;
        float fill;
        bool timerCounts;
    } steps[] = {{15, true, 0.5f, true}, {29, true, 29.0f / 30, true}, {30, true, 1.0f, false}, {90, true, 1.0f, false}};
    for (const auto& s : steps) {
        SetNow(s.at);
        label->UpdateBarsAndButtons();
        EXPECT_EQ(label->IsProgressBarShown(), s.bar) << s.at;
        EXPECT_NEAR(label->FillRatio(), s.fill, 1e-4) << s.at;
        // Both sides are truth values: the text must be the finished word exactly when the timer
        // does not count. A wrong word is caught in either direction.
        EXPECT_EQ(label->TimerLabel->text() == "COMPLETED", !s.timerCounts) << s.at << " " << label->TimerLabel->text();
    }
    SetNow(15);
    // These questions go by the building id and not by the house's unique id, so they concern any
    // house of that kind. A building without a build job counts as complete, as the headquarters
    // shows.
    EXPECT_TRUE(BuildingManager::IsConstructionInProgress("BLD_Oil_Rig"));
    EXPECT_FALSE(BuildingManager::IsConstructionComplete("BLD_Oil_Rig"));
    EXPECT_TRUE(BuildingManager::IsConstructionComplete("BLD_HQ")) << "no build job";
    EXPECT_TRUE(label->OnFinishClicked(true)) << "a priced build job offers its finish";
    SetNow(30);
    EXPECT_TRUE(BuildingManager::IsConstructionComplete("BLD_Oil_Rig")) << "finished, not yet claimed";
    EXPECT_FALSE(BuildingManager::IsConstructionInProgress("BLD_Oil_Rig"));
    // An idle building shows no bar.
    BuildingTextView* hqLabel = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    hqLabel->UpdateBarsAndButtons();
    EXPECT_FALSE(hqLabel->IsProgressBarShown());
}

// The headquarters gets the job without a price, five seconds into its thirty. Even with purchase
// allowed the click must be refused and leave a line naming the job, and no popup may be queued,
// because there is no amount to ask for.
TEST_F(CityScene, ABuildJobWithoutASpeedUpPriceOffersNoFinish) {
    SetHouses({House("jh-1", "BLD_HQ", 1, BuildJobRecord("Job_Build_Bare", 0, 30)),
               House("jh-2", "BLD_Crafting_Consumable", 1)});
    SetNow(5);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    Engine::LogCapture log;
    EXPECT_FALSE(label->OnFinishClicked(true));
    EXPECT_TRUE(log.Contains("no speed-up price for Job_Build_Bare"));
    EXPECT_EQ(manager->QueueCount(), 0) << "no popup";
}

// A deep link goes home first and holds the input meanwhile; when the way home is refused it gives
// up, says so and lets the input go.
TEST_F(CityScene, ADeepLinkWhoseWayHomeIsRefusedReleasesTheInput) {
    CityView* view = Scene();
    // The link goes through the top menu, so one has to exist. The test pushes no home screen and
    // checks how the link deals with the refusal.
    Engine::GameObject::Create("TopMenu")->AddComponent<TopMenuController>();
    Frames(1);
    Engine::LogCapture log;
    view->DeeplinkToBuildingMenu("Slot_10_02", nullptr);
    // The refusal shows up only as frames pass, so the line and the lock are looked at after a few
    // of them and not directly after the call.
    Frames(3);
    EXPECT_TRUE(log.Contains("the way home was refused; not leading to Slot_10_02"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// Leading to a slot: an empty id means the headquarters' plot; a standing building's menu is looked
// up; a new level-1 building for an empty plot wants the new-building panel, which is not there
// yet; anything else only logs. The caller is called back once every time.
TEST_F(CityScene, LeadingToASlotFindsItsBuildingOrSaysWhatIsMissing) {
    CityView* view = Scene();
    // The lookup by building id and level is the one of the manager's interface, so the manager is
    // seen through that interface here. The row is the rig at level 1, which no house has yet.
    const OrvCore::JobHouseData* rig =
        static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData("BLD_Oil_Rig", 1);
    ASSERT_NE(rig, nullptr);
    const struct Case {
        const char* slot;
        bool withRow;
        const char* logged; // empty: nothing is missing
    } cases[] = {
        {"", false, ""},
        {"Slot_10_03", false, ""},
        {"Slot_10_02", true, ""},
        {"Slot_10_02", false, "expecting existing building but did not find BuildingTextView on it."},
    };
    for (const Case& c : cases) {
        // Each case captures the log anew, so a line from an earlier case cannot satisfy or spoil
        // a later one.
        Engine::LogCapture log;
        int called = 0;
        view->AutoPanToBuildingMenu(c.slot, c.withRow ? rig : nullptr, [&] { ++called; }, true);
        EXPECT_EQ(called, 1) << c.slot;
        // An empty expected text means nothing is missing, and then the log must hold neither an
        // error nor the complaint about an expected building. Only the last case, an empty plot
        // without a row to build, expects that complaint.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.slot;
        } else {
            EXPECT_FALSE(log.Contains("Error!!")) << c.slot;
            EXPECT_FALSE(log.Contains("expecting existing building")) << c.slot;
        }
    }
    // Counted once after all four cases. Of these only the empty plot with a row queues a screen,
    // since the menu of a standing building is part of the city and not a screen of its own.
    EXPECT_EQ(manager->QueueCount(), 1) << "only the new-building panel of the empty plot is queued";
    EXPECT_TRUE(view->BuildingMenuObj) << "a standing building's ring of actions opens beside it";
}

// Raising the part cache from the over-limit notice: the roster's way leads to the building the
// slotter suggests for more part space (here the headquarters' next level); a city without one
// says so and leads nowhere.
TEST_F(CityScene, ThePartCacheNoticeLeadsToTheBuildingThatRaisesThePartSpace) {
    // Connects the notice's button with the city's way to a building. The hooks it sets are
    // global, which is why the test clears two of them at its end.
    PartsCacheHooks::Install();
    std::vector<std::string> leads;
    const auto listening = Engine::Journey::lineLogged().Subscribe([&leads](const std::string& line) {
        if (line.starts_with("city lead ")) {
            leads.push_back(line);
        }
    });
    // Raises the notice, taps its button and closes it again. An ASSERT inside the lambda ends
    // only the lambda, so if the popup is missing the rest of the test still runs and fails at its
    // own checks.
    auto tapExpand = [&] {
        CityUpsellPopup::RaiseUpsellOverLimitPopup(CityUpsellPopup::infoOverLimitIDCrew, -1, [] {});
        Settle();
        auto* popup = dynamic_cast<CityUpsellPopup*>(manager->TopScreen());
        ASSERT_NE(popup, nullptr);
        popup->OnTapIncreaseCap();
        popup->CloseScreen();
        Settle();
    };
    {
        // With the tables of SetUp no row gives more WeaponLimit, so the tap has nowhere to lead.
        // The inner block ends the log capture before the second part starts.
        Engine::LogCapture log;
        tapExpand();
        EXPECT_TRUE(log.Contains("no city building gives more WeaponLimit"));
        EXPECT_TRUE(leads.empty());
    }
    // Now level 2 of the headquarters brings the part space, and its level 1 row carries the
    // unlock for the headquarters itself, which lets it rise to that level. The slotter can then
    // suggest BLD_HQ_2 for Slot_10_01, as the lead line shows.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01",
       "r": [{"t": "UnlockJobHouse", "r": "BLD_HQ"}]},
      {"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_02",
       "r": [{"t": "WeaponLimit", "r": "Weapon:40"}]},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01"}])");
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    EXPECT_FALSE(WeaponCacheTabController::City().hasCacheLimitBuilding());
    tapExpand();
    EXPECT_EQ(leads, std::vector<std::string>{"city lead Slot_10_01 BLD_HQ_2"});
    Engine::Journey::lineLogged().Unsubscribe(listening);
    // Both hooks live beyond the test. Emptying them keeps later tests from being led into a city
    // that is no longer there.
    WeaponCacheTabController::City() = {};
    CityUpsellPopup::IncreaseCapHook() = nullptr;
}

// The sample city art's atlas, held as if the city bundle had arrived.
std::shared_ptr<Engine::SpriteAtlasAsset> SampleAtlas() {
    // Builds the path to the packed city bundle from the source directory known at build time. If
    // the bundle cannot be opened, the failure is recorded with its path and null is returned, so
    // the calling test goes on and fails at its sprite checks too.
    const auto path = std::string(QUILLFEN_SOURCE_DIR) + "/data/content/odb/1001/Android/" + CityODBManager::BundleName();
    auto bundle = Engine::AssetBundle::FromFile(path);
    if (!bundle) {
        ADD_FAILURE() << "no packed city bundle at " << path;
        return nullptr;
    }
    // The atlas is found by the end of its name, so the folder part inside the bundle does not
    // matter. The first match is taken, and if none is found a second kind of failure is reported
    // below.
    for (const std::string& asset : bundle->GetAllAssetNames()) {
        if (asset.ends_with("buildings_high.spriteatlas")) {
            return bundle->LoadAsset<Engine::SpriteAtlasAsset>(asset);
        }
    }
    ADD_FAILURE() << "no high atlas in the city bundle";
    return nullptr;
}

std::string SpriteOf(const BuildingView* view) {
    return view && view->BaseSpriteRenderer && view->BaseSpriteRenderer->sprite ? view->BaseSpriteRenderer->sprite->name
                                                                               : "<none>";
}

// With real art loaded, each building shows the sprite its row names, a construction shows its own
// picture, and a sprite the atlas lacks leaves the renderer empty. The tint is separate from the
// sprite, so the silo's placeholder is grey even with nothing to draw.
TEST_F(CityScene, BuildingsAndPlotsDrawTheirSpritesFromTheCityArt) {
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    // The atlas must be in place before the scene is built, because the first setup already picks
    // the sprites. The bundle switch above is global and is turned back at the end of the test.
    CityODBManager::Instance()->BuildingAtlas = SampleAtlas();
    PlaceRigUnderConstruction();
    CityView* view = Scene();
    EXPECT_EQ(SpriteOf(view->GetBuildingViewInSlot("Slot_10_01")), "BLD_HQ_01");
    EXPECT_EQ(SpriteOf(view->GetBuildingViewInSlot("Slot_10_03")), "BLD_Workshop_01");
    EXPECT_EQ(SpriteOf(view->GetBuildingViewInSlot("Slot_10_02")), "BLD_Construction") << "under construction";
    BuildingView* silo = view->GetBuildingViewInSlot("Slot_20_02");
    ASSERT_NE(silo, nullptr);
    EXPECT_EQ(SpriteOf(silo), "<none>") << "a sprite the atlas lacks leaves the base empty";
    EXPECT_EQ(silo->BaseSpriteRenderer->color, BuildingView::kLockedTint);
    // A building that is not locked keeps plain white, which leaves the picture's own colours
    // unchanged.
    EXPECT_EQ(view->GetBuildingViewInSlot("Slot_10_01")->BaseSpriteRenderer->color, Engine::Color::white());
    // Plots whose slot type has no row show the plain plot.
    const auto* plot = view->Slots.at("Slot_20_01")->SlotBase->GetComponent<Engine::SpriteQuad>();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->sprite);
    EXPECT_EQ(plot->sprite->name, CityView::kSlotTypeFallbackSprite);
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

// What a tap from the world camera's side reaches at a point of the plots' plane.
std::string TapReaches(Engine::Vector3 at) {
    // Shoots a ray along the depth axis from ten units in front of the plane, leaving out
    // triggers, and takes the hit that is returned. If nothing is hit the answer is the word
    // "nothing", so a test always has a name to compare.
    Engine::RayHit hit;
    if (!Engine::Physics::CastRay({at.x, at.y, -10}, {0, 0, 1}, Engine::Physics::kUnlimited,
                                  Engine::Physics::kAllLayers, Engine::TriggerFilter::Ignore, hit)) {
        return "nothing";
    }
    // The collider sits on a child that draws the picture, so the walk goes up through the parents
    // to the first one that is a building, a plot or the shop. If none is found, the collider's
    // own object is named, which makes an unexpected obstacle visible in the failure.
    for (Engine::Transform* t = hit.collider->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<BuildingView>() || t->gameObject()->GetComponent<SlotView>() ||
            t->gameObject()->GetComponent<CustomBuildingViewVRN>()) {
            return t->gameObject()->name;
        }
    }
    return hit.collider->gameObject()->name;
}

// The tappable area is made from the picture's outline and not from a box around it. For a
// building it is built once and kept when the picture changes. For the shop it is rebuilt with
// each new picture, because the shop's shape grows with its progress.
TEST_F(CityScene, TapsFollowTheShapeOfTheBuildingsAndTheShopsPictures) {
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    CityODBManager::Instance()->BuildingAtlas = SampleAtlas();
    CityView* view = Scene();
    BuildingView* hq = view->GetBuildingViewInSlot("Slot_10_01");
    ASSERT_NE(hq, nullptr);
    Engine::GameObject* hqBase = hq->BaseSpriteRenderer->gameObject();
    // Exactly one collider is expected on the object that draws the building. The same count after
    // the change to the construction picture shows that no second area was added.
    EXPECT_EQ(hqBase->GetComponents<Engine::TriangleListCollider>().size(), 1u);
    const Engine::Vector3 hqAt = hq->transform()->position();
    EXPECT_EQ(TapReaches(hqAt), hq->gameObject()->name) << "the building stands in front of its plot";
    // Construction shows another picture; the first picture's area stays the only one.
    OrvCore::JobHouseEventArgs upgrading;
    upgrading.NewState = eJobHouseState::JOBHOUSESTATE_UPGRADING;
    hq->ToggleConstruction(upgrading);
    Frames(1);
    EXPECT_EQ(SpriteOf(hq), "BLD_Construction_HQ");
    EXPECT_EQ(hqBase->GetComponents<Engine::TriangleListCollider>().size(), 1u);

    auto* shop = CustomBuildingViewVRN::Instance();
    ASSERT_NE(shop, nullptr);
    Engine::GameObject* shopBase = shop->BaseSpriteRenderer->gameObject();
    // The renderer's position and size turn fractions of the picture into points of the plane. The
    // open corner used below lies 35% of the width to the left and 20% of the height above the
    // centre.
    const Engine::Vector3 centre = shopBase->transform()->position();
    const Engine::Vector2 size = shop->BaseSpriteRenderer->size;
    // The stall's roof leaves the top corners of its picture open; the full shop fills them more.
    const Engine::Vector3 besideStallRoof = centre + Engine::Vector3{-size.x * 0.35f, size.y * 0.2f, 0};
    shop->LoadSpriteFromODB("BLD_MerchShop_01");
    Frames(1);
    EXPECT_EQ(TapReaches(centre + Engine::Vector3{0, -size.y * 0.3f, 0}), "ShopBuilding");
    EXPECT_NE(TapReaches(besideStallRoof), "ShopBuilding");
    shop->LoadSpriteFromODB("BLD_MerchShop_03");
    // A frame has to pass before the count, since a component replaced in this frame may be gone
    // only at its end. After it a single area is left, and the corner that was open before now
    // belongs to the shop.
    Frames(1);
    EXPECT_EQ(shopBase->GetComponents<Engine::TriangleListCollider>().size(), 1u) << "the old area is replaced";
    EXPECT_EQ(TapReaches(besideStallRoof), "ShopBuilding");
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

// The shop shows the picture of the last step at or below the progress, in whole percent, of
// the production that ends last, and the first step's picture while nothing is produced.
TEST_F(CityScene, TheShopsPictureFollowsTheLongestProduction) {
    // A production of 1000 seconds, so each tenth of a percent of progress is exactly one second
    // and the cases near a border can be set precisely.
    LoadJobs(R"([{"id": "Job_Oil", "t": "Produce", "r": "SoftCurrency_Oil:1000", "secs": 1000}])");
    Scene();
    auto* shop = CustomBuildingViewVRN::Instance();
    ASSERT_NE(shop, nullptr);
    // Places the start so that the production has the wanted progress at second 900, where the
    // clock stands. For 0.3 it starts at second 600 and 300 of its 1000 seconds have passed. For
    // 1.0 it starts 100 seconds before the fixed start, which the signed 64-bit sum allows.
    const auto producing = [](double progress) {
        return R"({"unique_id": "p", "type": "Produce", "data_id": "Job_Oil", "start_time": )" +
               std::to_string(kStart + 900 - std::int64_t(progress * 1000)) + R"(, "duration": 1000})";
    };
    // The percent is rounded and not cut off: 0.495 becomes 50 and already shows B, while 0.485
    // stays below 50 and shows A. The steps may come in any order, as in the first case. Progress
    // under the first step, 5 against 10, still shows the first picture, and an empty list falls
    // back to the shop's default.
    struct Case {
        const char* steps;
        std::optional<double> progress; // none: no production
        const char* sprite;
    } cases[] = {
        {"100:C, 0:A, 50:B", 0.3, "A"},  {"0:A, 50:B, 100:C", 0.5, "B"},   {"0:A, 50:B, 100:C", 0.99, "B"},
        {"0:A, 50:B, 100:C", 1.0, "C"},  {"0:A, 50:B, 100:C", 0.495, "B"}, {"0:A, 50:B, 100:C", 0.485, "A"},
        {"0:A, 50:B, 100:C", {}, "A"},   {"10:A, 50:B", 0.05, "A"},        {"", 0.5, "BLD_MerchShop_01"},
    };
    SetNow(900);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " at " << c.progress.value_or(-1));
        Reload(CityParamsDataManager::Instance(),
               std::string(R"([{"id": "CollectAllODLs", "v": ")") + c.steps + R"("}])");
        // The house is in no plot, and the shop counts it all the same. Its picture depends on the
        // list of houses, not on what stands in the city.
        SetHouses({c.progress ? House("a", "BLD_Oil_Rig", 1, producing(*c.progress)) : House("a", "BLD_Oil_Rig", 1)});
        shop->Refresh();
        EXPECT_EQ(shop->shownSprite, c.sprite);
    }
    // The parameter table is shared, so the last case's steps are removed for the tests that
    // follow.
    CityParamsDataManager::Instance().Unload();
}

// The shop's collect marker: hidden for ten minutes after a collect-all, then shown while a store
// can be claimed and hidden when none can; at exactly ten minutes it stays as it was.
TEST_F(CityScene, TheShopsMarkerWaitsTenMinutesAfterACollection) {
    LoadJobs(R"([{"id": "Job_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600}])");
    Scene();
    auto* shop = CustomBuildingViewVRN::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->CollectNotificationSprite, nullptr);
    // A production that ran from second 0 to 600. All the cases look at second 1000 or later, so
    // this house is ready to claim in each of them, and the other variant, without a job, has
    // nothing to claim.
    const std::string full = House("a", "BLD_Oil_Rig", 1,
                                   R"({"unique_id": "p", "type": "Produce", "data_id": "Job_Oil", "start_time": )" +
                                       std::to_string(kStart) + R"(, "duration": 600})");
    const std::int64_t collectedAt = std::int64_t(kStart) + 1000;
    // The borders are strict on both sides: 599 hides, 601 shows, and 600 leaves the marker as it
    // was, which is why that second is tried from both starting states. Having nothing to claim
    // hides it even at 600, so the claim is looked at separately from the waiting time.
    struct Case {
        std::int64_t at; // seconds after the collection
        bool claimable;
        bool before; // the marker before the refresh
        bool after;
    } cases[] = {
        {0, true, true, false},    {599, true, true, false},  {601, true, false, true},
        {601, false, true, false}, {600, true, false, false}, {600, true, true, true},
        {600, false, true, false}, // nothing to claim hides it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << (c.claimable ? " claimable" : " nothing") << " from "
                                        << c.before);
        SetNow(1000 + c.at);
        SetHouses({c.claimable ? full : House("a", "BLD_Oil_Rig", 1)});
        // The last collection is kept as absolute seconds, so the case's offset is added to the
        // clock and not to this value. The marker is then set by hand to make the state before the
        // refresh known.
        shop->lastCollected = collectedAt;
        shop->CollectNotificationSprite->SetActive(c.before);
        shop->Refresh();
        EXPECT_EQ(shop->CollectNotificationSprite->activeSelf(), c.after);
    }
}

// Choosing a new place for the workshop marks which buildings can trade places with it. The marks
// are made by exchanging materials, so leaving the mode has to put back the very material each
// building had, not merely a similar one.
TEST_F(CityScene, TheMoveModeBlinksMovableBuildingsDarkensPermanentOnesAndUndoesBoth) {
    CityView* view = Scene();
    BuildingView* hq = view->GetBuildingViewInSlot("Slot_10_01");
    BuildingView* workshop = view->GetBuildingViewInSlot("Slot_10_03");
    BuildingView* silo = view->GetBuildingViewInSlot("Slot_20_02");
    ASSERT_TRUE(hq && workshop && silo);
    // The materials are remembered before the mode begins, to be compared as the same objects
    // after it.
    const auto hqOwn = hq->BaseSpriteRenderer->sharedMaterial();
    const auto workshopOwn = workshop->BaseSpriteRenderer->sharedMaterial();
    view->IntoBuildingMoveMode("Slot_10_03");
    EXPECT_TRUE(hq->BaseDarkened) << "the headquarters' plot is permanent";
    EXPECT_EQ(hq->BaseSpriteRenderer->sharedMaterial(), hq->DarkenMaterial);
    EXPECT_FALSE(hq->IsBlinking());
    EXPECT_TRUE(workshop->IsBlinking());
    EXPECT_FALSE(silo->IsBlinking()) << "a placeholder stays as it is";
    // Lets the blink run for some frames, so that leaving the mode has a changed state to undo and
    // not one that was only just set.
    Frames(10);
    view->OutOfBuildingMoveMode(nullptr);
    EXPECT_FALSE(hq->BaseDarkened);
    EXPECT_EQ(hq->BaseSpriteRenderer->sharedMaterial(), hqOwn);
    EXPECT_FALSE(workshop->IsBlinking());
    EXPECT_EQ(workshop->BaseSpriteRenderer->sharedMaterial(), workshopOwn);
}

// Buildings live under the world camera and their labels under the UI's. A label therefore has to
// be placed anew by projection whenever the world camera moves, or it would stay behind on the
// screen.
TEST_F(CityScene, ALabelStandsOverItsBuildingWhereverTheWorldCameraIs) {
    CityView* view = Scene();
    BuildingView* hq = view->GetBuildingViewInSlot("Slot_10_01");
    ASSERT_NE(hq, nullptr);
    BuildingTextView* label = hq->GetBuildingText();
    CityCamController* cameras = CityCamController::Instance();
    // Compares with the projection of the building's position at this moment, so the same check
    // serves before and after the camera moves. Only x and y count, each to within a thousandth.
    auto expectOver = [&](const char* when) {
        const Engine::Vector3 expected = cameras->GetProjectedUIPos(hq->transform()->position());
        EXPECT_NEAR(label->transform()->position().x, expected.x, 1e-3) << when;
        EXPECT_NEAR(label->transform()->position().y, expected.y, 1e-3) << when;
    };
    Frames(1);
    expectOver("at rest");
    const float before = label->transform()->position().x;
    Engine::Transform* camera = cameras->CityCamWorld->transform();
    // The camera goes two units to the right, so the building and its label have to move left on
    // the screen. The last check compares with the earlier position, because a label that never
    // moved must not pass.
    camera->SetPosition(camera->position() + Engine::Vector3{2, 0, 0});
    Frames(1);
    expectOver("after the camera moved");
    EXPECT_LT(label->transform()->position().x, before) << "the building went left on screen";
}

// The view's reaction to each pair of its display state and the notice's new state: a finished
// effect at once, a finish handed to the city's deferred sequence, the completion steps (the badge
// away from the home), a state taken over with or without a fresh setup, or nothing.
TEST_F(CityScene, EachNoticeMovesTheBuildingByItsDisplayStateAndTheNewOne) {
    CityView* view = Scene();
    BuildingView* hq = view->GetBuildingViewInSlot("Slot_10_01");
    ASSERT_NE(hq, nullptr);
    using S = eJobHouseState;
    // Each row gives the state the view shows, the notice's old and new state and its effect flag,
    // then what must follow. A view that still shows UPGRADING leaves the effect to the sequence,
    // while one already at IDLE or CLAIMED plays it at once. Where the view and the notice
    // disagree about JOB_RUNNING nothing changes, and a LOCKED view ignores even a flagged notice.
    const struct {
        S from, current, to;
        bool flag;
        bool effectNow, completion;
        S after;
        bool setup;
    } cases[] = {
        {S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_IDLE, true, true, true,
         S::JOBHOUSESTATE_IDLE, true},
        {S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_IDLE, false, false, false,
         S::JOBHOUSESTATE_IDLE, true},
        {S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE, false, false, true,
         S::JOBHOUSESTATE_IDLE, true},
        {S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_CLAIMED, false, false,
         true, S::JOBHOUSESTATE_CLAIMED, true},
        {S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_UPGRADING, false, false,
         false, S::JOBHOUSESTATE_UPGRADING, true},
        {S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE, false, true, true,
         S::JOBHOUSESTATE_IDLE, true},
        {S::JOBHOUSESTATE_CLAIMED, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE, false, true, true,
         S::JOBHOUSESTATE_IDLE, true},
        {S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_UPGRADING, false, false, false,
         S::JOBHOUSESTATE_UPGRADING, true},
        {S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_CLAIMED, false, false,
         false, S::JOBHOUSESTATE_CLAIMED, false},
        {S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_CLAIMED, false, false, false,
         S::JOBHOUSESTATE_JOB_RUNNING, false},
        {S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_UPGRADING, false, false, false,
         S::JOBHOUSESTATE_JOB_RUNNING, false},
        {S::JOBHOUSESTATE_LOCKED, S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_IDLE, true, false, false,
         S::JOBHOUSESTATE_LOCKED, false},
    };
    StackCountManager& badges = StackCountManager::Instance();
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        hq->BuildingState = c.from;
        // A state the label never takes from a setup tells whether one ran.
        hq->GetBuildingText()->BuildingState = S::JOBHOUSESTATE_JOB_READY;
        // Counts are taken before the notice, so each row checks only its own difference and does
        // not depend on what earlier rows left behind.
        const std::size_t finishedBefore = JourneyWith("city finished").size();
        const int badgeBefore = badges.Get(StackCountType::Stack_JobHouseBuild);
        OrvCore::JobHouseEventArgs args;
        args.jobHouse = city->city.jobHouses.GetJobHouse("jh-1");
        args.CurrentState = c.current;
        args.NewState = c.to;
        args.showConstructionCompleteVFX = c.flag;
        // The notice goes through the city's event manager and not straight to the view, so the
        // view's own subscription is part of what is tested.
        city->EventManager.FireEventJobHouseUpdated(args);
        EXPECT_EQ(JourneyWith("city finished").size() - finishedBefore, c.effectNow ? 1u : 0u);
        EXPECT_EQ(badges.Get(StackCountType::Stack_JobHouseBuild) - badgeBefore, c.completion ? 1 : 0)
            << "the home is not on top";
        EXPECT_EQ(hq->BuildingState, c.after);
        // If the value planted in the label is still there, no setup ran. If one ran, it has
        // overwritten the value with a state of its own.
        EXPECT_EQ(hq->GetBuildingText()->BuildingState == S::JOBHOUSESTATE_JOB_READY, !c.setup);
        // A row that handed its finish to the sequence leaves the building queued. Emptying the
        // queue keeps that effect from playing during a later row and being counted there.
        view->ResetViewsToTrigger();
    }
}

// A finish seen while the building was upgrading waits for the city's sequence, which plays it
// once the city is in view; on the home itself the badge stays as it is.
TEST_F(CityScene, AnUpgradeThatFinishesWaitsForTheCityAndRaisesNoBadgeOnTheHome) {
    RegisterScreen<MainMenuStackRoot>(UIManager::kMainMenuRoot);
    Push(UIManager::kMainMenuRoot);
    Settle();
    CityView* view = Scene();
    using S = eJobHouseState;
    StackCountManager& badges = StackCountManager::Instance();
    const int badgeBefore = badges.Get(StackCountType::Stack_JobHouseBuild);
    const std::size_t before = JourneyWith("city finished").size();
    // Both ways an upgrade can end are sent, one building going to IDLE and the other to CLAIMED.
    // Both have to end up in the same queue.
    for (const auto& [slot, uid, to] : {std::tuple{"Slot_10_01", "jh-1", S::JOBHOUSESTATE_IDLE},
                                        std::tuple{"Slot_10_03", "jh-2", S::JOBHOUSESTATE_CLAIMED}}) {
        view->GetBuildingViewInSlot(slot)->BuildingState = S::JOBHOUSESTATE_UPGRADING;
        OrvCore::JobHouseEventArgs args;
        args.jobHouse = city->city.jobHouses.GetJobHouse(uid);
        args.CurrentState = S::JOBHOUSESTATE_UPGRADING;
        args.NewState = to;
        city->EventManager.FireEventJobHouseUpdated(args);
    }
    // No frame has run since the notices, so anything counted here would have been played directly
    // by them. The sequence starts only with the frames stepped below, and both effects must then
    // arrive.
    EXPECT_EQ(JourneyWith("city finished").size(), before) << "nothing plays at once";
    EXPECT_EQ(badges.Get(StackCountType::Stack_JobHouseBuild), badgeBefore);
    world.StepUntil([&] { return JourneyWith("city finished").size() == before + 2; }, 600);
    EXPECT_EQ(JourneyWith("city finished").size(), before + 2);
}

// A notice without its house is reported whichever way it came; a view that lost its id finds it
// again in its name, so the removal of its building still takes it and its label away.
TEST_F(CityScene, AViewFindsItsIdInItsNameAndANoticeWithoutAHouseIsReported) {
    CityView* view = Scene();
    BuildingView* workshop = view->GetBuildingViewInSlot("Slot_10_03");
    ASSERT_NE(workshop, nullptr);
    {
        // The notice has a new state but no house, so no view can tell whether it is meant. It has
        // to be reported and then dropped without touching any building.
        Engine::LogCapture log;
        OrvCore::JobHouseEventArgs args;
        args.NewState = eJobHouseState::JOBHOUSESTATE_IDLE;
        city->EventManager.FireEventJobHouseUpdated(args);
        EXPECT_TRUE(log.Contains("Error!! OnJobHouseUpdated called without jobhouse data!"));
    }
    // These references turn false once their object is destroyed. They let the test ask about the
    // building and its label after the view that owned them is gone.
    Engine::Ref<Engine::GameObject> building(workshop->gameObject());
    Engine::Ref<Engine::GameObject> label(workshop->GetBuildingTextView()->gameObject());
    // Clears the id twice. The first removal is for another building: the view reads "jh-2" back
    // from its name, sees that it is not meant and stays. The second is for its own id, and then
    // both the building and the label go.
    workshop->UniqueId.clear();
    city->EventManager.FireEventRemoveBuilding("jh-1");
    Frames(1);
    EXPECT_TRUE(building) << "another building's removal";
    EXPECT_EQ(workshop->UniqueId, "jh-2") << "taken from \"" << building->name << "\"";
    workshop->UniqueId.clear();
    city->EventManager.FireEventRemoveBuilding("jh-2");
    Frames(1);
    EXPECT_FALSE(building);
    EXPECT_FALSE(label);
}

// A boost building shows the effect of the boost running in it: the same boost keeps its effect,
// another replaces it, none takes it away; a change of the boost's calendar reaches it by itself.
TEST_F(CityScene, ABoostBuildingShowsOneEffectForTheBoostRunningInIt) {
    // Two boosts that differ only in their effect name. The workshop's row below unlocks the first
    // one, and the ASSERT on the view checks that it is taken for a boost building.
    LoadJobs(R"([{"id": "Job_Boost_A", "t": "Boost", "secs": 600, "wa": "FX_Boost_A"},
                 {"id": "Job_Boost_B", "t": "Boost", "secs": 600, "wa": "FX_Boost_B"}])");
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01"},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01",
       "r": [{"t": "UnlockJob", "r": "Job_Boost_A"}]}])");
    // A boost that begins at second 0 and lasts 600 seconds. The clock stays at 0 throughout the
    // test, so it is running whenever the house holds it.
    auto boost = [](const char* row) {
        return std::string(R"({"unique_id": "x1", "type": "Boost", "data_id": ")") + row +
               R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": 600})";
    };
    SetHouses(
        {House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1, boost("Job_Boost_A"))});
    CityView* view = Scene();
    BuildingView* workshop = view->GetBuildingViewInSlot("Slot_10_03");
    ASSERT_NE(workshop, nullptr);
    ASSERT_TRUE(workshop->IsBoostBuilding);
    EXPECT_EQ(workshop->BoostVFXJobID, "Job_Boost_A");
    // Stands for the loaded effect (the art's bundle is not loaded here).
    Engine::GameObject* effect = Engine::GameObject::Create("FX_Boost_A", workshop->transform());
    // The view now holds the object as if its effect had been loaded. The separate reference
    // beside it shows later whether the view destroyed that object.
    workshop->BoostVFXObj.Reset(effect);
    Engine::Ref<Engine::GameObject> shown(effect);
    Orv::Jobs::BoostJobUpdatedEvent changed;
    Engine::LogCapture log;
    // Raised while the same boost is still running. The view compares job ids, finds Job_Boost_A
    // again and must leave the effect alone, since rebuilding it would restart the effect at every
    // change.
    city->city.jobEventManager().RaiseEvent(changed);
    Frames(1);
    EXPECT_TRUE(shown) << "the same boost keeps its effect";
    EXPECT_TRUE(log.Contains("boost job updated: BoostJobUpdatedEvent"));

    SetHouses(
        {House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1, boost("Job_Boost_B"))});
    // The houses were exchanged without a notice, so only this event tells the view to look again.
    // It then finds another id, removes the old effect and remembers the new one.
    city->city.jobEventManager().RaiseEvent(changed);
    Frames(1);
    EXPECT_FALSE(shown) << "another boost replaces it";
    EXPECT_EQ(workshop->BoostVFXJobID, "Job_Boost_B");

    effect = Engine::GameObject::Create("FX_Boost_B", workshop->transform());
    workshop->BoostVFXObj.Reset(effect);
    shown.Reset(effect);
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    city->city.jobEventManager().RaiseEvent(changed);
    Frames(1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(workshop->BoostVFXJobID);
    // Gone with the view: a later change reaches nobody.
    Engine::Object::DestroyImmediate(workshop->gameObject());
    // Raises the event once more after the view is destroyed. There is nothing to compare; a
    // listener left behind would be called on a dead object here.
    city->city.jobEventManager().RaiseEvent(changed);
}

// A tap on a standing building sounds the click and opens the build menu for the building's plot.
TEST_F(CityScene, ATapOnABuildingOpensTheBuildMenuForItsPlot) {
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    // The tap area of a building comes from its picture, so the art has to be loaded for the tap
    // to hit anything but the plot.
    CityODBManager::Instance()->BuildingAtlas = SampleAtlas();
    CityView* view = Scene();
    BuildingView* workshop = view->GetBuildingViewInSlot("Slot_10_03");
    ASSERT_NE(workshop, nullptr);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    // The history is a live list, so the clicks are counted anew at each call and compared with
    // the count before the tap.
    const auto clicks = [&] {
        return std::count(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kClickClip1);
    };
    const auto clicksBefore = clicks();
    // The tap is made in screen coordinates at the building's place and goes through the normal
    // input path, not through a handler called by the test.
    const Engine::Vector3 at =
        CityCamController::Instance()->CityCamWorld->WorldToScreenPoint(workshop->transform()->position());
    Engine::Testing::TapAt({at.x, at.y});
    Settle();
    EXPECT_EQ(clicks(), clicksBefore + 1);
    auto* popup = dynamic_cast<CityBuildMenuPopup*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->InfoParam);
    EXPECT_EQ(popup->InfoParam->TryGet<std::string>("slotID"), "Slot_10_03");
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

// An upgrade bought from the build menu finishes the standing building once: the building hears
// the change itself, and the menu only places a building that has no view yet.
TEST_F(CityScene, AnUpgradeFromTheBuildMenuFinishesTheStandingBuildingOnce) {
    CityView* view = Scene();
    BuildingView* workshop = view->GetBuildingViewInSlot("Slot_10_03");
    ASSERT_NE(workshop, nullptr);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The menu is opened for the workshop's plot, and below the choice of that plot is set
    // directly. The menu then believes that the coming change is the result of its own purchase.
    info->Add("slotID", std::string("Slot_10_03"));
    manager->QueuePush(CityBuildMenuPopup::kShortName, info);
    Settle();
    auto* popup = dynamic_cast<CityBuildMenuPopup*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    popup->selectedSlot = "Slot_10_03";
    StackCountManager& badges = StackCountManager::Instance();
    const int badgeBefore = badges.Get(StackCountType::Stack_JobHouseBuild);
    const std::size_t finishedBefore = JourneyWith("city finished").size();
    // The view shows IDLE while the notice says the house comes from UPGRADING, the combination
    // that plays the effect at once. A second reaction by the menu would therefore show up as a
    // second finish line or a second badge.
    workshop->BuildingState = OrvCore::eJobHouseState::JOBHOUSESTATE_IDLE;
    OrvCore::JobHouseEventArgs args;
    args.jobHouse = city->city.jobHouses.GetJobHouse(workshop->UniqueId);
    ASSERT_NE(args.jobHouse, nullptr);
    args.CurrentState = OrvCore::eJobHouseState::JOBHOUSESTATE_UPGRADING;
    args.NewState = OrvCore::eJobHouseState::JOBHOUSESTATE_IDLE;
    city->EventManager.FireEventJobHouseUpdated(args);
    EXPECT_EQ(JourneyWith("city finished").size() - finishedBefore, 1u);
    EXPECT_EQ(badges.Get(StackCountType::Stack_JobHouseBuild) - badgeBefore, 1);
    EXPECT_EQ(view->GetBuildingViewInSlot("Slot_10_03"), workshop) << "no second view";
    Settle();
    Frames(3);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<CityBuildMenuPopup>(), nullptr) << "the menu still closes";
    view->ResetViewsToTrigger();
}

// Records what the label asks of the server.
class RecordingCityServer : public Orv::GameFeatures::CityServer {
public:
    // Claims are kept as "house/job". A claim without a job id ends in the slash, as in "jh-4/".
    std::vector<std::string> claims;
    // The latest callback of a single or a collect-all claim. A test calls it itself to play the
    // server's answer, refused or granted, at the moment it chooses; a new claim replaces the one
    // before.
    OrvCore::MessageCallback lastCallback;
    // The requests with empty bodies neither record nor answer. Code that waits for their reply
    // keeps waiting, and the city's data changes only where a test changes it.
    void GetSlotter(OrvCore::MessageCallback) override {}
    void GetJobHouses(OrvCore::MessageCallback) override {}
    void UpgradeJobHouse(const std::string&, bool, OrvCore::MessageCallback) override {}
    void ClaimJob(const std::string& house, const std::string& job, OrvCore::MessageCallback callback) override {
        claims.push_back(house + "/" + job);
        lastCallback = std::move(callback);
    }
    // Only the request is recorded and its callback is dropped, so a speed-up stays without an
    // answer in these tests.
    void SpeedUpJob(const std::string& house, const std::string& job, OrvCore::MessageCallback) override {
        speedUps.push_back(house + "/" + job);
    }
    std::vector<std::string> speedUps;
    void ConstructJobHouse(const std::string&, const std::string&, const std::string&, bool,
                           OrvCore::MessageCallback) override {}
    void StartJob(const std::string&, const std::string&, bool, OrvCore::MessageCallback) override {}
    // Shares the stored callback with the single claim. The collect popup's tests answer through
    // it.
    void ClaimAllJobs(OrvCore::MessageCallback callback) override {
        ++claimAlls;
        lastCallback = std::move(callback);
    }
    int claimAlls = 0;
    void SetJobRepeatCount(const std::string&, const std::string&, int, OrvCore::MessageCallback, bool) override {}
    void CancelJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    void SwapSlots(const std::string&, const std::string&, const std::string&, OrvCore::MessageCallback) override {}
};

// Follows one production of 100 oil in 600 seconds through the tip's states and then claims it.
// The tip goes by the share of the store that is filled, the open menu and the time since the last
// claim, and the server's answer decides whether that time starts again.
TEST_F(CityScene, TheResourceTipFollowsTheProductionAndACollectClaimsIt) {
    LoadJobs(R"([{"id": "Job_Produce_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600, "e": true}])");
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1,
                                                 R"({"unique_id": "p1", "type": "Produce", "data_id": "Job_Produce_Oil",
                                                     "start_time": )" + std::to_string(kStart) + R"(, "duration": 600})")});
    // The city takes ownership of the recorder, so a plain pointer is kept beside it to read the
    // requests. The pointer is good as long as the city keeps this server.
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    SetNow(300);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    // Below the claim cap the tip stays away.
    CityParamsDataManager::Instance().ClaimCapPercentToCollectID = 80;
    // Marking a claim resets the waiting time, and the next look is skipped because of it. That
    // keeps the tip from jumping back up while the server's new state is still on its way.
    label->MarkResourceClaimed();
    label->UpdateClaimableResource(false);
    EXPECT_EQ(label->lastKnownTipState, BuildingTextView::ResourceTipState::None) << "the first look after a claim waits";
    // With the cap at 80 percent, second 300 is 50 percent and hides the tip, and second 540 is 90
    // percent and shows it. An open menu hides it at the same 90 percent. From 600 on the store is
    // full and the tip is highlighted, and at 900 it is still so.
    const struct {
        std::int64_t at;
        bool menuOpen;
        BuildingTextView::ResourceTipState state;
        bool shown;
    } steps[] = {{300, false, BuildingTextView::ResourceTipState::Hide, false},
                 {540, false, BuildingTextView::ResourceTipState::Show, true},
                 {540, true, BuildingTextView::ResourceTipState::Hide, false},
                 {600, false, BuildingTextView::ResourceTipState::ShowHighlighted, true},
                 {900, false, BuildingTextView::ResourceTipState::ShowHighlighted, true}};
    for (const auto& s : steps) {
        SetNow(s.at);
        label->isMenuOpen = s.menuOpen;
        // The tip changes only between transitions, so these are played out before the look, to
        // let it act, and after it, so that the root's visible state is final.
        SettleTip(label);
        label->UpdateClaimableResource(false);
        SettleTip(label);
        EXPECT_EQ(label->currentTipState, s.state) << s.at;
        EXPECT_EQ(label->resourceRoot->activeSelf(), s.shown) << s.at;
    }

    label->OnClickCollectNow();
    ASSERT_EQ(calls->claims, std::vector<std::string>{"jh-2/p1"});
    EXPECT_EQ(label->currency, "SoftCurrency_Oil");
    // The amount is noted at the click, when the store is full at 100. The server's answer is not
    // needed for it.
    EXPECT_EQ(label->collectedCount, 100);
    // A refused claim changes nothing; a granted one makes the next look wait.
    const int cooldown = label->tipClaimCooldownTime;
    // After a refusal the waiting time stays as it was, so the tip may go on showing what is still
    // there to collect. Only the granted answer sets it to 0, and the look after that is skipped.
    calls->lastCallback(false, nullptr);
    EXPECT_EQ(label->tipClaimCooldownTime, cooldown);
    calls->lastCallback(true, nullptr);
    EXPECT_EQ(label->tipClaimCooldownTime, 0);
    const auto before = label->currentTipState;
    label->UpdateClaimableResource(false);
    EXPECT_EQ(label->currentTipState, before) << "skipped";

    // A building without a job that shows a tip puts it away.
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    SettleTip(label);
    label->UpdateClaimableResource(false);
    EXPECT_EQ(label->currentTipState, BuildingTextView::ResourceTipState::Hide);
    EXPECT_FALSE(label->resourceRoot->activeSelf());
}

// The bar by the job running: a build shows the build icon and, once ended, a full bar saying so;
// a workshop's craft and boost show the workshop's icon over all repeats, a boost as a pulse with
// no fill. Ended builds and boosts are queued for claiming on every refresh, once; a craft is not.
TEST_F(CityScene, TheBarShowsEachJobByItsKindAndQueuesEndedBuildsAndBoosts) {
    LoadJobs(
        R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:5000", "su": "HardCurrency:5"},
                 {"id": "Job_Craft", "t": "Craft", "secs": 100, "di": "ICON_Craft"},
                 {"id": "Job_Boost", "t": "Boost", "secs": 100}])");
    // All the jobs made here run 100 seconds from second 0. The repeats come on top of the first
    // run, so 2 repeats mean three runs and 300 seconds in all, and 1 repeat means 200.
    auto job = [](const char* type, const char* row, int repeats) {
        return std::string(R"({"unique_id": "x1", "type": ")") + type + R"(", "data_id": ")" + row +
               R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": 100, "repeats": )" +
               std::to_string(repeats) + "}";
    };
    SetHouses({House("jh-1", "BLD_HQ", 1, BuildJobRecord("Job_Build_Rig", 0, 30)),
               House("jh-2", "BLD_Crafting_Consumable", 1, job("Craft", "Job_Craft", 2))});
    CityView* view = Scene();
    BuildingTextView* hq = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    BuildingTextView* workshop = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_TRUE(hq && workshop);
    const auto& queue = city->AutoJobClaimer->Queue();
    // Counts how many entries of the claim queue belong to a house, so that a house queued at
    // every refresh would show as more than 1.
    auto queued = [&](const char* house) {
        return std::count_if(queue.begin(), queue.end(),
                             [&](const auto& entry) { return entry.jobHouseUID == house; });
    };
    auto sprite = [](BuildingTextView* label) {
        return label->ProgressIcon->sprite() ? label->ProgressIcon->sprite()->name : std::string("<none>");
    };

    SetNow(15);
    hq->UpdateBarsAndButtons();
    // The build's own icon is used for the headquarters here. The workshop's bar below shows the
    // workshop icon and not the icon named in the craft's row.
    EXPECT_EQ(sprite(hq), "UI_City_Bar_Build");
    EXPECT_FALSE(hq->progressFillPulse->activeSelf());
    // Three runs of 100 s, half done.
    SetNow(150);
    workshop->UpdateBarsAndButtons();
    EXPECT_TRUE(workshop->IsProgressBarShown());
    EXPECT_EQ(sprite(workshop), "UI_City_Bar_Craft");
    // 150 of 300 seconds are done, and the timer shows the 150 that remain over all the runs, not
    // the 50 left in the run under way.
    EXPECT_NEAR(workshop->FillRatio(), 0.5f, 1e-4);
    EXPECT_EQ(workshop->TimerLabel->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(150));
    EXPECT_FALSE(workshop->progressFillPulse->activeSelf());

    SetHouses({House("jh-1", "BLD_HQ", 1, BuildJobRecord("Job_Build_Rig", 0, 30)),
               House("jh-2", "BLD_Crafting_Consumable", 1, job("Boost", "Job_Boost", 1))});
    SetNow(50);
    workshop->UpdateBarsAndButtons();
    EXPECT_TRUE(workshop->IsProgressBarShown());
    EXPECT_TRUE(workshop->progressFillPulse->activeSelf()) << "a boost pulses";
    // A boost shows a pulse instead of a growing fill, so the ratio stays 0 even though a quarter
    // of its 200 seconds has passed. The timer still counts down the remaining 150.
    EXPECT_EQ(workshop->FillRatio(), 0.0f);
    EXPECT_EQ(workshop->TimerLabel->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(150))
        << "over both runs";

    // Ended: the build shows a full bar and stays queued once; the boost hides its bar.
    SetNow(400);
    // Second 400 is past the end of both jobs. Three refreshes ask for the claim three times, and
    // the queue must still hold one entry for each house.
    for (int refresh = 0; refresh < 3; ++refresh) {
        hq->UpdateBarsAndButtons();
        workshop->UpdateBarsAndButtons();
    }
    EXPECT_TRUE(hq->IsProgressBarShown());
    EXPECT_EQ(hq->TimerLabel->text(), "COMPLETED");
    EXPECT_FALSE(workshop->IsProgressBarShown());
    EXPECT_EQ(queued("jh-1"), 1);
    EXPECT_EQ(queued("jh-2"), 1);

    // The craft has no repeats and ended at second 100. The count for jh-2 stays at the 1 the
    // boost left behind, which shows that the craft added nothing.
    SetHouses({House("jh-1", "BLD_HQ", 1),
               House("jh-2", "BLD_Crafting_Consumable", 1, job("Craft", "Job_Craft", 0))});
    workshop->UpdateBarsAndButtons();
    EXPECT_FALSE(workshop->IsProgressBarShown());
    EXPECT_EQ(queued("jh-2"), 1) << "an ended craft waits for the player";
}

// Finishing an upgrade: free, an ended build is claimed and a running one sped up; paid, the first
// currency short in the price's order raises its shortfall and the speed-up waits for it; all
// affordable, the speed-up goes at once; outside an upgrade or without purchase nothing is sent.
TEST_F(CityScene, FinishingAnUpgradeClaimsSpeedsUpOrAsksForTheFirstShortCurrency) {
    // The price names two currencies, coins first and gems second, so the test can see which of
    // them is reported as missing.
    LoadJobs(
        R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "su": "SoftCurrency:50,HardCurrency:5"}])");
    PlaceRigUnderConstruction();
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    std::vector<std::pair<int, std::function<void()>>> offers;
    // Replaces the game's cash offer with one that notes the missing amount and keeps the action
    // to run once it is bought. The function is global and refers to local variables, so it is
    // cleared at the end of the test.
    CurrencyPrompts::ShowCashPackOffer =
        [&](int missing, const std::string&, CurrencyPrompts::Callback action,
            const CurrencyPrompts::ProposalContext&) { offers.emplace_back(missing, std::move(action)); };
    SetNow(0);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_02")->GetBuildingText();
    ASSERT_EQ(label->BuildingState, eJobHouseState::JOBHOUSESTATE_UPGRADING);

    // At second 0 the whole build is still ahead and the full price is asked. The 100 coins cover
    // the 50, while 2 gems against 5 leave 3 missing, which is the amount offered.
    SetBalance("SoftCurrency", 100);
    SetBalance("HardCurrency", 2);
    EXPECT_FALSE(label->OnFinishClicked(false)) << "a price without purchase";
    EXPECT_TRUE(label->OnFinishClicked(true));
    ASSERT_EQ(offers.size(), 1u) << "the gems are short, the coins are not";
    EXPECT_EQ(offers[0].first, 3);
    EXPECT_TRUE(calls->speedUps.empty()) << "nothing before the shortfall is met";
    // Plays the moment the purchase is done. The action sends the speed-up without asking about
    // the price again: the balance here still says 2 gems.
    offers[0].second();
    EXPECT_EQ(calls->speedUps, std::vector<std::string>{"jh-4/b1"});

    SetBalance("HardCurrency", 5);
    EXPECT_TRUE(label->OnFinishClicked(true));
    EXPECT_EQ(calls->speedUps.size(), 2u) << "everything affordable";
    EXPECT_EQ(offers.size(), 1u);

    // Free: inside the free time a running build is sped up, an ended one claimed without a job.
    label->GetCurrentJob()->SpeedUpFreeThreshold = 60;
    // A value that is clearly not 0 shows that the free finish resets the waiting time, just as a
    // claim does.
    label->tipClaimCooldownTime = 500;
    EXPECT_TRUE(label->OnFinishClicked(false));
    EXPECT_EQ(calls->speedUps.size(), 3u);
    EXPECT_EQ(label->tipClaimCooldownTime, 0);
    EXPECT_TRUE(calls->claims.empty());
    SetNow(30);
    // At second 30 the build has ended and there is nothing left to speed up. The same free finish
    // now sends a claim for the house with an empty job id, and the number of speed-ups stays at
    // 3.
    EXPECT_TRUE(label->OnFinishClicked(false));
    EXPECT_EQ(calls->claims, std::vector<std::string>{"jh-4/"});
    EXPECT_EQ(calls->speedUps.size(), 3u);

    label->BuildingState = eJobHouseState::JOBHOUSESTATE_IDLE;
    EXPECT_FALSE(label->OnFinishClicked(true)) << "not upgrading";
    EXPECT_EQ(calls->claims.size(), 1u);
    CurrencyPrompts::ShowCashPackOffer = nullptr;
}

// The label's anchors close in on the building as the world camera's size grows past 30, along the
// curve, down to 0.6 of their first place at 50 and beyond; the headquarters starts from its own.
TEST_F(CityScene, TheLabelsAnchorsFollowTheCityCamerasZoom) {
    CityView* view = Scene();
    BuildingTextView* workshop = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    BuildingTextView* hq = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    Engine::Camera* camera = CityCamController::Instance()->CityCamWorld.Get();
    // The first places are noted before the camera is zoomed. All expected values are worked out
    // from them and not from the place of the step before.
    const Engine::Vector3 right = workshop->AnchorRight->localPosition();
    const Engine::Vector3 head = workshop->AnchorHead->localPosition();
    // The blend runs from 0 at size 30 to 1 at 50 and is held outside that range, so 40 gives a
    // half. The last step goes back from 80 to 35 and must give a quarter, which fails if the
    // anchors are scaled from where they were last instead of from their first place.
    const struct {
        float size;
        float blend;
    } steps[] = {{8, 0}, {30, 0}, {40, 0.5f}, {50, 1}, {80, 1}, {35, 0.25f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.size);
        camera->orthographicSize = s.size;
        Frames(2);
        // The factor is 1 at blend 0 and 0.6 at blend 1. At size 40 it is 0.8 and at size 35 it is
        // 0.9.
        const float k = 1 - 0.4f * s.blend;
        EXPECT_NEAR(workshop->AnchorRight->localPosition().x, right.x * k, 1e-3);
        EXPECT_NEAR(workshop->AnchorHead->localPosition().y, head.y * k, 1e-3);
        EXPECT_NEAR(workshop->VignetteScaleOffset->localScale().x, k, 1e-4);
        // Only the highlight's width and height shrink with the zoom. Its depth scale stays 1.
        EXPECT_EQ(workshop->VignetteScaleOffset->localScale().z, 1.0f);
    }
    EXPECT_EQ(workshop->lastKnownOrthoSize, 35.0f);
    EXPECT_EQ(hq->initialAnchorRightPos, hq->AnchorRightHQ->localPosition());
    // The camera was left at size 35, so the headquarters' anchor has to be at 0.9 of its own
    // starting point, which comes from a separate anchor of the label.
    EXPECT_NEAR(hq->AnchorRight->localPosition().x, hq->AnchorRightHQ->localPosition().x * 0.9f, 1e-3);
}

// A granted collection sounds its currency's clip once; without a shown counter bar the icons fly
// to the inventory button and the supply clip sounds after them. A refused one sounds nothing.
TEST_F(CityScene, ACollectionSoundsItsCurrencysClipAndFliesWhereItCan) {
    BuildFrontEnd();
    ASSERT_NE(top, nullptr);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    auto count = [&](const char* clip) { return std::count(heard.begin(), heard.end(), std::string(clip)); };
    // The clips expected for one granted collection. Oil with its counter hidden is the case that
    // sounds two: its own clip, then the supply clip when the icons have gone to the inventory
    // button. Supply with its counter shown sounds the supply clip once, as its own clip, and a
    // currency without a counter sounds only that one.
    const struct {
        const char* currency;
        int bar; // -1: none
        bool barShown;
        int currencyClips, oilClips, supplyClips;
    } cases[] = {
        {"HardCurrency", TopMenuController::HC, true, 1, 0, 0},
        {"SoftCurrency", TopMenuController::SC, true, 1, 0, 0},
        {"SoftCurrency_Oil", TopMenuController::SCO, true, 0, 1, 0},
        {"SoftCurrency_Oil", TopMenuController::SCO, false, 0, 1, 1},
        {"SoftCurrency_Supply", TopMenuController::TVW, true, 0, 0, 1},
        {"ShardDust", -1, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + (c.barShown ? " shown" : " hidden"));
        // A currency without a counter is marked with -1 and skips this part. For the others the
        // bar's visibility is what decides where the icons go.
        if (c.bar >= 0) {
            ASSERT_TRUE(top->ResourceBars[std::size_t(c.bar)]);
            top->ResourceBars[std::size_t(c.bar)]->gameObject()->SetActive(c.barShown);
        }
        label->currency = c.currency;
        label->collectedCount = 40;
        label->collectedProgress = 0.35f;
        // A fresh record, so that a full history cannot hide a clip.
        OrvCore::OrvSoundPlayer::ResetCounts();
        // Set high so that the refused answer can be seen to leave it alone and the granted one to
        // bring it to 0.
        label->tipClaimCooldownTime = 300;
        label->CollectCallback(false, nullptr);
        EXPECT_TRUE(heard.empty()) << "refused";
        EXPECT_EQ(label->tipClaimCooldownTime, 300);
        label->CollectCallback(true, nullptr);
        EXPECT_EQ(label->tipClaimCooldownTime, 0);
        EXPECT_EQ(count("SFX_City_CollectCurrency"), c.currencyClips);
        EXPECT_EQ(count("SFX_City_CollectOil"), c.oilClips);
        EXPECT_EQ(count("SFX_City_CollectSupply"), c.supplyClips);
        Frames(2);
    }
}

// A craft's count bubble: 0 while nothing can be claimed; once a repeat is done, the repeats done
// for a job of several, -1 for a single run; the tip shows from then on.
TEST_F(CityScene, ACraftsBubbleCountsTheRepeatsDoneOnceItCanBeClaimed) {
    LoadJobs(R"([{"id": "Job_Craft", "t": "Craft", "secs": 100}])");
    // A craft that starts at second 0 with runs of 100 seconds each; 2 repeats give three runs.
    auto craft = [](int repeats) {
        return std::string(R"({"unique_id": "c1", "type": "Craft", "data_id": "Job_Craft", "start_time": )") +
               std::to_string(kStart) + R"(, "duration": 100, "repeats": )" + std::to_string(repeats) + "}";
    };
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1, craft(2))});
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    // The bubble is added by hand and starts hidden, so if it is active after a look, that look
    // has shown it.
    Engine::GameObject* bubble = Engine::GameObject::Create("Bubble", label->transform());
    bubble->SetActive(false);
    label->stackSpawner.Reset(bubble->AddComponent<StackBubbleSpawner>());
    // Without the tip's transitions each look acts at once, with no frame between.
    label->ShowResourceTipTween = {};
    label->HideResourceTipTween = {};
    // At second 50 no run is done and the bubble has 0. At 150 one of three runs is done and at
    // 250 two. A craft without repeats gives -1 at 150, so the bubble can tell a single finished
    // item from a count.
    const struct {
        int repeats;
        std::int64_t at;
        int count;
        BuildingTextView::ResourceTipState tip;
    } steps[] = {{2, 50, 0, BuildingTextView::ResourceTipState::Hide},
                 {2, 150, 1, BuildingTextView::ResourceTipState::Show},
                 {2, 250, 2, BuildingTextView::ResourceTipState::Show},
                 {0, 150, -1, BuildingTextView::ResourceTipState::Show}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.repeats) + " at " + std::to_string(s.at));
        SetHouses(
            {House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1, craft(s.repeats))});
        SetNow(s.at);
        // A waiting time of 0 would make the look be skipped, as right after a claim. With 200
        // every look acts.
        label->tipClaimCooldownTime = 200;
        label->UpdateClaimableResource(false);
        EXPECT_EQ(label->currentTipState, s.tip);
        EXPECT_EQ(label->stackSpawner->startingCount, s.count);
        EXPECT_EQ(bubble->activeSelf(), s.tip == BuildingTextView::ResourceTipState::Show)
            << "shown once claimable";
    }
}

// A building's animated object arrives later than the building, once its art is loaded. The view
// takes it over and fits it to its own state: a placeholder stops the animation and tints every
// sprite grey, a standing building leaves both alone, and either way the child for the working
// effect is remembered.
TEST_F(CityScene, APlaceholdersAnimatedObjectStandsStillInGreyAndBringsItsWorkingEffect) {
    CityView* view = Scene();
    BuildingView* silo = view->GetBuildingViewInSlot("Slot_20_02");
    BuildingView* hq = view->GetBuildingViewInSlot("Slot_10_01");
    ASSERT_TRUE(silo && hq);
    // Makes an object of the expected build: an animation on top, a child that draws a sprite and
    // a hidden child named CRAFTING, which the view finds by that name.
    auto spawn = [](const char* name) {
        Engine::GameObject* anim = Engine::GameObject::Create(name);
        anim->AddComponent<Engine::Animation>();
        Engine::GameObject::Create("Pump", anim->transform())->AddComponent<Engine::SpriteQuad>();
        Engine::GameObject* craft = Engine::GameObject::Create("CRAFTING", anim->transform());
        craft->SetActive(false);
        return anim;
    };
    Engine::GameObject* grey = spawn("SiloAnim");
    silo->GetSpawnedAnim(grey);
    EXPECT_EQ(silo->spawnedAnimObj.Get(), grey);
    EXPECT_FALSE(grey->GetComponent<Engine::Animation>()->enabled()) << "a placeholder stands still";
    EXPECT_EQ(grey->transform()->Find("Pump")->GetComponent<Engine::SpriteQuad>()->color, BuildingView::kLockedAnimTint);
    EXPECT_EQ(silo->craftVFX->name, "CRAFTING");

    Engine::GameObject* lively = spawn("HQAnim");
    hq->GetSpawnedAnim(lively);
    EXPECT_TRUE(lively->GetComponent<Engine::Animation>()->enabled());
    EXPECT_EQ(lively->transform()->Find("Pump")->GetComponent<Engine::SpriteQuad>()->color, Engine::Color::white());
    // A later one replaces it.
    Engine::GameObject* second = spawn("HQAnim2");
    // Handing over a second object must remove the first, or two animations would be drawn over
    // each other.
    hq->GetSpawnedAnim(second);
    Frames(1);
    EXPECT_EQ(hq->spawnedAnimObj.Get(), second);
    // Set by hand, the flag is taken up in the view's next update. The frame after it lets the
    // destruction take effect before the reference is tested.
    hq->LoadBuildingAnim = true;
    hq->OrvUpdate(false, false);
    Frames(1);
    EXPECT_FALSE(hq->spawnedAnimObj) << "the request removes it";
}

// The collect button follows its job as the house holds it now: a reply that repopulates the
// house replaces the job objects, and the next refresh shows the new record's progress; once the
// job is gone the menu closes with its highlight.
TEST_F(CityScene, TheCollectButtonReadsItsJobAnewAfterTheHouseIsRepopulated) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency_Oil"}])");
    LoadJobs(R"([{"id": "Job_Produce_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600, "e": true}])");
    // The same job id with a different start each time. The menu must not hold on to the job
    // object, because setting the houses again replaces it even though the id stays the same.
    const auto produceSince = [](std::int64_t offset) {
        return House("jh-2", "BLD_Crafting_Consumable", 1,
                     R"({"unique_id": "p1", "type": "Produce", "data_id": "Job_Produce_Oil", "start_time": )" +
                         std::to_string(std::int64_t(kStart) + offset) + R"(, "duration": 600})");
    };
    SetHouses({House("jh-1", "BLD_HQ", 1), produceSince(0)});
    // 150 of 600 seconds have passed, a quarter of the 100 oil, so the button shows 25. The row
    // permits an early claim, so the button can collect already but does not yet have the look of
    // a full store.
    SetNow(150);
    CityView* view = Scene();
    view->InstantiateBuildingMenuAtSlot("Slot_10_03");
    ASSERT_TRUE(view->BuildingMenuObj);
    BuildingMenuItemView* item = MenuButton(view, "BuildingMenuButton_Collect");
    ASSERT_NE(item, nullptr);
    Frames(1);
    EXPECT_EQ(item->val_RewardAmt->text(), "25");
    EXPECT_TRUE(item->canClaimProduce);
    EXPECT_FALSE(item->fullBackground->activeSelf());
    BuildingMenuItemView* info = MenuButton(view, "BuildingMenuButton_Info");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->img_Icon->sprite());
    EXPECT_EQ(info->img_Icon->sprite()->name, "UI_City_Menu_Info");
    EXPECT_TRUE(info->img_Icon->enabled());
    EXPECT_EQ(info->transform()->localPosition(), item->transform()->localPosition() + view->BuildingMenuObj->GetComponent<BuildingMenuView>()->LocalDelta)
        << "one step along from the collect button";

    // The same job comes back from the server, started earlier: full now.
    SetHouses({House("jh-1", "BLD_HQ", 1), produceSince(-600)});
    // The button looks again about once a second, so a little more than one second is stepped. The
    // new start lies 600 seconds before the fixed one, so 750 seconds have passed and the amount
    // stops at 100.
    world.StepSeconds(1.1f);
    EXPECT_EQ(item->val_RewardAmt->text(), "100");
    EXPECT_TRUE(item->fullBackground->activeSelf()) << "ready to collect";
    EXPECT_EQ(item->val_ButtonName->color(), item->clr_Collect);
    EXPECT_FALSE(item->grayDownCover->activeSelf());

    // At the storage cap a started job shows the storage-full look instead.
    SetBalance("SoftCurrency_Oil", 500);
    // The cap is kept as a balance of its own beside the currency's. With 500 of 500 in store the
    // player has no room, and that look replaces the ready one though the job is still full.
    SetBalance("SoftCurrency_Oil_CurrentMax", 500);
    world.StepSeconds(1.1f);
    EXPECT_TRUE(item->errorBackground->activeSelf());
    EXPECT_FALSE(item->fullBackground->activeSelf());

    // The house no longer runs the job: the button closes the menu.
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1)});
    // One look to notice that the job is gone and two frames for the menu to be removed.
    world.StepSeconds(1.1f);
    Frames(2);
    EXPECT_FALSE(view->BuildingMenuObj);
}

// The finish button of a building under construction prices the speed-up in its currency and
// closes the menu within a second once the building no longer builds.
TEST_F(CityScene, TheFinishButtonPricesTheSpeedUpAndClosesTheMenuOnceTheBuildingStands) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "HardCurrency"}])");
    PlaceRigUnderConstruction();
    // Fewer gems than the job's row asks, so the price text is made for a player who cannot pay.
    SetBalance("HardCurrency", 3);
    SetNow(10);
    CityView* view = Scene();
    view->InstantiateBuildingMenuAtSlot("Slot_10_02");
    BuildingMenuItemView* finish = MenuButton(view, "BuildingMenuButton_Complete");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(MenuButton(view, "BuildingMenuButton_Info"), nullptr) << "a first construction offers only its finish";
    Frames(1);
    EXPECT_EQ(finish->val_ButtonName->text(), OrvCore::OrvLocalization::Get("!!BUTTON_FINISH"));
    EXPECT_TRUE(finish->costAmtRoot->activeSelf());
    // The expected price is taken from the job at the same clock time and not written as a number,
    // so the test checks that the button agrees with the job whatever share of the time is left.
    const Orv::Jobs::LatentJob* build = city->city.GetJobHouse("Slot_10_02")->GetCurrentJob();
    ASSERT_NE(build, nullptr);
    const auto costs = build->GetSpeedUpCosts();
    ASSERT_TRUE(costs && !costs->empty());
    // The button shows the last currency of the price. The test after this one covers what happens
    // when that one comes to nothing.
    const int price = costs->back().second;
    EXPECT_GE(price, 1);
    EXPECT_EQ(finish->val_CostAmt->text(), UIButtonArt::FormatPriceText(price, 3, true, "HardCurrency", {}, false));
    EXPECT_TRUE(finish->purchaseBackground->activeSelf());

    // The construction is done and claimed: the next refresh closes the menu.
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1), House("jh-4", "BLD_Oil_Rig", 1)});
    OrvCore::JobHouseEventArgs done{city->city.GetJobHouse("Slot_10_02")};
    done.CurrentState = eJobHouseState::JOBHOUSESTATE_UPGRADING;
    done.NewState = eJobHouseState::JOBHOUSESTATE_IDLE;
    // The notice brings the view out of its construction state. The menu is not closed by it
    // directly but by the button's next look, for which the second is stepped below.
    city->EventManager.FireEventJobHouseUpdated(done);
    Frames(2);
    world.StepSeconds(1.1f);
    Frames(2);
    EXPECT_FALSE(view->BuildingMenuObj);
}

// A speed-up in two currencies whose last comes to nothing prices the finish in the other one,
// with that currency's own balance; when both come to nothing the finish is free.
TEST_F(CityScene, TheFinishButtonShowsTheAmountWithItsOwnCurrency) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "HardCurrency"}, {"CurrencyID": "SoftCurrency"}])");
    const struct Case {
        const char* speedUp;
        bool free;
    } cases[] = {{"HardCurrency:5,SoftCurrency:0", false}, {"HardCurrency:0,SoftCurrency:0", true}};
    for (const Case& c : cases) {
        // The job is loaded anew for each case and the rig is placed again after it, so that the
        // house's job reads the new price. The scene is built anew as well.
        LoadJobs(
            std::string(
                R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:5000", "su": ")") +
            c.speedUp + R"("}])");
        PlaceRigUnderConstruction();
        SetBalance("HardCurrency", 3);
        SetBalance("SoftCurrency", 9000);
        SetNow(10);
        CityView* view = Scene();
        view->InstantiateBuildingMenuAtSlot("Slot_10_02");
        BuildingMenuItemView* finish = MenuButton(view, "BuildingMenuButton_Complete");
        ASSERT_NE(finish, nullptr) << c.speedUp;
        Frames(1);
        const auto costs = city->city.GetJobHouse("Slot_10_02")->GetCurrentJob()->GetSpeedUpCosts();
        ASSERT_TRUE(costs && costs->size() == 2u) << c.speedUp;
        // The last currency of the price is 0 in both cases, so the button has to fall back to the
        // first. Its text must be made with the 3 gems and not with the 9000 coins, or a price the
        // player cannot pay would look affordable.
        const int price = costs->front().second;
        EXPECT_EQ(price >= 1, !c.free) << c.speedUp;
        EXPECT_EQ(finish->val_CostAmt->text(),
                  c.free ? OrvCore::OrvLocalization::Get("!!FREE")
                         : UIButtonArt::FormatPriceText(price, 3, true, "HardCurrency", {}, false))
            << c.speedUp;
    }
}

// A button's action: a blocked one only explains itself, a collect with nothing to collect does
// nothing at all; every other action clicks and closes the menu, the panels' actions keeping the
// building lit.
TEST_F(CityScene, TheMenuButtonsActAndCloseTheMenuByTheirKind) {
    // A probe screen registered under the crafting hub's name, so that queuing the hub leaves a
    // screen whose parameters can be read.
    RegisterScreen<Probe<76>>(CraftingHubScreen::kShortName);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    // A highlight with short fades made by hand, starting invisible. The ten frames stepped after
    // opening a menu are enough for it to come up.
    Engine::GameObject* lit = ScreenLayout::Box("Vignette", label->transform(), {0, 0}, {100, 100});
    label->ShowVignetteTween.Reset(ScreenLayout::Fade(lit, label->transform(), "ShowVignette", true, 0.1f, false));
    label->HideVignetteTween.Reset(ScreenLayout::Fade(lit, label->transform(), "HideVignette", false, 0.1f, false));
    label->vignetteCancasGroup.Reset(lit->GetComponent<Engine::CanvasGroup>());
    label->vignetteCancasGroup->SetAlpha(0);
    using M = BuildingMenuView;
    // Only a button that really acts both clicks and closes. The upgrade and info rows leave the
    // building lit because a panel for it follows, while the craft row and the one without an
    // action put the highlight away with the menu.
    const struct Case {
        const char* what;
        int type;
        bool blocked, canClaim;
        bool closes, lit;
    } cases[] = {
        {"blocked upgrade", M::BUILDINGMENUITEM_UPGRADE, true, false, false, true},
        {"collect with nothing to collect", M::BUILDINGMENUITEM_CLAIM, false, false, false, true},
        {"upgrade", M::BUILDINGMENUITEM_UPGRADE, false, false, true, true},
        {"info", M::BUILDINGMENUITEM_INFO, false, false, true, true},
        {"craft", M::BUILDINGMENUITEM_CRAFT, false, false, true, false},
        {"no action", M::BUILDINGMENUITEM_MOVE, false, false, true, false},
    };
    for (const Case& c : cases) {
        view->InstantiateBuildingMenuAtSlot("Slot_10_03");
        Frames(10);
        BuildingMenuItemView* item = MenuButton(view, "BuildingMenuButton_Info");
        ASSERT_NE(item, nullptr) << c.what;
        // The id is copied before the click, since the button is destroyed with its menu and the
        // craft check further down still needs it.
        const std::string uid = item->UniqueId;
        ASSERT_TRUE(label->isVignetteShown()) << c.what;
        // The info button is given another type before the click, so every action can be tried on
        // the one button this building has for certain.
        item->buildingMenuItemType = c.type;
        item->isActionBlocked = c.blocked;
        item->tooltipString = c.blocked ? "!!CITY_BLD_UPGRADEPROHIBITED_CONSUMABLECRAFTING" : "";
        item->canClaimProduce = c.canClaim;
        OrvCore::OrvSoundPlayer::ResetCounts();
        item->OnClick();
        Frames(10);
        EXPECT_EQ(!OrvCore::OrvSoundPlayer::heardClips().empty(), c.closes) << c.what << ": the click";
        EXPECT_EQ(!view->BuildingMenuObj, c.closes) << c.what;
        EXPECT_EQ(label->isVignetteShown(), c.lit) << c.what;
        EXPECT_EQ(label->isMenuOpen, !c.closes) << c.what;
        // Two of the rows leave the menu open. It is cleared here so that the next row opens a
        // fresh one.
        if (view->BuildingMenuObj) {
            view->ClearActiveBuildingMenu();
        }
        Settle();
        if (c.type == M::BUILDINGMENUITEM_CRAFT) {
            UIScreen* hub = manager->GetScreen(CraftingHubScreen::kShortName);
            ASSERT_NE(hub, nullptr) << "the crafting hub is queued";
            ASSERT_TRUE(hub->InfoParam);
            EXPECT_EQ(hub->InfoParam->TryGet<std::string>("infoSlotId"), "Slot_10_03");
            EXPECT_EQ(hub->InfoParam->TryGet<std::string>("infoUniqueId"), uid);
            hub->Close();
            Settle();
        }
        // Puts away the highlight that some rows leave on and waits out the fade, because the next
        // row starts by checking that its own menu turned it on.
        label->ToggleVignette(false, false);
        Frames(30);
    }
}

// The collect popup: one reward tile per collected currency, in the order first met; on the
// server's answer every tile flies to its counter as shown (what was paid is the counters' to
// show) and the counters stay held until 0.7 s after the answer.
TEST_F(CityScene, TheCollectPopupFliesEveryShownTileToItsCounter) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
        {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "SoftCurrency_Supply"}])");
    // Four productions of 600 seconds, all over by second 900. The last pays a currency without a
    // row in the currency table, so it can have no tile.
    LoadJobs(R"([{"id": "Job_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600, "e": true},
                 {"id": "Job_Supply", "t": "Produce", "r": "SoftCurrency_Supply:50", "secs": 600, "e": true},
                 {"id": "Job_Coins", "t": "Produce", "r": "SoftCurrency:30", "secs": 600, "e": true},
                 {"id": "Job_Mystery", "t": "Produce", "r": "NoSuchCurrency:5", "secs": 600, "e": true}])");
    const auto produce = [](const std::string& uid, const std::string& row) {
        return R"({"unique_id": ")" + uid + R"(", "type": "Produce", "data_id": ")" + row + R"(", "start_time": )" +
               std::to_string(kStart) + R"(, "duration": 600})";
    };
    struct Case {
        const char* name;
        std::vector<std::string> houses;
        std::vector<std::pair<std::string, int>> tiles;      // shown, in order
        std::vector<std::pair<std::string, long long>> paid; // the server's answer
        std::vector<std::string> flown;                      // the fly lines, in order
    };
    // In the first case two rigs of 100 each share one tile of 200. In the second the tiles follow
    // the order of the houses and the unknown currency is left out. The server's answer differs on
    // purpose, 90 oil and 0 coins, and the flights must still carry the amounts the tiles showed.
    const std::vector<Case> cases = {
        {"one currency from two buildings",
         {House("a", "BLD_Oil_Rig", 1, produce("p1", "Job_Oil")), House("b", "BLD_Oil_Rig", 1, produce("p2", "Job_Oil"))},
         {{"SoftCurrency_Oil", 200}},
         {{"SoftCurrency_Oil", 200}},
         {"city collect fly SoftCurrency_Oil 200"}},
        {"three currencies, one without a row, the server paying less oil and no coins",
         {House("a", "BLD_Oil_Rig", 1, produce("p1", "Job_Oil")), House("b", "BLD_Silo", 1, produce("p2", "Job_Supply")),
          House("c", "BLD_Silo", 1, produce("p3", "Job_Mystery")), House("d", "BLD_HQ", 1, produce("p4", "Job_Coins"))},
         {{"SoftCurrency_Oil", 100}, {"SoftCurrency_Supply", 50}, {"SoftCurrency", 30}},
         {{"SoftCurrency_Oil", 90}, {"SoftCurrency_Supply", 50}, {"SoftCurrency", 0}, {"Unknown", 7}},
         {"city collect fly SoftCurrency_Oil 100", "city collect fly SoftCurrency_Supply 50",
          "city collect fly SoftCurrency 30"}},
    };
    BuildFrontEnd();
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    SetNow(900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHouses(c.houses);
        Push(CityCollectPopup::kShortName);
        auto* popup = Engine::FindObjectOfType<CityCollectPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->itemRewards, c.tiles);
        ASSERT_EQ(popup->itemCollection.size(), c.tiles.size());
        EXPECT_EQ(popup->iconFlyTweens.size(), c.tiles.size());
        EXPECT_FALSE(popup->EmptyStateMessage->activeSelf());

        popup->OnClickClaim();
        EXPECT_TRUE(top->isAnimatingCurrency) << "the counters wait for the icons";
        // Listening starts after the click and before the answer, so the list holds the lines of
        // the flight and none from the popup's opening.
        std::vector<std::string> lines;
        const auto listening = Engine::Journey::lineLogged().Subscribe([&lines](const std::string& line) {
            if (line.starts_with("city collect ")) {
                lines.push_back(line);
            }
        });
        // The totals must be in place before the answer is played, since the popup reacts to the
        // callback at once.
        city->lastCollectedTotals = c.paid;
        calls->lastCallback(true, nullptr);
        std::vector<std::string> flown;
        for (const std::string& line : lines) {
            if (line.starts_with("city collect fly ")) {
                flown.push_back(line);
            }
        }
        EXPECT_EQ(flown, c.flown);
        EXPECT_GT(CityCollectPopup::FlightProgress(), -0.01f);
        // Six frames are about a tenth of a second, well inside the 0.7 s flight, so the tiles are
        // on their way and the counters must still be held.
        Frames(6);
        EXPECT_TRUE(top->isAnimatingCurrency);
        for (const auto& [currency, amount] : c.tiles) {
            // On its way the tile shrinks as its scale tween says, whatever its counter's scale.
            Engine::GameObject* tile = Engine::GameObject::Find("Reward_" + currency);
            ASSERT_NE(tile, nullptr) << currency;
            Engine::Transform* fly = tile->transform()->Find("IconFlyTween");
            ASSERT_NE(fly, nullptr);
            auto* shrink = fly->gameObject()->GetComponent<TweenScale>();
            ASSERT_NE(shrink, nullptr);
            EXPECT_LT(tile->transform()->localScale().x, 1.0f) << currency;
            EXPECT_FLOAT_EQ(tile->transform()->localScale().x, shrink->value().x) << currency;
        }
        // 0.7 s of frames at 60 a second and a little more, then the flight has landed.
        Frames(60);
        // The frames before this give the flight a full second. The landings are counted from the
        // lines already gathered, so the listener can go before the checks.
        Engine::Journey::lineLogged().Unsubscribe(listening);
        EXPECT_FALSE(top->isAnimatingCurrency) << "the counters count again";
        std::size_t landed = 0;
        for (const std::string& line : lines) {
            landed += line.starts_with("city collect landed ") ? 1 : 0;
        }
        EXPECT_EQ(landed, c.flown.size());
        EXPECT_EQ(Engine::FindObjectOfType<CityCollectPopup>(), nullptr) << "the popup closed";
        for (const auto& [currency, amount] : c.tiles) {
            // The tiles are moved out of the popup for their flight and would not vanish with it.
            // Each has to be destroyed on landing.
            EXPECT_EQ(Engine::GameObject::Find("Reward_" + currency), nullptr) << currency << " left on screen";
        }
    }

    // A popup closed while its claim waits for the answer lets the counters go.
    SetHouses({House("a", "BLD_Oil_Rig", 1, produce("p1", "Job_Oil"))});
    Push(CityCollectPopup::kShortName);
    auto* popup = Engine::FindObjectOfType<CityCollectPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnClickClaim();
    EXPECT_TRUE(top->isAnimatingCurrency);
    // Closing before the answer has to release the counters, because no flight will come to do it.
    // The late answer is then played to a popup that is gone and must not hold them again.
    Close();
    EXPECT_FALSE(top->isAnimatingCurrency) << "held by a popup that is gone";
    calls->lastCallback(true, nullptr);
    EXPECT_FALSE(top->isAnimatingCurrency);
}

// Each tile sounds its currency as it is made and aims at its counter (experience at the team
// button); a building whose claimable job is a craft or a boost adds nothing.
TEST_F(CityScene, TheCollectPopupSoundsEachTileAndAimsItAtItsCounter) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "SoftCurrency_Oil"},
        {"CurrencyID": "SoftCurrency_Supply"}, {"CurrencyID": "XP_Team"}])");
    LoadJobs(R"([{"id": "Job_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600},
                 {"id": "Job_Supply", "t": "Produce", "r": "SoftCurrency_Supply:50", "secs": 600},
                 {"id": "Job_XP", "t": "Produce", "r": "XP_Team:10", "secs": 600},
                 {"id": "Job_Craft", "t": "Craft", "secs": 600}, {"id": "Job_Boost", "t": "Boost", "secs": 600}])");
    // All the jobs start at second 0 and run 600 seconds, so at 900 the craft and the boost are as
    // ready as the productions. They are left out because of their kind and not because of their
    // time.
    const auto job = [](const std::string& uid, const std::string& type, const std::string& row) {
        return R"({"unique_id": ")" + uid + R"(", "type": ")" + type + R"(", "data_id": ")" + row +
               R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": 600})";
    };
    BuildFrontEnd();
    SetNow(900);
    SetHouses({House("a", "BLD_Oil_Rig", 1, job("p1", "Produce", "Job_Oil")),
               House("c", "BLD_Crafting_Consumable", 1, job("c1", "Craft", "Job_Craft")),
               House("b", "BLD_Silo", 1, job("p2", "Produce", "Job_Supply")),
               House("x", "BLD_Crafting_Consumable", 1, job("b1", "Boost", "Job_Boost")),
               House("d", "BLD_HQ", 1, job("p3", "Produce", "Job_XP"))});
    OrvCore::OrvSoundPlayer::ResetCounts();
    Push(CityCollectPopup::kShortName);
    auto* popup = Engine::FindObjectOfType<CityCollectPopup>();
    ASSERT_NE(popup, nullptr);
    // The craft and the boost stand between the productions in the list of houses, so the order of
    // the tiles also shows that skipping them does not end the walk.
    EXPECT_EQ(popup->itemRewards, (std::vector<std::pair<std::string, int>>{
                                      {"SoftCurrency_Oil", 100}, {"SoftCurrency_Supply", 50}, {"XP_Team", 10}}));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              (std::vector<std::string>{"SFX_City_CollectOil", "SFX_City_CollectSupply", "SFX_City_CollectCurrency"}));
    ASSERT_EQ(popup->itemCollection.size(), 3u);
    // Reads the target of the tile's move tween. It gives null when the tile has no flight or no
    // move, so a missing tween fails the comparison and does not crash.
    const auto aim = [&](std::size_t i) {
        Engine::Transform* fly = popup->itemCollection[i]->transform()->Find("IconFlyTween");
        auto* move = fly ? fly->gameObject()->GetComponent<TweenTransform>() : nullptr;
        return move ? move->to.Get() : nullptr;
    };
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(bottom->TeamButton, nullptr);
    // The third tile is the experience, which has no counter in the top bar and so flies to the
    // bottom menu.
    EXPECT_EQ(aim(2), bottom->TeamButton->transform()) << "experience flies to the team";
    EXPECT_EQ(aim(0), CityCollectPopup::FlyTarget("SoftCurrency_Oil"));
    EXPECT_NE(aim(0), nullptr);
    Close();
}

// A tile destroyed while its tween cannot run never calls back: the flight still ends, the landed
// tiles go, and the top menu runs nothing of it any longer.
TEST_F(CityScene, TheCollectFlightEndsWhenATileIsLostInFlight) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "SoftCurrency_Supply"}])");
    LoadJobs(R"([{"id": "Job_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600, "e": true},
                 {"id": "Job_Supply", "t": "Produce", "r": "SoftCurrency_Supply:50", "secs": 600, "e": true}])");
    const auto produce = [](const std::string& uid, const std::string& row) {
        return R"({"unique_id": ")" + uid + R"(", "type": "Produce", "data_id": ")" + row +
               R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": 600})";
    };
    BuildFrontEnd();
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    SetNow(900);
    SetHouses({House("a", "BLD_Oil_Rig", 1, produce("p1", "Job_Oil")),
               House("b", "BLD_Silo", 1, produce("p2", "Job_Supply"))});
    Push(CityCollectPopup::kShortName);
    auto* popup = Engine::FindObjectOfType<CityCollectPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->itemCollection.size(), 2u);
    // The number of routines running on the top menu before the claim. The flight runs there, as
    // the popup closes meanwhile, and afterwards the number must be the same again.
    const int routines = top->RunningRoutineCount();
    std::vector<std::string> landed;
    const auto listening = Engine::Journey::lineLogged().Subscribe([&landed](const std::string& line) {
        if (line.starts_with("city collect landed ")) {
            // The prefix is 20 characters long, so this cuts out the currency's name up to the
            // next space. If no space follows, the rest of the line is taken.
            landed.push_back(line.substr(20, line.find(' ', 20) - 20));
        }
    });
    popup->OnClickClaim();
    city->lastCollectedTotals = {{"SoftCurrency_Oil", 100}, {"SoftCurrency_Supply", 50}};
    // The fly canvas is hidden as the tiles take off, and one tile is torn down meanwhile: a
    // tween that never ran ends with no call back.
    ASSERT_TRUE(top->FlyIconCanvasRef);
    // The tiles fly on this canvas. While it is hidden their tweens cannot run, so the tile
    // destroyed below has not moved and its tween has nothing to report.
    top->FlyIconCanvasRef->SetActive(false);
    calls->lastCallback(true, nullptr);
    // Makes sure that the second tile is the supply before it is destroyed. The only landing
    // expected later is the oil's.
    ASSERT_EQ(popup->itemRewards[1].first, "SoftCurrency_Supply");
    Engine::Ref<ItemTileScript> lost = popup->itemCollection[1];
    ASSERT_TRUE(lost);
    Engine::Object::DestroyImmediate(lost->gameObject());
    top->FlyIconCanvasRef->SetActive(true);
    // One and a half seconds at 60 frames a second, more than twice the length of the flight.
    // Waiting for the lost tile's call would keep the routine and the counters' hold alive past
    // this point.
    Frames(90);
    Engine::Journey::lineLogged().Unsubscribe(listening);
    EXPECT_EQ(landed, std::vector<std::string>{"SoftCurrency_Oil"});
    EXPECT_EQ(top->RunningRoutineCount(), routines) << "the flight's routine still waits";
    EXPECT_FALSE(top->isAnimatingCurrency);
    EXPECT_EQ(Engine::GameObject::Find("Reward_SoftCurrency_Oil"), nullptr) << "the landed tile stays";
    EXPECT_FLOAT_EQ(CityCollectPopup::FlightProgress(), 1.0f);
}

// With nothing ready the popup says so and counts down to the end of the last production; at
// the end it says nothing is ready and stops counting.
TEST_F(CityScene, TheCollectPopupCountsDownWhenNothingIsReady) {
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency_Oil"}])");
    LoadJobs(R"([{"id": "Job_Slow", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600}])");
    // Works back from the wanted end: with a length of 600 seconds, an end at 990 means a start at
    // 390. At second 900 the production is 510 seconds old and 90 remain.
    const auto running = [](const std::string& uid, std::int64_t endsAt) {
        return R"({"unique_id": ")" + uid + R"(", "type": "Produce", "data_id": "Job_Slow", "start_time": )" +
               std::to_string(kStart + endsAt - 600) + R"(, "duration": 600})";
    };
    BuildFrontEnd();
    SetNow(900);
    SetHouses({House("a", "BLD_Oil_Rig", 1, running("p1", 990))});
    Push(CityCollectPopup::kShortName);
    auto* popup = Engine::FindObjectOfType<CityCollectPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->itemCollection.empty()) << "a store that allows no early claim is not ready";
    EXPECT_TRUE(popup->EmptyStateMessage->activeSelf());
    EXPECT_EQ(popup->remainingTime, 90);
    EXPECT_EQ(popup->val_Timer->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(90));
    EXPECT_TRUE(popup->val_Timer->gameObject()->activeSelf());
    EXPECT_TRUE(popup->lbl_Timer->gameObject()->activeSelf());
    // The timer with its caption and the plain description exclude each other. While there is
    // something to wait for the description is hidden, and at 0 they change places.
    EXPECT_FALSE(popup->val_Desc->gameObject()->activeSelf());

    SetNow(930);
    Frames(1);
    EXPECT_EQ(popup->val_Timer->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(60)) << "counted each frame";
    SetNow(990);
    Frames(1);
    EXPECT_EQ(popup->remainingTime, 0);
    EXPECT_TRUE(popup->val_Desc->gameObject()->activeSelf());
    EXPECT_FALSE(popup->val_Timer->gameObject()->activeSelf());
    EXPECT_FALSE(popup->lbl_Timer->gameObject()->activeSelf());

    // Once at 0 the popup no longer looks: a production begun since is not counted.
    SetHouses({House("a", "BLD_Oil_Rig", 1, running("p2", 990 + 300))});
    // The new production has 300 seconds to go, but reaching 0 ended the counting, so the number
    // stays at 0 until the popup is opened again.
    Frames(2);
    EXPECT_EQ(popup->remainingTime, 0);
    Close();
}

// The upgrade panel sounds a regular upgrade's start and any upgrade's end, and nothing for a
// change of another building; it takes the building's highlight away when it closes, whether the
// player taps outside it, closes it or moves the building.
TEST_F(CityScene, TheUpgradePanelSoundsTheUpgradeAndTakesTheHighlightAway) {
    CityView* view = Scene();
    UpgradeBuildingPanel::RegisterTemplate();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    // The label's template draws no highlight of its own: it gets one that fades in and out.
    Engine::GameObject* lit = ScreenLayout::Box("Vignette", label->transform(), {0, 0}, {100, 100});
    // Both fades work on the same box and take a tenth of a second. The alpha is set to 0 below,
    // so the highlight counts as hidden until a test turns it on.
    label->ShowVignetteTween.Reset(ScreenLayout::Fade(lit, label->transform(), "ShowVignette", true, 0.1f, false));
    label->HideVignetteTween.Reset(ScreenLayout::Fade(lit, label->transform(), "HideVignette", false, 0.1f, false));
    label->vignetteCancasGroup.Reset(lit->GetComponent<Engine::CanvasGroup>());
    label->vignetteCancasGroup->SetAlpha(0);
    // Opens the panel for the workshop as the ring would, with the building already lit. The check
    // inside makes sure that opening the panel alone does not take the highlight away.
    const auto open = [&](UpgradeBuildingPanel::PanelType type) {
        label->ToggleVignette(true, false);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(UpgradeBuildingPanel::infoSlotId, std::string("Slot_10_03"));
        info->Set(UpgradeBuildingPanel::infoUniqueId, std::string("jh-2"));
        info->Set(UpgradeBuildingPanel::infoPanelType, int(type));
        Push(UpgradeBuildingPanel::kShortName, info);
        auto* panel = dynamic_cast<UpgradeBuildingPanel*>(manager->TopScreen());
        EXPECT_TRUE(label->isVignetteShown()) << "the building stays lit under its panel";
        return panel;
    };

    UpgradeBuildingPanel* panel = open(UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    using S = eJobHouseState;
    OrvCore::JobHouseEventArgs other{city->city.GetJobHouse("Slot_10_01")};
    other.CurrentState = S::JOBHOUSESTATE_IDLE;
    other.NewState = S::JOBHOUSESTATE_UPGRADING;
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The panel is told directly about a change at the headquarters. It belongs to Slot_10_03 and
    // must keep silent, since every open panel hears the changes of all houses.
    panel->OnJobHouseUpdated(other);
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().empty()) << "another building's change";
    // The same notice is used for the start and the end of the upgrade by turning its two states
    // round. The two clips have to come in that order.
    OrvCore::JobHouseEventArgs own{city->city.GetJobHouse("Slot_10_03")};
    own.CurrentState = S::JOBHOUSESTATE_IDLE;
    own.NewState = S::JOBHOUSESTATE_UPGRADING;
    panel->OnJobHouseUpdated(own);
    own.CurrentState = S::JOBHOUSESTATE_UPGRADING;
    own.NewState = S::JOBHOUSESTATE_IDLE;
    panel->OnJobHouseUpdated(own);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              (std::vector<std::string>{"SFX_City_BuildingUpgradeStarted", "SFX_City_BuildingUpgraded"}));
    Settle();
    Frames(30);
    EXPECT_NE(manager->TopScreen(), panel) << "a started upgrade closes the panel";
    EXPECT_FALSE(label->isVignetteShown());

    // Each way of leaving the panel is tried on a freshly opened one. The outside tap only sets a
    // mark and the panel closes a frame later, so the check within that case looks at the mark and
    // the common checks wait for the close.
    const struct Case {
        const char* how;
        std::function<void(UpgradeBuildingPanel&)> close;
    } cases[] = {
        {"outside tap",
         [](UpgradeBuildingPanel& p) {
             ASSERT_TRUE(p.popupFrame && p.popupFrame->backgroundCloseButton);
             p.popupFrame->backgroundCloseButton->onClick.Invoke();
             EXPECT_TRUE(p.closeOnFocus) << "the tap closes on the panel's next frame on top";
         }},
        {"close button",
         [](UpgradeBuildingPanel& p) {
             ASSERT_TRUE(p.popupFrame && p.popupFrame->buttonClose);
             p.popupFrame->buttonClose->onClick.Invoke();
         }},
        {"back key", [](UpgradeBuildingPanel& p) { p.Back(); }},
        {"close", [](UpgradeBuildingPanel& p) { p.CloseScreen(); }},
        {"move", [](UpgradeBuildingPanel& p) { p.OnMoveClick(); }}, // last: the panel waits under the move
    };
    for (const Case& c : cases) {
        panel = open(UpgradeBuildingPanel::PanelType::Info);
        ASSERT_NE(panel, nullptr) << c.how;
        c.close(*panel);
        Settle();
        Frames(30);
        EXPECT_FALSE(label->isVignetteShown()) << c.how;
        // A move does not close the panel but hides it until the move is over, so only the
        // highlight is checked for it.
        if (std::string(c.how) != "move") {
            EXPECT_NE(manager->TopScreen(), panel) << c.how << " closes the panel";
        }
    }
}

// The upgrade panel over an upgradable oil rig: one cost tile per currency of the upgrade, the
// regular button priced by its duration, the instant one by its currency (the shortfall's
// conversion added when the player can pay both), free under the free threshold.
class UpgradePanelScene : public CityScene {
protected:
    // Runs the base setup first and then replaces its jobs, buildings, houses and plots. The scene
    // is built here too, so the tests of this class start with a standing city and open the panel
    // straight away.
    void SetUp() override {
        CityScene::SetUp();
        // The upgrade to level 2 costs 1500 coins and 20 oil and takes an hour; finishing it at
        // once costs 50 gems.
        LoadJobs(R"([{"id": "Job_Up_Rig", "t": "Build", "secs": 3600, "c": "SoftCurrency:1500,SoftCurrency_Oil:20",
                      "su": "HardCurrency:50"}])");
        LoadBuildings(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01"},
          {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
           "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01"},
          {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "desc": "!!BLD_OIL_RIG_DESC", "a": "BLD_OilRig_01"},
          {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "a": "BLD_OilRig_01", "j": "Job_Up_Rig"}])");
        EconomyTest::LoadParams(R"({"Parameter": "FirstFTUEQuest", "Value": "Q_1"})"); // the conversions' host
        // The only conversion in the store: 10 gems for a pack of 500 coins. Missing coins are
        // therefore priced in whole packs, and 1500 of them come to 30 gems.
        Reload(StoreDataManager::Instance(), R"([
            {"PackageID": "Store_SoftCurrency_1", "Conversion": true, "Convert_Currency_From": "HardCurrency",
             "CurrencyCountFrom": 10, "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 500}])");
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SoftCurrency_Oil"}])");
        SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1),
                   House("jh-4", "BLD_Oil_Rig", 1)});
        city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
          "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
          "Slot_10_02": {"slot_type": "Production", "item_id": "jh-4"},
          "Slot_10_03": {"slot_type": "Workshop", "item_id": "jh-2"}}})").as_object());
        Scene();
        UpgradeBuildingPanel::RegisterTemplate();
    }
    // The gates and the free threshold are shared by the whole process, and some tests here change
    // them. They are put back before the base fixture takes the city down.
    void TearDown() override {
        FeatureGateDataManager::Instance().Unload();
        CityParamsDataManager::Instance().SpeedUpFreeThreshold = 0;
        CityScene::TearDown();
    }
    // Opens the panel for a plot, its house and a type, and returns it if it is the top screen.
    // Otherwise the result is null, so the tests assert on it first. The plot and the house must
    // belong together, since the panel is given both.
    UpgradeBuildingPanel* Open(const char* slot, const char* uid, UpgradeBuildingPanel::PanelType type) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(UpgradeBuildingPanel::infoSlotId, std::string(slot));
        info->Set(UpgradeBuildingPanel::infoUniqueId, std::string(uid));
        info->Set(UpgradeBuildingPanel::infoPanelType, int(type));
        Push(UpgradeBuildingPanel::kShortName, info);
        return dynamic_cast<UpgradeBuildingPanel*>(manager->TopScreen());
    }
    static std::string PriceOf(const UIButtonArt* art) { return art->val_PurchaseCost->text(); }
};

TEST_F(UpgradePanelScene, CostTilesAndButtonPricesFollowTheUpgradeAndTheBalances) {
    FeatureGateDataManager::Instance().Load(R"([{"id": "instant_auto_convert", "a": true, "f": true}])");
    // The oil covers its 20, and no coins are set, so all 1500 are short. With 80 gems the player
    // can pay exactly the 30 for the coins and the 50 for the speed-up.
    SetBalance("SoftCurrency_Oil", 30);
    SetBalance("HardCurrency", 80);
    ASSERT_TRUE(FeatureGateManager::IsFeatureActive("instant_auto_convert"));
    // Checks the conversion on its own first. If the store's rows changed, this line would fail
    // before the button's price does.
    ASSERT_EQ(CityUpsellPopup::MultiPurchaseProcess({{"SoftCurrency", 1500}}, nullptr).HCCost, 30);
    UpgradeBuildingPanel* panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->BuildCosts.size(), 2u);
    const auto tileText = [](const Engine::Ref<Engine::GameObject>& tile) {
        return tile->GetComponentInChildren<Engine::TextLabel>(true)->text();
    };
    // The second argument is the player's balance, 0 coins here and 30 oil in the next line, since
    // the text depends on whether the player can afford the price.
    EXPECT_EQ(tileText(panel->BuildCosts[0]), UIButtonArt::FormatPriceText(1500, 0, true, "SoftCurrency", {}, false));
    EXPECT_EQ(tileText(panel->BuildCosts[1]), UIButtonArt::FormatPriceText(20, 30, true, "SoftCurrency_Oil", {}, false));
    EXPECT_EQ(panel->BuildCosts[0]->transform()->parent(), panel->BuildCostGrid->transform());
    EXPECT_TRUE(panel->BuildCosts[0]->activeInHierarchy());
    EXPECT_NE(panel->BuildCosts[0]->GetComponentInChildren<Engine::Image>(true), nullptr) << "the currency's icon";
    // The expected time goes through the boosts as the panel's does, instead of being taken as the
    // bare 3600 seconds of the row.
    const std::uint32_t seconds = Orv::Jobs::BuildJob::GetBoostedDuration("BLD_Oil_Rig", 3600);
    EXPECT_EQ(PriceOf(panel->ButtonUpgrade.Get()), "<nobr>" + OrvCore::ScenicUtils::FormatSecondsToHMS(int(seconds)));
    // 1500 coins short: three packs of 500 for 10 gems each, paid with the 50 of the speed-up.
    EXPECT_EQ(PriceOf(panel->ButtonInstant.Get()),
              "<nobr>" + UIButtonArt::FormatPriceText(80, 80, true, "HardCurrency", {}, false));
    EXPECT_TRUE(panel->ButtonInstant->BottomPriceGroup->activeSelf());

    // One gem short of both: the speed-up alone; a new population replaces the tiles.
    SetBalance("HardCurrency", 79);
    // With 79 gems the sum of 80 is out of reach, so the button falls back to the 50 of the
    // speed-up alone. The old tile is remembered to show that populating again replaces the tiles
    // and does not add to them.
    const Engine::Ref<Engine::GameObject> oldTile = panel->BuildCosts[0];
    panel->Populate();
    EXPECT_EQ(PriceOf(panel->ButtonInstant.Get()),
              "<nobr>" + UIButtonArt::FormatPriceText(50, 79, true, "HardCurrency", {}, false));
    ASSERT_EQ(panel->BuildCosts.size(), 2u);
    Frames(1);
    EXPECT_FALSE(oldTile) << "the earlier population's tile is gone";

    // Under the free threshold, with nothing to convert, the instant upgrade costs nothing.
    CityParamsDataManager::Instance().SpeedUpFreeThreshold = 4000;
    // The coins now cover their cost, so nothing is left to convert, and the hour of building lies
    // under the threshold of 4000 seconds. With both parts gone the button says it is free.
    SetBalance("SoftCurrency", 1500);
    panel->Populate();
    EXPECT_EQ(PriceOf(panel->ButtonInstant.Get()), "<nobr>" + OrvCore::OrvLocalization::Get("!!FREE"));
}

TEST_F(UpgradePanelScene, TheHighestLevelAndTheInfoTypeShowTheirOwnParts) {
    // The workshop has a single row, so its level 1 is already the highest. The panel is opened as
    // an upgrade and still has to offer none: both groups of buttons are hidden and the texts say
    // the maximum is reached.
    UpgradeBuildingPanel* maxed = Open("Slot_10_03", "jh-2", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(maxed, nullptr);
    const std::string maxText = OrvCore::OrvLocalization::Get("!!Err_Skill_Max_Level_Title");
    EXPECT_TRUE(maxed->val_Maxed->gameObject()->activeSelf());
    EXPECT_EQ(maxed->val_Maxed->text(), maxText);
    EXPECT_EQ(maxed->val_Requirement->text(), maxText);
    EXPECT_EQ(maxed->val_NextLevel->text(), std::to_string(city->city.GetJobHouse("Slot_10_03")->GetMaxLevel()));
    EXPECT_FALSE(maxed->RegularButtons->activeSelf());
    EXPECT_FALSE(maxed->SpecialButtons->activeSelf());
    maxed->CloseScreen();
    Settle();
    Frames(30);

    // A permanent plot cannot be given up, so the panel for the headquarters has a spacer where
    // the rig's has its move button. In both the costs stay hidden, though the rig could be
    // upgraded.
    const struct Case {
        const char* slot;
        const char* uid;
        bool permanent;
    } cases[] = {{"Slot_10_01", "jh-1", true}, {"Slot_10_02", "jh-4", false}};
    for (const Case& c : cases) {
        UpgradeBuildingPanel* panel = Open(c.slot, c.uid, UpgradeBuildingPanel::PanelType::Info);
        ASSERT_NE(panel, nullptr) << c.slot;
        EXPECT_EQ(panel->InfoSpacingLayout->activeSelf(), c.permanent) << c.slot;
        EXPECT_EQ(panel->InfoMoveButton->activeSelf(), !c.permanent) << c.slot;
        EXPECT_EQ(panel->MainCostRoot->activeSelf(), !c.permanent) << c.slot;
        EXPECT_FALSE(panel->BuildCostLayout->activeInHierarchy()) << c.slot << ": no upgrade cost in the Info type";
        EXPECT_FALSE(panel->RegularButtons->activeSelf()) << c.slot;
        EXPECT_FALSE(panel->SpecialButtons->activeSelf()) << c.slot;
        panel->CloseScreen();
        Settle();
        Frames(30);
    }
}

// A regular upgrade leads the camera to the building at its first completion only; an instant one
// stays where it is. Each completion repopulates the panel.
TEST_F(UpgradePanelScene, ARegularUpgradeLeadsTheCameraToTheBuildingOnceAndAnInstantOneNever) {
    class UpgradeServer : public RecordingCityServer {
    public:
        // Holds back the upgrade's answer, which the base recorder drops, so the test decides when
        // and how often it comes. The flags show which kind of upgrade was asked for.
        std::vector<bool> instants;
        OrvCore::MessageCallback upgraded;
        void UpgradeJobHouse(const std::string&, bool instant, OrvCore::MessageCallback callback) override {
            instants.push_back(instant);
            upgraded = std::move(callback);
        }
    };
    auto server = std::make_unique<UpgradeServer>();
    UpgradeServer* calls = server.get();
    city->Server = std::move(server);
    // Enough of every currency for both kinds of upgrade, so no offer for missing currency comes
    // between the click and the request.
    SetBalance("SoftCurrency", 1500);
    SetBalance("SoftCurrency_Oil", 30);
    SetBalance("HardCurrency", 100);
    UpgradeBuildingPanel* panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    // Each case lists the clicks expected at its first and second completion. The regular upgrade
    // leads to the building once, and the second answer to the same request must not lead there
    // again. The instant one stays put both times.
    const struct Case {
        bool instant;
        std::vector<std::size_t> clicksPerCompletion;
    } cases[] = {{false, {1, 0}}, {true, {0, 0}}};
    for (const Case& c : cases) {
        panel->PerformBuildingUpgrade(c.instant);
        ASSERT_EQ(calls->instants.size(), 1u) << c.instant;
        EXPECT_EQ(calls->instants.front(), c.instant);
        // A copy, so the same answer can be played twice.
        const OrvCore::MessageCallback completion = calls->upgraded;
        for (std::size_t clicks : c.clicksPerCompletion) {
            OrvCore::OrvSoundPlayer::ResetCounts();
            // The name is emptied before each answer. If it is filled again afterwards, the panel
            // has been populated by this completion and not by an earlier one.
            panel->val_BuildingName->SetText("");
            completion(true, nullptr);
            EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().size(), clicks) << "the way to the building";
            EXPECT_FALSE(panel->val_BuildingName->text().empty()) << "repopulated";
        }
        calls->instants.clear();
    }
}

// An upgrade held back by the headquarters' level says why and leads there; a currency without a
// storage cap never holds the upgrade back.
TEST_F(UpgradePanelScene, AnUpgradeOverTheHeadquartersCapSaysWhyAndLeadsToTheHeadquarters) {
    const std::string rows = R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01"HQ1},
          {"id": "BLD_HQ_5", "bid": "BLD_HQ", "lvl": 5, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01",
           "r": [{"t": "UnlockJobHouse", "r": "BLD_Oil_Rig"}]},
          {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
           "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01"},
          {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "a": "BLD_OilRig_01"},
          {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "a": "BLD_OilRig_01", "j": "Job_Up_Rig"}])";
    // Puts the headquarters' results in place of the mark HQ1 in a copy of the rows. The mark
    // stands directly after the last field, so the text put in has to begin with a comma, or be
    // empty for a row without results.
    const auto withHQ1 = [&](const std::string& results) {
        std::string out = rows;
        out.replace(out.find("HQ1"), 3, results);
        return out;
    };
    // Level 1 unlocks nothing now, and only level 5 of the headquarters carries the unlock for the
    // rig. That makes 5 the level the player is told to reach.
    LoadBuildings(withHQ1(""));
    SetBalance("SoftCurrency", 5000);
    SetBalance("SoftCurrency_Oil", 100);
    UpgradeBuildingPanel* panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    const auto availability = city->city.jobHouses.GetUpgradeAvailability("jh-4", true);
    ASSERT_TRUE(availability && availability->jobHouseToUnlock);
    ASSERT_EQ(availability->status, OrvCore::JobHouseAvailability::Status::levelLimitReached);
    const std::string hqName = OrvCore::OrvLocalization::Get("!!BLD_HQ_NAME");
    std::string line = OrvCore::OrvLocalization::Get("!!CITY_BUILDING_LEVEL_REQUIREMENT");
    // Each mark in the localized line is 6 characters long and is replaced as the panel would do
    // it, first with the building's name and then with the level.
    line.replace(line.find("<val1>"), 6, hqName);
    line.replace(line.find("<val2>"), 6, "5");
    EXPECT_EQ(panel->val_Requirement->text(),
              OrvCore::OrvLocalization::Get("!!LEVEL_LIMIT_REACHED") + "\r\n" + line);
    EXPECT_FALSE(panel->InfoButton->activeSelf());
    EXPECT_TRUE(panel->SpecialButtons->activeSelf());
    EXPECT_TRUE(panel->BuildTimeLayout->activeSelf());
    EXPECT_FALSE(panel->RegularButtons->activeSelf());

    OrvCore::OrvSoundPlayer::ResetCounts();
    // The Go button is found by its name under the special buttons, which take the place of the
    // regular ones while the upgrade is held back.
    Engine::Button* go = panel->SpecialButtons->transform()->Find("ButtonGo")->GetComponent<Engine::Button>();
    go->onClick.Invoke();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    ASSERT_TRUE(CityView::Instance()->BuildingMenuObj) << "the headquarters' ring of actions opens";
    // The ring has to belong to the headquarters' plot and not to the rig's, whose panel was just
    // open.
    EXPECT_EQ(CityView::Instance()->BuildingMenuObj->GetComponent<BuildingMenuView>()->SlotId, "Slot_10_01");
    Settle();
    Frames(30);
    EXPECT_NE(manager->TopScreen(), panel) << "Go closes the panel";

    // The headquarters now allows the next level; the coins have no cap (-1), the oil's is wide enough.
    LoadBuildings(withHQ1(R"(, "r": [{"t": "UnlockJobHouse", "r": "BLD_Oil_Rig"}])"));
    // The suffix makes the name of the balance that holds a currency's cap. A cap of -1 means
    // there is none; read as a number it would lie below every price and block the upgrade.
    SetBalance(std::string("SoftCurrency") + QFResourceData::CAPACITY_SUFFIX, -1);
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 100);
    panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->RegularButtons->activeSelf());
    EXPECT_FALSE(panel->SpecialButtons->activeSelf());
    EXPECT_EQ(panel->val_Requirement->text(), "");
}

// Covered by a popup, the panel plays its fade-out once, however long the popup stays; each new
// loss of focus plays it once more.
TEST_F(UpgradePanelScene, ACoveredPanelPlaysItsOutroOncePerLossOfFocus) {
    RegisterScreen<Probe<76>>("UI_Test_Cover");
    UpgradeBuildingPanel* panel = Open("Slot_10_03", "jh-2", UpgradeBuildingPanel::PanelType::Info);
    ASSERT_NE(panel, nullptr);
    // The panel gets a fade-out of its own so that its plays can be counted. It lasts 0.3 seconds.
    Engine::GameObject* part = ScreenLayout::Box("Faded", panel->transform(), {0, 0}, {10, 10});
    panel->OutroTween.Reset(ScreenLayout::Fade(part, panel->transform(), "Out", false, 0.3f, false));
    for (int cover = 1; cover <= 2; ++cover) {
        Push("UI_Test_Cover");
        ASSERT_FALSE(panel->hasFocus) << cover;
        // Three seconds under the cover are ten times the fade's length. A panel that started it
        // again at every frame without focus would reach a far higher count.
        for (int i = 0; i < 30; ++i) {
            world.StepSeconds(0.1f);
        }
        // After the first cover the count is 1 and after the second it is 2. The loop's second
        // turn shows that getting the focus back arms the fade again.
        EXPECT_EQ(panel->OutroTween->timesPlayed, cover) << "three seconds under the popup";
        manager->TopScreen()->CloseScreen();
        Settle();
        Frames(5);
        ASSERT_EQ(manager->TopScreen(), panel) << cover;
        ASSERT_TRUE(panel->hasFocus) << cover;
    }
}

// What the next level brings: the storage it adds and the build's own reward as stat tiles in one
// column, the job it unlocks as an item tile, under a header naming the building's verb. The Info
// type shows the present level only: no reward, no item tiles, no upgrade values.
TEST_F(UpgradePanelScene, TheComparisonTilesGoUnderTheirGridsAndTheRewardOnlyIntoTheUpgrade) {
    // The build itself now pays 50 coins as a reward, and a craft is added that the next level
    // will unlock.
    LoadJobs(
        R"([{"id": "Job_Up_Rig", "t": "Build", "secs": 3600, "c": "SoftCurrency:1500,SoftCurrency_Oil:20",
                  "su": "HardCurrency:50", "r": "SoftCurrency:50"},
                 {"id": "Job_Rig_Part", "t": "Craft", "r": "IR_A", "secs": 60, "dn": "!!A", "dd": "!!A_DESC"}])");
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01"},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01"},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "desc": "!!BLD_OIL_RIG_DESC", "a": "BLD_OilRig_01"},
      {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "a": "BLD_OilRig_01", "j": "Job_Up_Rig",
       "r": [{"t": "CurrencyLimit", "r": "SoftCurrency_Oil:500"}, {"t": "UnlockJob", "r": "Job_Rig_Part"}]}])");
    const auto tileOf = [](const Engine::Ref<Engine::GameObject>& go) {
        return go->GetComponent<CityUpgradeItemTile>();
    };

    UpgradeBuildingPanel* panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    // The tiles are counted and taken by position, the storage first and the reward second. Both
    // must hang under the stat grid, while the unlocked craft has a grid of its own.
    ASSERT_EQ(panel->UpgradeItemStats.size(), 2u) << "the storage, then the build's reward";
    EXPECT_EQ(panel->listScripts.size(), 2u);
    for (const auto& stat : panel->UpgradeItemStats) {
        EXPECT_EQ(stat->transform()->parent(), panel->UpgradeItemStatGrid->transform());
    }
    CityUpgradeItemTile* storage = tileOf(panel->UpgradeItemStats[0]);
    CityUpgradeItemTile* reward = tileOf(panel->UpgradeItemStats[1]);
    ASSERT_TRUE(storage && reward);
    // Level 1 gives no oil storage and level 2 gives 500, so the whole amount shows as the gain.
    // The reward has no present value to compare with, so that field stays empty and only "+50" is
    // shown.
    EXPECT_EQ(storage->val_UpgradeValue->text(), "+500");
    EXPECT_EQ(reward->val_CurrentValue->text(), "");
    EXPECT_EQ(reward->val_UpgradeValue->text(), "+50");
    ASSERT_EQ(panel->UpgradeItemTiles.size(), 1u) << "the unlocked craft";
    EXPECT_EQ(panel->UpgradeItemTiles[0]->transform()->parent(), panel->UpgradeItemTileGrid->transform());
    EXPECT_TRUE(panel->UpgradeItemStatsRoot->activeSelf());
    EXPECT_TRUE(panel->UpgradeItemTilesRoot->activeSelf());
    EXPECT_TRUE(panel->UpgradeGridsDiv->activeSelf());
    std::string header = OrvCore::OrvLocalization::Get("!!CITY_UNLOCKS_ITEMS");
    // The verb goes into the header's mark. For the rig this is the word for crafting.
    header.replace(header.find("<val1>"), 6, OrvCore::OrvLocalization::Get("!!CRAFT"));
    EXPECT_EQ(panel->val_UpgradeTileHeader->text(), header);
    panel->CloseScreen();
    Settle();
    Frames(30);

    panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Info);
    ASSERT_NE(panel, nullptr);
    // In the Info type the storage tile remains, but without an upgrade value. The reward and the
    // unlocked craft belong to the next level and are gone.
    ASSERT_EQ(panel->UpgradeItemStats.size(), 1u) << "no reward tile in the Info type";
    EXPECT_FALSE(panel->UpgradeItemTilesRoot->activeSelf());
    ASSERT_NE(tileOf(panel->UpgradeItemStats[0]), nullptr);
    EXPECT_EQ(tileOf(panel->UpgradeItemStats[0])->val_UpgradeValue->text(), "");
}

// An upgrade whose oil cost is over the oil storage says so, with the reason behind the info button.
TEST_F(UpgradePanelScene, AnUpgradeOverTheOilStorageSaysSoAndItsInfoExplainsWhy) {
    // The tip's layout has to exist before the info button can show anything in it.
    PopupLayouts::BuildToolTip();
    // The headquarters allows the next level, so only the storage holds the upgrade back.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01",
       "r": [{"t": "UnlockJobHouse", "r": "BLD_Oil_Rig"}]},
      {"id": "BLD_Crafting_Consumable_1", "bid": "BLD_Crafting_Consumable", "lvl": 1, "t": "Workshop",
       "nm": "!!BLD_CRAFTING_CONSUMABLE_NAME", "a": "BLD_Workshop_01"},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "a": "BLD_OilRig_01"},
      {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "a": "BLD_OilRig_01", "j": "Job_Up_Rig"}])");
    SetBalance("SoftCurrency", 5000);
    SetBalance(std::string("SoftCurrency") + QFResourceData::CAPACITY_SUFFIX, -1);
    // The cap of 10 oil is below the 20 the upgrade costs. The player cannot save up for it
    // however long the rig runs, so the panel asks for more storage instead of more oil.
    SetBalance("SoftCurrency_Oil", 10);
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 10);
    UpgradeBuildingPanel* panel = Open("Slot_10_02", "jh-4", UpgradeBuildingPanel::PanelType::Upgrade);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->storageBlocked);
    EXPECT_EQ(panel->val_Requirement->text(),
              OrvCore::OrvLocalization::Get("!!CITY_MORE_OIL_STORAGE_REQUIRED"));
    EXPECT_TRUE(panel->InfoButton->activeSelf());
    EXPECT_FALSE(panel->RegularButtons->activeSelf()) << "paying could never succeed";
    EXPECT_TRUE(panel->SpecialButtons->activeSelf());
    // The button's handler is called directly, and some frames are stepped for the tip to come up
    // before its text is read.
    panel->OnClickInfo();
    Frames(10);
    ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
    EXPECT_EQ(UIToolTipController::Instance()->text->text(),
              OrvCore::OrvLocalization::Get("!!CITY_MORE_OIL_STORAGE_REQUIRED_DESC"));
}

// Moving the building plays the panel out first and only then makes way for the move screen; a
// cancelled move brings the panel back with its intro.
TEST_F(CityScene, TheUpgradePanelMakesWayForTheMoveOnceItHasPlayedOut) {
    Scene();
    UpgradeBuildingPanel::RegisterTemplate();
    // A probe screen under the name of the move screen, so the test can see when it is queued
    // without running a real move.
    RegisterScreen<Probe<75>>("UI_City_MoveBuilding");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(UpgradeBuildingPanel::infoSlotId, std::string("Slot_10_03"));
    info->Set(UpgradeBuildingPanel::infoUniqueId, std::string("jh-2"));
    info->Set(UpgradeBuildingPanel::infoPanelType, int(UpgradeBuildingPanel::PanelType::Info));
    Push(UpgradeBuildingPanel::kShortName, info);
    auto* panel = dynamic_cast<UpgradeBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* part = ScreenLayout::Box("Faded", panel->transform(), {0, 0}, {10, 10});
    panel->OutroTween.Reset(ScreenLayout::Fade(part, panel->transform(), "Out", false, 0.3f, false));
    panel->IntroTween.Reset(ScreenLayout::Fade(part, panel->transform(), "In", true, 0.3f, false));

    panel->OnMoveClick();
    // A third of the fade-out has played. The panel is still there and the move screen has not
    // been asked for, so the two never overlap.
    world.StepSeconds(0.1f);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "still playing out";
    EXPECT_EQ(manager->GetScreen("UI_City_MoveBuilding"), nullptr);
    // Half a second in all, longer than the fade of 0.3, after which the screens are given time to
    // change places.
    world.StepSeconds(0.4f);
    Settle();
    Frames(30);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_NE(manager->GetScreen("UI_City_MoveBuilding"), nullptr);

    // The move screen calls this when the player gives up the move. The hidden panel becomes
    // active again and plays its intro, rather than a new panel being made.
    panel->ReopenInfoPanel(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->IntroTween->AnyTweenPlaying());
}

// The new-building panel keeps its highlight cut-out over its spot as the city camera moves.
TEST_F(CityScene, TheNewBuildingPanelsCutOutFollowsTheCityCamera) {
    Scene();
    NewBuildingPanel::RegisterTemplate();
    // The panel's own camera for the UI. It is placed far from the origin, so a position that was
    // left in world coordinates would be clearly wrong and could not pass by chance.
    Engine::GameObject* uiCamera = Engine::GameObject::Create("FrontEndUICamera");
    auto* ui = uiCamera->AddComponent<Engine::Camera>();
    ui->orthographic = true; // the front end's UI is drawn flat
    ui->orthographicSize = 5;
    uiCamera->AddComponent<FrontEndCameraController>()->FrontEndUICam.Reset(ui);
    uiCamera->transform()->SetPosition({100, 50, -10});
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(NewBuildingPanel::infoSlotID, std::string("Slot_10_02"));
    Push(NewBuildingPanel::kShortName, info);
    auto* panel = dynamic_cast<NewBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->VignetteRoot);
    // The spot is set by hand after the panel is open, so the expected place does not depend on
    // where the plot lies.
    panel->currentSlotPos = {3, 2, 0};
    Engine::Camera* world = CityCamController::Instance()->CityCamWorld.Get();
    ASSERT_NE(world, nullptr);
    // Goes the way the panel must go: from the world to the screen with the city's camera and from
    // the screen into the UI with its own. The depth is set to 0 between the two, as only the
    // place on the screen is wanted.
    const auto expectOver = [&](const char* when) {
        Engine::Vector3 screen = world->WorldToScreenPoint(panel->currentSlotPos);
        screen.z = 0;
        const Engine::Vector3 expected = ui->ScreenToWorldPoint(screen);
        const Engine::Vector3 at = panel->VignetteRoot->transform()->position();
        EXPECT_NEAR(at.x, expected.x, 1e-3) << when;
        EXPECT_NEAR(at.y, expected.y, 1e-3) << when;
    };
    Frames(1);
    expectOver("at rest");
    const float before = panel->VignetteRoot->transform()->position().x;
    world->transform()->SetPosition(world->transform()->position() + Engine::Vector3{2, 0, 0});
    Frames(1);
    expectOver("after the camera moved");
    EXPECT_NE(panel->VignetteRoot->transform()->position().x, before);
    Engine::Object::Destroy(uiCamera);
}

// The new-building panel sounds the new building once it stands in the panel's plot.
TEST_F(CityScene, TheNewBuildingPanelSoundsTheBuildingInItsPlot) {
    Scene();
    NewBuildingPanel::RegisterTemplate();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(NewBuildingPanel::infoSlotID, std::string("Slot_10_02"));
    Push(NewBuildingPanel::kShortName, info);
    auto* panel = dynamic_cast<NewBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    // The rig is put in the plot after the panel was opened on it while empty, as happens when the
    // player has just chosen a building.
    PlaceRigUnderConstruction();
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The workshop stands in another plot, so its notice must not sound. The same kind of notice
    // for the rig then sounds exactly once.
    panel->OnJobHouseUpdated(OrvCore::JobHouseEventArgs{city->city.GetJobHouse("Slot_10_03")});
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().empty()) << "a building in another plot";
    panel->OnJobHouseUpdated(OrvCore::JobHouseEventArgs{city->city.GetJobHouse("Slot_10_02")});
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"SFX_City_BuildingCreated"});
}

// A slot-clicked event queues the new-building panel for its slot, once; a destroyed view hears
// no more of them.
TEST_F(CityScene, ASlotClickQueuesTheNewBuildingPanelForItsSlot) {
    CityView* view = Scene();
    NewBuildingPanel::RegisterTemplate();
    OrvCore::SlotEventArgs args;
    args.SlotId = "Slot_10_02";
    const int before = manager->QueueCount();
    // The count goes up by one at once, before any frame, so the panel is queued by the event
    // itself. The parameters checked further down show that it was queued for the clicked plot.
    city->EventManager.FireEventSlotClicked(args);
    ASSERT_EQ(manager->QueueCount(), before + 1);
    Settle();
    auto* panel = dynamic_cast<NewBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->InfoParam);
    EXPECT_EQ(panel->InfoParam->TryGet<std::string>("SlotId"), "Slot_10_02");
    // Destroyed at once, so its listener has to be gone before the next event. A listener left
    // behind would queue a second panel or touch a dead view.
    Engine::Object::DestroyImmediate(view->gameObject());
    const int after = manager->QueueCount();
    city->EventManager.FireEventSlotClicked(args);
    EXPECT_EQ(manager->QueueCount(), after) << "the view's listener went with it";
}

// A view destroyed while the finish sequence waits on it does not count as played: the other
// queued building still gets its effect and the input comes back.
TEST_F(CityScene, AViewGoneDuringTheFinishWaitLeavesTheOthersToPlay) {
    RegisterScreen<MainMenuStackRoot>(UIManager::kMainMenuRoot);
    Push(UIManager::kMainMenuRoot);
    Settle();
    CityView* view = Scene();
    ASSERT_TRUE(CityView::IsCityInViewForInteraction());
    const std::size_t before = JourneyWith("city finished").size();
    // The headquarters is added first, so the workshop plays first. That makes the workshop the
    // one the sequence is waiting on when it is removed below.
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_01"));
    view->AddViewToTriggerEffects(view->GetBuildingViewInSlot("Slot_10_03"));
    // Stops as soon as the first effect is out, which leaves the sequence in its wait for the
    // workshop.
    world.StepUntil([&] { return JourneyWith("city finished").size() == before + 1; }, 120);
    ASSERT_EQ(JourneyWith("city finished").back(), "city finished BLD_Crafting_Consumable");
    // The workshop goes during its 1 s wait, as a rebuild takes every building away.
    view->RemoveBuilding("jh-2");
    // The sequence must end by itself although the view it waited for is gone. The total of two
    // lines shows that the headquarters was not skipped, and the lock count that the input was
    // given back.
    world.StepUntil([&] { return !view->IsTriggerSequenceRunning(); }, 600);
    const std::vector<std::string> finished = JourneyWith("city finished");
    ASSERT_EQ(finished.size(), before + 2) << "the headquarters still plays";
    EXPECT_EQ(finished.back(), "city finished BLD_HQ");
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The staggered refresh: after the canvas comes back every building refreshes in the next frame,
// then one in every stride per frame (stride 6 for 12 buildings at 60 fps: 0 and 6, then 5 and 11,
// then 4 and 10); the canvas's return also has the ended jobs queued for claiming.
TEST_F(CityScene, AfterTheCanvasReturnsEveryBuildingRefreshesThenOneInEveryStride) {
    PlaceRigUnderConstruction();
    CityView* view = Scene();
    const int fps = Engine::Application::targetFrameRate();
    // The stride depends on the frame rate, so the rate is fixed for the test and the former one
    // is restored at the end.
    Engine::Application::SetTargetFrameRate(60);
    // Twelve probes in place of the city's buildings: a refresh puts a probe's bar away, as a
    // building without a job has none.
    view->Buildings.clear();
    std::vector<Engine::GameObject*> bars;
    // The keys run from p00 to p11. The leading zero makes their sorted order equal to the
    // numbers, on which the expected lists of positions rely.
    for (int i = 0; i < 12; ++i) {
        Engine::GameObject* probe = Engine::GameObject::Create("Probe", view->transform());
        auto* building = probe->AddComponent<BuildingView>();
        auto* label = probe->AddComponent<BuildingTextView>();
        label->ProgressBarParent.Reset(Engine::GameObject::Create("Bar", probe->transform()));
        building->BuildingText.Reset(label);
        bars.push_back(label->ProgressBarParent.Get());
        view->Buildings[(i < 10 ? "p0" : "p") + std::to_string(i)].Reset(building);
    }
    // Turns every bar on, runs a single refresh and returns the positions whose bar went off. A
    // probe has no job, so an off bar means that this one was refreshed.
    auto refreshed = [&] {
        for (Engine::GameObject* bar : bars) {
            bar->SetActive(true);
        }
        view->UpdateBuildings();
        std::vector<int> at;
        for (int i = 0; i < 12; ++i) {
            if (!bars[std::size_t(i)]->activeSelf()) {
                at.push_back(i);
            }
        }
        return at;
    };
    // The rig's construction has ended meanwhile; only the canvas's return asks for its claim.
    SetNow(60);
    // Counts the waiting entries together with the one being worked on, since the claimer may
    // already have taken the new entry out of its queue.
    const std::size_t queued =
        city->AutoJobClaimer->Queue().size() + (city->AutoJobClaimer->ProcessingJob() ? 1 : 0);
    // Switching the canvas off and on again does two things: it makes the next refresh cover all
    // the buildings and it asks for the claims of ended jobs. The city's own views were taken out
    // above, so the claim comes from the houses.
    view->ToggleCanvas(false);
    view->ToggleCanvas(true);
    EXPECT_GT(city->AutoJobClaimer->Queue().size() + (city->AutoJobClaimer->ProcessingJob() ? 1 : 0), queued);
    const std::vector<std::vector<int>> frames = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 6}, {5, 11}, {4, 10}};
    // Frame 0 covers all twelve after the canvas's return. From then on each frame takes every
    // sixth building, with the starting position moving down by one from frame to frame.
    for (std::size_t f = 0; f < frames.size(); ++f) {
        EXPECT_EQ(refreshed(), frames[f]) << "frame " << f;
    }
    Engine::Application::SetTargetFrameRate(fps);
}

// Unlocking the plot of a placeholder, once the unlock has placed its building there, takes the
// placeholder away at once and shows the building half a second later, not before; unlocking a
// plot without a placeholder starts no refresh.
TEST_F(CityScene, AnUnlockedPlaceholderPlotShowsItsBuildingHalfASecondLater) {
    CityView* view = Scene();
    ASSERT_EQ(view->Buildings.count("BLD_SiloLOCKED"), 1u);
    const std::size_t shown = JourneyWith("city building ").size();
    // The first unlock is for a plot that shows nothing. A whole second passes, twice the delay,
    // and no building line may appear.
    city->city.RaiseSlotsUnlockedEvent({"Slot_20_01"});
    world.StepSeconds(1.0f);
    EXPECT_EQ(JourneyWith("city building ").size(), shown) << "no placeholder, no refresh";

    // The house and its plot are put in place before the unlock is announced, in the order the
    // server's data would arrive. The delayed refresh then finds the silo.
    SetHouses({House("jh-1", "BLD_HQ", 1), House("jh-2", "BLD_Crafting_Consumable", 1),
               House("jh-3", "BLD_Silo", 1)});
    city->city.PopulateSlot(
        "Slot_20_02", Engine::Json::Parse(R"({"slot_type": "Storage", "item_id": "jh-3"})").as_object());
    city->city.RaiseSlotsUnlockedEvent({"Slot_20_02"});
    Frames(1);
    // The entry may be gone or may still be there with a dead reference; both mean that the
    // placeholder is no longer drawn.
    const auto placeholder = view->Buildings.find("BLD_SiloLOCKED");
    EXPECT_TRUE(placeholder == view->Buildings.end() || !placeholder->second)
        << "the placeholder goes at once";
    EXPECT_EQ(view->Buildings.count("jh-3"), 0u);
    // With the frame before it, a little over 0.4 s has passed and the building must still be
    // missing. The next 0.2 s carry the time past the half second.
    world.StepSeconds(0.4f);
    EXPECT_EQ(view->Buildings.count("jh-3"), 0u) << "not before half a second";
    world.StepSeconds(0.2f);
    ASSERT_EQ(view->Buildings.count("jh-3"), 1u);
    EXPECT_EQ(view->GetBuildingViewInSlot("Slot_20_02"), view->Buildings["jh-3"].Get());
    EXPECT_EQ(view->Buildings.count("jh-1"), 1u) << "the refresh adds and removes nothing else";
}

// The resource bubble is the label's one tappable part: a tap on a ready production claims it,
// and the tutorial points at that button. The first collection does not look at the store; a
// later one into a full store sends nothing, swells the bubble and says which store is full.
TEST_F(CityScene, TheBubblesButtonCollectsAndAFullStoreRefusesTheNextCollection) {
    Reload(CurrencyDataManager::Instance(), R"([
      {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
      {"CurrencyID": "SoftCurrency_Oil", "CurrencyName": "Oil", "IconTexture": "UI_Icon_Oil"}])");
    LoadJobs(
        R"([{"id": "Job_Produce_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600, "e": true}])");
    SetHouses({House("jh-1", "BLD_HQ", 1),
               House("jh-2", "BLD_Crafting_Consumable", 1,
                     R"({"unique_id": "p1", "type": "Produce", "data_id": "Job_Produce_Oil",
                                                     "start_time": )" +
                         std::to_string(kStart) + R"(, "duration": 600})")});
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    // The store is already full when the first collection is made, so the test can tell the first
    // from the later ones by this alone.
    SetBalance("SoftCurrency_Oil", 500);
    SetBalance(std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX, 500);
    SetNow(900);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    // Waits until the bubble is shown and its transition is over, so the button is active and at
    // its final size when it is tapped. The ASSERT after it reports a wait that ran out.
    world.StepUntil(
        [&] {
            return label->resourceRoot->activeInHierarchy() &&
                   !label->ShowResourceTipTween->AnyTweenPlaying();
        },
        600);
    ASSERT_TRUE(label->resourceRoot->activeInHierarchy());
    Engine::Button* button = label->ResourceButton();
    ASSERT_NE(button, nullptr);
    // The tutorial finds the button by a fixed name and the building's id, and must get the very
    // object the player taps.
    EXPECT_EQ(view->TutorialTarget("ResourceButton", "BLD_Crafting_Consumable"), button->gameObject());

    ASSERT_TRUE(Engine::Testing::Tap(button->gameObject()));
    ASSERT_EQ(calls->claims, std::vector<std::string>{"jh-2/p1"})
        << "the first collection claims into a full store";
    calls->lastCallback(true, nullptr);
    // From here on the label knows which currency it collects. The click after this can compare
    // that currency with its cap, and does.
    EXPECT_EQ(label->currency, "SoftCurrency_Oil");

    const std::size_t toasts = JourneyWith("toast ").size();
    label->OnClickCollectNow();
    // The refusal is made on the client. The number of claims stays at 1, and the player gets the
    // swelling bubble and a toast with the currency's own name from its row.
    EXPECT_EQ(calls->claims.size(), 1u) << "a full store sends nothing";
    EXPECT_TRUE(label->ResourceTipErrorTween->AnyTweenPlaying());
    const std::vector<std::string> shown = JourneyWith("toast ");
    ASSERT_EQ(shown.size(), toasts + 1);
    EXPECT_EQ(shown.back(), "toast Oil storage is full");

    // With room again the next one claims.
    SetBalance("SoftCurrency_Oil", 100);
    // 100 of 500 leaves room, so the next click sends a claim again. The full store was a refusal
    // for that one click and not a lasting block.
    label->OnClickCollectNow();
    EXPECT_EQ(calls->claims.size(), 2u);
}

// An ended construction's bar says so in capitals in every language, accented letters too.
TEST_F(CityScene, AnEndedBuildSaysCompletedInCapitalsInEachLanguage) {
    SetHouses({House("jh-1", "BLD_HQ", 1, BuildJobRecord("Job_Build_Rig", 0, 30)),
               House("jh-2", "BLD_Crafting_Consumable", 1)});
    // Long past the 30 seconds of the build, so the bar shows its final word in both languages.
    SetNow(400);
    CityView* view = Scene();
    BuildingTextView* hq = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    ASSERT_NE(hq, nullptr);
    // The French word has an accented last letter, which has to become a capital as well. English
    // comes last, so the language is left as the other tests expect it.
    const struct {
        LanguageCode language;
        const char* shown;
    } cases[] = {{LanguageCode::FR, "TERMINÉ"}, {LanguageCode::EN, "COMPLETED"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Language::SwitchLanguage(c.language));
        // The text is made at each update. Switching the language alone does not change a label
        // that is already shown.
        hq->UpdateBarsAndButtons();
        EXPECT_EQ(hq->TimerLabel->text(), c.shown);
    }
}

// The label's own highlight: it fades in behind the building, the headquarters' half as large
// again, and the city view puts every shown one away.
TEST_F(CityScene, TheLabelsHighlightFadesInAndTheCityPutsItAway) {
    CityView* view = Scene();
    BuildingTextView* hq = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    BuildingTextView* workshop = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_TRUE(hq && workshop);
    EXPECT_FALSE(hq->isVignetteShown());
    // The second argument tells the label whether it belongs to the headquarters, and only this
    // decides the scale. It is set directly, before the fade has run.
    const struct {
        BuildingTextView* label;
        bool isHQ;
        float scale;
    } cases[] = {{hq, true, 1.5f}, {workshop, false, 1.0f}};
    for (const auto& c : cases) {
        c.label->ToggleVignette(true, c.isHQ);
        EXPECT_FLOAT_EQ(c.label->vignetteRoot->transform()->localScale().x, c.scale);
    }
    world.StepSeconds(0.5f);
    EXPECT_TRUE(hq->isVignetteShown());
    EXPECT_TRUE(workshop->isVignetteShown());
    EXPECT_FLOAT_EQ(hq->vignetteCancasGroup->alpha(), 1.0f);
    // One call on the city puts both highlights away without being told which buildings are lit.
    // The time stepped after it lets the fades finish, because a highlight still fading counts as
    // shown.
    view->ClearVisibleVignette();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(hq->isVignetteShown());
    EXPECT_FALSE(workshop->isVignetteShown());
}

// The ring grows in; a tap on the screen around it closes it, though only once its outro has
// played: until then the building stays lit as open, and a second close is ignored.
TEST_F(CityScene, TheRingGrowsInAndATapAroundItClosesItOnceItsOutroHasPlayed) {
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    view->InstantiateBuildingMenuAtSlot("Slot_10_03");
    ASSERT_TRUE(view->BuildingMenuObj);
    auto* menu = view->BuildingMenuObj->GetComponent<BuildingMenuView>();
    ASSERT_TRUE(menu && menu->IntroTween && menu->OutroTween);
    // After a single frame the intro is under way and the ring is still smaller than its full
    // size. 0.3 s later it has reached a scale of exactly 1.
    Frames(1);
    EXPECT_TRUE(menu->IntroTween->AnyTweenPlaying());
    EXPECT_LT(menu->ItemsParent->transform()->localScale().x, 1.0f) << "the ring starts small";
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(menu->ItemsParent->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(label->isVignetteShown());

    // The tap area lies behind the buttons, over the whole screen.
    Engine::Transform* outside = menu->transform()->GetChild(0);
    // As the first child it is drawn behind the buttons, so a tap on a button reaches the button
    // and only a tap beside them closes the menu.
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->gameObject()->name, "Outside");
    // A point near the corner of the screen, away from the ring around the building.
    Engine::Testing::TapAt({30, 30});
    Frames(1);
    EXPECT_TRUE(menu->isClosing) << "the tap closes the menu";
    EXPECT_TRUE(view->BuildingMenuObj) << "the menu stands while its outro plays";
    EXPECT_TRUE(label->isMenuOpen);
    EXPECT_TRUE(menu->OutroTween->AnyTweenPlaying());
    // The number of plays is noted before the second close. A menu already closing must not start
    // its outro again, or its end would be put off with every tap.
    const int outros = menu->OutroTween->timesPlayed;
    menu->OnClickOutside(false);
    EXPECT_EQ(menu->OutroTween->timesPlayed, outros) << "one close at a time";
    world.StepSeconds(0.3f);
    Frames(2);
    EXPECT_FALSE(view->BuildingMenuObj);
    EXPECT_FALSE(label->isMenuOpen);
    EXPECT_FALSE(label->isVignetteShown()) << "a tap outside takes the highlight away";
}

// Opening another building's menu while one is open puts the first building's label back as a
// close would: no open-menu mark, no name, no highlight.
TEST_F(CityScene, AMenuOpenedOverAnotherPutsTheFirstBuildingsLabelBack) {
    CityView* view = Scene();
    BuildingTextView* first = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    BuildingTextView* second = view->GetBuildingViewInSlot("Slot_10_01")->GetBuildingText();
    ASSERT_TRUE(first && second);
    view->InstantiateBuildingMenuAtSlot("Slot_10_03");
    world.StepSeconds(0.3f);
    ASSERT_TRUE(first->isMenuOpen);
    ASSERT_TRUE(first->isVignetteShown());
    // The first menu is not closed by the test. The city has to do it itself, and without waiting
    // for an outro, since the new ring takes its place at once.
    view->InstantiateBuildingMenuAtSlot("Slot_10_01");
    world.StepSeconds(0.3f);
    EXPECT_FALSE(first->isMenuOpen);
    EXPECT_FALSE(first->isVignetteShown());
    EXPECT_TRUE(second->isMenuOpen);
    EXPECT_TRUE(second->isVignetteShown());
}

// A build whose job has no speed-up price cannot be finished: its finish button offers no price,
// least of all a free one, and a tap on it sends nothing and leaves the menu open.
TEST_F(CityScene, AFinishButtonWithoutASpeedUpPriceOffersNothing) {
    // The same build as usual but without a speed-up price. A missing price and a price of 0 are
    // different things: the second is free and the first cannot be finished early.
    LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:5000"}])");
    PlaceRigUnderConstruction();
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    SetNow(10);
    CityView* view = Scene();
    view->InstantiateBuildingMenuAtSlot("Slot_10_02");
    BuildingMenuItemView* finish = MenuButton(view, "BuildingMenuButton_Complete");
    ASSERT_NE(finish, nullptr);
    Frames(1);
    EXPECT_FALSE(finish->costAmtRoot->activeSelf());
    EXPECT_NE(finish->val_CostAmt->text(), OrvCore::OrvLocalization::Get("!!FREE"));
    EXPECT_FALSE(finish->purchaseBackground->activeSelf());
    EXPECT_TRUE(finish->grayDownCover->activeSelf());
    // The button is greyed out and does not react to taps. The handler is called directly below
    // all the same, to show that the action itself refuses and does not rely on the button.
    EXPECT_FALSE(finish->GetComponent<Engine::Button>()->interactable());
    OrvCore::OrvSoundPlayer::ResetCounts();
    finish->OnClick();
    Frames(10);
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().empty());
    EXPECT_TRUE(view->BuildingMenuObj) << "the menu stays open";
    EXPECT_TRUE(calls->speedUps.empty());
    EXPECT_TRUE(calls->claims.empty());
}

// A deep-link walker that records the menu transitions asked of it.
class MenuTransitionLinks : public DeepLinkHooks::Links {
public:
    // Each requested menu with its shade flag, in the order of the requests. The other jumps do
    // nothing, so an unexpected one is not recorded.
    std::vector<std::pair<MenuType, bool>> transitions;
    void JumpToFightCardReward(LeagueData*, int, int) override {}
    void JumpToFactionDetails(std::shared_ptr<AllianceData>) override {}
    void JumpToGacha(const std::string&) override {}
    void JumpToSpecialOfferProduct(const std::string&) override {}
    void JumpToRosterCharacterViaPVE(std::shared_ptr<CharacterItem>) override {}
    void JumpToRosterCharacterViaPVP(std::shared_ptr<CharacterItem>) override {}
    void JumpToMissions() override {}
    void JumpToPvPTournament(const std::optional<std::string>&, const std::string&, int) override {}
    void JumpToPvELeague(const std::string&, const std::string&, int, bool, const QuestData*) override {}
    void StartDeepLinkJump(bool) override {}
    void StartMenuTransition(MenuType menu, bool shade) override { transitions.emplace_back(menu, shade); }
};

// The buttons that act on the building itself: a collect with something to collect claims the
// running job, a finish asks for the short currency first and speeds up once it is met or
// affordable, a crew upgrade walks to the part roster; each clicks, closes the menu and takes the
// highlight away.
TEST_F(CityScene, TheCollectFinishAndCrewButtonsActOnTheBuildingAndCloseTheMenu) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "HardCurrency"}])");
    LoadJobs(
        R"([{"id": "Job_Produce_Oil", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 600, "e": true},
                 {"id": "Job_Build_Rig", "t": "Build", "secs": 600, "c": "SoftCurrency:5000", "su": "HardCurrency:5"}])");
    // This places the rig in its plot with the usual houses. The houses are then replaced, giving
    // the workshop a production and the rig a build of 600 seconds, and the plots stay as they
    // are.
    PlaceRigUnderConstruction();
    SetHouses(
        {House("jh-1", "BLD_HQ", 1),
         House("jh-2", "BLD_Crafting_Consumable", 1,
               R"({"unique_id": "p1", "type": "Produce", "data_id": "Job_Produce_Oil", "start_time": )" +
                   std::to_string(std::int64_t(kStart)) + R"(, "duration": 600})"),
         House("jh-4", "BLD_Oil_Rig", 0, BuildJobRecord("Job_Build_Rig", 0, 600))});
    auto server = std::make_unique<RecordingCityServer>();
    RecordingCityServer* calls = server.get();
    city->Server = std::move(server);
    std::vector<int> offers;
    std::function<void()> meetShortfall;
    // Keeps the missing amount and the action to follow, and shows nothing. It refers to local
    // variables, like the walker below, so both are taken away at the end of the test.
    CurrencyPrompts::ShowCashPackOffer = [&](int missing, const std::string&,
                                             CurrencyPrompts::Callback action,
                                             const CurrencyPrompts::ProposalContext&) {
        offers.push_back(missing);
        meetShortfall = std::move(action);
    };
    MenuTransitionLinks links;
    // The game's walker registers once per run; it must not replace this one later.
    DeepLinkHooks::EnsureInstalled();
    // The walker in place before the test is kept, to be put back when the local one goes out of
    // use.
    const auto savedLinks = DeepLinkHooks::current;
    DeepLinkHooks::current = [&links]() -> DeepLinkHooks::Links* { return &links; };
    // A quarter of the production and of the build have passed. The production permits an early
    // claim, so its collect button works, and a good part of the build's price remains.
    SetNow(150);
    CityView* view = Scene();

    // Opens the plot's menu and taps the named button, as retyped when a type is given.
    auto press = [&](const char* slot, const char* button, int asType) {
        view->InstantiateBuildingMenuAtSlot(slot);
        world.StepSeconds(0.3f);
        BuildingMenuItemView* item = MenuButton(view, button);
        // The lambda returns a value, so an ASSERT cannot be used in it. The failure is recorded
        // and null returned instead. The cast gives both returns the same type, which the deduced
        // return type requires.
        if (!item) {
            ADD_FAILURE() << button;
            return static_cast<BuildingTextView*>(nullptr);
        }
        // A value of -1 leaves the button's own type. A type of 0 or more turns the button into
        // another kind, which the crew upgrade needs.
        if (asType >= 0) {
            item->buildingMenuItemType = asType;
        }
        BuildingTextView* label = view->GetBuildingViewInSlot(slot)->GetBuildingText();
        EXPECT_TRUE(label->isVignetteShown()) << button;
        OrvCore::OrvSoundPlayer::ResetCounts();
        item->OnClick();
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_NE(std::find(heard.begin(), heard.end(), std::string("UI_Click_1")), heard.end()) << button;
        world.StepSeconds(0.5f);
        EXPECT_FALSE(view->BuildingMenuObj) << button << ": the menu closes";
        EXPECT_FALSE(label->isVignetteShown()) << button;
        return label;
    };

    press("Slot_10_03", "BuildingMenuButton_Collect", -1);
    EXPECT_EQ(calls->claims, std::vector<std::string>{"jh-2/p1"});

    const auto costs = city->city.GetJobHouse("Slot_10_02")->GetCurrentJob()->GetSpeedUpCosts();
    ASSERT_TRUE(costs && !costs->empty());
    const int price = costs->back().second;
    // At least 2 is needed for the next step: with a balance of 1 something must be missing, and
    // it is one less than the price.
    ASSERT_GE(price, 2);
    SetBalance("HardCurrency", 1);
    press("Slot_10_02", "BuildingMenuButton_Complete", -1);
    EXPECT_EQ(offers, std::vector<int>{price - 1}) << "the shortfall is offered first";
    EXPECT_TRUE(calls->speedUps.empty());
    ASSERT_TRUE(meetShortfall);
    // Runs the action as if the gems had been bought. The speed-up goes out only now, though the
    // menu was closed long before.
    meetShortfall();
    EXPECT_EQ(calls->speedUps, std::vector<std::string>{"jh-4/b1"});
    SetBalance("HardCurrency", price);
    // The balance now equals the price exactly, which has to be enough. No second offer is made
    // and the speed-up is sent directly.
    press("Slot_10_02", "BuildingMenuButton_Complete", -1);
    EXPECT_EQ(calls->speedUps.size(), 2u) << "affordable: sped up at once";
    EXPECT_EQ(offers.size(), 1u);

    // The info button is turned into a crew upgrade. It leads to the part roster with the shade
    // on, and nothing is sent to the server.
    press("Slot_10_03", "BuildingMenuButton_Info", BuildingMenuView::BUILDINGMENUITEM_UPGRADECREW);
    ASSERT_EQ(links.transitions.size(), 1u);
    EXPECT_EQ(links.transitions[0].first, MenuType::Roster_Weapons);
    EXPECT_TRUE(links.transitions[0].second);

    DeepLinkHooks::current = savedLinks;
    CurrencyPrompts::ShowCashPackOffer = nullptr;
}

// A blocked upgrade explains itself in a tool tip at the button and leaves the menu open.
TEST_F(CityScene, ABlockedUpgradeSaysWhyInATipAndKeepsTheMenuOpen) {
    PopupLayouts::BuildToolTip();
    CityView* view = Scene();
    view->InstantiateBuildingMenuAtSlot("Slot_10_03");
    world.StepSeconds(0.3f);
    BuildingMenuItemView* item = MenuButton(view, "BuildingMenuButton_Info");
    ASSERT_NE(item, nullptr);
    // The button is given its type, its block and its reason by hand, so the test does not depend
    // on why a building would refuse an upgrade.
    item->buildingMenuItemType = BuildingMenuView::BUILDINGMENUITEM_UPGRADE;
    item->isActionBlocked = true;
    item->tooltipString = "!!CITY_BLD_UPGRADEPROHIBITED_CONSUMABLECRAFTING";
    item->OnClick();
    Frames(10);
    ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
    EXPECT_EQ(UIToolTipController::Instance()->text->text(),
              OrvCore::OrvLocalization::Get("!!CITY_BLD_UPGRADEPROHIBITED_CONSUMABLECRAFTING"));
    EXPECT_TRUE(view->BuildingMenuObj);
}

// A granted collection flies its icons: into its counter when that counter is shown, one icon a
// tenth of the production; otherwise to the inventory button, one icon a unit up to ten.
TEST_F(CityScene, ACollectionFliesIntoItsShownCounterOrToTheInventory) {
    Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "HardCurrency"}, {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "ShardDust"}])");
    BuildFrontEnd();
    ASSERT_TRUE(top && bottom);
    CityView* view = Scene();
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_03")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    ResourceCounterBar* inventory = bottom->FlyIconTargetBar.Get();
    ASSERT_NE(inventory, nullptr);
    // The production is at 35 percent, which makes 4 icons at a tenth each, the last of them for
    // the part that is left. The 40 collected units would make 40 icons on the way to the
    // inventory, where 10 is the limit. Only the gems have a counter that is shown, so only they
    // use the first rule.
    const struct {
        const char* currency;
        int bar; // -1: none
        bool barShown;
        std::size_t counterIcons, inventoryIcons;
    } cases[] = {
        {"HardCurrency", TopMenuController::HC, true, 4, 0},
        {"SoftCurrency_Oil", TopMenuController::SCO, false, 0, 10},
        {"ShardDust", -1, false, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        ResourceCounterBar* counter = c.bar >= 0 ? top->ResourceBars[std::size_t(c.bar)].Get() : nullptr;
        if (counter) {
            counter->gameObject()->SetActive(c.barShown);
            // The counter is given its currency and its earlier icons are forgotten, so the count
            // after the flight belongs to this case alone.
            counter->PopulateResourceCounterBar(c.currency, false);
            counter->flyIcons.clear();
        }
        inventory->flyIcons.clear();
        SetBalance(c.currency, 40);
        label->currency = c.currency;
        label->startingCollectCount = 0;
        label->collectedCount = 40;
        label->collectedProgress = 0.35f;
        label->CollectCallback(true, nullptr);
        EXPECT_EQ(bottom->IsFlyingIcons(), c.inventoryIcons > 0);
        // The icons may take off some frames after the answer. The wait ends at the first bar that
        // has any, and the two counts that follow show that the other one has none.
        world.StepUntil(
            [&] { return !inventory->flyIcons.empty() || (counter && !counter->flyIcons.empty()); }, 200);
        EXPECT_EQ(counter ? counter->flyIcons.size() : 0u, c.counterIcons);
        EXPECT_EQ(inventory->flyIcons.size(), c.inventoryIcons);
        if (c.inventoryIcons > 0) {
            ASSERT_TRUE(inventory->currency);
            // The inventory's bar has no currency of its own. It has to take on the collected one,
            // or the icons would arrive at a bar that shows something else.
            EXPECT_EQ(inventory->currency->ID(), c.currency);
        }
        // Both kinds of flight must be over before the next case, otherwise late icons would be
        // counted there.
        world.StepUntil([&] { return !bottom->IsFlyingIcons() && !(counter && counter->IsFlying()); }, 600);
        if (counter) {
            counter->gameObject()->SetActive(true);
        }
    }
}

} // namespace
