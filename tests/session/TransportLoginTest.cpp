// The login form through the request engine: the blueprint variants and the feature gates of the
// segmentation, and a retried login sent again as it was.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/TransportTesting.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/Session.h"

namespace {

class TransportTest : public TransportTesting::TransportTest {
protected:
    void SetUp() override {
        // The login's segmentation, as the game installs it.
        OrvCore::InstallServerHooks();
        TransportTesting::TransportTest::SetUp();
    }
};

} // namespace

TEST_F(TransportTest, TheLoginFormCarriesVariantsAndGatesAndIsSentAgainAsItWas) {
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    const auto variants = segmentation.BlueprintVariants;
    const auto gates = segmentation.FeatureGates;
    segmentation.BlueprintVariants = {"v1", "v2"};
    segmentation.FeatureGates = {"g1", "!g2"};
    Session session;
    session.Auth().currentNonce = "N1"; // the nonce of the session, fetched before
    int replies = 0;
    auto counted = [&](const Engine::Json::Object*, int) { ++replies; };
    session.Auth().AuthUser(session, counted, "device-7", "", "", "");
    ASSERT_TRUE(Wait([&] { return replies == 1; }));
    std::string first;
    {
        std::lock_guard lock(mutex);
        first = lastBody;
    }
    EXPECT_NE(first.find("&leanplum_tag=v1%2cv2&feature_gate=g1%2c%21g2&"), std::string::npos) << first;
    // A login whose reply was lost goes again unchanged: the same nonce, the same signature.
    session.Auth().RetryLogin(session, counted, "device-7", "", "", "");
    ASSERT_TRUE(Wait([&] { return replies == 2; }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(lastBody, first);
    }
    segmentation.BlueprintVariants = variants;
    segmentation.FeatureGates = gates;
}


// The login tells the server the device token the analytics services know this device by.
TEST_F(TransportTest, TheLoginFormCarriesTheAnalyticsDeviceToken) {
    Engine::Testing::World world;
    auto* analytics = Engine::GameObject::Create("PersistentManagers")->AddComponent<QFAnalyticsManager>();
    analytics->DeviceToken = "tok-9";
    Session session;
    session.Auth().currentNonce = "N1";
    int replies = 0;
    session.Auth().AuthUser(session, [&](const Engine::Json::Object*, int) { ++replies; }, "device-7", "", "", "");
    ASSERT_TRUE(Wait([&] { return replies == 1; }));
    std::lock_guard lock(mutex);
    EXPECT_NE(lastBody.find("&device_token=tok-9&unique_nonce="), std::string::npos) << lastBody;
}

// The older social login goes under the session's nonce with the player id and the token, an expiry
// of 0 whatever the caller has, and keeps the token out of the logs.
TEST_F(TransportTest, TheOlderSocialLoginSendsTheTokenUnderTheSessionsNonce) {
    Session session;
    session.Auth().currentNonce = "N7";
    Engine::LogCapture log;
    int replies = 0;
    bool succeeded = false;
    session.Auth().AuthFromFbAccessToken(session, "P9", "tok-secret-1", "2031-01-01",
                                         [&](const Engine::Json::Object* reply, int) {
                                             succeeded = reply && reply->contains("success");
                                             ++replies;
                                         });
    ASSERT_TRUE(Wait([&] { return replies == 1; }));
    EXPECT_TRUE(succeeded);
    std::string body;
    {
        std::lock_guard lock(mutex);
        body = lastBody;
    }
    EXPECT_NE(body.find("fb_access_token=tok-secret-1"), std::string::npos) << body;
    EXPECT_NE(body.find("fb_expiration_date=0"), std::string::npos) << body;
    EXPECT_NE(body.find("gc_id=P9"), std::string::npos) << body;
    EXPECT_NE(body.find("signature="), std::string::npos) << body;
    EXPECT_EQ(session.Server().nonce, "N7");
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.message.find("tok-secret-1"), std::string::npos) << line.message;
    }
}
