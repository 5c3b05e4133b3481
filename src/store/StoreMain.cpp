/*
 * Runs the store screen: it takes the tab to open from the push parameters, fills that tab's list
 * with tiles, and sends taps on the tiles to the confirmation screens. PushRoutine records the tab
 * and InitRoutine waits until the screen is shown; from there SetupTab starts SetupRoutine, which
 * builds or reuses the list and ends in Finish. While settingUpTab is up, tab changes are refused,
 * so each way out of a set-up has to lower it. Built tiles stay with their tab and are reused
 * until rePopulateOffers asks for a rebuild. Work that finishes later, such as tweens, server
 * replies and popups, holds the screen through an Engine::Ref and does nothing once it is gone.
 */
#include "store/StoreMain.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/SceneFlowManager.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/BottomMenuController.h"
#include "navigation/HomeHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/tutorial/TutorialHooks.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreDataManager.h"
#include "store/StoreOfferTile.h"
#include "store/StorePackOfferPopup.h"
#include "store/StoreTiles.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Finish starts the second block once the first is complete, provided the second is neither
// complete nor active.
constexpr const char* kTutorialAfter = "KartUnlockPostRace";
constexpr const char* kTutorialStore = "KartUnlockStore";

// Null while there is no UIManager, so callers test the pointer before using it.
UIManager* Screens() { return UIManager::HasInstance() ? UIManager::Instance() : nullptr; }

std::string TabName(StoreMain::TabType tab) {
    for (const auto& member : Engine::EnumTraits<StoreMain::TabType>::members) {
        if (member.value == tab) {
            return std::string(member.name);
        }
    }
    return "None";
}

// Turns a tab into its place in the per-tab arrays: the tab with value 1 has index 0. A value of 0
// gives -1, which ValidTab refuses, so check with ValidTab before using the result as a subscript.
int IndexOf(StoreMain::TabType tab) { return int(tab) - 1; }

bool ValidTab(StoreMain::TabType tab) {
    const int index = IndexOf(tab);
    return index >= 0 && index < StoreMain::kTabCount;
}

// The amounts are passed in rather than read from the row, because a cash tile may show the count
// of the pack it replaces.
void LogTile(const StoreData& row, int gives, int cost) {
    Engine::Journey::Log("store tile " + row.ID() + " gives " + std::to_string(gives) + " " + row.CurrencyConvertTo +
                         " cost " + std::to_string(cost) + " " + row.CurrencyConvertFrom);
}

} // namespace

// --- static entry points ---------------------------------------------------------------------------------

bool StoreMain::IsStoreMenuActive() {
    // True just while the store is the top screen; a modal pushed over it makes this false, though
    // GetStoreScreen may still find the store beneath.
    UIScreen* top = Screens() ? Screens()->TopScreen() : nullptr;
    return top && top->m_PrefabShortName == kShortName;
}

bool StoreMain::IsStoreMenuActiveInTheBackground() { return GetStoreScreen() != nullptr; }

StoreMain* StoreMain::GetStoreScreen() { return Screens() ? Screens()->TryGetScreen<StoreMain>() : nullptr; }

// Opens the store through the bottom menu instead of pushing the screen itself, and does nothing
// without that menu. PushRoutine reads both values back by type, so they must go in as TabType and
// OfferSortType; an int under the tab key would end in its fallback to Gold.
void StoreMain::Show(TabType tab, OfferSortType sort) {
    if (!BottomMenuController::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kTabKey, tab);
    info->Add(kSortKey, sort);
    BottomMenuController::Instance()->OnClickButtonScreenInfo(MenuType::Store, info, kShortName);
}

void StoreMain::OpenTab(const std::string& tabName) {
    if (StoreMain* store = GetStoreScreen()) {
        store->OnClickTab(tabName);
    }
}

// Has an effect just while a store screen exists. OnLostFocus lowers the same flag, so a request
// made before the focus goes is dropped; make it while the store is in the background.
void StoreMain::RepopulateOnFocus(bool flag) {
    if (StoreMain* store = GetStoreScreen()) {
        store->rePopulateOffers = flag;
    }
}

// The four numbers are the parts of one span, not totals: 26 hours and 5 minutes left gives 1 day,
// 2 hours, 5 minutes and 0 seconds. Use the return value to learn whether time is left; an end
// date equal to the server's present time counts as over.
bool StoreMain::GetTimeLeft(const Engine::DateTime& endDate, int& days, int& hours, int& minutes, int& seconds) {
    const Engine::TimeSpan span = endDate - OrvCore::RJUtils::ServerTimeUtc();
    days = span.Days();
    hours = span.Hours();
    minutes = span.Minutes();
    seconds = span.Seconds();
    return span.Ticks() > 0;
}

// Looks at the offer's own end date first, then, for a magnet offer, at a second window that runs
// from the player's interaction. A magnet offer that ended 10 minutes ago, was touched 20 minutes
// ago and has a DurationInMin of 60 gives -600 at first, then 2400 and true. An offer without an
// end date returns false with 0, even a magnet one. On other false results seconds may be
// negative.
bool StoreMain::GetTimeLeft(const OffersData* offer, double& seconds) {
    seconds = 0;
    if (!offer || !offer->EndDate) {
        return false;
    }
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    seconds = (*offer->EndDate - now).TotalSeconds();
    if (seconds > 0) {
        return true;
    }
    if (!offer->MagnetOffer) {
        return false;
    }
    if (!offer->OfferInteractedDate) {
        return false;
    }
    seconds = (offer->OfferInteractedDate->AddMinutes(offer->DurationInMin) - now).TotalSeconds();
    return seconds > 0;
}

std::string StoreMain::PriceText(int cost, const std::string& currencyId) {
    return UIButtonArt::FormatPriceText(cost, PlayerBalance(currencyId), false, {}, {}, false);
}

int StoreMain::GetNewOfferStackCount(int) { return OffersDataManager::Instance().GetOfferBadgeCount(); }

// Without player data the balance reads 0, so a price check then treats the player as having
// nothing.
int StoreMain::PlayerBalance(const std::string& currencyId) {
    if (!PlayerInfoScript::HasInstance()) {
        return 0;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(currencyId);
}

// --- tabs ------------------------------------------------------------------------------------------------

namespace {

// The tiles of a list that are still alive; a tile may have destroyed itself.
template <typename T> std::vector<T*> LiveTiles(const std::vector<Engine::Ref<T>>& list) {
    // The list passed in keeps its dead entries. The result holds plain pointers, so use it at
    // once and do not keep it across frames, when a tile may be destroyed.
    std::vector<T*> live;
    for (const auto& tile : list) {
        if (T* t = tile.Get()) {
            live.push_back(t);
        }
    }
    return live;
}

} // namespace

// Packs have a list of their own because AddHCOfferTiles empties the tab's main list after they
// are made; TabTiles would no longer find them.
std::vector<StoreCashTile*> StoreMain::PackTiles(TabType tab) const {
    return ValidTab(tab) ? LiveTiles(packTiles[std::size_t(IndexOf(tab))]) : std::vector<StoreCashTile*>{};
}

std::vector<StoreTile*> StoreMain::TabTiles(TabType tab) const {
    return ValidTab(tab) ? LiveTiles(tiles[std::size_t(IndexOf(tab))]) : std::vector<StoreTile*>{};
}

void StoreMain::OnClickTab(const std::string& name) {
    // The store opened in a match shows one list only: its tabs are not switched there.
    if (OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::FindInstance();
        flow && flow->InBattleScene()) {
        return;
    }
    // The name is matched without regard to case, then read as a number. "2" selects the tab with
    // value 2, whose list index is 1, while "2x" is refused because the parse stops before the end
    // of the text.
    TabType type = TabType::None;
    for (const auto& member : Engine::EnumTraits<TabType>::members) {
        if (Engine::EqualsIgnoreCase(member.name, name)) {
            type = member.value;
        }
    }
    if (type == TabType::None && !name.empty()) {
        char* end = nullptr;
        const long number = std::strtol(name.c_str(), &end, 10);
        if (end && *end == '\0' && number >= 0 && number <= kTabCount) {
            type = TabType(number);
        }
    }
    if (type == TabType::None) {
        Engine::Debug::LogWarning("StoreMain.OnClickTab: no tab is named " + name, this);
    }
    SelectTab(type, false);
}

// The order of the checks matters. A set-up under way refuses the call before anything changes.
// The offer badge is cleared before the same-tab test, so choosing Offers again still clears it.
// Before InitRoutine has raised initialized, the tab is just recorded, and the first set-up builds
// whichever tab is current by then.
void StoreMain::SelectTab(TabType type, bool selectCashTabIfEmpty) {
    if (settingUpTab) {
        return;
    }
    if (type == TabType::Offers) {
        OffersDataManager::Instance().ClearOfferBadgeCount();
        UpdateNewOfferStack();
    }
    if (type == currentTabType) {
        return;
    }
    currentTabType = type;
    if (initialized) {
        SetupTab(selectCashTabIfEmpty, true);
    }
}

void StoreMain::SetupUIElements(bool resetListToTop) { SetupTab(false, resetListToTop); }

// Gives one count to both places that show it, the button of tab 0 and the shared Stack_StoreOffer
// counter, so the two agree.
void StoreMain::UpdateNewOfferStack() {
    const int count = GetNewOfferStackCount();
    if (tabManager) {
        tabManager->SetStackCount(0, count, false);
    }
    StackCountManager::Instance().Set(StackCountType::Stack_StoreOffer, count);
}

// Raises settingUpTab and asks for the input lock before any fade starts, so a second tap during
// the fade cannot begin another set-up. The build itself is put into next, which runs at once or
// when the fade-out ends; it captures its arguments by value because this call may have returned
// by then.
void StoreMain::SetupTab(bool selectCashTabIfEmpty, bool resetListToTop) {
    settingUpTab = true;
    SetInputLocked(true, 0);
    Engine::Ref<StoreMain> self(this);
    const auto next = [self, selectCashTabIfEmpty, resetListToTop] {
        // A pop while the content faded out has ended the set-up.
        if (self && self->settingUpTab) {
            // A set-up still running is stopped first, so that two routines do not fill the same
            // list.
            self->StopRoutine(self->setupRoutine);
            self->setupRoutine = self->StartRoutine(self->SetupRoutine(selectCashTabIfEmpty, resetListToTop));
        }
    };
    // The list of another tab fades out before the new one is built.
    if (setupTabType != TabType::None && setupTabType != currentTabType && AnimateContentOutTween &&
        screenShown) {
        UITweenController::PlayThen(AnimateContentOutTween.Get(), this, next);
        return;
    }
    next();
}

// Finds the tab's content transform and scroll view on first use and keeps them; a kept reference
// that has become empty is looked up again. Returns null for an index out of range, or when the
// tab has no scroller object or no "Scroller/Content" child, and the methods that add tiles test
// for that.
Engine::Transform* StoreMain::ListRoot(int index) {
    if (index < 0 || index >= kTabCount) {
        return nullptr;
    }
    const std::size_t i = std::size_t(index);
    Engine::GameObject* parent = ScrollerParentObjects[i].Get();
    if (parent && !contentRoots[i]) {
        contentRoots[i].Reset(parent->transform()->Find("Scroller/Content"));
    }
    if (parent && !scrollRects[i]) {
        scrollRects[i].Reset(parent->GetComponentInChildren<Engine::ScrollRect>(true));
    }
    return contentRoots[i].Get();
}

// Reads just what ListRoot has stored, so it gives null for a tab that ListRoot has not yet
// visited. ScrollView works the same way, which is why SetupRoutine calls ListRoot before
// FinishSetup asks for the view.
Engine::Transform* StoreMain::ContentRoot(TabType tab) const {
    return ValidTab(tab) ? contentRoots[std::size_t(IndexOf(tab))].Get() : nullptr;
}

Engine::ScrollRect* StoreMain::ScrollView(TabType tab) const {
    return ValidTab(tab) ? scrollRects[std::size_t(IndexOf(tab))].Get() : nullptr;
}

// Builds or reuses the current tab's list, then hands over to FinishSetup. The tab is read once at
// the start, and the Offers branch compares it again after its wait. The first parameter is not
// used. An early exit must lower settingUpTab and release the input, or SelectTab would go on
// refusing tabs.
Engine::Routine StoreMain::SetupRoutine(bool, bool resetListToTop) {
    const TabType tab = currentTabType;
    const int index = IndexOf(tab);
    // Runs before the validity check on purpose: for no tab the index is -1, which matches no
    // scroller, so every list is hidden.
    for (int i = 0; i < kTabCount; ++i) {
        UIUtils::SetShown(ScrollerParentObjects[std::size_t(i)], i == index);
    }
    if (!ValidTab(tab)) {
        // Nothing to build for no tab; the screen stays usable.
        Engine::Debug::LogWarning("StoreMain: no tab to set up (" + TabName(tab) + ")", this);
        settingUpTab = false;
        SetInputLocked(false, 0);
        co_return;
    }
    // Called for what it stores, not for its result: the scroll view it finds is needed later even
    // when the tab is not rebuilt.
    ListRoot(index);
    auto& list = tiles[std::size_t(index)];
    // An offer tile whose offer ran out has gone by itself.
    std::erase_if(list, [](const Engine::Ref<StoreTile>& tile) { return !tile; });
    // A tab that has its tiles is shown as it is, unless a rebuild was asked for.
    const bool rebuild = list.empty() || rePopulateOffers;
    bool listBuilt = false;
    if (rebuild) {
        DestroyTabTiles(index);
        switch (tab) {
        case TabType::Gold:
            AddCurrencyConversionItems(index);
            break;
        case TabType::Cash:
            // The packs go first. AddCurrencyPackItems destroys what is under the list root and
            // restarts the tile list, so advert tiles placed there earlier would be lost.
            AddCurrencyPackItems(index, false);
            AddAdvertTiles(index);
            listBuilt = true;
            break;
        case TabType::Offers: {
            if (grabBagTest) {
                GrabBagManager::Instance().InitiateTest();
            } else {
                // The bags bought with a currency, as the server chooses them for the store; the
                // answer is used only while the Offers tab is still the one shown, whatever its
                // success.
                auto answered = std::make_shared<bool>(false);
                // The flag lives in a shared pointer because the answer may arrive after this
                // routine has been stopped, when a local variable would no longer exist.
                GrabBagManager::Instance().RequestPurchasableBags(
                    GrabBagManager::Currency, [answered](bool) { *answered = true; }, true);
                co_await Engine::WaitUntil{[answered] { return *answered; }};
            }
            if (currentTabType != TabType::Offers) {
                // The tab changed meanwhile: this set-up gives way, so the screen neither keeps
                // refusing tabs nor keeps the input locked, and the tab now selected is set up.
                settingUpTab = false;
                SetInputLocked(false, 0);
                if (ValidTab(currentTabType)) {
                    setupRoutine = {}; // this routine ends here; the new set-up must not stop it
                    SetupTab(false, resetListToTop);
                }
                co_return;
            }
            // The bags are laid out before the offers because FillOffers looks at mGrabBagTiles to
            // decide whether the tab is bare enough for the featured packs. The call does nothing
            // unless rePopulateOffers is up, and it lowers that flag.
            RefreshGrabBagTiles(false, false);
            listBuilt = FillOffers(index);
            break;
        }
        default:
            break;
        }
    }
    // Packs are counted from their own list because they have left the main one. A Cash tab with 6
    // packs, 1 currency offer and 2 advert tiles has 3 entries in list and 6 in packTiles, so 9
    // are logged.
    const std::size_t shown =
        list.size() + PackTiles(tab).size() + (tab == TabType::Offers ? mGrabBagTiles.size() : 0);
    Engine::Journey::Log("store tab " + TabName(tab) + " tiles " + std::to_string(shown));
    if (tabManager) {
        tabManager->switchTabButtons(index, true, true);
    }
    FinishSetup(resetListToTop);
    UpdateNewOfferStack();
    // A list just built (the Cash tab, or an Offers tab that laid offers out) gives input back a
    // second later; a tab shown as it is, at once.
    SetInputLocked(false, listBuilt ? 1.0f : 0.0f);
    co_await Engine::NextFrame{};
}

// With a scroll to the top wanted, Finish is left to ScrollToTopRoutine, and settingUpTab stays up
// until that routine ends. Without one, or when the tab has no scroll view, the set-up finishes
// here.
void StoreMain::FinishSetup(bool resetListToTop) {
    if (resetListToTop && ScrollView(currentTabType)) {
        // A scroll already under way finishes the set-up when it ends.
        if (!scrollingToTop) {
            scrollRoutine = StartRoutine(ScrollToTopRoutine(), "ScrollToTop");
        }
        return;
    }
    Finish();
}

// A normalized position of 1 is the top of the list. The view is looked up after the frame's wait,
// so the tab current at that moment is the one moved. scrollingToTop is lowered last; if the
// routine is stopped midway it stays up, which is why PopRoutine resets it.
Engine::Routine StoreMain::ScrollToTopRoutine() {
    scrollingToTop = true;
    SetInputLocked(true, 0);
    co_await Engine::NextFrame{};
    if (Engine::ScrollRect* view = ScrollView(currentTabType)) {
        view->SetVerticalNormalizedPosition(1.0f);
    }
    SetInputLocked(false, 0);
    Finish();
    scrollingToTop = false;
}

// The common end of a set-up. The fade-in compares the current tab with setupTabType, so it has to
// come before that field is updated. If the screen is not shown yet, setupTabType keeps its old
// value, and a later set-up still sees the tab as new and fades it in.
void StoreMain::Finish() {
    if (screenShown) {
        if (currentTabType != setupTabType && AnimateContentInTween) {
            AnimateContentInTween->Play();
        }
        settingUpTab = false;
        setupTabType = currentTabType;
    } else {
        settingUpTab = false;
    }
    // Checked at the end of each finished set-up, so the store's tutorial block starts when the
    // tiles are in place. The two tests on that block keep a later set-up from starting it again.
    if (TutorialHooks::IsBlockComplete(kTutorialAfter) && !TutorialHooks::IsBlockComplete(kTutorialStore) &&
        !TutorialHooks::IsBlockActive(kTutorialStore)) {
        TutorialHooks::StartTutorialBlock(kTutorialStore, false);
    }
}

// The latest request wins, because the one still waiting is stopped. A lock followed by an unlock
// in the same frame therefore never takes hold, since even a request without delay waits for the
// next frame.
void StoreMain::SetInputLocked(bool locked, float delay) {
    StopRoutine(lockRoutine);
    lockRoutine = StartRoutine(InputLockRoutine(locked, delay));
}

// mInputLocked records whether this screen holds the lock. Comparing with it means two lock
// requests in a row call InputLock::Lock once, so one Unlock is enough to release it. Until the
// first-time tutorial is complete neither call is made and the record stays as it is.
Engine::Routine StoreMain::InputLockRoutine(bool locked, float delay) {
    if (delay > 0) {
        co_await Engine::WaitForSeconds{delay};
    } else {
        co_await Engine::NextFrame{};
    }
    if (TutorialHooks::IsFTUEComplete() && locked != mInputLocked) {
        mInputLocked = locked;
        if (locked) {
            InputLock::Lock();
        } else {
            InputLock::Unlock();
        }
    }
}

// Destroys the objects of both lists and empties them. Grab bag tiles are in neither list, so they
// outlive a rebuild and are updated in place by RefreshGrabBagTiles.
void StoreMain::DestroyTabTiles(int index) {
    for (const auto& tile : tiles[std::size_t(index)]) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tiles[std::size_t(index)].clear();
    // The packs left the list when the currency offers were laid out; a rebuild takes them too.
    for (const auto& pack : packTiles[std::size_t(index)]) {
        if (pack) {
            Engine::Object::Destroy(pack->gameObject());
        }
    }
    packTiles[std::size_t(index)].clear();
}

// Destroys the tiles that hold an offer, yet empties the whole list. Other tiles stay on screen
// without an entry here, so a caller must have them recorded elsewhere, as the packs are in
// packTiles.
void StoreMain::ClearOfferTiles(int index) {
    auto& list = tiles[std::size_t(index)];
    for (const auto& tile : list) {
        if (auto* offerTile = dynamic_cast<StoreOfferTile*>(tile.Get()); offerTile && offerTile->offersData) {
            Engine::Object::Destroy(offerTile->gameObject());
        }
    }
    list.clear();
}

// Fills the Gold tab with the rows marked both as conversions and for the currency store, and
// returns how many tiles it made. It gives 0 when the list or the template is absent. Rows that
// compare equal keep the order of the table, thanks to the stable sort.
int StoreMain::AddCurrencyConversionItems(int index) {
    std::vector<StoreData*> rows;
    for (StoreData* row : StoreDataManager::Instance().GetDatabase()) {
        if (row && row->ConversionStoreItem && row->ShowInCurrencyStore) {
            rows.push_back(row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const StoreData* a, const StoreData* b) { return a->CompareTo(b) < 0; });
    Engine::Transform* root = ListRoot(index);
    auto& list = tiles[std::size_t(index)];
    if (!root || !GoldTilePrefab) {
        Engine::Debug::LogWarning("StoreMain: the Gold tab has no list or no tile template", this);
        return 0;
    }
    // Places continue after whatever the list already holds. An emptied list gives three rows the
    // places 0, 1 and 2, and the analytics report the same numbers as the tiles carry.
    const int first = int(list.size());
    int position = 0;
    for (StoreData* row : rows) {
        // The pair holds the cost first and the benefit second, while the tile's set-up takes them
        // the other way round.
        const auto [cost, benefit] = row->GetCostAndBenefitCurrencyQuantities();
        StoreGoldTile* tile = Engine::Instantiate(GoldTilePrefab.Get(), root);
        tile->gameObject()->SetActive(true);
        tile->gameObject()->name = row->CurrencyConvertTo;
        Engine::Ref<StoreMain> self(this);
        tile->SetupForConversionItem(
            [self](StoreTile* t) {
                if (self) {
                    self->OnCurrencyConvertTileClicked(t);
                }
            },
            first + position, row->ID(), row->PackageImage, benefit, cost, row->ConversionBonusPercent,
            row->CurrencyConvertFrom, row->CurrencyConvertTo);
        list.emplace_back(tile);
        LogTile(*row, benefit, cost);
        ReportGoldProposal(*row, QFAnalyticsManager::ProposalActionType::load, first + position);
        ++position;
    }
    return position;
}

// Sends nothing when analytics are absent. The order is the pack's place among the listed packs,
// not its row in the table.
void StoreMain::ReportCashTile(const StoreData& row, QFAnalyticsManager::ProposalActionType action, int order) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    const QFAnalyticsManager::StoreRow reported{row.ID(), row.CurrencyConvertFrom, row.GetCostCurrencyQuantity(),
                                                row.ProductID_Google};
    analytics->TrackProposal_Cash(&reported,
                                  QFAnalyticsManager::ProposalContext{QFAnalyticsManager::ProposalLocationType::store,
                                                                      QFAnalyticsManager::ProposalContext::descStore},
                                  action, order, {}, {});
}

// Lays out the packs sold for real money, then the currency offers in front of them. With
// featuredOnly, as FillOffers calls it, just the rows meant for the featured tab are taken and the
// message about missing products is not shown. The return value counts packs and leaves out the
// offer tiles.
int StoreMain::AddCurrencyPackItems(int index, bool featuredOnly) {
    Engine::Transform* root = ListRoot(index);
    auto& list = tiles[std::size_t(index)];
    // Clears the root itself rather than the tile lists, so children that no list records go too.
    // Do not call this while the root holds tiles that must stay, such as grab bags on the Offers
    // tab.
    if (root) {
        for (Engine::Transform* child : root->children()) {
            Engine::Object::Destroy(child->gameObject());
        }
    }
    packTiles[std::size_t(index)].clear();
    // A currency offer whose package replaces a pack hides that pack while the offer qualifies; an
    // offer whose package the table no longer holds leaves the tab.
    RefreshActiveOffers();
    ReplaceHCPackagesIds.clear();
    StoreDataManager& table = StoreDataManager::Instance();
    // One pass does two jobs: it drops offers without a package and collects the packs that the
    // remaining offers replace. If an offer sells package B and B's ReplacePackageID is A, then A
    // goes into the list and its row is skipped below. The list of ids must be emptied beforehand,
    // or packs hidden by an earlier offer would stay hidden.
    std::erase_if(activeHCOffers, [this, &table](const ActiveOfferInfo& info) {
        const StoreData* package = info.offersData && !info.offersData->hardCurrencyPackageID.empty()
                                       ? table.GetData(info.offersData->hardCurrencyPackageID, true)
                                       : nullptr;
        if (!package) {
            return true;
        }
        if (!package->ReplacePackageID.empty()) {
            ReplaceHCPackagesIds.push_back(package->ReplacePackageID);
        }
        return false;
    });
    int listed = 0;
    if (root && CashTilePrefab) {
        const auto rows = table.GetActiveDataForCurrencyStore(OrvCore::RJUtils::ServerTimeUtc());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            StoreData* row = rows[i];
            if (!row || row->ConversionStoreItem || (featuredOnly && !row->ShowInFeaturedTab) ||
                std::find(ReplaceHCPackagesIds.begin(), ReplaceHCPackagesIds.end(), row->ID()) !=
                    ReplaceHCPackagesIds.end()) {
                continue;
            }
            // A row that replaces another shows the old pack's values beside its own. With 100
            // coins at price 10 replaced by 150 coins at price 8, count is 100, saleCount 150 and
            // replacedPrice 10, so both sale and discount are true. A row that replaces nothing
            // has 0 for saleCount and replacedPrice, and both flags are false.
            const StoreData* replaced =
                row->ReplacePackageID.empty() ? nullptr : table.GetData(row->ReplacePackageID, true);
            const int count = replaced ? replaced->CurrencyCountTo : row->CurrencyCountTo;
            const int saleCount = replaced ? row->CurrencyCountTo : 0;
            const int replacedPrice = replaced ? replaced->PriceInUSD : 0;
            const bool sale = count < saleCount;
            const bool discount = replacedPrice > 0 && row->PriceInUSD < replacedPrice;
            StoreCashTile* tile = Engine::Instantiate(CashTilePrefab.Get(), root);
            tile->gameObject()->SetActive(true);
            // The sibling index follows the row's place in the table, skipped rows included, while
            // listed counts the tiles made. If the second of three rows is skipped, the other two
            // get sibling indexes 0 and 2 but places 0 and 1.
            tile->transform()->SetSiblingIndex(int(i));
            tile->Setup(nullptr, listed, row->ID(), row->PackageImage, count, false, sale, discount, saleCount,
                        row->EndDate(), row->PriceInUSD, replacedPrice);
            list.emplace_back(tile);
            packTiles[std::size_t(index)].emplace_back(tile);
            LogTile(*row, tile->GetCurrencyCount(), row->GetCostCurrencyQuantity());
            ReportCashTile(*row, QFAnalyticsManager::ProposalActionType::load, listed);
            ++listed;
        }
    } else {
        Engine::Debug::LogWarning("StoreMain: the Cash tab has no list or no tile template", this);
    }
    // Has to follow the packs: it empties the tab's main list, and its tiles take the first
    // sibling places, pushing the packs back.
    AddHCOfferTiles(index);
    // The message is for a full Cash list that came out empty on a shown screen.
    // showingNoProductMessage stays up until the popup's callback lowers it, so building the tab
    // again meanwhile does not stack a second popup.
    if (!featuredOnly && listed == 0 && screenShown && !showingNoProductMessage &&
        OrvCore::SimplePopupController::HasInstance()) {
        showingNoProductMessage = true;
        Engine::Ref<StoreMain> self(this);
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!PURCHASE_NO_PRODUCTS_TITLE"),
            OrvCore::OrvLocalization::Get("!!PURCHASE_NO_PRODUCTS_BODY"), [self] {
                if (self) {
                    self->showingNoProductMessage = false;
                }
            });
    }
    return listed;
}

// The kept entries hold pointers into the offers table, so they are looked up again by offerId
// before use. Entries whose offer the table no longer has are dropped from both lists.
void StoreMain::RefreshActiveOffers() {
    OffersDataManager& offers = OffersDataManager::Instance();
    for (auto* list : {&activeOffers, &activeHCOffers}) {
        for (ActiveOfferInfo& info : *list) {
            info.offersData = offers.GetData(info.offerId);
        }
        std::erase_if(*list, [](const ActiveOfferInfo& info) { return !info.offersData; });
    }
}

void StoreMain::AddHCOfferTiles(int index) {
    // The list starts again here: the packs just made stay under the root but leave the list, so
    // the offer tiles count their places from 0 and the advert tiles follow them.
    ClearOfferTiles(index);
    std::vector<OffersData*> offers;
    for (const ActiveOfferInfo& info : activeHCOffers) {
        if (info.offersData) {
            offers.push_back(info.offersData);
        }
    }
    // The sorted position p becomes the tile's sibling place. UpdateSchedule runs before the dates
    // are read, so the tile is given the dates as they stand after the update.
    std::sort(offers.begin(), offers.end(),
              [](const OffersData* a, const OffersData* b) { return a->CompareTo(b) < 0; });
    for (std::size_t p = 0; p < offers.size(); ++p) {
        offers[p]->UpdateSchedule();
        AddOffersTile(offers[p], offers[p]->StartDate, offers[p]->EndDate, int(p), index);
    }
}

// --- grab bags ---------------------------------------------------------------------------------------------

void StoreMain::RefreshGrabBagTiles(bool foreceRepopulate, bool removeOnly) {
    // A forced refresh raises the flag even when another tab is showing. The method then returns
    // at the next test, but the flag stays up, and the next set-up of a tab sees it and rebuilds.
    if (foreceRepopulate) {
        rePopulateOffers = true;
    }
    if (currentTabType != TabType::Offers || !rePopulateOffers) {
        return;
    }
    rePopulateOffers = false;
    GrabBagManager& manager = GrabBagManager::Instance();
    std::vector<std::shared_ptr<GrabBagInfo>> views;
    // views starts with one entry for each bag on sale. The loop over existing tiles takes out
    // those already shown, so what remains needs a new tile. With tiles A and B and bags B and C,
    // A is queued for removal, B is refreshed and C is added.
    for (const auto& [id, bag] : manager.purchaseableGrabBags) {
        auto view = std::make_shared<GrabBagInfo>();
        view->SetAvailableGrabBag(bag);
        views.push_back(std::move(view));
    }
    Engine::Transform* root = ListRoot(IndexOf(TabType::Offers));
    if (!root || !GrabBagPrefab) {
        return;
    }
    Engine::Ref<StoreMain> self(this);
    const StoreTile::OnProcess onTap = [self](StoreTile* tile) {
        if (self) {
            self->OnProcessGrabBagTile(tile);
        }
    };
    const auto out = [](const GrabBagInfo& view) { return !view.hasAvailableStock() || !view.hasAvailableTime(); };
    for (const auto& tile : mGrabBagTiles) {
        if (!tile) {
            continue;
        }
        const GrabBagData* row = tile->grabBagInfo ? tile->grabBagInfo->data() : nullptr;
        // Bags are matched by the ID of their data row, since the views are new objects on each
        // refresh. A tile without a row matches nothing and is queued for removal.
        auto view = std::find_if(views.begin(), views.end(), [row](const std::shared_ptr<GrabBagInfo>& v) {
            return row && v->data() && v->data()->ID() == row->ID();
        });
        if (view == views.end()) {
            QueueGrabBagRemoval(tile.Get());
            continue;
        }
        tile->SetupGrabBag(onTap, 0, *view);
        // Whether the bag has run out is worked out before the erase, because erasing makes the
        // iterator invalid.
        const bool gone = out(**view);
        views.erase(view);
        if (gone) {
            QueueGrabBagRemoval(tile.Get());
        }
    }
    // With removeOnly the existing tiles are still refreshed and spent ones queued, but no bag is
    // added and the order stays as it was.
    if (!removeOnly) {
        for (const auto& view : views) {
            StoreOfferTile* tile = Engine::Instantiate(GrabBagPrefab.Get(), root);
            tile->gameObject()->SetActive(true);
            tile->SetupGrabBag(onTap, 0, view);
            mGrabBagTiles.emplace_back(tile);
            Engine::Journey::Log("grabbag stock " + view->data()->ID() + " " + std::to_string(view->availableCount()));
            if (out(*view)) {
                QueueGrabBagRemoval(tile);
            }
        }
        // Sorts by bag ID with dead references at the end. Two dead ones compare as equal, which
        // keeps the ordering consistent as the sort requires.
        std::stable_sort(mGrabBagTiles.begin(), mGrabBagTiles.end(),
                         [](const Engine::Ref<StoreOfferTile>& a, const Engine::Ref<StoreOfferTile>& b) {
                             if (!a || !b) {
                                 return bool(a) && !b;
                             }
                             return Engine::Unicode::CollationCompare(a->grabBagID, b->grabBagID) < 0;
                         });
        // Each tile gets the highest MaxTalent among the weapons in its bag's pool, and the tiles
        // are sorted from high to low. The sort is stable, so equal bags stay in ID order: bags a,
        // b and c with powers 5, 9 and 5 end up as b, a, c. Dead references count as -1.
        if (sortType == OfferSortType::WeaponFirst) {
            for (const auto& tile : mGrabBagTiles) {
                if (!tile || !tile->grabBagInfo) {
                    continue;
                }
                for (const auto& group : tile->grabBagInfo->GeneratePool(-1)) {
                    for (const auto& item : group.items) {
                        if (item.weapon) {
                            tile->weaponPower = std::max(tile->weaponPower, item.weapon->MaxTalent);
                        }
                    }
                }
            }
            std::stable_sort(mGrabBagTiles.begin(), mGrabBagTiles.end(),
                             [](const Engine::Ref<StoreOfferTile>& a, const Engine::Ref<StoreOfferTile>& b) {
                                 return (a ? a->weaponPower : -1) > (b ? b->weaponPower : -1);
                             });
        }
        for (std::size_t i = 0; i < mGrabBagTiles.size(); ++i) {
            if (mGrabBagTiles[i]) {
                mGrabBagTiles[i]->transform()->SetSiblingIndex(int(i));
            }
        }
    }
    if (!mGrabBagRemoves.empty()) {
        // A bag leaving the store also takes its event advertisement off the home, if its row
        // names one and a home is present.
        for (const auto& tile : mGrabBagRemoves) {
            const GrabBagData* row = tile && tile->grabBagInfo ? tile->grabBagInfo->data() : nullptr;
            HomeHooks::Home* home = HomeHooks::Current();
            if (row && !row->EventCarouselID.empty() && home) {
                home->RemoveEventAdvertisement(row->EventCarouselID);
            }
        }
        // Restarting the routine loses nothing, because the queue is a member and the new run
        // carries on with what is left in it.
        StopRoutine(mGrabBagRemoveRout);
        mGrabBagRemoveRout = StartRoutine(GrabBagRemoveRoutine(), "GrabBagRemove");
    }
}

// A tile may be found spent on several refreshes before its turn comes, so one already waiting is
// not queued again.
void StoreMain::QueueGrabBagRemoval(StoreOfferTile* tile) {
    const bool queued = std::any_of(mGrabBagRemoves.begin(), mGrabBagRemoves.end(),
                                    [tile](const Engine::Ref<StoreOfferTile>& t) { return t.Get() == tile; });
    if (!queued) {
        mGrabBagRemoves.emplace_back(tile);
    }
}

// Removes one tile per frame, starting with the one queued last. There is no wait between taking a
// tile from the queue and removing it, so stopping the routine at its wait does not leave a tile
// half handled. The queue is tested again after the wait because it may have changed during that
// frame.
Engine::Routine StoreMain::GrabBagRemoveRoutine() {
    while (!mGrabBagRemoves.empty()) {
        co_await Engine::NextFrame{};
        if (mGrabBagRemoves.empty()) {
            break;
        }
        Engine::Ref<StoreOfferTile> tile = mGrabBagRemoves.back();
        mGrabBagRemoves.pop_back();
        mGrabBagTiles.erase(std::remove(mGrabBagTiles.begin(), mGrabBagTiles.end(), tile), mGrabBagTiles.end());
        if (tile) {
            Engine::Journey::Log("grabbag removed " + tile->grabBagID);
            tile->Remove(nullptr);
        }
    }
}

// The removal routine is stopped first so that it does not go on working through lists that are
// being emptied. The queue is covered as well as the main list.
void StoreMain::DestroyGrabBagTiles() {
    StopRoutine(mGrabBagRemoveRout);
    for (const auto& list : {mGrabBagTiles, mGrabBagRemoves}) {
        for (const auto& tile : list) {
            if (tile) {
                Engine::Object::Destroy(tile->gameObject());
            }
        }
    }
    mGrabBagTiles.clear();
    mGrabBagRemoves.clear();
}

// --- offers --------------------------------------------------------------------------------------------

bool StoreMain::FillOffers(int index) {
    // Sorts the qualifying offers into two lists: activeOffers for this tab, and activeHCOffers,
    // which AddCurrencyPackItems lays out among the packs. Returns false when nothing qualifies,
    // leaving the tab's tiles as they were. An offer of whatever type must name a package that the
    // store table holds, be active and have stock.
    activeOffers.clear();
    activeHCOffers.clear();
    OffersDataManager& offers = OffersDataManager::Instance();
    bool qualified = false;
    for (OffersData* offer : offers.GetOfferList(0, OffersDataManager::GetHooks().segmentOfferIds())) {
        if (!offer || !offer->ShowInStore) {
            continue;
        }
        // Only a contract offer can be invalid: it needs the player's proposal with time left.
        const bool validForContracts = QFCashContractOffers::ForPlayer().IsOfferValid(*offer);
        if (!offer->IsActive() || !validForContracts || offer->hardCurrencyPackageID.empty() ||
            !StoreDataManager::Instance().GetData(offer->hardCurrencyPackageID, true) || !offer->HasAvailableStock()) {
            continue;
        }
        qualified = true;
        ActiveOfferInfo info{offer, offer->ID(), offer->StartDate, offer->EndDate};
        // A currency offer belongs with the packs, and a featured one is shown here too. It counts
        // as qualified either way, so activeOffers can still be empty after the loop: a single
        // currency offer that is not featured does this.
        if (offer->OfferType == OfferTypeEnum::HardCurrency) {
            activeHCOffers.push_back(info);
            if (offer->featured) {
                activeOffers.push_back(info);
            }
        } else {
            activeOffers.push_back(info);
        }
    }
    if (!qualified) {
        return false;
    }
    ClearOfferTiles(index);
    for (std::size_t p = 0; p < activeOffers.size(); ++p) {
        OffersData* offer = activeOffers[p].offersData;
        offer->UpdateSchedule();
        AddOffersTile(offer, offer->StartDate, offer->EndDate, int(p), index);
    }
    // The test for bags is needed as well as the one for offers: AddCurrencyPackItems destroys
    // everything under the list root, which would take the bag tiles with it.
    if (activeOffers.empty() && mGrabBagTiles.empty()) {
        // Nothing of the Offers tab's own to show: the featured packs stand in.
        AddCurrencyPackItems(index, true);
    }
    return true;
}

// Makes one offer tile, or nothing when the offer, its stock, the list or the template is lacking.
// The tile's number is the list's size before it is added, while offerPlace is its position on
// screen. On the Offers tab this puts the offers ahead of the bags laid out earlier.
void StoreMain::AddOffersTile(OffersData* offer, std::optional<Engine::DateTime> startDate,
                              std::optional<Engine::DateTime> endDate, int offerPlace, int index) {
    Engine::Transform* root = ListRoot(index);
    if (!offer || !offer->HasAvailableStock() || !root || !OffersTilePrefab) {
        return;
    }
    auto& list = tiles[std::size_t(index)];
    StoreOfferTile* tile = Engine::Instantiate(OffersTilePrefab.Get(), root);
    tile->gameObject()->SetActive(true);
    Engine::Ref<StoreMain> self(this);
    tile->Setup(
        [self](StoreTile* t) {
            if (self) {
                self->OnProcessOfferTile(t);
            }
        },
        offer, int(list.size()), startDate, endDate);
    list.emplace_back(tile);
    tile->transform()->SetSiblingIndex(offerPlace);
    // The impression, in the store's context, at the tile's place in the list, with the times of
    // the dates the tile shows rather than the offer's own.
    int timeInitial = -1;
    int timeRemaining = -1;
    OffersData::GetOfferTimes(startDate, endDate, timeInitial, timeRemaining);
    offer->SendAnalytics(int(QFAnalyticsManager::ProposalLocationType::store), tile->itemIndex,
                         int(QFAnalyticsManager::ProposalActionType::load),
                         QFAnalyticsManager::ProposalContext::descStore, timeInitial, timeRemaining);
    offerImpressions.push_back({offer->ID(), tile->itemIndex, timeInitial, timeRemaining});
    // Keeps the latest impressions up to the limit; adding one beyond it drops the oldest.
    if (offerImpressions.size() > kKeptOfferImpressions) {
        offerImpressions.pop_front();
    }
    // A negative stock is logged as 0.
    Engine::Journey::Log("offer tile " + offer->ID() + " stock " + std::to_string(std::max(0, offer->stock)));
}

void StoreMain::OnProcessOfferTile(StoreTile* tile) {
    auto* offerTile = dynamic_cast<StoreOfferTile*>(tile);
    if (!screenShown || !offerTile || !offerTile->offersData) {
        return;
    }
    // A contract offer opens the contract screen, whose start leads to the confirmation modal;
    // every other offer the confirmation modal at once.
    if (offerTile->offersData->OfferType == OfferTypeEnum::CashContract) {
        // The contract screen calls back later, when the store or the tile may be gone, so both
        // are held by Ref and tested. The tab is also read at that later moment rather than now.
        Engine::Ref<StoreMain> self(this);
        Engine::Ref<StoreOfferTile> offered(offerTile);
        CashContractDetailsController::OpenContractBuyScreen(
            *offerTile->offersData,
            [self, offered](const std::any&) {
                if (self && offered) {
                    StoreConfirmModals::Show(self->currentTab(), nullptr, offered.Get());
                }
            },
            offerTile->offersData);
        return;
    }
    StoreConfirmModals::Show(currentTabType, nullptr, offerTile);
}

// Passes the tile's own GrabBagInfo to the modal, so both work with the same shared view of the
// bag. Nothing opens without a view or a screen manager.
void StoreMain::OnProcessGrabBagTile(StoreTile* tile) {
    auto* bagTile = dynamic_cast<StoreOfferTile*>(tile);
    if (!bagTile || !bagTile->grabBagInfo || !Screens()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, bagTile->grabBagInfo);
    info->Add(GrabBagModalScript::infoIsTest, grabBagTest);
    Screens()->QueuePush(GrabBagModalScript::kShortName, info);
}

// --- conversions -----------------------------------------------------------------------------------------

void StoreMain::OnCurrencyConvertTileClicked(StoreTile* tile) {
    auto* gold = dynamic_cast<StoreGoldTile*>(tile);
    if (!screenShown || !gold) {
        return;
    }
    // The tile keeps a package ID, not a row, so the row is looked up at the tap; if the table no
    // longer has it, the tap does nothing.
    StoreData* row = StoreDataManager::Instance().GetData(gold->packageID, true);
    if (!row) {
        return;
    }
    Engine::Ref<StoreMain> self(this);
    StoreConfirmModals::ShowSingleConvertConfirmModal(
        [self](bool confirmed, Engine::Object* param) {
            if (self) {
                self->CurrencyConvertConfirmModalCallback(confirmed, param);
            }
        },
        gold, row, row->CurrencyCountTo, nullptr);
}

// Runs after the confirmation, and again after a cash pack offer has been taken. The row and the
// balance are read afresh on each run, as either may have changed since the tile was tapped.
void StoreMain::CurrencyConvertConfirmModalCallback(bool confirmed, Engine::Object* param) {
    auto* tile = dynamic_cast<StoreGoldTile*>(param);
    if (!confirmed || !tile) {
        return;
    }
    const StoreData* row = StoreDataManager::Instance().GetData(tile->packageID, true);
    if (!row) {
        Engine::Debug::LogWarning(tile->packageID.empty() ? std::string("PackageID is empty.")
                                                          : tile->packageID + " - this PackageID did not exist.",
                                  this);
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!PURCHASE_NO_PRODUCTS_TITLE"),
                OrvCore::OrvLocalization::Get("!!PURCHASE_NO_PRODUCTS_BODY"));
        }
        return;
    }
    // With a cost of 500 and a balance of 320, the popup is asked for the missing 180. Its
    // callback comes back here as confirmed, and the balance is checked again before a request is
    // sent, so a player who is still short gets another offer instead of a conversion.
    const int cost = row->GetCostAndBenefitCurrencyQuantities().first;
    const int balance = PlayerBalance(row->CurrencyConvertFrom);
    if (balance < cost) {
        Engine::Ref<StoreMain> self(this);
        Engine::Ref<StoreGoldTile> again(tile);
        StorePackOfferPopup::ShowCashPackOffer(
            cost - balance, OrvCore::OrvLocalization::Get("!!CURRENCY_CASH_CONVERT_COINS"),
            [self, again] {
                if (self && again) {
                    self->CurrencyConvertConfirmModalCallback(true, again.Get());
                }
            },
            StorePackOfferPopup::StoreContext(), nullptr);
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!bus || !CurrencyManager::HasInstance()) {
        Engine::Debug::LogWarning("StoreMain: no server connection for the conversion " + row->ID(), this);
        return;
    }
    // The request's own callback carries the outcome, after the reply's messages (the balances and
    // the bus's 3012, which reports the completed proposal) have run; nothing is left waiting on
    // the bus when no request goes out.
    Engine::Ref<StoreMain> self(this);
    // The ID is copied because the reply comes later, when the row's pointer may no longer be
    // good.
    const std::string packageId = row->ID();
    CurrencyManager::Instance()->ConvertCurrency(
        packageId,
        [self, packageId](bool success, const Engine::Json::Object* data) {
            if (self) {
                self->OnCurrencyConversionCompleted(success, data, packageId);
            }
        },
        0);
}

// A refusal is logged, with 0 as the code when there is no response to read, and the tiles stay as
// they are. A success asks for a rebuild and sets the tab up without scrolling, so the player
// keeps their place in the list.
void StoreMain::OnCurrencyConversionCompleted(bool success, const Engine::Json::Object*, std::string packageId) {
    if (!success) {
        const OrvCore::KQMessageResponse* response =
            OrvCore::KQMultiplayer::HasInstance()
                ? OrvCore::KQMultiplayer::Instance()->GetMessageResponse(OrvCore::KQMPMessageType::CONVERT_CURRENCY)
                : nullptr;
        Engine::Journey::Log("store convert " + packageId + " refused " +
                             std::to_string(response ? response->errorCode : 0));
        return;
    }
    Engine::Journey::Log("store convert " + packageId + " ok");
    rePopulateOffers = true;
    SetupTab(false, false);
}

// Fits the image's rectangle to the sprite's shape. In a box of 200 by 100, a sprite of 400 by 100
// keeps the width and becomes 200 by 50; one of 50 by 100 keeps the height and becomes 50 by 100.
// A square sprite takes the height branch. A null sprite is set on the image but leaves its size
// alone.
void StoreMain::SetSprite(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite,
                          StoreTile::ImageSizes* originalImageSizes) {
    auto* rect = image ? dynamic_cast<Engine::RectTransform*>(image->gameObject()->transform()) : nullptr;
    if (!rect) {
        return;
    }
    Engine::Vector2 box{rect->rect().width, rect->rect().height};
    if (originalImageSizes) {
        // try_emplace stores the box the first time and returns the stored one afterwards. Without
        // it, a second sprite would be fitted to the rectangle already shrunk for the first, and
        // the image would get smaller with each change.
        box = originalImageSizes->try_emplace(image, box).first->second;
    }
    // A second reference is kept because the next line moves the sprite away, and its measurements
    // are still needed.
    const std::shared_ptr<Engine::Sprite> shown = sprite;
    image->SetSprite(std::move(sprite));
    if (!shown) {
        return;
    }
    const float w = shown->rect.width;
    const float h = shown->rect.height;
    if (w > h) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, box.x);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, box.x * h / w);
    } else if (h > 0) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, box.y * w / h);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, box.y);
    }
}

void StoreMain::LoadSpriteToImage(Engine::Image* image, const StoreTile::LoadSpriteFunction& load,
                                  StoreTile::ImageSizes* originalImageSizes) {
    if (!image || !load) {
        return;
    }
    // The sizes belong to the tile that holds the image; a load whose image has gone calls back
    // nobody, so they outlive every completion that reads them.
    Engine::Ref<Engine::Image> target(image);
    // The loader is expected to have put its sprite on the image by the time it calls back;
    // setting that same sprite again is what runs the fitting.
    load(image, [target, originalImageSizes] {
        if (Engine::Image* shown = target.Get()) {
            SetSprite(shown, shown->sprite(), originalImageSizes);
        }
    });
}

// Reports a completed conversion from the items of the server's reply. It is static because it is
// installed as a hook and must work without a store screen. Nothing is sent when the package is
// unnamed or not in the table.
void StoreMain::ReportConversion(const std::vector<std::string>& items) {
    if (!StoreDataManager::HasInstance()) {
        return;
    }
    StoreDataManager& table = StoreDataManager::Instance();
    // The reply names the package at item 1 and the analytics transaction at item 2; a missing
    // item reads empty.
    const std::string package = items.size() > 1 ? items[1] : std::string();
    const std::string transaction = items.size() > 2 ? items[2] : std::string();
    const StoreData* row = package.empty() ? nullptr : table.GetData(package, true);
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!row || !analytics) {
        return;
    }
    // The tile's place is known just while the confirmation modal exists and has a current tile;
    // otherwise -1 is reported.
    int order = -1;
    if (UIManager* screens = Screens()) {
        if (auto* modal = screens->TryGetScreen<StoreConfirmModals>()) {
            if (const StoreTile* tile = modal->CurrentTile()) {
                order = tile->itemIndex;
            }
        }
    }
    ReportGoldProposal(*row, QFAnalyticsManager::ProposalActionType::complete, order, transaction,
                       row->UpsellText, row->Description);
}

// Serves both the load report of a Gold tile and the completed one from ReportConversion, so the
// two describe the row and its cost in the same way.
void StoreMain::ReportGoldProposal(const StoreData& row, QFAnalyticsManager::ProposalActionType action,
                                   int order, const std::string& transaction, const std::string& tagline,
                                   const std::string& body) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    const QFAnalyticsManager::StoreRow reported{row.ID(), row.CurrencyConvertFrom,
                                                row.GetCostAndBenefitCurrencyQuantities().first, {}};
    analytics->TrackProposal_Gold(
        &reported,
        QFAnalyticsManager::ProposalContext{QFAnalyticsManager::ProposalLocationType::store,
                                            QFAnalyticsManager::ProposalContext::descStore},
        action, order, tagline, body, {}, transaction);
}

// Fills a hook just when it is empty, so calling this again changes nothing and a hook installed
// earlier by other code stays in place.
void StoreMain::RegisterEconomyHooks() {
    if (!Economy::conversionCompleted) {
        Economy::conversionCompleted = &StoreMain::ReportConversion;
    }
    if (!GrabBagManager::sellPanelMaker) {
        GrabBagManager::sellPanelMaker = &StoreOfferTile::MakeSellPanel;
    }
}

// --- life cycle ------------------------------------------------------------------------------------------

void StoreMain::Setup() {
    // Drops the references without destroying the tiles' objects; DestroyTabTiles is the one that
    // does both.
    for (auto& list : tiles) {
        list.clear();
    }
}

void StoreMain::Start() {
    // The content starts hidden; the first set-up fades it in.
    if (AnimateContentOutTween) {
        // Playing the fade-out and ending it at once leaves the content in the tween's final state
        // without showing the fade.
        AnimateContentOutTween->Play();
        AnimateContentOutTween->End();
    }
}

// Reads the tab and sort order from the push parameters and prepares the screen, but builds no
// tiles: InitRoutine does that after the screen has been shown. The tab is written straight to
// currentTabType rather than through SelectTab, which could start a set-up too early.
Engine::Routine StoreMain::PushRoutine(InfoPtr info) {
    screenClosed = false;
    InfoParam = info;
    // A locked bottom menu holds the push back in every case. A plain input lock does not while a
    // tutorial is active, since a tutorial may hold the input itself and the push would wait on
    // it.
    co_await Engine::WaitWhile{[] {
        const bool menuLocked = BottomMenuController::HasInstance() && BottomMenuController::Instance()->MenuLocked();
        return menuLocked || (InputLock::IsLocked() && !TutorialHooks::IsAnyTutorialActive());
    }};
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    TabType tab = TabType::None;
    if (info && info->KeyExists(kTabKey)) {
        // A value of another type under this key throws; the catch leaves the tab at None, and the
        // check below then opens Gold.
        try {
            tab = info->TryGet<TabType>(kTabKey);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("StoreMain: the push parameter \"tab\" is not a tab", this);
        }
    }
    if (!ValidTab(tab)) {
        // Every tab needs content to show; Gold always has its conversions.
        Engine::Debug::LogWarning("StoreMain: pushed without a valid tab; opening the Gold tab", this);
        tab = TabType::Gold;
    }
    currentTabType = tab;
    defaultTabSafetyCheck = IndexOf(tab);
    if (tabManager) {
        tabManager->SetDefaultOnTab(defaultTabSafetyCheck);
    }
    if (info && info->KeyExists(kSortKey)) {
        try {
            sortType = info->TryGet<OfferSortType>(kSortKey);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("StoreMain: the push parameter \"sortType\" is not an order", this);
        }
    }
    // The show: the base plays IntroTween on post push, whose end marks the screen shown.
    screenShown = false;
    // screenShown has to be lowered before this starts. InitRoutine waits for it to rise, and a
    // value left from an earlier show would let the set-up run before the intro had played.
    StartRoutine(InitRoutine());
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::FindInstance();
    const bool inBattle = flow && flow->InBattleScene();
    for (const auto& header : BattleSceneHeaderObjects) {
        if (header) {
            header->SetActive(inBattle);
        }
    }
    co_await Engine::NextFrame{};
}

// While initialized is down, SelectTab records a tab without building it, so a change made during
// the intro costs no extra set-up. The first set-up is started here, once the screen is shown, for
// the tab current at that moment.
Engine::Routine StoreMain::InitRoutine() {
    initialized = false;
    // A granted video reward sets the tab up again; one subscription per screen.
    StopListeningForRewards();
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        Engine::Ref<StoreMain> self(this);
        // The token is kept so that StopListeningForRewards can end the subscription. The set-up
        // asks for no scroll, which leaves the list where the player had it.
        rewardsToken_ = ads->OnRewardsEarned.Subscribe([self] {
            if (self) {
                self.Get()->SetupTab(false, false);
            }
        });
    }
    co_await Engine::WaitUntil{[this] { return screenShown; }};
    if (!initialized) {
        SetupUIElements(true);
        initialized = true;
    }
}

// With no intro tween to play, PostTween cannot be relied on to mark the screen as shown, so it is
// done here; otherwise InitRoutine would go on waiting.
void StoreMain::PostPush() {
    UIScreen::PostPush();
    if (!TweenAutomatically || !IntroTween) {
        screenShown = true;
    }
    // The stored index is used once and set back to -1 before the buttons are switched, so a later
    // call does not force the tab again.
    if (defaultTabSafetyCheck != -1) {
        const int index = defaultTabSafetyCheck;
        defaultTabSafetyCheck = -1;
        if (tabManager) {
            tabManager->switchTabButtons(index, true, true);
        }
        // PushRoutine has normally set this tab already, so the call ends at the same-tab test.
        // For Offers it still clears the badge on the way.
        SelectTab(TabType(index + 1), false);
    }
}

// The intro has ended. Raising screenShown lets InitRoutine go on to the first set-up and lets
// tile taps through.
void StoreMain::PostTween() {
    UIScreen::PostTween();
    screenShown = true;
}

void StoreMain::OnFocus() {
    UIScreen::OnFocus();
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    if (currentTabType == TabType::Offers) {
        // Refreshes the marks on the bag tiles when the player comes back, for example from the
        // bag's modal, without building the list again.
        for (const auto& tile : mGrabBagTiles) {
            if (tile) {
                tile->UpdateNewOfferStack();
            }
        }
    }
}

// Can be called repeatedly: the token is reset even when there is no ads manager left, and an
// empty token makes the call do nothing. InitRoutine relies on this to drop an earlier
// subscription before it adds a new one.
void StoreMain::StopListeningForRewards() {
    if (rewardsToken_) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->OnRewardsEarned.Unsubscribe(rewardsToken_);
        }
        rewardsToken_ = {};
    }
}

void StoreMain::OnDisable() {
    StopListeningForRewards();
}

void StoreMain::OnDestroy() {
    StopListeningForRewards();
    UIScreen::OnDestroy();
}

// Adds the advert tiles when the store placement is active for the player's segment. They go into
// the tab's list even when VideoOffersContainer holds them, so DestroyTabTiles finds them there
// too. Their numbers follow the currency offers: after 2 offers, the video tile is 2 and the
// complete-offer tile 3.
void StoreMain::AddAdvertTiles(int index) {
    if (!GameSegmentationManager::Instance().IsAdvertPlacementActive(QFAdsPlacementType::Store)) {
        return;
    }
    Engine::Transform* root = VideoOffersContainer ? VideoOffersContainer.Get() : ListRoot(index);
    if (!root) {
        return;
    }
    auto& list = tiles[std::size_t(index)];
    if (VideoOffersPrefab) {
        StoreVideoTile* tile = Engine::Instantiate(VideoOffersPrefab.Get(), root);
        tile->gameObject()->SetActive(true);
        tile->Setup(nullptr, int(list.size()));
        list.emplace_back(tile);
    }
    if (CompleteOffersPrefab) {
        StoreCompleteOfferTile* tile = Engine::Instantiate(CompleteOffersPrefab.Get(), root);
        tile->gameObject()->SetActive(true);
        tile->Setup(nullptr, int(list.size()));
        list.emplace_back(tile);
    }
}

void StoreMain::OnLostFocus() {
    // A rebuild asked for while the store had the focus does not carry over; RepopulateOnFocus has
    // to be called after this point to take effect on return.
    rePopulateOffers = false;
    UIScreen::OnLostFocus();
}

// Puts the screen back to its resting state before the base class pops it. Stopped routines cannot
// reset their own flags, so that is done here. Lowering settingUpTab also tells a fade-out still
// playing that its set-up is no longer wanted, since the callback in SetupTab tests that flag.
Engine::Routine StoreMain::PopRoutine() {
    DestroyGrabBagTiles();
    StopRoutine(setupRoutine);
    StopRoutine(lockRoutine);
    StopRoutine(scrollRoutine);
    currentTabType = TabType::None;
    scrollingToTop = false;
    showingNoProductMessage = false;
    screenShown = false;
    settingUpTab = false;
    // Released at once: the screen is destroyed before a later frame could do it.
    if (mInputLocked) {
        mInputLocked = false;
        InputLock::Unlock();
    }
    grabBagTest = false;
    co_await UIScreen::PopRoutine();
}
