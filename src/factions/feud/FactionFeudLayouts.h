// The feud hub's templates and the feud manager's hooks that reach the hub.
#pragma once
#include <string>

#include "engine/util/Math.h"

class FactionFeudMemberLineupTileScript;
namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace FactionFeudLayouts {
void RegisterTemplates();
// The leaderboard, the prize popup, the war sequences and the manager's hooks that reach them.
void RegisterEndTemplates();
// A lineup tile (shown by the hub's grids and the war sequences' member grid).
FactionFeudMemberLineupTileScript* LineupTile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center);
// Makes the faction home's tray object the feud tray.
void BuildTray(Engine::GameObject* tray);
} // namespace FactionFeudLayouts
