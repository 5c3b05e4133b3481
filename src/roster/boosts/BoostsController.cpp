/*
 * Runs a header of boost slots and a link slot above one drop-down area, which shows the entries
 * as a list or a grid. A press arrives in OnClickBoostButton, which closes the open slot, swaps
 * the contents in place, or starts a coroutine that hides the old area before showing the new one.
 * mCurBoostIndex names the open slot (-1 for none) and mBoostCurItemIndices keeps one picked entry
 * per slot, so cells and header are redrawn from these two. PopulateTest has to run before the
 * first opening, because the records of each layout are built once and stay empty without its
 * flag.
 */
#include "roster/boosts/BoostsController.h"

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {

constexpr int kTestEntries = 10;
constexpr int kTestGridQuantity = 6;

// Activates the image's object before the load, since an earlier refresh may have hidden it. A
// missing image is skipped, as the template parts are optional.
void ShowPicture(Engine::Image* image, const std::string& picture) {
    if (!image) {
        return;
    }
    image->gameObject()->SetActive(true);
    UIAssets::Current().LoadLooseTextureToImage(picture, image, nullptr, {});
}

} // namespace

// ---- header button ---------------------------------------------------------------------------------

void BoostsButtonScript::SetDefault() {
    SetEmpty();
    mIsSelected = false;
    ApplySelected();
}

void BoostsButtonScript::SetEmpty() {
    UIUtils::SetShown(BoostIcon, false);
}

void BoostsButtonScript::Populate() {
    UIUtils::SetShown(BoostIcon, true);
}

// An empty path hides the icon instead of starting a load, so a slot without a picture shows no
// stale one.
void BoostsButtonScript::PopulateIcon(const std::string& picture) {
    if (picture.empty()) {
        SetEmpty();
        return;
    }
    ShowPicture(BoostIcon.Get(), picture);
}

void BoostsButtonScript::SetSelected(bool aSelected) {
    if (aSelected == mIsSelected) {
        return;
    }
    mIsSelected = aSelected;
    ApplySelected();
}

// Writes both graphics from mIsSelected without comparing first; SetDefault relies on that to
// bring them in line with the flag.
void BoostsButtonScript::ApplySelected() {
    UIUtils::SetShown(SelectedStateGraphic, mIsSelected);
    UIUtils::SetShown(PopupPointerGraphic, mIsSelected);
}

// ---- list row --------------------------------------------------------------------------------------

void BoostsListItemScript::PopulateTest(int aIndex) {
    index = aIndex;
    // A reused row keeps the tile it already has; the tile is made only when both the prefab and
    // the parent are set.
    if (!mInventoryTile && InventoryTilePrefab && ItemParent) {
        Engine::GameObject* tile = ScenicExtensions::InstantiateAsChild(ItemParent.Get(), InventoryTilePrefab.Get());
        if (tile) {
            tile->SetActive(true);
            mInventoryTile = tile->GetComponent<InventoryTileScript>();
        }
    }
}

// Takes the background from the selection first and the row's parity second: index 3 gives 3 % 2 =
// 1 and so BGColor2, index 4 gives BGColor1. The index must therefore be set before this call.
void BoostsListItemScript::SetSelected(bool aSelected) {
    selected_ = aSelected;
    if (BGImage) {
        BGImage->SetColor(aSelected ? BGColorSelected : (index % 2 != 0 ? BGColor2 : BGColor1));
    }
}

// ---- panel -----------------------------------------------------------------------------------------

Engine::Event<const std::optional<BoostsController::LinkShown>&, const std::optional<BoostsController::LinkShown>&>&
BoostsController::ActiveLinkUpdated() {
    // One event shared by all panels, created on the first call. It outlives any single panel, so
    // each has to drop its own subscription.
    static Engine::Event<const std::optional<LinkShown>&, const std::optional<LinkShown>&> event;
    return event;
}

void BoostsController::Awake() {
    mCurBoostIndex = -1;
    mIsBoostListOpen = false;
    mCurDisplayMode = LayoutMode::List;
    // Both per-slot vectors get the length of BoostButtons, and a missing button leaves an empty
    // entry instead of being dropped. Slot numbers thus index all three alike.
    mBoostButtonCtrls.assign(BoostButtons.size(), {});
    for (std::size_t i = 0; i < BoostButtons.size(); ++i) {
        if (!BoostButtons[i]) {
            continue;
        }
        mBoostButtonCtrls[i] = BoostButtons[i]->GetComponent<BoostsButtonScript>();
        if (mBoostButtonCtrls[i]) {
            // Applied whatever the template left on: SetSelected alone changes only a change.
            mBoostButtonCtrls[i]->SetDefault();
        }
    }
    mBoostCurItemIndices.assign(BoostButtons.size(), -1);
    // Shows the list and hides the grid to match mCurDisplayMode, whatever the template left
    // active.
    UIUtils::SetShown(LayoutToggleImageGrid, false);
    if (BoostsGridScrollerControl) {
        BoostsGridScrollerControl->gameObject()->SetActive(false);
    }
    UIUtils::SetShown(LayoutToggleImageList, true);
    if (BoostsListScrollerControl) {
        BoostsListScrollerControl->gameObject()->SetActive(true);
    }
    mNoLinkButtonSprite = NoLinkButtonSpriteRef;
    mNoLinkDetailSprite = NoLinkDetailSpriteRef;
}

void BoostsController::OnDisable() {
    ForceBoostClose();
}

void BoostsController::OnDestroy() {
    // The subscribed lambda captures this, so it must not stay in the static event after the panel
    // is gone. Token 0 means not subscribed.
    if (linkToken_ != 0) {
        ActiveLinkUpdated().Unsubscribe(linkToken_);
        linkToken_ = 0;
    }
}

// Returns -1 both when no slot is open and when the open slot has no pick, so callers need a
// single test.
int BoostsController::mCurBoostItemIndex() const {
    if (mCurBoostIndex < 0 || mCurBoostIndex >= int(mBoostCurItemIndices.size())) {
        return -1;
    }
    return mBoostCurItemIndices[std::size_t(mCurBoostIndex)];
}

// Writes to the open slot only; with none open the value is dropped.
void BoostsController::SetCurBoostItemIndex(int value) {
    if (mCurBoostIndex >= 0 && mCurBoostIndex < int(mBoostCurItemIndices.size())) {
        mBoostCurItemIndices[std::size_t(mCurBoostIndex)] = value;
    }
}

// Null for a slot out of range as well as for a button without the script, so callers test the
// result instead of the number.
BoostsButtonScript* BoostsController::Button(int slot) const {
    if (slot < 0 || slot >= int(mBoostButtonCtrls.size())) {
        return nullptr;
    }
    return mBoostButtonCtrls[std::size_t(slot)].Get();
}

void BoostsController::Select(int slot, bool selected) {
    if (BoostsButtonScript* button = Button(slot)) {
        button->SetSelected(selected);
    }
}

// The boost slots share one area and therefore one hide tween; the link slot has its own.
UITweenController* BoostsController::HideTweenOf(int slot) const {
    return slot == LinkBoostIndex ? HideLinkTween.Get() : HideBoostsTween.Get();
}

void BoostsController::PopulateTest(bool isTagTeam) {
    Engine::GameObject* linkButton =
        LinkBoostIndex < int(BoostButtons.size()) ? BoostButtons[LinkBoostIndex].Get() : nullptr;
    if (isTagTeam) {
        UIUtils::SetShown(linkButton, true);
        // The token check keeps a repeated call from subscribing twice, which would run
        // OnLinkUpdate twice per change.
        if (linkToken_ == 0) {
            linkToken_ = ActiveLinkUpdated().Subscribe(
                [this](const std::optional<LinkShown>& p1, const std::optional<LinkShown>& p2) { OnLinkUpdate(p1, p2); });
        }
        // Fetches the present link once, because the event reports only later changes. Without a
        // provider the panel starts with no link.
        mCurLinkInfo = ActiveUserLink ? ActiveUserLink() : std::nullopt;
        RefreshHeaderLink();
    } else {
        UIUtils::SetShown(linkButton, false);
    }
    mIsTest = true;
}

void BoostsController::OnLinkUpdate(const std::optional<LinkShown>& p1, const std::optional<LinkShown>&) {
    mCurLinkInfo = p1;
    RefreshHeaderLink();
}

// Updates the slot's button in every case, but the detail row only while the link slot is open,
// since the boost slots use the same icon and texts.
void BoostsController::RefreshHeaderLink() {
    BoostsButtonScript* linkButton = Button(LinkBoostIndex);
    if (mCurLinkInfo) {
        if (linkButton) {
            linkButton->PopulateLink(mCurLinkInfo->link_logo);
        }
        if (isLinkInfoOpen()) {
            ShowPicture(ActiveBoostIcon.Get(), mCurLinkInfo->link_logo);
            UIUtils::SetText(ActiveBoostName, OrvCore::OrvLocalization::Get(mCurLinkInfo->link_name));
            UIUtils::SetText(ActiveBoostDescription, OrvCore::OrvLocalization::Get(mCurLinkInfo->link_description));
        }
    } else {
        if (linkButton) {
            linkButton->PopulateIcon(mNoLinkButtonSprite);
        }
        if (isLinkInfoOpen()) {
            if (mNoLinkDetailSprite.empty()) {
                UIUtils::SetShown(ActiveBoostIcon, false);
            } else {
                ShowPicture(ActiveBoostIcon.Get(), mNoLinkDetailSprite);
            }
            UIUtils::SetText(ActiveBoostName, "");
            UIUtils::SetText(ActiveBoostDescription,
                             NoLinkTextRef.empty() ? std::string() : OrvCore::OrvLocalization::Get(NoLinkTextRef));
        }
    }
    // The link slot has no pick to clear, so the remove button left by a boost slot is hidden.
    if (isLinkInfoOpen()) {
        UIUtils::SetShown(RemoveButtonRoot, false);
    }
}

void BoostsController::RefreshHeaderBoost() {
    UIUtils::SetShown(ActiveBoostIcon, false);
    UIUtils::SetText(ActiveBoostName, "");
    UIUtils::SetText(ActiveBoostDescription, "");
    // Entry 0 is a valid pick, hence >= 0; only -1 hides the button.
    UIUtils::SetShown(RemoveButtonRoot, mCurBoostItemIndex() >= 0);
}

void BoostsController::OnClickBoostButton(int index) {
    // Presses count from 1 and slots from 0: button 4 becomes slot 3, which is LinkBoostIndex.
    const int slot = index - 1;
    // The slot >= 0 test keeps a press numbered 0 from matching the -1 that stands for nothing
    // open.
    if (slot == mCurBoostIndex && slot >= 0) {
        // While the open routine waits for a hide, mCurBoostIndex still names the old slot. A
        // second press on that slot lands here, and the pending opening must be stopped or it
        // would go on to open the other slot.
        if (mBoostRout) {
            StopRoutine(mBoostRout);
            mBoostRout = {};
        }
        Select(slot, false);
        if (UITweenController* hide = HideTweenOf(slot)) {
            hide->Play();
        }
        mCurBoostIndex = -1;
        mIsBoostListOpen = false;
        return;
    }
    // Going from one boost slot to another, such as slot 0 to slot 1, keeps the shared area open
    // and only changes its contents, without a tween. The flag is also true while the link slot is
    // open, so both ends are checked against LinkBoostIndex.
    if (mIsBoostListOpen && slot != LinkBoostIndex && mCurBoostIndex != LinkBoostIndex) {
        Select(mCurBoostIndex, false);
        mCurBoostIndex = slot;
        Select(slot, true);
        PopulateListBoost(mCurDisplayMode);
        RefreshHeaderBoost();
        return;
    }
    if (!mIsBoostListOpen) {
        mIsBoostListOpen = true;
    }
    StartOpen(slot);
}

void BoostsController::StartOpen(int slot) {
    if (mBoostRout) {
        return; // one open routine at a time
    }
    mBoostRout = StartRoutine([this, slot]() { return DoBoostOpen(slot); }, "DoBoostOpen");
}

// Closes the open slot, waits for its hide tween, then makes toIndex current and shows its area.
// With nothing open it goes straight to the showing part.
Engine::Routine BoostsController::DoBoostOpen(int toIndex) {
    if (mCurBoostIndex >= 0) {
        Select(mCurBoostIndex, false);
        if (HideBoostsTween) {
            if (UITweenController* hide = HideTweenOf(mCurBoostIndex)) {
                // The flag is shared with the tween's callback, which may still fire after this
                // routine was stopped and its locals are gone.
                auto ended = std::make_shared<bool>(false);
                hide->PlayWithCallback([ended] { *ended = true; }, true);
                while (!*ended) {
                    co_await Engine::NextFrame{};
                }
            }
        }
    }
    // Changed only after the hide, so until then clicks and refreshes still refer to the old slot.
    mCurBoostIndex = toIndex;
    Select(toIndex, true);
    if (toIndex == LinkBoostIndex) {
        RefreshHeaderLink();
        if (ShowLinkTween) {
            ShowLinkTween->Play();
        }
    } else {
        // The contents are set before the show tween starts, so the area does not come in with the
        // previous slot's header.
        PopulateListBoost(mCurDisplayMode);
        RefreshHeaderBoost();
        if (ShowBoostsTween) {
            ShowBoostsTween->Play();
        }
    }
    // Frees the handle; StartOpen refuses a new opening as long as it is set.
    mBoostRout = {};
}

ScrollerController* BoostsController::ListOf(LayoutMode mode) const {
    return mode == LayoutMode::Grid ? BoostsGridScrollerControl.Get() : BoostsListScrollerControl.Get();
}

Engine::GameObject* BoostsController::ToggleImageOf(LayoutMode mode) const {
    return mode == LayoutMode::Grid ? LayoutToggleImageGrid.Get() : LayoutToggleImageList.Get();
}

// Builds the records of a layout on first use and hands the same ones over for every slot. They
// hold no pick: the refresh callbacks compare each index with the open slot's pick when a cell is
// filled.
void BoostsController::PopulateListBoost(LayoutMode mode) {
    if (mode == LayoutMode::Grid) {
        if (!mBoostGridItems) {
            mBoostGridItems.emplace();
            // mIsTest is part of the loop condition, so without it the set is created empty and
            // kept that way.
            for (int i = 0; mIsTest && i < kTestEntries; ++i) {
                auto item = std::make_shared<BoostGridItem>();
                item->index = i;
                item->onClick = [this](InventoryTileScript* tile) { OnItemGridClick(tile); };
                item->onRefresh = [this](InventoryTileScript* tile) { OnItemGridRefreshIndex(tile); };
                item->DataPopulateCallback = [this](ScrollerTileCellView*, ScrollerDataBase* record,
                                                    Engine::GameObject* cell) {
                    // The cast holds because this callback is attached only to BoostGridItem
                    // records.
                    FillGridEntry(cell, *static_cast<BoostGridItem*>(record));
                };
                mBoostGridItems->push_back(item);
            }
        }
        if (ScrollerController* list = ListOf(mode)) {
            list->SetData(*mBoostGridItems);
            list->Reset();
        }
        return;
    }
    if (!mBoostListItems) {
        mBoostListItems.emplace();
        for (int i = 0; mIsTest && i < kTestEntries; ++i) {
            auto item = std::make_shared<BoostListItem>();
            item->index = i;
            item->isTest = mIsTest;
            item->onClick = [this](BoostsListItemScript* row) { OnItemListClick(row); };
            item->onRefresh = [this](BoostsListItemScript* row) { OnItemListRefreshIndex(row); };
            item->DataPopulateCallback = [this](ScrollerTileCellView*, ScrollerDataBase* record,
                                                Engine::GameObject* row) {
                FillListEntry(row, *static_cast<BoostListItem*>(record));
            };
            mBoostListItems->push_back(item);
        }
    }
    if (ScrollerController* list = ListOf(mode)) {
        list->SetData(*mBoostListItems);
        list->Reset();
    }
}

void BoostsController::FillListEntry(Engine::GameObject* rowObject, BoostListItem& record) {
    BoostsListItemScript* row = rowObject ? rowObject->GetComponent<BoostsListItemScript>() : nullptr;
    if (!row) {
        return;
    }
    // Either branch sets the row's index, which must come before onRefresh: the comparison with
    // the pick and the striping both read it.
    if (record.isTest) {
        row->PopulateTest(record.index);
    } else {
        row->Populate(record.index);
    }
    // A recycled row keeps its subscriptions: the panel's own is replaced, never doubled.
    row->onClick.Unsubscribe(this, &BoostsController::OnItemListClick);
    row->onClick.Subscribe(this, &BoostsController::OnItemListClick);
    if (record.onRefresh) {
        record.onRefresh(row);
    }
}

void BoostsController::FillGridEntry(Engine::GameObject* cellObject, BoostGridItem& record) {
    InventoryTileScript* tile = cellObject ? cellObject->GetComponent<InventoryTileScript>() : nullptr;
    if (!tile) {
        return;
    }
    // Set ahead of the refresh below, which compares it with the pick; a later click reads it too.
    tile->index = record.index;
    tile->Populate(std::make_shared<BoostData>(), kTestGridQuantity, record.onClick);
    if (record.onRefresh) {
        record.onRefresh(tile);
    }
}

void BoostsController::OnItemListClick(BoostsListItemScript* row) {
    // Picks belong to the boost slots, so a click that arrives with the area closed or the link
    // slot open changes nothing.
    if (!row || !isBoostOpen()) {
        return;
    }
    SetCurBoostItemIndex(row->index);
    RefreshCurrentList();
}

void BoostsController::OnItemGridClick(InventoryTileScript* tile) {
    if (!tile || !isBoostOpen()) {
        return;
    }
    SetCurBoostItemIndex(tile->index);
    RefreshCurrentList();
}

void BoostsController::OnItemListRefreshIndex(BoostsListItemScript* row) {
    if (row) {
        row->SetSelected(row->index == mCurBoostItemIndex());
    }
}

void BoostsController::OnItemGridRefreshIndex(InventoryTileScript* tile) {
    if (tile) {
        tile->SetHighlightActive(tile->index == mCurBoostItemIndex());
    }
}

// Refreshes the header together with the cells, because a changed pick also decides whether the
// remove button shows.
void BoostsController::RefreshCurrentList() {
    if (ScrollerController* list = ListOf(mCurDisplayMode)) {
        list->Reset(true);
    }
    RefreshHeaderBoost();
}

void BoostsController::OnClickRemoveBoost() {
    if (mCurBoostIndex < 0) {
        return;
    }
    SetCurBoostItemIndex(-1);
    RefreshCurrentList();
}

// Switches a layout's toggle image and list together. Turning one off empties the scroller but
// leaves the panel's records, so turning it on again reuses them.
void BoostsController::SetLayoutActive(LayoutMode mode, bool active) {
    UIUtils::SetShown(ToggleImageOf(mode), active);
    ScrollerController* list = ListOf(mode);
    if (list) {
        list->gameObject()->SetActive(active);
    }
    if (active) {
        PopulateListBoost(mode);
    } else if (list) {
        list->SetData({});
        list->Reset();
    }
}

void BoostsController::OnClickChangeLayout() {
    SetLayoutActive(mCurDisplayMode, false);
    // Steps through the modes and wraps: List gives (0 + 1) % 2 = 1, Grid, and Grid gives (1 + 1)
    // % 2 = 0, List. The old layout has to be turned off before this line, while mCurDisplayMode
    // still names it. Picks are kept per slot, so they carry over.
    mCurDisplayMode = LayoutMode((int(mCurDisplayMode) + 1) % int(LayoutMode::Count));
    SetLayoutActive(mCurDisplayMode, true);
}

// Closes at once, without waiting for a tween, as OnDisable needs. The routine is stopped first so
// that it cannot set mCurBoostIndex again afterwards. Picks stay, and a reopened slot shows its
// entry marked.
void BoostsController::ForceBoostClose() {
    if (mBoostRout) {
        StopRoutine(mBoostRout);
        mBoostRout = {};
    }
    if (mCurBoostIndex >= 0) {
        Select(mCurBoostIndex, false);
    }
    mCurBoostIndex = -1;
    if (HideBoostsTween) {
        HideBoostsTween->ForceEnd();
    }
    mIsBoostListOpen = false;
}
