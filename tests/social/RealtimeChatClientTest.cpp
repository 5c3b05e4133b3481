// The realtime client's records, history queues, pacing and watchdog over the in-process broker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/Codecs.h"
#include "social/PubNubManager.h"

namespace {

// Drives PubNubManager over a LocalService that can also drop or fail answers on demand and counts
// reconnects and renewals. Requests and answers move only while the world steps, so the number of
// steps in a test decides which events share a frame. Listen collects what reaches the handlers in
// got, while history reports and connection callbacks go to variables of the test itself. Tests
// that wait for pacing or the watchdog advance simulated seconds using the manager's own
// constants.
class RealtimeChatClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
        auto service = std::make_unique<Engine::PubSub::LocalService>();
        local = service.get();
        manager->InitPubNub(std::move(service));
    }
    // Each entry is stored as "channel:text", so one list shows both the order of delivery and the
    // channel it came through. The default threshold of 0 lets ordinary messages pass.
    void Listen(const std::string& channel, double threshold = 0) {
        manager->Subscribe(
            channel,
            [this, channel](const std::string& text, double) {
                got.push_back(channel + ":" + text);
                return true;
            },
            nullptr, threshold, nullptr);
    }
    Engine::Testing::World world;
    PubNubManager* manager = nullptr;
    Engine::PubSub::LocalService* local = nullptr;
    std::vector<std::string> got;
};

// A live record is [message, timetoken, channel]; a history page is [[items], start, end,
// channel]. ProcessRecord returns how many messages it handed on, so 0 covers malformed, empty,
// unknown, repeated and too old records alike.
TEST_F(RealtimeChatClientTest, ProcessRecordTakesLiveMessagesAndPagesAndDropsTheRest) {
    Listen("room");
    Listen("floor", 500);
    struct Case {
        const char* what;
        const char* record;
        bool addToTop;
        int taken;
        std::vector<std::string> handed;
    };
    // The cases share one manager and depend on their order. "hi" at 100 is taken, its immediate
    // repeat gives 0, and after "ho" at 101 the same "hi" is taken again, so only the last live
    // message is compared. The threshold is inclusive: with 500 on "floor", 499 is dropped and 500
    // passes.
    const Case cases[] = {
        {"empty", "", false, 0, {}},
        {"not JSON", "[1,", false, 0, {}},
        {"not an array", R"({"a":1})", false, 0, {}},
        {"two elements", R"(["hi",100])", false, 0, {}},
        {"empty page", R"([[],100,200,"room"])", false, 0, {}},
        {"page without channel", R"([[{"message":"a","timetoken":1}],1,1])", false, 0, {}},
        {"unknown channel", R"(["hi",100,"elsewhere"])", false, 0, {}},
        {"live text", R"(["hi",100,"room"])", false, 1, {"room:hi"}},
        {"duplicate of the last", R"(["hi",100,"room"])", false, 0, {}},
        {"another one", R"(["ho",101,"room"])", false, 1, {"room:ho"}},
        {"the first again after another", R"(["hi",100,"room"])", false, 1, {"room:hi"}},
        {"live object goes on as JSON text", R"([{"a":1},102,"room"])", false, 1, {R"(room:{"a":1})"}},
        {"below the threshold", R"(["old",499,"floor"])", false, 0, {}},
        {"at the threshold", R"(["new",500,"floor"])", false, 1, {"floor:new"}},
        {"page in order", R"([[{"message":"a","timetoken":1},{"message":"b","timetoken":2}],1,2,"room"])", false, 2,
         {R"(room:{"message":"a","timetoken":1})", R"(room:{"message":"b","timetoken":2})"}},
        {"page to the top, last first", R"([[{"message":"a","timetoken":1},{"message":"b","timetoken":2}],1,2,"room"])",
         true, 2, {R"(room:{"message":"b","timetoken":2})", R"(room:{"message":"a","timetoken":1})"}},
        {"page items are no duplicates", R"([[{"message":"a","timetoken":1}],1,1,"room"])", false, 1,
         {R"(room:{"message":"a","timetoken":1})"}},
    };
    for (const Case& c : cases) {
        // Only the collected output is reset; what the manager remembers of the last message has
        // to carry over to the next case.
        got.clear();
        EXPECT_EQ(manager->ProcessRecord(c.record, c.addToTop), c.taken) << c.what;
        EXPECT_EQ(got, c.handed) << c.what;
    }
}

TEST_F(RealtimeChatClientTest, OneFrameHandsOnInitialHistoryThenPagingThenLive) {
    // These three are published before anyone listens, so later only a history request can bring
    // them to the handler.
    local->Publish("room", "old1");
    local->Publish("room", "old2");
    local->Publish("room", "old3");
    world.Step();
    Listen("room");
    world.Step();
    got.clear();
    std::vector<std::string> done;
    manager->SetLoadInitialMessagesDoneCallback("room", [&](bool ok, int dir, int n) {
        done.push_back("initial " + std::to_string(ok) + " " + std::to_string(dir) + " " + std::to_string(n));
    });
    // A count of 1 asks for the newest message only, which is old3. The report then reads ok 1,
    // direction 1, one message.
    manager->History("room", 1);
    world.Step(); // the request leaves
    local->Publish("room", "live");
    world.Step(); // its answer and the live message arrive together
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].find("old3"), std::string::npos);
    EXPECT_EQ(got[1], "room:live");
    EXPECT_EQ(done, (std::vector<std::string>{"initial 1 1 1"}));

    // Two paging requests queued at once run one after the other, each with its own report.
    got.clear();
    // Published() keeps the order of publishing, so index 0 is old1 and index 2 is old3; their
    // timetokens serve as the starting points for paging.
    const auto first = local->Published().front().message.timetoken;
    const auto third = local->Published()[2].message.timetoken;
    // Going back from old3 leaves old2 and old1, as the starting message itself is excluded. The
    // limit of 5 is not reached, so the report counts 2.
    manager->LoadMoreChatMessages("room", -1, third, 5, [&](bool ok, int dir, int n) {
        done.push_back("more " + std::to_string(ok) + " " + std::to_string(dir) + " " + std::to_string(n));
    });
    // Going forward from old1 with a limit of 1 yields old2 alone, although old3 and "live" are
    // newer too.
    manager->LoadMoreChatMessages("room", 1, first, 1, [&](bool ok, int dir, int n) {
        done.push_back("more " + std::to_string(ok) + " " + std::to_string(dir) + " " + std::to_string(n));
    });
    // A history request needs one step to leave and one for its answer, as above, so two requests
    // in a row take four.
    world.Step(4);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[1], "more 1 -1 2");
    EXPECT_EQ(done[2], "more 1 1 1");
    // The older page reached the handler newest first; the newer one is the message after the start.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0].find("old2"), std::string::npos);
    EXPECT_NE(got[1].find("old1"), std::string::npos);
    EXPECT_NE(got[2].find("old2"), std::string::npos);
}

// A room left takes its first-page report with it: the next subscriber of that room gets the
// report, and the one that left (perhaps destroyed) is never called.
TEST_F(RealtimeChatClientTest, LeavingARoomDropsItsFirstPageReportForTheNextSubscriber) {
    local->Publish("room", "old1");
    world.Step();
    std::vector<std::string> done;
    Listen("room");
    manager->SetLoadInitialMessagesDoneCallback("room", [&](bool, int, int) { done.push_back("first"); });
    world.Step();
    manager->Unsubscribe("room");
    // The room is joined again before any history was requested, so the report of the departed
    // subscriber is still outstanding unless Unsubscribe removed it. The single request below must
    // then produce "second 1" and nothing else.
    Listen("room");
    manager->SetLoadInitialMessagesDoneCallback("room", [&](bool, int, int n) {
        done.push_back("second " + std::to_string(n));
    });
    manager->History("room", 1);
    world.Step(3);
    EXPECT_EQ(done, (std::vector<std::string>{"second 1"}));
}

TEST_F(RealtimeChatClientTest, PagingRefusesDirectionZeroAndReportsAFailedPage) {
    // The return value only tells whether the request was accepted. A refused call returns false
    // at once, here for direction 0 and for an empty channel name.
    EXPECT_FALSE(manager->LoadMoreChatMessages("room", 0, 5, 9, nullptr));
    EXPECT_FALSE(manager->LoadMoreChatMessages("", -1, 5, 9, nullptr));
    Listen("room");
    std::vector<std::string> done;
    // The request is still accepted; the failure arrives later through the callback as ok 0 with
    // the requested direction and a count of 0.
    local->FailNextHistory();
    ASSERT_TRUE(manager->LoadMoreChatMessages("room", -1, 5, 9, [&](bool ok, int dir, int n) {
        done.push_back(std::to_string(ok) + " " + std::to_string(dir) + " " + std::to_string(n));
    }));
    world.Step(3);
    EXPECT_EQ(done, (std::vector<std::string>{"0 -1 0"}));
}

TEST_F(RealtimeChatClientTest, PublishesLeaveInOrderAtLeastAFifthOfASecondApart) {
    Listen("room");
    // All three are queued in the same frame, so any spacing between them comes from the manager.
    // One second leaves ample room for the two gaps.
    manager->Publish("room", "one");
    manager->Publish("room", "two");
    manager->Publish("room", "three");
    world.StepSeconds(1.0f);
    const auto sent = local->Published();
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].message.text, (std::vector<std::string>{"one", "two", "three"})[i]);
        if (i > 0) {
            // The small tolerance absorbs rounding when two floating-point times are subtracted.
            EXPECT_GE(sent[i].at - sent[i - 1].at, PubNubManager::kPublishSpacingSeconds - 1e-6);
        }
    }
    EXPECT_EQ(got.size(), 3u);
}

TEST_F(RealtimeChatClientTest, AnUnansweredTimeRequestResetsTheConnectionAndResubscribes) {
    int connects = 0;
    manager->Subscribe("room", [](const std::string&, double) { return true; },
                       [&](const std::string&) { ++connects; }, 0, nullptr);
    world.Step();
    EXPECT_EQ(connects, 1);
    // Answered checks change nothing.
    world.StepSeconds(float(PubNubManager::kWatchdogSeconds) + 0.5f);
    EXPECT_EQ(local->Reconnects(), 0);
    // Only one answer is lost. The wait covers two watchdog periods, enough for the unanswered
    // request and for the later check that notices it; with the next requests answered again, the
    // reset happens once.
    local->DropTimeAnswers(1);
    world.StepSeconds(float(PubNubManager::kWatchdogSeconds) * 2 + 0.5f);
    EXPECT_EQ(local->Reconnects(), 1);
    EXPECT_EQ(local->Resubscribes(), 1);
    // The renewal calls the connect callback a second time, so subscribers must expect it more
    // than once per subscription.
    EXPECT_EQ(connects, 2);
    EXPECT_FALSE(manager->IsResubscribing());
    EXPECT_EQ(manager->LostConnectionCount(), 0);
}

TEST_F(RealtimeChatClientTest, ASceneLoadAndAReturnFromPauseRenewEveryChannel) {
    Listen("room");
    world.Step();
    ASSERT_EQ(local->Resubscribes(), 0);
    world.AddScene("Next", [](Engine::Scene&) {});
    world.LoadSceneNow("Next", Engine::LoadSceneMode::Additive);
    EXPECT_EQ(local->Resubscribes(), 1);
    // Lets the answer to the first renewal arrive, so that it is no longer on its way when the
    // pause is tested.
    world.Step();
    // Going to the background renews nothing; coming back does.
    world.runtime().SendApplicationPause(true);
    EXPECT_EQ(local->Resubscribes(), 1);
    world.runtime().SendApplicationPause(false);
    EXPECT_EQ(local->Resubscribes(), 2);
    world.Step();
    // While a renewal is on its way a scene load adds none; a failed one lets the next load try.
    local->FailNextResubscribe();
    // The service counts attempts, so this renewal is the third even though it is set to fail: one
    // from the scene load, one from the return, one forced.
    manager->ForceResubscribe();
    EXPECT_TRUE(manager->IsResubscribing());
    // Raises the event directly, without loading a scene. The count stays at 3 here and reaches 4
    // below, once the failure has cleared the pending state.
    Engine::SceneManager::sceneLoaded().Invoke(nullptr, Engine::LoadSceneMode::Additive);
    EXPECT_EQ(local->Resubscribes(), 3);
    world.Step();
    EXPECT_FALSE(manager->IsResubscribing());
    Engine::SceneManager::sceneLoaded().Invoke(nullptr, Engine::LoadSceneMode::Additive);
    EXPECT_EQ(local->Resubscribes(), 4);
}

TEST_F(RealtimeChatClientTest, TheSettingsKeysAreDecipheredWithTheSettingsMask) {
    // The mask is static and shared by the whole process, so the old value is kept and put back at
    // the end. The checks in between are EXPECTs, which carry on after a failure and so do not
    // skip the restore.
    const std::string savedMask = OrvCore::XorCrypto::XOR_SERVER_KEY;
    OrvCore::XorCrypto::XOR_SERVER_KEY = "0123456789abcdef0123456789abcdef";
    const OrvCore::XorCrypto codec;
    struct Case {
        const char* what;
        std::string settings;
        std::string publishKey, subscribeKey;
    };
    // One manager goes through all cases, so "no keys" after "both keys" also shows that earlier
    // keys are cleared and not kept. A key that cannot be decoded becomes empty without affecting
    // the other one.
    const std::vector<Case> cases = {
        {"both keys",
         R"({"pnpub": ")" + codec.Encrypt("pub-c-1") + R"(", "pnsub": ")" + codec.Encrypt("sub-c-2") +
             R"("})",
         "pub-c-1", "sub-c-2"},
        {"no keys", "{}", "", ""},
        {"a key that is not Base64",
         R"({"pnpub": "*not base64*", "pnsub": ")" + codec.Encrypt("sub-c-2") + R"("})", "", "sub-c-2"},
        {"a key of the wrong kind", R"({"pnpub": 7, "pnsub": null})", "", ""},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that true afterwards proves this very call set it, even when no
        // usable key was found.
        manager->ReadyToInitialize = false;
        manager->SettingLoaded(Engine::Json::Parse(c.settings).as_object());
        EXPECT_EQ(manager->publishKey, c.publishKey) << c.what;
        EXPECT_EQ(manager->subscribeKey, c.subscribeKey) << c.what;
        EXPECT_TRUE(manager->ReadyToInitialize) << c.what;
    }
    OrvCore::XorCrypto::XOR_SERVER_KEY = savedMask;
}

// A renewal is over only when one of the channels it renews connects: another channel's
// subscription answered meanwhile leaves it on its way, so a scene load starts no second one.
TEST_F(RealtimeChatClientTest, OnlyTheRenewalsOwnConnectionEndsIt) {
    // Holds the renewal's answer until the test gives it.
    class HeldRenewal : public Engine::PubSub::LocalService {
    public:
        // Does not call the base class, so no connection is reported yet; the channels are kept
        // for Answer.
        void Resubscribe(const std::vector<std::string>& channels) override {
            ++held;
            channels_ = channels;
        }
        // The qualified call is needed: an unqualified one would land in the override above and
        // hold the renewal again.
        void Answer() { LocalService::Resubscribe(channels_); }
        int held = 0;

    private:
        std::vector<std::string> channels_;
    };
    auto service = std::make_unique<HeldRenewal>();
    HeldRenewal* held = service.get();
    // Replaces the service from SetUp, so from here on the test goes through held and leaves local
    // alone.
    manager->InitPubNub(std::move(service));
    Listen("room");
    world.Step();
    manager->ForceResubscribe();
    ASSERT_EQ(held->held, 1);
    // An ordinary subscription is not held back, so its connection is reported while the renewal
    // still waits.
    Listen("other");
    world.Step();
    EXPECT_TRUE(manager->IsResubscribing()) << "another channel's connection";
    Engine::SceneManager::sceneLoaded().Invoke(nullptr, Engine::LoadSceneMode::Additive);
    EXPECT_EQ(held->held, 1) << "no second renewal";
    held->Answer();
    world.Step();
    EXPECT_FALSE(manager->IsResubscribing());
}

// The log lines of a failed time request and of unsubscribing, known channel or not.
TEST_F(RealtimeChatClientTest, TimeErrorsAndUnsubscriptionsAreLogged) {
    Engine::LogCapture log;
    // A failed answer is still an answer, unlike the dropped one in the watchdog test, and it is
    // what gets logged.
    local->FailTimeAnswers(1);
    world.StepSeconds(float(PubNubManager::kWatchdogSeconds) + 0.5f);
    EXPECT_TRUE(log.Contains("PubNubManager::TimeErrorCallback time request failed"));
    Listen("room");
    world.Step();
    manager->Unsubscribe("room");
    manager->Unsubscribe("never");
    world.Step();
    int unsubscribes = 0;
    for (const auto& line : log.lines) {
        // The comparison adds 1 for each matching line. Both calls count, including the one for a
        // channel that was never subscribed.
        unsubscribes += line.message == "XXX PUBNUB XXX UNSUBSCRIBE";
    }
    EXPECT_EQ(unsubscribes, 2);
    EXPECT_TRUE(log.Contains("DISCONNECT CALLBACK LOG: disconnected room"));
    EXPECT_FALSE(manager->IsSubscribed("room"));
}

// The client has an id of its own from the start and signs in with it; the player's id replaces
// it, also for a later service. Before set-up nothing is subscribed, left or renamed.
TEST(RealtimeChatClient, ItsUserIdIsItsOwnUntilThePlayersAndNothingRunsBeforeSetUp) {
    // Uses no fixture, because its SetUp would already call InitPubNub and the state before set-up
    // could not be tested.
    Engine::Testing::World world;
    auto* first = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    auto* second = Engine::GameObject::Create("PubNub2")->AddComponent<PubNubManager>();
    // 36 is the length of a UUID in text form: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(first->uuid.size(), 36u);
    EXPECT_NE(first->uuid, second->uuid);
    const std::string own = second->uuid;
    {
        // The block limits the capture to the three calls made before set-up, each of which must
        // leave the manager unchanged.
        Engine::LogCapture log;
        second->Subscribe(
            "user_P1", [](const std::string&, double) { return true; }, nullptr, 0, nullptr);
        second->ChangeUUID("P1");
        second->Unsubscribe("user_P1");
        EXPECT_TRUE(log.Contains("PubNub not initialized yet"));
        EXPECT_FALSE(log.Contains("XXX PUBNUB XXX"));
    }
    EXPECT_FALSE(second->IsSubscribed("user_P1"));
    EXPECT_EQ(second->uuid, own);
    auto service = std::make_unique<Engine::PubSub::LocalService>();
    Engine::PubSub::LocalService* local = service.get();
    second->InitPubNub(std::move(service));
    EXPECT_EQ(local->UserId(), own);
    EXPECT_FALSE(local->IsSubscribed("user_P1")) << "nothing was kept from before set-up";
    second->ChangeUUID("P1");
    EXPECT_EQ(local->UserId(), "P1");
    EXPECT_EQ(second->uuid, "P1");
    // A fresh service knows nothing of the earlier rename, so "P1" can only come from the id the
    // manager itself keeps.
    auto again = std::make_unique<Engine::PubSub::LocalService>();
    Engine::PubSub::LocalService* later = again.get();
    second->InitPubNub(std::move(again));
    EXPECT_EQ(later->UserId(), "P1");
}

} // namespace
