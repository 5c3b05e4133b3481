/*
 * Each awakening root counts the objects that carry its tag and destroys itself at two or more.
 */
#include "core/PersistentObject.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"

namespace OrvCore {

void PersistentObject::Awake() {
    persistentObjectAwake = true;
    Engine::DontDestroyOnLoad(gameObject());
    if (Engine::GameObject::FindGameObjectsWithTag(tag).size() >= 2) {
        Destroy(gameObject());
    }
}

} // namespace OrvCore
