/*
 * Draws one move row of the roster's moves screen and passes its taps on. Populate takes a
 * finished MoveUpgradeBlock, derives the texts through MoveRowTexts::Of, and then shows one of
 * three states: locked, maxed or upgradable. Requirement and token tiles are made afresh on each
 * Populate and remembered in two lists so that the next call can remove them. The row decides
 * nothing about the upgrade itself: its click methods call handlers set from outside or open the
 * upsell bag of the cost row kept by the last upgradable Populate.
 */
#include "roster/moves/RosterMovesTileScript.h"

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Runs during static initialisation, so the click methods can be found by name before a row is
// made. Only the side effect matters; the variable is there to trigger it. The strings are lookup
// keys and must stay in step with whatever refers to them.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<RosterMovesTileScript>("OnClickUpgradeMove", &RosterMovesTileScript::OnClickUpgradeMove);
    Engine::Methods::Register<RosterMovesTileScript>("OnClickGetMore", &RosterMovesTileScript::OnClickGetMore);
    Engine::Methods::Register<RosterMovesTileScript>("OnButtonClick", &RosterMovesTileScript::OnButtonClick);
    Engine::Methods::Register<RosterMovesTileScript>("OnReplaceClick",
                                                     &RosterMovesTileScript::OnReplaceClick);
    return true;
}();

// Replaces every occurrence of macro. The search resumes after the inserted value, so a value that
// contains the macro is not expanded again: "<v>" replaced by "<v>1" gives "<v>1" and stops. The
// macro must not be empty, as an empty string is found at every position.
std::string Replace(std::string text, const std::string& macro, const std::string& value) {
    for (std::size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + value.size())) {
        text.replace(at, macro.size(), value);
    }
    return text;
}

void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

} // namespace

// Collects the row's texts and height without touching any widget. Without a data row the
// AbilityID stands in for the name, and a description that can't be parsed becomes an empty
// string.
MoveRowTexts MoveRowTexts::Of(AbilityItem& move, CharacterItem& character, bool unlocked, int unlockRarity,
                              bool showUpgrade) {
    MoveRowTexts texts;
    AbilityData* row = move.Form();
    texts.name = row ? row->Name() : move.AbilityID;
    texts.level = OrvCore::OrvLocalization::Get("!!LV") + std::to_string(move.AbilityLevel());
    // The buffs are refreshed first because the list on the next line is built from
    // PersistentBuffs, and the description's numbers are worked out with that list.
    character.PopulatePersistentBuffs();
    const auto buffs = BoostController::GetBuffList(character.PersistentBuffs);
    texts.description = move.GetParsedPreviewDescription(&buffs, showUpgrade).value_or("");
    texts.passive = move.isPassive;
    // A passive move shows its cooldown in turns and an active one its charge cost, each put into
    // its own localized sentence in place of that sentence's macro.
    texts.charge = move.isPassive
                       ? Replace(OrvCore::OrvLocalization::Get("!!CHARACTER_UI_PASSIVE_TURN"), "<value>",
                                 std::to_string(move.CoolDown()))
                       : Replace(OrvCore::OrvLocalization::Get("!!PREMATCH_ABILITY_CHARGE"), "<total>",
                                 std::to_string(move.Cost1()));
    texts.height = unlocked ? RosterMovesTileScript::kUnlockedHeight : RosterMovesTileScript::kLockedHeight;
    if (!unlocked) {
        // A locked move shows either stars or the criteria text, never both: an unlock rarity of 3
        // gives stars, and 0 gives the text.
        texts.showUnlockStars = unlockRarity >= 1;
        if (!texts.showUnlockStars) {
            texts.unlockCriteria = kUnlockCriteria;
        }
    }
    return texts;
}

// Fills the whole row and can be called again on a row already in use. Labels and icons come first
// as all states share them; the locked and maxed states then return early, so anything set after
// those returns applies to upgradable moves only.
void RosterMovesTileScript::Populate(AbilityItem& move, CharacterItem& character, bool unlocked, int unlockRarity,
                                     const MoveUpgradeBlock& block) {
    // The upgrade preview in the description is asked for only when the move has a next level on
    // offer, not for a locked or maxed one.
    const MoveRowTexts texts = MoveRowTexts::Of(move, character, unlocked, unlockRarity, unlocked && !block.maxed);
    SetLabel(val_MoveName, texts.name);
    SetLabel(val_MoveLevel, texts.level);
    SetLabel(val_MoveDesc, texts.description);
    const Engine::Color titleColor = unlocked ? Engine::Color::white() : color_DescLocked;
    for (const auto& label : {val_MoveName, val_MoveLevel}) {
        if (label) {
            label->SetColor(titleColor);
        }
    }
    if (val_MoveDesc) {
        val_MoveDesc->SetColor(unlocked ? color_DescUnlocked : color_DescLocked);
    }
    ShowMoveArt(move, texts.passive);
    // Only the label of the move's own kind is written. The other keeps its old text, and the two
    // group switches below decide which group is seen.
    SetLabel(texts.passive ? val_PassiveTurnCost : val_GemFillCost, texts.charge);
    SetLabel(val_ActivePassive, OrvCore::OrvLocalization::Get(texts.passive ? "!!MOVE_PASSIVE" : "!!MOVE_ACTIVE"));
    UIUtils::SetShown(passiveGroup, texts.passive);
    UIUtils::SetShown(chargeGroup, !texts.passive);
    UIUtils::SetShown(icon_Passive, texts.passive);
    UIUtils::SetShown(icon_Active, !texts.passive);
    if (innerLayoutElement) {
        // Minimum and preferred height are set to the same value so that the layout gives the row
        // the height of its locked or unlocked form.
        innerLayoutElement->SetMinHeight(texts.height);
        innerLayoutElement->SetPreferredHeight(texts.height);
    }
    UIUtils::SetShown(unlockedGroup, unlocked);
    UIUtils::SetShown(lockedGroup, !unlocked);
    // Has to run before the early returns below, or a row that was upgradable and is now maxed
    // would keep its old tiles.
    ClearUpgradeTiles();
    if (!unlocked) {
        // A locked row gets a single rarity requirement line; the block's tokens and conditions
        // are not read.
        FillUpgradeTiles(block, false, unlockRarity);
        UIUtils::SetShown(unlockRarityStarsGroup, texts.showUnlockStars);
        if (texts.showUnlockStars) {
            WrestlerTileScript::PopulateRarityStars(RarityStarGrid.Get(), RarityStar.Get(), unlockRarity,
                                                    false);
        }
        UIUtils::SetShown(val_UnlockCriteria, !texts.showUnlockStars);
        SetLabel(val_UnlockCriteria, texts.unlockCriteria);
        UIUtils::SetShown(upgradeBlock, false);
        UIUtils::SetShown(maxedBlock, false);
        return;
    }
    // For an unlocked move exactly one of these two blocks is shown.
    UIUtils::SetShown(upgradeBlock, !block.maxed);
    UIUtils::SetShown(maxedBlock, block.maxed);
    if (block.maxed) {
        return;
    }
    FillUpgradeTiles(block, true, 0);
    ShowPrice(block);
    UIUtils::SetShown(GetMoreButtonRoot, block.getMoreShown);
    if (block.getMoreShown && block.costRow) {
        LoadGetMoreBagImage(block.costRow->ContextualUpsellBag());
    }
    // Kept for OnClickGetMore, which runs on a later tap when the block passed in here may be
    // gone.
    costRow_ = block.costRow;
    if (UpgradeButton) {
        // A price the player can't pay does not disable the button, since interactivity follows
        // levels and tokens only. Visibility is separate: the button is hidden while the get-more
        // button takes its place.
        UpgradeButton->SetInteractable(block.upgradeInteractive);
        UpgradeButton->gameObject()->SetActive(block.upgradeVisible);
    }
    if (upgradeButtonArt) {
        upgradeButtonArt->UpdateButtonInteractivity(block.upgradeInteractive);
    }
}

// Passes a null sprite to ShowIcon when the move has no data row or no texture name, so an earlier
// move's picture isn't simply left to stand. The gem icon is not touched for a passive move, which
// has a turn cost instead of a gem charge.
void RosterMovesTileScript::ShowMoveArt(AbilityItem& move, bool passive) {
    const AbilityData* row = move.Form();
    // The move icons are packed with the game, not fetched on demand.
    if (img_MoveIcon) {
        UIUtils::ShowIcon(img_MoveIcon, row && !row->MoveCardIconTexture().empty()
                                            ? OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(
                                                  row->MoveCardIconTexture())
                                            : nullptr);
    }
    if (img_GemIcon && !passive) {
        UIUtils::ShowIcon(img_GemIcon, row && SharedSpritesHolder::HasInstance()
                                           ? SharedSpritesHolder::Instance()->GetGemSprite(row->CostType())
                                           : nullptr);
    }
}

// Passes both the price and the amount owned, so the text can reflect whether the player has
// enough. The icon is looked up from the same currency.
void RosterMovesTileScript::ShowPrice(const MoveUpgradeBlock& block) {
    if (!upgradeButtonArt) {
        return;
    }
    // The fraction is dropped while the cost currency's counter is on screen.
    upgradeButtonArt->UpdateButtonPriceText(
        UIButtonArt::FormatPriceText(block.priceAmount, block.priceOwned, true, block.priceCurrency, ""));
    upgradeButtonArt->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(block.priceCurrency));
}

// Leaves the image as it is when the bag, its texture name, the image or the loader is missing.
void RosterMovesTileScript::LoadGetMoreBagImage(const std::string& bagID) {
    const GrabBagData* bag = GrabBagDataManager::HasInstance() && !bagID.empty()
                                 ? GrabBagDataManager::Instance().GetData(bagID, true)
                                 : nullptr;
    if (!GetMoreBagImage || !bag || bag->BagTextureStore.empty() ||
        !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager* loader = OrvCore::OrvResourceManager::Instance();
    // Populate can run again while the texture is still on its way; this check avoids a second
    // request for the same texture and image.
    if (loader->IsODLLoading(bag->BagTextureStore, GetMoreBagImage.Get())) {
        return;
    }
    loader->LoadOnDemandLooseTextureToImage(bag->BagTextureStore, GetMoreBagImage.Get(), {}, {}, false, true,
                                            {}, 0.25f, true);
}

// The lists are the row's record of the tiles it made, so they are emptied only after the objects
// are destroyed. An entry may already be null if its object went away by other means.
void RosterMovesTileScript::ClearUpgradeTiles() {
    for (const auto& tile : requirementTileList) {
        if (tile) {
            Engine::Object::DestroyImmediate(tile->gameObject());
        }
    }
    for (const auto& tile : tokenTileList) {
        if (tile) {
            Engine::Object::DestroyImmediate(tile->gameObject());
        }
    }
    requirementTileList.clear();
    tokenTileList.clear();
}

// Makes the tiles under the grids and adds them to the lists. It does not remove old ones, so
// ClearUpgradeTiles must run first or the tiles double up.
void RosterMovesTileScript::FillUpgradeTiles(const MoveUpgradeBlock& block, bool unlocked, int unlockRarity) {
    // Makes one line under the given grid and records it for later removal. Returns null when the
    // prefab or grid is not set, which callers take as no line to fill.
    auto requirement = [this](Engine::Transform* grid) -> RosterMovesRequirementTileScript* {
        if (!requirementTilePrefab || !grid) {
            return nullptr;
        }
        auto* line = Engine::Instantiate(requirementTilePrefab.Get(), grid);
        // Switched on explicitly so that the copy shows even if the template it was made from is
        // inactive.
        line->gameObject()->SetActive(true);
        requirementTileList.emplace_back(line);
        return line;
    };
    if (!unlocked) {
        if (auto* line = requirement(UnlockRequirementGrid.Get())) {
            line->Populate(OrvCore::OrvLocalization::Get("!!MOVES_REQ_GANTREK_RARITY"), false, false, false, false,
                           unlockRarity);
        }
        return;
    }
    for (const MoveUpgradeToken& token : block.tokens) {
        if (!tokenTilePrefab || !UpgradeTokenGrid) {
            // The prefab and grid are the same for every token, so one miss ends the loop; the
            // condition lines below are still made.
            break;
        }
        auto* tile = Engine::Instantiate(tokenTilePrefab.Get(), UpgradeTokenGrid.Get());
        tile->gameObject()->SetActive(true);
        tokenTileList.emplace_back(tile);
        if (tile->ItemAttachPoint) {
            if (ItemTileScript* item = ItemTileScript::CreateItemTile(tile->ItemAttachPoint.Get())) {
                item->gameObject()->SetActive(true);
                // The item tile is told to show no number, because the token tile's own label
                // gives the amounts owned and needed.
                item->Populate(token.currencyID, ItemNumberOrientation::None, 0, &RosterMovesTileScript::OnTapFindToken);
            }
        }
        UIUtils::SetShown(tile->ReqCheck, token.met);
        SetLabel(tile->val_AmtOwned, UIButtonArt::FormatPriceText(token.needed, token.owned, true, "", ""));
    }
    for (const MoveUpgradeRequirement& condition : block.requirements) {
        if (auto* line = requirement(UpgradeRequirementGrid.Get())) {
            line->Populate(condition.text, condition.met, condition.isGearLevel, condition.isRankLevel,
                           condition.isCharacterLevel, 0);
        }
    }
}

// Built once on first use and shared by later calls; the ids run from "AbilityUpgrade_Token_01" to
// "AbilityUpgrade_Token_09". The zero is part of the prefix, so the loop can't go past 9 without
// changing the id format.
const std::vector<std::string>& RosterMovesTileScript::TokenItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> ids;
        for (int i = 1; i <= 9; ++i) {
            ids.push_back("AbilityUpgrade_Token_0" + std::to_string(i));
        }
        return ids;
    }();
    return items;
}

// Receives the tapped tile rather than the row, so the item is read back from the tile's
// component. The tap is ignored when the tile has no reward entry or no ShowUpsellAndFind handler
// has been set. The full token list goes along with the tapped item's id and count.
void RosterMovesTileScript::OnTapFindToken(Engine::GameObject* tokenTile) {
    auto* item = tokenTile ? tokenTile->GetComponent<ItemTileScript>() : nullptr;
    if (!item || !item->rewardEntry || !RosterSuperstarXPSpinner::ShowUpsellAndFind) {
        return;
    }
    RosterSuperstarXPSpinner::ShowUpsellAndFind({TokenItems(), item->rewardEntry->GetItemID(), item->rewardEntry->GetItemCount()});
}

// Serves both uses of the line: a condition passes its text with a rarity of 0, which hides the
// stars, while a locked move passes its unlock rarity. One of the check mark and cross is always
// chosen by reqMet, and an empty text hides its label.
void RosterMovesRequirementTileScript::Populate(const std::string& reqText, bool reqMet, bool isGearLevel,
                                                bool isRankLevel, bool /*isCharacterLevel*/, int unlockRarity) {
    SetLabel(val_RequirementText, reqText);
    UIUtils::SetShown(val_RequirementText, !reqText.empty());
    UIUtils::SetShown(CheckMark, reqMet);
    UIUtils::SetShown(XMark, !reqMet);
    UIUtils::SetShown(img_ReqGearIcon, isGearLevel);
    UIUtils::SetShown(img_ReqRankIcon, isRankLevel);
    UIUtils::SetShown(RarityStarGroup, unlockRarity > 0);
    // The grid is dereferenced to reach its game object, so it is tested for null first.
    WrestlerTileScript::PopulateRarityStars(RarityStarGrid ? RarityStarGrid->gameObject() : nullptr,
                                            RarityStar.Get(), unlockRarity, false);
}

void RosterMovesTileScript::OnClickGetMore() {
    if (!costRow_) {
        Engine::Debug::Log("ability has not been selected to find upsell bag .");
        return;
    }
    // A cost row may name no upsell bag, and then the tap does nothing.
    if (!costRow_->ContextualUpsellBag().empty()) {
        GrabBagModalScript::ShowUpsellBag(costRow_->ContextualUpsellBag());
    }
}

// The click sound follows the handler and plays only if one is set, so a row that is not
// selectable stays silent.
void RosterMovesTileScript::OnButtonClick() {
    if (onClicked) {
        onClicked(this);
        OrvCore::OrvSoundPlayer::PlayClickSound2();
    }
}

void RosterMovesTileScript::OnReplaceClick() {
    if (onReplaceClicked) {
        onReplaceClicked(this);
        OrvCore::OrvSoundPlayer::PlayClickSound1();
    }
}

// Hands over the row's index, leaving the choice between sending and upselling to the handler. A
// negative index is not passed on, so the handler can use it to look up a row without testing its
// sign.
void RosterMovesTileScript::OnClickUpgradeMove() {
    if (onUpgrade && rowIndex >= 0) {
        onUpgrade(rowIndex);
    }
}
