// What the kart's presentation pieces share: the race's calls, recorded for tests, and the switch
// that turns a piece off (a race that nothing draws or plays). The race never reads them back, so
// switching one off cannot change a result.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"

namespace ZUProto {

class KartPresentationRecorder : public Engine::Behaviour {
public:
    // Off: calls are dropped, and the sound and the driver do nothing at all.
    bool recording = true;
    std::vector<std::string> calls;
    virtual void Call(std::string_view what) {
        if (recording) {
            calls.emplace_back(what);
        }
    }
};

} // namespace ZUProto
