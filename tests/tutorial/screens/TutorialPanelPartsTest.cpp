// The panel's portrait per step, its swipe hint, the glow of its finger and the darkening behind
// highlights.
#include "TutorialScreenFixture.h"

#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "gear/economy/CurrencyDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "tutorial/presentation/TutorialPanel.h"

namespace {

using namespace ScreensTest;

// Steps that name a picture, a speaker, both, a speaker no character has, and neither.
constexpr const char* kPortraitSteps = R"json([
  {"State": "P1", "Block": "P", "PopupType": "Stay", "Text": "a", "Tex": "Guide"},
  {"State": "P2", "PopupType": "Stay", "Text": "b", "ActorGroupID": "G"},
  {"State": "P3", "PopupType": "Stay", "Text": "c", "ActorGroupID": "G", "Tex": "Other"},
  {"State": "P4", "PopupType": "Stay", "Text": "d", "ActorGroupID": "Nobody"},
  {"State": "P5", "PopupType": "Stay", "Text": "e"},
  {"State": "P6", "PopupType": "Finger", "TargetObjectName": "Button", "HighlightObjectName": "Button",
   "DarkenBackground": true, "EndState": true}
])json";

// The base fixture gets the step table through its constructor, and SetUp adds the data the
// portrait lookup needs. The rows form a chain: character G_1 names group G in e8, group G names
// Look_1 in d1, and look Look_1 has Speaker in a7. Step P2 names G as its speaker, so its picture
// path must end in Speaker. Renaming an ID in one row without the others breaks P2.
class TutorialPanelParts : public TutorialScreenFixture {
protected:
    TutorialPanelParts() : TutorialScreenFixture(kPortraitSteps) {}
    void SetUp() override {
        TutorialScreenFixture::SetUp();
        using TableRows::Reload;
        Reload(CharacterGemDataManager::Instance(),
               R"([{"ObstacleID": "Gem_1", "ObstacleType": "CharacterGem_Basic"}])");
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "A", "LinkCategory": "Era"}])");
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue"}])");
        Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "Passive_1"}])");
        Reload(SkinDataManager::Instance(), "[]");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a4": "kit", "a7": "Speaker"}])");
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "sn": "!!SHORT_G", "d1": "Look_1"}])");
        CharacterLevelDataManager::Instance().Unload();
        Reload(CharacterDataManager::Instance(), R"([{"ID": "G_1", "a0": "1", "e8": "G"}])");
    }
    // The three tables that hold the speaker chain are unloaded in the reverse of the order SetUp
    // fills them, before the base class takes down its own part.
    void TearDown() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        TutorialScreenFixture::TearDown();
    }
    // The image is picked by the panel's current popup type, so the answer belongs to the layout
    // of the step now showing. Call it after the step has had its frames, and call it again for
    // each step rather than keeping the pointer.
    Engine::Image* Portrait() const {
        return panel->CharacterSpritesForLowEnd[static_cast<std::size_t>(panel->mPopupType)].Get();
    }
};

TEST_F(TutorialPanelParts, EachStepShowsItsOwnPictureOrElseItsSpeakersPortrait) {
    // The path is compared with the whole loaded file name. The header is a localization key, and
    // an empty one means the header text must be empty too.
    struct Case {
        const char* state;
        const char* path;
        bool shown;
        const char* header;
    };
    // The rows must stay in the order of the step table, because one running block walks through
    // them. P4 also depends on the row before it: its speaker is unknown, so the picture stays at
    // the Other that P3 loaded, while the header is cleared.
    const Case cases[] = {
        {"P1", "UI/WrestlersPortraitBig/Guide", true, ""},
        {"P2", "UI/WrestlersPortraitBig/Speaker", true, "!!SHORT_G"}, // the speaker's short name
        {"P3", "UI/WrestlersPortraitBig/Other", true, "!!SHORT_G"},   // the row's own picture wins
        {"P4", "UI/WrestlersPortraitBig/Other", true, ""}, // no character speaks for that group: unchanged
        {"P5", "", false, ""},
    };
    ASSERT_TRUE(TutorialController::StartTutorialBlock("P", false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Frames(2);
        ASSERT_TRUE(TutorialController::IsStateActive(c.state));
        EXPECT_EQ(panel->loadedPortraitFilename, c.path);
        // The expected header goes through the same lookup as the panel's text, so the check holds
        // whether or not the key has a translation. An empty key is not looked up; it stands for
        // an empty string.
        EXPECT_EQ(panel->mCurrentPopupTextHeader->text(), *c.header ? OrvCore::OrvLocalization::Get(c.header) : std::string());
        ASSERT_NE(Portrait(), nullptr);
        // A step without a picture must have its image switched off. For the other rows the loaded
        // file name is the check.
        if (!c.shown) {
            EXPECT_FALSE(Portrait()->enabled()) << "no portrait, no image";
        }
        // Moves the block on to the state of the next row. After P5 this leaves P6 current, and
        // the loop ends there.
        TutorialController::AdvanceTutorialState();
    }
}

TEST_F(TutorialPanelParts, TheSwipeHintShowsOverItsObjectsAndGoesWithTheTutorial) {
    Engine::GameObject* a = Engine::GameObject::Create("A", root->transform());
    Engine::GameObject* b = Engine::GameObject::Create("B", root->transform());
    ASSERT_NE(panel->chev.Get(), nullptr);
    EXPECT_FALSE(panel->IsChevronVisible());
    TutorialController::ShowChevron({a, b}, true);
    EXPECT_TRUE(panel->IsChevronVisible());
    TutorialController::ShowChevron({}, true);
    EXPECT_FALSE(panel->IsChevronVisible()) << "nothing to point at hides it";

    // The empty list above hid the hint, so it is shown again before the hand is switched off.
    // This has to happen before a block starts: without an active step SetHandVisible leaves the
    // hint alone, and with one it hides it.
    TutorialController::ShowChevron({a, b}, false);
    TutorialController::SetHandVisible(false);
    EXPECT_TRUE(panel->IsChevronVisible()) << "no step runs, so the controller leaves it";
    ASSERT_TRUE(TutorialController::StartTutorialBlock("P", false));
    TutorialController::SetHandVisible(false);
    EXPECT_FALSE(panel->IsChevronVisible());
    // The hint comes back without a second ShowChevron call, so hiding it along with the hand does
    // not lose it.
    TutorialController::SetHandVisible(true);
    EXPECT_TRUE(panel->IsChevronVisible());
    TutorialController::StopTutorial();
    EXPECT_FALSE(panel->IsChevronVisible()) << "a stopped tutorial points at nothing";
}

TEST_F(TutorialPanelParts, AFingerGlowsAfterItsFirstWaitAndTheDarkeningFadesInAndOut) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("P", false));
    // Jumps over P1 to P5 to the one finger step of the table, which also names a highlight and
    // asks for the dark background. That lets one step serve both the glow and the fader checks.
    TutorialController::AdvanceToState("P6");
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("P6"));
    ASSERT_TRUE(panel->FXIconFingerGlowObject && panel->FXIconFingerGlow);
    EXPECT_FALSE(panel->FXIconFingerGlowObject->activeSelf()) << "not before its wait";
    // The division is cut to whole frames, which can lose almost one frame. The extra 0.1 s covers
    // that: at 60 frames a second, for example, it would add six frames. The wait is read from the
    // panel, so changing it does not break the test.
    Frames(static_cast<int>((panel->FXIconFingerGlowInitialWait + 0.1f) / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->FXIconFingerGlowObject->activeSelf());
    EXPECT_EQ(panel->FXIconFingerGlow->currentState(), TutorialPanel::kFingerGlowState);

    ASSERT_TRUE(panel->highlightFader);
    EXPECT_TRUE(panel->IsBackgroundDark());
    EXPECT_TRUE(panel->highlightFader->activeSelf());
    // P6 is the block's end state, so advancing leaves no active state at once. The fader object
    // is still on at that moment, because the fade needs frames to run; half a second later it
    // must be off.
    TutorialController::AdvanceTutorialState();
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_TRUE(panel->highlightFader->activeSelf()) << "fading out";
    Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->highlightFader->activeSelf());
}

// The tree is Holder, which draws nothing, then the painted Card, with Art and the button Press
// under it. From Art the search passes Card and stops at Holder. From the label it stops at the
// button, although Holder lies further up, so a button wins over an ancestor that draws nothing. A
// null object gives null.
TEST_F(TutorialPanelParts, TheNonUIParentOfAnObjectIsItsButtonOrTheFirstAncestorThatDrawsNothing) {
    using namespace ScreenLayout;
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", root->transform());
    Engine::GameObject* card = Box("Card", holder->transform(), {0, 0}, {100, 100});
    Paint(card, Engine::Color::white());
    Engine::GameObject* art = Box("Art", card->transform(), {0, 0}, {50, 50});
    Paint(art, Engine::Color::white());
    Engine::Button* button = MakeButton("Press", card->transform(), {0, 0}, {50, 50}, "Press");
    // Relies on MakeButton placing the label as the button's first child.
    Engine::GameObject* label = button->gameObject()->transform()->GetChild(0)->gameObject();
    struct Case {
        const char* name;
        Engine::GameObject* object;
        Engine::GameObject* parent;
    };
    const Case cases[] = {
        {"drawn, under drawn parents", art, holder},
        {"a button is its own", button->gameObject(), button->gameObject()},
        {"inside a button", label, button->gameObject()},
        {"nothing", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TutorialPanel::FindNonUIParent(c.object), c.parent);
    }
}

TEST_F(TutorialPanelParts, AHandPlaysOnlyTheAnimationOfItsType) {
    using Type = TutorialPanel::HandAnimationType;
    Engine::GameObject* hand = ScreenLayout::Box("Hand", root->transform(), {0, 0}, {100, 100});
    Engine::GameObject* art = ScreenLayout::Box("Art", hand->transform(), {0, 0}, {100, 100});
    // Switched off beforehand so that the check at the end proves StartAnimation turned it on. Art
    // must be created before the parts, since the view shows the hand's first child.
    art->SetActive(false);
    auto* view = hand->AddComponent<TutorialHandPointerView>();
    // A tween's place in the list ties it to a hand type: the type's number is the index of the
    // tween that must play. The tweens therefore have to be added in that order.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* part = ScreenLayout::Box("Part" + std::to_string(i), hand->transform(), {0, 0}, {10, 10});
        view->mHandPointerTweens.emplace_back(
            ScreenLayout::Fade(part, hand->transform(), "Tween" + std::to_string(i), true, 1.0f, false));
    }
    // Running two types in a row on the same view also shows that the tween of the earlier type
    // stops when the next one starts.
    for (Type type : {Type::TapEnhancedTopToBottom, Type::Classic}) {
        SCOPED_TRACE(static_cast<int>(type));
        view->StartAnimation(type);
        Frames(2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view->mHandPointerTweens[i]->AnyTweenPlaying(), i == static_cast<int>(type)) << i;
        }
        EXPECT_EQ(view->mHandAnimationType, type);
        EXPECT_TRUE(art->activeSelf()) << "the hand's first child shows";
    }
}

// The panel's own hand animates by the step's hand type, and so does every copy made from it for
// a step with several targets.
TEST_F(TutorialPanelParts, ThePanelsHandAndItsCopiesPlayTheAnimationOfTheirType) {
    ASSERT_TRUE(panel->PointerObject);
    auto* templateView = panel->PointerObject->GetComponent<TutorialHandPointerView>();
    ASSERT_NE(templateView, nullptr);
    ASSERT_EQ(templateView->mHandPointerTweens.size(), 3u);
    ASSERT_GT(panel->PointerObject->childCount(), 0);
    EXPECT_NE(panel->PointerObject->GetChild(0)->GetComponent<Engine::Image>(), nullptr)
        << "the first child is the hand's picture";
    // The index chooses the hand and the group is the one tween that must play on it. The first
    // two rows use the same hand, so the second also proves that group 0 stops once group 2 plays.
    // The last row needs a second hand.
    const struct {
        const char* name;
        int index;
        int group;
    } cases[] = {{"Classic", 0, 0}, {"TapEnhancedTopToBottom", 0, 2}, {"TapEnhancedBottomToTop", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(panel->SetHandAnimation(c.name, c.index));
        Frames(2);
        Engine::Transform* hand = panel->PointerObjects.at(std::size_t(c.index)).Get();
        auto* view = hand->GetComponent<TutorialHandPointerView>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->mHandPointerTweens.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(view->mHandPointerTweens[i]);
            EXPECT_EQ(view->mHandPointerTweens[i]->AnyTweenPlaying(), i == c.group) << i;
            // A copied view has to refer to tweens under its own hand. If it still held those of
            // the hand it was copied from, starting the copy would animate the other hand instead.
            EXPECT_TRUE(view->mHandPointerTweens[i]->transform()->IsChildOf(hand)) << "the hand's own tweens";
        }
        EXPECT_TRUE(hand->GetChild(0)->gameObject()->activeSelf());
    }
}

// The skip prompt is raised above the panel while it asks and goes back when it is answered; a
// popup canvas already above the panel is left where it is.
TEST_F(TutorialPanelParts, TheSkipPromptDrawsAboveThePanelUntilItIsAnswered) {
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    segmentation.IsReady = true;
    segmentation.FeatureGates = {"tutorial_skip"};
    TableRows::Reload(FeatureGateDataManager::Instance(), R"([{"id": "chatV2", "a": false, "f": false}])");
    auto* canvas = popups->GetComponent<Engine::Canvas>();
    ASSERT_TRUE(canvas);
    // Kept so that the canvas gets its own order back at the end, after the test has set it to 5
    // and then to 1000.
    const int own = canvas->sortingOrder;
    canvas->sortingOrder = 5;
    panel->OnClickSkipTutorial();
    Frames(2);
    ASSERT_TRUE(popups->IsActive());
    EXPECT_EQ(canvas->sortingOrder, TutorialPanel::kSkipPromptSortingOrder);
    popups->OnClickNo();
    Frames(2);
    EXPECT_EQ(canvas->sortingOrder, 5) << "cancelling puts it back";

    // An order of 1000 is already above the panel, so the prompt must neither lower it to its own
    // order when it opens nor change it when it is answered.
    canvas->sortingOrder = 1000;
    panel->OnClickSkipTutorial();
    Frames(2);
    EXPECT_EQ(canvas->sortingOrder, 1000);
    popups->OnClickNo();
    Frames(2);
    EXPECT_EQ(canvas->sortingOrder, 1000);
    canvas->sortingOrder = own;
    segmentation.FeatureGates.clear();
    FeatureGateDataManager::Instance().Unload();
}

// While the first run is incomplete and its skip is allowed, a step with text fades the skip
// button in, and passing the step fades it out.
TEST_F(TutorialPanelParts, TheSkipButtonFadesInWithAStepsTextAndOutWithTheStep) {
    // Each round sets the gate, resets the controller and loads the steps afresh, so the second
    // round does not inherit the first one's block. The completion flag is set after the reset, so
    // the reset cannot undo it.
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "skip allowed" : "skip not allowed");
        GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
        segmentation.IsReady = true;
        segmentation.FeatureGates = allowed ? std::vector<std::string>{"tutorial_skip"} : std::vector<std::string>{};
        TableRows::Reload(FeatureGateDataManager::Instance(), R"([{"id": "chatV2", "a": false, "f": false}])");
        TutorialController::ResetForTests();
        TutorialController::sFTUEComplete = false;
        TableRows::Reload(TutorialDataManager::Instance(), kPortraitSteps);
        ASSERT_TRUE(TutorialController::StartTutorialBlock("P", false));
        Frames(2);
        ASSERT_TRUE(panel->skipButtonRoot && panel->ShowSkipTweens && panel->HideSkipTweens);
        EXPECT_EQ(panel->skipButtonRoot->activeSelf(), allowed);
        if (!allowed) {
            continue;
        }
        // P1 and P2 both have text, so going from one to the other must not take the button away.
        TutorialController::AdvanceTutorialState();
        EXPECT_TRUE(panel->skipButtonRoot->activeSelf()) << "the next step with text keeps it";
        TutorialController::StopTutorial();
        // Stopping starts the hide tweens, and the button's root stays on while they play. It is
        // checked again after half a second, when the fade has switched it off.
        EXPECT_TRUE(panel->HideSkipTweens->AnyTweenPlaying());
        Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame));
        EXPECT_FALSE(panel->skipButtonRoot->activeSelf()) << "faded out and off";
    }
    // The gates, the gate table and the completion flag are shared by the whole process, so they
    // are cleared here to keep later tests from seeing them.
    GameSegmentationManager::Instance().FeatureGates.clear();
    FeatureGateDataManager::Instance().Unload();
    TutorialController::sFTUEComplete.reset();
}

} // namespace
