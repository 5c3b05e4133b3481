// The loading screen between scenes: shows the tips, asks for the bundles the target scene needs
// at once, loads the target added to itself, waits until those bundles have arrived and nothing
// holds it, then takes itself down (at once for the front end, when the match is ready for a
// battle). The target is the active scene from the moment it has loaded, and the loading scene
// is unloaded when the screen goes.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneFlowManager.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/util/Generator.h"

#include "engine/components/Camera.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

enum class TipsType;
class CharacterItem;
namespace Engine {
class AssetBundle;
class GameObject;
} // namespace Engine

class LoadingScreenController : public OrvCore::Singleton<LoadingScreenController> {
public:
    // The template put up when no busy icon exists yet: the logo panel with the persistent busy
    // icon, which fades in while scenes load and out once they have.
    static constexpr const char* kLogoPanelPath = "ZRA_LogoPanel";
    static Engine::GameObject* BuildLogoPanel();

    Engine::Ref<Engine::Camera> LoadingCamera;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> mBuildVersion;
    bool mInitializedVersionInfo = false;
    // Developer switches, read once per frame.
    bool LoadNextSceneManually = false;
    bool LoadBattleDirectly = false;
    // While set the hand-over waits.
    bool mIsLocked = false;
    float startTime = 0;
    float preloadStartTime = 0;
    Engine::Ref<UITweenController> HideLoadingScreenTween; // set in the layout; not used
    bool ReadyToMoveForward = false;
    // Wait-indicator shows made for battle loads and not yet released by the match.
    static inline int waitShowCount = 0;
    std::vector<std::string> shouldLoadList;
    int shouldLoadCount = 0;
    std::vector<std::string> doneLoadList;
    int doneLoadingCount = 0;
    bool isDoneGeneratingLoadList = false;
    float debugClickCount = 0; // not used

    void StartSlideShow(TipsType tipType);
    void StopSlideShow();
    void StopSlideShow(const std::function<void()>& callback);
    void DestroySelf();
    // Called by the race and the basketball match once they are ready to start.
    static void HideWaitIndicator();
    bool IsPreloadDone() const { return shouldLoadCount == doneLoadingCount; }
    int GetDoneCount() const { return doneLoadingCount; }
    // False when the name was requested already.
    bool AddToLoadList(const std::string& name);
    // The completion of every preload request; param is the requested name.
    void PreloadDoneCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param);
    void PreloadDoneCallback(const std::string& param);
    void SetLock(bool aLock) { mIsLocked = aLock; }
    // The requested names not yet done, each preceded by "\n".
    std::string GetUndone() const;
    void PrintLoadingScreenState() const;
    void LoadLevelForLowEnd();
    void LoadBattleSceneDirectly();
    // The opposing side, lazily: a season matchup's opponent team (playerMatchup, empty for none),
    // else in PVP and feud races the match's opponents, else the current quest's waves in order.
    // Nothing calls it.
    Engine::Generator<std::shared_ptr<CharacterItem>>
    GetAllOpponentWrestlerItem(std::any playerMatchup);
    // Waits one frame; nothing starts it.
    Engine::Routine StepLoadYieldingCo(float clickCount, std::string startStr);

    void Start() override;
    void Update() override;

private:
    Engine::Routine LoadLevelCo();
    Engine::Routine DisplayLoadingScreen();
    void PreloadAssetBundles(OrvCore::SceneFlowManager::Scene target);
};
