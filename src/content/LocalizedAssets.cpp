/*
 * Swaps textures for the current language's versions and fills images with loose textures.
 * LocalizedAsset looks up a version by the name of the texture that shows now, and writes it to
 * the target only if it differs. LoadODLImage finds its image in Start, asks the resource manager
 * to fill it, and clears the loose sprite again in OnDestroy. The registration at the end lets
 * templates create both components and set their fields.
 */
#include "content/LocalizedAssets.h"

#include <functional>

#include "content/OrvResourceManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/data/Language.h"
#include "core/data/LanguageCode.h"
#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {

constexpr const char* kMainTex = "_MainTex";

// The current language's version of the texture: the language's asset named like it, through the
// language store; none when the content has none.
std::shared_ptr<Engine::Texture> VersionFor(const std::string& shown) {
    // An asset of another kind fails the cast and counts as no version.
    auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(Language::GetAsset(shown));
    return asset ? asset->texture : nullptr;
}

void Told(const std::string& target) {
    Engine::Journey::Log("asset localized " + target + " " + LanguageCodeName(Language::currentLanguage()));
}

} // namespace

void LocalizedAsset::LocalizeAsset() {
    // The material wins when both are set; the target is then not looked at.
    if (localizeMaterial) {
        LocalizeAsset(*localizeMaterial);
        return;
    }
    LocalizeAsset(localizeTarget.Get());
}

bool LocalizedAsset::LocalizeAsset(Engine::Material& target) {
    // The name of this texture is the lookup key, so after a language change the search starts
    // from the version put here last.
    const std::shared_ptr<Engine::Texture> shown = target.GetTexture(kMainTex);
    if (!shown) {
        return false;
    }
    // The version that shows already changes nothing.
    if (std::shared_ptr<Engine::Texture> version = VersionFor(shown->name); version && version != shown) {
        target.SetTexture(kMainTex, version);
        Told(target.name);
        return true;
    }
    return false;
}

// Picks the way to localize by the target's real type. A mesh renderer is passed on to the
// material overload; a raw image is handled here because it stores a texture name, not a texture.
bool LocalizedAsset::LocalizeAsset(Engine::Object* target) {
    if (!target) {
        Engine::Debug::LogError("LocalizedAsset target is null");
        return false;
    }
    if (auto* raw = dynamic_cast<Engine::RawImage*>(target)) {
        if (raw->texture.empty()) {
            return false;
        }
        if (std::shared_ptr<Engine::Texture> version = VersionFor(raw->texture)) {
            // A raw image holds its texture as a name and a colour: a version that looks as what
            // shows changes nothing.
            const Engine::Color color = version->colorGiven ? version->color : Engine::Color::white();
            // Both must match: a version with the same name but another colour is still applied
            // and reported as a change.
            if (raw->texture == version->name && raw->textureColor == color) {
                return false;
            }
            raw->texture = version->name;
            raw->textureColor = color;
            Told(raw->gameObject()->name);
            return true;
        }
        return false;
    }
    if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(target)) {
        // The renderer's own material: others drawn with the shared one keep their texture.
        std::shared_ptr<Engine::Material> material = mesh->OwnMaterial();
        if (material && LocalizeAsset(*material)) {
            return true;
        }
        return false;
    }
    // Reached by a target that is neither a raw image nor a mesh renderer, such as the plain game
    // object the registration falls back to.
    Engine::Debug::LogError("Could not localize this object type: " + target->TypeShortName());
    return false;
}

void LoadODLImage::Start() {
    // Must come before LoadImage, which does nothing without an image.
    img.Reset(GetComponent<Engine::Image>());
    LoadImage();
}

void LoadODLImage::LoadImage() {
    if (ODLPath.empty() || !img) {
        return;
    }
    // The request names the image, the component's own fade time and no callback, so nothing calls
    // back into this component when the load ends.
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(ODLPath, img.Get(), {}, {}, false, true,
                                                                             {}, fadeinTime, true);
}

void LoadODLImage::OnDestroy() {
    // The loose sprite goes with the image that showed it; a load still running calls nobody.
    Engine::Image* image = img.Get();
    if (!image) {
        return;
    }
    // FindInstance may give null; then only the loading icon's removal is skipped and the sprite
    // is still cleared.
    if (auto* rm = OrvCore::OrvResourceManager::FindInstance()) {
        rm->RemoveOdlLoadingIcon(image);
    }
    // Only sprites named with the on-demand prefix are cleared; a sprite the image got in another
    // way stays.
    if (image->sprite() && image->sprite()->name.starts_with(OrvCore::OrvResourceManager::kODLSpritePrefix)) {
        image->SetSprite(nullptr);
    }
}

namespace OrvCore {

void RegisterLocalizedAssetTypes() {
    Engine::ComponentFactory::Register<LocalizedAsset>("LocalizedAsset")
        .Field("localizeTarget",
               std::function<void(LocalizedAsset&, const Engine::Json::Value&)>(
                   [](LocalizedAsset& c, const Engine::Json::Value& v) {
                       // The field names a game object, and the target becomes its raw image, else
                       // its mesh renderer, else the object itself. With both components present
                       // the raw image is taken.
                       Engine::TemplateFields::ReadReference(v, [&c](Engine::GameObject& go) {
                           if (auto* image = go.GetComponent<Engine::RawImage>()) {
                               c.localizeTarget.Reset(image);
                           } else if (auto* mesh = go.GetComponent<Engine::MeshRenderer>()) {
                               c.localizeTarget.Reset(mesh);
                           } else {
                               c.localizeTarget.Reset(&go);
                           }
                       });
                   }));
    Engine::ComponentFactory::Register<LoadODLImage>("LoadODLImage")
        .Field("ODLPath", &LoadODLImage::ODLPath)
        .Field("fadeinTime", &LoadODLImage::fadeinTime);
}

} // namespace OrvCore
