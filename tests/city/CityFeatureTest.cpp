// The city feature's own answers: its tables in order, the build-job limit from the worker
// currency, and the local notifications gathered from its job houses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/CityFeatureUnlocks.h"
#include "city/CityParamsDataManager.h"
#include "city/jobs/ImprovableRewardData.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "game/CityServerController.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/HostileServer.h"
#include "support/TestDevserver.h"
#include "tutorial/TutorialController.h"

using namespace CityTesting;
using Orv::GameFeatures::CityFeature;

namespace {

class CityFeatureTest : public EconomyTest::Economy {
protected:
    // The clock source is static and outlives a test body, so it is cleared here, which also
    // covers a test that an ASSERT ended early. Otherwise a later test would run at the pinned
    // time.
    void TearDown() override { Engine::DateTime::SetUtcNowSource(nullptr); }
};

TEST_F(CityFeatureTest, ItsTablesComeInTheirLoadingOrder) {
    CityFeature city;
    // The expectation holds addresses of the shared table instances, so the comparison checks
    // identity and order, not what the tables contain. A table added to the feature or moved
    // within its list has to be changed here too.
    const std::vector<OrvCore::IDataManager*> expected{
        &CityParamsDataManager::Instance(),   &CityDataManager::Instance(),
        &CitySlotTypeDataManager::Instance(), &BuildingDataManager::Instance(),
        &BuildingJobDataManager::Instance(),  &CraftingRewardDataManager::Instance()};
    EXPECT_EQ(city.GetDataManagers(), expected);
    EXPECT_EQ(city.GetServerLoadSteps().size(), 2u);
}

TEST_F(CityFeatureTest, TheWorkerCurrencyLimitsBuildJobs) {
    CityFeature city;
    // An empty parameter table has no worker currency row, and the limit then reads as INT_MAX,
    // meaning no limit at all. A row that names an unknown currency is a different case: it gives
    // -1 and a data error.
    EconomyTest::Reload(CityParamsDataManager::Instance(), "[]");
    EXPECT_EQ(city.GetBuildJobConcurrencyLimit(), INT_MAX);
    EconomyTest::Reload(CityParamsDataManager::Instance(), R"([{"id": "WorkerCurrency", "v": "Nobody"}])");
    // The capture starts after the reload, so the message it finds must come from asking for the
    // limit, not from loading the row.
    Engine::LogCapture log;
    EXPECT_EQ(city.GetBuildJobConcurrencyLimit(), -1);
    EXPECT_TRUE(log.Contains("DATA ERROR: missing worker currency: Nobody"));
}

TEST_F(CityFeatureTest, NotificationsTakeTheSoonestEndPerCurrencyAndPerHouse) {
    // The four job types take different paths: Produce is grouped by the currency of its reward
    // (here Oil), Craft and Boost by their house, and Build stands for a construction.
    LoadJobs(R"([{"id": "B", "t": "Build", "secs": 100}, {"id": "P", "t": "Produce", "secs": 100, "r": "Oil:10"},
                 {"id": "C", "t": "Craft", "secs": 100}, {"id": "X", "t": "Boost", "secs": 100}])");
    LoadBuildings(R"([{"id": "W1", "bid": "Workshop", "lvl": 1}])");
    const Engine::DateTime now = At(1000);
    // The time is captured by value because the source stays installed after this body has
    // returned, until TearDown clears it.
    Engine::DateTime::SetUtcNowSource([now] { return now; });
    CityFeature city;
    // This city is built directly and not initialised through the manager, so the tables its job
    // houses read are wired by hand, before Populate makes houses and jobs from the records.
    city.city.jobHouses.latentJobDataManager = &BuildingJobDataManager::Instance();
    city.city.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
    // With endsIn 40 the job starts at kStart + 940 and lasts 100, so it ends at kStart + 1040,
    // which is 40 seconds after the pinned time. With endsIn 0 it ends exactly at the pinned time
    // and counts as finished.
    auto job = [](const char* uid, const char* type, const char* row, std::int64_t endsIn) {
        // Started so that endsIn seconds are left at 1000 s after the start.
        return std::string(R"({"unique_id": ")") + uid + R"(", "type": ")" + type + R"(", "data_id": ")" + row +
               R"(", "start_time": )" + std::to_string(kStart + 1000 + endsIn - 100) + R"(, "duration": 100})";
    };
    // The two Wells both produce Oil with 100 and 40 seconds left, so they share one note at 40.
    // House "w" has a craft at 90 and a boost at 30, so its note is at 30. House "b" holds just
    // the finished build and adds nothing, which leaves two notes from five jobs.
    city.city.jobHouses.Populate(
        Engine::Json::Parse("[" + std::string(R"({"UniqueID": "p1", "BaseDataID": "Well", "Level": 1, "ActiveJobList": [)") +
                            job("j1", "Produce", "P", 100) + "]}," +
                            R"({"UniqueID": "p2", "BaseDataID": "Well", "Level": 1, "ActiveJobList": [)" +
                            job("j2", "Produce", "P", 40) + "]}," +
                            R"({"UniqueID": "w", "BaseDataID": "Workshop", "Level": 1, "ActiveJobList": [)" +
                            job("j3", "Craft", "C", 90) + "," + job("j4", "Boost", "X", 30) + "]}," +
                            R"({"UniqueID": "b", "BaseDataID": "Workshop", "Level": 1, "ActiveJobList": [)" +
                            job("j5", "Build", "B", 0) + "]}]")
            .as_array());
    const auto notes = city.GetLocalNotificationData();
    // This has to be an ASSERT, because the checks below index the first two notes and would read
    // past the end of a shorter list.
    ASSERT_EQ(notes.size(), 2u) << "a finished build tells nothing";
    // A note is a tuple of its text, a number for its kind and the seconds from now. Stores carry
    // 8 and finished workshops 9, and the stores come first although the workshop's note is due
    // sooner.
    EXPECT_EQ(std::get<1>(notes[0]), 8);
    EXPECT_EQ(std::get<2>(notes[0]), 40);
    EXPECT_NE(std::get<0>(notes[0]).find("OIL_FULL"), std::string::npos) << std::get<0>(notes[0]);
    EXPECT_EQ(std::get<1>(notes[1]), 9);
    EXPECT_EQ(std::get<2>(notes[1]), 30);
    EXPECT_NE(std::get<0>(notes[1]).find("WORKSHOP_FINISHED"), std::string::npos) << std::get<0>(notes[1]);
}

// The feature as the manager holds it, taken down however the test ends.
struct RegisteredCity {
    // The manager must be initialised before the city is looked up, because
    // CityFeature::Instance() answers null until then. The manager takes ownership of the feature
    // through the unique_ptr, and this struct keeps a plain pointer to it.
    RegisteredCity() {
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<CityFeature>());
        city = CityFeature::Instance();
        // An ASSERT cannot be used in a constructor, so a failed lookup leaves the pointer null,
        // and the tests assert on it before using it.
        if (city) {
            city->Initialize();
        }
    }
    ~RegisteredCity() {
        // The lookup may find no manager, and then there is nothing to destroy. The destruction is
        // immediate so that a manager made right afterwards, in the same test or the next, does
        // not meet the old one.
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
    }
    // Borrowed from the manager: it is null if the lookup failed, and it must not be used after
    // this struct is gone.
    CityFeature* city = nullptr;
};

TEST_F(CityFeatureTest, TheCitySetsTheWeaponSpaceAnUpgradeReports) {
    RegisteredCity registered;
    ASSERT_NE(registered.city, nullptr);
    auto& results = registered.city->city.jobHouseResultEventManager();
    // The starting value differs from the 12 in the event, so the check after it proves that the
    // event made the change.
    Res().SetWeaponInventorySpace(4);
    // The result arrives as JSON text, not as a number, so the listener has to parse "12" into 12.
    // The text "many" further down fails that parse, is logged, and leaves the 12 in place.
    results.RaiseEvent("WeaponLimit", Engine::Json::Value("12"));
    EXPECT_EQ(Res().WeaponInventorySpace, 12);
    Engine::LogCapture log;
    results.RaiseEvent("WeaponLimit", Engine::Json::Value("many"));
    EXPECT_EQ(Res().WeaponInventorySpace, 12) << "a text that is no number changes nothing";
    EXPECT_TRUE(log.Contains("job house result type 'WeaponLimit' was not int as expected"));
}

TEST_F(CityFeatureTest, TheManagersCityIsFoundOnlyOnceTheManagerIsUp) {
    {
        Engine::LogCapture log;
        // This stage has to come first, because asking the manager for its Instance() creates it,
        // and the case without a manager could then no longer be seen.
        EXPECT_FALSE(CityFeature::HasInstance()) << "no manager";
        EXPECT_EQ(CityFeature::Instance(), nullptr);
    }
    {
        Orv::GameFeatures::GameFeatureManager::Instance(); // made, not yet initialised
        Engine::LogCapture log;
        // HasInstance() and Instance() differ in what they report: before initialisation both find
        // no city, but HasInstance() stays quiet while Instance() logs the mistake. The order
        // matters too, since the one capture would already hold the message if Instance() were
        // asked first.
        EXPECT_FALSE(CityFeature::HasInstance());
        EXPECT_FALSE(log.Contains("before manager has been initialized")) << "asking whether is no mistake";
        EXPECT_EQ(CityFeature::Instance(), nullptr);
        EXPECT_TRUE(log.Contains("trying to get GameFeature before manager has been initialized!"));
    }
    RegisteredCity registered;
    EXPECT_TRUE(CityFeature::HasInstance());
    EXPECT_NE(CityFeature::Instance(), nullptr);
}

TEST_F(CityFeatureTest, TheCityGateDecidesWhetherThereIsACity) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The row of the previous pass is dropped first, so the second pass sees the gate off and
        // not a mixture of both loads.
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "city", "a": )") + (on ? "true" : "false") +
                                                R"(, "f": true}])");
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        // Nothing is registered by hand in this test. Initialize() itself reads the gate and adds
        // the city or leaves it out, so the gate must be loaded before this call.
        features->Initialize();
        EXPECT_EQ(CityFeature::HasInstance(), on);
        EXPECT_EQ(CityFeature::Instance() != nullptr, on);
        // The manager is destroyed at the end of the pass so that the next one builds a fresh
        // manager, which reads the changed gate.
        Engine::Object::DestroyImmediate(features->gameObject());
    }
    // The gate table is a shared instance, so it is emptied again to keep this test's "city" row
    // out of the tests that follow.
    FeatureGateDataManager::Instance().Unload();
}

// Jobs a city job house makes from the server's records take the parameter table's speed-up
// thresholds; a blueprint job keeps its own.
TEST_F(CityFeatureTest, CityJobsTakeTheTablesSpeedUpThresholds) {
    LoadJobs(R"([{"id": "B", "t": "Build", "secs": 100, "su": "HardCurrency:10"}])");
    LoadBuildings(R"([{"id": "W1", "bid": "Workshop", "lvl": 1}])");
    // Unlike in the notification tests, no table is wired by hand here: the initialised city must
    // already have what Populate needs.
    RegisteredCity registered;
    ASSERT_NE(registered.city, nullptr);
    // The parameters are loaded while the city is up and before its jobs are made. The table's
    // values are text, and "60" and "30" arrive on the job as 60 and 30.0.
    EconomyTest::Reload(CityParamsDataManager::Instance(), R"([{"id": "SpeedUpThreshold", "v": "60"},
                                                               {"id": "SpeedUpFreeThreshold", "v": "30"}])");
    // The job started at second 1 and lasts 100, so it is long over. That does not matter here,
    // because the test looks at the thresholds and not at the time left.
    registered.city->city.jobHouses.Populate(
        Engine::Json::Parse(R"([{"UniqueID": "w", "BaseDataID": "Workshop", "Level": 1, "ActiveJobList": [
            {"unique_id": "j", "type": "Build", "data_id": "B", "start_time": 1, "duration": 100}]}])")
            .as_array());
    const auto& houses = registered.city->city.jobHouses.JobHouses();
    ASSERT_EQ(houses.size(), 1u);
    ASSERT_EQ(houses[0]->Jobs.size(), 1u);
    EXPECT_EQ(houses[0]->Jobs[0]->SpeedUpThreshold, 60);
    EXPECT_FLOAT_EQ(houses[0]->Jobs[0]->SpeedUpFreeThreshold, 30.0f);

    // Made straight from the table row, without a job house, the same job "B" has thresholds 1 and
    // 0 although the parameter table still holds 60 and 30. This shows that the city's houses
    // apply the parameters, not the row.
    const auto blueprint = BuildingJobDataManager::Instance().GetData("B")->CreateJob();
    ASSERT_TRUE(blueprint);
    EXPECT_EQ(blueprint->SpeedUpThreshold, 1);
    EXPECT_FLOAT_EQ(blueprint->SpeedUpFreeThreshold, 0.0f);
    // The parameter table is shared between tests, so its thresholds are removed before another
    // test makes jobs.
    CityParamsDataManager::Instance().Unload();
}

// The city goes away with its manager (a new session makes another): the parameter table must let
// go of the old city's hub and serve the new one.
TEST_F(CityFeatureTest, ANewCityAfterTheOldOneIsGoneTakesTheThresholds) {
    LoadJobs(R"([{"id": "B", "t": "Build", "secs": 100, "su": "HardCurrency:10"}])");
    LoadBuildings(R"([{"id": "W1", "bid": "Workshop", "lvl": 1}])");
    const char* params = R"([{"id": "SpeedUpThreshold", "v": "60"}])";
    {
        RegisteredCity first;
        ASSERT_NE(first.city, nullptr);
        // The table is loaded once with the first city present, so that it has really served that
        // city before the city is destroyed at the closing brace.
        EconomyTest::Reload(CityParamsDataManager::Instance(), params);
    }
    RegisteredCity second;
    ASSERT_NE(second.city, nullptr);
    // The second load comes after the first city is gone. A table that still held the old city
    // would touch a destroyed object here, or would leave the new city's job without its 60.
    EconomyTest::Reload(CityParamsDataManager::Instance(), params);
    second.city->city.jobHouses.Populate(
        Engine::Json::Parse(R"([{"UniqueID": "w", "BaseDataID": "Workshop", "Level": 1, "ActiveJobList": [
            {"unique_id": "j", "type": "Build", "data_id": "B", "start_time": 1, "duration": 100}]}])")
            .as_array());
    ASSERT_EQ(second.city->city.jobHouses.JobHouses().size(), 1u);
    EXPECT_EQ(second.city->city.jobHouses.JobHouses()[0]->Jobs[0]->SpeedUpThreshold, 60);
    CityParamsDataManager::Instance().Unload();
}

// A running construction tells when it is done, named by its building wherever the text says so,
// before the stores and workshops.
TEST_F(CityFeatureTest, ARunningConstructionOrUpgradeNamesItsBuilding) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("city-notes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Languages");
    // An existing copy is overwritten because a folder left by an interrupted run may carry the
    // same process id, and the copy would otherwise throw.
    std::filesystem::copy_file(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources/Languages/LocalizationSettings.json",
                               folder / "Languages" / "LocalizationSettings.json",
                               std::filesystem::copy_options::overwrite_existing);
    {
        // The inner block closes the stream, and so writes the file out in full, before the
        // language is switched and the file is read.
        std::ofstream xml(folder / "Languages" / "EN_General.xml");
        // The placeholder is escaped as XML requires and reads as <name> once parsed. The first
        // text uses it twice, so the test notices if just the first occurrence is replaced.
        xml << R"(<?xml version="1.0" encoding="utf-8"?>
<sheet name="General">
  <entry name="!!LOCAL_PUSH_CITY_BUILDING">&lt;name&gt; is built: visit your &lt;name&gt;.</entry>
  <entry name="!!LOCAL_PUSH_CITY_UPGRADING">Your &lt;name&gt; has completed upgrading.</entry>
  <entry name="!!BLD_WS">Workshop</entry>
</sheet>
)";
    }
    // The text folder, the device language and the loaded language are global to the process. The
    // old folder is remembered here so that it can be put back after the notes are gathered.
    const std::string savedFolder = Engine::TextAssets::Folder();
    Language::Reset();
    Engine::TextAssets::SetFolder(folder.string());
    // The override makes the result independent of the language set on the machine that runs the
    // test.
    Engine::DeviceLanguage::SetOverride("English", "en");
    Language::SwitchLanguage(LanguageCode::EN);

    LoadJobs(R"([{"id": "B", "t": "Build", "secs": 100}, {"id": "P", "t": "Produce", "secs": 100, "r": "Oil:10"}])");
    // The level a house has while its build job runs tells the two texts apart: at level 0 it is a
    // new construction, at level 1 an upgrade. All three rows share one name key, which resolves
    // to "Workshop".
    LoadBuildings(R"([{"id": "W0", "bid": "Workshop", "lvl": 0, "nm": "!!BLD_WS"},
                      {"id": "W1", "bid": "Workshop", "lvl": 1, "nm": "!!BLD_WS"},
                      {"id": "W2", "bid": "Workshop", "lvl": 2, "nm": "!!BLD_WS"}])");
    const Engine::DateTime now = At(1000);
    Engine::DateTime::SetUtcNowSource([now] { return now; });
    CityFeature city;
    city.city.jobHouses.latentJobDataManager = &BuildingJobDataManager::Instance();
    city.city.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
    auto job = [](const char* uid, const char* type, const char* row, std::int64_t endsIn) {
        return std::string(R"({"unique_id": ")") + uid + R"(", "type": ")" + type + R"(", "data_id": ")" + row +
               R"(", "start_time": )" + std::to_string(kStart + 1000 + endsIn - 100) + R"(, "duration": 100})";
    };
    // The producing Well comes first in the input and also ends first, at 20 seconds. Its note is
    // still expected last, so neither input order nor time can explain the result: constructions
    // go before stores.
    city.city.jobHouses.Populate(
        Engine::Json::Parse("[" + std::string(R"({"UniqueID": "p", "BaseDataID": "Well", "Level": 1, "ActiveJobList": [)") +
                            job("j1", "Produce", "P", 20) + "]}," +
                            R"({"UniqueID": "new", "BaseDataID": "Workshop", "Level": 0, "ActiveJobList": [)" +
                            job("j2", "Build", "B", 50) + "]}," +
                            R"({"UniqueID": "up", "BaseDataID": "Workshop", "Level": 1, "ActiveJobList": [)" +
                            job("j3", "Build", "B", 70) + "]}]")
            .as_array());
    const auto notes = city.GetLocalNotificationData();

    // The global settings are restored before the first assertion, because a failing ASSERT
    // returns at once and would leave later tests with this folder and language. The notes already
    // hold finished text and no longer need either.
    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
    std::filesystem::remove_all(folder);

    ASSERT_EQ(notes.size(), 3u);
    // House "new" is at level 0 with 50 seconds left, so it takes the text for a building, with
    // both placeholders filled. House "up" at level 1 with 70 seconds takes the upgrading text.
    // Both carry the kind 7.
    EXPECT_EQ(notes[0], (Orv::GameFeatures::GameFeature::LocalNotification{
                            "Workshop is built: visit your Workshop.", 7, 50}));
    EXPECT_EQ(notes[1], (Orv::GameFeatures::GameFeature::LocalNotification{
                            "Your Workshop has completed upgrading.", 7, 70}));
    EXPECT_EQ(std::get<1>(notes[2]), 8) << "the stores come after the constructions";
    EXPECT_EQ(std::get<2>(notes[2]), 20);
}

// Menus that wait for a building: the last row in table order that unlocks a menu decides it, the
// highest level of that building among the slotted ones is compared with the row's, and menus no
// building unlocks (or an empty table) are left to the rank rule.
TEST_F(CityFeatureTest, AMenuABuildingUnlocksWaitsForThatBuildingsLevel) {
    const std::string savedFolder = Engine::TextAssets::Folder();
    Language::Reset();
    Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
    Engine::DeviceLanguage::SetOverride("English", "en");
    Language::SwitchLanguage(LanguageCode::EN);

    // One object is used throughout the test. It is first asked while the table is empty and again
    // once rows are loaded, so it must not keep the empty answer.
    CityFeatureUnlocks unlocks;
    OrvCore::JobHouseList houses;
    houses.jobHouseDataManager = &BuildingDataManager::Instance();
    LoadBuildings("[]");
    EXPECT_EQ(unlocks.Check(MenuType::Alliance, houses, BuildingDataManager::Instance()), std::nullopt)
        << "an empty table: the rank decides";
    // Both W2 and HQ2 unlock Alliance, and HQ2 stands later in the table. The Workshop at level 3
    // would satisfy W2's level 2, so an unlocked answer below would mean that the wrong row was
    // chosen.
    LoadBuildings(R"([{"id": "HQ1", "bid": "BLD_HQ", "lvl": 1, "nm": "!!BLD_HQ_NAME"},
                      {"id": "W2", "bid": "Workshop", "lvl": 2, "nm": "!!NO_SUCH_NAME",
                       "r": [{"t": "UnlockFeature", "r": "Alliance"}]},
                      {"id": "HQ2", "bid": "BLD_HQ", "lvl": 2, "nm": "!!BLD_HQ_NAME",
                       "r": [{"t": "UnlockFeature", "r": "Alliance,PVPHub"}]}])");
    houses.Populate(Engine::Json::Parse(R"([{"UniqueID": "h", "BaseDataID": "BLD_HQ", "Level": 1},
                                            {"UniqueID": "w", "BaseDataID": "Workshop", "Level": 3}])")
                        .as_array());
    const auto alliance = unlocks.Check(MenuType::Alliance, houses, BuildingDataManager::Instance());
    ASSERT_TRUE(alliance) << "the table is read once it has rows";
    EXPECT_FALSE(alliance->unlocked) << "the headquarters' row, the later one, decides";
    // The requirement is built from the deciding row, with the building's translated name and
    // level 2. The untranslatable name of the Workshop row must not show up in it.
    EXPECT_EQ(alliance->requirement, "Requires Headquarters level 2.");
    EXPECT_EQ(unlocks.Check(MenuType::Roster, houses, BuildingDataManager::Instance()), std::nullopt);

    // The houses now hold two headquarters, at levels 1 and 2, and the higher one meets the row's
    // level 2. PVPHub is the second name in that row's comma-separated list, so this also checks
    // that the list is split.
    houses.Populate(Engine::Json::Parse(R"([{"UniqueID": "h", "BaseDataID": "BLD_HQ", "Level": 1},
                                            {"UniqueID": "h2", "BaseDataID": "BLD_HQ", "Level": 2}])")
                        .as_array());
    const auto pvp = unlocks.Check(MenuType::PVPHub, houses, BuildingDataManager::Instance());
    ASSERT_TRUE(pvp);
    EXPECT_TRUE(pvp->unlocked) << "the highest level of the building counts";
    EXPECT_EQ(pvp->requirement, "");

    // The text settings are global, so they are put back for the tests that follow.
    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
}

} // namespace

// The single-slot changes: without a session nothing is sent and the caller hears a failure once; their
// replies change no slot and announce nothing, a granted one is only logged with its answer.
TEST_F(CityFeatureTest, SingleSlotChangesAreAskedAndTheirRepliesOnlyLogged) {
    CityFeature city;
    Orv::GameFeatures::CityServerController server(city);
    std::vector<bool> heard;
    // Just the success flag is kept, in order of arrival, so the number of entries shows how often
    // the callers were told.
    auto told = [&heard](bool success, const Engine::Json::Object*) { heard.push_back(success); };
    server.FillSlot("Slot_1", "jh-1", told);
    server.EmptySlot("Slot_1", told);
    server.UnlockSlot("Slot_2", told);
    server.UnlockSlotGroup("G20", told);
    ASSERT_TRUE(world.StepUntil([&] { return heard.size() >= 4; }, 10));
    // A few more steps after the fourth answer give a repeated callback the chance to appear and
    // lengthen the list.
    world.Step(3);
    EXPECT_EQ(heard, (std::vector<bool>{false, false, false, false})) << "each caller hears it once";

    // A slot without a building is put in place first, so that a fill reply which wrongly wrote to
    // the slot map would show in the last check.
    Dispatch(R"([["city/get_slotter", 0, {"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": null}}}]])");
    int announced = 0;
    // The listener is added after the slot map has been dispatched, so that map's own announcement
    // is not counted.
    city.EventManager.AddGotSlotterListener([&](const OrvCore::SlotterEventArgs&) { ++announced; });
    // A message is the endpoint's name, a result code and whatever it answers with. Code 0 is
    // logged with the answer reprinted without spaces, or as null when there is none. The refused
    // -7 must not produce that log line, even though it carries an answer.
    const struct Case {
        const char* message;
        const char* logged; // empty: nothing of the reply is logged
    } cases[] = {
        {R"([["city/fill_slot", 0, {"slot_id": "Slot_1"}]])", R"(TODO process response: {"slot_id":"Slot_1"})"},
        {R"([["city/empty_slot", 0, "Slot_1"]])", R"(TODO process response: "Slot_1")"},
        {R"([["city/unlock_slot", 0]])", "TODO process response: null"},
        {R"([["city/unlock_slot_group", 0, ["Slot_2"]]])", R"(TODO process response: ["Slot_2"])"},
        {R"([["city/fill_slot", -7, {"slot_id": "Slot_1"}]])", ""},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Dispatch(c.message);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.message;
        } else {
            EXPECT_FALSE(log.Contains("TODO process response")) << c.message;
        }
    }
    EXPECT_EQ(announced, 0);
    ASSERT_NE(city.city.GetSlot("Slot_1"), nullptr);
    // The granted fill_slot reply named this slot, yet it still holds no building.
    EXPECT_FALSE(city.city.GetSlot("Slot_1")->item_id) << "the slot map is the server's next answer";
}

// The slot map's arrival and a swap replace the slots and announce the slotter once; a map without
// "SlotDict" still takes the ids and leaves no slot (its group reads as locked). A swap reports a
// "move" for each of its two slots, in the order sent, that now holds a building.
TEST_F(CityFeatureTest, TheSlotMapsArrivalAndASwapAnnounceTheSlotterOnceAndABadReplyAnnouncesNothing) {
    LoadBuildings(R"([{"id": "Rig_1", "bid": "Rig", "lvl": 1, "t": "Production"},
                      {"id": "Shop_1", "bid": "Shop", "lvl": 1, "t": "Commercial"}])");
    // Both slots belong to group G1, which lets the test ask whether the group is unlocked after
    // just some of its slots have arrived.
    EconomyTest::Reload(CityDataManager::Instance(),
                        R"([{"id": "Slot_1", "g": "G1"}, {"id": "Slot_2", "g": "G1"}])");
    const std::string both = R"({"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": "a"},
                                                              "Slot_2": {"slot_type": "Hq", "item_id": "b"}}})";
    // One reply and the state expected after it. The slots are counted in the city, not in the
    // message, so a refused reply expects the count left by the case before it.
    struct Case {
        const char* what;
        std::string messages;
        int announced;
        std::size_t slots;              // after the reply
        std::vector<std::string> moved; // the "building_id" of each "move" report, in order
    };
    // The cases share one city and depend on their order. In the swap of two buildings the reply
    // names Slot_2 first, which now holds "b", the Shop, and then Slot_1 with "a", the Rig, so the
    // reports read Shop, Rig. With Slot_9, which the map lacks, just the Rig is reported.
    const Case cases[] = {
        {"the slot map",
         R"([["city/get_slotter", 0, {"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": null}}}]])",
         1,
         1,
         {}},
        {"a refused load", R"([["city/get_slotter", -3]])", 0, 1, {}},
        {"a map without slots", R"([["city/get_slotter", 0, {"UniqueID": "S2"}]])", 1, 0, {}},
        {"a swap",
         R"([["city/swap_slots", 0, {"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": null}}}, "Slot_1", "Slot_2"]])",
         1,
         1,
         {}},
        {"a swap of two buildings",
         R"([["city/swap_slots", 0, )" + both + R"(, "Slot_2", "Slot_1"]])",
         1,
         2,
         {"Shop", "Rig"}},
        {"a swap into a slot the map lacks",
         R"([["city/swap_slots", 0, )" + both + R"(, "Slot_9", "Slot_1"]])",
         1,
         2,
         {"Rig"}},
        {"a swap without its map", R"([["city/swap_slots", 0, null, "Slot_1", "Slot_2"]])", 0, 2, {}},
        {"a refused swap", R"([["city/swap_slots", -34]])", 0, 2, {}},
        {"a swap whose map has no slots", R"([["city/swap_slots", 0, {"UniqueID": "S3"}, "Slot_1", "Slot_2"]])", 1, 0,
         {}},
    };
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics component needs some steps until it is ready, and the cases read the events it
    // has tracked, so the test waits before it dispatches anything.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    CityFeature city;
    city.city.slotterDataManager = &CityDataManager::Instance();
    city.city.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
    // The unique ids "a" and "b" are the item ids in the slot maps above. A move report finds the
    // house by that id and names its building, Rig or Shop.
    city.city.jobHouses.Populate(Engine::Json::Parse(R"([{"UniqueID": "a", "BaseDataID": "Rig", "Level": 1},
                                                         {"UniqueID": "b", "BaseDataID": "Shop", "Level": 1}])")
                                     .as_array());
    Orv::GameFeatures::CityServerController server(city);
    int announced = 0;
    // The count is taken inside the listener, which shows whether the slots were already replaced
    // when the announcement went out. It goes stale in a case that announces nothing, so it is
    // compared just when one is expected.
    std::size_t slotsWhenAnnounced = 0;
    city.EventManager.AddGotSlotterListener([&](const OrvCore::SlotterEventArgs& args) {
        ++announced;
        EXPECT_EQ(args.Slotter, &city.city);
        slotsWhenAnnounced = city.city.GetSlots().size();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        announced = 0;
        // Tracked events pile up over all cases, so this index marks where those of the current
        // case begin.
        const std::size_t reportsBefore = analytics->TrackedEvents().size();
        Engine::LogCapture log;
        Dispatch(c.messages);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(city.city.GetSlots().size(), c.slots);
        if (c.announced) {
            EXPECT_EQ(slotsWhenAnnounced, c.slots) << "announced after the slots are in";
        }
        EXPECT_FALSE(log.Contains("missing slot:")) << "a swapped slot the map lacks is no error";
        std::vector<std::string> moved;
        const auto& tracked = analytics->TrackedEvents();
        for (std::size_t i = reportsBefore; i < tracked.size(); ++i) {
            if (tracked[i].name != "building") {
                continue; // a refusal's error report
            }
            EXPECT_EQ(tracked[i].parameters.at("action"), OrvCore::AnalyticsValue("move"));
            EXPECT_FALSE(tracked[i].parameters.Has("queue")) << "queue 0 is left out";
            EXPECT_FALSE(tracked[i].parameters.Has("transaction_id"));
            moved.push_back(tracked[i].parameters.TextOf("building_id").value_or(""));
        }
        EXPECT_EQ(moved, c.moved);
        // A map without slots still replaces the id with "S2", but leaves G1 locked. After the
        // first slot map one of G1's two slots is held, and that is enough for the group to count
        // as unlocked.
        if (std::string(c.what) == "a map without slots") {
            EXPECT_EQ(city.city.UniqueID, std::optional<std::string>("S2"));
            EXPECT_FALSE(city.city.IsSlotGroupUnlocked("G1")) << "no slot of the group is held";
        } else if (std::string(c.what) == "the slot map") {
            EXPECT_TRUE(city.city.IsSlotGroupUnlocked("G1"));
        }
    }
    CityDataManager::Instance().Unload();
    Engine::Object::DestroyImmediate(analytics->gameObject()); // before the host it reports to
}

namespace {

// The city's requests as they leave: a logged-in session pointed at a loopback server that records
// each request and answers with an empty message list.
class CityRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are loaded first and the server address is replaced afterwards, so that
        // requests go to the loopback server and not to the address from the settings.
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url(""));
        // The scene provides what a request needs to leave: the message bus and a session manager
        // that already holds a session.
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        bus = OrvCore::KQMultiplayer::Instance();
        ASSERT_NE(bus, nullptr);
    }
    void TearDown() override {
        // The tutorial flag is a static optional that the test sets, so it is emptied here and
        // does not decide the outcome field in other tests.
        TutorialController::sFTUEComplete.reset();
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            // What the server class keeps for this session is dropped while the session object
            // still exists and can be named by its pointer.
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OrvCore::HXSettings::REQUEST_SIGNING_SECRET = savedSecret;
    }

    // The form of the next request sent, once every transfer has come back.
    std::string Sent() {
        const std::size_t before = server.requests().size();
        // An EXPECT is used because an ASSERT cannot return from a function with a result. If the
        // wait fails, the size check below returns an empty text and avoids reading past the list.
        EXPECT_TRUE(Testing::StepUntilServed(
            world, [&] { return server.requests().size() > before && Engine::Http::PendingCount() == 0; }));
        const auto all = server.requests();
        if (all.size() <= before) {
            return {};
        }
        const std::string& request = all[before];
        const std::size_t body = request.find("\r\n\r\n");
        // The path lies between the first two spaces of the request line, and the body starts
        // after the blank line that ends the headers. Joined by a space they give, for example,
        // "/city/cancel_job/ job_house_uid=h1" followed by the remaining fields.
        const std::size_t line = request.find(' ');
        return request.substr(line + 1, request.find(' ', line + 1) - line - 1) + " " +
               (body == std::string::npos ? std::string() : request.substr(body + 4));
    }
    // The form's fields before the nonce, in order.
    static std::string Fields(const std::string& sent) {
        // The nonce and what follows it are cut off, so the comparison covers just the fields the
        // controller itself chose. Without a nonce the text is returned whole.
        const std::size_t nonce = sent.find("&unique_nonce=");
        return nonce == std::string::npos ? sent : sent.substr(0, nonce);
    }

    // These members are initialised when the fixture is constructed, before SetUp reloads the
    // settings, so they hold the values from before the test. TearDown writes them back.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::string savedSecret = OrvCore::HXSettings::REQUEST_SIGNING_SECRET;
    // The server is declared before the world and is therefore destroyed after it, so it outlasts
    // the objects that send to it.
    Testing::HostileServer server{[](const std::string&, int) {
        return Testing::HostileServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]", {}, 0, true);
    }};
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    CityFeature city;
};

// Each request names only what its endpoint takes, in order; the outcome is forced only while the
// first-run tutorial is not done; the repeat count blocks the screen only when asked, and the
// generic construction sends the house id and the instant flag.
TEST_F(CityRequestTest, RequestsSendTheirFieldsInOrderAndForceTheOutcomeOnlyDuringTheFirstRun) {
    Orv::GameFeatures::CityServerController controller(city);
    for (const bool firstRunDone : {false, true}) {
        SCOPED_TRACE(firstRunDone ? "after the first run" : "during the first run");
        // The flag is set before the requests are sent. While it is false the expected field is
        // force_outcome=True, and once it is true the field is still sent, but as False.
        TutorialController::sFTUEComplete = firstRunDone;
        const std::string forced = std::string("force_outcome=") + (firstRunDone ? "False" : "True");
        // The table is built anew in each pass because its expected texts contain the outcome for
        // that pass. Claiming, speeding up and cancelling are given a job id that is not sent: the
        // server gets just the house's id. Construction and cancelling carry no outcome field.
        const struct {
            std::function<void()> send;
            std::string fields;
        } cases[] = {
            {[&] { controller.ClaimJob("h1", "job-9", nullptr); },
             "/city/claim_job/ job_house_uid=h1&" + forced},
            {[&] { controller.SpeedUpJob("h1", "job-9", nullptr); },
             "/city/speed_up_job/ job_house_uid=h1&" + forced},
            {[&] { controller.StartJob("h1", "Cr_1", true, nullptr); },
             "/city/start_job/ job_house_uid=h1&job_id=Cr_1&instantly=True&" + forced},
            {[&] { controller.ConstructJobHouse("Shop", false, nullptr); },
             "/city/construct_job_house/ job_house_id=Shop&instantly=False"},
            {[&] { controller.CancelJob("h1", "job-9", nullptr); }, "/city/cancel_job/ job_house_uid=h1"},
        };
        for (const auto& c : cases) {
            c.send();
            // The block is checked before the world is stepped, so it comes from sending and not
            // from the reply. It is cleared at the end of the case, or the next one would find the
            // screen blocked already.
            EXPECT_TRUE(bus->IsBlocked()) << c.fields;
            EXPECT_EQ(Fields(Sent()), c.fields);
            bus->ClearBlock();
        }
    }
    for (const bool block : {false, true}) {
        // The last argument decides whether the screen is blocked, and the fields sent are the
        // same either way: the house and the count, without the job id or an outcome.
        controller.SetJobRepeatCount("h1", "job-9", 3, nullptr, block);
        EXPECT_EQ(bus->IsBlocked(), block);
        EXPECT_EQ(Fields(Sent()), "/city/repeat_job/ job_house_uid=h1&count=3");
        bus->ClearBlock();
    }
}

} // namespace
