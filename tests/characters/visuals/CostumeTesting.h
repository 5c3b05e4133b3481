// The costume tests' stage: a costume controller with the lettering-stage template, the shared
// body package and a team's uniform package made in code, and the device classes to dress for.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/visuals/ModelTesting.h"
#include "characters/visuals/costume/CostumeController.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/costume/UniformRenderSpace.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "engine/components/Camera.h"
#include "engine/components/Cloth.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"

namespace CostumeTesting {

// The lettering stage the scenes' controllers copy.
inline Engine::GameObject* RenderSpaceTemplate() { return UniformRenderSpace::StageTemplate(); }

// A lettering object with labels of these names (a name label carries the arc layout).
inline Engine::GameObject* Lettering(const std::vector<std::string>& labels) {
    auto* root = Engine::GameObject::Create("Lettering");
    float y = 0.5f;
    for (const std::string& name : labels) {
        auto* label = ModelTesting::Node(name, root);
        label->transform()->SetLocalPosition({0, y, 0});
        y -= 0.3f;
        label->AddComponent<Engine::TextLabel3D>();
        if (name.find("Name") != std::string::npos) {
            label->AddComponent<Engine::ArcTextLayout>();
        }
    }
    root->SetActive(false);
    return root;
}

class Stage {
public:
    explicit Stage(CostumeController* controller) {
        controller->RenderSpaceBase.Reset(RenderSpaceTemplate());
        manager = CostumeODBManager::Instance();
    }
    ~Stage() { manager->Cached.clear(); }

    // The shared body and accessory package: bare arms and legs for the Normal build at both
    // levels, arm wraps, wrists and a band of every build.
    UniformPackageBundle& SharedBody() {
        auto package = std::make_shared<UniformPackageBundle>(CostumeODBManager::SHARED_BODY_PACKAGE_ID, -1,
                                                              OrvCore::ODBPackageType::LEAFNODE);
        auto* body = Engine::GameObject::Create("BodyAcc_Shared");
        for (const char* lod : {"LOD0", "LOD1"}) {
            for (const char* side : {"L", "R"}) {
                const std::string s = side;
                ModelTesting::Mesh(std::string("Body_Normal_") + lod + "_Arm_" + s, body,
                                   {"Puppet_" + s + "_Arm", "Puppet_" + s + "_Hand", "Puppet_Missing"}, 4);
                ModelTesting::Mesh(std::string("Body_Normal_") + lod + "_Leg_" + s, body, {"Puppet_Pelvis"}, 4);
                ModelTesting::Mesh(std::string("Acc_Normal_") + lod + "_ArmWrap_" + s, body, {"Puppet_" + s + "_Arm"}, 2);
                ModelTesting::Mesh(std::string("Acc_Shared_") + lod + "_Wrist_" + s, body, {"Puppet_" + s + "_Hand"}, 2);
                ModelTesting::Mesh(std::string("Acc_Big_") + lod + "_Wrist_" + s, body, {"Puppet_" + s + "_Hand"}, 2);
            }
        }
        body->SetActive(false);
        package->sharedBodyAcc.Reset(body);
        package->isDoneLoading = true;
        package->IsGenerateDecalDone = true;
        manager->Cached.push_back(package);
        return *package;
    }

    // A team's package: the variants named (Normal, Thin, Big order; an empty name is missing),
    // a lettering object with Name, Num_Back and Num_Front, and an accessory material.
    UniformPackageBundle& Team(int teamIndex, const std::string& name, const std::vector<std::string>& variants) {
        auto package = std::make_shared<UniformPackageBundle>(name, teamIndex, OrvCore::ODBPackageType::LEAFNODE);
        for (const std::string& variant : variants) {
            if (variant.empty()) {
                package->uniMeshes.emplace_back();
                continue;
            }
            auto* root = Engine::GameObject::Create(variant);
            ModelTesting::Mesh(variant + "_LOD0", root, {"Puppet_Spine2", "Puppet_Pelvis"}, 6);
            ModelTesting::Mesh(variant + "_LOD1", root, {"Puppet_Spine2", "Puppet_Pelvis"}, 3);
            auto* cloth = ModelTesting::Node(variant + "_ClothSim", root);
            cloth->AddComponent<Engine::Cloth>();
            cloth->AddComponent<Engine::ClothDeformer>();
            root->SetActive(false);
            package->uniMeshes.emplace_back(root);
        }
        package->rdMesh.Reset(Lettering({"Name", "Num_Back", "Num_Front"}));
        package->accMat = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
        package->accMat->name = name + "_Acc";
        package->isDoneLoading = true;
        manager->Cached.push_back(package);
        return *package;
    }

    CostumeODBManager* manager = nullptr;
};

// Makes the named detail configuration current ("High" or "Low"), with the device lists
// counted as fetched so that the choice holds.
inline void UseConfiguration(const char* name) {
    auto* lod = OrvCore::OrvLODConfigManager::Entity();
    lod->GettingBlackListStarted = true;
    lod->isDoneGettingBlackList = true;
    lod->ForceLODConfig(name);
}

// The device classes: full detail, a CPU that is not high, and the low configuration.
struct Device {
    bool lowCPU = false;
    bool lowEnd = false;
    Device(bool lowCpu, bool lowEndDevice) : lowCPU(lowCpu), lowEnd(lowEndDevice) {
        OrvCore::OrvLODManager::forceLowCPUDevice = lowCPU;
        OrvCore::OrvLODManager::forceHighCPUDevice = !lowCPU && !lowEnd;
        OrvCore::OrvLODManager::forceLowEndDevice = lowEnd;
    }
    ~Device() {
        OrvCore::OrvLODManager::forceLowCPUDevice = false;
        OrvCore::OrvLODManager::forceHighCPUDevice = false;
        OrvCore::OrvLODManager::forceLowEndDevice = false;
    }
};

} // namespace CostumeTesting
