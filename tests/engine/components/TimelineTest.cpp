// The timeline director: playback for its duration, signals in time order (several in one late
// frame), stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

TEST(TimelineDirector, SignalsFireInOrderAsPlaybackPassesThemAndPlaybackStopsAtTheEnd) {
    Engine::Testing::World world;
    auto* director = Engine::GameObject::Create("Intro")->AddComponent<Engine::TimelineDirector>();
    director->duration = 1.5f;
    director->AddSignal(1.0f, "C");
    director->AddSignal(0.2f, "A");
    director->AddSignal(0.6f, "B1");
    director->AddSignal(0.6f, "B2");
    std::vector<std::string> fired;
    int stops = 0;
    director->signalFired.Subscribe([&](const std::string& name) { fired.push_back(name); });
    director->stopped.Subscribe([&] { ++stops; });

    world.Step();
    EXPECT_TRUE(fired.empty()) << "nothing plays before Play";
    director->Play();
    EXPECT_TRUE(director->IsPlaying());
    world.Step();
    EXPECT_TRUE(fired.empty());
    // One late frame passes three signals: all of them, in time order, equal times as added.
    director->Advance(0.7);
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "B1", "B2"}));
    world.Step(1, 0.3f);
    world.Step(1, 0.2f);
    EXPECT_EQ(fired.back(), "C");
    EXPECT_TRUE(director->IsPlaying());
    director->Advance(0.4);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(stops, 1);
    // A second play fires each signal once more; a stop while playing ends it at once.
    director->Play();
    director->Advance(0.3);
    director->Stop();
    director->Stop();
    EXPECT_EQ(fired, (std::vector<std::string>{"A", "B1", "B2", "C", "A"}));
    EXPECT_EQ(stops, 2);
    // Paused time holds playback.
    director->Play();
    director->Advance(0);
    EXPECT_TRUE(director->IsPlaying());
}

TEST(TimelineDirector, AZeroLengthTimelinePlaysForOneFrame) {
    Engine::Testing::World world;
    auto* director = Engine::GameObject::Create("Intro")->AddComponent<Engine::TimelineDirector>();
    director->AddSignal(0, "Start");
    std::vector<std::string> fired;
    director->signalFired.Subscribe([&](const std::string& name) { fired.push_back(name); });
    director->Play();
    world.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"Start"}));
    EXPECT_FALSE(director->IsPlaying());
}

} // namespace
