// The lettering stage of one player: an off-screen camera draws the player's name and number,
// laid out by the uniform package's lettering object, into a picture that the costume compositor
// copies onto the player's uniform.
#pragma once
#include <memory>
#include <string>

#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/Component.h"
#include "engine/objects/Transform.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

class CharacterItem;
class UniformPackageBundle;

class UniformRenderSpace : public Engine::Behaviour {
public:
    static constexpr int kTextureWidth = 512;
    static constexpr int kTextureHeight = 256;

    Engine::Ref<Engine::Camera> RenderCamera;
    std::shared_ptr<Engine::RenderTexture> UniformRT;
    Engine::Ref<Engine::Transform> RdMeshSpawnPoint;
    Engine::Ref<Engine::TextLabel3D> NameLabel;
    Engine::Ref<Engine::TextLabel3D> NumLabelBack;
    Engine::Ref<Engine::TextLabel3D> NumLabelFront;
    std::shared_ptr<Engine::Texture2D> tex;
    // Set by hand: read the picture back into tex once.
    bool ToTexture = false;

    // The stage the scenes' costume controllers copy per player: a camera 5 units in front of
    // the spawn point, drawing into a 512 x 256 picture. Registered on first use.
    static constexpr const char* kStageTemplatePath = "Costume/RenderSpaceBase";
    static Engine::GameObject* StageTemplate();

    // The name is the group's short name, the number its alternative name or "0".
    std::shared_ptr<Engine::RenderTexture> InitAndGetRT(const UniformPackageBundle& package,
                                                        const CharacterItem* character);
    std::shared_ptr<Engine::RenderTexture> InitAndGetRT(const UniformPackageBundle& package, int teammateIdx,
                                                        const std::string& playerName,
                                                        const std::string& playerNumber);
    Engine::Routine toTexture2D();
    // Each stage draws into a picture of its own: stages copied from one template would otherwise
    // share the template's picture and read each other's lettering.
    void Awake() override;
    void Update() override;
};
