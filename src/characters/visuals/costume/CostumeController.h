// The costume compositor of a scene: dresses a loaded character model as a team player (the
// uniform of its build, bare body pieces and accessories copied onto its own skeleton, the
// player's lettering on the uniform), merges its meshes into at most four, rebuilds its detail
// levels and removes what stays hidden. It is the parent of the uniform packages' objects and of
// the lettering stages. The battle and roster drivers derive from it and order the steps.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/costume/UniformRenderSpace.h"
#include "core/Singleton.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class GameObject;
class Material;
class Renderer;
class RenderTexture;
class SkinnedMesh;
class Texture;
class Texture2D;
} // namespace Engine
class CharacterData;
class CharacterItem;
class UniformPackageBundle;

class CostumeController : public OrvCore::Singleton<CostumeController> {
public:
    static constexpr std::array<const char*, 14> allAccessries{
        "HeadBand", "ArmWrap_L", "ArmWrap_R", "Elbow_L",   "Elbow_R",   "Wrist_L", "Wrist_R",
        "Knee_L",   "Knee_R",    "LegWrap_L", "LegWrap_R", "Socks_L",   "Socks_M", "Socks_S"};
    static constexpr const char* glyphs = "abcdefghijklmnopqrstuvwxyz";
    static constexpr int min = 4;
    static constexpr int max = 18;
    // Render spaces stand this far apart along X.
    static constexpr float kRenderSpaceSpacing = 250;

    // The lettering stage made per character (set in the scene).
    Engine::Ref<Engine::GameObject> RenderSpaceBase;
    // The live stage of each character, by the character's identity.
    std::map<const CharacterItem*, Engine::Ref<UniformRenderSpace>> UniformRenderSpaceDict;

    bool isCostumeSetupDone = false;
    bool isTexture2DAllDone = false;
    // The models to dress have been loaded.
    bool isCharacterODBDone = false;

    // The accessories the character wears: the override when given, else its accessory row's. A
    // character without a row (or none) wears none; random picks are for the debug tools alone.
    static std::vector<std::string> GetAccessoryList(const CharacterData* character,
                                                     const std::optional<std::vector<std::string>>& overrideList);
    // Debug tools: each of allAccessries kept with even odds, in order.
    static std::vector<std::string> GetRandomAccNamesForDebug();
    // 4 to 17 lower-case letters.
    static std::string RandomName();

    // The given build, or for Unknown the character's group's (Normal without one).
    static BodyThicknessType ResolveBuild(const CharacterItem* character, BodyThicknessType build);
    // A full-detail device: a high CPU and not a low-end device.
    static bool IsFullDetail();

    // Dresses the model in the package's variant of the build; a missing variant changes nothing.
    void SetupUniformSingle(const CharacterItem* character, Engine::GameObject* model, UniformPackageBundle& package,
                            BodyThicknessType build);
    // Copies the bare body pieces the accessories leave uncovered, and fixes head, hair and band.
    void SetupBodySingle(const CharacterItem* character, Engine::GameObject* model, UniformPackageBundle& package,
                         BodyThicknessType build, const std::optional<std::vector<std::string>>& overrideList);
    // Copies the accessory meshes worn.
    void SetupAccSingle(const CharacterItem* character, Engine::GameObject* model, UniformPackageBundle& package,
                        BodyThicknessType build, const std::optional<std::vector<std::string>>& overrideList);
    // Copies each source onto the model's skeleton (bones by name) with the material; a copy is
    // shown when its name contains one of the visibility names (case ignored).
    static void CopySkin(Engine::GameObject* model, const std::vector<Engine::SkinnedMesh*>& sources,
                         const std::shared_ptr<Engine::Material>& material,
                         const std::vector<std::string>& visibilityNames);
    // A body piece "..._Arm_L" is covered by an accessory ID containing "ArmWrap_L".
    static bool IsReplacedWithAccesory(const std::vector<std::string>& ids, const std::string& name);
    // None for a name of fewer than two parts.
    static std::optional<std::string> GetSearchName(const std::string& name);

    void AssignDecalToPlayer(Engine::GameObject* model, const UniformPackageBundle& package, int teammateIdx);
    void CombineMesheSingle(Engine::GameObject* model, const UniformPackageBundle* package);
    static void ReDoLODGroup(Engine::GameObject* model);
    static void UpdateLODGroup(Engine::GameObject* model,
                               const std::array<std::vector<Engine::Renderer*>, 3>& renderers);
    static void RemoveHiddenMeshSingle(Engine::GameObject* model);
    static void PushToGPU(Engine::GameObject* model);

    void LoadUniformRenderSpace(const UniformPackageBundle& package, const CharacterItem* character);
    void UnloadUniformRenderSpace(const CharacterItem* character);
    // Reads the character's lettering into a 512 x 256 texture; never calls back without a stage.
    Engine::Routine toTexture2DCo(const CharacterItem* character,
                                  std::function<void(std::shared_ptr<Engine::Texture2D>)> callback);

    static void UndoCombineMeshSingle(Engine::GameObject* model);
    static void UnloadBody(Engine::GameObject* model);
    static void UnloadUniform(Engine::GameObject* model);
    // Writes the texture under the data folder's "Scenes_Debug".
    static bool saveToPNG(const Engine::Texture& texture, const std::string& name);

protected:
    // The package cached for the team index; none without one.
    static UniformPackageBundle* TeamPackage(int teamIndex);
    // The scene's costume controller as the driver class T, or the first T in the scene.
    template <class T> static T* InstanceAs() {
        if (HasInstance()) {
            if (auto* driver = dynamic_cast<T*>(OrvCore::Singleton<CostumeController>::Instance())) {
                return driver;
            }
        }
        return Engine::FindObjectOfType<T>();
    }

private:
    std::vector<std::string> AccessoryListFor(const CharacterItem* character,
                                              const std::optional<std::vector<std::string>>& overrideList) const;
};
