/*
 * Builds a character's model and applies animation packages to animators. LoadCharacterModel gets
 * the skin's bundle, then the engine part's package, instances the model, and finally applies the
 * character's animation package. The package steps go through LoadODBPackageCo, which takes an
 * ODBPackageInfo saying what is wanted and for whom, loads the bundle, makes a temporary instance
 * of the package and passes it to LoadODBPackageToController. Part packages stop after loading and
 * stay on the part's row. Failures are mostly logged and not thrown, so callers have to check what
 * they received.
 */
#include "characters/visuals/packages/ODBManager.h"

#include <optional>
#include <utility>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/animation/CharacterAnimSmb.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/AnimationPackage.h"
#include "content/AnimationPackages.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/data/DataTables.h"
#include "engine/components/Animator.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponType.h"

using OrvCore::ODBPackageType;

namespace {

// Null for a missing asset and also for an asset of another kind, so callers need just one test.
Engine::GameObject* TemplateOf(const OrvCore::OrvResourceManager::Asset& asset) {
    auto tmpl = std::dynamic_pointer_cast<Engine::TemplateAsset>(asset);
    return tmpl ? tmpl->root.Get() : nullptr;
}

bool FromBundles() {
    return OrvCore::OrvResourceManager::Instance()->LoadSSFromODB();
}

// Returns the table row behind the fitted item, or null without a character or part.
const WeaponData* EquippedEngine(const CharacterItem* character) {
    if (!character) {
        return nullptr;
    }
    const auto part = character->GetEquippedWeapon(int(WeaponType::Engine), true);
    return part ? part->Weapon : nullptr;
}

} // namespace

ODBPackageInfo::ODBPackageInfo(ODBPackageType type, std::shared_ptr<CharacterItem> character, Engine::GameObject* model,
                               Engine::Animator* modelAnimator)
    : pkgType(type), wrestler(std::move(character)), wrestlerObj(model), animator(modelAnimator) {}

// A state without a type counts as the opponent. The info keeps the address of the state, so the
// state must outlive any routine the info is handed to.
ODBPackageInfo::ODBPackageInfo(ODBPackageType type, const PlayerState& state, Engine::GameObject* model,
                               Engine::Animator* modelAnimator)
    : pkgType(type), playerType(state.Type() ? state.Type() : &OrvCore::PlayerType::Opponent()),
      wrestler(state.Character()), wrestlerObj(model), animator(modelAnimator), player(&state) {}

ODBPackageInfo::ODBPackageInfo(ODBPackageType type, const SkinVisualData* visual, Engine::GameObject* model,
                               Engine::Animator* modelAnimator)
    : pkgType(type), visualData(visual), wrestlerObj(model), animator(modelAnimator) {}

ODBPackageInfo::ODBPackageInfo(ODBPackageType type, Engine::Animator* modelAnimator, Engine::GameObject* package,
                               bool cameraOnly)
    : pkgType(type), animator(modelAnimator), packageObject(package), IsCameraOnly(cameraOnly) {}

// A character takes precedence: if it has no equipped skin the answer is null, even when
// visualData is set.
const SkinVisualData* ODBPackageInfo::Skin() const {
    return wrestler ? wrestler->EquipedSkinVisual : visualData;
}

void ODBManager::RegisterTemplate() {
    // The bundle packer registers the types with no game running: nothing to place then.
    if (!Engine::Runtime::Current() || Engine::Resources::HasTemplate(kTemplatePath)) {
        return;
    }
    Engine::Resources::RegisterTemplate(kTemplatePath, []() -> Engine::GameObject* {
        const std::string file = OrvCore::RJUtils::GetStreamingAssetsFile(kTemplateFile);
        std::string error;
        // A missing file takes the same path as a broken one: doc stays empty and the log line
        // then ends without a parser message.
        const auto doc = Engine::Files::Exists(file)
                             ? Engine::Json::TryParse(Engine::Files::ReadAllText(file), &error)
                             : std::optional<Engine::Json::Value>();
        if (!doc) {
            // Without its template the manager is still made, only with no roster controllers.
            Engine::Debug::LogError("ODBManager template cannot be read: " + file + " " + error);
            return nullptr;
        }
        // A document that parses can still describe objects the factory cannot build; that too is
        // logged and ends in a null template, so the exception does not leave the builder.
        try {
            return Engine::ComponentFactory::Build(*doc, kTemplatePath);
        } catch (const Engine::TemplateError& e) {
            Engine::Debug::LogError(e.what());
            return nullptr;
        }
    });
}

// --- the model ----------------------------------------------------------------------------------------------

Engine::Routine ODBManager::LoadCharacterModel(std::shared_ptr<CharacterItem> character,
                                               std::shared_ptr<LoadCharacterResult> result,
                                               Engine::Transform* spawnPoint, Callback callback, std::any param) {
    // Gives the code below a result to write to; a caller that passes none gets no handle on the
    // finished model.
    if (!result) {
        result = std::make_shared<LoadCharacterResult>();
    }
    // Wrapped before the first wait and tested after the last one before instancing. If the Ref is
    // empty by then, the model is made without a parent.
    Engine::Ref<Engine::Transform> spawn(spawnPoint);
    SkinVisualData* visual = character ? character->EquipedSkinVisual : nullptr;
    const bool fromBundles = FromBundles();
    // Skipped when the skin already holds its character package, so a second model of the same
    // skin does not load it again.
    if (visual && fromBundles && !visual->GetODBPackage(ODBPackageType::CHARACTER)) {
        co_await visual->LoadCharacterAssetBundleAsync(nullptr, {});
    }
    // The character's engine part (its stock one when none is fitted) brings its own package, kept
    // on the part's row for whoever builds the part's model; it does not wait on the model.
    co_await StartRoutine(
        LoadODBPackageCo({}, ODBPackageInfo(ODBPackageType::WEAPON, character, nullptr, nullptr)),
        "LoadODBPackageCo");
    const std::string path = visual ? visual->GetODBResourcePath(ODBPackageType::CHARACTER) : std::string();
    Engine::GameObject* tmpl =
        visual ? TemplateOf(OrvCore::OrvResourceManager::LoadResource(
                     visual->GetODBPackage(ODBPackageType::CHARACTER), path,
                     fromBundles ? OrvCore::AssetBundleType::OnDemandBundle : OrvCore::AssetBundleType::None, false))
               : nullptr;
    // The callback runs on failure too and receives just param, so result->model being unset is
    // the sign that no model was made.
    if (!tmpl) {
        Engine::Debug::Log("No Prefab [" + path + "]");
        if (callback) {
            callback(param);
        }
        co_return;
    }
    Engine::Debug::Log("Loaded [" + path + "]");
    Engine::GameObject* instance = spawn ? Engine::Instantiate(tmpl, spawn.Get()) : Engine::Instantiate(tmpl);
    if (instance) {
        result->model.Reset(instance->AddComponent<WrestlerModel>());
        // The model's own controller carries the idle, defeat, status and ability hooks.
        if (Engine::Animator* animator = instance->GetComponent<Engine::Animator>()) {
            CharacterAnimSmb::AttachToModelStates(*animator);
        }
        // This animator is searched for among the children as well, inactive ones included, while
        // the hooks above go to the one on the root.
        ODBPackageInfo info(ODBPackageType::CHARACTER_ANIM, character, instance,
                            instance->GetComponentInChildren<Engine::Animator>(true));
        // Awaited before the callback, so whoever is told of the model finds its animation package
        // already dealt with.
        co_await StartRoutine(LoadRuntimeODBAnimSingleCo(std::move(info)), "LoadRuntimeODBAnimSingleCo");
    }
    if (callback) {
        callback(param);
    }
}

// --- packages -----------------------------------------------------------------------------------------------

Engine::Routine ODBManager::LoadRuntimeODBAnimSingleCo(ODBPackageInfo info) {
    // Built before info is moved away on the next statement. A camera-only request leaves the
    // first slot empty, so its animator does not receive the body's clips.
    std::vector<Engine::Ref<Engine::Animator>> controllers{info.IsCameraOnly ? Engine::Ref<Engine::Animator>()
                                                                             : info.animator};
    co_await StartRoutine(LoadODBPackageCo(std::move(controllers), std::move(info)), "LoadODBPackageCo");
}

Engine::Routine ODBManager::LoadODBPackageCo(std::vector<Engine::Ref<Engine::Animator>> controllers,
                                             ODBPackageInfo info) {
    // A ready-made package object is applied as it is, with no path or bundle involved, and is not
    // destroyed here: it remains the caller's.
    if (info.packageObject) {
        LoadODBPackageToController(controllers, info.packageObject.Get(), info);
        co_return;
    }
    const std::string path = GetODBResourcePath(info);
    std::shared_ptr<Engine::AssetBundle> bundle;
    if (FromBundles()) {
        // The const is cast away because loading stores the package on the skin's row, which
        // GetODBPackage reads back after the wait.
        SkinVisualData* skin = const_cast<SkinVisualData*>(info.Skin());
        if ((info.pkgType == ODBPackageType::ALLINONE || info.pkgType == ODBPackageType::CHARACTER_ANIM) && skin) {
            co_await skin->LoadODBAssetBundleAsync(info.pkgType, nullptr, {});
            bundle = skin->GetODBPackage(info.pkgType);
        } else if (info.pkgType == ODBPackageType::WEAPON || info.pkgType == ODBPackageType::WEAPON_MODEL) {
            if (WeaponData* part = const_cast<WeaponData*>(EquippedEngine(info.wrestler.get()))) {
                co_await part->LoadWeaponAssetBundleAsync(info.pkgType);
            }
        }
    }
    if (info.pkgType == ODBPackageType::WEAPON || info.pkgType == ODBPackageType::WEAPON_MODEL) {
        // A part's package is no animation package: it stays cached on the part's row (a failed
        // load is reported there), and nothing is applied to the animators.
        co_return;
    }
    // GetODBResourcePath knows CHARACTER_ANIM and ALLINONE; any other type reaching this point,
    // LEAFNODE for one, has an empty path and ends in the log line below. With bundles off the
    // lookup still runs, with a null bundle.
    Engine::GameObject* tmpl =
        path.empty() ? nullptr
                     : TemplateOf(OrvCore::OrvResourceManager::LoadResource(
                           bundle, path, OrvCore::AssetBundleType::OnDemandBundle, true));
    if (tmpl) {
        // The instance is just a carrier for the package component. Applying it involves no wait,
        // so it can be destroyed straight afterwards, and the template itself is left alone.
        Engine::GameObject* made = Engine::Instantiate(tmpl, transform());
        LoadODBPackageToController(controllers, made, info);
        DestroyImmediate(made);
        co_return;
    }
    Engine::Debug::Log("ODB package is missing: " + path + ", pkg: " + (bundle ? bundle->name() : std::string()) +
                       ", type: " + std::string(OrvCore::ODBPackageTypeName(info.pkgType)));
}

// An object without the expected component is passed over silently, so a package of the wrong kind
// leaves the animators as they were and logs nothing.
void ODBManager::LoadODBPackageToController(const std::vector<Engine::Ref<Engine::Animator>>& controllers,
                                            Engine::GameObject* package, const ODBPackageInfo& info) {
    if (!package) {
        return;
    }
    // A wave camera's package is its own kind; an ordinary package on it does not count.
    OrvCore::AnimationPackage* pkg = info.pkgType == ODBPackageType::LEAFNODE
                                         ? package->GetComponent<WaveCamAnimPackage>()
                                         : package->GetComponent<OrvCore::AnimationPackage>();
    if (!pkg) {
        return;
    }
    // The second animator of a list is the camera's: it takes the camera clips.
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        // For a list of body and camera the third argument is false, then true; a list of one
        // never asks for camera clips.
        pkg->LoadAnimationPackage(controllers[i].Get(), &info, i == 1, false);
    }
}

// The animation package is named by the skin, the all-in-one package by the skin's group. A
// package Foo gives AnimPackages/Foo/Foo or AllInOne/Foo/Foo, and an empty result means there is
// nothing to look up.
std::string ODBManager::GetODBResourcePath(const ODBPackageInfo& info) {
    const SkinVisualData* skin = info.Skin();
    const SSGroupData* group = skin ? skin->GetSSGroupData() : nullptr;
    switch (info.pkgType) {
    case ODBPackageType::CHARACTER_ANIM: {
        const std::string name = skin ? OrvCore::DataTables::TextOr(skin->TankAnimPackage()) : std::string();
        return name.empty() ? std::string() : "AnimPackages/" + name + "/" + name;
    }
    case ODBPackageType::ALLINONE:
        return group && !group->AllInOnePackageName.empty()
                   ? "AllInOne/" + group->AllInOnePackageName + "/" + group->AllInOnePackageName
                   : std::string();
    default:
        return {};
    }
}

// Covers other types than GetODBResourcePath does: parts have a bundle name but no path there, and
// CHARACTER_ANIM has a path there but no name here.
std::string ODBManager::GetODBAssetBundleName(const ODBPackageInfo& info) {
    switch (info.pkgType) {
    case ODBPackageType::ALLINONE: {
        const SkinVisualData* skin = info.Skin();
        return skin ? skin->GetODBAssetBundleName(ODBPackageType::ALLINONE) : std::string();
    }
    case ODBPackageType::WEAPON:
    case ODBPackageType::WEAPON_MODEL: {
        const WeaponData* part = EquippedEngine(info.wrestler.get());
        return part ? part->GetWeaponAssetBundleName(info.pkgType) : std::string();
    }
    default:
        return {};
    }
}

// Types other than these two get an empty suffix, so appending the result leaves a package name
// unchanged.
std::string ODBManager::GetStrikePackageSuffix(CharacterType type) {
    switch (type) {
    case CharacterType::Human:
        return "(J)";
    case CharacterType::Zombie:
        return "(K)";
    default:
        return {};
    }
}
