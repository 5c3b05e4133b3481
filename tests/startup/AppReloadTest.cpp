/*
 * Reloads the whole game inside one test world and checks what survives and what starts afresh.
 * Two registered scenes carry the run: the first builds the persistent managers and loads a
 * counted table, the second holds the component that sweeps the old objects and opens the first
 * scene again after a delay. The table, the boot counter and the delay belong to the fixture, not
 * to a scene, so the counts add up over both runs. The delay is read when the second scene is
 * built, so a test must set it before that.
 */
#include "StartupTesting.h"

#include "core/DestroyAndReload.h"
#include "core/data/LoadingManager.h"
#include "engine/objects/Find.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "session/SessionManager.h"

using namespace StartupTesting;

namespace {

// A table whose loads and unloads are counted.
class CountedTable : public OrvCore::IDataManager {
public:
    int loads = 0, unloads = 0;
    const std::string& FilePath() override { return path_; }
    bool IsLoaded() const override { return loaded_; }
    void SetIsLoaded(bool value) override { loaded_ = value; }
    const std::vector<IDataManager*>& Dependencies() const override { return deps_; }
    // The body never suspends, so the count and the loaded flag change together in one go; a
    // second run of the game shows up as a second load.
    Engine::Routine Load() override {
        ++loads;
        loaded_ = true;
        co_return;
    }
    Engine::Routine LoadLocalJson() override { co_return; }
    void Unload() override {
        ++unloads;
        loaded_ = false;
    }
    float GetLoadProgress() const override { return loaded_ ? 1.0f : 0.0f; }
    std::string TypeName() const override { return "CountedDataManager"; }

private:
    std::string path_ = "Blueprints/db_Counted.json";
    bool loaded_ = false;
    // Stays empty, so this table has no other table to wait for.
    std::vector<IDataManager*> deps_;
};

class AppReload : public StartupWorld {
protected:
    void SetUp() override {
        RegisterScenes({
            {"AssetLoaderScene",
             [this](Engine::Scene&) {
                 // Counts the builds of this scene: one for the first start and one more for a
                 // completed reload.
                 ++bootCount;
                 // The run's scene-placed managers, under their persistent root.
                 auto* root = Engine::GameObject::Create("PersistentManagers");
                 root->tag = "Persistent";
                 root->AddComponent<OrvCore::PersistentObject>();
                 auto* tables = Engine::GameObject::Create("LoadingManager", root->transform())
                                    ->AddComponent<OrvCore::LoadingManager>();
                 Engine::GameObject::Create("SessionManager", root->transform())
                     ->AddComponent<SessionManager>();
                 // The manager gets a pointer to the fixture's table, so the new manager of the
                 // second run works on the same object and its counters go on from the first run.
                 tables->Add(&table);
                 // The done flag is static and is set only by this completion callback, so after a
                 // reload it can turn true again only if the new run really loaded the table.
                 tables->StartRoutine(tables->LoadOneDirect(
                     &table, nullptr, [] { OrvCore::LoadingManager::doneLoading = true; }));
             }},
            {"AppReloadScene",
             [this](Engine::Scene&) {
                 // The builder captures the fixture and reads reloadDelay as the scene opens,
                 // which lets a test change the delay after SetUp has registered the scenes.
                 Engine::GameObject::Create("DestroyAndReload")
                     ->AddComponent<OrvCore::DestroyAndReload>()
                     ->reloadDelaySecs = reloadDelay;
             }},
        });
    }

    // The session's reload: what the "Restart" button of a data error does.
    void Restart() {
        // The session is a local that ends with this function, while the reload goes on over the
        // following frames; the reload must not depend on it.
        Session session;
        session.ReloadGame();
    }

    CountedTable table;
    int bootCount = 0;
    float reloadDelay = 0.5f;
};

TEST_F(AppReload, RestartComesBackToTheFirstSceneInTheSameProcess) {
    world.LoadSceneNow("AssetLoaderScene");
    world.Step();
    ASSERT_EQ(table.loads, 1);
    ASSERT_TRUE(OrvCore::LoadingManager::IsDoneLoading());

    // Long-lived managers and objects of the run.
    OrvSceneManager* loader = OrvSceneManager::Instance();
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    // These references turn false once their object is destroyed, so they can be tested after the
    // sweep, where a plain pointer would dangle.
    Engine::Ref<Engine::GameObject> loaderObject(loader->gameObject());
    Engine::Ref<Engine::GameObject> flowObject(flow->gameObject());
    Engine::Ref<Engine::GameObject> singletonParent(loader->transform()->parent()->gameObject());
    Engine::Ref<Engine::GameObject> camera(Engine::GameObject::Create("Main Camera"));
    Engine::Ref<Engine::GameObject> inactive(Engine::GameObject::Create("ParkedPanel"));
    // Switched off before the reload: the panel stands for an inactive object, which is expected
    // to outlive the sweep just as the camera does.
    inactive->SetActive(false);
    Engine::Ref<Engine::GameObject> kept[] = {camera, inactive};
    for (auto* go : {camera.Get(), inactive.Get()}) {
        Engine::DontDestroyOnLoad(go);
    }
    Engine::Ref<Engine::GameObject> root(Engine::GameObject::Find("PersistentManagers"));
    ASSERT_TRUE(root);
    ASSERT_TRUE(SessionManager::HasInstance());

    // Marks of the old run: a switched-off monitor, a session token and a stored player id.
    // Without them the checks after the reload would hold even if nothing were reset.
    OrvHttpHealthMonitor::Disable();
    OrvCore::KQMultiplayer::sessionToken = "token-of-the-old-run";
    Engine::SettingsStore::SetString(OrvCore::OrvSegmentationManager::UserIdPrefsKey,
                                     "player-of-the-old-account");

    // Capturing starts before the restart because the sweep writes its "but exclude" lines during
    // the two frames that follow.
    Engine::LogCapture log;
    Restart();
    world.Step(2);
    ASSERT_TRUE(IsOpen("AppReloadScene"));
    EXPECT_TRUE(InputLock::IsLocked()) << "input is locked while the game is torn down";
    EXPECT_EQ(table.unloads, 1);
    EXPECT_FALSE(OrvCore::LoadingManager::IsDoneLoading()) << "no 'done loading' survives the reload";
    EXPECT_FALSE(SessionManager::HasInstance());
    EXPECT_EQ(OrvHttpHealthMonitor::Health(), OrvHttpHealthMonitor::HealthMonitoring::monitoring);
    EXPECT_EQ(OrvCore::KQMultiplayer::sessionToken, "") << "the bus forgets the old session";
    EXPECT_FALSE(root) << "the persistent root goes in the sweep";
    EXPECT_FALSE(flowObject) << "a self-made singleton named after its full class name is destroyed";
    EXPECT_TRUE(loaderObject) << "the scene loader's name keeps it";
    EXPECT_TRUE(singletonParent);
    for (const auto& ref : kept) {
        EXPECT_TRUE(ref);
    }
    EXPECT_TRUE(log.Contains("H: DestroyAndReload, but exclude : Main Camera"));
    EXPECT_TRUE(log.Contains("H: DestroyAndReload, but exclude : OrvSingletonParent"));
    EXPECT_FALSE(IsOpen("AssetLoaderScene")) << "the new start waits for the reload delay";
    // The stored player id is still there at this point and is gone once the first scene is open
    // again, so it is cleared between the two checks rather than by the sweep.
    EXPECT_TRUE(Engine::SettingsStore::HasKey(OrvCore::OrvSegmentationManager::UserIdPrefsKey));

    // 0.6 s outlasts the 0.5 s delay, and the two further frames let the first scene open and its
    // table load.
    world.StepSeconds(0.6f);
    world.Step(2);
    EXPECT_TRUE(IsOpen("AssetLoaderScene"));
    EXPECT_FALSE(IsOpen("AppReloadScene"));
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(Engine::SettingsStore::HasKey(OrvCore::OrvSegmentationManager::UserIdPrefsKey))
        << "the new start does not inherit the experiment service's player";
    EXPECT_EQ(bootCount, 2);
    EXPECT_EQ(table.loads, 2) << "the tables load again";
    EXPECT_TRUE(OrvCore::LoadingManager::IsDoneLoading());
    EXPECT_TRUE(Engine::GameObject::Find("PersistentManagers")) << "the new root stays";
    EXPECT_TRUE(loaderObject);
    EXPECT_EQ(Flow().GetCurrentScene(), Scene::AssetLoader) << "a fresh scene flow reads the scene anew";
    EXPECT_NE(OrvCore::SceneFlowManager::Instance(), nullptr);
    EXPECT_EQ(ScenesLoaded(),
              (std::vector<std::string>{"AssetLoaderScene", "AppReloadScene", "AssetLoaderScene"}));
}

TEST_F(AppReload, NegativeDelayReloadsAtOnce) {
    // Must come before the restart, since the reload scene copies the value when it is built. Four
    // frames then have to cover both scene changes.
    reloadDelay = -1.0f;
    world.LoadSceneNow("AssetLoaderScene");
    Restart();
    world.Step(4);
    EXPECT_TRUE(IsOpen("AssetLoaderScene"));
    EXPECT_EQ(bootCount, 2);
}

TEST_F(AppReload, KeepListMatchesNamesAsTheSweepDoes) {
    // Names are matched whole: "Main Camera" is kept but "Main Camera (1)" is not. The
    // "AutomaticallyCreated" prefix alone saves nothing either, as the scene flow manager's entry
    // shows, and an empty name is not kept.
    const std::pair<const char*, bool> names[] = {
        {"Main Camera", true},
        {"Main Camera (1)", false},
        {"SceneLight", true},
        {"AutomaticallyCreatedOrvSceneManager", true},
        {"AutomaticallyCreatedOrvCore.OrvResourceManager", true},
        {"OrvSingletonParent", true},
        {"AutomaticallyCreatedOrvCore.SceneFlowManager", false},
        {"PersistentManagers", false},
        {"", false},
    };
    for (const auto& [name, kept] : names) {
        EXPECT_EQ(OrvCore::DestroyAndReload::IsKeptByName(name), kept) << name;
    }
}

TEST_F(AppReload, ProceedReloadStartsAgainAtTheNextFrame) {
    // With a delay of 100 s, the first scene can be open again after three frames only because
    // ProceedReload cut the wait short.
    reloadDelay = 100.0f;
    world.LoadSceneNow("AssetLoaderScene");
    Restart();
    world.Step(2);
    ASSERT_TRUE(IsOpen("AppReloadScene"));
    Engine::FindObjectOfType<OrvCore::DestroyAndReload>()->ProceedReload = true;
    world.Step(3);
    EXPECT_TRUE(IsOpen("AssetLoaderScene"));
}

} // namespace
