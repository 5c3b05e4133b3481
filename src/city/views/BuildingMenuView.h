// The ring of actions beside a selected building: craft, crew upgrade, boost, collect, upgrade,
// info, or finish a running upgrade, chosen by the building's situation. The menu highlights the
// building through its label while open and closes itself after a choice or a tap outside.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city/jobs/JobTypes.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

class BuildingTextView;
class BuildingMenuView;

namespace OrvCore {
class JobHouse;
}

class BuildingMenuItemView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_ButtonName, val_RewardAmt, val_CostAmt;
    Engine::Ref<Engine::Image> img_Icon;
    Engine::Ref<Engine::GameObject> rewardAmtRoot, costAmtRoot, errorBackground, fullBackground, purchaseBackground,
        grayDownCover, toolTipRoot;
    Engine::Color clr_Collect{1.0f, 0.85f, 0.2f, 1.0f};
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();

    Engine::Ref<BuildingMenuView> buildingMenuView;
    Engine::Ref<BuildingTextView> buildingTextView;
    int buildingMenuItemType = 0;
    std::string UniqueId, SlotId;
    // The collected job is kept by its unique id and looked up in its house at each refresh: a
    // reply that repopulates the house replaces its jobs, and a pointer kept here would dangle.
    std::string produceJobId;
    bool hasProduceJob = false;
    bool canClaimProduce = false;
    const CurrencyData* currency = nullptr;
    bool isActionBlocked = false;
    std::string tooltipString;
    bool isUpdating = true;

    void Setup(BuildingMenuView* inst, int itemType, const std::string& textKey, std::shared_ptr<Engine::Sprite> icon,
               const std::string& uniqueId, const std::string& slotId, Orv::Jobs::ProduceJob* job,
               const std::string& blockActionTooltip);
    // The collect button's job as its house holds it now; null once the house no longer has it.
    Orv::Jobs::ProduceJob* ProduceJobNow() const;
    void OnClick();
    // One step of the once-a-second refresh of a collect or finish button; false ends it.
    bool RefreshOnce();

    void Start() override;
    void Update() override;

private:
    bool refreshing_ = false;
    float sinceRefresh_ = 0;
};

class BuildingMenuView : public Engine::Behaviour {
public:
    // Each workshop's own craft verb, as the crafting hub names it; "!!CRAFT" for any other building.
    static std::string CraftTextKey(const std::string& buildingId);
    enum eBuildingMenuItemType {
        BUILDINGMENUITEM_CRAFT = 0,
        BUILDINGMENUITEM_CRAFTING = 1,
        BUILDINGMENUITEM_CLAIM = 2,
        BUILDINGMENUITEM_UPGRADE = 3,
        BUILDINGMENUITEM_MOVE = 4,
        BUILDINGMENUITEM_INFO = 5,
        BUILDINGMENUITEM_BOOST = 6,
        BUILDINGMENUITEM_UPGRADING = 7,
        BUILDINGMENUITEM_UPGRADECREW = 8,
    };

    // What decides the ring's buttons.
    struct Situation {
        std::string buildingId;
        bool hasJobHouse = false;
        int level = 0;
        bool upgrading = false;
        bool hasCraft = false, hasBoost = false, crew = false;
        bool produceJob = false;
        bool maxLevel = false;
        // The current job's type row name ("Craft", "Boost", ...), if any.
        std::optional<std::string> currentJobType;
    };
    // The button icons, by what the button does.
    enum class Icon { Craft, Claim, Upgrade, Move, Info, Boost, Crafting, Forging, Training, CrewUpgrade };
    struct PlannedItem {
        eBuildingMenuItemType type;
        std::string objectName, textKey;
        int index = 0;
        std::string blockKey;
        Icon icon = Icon::Info;
    };
    static std::vector<PlannedItem> Plan(const Situation& situation);
    static Situation SituationOf(const OrvCore::JobHouse* house, bool labelUpgrading);

    Engine::Ref<BuildingMenuItemView> TilePrefab;
    std::shared_ptr<Engine::Sprite> CraftSprite, ClaimSprite, UpgradeSprite, MoveSprite, InfoSprite, BoostSprite,
        CraftingSprite, ForgingSprite, TrainingSprite, CrewUpgradeSprite;
    std::shared_ptr<Engine::Sprite> SpriteFor(Icon icon) const;
    // Half the width of the screen's middle that the home's side buttons leave clear, and half a button.
    static constexpr float kClearHalfWidth = 300.0f;
    static constexpr float kTileHalfWidth = 80.0f;
    // The buttons' horizontal reach from ItemsParent (the least and the greatest step).
    float ringMinOffset = 0, ringMaxOffset = 0;
    Engine::Vector3 ParentOffset{0, -170, 0};
    Engine::Vector3 LocalDelta{170, 0, 0};
    Engine::Ref<Engine::GameObject> ItemsParent, ViewParent;
    std::string UniqueId, SlotId;
    Engine::Ref<BuildingTextView> buildingTextView;
    Engine::Ref<UITweenController> IntroTween, OutroTween;
    bool isClosing = false;
    std::vector<Engine::Ref<BuildingMenuItemView>> Items;

    // The menu's template (built once) and a copy of it under a parent.
    static Engine::GameObject* Template();
    void Setup(Engine::GameObject* tracker, const std::string& uniqueId, const std::string& slotId,
               BuildingTextView* textView);
    void OnClickOutside(bool closeVignette);
    // The tap on the screen around the ring: closes the menu with the building's highlight.
    void OnTapOutside() { OnClickOutside(true); }
    void LateUpdate() override;

private:
    void Closed();
};
