#include "ui/UIAssets.h"

#include "engine/objects/Resources.h"

namespace {
// Constant-initialised, so an install during static initialisation is never wiped.
constinit UIAssets* installed = nullptr;
} // namespace

UIAssets& UIAssets::Current() {
    static UIAssets engineOnly;
    return installed ? *installed : engineOnly;
}

void UIAssets::Install(UIAssets* assets) {
    installed = assets;
}

Engine::GameObject* UIAssets::LoadTemplate(std::string_view path) {
    return Engine::Resources::Load(path);
}

Engine::Routine UIAssets::LoadTemplateRoutine(std::string path, std::function<void(Engine::GameObject*)> done) {
    // The engine's own templates are made at once; the wait keeps the routine's shape.
    co_await Engine::NextFrame{};
    Engine::GameObject* prefab = LoadTemplate(path);
    if (done) {
        done(prefab);
    }
}
