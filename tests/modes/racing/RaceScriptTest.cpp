// Script steps that drive a race: the quick-time taps by zone, the steering, and their parsing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "support/RaceHarness.h"
#include "teams/BattlePauseController.h"
#include "ui/script/ScriptRunner.h"

namespace {

TEST(RaceScriptParse, QteTurboSteerAndPauseSteps) {
    // Each text breaks one rule: qte needs exactly one known zone word, turbo and pause take
    // nothing after them, and steer needs a number that is not too large either way (1.5 and -2
    // are refused, while -0.5 below is accepted).
    for (const char* bad :
         {"qte", "qte blue", "qte green now", "turbo 1", "steer", "steer 1.5", "steer -2", "pause now"}) {
        std::string error;
        EXPECT_FALSE(UIScript::Parse(bad, &error)) << bad;
    }
    // The space after "none" and the line break at the end must not become an argument or a sixth
    // step. The null second argument shows that a caller may go without the error text.
    auto steps = UIScript::Parse("qte green\nqte none \nturbo\nsteer -0.5\npause\n", nullptr);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 5u);
    EXPECT_EQ((*steps)[4].kind, UIScript::Step::Kind::Pause);
    EXPECT_EQ((*steps)[0].kind, UIScript::Step::Kind::Qte);
    EXPECT_EQ((*steps)[1].text, "none");
    EXPECT_EQ((*steps)[2].kind, UIScript::Step::Kind::Turbo);
    // A steer step carries its amount in the same seconds field, sign included.
    EXPECT_EQ((*steps)[3].seconds, -0.5f);
}

TEST(RaceScript, AQteStepTapsTheStartLineInItsZone) {
    struct Case {
        const char* script;
        const char* result;
        // The VehicleIndex expected to win, or -1 where the case leaves the winner open.
        int winner;
    };
    const Case cases[] = {
        {"qte green\n", "race qte Gas Success_Green", 0},
        {"qte yellow\n", "race qte Gas Success_Yellow", -1},
        // An early tap on the start line is ignored, and the start runs out.
        {"qte early\n", "race qte Gas Fail_TooLate", 1},
        {"qte none\n", "race qte Gas Fail_TooLate", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
        // The steer step runs only once the qte step has ended, so the 0.25 read from kart 0 at
        // the end shows that the script moved on after each kind of tap.
        UIScript::ScriptRunner runner(*UIScript::Parse(std::string(c.script) + "steer 0.25\n", nullptr));
        h.race().StartRace();
        // The bound of 1800 frames ends the loop even if some car fails to finish.
        for (int frame = 0; frame < 60 * 30 && !h.race().AllCarsFinished(); ++frame) {
            // The script advances before the world steps, so what it does in a frame is in place
            // when the race runs that frame.
            runner.Advance();
            h.Step(Engine::Testing::World::kFrame);
        }
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done) << runner.failure();
        const auto& j = h.journey();
        // The count has to be exactly one: a result that is missing or written twice both fail.
        EXPECT_EQ(std::count(j.begin(), j.end(), c.result), 1);
        if (c.winner >= 0) {
            ASSERT_NE(h.race().winner(), nullptr);
            EXPECT_EQ(h.race().winner()->VehicleIndex, c.winner);
        }
        EXPECT_FLOAT_EQ(h.kart(0).SteeringPosition, 0.25f);
    }
}

TEST(RaceScript, APauseStepWaitsForTheRaceThenOpensItsPauseMenu) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.pauseMenu = true;
    RaceTesting::RaceHarness h(setup);
    UIScript::ScriptRunner runner(*UIScript::Parse("wait 2\npause\n", nullptr));
    h.race().StartRace();
    // The loop stops in the frame where the script ends, so the checks below see the race just as
    // the pause step left it.
    for (int frame = 0; frame < 60 * 5 && runner.status() == UIScript::ScriptRunner::Status::Running; ++frame) {
        runner.Advance();
        h.Step(Engine::Testing::World::kFrame);
    }
    ASSERT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done) << runner.failure();
    EXPECT_TRUE(BattlePauseController::IsPauseMenuOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(std::count(h.journey().begin(), h.journey().end(), "race pause"), 1);
    // Resuming is part of the check, as the time scale has to come back from 0 to 1.
    BattlePauseController::Instance()->OnClicResume();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// A QTE step begins for the race at the race's first call, however many frames it waited for the
// race to come, and its bound counts those frames too.
TEST(RaceScript, AQteStepBeginsAtTheRacesFirstCallAndItsBoundCountsEveryFrame) {
    // The hooks are shared by all runners. Clearing them stands for a race that has not come yet,
    // and the step must then wait rather than fail.
    UIScript::Game() = {};
    UIScript::ScriptRunner runner(*UIScript::Parse("qte green\n", nullptr));
    constexpr int kLoading = 30;
    for (int frame = 0; frame < kLoading; ++frame) {
        ASSERT_EQ(runner.Advance(), UIScript::ScriptRunner::Status::Running);
    }
    std::vector<bool> begins;
    // Returning false says that the tap was not taken, so the step asks again in the next frame
    // and the vector gains one entry per call.
    UIScript::Game().qte = [&begins](const std::string&, bool begin) {
        begins.push_back(begin);
        return false;
    };
    while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
    }
    // The hook holds a reference to the local vector, so it is removed before the test returns.
    UIScript::Game() = {};
    EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Failed);
    // The 30 frames without a hook are taken off the bound: if it were 100 frames, the race would
    // be asked 70 times.
    ASSERT_EQ(begins.size(), std::size_t(UIScript::ScriptRunner::kQteFrames - kLoading));
    EXPECT_TRUE(begins.front());
    EXPECT_EQ(std::count(begins.begin(), begins.end(), true), 1);
}

// A QTE step behind a stopped race (here its pause menu; a tutorial dialog does the same) gives up
// after its frames with the reason, rather than holding the run for ever.
TEST(RaceScript, AQteStepThatNoQuickTimeEventReachesFailsAfterItsFrames) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.pauseMenu = true;
    RaceTesting::RaceHarness h(setup);
    UIScript::ScriptRunner runner(*UIScript::Parse("pause\nqte green\n", nullptr));
    h.race().StartRace();
    int qteFrames = 0;
    // Twice the bound leaves room for the pause step, yet still ends the test if the qte step does
    // not give up.
    for (int frame = 0; frame < 2 * UIScript::ScriptRunner::kQteFrames &&
                        runner.status() == UIScript::ScriptRunner::Status::Running;
         ++frame) {
        // Read before Advance, so the frame that opens the menu is not counted but the one in
        // which the qte step fails is. That makes the total equal the bound exactly.
        qteFrames += BattlePauseController::IsPauseMenuOpen() ? 1 : 0;
        runner.Advance();
        h.Step(Engine::Testing::World::kFrame);
    }
    ASSERT_EQ(runner.status(), UIScript::ScriptRunner::Status::Failed);
    EXPECT_EQ(runner.failure(), "line 2: qte green: no quick-time event taken within " +
                                    std::to_string(UIScript::ScriptRunner::kQteFrames) +
                                    " frames (a dialog or a stopped race may hold it)");
    EXPECT_EQ(qteFrames, UIScript::ScriptRunner::kQteFrames);
    EXPECT_EQ(std::count_if(h.journey().begin(), h.journey().end(),
                            [](const std::string& line) { return line.starts_with("race qte "); }),
              0);
    // The open menu holds the time scale at 0, and resuming lets it go before the harness ends.
    BattlePauseController::Instance()->OnClicResume();
}

} // namespace
