/*
 * Changes scenes by recording the target, clearing the screen stack and handing a scene name to
 * the level loader. LoadScene marks the scene as not loaded and subscribes to the loader's event;
 * when that event fires, the handler sets the flag again and drops the subscription. The state
 * queries read the same fields, so a target counts as current before its load has finished.
 */
#include "core/SceneFlowManager.h"

#include "core/GameHost.h"
#include "core/OrvSceneManager.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"

namespace OrvCore {

std::shared_ptr<Engine::AsyncOperation> SceneFlowManager::LoadScene(Scene scene, bool bypass, bool async) {
    if (scene == Scene::FrontEnd && Engine::Application::isPlaying()) {
        GetGameHost().UnloadWrestlers();
    }
    mSceneIsLoaded = false;
    // Must run before mCurrentScene is overwritten. Loading the same scene twice in a row leaves
    // both fields equal.
    mPreviousScene = mCurrentScene;
    mCurrentScene = scene;

    OrvSceneManager* loader = OrvSceneManager::Instance();
    if (loader) {
        // On the loader's event exactly once, however many loads were started.
        loader->levelLoadedCallback.Unsubscribe(levelLoadedToken_);
        levelLoadedToken_ = loader->levelLoadedCallback.Subscribe([this] { OnSceneManagerLevelLoaded(); });
    }

    GetGameHost().ClearScreenStack(scene);

    // Without bypass the name is "LoadingScreen", while mCurrentScene already holds the real
    // target, such as Battle.
    const std::string name = bypass ? GetNameFromScene(scene).value_or("") : mSceneMap[int(Scene::Loading)];
    if (!loader) {
        return nullptr;
    }
    if (async) {
        return loader->LoadLevelAsync(name);
    }
    loader->LoadLevel(name);
    return nullptr;
}

void SceneFlowManager::ReLoadStartupScene() {
    const bool bundles = GetGameHost().IsUsingAssetBundles();
    LoadScene(bundles ? Scene::AssetLoader : Scene::AppReloadScene, false, false);
}

std::optional<std::string> SceneFlowManager::GetNameFromScene(Scene scene) const {
    const int index = int(scene);
    if (index < 0 || index >= int(mSceneMap.size())) {
        return std::nullopt;
    }
    return mSceneMap[std::size_t(index)];
}

SceneFlowManager::Scene SceneFlowManager::GetSceneFromName(const std::string& name) const {
    for (std::size_t i = 0; i < mSceneMap.size(); ++i) {
        if (mSceneMap[i] == name) {
            return Scene(int(i));
        }
    }
    return Scene::None;
}

SceneFlowManager::Scene SceneFlowManager::GetCurrentScene() {
    if (mCurrentScene == Scene::None && Engine::Runtime::Current()) {
        if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) {
            // The answer is stored, so later calls skip the lookup. A name missing from mSceneMap
            // gives None and is looked up again on the next call.
            mCurrentScene = GetSceneFromName(active->name());
        }
    }
    return mCurrentScene;
}

bool SceneFlowManager::IsCurrentSceneLoaded() {
    // This check matters because mSceneIsLoaded starts out true, even while no scene is known.
    if (GetCurrentScene() == Scene::None) {
        return false;
    }
    OrvSceneManager* loader = OrvSceneManager::FindInstance();
    return loader && !loader->IsBusy() && mSceneIsLoaded;
}

void SceneFlowManager::OnSceneManagerLevelLoaded() {
    mSceneIsLoaded = true;
    if (OrvSceneManager* loader = OrvSceneManager::FindInstance()) {
        loader->levelLoadedCallback.Unsubscribe(levelLoadedToken_);
    }
    levelLoadedToken_ = 0;
}

void SceneFlowManager::OnDestroy() {
    if (OrvSceneManager* loader = OrvSceneManager::FindInstance()) {
        loader->levelLoadedCallback.Unsubscribe(levelLoadedToken_);
    }
    OrvSingleton::OnDestroy();
}

} // namespace OrvCore
