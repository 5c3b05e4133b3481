// Holding a queued scene load back: a held load stays due (its progress at 0.9) and is built only
// once it is let go, so that a loader can finish waiting (a loading screen's minimum time) first.
#pragma once

namespace Engine {

class AsyncOperation;

namespace SceneManager {
void HoldActivation(const AsyncOperation* load, bool hold);
bool IsActivationHeld(const AsyncOperation* load);
} // namespace SceneManager

} // namespace Engine
