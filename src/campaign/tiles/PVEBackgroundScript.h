// A themed background for a fight card or the faction feud: its top section moved under the given
// root, its parts recoloured with the theme's four colours (the light and dark gradients from their
// own colours), and the theme's over-the-air art in its logo and edges.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine
class FightCard;
class MapNodeTemplateData;

class PVEBackgroundScript : public Engine::Behaviour {
public:
    // How far the light gradients are raised and the dark ones lowered in value.
    static constexpr float kLightGradientPop = 0.666f;
    static constexpr float kDarkGradientDrop = 0.72f;

    Engine::Ref<Engine::GameObject> topSectionRoot;
    Engine::Ref<Engine::Image> OTALogoImage, OTAEdge1, OTAEdge2;
    // Each a text label or an image (or both) taking its colour.
    std::vector<Engine::Ref<Engine::GameObject>> BGColor1, BGColor2, AccentColor1, AccentColor2;
    std::vector<Engine::Ref<Engine::Image>> LightGradients, DarkGradients;

    // The fight card's row gives the colours and art; only the top root and the card are read.
    void PopulateBitzBackground(Engine::Transform* topRoot, Engine::Transform* bottomRoot, const FightCard* fightCard,
                                const MapNodeTemplateData* mapNodeTemplate);
    // The current feud gives them; only the top root is read.
    void PopulateFeudBackground(Engine::Transform* topRoot, Engine::Transform* bottomRoot);

    // Whether two texture names differ: their last k characters, k the shorter length.
    static bool TextureNamesDiffer(const std::string& a, const std::string& b);

private:
    void MoveTopSection(Engine::Transform* topRoot);
    void Recolour(Engine::Color primary1, Engine::Color primary2, Engine::Color secondary1, Engine::Color secondary2);
};
