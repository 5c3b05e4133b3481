// Runs "StartUpScene": brings up the logger and the early managers, makes sure the expansion file
// is present (retrying through a native alert for as long as it fails), applies the frame-rate
// switch and loads the connect scene directly.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"

namespace OrvCore {

class StartupSceneController : public Engine::Behaviour {
public:
    // The expansion-file step has succeeded; the start-up proper runs at the next frame.
    bool shouldStartup = false;

    // Starts the expansion-file step again.
    void Retry();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void EnsureExpansionFile();

    Engine::SubscriptionToken alertButtonToken_ = 0;
    Engine::SubscriptionToken alertCancelToken_ = 0;
};

} // namespace OrvCore
