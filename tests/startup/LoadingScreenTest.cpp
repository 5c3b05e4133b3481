#include "StartupTesting.h"

#include "battle/model/GameStateData.h"
#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/Find.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Log.h"
#include "core/features/GameFeatureManager.h"
#include "session/PlayerInfoScript.h"
#include "support/FeatureGateSwitch.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "support/KartLooks.h"
#include "ui/widgets/BusyIcon3DController.h"

using namespace StartupTesting;

namespace {

class LoadingScreen : public StartupWorld {
protected:
    // The spinner of server waits, kept across the scene changes under test.
    KQWaitIndicator* Spinner() {
        // Builds the indicator on first use and returns the same one afterwards. Calling this
        // before Change makes sure it exists by the time the loading screen wants to show it.
        if (!KQWaitIndicator::HasInstance()) {
            Engine::DontDestroyOnLoad(KQWaitIndicator::Build()->gameObject());
        }
        return KQWaitIndicator::Instance();
    }
    void SetUp() override {
        RegisterScenes({
            {"LoadingScreen",
             [this](Engine::Scene&) {
                 auto* camera = Engine::GameObject::Create("LoadingCamera")->AddComponent<Engine::Camera>();
                 auto* screen =
                     Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>();
                 screen->LoadingCamera.Reset(camera);
                 // The hook runs while the loading scene is being built, so a lock or a load list
                 // entry is in place before the frames that could hand over.
                 if (configure) {
                     configure(*screen);
                 }
             }},
            {"FrontEndScene", [](Engine::Scene&) { Engine::GameObject::Create("MainMenu"); }},
            {"BattleScene", [](Engine::Scene&) { Engine::GameObject::Create("Race"); }},
        });
        auto* analytics = Engine::GameObject::Create("AnalyticsManager");
        // The manager has to outlive the scene changes because LoadingEnds reads its recorded
        // events after the target has taken over.
        Engine::DontDestroyOnLoad(analytics);
        analytics->AddComponent<QFAnalyticsManager>();
        // The fixture starts from this scene, which is why it comes first in the list of loaded
        // scenes.
        world.LoadSceneNow("ConnectScene");
    }

    // Starts a change of scene as game code does, inside a frame.
    void Change(Scene target) {
        // The lambda holds target by reference, so it has to run before Change returns; tests rely
        // on that too when they look for the loading scene straight after the call.
        DuringNextFrame([&] { Flow().LoadScene(target, false, false); });
    }
    LoadingScreenController* Screen() { return Engine::FindObjectOfType<LoadingScreenController>(); }
    bool StepUntilScreenGone(int frames = 30) {
        // Stops at the first frame without a screen; a false result means it was still up when the
        // frames ran out.
        return world.StepUntil([&] { return !Screen(); }, frames);
    }
    static std::string ActiveScene() {
        const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
        // A scene that is active but not yet loaded gives an empty name, just like no scene at
        // all, so a caller can detect either gap with empty().
        return scene && scene->isLoaded() ? scene->name() : std::string();
    }
    std::vector<std::string> LoadingEnds() {
        std::vector<std::string> out;
        for (const auto& event : QFAnalyticsManager::Instance()->TrackedEvents()) {
            if (event.name == "loading_ends") {
                // An event without its type is kept as "?" so that it spoils the comparison
                // instead of vanishing from it.
                out.push_back(event.parameters.TextOf("loading_type").value_or("?"));
            }
        }
        return out;
    }

    // Set this before calling Change, since it is read when the loading scene is built. It stays
    // set for later changes in the same test.
    std::function<void(LoadingScreenController&)> configure;
};

TEST_F(LoadingScreen, FrontEndTargetLoadsAddedAndTheScreenGoesAway) {
    Change(Scene::FrontEnd);
    ASSERT_TRUE(IsOpen("LoadingScreen"));
    EXPECT_FALSE(IsOpen("ConnectScene"));
    // The handles are taken while the screen is up, so that the end of the screen and of its
    // camera can be seen afterwards.
    Engine::Ref<LoadingScreenController> screen(Screen());
    ASSERT_TRUE(screen);
    Engine::Ref<Engine::Camera> camera(screen->LoadingCamera);

    ASSERT_TRUE(StepUntilScreenGone());
    // The screen's object goes first; one more frame is allowed before the loading scene itself is
    // expected to be closed.
    world.Step(1);
    EXPECT_TRUE(IsOpen("FrontEndScene"));
    EXPECT_FALSE(IsOpen("LoadingScreen")) << "the loading scene goes with its screen";
    EXPECT_EQ(ActiveScene(), "FrontEndScene");
    EXPECT_TRUE(Engine::GameObject::Find("MainMenu"));
    EXPECT_FALSE(camera) << "the loading camera goes with the screen";
    EXPECT_TRUE(Flow().IsCurrentSceneLoaded());
    // Comparing the whole list also proves that the event was sent once and not repeated.
    EXPECT_EQ(LoadingEnds(), std::vector<std::string>{"LoadingScreen_FrontEnd"});
    EXPECT_EQ(LoadingScreenController::waitShowCount, 0);
    EXPECT_EQ(ScenesLoaded(), (std::vector<std::string>{"ConnectScene", "LoadingScreen", "FrontEndScene"}));
}

TEST_F(LoadingScreen, BattleTargetWaitsForTheMatchToStart) {
    Spinner();
    Change(Scene::Battle);
    // There is no screen until the loading scene is open, so the null check has to come before the
    // flag is read.
    ASSERT_TRUE(world.StepUntil([&] { return Screen() && Screen()->ReadyToMoveForward; }, 30));
    EXPECT_TRUE(IsOpen("BattleScene"));
    EXPECT_TRUE(Screen()->IsPreloadDone()) << "a packed build preloads nothing";
    EXPECT_TRUE(Screen()->isDoneGeneratingLoadList);
    EXPECT_EQ(LoadingScreenController::waitShowCount, 1);
    EXPECT_TRUE(InputLock::IsLocked()) << "the wait indicator holds input until the match starts";
    // Thirty frames is the same allowance in which StepUntilScreenGone expects a released screen
    // to disappear, so surviving them means the screen is really being held.
    world.Step(30);
    ASSERT_TRUE(Screen()) << "the screen stays up until the match is ready";

    // Takes the count from 1 to 0, which both ends the screen and gives input back.
    LoadingScreenController::HideWaitIndicator();
    EXPECT_TRUE(StepUntilScreenGone());
    EXPECT_EQ(LoadingScreenController::waitShowCount, 0);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(LoadingEnds(), std::vector<std::string>{"LoadingScreen_Battle"});
}

TEST_F(LoadingScreen, TheBattleSceneIsLiveFromItsLoadAndTheLoadingSceneGoesWhenTheMatchStarts) {
    Spinner();
    Change(Scene::Battle);
    // Some scene is active and loaded in every frame of the change.
    bool sceneless = false;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            // The flag is gathered on every poll because a gap of a single frame would be
            // invisible to a check made only at the end.
            sceneless = sceneless || ActiveScene().empty();
            return Screen() && Screen()->ReadyToMoveForward;
        },
        30));
    EXPECT_EQ(ActiveScene(), "BattleScene") << "the target is the active scene once it has loaded";
    // The race makes its karts while the loading screen is still up: they are the battle's.
    Engine::Ref<Engine::GameObject> kart(Engine::GameObject::Create("Kart"));
    // The kart is created without naming a scene, so the scene it lands in shows which one was
    // active at that moment.
    EXPECT_EQ(kart->scene(), Engine::SceneManager::GetSceneByName("BattleScene"));

    LoadingScreenController::HideWaitIndicator();
    // Waits for the loading scene to close and not just for the screen object to go, since the
    // unload is what could take the kart with it.
    ASSERT_TRUE(world.StepUntil(
        [&] {
            sceneless = sceneless || ActiveScene().empty();
            return !IsOpen("LoadingScreen");
        },
        10));
    EXPECT_FALSE(sceneless);
    EXPECT_FALSE(Screen());
    EXPECT_EQ(ActiveScene(), "BattleScene");
    EXPECT_TRUE(kart) << "what the battle made stays when the loading scene is unloaded";
    EXPECT_TRUE(Engine::GameObject::Find("Race"));
    EXPECT_TRUE(Flow().IsCurrentSceneLoaded());
}

TEST_F(LoadingScreen, AMatchThatNeverStartsKeepsTheScreenUntilTheNextChangeOfScene) {
    Spinner();
    Change(Scene::Battle);
    ASSERT_TRUE(world.StepUntil([&] { return Screen() && Screen()->ReadyToMoveForward; }, 30));
    // Nothing times the wait out: the screen and its input lock stay over the battle scene.
    world.StepSeconds(60.0f);
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_EQ(LoadingScreenController::waitShowCount, 1);

    // Leaving the battle (as its exit does) is not held up by it.
    Change(Scene::FrontEnd);
    ASSERT_TRUE(StepUntilScreenGone());
    world.Step(1);
    EXPECT_EQ(ActiveScene(), "FrontEndScene");
    EXPECT_FALSE(IsOpen("BattleScene"));
    EXPECT_FALSE(IsOpen("LoadingScreen"));
    // The battle's show was never hidden by a match, so the zero here comes from the next loading
    // screen releasing it, along with the spinner and the input lock.
    EXPECT_EQ(LoadingScreenController::waitShowCount, 0);
    EXPECT_FALSE(Spinner()->Shown());
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(LoadingScreen, ABattlePreloadsBothSidesPackagesOnceEachAndWaitsForThem) {
    Testing::KartLooks looks;
    auto* holder = Engine::GameObject::Create("PlayerInfo");
    // The player state must survive the unloading of the starting scene, because the load list is
    // built from it during the change.
    Engine::DontDestroyOnLoad(holder);
    GameStateData& context = holder->AddComponent<PlayerInfoScript>()->StateData;
    context.PlayerCharacters[0] = looks.Racer("kart_kit", "driver_kit");
    // The opponent shares the kart and the parts; a racer whose skin names no package asks for none.
    context.OpponentCharacters[0] = looks.Racer("kart_kit", "driver_rival");
    context.OpponentCharacters[1] = looks.Racer("", "");
    // Turns preloading on for this test. The flag sits on the manager's shared instance, so it is
    // turned off again below.
    OrvCore::OrvResourceManager::Instance()->ForceLoadODBSS = true;
    Spinner();
    Change(Scene::Battle);
    ASSERT_TRUE(world.StepUntil([&] { return Screen() && Screen()->isDoneGeneratingLoadList; }, 10));
    // The player brings a driver, a kart and three parts, which makes five names. The first
    // opponent repeats the kart and the parts and adds only its driver, and the second adds
    // nothing, so six remain in order of first request.
    EXPECT_EQ(Screen()->shouldLoadList,
              (std::vector<std::string>{"driver_kit", "kart_kit", "engine_1_model", "exhaust_1_model",
                                        "wheels_1_model", "driver_rival"}));
    EXPECT_EQ(Screen()->shouldLoadCount, 6);
    // Packages this device cannot have still report back, and the hand-over follows them.
    ASSERT_TRUE(world.StepUntil([&] { return Screen()->ReadyToMoveForward; }, 300));
    EXPECT_EQ(Screen()->doneLoadingCount, 6);
    EXPECT_TRUE(Screen()->GetUndone().empty());
    OrvCore::OrvResourceManager::Instance()->ForceLoadODBSS = false;
    LoadingScreenController::HideWaitIndicator();
    EXPECT_TRUE(StepUntilScreenGone());
}

// The opposing side as a lazy sequence: a PVP or feud race's opponents (its empty places left
// out); nothing for a race with neither a matchup nor a quest.
TEST_F(LoadingScreen, TheOpposingSideIsTheMatchsOpponentsInPVPAndFeuds) {
    Testing::KartLooks looks;
    auto* holder = Engine::GameObject::Create("PlayerInfo");
    GameStateData& context = holder->AddComponent<PlayerInfoScript>()->StateData;
    const auto rival = looks.Racer("kart_kit", "driver_rival");
    // Place 0 is left empty on purpose: a result holding just the rival shows that empty places
    // are skipped and do not end the sequence.
    context.OpponentCharacters[1] = rival;
    // Asleep: only the sequence is asked of it, no load is started.
    Engine::GameObject* asleep = Engine::GameObject::Create("Screen");
    asleep->SetActive(false);
    auto* screen = asleep->AddComponent<LoadingScreenController>();
    const auto opponents = [&] {
        std::vector<std::shared_ptr<CharacterItem>> out;
        for (const auto& character : screen->GetAllOpponentWrestlerItem({})) {
            out.push_back(character);
        }
        return out;
    };
    for (const MatchMode mode : {MatchMode::PVP, MatchMode::FF}) {
        context.SetMatchMode(mode);
        // Shared pointers compare by address, so the sequence has to yield the very item stored in
        // the state and not an equal copy.
        EXPECT_EQ(opponents(), (std::vector<std::shared_ptr<CharacterItem>>{rival}));
    }
    context.SetMatchMode(MatchMode::PVE);
    EXPECT_TRUE(opponents().empty());
}

// A season race whose quest has no matchup in the schedule is named as a data error; its
// packages still load.
TEST_F(LoadingScreen, ASeasonRaceWithoutItsMatchupIsADataErrorAndStillPreloads) {
    // The gate is set before the managers are initialised, and the assertion after that confirms
    // the feature came up; without it the missing matchup would not be looked for.
    Testing::SetFeatureGates({"quest_team_matchups"});
    Orv::GameFeatures::GameFeatureManager::Instance()->Initialize();
    ASSERT_TRUE(Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance());
    OneQuestOfALeague tables("Q_SEASON_1", "L_SEASON");
    QuestData* quest = tables.quest;
    ASSERT_NE(quest, nullptr);
    Testing::KartLooks looks;
    auto* holder = Engine::GameObject::Create("PlayerInfo");
    Engine::DontDestroyOnLoad(holder);
    GameStateData& context = holder->AddComponent<PlayerInfoScript>()->StateData;
    context.SetActiveQuest(quest, quest->League());
    context.PlayerCharacters[0] = looks.Racer("kart_kit", "driver_kit");
    OrvCore::OrvResourceManager::Instance()->ForceLoadODBSS = true;
    // Capturing starts before the change because the error is logged while the load list is being
    // built.
    Engine::LogCapture log;
    Spinner();
    Change(Scene::Battle);
    ASSERT_TRUE(world.StepUntil([&] { return Screen() && Screen()->isDoneGeneratingLoadList; }, 10));
    EXPECT_TRUE(log.Contains("DATA ERROR: quest matchups team not found for quest 'Q_SEASON_1'"));
    EXPECT_EQ(Screen()->shouldLoadCount, 5) << "the driver, the kart and its three parts";
    OrvCore::OrvResourceManager::Instance()->ForceLoadODBSS = false;
    ASSERT_TRUE(world.StepUntil([&] { return Screen()->ReadyToMoveForward; }, 300));
    LoadingScreenController::HideWaitIndicator();
    EXPECT_TRUE(StepUntilScreenGone());
    // Drops the quest pointer that came from the local tables before they go out of scope.
    context.SetActiveQuest(nullptr, nullptr);
}

TEST_F(LoadingScreen, HideWaitIndicatorCountsDownTheShows) {
    struct Case {
        int count;
        int after;
        bool screenEnds;
    };
    // Only the step from 1 to 0 ends the screen. A count of 0 stays at 0 and ends nothing, and a
    // count of 2 drops to 1 with one show still outstanding.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 1, false}}) {
        SCOPED_TRACE(c.count);
        // This target never hands over on its own, so if the screen ends, the call under test
        // ended it.
        Change(Scene::Connect);
        world.Step(5);
        ASSERT_TRUE(Screen()) << "a target other than the front end or a battle leaves the screen up";
        LoadingScreenController::waitShowCount = c.count;
        KQWaitIndicator* wait = Spinner();
        // Clears shows left by the previous case, then adds as many as this case needs, so that
        // the indicator's own nesting agrees with the static count.
        while (wait->Shown()) {
            wait->Hide();
        }
        for (int i = 0; i < c.count; ++i) {
            wait->Show();
        }
        LoadingScreenController::HideWaitIndicator();
        EXPECT_EQ(LoadingScreenController::waitShowCount, c.after);
        world.Step(2);
        EXPECT_EQ(Screen() == nullptr, c.screenEnds);
    }
}

TEST_F(LoadingScreen, LockAndPreloadsHoldTheHandOver) {
    configure = [](LoadingScreenController& screen) {
        screen.SetLock(true);
        EXPECT_TRUE(screen.AddToLoadList("odb/chars/kit"));
        EXPECT_TRUE(screen.AddToLoadList("odb/cars/roadster"));
        EXPECT_FALSE(screen.AddToLoadList("odb/chars/kit")) << "a name is requested once";
    };
    Change(Scene::FrontEnd);
    // The lock holds back only the hand-over: the target scene is expected to be open underneath
    // by now.
    world.Step(20);
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(IsOpen("FrontEndScene"));
    EXPECT_EQ(Screen()->shouldLoadCount, 2);
    EXPECT_FALSE(Screen()->IsPreloadDone());
    // Names come in the order they were requested, each with a line break in front, including the
    // first.
    EXPECT_EQ(Screen()->GetUndone(), "\nodb/chars/kit\nodb/cars/roadster");

    // The two holds are lifted one after the other, which shows that neither releasing the lock
    // nor finishing some of the preloads is enough.
    Screen()->SetLock(false);
    world.Step(5);
    ASSERT_TRUE(Screen()) << "still waiting for the preloads";
    // The second name is answered first, so completion cannot depend on the order of the requests.
    Screen()->PreloadDoneCallback("odb/cars/roadster");
    EXPECT_EQ(Screen()->GetUndone(), "\nodb/chars/kit");
    world.Step(5);
    ASSERT_TRUE(Screen());
    Screen()->PreloadDoneCallback("odb/chars/kit");
    EXPECT_TRUE(StepUntilScreenGone());
}

TEST_F(LoadingScreen, ALatePreloadIsWaitedForAndCountedOnce) {
    configure = [](LoadingScreenController& screen) { screen.AddToLoadList("odb/parts_wheels/slick"); };
    Change(Scene::FrontEnd);
    // Far longer than any reply should take: the screen still waits, its tips still showing.
    world.StepSeconds(45.0f);
    ASSERT_TRUE(Screen());
    EXPECT_FALSE(Screen()->IsPreloadDone());
    EXPECT_EQ(Screen()->GetDoneCount(), 0);
    EXPECT_EQ(Screen()->GetUndone(), "\nodb/parts_wheels/slick");

    Engine::Ref<LoadingScreenController> screen(Screen());
    screen->PreloadDoneCallback("odb/parts_wheels/slick");
    screen->PreloadDoneCallback("odb/parts_wheels/slick");
    screen->PreloadDoneCallback("odb/cars/never_asked");
    // Three answers arrived for one request; counting each would give 3 of 1, so an answer only
    // counts if its name is still outstanding.
    EXPECT_EQ(screen->GetDoneCount(), 1) << "a repeated or unasked answer is not counted";
    EXPECT_TRUE(screen->IsPreloadDone());
    EXPECT_TRUE(StepUntilScreenGone());
}

TEST_F(LoadingScreen, AStaleBattleShowIsReleasedWithoutEndingTheNewScreen) {
    // An earlier battle load whose match never started.
    LoadingScreenController::waitShowCount = 1;
    Spinner()->Show();
    // The lock keeps the new screen up, so releasing the old show can be told apart from the
    // screen ending normally.
    configure = [](LoadingScreenController& screen) { screen.SetLock(true); };
    Change(Scene::FrontEnd);
    world.Step(10);
    EXPECT_EQ(LoadingScreenController::waitShowCount, 0);
    EXPECT_FALSE(Spinner()->Shown());
    EXPECT_FALSE(InputLock::IsLocked());
    ASSERT_TRUE(Screen()) << "the new screen waits for its own hand-over";
    Screen()->SetLock(false);
    EXPECT_TRUE(StepUntilScreenGone());
}

TEST_F(LoadingScreen, InterstitialOnlyOnTheWayBackFromAMatchWithTheGateOn) {
    struct Case {
        const char* what;
        bool gate;
        bool placement;
        const char* leaving;
        bool requested;
    };
    // The first case meets all three conditions and each other case takes away exactly one, so a
    // wrong request points at the condition that was ignored.
    const Case cases[] = {
        {"battle to front end", true, true, "BattleScene", true},
        {"gate off", false, true, "BattleScene", false},
        {"placement not in the segment", true, false, "BattleScene", false},
        {"not from a match", true, true, "ConnectScene", false},
    };
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of requests is static and would otherwise carry over from the case before.
        QFAdsManager::requested.clear();
        segmentation.FeatureGates =
            c.gate ? std::vector<std::string>{"gate_interstitial_ads"} : std::vector<std::string>{};
        segmentation.AdvertPlacements.clear();
        if (c.placement) {
            // The entry is left at its defaults, since it is the presence of the key that puts the
            // placement in the segment.
            segmentation.AdvertPlacements[QFAdsPlacementType::Interstitial] = {};
        }
        DuringNextFrame([&] { Flow().LoadScene(Flow().GetSceneFromName(c.leaving), true, false); });
        // Lets the scene to be left settle before the change that may ask for an advert begins.
        world.Step(2);
        Change(Scene::FrontEnd);
        EXPECT_TRUE(StepUntilScreenGone());
        EXPECT_EQ(QFAdsManager::requested.size(), c.requested ? 1u : 0u);
    }
    segmentation.FeatureGates.clear();
}

// The first loading screen puts up the logo panel, whose busy icon then lasts for the run: it
// fades in while a scene loads and out once the target has taken over, and no later loading
// screen makes another. It takes no taps.
TEST_F(LoadingScreen, TheFirstScreenPutsUpTheLogoPanelWhoseBusyIconFadesWithEveryLoad) {
    // The template has to be registered before the first change, because it is the first loading
    // screen that creates the panel.
    Engine::Resources::RegisterTemplate(LoadingScreenController::kLogoPanelPath,
                                        &LoadingScreenController::BuildLogoPanel);
    Engine::LogCapture log;
    configure = [](LoadingScreenController& screen) { screen.SetLock(true); };
    const auto icons = [] { return Engine::FindObjectsOfType<BusyIcon3DController>(); };
    const auto shown = [&] {
        const auto found = icons();
        // Anything other than exactly one icon reads as not shown, and so does an inactive one.
        // That is why the number of icons is asserted separately before this value is trusted.
        const Engine::CanvasGroup* alpha = found.size() == 1 ? found[0]->alphaRoot.Get() : nullptr;
        return alpha && alpha->gameObject()->activeInHierarchy() ? alpha->alpha() : 0.0f;
    };
    // The battle in the middle ends by a different route, and the second front-end load shows that
    // the same icon fades in again after having faded out.
    for (const Scene target : {Scene::FrontEnd, Scene::Battle, Scene::FrontEnd}) {
        SCOPED_TRACE(int(target));
        Change(target);
        // The lock set by the hook keeps the screen up for these frames, which gives the icon time
        // to reach full alpha.
        world.Step(8);
        ASSERT_TRUE(Screen());
        ASSERT_EQ(icons().size(), 1u) << "one icon, made by the first screen";
        EXPECT_EQ(shown(), 1.0f) << "faded in while the scene loads";
        Screen()->SetLock(false);
        // Releasing the lock is not enough for a battle; the match has to report its start as
        // well.
        if (target == Scene::Battle) {
            ASSERT_TRUE(world.StepUntil([&] { return Screen()->ReadyToMoveForward; }, 30));
            LoadingScreenController::HideWaitIndicator();
        }
        ASSERT_TRUE(StepUntilScreenGone());
        // The fade-out continues after the screen has gone, so it gets a few frames of its own.
        world.Step(6);
        ASSERT_EQ(icons().size(), 1u) << "the icon outlasts its loading scene";
        EXPECT_EQ(shown(), 0.0f) << "faded out once the target has taken over";
    }
    Engine::GameObject* panel = icons()[0]->gameObject();
    EXPECT_TRUE(panel->GetComponent<Engine::Canvas>());
    // A canvas receives taps through a raycaster, so the panel must have none anywhere beneath it
    // or it would block the scenes it outlives.
    EXPECT_FALSE(panel->GetComponentInChildren<Engine::GraphicRaycaster>(true));
    EXPECT_FALSE(log.Contains(LoadingScreenController::kLogoPanelPath));
}

} // namespace
