// The scene build list of the client.
#pragma once

namespace QuillfenApp {
// Registers every scene of the build, in build-index order.
void RegisterScenes();
} // namespace QuillfenApp
