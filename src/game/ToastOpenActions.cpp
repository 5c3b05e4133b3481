/*
 * Connects toasts and popup frames to the screens they can open by handing callables to
 * ToastController and PopupFrameController. Missions, faction home and event details use the plain
 * OpenUnlessShown opener, while the inventory wraps that opener with an extra step for the home's
 * panel. Mission titles are looked up in the mission table when asked for. The popup shortcut is
 * four functions: whether the bottom menu exists, whether missions are locked, the locked click
 * and the open click. The locked click uses the bottom menu's instance directly, so it relies on
 * the first function having answered true.
 */
#include "game/ToastOpenActions.h"

#include <optional>
#include <string>

#include "city/InventoryController.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/missions/MissionMainController.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "factions/FactionHomeController.h"
#include "home/MainMenuController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "store/offers/CashContractDetailsController.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace ToastOpenActions {

bool Register() {
    using OrvCore::ToastController;
    ToastController::RegisterOpenAction(ToastController::kOpenMissions,
                                        ToastController::OpenUnlessShown<MissionMainController>());
    ToastController::RegisterOpenAction(ToastController::kOpenFactionHome,
                                        ToastController::OpenUnlessShown<FactionHomeController>());
    ToastController::RegisterOpenAction(
        ToastController::kOpenInventory,
        [open = ToastController::OpenUnlessShown<InventoryController>()](const std::string& link) {
            open(link);
            // Over a contract's details or the missions the home's panel steps aside for the
            // inventory.
            UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
            // Both casts give null when there is no UI manager or no top screen, so the panel is
            // then left alone. The top screen is read after the opener has been called.
            if ((dynamic_cast<CashContractDetailsController*>(top) ||
                 dynamic_cast<MissionMainController*>(top)) &&
                MainMenuController::HasInstance()) {
                auto* panel = MainMenuController::Instance()->GetComponent<MenuBaseScript>();
                // Only the first hide tween is played. The list may be empty or hold a null entry,
                // so both are tested before the call.
                if (panel && !panel->HideTweens.empty() && panel->HideTweens.front()) {
                    panel->HideTweens.front()->Play();
                }
            }
        });
    ToastController::RegisterOpenAction(ToastController::kOpenEventDetails,
                                        ToastController::OpenUnlessShown<RBEEventDetailsController>());
    ToastController::SetMissionTitleLookup([](const std::string& missionId) -> std::optional<std::string> {
        // An unknown mission ID gives nullopt, which keeps it distinct from a mission whose text
        // is empty.
        const MissionData* row = MissionDataDataManager::Instance().GetData(missionId, true);
        if (!row) {
            return std::nullopt;
        }
        return row->Description;
    });
    // The missions shortcut of the popup frames.
    PopupFrameController::missionsShortcut = {
        [] { return BottomMenuController::HasInstance(); },
        [] { return !BottomMenuController::IsMenuUnlocked(MenuType::Missions); },
        [] { BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Missions); },
        [] {
            // Without a home screen the click does nothing.
            if (MainMenuController::HasInstance()) {
                MainMenuController::Instance()->OnClickMissions();
            }
        },
    };
    return true;
}

} // namespace ToastOpenActions
