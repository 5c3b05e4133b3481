// The attribution manager. Its part on this machine is the platform's app-tracking permission:
// there is no platform dialog, so the status and the answer a request gets are the stand-in's
// settings (the device a test or a run plays on).
#pragma once
#include <functional>

#include "core/Singleton.h"

class OrvAdjustManager : public OrvCore::Singleton<OrvAdjustManager> {
public:
    // Platform app-tracking statuses.
    static constexpr int kNotDetermined = 0;
    static constexpr int kAuthorized = 3;

    // The device's current status, and the one a request for authorisation leads to.
    int nativeAppTrackingStatus = kNotDetermined;
    int statusAfterRequest = kAuthorized;
    // Requests for authorisation made so far.
    int authorizationRequests = 0;

    int GetNativeAppTrackingStatus() const { return nativeAppTrackingStatus; }
    // Shows the platform's tracking dialog; the callback gets the new status.
    void RequestNativeAuthorization(std::function<void(int status)> statusCallback);
    // The manager's own status callback.
    void OnNativeAuthorizationStatus(int status) { nativeAppTrackingStatus = status; }
};
