// Answers requests for sprite atlases that are not packed into the app: the level-of-detail
// suffix in the atlas name is swapped for the current one and the atlas is read from the common
// start-up bundle.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Bundle.h"
#include "engine/objects/Component.h"

class SpriteAtlasHandler : public Engine::Behaviour {
public:
    using AtlasAction = std::function<void(std::shared_ptr<Engine::SpriteAtlasAsset>)>;
    // The request is left unanswered when art does not come from bundles or the common bundle is
    // not loaded.
    static void AtlasRequested(const std::string& tag, AtlasAction atlasAction);
    // Answers the engine's requests for unpacked atlases from now on; once, whatever the calls.
    static void RegisterWithEngine();
    static void ExecuteAtlasAction(const AtlasAction& atlasAction,
                                   std::shared_ptr<Engine::SpriteAtlasAsset> atlas);
    // The atlas name asked for on this device.
    static std::string AtlasTagForDevice(std::string tag);
};
