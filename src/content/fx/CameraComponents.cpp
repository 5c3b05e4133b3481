#include "content/fx/CameraComponents.h"

#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

// ---- ShadowBlobScript ----------------------------------------------------------------------------

void ShadowBlobScript::Start() {
    originalPosY = transform()->position().y;
    Engine::Transform* parent = transform()->parent();
    if (parent) {
        Engine::Transform* puppet = parent->Find("Puppet");
        mRootBone.Reset(puppet ? puppet : parent);
        mCharAnim.Reset(parent->gameObject()->GetComponent<Engine::Animator>());
    }
    if (ShadowPlane) {
        ShadowPlane->SetActive(true);
    }
}

void ShadowBlobScript::Update() {
    if (!mRootBone || !mCharAnim) {
        return;
    }
    const bool shown = mCharAnim->enabled();
    if (ShadowPlane && ShadowPlane->activeSelf() != shown) {
        ShadowPlane->SetActive(shown);
    }
    const Engine::Vector3 root = mRootBone->position();
    transform()->SetPosition({root.x, originalPosY, root.z});
}

void ShadowBlobScript::OrvUpdate() {
    if (Engine::Transform* parent = transform()->parent()) {
        transform()->SetRotation(parent->rotation());
    }
}

// ---- CameraBlits ---------------------------------------------------------------------------------

void CameraBlits::Start() {
    cam.Reset(GetComponent<Engine::Camera>());
    if (Mode == CameraBlitMode::Skip && cam) {
        cam->SetEnabled(false);
    }
}

void CameraBlits::Update() {
    if (Mode != CameraBlitMode::Skip) {
        return;
    }
    elapsed += Engine::Time::deltaTime();
    if (everyNframe > 0 && elapsed > float(everyNframe) / 60.0f) {
        elapsed = 0;
        ++rendersAsked;
    }
}

bool CameraBlits::OnRenderImage() {
    if (!cam) {
        return false;
    }
    if (!mSavedTexture) {
        const int w = cam->targetTexture ? cam->targetTexture->width : 1;
        const int h = cam->targetTexture ? cam->targetTexture->height : 1;
        mSavedTexture = std::make_shared<Engine::RenderTexture>(w, h);
    }
    const bool copy = everyNframe > 0 && Engine::Time::frameCount() % everyNframe == 0;
    if (copy) {
        ++mSavedTexture->renderCount;
    }
    return copy;
}

// ---- CameraFreezer -------------------------------------------------------------------------------

void CameraFreezer::Start() {
    cam.Reset(GetComponent<Engine::Camera>());
}

// ---- VantelScreenShake ----------------------------------------------------------------------------

void VantelScreenShake::Awake() {
    impulseSource.Reset(GetComponent<Engine::CameraShakeEmitter>());
}

void VantelScreenShake::QTEFailScreenShake() {
    if (impulseSource) {
        impulseSource->Fire();
    }
}
