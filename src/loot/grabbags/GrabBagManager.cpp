/*
 * Keeps the bags on offer to the player and carries the requests that list, buy or open them. A
 * request checks for a session and a bus, waits in a routine on the host object if startup is
 * unfinished, then leaves through one of the Send methods. Replies come back as bus events, which
 * Listen routes to the singleton: a purchasable reply rebuilds both lists, an open reply updates
 * one bag's stock. The lists share their GrabBag objects with each other and with the views, so a
 * stock change shows in all holders. The filter stored at sending decides what the next
 * purchasable reply may add.
 */
#include "loot/grabbags/GrabBagManager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/RJUtils.h"
#include "core/features/MenuType.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "loot/LootFeatureHooks.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/widgets/KQWaitIndicator.h"

GrabBag::GrabBag(GrabBagData* data, bool token) {
    if (!data) {
        return;
    }
    ID = data->ID();
    Data = data;
    useToken = token;
    StockRemaining = data->StockLimit;
}

// The count is stored as given, without the clamp SetStock applies, and the bag is marked as not
// opened by token.
void GrabBag::Populate(const std::string& id, GrabBagData* data, int count) {
    ID = id;
    Data = data;
    StockRemaining = count;
    useToken = false;
}

void GrabBag::Populate(const GrabBagPurchasableData& purchaseData) {
    ID = purchaseData.bagID;
    Data = GrabBagDataManager::Instance().GetData(ID, true);
    // The offer's values are written through the pointer into the row itself, not into this bag,
    // so whoever else reads that row sees the new dates and limit. Values the offer leaves out
    // keep what the row had. With an unknown id Data stays null, and the caller has to drop the
    // bag.
    if (Data) {
        if (purchaseData.StartDate) {
            Data->StartTime = purchaseData.StartDate;
        }
        if (purchaseData.EndDate) {
            Data->EndTime = purchaseData.EndDate;
        }
        if (purchaseData.stockLimit) {
            Data->StockLimit = *purchaseData.stockLimit;
        }
    }
    // A stock below 0 from the server is shown as none left.
    SetStock(purchaseData.remainingStock);
    useToken = purchaseData.isToken;
}

// A negative delta takes stock away, and the result stops at 0: 3 left with a delta of -5 gives 0,
// not -2.
void GrabBag::AddOrRemoveStock(int delta) { StockRemaining = std::max(0, StockRemaining + delta); }

void GrabBag::SetStock(int stock) { StockRemaining = std::max(0, stock); }

// An unlimited bag counts as available even when StockRemaining is 0, so the number alone must not
// be used to decide this.
bool GrabBag::HasAvailableStock() const { return StockRemaining >= 1 || (Data && Data->HasUnlimitedStock()); }

int GrabBag::TimeLeft() const {
    if (!Data || !Data->EndTime) {
        return 0;
    }
    // Both times are cut to whole seconds before they are subtracted, so an end at 10.9 s seen at
    // 10.1 s gives 0, while an end at 11.0 s gives 1. The difference is kept as long long and
    // capped at INT_MAX, since a far end date would not fit the int returned.
    const auto seconds = [](const Engine::DateTime& t) { return t.Ticks() / Engine::TimeSpan::TicksPerSecond; };
    const long long left = seconds(*Data->EndTime) - seconds(OrvCore::RJUtils::ServerTimeUtc());
    return left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
}

GrabBagManager& GrabBagManager::Instance() {
    static GrabBagManager instance;
    return instance;
}

namespace {

// The pointer is borrowed from the session manager. The senders fetch it anew instead of carrying
// it across frames, because the session may end while a request waits.
ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// The bus followed and its subscriptions, kept apart from the manager's state, which tests put
// back to its first form: the bus is followed once however often the manager wakes.
Engine::Ref<OrvCore::KQMultiplayer> gListenedBus;
// These belong to the bus in gListenedBus and mean nothing to another one; Sleep gives them back
// to that same bus.
Engine::SubscriptionToken gPurchasableToken = 0, gOpenToken = 0;

OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

// Callers may pass an empty callback, and calling an empty std::function would throw.
void Answer(const std::function<void(bool)>& onComplete, bool success) {
    if (onComplete) {
        onComplete(success);
    }
}

// A bag that gives one kind of reward only, of a kind whose menu the player has not unlocked.
bool HiddenByLockedMenu(const GrabBagData& row) {
    // The kinds are distinct, so a bag with ten weapons still counts as one kind. A bag with no
    // kinds, or with two or more, is shown whatever is locked, as some of its content may be
    // usable.
    const std::vector<GrabBagInfo::RewardType> kinds = GrabBagInfo::GetRewardTypes(&row);
    if (kinds.size() != 1) {
        return false;
    }
    const auto& [type, category] = kinds.front();
    if (type == InventoryItemType::Weapon) {
        return !BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons);
    }
    // Kinds without a menu of their own here, and currencies with no category, never hide a bag.
    if (type != InventoryItemType::Currency || !category) {
        return false;
    }
    switch (*category) {
    case CurrencyCategoryEnum::Consumable:
        return !BottomMenuController::IsMenuUnlocked(MenuType::Consumables);
    case CurrencyCategoryEnum::AbilityToken:
        return !BottomMenuController::IsMenuUnlocked(MenuType::Moves);
    case CurrencyCategoryEnum::Gear:
        return !BottomMenuController::IsMenuUnlocked(MenuType::Gear);
    default:
        return false;
    }
}

} // namespace

void GrabBagManager::OnRequestBagsComplete(const std::vector<std::shared_ptr<GrabBagPurchasableData>>& bags) {
    // Both lists are emptied before the early return below, so a None filter or an absent menu
    // controller leaves nothing on offer. Views that hold a bag keep it alive through their own
    // shared pointer.
    purchaseableGrabBags.clear();
    tokenGrabBags.clear();
    if (mCurFilter == None || !BottomMenuController::HasInstance()) {
        return;
    }
    for (const auto& entry : bags) {
        if (!entry) {
            continue;
        }
        // Token bags pass on the filter alone, even with no stock. Other bags also need stock or a
        // stated limit below 1, which means unlimited: 0 remaining with a limit of 0 is kept,
        // while 0 remaining with a limit of 5, or with no limit given, is dropped.
        const bool accepted = entry->isToken
                                  ? (mCurFilter & Token) != 0
                                  : (mCurFilter & Currency) != 0 &&
                                        (entry->remainingStock > 0 || (entry->stockLimit && *entry->stockLimit < 1));
        if (!accepted) {
            continue;
        }
        GrabBag bag;
        bag.Populate(*entry);
        if (!bag.Data) {
            Engine::Debug::LogWarning("Bag Invalid ID: " + entry->bagID);
            continue;
        }
        // This needs the row, so it has to follow Populate and the null check. The row therefore
        // keeps the offer's dates and limit even when the bag is then hidden.
        if (HiddenByLockedMenu(*bag.Data)) {
            continue;
        }
        // A reply naming a bag twice keeps its first entry.
        auto [it, added] = purchaseableGrabBags.emplace(bag.Data->ID(), std::make_shared<GrabBag>(bag));
        if (!added) {
            Engine::Debug::LogWarning("Bag listed twice: " + entry->bagID);
            continue;
        }
        // The token list takes the same shared object as the main list, so UpdateGrabBag changes
        // the stock seen through both.
        if (bag.useToken && bag.Data->Curency) {
            tokenGrabBags[bag.Data->Curency->ID()].push_back(it->second);
        }
    }
    // The hook is looked at only after the install call, and it runs once the lists are complete
    // so that it can count from them.
    LootFeatureHooks::EnsureInstalled();
    if (LootFeatureHooks::updateStoreBadgeCount) {
        LootFeatureHooks::updateStoreBadgeCount();
    }
}

void GrabBagManager::OnRequestBagOpenComplete(const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems) {
    // A reply without items, such as the one sent on when storage is full, leaves the stock as it
    // was. Otherwise only the last item counts: if three items report 4, 3 and 2 left, the bag
    // ends at 2.
    if (bagItems.empty() || !bagItems.back()) {
        return;
    }
    const GrabBagOpenData& last = *bagItems.back();
    UpdateGrabBag(last.bagID, last.remainingStock);
    Engine::Journey::Log("grabbag stock " + last.bagID + " " + std::to_string(std::max(0, last.remainingStock)));
}

void GrabBagManager::UpdateGrabBag(const std::string& bagID, int stockRemaining) {
    auto it = purchaseableGrabBags.find(bagID);
    if (it == purchaseableGrabBags.end()) {
        return;
    }
    // The stock is set before the bag is dropped, so views and token lists that still hold it show
    // 0. A row whose StockLimit is 0 or less stays listed even at 0 stock. The reference must not
    // be used after the erase, which may free the bag.
    GrabBag& bag = *it->second;
    bag.SetStock(stockRemaining);
    if (bag.StockRemaining < 1 && bag.Data && bag.Data->StockLimit > 0) {
        // It stays in the token lists (and in the views that hold it).
        purchaseableGrabBags.erase(it);
    }
}

std::vector<GrabBagData*> GrabBagManager::GetCurrentGrabBagsLocal() const {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    std::vector<GrabBagData*> rows;
    for (GrabBagData* row : GrabBagDataManager::Instance().GetDatabase()) {
        if (row && row->ShowInStore && row->RunsAt(now)) {
            rows.push_back(row);
        }
    }
    return rows;
}

GrabBagData* GrabBagManager::GetFirstGrabBagInfoByTokenID(std::string_view tokenId,
                                                         std::optional<bool> showInStore) const {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    // The first match in table order wins. Without a showInStore value, both store and non-store
    // rows qualify.
    for (GrabBagData* row : GrabBagDataManager::Instance().GetDatabase()) {
        if (row && row->RunsAt(now) && row->Curency && row->Curency->ID() == tokenId &&
            (!showInStore || row->ShowInStore == *showInStore)) {
            return row;
        }
    }
    return nullptr;
}

// Each bag starts with its row's full limit and as a non-token bag, so the token lists stay empty.
// The rows' own dates are used, since no offer overwrites them.
void GrabBagManager::InitiateTest() {
    purchaseableGrabBags.clear();
    tokenGrabBags.clear();
    for (GrabBagData* row : GetCurrentGrabBagsLocal()) {
        auto bag = std::make_shared<GrabBag>();
        bag->Populate(row->ID(), row, row->StockLimit);
        purchaseableGrabBags.emplace(row->ID(), std::move(bag));
    }
}

// The raw pointer lasts only as long as the list or another holder keeps the bag. Code that keeps
// it past the next reply should take GetPurchasableShared instead.
GrabBag* GrabBagManager::GetPurchasable(std::string_view bagID) { return GetPurchasableShared(bagID).get(); }

std::shared_ptr<GrabBag> GrabBagManager::GetPurchasableShared(std::string_view bagID) const {
    auto it = purchaseableGrabBags.find(std::string(bagID));
    return it == purchaseableGrabBags.end() ? nullptr : it->second;
}

int GrabBagManager::CurrencyAmount(const std::string& currencyId) const {
    PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return player ? player->SaveData.ResourceData.GetCurrencyAmount(currencyId) : 0;
}

void GrabBagManagerHost::Awake() {
    OrvCore::OrvSingleton<GrabBagManagerHost>::Awake();
    // Only the object that holds the singleton's place may wake the manager; a duplicate host
    // would otherwise replace mHost and start a second startup routine.
    if (the_instance.Get() == this) {
        GrabBagManager::Instance().Wake(*this);
    }
}

void GrabBagManagerHost::OnDestroy() {
    // Checked before the base class runs its own teardown. A duplicate being destroyed must not
    // cut the manager off from the bus.
    if (the_instance.Get() == this) {
        GrabBagManager::Instance().Sleep();
    }
    OrvCore::OrvSingleton<GrabBagManagerHost>::OnDestroy();
}

void GrabBagManager::Wake(GrabBagManagerHost& host) {
    // The host is stored first, so EnsureAwake sees it as current and does not wake the manager
    // again.
    mHost.Reset(&host);
    grabBagRequestsEnabled = true;
    host.StartRoutine(StartupRoutine(), "GrabBagStartup");
}

// After this mHost is empty, so the next request goes through EnsureAwake and can wake the manager
// on a new host. Resetting gListenedBus lets Listen subscribe again, even to the same bus.
void GrabBagManager::Sleep() {
    if (OrvCore::KQMultiplayer* bus = gListenedBus.Get()) {
        bus->onProcessGrabBagPurchasable.Unsubscribe(gPurchasableToken);
        bus->onProcessGrabBagOpen.Unsubscribe(gOpenToken);
    }
    gListenedBus.Reset();
    mHost.Reset();
}

void GrabBagManager::EnsureAwake() {
    GrabBagManagerHost* host = GrabBagManagerHost::Instance();
    // A manager put back to its first state (as the tests do) wakes again on the host it had.
    if (host && mHost.Get() != host) {
        Wake(*host);
    }
}

Engine::Routine GrabBagManager::StartupRoutine() {
    while (!GrabBagDataManager::Instance().IsLoaded() && !GrabBagPoolDataManager::Instance().IsLoaded()) {
        co_await Engine::NextFrame{};
    }
    if (OrvCore::KQMultiplayer* bus = Bus()) {
        Listen(*bus);
    }
    // Set even when there was no bus yet. The Send methods call Listen before each request, so a
    // bus made later is still followed.
    isInit_ = true;
}

void GrabBagManager::Listen(OrvCore::KQMultiplayer& bus) {
    // Without this test each request would add another pair of subscriptions, and a reply would be
    // handled several times.
    if (gListenedBus.Get() == &bus) {
        return;
    }
    gListenedBus.Reset(&bus);
    gPurchasableToken = bus.onProcessGrabBagPurchasable.Subscribe(
        [](const std::vector<std::shared_ptr<GrabBagPurchasableData>>& bags) {
            Instance().OnRequestBagsComplete(bags);
        });
    gOpenToken = bus.onProcessGrabBagOpen.Subscribe(
        [](const std::vector<std::shared_ptr<GrabBagOpenData>>& items, const std::vector<std::string>&,
           const std::shared_ptr<QFAnalyticsTransaction>&) { Instance().OnRequestBagOpenComplete(items); });
}

Engine::Routine GrabBagManager::WaitForInit() {
    KQWaitIndicator* spinner = KQWaitIndicator::HasInstance() ? KQWaitIndicator::Instance() : nullptr;
    if (spinner) {
        spinner->Show();
    }
    while (!isInit_) {
        co_await Engine::NextFrame{};
    }
    // Frames may have passed since Show, so the indicator is looked up again and hidden only if it
    // is still the same object.
    if (spinner && KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance() == spinner) {
        spinner->Hide();
    }
}

void GrabBagManager::RequestPurchasableBags(RequestBagsFilter filter, std::function<void(bool)> onComplete,
                                            bool isStore) {
    EnsureAwake();
    // Without a session or a bus the ask could never leave: it is refused at once rather than
    // left waiting.
    if (!grabBagRequestsEnabled || !Bus() || !CurrentSession()) {
        Answer(onComplete, false);
        return;
    }
    OrvCore::KQMultiplayer* bus = Bus();
    // Sent in this same call when startup is done and the bus is free, or when there is no host to
    // run a wait on. In the other cases the routine does the waiting.
    if (!mHost || (isInit_ && !(bus && bus->IsBlocked()))) {
        SendPurchasable(filter, std::move(onComplete), isStore);
        return;
    }
    mHost->StartRoutine([this, filter, onComplete = std::move(onComplete),
                         isStore] { return PurchasableRoutine(filter, onComplete, isStore); },
                        "GrabBagPurchasable");
}

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
Engine::Routine GrabBagManager::PurchasableRoutine(RequestBagsFilter filter,
                                                   std::function<void(bool)> onComplete, bool isStore) {
    if (!isInit_) {
        co_await WaitForInit();
    }
    // The bus is fetched again on each pass, as it may go away during the wait. The loop then
    // ends, and SendPurchasable answers false.
    while (Bus() && Bus()->IsBlocked()) {
        co_await Engine::NextFrame{};
    }
    SendPurchasable(filter, std::move(onComplete), isStore);
}

void GrabBagManager::SendPurchasable(RequestBagsFilter filter, std::function<void(bool)> onComplete,
                                     bool isStore) {
    OrvCore::KQMultiplayer* bus = Bus();
    ServerSession* session = CurrentSession();
    if (!bus || !session) {
        Answer(onComplete, false);
        return;
    }
    Listen(*bus);
    // Taken as the request leaves, not while it waits for the bus: the reply then in flight is
    // filtered as it was asked.
    mCurFilter = filter;
    // The token argument is true only for a pure token request: Currency | Token is 3, which is
    // not equal to Token (2), so a mixed request passes false and the reply is sorted by
    // mCurFilter.
    auto op = Multiplayer::Multiplayer::GrabBagPurchasable(
        *session, filter == Token, isStore,
        [onComplete](bool success, const Engine::Json::Object*) { Answer(onComplete, success); });
    // The bus is told which reply to wait for before the request leaves, so the block is already
    // in place when the reply arrives.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GRABBAG_PURCHASABLE, nullptr, op);
    op->Execute();
}

void GrabBagManager::RequestGrabBagBuyOpen(const std::string& bagID, int count, bool isBuy,
                                           std::function<void(bool)> onComplete, bool checkPurchaseable) {
    EnsureAwake();
    if (!grabBagRequestsEnabled || !Bus() || !CurrentSession()) {
        Answer(onComplete, false);
        return;
    }
    // Only startup can delay this request; unlike the purchasable one, it does not wait here for a
    // blocked bus.
    if (isInit_ || !mHost) {
        SendBuyOpen(bagID, count, isBuy, std::move(onComplete), checkPurchaseable);
        return;
    }
    mHost->StartRoutine(
        [this, bagID, count, isBuy, onComplete = std::move(onComplete), checkPurchaseable] {
            return BuyOpenRoutine(bagID, count, isBuy, onComplete, checkPurchaseable);
        },
        "GrabBagBuyOpen");
}

// The id is a copy, not a reference, because the caller's string may be gone by the time the wait
// ends.
Engine::Routine GrabBagManager::BuyOpenRoutine(std::string bagID, int count, bool isBuy,
                                               std::function<void(bool)> onComplete, bool checkPurchaseable) {
    co_await WaitForInit();
    SendBuyOpen(bagID, count, isBuy, std::move(onComplete), checkPurchaseable);
}

void GrabBagManager::SendBuyOpen(const std::string& bagID, int count, bool isBuy,
                                 std::function<void(bool)> onComplete, bool checkPurchaseable) {
    // A listed bag decides by its own useToken. If the list is not consulted, or does not hold the
    // bag, the id only has to be in the table and the token is used. An id found in neither place
    // is refused without a request.
    bool useToken = true;
    if (const GrabBag* listed = checkPurchaseable ? GetPurchasable(bagID) : nullptr) {
        useToken = listed->useToken;
    } else if (!GrabBagDataManager::Instance().GetData(bagID, true)) {
        Engine::Debug::LogWarning("Unable to find grab bag: " + bagID);
        Answer(onComplete, false);
        return;
    }
    OrvCore::KQMultiplayer* bus = Bus();
    ServerSession* session = CurrentSession();
    if (!bus || !session) {
        Answer(onComplete, false);
        return;
    }
    Listen(*bus);
    auto op = Multiplayer::Multiplayer::GrabBagOpen(
        *session, bagID, useToken, count, isBuy,
        [onComplete](bool success, const Engine::Json::Object*) { Answer(onComplete, success); });
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GRABBAG_OPEN, nullptr, op);
    op->Execute();
}

Engine::GameObject* GrabBagManager::AddGrabBagSellPanel(const std::any& process, Engine::GameObject* parent,
                                                        Engine::GameObject* prefab, const std::string& id,
                                                        Engine::Object* tile) {
    // The table is asked first, so an id it lacks gives null even if a bag is listed under it. The
    // view gets a shared pointer, so the tile's bag outlives a reply that replaces the list.
    std::shared_ptr<GrabBag> bag = GrabBagDataManager::Instance().GetData(id, true) ? GetPurchasableShared(id) : nullptr;
    if (!bag || !sellPanelMaker) {
        return nullptr;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(bag);
    return sellPanelMaker(std::move(view), process, parent, prefab, tile);
}
