#include "characters/visuals/CharacterModelScript.h"

#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"

std::function<std::optional<int>()>& CharacterModelScript::CurrentGamePeriod() {
    static std::function<std::optional<int>()> source;
    return source;
}

void CharacterModelScript::InitSweatValue() {
    const std::optional<int> period = CurrentGamePeriod() ? CurrentGamePeriod()() : std::nullopt;
    if (!period) {
        return;
    }
    const float sweat = sweatGroup < *period ? 1.0f : 0.0f;
    for (Engine::SkinnedMesh* mesh : GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        const auto shared = mesh->sharedMaterial();
        if (!shared || !shared->HasProperty("_SpecBlend")) {
            continue;
        }
        for (const auto& material : mesh->OwnMaterials()) {
            if (material) {
                material->SetFloat("_SpecBlend", sweat);
            }
        }
    }
}
