/*
 * Remembers when the last level load completed and under which runtime, and keeps two separate
 * tables of shared values, floats and vectors, keyed by name. All of it lives in function-local
 * statics, created on first use and shared by every caller.
 */
#include "engine/objects/LevelTime.h"

#include <map>

#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"

namespace Engine {

namespace {
struct LevelClock {
    const Runtime* runtime = nullptr;
    double loadedAt = 0;
};
LevelClock& Level() {
    static LevelClock clock;
    return clock;
}
// The transparent comparator lets find take a string_view directly, so a std::string is built only
// when a name is first set.
std::map<std::string, float, std::less<>>& Values() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}
std::map<std::string, Vector4, std::less<>>& Vectors() {
    static std::map<std::string, Vector4, std::less<>> values;
    return values;
}
} // namespace

float Time::timeSinceLevelLoad() {
    const LevelClock& clock = Level();
    // A new runtime (a new world in tests) has loaded nothing yet.
    const double at = clock.runtime == Runtime::Current() ? clock.loadedAt : 0.0;
    // With the load marked at 12.5 and time() now 20, this gives 7.5. The subtraction is done in
    // double and narrowed last.
    return float(double(time()) - at);
}

void Time::MarkLevelLoaded() {
    // The runtime is stored along with the time because loadedAt counts only while that same
    // runtime is current.
    Level().runtime = Runtime::Current();
    Level().loadedAt = double(time());
}

void ShaderValues::Set(std::string_view name, float value) {
    auto it = Values().find(name);
    if (it == Values().end()) {
        Values().emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float ShaderValues::Get(std::string_view name) {
    const auto it = Values().find(name);
    return it == Values().end() ? 0.0f : it->second;
}

void ShaderValues::SetVector(std::string_view name, Vector4 value) {
    auto it = Vectors().find(name);
    if (it == Vectors().end()) {
        Vectors().emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

Vector4 ShaderValues::GetVector(std::string_view name) {
    const auto it = Vectors().find(name);
    return it == Vectors().end() ? Vector4{0, 0, 0, 0} : it->second;
}

void ShaderValues::Clear() {
    Values().clear();
    Vectors().clear();
}

} // namespace Engine
