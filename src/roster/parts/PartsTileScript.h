// The tile of one car part, or of a part row the player owns no copy of, in the parts popup and
// the superstar hub's parts panel. One tile serves every layout; the layout decides its marks and
// badges and what a tap does. PartUpgradeMeter is the shard meter of a part's promotion;
// PartsStatElementScript a racer's stat with the increase a part's base boost would add.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "characters/tables/CharacterStatsDataManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/GradientEffects.h"
#include "gear/parts/WeaponType.h"
#include "roster/parts/PartsPopupController.h"
#include "ui/tweens/UITweener.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class WeaponData;
class WeaponItem;

class PartUpgradeMeter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> CostLabel;
    Engine::Ref<Engine::GameObject> MaxedLabel;
    Engine::Ref<UIWidthFillBar> Meter;
    Engine::Ref<UITweener> ReadyTween;
    Engine::Ref<UITweener> MaxedTween;
    Engine::Ref<Engine::GameObject> UpArrow;
    Engine::Ref<Engine::UIGradient> fillGradient;
    Engine::Color fillGradientmaxColor = Engine::Color::white();

    // A row that cannot be promoted is maxed; else its shard cost against the player's shards.
    void Populate(const WeaponData& row);
    void Populate(int shardCost, int shardsOwned, bool maxed);
};

class PartsStatElementScript : public Engine::Behaviour {
public:
    std::shared_ptr<CharacterItem> racingCharacter;
    CharacterStatsData statsData;
    std::shared_ptr<WeaponItem> weaponItem;
    Engine::Ref<Engine::Image> statFill, statIncreaseFill;
    Engine::Ref<Engine::TextLabel> statNameText, statIncreaseAmtText;
    Engine::Color baseColor = Engine::Color::white();
    Engine::Color increaseColor = Engine::Color::green();
    Engine::Color greyColor = Engine::Color::gray();

    // The stat's share of its maximum; featured, also the share with the part's base boost added.
    void Populate(std::shared_ptr<CharacterItem> racer, const CharacterStatsData& stat,
                  std::shared_ptr<WeaponItem> part, bool isFeatured);
};

class PartsTileScript : public Engine::Behaviour {
public:
    enum class PartsTileLayout : std::int32_t {
        Default = 0,
        RosterHub = 1,
        Inventory_Featured = 2,
        Inventory = 3,
        Inventory_Equip = 4,
        Inventory_Evo = 5,
        Inventory_Evo_Featured = 6,
        Inventory_Consume = 7,
        Inventory_UpgradePopup = 8,
        Inventory_Unowned = 9,
    };

    std::shared_ptr<CharacterItem> racingCharacterItem;
    std::shared_ptr<WeaponItem> weaponItem;
    WeaponData* unownedWeaponData = nullptr;
    WeaponType weaponType = WeaponType::None;
    PartsTileLayout tileLayout = PartsTileLayout::Default;
    Engine::Ref<PartsPopupController> partsPopupController;
    bool evoNeedsLevel = false;
    bool evoNeedsPromote = false;

    Engine::Ref<Engine::Image> partImage;
    Engine::Ref<Engine::TextLabel> levelText;
    Engine::Ref<Engine::GameObject> upgradeTier;
    Engine::Ref<Engine::GameObject> selectedGroup;
    Engine::Ref<Engine::GameObject> suggestedBadge;
    Engine::Ref<Engine::GameObject> stackBadge;
    Engine::Ref<Engine::GameObject> stackBadgeEffect;
    Engine::Ref<Engine::GameObject> equippedBadge;
    Engine::Ref<Engine::GameObject> buttonLevel;
    Engine::Ref<Engine::GameObject> buttonPromote;
    Engine::Ref<PartUpgradeMeter> upgradeMeter;
    // Given to every graphic under the tile while it is desaturated.
    std::string desaturateMaterial = "UI/Desaturate";
    Engine::Ref<Engine::Image> rarityBG;

    PartsTileLayout TileLayout() const { return tileLayout; }
    // Empty for an unowned tile.
    std::string UniqueID() const;
    // The part row's id.
    std::string ID() const;
    WeaponType Weapon_Type() const { return weaponType; }

    void Populate(std::shared_ptr<CharacterItem> racer, std::shared_ptr<WeaponItem> part, WeaponType type,
                  PartsTileLayout layout);
    void PopulateUnowned(std::shared_ptr<CharacterItem> racer, WeaponData* row);
    void UpdateLayout(PartsTileLayout layout);
    // The racer holds this very part in the tile's slot; a stock part never counts.
    bool IsEquipped() const;
    // Marks a copy in the promotion pane against the part to promote.
    void DetectEvoConsumeState(const WeaponItem& weaponItemToEvo);
    void OnTapTile();

private:
    const WeaponData* Row() const;
    void SetDesaturated(bool on);
    void BasePopulate();
    void DetectBadging();
};
