// The layers of the source tree, read from the include lines: the engine knows nothing of the
// game, core/ (the base of the game) knows only the engine and itself, and the development server
// shares nothing of the client but the engine and the wire's vocabulary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        const bool vocabulary = i.target == "server/bus/WireVocabulary.h";
        usesVocabulary = usesVocabulary || vocabulary;
        EXPECT_TRUE(vocabulary || Within(i.target, {"engine", "devserver"}))
            << i.file << ":" << i.line << " includes " << i.target;
    }
    EXPECT_TRUE(usesVocabulary);
}
