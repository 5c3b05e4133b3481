// The equip-all popup "frontEnd_gear_equip_all": which slots of the racer's tier can be filled from
// what is held, crafts included, with the materials the crafts consume and one price; confirming
// sends the crafts one after the other, then one multi-equip, animates and refreshes the panel.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/gear/GearPlanning.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
class Button;
class GameObject;
class LayoutElement;
class RectTransform;
class ScrollRect;
class TextLabel;
class Transform;
} // namespace Engine
class RosterSuperstarGearController;
class RosterSuperstarGearTileScript;

// The flash over a material tile as its craft consumes it: the tile is moved under the fading
// group, which the tween fades away.
class GearMaterialEffect : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> fadingGroup;
    Engine::Ref<UITweenController> tween;
};

class GearEquipAllController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gear_equip_all";
    static constexpr const char* infoRosterSuperstarGearController = "infoRosterSuperstarGearController";

    // Held by reference: the replies are awaited across frames, and the panel may go meanwhile.
    Engine::Ref<RosterSuperstarGearController> parentScreen;
    GearPlanning::EquipAllPlan plan;
    std::vector<int> slotIndicesToEquip;
    std::vector<std::string> recipes;
    std::vector<Engine::Ref<RosterSuperstarGearTileScript>> gearTiles;
    std::vector<Engine::Ref<ItemTileScript>> materialTiles;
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
    // The gear list scrolls inside its window, whose layout element takes the list's height
    // within kMinListHeight..kMaxListHeight.
    Engine::Ref<Engine::ScrollRect> gearScroller;
    Engine::Ref<Engine::LayoutElement> gearListLayout;
    // The purchase button's price icon and text.
    Engine::Ref<UIButtonArt> purchaseArt;
    Engine::Ref<GearMaterialEffect> materialEffectTemplate;
    Engine::Ref<Engine::GameObject> toolTipAnchor;
    UIToolTipController::ConfigPtr toolTipConfig;

    static constexpr float kMinListHeight = 100, kMaxListHeight = 400;
    // The height the gear list's window takes for a content of the given height.
    static float ListHeightFor(float contentHeight);

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void Populate();
    void OnClickCraft();
    void OnClickInfo();
    Engine::Routine MultiCraftSeq();
    bool CraftServerCallback(const std::string& messageType);
    void EquipeServerCallback(bool success, int errorCode);
    void RefreshPopupAfterCraft();
    Engine::Routine GearCraftSequence();
};
