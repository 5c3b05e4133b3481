// A new player's first run and a returning run of the same device against one devserver: what the
// game tracked reaches the devserver's analytics sink through the cloud service's batches, and the
// sink answers back exactly what was posted.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

// One event read back from the sink, holding its own copies of the strings and JSON objects, so it
// stays usable after the parsed reply is gone. The test fills a vector of these through ReadBack,
// then groups and compares them by name.
struct StoredEvent {
    std::string player;
    std::string endpoint;
    std::string name;
    Engine::Json::Object attributes;
    Engine::Json::Object metrics;
};

// A failed request or a status other than 200 records a test failure and returns an empty list.
// ADD_FAILURE is used because gtest's ASSERT macros need a void function, so the caller has to
// stop on the empty list itself.
std::vector<StoredEvent> ReadBack(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto res = client.Get("/dev/analytics");
    std::vector<StoredEvent> out;
    if (!res || res->status != 200) {
        ADD_FAILURE() << "GET /dev/analytics failed";
        return out;
    }
    const Engine::Json::Value doc = Engine::Json::Parse(res->body);
    for (const auto& e : doc.at("events").as_array()) {
        const auto& o = e.as_object();
        out.push_back({std::string(o.at("player").as_string()), std::string(o.at("endpoint").as_string()),
                       std::string(o.at("name").as_string()), o.at("attributes").as_object(),
                       o.at("metrics").as_object()});
    }
    return out;
}

// A missing key and a value that is not a string both give an empty string. Two missing ids would
// therefore compare equal, so an id needs its own check for content before it is matched with
// another.
std::string Text(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

TEST(AnalyticsJourney, TwoRunsLeaveTheirEventsInTheSinkOncePerEventWithTheCommonProperties) {
    E2e::ScratchDir scratch("quillfen-analytics");
    Testing::TestDevserver server;
    const std::string home = (scratch.path() / "home").string();
    // Both calls share the server and the home folder, so the second script plays on as the player
    // the first one made.
    auto play = [&](const char* script) {
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" + home + "' --fast --seed 7 --seconds 400 "
                                "--script '" + (fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / script).string() + "'");
    };
    const E2e::RunResult first = play("first-run.txt");
    ASSERT_EQ(first.status, 0) << first.out;
    const E2e::RunResult second = play("analytics.txt");
    ASSERT_EQ(second.status, 0) << second.out;
    for (const E2e::RunResult* run : {&first, &second}) {
        EXPECT_NE(run->out.find("analytics batch "), std::string::npos);
        // The pipe's own log stays out of the journey.
        EXPECT_EQ(run->out.find("EVENT PIPE"), std::string::npos);
    }

    const std::vector<StoredEvent> events = ReadBack(server.Port());
    ASSERT_FALSE(events.empty());
    // The first event's player is the reference for the rest, so a second run that came up as a
    // new player would fail the loop below.
    const std::string player = events.front().player;
    ASSERT_FALSE(player.empty());

    // The pointers refer into events, which must not grow or be moved from after this.
    std::map<std::string, std::vector<const StoredEvent*>> byName;
    std::set<std::string> eventIds;
    std::set<std::string> endpoints;
    for (const StoredEvent& e : events) {
        byName[e.name].push_back(&e);
        endpoints.insert(e.endpoint);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.player, player);
        EXPECT_EQ(Text(e.attributes, "schema_version"), "1.0");
        EXPECT_EQ(Text(e.attributes, "player_id"), player);
        const std::string id = Text(e.attributes, "device_event_id");
        EXPECT_FALSE(id.empty());
        // The set spans both runs, so an id that the second run used again fails as well as one
        // stored twice within a run.
        EXPECT_TRUE(eventIds.insert(id).second) << "stored twice: " << id;
    }
    // One endpoint, and one session, per run.
    EXPECT_EQ(endpoints.size(), 2u);
    // Has to be an ASSERT, as the next line indexes both entries; a name with no events gives an
    // empty vector here.
    ASSERT_EQ(byName["session_starts"].size(), 2u);
    EXPECT_NE(byName["session_starts"][0]->endpoint, byName["session_starts"][1]->endpoint);

    // The first race: its start and its end share the play id.
    ASSERT_EQ(byName["play_starts"].size(), 1u);
    // One start and one end over both runs also means that the returning run tracks no race of its
    // own.
    ASSERT_EQ(byName["play_ends"].size(), 1u);
    const std::string playId = Text(byName["play_starts"][0]->attributes, "play_id");
    EXPECT_FALSE(playId.empty());
    EXPECT_EQ(Text(byName["play_ends"][0]->attributes, "play_id"), playId);
    EXPECT_EQ(Text(byName["play_ends"][0]->attributes, "end_type"), "win");
    EXPECT_EQ(Text(byName["play_starts"][0]->attributes, "map_name"), "Q_FTUE_001");
    ASSERT_FALSE(byName["play_starts_loadouts"].empty());

    // The race reward's soft currency, as an economy transaction of the match's transaction.
    const std::string matchTransaction = Text(byName["play_ends"][0]->attributes, "transaction_id");
    // The length also rules out a missing id, which would otherwise match any transaction that
    // lacks one.
    EXPECT_EQ(matchTransaction.size(), 36u);
    bool softReward = false;
    for (const StoredEvent* e : byName["economy_transactions"]) {
        const auto* quantity = e->metrics.if_contains("quantity");
        // One matching event is enough. A quantity of 50 with the match's id and type "battle"
        // sets the flag, while 0 or -50 leaves it as it was. The null test must stand before the
        // number is read.
        softReward |= Text(e->attributes, "item_id") == "SoftCurrency" && quantity && quantity->to_number<double>() > 0 &&
                      Text(e->attributes, "transaction_id") == matchTransaction &&
                      Text(e->attributes, "type") == "battle";
    }
    EXPECT_TRUE(softReward);

    // The tutorial's steps of the first race.
    std::set<std::string> steps;
    // Collected as a set, so neither the order of the steps nor a repeated one matters.
    for (const StoredEvent* e : byName["tutorial_step_ends"]) {
        steps.insert(Text(e->attributes, "description"));
    }
    EXPECT_TRUE(steps.contains("Race1_LearnControls"));
    EXPECT_TRUE(steps.contains("Race1_Finish"));
}

} // namespace
