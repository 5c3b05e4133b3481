#include "loot/grabbags/GrabBagManager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <tuple>

#include "core/RJUtils.h"
#include "core/features/MenuType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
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

GrabBag::GrabBag(GrabBagData* data, bool token) {
    if (!data) {
        return;
    }
    ID = data->ID();
    Data = data;
    useToken = token;
    StockRemaining = data->StockLimit;
}

void GrabBag::Populate(const std::string& id, GrabBagData* data, int count) {
    ID = id;
    Data = data;
    StockRemaining = count;
    useToken = false;
}

void GrabBag::Populate(const GrabBagPurchasableData& purchaseData) {
    ID = purchaseData.bagID;
    Data = GrabBagDataManager::Instance().GetData(ID, true);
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

void GrabBag::AddOrRemoveStock(int delta) { StockRemaining = std::max(0, StockRemaining + delta); }

void GrabBag::SetStock(int stock) { StockRemaining = std::max(0, stock); }

bool GrabBag::HasAvailableStock() const { return StockRemaining >= 1 || (Data && Data->HasUnlimitedStock()); }

int GrabBag::TimeLeft() const {
    if (!Data || !Data->EndTime) {
        return 0;
    }
    const auto seconds = [](const Engine::DateTime& t) { return t.Ticks() / Engine::TimeSpan::TicksPerSecond; };
    const long long left = seconds(*Data->EndTime) - seconds(OrvCore::RJUtils::ServerTimeUtc());
    return left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
}

GrabBagManager& GrabBagManager::Instance() {
    static GrabBagManager instance;
    return instance;
}

namespace {

ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

void Answer(const std::function<void(bool)>& onComplete, bool success) {
    if (onComplete) {
        onComplete(success);
    }
}

// What a bag's pools give, by the kinds that a locked menu can hide: a currency's category, or a
// weapon. An item of any other kind is the kind "other".
struct RewardKind {
    bool weapon = false;
    std::optional<CurrencyCategoryEnum> category;
    bool operator<(const RewardKind& o) const {
        return std::tie(weapon, category) < std::tie(o.weapon, o.category);
    }
};

std::set<RewardKind> RewardKinds(const GrabBagData& row) {
    std::set<RewardKind> kinds;
    for (const std::string& pool : row.BagPoolIDs) {
        const auto* entries = GrabBagPoolDataManager::Instance().GetPoolDataListByWeightID(pool);
        if (!entries) {
            continue;
        }
        for (const GrabBagPoolWeight& entry : *entries) {
            if (!entry.data) {
                continue;
            }
            const std::string id = entry.data->BaseItemID();
            if (CurrencyData* currency = CurrencyDataManager::Instance().GetData(id, true)) {
                kinds.insert({false, currency->CurrencyCategory()});
            } else if (WeaponDataManager::Instance().ContainsKey(id)) {
                kinds.insert({true, std::nullopt});
            } else if (!id.empty()) {
                kinds.insert({false, std::nullopt});
            }
        }
    }
    return kinds;
}

bool HiddenByLockedMenu(const GrabBagData& row) {
    const std::set<RewardKind> kinds = RewardKinds(row);
    if (kinds.size() != 1) {
        return false;
    }
    const RewardKind& kind = *kinds.begin();
    if (kind.weapon) {
        return !BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons);
    }
    if (!kind.category) {
        return false;
    }
    switch (*kind.category) {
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
    purchaseableGrabBags.clear();
    tokenGrabBags.clear();
    if (mCurFilter == None || !BottomMenuController::HasInstance()) {
        return;
    }
    for (const auto& entry : bags) {
        if (!entry) {
            continue;
        }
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
        if (HiddenByLockedMenu(*bag.Data)) {
            continue;
        }
        // A reply naming a bag twice keeps its first entry.
        auto [it, added] = purchaseableGrabBags.emplace(bag.Data->ID(), std::make_shared<GrabBag>(bag));
        if (!added) {
            Engine::Debug::LogWarning("Bag listed twice: " + entry->bagID);
            continue;
        }
        if (bag.useToken && bag.Data->Curency) {
            tokenGrabBags[bag.Data->Curency->ID()].push_back(it->second);
        }
    }
    LootFeatureHooks::EnsureInstalled();
    if (LootFeatureHooks::updateStoreBadgeCount) {
        LootFeatureHooks::updateStoreBadgeCount();
    }
}

void GrabBagManager::OnRequestBagOpenComplete(const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems) {
    if (bagItems.empty() || !bagItems.back()) {
        return;
    }
    const GrabBagOpenData& last = *bagItems.back();
    if (!openingBagID.empty() && last.bagID != openingBagID) {
        Engine::Debug::LogWarning("grab bags: an open reply names bag \"" + last.bagID + "\" while \"" +
                                  openingBagID + "\" was opened; its stock is not taken");
        return;
    }
    UpdateGrabBag(last.bagID, last.remainingStock);
    Engine::Journey::Log("grabbag stock " + last.bagID + " " + std::to_string(std::max(0, last.remainingStock)));
}

void GrabBagManager::UpdateGrabBag(const std::string& bagID, int stockRemaining) {
    auto it = purchaseableGrabBags.find(bagID);
    if (it == purchaseableGrabBags.end()) {
        return;
    }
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
    for (GrabBagData* row : GrabBagDataManager::Instance().GetDatabase()) {
        if (row && row->RunsAt(now) && row->Curency && row->Curency->ID() == tokenId &&
            (!showInStore || row->ShowInStore == *showInStore)) {
            return row;
        }
    }
    return nullptr;
}

void GrabBagManager::InitiateTest() {
    purchaseableGrabBags.clear();
    tokenGrabBags.clear();
    for (GrabBagData* row : GetCurrentGrabBagsLocal()) {
        auto bag = std::make_shared<GrabBag>();
        bag->Populate(row->ID(), row, row->StockLimit);
        purchaseableGrabBags.emplace(row->ID(), std::move(bag));
    }
}

GrabBag* GrabBagManager::GetPurchasable(std::string_view bagID) { return GetPurchasableShared(bagID).get(); }

std::shared_ptr<GrabBag> GrabBagManager::GetPurchasableShared(std::string_view bagID) const {
    auto it = purchaseableGrabBags.find(std::string(bagID));
    return it == purchaseableGrabBags.end() ? nullptr : it->second;
}

int GrabBagManager::CurrencyAmount(const std::string& currencyId) const {
    PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return player ? player->SaveData.ResourceData.GetCurrencyAmount(currencyId) : 0;
}

void GrabBagManager::Listen(OrvCore::KQMultiplayer& bus) {
    if (mListenedBus.Get() == &bus) {
        return;
    }
    mListenedBus.Reset(&bus);
    bus.onProcessGrabBagPurchasable.Subscribe(
        [](const std::vector<std::shared_ptr<GrabBagPurchasableData>>& bags) { Instance().OnRequestBagsComplete(bags); });
    bus.onProcessGrabBagOpen.Subscribe([](const std::vector<std::shared_ptr<GrabBagOpenData>>& items,
                                          const std::vector<std::string>&,
                                          const std::shared_ptr<QFAnalyticsTransaction>&) {
        Instance().OnRequestBagOpenComplete(items);
    });
}

void GrabBagManager::RequestPurchasableBags(RequestBagsFilter filter, std::function<void(bool)> onComplete,
                                            bool isStore) {
    OrvCore::KQMultiplayer* bus = Bus();
    ServerSession* session = CurrentSession();
    if (!grabBagRequestsEnabled || !bus || !session) {
        Answer(onComplete, false);
        return;
    }
    if (bus->IsBlocked()) {
        Engine::Debug::LogWarning("grab bags: the bags on offer were asked for while another request was pending");
        Answer(onComplete, false);
        return;
    }
    Listen(*bus);
    mCurFilter = filter;
    auto op = Multiplayer::Multiplayer::GrabBagPurchasable(
        *session, filter == Token, isStore,
        [onComplete](bool success, const Engine::Json::Object*) { Answer(onComplete, success); });
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GRABBAG_PURCHASABLE, nullptr, op);
    op->Execute();
}

void GrabBagManager::RequestGrabBagBuyOpen(const std::string& bagID, int count, bool isBuy,
                                           std::function<void(bool)> onComplete, bool checkPurchaseable) {
    OrvCore::KQMultiplayer* bus = Bus();
    ServerSession* session = CurrentSession();
    if (!grabBagRequestsEnabled || !bus || !session) {
        Answer(onComplete, false);
        return;
    }
    bool useToken = true;
    if (const GrabBag* listed = checkPurchaseable ? GetPurchasable(bagID) : nullptr) {
        useToken = listed->useToken;
    } else if (!GrabBagDataManager::Instance().GetData(bagID, true)) {
        Engine::Debug::LogWarning("Unable to find grab bag: " + bagID);
        Answer(onComplete, false);
        return;
    }
    Listen(*bus);
    openingBagID = bagID;
    auto op = Multiplayer::Multiplayer::GrabBagOpen(
        *session, bagID, useToken, count, isBuy,
        [onComplete](bool success, const Engine::Json::Object*) { Answer(onComplete, success); });
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GRABBAG_OPEN, nullptr, op);
    op->Execute();
}

Engine::GameObject* GrabBagManager::AddGrabBagSellPanel(const std::any& process, Engine::GameObject* parent,
                                                        Engine::GameObject* prefab, const std::string& id,
                                                        Engine::Object* tile) {
    std::shared_ptr<GrabBag> bag = GrabBagDataManager::Instance().GetData(id, true) ? GetPurchasableShared(id) : nullptr;
    if (!bag || !sellPanelMaker) {
        return nullptr;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(bag);
    return sellPanelMaker(std::move(view), process, parent, prefab, tile);
}
