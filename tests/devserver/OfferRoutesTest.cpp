// The store offers of each player: the base list with the player's seen time and clicked flag laid
// over it. A seen time is set once and kept; a click is never taken back; another account sees the
// base list untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/OfferRoutes.h"
#include "engine/util/Json.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Device = Testing::ScriptedDevice;

// The rows are chosen to tell the sources apart: Spring is clicked in the base list, so a player's
// false is visible over it; Plain has neither flag nor seen time; the second Spring row shows what
// happens to a repeated id.
const char* kBase = R"([{"OffersID": "Spring", "HardCurrencyPackageID": "Pack", "IsClicked": true},
                        {"OffersID": "Plain"},
                        {"OffersID": "Spring", "HardCurrencyPackageID": "Again"}])";

TEST(OfferState, SeenTimeIsSetOnceAndAClickIsNeverTakenBack) {
    Engine::Json::Object state;
    // The ids and the flags are two JSON lists read side by side, the first flag belonging to the
    // first id. The last argument is the time to record.
    EXPECT_TRUE(Devserver::RecordOfferState(state, R"(["Spring"])", "[false]", 100));
    EXPECT_TRUE(Devserver::RecordOfferState(state, R"(["Spring"])", "[true]", 200));
    EXPECT_TRUE(Devserver::RecordOfferState(state, R"(["Spring"])", "[false]", 300));
    // Three records at 100, 200 and 300 leave the first time, 100, and the click made at 200,
    // although the record at 300 said false.
    EXPECT_EQ(state.at("Spring").as_object().at("SeenTime").to_number<long long>(), 100);
    EXPECT_EQ(state.at("Spring").as_object().at("IsClicked").as_bool(), true);

    struct Bad {
        const char* ids;
        const char* clicked;
    };
    // In order: two ids with one flag, ids that are not JSON, an empty id, a flag that is a text,
    // and ids given as an object instead of a list.
    for (const Bad& bad : {Bad{R"(["A", "B"])", "[true]"}, Bad{"not json", "[true]"}, Bad{R"([""])", "[true]"},
                           Bad{R"(["A"])", R"(["yes"])"}, Bad{R"({"A": 1})", "[true]"}}) {
        Engine::Json::Object untouched;
        EXPECT_FALSE(Devserver::RecordOfferState(untouched, bad.ids, bad.clicked, 5)) << bad.ids << bad.clicked;
        // A refused record must leave nothing half done: in the first case A does have a flag, yet
        // it may not be stored when B has none.
        EXPECT_TRUE(untouched.empty()) << bad.ids;
    }
}

TEST(OfferState, ThePlayersStateLiesOverTheFirstRowOfAnIdOnly) {
    Engine::Json::Object state;
    ASSERT_TRUE(Devserver::RecordOfferState(state, R"(["Spring"])", "[false]", 100));
    const Engine::Json::Array out =
        Devserver::OffersWithState(Engine::Json::Parse(kBase).as_array(), state);
    // Every base row comes back, in the base order, whether or not the player has state for it;
    // the checks below rely on these positions.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].as_object().at("SeenTime").to_number<long long>(), 100);
    EXPECT_EQ(out[0].as_object().at("IsClicked").as_bool(), false) << "the player's flag, not the base list's";
    EXPECT_FALSE(out[1].as_object().contains("SeenTime"));
    EXPECT_FALSE(out[2].as_object().contains("SeenTime")) << "a repeated id passes as the base list has it";
}

// The offers message's list, from a reply.
std::optional<Engine::Json::Array> OfferList(const httplib::Result& reply) {
    if (!reply || reply->status != 200) {
        return std::nullopt;
    }
    const auto body = Engine::Json::TryParse(reply->body);
    const auto* data = body && body->is_object() ? body->as_object().if_contains("data") : nullptr;
    if (!data || !data->is_array() || data->as_array().empty()) {
        return std::nullopt;
    }
    const auto& message = data->as_array()[0].as_array();
    // The size is tested before the elements are read, since the list is the third element and a
    // shorter message has none to index.
    if (message.size() < 3 || message[0].to_number<int>() != 7050 || !message[2].is_array()) {
        return std::nullopt;
    }
    return message[2].as_array();
}

TEST(OfferRoutes, ASeenTimeOutlivesTheDeviceAndStaysWithItsAccount) {
    DevserverTest::ScratchDir scratch;
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    // The test replaces the offers file, so it works on a copy of the data folders. The copy has
    // to come before the write: without an overwrite option, std::filesystem::copy fails on a file
    // that already exists.
    for (const char* folder : {"blueprints", "devserver", "settings"}) {
        std::filesystem::copy(options.dataDir / folder, scratch.Path() / folder,
                              std::filesystem::copy_options::recursive);
    }
    // The base list becomes the third element of a whole stored reply: message 7050, code 0, then
    // the rows. The closing brackets end the message, the data list and the object.
    scratch.Write("devserver/offers/get_offers.json",
                  std::string(R"({"success": true, "data": [[7050, 0, )") + kBase + "]]}");
    options.dataDir = scratch.Path();
    // The clock is held by a shared pointer, so the test keeps a handle on the clock it gives the
    // server and can move it on while the server runs.
    options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-29T12:00:00Z"));
    const long long seenAt = options.clock->NowUnixSeconds();
    Testing::TestDevserver server(options);
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);

    {
        // The first device lives only in this block. What the later one reads must therefore come
        // from the server, not from anything a device remembers.
        Device first(server.Port(), secret);
        ASSERT_FALSE(first.Login("phone", "login-1").empty());
        ASSERT_TRUE(first.Post("/offers/store_offer_state/",
                               {{"offer_ids", R"(["Spring"])"}, {"is_clicked", "[false]"}, {"unique_nonce", "s1"}}));
        // Two ids with one flag, under a new nonce so that the answer is not the kept one of s1.
        // Plain is named here and nowhere else in this test, so a seen time on it later could only
        // come from this post.
        const auto refused = first.Post("/offers/store_offer_state/", {{"offer_ids", R"(["Spring", "Plain"])"},
                                                                        {"is_clicked", "[true]"},
                                                                        {"unique_nonce", "s2"}});
        ASSERT_TRUE(refused);
        const auto body = Engine::Json::TryParse(refused->body);
        ASSERT_TRUE(body && body->is_object()) << refused->body;
        const auto& message = body->as_object().at("data").as_array().at(0).as_array();
        EXPECT_LT(message.at(1).to_number<int>(), 0) << refused->body;
    }
    // With two hours between the post and the read, a time stamped at login or at reading would be
    // 7200 seconds past seenAt and fail the comparison below.
    options.clock->Advance(std::chrono::hours(2));

    // The same device id with another login text is the same account, while "tablet" below is a
    // different one.
    Device fresh(server.Port(), secret);
    ASSERT_FALSE(fresh.Login("phone", "login-2").empty());
    const auto list = OfferList(fresh.Post("/offers/get_offers/", {{"unique_nonce", "g1"}}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(0).as_object().at("SeenTime").to_number<long long>(), seenAt);
    EXPECT_FALSE(list->at(1).as_object().contains("SeenTime")) << "the refused post recorded nothing";

    Device other(server.Port(), secret);
    ASSERT_FALSE(other.Login("tablet", "login-3").empty());
    const auto theirs = OfferList(other.Post("/offers/get_offers/", {{"unique_nonce", "g2"}}));
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(theirs->at(0).as_object().contains("SeenTime"));
}

TEST(OfferRoutes, AResetMakesTheNamedOffersNewAgainAndLeavesTheOthers) {
    DevserverTest::ScratchDir scratch;
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    for (const char* folder : {"blueprints", "devserver", "settings"}) {
        std::filesystem::copy(options.dataDir / folder, scratch.Path() / folder,
                              std::filesystem::copy_options::recursive);
    }
    scratch.Write("devserver/offers/get_offers.json",
                  std::string(R"({"success": true, "data": [[7050, 0, )") + kBase + "]]}");
    options.dataDir = scratch.Path();
    Testing::TestDevserver server(options);
    Device phone(server.Port(), Devserver::ReadSigningSecret(options.dataDir));
    ASSERT_FALSE(phone.Login("phone", "login-1").empty());
    // Both offers get state here, so the reset of Spring alone can be told from one that clears
    // everything.
    ASSERT_TRUE(phone.Post(
        "/offers/store_offer_state/",
        {{"offer_ids", R"(["Spring", "Plain"])"}, {"is_clicked", "[true, true]"}, {"unique_nonce", "s1"}}));
    const auto reset =
        phone.Post("/offers/reset_offer_state/", {{"offer_ids", R"(["Spring"])"}, {"unique_nonce", "r1"}});
    ASSERT_TRUE(reset);
    const auto body = Engine::Json::TryParse(reset->body);
    ASSERT_TRUE(body && body->is_object()) << reset->body;
    const auto& message = body->as_object().at("data").as_array().at(0).as_array();
    EXPECT_EQ(message.at(0).to_number<int>(), 7052);
    EXPECT_EQ(message.at(1).to_number<int>(), 0) << reset->body;

    const auto list = OfferList(phone.Post("/offers/get_offers/", {{"unique_nonce", "g1"}}));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->at(0).as_object().contains("SeenTime")) << "Spring is new again";
    EXPECT_TRUE(list->at(0).as_object().at("IsClicked").as_bool()) << "the base list's own flag shows again";
    EXPECT_TRUE(list->at(1).as_object().contains("SeenTime")) << "Plain was not named";

    // The bare word Spring is not a JSON list, so the reset is refused with a negative code.
    const auto refused =
        phone.Post("/offers/reset_offer_state/", {{"offer_ids", "Spring"}, {"unique_nonce", "r2"}});
    ASSERT_TRUE(refused);
    const auto refusal = Engine::Json::TryParse(refused->body);
    ASSERT_TRUE(refusal && refusal->is_object()) << refused->body;
    EXPECT_LT(refusal->as_object().at("data").as_array().at(0).as_array().at(1).to_number<int>(), 0);
}

} // namespace
