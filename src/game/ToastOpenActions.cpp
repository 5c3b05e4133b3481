#include "game/ToastOpenActions.h"

#include <optional>
#include <string>

#include "city/InventoryController.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/missions/MissionMainController.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "factions/FactionHomeController.h"
#include "ui/popups/ToastController.h"

namespace ToastOpenActions {

bool Register() {
    using OrvCore::ToastController;
    ToastController::RegisterOpenAction(ToastController::kOpenMissions,
                                        ToastController::OpenUnlessShown<MissionMainController>());
    ToastController::RegisterOpenAction(ToastController::kOpenFactionHome,
                                        ToastController::OpenUnlessShown<FactionHomeController>());
    ToastController::RegisterOpenAction(ToastController::kOpenInventory,
                                        ToastController::OpenUnlessShown<InventoryController>());
    ToastController::RegisterOpenAction(ToastController::kOpenEventDetails,
                                        ToastController::OpenUnlessShown<RBEEventDetailsController>());
    ToastController::SetMissionTitleLookup([](const std::string& missionId) -> std::optional<std::string> {
        const MissionData* row = MissionDataDataManager::Instance().GetData(missionId, true);
        if (!row) {
            return std::nullopt;
        }
        return row->Description;
    });
    return true;
}

} // namespace ToastOpenActions
