// The segmentation layer between the game and the marketing service: when its provider starts,
// what it keeps while the provider does not run yet, and how a failed start is recovered, on the
// virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/MarketingKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/objects/Time.h"
#include "server/HXSettings.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "session/Session.h"
#include "session/SessionManager.h"

#include "SegmentationWorld.h"

namespace {

using Layer = OrvCore::OrvSegmentationManager;

class SegmentationLayer : public ::testing::Test {
protected:
    SegmentationLayer() {
        savedAppId_ = OrvCore::HXSettings::MARKETING_APP_ID;
        Fresh();
    }
    ~SegmentationLayer() override {
        world.reset();
        OrvCore::HXSettings::MARKETING_APP_ID = savedAppId_;
    }
    // A new world, with a new layer and an empty settings store.
    void Fresh(bool appId = true) {
        world.reset();
        world.emplace();
        OrvCore::HXSettings::MARKETING_APP_ID = appId ? "app_test" : "";
        Engine::SettingsStore::Reload();
    }
    // Steps until the real time given has come.
    void StepTo(double realtime) {
        while (Engine::Time::realtimeSinceStartupAsDouble() < realtime) {
            world->world.Step();
        }
    }

    static Layer& layer() { return SegmentationTesting::SegmentationWorld::layer(); }
    // A session manager whose session has (or has not yet) finished its login.
    SessionManager* AddSession(bool loggedIn) {
        auto* manager = Engine::GameObject::Create("SessionManager")->AddComponent<SessionManager>();
        manager->session = std::make_unique<Session>();
        manager->loginFinished = loggedIn;
        return manager;
    }
    // The layer initialised for a logged-in player with an id, its provider started.
    void StartRunning() {
        AddSession(true);
        layer().Init(std::nullopt, "token-1");
        layer().SetProfileUserId("P7");
        world->world.Step();
        ASSERT_EQ(Engine::MarketingKit::Begins(), 1);
    }
    static std::vector<std::string> Recorded() {
        std::vector<std::string> out;
        for (const auto& r : Engine::MarketingKit::Records()) {
            out.push_back(r.name + " " + std::to_string(int(r.value * 100)) + " " + r.info.value_or("-"));
        }
        return out;
    }

    std::optional<SegmentationTesting::SegmentationWorld> world;

private:
    std::string savedAppId_;
};

} // namespace

TEST_F(SegmentationLayer, TheProviderStartsOnlyForALoggedInPlayerWithAnId) {
    const struct {
        const char* name;
        bool appId;
        bool loggedIn;
        const char* userId;
        bool starts;
    } cases[] = {
        {"everything there", true, true, "P7", true},
        {"no application id: the provider declines", false, true, "P7", false},
        {"not logged in", true, false, "P7", false},
        {"no user id", true, true, "", false},
    };
    for (const auto& c : cases) {
        Fresh(c.appId);
        SessionManager* manager = AddSession(c.loggedIn);
        layer().Init(std::nullopt, "token-1");
        layer().SetProfileUserId(c.userId);
        world->world.StepSeconds(1);
        EXPECT_EQ(Engine::MarketingKit::Begins(), c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(layer().isActive, c.appId) << c.name;
        if (c.starts) {
            EXPECT_EQ(Engine::MarketingKit::PlayerId(), "P7") << c.name;
            const auto& sent = Engine::MarketingKit::Attributes();
            EXPECT_EQ(sent.at("device_token"), "token-1") << c.name;
            EXPECT_TRUE(sent.contains("GameVersionName")) << c.name;
            EXPECT_EQ(sent.at("Environment"), "unknown") << c.name;
            EXPECT_TRUE(layer().IsServiceRunning) << c.name;
            EXPECT_TRUE(layer().AreVariablesLoaded) << c.name;
        } else if (c.appId) {
            // What it waited for comes later: the start follows.
            manager->loginFinished = true;
            layer().SetProfileUserId("P7");
            world->world.Step();
            EXPECT_EQ(Engine::MarketingKit::Begins(), 1) << c.name;
        }
    }
}

TEST_F(SegmentationLayer, CallsBeforeTheProviderRunsAreReplayedInOrderButPaymentsBeforeItsStartAreLost) {
    AddSession(true);
    layer().Init(std::nullopt, "token-1");
    Engine::LogCapture log;
    // Before the provider's start: events wait, a payment is lost.
    layer().TrackCustomEvent("first", std::nullopt);
    layer().TrackPayment(true, "", 1.0, 199, "USD", false, "", "sku_lost", "", "", "");
    layer().TrackCustomEvent("second", std::nullopt, 2.5);
    layer().SetProfileUserId("P7");
    world->world.Step(); // the provider's start: its report is on the way
    ASSERT_TRUE(layer().isStarted);
    ASSERT_FALSE(layer().IsServiceRunning);
    layer().TrackCustomEvent("third", std::nullopt, 3, "info-3");
    layer().TrackPayment(true, "", 1.0, 499, "USD", false, "", "sku_kept", "", "", "");
    EXPECT_TRUE(Engine::MarketingKit::Records().empty());
    world->Settle(); // the start report
    ASSERT_TRUE(layer().IsServiceRunning);
    layer().TrackCustomEvent("fourth", std::nullopt);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"first 0 -", "second 250 -", "third 300 info-3",
                                                    "Purchase 499 sku_kept", "fourth 0 -"}));
    EXPECT_TRUE(layer().pendingEvents.empty());
    EXPECT_TRUE(layer().pendingPurchaseEvents.empty());

    // A kept event is replayed through the value-and-info form (value 0 when it had none, no
    // info); an event sent while the provider runs keeps its own form.
    const struct {
        const char* line;
        const char* otherForm; // a line of another form for the same event, never written
    } forms[] = {
        {"Leanplum.Track(\"first\", extras \"\", value 0, info \"\") called at",
         "Leanplum.Track(\"first\", extras \"\") called at"},
        {"Leanplum.Track(\"second\", extras \"\", value 2.5, info \"\") called at",
         "Leanplum.Track(\"second\", extras \"\", value 2.5) called at"},
        {"Leanplum.Track(\"third\", extras \"\", value 3, info \"info-3\") called at", nullptr},
        {"Leanplum.Track(\"fourth\", extras \"\") called at",
         "Leanplum.Track(\"fourth\", extras \"\", value"},
    };
    for (const auto& f : forms) {
        EXPECT_TRUE(log.Contains(f.line)) << f.line;
        if (f.otherForm) {
            EXPECT_FALSE(log.Contains(f.otherForm)) << f.otherForm;
        }
    }
}

TEST_F(SegmentationLayer, AFailedStartIsToldAndTheVariablesAreAskedForAgainAfterFourAndAHalfSeconds) {
    Engine::MarketingKit::Config config;
    config.start = Engine::MarketingKit::StartAnswer::Fails;
    config.values["FeatureGate"] = "gate_a";
    Engine::MarketingKit::Configure(config);
    std::vector<bool> started;
    double reportedAt = 0;
    Engine::LogCapture log;
    layer().OnProviderStarted.Subscribe([&](bool success) {
        started.push_back(success);
        if (!success) {
            reportedAt = Engine::Time::realtimeSinceStartupAsDouble();
        }
    });
    StartRunning();
    layer().AddVariable("FeatureGate", "None");
    layer().TrackCustomEvent("waiting", std::nullopt);
    world->Settle(); // the failed start report
    ASSERT_EQ(started, std::vector<bool>{false});
    EXPECT_TRUE(
        log.Contains("OnProviderStartedInternal: Short-circuiting variables update and trying forced refresh "
                     "in 4.5s due to success = false"));
    EXPECT_FALSE(layer().IsServiceRunning);
    const struct {
        double after; // seconds since the report
        int refreshes;
        bool running;
    } steps[] = {{1.0, 0, false}, {4.45, 0, false}, {4.55, 1, false}, {4.8, 1, true}};
    for (const auto& s : steps) {
        StepTo(reportedAt + s.after);
        EXPECT_EQ(Engine::MarketingKit::Refreshes(), s.refreshes) << s.after;
        EXPECT_EQ(layer().IsServiceRunning, s.running) << s.after;
    }
    EXPECT_EQ(started, (std::vector<bool>{false, true}));
    EXPECT_TRUE(layer().AreVariablesLoaded);
    EXPECT_EQ(layer().GetVariableValue("FeatureGate"), "gate_a");
    EXPECT_EQ(Recorded(), std::vector<std::string>{"waiting 0 -"});
}

TEST_F(SegmentationLayer, VariablesReportedBeforeTheStartReportAreIgnored) {
    Engine::LogCapture log;
    int loaded = 0;
    layer().OnVariablesLoaded.Subscribe([&] { ++loaded; });
    StartRunning();
    world->Settle();
    // The kit reports the variables, then its start: only the start's update counts.
    EXPECT_TRUE(
        log.Contains("OrvSegmentationManagerCore.OnVariablesLoadedInternal: Ignoring variables updated "
                     "callback because `startSucceeded` hasn't been set or is false."));
    EXPECT_EQ(loaded, 1);
}

TEST_F(SegmentationLayer, AnAttributeSetToTheValueItHasMakesNoCall) {
    StartRunning();
    world->Settle();
    const int atStart = Engine::MarketingKit::AttributeUploads();
    const struct {
        const char* name;
        int value;
        int uploads; // after the start
    } steps[] = {{"level", 3, 1}, {"level", 3, 1}, {"level", 4, 2}, {"device_token", 0, 3}};
    for (const auto& s : steps) {
        layer().SetProfileCustom(s.name, Engine::Json::Value(s.value));
        world->world.StepSeconds(7); // uploads are spaced out
        EXPECT_EQ(Engine::MarketingKit::AttributeUploads() - atStart, s.uploads) << s.name << " " << s.value;
    }
    EXPECT_EQ(Engine::MarketingKit::Attributes().at("level"), 4);
}

TEST_F(SegmentationLayer, AgeAndGenderAreAttributesAndTheGenderGoesByItsName) {
    StartRunning();
    world->Settle();
    using Gender = OrvCore::OrvSegmentationManager::ProfileGender;
    const struct {
        Gender gender;
        const char* name;
    } cases[] = {{Gender::Unknown, "Unknown"}, {Gender::Male, "Male"}, {Gender::Female, "Female"},
                 {Gender::Other, "Other"}, {Gender(9), "Unknown"}};
    layer().SetProfileAge(31);
    for (const auto& c : cases) {
        layer().SetProfileGender(c.gender);
        world->world.StepSeconds(7);
        EXPECT_EQ(Engine::MarketingKit::Attributes().at("gender"), c.name) << c.name;
    }
    EXPECT_EQ(Engine::MarketingKit::Attributes().at("age"), 31);
}

TEST_F(SegmentationLayer, CallsWaitingForAProviderThatNeverStartsAreBounded) {
    Engine::MarketingKit::Config config;
    config.start = Engine::MarketingKit::StartAnswer::NeverAnswers;
    Engine::MarketingKit::Configure(config);
    StartRunning();
    world->world.StepSeconds(60);
    Engine::LogCapture log;
    for (std::size_t i = 0; i < Layer::MaxPendingEvents + 20; ++i) {
        layer().TrackCustomEvent("e" + std::to_string(i), std::nullopt);
        layer().TrackPayment(true, "", 1.0, 100, "USD", false, "", "sku", "", "", "");
    }
    EXPECT_EQ(layer().pendingEvents.size(), Layer::MaxPendingEvents);
    EXPECT_EQ(layer().pendingPurchaseEvents.size(), Layer::MaxPendingEvents);
    EXPECT_EQ(layer().pendingEvents.front().Name, "e0");
    EXPECT_TRUE(log.Contains("dropped"));
}

TEST_F(SegmentationLayer, TheUserIdIsKeptForLaterRunsAndASecondInitChangesNothing) {
    Engine::SettingsStore::SetString(Layer::UserIdPrefsKey, "P3");
    layer().Init(std::nullopt, "");
    // A stored id is ready before any login, and the token is the device's own identifier.
    EXPECT_TRUE(layer().IsUserIdReady());
    EXPECT_EQ(layer().GetUserId(), "P3");
    EXPECT_EQ(layer().GetDeviceToken().size(), 32u);
    layer().SetProfileUserId("P9");
    EXPECT_EQ(Engine::SettingsStore::GetString(Layer::UserIdPrefsKey), "P9");
    Engine::LogCapture log;
    layer().Init(false, "other");
    EXPECT_TRUE(log.Contains("OrvSegmentationManager already initialized"));
    EXPECT_TRUE(layer().isProduction);
    EXPECT_NE(layer().GetDeviceToken(), "other");
}

TEST_F(SegmentationLayer, TheNamedEventsSendTheirOwnKeys) {
    StartRunning();
    world->world.StepSeconds(1);
    const std::size_t before = Engine::MarketingKit::Records().size();
    layer().TrackFteFlow(3, true, true, 12.5);
    layer().TrackLogin("facebook");
    layer().TrackLevelUp(7);
    layer().TrackRegistration("fay@example.org", "email", "an error", true);
    layer().TrackViral("share", {"via", "mail", "dangling"});
    Engine::Json::Object connection;
    connection["id"] = "7";
    layer().TrackConnect("Apple Id", connection);
    layer().TrackConnect("Facebook", std::nullopt); // no map: nothing
    const auto& records = Engine::MarketingKit::Records();
    ASSERT_EQ(records.size(), before + 6);
    std::vector<std::string> sent;
    for (std::size_t i = before; i < records.size(); ++i) {
        sent.push_back(records[i].name + " " + Engine::Json::Write(Engine::Json::Value(*records[i].parameters)));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{R"(fte_flow {"step":3,"complete":true})", R"(login {"login_type":"facebook"})",
                                              R"(level_up {"level":"7"})",
                                              R"(registration {"email":"fay@example.org","type":"email"})",
                                              R"(viral {"type":"share","via":"mail"})",
                                              R"(connect {"id":"7","connection":"Apple Id"})"}));
}
