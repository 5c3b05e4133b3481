/*
 * Keeps one shared board camera and fits the board to narrow screens. The camera retries its
 * set-up each frame until the board, the callback and a positive orthographic size are there, then
 * calls the host back; its copies follow its local transform and size every frame. The scaler
 * records the original scale and parent height on waking, and later fits start from those.
 */
#include "collapse/board/driver/PZGameCamera.h"

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"

namespace {
Engine::Ref<PZGameCamera>& Stored() {
    static Engine::Ref<PZGameCamera> stored;
    return stored;
}
} // namespace

PZGameCamera* PZGameCamera::Instance() {
    if (!Stored()) {
        Stored() = Engine::FindObjectOfType<PZGameCamera>();
    }
    return Stored().Get();
}

void PZGameCamera::Awake() {
    // The first camera to register stays; a later one doesn't replace it.
    if (!Stored()) {
        Stored() = this;
    }
    theCamera_ = gameObject()->GetComponent<Engine::Camera>();
}

void PZGameCamera::OnDestroy() {
    // Only the registered camera clears the slot, so destroying another leaves it intact.
    if (Stored().Get() == this) {
        Stored() = nullptr;
    }
}

void PZGameCamera::Setup() {
    if (!board || !boardCameraSetupDone || !theCamera_) {
        return;
    }
    // Set before the callback runs, this ends the retries from Update.
    gotBounds = theCamera_->orthographicSize > 0;
    if (gotBounds) {
        boardCameraSetupDone();
    }
}

void PZGameCamera::Update() {
    if (!gotBounds) {
        Setup();
    }
    if (!theCamera_) {
        return;
    }
    for (const auto& copy : copies) {
        if (!copy) {
            continue;
        }
        Engine::Transform* t = copy->transform();
        t->SetLocalPosition(transform()->localPosition());
        t->SetLocalRotation(transform()->localRotation());
        t->SetLocalScale(transform()->localScale());
        copy->orthographicSize = theCamera_->orthographicSize;
    }
}

void ScaleGameBoardForThinScreens::Awake() {
    // Must be read before FixScale, or repeated fits would compound.
    originalScale = transform()->localScale();
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(transform()->parent());
    originalHeight = rect ? rect->rect().height : 0;
    FixScale();
}

void ScaleGameBoardForThinScreens::FixScale() {
    if (ReferenceAspectRatio.y == 0 || Engine::Screen::height() == 0) {
        return;
    }
    const float reference = ReferenceAspectRatio.x / ReferenceAspectRatio.y;
    const float screen = float(Engine::Screen::width()) / float(Engine::Screen::height());
    float factor = 1;
    // With a 9:16 reference (0.5625), a 1080 x 2400 screen (0.45) gives 0.8, so a parent height of
    // 1000 becomes 800. Wider screens change nothing.
    if (screen < reference) {
        factor = screen / reference;
        transform()->SetLocalScale(originalScale * factor);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform()->parent())) {
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, originalHeight * factor);
        }
    }
    Engine::Journey::Log("board level scale " + Engine::ToString(factor, "F3"));
}

void ScaleGameBoardForThinScreens::RestoreOriginalScale() { transform()->SetLocalScale(originalScale); }

void ScaleGameBoardForThinScreens::CopyScale(const ScaleGameBoardForThinScreens* other) {
    if (!other) {
        return;
    }
    // Takes the other's unshrunk scale, not its current one.
    originalScale = other->originalScale;
    RestoreOriginalScale();
}
