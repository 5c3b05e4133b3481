// Frees memory on request and when the platform reports low memory: releases the queued bundles
// and what nothing uses any more. While it works, new tracked loads wait.
#pragma once
#include <cstdint>
#include <string>

#include "core/Singleton.h"

namespace OrvCore {

class OrvMemoryManager : public OrvSingleton<OrvMemoryManager> {
public:
    bool busy() const { return busy_; }
    // Starts the unload routine and returns at once; log names who asks. A request the player
    // plays no part in (the language store's start-up one) passes toJourney false.
    void UnloadUnusedAssetsAsync(const std::string& log = {}, bool toJourney = true);
    Engine::Routine UnloadUnusedAssetsCoroutine(std::string log, bool toJourney = true);
    void applicationDidReceiveMemoryWarning(const std::string& msg);
    // Unload routines that ran to the end, for tests.
    int completedUnloads() const { return completed_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool busy_ = false;
    std::uint64_t lowMemoryToken_ = 0;
    int completed_ = 0;
};

} // namespace OrvCore
