// The simple popups' waits for a running tutorial, the OK lock and the character filter of their
// text fields, and the framed popups whose frame takes the content's height.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "core/ScenicExtensions.h"
#include "ui/UIAssets.h"
#include "ui/lists/FlexBlocksController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/widgets/MatchRectSize.h"

using namespace ScreensTest;
using OrvCore::PopupPriority;
using OrvCore::SimplePopupController;

namespace {

// The chrome as far as the popups ask it: whether a tutorial runs, and the locked-menu notices.
class FakeChrome final : public ScreenChrome {
public:
    bool tutorialActive = false;
    // Keeps the notices in the order they were asked for, so a test can check both the number and
    // the menu named.
    std::vector<MenuType> lockedNotices;
    bool IsAnyTutorialActive() override { return tutorialActive; }
    void ShowLockedMenuNotice(MenuType type) override { lockedNotices.push_back(type); }
};

// Loose textures as asked for, by image.
class RecordingAssets final : public UIAssets {
public:
    std::vector<std::pair<std::string, Engine::Image*>> loads;
    // The callback is ignored, so no picture ever arrives; tests see the request and the image it
    // was meant for.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.emplace_back(path, image);
    }
};

// Adds a fake chrome to the common fixture. It is installed after the base has been set up and
// removed before the base is taken down, and as a member it outlives the time it is installed.
class PopupWaits : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        ScreenChrome::Install(&chrome);
    }
    void TearDown() override {
        ScreenChrome::Install(nullptr);
        ScreensFixture::TearDown();
    }
    // The title of the popup on screen, or an empty text when the priority is None or there is no
    // current record. Both are checked, so a record left over after closing is not taken for a
    // popup that shows.
    std::string Shown() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == PopupPriority::None || !data ? "" : data->Title;
    }
    FakeChrome chrome;
};

using SimplePopupAfterTutorial = PopupWaits;
using SimplePopupOKLock = PopupWaits;

// Two requests made during a tutorial are held back outside the normal queue. Once it ends, the
// message shows and the prompt queues behind it, so the order of the requests is kept. Either wait
// leaves one journey entry.
TEST_F(SimplePopupAfterTutorial, AMessageAndAPromptWaitUntilTheTutorialEnds) {
    chrome.tutorialActive = true;
    bool closed = false;
    popups->ShowMessageAfterTutorial("!!REWARD_TITLE", "!!REWARD_BODY", false, [&] { closed = true; });
    std::string answer;
    popups->ShowPromptAfterTutorial(
        "!!ASK_TITLE", "Go on?", [&] { answer = "yes"; }, [&] { answer = "no"; });
    Frames(5);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(popups->Waiting(PopupPriority::Normal).empty()) << "nothing is even queued while it runs";
    chrome.tutorialActive = false;
    // Both waits have to notice the end of the tutorial within these two frames.
    Frames(2);
    EXPECT_EQ(Shown(), "!!REWARD_TITLE");
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(popups->Waiting(PopupPriority::Normal).size(), 1u);
    EXPECT_EQ(popups->Waiting(PopupPriority::Normal)[0]->Title, "!!ASK_TITLE");
    EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_OK"));
    EXPECT_TRUE(closed);
    // No frame is stepped between the tap and this check, so closing the message brings up the
    // queued prompt at once.
    EXPECT_EQ(Shown(), "!!ASK_TITLE");
    EXPECT_TRUE(Engine::Testing::TapButton("!!NO"));
    EXPECT_EQ(answer, "no");
    EXPECT_EQ(JourneyWith("popup wait"), (std::vector<std::string>{"popup wait tutorial !!REWARD_TITLE",
                                                                    "popup wait tutorial !!ASK_TITLE"}));
}

TEST_F(SimplePopupAfterTutorial, WithoutATutorialThePopupShowsAtOnceAndTheErrorSoundPlaysFirst) {
    std::vector<std::string> order;
    // The hook notes what is on screen at the moment it is called. Nothing after the words means
    // that the popup was not yet showing when the sound played.
    SimplePopupController::errorSound = [&] { order.push_back("sound while " + Shown()); };
    popups->ShowMessageAfterTutorial("Oops", "", true);
    // The hook is static and refers to a local list, so it is cleared as soon as the call is over.
    SimplePopupController::errorSound = nullptr;
    EXPECT_EQ(Shown(), "Oops");
    EXPECT_EQ(order, std::vector<std::string>{"sound while "});
    EXPECT_TRUE(JourneyWith("popup wait").empty());
}

// The lock takes effect through the menu given with it. With None the OK button works as usual and
// runs its callback; with a real menu it shows that menu's notice, writes a journey entry and
// leaves the popup open.
TEST_F(SimplePopupOKLock, LockedWithAMenuOKReportsItAndOnlyNoOrCloseClose) {
    struct Case {
        const char* name;
        MenuType menu;
        bool closesOnOK;
    };
    const Case cases[] = {
        {"locked with None", MenuType::None, true},
        {"locked with Roster", MenuType::Roster, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake chrome lives for the whole test, so notices from an earlier case are dropped
        // first.
        chrome.lockedNotices.clear();
        bool ok = false;
        popups->ShowMessage("Locked", "", [&] { ok = true; });
        // The lock goes on after the popup is shown, because it belongs to the popup on screen and
        // is cleared when that one closes.
        popups->LockOKButton(true, c.menu);
        // The tap must land in both cases: a locked button still takes taps, and it is the answer
        // to them that changes.
        EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_OK"));
        EXPECT_EQ(ok, c.closesOnOK);
        EXPECT_EQ(Shown(), c.closesOnOK ? "" : "Locked");
        if (!c.closesOnOK) {
            EXPECT_EQ(chrome.lockedNotices, std::vector<MenuType>{c.menu});
            EXPECT_EQ(JourneyWith("popup ok"), std::vector<std::string>{"popup ok locked Roster"});
            popups->OnClickClose(); // the frame's close still closes, and clears the lock
            EXPECT_EQ(Shown(), "");
            EXPECT_FALSE(popups->IsOKButtonLocked());
        } else {
            EXPECT_TRUE(chrome.lockedNotices.empty());
        }
    }
}

TEST_F(SimplePopupOKLock, APromptsNoStillAnswersAndTheNextPopupIsUnlocked) {
    std::string answer;
    popups->ShowPrompt(
        "Ask", "", [&] { answer = "yes"; }, [&] { answer = "no"; });
    popups->LockOKButton(true, MenuType::Store);
    // The tap reaches the button, but with the lock on neither callback runs and the prompt stays,
    // so its No can still be tapped afterwards.
    EXPECT_TRUE(Engine::Testing::TapButton("!!YES"));
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(Engine::Testing::TapButton("!!NO"));
    EXPECT_EQ(answer, "no");
    // Nothing unlocks the button by hand here; answering the prompt has to be enough for the next
    // popup's OK to work.
    popups->ShowMessage("Next", "", [&] { answer = "next"; });
    EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_OK"));
    EXPECT_EQ(answer, "next");
}

// Zero means that the character is dropped. The table sits on the edges of the range: 0xD7FF and
// 0xE000 pass, while 0xD800 to 0xDFFF are refused. From 0x10000 up a character needs a pair of
// surrogates in UTF-16, so those are refused whole. No popup is needed, since the filter is called
// as a static function.
TEST(TextEntrySurrogates, EverySurrogateAndEveryPairedCharacterIsRefused) {
    struct Case {
        char32_t in;
        char32_t out;
    };
    const Case cases[] = {
        {U'a', U'a'},        {0x00E9, 0x00E9}, {0xFFFD, 0xFFFD}, {0xD7FF, 0xD7FF}, {0xD800, 0},
        {0xD83D, 0},         {0xDE00, 0},      {0xDFFF, 0},      {0xE000, 0xE000}, {0x1F600, 0},
        {0x10000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimplePopupController::ValidateTextEntry("", 0, c.in), c.out) << std::hex << unsigned(c.in);
    }
}

TEST_F(PopupWaits, BothInputFieldsDropAnEmojiTypedBetweenLetters) {
    // An input configuration is given for both fields, so that the second field is there to be
    // typed into as well.
    popups->ShowInput(
        "Names", [] {}, nullptr, PopupPriority::Normal, std::nullopt, std::nullopt, OrvCore::InputFieldConfig{},
        OrvCore::InputFieldConfig{});
    Frames();
    for (Engine::InputField* field : {popups->InputField.Get(), popups->SecondaryInputField.Get()}) {
        ASSERT_TRUE(Engine::Testing::Tap(field->gameObject()));
        Frames();
        // The text is UTF-8: a, a four-byte emoji, a two-byte accented e, and b. The accented
        // letter has to survive, so the filter works on characters and not on bytes. The b stands
        // in a literal of its own because it would otherwise be read as a further digit of the hex
        // escape.
        Engine::Input::TypeText("a\xF0\x9F\x98\x80\xC3\xA9" "b");
        Frames(2);
        EXPECT_EQ(field->text(), "a\xC3\xA9" "b");
    }
}

// The custom data can hold any type. A picture list makes the popup load its pictures, while the
// plain number 42 given to the second message is ignored, which leaves the image hidden and the
// count of loads unchanged.
TEST_F(PopupWaits, AMessageLoadsItsPicturesAndShowsItsImageOnlyWhenOneTargetsIt) {
    RecordingAssets assets;
    UIAssets::Install(&assets);
    OrvCore::CustomDataObject pictures;
    pictures.odlImageDataSets.push_back({"UI/Rewards/Crate", popups->img_ODL});
    // This entry names no image to fill, so it must be skipped: two entries, one load.
    pictures.odlImageDataSets.push_back({"UI/Rewards/Missing", {}});
    popups->ShowMessage("Prize", "", nullptr, "OK", PopupPriority::Normal, false, false, nullptr, pictures);
    EXPECT_TRUE(popups->img_ODL->gameObject()->activeSelf());
    ASSERT_EQ(assets.loads.size(), 1u);
    EXPECT_EQ(assets.loads[0].first, "UI/Rewards/Crate");
    EXPECT_EQ(assets.loads[0].second, popups->img_ODL.Get());
    // Closes the first message, so that the next one shows at once and is not left waiting in the
    // queue.
    EXPECT_TRUE(Engine::Testing::TapButton("OK"));
    popups->ShowMessage("Plain", "", nullptr, "OK", PopupPriority::Normal, false, false, nullptr, 42);
    EXPECT_FALSE(popups->img_ODL->gameObject()->activeSelf());
    EXPECT_EQ(assets.loads.size(), 1u);
    // The recorder is a local object, so it is taken out before the test returns.
    UIAssets::Install(nullptr);
}

// The shorter forms hand their custom data and texts on as the full form does: the callback
// message loads its picture, the input kinds keep theirs on the record, and the OK-only input
// names its cancel text (the layout shows no cancel button, "!!BUTTON_CANCEL" when none is given).
TEST_F(PopupWaits, TheShorterFormsKeepTheirCustomDataAndTexts) {
    RecordingAssets assets;
    UIAssets::Install(&assets);
    OrvCore::CustomDataObject pictures;
    pictures.odlImageDataSets.push_back({"UI/Rewards/Crate", popups->img_ODL});
    bool answered = false;
    popups->ShowMessage(
        "Prize", "", [&] { answered = true; }, PopupPriority::Normal, false, pictures);
    EXPECT_TRUE(popups->img_ODL->gameObject()->activeSelf());
    EXPECT_EQ(assets.loads.size(), 1u);
    EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_OK"));
    Frames(3);
    EXPECT_TRUE(answered);
    UIAssets::Install(nullptr);

    // Reads the whole number kept with the popup on screen, or -1 when there is no popup or the
    // data has another type. The pointer form of any_cast gives null on a wrong type where the
    // other form would throw. The handle is held while the number is read.
    const auto heldData = [&]() -> int {
        OrvCore::PopupHandle shown = popups->currentPopupData();
        const int* held = shown ? std::any_cast<int>(&shown->CustomData) : nullptr;
        return held ? *held : -1;
    };
    popups->ShowInput("Two", nullptr, nullptr, PopupPriority::Normal, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, 7);
    Frames();
    EXPECT_EQ(heldData(), 7);
    // Takes the popup away without an answer, so that the next input is not queued behind it.
    popups->RemovePopup(popups->currentPopupData());
    Frames(3);

    const struct Case {
        std::optional<std::string> cancelText;
        std::string expected;
    } cases[] = {{std::nullopt, "!!BUTTON_CANCEL"}, {std::string("Later"), "Later"}};
    for (const Case& c : cases) {
        popups->ShowInputNoCancel("One", nullptr, PopupPriority::Normal, std::nullopt, c.cancelText,
                                  std::nullopt, OrvCore::InputFieldConfig{5, std::string()}, 9);
        Frames();
        OrvCore::PopupHandle shown = popups->currentPopupData();
        ASSERT_TRUE(shown);
        // The cancel text is kept on the record although no button shows it, so it is read from
        // there and not from the screen.
        EXPECT_EQ(shown->NoButtonText, c.expected);
        // The configuration for the second field comes through this form too, even though its
        // limit and empty text are all that was given.
        EXPECT_TRUE(shown->secondaryInputConfig.has_value());
        EXPECT_EQ(heldData(), 9);
        EXPECT_FALSE(popups->NoButton->gameObject()->activeInHierarchy()) << "no cancel on screen";
        popups->RemovePopup(shown);
        world.StepSeconds(1.1f); // the OK-only popup holds the input for its first second
    }
}

// --- framed popups that take their content's height ---------------------------------------------

class FlexScreen : public PopupContentScreen {
public:
    void Setup() override {}
    // Flexible content is switched on before the base routine runs, so the setting is already
    // there when the push does its work. The builder has set the flag by then. The base routine is
    // awaited last and takes over the info, which must not be used after that.
    Engine::Routine PushRoutine(InfoPtr info) override {
        if (flex) {
            SetFlexContentOn();
        }
        co_await UIScreen::PushRoutine(std::move(info));
    }
    bool flex = false;
    Engine::Ref<FlexBlocksController> blocks;
    // The second block of the column, 200 high, which a test can collapse.
    Engine::Ref<Engine::GameObject> extra;
};

// Pushes a popup with a measured column of content and reads the height its frame's panel ends up
// with, with flexible content on or off.
class FramedPopupFlex : public ScreensFixture {
protected:
    // A popup whose content is a column of two blocks of 150 and 200 (the second can collapse).
    FlexScreen* Push(bool flex) {
        // The name depends on the flag alone, which is enough as each test pushes one popup.
        const std::string name = flex ? "test_flex" : "test_fixed";
        Engine::Resources::RegisterTemplate("Test/" + name, [flex] {
            Engine::GameObject* root = ScreenLayout::ScreenRoot("Flex");
            Engine::GameObject* frameRoot = ScreenLayout::Fill("FrameRoot", root->transform());
            Engine::GameObject* content = ScreenLayout::Box("Content", root->transform(), {0, 0}, {800, 100});
            // The group takes the heights from the blocks' layout elements and does not stretch
            // them to fill spare room. The fitter then gives the content the sum, 150 + 200 = 350,
            // in place of the 100 it was made with.
            auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
            column->SetChildControlHeight(true);
            column->SetChildForceExpandHeight(false);
            content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
                Engine::ContentSizeFitter::FitMode::PreferredSize);
            auto* controller = content->AddComponent<FlexBlocksController>();
            for (float height : {150.0f, 200.0f}) {
                Engine::GameObject* block = ScreenLayout::Box("Block", content->transform(), {0, 0}, {800, height});
                // The same height is given as minimum, preferred and shown height, so a block that
                // is open has one definite size and the sums in the tests stay exact.
                auto* element = block->AddComponent<Engine::LayoutElement>();
                element->SetMinHeight(height);
                element->SetPreferredHeight(height);
                block->AddComponent<Engine::CanvasGroup>();
                FlexBlock entry;
                entry.FlexObject.Reset(block);
                entry.showMinHeight = entry.showPreferredHeight = height;
                controller->flexBlocks.push_back(entry);
            }
            auto* screen = root->AddComponent<FlexScreen>();
            screen->frameRoot.Reset(frameRoot);
            screen->contentRoot.Reset(content);
            screen->flex = flex;
            screen->blocks.Reset(controller);
            // Taken from the controller's list and not from the loop, so it is the very object the
            // controller will look for when asked to collapse it.
            screen->extra = controller->flexBlocks[1].FlexObject;
            return root;
        });
        UIPrefabs::Paths[name] = "Test/" + name;
        manager->QueuePush(name);
        Settle();
        // Further frames after the push give the layout time to carry the content's height through
        // to the frame.
        Frames(4);
        return dynamic_cast<FlexScreen*>(manager->TopScreen());
    }
    static float PanelHeight(FlexScreen* screen) {
        return RectTransformExtensions::GetHeight(
            dynamic_cast<Engine::RectTransform*>(screen->popupFrame->framePanel->transform()));
    }
};

// Checks the panel's height before and after a block collapses. The frame adds the same 170 around
// the content both times, so losing the 200 block takes it from 520 to 320.
TEST_F(FramedPopupFlex, AFlexiblePopupTakesItsContentsHeightAndFollowsItsBlocks) {
    FlexScreen* screen = Push(true);
    ASSERT_TRUE(screen && screen->popupFrame);
    // With no minimum height the frame can become smaller than its usual size; any minimum above
    // the content's 350 would hold it open.
    EXPECT_EQ(screen->popupFrame->contentLayout->minHeight(), 0.0f);
    // The content's 350, the 140 above it for the title and the 30 below.
    EXPECT_FLOAT_EQ(PanelHeight(screen), 520.0f);
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetWidth(
                        dynamic_cast<Engine::RectTransform*>(screen->popupFrame->framePanel->transform())),
                    940.0f);
    screen->blocks->SetFlexState(screen->extra.Get(), false);
    Frames(); // the change applies on the next frame, locking input while it animates
    EXPECT_TRUE(InputLock::IsLocked());
    // The input lock lasts as long as the animation, so its release marks the moment from which
    // the final height can be read, after a few frames for the layout.
    world.StepUntil([&] { return !InputLock::IsLocked(); }, 60);
    Frames(4);
    EXPECT_FALSE(screen->extra->activeSelf());
    EXPECT_FLOAT_EQ(PanelHeight(screen), 320.0f);
    // The title bar stays at the frame's top.
    auto* bar = dynamic_cast<Engine::RectTransform*>(screen->popupFrame->bottomBar->transform());
    // Anchored to the top edge, the bar moves with that edge when the panel's height changes.
    EXPECT_FLOAT_EQ(bar->anchorMin().y, 1.0f);
}

// The same 350 of content leaves the panel at its full 1000, since nothing asked the frame to
// follow it.
TEST_F(FramedPopupFlex, APopupThatIsNotFlexibleKeepsTheFramesHeight) {
    FlexScreen* screen = Push(false);
    ASSERT_TRUE(screen && screen->popupFrame);
    EXPECT_FLOAT_EQ(PanelHeight(screen), 1000.0f);
    EXPECT_EQ(screen->popupFrame->contentLayout->minHeight(), 860.0f);
    // Turning flexible content off on a popup that never had it must leave the sizer disabled.
    screen->SetFlexContent(false);
    EXPECT_FALSE(screen->popupFrame->panelSizer->enabled());
}

} // namespace
