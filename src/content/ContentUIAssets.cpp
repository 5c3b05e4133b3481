/*
 * Serves the UI kit's asset requests by passing each one on to the resource manager, the sound
 * player or the prefab manager. Install hands the kit one ContentAssets object, and the kit's
 * calls then arrive through the UIAssets interface. Templates load in two ways: one call returns
 * the result, the other is a routine that waits for the load and reports through a callback. The
 * texture loaders differ in the kind of target they fill and in the fade they ask for.
 */
#include "content/ContentUIAssets.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"
#include "ui/UIAssets.h"
#include "ui/popups/SimplePopupController.h"

namespace {

class ContentAssets final : public UIAssets {
public:
    Engine::GameObject* LoadTemplate(std::string_view path) override {
        return OrvCore::OrvResourceManager::LoadResource(path);
    }
    // The path is taken by value so that the routine's frame owns it across the wait. When the
    // load brings no template, done is still called, with null.
    Engine::Routine LoadTemplateRoutine(std::string path,
                                        std::function<void(Engine::GameObject*)> done) override {
        auto* resources = OrvCore::OrvResourceManager::Instance();
        Engine::Ref<Engine::GameObject> loaded;
        // The asset callback writes into loaded, which lives in this routine's frame. The id ties
        // the wait and the removal from the tracker to this one load.
        const int loadId = resources->StartLoadResourceCoroutine(
            path, Engine::AssetKind::Template, "",
            [&loaded](const OrvCore::OrvResourceManager::Asset& asset, const std::any&) {
                // An asset of another kind, or none at all, fails the cast and leaves loaded
                // empty.
                if (auto* t = dynamic_cast<Engine::TemplateAsset*>(asset.get())) {
                    loaded.Reset(t->root.Get());
                }
            },
            {}, false, OrvCore::AssetBundleType::None, true, false);
        co_await resources->EnumerateLoadResourceCoroutine(loadId);
        resources->RemoveCoroutineFromTracker(loadId);
        if (done) {
            done(loaded.Get());
        }
    }
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image,
                                 const LoadTextureCallback& callback, const std::any& callbackParam,
                                 bool checkIfLoadedFirst) override {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            path, image, {}, callback, false, true, callbackParam, 0.25f, checkIfLoadedFirst);
    }
    // A fade time of 0 shows the texture at once; the loader with a callback passes 0.25.
    void LoadLooseTextureToImageWithoutFade(const std::string& path, Engine::Image* image) override {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image, {}, {}, false,
                                                                                 true, {}, 0.0f);
    }
    void LoadLooseTextureToMaterial(const std::string& path, Engine::Material* material,
                                    const LoadTextureCallback& callback) override {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureResourceToRawImage(path, material,
                                                                                            {}, callback);
    }
    void LoadLooseTextureToRawImage(const std::string& path, Engine::RawImage* rawImage,
                                    const LoadTextureCallback& callback) override {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureResourceToRawImage(path, rawImage,
                                                                                            {}, callback);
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
    // Static, so the pointer given to the kit stays valid after Install returns; a second call
    // installs the same object again.
    static ContentAssets assets;
    UIAssets::Install(&assets);
    OrvCore::SimplePopupController::errorSound = [] { OrvCore::OrvSoundPlayer::PlayErrorSound(); };
    return true;
}

} // namespace ContentUIAssets
