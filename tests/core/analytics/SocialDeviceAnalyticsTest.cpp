// Chat reports, faction ranks and the crash reporter's metadata, as the manager gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/CrashReports.h"
#include "engine/testing/World.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;
using Keys = std::vector<std::string>;

class SocialDevice : public ::testing::Test {
protected:
    void SetUp() override {
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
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
    static Keys KeysOf(const AnalyticsKeySet& set) {
        Keys out;
        for (const auto& [k, v] : set) {
            out.push_back(k);
        }
        return out;
    }

    Testing::FakeAnalyticsHost host;
    Engine::Testing::World world;
    QFAnalyticsManager* analytics = nullptr;
};

// A chat line and a chat report are both "sys.chat"; lengths count characters as the chat's text
// units (a character outside the basic plane counts two).
TEST_F(SocialDevice, ChatLinesAndReportsAreChatEvents) {
    analytics->TrackChat("Global_en1", "h\u00e9 \U0001F600");
    analytics->TrackChatReportEvent("bad-1", "me-2", 1'900'000'000'123LL, "rude words");
    const auto chats = Reports("sys.chat");
    ASSERT_EQ(chats.size(), 2u);
    EXPECT_EQ(KeysOf(chats[0]), (Keys{"recipient_id", "message_length", "message", "room_id", "room_name"}));
    EXPECT_EQ(chats[0].at("message_length"), AnalyticsValue(5));
    EXPECT_EQ(chats[0].at("room_id"), AnalyticsValue("Global_en1"));
    EXPECT_EQ(chats[0].at("room_name"), AnalyticsValue("Global_en1"));
    EXPECT_EQ(KeysOf(chats[1]),
              (Keys{"reported_id", "reporter_id", "message_length", "message", "timestamp"}));
    EXPECT_EQ(chats[1].at("reported_id"), AnalyticsValue("bad-1"));
    EXPECT_EQ(chats[1].at("reporter_id"), AnalyticsValue("me-2"));
    EXPECT_EQ(chats[1].at("message_length"), AnalyticsValue(10));
    EXPECT_EQ(chats[1].at("timestamp"), AnalyticsValue(1'900'000'000'123LL)) << "a 64-bit time is kept whole";
}

// The rank of a member by name: the player's own name when none is given, 1 for a name the
// faction does not list.
TEST_F(SocialDevice, TheRankInTheFactionOfAMemberByName) {
    host.playerName = "Cal";
    host.memberRanks = {{"Ann", 0}, {"Cal", 4}};
    const struct {
        const char* name;
        int rank;
    } cases[] = {{"Ann", 0}, {"", 4}, {"Zed", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(analytics->GetRankInAlliance(c.name), c.rank) << '"' << c.name << '"';
    }
    host.memberRanks.clear();
    EXPECT_EQ(analytics->GetRankInAlliance(""), 1) << "the player in no faction";
}

// The metadata goes to the engine's crash reporter, for the reports it keeps from now on.
TEST_F(SocialDevice, TheCrashMetadataGoesToTheCrashReporter) {
    host.playerId = "P-42";
    host.playerName = "Rider 42";
    analytics->SetCrashReportingCustomMetaData();
    const auto& given = Engine::CrashReports::UserMetadata();
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"player_id", "P-42"}, {"game_username", "Rider 42"}}) {
        const auto found =
            std::find_if(given.begin(), given.end(), [&](const auto& e) { return e.first == key; });
        ASSERT_NE(found, given.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
}

// The device's external address keeps the extras it came with, the address after them.
TEST_F(SocialDevice, TheExternalAddressKeepsItsExtras) {
    analytics->TrackReceiveExternalIP("203.0.113.9",
                                      AnalyticsKeySet{{"country_code", "NZ"}, {"source", "lookup"}});
    const auto sent = Reports("receive_external_ip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(KeysOf(sent[0]), (Keys{"country_code", "source", "external_ip"}));
    EXPECT_EQ(sent[0].at("external_ip"), AnalyticsValue("203.0.113.9"));
}

} // namespace
