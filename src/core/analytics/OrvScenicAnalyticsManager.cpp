/*
 * Passes the router's app-open, connect and payment events on to the engine's analytics.
 * Initialize sets the engine's switches and Subscribe then binds one handler to each of the three
 * event keys. TrackConnect sends its event through TrackEvent before it reads the user's gender
 * and birth year. The property operations throw in the base service, while the derived one maps a
 * single property to the engine's user id.
 */
#include "core/analytics/OrvScenicAnalyticsManager.h"

#include "engine/platform/EngineAnalytics.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace OrvCore {

void OrvScenicAnalyticsManager::Initialize() {
    Engine::EngineAnalytics::SetDeviceStatsEnabled(true);
    Engine::EngineAnalytics::SetEnabled(true);
    Engine::EngineAnalytics::SetLimitUserTracking(false);
}

// Each handler is made by Handler, which marks this service as its owner, so the base destructor
// can drop all three at once. A repeated call moves the handlers to the end of their lists and
// adds no duplicates.
void OrvScenicAnalyticsManager::Subscribe() {
    OrvAnalyticsManager* router = Router();
    if (!router) {
        return;
    }
    router->SubscribeEvent(OrvAnalyticsManager::EventAppOpen, Handler(&OrvScenicAnalyticsManager::TrackEvent));
    router->SubscribeEvent(OrvAnalyticsManager::EventConnect, Handler(&OrvScenicAnalyticsManager::TrackConnect));
    router->SubscribeEvent(OrvAnalyticsManager::EventPayment, Handler(&OrvScenicAnalyticsManager::TrackPayement));
}

// A result other than Accepted is only logged: nothing is retried and the caller is not told. The
// parameter count is added to the message just for TooManyParameters, where it explains the
// refusal.
void OrvScenicAnalyticsManager::TrackEvent(const std::string& name, AnalyticsKeySet& parameters) {
    const auto result = Engine::EngineAnalytics::CustomEvent(name, parameters.ToJsonObject());
    if (result == Engine::EngineAnalytics::Result::Accepted) {
        return;
    }
    if (result == Engine::EngineAnalytics::Result::TooManyParameters) {
        Engine::Debug::LogWarning(Engine::Format("Scenic Analytics Custom Event Error: {0} {1} {2}", name,
                                                 Engine::EngineAnalytics::ResultName(result), parameters.size()));
        return;
    }
    Engine::Debug::LogWarning(
        Engine::Format("Scenic Analytics Custom Event Error: {0} {1}", name, Engine::EngineAnalytics::ResultName(result)));
}

// The gender and birth year are set even when the engine refuses the custom event, because
// TrackEvent returns nothing to check.
void OrvScenicAnalyticsManager::TrackConnect(const std::string& name, AnalyticsKeySet& parameters) {
    TrackEvent(name, parameters);
    if (auto gender = parameters.TextOf("gender")) {
        if (*gender == "F") {
            Engine::EngineAnalytics::SetUserGender(Engine::EngineAnalytics::UserGender::Female);
        } else if (*gender == "M") {
            Engine::EngineAnalytics::SetUserGender(Engine::EngineAnalytics::UserGender::Male);
        } else if (*gender == "U" || *gender == "O") {
            // "U" and "O" both become Unspecified. A missing key or another text leaves the
            // engine's gender as it was.
            Engine::EngineAnalytics::SetUserGender(Engine::EngineAnalytics::UserGender::Unspecified);
        }
    }
    if (auto birthday = parameters.TextOf("birthday")) {
        // The invariant culture keeps the parse independent of the device's locale. Only the year
        // is passed on: "1990-05-17" sets 1990.
        if (auto date = Engine::DateTime::TryParse(*birthday, Engine::CultureInfo::Invariant())) {
            Engine::EngineAnalytics::SetUserBirthYear(date->Year());
        } else {
            Engine::Debug::LogError("String was not recognized as a valid DateTime: " + *birthday);
        }
    }
}

void OrvScenicAnalyticsManager::TrackPayement(const std::string&, AnalyticsKeySet& parameters) {
    int amount = 0;
    // A missing or non-numeric amount stays 0 and the transaction is still sent. The cast drops a
    // fraction, so 499.9 becomes 499.
    if (const AnalyticsValue* v = parameters.Find(OrvAnalyticsManager::ParamPaymentAmountLocal); v && v->Number()) {
        amount = static_cast<int>(*v->Number());
    }
    Engine::EngineAnalytics::Transaction(parameters.TextOf(OrvAnalyticsManager::ParamPaymentStoreSku).value_or(""),
                                         static_cast<double>(amount),
                                         parameters.TextOf(OrvAnalyticsManager::ParamPaymentLocalCurrencyType).value_or(""));
}

// The three property operations throw, so a subclass that is to take property calls must override
// them, as QFScenicAnalyticsManager does.
void OrvScenicAnalyticsManager::SetProperty(const std::string&, const AnalyticsValue&) {
    throw AnalyticsNotSupported("the engine analytics service takes no properties");
}

void OrvScenicAnalyticsManager::ClearProperty(const std::string&, const std::string&) {
    throw AnalyticsNotSupported("the engine analytics service takes no properties");
}

std::optional<AnalyticsValue> OrvScenicAnalyticsManager::GetProperty(const std::string&, const std::string&) {
    throw AnalyticsNotSupported("the engine analytics service takes no properties");
}

// Names other than "player_id" are ignored without an exception.
void QFScenicAnalyticsManager::SetProperty(const std::string& name, const AnalyticsValue& value) {
    if (name == "player_id") {
        Engine::EngineAnalytics::SetUserId(value.ToText());
    }
}

void QFScenicAnalyticsManager::ClearProperty(const std::string& name, const std::string&) {
    if (name == "player_id") {
        Engine::EngineAnalytics::SetUserId("");
    }
}

} // namespace OrvCore
