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
#include "engine/util/Format.h"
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
    // Waits duration seconds, then gives the object back (a routine for the manager to run).
    static Engine::Routine Release(Engine::Ref<Engine::GameObject> object, float duration);
    static void ReleaseLater(Engine::GameObject* object, float duration);
    static void RemoveAll(Engine::GameObject* template_);
    // The name up to the first '(' or '['.
    static std::string ObjectBaseName(const Engine::GameObject* object);

    // Outside any pool: a new copy at the pose, a destroy (at once or after delay seconds), and
    // the first active object of that name.
    static Engine::GameObject* GOInstantiate(Engine::GameObject* template_, Engine::Vector3 position,
                                             Engine::Quaternion rotation);
    static void GODestroy(Engine::GameObject* object, float delay = 0.0f);
    static Engine::GameObject* GOFind(std::string_view name);
    // The formatted message followed by " @ " and the frame count, at information, warning or
    // error level.
    template <class... A> static void TimeStamp(std::string_view message, const A&... args) {
        LogStamped(0, Engine::Format(message, args...));
    }
    template <class... A> static void WarnStamp(std::string_view message, const A&... args) {
        LogStamped(1, Engine::Format(message, args...));
    }
    template <class... A> static void ErrorStamp(std::string_view message, const A&... args) {
        LogStamped(2, Engine::Format(message, args...));
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The template's pool key, after refilling its pool with count copies when it is missing or empty.
    static std::string Stock(Engine::GameObject* template_, int count);
    static Engine::GameObject* Take(std::vector<Engine::Ref<Engine::GameObject>>& pool);
    void PruneMasterList();
    static void LogStamped(int level, const std::string& text);
    static inline Engine::Ref<PoolManager> instance_;
};
