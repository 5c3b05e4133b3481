// The roster's tile of a character category (an era or a stable): its logo.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Image;
}
class CharacterCategoryData;

class EraAndStableTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> Icon;

    // The logo from the resources when they hold it, else loaded on demand into the icon.
    void Populate(const CharacterCategoryData* category);
};
