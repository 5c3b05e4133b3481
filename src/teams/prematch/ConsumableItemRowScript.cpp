/*
 * Fills the rows of owned consumables and handles a tap on the row that offers more. Populate
 * binds a list cell to a row's data and reuses the row's tiles where they still sit in that cell;
 * RefreshIconState then works on the bound row. The tap asks for the purchasable bags, and
 * OnBagsAnswered opens the consumables bag or falls back to the store.
 */
#include "teams/prematch/ConsumableItemRowScript.h"

#include <memory>
#include <string>
#include <utility>

#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/TopMenuController.h"
#include "teams/prematch/PreMatchShared.h"
#include "ui/screens/UIManager.h"

void ConsumableItemRowScript::Populate(ConsumableItemRow* cell, const Engine::GameObject* tileTemplate,
                                       ConsumableTileScript::CallbackDelegate callback) {
    // Kept for RefreshIconState but not owned, so the row must outlive this binding. Null unbinds
    // the cell and leaves its tiles as they are.
    Cell = cell;
    if (!Cell) {
        return;
    }
    Cell->Tiles.resize(ConsumableItemRow::ItemCountInRow);
    for (std::size_t i = 0; i < Parent.size(); ++i) {
        // The list recycles its cells: a row shown again may sit in another cell than the one its
        // tiles were made in, and a short row in a cell a full one left behind.
        if (i >= Cell->Data.size()) {
            if (Parent[i]) {
                // With three items in the row, anchors 3 and 4 are emptied here.
                PreMatchShared::ClearChildren(Parent[i].Get());
            }
            continue;
        }
        if (!Cell->Tiles[i] || Cell->Tiles[i]->transform()->parent() != Parent[i].Get()) {
            // Dropped first, so that a missing anchor or template leaves no reference to a tile in
            // another cell.
            Cell->Tiles[i].Reset(nullptr);
            if (!Parent[i] || !tileTemplate) {
                continue;
            }
            // Removes tiles another row left under this anchor, which would otherwise overlap the
            // new one.
            PreMatchShared::ClearChildren(Parent[i].Get());
            Engine::GameObject* made = Engine::Instantiate(tileTemplate, Parent[i].Get());
            made->SetActive(true);
            Cell->Tiles[i].Reset(made->GetComponent<ConsumableTileScript>());
        }
        if (ConsumableTileScript* tile = Cell->Tiles[i].Get()) {
            tile->Populate(Cell->Data[i], ConsumableTileMode::PrepInventory, -1, false);
            tile->OnTapCallback = callback;
        }
    }
}

// Reaches the tiles through the bound row, so it does nothing before Populate; slots without a
// tile are passed over.
void ConsumableItemRowScript::RefreshIconState() {
    if (!Cell) {
        return;
    }
    for (const auto& tile : Cell->Tiles) {
        if (tile) {
            tile->RefreshIconState();
        }
    }
}

void ConsumableGetMoreRowScript::OnTapGetMore() {
    Engine::Journey::Log("prematch consumables get more");
    // The callback is static, so the answer doesn't depend on this row still existing.
    GrabBagManager::Instance().RequestPurchasableBags(GrabBagManager::Currency, &OnBagsAnswered, false);
}

void ConsumableGetMoreRowScript::OnBagsAnswered(bool success) {
    const std::string bagId = MiscParams::GrabBagUpSell_Consumable();
    GrabBagManager& bags = GrabBagManager::Instance();
    if (success && bags.IsPurchasable(bagId)) {
        if (!UIManager::HasInstance()) {
            return;
        }
        UIManager* screens = UIManager::Instance();
        // The answer comes later, when another screen may be up or coming, or a second tap may
        // have opened the modal already. The offer is then dropped, without going to the store.
        if (screens->isScreenBusy() || screens->QueueCount() > 0 || screens->TryGetScreen<GrabBagModalScript>()) {
            return;
        }
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(bags.GetPurchasableShared(bagId));
        view->generatedPools = view->GeneratePool(-1);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GrabBagModalScript::infoGrabBag, std::move(view));
        screens->QueuePush(GrabBagModalScript::kShortName, std::move(info));
        return;
    }
    // Reached when the request failed or the bag isn't on sale; without a top menu nothing
    // happens.
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->ShowStore(kOffersTab);
    }
}
