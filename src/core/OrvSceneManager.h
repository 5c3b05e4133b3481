// The scene loader: loads scenes by name (at once, asynchronously, or added to the open ones),
// counts the loads in progress and raises one event when each has finished.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "core/data/LoadingManager.h"
#include "engine/objects/Scene.h"

class OrvSceneManager : public OrvCore::OrvSingleton<OrvSceneManager> {
public:
    using LoadLevelAsyncCallback = std::function<void()>;

    // Raised once after each load this loader started has finished. Subscribing and
    // unsubscribing may come from any thread.
    OrvCore::SharedEvent levelLoadedCallback;
    // When set, the next scene-loaded notification hides the native progress dialog and clears it.
    bool hideBusyIconWhenLevelLoaded = false;

    // The loader's names: the scene most recently requested and the one before it. Until the
    // loader has requested a scene, the active scene stands in for the current one, so that the
    // frame-rate report of the boot scene names it rather than nothing.
    static std::string CurrentLevelName();
    static std::string PrevLevelName();

    // Replaces the open scenes; the load is reported one frame later. An empty name does nothing.
    void LoadLevel(const std::string& name);
    std::shared_ptr<Engine::AsyncOperation> LoadLevelAsync(const std::string& name) {
        return LoadLevelAsync(name, nullptr);
    }
    // The callback runs once the load has been reported; null for an empty name.
    virtual std::shared_ptr<Engine::AsyncOperation> LoadLevelAsync(const std::string& name,
                                                                   LoadLevelAsyncCallback callback);
    std::shared_ptr<Engine::AsyncOperation> LoadLevelAdditiveAsync(const std::string& name) {
        return LoadLevelAdditiveAsync(name, nullptr);
    }
    virtual std::shared_ptr<Engine::AsyncOperation> LoadLevelAdditiveAsync(const std::string& name,
                                                                           LoadLevelAsyncCallback callback);

    bool IsBusy() const { return mLevelLoadCounter > 0; }
    bool progressDialogShown() const { return progressDialogShown_; }
    // Shows or hides the native progress dialog (empty title and message).
    void ShowBusyIcon(bool show);
    static std::string GetLevelName(const std::string& name) { return name; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    std::shared_ptr<Engine::AsyncOperation>
    StartAsyncLoad(const std::string& name, Engine::LoadSceneMode mode, LoadLevelAsyncCallback callback);
    void BeforeLoad(const std::string& name);
    void LevelLoaded();
    Engine::Routine DoLevelLoad(std::string name);
    Engine::Routine DoLevelLoadAsync(std::shared_ptr<Engine::AsyncOperation> operation,
                                     LoadLevelAsyncCallback callback);
    Engine::Routine FixAudioMixersInLevelCoroutine(std::shared_ptr<Engine::AsyncOperation> operation);
    static void FixAudioMixersOfLoadedObjects();

    std::string currentLevelName;
    std::string prevLevelName;
    int mLevelLoadCounter = 0;
    bool progressDialogShown_ = false;
    Engine::SubscriptionToken sceneLoadedToken_ = 0;
};
