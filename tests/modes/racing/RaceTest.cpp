// Whole races on the sample tracks, run in-process from the golden fixture: the straight-track
// race whose finish times are derived by hand, and the same race run twice, in two processes, with
// presentation on and off, and with another seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "modes/racing/kart/RacingGameVehicle.h"
#include "support/RaceHarness.h"

namespace {

using RaceTesting::RaceHarness;
using RaceTesting::RaceSetup;

constexpr float kTwoFrames = 0.034f;

RaceSetup Golden() {
    return RaceTesting::GoldenRace();
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(GoldenRace, GreenStartFinishesAtTheHandDerivedTimes) {
    RaceSetup setup = Golden();
    setup.taps = {{80.0f}};
    RaceHarness harness(setup);
    const auto outcome = harness.Run();
    ASSERT_TRUE(outcome.over);
    // Launch at 0.75 x 40 = 30, 17.5 m to reach 40 in 0.5 s, then 382.5 m at 40; the green tap lands
    // two frames into the race.
    EXPECT_NEAR(outcome.finishTimes[0], 0.5f + 382.5f / 40 + 2 * Engine::Testing::World::kFrame, kTwoFrames);
    // Opponents fail the start: 9 m/s, 8 m ahead, 1.35 s over 30.375 m, then 361.625 m at 36.
    EXPECT_NEAR(outcome.finishTimes[1], 1.35f + 361.625f / 36, kTwoFrames);
    EXPECT_NEAR(outcome.finishTimes[2], outcome.finishTimes[1], 1e-4f);
    EXPECT_EQ(outcome.winner, 0);
    EXPECT_EQ(outcome.coins, 10);
    const auto& j = outcome.journey;
    EXPECT_TRUE(Contains(j, "race phase CinematicIntro"));
    EXPECT_TRUE(Contains(j, "race phase WaitForGas"));
    EXPECT_TRUE(Contains(j, "race phase Countdown"));
    EXPECT_TRUE(Contains(j, "race phase Racing"));
    EXPECT_TRUE(Contains(j, "race phase RaceOver"));
    EXPECT_TRUE(Contains(j, "race qte Gas Success_Green"));
    EXPECT_TRUE(Contains(j, "race coin 10/10"));
    EXPECT_TRUE(Contains(j, "race lap 1/1"));
    EXPECT_TRUE(Contains(j, "race over winner=0"));
    EXPECT_EQ(std::count_if(j.begin(), j.end(),
                            [](const std::string& l) { return l.starts_with("race finish kart=0 "); }),
              1);
}

TEST(GoldenRace, NoTapTimesOutAndLoses) {
    RaceHarness harness(Golden());
    const auto outcome = harness.Run();
    ASSERT_TRUE(outcome.over);
    // The needle times out 5 s after the QTE starts (one frame into the countdown): 1 s and a frame
    // into the race; then 10 m/s, 1.5 s over 37.5 m to reach 40, and 362.5 m at 40.
    EXPECT_NEAR(outcome.finishTimes[0], 1.0f + 2 * Engine::Testing::World::kFrame + 1.5f + 362.5f / 40,
                kTwoFrames);
    EXPECT_EQ(outcome.winner, 1);
    EXPECT_TRUE(Contains(outcome.journey, "race qte Gas Fail_TooLate"));
    EXPECT_TRUE(Contains(outcome.journey, "race over winner=1"));
}

TEST(GoldenRace, AnEarlyTapIsIgnoredAndTheNextOneCounts) {
    RaceSetup green = Golden();
    green.taps = {{80.0f}};
    const auto reference = RaceHarness(green).Run();
    RaceSetup setup = Golden();
    setup.taps = {{50.0f, 80.0f}};
    // The first tap at 50 % falls before the zones and is ignored; the second is green.
    const auto outcome = RaceHarness(setup).Run();
    EXPECT_FALSE(Contains(outcome.journey, "race qte Gas Fail_TooEarly"));
    EXPECT_TRUE(Contains(outcome.journey, "race qte Gas Success_Green"));
    EXPECT_EQ(outcome.finishTimes, reference.finishTimes);
}

// Finish times and the winner as text, for comparing runs.
std::string Fingerprint(const RaceTesting::RaceOutcome& o) {
    std::ostringstream out;
    out.precision(9);
    for (float t : o.finishTimes) {
        out << t << ' ';
    }
    out << "winner " << o.winner << " coins " << o.coins;
    return out.str();
}

RaceSetup Loop(int seed) {
    return RaceTesting::LoopRace(seed);
}

TEST(RaceDeterminism, SameSeedSameResultWithPresentationOnOrOff) {
    RaceSetup on = Loop(7);
    RaceSetup off = Loop(7);
    off.presentation = false;
    const auto a = RaceHarness(on).Run();
    const auto b = RaceHarness(off).Run();
    ASSERT_TRUE(a.over);
    EXPECT_EQ(Fingerprint(a), Fingerprint(b));
    EXPECT_EQ(a.journey, b.journey);
}

// Run again by itself in a child process, which writes its fingerprint where QF_RACE_OUT says.
TEST(RaceDeterminism, SameSeedSameResultInAnotherProcess) {
    const std::string here = Fingerprint(RaceHarness(Loop(7)).Run());
    if (const char* out = std::getenv("QF_RACE_OUT")) {
        std::ofstream(out) << here;
        return;
    }
    const std::string out = testing::TempDir() + "race_child.txt";
    const std::string cmd =
        "QF_RACE_OUT=" + out + " " + std::string(::testing::internal::GetArgvs()[0]) +
        " --gtest_filter=RaceDeterminism.SameSeedSameResultInAnotherProcess > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    const std::string theirs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(theirs, here);
}

TEST(RaceDeterminism, AnotherSeedChangesWhatTheStreamsDecide) {
    // The wander timers and the turbo exponents are drawn from the karts' streams.
    auto offsets = [](int seed) {
        RaceHarness harness(Loop(seed));
        harness.Run();
        std::vector<float> out;
        for (int i = 1; i < 4; ++i) {
            out.push_back(harness.kart(i).TotalSideOffset);
        }
        return out;
    };
    const auto seven = offsets(7);
    EXPECT_EQ(seven, offsets(7));
    EXPECT_NE(seven, offsets(8));
}

TEST(LoopRace, FourKartsRaceTwoLapsToTheEnd) {
    const auto outcome = RaceHarness(Loop(7)).Run();
    ASSERT_TRUE(outcome.over);
    for (float t : outcome.finishTimes) {
        EXPECT_GT(t, 0);
        EXPECT_TRUE(std::isfinite(t));
    }
    EXPECT_TRUE(Contains(outcome.journey, "race lap 2/2"));
}

// A full field: the lane choice of a kart among many weighs only the karts near it along the track.
// Every kart's side offset, frame by frame (hashed), and the finish are as they were when each kart
// looked at every other one (recorded then). The fingerprint of the outcome comes back.
std::string FullFieldRun(int karts, std::uint64_t& lanes) {
    RaceSetup setup = Loop(7);
    setup.racers.clear();
    for (int i = 0; i < karts; ++i) {
        setup.racers.push_back(RaceTesting::FixtureRacer(36 + float(i % 5), 18 + float(i % 4)));
    }
    setup.presentation = setup.kartModels = false;
    RaceHarness harness(setup);
    harness.race().StartRace();
    lanes = 1469598103934665603ull;
    RaceTesting::RaceOutcome outcome;
    for (; outcome.frames < 60 * 120; ++outcome.frames) {
        if (harness.race().GetRaceState() == ZUProto::RacingGame::RaceState::RaceOver &&
            harness.race().AllCarsFinished()) {
            break;
        }
        harness.Step(setup.dt);
        for (int i = 0; i < karts; ++i) {
            std::uint32_t bits;
            const float offset = harness.kart(i).TotalSideOffset;
            std::memcpy(&bits, &offset, sizeof bits);
            lanes = (lanes ^ bits) * 1099511628211ull;
        }
    }
    for (int i = 0; i < karts; ++i) {
        outcome.finishTimes.push_back(harness.race().GetRaceCompleteTime(i));
    }
    outcome.winner = harness.race().winner() ? harness.race().winner()->VehicleIndex : -1;
    outcome.coins = harness.race().CoinsPickedUp();
    return Fingerprint(outcome);
}

TEST(LoopRace, AFullFieldKeepsItsRecordedLanesAndFinish) {
    std::uint64_t lanes = 0;
    const std::string outcome = FullFieldRun(12, lanes);
    EXPECT_EQ(lanes, 5424932557261656686ull);
    EXPECT_EQ(outcome, "33.9333344 32.0666695 30.7833347 30.4666691 31.6000023 32.3500023 32.2666702 "
                       "30.7833347 31.8500023 30.0333347 32.1833344 31.5500011 winner 9 coins 8");
}

// Forty karts bunch up: each weighs several others and many touch, so the lane choice and the bumps
// of a crowded pass keep their recorded results (recorded before the pass kept its karts' data side
// by side).
TEST(LoopRace, AFortyKartFieldKeepsItsRecordedLanesAndFinish) {
    std::uint64_t lanes = 0;
    const std::string outcome = FullFieldRun(40, lanes);
    EXPECT_EQ(lanes, 8548925000135255702ull);
    EXPECT_EQ(outcome, "33.6000023 31.1000023 31.0833359 29.6333351 29.9333344 32.1333351 31.4666691 "
                       "31.7500019 31.7166691 30.0333347 32.1333351 31.9000015 31.8000011 30.7166691 "
                       "30.1500015 32.6666679 32.3000031 32.2166672 31.6333351 30.5833359 35.7666702 "
                       "35.1166687 32.5500031 31.8333359 33.1666679 34.7500038 36.1166687 35.2000008 "
                       "39.2833366 38.5166702 40.6166687 39.6666679 38.0666695 37.0166702 34.6000023 "
                       "38.3666687 36.8500023 35.9833336 33.6333351 33.7000008 winner 3 coins 8");
}

} // namespace
