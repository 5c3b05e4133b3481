#include "services/OrvAdjustManager.h"

#include "engine/util/Log.h"

void OrvAdjustManager::RequestNativeAuthorization(std::function<void(int status)> statusCallback) {
    ++authorizationRequests;
    Engine::Debug::Log("Requesting the app-tracking authorisation");
    if (statusCallback) {
        statusCallback(statusAfterRequest);
    }
}
