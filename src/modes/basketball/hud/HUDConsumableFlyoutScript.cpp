/*
 * Shows the match's consumables as tiles and explains a chosen one in a flyout that can activate
 * it. The view fills its tile slots from ability states and remembers the tile whose flyout was
 * opened last; activating goes back through that tile, which checks the match's input state and
 * its stock. A use is then announced through the view's OnUseConsumable event together with a
 * callback that reports back to the tile. Callbacks that may run later hold a Ref to their object
 * and test it, since the tile or view can be destroyed in the meantime.
 */
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"

#include <algorithm>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Resources.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// Without a running match there is nothing to use an ability on, so clicks are refused.
bool AcceptsAbilityInput() {
    return BattleGameVRN::HasInstance() && BattleGameVRN::Instance()->OKToAcceptInputForAbility();
}

// An empty path, a missing image or a missing resource manager leaves the picture as it is.
void LoadIcon(const std::string& path, Engine::Image* image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image);
    }
}

std::string NameOf(const ConsumableData* row) {
    return row && row->ConsumableCurrency() ? row->ConsumableCurrency()->CurrencyName() : std::string();
}

std::string DescriptionOf(const AbilityState* state) {
    if (!state || !state->Item) {
        return {};
    }
    return state->Item->GetParsedDescription(nullptr).value_or(std::string());
}

} // namespace

// ---- tile ----------------------------------------------------------------------------------------------

void HUDConsumableFlyoutTileScript::Awake() {
    if (!button) {
        button = gameObject()->GetComponentInChildren<Engine::Button>(true);
    }
}

// Empty both without a state and for a state without an id, so callers need not tell the two
// apart.
std::string HUDConsumableFlyoutTileScript::consumableId() const {
    return consumableAbility ? consumableAbility->consumableId().value_or(std::string()) : std::string();
}

// Binds the tile to its state and view and refreshes everything it shows. A null state is allowed:
// name and description become blank and the amount reads 0.
void HUDConsumableFlyoutTileScript::Populate(ConsumableAbilityState* state, HUDConsumableFlyoutScript* view) {
    consumableAbility = state;
    hudConsumableFlyoutScript = view;
    if (button) {
        // The button is disabled only when a control type manager says that player 0 is not human;
        // without a manager it stays usable.
        const bool human = !PlayerControlTypeManager::HasInstance() || PlayerControlTypeManager::Instance()->IsHuman(0);
        button->SetInteractable(human);
    }
    const ConsumableData* row = state ? state->consumableData : nullptr;
    if (consumableImage && row && row->ConsumableAbility()) {
        LoadIcon(row->ConsumableAbility()->LargeIcon(), consumableImage.Get());
    }
    if (nameText) {
        nameText->SetText(NameOf(row));
    }
    if (descriptionText) {
        descriptionText->SetText(DescriptionOf(state));
    }
    UpdateAmountDisplay();
}

void HUDConsumableFlyoutTileScript::UpdateAmountDisplay() {
    // A quantity below zero is a data fault: it shows as none left.
    const int quantity = consumableAbility ? std::max(0, consumableAbility->quantity) : 0;
    if (amountText) {
        amountText->SetText(std::to_string(quantity));
    }
    // The two roots exclude each other: a quantity of 0 shows the depleted one, 1 or more shows
    // the quantity one.
    if (depletedRoot) {
        depletedRoot->SetActive(quantity < 1);
    }
    if (quantityRoot) {
        quantityRoot->SetActive(quantity > 0);
    }
}

// Opens the explanation only; nothing is used until the flyout's activate click reaches
// OnClickConsumable.
void HUDConsumableFlyoutTileScript::OnClickForFlyout() {
    if (AcceptsAbilityInput() && hudConsumableFlyoutScript) {
        hudConsumableFlyoutScript->OpenConsumableFlyout(this);
    }
}

void HUDConsumableFlyoutTileScript::OnClickConsumable() {
    if (AcceptsAbilityInput()) {
        UseOrTellNoneLeft();
    }
}

void HUDConsumableFlyoutTileScript::UseOrTellNoneLeft() {
    if (!consumableAbility) {
        return;
    }
    if (consumableAbility->quantity > 0) {
        UseConsumable();
        return;
    }
    // None left: the player may take one more use of the match's stock.
    if (OrvCore::SimplePopupController::HasInstance()) {
        // The prompt can stay open longer than the tile exists, so its answer goes through a Ref
        // that is tested first.
        Engine::Ref<HUDConsumableFlyoutTileScript> self(this);
        OrvCore::SimplePopupController::Instance()->ShowPrompt(
            OrvCore::OrvLocalization::Get("!!BATTLE_OUT_OF_CONSUMABLE_TITLE"),
            OrvCore::OrvLocalization::Get("!!BATTLE_OUT_OF_CONSUMABLE_PROMPT"),
            [self] {
                if (self) {
                    self->BuyMore();
                }
            },
            nullptr, OrvCore::PopupPriority::Normal);
    }
}

// Adds the use before announcing it: from 0 the quantity is 1 by the time the listeners of
// OnUseConsumable run.
void HUDConsumableFlyoutTileScript::BuyMore() {
    if (!consumableAbility) {
        return;
    }
    ++consumableAbility->quantity;
    UseConsumable();
}

// Announces the use, closes the flyout and plays the tile's sound. The quantity is not lowered
// here, and a tile without a view plays the sound alone.
void HUDConsumableFlyoutTileScript::UseConsumable() {
    Engine::Ref<HUDConsumableFlyoutTileScript> self(this);
    if (hudConsumableFlyoutScript) {
        hudConsumableFlyoutScript->TriggerOnUseConsumable(consumableId(), [self] {
            if (self) {
                self->OnConsumableUsed();
            }
        });
        // The view is tested again because listeners ran during the trigger and may have taken it
        // away.
        if (hudConsumableFlyoutScript && hudConsumableFlyoutScript->hideFlyoutTween) {
            hudConsumableFlyoutScript->hideFlyoutTween->Play(true);
        }
    }
    PlayEffectSound(consumableSound);
}

void HUDConsumableFlyoutTileScript::PlayEffectSound(const OrvCore::OrvSoundPlayer::Clip& clip) {
    if (clip) {
        OrvCore::OrvSoundPlayer::PlaySound(clip, true, false, false, 1.0f, 20, 1.0f);
    }
}

void HUDConsumableFlyoutTileScript::SetInteractable(bool interactable) {
    if (!button) {
        return;
    }
    // The button's state changes in any case; the checks below concern only the colour of the
    // texts.
    button->SetInteractable(interactable);
    // The texts follow the button's own tint, and only when it tints an image.
    if (!button->image() || button->transition != Engine::Selectable::Transition::ColorTint) {
        return;
    }
    const Engine::Color colour = interactable ? button->colors.normalColor : button->colors.disabledColor;
    for (Engine::TextLabel* label : gameObject()->GetComponentsInChildren<Engine::TextLabel>(true)) {
        label->SetColor(colour);
    }
}

// ---- view ------------------------------------------------------------------------------------------------

void HUDConsumableFlyoutScript::Populate(const std::vector<ConsumableAbilityState*>& consumables) {
    // Without parents of their own the tiles hang under the view; one parent holds every tile.
    for (std::size_t i = 0; i < mConsumableTiles.size(); ++i) {
        // With no parents each tile goes under the view, with one parent each goes under that one,
        // and with two or more slot i takes parent i. Three parents and four slots leave slot 3
        // without a parent, and it is skipped.
        Engine::Transform* parent = tileParents.empty()        ? transform()
                                    : tileParents.size() < 2 ? tileParents.front().Get()
                                    : i < tileParents.size() ? tileParents[i].Get()
                                                             : nullptr;
        if (!parent) {
            continue;
        }
        // The number of slots sets the limit: a slot past the end of the list counts as unused,
        // and consumables past the last slot are not shown.
        ConsumableAbilityState* state = i < consumables.size() ? consumables[i] : nullptr;
        const bool used = state && state->consumableId() && !state->consumableId()->empty();
        // Only a slot's own parent goes with an unused slot: a single shared parent holds the used
        // tiles too, and hiding it would hide them all.
        if (tileParents.size() >= 2) {
            parent->gameObject()->SetActive(used);
        }
        if (!used) {
            continue;
        }
        // A tile is created once per slot and populated again on later calls, so repeated calls do
        // not stack copies.
        if (!mConsumableTiles[i] && consumableTilePrefab) {
            Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(parent, consumableTilePrefab.Get());
            // Makes the copy visible even when the template itself is kept inactive.
            copy->SetActive(true);
            copy->transform()->SetLocalPosition({0, 0, 0});
            mConsumableTiles[i] = copy->GetComponent<HUDConsumableFlyoutTileScript>();
        }
        if (mConsumableTiles[i]) {
            mConsumableTiles[i]->Populate(state, this);
        }
    }
}

void HUDConsumableFlyoutScript::Show() {
    if (isShown) {
        return;
    }
    isShown = true;
    gameObject()->SetActive(true);
    if (showTween) {
        // While the opening tween plays, OnClickClose ignores clicks; the callback lifts that when
        // the tween ends.
        isBusy = true;
        Engine::Ref<HUDConsumableFlyoutScript> self(this);
        showTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->isBusy = false;
                }
            },
            true);
    }
}

// Closing is final when there is a tween: its end destroys the whole game object, so the view
// cannot be shown again. isBusy stays set, which keeps further close clicks out while the tween
// plays.
void HUDConsumableFlyoutScript::Hide() {
    if (!isShown) {
        return;
    }
    isShown = false;
    isBusy = true;
    if (hideTween) {
        // The callback holds the game object, not the view, because that is what it destroys.
        Engine::Ref<Engine::GameObject> object(gameObject());
        hideTween->PlayWithCallback(
            [object] {
                if (object) {
                    Engine::Object::Destroy(object.Get());
                }
            },
            true);
    }
}

void HUDConsumableFlyoutScript::OnClickClose() {
    if (!isBusy) {
        Hide();
    }
}

void HUDConsumableFlyoutScript::OpenConsumableFlyout(HUDConsumableFlyoutTileScript* tile) {
    // Set before anything else because OnClickActivate acts on this tile. A null tile clears the
    // choice and opens nothing.
    currentConsumableTile = tile;
    if (!tile) {
        return;
    }
    if (const ConsumableData* row = ConsumableDataManager::Instance().GetData(tile->consumableId(), true)) {
        PopulateFlyout(row->ConsumableAbility() ? row->ConsumableAbility()->LargeIcon() : std::string(), NameOf(row),
                       DescriptionOf(tile->consumableAbility), OrvCore::OrvLocalization::Get("!!BATTLE_ACTIVATE_STRAT_PROMPT"),
                       Engine::Color::white());
    }
    // The texts are filled in before the flyout is placed and its tween starts.
    SetFlyoutPosition(tile->transform()->position());
    if (showFlyoutTween) {
        showFlyoutTween->Play(true);
    }
}

void HUDConsumableFlyoutScript::OpenGenericFlyout(Engine::Vector3 position, const std::string& texturePath,
                                                  const std::string& name, const std::string& description,
                                                  const std::string& instructions, Engine::Color color) {
    // With no tile behind it, the activate click merely closes this flyout and uses nothing.
    currentConsumableTile = nullptr;
    PopulateFlyout(texturePath, name, description, instructions, color);
    SetFlyoutPosition(position);
    if (showFlyoutTween) {
        showFlyoutTween->Play(true);
    }
}

void HUDConsumableFlyoutScript::PopulateFlyout(const std::string& texturePath, const std::string& name,
                                               const std::string& description, const std::string& instructions,
                                               Engine::Color color) {
    LoadIcon(texturePath, img_Icon.Get());
    if (val_Name) {
        val_Name->SetText(name);
    }
    if (val_Desc) {
        val_Desc->SetText(description);
    }
    if (val_Instruction) {
        // The clear colour (0, 0, 0, 0) means no colour was chosen, so the label keeps the one it
        // has.
        if (!(color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0)) {
            val_Instruction->SetColor(color);
        }
        val_Instruction->SetText(instructions);
    }
}

// Places the flyout at a world position, then pushes it sideways until it lies within the bounds,
// while the arrow keeps pointing at the requested spot. Without bounds the position is taken as
// given and the arrow is not touched.
void HUDConsumableFlyoutScript::SetFlyoutPosition(Engine::Vector3 position) {
    if (!flyoutPositionRoot) {
        return;
    }
    flyoutPositionRoot->SetPosition(position);
    if (!flyoutBounds) {
        return;
    }
    const auto bounds = flyoutBounds->GetWorldCorners();
    const auto flyout = flyoutPositionRoot->GetWorldCorners();
    // Corner 0 gives the left edge and corner 2 the right. With bounds from 0 to 100, a flyout
    // from 90 to 120 shifts by 100 - 120 = -20, and one that starts at -15 shifts by 15. If both
    // edges stick out, the left one is brought in.
    float shift = 0;
    if (flyout[0].x < bounds[0].x) {
        shift = bounds[0].x - flyout[0].x;
    } else if (flyout[2].x > bounds[2].x) {
        shift = bounds[2].x - flyout[2].x;
    }
    // Read after the flyout is placed but before the shift, so that the difference below is the
    // shift in local units, which can differ from world units under a scaled parent.
    const float before = flyoutPositionRoot->localPosition().x;
    Engine::Vector3 at = flyoutPositionRoot->position();
    at.x += shift;
    flyoutPositionRoot->SetPosition(at);
    if (flyoutArrow) {
        Engine::Vector3 arrow = flyoutArrow->localPosition();
        // The arrow moves against the flyout: if its local x went from 50 to 30, the arrow goes to
        // 20. Without a shift this gives 0, which also undoes the offset of an earlier opening.
        arrow.x = before - flyoutPositionRoot->localPosition().x;
        flyoutArrow->SetLocalPosition(arrow);
    }
}

// Compares the state objects themselves, not their ids, so two states of the same consumable are
// told apart.
HUDConsumableFlyoutTileScript* HUDConsumableFlyoutScript::GetConsumableTile(const AbilityState* state) const {
    for (const auto& tile : mConsumableTiles) {
        if (tile && tile->consumableAbility == state) {
            return tile.Get();
        }
    }
    return nullptr;
}

// Empty slots are left out, so an index in the result need not be the slot's index: tiles in slots
// 0 and 2 come back as 0 and 1.
std::vector<HUDConsumableFlyoutTileScript*> HUDConsumableFlyoutScript::Tiles() const {
    std::vector<HUDConsumableFlyoutTileScript*> tiles;
    for (const auto& tile : mConsumableTiles) {
        if (tile) {
            tiles.push_back(tile.Get());
        }
    }
    return tiles;
}

void HUDConsumableFlyoutScript::OnClickActivate() {
    if (!currentConsumableTile) {
        if (hideFlyoutTween) {
            hideFlyoutTween->Play(true);
        }
        return;
    }
    // The tile closes the flyout itself once the use goes through; when none are left, the flyout
    // stays open behind the prompt.
    currentConsumableTile->OnClickConsumable();
    HUDConsumableFlyoutTileScript::PlayEffectSound(useSound);
}

void HUDConsumableFlyoutScript::OnClickCloseFlyout() {
    if (hideFlyoutTween) {
        hideFlyoutTween->Play(true);
    }
}

// The listener receives the callback along with the id and has to call it for the tile to learn
// that the use is complete.
void HUDConsumableFlyoutScript::TriggerOnUseConsumable(const std::string& id, std::function<void()> done) {
    OnUseConsumable.Invoke(id, std::move(done));
}
