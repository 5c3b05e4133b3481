/*
 * Puts a named texture resource on the object's raw image when the component starts, and registers
 * the component so that templates can supply the name.
 */
#include "content/SetLoadingBGScript.h"

#include <memory>

#include "content/OrvResourceManager.h"
#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Graphic.h"

void SetLoadingBGScript::Start() {
    auto* raw = gameObject()->GetComponent<Engine::RawImage>();
    if (!raw) {
        return;
    }
    // The cast gives null both for a failed load and for a resource of another kind, so one check
    // covers both.
    const auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
        OrvCore::OrvResourceManager::LoadResource(backgroundTextureResourceName, Engine::AssetKind::Texture));
    if (!asset || !asset->texture) {
        return;
    }
    // The image receives the texture's name, not the loaded asset. The colour is always written,
    // white when the texture brings none, so a tint set earlier on the image does not survive.
    raw->texture = asset->texture->name;
    raw->textureColor = asset->texture->colorGiven ? asset->texture->color : Engine::Color::white();
}

void SetLoadingBGScript::RegisterType() {
    Engine::ComponentFactory::Register<SetLoadingBGScript>("SetLoadingBGScript")
        .Field("backgroundTextureResourceName", &SetLoadingBGScript::backgroundTextureResourceName);
}
