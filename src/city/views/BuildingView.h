// The building standing in a city slot: its base sprite and tint, its construction and boost
// effects and its label. It keeps its own copy of the job house's display state and turns job-house
// changes into visual changes; a tap opens the build menu for its slot.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "city/jobs/JobHouseEvents.h"
#include "city/views/BuildingTextView.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Math.h"

namespace OrvCore {
class JobHouseData;
}
namespace Orv::Jobs {
class BoostJobUpdatedEvent;
}

class BuildingView : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    static constexpr Engine::Color kLockedTint{0.2f, 0.36f, 0.51f, 1.0f};
    static constexpr Engine::Color kLockedAnimTint{0.35f, 0.35f, 0.35f, 1.0f};
    static constexpr const char* kConstructionSprite = "BLD_Construction";
    static constexpr const char* kConstructionSpriteHQ = "BLD_Construction_HQ";

    // The world sprite the building shows (the name asked of the city's art), and its tint.
    std::string BaseSprite;
    Engine::Color BaseTint = Engine::Color::white();
    bool BaseDarkened = false;
    Engine::Ref<Engine::SpriteQuad> BaseSpriteRenderer;
    // The move mode's darkened look, and the base sprite's own material (taken at start).
    std::shared_ptr<Engine::Material> DarkenMaterial, OriginalMat;
    Engine::Ref<Engine::GameObject> craftVFX;
    // Where the building's animated object stands, and the one standing there.
    Engine::Ref<Engine::Transform> AnimObjSpawnpoint;
    Engine::Ref<Engine::GameObject> spawnedAnimObj;
    // Requests for the next update: one named sprite into the base, or the animated object away.
    bool LoadSingleSprite = false;
    std::string SingleSpriteName;
    bool LoadBuildingAnim = false;
    Engine::Ref<BuildingTextView> BuildingText;
    std::string UniqueId;
    OrvCore::eJobHouseState BuildingState = OrvCore::eJobHouseState::JOBHOUSESTATE_NONE;
    Engine::Ref<Engine::GameObject> constructionActiveFXObj;
    Engine::Ref<Engine::GameObject> BoostVFXObj;
    std::optional<std::string> BoostVFXJobID;
    bool IsBoostBuilding = false;
    // A locked placeholder's job house, held here: it never joins the city's list.
    std::shared_ptr<OrvCore::JobHouse> placeholderHouse;

    std::optional<std::string> SlotID() const;
    bool IsLocked() const { return BuildingState == OrvCore::eJobHouseState::JOBHOUSESTATE_LOCKED; }
    BuildingTextView* GetBuildingText() const { return BuildingText.Get(); }
    BuildingTextView* GetBuildingTextView() const { return BuildingText.Get(); }

    void OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args);
    void OrvUpdate(bool showUpgradable, bool refreshFromJobProgress);
    void TriggerConstructionFinish();
    void TriggerConstructionFinishEffects();
    void ToggleConstruction(const OrvCore::JobHouseEventArgs& args);
    // Gives the picture's object a touch area fitted to the sprite shown, when it has none.
    void OnSpriteLoaded();
    void ToggleCraftVFX(bool enable);
    void StartBlink(bool isMoving);
    void StopBlink(bool isMoving);
    void SetBaseDarken(bool darken);
    void OnBuildingRemoved(const std::string& uniqueId);
    bool IsBlinking() const;
    void LoadAnimObject(const OrvCore::JobHouseData* row);
    void GetSpawnedAnim(Engine::GameObject* spawned);
    void DestroyAnimObject();
    // Sprites take the colour; meshes take it as their material's tint.
    static void TintBuilding(Engine::GameObject* obj, Engine::Color color);
    void UpdateBoostDisplay();
    void DeactivateBoost();
    // A boost's calendar changed (started, moved or ended): the effect follows the current job.
    void OnBoostJobUpdated(const Orv::Jobs::BoostJobUpdatedEvent& ev);
    // The "claim_build_job" report for a house whose construction or upgrade has just finished.
    static void TrackBuildJobClaimed(const OrvCore::JobHouse& house);
    // Asks the ads for a rewarded video ahead of time when the building (the view's own job house
    // when none is given) has opened rewarded videos.
    void HandleRewardedVideoPreloading(const OrvCore::JobHouse* jobHouse = nullptr);

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Setup(const OrvCore::JobHouseEventArgs& args);
    void Adopt(const OrvCore::JobHouseEventArgs& args);
    void CompletionSteps(const OrvCore::JobHouseEventArgs& args);
    // Applies the name rule: a view without an id takes the text after the first "_" of its name.
    void TakeIdFromName();
    void ListenForBoostUpdates();
    void FinishedEffectNow();
    void ActivateBoost(const std::string& jobDataId, const std::string& workingAnim);
    OrvCore::JobHouse* House() const;
    std::string BuildingId() const;
    Engine::GameObject* PlaceEffect(Engine::GameObject* effect);
    void LoadBaseSprite(const std::string& spriteName);
    int updatedListener_ = -1, removedListener_ = -1, boostListener_ = -1;
};
