/*
 * Checks whole-file reads, writes and deletes in a scratch directory, and URL reads against a
 * loopback HTTP server and file addresses. Each test makes its own directory or server, so none
 * depends on another. Failed reads are expected as Files::IoError, while deleting a missing file
 * just answers false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <httplib.h>
#include <random>
#include <thread>

#include "engine/Files.h"

using namespace Engine;

namespace {
// Two random draws keep parallel runs apart; the caller removes the directory when done.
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
        // Binding before the thread starts means the port is known, and fixed, by the time Url is
        // called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Wait for the loop to run, so a test can request at once and the destructor stops a
        // server that is really listening.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // stop() makes the listening call return; joining first would wait forever.
    ~LocalServer() {
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};
} // namespace

TEST(Files, ReadsWritesAndDeletesWholeFiles) {
    auto dir = UniqueDir();
    std::string path = (dir / "a.bin").string();
    Files::WriteAllText(path, "first, longer text");
    // The second text is shorter on purpose: written over the first without truncation, it would
    // read "second longer text".
    Files::WriteAllText(path, "second");
    EXPECT_EQ(Files::ReadAllText(path), "second") << "writing replaces the whole file";
    // A zero and a high byte show that the data is not treated as text.
    const std::uint8_t bytes[] = {0, 1, 255};
    Files::WriteAllBytes(path, bytes);
    EXPECT_EQ(Files::ReadAllBytes(path), (std::vector<std::uint8_t>{0, 1, 255}));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Delete(path));
    EXPECT_THROW(Files::ReadAllText(path), Files::IoError);
    std::filesystem::remove_all(dir);
}

// An error page must never come back as the file's content.
TEST(Files, UrlReadChecksTheTransferAndTheStatus) {
    LocalServer server;
    EXPECT_EQ(Files::ReadUrl(server.Url("/ok.json")), "{\"a\":1}");
    // The redirect is followed, and the status that counts is that of the final answer.
    EXPECT_EQ(Files::ReadUrl(server.Url("/moved.json")), "{\"a\":1}");
    // Caught by hand, since the message must also name the status.
    try {
        Files::ReadUrl(server.Url("/missing.json"));
        FAIL() << "a 404 was taken as content";
    } catch (const Files::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("HTTP 404"), std::string::npos) << e.what();
    }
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
