/*
 * Drives the popup controller from the outside: a test raises popups, taps buttons by their label,
 * lets frames pass, and then compares the title on screen, the callbacks that ran and the lines in
 * the journey log. The controller, screen manager, back manager and world come from the shared
 * fixture, while the input lock and the engine clock are static state that some tests set and put
 * back themselves. Later tests drive the same popups through small text scripts, which are parsed
 * into steps and advanced once per frame. Callbacks mostly capture locals by reference, so a popup
 * has to be answered while its test is still running.
 */
#include <filesystem>
#include <fstream>

#include "engine/objects/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "ui/input/SubmitInputFieldRGX.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupInputFieldValidator.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/script/ScriptRunner.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/tweens/UITweener.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

#include <algorithm>

using namespace ScreensTest;
using OrvCore::PopupPriority;

namespace {

// Adds two things to the shared fixture: a screen with a "Play" button, which shows whether
// touches reach what lies under a popup, and a framed notice that is pushed like a screen.
class Popups : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        RegisterScreen<Probe<1>>("screen_a", "Play");
        RegisterNotice("test_notice", "Great");
    }
    // The title of the popup on screen, or an empty string when there is none. A priority of None
    // counts as nothing shown even if a record is still set, so a test can wait for the empty
    // string to know that the popup has gone.
    std::string Shown() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == PopupPriority::None || !data ? "" : data->Title;
    }
    // Returns whether the tap was taken, so a false result is also a check: a button that lies
    // under a modal popup gives false here.
    bool TapLabel(const std::string& label) { return Engine::Testing::TapButton(label); }
};

// "Choose" is on screen and "Later" waits behind it. When the error preempts, "Choose" goes in
// front of "Later", so the waiting list reads Choose, Later and not Later, Choose.
TEST_F(Popups, AHigherPriorityPreemptsAndThePreemptedPopupReturnsFirst) {
    std::vector<std::string> order;
    popups->ShowPrompt(
        "Choose", "Keep going?", [&] { order.push_back("yes"); }, [&] { order.push_back("no"); });
    popups->ShowMessage("Later", "Queued", [&] { order.push_back("later"); });
    EXPECT_EQ(Shown(), "Choose");
    popups->ShowServerErrorMessage("Lost", "The server did not answer", -1,
                                   [&] { order.push_back("error closed while " + Shown() + " shows"); });
    EXPECT_EQ(Shown(), "Lost"); // at once, without a hide
    ASSERT_EQ(popups->Waiting(PopupPriority::Normal).size(), 2u);
    EXPECT_EQ(popups->Waiting(PopupPriority::Normal)[0]->Title, "Choose"); // back at the front of its list

    EXPECT_TRUE(TapLabel("!!BUTTON_RETURN"));
    EXPECT_EQ(Shown(), "Choose");
    EXPECT_TRUE(TapLabel("!!NO")); // the prompt kept its own callbacks
    EXPECT_EQ(Shown(), "Later");
    EXPECT_TRUE(TapLabel("!!BUTTON_OK"));
    EXPECT_EQ(Shown(), "");
    // The first entry proves the order of a close: the next popup is already up when the callback
    // of the closed one runs, so Shown() inside that callback gives "Choose".
    EXPECT_EQ(order, (std::vector<std::string>{"error closed while Choose shows", "no", "later"}));
    // "Choose" is logged twice because coming back after the error counts as being raised again.
    EXPECT_EQ(JourneyWith("popup"), (std::vector<std::string>{"popup \"Choose\"", "popup \"Lost\"",
                                                              "popup \"Choose\"", "popup \"Later\""}));
}

// A server error that arrives while an answered popup is still hiding waits for the hide: the
// answered popup is gone for good (its callback runs once), and the error stays up with its own
// callback.
TEST_F(Popups, AServerErrorDuringAnAnsweredPopupsHideShowsAfterItAndTheAnsweredOneStaysGone) {
    ASSERT_NE(popups->frame(), nullptr);
    // The hide has to last for several frames, otherwise the error could not arrive in the middle
    // of it. Each tween on the object is stretched, since the hide is over only when none of them
    // plays.
    Engine::GameObject* hide = popups->frame()->hidePopupTween->gameObject();
    for (UITweener* tween : hide->GetComponents<UITweener>()) {
        tween->duration = 0.5f; // a hide that takes frames, as on a device
    }
    int yes = 0;
    int retried = 0;
    popups->ShowPrompt(
        "Choose", "Keep going?", [&] { ++yes; }, nullptr);
    EXPECT_TRUE(TapLabel("!!YES"));
    ASSERT_TRUE(popups->IsActive()) << "the hide is still playing";
    popups->ShowServerErrorMessage("Lost", "The server did not answer", -1, [&] { ++retried; });
    // Waiting for the title alone is not enough: the hide tween must have stopped as well, so that
    // the frames after this would reveal a late end-of-hide handler closing the wrong popup.
    ASSERT_TRUE(world.StepUntil(
        [&] { return Shown() == "Lost" && !popups->frame()->hidePopupTween->AnyTweenPlaying(); }, 120));
    Frames(40); // well past the hide's end
    EXPECT_EQ(Shown(), "Lost") << "the hide's end must not close the error";
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(popups->Waiting(PopupPriority::Normal).empty()) << "the answered prompt is not queued again";
    EXPECT_TRUE(TapLabel("!!BUTTON_RETURN"));
    // The result of the wait is not checked here; if it ran out, the count and the title below
    // would fail instead.
    world.StepUntil([&] { return Shown().empty() && !popups->IsActive(); }, 120);
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(Shown(), "");
    // "Choose" appears once, unlike in the preemption test, because an answered popup does not
    // come back.
    EXPECT_EQ(JourneyWith("popup"), (std::vector<std::string>{"popup \"Choose\"", "popup \"Lost\""}));
}

// The back key is bound when a popup is raised: the second popup, raised by the first one's hide
// after its own request had dropped the key, still answers it.
TEST_F(Popups, APopupRaisedByTheHideOfTheOneBeforeItAnswersTheBackKey) {
    std::vector<std::string> closed;
    popups->ShowMessage("First", "one", [&] { closed.push_back("First"); });
    popups->ShowMessage("Second", "two", [&] { closed.push_back("Second"); });
    EXPECT_TRUE(TapLabel("!!BUTTON_OK"));
    // The first popup's hide has to end before the second is raised, and the key is bound at that
    // moment. Pressing back any earlier would test the state in which no popup holds the key.
    Frames(2);
    ASSERT_EQ(Shown(), "Second");
    PressBack();
    EXPECT_EQ(closed, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Shown(), "");
}

// A request that cannot outrank the popup on screen takes the back key from it: the key then
// reaches no popup until one is raised again.
TEST_F(Popups, ARequestWaitingBehindThePopupOnScreenTakesTheBackKeyFromIt) {
    std::vector<std::string> closed;
    popups->ShowMessage("First", "one", [&] { closed.push_back("First"); });
    EXPECT_FALSE(back->backCalls().empty()) << "the first popup answers the key";
    popups->ShowMessage("Second", "two", [&] { closed.push_back("Second"); });
    // Counts only the entries whose target is the popup controller, as the back manager may hold
    // actions of other objects too.
    const auto held = std::count_if(back->backCalls().begin(), back->backCalls().end(),
                                    [&](const auto& call) { return call.target == popups; });
    EXPECT_EQ(held, 0) << "the back manager holds no action of the popups";
    PressBack();
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(Shown(), "First");
    EXPECT_TRUE(TapLabel("!!BUTTON_OK"));
    // Raising "Second" after the hide binds the key anew, but "First" could only be closed by its
    // button.
    Frames(2);
    EXPECT_EQ(closed, std::vector<std::string>{"First"});
    EXPECT_EQ(Shown(), "Second");
}

// A prompt without a close button treats back as No; with showClose set, the close callback runs
// and the No callback does not.
TEST_F(Popups, TheBackKeyAnswersAPromptWithNoAndAClosablePopupWithClose) {
    struct Case {
        bool showClose;
        const char* expected;
    };
    for (const Case c : {Case{false, "no"}, Case{true, "close"}}) {
        // Declared inside the loop so that each case starts from an empty answer and the "no" of
        // the first case cannot satisfy the second.
        std::string answer;
        popups->ShowPrompt(
            "Ask", "?", [&] { answer = "yes"; }, [&] { answer = "no"; }, "Yes", "No", PopupPriority::Normal,
            c.showClose, [&] { answer = "close"; });
        PressBack();
        EXPECT_EQ(answer, c.expected);
    }
}

// The block is checked from two sides: the lock flag and the screen's raycaster show how it is
// done, and the tap counter shows that nothing got through. The counter goes 1, 1, 2 over the
// three taps on "Play".
TEST_F(Popups, AModalPopupRefusesInputOutsideIt) {
    manager->QueuePush("screen_a");
    Settle();
    auto* screen = manager->GetScreen<Probe<1>>();
    ASSERT_TRUE(TapLabel("Play"));
    EXPECT_EQ(screen->taps, 1);
    popups->ShowMessage("Stop", "Read this first");
    EXPECT_TRUE(InputLock::mLockInputBypass);
    EXPECT_FALSE(screen->GetComponent<Engine::GraphicRaycaster>()->enabled());
    EXPECT_FALSE(TapLabel("Play"));
    EXPECT_EQ(screen->taps, 1);
    EXPECT_TRUE(TapLabel("!!BUTTON_OK"));
    EXPECT_TRUE(TapLabel("Play")); // the screen's canvas takes touches again
    EXPECT_EQ(screen->taps, 2);
}

// Typing needs focus, so the field is tapped first, and frames pass between the steps because
// focus, typed text and the Return key are handled as frames run.
TEST_F(Popups, AnInputPopupTakesTypedTextWithoutEmojiAndConfirmsOnEnter) {
    std::string got = "unset";
    // The callback reads the input value while the popup is being confirmed, so the controller
    // must not clear the field before it calls back.
    popups->ShowInput(
        "Name", [&] { got = popups->GetInputValue(); }, nullptr, PopupPriority::Normal, std::nullopt,
        std::nullopt, OrvCore::InputFieldConfig{8, std::string()});
    Frames();
    ASSERT_TRUE(Engine::Testing::Tap(popups->InputField->gameObject()));
    Frames();
    // The four escaped bytes are one emoji in UTF-8. It must not use up any of the limit: "Ace of
    // spades" cut to 8 characters is "Ace of s", counting both spaces.
    Engine::Input::TypeText("Ace\xF0\x9F\x98\x80 of spades");
    Frames(2);
    EXPECT_EQ(popups->GetInputValue(), "Ace of s"); // the emoji is refused, the limit holds
    Engine::Input::TapKey(Engine::KeyCode::Return);
    Frames(3);
    EXPECT_EQ(got, "Ace of s");
    EXPECT_EQ(Shown(), "");
}

// The OK-only input popup (the name entry) names its button from its own request, whether it is
// the first popup of the run or follows a message whose button said something else.
TEST_F(Popups, AnInputPopupWithoutCancelNamesItsOwnOkButton) {
    auto okLabel = [&] { return popups->OkButtonLabel->text(); };
    popups->ShowInputNoCancel("Name");
    world.StepSeconds(1.1f); // the popup holds the input for its first second
    EXPECT_EQ(okLabel(), "!!BUTTON_OK") << "first popup of the run";
    EXPECT_TRUE(TapLabel("!!BUTTON_OK"));
    Frames(2);

    // Leaves another text on the shared OK button, so the next input popup would show "Let's race"
    // if it did not write its own label.
    popups->ShowMessage("Welcome", "", nullptr, "Let's race");
    Frames();
    EXPECT_TRUE(TapLabel("Let's race"));
    Frames(2);
    // Here the request names the button itself, while the first popup of this test gave no name
    // and fell back to the default key.
    popups->ShowInputNoCancel("Name", nullptr, PopupPriority::Normal, std::string("Done"));
    world.StepSeconds(1.1f);
    EXPECT_EQ(okLabel(), "Done");
    EXPECT_TRUE(TapLabel("Done"));
    Frames(2);
    EXPECT_EQ(Shown(), "");
}

// Every answer button carries the standard art, named from the record on screen (in the case
// given, which is what scripts tap by); the purchase art takes the price, and the art of a button
// the popup does not show is unusable.
TEST_F(Popups, TheAnswerButtonsArtIsNamedAndPricedFromTheRecordOnScreen) {
    // The art objects are dereferenced throughout the test, so a layout without them has to stop
    // it here.
    ASSERT_TRUE(popups->OkButtonArt && popups->YesButtonArt && popups->NoButtonArt);
    ASSERT_TRUE(popups->PurchaseButtonArt);
    // Asks for a purchase at a price of 40 in a currency that does not exist. The popup must then
    // fall back to the plain Yes button, though the purchase art is still filled in.
    popups->ShowPrompt("Buy", "Sure?", nullptr, nullptr, "Buy it", "Not now", PopupPriority::Normal, false,
                       nullptr, true, "NoSuchCurrency", 40);
    Frames(2); // the art wakes and applies what it holds
    EXPECT_EQ(popups->YesButtonArt->buttonNameText, "Buy it");
    // Both arts get the Yes text, whichever of the two is usable, so the name does not depend on
    // the currency being found.
    EXPECT_EQ(popups->PurchaseButtonArt->buttonNameText, "Buy it");
    EXPECT_EQ(popups->NoButtonArt->buttonNameText, "Not now");
    EXPECT_EQ(popups->PurchaseButtonArt->purchaseCostText, "40");
    EXPECT_EQ(popups->YesButtonLabel->text(), "Buy it");
    EXPECT_TRUE(popups->YesButtonArt->defaultInteractivity);
    EXPECT_FALSE(popups->OkButtonArt->defaultInteractivity);
    EXPECT_FALSE(popups->PurchaseButtonArt->defaultInteractivity); // a currency the table lacks: plain Yes
    EXPECT_TRUE(TapLabel("Not now"));
    Frames(2);

    popups->ShowMessage("Note", "Read", nullptr, "Got it");
    Frames(2);
    // The same objects serve the next popup, so the name and the usable state must both be
    // rewritten: OK turns on and Yes turns off.
    EXPECT_EQ(popups->OkButtonArt->buttonNameText, "Got it");
    EXPECT_TRUE(popups->OkButtonArt->defaultInteractivity);
    EXPECT_FALSE(popups->YesButtonArt->defaultInteractivity);
    EXPECT_TRUE(popups->OkButton->interactable());
    EXPECT_TRUE(TapLabel("Got it"));
}

// Both popups share one field and its layout element. The first sets a preferred height of 285
// over a minimum of 58; the second must bring the preferred height back to 58 or the single line
// would keep the tall box.
TEST_F(Popups, TheInputKindsSizeThePrimaryField) {
    auto* element = popups->InputField->gameObject()->GetComponent<Engine::LayoutElement>();
    ASSERT_NE(element, nullptr);
    popups->ShowInput("Two lines");
    Frames();
    EXPECT_EQ(element->minHeight(), 58.f);
    EXPECT_EQ(element->preferredHeight(), 285.f);
    EXPECT_TRUE(TapLabel("!!BUTTON_CANCEL"));
    Frames(2);
    popups->ShowInputNoCancel("One line");
    Frames();
    EXPECT_EQ(element->minHeight(), 58.f);
    EXPECT_EQ(element->preferredHeight(), 58.f);
}

// The same step is run without a field and with one. Neither case waits: one Advance is enough to
// fail or to finish.
TEST_F(Popups, AScriptTypesIntoTheTextFieldOnScreenAndFailsWithoutOne) {
    // Parse gives a result that may be empty. It is dereferenced without a check here because the
    // script is a fixed, well-formed line.
    UIScript::ScriptRunner none(*UIScript::Parse("type \"Ace\"\n", nullptr));
    EXPECT_EQ(none.Advance(), UIScript::ScriptRunner::Status::Failed);
    EXPECT_NE(none.failure().find("no text field on screen"), std::string::npos) << none.failure();

    popups->ShowInput(
        "Name", [] {}, nullptr, PopupPriority::Normal, std::nullopt, std::nullopt,
        OrvCore::InputFieldConfig{8, std::string()});
    Frames();
    // Thirteen characters go into a field limited to 8, so text typed by a script passes through
    // the same limit as text from the keyboard.
    UIScript::ScriptRunner runner(*UIScript::Parse("type \"Ace of spades\"\n", nullptr));
    EXPECT_EQ(runner.Advance(), UIScript::ScriptRunner::Status::Done) << runner.failure();
    EXPECT_EQ(popups->GetInputValue(), "Ace of s") << "the field's limit holds for typed text";
}

// The check box reports its new state at once through its own callback, apart from the callback of
// the continue button.
TEST_F(Popups, AWarningReportsItsCheckBox) {
    std::vector<bool> toggles;
    bool continued = false;
    popups->ShowWarning(
        "Careful", "This cannot be undone", [&] { continued = true; }, nullptr,
        [&](bool on) { toggles.push_back(on); });
    Frames();
    ASSERT_TRUE(Engine::Testing::Tap(popups->ToggleButton->gameObject()));
    // The braces make a list with the single value true, so this also checks that one tap gave one
    // report and not two.
    EXPECT_EQ(toggles, std::vector<bool>{true});
    EXPECT_TRUE(TapLabel("!!CONTINUE"));
    EXPECT_TRUE(continued);
}

// RemovePopup is tried on a waiting record, on one that is already gone, on null and on the popup
// on screen. It returns true only where there was something to take away.
TEST_F(Popups, WithdrawingARequest) {
    // Withdrawing is not answering, so this callback fails the test if it is ever run.
    auto shown = popups->ShowPrompt(
        "Shown", "", [] { ADD_FAILURE() << "a withdrawn popup ran its callback"; }, nullptr);
    auto queued = popups->ShowPrompt("Queued", "", nullptr, nullptr);
    // The same record asked for twice waits twice.
    const_cast<std::vector<OrvCore::PopupHandle>&>(popups->Waiting(PopupPriority::Normal)).push_back(queued);
    // One call has to remove both entries of the record: the list goes from two to none, and the
    // second call finds nothing and returns false.
    EXPECT_TRUE(popups->RemovePopup(queued));
    EXPECT_TRUE(popups->Waiting(PopupPriority::Normal).empty());
    EXPECT_FALSE(popups->RemovePopup(queued));
    EXPECT_FALSE(popups->RemovePopup(nullptr));
    EXPECT_TRUE(popups->RemovePopup(shown));
    EXPECT_EQ(Shown(), "");
}

// ShowMessage raises its popup during the call, while QueueMessage leaves that to a later frame.
TEST_F(Popups, QueuedMessagesRaiseOnePerFrameAndNoneIsNeverShown) {
    // A request of priority None goes to a list of its own, which is still holding it when the
    // test ends.
    popups->ShowMessage("Never", "", nullptr, "OK", PopupPriority::None);
    for (const char* title : {"One", "Two", "Three"}) {
        popups->QueueMessage(title, "");
    }
    EXPECT_EQ(Shown(), "");
    Frames();
    EXPECT_EQ(Shown(), "One");
    // "One" has left the list for the screen, which leaves "Two" and "Three" waiting.
    EXPECT_EQ(popups->Waiting(PopupPriority::Normal).size(), 2u);
    // No frames run between the taps, so each close has to raise the next popup at once for the
    // following tap to find its button.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(TapLabel("!!BUTTON_OK"));
    }
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(popups->Waiting(PopupPriority::None).size(), 1u);
}

// Checks the picture in two steps: the visible texts show that screen and popup are both drawn,
// and the file's first bytes show that an image was written.
TEST_F(Popups, AScreenWithAPopupOverItIsPictured) {
    manager->QueuePush("screen_a");
    Settle();
    popups->ShowMessage("Welcome", "A picture of this");
    Frames();
    const auto texts = Engine::Testing::VisibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "screen_a"), texts.end());
    // The title was given as "Welcome" but is drawn in capitals, so the visible text differs from
    // the one in the record.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "WELCOME"), texts.end());
    const auto path = std::filesystem::temp_directory_path() / "quillfen-popup-over-screen.png";
    // A file left by an earlier run would let the signature check pass without a new picture, so
    // it is removed first.
    std::filesystem::remove(path);
    ASSERT_TRUE(Engine::ScreenCapture::CaptureScreenshot(path.string()));
    std::ifstream png(path, std::ios::binary);
    // Filled with zeros so that a missing or short file leaves bytes that cannot match the
    // signature.
    char signature[8] = {};
    png.read(signature, 8);
    // The length is given on both sides so that the comparison covers all 8 bytes of the PNG
    // signature and does not rely on a terminator.
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::filesystem::remove(path);
}

// Runs a whole script against a popup that lives on the screen stack: wait for the push, tap its
// button, wait for the pop. The journey log then has to hold exactly these two lines.
TEST_F(Popups, AScriptAnswersAFramedPopupScreen) {
    std::string error;
    auto steps = UIScript::Parse("# a framed notice\nuntil \"screen push test_notice\" 2\ntap \"OK\"\n"
                                 "until \"screen pop test_notice\" 2\n",
                                 &error);
    ASSERT_TRUE(steps) << error;
    UIScript::ScriptRunner runner(std::move(*steps));
    manager->QueuePush("test_notice");
    // Advance runs before each frame and the loop ends as soon as the script is no longer running.
    // The cap of 300 turns a stuck step into a failed check, not an endless loop.
    for (int i = 0; i < 300 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
        Frames();
    }
    EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done) << runner.failure();
    EXPECT_EQ(JourneyWith("screen"),
              (std::vector<std::string>{"screen push test_notice", "screen pop test_notice"}));
}

TEST_F(Popups, AScriptStepThatCannotBeDoneSaysWhy) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"tap \"Missing\"\n", "line 1: tap \"Missing\": no such button on screen"},
        {"wait 0.1\nuntil \"never\" 0.2\n", "line 2: until \"never\": not seen within 0.2000 s"},
    };
    for (const Case& c : cases) {
        auto steps = UIScript::Parse(c.script, nullptr);
        ASSERT_TRUE(steps);
        UIScript::ScriptRunner runner(std::move(*steps));
        for (int i = 0; i < 300 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            Frames();
        }
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Failed);
        EXPECT_EQ(runner.failure(), c.failure);
    }
    // A button under a modal popup cannot be reached.
    manager->QueuePush("screen_a");
    Settle();
    popups->ShowMessage("Stop", "");
    // The last line of a script needs no newline at its end.
    UIScript::ScriptRunner covered(*UIScript::Parse("tap \"Play\"", nullptr));
    // A covered button fails the step on the first Advance; the step does not wait for the popup
    // to go away.
    covered.Advance();
    EXPECT_EQ(covered.status(), UIScript::ScriptRunner::Status::Failed);
    EXPECT_NE(covered.failure().find("covered"), std::string::npos) << covered.failure();
}

// Under a virtual game clock with a real clock given (a fast run), an "until" step fails only
// once its bound has passed on both; past it in game time it holds real time, so the game waits
// with it for a line from outside, and it lets go when the step ends either way.
TEST_F(Popups, AFastRunsUntilStepWaitsItsBoundInRealSecondsForALineFromOutside) {
    struct Case {
        const char* name;
        float lineAfter; // game seconds after which the line is logged; negative: never
        double realStep; // real seconds that pass per frame
        bool heldOnTheWay;
        const char* failure;
    };
    // With a bound of 1 second: in the first row the line comes at 0.2, before any hold. In the
    // second it comes at 2.0 game seconds while real time stands still, so the step holds and then
    // succeeds. In the third, real time gains 0.005 per frame and needs about 200 frames, long
    // after the game's bound. In the fourth, real time is ahead from the first frame, so the step
    // fails when the game reaches 1 second, without a hold.
    const Case cases[] = {
        {"the line within the game bound", 0.2f, 0.0, false, ""},
        {"the line from outside after the game bound", 2.0f, 0.0, true, ""},
        {"no line until the real bound", -1.0f, 0.005, true,
         "line 1: until \"from outside\": not seen within 1.0000 s"},
        {"real time running ahead of the game", -1.0f, 1.0, false,
         "line 1: until \"from outside\": not seen within 1.0000 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the runner because the runner's clock refers to it, so it is also
        // destroyed after the runner.
        double real = 0;
        UIScript::ScriptRunner runner(*UIScript::Parse("until \"from outside\" 1\n", nullptr));
        runner.SetRealClock([&real] { return real; });
        // The game clock runs on from row to row, so the time of the line is measured from the
        // start of this row.
        const float start = Engine::Time::unscaledTime();
        bool held = false, logged = false;
        for (int i = 0; i < 1200 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            // The hold is over by the time the loop ends, so it has to be noted while the step is
            // still running.
            held = held || Engine::Time::realTimeHeld();
            if (!logged && c.lineAfter >= 0 && Engine::Time::unscaledTime() - start >= c.lineAfter) {
                logged = true;
                // The first two rows log this same text and the later ones must still time out, so
                // a step may count only lines logged after it began.
                Engine::Journey::Log("from outside");
            }
            Frames();
            // Game time and real time move separately, and this is the only place where the real
            // clock advances.
            real += c.realStep;
        }
        EXPECT_EQ(runner.failure(), c.failure);
        // An empty failure text alone would also fit a runner that is still waiting when the loop
        // runs out, so the status is checked too.
        EXPECT_NE(runner.status(), UIScript::ScriptRunner::Status::Running);
        EXPECT_EQ(held, c.heldOnTheWay);
        EXPECT_FALSE(Engine::Time::realTimeHeld()) << "the hold ends with the step";
    }
    // Without a real clock the bound is the game's, as before.
    UIScript::ScriptRunner plain(*UIScript::Parse("until \"from outside\" 1\n", nullptr));
    // The hold exists only for a runner with a real clock, so it must stay off in every frame
    // here, also near the bound.
    for (int i = 0; i < 120 && plain.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
        EXPECT_FALSE(Engine::Time::realTimeHeld());
        Frames();
    }
    EXPECT_EQ(plain.failure(), "line 1: until \"from outside\": not seen within 1.0000 s");
}

// The step finishes once the input lock is free. If the lock stays held too long, the step fails
// and reports the number of holds.
TEST_F(Popups, AnUnlockedStepWaitsForTheInputLockAndNamesAHeldCount) {
    struct Case {
        const char* name;
        float releaseAfter; // seconds; negative: never
        int holds;
        const char* failure;
    };
    // The last row takes the lock twice and never frees it, which is why its message ends in
    // "count 2". The row before it is released after 1 second, while the step is still waiting.
    const Case cases[] = {
        {"free", 0.0f, 0, ""},
        {"released within the wait", 1.0f, 1, ""},
        {"still held", -1.0f, 2, "line 1: unlocked: the input lock is still held (count 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock counts its holds in static state, so whatever an earlier row left, such as a
        // release that never came, has to be cleared first.
        InputLock::ForceUnlock();
        for (int i = 0; i < c.holds; ++i) {
            InputLock::Lock();
        }
        UIScript::ScriptRunner runner(*UIScript::Parse("unlocked\n", nullptr));
        const float start = Engine::Time::time();
        for (int i = 0; i < 300 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            // A negative value must not count as a time that has already passed, so it is ruled
            // out before the comparison.
            if (c.releaseAfter >= 0 && Engine::Time::time() - start >= c.releaseAfter) {
                InputLock::ForceUnlock();
            }
            Frames();
        }
        EXPECT_EQ(runner.failure(), c.failure);
        // Looks at the first character of the expected text: an empty string means that the step
        // should succeed.
        EXPECT_EQ(runner.status(),
                  *c.failure ? UIScript::ScriptRunner::Status::Failed : UIScript::ScriptRunner::Status::Done);
    }
    // The row that is never released leaves two holds behind, which would block input in tests
    // that run later.
    InputLock::ForceUnlock();
}

// Has the same set-up as Popups; it only puts the tests of typed input under a suite name of their
// own.
class PopupInputs : public Popups {};

// The keyboard's done key confirms a popup of one field, not one of two; a layout's continue
// button is on only while every shown field holds some text.
TEST_F(PopupInputs, KeyboardDoneConfirmsOneFieldAndTheValidatorWantsEveryShownFieldFilled) {
    // The done event belongs to the derived field type, so the cast must succeed before it can be
    // raised by hand.
    auto* submit = dynamic_cast<SubmitInputFieldRGX*>(popups->InputField.Get());
    ASSERT_NE(submit, nullptr) << "the layout's first field reports the done key";
    for (const bool twoFields : {false, true}) {
        SCOPED_TRACE(twoFields ? "two fields" : "one field");
        int confirmed = 0;
        // The last argument is what adds a second field: a config, even a default one, shows it,
        // and an empty optional leaves it out.
        popups->ShowInput(
            "Name", [&] { ++confirmed; }, nullptr, PopupPriority::Normal, std::nullopt, std::nullopt,
            std::nullopt,
            twoFields ? std::optional<OrvCore::InputFieldConfig>(OrvCore::InputFieldConfig{}) : std::nullopt);
        Frames();
        // Raises the event directly, so no on-screen keyboard is needed for this part.
        submit->onKeyboardDone().Invoke();
        Frames(3);
        EXPECT_EQ(confirmed, twoFields ? 0 : 1);
        EXPECT_EQ(Shown(), twoFields ? "Name" : "");
        // With two fields the popup is still up after the done key, so it has to be cancelled by
        // its button.
        if (twoFields) {
            EXPECT_TRUE(TapLabel("!!BUTTON_CANCEL"));
            Frames(3);
        }
    }

    Engine::GameObject* layout = Engine::GameObject::Create("InputLayout");
    auto* validator = layout->AddComponent<SimplePopupInputFieldValidator>();
    auto* button = Engine::GameObject::Create("Continue", layout->transform())->AddComponent<UIButtonArt>();
    validator->continueButton.Reset(button);
    Frames();
    // With an empty list there is no field left to fill, so the button is on.
    EXPECT_TRUE(button->isInteractive) << "no field: continue";
    std::vector<Engine::InputField*> fields;
    for (const char* name : {"A", "B", "Hidden"}) {
        auto* field =
            Engine::GameObject::Create(name, layout->transform())->AddComponent<Engine::InputField>();
        validator->inputFields.emplace_back(field);
        fields.push_back(field);
    }
    // This field stays empty to the end, so the last case can only turn the button on if inactive
    // fields are skipped.
    fields[2]->gameObject()->SetActive(false); // empty, but not shown
    // The first case shows that a lone space does not count as text. The next two leave out one
    // field each, so neither field may decide alone.
    const struct {
        const char* a;
        const char* b;
        bool on;
    } cases[] = {{"a", " ", false}, {"a", "", false}, {"", "b", false}, {"a", "b", true}};
    for (const auto& c : cases) {
        fields[0]->SetText(c.a);
        fields[1]->SetText(c.b);
        // The button is read after a frame has passed, not straight after the text was set.
        Frames();
        EXPECT_EQ(button->isInteractive, c.on) << "'" << c.a << "' '" << c.b << "'";
    }
}

// On a phone the keyboard covers the popup's buttons: Yes takes no tap while it is up.
TEST_F(PopupInputs, YesWaitsWhileTheOnScreenKeyboardIsUp) {
    // Support for the keyboard is a static switch. The destructor turns it off even when a failed
    // ASSERT leaves the test early.
    struct KeyboardGuard {
        KeyboardGuard() { Engine::TouchScreenKeyboard::SetSupported(true); }
        ~KeyboardGuard() { Engine::TouchScreenKeyboard::SetSupported(false); }
    } keyboard;
    popups->ShowInput(
        "Name", [] {}, nullptr, PopupPriority::Normal);
    Frames(3);
    Engine::Button* yes = popups->YesButton.Get();
    ASSERT_TRUE(yes && yes->gameObject()->activeInHierarchy());
    EXPECT_TRUE(yes->interactable());

    // A real tap at the field's place is used, as focus gained by touch is what should bring the
    // keyboard up.
    const auto field = Engine::Testing::ScreenPointOf(popups->InputField->gameObject());
    ASSERT_TRUE(field);
    Engine::Testing::TapAt(*field);
    Frames(2);
    ASSERT_TRUE(popups->InputField->isFocused());
    ASSERT_TRUE(Engine::TouchScreenKeyboard::visible());
    EXPECT_FALSE(yes->interactable()) << "the keyboard is up";

    // Yes must come back when the keyboard goes, without the popup being raised again.
    popups->InputField->DeactivateInputField(); // the keyboard goes down
    Frames();
    EXPECT_FALSE(Engine::TouchScreenKeyboard::visible());
    EXPECT_TRUE(yes->interactable());
}

// Parsing needs no engine objects, so this is a plain test without the fixture. The bad lines
// cover a missing or unclosed quote, a missing, worded or negative time, an unknown word and extra
// arguments.
TEST(ScriptParse, RefusesLinesThatAreNotSteps) {
    for (const char* bad : {"tap OK", "tap \"OK", "wait", "wait soon", "wait -1", "until \"x\"", "jump",
                            "back now", "unlocked 2"}) {
        // The bad line is placed second, after a good one, so the error has to name the line
        // itself and not just the first.
        std::string error;
        EXPECT_FALSE(UIScript::Parse(std::string("wait 1\n") + bad, &error)) << bad;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
    auto steps = UIScript::Parse("tap \"Play now\"\r\n\n  back\nwait 0.5\nuntil \"screen pop\" 3\n", nullptr);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].text, "Play now");
    EXPECT_EQ((*steps)[3].seconds, 3.0f);
    EXPECT_EQ((*steps)[3].line, 5);
}

} // namespace
