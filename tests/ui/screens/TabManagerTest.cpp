/*
 * Runs a tab bar through its start, clicks, forced opens, owner changes and page transitions, then
 * compares the recorded log, the bar's state and the live pages with expected values. The pages
 * and the tabs' show and hide listeners write into one shared log, so the order of its lines is
 * itself under test. A bar starts on its first stepped frame, so settings, marked tabs and owners
 * that should affect the start are put in place before that Frame call. Clearing the log
 * afterwards leaves just the effects of the step being examined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/screens/TabManagerTesting.h"
#include "ui/screens/TabsTesting.h"
#include "engine/util/Log.h"
#include "engine/ui/UiFixture.h"
#include "ui/popups/UIToolTipController.h"

using namespace Engine;
using namespace TabsTest;
using Method = UITabManager::TabSwitchingMethod;

namespace {

// A screen that owns a tab bar: answers the checks from its lists and hands out parameters.
class Owner : public Behaviour, public IUITabController {
public:
    // Tab indices this owner says no to; an empty list refuses nothing.
    std::vector<int> refuseOpen;
    std::vector<int> refuseClose;
    // Raised once per callback, so a stored value compared later tells whether this owner was
    // notified in between.
    int changeStarts = 0;
    int changes = 0;
    UIScreen::InfoPtr GetScreenInfo(const std::string& name) override {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // Ends up in the page's Populate line: tab "a" logs "a Populate owner:a". A page given no
        // info logs "none", so the log tells where the data came from.
        info->Add("from", std::string("owner:" + name));
        return info;
    }
    bool CanTabBeOpened(int index, const std::string&) override {
        // Not being listed means yes: with refuseOpen = {2}, index 2 gives false and index 0 gives
        // true. The tab's name plays no part.
        return std::find(refuseOpen.begin(), refuseOpen.end(), index) == refuseOpen.end();
    }
    bool CanTabBeClosed(int index, const std::string&) override {
        return std::find(refuseClose.begin(), refuseClose.end(), index) == refuseClose.end();
    }
    void OnTabChangeStart() override { ++changeStarts; }
    void OnTabChanged() override { ++changes; }
};

} // namespace

TEST_F(Tabs, ClicksInEachModeSwitchPagesButtonsEventsOrActions) {
    struct Case {
        const char* name;
        Method mode;
        bool allowNoTabOn;
        bool dontFireEventsOnLoad;
        std::vector<int> clicks;
        const char* log;    // what happened after start
        // Stays -1 in the rows that load pages; the event and action rows move it with the clicks.
        int selectedButton; // lastKnownSelectedTabIndex
        // Remains "a" in the event and action rows, because those modes switch without moving the
        // page name away from the tab marked at the start.
        const char* pageOn; // activeTabPrefabName
        std::vector<std::string> pages;
    };
    // With three tabs, -1 and 3 lie just outside both ends of the valid range 0 to 2. Under
    // allowNoTabOn the clicks {0, 0} close "a" and open it again, so Cleanup comes before Setup.
    // In events mode {0, 1} switches "a" off first, so showing "b" brings no second hide.
    const Case cases[] = {
        {"pages: a click replaces the page",
         Method::loadTabScreenPrefab,
         false,
         false,
         {1},
         "b Setup, b Populate none, b IntroFinished, a Cleanup",
         -1,
         "b",
         {"b"}},
        {"pages: the open tab stays open without allowNoTabOn",
         Method::loadTabScreenPrefab,
         false,
         false,
         {0},
         "",
         -1,
         "a",
         {"a"}},
        {"pages: the open tab closes with allowNoTabOn",
         Method::loadTabScreenPrefab,
         true,
         false,
         {0, 0},
         "a Cleanup, a Setup, a Populate none, a IntroFinished",
         -1,
         "a",
         {"a"}},
        {"pages: out of range clicks do nothing",
         Method::loadTabScreenPrefab,
         false,
         false,
         {-1, 3},
         "",
         -1,
         "a",
         {"a"}},
        {"events: a click hides the old tab and shows the new",
         Method::persistentEvent,
         false,
         false,
         {2},
         "hide a, show c",
         2,
         "a",
         {}},
        {"events: clicking the selected tab again does nothing",
         Method::persistentEvent,
         false,
         false,
         {0},
         "",
         0,
         "a",
         {}},
        {"events: with allowNoTabOn the selected tab switches off",
         Method::persistentEvent,
         true,
         false,
         {0, 1},
         "hide a, show b",
         1,
         "a",
         {}},
        {"events: a quiet start fires from the first click on",
         Method::persistentEvent,
         false,
         true,
         {1},
         "hide a, show b",
         1,
         "a",
         {}},
        {"actions: the action runs and no events fire",
         Method::indexedAction,
         false,
         false,
         {1, 2},
         "action 1, action 2",
         2,
         "a",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a bar that has not started yet; this also drops the pages, tab flags and
        // log of the row before.
        Rebuild();
        tabs->tabSwitchingMethod = c.mode;
        tabs->allowNoTabOn = c.allowNoTabOn;
        tabs->dontFireEventsOnLoad = c.dontFireEventsOnLoad;
        tabs->onIndexedAction = [this](int index) { log.push_back("action " + std::to_string(index)); };
        tabs->tabs[0]->isOn = true;
        Frame();
        // The other combinations are left unchecked here: a quiet start fires no show event, and
        // page mode has logged the first page's calls by now.
        if (c.mode == Method::persistentEvent && !c.dontFireEventsOnLoad) {
            EXPECT_EQ(Join(log), "show a"); // the start switches the buttons with events
        }
        log.clear();
        for (int click : c.clicks) {
            tabs->ClickTab(click);
        }
        // A row's clicks all land with no frame between them; the frames then let the page switch
        // run to its end before anything is read.
        Frame(2);
        EXPECT_EQ(Join(log), c.log);
        EXPECT_EQ(tabs->lastKnownSelectedTabIndex, c.selectedButton);
        EXPECT_EQ(tabs->activeTabPrefabName(), c.pageOn);
        EXPECT_EQ(Pages(), c.pages);
    }
}

TEST_F(Tabs, StartTurnsOnTheFirstMarkedTabOrElseTheFirstTab) {
    // Two marks compete: the start keeps index 1, clears the flag of index 2 and makes one page.
    tabs->tabs[1]->isOn = true;
    tabs->tabs[2]->isOn = true;
    Frame();
    EXPECT_EQ(tabs->activeTabPrefabName(), "b");
    EXPECT_FALSE(tabs->tabs[2]->isOn);
    EXPECT_EQ(Pages(), std::vector<std::string>{"b"});

    Rebuild();
    Frame();
    EXPECT_EQ(tabs->activeTabPrefabName(), "a") << "no tab marked: the first";

    Rebuild();
    // Has to be set before the frame, since the start would otherwise turn on the first tab as in
    // the part above.
    tabs->allowNoTabOn = true;
    Frame();
    EXPECT_EQ(tabs->onTab(), nullptr) << "with allowNoTabOn none is on";
    EXPECT_TRUE(Pages().empty());
}

TEST_F(Tabs, TheOwnerDecidesWhatOpensAndClosesAndFeedsThePages) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    owner->refuseOpen = {2};
    // Applies to closing tab 1 by a click; ForceCloseTab below gets past it.
    owner->refuseClose = {1};
    // Makes a click on the open tab a request to close it, which is what brings refuseClose into
    // play further down.
    tabs->allowNoTabOn = true;
    tabs->tabs[0]->isOn = true;
    // Set before the first frame, so the start already notifies the owner once and fills page "a"
    // with its info.
    tabs->SetDataProvider(owner);
    Frame();
    EXPECT_EQ(owner->changeStarts, 1);
    EXPECT_EQ(owner->changes, 1);
    EXPECT_EQ(Join(log), "a Setup, a Populate owner:a, a IntroFinished");

    log.clear();
    tabs->ClickTab(2);
    EXPECT_EQ(tabs->activeTabPrefabName(), "a") << "refused by the owner";
    // The last argument overrides the owner's refusal. With a null info the page data still comes
    // from the owner, logged as "c Populate owner:c".
    tabs->OpenTab(2, nullptr, true);
    EXPECT_EQ(tabs->activeTabPrefabName(), "c") << "forced open";

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("from", std::string("override"));
    // Info passed in wins over the owner's. No frame runs between opening "c" and opening "b", yet
    // the log below has "c" go through its whole start first.
    tabs->OpenTab("b", info, false);
    Frame();
    EXPECT_EQ(tabs->activeTabPrefabName(), "b");
    tabs->ClickTab(1);
    EXPECT_EQ(tabs->activeTabPrefabName(), "b") << "the owner keeps it open";
    tabs->ForceCloseTab();
    EXPECT_EQ(tabs->onTab(), nullptr);
    Frame();
    EXPECT_EQ(Join(log), "c Setup, c Populate owner:c, c IntroFinished, a Cleanup, b Setup, "
                         "b Populate override, b IntroFinished, c Cleanup, b Cleanup");
    // The override was for one page only.
    tabs->OpenTab(1, nullptr, false);
    // Fills the open page once more. The last line has to carry the owner's data, which shows that
    // the earlier override was not kept for this tab.
    tabs->RefreshActiveTab();
    EXPECT_EQ(log.back(), "b Populate owner:b");

    // A new owner replaces the old one; a destroyed owner is no longer asked.
    auto* other = GameObject::Create("Other")->AddComponent<Owner>();
    // Tab 0 is not on the first owner's refuseOpen list. The same click is refused while this
    // owner lives and gets through once it is destroyed.
    other->refuseOpen = {0};
    tabs->SetDataProvider(other);
    // Taken after the replacement, so a later notification to the first owner would show up as a
    // difference at the end.
    const int oldChanges = owner->changes;
    tabs->ClickTab(0);
    EXPECT_EQ(tabs->activeTabPrefabName(), "b");
    Object::DestroyImmediate(other->gameObject());
    // Reads null with no frame in between, so the bar notices the destroyed owner at once.
    EXPECT_EQ(tabs->dataProvider(), nullptr);
    tabs->ClickTab(0);
    Frame();
    EXPECT_EQ(tabs->activeTabPrefabName(), "a");
    EXPECT_EQ(owner->changes, oldChanges);
}

TEST_F(Tabs, APageTransitionHoldsBackTheNextOpenAndOverlapStartsTheNewPageAtOnce) {
    // Replaces the plain "a" template from SetUp with one that has an outro. It must come before
    // the frame that makes the page from it.
    RegisterPage("a", 0.5f);
    tabs->tabs[0]->isOn = true;
    Frame();
    tabs->ClickTab(1);
    // The outro is running as soon as the click returns, which is why the next click already meets
    // a busy bar.
    EXPECT_TRUE(tabs->AnyTweenPlaying());
    tabs->ClickTab(2);
    Frame();
    EXPECT_EQ(Pages(), std::vector<std::string>{"a"}) << "the new page waits for the outro";
    // 0.6 seconds outlasts the 0.5 second outro, after which the held back page "b" is made.
    world.StepSeconds(0.6f);
    EXPECT_EQ(tabs->activeTabPrefabName(), "b") << "the click during the outro was dropped";
    EXPECT_EQ(Pages(), std::vector<std::string>{"b"});

    Rebuild();
    RegisterPage("a", 0.5f);
    // Now "b" is made while "a" still plays its outro, so both are live after one frame.
    tabs->overlapTapSwitchTween = true;
    tabs->tabs[0]->isOn = true;
    Frame();
    tabs->ClickTab(1);
    Frame();
    EXPECT_EQ(Pages(), (std::vector<std::string>{"a", "b"})) << "both play together";
    world.StepSeconds(0.6f);
    EXPECT_EQ(Pages(), std::vector<std::string>{"b"});
    // The old page's reference is cleared once its outro is over and the page is gone.
    EXPECT_EQ(tabs->prevTabScreen.Get(), nullptr);

    // Back to the first tab: its page was destroyed, so a new one is made.
    log.clear();
    tabs->ClickTab(0);
    Frame();
    EXPECT_EQ(Pages(), std::vector<std::string>{"a"});
    // Page "b" has no outro, and its Cleanup is logged before any call on the new "a".
    EXPECT_EQ(log.front(), "b Cleanup");
}

TEST_F(Tabs, APageUnderAnInactiveParentIsMadeOnTheFirstFrameTheParentIsActive) {
    bar.pages->SetActive(false);
    // However many frames pass, the request waits in needToInstantiateTab: no page is made or set
    // up, and the choice of tab is not lost.
    Frame(3);
    EXPECT_TRUE(tabs->needToInstantiateTab);
    EXPECT_TRUE(log.empty());
    bar.pages->SetActive(true);
    Frame();
    EXPECT_EQ(Pages(), std::vector<std::string>{"a"});
    EXPECT_FALSE(tabs->needToInstantiateTab);
}

TEST_F(Tabs, GeneratedButtonsTakeBadgesSetBeforeTheyExist) {
    // The bar's tabPrefabName is left alone here, so the template goes in under the default short
    // name. It must be registered before the bar generates its buttons.
    RegisterTabButton();
    tabs->tabSwitchingMethod = Method::persistentEvent;
    tabs->dynamicallyGenerateTabButtons = true;
    tabs->StackPositionOffset = {10, -5};
    // Gives the generated button its object name; tabs without one get the clone's name plus their
    // index, as in "TabButton(Clone)0".
    tabs->tabs[2]->tabInstanceName = "ShopTab";
    tabs->tabs[1]->isOn = true;
    int generated = 0;
    tabs->onDynamicTabsGenerated.Subscribe([&] { ++generated; });
    // With no buttons yet, valid badges wait in InitialStacks, which therefore holds two entries.
    // The last argument makes a badge show "!" even though its count is 0.
    tabs->SetStackCount(0, 4, false);
    tabs->SetStackCount(2, 0, true);
    tabs->SetStackCount(5, 1, false); // out of range: ignored
    EXPECT_EQ(tabs->InitialStacks.size(), 2u);
    Frame();
    // Generation takes more than one frame, so code that needs the buttons has to wait for
    // TabReady.
    EXPECT_FALSE(tabs->TabReady());
    Frame(3);
    ASSERT_TRUE(tabs->TabReady());
    EXPECT_EQ(generated, 1);

    std::vector<std::string> names;
    for (auto* button : bar.buttons->GetComponentsInChildren<GenericTabButtonScript>(true)) {
        names.push_back(button->gameObject()->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TabButton(Clone)0", "TabButton(Clone)1", "ShopTab"}));
    auto* first = tabs->tabs[0]->genericTabButtonScript.Get();
    auto* third = tabs->tabs[2]->genericTabButtonScript.Get();
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->stackSpawner->shownText(), "4");
    EXPECT_EQ(third->stackSpawner->shownText(), "!");
    EXPECT_TRUE(third->stackSpawner->IsShown());
    EXPECT_FALSE(tabs->tabs[1]->genericTabButtonScript->stackSpawner->IsShown());
    EXPECT_EQ(first->Val_ButtonName->text(), "a");
    // The template puts the badge at x = 130 and StackPositionOffset adds 10, giving 140.
    EXPECT_EQ(first->stackSpawner->transform()->localPosition().x, 140.0f) << "the bar's badge offset";

    // Badges set now go straight to the buttons; a tap switches through the button.
    tabs->SetStackCount(0, 0, false);
    // A count of 0 without the flag hides the badge, unlike tab 2, whose flag keeps it shown.
    EXPECT_FALSE(first->stackSpawner->IsShown());
    log.clear();
    first->OnClickTabButton();
    // Events come in tab order, not hide first: going from tab 1 to tab 0 shows "a" and then hides
    // "b", while going from 0 to 2 hides first.
    EXPECT_EQ(Join(log), "show a, hide b");
}

TEST_F(Tabs, AMissingButtonTemplateIsLoggedAndItsTabGetsNoButton) {
    tabs->dynamicallyGenerateTabButtons = true;
    tabs->tabPrefabName = "no_such_button";
    // Has to exist before the frames that try to generate the buttons, or the message would be
    // missed.
    LogCapture capture;
    Frame(4);
    EXPECT_TRUE(capture.Contains("UIPrefabs.GetPrefab(tabPrefabName) == null for prefab: no_such_button"));
    // A missing template does not hold the bar up: it still becomes ready, just without the
    // button.
    EXPECT_TRUE(tabs->TabReady());
    EXPECT_EQ(tabs->tabs[0]->genericTabButtonScript.Get(), nullptr);
}

TEST_F(Tabs, SwitchingButtonsClosesAnOpenToolTip) {
    ToolTip tip = MakeToolTip(root());
    tabs->tabSwitchingMethod = Method::persistentEvent;
    Frame();
    tip.controller->Show(Vector3{500, 1000, 0}, std::make_shared<UIToolTipController::Config>(), "Hint");
    Frame();
    // Makes sure the tip was open, so that the check after the click proves something. The click
    // closes it within the call, with no frame needed.
    ASSERT_TRUE(tip.controller->IsActive());
    tabs->ClickTab(1);
    EXPECT_FALSE(tip.controller->IsActive());
}

TEST_F(Tabs, TabDataIsMadeAndEditedByIndex) {
    // The arguments are size, index, isOn, isEnables, isPreventSpawn and text. Size 2 differs from
    // the three tabs present, so the list is made anew and slot 0 stays null until the call for
    // index 0 fills it.
    tabs->CreateTabData(2, 1, true, false, true, "!!SECOND");
    ASSERT_EQ(tabs->numTabs(), 2);
    EXPECT_EQ(tabs->tabs[0], nullptr) << "the earlier tabs are dropped";
    EXPECT_TRUE(tabs->tabs[1]->isOn);
    EXPECT_FALSE(tabs->tabs[1]->isEnables);
    EXPECT_TRUE(tabs->tabs[1]->isPreventSpawn);
    tabs->CreateTabData(2, 0, false, true, false, "!!FIRST");
    EXPECT_EQ(tabs->tabs[1]->tabLocString, "!!SECOND") << "same size: the others stay";
    tabs->SetDefaultOnTab(0);
    EXPECT_TRUE(tabs->tabs[0]->isOn);
    EXPECT_FALSE(tabs->tabs[1]->isOn);
    tabs->SetDefaultOnTab(9);
    EXPECT_TRUE(tabs->tabs[0]->isOn) << "out of range: unchanged";
    // Unlike SetDefaultOnTab, this clears the flags even when the index matches no tab.
    tabs->SetOnTab(9);
    EXPECT_FALSE(tabs->tabs[0]->isOn) << "SetOnTab with no match turns all off";
    tabs->SetPreventSpawnFlag(1, false);
    EXPECT_FALSE(tabs->tabs[1]->isPreventSpawn);
    // Works with no button generated, as the text is kept in the tab's data.
    tabs->ChangeButtonText(0, "Garage", "null", "null");
    EXPECT_EQ(tabs->tabs[0]->tabLocString, "Garage");
}
