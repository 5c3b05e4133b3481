// A power piece's looping preview on the particle canvas: spawned from the sprite holder's table,
// kept over the piece after every frame, clipped to the piece and bouncing with its springs.
#include <typeinfo>
#include <cmath>

#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvSpring.h"
#include "core/OrvUtils.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Transform.h"
#include "ui/screens/SetCanvasBounds.h"

namespace GXProto {

namespace {

// Compares exactly, because zero is the default that marks a mask scale or offset as not set.
bool IsZero(Engine::Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

} // namespace

void GXGameBlock::ChangePowerEffectGemVfx(PowerEffectType type, const std::string& signature) {
    if (type == gemPowerEffectType && signature == powerEffectSignature) {
        return;
    }
    // Read before the old preview is destroyed, which empties the reference.
    const bool hadPreview = bool(gemPowerEffectVfx);
    // Recorded before the lookup, so a request that finds no template is not looked up again until
    // the type or signature changes.
    gemPowerEffectType = type;
    powerEffectSignature = signature;
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    const auto* entry = holder ? holder->GetPowerEffectGemVfx(int(type)) : nullptr;
    if (!entry || !entry->vfxPrefab) {
        DestroyPowerEffectGemVfx();
        return;
    }
    // Two effects may share a template. The running preview then goes on without a restart, and
    // the next placement takes the new type's offset from the type recorded above.
    if (entry->vfxPrefab == shownPreviewTemplate_ && gemPowerEffectVfx) {
        return;
    }
    DestroyPowerEffectGemVfx();
    ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    if (!canvas) {
        return;
    }
    // Set after the destroy call, which resets this reference.
    shownPreviewTemplate_ = entry->vfxPrefab;
    gemPowerEffectVfx = canvas->SpawnVFX(entry->vfxPrefab.Get());
    // A resting block must be woken, since the preview needs Update to bounce and LateUpdate to
    // follow the piece.
    Engine::SetResting(*this, false);
    if (!gemPowerEffectVfx) {
        return;
    }
    // Update works out each scale from this stored one, not from the current one, so the bounce
    // does not build up from frame to frame.
    origGemPowerEffectVfxScale = gemPowerEffectVfx->transform()->localScale();
    if (hadPreview) {
        // A preview that replaces another shows already running.
        for (Engine::ParticleEffect* system : gemPowerEffectVfx->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
            system->Stop();
            system->prewarm = true;
            system->Play();
        }
    }
    // Placed at once, so the preview does not wait at its spawn place for the next LateUpdate.
    PlacePowerEffectGemVfx();
}

// May be called more than once for a block, as DestroyBlock and OnDestroy both do; a second call
// finds the reference empty and destroys nothing.
void GXGameBlock::DestroyPowerEffectGemVfx() {
    if (gemPowerEffectVfx) {
        Destroy(gemPowerEffectVfx.Get());
    }
    gemPowerEffectVfx.Reset();
    shownPreviewTemplate_.Reset();
}

void GXGameBlock::PlacePowerEffectGemVfx() {
    if (!gemPowerEffectVfx) {
        return;
    }
    const ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    // The preview sits on the particle canvas and not under the block, so the block's position is
    // projected there through the camera of the block's layer.
    Engine::Vector3 at = ParticleCanvasControllerExtensions::GetProjectedUIPos(
        canvas, transform()->position(), OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer), nullptr);
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    if (const auto* entry = holder ? holder->GetPowerEffectGemVfx(int(gemPowerEffectType)) : nullptr) {
        const Engine::Vector3 off = gemPowerEffectVfx->transform()->TransformDirection(entry->offset);
        at = {at.x + off.x, at.y + off.y, at.z + off.z};
    }
    gemPowerEffectVfx->transform()->SetPosition(at);
    UpdateSpriteMask(gemPowerEffectVfx.Get());
}

void GXGameBlock::UpdateSpriteMask(Engine::GameObject* vfx) {
    const Engine::Image* image = MainImage();
    // This runs every frame, so the mask is searched for and given its first size once per
    // preview. A preview without a mask is remembered as well and not searched again.
    if (vfx != maskedPreview_.Get()) {
        maskedPreview_ = vfx;
        previewMask_ = vfx->GetComponentInChildren<Engine::SpriteMask>(true);
        if (previewMask_ && image && GemTypeExtension::IsPowerGem(gemType)) {
            // A ratio of 1 or more gives 100 on each axis, a ratio of 0.9 gives 90. A mask scale
            // taken from the gem's template replaces this below.
            const float side = SetCanvasBounds::ScaleRatioFromAspect() >= 1 ? 100.0f : 90.0f;
            previewMask_->transform()->SetLocalScale({side, side, side});
        }
    }
    if (!previewMask_) {
        return;
    }
    // The template's mask sprite goes first, then the picture the block shows now, which can
    // change while the preview runs.
    std::shared_ptr<Engine::Sprite> sprite = vfxMaskSprite ? vfxMaskSprite : image ? image->sprite() : nullptr;
    if (previewMask_->sprite != sprite) {
        previewMask_->sprite = sprite;
    }
    if (vfxMaskSprite) {
        if (!IsZero(vfxMaskSpriteScale)) previewMask_->transform()->SetLocalScale(vfxMaskSpriteScale);
        if (!IsZero(vfxMaskSpriteOffset)) previewMask_->transform()->SetLocalPosition(vfxMaskSpriteOffset);
    } else if (translationRoot && !TranslationRootIsBlock() && !IsZero(translationRoot->localPosition())) {
        // (the block's own place in its cell is no offset of its picture)
        previewMask_->transform()->SetLocalPosition(translationRoot->localPosition());
    }
}

void GXGameBlock::Update() {
    PZGameBlock::Update();
    if (!gemPowerEffectVfx || disableBounce) {
        return;
    }
    const float x = xSpring ? xSpring->GetPosition() : 0;
    const float y = ySpring ? ySpring->GetPosition() : 0;
    const Engine::Vector3 orig = origGemPowerEffectVfxScale;
    // The axes answer in opposite directions: with both springs at 1 the preview is 1.1 times as
    // wide and 0.95 times as high. Within 0.01 of rest the original scale is used exactly, so the
    // preview settles.
    const Engine::Vector3 scale{std::fabs(x) > 0.01f ? orig.x * (1 + 0.1f * x) : orig.x,
                                std::fabs(y) > 0.01f ? orig.y * (1 - 0.05f * y) : orig.y, orig.z};
    const Engine::Vector3 current = gemPowerEffectVfx->transform()->localScale();
    if (scale.x != current.x || scale.y != current.y || scale.z != current.z) {
        gemPowerEffectVfx->transform()->SetLocalScale(scale);
    }
}

void GXGameBlock::LateUpdate() { PlacePowerEffectGemVfx(); }

bool GXGameBlock::FrameHooksIdle() const {
    // The exact type is asked for because a derived class may have frame work of its own that this
    // test knows nothing about.
    return typeid(*this) == typeid(GXGameBlock) && !gemPowerEffectVfx && BaseHooksIdle();
}

void GXGameBlock::OnDestroy() {
    // The preview is not a child of the block, so it would stay on the canvas if it were not
    // destroyed here.
    DestroyPowerEffectGemVfx();
    PZGameBlock::OnDestroy();
}

bool GXGameBlock::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                               DestroyType destroyType, bool silent) {
    // The base decides first: a block that refuses to be destroyed keeps its preview.
    const bool destroyed = PZGameBlock::DestroyBlock(match, matchIndex, callback, destroyType, silent);
    if (destroyed) {
        DestroyPowerEffectGemVfx();
    }
    return destroyed;
}

} // namespace GXProto
