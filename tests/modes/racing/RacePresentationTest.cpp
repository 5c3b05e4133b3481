// A whole race with the karts' sound, tire marks and driver animation on: each kart is heard,
// marks the track and animates its driver, and the race runs exactly as with all of it off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "support/RaceHarness.h"

namespace {

// What the race's rules streams would draw next: equal only when the rules drew the same.
std::vector<std::uint32_t> NextRuleDraws(RaceTesting::RaceHarness& h) {
    auto& streams = h.race().Streams();
    std::vector<std::uint32_t> out{streams.Race().NextUInt()};
    for (int i = 0; i < streams.KartCount(); ++i) {
        out.push_back(streams.Kart(i).NextUInt());
    }
    return out;
}

struct RaceRun {
    RaceTesting::RaceOutcome outcome;
    std::vector<std::uint32_t> ruleDraws;
    std::vector<int> sounds, tracks, finishedKept, driver;
    std::vector<ZUProto::RacingGameVehicleSound::SoundMode> modes;
};

// One race at a time: a test world holds one engine runtime.
RaceRun RaceWithPresentation(bool on) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRaceWithPresentation(7);
    setup.presentation = on;
    RaceTesting::RaceHarness h(setup);
    RaceRun run;
    run.outcome = h.Run();
    run.ruleDraws = NextRuleDraws(h);
    for (int i = 0; i < 4; ++i) {
        const ZUProto::RacingGameVehicle& kart = h.kart(i);
        run.sounds.push_back(kart.GetVehicleSound()->SoundsStarted());
        run.tracks.push_back(kart.GetVehicleAnimation()->TireTracksFinished());
        run.finishedKept.push_back(int(kart.GetVehicleAnimation()->FinishedTireTracks().size()));
        run.driver.push_back(kart.GetDriverAnimation()->AnimationsPlayed());
        run.modes.push_back(kart.GetVehicleSound()->Mode());
    }
    return run;
}

TEST(RacePresentation, EveryKartIsHeardMarksTheTrackAndAnimatesWithoutChangingTheRace) {
    const RaceRun a = RaceWithPresentation(true);
    const RaceRun b = RaceWithPresentation(false);
    ASSERT_TRUE(a.outcome.over);
    EXPECT_EQ(a.outcome.finishTimes, b.outcome.finishTimes);
    EXPECT_EQ(a.outcome.winner, b.outcome.winner);
    EXPECT_EQ(a.outcome.coins, b.outcome.coins);
    EXPECT_EQ(a.outcome.journey, b.outcome.journey);
    EXPECT_EQ(a.ruleDraws, b.ruleDraws) << "presentation never draws from the rules' streams";
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(a.sounds[i], 0);
        EXPECT_GT(a.tracks[i], 0);
        EXPECT_LE(a.finishedKept[i], ZUProto::RacingGameVehicleAnimation::kMaxFinishedTireTracks);
        EXPECT_GT(a.driver[i], 0);
        EXPECT_EQ(b.sounds[i], 0);
        EXPECT_EQ(b.tracks[i], 0);
        EXPECT_EQ(b.driver[i], 0);
    }
    using Mode = ZUProto::RacingGameVehicleSound::SoundMode;
    EXPECT_EQ(a.modes, (std::vector<Mode>{Mode::Player, Mode::Opponent, Mode::Opponent, Mode::Opponent}));
    EXPECT_EQ(b.modes, (std::vector<Mode>(4, Mode::None)));
}

} // namespace
