/*
 * Shows which gear slots can be filled at once, then carries out the crafts and the equip behind
 * one confirm. Populate takes the candidates from the parent panel, has them planned against the
 * balances, and copies out the recipes and slot indices that MultiCraftSeq later sends. That
 * routine sends one request at a time and waits on isWaitingOnServer, which the reply callbacks
 * clear. GearCraftSequence then plays the effects, closes the popup and refreshes the panel. Input
 * is locked during both routines.
 */
#include "roster/gear/GearEquipAllController.h"

#include <algorithm>
#include <utility>

#include "characters/CharacterItem.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/GearTiles.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// The lambda runs during static initialisation, and the constant exists to give it a place to run.
// The strings are the names the handlers are registered under, so renaming a method does not
// change them.
[[maybe_unused]] const bool registered = [] {
    using P = GearEquipAllController;
    Engine::Methods::Register<P>("OnClickCraft", &P::OnClickCraft);
    Engine::Methods::Register<P>("OnClickInfo", &P::OnClickInfo);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

} // namespace

Engine::Routine GearEquipAllController::PushRoutine(InfoPtr info) {
    SetTitle(Loc("!!GEAR_EQUIP_ALL_TITLE"), false, titleWidth, true);
    if (info) {
        parentScreen = Engine::Ref<RosterSuperstarGearController>(
            info->TryGet<RosterSuperstarGearController*>(infoRosterSuperstarGearController));
    }
    // The content is filled before the base push starts. Without a parent screen the popup still
    // opens, with both lists empty.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

float GearEquipAllController::ListHeightFor(float contentHeight) {
    // A content height of 60 gives 100, 250 stays 250, and 900 gives 400, beyond which the list
    // scrolls.
    return std::clamp(contentHeight, kMinListHeight, kMaxListHeight);
}

void GearEquipAllController::Update() {
    if (!gearListLayout || !gearList) {
        return;
    }
    const float height = ListHeightFor(
        Engine::LayoutUtility::GetPreferredHeight(dynamic_cast<Engine::RectTransform*>(gearList.Get())));
    // Minimum and preferred height get the same value, so the layout has no range to shrink the
    // window within. Measuring on each update lets the window follow tiles being added, hidden or
    // removed.
    gearListLayout->SetMinHeight(height);
    gearListLayout->SetPreferredHeight(height);
}

void GearEquipAllController::Populate() {
    UIUtils::DestroyChildren(gearList);
    UIUtils::DestroyChildren(materialsGrid);
    gearTiles.clear();
    materialTiles.clear();
    if (!parentScreen || !parentScreen->w) {
        return;
    }
    const auto candidates = parentScreen->Candidates();
    // The plan works on the balances as they are now. The copies taken below are what the confirm
    // sends, so they change only when Populate runs again.
    plan = GearPlanning::PlanEquipAll(candidates, GearRead::Balance);
    slotIndicesToEquip = plan.slotIndicesToEquip;
    recipes = plan.recipes;
    showNotAllPartsWarning = plan.showNotAllPartsWarning;
    const CharacterGearData* row = parentScreen->DisplayedRow();
    for (const GearPlanning::Candidate& c : candidates) {
        if (c.need == GearPlanning::SlotNeed::Skip || !gearList) {
            continue;
        }
        auto* tile = RosterSuperstarGearTileScript::Create(gearList.Get(), {0, 0});
        tile->Init(c.currency, parentScreen->w, GearRead::SlotAt(row, c.index), c.index);
        // Hidden tiles are kept in this list too, so the closing animation steps through them as
        // well.
        gearTiles.emplace_back(tile);
        // What the holdings cannot cover stays out of the list; the warning says why.
        const auto& hidden = plan.hiddenSlots;
        tile->gameObject()->SetActive(std::find(hidden.begin(), hidden.end(), c.index) == hidden.end());
    }
    for (const GearPlanning::Item& item : plan.reservations) {
        // Each reserved currency gets a resource bar, but one that serves as a price gets no
        // material tile, since the purchase button shows the price.
        CreateResourceBar(item.currency);
        if (GearPlanning::IsPriceCurrency(item.currency) || !materialsGrid) {
            continue;
        }
        ItemTileScript* tile = ItemTileScript::CreateItemTile(materialsGrid.Get());
        if (!tile) {
            continue;
        }
        tile->Populate(item.currency, ItemNumberOrientation::Overlapping, item.amount);
        // Replaces the plain count set by Populate with a text made from the amount needed and the
        // balance held.
        tile->OverrideCountDisplay(
            UIButtonArt::FormatPriceText(item.amount, GearRead::Balance(item.currency), true));
        materialTiles.emplace_back(tile);
    }
    const bool priced = !plan.priceCurrency.empty();
    // One of the two buttons is shown, never both: the purchase button when the plan names a price
    // currency, the plain one otherwise. Both receive the caption below, so whichever shows reads
    // correctly.
    UIUtils::SetShown(actionButton, !priced);
    UIUtils::SetShown(purchaseButton, priced);
    if (priced) {
        if (purchaseArt) {
            purchaseArt->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(plan.priceCurrency));
        }
        UIUtils::SetText(priceLabel,
                         UIButtonArt::FormatPriceText(plan.price, GearRead::Balance(plan.priceCurrency)));
        CreateResourceBar(plan.priceCurrency);
    }
    // A plan without recipes takes nothing but gear already held, so the button says equip and the
    // materials block is hidden.
    const std::string caption = Loc(recipes.empty() ? "!!BUTTON_EQUIP" : "!!CRAFT_CRAFT");
    UIUtils::SetText(actionLabel, caption);
    UIUtils::SetText(purchaseLabel, caption);
    UIUtils::SetShown(materialsBlock, !recipes.empty());
    UIUtils::SetShown(warningBlock, showNotAllPartsWarning);
}

void GearEquipAllController::OnClickInfo() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(toolTipAnchor ? toolTipAnchor.Get() : gameObject(),
                                              toolTipConfig, Loc("!!GEAR_EQUIP_ALL_WARNING_TOOLTIP"));
    }
}

void GearEquipAllController::OnClickCraft() {
    // One confirm at a time: a tap while the requests are out is ignored rather than restarting
    // the sequence, which would send the crafts again.
    if (sequenceRunning || slotIndicesToEquip.empty()) {
        // A plan with no slot to fill also ends here: nothing is sent and the popup stays open.
        return;
    }
    StartRoutine(MultiCraftSeq());
}

Engine::Routine GearEquipAllController::MultiCraftSeq() {
    // The replies may come after the popup has gone (a screen-stack reset): they then touch nothing.
    const Engine::Ref<GearEquipAllController> self(this);
    sequenceRunning = true;
    refusals.clear();
    UIUtils::SetText(errorLabel, "");
    InputLock::Lock();
    for (const std::string& recipe : recipes) {
        if (recipe.empty()) {
            continue;
        }
        // Raised before the request goes out, because a reply arriving within the call would
        // otherwise be overwritten and the loop below would wait forever.
        isWaitingOnServer = true;
        if (!RosterSuperstarGearController::CurrencyCraft(
                recipe,
                [self](const std::string& messageType) {
                    return !self || self->CraftServerCallback(messageType);
                },
                [self](bool success, int code) {
                    if (!self) {
                        return;
                    }
                    // A refused craft sends no update to wait for. Whichever of this and the
                    // block's test hears the refusal first records it, once.
                    if (!success && self->isWaitingOnServer) {
                        self->isWaitingOnServer = false;
                        self->refusals.push_back(code);
                    }
                })) {
            // When the call reports that it did not start, no reply is awaited and the loop moves
            // on.
            isWaitingOnServer = false;
        }
        // Holds the next craft back until this one is answered, so the equip goes out after the
        // last craft. A refused craft does not stop the rest.
        while (isWaitingOnServer) {
            co_await Engine::NextFrame{};
        }
    }
    // Tested again after the waits, since the panel may have gone while the crafts were out; the
    // equip is then left out.
    if (parentScreen && parentScreen->w) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            // One snapshot per slot: the equip report compares each slot's stats with these.
            for (std::size_t i = 0; i < slotIndicesToEquip.size(); ++i) {
                analytics->TakeOwnedCharacterStatsSnapshot(parentScreen->w->ID);
                analytics->SetCharacterUpgradeCost(0);
            }
        }
        isWaitingOnServer = true;
        if (!RosterSuperstarGearController::MultiEquipGear(
                GearRead::RequestID(*parentScreen->w), slotIndicesToEquip, [self](bool success, int code) {
                    if (self) {
                        self->EquipeServerCallback(success, code);
                    }
                })) {
            isWaitingOnServer = false;
        }
        while (isWaitingOnServer) {
            co_await Engine::NextFrame{};
        }
    }
    // Pairs with the lock taken at the start. The closing animation takes its own lock, so this
    // one must be released first.
    InputLock::Unlock();
    sequenceRunning = false;
    // A refused step only reaches the log; the popup closes as after a full success, and the
    // panel's refresh shows which slots were really equipped. Staying open would let a second
    // confirm send every craft again.
    for (const int code : refusals) {
        Engine::Debug::LogWarning("gear equip-all step refused: " + std::to_string(code));
    }
    RefreshPopupAfterCraft();
}

bool GearEquipAllController::CraftServerCallback(const std::string& messageType) {
    // The flag is read before it is cleared, as it tells whether the completion came first. If a
    // craft is refused with -5 and the completion has already stored it, waiting is false here and
    // the code is not stored twice. If this runs first, it stores -5 and the completion finds the
    // flag down.
    const bool waiting = isWaitingOnServer;
    isWaitingOnServer = false;
    const int code = RosterSuperstarGearController::LastErrorCode(messageType);
    // A refusal the craft's completion has already recorded is not counted again.
    if (code < 0 && waiting) {
        refusals.push_back(code);
    }
    // The block ends either way: the next request follows at once.
    return true;
}

void GearEquipAllController::EquipeServerCallback(bool success, int errorCode) {
    // Cleared on refusal as well, or the wait in MultiCraftSeq would never end.
    isWaitingOnServer = false;
    if (!success) {
        refusals.push_back(errorCode);
    }
}

void GearEquipAllController::RefreshPopupAfterCraft() {
    StartRoutine(GearCraftSequence());
}

Engine::Routine GearEquipAllController::GearCraftSequence() {
    InputLock::Lock();
    // Without recipes no material is consumed, so the animation goes straight to the gear tiles.
    if (!recipes.empty()) {
        for (const Engine::Ref<ItemTileScript>& tile : materialTiles) {
            if (tile && materialEffectTemplate) {
                // The effect stands at the tile beside the grid rather than inside the tile: the
                // tile moves under the effect, which cannot be its own child.
                Engine::Transform* holder =
                    materialsBlock ? materialsBlock->transform() : tile->transform()->parent();
                if (GearMaterialEffect* effect = Engine::Instantiate(materialEffectTemplate.Get(), holder)) {
                    effect->transform()->SetPosition(tile->transform()->position());
                    effect->gameObject()->SetActive(true);
                    if (effect->fadingGroup) {
                        // The tile joins the fading group so that it fades with the effect; the
                        // second argument keeps it in place on screen.
                        tile->transform()->SetParent(effect->fadingGroup.Get(), true);
                    }
                    if (effect->tween) {
                        effect->tween->Play();
                    }
                }
            }
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    // The waits add up per tile, whether or not an effect plays. Three materials and two gear
    // tiles take 0.3 + 0.1 + 0.4 = 0.8 seconds.
    co_await Engine::WaitForSeconds{0.1f};
    for (const Engine::Ref<RosterSuperstarGearTileScript>& tile : gearTiles) {
        if (tile && tile->collectTween) {
            tile->collectTween->Play();
        }
        co_await Engine::WaitForSeconds{0.2f};
    }
    // Input is given back before the popup closes. The refresh after it is a static call on the
    // panel's class and needs nothing from this popup.
    InputLock::Unlock();
    CloseScreen();
    RosterSuperstarGearController::RefreshOnCallback(false);
}
