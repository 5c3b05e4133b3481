// mkbundle: packs a folder tree into bundle files and their manifests.
//
//   mkbundle SOURCE OUTPUT
//
// SOURCE/layout.json lists the folders to pack: {"folders": [{"source": "main", "output": "Android"}]}.
// Inside a source folder every directory that holds an "assets" directory is one bundle, named by
// its path below the source folder; its files are its assets, at their lower-case paths. An
// optional "deps.txt" beside "assets" names the bundles it depends on, one a line. Each output
// folder gets the bundle files and the manifest bundle "Android". Files are replaced only when
// their content changes, and bundles no longer in the source are removed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Bundle.h"
#include "engine/Json.h"

namespace fs = std::filesystem;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure("cannot read " + path.string());
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes through a temporary file and a rename, and only when the bytes differ, so that two
// builds packing the same tree at once never see a half-written file.
void WriteIfChanged(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        std::string old = ReadFile(path);
        if (old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin())) {
            return;
        }
    }
    fs::create_directories(path.parent_path());
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw Failure("cannot write " + temp.string());
        }
    }
    fs::rename(temp, path);
}

struct Bundle {
    std::string name;
    fs::path dir;
};

std::vector<Bundle> FindBundles(const fs::path& sourceFolder) {
    std::vector<Bundle> bundles;
    for (auto it = fs::recursive_directory_iterator(sourceFolder); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_directory() && fs::is_directory(it->path() / "assets")) {
            std::string name = fs::relative(it->path(), sourceFolder).generic_string();
            if (!Engine::IsValidBundleName(name)) {
                throw Failure("bad bundle name \"" + name +
                              "\" (lower-case letters, digits and \"_ ./-\" only)");
            }
            bundles.push_back({name, it->path()});
            it.disable_recursion_pending();
        }
    }
    std::sort(bundles.begin(), bundles.end(),
              [](const Bundle& a, const Bundle& b) { return a.name < b.name; });
    return bundles;
}

std::vector<Engine::AssetBundle::PackEntry> Assets(const Bundle& bundle) {
    std::vector<Engine::AssetBundle::PackEntry> entries;
    for (const auto& file : fs::recursive_directory_iterator(bundle.dir / "assets")) {
        if (!file.is_regular_file()) {
            continue;
        }
        std::string path = Engine::AsciiLower(fs::relative(file.path(), bundle.dir).generic_string());
        auto kind = Engine::AssetKindForExtension(file.path().extension().string());
        if (!kind) {
            throw Failure(bundle.name + ": no asset kind for " + path);
        }
        entries.push_back({path, *kind, ReadFile(file.path())});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].path == entries[i - 1].path) {
            throw Failure(bundle.name + ": two assets at " + entries[i].path);
        }
    }
    return entries;
}

std::vector<std::string> Dependencies(const Bundle& bundle) {
    std::vector<std::string> deps;
    fs::path file = bundle.dir / "deps.txt";
    if (!fs::exists(file)) {
        return deps;
    }
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            deps.push_back(line);
        }
    }
    return deps;
}

void PackFolder(const fs::path& source, const fs::path& output) {
    Engine::AssetBundleManifest manifest;
    std::set<fs::path> written;
    for (const Bundle& bundle : FindBundles(source)) {
        auto entries = Assets(bundle);
        std::vector<std::uint8_t> bytes = Engine::AssetBundle::Pack(bundle.name, entries);
        Engine::AssetBundleManifest::Entry entry;
        entry.hash = Engine::Hash128::Of(bytes);
        entry.size = bytes.size();
        entry.dependencies = Dependencies(bundle);
        for (const auto& e : entries) {
            entry.assets.push_back(e.path);
        }
        manifest.bundles.emplace(bundle.name, std::move(entry));
        fs::path file = output / bundle.name;
        WriteIfChanged(file, bytes);
        written.insert(file);
    }
    for (const auto& [name, entry] : manifest.bundles) {
        for (const std::string& dep : entry.dependencies) {
            if (!manifest.Find(dep)) {
                throw Failure(name + " depends on the unknown bundle " + dep);
            }
        }
    }
    std::string text = manifest.ToJson();
    auto manifestBytes = Engine::AssetBundle::Pack(
        "Android", {{"assetbundlemanifest.manifest", Engine::AssetKind::Manifest, text}});
    WriteIfChanged(output / "Android", manifestBytes);
    written.insert(output / "Android");
    // Bundles that left the source leave the output too.
    std::vector<fs::path> stale;
    for (const auto& file : fs::recursive_directory_iterator(output)) {
        if (file.is_regular_file() && !written.contains(file.path()) &&
            file.path().string().find(".tmp") == std::string::npos) {
            stale.push_back(file.path());
        }
    }
    for (const fs::path& file : stale) {
        fs::remove(file);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkbundle SOURCE OUTPUT\n";
        return 2;
    }
    try {
        const fs::path source = argv[1];
        const fs::path output = argv[2];
        Engine::Json::Value layout = Engine::Json::Parse(ReadFile(source / "layout.json"));
        for (const Engine::Json::Value& folder : layout.at("folders").as_array()) {
            std::string from(folder.at("source").as_string());
            std::string to(folder.at("output").as_string());
            PackFolder(source / from, output / to);
            std::cout << "packed " << from << " into " << (output / to).string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "mkbundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
