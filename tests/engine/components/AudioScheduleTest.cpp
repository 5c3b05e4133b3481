// Sources started on an instant of the audio clock, and their playback position in samples.
#include <gtest/gtest.h>

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

TEST(AudioSchedule, ASourceScheduledLaterStartsThenAndLoopsWithinItsClip) {
    Engine::Testing::World world;
    auto clip = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Loop", 2.0f, 1000});
    auto* now = Engine::GameObject::Create("Now")->AddComponent<Engine::AudioSource>();
    auto* later = Engine::GameObject::Create("Later")->AddComponent<Engine::AudioSource>();
    for (auto* source : {now, later}) {
        source->clip = clip;
        source->loop = true;
    }
    const double start = Engine::AudioSettings::dspTime();
    now->PlayScheduled(start);
    later->PlayScheduled(start + 0.5);
    world.AdvanceRealtime(0.25);
    EXPECT_NEAR(now->timeSamples(), 250, 1);
    EXPECT_EQ(later->timeSamples(), 0) << "not started yet";
    world.AdvanceRealtime(0.5);
    EXPECT_NEAR(now->timeSamples(), 750, 1);
    EXPECT_NEAR(later->timeSamples(), 250, 1);
    // Past the clip's end a looping source counts from its start again.
    world.AdvanceRealtime(1.5);
    EXPECT_NEAR(now->timeSamples(), 250, 1);

    later->SetTimeSamples(now->timeSamples());
    EXPECT_EQ(later->timeSamples(), now->timeSamples());
    now->Stop();
    EXPECT_EQ(now->timeSamples(), 0);
}

} // namespace
