/*
 * Asks PersistentObject once, in Awake, and loads sceneIndex only when the answer is false.
 */
#include "core/StartScene.h"

#include "core/PersistentObject.h"
#include "engine/objects/Scene.h"

namespace OrvCore {

void StartScene::Awake() {
    if (!PersistentObject::PersistentObjectAwake()) {
        Engine::SceneManager::LoadScene(sceneIndex);
    }
}

} // namespace OrvCore
