// Brings the player from a finished match back to the front end and, for some return locations,
// on to a particular screen. One return runs at a time; its object outlives the change of scene.
#pragma once
#include "core/SceneFlowManager.h"
#include "engine/objects/Component.h"

class GotoFrontEnd : public Engine::Behaviour {
public:
    // The longest wait, in seconds, for the main menu to finish populating.
    static constexpr float populatedWaitDelay = 3.0f;

    // Ignored while a return is running.
    static void To(OrvCore::SceneFlowManager::ReturnLocation returnLoc);
    static bool IsRunning() { return bool(mInstance); }

private:
    Engine::Routine DoToUIScreen(OrvCore::SceneFlowManager::ReturnLocation returnLoc);
    // Prepares the jump of the return location; false when it has none.
    static bool PrepareJump(OrvCore::SceneFlowManager::ReturnLocation returnLoc);

    static inline Engine::Ref<GotoFrontEnd> mInstance;
    bool fading_ = false;
};
