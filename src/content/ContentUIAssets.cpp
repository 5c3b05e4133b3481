#include "content/ContentUIAssets.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "ui/UIAssets.h"

namespace {

class ContentAssets final : public UIAssets {
public:
    Engine::GameObject* LoadTemplate(std::string_view path) override {
        return OrvCore::OrvResourceManager::LoadResource(path);
    }
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image,
                                 const LoadTextureCallback& callback,
                                 const std::any& callbackParam) override {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image, {}, callback,
                                                                                 false, true, callbackParam);
    }
    void LoadLooseTextureToMaterial(const std::string& path, Engine::Material* material) override {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureResourceToRawImage(path, material);
    }
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip) override {
        OrvCore::OrvSoundPlayer::PlayOneShot(clip);
    }
    Engine::GameObject* FixTemplate(Engine::GameObject* prefab) override {
        return OrvCore::OrvPrefabManager::FixPrefab(prefab);
    }
};

} // namespace

namespace ContentUIAssets {

bool Install() {
    static ContentAssets assets;
    UIAssets::Install(&assets);
    return true;
}

} // namespace ContentUIAssets
