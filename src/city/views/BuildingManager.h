// Looks up between the city's slot ids, job-house unique ids and building ids, including the
// placeholder buildings shown on locked slots, and drives the auto-claim queue once per frame.
// It keeps no state: every answer comes from the city feature and the slot table.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/data/CurrencyAmountParser.h"

class BuildingManager : public OrvCore::OrvSingleton<BuildingManager> {
public:
    // A placeholder's unique id is its building id followed by this; it never names a job house.
    static constexpr std::string_view kLockedSuffix = "LOCKED";

    static bool IsConstructionComplete(std::string_view buildingId);
    static bool IsConstructionInProgress(std::string_view buildingId);
    static std::optional<std::string> GetBuildingUniqueIdForSlotId(std::string_view slotId);
    // Slot id to building id of the rows that show a building while locked; with initial false
    // only those whose building does not stand anywhere and whose slot is not yet held.
    static std::map<std::string, std::string> GetBuildingsOnLockedSlots(bool initial);
    static std::optional<std::string> GetBuildingIdForBuilding(std::string_view uniqueId);
    static std::optional<std::string> GetSlotIdForBuildingUniqueId(std::string_view uniqueId);
    static std::string FormatSpeedUpCost(int cost);
    // Whether the slot map holds the slot (asking the map for a slot it lacks is a data error).
    static bool IsSlotHeld(std::string_view slotId);
    static std::string FormatSpeedUpCost(const CurrencyAmount& cost) { return FormatSpeedUpCost(cost.amount); }

    void Update() override;
};
