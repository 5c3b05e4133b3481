// What the UI kit loads through the game's content: templates by path, loose textures into
// images and materials, one-shot sounds, and the fix-up of a template a widget holds. Content
// installs its loaders at start-up; without them templates come straight from the engine's
// resources, a template stays as it is, and no texture loads and no sound plays.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/objects/Routine.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class Material;
class RawImage;
class Texture;
} // namespace Engine

class UIAssets {
public:
    // (texture name, texture or null, parameter), as the loose-texture loader calls back.
    using LoadTextureCallback =
        std::function<void(const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&)>;

    virtual ~UIAssets() = default;

    // The installed loaders, or the engine-only ones.
    static UIAssets& Current();
    // nullptr puts back the engine-only loaders. The loaders must outlive their use.
    static void Install(UIAssets* assets);

    virtual Engine::GameObject* LoadTemplate(std::string_view path);
    // Loads a template across frames; done gets it, or nullptr when the path holds none.
    virtual Engine::Routine LoadTemplateRoutine(std::string path,
                                                std::function<void(Engine::GameObject*)> done);
    // Loads the texture into the image on demand; the callback gets the outcome with the parameter.
    // With checkIfLoadedFirst an image already showing the file is left as it is, with no fade-in.
    virtual void LoadLooseTextureToImage(const std::string& path, Engine::Image* image,
                                         const LoadTextureCallback& callback, const std::any& callbackParam,
                                         bool checkIfLoadedFirst = true) {
        (void)path;
        (void)image;
        (void)callback;
        (void)callbackParam;
        (void)checkIfLoadedFirst;
    }
    // As LoadLooseTextureToImage, shown at once when it comes (no fade-in).
    virtual void LoadLooseTextureToImageWithoutFade(const std::string& path, Engine::Image* image) {
        LoadLooseTextureToImage(path, image, {}, {});
    }
    // Loads the texture as the material's main texture on demand; the callback, when given, gets
    // the outcome (a null texture when the file is not there).
    virtual void LoadLooseTextureToMaterial(const std::string& path, Engine::Material* material,
                                            const LoadTextureCallback& callback = {}) {
        (void)path;
        (void)material;
        (void)callback;
    }
    // Loads the texture into a raw image on demand: hidden under a loading icon until it comes,
    // then faded in; the callback, when given, gets the outcome.
    virtual void LoadLooseTextureToRawImage(const std::string& path, Engine::RawImage* rawImage,
                                            const LoadTextureCallback& callback = {}) {
        (void)path;
        (void)rawImage;
        (void)callback;
    }
    virtual void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip) { (void)clip; }
    // The content's fix-up of a template a widget keeps for making copies; the template to keep.
    virtual Engine::GameObject* FixTemplate(Engine::GameObject* prefab) { return prefab; }
};
