/*
 * Keeps inactive copies in named stacks, fills them ahead of use or on demand, and hands copies
 * out and takes them back. The pool's key is also written into the name of its copies, and Release
 * finds the pool again by that name alone, so a copy must keep its name while it is out. Fetching
 * by template goes through Stock, which fills a missing or empty pool, and then through Take. The
 * static methods reach the pools through the instance that Awake registers, so they do no pooling
 * before that.
 */
#include "content/fx/PoolManager.h"

#include <algorithm>

#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"

PoolManager::PreloadEntry::PreloadEntry(Engine::GameObject* template_) : prefab(template_) {
    if (template_) {
        name = template_->name;
    }
}

void PoolManager::Awake() {
    // A second manager removes only its own component and leaves the registered one, with its
    // pools, in use.
    if (instance_ && instance_.Get() != this) {
        Destroy(this);
        return;
    }
    instance_.Reset(this);
}

void PoolManager::OnDestroy() {
    // A duplicate that is being destroyed must not clear the reference to the manager in use.
    if (instance_.Get() == this) {
        instance_.Reset(nullptr);
    }
}

void PoolManager::Start() {
    if (preload.empty()) {
        return;
    }
    // At most one pool is filled per frame.
    StartRoutine([this]() -> Engine::Routine {
        // The first fill waits a frame, and an empty entry is skipped without using one: of three
        // entries with the second empty, the first is filled one frame after Start and the third
        // two frames after.
        co_await Engine::NextFrame{};
        for (std::size_t i = 0; i < preload.size(); ++i) {
            if (!preload[i].prefab) {
                Engine::Debug::LogWarning("Empty preload or prefab in PoolManager: " + gameObject()->name);
                continue;
            }
            PopulateStore(preload[i].prefab.Get(), preload[i].count);
            co_await Engine::NextFrame{};
        }
    });
}

// The key doubles as the name of the copies. A template named Spark with instance id 12 gives
// "Spark[12](Pool)"; a null template gives an empty string.
std::string PoolManager::GetPoolName(const Engine::GameObject* template_) {
    return template_ ? template_->name + "[" + std::to_string(template_->GetInstanceID()) + "](Pool)" : std::string();
}

// Drops references to destroyed copies from the master list and from the waiting stacks of all
// pools, not just the one about to be filled.
void PoolManager::PruneMasterList() {
    std::erase_if(objectMasterList, [](const Engine::Ref<Engine::GameObject>& copy) { return !copy; });
    for (auto& [key, pool] : objectStore) {
        std::erase_if(pool, [](const Engine::Ref<Engine::GameObject>& copy) { return !copy; });
    }
}

void PoolManager::PopulateStore(Engine::GameObject* template_, int count) {
    PopulateStore(template_, GetPoolName(template_), count);
}

// Adds count copies to whatever the pool already holds; it does not top the pool up to count. A
// count of 0 or less still creates the pool's entry, but no copies.
void PoolManager::PopulateStore(Engine::GameObject* template_, const std::string& poolName, int count) {
    PoolManager* manager = Instance();
    if (!manager || !template_) {
        return;
    }
    manager->PruneMasterList();
    auto& pool = manager->objectStore[poolName];
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* copy = Engine::Instantiate(template_, manager->transform());
        if (!copy) {
            // A failed copy is not retried, so the pool may gain fewer than count.
            continue;
        }
        copy->SetActive(false);
        // Release looks the pool up by this name; without it the copy would be destroyed instead
        // of pooled.
        copy->name = poolName;
        manager->objectMasterList.emplace_back(copy);
        pool.emplace_back(copy);
    }
}

Engine::GameObject* PoolManager::Take(std::vector<Engine::Ref<Engine::GameObject>>& pool) {
    while (!pool.empty()) {
        // The reference is copied out first, since pop_back destroys the element in the vector.
        Engine::Ref<Engine::GameObject> copy = pool.back();
        pool.pop_back();
        // A waiting copy destroyed by someone else is skipped.
        if (copy) {
            return copy.Get();
        }
    }
    return nullptr;
}

// Callers check beforehand that a manager exists. A pool that still has entries is left as it is,
// so count matters only for a missing or empty one.
std::string PoolManager::Stock(Engine::GameObject* template_, int count) {
    const std::string key = GetPoolName(template_);
    auto found = Instance()->objectStore.find(key);
    if (found == Instance()->objectStore.end() || found->second.empty()) {
        PopulateStore(template_, key, count);
    }
    return key;
}

// The copy is activated but not moved: it stays a child of the manager, with the pose it was
// stored with, until the caller places it.
Engine::GameObject* PoolManager::Fetch(Engine::GameObject* template_) {
    PoolManager* manager = Instance();
    if (!manager || !template_) {
        return nullptr;
    }
    const std::string key = Stock(template_, manager->stackCount);
    Engine::GameObject* copy = Take(manager->objectStore[key]);
    if (copy) {
        copy->SetActive(true);
    }
    return copy;
}

Engine::GameObject* PoolManager::Fetch(Engine::GameObject* template_, Engine::Vector3 position,
                                       Engine::Quaternion rotation, int maxPool) {
    PoolManager* manager = Instance();
    if (!manager || !template_) {
        return nullptr;
    }
    // The refill happens before the copy is taken: with maxPool 5, an empty pool gets 5 copies,
    // one is handed out and 4 stay waiting.
    return Fetch(Stock(template_, maxPool > 0 ? maxPool : manager->stackCount), position, rotation);
}

Engine::GameObject* PoolManager::Fetch(Engine::GameObject* template_, Engine::Vector3 position,
                                       Engine::Quaternion rotation) {
    PoolManager* manager = Instance();
    // Without a manager the 0 has no effect, as the called overload returns nullptr.
    return Fetch(template_, position, rotation, manager ? manager->stackCount : 0);
}

Engine::GameObject* PoolManager::Fetch(const std::string& poolName, Engine::Vector3 position,
                                       Engine::Quaternion rotation) {
    PoolManager* manager = Instance();
    if (!manager) {
        return nullptr;
    }
    auto found = manager->objectStore.find(poolName);
    Engine::GameObject* copy = found == manager->objectStore.end() ? nullptr : Take(found->second);
    if (copy) {
        // The pose is set while the copy is still under the manager, and leaving that parent with
        // true keeps it in the world. Activation comes last, so the copy wakes at its final place.
        copy->transform()->SetPosition(position);
        copy->transform()->SetRotation(rotation);
        copy->transform()->SetParent(nullptr, true);
        copy->SetActive(true);
    }
    return copy;
}

Engine::GameObject* PoolManager::FetchChild(Engine::GameObject* parent, Engine::GameObject* template_) {
    Engine::GameObject* copy = Fetch(template_);
    if (copy && parent) {
        // The local pose is reset after the change of parent, so the copy sits exactly on the
        // parent whatever pose it was stored with. Only the copy's top object takes the parent's
        // layer; its children keep theirs.
        copy->transform()->SetParent(parent->transform(), false);
        copy->transform()->SetLocalPosition({0, 0, 0});
        copy->transform()->SetLocalRotation(Engine::Quaternion::identity());
        copy->transform()->SetLocalScale({1, 1, 1});
        copy->layer = parent->layer;
    }
    return copy;
}

void PoolManager::Release(Engine::GameObject* object) {
    if (!object) {
        return;
    }
    PoolManager* manager = Instance();
    // An object whose name is not a pool key, or that is released when no manager exists, is
    // destroyed rather than kept.
    if (!manager || !manager->objectStore.count(object->name)) {
        Engine::Object::Destroy(object);
        return;
    }
    auto found = manager->objectStore.find(object->name);
    object->SetActive(false);
    object->transform()->SetParent(manager->transform(), true);
    found->second.emplace_back(object);
}

// The object is held as a Ref across the wait, so if it is destroyed in the meantime the reference
// reads as null and the final Release does nothing.
Engine::Routine PoolManager::Release(Engine::Ref<Engine::GameObject> object, float duration) {
    co_await Engine::WaitForSeconds{duration};
    Release(object.Get());
}

void PoolManager::ReleaseLater(Engine::GameObject* object, float duration) {
    PoolManager* manager = Instance();
    if (!manager) {
        return;
    }
    // The routine runs on the manager, so it does not depend on the caller staying alive. Without
    // a manager nothing is scheduled and the object is left as it is.
    manager->StartRoutine(Release(object, duration));
}

// Destroys only the copies waiting in the pool. Those still out live on, and since the key is
// gone, releasing them later destroys them unless the pool has been filled again.
void PoolManager::RemoveAll(Engine::GameObject* template_) {
    PoolManager* manager = Instance();
    if (!manager || !template_) {
        return;
    }
    auto found = manager->objectStore.find(GetPoolName(template_));
    if (found == manager->objectStore.end()) {
        return;
    }
    // After the destroy calls these pointers serve only for comparison with the master list.
    std::vector<Engine::GameObject*> gone;
    for (const auto& copy : found->second) {
        if (copy) {
            gone.push_back(copy.Get());
            Engine::Object::Destroy(copy.Get());
        }
    }
    manager->objectStore.erase(found);
    // The destroyed copies leave the master list now, not at the next fill.
    std::erase_if(manager->objectMasterList, [&gone](const Engine::Ref<Engine::GameObject>& copy) {
        return !copy || std::find(gone.begin(), gone.end(), copy.Get()) != gone.end();
    });
}

std::string PoolManager::ObjectBaseName(const Engine::GameObject* object) {
    if (!object) {
        return {};
    }
    const std::size_t cut = object->name.find_first_of("([");
    // "Spark[12](Pool)" is cut at index 5 and gives "Spark"; a name with neither bracket comes
    // back whole.
    return cut == std::string::npos ? object->name : object->name.substr(0, cut);
}

Engine::GameObject* PoolManager::GOInstantiate(Engine::GameObject* template_, Engine::Vector3 position,
                                               Engine::Quaternion rotation) {
    Engine::GameObject* copy = template_ ? Engine::Instantiate(template_) : nullptr;
    if (copy) {
        copy->transform()->SetPosition(position);
        copy->transform()->SetRotation(rotation);
    }
    return copy;
}

void PoolManager::GODestroy(Engine::GameObject* object, float delay) {
    if (object) {
        Engine::Object::Destroy(object, delay);
    }
}

Engine::GameObject* PoolManager::GOFind(std::string_view name) {
    return Engine::GameObject::Find(name);
}

// Levels other than 0 and 1 are logged as errors. The text "ready" in frame 120 becomes "ready @
// 120".
void PoolManager::LogStamped(int level, const std::string& text) {
    const std::string line = Engine::Format("{0} @ {1}", text, Engine::Time::frameCount());
    if (level == 0) {
        Engine::Debug::Log(line);
    } else if (level == 1) {
        Engine::Debug::LogWarning(line);
    } else {
        Engine::Debug::LogError(line);
    }
}
