/*
 * Drives the scene flow manager and the scene loader together in a world that is stepped frame by
 * frame. The flow records the target as the current scene as soon as a change is asked for; the
 * loader then opens a scene and reports through levelLoadedCallback, and from that report the flow
 * counts the scene as loaded. A change goes either straight to its scene or to the loading screen,
 * which leaves the target to a further additive load. Scenes have to be registered before any
 * load, and results are read only after enough frames have been stepped.
 */
#include "StartupTesting.h"

#include "core/StartScene.h"

using namespace StartupTesting;
using Engine::Platform::ProgressDialogShown;

namespace {

class SceneFlow : public StartupWorld {};

TEST_F(SceneFlow, FrontEndFromBattleGoesThroughTheLoadingScreen) {
    RegisterScenes();
    world.LoadSceneNow("BattleScene");
    EXPECT_EQ(Flow().GetCurrentScene(), Scene::Battle)
        << "the first scene of a run is read from the active scene";

    // These checks run in the same frame as the request. Current and previous scene have already
    // moved on, although nothing has been opened yet, so the current scene must not count as
    // loaded.
    DuringNextFrame([&] {
        Flow().LoadFrontEndScene();
        EXPECT_EQ(Flow().GetCurrentScene(), Scene::FrontEnd);
        EXPECT_EQ(Flow().GetPreviousScene(), Scene::Battle);
        EXPECT_FALSE(Flow().IsCurrentSceneLoaded());
    });
    EXPECT_TRUE(IsOpen("LoadingScreen")) << "the loading scene replaces the open ones";
    EXPECT_FALSE(IsOpen("BattleScene"));
    EXPECT_FALSE(Flow().IsCurrentSceneLoaded()) << "the loader reports the load one frame later";
    world.Step();
    EXPECT_TRUE(Flow().IsCurrentSceneLoaded());
    EXPECT_TRUE(Loader().levelLoadedCallback.Empty()) << "the handler removes itself";

    // The loading screen's added load of the target keeps the loader busy while it runs.
    Loader().LoadLevelAdditiveAsync("FrontEndScene");
    // The flow's answer also depends on the loader being idle: it was true just above and turns
    // false again while this second load runs.
    EXPECT_FALSE(Flow().IsCurrentSceneLoaded());
    world.StepUntil([&] { return !Loader().IsBusy(); });
    EXPECT_TRUE(IsOpen("FrontEndScene"));
    EXPECT_TRUE(Flow().IsCurrentSceneLoaded());
    EXPECT_EQ(OrvSceneManager::CurrentLevelName(), "FrontEndScene");
    // The loader's names follow the scenes it opened, so the loading screen comes before
    // FrontEndScene here, whereas the flow gave Battle as its previous scene.
    EXPECT_EQ(OrvSceneManager::PrevLevelName(), "LoadingScreen");
}

TEST_F(SceneFlow, RepeatedChangesKeepOneHandlerOnTheLoader) {
    RegisterScenes();
    world.LoadSceneNow("ConnectScene");
    Flow().LoadConnectSceneDirect(true);
    // This second change comes before a frame has been stepped, while the first is still waiting
    // for its report. If each change added its own handler, one report would not clear them both.
    Flow().LoadFrontEndScene();
    world.StepUntil([&] { return !Loader().IsBusy(); });
    EXPECT_TRUE(Flow().IsCurrentSceneLoaded());
    EXPECT_TRUE(Loader().levelLoadedCallback.Empty()) << "a second subscription would still be there";
}

TEST_F(SceneFlow, DirectAndQueuedLoadsReachTheirScene) {
    struct Case {
        const char* what;
        // Takes the flow as an argument so that a case can also check what the call returns: the
        // async form gives an operation to wait on, the immediate form gives null.
        std::function<void(OrvCore::SceneFlowManager&)> load;
        // Scene that is open once the loader is idle. For loads through the loading screen that is
        // the loading screen itself, because nothing in this test starts the additive load of the
        // target.
        const char* opens;
    };
    const Case cases[] = {
        {"connect direct, async", [](auto& f) { EXPECT_NE(f.LoadConnectSceneDirect(true), nullptr); },
         "ConnectScene"},
        {"connect direct, at once", [](auto& f) { EXPECT_EQ(f.LoadConnectSceneDirect(false), nullptr); },
         "ConnectScene"},
        {"connect through the loading screen", [](auto& f) { f.LoadConnectScene(); }, "LoadingScreen"},
        {"battle direct", [](auto& f) { f.LoadBattleScene(true, false); }, "BattleScene"},
        {"battle through the loading screen", [](auto& f) { f.LoadBattleScene(false, true); },
         "LoadingScreen"},
    };
    RegisterScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same scene. The first two both end in ConnectScene, so without
        // this step the second could pass without loading anything.
        world.LoadSceneNow("StartUpScene");
        c.load(Flow());
        world.StepUntil([&] { return !Loader().IsBusy(); });
        EXPECT_TRUE(IsOpen(c.opens));
        EXPECT_TRUE(Flow().IsCurrentSceneLoaded());
    }
}

TEST_F(SceneFlow, SceneNamesAndValues) {
    RegisterScenes();
    // The names don't follow from the enumerators by one rule: StartUp gives "StartUpScene", but
    // Loading gives "LoadingScreen". SceneCount and None have no scene behind them and give no
    // name.
    const std::pair<Scene, std::optional<std::string>> names[] = {
        {Scene::AppReloadScene, "AppReloadScene"},
        {Scene::AssetLoader, "AssetLoaderScene"},
        {Scene::StartUp, "StartUpScene"},
        {Scene::Loading, "LoadingScreen"},
        {Scene::Connect, "ConnectScene"},
        {Scene::FrontEnd, "FrontEndScene"},
        {Scene::Battle, "BattleScene"},
        {Scene::SceneCount, std::nullopt},
        {Scene::None, std::nullopt},
    };
    for (const auto& [scene, name] : names) {
        EXPECT_EQ(Flow().GetNameFromScene(scene), name) << int(scene);
        // The way back is checked only where a name exists; for example Battle gives
        // "BattleScene", which gives Battle again.
        if (name) {
            EXPECT_EQ(Flow().GetSceneFromName(*name), scene);
        }
    }
    EXPECT_EQ(Flow().GetSceneFromName("frontendscene"), Scene::None) << "names compare exactly";
}

TEST_F(SceneFlow, AnActiveSceneOutsideTheMapIsAskedAgainNextTime) {
    RegisterScenes();
    // The world can open this scene, but the flow has no entry for it.
    world.AddScene("CityScene", nullptr);
    world.LoadSceneNow("CityScene");
    EXPECT_EQ(Flow().GetCurrentScene(), Scene::None);
    EXPECT_FALSE(Flow().IsCurrentSceneLoaded());
    world.LoadSceneNow("AssetLoaderScene");
    // Had the flow kept None as its answer, this second call would still return it instead of
    // reading the active scene again.
    EXPECT_EQ(Flow().GetCurrentScene(), Scene::AssetLoader);
}

TEST_F(SceneFlow, ReturnAndDeepLinkMarkers) {
    RegisterScenes();
    auto& flow = Flow();
    using Location = OrvCore::SceneFlowManager::ReturnLocation;
    EXPECT_EQ(flow.GetReturnLocation(), Location::NotSet);
    EXPECT_EQ(flow.GetDeepLinkJumpLocation(), Location::NotSet);
    // The two markers are kept apart: setting or clearing one leaves the other.
    flow.SetReturnLocation(Location::RosterWeapons);
    EXPECT_EQ(flow.GetDeepLinkJumpLocation(), Location::NotSet);
    flow.SetDeepLinkJumpLocation(Location::FactionFeud);
    EXPECT_EQ(flow.GetReturnLocation(), Location::RosterWeapons);
    EXPECT_EQ(flow.GetDeepLinkJumpLocation(), Location::FactionFeud);
    flow.ClearReturnLocation();
    EXPECT_EQ(flow.GetReturnLocation(), Location::NotSet);
    EXPECT_EQ(flow.GetDeepLinkJumpLocation(), Location::FactionFeud);
    flow.ClearDeepLinkLocation();
    EXPECT_EQ(flow.GetDeepLinkJumpLocation(), Location::NotSet);
}

TEST_F(SceneFlow, LoaderReportsEachLoadOnceAndIgnoresEmptyNames) {
    RegisterScenes();
    world.LoadSceneNow("AssetLoaderScene");
    int reports = 0;
    int completions = 0;
    Loader().levelLoadedCallback.Subscribe([&] { ++reports; });

    // The completion passed with an empty name must never run. It shares its counter with the real
    // load below, where a total of 1 shows that it didn't.
    EXPECT_EQ(Loader().LoadLevelAsync("", [&] { ++completions; }), nullptr);
    EXPECT_EQ(Loader().LoadLevelAdditiveAsync(""), nullptr);
    Loader().LoadLevel("");
    EXPECT_FALSE(Loader().IsBusy());
    // Several frames are stepped because a report comes after the load, so a wrong one could turn
    // up late.
    world.Step(3);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(OrvSceneManager::PrevLevelName(), "") << "an empty name changes no names";

    auto operation = Loader().LoadLevelAsync("StartUpScene", [&] { ++completions; });
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(Loader().IsBusy());
    world.StepUntil([&] { return !Loader().IsBusy(); });
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(completions, 1) << "a caller's completion runs once the load is done";

    Loader().LoadLevel("ConnectScene");
    world.Step(3);
    // The subscription from the start of the test is still in place, so a load through LoadLevel
    // raises the count from 1 to 2 as well.
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(IsOpen("ConnectScene"));
}

TEST_F(SceneFlow, BusyIconFollowsTheAppAndTheNextLoad) {
    RegisterScenes();
    world.LoadSceneNow("AssetLoaderScene");
    OrvSceneManager& loader = Loader();
    loader.ShowBusyIcon(true);
    EXPECT_TRUE(ProgressDialogShown());
    world.runtime().SendApplicationPause(true);
    EXPECT_FALSE(ProgressDialogShown()) << "hidden while the app is in the background";
    // The loader keeps its own record that the icon is wanted, apart from the dialog on show. That
    // record stays true during the pause and lets the icon come back afterwards.
    EXPECT_TRUE(loader.progressDialogShown());
    world.runtime().SendApplicationPause(false);
    EXPECT_TRUE(ProgressDialogShown()) << "shown again on return";

    loader.hideBusyIconWhenLevelLoaded = true;
    loader.LoadLevel("StartUpScene");
    world.Step(2);
    EXPECT_FALSE(ProgressDialogShown());
    // The request covers one load only and is cleared along with the icon, so a later load doesn't
    // hide an icon by accident.
    EXPECT_FALSE(loader.hideBusyIconWhenLevelLoaded);
}

TEST_F(SceneFlow, StartSceneBootsOnlyARunWithoutPersistentRoot) {
    // The builder runs each time FrontEndScene opens, so both loads below get a fresh Boot object.
    // The index is looked up by name at that moment, which keeps the test independent of the order
    // of registration.
    RegisterScenes({{"FrontEndScene", [](Engine::Scene&) {
                         Engine::GameObject::Create("Boot")->AddComponent<OrvCore::StartScene>()->sceneIndex =
                             Engine::SceneManager::GetBuildIndexByName("AssetLoaderScene");
                     }}});
    world.LoadSceneNow("FrontEndScene");
    world.Step();
    EXPECT_TRUE(IsOpen("AssetLoaderScene")) << "opened first in a run, it hands over to the boot scene";

    Engine::GameObject::Create("Root")->AddComponent<OrvCore::PersistentObject>();
    world.LoadSceneNow("FrontEndScene");
    world.Step();
    EXPECT_TRUE(IsOpen("FrontEndScene")) << "once a persistent root has woken, it does nothing";
    // The mark left by a persistent root is shared by the whole process; without this reset, later
    // tests would begin as if a root had already woken.
    OrvCore::PersistentObject::ResetForTests();
}

} // namespace
