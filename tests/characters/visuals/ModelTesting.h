// What the battle-model and costume tests share: a match of teams whose players are looked up by
// team and teammate index, and character models with a Puppet skeleton and skinned meshes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace ModelTesting {

// Players by team and teammate; registered in the battle scene's registry while it lives.
class TeamsGame : public IBattleGame {
public:
    // A later match takes the registry over until it ends.
    TeamsGame() {
        BattleSceneRegistry* registry =
            BattleSceneRegistry::HasInstance()
                ? BattleSceneRegistry::Instance()
                : Engine::GameObject::Create("BattleRegistry")->AddComponent<BattleSceneRegistry>();
        previous_ = registry->BattleGame();
        registry->Register(this);
    }
    ~TeamsGame() override {
        if (BattleSceneRegistry::HasInstance() && BattleSceneRegistry::Instance()->BattleGame() == this) {
            BattleSceneRegistry::Instance()->Register(previous_);
        }
    }
    PlayerState& Add(int team, std::shared_ptr<CharacterItem> character) {
        teams_[team].push_back(PlayerState::Create(int(teams_[0].size() + teams_[1].size())));
        teams_[team].back()->Init(OrvCore::PlayerType::FromIndex(team), std::move(character));
        return *teams_[team].back();
    }
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int teamIndex) const override { return int(teams_[teamIndex].size()); }
    bool TeamExists(int teamIndex) const override { return teamIndex == 0 || teamIndex == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const override {
        std::vector<PlayerState*> out;
        for (const auto& p : teams_[teamIndex]) {
            out.push_back(p.get());
        }
        return out;
    }
    PlayerState* GetTeammate(int teamIndex, int teammateIndex) const override {
        const auto& team = teams_[teamIndex];
        return teammateIndex >= 0 && teammateIndex < int(team.size()) ? team[std::size_t(teammateIndex)].get() : nullptr;
    }
    int GetTeammateIndex(const PlayerState* player) const override {
        for (const auto& team : teams_) {
            for (std::size_t i = 0; i < team.size(); ++i) {
                if (team[i].get() == player) {
                    return int(i);
                }
            }
        }
        return 0;
    }
    std::vector<PlayerState*> GetActivePlayers(int teamIndex) const override { return GetTeamPlayers(teamIndex); }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }

private:
    IBattleGame* previous_ = nullptr;
    std::vector<std::unique_ptr<PlayerState>> teams_[2];
};

inline Engine::GameObject* Node(const std::string& name, Engine::GameObject* parent) {
    return Engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
}

// A skinned mesh object under parent following the named bones (bound later by name), with a
// mesh of `triangles` triangles and one material.
inline Engine::SkinnedMesh* Mesh(const std::string& name, Engine::GameObject* parent,
                                 std::vector<std::string> bones = {"Puppet_Pelvis"}, int triangles = 4,
                                 std::shared_ptr<Engine::Material> material = nullptr, bool active = true) {
    Engine::GameObject* go = Node(name, parent);
    auto* mesh = go->AddComponent<Engine::SkinnedMesh>();
    mesh->declaredBoneNames = std::move(bones);
    mesh->bones.assign(mesh->declaredBoneNames.size(), Engine::Ref<Engine::Transform>());
    auto data = Engine::Mesh::Create(name);
    std::vector<Engine::Vector3> vertices;
    for (int i = 0; i < triangles + 2; ++i) {
        vertices.push_back({float(i), float(i % 2), 0});
    }
    data->SetVertices(std::move(vertices));
    for (int i = 0; i < triangles; ++i) {
        data->triangles.insert(data->triangles.end(), {i, i + 1, i + 2});
    }
    mesh->sharedMesh = data;
    mesh->SetSharedMaterial(material ? material : std::make_shared<Engine::Material>(Engine::Shader::Find("Standard")));
    mesh->sharedMaterial()->name = name + "_Mat";
    go->SetActive(active);
    return mesh;
}

// A model: animator-less root, the Puppet skeleton (pelvis, spine, head with the eye-blink bones,
// arms with hands and prop bones) and, when asked, the head and hair of both detail levels and a
// head band.
inline Engine::GameObject* Model(const std::string& name, bool withMeshes = true) {
    Engine::GameObject* root = Node(name, nullptr);
    Engine::GameObject* puppet = Node("Puppet", root);
    Engine::GameObject* pelvis = Node("Puppet_Pelvis", puppet);
    Engine::GameObject* spine = Node("Puppet_Spine2", pelvis);
    Engine::GameObject* head = Node("Puppet_Head", spine);
    Node("Puppet_Eye_L_Blink_Face", head);
    Node("Puppet_Eye_R_Blink_Face", head);
    for (const std::string side : {"L", "R"}) {
        Engine::GameObject* arm = Node("Puppet_" + side + "_Arm", spine);
        Engine::GameObject* hand = Node("Puppet_" + side + "_Hand", arm);
        Node("Puppet_" + side + "_Prop", hand);
    }
    if (withMeshes) {
        Mesh("M_LOD0_Head", root, {"Puppet_Head"}, 8);
        Mesh("M_LOD1_Head", root, {"Puppet_Head"}, 2, nullptr, false);
        Mesh("M_LOD0_Hair", root, {"Puppet_Head"}, 6);
        Mesh("M_LOD1_Hair", root, {"Puppet_Head"}, 2, nullptr, false);
        Mesh("Acc_Shared_HeadBand", root, {"Puppet_Head"}, 2, nullptr, false);
        for (Engine::SkinnedMesh* mesh : root->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
            mesh->BindBonesByName(mesh->declaredBoneNames, *root->transform());
        }
    }
    return root;
}

} // namespace ModelTesting
