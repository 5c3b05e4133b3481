// The script step that starts a board mode: refused outside a developer run and for an unknown
// mode or arguments its starter refuses, each with its reason; otherwise logged and done once the
// mode's host runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/devtools/DeveloperMode.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "ui/script/ScriptRunner.h"

namespace {

// Collects each journey line logged while the object lives. The subscription holds a pointer to
// this object, so the destructor ends it before the vector goes away; the object has to stay in
// place and must not be copied.
struct Lines {
    Lines() { token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { all.push_back(l); }); }
    ~Lines() { Engine::Journey::lineLogged().Unsubscribe(token); }
    std::vector<std::string> all;
    Engine::SubscriptionToken token;
};

// Advances the script once per frame until it stops running or the frames run out. A script that
// is still going after maxFrames returns Running, which fails a comparison with Done instead of
// hanging the test. The script must be one that parses, since the result is dereferenced at once.
UIScript::ScriptRunner::Status RunScript(Engine::Testing::World& world, const char* script, int maxFrames = 600) {
    UIScript::ScriptRunner runner(*UIScript::Parse(script, nullptr));
    for (int frame = 0; frame < maxFrames && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++frame) {
        world.Step();
    }
    return runner.status();
}

TEST(ModeStep, RefusalsGiveTheirReasonAndTheScriptGoesOn) {
    Engine::Testing::World world;
    int started = 0;
    // A mode is registered as two functions. The first starts it and returns a reason to refuse,
    // or nothing when it has started; the second tells whether the host is running, which the step
    // waits for.
    UIScript::RegisterModeStarter("demo", {[&](const std::string& args) -> std::optional<std::string> {
                                               if (args != "1") {
                                                   return "demo needs 1, not \"" + args + "\"";
                                               }
                                               ++started;
                                               return std::nullopt;
                                           },
                                           [&] { return started > 0; }});
    {
        // Each block has its own collector, so it compares only the lines logged by its own
        // script.
        Lines lines;
        DevTools::SetDeveloperRun(false);
        // A refusal ends the step but not the script, so the status is Done. The count of 0 shows
        // that the starter was not called to get this reason.
        EXPECT_EQ(RunScript(world, "mode \"demo 1\"\n"), UIScript::ScriptRunner::Status::Done);
        EXPECT_EQ(lines.all, (std::vector<std::string>{"mode refused not a developer run"}));
        EXPECT_EQ(started, 0);
    }
    DevTools::SetDeveloperRun(true);
    {
        Lines lines;
        // Three refusals in one script: a name that is not registered, arguments that the starter
        // rejects with its own text, and an empty name, which is logged as a pair of quotes. Three
        // lines in the log prove that the script went on after each.
        EXPECT_EQ(RunScript(world, "mode \"race 1\"\nmode \"demo x\"\nmode \"\"\n"), UIScript::ScriptRunner::Status::Done);
        EXPECT_EQ(lines.all, (std::vector<std::string>{"mode refused unknown mode race",
                                                       "mode refused demo needs 1, not \"x\"",
                                                       "mode refused unknown mode \"\""}));
        EXPECT_EQ(started, 0);
    }
    {
        Lines lines;
        // Spaces around the name and the arguments are dropped. The starter accepts only "1", so
        // this also proves that it is handed the arguments without the name or the padding.
        EXPECT_EQ(RunScript(world, "mode \" demo  1 \"\n"), UIScript::ScriptRunner::Status::Done);
        EXPECT_EQ(lines.all, (std::vector<std::string>{"mode demo 1"}));
        EXPECT_EQ(started, 1);
    }
    // The developer flag outlives the world, so it is put back before the test ends.
    DevTools::SetDeveloperRun(false);
    std::string error;
    EXPECT_FALSE(UIScript::Parse("mode level 2\n", &error)) << "the mode is quoted";
}

TEST(ModeStep, AHostThatNeverRunsFailsTheStepAfterItsTime) {
    Engine::Testing::World world;
    // The starter accepts, but the host never reports that it runs. The step can then end only
    // through its own time limit.
    UIScript::RegisterModeStarter("stuck", {[](const std::string&) { return std::optional<std::string>(); },
                                            [] { return false; }});
    DevTools::SetDeveloperRun(true);
    UIScript::ScriptRunner runner(*UIScript::Parse("mode \"stuck\"\n", nullptr));
    // The loop has no bound of its own and relies on the step giving up. Whole seconds are stepped
    // so that the 60 s pass in few rounds.
    while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
        world.StepSeconds(1.0f);
    }
    DevTools::SetDeveloperRun(false);
    EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Failed);
    EXPECT_NE(runner.failure().find("mode \"stuck\": its host did not run within 60 s"), std::string::npos)
        << runner.failure();
}

} // namespace
