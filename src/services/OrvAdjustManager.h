// The attribution service: starts the attribution kit, reports the install's attribution once as
// an analytics event, forwards the app's pause and resume, sends attribution events by their
// token, and asks the platform for app-tracking authorisation. It takes no user properties. There
// is no platform dialog on this machine: the status and the answer a request gets are settings
// of the stand-in (the device a test or a run plays on).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/OrvAnalyticsService.h"

class OrvAdjustManager : public OrvCore::OrvAnalyticsService<OrvAdjustManager> {
public:
    // Platform app-tracking statuses.
    static constexpr int kNotDetermined = 0;
    static constexpr int kAuthorized = 3;

    // The app's token and secret at the attribution service (settings of the build; an empty token
    // turns attribution off). The secret is used only when it holds exactly 5 numbers.
    std::string appToken;
    std::vector<long long> appSecret;
    bool gotAdjustAttribution = false;
    float adjustAttributionPollWaitSecs = 120;

    // The device's current status, and the one a request for authorisation leads to.
    int nativeAppTrackingStatus = kNotDetermined;
    int statusAfterRequest = kAuthorized;
    // Requests for authorisation made so far.
    int authorizationRequests = 0;

    void Initialize() override;
    // Sends the attribution event of the milestone's token; the parameters are not sent.
    void TrackEvent(const std::string& name, OrvCore::AnalyticsKeySet& parameters) override;
    void SetProperty(const std::string& name, const OrvCore::AnalyticsValue& value) override;
    void ClearProperty(const std::string& name, const std::string& type) override;
    std::optional<OrvCore::AnalyticsValue> GetProperty(const std::string& name, const std::string& type) override;
    // The token of a milestone event; empty for any other name.
    virtual std::string GetEventToken(const std::string& eventName);
    // The kit's current attribution as a key set; none while it has none.
    std::optional<OrvCore::AnalyticsKeySet> GetAttributionData() const;
    void AttributionChangedCallback();
    void OnApplicationPause(bool paused) override;

    int GetNativeAppTrackingStatus() const { return nativeAppTrackingStatus; }
    // Shows the platform's tracking dialog; the callback gets the new status.
    void RequestNativeAuthorization(std::function<void(int status)> statusCallback);
    // The manager's own status callback.
    void OnNativeAuthorizationStatus(int status) { nativeAppTrackingStatus = status; }
    void adjustStatusCallback(int statusCode);

protected:
    bool kitStarted_ = false;

private:
    Engine::Routine AttributionMonitor();
};
