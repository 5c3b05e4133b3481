// The roster stand's on-demand packages: its backgrounds, and the fidget animations of the shown
// superstar, combined into one six-clip package over the stand's animator once all have loaded:
// the superstar's own clips first, topped up from the shared package.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/AnimationPackage.h"
#include "content/bundles/PackageBundle.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/util/Random.h"

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine
class CharacterItem;

// Six fidget clips, by the names of the stand's fidget clips they stand in for.
class RosterAnimationPackage : public OrvCore::AnimationPackage {
public:
    static constexpr int kSlots = 6;
    std::string Roster_Fidget_01, Roster_Fidget_02, Roster_Fidget_03, Roster_Fidget_04, Roster_Fidget_05,
        Roster_Fidget_06;

    std::vector<std::pair<std::string, std::string*>> ClipFields() override;
};

// Clip lists carried by the shared fidget package's template; nothing here reads them.
class RosterSharedAnimPackage : public Engine::Behaviour {
public:
    std::vector<std::string> MenuIdles, MenuIntros, IntroTag;
    std::map<std::string, std::string> RosterDict;
};

// A background: "gameplay_stand" from "odb/rosterbg/", any other from "odb/battlebg/".
class RosterBGBundle : public OrvCore::PackageBundle {
public:
    explicit RosterBGBundle(const std::string& name);
};

// A fidget package ("odb/chars/<name>") and the animation package made from it.
class RosterAnimBundle : public OrvCore::PackageBundle {
public:
    explicit RosterAnimBundle(const std::string& name)
        : PackageBundle(name, OrvCore::ODBPackageType::ALLINONE) {}
    Engine::Ref<RosterAnimationPackage> animPkg;
    // The object made from the template, destroyed when the package is released.
    Engine::Ref<Engine::GameObject> animInstance;
    // Made once from the bundle's template of the package's name; none without it.
    RosterAnimationPackage* LoadRosterAnimPrefab();
};

class RosterODBManager : public OrvCore::OrvSingleton<RosterODBManager> {
public:
    using ObjectCallback = std::function<void(Engine::GameObject*)>;
    static constexpr const char* kDefaultBG = "gameplay_stand";
    static constexpr const char* kSharedFidgets = "Roster_Fidget_Shared";

    std::map<std::string, std::shared_ptr<RosterBGBundle>> RosterBGBundleDict;
    // In the order first added.
    std::vector<std::pair<std::string, std::shared_ptr<RosterAnimBundle>>> RosterAnimBundleDict;
    // For the shuffle only; seeded from the engine's generator when the manager is made.
    Engine::RandomStream rnd{Engine::Random::Range(0, 0x7fffffff)};

    // ---- backgrounds ----
    // The background's instance, or none, once its bundle has been tried.
    void LoadRosterBG(const std::string& bgName, ObjectCallback callback);
    Engine::GameObject* LoadBGPrefab(const RosterBGBundle& pkg);
    // Starts the default background's load; a package already held is reused.
    Engine::RoutineHandle PreLoadRosterBGPackages(OrvCore::PackageBundle::LoadCallback callback, std::any param);
    // Releases the backgrounds' bundles; the packages stay and load again when asked.
    void UnloadRosterBG();

    // ---- fidgets ----
    void LoadRosterAnim(const CharacterItem& character);
    RosterAnimBundle* GetSharedAnimBundle() const { return Find(kSharedFidgets); }
    bool isDoneLoadingAllAnim() const;
    RosterAnimationPackage* CombineAnimPkg();
    std::vector<std::string> GetCompinedClipList();
    std::vector<std::string> GetUniqueClipList(RosterAnimBundle& pkg);
    std::vector<std::string> GetRandomSharedClips(int count);
    std::vector<std::string> GetShuffledSharedList();
    void LoadAnimPackageToController(Engine::Animator* controller, OrvCore::AnimationPackage* animPkg);
    // Every fidget package but the shared one is released and forgotten (keepShared is not used).
    void UnloadRosterAnim(bool keepShared = true);

private:
    RosterAnimBundle* Find(const std::string& name) const;
    std::shared_ptr<RosterAnimBundle> Cache(const std::string& name);
    Engine::Routine LoadBGCo(std::shared_ptr<RosterBGBundle> pkg, ObjectCallback callback);
    Engine::Routine LoadAnimCo(std::shared_ptr<RosterAnimBundle> pkg);
    Engine::Routine CombineWhenDoneCo();
};
