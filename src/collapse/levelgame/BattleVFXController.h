// The level game's effect controller, in its least form: the board camera and the camera of the
// UI particle canvas, and the carrying of a board position into the particle camera.
#pragma once
#include <map>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace GXProto {
class PZGameGridCell;

class BattleVFXController : public OrvCore::Singleton<BattleVFXController> {
public:
    // The position seen by puzzleCam, where uiParticleCam sees the same screen point; unchanged
    // when either camera is missing or they are one.
    Engine::Vector3 GetUIParticleCamPos(Engine::Vector3 worldPosition) const;

    Engine::Ref<Engine::Camera> puzzleCam;
    Engine::Ref<Engine::Camera> uiParticleCam;
    float BlenderSpinWaitTime = 1.2f;

    // Marks the cell with a pre-glow of that colour (the glow's art comes with the level game's
    // presentation: the colour is kept for it); a second glow on the cell replaces the first.
    void TargetGemPreglow(const PZGameGridCell* cell, Engine::Color color);
    // The cell's pre-glow colour, or none.
    const Engine::Color* PreglowColor(const PZGameGridCell* cell) const;
    void ClearPreglow(const PZGameGridCell* cell) { preglows_.erase(cell); }

private:
    std::map<const PZGameGridCell*, Engine::Color> preglows_;
};

} // namespace GXProto
