// The developer's track viewer: loads any quest's track with its props, frames it, cycles its
// preview cameras, loads a kart onto a copy of the race vehicle, and reports what it loaded.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Animator.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/viewers/ViewerTools.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "ui/debug/DebugMenuDropdown.h"

class CharacterItem;

namespace BGViewer {

class BGViewerWorld : public OrvCore::Singleton<BGViewerWorld> {
public:
    std::string trackName, trackPropName, charName;
    Engine::Ref<Engine::Transform> trackParent, carParent;
    // Handed to the kart assembly: the kart's and the driver's animation controllers.
    Engine::Ref<Engine::Animator> carOverrideController, charOverrideController;
    // Copied to receive a loaded kart's visuals.
    Engine::Ref<ZUProto::RacingGameVehicle> vehicleTemplate;
    // Run after every load, unload and mesh combining.
    std::function<void()> onActionDone;
    Engine::Ref<Engine::TargetGroup> targetGroup;
    Engine::Ref<CharacterViewerCamera> bgViewerCamera;
    std::vector<Engine::Ref<Engine::VirtualCamera>> debugCameras;
    int currentCamIdx = -1;
    float startTime = 0;

    void Start() override;
    // The track component on the viewer's own object.
    ZUProto::RacingGameTrack* track();

    // An empty name keeps the one asked for last.
    void CreateTrack(const std::string& trackName, const std::string& propName);
    // Frames the leftmost and rightmost mesh of the track.
    void RegisterToTargetGroup();
    void CreateACar(const std::string& charName);
    // The loaded kart (first) with its driver and parts: assembled with the viewer's controllers,
    // then shown on a copy of the race vehicle.
    void OnKartArrived(const std::shared_ptr<CharacterItem>& character,
                       const std::vector<Engine::GameObject*>& objects);
    void OnLoadBGPressed(const std::string& track, const std::string& prop) { CreateTrack(track, prop); }
    void OnLoadCarPressed(const std::string& name) { CreateACar(name); }
    void OnUnloadBGPressed();
    void OnUnloadCarPressed();
    void OnCombineMeshPressed();
    // The next debug camera, wrapping; the others go dark.
    void OnToggleCamPressed();
    std::string GetResultString() const;

private:
    void ActionDone();
    Engine::Ref<ZUProto::RacingGameTrack> track_;
};

class BGViewerUI : public OrvCore::Singleton<BGViewerUI> {
public:
    static constexpr const char* kPrompt = "Choose A Track";
    Engine::Ref<DebugMenuDropdown> BGDropdown;
    Engine::Ref<Engine::Button> LoadBGButton, UnloadBGButton, CombineMeshButton, ToggleCamButton;
    Engine::Ref<Engine::TextLabel> ResultDisplay;
    // Shown until the game's start-up is done.
    Engine::Ref<Engine::GameObject> LoadingPanel;
    // "<track>/<props>" entries.
    std::vector<std::string> ViewerBGList;

    void Start() override;
    void PopulateInputs();
    // Each quest's "<track>/<props>", once, for the quests with a track, in table order.
    void GenerateBGListForViewer();
    // Option 0 is the prompt and loads nothing; option k loads entry k-1.
    void OnBGLoadValueChanged(int option);
    void OnLoadBGPressed();
    void OnLoadCarPressed();
    // Forwarded to the world.
    void OnUnloadBGPressed();
    void OnComibineMeshPressed();
    void OnToggleCamPressed();
    void PrintResult();
    // Selects the drop-down option of that text without telling the change again.
    void SetValueOnDropDown(const std::string& text);

private:
    Engine::Routine WaitForSession();
    bool populated_ = false;
};

} // namespace BGViewer
