/*
 * Builds the merge confirmation popup and carries one merge from opening to answer. The opening
 * call packs the target, levels, price and consumed ids into the screen info; the push unpacks
 * them into fields and fills the panel before the base class's push runs. The upgrade tap sends
 * the ids held in weaponIds and does not close the popup itself. The answer may find the popup
 * gone or covered by another screen, so closing can wait in closeOnFocus for the next focus.
 */
#include "roster/parts/WeaponUpgradeModalController.h"

#include <algorithm>
#include <sstream>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using namespace ScreenLayout;

namespace {

// Runs while the program's statics are set up, before any button can be tapped. The string must
// match the method name BuildModal gives to its button; the bool exists only to make the lambda
// run.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<WeaponUpgradeModalController>("OnTapUpgrade", &WeaponUpgradeModalController::OnTapUpgrade);
    return true;
}();

// The search goes on after the inserted text, so a replacement that itself contains the mark is
// not replaced again. The mark must not be empty: an empty one is found at every position and the
// loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

Engine::GameObject* BuildModal() {
    Engine::GameObject* root = ScreenRoot("WeaponUpgradeModal", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* screen = root->AddComponent<WeaponUpgradeModalController>();
    screen->showCloseButton = true;
    screen->weaponAttachPoint.Reset(Box("WeaponAttachPoint", content->transform(), {0, 300}, {120, 120}));
    screen->valImproveLv.Reset(Label(Box("ImproveLv", content->transform(), {0, 180}, {700, 60}), "", 36));
    // The consumed parts scroll up and down in a clipped view; the grid grows down from its top.
    Engine::GameObject* view = Box("ConsumedParts", content->transform(), {0, -60}, {700, 360});
    Engine::ScrollRect* scroll = VerticalScrollGrid(view, 700, {120, 120}, {10, 10});
    Engine::GameObject* grid = scroll->content()->gameObject();
    screen->mMultiScroller.Reset(scroll);
    // The grid is the scroll view's own content, so tiles made under consumedGrid are the children
    // CellSizeRoutine counts.
    screen->consumedGrid.Reset(grid);
    Engine::Button* upgrade =
        KeyButton("Upgrade", content->transform(), {0, -360}, {400, 100}, "!!CREW_UPGRADE", screen, "OnTapUpgrade");
    // The price under the button: the cost currency's icon, then the price text.
    auto* art = upgrade->gameObject()->AddComponent<UIButtonArt>();
    art->parentButton.Reset(upgrade);
    Engine::GameObject* priceGroup = Box("PriceGroup", upgrade->transform(), {0, -70}, {400, 40});
    art->BottomPriceGroup.Reset(priceGroup);
    art->img_PurchaseIcon.Reset(ArtImage("PriceIcon", priceGroup->transform(), {-120, 0}, {36, 36}));
    auto* price = KeyLabel(Box("Price", priceGroup->transform(), {20, 0}, {240, 40}), "", 28);
    art->val_PurchaseCost.Reset(price);
    // The art and the screen hold the same price label. RefreshFocusedWeapon writes through the
    // art and uses valPrice directly only when there is no art.
    screen->upgardeButtonArt.Reset(art);
    screen->valPrice.Reset(price);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

// Can be called again at no cost: an existing template is kept, and try_emplace leaves a path
// already listed under the name as it is.
void WeaponUpgradeModalController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildModal);
    }
    UIPrefabs::Paths.try_emplace(prefabName, kTemplatePath);
}

void WeaponUpgradeModalController::OpenWeaponUpgradeModal(const std::shared_ptr<WeaponItem>& part,
                                                          const std::vector<std::string>& uids, int currentLevel,
                                                          int newLevel, int cost) {
    if (!UIManager::HasInstance()) {
        return;
    }
    // The ids travel as one string, so an id must not contain a comma: "a1" and "b2" become
    // "a1,b2", and PushRoutine splits them again. No ids give an empty string.
    std::string joined;
    for (const std::string& uid : uids) {
        joined += (joined.empty() ? "" : ",") + uid;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // PushRoutine reads each value back by the same key and type, so a change of type here needs
    // the same change there.
    info->Add(infoTargetWeapon, part);
    info->Add(infoWeaponIds, joined);
    info->Add(infoCurrentLevel, currentLevel);
    info->Add(infoNewLevel, newLevel);
    info->Add(infoCost, cost);
    UIManager::Instance()->QueuePush(prefabName, std::move(info));
}

Engine::Routine WeaponUpgradeModalController::PushRoutine(InfoPtr info) {
    SetTitle(OrvCore::OrvLocalization::Get("!!WEAPON_IMPROVE"), true, titleWidth, true);
    // Without an info the fields keep what they held, and the panel is filled from those.
    if (info) {
        targetWeapon = info->TryGet<std::shared_ptr<WeaponItem>>(infoTargetWeapon);
        currentLevel = info->TryGet<int>(infoCurrentLevel);
        newLevel = info->TryGet<int>(infoNewLevel);
        cost = info->TryGet<int>(infoCost);
        weaponIds.clear();
        std::stringstream ids(info->TryGet<std::string>(infoWeaponIds));
        // An empty string yields no ids, and empty pieces between commas are dropped.
        for (std::string uid; std::getline(ids, uid, ',');) {
            if (!uid.empty()) {
                weaponIds.push_back(uid);
            }
        }
    }
    // The panel is filled first, so the base push starts with the content in place. The info is
    // moved away only here, after the last read from it.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void WeaponUpgradeModalController::Populate() {
    mItemList.clear();
    const QFResourceData* resources = Economy::Resources();
    for (const std::string& uid : weaponIds) {
        // Ids that no longer lead to an owned part are left out of the tiles but stay in
        // weaponIds. The index is the list's size so far, so it has no gaps: with the second of
        // three ids gone, the cells are numbered 0 and 1.
        if (auto part = resources ? resources->GetWeapon(uid) : nullptr) {
            mItemList.push_back(std::make_shared<WeaponTileCell>(part, static_cast<int>(mItemList.size())));
        }
    }
    RefreshFocusedWeapon();
    if (consumedGrid) {
        // The old tiles go first, so filling the panel again does not add a second set.
        UIUtils::DestroyChildren(consumedGrid);
        for (const auto& cell : mItemList) {
            cell->DataPopulateCallback = [this](ScrollerTileCellView* view, ScrollerDataBase* data,
                                                Engine::GameObject* object) {
                PopulateWeaponTile(view, data, object);
            };
            if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(consumedGrid->transform())) {
                tile->gameObject()->SetActive(true);
                // No list view calls the callback here, so it is run by hand, once per tile and
                // without a cell view.
                cell->DataPopulateCallback(nullptr, cell.get(), tile->gameObject());
            }
        }
    }
    // Every opening starts at the first consumed part.
    if (Engine::ScrollRect* scroll = mMultiScroller.Get()) {
        // Movement left from an earlier scroll would carry the list away from the top again.
        scroll->StopMovement();
        if (Engine::RectTransform* list = scroll->content()) {
            list->SetAnchoredPosition({0, 0});
        }
    }
    ForceScrollerCellSize(100, 100);
}

void WeaponUpgradeModalController::PopulateWeaponTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                      Engine::GameObject* object) {
    auto* tile = object ? object->GetComponent<WeaponTileScript>() : nullptr;
    if (!tile) {
        return;
    }
    auto* cell = dynamic_cast<WeaponTileCell*>(data);
    std::shared_ptr<WeaponTileCell> shown;
    // The tile takes a shared pointer but the callback brings a raw one, so the owner is looked up
    // in mItemList. A cell that is not in the list leaves it null, and the tile is then populated
    // with no cell.
    for (const auto& listed : mItemList) {
        if (listed.get() == cell) {
            shown = listed;
        }
    }
    tile->Populate(shown, false);
}

void WeaponUpgradeModalController::ForceScrollerCellSize(float width, float height) {
    // Only one sizing routine runs at a time, so the latest size wins over one still waiting for a
    // tile.
    StopRoutine("CellSize");
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(CellSizeRoutine(width, height), "CellSize");
    }
}

Engine::Routine WeaponUpgradeModalController::CellSizeRoutine(float width, float height) {
    // The grid may be made late: it is looked for every frame until the list shows a tile.
    for (;;) {
        // The scroll view is read anew after every wait, since it may be gone by then; the routine
        // then ends.
        Engine::ScrollRect* scroll = mMultiScroller.Get();
        if (!scroll) {
            co_return;
        }
        Engine::RectTransform* list = scroll->content();
        if (list && list->childCount() > 0) {
            if (auto* grid = scroll->gameObject()->GetComponentInChildren<Engine::GridLayoutGroup>(true)) {
                grid->SetCellSize({width, height});
                co_await Engine::NextFrame{};
                co_return;
            }
        }
        co_await Engine::NextFrame{};
    }
}

void WeaponUpgradeModalController::RefreshFocusedWeapon() {
    if (!targetWeapon) {
        return;
    }
    std::string line = OrvCore::OrvLocalization::Get("!!WEAPON_IMPROVE_LV");
    // A missing translation shows as an empty text or as the key itself, and both fall back to the
    // plain line. Levels 3 and 4 then read "Lv. 3 > 4".
    if (line.empty() || line == "!!WEAPON_IMPROVE_LV") {
        line = "Lv. <val1> > <val2>";
    }
    const int maxLevel = targetWeapon->Weapon ? targetWeapon->Weapon->MaxLevel : 1;
    line = ReplaceAll(line, "<val1>", std::to_string(currentLevel));
    // Reaching the top level shows the MAX text instead of the number: with a MaxLevel of 5, a new
    // level of 4 shows "4" and 5 shows MAX. Without part data the maximum counts as 1.
    line = ReplaceAll(line, "<val2>",
                      newLevel < maxLevel ? std::to_string(newLevel) : OrvCore::OrvLocalization::Get("!!MAX"));
    if (valImproveLv) {
        valImproveLv->SetText(line);
    }
    // The frame shows the balance the upgrade is paid from.
    CreateResourceBar(MiscParams::WeaponLevelUpCurrency());
    const std::string costCurrencyID = MiscParams::WeaponLevelUpCurrency();
    const QFResourceData* resources = Economy::Resources();
    const long long owned = resources ? resources->GetCurrencyAmount(costCurrencyID) : 0;
    // The balance is 64 bits wide but the formatter is given an int, so it is held to the int
    // range: 3000000000 goes in as 2147483647. Without resources the balance counts as 0.
    const std::string priceText = UIButtonArt::FormatPriceText(
        cost, static_cast<int>(std::clamp<long long>(owned, 0, 2147483647)), false, {}, {});
    if (upgardeButtonArt) {
        upgardeButtonArt->UpdateButtonPriceText(priceText);
        upgardeButtonArt->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(costCurrencyID));
    } else if (valPrice) {
        valPrice->SetText(priceText);
    }
    if (weaponAttachPoint) {
        UIUtils::DestroyChildren(weaponAttachPoint);
        if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(weaponAttachPoint->transform())) {
            tile->gameObject()->SetActive(true);
            // This cell is not in mItemList, so PopulateWeaponTile would not find it; the tile is
            // populated directly.
            tile->Populate(std::make_shared<WeaponTileCell>(targetWeapon, 0), false);
        }
    }
}

void WeaponUpgradeModalController::OnTapUpgrade() {
    if (!targetWeapon) {
        return;
    }
    // The popup may be closed before the answer comes.
    WeaponCacheTabController::UpgradeWeapon(targetWeapon->UniqueID, weaponIds,
                                            [modal = Engine::Ref<WeaponUpgradeModalController>(this)](bool success) {
                                                if (WeaponUpgradeModalController* open = modal.Get()) {
                                                    open->WeaponUpgradeCallback(success);
                                                } else if (success) {
                                                    WeaponCacheTabController::SetWeaponUpgradedFlag();
                                                }
                                            });
}

void WeaponUpgradeModalController::WeaponUpgradeCallback(bool success) {
    // The consumed parts and their "new" marks already left in UpgradeWeapon's completion, before this.
    if (success) {
        WeaponCacheTabController::SetWeaponUpgradedFlag();
    }
    // Closing pops the top screen: with another screen over the popup, that one would go in its
    // place, so the popup closes once it is on top again.
    if (UIManager::HasInstance() && UIManager::Instance()->TopScreen() != this) {
        closeOnFocus = true;
        return;
    }
    CloseScreen();
}

void WeaponUpgradeModalController::OnFocus() {
    PopupContentScreen::OnFocus();
    if (closeOnFocus) {
        // Cleared before closing, so a further focus does not close a second time.
        closeOnFocus = false;
        CloseScreen();
    }
}
