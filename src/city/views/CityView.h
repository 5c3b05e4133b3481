// The city on the home: turns the city's slot map into slot views and buildings and keeps them
// current. It holds the slot views by slot id and the building views by unique id (a job house's,
// or a locked placeholder's), refreshes the buildings spread over frames, plays finished
// constructions one after another, runs the move mode, leads other screens to a slot and answers
// the tutorial's target queries. The main-menu root switches its canvases with the home.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "city/jobs/JobHouseEvents.h"
#include "city/views/BuildingView.h"
#include "city/views/CityZones.h"
#include "city/views/SlotView.h"
#include "core/Singleton.h"
#include "engine/components/Render.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

namespace OrvCore {
class JobHouseData;
}

class CityView : public OrvCore::Singleton<CityView> {
public:
    static constexpr const char* kSceneName = "CityScene";
    static constexpr const char* kHQSlot = "Slot_10_01";
    // The plain plot's sprite, for slot types without one of their own.
    static constexpr const char* kSlotTypeFallbackSprite = "City_SlotType";
    // The longest time between two job-progress refreshes of one building.
    static constexpr int REFRESH_BUILDING_JOBS_DELAY_MAX_MILLIS = 100;

    // The scene's content: the view, its cameras and scroll view, canvas, parallax layers, slot
    // views and templates.
    static void BuildScene();

    // Scene content.
    Engine::Ref<Engine::GameObject> buildingPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> customBuildingPrefabs;
    Engine::Ref<Engine::GameObject> buildingTextPrefab;
    Engine::Ref<Engine::GameObject> canvasRoot;
    std::vector<Engine::Ref<Engine::GameObject>> toggleCanvases;
    Engine::Ref<Engine::GameObject> ConstructionStartFX, ConstructionStartFXHQ, ConstructionActiveFX,
        ConstructionActiveFXHQ, ConstructionFinishFX, ConstructionFinishFXHQ;
    Engine::Ref<UITweenController> ShowMoveBlackout, HideMoveBlackout;
    // The fill-ratio material of the move mode's blink.
    std::shared_ptr<Engine::Material> BlinkMaterial;
    // The city's canvas, also switched by the main-menu root.
    Engine::Ref<Engine::Canvas> canvas;
    // Plot pictures by slot type, looked up by name.
    std::vector<std::shared_ptr<Engine::Sprite>> SlotTypeSprites;

    std::map<std::string, Engine::Ref<SlotView>> Slots;
    std::map<std::string, Engine::Ref<BuildingView>> Buildings;
    Engine::Ref<Engine::GameObject> BuildingMenuObj;
    Engine::Ref<CityZoneUnlocker> ZoneUnlocker;

    void RegisterSlot(const std::string& slotId, SlotView* slotView);
    void UnRegisterSlot(const std::string& slotId);
    bool IsInitialized() const { return initialized; }
    BuildingView* GetBuildingViewInSlot(const std::string& slotId) const;
    // The sprite of that name, else the plain plot's, else none.
    std::shared_ptr<Engine::Sprite> GetSlotTypeSprite(const std::string& name) const;

    void SetupBuildingsAndSlots(OrvCore::JobHouseSlotter* slotter, bool reload);
    void CreateNewBuildingAtSlot(const std::string& slotId, OrvCore::JobHouse* jobHouse,
                                 OrvCore::eJobHouseState currentState, OrvCore::eJobHouseState newState);
    void CreateNewBuildingAtSlot(const std::string& slotId, const OrvCore::JobHouseEventArgs& args);
    void RemoveBuilding(const std::string& uniqueId);
    void ClearActiveBuildingMenu();
    // Hides the highlight of every building label that shows one.
    void ClearVisibleVignette();
    void ToggleCanvas(bool enable);
    void IntoBuildingMoveMode(const std::string& movingSlotId);
    void OutOfBuildingMoveMode(const std::vector<std::string>* slotsToPlayMoveFX);

    void AddViewToTriggerEffects(BuildingView* view);
    void RemoveViewFromTriggerEffects(BuildingView* view);
    // Stops the sequence; its input lock goes with it.
    void ResetViewsToTrigger();
    bool IsTriggerSequenceRunning() const { return triggerViewsCo.has_value(); }

    void AutoPanToBuildingMenu(std::string slotID, const OrvCore::JobHouseData* jobHouseData,
                               std::function<void()> completeCallback, bool autoSelect);
    void InstantiateBuildingMenuAtSlot(const std::string& slotId);
    // From another screen: home first, then the slot's building menu (or the new-building panel).
    static void DeeplinkToBuildingMenu(const std::string& slotID, const OrvCore::JobHouseData* jobHouseData);
    // The building to raise or build for more of a result, as the slotter suggests; false, and a
    // warning, when the city has none to offer.
    static bool DeeplinkToIncreasedResult(std::string_view resultType);

    // Tutorial targets.
    Engine::GameObject* GetNextEmptyUnlockedSlotObject(const std::optional<std::string>& slotType) const;
    Engine::GameObject* GetNextSlotObject(const std::string& buildingId) const;
    // "EmptyCitySlot" (a slot type or none), "CitySlot" and "ResourceButton" (a building id),
    // "BuildingTile" (a building id on the new-building panel, which the city does not have yet).
    static bool IsTutorialTargetKind(const std::string& kind);
    Engine::GameObject* TutorialTarget(const std::string& kind, const std::string& target) const;

    // Frames between two job-progress refreshes of one building at a frame rate (30 when unset).
    static int RefreshStride(int targetFrameRate, int buildingCount);
    void UpdateBuildings();
    void ResetUpdateBuildingsOptimization() { updateBuildingsCount = -1; }
    int UpdateBuildingsCount() const { return updateBuildingsCount; }

    static bool IsCityInViewForInteraction();
    static bool IsPermanentSlot(const std::string& slotId);
    void OnSlotsUnlocked(const std::vector<std::string>& slotIDs);
    // Queues the new-building panel for the clicked slot.
    void OnSlotClicked(const OrvCore::SlotEventArgs& e);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine TriggerViewsSequence();
    Engine::Routine RefreshAfterUnlock();
    static Engine::Routine DeeplinkRoutine(std::string slotID, const OrvCore::JobHouseData* jobHouseData);

    bool initialized = false;
    int updateBuildingsCount = -1;
    std::vector<Engine::Ref<BuildingView>> viewsToTrigger, viewsTriggered;
    bool triggerListsMade = false;
    std::optional<Engine::RoutineHandle> triggerViewsCo;
    int clickedListener_ = -1, slotterListener_ = -1, unlockedListener_ = -1;
};
