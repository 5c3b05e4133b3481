/*
 * Chooses, loads and releases the uniform packages that the costume controllers dress models from.
 * The Cache calls reduce a costume, a name or a character to pairs of team index and package name,
 * and Apply adds an entry to Cached for each index not yet held. LoadUniformPackages then starts
 * one routine per entry, which fetches the bundle if needed, waits for a costume controller and
 * builds the objects under it. Drivers poll the done flags through the manager.
 * UnloadUniformAssetBundle releases everything, and emptying Cached also ends the routines still
 * waiting.
 */
#include "characters/visuals/costume/CostumeODBManager.h"

#include <algorithm>
#include <array>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/costume/CostumeController.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "core/SceneFlowManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Cloth.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/GearPlayerHooks.h"

namespace {

using OrvCore::ODBPackageType;

// The order matters: LoadUniformPrefab fills uniMeshes in this sequence and GetUniMesh indexes it
// with the numeric value of BodyThicknessType, so the two must stay aligned.
constexpr std::array<const char*, 3> kBodyTypes{"Normal", "Thin", "Big"};
constexpr const char* kPlaceholder = "PH";
constexpr const char* kPlaceholderBody = "PH_Body";

bool FromBundles() {
    return OrvCore::OrvResourceManager::Instance()->LoadSSFromODB();
}

Engine::GameObject* FromBundle(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::string& name) {
    return bundle ? OrvCore::FindTemplateByFileName(bundle, name + ".prefab") : nullptr;
}

Engine::GameObject* FromResources(const std::string& path) {
    return OrvCore::OrvResourceManager::LoadResource(path);
}

// The package's accessory material: an asset it ships, shared by its accessories and never
// destroyed here; none when the package has no material under that name.
std::shared_ptr<Engine::Material> MaterialFromBundle(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                     const std::string& name) {
    if (!bundle) {
        return nullptr;
    }
    auto* asset = dynamic_cast<Engine::MaterialAsset*>(
        OrvCore::FindAssetByFileName(bundle, name + ".mat", Engine::AssetKind::Material).get());
    return asset ? asset->material : nullptr;
}

std::shared_ptr<Engine::Material> MaterialFromResources(const std::string& path) {
    auto asset = OrvCore::OrvResourceManager::LoadResource(path, Engine::AssetKind::Any);
    auto* material = dynamic_cast<Engine::MaterialAsset*>(asset.get());
    return material ? material->material : nullptr;
}

// The scene's costume controller, found without the missing-singleton warning.
CostumeController* FindController() {
    return CostumeController::HasInstance() ? CostumeController::Instance()
                                            : Engine::FindObjectOfType<CostumeController>();
}

// Null while the scene has no costume controller; MakeUnder then creates its object without a
// parent.
Engine::Transform* CostumeParent() {
    CostumeController* controller = FindController();
    return controller ? controller->transform() : nullptr;
}

Engine::GameObject* MakeUnder(const Engine::GameObject* prefab) {
    if (!prefab) {
        return nullptr;
    }
    if (Engine::Transform* parent = CostumeParent()) {
        return ScenicExtensions::InstantiateAsChild(parent, prefab);
    }
    return Engine::Instantiate(prefab);
}

} // namespace

UniformPackageBundle::UniformPackageBundle(std::string name, int teamIndex, ODBPackageType type)
    : PackageBundle(std::move(name), type), TeamIndex(teamIndex) {}

Engine::GameObject* UniformPackageBundle::GetUniMesh(BodyThicknessType bodyType) const {
    // A negative body type becomes a very large index through this cast, so the single range check
    // below turns it into null as well.
    const auto index = static_cast<std::size_t>(bodyType);
    return index < uniMeshes.size() ? uniMeshes[index].Get() : nullptr;
}

void UniformPackageBundle::LoadUniformPrefab() {
    // An existing lettering object marks the package as built. Without this exit, a repeated load
    // would append three more variants to uniMeshes.
    if (rdMesh) {
        isDoneLoading = true;
        return;
    }
    const bool fromBundles = FromBundles();
    // Kept because packageName is overwritten when the placeholder steps in, while the error
    // message must still name the package that was asked for.
    const std::string asked = packageName;
    const std::string folder = "Uniforms/" + packageName + "/";
    bool placeholder = false;
    for (const char* bodyType : kBodyTypes) {
        const std::string variant = packageName + "_Uniform_" + bodyType;
        const Engine::GameObject* prefab =
            fromBundles ? FromBundle(odbPackageBundle, variant) : FromResources(folder + variant);
        // Suppose Normal exists and Thin is missing: Normal stays the team's own, the error is
        // logged, and packageName becomes PH. For Big the loop then looks for PH_Uniform_Big in
        // the same package, normally finds nothing, and takes the placeholder without logging
        // again. One missing variant therefore gives one message.
        if (!prefab) {
            if (packageName != kPlaceholder) {
                Engine::Debug::LogError("DATA ERROR: uniform package '" + asked + "' of team " +
                                        std::to_string(TeamIndex) + " has no " + variant +
                                        "; the placeholder uniform dresses the team");
            }
            packageName = kPlaceholder;
            placeholder = true;
            prefab = FromResources(std::string(CostumeODBManager::PH_UniformPath) + kPlaceholder + "_Uniform_" +
                                   bodyType);
        }
        // An entry is added even when the prefab is null, so that later variants keep the index of
        // their body type.
        uniMeshes.emplace_back(MakeUnder(prefab));
    }
    const Engine::GameObject* lettering = nullptr;
    // One missing variant is enough to take the lettering and the accessory material from the
    // placeholder too, whatever the package itself ships.
    if (placeholder) {
        lettering = FromResources(std::string(CostumeODBManager::PH_UniformPath) + kPlaceholder + "_RenderSpace");
        accMat = MaterialFromResources(CostumeODBManager::PH_AccessoryMaterialPath);
    } else if (fromBundles) {
        lettering = FromBundle(odbPackageBundle, packageName + "_RenderSpace");
        accMat = MaterialFromBundle(odbPackageBundle, packageName + "_Accessory");
    } else {
        lettering = FromResources(folder + packageName + "_RenderSpace");
        accMat = MaterialFromResources(folder + "Materials/" + packageName + "_Accessory");
    }
    // The hook may be unset, and calling an empty std::function throws, so it is tested first;
    // unset counts as no match.
    const bool matchRunning = CostumeODBManager::basketballMatchRunning && CostumeODBManager::basketballMatchRunning();
    for (auto& variant : uniMeshes) {
        if (Engine::GameObject* object = variant.Get()) {
            if (!object->GetComponent<Engine::ClothRig>()) {
                object->AddComponent<Engine::ClothRig>();
            }
            // The object already lives in the scene at this point, so it is switched off to keep
            // the unworn uniform from showing.
            object->SetActive(false);
            if (matchRunning) {
                OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(object, false);
            }
        }
    }
    if (lettering) {
        rdMesh.Reset(MakeUnder(lettering));
        rdMesh->SetActive(false);
    }
    // Set even if a variant, the lettering or the material could not be found; otherwise
    // isDoneUniformLoadingAll would stay false and hold up whoever polls it.
    isDoneLoading = true;
}

void UniformPackageBundle::LoadSharedBodyPrefab() {
    // An existing shared object is kept, so a repeated load only sets the flags again.
    if (!sharedBodyAcc) {
        const Engine::GameObject* prefab = FromBundles()
                                               ? FromBundle(odbPackageBundle, packageName)
                                               : FromResources("Uniforms/" + packageName + "/" + packageName);
        if (!prefab) {
            Engine::Debug::LogError("DATA ERROR: shared body package '" + packageName +
                                    "' is missing; the placeholder body stands in");
            prefab = FromResources("PlaceholderPackages/PH_Body");
            packageName = kPlaceholderBody;
        }
        if (prefab) {
            sharedBodyAcc.Reset(MakeUnder(prefab));
            sharedBodyAcc->SetActive(false);
            if (CostumeODBManager::basketballMatchRunning && CostumeODBManager::basketballMatchRunning()) {
                OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(sharedBodyAcc.Get(), false);
            }
        }
    }
    isDoneLoading = true;
    // No decals are generated here for the shared package, yet isDoneGeneratingDecalAll asks every
    // cached package, so this one reports itself as done.
    IsGenerateDecalDone = true;
}

void UniformPackageBundle::DestroyCachedObjects() {
    for (auto& variant : uniMeshes) {
        if (variant) {
            Engine::Object::Destroy(variant.Get());
        }
    }
    if (rdMesh) {
        Engine::Object::Destroy(rdMesh.Get());
    }
    // Only the reference is dropped: the material is a shared asset, unlike the instances around
    // it, which were made by this package and are destroyed.
    accMat = nullptr;
    if (sharedBodyAcc) {
        Engine::Object::Destroy(sharedBodyAcc.Get());
    }
}

std::shared_ptr<Engine::Texture2D>
UniformPackageBundle::toTexture2D(const std::shared_ptr<Engine::RenderTexture>& rTex) {
    auto texture = std::make_shared<Engine::Texture2D>(512, 256, Engine::TextureFormat::RGBA32, false);
    // CopyFromActiveTarget reads whichever target is active, so this must come first. The previous
    // target is not restored: rTex is still active on return.
    Engine::RenderTexture::SetActive(rTex);
    texture->CopyFromActiveTarget();
    return texture;
}

void UniformPackageBundle::DestroyPreGeneratedTexture() {
    // Gives up this package's share of each texture; one that is still referenced elsewhere lives
    // on until that reference goes.
    for (auto& texture : PreGeneratedTextures) {
        texture.reset();
    }
    PreGeneratedTextures.clear();
}

// ---- the manager -------------------------------------------------------------------------------

void CostumeODBManager::Apply(const std::vector<std::pair<int, std::string>>& chosen) {
    if (!Cached.empty()) {
        Engine::Debug::Log("costume cache already has packages in it");
    }
    for (const auto& [teamIndex, name] : chosen) {
        // The first package chosen for a team index wins. If index 0 holds A and B is asked for,
        // the conflict is logged and A stays; asking for A again is silently skipped. Changing a
        // team's package therefore needs UnloadUniformAssetBundle first.
        if (UniformPackageBundle* held = GetUniformPkgFromTeamIndex(teamIndex)) {
            if (held->packageName != name) {
                Engine::Debug::LogError(Engine::Format(
                    "costume already added for team {0}. It has package '{1}'. Cannot set it to '{2}'.",
                    teamIndex, held->packageName, name));
            }
            continue;
        }
        Cached.push_back(std::make_shared<UniformPackageBundle>(name, teamIndex, ODBPackageType::LEAFNODE));
    }
}

void CostumeODBManager::CacheUniformPackages(const CostumeData* teamCostume1, const CostumeData* teamCostume2) {
    // A null costume still adds an entry for its team, so index 0 is present after the call.
    std::vector<std::pair<int, std::string>> chosen{{-1, SHARED_BODY_PACKAGE_ID},
                                                    {0, teamCostume1 ? teamCostume1->PackageName : ""}};
    if (OrvCore::SceneFlowManager::Instance()->InBattleScene()) {
        chosen.emplace_back(1, teamCostume2 ? teamCostume2->PackageName : "");
    }
    Apply(chosen);
}

void CostumeODBManager::CacheUniformPackages(const std::string& team1PkgName, const std::string& team2PkgName) {
    std::vector<std::pair<int, std::string>> chosen{{-1, SHARED_BODY_PACKAGE_ID}, {0, team1PkgName}};
    // Unlike the overload that takes costumes, this one decides on the second team by the presence
    // of a controller, not by the battle scene.
    if (FindController()) {
        chosen.emplace_back(1, team2PkgName);
    }
    Apply(chosen);
}

void CostumeODBManager::CacheUniformPackages(const CharacterItem& character) {
    // A character without a Form, or one whose costume lookup gives null, falls through to the
    // favourite team below.
    if (character.Form) {
        if (const CostumeData* costume = CostumeDataExtensions::GetCostume(character.Form)) {
            CacheUniformPackages(costume, nullptr);
            return;
        }
    }
    // Stays null if there is no favourite team or that team has no default row; the call below
    // accepts null.
    const CostumeData* fallback = nullptr;
    if (const std::optional<std::string> team = GearPlayerHooks::FavouriteCategory()) {
        fallback = CostumeDataManager::Instance().GetDefaultForTeam(*team);
    }
    CacheUniformPackages(fallback, nullptr);
}

void CostumeODBManager::LoadUniformPackages() {
    // Each package loads in its own routine, so callers should not count on the order in which
    // they finish. Entries built by an earlier call go through again and leave early at the guards
    // in the prefab loaders.
    for (const auto& package : Cached) {
        StartRoutine(LoadPackageCo(package, nullptr, {}), "LoadUniformPackage");
    }
}

void CostumeODBManager::LoadUniformPackages(const CostumeData* teamCostume1, const CostumeData* teamCostume2) {
    CacheUniformPackages(teamCostume1, teamCostume2);
    LoadUniformPackages();
}

void CostumeODBManager::LoadUniformPackages(const std::string& team1PkgName, const std::string& team2PkgName) {
    CacheUniformPackages(team1PkgName, team2PkgName);
    LoadUniformPackages();
}

void CostumeODBManager::LoadUniformPackages(const CharacterItem& character) {
    CacheUniformPackages(character);
    LoadUniformPackages();
}

// The package is taken by value so that the routine shares its ownership: it stays valid across
// the waits even if Cached is emptied meanwhile.
Engine::Routine CostumeODBManager::LoadPackageCo(std::shared_ptr<UniformPackageBundle> package,
                                                 std::function<void(const std::any&)> callback,
                                                 std::any callbackParam) {
    // A bundle already held is not loaded again, and with resources as the source this step is
    // skipped entirely.
    if (FromBundles() && !package->odbPackageBundle) {
        co_await package->LoadAssetBundleCoroutine(nullptr, {});
    }
    // The objects are made under the scene's costume controller, which may come after the load
    // was asked for: wait for it while the package is still cached. A package marked loaded
    // without its objects would let the drivers dress with nothing; one dropped from the cache
    // (the scene's tear-down) ends its wait.
    const auto wanted = [this, &package] {
        // Compares pointers, not names or indices, so a new package cached for the same team does
        // not keep an older routine going.
        return std::find(Cached.begin(), Cached.end(), package) != Cached.end();
    };
    if (!wanted()) {
        // Dropped while its bundle loaded: the bundle that came in after the release goes too.
        package->UnloadAssetBundle();
        co_return;
    }
    bool told = false;
    while (!FindController()) {
        // Checked again on every frame of the wait, since the cache can be emptied between two
        // frames.
        if (!wanted()) {
            co_return;
        }
        // Limits the warning to one per routine instead of one per frame.
        if (!told) {
            told = true;
            Engine::Debug::LogWarning("costume package '" + package->packageName +
                                      "' waits for the scene's costume controller");
        }
        co_await Engine::NextFrame{};
    }
    // The name picks the builder: the shared body package has a single object, while any other is
    // treated as a team uniform with variants and lettering.
    if (package->packageName == SHARED_BODY_PACKAGE_ID) {
        package->LoadSharedBodyPrefab();
    } else {
        package->LoadUniformPrefab();
    }
    // Reached only after the objects have been built; a routine that ended early because its
    // package was dropped never calls back.
    if (callback) {
        callback(callbackParam);
    }
}

// The pointer is borrowed from Cached and must not be kept past UnloadUniformAssetBundle. Index -1
// finds the shared body package.
UniformPackageBundle* CostumeODBManager::GetUniformPkgFromTeamIndex(int teamIndex) const {
    for (const auto& package : Cached) {
        if (package->TeamIndex == teamIndex) {
            return package.get();
        }
    }
    return nullptr;
}

UniformPackageBundle* CostumeODBManager::SharedBodyPackage() const {
    for (const auto& package : Cached) {
        // Recognised by its object rather than by index -1, so a caller never receives a shared
        // package that has nothing to copy from yet.
        if (package->sharedBodyAcc) {
            return package.get();
        }
    }
    return nullptr;
}

bool CostumeODBManager::isDoneUniformLoadingAll() const {
    // True for an empty cache as well, so this answers whether anything is still pending, not
    // whether something was loaded.
    return std::all_of(Cached.begin(), Cached.end(), [](const auto& p) { return p->isDoneLoading; });
}

bool CostumeODBManager::isDoneGeneratingDecalAll() const {
    // Also true when nothing is cached; otherwise each package must have had its flag set since
    // the last ResetDecalFlags.
    return std::all_of(Cached.begin(), Cached.end(), [](const auto& p) { return p->IsGenerateDecalDone; });
}

void CostumeODBManager::ResetDecalFlags() {
    for (const auto& package : Cached) {
        package->IsGenerateDecalDone = false;
    }
}

void CostumeODBManager::UnloadUniformAssetBundle() {
    for (const auto& package : Cached) {
        package->UnloadAssetBundle();
        package->DestroyCachedObjects();
        package->DestroyPreGeneratedTexture();
    }
    // Comes last, after each package has released its bundle, objects and textures. It also frees
    // the team indices for a new choice in Apply and makes waiting load routines stop at their
    // next check.
    Cached.clear();
}
