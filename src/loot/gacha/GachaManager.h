// The loot events' details as the server last sent them. So far only what the roster asks: whether
// an event's details are known, and the request for them, with the UI blocked until they arrive.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"

namespace OrvCore {
class KQMultiplayer;
}

class GachaManager {
public:
    // One detail object per event, in the server's order.
    static inline std::vector<Engine::Json::Object> GachaInfo;

    static bool Exist(std::string_view gachaId);
    // Asks for the details; done(true) once they have arrived, done(false) on a refusal or
    // without a session.
    static void GetGachaDetails(std::function<void(bool)> done);
    static void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);
};
