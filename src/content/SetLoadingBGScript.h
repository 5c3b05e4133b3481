// A loading background's picture: at start, the texture resource of that name shown on the
// object's raw image. Without a raw image, or when the resource is no texture, nothing changes.
#pragma once
#include <string>

#include "engine/objects/Component.h"

class SetLoadingBGScript : public Engine::Behaviour {
public:
    std::string backgroundTextureResourceName;

    void Start() override;
    // Lets templates carry it, with its resource name.
    static void RegisterType();
};
