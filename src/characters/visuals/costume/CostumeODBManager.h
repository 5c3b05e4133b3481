// The uniform packages: one per team index (-1 the shared body and accessory package, 0 the first
// team, 1 the second in a match), each with its three uniform variants, its lettering object and
// its accessory material, made under the scene's costume controller. A package whose bundle or
// uniform is missing turns into the placeholder uniform.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "content/bundles/PackageBundle.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Material;
class RenderTexture;
class Texture;
class Texture2D;
} // namespace Engine
class CharacterItem;
class CostumeData;

class UniformPackageBundle : public OrvCore::PackageBundle {
public:
    UniformPackageBundle(std::string name, int teamIndex, OrvCore::ODBPackageType type);

    // By body type: Normal, Thin, Big. An entry whose object is gone counts as missing.
    std::vector<Engine::Ref<Engine::GameObject>> uniMeshes;
    Engine::Ref<Engine::GameObject> rdMesh;
    std::shared_ptr<Engine::Material> accMat;
    Engine::Ref<Engine::GameObject> sharedBodyAcc;
    std::vector<std::shared_ptr<Engine::Texture>> PreGeneratedTextures;
    int TeamIndex = -1;
    bool IsGenerateDecalDone = false;

    Engine::GameObject* GetUniMesh(BodyThicknessType bodyType) const;
    void LoadUniformPrefab();
    void LoadSharedBodyPrefab();
    void DestroyCachedObjects();
    void DestroyPreGeneratedTexture();
    // A new 512 x 256 RGBA32 texture without mipmaps, copied from the render texture made the
    // active target.
    static std::shared_ptr<Engine::Texture2D> toTexture2D(const std::shared_ptr<Engine::RenderTexture>& rTex);
};

class CostumeODBManager : public OrvCore::OrvSingleton<CostumeODBManager> {
public:
    static constexpr const char* SHARED_BODY_PACKAGE_ID = "BodyAcc_Shared";
    static constexpr const char* PH_UniformPath = "PlaceholderPackages/PH/";
    // The placeholder uniform's accessory material, a packed resource.
    static constexpr const char* PH_AccessoryMaterialPath = "PlaceholderPackages/PH/Materials/PH_Accessory";

    // In the order added; at most one per team index.
    std::vector<std::shared_ptr<UniformPackageBundle>> Cached;

    // Whether a basketball match is being played: its uniforms then take the low-detail shader
    // fix as they are made. The basketball mode fills it; unset, no match is running.
    static inline std::function<bool()> basketballMatchRunning;

    // Chooses the package of each team index and adds the missing ones; loads nothing. The
    // second team takes part only in the battle scene.
    void CacheUniformPackages(const CostumeData* teamCostume1, const CostumeData* teamCostume2);
    // The second name takes part only while the scene has a costume controller.
    void CacheUniformPackages(const std::string& team1PkgName, const std::string& team2PkgName);
    // The character's costume, else the default of the player's favourite team.
    void CacheUniformPackages(const CharacterItem& character);
    void LoadUniformPackages();
    void LoadUniformPackages(const CostumeData* teamCostume1, const CostumeData* teamCostume2);
    void LoadUniformPackages(const std::string& team1PkgName, const std::string& team2PkgName);
    void LoadUniformPackages(const CharacterItem& character);
    Engine::Routine LoadPackageCo(std::shared_ptr<UniformPackageBundle> package,
                                  std::function<void(const std::any&)> callback, std::any callbackParam);

    UniformPackageBundle* GetUniformPkgFromTeamIndex(int teamIndex) const;
    // The package whose shared body object exists; null until it has loaded.
    UniformPackageBundle* SharedBodyPackage() const;
    bool isDoneUniformLoadingAll() const;
    bool isDoneGeneratingDecalAll() const;
    void ResetDecalFlags();
    void UnloadUniformAssetBundle();

private:
    void Apply(const std::vector<std::pair<int, std::string>>& chosen);
};
