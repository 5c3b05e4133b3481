#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTesting.h"
#include "engine/ui/UiFixture.h"
#include "ui/input/InputLock.h"
#include "ui/input/OrvButton.h"
#include "ui/popups/ToastController.h"
#include "ui/script/ScriptRunner.h"
#include "ui/widgets/KQWaitIndicator.h"

using namespace Engine;
using namespace UiTest;

namespace {

struct DragLog : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<Vector2> ends;
    int begins = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData& e) override { ends.push_back(e.position); }
};

class ScriptGestures : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputTest::UseGameInputModule();
        GameObject* go = MakeBox("Gesture", root(), {0, 300}, {400, 200});
        AddImage(go);
        go->AddComponent<Button>();
        AddText(MakeBox("Label", go->transform(), {0, 0}, {380, 180}), "Gesture");
        auto* gesture = go->AddComponent<OrvButton>();
        gesture->m_OnClick.AddListener([this] { fired.push_back("click"); });
        gesture->m_OnDoubleClick.AddListener([this] { fired.push_back("double"); });
        gesture->m_OnHold.AddListener([this] { fired.push_back("hold"); });
        GameObject* pad = MakeBox("Pad", root(), {0, -500}, {800, 800});
        AddImage(pad);
        drags = pad->AddComponent<DragLog>();
        Frame();
    }
    // sitOut: the script sits out every frame it says it can in every other run of 40 frames (two
    // thirds of a second, long enough to turn a tap into a hold).
    UIScript::ScriptRunner::Status Run(const std::string& script, bool sitOut = false) {
        std::string error;
        auto steps = UIScript::Parse(script, &error);
        EXPECT_TRUE(steps) << error;
        if (!steps) {
            return UIScript::ScriptRunner::Status::Failed;
        }
        UIScript::ScriptRunner runner(std::move(*steps));
        for (int i = 0; i < 1200; ++i) {
            if (sitOut && (i / 40) % 2 == 1 && runner.CanWait()) {
                ++satOut;
            } else if (runner.Advance() != UIScript::ScriptRunner::Status::Running) {
                break;
            } else if (!runner.CanWait()) {
                ++busy;
            }
            Frame();
        }
        Frame(); // the last lift reaches the frame after the script
        EXPECT_TRUE(runner.failure().empty()) << runner.failure();
        return runner.status();
    }

    std::vector<std::string> fired;
    DragLog* drags = nullptr;
    int satOut = 0, busy = 0;
};

TEST_F(ScriptGestures, HoldDoubleAndDragStepsReachTheGesturesAFingerMakes) {
    EXPECT_EQ(Run("double \"Gesture\"\nwait 0.5\nhold \"Gesture\" 0.7\nwait 0.5\ntap \"Gesture\"\nwait 0.5\n"
                  "drag 500 300 500 700\n"),
              UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(fired, (std::vector<std::string>{"double", "hold", "click"}));
    EXPECT_EQ(drags->begins, 1);
    ASSERT_EQ(drags->ends.size(), 1u);
    EXPECT_FLOAT_EQ(drags->ends[0].y, 700);
}

// A script may sit out frames between its gestures (as it does while a picture waits for its
// screen): it says it cannot while a finger is down or a gesture is under way, so the gestures
// come out the same.
TEST_F(ScriptGestures, AScriptThatSitsOutFramesBetweenGesturesMakesTheSameGestures) {
    EXPECT_EQ(Run("double \"Gesture\"\nwait 0.5\nhold \"Gesture\" 0.7\nwait 0.5\ntap \"Gesture\"\nwait 0.5\n"
                  "drag 500 300 500 700\n",
                  true),
              UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(fired, (std::vector<std::string>{"double", "hold", "click"}));
    ASSERT_EQ(drags->ends.size(), 1u);
    EXPECT_FLOAT_EQ(drags->ends[0].y, 700);
    EXPECT_GT(satOut, 0);
    EXPECT_GT(busy, 0) << "a gesture under way never sits out";
}

struct BackKeyLog : Behaviour {
    int presses = 0;
    void Update() override { presses += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0; }
};

// While the server's spinner holds the input a touch would be swallowed: each step that touches
// the screen waits for it to go, however long the request takes, then makes its gesture whole.
TEST_F(ScriptGestures, TouchStepsWaitWhileTheServerSpinnerHoldsTheInput) {
    KQWaitIndicator* spinner = KQWaitIndicator::Build(root());
    Frame();
    // A single tap is a click once the double-tap window has passed.
    constexpr int kClickSettles = 40;
    struct Case {
        const char* script;
        std::vector<std::string> fired;
        std::size_t dragEnds;
    };
    const Case cases[] = {
        {"tap \"Gesture\"\n", {"click"}, 0},
        {"hold \"Gesture\" 0.7\n", {"hold"}, 0},
        {"double \"Gesture\"\n", {"double"}, 0},
        {"drag 500 300 500 700\n", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fired.clear();
        drags->ends.clear();
        UIScript::ScriptRunner runner(*UIScript::Parse(c.script, nullptr));
        spinner->Show();
        for (int i = 0; i < 300; ++i) { // five seconds of a slow reply
            ASSERT_EQ(runner.Advance(), UIScript::ScriptRunner::Status::Running);
            Frame();
        }
        EXPECT_TRUE(fired.empty());
        EXPECT_TRUE(drags->ends.empty());
        spinner->Hide();
        for (int i = 0; i < 200 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            Frame();
        }
        Frame(kClickSettles);
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done) << runner.failure();
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(drags->ends.size(), c.dragEnds);
    }

    // A spinner without its own lock lets touches through, and so does one whose lock a forced
    // unlock has freed; the back key waits for any spinner to go.
    // What a tap given ten frames fires.
    const auto tapFires = [this] {
        UIScript::ScriptRunner tap(*UIScript::Parse("tap \"Gesture\"\n", nullptr));
        fired.clear();
        for (int i = 0; i < 10 && tap.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            Frame();
        }
        Frame(kClickSettles);
        return fired;
    };
    spinner->ShowWithoutInputlock();
    EXPECT_EQ(tapFires(), (std::vector<std::string>{"click"}));
    auto* keys = MakeBox("Keys", root(), {0, 0}, {10, 10})->AddComponent<BackKeyLog>();
    UIScript::ScriptRunner back(*UIScript::Parse("back\n", nullptr));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(back.Advance(), UIScript::ScriptRunner::Status::Running);
        Frame();
    }
    EXPECT_EQ(keys->presses, 0);
    spinner->HideWithoutInputlock();
    EXPECT_EQ(back.Advance(), UIScript::ScriptRunner::Status::Done);
    Frame();
    EXPECT_EQ(keys->presses, 1);

    spinner->Show();
    InputLock::ForceUnlock();
    EXPECT_EQ(tapFires(), (std::vector<std::string>{"click"}));
    spinner->Hide();
}

TEST_F(ScriptGestures, OfButtonsOfOneLabelTheTapTakesTheOneAFingerReaches) {
    // A panel drawn over the first "Gesture" button, and a second button of that label beside it.
    GameObject* twin = MakeBox("Twin", root(), {350, 300}, {250, 200});
    AddImage(twin);
    twin->AddComponent<Button>()->onClick.AddListener([this] { fired.push_back("twin"); });
    AddText(MakeBox("Label", twin->transform(), {0, 0}, {240, 180}), "Gesture");
    GameObject* cover = MakeBox("Cover", root(), {-50, 300}, {500, 300});
    AddImage(cover);
    Frame();
    EXPECT_EQ(Run("tap \"Gesture\"\n"), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(fired, (std::vector<std::string>{"twin"}));

    // With every one covered, the step fails naming what covers the first.
    GameObject* second = MakeBox("SecondCover", root(), {350, 300}, {300, 300});
    AddImage(second);
    Frame();
    UIScript::ScriptRunner runner(*UIScript::Parse("tap \"Gesture\"\n", nullptr));
    EXPECT_EQ(runner.Advance(), UIScript::ScriptRunner::Status::Failed);
    EXPECT_NE(runner.failure().find("covered by Cover"), std::string::npos) << runner.failure();
}

TEST(ScriptGestureParse, RefusesMalformedGestureSteps) {
    for (const char* bad : {"hold \"OK\"", "hold OK 1", "hold \"OK\" -1", "double OK", "double \"OK\" 2",
                            "drag 1 2 3", "drag 1 2 3 x", "drag 1 2 3 4 5"}) {
        std::string error;
        EXPECT_FALSE(UIScript::Parse(bad, &error)) << bad;
    }
    auto steps = UIScript::Parse("hold \"Go\" 1.5\ndouble \"Go\"\ndrag 10 20.5 30 40\n", nullptr);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].seconds, 1.5f);
    EXPECT_EQ((*steps)[1].text, "Go");
    EXPECT_EQ((*steps)[2].from[1], 20.5f);
    EXPECT_EQ((*steps)[2].to[0], 30.0f);
}

// The device's background and return: the step sends the application pause to every component,
// with the focus lost before the pause and given back after the resume.
struct PauseLog : Behaviour {
    std::vector<bool> pauses;
    std::vector<std::string> order;
    void OnApplicationPause(bool paused) override {
        pauses.push_back(paused);
        order.push_back(paused ? "pause" : "resume");
    }
    void OnApplicationFocus(bool hasFocus) override { order.push_back(hasFocus ? "focus" : "blur"); }
};

TEST_F(ScriptGestures, AppPauseAndResumeStepsReachTheComponents) {
    for (const char* bad : {"app", "app sleep", "app \"pause\"", "app focused"}) {
        std::string error;
        EXPECT_FALSE(UIScript::Parse(bad, &error)) << bad;
    }
    auto* log = MakeBox("PauseLog", root(), {0, 0}, {10, 10})->AddComponent<PauseLog>();
    EXPECT_EQ(Run("app pause\napp resume\n"), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(log->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(log->order, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // A dialog in front moves the focus alone.
    log->order.clear();
    EXPECT_EQ(Run("app blur\napp focus\n"), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(log->order, (std::vector<std::string>{"blur", "focus"}));
    EXPECT_EQ(log->pauses.size(), 2u);
}

} // namespace

namespace {

TEST_F(ScriptGestures, APrematchStepAsksTheGameForItsQuestAndFailsWhenItCannot) {
    for (const char* bad : {"prematch", "prematch Q1", "prematch \"Q1\" 2"}) {
        std::string error;
        EXPECT_FALSE(UIScript::Parse(bad, &error)) << bad;
    }
    std::vector<std::string> asked;
    UIScript::PrematchOpener() = [&asked](const std::string& quest) {
        asked.push_back(quest);
        return quest == "Q1";
    };
    // The failure each run ends with ("" when it ran through).
    const auto failure = [](const char* script) {
        UIScript::ScriptRunner runner(*UIScript::Parse(script, nullptr));
        for (int i = 0; i < 10 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
        }
        return runner.failure();
    };
    EXPECT_EQ(failure("prematch \"Q1\"\n"), "");
    EXPECT_EQ(failure("prematch \"Q9\"\n"), "line 1: prematch \"Q9\": the pre-match screen cannot be opened for it");
    EXPECT_EQ(asked, (std::vector<std::string>{"Q1", "Q9"}));
    UIScript::PrematchOpener() = nullptr;
    EXPECT_NE(failure("prematch \"Q1\"\n"), "") << "without a game to open it";
}

// A toast that can be tapped lies over the button for a moment: the tap waits for it to go
// rather than failing, then lands on the button. Anything else over the button still fails.
TEST_F(ScriptGestures, ATapWaitsForAToastOverItsButton) {
    GameObject* toast = MakeBox("Toast", root(), {0, 300}, {600, 300});
    toast->AddComponent<OrvCore::ToastController>();
    AddImage(MakeBox("ToastPanel", toast->transform(), {0, 0}, {600, 300}));
    Frame();
    UIScript::ScriptRunner tap(*UIScript::Parse("tap \"Gesture\"\n", nullptr));
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(tap.Advance(), UIScript::ScriptRunner::Status::Running) << tap.failure();
        Frame();
    }
    EXPECT_TRUE(fired.empty());
    toast->SetActive(false);
    for (int i = 0; i < 20 && tap.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
        Frame();
    }
    Frame(40);
    EXPECT_EQ(tap.status(), UIScript::ScriptRunner::Status::Done) << tap.failure();
    EXPECT_EQ(fired, (std::vector<std::string>{"click"}));

    AddImage(MakeBox("Panel", root(), {0, 300}, {600, 300}));
    Frame();
    UIScript::ScriptRunner covered(*UIScript::Parse("tap \"Gesture\"\n", nullptr));
    for (int i = 0; i < 5 && covered.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
        Frame();
    }
    EXPECT_EQ(covered.status(), UIScript::ScriptRunner::Status::Failed);
}

} // namespace
