/*
 * Turns a character's equipped skin and gear into game objects. A request takes the skin's package
 * name, finds or creates the bundle held under it, loads that bundle if needed, instantiates one
 * template and hands the object to a callback. LoadCarAndPartsCo starts its requests together,
 * counts the answers in a shared block and joins the objects once the count is full, so a request
 * that never called back would leave it waiting. The two dictionaries keep bundles between
 * requests, and loading the front-end scene unloads them.
 */
#include "modes/racing/kart/CarODBManager.h"

#include <array>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/components/Animator.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

// A missing skin visual and a visual without a kart prefab both give the empty string, which the
// loaders test for before they ask for a bundle.
std::string CarBundle::PackageNameOf(const CharacterItem& character) {
    const SkinVisualData* visual = character.EquipedSkinVisual;
    return visual && visual->CarPrefab() ? *visual->CarPrefab() : std::string();
}

// The names all derive from the package name: "kart_a" gives the template "kart_a_wrapper" and the
// path "Cars/kart_a/kart_a_wrapper". An empty name would still give "_wrapper", so callers check
// the name first.
CarBundle::CarBundle(const CharacterItem& character) {
    packageName = PackageNameOf(character);
    packageType = OrvCore::ODBPackageType::CHARACTER_ANIM;
    prefabName = packageName + "_wrapper";
    resourcePath = "Cars/" + packageName + "/" + prefabName;
    PH_Path = "PlaceholderPackages/PH_Car";
}

void CarAnimPackage::ApplyTo(Engine::Animator& animator) const {
    const std::pair<const char*, const std::string*> clips[] = {{"dash_end", &dash_end},
                                                                {"dash_loop", &dash_loop},
                                                                {"dash_start", &dash_start},
                                                                {"drive", &drive},
                                                                {"stand", &stand}};
    for (const auto& [base, clip] : clips) {
        // An unset clip is skipped, which leaves the controller's own base clip playing for that
        // name.
        if (!clip->empty()) {
            animator.OverrideClip(base, *clip);
        }
    }
}

void CarODBManager::Awake() {
    sceneLoadedToken_ = Engine::SceneManager::sceneLoaded().Subscribe(this, &CarODBManager::OnLevelLoaded);
    OrvSingleton::Awake();
}

void CarODBManager::OnDestroy() {
    // The token from Awake ends the subscription, so a later scene load does not call into a
    // destroyed manager.
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    OrvSingleton::OnDestroy();
}

void CarODBManager::OnLevelLoaded(Engine::Scene* scene, Engine::LoadSceneMode) {
    // Other scenes leave the packages held, so what a loading screen preloaded is still there when
    // the race asks for it.
    if (scene && scene->name() == "FrontEndScene") {
        UnloadCarODB();
        UnloadCharODB();
    }
}

std::shared_ptr<CarBundle> CarODBManager::CarPackageFor(const CharacterItem& character) {
    // Indexing inserts an empty slot for a new name, and the reference lets the assignment below
    // fill it in place. Racers in the same skin therefore share one bundle. The name must not be
    // empty, or all characters without a package would share one entry.
    std::shared_ptr<CarBundle>& slot = CarBundleDict[CarBundle::PackageNameOf(character)];
    if (!slot) {
        slot = std::make_shared<CarBundle>(character);
    }
    return slot;
}

std::shared_ptr<CharacterBundle> CarODBManager::CharacterPackageFor(const CharacterItem& character) {
    std::shared_ptr<CharacterBundle>& slot = CharacterBundleDict[CharacterBundle::PackageNameOf(character)];
    if (!slot) {
        slot = std::make_shared<CharacterBundle>(character);
    }
    return slot;
}

Engine::RoutineHandle CarODBManager::PreLoadCharacterPackage(const Character& character,
                                                             OrvCore::PackageBundle::LoadCallback callback,
                                                             std::any param) {
    // Without a character or a package the handle comes back empty and the callback is not called,
    // unlike the Load methods, which answer with null.
    if (!character || CharacterBundle::PackageNameOf(*character).empty()) {
        return {};
    }
    return CharacterPackageFor(*character)->LoadAssetBundleAsync(std::move(callback), std::move(param));
}

Engine::RoutineHandle CarODBManager::PreLoadCarPackage(const Character& character,
                                                       OrvCore::PackageBundle::LoadCallback callback,
                                                       std::any param) {
    if (!character || CarBundle::PackageNameOf(*character).empty()) {
        return {};
    }
    return CarPackageFor(*character)->LoadAssetBundleAsync(std::move(callback), std::move(param));
}

void CarODBManager::LoadCar(const Character& character, ObjectCallback callback) {
    auto pkg =
        character && !CarBundle::PackageNameOf(*character).empty() ? CarPackageFor(*character) : nullptr;
    // A null package is passed on rather than returned on here, so that LoadFromPackage gives the
    // caller its one answer.
    LoadFromPackage(pkg, pkg ? pkg->prefabName : "", std::move(callback));
}

void CarODBManager::LoadCharacter(const Character& character, ObjectCallback callback) {
    auto pkg = character && !CharacterBundle::PackageNameOf(*character).empty()
                   ? CharacterPackageFor(*character)
                   : nullptr;
    LoadFromPackage(pkg, pkg ? pkg->packageName : "", std::move(callback));
}

// The hat is a second template inside the driver's package: for the package "driver_a" it is
// "driver_a_hat". Loading driver and hat thus uses the same bundle.
void CarODBManager::LoadCharacterHat(const Character& character, ObjectCallback callback) {
    auto pkg = character && !CharacterBundle::PackageNameOf(*character).empty()
                   ? CharacterPackageFor(*character)
                   : nullptr;
    LoadFromPackage(pkg, pkg ? pkg->packageName + "_hat" : "", std::move(callback));
}

void CarODBManager::LoadFromPackage(std::shared_ptr<OrvCore::PackageBundle> pkg, std::string templateName,
                                    ObjectCallback callback) {
    if (!pkg) {
        // A skin without that package: nothing to load.
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    StartRoutine(LoadFromPackageCo(std::move(pkg), std::move(templateName), std::move(callback)),
                 "LoadPackage");
}

Engine::Routine CarODBManager::LoadFromPackageCo(std::shared_ptr<OrvCore::PackageBundle> pkg,
                                                 std::string templateName, ObjectCallback callback) {
    // Waits only when packages are loaded from bundles and this one is not held yet; otherwise the
    // template is made without giving up a frame.
    if (OrvCore::OrvResourceManager::Instance()->LoadSSFromODB() && !pkg->odbPackageBundle) {
        co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    }
    Engine::GameObject* instance = pkg->InstantiateTemplate(templateName);
    if (callback) {
        callback(instance);
    }
}

namespace {
// Searches depth first, so a match deep under an early child wins over a later direct child. The
// root's own name is not tested, and a null root finds nothing.
Engine::Transform* FindDescendant(Engine::Transform* root, const std::string& name) {
    for (int i = 0; root && i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) {
            return child;
        }
        if (Engine::Transform* found = FindDescendant(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The head the hat sits on: the first bone of the driver's first skinned mesh that bears the
// name. A driver whose mesh follows no bound bone (the sample drivers carry a bare skeleton) is
// searched by node name instead, so its hat still finds the head.
Engine::Transform* HeadBone(Engine::GameObject* driver, const std::string& name) {
    if (!driver) {
        return nullptr;
    }
    if (const auto* mesh = driver->GetComponentInChildren<Engine::SkinnedMesh>(true)) {
        bool bound = false;
        for (const auto& bone : mesh->bones) {
            bound = bound || bone;
            if (bone && bone->gameObject()->name == name) {
                return bone.Get();
            }
        }
        // The mesh has real bones but none of that name, so there is no head; the search by node
        // name is kept for meshes with no bound bone.
        if (bound) {
            return nullptr;
        }
    }
    return FindDescendant(driver->transform(), name);
}
} // namespace

Engine::Routine CarODBManager::LoadCarAndPartsCo(Character character, bool loadHat,
                                                 Character debugOverrideCharacter, KartCallback callback) {
    (void)debugOverrideCharacter;
    // Shared with the callbacks, which may run after this coroutine has been suspended. "done"
    // counts answers, with or without an object, while "partCount" counts only the parts that
    // arrived.
    struct Completion {
        int done = 0;
        Engine::Ref<Engine::GameObject> kart, driver, hat;
        std::array<Engine::Ref<Engine::GameObject>, 3> parts;
        int partCount = 0;
    };
    auto state = std::make_shared<Completion>();
    LoadCar(character, [state](Engine::GameObject* o) {
        state->kart.Reset(o);
        ++state->done;
    });
    LoadCharacter(character, [state](Engine::GameObject* o) {
        state->driver.Reset(o);
        ++state->done;
    });
    if (loadHat) {
        LoadCharacterHat(character, [state](Engine::GameObject* o) {
            state->hat.Reset(o);
            ++state->done;
        });
    }
    for (WeaponType type : {WeaponType::Engine, WeaponType::Exhaust, WeaponType::Wheels}) {
        const auto part = character ? character->GetEquippedWeapon(int(type), true) : nullptr;
        if (!part || !part->Weapon) {
            // No part of this kind, not even a stock one: it is left out.
            ++state->done;
            continue;
        }
        PartsODBManager::Instance()->LoadParts(*part->Weapon, [state](Engine::GameObject* o) {
            if (o) {
                // Parts are packed in order of arrival without gaps: if the wheels come first, the
                // engine second and the exhaust is null, slots 0 and 1 are filled and partCount is
                // 2.
                state->parts[std::size_t(state->partCount++)].Reset(o);
            }
            ++state->done;
        });
    }
    // Kart, driver and three parts make 5 answers, and the hat makes 6. A new part type has to
    // raise this target and the size of the parts array as well.
    const int target = loadHat ? 6 : 5;
    while (state->done < target) {
        co_await Engine::NextFrame{};
    }

    Engine::GameObject* kart = state->kart.Get();
    std::vector<Engine::GameObject*> objects{kart, state->driver.Get()};
    for (int i = 0; i < state->partCount; ++i) {
        if (Engine::GameObject* part = state->parts[std::size_t(i)].Get()) {
            objects.push_back(part);
        }
    }
    if (kart) {
        // Starts at 1 because entry 0 is the kart itself. Without a kart the driver and parts stay
        // unparented.
        for (std::size_t i = 1; i < objects.size(); ++i) {
            if (objects[i]) {
                objects[i]->transform()->SetParent(kart->transform());
            }
        }
    }
    // The hat is not in the list given to the callback. The head bone's name comes from the kart's
    // references, so without a kart, a driver or a matching bone the hat is hidden instead of
    // being left loose in the scene.
    if (Engine::GameObject* hat = state->hat.Get()) {
        auto* refs =
            kart ? kart->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true) : nullptr;
        Engine::Transform* head = refs ? HeadBone(state->driver.Get(), refs->HeadBoneName) : nullptr;
        if (head) {
            hat->transform()->SetParent(head, false);
            hat->transform()->SetLocalPosition(Engine::Vector3::zero());
            hat->transform()->SetLocalRotation(Engine::Quaternion::identity());
            hat->transform()->SetLocalScale(Engine::Vector3::one());
        } else {
            hat->SetActive(false);
        }
    }
    if (callback) {
        callback(character, objects);
    }
}

// Touches the kart packages only; the driver packages are unloaded separately by UnloadCharODB.
void CarODBManager::UnloadCarODB() {
    OrvCore::UnloadAllPackages(CarBundleDict);
}

void CarODBManager::UnloadCharODB() {
    OrvCore::UnloadAllPackages(CharacterBundleDict);
}
