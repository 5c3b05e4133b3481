/*
 * Fills one character entry and manages its help view. Populate closes the help, sets portrait,
 * class icon and pips, then has UpdateMoveTiles make new cards before it fills them; the fading
 * calls only recolour the portrait, and the next Populate undoes a fade. The entries share one
 * static reference to the open help, which OnClickHelp uses to close another entry's view before
 * it shows its own.
 */
#include "teams/prematch/ConsumablesWrestlerItemScript.h"

#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "roster/moves/MoveTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// An empty path leaves the image as it was.
void LoadPortrait(Engine::Image* image, const std::string& path) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image);
    }
}

// The worn look's big portrait, else the row's.
std::string BigPortrait(const CharacterItem& character) {
    // A skin's big portrait is optional, so a skin without one falls back to the character row,
    // and no row gives an empty path, which LoadPortrait ignores.
    if (character.EquipedSkinVisual && character.EquipedSkinVisual->PortraitTextureBig()) {
        return *character.EquipedSkinVisual->PortraitTextureBig();
    }
    return character.Form ? character.Form->PortraitTextureBig() : std::string();
}

} // namespace

void ConsumablesWrestlerItemScript::Populate(const std::shared_ptr<CharacterItem>& character) {
    HideHelp();
    if (portrait) {
        portrait->SetColor(Engine::Color::white());
    }
    if (!character) {
        LoadPortrait(portrait.Get(), ODLMiscDataManager::GetODLPath("Mystery"));
        UIUtils::SetShown(classIcon, false);
        for (const auto& pip : movePips) {
            UIUtils::SetShown(pip, false);
        }
        UIUtils::SetShown(helpButton, false);
        return;
    }
    LoadPortrait(portrait.Get(), BigPortrait(*character));
    if (classIcon) {
        classIcon->SetSprite(SharedSpritesHolder::HasInstance()
                                 ? SharedSpritesHolder::Instance()->GetClassIcon(character->GetMainGemType(), true)
                                 : nullptr);
        classIcon->gameObject()->SetActive(true);
    }
    const auto& moves = character->AbilitySet;
    // Pips and moves are matched by index: three pips and two moves leave the third pip hidden.
    for (std::size_t i = 0; i < movePips.size(); ++i) {
        const AbilityItem* move = i < moves.size() ? moves[i].get() : nullptr;
        if (!movePips[i]) {
            continue;
        }
        // For a move without a table row the pip is still shown, in the colour it already had.
        if (move && move->Form()) {
            movePips[i]->SetColor(SharedSpritesHolder::GemColorFor(move->Form()->CostType()));
        }
        movePips[i]->gameObject()->SetActive(move != nullptr);
    }
    UIUtils::SetShown(helpButton, true);
    // Must come before the loop, which writes into the cards made here.
    UpdateMoveTiles();
    for (std::size_t i = 0; i < moveTiles.size() && i < moves.size(); ++i) {
        if (!moves[i]) {
            continue;
        }
        if (moveTiles[i]) {
            moveTiles[i]->Wrestler = character;
            moveTiles[i]->CardType = MoveCardType::DisplayOnly;
            moveTiles[i]->Populate(moves[i], -1);
        }
        // moveTiles and helpDescriptions both have kMoveCount entries, so the loop's bound on the
        // first also holds for the second.
        if (helpDescriptions[i]) {
            helpDescriptions[i]->SetText(moves[i]->GetParsedPreviewDescription().value_or(std::string()));
        }
    }
}

void ConsumablesWrestlerItemScript::UpdateMoveTiles() {
    if (!helpMoveTemplate) {
        return;
    }
    for (std::size_t i = 0; i < helpMoveAnchors.size(); ++i) {
        if (!helpMoveAnchors[i]) {
            continue;
        }
        // The old card goes first, or each Populate would add another under the same anchor.
        UIUtils::DestroyChildren(helpMoveAnchors[i]);
        Engine::GameObject* made = Engine::Instantiate(helpMoveTemplate.Get(), helpMoveAnchors[i].Get());
        moveTiles[i] = made ? made->GetComponent<MoveTileScript>() : nullptr;
    }
}

void ConsumablesWrestlerItemScript::SetFaded() {
    if (portrait) {
        portrait->SetColor(fadedColor);
    }
}

void ConsumablesWrestlerItemScript::SetUnFaded() {
    if (portrait) {
        portrait->SetColor(Engine::Color::white());
    }
}

void ConsumablesWrestlerItemScript::OnClickHelp() {
    if (OpenHelp.Get() == this) {
        HideHelp();
        return;
    }
    if (ConsumablesWrestlerItemScript* other = OpenHelp.Get()) {
        other->HideHelp();
    }
    UIUtils::SetShown(helpRoot, true);
    OpenHelp.Reset(this);
}

void ConsumablesWrestlerItemScript::HideHelp() {
    UIUtils::SetShown(helpRoot, false);
    // Cleared only by the entry it refers to: Populate calls this on closed entries too, and they
    // must not drop the reference to another's open help.
    if (OpenHelp.Get() == this) {
        OpenHelp.Reset(nullptr);
    }
}
