/*
 * Translates between slot ids, job-house unique ids and building ids. Two kinds of building count:
 * job houses that stand in the city, and placeholders, which exist just as rows of the slot table
 * and get a unique id made from the building id and kLockedSuffix. The id lookups try the job
 * houses first and then the placeholders, whose map is worked out anew from the slot table and the
 * city at each call. City() is the way in, and its null must be handled by the caller.
 */
#include "city/views/BuildingManager.h"

#include <algorithm>

#include "city/CityFeature.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/jobs/JobTypes.h"
#include "engine/util/Log.h"

using Orv::GameFeatures::CityFeature;

namespace {

// Callers that poll, or for which a missing city just means an empty answer, pass false; otherwise
// Update would log an error in each frame without a city.
CityFeature* City(bool logMissing) {
    if (CityFeature::HasInstance()) {
        return CityFeature::Instance();
    }
    if (logMissing) {
        Engine::Debug::LogError("Error!! Trying to access CityFeature.Instance while its still not present!");
    }
    return nullptr;
}

// The building id of a placeholder id: the text before its last "LOCKED".
std::optional<std::string> PlaceholderBuilding(std::string_view uniqueId) {
    // "BLD_HQLOCKED" gives "BLD_HQ". The bare suffix gives an empty id, which is still a value and
    // not nullopt.
    const std::size_t at = uniqueId.rfind(BuildingManager::kLockedSuffix);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(uniqueId.substr(0, at));
}

const Orv::Jobs::BuildJob* FirstBuildJob(const OrvCore::JobHouse& house) {
    for (const auto& job : house.Jobs) {
        if (const auto* build = dynamic_cast<const Orv::Jobs::BuildJob*>(job.get())) {
            return build;
        }
    }
    return nullptr;
}

// The first job house of the building, or null (logged) when none stands.
const OrvCore::JobHouse* HouseOfBuilding(CityFeature& city, std::string_view buildingId) {
    const OrvCore::JobHouse* house = city.city.jobHouses.GetJobHouseByDataID(buildingId);
    if (!house) {
        Engine::Debug::LogError("Error!! Could not find building with id: " + std::string(buildingId));
    }
    return house;
}

} // namespace

// Whether the building's first house has finished building (none when no house of it stands).
static std::optional<bool> BuiltState(std::string_view buildingId) {
    CityFeature* city = City(true);
    const OrvCore::JobHouse* house = city ? HouseOfBuilding(*city, buildingId) : nullptr;
    if (!house) {
        return std::nullopt;
    }
    const Orv::Jobs::BuildJob* build = FirstBuildJob(*house);
    // A house without a build job counts as built, and one with a build job counts as built as
    // soon as that job can be claimed, before anyone claims it.
    return !build || build->IsClaimable();
}

bool BuildingManager::IsConstructionComplete(std::string_view buildingId) {
    return BuiltState(buildingId).value_or(false);
}

// Not the negation of IsConstructionComplete: for a building that does not stand, or without a
// city, both return false.
bool BuildingManager::IsConstructionInProgress(std::string_view buildingId) {
    const std::optional<bool> built = BuiltState(buildingId);
    return built && !*built;
}

std::map<std::string, std::string> BuildingManager::GetBuildingsOnLockedSlots(bool initial) {
    std::map<std::string, std::string> out;
    CityFeature* city = City(false);
    if (!city || !city->city.slotterDataManager) {
        return out;
    }
    for (const OrvCore::SlotterData* row : city->city.slotterDataManager->SlotRows()) {
        // A placeholder row must be permanent, not owned from the start, and name a building in
        // its initial contents.
        if (!row || row->InitiallyOwned() || !row->Permanent() || row->InitialContents().empty()) {
            continue;
        }
        if (initial) {
            out.emplace(row->ID(), row->InitialContents());
            continue;
        }
        // The building is looked up by its id across the city, so a house of it on another slot
        // also removes the placeholder.
        const bool stands = city->city.jobHouses.GetJobHouseByDataID(row->InitialContents()) != nullptr;
        if (!stands && !IsSlotHeld(row->ID())) {
            out.emplace(row->ID(), row->InitialContents());
        }
    }
    return out;
}

std::optional<std::string> BuildingManager::GetBuildingUniqueIdForSlotId(std::string_view slotId) {
    CityFeature* city = City(true);
    if (!city) {
        return std::nullopt;
    }
    // A locked plot is not in the slot map; asking the slotter about it would log a missing slot.
    const auto* slot = dynamic_cast<const OrvCore::JobHouseSlot*>(city->city.FindSlot(slotId));
    // The cast gives null for a missing slot as well as for a slot of another kind; both go on to
    // the placeholders.
    if (const OrvCore::JobHouse* house = slot ? slot->GetJobHouse() : nullptr; house && house->UniqueID) {
        return house->UniqueID;
    }
    const auto placeholders = GetBuildingsOnLockedSlots(false);
    if (auto it = placeholders.find(std::string(slotId)); it != placeholders.end()) {
        return it->second + std::string(kLockedSuffix);
    }
    return std::nullopt;
}

std::optional<std::string> BuildingManager::GetBuildingIdForBuilding(std::string_view uniqueId) {
    CityFeature* city = City(true);
    if (!city) {
        return std::nullopt;
    }
    if (const OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse(uniqueId); house && house->DataID) {
        return house->DataID;
    }
    return PlaceholderBuilding(uniqueId);
}

std::optional<std::string> BuildingManager::GetSlotIdForBuildingUniqueId(std::string_view uniqueId) {
    CityFeature* city = City(true);
    if (!city) {
        return std::nullopt;
    }
    // A house that has no slot does not end the search; the id is then tried as a placeholder.
    if (const OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse(uniqueId)) {
        if (std::optional<std::string> slot = city->city.GetSlotIDFromJobHouse(*house)) {
            return slot;
        }
    }
    const std::optional<std::string> building = PlaceholderBuilding(uniqueId);
    if (!building) {
        return std::nullopt;
    }
    // The map is ordered by slot id; the table's first slot showing the building is wanted.
    const auto placeholders = GetBuildingsOnLockedSlots(false);
    // This also guards the loop below: the map is empty when the slot table is missing, so past
    // this point slotterDataManager is not null.
    if (placeholders.empty()) {
        return std::nullopt;
    }
    for (const OrvCore::SlotterData* row : city->city.slotterDataManager->SlotRows()) {
        if (!row) {
            continue;
        }
        if (auto it = placeholders.find(row->ID()); it != placeholders.end() && it->second == *building) {
            return it->first;
        }
    }
    return std::nullopt;
}

bool BuildingManager::IsSlotHeld(std::string_view slotId) {
    CityFeature* city = City(false);
    if (!city) {
        return false;
    }
    return city->city.FindSlot(slotId) != nullptr;
}

// A cost of 0 or less shows as "--", and 1 shows as "1".
std::string BuildingManager::FormatSpeedUpCost(int cost) { return cost < 1 ? "--" : std::to_string(cost); }

void BuildingManager::Update() {
    if (CityFeature* city = City(false); city && city->AutoJobClaimer) {
        city->AutoJobClaimer->ProcessQueue();
    }
}
