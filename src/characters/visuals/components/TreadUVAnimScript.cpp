/*
 * Start looks up the renderer and two parent components once; each Update then adds scaled
 * movement to a running offset and writes it to the tread's material, and does nothing while a
 * reference is missing or the renderer is disabled.
 */
#include "characters/visuals/components/TreadUVAnimScript.h"

#include <memory>

#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"

void TreadUVAnimScript::Start() {
    mRenderer.Reset(GetComponent<Engine::Renderer>());
    modelScript.Reset(gameObject()->GetComponentInParent<WrestlerModel>(true));
    offsetAnim.Reset(gameObject()->GetComponentInParent<CharacterAnimOffsetScript>(true));
}

void TreadUVAnimScript::Update() {
    Engine::Renderer* renderer = mRenderer.Get();
    if (!renderer || !renderer->enabled() || !modelScript || !offsetAnim) {
        return;
    }
    if (!DebugStopDriver) {
        // A localVector.z of 2 adds 2 * 0.623 = 1.246 at the default Multiplier.
        uvOffset.y += offsetAnim->localVector.z * Multiplier;
    }
    if (const std::shared_ptr<Engine::Material> material = OwnFirstMaterial()) {
        material->SetTextureOffset("_MainTex", uvOffset);
    }
}

std::shared_ptr<Engine::Material> TreadUVAnimScript::OwnFirstMaterial() {
    return mRenderer.Get()->OwnMaterial();
}
