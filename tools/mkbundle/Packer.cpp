/*
 * Turns a source tree into output folders of packed asset bundles, each folder with a manifest of
 * its bundles' hashes, sizes, dependencies and assets. The work has two phases: layout.json is
 * read and every folder becomes a Plan held in memory, then the plans are written one after
 * another. Bad input found while planning throws PackError, so it stops the run before any output
 * file has changed. Sorted bundles and entries, along with writes that skip equal bytes, keep
 * repeated runs stable. The previous manifest in an output folder decides which old bundles are
 * removed.
 */
#include "mkbundle/Packer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "characters/visuals/VisualComponentTypes.h"
#include "city/CityODBManager.h"
#include "content/OrvPrefabManager.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "modes/racing/RacingComponentTypes.h"

namespace Mkbundle {

namespace fs = std::filesystem;

namespace {

// The name of the manifest bundle of every output folder.
constexpr const char* kManifestBundle = "Android";

// Marked noreturn because callers dereference a pointer or optional right after the check that
// calls this; control must never come back to them.
[[noreturn]] void Refuse(const fs::path& file, const std::string& why) {
    throw PackError(file.string() + ": " + why);
}

std::string ReadText(const fs::path& file) {
    try {
        return Engine::Files::ReadAllText(file.string());
    } catch (const Engine::Files::IoError& e) {
        throw PackError(e.what());
    }
}

struct Folder {
    std::string source; // as layout.json names them
    std::string output;
};

// A folder of the layout, relative to its root and staying inside it.
bool StaysInside(const std::string& relative) {
    // The path is judged after normalising, so "a/../b" counts as "b" and passes, while
    // "a/../../b" becomes "../b" and is refused. A plain "." passes and means the output folder
    // itself.
    const fs::path path(relative);
    // Root name and root directory are tested separately because on Windows a path may have one
    // without the other, as "C:x" and "\x" do.
    if (relative.empty() || path.has_root_name() || path.has_root_directory()) {
        return false;
    }
    for (const fs::path& part : path.lexically_normal()) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Whether one normalised folder is the other or lies inside it.
bool Overlap(const fs::path& a, const fs::path& b) {
    // Compares whole path components, not characters: "ui/menu" lies within "ui", but "uikit" does
    // not. The "." case needs its own answer because its single component would match no ordinary
    // folder name.
    auto within = [](const fs::path& outer, const fs::path& inner) {
        if (outer == ".") {
            return true;
        }
        auto o = outer.begin();
        auto i = inner.begin();
        for (; o != outer.end(); ++o, ++i) {
            if (i == inner.end() || *o != *i) {
                return false;
            }
        }
        return true;
    };
    return within(a, b) || within(b, a);
}

std::vector<Folder> ReadLayout(const fs::path& source) {
    const fs::path file = source / "layout.json";
    std::string error;
    auto doc = Engine::Json::TryParse(ReadText(file), &error);
    if (!doc) {
        Refuse(file, "not valid JSON: " + error);
    }
    const Engine::Json::Value* folders = doc->is_object() ? doc->as_object().if_contains("folders") : nullptr;
    if (!folders || !folders->is_array()) {
        Refuse(file, "no \"folders\" list");
    }
    std::vector<Folder> out;
    std::vector<fs::path> outputs;
    for (const Engine::Json::Value& item : folders->as_array()) {
        const Engine::Json::Object* o = item.is_object() ? &item.as_object() : nullptr;
        const Engine::Json::Value* from = o ? o->if_contains("source") : nullptr;
        const Engine::Json::Value* to = o ? o->if_contains("output") : nullptr;
        if (!from || !from->is_string() || !to || !to->is_string()) {
            Refuse(file, "each folder needs a \"source\" and an \"output\" text");
        }
        Folder folder{std::string(from->as_string()), std::string(to->as_string())};
        if (!StaysInside(folder.output)) {
            Refuse(file, "the output \"" + folder.output + "\" is not a folder inside the output folder");
        }
        const fs::path normal = fs::path(folder.output).lexically_normal();
        // Each output is compared with all the earlier ones, so every pair is checked once.
        // Separate folders matter because each gets its own manifest file and its own removal of
        // old bundles.
        for (const fs::path& other : outputs) {
            if (Overlap(normal, other)) {
                Refuse(file, "the outputs \"" + other.generic_string() + "\" and \"" + folder.output +
                                 "\" overlap; each folder needs its own");
            }
        }
        outputs.push_back(normal);
        out.push_back(std::move(folder));
    }
    return out;
}

struct Bundle {
    std::string name;
    fs::path dir;
};

// The bundles of a source folder: the directories holding an "assets" directory. A bundle inside
// another bundle's directory is refused: its files would be dropped or packed twice.
std::vector<Bundle> FindBundles(const fs::path& sourceFolder) {
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) {
        Refuse(sourceFolder, "no such source folder");
    }
    std::vector<Bundle> bundles;
    // An explicit iterator is used since disable_recursion_pending must be called on it. The walk
    // starts with the children of sourceFolder, so that folder is never a bundle itself.
    for (auto it = fs::recursive_directory_iterator(sourceFolder); it != fs::recursive_directory_iterator();
         ++it) {
        if (!it->is_directory() || !fs::is_directory(it->path() / "assets")) {
            continue;
        }
        // The bundle's name is its path below the source folder with forward slashes: a directory
        // ui/menu holding "assets" gives "ui/menu".
        std::string name = fs::relative(it->path(), sourceFolder).generic_string();
        if (!Engine::IsValidBundleName(name)) {
            Refuse(it->path(),
                   "bad bundle name \"" + name + "\" (lower-case letters, digits and \"_ ./-\" only)");
        }
        for (auto inner = fs::recursive_directory_iterator(it->path());
             inner != fs::recursive_directory_iterator(); ++inner) {
            if (!inner->is_directory()) {
                continue;
            }
            // The bundle's own assets tree is not searched, so a directory called "assets" deeper
            // inside it is plain content and no nested bundle.
            if (inner->path() == it->path() / "assets") {
                inner.disable_recursion_pending();
            } else if (fs::is_directory(inner->path() / "assets")) {
                Refuse(inner->path(), "a bundle inside the bundle \"" + name + "\"; bundles cannot nest");
            }
        }
        bundles.push_back({name, it->path()});
        // Without this the outer walk would enter the bundle's assets, and a content folder such
        // as assets/x/assets would make assets/x look like another bundle.
        it.disable_recursion_pending();
    }
    // Directory iteration has no guaranteed order; sorting makes the order of the plan independent
    // of the file system.
    std::sort(bundles.begin(), bundles.end(),
              [](const Bundle& a, const Bundle& b) { return a.name < b.name; });
    return bundles;
}

// Refuses an asset the game could not read: data that is not JSON, a template or scene that is
// not a template document of registered component types.
void CheckAsset(const fs::path& file, const std::string& assetPath, Engine::AssetKind kind,
                const std::string& bytes) {
    // Text is packed as it stands; the other kinds must at least parse as JSON before their own
    // checks below.
    if (kind == Engine::AssetKind::Text) {
        return;
    }
    std::string error;
    auto doc = Engine::Json::TryParse(bytes, &error);
    if (!doc) {
        Refuse(file, "not valid JSON: " + error);
    }
    try {
        if (kind == Engine::AssetKind::Template) {
            Engine::ComponentFactory::Validate(*doc, assetPath);
        } else if (kind == Engine::AssetKind::Scene) {
            const Engine::Json::Value* roots =
                doc->is_object() ? doc->as_object().if_contains("roots") : nullptr;
            if (!roots || !roots->is_array()) {
                Refuse(file, "a scene needs a \"roots\" list");
            }
            for (const Engine::Json::Value& root : roots->as_array()) {
                Engine::ComponentFactory::Validate(root, assetPath);
            }
        } else if (kind == Engine::AssetKind::Manifest &&
                   !Engine::AssetBundleManifest::FromJson(bytes, &error)) {
            Refuse(file, error);
        }
    } catch (const Engine::TemplateError& e) {
        // Validate reports a bad template by throwing; it is rethrown as a PackError that names
        // the source file.
        Refuse(file, e.what());
    }
}

std::vector<Engine::AssetBundle::PackEntry> Assets(const Bundle& bundle) {
    std::vector<Engine::AssetBundle::PackEntry> entries;
    std::map<std::string, fs::path> sources;
    for (const auto& file : fs::recursive_directory_iterator(bundle.dir / "assets")) {
        if (!file.is_regular_file()) {
            continue;
        }
        std::string path = Engine::AsciiLower(fs::relative(file.path(), bundle.dir).generic_string());
        auto kind = Engine::AssetKindForExtension(file.path().extension().string());
        if (!kind) {
            Refuse(file.path(),
                   "no asset kind for the extension \"" + file.path().extension().string() + "\"");
        }
        // emplace leaves an existing element alone, so on a clash "at" still points to the first
        // file and the message can name both.
        if (auto [at, fresh] = sources.emplace(path, file.path()); !fresh) {
            Refuse(file.path(), "two assets at " + path + " (also " + at->second.string() + ")");
        }
        std::string bytes = ReadText(file.path());
        CheckAsset(file.path(), path, *kind, bytes);
        entries.push_back({path, *kind, std::move(bytes)});
    }
    // The entry order goes into the packing, and the manifest hash is taken from the packed bytes,
    // so it must not depend on the order of the directory walk.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return entries;
}

// Reads one bundle name per line from deps.txt. Empty lines are skipped and a missing file means
// no dependencies; names are taken exactly as written, without trimming, and PlanFolder later
// looks them up.
std::vector<std::string> Dependencies(const Bundle& bundle) {
    std::vector<std::string> deps;
    const fs::path file = bundle.dir / "deps.txt";
    if (!fs::exists(file)) {
        return deps;
    }
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            deps.push_back(line);
        }
    }
    return deps;
}

// One output folder's files, made and checked in memory before any is written.
struct Plan {
    fs::path source;
    fs::path output;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files; // name below output
};

// Builds everything for one output folder without writing. Each bundle is packed, read back as a
// test and recorded in the manifest, which is itself packed as the last file.
Plan PlanFolder(const fs::path& source, const fs::path& output) {
    Plan plan{source, output, {}};
    Engine::AssetBundleManifest manifest;
    for (const Bundle& bundle : FindBundles(source)) {
        auto entries = Assets(bundle);
        std::vector<std::uint8_t> bytes = Engine::AssetBundle::Pack(bundle.name, entries);
        std::string why;
        if (!Engine::AssetBundle::FromBytes(bytes, &why)) {
            Refuse(bundle.dir, "the packed bundle does not read back: " + why);
        }
        Engine::AssetBundleManifest::Entry entry;
        // Hash and size describe the finished bundle bytes, so they must be taken before the bytes
        // are moved into the plan below.
        entry.hash = Engine::Hash128::Of(bytes);
        entry.size = bytes.size();
        entry.dependencies = Dependencies(bundle);
        for (const auto& e : entries) {
            entry.assets.push_back(e.path);
        }
        manifest.bundles.emplace(bundle.name, std::move(entry));
        plan.files.emplace_back(bundle.name, std::move(bytes));
    }
    // Runs after all bundles are known, because a bundle may depend on one that sorts after it.
    // The manifest covers this folder alone, so a dependency on a bundle of another layout folder
    // is refused.
    for (const auto& [name, entry] : manifest.bundles) {
        for (const std::string& dep : entry.dependencies) {
            if (!manifest.Find(dep)) {
                Refuse(source / name / "deps.txt", "depends on the unknown bundle " + dep);
            }
        }
    }
    plan.files.emplace_back(
        kManifestBundle,
        Engine::AssetBundle::Pack(kManifestBundle, {{"assetbundlemanifest.manifest",
                                                     Engine::AssetKind::Manifest, manifest.ToJson()}}));
    return plan;
}

// The bundles the folder's manifest listed when it was last packed; none without one.
std::optional<std::set<std::string>> PreviousBundles(const fs::path& output,
                                                     std::vector<std::string>& lines) {
    const fs::path file = output / kManifestBundle;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::set<std::string>{};
    }
    std::string why;
    std::shared_ptr<Engine::AssetBundleManifest> manifest;
    if (auto bundle = Engine::AssetBundle::FromFile(file.string(), &why)) {
        manifest = bundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
        bundle->Unload(false);
    }
    if (!manifest) {
        lines.push_back("warning: " + file.string() + " is not a manifest; no old bundle is removed");
        return std::nullopt;
    }
    std::set<std::string> names;
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        names.insert(name);
    }
    return names;
}

// Writes only when the bytes differ, so that an unchanged tree leaves every file as it was.
void WriteIfChanged(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    try {
        // The read happens only when a regular file is already there; a missing target goes
        // straight to the write.
        if (fs::is_regular_file(path, ec) && Engine::Files::ReadAllBytes(path.string()) == bytes) {
            return;
        }
        Engine::Files::WriteReplacing(path.string(), bytes);
    } catch (const Engine::Files::IoError& e) {
        throw PackError(e.what());
    }
}

// Removes a bundle file this packer wrote before, and the folders its name made that are empty now.
void RemoveOldBundle(const fs::path& output, const std::string& name) {
    // For the name "ui/menu/main" this deletes that file, then ui/menu and ui as long as each is
    // empty, and stops at the output folder.
    const fs::path file = output / name;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return;
    }
    // remove also returns false when the file is already gone; only a set error code counts as a
    // failure.
    if (!fs::remove(file, ec) && ec) {
        Refuse(file, "cannot remove the old bundle: " + ec.message());
    }
    // The has_relative_path test ends the climb at a root, whose parent is itself, should the path
    // never compare equal to output.
    for (fs::path folder = file.parent_path(); folder != output && folder.has_relative_path();
         folder = folder.parent_path()) {
        // A folder that still has content, or can't be checked or removed, just ends the climb;
        // leaving it behind is no error.
        if (!fs::is_empty(folder, ec) || ec || !fs::remove(folder, ec)) {
            break;
        }
    }
}

void WritePlan(const Plan& plan, std::vector<std::string>& lines) {
    // Bundles that left the source go first, so that a new bundle may take the place of an old
    // one's folder; the manifest is written last, after every bundle it lists.
    if (const auto previous = PreviousBundles(plan.output, lines)) {
        // Only names from the previous manifest are candidates, so other files in the output
        // folder stay. If "ui" was a bundle and "ui/menu" is now one, the file "ui" must go before
        // a folder of that name can be made.
        for (const std::string& name : *previous) {
            const bool kept = std::any_of(plan.files.begin(), plan.files.end(),
                                          [&](const auto& file) { return file.first == name; });
            if (!kept) {
                RemoveOldBundle(plan.output, name);
            }
        }
    }
    for (const auto& [name, bytes] : plan.files) {
        WriteIfChanged(plan.output / name, bytes);
    }
}

} // namespace

// Packs every folder of the layout and returns the report lines: any warnings, then one "packed"
// line per folder, in layout order.
std::vector<std::string> Pack(const fs::path& source, const fs::path& output) {
    // Templates may name the content, racing, character-visual and city components: the packer knows
    // the types the game knows.
    OrvCore::RegisterContentComponentTypes();
    ZUProto::RegisterRacingComponentTypes();
    RegisterCharacterVisualComponentTypes();
    CityPackage::RegisterType();
    // All plans are made before the first is written, so a refusal in the last folder leaves the
    // earlier ones untouched. The registrations above must come first, since planning validates
    // templates against the registered types.
    std::vector<Plan> plans;
    for (const Folder& folder : ReadLayout(source)) {
        plans.push_back(
            PlanFolder(source / folder.source, output / fs::path(folder.output).lexically_normal()));
    }
    std::vector<std::string> lines;
    for (const Plan& plan : plans) {
        WritePlan(plan, lines);
        lines.push_back("packed " + fs::relative(plan.source, source).generic_string() + " into " +
                        plan.output.string());
    }
    return lines;
}

} // namespace Mkbundle
