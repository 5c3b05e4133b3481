// The pause menu over a running match: it stops the match clock (time scale 0), lets the player
// set the music and sound-effect volumes (kept in the device's settings store, applied to the
// master mixer in decibels), resumes, or gives up through a prompt whose "give up" raises
// OnForfeitEvent for the match mode to end the match. It opens from the HUD's pause button, the
// back key or a script's pause step (all through TryShowPauseMenu).
#pragma once
#include <functional>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "content/audio/VolumeSettings.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Button;
class GameObject;
class Slider;
class Transform;
class AudioMixer;
} // namespace Engine
namespace OrvCore {
struct PopupData;
}
class PopupFrameController;

class BattlePauseController : public OrvCore::Singleton<BattlePauseController> {
public:
    using ForfeitHandler = std::function<void()>;

    // ---- set on the scene object ----
    Engine::Ref<PopupFrameController> popupFrame;
    Engine::Ref<Engine::GameObject> frameRoot;
    Engine::Ref<Engine::GameObject> contentRoot;
    Engine::Ref<Engine::GameObject> PauseMenu;
    // The mixer the volumes are set on; the game's master mixer when unset.
    Engine::AudioMixer* masterMixer = nullptr;
    Engine::Ref<Engine::Slider> mSliderMusic;
    Engine::Ref<Engine::Slider> mSliderSFX;
    Engine::Ref<Engine::Button> quitButton;

    // ---- state ----
    // The levels the sliders steer (wired to this menu's mixer and sliders at start).
    VolumeSettings volumes;
    std::shared_ptr<OrvCore::PopupData> popupData;
    float pauseStartTime = 0.0f;

    // ---- OnForfeitEvent, raised by OnClickForfeit: a handler per owner, so an owner adding again
    // replaces its own (a match mode that subscribes twice still hears the forfeit once) ----
    void AddForfeitHandler(const void* owner, ForfeitHandler handler);
    void RemoveForfeitHandler(const void* owner);
    int ForfeitHandlerCount() const { return int(forfeitHandlers_.size()); }

    // ---- the menu ----
    // The HUD's pause button, the back key and a script: opens the menu unless the battle refuses
    // input or the resurrection popup is shown.
    void TryShowPauseMenu();
    void ShowPauseMenu();
    // The resume button and the back key while open.
    void OnClicResume();
    void HidePauseMenu();
    void ClosePauseMenu();
    void DestroyPauseMenu();
    void OnClickQuitBattle();
    void OnClickStay();
    void OnClickForfeit();
    void SetSfxVolume(float sfxLvl);
    void SetMusicVolume(float musicLvl);
    void StartPauseTimer();
    void StopPauseTimer();
    // True while the pause menu is up.
    bool PauseMenuOpen() const;
    static bool IsPauseMenuOpen() { return HasInstance() && Instance()->PauseMenuOpen(); }
    std::string GetCallstackLog(const std::string& title) const {
        (void)title;
        return {};
    }

    // The menu, its frame, its buttons and sliders on a canvas under parent (a root object when
    // none), wired to a new controller.
    static BattlePauseController* Build(Engine::Transform* parent = nullptr);

    void Start() override;
    // After the frame's other work, so that no frame runs with the clock started under the menu.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Routine CreateFrame();
    void ShowFrame(bool show);
    bool HideTweenPlaying() const;

    // In the order the owners first subscribed.
    std::vector<std::pair<const void*, ForfeitHandler>> forfeitHandlers_;
    bool open_ = false;
};
