// The city feature's own answers: its tables in order, the build-job limit from the worker
// currency, and the local notifications gathered from its job houses.
#include <gtest/gtest.h>

#include <climits>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/CityFeatureUnlocks.h"
#include "core/data/Language.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "city/CityParamsDataManager.h"
#include "city/jobs/ImprovableRewardData.h"
#include "engine/util/Log.h"
#include "game/CityServerController.h"

using namespace CityTesting;
using Orv::GameFeatures::CityFeature;

namespace {

class CityFeatureTest : public EconomyTest::Economy {
protected:
    void TearDown() override { Engine::DateTime::SetUtcNowSource(nullptr); }
};

TEST_F(CityFeatureTest, ItsTablesComeInTheirLoadingOrder) {
    CityFeature city;
    const std::vector<OrvCore::IDataManager*> expected{
        &CityParamsDataManager::Instance(),   &CityDataManager::Instance(),
        &CitySlotTypeDataManager::Instance(), &BuildingDataManager::Instance(),
        &BuildingJobDataManager::Instance(),  &CraftingRewardDataManager::Instance()};
    EXPECT_EQ(city.GetDataManagers(), expected);
    EXPECT_EQ(city.GetServerLoadSteps().size(), 2u);
}

TEST_F(CityFeatureTest, TheWorkerCurrencyLimitsBuildJobs) {
    CityFeature city;
    EconomyTest::Reload(CityParamsDataManager::Instance(), "[]");
    EXPECT_EQ(city.GetBuildJobConcurrencyLimit(), INT_MAX);
    EconomyTest::Reload(CityParamsDataManager::Instance(), R"([{"id": "WorkerCurrency", "v": "Nobody"}])");
    Engine::LogCapture log;
    EXPECT_EQ(city.GetBuildJobConcurrencyLimit(), -1);
    EXPECT_TRUE(log.Contains("DATA ERROR: missing worker currency: Nobody"));
}

TEST_F(CityFeatureTest, NotificationsTakeTheSoonestEndPerCurrencyAndPerHouse) {
    LoadJobs(R"([{"id": "B", "t": "Build", "secs": 100}, {"id": "P", "t": "Produce", "secs": 100, "r": "Oil:10"},
                 {"id": "C", "t": "Craft", "secs": 100}, {"id": "X", "t": "Boost", "secs": 100}])");
    LoadBuildings(R"([{"id": "W1", "bid": "Workshop", "lvl": 1}])");
    const Engine::DateTime now = At(1000);
    Engine::DateTime::SetUtcNowSource([now] { return now; });
    CityFeature city;
    city.city.jobHouses.latentJobDataManager = &BuildingJobDataManager::Instance();
    city.city.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
    auto job = [](const char* uid, const char* type, const char* row, std::int64_t endsIn) {
        // Started so that endsIn seconds are left at 1000 s after the start.
        return std::string(R"({"unique_id": ")") + uid + R"(", "type": ")" + type + R"(", "data_id": ")" + row +
               R"(", "start_time": )" + std::to_string(kStart + 1000 + endsIn - 100) + R"(, "duration": 100})";
    };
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
    ASSERT_EQ(notes.size(), 2u) << "a finished build tells nothing";
    EXPECT_EQ(std::get<1>(notes[0]), 8);
    EXPECT_EQ(std::get<2>(notes[0]), 40);
    EXPECT_NE(std::get<0>(notes[0]).find("OIL_FULL"), std::string::npos) << std::get<0>(notes[0]);
    EXPECT_EQ(std::get<1>(notes[1]), 9);
    EXPECT_EQ(std::get<2>(notes[1]), 30);
    EXPECT_NE(std::get<0>(notes[1]).find("WORKSHOP_FINISHED"), std::string::npos) << std::get<0>(notes[1]);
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

    CityFeatureUnlocks unlocks;
    OrvCore::JobHouseList houses;
    houses.jobHouseDataManager = &BuildingDataManager::Instance();
    LoadBuildings("[]");
    EXPECT_EQ(unlocks.Check(MenuType::Alliance, houses, BuildingDataManager::Instance()), std::nullopt)
        << "an empty table: the rank decides";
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
    EXPECT_EQ(alliance->requirement, "Requires Headquarters level 2.");
    EXPECT_EQ(unlocks.Check(MenuType::Roster, houses, BuildingDataManager::Instance()), std::nullopt);

    houses.Populate(Engine::Json::Parse(R"([{"UniqueID": "h", "BaseDataID": "BLD_HQ", "Level": 1},
                                            {"UniqueID": "h2", "BaseDataID": "BLD_HQ", "Level": 2}])")
                        .as_array());
    const auto pvp = unlocks.Check(MenuType::PVPHub, houses, BuildingDataManager::Instance());
    ASSERT_TRUE(pvp);
    EXPECT_TRUE(pvp->unlocked) << "the highest level of the building counts";
    EXPECT_EQ(pvp->requirement, "");

    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
}

} // namespace

// The single-slot changes: without a session nothing is sent and the caller hears a failure; their
// replies change no slot and announce nothing, a granted one is only logged with its answer.
TEST_F(CityFeatureTest, SingleSlotChangesAreAskedAndTheirRepliesOnlyLogged) {
    CityFeature city;
    Orv::GameFeatures::CityServerController server(city);
    std::vector<bool> heard;
    auto told = [&heard](bool success, const Engine::Json::Object*) { heard.push_back(success); };
    server.FillSlot("Slot_1", "jh-1", told);
    server.EmptySlot("Slot_1", told);
    server.UnlockSlot("Slot_2", told);
    server.UnlockSlotGroup("G20", told);
    EXPECT_EQ(heard, (std::vector<bool>{false, false, false, false}));

    Dispatch(R"([["city/get_slotter", 0, {"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": null}}}]])");
    int announced = 0;
    city.EventManager.AddGotSlotterListener([&](const OrvCore::SlotterEventArgs&) { ++announced; });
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
    EXPECT_FALSE(city.city.GetSlot("Slot_1")->item_id) << "the slot map is the server's next answer";
}

TEST_F(CityFeatureTest, TheSlotMapsArrivalAndASwapAnnounceTheSlotterOnceAndABadReplyAnnouncesNothing) {
    struct Case {
        const char* what;
        const char* messages;
        int announced;
    };
    const Case cases[] = {
        {"the slot map", R"([["city/get_slotter", 0, {"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": null}}}]])", 1},
        {"a refused load", R"([["city/get_slotter", -3]])", 0},
        {"a map without slots", R"([["city/get_slotter", 0, {"UniqueID": "S"}]])", 0},
        {"a swap", R"([["city/swap_slots", 0, {"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Hq", "item_id": null}}}, "Slot_1", "Slot_2"]])", 1},
        {"a swap without its map", R"([["city/swap_slots", 0, null, "Slot_1", "Slot_2"]])", 0},
        {"a refused swap", R"([["city/swap_slots", -34]])", 0},
    };
    CityFeature city;
    Orv::GameFeatures::CityServerController server(city);
    int announced = 0;
    city.EventManager.AddGotSlotterListener([&](const OrvCore::SlotterEventArgs& args) {
        ++announced;
        EXPECT_EQ(args.Slotter, &city.city);
        EXPECT_NE(city.city.GetSlot("Slot_1"), nullptr) << "announced after the slots are in";
    });
    for (const Case& c : cases) {
        announced = 0;
        Engine::LogCapture log;
        Dispatch(c.messages);
        EXPECT_EQ(announced, c.announced) << c.what;
    }
}
