// A building's floating label on the city canvas: its name and level, and while the building
// builds, crafts or runs a boost, a progress bar with a countdown on the server clock. It also owns
// the finish action of a running construction and queues finished builds and boosts for claiming.
#pragma once
#include <optional>
#include <string>

#include "city/jobs/JobHouse.h"
#include "city/jobs/LatentJob.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"

namespace Engine {
class RectTransform;
}

class BuildingTextView : public Engine::Behaviour {
public:
    enum class ResourceTipState { None = 0, Hide = 1, Show = 2, ShowHighlighted = 3, ShowError = 4 };

    Engine::Ref<Engine::TextLabel> NameLabel, LevelLabel, TimerLabel;
    Engine::Ref<Engine::GameObject> ProgressBarParent, LevelParent, resourceRoot;
    Engine::Ref<Engine::RectTransform> progressTrackRect, progressFillRect;

    Engine::Ref<Engine::GameObject> ViewParent;
    std::string UniqueId;
    OrvCore::eJobHouseState BuildingState = OrvCore::eJobHouseState::JOBHOUSESTATE_NONE;
    std::optional<std::string> ShowingJobID;
    bool isMenuOpen = false;
    ResourceTipState currentTipState = ResourceTipState::None;
    // Set when a test or the label itself wants another time than the server's now.
    Orv::Jobs::Time clockOverride;

    void Setup(Engine::GameObject* tracker, const std::string& nameKey, OrvCore::eJobHouseState state,
               const std::string& uniqueId);
    void OrvUpdate(bool showUpgradable, bool refreshFromJobProgress);
    void UpdateBarsAndButtons();
    // Produce and craft jobs decide whether the collect bubble shows.
    void UpdateClaimableResource(bool forceHide);
    Orv::Jobs::LatentJob* GetCurrentJob() const;
    OrvCore::eJobHouseState GetBuildingState() const { return BuildingState; }
    const std::string& GetUniqueID() const { return UniqueId; }
    void ToggleLevel(bool enable);
    void ToggleProgressBar(bool enable);
    bool IsProgressBarShown() const;
    // The fill's share of the track, 0..1.
    float FillRatio() const { return fillRatio_; }
    // Finishes the running construction: with purchase through the shortfall popup; false when the
    // job has no speed-up price (nothing is offered or sent then).
    bool OnFinishClicked(bool isPurchaseAllowed);

private:
    float fillRatio_ = 0;
};
