// The cells of the roster list: section headers, rows of portrait cards, spacers and category
// tiles, each record naming its cell template, and the components that draw them. The list reuses
// its cells, so a row keeps the cards it made and draws each new record into them.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/UIToolTipController.h"

class BoostData;
class CharacterItem;
class WrestlerTileScript;

class RosterInventorySection : public MultiViewScrollerData {
public:
    enum class sectionType {
        Owned = 0,
        Loot = 1,
        Find = 2,
        Coming = 3,
        Available = 4,
        RequirementMet = 5,
        RequirementNotMet = 6,
        Boost = 7,
        Link = 8,
        Section = 9,
    };
    std::string Title;
    int Count = 0;
    // The total power of the owned characters, for the header's tool tip.
    int Power = 0;
    sectionType Section = sectionType::Owned;
    std::string LinkBaseSSID;
    std::string HeaderDescription;
    std::string tooltipID;
    std::optional<Engine::DateTime> endTime;
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_section"; }
    static const char* SectionName(sectionType type);
};

class RosterInventoryBoostTitle : public RosterInventorySection {
public:
    std::vector<BoostData*> boosts;
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_boost_title"; }
};

class RosterInventoryBoostID : public RosterInventorySection {
public:
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_boost_id"; }
};

class RosterInventoryBoostAll : public RosterInventorySection {
public:
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_boost_all"; }
};

class RosterInventoryRow : public MultiViewScrollerData {
public:
    using TilePopulateDelegate = std::function<void(WrestlerTileScript* tile, const std::shared_ptr<CharacterItem>& w)>;
    std::vector<TilePopulateDelegate> populate;
    std::vector<std::shared_ptr<CharacterItem>> Wrestlers;
    bool bHeaderIcon = false;
    std::string strHeaderTexture;
    std::string tooltipID;
    std::string HeaderDescription;
    int numPerRow = 0;
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_row"; }
};

class RosterInventorySpacer : public MultiViewScrollerData {
public:
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_spacer"; }
};

class RosterInventoryCategory : public MultiViewScrollerData {
public:
    std::string sectionName;
    std::string GetPrefabName() const override { return "frontEnd_roster_inventory_category_tile"; }
};

class RosterInventoryCategoryTileScript : public Engine::Behaviour {
public:
    UIToolTipController::ConfigPtr statToolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::Image> icon;
    std::string Desc;
    std::string tooltipID;
    // Set when tapped (the tool tip's text).
    std::string lastTip;
    void OnTap();
};

class RosterInventoryRowScript : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> tileParents;
    std::vector<Engine::Ref<Engine::GameObject>> tileSpacers;
    Engine::Ref<Engine::GameObject> tileTemplate;
    Engine::Ref<Engine::GameObject> categoryTemplate;
    std::vector<Engine::Ref<WrestlerTileScript>> WrestlerTiles;
    Engine::Ref<RosterInventoryCategoryTileScript> CategoryTile;
    RosterInventoryRow* cell = nullptr;
    bool cardsMade = false;

    void Populate(RosterInventoryRow* row);
};

class RosterInventorySectionScript : public Engine::Behaviour {
public:
    float BasePreferredHeight = 36;
    Engine::Ref<Engine::Button> info_Btn;
    Engine::Ref<Engine::Behaviour> info_BtnScale;
    Engine::Ref<Engine::GameObject> infoButtonObj;
    // The Boost tip's place and look; without a place the tip stands at the header.
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> toolTipRoot;
    Engine::Ref<Engine::TextLabel> val_SectionTitle;
    Engine::Ref<Engine::TextLabel> val_SectionInfo;
    Engine::Ref<Engine::GameObject> powerButton;
    Engine::Ref<Engine::Image> WrestlerImage;
    // The total-talent tip's place (the header without one) and look.
    Engine::Ref<Engine::GameObject> TotalTalentTipAnchor;
    UIToolTipController::ConfigPtr TotalTalentTipConfig = std::make_shared<UIToolTipController::Config>();
    RosterInventorySection* cell = nullptr;
    std::string Desc;
    std::string lastTip;

    void Populate(RosterInventorySection* section);
    void OnTapInfo();
    void OnClickTotalTalent();
    // The title as the header shows it, before the localisation pass.
    static std::string TitleText(const RosterInventorySection& section);
    static std::string InfoText(const RosterInventorySection& section);
    // "!!ROSTER_TOTAL_TALENT" with the owned characters' total power in group-separated form.
    static std::string TotalTalentTip();

private:
    void SetInfoButton(bool on);
};
