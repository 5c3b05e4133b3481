// The plain request queue: one request at a time by default with the newest waiting one next,
// the error-id reading of a reply record, cancelling, and the screen kept awake while busy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/BundleCache.h"
#include "engine/platform/Screen.h"

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "server/OrvNetwork.h"

namespace {

using OrvCore::OrvNetwork;

class OrvNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvNetwork::send = [this](Engine::Http::Request request, Engine::Http::Completion done) {
            sent.push_back(request.url);
            completions.push_back(std::move(done));
        };
        OrvNetwork::applySleepTimeout = [this](int value) { sleeps.push_back(value); };
        network = Engine::GameObject::Create("Net")->AddComponent<OrvNetwork>();
    }
    void TearDown() override {
        OrvNetwork::send = nullptr;
        OrvNetwork::applySleepTimeout = nullptr;
    }
    void Answer(std::size_t i, const std::string& body, long status = 200) {
        Engine::Http::Response response;
        response.status = status;
        response.body = body;
        completions.at(i)(response);
    }

    Engine::Testing::World world;
    OrvNetwork* network = nullptr;
    std::vector<std::string> sent;
    std::vector<Engine::Http::Completion> completions;
    std::vector<int> sleeps;
};

TEST_F(OrvNetworkTest, OneRunsAtATimeAndTheNewestWaitingOneGoesNext) {
    std::vector<std::string> done;
    auto record = [&done](const char* name) {
        return [&done, name](OrvNetwork::WWWInfo&, const OrvNetwork::WWWRequestResult* r,
                             const std::optional<std::string>& error, const std::any&) {
            done.push_back(std::string(name) + (r ? ":parsed" : "") + (error ? ":error" : ""));
        };
    };
    network->SendWWWRequest("http://h/a", record("A"), {});
    network->SendWWWRequest("http://h/b", record("B"), {});
    network->SendWWWRequest("http://h/c", record("C"), {});
    EXPECT_EQ(sent, std::vector<std::string>{"http://h/a"});
    Answer(0, R"({"ERROR_ID": "0", "ERROR_MSG": ""})");
    network->Update();
    EXPECT_EQ(sent.size(), 1u) << "the walk meets the waiting ones before the finished one";
    network->Update();
    EXPECT_EQ(sent, (std::vector<std::string>{"http://h/a", "http://h/c"}));
    Answer(1, "not json");
    network->Update();
    network->Update();
    Answer(2, "", 500);
    network->Update();
    network->Update();
    EXPECT_EQ(done, (std::vector<std::string>{"A:parsed", "C:error", "B:error"}));
    EXPECT_EQ(sleeps, (std::vector<int>{-1, -2})) << "awake exactly while something is queued or running";
}

TEST_F(OrvNetworkTest, ErrorIdsAndCancelling) {
    const struct {
        const char* text;
        int id;
    } cases[] = {
        {R"({"ERROR_ID": "0", "ERROR_MSG": ""})", 0},
        {R"({"ERROR_MSG": "", "ERROR_ID": "0"})", OrvNetwork::WWWRequestResult::kNoErrorId},
        {R"({"ERROR_ID": "2", "ERROR_MSG": "x"})", 2},
        {R"({"ERROR_ID": 0, "ERROR_MSG": ""})", OrvNetwork::WWWRequestResult::kNoErrorId},
        {R"({"ERROR_ID": "1x", "ERROR_MSG": ""})", OrvNetwork::WWWRequestResult::kNoErrorId},
    };
    for (const auto& c : cases) {
        const auto result = OrvNetwork::ParseResult("u", c.text, nullptr);
        ASSERT_TRUE(result) << c.text;
        EXPECT_EQ(result->GetErrorID(), c.id) << c.text;
        EXPECT_EQ(result->IsValid(), c.id == 0) << c.text;
    }
    EXPECT_FALSE(OrvNetwork::ParseResult("u", "[1]", nullptr));

    int calls = 0;
    auto counted = [&calls](OrvNetwork::WWWInfo&, const OrvNetwork::WWWRequestResult* r,
                            const std::optional<std::string>& error, const std::any&) {
        ++calls;
        EXPECT_FALSE(r);
        EXPECT_FALSE(error);
    };
    network->SendWWWRequest("http://h/a", counted, {});
    auto queued = network->SendWWWRequest("http://h/b", counted, {});
    network->CancelWWWRequest(queued);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(network->activeRequestCount(), 1) << "a queued record held no slot";
    EXPECT_EQ(network->wwwList().size(), 1u);
}

// Unset, the device's screen takes the setting: awake exactly while a request is queued or running.
TEST_F(OrvNetworkTest, TheDeviceScreenStaysAwakeWhileARequestIsQueuedOrRunning) {
    OrvNetwork::applySleepTimeout = nullptr;
    Engine::Screen::Reset();
    network->SendWWWRequest("http://h/a", nullptr, {});
    network->SendWWWRequest("http://h/b", nullptr, {});
    network->Update();
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::NeverSleep);
    Answer(0, "{}");
    network->Update();
    network->Update();
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::NeverSleep) << "b still runs";
    Answer(1, "{}");
    network->Update();
    network->Update();
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::SystemSetting);
    Engine::Screen::Reset();
}

// A bundle by version: downloaded once and kept; the same version is then read from the cache,
// another version is downloaded again. Its record, not a parsed result, reaches the callback.
TEST_F(OrvNetworkTest, ACachedDownloadIsKeptForItsVersion) {
    char pattern[] = "/tmp/orvnetXXXXXX";
    const std::string folder = mkdtemp(pattern);
    Engine::BundleCache::SetRoot(folder + "/cache");
    std::vector<std::string> bodies;
    auto keep = [&bodies](OrvNetwork::WWWInfo& info, const OrvNetwork::WWWRequestResult* r,
                          const std::optional<std::string>& error, const std::any&) {
        EXPECT_FALSE(r) << "a raw request hands its record";
        EXPECT_FALSE(error);
        bodies.push_back(info.response ? info.response->body : std::string("none"));
    };
    network->LoadFromCacheOrDownload("http://h/bundle", 3, keep, {});
    ASSERT_EQ(sent.size(), 1u);
    Answer(0, "bundle-bytes");
    network->Update();
    network->LoadFromCacheOrDownload("http://h/bundle", 3, keep, {});
    network->Update();
    EXPECT_EQ(sent.size(), 1u) << "the kept version needs no download";
    network->LoadFromCacheOrDownload("http://h/bundle", 4, keep, {});
    EXPECT_EQ(sent.size(), 2u) << "another version is downloaded";
    EXPECT_EQ(bodies, (std::vector<std::string>{"bundle-bytes", "bundle-bytes"}));
    Engine::BundleCache::SetRoot("");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
