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
#include "city/views/CityCollectPopup.h"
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
        if (listening_ >= 0) {
            city.EventManager.RemoveJobHouseUpdatedListener(listening_);
        }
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

    // The "building" actions reported since the count given, in order.
    std::vector<std::string> ActionsSince(std::size_t from) const {
        std::vector<std::string> out;
        const auto all = Reports("building");
        for (std::size_t i = from; i < all.size(); ++i) {
            out.push_back(all[i].TextOf("action").value_or(""));
        }
        return out;
    }
    // Every job-house change the city announces, kept while the test runs.
    void Listen() {
        listening_ = city.EventManager.AddJobHouseUpdatedListener(
            [this](const OrvCore::JobHouseEventArgs& args) { raised.push_back(args); });
    }
    void Hold(const std::string& houses) {
        city.city.jobHouses.Populate(Engine::Json::Parse("[" + houses + "]").as_array());
    }

    Testing::FakeAnalyticsHost host;
    std::vector<OrvCore::JobHouseEventArgs> raised;
    int listening_ = -1;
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

// The generic construction adds the new house and hands its job's rewards over (an instant build
// sets the level), with no report and no announcement; a refusal adds nothing.
TEST_F(CityAnalytics, TheGenericConstructionAddsTheHouseQuietly) {
    Listen();
    const std::size_t before = Reports("building").size();
    Engine::LogCapture log;
    Dispatch(R"([["city/construct_job_house", -4, )" + House("shop", "Shop", 1) + "]]");
    EXPECT_EQ(city.city.jobHouses.GetJobHouse("shop"), nullptr);
    Dispatch(R"([["city/construct_job_house", 0, )" + House("shop", "Shop", 1) +
             R"(, {"unique_id": "b1", "type": "Build", "data_id": "Up_2", "duration": 0}, [2, {}]]])");
    const OrvCore::JobHouse* shop = city.city.jobHouses.GetJobHouse("shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Level, 2) << "the build job's rewards reached a job of the house";
    EXPECT_FALSE(log.Contains("trying to update job house")) << "made as a new house";
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Reports("building").size(), before);
}

// Claiming all announces each claim in order with its own rewards, reports craft and produce
// claims with the reply's transaction, and stamps the shop's collection time after the last one.
TEST_F(CityAnalytics, ClaimingAllAnnouncesEachClaimInOrderThenStampsTheShop) {
    auto* shop = Engine::GameObject::Create("Shop")->AddComponent<CustomBuildingViewVRN>();
    Hold(House("rig", "Rig", 1, JobRecord("p1", "Produce", "Oil_P")) + "," +
         House("ws", "Rig", 1, JobRecord("c1", "Craft", "Cr_1")) + "," +
         House("hq", "Hq", 2, JobRecord("u1", "Build", "Up_2")));
    Listen();
    std::vector<std::int64_t> stampWhenAnnounced;
    const int stamps = city.EventManager.AddJobHouseUpdatedListener(
        [&](const OrvCore::JobHouseEventArgs&) { stampWhenAnnounced.push_back(shop->lastCollected); });
    const std::string produced = R"([{"item_id": "Oil", "amount": 10}])";
    const std::string crafted = R"([[{"item_id": "SoftCurrency", "amount": 3}], []])";
    const std::string built = R"([2, {}])";
    const std::size_t before = Reports("building").size();
    Dispatch(R"([["city/claim_all_jobs", 0, [[)" + JobRecord("p1", "Produce", "Oil_P") + "," + produced +
             "," + House("rig", "Rig", 1) + "], [" + JobRecord("c1", "Craft", "Cr_1") + "," + crafted + "," +
             House("ws", "Rig", 1) + "], [" + JobRecord("u1", "Build", "Up_2") + "," + built + "," +
             House("hq", "Hq", 2) + R"(]], "tx-all"]])");
    city.EventManager.RemoveJobHouseUpdatedListener(stamps);

    const char* houses[] = {"rig", "ws", "hq"};
    const std::string rewards[] = {produced, crafted, built};
    ASSERT_EQ(raised.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(houses[i]);
        EXPECT_EQ(raised[i].jobHouse, city.city.jobHouses.GetJobHouse(houses[i]));
        EXPECT_EQ(raised[i].CurrentState, OrvCore::eJobHouseState::JOBHOUSESTATE_JOB_RUNNING);
        EXPECT_EQ(raised[i].NewState, OrvCore::eJobHouseState::JOBHOUSESTATE_CLAIMED);
        ASSERT_TRUE(raised[i].ResultData);
        EXPECT_EQ(Engine::Json::Write(*raised[i].ResultData),
                  Engine::Json::Write(Engine::Json::Parse(rewards[i])));
    }
    EXPECT_EQ(ActionsSince(before), (std::vector<std::string>{"collect currency", "collect craft"}));
    for (const AnalyticsKeySet& keys : Reports("building")) {
        EXPECT_EQ(keys.TextOf("transaction_id"), std::optional<std::string>("tx-all"));
    }
    EXPECT_EQ(stampWhenAnnounced, (std::vector<std::int64_t>{0, 0, 0})) << "stamped after the last claim";
    EXPECT_EQ(shop->lastCollected, std::int64_t(kStart) + 50);
    Engine::Object::DestroyImmediate(shop->gameObject());
}

// A speed-up reports by the job's kind (a build by the refreshed house's level) and always
// announces the house leaving its upgrade with the rewards.
TEST_F(CityAnalytics, ASpeedUpReportsByTheJobsKindAndAnnouncesTheEndOfTheUpgrade) {
    const struct {
        const char* what;
        const char* type;
        const char* row;
        const char* base;
        int level;
        const char* rewards;
        std::vector<std::string> actions;
    } cases[] = {
        {"a first build", "Build", "Up_2", "Shop", 1, "[1, {}]", {"skip build"}},
        {"an upgrade", "Build", "Up_2", "Hq", 2, "[2, {}]", {"skip upgrade"}},
        {"a craft", "Craft", "Cr_1", "Rig", 1, "[[], []]", {"skip craft"}},
        {"a production", "Produce", "Oil_P", "Rig", 1, R"([{"item_id": "Oil", "amount": 10}])", {}},
    };
    Listen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        raised.clear();
        Hold(House("h", c.base, c.level, JobRecord("j", c.type, c.row)));
        const std::size_t before = Reports("building").size();
        Dispatch(R"([["city/speed_up_job", 0, )" + JobRecord("j", c.type, c.row) + "," + c.rewards + "," +
                 House("h", c.base, c.level) + R"(, "tx-s"]])");
        EXPECT_EQ(ActionsSince(before), c.actions);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].CurrentState, OrvCore::eJobHouseState::JOBHOUSESTATE_UPGRADING);
        EXPECT_EQ(raised[0].NewState, OrvCore::eJobHouseState::JOBHOUSESTATE_IDLE);
        ASSERT_TRUE(raised[0].ResultData);
        EXPECT_EQ(Engine::Json::Write(*raised[0].ResultData),
                  Engine::Json::Write(Engine::Json::Parse(c.rewards)));
    }
}

// A started job reports by its kind (an instant one as started and skipped, whatever its kind),
// hands its start data to the job, and announces nothing.
TEST_F(CityAnalytics, AStartedJobReportsByItsKindAndAnnouncesNothing) {
    const struct {
        const char* what;
        const char* type;
        const char* row;
        const char* rewards;
        std::vector<std::string> actions;
    } cases[] = {
        {"an instant craft", "Craft", "Cr_1", "[[], []]", {"start craft", "skip craft"}},
        {"an instant boost", "Boost", "Bo_1", "[[], []]", {"start craft", "skip craft"}},
        {"a craft", "Craft", "Cr_1", "null", {"start craft"}},
        {"a boost", "Boost", "Bo_1", "null", {"activate boost"}},
        {"a production", "Produce", "Oil_P", "null", {}},
    };
    Listen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Reports("building").size();
        Engine::LogCapture log;
        const std::string house = House("rig", "Rig", 1, JobRecord("j", c.type, c.row));
        Dispatch(R"([["city/start_job", 0, )" + house + "," + JobRecord("j", c.type, c.row) + "," +
                 c.rewards + R"(, {"started": 1}, "tx-st"]])");
        EXPECT_EQ(ActionsSince(before), c.actions);
        EXPECT_TRUE(log.Contains(R"(job start data: {"started":1})"));
    }
    EXPECT_TRUE(raised.empty());
}

// A cancel reports craft and boost jobs without a transaction and hands the cancel data to the job.
TEST_F(CityAnalytics, ACancelReportsItsKindAndHandsTheCancelDataToTheJob) {
    const struct {
        const char* type;
        const char* row;
        std::vector<std::string> actions;
    } cases[] = {
        {"Craft", "Cr_1", {"cancel craft"}}, {"Boost", "Bo_1", {"cancel boost"}}, {"Produce", "Oil_P", {}}};
    Listen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::size_t before = Reports("building").size();
        Engine::LogCapture log;
        Dispatch(R"([["city/cancel_job", 0, )" + JobRecord("j", c.type, c.row) + R"(, {"refund": 2}, )" +
                 House("rig", "Rig", 1, JobRecord("j", c.type, c.row)) + "]]");
        EXPECT_EQ(ActionsSince(before), c.actions);
        if (!c.actions.empty()) {
            EXPECT_FALSE(Last("building").Has("transaction_id"));
        }
        EXPECT_TRUE(log.Contains(R"(job cancel data: {"refund":2})"));
    }
    EXPECT_TRUE(raised.empty());
}

// An upgrade reply announces the house entering its upgrade while a build job is listed, and
// leaving it when the upgrade finished at once; a refused claim changes nothing and announces nothing.
TEST_F(CityAnalytics, UpgradeRepliesAnnounceTheirStateAndARefusedClaimNothing) {
    using S = OrvCore::eJobHouseState;
    Listen();
    const struct {
        const char* what;
        std::string house;
        S from, to;
    } cases[] = {
        {"running", House("hq", "Hq", 2, JobRecord("u1", "Build", "Up_2")), S::JOBHOUSESTATE_IDLE,
         S::JOBHOUSESTATE_UPGRADING},
        {"finished at once", House("hq", "Hq", 2), S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        raised.clear();
        Dispatch(R"([["city/upgrade_job_house", 0, )" + c.house + "]]");
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].CurrentState, c.from);
        EXPECT_EQ(raised[0].NewState, c.to);
        EXPECT_FALSE(raised[0].ResultData);
    }

    raised.clear();
    Hold(House("rig", "Rig", 1, JobRecord("p1", "Produce", "Oil_P")));
    const std::size_t before = Reports("building").size();
    Dispatch(R"([["city/claim_job", -5, )" + JobRecord("p1", "Produce", "Oil_P") +
             R"(, [{"item_id": "Oil", "amount": 10}], )" + House("rig", "Rig", 3) + "]]");
    const OrvCore::JobHouse* rig = city.city.jobHouses.GetJobHouse("rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->Level, 1);
    EXPECT_NE(rig->GetJob("p1"), nullptr);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Reports("building").size(), before);
}

// Rewards for a job the refreshed house no longer lists still reach a job made for the reply (not
// kept in the house); without a house only the error is logged.
TEST_F(CityAnalytics, RewardsForAJobTheHouseNoLongerListsStillArrive) {
    Hold(House("hq", "Hq", 1));
    OrvCore::JobHouse* hq = city.city.jobHouses.GetJobHouse("hq");
    ASSERT_NE(hq, nullptr);
    const Engine::Json::Value job =
        Engine::Json::Parse(R"({"unique_id": "gone", "type": "Build", "data_id": "Up_2", "duration": 0})");
    const Engine::Json::Value rewards = Engine::Json::Parse("[3, {}]");
    using Orv::GameFeatures::CityServerController;
    CityServerController::ProcessJobRewards(hq, &job, &rewards);
    EXPECT_EQ(hq->Level, 3);
    EXPECT_EQ(hq->GetJob("gone"), nullptr) << "used for the reply only";

    Engine::LogCapture log;
    CityServerController::ProcessJobRewards(nullptr, &job, &rewards);
    EXPECT_TRUE(log.Contains("cannot process job rewards; job house is null"));
    Engine::LogCapture quiet;
    CityServerController::ProcessJobRewards(nullptr, &job, nullptr);
    EXPECT_FALSE(quiet.Contains("cannot process job rewards")) << "nothing to hand over";
}

} // namespace
