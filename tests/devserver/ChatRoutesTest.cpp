// The chat road of the devserver: the service publish checked against the live session token and
// stamped, refused route by route; history by the service's conventions from a log that outlives
// a restart; the room join and the kept reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/ChatRoutes.h"
#include "devserver/Clock.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"
#include "server/Codecs.h"
#include "server/bus/WireVocabulary.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Device = Testing::ScriptedDevice;

// The two values from the login reply that identify a player to the chat service: id goes out as
// uuid and token as auth in the query of Publish and History.
struct Player {
    std::string id;
    std::string token;
};

// Nothing runs until a test calls Start, because the tests differ in whether the store is given a
// file. The helpers reach the server through the port of the one now running, so they keep working
// after a second Start, while a Device built before it still holds the old port.
class ChatRoutes : public ::testing::Test {
protected:
    // Destroys the running server, if there is one, before the next is built, so a second call
    // with the same db is a restart on the data kept there and no two servers hold the file at
    // once. The signing secret and the service keys are read from the data directory the new
    // server was given.
    void Start(std::optional<std::filesystem::path> db = std::nullopt) {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        options.dbFile = db;
        server.reset();
        server.emplace(options);
        secret = Devserver::ReadSigningSecret(options.dataDir);
        keys = Devserver::ReadPubSubKeys(options.dataDir);
    }
    // Logs in and then sets the player's name with a second request; the name matters because
    // published lines are expected to be stamped with it. The nonce becomes part of the login id,
    // "login-Alder-1" for instance, so a second login under the same name passes another one to
    // get a different id.
    Player Login(Device& device, const std::string& name, const std::string& nonce = "1") {
        const auto data = device.Login(name, "login-" + name + "-" + nonce);
        Player p{std::string(data.at("user_id").as_string()), std::string(data.at("session_token").as_string())};
        device.Post("/kq_multiplayer/check_and_set_player_name/", {{"name", name}, {"unique_nonce", "nm-" + name}});
        return p;
    }
    // An empty auth means the player's own token, so a bad session is tested with a wrong token
    // and not with an empty one. pubKey is an optional for the opposite reason: "" is a value
    // there and is sent as an empty key, and only nullopt falls back to the real one. The channel
    // goes into the path as it is, without escaping.
    httplib::Result Publish(const Player& p, const std::string& channel, const std::string& body,
                            const std::string& auth = "", std::optional<std::string> pubKey = std::nullopt) {
        const std::string path = "/dev/pubsub/publish/" + channel + "?uuid=" + p.id +
                                 "&auth=" + (auth.empty() ? p.token : auth) +
                                 "&pub_key=" + pubKey.value_or(keys.publishKey);
        return DevserverTest::Client(server->Port()).Post(path.c_str(), body, "text/plain");
    }
    // The query is appended unchanged, so it has to begin with "&". The result is the service's
    // page: item 0 holds the messages and item 3 the channel. A failed request is reported with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, and an empty array
    // comes back.
    Engine::Json::Array History(const Player& p, const std::string& channel, const std::string& query) {
        const std::string path = "/dev/pubsub/history?channel=" + channel + "&uuid=" + p.id +
                                 "&auth=" + p.token + "&sub_key=" + keys.subscribeKey + query;
        auto reply = DevserverTest::Client(server->Port()).Get(path.c_str());
        EXPECT_TRUE(reply && reply->status == 200) << path;
        auto value = reply ? Engine::Json::TryParse(reply->body) : std::nullopt;
        return value && value->is_array() ? value->as_array() : Engine::Json::Array();
    }
    // Keeps the order of the page, so a comparison with a list of texts checks the paging order as
    // well as the content.
    static std::vector<std::string> Texts(const Engine::Json::Array& page) {
        std::vector<std::string> out;
        for (const auto& item : page.at(0).as_array()) {
            out.push_back(std::string(item.as_object().at("message").as_object().at("Message").as_string()));
        }
        return out;
    }
    // The first message of a game-server reply: [type, code, payload...].
    static Engine::Json::Array FirstMessage(const httplib::Result& reply) {
        // A lost or unreadable reply gives an empty array, so callers assert the size before they
        // index into the message.
        const auto body = reply ? Engine::Json::TryParse(reply->body) : std::nullopt;
        return body ? body->as_object().at("data").as_array().at(0).as_array() : Engine::Json::Array();
    }
    // The text is pasted into the JSON without escaping, so it must not hold quotes or
    // backslashes. The sender fields are deliberately false: a record that still shows
    // "someone-else" or "Mallory" was not stamped by the server.
    static std::string Line(const std::string& text) {
        return R"({"UDID":"someone-else","UserName":"Mallory","Message":")" + text + R"(","Type":"Chat"})";
    }
    // Optional so that Start can take the server down and build another within one test.
    std::optional<Testing::TestDevserver> server;
    std::string secret;
    Devserver::PubSubKeys keys;
};

// Publishes good and bad lines in turn as one player and then counts what the history holds. This
// shows that a refused line is not only answered with an error status but is also missing from the
// log.
TEST_F(ChatRoutes, APublishedLineIsStampedAndMaskedAndBadOnesAreRefused) {
    Start();
    Device a(server->Port(), secret);
    const Player pa = Login(a, "Alder");
    // An empty auth stands for the player's live token, as in Publish, so the cases that leave it
    // empty are refused for their channel or body and not for their session.
    struct Case {
        const char* what;
        std::string channel;
        std::string body;
        std::string auth;
        int status;
    };
    // One character over the limit. The last case sends exactly the limit and is accepted, so
    // together they pin the boundary as inclusive.
    const std::string longLine(Devserver::kMaxChatLineLength + 1, 'x');
    const std::vector<Case> cases = {
        {"a chat line", "ChatGlobal_en1", Line("hello badword friend"), "", 200},
        {"no live session", "ChatGlobal_en1", Line("hi"), "stale-token", 403},
        {"the player's own channel", "user_" + pa.id, R"([[3010,0,{}]])", "", 403},
        {"a bare faction-id channel", "5b0d7c1e-0000-4000-8000-000000000001", Line("hi"), "", 403},
        {"a message list", "ChatGlobal_en1", R"([[3010,0,{"gold":9}]])", "", 400},
        {"a bare text", "ChatGlobal_en1", "hello", "", 400},
        {"a system type", "ChatGlobal_en1", R"({"Message":"!!FACTION_SYS_MES_KICKED","Type":"Management"})", "",
         400},
        {"a feud notice", "ChatGlobal_en1", R"({"Message":"x","Type":"FactionFeud_Started"})", "", 400},
        {"too long", "ChatGlobal_en1", Line(longLine), "", 400},
        {"the longest line", "ChatGlobal_en1", Line(std::string(Devserver::kMaxChatLineLength, 'y')), "", 200},
    };
    for (const Case& c : cases) {
        auto reply = Publish(pa, c.channel, c.body, c.auth);
        // A transport failure leaves the result empty, and reading its status would then
        // dereference nothing, so the test stops here.
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what;
    }
    // The service's keys are asked for: a wrong or missing publish key, a wrong subscribe key.
    ASSERT_FALSE(keys.publishKey.empty());
    // The session, channel and line are the same as in accepted publishes, so the key is the one
    // thing that can cause the 403.
    EXPECT_EQ(Publish(pa, "ChatGlobal_en1", Line("hi"), "", "pub-c-wrong")->status, 403);
    // The last "" is an engaged optional, so an empty pub_key is really sent and the real key is
    // not filled in.
    EXPECT_EQ(Publish(pa, "ChatGlobal_en1", Line("hi"), "", "")->status, 403);
    // Sends the publish key where the subscribe key belongs: a real key of the service, but the
    // wrong one for reading. The History helper cannot be used, as it fills in the right key and
    // expects 200.
    const auto wrongSub = DevserverTest::Client(server->Port())
                              .Get(("/dev/pubsub/history?channel=ChatGlobal_en1&uuid=" + pa.id +
                                    "&auth=" + pa.token + "&sub_key=" + keys.publishKey)
                                       .c_str());
    ASSERT_TRUE(wrongSub);
    EXPECT_EQ(wrongSub->status, 403);
    const auto page = History(pa, "ChatGlobal_en1", "&count=10");
    // Two of the ten cases were accepted, and the refused publishes with bad keys added nothing.
    // With count=10 the page has room to show any line that slipped through.
    ASSERT_EQ(page.at(0).as_array().size(), 2u);
    const auto& first = page.at(0).as_array()[0].as_object().at("message").as_object();
    // The mask keeps the length: the seven letters of "badword" become seven asterisks, and the
    // rest of the line stays as sent.
    EXPECT_EQ(first.at("Message").as_string(), "hello ******* friend");
    EXPECT_EQ(first.at("UDID").as_string(), pa.id);
    EXPECT_EQ(first.at("UserName").as_string(), "Alder");
    EXPECT_EQ(page.at(3).as_string(), "ChatGlobal_en1");
    // Nobody reads another player's own channel.
    Device b(server->Port(), secret);
    // Birch has a live session and sends the right subscribe key, so the refusal below can come
    // only from the channel belonging to someone else.
    const Player pb = Login(b, "Birch");
    auto reply = DevserverTest::Client(server->Port())
                     .Get(("/dev/pubsub/history?channel=user_" + pa.id + "&uuid=" + pb.id +
                           "&auth=" + pb.token + "&sub_key=" + keys.subscribeKey)
                              .c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 403);
}

// What the sender writes does not decide who sent a line, when, or for which faction, and a
// line keeps only the fields of its type: the server's values win and extras are dropped.
TEST_F(ChatRoutes, ALinesSenderTimeAndFactionAreTheServersAndExtraFieldsAreDropped) {
    Start();
    Device a(server->Port(), secret);
    const Player pa = Login(a, "Alder");
    // Appended to the first three bodies. Some of these names belong in a record but carry false
    // values, such as UDID and TimeOfSubmission; others, such as TeamID, rewards and CustomData,
    // belong to none of the types tested and must vanish.
    const std::string forged =
        R"("UDID":"someone-else","UserName":"Mallory","TimeOfSubmission":"2100-01-01T00:00:00Z",)"
        R"("TimestampSubmissionMS":4102444800000,"AllianceId":"other-faction","TargetAlliance":"Rivals",)"
        R"("TeamID":"team-9","timetoken":5,"isUser":true,"rewards":["HardCurrency:500"],)"
        R"("CustomData":{"by":"Admin"},"Polarity":"Loud")";
    const struct {
        const char* what;
        std::string body;
        // The order is by byte, so capitals come before small letters and "portrait" stands last
        // in the fourth case. Which fields survive depends on the type: Score is kept for the
        // milestone but dropped for the trainer build.
        const char* keys; // the record's keys, sorted
    } cases[] = {
        {"a chat line", R"({"Message":"m1","Type":"Chat",)" + forged + "}",
         "AllianceId Message TargetAlliance TimeOfSubmission TimestampSubmissionMS Type UDID UserName"},
        {"a milestone", R"({"Message":"m2","Type":"MileStone_PVE","Score":"12","RosterSize":[1],"EventName":"E",)" +
                            forged + "}",
         "AllianceId EventName Message Score TargetAlliance TimeOfSubmission TimestampSubmissionMS Type UDID "
         "UserName"},
        {"a trainer build", R"({"Message":"m3","Type":"TrainerBuilds_v2","SSID":"Character_1","Score":4,)" +
                                forged + "}",
         "AllianceId Message SSID TargetAlliance TimeOfSubmission TimestampSubmissionMS Type UDID UserName"},
        {"no type, no faction named", R"({"Message":"m4","portrait":"P_1","gold":9})",
         "Message TimeOfSubmission TimestampSubmissionMS UDID UserName portrait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the publish so that the stamp can be held between this moment and a later
        // bound.
        const auto before = std::chrono::system_clock::now();
        auto reply = Publish(pa, "ChatGlobal_en1", c.body);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        const auto page = History(pa, "ChatGlobal_en1", "&count=100");
        ASSERT_FALSE(page.at(0).as_array().empty());
        // Pages run oldest first, so the last item is the line just published, and earlier cases
        // need no clearing away.
        const auto& record = page.at(0).as_array().back().as_object().at("message").as_object();
        // Hides the fixture's member of the same name inside this loop. History is a member
        // function and still sends the service keys.
        std::vector<std::string> keys;
        for (const auto& field : record) {
            keys.emplace_back(field.key());
        }
        // The order of fields within a record is not under test, so both sides are compared in
        // sorted order, joined by single spaces.
        std::sort(keys.begin(), keys.end());
        std::string joined;
        for (const auto& k : keys) {
            joined += (joined.empty() ? "" : " ") + k;
        }
        EXPECT_EQ(joined, c.keys);
        EXPECT_EQ(record.at("UDID").as_string(), pa.id);
        EXPECT_EQ(record.at("UserName").as_string(), "Alder");
        // The two faction fields are present when the sender named a faction. They are then
        // emptied, because Alder belongs to none. The fourth case names none, and its expected
        // keys show that neither field is added.
        if (record.contains("AllianceId")) {
            EXPECT_EQ(record.at("AllianceId").as_string(), "") << "the sender has no faction";
            EXPECT_EQ(record.at("TargetAlliance").as_string(), "");
        }
        // Stamped by the server's clock (the machine's here), in both forms.
        const long long ms = record.at("TimestampSubmissionMS").as_int64();
        // Allows one second before the publish; the upper bound then lies 119 seconds after it.
        // That is enough for a slow machine and still far from the forged time in the year 2100.
        const long long from =
            std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count() - 1000;
        EXPECT_GE(ms, from);
        EXPECT_LT(ms, from + 120000);
        // Formats the millisecond stamp again and compares, so the two forms have to describe the
        // same moment and not come from two separate readings of the clock.
        EXPECT_EQ(record.at("TimeOfSubmission").as_string(),
                  Devserver::FormatUtcTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))));
    }
}

// Publishes m1 to m5, uses their timetokens as cursors for the paging cases, then restarts the
// server on the same file and checks that the log and its order go on.
TEST_F(ChatRoutes, HistoryPagesFollowTheServiceConventionsAndOutliveARestart) {
    DevserverTest::ScratchDir dir;
    Start(dir.Path() / "devserver.db");
    Device a(server->Port(), secret);
    Player pa = Login(a, "Alder");
    for (const char* text : {"m1", "m2", "m3", "m4", "m5"}) {
        ASSERT_EQ(Publish(pa, "ChatGlobal_en1", Line(text))->status, 200);
    }
    const auto all = History(pa, "ChatGlobal_en1", "&count=100");
    std::vector<std::int64_t> tt;
    for (const auto& item : all.at(0).as_array()) {
        tt.push_back(item.as_object().at("timetoken").as_int64());
    }
    ASSERT_EQ(tt.size(), 5u);
    for (std::size_t i = 1; i < tt.size(); ++i) {
        // The tokens must rise strictly, even for lines published in quick succession: a page
        // starts or ends at a token, and two lines sharing one could not be told apart.
        EXPECT_GT(tt[i], tt[i - 1]);
    }
    struct Case {
        const char* what;
        std::string query;
        std::vector<std::string> texts;
    };
    // tt[i] is the token of line i + 1. In the second case start is the token of m4, which is
    // itself left out, and the two newest lines before it are m2 and m3. With reverse=1 the start
    // is m2, and the page takes the two lines that follow it, m3 and m4.
    const std::vector<Case> cases = {
        {"the newest, oldest first", "&count=2", {"m4", "m5"}},
        {"older than a token (start exclusive)", "&start=" + std::to_string(tt[3]) + "&end=0&count=2", {"m2", "m3"}},
        {"newer than a token", "&start=" + std::to_string(tt[1]) + "&end=42949672950000000&count=2&reverse=1",
         {"m3", "m4"}},
        {"end inclusive", "&start=" + std::to_string(tt[3]) + "&end=" + std::to_string(tt[1]) + "&count=9",
         {"m2", "m3"}},
        {"nothing before the first", "&start=" + std::to_string(tt[0]) + "&end=0&count=9", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Texts(History(pa, "ChatGlobal_en1", c.query)), c.texts) << c.what;
    }

    // Restarts on the same file. The first Device and Alder's old token belong to the server that
    // is gone, so a new Device is built for the new port and Alder logs in again with another
    // nonce.
    Start(dir.Path() / "devserver.db");
    Device again(server->Port(), secret);
    pa = Login(again, "Alder", "2");
    ASSERT_EQ(Publish(pa, "ChatGlobal_en1", Line("m6"))->status, 200);
    const auto after = History(pa, "ChatGlobal_en1", "&count=100");
    ASSERT_EQ(after.at(0).as_array().size(), 6u);
    // A line published after the restart must get a token above that of m5, which was read from
    // the first server. Otherwise it would sort among the old lines and the cursors of clients
    // would skip it.
    EXPECT_GT(after.at(0).as_array()[5].as_object().at("timetoken").as_int64(), tt[4]);
}

TEST_F(ChatRoutes, TheRoomJoinAndReportsAreSignedAndKept) {
    Start();
    Device a(server->Port(), secret);
    const Player pa = Login(a, "Alder");
    auto join = a.Post("/account/update_chat/", {{"global_chat_id", "en1"}, {"unique_nonce", "j1"}});
    // False for a lost reply, for a body that is not a JSON object, and for a success field that
    // is absent or not a bool. A false result alone therefore does not prove a refusal.
    auto succeeded = [](const httplib::Result& reply) {
        const auto body = reply ? Engine::Json::TryParse(reply->body) : std::nullopt;
        const auto* ok = body && body->is_object() ? body->as_object().if_contains("success") : nullptr;
        return ok && ok->is_bool() && ok->as_bool();
    };
    EXPECT_TRUE(succeeded(join));
    EXPECT_EQ(server->Store().Get("global_chat_of_player/" + pa.id), "en1");
    auto refused = a.Post("/account/update_chat/", {{"global_chat_id", ""}, {"unique_nonce", "j2"}});
    // Separates a real refusal from a lost reply, which the lambda would report as false too.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(succeeded(refused));

    auto report = a.Post("/kq_multiplayer/report_chat/", {{"chatter_uuid", "u-b"},
                                                         {"chatter_username", "Birch"},
                                                         {"chatroom", "ChatGlobal_en1"},
                                                         {"timestamp", "1700000000000"},
                                                         {"chat_content", "rude"},
                                                         {"reporter_username", "Alder"},
                                                         {"unique_nonce", "r1"}});
    ASSERT_TRUE(report);
    // A store without any report reads as an empty list, so the size check below fails cleanly
    // instead of parsing nothing.
    const auto kept = Engine::Json::TryParse(server->Store().Get("chat_reports").value_or("[]"));
    ASSERT_TRUE(kept && kept->is_array());
    ASSERT_EQ(kept->as_array().size(), 1u);
    // The reporter is kept as the id of the signed session, although the request names "Alder" in
    // reporter_username. The sender cannot report in another player's name.
    EXPECT_EQ(kept->as_array()[0].as_object().at("reporter").as_string(), pa.id);
    EXPECT_EQ(kept->as_array()[0].as_object().at("chat_content").as_string(), "rude");
    // An unsigned report is refused and keeps nothing.
    auto unsigned_ = DevserverTest::Client(server->Port())
                         .Post("/kq_multiplayer/report_chat/", "chatter_uuid=u-b", "application/x-www-form-urlencoded");
    ASSERT_TRUE(unsigned_);
    // Counting the kept reports again shows that the unsigned one was not added: still the one
    // from before.
    EXPECT_EQ(Engine::Json::TryParse(server->Store().Get("chat_reports").value_or("[]"))->as_array().size(), 1u);
}

// Sends chat through the game server instead of the publish route, and then reads the room both
// ways, to show that the two roads share one log and apply the same checks.
TEST_F(ChatRoutes, ChatThroughTheServerNamesTheRoomAndPassesCheckedLinesOn) {
    Start();
    Device a(server->Port(), secret);
    const Player pa = Login(a, "Alder");
    struct Case {
        const char* what;
        std::string record;
        int code;
    };
    const int refused = OrvCore::Number(OrvCore::QuillfenErrorCode::INVALIDINPUT);
    int n = 0;
    // The code is 0 for an accepted line and the INVALIDINPUT number for a refused one. The
    // message type is the same in both cases, so the client recognises the answer it waits for
    // even when it is a refusal.
    for (const Case& c : {Case{"a chat line", Line("hi badword"), 0},
                          Case{"a system type", R"({"Message":"x","Type":"System"})", refused},
                          Case{"a message list", R"([[3010,0,{}]])", refused}}) {
        const auto m = FirstMessage(
            a.Post("/sb_chat/message/global/",
                   {{"message", c.record}, {"locale", "EN"}, {"unique_nonce", "p" + std::to_string(++n)}}));
        ASSERT_GE(m.size(), 2u) << c.what;
        EXPECT_EQ(m[0].to_number<int>(), 14002) << c.what;
        EXPECT_EQ(m[1].to_number<int>(), c.code) << c.what;
    }
    const auto m =
        FirstMessage(a.Post("/sb_chat/history/global/", {{"locale", "EN"}, {"unique_nonce", "h1"}}));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].to_number<int>(), 14001);
    const auto& payload = m[2].as_object();
    // The request named only the locale "EN"; the server turns it into the room's channel name and
    // returns that with the history.
    EXPECT_EQ(payload.at("key").as_string(), "ChatGlobal_en1");
    ASSERT_EQ(payload.at("history").as_array().size(), 1u);
    // The entries of the history are strings that hold JSON, not objects, so each needs a second
    // parse. One entry is expected, because two of the three lines above were refused.
    const auto record = Engine::Json::Parse(payload.at("history").as_array()[0].as_string());
    EXPECT_EQ(record.as_object().at("Message").as_string(), "hi *******");
    EXPECT_EQ(record.as_object().at("UDID").as_string(), pa.id);
    // The same line is in the room's service history.
    EXPECT_EQ(Texts(History(pa, "ChatGlobal_en1", "&count=5")), (std::vector<std::string>{"hi *******"}));
}

TEST_F(ChatRoutes, TheSettingsReplyCarriesTheServiceKeysMaskedWithTheClientsMask) {
    Start();
    auto reply = DevserverTest::Client(server->Port()).Get("/kq_multiplayer/settings/");
    ASSERT_TRUE(reply && reply->status == 200);
    const auto body = Engine::Json::Parse(reply->body);
    const auto& data = body.as_object().at("data").as_object();
    // The mask key comes from the settings file in the data directory and not from the reply, as
    // the reply is what is being tested.
    const auto settings = Devserver::ReadJsonFile(Testing::TestDevserver::DefaultOptions().dataDir /
                                                  "settings" / "server_settings.json");
    ASSERT_TRUE(settings && settings->is_object());
    const OrvCore::XorCrypto codec(std::string_view(settings->as_object().at("xor_server_key").as_string()));
    // The first check shows that the key does not travel in plain form, and the two after it that
    // the mask key turns both values back into the real keys.
    EXPECT_NE(data.at("pnpub").as_string(), keys.publishKey);
    EXPECT_EQ(codec.Decrypt(std::string(data.at("pnpub").as_string())), keys.publishKey);
    EXPECT_EQ(codec.Decrypt(std::string(data.at("pnsub").as_string())), keys.subscribeKey);
}

TEST_F(ChatRoutes, ThePlayerMenuLooksUpProfilesFactionsAndTheHelpCount) {
    Start();
    Device a(server->Port(), secret);
    const Player pa = Login(a, "Alder");
    Device b(server->Port(), secret);
    const Player pb = Login(b, "Birch");
    // type and code are the first two items of the reply's first message. An empty payload leaves
    // the third item unchecked, as in the cases answered with an error code.
    struct Case {
        const char* what;
        std::string path;
        std::map<std::string, std::string> form;
        int type, code;
        std::string payload; // the third item as JSON text, or empty for none
    };
    const std::string guild = "5b0d7c1e-0000-4000-8000-000000000001";
    // The expected profile is wrapped in a Value made from text, so it is a JSON string that
    // contains an array, quotes escaped. The help count is a plain array. The comparison of
    // written JSON tells the two forms apart.
    const std::vector<Case> cases = {
        {"another player's profile",
         "/kq_multiplayer/get_player_profile_by_id/",
         {{"user_id", pb.id}},
         47,
         0,
         Engine::Json::Write(Engine::Json::Value(R"([{"id":")" + pb.id + R"(","name":"Birch"}])"))},
        {"an unknown player",
         "/kq_multiplayer/get_player_profile_by_id/",
         {{"user_id", "nobody"}},
         47,
         OrvCore::Number(OrvCore::QuillfenErrorCode::PLAYERNOTFOUND),
         ""},
        {"an unknown faction",
         "/kq_syndicate/get_syndicate/",
         {{"syndicate_id", "none"}},
         202,
         OrvCore::Number(OrvCore::QuillfenErrorCode::SYNDICATENOTFOUND),
         ""},
        {"the help count", "/qf_healtask/get_pip_count/", {}, 4002, 0, "[3,5,240]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto form = c.form;
        // The nonce is added to a copy of the case's form, numbered q1, q2 and so on, so that no
        // two requests share one.
        form["unique_nonce"] = "q" + std::to_string(++n);
        const auto m = FirstMessage(a.Post(c.path, form));
        ASSERT_GE(m.size(), 2u) << c.what;
        EXPECT_EQ(m[0].to_number<int>(), c.type) << c.what;
        EXPECT_EQ(m[1].to_number<int>(), c.code) << c.what;
        if (!c.payload.empty()) {
            ASSERT_EQ(m.size(), 3u) << c.what;
            EXPECT_EQ(Engine::Json::Write(m[2]), c.payload) << c.what;
        }
    }
    // Checked apart from the table because one field is compared here and not the whole payload.
    // The third item is again a string holding JSON.
    const auto faction = FirstMessage(
        a.Post("/kq_syndicate/get_syndicate/", {{"syndicate_id", guild}, {"unique_nonce", "f"}}));
    ASSERT_EQ(faction.size(), 3u);
    EXPECT_EQ(Engine::Json::Parse(faction[2].as_string()).as_object().at("syndicate_id").as_string(), guild);
}

} // namespace
