// The bags the server offers the player now, filtered for what the player can use, and their stock
// as the open replies report it.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/InsertionMap.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "server/bus/KQMultiplayer.h"

class GrabBagInfo;
namespace Engine {
class GameObject;
}

class GrabBagData;


// One bag as the player can get it now.
class GrabBag {
public:
    GrabBag() = default;
    // A row's bag with its full stock; without a row every field stays empty.
    GrabBag(GrabBagData* data, bool useToken);

    void Populate(const std::string& id, GrabBagData* data, int count);
    // From the server's offer: its start, end and stock limit, when given, overwrite the row.
    void Populate(const GrabBagPurchasableData& purchaseData);
    void AddOrRemoveStock(int delta);
    void SetStock(int stock);
    bool HasAvailableStock() const;
    // Whole seconds to the row's end on the server clock; 0 when none are left or it has no end.
    int TimeLeft() const;

    std::string ID;
    GrabBagData* Data = nullptr;
    int StockRemaining = 0;
    bool useToken = false;
};

class GrabBagManager;

// The manager's place among the run's persistent objects, made on the first request: its wake
// turns the requests on and starts the wait for the bag tables, and the manager's waits (for the
// tables, for a free bus) run on it.
class GrabBagManagerHost : public OrvCore::OrvSingleton<GrabBagManagerHost> {
public:
    void Awake() override;
    void OnDestroy() override;
};

class GrabBagManager {
public:
    enum RequestBagsFilter : int { None = 0, Currency = 1, Token = 2 };

    static GrabBagManager& Instance();

    // Asks the server for the bags on offer; onComplete(success) once the reply is handled. Before
    // the manager follows the bus it waits (behind the spinner), and while another request holds
    // the bus it waits for it, frame by frame, then sends.
    void RequestPurchasableBags(RequestBagsFilter filter, std::function<void(bool)> onComplete, bool isStore);
    // Buys (isBuy) or opens count bags; the offer list is consulted first when checkPurchaseable,
    // else the table's row is opened with its token.
    void RequestGrabBagBuyOpen(const std::string& bagID, int count, bool isBuy, std::function<void(bool)> onComplete,
                               bool checkPurchaseable);
    // Follows the bus's grab-bag replies (once per bus; a bus made later is followed afresh).
    void Listen(OrvCore::KQMultiplayer& bus);
    // Set once the manager follows the bus's grab-bag replies.
    bool isInit() const { return isInit_; }
    // The host's wake: requests are answered from now on, and the manager follows the bus once
    // the bag tables have loaded. The host's end: the bus is no longer followed.
    void Wake(GrabBagManagerHost& host);
    void Sleep();

    // The bags of a purchasable reply, kept when the filter asks for their kind and the player
    // can use what they give.
    void OnRequestBagsComplete(const std::vector<std::shared_ptr<GrabBagPurchasableData>>& bags);
    // The stock the last item of an open reply reports, for the bag it names.
    void OnRequestBagOpenComplete(const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems);
    // Never below 0; a limited bag with none left leaves the purchasable list.
    void UpdateGrabBag(const std::string& bagID, int stockRemaining);
    void PurchaseGrabBagLocal(const std::string& bagID, int stockRemaining) { UpdateGrabBag(bagID, stockRemaining); }
    // The store's rows that run now on the server clock.
    std::vector<GrabBagData*> GetCurrentGrabBagsLocal() const;
    GrabBagData* GetFirstGrabBagInfoByTokenID(std::string_view tokenId, std::optional<bool> showInStore) const;
    // The offer list made from the table instead of the server.
    void InitiateTest();

    // Makes or refills the store tile of a bag view under a parent: the store owns its tiles and
    // fills this. Arguments: the view, the tile's tap handler, the parent, the template, the tile
    // to refill or null (a new one is made from the template under the cleared parent).
    using SellPanelMaker = std::function<Engine::GameObject*(std::shared_ptr<GrabBagInfo>, const std::any& process,
                                                             Engine::GameObject* parent, Engine::GameObject* prefab,
                                                             Engine::Object* tile)>;
    static inline SellPanelMaker sellPanelMaker;
    // The store tile of a bag on offer, in the given parent; null for a bag the table lacks or
    // that is not on offer.
    Engine::GameObject* AddGrabBagSellPanel(const std::any& process, Engine::GameObject* parent,
                                            Engine::GameObject* prefab, const std::string& id, Engine::Object* tile);

    bool IsPurchasable(std::string_view bagID) const { return purchaseableGrabBags.count(std::string(bagID)) > 0; }
    GrabBag* GetPurchasable(std::string_view bagID);
    std::shared_ptr<GrabBag> GetPurchasableShared(std::string_view bagID) const;
    int CurrencyAmount(const std::string& currencyId) const;

    // Shared with the bag views screens hold: a view keeps its bag until it refreshes, even after a
    // reply replaced the list. In the reply's order: readers take its first bag.
    OrvCore::InsertionMap<std::string, std::shared_ptr<GrabBag>> purchaseableGrabBags;
    std::map<std::string, std::vector<std::shared_ptr<GrabBag>>> tokenGrabBags;
    RequestBagsFilter mCurFilter = RequestBagsFilter(Currency | Token);
    // Off until the host wakes.
    bool grabBagRequestsEnabled = false;

private:
    // Wakes the host when there is none (or it woke a manager since reset).
    void EnsureAwake();
    Engine::Routine StartupRoutine();
    // Behind the spinner until the manager follows the bus.
    Engine::Routine WaitForInit();
    Engine::Routine PurchasableRoutine(RequestBagsFilter filter, std::function<void(bool)> onComplete,
                                       bool isStore);
    Engine::Routine BuyOpenRoutine(std::string bagID, int count, bool isBuy,
                                   std::function<void(bool)> onComplete, bool checkPurchaseable);
    void SendPurchasable(RequestBagsFilter filter, std::function<void(bool)> onComplete, bool isStore);
    void SendBuyOpen(const std::string& bagID, int count, bool isBuy, std::function<void(bool)> onComplete,
                     bool checkPurchaseable);

    bool isInit_ = false;
    Engine::Ref<GrabBagManagerHost> mHost;
};
