/*
 * Loads scenes by name and keeps the current and previous names, the number of loads under way and
 * the state of the native busy dialog. A load first goes through BeforeLoad, which closes the
 * books on the scene being left, and then starts a routine that raises the counter, waits and ends
 * in LevelLoaded. The asynchronous loads share StartAsyncLoad, which also starts a second routine
 * to fix audio mixers once the operation is done. The dialog is not tied to the counter: callers
 * show it, and hide it directly or through hideBusyIconWhenLevelLoaded.
 */
#include "core/OrvSceneManager.h"

#include "core/FPSRecorder.h"
#include "core/GameHost.h"
#include "engine/objects/Find.h"
#include "engine/platform/Platform.h"
#include "engine/objects/Runtime.h"

std::string OrvSceneManager::CurrentLevelName() {
    if (OrvSceneManager* loader = FindInstance(); loader && !loader->currentLevelName.empty()) {
        return loader->currentLevelName;
    }
    if (Engine::Runtime::Current()) {
        if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene()) {
            return scene->name();
        }
    }
    return {};
}

std::string OrvSceneManager::PrevLevelName() {
    OrvSceneManager* loader = FindInstance();
    return loader ? loader->prevLevelName : std::string();
}

void OrvSceneManager::Awake() {
    OrvSingleton::Awake();
    // The handler captures this, so the token is kept for OnDestroy to unsubscribe; otherwise the
    // event would call into a destroyed loader.
    sceneLoadedToken_ =
        Engine::SceneManager::sceneLoaded().Subscribe([this](Engine::Scene*, Engine::LoadSceneMode) {
            if (hideBusyIconWhenLevelLoaded) {
                hideBusyIconWhenLevelLoaded = false;
                ShowBusyIcon(false);
            }
        });
}

void OrvSceneManager::OnDestroy() {
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    OrvSingleton::OnDestroy();
}

// progressDialogShown_ stays true while the app is paused. It records that the dialog is wanted,
// which is how the call on return knows to show it again.
void OrvSceneManager::OnApplicationPause(bool paused) {
    if (!progressDialogShown_) {
        return;
    }
    // The dialog does not survive the app going to the background; it is put back on return.
    Engine::Platform::HideProgressDialog();
    if (!paused) {
        Engine::Platform::ShowProgressDialog("", "");
    }
}

// Acts only on a change of state and does not count: after two calls to show, one call to hide
// removes the dialog.
void OrvSceneManager::ShowBusyIcon(bool show) {
    if (show && !progressDialogShown_) {
        progressDialogShown_ = true;
        Engine::Platform::ShowProgressDialog("", "");
    } else if (!show && progressDialogShown_) {
        progressDialogShown_ = false;
        Engine::Platform::HideProgressDialog();
    }
}

// The order matters: the frame-rate record is closed before the names move on, or it would be
// filed under the new scene. With "Menu" current, loading "Race" makes "Menu" the previous name.
// Additive loads pass through here too, so an added scene becomes the current name, and reloading
// a scene makes both names equal.
void OrvSceneManager::BeforeLoad(const std::string& name) {
    OrvCore::GameHost& host = OrvCore::GetGameHost();
    if (host.IsUsingAssetBundles()) {
        host.UnloadQueuedAssetBundles();
    }
    // The frame-rate report names the scene being left.
    if (OrvCore::FPSRecorder::HasInstance()) {
        OrvCore::FPSRecorder::Instance()->RecordAndReset();
    }
    prevLevelName = currentLevelName;
    currentLevelName = name;
}

void OrvSceneManager::FixAudioMixersOfLoadedObjects() {
    OrvCore::GetGameHost().FixAudioMixers(Engine::FindAllGameObjects());
}

void OrvSceneManager::LevelLoaded() {
    // Lowered before the event is raised, so a subscriber that asks IsBusy() no longer sees this
    // load counted.
    --mLevelLoadCounter;
    if (!levelLoadedCallback.Empty()) {
        levelLoadedCallback.Invoke();
    }
}

void OrvSceneManager::LoadLevel(const std::string& name) {
    if (name.empty()) {
        return;
    }
    BeforeLoad(name);
    FixAudioMixersOfLoadedObjects();
    StartRoutine(DoLevelLoad(name), "DoLevelLoad");
}

// The name is taken by value because a coroutine keeps its own copy of such a parameter, while a
// reference could outlive the caller's string.
Engine::Routine OrvSceneManager::DoLevelLoad(std::string name) {
    ++mLevelLoadCounter;
    Engine::SceneManager::LoadScene(name);
    co_await Engine::NextFrame{};
    LevelLoaded();
}

std::shared_ptr<Engine::AsyncOperation> OrvSceneManager::LoadLevelAsync(const std::string& name,
                                                                        LoadLevelAsyncCallback callback) {
    return StartAsyncLoad(name, Engine::LoadSceneMode::Single, std::move(callback));
}

std::shared_ptr<Engine::AsyncOperation>
OrvSceneManager::LoadLevelAdditiveAsync(const std::string& name, LoadLevelAsyncCallback callback) {
    return StartAsyncLoad(name, Engine::LoadSceneMode::Additive, std::move(callback));
}

std::shared_ptr<Engine::AsyncOperation> OrvSceneManager::StartAsyncLoad(const std::string& name,
                                                                        Engine::LoadSceneMode mode,
                                                                        LoadLevelAsyncCallback callback) {
    if (name.empty()) {
        return nullptr;
    }
    BeforeLoad(name);
    auto operation = Engine::SceneManager::LoadSceneAsync(name, mode);
    // Both routines watch the same operation and neither waits for the other, so the completion
    // callback should not rely on the mixers having been fixed first.
    StartRoutine(FixAudioMixersInLevelCoroutine(operation), "FixAudioMixersInLevelCoroutine");
    StartRoutine(DoLevelLoadAsync(operation, std::move(callback)), "DoLevelLoadAsync");
    return operation;
}

Engine::Routine
OrvSceneManager::FixAudioMixersInLevelCoroutine(std::shared_ptr<Engine::AsyncOperation> operation) {
    // A null operation skips the wait, and the mixers of the objects present are fixed right away.
    while (operation && !operation->isDone) {
        co_await Engine::NextFrame{};
    }
    FixAudioMixersOfLoadedObjects();
}

Engine::Routine OrvSceneManager::DoLevelLoadAsync(std::shared_ptr<Engine::AsyncOperation> operation,
                                                  LoadLevelAsyncCallback callback) {
    ++mLevelLoadCounter;
    // A null operation counts as finished: the counter still goes up and down, and the event and
    // the callback still run, in that order.
    if (operation) {
        co_await operation;
    }
    LevelLoaded();
    // Callers that pass a completion get it, besides the event: a completion taken and never called
    // would leave its caller waiting for good (the start-up downloader frees its wait indicator
    // here).
    if (callback) {
        callback();
    }
}
