// One plot of the city: registers itself with the city view by its slot id, shows its base only
// while the slot is held and empty, and opens the build menu for its slot when tapped.
#pragma once
#include <string>

#include "city/jobs/JobHouseEvents.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"

class SlotView : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    std::string SlotId;
    Engine::Ref<Engine::GameObject> SlotBase;

    void ToggleSlot(OrvCore::eSlotStateParam param);
    void OnSlotUpdated(const OrvCore::SlotUpdateEventArgs& e);
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = -1;
};
