/*
 * Forwards scene searches to the runtime; a visitor returns true to keep the walk going, so
 * FindAllGameObjects collects every object it is shown, inactive ones included.
 */
#include "engine/objects/Find.h"

#include "engine/objects/Runtime.h"

namespace Engine {

void RequireRuntime() { Runtime::Get(); }

void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    Runtime::Get().ForEachSceneObject(visit, includeInactive);
}

std::vector<GameObject*> FindAllGameObjects() {
    std::vector<GameObject*> out;
    ForEachSceneObject(
        [&](GameObject& go) {
            out.push_back(&go);
            return true;
        },
        true);
    return out;
}

} // namespace Engine
