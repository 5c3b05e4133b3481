// The screen base: its transitions and focus root, the one close per push, how a screen is made
// from its template, and the screen info's copies, defaults and log.
#include "ScreensFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/util/Log.h"
#include "ui/screens/StackBaseController.h"

using namespace ScreensTest;

namespace {

class Plain : public UIScreen {
public:
    void Setup() override { ++setups; }
    int setups = 0;
};

class Section : public StackBaseController {
public:
    void Setup() override {}
};

class ScreenBase : public ScreensFixture {
protected:
    // A transition group of one position tween of the given length.
    static UITweenController* MakeTween(Engine::GameObject* parent, const std::string& name, float seconds) {
        Engine::GameObject* holder = ScreenLayout::Box(name, parent->transform(), {0, 0}, {10, 10});
        holder->SetActive(false); // the group collects its tween when it wakes
        auto* group = holder->AddComponent<UITweenController>();
        group->DisableInput = false;
        auto* tween = holder->AddComponent<TweenPosition>();
        tween->target.Reset(dynamic_cast<Engine::RectTransform*>(holder->transform()));
        tween->duration = seconds;
        tween->to = Engine::Vector3(0, -50, 0);
        holder->SetActive(true);
        return group;
    }
    // A screen with all four transitions and a focus root, not on the stack.
    Plain* MakeScreen() {
        Engine::GameObject* go = ScreenLayout::ScreenRoot("Screen");
        auto* screen = go->AddComponent<Plain>();
        focusRoot = ScreenLayout::Box("FocusRoot", go->transform(), {0, 0}, {500, 500});
        screen->hideFocusRoot.Reset(focusRoot);
        screen->IntroTween.Reset(MakeTween(go, "Intro", 0.2f));
        screen->OutroTween.Reset(MakeTween(go, "Outro", 0.2f));
        screen->FocusTween.Reset(MakeTween(go, "Focus", 0.2f));
        screen->LostFocusTween.Reset(MakeTween(go, "LostFocus", 0.2f));
        return screen;
    }
    // The focus root's state: active or not, and with a canvas group of this alpha (or none).
    void SetRoot(bool active, std::optional<float> alpha) {
        focusRoot->SetActive(active);
        if (auto* group = focusRoot->GetComponent<Engine::CanvasGroup>()) {
            Engine::Object::DestroyImmediate(group);
        }
        if (alpha) {
            focusRoot->AddComponent<Engine::CanvasGroup>()->SetAlpha(*alpha);
        }
    }
    Engine::GameObject* focusRoot = nullptr;
};

// Which transition plays for each state of the focus root; when none plays, a given completion
// runs at once and the focus root takes the state the transition would have left.
TEST_F(ScreenBase, ATransitionPlaysOnlyFromTheOtherShowStateElseItsCompletionRunsAtOnce) {
    struct Case {
        const char* name;
        bool show; // intro/focus, else outro/lost focus
        bool rootActive;
        std::optional<float> alpha;
        bool alreadyPlaying;       // the opposite pair's own transition runs already
        const char* expectPlaying; // the transition that plays, or null
    };
    const Case cases[] = {
        {"hide a shown root", false, true, 1.0f, false, "LostFocus"},
        {"hide a root with no canvas group", false, true, std::nullopt, false, nullptr},
        {"hide a transparent root", false, true, 0.0f, false, nullptr},
        {"hide a hidden root", false, false, 1.0f, false, nullptr},
        {"hide while the outro plays", false, true, 1.0f, true, nullptr},
        {"show a hidden root", true, false, 1.0f, false, "Focus"},
        {"show a half-faded root", true, true, 0.5f, false, "Focus"},
        {"show a fully shown root", true, true, 1.0f, false, nullptr},
        {"show a root with no canvas group", true, true, std::nullopt, false, nullptr},
        {"show while the intro plays", true, false, 1.0f, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plain* screen = MakeScreen();
        SetRoot(c.rootActive, c.alpha);
        if (c.alreadyPlaying) {
            (c.show ? screen->IntroTween : screen->OutroTween)->Play(false);
        }
        int done = 0;
        if (c.show) {
            screen->ActivateIntroFocusTween([&] { ++done; }, true);
        } else {
            screen->ActivateOutroLostTween([&] { ++done; }, true);
        }
        UITweenController* played = c.show ? screen->FocusTween.Get() : screen->LostFocusTween.Get();
        if (c.expectPlaying) {
            EXPECT_TRUE(played->AnyTweenPlaying());
            EXPECT_EQ(done, 0) << "the completion waits for the transition";
            Frames(30);
            EXPECT_EQ(done, 1);
        } else {
            EXPECT_FALSE(played->AnyTweenPlaying());
            EXPECT_EQ(done, 1);
            EXPECT_EQ(focusRoot->activeSelf(), c.show);
        }
        Engine::Object::DestroyImmediate(screen->gameObject());
    }
}

TEST_F(ScreenBase, WithoutACompletionNothingPlayedLeavesTheFocusRootAloneAndLosingFocusCanSkipTheTransition) {
    Plain* screen = MakeScreen();
    SetRoot(true, std::nullopt);
    screen->ActivateOutroLostTween(nullptr, true);
    EXPECT_TRUE(focusRoot->activeSelf());

    SetRoot(true, 1.0f);
    for (const char* what : {"PreventTweens", "TweenAutomatically off"}) {
        SCOPED_TRACE(what);
        screen->PreventTweens = std::string(what) == "PreventTweens";
        screen->TweenAutomatically = screen->PreventTweens; // each case turns off one of the two
        int done = 0;
        screen->OnLosingFocus([&] { ++done; });
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(screen->AnyOutroLostFocusTweensPlaying());
        EXPECT_TRUE(focusRoot->activeSelf());
    }
    screen->PreventTweens = false;
    screen->TweenAutomatically = true;
    int done = 0;
    screen->OnLosingFocus([&] { ++done; });
    EXPECT_TRUE(screen->LostFocusTween->AnyTweenPlaying());
    EXPECT_EQ(done, 0);
    Frames(30);
    EXPECT_EQ(done, 1);
}

// A second close before the pop queues nothing more; the next push of the kept instance lets it
// close again.
TEST_F(ScreenBase, AScreenClosesOncePerPush) {
    RegisterScreen<Probe<1>>("screen_a");
    RegisterScreen<Probe<2>>("screen_b");
    manager->QueuePush("screen_a");
    Settle();
    manager->QueuePush("screen_b");
    Settle();
    UIScreen* b = manager->TopScreen();
    b->destroyOnPop = false;
    b->CloseScreen();
    b->CloseScreen();
    EXPECT_EQ(manager->QueueCount(), 1);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"screen_a"});
    manager->QueuePush("screen_b");
    Settle();
    ASSERT_EQ(manager->TopScreen(), b);
    b->CloseScreen();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"screen_a"});
}

// A copy of a template: its canvases move to the UI camera's layer, it is set up unless made
// deactivated, and a template without a canvas is reported.
TEST_F(ScreenBase, CreatingAScreenBindsItsCanvasesToThePopupCameraAndSetsItUpUnlessDeactivated) {
    Engine::GameObject::Find("PopupCamera")->layer = 5;
    Engine::GameObject* tree = ScreenLayout::ScreenRoot("Tree");
    Engine::GameObject* child = ScreenLayout::Box("Child", tree->transform(), {0, 0}, {10, 10});
    auto* prefab = tree->AddComponent<Plain>();
    prefab->m_PrefabShortName = "screen_tree";
    tree->SetActive(false);

    Engine::LogCapture log;
    auto* made = static_cast<Plain*>(UIScreen::Create(prefab, false));
    EXPECT_TRUE(log.Contains("UIScreen.Create() screen_tree, deactivate: False"));
    EXPECT_EQ(made->m_PrefabShortName, "screen_tree");
    EXPECT_EQ(made->setups, 1);
    EXPECT_TRUE(made->HasBeenSetup);
    EXPECT_EQ(made->gameObject()->layer, 5);
    EXPECT_EQ(made->gameObject()->transform()->GetChild(0)->gameObject()->layer, 5);
    EXPECT_EQ(child->layer, 0) << "the template keeps its layer";

    auto* kept = static_cast<Plain*>(UIScreen::Create(prefab, true));
    EXPECT_TRUE(log.Contains("UIScreen.Create() screen_tree, deactivate: True"));
    EXPECT_FALSE(kept->HasBeenSetup);
    EXPECT_EQ(kept->setups, 0);
    EXPECT_FALSE(kept->gameObject()->activeSelf());

    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    auto* barePrefab = bare->AddComponent<Plain>();
    barePrefab->m_PrefabShortName = "screen_bare";
    UIScreen::Create(barePrefab, false);
    EXPECT_TRUE(log.Contains("UIScreen.Create() could not find a Canvas in: screen_bare, deactivate: False"));
}

TEST_F(ScreenBase, ScreenInfoCopiesAreApartMissingEntriesReadAsZeroAndTheLogSpellsEachEntry) {
    UIScreen::ScreenInfo::Dict entries{{"count", 3}};
    UIScreen::ScreenInfo info(entries);
    info.Set("count", 4);
    entries.emplace_back("late", 1);
    EXPECT_EQ(std::any_cast<int>(entries[0].second), 3) << "the copy's change stays in the copy";
    EXPECT_FALSE(info.KeyExists("late"));

    EXPECT_FALSE(info.TryGet<bool>("none"));
    EXPECT_EQ(info.TryGet<MenuType>("none"), MenuType(0));
    EXPECT_EQ(info.TryGet<std::shared_ptr<int>>("none"), nullptr);
    const Engine::Color colour = info.TryGet<Engine::Color>("none");
    EXPECT_EQ(colour.r + colour.g + colour.b + colour.a, 0.0f) << "a missing colour is four zeros";

    info.Add("name", std::string("Ace"));
    info.Add("on", true);
    info.Add("picks", std::vector<std::string>{"a", "b"});
    Engine::LogCapture log;
    info.PrintContent();
    std::vector<std::string> warnings;
    for (const auto& line : log.lines) {
        if (line.type == Engine::LogType::Warning) {
            warnings.push_back(line.message);
        }
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"k: count v: 4", "k: name v: Ace", "k: on v: True",
                                                  "k: picks", "a", "b"}));
}

// A section screen pushed without its section still reaches the stack (the stack never waits on
// it); the refusal is logged with what the push was given.
TEST_F(ScreenBase, ASectionScreenWithoutItsSectionIsPushedAndLogsWhatItGot) {
    RegisterScreen<Section>("frontEnd_section");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("tab", 2);
    Engine::LogCapture log;
    manager->QueuePush("frontEnd_section", info);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"frontEnd_section"});
    EXPECT_TRUE(log.Contains("ScreenInfo does not contain an entry for key: MenuType"));
    EXPECT_TRUE(log.Contains("k: tab v: 2"));
    EXPECT_EQ(static_cast<StackBaseController*>(manager->TopScreen())->type, MenuType::None);
}

} // namespace
