// The race's rules, case by case: the QTE judge, the race clock and the winner rule, the QTE
// controller, the starting grid, the kart's speed model and actions, the lateral pass's bumps and
// the computer drivers' rolls. Races come from the golden fixture; single rules are driven by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/OrvLODManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/LayerMask.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Log.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RacingCameraConditions.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/TrackPickups.h"
#include "support/RaceHarness.h"
#include "support/RecordingRaceTutorial.h"

namespace {

using QTEResult = ZUProto::RacingGame::QTEResult;
using QTEType = ZUProto::RacingGame::QTEType;
using RaceState = ZUProto::RacingGame::RaceState;
using ZUProto::ZUUIQTEJudge;

// ---- the QTE judge -------------------------------------------------------------------------------

struct JudgeRun {
    std::optional<QTEResult> result;
    bool accepted = false;
};

// A QTE started at time 0, tapped at tapTime (none: never), ticked every frame for 10 s.
JudgeRun RunJudge(QTEType type, float duration, float y, float g, std::optional<double> tapTime,
                  ZUUIQTEJudge* judgeOut = nullptr) {
    ZUUIQTEJudge local;
    ZUUIQTEJudge& judge = judgeOut ? *judgeOut : local;
    JudgeRun run;
    judge.onResult = [&](QTEResult r) {
        if (!run.result) {
            run.result = r;
        }
    };
    judge.SetupQTE(type, duration, y, g, 1);
    judge.StartQTE(0);
    for (int frame = 1; frame <= 600 && !run.result; ++frame) {
        const double now = frame / 60.0;
        if (tapTime && now >= *tapTime && !run.accepted) {
            run.accepted = judge.OnQTEButtonPressed(*tapTime);
            tapTime.reset();
        }
        judge.Tick(now);
    }
    return run;
}

TEST(QTEJudge, StartLineZonesAndTaps) {
    ZUUIQTEJudge judge;
    judge.SetupQTE(QTEType::Gas, 5, 30, 10, 1);
    EXPECT_EQ(judge.LineYellow(), (Engine::Vector2{60, 100}));
    EXPECT_EQ(judge.LineGreen(), (Engine::Vector2{75, 85}));
    struct Case {
        double tap; // seconds into a 5 s line: 1 s is 20 %
        bool accepted;
        QTEResult result;
    };
    const Case cases[] = {
        {2.5, false, QTEResult::Fail_TooLate},  // 50 %: ignored, the needle runs on to the end
        {3.5, true, QTEResult::Success_Yellow}, // 70 %
        {4.0, true, QTEResult::Success_Green},  // 80 %
        {4.6, true, QTEResult::Success_Yellow}, // 92 %
    };
    for (const Case& c : cases) {
        const JudgeRun run = RunJudge(QTEType::Gas, 5, 30, 10, c.tap);
        EXPECT_EQ(run.accepted, c.accepted) << c.tap;
        EXPECT_EQ(run.result, c.result) << c.tap;
    }
    EXPECT_EQ(RunJudge(QTEType::Gas, 5, 30, 10, std::nullopt).result, QTEResult::Fail_TooLate);
}

TEST(QTEJudge, RotaryMeterJudgesWhereTheNeedlePoints) {
    ZUUIQTEJudge::Meter meter;
    meter.Setup(30, 10);
    EXPECT_EQ(meter.yellowPctRange, (Engine::Vector2{60, 100}));
    EXPECT_EQ(meter.greenPctRange, (Engine::Vector2{75, 85}));
    meter.Setup(95, 10);
    EXPECT_EQ(meter.yellowPctRange, (Engine::Vector2{0, 100}));
    EXPECT_EQ(meter.greenPctRange, (Engine::Vector2{45, 55}));
    meter.Setup(30, 10);
    struct Case {
        float needle;
        QTEResult result;
    };
    const Case cases[] = {{0.5f, QTEResult::Fail_TooEarly},
                          {0.7f, QTEResult::Success_Yellow},
                          {0.8f, QTEResult::Success_Green},
                          {1.0f, QTEResult::Fail_TooLate}};
    for (const Case& c : cases) {
        meter.UpdateNeedlePosition(c.needle);
        // The timing percentage passed in does not matter, only the needle.
        EXPECT_EQ(meter.CheckResult(0), c.result) << c.needle;
    }
    // A rotary tap too early ends the QTE (unlike the start line).
    ZUUIQTEJudge judge;
    const JudgeRun early = RunJudge(QTEType::Turn, 2.5f, 30, 10, 0.5 + 0.2, &judge);
    EXPECT_TRUE(early.accepted);
    EXPECT_EQ(early.result, QTEResult::Fail_TooEarly);
}

// A tap that comes too late leaves the needle sweeping, as a time-out does; a tap in a zone stops
// it where it was.
TEST(QTEJudge, OnlyATapThatIsNotTooLateStopsTheNeedle) {
    struct Case {
        double tap; // seconds into a 5 s start line
        QTEResult result;
        bool sweeps;
    };
    for (const Case& c :
         {Case{5.0, QTEResult::Fail_TooLate, true}, Case{4.0, QTEResult::Success_Green, false}}) {
        ZUUIQTEJudge judge;
        std::optional<QTEResult> result;
        judge.onResult = [&](QTEResult r) { result = r; };
        judge.SetupQTE(QTEType::Gas, 5, 30, 10, 1);
        judge.StartQTE(0);
        judge.Tick(c.tap - 0.05);
        ASSERT_TRUE(judge.OnQTEButtonPressed(c.tap)) << c.tap;
        EXPECT_EQ(result, c.result) << c.tap;
        EXPECT_FALSE(judge.TimedOut()) << "tapped";
        EXPECT_EQ(judge.qteReceivedInput(), !c.sweeps) << c.tap;
        const float before = judge.lastPctDone();
        judge.Tick(c.tap + 0.5);
        EXPECT_EQ(judge.lastPctDone() != before, c.sweeps) << c.tap;
    }
}

TEST(QTEJudge, TapsBeforeTheIgnoreTimeAreIgnoredOnEveryType) {
    for (QTEType type : {QTEType::Gas, QTEType::Turn, QTEType::Jump}) {
        ZUUIQTEJudge judge;
        judge.SetupQTE(type, 3, 30, 10, 1);
        judge.StartQTE(0);
        EXPECT_FALSE(judge.OnQTEButtonPressed(judge.introDelay() + judge.ignoreTapTime * 0.5)) << int(type);
        EXPECT_FALSE(judge.HasResult());
    }
}

TEST(QTEJudge, AQTEWithoutATimingSpanStillResolves) {
    // Durations at or below the meter's intro delay, and 0, for both meters.
    for (float duration : {0.5f, 0.3f, 0.0f, -1.0f}) {
        for (QTEType type : {QTEType::Turn, QTEType::Gas}) {
            const JudgeRun run = RunJudge(type, duration, 30, 10, std::nullopt);
            EXPECT_EQ(run.result, QTEResult::Fail_TooLate) << duration << " type " << int(type);
        }
    }
}

// A green-zone tutorial holds the QTE at its freeze point, a quarter into green, until the
// tutorial (or the player) finishes it: taps before are the tutorial's to ignore, and it never
// times out.
TEST(QTEJudge, AGreenZoneTutorialFreezesTheQTEUntilItIsFinishedGreen) {
    struct Case {
        QTEType type;
        double freezeAt;     // seconds: line 5 s, 77.5 %; rotary 0.5 s intro, then 77.5 / 140 of 2 s
        double earlyTap;     // before the freeze point, a tap that would count otherwise
    };
    for (const Case& c : {Case{QTEType::Gas, 3.875, 3.5}, Case{QTEType::Turn, 0.5 + 2 * 0.775 / 1.4, 1.2}}) {
        auto recording = std::make_unique<RecordingRaceTutorial>();
        RecordingRaceTutorial* tutorial = recording.get();
        RaceTutorial::Install(std::move(recording));
        ZUUIQTEJudge judge;
        std::vector<QTEResult> results;
        judge.onResult = [&](QTEResult r) { results.push_back(r); };
        judge.SetupQTE(c.type, c.type == QTEType::Gas ? 5 : 2.5f, 30, 10, 1, "Race1_Tap");
        judge.StartQTE(0);
        EXPECT_TRUE(judge.HasPendingGreenTutorial());
        int frame = 1;
        for (; frame / 60.0 < c.freezeAt - 0.02; ++frame) {
            judge.Tick(frame / 60.0);
        }
        EXPECT_FALSE(judge.OnQTEButtonPressed(c.earlyTap)) << int(c.type);
        EXPECT_TRUE(tutorial->Calls.empty()) << int(c.type);
        for (; frame <= 60 * 60; ++frame) { // a minute on: still held
            judge.Tick(frame / 60.0);
        }
        EXPECT_EQ(tutorial->Calls, (std::vector<std::string>{"start Race1_Tap"})) << int(c.type);
        EXPECT_TRUE(judge.IsFrozenForTutorial()) << int(c.type);
        EXPECT_FLOAT_EQ(judge.lastPctDone(), judge.FreezePoint()) << int(c.type);
        EXPECT_FLOAT_EQ(judge.FreezePoint(), 0.775f);
        EXPECT_TRUE(results.empty()) << int(c.type);
        EXPECT_TRUE(judge.OnQTEButtonPressed(60));
        EXPECT_EQ(results, (std::vector<QTEResult>{QTEResult::Success_Green})) << int(c.type);
        EXPECT_FALSE(judge.IsFrozenForTutorial());

        // Set up again without a tutorial, the same early tap counts as the player's.
        judge.SetupQTE(c.type, c.type == QTEType::Gas ? 5 : 2.5f, 30, 10, 1);
        judge.StartQTE(0);
        EXPECT_TRUE(judge.OnQTEButtonPressed(c.earlyTap)) << int(c.type);
        EXPECT_EQ(results.size(), 2u);
        EXPECT_NE(results.back(), QTEResult::Success_Green);
        RaceTutorial::Install(nullptr);
    }
}

// ---- races from the golden fixture ---------------------------------------------------------------

// The golden race with the given number of karts (the player's top speed is 40).
RaceTesting::RaceSetup Golden(int karts = 2) {
    RaceTesting::RaceSetup s = RaceTesting::GoldenRace();
    s.racers.resize(std::size_t(karts), RaceTesting::FixtureRacer(36));
    return s;
}

TEST(RaceClock, CountdownElapsedAndFinishTimes) {
    RaceTesting::RaceHarness h(Golden());
    auto& race = h.race();
    race.StartRace();
    race.Step(0.1f, 10.0); // intro skipped
    race.Step(0.1f, 10.0); // wait for gas done: the countdown starts at 10
    ASSERT_EQ(race.GetRaceState(), RaceState::Countdown);
    EXPECT_FLOAT_EQ(race.GetCountdown(), 4.0f);
    race.Step(0, 11.5);
    EXPECT_FLOAT_EQ(race.GetCountdown(), 2.5f);
    EXPECT_EQ(race.GetElapsedTime(), 0.0f);
    race.Step(0, 14.0);
    ASSERT_EQ(race.GetRaceState(), RaceState::Racing);
    EXPECT_EQ(race.GetCountdown(), 0.0f);
    EXPECT_EQ(race.GetRaceCompleteTime(-1), -1.0f);
    EXPECT_EQ(race.GetRaceCompleteTime(2), -1.0f);
    // A kart over the line 61.25 s after the countdown began: its time is 57.25.
    h.kart(1).SetTravelledDistance(h.track().trackLength());
    race.Step(0, 71.25);
    EXPECT_FLOAT_EQ(race.GetRaceCompleteTime(1), 57.25f);
    ASSERT_EQ(race.GetRaceState(), RaceState::RaceOver);
    race.Step(0, 80.0);
    EXPECT_FLOAT_EQ(race.GetElapsedTime(), 57.25f); // the clock stops at the finish
    EXPECT_EQ(race.GetCountdown(), 0.0f);
}

TEST(RaceClock, OneLongFrameAndPausedFrames) {
    RaceTesting::RaceHarness h(Golden());
    auto& race = h.race();
    race.StartRace();
    race.Step(0, 1.0); // paused frames still run the phases
    race.Step(0, 1.0);
    ASSERT_EQ(race.GetRaceState(), RaceState::Countdown);
    const float before = h.kart(0).TravelledDistance();
    race.Step(0, 9.0); // one long frame past the whole countdown, paused: karts do not move
    EXPECT_EQ(race.GetRaceState(), RaceState::Racing);
    EXPECT_EQ(h.kart(0).TravelledDistance(), before);
    race.Step(8.0f, 17.0); // a long frame with time: one step, no NaN, the kart stays on the road
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(h.kart(i).TravelledDistance()));
        EXPECT_TRUE(std::isfinite(h.kart(i).transform()->position().x));
        EXPECT_LE(std::fabs(h.kart(i).TotalSideOffset),
                  ZUProto::RacingGameSettings::Instance()->CarMaxSteerOffset);
    }
}

// A tutorial step pauses the battle and stops time: the karts hold still, while the race's phases
// go on (the intro, which has no sequence here, counts as skipped).
TEST(RaceClock, ATutorialPauseHoldsTheKartsButNotThePhases) {
    RaceTesting::RaceHarness h(Golden());
    auto recording = std::make_unique<RecordingRaceTutorial>();
    recording->Pauses = true;
    RaceTutorial::Install(std::move(recording));
    struct Restore {
        ~Restore() { RaceTutorial::Install(nullptr); }
    } restore;
    auto& race = h.race();
    race.StartRace();
    ASSERT_EQ(race.GetRaceState(), RaceState::CinematicIntro);
    const float before = h.kart(0).TravelledDistance();
    h.Step(0);
    EXPECT_EQ(race.GetRaceState(), RaceState::WaitForGas);
    h.Step(0);
    EXPECT_EQ(race.GetRaceState(), RaceState::Countdown);
    EXPECT_EQ(h.kart(0).TravelledDistance(), before);
}

TEST(WinnerRule, SameFrameFinishesAndGuaranteedWins) {
    struct Case {
        float player, opponent;
        bool guaranteed;
        int winner;
    };
    const Case cases[] = {
        {401, 402, false, 1}, // the greater distance wins
        {402, 401, false, 0},
        {401, 401, false, 0}, // a tie goes to the player
        {300, 402, true, 0},  // a guaranteed win makes the player the winner
    };
    for (const Case& c : cases) {
        RaceTesting::RaceSetup setup = Golden();
        setup.rules.GuaranteedWin = c.guaranteed;
        RaceTesting::RaceHarness h(setup);
        auto& race = h.race();
        race.StartRace();
        race.Step(0, 1);
        race.Step(0, 1);
        race.Step(0, 5);
        ASSERT_EQ(race.GetRaceState(), RaceState::Racing);
        h.kart(0).SetTravelledDistance(c.player);
        h.kart(1).SetTravelledDistance(c.opponent);
        race.Step(0, 6);
        EXPECT_EQ(race.GetRaceState(), RaceState::RaceOver);
        ASSERT_TRUE(race.winner());
        EXPECT_EQ(race.winner()->VehicleIndex, c.winner) << c.player << " " << c.opponent;
    }
}

TEST(QTEControllerRule, AReplacedQTEFailsTooLateAndACallbackFiresOnce) {
    ZUProto::QTEController qte;
    std::vector<std::string> calls;
    auto record = [&](const std::string& name) {
        return [&calls, name](QTEResult r, const std::shared_ptr<void>&) {
            calls.push_back(name + " " + Engine::EnumToString(r));
        };
    };
    qte.SetupQTE(QTEType::Turn, 1, 30, 10, 1, record("first"), nullptr, 1,
                 ZUProto::QTEController::SwipeDirection::Right);
    qte.SetupQTE(QTEType::Jump, 1, 30, 10, 1, record("second"), nullptr, 1,
                 ZUProto::QTEController::SwipeDirection::Up);
    qte.OnQTEResult(QTEResult::Success_Green);
    qte.OnQTEResult(QTEResult::Success_Yellow);
    EXPECT_EQ(calls, (std::vector<std::string>{"first Fail_TooLate", "second Success_Green"}));
    EXPECT_EQ(ZUProto::RacingGame::FormatSpeed(26.8224f, 1), "60.0<size=65%>MPH");
}

// ---- the kart --------------------------------------------------------------------------------------

TEST(StartingGrid, SidesAndRows) {
    struct Case {
        int karts;
        std::vector<float> sides;
        std::vector<float> distances;
    };
    const Case cases[] = {
        {4, {-0.5f, 0.5f, -0.5f, 0.5f}, {0, 0, 8, 8}},
        {3, {0, -0.5f, 0.5f}, {0, 8, 8}},
    };
    for (const Case& c : cases) {
        RaceTesting::RaceHarness h(Golden(c.karts));
        const float spacing = ZUProto::RacingGameSettings::Instance()->StartingLineCarSpacing;
        for (int i = 0; i < c.karts; ++i) {
            EXPECT_FLOAT_EQ(h.kart(i).AvoidanceSideOffset(), c.sides[std::size_t(i)])
                << c.karts << " kart " << i;
            EXPECT_FLOAT_EQ(h.kart(i).TotalSideOffset, c.sides[std::size_t(i)] * spacing);
            EXPECT_FLOAT_EQ(h.kart(i).TravelledDistance(), c.distances[std::size_t(i)]);
        }
    }
}

// Runs the race until the karts race, then gives the player a start result.
void ToRacing(RaceTesting::RaceHarness& h, QTEResult start = QTEResult::Success_Green) {
    auto& race = h.race();
    race.StartRace();
    race.Step(0, 1);
    race.Step(0, 1);
    race.Step(0, 5);
    h.kart(0).OnStartQTEComplete(start);
}

// Racing, and one frame of driving after the start.
void StartMoving(RaceTesting::RaceHarness& h) {
    ToRacing(h);
    h.race().Step(1.0f / 60, 5.02);
}

class CountingSkill : public ZUProto::IKartSkill {
public:
    float bonus = 0;
    float knockback = 0;
    float PerfectStartLineBonus() const override { return bonus; }
    float KnockbackReductionPercent() const override { return knockback; }
};

TEST(KartSpeed, StartLaunchByResultWithSkills) {
    struct Case {
        QTEResult result;
        int skills;
        float base;
        int boost;
        int combo;
    };
    // "StartLineSpeeds" 0.25, 0.5, 0.75 at top speed 40.
    const Case cases[] = {
        {QTEResult::Success_Green, 2, 30 * 1.1f * 1.1f, 1, 1},
        {QTEResult::Success_Yellow, 2, 20, 0, 0},
        {QTEResult::Fail_TooEarly, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        RaceTesting::RaceSetup setup = Golden();
        for (int k = 0; k < c.skills; ++k) {
            auto skill = std::make_shared<CountingSkill>();
            skill->bonus = 0.1f;
            setup.racers[0].Skills.push_back({skill});
        }
        RaceTesting::RaceHarness h(setup);
        ToRacing(h, c.result);
        h.race().Step(1e-6f, 5.000001); // the launch step, with next to no acceleration
        EXPECT_NEAR(h.kart(0).BaseSpeed(), c.base, 1e-3f) << int(c.result);
        EXPECT_EQ(h.kart(0).BoostPoints, c.boost);
        EXPECT_EQ(h.kart(0).ComboStreak, c.combo);
    }
}

TEST(KartSpeed, FinishedKartStopsLinearlyAndEasesFromAboveTopSpeed) {
    RaceTesting::RaceHarness h(Golden());
    auto& kart = h.kart(0);
    StartMoving(h);
    kart.SetTravelledDistance(h.track().trackLength() + 1);
    kart.SetBaseSpeed(30);
    h.race().Step(1.0f / 60, 5.04); // finishes at base 30
    double now = 5.04;
    for (int i = 0; i < 60; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_NEAR(kart.BaseSpeed(), 15, 0.6f); // 15 per second lost
    for (int i = 0; i < 70; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_EQ(kart.BaseSpeed(), 0.0f);
}

TEST(KartSpeed, EasesBackFromAboveTopSpeed) {
    double now = 5.02;
    RaceTesting::RaceHarness fast(Golden());
    StartMoving(fast);
    fast.kart(0).SetBaseSpeed(48); // 1.2 x top speed; "SlowdownTimeAboveTopSpeed" 1
    for (int i = 0; i < 30; ++i) {
        fast.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_GT(fast.kart(0).BaseSpeed(), 40.0f);
    EXPECT_LT(fast.kart(0).BaseSpeed(), 48.0f);
    for (int i = 0; i < 40; ++i) {
        fast.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_EQ(fast.kart(0).BaseSpeed(), 40.0f);
}

TEST(KartActions, TurboOilAndLaunch) {
    RaceTesting::RaceHarness h(Golden());
    auto& kart = h.kart(0);
    StartMoving(h);
    // Turbo needs a whole charge; a second one while it runs is refused.
    EXPECT_FALSE(kart.UseTurbo());
    kart.AddSpecialTurboChargeAmount(1.5f);
    EXPECT_TRUE(kart.UseTurbo());
    EXPECT_FLOAT_EQ(kart.TurboCharge(), 0.5f);
    EXPECT_FALSE(kart.UseTurbo());
    EXPECT_TRUE(kart.IsTurboActive());
    // The charge never passes the maximum.
    kart.AddSpecialTurboChargeAmount(100);
    EXPECT_FLOAT_EQ(kart.TurboCharge(), 3);
}

TEST(KartActions, LaunchSpeedsAndAWeakLaunch) {
    {
        RaceTesting::RaceHarness h(Golden());
        auto& kart = h.kart(0);
        StartMoving(h);
        kart.AddSpecialTurboChargeAmount(1);
        ASSERT_TRUE(kart.UseTurbo());

        // Launch: height 5 and gravity 20 on flat ground give 14.14; distances 10 and 20 need 7.07 and
        // 14.14, so a kart at 30 flies at 14.14.
        EXPECT_NEAR(kart.GetSpeedNeededForLandingDistance(std::sqrt(200.0f), 10), 7.071f, 1e-3f);
        kart.SetBaseSpeed(30);
        kart.ApplyLaunchVelocity(5, 10, 20);
        EXPECT_TRUE(kart.IsAirborne);
        EXPECT_NEAR(kart.Speed(), 14.142f, 1e-3f); // no turbo term in the air
    }
    // A launch too weak to reach the distance is refused and leaves the kart as it was.
    RaceTesting::RaceHarness weak(Golden());
    ToRacing(weak);
    weak.kart(0).SetBaseSpeed(30);
    weak.kart(0).ApplyLaunchVelocity(-1, 10, 20);
    EXPECT_FALSE(weak.kart(0).IsAirborne);
    EXPECT_FLOAT_EQ(weak.kart(0).Speed(), 30);
}

TEST(KartActions, OilTakesItsShareOverTheSlowdownTime) {
    RaceTesting::RaceHarness h(Golden());
    auto& kart = h.kart(0);
    StartMoving(h);
    kart.SetBaseSpeed(40);
    // "BaseOilSlowdown" 0.3, "ControlStatMult" 0.05, ControlDiff 0: 12 taken over 1 s.
    kart.ApplyOilSlowdown();
    double now = 5.02;
    for (int i = 0; i < 30; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_NEAR(kart.BaseSpeed(), 34, 0.3f);
    for (int i = 0; i < 31; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_NEAR(kart.BaseSpeed(), 28 + 20.0f / 60, 0.5f); // all taken, accelerating again
}

TEST(KartBumps, NoKnockbackEndsThePushAtOnce) {
    for (float reduction : {0.6f, 1.2f}) { // two 0.6 skills make the multiplier 0
        RaceTesting::RaceSetup setup = Golden();
        auto skill = std::make_shared<CountingSkill>();
        skill->knockback = reduction;
        setup.racers[1].Skills.push_back({skill});
        RaceTesting::RaceHarness h(setup);
        ToRacing(h);
        auto& kart = h.kart(1);
        h.race().Step(1.0f / 60, 5.02);
        kart.ApplyCollisionBounce(h.kart(0).BodyCollider());
        EXPECT_NE(kart.CollisionBounce(), 0);
        h.race().Step(1.0f / 60, 5.04);
        if (reduction >= 1) {
            EXPECT_EQ(kart.CollisionBounce(), 0.0f);
        }
        EXPECT_TRUE(std::isfinite(kart.TotalSideOffset));
        EXPECT_TRUE(std::isfinite(kart.CollisionBounce()));
    }
}

TEST(ComputerDrivers, RollsFollowTheSpreadAndZoneSizes) {
    RaceTesting::RaceHarness h(Golden());
    // The golden fixture has no inaccuracy: every roll is green.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(h.kart(1).PickAIQTEResult(10, 0), QTEResult::Success_Green);
    }
    EXPECT_FLOAT_EQ(h.kart(1).DetermineAITurboWillingness(), 0.0f);
    h.kart(1).SetTravelledDistance(h.track().trackLength());
    EXPECT_FLOAT_EQ(h.kart(1).DetermineAITurboWillingness(), 1.0f);
}

TEST(Pickups, CoinsOnlyForThePlayerAndPadsOncePerCooldown) {
    // The golden race: the player takes all ten coins, the opponents none (the count is the
    // player's); finished karts take none.
    RaceTesting::RaceSetup setup = Golden(3);
    setup.taps = {{80.0f}};
    RaceTesting::RaceHarness h(setup);
    const auto outcome = h.Run();
    EXPECT_EQ(outcome.coins, 10);
    EXPECT_EQ(h.track().TotalCoinPickups(), 10);
}

} // namespace

namespace {

TEST(Pickups, PadsAndSlicksActOncePerKartEveryFiveSeconds) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    RaceTesting::RaceHarness h(setup);
    StartMoving(h);
    auto pads = h.track().TrackObject()->GetComponentsInChildren<ZUProto::TurboPadExecutor>();
    auto slicks = h.track().TrackObject()->GetComponentsInChildren<ZUProto::OilSlickExecutor>();
    ASSERT_FALSE(pads.empty());
    ASSERT_FALSE(slicks.empty());
    auto& a = h.kart(0);
    auto& b = h.kart(1);
    // Two karts at once: both get a turbo.
    pads[0]->OnTriggerEnter(a.BodyCollider());
    pads[0]->OnTriggerEnter(b.BodyCollider());
    EXPECT_TRUE(a.IsTurboActive());
    EXPECT_TRUE(b.IsTurboActive());
    // The same kart again within 5 s: nothing.
    double now = 5.02;
    for (int i = 0; i < 150; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    ASSERT_FALSE(a.IsTurboActive()); // the 2 s turbo ran out
    pads[0]->OnTriggerEnter(a.BodyCollider());
    EXPECT_FALSE(a.IsTurboActive());
    // 5.1 s after the first touch it acts again.
    for (int i = 0; i < 156; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    pads[0]->OnTriggerEnter(a.BodyCollider());
    EXPECT_TRUE(a.IsTurboActive());

    // A slick slows any kart; its splash plays when it has one.
    a.SetBaseSpeed(30);
    slicks[0]->OnTriggerEnter(a.BodyCollider());
    h.race().Step(1.0f / 60, now += 1.0 / 60);
    EXPECT_LT(a.BaseSpeed(), 30.0f);
}

// Every kart that hits a slick gets its splash, not only the first; a slick without the particle
// component still slows the kart.
TEST(Pickups, EverySlickHitPlaysTheSplash) {
    RaceTesting::RaceHarness h(RaceTesting::LoopRace(7));
    StartMoving(h);
    auto slicks = h.track().TrackObject()->GetComponentsInChildren<ZUProto::OilSlickExecutor>();
    ASSERT_GE(slicks.size(), 2u);
    auto* particles = slicks[0]->GetComponent<ZUProto::TrackCollisionParticles>();
    ASSERT_NE(particles, nullptr);
    ASSERT_TRUE(particles->particles);
    Engine::ParticleEffect& splash = *particles->particles;
    EXPECT_EQ(splash.playCount(), 0);
    slicks[0]->OnTriggerEnter(h.kart(0).BodyCollider());
    EXPECT_EQ(splash.playCount(), 1);
    slicks[0]->OnTriggerEnter(h.kart(1).BodyCollider());
    EXPECT_EQ(splash.playCount(), 2);
    EXPECT_TRUE(splash.isPlaying());
    // The first kart again within its cooldown: no second slowdown, no splash.
    slicks[0]->OnTriggerEnter(h.kart(0).BodyCollider());
    EXPECT_EQ(splash.playCount(), 2);

    Engine::Object::DestroyImmediate(slicks[1]->GetComponent<ZUProto::TrackCollisionParticles>());
    h.kart(2).SetBaseSpeed(30);
    slicks[1]->OnTriggerEnter(h.kart(2).BodyCollider());
    h.race().Step(1.0f / 60, 5.04);
    EXPECT_LT(h.kart(2).BaseSpeed(), 30.0f);
}

TEST(Pickups, CoinsAreThePlayersAloneAndNotAfterTheFinish) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    OrvCore::OrvSoundPlayer::ResetCounts();
    Engine::GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer>();
    StartMoving(h);
    auto coins = h.track().TrackObject()->GetComponentsInChildren<ZUProto::CoinPickupExecutor>();
    ASSERT_EQ(coins.size(), 10u);
    coins[0]->OnTriggerEnter(h.kart(1).BodyCollider()); // a computer kart
    EXPECT_EQ(h.race().CoinsPickedUp(), 0);
    Engine::GameObject* effect = coins[1]->mPickup->PickupFX.Get();
    coins[1]->OnTriggerEnter(h.kart(0).BodyCollider());
    EXPECT_EQ(h.race().CoinsPickedUp(), 1);
    // The effect is released and plays on after the coin is gone.
    h.world().Step();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->transform()->parent(), nullptr);
    // The effect's own sound component plays the chime as the effect comes up.
    auto* chime = effect->GetComponent<Engine::AudioSource>();
    ASSERT_NE(chime, nullptr);
    ASSERT_NE(chime->lastOneShot(), nullptr);
    EXPECT_EQ(chime->lastOneShot()->name, "SFX_Race_CoinPickup");
    EXPECT_FLOAT_EQ(chime->spatialBlend, 0.0f);
    h.kart(0).Finished = true;
    coins[2]->OnTriggerEnter(h.kart(0).BodyCollider());
    EXPECT_EQ(h.race().CoinsPickedUp(), 1);
    OrvCore::OrvSoundPlayer::ResetCounts();
}

TEST(KartAssembly, BodyBoxOnTheCarLayerAndCameraNodes) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    for (int i = 0; i < 3; ++i) {
        auto& kart = h.kart(i);
        ASSERT_NE(kart.BodyCollider(), nullptr);
        EXPECT_EQ(kart.BodyCollider()->gameObject()->layer, Engine::LayerMask::NameToLayer("Car"));
        auto* body = kart.BodyCollider()->gameObject()->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        ASSERT_TRUE(kart.CameraFollow);
        ASSERT_TRUE(kart.CameraLookAt);
        EXPECT_NE(kart.CameraFollow.Get(), kart.CameraLookAt.Get());
    }
}

// The player's camera looks at the track ahead: the look-ahead's track point, its height held to
// the kart's height within its share of the distance and raised by its own share, shifted by the
// kart's sideways offset.
TEST(KartMotion, ThePlayersLookAtPointIsTheTrackAheadHeldNearTheKartsHeight) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    StartMoving(h);
    auto& kart = h.kart(0);
    kart.cameraLookAhead = {10, 0.2f, 0.5f};
    kart.TotalSideOffset = 1.5f;
    auto& track = h.track();
    Engine::Vector3 ahead, normal, tangent, own, ownNormal;
    track.GetTrackPositionNormalAndTangent(track.GetActualDistanceOnTrack(40 + 10), false, ahead, normal, tangent);
    track.GetTrackPositionNormalAndTangent(track.GetActualDistanceOnTrack(40), false, own, ownNormal, tangent);
    struct Case {
        float kartHeight;
        float expectedY;
    };
    for (const Case& c : {Case{ahead.y, ahead.y + 2}, Case{ahead.y - 20, ahead.y - 20 + 5 + 2},
                          Case{ahead.y + 20, ahead.y + 20 - 5 + 2}}) {
        const Engine::Vector3 at = kart.CameraLookAtPoint(40, false, ownNormal, c.kartHeight);
        EXPECT_NEAR(at.y, c.expectedY - (ownNormal * 1.5f).y, 1e-3) << c.kartHeight;
        EXPECT_NEAR(at.x, ahead.x - ownNormal.x * 1.5f, 1e-3);
        EXPECT_NEAR(at.z, ahead.z - ownNormal.z * 1.5f, 1e-3);
    }
    // Driving, the look-at point runs ahead of the kart.
    h.race().Step(1.0f / 60, 5.04);
    const Engine::Vector3 from = kart.transform()->position();
    const Engine::Vector3 look = kart.CameraLookAt->position();
    const Engine::Vector3 gap{look.x - from.x, 0, look.z - from.z};
    EXPECT_GT(gap.magnitude(), 5);
}

// ---- bad input -----------------------------------------------------------------------------------

TEST(BadInput, FortyKartsInOneHeapStayFiniteAndOnTheRoad) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.racers.assign(40, RaceTesting::FixtureRacer(36));
    RaceTesting::RaceHarness h(setup);
    ToRacing(h);
    for (int i = 0; i < 40; ++i) {
        h.kart(i).SetTravelledDistance(50);
        h.kart(i).TotalSideOffset = 0;
        h.kart(i).SetBaseSpeed(10);
    }
    double now = 5;
    for (int f = 0; f < 30; ++f) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    const float M = ZUProto::RacingGameSettings::Instance()->CarMaxSteerOffset;
    for (int i = 0; i < 40; ++i) {
        const auto& kart = h.kart(i);
        EXPECT_TRUE(std::isfinite(kart.TravelledDistance())) << i;
        EXPECT_LE(std::fabs(kart.TotalSideOffset), M) << i;
        EXPECT_LE(std::fabs(kart.CollisionBounce()), 1.0f) << i;
    }
}

TEST(BadInput, FlatStartCurveAndShortBurnoutListAreLoggedAndTheRaceStillEnds) {
    struct Case {
        const char* what;
        std::function<void(ZUProto::RacingGameSettings&)> scene;
        const char* log;
        bool moves;
    };
    const Case cases[] = {
        {"curve 0 at speed 0",
         [](ZUProto::RacingGameSettings& s) {
             s.FullAccelerationCurve = Engine::AnimationCurve{{0, 0}, {1, 1}};
         },
         "FullAccelerationCurve is 0 at speed 0", true},
        {"one burnout entry", [](ZUProto::RacingGameSettings& s) { s.StartLineBurnoutTime = {0.5f}; },
         "StartLineBurnoutTime has 1 entries", true},
    };
    for (const Case& c : cases) {
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.scene = c.scene;
        setup.taps = {{80.0f}};
        Engine::LogCapture log;
        RaceTesting::RaceHarness h(setup);
        const auto outcome = h.Run();
        // The launch gives the karts a speed, so even a curve at 0 at standstill ends the race.
        EXPECT_EQ(outcome.over, c.moves) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
    }
}

TEST(KartDistances, ObjectsPastTheLapSeamCountAsAhead) {
    RaceTesting::RaceHarness h(RaceTesting::LoopRace(7));
    auto& kart = h.kart(0);
    const float L = h.track().splineLength();
    kart.ActualDistanceOnTrack = L - 1;
    EXPECT_NEAR(kart.GetDistanceToTrackObject(1), 2, 1e-3f);
    EXPECT_NEAR(kart.GetDistanceToTrackObject(L - 40), -39, 1e-3f);
}

} // namespace

namespace {

TEST(ComputerDrivers, WithoutZonesHalfTheRollsAreGreen) {
    // Spread 10 (inaccuracy 0.1) and zones of size 0: green for a roll at or below 0, else too late.
    RaceTesting::RaceSetup setup = Golden();
    setup.fixtureFolder = RaceTesting::FixtureFolder("ai_spread");
    RaceTesting::RaceHarness h(setup);
    int green = 0, late = 0;
    for (int i = 0; i < 2000; ++i) {
        const QTEResult r = h.kart(1).PickAIQTEResult(10, 0);
        green += r == QTEResult::Success_Green;
        late += r == QTEResult::Fail_TooLate;
    }
    EXPECT_EQ(green + late, 2000);
    EXPECT_NEAR(green, 1000, 100);
}

TEST(LateralPass, SteeringAndLaneChoices) {
    RaceTesting::RaceHarness h(Golden());
    StartMoving(h);
    auto& player = h.kart(0);
    auto& other = h.kart(1);
    // On the grid the lane choices are -0.5 and +0.5: side by side, the -0.5 kart keeps left.
    EXPECT_LT(player.AvoidanceSideOffset(), 0);
    EXPECT_GT(other.AvoidanceSideOffset(), 0);
    // Full steering to the right edge: the offset approaches M and never passes it.
    const float M = ZUProto::RacingGameSettings::Instance()->CarMaxSteerOffset;
    player.SteeringPosition = 1;
    player.SetTravelledDistance(100); // past the start transition
    double now = 5.02;
    for (int i = 0; i < 600; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
        ASSERT_LE(player.TotalSideOffset, M);
    }
    EXPECT_GT(player.TotalSideOffset, 0.5f * M);
    // The player's kart has no catch-up term.
    EXPECT_EQ(player.RubberbandSpeed(), 0.0f);
}

TEST(FrontEndRace, StartsAtOnceAndNeverFinishes) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.rules.InFrontEnd = true;
    setup.racers.resize(2);
    RaceTesting::RaceHarness h(setup);
    int started = 0;
    h.race().onStartRacingEvent.push_back([&] { ++started; });
    h.race().StartRace();
    EXPECT_EQ(h.race().GetRaceState(), RaceState::Racing);
    double now = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    EXPECT_EQ(started, 0);
    EXPECT_EQ(h.race().GetRaceState(), RaceState::Racing);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(h.kart(i).Finished);
        EXPECT_LT(h.kart(i).TravelledDistance(), h.track().trackLength());
        EXPECT_GT(h.kart(i).BaseSpeed(), 0); // both computer-driven: they start at the failure speed
    }
}

TEST(Restart, KartsReturnToTheGrid) {
    RaceTesting::RaceHarness h(Golden());
    StartMoving(h);
    double now = 5.02;
    for (int i = 0; i < 60; ++i) {
        h.race().Step(1.0f / 60, now += 1.0 / 60);
    }
    auto& kart = h.kart(1);
    ASSERT_GT(kart.TravelledDistance(), 0);
    kart.ResetForRaceRestart();
    EXPECT_EQ(kart.TravelledDistance(), 0);
    EXPECT_EQ(kart.BaseSpeed(), 0);
    EXPECT_EQ(kart.State, ZUProto::RacingGameVehicle::VehicleState::None);
    EXPECT_EQ(kart.ComboStreak, 0);
}

} // namespace

namespace {

TEST(CameraConditions, LeadAndDistancesToTheOpponent) {
    RaceTesting::RaceHarness h(Golden());
    h.kart(0).SetTravelledDistance(50);
    h.kart(1).SetTravelledDistance(50);
    struct Case {
        ZUProto::RacingCameraConditions::LeadStatusEnum lead;
        float minGap, maxGap;
        bool met;
    };
    using Lead = ZUProto::RacingCameraConditions::LeadStatusEnum;
    const Case cases[] = {
        {Lead::PlayerInLead, -1, -1, true}, // a tie counts as leading
        {Lead::OpponentInLead, -1, -1, false},
        {Lead::None, 1, -1, false}, // the opponent is 0 away
        {Lead::None, -1, 1, true},
    };
    for (const Case& c : cases) {
        ZUProto::RacingCameraConditions conditions;
        conditions.LeadStatus = c.lead;
        conditions.MinDistanceToOpponent = c.minGap;
        conditions.MaxDistanceToOpponent = c.maxGap;
        EXPECT_EQ(conditions.ConditionsMet(h.race(), 1), c.met)
            << int(c.lead) << " " << c.minGap << " " << c.maxGap;
    }
}

} // namespace

namespace {

class MagnetSkill : public ZUProto::IKartSkill {
public:
    float CoinPickupRadius() const override { return 20; }
};

TEST(Pickups, TheCoinMagnetPullsInCoinsWithinItsRadius) {
    RaceTesting::RaceSetup setup = Golden();
    setup.racers[0].Skills.push_back({std::make_shared<MagnetSkill>()});
    RaceTesting::RaceHarness h(setup);
    StartMoving(h);
    EXPECT_EQ(h.race().CoinsPickedUp(), 0); // the first coin lies 30 m out
    h.kart(0).SetTravelledDistance(15);
    h.kart(0).transform()->SetPosition({0, 0, 15});
    h.race().Step(1.0f / 60, 5.04);
    EXPECT_EQ(h.race().CoinsPickedUp(), 1); // 30 is within reach, 60 is not
    h.race().Step(1.0f / 60, 5.06);
    EXPECT_EQ(h.race().CoinsPickedUp(), 1); // a taken coin is gone
}

} // namespace

namespace {

TEST(QTEWarning, AnnouncesTheFirstCornerBeforeItsQTE) {
    RaceTesting::RaceHarness h(RaceTesting::LoopRace(7));
    auto& judge = h.judge();
    h.race().StartRace();
    std::optional<ZUProto::QTEController::SwipeDirection> warned;
    bool turnStarted = false;
    for (int f = 0; f < 60 * 20 && !turnStarted; ++f) {
        h.Step(Engine::Testing::World::kFrame);
        if (judge.IsShowingQTEWarning() && !warned) {
            EXPECT_EQ(judge.WarningType(), QTEType::Turn);
            warned = judge.WarningDirection();
        }
        turnStarted = judge.CurrentQTEType() == QTEType::Turn;
    }
    ASSERT_TRUE(turnStarted);
    ASSERT_TRUE(warned.has_value());
    EXPECT_NE(*warned, ZUProto::QTEController::SwipeDirection::None);
    EXPECT_FALSE(judge.IsShowingQTEWarning()); // the QTE closed it
}

} // namespace

namespace {

TEST(KartAssembly, AModelIsAttachedAndItsPartsFitted) {
    Engine::Testing::World world;
    ZUProto::RegisterRacingComponentTypes();
    Engine::GameObject* kartObject = Engine::GameObject::Create("KartTemplate");
    auto* templateBox = kartObject->AddComponent<Engine::BoxCollider>();
    templateBox->center = {0, 0.5f, 0};
    auto* kart = kartObject->AddComponent<ZUProto::RacingGameVehicle>();

    Engine::GameObject* model = Engine::GameObject::Create("CarModel");
    auto* refs = model->AddComponent<ZUProto::RacingGameVehicleReferences>();
    refs->RotateParent.Reset(Engine::GameObject::Create("Body", model->transform())->transform());
    Engine::GameObject* wheelSet = Engine::GameObject::Create("Wheels", model->transform());
    auto* wheels = wheelSet->AddComponent<ZUProto::RacingGameWheelsReferences>();
    wheels->WheelRadius = 0.4f;
    for (int w = 0; w < 4; ++w) {
        Engine::Transform* node =
            Engine::GameObject::Create("Node" + std::to_string(w), model->transform())->transform();
        node->SetLocalPosition({w % 2 ? -0.8f : 0.8f, 0.1f, w < 2 ? 1.2f : -1.2f});
        refs->WheelNodes.emplace_back(node);
        Engine::Transform* wheel =
            Engine::GameObject::Create("Wheel" + std::to_string(w), wheelSet->transform())->transform();
        wheel->SetPosition(node->position());
        wheels->Wheels.emplace_back(wheel);
    }
    kart->InstantiateVisuals(refs, true);
    EXPECT_EQ(kartObject->name, "CarModel");
    EXPECT_EQ(model->transform()->parent(), kartObject->transform());
    // Wheel 0 sits 0.1 above the root with radius 0.4: the body rises by 0.3.
    EXPECT_NEAR(refs->RotateParent->position().y, 0.3f, 1e-5f);
    EXPECT_EQ(wheels->Wheels[0]->parent(), refs->WheelNodes[0].Get());
    // The body box moved to the body pivot's pose, on a node of its own beside the model (the body
    // animation turns the pivot, never the box); the template's is off.
    EXPECT_FALSE(templateBox->enabled());
    ASSERT_NE(kart->BodyCollider(), nullptr);
    Engine::Transform* boxNode = kart->BodyCollider()->transform();
    EXPECT_EQ(boxNode->parent(), kartObject->transform());
    EXPECT_NEAR((boxNode->position() - refs->RotateParent->position()).magnitude(), 0, 1e-5f);
    EXPECT_EQ(boxNode->gameObject()->layer, Engine::LayerMask::NameToLayer("Car"));
}

// One wheel of radius 0.4 on a node 0.1 above the model's root: the body pivot lifts by 0.3.
void AddOneWheel(Engine::GameObject* model, ZUProto::RacingGameVehicleReferences* refs) {
    auto* wheels = Engine::GameObject::Create("Wheels", model->transform())
                       ->AddComponent<ZUProto::RacingGameWheelsReferences>();
    wheels->WheelRadius = 0.4f;
    Engine::Transform* node = Engine::GameObject::Create("Node0", model->transform())->transform();
    node->SetLocalPosition({0.8f, 0.1f, 1.2f});
    refs->WheelNodes.emplace_back(node);
    Engine::Transform* wheel = Engine::GameObject::Create("Wheel0", wheels->transform())->transform();
    wheel->SetPosition(node->position());
    wheels->Wheels.emplace_back(wheel);
}

// A template without a box has no collider after assembly; setting the kart up for its racer must
// not assemble it again (a second pair of camera nodes, the body pivot lifted twice).
TEST(KartAssembly, AKartWithoutATemplateBoxIsAssembledOnce) {
    Engine::Testing::World world;
    ZUProto::RegisterRacingComponentTypes();
    Engine::GameObject* kartObject = Engine::GameObject::Create("KartTemplate");
    auto* kart = kartObject->AddComponent<ZUProto::RacingGameVehicle>();
    Engine::GameObject* model = Engine::GameObject::Create("CarModel");
    auto* refs = model->AddComponent<ZUProto::RacingGameVehicleReferences>();
    refs->RotateParent.Reset(Engine::GameObject::Create("Body", model->transform())->transform());
    AddOneWheel(model, refs);

    kart->InstantiateVisuals(refs, true);
    ASSERT_EQ(kart->BodyCollider(), nullptr);
    kart->Init(ZUProto::RacerStats{}, 0, false);
    int follow = 0, lookAt = 0;
    for (Engine::Transform* child : kartObject->transform()->children()) {
        follow += child->gameObject()->name == "CameraFollow";
        lookAt += child->gameObject()->name == "CameraLookAt";
    }
    EXPECT_EQ(follow, 1);
    EXPECT_EQ(lookAt, 1);
    // Wheel 0 sits 0.1 above the root with radius 0.4: one lift of 0.3.
    EXPECT_NEAR(refs->RotateParent->position().y, 0.3f, 1e-5f);
}

// The blob shadow: off without a strong processor; with one, under the body pivot at the car
// mesh's centre, sized from the mesh by the kart's multipliers. Wheels lift the pivot after the
// shadow is under it, so the shadow rises with the body.
TEST(KartAssembly, TheBlobShadowIsSizedFromTheCarMeshOnAStrongProcessorAndOffElse) {
    struct Case {
        bool strong;
        Engine::Vector3 mult;
        float size, aspect;
        bool wheels = false;
        float height = 2;
    };
    // With a wheel 0.1 above the root and radius 0.4 the body, and the shadow with it, rise 0.3.
    for (const Case& c : {Case{true, {1, 1, 1}, 2, 0.5f}, Case{true, {2, 1, 0.5f}, 1, 2},
                          Case{false, {1, 1, 1}, 1, 1}, Case{true, {1, 1, 1}, 2, 0.5f, true, 2.3f}}) {
        Engine::Testing::World world;
        ZUProto::RegisterRacingComponentTypes();
        OrvCore::OrvLODManager::forceHighCPUDevice = c.strong;
        OrvCore::OrvLODManager::forceLowCPUDevice = !c.strong;
        Engine::GameObject* kartObject = Engine::GameObject::Create("KartTemplate");
        kartObject->AddComponent<Engine::BoxCollider>();
        auto* kart = kartObject->AddComponent<ZUProto::RacingGameVehicle>();
        kart->BlobShadowSizeMult = c.mult;
        Engine::GameObject* shadow = Engine::GameObject::Create("BlobShadow", kartObject->transform());
        shadow->transform()->SetLocalPosition({0, 2, 0});
        kart->ShadowProjector.Reset(shadow->AddComponent<ZUProto::BlobShadowProjector>());

        Engine::GameObject* model = Engine::GameObject::Create("CarModel");
        auto* refs = model->AddComponent<ZUProto::RacingGameVehicleReferences>();
        refs->RotateParent.Reset(Engine::GameObject::Create("Body", model->transform())->transform());
        Engine::GameObject* body = Engine::GameObject::Create("CarBody", refs->RotateParent.Get());
        refs->CarAnimator.Reset(body->AddComponent<Engine::Animator>());
        Engine::GameObject* meshObject = Engine::GameObject::Create("CarMesh", body->transform());
        meshObject->transform()->SetLocalPosition({0.5f, 0, 0.25f});
        auto* mesh = meshObject->AddComponent<Engine::SkinnedMesh>();
        mesh->sharedMesh = std::make_shared<Engine::Mesh>();
        mesh->sharedMesh->SetVertices({{-1, 0, -2}, {1, 0.6f, 2}});
        if (c.wheels) {
            AddOneWheel(model, refs);
        }
        kart->InstantiateVisuals(refs, true);

        EXPECT_EQ(shadow->activeSelf(), c.strong);
        if (c.strong) {
            EXPECT_EQ(shadow->transform()->parent(), refs->RotateParent.Get());
            EXPECT_NEAR(shadow->transform()->position().x, 0.5f, 1e-4f);
            EXPECT_NEAR(shadow->transform()->position().z, 0.25f, 1e-4f);
            EXPECT_NEAR(shadow->transform()->position().y, c.height, 1e-4f)
                << "the projector keeps its height";
        }
        EXPECT_NEAR(kart->ShadowProjector->orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(kart->ShadowProjector->aspectRatio, c.aspect, 1e-4f);
    }
    OrvCore::OrvLODManager::forceHighCPUDevice = false;
    OrvCore::OrvLODManager::forceLowCPUDevice = false;
}

} // namespace

