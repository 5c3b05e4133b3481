// Art the promote screens load on demand into their images, faded in over a quarter second.
#pragma once
#include <string>

#include "content/OrvResourceManager.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"

namespace PromoteArt {

inline constexpr float kFadeSeconds = 0.25f;

// Nothing without an image, a path or the resource manager; an image already showing the file
// keeps it.
inline void Load(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false,
                                                                             true, {}, kFadeSeconds);
}

} // namespace PromoteArt
