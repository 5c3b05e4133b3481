// The marketing service's throttles on the virtual clock: a forced refresh waits 31.5 s after the
// later of the last refresh and the last attribute upload, an upload 6.5 s; a refresh asked for
// while one is scheduled is answered after that one instead of never; and the variable cache keeps the
// first definition of a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/MarketingKit.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "services/segmentation/OrvLeanplumManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "support/HostileServer.h"

namespace {

class MarketingThrottles : public ::testing::Test {
protected:
    MarketingThrottles() {
        Engine::MarketingKit::Reset();
        OrvCore::OrvSegmentationManager::Instance();
        manager.AppID = "app_test";
    }
    ~MarketingThrottles() override { Engine::MarketingKit::Reset(); }
    double Now() const { return Engine::Time::realtimeSinceStartupAsDouble(); }
    // Steps a tenth of a second at a time until the kit's count reaches n; the time then.
    std::optional<double> SentBy(int (*count)(), int n, double limit) {
        const double end = Now() + limit;
        while (Now() < end) {
            if (count() >= n) {
                return Now();
            }
            world.StepSeconds(0.1f);
        }
        return std::nullopt;
    }
    std::optional<double> RefreshSentBy(int n, double limit) { return SentBy(&Engine::MarketingKit::Refreshes, n, limit); }
    std::optional<double> UploadSentBy(int n, double limit) {
        return SentBy(&Engine::MarketingKit::AttributeUploads, n, limit);
    }
    void Begin() {
        manager.Start(true, "P1", "device", {}, nullptr, nullptr);
        world.StepSeconds(0.5f);
        ASSERT_TRUE(Engine::MarketingKit::HasBegun());
    }

    Engine::Testing::World world;
    OrvLeanplumManager manager;
};

TEST_F(MarketingThrottles, RefreshesAreSpacedAndADroppedOneStillAnswers) {
    Begin();
    // The service takes a second to answer, so a callback that runs before the answer shows.
    Engine::MarketingKit::Config slow;
    slow.answerSeconds = 1.0;
    Engine::MarketingKit::Configure(slow);
    int answered = 0;
    const double asked = Now();
    manager.ForceContentUpdate([&] { ++answered; });
    const std::optional<double> first = RefreshSentBy(1, 5);
    ASSERT_TRUE(first);
    EXPECT_LT(*first - asked, 0.3) << "the first refresh of a run waits only 0.01 s";
    world.StepSeconds(1.2f);
    EXPECT_EQ(answered, 1);

    // Asked 10 s after the first: sent 31.5 s after it. A third while that one is scheduled sends
    // nothing of its own and hears only once the second has answered, after the second's caller.
    world.StepSeconds(10);
    std::vector<int> order;
    manager.ForceContentUpdate([&] {
        ++answered;
        order.push_back(2);
    });
    manager.ForceContentUpdate([&] {
        ++answered;
        order.push_back(3);
    });
    EXPECT_EQ(answered, 1) << "a dropped request does not answer before the refresh it waits on";
    const std::optional<double> second = RefreshSentBy(2, 40);
    ASSERT_TRUE(second);
    EXPECT_NEAR(*second - *first, 31.5, 0.3);
    EXPECT_EQ(answered, 1) << "the second refresh is sent but has not answered yet";
    world.StepSeconds(1.2f);
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    world.StepSeconds(40);
    EXPECT_EQ(answered, 3) << "each waiting callback is called once";
    EXPECT_EQ(Engine::MarketingKit::Refreshes(), 2);

    // The waiting list was emptied: a later refresh answers only its own caller.
    manager.ForceContentUpdate([&] { order.push_back(4); });
    ASSERT_TRUE(RefreshSentBy(3, 40));
    world.StepSeconds(1.2f);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4}));
}

TEST_F(MarketingThrottles, UploadsWaitForTheStartAndAreSpacedFromTheLastRefresh) {
    Engine::Json::Object atts;
    atts["level"] = 3;
    // Before the kit has started the attributes wait; the first call after the start sends them.
    manager.SetUserAttributes(atts);
    EXPECT_EQ(Engine::MarketingKit::AttributeUploads(), 0);
    Begin();
    manager.SetUserAttributes({});
    // The run's first upload waits until 1.5 s after start-up.
    const std::optional<double> firstUpload = UploadSentBy(1, 5);
    ASSERT_TRUE(firstUpload);
    EXPECT_NEAR(*firstUpload, 1.5, 0.15);
    EXPECT_EQ(Engine::MarketingKit::Attributes().at("level").to_number<int>(), 3);

    // 2 s after a forced refresh an upload waits until 6.5 s after the refresh.
    manager.ForceContentUpdate(nullptr);
    const std::optional<double> refreshed = RefreshSentBy(1, 5);
    ASSERT_TRUE(refreshed);
    world.StepSeconds(2);
    atts["level"] = 4;
    manager.SetUserAttributes(atts);
    atts["level"] = 5;
    manager.SetUserAttributes(atts);
    const std::optional<double> uploaded = UploadSentBy(2, 10);
    ASSERT_TRUE(uploaded);
    EXPECT_NEAR(*uploaded - *refreshed, 6.5, 0.3);
    world.StepSeconds(10);
    EXPECT_EQ(Engine::MarketingKit::AttributeUploads(), 2) << "the later value went with the same upload";
    EXPECT_EQ(Engine::MarketingKit::Attributes().at("level").to_number<int>(), 5);
}

// The deferral line: the wait first, then the last upload and how long ago it was, each with at
// most three decimals and no padding, so a wait under a second reads ".7" and the start value "-5".
TEST_F(MarketingThrottles, ADeferredUploadLogsItsWaitAndTheLastUpload) {
    Begin();
    world.StepSeconds(0.3f);
    ASSERT_GT(Now(), 0.6);
    ASSERT_LT(Now(), 1.4);
    Engine::LogCapture log;
    Engine::Json::Object atts;
    atts["level"] = 3;
    manager.SetUserAttributes(atts);
    const std::regex deferral(
        R"(Deferring segmentation attribute update (\S+) seconds so the minimum time between )"
        R"(updates has elapsed \(lastAtttributeUpdateTime: (\S+), (\S+) seconds ago\))");
    std::smatch m;
    const auto line = std::ranges::find_if(log.lines, [&](const Engine::LogCapture::Line& l) {
        return std::regex_match(l.message, m, deferral);
    });
    ASSERT_NE(line, log.lines.end());
    const std::string wait = m[1];
    const std::string ago = m[3];
    EXPECT_EQ(wait.front(), '.') << wait;
    EXPECT_LE(wait.size(), 4u) << wait;
    EXPECT_EQ(m[2].str(), "-5");
    // The wait is what is left of the 6.5 s since the last upload.
    EXPECT_NEAR(std::stod("0" + wait) + std::stod(ago), 6.5, 0.002) << wait << " " << ago;
}

TEST_F(MarketingThrottles, TheCacheKeepsTheFirstDefinitionAndTheModesKey) {
    const auto first = manager.AddVariable("Offer", "a");
    const auto again = manager.AddVariable("Offer", "b");
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->defaultValue, "a");
    ASSERT_EQ(manager.GetAllVariables().size(), 1u);
    OrvLeanplumVariableCache& cache = manager.variableCache();
    cache.AddOrReplace("Offer", std::make_shared<OrvLeanplumVariable>("Offer", "c"));
    EXPECT_EQ(cache.GetValue("Offer")->defaultValue, "c");
    EXPECT_FALSE(cache.Add("Offer", std::make_shared<OrvLeanplumVariable>("Offer", "d")));
    EXPECT_TRUE(manager.IsTrackingEnabled());

    // Outside production mode the kit still runs in production, while a fetch would use the
    // development key.
    manager.ProductionKey = "prod_key";
    manager.DevelopmentKey = "dev_key";
    manager.Start(false, "P1", "device", {}, nullptr, nullptr);
    EXPECT_EQ(cache.ClientKey(), "dev_key");
}

// The player's variables read from the service's REST interface: the reply's last element
// counts, values that are not texts keep their JSON text, and an unreadable or failed reply
// changes nothing.
TEST_F(MarketingThrottles, AVariablesReplyIsReadFromItsLastElement) {
    OrvLeanplumVariableCache& cache = manager.variableCache();
    auto reply = [](long status, std::string body) {
        Engine::Http::Response r;
        r.status = status;
        r.body = std::move(body);
        return r;
    };
    EXPECT_TRUE(cache.ApplyVariablesReply(reply(
        200, R"({"response":[{"vars":{"Old":"x"}},{"vars":{"Offer":"b","Cap":5,"On":true,"Box":{"a":1}}}]})")));
    EXPECT_FALSE(cache.Exists("Old"));
    EXPECT_EQ(cache.GetValue("Offer")->defaultValue, "b");
    EXPECT_EQ(cache.GetValue("Cap")->defaultValue, "5");
    EXPECT_EQ(cache.GetValue("On")->defaultValue, "true");
    EXPECT_EQ(cache.GetValue("Box")->defaultValue, R"({"a":1})");

    const std::size_t held = cache.GetAll().size();
    struct Bad {
        long status;
        const char* body;
    };
    for (const Bad& bad : {Bad{200, "not json"}, Bad{200, R"({"response":[]})"}, Bad{200, R"({"response":{}})"},
                           Bad{200, R"({"response":[{"novars":1}]})"}, Bad{500, R"({"response":[{"vars":{}}]})"},
                           Bad{0, ""}}) {
        EXPECT_FALSE(cache.ApplyVariablesReply(reply(bad.status, bad.body))) << bad.body;
        EXPECT_EQ(cache.GetAll().size(), held) << bad.body;
    }
}

struct FetchOwner : Engine::Behaviour {};

TEST_F(MarketingThrottles, AFetchAsksWithTheModesKeyAndCallsTheDeferredStartOnce) {
    Testing::TestCertificates certificates;
    const std::string body = R"({"response":[{"vars":{"Offer":"served"}}]})";
    Testing::HostileServer server({Testing::HostileServer::Answer(
                                      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body)},
                                  &certificates);
    Engine::Http::SetExtraTrustedCertificates(certificates.RootFile().string());
    Engine::MarketingKit::Config config;
    config.apiHost = "127.0.0.1:" + std::to_string(server.Port());
    Engine::MarketingKit::Configure(config);

    OrvLeanplumVariableCache& cache = manager.variableCache();
    cache.Init(false, "P 1&x=2", "device", "app_test", "prod_key", "dev_key");
    std::vector<bool> outcomes;
    cache.SetDeferredStartHandler([&](bool ok) { outcomes.push_back(ok); });
    auto* owner = Engine::GameObject::Create("fetch")->AddComponent<FetchOwner>();
    const Engine::RoutineHandle fetch = owner->StartRoutine(cache.Fetch());
    // The reply comes over a real connection: frames are stepped while it is awaited.
    for (int i = 0; i < 200 && fetch.IsRunning(); ++i) {
        Engine::Http::WaitForCompletion(0.05);
        world.Step();
    }
    ASSERT_FALSE(fetch.IsRunning());
    Engine::Http::SetExtraTrustedCertificates("");

    ASSERT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(cache.GetValue("Offer")->defaultValue, "served");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_NE(request.find("GET /api?action=getVars&appId=app_test&clientKey=dev_key&apiVersion=1.0.6&"
                           "userId=P%201%26x%3D2&deviceId=device "),
              std::string::npos)
        << request;

    // No REST host: the fetch fails at once; the handler was used up by the first fetch.
    Engine::MarketingKit::Configure({});
    cache.SetDeferredStartHandler([&](bool ok) { outcomes.push_back(ok); });
    const Engine::RoutineHandle second = owner->StartRoutine(cache.Fetch());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

} // namespace
