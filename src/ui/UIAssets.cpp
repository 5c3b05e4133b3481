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
