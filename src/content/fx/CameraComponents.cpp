/*
 * Small helpers for shadows and cameras: a shadow that follows a character at a fixed height, a
 * camera whose drawing or picture is renewed less often than frames come, and a shake fired on
 * request. Each fetches its components in Start or Awake, and later calls test for them before
 * use.
 */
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
    // Without a parent, or without an Animator on it, the shadow stays where it is.
    if (!mRootBone || !mCharAnim) {
        return;
    }
    const bool shown = mCharAnim->enabled();
    if (ShadowPlane && ShadowPlane->activeSelf() != shown) {
        ShadowPlane->SetActive(shown);
    }
    const Engine::Vector3 root = mRootBone->position();
    // Only x and z follow the root; the height is the one noted in Start, so a jump does not lift
    // the shadow.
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
    // The camera is switched off so that it draws only when Update asks for it.
    if (Mode == CameraBlitMode::Skip && cam) {
        cam->SetEnabled(false);
    }
}

void CameraBlits::Update() {
    if (Mode != CameraBlitMode::Skip) {
        return;
    }
    elapsed += Engine::Time::deltaTime();
    // With everyNframe at 6, more than 0.1 s must pass between draws, whatever the frame rate. The
    // timer restarts from 0, so time beyond the limit is not carried over.
    if (everyNframe > 0 && elapsed > float(everyNframe) / 60.0f) {
        elapsed = 0;
        ++rendersAsked;
        if (cam) {
            Engine::DrawCamera(*cam);
        }
    }
}

std::shared_ptr<Engine::RenderTexture> CameraBlits::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& drawn) {
    if (Mode != CameraBlitMode::Blit) {
        return drawn;
    }
    // The size is fixed on the first call: from the drawn picture, else from the camera, else 1 by
    // 1.
    if (!mSavedTexture) {
        const int w = drawn ? drawn->width : cam ? cam->pixelWidth() : 1;
        const int h = drawn ? drawn->height : cam ? cam->pixelHeight() : 1;
        mSavedTexture = std::make_shared<Engine::RenderTexture>(w, h);
    }
    // A count of 0 or less would divide by zero; the picture then stands still.
    if (everyNframe > 0 && Engine::Time::frameCount() % everyNframe == 0) {
        if (drawn) {
            mSavedTexture->content = drawn->content;
            mSavedTexture->color = drawn->color;
            mSavedTexture->colorGiven = drawn->colorGiven;
        }
        ++mSavedTexture->renderCount;
    }
    return mSavedTexture;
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
