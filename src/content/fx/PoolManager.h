// Pools of inactive copies of object templates, so that short-lived scene objects are taken and
// given back instead of being made and destroyed each time. Class-wide operations work on the one
// manager in use. A pool is a stack: the copy given back last is taken first.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class PoolManager : public Engine::Behaviour {
public:
    struct PreloadEntry {
        PreloadEntry() = default;
        explicit PreloadEntry(Engine::GameObject* template_);
        std::string name;
        Engine::Ref<Engine::GameObject> prefab;
        int count = 0;
    };

    // The copies the pools made that still exist; copies destroyed elsewhere are dropped.
    std::vector<Engine::Ref<Engine::GameObject>> objectMasterList;
    std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>> objectStore;
    std::vector<PreloadEntry> preload;
    int stackCount = 1;

    static PoolManager* Instance() { return instance_.Get(); }
    // "{name}[{instance id}](Pool)": two templates of one name have separate pools.
    static std::string GetPoolName(const Engine::GameObject* template_);
    static void PopulateStore(Engine::GameObject* template_, int count);
    static void PopulateStore(Engine::GameObject* template_, const std::string& poolName, int count);
    // A copy where the pool kept it.
    static Engine::GameObject* Fetch(Engine::GameObject* template_);
    // A copy placed at the pose as a root object; an empty pool is refilled with maxPool copies
    // (stackCount when maxPool is 0 or less).
    static Engine::GameObject* Fetch(Engine::GameObject* template_, Engine::Vector3 position,
                                     Engine::Quaternion rotation, int maxPool);
    static Engine::GameObject* Fetch(Engine::GameObject* template_, Engine::Vector3 position,
                                     Engine::Quaternion rotation);
    // From an existing pool only; none when it does not exist or is empty.
    static Engine::GameObject* Fetch(const std::string& poolName, Engine::Vector3 position,
                                     Engine::Quaternion rotation);
    static Engine::GameObject* FetchChild(Engine::GameObject* parent, Engine::GameObject* template_);
    // Back into the pool named like the object, or destroyed when there is none.
    static void Release(Engine::GameObject* object);
    static void ReleaseLater(Engine::GameObject* object, float duration);
    static void RemoveAll(Engine::GameObject* template_);
    // The name up to the first '(' or '['.
    static std::string ObjectBaseName(const Engine::GameObject* object);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The template's pool key, after refilling its pool with count copies when it is missing or empty.
    static std::string Stock(Engine::GameObject* template_, int count);
    static Engine::GameObject* Take(std::vector<Engine::Ref<Engine::GameObject>>& pool);
    void PruneMasterList();
    static inline Engine::Ref<PoolManager> instance_;
};
