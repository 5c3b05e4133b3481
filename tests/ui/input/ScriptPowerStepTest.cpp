// The script's "power" step: it presses the running board's button of the named power through a
// finger once the board says the power can be used, waits the board's own time while the reason
// may pass, and otherwise logs the refusal and fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTesting.h"
#include "engine/objects/Time.h"
#include "engine/ui/UiFixture.h"
#include "engine/util/Journey.h"
#include "ui/script/ScriptRunner.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Registers a board whose answers are read from the fixture's fields at the time of asking, so a
// test steers it by setting them before it runs a script. Sweep is refused until the charge time
// is reached; any other name is refused for good.
class ScriptPowerStep : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputTest::UseGameInputModule();
        GameObject* go = MakeBox("PowerButton_Sweep", root(), {0, -300}, {300, 120});
        AddImage(go);
        go->AddComponent<Button>()->onClick.AddListener([this] { ++presses; });
        UIScript::RegisterBoardTarget(
            "power-test", {[this] { return present; }, [] { return std::string(); },
                           [](int, int) -> std::optional<std::string> { return std::nullopt; },
                           [this](const std::string& name) {
                               UIScript::BoardTarget::PowerButton button;
                               button.object = "PowerButton_" + name;
                               if (name != "Sweep") {
                                   button.refusal = "no such power";
                               } else if (Time::time() < chargedAt) {
                                   button.refusal = "it is not charged";
                                   // Marks the refusal as one that may pass, which makes the step
                                   // ask again for up to the 30 seconds registered below. A
                                   // refusal without the mark fails the step at once.
                                   button.waiting = true;
                               }
                               return button;
                           },
                           30.0f});
        // The listener captures the fixture, so the token is kept for TearDown to end the
        // subscription.
        token = Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
        Frame();
    }
    // The board's callbacks capture the fixture too, so the entry is replaced under the same name
    // before the fixture goes away.
    void TearDown() override {
        Journey::lineLogged().Unsubscribe(token);
        // The registry outlives the fixture: leave a board that is never there.
        UIScript::RegisterBoardTarget("power-test", {[] { return false; }, {}, {}, {}, 0.0f});
        UiFixture::TearDown();
    }
    // The limit of 60 * 40 is 2400 frames, 40 seconds at 60 frames a second. It has to exceed the
    // board's wait of 30 seconds, or a refusal after the wait would be seen as Running. The script
    // has to parse, since the result is dereferenced directly.
    UIScript::ScriptRunner::Status Run(const std::string& script, std::string* failure) {
        UIScript::ScriptRunner runner(*UIScript::Parse(script, nullptr));
        for (int i = 0; i < 60 * 40 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            Frame();
        }
        Frame();
        *failure = runner.failure();
        return runner.status();
    }
    bool present = true;
    float chargedAt = 0;
    int presses = 0;
    std::vector<std::string> lines;
    SubscriptionToken token = 0;
};

TEST_F(ScriptPowerStep, ReadsOnlyAQuotedName) {
    EXPECT_TRUE(UIScript::Parse("power \"Sweep\"\n", nullptr));
    EXPECT_FALSE(UIScript::Parse("power Sweep\n", nullptr));
    EXPECT_FALSE(UIScript::Parse("power \"\"\n", nullptr));
}

// Five seconds lie well within the board's wait, so the step waits and then succeeds. One press
// shows that the attempts made while waiting did not touch the button.
TEST_F(ScriptPowerStep, PressesTheButtonOnceThePowerCanBeUsed) {
    chargedAt = Time::time() + 5;
    std::string failure;
    EXPECT_EQ(Run("power \"Sweep\"\n", &failure), UIScript::ScriptRunner::Status::Done) << failure;
    EXPECT_EQ(presses, 1);
    EXPECT_GE(Time::time(), chargedAt);
}

TEST_F(ScriptPowerStep, RefusesAtOnceOrAfterTheBoardsWait) {
    std::string failure;
    EXPECT_EQ(Run("power \"Pick\"\n", &failure), UIScript::ScriptRunner::Status::Failed);
    EXPECT_NE(failure.find("power \"Pick\": no such power"), std::string::npos) << failure;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "power refused Pick no such power");
    const float start = Time::time();
    // A charge 1000 seconds away cannot arrive within the wait, so the step gives up after about
    // 30 seconds and logs the last reason it was given.
    chargedAt = start + 1000;
    EXPECT_EQ(Run("power \"Sweep\"\n", &failure), UIScript::ScriptRunner::Status::Failed);
    EXPECT_EQ(lines.back(), "power refused Sweep it is not charged");
    EXPECT_NEAR(Time::time() - start, 30.0f, 0.5f);
    EXPECT_EQ(presses, 0);
}

// A game hosted on the same board (a match on the collapse board) registers ahead of the plain
// board: its own power answers the step while both are present.
TEST_F(ScriptPowerStep, AHostRegisteredAheadAnswersBeforeThePlainBoard) {
    int hostPresses = 0;
    GameObject* go = MakeBox("HostTile", root(), {0, 300}, {300, 120});
    AddImage(go);
    go->AddComponent<Button>()->onClick.AddListener([&hostPresses] { ++hostPresses; });
    bool hosting = true;
    // Takes the host off the board on every way out of the test. It is declared after the flag and
    // the counter that the host's callbacks refer to, so it is destroyed before them.
    struct Leave {
        ~Leave() {
            UIScript::RegisterBoardTarget("power-host", {[] { return false; }, {}, {}, {}, 0.0f});
        }
    } leave;
    // The host ignores the name and sets no refusal, so it is ready for any power at once and
    // points the step at its own tile.
    const auto host = [](const std::string&) {
        UIScript::BoardTarget::PowerButton button;
        button.object = "HostTile";
        return button;
    };
    // The final true places this board ahead of the one from SetUp. Both are present, yet only the
    // host's button is pressed.
    UIScript::RegisterBoardTarget("power-host",
                                  {[&hosting] { return hosting; }, [] { return std::string(); },
                                   [](int, int) -> std::optional<std::string> { return std::nullopt; }, host,
                                   30.0f},
                                  true);
    Frame();
    std::string failure;
    EXPECT_EQ(Run("power \"Sweep\"\n", &failure), UIScript::ScriptRunner::Status::Done) << failure;
    EXPECT_EQ(hostPresses, 1);
    EXPECT_EQ(presses, 0);
    // Once the host has gone the plain board answers again.
    hosting = false;
    // The host is still registered but now reports itself absent, so the step passes it over and
    // the plain board's button gets its first press.
    EXPECT_EQ(Run("power \"Sweep\"\n", &failure), UIScript::ScriptRunner::Status::Done) << failure;
    EXPECT_EQ(hostPresses, 1);
    EXPECT_EQ(presses, 1);
}

} // namespace
