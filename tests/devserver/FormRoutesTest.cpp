/*
 * Posts signed forms to a running devserver and checks what its nonce cache, its size limit and
 * its route order make of them, then calls the cache directly for what needs several players or
 * threads. The fixture's server answers a join from a JSON file that a test can rewrite, so the
 * card id in a reply tells a kept answer from a new one. The settings, that file and the database
 * share one scratch folder, which lets a second server pick up the first one's replies. A form
 * must be signed after its last change, and the folder must be filled before the server starts.
 */
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/ReplayCache.h"
#include "devserver/Store.h"
#include "engine/platform/Gzip.h"
#include "engine/util/Json.h"
#include "support/Serving.h"
#include "support/TestDevserver.h"

#include <atomic>
#include <cstdio>
#include <latch>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Form = std::map<std::string, std::string>;

namespace {

// The fixture writes this value into the server's settings and Signed uses it for the signature;
// the two must agree or the signed forms would be refused.
constexpr const char* kSecret = "test-signing-secret";
constexpr const char* kJoin = "/quest_team_matchups/join_fight_card/";

using DevserverTest::Encode;

// Works on its own copy of the form. A signature already in it is overwritten, so a form can be
// changed and signed again.
Form Signed(Form form) {
    form["signature"] = Devserver::FormSignature(form, "", kSecret);
    return form;
}

// The same arguments give the same fields, so a repeated call stands for a retry of the same
// request.
Form JoinForm(const std::string& nonce, const std::string& card = "FC_Sample") {
    return Signed({{"fight_card_id", card}, {"loadout", "2"}, {"unique_nonce", nonce}});
}

// "<message type> <code>" of a reply envelope's first message, or the body when it has none.
std::string FirstMessage(const std::string& body) {
    const auto reply = Engine::Json::TryParse(body);
    if (reply && reply->is_object()) {
        if (const auto* data = reply->as_object().if_contains("data"); data && data->is_array()) {
            const auto& messages = data->as_array();
            if (!messages.empty() && messages[0].is_array() && messages[0].as_array().size() >= 2) {
                const auto& message = messages[0].as_array();
                return std::string(message[0].as_string()) + " " + std::to_string(message[1].to_number<long long>());
            }
        }
    }
    // Anything that is not an envelope with a first message comes back whole, so a failed
    // comparison prints what the server really sent.
    return body;
}

// A data folder with its own signing secret and a scripted reply that a test can change.
class FormRoutes : public ::testing::Test {
protected:
    // The settings and the script are on disk and the options are complete before the server is
    // built from them, which is why it sits in an optional and is made last.
    FormRoutes() {
        data.Write("settings/server_settings.json", std::string(R"({"request_signing_secret": ")") + kSecret + "\"}");
        Script("first");
        options.dataDir = data.Path();
        options.dbFile = data.Path() / "devserver.db";
        options.logRequests = false;
        server.emplace(options);
    }

    // The scripted join reply, told apart by its card id.
    void Script(const std::string& card) {
        // The file's path mirrors the route's path. A rewrite takes effect without a restart: the
        // replay test changes the script and expects a new nonce to get the new card.
        data.Write("devserver/quest_team_matchups/join_fight_card.json",
                   R"({"success": true, "data": [["quest_team_matchups/join_fight_card", 0, {"fight_card_id": ")" + card +
                       "\"}]]}");
    }

    httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
        return DevserverTest::Client(server->Port()).Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
    }

    // The scripted card id of a reply, or its first message for a refusal.
    static std::string Answer(const httplib::Result& res) {
        // Turns every outcome into a string, so that a lost connection or an odd status shows up
        // as a failed comparison in place of a crash.
        if (!res) {
            return "no reply";
        }
        if (res->status != 200) {
            return "status " + std::to_string(res->status);
        }
        const auto reply = Engine::Json::TryParse(res->body);
        if (reply && reply->is_object() && reply->as_object().contains("success") &&
            reply->as_object().at("success").as_bool()) {
            return std::string(
                reply->as_object().at("data").as_array()[0].as_array()[2].as_object().at("fight_card_id").as_string());
        }
        return FirstMessage(res->body);
    }

    // Members are destroyed in reverse order, so the server is gone before the folder that holds
    // its database and scripts.
    DevserverTest::ScratchDir data;
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    std::optional<Testing::TestDevserver> server;
};

TEST_F(FormRoutes, ARepeatedNonceIsAnsweredOnlyForTheSameRequest) {
    ASSERT_EQ(Answer(Post(kJoin, Encode(JoinForm("nonce-1")))), "first");
    Script("second"); // a reply made anew would now say "second"

    struct Step {
        const char* what;
        std::string path;
        Form form;
        const char* answer;
    };
    // The fourth step shows that a refused request neither removes nor replaces the kept reply.
    // The last two show that a new nonce is answered from the changed script and then kept in its
    // turn.
    const Step steps[] = {
        {"the same request again", kJoin, JoinForm("nonce-1"), "first"},
        {"another form", kJoin, JoinForm("nonce-1", "FC_Other"), "quest_team_matchups/join_fight_card -34"},
        {"another path", "/quest_team_matchups/exit_fight_card/", JoinForm("nonce-1"), "quest_team_matchups/exit_fight_card -34"},
        {"the same request after the refusals", kJoin, JoinForm("nonce-1"), "first"},
        {"a new nonce", kJoin, JoinForm("nonce-2"), "second"},
        {"the new nonce again", kJoin, JoinForm("nonce-2"), "second"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Answer(Post(step.path, Encode(step.form))), step.answer) << step.what;
    }

    // The kept replies outlive the server.
    server.reset();
    server.emplace(options);
    EXPECT_EQ(Answer(Post(kJoin, Encode(JoinForm("nonce-1")))), "first");
    EXPECT_EQ(Answer(Post(kJoin, Encode(JoinForm("nonce-1", "FC_Other")))), "quest_team_matchups/join_fight_card -34");
}

TEST_F(FormRoutes, FormsUpToTheLimitAreReadAndLongerOnesRefusedInTheEnvelope) {
    // A signed form whose encoded body is `size` bytes long (a signature always encodes to the same
    // length).
    auto formOfSize = [](std::size_t size, const std::string& nonce) {
        Form form = Signed({{"client_data", ""}, {"unique_nonce", nonce}});
        // Measures the body with client_data empty, then fills the difference with 'x', which
        // encodes as one byte each. If the rest took 200 bytes, a size of 102400 would get 102200
        // of them. The form is signed again because the padding changes what the signature covers.
        // The comparison keeps the unsigned subtraction from wrapping when the size is too small.
        const std::size_t rest = Encode(form).size();
        form["client_data"] = std::string(size > rest ? size - rest : 0, 'x');
        return Encode(Signed(form));
    };
    const std::string gzip = "gzip";
    struct Case {
        const char* what;
        std::string body;
        std::string encoding;
        const char* answer;
    };
    const auto compressed = [](const std::string& text) {
        const auto bytes = Engine::Gzip::Compress(text);
        return std::string(bytes.begin(), bytes.end());
    };
    // The limit counts the inflated form. A long run of one letter compresses to very little, so
    // the last body is small on the wire and is refused for what it unpacks to. Different nonces
    // keep the cases from replaying one another.
    const Case cases[] = {
        {"past httplib's 8 KB", formOfSize(100 * 1024, "n1"), "", "first"},
        {"at the limit", formOfSize(Devserver::kFormLimit, "n2"), "", "first"},
        {"one byte over", formOfSize(Devserver::kFormLimit + 1, "n3"), "", "quest_team_matchups/join_fight_card -34"},
        {"compressed", compressed(formOfSize(100 * 1024, "n4")), gzip, "first"},
        {"inflating far past the limit", compressed(formOfSize(4 * Devserver::kFormLimit, "n5")), gzip,
         "quest_team_matchups/join_fight_card -34"},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        if (!c.encoding.empty()) {
            headers.emplace("Content-Encoding", c.encoding);
        }
        EXPECT_EQ(Answer(Post(kJoin, c.body, headers)), c.answer) << c.what;
    }
    // Checks that the server still answers after it refused the oversized bodies.
    const auto health = DevserverTest::Client(server->Port()).Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "ok");
}

// The feature routes read their own bodies, which httplib tries before every other route: they
// must leave other two-segment paths to the routes registered for them.
TEST(FeatureRoutes, LeaveOtherPathsToTheirOwnRoutes) {
    Devserver::Store store(Devserver::Store::kInMemory);
    Devserver::ReplayCache replay(store);
    httplib::Server http;
    // The feature routes are registered ahead of the account route on purpose: they get the
    // request first and have to pass it on. The store and the cache are declared before the HTTP
    // server, so they outlive the routes that use them.
    Devserver::AddFeatureRoutes(http, Testing::TestDevserver::DefaultOptions(), replay, store);
    http.Post("/account/newAuth/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("account", "text/plain");
    });
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    ::Testing::ServerThread listener(http);
    auto client = DevserverTest::Client(port);
    const auto account = client.Post("/account/newAuth/", "a=b", "application/x-www-form-urlencoded");
    const auto feature = client.Post(kJoin, "a=b", "application/x-www-form-urlencoded");
    const auto unknown = client.Post("/nofeature/op/", "a=b", "application/x-www-form-urlencoded");
    listener.Stop();
    ASSERT_TRUE(account && feature && unknown);
    EXPECT_EQ(account->body, "account");
    EXPECT_EQ(FirstMessage(feature->body), "quest_team_matchups/join_fight_card -34"); // unsigned
    // A path that belongs to no feature and to no other route falls through to httplib's 404 and
    // gets no envelope.
    EXPECT_EQ(unknown->status, 404);
}

// Players are told apart only once sessions exist, so this part is checked on the cache itself.
TEST(ReplayCache, KeepsOneReplyPerNonceForOnePlayerPathAndForm) {
    Devserver::Store store(Devserver::Store::kInMemory);
    Devserver::ReplayCache cache(store);
    const Form form = {{"a", "1"}, {"unique_nonce", "N"}};
    int answered = 0;
    // The counter is part of the reply, so the text itself shows whether the handler ran again.
    auto answer = [&] { return "reply " + std::to_string(++answered); };
    using Outcome = Devserver::ReplayCache::Outcome;

    struct Step {
        const char* player;
        const char* path;
        Form form;
        Outcome outcome;
        const char* reply;
    };
    // All steps share the nonce "N" and run in order against one cache. The first fixes the
    // player, path and form for it; a difference in any of them is a conflict, and the last step
    // shows that the conflicts left the kept reply alone.
    const Step steps[] = {
        {"p1", "/x/y/", form, Outcome::Answered, "reply 1"},
        {"p1", "/x/y/", form, Outcome::Replayed, "reply 1"},
        {"p2", "/x/y/", form, Outcome::Conflict, ""},
        {"p1", "/x/z/", form, Outcome::Conflict, ""},
        {"p1", "/x/y/", {{"a", "2"}, {"unique_nonce", "N"}}, Outcome::Conflict, ""},
        // Entries that run together must not look alike.
        {"p1", "/x/y/", {{"a", "1unique_nonce"}, {"", "N"}}, Outcome::Conflict, ""},
        {"p1", "/x/y/", form, Outcome::Replayed, "reply 1"},
    };
    for (const Step& step : steps) {
        // Starts with a value that no step expects, so a conflict passes only if the cache really
        // clears the reply.
        std::string reply = "unset";
        EXPECT_EQ(cache.Answer("N", step.player, step.path, step.form, answer, reply), step.outcome)
            << step.player << " " << step.path;
        EXPECT_EQ(reply, step.reply);
    }
    EXPECT_EQ(answered, 1);

    // A failed answer keeps nothing, so the retry is answered.
    std::string reply;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which cannot serve as an answer.
    auto failing = []() -> std::string { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(cache.Answer("M", "p1", "/x/y/", form, failing, reply), std::runtime_error);
    EXPECT_EQ(cache.Answer("M", "p1", "/x/y/", form, answer, reply), Outcome::Answered);
    // The failed call never reached the counter, so this is the second answer after the one for
    // "N".
    EXPECT_EQ(reply, "reply 2");
}

// Copies of one request in flight together charge once: one answers, the others replay it.
TEST(ReplayCache, ConcurrentCopiesOfARequestAnswerOnce) {
    Devserver::Store store(Devserver::Store::kInMemory);
    Devserver::ReplayCache cache(store);
    const Form form = {{"unique_nonce", "N"}};
    // Atomic because several threads would count at once if the cache let more than one copy
    // through.
    std::atomic<int> answered{0};
    std::vector<std::string> replies(8);
    std::vector<std::thread> threads;
    // The answer is held until every copy has been sent, so that the others arrive while it runs.
    std::latch sent(static_cast<std::ptrdiff_t>(replies.size()));
    for (std::string& reply : replies) {
        threads.emplace_back([&] {
            // Each copy counts itself before it enters the cache. Counted afterwards, the copies
            // held back by the cache would never be counted, and the answer waiting for them would
            // never finish.
            sent.count_down();
            cache.Answer(
                "N", "p", "/x/y/", form,
                [&] {
                    sent.wait();
                    return "charged " + std::to_string(++answered);
                },
                reply);
        });
    }
    // The replies are written by the threads, so they are read only after all have been joined.
    // The vector keeps its size meanwhile, which keeps each thread's reference to its own element
    // valid.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered, 1);
    for (const std::string& reply : replies) {
        EXPECT_EQ(reply, "charged 1");
    }
}

} // namespace
