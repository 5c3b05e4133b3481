// On-demand loose textures into UI images and materials, on the tracked loads.
#include "content/AutoDestroyODL.h"
#include "content/OrvResourceManager.h"

#include <typeinfo>

#include "content/OrvLODManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "ui/widgets/LoadingODLScript.h"
#include "ui/widgets/SharedSpritesHolder.h"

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

// What one image load hands through its tracked load to its end.
struct ImageLoad {
    int id = 0;
    bool hadImage = false;
    // The image's key in the in-progress map, kept for when the image itself has gone.
    const Engine::Image* key = nullptr;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::GameObject> loadingIcon;
    std::string textureName;
    std::string url;
    float fadeInTime = 0.0f;
    OrvResourceManager::LoadTextureCallback callback;
    std::any callbackParam;
};

struct RawImageLoad {
    Engine::Ref<Engine::RawImage> rawImage;
    bool hadRawImage = false;
    Engine::Ref<Engine::GameObject> loadingIcon;
    std::string textureName;
    std::string url;
    OrvResourceManager::LoadTextureCallback callback;
    std::any callbackParam;
};

struct MaterialLoad {
    Engine::Material* material = nullptr;
    Engine::Ref<Engine::GameObject> loadingIcon;
    std::string textureName;
    std::string url;
    OrvResourceManager::LoadTextureCallback callback;
    std::any callbackParam;
};

std::shared_ptr<Engine::Texture> TextureOf(const OrvResourceManager::Asset& asset) {
    auto texture = std::dynamic_pointer_cast<Engine::TextureAsset>(asset);
    return texture ? texture->texture : nullptr;
}

// The loading icon goes: faded out when it knows how, else at once.
void RemoveIcon(const Engine::Ref<Engine::GameObject>& icon) {
    Engine::GameObject* go = icon.Get();
    if (!go) {
        return;
    }
    if (auto* fade = go->GetComponent<LoadingODLScript>()) {
        fade->FadeAndDestroy();
    } else {
        Engine::Object::Destroy(go);
    }
}

// A new loading icon under the image, from the shared template; none without one.
Engine::GameObject* PlaceIcon(Engine::Graphic* image) {
    Engine::GameObject* icon = SharedSpritesHolder::LoadingIconTemplate();
    return icon ? ScenicExtensions::InstantiateAsChild(image->gameObject()->transform(), icon) : nullptr;
}

std::string Tail(const Engine::Object* image) {
    return "  _image=" + (image ? image->name : std::string("null")) + "  stacktrace=";
}

} // namespace

bool OrvResourceManager::IsODLLoading(const std::string& sprite, const Engine::Image* image) const {
    const auto it = odlInProgress.find(image);
    return it != odlInProgress.end() && image && it->second.image.Get() == static_cast<const Engine::Object*>(image) && it->second.spritePath == sprite;
}

int OrvResourceManager::LoadOnDemandLooseTextureToImage(const std::string& path, Engine::Image* image,
                                                        LoadAssetBundleCallback, LoadTextureCallback loadTextureCallback,
                                                        bool retryOnError, bool, std::any loadTextureCallbackParam,
                                                        float fadeInTime, bool checkIfLoadedFirst) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load ODL texture, path is empty!");
        return -1;
    }
    if (checkIfLoadedFirst && image && image->sprite() && ShowsFile(image->sprite()->name, path)) {
        // It shows the file already: drawn, as a later load whose texture never came hid it.
        image->SetEnabled(true);
        return 0;
    }
    if (image && IsODLLoading(path, image)) {
        Engine::Debug::LogWarning("LoadOnDemandLooseTextureToImage: ODL is already loading!!!!!! path=" + path +
                                  Tail(image));
        DumpStackTrace();
    }
    auto load = std::make_shared<ImageLoad>();
    if (image) {
        // Hidden until its texture is there; a texture that never comes leaves it hidden.
        image->SetEnabled(false);
        load->hadImage = true;
        load->key = image;
        load->image.Reset(image);
        auto running = odlInProgress.find(image);
        if (running != odlInProgress.end() && running->second.image.Get() != static_cast<Engine::Object*>(image)) {
            // Left by a destroyed image that lived at this address: its load finds no image when it arrives.
            odlInProgress.erase(running);
            running = odlInProgress.end();
        }
        if (running != odlInProgress.end()) {
            // The newest request for an image wins: the older load is stopped and never calls back.
            Engine::Debug::LogWarning("LoadOnDemandLooseTextureToImage: ODL is already loading different image!!!!!! "
                                      "New sprite path will replace old one path=" +
                                      path + Tail(image));
            StopLoadResourceCoroutine(running->second.trackingID, true);
            load->loadingIcon = running->second.loadingObject;
            odlInProgress.erase(running);
        } else {
            load->loadingIcon.Reset(PlaceIcon(image));
        }
    }
    load->textureName = path;
    load->url = QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
    load->fadeInTime = fadeInTime;
    load->callback = std::move(loadTextureCallback);
    load->callbackParam = std::move(loadTextureCallbackParam);
    const std::string url = load->url;
    const int id = StartLoadResourceCoroutine(
        path, Engine::AssetKind::Texture, url,
        [this](const Asset& asset, const std::any& param) { OnImageTextureLoaded(asset, param); }, load,
        retryOnError, AssetBundleType::OnDemandLoose, true, true, false);
    load->id = id;
    if (image) {
        odlInProgress[image] = ODLImageData{path, id, load->loadingIcon, Engine::Ref<Engine::Object>(image)};
    }
    return id;
}

void OrvResourceManager::OnImageTextureLoaded(const Asset& asset, const std::any& param) {
    const auto* held = std::any_cast<std::shared_ptr<ImageLoad>>(&param);
    if (!held || !*held) {
        return;
    }
    const ImageLoad& load = **held;
    RemoveIcon(load.loadingIcon);
    Engine::Image* image = load.image.Get();
    if (load.hadImage) {
        auto entry = odlInProgress.find(load.key);
        if (entry != odlInProgress.end() && entry->second.trackingID == load.id) {
            odlInProgress.erase(entry);
        }
        if (!image) {
            return;
        }
    }
    const std::shared_ptr<Engine::Texture> texture = TextureOf(asset);
    if (texture && image) {
        image->SetEnabled(true);
        image->gameObject()->SetActive(true);
        // The sprite is the whole texture; the one it replaces is released with its last holder.
        const std::shared_ptr<Engine::Sprite> replaced = image->sprite();
        auto sprite = Engine::Sprite::Create(kODLSpritePrefix + load.textureName,
                                             {float(texture->width), float(texture->height)});
        sprite->texture = texture->name;
        sprite->color = texture->color;
        sprite->colorGiven = texture->colorGiven;
        image->SetSprite(sprite);
        // The sprite is let go once the image's object is gone, not kept for the run. A reload
        // takes over the watcher of the sprite it replaces, so replaced sprites do not pile up.
        AutoDestroyODL* watcher = nullptr;
        if (replaced) {
            for (AutoDestroyODL* held : gameObject()->GetComponents<AutoDestroyODL>()) {
                if (held->Sp == replaced && held->targetObj.Get() == image->gameObject()) {
                    watcher = held;
                    break;
                }
            }
        }
        if (!watcher) {
            watcher = gameObject()->AddComponent<AutoDestroyODL>();
        }
        watcher->StoreSP(std::move(sprite), image->gameObject());
        if (load.fadeInTime > 0) {
            StartImageFadeinSequence(image, load.fadeInTime);
        }
        if (OrvLODManager::IsLowFPS()) {
            ApplyFastUIShaderToSingle(image);
        }
    }
    if (load.callback) {
        load.callback(load.textureName, texture, load.callbackParam);
    }
}

void OrvResourceManager::StartImageFadeinSequence(Engine::Image* image, float seconds) {
    if (image) {
        StartRoutine(ImageFadeinSequence(Engine::Ref<Engine::Graphic>(image), seconds),
                     "ImageFadeinSequence");
    }
}

void OrvResourceManager::StartRawImageFadeinSequence(Engine::RawImage* image, float seconds) {
    if (image) {
        StartRoutine(ImageFadeinSequence(Engine::Ref<Engine::Graphic>(image), seconds),
                     "RawImageFadeinSequence");
    }
}

std::string OrvResourceManager::GetParentPath(const Engine::GameObject* obj) {
    if (!obj) {
        return {};
    }
    const Engine::Transform* parent = obj->transform()->parent();
    return parent ? parent->gameObject()->name + "/" + obj->name : obj->name;
}

bool OrvResourceManager::AnyLooseTextureArriving() const {
    return !odlInProgress.empty() || fadesRunning_ > 0;
}

Engine::Routine OrvResourceManager::ImageFadeinSequence(Engine::Ref<Engine::Graphic> image, float seconds) {
    // Counted while it runs, however it ends.
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running{fadesRunning_};
    Engine::Color color = image->color();
    color.a = 0;
    image->gameObject()->SetActive(true);
    image->SetColor(color);
    for (float t = 0; t < seconds; t += Engine::Time::unscaledDeltaTime()) {
        color.a = t / seconds;
        image->SetColor(color);
        co_await Engine::NextFrame{};
        if (!image) {
            co_return;
        }
    }
    color.a = 1;
    image->SetColor(color);
}

int OrvResourceManager::LoadOnDemandLooseTextureResourceToRawImage(const std::string& path, Engine::Material* material,
                                                                   LoadAssetBundleCallback,
                                                                   LoadTextureCallback loadTextureCallback,
                                                                   bool retryOnError, bool,
                                                                   std::any loadTextureCallbackParam) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load ODL texture, path is empty!");
        return -1;
    }
    auto load = std::make_shared<MaterialLoad>();
    load->material = material;
    load->textureName = path;
    load->url = QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
    load->callback = std::move(loadTextureCallback);
    load->callbackParam = std::move(loadTextureCallbackParam);
    const std::string url = load->url;
    return StartLoadResourceCoroutine(
        path, Engine::AssetKind::Texture, url,
        [](const Asset& asset, const std::any& param) {
            const auto* held = std::any_cast<std::shared_ptr<MaterialLoad>>(&param);
            if (!held || !*held) {
                return;
            }
            const MaterialLoad& done = **held;
            RemoveIcon(done.loadingIcon);
            const std::shared_ptr<Engine::Texture> texture = TextureOf(asset);
            if (!texture) {
                Engine::Debug::LogError("ODL Not Found : \n Texture Name : " +
                                        (done.textureName.empty() ? std::string("Texture Name Empty") : done.textureName) +
                                        "\n URL : " + (done.url.empty() ? std::string("URL Empty") : done.url) +
                                        "\n RawImage : Target RawImage is null");
            } else if (done.material) {
                done.material->SetTexture("_MainTex", texture);
            }
            if (done.callback) {
                done.callback(done.textureName, texture, done.callbackParam);
            }
        },
        load, retryOnError, AssetBundleType::OnDemandLoose, true, true, false);
}

int OrvResourceManager::LoadOnDemandLooseTextureResourceToRawImage(
    const std::string& path, Engine::RawImage* rawImage, LoadAssetBundleCallback,
    LoadTextureCallback loadTextureCallback, bool retryOnError, bool, std::any loadTextureCallbackParam) {
    if (path.empty()) {
        Engine::Debug::LogError("cannot load ODL texture, path is empty!");
        return -1;
    }
    auto load = std::make_shared<RawImageLoad>();
    load->rawImage.Reset(rawImage);
    load->hadRawImage = rawImage != nullptr;
    // Only a plain raw image waits hidden under the icon; a kind of raw image of its own is
    // filled when the texture comes but otherwise left as it shows.
    if (rawImage && typeid(*rawImage) == typeid(Engine::RawImage)) {
        rawImage->SetEnabled(false);
        load->loadingIcon.Reset(PlaceIcon(rawImage));
    }
    load->textureName = path;
    load->url = QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
    load->callback = std::move(loadTextureCallback);
    load->callbackParam = std::move(loadTextureCallbackParam);
    const std::string url = load->url;
    return StartLoadResourceCoroutine(
        path, Engine::AssetKind::Texture, url,
        [this](const Asset& asset, const std::any& param) {
            const auto* held = std::any_cast<std::shared_ptr<RawImageLoad>>(&param);
            if (!held || !*held) {
                return;
            }
            const RawImageLoad& done = **held;
            RemoveIcon(done.loadingIcon);
            Engine::RawImage* raw = done.rawImage.Get();
            if (done.hadRawImage && !raw) {
                return; // its screen is gone, and its caller with it
            }
            const std::shared_ptr<Engine::Texture> texture = TextureOf(asset);
            if (!texture) {
                Engine::Debug::LogError(
                    "ODL Not Found : \n Texture Name : " +
                    (done.textureName.empty() ? std::string("Texture Name Empty") : done.textureName) +
                    "\n URL : " + (done.url.empty() ? std::string("URL Empty") : done.url) +
                    "\n RawImage : " +
                    (raw ? GetParentPath(raw->gameObject()) : std::string("Target RawImage is null")));
            } else if (raw) {
                // Named by the file asked for, as the screens that show it know it; the texture
                // itself goes on the raw image's own material.
                raw->SetEnabled(true);
                raw->texture = done.textureName;
                raw->GetMaterialCopy()->SetTexture("_MainTex", texture);
                raw->textureColor = texture->colorGiven ? texture->color : Engine::Color::white();
                StartRawImageFadeinSequence(raw, 0.5f);
            }
            if (raw && OrvLODManager::IsLowFPS()) {
                ApplyFastUIShaderToSingle(raw);
            }
            if (done.callback) {
                done.callback(done.textureName, texture, done.callbackParam);
            }
        },
        load, retryOnError, AssetBundleType::OnDemandLoose, true, true, false);
}

} // namespace OrvCore
