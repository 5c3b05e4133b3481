/*
 * Prepares a skin's model in two steps: LoadModelBundles waits until the bundles have been tried,
 * then FindModelTemplate looks up the template at once, without waiting, so the first must have
 * finished before the second can find a bundle.
 */
#include "characters/visuals/packages/SkinModelLoading.h"

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"

namespace SkinModelLoading {

Engine::Routine LoadModelBundles(SkinVisualData* visual) {
    if (!visual || !OrvCore::OrvResourceManager::Instance()->LoadSSFromODB()) {
        co_return;
    }
    // Either one missing starts the character load, which tries the texture variant and the model
    // and skips a bundle already held.
    if (!visual->GetODBPackage(OrvCore::ODBPackageType::CHARACTER) ||
        !visual->GetODBPackage(OrvCore::ODBPackageType::TEX_VARIANT)) {
        co_await visual->LoadCharacterAssetBundleAsync(nullptr, {});
    }
    const SSGroupData* group = visual->GetSSGroupData();
    if (!group || group->DefaultSkinVisualID != visual->ID()) {
        co_await visual->LoadSSTextureAssetBundleAsync(nullptr, {});
    }
}

Engine::GameObject* FindModelTemplate(const SkinVisualData& visual, OrvCore::ODBPackageType type,
                                      const std::string& name, Source* source) {
    Engine::GameObject* prefab = nullptr;
    Source from = Source::None;
    if (OrvCore::OrvResourceManager::Instance()->LoadSSFromODB()) {
        // A missing bundle or template ends in none here; the placeholder stands in for local
        // resources alone and is reported as Local.
        if (auto bundle = visual.GetODBPackage(type)) {
            prefab = OrvCore::FindTemplateByFileName(bundle, name + ".prefab");
            from = Source::Bundle;
        }
    } else {
        prefab = OrvCore::OrvResourceManager::LoadResource(visual.GetODBResourcePath(type));
        if (!prefab) {
            prefab = OrvCore::OrvResourceManager::LoadResource(kPlaceholderCharacter);
        }
        from = Source::Local;
    }
    if (!prefab) {
        from = Source::None;
    } else {
        OrvCore::OrvResourceManager::FixLoadedResource(prefab);
    }
    if (source) {
        *source = from;
    }
    return prefab;
}

} // namespace SkinModelLoading
