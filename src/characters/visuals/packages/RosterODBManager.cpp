/*
 * Keeps the roster stand's backgrounds and fidget packages in two dictionaries and loads them in
 * routines. A background request waits for its bundle, makes an instance and hands it to the
 * callback. A fidget request enters its packages in the dictionary, starts their loads and then a
 * waiting routine, which combines the clips and puts the result on the stand's controller once the
 * whole dictionary reports isDoneLoading. Loading and combining share RosterAnimBundleDict, so
 * packages must be entered before the waiting routine starts.
 */
#include "characters/visuals/packages/RosterODBManager.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "content/OrvResourceManager.h"
#include "core/OrvRandom.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace {
bool FromBundles() {
    return OrvCore::OrvResourceManager::Instance()->LoadSSFromODB();
}
} // namespace

// The pointers lead into this object, so they are valid only while the package lives.
// CombineAnimPkg writes clips through them and GetUniqueClipList reads them; the order here is the
// order in which the slots are filled.
std::vector<std::pair<std::string, std::string*>> RosterAnimationPackage::ClipFields() {
    return {{"Roster_Fidget_01", &Roster_Fidget_01}, {"Roster_Fidget_02", &Roster_Fidget_02},
            {"Roster_Fidget_03", &Roster_Fidget_03}, {"Roster_Fidget_04", &Roster_Fidget_04},
            {"Roster_Fidget_05", &Roster_Fidget_05}, {"Roster_Fidget_06", &Roster_Fidget_06}};
}

RosterBGBundle::RosterBGBundle(const std::string& name)
    : PackageBundle(name, name == RosterODBManager::kDefaultBG ? OrvCore::ODBPackageType::WEAPON_MODEL
                                                               : OrvCore::ODBPackageType::BATTLEBG) {}

RosterAnimationPackage* RosterAnimBundle::LoadRosterAnimPrefab() {
    if (!animPkg) {
        if (Engine::GameObject* instance = InstantiateTemplate(packageName)) {
            animInstance.Reset(instance);
            animPkg.Reset(instance->GetComponentInParent<RosterAnimationPackage>(true));
        }
    }
    return animPkg.Get();
}

// ---- backgrounds -------------------------------------------------------------------------------

void RosterODBManager::LoadRosterBG(const std::string& bgName, ObjectCallback callback) {
    std::shared_ptr<RosterBGBundle>& pkg = RosterBGBundleDict[bgName];
    if (!pkg) {
        pkg = std::make_shared<RosterBGBundle>(bgName);
    }
    StartRoutine(LoadBGCo(pkg, std::move(callback)), "LoadRosterBG");
}

// The package comes in by value: the routine's own share keeps it alive while the load is
// suspended, whatever happens to the dictionary entry.
Engine::Routine RosterODBManager::LoadBGCo(std::shared_ptr<RosterBGBundle> pkg, ObjectCallback callback) {
    if (FromBundles() && !pkg->odbPackageBundle) {
        co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    }
    Engine::GameObject* instance = LoadBGPrefab(*pkg);
    if (callback) {
        callback(instance);
    }
}

Engine::GameObject* RosterODBManager::LoadBGPrefab(const RosterBGBundle& pkg) {
    return pkg.InstantiateTemplate(pkg.packageName);
}

Engine::RoutineHandle RosterODBManager::PreLoadRosterBGPackages(OrvCore::PackageBundle::LoadCallback callback,
                                                                std::any param) {
    // Two loading runs without a front-end load between them ask again; the held package answers
    // from its bundles rather than a second entry being made under the same name.
    std::shared_ptr<RosterBGBundle>& pkg = RosterBGBundleDict[kDefaultBG];
    if (!pkg) {
        pkg = std::make_shared<RosterBGBundle>(kDefaultBG);
    }
    return pkg->LoadAssetBundleAsync(std::move(callback), std::move(param));
}

void RosterODBManager::UnloadRosterBG() {
    for (auto& [name, pkg] : RosterBGBundleDict) {
        (void)name;
        pkg->UnloadAssetBundle();
    }
}

// ---- fidgets -----------------------------------------------------------------------------------

RosterAnimBundle* RosterODBManager::Find(const std::string& name) const {
    for (const auto& [key, pkg] : RosterAnimBundleDict) {
        if (key == name) {
            return pkg.get();
        }
    }
    return nullptr;
}

// Adds a package only when the name is absent, so one name has one entry. New entries go to the
// end, and that order decides whose clips come first in GetCompinedClipList.
std::shared_ptr<RosterAnimBundle> RosterODBManager::Cache(const std::string& name) {
    for (const auto& [key, pkg] : RosterAnimBundleDict) {
        if (key == name) {
            return pkg;
        }
    }
    auto pkg = std::make_shared<RosterAnimBundle>(name);
    RosterAnimBundleDict.emplace_back(name, pkg);
    return pkg;
}

void RosterODBManager::LoadRosterAnim(const CharacterItem& character) {
    // UnloadRosterAnim leaves the shared package in place, so later superstars find it here and do
    // not load it again.
    if (!Find(kSharedFidgets)) {
        StartRoutine(LoadAnimCo(Cache(kSharedFidgets)), "LoadRosterAnim");
    }
    const SSGroupData* group = character.Form ? character.Form->SSGroup() : nullptr;
    if (group) {
        for (const std::string& name : group->RosterFidgets) {
            StartRoutine(LoadAnimCo(Cache(name)), "LoadRosterAnim");
        }
    }
    // Started last: Cache has by now entered the names above, so the wait covers them even if
    // their loads have not finished.
    StartRoutine(CombineWhenDoneCo(), "CombineRosterAnim");
}

Engine::Routine RosterODBManager::LoadAnimCo(std::shared_ptr<RosterAnimBundle> pkg) {
    if (!FromBundles()) {
        pkg->isDoneLoading = true;
        co_return;
    }
    if (pkg->odbPackageBundle) {
        co_return;
    }
    co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    // Done even when the bundle could not be had, so the combination does not wait for it.
    pkg->isDoneLoading = true;
}

Engine::Routine RosterODBManager::CombineWhenDoneCo() {
    while (!isDoneLoadingAllAnim()) {
        co_await Engine::NextFrame{};
    }
    // Looked up after the wait, since the stand or its model may have gone in the meantime; then
    // nothing is combined.
    RosterWorldController* stand = RosterWorldController::HasInstance() ? RosterWorldController::Instance() : nullptr;
    if (stand && stand->loadedCharacterModel) {
        LoadAnimPackageToController(stand->StyleOverrideController.Get(), CombineAnimPkg());
    }
}

// True for an empty dictionary as well. One unfinished package holds back the whole combination.
bool RosterODBManager::isDoneLoadingAllAnim() const {
    return std::all_of(RosterAnimBundleDict.begin(), RosterAnimBundleDict.end(),
                       [](const auto& entry) { return entry.second->isDoneLoading; });
}

// Makes a new holder object on each call, named after the model: "Foo" gives "FooAnimPkg". Without
// a stand the name is just "AnimPkg" and no parent is passed.
RosterAnimationPackage* RosterODBManager::CombineAnimPkg() {
    const std::vector<std::string> clips = GetCompinedClipList();
    RosterWorldController* stand = RosterWorldController::HasInstance() ? RosterWorldController::Instance() : nullptr;
    const std::string modelName =
        stand && stand->loadedCharacterModel ? stand->loadedCharacterModel->name : std::string();
    Engine::GameObject* holder =
        Engine::GameObject::Create(modelName + "AnimPkg", stand ? stand->transform() : nullptr);
    auto* pkg = holder->AddComponent<RosterAnimationPackage>();
    // With fewer than six clips to give, the remaining slots stay empty rather than taking a clip
    // from outside the list.
    auto slots = pkg->ClipFields();
    for (std::size_t i = 0; i < slots.size() && i < clips.size(); ++i) {
        *slots[i].second = clips[i];
    }
    return pkg;
}

// A superstar with two clips of its own leaves 6 - 2 = 4 to ask of the shared package. With seven,
// the count is -1, no shared clip is added, and CombineAnimPkg uses the first six.
std::vector<std::string> RosterODBManager::GetCompinedClipList() {
    std::vector<std::string> clips;
    for (auto& [name, pkg] : RosterAnimBundleDict) {
        if (name == kSharedFidgets) {
            continue;
        }
        for (std::string& clip : GetUniqueClipList(*pkg)) {
            clips.push_back(std::move(clip));
        }
    }
    for (std::string& clip : GetRandomSharedClips(RosterAnimationPackage::kSlots - int(clips.size()))) {
        clips.push_back(std::move(clip));
    }
    return clips;
}

// Empty slots and repeats within the package are dropped: a, b, a and three empty slots give a, b.
// Without a template the list is empty, so the package contributes nothing.
std::vector<std::string> RosterODBManager::GetUniqueClipList(RosterAnimBundle& pkg) {
    std::vector<std::string> clips;
    RosterAnimationPackage* anim = pkg.LoadRosterAnimPrefab();
    if (!anim) {
        return clips;
    }
    for (auto& [field, clip] : anim->ClipFields()) {
        (void)field;
        if (!clip->empty() && std::find(clips.begin(), clips.end(), *clip) == clips.end()) {
            clips.push_back(*clip);
        }
    }
    return clips;
}

std::vector<std::string> RosterODBManager::GetShuffledSharedList() {
    RosterAnimBundle* shared = Find(kSharedFidgets);
    std::vector<std::string> list = shared ? GetUniqueClipList(*shared) : std::vector<std::string>{};
    int n = int(list.size());
    // Fisher-Yates shuffle from the end: with four clips, slots 3, 2 and 1 are settled in turn by
    // a swap with a drawn slot. Lists of one or none skip the loop.
    while (n > 1) {
        const int k = rnd.Next(0, n);
        --n;
        std::swap(list[std::size_t(k)], list[std::size_t(n)]);
    }
    return list;
}

// Four from a pool of three gives all three in shuffled order and one drawn again. Two from a pool
// of five takes the first two, and the loop below does not run, as i starts at 5.
std::vector<std::string> RosterODBManager::GetRandomSharedClips(int count) {
    std::vector<std::string> out;
    if (count <= 0) {
        return out;
    }
    const std::vector<std::string> shuffled = GetShuffledSharedList();
    const int length = int(shuffled.size());
    out.assign(shuffled.begin(), shuffled.begin() + std::min(count, length));
    // Repeats are drawn only from a pool that has clips; an empty pool leaves the rest unfilled.
    for (int i = length; i < count && length > 0; ++i) {
        out.push_back(shuffled[std::size_t(OrvCore::OrvRandom::GetRandomIndex(length))]);
    }
    return out;
}

void RosterODBManager::LoadAnimPackageToController(Engine::Animator* controller, OrvCore::AnimationPackage* animPkg) {
    if (controller && animPkg) {
        animPkg->LoadAnimationPackage(*controller);
    }
}

void RosterODBManager::UnloadRosterAnim(bool) {
    for (auto& [name, pkg] : RosterAnimBundleDict) {
        if (name == kSharedFidgets) {
            continue;
        }
        pkg->UnloadAssetBundle();
        if (pkg->animInstance) {
            Engine::Object::Destroy(pkg->animInstance.Get());
        }
        pkg->animInstance.Reset();
        pkg->animPkg.Reset();
    }
    // Erased after the loop, because removing entries while walking the vector would invalidate
    // its iterators.
    std::erase_if(RosterAnimBundleDict, [](const auto& entry) { return entry.first != kSharedFidgets; });
}
