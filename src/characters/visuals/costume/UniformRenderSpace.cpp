/*
 * Puts a player's name and number on a copy of the package's lettering object and hands back the
 * render texture that the stage's camera draws into. StageTemplate sets the stage up once; a
 * copy's Awake then swaps the template's texture for one of its own, so InitAndGetRT has to come
 * after Awake, or its caller holds the shared texture. The texture is returned at once, without
 * waiting for the camera to draw the new texts. Setting ToTexture makes Update start a readback
 * into tex that spans several frames.
 */
#include "characters/visuals/costume/UniformRenderSpace.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"

namespace {

// Matches by substring, so an object called Player_Name answers to Name, and the first match in
// list order wins. Null when nothing matches, which leaves the caller's reference empty and that
// text unset.
Engine::TextLabel3D* FirstNamed(const std::vector<Engine::TextLabel3D*>& labels, std::string_view part) {
    for (Engine::TextLabel3D* label : labels) {
        if (label->gameObject()->name.find(part) != std::string::npos) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

Engine::GameObject* UniformRenderSpace::StageTemplate() {
    if (!Engine::Resources::HasTemplate(kStageTemplatePath)) {
        Engine::Resources::RegisterTemplate(kStageTemplatePath, [] {
            auto* root = Engine::GameObject::Create("RenderSpace");
            auto* stage = root->AddComponent<UniformRenderSpace>();
            auto* eye = Engine::GameObject::Create("Camera", root->transform());
            eye->transform()->SetLocalPosition({0, 0, -5});
            auto* camera = eye->AddComponent<Engine::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 1;
            stage->RenderCamera.Reset(camera);
            stage->UniformRT = std::make_shared<Engine::RenderTexture>(kTextureWidth, kTextureHeight);
            // Camera and stage must hold the same texture, because InitAndGetRT returns UniformRT
            // and not the camera's target. Awake replaces both together for the same reason.
            camera->targetTexture = stage->UniformRT;
            stage->RdMeshSpawnPoint.Reset(Engine::GameObject::Create("Spawn", root->transform())->transform());
            return root;
        });
    }
    return Engine::Resources::Load(kStageTemplatePath);
}

std::shared_ptr<Engine::RenderTexture> UniformRenderSpace::InitAndGetRT(const UniformPackageBundle& package,
                                                                        const CharacterItem* character) {
    // A null character, or one without a form or group, still gets a texture, with an empty name
    // and the number 0.
    const SSGroupData* group = character && character->Form ? character->Form->SSGroup() : nullptr;
    const std::string name = group ? group->ShortName() : std::string();
    const std::string number = group && !group->NameAlt().empty() ? group->NameAlt() : std::string("0");
    auto target = InitAndGetRT(package, 0, name, number);
    if (character) {
        Engine::Journey::Log("costume uniform " + character->ID + " " + package.packageName + " name=" + name +
                             " number=" + number);
    }
    return target;
}

std::shared_ptr<Engine::RenderTexture> UniformRenderSpace::InitAndGetRT(const UniformPackageBundle& package, int,
                                                                        const std::string& playerName,
                                                                        const std::string& playerNumber) {
    if (const Engine::GameObject* lettering = package.rdMesh.Get()) {
        Engine::GameObject* copy = Engine::Instantiate(lettering, RdMeshSpawnPoint.Get());
        copy->SetActive(true);
        const auto labels = copy->GetComponentsInChildren<Engine::TextLabel3D>(false);
        // A label reference that is already set is kept; the new copy's labels fill the empty
        // ones.
        if (!NameLabel) {
            NameLabel.Reset(FirstNamed(labels, "Name"));
        }
        if (!NumLabelBack) {
            NumLabelBack.Reset(FirstNamed(labels, "Num_Back"));
        }
        if (!NumLabelFront) {
            NumLabelFront.Reset(FirstNamed(labels, "Num_Front"));
        }
    }
    if (NameLabel) {
        NameLabel->text = playerName;
    }
    if (NumLabelBack) {
        NumLabelBack->text = playerNumber;
    }
    if (NumLabelFront) {
        NumLabelFront->text = playerNumber;
    }
    if (NameLabel) {
        if (auto* arc = NameLabel->gameObject()->GetComponent<Engine::ArcTextLayout>()) {
            // The arc widens with the name: 8 UTF-16 units give an arcAngle of 80, an empty name
            // gives 0.
            arc->arcAngle = 10.0f * float(Engine::TextMetrics::Utf16Length(playerName));
        }
    }
    return UniformRT;
}

Engine::Routine UniformRenderSpace::toTexture2D() {
    tex = std::make_shared<Engine::Texture2D>(kTextureWidth, kTextureHeight, Engine::TextureFormat::RGBA32, false);
    // The camera is off across one frame and on again for two before the copy, which gives it time
    // to draw the current texts.
    if (RenderCamera) {
        RenderCamera->SetEnabled(false);
    }
    co_await Engine::NextFrame{};
    if (RenderCamera) {
        RenderCamera->SetEnabled(true);
    }
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    // CopyFromActiveTarget reads whichever target is active, so UniformRT has to be made active
    // first.
    Engine::RenderTexture::SetActive(UniformRT);
    tex->CopyFromActiveTarget();
}

void UniformRenderSpace::Awake() {
    if (!UniformRT) {
        return;
    }
    auto own = std::make_shared<Engine::RenderTexture>(UniformRT->width, UniformRT->height);
    own->name = UniformRT->name;
    UniformRT = own;
    if (RenderCamera) {
        RenderCamera->targetTexture = own;
    }
}

void UniformRenderSpace::Update() {
    if (ToTexture) {
        // Cleared before the start: the routine outlasts this frame, and a flag left set would
        // start another readback on the next Update.
        ToTexture = false;
        StartRoutine(toTexture2D());
    }
}
