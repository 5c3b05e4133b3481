// On-demand loose textures into UI images and materials.
#include "content/OrvResourceManager.h"

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"

namespace OrvCore {

namespace {
// Whether the sprite shows the file at path: its whole path is compared, so "Other/x" is not
// "UI/x". Sprites made here carry the ODL prefix before the path.
bool ShowsFile(std::string_view spriteName, std::string_view path) {
    const std::string_view prefix = OrvResourceManager::kODLSpritePrefix;
    if (spriteName.substr(0, prefix.size()) == prefix) {
        spriteName.remove_prefix(prefix.size());
    }
    return spriteName == path;
}
std::shared_ptr<Engine::Texture> ReadTexture(const std::string& path) {
    auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
        OrvResourceManager::LoadResource(path, Engine::AssetKind::Texture));
    return asset ? asset->texture : nullptr;
}
} // namespace

int OrvResourceManager::LoadOnDemandLooseTextureToImage(const std::string& path, Engine::Image* image,
                                                        LoadAssetBundleCallback, LoadTextureCallback loadTextureCallback,
                                                        bool, bool, std::any loadTextureCallbackParam, float,
                                                        bool checkIfLoadedFirst) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load ODL texture, path is empty!");
        return -1;
    }
    if (checkIfLoadedFirst && image && image->sprite() && ShowsFile(image->sprite()->name, path)) {
        return 0;
    }
    const int id = ++lastLoadId;
    const std::shared_ptr<Engine::Texture> texture = ReadTexture(path);
    if (image) {
        // Hidden until its texture is there; a texture that never comes leaves it hidden.
        image->SetEnabled(texture != nullptr);
        if (texture) {
            image->gameObject()->SetActive(true);
            auto sprite = Engine::Sprite::Create(kODLSpritePrefix + path,
                                                 {float(texture->width), float(texture->height)});
            sprite->texture = texture->name;
            sprite->color = texture->color;
            image->SetSprite(std::move(sprite));
        }
    }
    if (loadTextureCallback) {
        loadTextureCallback(path, texture, loadTextureCallbackParam);
    }
    return id;
}

int OrvResourceManager::LoadOnDemandLooseTextureResourceToRawImage(const std::string& path, Engine::Material* material,
                                                                   LoadAssetBundleCallback,
                                                                   LoadTextureCallback loadTextureCallback, bool, bool,
                                                                   std::any loadTextureCallbackParam) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load ODL texture, path is empty!");
        return -1;
    }
    const int id = ++lastLoadId;
    const std::shared_ptr<Engine::Texture> texture = ReadTexture(path);
    if (!texture) {
        Engine::Debug::LogError("ODL Not Found : \n Texture Name : " + path + "\n URL : URL Empty");
    } else if (material) {
        material->SetTexture("_MainTex", texture);
    }
    if (loadTextureCallback) {
        loadTextureCallback(path, texture, loadTextureCallbackParam);
    }
    return id;
}

} // namespace OrvCore
