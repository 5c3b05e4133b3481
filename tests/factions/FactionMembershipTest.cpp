// The faction messages of the bus: the player's faction loaded after a create or join with the
// result the screens read, the join refusals mapped to their results, members arriving and leaving,
// the lookups' lists, the property and power notices, and mutated faction replies that each reach
// their caller once.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/QLGlobals.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/PubSub.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionMessages.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "game/ServerHooks.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "social/PubNubManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/ReplyMutator.h"
#include "support/Serving.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "ui/popups/ToastController.h"

namespace {

using Result = OrvCore::KQMultiplayer::AllianceProcessResult;

class FactionMembership : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        AllianceManager::Instance().OpenAlliances.clear();
        QLGlobals::CREATING_ALLIANCE = false;
        QLGlobals::JOINING_ALLIANCE = false;
        bus->onProcessPlayerAlliance.Subscribe([this](Result r) { results.push_back(r); });
    }
    void TearDown() override { AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>(); }
    void Push(const std::string& message) { ASSERT_TRUE(bus->UpdateMessagesHandler(message, 0.0)) << message; }
    static AllianceData& Mine() { return *AllianceManager::Instance().PlayerAlliance; }
    // Loads the player into faction f1 "Alpha" with members u1 (cached) and u2.
    void InAlpha() {
        Push(R"([201, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"Alpha\",\"member_ids\":[\"u1\",\"u2\"],)"
             R"(\"member_count\":2,\"user_data\":[{\"id\":\"u1\",\"name\":\"Ann\",\"role\":\"Leader\"}]}"])");
        results.clear();
    }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    std::vector<Result> results;
};

TEST_F(FactionMembership, ALoadAfterACreateOrJoinReportsItOnceAndARefusalClearsItsFlag) {
    QLGlobals::CREATING_ALLIANCE = true;
    Push(R"([200, -16])");
    EXPECT_FALSE(QLGlobals::CREATING_ALLIANCE) << "a refused create is over";
    QLGlobals::JOINING_ALLIANCE = true;
    Push(R"([207, -24])");
    EXPECT_FALSE(QLGlobals::JOINING_ALLIANCE) << "a refused join is over";
    Push(R"([201, 0, "{}"])");
    EXPECT_FALSE(Mine().hasRealAllianceName()) << "no faction: nothing loaded";
    Push(R"([201, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"Alpha\",\"member_ids\":[\"u1\"]}"])");
    EXPECT_EQ(Mine().ID, "f1");
    EXPECT_EQ(Mine().Name, "Alpha");
    EXPECT_TRUE(AllianceManager::Instance().PlayerAllianceLoaded);
    QLGlobals::CREATING_ALLIANCE = true;
    Push(R"([200, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"Alpha\"}"])");
    EXPECT_FALSE(QLGlobals::CREATING_ALLIANCE);
    EXPECT_EQ(results, (std::vector<Result>{Result::ErrorCreateAlreadyExists, Result::ErrorFactionIsRequestOnly,
                                             Result::Error, Result::SuccessPlayerFactionInfo, Result::SuccessCreate}));
}

// Every answer to the request for the player's faction ends its wait, whatever it says; other
// faction messages leave the wait on.
TEST_F(FactionMembership, AnyAnswerForThePlayersFactionEndsItsWait) {
    AllianceManager& factions = AllianceManager::Instance();
    const struct {
        const char* name;
        const char* message;
    } answers[] = {
        {"a faction", R"([201, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"Alpha\"}"])"},
        {"no faction", R"([201, 0, ""])"},
        {"an empty record", R"([201, 0, "{}"])"},
        {"a refusal", R"([201, -5])"},
        {"a record that is no object", R"([201, 0, "[1, 2]"])"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        factions.Reset();
        factions.PlayerAllianceAsked();
        Push(R"([231, 0, "[]"])");
        EXPECT_TRUE(factions.IsPlayerAllianceAwaited()) << "another faction list is no answer";
        Push(a.message);
        EXPECT_FALSE(factions.IsPlayerAllianceAwaited());
        EXPECT_FALSE(factions.PlayerAllianceAnswerLost());
    }
    factions.Reset();
}

// Only an existing faction (-16) has a result of its own, for a creation or a load; every other
// refusal, the name-in-use text's -43 among them, is a plain error.
TEST_F(FactionMembership, OnlyAnExistingFactionRefusesWithItsOwnResult) {
    QLGlobals::CREATING_ALLIANCE = true;
    Push(R"([200, -16])");
    EXPECT_FALSE(QLGlobals::CREATING_ALLIANCE);
    Push(R"([201, -16])");
    Push(R"([200, -43])");
    Push(R"([201, -43])");
    Push(R"([200, -17])");
    EXPECT_EQ(results,
              (std::vector<Result>{Result::ErrorCreateAlreadyExists, Result::ErrorCreateAlreadyExists,
                                   Result::Error, Result::Error, Result::Error}));
}

TEST_F(FactionMembership, JoinRefusalsMapToTheirResults) {
    const struct {
        int code;
        Result result;
    } cases[] = {{-24, Result::ErrorFactionIsRequestOnly}, {-25, Result::ErrorFactionIsFull},
                 {-20, Result::ErrorPermissionDenyed},     {-56, Result::ErrorFactionRankFull},
                 {-1, Result::Error},                      {-37, Result::Error}};
    for (const auto& c : cases) {
        results.clear();
        Push("[207, " + std::to_string(c.code) + "]");
        EXPECT_EQ(results, std::vector<Result>{c.result}) << c.code;
    }
    results.clear();
    Push(R"([207, 0])");
    EXPECT_EQ(results, std::vector<Result>{Result::Error}) << "a join without the faction id is no join";
    results.clear();
    Push(R"([207, 0, "f1", "Alpha", "16725000000000001"])");
    EXPECT_EQ(results, std::vector<Result>{Result::SuccessJoinAlliance});
}

TEST_F(FactionMembership, MembersArriveOnceAndLeave) {
    InAlpha();
    int added = 0;
    std::vector<std::string> removed;
    bus->onProcessAddAllianceMember.Subscribe([&](const std::shared_ptr<AllianceUserData>& m) {
        ++added;
        EXPECT_EQ(m->Id, "u3");
    });
    bus->onProcessRemoveAllianceMember.Subscribe(
        [&](const std::string& f, const std::string& u, bool kicked) { removed.push_back(f + u + (kicked ? "!" : "")); });
    Push(R"([222, 0, "f1", "u3", "Cal", "Recruit", 900])");
    Push(R"([222, 0, "f1", "u3", "Cal", "Recruit", 900])");
    Push(R"([222, 0, "f9", "u4", "Dee", "Recruit", 900])");
    EXPECT_EQ(added, 2) << "the event comes with every notice";
    EXPECT_EQ(Mine().MemberCount, 3) << "a member already listed does not count twice";
    EXPECT_EQ(Mine().Power, 900);
    EXPECT_EQ(bus->PlayerFactionLastUpdatedTime, 0) << "a new member makes the faction due for a refresh";
    ASSERT_NE(AllianceManager::Instance().GetAllianceUserData("u3"), nullptr);
    Push(R"([223, 0, "f1", "", "u3", true, 700])");
    EXPECT_EQ(Mine().MemberCount, 2);
    EXPECT_EQ(AllianceManager::Instance().GetAllianceUserData("u3"), nullptr);
    EXPECT_EQ(removed, std::vector<std::string>{"f1u3!"});
    // The same removal pushed again, or one of a user never listed, counts nobody down.
    Push(R"([223, 0, "f1", "", "u3", true, 700])");
    Push(R"([223, 0, "f1", "", "u9", false, 700])");
    EXPECT_EQ(Mine().MemberCount, 2);
    EXPECT_EQ(Mine().MemberIds, (std::vector<std::string>{"u1", "u2"}));
}

// A broker that notes the time token each channel was subscribed from (0: live only).
class TokenNotingService : public Engine::PubSub::LocalService {
public:
    void Subscribe(const std::string& channel) override {
        since[channel] = 0;
        LocalService::Subscribe(channel);
    }
    void SubscribeSince(const std::string& channel, std::int64_t token) override {
        since[channel] = token;
        LocalService::Subscribe(channel);
    }
    std::map<std::string, std::int64_t> since;
};

// The threshold of a join is a chat time token of 17 digits: it reaches the faction's push
// channel whole, from a join (207) as from a faction load (201), as text or as a number.
TEST_F(FactionMembership, TheJoinThresholdReachesThePushChannelWhole) {
    auto* pushes = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    auto service = std::make_unique<TokenNotingService>();
    TokenNotingService* noted = service.get();
    pushes->InitPubNub(std::move(service));
    const struct {
        const char* message;
        const char* channel;
        std::int64_t since;
    } cases[] = {
        {R"([207, 0, "f1", "Alpha", "16725000000000001"])", "f1", 16725000000000001},
        {R"([207, 0, "f2", "Beta", 16725000000000003])", "f2", 16725000000000003},
        {R"([207, 0, "f3", "Gamma"])", "f3", 0},
        {R"([207, 0, "f4", "Delta", 1e300])", "f4", 0},
        {R"([201, 0, "{\"syndicate_id\":\"f5\",\"syndicate_name\":\"Eps\"}", "16725000000000005"])", "f5",
         16725000000000005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        Push(c.message);
        ASSERT_EQ(noted->since.count(c.channel), 1u);
        EXPECT_EQ(noted->since[c.channel], c.since);
    }
}

// A faction record that comes before the realtime client is set up keeps the faction's push
// channel: it is subscribed, threshold and all, once the client has its service, and a notice
// pushed on it then reaches the faction. A faction left in between is not subscribed.
TEST_F(FactionMembership, AFactionLoadedBeforeTheRealtimeClientIsSetUpJoinsItsChannelOnceItIs) {
    auto* pushes = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    Push(R"([201, 0, "{\"syndicate_id\":\"f9\",\"syndicate_name\":\"Left\"}", "16725000000000009"])");
    EXPECT_TRUE(pushes->IsWaitingForSetUp("f9"));
    Push(R"([209, 0, "f9"])");
    EXPECT_FALSE(pushes->IsWaitingForSetUp("f9")) << "the faction was left before the set-up";
    AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    Push(R"([201, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"Alpha\"}", "16725000000000001"])");
    EXPECT_FALSE(pushes->IsSubscribed("f1"));
    EXPECT_TRUE(pushes->IsWaitingForSetUp("f1"));
    auto service = std::make_unique<TokenNotingService>();
    TokenNotingService* noted = service.get();
    pushes->InitPubNub(std::move(service));
    EXPECT_TRUE(pushes->IsSubscribed("f1"));
    EXPECT_FALSE(pushes->IsWaitingForSetUp("f1"));
    ASSERT_EQ(noted->since.count("f1"), 1u);
    EXPECT_EQ(noted->since["f1"], 16725000000000001);
    EXPECT_EQ(noted->since.count("f9"), 0u);
    EXPECT_FALSE(pushes->IsSubscribed("f9"));
    ASSERT_EQ(
        pushes->ProcessRecord(R"([[[230, 0, "f1", "influence", 77]], "16725000000000002", "f1"])", false), 1);
    EXPECT_EQ(AllianceManager::Instance().PlayerAlliance->TotalInfluence, 77);
}

// Numbers in faction notices are read whatever the process locale: a number out of range is no
// number, and a decimal text keeps its point where the locale writes a comma.
TEST_F(FactionMembership, NoticeNumbersAreReadInvariantlyAndInRange) {
    InAlpha();
    Push(R"([230, 0, "f1", "influence", 1e300])");
    EXPECT_EQ(Mine().TotalInfluence, 0);
    Push(R"([230, 0, "f1", "influence", 4.0e9])");
    EXPECT_EQ(Mine().TotalInfluence, 4000000000);
    struct NumericLocale {
        std::string saved;
        const char* set = nullptr;
        NumericLocale() {
            const char* previous = std::setlocale(LC_NUMERIC, nullptr);
            saved = previous ? previous : "C";
            for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
                if ((set = std::setlocale(LC_NUMERIC, name))) {
                    break;
                }
            }
        }
        ~NumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } locale;
    if (!locale.set) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    Push(R"([238, 0, "", "12.5"])");
    EXPECT_FLOAT_EQ(Mine().Funds, 12.5f);
}

TEST_F(FactionMembership, APowerNoticeChangesCachedMembersPowerAndKeepsTheMemberList) {
    InAlpha();
    int updates = 0;
    bus->onProcessUpdateAllianceData.Subscribe([&] { ++updates; });
    Push(R"([230, 0, "f1", "power", "1500", "u1", 300, "u2", 200])");
    EXPECT_EQ(Mine().Power, 1500);
    EXPECT_EQ(AllianceManager::Instance().GetAllianceUserData("u1")->PlayerPower, 300);
    EXPECT_EQ(Mine().MemberIds, (std::vector<std::string>{"u1", "u2"})) << "u2 is a member without a cached record";
    EXPECT_EQ(Mine().MemberCount, 2);
    Push(R"([230, 0, "f1", "headline", "Onward"])");
    Push(R"([230, 0, "f1", "unknown_field", "x"])");
    Push(R"([230, 0, "f9", "headline", "Not ours"])");
    Push(R"([230, -20, "f1", "headline", "Refused"])");
    EXPECT_EQ(Mine().Headline, "Onward");
    EXPECT_EQ(updates, 3) << "also for a field the table does not list; not for another faction or a refusal";
    Push(R"([238, 0, "", 12.5])");
    EXPECT_FLOAT_EQ(Mine().Funds, 12.5f);
}

TEST_F(FactionMembership, TheListsOfOtherFactions) {
    std::vector<bool> openNull, otherNull;
    bus->onProcessOpenAlliances.Subscribe([&](const auto& list) { openNull.push_back(list == nullptr); });
    bus->onProcessOtherAlliances.Subscribe([&](const auto& list) { otherNull.push_back(list == nullptr); });
    Push(R"([206, 0, "[{\"syndicate_id\":\"f2\",\"syndicate_name\":\"Beta\"}]"])");
    EXPECT_EQ(AllianceManager::Instance().OpenAlliances.size(), 1u);
    Push(R"([206, 0, "[]"])");
    EXPECT_TRUE(AllianceManager::Instance().OpenAlliances.empty());
    Push(R"([206, 0, "not json"])");
    const std::size_t before = AllianceManager::Instance().OtherAlliances.size();
    Push(R"([231, 0, "[]"])");
    Push(R"([231, 0, "[{\"syndicate_id\":\"f3\",\"syndicate_name\":\"Gamma\"}]"])");
    Push(R"([231, 0, 5])");
    EXPECT_EQ(AllianceManager::Instance().OtherAlliances.size(), before + 1);
    EXPECT_EQ(openNull, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(otherNull, (std::vector<bool>{true, false, true}));
    Push(R"([260, 0, "[{\"syndicate_id\":\"f2\",\"syndicate_name\":\"Beta\"}]"])");
    ASSERT_EQ(AllianceManager::Instance().LastSearchResult.size(), 1u);
    EXPECT_EQ(AllianceManager::Instance().LastSearchResult[0]->Name, "Beta");
}

TEST_F(FactionMembership, AnApplicationLeavesAPendingIdAndARoleNoticeRewritesTheMember) {
    InAlpha();
    Push(R"([210, 0, "f7", ""])");
    EXPECT_EQ(AllianceManager::Instance().PendingApplications().count("f7"), 1u);
    Push(R"([214, 0, "f7", ""])");
    EXPECT_EQ(AllianceManager::Instance().PendingApplications().count("f7"), 0u);
    EXPECT_EQ(results, (std::vector<Result>{Result::SuccessRequestJoin}));
    std::vector<std::string> previous;
    bus->onProcessSetMemberRankV2.Subscribe(
        [&](const std::shared_ptr<AllianceUserData>& m, const std::string& before) { previous.push_back(before + ">" + m->Role); });
    Push(R"([205, 0, "u1", "Officer"])");
    Push(R"([205, 0, "nobody", "Officer"])");
    EXPECT_EQ(previous, std::vector<std::string>{"Leader>Officer"});
    Push(R"([250, -1])");
    std::vector<bool> exists;
    bus->onProcessDoesAllianceExist.Subscribe([&](bool e) { exists.push_back(e); });
    Push(R"([250, 0, true])");
    Push(R"([250, -1, true])");
    EXPECT_EQ(exists, std::vector<bool>{true});
}

// Faction replies with bytes flipped, cut or repeated: each reaches its caller once and no
// handler lets anything escape.
TEST_F(FactionMembership, MutatedFactionRepliesReachTheCallerOnce) {
    const std::vector<std::string> seeds = {
        R"({"success": true, "data": [[200, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"A\",\"member_ids\":[\"u1\"]}", "5"]]})",
        R"({"success": true, "data": [[207, 0, "f1", "A", "16725000000000001"], [222, 0, "f1", "u2", "B", "Recruit", 3]]})",
        R"({"success": true, "data": [[230, 0, "f1", "power", "10", "u1", 4], [223, 0, "f1", "", "u2", false, 1]]})",
        R"({"success": false, "data": [[205, -20, "u1", "Officer"], [203, 0, "f1", "Officer", "A", "[]", "[\"f2\"]", "[]"]]})",
    };
    const int parsed = Testing::DeliverMutatedReplies(seeds, 1500, 777, false, [this] { bus->ProcessQueues(); });
    EXPECT_GT(parsed, 150);
}

TEST_F(FactionMembership, ARemovalFromAnotherFactionLeavesOurPowerAlone) {
    InAlpha();
    Push(R"([230, 0, "f1", "power", "1500"])");
    Push(R"([223, 0, "f9", "", "u7", false, 40])");
    EXPECT_EQ(Mine().Power, 1500);
    EXPECT_EQ(Mine().MemberIds, (std::vector<std::string>{"u1", "u2"}));
    Push(R"([223, 0, "f1", "", "u2", false, 1200])");
    EXPECT_EQ(Mine().Power, 1200);
}

// A stand-in server that keeps the faction ids of the application revokes it is sent.
class RevokeCatcher {
public:
    RevokeCatcher() {
        http_.Post("/kq_syndicate/revoke_application/",
                   [this](const httplib::Request& req, httplib::Response& res) {
                       {
                           std::lock_guard lock(mutex_);
                           revoked_.push_back(req.get_param_value("syndicate_id"));
                       }
                       res.set_content(R"({"success": true, "data": []})", "application/json");
                   });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<Testing::ServerThread<httplib::Server>>(http_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> Revoked() {
        std::lock_guard lock(mutex_);
        return revoked_;
    }

private:
    httplib::Server http_;
    std::unique_ptr<Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> revoked_;
};

// The player's application approved (218): every other application is revoked, the welcome is
// toasted with the faction's name, the faction's push channel is joined, analytics hears the join,
// listeners hear the faction, and the faction record starts afresh so that the new one loads. A
// refusal logs its reason and does none of it.
TEST_F(FactionMembership, AnApprovedApplicationJoinsTheFactionAndRevokesTheOthers) {
    Language::Reset();
    Engine::TextAssets::Register(
        "Languages/LocalizationSettings",
        R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false, "defaultLangCode": "EN"})");
    Engine::TextAssets::Register(
        "Languages/EN_General",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet><entry name=\"!!FACTION_JOIN_REQUEST_ACCEPTED\">"
        "Welcome to &lt;faction_name&gt;!</entry></sheet>\n");
    RevokeCatcher server;
    // The server address, the transfers, the applications and the language go back however the
    // test ends.
    std::vector<std::string> toasts, accepted;
    const auto token = Engine::Journey::lineLogged().Subscribe([&toasts](const std::string& line) {
        if (line.starts_with("toast ")) {
            toasts.push_back(line.substr(6));
        }
    });
    struct Restore {
        Engine::SubscriptionToken token;
        std::string url = OrvCore::HXSettings::SERVER_URL;
        ~Restore() {
            Engine::Journey::lineLogged().Unsubscribe(token);
            Engine::Http::Shutdown();
            OrvCore::HXSettings::SERVER_URL = url;
            AllianceManager::Instance().SetPendingApplications({});
            Language::Reset();
            Engine::TextAssets::UnregisterAll();
            LocalizationDataManager::Instance().Unload();
        }
    } restore{token};
    OrvCore::HXSettings::SERVER_URL = server.Url();
    Testing::FakeAnalyticsHost host;
    // Faction reports name a faction; without one analytics hears nothing.
    host.faction.emplace();
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto* sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->session->PlayerID = "me";
    auto* pushes = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    pushes->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
    bus->onProcessAllianceJoinRequestAccepted.Subscribe(
        [&accepted](const std::string& id, const std::string& name) { accepted.push_back(id + " " + name); });
    const auto joins = [&analytics] {
        int n = 0;
        for (const auto& e : analytics->TrackedEvents()) {
            n += e.name == "alliance" && e.parameters.TextOf("type") == std::optional<std::string>("Join");
        }
        return n;
    };
    AllianceManager& factions = AllianceManager::Instance();
    factions.SetPendingApplications({"f1", "f2", "f3"});
    factions.PlayerRole = "Recruit";
    const auto before = factions.PlayerAlliance;

    // Refusals: the reason is logged, nothing is sent, joined, told or dropped.
    for (const char* refused : {R"([218, -20, "f2", "Beta"])", R"([218, -1])"}) {
        SCOPED_TRACE(refused);
        Engine::LogCapture log;
        Push(refused);
        EXPECT_TRUE(log.Contains("Failed to receive approval of pending alliance application to join!: "));
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(joins(), 0);
    EXPECT_FALSE(pushes->IsSubscribed("f2"));
    EXPECT_EQ(factions.PlayerAlliance, before);
    EXPECT_EQ(factions.PlayerRole, "Recruit");

    Push(R"([218, 0, "f2", "Beta"])");
    EXPECT_EQ(toasts, std::vector<std::string>{"Welcome to Beta!"});
    EXPECT_TRUE(pushes->IsSubscribed("f2")) << "the faction's push channel is its id";
    EXPECT_EQ(joins(), 1);
    EXPECT_EQ(accepted, std::vector<std::string>{"f2 Beta"});
    EXPECT_NE(factions.PlayerAlliance, before) << "the new faction is loaded afresh";
    EXPECT_FALSE(factions.PlayerAlliance->hasRealAllianceName());
    EXPECT_EQ(factions.PlayerRole, "No Faction");
    EXPECT_EQ(factions.PendingApplications(), (std::set<std::string>{"f1", "f2", "f3"}))
        << "the applications go when the server answers the revokes";
    ASSERT_TRUE(Testing::StepUntilServed(world, [&server] { return server.Revoked().size() >= 2; }));
    Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; });
    std::vector<std::string> revoked = server.Revoked();
    std::sort(revoked.begin(), revoked.end());
    EXPECT_EQ(revoked, (std::vector<std::string>{"f1", "f3"})) << "not the approving faction";
}

TEST(FactionPushTypes, OnlyNoticesMayArriveOnTheFactionChannel) {
    for (const char* type : {"211", "218", "222", "223", "230", "232", "203"}) {
        EXPECT_TRUE(IsFactionPushType(type)) << type;
    }
    for (const char* type : {"200", "201", "207", "3016", "9000", "2000", ""}) {
        EXPECT_FALSE(IsFactionPushType(type)) << type;
    }
}

// The player kicked out: the faction's copy is dropped, analytics hears of the kick with the
// faction as it stood before, and the feud of the faction left is no longer the player's.
TEST_F(FactionMembership, AKickOfThePlayerLeavesTheFactionAndItsFeud) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto* sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->session->PlayerID = "me";
    InAlpha();
    auto before = std::make_shared<AllianceData>(Mine().Clone());
    before->MemberCount = 7;
    AllianceManager::Instance().PreUpdateAllianceDataForAnalytics = before;
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.curAllianceMatchup.emplace();
    feud.curAllianceMatchup->teamID = "team-1";
    feud.prevAllianceMatchup.reset();
    std::vector<std::string> removed;
    bus->onProcessRemoveAllianceMember.Subscribe(
        [&](const std::string& f, const std::string& u, bool kicked) {
            removed.push_back(f + u + (kicked ? "!" : ""));
        });
    const std::size_t mark = analytics->TrackedEvents().size();

    Push(R"([223, 0, "f1", "", "me", true, 700])");

    EXPECT_EQ(removed, std::vector<std::string>{"f1me!"}) << "raised once, by the leave";
    EXPECT_EQ(Mine().ID, " ");
    EXPECT_FALSE(Mine().hasRealAllianceName());
    EXPECT_FALSE(feud.curAllianceMatchup) << "the matchups of the faction left are gone";
    ASSERT_TRUE(feud.prevAllianceMatchup);
    EXPECT_EQ(feud.prevAllianceMatchup->teamID, "team-1");
    const auto& tracked = analytics->TrackedEvents();
    std::optional<OrvCore::AnalyticsKeySet> kick;
    for (std::size_t i = mark; i < tracked.size(); ++i) {
        if (tracked[i].name == "alliance" &&
            tracked[i].parameters.TextOf("type") == std::optional<std::string>("Kick Out")) {
            kick = tracked[i].parameters;
        }
    }
    ASSERT_TRUE(kick) << "the kick is reported";
    EXPECT_EQ(kick->at("members"), OrvCore::AnalyticsValue(7)) << "with the faction as it was before";
    feud.prevAllianceMatchup.reset();
    AllianceManager::Instance().PreUpdateAllianceDataForAnalytics.reset();
}

// The game's analytics reads the player's faction as the faction manager holds it, so that the
// faction events (a join, a new rank, a level) are reported with it.
TEST_F(FactionMembership, AnalyticsReadsThePlayersFaction) {
    InAlpha();
    Mine().Level = 4;
    const std::optional<OrvCore::AnalyticsFaction> faction = OrvCore::GameAnalyticsHost().PlayerFaction();
    ASSERT_TRUE(faction);
    EXPECT_TRUE(faction->hasRealName);
    EXPECT_EQ(faction->id, "f1");
    EXPECT_EQ(faction->name, "Alpha");
    EXPECT_EQ(faction->level, 4);
    EXPECT_EQ(faction->memberCount, 2);
}

// A member's rank in the player's faction comes from the member's role row; a name the faction
// does not list (a member of a faction only looked at, or nobody) ranks 1.
TEST_F(FactionMembership, TheRankOfAMemberByNameIsTheRankOfItsRole) {
    TableRows::Reload(FactionPermissionsDataManager::Instance(),
                      R"([{"RoleID": "Leader", "FactionRank": 0}, {"RoleID": "Recruit", "FactionRank": 4}])");
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    InAlpha();
    Push(R"([222, 0, "f1", "u3", "Cal", "Recruit", 900])");
    Push(R"([222, 0, "f9", "u4", "Dee", "Recruit", 900])");
    const struct {
        const char* name;
        int rank;
    } cases[] = {{"Ann", 0}, {"Cal", 4}, {"Dee", 1}, {"Nobody", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(analytics->GetRankInAlliance(c.name), c.rank) << c.name;
    }
    TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
}

// The player's faction is the record being read when analytics hears of it, so the very first
// load (login, create, join) already names the faction; an unreadable record leaves the one held.
TEST_F(FactionMembership, TheFirstLoadOfThePlayersFactionNamesItToAnalytics) {
    Testing::FakeAnalyticsHost host;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    Push(R"([201, 0, "{\"syndicate_id\":\"f1\",\"syndicate_name\":\"Alpha\",\"member_ids\":[\"u1\"]}"])");
    ASSERT_TRUE(host.mirror.contains("alliance_id"));
    EXPECT_EQ(host.mirror.at("alliance_id"), OrvCore::AnalyticsValue("f1"));
    EXPECT_EQ(host.mirror.at("alliance_name"), OrvCore::AnalyticsValue("Alpha"));
    const auto held = AllianceManager::Instance().PlayerAlliance;
    Push(R"([201, 0, "{\"syndicate_id\":\"f2\",\"syndicate_name\":\"Beta\",\"member_count\":\"many\"}"])");
    EXPECT_EQ(AllianceManager::Instance().PlayerAlliance, held);
    EXPECT_EQ(Mine().ID, "f1");
    EXPECT_EQ(results, (std::vector<Result>{Result::SuccessPlayerFactionInfo, Result::Error}));
}

// 202: another faction's record joins the list of other factions, also a second time; a refusal
// or a payload that is no faction adds nothing.
TEST_F(FactionMembership, AnotherFactionsRecordJoinsTheOtherFactions) {
    auto& others = AllianceManager::Instance().OtherAlliances;
    others.clear();
    Engine::LogCapture log;
    Push(R"([202, 0, "{\"syndicate_id\":\"f5\",\"syndicate_name\":\"Epsilon\",\"member_count\":4}"])");
    Push(R"([202, 0, "{\"syndicate_id\":\"f5\",\"syndicate_name\":\"Epsilon\"}"])");
    Push(R"([202, -26, "{\"syndicate_id\":\"f6\"}"])");
    Push(R"([202, 0, "[]"])");
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0]->Name, "Epsilon");
    EXPECT_EQ(others[0]->MemberCount, 4);
    EXPECT_EQ(others[1]->ID, "f5");
    EXPECT_NE(others[0], others[1]);
    EXPECT_TRUE(log.Contains("Alliance retrieval failed!: "));
    EXPECT_FALSE(Mine().hasRealAllianceName()) << "the player's own faction is not touched";
    others.clear();
}

// 205: a standing that is a role gives that role and its rank; one that reads as a whole number,
// as a number or as text, gives the role "None" below every real rank.
TEST_F(FactionMembership, ARankAnswerGivesTheRoleOrNoneForABareNumber) {
    TableRows::Reload(FactionPermissionsDataManager::Instance(),
                      R"([{"RoleID": "Leader", "FactionRank": 0}, {"RoleID": "Officer", "FactionRank": 1},
                          {"RoleID": "Recruit", "FactionRank": 3}])");
    const struct {
        const char* standing;
        std::string role;
        int rank;
    } cases[] = {
        {R"("Officer")", "Officer", 1},
        {"3", "None", 2147483647},
        {R"("3")", "None", 2147483647},
        {R"("3rd")", "3rd", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standing);
        InAlpha();
        std::vector<std::string> v2;
        std::vector<int> previousRanks;
        const auto t1 = bus->onProcessSetMemberRankV2.Subscribe(
            [&](const std::shared_ptr<AllianceUserData>& m, const std::string& before) {
                v2.push_back(before + ">" + m->Role);
            });
        const auto t2 = bus->onProcessSetMemberRank.Subscribe(
            [&](const std::shared_ptr<AllianceUserData>&, int before) { previousRanks.push_back(before); });
        Push(std::string(R"([205, 0, "u1", )") + c.standing + "]");
        const auto member = AllianceManager::Instance().GetAllianceUserData("u1");
        ASSERT_TRUE(member);
        EXPECT_EQ(member->Role, c.role);
        EXPECT_EQ(member->Rank, c.rank);
        EXPECT_EQ(v2, std::vector<std::string>{"Leader>" + c.role});
        EXPECT_EQ(previousRanks, std::vector<int>{0});
        bus->onProcessSetMemberRankV2.Unsubscribe(t1);
        bus->onProcessSetMemberRank.Unsubscribe(t2);
    }
    TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
}

// The store and catalogue answers: a success changes nothing and logs no error; a failure logs its
// reason as a warning.
TEST_F(FactionMembership, StoreAnswersLogOnlyTheirFailures) {
    InAlpha();
    const struct {
        int type;
        const char* prefix;
    } cases[] = {
        {233, "Failed to add item to alliance store!: "},
        {234, "Failed to remove item from alliance store!: "},
        {235, "Failed to up-vote alliance catalog item!: "},
        {236, "Failed to down-vote alliance catalog item!: "},
        {237, "Failed to buy alliance store item!: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Engine::LogCapture log;
        Push("[" + std::to_string(c.type) + R"(, 0, "f1", "item7"])");
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
        Push("[" + std::to_string(c.type) + R"(, -20, "f1", "item7"])");
        EXPECT_TRUE(log.Contains(c.prefix));
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    }
}

// The officers' side of applications: 211 and 215 touch the list only for the own faction, 217
// removes the applicant whatever faction it names, 219 removes the user of element 2.
TEST_F(FactionMembership, OfficersSeeApplicationsComeAndGo) {
    InAlpha();
    std::vector<std::string> events;
    bus->onProcessAllianceApplicationReceived.Subscribe(
        [&](const std::string& u) { events.push_back("applied " + u); });
    bus->onProcessApproveAllianceInviteSent.Subscribe(
        [&](const std::string& f, const std::string& u) { events.push_back("approved " + f + " " + u); });
    bus->onProcessRejectAllianceInviteSent.Subscribe(
        [&](const std::string& u) { events.push_back("rejected " + u); });
    const struct {
        const char* message;
        std::vector<std::string> pending;
        std::vector<std::string> events;
    } steps[] = {
        {R"([211, 0, "f1", "p1"])", {"p1"}, {"applied p1"}},
        {R"([211, 0, "f9", "p9"])", {"p1"}, {}},
        {R"([211, 0, "f1", "p2"])", {"p1", "p2"}, {"applied p2"}},
        {R"([211, 0, "f1", "p3"])", {"p1", "p2", "p3"}, {"applied p3"}},
        {R"([215, 0, "f9", "p1"])", {"p1", "p2", "p3"}, {}},
        {R"([215, 0, "f1", "p1"])", {"p2", "p3"}, {}},
        {R"([217, -20, "f1", "p2"])", {"p2", "p3"}, {}},
        {R"([217, 0, "f9", "p2"])", {"p3"}, {"approved f9 p2"}},
        {R"([219, 0, "f9", "x", "p3"])", {"p3"}, {}},
        {R"([219, 0, "f1", "p3", "nobody"])", {"p3"}, {"rejected nobody"}},
        {R"([219, 0, "f1", "x", "p3"])", {}, {"rejected p3"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        events.clear();
        Push(step.message);
        EXPECT_EQ(Mine().PendingJoinUserIds, step.pending);
        EXPECT_EQ(events, step.events);
    }
}

// The toasts of the faction notices as the player reads them, and the link each one opens.
class FactionNoticeToasts : public FactionMembership {
protected:
    void SetUp() override {
        FactionMembership::SetUp();
        Language::Reset();
        Engine::TextAssets::Register(
            "Languages/LocalizationSettings",
            R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false, "defaultLangCode": "EN"})");
        Engine::TextAssets::Register(
            "Languages/EN_General",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
            "<entry name=\"!!FACTION_JOIN_REQUEST_REJECTED\">&lt;faction_name&gt; said no</entry>"
            "<entry name=\"!!FACTION_JOIN_REQUEST_RECEIVED\">Someone wants in</entry></sheet>\n");
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("toast ")) {
                toastLines.push_back(line.substr(6));
            }
        });
        toasts = OrvCore::ToastController::Build(Engine::GameObject::Create("Toasts")->transform());
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        AllianceManager::Instance().SetPendingApplications({});
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
        FactionMembership::TearDown();
    }
    // The first toast asked for: the one showing, else the first one waiting.
    const OrvCore::ToastController::QueueItem* FirstToast() const {
        if (toasts->current()) {
            return toasts->current();
        }
        return toasts->queued().empty() ? nullptr : toasts->queued().front().get();
    }

    Engine::SubscriptionToken token{};
    std::vector<std::string> toastLines;
    OrvCore::ToastController* toasts = nullptr;
};

// 220: the applications still pending are the list the notice carries, each time, and the player
// is told which faction said no, without a link.
TEST_F(FactionNoticeToasts, ARejectedApplicationLeavesThePendingListTheServerSends) {
    AllianceManager& factions = AllianceManager::Instance();
    factions.SetPendingApplications({"f2", "f3"});
    // The manager outlives the test: its listener holds the count, not a reference to this frame.
    auto changedCount = std::make_shared<int>(0);
    const auto listening =
        factions.OnPendingApplicationAllianceIdsChanged.Subscribe([changedCount] { ++*changedCount; });
    const int& changed = *changedCount;
    Push(R"([220, 0, "f2", "u9", "Beta", "", "[\"f3\"]", "", ""])");
    EXPECT_EQ(factions.PendingApplications(), std::set<std::string>{"f3"});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(toastLines, std::vector<std::string>{"Beta said no"});
    const auto* toast = FirstToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->simpleTextMessage, "Beta said no");
    EXPECT_EQ(toast->onClickDeepLinkUri, "");
    Push(R"([220, 0, "f3", "u9", "Gamma", "", "[]", "", ""])");
    EXPECT_TRUE(factions.PendingApplications().empty());
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(toastLines.back(), "Gamma said no");
    factions.OnPendingApplicationAllianceIdsChanged.Unsubscribe(listening);
}

// 243: the applicants' records go into the member cache, a known one replaced; the officer is
// told and the toast opens the faction, also when the list is empty.
TEST_F(FactionNoticeToasts, ApplicantsAreCachedAndTheOfficerIsTold) {
    InAlpha();
    const auto old = AllianceManager::Instance().GetAllianceUserData("u1");
    ASSERT_TRUE(old);
    Push(
        R"([243, 0, "[{\"id\":\"u1\",\"name\":\"Ann B\",\"role\":\"Leader\"},{\"id\":\"a7\",\"name\":\"Abe\"}]"])");
    const auto replaced = AllianceManager::Instance().GetAllianceUserData("u1");
    const auto added = AllianceManager::Instance().GetAllianceUserData("a7");
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(added);
    EXPECT_NE(replaced, old);
    EXPECT_EQ(replaced->Name, "Ann B");
    EXPECT_EQ(added->Name, "Abe");
    EXPECT_EQ(toastLines, std::vector<std::string>{"Someone wants in"});
    const auto* toast = FirstToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->onClickDeepLinkUri, "quillfen://dat.Action.alliance");
    Push(R"([243, 0, "[]"])");
    EXPECT_EQ(toastLines.size(), 2u) << "an empty list is told too";
}

} // namespace
