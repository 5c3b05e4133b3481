/*
 * Checks that TextAssets::List and TextAssets::Exists agree about files on disk and texts
 * registered in memory. The fixture points the resource folder at a temporary tree, and the test
 * fills it, lists it and asks Exists about the names. Folder and registrations are shared state,
 * so both are undone afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/TextAssets.h"

using namespace Engine;

namespace {

class TextAssetsList : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("quillfen-texts-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
        // Write does not make folders, so both levels it writes to are created here.
        std::filesystem::create_directories(root / "Languages" / "Nested");
        TextAssets::SetFolder(root.string());
    }
    void TearDown() override {
        TextAssets::SetFolder(saved);
        TextAssets::UnregisterAll();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path) { std::ofstream(root / path) << "x"; }

    // Read when the fixture is constructed, which is before SetUp changes the folder, so TearDown
    // can restore it.
    const std::string saved = TextAssets::Folder();
    std::filesystem::path root;
};

// The listing names what Exists finds, from files and registered texts alike, and nothing below.
TEST_F(TextAssetsList, NamesWhatExistsFinds) {
    Write("Languages/EN_General.xml");
    Write("Languages/DE_General.json");
    Write("Languages/FR_General");
    Write("Languages/IT_General.bak");
    Write("Languages/Nested/ES_General.xml");
    TextAssets::Register("Languages/PL_General", "<x/>");
    TextAssets::Register("Languages/Deeper/NL_General", "<x/>");
    TextAssets::Register("Other/PT_General", "<x/>");

    const std::vector<std::string> listed = TextAssets::List("Languages");
    // An .xml or .json file is listed twice, with and without its extension; the .bak file appears
    // only under its full name, so IT_General alone does not exist.
    const std::vector<std::string> expected = {
        "Languages/DE_General",      "Languages/DE_General.json", "Languages/EN_General",
        "Languages/EN_General.xml",  "Languages/FR_General",      "Languages/IT_General.bak",
        "Languages/PL_General",
    };
    EXPECT_EQ(listed, expected);
    for (const std::string& path : listed) {
        EXPECT_TRUE(TextAssets::Exists(path)) << path;
    }
    for (const char* absent : {"Languages/IT_General", "Languages/ES_General", "Languages/Nested"}) {
        EXPECT_FALSE(TextAssets::Exists(absent)) << absent;
    }
    EXPECT_EQ(TextAssets::List("Languages/"), expected);
    EXPECT_TRUE(TextAssets::List("Missing").empty());
    EXPECT_TRUE(TextAssets::List("../").empty()) << "a listing never leaves the resource folder";
}

} // namespace
