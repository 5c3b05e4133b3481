// Registers the effect, visual, camera, pool and UI-particle components with the component
// factory (once), so templates read from data may carry them.
#pragma once

namespace OrvCore {
void RegisterFxComponentTypes();
} // namespace OrvCore
