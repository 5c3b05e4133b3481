// The timeline director: playback for its duration, signals in time order (several in one late
// frame), stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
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

namespace {

TEST(TimelineDirector, ABoundCameraTrackMakesEachShotLiveOverItsSpanThenHandsBackToThePriorities) {
    Engine::Testing::World world;
    Engine::GameObject* brainObject = Engine::GameObject::Create("Brain");
    brainObject->AddComponent<Engine::Camera>();
    auto* brain = brainObject->AddComponent<Engine::CameraDirector>();
    brain->defaultBlend = {Engine::CameraBlend::Style::Cut, 0};
    auto shot = [](const char* name, int priority) {
        auto* camera = Engine::GameObject::Create(name)->AddComponent<Engine::VirtualCamera>();
        camera->priority = priority;
        return camera;
    };
    Engine::VirtualCamera* follow = shot("Follow", 10);
    Engine::VirtualCamera* wide = shot("Wide", 1);
    Engine::VirtualCamera* close = shot("Close", 1);
    auto* intro = Engine::GameObject::Create("Intro")->AddComponent<Engine::TimelineDirector>();
    intro->duration = 1;
    intro->cameraTracks.push_back({"Shots",
                                   {{0, 0.5f, Engine::Ref<Engine::VirtualCamera>(wide)},
                                    {0.5f, 1, Engine::Ref<Engine::VirtualCamera>(close)}},
                                   {}});
    auto live = [&] {
        world.Step(1, 0);
        const Engine::VirtualCamera* c = brain->ActiveVirtualCamera();
        return c ? c->gameObject()->name : std::string("none");
    };

    intro->Play();
    EXPECT_EQ(live(), "Follow") << "an unbound track drives nothing";
    intro->Stop();
    intro->FirstCameraTrack()->binding.Reset(brain);
    intro->Play();
    EXPECT_EQ(live(), "Wide");
    intro->Advance(0.6);
    EXPECT_EQ(live(), "Close");

    // A switched-off shot is not shown; a switched-off timeline gives its shot back until it is on.
    close->SetEnabled(false);
    EXPECT_EQ(live(), "Follow");
    close->SetEnabled(true);
    intro->SetEnabled(false);
    EXPECT_EQ(live(), "Follow");
    intro->SetEnabled(true);
    intro->Advance(0.1);
    EXPECT_EQ(live(), "Close");

    // Another timeline ending does not take this one's shot away.
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Engine::TimelineDirector>();
    other->duration = 1;
    other->cameraTracks.push_back({"Shots", {}, Engine::Ref<Engine::CameraDirector>(brain)});
    other->Play();
    other->Stop();
    EXPECT_EQ(live(), "Close");

    intro->Advance(0.5);
    EXPECT_FALSE(intro->IsPlaying());
    EXPECT_EQ(live(), "Follow");
    (void)follow;
}

} // namespace

namespace {

// Markers reach every listener once as playback passes them, after the signals of their time;
// a time set past them skips them, and a listener's restart ends the frame's delivery.
TEST(TimelineDirector, MarkersAreDeliveredOnceToEveryListenerAndSkippedBySettingTheTime) {
    Engine::Testing::World world;
    auto* director = Engine::GameObject::Create("Shot")->AddComponent<Engine::TimelineDirector>();
    director->duration = 2.0f;
    director->AddMarker({1.6f, "fadeout", 0, {}});
    director->AddMarker({1.2f, "score", 1, {{"side", "user"}}});
    director->AddSignal(1.2f, "Shoot");
    std::vector<std::string> first, second;
    director->markerPassed.Subscribe([&](const Engine::TimelineDirector::Marker& m) {
        first.push_back(m.kind + ":" + std::to_string(m.status) + (m.extra.count("side") ? ":" + m.extra.at("side") : ""));
    });
    director->markerPassed.Subscribe([&](const Engine::TimelineDirector::Marker& m) { second.push_back(m.kind); });
    director->signalFired.Subscribe([&](const std::string& name) { second.push_back(name); });

    director->Play();
    director->Advance(1.7);
    director->Advance(0.1);
    EXPECT_EQ(first, (std::vector<std::string>{"score:1:user", "fadeout:0"}));
    EXPECT_EQ(second, (std::vector<std::string>{"Shoot", "score", "fadeout"}));

    first.clear();
    director->Play();
    director->SetTime(1.5);
    director->Advance(0.2);
    EXPECT_EQ(first, (std::vector<std::string>{"fadeout:0"})) << "the score marker was jumped over";

    // A listener that restarts the play at the score marker: the fade-out of the old play is
    // not raised in the same frame, and the new play starts from 0.
    first.clear();
    bool restarted = false;
    director->markerPassed.Subscribe([&](const Engine::TimelineDirector::Marker& m) {
        if (m.kind == "score" && !restarted) {
            restarted = true;
            director->Play();
        }
    });
    director->Play();
    director->Advance(1.9);
    EXPECT_EQ(first, (std::vector<std::string>{"score:1:user"}));
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

} // namespace
