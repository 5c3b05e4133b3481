// The bus on its own: the handler tables it maps (their checks and the order that decides a type
// claimed twice), the older numbered views of the block, dropping the undispatched replies, the
// player channel's subscription once the session is ready, and the refusal report.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/BusEvent.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/PlayerChannelHost.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::CommMessageHandlerAction;
using OrvCore::CommMessageHandlerActionLegacy;
using OrvCore::CommMessageHandlerMethod;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;

// Drives one KQMultiplayer inside a stepped test world and reads the outcome from captured logs,
// recorded calls and the bus's own accessors. Replies go in as JSON text through Deliver, an array
// of messages that each hold a type, a result code and then the payload; work done per frame is
// reached with world.Step instead. The fixture makes a new bus for each test, but
// playerChannelHost is static, so the case that swaps it puts the earlier host back. The last case
// needs no bus: it raises a BusEvent while other threads change its listeners, then checks the
// calling order on one thread.
class MessageBus : public ::testing::Test {
protected:
    void SetUp() override { bus = Engine::GameObject::Create("Bus")->AddComponent<KQMultiplayer>(); }
    // ASSERT_TRUE returns from this helper only, so a message that is not accepted fails with its
    // text while the calling test still runs on to its own checks.
    void Deliver(const char* text) {
        ASSERT_TRUE(bus->UpdateMessagesHandler(std::string(text), 0.0)) << text;
    }

    // Members are destroyed in reverse order of declaration, so this line has to stay above world
    // for the host to go last.
    Testing::FakeAnalyticsHost analyticsHost; // outlives the world's objects
    Engine::Testing::World world;
    // Not owned here: the fixture never deletes it, and the case that calls DestroyDerived does
    // not touch it again.
    KQMultiplayer* bus = nullptr;
};

TEST_F(MessageBus, AHandlerTableMapsOnlyWellDeclaredMethodsAndTheFirstOfAType) {
    // The handlers below hold this list by reference and the bus outlives the test body, so
    // messages may be delivered only while the body runs.
    std::vector<std::string> calls;
    const std::vector<CommMessageHandlerMethod> table = {
        {"ProcessNumbered",
         {CommMessageHandler{70001, 70002}},
         CommMessageHandlerActionLegacy([&](int type, MessageCursor payload) {
             calls.push_back("numbered " + std::to_string(type) + " " +
                             (payload.Current() ? Engine::Json::Write(*payload.Current()) : "-"));
         })},
        {"ProcessNamed",
         {CommMessageHandler{"feature/one"}, CommMessageHandler{"feature/two"}},
         CommMessageHandlerAction(
             [&](const std::string& type, MessageCursor) { calls.push_back("named " + type); })},
        {"ProcessOtherShape", {CommMessageHandler{70003}}, {}},
        {"ProcessTextTakingNumber",
         {CommMessageHandler{70004}},
         CommMessageHandlerAction([&](const std::string&, MessageCursor) { calls.push_back("mismatch"); })},
        {"ProcessNumberTakingText",
         {CommMessageHandler{"feature/three"}},
         CommMessageHandlerActionLegacy([&](int, MessageCursor) { calls.push_back("mismatch"); })},
        {"ProcessNumberedAgain",
         {CommMessageHandler{70002}},
         CommMessageHandlerActionLegacy([&](int, MessageCursor) { calls.push_back("second"); })},
    };
    // Opened before the table is added, because the errors are logged while it is being mapped.
    Engine::LogCapture log;
    bus->AddCommMessageHandlerMethods(table);
    EXPECT_TRUE(log.Contains("'70003' message processor method 'ProcessOtherShape' does not have parameter "
                             "signature (KQMPMessageType | string, List<object>.Enumerator). Ignoring..."));
    EXPECT_TRUE(log.Contains("'70004' message processor method 'ProcessTextTakingNumber' parameter mismatch; "
                             "expecting string or legacy int in both CommMessageHandler and method."));
    EXPECT_TRUE(
        log.Contains("'feature/three' message processor method 'ProcessNumberTakingText' parameter "
                     "mismatch; expecting string or legacy int in both CommMessageHandler and method."));
    EXPECT_TRUE(
        log.Contains("'70002' message has multiple processor methods. Keeping first method mapped only..."));
    // One error for each bad declaration: 70003 has no action, 70004 pairs a number with a text
    // action, feature/three pairs a text with a number action, and 70002 is claimed a second time.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 4);
    // 70002 is left out of this list on purpose: its second claim is refused, but the first method
    // stays mapped.
    for (const char* type : {"70003", "70004", "feature/three"}) {
        EXPECT_FALSE(bus->HasCommMessageHandler(type)) << type;
    }

    // 70001 carries an item after its code, so the cursor stands on "x"; 70002 carries none, so
    // Current() is null and the handler writes "-". The unmapped 70004 is only logged, and the
    // delivery as a whole still succeeds.
    Deliver(R"([[70001, 0, "x"], [70002, 0], ["feature/one", 0], ["feature/two", 0], [70004, 0]])");
    EXPECT_EQ(calls, (std::vector<std::string>{"numbered 70001 \"x\"", "numbered 70002 -",
                                               "named feature/one", "named feature/two"}));
    EXPECT_TRUE(log.Contains("Received message type '70004' has no message processor."));
}

TEST_F(MessageBus, TheNumberedViewsOfTheBlockReadAndWriteItsText) {
    // 2000 is KQMPMessageType::NONE, the number that stands for no block; writing it back further
    // down makes IsBlocked false.
    EXPECT_EQ(bus->blockedTillMessage(), 2000);
    bus->BlockTillMessage(3401, nullptr, nullptr);
    EXPECT_EQ(bus->blockedTillMessage(), 3401);
    EXPECT_EQ(bus->BlockedTillMessage(), "3401");

    std::vector<int> asked;
    bus->set_blockedCallback([&](int type) {
        asked.push_back(type);
        return false;
    });
    // The view is checked by calling it: 3401 has to reach the numbered callback unchanged, and
    // that callback's false has to come back.
    const auto view = bus->blockedCallback();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view(3401));
    EXPECT_EQ(asked, (std::vector<int>{3401}));

    bus->set_blockedTillMessage(2000);
    EXPECT_FALSE(bus->IsBlocked());
    bus->set_blockedTillMessage(12);
    EXPECT_EQ(bus->BlockedTillMessage(), "12");

    bus->BlockTillMessage("feature/wait", nullptr, nullptr);
    // Caught by hand instead of with EXPECT_THROW so that the text can be read. rfind with
    // position 0 gives 0 only when the message begins with this sentence, and whatever follows the
    // line break is left free.
    try {
        (void)bus->blockedTillMessage();
        ADD_FAILURE() << "a text type has no number";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("deprecated 'blockedTillMessage' is used for string value. Please "
                                        "switch to blockedTillMessageV2.\n",
                                        0),
            0u)
            << e.what();
    }
    bus->set_blockedCallback([](int) { return true; });
    // The ending asks the numbered check with the text type.
    EXPECT_THROW(bus->EndBlock(false, 0.0f), std::invalid_argument);
    EXPECT_TRUE(bus->IsBlocked()) << "a numbered check cannot answer for a text type";
    // EndBlock cannot finish while the text type and the numbered check stand together, so the
    // block is dropped directly before teardown.
    bus->ClearBlock();
}

TEST_F(MessageBus, DestroyingTheBusDropsTheRepliesNotYetDispatched) {
    int called = 0;
    KQMultiplayer::AddMultiplayerCallback([&](bool, const Engine::Json::Object*) { ++called; }, std::nullopt,
                                          true);
    bus->DestroyDerived();
    EXPECT_FALSE(KQMultiplayer::HasInstance());
    // A second bus gives a leftover reply its chance to run: a count still at 0 after
    // ProcessQueues shows that it was dropped and not merely delayed.
    auto* next = Engine::GameObject::Create("Bus2")->AddComponent<KQMultiplayer>();
    next->ProcessQueues();
    EXPECT_EQ(called, 0);
}

// A session that becomes ready, and a kit that becomes initialised, only after the bus woke.
struct LateHost final : OrvCore::PlayerChannelHost {
    bool ready = false;
    // Gets one entry per Subscribe call, so its size is the number of subscriptions made.
    std::vector<std::string> subscribed;
    // Kept instead of called, so that the test decides when the service reports the connection.
    ConnectHandler connect;
    bool Ready() override { return ready; }
    std::string PlayerId() override { return "p-9"; }
    void Subscribe(const std::string& playerId, const std::string& channel, MessageHandler,
                   ConnectHandler onConnect) override {
        subscribed.push_back(playerId + " " + channel);
        connect = std::move(onConnect);
    }
};

TEST_F(MessageBus, ThePlayerChannelIsSubscribedInTheFirstFrameItCanBeAndOnlyOnce) {
    LateHost host;
    OrvCore::PlayerChannelHost* const saved = KQMultiplayer::playerChannelHost;
    // Set only now, when SetUp has already created the bus, so the subscription has to come from a
    // later frame.
    KQMultiplayer::playerChannelHost = &host;
    world.Step();
    world.Step();
    EXPECT_TRUE(host.subscribed.empty());
    EXPECT_FALSE(bus->subscribedPlayerChannel);
    host.ready = true;
    world.Step();
    // The channel name is "user_" followed by the player id.
    EXPECT_EQ(host.subscribed, (std::vector<std::string>{"p-9 user_p-9"}));
    EXPECT_TRUE(bus->subscribedPlayerChannel);
    EXPECT_FALSE(bus->IsUserChannelReady()) << "ready once the service reports the connection";
    // The same code is asked twice: it gives the bare vocabulary name until the connection is
    // reported, and the readable sentence afterwards.
    EXPECT_EQ(KQMultiplayer::TranslateErrorCode(-40), "MAILNOTFOUND");
    ASSERT_TRUE(host.connect);
    host.connect("connected");
    EXPECT_TRUE(bus->IsUserChannelReady());
    EXPECT_EQ(KQMultiplayer::TranslateErrorCode(-40), "Mail not found!");
    world.Step();
    world.Step();
    EXPECT_EQ(host.subscribed.size(), 1u);
    // The pointer is static and host is a local of this body; left in place it would dangle for
    // the tests that follow.
    KQMultiplayer::playerChannelHost = saved;
}

TEST_F(MessageBus, ARefusalIsLoggedUntranslatedAndReportedToAnalytics) {
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // Compared as a difference, so events tracked before the refusal do not matter.
    const std::size_t before = analytics->TrackedEvents().size();
    Engine::LogCapture log;
    KQMultiplayer::LogErrorToConsole(OrvCore::KQMessageResponse{-2090, true}, 7000);
    EXPECT_TRUE(log.Contains("Error Code-2090 : 7000"));
    EXPECT_FALSE(log.Contains("Insufficient")) << "the code is not translated";
    ASSERT_EQ(analytics->TrackedEvents().size(), before + 1);
    const auto& event = analytics->TrackedEvents().back();
    EXPECT_EQ(event.name, "game_crash");
    EXPECT_EQ(event.parameters.TextOf("type").value_or(""), "server_response_with_errorcode");
    EXPECT_EQ(event.parameters.TextOf("error_number").value_or(""), "-2090");
    EXPECT_EQ(event.parameters.TextOf("error_header").value_or(""), "7000");
    // The fallback "x" tells an empty message that is present from one that is missing; with "" as
    // the fallback both would pass.
    EXPECT_EQ(event.parameters.TextOf("error_message").value_or("x"), "");
}

// Listeners join and leave from other threads while the main thread raises the event: each raise
// sees a whole list, and once every thread is done exactly the listeners that stayed are called.
TEST(BusEvents, ListenersMayJoinAndLeaveFromAnyThreadWhileItIsRaised) {
    OrvCore::BusEvent<int> event;
    std::atomic<long long> sum{0};
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Holds each thread until go is set, so that their changes overlap the raises on the
            // main thread.
            while (!go) {
            }
            for (int i = 0; i < kRounds; ++i) {
                const auto token = event.Subscribe([&sum](int v) { sum += v; });
                // Rounds 0, 3, 6 and so on up to 297 keep their listener, 100 for each thread; the
                // others leave at once.
                if (i % 3 != 0) {
                    EXPECT_TRUE(event.Unsubscribe(token));
                }
            }
        });
    }
    go = true;
    for (int i = 0; i < 2000; ++i) {
        // Raising 0 adds nothing to the sum, however many listeners a raise happens to meet.
        event.Invoke(0);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The division rounds up: (300 + 2) / 3 is 100, and four threads make 400. Raising 1 once must
    // then bring the sum to 400.
    const std::size_t stayed = std::size_t(kThreads) * ((kRounds + 2) / 3);
    EXPECT_EQ(event.Count(), stayed);
    sum = 0;
    event.Invoke(1);
    EXPECT_EQ(sum.load(), (long long)stayed);

    // In subscription order; one that leaves during a raise is not called after it left.
    OrvCore::BusEvent<> ordered;
    std::vector<int> calls;
    // Captured by reference because the first listener is subscribed before the second one's token
    // exists.
    Engine::SubscriptionToken second = 0;
    ordered.Subscribe([&] {
        calls.push_back(1);
        ordered.Unsubscribe(second);
    });
    second = ordered.Subscribe([&] { calls.push_back(2); });
    ordered.Subscribe([&] { calls.push_back(3); });
    // The first listener removes the second before its turn, so even this raise gives 1, 3. The
    // next raise removes the same token again, which changes nothing.
    ordered.Invoke();
    ordered.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
}

} // namespace
