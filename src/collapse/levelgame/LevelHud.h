// The parts of the level HUD that the board's effects reach: the UI particle canvas they fly
// over, one goal icon per goal the level may have and the top panel's item counter. The level's
// screens lay them out; until then the panels are drawn on their own canvas over the board.
#pragma once

namespace Engine {
class Camera;
}

namespace GXProto {

class BattleGoalPanel;
class BattleTopPanel;

// The panels are passed in: while a scene is built its components have not woken, so their
// singletons are not yet known.
void BuildLevelHud(Engine::Camera* boardCamera, BattleTopPanel* top, BattleGoalPanel* goals);

} // namespace GXProto
