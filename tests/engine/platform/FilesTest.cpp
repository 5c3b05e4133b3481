/*
 * Exercises whole-file reads, writes and URL reads against real folders, a loopback HTTP server
 * and a disk that runs full on request. The tests that touch the disk work in a fresh folder from
 * UniqueDir and remove it as their last step, so they share no files. LocalServer answers with
 * content, a 404 page or a redirect, and ReadUrl is judged by what it makes of them. The last two
 * tests hold a FullDisk in an inner scope: inside it writes must fail and leave known content
 * behind, after it the same replacing write must succeed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <httplib.h>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "support/FullDisk.h"
#include "support/Serving.h"

using namespace Engine;

namespace {
// Two draws from random_device go into the name, so runs side by side do not meet in one folder.
// The folder exists on return, and the caller has to delete it.
std::filesystem::path UniqueDir() {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("quillfen-files-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A loopback HTTP server on a free port for the life of the test.
class LocalServer {
public:
    LocalServer() {
        server.Get("/ok.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"a\":1}", "application/json");
        });
        server.Get("/missing.json", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>Not Found</html>", "text/html");
        });
        server.Get("/moved.json",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok.json"); });
        // Binding picks the free port that Url later puts into its addresses, so it comes before
        // the serving thread is started.
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::make_unique<::Testing::ServerThread<httplib::Server>>(server);
    }
    // The thread object was built over server, so it has to go while server still exists;
    // declaring serving after server gives the same order.
    ~LocalServer() { serving.reset(); }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving;
};
} // namespace

TEST(Files, ReadsWritesAndDeletesWholeFiles) {
    auto dir = UniqueDir();
    std::string path = (dir / "a.bin").string();
    // The longer text goes first on purpose: a write that did not truncate would leave "second
    // longer text".
    Files::WriteAllText(path, "first, longer text");
    Files::WriteAllText(path, "second");
    EXPECT_EQ(Files::ReadAllText(path), "second") << "writing replaces the whole file";
    const std::uint8_t bytes[] = {0, 1, 255};
    Files::WriteAllBytes(path, bytes);
    EXPECT_EQ(Files::ReadAllBytes(path), (std::vector<std::uint8_t>{0, 1, 255}));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path));
    // Deleting a file that is already gone answers false and does not throw, unlike reading it.
    EXPECT_FALSE(Files::Delete(path));
    EXPECT_THROW(Files::ReadAllText(path), Files::IoError);
    std::filesystem::remove_all(dir);
}

// An error page must never come back as the file's content.
TEST(Files, UrlReadChecksTheTransferAndTheStatus) {
    LocalServer server;
    EXPECT_EQ(Files::ReadUrl(server.Url("/ok.json")), "{\"a\":1}");
    EXPECT_EQ(Files::ReadUrl(server.Url("/moved.json")), "{\"a\":1}");
    try {
        Files::ReadUrl(server.Url("/missing.json"));
        FAIL() << "a 404 was taken as content";
    } catch (const Files::IoError& e) {
        // The status has to appear in the message, so a caller can tell a refused page from a lost
        // transfer.
        EXPECT_NE(std::string(e.what()).find("HTTP 404"), std::string::npos) << e.what();
    }
    // Nothing is expected to listen on port 1, so here the transfer itself fails and there is no
    // status to check.
    EXPECT_THROW(Files::ReadUrl("http://127.0.0.1:1/none.json", 5), Files::IoError);
    EXPECT_THROW(Files::ReadUrl("ftp://127.0.0.1/x"), Files::IoError) << "only http, https and file";
}

TEST(Files, UrlReadOfFileUrls) {
    auto dir = UniqueDir();
    auto path = dir / "a.json";
    Files::WriteAllText(path.string(), "[1]");
    EXPECT_EQ(Files::ReadUrl("file://" + path.string()), "[1]");
    std::filesystem::remove(path);
    EXPECT_THROW(Files::ReadUrl("file://" + path.string()), Files::IoError);
    std::filesystem::remove_all(dir);
}

namespace {
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            names.push_back(std::filesystem::relative(entry.path(), dir).generic_string());
        }
    }
    // Directory iteration has no defined order; sorting lets callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// The stand-in full disk cuts a write in place short, as a real one does; a replacing write
// leaves the old file whole and no temporary behind.
TEST(Files, AFullDiskKeepsTheOldFileOfAReplacingWrite) {
    auto dir = UniqueDir();
    const std::string path = (dir / "blueprints.zip").string();
    const std::string old = "the old archive, whole";
    const std::string fresh(100, 'n');
    Files::WriteAllText(path, old);
    {
        ::Testing::FullDisk full(::Testing::FullDisk::For(dir.string()), 4);
        try {
            Files::WriteReplacing(path, fresh);
            FAIL() << "a full disk was taken as written";
        } catch (const Files::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ(Files::ReadAllText(path), old);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"blueprints.zip"}) << "no temporary is left";

        // Comes after the checks on the replacing write because it destroys the old text: of the
        // 100 bytes only the first 4 fit, which leaves "nnnn".
        EXPECT_THROW(Files::WriteAllText(path, fresh), Files::IoError);
        EXPECT_EQ(Files::ReadAllText(path), "nnnn") << "a write in place is cut where the disk filled";
    }
    Files::WriteReplacing(path, fresh);
    EXPECT_EQ(Files::ReadAllText(path), fresh);
    Files::WriteReplacing((dir / "new" / "folder" / "x.bin").string(), "x");
    EXPECT_EQ(Files::ReadAllText((dir / "new" / "folder" / "x.bin").string()), "x") << "its folder is made";
    std::filesystem::remove_all(dir);
}

// Files that belong together are all replaced or all kept.
TEST(Files, FilesWrittenTogetherAreKeptTogether) {
    auto dir = UniqueDir();
    const std::string zip = (dir / "a.zip").string(), etag = (dir / "a.etag").string();
    Files::WriteAllText(zip, "old zip");
    Files::WriteAllText(etag, "old tag");
    const std::string newZip = "new zip", newTag = "new tag";
    // The span only borrows the characters, so the strings passed in must be named variables that
    // outlive the write.
    auto bytes = [](const std::string& s) {
        return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    // With the disk full at the second file, the first could have been written without trouble; it
    // must still keep its old content.
    for (const std::string& fullAt : {zip, etag}) {
        SCOPED_TRACE(fullAt);
        ::Testing::FullDisk full(::Testing::FullDisk::For(fullAt));
        EXPECT_THROW(Files::WriteReplacing({{zip, bytes(newZip)}, {etag, bytes(newTag)}}), Files::IoError);
        EXPECT_EQ(Files::ReadAllText(zip), "old zip");
        EXPECT_EQ(Files::ReadAllText(etag), "old tag");
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"a.etag", "a.zip"}));
    }
    Files::WriteReplacing({{zip, bytes(newZip)}, {etag, bytes(newTag)}});
    EXPECT_EQ(Files::ReadAllText(zip), newZip);
    EXPECT_EQ(Files::ReadAllText(etag), newTag);
    std::filesystem::remove_all(dir);
}
