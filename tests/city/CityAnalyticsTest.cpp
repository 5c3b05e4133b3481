// The "building" and "claim_build_job" reports the city's server replies send: the house, the
// builders, and what the job running in the house makes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/CityParamsDataManager.h"
#include "city/jobs/ImprovableRewardData.h"
#include "city/views/BuildingView.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/CityServerController.h"
#include "support/FakeAnalyticsHost.h"

using namespace CityTesting;
using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;

namespace {

class CityAnalytics : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        savedFolder_ = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        Language::SwitchLanguage(LanguageCode::EN);
        LoadJobs(R"([{"id": "Oil_P", "t": "Produce", "secs": 100, "r": "Oil:10"},
                     {"id": "Cr_1", "t": "Craft", "secs": 100, "r": "IR:1"},
                     {"id": "Bo_1", "t": "Boost", "secs": 100, "dn": "!!BOOST_PART_ENGINE"},
                     {"id": "Up_2", "t": "Build", "secs": 100}])");
        LoadBuildings(R"([{"id": "Rig_1", "bid": "Rig", "lvl": 1, "t": "Production", "nm": "!!RIG"},
                          {"id": "Hq_2", "bid": "Hq", "lvl": 2, "t": "Civilian", "nm": "!!HQ"},
                          {"id": "Shop_1", "bid": "Shop", "lvl": 1, "t": "Commercial", "nm": "!!SHOP"}])");
        EconomyTest::Reload(
            CraftingRewardDataManager::Instance(),
            R"([{"id": "IR", "r": [{"o": "SoftCurrency:3", "w": 5}, {"o": "HardCurrency:1", "w": 1}]}])");
        EconomyTest::Reload(CityParamsDataManager::Instance(),
                            R"([{"id": "WorkerCurrency", "v": "HardCurrency"}])");
        Res().SetCurrencyInventory({{"HardCurrency", 3}});
        Engine::DateTime::SetUtcNowSource([] { return At(50); });
        city.city.jobHouses.latentJobDataManager = &BuildingJobDataManager::Instance();
        city.city.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
        server.emplace(city);
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder_);
        Economy::TearDown();
    }

    // A job record started at the fixed start.
    static std::string JobRecord(const char* uid, const char* type, const char* row, int repeats = 0) {
        return std::string(R"({"unique_id": ")") + uid + R"(", "type": ")" + type + R"(", "data_id": ")" +
               row + R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": 100, "repeats": )" +
               std::to_string(repeats) + "}";
    }
    static std::string House(const char* uid, const char* base, int level, const std::string& jobs = "") {
        return std::string(R"({"UniqueID": ")") + uid + R"(", "BaseDataID": ")" + base + R"(", "Level": )" +
               std::to_string(level) + R"(, "ActiveJobList": [)" + jobs + "]}";
    }

    std::vector<AnalyticsKeySet> Reports(const std::string& name) const {
        std::vector<AnalyticsKeySet> out;
        for (const auto& tracked : analytics->TrackedEvents()) {
            if (tracked.name == name) {
                out.push_back(tracked.parameters);
            }
        }
        return out;
    }
    AnalyticsKeySet Last(const std::string& name) const {
        const auto all = Reports(name);
        EXPECT_FALSE(all.empty()) << "no " << name;
        return all.empty() ? AnalyticsKeySet{} : all.back();
    }

    Testing::FakeAnalyticsHost host;
    Orv::GameFeatures::CityFeature city;
    std::optional<Orv::GameFeatures::CityServerController> server; // after the fixture's server bus
    QFAnalyticsManager* analytics = nullptr;

private:
    std::string savedFolder_;
};

// A build or an upgrade names the house, its node type and the builders left; the queue is
// absent at 0 and the transaction only when the reply has one.
TEST_F(CityAnalytics, BuildAndUpgradeRepliesReportTheHouseAndItsBuilders) {
    // The headquarters is upgrading: one of the three builders is busy.
    Dispatch(R"([["city/upgrade_job_house", 0, )" + House("hq", "Hq", 2, JobRecord("u1", "Build", "Up_2")) +
             R"(, null, null, "tx-7"]])");
    const AnalyticsKeySet upgrade = Last("building");
    EXPECT_EQ(upgrade.at("action"), AnalyticsValue("upgrade"));
    EXPECT_EQ(upgrade.at("building_id"), AnalyticsValue("Hq"));
    EXPECT_EQ(upgrade.at("building_level"), AnalyticsValue(2));
    EXPECT_EQ(upgrade.at("building_type"), AnalyticsValue("Civilian"));
    EXPECT_EQ(upgrade.at("node_type"), AnalyticsValue("Type 2"));
    EXPECT_EQ(upgrade.at("available_builders"), AnalyticsValue(2));
    EXPECT_EQ(upgrade.at("total_builders"), AnalyticsValue(3));
    EXPECT_EQ(upgrade.at("transaction_id"), AnalyticsValue("tx-7"));
    for (const char* absent : {"queue", "recipe_id", "reward_id", "reward_qty"}) {
        EXPECT_FALSE(upgrade.Has(absent)) << absent << " for a house that only builds";
    }

    Dispatch(R"([["city/build_job_house", 0, {"UniqueID": "S"}, )" + House("shop", "Shop", 1) + "]]");
    const AnalyticsKeySet build = Last("building");
    EXPECT_EQ(build.at("action"), AnalyticsValue("build"));
    EXPECT_EQ(build.at("building_type"), AnalyticsValue("Commercial"));
    EXPECT_FALSE(build.Has("node_type")) << "neither production nor civilian";
    EXPECT_FALSE(build.Has("transaction_id"));
    EXPECT_EQ(build.at("available_builders"), AnalyticsValue(2)) << "the headquarters still builds";
}

// A construction reply places the house in its slot and announces it: still being built while its
// job runs, standing at once (with the finishing effect) when the job takes no time.
TEST_F(CityAnalytics, AConstructionReplyPlacesTheHouseAndAnnouncesItsState) {
    using OrvCore::eJobHouseState;
    std::vector<OrvCore::JobHouseEventArgs> raised;
    const int listening = city.EventManager.AddJobHouseUpdatedListener(
        [&](const OrvCore::JobHouseEventArgs& args) { raised.push_back(args); });
    const std::string slots =
        R"({"UniqueID": "S", "SlotDict": {"Slot_1": {"slot_type": "Commercial", "item_id": "shop"}}})";
    const struct {
        const char* what;
        std::string job;
        const char* rewards;
        eJobHouseState state;
        bool effect;
        std::size_t skips;
    } cases[] = {
        {"a job that runs", R"({"unique_id": "b1", "type": "Build", "data_id": "Up_2", "duration": 3600})",
         "null", eJobHouseState::JOBHOUSESTATE_UPGRADING, false, 0},
        {"a job of no time", R"({"unique_id": "b1", "type": "Build", "data_id": "Up_2", "duration": 0})",
         "null", eJobHouseState::JOBHOUSESTATE_IDLE, true, 0},
        {"a job without a duration", R"({"unique_id": "b1", "type": "Build", "data_id": "Up_2"})", "null",
         eJobHouseState::JOBHOUSESTATE_IDLE, true, 0},
        {"finished at once", R"({"unique_id": "b1", "type": "Build", "data_id": "Up_2", "duration": 0})",
         R"([1, {"Level": 1}])", eJobHouseState::JOBHOUSESTATE_IDLE, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        raised.clear();
        const std::size_t skipsBefore = Reports("building").size();
        Dispatch(R"([["city/build_job_house", 0, )" + slots + "," + House("shop", "Shop", 1) + "," + c.job +
                 "," + c.rewards + R"(, "tx-1"]])");
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].jobHouse, city.city.jobHouses.GetJobHouse("shop"));
        EXPECT_EQ(raised[0].CurrentState, eJobHouseState::JOBHOUSESTATE_NONE);
        EXPECT_EQ(raised[0].NewState, c.state);
        EXPECT_EQ(raised[0].showConstructionCompleteVFX, c.effect);
        EXPECT_FALSE(raised[0].ResultData);
        EXPECT_EQ(city.city.GetJobHouse("Slot_1"), city.city.jobHouses.GetJobHouse("shop"));
        const auto reports = Reports("building");
        ASSERT_EQ(reports.size(), skipsBefore + 1 + c.skips);
        EXPECT_EQ(reports[skipsBefore].at("action"), AnalyticsValue("build"));
        if (c.skips) {
            EXPECT_EQ(reports.back().at("action"), AnalyticsValue("skip build"));
        }
    }

    // A refusal changes nothing; a reply without a slot map keeps the slots the city holds.
    raised.clear();
    Dispatch(R"([["city/build_job_house", -12]])");
    EXPECT_TRUE(raised.empty());
    Engine::LogCapture log;
    Dispatch(R"([["city/build_job_house", 0, {"UniqueID": "S"}, )" + House("rig", "Rig", 1) + "]]");
    EXPECT_TRUE(log.Contains("build_job_house reply has no SlotDict; the city keeps its slots"));
    EXPECT_EQ(city.city.GetJobHouse("Slot_1"), city.city.jobHouses.GetJobHouse("shop"));
    EXPECT_EQ(raised.size(), 1u);
    city.EventManager.RemoveJobHouseUpdatedListener(listening);
}

// What the running job makes, by its kind: a produce job what it has made so far, a craft job its
// recipe and first reward, a boost job the shown name of its row.
TEST_F(CityAnalytics, TheRunningJobGivesTheRecipeAndRewardByItsKind) {
    struct Case {
        const char* what;
        std::string house;
        std::optional<std::string> recipe;
        std::optional<std::string> reward;
        std::optional<int> quantity;
    };
    const Case cases[] = {
        // Half way through a 10-oil run at 50 s of 100.
        {"produce", House("rig", "Rig", 1, JobRecord("p1", "Produce", "Oil_P")), std::nullopt, "Oil", 5},
        {"craft", House("rig", "Rig", 1, JobRecord("c1", "Craft", "Cr_1")), "Cr_1", "SoftCurrency", 3},
        {"boost", House("rig", "Rig", 1, JobRecord("b1", "Boost", "Bo_1")), "Engine power", std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dispatch(R"([["city/upgrade_job_house", 0, )" + c.house + "]]");
        const AnalyticsKeySet keys = Last("building");
        EXPECT_EQ(keys.at("node_type"), AnalyticsValue("Type 1"));
        EXPECT_EQ(keys.TextOf("recipe_id"), c.recipe);
        EXPECT_EQ(keys.TextOf("reward_id"), c.reward);
        if (c.quantity) {
            ASSERT_TRUE(keys.Has("reward_qty"));
            EXPECT_EQ(keys.at("reward_qty"), AnalyticsValue(*c.quantity));
        } else {
            EXPECT_FALSE(keys.Has("reward_qty"));
        }
    }
}

// A changed repeat count reports the server's text with " craft" and the new count as the queue.
TEST_F(CityAnalytics, ARepeatCountChangeReportsTheServersTextAndTheQueue) {
    city.city.jobHouses.Populate(
        Engine::Json::Parse("[" + House("rig", "Rig", 1, JobRecord("c1", "Craft", "Cr_1", 1)) + "]")
            .as_array());
    Dispatch(R"([["city/repeat_job", 0, )" + JobRecord("c1", "Craft", "Cr_1", 4) + ", null, " +
             House("rig", "Rig", 1, JobRecord("c1", "Craft", "Cr_1", 1)) + R"(, "tx-9", "increase"]])");
    const AnalyticsKeySet keys = Last("building");
    EXPECT_EQ(keys.at("action"), AnalyticsValue("increase craft"));
    EXPECT_EQ(keys.at("queue"), AnalyticsValue(4));
    EXPECT_EQ(keys.at("transaction_id"), AnalyticsValue("tx-9"));
}

// A finished build names the house itself (id, level, type), not its row's shown name, and tells
// whether it was an upgrade. The building's view reports it when it sees the finish; the claim's
// reply alone reports nothing, so a claim the view also sees counts once.
TEST_F(CityAnalytics, AClaimedBuildNamesTheHouse) {
    const struct {
        const char* base;
        int level;
        bool upgrading;
        const char* house;
    } cases[] = {
        {"Hq", 2, true, R"({"data_id":"Hq","level":2,"type":"Civilian"})"},
        {"Shop", 1, false, R"({"data_id":"Shop","level":1,"type":"Commercial"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        const std::size_t before = Reports("claim_build_job").size();
        Dispatch(R"([["city/claim_job", 0, )" + JobRecord("u1", "Build", "Up_2") + ", [], " +
                 House("h", c.base, c.level) + R"(, "tx-1"]])");
        EXPECT_EQ(Reports("claim_build_job").size(), before) << "the reply alone";
        BuildingView* view = Engine::GameObject::Create("Building_h")->AddComponent<BuildingView>();
        view->BuildingState = OrvCore::eJobHouseState::JOBHOUSESTATE_UPGRADING;
        OrvCore::JobHouseEventArgs args;
        args.jobHouse = city.city.jobHouses.GetJobHouse("h");
        ASSERT_NE(args.jobHouse, nullptr);
        args.CurrentState = OrvCore::eJobHouseState::JOBHOUSESTATE_JOB_RUNNING;
        args.NewState = OrvCore::eJobHouseState::JOBHOUSESTATE_CLAIMED;
        view->OnJobHouseUpdated(args);
        ASSERT_EQ(Reports("claim_build_job").size(), before + 1);
        const AnalyticsKeySet keys = Last("claim_build_job");
        EXPECT_EQ(keys.at("upgrading"), AnalyticsValue(c.upgrading));
        EXPECT_EQ(keys.at("jobHouse"), AnalyticsValue(c.house));
        Engine::Object::DestroyImmediate(view->gameObject());
    }
}

// Every way a construction ends reports it once: an instant build, a finish seen while upgrading
// (a speed-up or a claim), and a speed-up of a job started after the view was made; a plain start
// or a claim of another job reports nothing.
TEST_F(CityAnalytics, EachFinishedConstructionIsReportedOnceByItsView) {
    using S = OrvCore::eJobHouseState;
    city.city.jobHouses.Populate(Engine::Json::Parse("[" + House("h", "Shop", 1) + "]").as_array());
    const struct {
        S from, current, to;
        bool flag;
        std::size_t reports;
    } cases[] = {
        {S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_IDLE, true, 1},
        {S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_NONE, S::JOBHOUSESTATE_UPGRADING, false, 0},
        {S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE, false, 1},
        {S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_CLAIMED, false, 1},
        {S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE, false, 1},
        {S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_CLAIMED, false, 0},
        {S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_JOB_RUNNING, S::JOBHOUSESTATE_CLAIMED, false, 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        BuildingView* view = Engine::GameObject::Create("Building_h")->AddComponent<BuildingView>();
        view->BuildingState = c.from;
        const std::size_t before = Reports("claim_build_job").size();
        OrvCore::JobHouseEventArgs args;
        args.jobHouse = city.city.jobHouses.GetJobHouse("h");
        args.CurrentState = c.current;
        args.NewState = c.to;
        args.showConstructionCompleteVFX = c.flag;
        view->OnJobHouseUpdated(args);
        EXPECT_EQ(Reports("claim_build_job").size() - before, c.reports);
        Engine::Object::DestroyImmediate(view->gameObject());
    }
}

} // namespace
