/*
 * Passes the marketing kit's variables to the segmentation layer, and the player's attributes and
 * events to the kit. One cache, shared by the whole process, holds the variable objects:
 * AddVariable fills it with defaults, Fetch can replace entries from a REST reply, and
 * GetValueFromProvider asks the kit each time. Initialize registers the start handler, and Start
 * then configures the kit and begins it last. Attribute uploads and forced refreshes share two
 * timestamps, so each holds the other back, and what comes too early is put off through Later.
 */
#include "services/segmentation/OrvLeanplumManager.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "engine/util/Uri.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/platform/MarketingKit.h"
#include "engine/objects/Time.h"
#include "server/HXSettings.h"
#include "services/segmentation/OrvSegmentationManager.h"

namespace {

double Now() {
    return Engine::Time::realtimeSinceStartupAsDouble();
}

// Delays go through the segmentation manager's real-time deferred calls.
void Later(double seconds, std::function<void()> call) {
    // With no segmentation manager the call is dropped, not run at once.
    if (OrvCore::OrvSegmentationManager* manager = OrvCore::OrvSegmentationManager::Instance()) {
        manager->DeferredCall(float(seconds), std::move(call));
    }
}

} // namespace

// The parameters may already be moved from when the body runs, so it reads the base's name and
// defaultValue. Building a variable therefore has a side effect: it defines the text in the kit.
OrvLeanplumVariable::OrvLeanplumVariable(std::string varName, std::string varDefault)
    : OrvSegmentationVariable(std::move(varName), std::move(varDefault)) {
    Engine::MarketingKit::DefineText(name, defaultValue);
}

std::optional<std::string> OrvLeanplumVariable::GetValueFromProvider() const {
    return Engine::MarketingKit::ValueOf(name);
}

OrvLeanplumVariableCache& OrvLeanplumVariableCache::Instance() {
    // Built on first use and kept until the program ends; Clear resets the contents, but the
    // address stays the same.
    static OrvLeanplumVariableCache cache;
    return cache;
}

// Stores the values only and sends nothing. A second call overwrites them, which is why Start
// checks Initialized first.
void OrvLeanplumVariableCache::Init(bool prodMode, std::string userId, std::string deviceId, std::string appId,
                                    std::string productionKey, std::string developmentKey) {
    isProductionMode_ = prodMode;
    userId_ = std::move(userId);
    deviceId_ = std::move(deviceId);
    appId_ = std::move(appId);
    productionKey_ = std::move(productionKey);
    developmentKey_ = std::move(developmentKey);
    initialized_ = true;
}

std::shared_ptr<OrvCore::OrvSegmentationVariable> OrvLeanplumVariableCache::Find(const std::string& name) const {
    // Compares the variable's own name, not the name handed to Add or AddOrReplace, so callers
    // must pass the two alike. The pointer is followed unchecked, so a null variable must never be
    // stored.
    for (const auto& v : variables_) {
        if (v->name == name) {
            return v;
        }
    }
    return nullptr;
}

bool OrvLeanplumVariableCache::Add(const std::string& name, std::shared_ptr<OrvCore::OrvSegmentationVariable> value) {
    if (Exists(name)) {
        return false;
    }
    variables_.push_back(std::move(value));
    return true;
}

void OrvLeanplumVariableCache::AddOrReplace(const std::string& name,
                                            std::shared_ptr<OrvCore::OrvSegmentationVariable> value) {
    // Replaces in place, so the variable keeps its position in GetAll. Whoever still holds the old
    // pointer keeps the old object.
    for (auto& v : variables_) {
        if (v->name == name) {
            v = std::move(value);
            return;
        }
    }
    variables_.push_back(std::move(value));
}

void OrvLeanplumVariableCache::RefreshVariableCache(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

// The ids and the key come from Init; before it has run they go into the query as empty values.
std::string OrvLeanplumVariableCache::FetchAddress() const {
    const Engine::MarketingKit::Config& kit = Engine::MarketingKit::Current();
    // The stored values go into the query escaped, so that none of them can add a parameter.
    return Engine::Format("{0}://{1}?action={2}&appId={3}&clientKey={4}&apiVersion={5}&userId={6}&deviceId={7}",
                          "https", kit.apiHost + "/" + kit.apiPath, "getVars", Engine::EscapeUriPath(appId_),
                          Engine::EscapeUriPath(ClientKey()), "1.0.6", Engine::EscapeUriPath(userId_),
                          Engine::EscapeUriPath(deviceId_));
}

bool OrvLeanplumVariableCache::ApplyVariablesReply(const Engine::Http::Response& reply) {
    // A status of 404 ends here without a log line, while a 200 with a broken body goes on and is
    // logged as unreadable.
    if (!reply.HasReply() || reply.status >= 400) {
        return false;
    }
    Engine::Debug::Log(reply.body);
    auto unreadable = [&] {
        Engine::Debug::LogError("Couldn't parse getVars response from Leanplum service:  " + reply.body);
        return false;
    };
    const std::optional<Engine::Json::Value> doc = Engine::Json::TryParse(reply.body);
    if (!doc || !doc->is_object()) {
        return unreadable();
    }
    const Engine::Json::Value* response = Engine::Json::Member(doc->as_object(), "response");
    // The order matters: back() on an empty array is undefined, so emptiness is tested before the
    // last element is looked at.
    if (!response || !response->is_array() || response->as_array().empty() ||
        !response->as_array().back().is_object()) {
        return unreadable();
    }
    // Only the last element of the response array counts: of three, the third one's vars are read.
    const Engine::Json::Value* vars = Engine::Json::Member(response->as_array().back().as_object(), "vars");
    if (!vars || !vars->is_object()) {
        return unreadable();
    }
    // All checks of the reply's shape lie before this loop, so a reply that returns false has
    // changed no variable. Variables the reply does not name stay as they are, and an empty vars
    // object counts as success.
    for (const auto& entry : vars->as_object()) {
        const std::string name(entry.key());
        if (name.empty()) {
            continue; // no variable without a name
        }
        // Texts as they stand; numbers, flags and nested values in their JSON text form.
        const Engine::Json::Value& v = entry.value();
        // Strings are taken directly because writing them as JSON would add quotes: "abc" gives
        // abc, the number 5 gives 5, true gives true, and null gives an empty text.
        std::string text = v.is_string() ? std::string(v.as_string())
                           : v.is_null() ? std::string()
                                         : Engine::Json::Write(v);
        // The fetched text becomes the new variable's default and is defined in the kit as such;
        // GetValueFromProvider still asks the kit.
        AddOrReplace(name, std::make_shared<OrvLeanplumVariable>(name, std::move(text)));
    }
    return true;
}

Engine::Routine OrvLeanplumVariableCache::Fetch() {
    struct Outcome {
        bool done = false;
        Engine::Http::Response reply;
    };
    // Shared with the reply callback, so a reply that arrives after the routine is gone still has
    // somewhere to write.
    auto outcome = std::make_shared<Outcome>();
    // Without a host nothing is sent and nothing is awaited; the code below still runs and reports
    // failure to the handler.
    if (!Engine::MarketingKit::Current().apiHost.empty()) {
        Engine::Http::Request request;
        request.method = "GET";
        request.url = FetchAddress();
        request.timeoutSeconds = FETCH_TIMEOUT_SECONDS;
        Engine::Http::SendAsync(std::move(request), [outcome](const Engine::Http::Response& reply) {
            // The reply is stored before done is set, because done is what lets the routine go on
            // and read it.
            outcome->reply = reply;
            outcome->done = true;
        });
        // Only the reply callback ends this wait, so the routine relies on it being called after a
        // failure or timeout too.
        Engine::WaitUntil arrived{[outcome] { return outcome->done; }};
        co_await std::move(arrived);
    }
    // A request that never went out, failed or timed out counts as failed, without a log line.
    const bool ok = outcome->done && ApplyVariablesReply(outcome->reply);
    // Set whatever the outcome: the flag does not tell whether any variables arrived.
    initialized_ = true;
    // The handler is taken out before it is called, so a later fetch does not call it again, and a
    // new handler it sets from inside is kept.
    if (std::function<void(bool)> handler = std::exchange(deferredStartHandler_, nullptr)) {
        handler(ok);
    }
}

// Assigning a fresh object also puts the mode back to production and drops a deferred start
// handler without calling it.
void OrvLeanplumVariableCache::Clear() {
    *this = OrvLeanplumVariableCache();
}

OrvLeanplumManager::OrvLeanplumManager()
    : AppID(OrvCore::HXSettings::MARKETING_APP_ID), ProductionKey(OrvCore::HXSettings::MARKETING_CLIENT_KEY),
      DevelopmentKey(OrvCore::HXSettings::MARKETING_DEVELOPMENT_KEY) {
    // One manager a run: a new one (a test's fresh world) starts from an empty cache.
    OrvLeanplumVariableCache::Instance().Clear();
}

std::shared_ptr<OrvCore::OrvSegmentationVariable>
OrvLeanplumManager::AddVariable(const std::string& varName, const std::string& varValue) {
    // The check comes before construction because constructing defines the text in the kit. Adding
    // "CSLabels" with "class0" and then with another default returns the first object, and the
    // second default is ignored.
    if (auto v = variableCache().GetValue(varName)) {
        Engine::Debug::LogWarning(Engine::Format("Skipping segmentation operation AddVariable(\"{0}\"), "
                                                 "variable already exists with value '{1}'",
                                                 varName, v->GetValue()));
        return v;
    }
    auto variable = std::make_shared<OrvLeanplumVariable>(varName, varValue);
    variableCache().Add(varName, variable);
    return variable;
}

bool OrvLeanplumManager::Initialize(StartHandler startHandler) {
    // On this path nothing is registered, so the start handler is never called and the return
    // value is the only sign.
    if (AppID.empty()) {
        return false;
    }
    // There is one kit here, so nothing to choose between; live variable pushes stay off so that
    // a development build sees what the player would.
    Engine::MarketingKit::SetRealtimeUpdatesInDevelopmentMode(false);
    // Returning true means only that this listener is registered. Whether the kit started comes
    // later through startHandler, which is called for failure as well as success.
    Engine::MarketingKit::OnBegun([startHandler = std::move(startHandler)](bool success) {
        // Every start adds its own listener, as the kit may start again in a run.
        if (addNotificationsEnabledListener) {
            addNotificationsEnabledListener([] { Engine::MarketingKit::RegisterForRemoteNotifications(); });
        }
        if (startHandler) {
            startHandler(success);
        }
    });
    return true;
}

void OrvLeanplumManager::Start(bool isProduction, const std::string& userId, const std::string& deviceToken,
                               const Engine::Json::Object& userAttributes,
                               std::function<void()> changedHandler,
                               std::function<void()> contentDownloadedHandler) {
    Engine::MarketingKit::InstallSocket();
    // Values from an earlier Init are kept, so a fetch may go on using other ids than those given
    // here.
    if (!variableCache().Initialized()) {
        variableCache().Init(isProduction, userId, deviceToken, AppID, ProductionKey, DevelopmentKey);
    }
    // The kit gets ProductionKey in either mode; isProduction only decides which key the cache
    // uses for its own fetch.
    if (!isProduction) {
        Engine::Debug::LogWarning("Leanplum should always use production mode for non-editor/device builds. "
                                  "Forcing isProduction to true.");
    }
    Engine::MarketingKit::UseApp(AppID, ProductionKey);
    Engine::MarketingKit::KeepAcrossSceneLoads();
    Engine::MarketingKit::OnChanged(std::move(changedHandler));
    Engine::MarketingKit::OnChangedNoDownloads(std::move(contentDownloadedHandler));
    Engine::MarketingKit::SetAppVersion(Engine::Application::version());
    Engine::MarketingKit::SetDevice(deviceToken);
    Engine::Debug::Log(Engine::Format("Calling Leanplum.Start(userId:{0}) at {1:##.000}", userId, Now()));
    // Comes last, so that the key, the change handlers, the app version and the device are in
    // place when the kit begins.
    Engine::MarketingKit::Begin(userId, userAttributes);
}

void OrvLeanplumManager::SetUserId(const std::string& userId) {
    const bool started = Engine::MarketingKit::HasBegun();
    Engine::Debug::Log(Engine::Format("SetUserId called at {0:##.000}, Leanplum.HasStarted = {1}", Now(),
                                      started ? "True" : "False"));
    // Before the kit has begun the id is logged but not kept; the kit then begins with the id
    // passed to Start.
    if (started) {
        Engine::MarketingKit::SetPlayer(userId);
    }
}

void OrvLeanplumManager::SetDeviceId(const std::string& deviceId) {
    Engine::MarketingKit::SetDevice(deviceId);
}

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// For log lines: no object gives an empty text, which tells it apart from an object without
// entries.
std::string JsonText(const std::optional<Engine::Json::Object>& object) {
    return object ? Engine::Json::Write(Engine::Json::Value(*object)) : std::string();
}

} // namespace

void OrvLeanplumManager::SetUserAttributes(const Engine::Json::Object& atts) {
    const bool started = Engine::MarketingKit::HasBegun();
    // Nothing pending counts as none, rather than failing on the missing set.
    const auto pendingCount = [this] {
        return pendingAttributes_ ? pendingAttributes_->size() : std::size_t(0);
    };
    Engine::Debug::Log(
        Engine::Format("SetUserAttributes called at {0:##.000}, Leanplum.HasStarted = {1}, atts.Count "
                       "= {2}, pendingAttributes.Count = {3}",
                       Now(), TrueFalse(started), atts.size(), pendingCount()));
    // An empty set is how the deferred call comes back in: it adds nothing and only tries to send
    // what is pending.
    if (!atts.empty()) {
        if (!pendingAttributes_) {
            pendingAttributes_.emplace();
        }
        // Merged key by key, so a later value replaces an unsent earlier one: level 3 followed by
        // level 4 uploads just 4.
        for (const auto& a : atts) {
            (*pendingAttributes_)[a.key()] = a.value();
        }
    }
    Engine::Debug::Log(
        Engine::Format("SetUserAttributes Leanplum.HasStarted = {0}, pendingAttributes.Count = {1}",
                       TrueFalse(started), pendingCount()));
    // Nothing is scheduled here before the kit has begun, so pending attributes need another call
    // to be sent.
    if (!started || !pendingAttributes_ || pendingAttributes_->empty()) {
        return;
    }
    const double now = Now();
    // Seconds still to wait; negative means send now. With a refresh at 100, an upload at 103 and
    // now at 105, t is 103 + 1.5 + 5 - 105 = 4.5; at 110 it is -0.5. The initial times, -30 and
    // -5, hold uploads back for the first 1.5 seconds of the run.
    const double t = std::max(lastForcedRefreshTime, lastAtttributeUpdateTime) +
                     GLOBAL_MIN_SECONDS_BETWEEN_REQUESTS + ATTRIBUTES_MIN_SECONDS_BETWEEN_UPDATES - now;
    if (t < 0) {
        Engine::Debug::Log(
            Engine::Format("Sending user attribute update request at {1:##.###} to Leanplum service "
                           "with following attributes: {0}",
                           JsonText(pendingAttributes_), now));
        Engine::MarketingKit::SetAttributes(*pendingAttributes_);
        lastAtttributeUpdateTime = now;
        // Emptied after sending, so other deferred calls find nothing pending and return early.
        pendingAttributes_.reset();
        return;
    }
    Engine::Debug::Log(Engine::Format(
        "Deferring segmentation attribute update {2:##.###} seconds so the minimum time "
        "between updates has elapsed (lastAtttributeUpdateTime: {0:##.###}, {1:##.###} seconds ago)",
        lastAtttributeUpdateTime, now - lastAtttributeUpdateTime, t));
    // The wait is worked out afresh when the call runs, so a refresh sent meanwhile puts the
    // upload off again. Several calls may be scheduled at once; the first to get through sends
    // everything. The lambda holds a bare this, so the manager must outlive it.
    Later(std::max(0.01, t), [this] { SetUserAttributes({}); });
}

void OrvLeanplumManager::Track(const std::string& property,
                               const std::optional<Engine::Json::Object>& extras) {
    Engine::Debug::Log(Engine::Format("Leanplum.Track(\"{0}\", extras \"{1}\") called at {2:##.###}",
                                      property, JsonText(extras), Now()));
    // Events go straight to the kit, with none of the spacing or holding back that attributes get.
    Engine::MarketingKit::Record(property, 0, std::nullopt, extras);
}

void OrvLeanplumManager::Track(const std::string& property, const std::optional<Engine::Json::Object>& extras,
                               double value) {
    Engine::Debug::Log(
        Engine::Format("Leanplum.Track(\"{0}\", extras \"{1}\", value {2}) called at {3:##.###}", property,
                       JsonText(extras), value, Now()));
    Engine::MarketingKit::Record(property, value, std::nullopt, extras);
}

void OrvLeanplumManager::Track(const std::string& property, const std::optional<Engine::Json::Object>& extras,
                               double value, const std::optional<std::string>& info) {
    Engine::Debug::Log(Engine::Format(
        "Leanplum.Track(\"{0}\", extras \"{1}\", value {2}, info \"{3}\") called at {4:##.###}", property,
        JsonText(extras), value, info.value_or(""), Now()));
    // The missing info is turned into an empty text for the log only; the kit still receives none.
    Engine::MarketingKit::Record(property, value, info, extras);
}

void OrvLeanplumManager::TrackPayment(double usDollars, const std::string& sku) {
    Engine::Debug::Log(Engine::Format("TrackPayment {0:F2} {1}", usDollars, sku));
    // A payment is an ordinary event named "Purchase", with the dollars as its value and the sku
    // as its info.
    Engine::MarketingKit::Record("Purchase", usDollars, sku, std::nullopt);
}

void OrvLeanplumManager::ForceContentUpdate(std::function<void()> callback) {
    const double now = Now();
    if (isForcedUpdatePending) {
        Engine::Debug::Log(
            Engine::Format("Skipping ForceContentUpdate due to pending update task (lastForcedRefreshTime: "
                           "{0:##.###}, {1:##.###} seconds ago)",
                           lastForcedRefreshTime, now - lastForcedRefreshTime));
        // The scheduled refresh brings the values this caller asked for, so it hears when that
        // refresh has answered; never hearing would leave a reload waiting for the rest of the run.
        if (callback) {
            waitingCallbacks_.push_back(std::move(callback));
        }
        return;
    }
    isForcedUpdatePending = true;
    // The first refresh goes out almost at once, even just after an upload. Later, with a refresh
    // at 100, an upload at 110 and now at 120, the delay is 110 + 1.5 + 30 - 120 = 21.5 seconds.
    // It is fixed here, so an upload during the wait does not lengthen it.
    const double delay = lastForcedRefreshTime <= 0
                             ? 0.01
                             : std::max(0.01, std::max(lastForcedRefreshTime, lastAtttributeUpdateTime) +
                                                  GLOBAL_MIN_SECONDS_BETWEEN_REQUESTS +
                                                  REFRESH_MIN_SECONDS_BETWEEN_REQUESTS - now);
    Engine::Debug::Log(
        Engine::Format("ForceContentUpdate requested at {0}, will defer for {1:##.000} seconds", now, delay));
    Later(delay, [this, callback = std::move(callback)] {
        // Stamped when the refresh is sent, not when it was asked for, so that the next spacing
        // counts from the real request.
        lastForcedRefreshTime = Now();
        isForcedUpdatePending = false;
        // The callers dropped while this refresh was scheduled; a request from now on schedules
        // a refresh of its own.
        std::vector<std::function<void()>> waiting = std::exchange(waitingCallbacks_, {});
        Engine::Debug::Log(Engine::Format("Requesting ForceContentUpdate at {0}", lastForcedRefreshTime));
        Engine::MarketingKit::RequestRefresh([callback, waiting = std::move(waiting)] {
            Engine::Debug::Log(
                Engine::Format("Received callback response for ForceContentUpdate at {0:##.000}", Now()));
            // Goes through the cache because that checks for an empty callback; it runs at once,
            // so the scheduling caller hears before the waiters.
            OrvLeanplumVariableCache::Instance().RefreshVariableCache(callback);
            for (const auto& waiter : waiting) {
                waiter();
            }
        });
    });
}
