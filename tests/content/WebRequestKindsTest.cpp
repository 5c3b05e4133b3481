// The web request manager's other kinds of request and its controls: form POSTs with the caller's
// headers, a picture reply read as a texture, a bundle known by a version number (kept in the
// cache and checked by its CRC), an aborted request that frees its place, the list print and the
// walk after a pause.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Log.h"
#include "server/http/OrvWWWManager.h"
#include "support/Serving.h"

using OrvCore::OrvWWWManager;

namespace {

// "/echo" answers a POST with what it got; "/png" with a 3x2 PNG header; "/held" with nothing
// until released.
class EchoServer {
public:
    EchoServer() {
        http_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads while the test reads the list from its own, so
            // both sides take the lock.
            std::lock_guard lock(mutex_);
            // One entry reads type|probe|body. A header that was not sent gives an empty part, so
            // a request without X-Probe shows two bars in a row.
            seen_.push_back(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Probe") + "|" + req.body);
            res.set_content("ok", "text/plain");
        });
        http_.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                                'I',  'H', 'D', 'R', 0,    0,    0,    3,    0, 0, 0, 2};
            res.set_content(std::string(reinterpret_cast<const char*>(png), sizeof png), "image/png");
        });
        http_.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("no picture", "text/plain"); });
        http_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // The wait has a limit of 20 s, so a handler cannot hold its thread for good if the
            // release never comes.
            release_.WaitFor(std::chrono::seconds(20));
            res.set_content("late", "text/plain");
        });
        // The system picks a free port here. This must come before the serving thread starts, and
        // Url depends on the number.
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<::Testing::ServerThread<httplib::Server>>(http_);
    }
    ~EchoServer() {
        // The release comes first: a handler still waiting in "/held" would otherwise hold up the
        // stop of the server.
        release_.Notify();
        serving_.reset();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> Seen() {
        // Gives a copy made under the lock, so the caller can sort or index it while requests
        // still arrive.
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    httplib::Server http_;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> seen_;
    ::Testing::Signal release_;
};

class WebRequestKinds : public ContentTesting::ContentTest {
protected:
    WebRequestKinds() {
        world.AddScene("FrontEndScene", nullptr);
        world.LoadSceneNow("FrontEndScene");
        manager = OrvWWWManager::Instance();
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a string literal.
        char pattern[] = "/tmp/wwwkindsXXXXXX";
        folder = mkdtemp(pattern);
        Engine::BundleCache::SetRoot(folder + "/cache");
    }
    ~WebRequestKinds() override {
        // Runs before the folder is deleted and before the server member is destroyed, so no
        // transfer still uses either of them.
        Engine::Http::Shutdown();
        Engine::BundleCache::SetRoot("");
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    bool Run(const std::function<bool()>& done) { return ContentTesting::Pump(world, done, 20.0); }

    EchoServer server;
    OrvWWWManager* manager = nullptr;
    std::string folder;
};

TEST_F(WebRequestKinds, FormPostsCarryTheirFieldsAndTheCallersHeader) {
    // The map hands its fields over sorted by key, so a comes before b in the body, while the Form
    // below keeps the caller's order, z before a.
    auto fields = manager->newWWW(server.Url("/echo"), std::map<std::string, std::string>{{"b", "2"}, {"a", "x y"}});
    auto form = manager->newWWW(server.Url("/echo"), OrvWWWManager::Form{{"z", "1"}, {"a", "&"}});
    EXPECT_EQ(fields->type, OrvWWWManager::WWWType::newWWW5);
    EXPECT_EQ(form->type, OrvWWWManager::WWWType::newWWW6);
    ASSERT_TRUE(Run([&] { return fields->isDone() && form->isDone(); }));
    EXPECT_EQ(fields->responseCode(), 200);
    EXPECT_EQ(form->text(), std::optional<std::string>("ok"));
    auto seen = server.Seen();
    // The two requests run side by side and may arrive in either order, so the entries are sorted
    // before the comparison.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"application/x-www-form-urlencoded||a=x%20y&b=2",
                                              "application/x-www-form-urlencoded||z=1&a=%26"}));

    // A header set while the record waits for a place goes with its request. The places are
    // taken by requests to a port that takes connections and never answers.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port in the address stays 0, which lets bind choose a free one, and getsockname then
    // reads back which it was.
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections up to this backlog without any accept call. With 64 there
    // is room for all the filling requests, which connect and then wait for a reply that never
    // comes.
    ASSERT_EQ(::listen(silent, 64), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string silentUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/never";
    std::vector<OrvWWWManager::Record> filling;
    for (int i = 0; i < OrvWWWManager::MAX_ACTIVE_WWW_COUNT; ++i) {
        filling.push_back(manager->newWWW(silentUrl));
    }
    auto waiting = manager->newWWW(server.Url("/echo"), OrvWWWManager::Form{{"k", "v"}});
    // All places are taken, so the record is only queued and its headers can still be changed.
    EXPECT_FALSE(waiting->started);
    waiting->SetRequestHeader("X-Probe", "p1");
    // Aborting the fillers frees their places, which lets the waiting record start.
    for (auto& r : filling) {
        r->Abort();
    }
    ASSERT_TRUE(Run([&] { return waiting->isDone(); }));
    ::close(silent);
    EXPECT_FALSE(waiting->error());
    EXPECT_EQ(server.Seen().back(), "application/x-www-form-urlencoded|p1|k=v");
}

TEST_F(WebRequestKinds, APictureReplyIsATextureAndOtherRepliesAreNone) {
    auto picture = manager->newWWW(server.Url("/png"));
    auto text = manager->newWWW(server.Url("/text"));
    ASSERT_TRUE(Run([&] { return picture->isDone() && text->isDone(); }));
    const auto texture = picture->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_FALSE(text->texture());
    // The record itself stays usable through the shared handle after its release, but it no longer
    // gives a texture.
    OrvWWWManager::DestroyWWW(picture);
    EXPECT_FALSE(picture->texture());
}

TEST_F(WebRequestKinds, ABundleKnownByItsVersionIsKeptAndCheckedByItsCrc) {
    const auto bytes = ContentTesting::PackTexts("numbered", {"a.txt"});
    const std::string file = folder + "/numbered.bundle";
    Engine::Files::WriteAllBytes(file, bytes);
    const std::uint32_t crc = Engine::BundleCache::Crc32(bytes);

    // The failing load comes first, while the cache is empty. A bundle with a wrong CRC must give
    // an error and no bundle, and must not be kept: the next load of version 3 still has to report
    // that it did not come from the cache.
    auto wrong = manager->LoadFromCacheOrDownload(file, 3u, crc + 1);
    ASSERT_TRUE(Run([&] { return wrong->isDone(); }));
    EXPECT_TRUE(wrong->error());
    EXPECT_FALSE(wrong->assetBundle());

    auto first = manager->LoadFromCacheOrDownload(file, 3u, crc);
    ASSERT_TRUE(Run([&] { return first->isDone(); }));
    // The message reads the error's text, which is only evaluated when the check fails, and so
    // only when there is an error to read.
    EXPECT_FALSE(first->error()) << *first->error();
    ASSERT_TRUE(first->assetBundle());
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(first->text(), std::optional<std::string>("AssetBundle (can't access test)"));

    // The kept copy serves that version without the file; another version needs the file.
    std::filesystem::remove(file);
    // With the file gone, only the kept copy can answer.
    auto again = manager->LoadFromCacheOrDownload(file, 3u, crc);
    ASSERT_TRUE(Run([&] { return again->isDone(); }));
    EXPECT_TRUE(again->fromCache());
    EXPECT_TRUE(again->assetBundle());
    // The version is part of what identifies a kept bundle, so version 4 finds no copy even with
    // the same path and CRC, and fails on the missing file.
    auto other = manager->LoadFromCacheOrDownload(file, 4u, crc);
    ASSERT_TRUE(Run([&] { return other->isDone(); }));
    EXPECT_TRUE(other->error());
}

TEST_F(WebRequestKinds, AnAbortedRequestEndsAndFreesItsPlace) {
    auto held = manager->newWWW(server.Url("/held"));
    EXPECT_TRUE(held->IsActive());
    // The abort takes effect within the call: the checks below run before any world step.
    held->Abort();
    EXPECT_FALSE(held->IsActive());
    EXPECT_TRUE(held->aborted);
    EXPECT_EQ(held->error(), std::optional<std::string>("Request aborted"));
    bool waited = false;
    // The record and the flag are passed as parameters, which are copied into the coroutine's
    // frame. The lambda is a temporary that is gone once this statement ends, so captures would
    // dangle when the routine resumes.
    manager->StartRoutine(
        [](OrvWWWManager::Record r, bool* done) -> Engine::Routine {
            co_await OrvWWWManager::WaitForWWWCoroutine(r);
            *done = true;
        }(held, &waited));
    world.Step(2);
    EXPECT_TRUE(waited);
    EXPECT_EQ(manager->QueuedCount(), 0);
    EXPECT_EQ(manager->ActiveCount(), 0);
}

// A caller that releases a record before its reply stops the transfer: the freed place goes to a
// waiting record without more than twenty running, and a wait on the released record ends.
TEST_F(WebRequestKinds, ReleasingARunningRequestStopsItAndEndsItsWait) {
    // The count of pending transfers is shared by the whole process, so the checks below compare
    // against its value at the start.
    const int before = Engine::Http::PendingCount();
    std::vector<OrvWWWManager::Record> running;
    for (int i = 0; i < OrvWWWManager::MAX_ACTIVE_WWW_COUNT; ++i) {
        running.push_back(manager->newWWW(server.Url("/held")));
    }
    // All twenty places are taken, so this record and the next can only queue.
    auto waiting = manager->newWWW(server.Url("/held"));
    auto dropped = manager->newWWW(server.Url("/held"));
    ASSERT_FALSE(waiting->started);
    ASSERT_EQ(Engine::Http::PendingCount() - before, 20);
    bool released = false, droppedWaitEnded = false;
    auto wait = [](OrvWWWManager::Record r, bool* done) -> Engine::Routine {
        co_await OrvWWWManager::WaitForWWWCoroutine(r);
        *done = true;
    };
    // One wait sits on a running record and one on a queued record, because both kinds must end
    // when their record is released.
    manager->StartRoutine(wait(running.front(), &released));
    manager->StartRoutine(wait(dropped, &droppedWaitEnded));
    world.Step(1);
    ASSERT_FALSE(released);

    OrvWWWManager::DestroyWWW(running.front());
    // Checked before any step, so the transfer must stop inside DestroyWWW and not at the next
    // update.
    EXPECT_EQ(Engine::Http::PendingCount() - before, 19) << "the released transfer is stopped at once";
    // A record released while it waits for a place never takes one.
    OrvWWWManager::DestroyWWW(dropped);
    world.Step(2);
    EXPECT_TRUE(released);
    EXPECT_TRUE(droppedWaitEnded);
    EXPECT_TRUE(waiting->started) << "the freed place goes to the record that waited";
    EXPECT_FALSE(dropped->started);
    EXPECT_EQ(manager->ActiveCount(), OrvWWWManager::MAX_ACTIVE_WWW_COUNT);
    // Of the 22 records made, two were released, which leaves 20. The queued count thus includes
    // the running records as well as any that wait.
    EXPECT_EQ(manager->QueuedCount(), OrvWWWManager::MAX_ACTIVE_WWW_COUNT);
    EXPECT_EQ(Engine::Http::PendingCount() - before, 20) << "never more than twenty transfers";
    // Ends the held transfers here, so none of them is still open when the fixture is taken down.
    for (auto& r : running) {
        r->Abort();
    }
    waiting->Abort();
}

TEST_F(WebRequestKinds, ThePrintListsBothListsAndAPauseStartsTheStallClock) {
    auto held = manager->newWWW(server.Url("/held"));
    {
        Engine::LogCapture log;
        manager->PrintWWWList();
        EXPECT_TRUE(log.Contains("OrvWWWManager wwwList.Count: 1"));
        // The text stops at "progress=" because the value after it depends on how far the transfer
        // has come.
        EXPECT_TRUE(log.Contains("   wwwList[0]: url=" + server.Url("/held") + "  type=0 progress="));
        EXPECT_TRUE(log.Contains("OrvWWWManager activeWWWList.Count: 1"));
        EXPECT_TRUE(log.Contains("   activeWWWList[0]: url="));
    }
    // A negative time means that the stall clock is not running.
    EXPECT_LT(held->lastActivityTime, 0.0f);
    manager->OnApplicationPause(true);
    EXPECT_LT(held->lastActivityTime, 0.0f) << "going into the pause changes nothing";
    // Coming back from the pause starts the clock of a record that has none yet.
    manager->OnApplicationPause(false);
    const float timing = held->lastActivityTime;
    EXPECT_GE(timing, 0.0f);
    // Five seconds pass before the second return, so a clock that was started again would show a
    // different time.
    world.Step(1, 5.0f);
    manager->OnApplicationPause(false);
    EXPECT_EQ(held->lastActivityTime, timing) << "a record already timing keeps its clock";
    held->Abort();
}

} // namespace
