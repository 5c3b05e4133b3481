// The analytics router. Services subscribe handlers to event keys and themselves to property keys;
// the router hands each event to the handlers of its key, in subscription order, and each property
// change to the services of its key. It also builds the parameter maps of the system events
// (payment, purchase start and finish, app open, attribution, external address, age gate, adverts,
// account connection) so that every service receives the same keys.
#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Singleton.h"
#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/QFAdsPlacementType.h"

namespace OrvCore {

class IOrvAnalyticsService;

// An event handler with an identity: the same member function on the same object compares equal,
// so a second subscription of it moves it instead of adding it twice.
class TrackEventDelegate {
public:
    using Function = std::function<void(const std::string& name, AnalyticsKeySet& parameters)>;

    TrackEventDelegate() = default;
    // A handler of its own identity (its target names it).
    TrackEventDelegate(const void* target, Function fn) : target_(target), fn_(std::move(fn)) {}

    template <class T>
    static TrackEventDelegate Bind(T* target, void (T::*method)(const std::string&, AnalyticsKeySet&)) {
        TrackEventDelegate d(target, [target, method](const std::string& n, AnalyticsKeySet& p) { (target->*method)(n, p); });
        d.method_.resize(sizeof method);
        std::memcpy(d.method_.data(), &method, sizeof method);
        return d;
    }

    bool SameAs(const TrackEventDelegate& other) const { return target_ == other.target_ && method_ == other.method_; }
    void operator()(const std::string& name, AnalyticsKeySet& parameters) const { fn_(name, parameters); }
    const void* Target() const { return target_; }
    // The service the handler belongs to, so that all of its handlers can go when it does.
    const IOrvAnalyticsService* Owner() const { return owner_; }
    TrackEventDelegate& OwnedBy(const IOrvAnalyticsService* owner) {
        owner_ = owner;
        return *this;
    }

private:
    const void* target_ = nullptr;
    const IOrvAnalyticsService* owner_ = nullptr;
    std::vector<unsigned char> method_;
    Function fn_;
};

class OrvAnalyticsManager : public Singleton<OrvAnalyticsManager> {
public:
    enum class FinishPurchaseResult { Fail = 0, Success = 1, ReceiptFail = 2 };
    enum class Gender { U = 0, M = 1, F = 2, O = 3 };
    enum class ConnectionType { Facebook = 0, GooglePlus = 1, GameCenter = 2, GameCircle = 3, AppleId = 4 };

    static constexpr const char* PPT_UserId = "sys.user_id";
    static constexpr const char* EventPayment = "sys.iap";
    static constexpr const char* ParamPaymentContext = "context";
    static constexpr const char* ParamPaymentPaymentId = "payment_id";
    static constexpr const char* ParamPaymentSuccess = "success";
    static constexpr const char* ParamPaymentError = "error";
    static constexpr const char* ParamPaymentAmountLocal = "amount_local";
    static constexpr const char* ParamPaymentAmountUS = "amount_us";
    static constexpr const char* ParamPaymentLocalCurrencyType = "local_currency_type";
    static constexpr const char* ParamPaymentSpecial = "special";
    static constexpr const char* ParamPaymentSpecialId = "special_id";
    static constexpr const char* ParamPaymentStoreSku = "store_sku";
    static constexpr const char* ParamPaymentGameSku = "game_sku";
    static constexpr const char* EventStartPurchase = "start_purchase";
    static constexpr const char* ParamProductId = "productId";
    static constexpr const char* ParamQuantity = "quantity";
    static constexpr const char* EventFinishPurchase = "finish_purchase";
    static constexpr const char* ParamResultCode = "resultCode";
    static constexpr const char* ParamTransactionId = "transactionId";
    static constexpr const char* EventAppOpen = "sys.app_open";
    static constexpr const char* ParamLevel = "level";
    static constexpr const char* ParamIsWarmStart = "is_warm_start";
    static constexpr const char* EventReceiveAttributionData = "receive_attribution_data";
    static constexpr const char* EventReceiveExternalIP = "receive_external_ip";
    static constexpr const char* ParamExternalIP = "external_ip";
    static constexpr const char* EventAgeGate = "age_gate";
    static constexpr const char* ParamAge = "age";
    static constexpr const char* EventAdSurfaced = "ad_surfaced";
    static constexpr const char* ParamType = "type";
    static constexpr const char* ParamContext = "context_of_offer";
    static constexpr const char* EventAdRequested = "ad_request";
    static constexpr const char* EventAdArrived = "ad_arrived";
    static constexpr const char* EventConnect = "sys.connect";

    bool IsProduction = true;
    // The device's unique identifier, read when the router wakes.
    std::string DeviceToken;

    void Awake() override;

    // The bare router is always ready; the game's manager answers from the player's data.
    virtual bool IsReady() const { return true; }
    virtual void SetIsReady(bool) {}

    // Subscriptions (main thread). A handler subscribed again to a key moves to the end.
    void SubscribeEvent(const std::string& key, TrackEventDelegate handler);
    void UnsubscribeEvent(const std::string& key, const TrackEventDelegate& handler);
    void SubscribeProperty(const std::string& key, IOrvAnalyticsService* service);
    void UnsubscribeProperty(const std::string& key, IOrvAnalyticsService* service);
    // Drops every handler the service owns and its property subscriptions (a service being destroyed).
    void UnsubscribeService(const IOrvAnalyticsService* service);
    // Handlers subscribed to the key, in calling order (tests, diagnostics).
    std::size_t HandlerCount(const std::string& key) const;

    // Hands the event to the handlers of keyOverride (else of name), each with the name and the
    // very same key set; a handler that fails is logged and the others still run.
    virtual void TrackEvent(const std::string& name, AnalyticsKeySet parameters, const std::string& keyOverride = {});
    virtual void SetProperty(const std::string& name, AnalyticsValue value, const std::string& keyOverride = {});
    virtual std::optional<AnalyticsValue> GetProperty(const std::string& name, const std::string& type,
                                                      const std::string& keyOverride = {});
    virtual void ClearProperty(const std::string& name, const std::string& type, const std::string& keyOverride = {});
    virtual void SetProfileUserId(const std::string& userId);

    // ---- system events: the caller's extras first, then the event's own keys (which replace) ----
    // Replace rather than add: a key set holds each name once, so adding a reserved key the extras
    // already hold would fail the whole report.
    virtual void TrackPayment(bool success, const std::string& error, int amountLocal, int amountUs,
                              const std::string& localCurrencyName, const std::string& special,
                              const std::string& specialId, const std::string& storeSku, const std::string& gameSku,
                              const std::string& paymentId, const std::string& context, const AnalyticsKeySet& extras);
    virtual void TrackStartPurchase(const std::string& productId, int quantity, const AnalyticsKeySet& gameFields);
    virtual void TrackFinishPurchase(FinishPurchaseResult resultCode, const std::string& transactionId,
                                     const AnalyticsKeySet& gameFields);
    virtual void TrackAppOpen(const std::string& level, const AnalyticsKeySet& extras);
    virtual void TrackReceiveAttributionData(const AnalyticsKeySet& attributionData);
    virtual void TrackReceiveExternalIP(const std::string& externalIP, const AnalyticsKeySet& extras);
    virtual void TrackAgeGate(int age, bool isUnderage, const AnalyticsKeySet& extras);
    virtual void TrackAdSurfaced(const std::string& type, const std::string& context, const AnalyticsKeySet& extras);
    virtual void TrackAdSurfaced(const std::string& type, QFAdsPlacementType context, const AnalyticsKeySet& extras);
    virtual void TrackAdRequested(const std::string& type, const std::string& context, const AnalyticsKeySet& extras);
    virtual void TrackAdRequested(const std::string& type, QFAdsPlacementType context, const AnalyticsKeySet& extras);
    virtual void TrackAdArrived(const std::string& type, const std::string& context, const AnalyticsKeySet& extras);
    virtual void TrackAdArrived(const std::string& type, QFAdsPlacementType context, const AnalyticsKeySet& extras);
    virtual void TrackConnect(ConnectionType connection, const std::string& firstName, const std::string& lastName,
                              Gender gender, int birthYear, int birthMonth, int birthDay, const std::string& id,
                              const std::string& email);
    virtual void TrackConnect(ConnectionType connection, const std::optional<AnalyticsKeySet>& parameters);

    // "Facebook", "Google Plus", "Game Center", "Game Circle", "Apple Id".
    static std::string ConnectionName(ConnectionType connection);
    static const char* GenderName(Gender gender);
    // "yyyy-MM-dd" of a real date with a year from 1851 and a month and day from 1; none otherwise
    // (a date that does not exist logs the warning).
    static std::optional<std::string> BirthdayText(int year, int month, int day);

    // Whether the first app-open event of the run has been sent.
    bool IsWarmStart() const { return isWarmStart_; }

private:
    // Whether the handler (by identity and owner) or the service is still in the live list of key.
    bool IsSubscribed(const std::string& key, const TrackEventDelegate& handler) const;
    bool IsSubscribed(const std::string& key, const IOrvAnalyticsService* service) const;
    struct Handlers {
        std::vector<TrackEventDelegate> list;
    };
    std::map<std::string, Handlers, std::less<>> trackEventHandlers_;
    std::map<std::string, std::vector<IOrvAnalyticsService*>, std::less<>> propertyHandlers_;
    bool isWarmStart_ = false;
};

} // namespace OrvCore
