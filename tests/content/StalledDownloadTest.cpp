// Content downloads through the web request manager. One that receives nothing for fifteen
// seconds is started again: at most three times in the front end, after which it fails with the
// time-out text, and without limit in a battle; one that keeps receiving is left alone. A record
// released by its caller answers nothing more.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Log.h"
#include "server/http/OrvWWWManager.h"
#include "support/Serving.h"

using OrvCore::OrvWWWManager;

namespace {

// "/held" answers nothing until released; "/trickle" sends a byte every 100 ms of real time for
// two seconds, then ends.
class HoldingServer {
public:
    HoldingServer() {
        http_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            hits_.Add();
            release_.WaitFor(std::chrono::seconds(20));
            res.set_content("late", "text/plain");
        });
        http_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [sent = 0](std::size_t, httplib::DataSink& sink) mutable {
                if (sent == 20) {
                    sink.done();
                    return true;
                }
                ++sent;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write("x", 1);
            });
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<::Testing::ServerThread<httplib::Server>>(http_);
    }
    ~HoldingServer() {
        release_.Notify();
        serving_.reset();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits() { return hits_.Count(); }

private:
    httplib::Server http_;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    ::Testing::Counter hits_;
    ::Testing::Signal release_;
};

class StalledDownload : public ContentTesting::ContentTest {
protected:
    StalledDownload() {
        world.AddScene("FrontEndScene", nullptr);
        world.AddScene("BattleScene", nullptr);
        world.LoadSceneNow("FrontEndScene");
        manager = OrvWWWManager::Instance();
    }
    // The transfers go before the server, whose held replies would make it wait.
    ~StalledDownload() override { Engine::Http::Shutdown(); }
    // Frames of 1/60 s of clock time until the predicate holds; false after 30 s of real time.
    bool Run(const std::function<bool()>& done) { return ContentTesting::Pump(world, done, 30.0); }

    HoldingServer server;
    OrvWWWManager* manager = nullptr;
};

TEST_F(StalledDownload, AFrontEndDownloadIsRestartedThreeTimesThenFailsWithTheTimeOut) {
    Engine::LogCapture log;
    const std::string url = server.Url("/held");
    auto record = manager->newWWW(url);
    ASSERT_TRUE(Run([&] { return server.Hits() == 1; }));
    const float sent = Engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(Run([&] { return record->retryCount == 1; }));
    EXPECT_GE(Engine::Time::realtimeSinceStartup() - sent, OrvWWWManager::WWW_TIMEOUT);
    EXPECT_LT(Engine::Time::realtimeSinceStartup() - sent, OrvWWWManager::WWW_TIMEOUT + 1.0f);
    EXPECT_TRUE(log.Contains("Restarting GET request (retries: 1, url: " + url + ")"));
    EXPECT_FALSE(record->isDone());

    ASSERT_TRUE(Run([&] { return record->isDone(); }));
    EXPECT_EQ(record->retryCount, 3);
    EXPECT_EQ(record->error(), std::optional<std::string>("Timed out & exceeded retry limit"));
    EXPECT_TRUE(log.Contains("Restarting GET request (retries: 3, url: " + url + ")"));
    EXPECT_FALSE(log.Contains("retries: 4"));
    EXPECT_TRUE(Run([&] { return server.Hits() == 4; })) << "the first request and three restarts";
    EXPECT_EQ(manager->QueuedCount(), 0);
    EXPECT_EQ(manager->ActiveCount(), 0);
}

TEST_F(StalledDownload, InABattleAStalledDownloadIsRestartedWithoutLimit) {
    OrvCore::SceneFlowManager::Instance();
    world.LoadSceneNow("BattleScene");
    ASSERT_TRUE(OrvCore::SceneFlowManager::Instance()->InBattleScene());
    auto record = manager->newWWW(server.Url("/held"));
    ASSERT_TRUE(Run([&] { return record->retryCount == 5; }));
    EXPECT_FALSE(record->isDone());
    EXPECT_FALSE(record->error());
}

TEST_F(StalledDownload, ADownloadThatKeepsReceivingIsNotRestarted) {
    auto record = manager->newWWW(server.Url("/trickle"));
    // Frames of half a second of clock time, each waiting 10 ms of real time: the two-second
    // trickle spans far more than fifteen seconds of clock time, a byte about every five.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!record->isDone() && std::chrono::steady_clock::now() < end) {
        world.Step(1, 0.5f);
        Engine::Http::WaitForCompletion(0.01);
    }
    ASSERT_TRUE(record->isDone());
    EXPECT_GE(Engine::Time::realtimeSinceStartup(), 2 * OrvWWWManager::WWW_TIMEOUT);
    EXPECT_EQ(record->retryCount, 0);
    EXPECT_EQ(record->text(), std::optional<std::string>(std::string(20, 'x')));
}

TEST_F(StalledDownload, AReleasedRecordAnswersNoStatusAndNoText) {
    auto record = manager->newWWW(server.Url("/trickle"));
    ASSERT_TRUE(Run([&] { return record->isDone(); }));
    EXPECT_EQ(record->responseCode(), 200);
    OrvWWWManager::DestroyWWW(record);
    EXPECT_EQ(record->responseCode(), 0);
    EXPECT_FALSE(record->text());
    EXPECT_FALSE(record->responseHeaders());
}

} // namespace
