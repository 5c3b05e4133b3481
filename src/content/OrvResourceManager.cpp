#include "content/OrvResourceManager.h"

#include "content/OrvLODManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace OrvCore {

namespace {
bool IsDefaultMaterial(const std::string& material) {
    return material.empty() || material == OrvResourceManager::kDefaultUIMaterialName;
}

// Stencil and rectangle masks on the graphic's object or above it (inactive ones included) clip
// with the default material only.
bool IsMasked(const Engine::Graphic& graphic) {
    for (const Engine::Transform* t = graphic.transform(); t; t = t->parent()) {
        const Engine::GameObject* go = t->gameObject();
        if (go->GetComponent<Engine::Mask>() || go->GetComponent<Engine::RectMask2D>()) {
            return true;
        }
    }
    return false;
}
} // namespace

Engine::GameObject* OrvResourceManager::LoadResource(std::string_view path) {
    return Engine::Resources::Load(path);
}

void OrvResourceManager::ApplyFastUIShaderToChildren(Engine::GameObject* parentObj) {
    if (!parentObj || !OrvLODManager::IsLowFPS()) {
        return;
    }
    for (Engine::Graphic* graphic : parentObj->GetComponentsInChildren<Engine::Graphic>(true)) {
        if (!dynamic_cast<Engine::TextLabel*>(graphic)) {
            ApplyFastUIShaderToSingle(graphic);
        }
    }
}

bool OrvResourceManager::ApplyFastUIShaderToSingle(Engine::Graphic* graphic) {
    if (!graphic) {
        return false;
    }
    if (auto* image = dynamic_cast<Engine::Image*>(graphic); image && !image->sprite()) {
        return false;
    }
    if (!IsDefaultMaterial(graphic->material) && graphic->material != kFastUIMaterialName) {
        return false;
    }
    if (graphic->material == kFastUIMaterialName) {
        graphic->material.clear();
    }
    if (IsMasked(*graphic)) {
        return false;
    }
    graphic->material = kFastUIMaterialName;
    graphic->SetMaterialDirty();
    return true;
}

} // namespace OrvCore
