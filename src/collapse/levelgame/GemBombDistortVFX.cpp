#include "collapse/levelgame/GemBombDistortVFX.h"

#include <algorithm>

#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "engine/components/Camera.h"
#include "engine/objects/LevelTime.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"

namespace GXProto {

namespace {

bool IsZero(Engine::Vector4 v) { return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w < 1e-10f; }

// The camera the board is seen through: its canvas's world camera, else the board camera.
const Engine::Camera* BoardCamera() {
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        if (const Engine::Canvas* canvas = board->GetComponentInParent<Engine::Canvas>(); canvas && canvas->worldCamera()) {
            return canvas->worldCamera();
        }
    }
    const BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    return effects ? effects->puzzleCam.Get() : nullptr;
}

} // namespace

void GemBombDistortVFX::ResetShader() { Engine::ShaderValues::SetVector(kIntensity, {0, 0, 0, 0}); }

void GemBombDistortVFX::Start() {
    if (!IsZero(Engine::ShaderValues::GetVector(kIntensity))) {
        mDone = true;
        SetEnabled(false);
        Engine::Journey::Log("board level gembomb skipped");
        return;
    }
    Engine::ShaderValues::Set(kExponent, DistanceExponent);
    Engine::Vector4 source{0, 0, 0, 0};
    if (const Engine::Camera* camera = BoardCamera()) {
        const Engine::Vector3 viewport = camera->WorldToViewportPoint(transform()->position());
        source = {(viewport.x - 0.5f) * 2, (viewport.y - 0.5f) * 2, 0, 0};
    }
    Engine::ShaderValues::SetVector(kSourcePos, source);
    Engine::Journey::Log("board level gembomb start source=" + Engine::ToString(source.x, "F2") + "," +
                         Engine::ToString(source.y, "F2"));
}

void GemBombDistortVFX::Update() {
    if (mDone) {
        return;
    }
    mTimer += Engine::Time::deltaTime();
    const float t = Duration > 0 ? std::clamp((mTimer - Delay) / Duration, 0.0f, 1.0f) : 1.0f;
    const float e = t == 0 || t == 1 ? 0.0f : IntensityOverDuration.Evaluate(t);
    Engine::ShaderValues::SetVector(kIntensity, {e * DirectionalIntensity.x, e * DirectionalIntensity.y, e * RadialIntensity, 0});
    if (t >= 1) {
        mDone = true;
        SetEnabled(false);
        Engine::Journey::Log("board level gembomb end");
    }
}

void GemBombDistortVFX::OnDestroy() {
    if (!mDone) {
        ResetShader();
    }
}

void GemDamageIndicator::Start() {
    if (!label) {
        label = GetComponentInChildren<Engine::TextLabel>();
    }
}

} // namespace GXProto
