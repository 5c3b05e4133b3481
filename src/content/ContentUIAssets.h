// The UI kit's loaders in the game: templates, loose textures and the template fix-up through the
// resource manager, one-shot sounds through the sound player.
#pragma once

namespace ContentUIAssets {

// Installs the loaders; the resource manager calls it during start-up.
bool Install();

} // namespace ContentUIAssets
