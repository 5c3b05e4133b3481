// The city's locked slot groups, each covered by a zone: the zone of the group the next upgrade
// opens shows the level it needs and opens the locked-buildings popup when tapped; once the level
// is reached it is revealed and goes away, and the group's slots turn into empty plots. The
// unlocker is the zones' common parent and switches slots on as the slotter unlocks them.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "city/jobs/JobTypes.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace OrvCore {
class JobHouseData;
class SlotterData;
} // namespace OrvCore

class CityZoneUnlocker;

class CityZoneEventTrigger : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    static constexpr int kNoRequirement = 9999;

    std::string ZoneGroupID;
    Engine::Ref<Engine::TextLabel> ZoneText;
    Engine::Ref<Engine::GameObject> ZoneTextAnchor, RevealFXAnchor, RevealFXPrefab;
    float RevealFXTime = 1.0f;
    Engine::Ref<Engine::Collider> ZoneCollider;
    Engine::Ref<Engine::Renderer> ZoneRenderer;
    const OrvCore::JobHouseData* JobHouseLevelRequired = nullptr;
    int InitialHQLevel = 0;

    int HQLevelRequirement() const;
    std::optional<std::string> BuildingId() const;
    bool IsTextShown() const;

    // Decides the requirement and the zone's state from the city as it is now.
    void Refresh();
    void UpdateZoneText();
    void DisableText();
    void OnBuildJobComplete(const Orv::Jobs::BuildJobEvent& ev);
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Routine DoReveal();
    int listener_ = -1;
    bool revealing_ = false;
};

class CityZoneUnlocker : public Engine::Behaviour {
public:
    std::map<std::string, Engine::Ref<CityZoneEventTrigger>> zoneDict;
    const std::map<std::string, Engine::Ref<CityZoneEventTrigger>>& ZoneDict() const { return zoneDict; }

    void UnlockSlots(const std::vector<std::string>& slotIDs);
    void InitZonesForUnlockedSlots(const std::vector<std::string>& slotIDs);
    // Nothing in the game calls these two yet: zones open one by one through their reveal.
    void UnlockZone(const std::string& zoneName);
    bool AllZonesUnlocked() const;
    std::vector<const OrvCore::SlotterData*> GetUnlockedSlots(const std::string& zoneName) const;
    std::vector<std::string> ZoneGroups() const;
    void RefreshZones();

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine UnlockSlot(std::string slotID);
    int listener_ = -1, slotterListener_ = -1;
};
