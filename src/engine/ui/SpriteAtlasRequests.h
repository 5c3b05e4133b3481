// Atlases that are not packed into the app: a sprite of one asks for it through this event, and
// whoever can load it (from a bundle) answers through the action it is given. A request nobody
// answers leaves the sprites of that atlas without pictures.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/objects/Event.h"

namespace Engine {
class SpriteAtlasAsset;

namespace SpriteAtlasRequests {
using AtlasAction = std::function<void(std::shared_ptr<SpriteAtlasAsset>)>;
Event<const std::string&, AtlasAction>& atlasRequested();
// Atlases packed into the app are there already and raise no request.
void RegisterPacked(const std::string& tag);
bool IsPacked(const std::string& tag);
// A sprite of the atlas tag is wanted: the request is raised unless the atlas is packed; false
// when it was not raised.
bool Request(const std::string& tag, AtlasAction action);
} // namespace SpriteAtlasRequests
} // namespace Engine
