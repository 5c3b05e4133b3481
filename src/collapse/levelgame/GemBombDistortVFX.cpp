/*
 * Drives a screen ripple through shared shader values and puts a damage number on a board cell.
 * Start takes a non-zero shared intensity as the sign of a ripple already running; otherwise it
 * publishes the exponent and the source point once. Update then rewrites the intensity on each
 * frame and ends by writing zero, which lets a later ripple start. The damage number is
 * independent of this: ShowGemDamage copies a template built in code, hands the copy to the cell
 * and writes the amount on it.
 */
#include "collapse/levelgame/GemBombDistortVFX.h"

#include <algorithm>

#include <string>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "content/fx/FXComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LevelTime.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "ui/text/OrvText.h"

namespace GXProto {

namespace {

// Compares the squared length with 1e-10, so a vector shorter than about 0.00001 counts as zero
// and rounding left in the shared value does not pass for a running ripple.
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

// Clears only the intensity. The exponent and source keep their last values until the next
// ripple's Start overwrites them.
void GemBombDistortVFX::ResetShader() { Engine::ShaderValues::SetVector(kIntensity, {0, 0, 0, 0}); }

void GemBombDistortVFX::Start() {
    if (!IsZero(Engine::ShaderValues::GetVector(kIntensity))) {
        // Marking this one done also keeps OnDestroy from zeroing the intensity that the running
        // ripple is still writing.
        mDone = true;
        SetEnabled(false);
        Engine::Journey::Log("board level gembomb skipped");
        return;
    }
    Engine::ShaderValues::Set(kExponent, DistanceExponent);
    // Without a camera the source stays at zero, the middle of the screen in the coordinates used
    // below.
    Engine::Vector4 source{0, 0, 0, 0};
    if (const Engine::Camera* camera = BoardCamera()) {
        const Engine::Vector3 viewport = camera->WorldToViewportPoint(transform()->position());
        // Viewport coordinates run from 0 to 1 and are stretched to -1 to 1 around the middle: a
        // bomb at (0.75, 0.5) gives (0.5, 0).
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
    // Progress stays 0 through the delay. With Delay 0.1 and Duration 0.4, a timer of 0.3 gives
    // 0.5. A Duration of zero or less gives 1 at once, which avoids the division and ends the
    // ripple on its first update, whatever the delay.
    const float t = Duration > 0 ? std::clamp((mTimer - Delay) / Duration, 0.0f, 1.0f) : 1.0f;
    // Both ends are forced to zero because the curve need not be: the default one is 1 throughout.
    // Otherwise the ripple would show during the delay, and the intensity left at the end would
    // make every later Start stand aside.
    const float e = t == 0 || t == 1 ? 0.0f : IntensityOverDuration.Evaluate(t);
    Engine::ShaderValues::SetVector(kIntensity, {e * DirectionalIntensity.x, e * DirectionalIntensity.y, e * RadialIntensity, 0});
    if (t >= 1) {
        mDone = true;
        SetEnabled(false);
        Engine::Journey::Log("board level gembomb end");
    }
}

void GemBombDistortVFX::OnDestroy() {
    // Destroyed midway, the ripple has no further Update to bring the intensity to zero, so it is
    // cleared here.
    if (!mDone) {
        ResetShader();
    }
}

void GemDamageIndicator::Start() {
    if (!label) {
        label = GetComponentInChildren<Engine::TextLabel>();
    }
}

Engine::GameObject* GemDamageTemplate() {
    static constexpr const char* kPath = "Prefabs_GX/Battle/VFX/GemDamage";
    // Registration happens only while the path has no template, so one registered earlier under
    // the same path is the one loaded.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, [] {
            Engine::GameObject* root = Engine::GameObject::Create("GemDamage");
            root->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 50});
            Engine::GameObject* amount = Engine::GameObject::Create("Amount", root->transform());
            amount->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 50});
            auto* text = amount->AddComponent<OrvText>();
            text->alignment = Engine::TextAnchor::MiddleCenter;
            text->raycastTarget = false;
            auto* indicator = root->AddComponent<GemDamageIndicator>();
            // Dark edges keep the number readable over any gem; the label is found at start.
            auto* edges = amount->AddComponent<Engine::Outline>();
            edges->effectColor = {0, 0, 0, 1};
            indicator->outline = edges;
            root->AddComponent<FX_Destroy>()->timer = 1.0f;
            return root;
        });
    }
    return Engine::Resources::Load(kPath);
}

GemDamageIndicator* ShowGemDamage(PZGameGridCell* cell, int amount) {
    const Engine::GameObject* prefab = GemDamageTemplate();
    if (!cell || !prefab || amount < 1) {
        return nullptr;
    }
    ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    Engine::GameObject* shown =
        canvas ? ParticleCanvasControllerExtensions::SpawnVFX(canvas, prefab, cell->transform())
               : Engine::Instantiate(prefab, cell->transform());
    auto* indicator = shown ? shown->GetComponent<GemDamageIndicator>() : nullptr;
    if (!indicator) {
        return nullptr;
    }
    shown->name = prefab->name + "_damage";
    cell->AddGemDamageIndicator(indicator);
    // Start may not have run yet on a fresh copy, so the label is looked up here in order to be
    // written straight away.
    if (!indicator->label) {
        indicator->label = shown->GetComponentInChildren<Engine::TextLabel>();
    }
    if (indicator->label) {
        indicator->label->SetText(std::to_string(amount));
        indicator->label->SetColor(Engine::Color::white());
    }
    return indicator;
}

} // namespace GXProto
