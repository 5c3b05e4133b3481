/*
 * Fills a part tile, its promotion meter and the stat bars from item and table data, and turns a
 * tap on a tile into a call to the parts popup. Both ways of populating a tile store its data
 * first and then go through UpdateLayout, which draws the common content, sets the badges and
 * finally applies what is special to the layout. The layout also decides where the tile's row
 * comes from and what a tap does. For evo tiles, DetectEvoConsumeState has to run after populating
 * and before a tap, because the tap follows the flags it sets.
 */
#include "roster/parts/PartsTileScript.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <variant>

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "roster/parts/PartsPopupController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweener.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

// Disabled before it is reset, so the tween does not go on from the start value. A missing tween
// is allowed here and in PlayTween.
void StopAndReset(const Engine::Ref<UITweener>& tween) {
    if (tween) {
        tween->SetEnabled(false);
        tween->ResetToBeginning();
    }
}
void PlayTween(const Engine::Ref<UITweener>& tween) {
    if (tween) {
        // Reset first, so a tween that has already run plays from its beginning again.
        tween->ResetToBeginning();
        tween->Play(true);
    }
}

// Without resource data the player counts as owning nothing, so the meter can still be drawn.
int OwnedCurrency(const std::string& currency) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currency) : 0;
}

// With no image or no path the picture is left as it was.
void LoadTexture(const std::string& path, Engine::Image* image) {
    if (!image || path.empty()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image);
}

} // namespace

// ---- meter --------------------------------------------------------------------------------------

void PartUpgradeMeter::Populate(const WeaponData& row) {
    // A soft-only promotion has no shard cost: nothing to collect, so the meter reads full.
    if (!row.IsPromotable) {
        Populate(0, 0, true);
        return;
    }
    // The cost is a pair of currency and amount. When a promotable row has none, both numbers are
    // 0, and the meter shows "0/0", full and ready.
    const int cost = row.PromoteShardCost ? row.PromoteShardCost->second : 0;
    const int owned = row.PromoteShardCost ? OwnedCurrency(row.PromoteShardCost->first) : 0;
    Populate(cost, owned, false);
}

void PartUpgradeMeter::Populate(int shardCost, int shardsOwned, bool maxed) {
    UIUtils::SetShown(MaxedLabel, maxed);
    UIUtils::SetShown(UpArrow, !maxed);
    UIUtils::SetShown(CostLabel, !maxed);
    // Starts full, which serves both the maxed case and a cost of 0, where a division must be
    // avoided.
    float fill = 1.0f;
    if (maxed) {
        // The two tweens exclude each other: each branch stops the other's tween before it may
        // start its own.
        StopAndReset(ReadyTween);
        if (fillGradient) {
            fillGradient->SetColor2(fillGradientmaxColor);
        }
        PlayTween(MaxedTween);
    } else {
        StopAndReset(MaxedTween);
        if (shardCost >= 1) {
            // With 30 of 40 shards the bar stands at 0.75. With 50 of 40 it stops at 1, while the
            // label still reads "50/40".
            fill = std::clamp(float(shardsOwned) / float(shardCost), 0.0f, 1.0f);
        }
        UIUtils::SetText(CostLabel, std::to_string(shardsOwned) + "/" + std::to_string(shardCost));
        if (shardsOwned >= shardCost) {
            PlayTween(ReadyTween);
        } else {
            StopAndReset(ReadyTween);
        }
    }
    if (Meter) {
        Meter->fillPercent = fill;
        // The bar is updated by hand so that the new share shows at once.
        Meter->Update();
    }
}

// ---- tile ---------------------------------------------------------------------------------------

std::string PartsTileScript::UniqueID() const {
    return weaponItem ? weaponItem->UniqueID : std::string();
}

std::string PartsTileScript::ID() const {
    const WeaponData* row = Row();
    return row ? row->ID() : std::string();
}

const WeaponData* PartsTileScript::Row() const {
    // An unowned part has no item, so its row is held directly. Everything that needs the row
    // should ask here and not read weaponItem.
    if (tileLayout == PartsTileLayout::Inventory_Unowned) {
        return unownedWeaponData;
    }
    return weaponItem ? weaponItem->Weapon : nullptr;
}

void PartsTileScript::Populate(std::shared_ptr<CharacterItem> racer, std::shared_ptr<WeaponItem> part,
                               WeaponType type, PartsTileLayout layout) {
    racingCharacterItem = std::move(racer);
    weaponItem = std::move(part);
    weaponType = type;
    // Cleared so that a tile used before for an unowned part keeps no old row. All the fields must
    // be set before UpdateLayout, which reads them.
    unownedWeaponData = nullptr;
    UpdateLayout(layout);
    // Takes off the grey that PopulateUnowned may have left on this tile.
    SetDesaturated(false);
}

void PartsTileScript::PopulateUnowned(std::shared_ptr<CharacterItem> racer, WeaponData* row) {
    racingCharacterItem = std::move(racer);
    weaponItem = nullptr;
    unownedWeaponData = row;
    weaponType = row ? row->Family : WeaponType::None;
    UpdateLayout(PartsTileLayout::Inventory_Unowned);
    SetDesaturated(true);
}

void PartsTileScript::SetDesaturated(bool on) {
    // Hidden children are included, so a badge shown later has the same look as the rest of the
    // tile.
    for (Engine::Graphic* graphic : gameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->material = on ? desaturateMaterial : std::string();
        graphic->SetMaterialDirty();
    }
}

void PartsTileScript::UpdateLayout(PartsTileLayout layout) {
    // Stored first, because Row, IsEquipped and the steps below all depend on it.
    tileLayout = layout;
    BasePopulate();
    DetectBadging();
    switch (layout) {
    case PartsTileLayout::Inventory:
        UIUtils::SetShown(selectedGroup, weaponItem && partsPopupController &&
                                             partsPopupController->IsSelectedForConsume(*weaponItem));
        break;
    case PartsTileLayout::Inventory_Equip:
        UIUtils::SetShown(selectedGroup, IsEquipped());
        if (!ID().empty()) {
            gameObject()->name = ID();
        }
        break;
    case PartsTileLayout::Inventory_Evo_Featured:
        // Has to come after BasePopulate, which hides the tier mark for every layout.
        UIUtils::SetShown(upgradeTier, true);
        break;
    case PartsTileLayout::Inventory_Featured:
    case PartsTileLayout::Inventory_Evo:
    case PartsTileLayout::Inventory_Consume:
    case PartsTileLayout::Inventory_UpgradePopup:
    case PartsTileLayout::Inventory_Unowned:
        UIUtils::SetShown(selectedGroup, false);
        break;
    case PartsTileLayout::Default:
    case PartsTileLayout::RosterHub:
        break;
    }
}

void PartsTileScript::BasePopulate() {
    const WeaponData* row = Row();
    if (row) {
        LoadTexture(row->IconPath, partImage.Get());
    }
    UIUtils::SetShown(upgradeTier, false);
    if (tileLayout == PartsTileLayout::Inventory_Unowned) {
        UIUtils::SetText(levelText, "");
        UIUtils::SetShown(upgradeMeter, false);
        UIUtils::SetShown(rarityBG, false);
        return;
    }
    const bool stock = weaponItem && weaponItem->IsStockWeapon;
    // A stock part has no tier: its level reads as dashes.
    UIUtils::SetText(levelText, stock ? OrvCore::OrvLocalization::Get("!!LVL") + "--"
                                : row ? OrvCore::OrvLocalization::Get("!!LVL") + std::to_string(row->Tier)
                                      : std::string());
    if (row && !row->OverlayPath.empty() && rarityBG) {
        UIUtils::SetShown(rarityBG, true);
        // White leaves the overlay's own colours unchanged.
        rarityBG->SetColor(Engine::Color::white());
        LoadTexture(row->OverlayPath, rarityBG.Get());
    }
    // A stock part has no promotion to collect for, and the upgrade popup's tiles leave the meter
    // out.
    const bool meter = row && !stock && tileLayout != PartsTileLayout::Inventory_UpgradePopup;
    UIUtils::SetShown(upgradeMeter, meter);
    if (meter && upgradeMeter) {
        upgradeMeter->Populate(*row);
    }
}

bool PartsTileScript::IsEquipped() const {
    if (tileLayout == PartsTileLayout::Inventory_Unowned || !racingCharacterItem || !weaponItem) {
        return false;
    }
    const auto held = racingCharacterItem->GetEquippedWeapon(int(weaponType), true);
    // Compared by UniqueID, not by pointer, so two objects for the same item match. Items with an
    // empty ID never count as equipped.
    return held && !held->UniqueID.empty() && held->UniqueID == weaponItem->UniqueID;
}

void PartsTileScript::DetectBadging() {
    if (IsEquipped()) {
        UIUtils::SetShown(equippedBadge, tileLayout == PartsTileLayout::Inventory_Featured ||
                                             tileLayout == PartsTileLayout::Inventory_Evo_Featured);
        const WeaponData* mine = weaponItem->Weapon;
        bool better = false;
        // Looks for a free part of this type that beats the equipped one: a higher tier wins, and
        // level decides between equal tiers. Against tier 3 level 5, both tier 4 level 1 and tier
        // 3 level 7 are better. One is enough, so the search stops there.
        for (const auto& free : WeaponItem::GetAllUnEquippedWeapons(int(weaponType))) {
            if (!free->Weapon || free->UniqueID == weaponItem->UniqueID) {
                continue;
            }
            const int tier = mine ? mine->Tier : 0;
            if (free->Weapon->Tier > tier || (free->Weapon->Tier == tier && free->Level() > weaponItem->Level())) {
                better = true;
                break;
            }
        }
        const bool stack = better && tileLayout == PartsTileLayout::RosterHub;
        UIUtils::SetShown(stackBadge, stack);
        UIUtils::SetShown(stackBadgeEffect, stack);
        UIUtils::SetShown(suggestedBadge, false);
        // Leaves here because the last line of the method would hide the equipped badge again.
        return;
    }
    if (tileLayout == PartsTileLayout::RosterHub && weaponItem && weaponItem->IsStockWeapon) {
        // Any free part counts as better than a stock one, so nothing is compared.
        if (!WeaponItem::GetAllUnEquippedWeapons(int(weaponType)).empty()) {
            UIUtils::SetShown(stackBadge, true);
            UIUtils::SetShown(stackBadgeEffect, true);
            UIUtils::SetShown(suggestedBadge, false);
        }
    } else if (tileLayout == PartsTileLayout::Inventory_Equip) {
        UIUtils::SetShown(stackBadge, false);
        UIUtils::SetShown(stackBadgeEffect, false);
        UIUtils::SetShown(suggestedBadge, false);
    }
    UIUtils::SetShown(equippedBadge, false);
}

// Only a copy with the same Name as the part to promote is marked. Level is checked before tier,
// so a copy that lacks both asks for levels first. At the highest level, an equal tier makes it
// usable and any other tier asks for a promotion.
void PartsTileScript::DetectEvoConsumeState(const WeaponItem& weaponItemToEvo) {
    if (!weaponItem || !weaponItem->Weapon || !weaponItemToEvo.Weapon ||
        weaponItem->Weapon->Name != weaponItemToEvo.Weapon->Name) {
        return;
    }
    if (!weaponItem->AtMaxLevel()) {
        UIUtils::SetShown(buttonLevel, true);
        evoNeedsLevel = true;
    } else if (weaponItem->Weapon->Tier == weaponItemToEvo.Weapon->Tier) {
        UIUtils::SetShown(selectedGroup, true);
    } else {
        UIUtils::SetShown(buttonPromote, true);
        evoNeedsPromote = true;
    }
}

void PartsTileScript::OnTapTile() {
    PartsPopupController* popup = partsPopupController.Get();
    switch (tileLayout) {
    case PartsTileLayout::RosterHub: {
        if (!UIManager::HasInstance()) {
            return;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // The popup finds these values by their key, so the names must match the ones it reads.
        info->Add("racingCharacter", racingCharacterItem);
        info->Add("weaponItem", weaponItem);
        UIManager::Instance()->QueuePush(PartsPopupController::kShortName, info);
        return;
    }
    case PartsTileLayout::Inventory_Featured:
        if (!popup) {
            Engine::Debug::LogError("PartsTileScript: No PartsPopupController to equip!");
            return;
        }
        popup->EquipSelectedPart(racingCharacterItem, weaponItem, true);
        return;
    case PartsTileLayout::Inventory:
        if (!popup) {
            Engine::Debug::LogError("PartsTileScript: No PartsPopupController to inventory!");
            return;
        }
        popup->SetSelectedPart(racingCharacterItem, weaponItem);
        // The popup decides whether the part is picked, so the mark is read back after the call
        // and not simply switched.
        UIUtils::SetShown(selectedGroup, weaponItem && popup->IsSelectedForConsume(*weaponItem));
        return;
    case PartsTileLayout::Inventory_Equip:
        if (!popup) {
            Engine::Debug::LogError("PartsTileScript: No PartsPopupController to equip!");
            return;
        }
        // Tapping the part that is already equipped does nothing.
        if (!IsEquipped()) {
            popup->EquipSelectedPart(racingCharacterItem, weaponItem, false);
        }
        return;
    case PartsTileLayout::Inventory_Evo:
        if (!popup) {
            Engine::Debug::LogError("PartsTileScript: No PartsPopupController to evo!");
            return;
        }
        if (evoNeedsLevel) {
            popup->ShowNestedWeaponItem_Level(weaponItem);
        } else if (evoNeedsPromote) {
            popup->ShowNestedWeaponItem_Promote(weaponItem);
        } else {
            popup->SetSelectedEvoPart(racingCharacterItem, weaponItem);
        }
        return;
    // The other layouts only display a part and ignore taps.
    default:
        return;
    }
}

namespace {

// A cell read as a number; 0 when it is not one.
float NumberOr0(const std::string& text) {
    float value = 0;
    // The whole text has to be a number: "12.5" gives 12.5, while "12%", "+5" and an empty cell
    // give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

float Share(float value, float max) {
    // A maximum of 0 or less gives an empty bar and avoids the division.
    return max > 0 ? std::clamp(value / max, 0.0f, 1.0f) : 0.0f;
}

} // namespace

void PartsStatElementScript::Populate(std::shared_ptr<CharacterItem> racer, const CharacterStatsData& stat,
                                      std::shared_ptr<WeaponItem> part, bool isFeatured) {
    racingCharacter = std::move(racer);
    statsData = stat;
    weaponItem = std::move(part);
    const float current = statsData.CurrentValue;
    const float max = statsData.MaxValue();
    const WeaponData* row = weaponItem ? weaponItem->Weapon : nullptr;
    // Only a featured stat looks up the part's boost. When any link is missing there is no row,
    // and the increase stays at 0 with a blank text.
    const BoostData* boostRow =
        isFeatured && row && !row->BaseBoostID.empty() && BoostDataManager::HasInstance()
            ? BoostDataManager::Instance().GetData(row->BaseBoostID, true)
            : nullptr;
    float increase = 0;
    std::string increaseText;
    if (boostRow) {
        const BoostItem boost(*boostRow);
        const BuffData buff(boost);
        const bool percent = buff.ParamType == BuffData::BuffParamType::Percent;
        increaseText = "+" + AbilityValueParser::ValueText(boost.value1) + (percent ? "%" : "");
        const float v = NumberOr0(boostRow->BoostResultValue1);
        // The increase bar holds the new total, not just the gain. With 200 of 400 and a value of
        // 10, a percentage gives 220 / 400 = 0.55 and a flat boost 210 / 400 = 0.525, against 0.5
        // for the present value.
        increase = Share(percent ? current * (v / 100 + 1) : current + v, max);
    }
    UIUtils::SetText(statIncreaseAmtText, increaseText);
    if (statFill) {
        statFill->SetFillAmount(Share(current, max));
        statFill->SetColor(isFeatured ? baseColor : greyColor);
    }
    if (statIncreaseFill) {
        statIncreaseFill->SetFillAmount(increase);
        statIncreaseFill->SetColor(isFeatured ? increaseColor : greyColor);
    }
    UIUtils::SetText(statNameText, OrvCore::OrvLocalization::Get(statsData.DisplayName()));
}
