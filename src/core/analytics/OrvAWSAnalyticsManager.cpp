/*
 * Turns the game's analytics events into cloud events and posts them in batches from a worker
 * thread. Handlers registered in Subscribe pick the keys, TrackEvent lays them over the common
 * properties, and SendCustomEvent sorts them into metrics and attributes before Enqueue puts the
 * event in a bounded queue. The worker wakes by a clock that Update publishes, and each pass sends
 * one batch. Results and log lines come back through a locked inbox that Update empties.
 * Initialize must have created the client first: without one, tracking calls queue nothing.
 * StopBatchLoop joins the worker before the last flushes and before the client goes.
 */
#include "core/analytics/OrvAWSAnalyticsManager.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/EngineAnalytics.h"
#include "engine/platform/WebRequest.h"
#include "engine/objects/Time.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Uuid.h"

namespace OrvCore {

using Engine::CloudAnalyticsKit::CloudEvent;

// ---- the batch loop's clock ----

void BatchClock::Publish(double now) {
    {
        // The lock ends before the notification, so a woken waiter does not run straight into a
        // mutex this thread still holds.
        std::lock_guard lock(mutex_);
        now_ = now;
    }
    tick_.notify_all();
}

double BatchClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// Parks the worker until the published time reaches the deadline or a stop is requested. The
// result is the condition itself, so a stop that comes before the deadline gives false. Time moves
// here only through Publish: while nobody publishes, the wait goes on however much real time
// passes.
bool BatchClock::WaitUntil(double deadline, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The deadline and the busy flag change under one lock, so WaitForIdle sees them as a pair.
    // The notification lets it look again as soon as the worker is parked.
    waitingFor_ = deadline;
    busy_ = false;
    idle_.notify_all();
    const bool reached = tick_.wait(lock, stop, [&] { return now_ >= deadline; });
    // -1 marks that no deadline is being waited for; with busy_ set, the worker counts as working
    // until its next WaitUntil.
    waitingFor_ = -1;
    busy_ = true;
    return reached;
}

// Waits, in real time, until the worker is parked on a deadline still ahead; false when maxSeconds
// run out first. Checking busy_ alone would not do: with a deadline of 12 and a published time of
// 12.1 the worker is due to run although it may not have woken yet, so that state is not idle.
bool BatchClock::WaitForIdle(double maxSeconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                          [&] { return !busy_ && waitingFor_ > now_; });
}

// ---- start and subscriptions ----

OrvAWSAnalyticsManager::~OrvAWSAnalyticsManager() {
    // The worker uses this object's members, so it has to be joined before they are destroyed.
    StopBatchLoop();
}

// Ends the worker, sends what is still queued and drops the client. A second call, as when the
// destructor follows OnDestroy, finds no joinable thread and only resets the client pointer.
void OrvAWSAnalyticsManager::StopBatchLoop() {
    if (batchProcessor_.joinable()) {
        batchProcessor_.request_stop();
        // The join comes before the flushes because FlushEventBatches touches responses_ without a
        // lock: from here on this thread alone runs it. The client also has to outlive the worker,
        // which reads its pointer in each flush.
        batchProcessor_.join();
        Engine::Debug::Log(Engine::Format("AWSPINPOINT Task BatchProcessEventRequests(Id: {0}) completed with status {1}",
                                          batchTaskId_, "Canceled"));
        // The loop sends every two seconds: what was tracked since its last pass leaves now, and
        // the posts under way get a moment to arrive, instead of going with the process.
        for (int pass = 0; pass < kExitFlushPasses && QueuedEventCount() > 0; ++pass) {
            // One pass takes at most one event of each type, so three queued events of the same
            // type need three passes. The pass limit bounds the time spent here; what is left
            // after it is not sent.
            FlushEventBatches();
        }
        if (pinpointClient_) {
            pinpointClient_->WaitIdle(kExitFlushSeconds);
        }
    }
    pinpointClient_.reset();
}

void OrvAWSAnalyticsManager::OnDestroy() {
    // The worker stops before the base class tears down its own part.
    StopBatchLoop();
    OrvAnalyticsService::OnDestroy();
}

// Prepares the session, the endpoint and the client, then starts the worker. When the feature gate
// disables the service it returns early, with no client, no worker and no address lookup. A
// failure in the setup is logged and leaves the client null, but the address lookup still starts.
void OrvAWSAnalyticsManager::Initialize() {
    pinpointClient_.reset();
    startRun_ = true;
    Engine::Debug::Log("Initialize AWS Pinpoint Analytics");
    if (FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive("disable_aws_analytics")) {
        Engine::Debug::LogWarning("AWS analytics is disabled by Feature Gates");
        return;
    }
    AnalyticsHost& host = GetAnalyticsHost();
    appVersion = host.ClientReleaseVersion();
    appVersionCode = host.ClientReleaseVersionCode();
    sessionStart_ = RJUtils::ServerTimeUtc().ToString("yyyy-MM-dd'T'HH:mm:ss.fffK");
    try {
        const AnalyticsHost::CloudSettings settings = host.CloudAnalyticsSettings();
        appId_ = settings.appId;
        ipCheckUrl_ = settings.ipCheckUrl;
        if (appId_.empty()) {
            // Thrown so that a missing id ends in the same catch as any other setup failure:
            // logged, with no client left behind.
            throw Engine::CloudAnalyticsKit::KitError("no application id configured");
        }
        // The client stays local until the endpoint has been handed over. Only a fully set up
        // client reaches pinpointClient_, whose presence is what the tracking methods test.
        auto client = std::make_unique<Engine::CloudAnalyticsKit::Client>(settings.identityPoolId,
                                                                          CognitoIdentityRegion, settings.eventsUrl);
        // The events carry device times; the service reads them on the server's clock.
        client->SetClockCorrection(RJUtils::serverTimeDiff());
        sessionId = Engine::Uuid::NewText();
        const Engine::DeviceProfile& device = Engine::Device::Current();
        endpoint_ = {};
        endpoint_.location.country = host.CountryCode();
        endpoint_.location.postalCode = "00000";
        endpoint_.userId = host.PlayerId();
        endpoint_.demographic.appVersion = appVersion;
        endpoint_.demographic.locale = GetLocaleStringFromHardware();
        endpoint_.demographic.make = device.deviceName;
        std::string model = device.deviceModel;
        for (char& c : model) {
            // tolower is defined only for unsigned char values and EOF, so a byte above 127 must
            // be cast before the call.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        endpoint_.demographic.model = model;
        endpoint_.demographic.modelVersion = device.deviceType;
        endpoint_.demographic.platform = device.operatingSystem;
        endpoint_.demographic.platformVersion = Engine::Device::UniqueIdentifier();
        endpoint_.demographic.timezone = "America/Los_Angeles";
        endpoint_.address = host.SegmentationDeviceToken();
        endpoint_.effectiveDate = sessionStart_;
        endpoint_.requestId = sessionId;
        client->UpdateEndpoint(appId_, sessionId, endpoint_);
        {
            // Events left in the queue from before this start are discarded, so they are not
            // posted under the new session.
            std::lock_guard lock(bagMutex_);
            eventsForBatching_.clear();
        }
        pinpointClient_ = std::move(client);
        // The clock gets the current time before the worker starts, because the worker computes
        // its first deadline from it. The client is already in place for the same reason: the
        // first pass may flush at once.
        clock_.Publish(Engine::Time::realtimeSinceStartupAsDouble());
        batchTaskId_ = ++batchTasks_;
        batchProcessor_ = std::jthread([this](std::stop_token stop) { BatchProcessEventRequests(stop); });
    } catch (const std::exception& e) {
        pinpointClient_.reset();
        Engine::Debug::LogError(std::string("AWS Analytics Initialize Failure: ") + e.what());
    }
    StartRoutine(GetPublicIpAddress());
}

// Connects the router's system events to the handlers below. Without a router nothing is
// registered, and these events then do not reach the service by this path.
void OrvAWSAnalyticsManager::Subscribe() {
    OrvAnalyticsManager* router = Router();
    if (!router) {
        return;
    }
    router->SubscribeEvent(OrvAnalyticsManager::EventAppOpen, Handler(&OrvAWSAnalyticsManager::TrackAppStart));
    router->SubscribeEvent(OrvAnalyticsManager::EventConnect, Handler(&OrvAWSAnalyticsManager::TrackConnectEvent));
    router->SubscribeEvent(OrvAnalyticsManager::EventPayment, Handler(&OrvAWSAnalyticsManager::TrackPayment));
    router->SubscribeEvent(OrvAnalyticsManager::EventStartPurchase, Handler(&OrvAWSAnalyticsManager::TrackStartPurchase));
    router->SubscribeEvent(OrvAnalyticsManager::EventFinishPurchase,
                           Handler(&OrvAWSAnalyticsManager::TrackFinishPurchase));
    router->SubscribeEvent(OrvAnalyticsManager::EventReceiveAttributionData,
                           Handler(&OrvAWSAnalyticsManager::TrackGotAttributionData));
    router->SubscribeEvent(OrvAnalyticsManager::EventReceiveExternalIP,
                           Handler(&OrvAWSAnalyticsManager::TrackGotExternalIP));
    router->SubscribeEvent(OrvAnalyticsManager::EventAgeGate, Handler(&OrvAWSAnalyticsManager::TrackAgeGate));
    router->SubscribeEvent(OrvAnalyticsManager::EventAdSurfaced, Handler(&OrvAWSAnalyticsManager::TrackAdSurfaced));
    router->SubscribeEvent(OrvAnalyticsManager::EventAdRequested, Handler(&OrvAWSAnalyticsManager::TrackAdRequested));
    router->SubscribeEvent(OrvAnalyticsManager::EventAdArrived, Handler(&OrvAWSAnalyticsManager::TrackAdArrived));
}

// Properties are refused by an exception rather than ignored, here and in the two methods below,
// so a caller that addresses this service directly must expect AnalyticsNotSupported.
void OrvAWSAnalyticsManager::SetProperty(const std::string&, const AnalyticsValue&) {
    throw AnalyticsNotSupported("the cloud analytics service takes no properties");
}

void OrvAWSAnalyticsManager::ClearProperty(const std::string&, const std::string&) {
    throw AnalyticsNotSupported("the cloud analytics service takes no properties");
}

std::optional<AnalyticsValue> OrvAWSAnalyticsManager::GetProperty(const std::string&, const std::string&) {
    throw AnalyticsNotSupported("the cloud analytics service takes no properties");
}

// ---- events ----

void OrvAWSAnalyticsManager::TrackEvent(const std::string& name, AnalyticsKeySet& parameters) {
    // Leaves before the common properties are gathered, since without a client the event would be
    // dropped anyway. The caller's key set is only read: the merge happens in a separate set.
    if (!pinpointClient_) {
        return;
    }
    AnalyticsKeySet keys = GetCommonProps();
    // An event key that repeats a common property replaces its value: the event knows better.
    keys.Merge(parameters);
    SendCustomEvent(name, keys);
}

// Builds the part that custom and purchase events share: type, app facts and session. The
// timestamp is taken here, at tracking time, so the wait in the queue does not shift it.
CloudEvent OrvAWSAnalyticsManager::NewEvent(const std::string& type) const {
    CloudEvent event;
    event.eventType = type;
    event.timestamp = Engine::DateTime::UtcNow().ToString("yyyy-MM-dd'T'HH:mm:ss.fffK");
    event.appPackageName = GetAnalyticsHost().BundleIdentifier();
    event.appTitle = Engine::Application::productName();
    event.appVersionCode = appVersionCode;
    event.clientSdkVersion = sdkVersion;
    event.sessionId = sessionId;
    event.sessionStartTimestamp = sessionStart_;
    return event;
}

void OrvAWSAnalyticsManager::SendCustomEvent(const std::string& eventName, const AnalyticsKeySet& parameters) {
    if (!pinpointClient_) {
        return;
    }
    // The gate is asked for each event, not just in Initialize, so switching it on during a run
    // stops new events. Those already queued still leave.
    if (FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive("disable_aws_analytics")) {
        return;
    }
    CloudEvent event = NewEvent(eventName);
    AddParametersToEvent(event, parameters);
    // Logged before the move, which empties the event. The line therefore also appears for an
    // event that Enqueue then drops.
    Engine::Debug::Log(EventLogText(eventName, event));
    Enqueue(std::move(event));
}

void OrvAWSAnalyticsManager::Enqueue(CloudEvent event) {
    std::lock_guard lock(bagMutex_);
    // A full queue drops the new event and keeps the older ones, which bounds memory when posts
    // cannot keep up.
    if (eventsForBatching_.size() >= kMaxQueuedEvents) {
        // Only every hundredth drop is logged: the test sees the count before the increment (0,
        // 100, 200), while the message shows it afterwards, so warnings come at drops 1, 101 and
        // 201.
        if (droppedEvents_++ % 100 == 0) {
            Engine::Debug::LogWarning(Engine::Format("AWSPINPOINT {0} events wait to be posted; dropping {1} ({2} so far)",
                                                     eventsForBatching_.size(), event.eventType, droppedEvents_));
        }
        return;
    }
    eventsForBatching_.push_back(std::move(event));
}

std::size_t OrvAWSAnalyticsManager::QueuedEventCount() const {
    std::lock_guard lock(bagMutex_);
    return eventsForBatching_.size();
}

double OrvAWSAnalyticsManager::RoundMetric(double value) {
    // Four decimal places, a half going to the even neighbour (the default rounding mode).
    if (std::fabs(value) >= 1e16) {
        // Doubles of this size have no fractional digits left, so there is nothing to round.
        return value;
    }
    // Example: 0.03125 scales to 312.5, which goes to the even 312 and gives 0.0312; 0.09375
    // scales to 937.5 and gives 0.0938.
    const double scaled = std::nearbyint(value * 1e4);
    return scaled / 1e4;
}

namespace {

// The number a general numeric conversion reads from the value: numbers, flags (1 and 0), numeric
// texts (blanks around them allowed), and an absent value (0). Non-finite numbers are no metrics:
// they go on as text. Texts are read in the invariant culture, not the device's: the server and
// the stored records write numbers that way, and a device whose culture writes a decimal comma
// would misread them.
std::optional<double> NumberOf(const AnalyticsValue& value) {
    // An absent value therefore becomes the metric 0 in AddParametersToEvent instead of being left
    // out.
    if (value.IsNull()) {
        return 0.0;
    }
    // Flags need their own case because Number() answers only for the number kinds.
    if (value.IsBool()) {
        return value.As<bool>() ? 1.0 : 0.0;
    }
    if (auto n = value.Number()) {
        return std::isfinite(*n) ? n : std::nullopt;
    }
    if (const std::string* text = value.Text()) {
        std::string t(Engine::Trim(*text));
        // Group separators are allowed in the invariant culture's reading.
        std::erase(t, ',');
        if (t.empty()) {
            return std::nullopt;
        }
        const char* begin = t.c_str();
        char* end = nullptr;
        const double d = std::strtod(begin, &end);
        // The whole text must be consumed and the result finite: "12abc" stops early and "1e400"
        // overflows to infinity, so both stay text, while "1,250" has lost its comma above and
        // reads as 1250.
        if (end != begin + t.size() || !std::isfinite(d)) {
            return std::nullopt;
        }
        // strtod also takes hexadecimal and "inf"/"nan" texts, which no culture reads as numbers.
        for (char c : t) {
            // "0x1F", for example, parses completely as 31 and passes the test above; its 'x'
            // turns it back into text here.
            if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
                  c == 'E')) {
                return std::nullopt;
            }
        }
        return d;
    }
    return std::nullopt;
}

} // namespace

// Sorts each parameter into a metric or an attribute. Whatever NumberOf can read becomes a metric,
// including texts such as "12"; the rest goes as attribute text, with a list as its JSON text.
// Values without visible text are left out.
void OrvAWSAnalyticsManager::AddParametersToEvent(CloudEvent& event, const AnalyticsKeySet& parameters) {
    for (const auto& [name, value] : parameters) {
        const std::optional<double> number = NumberOf(value);
        const std::string text = value.ToText();
        // schema_version stays an attribute even when it reads as a number, so its value is sent
        // as text and never rounded.
        if (number && name != "schema_version") {
            event.AddMetric(name, RoundMetric(*number));
            continue;
        }
        if (Engine::Trim(text).empty()) {
            // Only a text made of blanks is worth a log line; null and empty values are skipped
            // silently.
            if (!value.IsNull() && !text.empty()) {
                Engine::Debug::Log("SendCustomEvent -- parameter \"" + name +
                                   "\" unable to be converted into attribute or metric");
            }
            continue;
        }
        // The limit counts UTF-16 units, not the bytes of the string, so a text with accented
        // letters may hold more bytes than the limit. Longer texts are cut rather than dropped.
        if (Engine::CloudAnalyticsKit::Utf16Length(text) > Engine::CloudAnalyticsKit::kMaxAttributeLength) {
            Engine::Debug::LogWarning("SendCustomEvent -- string parameter " + name + ":\"" + text +
                                      "\" truncated (this will mess up our analytics)");
            event.AddAttribute(name, Engine::CloudAnalyticsKit::Utf16Prefix(text, Engine::CloudAnalyticsKit::kMaxAttributeLength));
            continue;
        }
        event.AddAttribute(name, text);
    }
}

std::string OrvAWSAnalyticsManager::EventLogText(const std::string& name, const CloudEvent& event) {
    std::string line = "AWS Sending Event \"" + name + "\" -- ";
    if (!event.attributes.empty()) {
        line += "Attributes: ";
        for (const auto& [k, v] : event.attributes) {
            line += "<" + k + ", " + v + ">, ";
        }
    }
    if (!event.metrics.empty()) {
        line += "Metrics: ";
        for (const auto& [k, v] : event.metrics) {
            line += "<" + k + ", " + Engine::Format("{0:F2}", v) + ">, ";
        }
    }
    return line;
}

// Combines the device language with the device country, so "de" and "AT" give "de-AT". Without a
// country it falls back to the culture's full name, then to the bare language.
std::string OrvAWSAnalyticsManager::GetLocaleStringFromHardware() {
    const std::string language = Engine::DeviceLanguage::CultureTwoLetterName();
    // The invariant culture has no name the service would know.
    if (language.empty() || language == "iv") {
        return "en-US";
    }
    const std::string& country = Engine::Device::Current().country;
    if (!country.empty()) {
        return language + "-" + country;
    }
    // The culture's name carries the locale's own region ("de_AT" names "de-AT").
    const std::string name = Engine::DeviceLanguage::CultureName();
    return name.empty() ? language : name;
}

// ---- the router's system events ----

void OrvAWSAnalyticsManager::TrackAppStart(const std::string&, AnalyticsKeySet& parameters) {
    // Starts from an empty set, so of the router's parameters only the warm start flag goes on,
    // under the key this event uses.
    AnalyticsKeySet keys;
    if (const AnalyticsValue* warm = parameters.Find(OrvAnalyticsManager::ParamIsWarmStart)) {
        keys.Set("is_from_background", *warm);
    }
    const auto platform = GetAnalyticsHost().GameServicePlatformId();
    keys.Set("google_play_services_id", platform ? platform->first : std::string());
    keys.Set("google_play_services_alias", platform ? platform->second : std::string());
    keys.Set("system_memory", Engine::Device::Current().systemMemorySize);
    TrackEvent("session_starts", keys);
}

void OrvAWSAnalyticsManager::TrackConnectEvent(const std::string&, AnalyticsKeySet& parameters) {
    TrackEvent("player_info", parameters);
}

void OrvAWSAnalyticsManager::TrackPayment(const std::string&, AnalyticsKeySet& parameters) {
    if (!pinpointClient_) {
        return;
    }
    // The common properties are kept apart from the merged set because SendMonetizationEvent reads
    // the payment fields from the bare parameters and adds only the common ones as they are.
    const AnalyticsKeySet common = GetCommonProps();
    AnalyticsKeySet keys = common;
    keys.Merge(parameters);
    const AnalyticsValue* success = parameters.Find(OrvAnalyticsManager::ParamPaymentSuccess);
    // Only a real flag holding true counts as success; a missing key, the number 1 or the text
    // "true" all lead to payment_failure. A success queues two events, the purchase record and
    // payment_success.
    if (success && success->IsBool() && success->As<bool>()) {
        SendMonetizationEvent(parameters, common);
        SendCustomEvent("payment_success", keys);
    } else {
        SendCustomEvent("payment_failure", keys);
    }
}

// Queues the purchase event with its fixed set of fields plus the common properties. It repeats
// the client and gate tests of SendCustomEvent because it calls Enqueue directly. Missing texts
// are tolerated: their attributes are left out.
void OrvAWSAnalyticsManager::SendMonetizationEvent(const AnalyticsKeySet& parameters, const AnalyticsKeySet& commonParameters) {
    if (!pinpointClient_) {
        return;
    }
    if (FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive("disable_aws_analytics")) {
        return;
    }
    std::string transactionId = parameters.TextOf("transactionId").value_or("");
    const std::string productId = parameters.TextOf(OrvAnalyticsManager::ParamPaymentStoreSku).value_or("");
    int amount = 0;
    if (const AnalyticsValue* v = parameters.Find(OrvAnalyticsManager::ParamPaymentAmountLocal); v && v->Number()) {
        amount = static_cast<int>(*v->Number());
    }
    std::string currency = parameters.TextOf(OrvAnalyticsManager::ParamPaymentLocalCurrencyType).value_or("");
    if (Engine::Trim(currency).empty()) {
        // XXX is the ISO 4217 code for "no currency", so the event always carries a currency.
        currency = "XXX";
    }
    // A failure in the engine's own analytics is only logged, so the cloud event below is still
    // queued.
    try {
        Engine::EngineAnalytics::Transaction(productId, static_cast<double>(amount), currency);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Exception while relaying successful purchase to Scenic Analytics from "
                                            "AWS Analytics manager: ") +
                                e.what());
    }
    // The quantity stays 1 unless the key holds one of the two signed integer kinds; a text or a
    // fraction is ignored.
    int quantity = 1;
    if (const AnalyticsValue* q = parameters.Find("quantity")) {
        if (q->Is<int>()) {
            quantity = q->As<int>();
        } else if (q->Is<long long>()) {
            quantity = static_cast<int>(q->As<long long>());
        }
    }
    // The price is worked out in single precision and widened, as the service's kit does.
    const float priceFloat = static_cast<float>(amount) / 100.0f;
    const double itemPrice = static_cast<double>(priceFloat);
    const std::string store = parameters.TextOf("type").value_or("");
    // Two spellings of the key are accepted, and "transactionId" wins when both hold text.
    if (transactionId.empty()) {
        transactionId = parameters.TextOf("transaction_id").value_or("");
    }
    CloudEvent event = NewEvent("_monetization.purchase");
    event.AddMetric("_quantity", quantity);
    event.AddMetric("_item_price", itemPrice);
    // The price text is the device culture's, so its decimal separator too.
    std::string priceText = Engine::Json::DoubleText(itemPrice);
    // With a decimal comma, an amount of 250 in EUR gives the text "EUR2,5".
    std::replace(priceText.begin(), priceText.end(), '.', Engine::DeviceLanguage::DecimalSeparator());
    const std::string formatted = currency + priceText;
    const std::pair<const char*, std::string> attrs[] = {{"_product_id", productId},
                                                         {"_item_price_formatted", formatted},
                                                         {"_store", store},
                                                         {"_transaction_id", transactionId},
                                                         {"_currency", currency}};
    for (const auto& [k, v] : attrs) {
        if (!v.empty()) {
            event.AddAttribute(k, Engine::CloudAnalyticsKit::Utf16Prefix(v, Engine::CloudAnalyticsKit::kMaxAttributeLength));
        }
    }
    AddParametersToEvent(event, commonParameters);
    Engine::Debug::Log(Engine::Format("{0}Quantity: {1:F2}, ItemPrice: {2:F2}, ProductId: {3}, ItemPriceFormatted: {4}, "
                                      "Store: {5}, TransactionId: {6}, Currency: {7}",
                                      EventLogText(MONETIZATION_EVENT_NAME, event), double(quantity), itemPrice,
                                      productId, formatted, store, transactionId, currency));
    Enqueue(std::move(event));
}

void OrvAWSAnalyticsManager::TrackStartPurchase(const std::string&, AnalyticsKeySet& parameters) {
    TrackEvent("start_purchase", parameters);
}

void OrvAWSAnalyticsManager::TrackFinishPurchase(const std::string&, AnalyticsKeySet& parameters) {
    if (!pinpointClient_) {
        return;
    }
    // Code 1 is a success and 2 a receipt failure. Everything else is purchase_fail, including a
    // missing or non-numeric code, which stays at -1.
    int code = -1;
    if (const AnalyticsValue* v = parameters.Find(OrvAnalyticsManager::ParamResultCode); v && v->Number()) {
        code = static_cast<int>(*v->Number());
    }
    TrackEvent(code == 2 ? "purchase_receipt_fail" : code == 1 ? "purchase_success" : "purchase_fail", parameters);
}

void OrvAWSAnalyticsManager::TrackGotAttributionData(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet copy = parameters;
    TrackEvent("attribution_data", copy);
    // Only the first attribution report of a run goes to the cloud.
    if (OrvAnalyticsManager* router = Router()) {
        // The handler is removed whether or not TrackEvent queued anything, so a report that
        // arrives without a client uses up the single chance too.
        router->UnsubscribeEvent(OrvAnalyticsManager::EventReceiveAttributionData,
                                 Handler(&OrvAWSAnalyticsManager::TrackGotAttributionData));
    }
}

void OrvAWSAnalyticsManager::TrackGotExternalIP(const std::string&, AnalyticsKeySet& parameters) {
    // Only the address is passed on; other keys that came with it, such as the country, are left
    // out of this event.
    AnalyticsKeySet keys;
    CopyParameter(parameters, keys, OrvAnalyticsManager::ParamExternalIP);
    TrackEvent("external_ip", keys);
}

void OrvAWSAnalyticsManager::TrackAgeGate(const std::string&, AnalyticsKeySet& parameters) {
    // Copies by name, so nothing but these two keys can enter the event, and a key that is missing
    // simply stays out.
    AnalyticsKeySet keys;
    CopyParameter(parameters, keys, "is_adult");
    CopyParameter(parameters, keys, OrvAnalyticsManager::ParamAge);
    TrackEvent("age_gate", keys);
}

namespace {

// Reduces an ad event to its type and context. The three ad handlers share it, so their events
// carry the same keys and differ only in name.
AnalyticsKeySet AdKeysOf(const AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys;
    CopyParameter(parameters, keys, OrvAnalyticsManager::ParamType);
    CopyParameter(parameters, keys, OrvAnalyticsManager::ParamContext);
    return keys;
}

} // namespace

void OrvAWSAnalyticsManager::TrackAdSurfaced(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys = AdKeysOf(parameters);
    TrackEvent("ad_surfaced", keys);
}

void OrvAWSAnalyticsManager::TrackAdRequested(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys = AdKeysOf(parameters);
    TrackEvent("ad_request", keys);
}

void OrvAWSAnalyticsManager::TrackAdArrived(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys = AdKeysOf(parameters);
    TrackEvent("ad_arrived", keys);
}

// ---- the batch loop (worker thread) ----

void OrvAWSAnalyticsManager::BatchProcessEventRequests(std::stop_token stop) {
    // Each round sends at most one batch and then sleeps, so a backlog drains over several rounds.
    // Events still queued when a stop ends the loop are left for StopBatchLoop.
    while (!stop.stop_requested()) {
        if (QueuedEventCount() > 0) {
            FlushEventBatches();
        }
        // The deadline is taken after the flush and from the published time. With a step of two
        // seconds and a published time of 10.0, the next pass waits for an Update that publishes
        // 12.0 or more; while Update does not run, no batch leaves.
        const double deadline = clock_.Now() + BATCH_PROCESS_TIME_DELTA_SECS;
        if (!clock_.WaitUntil(deadline, stop)) {
            break;
        }
    }
}

// Takes one batch from the queue and hands it to the client. It runs on the worker, or on the
// stopping thread once the worker is joined, but never on both at once: responses_ relies on that.
void OrvAWSAnalyticsManager::FlushEventBatches() {
    Engine::CloudAnalyticsKit::Client* client = pinpointClient_.get();
    if (!client) {
        return;
    }
    // Finished posts are forgotten first, so the list of task ids does not grow for the whole run.
    std::erase_if(responses_, [client](std::uint64_t id) { return client->IsComplete(id); });
    std::vector<CloudEvent> batch;
    {
        // Held only while events are moved, not during the post, so threads that call Enqueue wait
        // briefly at most.
        std::lock_guard lock(bagMutex_);
        std::deque<CloudEvent> setAside;
        while (!eventsForBatching_.empty() && batch.size() < MAX_PINPOINT_BATCH) {
            CloudEvent e = std::move(eventsForBatching_.front());
            eventsForBatching_.pop_front();
            // A batch holds each event type once. From the queue A1, A2, B1, A3 it takes A1 and
            // B1, and A2 and A3 stay queued in that order.
            const bool taken = std::any_of(batch.begin(), batch.end(),
                                           [&](const CloudEvent& b) { return b.eventType == e.eventType; });
            if (taken) {
                setAside.push_back(std::move(e));
            } else {
                batch.push_back(std::move(e));
            }
        }
        // The set-aside events go back first, in their order: they leave in later flushes.
        for (auto it = setAside.rbegin(); it != setAside.rend(); ++it) {
            // Walking backwards while pushing to the front keeps the original order. The set-aside
            // events were all ahead of whatever the batch limit left in the queue, so the front is
            // their right place.
            eventsForBatching_.push_front(std::move(*it));
        }
    }
    if (batch.empty()) {
        return;
    }
    // Counted now because the batch is moved away in the call below.
    const int count = static_cast<int>(batch.size());
    // The callback holds its own share of the inbox, so an outcome that arrives after this object
    // is gone still has somewhere to go.
    std::shared_ptr<Inbox> inbox = inbox_;
    try {
        const std::uint64_t task = client->PutEventsAsync(
            appId_, endpoint_, std::move(batch), [inbox](const Engine::CloudAnalyticsKit::PostOutcome& outcome) {
                std::lock_guard lock(inbox->mutex);
                inbox->outcomes.push_back(outcome);
            });
        responses_.push_back(task);
        // Locked only after the call has returned, since the callback takes the same mutex and may
        // already be running. The log lines wait in the inbox for Update to print them.
        std::lock_guard lock(inbox->mutex);
        inbox->logs.emplace_back(
            false, Engine::Format("AWSPINPOINT Posted {0} events in batch request with task Id {1}", count, task));
    } catch (const std::exception& e) {
        // The events of this batch are not put back in the queue; only the error line remains of
        // them.
        std::lock_guard lock(inbox->mutex);
        inbox->logs.emplace_back(true, std::string("Exception sending AWS Events!! \n") + e.what());
    }
}

// Must be called regularly: it drives the worker's clock, and it is where outcomes and log lines
// from the other threads are reported.
void OrvAWSAnalyticsManager::Update() {
    clock_.Publish(Engine::Time::realtimeSinceStartupAsDouble());
    std::vector<Engine::CloudAnalyticsKit::PostOutcome> outcomes;
    std::vector<std::pair<bool, std::string>> logs;
    {
        // Swapping takes everything in one short step, and the logging happens outside the lock,
        // so neither the worker nor a callback waits for it.
        std::lock_guard lock(inbox_->mutex);
        outcomes.swap(inbox_->outcomes);
        logs.swap(inbox_->logs);
    }
    for (const auto& [error, line] : logs) {
        if (error) {
            Engine::Debug::LogError(line);
        } else {
            Engine::Debug::Log(line);
        }
    }
    for (const auto& outcome : outcomes) {
        if (outcome.delivered) {
            Engine::Journey::Log(Engine::Format("analytics batch {0} events", outcome.events));
        } else {
            // A failed batch is lost: nothing is retried.
            Engine::Debug::LogWarning(Engine::Format("AWSPINPOINT batch request {0} failed ({1}): {2} events lost",
                                                     outcome.taskId, outcome.error, outcome.events));
        }
    }
}

// True when the worker is parked and the client has no post under way. The worker is asked first
// because a flush still running could start another post. Each wait has its own limit, so the call
// can take up to twice maxSeconds. Events of a repeated type may still be queued afterwards,
// waiting for later passes.
bool OrvAWSAnalyticsManager::WaitForPosts(double maxSeconds) {
    if (batchProcessor_.joinable() && !clock_.WaitForIdle(maxSeconds)) {
        return false;
    }
    if (pinpointClient_ && !pinpointClient_->WaitIdle(maxSeconds)) {
        return false;
    }
    return true;
}

void OrvAWSAnalyticsManager::OnApplicationPause(bool paused) {
    // Only the return to the foreground matters, and only when a client exists to correct.
    if (!paused && pinpointClient_) {
        // The server clock may have moved while the app was away.
        const Engine::TimeSpan correction = RJUtils::serverTimeDiff();
        pinpointClient_->SetClockCorrection(correction);
        Engine::Debug::Log("AWSPINPOINT clock correction " + correction.ToString());
    }
}

// ---- the public address ----

Engine::Routine OrvAWSAnalyticsManager::GetPublicIpAddress() {
    AnalyticsHost& host = GetAnalyticsHost();
    // With no echo address to ask, a request could only fail: the server's view of the address
    // is then a better answer than "0.0.0.0".
    if (FeatureGateManager::IsFeatureActive("gate_ip_from_external") && !ipCheckUrl_.empty()) {
        // The answer is shared with the callback, so a reply that comes after this routine has
        // ended still writes to valid memory. It also keeps the response alive for the reference
        // used below.
        auto answer = std::make_shared<std::optional<Engine::Http::Response>>();
        Engine::Http::Request request;
        request.method = "GET";
        request.url = ipCheckUrl_;
        request.timeoutSeconds = 10;
        request.maxBodyBytes = 1024;
        Engine::Http::SendAsync(request, [answer](const Engine::Http::Response& r) { *answer = r; });
        Engine::WaitUntil wait{[answer] { return answer->has_value(); }};
        co_await std::move(wait);
        const Engine::Http::Response& r = **answer;
        // The default stands unless the reply proves usable: an error status, no reply or a body
        // that is no address all leave it in place.
        _externalIP = DEFAULT_EXTERNAL_IP;
        if (r.HasReply() && r.status < 400) {
            std::string body = r.body;
            // Line ends are stripped because inet_pton accepts nothing after the address.
            while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
                body.pop_back();
            }
            // Sixteen bytes hold an IPv6 address, the larger of the two forms. The parsed bytes
            // are not used: the calls only check the text.
            unsigned char address[16];
            if (inet_pton(AF_INET, body.c_str(), address) == 1 || inet_pton(AF_INET6, body.c_str(), address) == 1) {
                _externalIP = body;
            }
        }
    } else {
        _externalIP = host.ServerExternalIp();
    }
    AnalyticsKeySet extras;
    const std::string country = host.CountryCode();
    // A country code that is empty or starts with '-' is treated as unknown and goes neither into
    // the event nor into the profile.
    if (!country.empty() && country[0] != '-') {
        extras.Set("country_code", country);
        host.SetProfileCustom("country_code", country);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackReceiveExternalIP(_externalIP, extras);
    }
}

} // namespace OrvCore
