#include "roster/moves/RosterMovesTileScript.h"

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<RosterMovesTileScript>("OnClickUpgradeMove", &RosterMovesTileScript::OnClickUpgradeMove);
    Engine::Methods::Register<RosterMovesTileScript>("OnClickGetMore", &RosterMovesTileScript::OnClickGetMore);
    return true;
}();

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

MoveRowTexts MoveRowTexts::Of(AbilityItem& move, CharacterItem& character, bool unlocked, int unlockRarity,
                              bool showUpgrade) {
    MoveRowTexts texts;
    AbilityData* row = move.Form();
    texts.name = row ? row->Name() : move.AbilityID;
    texts.level = OrvCore::OrvLocalization::Get("!!LV") + std::to_string(move.AbilityLevel());
    character.PopulatePersistentBuffs();
    const auto buffs = BoostController::GetBuffList(character.PersistentBuffs);
    texts.description = move.GetParsedPreviewDescription(&buffs, showUpgrade).value_or("");
    texts.passive = move.isPassive;
    texts.charge = move.isPassive
                       ? Replace(OrvCore::OrvLocalization::Get("!!CHARACTER_UI_PASSIVE_TURN"), "<value>",
                                 std::to_string(move.CoolDown()))
                       : Replace(OrvCore::OrvLocalization::Get("!!PREMATCH_ABILITY_CHARGE"), "<total>",
                                 std::to_string(move.Cost1()));
    texts.height = unlocked ? RosterMovesTileScript::kUnlockedHeight : RosterMovesTileScript::kLockedHeight;
    if (!unlocked) {
        texts.showUnlockStars = unlockRarity >= 1;
        if (!texts.showUnlockStars) {
            texts.unlockCriteria = kUnlockCriteria;
        }
    }
    return texts;
}

void RosterMovesTileScript::Populate(AbilityItem& move, CharacterItem& character, bool unlocked, int unlockRarity,
                                     const MoveUpgradeBlock& block) {
    const MoveRowTexts texts = MoveRowTexts::Of(move, character, unlocked, unlockRarity, unlocked && !block.maxed);
    SetLabel(val_MoveName, texts.name);
    SetLabel(val_MoveLevel, texts.level);
    SetLabel(val_MoveDesc, texts.description);
    SetLabel(texts.passive ? val_PassiveTurnCost : val_GemFillCost, texts.charge);
    SetLabel(val_ActivePassive, OrvCore::OrvLocalization::Get(texts.passive ? "!!MOVE_PASSIVE" : "!!MOVE_ACTIVE"));
    UIUtils::SetShown(passiveGroup, texts.passive);
    UIUtils::SetShown(chargeGroup, !texts.passive);
    if (innerLayoutElement) {
        innerLayoutElement->SetMinHeight(texts.height);
        innerLayoutElement->SetPreferredHeight(texts.height);
    }
    UIUtils::SetShown(unlockedGroup, unlocked);
    UIUtils::SetShown(lockedGroup, !unlocked);
    if (!unlocked) {
        UIUtils::SetShown(unlockRarityStarsGroup, texts.showUnlockStars);
        UIUtils::SetShown(val_UnlockCriteria, !texts.showUnlockStars);
        SetLabel(val_UnlockCriteria, texts.unlockCriteria);
        UIUtils::SetShown(upgradeBlock, false);
        UIUtils::SetShown(maxedBlock, false);
        return;
    }
    UIUtils::SetShown(upgradeBlock, !block.maxed);
    UIUtils::SetShown(maxedBlock, block.maxed);
    if (block.maxed) {
        return;
    }
    std::string tokens;
    for (const auto& token : block.tokens) {
        tokens += (tokens.empty() ? "" : "  ") + (token.name.empty() ? "" : token.name + " ") +
                  UIButtonArt::FormatPriceText(token.needed, token.owned, true, "", "");
    }
    SetLabel(val_Tokens, tokens);
    std::string requirements;
    for (const auto& requirement : block.requirements) {
        requirements += (requirements.empty() ? "" : "\n") + std::string(requirement.met ? "+ " : "x ") + requirement.text;
    }
    SetLabel(val_Requirements, requirements);
    SetLabel(val_Price, UIButtonArt::FormatPriceText(block.priceAmount, block.priceOwned, true, block.priceCurrency, ""));
    UIUtils::SetShown(GetMoreButtonRoot, block.getMoreShown);
    costRow_ = block.costRow;
    if (UpgradeButton) {
        UpgradeButton->SetInteractable(block.upgradeInteractive);
        UpgradeButton->gameObject()->SetActive(block.upgradeVisible);
    }
}

void RosterMovesTileScript::OnClickGetMore() {
    if (!costRow_) {
        Engine::Debug::Log("ability has not been selected to find upsell bag .");
        return;
    }
    if (!costRow_->ContextualUpsellBag().empty()) {
        GrabBagModalScript::ShowUpsellBag(costRow_->ContextualUpsellBag());
    }
}

void RosterMovesTileScript::OnClickUpgradeMove() {
    if (onUpgrade && rowIndex >= 0) {
        onUpgrade(rowIndex);
    }
}
