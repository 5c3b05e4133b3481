// The equip-all popup "frontEnd_gear_equip_all": which slots of the racer's tier can be filled from
// what is held, crafts included, with the materials the crafts consume and one price; confirming
// sends the crafts one after the other, then one multi-equip, animates and refreshes the panel.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/gear/GearPlanning.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class RosterSuperstarGearController;
class RosterSuperstarGearTileScript;

class GearEquipAllController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gear_equip_all";
    static constexpr const char* infoRosterSuperstarGearController = "infoRosterSuperstarGearController";

    RosterSuperstarGearController* parentScreen = nullptr;
    GearPlanning::EquipAllPlan plan;
    std::vector<int> slotIndicesToEquip;
    std::vector<std::string> recipes;
    std::vector<Engine::Ref<RosterSuperstarGearTileScript>> gearTiles;
    bool showNotAllPartsWarning = false;
    bool isWaitingOnServer = false;
    bool sequenceRunning = false;
    // The codes of the refused steps of the last confirm, in order.
    std::vector<int> refusals;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::Transform> gearList, materialsGrid;
    Engine::Ref<Engine::GameObject> materialsBlock, warningBlock;
    Engine::Ref<Engine::Button> actionButton, purchaseButton;
    Engine::Ref<Engine::TextLabel> actionLabel, purchaseLabel, priceLabel, errorLabel;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate();
    void OnClickCraft();
    void OnClickInfo();
    Engine::Routine MultiCraftSeq();
    bool CraftServerCallback(const std::string& messageType);
    void EquipeServerCallback(bool success, int errorCode);
    void RefreshPopupAfterCraft();
    Engine::Routine GearCraftSequence();
};
