// Textures made per language, and loose textures that fill an image by themselves.
//
// LocalizedAsset swaps its target's texture (a raw image's, a material's main texture, or a mesh
// renderer's material's) for the current language's version when it is created, and again when
// asked after a language change. The version of texture X for language L is the language store's
// asset X of L (the resource "FontAssets/L/X", L as the language's code, "FR"); a language without
// one leaves what shows.
//
// LoadODLImage fills the sprite image on its object with an on-demand loose texture when it
// starts, fading it in, and lets the sprite go when it is destroyed.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Image;
class Material;
} // namespace Engine

class LocalizedAsset : public Engine::Behaviour {
public:
    // A raw image or a mesh renderer; or the material below.
    Engine::Ref<Engine::Object> localizeTarget;
    std::shared_ptr<Engine::Material> localizeMaterial;

    // Once the component and its target are in place (a template sets the target after creation).
    void Start() override { LocalizeAsset(); }
    void LocalizeAsset();
    // Shows the current language's version of the target's texture; false when nothing changed.
    static bool LocalizeAsset(Engine::Object* target);
    static bool LocalizeAsset(Engine::Material& target);
};

class LoadODLImage : public Engine::Behaviour {
public:
    std::string ODLPath;
    float fadeinTime = 0.25f;
    Engine::Ref<Engine::Image> img;

    void Start() override;
    void OnDestroy() override;
    void LoadImage();
};

namespace OrvCore {
// Registers both with the component factory (the content registration calls it).
void RegisterLocalizedAssetTypes();
} // namespace OrvCore
