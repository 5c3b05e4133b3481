// The part tile's object template, and tiles made from it.
#pragma once

namespace Engine {
class Transform;
}
class PartsTileScript;

namespace PartsTileTemplate {

constexpr const char* kTemplatePath = "UI/Tiles/frontEnd_parts_tile";

void Register();
// A tile made from the template under parent.
PartsTileScript* Create(Engine::Transform* parent);

} // namespace PartsTileTemplate
