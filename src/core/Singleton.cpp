/*
 * Lazily builds the one root object that self-created singletons share as parent.
 */
#include "core/Singleton.h"

namespace OrvCore {

Engine::Transform* OrvSingletonBase::SingletonParent() {
    if (!singletonParent) {
        Engine::GameObject* go = Engine::GameObject::Create("OrvSingletonParent");
        // Children persist with this root, so CreateInstance marks only parentless objects itself.
        Engine::DontDestroyOnLoad(go);
        singletonParent.Reset(go->transform());
    }
    return singletonParent.Get();
}

} // namespace OrvCore
