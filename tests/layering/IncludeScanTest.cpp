// The layers of the source tree, read from the include lines: the engine knows nothing of the
// game, core/ (the base of the game) knows only the engine and itself, the UI kit and the server
// client know only those two, and so up the tiers to the composition root; the development server
// shares nothing of the client but the engine and the wire's vocabulary.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file; // relative to the scanned root
    int line;
    std::string target;
};

fs::path Src() {
    return fs::path(QUILLFEN_SOURCE_DIR) / "src";
}

fs::path Tools() {
    return fs::path(QUILLFEN_SOURCE_DIR) / "tools";
}

// The target of a line `#include "target"` (blanks allowed around the hash), else empty.
std::string QuotedTarget(std::string_view line) {
    auto skipBlanks = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (line.empty() || line.front() != '#') {
        return {};
    }
    line.remove_prefix(1);
    skipBlanks();
    if (line.rfind("include", 0) != 0) {
        return {};
    }
    line.remove_prefix(7);
    skipBlanks();
    if (line.empty() || line.front() != '"') {
        return {};
    }
    line.remove_prefix(1);
    const std::size_t end = line.find('"');
    return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

// Every quoted include of the headers and sources under <root>/<folder>; angle-bracket includes
// are the system's and the libraries'.
std::vector<Include> QuotedIncludes(const std::string& folder, const fs::path& root = Src()) {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            if (std::string target = QuotedTarget(text); !target.empty()) {
                // A name beside the including file counts as that folder's.
                const fs::path beside = entry.path().parent_path() / target;
                if (target.find('/') == std::string::npos && fs::exists(beside)) {
                    target = fs::relative(beside, root).generic_string();
                }
                out.push_back({fs::relative(entry.path(), root).generic_string(), number, std::move(target)});
            }
        }
    }
    return out;
}

bool Within(const std::string& target, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        if (target.rfind(std::string(folder) + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

// Every quoted include under src/<folder> names a file of one of the allowed folders.
void ExpectIncludesOnly(const std::string& folder, std::initializer_list<const char*> allowed) {
    const auto includes = QuotedIncludes(folder);
    ASSERT_FALSE(includes.empty());
    for (const Include& i : includes) {
        EXPECT_TRUE(Within(i.target, allowed)) << i.file << ":" << i.line << " includes " << i.target;
    }
}

} // namespace

TEST(Layering, TheEngineIncludesNothingOfTheGame) {
    ExpectIncludesOnly("engine", {"engine"});
}

// Every quoted include under src/<folder> names no file of the refused folders.
void ExpectIncludesNone(const std::string& folder, std::initializer_list<const char*> refused) {
    const auto includes = QuotedIncludes(folder);
    ASSERT_FALSE(includes.empty());
    for (const Include& i : includes) {
        EXPECT_FALSE(Within(i.target, refused)) << i.file << ":" << i.line << " includes " << i.target;
    }
}

// Every engine file sits in one of the engine's parts; the precompiled header alone stays on top.
TEST(Layering, TheEngineIsGroupedIntoItsParts) {
    for (const auto& entry : fs::directory_iterator(Src() / "engine")) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(entry.path().filename(), "Pch.h") << entry.path().filename() << " is outside the parts";
        }
    }
}

// The utilities (JSON, text, dates, logging) stand below the platform wrappers, the built-in
// components and the canvas, and the object model needs neither the platform nor the canvas.
TEST(Layering, TheEngineUtilitiesAndObjectModelStandBelowThePlatformAndTheCanvas) {
    ExpectIncludesNone("engine/util",
                       {"engine/platform", "engine/components", "engine/ui", "engine/testing"});
    ExpectIncludesNone("engine/objects", {"engine/platform", "engine/ui", "engine/testing"});
}

// What core/ needs of the game comes through interfaces of core/ that the game implements.
TEST(Layering, CoreIncludesOnlyTheEngineAndItself) {
    ExpectIncludesOnly("core", {"engine", "core"});
}

TEST(Layering, TheDevserverSharesOnlyTheEngineAndTheWireVocabulary) {
    const auto includes = QuotedIncludes("devserver", Tools());
    ASSERT_FALSE(includes.empty());
    bool usesVocabulary = false;
    for (const Include& i : includes) {
        // The conversion and pull arithmetic is part of the wire contract: the server charges
        // what the client shows.
        const bool vocabulary =
            i.target == "server/bus/WireVocabulary.h" || i.target == "server/bus/ConversionPrice.h" ||
            i.target == "server/bus/GachaPullPrice.h";
        usesVocabulary = usesVocabulary || vocabulary;
        EXPECT_TRUE(vocabulary || Within(i.target, {"engine", "devserver"}))
            << i.file << ":" << i.line << " includes " << i.target;
    }
    EXPECT_TRUE(usesVocabulary);
}

namespace {

// The tiers of src/'s top-level folders. A file may include its own folder and any folder of a
// lower tier; the model tier and the features also include each other. A folder not listed is a
// feature.
enum Tier { kEngine, kCore, kKits, kContent, kModel, kServices, kFeatures, kRoot };

const std::map<std::string, Tier, std::less<>>& Tiers() {
    static const std::map<std::string, Tier, std::less<>> tiers = {
        {"engine", kEngine},      {"core", kCore},         {"ui", kKits},         {"server", kKits},
        {"content", kContent},    {"session", kModel},     {"characters", kModel}, {"gear", kModel},
        {"crew", kModel},         {"battle", kModel},      {"services", kServices}, {"modes", kFeatures},
        {"campaign", kFeatures},  {"teams", kFeatures},    {"navigation", kFeatures}, {"home", kFeatures}, {"tutorial", kFeatures},
        {"events", kFeatures},    {"store", kFeatures},    {"loot", kFeatures},   {"roster", kFeatures},
        {"social", kFeatures},    {"factions", kFeatures}, {"city", kFeatures},   {"fightcard", kFeatures},
        {"collapse", kFeatures},  {"classic", kFeatures},  {"startup", kFeatures}, {"game", kRoot},
    };
    return tiers;
}

std::string TopFolder(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

Tier TierOf(std::string_view folder) {
    const auto it = Tiers().find(folder);
    return it == Tiers().end() ? kFeatures : it->second;
}

bool Among(Tier tier) {
    return tier == kModel || tier == kFeatures;
}

// Whether a file of folder `from` may include a file of folder `to`.
bool MayInclude(const std::string& from, const std::string& to) {
    if (from == to) {
        return true;
    }
    const Tier a = TierOf(from);
    const Tier b = TierOf(to);
    return b < a || (a == b && Among(a));
}

// An include the table refuses but the code keeps, with the reason it stays.
struct Allowed {
    const char* file;   // relative to src/
    const char* target; // as written, relative to src/
    const char* reason;
};

// Every exception to the table. Keep it short: an entry needs a reason, and a list that grows
// says the table is wrong.
constexpr std::array<Allowed, 0> kAllowList{};

bool IsAllowed(const Include& i) {
    for (const Allowed& a : kAllowList) {
        if (i.file == a.file && i.target == a.target) {
            return true;
        }
    }
    return false;
}

// The includes under src/ that name a file of a folder the table does not let its file reach; an
// include that names no file under src/ (a generated or a tool's header) is not the table's.
const std::vector<Include>& Upward() {
    static const std::vector<Include> upward = [] {
    std::vector<Include> out;
    for (const auto& entry : fs::directory_iterator(Src())) {
        if (!entry.is_directory()) {
            continue;
        }
        for (Include& i : QuotedIncludes(entry.path().filename().string())) {
            if (!fs::exists(Src() / i.target)) {
                continue;
            }
            if (!MayInclude(TopFolder(i.file), TopFolder(i.target))) {
                out.push_back(std::move(i));
            }
        }
    }
    return out;
    }();
    return upward;
}

// Every include under the folders of `tier` keeps to the table, or is on the allow-list.
void ExpectTierKeepsToTheTable(Tier tier) {
    int files = 0;
    for (const Include& i : Upward()) {
        if (TierOf(TopFolder(i.file)) == tier && !IsAllowed(i)) {
            ADD_FAILURE() << i.file << ":" << i.line << " includes " << i.target << " ("
                          << TopFolder(i.file) << " may not reach " << TopFolder(i.target) << ")";
        }
    }
    for (const auto& [folder, t] : Tiers()) {
        files += t == tier && fs::exists(Src() / folder) ? 1 : 0;
    }
    EXPECT_GT(files, 0) << "no folder of this tier is under src/";
}

} // namespace

// The table itself: the tiers point one way.
TEST(Layering, TheTablePointsOneWay) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"ui", "core", true},         {"ui", "server", false},      {"server", "ui", false},
        {"content", "ui", true},      {"content", "session", false}, {"session", "characters", true},
        {"battle", "services", false}, {"services", "battle", true}, {"services", "home", false},
        {"home", "tutorial", true},  {"tutorial", "home", true},  {"newfeature", "campaign", true},
        {"home", "game", false},      {"game", "home", true},      {"core", "ui", false},
        {"engine", "core", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    }
}

TEST(Layering, TheUiKitAndTheServerClientIncludeOnlyTheEngineAndCore) {
    ExpectTierKeepsToTheTable(kKits);
}

TEST(Layering, ContentIncludesOnlyTheTiersBelowIt) {
    ExpectTierKeepsToTheTable(kContent);
}

TEST(Layering, TheModelIncludesOnlyTheTiersBelowItAndItself) {
    ExpectTierKeepsToTheTable(kModel);
}

TEST(Layering, ServicesIncludeOnlyTheTiersBelowThem) {
    ExpectTierKeepsToTheTable(kServices);
}

// Features include each other and every tier below, but not the composition root.
TEST(Layering, FeaturesIncludeOnlyTheTiersBelowThemAndEachOther) {
    ExpectTierKeepsToTheTable(kFeatures);
}

// An allow-list entry names an include that is still there and still against the table.
TEST(Layering, EveryAllowListEntryIsStillNeeded) {
    const std::vector<Include>& upward = Upward();
    for (const Allowed& a : kAllowList) {
        EXPECT_NE(std::string(a.reason), "") << a.file << " -> " << a.target << " gives no reason";
        bool found = false;
        for (const Include& i : upward) {
            found = found || (i.file == a.file && i.target == a.target);
        }
        EXPECT_TRUE(found) << a.file << " -> " << a.target << " is no longer an upward include";
    }
}

// The bar: how many includes point up or sideways, against the allow-list's size.
TEST(Layering, UpwardIncludesAreOnlyTheAllowedOnes) {
    const std::size_t upward = Upward().size();
    std::printf("upward includes: %zu (allowed: %zu)\n", upward, kAllowList.size());
    ::testing::Test::RecordProperty("upward_includes", int(upward));
    EXPECT_EQ(upward, kAllowList.size());
}
