// The router: handlers by key in subscription order, key overrides, contained handler faults, and
// the key sets of the system events.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "core/analytics/OrvAnalyticsService.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;
using OrvCore::OrvAnalyticsManager;
using OrvCore::TrackEventDelegate;

class Router : public ::testing::Test {
protected:
    // A handler that records "<tag>:<name>" and the keys it got.
    TrackEventDelegate Recorder(const std::string& tag) {
        // The address of a string on the heap serves as the delegate's owner, so each recorder is
        // distinct. It stays valid when the vector grows, because only the pointers move.
        return TrackEventDelegate(tags_.emplace_back(std::make_unique<std::string>(tag)).get(),
                                  [this, tag](const std::string& name, AnalyticsKeySet& keys) {
                                      calls.push_back(tag + ":" + name);
                                      // Holds the keys of the latest call only, so a test reads it
                                      // before the next report.
                                      last = keys;
                                  });
    }

    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
    OrvAnalyticsManager* router = Engine::GameObject::Create("Router")->AddComponent<OrvAnalyticsManager>();
    std::vector<std::string> calls;
    AnalyticsKeySet last;

private:
    std::vector<std::unique_ptr<std::string>> tags_;
};

// Two services of their own types, each taking "k" and the property "p"; what they are handed goes
// to a log that outlives them, so a call on a destroyed one shows.
std::vector<std::string> serviceCalls;
// Self makes the service base a separate type for each derived class, so the two services do not
// share one, and it also supplies the tag.
template <class Self> class RecordingService : public OrvCore::OrvAnalyticsService<Self> {
public:
    void Subscribe() override {
        // The base depends on Self, so its members are found only through this->.
        this->Router()->SubscribeEvent("k", this->Handler(&RecordingService::TrackEvent));
        this->Router()->SubscribeProperty("p", this);
    }
    void TrackEvent(const std::string& name, AnalyticsKeySet&) override {
        serviceCalls.push_back(Tag() + ":" + name);
    }
    void SetProperty(const std::string& name, const AnalyticsValue&) override {
        serviceCalls.push_back(Tag() + "=" + name);
    }

private:
    // A function, because Self is still incomplete when this base is instantiated; the body looks
    // at kTag only once it is used.
    static std::string Tag() { return Self::kTag; }
};
class ServiceA : public RecordingService<ServiceA> {
public:
    static constexpr const char* kTag = "ServiceA";
};
class ServiceB : public RecordingService<ServiceB> {
public:
    static constexpr const char* kTag = "ServiceB";
};

// A service that destroys another at once when it is handed "k" or "p".
class Destroyer : public OrvCore::OrvAnalyticsService<Destroyer> {
public:
    // Used once: it is null again after the destruction, which also tells the test that this
    // service has been called.
    Engine::GameObject* victim = nullptr;
    void Subscribe() override {
        Router()->SubscribeEvent("k", Handler(&Destroyer::TrackEvent));
        Router()->SubscribeProperty("p", this);
    }
    void TrackEvent(const std::string&, AnalyticsKeySet&) override { DestroyVictim(); }
    void SetProperty(const std::string&, const AnalyticsValue&) override { DestroyVictim(); }

private:
    void DestroyVictim() {
        if (victim) {
            // The pointer is cleared before the object is destroyed, so another call finds nothing
            // left to destroy.
            Engine::Object::DestroyImmediate(std::exchange(victim, nullptr));
        }
    }
};

TEST_F(Router, HandlersRunInSubscriptionOrderAndASecondSubscriptionMovesOne) {
    const TrackEventDelegate a = Recorder("A");
    const TrackEventDelegate b = Recorder("B");
    router->SubscribeEvent("k", a);
    // The same delegate is recognised by its owner, so the report below reaches it once and not
    // twice.
    router->SubscribeEvent("k", a); // once only
    router->TrackEvent("k", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"A:k"}));
    calls.clear();
    router->SubscribeEvent("k", b);
    // The list goes from A to A, B and then to B, A: subscribing again removes the old place and
    // appends.
    router->SubscribeEvent("k", a); // A moves behind B
    router->TrackEvent("k", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"B:k", "A:k"}));
}

TEST_F(Router, AKeyOverrideRoutesAndTheHandlerGetsTheNameTracked) {
    router->SubscribeEvent("sys.transaction", Recorder("T"));
    // The third argument only selects the handlers; without it the name itself is the key.
    router->TrackEvent("sys.transaction.battle.Victory", {{"q", 1}}, "sys.transaction");
    EXPECT_EQ(calls, (std::vector<std::string>{"T:sys.transaction.battle.Victory"}));
    EXPECT_EQ(last.at("q"), AnalyticsValue(1));
}

TEST_F(Router, UnsubscribedKeysAreDroppedWithALogOnlyWhenTheKeyWasNeverThere) {
    const TrackEventDelegate a = Recorder("A");
    router->SubscribeEvent("k", a);
    // Leaves the key known but without handlers, which is what separates it from "never" below:
    // the first is dropped silently, the second with a log line.
    router->UnsubscribeEvent("k", a);
    Engine::LogCapture log;
    router->TrackEvent("k", {});
    router->TrackEvent("never", {});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(log.Contains("event k is not been subscribed"));
    EXPECT_TRUE(log.Contains("event never is not been subscribed"));
}

// An analytics fault must not reach the game code that reported the event, nor stop the other
// services.
TEST_F(Router, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    // Subscribed before B, so that B being called proves the walk went on after the exception.
    router->SubscribeEvent("k", TrackEventDelegate(this, [](const std::string&, AnalyticsKeySet&) {
                               throw std::runtime_error("service down");
                           }));
    router->SubscribeEvent("k", Recorder("B"));
    Engine::LogCapture log;
    EXPECT_NO_THROW(router->TrackEvent("k", {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"B:k"}));
    EXPECT_TRUE(log.Contains("service down"));
}

TEST_F(Router, AServiceThatIsDestroyedTakesItsHandlersAndPropertiesWithIt) {
    serviceCalls.clear();
    auto* a = Engine::GameObject::Create("A")->AddComponent<ServiceA>();
    Engine::GameObject::Create("B")->AddComponent<ServiceB>();
    // Services subscribe in the course of their start, so the world needs some frames before a
    // report can reach them.
    world.Step(3);
    router->TrackEvent("k", {});
    ASSERT_EQ(serviceCalls, (std::vector<std::string>{"ServiceA:k", "ServiceB:k"}));

    // The deferred round comes first and removes the original A. The immediate round then creates
    // a new A, which subscribes after B, so the expected order is reversed.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "at once" : "after the frame");
        serviceCalls.clear();
        if (immediate) {
            a = Engine::GameObject::Create("A again")->AddComponent<ServiceA>();
            world.Step(3); // the first one's start went with it, so this one starts
            router->TrackEvent("k", {});
            ASSERT_EQ(serviceCalls, (std::vector<std::string>{"ServiceB:k", "ServiceA:k"}));
            serviceCalls.clear();
            Engine::Object::DestroyImmediate(a->gameObject());
        } else {
            Engine::Object::Destroy(a->gameObject());
            // Destroy takes effect with the frame, so a step is needed before the handlers can be
            // expected to be gone.
            world.Step(1);
        }
        router->TrackEvent("k", {});
        router->SetProperty("p", AnalyticsValue(1));
        EXPECT_EQ(serviceCalls, (std::vector<std::string>{"ServiceB:k", "ServiceB=p"}));
        // Shows that the dead service's handler was taken out of the list and not merely skipped.
        EXPECT_EQ(router->HandlerCount("k"), 1u);
    }
}

// The event and the property walk the lists as they stood, but a service destroyed by an earlier
// one in the same call is not called after it has gone.
TEST_F(Router, AServiceDestroyedByAnEarlierOneInTheSameCallIsNotCalled) {
    serviceCalls.clear();
    auto* destroyer = Engine::GameObject::Create("Destroyer")->AddComponent<Destroyer>();
    // The destroyer must have subscribed before ServiceB exists, because handlers run in that
    // order and it has to come first.
    world.Step(3);
    for (const bool property : {false, true}) {
        SCOPED_TRACE(property ? "property" : "event");
        // The previous round destroyed its ServiceB, so each round needs a new one.
        auto* b = Engine::GameObject::Create("B")->AddComponent<ServiceB>();
        world.Step(3);
        destroyer->victim = b->gameObject();
        if (property) {
            router->SetProperty("p", AnalyticsValue(1));
        } else {
            router->TrackEvent("k", {});
        }
        EXPECT_EQ(destroyer->victim, nullptr) << "the destroyer ran first";
        // The streamed message is evaluated only when the check fails, when the list has a first
        // entry.
        EXPECT_TRUE(serviceCalls.empty()) << serviceCalls.front();
        // Only the destroyer's own handler is left.
        EXPECT_EQ(router->HandlerCount("k"), 1u);
    }
}

TEST_F(Router, SystemEventsStartFromTheExtrasAndTheirOwnKeysReplaceReservedOnes) {
    router->SubscribeEvent(OrvAnalyticsManager::EventPayment, Recorder("P"));
    router->SubscribeEvent(OrvAnalyticsManager::EventAppOpen, Recorder("O"));
    router->SubscribeEvent(OrvAnalyticsManager::EventAgeGate, Recorder("G"));
    router->SubscribeEvent(OrvAnalyticsManager::EventAdSurfaced, Recorder("S"));

    // A caller's extra under a reserved key no longer aborts the payment: the payment's value stands.
    router->TrackPayment(true, "", 499, 499, "USD", "", "", "pack_1", "sku", "pay1", "store",
                         {{"extra", "x"}, {"success", "a caller's"}});
    EXPECT_EQ(last.at("extra"), AnalyticsValue("x"));
    // The caller passed a text under "success", but the payment's own boolean replaces it, while
    // the unreserved "extra" passes through.
    EXPECT_EQ(last.at("success"), AnalyticsValue(true));
    EXPECT_EQ(last.at("amount_local"), AnalyticsValue(499));
    EXPECT_EQ(host.segmentationPayments, 1);
    router->TrackPayment(false, "declined", 499, 499, "USD", "", "", "pack_1", "sku", "pay2", "store", {});
    EXPECT_EQ(host.segmentationPayments, 1); // a failed payment goes to the event only

    router->TrackAppOpen("3", {{"collection_size", 2}});
    // The first open is a cold one. The same router reports the second as warm, so the order of
    // these two calls matters.
    EXPECT_EQ(last.at("is_warm_start"), AnalyticsValue(false));
    EXPECT_EQ(last.at("level"), AnalyticsValue("3"));
    router->TrackAppOpen("3", {});
    EXPECT_EQ(last.at("is_warm_start"), AnalyticsValue(true));

    router->TrackAgeGate(15, true, {});
    // With the flag true the age given, 15, is withheld and 0 is reported. With the flag false, 30
    // goes out unchanged.
    EXPECT_EQ(last.at("age"), AnalyticsValue(0));
    router->TrackAgeGate(30, false, {});
    EXPECT_EQ(last.at("age"), AnalyticsValue(30));

    router->TrackAdSurfaced("PreRace", QFAdsPlacementType::PreRace, {});
    EXPECT_EQ(last.at("context_of_offer"), AnalyticsValue("PreRace"));
    EXPECT_EQ(calls.back(), "S:ad_surfaced");
}

TEST_F(Router, ConnectionsNameTheServiceAndCarryOnlyARealBirthday) {
    router->SubscribeEvent(OrvAnalyticsManager::EventConnect, Recorder("C"));
    using C = OrvAnalyticsManager::ConnectionType;
    // Each row pairs a date with the text expected in the event. Only the 30th of February is
    // warned about; a year before 1851 or a month of 0 drops the key silently. Valid dates are
    // padded, so 1990, 4, 1 becomes "1990-04-01".
    const struct {
        C connection;
        int year, month, day;
        const char* name;
        const char* birthday; // nullptr: no key
        bool warned;
    } cases[] = {
        {C::Facebook, 1990, 4, 1, "Facebook", "1990-04-01", false},
        {C::AppleId, 1990, 2, 28, "Apple Id", "1990-02-28", false},
        {C::GameCenter, 1850, 1, 1, "Game Center", nullptr, false}, // before 1851
        {C::GooglePlus, 1990, 2, 30, "Google Plus", nullptr, true}, // no such day
        {C::GameCircle, 1990, 0, 10, "Game Circle", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        router->TrackConnect(c.connection, "Fay", "Lane", OrvAnalyticsManager::Gender::F, c.year, c.month, c.day, "7",
                             "fay@example.org");
        EXPECT_EQ(last.at("connection"), AnalyticsValue(c.name));
        EXPECT_EQ(last.at("gender"), AnalyticsValue("F"));
        // Expected for every connection and not only for Facebook; the value is not among the
        // arguments of the call.
        EXPECT_EQ(last.at("fb_user_id"), AnalyticsValue("fb1"));
        // Comparing optionals tells a missing key from an empty text, so a null birthday in the
        // row requires the key to be absent.
        EXPECT_EQ(last.TextOf("birthday"), c.birthday ? std::optional<std::string>(c.birthday) : std::nullopt);
        // The text names the impossible date itself, so it can match only in the row that has it.
        EXPECT_EQ(log.Contains("Unable to parse DateTime object from year: 1990, month: 2, day: 30"), c.warned);
        EXPECT_EQ(host.segmentationConnects.back().first, c.name);
    }
    const std::size_t before = calls.size();
    // Without a key map the call must not reach the handler at all, so the number of recorded
    // calls stays the same.
    router->TrackConnect(C::Facebook, std::nullopt); // no map: nothing
    EXPECT_EQ(calls.size(), before);
}

TEST(AnalyticsKeySet, SettingAKeyAgainReplacesItInPlaceAndTheTextIsOrderedJson) {
    // The second "a" replaces the value 1 but keeps the first position, so the set starts as a =
    // 2, b = "x".
    AnalyticsKeySet keys{{"a", 1}, {"b", "x"}, {"a", 2}};
    keys.Set("c", 0.5f);
    // Replacing may change the type as well: the text becomes a list and stays second in the
    // output.
    keys.Set("b", AnalyticsValue::Texts{"p", "q"});
    keys.Set("n", nullptr);
    // Too large for 32 bits, so it shows that the value is neither truncated nor written with an
    // exponent.
    keys.Set("big", 9000000000LL);
    keys.Set("u", 7u);
    EXPECT_EQ(keys.ToJson(), R"({"a":2,"b":["p","q"],"c":0.5,"n":null,"big":9000000000,"u":7})");
    // A queued copy is not changed by later changes of the set it came from.
    const AnalyticsKeySet copy = keys;
    keys.Set("a", 3);
    EXPECT_EQ(copy.at("a"), AnalyticsValue(2));
    // Widened to double, 0.1f would print as 0.10000000149; the text must be the short form of the
    // float.
    EXPECT_EQ(AnalyticsValue(0.1f).ToText(), "0.1");
    // Plain text writes a boolean with a capital letter, unlike JSON.
    EXPECT_EQ(AnalyticsValue(true).ToText(), "True");
}

} // namespace
