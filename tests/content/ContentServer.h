// A devserver whose content tree is made by the test: bundle folders with their manifests,
// rewritable while it runs.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "support/TestDevserver.h"

namespace ContentTesting {

class ContentServer {
public:
    ContentServer() : dir_(MakeDir()), server_(Options(dir_)) {}
    ~ContentServer() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Writes the bundles (name -> file bytes) and their manifest into content/<folder>/Android/.
    void WriteFolder(const std::string& folder,
                     const std::map<std::string, std::vector<std::uint8_t>>& bundles) {
        Engine::AssetBundleManifest manifest;
        auto root = dir_ / "content" / folder / "Android";
        for (const auto& [name, bytes] : bundles) {
            manifest.bundles[name] = {Engine::Hash128::Of(bytes), bytes.size(), {}, {}};
            Write(root / name, bytes);
        }
        Write(root / "Android",
              Engine::AssetBundle::Pack("Android", {{"assetbundlemanifest.manifest",
                                                     Engine::AssetKind::Manifest, manifest.ToJson()}}));
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        Write(dir_ / "content" / relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // The base of a folder, as the version file would give it ("http://.../content/odb/1/").
    std::string Base(const std::string& folder) const { return server_.Url() + "/content/" + folder + "/"; }
    Testing::TestDevserver& server() { return server_; }

private:
    static std::filesystem::path MakeDir() {
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() / ("quillfen-content-" + std::to_string(rd()));
        std::filesystem::create_directories(dir / "content");
        return dir;
    }
    static Devserver::ServerOptions Options(const std::filesystem::path& dir) {
        Devserver::ServerOptions o = Testing::TestDevserver::DefaultOptions();
        o.dataDir = dir;
        o.logRequests = false;
        return o;
    }
    static void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        Engine::Files::WriteAllBytes(file.string(), bytes);
    }

    std::filesystem::path dir_;
    Testing::TestDevserver server_;
};

// Steps frames, letting real time pass for the network, until done holds; false after seconds.
inline bool Pump(Engine::Testing::World& world, const std::function<bool()>& done, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        world.Step();
        // Real time passes for the network until a reply is ready.
        Engine::Http::WaitForCompletion(0.001);
    }
    return true;
}

} // namespace ContentTesting
