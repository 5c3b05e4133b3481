// The layers of the source tree, read from the include lines: the engine knows nothing of the
// game, core/ (the base of the game) knows only the engine and itself, the UI kit and the server
// client know only those two, and so up the tiers to the composition root; the development server
// shares nothing of the client but the engine and the wire's vocabulary.
#include <gtest/gtest.h>

#include <algorithm>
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

// The tiers of src/'s top-level folders, and inside the model and the feature tiers the order of
// their folders: a file may include its own folder, the folders before it in its tier and every
// lower tier. A folder that is not in the table has no place yet and may include nothing above
// the services (the scan lists it).
enum Tier { kEngine, kCore, kKits, kContent, kModel, kServices, kFeatures, kRoot };

struct Place {
    Tier tier;
    int rank; // the order inside the model and the feature tiers; 0 elsewhere
};

// The orders inside the two tiers that hold several folders, lowest first.
constexpr std::array<const char*, 5> kModelOrder = {"gear", "battle", "characters", "crew", "session"};
constexpr std::array<const char*, 17> kFeatureOrder = {
    "navigation", "loot",     "campaign", "store",   "social",  "city",    "roster",  "factions", "fightcard",
    "events",     "collapse", "teams",    "classic", "modes",   "tutorial", "startup", "home",
};

const std::map<std::string, Place, std::less<>>& Places() {
    static const std::map<std::string, Place, std::less<>> places = [] {
        std::map<std::string, Place, std::less<>> out = {
            {"engine", {kEngine, 0}}, {"core", {kCore, 0}},         {"ui", {kKits, 0}},
            {"server", {kKits, 0}},   {"content", {kContent, 0}},   {"services", {kServices, 0}},
            {"game", {kRoot, 0}},
        };
        for (std::size_t i = 0; i < kModelOrder.size(); ++i) {
            out.emplace(kModelOrder[i], Place{kModel, int(i)});
        }
        for (std::size_t i = 0; i < kFeatureOrder.size(); ++i) {
            out.emplace(kFeatureOrder[i], Place{kFeatures, int(i)});
        }
        return out;
    }();
    return places;
}

std::string TopFolder(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

const Place* PlaceOf(std::string_view folder) {
    const auto it = Places().find(folder);
    return it == Places().end() ? nullptr : &it->second;
}

Tier TierOf(std::string_view folder) {
    const Place* place = PlaceOf(folder);
    return place ? place->tier : kFeatures;
}

// Whether a file of folder `from` may include a file of folder `to`.
bool MayInclude(const std::string& from, const std::string& to) {
    if (from == to) {
        return true;
    }
    const Place* a = PlaceOf(from);
    const Place* b = PlaceOf(to);
    if (!b) {
        return false;
    }
    // An unplaced folder stands with the features but before none of them.
    const Place fromPlace = a ? *a : Place{kFeatures, -1};
    if (fromPlace.tier != b->tier) {
        return b->tier < fromPlace.tier;
    }
    return (fromPlace.tier == kModel || fromPlace.tier == kFeatures) && b->rank < fromPlace.rank;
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

// The includes under <root> (a tree laid out as src/) that name a file of a folder the table does
// not let its file reach; an include that names no file under the root (a generated or a tool's
// header) is not the table's.
std::vector<Include> UpwardIn(const fs::path& root) {
    std::vector<Include> out;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) {
            continue;
        }
        for (Include& i : QuotedIncludes(entry.path().filename().string(), root)) {
            if (!fs::exists(root / i.target)) {
                continue;
            }
            if (!MayInclude(TopFolder(i.file), TopFolder(i.target))) {
                out.push_back(std::move(i));
            }
        }
    }
    return out;
}

const std::vector<Include>& Upward() {
    static const std::vector<Include> upward = UpwardIn(Src());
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
    for (const auto& [folder, place] : Places()) {
        files += place.tier == tier && fs::exists(Src() / folder) ? 1 : 0;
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
        {"ui", "core", true},          {"ui", "server", false},        {"server", "ui", false},
        {"content", "ui", true},       {"content", "session", false},  {"battle", "services", false},
        {"services", "battle", true},  {"services", "home", false},    {"home", "game", false},
        {"game", "home", true},        {"core", "ui", false},          {"engine", "core", false},
        // Inside the model: the player's state holds the characters, gear and crew.
        {"session", "characters", true}, {"characters", "session", false}, {"gear", "battle", false},
        {"battle", "gear", true},      {"crew", "characters", true},   {"characters", "crew", false},
        // Inside the features: the navigation hub lowest, the tutorial and the home on top.
        {"home", "tutorial", true},    {"tutorial", "home", false},    {"store", "navigation", true},
        {"navigation", "store", false}, {"roster", "store", true},     {"store", "roster", false},
        {"modes", "teams", true},      {"teams", "modes", false},      {"tutorial", "modes", true},
        // A folder without a place reaches the tiers below the features, and nothing of them.
        {"newfeature", "services", true}, {"newfeature", "campaign", false}, {"campaign", "newfeature", false},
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

// The scan finds an include against the order inside a tier, and only those: a small tree where
// the gear names the session and the navigation hub names the store, beside includes in order.
TEST(Layering, TheScanRefusesAnIncludeAgainstTheOrderInsideATier) {
    const fs::path root = fs::path(QUILLFEN_SOURCE_DIR) / "tests" / "fixtures" / "layering" / "src";
    std::vector<std::string> found;
    for (const Include& i : UpwardIn(root)) {
        found.push_back(i.file + " -> " + i.target);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "gear/Part.h -> session/Player.h",
                         "navigation/Bar.cpp -> store/Shop.h",
                     }));
}

// Every folder of src/ has its place in the table, so that a new folder is put in an order on
// purpose rather than left to include whatever it likes.
TEST(Layering, EveryFolderOfTheSourceTreeHasAPlace) {
    for (const auto& entry : fs::directory_iterator(Src())) {
        if (entry.is_directory()) {
            EXPECT_NE(PlaceOf(entry.path().filename().string()), nullptr)
                << entry.path().filename() << " has no place in the layer table";
        }
    }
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
