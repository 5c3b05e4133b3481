/*
 * Starts the attribution tracker, passes its results to analytics and answers app-tracking
 * requests. Initialize must succeed before pauses are forwarded or polling begins. Attribution
 * then arrives in two ways: AttributionMonitor polls until the first data is there, and
 * AttributionChangedCallback reacts when the tracker announces a change. Both build their report
 * with GetAttributionData and send it if an analytics manager is present.
 */
#include "services/OrvAdjustManager.h"

#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/platform/AttributionKit.h"
#include "engine/platform/Device.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

void OrvAdjustManager::Initialize() {
    if (appToken.empty()) {
        return;
    }
    Engine::Debug::Log("Initialize Adjust Advertising Attribution");
    Engine::AttributionKit::TrackerConfig config;
    config.appToken = appToken;
    // A secret whose size is not five is left out, and the tracker is started without it.
    if (appSecret.size() == 5) {
        config.appSecret = appSecret;
    }
    // The tracker may call back much later, so the callback holds a Ref and tests it on each call
    // instead of using a bare this.
    Engine::Ref<OrvAdjustManager> self(this);
    config.attributionChanged = [self] {
        if (OrvAdjustManager* manager = self.Get()) {
            manager->AttributionChangedCallback();
        }
    };
    if (!Engine::AttributionKit::StartTracker(config)) {
        Engine::Debug::LogError("Adjust session failure: the tracker did not start");
        return;
    }
    // Set only after a successful start; OnApplicationPause checks it so that a tracker that never
    // started gets no pause calls.
    kitStarted_ = true;
    Engine::AttributionKit::SetDeviceToken(Engine::Device::UniqueIdentifier());
    StartRoutine(AttributionMonitor());
}

Engine::Routine OrvAdjustManager::AttributionMonitor() {
    // The first look is immediate, and later ones follow after adjustAttributionPollWaitSecs. The
    // first attribution ends the loop, whether or not an analytics manager was there to take it.
    while (!gotAdjustAttribution) {
        if (auto data = GetAttributionData()) {
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackReceiveAttributionData(*data);
            }
            gotAdjustAttribution = true;
            break;
        }
        co_await Engine::WaitForSeconds{adjustAttributionPollWaitSecs};
    }
}

std::optional<OrvCore::AnalyticsKeySet> OrvAdjustManager::GetAttributionData() const {
    const auto attribution = Engine::AttributionKit::CurrentAttribution();
    if (!attribution) {
        return std::nullopt;
    }
    // An absent field becomes a default AnalyticsValue, so the set has the same eight keys each
    // time.
    auto text = [](const std::optional<std::string>& v) { return v ? OrvCore::AnalyticsValue(*v) : OrvCore::AnalyticsValue(); };
    return OrvCore::AnalyticsKeySet{{"adid", text(attribution->adid)},
                                    {"network", text(attribution->network)},
                                    {"adgroup", text(attribution->adgroup)},
                                    {"campaign", text(attribution->campaign)},
                                    {"creative", text(attribution->creative)},
                                    {"clickLabel", text(attribution->clickLabel)},
                                    {"trackerName", text(attribution->trackerName)},
                                    {"trackerToken", text(attribution->trackerToken)}};
}

void OrvAdjustManager::AttributionChangedCallback() {
    Engine::Debug::Log("Attribution changed!");
    if (const auto a = Engine::AttributionKit::CurrentAttribution()) {
        // The table points into a, so it must not be used outside this block. Here *value is the
        // optional and **value its text; absent fields print no line.
        const std::pair<const char*, const std::optional<std::string>*> lines[] = {
            {"Tracker name: ", &a->trackerName}, {"Tracker token: ", &a->trackerToken}, {"Network: ", &a->network},
            {"Campaign: ", &a->campaign},        {"Adgroup: ", &a->adgroup},            {"Creative: ", &a->creative},
            {"Click label: ", &a->clickLabel},   {"ADID: ", &a->adid}};
        for (const auto& [label, value] : lines) {
            if (*value) {
                Engine::Debug::Log(std::string(label) + **value);
            }
        }
    }
    // gotAdjustAttribution is left alone here, so this callback and the monitor can each report an
    // attribution.
    if (auto data = GetAttributionData()) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackReceiveAttributionData(*data);
        }
    }
}

void OrvAdjustManager::TrackEvent(const std::string& name, OrvCore::AnalyticsKeySet&) {
    const std::string token = GetEventToken(name);
    if (token.empty()) {
        Engine::Debug::LogError("Missing Adjust event token for: " + name);
        return;
    }
    Engine::AttributionKit::SendEvent(token);
}

std::string OrvAdjustManager::GetEventToken(const std::string&) {
    return {};
}

void OrvAdjustManager::SetProperty(const std::string&, const OrvCore::AnalyticsValue&) {
    // Throws rather than ignoring the call, as ClearProperty and GetProperty do, so code that
    // handles several analytics services alike must expect AnalyticsNotSupported.
    throw OrvCore::AnalyticsNotSupported("the attribution service takes no properties");
}

void OrvAdjustManager::ClearProperty(const std::string&, const std::string&) {
    throw OrvCore::AnalyticsNotSupported("the attribution service takes no properties");
}

std::optional<OrvCore::AnalyticsValue> OrvAdjustManager::GetProperty(const std::string&, const std::string&) {
    throw OrvCore::AnalyticsNotSupported("the attribution service takes no properties");
}

void OrvAdjustManager::OnApplicationPause(bool paused) {
    if (kitStarted_) {
        Engine::AttributionKit::TrackerPaused(paused);
    }
}

void OrvAdjustManager::RequestNativeAuthorization(std::function<void(int status)> statusCallback) {
    ++authorizationRequests;
    Engine::Debug::Log("Requesting the app-tracking authorisation");
    // The answer is given before this method returns, so a caller must have its own state ready
    // first. A request without a callback still counts in authorizationRequests.
    if (statusCallback) {
        statusCallback(statusAfterRequest);
    }
}

void OrvAdjustManager::adjustStatusCallback(int statusCode) {
    // The code is logged but not stored; the permission popup passes the same code to
    // OnNativeAuthorizationStatus as well.
    Engine::Debug::Log(Engine::Format("adjustStatusCallback got code: {0}", statusCode));
}
