/*
 * Drives the screen manager through its public requests and compares four views of the result: the
 * lifecycle calls the probe screens record, the logged journey lines, the stack with its top
 * first, and the screens the manager still holds. A request only joins a queue, so a test steps
 * frames or settles before it looks, unless the waiting state is what it checks. The middle tests
 * need no frames: they check a screen's parameter bag and the registry that maps short names to
 * prefab paths, including the gate overrides of those paths.
 */
#include "ScreensFixture.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Json.h"
#include "ui/screens/UITabManager.h"

using namespace ScreensTest;

namespace {

// Each short name gets its own Probe number because the manager keeps one instance per class; two
// names on one class would share a screen. The numbers also serve as handles:
// GetScreen<Probe<2>>() means screen_b in these tests.
class ScreenManager : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        RegisterScreen<Probe<0>>(UIManager::kMainMenuRoot);
        RegisterScreen<Probe<1>>("screen_a", "Play");
        RegisterScreen<Probe<2>>("screen_b");
        RegisterScreen<Probe<3>>("screen_c");
        RegisterScreen<Probe<4>>("screen_d");
        // The one screen here with a losing-focus transition. Its 0.3 seconds span several frames,
        // which gives later requests something to wait on.
        RegisterScreen<Probe<5>>("screen_slow", {}, 0.3f);
    }
    // Settles after the request, so consecutive calls never overlap. Tests about waiting requests
    // call QueuePush directly instead.
    void Push(const std::string& name, UIScreen::InfoPtr info = nullptr) {
        manager->QueuePush(name, std::move(info));
        Settle();
    }
};

TEST_F(ScreenManager, PushAndPopCallTheLifecycleInOrder) {
    Push("screen_a");
    // Drops what opening screen_a recorded, so the list below holds the second push alone.
    calls.clear();
    Push("screen_b");
    // The whole list is compared, so an extra call fails as surely as a swapped one. The covered
    // screen hears OnLosingFocus before the new one is even set up, and OnLostFocus only after the
    // new one's PushRoutine has started. The arriving screen gets OnHideByOtherScreen too, ahead
    // of the one it covers.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"screen_a OnLosingFocus", "screen_b Setup", "screen_b PushRoutine",
                                        "screen_a OnLostFocus", "screen_b OnHideByOtherScreen",
                                        "screen_a OnHideByOtherScreen", "screen_b PostPush"}));
    calls.clear();
    manager->TopScreen()->CloseScreen();
    Settle();
    // The uncovered screen is shown before the closing one starts its PopRoutine and gets its
    // focus back only afterwards. The closing screen records no focus call of its own.
    EXPECT_EQ(calls, (std::vector<std::string>{"screen_a OnShowByOtherScreen", "screen_b PopRoutine",
                                               "screen_a OnFocus"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_a"}));
    EXPECT_EQ(JourneyWith("screen"), (std::vector<std::string>{"screen push screen_a", "screen push screen_b",
                                                               "screen pop screen_b"}));
    // A destroyed-on-pop screen leaves the cache; the next push builds it again.
    Frames();
    EXPECT_EQ(manager->GetScreen<Probe<2>>(), nullptr);
}

TEST_F(ScreenManager, TwoPushesInOneFrameBothHappenInOrderOnePerFrame) {
    struct Case {
        const char* top;
        const char* name;
    };
    // With the top screen's losing-focus transition running, the second request used to replace
    // the first while both waited for it.
    for (const Case c : {Case{"screen_a", "no transition"}, Case{"screen_slow", "transition on top"}}) {
        SCOPED_TRACE(c.name);
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Push(c.top);
        journey.clear();
        // Frame numbers rather than a count: the journey lines prove the order of the pushes, but
        // only the frames prove that they did not share one.
        std::vector<long long> pushFrames;
        auto token = manager->onScreenPostPushed.Subscribe(
            [&](UIScreen*) { pushFrames.push_back(Engine::Time::frameCount()); });
        // No frame passes between the two requests, so both are waiting before the manager handles
        // either.
        manager->QueuePush("screen_b");
        manager->QueuePush("screen_c");
        Settle();
        // The handler refers to pushFrames, which ends with this pass of the loop, so it must be
        // gone before the next pass pushes anything.
        manager->onScreenPostPushed.Unsubscribe(token);
        EXPECT_EQ(JourneyWith("screen push"),
                  (std::vector<std::string>{"screen push screen_b", "screen push screen_c"}));
        EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_c", "screen_b", c.top}));
        // An assert, since the next line indexes both entries and must not run on a shorter list.
        ASSERT_EQ(pushFrames.size(), 2u);
        EXPECT_LT(pushFrames[0], pushFrames[1]);
    }
}

// Requests waiting on the top screen's transition when the stack is cleared (a scene change) go
// with it: the next request opens its own screen, not one asked for in the old scene.
TEST_F(ScreenManager, AClearDropsPushesThatWaitedOnTheOldTopsTransition) {
    // Both passes clear the stack; the second also empties the queue by force first. The outcome
    // has to be the same either way.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "queue forced clear" : "stack cleared");
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Push("screen_slow");
        manager->QueuePush("screen_b");
        Frames(1); // the slow screen's losing-focus transition is running, screen_b waits on it
        if (force) {
            manager->ForceClearQueue();
        }
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        // Cleared after the stack is, so a screen_b push that outlived the clear would show up
        // beside screen_c in the list below.
        journey.clear();
        Push("screen_c");
        EXPECT_EQ(JourneyWith("screen push"), (std::vector<std::string>{"screen push screen_c"}));
        EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_c"}));
    }
}

TEST_F(ScreenManager, TheBackKeyRunsTheTopScreensBackAction) {
    Push("screen_a");
    Push("screen_b");
    PressBack();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_a"}));
    // While a request waits, the key press is dropped rather than closing a second screen.
    manager->QueuePush("screen_c");
    // Tapped without stepping a frame in between, so the key arrives while the push of screen_c is
    // still queued. Had it acted as well, screen_a would be missing from the stack below.
    Engine::Input::TapKey(Engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_c", "screen_a"}));
    // Settling between the presses matters: a second press during the first pop could be dropped
    // like the one above.
    PressBack();
    Settle();
    PressBack();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{});
}

TEST_F(ScreenManager, PushingAStackedScreenMovesItToTheTop) {
    Push("screen_a");
    Push("screen_b");
    Push("screen_c");
    Push("screen_a");
    // Four pushes leave three entries: screen_a leaves the bottom instead of appearing twice, and
    // the other two keep their order.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_a", "screen_c", "screen_b"}));
    // A pop re-pushes the screen the record holds under it when the stack shows another.
    manager->QueuePop();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_c", "screen_b"}));
}

// Leaves the front end for a match and returns, then checks which screens come back, in which
// order and with which parameters.
TEST_F(ScreenManager, TheFrontEndRecordSurvivesAMatchAndIsReplayed) {
    struct Case {
        std::string stopAt;
        std::vector<std::string> pushed;
    };
    // The replay pushes from the lower screens up to the top. With no stop name it restores C, B,
    // A, the top three of the record; the earlier A and D below them stay out. With "screen_b" it
    // ends once B is pushed, so the A that was on top is not restored.
    const Case cases[] = {
        {"", {"screen push screen_c", "screen push screen_b", "screen push screen_a"}},
        {"screen_b", {"screen push screen_c", "screen push screen_b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        // The record, top first: A, B, C, A, D.
        Push(UIManager::kMainMenuRoot);
        // Attached to screen_b alone. The replay has to carry it along, which the check on "level"
        // at the end of the pass confirms.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("level", 7);
        for (const char* name : {"screen_d", "screen_a", "screen_c"}) {
            Push(name);
        }
        Push("screen_b", info);
        Push("screen_a");
        // The clear names the scene being entered. The stack empties on the way to the match, yet
        // the record of front-end screens must outlast both this clear and the one on the way
        // back.
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::Battle);
        world.LoadSceneNow("BattleScene");
        EXPECT_EQ(Stack(), std::vector<std::string>{});
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        world.LoadSceneNow("FrontEndScene");

        journey.clear();
        // Asked for before the home screen is on the stack, so the recovery has to stay pending
        // over the frames below and carry on once the home is pushed.
        manager->RecoverPreviousScreens(c.stopAt);
        EXPECT_TRUE(manager->MenuRecoveryInProgress());
        Frames(3);
        Push(UIManager::kMainMenuRoot);
        world.StepUntil([this] { return !manager->MenuRecoveryInProgress(); });
        EXPECT_FALSE(manager->MenuRecoveryInProgress());
        Settle();
        // The prefix ends in "screen_" to keep the push of the home screen out of the comparison.
        EXPECT_EQ(JourneyWith("screen push screen_"), c.pushed);
        UIScreen* b = manager->GetScreen("screen_b");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->InfoParam->Get<int>("level"), 7); // the same parameters as before the match
        // Gives the next case an empty stack; the fixture is set up once for both.
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Frames();
    }
}

// Follows one instance by its address: built by the warm-up, used by two pushes, and let go when
// the scene changes.
TEST_F(ScreenManager, AWarmedUpScreenIsKeptAcrossPopsUntilTheSceneChanges) {
    manager->WarmupScreen("screen_b");
    auto* warmed = manager->GetScreen<Probe<2>>();
    ASSERT_NE(warmed, nullptr);
    // Warming up builds the screen without showing it or putting it on the stack.
    EXPECT_FALSE(warmed->gameObject()->activeSelf());
    Push("screen_a");
    Push("screen_b");
    // The same pointer shows that the push took the warmed instance instead of building a second
    // one.
    EXPECT_EQ(manager->TopScreen(), warmed);
    manager->QueuePop();
    Settle();
    Frames();
    EXPECT_EQ(manager->GetScreen<Probe<2>>(), warmed); // deactivated, not destroyed
    calls.clear();
    Push("screen_b");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "screen_b Setup"), 0); // refocused, not built again
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "screen_b OnFocus"), 1);

    std::vector<std::string> popped;
    manager->onScreenPopped.Subscribe([&](UIScreen* s) { popped.push_back(s->m_PrefabShortName); });
    manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::Battle);
    Frames();
    // Clearing the stack reports each screen as popped, from the top down.
    EXPECT_EQ(popped, (std::vector<std::string>{"screen_b", "screen_a"}));
    // The warm-up protects a screen from pops only; the clear for another scene removes it from
    // the manager as well.
    EXPECT_EQ(manager->GetScreen<Probe<2>>(), nullptr);
}

TEST_F(ScreenManager, RequestsThatCannotBeDoneChangeNothing) {
    Push("screen_a");
    journey.clear();
    manager->QueuePush("");
    manager->QueuePush("not_registered");
    // Read before any frame runs: an empty or unregistered name is refused at the call and never
    // enters the queue.
    EXPECT_EQ(manager->QueueCount(), 0);
    // Probe<3> belongs to screen_c, which is registered but was not pushed in this test, so there
    // is no instance to pop.
    EXPECT_EQ(manager->QueuePop<Probe<3>>(), nullptr); // never created
    // The request returns the screen it will close. With that one screen already spoken for, the
    // second request gets null even though no frame has run and the screen is still on the stack.
    EXPECT_EQ(manager->QueuePop(), manager->TopScreen());
    EXPECT_EQ(manager->QueuePop(), nullptr); // nothing left to pop
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{});
}

// Closing the parent screen of a type closes the top screen only when it is of that type.
TEST_F(ScreenManager, ClosingTheParentScreenOfATypeLeavesAnyOtherTop) {
    Push("screen_a");
    Push("screen_b");
    // Probe<1> is screen_a, which is on the stack but not on top. The call must neither close it
    // nor close screen_b in its place.
    UITabManager::CloseParentScreen<Probe<1>>();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"screen_b", "screen_a"}));
    UITabManager::CloseParentScreen<Probe<2>>();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"screen_a"});
}

TEST_F(ScreenManager, APopAskedForWhileAPopIsHeardTakesTheScreensUnderIt) {
    // A screen that hears its child popped and then returns to itself, as the skin screen does
    // after its unlock presentation, must not pop the closing screen a second time.
    for (const bool toScreen : {true, false}) {
        SCOPED_TRACE(toScreen ? "pop to a screen" : "one pop");
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Push("screen_a");
        Push("screen_b");
        Push("screen_c");
        journey.clear();
        // Holds the answer and also guards against re-entry. Once set, the handler ignores further
        // pops, including that of screen_b which it causes itself. If QueuePop returned null, the
        // value would stay "asked" and the check after the loop's requests would fail.
        std::string queued;
        auto token = manager->onScreenPopped.Subscribe([&](UIScreen* popped) {
            if (!queued.empty() || popped->m_PrefabShortName != "screen_c") {
                return;
            }
            queued = "asked";
            if (toScreen) {
                manager->QueuePopToScreen<Probe<1>>();
            } else if (UIScreen* next = manager->QueuePop()) {
                queued = next->m_PrefabShortName;
            }
        });
        // Starts the pop of screen_c; the handler asks for its own pop while this one is being
        // reported.
        manager->TopScreen()->CloseScreen();
        Settle();
        manager->onScreenPopped.Unsubscribe(token);
        if (!toScreen) {
            EXPECT_EQ(queued, "screen_b");
        }
        EXPECT_EQ(Stack(), std::vector<std::string>{"screen_a"});
        // Both ways end on screen_a with one journey line per closed screen. A second line for
        // screen_c would mean that the request had taken the screen already closing.
        EXPECT_EQ(JourneyWith("screen pop"),
                  (std::vector<std::string>{"screen pop screen_c", "screen pop screen_b"}));
    }
}

// The ways to write differ in what they demand: Add needs a new key, Replace an existing one,
// while Set overwrites here without complaint. To read, TryGet answers a missing key with the
// type's default, here 0, where Get throws.
TEST_F(ScreenManager, ScreenInfoRefusesWhatItCannotAnswer) {
    UIScreen::ScreenInfo info;
    info.Add("count", 3);
    EXPECT_EQ(info.Get<int>("count"), 3);
    EXPECT_EQ(info.TryGet<int>("missing"), 0);
    info.Set("count", 4);
    EXPECT_EQ(info.Get<int>("count"), 4);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {"add twice", [&] { info.Add("count", 5); },
         "ScreenInfo already contains an entry with the key: count"},
        {"replace missing", [&] { info.Replace("other", 5); },
         "ScreenInfo does not contain an entry with the key: other"},
        {"get missing", [&] { (void)info.Get<int>("other"); },
         "ScreenInfo does not contain an entry for key: other"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message text is compared as well; a call that returns
        // normally is reported as a failure under its case name.
        try {
            c.call();
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
    // The requested type must be the stored one: an int is not converted to a string. The cast to
    // void only discards the unused result.
    EXPECT_THROW((void)info.Get<std::string>("count"), std::bad_any_cast);
}

// These registry tests use a plain world without the screens' fixture, so they reset the static
// registry themselves.
TEST(ScreenRegistry, ReadsShortNamesTitlesAndGateOverridesInKeyOrder) {
    Engine::Testing::World world;
    // The entries are read key by key. A title may stand before the short name, as in the second
    // object, but a gate list found before the name is not kept. A path without a folder gets an
    // empty one, so "Loose" becomes "/Loose".
    UIPrefabs::InitializeFromTexts({R"([
        {"frontEnd_store": "UI/Store/Store", "title": "!!STORE", "gate": [{"no_such_gate": "UI/Store/Other"}]},
        {"title": "!!LATE", "gate": [{"no_such_gate": "UI/X"}], "frontEnd_late": "UI/Late"},
        {"plain": "Loose"}
    ])"});
    EXPECT_EQ(UIPrefabs::Paths["frontEnd_store"], "UI/Store/Store");
    EXPECT_EQ(UIPrefabs::GetTitle("frontEnd_store"), "!!STORE");
    EXPECT_EQ(UIPrefabs::Gates.count("frontEnd_store"), 1u);
    EXPECT_EQ(UIPrefabs::GetTitle("frontEnd_late"), "!!LATE");
    EXPECT_EQ(UIPrefabs::Gates.count("frontEnd_late"), 0u); // its gate came before its name
    EXPECT_EQ(UIPrefabs::Paths["plain"], "/Loose");
    UIPrefabs::UpdatePathsByGates(); // a gate that names no gate is off
    EXPECT_EQ(UIPrefabs::Paths["frontEnd_store"], "UI/Store/Store");

    // Three refusals: a text whose outermost value is an object instead of a list, a path that is
    // a number, and one short name given twice.
    for (const char* bad : {R"({"a": "b"})", R"([{"a": 1}])", R"([{"a": "x"}, {"a": "y"}])"}) {
        EXPECT_THROW(UIPrefabs::InitializeFromTexts({bad}), std::exception) << bad;
    }
    UIPrefabs::Reset();
}

// A screen's gate overrides name their gate by its name only: a number or a list of names switches
// nothing, even where the number or the OR of the list is an open gate (chatV2 = 1|2, city = 22).
TEST(ScreenRegistry, GateOverridesNameOneGate) {
    Engine::Testing::World world;
    // The gate manager is a single instance shared by the tests, so gates loaded earlier are
    // dropped first.
    FeatureGateDataManager::Instance().Unload();
    FeatureGateDataManager::Instance().Load(
        std::string(R"([{"id": "chatV2", "a": true, "f": true}, {"id": "city", "a": true, "f": true}])"));
    UIPrefabs::InitializeFromTexts({R"([
        {"frontEnd_chat": "UI/Chat/Chat", "gate": [{"gate_faction_security,gate_pvp_v2_update": "UI/Chat/Other"}]},
        {"frontEnd_city": "UI/City/City", "gate": [{"22": "UI/City/Number"}, {"city,gate_rbe": "UI/City/List"}]},
        {"frontEnd_map": "UI/Map/Map", "gate": [{"CITY": "UI/Map/City"}]}
    ])"});
    UIPrefabs::UpdatePathsByGates();
    EXPECT_EQ(UIPrefabs::Paths["frontEnd_chat"], "UI/Chat/Chat");
    EXPECT_EQ(UIPrefabs::Paths["frontEnd_city"], "UI/City/City");
    // "CITY" switches the path although the gate was loaded as "city", so letter case does not
    // count in a gate's name.
    EXPECT_EQ(UIPrefabs::Paths["frontEnd_map"], "UI/Map/City");
    UIPrefabs::Reset();

    // Two open gates in two objects of one name's list: each is logged, the later one wins.
    UIPrefabs::InitializeFromTexts({R"([
        {"frontEnd_home": "UI/Home/Home", "gate": [{"chatV2": "Home/Chat"}, {"no_such_gate": "Home/No", "city": "UI/Home/City"}]}
    ])"});
    {
        Engine::LogCapture log;
        // Both chatV2 and city are open. The first sets Home/Chat, the second replaces it with
        // UI/Home/City, and the unknown gate between them writes neither a path nor a log line.
        UIPrefabs::UpdatePathsByGates();
        EXPECT_TRUE(log.Contains("Gate:[chatV2] is active. Overwrite prefab path to [Home/Chat]"));
        EXPECT_TRUE(log.Contains("Gate:[city] is active. Overwrite prefab path to [UI/Home/City]"));
        EXPECT_FALSE(log.Contains("Gate:[no_such_gate]"));
    }
    EXPECT_EQ(UIPrefabs::Paths["frontEnd_home"], "UI/Home/City");
    UIPrefabs::Reset();
    FeatureGateDataManager::Instance().Unload();
}

} // namespace

namespace {

// The top two screens; the topmost mode-select entry of the record takes the focused league; the
// current screen (or the home for the main-menu root) is shown and hidden in the front end only.
TEST_F(ScreenManager, TheTopScreensTheRecordsFocusAndTheCurrentScreensObject) {
    RegisterScreen<Probe<6>>("frontEnd_battle_pve");
    // The pair has a fixed size; places without a screen hold null.
    EXPECT_EQ(manager->GetTopScreenDelta(), (std::array<UIScreen*, 2>{nullptr, nullptr}));
    Push(UIManager::kMainMenuRoot);
    Push("frontEnd_battle_pve");
    Push("screen_a");
    EXPECT_EQ(manager->GetTopScreenDelta(),
              (std::array<UIScreen*, 2>{manager->TopScreen(), manager->GetScreen(1)}));
    EXPECT_EQ(manager->GetTopScreenDelta()[1]->m_PrefabShortName, "frontEnd_battle_pve");

    {
        Engine::LogCapture log;
        // screen_a is on top, so the league has to go past it to the mode-select entry underneath.
        manager->UpdateFocusLeagueInStack(std::string("League_2"));
        EXPECT_TRUE(log.Contains("VRN : MapCylinderController is removed. Need to refactor"));
    }
    const auto& record = manager->FrontEndRecord();
    const auto entry = std::find_if(record.begin(), record.end(),
                                    [](const auto& e) { return e.screenShortName == "frontEnd_battle_pve"; });
    ASSERT_NE(entry, record.end());
    // The entry was pushed without parameters, so finding some here shows that the update supplied
    // them.
    ASSERT_TRUE(entry->info);
    EXPECT_EQ(entry->info->TryGet<std::string>("focusLeague"), "League_2");

    auto& flow = *OrvCore::SceneFlowManager::Instance();
    Engine::GameObject* home = Engine::GameObject::Create("home");
    UIManager::mainMenuObject = [home] { return home; };
    // Only the scene field is set; nothing is loaded or cleared, so the screens stay as they are
    // and the scene check alone decides the outcome.
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    manager->DisplayCurrentScreen(false);
    EXPECT_TRUE(manager->TopScreen()->gameObject()->activeSelf()) << "outside the front end nothing changes";
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    manager->DisplayCurrentScreen(false);
    EXPECT_FALSE(manager->TopScreen()->gameObject()->activeSelf());
    manager->DisplayCurrentScreen(true);
    EXPECT_TRUE(manager->TopScreen()->gameObject()->activeSelf());
    manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
    Push(UIManager::kMainMenuRoot);
    manager->DisplayCurrentScreen(false);
    // With the root on top, hiding acts on the home object and leaves the root's own screen
    // active.
    EXPECT_FALSE(home->activeSelf()) << "the root stands for the home";
    EXPECT_TRUE(manager->TopScreen()->gameObject()->activeSelf());
    manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
    {
        Engine::LogCapture log;
        // The home is still hidden from the step above and the stack is empty, so its return to
        // active below can only come from this fallback.
        manager->DisplayCurrentScreen(true);
        EXPECT_TRUE(log.Contains("DisplayCurrentScreen - TopScreen returned null!!! default to main menu"));
    }
    EXPECT_TRUE(home->activeSelf());
    // The static hook keeps a pointer to an object of this test's world, so it is taken out before
    // that world ends.
    UIManager::mainMenuObject = nullptr;
}

} // namespace
