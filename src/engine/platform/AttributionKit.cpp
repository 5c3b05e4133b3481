#include "engine/platform/AttributionKit.h"

#include "engine/util/Log.h"

namespace Engine::AttributionKit {

namespace {

struct State {
    std::string key;
    std::string appId;
    std::string receiver;
    int starts = 0;
};

State& The() {
    static State state;
    return state;
}

} // namespace

void UseDeveloperKey(std::string_view key) {
    The().key = std::string(key);
}

void UseAppId(std::string_view appId) {
    The().appId = std::string(appId);
}

void Begin(std::string_view developerKey, std::string_view receiverName) {
    State& s = The();
    s.key = std::string(developerKey);
    s.receiver = std::string(receiverName);
    ++s.starts;
    Debug::Log("attribution service started for " + s.appId);
}

bool IsStarted() {
    return The().starts > 0;
}

int Starts() {
    return The().starts;
}

const std::string& AppId() {
    return The().appId;
}

const std::string& ReceiverName() {
    return The().receiver;
}

bool UsesDeveloperKey(std::string_view key) {
    return !key.empty() && The().key == key;
}

void Reset() {
    The() = State{};
}

} // namespace Engine::AttributionKit
