// The small UI components that templates from bundles may carry, with their authored settings.
#pragma once

namespace OrvCore {

// Registers them with the component factory (once).
void RegisterUIUtilityComponentTypes();

} // namespace OrvCore
