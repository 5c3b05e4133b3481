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

// "/held" answers nothing until released; "/trickle" sends its twenty bytes one at a time, each
// when the test allows it.
class HoldingServer {
public:
    HoldingServer() {
        http_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            hits_.Add();
            release_.WaitFor(std::chrono::seconds(20));
            res.set_content("late", "text/plain");
        });
        http_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kTrickleBytes, "text/plain",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (!allowed_.WaitFor(int(offset) + 1, std::chrono::seconds(20))) {
                                             return false;
                                         }
                                         return sink.write("x", 1);
                                     });
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<::Testing::ServerThread<httplib::Server>>(http_);
    }
    ~HoldingServer() {
        release_.Notify();
        for (std::size_t i = 0; i < kTrickleBytes; ++i) {
            allowed_.Add();
        }
        serving_.reset();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits() { return hits_.Count(); }
    // Lets "/trickle" send one more byte.
    void AllowByte() { allowed_.Add(); }
    static constexpr std::size_t kTrickleBytes = 20;

private:
    httplib::Server http_;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    ::Testing::Counter hits_;
    ::Testing::Counter allowed_;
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
    const float sent = record->startTime;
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
    // A byte every five seconds of clock time: a hundred seconds in all, never fifteen without one.
    for (std::size_t sent = 1; sent <= HoldingServer::kTrickleBytes; ++sent) {
        world.Step(10, 0.5f);
        server.AllowByte();
        const float wanted = float(sent) / float(HoldingServer::kTrickleBytes);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (record->progress() < wanted - 0.001f && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(record->progress(), wanted - 0.001f) << "byte " << sent;
    }
    ASSERT_TRUE(Run([&] { return record->isDone(); }));
    EXPECT_EQ(record->retryCount, 0);
    EXPECT_EQ(record->text(), std::optional<std::string>(std::string(HoldingServer::kTrickleBytes, 'x')));
}

TEST_F(StalledDownload, AReleasedRecordAnswersNoStatusAndNoText) {
    for (std::size_t i = 0; i < HoldingServer::kTrickleBytes; ++i) {
        server.AllowByte();
    }
    auto record = manager->newWWW(server.Url("/trickle"));
    ASSERT_TRUE(Run([&] { return record->isDone(); }));
    EXPECT_EQ(record->responseCode(), 200);
    OrvWWWManager::DestroyWWW(record);
    EXPECT_EQ(record->responseCode(), 0);
    EXPECT_FALSE(record->text());
    EXPECT_FALSE(record->responseHeaders());
}

} // namespace
