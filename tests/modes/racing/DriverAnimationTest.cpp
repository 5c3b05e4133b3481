// The driver's animations on the sample kart and driver models of a three-kart race: grid
// fidgets and looks, corner looks, jump poses and the passing flourish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/util/Random.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "support/RaceHarness.h"

namespace {

using ZUProto::RacingGame;
using ZUProto::RacingGameCharacterAnimation;
using QTEResult = RacingGame::QTEResult;
// One step of 1/60 s, so a loop over 60 * 60 frames covers a minute of race time.
constexpr float kDt = 1.0f / 60.0f;

// Checks NextFidget alone, without a race: it takes the number of fidgets, the index of the last
// one and the random stream, and returns the next index.
TEST(DriverFidgets, TheNextFidgetIsNeverTheLastWhenThereAreTwoOrMore) {
    struct Case {
        int count, last;
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {3, 1, {0, 2}},
        {3, 0, {1, 2}},
        {2, 1, {0}},
        {3, -1, {0, 1, 2}}, // none played yet: any
        {1, 0, {0}},        // a single fidget repeats
    };
    // One stream with a fixed seed runs through all the cases, so adding or moving a case can
    // change the draws of the cases after it.
    Engine::RandomStream rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " fidgets after " + std::to_string(c.last));
        std::vector<int> seen;
        for (int i = 0; i < 200; ++i) {
            const int next = RacingGameCharacterAnimation::NextFidget(c.count, c.last, rng);
            // The assert ends the test at the first index that is not allowed, so `seen` holds
            // allowed values without duplicates. Comparing sizes below is then enough to prove
            // that each allowed index came up.
            ASSERT_NE(std::find(c.allowed.begin(), c.allowed.end(), next), c.allowed.end()) << next;
            if (std::find(seen.begin(), seen.end(), next) == seen.end()) {
                seen.push_back(next);
            }
        }
        EXPECT_EQ(seen.size(), c.allowed.size()) << "every allowed fidget comes up";
    }
    // With nothing to choose from the answer is -1, the same value that stands for "none played
    // yet" when passed as the last index.
    EXPECT_EQ(RacingGameCharacterAnimation::NextFidget(0, -1, rng), -1) << "no fidgets: none";
}

// Gives each test its own three-kart race and short ways to reach a kart's driver animation, its
// animator and its model references. Tests set states by hand through the animator and then step
// the driver.
struct Drivers : ::testing::Test {
    RaceTesting::RaceHarness race{RaceTesting::GoldenRace()};

    RacingGameCharacterAnimation& Driver(int i) { return *race.kart(i).GetDriverAnimation(); }
    Engine::Animator& Animator(int i) {
        auto* refs = race.kart(i).GetComponentInChildren<ZUProto::RacingGameVehicleReferences>();
        return *refs->CharacterAnimator();
    }
    ZUProto::RacingGameVehicleReferences& Refs(int i) {
        return *race.kart(i).GetComponentInChildren<ZUProto::RacingGameVehicleReferences>();
    }
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(race.kart(i).GetDriverAnimation(), nullptr);
            ASSERT_NE(Refs(i).CharacterAnimator(), nullptr) << "the driver model has an animator";
            // The reset comes after the null checks, since Driver(i) dereferences the pointer
            // checked above.
            Driver(i).ResetForRaceStart();
        }
    }
    // Counts over the whole list of played states, so a state that was played and then replaced
    // still counts.
    int Count(int i, const std::string& state) {
        const auto& played = Animator(i).played();
        return int(std::count(played.begin(), played.end(), state));
    }
};

TEST_F(Drivers, OnTheGridEveryDriverLooksTowardsItsNeighbourOnlyWhenAllAreIdle) {
    // Kart 0 stands at -2 and the other two at 2, so the expected looks point across the gap:
    // driver 0 to the right, drivers 1 and 2 to the left.
    const float offsets[3] = {-2, 2, 2};
    for (int i = 0; i < 3; ++i) {
        race.kart(i).TotalSideOffset = offsets[i];
        // Without fidgets to draw from, no timed fidget can replace the idle pose or a look while
        // the test steps.
        Refs(i).StartLineFidgetAnimations.clear();
    }
    race.race().SetRaceState(RacingGame::RaceState::CinematicIntro);
    Animator(2).Play("fidget_wave");
    Driver(0).Step(kDt);
    EXPECT_EQ(Animator(0).currentState(), "stand1") << "a driver busy with a fidget holds the looks";
    Animator(2).Play("stand1");
    // This single step of driver 0 moves all three animators; drivers 1 and 2 have not been
    // stepped when their looks are checked.
    Driver(0).Step(kDt);
    EXPECT_EQ(Animator(0).currentState(), "lookright");
    EXPECT_EQ(Animator(1).currentState(), "lookleft");
    EXPECT_EQ(Animator(2).currentState(), "lookleft");
    EXPECT_GT(Driver(0).SideLookCooldown(), 0.0f);
    // Only the player's driver starts the grid looks.
    for (int i = 0; i < 3; ++i) {
        Animator(i).Play("stand1");
    }
    Driver(1).Step(kDt);
    EXPECT_EQ(Animator(1).currentState(), "stand1");
}

TEST_F(Drivers, GridFidgetsComeOnTheTimerAndNeverRepeat) {
    Refs(1).StartLineFidgetAnimations = {"fidget_a", "fidget_b", "fidget_c"};
    race.race().SetRaceState(RacingGame::RaceState::CinematicIntro);
    // -1 is no fidget's index, so the first fidget passes the comparison with `last`.
    int last = -1;
    int fidgets = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Driver(1).Step(kDt);
        // Any state but the idle one counts as a fidget that has just begun. Putting the animator
        // back to "stand1" below makes each fidget count once and lets the next one start.
        if (Animator(1).currentState() != "stand1") {
            const int now = Driver(1).LastFidget();
            EXPECT_NE(now, last) << "frame " << frame;
            last = now;
            ++fidgets;
            Animator(1).Play("stand1"); // the fidget has played out
        }
    }
    // StartLineFidgetTime is drawn in [2, 5] s: a minute holds 12 to 30 fidgets.
    EXPECT_GE(fidgets, 12);
    // 60 s / 2 s gives at most 30 fidgets; the bound leaves one to spare.
    EXPECT_LE(fidgets, 31);
}

TEST_F(Drivers, AGoodCornerLooksIntoTheCornerAndABadOneDoesNot) {
    struct Case {
        QTEResult result;
        int direction;
        const char* state;
    };
    // Direction 1 turns the look left and -1 turns it right. Both grades of success look into the
    // corner; the failed one keeps the idle pose although the driver still counts as being in the
    // curve.
    const Case cases[] = {
        {QTEResult::Success_Green, 1, "lookleft"},
        {QTEResult::Success_Yellow, -1, "lookright"},
        {QTEResult::Fail_TooLate, 1, "stand1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Back to idle before each case, or the "lookright" of the second case would still be
        // showing when the third expects "stand1".
        Animator(0).Play("stand1");
        race.kart(0).CurrentCurveDirection = c.direction;
        Driver(0).StartCurve(c.result);
        EXPECT_TRUE(Driver(0).IsInCurve());
        EXPECT_EQ(Animator(0).currentState(), c.state);
        Driver(0).EndCurve();
    }
}

TEST_F(Drivers, AnAcrobaticJumpHoldsLooksAndTheFlourishUntilItEnds) {
    // The cast writes through the reference that OrDefaults returns, so the distances change in
    // the settings object itself and not in a copy.
    auto& scene = const_cast<ZUProto::RacingGameSettings&>(ZUProto::RacingGameSettings::OrDefaults());
    scene.CharacterSideLookDistance = 5;
    scene.MinCharacterPassAnimDistance = 100;
    Refs(0).PassingAnimations = {"pass_cheer"};
    race.race().SetRaceState(RacingGame::RaceState::Racing);
    race.kart(2).SetTravelledDistance(0);
    race.kart(1).SetTravelledDistance(153);
    // Kart 0 is 3 behind kart 1, inside the side look distance of 5, and its 150 is past the
    // minimum of 100, so one step makes the flourish ready. Kart 2 at 0 is far out of reach.
    race.kart(0).SetTravelledDistance(150);
    Driver(0).Step(kDt);
    EXPECT_TRUE(Driver(0).ReadyToPlayPassAnim()) << "3 behind at 150";

    Driver(0).StartJump(QTEResult::Success_Green);
    EXPECT_EQ(Animator(0).currentState(), "jumpacrobatic2");
    // 154 puts kart 0 ahead of kart 1 at 153, so the overtake happens while the jump is on.
    race.kart(0).SetTravelledDistance(154);
    // The jump is over here but its pose is still the animator's current state, and that pose is
    // what must keep holding the flourish back during the ten steps.
    Driver(0).EndJump();
    for (int f = 0; f < 10; ++f) {
        Driver(0).Step(kDt);
    }
    EXPECT_EQ(Animator(0).currentState(), "jumpacrobatic2") << "nothing plays over the pose";
    EXPECT_EQ(Count(0, "pass_cheer"), 0);

    Animator(0).Play("stand1"); // the pose has played out
    for (int f = 0; f < 10; ++f) {
        Driver(0).Step(kDt);
    }
    // Ten steps in the lead give one cheer: playing it uses up the readiness that was earned while
    // behind.
    EXPECT_EQ(Count(0, "pass_cheer"), 1) << "once per overtake";
    EXPECT_FALSE(Driver(0).ReadyToPlayPassAnim());
}

TEST_F(Drivers, ThePosesOfTheRaceAndItsEnd) {
    struct Case {
        QTEResult jump;
        const char* pose;
    };
    // Together with the green jump of the test above, this covers the three poses: green
    // "jumpacrobatic2", yellow "jumpacrobatic1" and a failed jump "jump_start".
    for (const Case& c : {Case{QTEResult::Success_Yellow, "jumpacrobatic1"}, Case{QTEResult::Fail_TooLate, "jump_start"}}) {
        Driver(0).StartJump(c.jump);
        EXPECT_TRUE(Driver(0).IsJumping());
        EXPECT_EQ(Animator(0).currentState(), c.pose);
        EXPECT_EQ(Animator(0).lastCrossFadeDuration(), 0.1f) << "a jump pose blends in";
        Driver(0).EndJump();
        EXPECT_FALSE(Driver(0).IsJumping());
    }
    Driver(0).OnRaceFinish(true);
    EXPECT_EQ(Animator(0).currentState(), "win");
    Driver(1).OnRaceFinish(false);
    EXPECT_EQ(Animator(1).currentState(), "lose");
    Driver(2).PlayStartingLineAnimation();
    EXPECT_EQ(Animator(2).currentState(), "celebration_c");
    EXPECT_EQ(Animator(2).lastCrossFadeDuration(), RacingGameCharacterAnimation::kCrossFade);
}

} // namespace
