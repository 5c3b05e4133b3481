// The part cache page's panels: the sort and filter drop-downs, the blocks each mode shows, the
// compare tiles, EQUIP's racer tiles and the improve panel with its level bar.
#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "navigation/dropdown/DropDownFilterControllerScript.h"
#include "roster/parts/WeaponCacheCompareTileScript.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/UIAssets.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// The drop-down index of an entry is its SortType value, so the enum has to stay contiguous from
// zero with Count last.
constexpr int kSortEntries = static_cast<int>(WeaponCacheTabController::SortType::Count);
constexpr int kFilterEntries = static_cast<int>(WeaponCacheTabController::FilterType::Count);
// Filter entries 0 to 4 are the colour entries that colorEntriesHidden takes out of the drop-down;
// entries from 5 on stay visible. A reordered FilterType has to keep the colours first.
constexpr int kColorEntries = 5;

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Walks from the last child to the first, so the remaining indices stay valid if a child leaves
// the list. Children already switched off are passed over, which also keeps a tile still waiting
// for destruction from being destroyed twice.
void ClearChildren(Engine::Transform* parent, const Engine::GameObject* keep = nullptr) {
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child != keep && child->activeSelf()) {
            // Switched off at once: the destruction itself waits for the frame's end.
            child->SetActive(false);
            Engine::Object::Destroy(child);
        }
    }
}

// A part's full tile under parent, its new label hidden.
WeaponTileScript* PartTile(Engine::Transform* parent, const std::shared_ptr<WeaponItem>& part) {
    WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(parent);
    if (!tile) {
        return nullptr;
    }
    tile->gameObject()->SetActive(true);
    tile->Populate(std::make_shared<WeaponTileCell>(part, 0), false);
    UIUtils::SetShown(tile->newLabel.Get(), false);
    tile->SetStockLabel(part->IsStockWeapon);
    return tile;
}

} // namespace

// ---- drop-downs ------------------------------------------------------------------------------

void WeaponCacheTabController::PopulateDropdownMenu() {
    // The entries are rebuilt on each call, while the set-up and the handler are attached only as
    // long as the drop-down has no display. The direction arrow is refreshed even when there is no
    // drop-down.
    DropDownControllerScript* drop = sortDropDown.Get();
    if (!drop) {
        UpdateSortDirectionArrow();
        return;
    }
    if (!drop->dropDownDisplay) {
        drop->InitDropDown();
        drop->onClickReturnsIndex = true;
        // The handler keeps a Ref to the page instead of a bare this and resolves it on each tap,
        // so a tap that finds no page does nothing.
        drop->onSelectIndex = [page = Engine::Ref<WeaponCacheTabController>(this)](int index) {
            if (WeaponCacheTabController* tab = page.Get()) {
                tab->OnClickSortType(index);
            }
        };
    }
    drop->ResetDropDownData();
    for (int i = 0; i < kSortEntries; ++i) {
        drop->DefineDropDownDataItem(i, {}, OrvCore::OrvLocalization::Get(GetSortTypeName(static_cast<SortType>(i))),
                                     {}, i == static_cast<int>(mSortType), 0, false, false);
    }
    drop->UpdateDropDownSelectionData(static_cast<int>(mSortType), {});
    UpdateSortDirectionArrow();
}

void WeaponCacheTabController::PopulateDropdownFilterMenu() {
    // The first call clears every filter and attaches the handler. Later calls keep mFilters, so
    // rebuilding the entries does not lose the player's choice.
    if (!filterMenuBuilt) {
        filterMenuBuilt = true;
        mFilters.fill(false);
        if (DropDownFilterControllerScript* drop = filterDropDown.Get()) {
            drop->InitDropDown();
            drop->onClickReturnsIndex = true;
            drop->onSelectIndex = [page = Engine::Ref<WeaponCacheTabController>(this)](int index) {
                if (WeaponCacheTabController* tab = page.Get()) {
                    tab->OnClickFilterType(index);
                }
            };
        }
    }
    DropDownFilterControllerScript* drop = filterDropDown.Get();
    if (!drop) {
        return;
    }
    drop->ResetDropDownData();
    for (int i = 0; i < kFilterEntries; ++i) {
        drop->DefineDropDownDataItem(i, {},
                                     OrvCore::OrvLocalization::Get(GetFilterTypeName(static_cast<FilterType>(i))), {},
                                     mFilters[i], 0, i >= kColorEntries, false);
    }
    // Runs after the entries are defined, because it writes selection and hide states onto those
    // entries by index.
    SyncFilterDropDown();
    drop->SetArrow(false);
}

// Pushes the page's state into the drop-down: mFilters and colorEntriesHidden are the source, and
// the widget's flags are overwritten from them. The title and the texts are refreshed last so that
// they show the new flags.
void WeaponCacheTabController::SyncFilterDropDown() {
    DropDownFilterControllerScript* drop = filterDropDown.Get();
    if (!drop) {
        return;
    }
    bool hiddenChanged = false;
    for (int i = 0; i < kFilterEntries; ++i) {
        const bool hide = colorEntriesHidden && i < kColorEntries;
        // The old hide state is compared before SetHideState overwrites it below; afterwards no
        // change could be seen. The size test covers a list that holds fewer entries than there
        // are filters.
        hiddenChanged = hiddenChanged || (i < static_cast<int>(drop->DropDownDataList.size()) &&
                                          drop->DropDownDataList[i].isHide != hide);
        drop->SetSelectedFlag(i, mFilters[i]);
        drop->SetHideState(i, hide);
    }
    drop->overrideTitle =
        filterTitleOverride.empty() ? std::string() : OrvCore::OrvLocalization::Get(filterTitleOverride);
    drop->UpdateButtonDisplay(false);
    drop->UpdateFilterText();
    drop->UpdateSelection();
    if (drop->isOpen && hiddenChanged) {
        // The hidden entries change with the mode: the open drawer is built again.
        drop->OpenDrawer();
    }
}

// Reads the flags from the widget when there is one, otherwise from the page's own mFilters, so
// callers get a list either way.
std::vector<bool> WeaponCacheTabController::FilterDropDownFlags() const {
    const DropDownFilterControllerScript* drop = filterDropDown.Get();
    return drop ? drop->GetFilters() : std::vector<bool>(mFilters.begin(), mFilters.end());
}

// A reversed sort counts as ascending here: with mReverseSort false the descending icon is lit.
// Exactly one of the two is asked to show.
void WeaponCacheTabController::UpdateSortDirectionArrow() {
    UIUtils::SetShown(ascendingIcon.Get(), mReverseSort);
    UIUtils::SetShown(descendingIcon.Get(), !mReverseSort);
}

// ---- blocks ----------------------------------------------------------------------------------

void WeaponCacheTabController::ShowModeBlocks() {
    const bool main = menuMode == WeaponMenuMode::MAIN;
    const bool improve = menuMode == WeaponMenuMode::IMPROVE;
    const bool equip = menuMode == WeaponMenuMode::EQUIP;
    const bool compare = menuMode == WeaponMenuMode::COMPARE;
    const std::pair<Engine::GameObject*, bool> blocks[] = {
        {SortBarBlock.Get(), main || improve || compare},
        {SortBarInstructionBlock.Get(), improve},
        {ImproveBlock.Get(), improve},
        {EquipRequirementBlock.Get(), equip},
        {EquipBlock.Get(), equip},
        {ButtonBarBlock.Get(), main},
        {CompareBlock.Get(), compare},
        {CurrentWeaponBlock.Get(), main || improve || equip},
        {WarningMessageBlock.Get(), isShowingWarning},
    };
    for (const auto& [block, shown] : blocks) {
        FlexBlock(block, shown);
    }
    if (equip) {
        SetText(val_EquipRequirement, EquipRequirementText());
        // Until the swap's cell sizes set both buttons from the shown parts.
        UIUtils::SetShown(weaponButton_Top.Get(), EquipCandidates().empty() && !GachaHubOpen());
    }
    // Without force the tile is kept if the part is the same, but the effect text is still
    // rewritten, which a change into or out of IMPROVE needs.
    RefreshFocusPanel(false);
    if (compare) {
        RefreshCompareTiles();
    }
}

// While a block is animating, the goal of its run is the answer, not its active flag: a block
// being hidden stays active until its last frame. Halfway through hiding, this returns false
// although activeSelf is true.
bool WeaponCacheTabController::FlexBlockShown(const Engine::GameObject* block) const {
    for (size_t i = 0; i < FlexBlocks.size() && i < flexRuns.size(); ++i) {
        if (FlexBlocks[i].Get() == block && flexRuns[i].routine.IsRunning()) {
            return flexRuns[i].show;
        }
    }
    return block && block->activeSelf();
}

// Asks for a block to be shown or hidden. A request for the state it already has, or is already
// moving to, is dropped, so ShowModeBlocks can be called repeatedly without restarting animations.
// An inactive page gets the state set directly instead of through a routine.
void WeaponCacheTabController::FlexBlock(Engine::GameObject* block, bool show) {
    if (!block) {
        return;
    }
    int index = -1;
    for (size_t i = 0; i < FlexBlocks.size(); ++i) {
        if (FlexBlocks[i].Get() == block) {
            index = static_cast<int>(i);
        }
    }
    // Before the intro has finished, and for a block the page does not animate, at once.
    if (!introComplete || index < 0 || !gameObject()->activeInHierarchy()) {
        block->SetActive(show);
        return;
    }
    if (FlexBlockShown(block) == show) {
        return;
    }
    // flexRuns runs parallel to FlexBlocks and stays empty until the first animation. The
    // reference below is taken after the resize, which could otherwise move the element away from
    // under it.
    flexRuns.resize(FlexBlocks.size());
    FlexRun& run = flexRuns[static_cast<size_t>(index)];
    // The old run is stopped before the new one starts, as two runs on one block would both write
    // its height, alpha and scale.
    StopRoutine(run.routine);
    run.show = show;
    run.routine = StartRoutine([this, index, show] { return FlexBlockRoutine(index, show); });
}

// Animates layout height, alpha and vertical scale together, so that neighbours in a layout close
// up while the block folds. Missing layout and canvas components are added on first use.
Engine::Routine WeaponCacheTabController::FlexBlockRoutine(int index, bool show) {
    Engine::GameObject* block = FlexBlocks[static_cast<size_t>(index)].Get();
    if (!block) {
        co_return;
    }
    InputLock::Scope lock;
    auto* element = block->GetComponent<Engine::LayoutElement>();
    if (!element) {
        element = block->AddComponent<Engine::LayoutElement>();
    }
    auto* group = block->GetComponent<Engine::CanvasGroup>();
    if (!group) {
        group = block->AddComponent<Engine::CanvasGroup>();
    }
    const float shownHeight = static_cast<size_t>(index) < FlexBlockHeights.size()
                                  ? FlexBlockHeights[static_cast<size_t>(index)]
                                  : 0.0f;
    const float target = show ? shownHeight : 0.0f;
    // The height starts from the element's present value, so a run that replaces another picks up
    // the height where that one stopped.
    const float start = element->preferredHeight();
    // Active from the start in both directions, because a block being hidden must stay visible
    // while it folds; the requested state is set after the last step.
    block->SetActive(true);
    // The templates draw a block upright at scale 1, so the scale runs between 0 and 1.
    const auto apply = [&](float e) {
        const float height = start + (target - start) * e;
        element->SetMinHeight(height);
        element->SetPreferredHeight(height);
        const float amount = show ? e : 1.0f - e;
        group->SetAlpha(amount);
        Engine::Vector3 scale = block->transform()->localScale();
        scale.y = amount;
        block->transform()->SetLocalScale(scale);
    };
    float elapsed = 0.0f;
    while (elapsed < FlexBlockTime) {
        const float p = elapsed / 0.1f;
        // Eases in and out over 0.2 seconds, with p going from 0 to 2. For a block opening from 0
        // to 80, 0.05 seconds gives p 0.5, share 0.125 and height 10; 0.1 seconds gives 0.5 and
        // 40; 0.2 seconds gives 1 and 80. Beyond p 2 the curve would fall again, so FlexBlockTime
        // must not go past 0.2.
        apply(p < 1.0f ? p * p / 2.0f : -((p - 1.0f) * (p - 3.0f) - 1.0f) / 2.0f);
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends on the first frame at or past the time limit without drawing it, so the exact
    // end state is applied here.
    apply(1.0f);
    block->SetActive(show);
    lock.Release();
}

std::string WeaponCacheTabController::EquipRequirementText() const {
    if (!currentWeapon || !currentWeapon->Weapon) {
        return {};
    }
    std::string text = OrvCore::OrvLocalization::Get("!!WEAPON_EQUIP_REQUIREMENT");
    Engine::ReplaceAll(text, "<class>", CharacterItem::GetClassName(currentWeapon->Weapon->Color));
    // With no WeaponDataManager the level gate is taken to apply, and the part's level is filled
    // in.
    const bool levelGate = !WeaponDataManager::HasInstance() || !WeaponDataManager::Instance().NoLevelGateToEquip();
    if (levelGate) {
        Engine::ReplaceAll(text, "<lv>", std::to_string(currentWeapon->Level()));
    }
    return text;
}

// The tile is rebuilt only for a different part object. A change inside the same part, such as its
// level, is not noticed by that comparison, and force is there for such cases. With no part in
// focus the anchor is emptied and the effect text cleared.
void WeaponCacheTabController::RefreshFocusPanel(bool force) {
    if (Engine::GameObject* anchor = focusTileAnchor.Get(); anchor && (force || displayedWeapon != currentWeapon)) {
        ClearChildren(anchor->transform());
        if (currentWeapon) {
            // The tile is drawn at its anchor's size, clear of the list under it.
            if (WeaponTileScript* tile = PartTile(anchor->transform(), currentWeapon)) {
                UIUtils::FitToParent(tile->transform());
            }
        }
    }
    displayedWeapon = currentWeapon;
    RefreshFavoriteMarks();
    std::string effects;
    if (currentWeapon) {
        // In IMPROVE this is the effect preview at the merge's new level.
        effects = menuMode == WeaponMenuMode::IMPROVE
                      ? currentWeapon->GetAllEffectPreviewDescriptions(static_cast<float>(preview.newLevel), colImprove)
                      : currentWeapon->GetAllEffectDescriptions();
    }
    SetText(val_EffectList, effects);
}

void WeaponCacheTabController::RefreshFavoriteMarks() {
    if (!currentWeapon) {
        return;
    }
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    // The saved player data decides when it exists; favoriteIds stands in only without it. With no
    // part in focus the marks are left as they were.
    const bool favorite = player ? player->IsFavoriteWeapon(currentWeapon->UniqueID)
                                 : favoriteIds.contains(currentWeapon->UniqueID);
    UIUtils::SetShown(favoriteOnMark.Get(), favorite);
    UIUtils::SetShown(favoriteOffMark.Get(), !favorite);
}

// ---- COMPARE ---------------------------------------------------------------------------------

void WeaponCacheTabController::RefreshCompareTiles() {
    Engine::GameObject* root = compareRoot.Get();
    if (!root) {
        return;
    }
    if (WeaponCacheCompareTileScript* focused = compareTileCurrent.Get()) {
        focused->Populate(currentWeapon, false);
    }
    if (WeaponCacheCompareTileScript* other = compareTileOther.Get()) {
        other->Populate(compareWeapon, true);
    }
    // The blank stays last, shown while no part is chosen.
    if (Engine::GameObject* blank = compareBlank.Get()) {
        blank->transform()->SetAsLastSibling();
        blank->SetActive(!compareWeapon);
    }
    // The layout sets compareManage to the manage root of the second tile, so this comes after
    // that tile's Populate and has the final say on whether the button shows.
    UIUtils::SetShown(compareManage.Get(), compareWeapon != nullptr);
}

void WeaponCacheTabController::OnTapManageCompare() {
    if (!compareWeapon) {
        return;
    }
    const std::shared_ptr<WeaponItem> chosen = compareWeapon;
    // Selection is matched by object, and every other cell is cleared. The flags and currentWeapon
    // are set before the mode changes, so whatever the change redraws already sees the compared
    // part as the focused one.
    for (const auto& cell : mMasterList) {
        cell->Selected = cell->weaponItem == chosen;
    }
    currentWeapon = chosen;
    SetMenuMode(WeaponMenuMode::MAIN);
    RefreshTexts();
}

// ---- get more --------------------------------------------------------------------------------

bool WeaponCacheTabController::GachaHubOpen() {
    return UIManager::HasInstance() &&
           UIManager::Instance()->GetScreen(GachaMainController::kShortName) != nullptr;
}

// At most one of the two buttons is shown. With the hub open both are hidden; with no parts listed
// the top one shows, even if the cache is full; with parts listed the corner one shows unless the
// cache is full. Missing resource data counts as not full.
void WeaponCacheTabController::RefreshGetMoreButtons(int shownParts) {
    const QFResourceData* resources = Economy::Resources();
    const bool full = resources && resources->IsWeaponCacheFull();
    const bool hub = GachaHubOpen();
    UIUtils::SetShown(weaponButton_Top.Get(), !hub && shownParts == 0);
    UIUtils::SetShown(weaponButton_Corner.Get(), !hub && shownParts > 0 && !full);
}

// ---- EQUIP's racers --------------------------------------------------------------------------

std::string WeaponCacheTabController::RacerTileText(const CharacterItem& racer, const WeaponItem& part) {
    // A part without a slot gives a negative number, and slot 0 is looked up instead.
    const int slot = SlotOf(part);
    const auto held = racer.GetEquippedWeapon(slot < 0 ? 0 : slot, true);
    const bool counts = held && !held->IsStockWeapon;
    // The change the racer would see from the swap. A part of 50 against a held 30 gives +20,
    // against a held 70 gives -20, and against an empty slot or a stock part the full +50. When
    // the racer already holds this very part the result is 0 and no change is printed.
    const int delta = held && held->UniqueID == part.UniqueID ? 0 : part.Talent() - (counts ? held->Talent() : 0);
    const std::string name = racer.Form ? racer.Form->NameAlt() : std::string();
    std::string text = (name.empty() ? racer.ID : name) + "\nLv " + std::to_string(racer.Level) +
                       "\n" + std::to_string(racer.Talent);
    if (delta > 0) {
        text += " <#00CF33>+" + std::to_string(delta);
    } else if (delta < 0) {
        // The minus sign is part of the text, so the number is negated first to avoid printing it
        // twice.
        text += " <#CF0000>-" + std::to_string(-delta);
    }
    return text;
}

// ---- IMPROVE's panel -------------------------------------------------------------------------

void WeaponCacheTabController::UpdateImproveInfo(int currentLevel, float value) {
    // Kept even when there is no bar to draw, because StepXpPresentation continues from this value
    // on the next frame.
    xpFillValue = value;
    if (improveFillTrack && improveFill) {
        auto* track = improveFillTrack->GetComponent<Engine::RectTransform>();
        auto* fill = improveFill->GetComponent<Engine::RectTransform>();
        if (track && fill) {
            Engine::Vector2 size = fill->sizeDelta();
            // The layout pivots the fill on its left edge at the track's left end, so changing the
            // width alone makes it grow to the right. On a track 440 wide, a share of 0.25 gives
            // 110.
            size.x = track->sizeDelta().x * ImproveFillShare(value);
            fill->SetSizeDelta(size);
        }
    }
    SetText(val_ImproveLevel, ImproveLevelText(currentLevel, value));
}

void WeaponCacheTabController::UpdateImproveTexts() {
    std::string desc = OrvCore::OrvLocalization::Get("!!WEAPON_IMPROVE_DESC");
    Engine::ReplaceAll(desc, "<val1>", std::to_string(preview.count));
    SetText(val_ImproveDesc, desc);
    const std::string& currency = MiscParams::WeaponLevelUpCurrency();
    const QFResourceData* resources = Economy::Resources();
    const long long owned = resources ? resources->GetCurrencyAmount(currency) : 0;
    // Amounts are 64-bit but the price text takes int, so they are limited first: 3000000000
    // becomes 2147483647 and a negative amount becomes 0.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 2147483647)); };
    SetText(val_ImprovePrice, UIButtonArt::FormatPriceText(clamp(preview.cost), clamp(owned), true, currency, "0"));
    if (Engine::Image* icon = img_ImprovePriceIcon.Get()) {
        const CurrencyData* row = CurrencyDataManager::Instance().GetData(currency, true);
        // A currency with no row or no texture leaves the icon's present image in place.
        if (const std::string texture = row ? UIButtonArt::IconTextureOf(*row) : std::string();
            !texture.empty()) {
            UIAssets::Current().LoadLooseTextureToImage(texture, icon, {}, {});
        }
    }
    if (Engine::GameObject* proceed = improveProceed.Get()) {
        if (auto* button = proceed->GetComponent<Engine::Button>()) {
            // Proceed needs at least one part picked to merge.
            button->SetInteractable(preview.count >= 1);
        }
    }
}

// The preview is computed first, since the focus panel, the bar and the texts below all read it.
// The refresh is forced because the part in focus is usually the same object. Without presentation
// the bar still runs, but for only 0.05 seconds.
void WeaponCacheTabController::UpdataWeaponUpgrade(bool presentation) {
    preview = ComputeUpgradePreview();
    RefreshFocusPanel(true);
    StartXpPresentation(currentWeapon ? currentWeapon->Level() : 1, preview.barValue,
                        presentation ? XpPresentationTime : 0.05f);
    UpdateImproveTexts();
}

// Replaces any run in progress. The drawn value is not reset, so the bar goes on from where it
// stands toward the new target.
void WeaponCacheTabController::StartXpPresentation(int currentLevel, float target, float duration) {
    xpPresentation = {true, 0.0f, duration, target, currentLevel};
}

// Returns true for each call that drew the bar, including the one that lands on the target, and
// false once idle.
bool WeaponCacheTabController::StepXpPresentation(float deltaTime) {
    XpPresentation& run = xpPresentation;
    if (!run.running) {
        return false;
    }
    // Tested before the division below, so a duration of zero goes straight to the target and
    // never divides by zero.
    if (run.elapsed >= run.duration) {
        UpdateImproveInfo(run.baseLevel, run.target);
        run.running = false;
        return true;
    }
    run.elapsed += deltaTime;
    // A quarter sine wave from 0 to 1, raised to the fourth power when used, which makes the start
    // slow. Halfway through, a is about 0.707 and its fourth power 0.25, so that frame covers a
    // quarter of the gap still left.
    const float a = std::sin(std::min(run.elapsed / run.duration, 1.0f) * 1.5707964f);
    // Each frame moves on from the value drawn last.
    UpdateImproveInfo(run.baseLevel, xpFillValue + (run.target - xpFillValue) * a * a * a * a);
    return true;
}

// Recomputed from the present state on every frame by Update, so code that changes the focus or
// the mode need not refresh the buttons itself. Missing buttons are skipped.
void WeaponCacheTabController::RefreshButtons() {
    const auto usable = [](const Engine::Ref<Engine::GameObject>& object, bool can) {
        if (Engine::Button* button = object ? object->GetComponent<Engine::Button>() : nullptr) {
            button->SetInteractable(can);
        }
    };
    usable(equipButton, CanEquip());
    usable(improveButton, CanImprove());
    usable(compareButton, CanCompare());
    usable(dropButton, CanDrop());
    // Favourite and drop act on the focused part and are offered only in MAIN; the effect list
    // needs just a focused part, in any mode.
    const bool focusedMain = menuMode == WeaponMenuMode::MAIN && currentWeapon != nullptr;
    UIUtils::SetShown(favoriteButton.Get(), focusedMain);
    UIUtils::SetShown(dropButton.Get(), focusedMain);
    UIUtils::SetShown(val_EffectList.Get() ? val_EffectList->gameObject() : nullptr, currentWeapon != nullptr);
}

void WeaponCacheTabController::Update() {
    StepXpPresentation(Engine::Time::deltaTime());
    RefreshButtons();
    PlaceEquipToolTip();
}
