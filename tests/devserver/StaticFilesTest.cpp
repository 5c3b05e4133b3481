/*
 * Checks how files below a data folder's content/ are resolved, typed and served. The first tests
 * call the file functions directly on a scratch folder that holds links, a pipe and a file
 * outside; the later ones send requests to a running devserver. Both levels expect the same rule:
 * a path yields a regular file inside content/ or nothing, which over HTTP is a 404 with an empty
 * body. The last test keeps that rule under a race, with a second thread swapping a folder while
 * requests run.
 */
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/StaticFiles.h"
#include "support/TestDevserver.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using DevserverTest::ScratchDir;

namespace {

// "Sun, 06 Nov 1994 08:49:37 GMT": A upper case, a lower case, 0 a digit.
bool LooksLikeHttpDate(const std::string& text) {
    // In the shape, A, a and 0 stand for kinds of character; everything else, including the
    // letters of GMT, must match exactly. "Sun, 6 Nov 1994 08:49:37 GMT" fails on length, because
    // the day needs two digits.
    const std::string shape = "Aaa, 00 Aaa 0000 00:00:00 GMT";
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        // The character functions of the C library are undefined for negative values, which a
        // plain char may hold.
        const auto c = static_cast<unsigned char>(text[i]);
        const bool ok = shape[i] == 'A'   ? std::isupper(c)
                        : shape[i] == 'a' ? std::islower(c)
                        : shape[i] == '0' ? std::isdigit(c)
                                          : text[i] == shape[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

// A data folder with files inside content/, a file beside it and links pointing both ways.
class ContentFolder : public ::testing::Test {
protected:
    // Relative link targets are resolved from the folder holding the link, so "../secret.txt"
    // inside content/ means the file beside content/, and outdir leads to the scratch folder
    // itself.
    void SetUp() override {
        dir.Write("content/a.txt", "alpha");
        dir.Write("content/sub/b.json", "{}");
        dir.Write("secret.txt", "outside");
        fs::create_symlink("../secret.txt", Content() / "out.txt");
        fs::create_symlink("a.txt", Content() / "in.txt");
        fs::create_symlink("..", Content() / "outdir");
        // A plain open of a pipe for reading waits until someone writes, so a resolver that opened
        // it that way would hang the test.
        ASSERT_EQ(mkfifo((Content() / "fifo").c_str(), 0600), 0);
    }
    fs::path Content() const { return dir.Path() / "content"; }

    ScratchDir dir;
};

TEST_F(ContentFolder, ResolvesOnlyRegularFilesInsideTheFolder) {
    // The path is a std::string because one case holds a NUL byte, which a C string would end at.
    // Its length of 10 is given by hand: 5 for a.txt, 1 for the NUL and 4 for .png.
    struct Case {
        std::string relative;
        const char* expected; // file below content/, or nullptr for a refusal
    };
    const Case cases[] = {
        {"a.txt", "a.txt"},
        {"sub/b.json", "sub/b.json"},
        {"in.txt", "a.txt"}, // a link that stays inside is followed
        {"./a.txt", "a.txt"},
        {"", nullptr},
        {".", nullptr},
        {"sub", nullptr},  // a folder
        {"sub/", nullptr}, // a folder
        {"missing.txt", nullptr},
        {"../secret.txt", nullptr},
        {"sub/../a.txt", nullptr}, // any ".." is refused, even one that stays inside
        {"..", nullptr},
        {"sub/..", nullptr},
        {"/etc/passwd", nullptr},
        {std::string("a.txt\0.png", 10), nullptr},
        {"out.txt", nullptr}, // a link to a file outside
        {"fifo", nullptr},    // refused without waiting for a writer
        {"outdir/secret.txt", nullptr}, // through a linked folder outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("relative path: " + c.relative);
        const auto file = Devserver::ContentFile::Open(Content(), c.relative);
        if (c.expected) {
            ASSERT_TRUE(file.has_value());
            // The reported path is the real file, so in.txt must come back as a.txt. The expected
            // side is made canonical too, in case the scratch folder is itself reached through a
            // link.
            EXPECT_EQ(file->Path(), fs::canonical(Content() / c.expected));
            std::string text;
            EXPECT_TRUE(file->Read(text));
            // Only two files are ever expected: a.txt holds "alpha" and sub/b.json holds "{}".
            EXPECT_EQ(text, c.expected == std::string("a.txt") ? "alpha" : "{}");
        } else {
            EXPECT_FALSE(file.has_value());
        }
    }
}

// A root that does not exist gives an empty result and no exception.
TEST_F(ContentFolder, MissingRootResolvesNothing) {
    EXPECT_FALSE(Devserver::ContentFile::Open(dir.Path() / "nowhere", "a.txt").has_value());
}

TEST(StaticFiles, ContentTypesByExtension) {
    EXPECT_EQ(Devserver::ContentTypeFor("version.txt"), "text/plain; charset=utf-8");
    // The extension is matched without regard to case, and the folder in front plays no part.
    EXPECT_EQ(Devserver::ContentTypeFor("db/table.JSON"), "application/json");
    EXPECT_EQ(Devserver::ContentTypeFor("bundle.zip"), "application/zip");
    EXPECT_EQ(Devserver::ContentTypeFor("icon.png"), "image/png");
    // An unknown extension and a missing one both fall back to plain bytes.
    EXPECT_EQ(Devserver::ContentTypeFor("blob.unknown"), "application/octet-stream");
    EXPECT_EQ(Devserver::ContentTypeFor("noextension"), "application/octet-stream");
}

TEST(StaticFiles, HttpDateIsUtcInTheFixedFormat) {
    using namespace std::chrono;
    // Built from calendar parts on the system clock, which counts in UTC, so the time zone of the
    // machine has no effect. The 6 and the 8 must come out padded as 06 and 08.
    const sys_seconds when = sys_days{year{1994} / November / 6} + hours{8} + minutes{49} + seconds{37};
    EXPECT_EQ(Devserver::HttpDate(when), "Sun, 06 Nov 1994 08:49:37 GMT");
    // The last second of a leap day: a wrong leap rule or a shift in time zone would change the
    // date as well as the time.
    const sys_seconds leap = sys_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{59};
    EXPECT_EQ(Devserver::HttpDate(leap), "Thu, 29 Feb 2024 23:59:59 GMT");
}

// --- over HTTP --------------------------------------------------------------------------------

TEST(StaticServing, ServesTheSampleVersionFile) {
    Testing::TestDevserver server;
    std::ifstream in(Testing::TestDevserver::DataDir() + "/content/version.txt", std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file would let an empty reply pass the comparison below.
    ASSERT_FALSE(onDisk.empty());

    auto client = DevserverTest::Client(server.Port());
    const auto res = client.Get("/content/version.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, onDisk);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_TRUE(LooksLikeHttpDate(res->get_header_value("Date"))) << res->get_header_value("Date");
}

TEST(StaticServing, ServesNestedAndBinaryFilesFromTheDataFolder) {
    // Declared before the server, so the folder outlives it: locals are destroyed in reverse
    // order.
    ScratchDir data;
    // The length is given because the data holds NUL bytes; without it the string would stop at
    // the first one. It also shows that the served body is not cut there.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    data.Write("content/textures/icon.png", binary);
    data.Write("content/manifests/main.json", R"({"version":3})");
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = data.Path();
    Testing::TestDevserver server(options);
    auto client = DevserverTest::Client(server.Port());

    const auto png = client.Get("/content/textures/icon.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->body, binary);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");

    const auto json = client.Get("/content/manifests/main.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 200);
    EXPECT_EQ(json->body, R"({"version":3})");
    EXPECT_EQ(json->get_header_value("Content-Type"), "application/json");
}

// Paths that must not reach a file. The repository's CMakeLists.txt sits two folders above
// data/content/, so a server that followed ".." would find it.
TEST(StaticServing, RefusesPathsThatLeaveTheContentFolder) {
    Testing::TestDevserver server;
    // If the target were missing, a 404 would say nothing about whether the path was followed.
    ASSERT_TRUE(fs::exists(Testing::TestDevserver::DataDir() + "/content/../../CMakeLists.txt"));
    // The list mixes plain and percent-encoded dots and slashes, backslashes, absolute paths, an
    // encoded NUL, folders, a missing file and paths without the /content/ prefix. All must give
    // the same answer, so a reply does not tell which rule refused it.
    const char* const badPaths[] = {
        "/content/../../CMakeLists.txt",
        "/content/%2e%2e/%2e%2e/CMakeLists.txt",
        "/content/..%2f..%2fCMakeLists.txt",
        "/content/version.txt/../../../CMakeLists.txt",
        "/content//etc/passwd",
        "/content/%2fetc%2fpasswd",
        "/content/version.txt%00.png",
        "/content/..\\..\\CMakeLists.txt",
        "/content/",
        "/content/.",
        "/content/missing.txt",
        "/content",
        "/data/content/version.txt",
    };
    auto client = DevserverTest::Client(server.Port());
    for (const char* path : badPaths) {
        SCOPED_TRACE(path);
        const auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_TRUE(res->body.empty()) << res->body;
    }
}

// A folder on the served path swapped for a link to a folder outside while requests run: whatever
// the timing, a reply carries the inside file or nothing, never the outside one. A server that
// resolves the path and then opens it reads the outside file whenever the swap falls in between.
TEST(StaticServing, AFolderSwappedForALinkDuringTheRequestNeverLeadsOutside) {
    ScratchDir data;
    data.Write("content/sub/f.txt", "alpha");
    data.Write("outside/f.txt", "outside");
    const fs::path content = data.Path() / "content";
    // The link stays directly in content/ under both of its names, so its relative target keeps
    // pointing at the outside folder after each rename.
    fs::create_symlink("../outside", content / "link.away");
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = data.Path();
    options.logRequests = false;
    Testing::TestDevserver server(options);

    std::atomic<bool> stop{false};
    // With linked false, the real folder moves to real.away and the link becomes sub; the next
    // round reverses this. Between the two renames there is no sub at all, so some requests may
    // rightly find nothing.
    std::thread swapper([&] {
        const fs::path sub = content / "sub";
        for (bool linked = false; !stop; linked = !linked) {
            // The renames report through an error code, as an exception leaving the thread would
            // end the whole program.
            std::error_code ignored;
            fs::rename(sub, content / (linked ? "link.away" : "real.away"), ignored);
            fs::rename(content / (linked ? "real.away" : "link.away"), sub, ignored);
        }
    });
    auto client = DevserverTest::Client(server.Port());
    int served = 0;
    int leaked = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto res = client.Get("/content/sub/f.txt");
        // Replies other than 200 are passed over, as they carry no file. A 200 with any body
        // except "alpha" counts as a leak.
        if (res && res->status == 200) {
            ++served;
            leaked += res->body != "alpha";
        }
    }
    stop = true;
    // The thread must be joined before the function returns, since destroying a running
    // std::thread ends the program. That is why the loop above only counts and makes no ASSERT,
    // which could return early.
    swapper.join();
    EXPECT_EQ(leaked, 0);
    // Without this, a server that refused every request would pass with no leaks.
    EXPECT_GT(served, 0) << "the inside file must still be served";
}

} // namespace
