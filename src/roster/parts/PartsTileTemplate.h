// The part tile's object template, and tiles made from it.
#pragma once

#include "engine/util/Math.h"

namespace Engine {
class Transform;
}
class PartsTileScript;
class PartUpgradeMeter;

namespace PartsTileTemplate {

constexpr const char* kTemplatePath = "UI/Tiles/frontEnd_parts_tile";

void Register();
// A tile made from the template under parent.
PartsTileScript* Create(Engine::Transform* parent);
// A promotion shard meter centred at `at` under parent.
PartUpgradeMeter* BuildMeter(Engine::Transform* parent, Engine::Vector2 at);

} // namespace PartsTileTemplate
