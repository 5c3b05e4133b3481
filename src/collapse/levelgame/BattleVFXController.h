// The level game's effect controller, in its least form: the board camera and the camera of the
// UI particle canvas, and the carrying of a board position into the particle camera.
#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace GXProto {

class BattleVFXController : public OrvCore::Singleton<BattleVFXController> {
public:
    // The position seen by puzzleCam, where uiParticleCam sees the same screen point; unchanged
    // when either camera is missing or they are one.
    Engine::Vector3 GetUIParticleCamPos(Engine::Vector3 worldPosition) const;

    Engine::Ref<Engine::Camera> puzzleCam;
    Engine::Ref<Engine::Camera> uiParticleCam;
    float BlenderSpinWaitTime = 1.2f;

    // ---- line clears of the powers (BattleVFXLineClear.cpp) ----
    enum class LineClearDir { None = 0, ToUp = 1, ToDown = 2, ToLeft = 3, ToRight = 4 };
    LineClearDir GetAbilityLineClearDirection() const { return AbilityLineClearDir; }
    // Shows the line effect at start moving along direction; nothing without a line effect.
    void PlayLineClearVFX(Engine::Vector3 start, Engine::Vector3 direction, bool show);
    LineClearDir AbilityLineClearDir = LineClearDir::None;
    bool ZigZag = false;
    bool LineClearInPlace = false;
    Engine::Ref<Engine::GameObject> LineClearVFX;
    std::vector<int> LineIndexes;
    float BetweenLineClearDelay = 0.1f;
    float AbilityGemDestroyDelay = 0.0f;
};

} // namespace GXProto
