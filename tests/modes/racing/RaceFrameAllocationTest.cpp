// A headless race frame allocates nothing once the race is under way: only the frames on which
// something happens that the player notices (a journey line, a QTE shown, a turbo) may.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "content/bundles/OrvAssetBundleManager.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RacingGame.h"
#include "support/RaceHarness.h"

// Under the address sanitizer its own allocator serves every allocation, and a replaced operator
// new would mix with it; the count is then not taken.
#if defined(__SANITIZE_ADDRESS__)
#define QF_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QF_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef QF_COUNT_ALLOCATIONS
#define QF_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool gCounting = false;
thread_local long gAllocations = 0;

[[maybe_unused]] void* Allocate(std::size_t n) {
    if (gCounting) {
        ++gAllocations;
    }
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

#if QF_COUNT_ALLOCATIONS
// This test program's allocations are counted while a test asks for it.
void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using RaceTesting::RaceHarness;

void ExpectQuietFramesAllocateNothing(RaceTesting::RaceSetup setup) {
    if (!QF_COUNT_ALLOCATIONS) {
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    }
    RaceHarness harness(setup);
    // The bundle manager's timed unloading is housekeeping of its own, outside the race.
    struct NoTimedUnloading {
        NoTimedUnloading() { OrvCore::OrvAssetBundleManager::disableTimedUnloadingAB = true; }
        ~NoTimedUnloading() { OrvCore::OrvAssetBundleManager::disableTimedUnloadingAB = false; }
    } noTimedUnloading;
    harness.race().StartRace();
    // Well into the second lap: every kart has met every part of the track once, and every pool
    // has grown.
    for (int i = 0; i < 1150; ++i) {
        harness.Step(setup.dt);
    }
    ASSERT_EQ(harness.race().GetRaceState(), ZUProto::RacingGame::RaceState::Racing);
    int quiet = 0;
    for (int frame = 0; frame < 700; ++frame) {
        // What the player notices: a journey line, a QTE shown or gone, a turbo.
        const std::size_t lines = harness.journey().size();
        const bool showing = harness.judge().IsShowingQTE();
        const bool turbo = harness.kart(0).IsTurboActive();
        gAllocations = 0;
        gCounting = true;
        harness.Step(setup.dt);
        gCounting = false;
        if (harness.journey().size() == lines && harness.judge().IsShowingQTE() == showing &&
            harness.kart(0).IsTurboActive() == turbo) {
            ++quiet;
            EXPECT_EQ(gAllocations, 0) << "frame " << frame;
        }
    }
    EXPECT_GT(quiet, 500);
}

TEST(RaceFrameAllocation, AHeadlessRaceAllocatesNothingOnQuietFrames) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.presentation = false;
    setup.kartModels = false;
    ExpectQuietFramesAllocateNothing(setup);
}

TEST(RaceFrameAllocation, AHeadlessRaceWithKartModelsAllocatesNothingOnQuietFrames) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.presentation = false;
    ExpectQuietFramesAllocateNothing(setup);
}

} // namespace
