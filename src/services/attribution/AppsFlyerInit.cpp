/*
 * Waits in a routine, checking every half second, until the server's version information is ready,
 * then starts the attribution kit with the key from the settings.
 */
#include "services/attribution/AppsFlyerInit.h"

#include "engine/platform/AttributionKit.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "session/SessionManager.h"

void AppsFlyerInit::Start() {
    StartRoutine(StartWhenVersionKnown());
}

Engine::Routine AppsFlyerInit::StartWhenVersionKnown() {
    // HasInstance comes first, so Instance is not asked for before a session manager exists.
    while (!(SessionManager::HasInstance() && SessionManager::Instance()->IsServerVersionInfoReady)) {
        co_await Engine::WaitForSeconds{POLL_SECONDS};
    }
    const std::string& key = OrvCore::HXSettings::ATTRIBUTION_DEV_KEY;
    if (key.empty()) {
        Engine::Debug::LogWarning(
            "no attribution developer key in the settings: the attribution service stays off");
        co_return;
    }
    // Key and app id are set before Begin.
    Engine::AttributionKit::UseDeveloperKey(key);
    Engine::AttributionKit::UseAppId(OrvCore::HXSettings::BundleIdentifier);
    Engine::AttributionKit::Begin(key, CALLBACK_OBJECT);
    started_ = true;
}
