// A step whose target never appears holds the player's input only for a bound of unscaled time:
// then the step is skipped, the input is given back and an error names the step and its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"

namespace {

constexpr const char* kTable = R"json([
  {"State": "Tap1", "Block": "Home", "PopupType": "Finger", "TargetObjectName": "Bar/Race"},
  {"State": "Tap2", "PopupType": "None", "EndState": true}
])json";

class TutorialTargetWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TutorialDataManager::Instance().Unload();
        InputLock::ForceUnlock();
    }
    static std::string Active() {
        const TutorialState* s = TutorialController::GetActiveState();
        return s ? s->ID() : "none";
    }

    Engine::Testing::World world;
};

TEST_F(TutorialTargetWaitTest, AMissingTargetStopsTheStepAfterTheBoundAndGivesTheInputBack) {
    const struct {
        const char* name;
        float scaled;         // per frame
        float unscaled;       // per frame
        int appearsAtFrame;   // -1: never
        bool story;           // a story the tutorial plays has the input meanwhile
        bool stopped;         // after 40 frames
    } cases[] = {
        {"never appears", 0.5f, 0.5f, -1, false, true},
        {"never appears, the game paused", 0.0f, 0.5f, -1, false, true},
        {"never appears, time slowed", 0.05f, 0.5f, -1, false, true},
        {"appears before the bound", 0.5f, 0.5f, 12, false, false},
        {"a story has the input", 0.5f, 0.5f, -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialController::ResetForTests();
        InputLock::ForceUnlock();
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        std::vector<std::string> journey;
        const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
        Engine::LogCapture capture;
        ASSERT_TRUE(TutorialController::StartTutorialBlock("Home", false));
        TutorialController::TutorialNarrativeActive = c.story;
        Engine::GameObject* bar = nullptr;
        int stoppedAt = -1;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == c.appearsAtFrame) {
                bar = Engine::GameObject::Create("Bar");
                Engine::GameObject::Create("Race", bar->transform());
            }
            TutorialController::Tick(c.scaled, c.unscaled);
            if (stoppedAt < 0 && Active() != "Tap1") {
                stoppedAt = frame;
            }
            if (!c.stopped && frame < 19) {
                EXPECT_EQ(Active(), "Tap1") << frame;
            }
        }
        const bool named = std::any_of(capture.lines.begin(), capture.lines.end(), [](const auto& line) {
            return line.message.find("'Tap1'") != std::string::npos &&
                   line.message.find("'Bar/Race'") != std::string::npos;
        });
        if (c.stopped) {
            // Twenty frames of half a second: the bound of ten seconds, never earlier.
            EXPECT_EQ(stoppedAt, static_cast<int>(TutorialController::TARGET_WAIT_LIMIT / c.unscaled) - 1);
            EXPECT_EQ(InputLock::lockInputCount(), 0);
            EXPECT_TRUE(named);
            EXPECT_NE(std::find(journey.begin(), journey.end(), "tutorial target missing Tap1"), journey.end());
            // Skipped: the block goes on with its next step, which ends it.
            EXPECT_NE(std::find(journey.begin(), journey.end(), "tutorial block Home complete"), journey.end());
            EXPECT_EQ(Active(), "none");
        } else {
            EXPECT_FALSE(named);
            if (c.appearsAtFrame >= 0) {
                // The target came: the step went on to show itself.
                EXPECT_TRUE(stoppedAt < 0 || TutorialDataManager::Instance().GetData("Tap1", true)->Passed);
                EXPECT_EQ(std::count(journey.begin(), journey.end(), "tutorial target missing Tap1"), 0);
            } else {
                EXPECT_EQ(Active(), "Tap1") << "waiting while the story has the input";
            }
        }
        Engine::Journey::lineLogged().Unsubscribe(token);
        TutorialController::TutorialNarrativeActive = false;
        TutorialController::StopTutorial();
        if (bar) {
            Engine::Object::DestroyImmediate(bar);
        }
    }
}

// The server's reply to a login whose save lists these blocks as done.
Engine::Json::Object ReplyListing(const Engine::Json::Array& done) {
    auto doc = Engine::Json::Parse(PlayerInfoScript::NewSaveDocument("returning")).as_object();
    doc["PVEProgressionData"].as_object()["TutorialsDone"] = done;
    Engine::Json::Object playerData{{"client_data", Engine::Json::Write(doc)}};
    return Engine::Json::Object{{"version", 1}, {"player_data", std::move(playerData)}};
}

std::string SavedDone(PlayerInfoScript& player) {
    return Engine::Json::Write(player.SaveData.PVEProgressionData.OtherKeys()["TutorialsDone"]);
}

// Runs frames of half a second until the step waiting for its target has been skipped.
void WaitOutTheBound() {
    for (int frame = 0; frame < 25; ++frame) {
        TutorialController::Tick(0.5f);
    }
}

TEST_F(TutorialTargetWaitTest, ABlockWhoseEndStepWasSkippedUnseenIsNotSavedDone) {
    // Home's end step is a Finger step on a button that never comes.
    constexpr const char* kEndWaits = R"json([
      {"State": "Tap1", "Block": "Home", "PopupType": "Finger", "TargetObjectName": "Bar/Race",
       "EndState": true}
    ])json";
    const struct {
        const char* name;
        const char* table;
        Engine::Json::Array savedBefore;
        bool replayed; // "show me" again: the block the save lists is reset and runs
        const char* savedAfter;
    } cases[] = {
        {"the end step skipped", kEndWaits, {}, false, "[]"},
        {"an earlier step skipped, the end shown", kTable, {}, false, R"(["Home"])"},
        {"a replay of a block saved before", kEndWaits, {"Home"}, true, R"(["Home"])"},
    };
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    // Each case is a session of its own: a login, then the block.
    Engine::Json::Array skippedSave; // what the first case saved
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(TutorialDataManager::Instance(), c.table);
        ASSERT_TRUE(PlayerInfoScript::Load(ReplyListing(c.savedBefore)));
        if (c.replayed) {
            TutorialController::ResetTutorialBlockProgress("Home");
        }
        ASSERT_TRUE(TutorialController::StartTutorialBlock("Home", false));
        WaitOutTheBound();
        EXPECT_EQ(Active(), "none");
        EXPECT_EQ(SavedDone(*player), c.savedAfter) << "the save the completion wrote";
        // Done for the session all the same: the block does not start into the same wait again.
        EXPECT_TRUE(TutorialController::IsBlockComplete("Home"));
        EXPECT_FALSE(TutorialController::StartTutorialBlock("Home", false));
        if (&c == &cases[0]) {
            skippedSave = player->SaveData.PVEProgressionData.OtherKeys()["TutorialsDone"].as_array();
        }
    }

    // A later session shows the skipped block again, and seeing its end saves it.
    TableRows::Reload(TutorialDataManager::Instance(), kEndWaits);
    ASSERT_TRUE(PlayerInfoScript::Load(ReplyListing(skippedSave)));
    Engine::GameObject* bar = Engine::GameObject::Create("Bar");
    Engine::GameObject::Create("Race", bar->transform());
    ASSERT_TRUE(TutorialController::StartTutorialBlock("Home", false));
    TutorialController::Tick(0.5f);
    ASSERT_EQ(TutorialDataManager::Instance().GetData("Tap1")->State, TutorialPhase::Active);
    TutorialController::AdvanceTutorialState();
    EXPECT_EQ(SavedDone(*player), R"(["Home"])");
}

} // namespace
