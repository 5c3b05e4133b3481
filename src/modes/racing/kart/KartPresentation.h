// The kart's presentation as the race calls it: body animation and effects, sound, and the
// driver's animation. For now each records the calls the race makes (their looks come later);
// the race never reads them back, so switching recording off cannot change a result.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"

namespace ZUProto {

class KartPresentationRecorder : public Engine::Component {
public:
    // Off: calls are dropped.
    bool recording = true;
    std::vector<std::string> calls;
    void Call(std::string_view what) {
        if (recording) {
            calls.emplace_back(what);
        }
    }
};

// Body animation and effects of a kart.
class RacingGameVehicleAnimation : public KartPresentationRecorder {};
// The kart's engine, bump, jump and turbo sounds.
class RacingGameVehicleSound : public KartPresentationRecorder {};
// The driver's poses and animations.
class RacingGameCharacterAnimation : public KartPresentationRecorder {};

} // namespace ZUProto
