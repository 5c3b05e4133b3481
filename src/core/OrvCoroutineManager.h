// Frame slicing for long routines: ShouldYield answers true once 1/60 s of real time has passed
// since the frame began (or since the last yield). The mark is shared by every routine.
#pragma once
#include "core/Singleton.h"
#include "core/TargetFrameRate.h"

namespace OrvCore {

class OrvCoroutineManager : public OrvSingleton<OrvCoroutineManager> {
public:
    static constexpr float COROUTINE_YIELD_INTERVAL() { return 1.0f / float(kTargetFrameRate); }

    bool ShouldYield();
    static void BeginFrame();
    void Update() override { BeginFrame(); }

    static float Timestamp() { return timestamp; }
    static void ResetForTests() {
        timestamp = -1.0f;
        yieldEvery = 0;
        calls = 0;
    }
    // A test switch: with n above 0 every n-th call yields, whatever the clock says.
    static void ForceYieldEvery(int n) {
        yieldEvery = n;
        calls = 0;
    }

private:
    static inline float timestamp = -1.0f;
    static inline int yieldEvery = 0;
    static inline int calls = 0;
};

} // namespace OrvCore
