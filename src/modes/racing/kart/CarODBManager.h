// The kart bundles: every raced or shown kart is joined from its kart package, its driver package
// (and for a second racer in the same skin the driver's hat) and its three part packages. The
// manager keeps each kart and driver package by name, so a package loaded once is found again,
// releases them all when the front end loads, and carries the hooks through which the front-end
// screens ask the kart stand to show or drop a racer's kart.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/visuals/packages/CharacterPackages.h"
#include "content/bundles/PackageBundle.h"
#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine
class CharacterItem;

// A kart package: "odb/cars/<CarPrefab>", whose template is "<CarPrefab>_wrapper".
class CarBundle : public OrvCore::PackageBundle {
public:
    explicit CarBundle(const CharacterItem& character);
    std::string prefabName;
    // The equipped skin visual's kart package; empty without one.
    static std::string PackageNameOf(const CharacterItem& character);
};

// The kart's own clips, on the animator objects of the kart and its parts: each named clip plays
// in place of the controller's base clip of the field's name.
class CarAnimPackage : public Engine::Component {
public:
    std::string dash_end, dash_loop, dash_start, drive, stand;
    void ApplyTo(Engine::Animator& animator) const;
};

class CarODBManager : public OrvCore::OrvSingleton<CarODBManager> {
public:
    using Character = std::shared_ptr<CharacterItem>;
    using ObjectCallback = std::function<void(Engine::GameObject*)>;
    // The character and the made objects: the kart, the driver, then the parts that arrived (in
    // the order they arrived). The kart and driver entries are there even when empty.
    using KartCallback = std::function<void(Character, const std::vector<Engine::GameObject*>&)>;

    std::map<std::string, std::shared_ptr<CarBundle>> CarBundleDict;
    std::map<std::string, std::shared_ptr<CharacterBundle>> CharacterBundleDict;

    // Raised by the front-end screens; the kart stand subscribes.
    Engine::Event<Character, ObjectCallback> onEnterRoster, onEnterPreRace, onEnterMainMenu;
    Engine::Event<> onExitRoster, onExitPreRace, onExitMainMenu;

    void Awake() override;
    void OnDestroy() override;

    // Start the package's load for a loading screen; a package already held is reused.
    Engine::RoutineHandle PreLoadCharacterPackage(const Character& character,
                                                  OrvCore::PackageBundle::LoadCallback callback,
                                                  std::any param);
    Engine::RoutineHandle PreLoadCarPackage(const Character& character,
                                            OrvCore::PackageBundle::LoadCallback callback, std::any param);

    // Each calls back exactly once with the made object, or none; with the package loaded, before
    // it returns.
    void LoadCar(const Character& character, ObjectCallback callback);
    void LoadCharacter(const Character& character, ObjectCallback callback);
    void LoadCharacterHat(const Character& character, ObjectCallback callback);

    // Loads the kart, the driver, the hat when asked and the three parts (the equipped ones, else
    // the stock ones), waits for all of them, puts the driver and parts under the kart and the hat
    // on the driver's head, and calls back. Run on the caller's object.
    Engine::Routine LoadCarAndPartsCo(Character character, bool loadHat, Character debugOverrideCharacter,
                                      KartCallback callback);

    void UnloadCarODB();
    void UnloadCharODB();
    void OnLevelLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);

private:
    std::shared_ptr<CarBundle> CarPackageFor(const CharacterItem& character);
    std::shared_ptr<CharacterBundle> CharacterPackageFor(const CharacterItem& character);
    void LoadFromPackage(std::shared_ptr<OrvCore::PackageBundle> pkg, std::string templateName,
                         ObjectCallback callback);
    Engine::Routine LoadFromPackageCo(std::shared_ptr<OrvCore::PackageBundle> pkg, std::string templateName,
                                      ObjectCallback callback);
    Engine::SubscriptionToken sceneLoadedToken_ = 0;
};
