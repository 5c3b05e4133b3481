// The manager's readiness and its two queues: what arrives before the player's data is ready waits,
// is bounded, and is replayed once, properties first, as soon as the cloud service's start has
// run, whatever its outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analytics/OrvAnalyticsEvent.h"
#include "core/analytics/OrvAnalyticsService.h"
#include "core/analytics/QFAWSAnalyticsManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;

// A property service that records, in one list with the events it hears, what reached it.
class RecordingService : public OrvCore::OrvAnalyticsService<RecordingService> {
public:
    // Static because the service is created through AddComponent, where no target can be passed
    // in. It must point to a live list before any report is routed, as the handlers write through
    // it unchecked.
    static inline std::vector<std::string>* seen = nullptr;
    std::vector<std::string> subscribed{"e1", "e2"};

    // The listed event keys share one handler, while the properties "p" and "n" arrive through
    // SetProperty.
    void Subscribe() override {
        for (const auto& key : subscribed) {
            Router()->SubscribeEvent(key, Handler(&RecordingService::Heard));
        }
        Router()->SubscribeProperty("p", this);
        Router()->SubscribeProperty("n", this);
    }
    void Heard(const std::string& name, AnalyticsKeySet& keys) { seen->push_back("event " + name + " " + keys.ToJson()); }
    void SetProperty(const std::string& name, const AnalyticsValue& value) override {
        seen->push_back("property " + name + "=" + value.ToText());
    }
};

class Queues : public ::testing::Test {
protected:
    void SetUp() override { RecordingService::seen = &seen; }
    // The list belongs to the fixture, so the static pointer must not outlive it.
    void TearDown() override { RecordingService::seen = nullptr; }

    QFAnalyticsManager* AddManager() {
        return root->AddComponent<QFAnalyticsManager>();
    }
    // Steps until the queues are gone (or the frames run out).
    void StepUntilLive(int frames = 20) {
        // A run that uses up its frames is not reported here; the expectations after the call show
        // it.
        world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, frames);
    }

    // Declaration order matters: the world has to exist before the initializer of root creates an
    // object in it.
    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
    Engine::GameObject* root = Engine::GameObject::Create("PersistentManagers");
    std::vector<std::string> seen;
};

TEST_F(Queues, EarlyReportsWaitAndAreReplayedPropertiesFirstOnceReady) {
    // Set before the manager is added, so that it never sees a ready host in its first frames.
    host.ready = false;
    QFAnalyticsManager* analytics = AddManager();
    root->AddComponent<RecordingService>();
    AnalyticsKeySet keys{{"n", 1}};
    analytics->TrackEvent("e1", keys);
    keys.Set("n", 2); // the queued event keeps its keys as they were
    analytics->SetProperty("p", 5);
    // The two deltas are queued separately and not merged, so with the "p" set above three
    // properties are pending.
    analytics->UpdateProperty("n", 2);
    analytics->UpdateProperty("n", 3);
    analytics->TrackEvent("e2", keys);
    world.Step(5);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(QFAnalyticsManager::PendingEventCount(), 2u);
    EXPECT_EQ(QFAnalyticsManager::PendingPropertyCount(), 3u);
    // A read before readiness answers nothing.
    Engine::LogCapture log;
    EXPECT_FALSE(analytics->GetProperty("p", "int"));
    EXPECT_TRUE(log.Contains("trying to get property from analytics manager before player data has been loaded"));

    host.ready = true;
    StepUntilLive();
    // The handler gets running totals and not deltas: "n" starts absent, becomes 0 + 2 = 2, then 2
    // + 3 = 5. Both events come after all the properties, although "e1" was reported first, and it
    // still carries n = 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"property p=5", "property n=2", "property n=5", R"(event e1 {"n":1})",
                                              R"(event e2 {"n":2})"}));
    // The mirror took the properties; the deltas were added to what it held.
    EXPECT_EQ(host.mirror.at("n"), AnalyticsValue(5));
    EXPECT_EQ(analytics->GetProperty("p", "int"), AnalyticsValue(5));
    EXPECT_FALSE(analytics->GetProperty("never", "int"));
    // Live: reports pass straight through.
    analytics->TrackEvent("e1", {});
    // No step is needed here: once the queues are gone, a report reaches the handler within the
    // call.
    EXPECT_EQ(seen.back(), "event e1 {}");
}

// The feature gates of a test: the table's rows, with the segmentation arrived and empty.
struct Gates {
    // Both managers are shared by the whole process, so the destructor has to undo what is set
    // here.
    explicit Gates(const std::string& table) {
        FeatureGateDataManager::Instance().Load(table);
        GameSegmentationManager::Instance().IsReady = true;
    }
    ~Gates() {
        FeatureGateDataManager::Instance().Unload();
        GameSegmentationManager::Destroy();
    }
};

// The cloud service's start runs once the manager is ready; its gate may switch it off, or its
// start may fail. Either way the other services must get the queued reports.
TEST(AnalyticsReplay, WaitsForTheCloudStartAndHappensWhateverItsOutcome) {
    // The pool id is copied out of a temporary host. It marks the configuration with which the
    // service is expected to start, and the check on IsInitialized compares against it.
    const std::string pool = Testing::FakeAnalyticsHost().cloud.identityPoolId;
    const struct {
        const char* name;
        // The gate is a disabling one, so true means that the cloud service stays off.
        bool gateOn;
        std::string pool;
    } cases[] = {
        {"the cloud service starts", false, pool},
        {"the cloud service fails to start", false, "not a pool"},
        {"the gate switches the cloud service off", true, pool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // World and host are built anew for each case, so no readiness, queue or component carries
        // over to the next one.
        Engine::Testing::World world;
        Testing::FakeAnalyticsHost host;
        host.ready = false;
        host.cloud.identityPoolId = c.pool;
        host.cloud.eventsUrl = "http://127.0.0.1:9/dev/analytics/events";
        // Builds a table of one row, for example [{"id": "disable_aws_analytics", "a": true}] when
        // gateOn is true.
        Gates gates(std::string(R"([{"id": "disable_aws_analytics", "a": )") + (c.gateOn ? "true" : "false") + "}]");
        std::vector<std::string> heard;
        RecordingService::seen = &heard;
        auto* holder = Engine::GameObject::Create("Managers");
        auto* analytics = holder->AddComponent<QFAnalyticsManager>();
        auto* cloud = holder->AddComponent<OrvCore::QFAWSAnalyticsManager>();
        holder->AddComponent<RecordingService>();
        Engine::LogCapture log;
        analytics->SetProperty("p", 1);
        analytics->TrackEvent("e1", {});
        world.Step(3);
        // While the host is not ready, neither the cloud start nor the replay may happen.
        EXPECT_FALSE(cloud->HasStartRun());
        EXPECT_TRUE(heard.empty());
        host.ready = true;
        world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 20);
        // True in all three cases: the start counts as run even when it failed or was switched
        // off, and the replay waits for exactly that.
        EXPECT_TRUE(cloud->HasStartRun());
        // Holds only for the first case, where the gate is off and the pool id is the valid one.
        EXPECT_EQ(cloud->IsInitialized(), !c.gateOn && c.pool == pool);
        EXPECT_EQ(log.Contains("AWS analytics is disabled by Feature Gates"), c.gateOn);
        EXPECT_EQ(log.Contains("AWS Analytics Initialize Failure"), c.pool != pool);
        EXPECT_EQ(heard, (std::vector<std::string>{"property p=1", "event e1 {}"}));
        // The list dies at the end of this iteration, so the pointer is cleared first.
        RecordingService::seen = nullptr;
    }
}

TEST_F(Queues, ARunThatNeverGetsReadyHoldsABoundedQueue) {
    host.ready = false;
    QFAnalyticsManager* analytics = AddManager();
    Engine::LogCapture log;
    // Reports 50 events more than the limit, so the count must stop exactly at the limit.
    for (std::size_t i = 0; i < QFAnalyticsManager::kMaxPendingEvents + 50; ++i) {
        analytics->TrackEvent("e1", {});
    }
    // Repeated sets of the same property are not merged while waiting; each takes a place in the
    // queue, which is why it needs a limit too.
    for (std::size_t i = 0; i < QFAnalyticsManager::kMaxPendingProperties + 50; ++i) {
        analytics->SetProperty("p", static_cast<int>(i));
    }
    EXPECT_EQ(QFAnalyticsManager::PendingEventCount(), QFAnalyticsManager::kMaxPendingEvents);
    EXPECT_EQ(QFAnalyticsManager::PendingPropertyCount(), QFAnalyticsManager::kMaxPendingProperties);
    EXPECT_TRUE(log.Contains("are waiting for the replay; dropping"));
}

TEST_F(Queues, TheEventPipeLogNamesEachReportAndTheReportItReplays) {
    host.ready = false;
    QFAnalyticsManager* analytics = AddManager();
    Engine::LogCapture log;
    analytics->TrackEvent("e1", {{"k", "v"}});
    host.ready = true;
    StepUntilLive();
    std::vector<std::string> pipe;
    for (const auto& line : log.lines) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.message.rfind("EVENT PIPE", 0) == 0) {
            pipe.push_back(line.message);
        }
    }
    ASSERT_EQ(pipe.size(), 3u); // the first report, the replay record, the routed report
    // Returns the tab-separated field n, counted from 0. For "a", "b", "c" and n = 1, the loop
    // moves at to 2, just behind the first tab, and the part up to the next tab is "b". For the
    // last field no tab follows and substr stops at the end of the line. The line must hold at
    // least n tabs, since npos + 1 wraps to 0.
    auto field = [](const std::string& line, int n) {
        std::size_t at = 0;
        for (int i = 0; i < n; ++i) {
            at = line.find('\t', at) + 1;
        }
        return line.substr(at, line.find('\t', at) - at);
    };
    EXPECT_EQ(field(pipe[0], 5), "e1");
    EXPECT_EQ(field(pipe[0], 6), R"({"k":"v"})");
    // The replays name the first report's number and frame.
    EXPECT_EQ(field(pipe[1], 3), field(pipe[0], 1));
    EXPECT_EQ(field(pipe[1], 4), field(pipe[0], 4));
    // The replay record takes a number of its own and only refers to the first one.
    EXPECT_NE(field(pipe[1], 1), field(pipe[0], 1));
}

TEST_F(Queues, UpdatePropertyAddsTheDeltasTypeAndRefusesOthers) {
    QFAnalyticsManager* analytics = AddManager();
    StepUntilLive();
    // The stored value is a 64-bit integer while the delta is an int. The addition has to accept
    // that mix: 4 + 3 = 7.
    host.mirror["i"] = AnalyticsValue(4LL); // as the saved state gives it back
    analytics->UpdateProperty("i", 3);
    EXPECT_EQ(host.mirror.at("i"), AnalyticsValue(7));
    // A property the mirror does not hold yet counts as zero, giving 0.5 and then 0.75. These
    // fractions are exact in binary, so comparing for equality is sound.
    analytics->UpdateProperty("f", 0.5f);
    analytics->UpdateProperty("f", 0.25f);
    EXPECT_EQ(host.mirror.at("f"), AnalyticsValue(0.75f));
    Engine::LogCapture log;
    // Text cannot be added, so the update is logged and must not leave an entry behind.
    analytics->UpdateProperty("t", "text");
    EXPECT_TRUE(log.Contains("ModProperty doesn't support type string"));
    EXPECT_FALSE(host.mirror.contains("t"));
}

TEST_F(Queues, DevicePropertiesAndTheFirstPlayTime) {
    QFAnalyticsManager* analytics = AddManager();
    StepUntilLive();
    host.currencies = {{"HardCurrency", 5}, {"SoftCurrency", 70}, {"PVPGachaToken", 0}, {"QuestGachaToken", 2}};
    analytics->SetDevicePropertiesForUser();
    EXPECT_EQ(host.mirror.at("player_id"), AnalyticsValue("P1"));
    EXPECT_EQ(host.mirror.at("soft_currency_balance"), AnalyticsValue(70));
    EXPECT_EQ(host.mirror.at("quest_gacha_tokens"), AnalyticsValue(2));
    EXPECT_FALSE(host.mirror.contains("pvp_gacha_tokens")); // only amounts of at least 1
    EXPECT_EQ(host.mirror.at("internal_device"), AnalyticsValue(false));
    EXPECT_EQ(host.ProfileCustom("lp.sc"), AnalyticsValue(70));
    EXPECT_EQ(host.ProfileCustom("filter_type"), AnalyticsValue(""));
    analytics->ClearDevicePropertiesForUser();
    // Clearing does not treat every property alike: the name is overwritten with the text "null",
    // while the balance is removed.
    EXPECT_EQ(host.mirror.at("player_name"), AnalyticsValue("null"));
    EXPECT_FALSE(host.mirror.contains("player_id") && host.mirror.contains("soft_currency_balance"));
    EXPECT_FALSE(host.mirror.contains("soft_currency_balance"));

    analytics->StoreFirstPlayTime();
    const AnalyticsValue first = host.mirror.at("first_play_time");
    // Moves the clock on, so that a second store which overwrote the first would show as a
    // different value.
    world.AdvanceRealtime(5);
    analytics->StoreFirstPlayTime();
    EXPECT_EQ(host.mirror.at("first_play_time"), first);
}

} // namespace

TEST(AnalyticsEventRecord, EveryReplayInAChainNamesTheFirstRecordAndKeepsItsStamps) {
    Engine::Testing::World world;
    world.Step(2);
    const OrvCore::OrvAnalyticsEvent first("e1", AnalyticsKeySet{{"k", "v"}}, "route");
    // The frames in between make the replay later than the first record. Without them, equal frame
    // and time stamps would prove nothing.
    world.Step(3);
    const OrvCore::OrvAnalyticsEvent replay = OrvCore::OrvAnalyticsEvent::ReplayOf(first);
    // A replay of a replay must point to the first record and not to the one it was made from.
    const OrvCore::OrvAnalyticsEvent again = OrvCore::OrvAnalyticsEvent::ReplayOf(replay);
    // Zero marks a record that is not a replay.
    EXPECT_EQ(first.originalEventNumber, 0);
    // The numbers come from a running counter, so n is followed by n + 1 and n + 2. Another record
    // created in between would break these checks.
    EXPECT_EQ(replay.eventNumber, first.eventNumber + 1);
    EXPECT_EQ(again.eventNumber, first.eventNumber + 2);
    for (const OrvCore::OrvAnalyticsEvent* e : {&replay, &again}) {
        EXPECT_EQ(e->originalEventNumber, first.eventNumber);
        EXPECT_EQ(e->genOnFrame, first.genOnFrame);
        EXPECT_EQ(e->genElapsedTime, first.genElapsedTime);
        EXPECT_EQ(e->Key(), "route");
        EXPECT_EQ(e->parameters.ToJsonObject(), first.parameters.ToJsonObject());
    }
}
