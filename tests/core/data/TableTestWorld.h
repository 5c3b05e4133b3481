// A test world with what the table loading talks to: the session (tables from the zip), the
// downloader's message popup and the loading manager, on one persistent root object.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/BlueprintPacker.h"
#include "core/data/DataTables.h"
#include "core/data/LoadingManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Scene.h"
#include "engine/testing/World.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/SessionManager.h"

namespace TableTest {

struct TableWorld {
    Engine::Testing::World world;
    Engine::GameObject* root = nullptr;
    SessionManager* session = nullptr;
    OrvCore::LoadingManager* loading = nullptr;
    OrvCore::QFAssetBundleDownloader* downloader = nullptr;

    explicit TableWorld(bool withDownloader = true) {
        OrvCore::DataTables::ResetFailures();
        root = Engine::GameObject::Create("PersistentManagers");
        Engine::DontDestroyOnLoad(root);
        session = root->AddComponent<SessionManager>();
        session->session = std::make_unique<Session>();
        session->UseZipBlueprints = true;
        loading = root->AddComponent<OrvCore::LoadingManager>();
        if (withDownloader) {
            downloader = root->AddComponent<OrvCore::QFAssetBundleDownloader>();
        }
        GameSegmentationManager::Destroy();
        GameSegmentationManager::Instance().IsReady = true;
    }
    ~TableWorld() {
        // Tables are process-wide: leave them unloaded for the next test.
        loading->UnloadAll();
        GameSegmentationManager::Destroy();
    }

    // Packs folder as the blueprint zip and the localisation zip the session reads.
    void UseBlueprintFolder(const std::string& folder) {
        const std::string zip = world.persistentPath() + "/blueprints.zip";
        OrvCore::BlueprintPacker::Pack(folder, zip);
        session->blueprintZipPath = zip;
        session->localizationZipPath = zip;
    }
    // A blueprint zip made of the given (file name, text) pairs, after the files of folder when
    // one is given (a pair replaces the folder's file of the same name; an empty text for a name
    // in remove leaves it out).
    void UseBlueprintFiles(const std::vector<std::pair<std::string, std::string>>& files,
                           const std::string& folder = {}, const std::vector<std::string>& remove = {}) {
        Engine::Zip::Entries entries;
        if (!folder.empty()) {
            for (auto& [name, text] : OrvCore::BlueprintPacker::Collect(folder)) {
                bool replaced = std::find(remove.begin(), remove.end(), name.substr(11)) != remove.end();
                for (const auto& f : files) {
                    replaced = replaced || "blueprints/" + f.first == name;
                }
                if (!replaced) {
                    entries.emplace_back(name, text);
                }
            }
        }
        for (const auto& [name, text] : files) {
            entries.emplace_back("blueprints/" + name, text);
        }
        const std::string zip = world.persistentPath() + "/blueprints.zip";
        Engine::Zip::Write(zip, entries);
        session->blueprintZipPath = zip;
        session->localizationZipPath = zip;
        session->UnloadBlueprint();
    }

    std::vector<std::string> MessageBodies() const {
        std::vector<std::string> out;
        if (downloader) {
            for (const auto& m : downloader->Messages()) {
                out.push_back(m.title + "|" + m.body + "|" + m.buttonText);
            }
        }
        return out;
    }
};

inline std::string RepoBlueprints() {
    std::string path = QUILLFEN_SOURCE_DIR;
    path += "/data/blueprints";
    return path;
}

} // namespace TableTest
