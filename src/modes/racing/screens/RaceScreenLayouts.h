// The code-built layouts of the racing front-end screens: the pre-race screen and the race tile
// the front end shows for the player's next campaign race.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Transform;
}
class ZUUIFinishRace;
class ZUUIRaceSelectTile;

namespace RaceScreenLayouts {

constexpr const char* kPreRacePath = "UI/FrontEnd/PreRace";

// Registers the templates and, unless the registry names them already, their short names.
void RegisterTemplates();
// The finish screen of the race scene, made under parent (a canvas root when parent is null).
ZUUIFinishRace* BuildFinishRace(Engine::Transform* parent);
// A race tile of the given size under parent, asleep and empty: every part of the tile laid out
// in rows (the tap target only when tappable). Fill it, then wake it.
ZUUIRaceSelectTile* BuildRaceSelectTile(const std::string& name, Engine::Transform* parent,
                                        Engine::Vector2 center, Engine::Vector2 size, bool tappable);

} // namespace RaceScreenLayouts
