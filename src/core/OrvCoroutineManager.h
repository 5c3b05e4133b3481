// Frame slicing for long routines: ShouldYield answers true once 1/60 s of real time has passed
// since the frame began (or since the last yield). The mark is shared by every routine.
#pragma once
#include "content/OrvLODManager.h"
#include "core/Singleton.h"

namespace OrvCore {

class OrvCoroutineManager : public OrvSingleton<OrvCoroutineManager> {
public:
    static constexpr float COROUTINE_YIELD_INTERVAL() { return 1.0f / float(OrvLODManager::TARGET_FRAME_RATE); }

    bool ShouldYield();
    static void BeginFrame();
    void Update() override { BeginFrame(); }

    static float Timestamp() { return timestamp; }
    static void ResetForTests() { timestamp = -1.0f; }

private:
    static inline float timestamp = -1.0f;
};

} // namespace OrvCore
