/*
 * Pushes popup screens built in code through the scene flow manager and checks the frame each one
 * ends up with: its placement, edge colour, tweens, title bars, close buttons, counters and theme.
 * Most tests fill a Layout and hand it to PushFramed, which registers a template, queues the push,
 * lets it settle and returns the top screen; the test then reads popupFrame on that screen. The
 * purchase button test builds its frame by hand instead. Several hooks are static or global, so
 * tests that replace them put them back before they end, and loops clear the screen stack between
 * cases that push again.
 */
#include "core/ScenicExtensions.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/UIAssets.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/MatchRectSize.h"

using namespace ScreensTest;

namespace {

// A framed popup screen whose layout is set per case.
class FramedScreen : public PopupContentScreen {
public:
    void Setup() override {}
};
// Another popup, to cover a framed one.
class CoverScreen : public PopupContentScreen {
public:
    void Setup() override {}
};

// The defaults describe an ordinary titled popup with a close button. Test tables fill this by
// position, so the order of the fields matters: {false, true, false, true} means no placed frame,
// frame tweens, no warning, feud. A field inserted in the middle would silently change those
// cases.
struct Layout {
    bool frameInLayout = false;
    bool useFrameTweens = true;
    bool isWarning = false;
    bool isFeud = false;
    bool showCloseButton = true;
    std::string title = "!!NOTICE";
    std::vector<std::string> barsBeforePush; // counter bars asked for while the screen is filled
};

class FramedPopups : public ScreensFixture {
protected:
    // Builds a template for the layout, pushes it and returns the screen once the push has
    // settled. The result is null when the top screen is not a FramedScreen, so callers assert on
    // it before reading the frame.
    FramedScreen* PushFramed(const Layout& layout) {
        // The path reads the counter and the name then advances it, so both carry the same number:
        // the first push uses Test/Framed0 with test_framed_0, the second Test/Framed1 with
        // test_framed_1. Without new numbers a later case in a loop would share its template name
        // with an earlier one.
        const std::string path = "Test/Framed" + std::to_string(serial);
        const std::string name = "test_framed_" + std::to_string(serial++);
        // The layout is captured by value, because the builder is stored and must not depend on
        // the caller's object still being there.
        Engine::Resources::RegisterTemplate(path, [layout] {
            Engine::GameObject* root = ScreenLayout::ScreenRoot("Framed");
            Engine::GameObject* frameRoot = ScreenLayout::Fill("FrameRoot", root->transform());
            // A controller that already sits under the frame root stands for a frame placed by the
            // layout. It gets a content root of its own, since the screen's content is expected to
            // be moved there.
            if (layout.frameInLayout) {
                Engine::GameObject* placed = ScreenLayout::Fill("PlacedFrame", frameRoot->transform());
                placed->AddComponent<PopupFrameController>()->contentRoot.Reset(
                    ScreenLayout::Fill("PlacedContent", placed->transform()));
            }
            Engine::GameObject* content = ScreenLayout::Box("Content", root->transform(), {0, 0}, {600, 400});
            auto* screen = root->AddComponent<FramedScreen>();
            screen->frameRoot.Reset(frameRoot);
            screen->contentRoot.Reset(content);
            screen->useFrameTweens = layout.useFrameTweens;
            screen->isWarning = layout.isWarning;
            screen->isFeud = layout.isFeud;
            screen->showCloseButton = layout.showCloseButton;
            screen->titleString = layout.title;
            // The bars are requested while the template is still being built, ahead of the push,
            // so the screen has to remember them until it has a frame with a grid.
            for (const auto& id : layout.barsBeforePush) {
                screen->CreateResourceBar(id);
            }
            // Gives the screen a tween group of its own, so that a screen which keeps its tweens
            // holds a real group that differs from the frame's.
            if (!layout.useFrameTweens) {
                screen->IntroTween.Reset(root->AddComponent<UITweenController>());
            }
            return root;
        });
        // The push goes by name and the template by path, so this entry has to exist before the
        // name is queued.
        UIPrefabs::Paths[name] = path;
        manager->QueuePush(name);
        // The push is only queued at this point; reading the top screen before it has settled
        // could return whatever was there earlier.
        Settle();
        return dynamic_cast<FramedScreen*>(manager->TopScreen());
    }
    // Starts at zero for each test, as the test framework makes a new fixture object every time,
    // and grows with each push inside one test.
    int serial = 0;
};

// Runs one push per way of attaching a frame. The case with both warning and feud set fixes the
// precedence: the warning edge colour wins.
TEST_F(FramedPopups, TheFrameIsAttachedAsTheLayoutAsks) {
    struct Case {
        const char* name;
        Layout layout;
        bool placedFrameUsed;
        bool screenKeepsItsTweens;
        Engine::Color edge;
    };
    // Made only to read the default edge colours, so the table follows the controller's own values
    // and does not repeat them.
    PopupFrameController defaults;
    const Case cases[] = {
        {"template frame", {}, false, false, defaults.defaultEdgeColor},
        {"frame placed in the layout", {true}, true, false, defaults.defaultEdgeColor},
        {"own tweens", {false, false}, false, true, defaults.defaultEdgeColor},
        {"warning and feud", {false, true, true, true}, false, false, defaults.warningEdgeColor},
        {"feud", {false, true, false, true}, false, false, defaults.feudEdgeColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramedScreen* screen = PushFramed(c.layout);
        ASSERT_NE(screen, nullptr);
        PopupFrameController* frame = screen->popupFrame.Get();
        ASSERT_NE(frame, nullptr);
        // Compares two booleans, so it also fails when a template frame is expected but the placed
        // one is found.
        EXPECT_EQ(frame->gameObject()->name == "PlacedFrame", c.placedFrameUsed);
        // The content starts directly under the screen's root; its parent being the frame's
        // content root shows that attaching the frame moved it.
        EXPECT_EQ(screen->contentRoot->transform()->parent(), frame->contentRoot->transform());
        // When the screen takes the frame's tweens, both references lead to the same group. They
        // differ only in the case where the builder gave the screen its own.
        EXPECT_EQ(screen->IntroTween.Get() != frame->showPopupTween.Get(), c.screenKeepsItsTweens);
        // The edge graphic is optional: the frame placed by the layout is a bare controller with
        // just its content root set, so there may be no colour to compare.
        if (frame->edge) {
            EXPECT_EQ(frame->edge->color().r, c.edge.r);
            EXPECT_EQ(frame->edge->color().b, c.edge.b);
        }
        // Empties the stack and lets a few frames pass, so the next case does not open over this
        // one and lose or take focus because of it.
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Frames();
    }
}

// The three switches are independent, and one of them against closing is enough: the tap closes
// the popup when the close button is shown, background closing is not disabled and the buttons
// have not been hidden.
TEST_F(FramedPopups, ABackgroundTapClosesOnlyWhileAllowed) {
    struct Case {
        const char* name;
        bool showCloseButton;
        bool disableBackground;
        bool hideCloseButton;
        bool closes;
    };
    const Case cases[] = {
        {"close button shown", true, false, false, true},
        {"background close disabled", true, true, false, false},
        {"close buttons hidden", true, false, true, false},
        {"no close button", false, false, false, false},
    };
    // Created before the first push so that it hears the show and hide of all four cases; the
    // check after the loop covers them together.
    Engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        // This switch goes in through the layout because the frame is set up during the push,
        // while the other two are changed on the finished frame.
        layout.showCloseButton = c.showCloseButton;
        FramedScreen* screen = PushFramed(layout);
        ASSERT_NE(screen, nullptr);
        PopupFrameController* frame = screen->popupFrame.Get();
        frame->DisableBackgroundClose = c.disableBackground;
        if (c.hideCloseButton) {
            frame->HideCloseButton();
        }
        // A tap near the top of the screen lands on the darkened background, outside the frame.
        Engine::Testing::TapAt({540, 1880});
        Settle();
        // Compares pointers without following them, since a popup that has closed may already be
        // destroyed.
        EXPECT_EQ(manager->TopScreen() != screen, c.closes);
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Frames();
    }
    // The frame's show and hide have tweens that end, so waiting on them is no error.
    EXPECT_FALSE(log.Contains("has no non-looping tweens"));
}

// A focus tween group of one second, so that whether it was played can be seen.
UITweenController* SecondLongTween(Engine::Transform* parent, const char* name) {
    // The object stays inactive while its parts are added and becomes active once the group,
    // target, duration and end position are all in place.
    Engine::GameObject* go = ScreenLayout::Box(name, parent, {0, 0}, {10, 10});
    go->SetActive(false);
    auto* group = go->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* tween = go->AddComponent<TweenPosition>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(go->transform()));
    // Long enough to be still running when a test looks at it after settling, and over after the
    // 1.2 seconds the test then steps.
    tween->duration = 1.0f;
    tween->to = Engine::Vector3(10, 0, 0);
    go->SetActive(true);
    return group;
}

// Follows one popup through losing focus, regaining it, being told of it a second time, and
// regaining it when the popup above closes. Each step of 1.2 seconds lets the one-second probe
// finish, so a tween seen playing later must have been started anew.
TEST_F(FramedPopups, FocusLostPlaysOnceCoveredAndTheFocusLookComesBackOnce) {
    FramedScreen* under = PushFramed({});
    ASSERT_NE(under, nullptr);
    PopupFrameController* frame = under->popupFrame.Get();
    ASSERT_NE(frame, nullptr);
    // The probes replace the frame's tweens after the push has settled, so the focus gained during
    // the push has not played them.
    frame->onFocusTween.Reset(SecondLongTween(frame->transform(), "FocusProbe"));
    frame->focusLostTween.Reset(SecondLongTween(frame->transform(), "FocusLostProbe"));
    EXPECT_TRUE(under->isFocused);

    Engine::Resources::RegisterTemplate("Test/Cover", [] {
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Cover");
        auto* screen = root->AddComponent<CoverScreen>();
        screen->frameRoot.Reset(ScreenLayout::Fill("FrameRoot", root->transform()));
        screen->contentRoot.Reset(ScreenLayout::Box("Content", root->transform(), {0, 0}, {600, 400}));
        return root;
    });
    UIPrefabs::Paths["test_cover"] = "Test/Cover";
    manager->QueuePush("test_cover");
    Settle();
    auto* over = dynamic_cast<CoverScreen*>(manager->TopScreen());
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(under->isFocused);
    // Playing already while the cover is up: the focus-lost look follows from being covered and
    // needs no call from the test.
    EXPECT_TRUE(frame->focusLostTween->AnyTweenPlaying());
    world.StepSeconds(1.2f);

    // Regaining focus plays the focus look once; a second focus while focused plays nothing.
    under->OnFocus();
    EXPECT_TRUE(under->isFocused);
    EXPECT_TRUE(frame->onFocusTween->AnyTweenPlaying());
    world.StepSeconds(1.2f);
    // The first play has ended and the screen is still focused, so a tween found playing after
    // this call could come only from a replay.
    under->OnFocus();
    EXPECT_FALSE(frame->onFocusTween->AnyTweenPlaying());

    // Closing the popup on top brings the focus look back to a frame whose panel is hidden.
    under->PlayFocusLostTween();
    world.StepSeconds(1.2f);
    // Hides the panel to check that regaining focus does not depend on it being visible.
    frame->framePanel->SetActive(false);
    // The two checks below come before any frame is stepped, so the focus tween has to start
    // within this call.
    over->CloseScreen();
    EXPECT_TRUE(under->isFocused);
    EXPECT_TRUE(frame->onFocusTween->AnyTweenPlaying());
    // Lets the cover finish closing before the fixture is taken down.
    Settle();
}

TEST_F(FramedPopups, CounterBarsAskedBeforeThePushAreMadeOncePerCurrency) {
    // The bar maker is a static hook shared by all popup screens. The destructor puts the saved
    // one back even when a failed assertion leaves the test early, so later tests do not call a
    // lambda whose captured list is gone.
    struct Restore {
        decltype(PopupContentScreen::MakeResourceBar) saved = PopupContentScreen::MakeResourceBar;
        ~Restore() { PopupContentScreen::MakeResourceBar = saved; }
    } restore;
    std::vector<std::string> made;
    PopupContentScreen::MakeResourceBar = [&made](Engine::Transform* grid, const std::string& currencyID) {
        made.push_back(currencyID);
        Engine::GameObject* bar = Engine::GameObject::Create("Bar_" + currencyID, grid);
        // The bar is handed over inactive, so finding it active in the grid later proves that the
        // screen switched it on.
        bar->SetActive(false);
        return bar;
    };
    Layout layout;
    // Three requests for two currencies: the repeated SoftCurrency is dropped and the order of
    // first requests is kept, giving SoftCurrency, then HardCurrency.
    layout.barsBeforePush = {"SoftCurrency", "HardCurrency", "SoftCurrency"};
    FramedScreen* screen = PushFramed(layout);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->popupFrame.Get(), nullptr);
    EXPECT_EQ(made, (std::vector<std::string>{"SoftCurrency", "HardCurrency"}));
    Engine::Transform* grid = screen->popupFrame->resourceBarGrid.Get();
    ASSERT_EQ(grid->childCount(), 2);
    EXPECT_TRUE(grid->GetChild(0)->gameObject()->activeSelf());
    screen->CreateResourceBar("HardCurrency"); // after the push, still one bar a currency
    EXPECT_EQ(grid->childCount(), 2);
}

TEST_F(FramedPopups, TheTitleIsLocalisedInUpperCaseAndAnEmptyTopTitleHidesItsBar) {
    FramedScreen* screen = PushFramed({});
    PopupFrameController* frame = screen->popupFrame.Get();
    EXPECT_EQ(frame->val_Title->text(), "!!NOTICE");
    // The sharp s has no single capital in ordinary upper-casing and becomes SS, so six letters
    // turn into seven. Converting letter by letter in place would fail here.
    screen->SetTitle("straße", false, 0, true);
    EXPECT_EQ(frame->val_Title->text(), "STRASSE");
    // Has to be set before the title changes, because the empty text is to be judged in top-title
    // mode; there both bars go, whereas an untitled frame in the other mode keeps its bottom bar.
    frame->useTopTitle = true;
    frame->ChangeTitleText("", false);
    EXPECT_FALSE(frame->topBar->activeSelf());
    EXPECT_FALSE(frame->bottomBar->activeSelf());
}

// A frame without a title shows one close button and no blank bar over its bottom bar, titled
// or not later.
TEST_F(FramedPopups, AnUntitledFrameShowsOneCloseButtonAndOneBar) {
    Layout layout;
    layout.title = "";
    FramedScreen* screen = PushFramed(layout);
    ASSERT_NE(screen, nullptr);
    PopupFrameController* frame = screen->popupFrame.Get();
    // Counts buttons that are active together with all their parents, so a button inside a hidden
    // bar counts as not shown. Either reference may be empty and then adds nothing.
    const auto shownCloseButtons = [frame] {
        int shown = 0;
        for (const auto* button : {frame->buttonClose.Get(), frame->buttonCloseAlt.Get()}) {
            shown += button && button->gameObject()->activeInHierarchy() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(shownCloseButtons(), 1);
    EXPECT_FALSE(frame->topBar->activeSelf());
    EXPECT_TRUE(frame->bottomBar->activeSelf());
    // Giving a title afterwards must not bring up the second close button beside the first, so the
    // count is taken again.
    frame->ChangeTitleText("!!NOTICE", false);
    EXPECT_EQ(frame->val_Title->text(), "!!NOTICE");
    EXPECT_EQ(shownCloseButtons(), 1);
    EXPECT_TRUE(frame->bottomBar->activeSelf());
}

// The purchase button takes its texts, loads the currency's picture and sets the icon lower for
// the hard currency, whose picture is taller; the button is scaled on x and y only.
TEST_F(FramedPopups, ThePurchaseButtonShowsItsCostAndPlacesTheCurrencyIcon) {
    // Stands in for the asset loader and notes the path of each request. It loads nothing and
    // never calls the callback, so the button has to be complete without waiting for a picture.
    class RecordingAssets final : public UIAssets {
    public:
        std::vector<std::string> loads;
        void LoadLooseTextureToImage(const std::string& path, Engine::Image*, const LoadTextureCallback&,
                                     const std::any&, bool) override {
            loads.push_back(path);
        }
    } assets;
    UIAssets::Install(&assets);
    struct Case {
        const char* path;
        float iconY;
    };
    // The third path begins with the hard currency's path but expects the ordinary height of 54.2,
    // so the lower place of 42.8 belongs to the exact path and not to everything that starts with
    // it.
    const Case cases[] = {
        {"UI/Currency/UI_Curreny_Hard", 42.8f},
        {"UI/Currency/UI_Curreny_Soft", 54.2f},
        {"UI/Currency/UI_Curreny_Hard_Big", 54.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Frame");
        auto* frame = root->AddComponent<PopupFrameController>();
        Engine::GameObject* button = ScreenLayout::Box("Purchase", root->transform(), {0, 0}, {300, 100});
        frame->buttonPurchase.Reset(button->AddComponent<Engine::Button>());
        // Uneven start values tell multiplying from overwriting. With a factor of 1.5, x goes from
        // 2 to 3 and y from 0.5 to 0.75, while z ends at 1, neither kept at 3 nor multiplied to
        // 4.5.
        button->transform()->SetLocalScale({2, 0.5f, 3});
        frame->purchaseText.Reset(
            ScreenLayout::Label(ScreenLayout::Box("Text", button->transform(), {0, 0}, {200, 50}), ""));
        frame->val_purchaseCost.Reset(
            ScreenLayout::Label(ScreenLayout::Box("Cost", button->transform(), {0, 0}, {200, 50}), ""));
        frame->currencyIcon.Reset(
            ScreenLayout::Box("Icon", button->transform(), {0, 0}, {50, 50})->AddComponent<Engine::Image>());
        frame->PopulatePurchaseButton("Buy", "120", c.path, 1.5f);
        EXPECT_EQ(frame->purchaseText->text(), "Buy");
        EXPECT_EQ(frame->val_purchaseCost->text(), "120");
        ASSERT_FALSE(assets.loads.empty());
        // The recorder is shared by all the cases and its list keeps growing, so the latest entry
        // is the one that belongs to this case.
        EXPECT_EQ(assets.loads.back(), c.path);
        const Engine::Vector3 icon = frame->currencyIcon->transform()->localPosition();
        EXPECT_FLOAT_EQ(icon.x, 155);
        EXPECT_FLOAT_EQ(icon.y, c.iconY);
        EXPECT_FLOAT_EQ(icon.z, 0);
        const Engine::Vector3 scale = button->transform()->localScale();
        EXPECT_FLOAT_EQ(scale.x, 3);
        EXPECT_FLOAT_EQ(scale.y, 0.75f);
        EXPECT_FLOAT_EQ(scale.z, 1);
        // This root was never pushed, so clearing the screen stack would not remove it; it is
        // destroyed here before the next case builds another.
        Engine::Object::DestroyImmediate(root);
    }
    // Removes the recorder while it still exists, as the installed pointer refers to a local
    // object.
    UIAssets::Install(nullptr);
}

// The top bar's currency counters are copied over the darkened background, each at the size of
// the counter it copies and following it; a second call replaces the copies of the first.
TEST_F(FramedPopups, MainCurrencyCountersAreCopiedOverTheBackground) {
    Engine::GameObject* bar = ScreenLayout::ScreenRoot("TopBar");
    // Index 0 is the soft counter and 1 the hard one, which the hook and the table below both rely
    // on. The widths of 180 and 140 differ, so a copy of the wrong counter shows up in its size.
    Engine::GameObject* counters[2] = {
        ScreenLayout::Box("SoftCounter", bar->transform(), {-200, 900}, {180, 60}),
        ScreenLayout::Box("HardCounter", bar->transform(), {200, 900}, {140, 60})};
    for (Engine::GameObject* counter : counters) {
        // Gives the copies a fitter to inherit. Left enabled on a copy it could resize it to its
        // own content, so the test expects it to be off there.
        counter->AddComponent<Engine::ContentSizeFitter>();
    }
    PopupContentScreen::TopBarCurrencyCounter = [&](bool hard) { return counters[hard ? 1 : 0]; };
    FramedScreen* screen = PushFramed({});
    ASSERT_NE(screen, nullptr);
    Engine::Transform* background = screen->popupFrame->backgroundPanel->transform();
    // Takes every child of the background for a copy, so the counts below also require that
    // nothing else sits under it.
    const auto copies = [background] {
        std::vector<Engine::GameObject*> out;
        for (int i = 0; i < background->childCount(); ++i) {
            out.push_back(background->GetChild(i)->gameObject());
        }
        return out;
    };
    struct Case {
        bool sc, hc;
        std::vector<int> copied;
    };
    // One screen goes through all four calls, giving 1, 2, 1 and 0 copies. If the first call's
    // copy stayed, the second would show 3. The children are read without stepping a frame, so old
    // copies have to be gone from the background when the call returns.
    const Case cases[] = {{true, false, {0}}, {true, true, {0, 1}}, {false, true, {1}}, {false, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sc) + std::to_string(c.hc));
        screen->ShowMainCurrencyCounters(c.sc, c.hc);
        EXPECT_EQ(screen->isShowingCurrencyCounterSC, c.sc);
        EXPECT_EQ(screen->isShowingCurrencyCounterHC, c.hc);
        const std::vector<Engine::GameObject*> shown = copies();
        ASSERT_EQ(shown.size(), c.copied.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            Engine::GameObject* source = counters[c.copied[i]];
            // The original must stay in the top bar; moving it over the background would pass the
            // size check but not this one.
            EXPECT_NE(shown[i], source);
            EXPECT_FALSE(shown[i]->GetComponent<Engine::ContentSizeFitter>()->enabled());
            EXPECT_EQ(RectTransformExtensions::GetSize(AsRectTransform(shown[i]->transform())),
                      RectTransformExtensions::GetSize(AsRectTransform(source->transform())));
            auto* follow = shown[i]->GetComponent<MatchGlobalUIPositionScript>();
            ASSERT_NE(follow, nullptr);
            EXPECT_EQ(follow->sourceTransform.Get(), source->transform());
        }
    }
    PopupContentScreen::TopBarCurrencyCounter = nullptr;
}

} // namespace

namespace {

// The missions shortcut: nothing without a bottom menu, the locked-menu notice while the missions
// are locked, else the missions open.
TEST_F(FramedPopups, TheMissionsShortcutShowsTheLockNoticeOrOpensTheMissions) {
    // Puts the static shortcut back on every way out, since the functions installed in the loop
    // refer to locals of one pass.
    struct Restore {
        PopupFrameController::MissionsShortcut saved = PopupFrameController::missionsShortcut;
        ~Restore() { PopupFrameController::missionsShortcut = saved; }
    } restore;
    struct Case {
        const char* name;
        bool bottomMenu;
        bool locked;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no bottom menu", false, false, {}},
        {"missions locked", true, true, {"notice"}},
        {"missions open", true, false, {"open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        // Filled by position: whether there is a bottom menu, whether the missions are locked, the
        // notice, the opening. Swapping the last two would still compile, as they have the same
        // form.
        PopupFrameController::missionsShortcut = {
            [&] { return c.bottomMenu; },
            [&] { return c.locked; },
            [&] { calls.push_back("notice"); },
            [&] { calls.push_back("open"); },
        };
        FramedScreen* screen = PushFramed({});
        ASSERT_NE(screen, nullptr);
        PopupFrameController* frame = screen->popupFrame.Get();
        ASSERT_TRUE(frame->buttonMissions);
        EXPECT_FALSE(frame->buttonMissions->gameObject()->activeSelf()) << "the screen did not ask for it";
        // Invoking the event directly runs the handler although the button is hidden, which a tap
        // on the screen could not do.
        frame->buttonMissions->onClick.Invoke();
        EXPECT_EQ(calls, c.calls);
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Frames();
    }
}

// A theme change: the content waits aside while the old frame goes, then sits in a frame made
// from the new theme's template, which shows.
TEST_F(FramedPopups, AThemeChangeMovesTheContentIntoANewFrame) {
    FramedScreen* screen = PushFramed({});
    ASSERT_NE(screen, nullptr);
    // This reference turns empty when its object is destroyed, so it can be tested after the
    // change, where a plain pointer would dangle.
    Engine::Ref<PopupFrameController> old = screen->popupFrame;
    Engine::GameObject* aside = ScreenLayout::Fill("Aside", screen->transform());
    PopupFrameController* frame = PopupFrameController::ChangeScreenFrameTheme(
        PopupFrameController::Theme::Neon, screen, aside, screen->contentRoot.Get(), screen->frameRoot.Get(),
        "!!NOTICE", true, false, false, true);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(old) << "the old frame is gone";
    EXPECT_EQ(screen->contentRoot->transform()->parent(), frame->contentRoot->transform());
    EXPECT_EQ(frame->transform()->parent(), screen->frameRoot->transform());
    // Exactly one child: the old frame has left the frame root and the new one has taken its
    // place.
    EXPECT_EQ(screen->frameRoot->transform()->childCount(), 1);
    // The screen's intro has to be pointed at the new frame's tweens, because the group it used
    // before went with the old frame.
    EXPECT_EQ(screen->IntroTween.Get(), frame->showPopupTween.Get());
}

} // namespace
