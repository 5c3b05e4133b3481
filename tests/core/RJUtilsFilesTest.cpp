/*
 * Checks how RJUtils finds, reads and writes files, along with a few engine helpers kept beside
 * them. Two folder trees are in play: a packaged one, and an override tree under the persistent
 * path that wins when it holds the same relative name. A path is resolved first and read
 * afterwards, so a missing file shows up as an error at the read. The fixture redirects the global
 * streaming path into its own world and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <httplib.h>
#include <thread>

#include "core/RJUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gzip.h"
#include "engine/testing/World.h"
#include "support/Serving.h"

using namespace OrvCore;
namespace fs = std::filesystem;

namespace {
// A private persistent folder (from the test world) and a packaged-assets folder beside it.
class RJUtilsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RJUtils::ResetForTests();
        // The streaming path is global to the process, so TearDown needs the old value to put it
        // back for other tests.
        savedStreaming = Engine::Application::streamingAssetsPath();
        packaged = fs::path(world.persistentPath()) / "packaged";
        // Must be the folder RJUtils itself derives from the persistent path;
        // OverrideFolderComesFirst compares the two.
        overrides = fs::path(world.persistentPath()) / "Contents";
        fs::create_directories(packaged / "sub" / "deep");
        fs::create_directories(overrides / "sub");
        Engine::Application::SetStreamingAssetsPath(packaged.string());
    }
    void TearDown() override {
        Engine::Application::SetStreamingAssetsPath(savedStreaming);
        RJUtils::ResetForTests();
    }
    static void Put(const fs::path& path, const std::string& text) {
        Engine::Files::WriteAllText(path.string(), text);
    }

    // Built before SetUp and destroyed after TearDown, so its persistent path can be used in both.
    Engine::Testing::World world;
    std::string savedStreaming;
    fs::path packaged;
    fs::path overrides;
};
} // namespace

TEST_F(RJUtilsFiles, OverrideFolderComesFirst) {
    EXPECT_EQ(RJUtils::GetPersistentAssetsPath(), overrides.string());
    EXPECT_EQ(RJUtils::persistentDataPath, world.persistentPath())
        << "fetched from the platform when first needed";
    EXPECT_EQ(RJUtils::GetStreamingAssetsPath(), packaged.string());
    EXPECT_EQ(RJUtils::GetStreamingAssetsSubfolder("sub"), packaged.string() + "/sub");

    Put(packaged / "a.json", "packaged");
    EXPECT_EQ(RJUtils::GetStreamingAssetsFile("a.json"), packaged.string() + "/a.json");
    EXPECT_EQ(RJUtils::GetJsonFileContent("a.json"), "packaged");
    Put(overrides / "a.json", "downloaded");
    // Same name, new answer: the override is looked for at each call, so a file downloaded during
    // the run takes effect at once.
    EXPECT_EQ(RJUtils::GetStreamingAssetsFile("a.json"), overrides.string() + "/a.json");
    EXPECT_EQ(RJUtils::GetJsonFileContent("a.json"), "downloaded");
    Put(overrides / "sub" / "b.json", "b");
    EXPECT_EQ(RJUtils::GetStreamingAssetsFileInDirectory("sub", "b.json"),
              overrides.string() + "/sub/b.json");
    EXPECT_EQ(RJUtils::GetStreamingAssetsFile("none.json"), packaged.string() + "/none.json") << "not tested";
    EXPECT_THROW(RJUtils::GetJsonFileContent("none.json"), Engine::Files::IoError);
    // A file URL names one exact file and skips the override lookup, so the packaged text comes
    // back although a downloaded a.json exists.
    EXPECT_EQ(RJUtils::GetJsonLocalContent("file://" + (packaged / "a.json").string()), "packaged");
}

TEST_F(RJUtilsFiles, FilesInPathMergeBothTrees) {
    Put(packaged / "sub" / "a.json", "1");
    Put(packaged / "sub" / "b.json", "2");
    Put(packaged / "sub" / "c.txt", "3");
    Put(packaged / "sub" / "deep" / "d.json", "4");
    Put(overrides / "sub" / "b.json", "new");
    Put(overrides / "sub" / "e.json", "5");
    std::vector<std::string> files = RJUtils::GetFilesInPath("sub", "*.json");
    // The trees are merged by relative path and listed in the order of that path: b.json keeps its
    // place but points to the override, deep/d.json is found by recursion, and e.json exists in
    // the override alone.
    EXPECT_EQ(files, (std::vector<std::string>{
                         (packaged / "sub" / "a.json").string(),
                         (overrides / "sub" / "b.json").string(),
                         (packaged / "sub" / "deep" / "d.json").string(),
                         (overrides / "sub" / "e.json").string(),
                     }));
    EXPECT_EQ(RJUtils::GetFilesInPath("sub", "?.txt"),
              (std::vector<std::string>{(packaged / "sub" / "c.txt").string()}));
    fs::create_directories(packaged / "only");
    Put(packaged / "only" / "x.json", "x");
    EXPECT_EQ(RJUtils::GetFilesInPath("only", "*").size(), 1u) << "no override subfolder is fine";
}

TEST_F(RJUtilsFiles, WholeFileOperations) {
    std::string path = (fs::path(world.persistentPath()) / "f.txt").string();
    RJUtils::WriteFile(path, "caf\xc3\xa9");
    EXPECT_EQ(RJUtils::ReadFile(path), "caf\xc3\xa9");
    RJUtils::TruncateFile(path);
    EXPECT_EQ(RJUtils::ReadFile(path), "");
    const std::uint8_t bytes[] = {1, 2, 3};
    RJUtils::WriteData(path, bytes);
    EXPECT_EQ(RJUtils::ReadData(path), (std::vector<std::uint8_t>{1, 2, 3}));
    RJUtils::DeleteFile(path);
    // Deleting a file that is already gone is accepted without an error.
    RJUtils::DeleteFile(path);
    EXPECT_FALSE(Engine::Files::Exists(path));
    EXPECT_THROW(RJUtils::ReadFile(path), Engine::Files::IoError) << "a missing file raises";
    RJUtils::TruncateFile(path);
    EXPECT_TRUE(Engine::Files::Exists(path));
}

// A failed download must not come back as the file's text.
TEST_F(RJUtilsFiles, UrlReadRaisesOnAnErrorStatus) {
    httplib::Server server;
    server.Get("/table.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"rows\":[]}", "application/json");
    });
    // The error carries a readable body, which a reader that ignored the status would return as if
    // it were the table.
    server.Get("/gone.json", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("Service Unavailable", "text/plain");
    });
    // The system picks a free port, which has to be known before the base address is built.
    int port = server.bind_to_any_port("127.0.0.1");
    ::Testing::ServerThread serving(server);
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(RJUtils::GetJsonLocalContent(base + "/table.json"), "{\"rows\":[]}");
    EXPECT_EQ(RJUtils::GetAndroidFileContents(base + "/table.json"), "{\"rows\":[]}");
    EXPECT_THROW(RJUtils::getJsonTextFromWWW(base + "/gone.json"), Engine::Files::IoError);
    EXPECT_THROW(RJUtils::GetJsonLocalContent(base + "/missing.json"), Engine::Files::IoError);
    serving.Stop();
}

TEST_F(RJUtilsFiles, GzipRoundTripAndRefusal) {
    std::string text = "{\"save\":\"caf\xc3\xa9\",\"n\":[1,2,3]}";
    std::vector<std::uint8_t> packed = RJUtils::Zip(text);
    EXPECT_EQ(RJUtils::Unzip(packed), text);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(RJUtils::UnzipToBytes(RJUtils::Zip(bytes)), bytes);
    EXPECT_EQ(RJUtils::Unzip(RJUtils::Zip(std::string_view())), "");
    // Plain text starts with 0x7B here and not with the gzip mark 0x1F 0x8B, so it is refused
    // instead of being passed through.
    EXPECT_THROW(RJUtils::Unzip(bytes), Engine::Gzip::GzipError);
}

TEST_F(RJUtilsFiles, AMovieIsPlayedOnBlackToFillTheScreenUntilAnyInput) {
    RJUtils::PlayedMovies().clear();
    RJUtils::PlayMovie("intro.mp4");
    RJUtils::PlayMovie("outro.mp4");
    // A copy, because PlayedMovies hands out the shared list itself. Clearing that list before the
    // ASSERT leaves it empty for other tests even if the size is wrong and the test stops there.
    const auto played = RJUtils::PlayedMovies();
    RJUtils::PlayedMovies().clear();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].movie, "intro.mp4");
    EXPECT_EQ(played[1].movie, "outro.mp4");
    EXPECT_EQ(played[0].backgroundColor, Engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(played[0].cancelOnInput);
    EXPECT_TRUE(played[0].aspectFill);
}

TEST_F(RJUtilsFiles, HierarchySearches) {
    auto* root = Engine::GameObject::Create("root");
    auto* a = Engine::GameObject::Create("a", root->transform());
    auto* target1 = Engine::GameObject::Create("target", a->transform());
    auto* b = Engine::GameObject::Create("b", root->transform());
    Engine::GameObject::Create("target", b->transform());
    b->SetActive(false);
    EXPECT_EQ(RJUtils::FindObjectInHierarchy(root, "root"), root);
    // Two objects are called target; the one under a is reached first because a was created before
    // b.
    EXPECT_EQ(RJUtils::FindObjectInHierarchy(root, "target"), target1) << "depth first, in child order";
    EXPECT_EQ(RJUtils::FindObjectInHierarchy(root, "b"), b) << "inactive objects count";
    EXPECT_EQ(RJUtils::FindObjectInHierarchy(root, "none"), nullptr);
    EXPECT_EQ(RJUtils::FindParentObjectInHierarchy(target1, "a"), a);
    EXPECT_EQ(RJUtils::FindParentObjectInHierarchy(target1, "target"), target1) << "starts at itself";
    // The climb ends at the object without a parent before comparing its name, so root is not
    // found from below.
    EXPECT_EQ(RJUtils::FindParentObjectInHierarchy(target1, "root"), nullptr) << "the top is never tested";
}
