// Bottom-menu navigation: the menu change routine and its refusals, locked menus, the screens the
// menus push, panel shows and their lock, history and the back steps.
#include <functional>

#include "MenusFixture.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Time.h"
#include "engine/ui/EventSystem.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "modes/racing/screens/PreRaceController.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "ui/input/InputLock.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace MenusTest;

namespace {

// Gives each test a woken bottom menu with seven panels and the home root as the one screen on the
// stack. The panel pointers are for looking at and adjusting panels; the panels themselves belong
// to the scene.
class BottomMenuNavigation : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        main = Panel(MenuType::Main);
        roster = Panel(MenuType::Roster);
        store = Panel(MenuType::Store);
        mailbox = Panel(MenuType::Mailbox);
        more = Panel(MenuType::More);
        stats = Panel(MenuType::Stats);
        news = Panel(MenuType::News);
        // The panels have to exist by now, because the bottom menu looks them up when it wakes.
        // One added later would not be found until the menu wakes again.
        WakeBottomMenu();
        Push(MainMenuStackRoot::kShortName);
        // Drops the steps recorded while setting up, so that Menus() lists what the test itself
        // caused.
        journey.clear();
    }
    std::vector<std::string> Menus() const { return JourneyWith("menu "); }
    // Frames until a change and the screen steps it asked for are done.
    void SettleChange() {
        // The end of a change is not the end of its effects: the screen steps it queued still have
        // to run, and tweens need some frames after that. The result of the wait is ignored here,
        // so a change that does not end shows up in the expectations that follow.
        world.StepUntil([this] { return !bottom->IsMenuChanging(); });
        Settle();
        Frames(30);
    }

    MenuBaseScript *main = nullptr, *roster = nullptr, *store = nullptr, *mailbox = nullptr, *more = nullptr,
                   *stats = nullptr, *news = nullptr;
};

TEST_F(BottomMenuNavigation, WakeUpKeepsOnePanelPerTypeAndOnlyTheHomePanelsTakeTouches) {
    // A second store panel, made after the first, and a panel under an inactive object.
    Engine::GameObject* holder = ScreenLayout::Box("Holder", panels(), {0, 0}, {10, 10});
    // Placed under a plain holder that is then switched off. The holder is not a panel itself, so
    // the search at wake-up must pass this one by.
    MenuBaseScript* inner = Panel(MenuType::Gacha, holder->transform());
    holder->SetActive(false);
    MenuBaseScript* second = Panel(MenuType::Store);
    auto* storeRaycaster = second->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    auto* mainRaycaster = main->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    // Opened before the menu wakes again, since the message about the doubled Store panel is
    // written during the wake-up.
    Engine::LogCapture capture;
    bottom->gameObject()->SetActive(false);
    Engine::Object::DestroyImmediate(bottom->gameObject());
    WakeBottomMenu();

    EXPECT_EQ(bottom->GetMenuBase(MenuType::Store), second) << "the later panel wins";
    EXPECT_TRUE(
        capture.Contains("You are overwriting existing menu. May be there is double somewhere.\n\tmenu "
                         "name [Store]\tobject name[StorePanel]\tother object name[StorePanel]"));
    EXPECT_EQ(bottom->GetMenuBase(MenuType::Gacha), nullptr)
        << "only panels under a found panel are searched";
    (void)inner;
    // Wake-up turns off touches for panels away from home and leaves those of the home panel on.
    // Otherwise a hidden panel could catch touches meant for the one being shown.
    EXPECT_FALSE(storeRaycaster->enabled());
    EXPECT_TRUE(mainRaycaster->enabled());
    EXPECT_EQ(bottom->GetMenuBase(MenuType::Menu_Count), nullptr);
    EXPECT_TRUE(bottom->IsTopLayerMenu(MenuType::Mailbox));
    EXPECT_FALSE(bottom->IsTopLayerMenu(MenuType::Gacha)) << "a top-layer place without its panel";
    EXPECT_EQ(roster->InheritedCount(), 0);
    // The history is not empty at the start: it holds one chain, with the home menu alone. Asking
    // beyond the last entry gives null, as does asking for the panel of Menu_Count.
    ASSERT_EQ(bottom->GetHistoryCount(), 1);
    EXPECT_EQ(*bottom->GetMenuHistory(0), std::vector<MenuType>{MenuType::Main});
    EXPECT_EQ(bottom->GetMenuHistory(1), nullptr);
}

// At wake-up, before its first frame, the bar knows each button's badge spawner (the first one
// set for a menu) and its mini-chat line is empty.
TEST_F(BottomMenuNavigation, WakeUpMakesTheBadgeLookupAndEmptiesTheMiniChatLine) {
    Engine::GameObject* go = Engine::GameObject::Create("SecondBottomMenu");
    // The object is switched off before the component is added, so wake-up is put off until the
    // spawners and the label are set. Switching it on further down runs the wake-up with those
    // values in place.
    go->SetActive(false);
    bottom->gameObject()->SetActive(false);
    Engine::Object::DestroyImmediate(bottom->gameObject());
    auto* menu = go->AddComponent<BottomMenuController>();
    auto* first =
        Engine::GameObject::Create("RosterBadge", go->transform())->AddComponent<StackBubbleSpawner>();
    auto* second =
        Engine::GameObject::Create("RosterBadge2", go->transform())->AddComponent<StackBubbleSpawner>();
    // Two spawners for one menu, of which the first must win. That is the reverse of the rule for
    // panels, where a later panel replaces the earlier one.
    menu->stackSpawners = {{MenuType::Roster, Engine::Ref<StackBubbleSpawner>(first)},
                           {MenuType::Roster, Engine::Ref<StackBubbleSpawner>(second)}};
    Engine::TextLabel* line =
        ScreenLayout::Label(Engine::GameObject::Create("MiniChat", go->transform()), "old words", 20);
    menu->MiniChatText.Reset(line);
    go->SetActive(true);
    // The former menu has been destroyed, so the fixture's pointer must move to the new one.
    bottom = menu;
    EXPECT_EQ(menu->GetStackIndexFromMenuType(MenuType::Roster), first);
    EXPECT_EQ(menu->GetStackIndexFromMenuType(MenuType::Store), nullptr);
    EXPECT_EQ(line->text(), "");
}

// A true from OnClickButton means the tap was accepted, not that the screen is already there. A
// false means the tap was refused and left no trace: the Store and Home taps made during a running
// change are missing from the recorded menus.
TEST_F(BottomMenuNavigation, AChangePushesTheMenusScreenAndRefusesAnotherWhileItRuns) {
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Roster));
    EXPECT_FALSE(bottom->OnClickButton(MenuType::Store)) << "one change at a time";
    Settle();
    Frames(30);
    EXPECT_EQ(Stack(),
              (std::vector<std::string>{RosterHubController::kShortName, MainMenuStackRoot::kShortName}));

    // The screen already on top: the change ends at once.
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Roster));
    Settle();
    EXPECT_EQ(Stack().front(), RosterHubController::kShortName);
    EXPECT_FALSE(bottom->IsMenuChanging());

    // From another screen the change waits for its lost-focus tween, then pops home and pushes.
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Store));
    // Three frames are few enough to still be inside the lost-focus tween, which is the state in
    // which the Home tap below must be refused.
    Frames(3);
    EXPECT_TRUE(bottom->IsMenuChanging());
    EXPECT_FALSE(bottom->OnClickButton(MenuType::Main));
    SettleChange();
    EXPECT_EQ(Stack(), (std::vector<std::string>{StoreMain::kShortName, MainMenuStackRoot::kShortName}));
    // Roster stands twice because the repeated tap was accepted and recorded, although its screen
    // was already on top and nothing had to be pushed.
    EXPECT_EQ(Menus(), (std::vector<std::string>{"menu Roster", "menu Roster", "menu Store"}));
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Home: back to the root.
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Main));
    SettleChange();
    EXPECT_EQ(Stack(), (std::vector<std::string>{MainMenuStackRoot::kShortName}));
}

TEST_F(BottomMenuNavigation, TheStoreOpensAtOffersUnlessATabIsGiven) {
    struct Case {
        const char* name;
        bool withTab;
        StoreMain::TabType expected;
    };
    for (const Case c :
         {Case{"no tab", false, StoreMain::TabType::Offers}, Case{"cash", true, StoreMain::TabType::Cash}}) {
        SCOPED_TRACE(c.name);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        if (c.withTab) {
            // Added in the second row alone. The first row passes an info without a tab, which
            // leaves the choice to the menu.
            info->Add(StoreMain::kTabKey, StoreMain::TabType::Cash);
        }
        bottom->OnClickButtonScreenInfo(MenuType::Store, info, "");
        Settle();
        auto* screen = dynamic_cast<StoreMain*>(manager->TopScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currentTab(), c.expected);
        // The caller's own info must hold the tab as well. In the row without one, opening the
        // store has to write Offers into the info that was passed in, where the screen can find
        // it.
        EXPECT_EQ(info->TryGet<StoreMain::TabType>(StoreMain::kTabKey), c.expected);
        // Returns to the root so that the next row opens a new store. With the store still on top,
        // the next tap would end at once and the tab would not be tested.
        bottom->OnClickButton(MenuType::Main);
        SettleChange();
    }
}

// The race tile's store button (a racer the player lacks) opens the store at its gold tab; the
// pre-race screen's opens it as the bottom menu would.
TEST_F(BottomMenuNavigation, TheRaceScreensStoreButtonsOpenTheStore) {
    struct Case {
        const char* name;
        std::function<void()> tap;
        StoreMain::TabType expected;
    };
    auto* holder = Engine::GameObject::Create("RaceScreens");
    auto* tile = holder->AddComponent<ZUUIRaceSelectTile>();
    auto* preRace = holder->AddComponent<PreRaceController>();
    // Each row wraps its tap in a function, so both buttons go through the same steps. The
    // pre-race button gives no tab and ends at Offers; the tile's ends at Gold.
    for (const Case& c : {Case{"pre-race", [preRace] { preRace->OnClickStore(); }, StoreMain::TabType::Offers},
                          Case{"race tile", [tile] { tile->OnClickStore(); }, StoreMain::TabType::Gold}}) {
        SCOPED_TRACE(c.name);
        c.tap();
        SettleChange();
        auto* screen = dynamic_cast<StoreMain*>(manager->TopScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currentTab(), c.expected);
        bottom->OnClickButton(MenuType::Main);
        SettleChange();
    }
}

TEST_F(BottomMenuNavigation, ALockedMenuShowsItsRequirementForASecondWithTheErrorSound) {
    // Clears the sound record first, so that the last clip found below comes from this tap.
    OrvCore::OrvSoundPlayer::ResetCounts();
    // A tap on a locked menu still returns true, since it is answered with a notice. The refusal
    // shows elsewhere: the stack is unchanged, no change is running and the requirement is on
    // display.
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Alliance));
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{MainMenuStackRoot::kShortName});
    EXPECT_EQ(bottom->lastLockedNotice(), "Reach rank 2 to unlock");
    EXPECT_EQ(popups->SimpleNotice->text(), "Reach rank 2 to unlock");
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip);
    EXPECT_FALSE(bottom->IsMenuChanging());
    EXPECT_FALSE(BottomMenuController::IsMenuUnlocked(MenuType::PVPHub));
    EXPECT_TRUE(BottomMenuController::IsMenuUnlocked(MenuType::Store)) << "no rank lists it";

    // A panel request for a locked menu is answered the same way.
    bottom->ShowSingleMenu(MenuType::Alliance, false);
    // One notice from the tap and one from this request make 2. The request must not leave the
    // panel lock held, or the next panel could not be shown.
    EXPECT_EQ(bottom->lockedNoticeCount(), 2);
    EXPECT_FALSE(bottom->MenuLocked());

    Rank() = 2;
    EXPECT_TRUE(BottomMenuController::IsMenuUnlocked(MenuType::Alliance));
    // Called directly with the menu now open. The requirement text is worked out again and comes
    // out empty, replacing the text of the earlier notice.
    bottom->HandleOnClickLockedMenu(MenuType::Alliance);
    EXPECT_EQ(bottom->lastLockedNotice(), "") << "an open menu has no requirement";
}

TEST_F(BottomMenuNavigation, BadNamesActOnTheHomeMenuAndNoneOrAMissingScreenChangesNothing) {
    Engine::LogCapture capture;
    EXPECT_EQ(BottomMenuController::GetMenuTypeFromString("Nowhere"), MenuType::Main);
    EXPECT_TRUE(capture.Contains("MenuType is not CORRECT: Nowhere"));
    EXPECT_TRUE(main->IsActive());
    // An unknown name turns into the home menu, so hiding "Nowhere" hides the home panel. "None"
    // is a real menu name with no panel behind it and hides nothing.
    bottom->HideMenu(std::string("Nowhere"));
    EXPECT_FALSE(main->mActive) << "a name that is no menu hides the home panel";
    // Set back by hand, because the check for "None" proves something only if the home panel is
    // active beforehand.
    main->mActive = true;
    bottom->HideMenu(std::string("None"));
    EXPECT_TRUE(main->mActive);
    EXPECT_TRUE(bottom->IsMenuReady("Nowhere"));
    EXPECT_TRUE(capture.Contains("MenuType is not CORRECT."));

    // A menu whose screen the registry lacks: the push is refused, nothing stays locked.
    UIPrefabs::Paths.erase("frontEnd_gacha_details");
    capture.Clear();
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Gacha));
    Settle();
    Frames(2);
    EXPECT_TRUE(capture.Contains("no screen is registered as frontEnd_gacha_details"));
    EXPECT_EQ(Stack(), std::vector<std::string>{MainMenuStackRoot::kShortName});
    EXPECT_FALSE(bottom->IsMenuChanging());
    EXPECT_FALSE(bottom->MenuLocked());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Roster));
}

TEST_F(BottomMenuNavigation, AChangeThatWaitsForItsScreenKeepsTheDarkPanelAndGivesUpAfterABound) {
    auto* wait = KQWaitIndicator::Build(root->transform());
    Frames();
    StoreMain::Show(StoreMain::TabType::Gold, StoreMain::OfferSortType::Default);
    EXPECT_TRUE(wait->ShownDarkPanel());
    world.StepUntil([this] { return manager->TopScreen()->m_PrefabShortName == StoreMain::kShortName; });
    // 0.4 s falls short of the 0.5 s the dark panel stays after the screen is on top, so it must
    // still be up. A further 0.5 s makes 0.9 s, which is past the end.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(wait->ShownDarkPanel()) << "0.5 s more after the screen is on top";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(wait->ShownDarkPanel());
    EXPECT_FALSE(bottom->IsMenuChanging());
    EXPECT_EQ(dynamic_cast<StoreMain*>(manager->TopScreen())->currentTab(), StoreMain::TabType::Gold);

    // A screen that never comes: the wait ends at its bound with a warning.
    Engine::LogCapture capture;
    // Waits for a screen name that nothing pushes. After 10 s the wait must still hold and refuse
    // other taps; after 16 s it must have given up. The bound therefore lies between the two, and
    // changing it may mean changing these steps.
    EXPECT_TRUE(bottom->OnClickButtonScreenInfo("Roster", nullptr, "frontEnd_never"));
    world.StepSeconds(10);
    EXPECT_TRUE(bottom->IsMenuChanging());
    EXPECT_TRUE(wait->ShownDarkPanel());
    EXPECT_FALSE(bottom->OnClickButton(MenuType::Store));
    world.StepSeconds(6);
    EXPECT_FALSE(bottom->IsMenuChanging());
    EXPECT_FALSE(wait->ShownDarkPanel());
    EXPECT_TRUE(capture.Contains("gave up waiting for frontEnd_never"));
    // Giving up has to free the menu completely, so a new tap is accepted right away.
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Store));
}

TEST_F(BottomMenuNavigation, APanelRequestWaitsForTheActivityCheckToSeeTheLastShowEnd) {
    bottom->ShowSingleMenu(MenuType::Roster, false);
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Roster);
    bottom->ShowSingleMenu(MenuType::Store, false);
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Roster) << "refused while the roster panel activates";
    // The panel lock is released by an activity check that runs with the frames, not by the call
    // that shows the panel. Without these frames the next request would be refused like the one
    // before.
    Frames(20);
    EXPECT_FALSE(bottom->MenuLocked());
    // The second argument asks for the current panel to be hidden as well, so the roster goes
    // inactive when the store comes up.
    bottom->ShowSingleMenu(MenuType::Store, true);
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Store);
    EXPECT_FALSE(roster->mActive) << "hiding the current menu";
    // Input locked: refused unless asked to look past the lock.
    Frames(20);
    // Holds the input lock until the end of the test. The Mailbox request is made twice under it:
    // first plainly, which changes nothing, then with the third argument set, which looks past the
    // lock.
    InputLock::Scope hold;
    bottom->ShowSingleMenu(MenuType::Mailbox, false);
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Store);
    bottom->ShowSingleMenu("Mailbox", false, true);
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Mailbox);
}

TEST_F(BottomMenuNavigation, TheHistoryKeepsTwentyChainsNewestFirst) {
    for (int i = 0; i < 25; ++i) {
        // 25 chains go in, more than the history keeps, so the oldest are dropped. The last round
        // has i = 24, which is even, so the newest chain is the Store.
        bottom->SetMenuHistory(i % 2 ? MenuType::Roster : MenuType::Store, true);
    }
    EXPECT_EQ(bottom->GetHistoryCount(), BottomMenuController::MENU_HISTORY_RECORD_MAX);
    EXPECT_EQ(*bottom->GetMenuHistory(0), std::vector<MenuType>{MenuType::Store});
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Store);
    // A chain runs from the root ancestor; an inactive parent is left out unless forced.
    store->ParentType = MenuType::Mailbox;
    bottom->SetMenuHistory(MenuType::Store, true);
    EXPECT_EQ(*bottom->GetMenuHistory(0), (std::vector<MenuType>{MenuType::Mailbox, MenuType::Store}));
    // An empty chain is still recorded and becomes entry 0, but it has no last menu to take the
    // focus, so the focus stays on the Store.
    bottom->SetMenuHistory(MenuType::Store, false);
    EXPECT_EQ(*bottom->GetMenuHistory(0), std::vector<MenuType>{}) << "neither is shown";
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Store) << "an empty chain moves no focus";
    // A loop of parents cannot hang the walk.
    mailbox->ParentType = MenuType::Store;
    // Store and Mailbox are now each other's parent. The walk up the parents must stop at the
    // number of menu slots, which is also the length of the chain it records.
    bottom->SetMenuHistory(MenuType::Store, true);
    EXPECT_EQ(bottom->GetMenuHistory(0)->size(), std::size_t(BottomMenuController::kMenuSlots));
}

TEST_F(BottomMenuNavigation, BackStepsCloseTheFrontOverlapFirstThenGoUp) {
    bottom->ShowSingleMenu(MenuType::Roster, false);
    Frames(20);
    // An independent menu lies over the current one instead of replacing it. Closing it needs no
    // new show: Roster is still there underneath and becomes current again.
    EXPECT_TRUE(bottom->ShowIndependentMenu("Mailbox"));
    Frames(20);
    EXPECT_FALSE(bottom->ShowIndependentMenu("Mailbox")) << "already in front";
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Mailbox);
    bottom->BackToAboveLayerMenu();
    EXPECT_TRUE(bottom->OverlapMenus.empty());
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Roster) << "the overlap alone closes";

    // A tab without a current tab of its own goes to its holder's parent.
    Frames(20);
    // Stats holds News as a tab and has Roster as its parent. One step back from News therefore
    // lands on Roster, passing over the holder, and News goes inactive.
    stats->ParentType = MenuType::Roster;
    ASSERT_TRUE(stats->AddTabMenu(MenuType::News, false));
    news->ShowTabMenu();
    Frames(20);
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::News);
    bottom->BackToAboveLayerMenu();
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Roster);
    EXPECT_FALSE(news->mActive);
}

TEST_F(BottomMenuNavigation, BackToThePreviousMenuKeepsTheLockCountsOfOthers) {
    // Hide tweens that hold the input lock while they play, as a scene's may.
    roster->HideTweens.front()->DisableInput = true;
    bottom->ShowSingleMenu(MenuType::Store, false);
    Frames(20);
    // Shown after the store, so the store is the previous menu when the step back is made.
    bottom->ShowSingleMenu(MenuType::Roster, true);
    Frames(20);
    store->mActive = false;
    ASSERT_EQ(bottom->CurrentForcusedMenu, MenuType::Roster);
    bottom->BackToPreviousMenu();
    // The count of 1 belongs to the tween that is still playing. If the step back set the count to
    // 0, the tween's own release at its end would no longer match a lock it holds. After 20 more
    // frames the tween has given its lock back and the count is 0.
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "the hide tween's own count is not cleared";
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Store);
    Frames(20);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(store->IsActive());
}

TEST_F(BottomMenuNavigation, APVPHubWithoutAPlayerNameAsksForTheNameFirst) {
    Rank() = 2;
    // Unlike a locked menu, which answers true, this tap returns false: the name entry is asked
    // for and no menu change is recorded. Once the name is set, the same tap is accepted.
    EXPECT_FALSE(bottom->OnClickButton(MenuType::PVPHub));
    EXPECT_EQ(TutorialController::sNameEntryRequests, 1);
    EXPECT_TRUE(Menus().empty());
    Player().MultiplayerPlayerName = "Racer";
    EXPECT_TRUE(bottom->OnClickButton(MenuType::PVPHub));
}

TEST_F(BottomMenuNavigation, DeactivatingTheMenuClearsAChangeThatWasRunning) {
    // Starts away from the root, so the change to the store has a tween to wait for and is still
    // running three frames later.
    Push(RosterHubController::kShortName);
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Store));
    Frames(3);
    ASSERT_TRUE(bottom->IsMenuChanging());
    Engine::LogCapture capture;
    // Switching the object off ends the routine halfway. If its running state were not cleared
    // with it, every later tap would be refused as a second change, which the last expectation
    // rules out.
    bottom->gameObject()->SetActive(false);
    EXPECT_FALSE(bottom->IsMenuChanging());
    EXPECT_TRUE(capture.Contains("EEE mChangeMenuRout cleared"));
    bottom->gameObject()->SetActive(true);
    Frames(30);
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Store));
}

// A Faction tap before the server has said which faction the player is in waits for that answer
// with input held and then opens what the answer calls for; an answer that never comes frees the
// input after its bound, and the tap goes on with what the player has.
TEST_F(BottomMenuNavigation, AFactionTapBeforeThePlayersFactionIsKnownOpensWhatTheAnswerSays) {
    RegisterScreen<Concrete<FactionHomeController>>(FactionHomeController::PREFAB_NAME);
    RegisterScreen<Concrete<FactionSearchController>>(FactionSearchController::PREFAB_NAME);
    bottom->DynamicPrefabs.push_back({MenuType::Alliance, FactionHomeController::PREFAB_NAME});
    Rank() = 2;
    AllianceManager& factions = AllianceManager::Instance();
    // Member and NoFaction both count as an answer and differ in whether a faction is filled in.
    // Never leaves the question open until the wait runs out.
    enum class Answer { Member, NoFaction, Never };
    struct Case {
        const char* name;
        Answer answer;
        std::string screen;
    };
    const Case cases[] = {
        {"a member's faction comes after the tap", Answer::Member, FactionHomeController::PREFAB_NAME},
        {"the answer is no faction", Answer::NoFaction, FactionSearchController::PREFAB_NAME},
        {"no answer comes", Answer::Never, FactionSearchController::PREFAB_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        factions.Reset();
        // Marks the question as asked and not yet answered, which is what makes the tap wait. Each
        // row starts from a reset manager, so an answer from the row before cannot be used.
        factions.PlayerAllianceAsked();
        Engine::LogCapture capture;
        ASSERT_TRUE(bottom->OnClickButton(MenuType::Alliance));
        Frames(60);
        EXPECT_EQ(Stack(), std::vector<std::string>{MainMenuStackRoot::kShortName})
            << "nothing opens while the answer is awaited";
        EXPECT_EQ(InputLock::lockInputCount(), 1);
        EXPECT_TRUE(bottom->IsMenuChanging());
        // The faction must be filled in before the answer is announced, because the waiting change
        // then reads it to choose between the home and the search screen.
        if (c.answer == Answer::Member) {
            factions.PlayerAlliance = std::make_shared<AllianceData>("Alpha Racers", "AR", 2);
            factions.PlayerAllianceLoaded = true;
        }
        if (c.answer != Answer::Never) {
            factions.PlayerAllianceAnswered();
        }
        // Turns the bound from seconds into frames, at 60 a second, with 60 frames to spare. The
        // row without an answer needs the full time; the others end well inside it.
        const int bound = int(AllianceManager::kPlayerAllianceAnswerSeconds * 60) + 60;
        ASSERT_TRUE(world.StepUntil([this] { return !bottom->IsMenuChanging(); }, bound));
        SettleChange();
        EXPECT_EQ(Stack().front(), c.screen);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        // The warning belongs to the row without an answer alone. That row opens the same search
        // screen as the answer "no faction", so the log is what tells the two apart.
        EXPECT_EQ(capture.Contains("went on without the player's faction"), c.answer == Answer::Never);
        bottom->OnClickButton(MenuType::Main);
        SettleChange();
    }

    // With the answer in, the tap opens the faction home without waiting.
    factions.PlayerAlliance = std::make_shared<AllianceData>("Alpha Racers", "AR", 2);
    ASSERT_TRUE(bottom->OnClickButton(MenuType::Alliance));
    Frames(1);
    // Checked after a single frame: a tap that had to wait would be holding one lock by now.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    SettleChange();
    EXPECT_EQ(Stack().front(), FactionHomeController::PREFAB_NAME);
    bottom->OnClickButton(MenuType::Main);
    SettleChange();

    // A menu switched off while it waits gives the input back.
    factions.Reset();
    factions.PlayerAllianceAsked();
    ASSERT_TRUE(bottom->OnClickButton(MenuType::Alliance));
    Frames(3);
    // Makes sure that the tap is waiting and holds the lock before the menu is switched off.
    // Otherwise the 0 below would prove nothing.
    ASSERT_EQ(InputLock::lockInputCount(), 1);
    bottom->gameObject()->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    bottom->gameObject()->SetActive(true);
    factions.Reset();
}

// "Back to the faction" (after a join is accepted, or a kick) goes through the faction menu entry
// once the screen is free: a member lands on the faction home, and nothing tells "coming soon".
TEST_F(BottomMenuNavigation, BackToTheFactionOpensTheFactionHomeThroughTheFactionMenu) {
    RegisterScreen<Concrete<FactionHomeController>>(FactionHomeController::PREFAB_NAME);
    RegisterScreen<Concrete<FactionSearchController>>(FactionSearchController::PREFAB_NAME);
    bottom->DynamicPrefabs.push_back({MenuType::Alliance, FactionHomeController::PREFAB_NAME});
    Rank() = 2;
    AllianceManager& factions = AllianceManager::Instance();
    factions.Reset();
    factions.PlayerAlliance = std::make_shared<AllianceData>("Alpha Racers", "AR", 2);
    // The number of notices is remembered and compared at the end, since a locked or "coming soon"
    // answer would raise it even if the right screen opened afterwards.
    const int noticesBefore = bottom->lockedNoticeCount();
    // Keeps the input busy, so the request has to wait. After five frames nothing may have opened.
    InputLock::Lock();
    factions.GoBackToAllianceScreen();
    Frames(5);
    EXPECT_EQ(Stack(), std::vector<std::string>{MainMenuStackRoot::kShortName}) << "it waits for the input";
    InputLock::Unlock();
    // The waiting request needs a frame to notice the free input and start its change. Without it,
    // SettleChange could find no change running and stop waiting at once.
    Frames(1);
    SettleChange();
    EXPECT_EQ(Stack().front(), FactionHomeController::PREFAB_NAME);
    EXPECT_EQ(bottom->lockedNoticeCount(), noticesBefore);
    bottom->OnClickButton(MenuType::Main);
    SettleChange();
    factions.Reset();
}

} // namespace
