// The parts of the level HUD that the board's effects reach: the UI particle canvas they fly
// over, one goal icon per goal the level may have and the top panel's item counter. The level's
// screens lay them out; until then they are kept off the drawn canvases.
#pragma once

namespace Engine {
class Camera;
}

namespace GXProto {

void BuildLevelHud(Engine::Camera* boardCamera);

} // namespace GXProto
