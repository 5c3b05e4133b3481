/*
 * Supplies sprite atlases on request from the common asset bundle. A subscription made once
 * forwards the engine's requests to AtlasRequested, which adapts the tag to the current detail
 * level, searches the bundle for an atlas of that name and hands the result to the caller's
 * action. Once the bundle is available the action is run even if no atlas matches.
 */
#include "content/SpriteAtlasHandler.h"

#include "content/OrvLODConfigManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include <cctype>

#include "engine/objects/Runtime.h"
#include "engine/ui/SpriteAtlasRequests.h"

std::string SpriteAtlasHandler::AtlasTagForDevice(std::string tag) {
    if (!Engine::Runtime::Current()) {
        return tag;
    }
    OrvCore::OrvLODConfigManager* lod = OrvCore::OrvLODConfigManager::Entity();
    const OrvCore::OrvLODConfig* high = lod->DefaultHighConfig();
    const OrvCore::OrvLODConfig* current = lod->GetCurrentLODConfig();
    // An empty high suffix must stop here: an empty search string matches at every position, so
    // the loop below would insert text without end.
    if (!high || !current || current == high || high->SpriteAtlasSuffix.empty()) {
        return tag;
    }
    const std::string& from = high->SpriteAtlasSuffix;
    const std::string& to = current->SpriteAtlasSuffix;
    // Replaces every occurrence, not just one at the end. The search resumes behind the inserted
    // text, so a new suffix that contains the old one is not matched again: with "_a" changed to
    // "_ab", "Icons_a" becomes "Icons_ab" and the search goes on from position 8.
    for (std::size_t at = tag.find(from); at != std::string::npos; at = tag.find(from, at + to.size())) {
        tag.replace(at, from.size(), to);
    }
    return tag;
}

void SpriteAtlasHandler::RegisterWithEngine() {
    // The function-local static runs its initialiser on the first call only, which keeps a second
    // subscription from answering each request twice.
    static const bool registered = [] {
        Engine::SpriteAtlasRequests::atlasRequested().Subscribe(
            [](const std::string& tag, AtlasAction action) { AtlasRequested(tag, std::move(action)); });
        return true;
    }();
    (void)registered;
}

void SpriteAtlasHandler::AtlasRequested(const std::string& tag, AtlasAction atlasAction) {
    std::string name = AtlasTagForDevice(tag);
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!resources || !resources->LoadSSFromODB()) {
        return;
    }
    auto bundle = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(
        OrvCore::QFAssetBundleDownloader::GetCommonAssetBundleName());
    if (!bundle) {
        return;
    }
    std::shared_ptr<Engine::SpriteAtlasAsset> atlas;
    for (const std::string& path : bundle->GetAllAssetNames()) {
        auto slash = path.rfind('/');
        std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
        // The extension is 12 characters long, so the size test demands at least one character
        // before it.
        if (file.size() > 12 && file.ends_with(".spriteatlas")) {
            auto candidate = bundle->LoadAsset<Engine::SpriteAtlasAsset>(path);
            // Asset paths are lower-case; atlas names compare without case.
            std::string wanted = Engine::AsciiLower(name);
            if (candidate && candidate->name == wanted) {
                atlas = candidate;
                break;
            }
        }
    }
    // The atlas is null here when nothing matched, so the action has to cope with a null pointer.
    ExecuteAtlasAction(atlasAction, atlas);
}

void SpriteAtlasHandler::ExecuteAtlasAction(const AtlasAction& atlasAction,
                                            std::shared_ptr<Engine::SpriteAtlasAsset> atlas) {
    if (atlasAction) {
        atlasAction(std::move(atlas));
    }
}
