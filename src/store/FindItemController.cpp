/*
 * Runs the dialogue that shows where missing items can be had and, when conversions come with
 * them, sells them for hard currency. The entry points either pack a request into push parameters
 * or leave the cost to UpsellUtils; PushRoutine unpacks the parameters into fields, and Populate
 * lays out one item or a row of tabs. The chosen targetItem drives the description, the
 * where-to-get list and the conversion panel, so a change of it is followed by Describe and
 * SelectTab. A tab's index also picks its conversion, so the lists have to keep the same order.
 * The finish callback is emptied as it is taken, so one push reports once.
 */
#include "store/FindItemController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "core/CountdownText.h"
#include "core/OrvLogger.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponItem.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "navigation/redirects/Redirect.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "store/StoreFeatureHooks.h"
#include "store/StorePackOfferPopup.h"
#include "store/UpsellUtils.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Without player data the balance is 0, so any conversion with a cost counts as too dear.
int Balance(const std::string& currencyId) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currencyId) : 0;
}

// Empty for an unknown id; OnClickConvert tests for that and may use the package's name instead.
std::string CurrencyNameOf(const std::string& currencyId) {
    const CurrencyData* row = CurrencyDataManager::Instance().GetData(currencyId, true);
    return row ? row->CurrencyName() : std::string();
}

// A missing key gives the fallback silently, a value of another type gives it with a warning, so
// one bad parameter does not break off the push. T has to be the very type that was added:
// std::any does not convert, so an int cannot be read as a bool.
template <class T> T Read(const UIScreen::ScreenInfo& info, const char* key, T fallback) {
    if (!info.KeyExists(key)) {
        return fallback;
    }
    try {
        return info.Get<T>(key);
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogWarning(std::string("find item: the push parameter \"") + key + "\" is of the wrong kind");
        return fallback;
    }
}

bool IsCarPart(const RewardEntry& item) {
    return item.ItemRewarded && item.ItemRewarded->Weapon;
}

// Where a conversion the player cannot afford is proposed, for the pack offer's analytics.
const CurrencyPrompts::ProposalContext kProposal{"roster", "revive"};

bool ScreenOpen(const char* shortName) {
    return UIManager::HasInstance() && UIManager::Instance()->GetScreen(std::string(shortName)) != nullptr;
}

} // namespace

// --- a tab of the row -------------------------------------------------------------------------------------

FindItemItemTile* FindItemItemTile::Create(Engine::Transform* parent, int index, float x, float size) {
    using namespace ScreenLayout;
    // The item's box is 16 smaller than the tab, which leaves a border of 8 on each side for the
    // frame: a tab of 160 holds an item of 144.
    Engine::GameObject* go = Box("ItemTab" + std::to_string(index), parent, {x, 0}, {size, size});
    auto* tab = go->AddComponent<FindItemItemTile>();
    Engine::GameObject* frame = Fill("Selected", go->transform());
    // The frame takes no raycasts, so it cannot catch a tap meant for the item tile, whose
    // callback selects the tab.
    Paint(frame, Engine::Color(1.0f, 0.82f, 0.3f))->raycastTarget = false;
    frame->SetActive(false);
    tab->SelectedRoot.Reset(frame);
    tab->ItemAttachPoint.Reset(Box("ItemAttach", go->transform(), {0, 0}, {size - 16, size - 16})->transform());
    return tab;
}

void FindItemItemTile::SelectItem() {
    UIUtils::SetShown(SelectedRoot, true);
    isSelected = true;
}

void FindItemItemTile::UnselectItem() {
    UIUtils::SetShown(SelectedRoot, false);
    isSelected = false;
}

// Null without an attach point or when no tile can be made. MakeTabs stores the null all the same,
// which keeps tile and item indexes in step.
ItemTileScript* FindItemItemTile::AttachItem() {
    ItemTileScript* tile = ItemAttachPoint ? ItemTileScript::CreateItemTile(ItemAttachPoint.Get()) : nullptr;
    attachedItem.Reset(tile);
    return tile;
}

// --- the entry points -------------------------------------------------------------------------------------

void FindItemController::ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item) {
    // The listener hears of the request even when no dialogue follows, for an empty key or without
    // screens.
    if (OnFind) {
        OnFind(key, item);
    }
    if (key.empty() || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // PushRoutine reads this key as a vector, so a lone item has to be wrapped in one; a bare
    // pointer would be taken for the wrong kind and replaced by an empty list.
    if (key == targetCurrencyList) {
        info->Add(key, std::vector<std::shared_ptr<RewardEntry>>{item});
    } else {
        info->Add(key, item);
    }
    UIManager::Instance()->QueuePush(kShortName, info);
}

void FindItemController::ShowUpsellAndFind(UIScreen::InfoPtr parameters) {
    if (!parameters) {
        return;
    }
    // Only the single-item key is reported here. A value of the wrong type is passed over quietly,
    // since Read warns about it once the screen is pushed.
    if (OnFind && parameters->KeyExists(targetCurrency)) {
        try {
            OnFind(targetCurrency, parameters->Get<std::shared_ptr<RewardEntry>>(targetCurrency));
        } catch (const std::bad_any_cast&) {
        }
    }
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, std::move(parameters));
    }
}

// This overload and the two after it push no dialogue themselves: each builds an UpsellUtils from
// the cost and starts it with the caller's callback.
void FindItemController::ShowUpsellAndFind(const std::string& currencyId, int amountCost,
                                           bool convertExactAmount, Finished onFinish,
                                           bool showConfirmation) {
    std::make_shared<UpsellUtils>(currencyId, amountCost, convertExactAmount)
        ->Start(std::move(onFinish), showConfirmation);
}

void FindItemController::ShowUpsellAndFind(StoreData* package, int amountCost, Finished onFinish,
                                           bool showConfirmation, int storeIndex) {
    std::make_shared<UpsellUtils>(package, amountCost, storeIndex)
        ->Start(std::move(onFinish), showConfirmation);
}

void FindItemController::ShowUpsellAndFind(const std::vector<std::pair<std::string, int>>& costs,
                                           bool convertExactAmount, Finished onFinish,
                                           bool showConfirmation) {
    std::make_shared<UpsellUtils>(costs, convertExactAmount)->Start(std::move(onFinish), showConfirmation);
}

// Packs the request into push parameters. The callback and the skip flag are added only when set,
// as PushRoutine has a default for a missing key.
void FindItemController::ShowConversions(FindRequest request) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (request.finished) {
        info->Add(finishCallback, request.finished);
    }
    if (request.skipConvert) {
        info->Add(skipCurrencyConvert, true);
    }
    info->Add(storeIndexKey, request.storeIndex);
    // A single conversion is shown as one item, several as a row of tabs.
    if (request.conversions.size() == 1) {
        info->Add(targetCurrency, request.conversions.front().rewardEntry);
    } else {
        std::vector<std::shared_ptr<RewardEntry>> entries;
        // The entries keep the order of the conversions. With three conversions that all have an
        // entry, tab 1 stands for conversion 1, and SelectTab relies on that.
        for (const FindUpsellConversion& conversion : request.conversions) {
            if (conversion.rewardEntry) {
                entries.push_back(conversion.rewardEntry);
            }
        }
        info->Add(targetCurrencyList, std::move(entries));
    }
    // Moving empties request.conversions, so the entries above have to be collected before this.
    info->Add(convertCosts, std::move(request.conversions));
    if (!UIManager::HasInstance()) {
        // Nobody can confirm: refused, so the caller is not left waiting.
        Engine::Debug::LogWarning("find item: no screens to confirm a conversion on");
        if (request.finished) {
            request.finished(false);
        }
        return;
    }
    UIManager::Instance()->QueuePush(kShortName, info);
}

// A single missing item takes the first overload, which calls OnFind itself. For several, the
// listener is told once per item but only one dialogue is pushed. An empty list does neither.
void FindItemController::ShowWhereToFind(const std::vector<std::shared_ptr<RewardEntry>>& missing) {
    if (missing.size() == 1) {
        ShowUpsellAndFind(targetCurrency, missing.front());
        return;
    }
    if (OnFind) {
        for (const std::shared_ptr<RewardEntry>& entry : missing) {
            OnFind(targetCurrencyList, entry);
        }
    }
    // One dialogue with the items as its row.
    if (!missing.empty() && UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(targetCurrencyList, missing);
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

// --- the screen -------------------------------------------------------------------------------------------

Engine::Routine FindItemController::PushRoutine(InfoPtr info) {
    // Each key that is missing puts its field back to a default, so nothing of an earlier push is
    // carried over: without a store index the field is -1, without a callback it is empty. A push
    // with no parameters at all leaves the fields as they are.
    if (info) {
        targetItem = Read<std::shared_ptr<RewardEntry>>(*info, targetCurrency, nullptr);
        targetItemsList = Read<std::vector<std::shared_ptr<RewardEntry>>>(*info, targetCurrencyList, {});
        conversions = Read<std::vector<FindUpsellConversion>>(*info, convertCosts, {});
        multiConvert = conversions.size() > 1;
        OnFinishConvert = Read<Finished>(*info, finishCallback, nullptr);
        skipConvert = Read<bool>(*info, skipCurrencyConvert, false);
        storeIndex = Read<int>(*info, storeIndexKey, -1);
        noRedirect = Read<bool>(*info, infoNoRedirectSection, false);
        mCurrentWrestler = Read<std::shared_ptr<CharacterItem>>(*info, infoCurrentWrestler, nullptr);
    }
    // The contents are laid out before the base class goes on with the push.
    Populate();
    co_await PopupContentScreen::PushRoutine(info);
}

// The base class's PostPush is not called here but at the end of the routine, which first waits
// for the list.
void FindItemController::PostPush() {
    StartRoutine(PostPushWhenListed());
}

Engine::Routine FindItemController::PostPushWhenListed() {
    // The popup finishes opening once the where-to-get list is ready.
    while (isWaitingOnRedirectLink) {
        co_await Engine::NextFrame{};
    }
    if (targetItem) {
        // Counted only after the wait above; during it the list may still be filling.
        const int links = redirectList ? redirectList->LINK_COUNT() : 0;
        Engine::Journey::Log("finditem open " + targetItem->GetItemID() + " owned " +
                             std::to_string(OwnCount(*targetItem)) + " links " + std::to_string(links));
        if (redirectList) {
            for (const std::string& link : redirectList->LinkNames()) {
                Engine::Journey::Log("finditem link " + link);
            }
        }
    }
    PopupContentScreen::PostPush();
}

void FindItemController::OnFocus() {
    // The owned count may have changed while another screen was in front, so it is read again;
    // true asks the list to keep its position.
    Describe(true);
    PopupContentScreen::OnFocus();
    // The title strip takes the dialogue for the screen it is showing.
    if (TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController::Instance()->ShowScreenName = kShortName;
    }
}

// Closing without a finished conversion counts as a refusal, so a waiting caller gets false. The
// field is emptied before the call: a callback that closes the dialogue again is not run twice,
// and one already taken by ConvertCurrency is not called here at all.
void FindItemController::CloseScreen() {
    if (Finished done = std::exchange(OnFinishConvert, nullptr)) {
        done(false);
    }
    PopupContentScreen::CloseScreen();
}

int FindItemController::OwnCount(const RewardEntry& item) {
    const QFResourceData* resources = Economy::Resources();
    const std::string id = item.GetItemID();
    // Weapons are counted in their own store; every other id is looked up as a currency balance.
    if (item.ItemRewarded && item.ItemRewarded->Weapon) {
        return resources ? resources->GetWeaponAmount(id) : 0;
    }
    // The count shown for this boost is one above its balance: a balance of 0 shows 1 and a
    // balance of 2 shows 3.
    return Balance(id) + (id == kCityWorkerBoost ? 1 : 0);
}

int FindItemController::HealthPackCapIncrease(float ratio) {
    // Written as a negated comparison so that NaN is caught too; "ratio <= 0" would let it through
    // to the division.
    if (!(ratio > 0.0f)) {
        Engine::Debug::LogWarning("find item: the health pack bank ratio is not positive; the increase shows 0");
        return 0;
    }
    // The cast cuts the fraction: a ratio of 0.25 gives 4, and 0.3 gives 3 from 3.33.
    return static_cast<int>(1.0f / ratio);
}

void FindItemController::ClearAllButtons() {
    for (const auto* button : {&ButtonGoRoster, &ButtonGoLoot, &UnavailableGO, &ButtonGetMore, &ButtonFind}) {
        UIUtils::SetShown(*button, false);
    }
}

// Rebuilds the dialogue from the fields PushRoutine has set. Optional parts are hidden first and
// shown again by the step that needs them, so a second push does not keep parts of the one before.
void FindItemController::Populate() {
    selectedTabIndex = 0;
    ClearAllButtons();
    UIUtils::SetShown(Convert_Root, false);
    // While the find menu is locked the pushed setting is overruled: the where-to-get section
    // stays hidden, and Describe does not fill its list.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::FindMenu)) {
        noRedirect = true;
    }
    UIUtils::SetShown(redirectRoot, !noRedirect);
    UIUtils::SetShown(ItemNotAvailObject, false);
    UIUtils::DestroyChildren(SingleItemAttachPoint);
    UIUtils::DestroyChildren(ItemGrid_Root);
    // Cleared together with the objects destroyed above; MakeTabs appends, so leftovers would
    // shift each new tab's index.
    itemTileHolders.clear();
    itemTiles.clear();
    // With neither item, list nor conversion there is nothing to show. The labels are blanked and
    // the dialogue closes, which also answers a waiting caller with false.
    if (!targetItem && targetItemsList.empty() && conversions.empty()) {
        UIUtils::SetText(val_ItemName, std::string());
        UIUtils::SetText(val_ItemDesc, std::string());
        UIUtils::SetText(val_OwnLabel, std::string());
        UIUtils::SetText(val_OwnCount, std::string());
        SetTitle(OrvCore::OrvLocalization::Get("!!FIND_IT_INFORMATION"), false, -1, false);
        CloseScreen();
        return;
    }
    UIUtils::SetShown(ItemGrid_Root, !targetItemsList.empty());
    UIUtils::SetShown(SingleItemAttachPoint, targetItemsList.empty());
    scrollPos = 0;
    // The list comes before the single item: when both were pushed, targetItem only chooses the
    // tab that starts selected.
    if (!targetItemsList.empty()) {
        MakeTabs();
    } else if (targetItem) {
        if (SingleItemAttachPoint) {
            if (ItemTileScript* tile = ItemTileScript::CreateItemTile(SingleItemAttachPoint->transform())) {
                tile->Populate(targetItem, ItemNumberOrientation::Below, OwnCount(*targetItem), nullptr, true,
                               true);
                itemTiles.emplace_back(tile);
            }
        }
        Describe();
        UpdateConvertDisplay(0);
        SetTitle(OrvCore::OrvLocalization::Get("!!FIND_IT_INFORMATION"), false, -1, false);
    }
    if (itemScroller) {
        itemScroller->SetHorizontalNormalizedPosition(scrollPos);
        // The earlier routine is stopped so that two fills do not leave two of them setting the
        // position.
        StopRoutine(scroll_);
        scroll_ = StartRoutine(ScrollToPosition());
    }
}

// Populate sets the position at once, which may be before the scroller is active on screen. This
// waits for that and sets it again.
Engine::Routine FindItemController::ScrollToPosition() {
    while (itemScroller && !itemScroller->gameObject()->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
    if (itemScroller) {
        itemScroller->SetHorizontalNormalizedPosition(scrollPos);
    }
}

void FindItemController::MakeTabs() {
    const int count = int(targetItemsList.size());
    // The row is as wide as the grid; more tabs than fit at full size share it.
    const float width = 800.0f;
    // Four tabs would get 200 each and are held to 170, or 160 wide after the gap of 10; eight
    // tabs get a step of 100 and a width of 90. The inner max keeps an empty list from dividing by
    // zero.
    const float step = std::min(170.0f, width / float(std::max(count, 1)));
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<RewardEntry>& item = targetItemsList[std::size_t(i)];
        // Matched by id, because the pushed item may be a different object from the list's entry;
        // of two entries with the same id the later one wins. The scroll position runs from 0 to
        // 1: in a row of five, index 2 gives 0.5 and index 4 gives 1.
        if (targetItem && item && item->GetItemID() == targetItem->GetItemID()) {
            start = i;
            scrollPos = count > 1 ? float(i) / float(count - 1) : 0.0f;
        }
        // Without a grid no tabs are made, but the loop goes on so that the start item is still
        // found.
        if (!ItemGrid_Root) {
            continue;
        }
        // The row is centred on 0: four tabs at a step of 170 stand at -255, -85, 85 and 255.
        auto* tab = FindItemItemTile::Create(ItemGrid_Root->transform(), i, (float(i) - float(count - 1) / 2.0f) * step,
                                             step - 10.0f);
        itemTileHolders.emplace_back(tab);
        ItemTileScript* tile = tab->AttachItem();
        if (tile && item) {
            // The tile's callback tests this reference, since a tap may arrive after the dialogue
            // has gone.
            Engine::Ref<FindItemController> self(this);
            tile->Populate(item, ItemNumberOrientation::Below, OwnCount(*item),
                           [self](Engine::GameObject* tapped) {
                               if (self) {
                                   self->OnClickItemAsTab(tapped);
                               }
                           },
                           true, true);
        }
        itemTiles.emplace_back(tile);
    }
    // The start tab is chosen through the same method as a tap, so both go through the same steps.
    if (start < int(itemTiles.size()) && itemTiles[std::size_t(start)]) {
        OnClickItemAsTab(itemTiles[std::size_t(start)]->gameObject());
        return;
    }
    // No tile template: the start item is described all the same.
    targetItem = start < count ? targetItemsList[std::size_t(start)] : nullptr;
    Describe();
    SelectTab(start);
}

void FindItemController::OnClickItemAsTab(Engine::GameObject* tile) {
    const ItemTileScript* script = tile ? tile->GetComponent<ItemTileScript>() : nullptr;
    // An object without a tile script, or a tile without an entry, leaves the present choice as it
    // is.
    if (!script || !script->rewardEntry) {
        return;
    }
    targetItem = script->rewardEntry;
    Describe();
    int index = 0;
    for (int i = 0; i < int(targetItemsList.size()); ++i) {
        // Compares pointers and not ids, so two entries for the same item are still told apart. If
        // none matches, tab 0 is selected.
        if (targetItemsList[std::size_t(i)] == targetItem) {
            index = i;
        }
    }
    SelectTab(index);
}

// Marks the one tab and clears the rest, then shows the conversion of the same index. The stored
// index is what OnClickConvert reads later. With no tabs made, the conversion panel is still
// updated.
void FindItemController::SelectTab(int index) {
    for (int i = 0; i < int(itemTileHolders.size()); ++i) {
        if (FindItemItemTile* tab = itemTileHolders[std::size_t(i)].Get()) {
            if (i == index) {
                tab->SelectItem();
            } else {
                tab->UnselectItem();
            }
        }
    }
    UpdateConvertDisplay(index);
    selectedTabIndex = index;
}

void FindItemController::OnClickWeaponChache() {
    StoreFeatureHooks::EnsureInstalled();
    // An empty hook means the tap does nothing.
    if (StoreFeatureHooks::openWeaponCache) {
        StoreFeatureHooks::openWeaponCache();
    }
}

// Writes what depends on targetItem. It runs again on each tab change, focus and finished
// conversion, so the parts used only for car parts are switched off first and then turned on if
// needed. Without an item the texts stay as they are.
void FindItemController::Describe(bool keepPosition) {
    if (!targetItem) {
        return;
    }
    UIUtils::SetText(val_ItemName, targetItem->GetItemName());
    SetTitle(std::string(), false, -1, false);
    UIUtils::SetShown(ButtonWeaponCache, false);
    UIUtils::SetShown(weaponDescRoot, false);
    std::string ownLabel = OrvCore::OrvLocalization::Get("!!GEAR_ITEM_COUNT");
    // The count has a label of its own, so the placeholder is cut out of this text rather than
    // filled.
    Engine::ReplaceAll(ownLabel, "<amount>", "");
    UIUtils::SetText(val_OwnLabel, ownLabel);
    if (IsCarPart(*targetItem)) {
        // A part is described by what it does at level 1, and the cache holds the player's parts.
        SetTitle(targetItem->GetItemName(), false, -1, false);
        StoreFeatureHooks::EnsureInstalled();
        // The button is left out while the roster hub screen is open.
        UIUtils::SetShown(ButtonWeaponCache, !ScreenOpen(StoreFeatureHooks::rosterHubScreen.c_str()));
        UIUtils::SetShown(weaponDescRoot, true);
        UIUtils::SetText(val_EffectList, WeaponItem(targetItem->GetItemID(), 1.0f, -1, false).GetAllEffectDescriptions());
        // For a car part the effect list takes the place of the plain description; the other
        // branch brings the description back after a part was shown.
        UIUtils::SetShown(val_ItemDesc, false);
    } else {
        UIUtils::SetShown(val_ItemDesc, true);
    }
    std::string description = targetItem->ItemRewarded ? targetItem->ItemRewarded->GetItemDescription() : std::string();
    // The health pack's text is a template filled from the settings, the currency row and the
    // player's capacity. With a bank ratio of 0.25, for example, "<cap_increase>" becomes 4.
    if (targetItem->GetItemID() == "HealthPack") {
        const float ratio = MiscParams::HasInstance() ? MiscParams::HealthPackBankRatio() : 0.0f;
        const int increase = HealthPackCapIncrease(ratio);
        const CurrencyData* row = CurrencyDataManager::Instance().GetData("HealthPack", true);
        const QFResourceData* resources = Economy::Resources();
        description = OrvCore::OrvLocalization::Get("!!CURRENCY_HEALTHPACK_DESC");
        Engine::ReplaceAll(description, "<heal_value>", std::to_string(MiscParams::HealthPackHealAmount()));
        Engine::ReplaceAll(description, "<regenerate_duration>",
                           std::to_string(row ? row->RegenerationTimeInMin() : 0) +
                               OrvCore::OrvLocalization::Get("!!MIN_ABBREV"));
        Engine::ReplaceAll(description, "<current_max_cap>",
                           std::to_string(resources ? resources->GetHealthPackCapacity() : 0));
        Engine::ReplaceAll(description, "<max_cap>",
                           std::to_string(MiscParams::HasInstance() ? MiscParams::HealthPackBankMax() : 0));
        Engine::ReplaceAll(description, "<cap_increase>", std::to_string(increase));
        Engine::ReplaceAll(description, "<cap_increase_base>",
                           std::to_string(ratio > 0.0f ? static_cast<int>((1.0f / ratio) * ratio) : 0));
    }
    if (!IsCarPart(*targetItem)) {
        UIUtils::SetText(val_ItemDesc, description);
    }
    UIUtils::SetText(val_OwnCount,
                     "<size=66%><voffset=.25em>x</voffset></size>" + std::to_string(OwnCount(*targetItem)));
    // The list fills only where it is shown: a hidden one would never finish.
    if (redirectList && !noRedirect) {
        redirectList->Populate(targetItem->GetItemID(), keepPosition);
        // Holds back PostPushWhenListed until ListWait clears it.
        isWaitingOnRedirectLink = true;
        // A quick change of tab starts a new fill, so the old wait is stopped and one routine is
        // left watching the list.
        StopRoutine(listWait_);
        listWait_ = StartRoutine(ListWait());
    }
}

// Waits for the list to finish filling and then settles what is shown by its number of links. The
// flag is cleared at the end, so the popup finishes opening with these parts already set.
Engine::Routine FindItemController::ListWait() {
    while (redirectList && redirectList->IsPopulating()) {
        co_await Engine::NextFrame{};
    }
    const int links = redirectList ? redirectList->LINK_COUNT() : 0;
    UIUtils::SetShown(ItemNotAvailObject, links == 0);
    // A list without links stays only when there is no conversion: with 0 links and a conversion
    // on offer the section goes, with 0 links and none it remains.
    UIUtils::SetShown(redirectRoot, !noRedirect && (links > 0 || conversions.empty()));
    isWaitingOnRedirectLink = false;
}

// Asks the store row what the needed amount costs; without a row the cost is 0.
int FindItemController::ConvertCost(const FindUpsellConversion& conversion) {
    return conversion.storeData ? conversion.storeData->GetFromAmount(conversion.amountNeeded) : 0;
}

void FindItemController::UpdateConvertDisplay(int index) {
    // The row of tabs can be longer than the list of conversions, or there may be none; a tab
    // without a conversion hides the panel.
    if (conversions.empty() || index < 0 || index >= int(conversions.size())) {
        UIUtils::SetShown(Convert_Root, false);
        return;
    }
    const FindUpsellConversion& c = conversions[std::size_t(index)];
    UIUtils::SetShown(Convert_Root, true);
    const int cost = ConvertCost(c);
    std::string text = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERT_FIND");
    Engine::ReplaceAll(text, "<currency_from_amount>", std::to_string(cost));
    // A boost's amount is a duration: it reads as a countdown.
    const InventoryItem* target = targetItem ? targetItem->ItemRewarded.get() : nullptr;
    Engine::ReplaceAll(text, "<currency_to_amount>",
                       target && target->ItemType == InventoryItemType::Boost
                           ? OrvCore::BuildSeasonDaysString(targetItem->GetItemCount())
                           : std::to_string(c.amountNeeded));
    // Each placeholder ends in its own bracket, so "<currency_from>" does not match inside
    // "<currency_from_amount>" and the order of the replacements does not matter.
    Engine::ReplaceAll(text, "<currency_from>", c.storeData ? CurrencyNameOf(c.storeData->CurrencyConvertFrom) : "");
    Engine::ReplaceAll(text, "<currency_to>", c.storeData ? CurrencyNameOf(c.storeData->CurrencyConvertTo) : "");
    UIUtils::SetText(ConvertDescription, text);
    // This runs on each tab change, so the previous tile has to go before the new one is made.
    UIUtils::DestroyChildren(convertItemTileRoot);
    if (convertItemTileRoot && targetItem) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(convertItemTileRoot->transform())) {
            tile->Populate(targetItem, ItemNumberOrientation::ConvertFind, c.amountNeeded, nullptr, true, true);
        }
    }
    // The label gets the hard currency balance along with the cost, the same pair that
    // OnClickConvert compares.
    UIUtils::SetText(convertPriceLabel, UIButtonArt::FormatPriceText(cost, Balance("HardCurrency")));
    const CurrencyData* from =
        c.storeData ? CurrencyDataManager::Instance().GetData(c.storeData->CurrencyConvertFrom, true)
                    : nullptr;
    if (convertCurrencyIcon && from && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            from->IconTexture(), convertCurrencyIcon.Get(), {}, {}, false, true, {}, 0.15f);
    }
    // The gems a conversion spends stay in sight on the frame.
    CreateResourceBar("HardCurrency");
}

void FindItemController::OnClickConvert() {
    // multiConvert is set at the push and stays true when finished conversions have cut the list
    // to one; the selected tab then still gives the index. A push with a single conversion uses 0
    // whatever the tab.
    const int index = multiConvert ? selectedTabIndex : 0;
    if (index < 0 || index >= int(conversions.size())) {
        return;
    }
    // A copy, not a reference: FinishConvert erases from the list while this conversion is still
    // in use.
    const FindUpsellConversion c = conversions[std::size_t(index)];
    const int cost = ConvertCost(c);
    // A balance equal to the cost is enough: with a cost of 50, holding 49 opens the purchase
    // prompt and holding 50 converts.
    if (Balance("HardCurrency") < cost) {
        std::string action = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERSION_ACTION");
        std::string target = c.storeData ? CurrencyNameOf(c.storeData->CurrencyConvertTo) : std::string();
        // A package whose target has no currency row is named by the package itself, but only when
        // it is the sole conversion.
        if (target.empty() && c.storeData && conversions.size() == 1) {
            target = c.storeData->Name;
        }
        Engine::ReplaceAll(action, "<currency>", target);
        Engine::Ref<FindItemController> self(this);
        // Kept as a function so that it can be shown now or held back. Its callback starts
        // OnClickConvert afresh, which reads the balance and the cost again before converting.
        auto prompt = [self, action, cost] {
            CurrencyPrompts::ShowHardCurrencyPurchasePrompt(
                {}, action, cost,
                [self] {
                    if (self) {
                        self->OnClickConvert();
                    }
                },
                "!!BUY", {}, {}, kProposal);
        };
        if (multiConvert) {
            prompt();
        } else {
            // A prompt still waiting from an earlier tap is dropped, so repeated taps end in one
            // prompt.
            StopRoutine(hardCurrencyPrompt_);
            hardCurrencyPrompt_ = StartRoutine(ShowHardCurrencyPromptWhenFree(std::move(prompt)));
        }
        return;
    }
    if (c.storeData) {
        // Reported when the player accepts, before the server has answered; a refusal does not
        // take it back.
        if (auto* analytics = QFAnalyticsManager::IfPresent()) {
            const QFAnalyticsManager::StoreRow reported{c.storeData->ID(), c.storeData->CurrencyConvertFrom, cost, {}};
            analytics->TrackProposal_Gold(
                &reported,
                QFAnalyticsManager::ProposalContext{QFAnalyticsManager::ProposalLocationType::store,
                                                    QFAnalyticsManager::ProposalContext::descStore},
                QFAnalyticsManager::ProposalActionType::accept, storeIndex, {}, {}, {}, {});
        }
    }
    ConvertCurrency(c);
}

Engine::Routine FindItemController::ShowHardCurrencyPromptWhenFree(std::function<void()> prompt) {
    // A pack offer on screen would sit over the prompt; it comes once the offer has gone.
    while (ScreenOpen(StorePackOfferPopup::kShortName)) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::NextFrame{};
    // Emptied before the prompt runs, so a tap on convert that follows from it does not try to
    // stop this routine, which is still running.
    hardCurrencyPrompt_ = {};
    prompt();
}

void FindItemController::ConvertCurrency(const FindUpsellConversion& c) {
    // Taken before FinishConvert shortens the list, because it tells whether this was the last
    // conversion. With two left the first one sees 2 and the dialogue stays; the next sees 1 and
    // ends it.
    const std::size_t count = conversions.size();
    Engine::Ref<FindItemController> self(this);
    const auto finish = [self, count](bool success) {
        // When other conversions remain, a refusal reports nothing and leaves the dialogue open
        // for another try. For the last one, success and refusal alike are reported and close it.
        if (!self || count != 1) {
            return;
        }
        // The caller hears once, from the last conversion, and the dialogue goes.
        if (Finished done = std::exchange(self->OnFinishConvert, nullptr)) {
            done(success);
        }
        self->CloseScreen();
    };
    // With this flag no request is sent: the player's confirmation alone counts as success.
    if (skipConvert) {
        FinishConvert(c);
        finish(true);
        return;
    }
    if (!c.storeData) {
        return;
    }
    // The conversion is captured by value, since the list can change before the answer comes.
    UpsellUtils::Send(c.storeData->ID(), c.amountNeeded, [self, c, finish](bool success) {
        if (!self) {
            return;
        }
        if (success) {
            self->FinishConvert(c);
        } else {
            OrvDebug::LogCriticalError("convert currency Fail");
        }
        finish(success);
    });
}

// Takes a finished conversion out of a row of several and moves on to the next item. A sole
// conversion is left alone, because the dialogue closes right after it.
void FindItemController::FinishConvert(const FindUpsellConversion& conversion) {
    if (conversions.size() < 2 ||
        std::find(conversions.begin(), conversions.end(), conversion) == conversions.end()) {
        return;
    }
    const std::size_t index = std::size_t(std::clamp(selectedTabIndex, 0, int(conversions.size()) - 1));
    // Kept before the erase, as it is needed below to find the item's tab.
    const std::shared_ptr<RewardEntry> done = conversions[index].rewardEntry;
    conversions.erase(conversions.begin() + std::ptrdiff_t(index));
    // The done item's tab goes with it.
    const auto at = std::find(targetItemsList.begin(), targetItemsList.end(), done);
    if (at != targetItemsList.end()) {
        const std::size_t tab = std::size_t(at - targetItemsList.begin());
        // The item, its tab and its tile are removed at the same index, so the three lists keep
        // matching: when tab 1 of three goes, the former tab 2 answers to index 1. The size checks
        // cover a row for which no tabs were made.
        targetItemsList.erase(at);
        if (tab < itemTileHolders.size()) {
            if (FindItemItemTile* holder = itemTileHolders[tab].Get()) {
                Engine::Object::Destroy(holder->gameObject());
            }
            itemTileHolders.erase(itemTileHolders.begin() + std::ptrdiff_t(tab));
        }
        if (tab < itemTiles.size()) {
            itemTiles.erase(itemTiles.begin() + std::ptrdiff_t(tab));
        }
    }
    // The first remaining item is next. Without a list the first remaining conversion supplies it.
    targetItem = !targetItemsList.empty() ? targetItemsList.front()
                 : !conversions.empty()    ? conversions.front().rewardEntry
                                           : nullptr;
    // The same pair of steps as for a tapped tab: first the texts for the new item, then its tab
    // and conversion, so that all of them show the same item.
    Describe();
    int selected = 0;
    for (int i = 0; i < int(targetItemsList.size()); ++i) {
        if (targetItemsList[std::size_t(i)] == targetItem) {
            selected = i;
        }
    }
    SelectTab(selected);
}
