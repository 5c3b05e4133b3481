// The in-process publish/subscribe service and the channel client on top of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "social/PubNubManager.h"

namespace {

// Runs PubNubManager over a LocalService, so no network is involved. Texts published on the
// service, from whichever thread, wait there until world.Step hands them to the channel's handler.
// The manager takes ownership of the service in InitPubNub, and the tests keep the raw pointer
// local to publish behind the manager's back.
class PubSubTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
        auto service = std::make_unique<Engine::PubSub::LocalService>();
        local = service.get();
        manager->InitPubNub(std::move(service));
    }
    Engine::Testing::World world;
    PubNubManager* manager = nullptr;
    Engine::PubSub::LocalService* local = nullptr;
};

TEST_F(PubSubTest, PublishedTextsReachTheChannelsSubscribersOnTheMainThread) {
    std::vector<std::string> got;
    int connects = 0;
    std::string unsubscribed;
    const auto mainThread = std::this_thread::get_id();
    bool offThread = false;
    manager->Subscribe(
        "user_P1",
        [&](const std::string& text, double) {
            offThread |= std::this_thread::get_id() != mainThread;
            got.push_back(text);
            return true;
        },
        [&](const std::string&) { ++connects; }, 0, [&](const std::string& channel) { unsubscribed = channel; });
    // Joining before the first step means all three texts are already published when the main
    // thread steps, which makes the expected order "a", "b" certain.
    std::thread([&] {
        local->Publish("user_P1", "a");
        local->Publish("user_P2", "not mine");
        local->Publish("user_P1", "b");
    }).join();
    world.Step(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(connects, 1);
    EXPECT_FALSE(offThread);

    // The text published after leaving must not arrive: got stays at the two earlier entries,
    // while the last callback given to Subscribe reports the channel's name.
    manager->Unsubscribe("user_P1");
    local->Publish("user_P1", "late");
    world.Step();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(unsubscribed, "user_P1");
}

TEST_F(PubSubTest, ASecondSubscriptionIsRefusedAndStaleMessagesAreDropped) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    // A threshold just below now: what is published from here on is newer.
    const std::int64_t threshold = 1;
    manager->Subscribe("faction_1", [&](const std::string& t, double) { first.push_back(t); return true; }, nullptr,
                       threshold, nullptr);
    // The channel is already taken, so this handler is never called and the first one stays in
    // place.
    manager->Subscribe("faction_1", [&](const std::string& t, double) { second.push_back(t); return true; }, nullptr,
                       0, nullptr);
    // No timetoken can exceed this threshold, so "stale" is dropped although the channel itself is
    // subscribed.
    manager->Subscribe("faction_2", [&](const std::string& t, double) { second.push_back(t); return true; }, nullptr,
                       std::numeric_limits<std::int64_t>::max(), nullptr);
    local->Publish("faction_1", "fresh");
    local->Publish("faction_2", "stale");
    world.Step();
    EXPECT_EQ(first, (std::vector<std::string>{"fresh"}));
    EXPECT_TRUE(second.empty());
}

} // namespace
