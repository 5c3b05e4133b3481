// The cloud service: parameters turned into metrics and attributes, the worker's batches on the
// virtual clock, what becomes of a post the sink refuses or never answers, and the monetization
// event, read back from the devserver's sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/RJUtils.h"
#include "core/analytics/QFAWSAnalyticsManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/LogListeners.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TestDevserver.h"

namespace {

using Engine::CloudAnalyticsKit::CloudEvent;
using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;
using OrvCore::OrvAWSAnalyticsManager;

// Each value is tried as a number first and kept as text only when that fails. Booleans become 1
// or 0, a null becomes 0, and " 7 " parses as 7 despite its spaces. "1.0" would parse too, yet
// schema_version stays text, so that key is an exception to the rule. NaN, infinity and "0x10" end
// up as attributes.
TEST(CloudEventParameters, NumbersBecomeMetricsAndTheRestAttributes) {
    // 250 letters, 50 over the 200 an attribute value may hold, so the cut shows both in the value
    // and in the log.
    const std::string longText(250, 'x');
    AnalyticsKeySet keys{{"flag", true},
                         {"off", false},
                         {"price", "12.5"},
                         {"spaced", " 7 "},
                         {"ratio", 0.123456},
                         {"half", 0.03125},
                         {"half_up", 0.09375},
                         {"schema_version", "1.0"},
                         {"name", "Rider"},
                         {"long", longText},
                         {"blank", "   "},
                         {"empty", ""},
                         {"missing", nullptr},
                         {"not_a_number", std::nan("")},
                         {"too_far", std::numeric_limits<double>::infinity()},
                         {"hex", "0x10"},
                         {"ids", AnalyticsValue::Texts{"a", "b"}},
                         {"nested", AnalyticsKeySet{{"id", "C1"}, {"level", 3}}.ToJson()}};
    CloudEvent event;
    Engine::LogCapture log;
    OrvAWSAnalyticsManager::AddParametersToEvent(event, keys);
    // Metrics are rounded to four decimals, and an exact tie goes to the even digit. 0.03125 lies
    // midway between 0.0312 and 0.0313 and becomes 0.0312, while 0.09375 becomes 0.0938. Both
    // inputs are exact in binary, so these are true ties. The lists are compared as vectors, so
    // the order of the keys counts as well.
    const std::vector<std::pair<std::string, double>> metrics{{"flag", 1},      {"off", 0},        {"price", 12.5},
                                                              {"spaced", 7},    {"ratio", 0.1235}, {"half", 0.0312},
                                                              {"half_up", 0.0938}, {"missing", 0}};
    EXPECT_EQ(event.metrics, metrics);
    // "blank" and "empty" are in neither list: a text without content yields no attribute and no
    // metric. Lists and nested key sets are kept as their compact JSON text.
    const std::vector<std::pair<std::string, std::string>> attributes{
        {"schema_version", "1.0"}, {"name", "Rider"},      {"long", std::string(200, 'x')}, {"not_a_number", "NaN"},
        {"too_far", "Infinity"},   {"hex", "0x10"},        {"ids", R"(["a","b"])"},
        {"nested", R"({"id":"C1","level":3})"}};
    EXPECT_EQ(event.attributes, attributes);
    // The warning quotes the text at its full 250 letters, not the 200 that were kept.
    EXPECT_TRUE(log.Contains("SendCustomEvent -- string parameter long:\"" + longText +
                             "\" truncated (this will mess up our analytics)"));
    EXPECT_TRUE(log.Contains("SendCustomEvent -- parameter \"blank\" unable to be converted into attribute or metric"));
    // An empty text is dropped silently, whereas one made only of spaces gets the warning above.
    EXPECT_FALSE(log.Contains("\"empty\""));
}

TEST(CloudEventParameters, TheCutCountsCharactersAndKeepsThemWhole) {
    // 199 letters and a character outside the basic plane (two units): 201 units, cut before it.
    const std::string text = std::string(199, 'a') + "\xF0\x9F\x8F\x81" + "b";
    CloudEvent event;
    OrvAWSAnalyticsManager::AddParametersToEvent(event, {{"t", text}});
    ASSERT_EQ(event.attributes.size(), 1u);
    // A blunt cut at 200 units would keep half of the two-unit character. The whole character goes
    // instead, leaving 199 letters, and the "b" behind it is lost with it.
    EXPECT_EQ(event.attributes[0].second, std::string(199, 'a'));
}

// A world with a ready player, the cloud service started against an in-process devserver, and the
// worker stepped in lockstep with the frames.
class CloudBatches : public ::testing::Test {
protected:
    // The sink's addresses are set before the components exist, because the service already posts
    // events of its own while it starts.
    void SetUp() override {
        host.cloud.eventsUrl = server.Url() + "/dev/analytics/events";
        host.cloud.ipCheckUrl = server.Url() + "/dev/ip";
        journeyToken_ = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            // Finding the prefix at position 0 keeps just the lines that begin with it; other
            // journey lines pass by unrecorded.
            if (line.rfind("analytics batch ", 0) == 0) {
                batches.push_back(line);
            }
        });
        auto* holder = Engine::GameObject::Create("Managers");
        analytics = holder->AddComponent<QFAnalyticsManager>();
        cloud = holder->AddComponent<OrvCore::QFAWSAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 20));
        ASSERT_TRUE(cloud->IsInitialized());
        Step(2.5); // the start's own events go out
        Settle();
        // The start's events stay in the sink's store, so their count is kept as an offset and the
        // helpers below look only past it. The batch lines are simply cleared.
        startEvents = server.Store().AnalyticsEvents().size();
        batches.clear();
    }
    // The handler captures this fixture, so it has to be removed before the fixture dies; a later
    // journey line would otherwise call into a destroyed object.
    void TearDown() override { Engine::Journey::lineLogged().Unsubscribe(journeyToken_); }

    // Frames of the given seconds; after each, the worker has done all that was due.
    void Step(double seconds) {
        // Sixty frames make a second, so 2.0 gives 120 frames and 2.5 gives 150. Rounding rather
        // than truncating keeps a product such as (1.0 / 60) * 60 from losing its frame if it
        // lands just under 1.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            world.Step();
            // The worker has to be idle before the posts are waited for, since it is the worker
            // that starts them. Waiting for both after every frame ties each post to the frame in
            // which it fell due.
            ASSERT_TRUE(cloud->Clock().WaitForIdle(5));
            ASSERT_TRUE(cloud->WaitForPosts(5));
        }
    }
    // The answers that arrived are reported (one more frame).
    void Settle() {
        // The posts are awaited before the extra frame, because that frame can report only answers
        // that are already in.
        ASSERT_TRUE(cloud->WaitForPosts(10));
        world.Step();
    }
    // Names come back in the order the sink stored them, without the start's own events.
    std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        const auto events = server.Store().AnalyticsEvents();
        for (std::size_t i = startEvents; i < events.size(); ++i) {
            names.push_back(events[i].name);
        }
        return names;
    }

    // The last stored event of that name: its attributes and its metrics.
    struct Stored {
        Engine::Json::Object attributes;
        Engine::Json::Object metrics;
    };
    std::optional<Stored> LastStored(const std::string& name) {
        const auto events = server.Store().AnalyticsEvents();
        // The index runs one above the element it reads, so the unsigned counter stops at
        // startEvents and cannot wrap below zero when nothing was stored.
        for (std::size_t i = events.size(); i > startEvents; --i) {
            if (events[i - 1].name == name) {
                return Stored{Engine::Json::Parse(events[i - 1].attributes).as_object(),
                              Engine::Json::Parse(events[i - 1].metrics).as_object()};
            }
        }
        return std::nullopt;
    }

    // Members are destroyed in reverse order, so the world goes first while the host and the
    // server still exist. That order matters because a service that is destroyed with events in
    // its queue still posts them.
    Testing::TestDevserver server;
    Testing::FakeAnalyticsHost host;
    Engine::Testing::World world;
    QFAnalyticsManager* analytics = nullptr;
    // Both component pointers only observe: the objects belong to the game object made in SetUp. A
    // test that destroys one must also stop using its pointer.
    OrvCore::QFAWSAnalyticsManager* cloud = nullptr;
    std::size_t startEvents = 0;
    std::vector<std::string> batches;
    Engine::SubscriptionToken journeyToken_ = 0;
};

// A post carries at most 25 events, and the worker posts once every two seconds. All 30 names
// differ, so the limit on the batch size is the only thing that splits them.
TEST_F(CloudBatches, ThirtyDistinctNamesLeaveAsTwentyFiveAndTwoSecondsLaterFive) {
    for (int i = 0; i < 30; ++i) {
        cloud->SendCustomEvent("t_" + std::to_string(i), {});
    }
    Step(2.0);
    Settle();
    EXPECT_EQ(StoredNames().size(), 25u);
    EXPECT_EQ(batches, (std::vector<std::string>{"analytics batch 25 events"}));
    Step(2.0);
    Settle();
    EXPECT_EQ(StoredNames().size(), 30u);
    EXPECT_EQ(batches, (std::vector<std::string>{"analytics batch 25 events", "analytics batch 5 events"}));
    EXPECT_EQ(cloud->QueuedEventCount(), 0u);
}

// A post never holds two events of the same name, so three "mission" events need three posts even
// though they would fit in one batch. The other events of the queue are not held up by this rule,
// as the test with 50 repeated names shows.
TEST_F(CloudBatches, EventsOfOneNameLeaveOnePerPostTwoSecondsApart) {
    for (int i = 0; i < 3; ++i) {
        cloud->SendCustomEvent("mission", {{"n", i}});
    }
    std::vector<int> postedAtFrame;
    std::size_t seen = 0;
    // Seven seconds of frames leave room for three posts two seconds apart, with time to spare.
    for (int frame = 0; frame < 60 * 7; ++frame) {
        Step(1.0 / 60);
        // One entry is added per change of the count, not per event. Two events arriving together
        // would therefore leave fewer than three entries and fail the size check below.
        if (const std::size_t n = StoredNames().size(); n != seen) {
            seen = n;
            postedAtFrame.push_back(frame);
        }
    }
    ASSERT_EQ(postedAtFrame.size(), 3u);
    // 120 frames at 60 a second are the two seconds between posts. The gaps are exact because Step
    // waits for the worker and its posts after each frame.
    EXPECT_EQ(postedAtFrame[1] - postedAtFrame[0], 120);
    EXPECT_EQ(postedAtFrame[2] - postedAtFrame[1], 120);
    // In the order they were queued.
    const auto events = server.Store().AnalyticsEvents();
    // "n" was sent as a number, so it is read back from the metrics; its values 0, 1, 2 show that
    // the first queued leaves first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Engine::Json::Parse(events[startEvents + i].metrics).at("n").to_number<int>(), i);
    }
}

// A refused batch is lost, as the service's kit leaves it: logged, and never sent again.
TEST_F(CloudBatches, ABatchTheSinkRefusesIsLoggedAndNotSentAgain) {
    // Only the first post to the sink is answered with a 500; the ones after it get through.
    server.Faults().Fail("/dev/analytics/events", 1, 500);
    cloud->SendCustomEvent("lost", {});
    Engine::LogCapture log;
    Step(2.0);
    Settle();
    EXPECT_TRUE(log.Contains("failed (HTTP 500): 1 events lost"));
    // The journey line is written only for a batch the sink accepted, so a refused one leaves
    // none.
    EXPECT_TRUE(batches.empty());
    cloud->SendCustomEvent("kept", {});
    // Four seconds cover two posting rounds, so a second try at "lost" would have reached the sink
    // by now. The store holding only "kept" shows there was none.
    Step(4.0);
    Settle();
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"kept"}));
}

TEST_F(CloudBatches, ASinkThatNeverAnswersCostsThatBatchOnly) {
    // The client gives up after 0.3 s while the sink holds its answer for 3 s, so the post ends by
    // timeout well within the five seconds Step allows.
    cloud->CloudClient()->SetPostTimeout(0.3);
    server.Faults().Delay(std::chrono::milliseconds(3000), "/dev/analytics/events", 1);
    cloud->SendCustomEvent("slow", {});
    Engine::LogCapture log;
    Step(2.0);
    Settle();
    // The delay is removed before the next event is posted, so that "later" meets a sink that
    // answers normally.
    server.Faults().Clear();
    EXPECT_TRUE(log.Contains("1 events lost"));
    cloud->SendCustomEvent("later", {});
    Step(2.0);
    Settle();
    const auto names = StoredNames();
    // Only "later" is counted. Whether the slow sink still stored the first event after the client
    // had stopped waiting is left open.
    EXPECT_EQ(std::count(names.begin(), names.end(), "later"), 1);
}

// The amount arrives in hundredths, so 499 is 4.99. A currency made only of spaces is replaced by
// "XXX". The decimal mark follows the whole culture and not just the language: "de-DE" writes a
// comma, "de-CH" a point, and the invariant culture "iv" a point as well.
TEST_F(CloudBatches, APaymentOf499InUsDollarsGivesItsMonetizationEvent) {
    // The formatted price is written in the device's culture.
    const struct {
        const char* currency;
        const char* expected;
        const char* language;
        const char* culture;
        const char* formatted;
    } cases[] = {{"USD", "USD", "en", "en-US", "USD4.989999771118164"},
                 {"  ", "XXX", "en", "en-US", "XXX4.989999771118164"},
                 {"USD", "USD", "de", "de-DE", "USD4,989999771118164"},
                 {"USD", "USD", "pt", "pt-BR", "USD4,989999771118164"},
                 {"USD", "USD", "de", "de-CH", "USD4.989999771118164"},
                 {"USD", "USD", "iv", "", "USD4.989999771118164"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " " + c.culture);
        Engine::DeviceLanguage::SetOverride("Any", c.language, c.culture);
        // Events of the earlier cases stay in the store, so each case counts from its own starting
        // point and expects exactly one more.
        const std::size_t before = server.Store().AnalyticsEvents().size();
        // The first key set is the payment that is turned into the event's own fields, for example
        // store_sku into _product_id. The second holds extra keys that go along under their own
        // names.
        cloud->SendMonetizationEvent({{"store_sku", "pack_1"}, {"amount_local", 499}, {"local_currency_type", c.currency},
                                      {"transactionId", "t1"}},
                                     {{"player_id", "P1"}});
        Step(2.0);
        Settle();
        const auto events = server.Store().AnalyticsEvents();
        ASSERT_EQ(events.size(), before + 1);
        const auto& e = events.back();
        EXPECT_EQ(e.name, "_monetization.purchase");
        const auto metrics = Engine::Json::Parse(e.metrics).as_object();
        EXPECT_EQ(metrics.at("_quantity").to_number<double>(), 1.0);
        // Worked out in single precision and widened.
        EXPECT_EQ(metrics.at("_item_price").to_number<double>(), 4.989999771118164);
        const auto attributes = Engine::Json::Parse(e.attributes).as_object();
        EXPECT_EQ(attributes.at("_currency").as_string(), c.expected);
        EXPECT_EQ(attributes.at("_item_price_formatted").as_string(), c.formatted);
        EXPECT_EQ(attributes.at("_product_id").as_string(), "pack_1");
        EXPECT_EQ(attributes.at("player_id").as_string(), "P1");
    }
    Engine::DeviceLanguage::ClearOverride();
}

// The bag holds at most 5000 events: the next is dropped with a warning, and the bag still drains.
TEST_F(CloudBatches, TheBagHoldsFiveThousandEventsAndDropsTheNextWithAWarning) {
    // The limit is pinned to 5000 because the expected log line below spells the number out.
    const std::size_t cap = OrvAWSAnalyticsManager::kMaxQueuedEvents;
    ASSERT_EQ(cap, 5000u);
    for (std::size_t i = 0; i < cap; ++i) {
        // The events share 50 names, 100 each, so a full batch of 25 different names can be
        // formed. No frame runs while the bag fills, so nothing leaves it in the meantime.
        cloud->SendCustomEvent("t_" + std::to_string(i % 50), {});
    }
    EXPECT_EQ(cloud->QueuedEventCount(), cap);
    Engine::LogCapture log;
    // It is the newcomer that is turned away; the events already waiting keep their places.
    cloud->SendCustomEvent("one_too_many", {});
    EXPECT_EQ(cloud->QueuedEventCount(), cap);
    EXPECT_TRUE(log.Contains("AWSPINPOINT 5000 events wait to be posted; dropping one_too_many (1 so far)"));
    Step(2.0);
    Settle();
    // One posting round takes 25 events, which leaves 4975 of the 5000.
    EXPECT_EQ(cloud->QueuedEventCount(), cap - 25);
    EXPECT_EQ(StoredNames().size(), 25u);
}

// What is still queued when the service goes is posted on the way out.
TEST_F(CloudBatches, EventsStillQueuedWhenTheServiceIsDestroyedArePosted) {
    for (int i = 0; i < 3; ++i) {
        cloud->SendCustomEvent("leaving_" + std::to_string(i), {});
    }
    // No frame has run since the three calls, so the worker has had no chance to post them and
    // they can only leave through the destruction.
    ASSERT_EQ(cloud->QueuedEventCount(), 3u);
    Engine::Object::DestroyImmediate(cloud);
    cloud = nullptr;
    // The store is read right after the destruction, without a frame or a wait between, so the
    // destruction itself must have waited for the post.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"leaving_0", "leaving_1", "leaving_2"}));
}

TEST_F(CloudBatches, CommonPropertiesStampEveryEventAndAnEventKeyReplacesOne) {
    // The country is set only after the service has started, so the event shows that it is read
    // when the event is tracked and not remembered from the start.
    host.countryCode = "DE";
    AnalyticsKeySet keys{{"player_level", 9}, {"own", "x"}};
    // TrackEvent adds the common properties to the given keys. player_level is one of them, and
    // the 9 passed here takes the place of the stamped value.
    cloud->TrackEvent("stamped", keys);
    Step(2.0);
    Settle();
    const auto events = server.Store().AnalyticsEvents();
    const auto attributes = Engine::Json::Parse(events.back().attributes).as_object();
    const auto metrics = Engine::Json::Parse(events.back().metrics).as_object();
    EXPECT_EQ(attributes.at("schema_version").as_string(), "1.0");
    EXPECT_EQ(attributes.at("player_id").as_string(), "P1");
    EXPECT_EQ(attributes.at("country_code").as_string(), "DE");
    EXPECT_EQ(attributes.at("own").as_string(), "x");
    EXPECT_FALSE(attributes.at("device_event_id").as_string().empty());
    // The platform the client runs on, as its version names it, not the handheld it stands in for.
    EXPECT_EQ(attributes.at("device_platform_name").as_string(), "LinuxPlayer");
    EXPECT_EQ(attributes.at("device_platform_version").as_string(), "Linux");
    EXPECT_EQ(metrics.at("player_level").to_number<int>(), 9);
    EXPECT_EQ(events.back().player, "P1");
}

// The game's events as the cloud receives them: the faction event under its cloud name and keys,
// the transaction's typed quantity, and the level-up's new level.
TEST_F(CloudBatches, TheGamesEventsAreReshapedForTheCloud) {
    // These calls go to the general analytics manager, not to the cloud service. The service
    // receives them from there and changes names and keys on its side.
    analytics->TrackEvent("alliance", {{"type", "join"},
                                       {"id", "G1"},
                                       {"alliance_level", 4},
                                       {"members", 20},
                                       {"alliance_role", "Leader"},
                                       {"ss_id", "C1"},
                                       {"ss_name", "Ace"},
                                       {"after", "kept"}});
    analytics->TrackGameTransaction("Gold", "CURRENCY_GOLD", 3, 10, {},
                                    QFAnalyticsTransaction::Make("rewards", "Quest"));
    analytics->TrackPlayerLevelup(7, 12.0);
    Step(2.0);
    Settle();

    const auto guild = LastStored("guild");
    ASSERT_TRUE(guild);
    EXPECT_FALSE(LastStored("alliance"));
    // The old names must be gone from both lists, since a key may land in either one depending on
    // its value.
    for (const char* gone : {"id", "alliance_level", "members", "alliance_role", "ss_id", "ss_name"}) {
        EXPECT_FALSE(guild->attributes.contains(gone) || guild->metrics.contains(gone)) << gone;
    }
    EXPECT_EQ(guild->attributes.at("guild_id").as_string(), "G1");
    EXPECT_EQ(guild->attributes.at("guild_role").as_string(), "Leader");
    EXPECT_EQ(guild->attributes.at("character_id").as_string(), "C1");
    EXPECT_EQ(guild->attributes.at("character_name").as_string(), "Ace");
    EXPECT_EQ(guild->metrics.at("guild_level").to_number<int>(), 4);
    EXPECT_EQ(guild->metrics.at("guild_members").to_number<int>(), 20);
    // The renamed keys come after those left as they were.
    std::vector<std::string> order;
    // This relies on the JSON object keeping its keys in the order they were written, so the loop
    // sees the order in which the event was put together.
    for (const auto& [key, value] : guild->attributes) {
        order.push_back(std::string(key));
    }
    // A key that is absent gives the position past the end. Were "after" missing, the first
    // comparison below would fail; the presence of the renamed keys is already checked above.
    const auto at = [&](const char* key) {
        return std::find(order.begin(), order.end(), key) - order.begin();
    };
    EXPECT_LT(at("after"), at("guild_id"));
    EXPECT_LT(at("guild_id"), at("character_name"));

    const auto transaction = LastStored("economy_transactions");
    ASSERT_TRUE(transaction);
    EXPECT_EQ(transaction->metrics.at("quantity").to_number<int>(), 3);
    EXPECT_FALSE(transaction->attributes.contains("quantity"));
    // The first argument of the transaction arrives as mission_id, and the two texts given to Make
    // arrive as type and subtype.
    EXPECT_EQ(transaction->attributes.at("mission_id").as_string(), "Gold");
    EXPECT_EQ(transaction->attributes.at("type").as_string(), "rewards");
    EXPECT_EQ(transaction->attributes.at("subtype").as_string(), "Quest");

    const auto level = LastStored("player_level_ups");
    ASSERT_TRUE(level);
    EXPECT_FALSE(LastStored("level_up_player"));
    EXPECT_EQ(level->metrics.at("new_level").to_number<int>(), 7);
    // The previous level is worked out from the new one, 7 - 1 = 6; the caller passes only the 7.
    EXPECT_EQ(level->metrics.at("previous_level").to_number<int>(), 6);
    EXPECT_FALSE(level->metrics.contains("level"));
}

// Without the character the faction event names no character.
TEST_F(CloudBatches, AFactionEventWithoutACharacterHasNoCharacterKeys) {
    analytics->TrackEvent("alliance", {{"type", "leave"}, {"id", "G2"}});
    Step(2.0);
    Settle();
    const auto guild = LastStored("guild");
    ASSERT_TRUE(guild);
    EXPECT_EQ(guild->attributes.at("guild_id").as_string(), "G2");
    EXPECT_FALSE(guild->attributes.contains("character_id"));
}

// Going to the background and back: the time spent in the other state since the last change.
TEST_F(CloudBatches, PausingAndResumingReportTheVisitsAndTheirTimes) {
    // Each change reports a visit to the state being entered, together with the time spent in the
    // state being left. Pausing therefore sends background_visits with foreground_time, and
    // resuming sends foreground_visits with background_time.
    cloud->OnApplicationPause(true);
    // 100 s in the background, on the server clock.
    const Engine::TimeSpan away = Engine::TimeSpan::FromSeconds(100);
    OrvCore::RJUtils::UpdateServerTime(OrvCore::RJUtils::ServerTimeUtc() + away);
    cloud->OnApplicationPause(false);
    // The server clock is shared by the whole process, so the 100 s are taken back once the resume
    // has read them.
    OrvCore::RJUtils::UpdateServerTime(OrvCore::RJUtils::ServerTimeUtc() - away);
    Step(2.0);
    Settle();
    const auto background = LastStored("background_visits");
    const auto foreground = LastStored("foreground_visits");
    ASSERT_TRUE(background && foreground);
    EXPECT_EQ(background->metrics.at("foreground_time").to_number<int>(), 0) << "the first change";
    const std::string stamp(background->attributes.at("last_skew_refresh_time").as_string());
    // yyyy-MM-dd HH:mm:ss.ffffff
    ASSERT_EQ(stamp.size(), 26u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[19], '.');
    // One second of tolerance covers the real time that passes between the calls and the loss of
    // the fraction in a whole number.
    EXPECT_NEAR(foreground->metrics.at("background_time").to_number<int>(), 100, 1);
    EXPECT_FALSE(foreground->metrics.contains("foreground_time"));
}

// The hardware locale: the device's language and its locale's country, the culture's own name
// when the platform names no country, and "en-US" for the invariant culture.
TEST(CloudLocale, TheLocaleIsLanguageAndCountryOrTheCulturesName) {
    struct Case {
        const char* language;
        const char* culture;
        const char* country;
        const char* locale;
    };
    // A known country wins over the culture's region, so "en-GB" on a device in "US" gives
    // "en-US". Without a country the culture's name is taken as it stands, and without either the
    // bare language remains. For "iv" the result is "en-US" whatever the country says.
    const Case cases[] = {
        {"en", "en-GB", "US", "en-US"}, {"de", "de-AT", "DE", "de-DE"}, {"de", "de-AT", "", "de-AT"},
        {"fr", "", "", "fr"},           {"iv", "", "US", "en-US"},      {"iv", "", "", "en-US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Engine::DeviceProfile device;
        device.country = c.country;
        Engine::Device::Set(device);
        Engine::DeviceLanguage::SetOverride("Any", c.language, c.culture);
        EXPECT_EQ(OrvAWSAnalyticsManager::GetLocaleStringFromHardware(), c.locale);
    }
    Engine::DeviceLanguage::ClearOverride();
    Engine::Device::Reset();
}

// On the platform itself: without a device.json country the locale variables' region is the
// country, and a device.json country replaces it.
TEST(CloudLocale, TheCountryIsTheLocaleVariablesRegionUnlessTheDeviceNamesOne) {
    struct Case {
        const char* lcAll;
        const char* deviceJson;
        const char* locale;
    };
    // The encoding after the dot is cut off and the underscore becomes a hyphen, so "de_AT.UTF-8"
    // reads as "de-AT". "C" and "POSIX" name no language and count as the invariant culture. In
    // the last case the file's "CH" replaces only the region, and the language still comes from
    // the variable.
    const Case cases[] = {
        {"de_AT.UTF-8", "{}", "de-AT"},
        {"pt-BR", "{}", "pt-BR"},
        {"fr", "{}", "fr"},
        {"C", "{}", "en-US"},
        {"POSIX", "{}", "en-US"},
        {"de_AT.UTF-8", R"({"country": "CH"})", "de-CH"},
    };
    Engine::Testing::World world;
    const std::string path = world.persistentPath() + "/device.json";
    const char* kept = std::getenv("LC_ALL");
    // The value is copied because the pointer from getenv may no longer hold it after the setenv
    // calls below. The optional also keeps a variable that was unset apart from one set to an
    // empty text.
    const std::optional<std::string> keptValue = kept ? std::optional<std::string>(kept) : std::nullopt;
    // An override still in force would hide the locale variables this test is about.
    Engine::DeviceLanguage::ClearOverride();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + " " + c.deviceJson);
        setenv("LC_ALL", c.lcAll, 1);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when LoadProfile reads it on the next line.
        std::ofstream(path) << c.deviceJson;
        ASSERT_TRUE(Engine::Device::LoadProfile(path));
        EXPECT_EQ(OrvAWSAnalyticsManager::GetLocaleStringFromHardware(), c.locale);
    }
    if (keptValue) {
        setenv("LC_ALL", keptValue->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    Engine::Device::Reset();
}

// The service started on a named German phone whose clock is 300 s behind the server's.
class CloudOnDevice : public CloudBatches {
protected:
    // The device, the language and the server clock must be in place before the base SetUp,
    // because that is where the service starts and reads them to register its endpoint and set its
    // clock correction.
    void SetUp() override {
        Engine::DeviceProfile device;
        device.deviceName = "Ada's phone";
        device.deviceModel = "Pixel 9";
        device.country = "DE";
        Engine::Device::Set(device);
        Engine::DeviceLanguage::SetOverride("German", "de");
        OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(300));
        CloudBatches::SetUp();
    }
    void TearDown() override {
        CloudBatches::TearDown();
        // Setting the server time to the device's own brings their difference back to zero for the
        // tests that follow.
        OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow());
        Engine::DeviceLanguage::ClearOverride();
        Engine::Device::Reset();
    }
    // Seconds between the stored time of the last event of that name and the device's clock now.
    std::optional<double> StoredAhead(const std::string& name) {
        const auto events = server.Store().AnalyticsEvents();
        for (std::size_t i = events.size(); i > startEvents; --i) {
            if (events[i - 1].name != name) {
                continue;
            }
            // The stamp is converted to universal time while it is parsed, so that subtracting
            // UtcNow compares like with like whatever offset the text carries.
            const auto time = Engine::DateTime::TryParseExact(
                events[i - 1].timestamp, "yyyy-MM-dd'T'HH:mm:ss.fffK", Engine::CultureInfo::Invariant(),
                Engine::DateTimeStyles::AdjustToUniversal);
            // A stamp that cannot be read is reported as a failure of its own, so it is not
            // mistaken for an event that never arrived.
            if (!time) {
                ADD_FAILURE() << "not a time: " << events[i - 1].timestamp;
                return std::nullopt;
            }
            return (*time - Engine::DateTime::UtcNow()).TotalSeconds();
        }
        return std::nullopt;
    }
};

TEST_F(CloudOnDevice, TheEndpointNamesTheDeviceAndItsModelApart) {
    // The device's name goes into make and its model, in lower case, into model. The locale joins
    // the overridden language "de" with the profile's country "DE".
    const auto& registered = cloud->CloudClient()->RegisteredEndpoint();
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->demographic.make, "Ada's phone");
    EXPECT_EQ(registered->demographic.model, "pixel 9");
    EXPECT_EQ(registered->demographic.locale, "de-DE");
}

// Events are stamped on the server's clock from the start, and after a resume on the offset the
// server clock has then.
TEST_F(CloudOnDevice, EventTimesFollowTheServerClockFromTheStartAndAfterAResume) {
    EXPECT_NEAR(cloud->CloudClient()->ClockCorrection().TotalSeconds(), 300, 1);
    cloud->SendCustomEvent("clock_start", {});
    Step(2.0);
    Settle();
    const auto atStart = StoredAhead("clock_start");
    ASSERT_TRUE(atStart);
    // The stamp is compared with a clock read only after the frames and the post have taken their
    // real time, hence the wide tolerance of ten seconds.
    EXPECT_NEAR(*atStart, 300, 10);

    OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(900));
    EXPECT_NEAR(cloud->CloudClient()->ClockCorrection().TotalSeconds(), 300, 1) << "kept until the resume";
    Engine::LogCapture log;
    // Going to the background and back is what makes the service take over the server clock's new
    // offset; moving the server clock alone leaves the correction at 300.
    cloud->OnApplicationPause(true);
    cloud->OnApplicationPause(false);
    const Engine::TimeSpan correction = cloud->CloudClient()->ClockCorrection();
    EXPECT_NEAR(correction.TotalSeconds(), 900, 1);
    EXPECT_TRUE(log.Contains("AWSPINPOINT clock correction " + correction.ToString()));
    cloud->SendCustomEvent("clock_resumed", {});
    Step(2.0);
    Settle();
    const auto resumed = StoredAhead("clock_resumed");
    ASSERT_TRUE(resumed);
    EXPECT_NEAR(*resumed, 900, 10);
}

// The player's public address, as the start looks it up: the server client's address with the
// gate off, else the echo service's answer when it is an address, and "0.0.0.0" otherwise; the
// country goes along only when it is known.
TEST(CloudAddressLookup, TheAddressFollowsTheGateAndTheEchosAnswer) {
    const struct {
        const char* name;
        bool gateOn;
        int failStatus; // 0: the echo answers as it does
        std::string failBody;
        const char* country;
        const char* address;
    } cases[] = {
        {"gate off", false, 0, "", "DE", "10.1.2.3"},
        {"gate on", true, 0, "", "DE", "127.0.0.1"},
        {"an answer that is no address", true, 200, "<html>hello</html>", "DE", "0.0.0.0"},
        {"an error answer", true, 503, "", "DE", "0.0.0.0"},
        {"an unknown country", false, 0, "", "-", "10.1.2.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The segmentation and gate managers are shared by the whole process, so each case
        // rebuilds them before the service starts; a gate left over from the previous case would
        // decide this one.
        GameSegmentationManager::Destroy();
        GameSegmentationManager::Instance().IsReady = true;
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "gate_ip_from_external", "a": )") +
                                                (c.gateOn ? "true" : "false") + R"(, "f": true}])");
        Testing::TestDevserver server;
        if (c.failStatus) {
            server.Faults().Fail("/dev/ip", 1, c.failStatus, c.failBody);
        }
        Testing::FakeAnalyticsHost host;
        host.cloud.eventsUrl = server.Url() + "/dev/analytics/events";
        host.cloud.ipCheckUrl = server.Url() + "/dev/ip";
        host.externalIp = "10.1.2.3";
        host.countryCode = c.country;
        Engine::Testing::World world;
        auto* holder = Engine::GameObject::Create("Managers");
        auto* analytics = holder->AddComponent<QFAnalyticsManager>();
        holder->AddComponent<OrvCore::QFAWSAnalyticsManager>();
        // The pointer leads into the manager's own list of events, so the search is repeated at
        // each use instead of keeping a pointer across frames that may add events.
        const auto found = [&]() -> const OrvCore::OrvAnalyticsEvent* {
            for (const auto& e : analytics->TrackedEvents()) {
                if (e.name == "receive_external_ip") {
                    return &e;
                }
            }
            return nullptr;
        };
        // The echo answers in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!found() && std::chrono::steady_clock::now() < deadline) {
            world.Step();
            // The short pause gives the server and the post time to run, so the loop does not burn
            // through frames while it waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(found());
        const AnalyticsKeySet& keys = found()->parameters;
        EXPECT_EQ(keys.TextOf("external_ip"), std::optional<std::string>(c.address));
        // "-" is how a case says that the country is unknown. The key must then be missing from
        // the event altogether, and the player's profile must not get one either.
        const bool known = std::string(c.country) != "-";
        EXPECT_EQ(keys.TextOf("country_code"), known ? std::optional<std::string>(c.country) : std::nullopt);
        const bool profiled = std::any_of(host.profileCustoms.begin(), host.profileCustoms.end(),
                                          [](const auto& entry) { return entry.first == "country_code"; });
        EXPECT_EQ(profiled, known);
        // The components go while this round's server, host and world still exist, so whatever the
        // service posts on its way out still has somewhere to go.
        Engine::Object::DestroyImmediate(holder);
    }
    GameSegmentationManager::Destroy();
    FeatureGateDataManager::Instance().Unload();
}

// The engine's log reaches the cloud service only while it lives.
TEST(CloudLogListener, TheServiceListensToTheLogUntilItIsDestroyed) {
    Testing::TestDevserver server;
    Testing::FakeAnalyticsHost host;
    host.cloud.eventsUrl = server.Url() + "/dev/analytics/events";
    Engine::Testing::World world;
    // Other parts of the process may be listening already, so the test checks the change in the
    // count and not an absolute number.
    const std::size_t before = Engine::Debug::LogMessageListenerCount();
    auto* holder = Engine::GameObject::Create("Managers");
    holder->AddComponent<QFAnalyticsManager>();
    auto* cloud = holder->AddComponent<OrvCore::QFAWSAnalyticsManager>();
    // The listener is counted only once the service's start has run, so the test steps until then.
    ASSERT_TRUE(world.StepUntil([&] { return cloud->HasStartRun(); }, 20));
    EXPECT_EQ(Engine::Debug::LogMessageListenerCount(), before + 1);
    Engine::Debug::LogError("heard and dropped");
    Engine::Object::DestroyImmediate(holder);
    EXPECT_EQ(Engine::Debug::LogMessageListenerCount(), before);
    // A listener left behind would be called here on an object that no longer exists.
    Engine::Debug::LogError("after the service is gone");
}

// A team's loadout records flattened under the team's name; a team with no list adds nothing.
TEST(CloudTeamLoadout, EachRecordsKeysAreAddedUnderTheTeamsName) {
    // The records need not have the same keys: the first gives id and level, the second only
    // power, and all of them end up side by side in one event.
    const AnalyticsKeySet parameters{{"team_1", R"([{"id": "C1", "level": 3}, {"power": 1.5}])"},
                                     {"team_2", "not a list"}};
    AnalyticsKeySet event{{"kept", 1}};
    // The keys are read from the last argument and added to the second, which keeps what it
    // already held. "team_2" covers a text that is no list and "team_3" a key that does not exist;
    // neither changes the event.
    OrvCore::QFAWSAnalyticsManager::ExtractTeamLoadout("team_1", event, parameters);
    OrvCore::QFAWSAnalyticsManager::ExtractTeamLoadout("team_2", event, parameters);
    OrvCore::QFAWSAnalyticsManager::ExtractTeamLoadout("team_3", event, parameters);
    // Each name is the team's name, an underscore and the record's key, so "level" becomes
    // "team_1_level". The values keep their JSON types: text, whole number and fraction.
    const AnalyticsKeySet expected{
        {"kept", 1}, {"team_1_id", "C1"}, {"team_1_level", 3LL}, {"team_1_power", 1.5}};
    EXPECT_EQ(event, expected);
}

} // namespace
