/*
 * Routes analytics events and properties by string key to the handlers and services subscribed
 * under that key. The typed Track methods assemble a key set and end in TrackEvent, which calls
 * the handlers synchronously in list order. Subscription has to come first, since an event whose
 * key is unknown is logged and dropped, not kept for later. The property table holds plain
 * pointers, so a service has to be taken out before it is destroyed. Successful payments,
 * connections and the profile user id are also passed to the analytics host for segmentation,
 * outside the router.
 */
#include "core/analytics/OrvAnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/OrvAnalyticsService.h"
#include "engine/platform/Device.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace OrvCore {

void OrvAnalyticsManager::Awake() {
    Singleton::Awake();
    IsProduction = true;
    DeviceToken = Engine::Device::UniqueIdentifier();
    // The game's segmentation manager drives the segmentation service, so the router leaves it.
}

void OrvAnalyticsManager::SubscribeEvent(const std::string& key, TrackEventDelegate handler) {
    auto it = trackEventHandlers_.find(key);
    if (it == trackEventHandlers_.end()) {
        trackEventHandlers_[key].list.push_back(std::move(handler));
        return;
    }
    auto& list = it->second.list;
    // Subscribing an equal handler again replaces the old entry, so an event does not reach it
    // twice. The new entry goes to the end: with A, B in the list, adding A again leaves B, A, and
    // B now runs first.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const TrackEventDelegate& d) { return d.SameAs(handler); }),
               list.end());
    list.push_back(std::move(handler));
}

void OrvAnalyticsManager::UnsubscribeEvent(const std::string& key, const TrackEventDelegate& handler) {
    auto it = trackEventHandlers_.find(key);
    if (it == trackEventHandlers_.end()) {
        return;
    }
    // The list may end up empty while its key stays. TrackEvent then finds the key and calls
    // nobody, without logging the event as unsubscribed.
    auto& list = it->second.list;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const TrackEventDelegate& d) { return d.SameAs(handler); }),
               list.end());
}

void OrvAnalyticsManager::SubscribeProperty(const std::string& key, IOrvAnalyticsService* service) {
    auto& set = propertyHandlers_[key];
    // A service already in the list keeps its place, unlike a repeated event handler, which moves
    // to the end. The place matters because GetProperty prefers earlier services.
    if (std::find(set.begin(), set.end(), service) == set.end()) {
        set.push_back(service);
    }
}

void OrvAnalyticsManager::UnsubscribeProperty(const std::string& key, IOrvAnalyticsService* service) {
    auto it = propertyHandlers_.find(key);
    if (it != propertyHandlers_.end()) {
        std::erase(it->second, service);
    }
}

void OrvAnalyticsManager::UnsubscribeService(const IOrvAnalyticsService* service) {
    if (!service) {
        return;
    }
    // The keys stay, as UnsubscribeEvent leaves them.
    for (auto& [key, handlers] : trackEventHandlers_) {
        // Handlers are matched by owner, so a service drops out of the lists without having to
        // name its keys or delegates.
        std::erase_if(handlers.list, [service](const TrackEventDelegate& d) { return d.Owner() == service; });
    }
    for (auto& [key, services] : propertyHandlers_) {
        std::erase(services, service);
    }
}

bool OrvAnalyticsManager::IsSubscribed(const std::string& key, const TrackEventDelegate& handler) const {
    auto it = trackEventHandlers_.find(key);
    return it != trackEventHandlers_.end() &&
           std::ranges::any_of(it->second.list, [&handler](const TrackEventDelegate& d) {
               // Both the delegate and its owner have to match. TrackEvent relies on this to tell
               // whether a handler from its copied list is still live.
               return d.SameAs(handler) && d.Owner() == handler.Owner();
           });
}

// SetProperty and ClearProperty ask this before they touch a service from their copied list. Only
// the pointer is compared, so the question may be put about a service that is already gone.
bool OrvAnalyticsManager::IsSubscribed(const std::string& key, const IOrvAnalyticsService* service) const {
    auto it = propertyHandlers_.find(key);
    return it != propertyHandlers_.end() && std::ranges::find(it->second, service) != it->second.end();
}

std::size_t OrvAnalyticsManager::HandlerCount(const std::string& key) const {
    auto it = trackEventHandlers_.find(key);
    // Zero stands both for a key that was not subscribed and for one whose handlers have all left.
    return it == trackEventHandlers_.end() ? 0 : it->second.list.size();
}

void OrvAnalyticsManager::TrackEvent(const std::string& name, AnalyticsKeySet parameters, const std::string& keyOverride) {
    // The override only selects the handlers, which are still given the name. With name "level_up"
    // and override "progress", the handlers of "progress" run and receive "level_up".
    const std::string& key = keyOverride.empty() ? name : keyOverride;
    auto it = trackEventHandlers_.find(key);
    if (it == trackEventHandlers_.end()) {
        Engine::Debug::Log("event " + key + " is not been subscribed");
        return;
    }
    // A handler may subscribe or unsubscribe while the event runs: the list is walked as it stood,
    // but one that has left the live list since is skipped, since its service may have been
    // destroyed by an earlier handler and the copy would call a freed object.
    const std::vector<TrackEventDelegate> handlers = it->second.list;
    for (const TrackEventDelegate& handler : handlers) {
        if (!IsSubscribed(key, handler)) {
            continue;
        }
        // An analytics fault must never reach the game code that reported the event.
        try {
            handler(name, parameters);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("analytics handler of " + key + " failed on " + name + ": " + e.what());
        } catch (...) {
            // Catches thrown objects that are not derived from std::exception and so carry no text
            // to log. The loop then goes on with the next handler.
            Engine::Debug::LogError("analytics handler of " + key + " failed on " + name);
        }
    }
}

void OrvAnalyticsManager::SetProperty(const std::string& name, AnalyticsValue value, const std::string& keyOverride) {
    auto it = propertyHandlers_.find(keyOverride.empty() ? name : keyOverride);
    if (it == propertyHandlers_.end()) {
        // A property without subscribers is dropped silently, whereas TrackEvent logs an unknown
        // key.
        return;
    }
    // Key and list are copied because a service may subscribe or unsubscribe inside its
    // SetProperty, which would change the list during the walk. The subscription check below needs
    // the key to consult the live list.
    const std::string key = it->first;
    const auto services = it->second;
    for (IOrvAnalyticsService* service : services) {
        if (!IsSubscribed(key, service)) {
            continue; // destroyed by an earlier service during this call
        }
        try {
            service->SetProperty(name, value);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("analytics property " + name + " failed: " + e.what());
        }
    }
}

std::optional<AnalyticsValue> OrvAnalyticsManager::GetProperty(const std::string& name, const std::string& type,
                                                               const std::string& keyOverride) {
    auto it = propertyHandlers_.find(keyOverride.empty() ? name : keyOverride);
    if (it == propertyHandlers_.end() || it->second.empty()) {
        return std::nullopt;
    }
    // The services in the list are asked before an answer is chosen, even when the first already
    // has a value. The choice then goes by list order: the answers none, null value, 5, 8 give 5.
    // A service that throws a std::exception adds no answer and does not stop the others.
    std::vector<std::optional<AnalyticsValue>> answers;
    for (IOrvAnalyticsService* service : it->second) {
        try {
            answers.push_back(service->GetProperty(name, type));
        } catch (const std::exception& e) {
            Engine::Debug::LogError("analytics property " + name + " failed: " + e.what());
        }
    }
    for (auto& answer : answers) {
        if (answer && !answer->IsNull()) {
            return answer;
        }
    }
    return std::nullopt;
}

void OrvAnalyticsManager::ClearProperty(const std::string& name, const std::string& type, const std::string& keyOverride) {
    auto it = propertyHandlers_.find(keyOverride.empty() ? name : keyOverride);
    if (it == propertyHandlers_.end()) {
        return;
    }
    // Copied for the same reason as in SetProperty: clearing a property may change the
    // subscriptions.
    const std::string key = it->first;
    const auto services = it->second;
    for (IOrvAnalyticsService* service : services) {
        if (!IsSubscribed(key, service)) {
            continue; // destroyed by an earlier service during this call
        }
        try {
            service->ClearProperty(name, type);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("analytics property " + name + " failed: " + e.what());
        }
    }
}

void OrvAnalyticsManager::SetProfileUserId(const std::string& userId) {
    // The router does not drive the segmentation service, so the user id takes two paths.
    // SetProperty logs a service's std::exception instead of passing it on, so such a failure does
    // not keep the id from the host.
    SetProperty(PPT_UserId, userId);
    GetAnalyticsHost().SetSegmentationUserId(userId);
}

// ---- system events ----

void OrvAnalyticsManager::TrackPayment(bool success, const std::string& error, int amountLocal, int amountUs,
                                       const std::string& localCurrencyName, const std::string& special,
                                       const std::string& specialId, const std::string& storeSku,
                                       const std::string& gameSku, const std::string& paymentId,
                                       const std::string& context, const AnalyticsKeySet& extras) {
    // The extras go in first and the payment's own fields are set over them, so an extra with the
    // same key cannot displace the real value. The other Track methods that take extras or game
    // fields keep this order.
    AnalyticsKeySet keys = extras;
    keys.Set(ParamPaymentContext, context);
    keys.Set(ParamPaymentPaymentId, paymentId);
    keys.Set(ParamPaymentSuccess, success);
    keys.Set(ParamPaymentError, error);
    keys.Set(ParamPaymentAmountLocal, amountLocal);
    keys.Set(ParamPaymentAmountUS, amountUs);
    keys.Set(ParamPaymentLocalCurrencyType, localCurrencyName);
    keys.Set(ParamPaymentSpecial, special);
    keys.Set(ParamPaymentSpecialId, specialId);
    keys.Set(ParamPaymentStoreSku, storeSku);
    keys.Set(ParamPaymentGameSku, gameSku);
    TrackEvent(EventPayment, std::move(keys));
    // A failed payment reaches only the router's handlers. For a successful one the host gets the
    // plain arguments, without the extras.
    if (success) {
        GetAnalyticsHost().TrackSegmentationPayment(success, error, amountLocal, amountUs, localCurrencyName, special,
                                                    specialId, storeSku, gameSku, paymentId, context);
    }
}

void OrvAnalyticsManager::TrackStartPurchase(const std::string& productId, int quantity, const AnalyticsKeySet& gameFields) {
    AnalyticsKeySet keys = gameFields;
    keys.Set(ParamProductId, productId);
    keys.Set(ParamQuantity, quantity);
    TrackEvent(EventStartPurchase, std::move(keys));
}

void OrvAnalyticsManager::TrackFinishPurchase(FinishPurchaseResult resultCode, const std::string& transactionId,
                                              const AnalyticsKeySet& gameFields) {
    AnalyticsKeySet keys = gameFields;
    // The result travels as the enum's integer value, so renumbering FinishPurchaseResult changes
    // what the handlers receive.
    keys.Set(ParamResultCode, static_cast<int>(resultCode));
    keys.Set(ParamTransactionId, transactionId);
    TrackEvent(EventFinishPurchase, std::move(keys));
}

void OrvAnalyticsManager::TrackAppOpen(const std::string& level, const AnalyticsKeySet& extras) {
    AnalyticsKeySet keys = extras;
    keys.Set(ParamLevel, level);
    // The flag is read before it is raised, so this open reports the state left by earlier ones.
    // Swapping the two lines would make even the first open report a warm start.
    keys.Set(ParamIsWarmStart, isWarmStart_);
    isWarmStart_ = true;
    TrackEvent(EventAppOpen, std::move(keys));
}

void OrvAnalyticsManager::TrackReceiveAttributionData(const AnalyticsKeySet& attributionData) {
    Engine::Debug::Log("Sending Attribution Analytics");
    TrackEvent(EventReceiveAttributionData, attributionData);
}

void OrvAnalyticsManager::TrackReceiveExternalIP(const std::string& externalIP, const AnalyticsKeySet& extras) {
    AnalyticsKeySet keys = extras;
    keys.Set(ParamExternalIP, externalIP);
    TrackEvent(EventReceiveExternalIP, std::move(keys));
}

void OrvAnalyticsManager::TrackAgeGate(int age, bool isUnderage, const AnalyticsKeySet& extras) {
    AnalyticsKeySet keys = extras;
    // An underage player's age is replaced by 0 before the event leaves: age 9 with the flag set
    // sends 0, age 30 without it sends 30. The caller's flag decides; the age is not compared with
    // a limit here.
    keys.Set(ParamAge, isUnderage ? 0 : age);
    TrackEvent(EventAgeGate, std::move(keys));
}

namespace {

// Shared by the surfaced, requested and arrived events, so that the three carry the same keys.
// Type and context are set last and win over extras of the same name.
AnalyticsKeySet AdKeys(const std::string& type, const std::string& context, const AnalyticsKeySet& extras) {
    AnalyticsKeySet keys = extras;
    keys.Set(OrvAnalyticsManager::ParamType, type);
    keys.Set(OrvAnalyticsManager::ParamContext, context);
    return keys;
}

} // namespace

void OrvAnalyticsManager::TrackAdSurfaced(const std::string& type, const std::string& context, const AnalyticsKeySet& extras) {
    TrackEvent(EventAdSurfaced, AdKeys(type, context, extras));
}

void OrvAnalyticsManager::TrackAdSurfaced(const std::string& type, QFAdsPlacementType context, const AnalyticsKeySet& extras) {
    // The placement's enum name becomes the context text, so both overloads send an event of the
    // same shape. The requested and arrived pairs work alike.
    TrackAdSurfaced(type, Engine::EnumToString(context), extras);
}

void OrvAnalyticsManager::TrackAdRequested(const std::string& type, const std::string& context, const AnalyticsKeySet& extras) {
    TrackEvent(EventAdRequested, AdKeys(type, context, extras));
}

void OrvAnalyticsManager::TrackAdRequested(const std::string& type, QFAdsPlacementType context, const AnalyticsKeySet& extras) {
    TrackAdRequested(type, Engine::EnumToString(context), extras);
}

void OrvAnalyticsManager::TrackAdArrived(const std::string& type, const std::string& context, const AnalyticsKeySet& extras) {
    TrackEvent(EventAdArrived, AdKeys(type, context, extras));
}

void OrvAnalyticsManager::TrackAdArrived(const std::string& type, QFAdsPlacementType context, const AnalyticsKeySet& extras) {
    TrackAdArrived(type, Engine::EnumToString(context), extras);
}

// ---- account connection ----

std::string OrvAnalyticsManager::ConnectionName(ConnectionType connection) {
    // Indexed by the value of ConnectionType, so the order here must follow the enum and a new
    // connection needs its name added and the bound of 5 raised. A value outside 0 to 4 is written
    // as its number, so 7 gives "7".
    static const char* const names[] = {"Facebook", "GooglePlus", "GameCenter", "GameCircle", "AppleId"};
    const int i = static_cast<int>(connection);
    const std::string raw = i >= 0 && i < 5 ? names[i] : std::to_string(i);
    // A blank before every capital that does not begin a word.
    std::string out;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const bool upper = std::isupper(static_cast<unsigned char>(raw[k])) != 0;
        // In "GooglePlus" the P follows a letter, so a blank goes before it and the result is
        // "Google Plus"; "AppleId" becomes "Apple Id" and "Facebook" stays whole. Adjacent
        // capitals would be parted too: "ABC" gives "A B C". The casts are needed because the
        // character functions are undefined for negative char values.
        const bool wordStart = k == 0 || !std::isalnum(static_cast<unsigned char>(raw[k - 1]));
        if (upper && !wordStart) {
            out += ' ';
        }
        out += raw[k];
    }
    return out;
}

const char* OrvAnalyticsManager::GenderName(Gender gender) {
    switch (gender) {
    case Gender::U:
        return "U";
    case Gender::M:
        return "M";
    case Gender::F:
        return "F";
    case Gender::O:
        return "O";
    }
    // Reached only by a value outside the four enumerators, for example one cast from a number; it
    // is reported like Gender::U.
    return "U";
}

std::optional<std::string> OrvAnalyticsManager::BirthdayText(int year, int month, int day) {
    // Values below these limits count as no birthday given and return quietly: 0, 0, 0 does, and
    // so does the year 1850, while 1851 passes.
    if (year < 1851 || month < 1 || day < 1) {
        return std::nullopt;
    }
    // Here the date was given but does not exist, such as 2023, 2, 30, so a warning is logged. The
    // month is tested before DaysInMonth is called, so that function is not asked about a month
    // 13.
    if (year > 9999 || month > 12 || day > Engine::DateTime::DaysInMonth(year, month)) {
        Engine::Debug::LogWarning(Engine::Format(
            "Unable to parse DateTime object from year: {0}, month: {1}, day: {2} -- the date does not exist", year,
            month, day));
        return std::nullopt;
    }
    // Zero padding gives a fixed width: 1990, 3, 7 becomes "1990-03-07".
    return Engine::Format("{0:D4}-{1:D2}-{2:D2}", year, month, day);
}

void OrvAnalyticsManager::TrackConnect(ConnectionType connection, const std::string& firstName,
                                       const std::string& lastName, Gender gender, int birthYear, int birthMonth,
                                       int birthDay, const std::string& id, const std::string& email) {
    // The fb_ fields come from the host's social sign-in, whichever connection is being reported;
    // the other fields come from the arguments.
    const AnalyticsHost::SocialUser social = GetAnalyticsHost().SocialUserOfSignIn();
    AnalyticsKeySet keys{{"fb_user_id", social.id},   {"fb_username", social.name}, {"fb_email", social.email},
                         {"email", email},            {"connection", ConnectionName(connection)},
                         {"first_name", firstName},   {"last_name", lastName},      {"gender", GenderName(gender)},
                         {"id", id}};
    // Without a usable date the key is left out altogether, and the connect event is still sent.
    if (auto birthday = BirthdayText(birthYear, birthMonth, birthDay)) {
        keys.Set("birthday", *birthday);
    }
    TrackConnect(connection, std::optional<AnalyticsKeySet>(std::move(keys)));
}

void OrvAnalyticsManager::TrackConnect(ConnectionType connection, const std::optional<AnalyticsKeySet>& parameters) {
    // An empty optional means there is nothing to report, so neither the router nor the host hears
    // of the connection. An empty key set, by contrast, is sent with the connection name added.
    if (!parameters) {
        return;
    }
    AnalyticsKeySet keys = *parameters;
    // A connection text supplied by the caller is kept; otherwise the spaced name is filled in,
    // such as "Game Center".
    if (!keys.Has("connection")) {
        keys.Set("connection", ConnectionName(connection));
    }
    // The keys are passed as a copy, not moved as in the other Track methods, because the host
    // needs them on the next line. The host also gets the name derived from the enum, even where
    // the keys carry a different connection text.
    TrackEvent(EventConnect, keys);
    GetAnalyticsHost().TrackSegmentationConnect(ConnectionName(connection), keys);
}

} // namespace OrvCore
