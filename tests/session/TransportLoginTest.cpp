// The login form through the request engine: the blueprint variants and the feature gates of the
// segmentation, and a retried login sent again as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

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

// The login's optional fields and its path follow the nonce reply's ad-id flag: the ad id goes only
// to account/gcAuth/ and only when there is one; a platform id goes only when there is one (as
// "gps_id" on this platform); an empty alias stands in as the device id.
TEST_F(TransportTest, TheLoginsPathAndOptionalFieldsFollowTheAdIdFlagAndTheIds) {
    struct Case {
        bool adidInUse;
        std::string alias, adId, platformId;
        std::string path;
        std::vector<std::string> keys; // the form's keys in the order sent
        std::string aliasSent;
    };
    const std::vector<std::string> common = {"player_id", "alias", "leanplum_tag", "feature_gate",
                                             "device_token"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> keys = common;
        keys.insert(keys.end(), extra.begin(), extra.end());
        keys.push_back("unique_nonce");
        keys.push_back("signature");
        return keys;
    };
    const std::vector<Case> cases = {
        {false, "", "AD1", "", "/account/newAuth/", with({}), "device-7"},
        {false, "fb_42", "AD1", "G1", "/account/newAuth/", with({"gps_id"}), "fb_42"},
        {true, "", "AD1", "G1", "/account/gcAuth/", with({"ad_id", "gps_id"}), "device-7"},
        {true, "", "", "G1", "/account/gcAuth/", with({"gps_id"}), "device-7"},
        {true, "fb_42", "AD1", "", "/account/gcAuth/", with({"ad_id"}), "fb_42"},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard lock(mutex);
            preAuthBody = std::string(R"({"success": true, "data": {"nonce": "N3", "adid_in_use": )") +
                          (c.adidInUse ? "true" : "false") + "}}";
            lastPath.clear();
        }
        Session session;
        int replies = 0;
        session.Auth().AuthUser(
            session, [&](const Engine::Json::Object*, int) { ++replies; }, "device-7", c.alias, c.platformId,
            c.adId);
        ASSERT_TRUE(Wait([&] { return replies == 1; })) << c.path;
        EXPECT_EQ(session.Auth().IsAdIdInUse(), c.adidInUse);
        std::lock_guard lock(mutex);
        EXPECT_EQ(lastPath, c.path) << lastBody;
        std::vector<std::string> keys;
        std::string aliasSent, adSent;
        size_t start = 0;
        while (start <= lastBody.size()) {
            const size_t end = std::min(lastBody.find('&', start), lastBody.size());
            const std::string pair = lastBody.substr(start, end - start);
            const size_t eq = pair.find('=');
            keys.push_back(pair.substr(0, eq));
            if (keys.back() == "alias") {
                aliasSent = pair.substr(eq + 1);
            } else if (keys.back() == "ad_id") {
                adSent = pair.substr(eq + 1);
            }
            start = end + 1;
        }
        EXPECT_EQ(keys, c.keys) << lastBody;
        EXPECT_EQ(aliasSent, c.aliasSent) << lastBody;
        if (!adSent.empty()) {
            EXPECT_EQ(adSent, c.adId);
        }
        EXPECT_EQ(session.Server().nonce, "N3");
    }
}
