// What the character-visual tests share: bundles served as the on-demand content with superstar
// models taken from bundles, the packed sample bundles, and the template an object was made from.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/ContentServer.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Files.h"

namespace VisualsTesting {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

inline void ServeOnDemand(ContentTesting::ContentServer& content, const Files& files) {
    content.WriteFolder("odb/1", files);
    auto* resources = OrvCore::OrvResourceManager::Instance();
    // The address routine run at start hands the bundle manager's address on: both name the test's server.
    OrvCore::OrvAssetBundleManager::Instance()->SetODBAssetBundleURL(content.Base("odb/1"));
    resources->ODBassetBundleBaseURL = content.Base("odb/1");
    resources->SetUsingAssetBundles(true, true);
}

// A bundle of the packed sample content, by name.
inline std::vector<std::uint8_t> SampleBundle(const std::string& name) {
    const auto path = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/odb/1001/Android" / name;
    return Engine::Files::ReadAllBytes(path.string());
}

inline std::string MadeFrom(const Engine::GameObject* o) {
    if (!o) {
        return "<none>";
    }
    const std::string suffix = "(Clone)";
    return o->name.ends_with(suffix) ? o->name.substr(0, o->name.size() - suffix.size()) : o->name;
}

} // namespace VisualsTesting
