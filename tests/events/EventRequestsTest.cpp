// The live events' requests on a client pointed at an in-process devserver: each builder's path
// and form, the calendar's load step and the progress re-fetch of the server's developer
// operations, whose blocks end when the awaited message arrives, a refusal included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "events/PlayerEventCalendarFeature.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/pvp/PVPScreens.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEUser.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "game/EventCalendarServerController.h"
#include "game/ServerHooks.h"
#include "navigation/HomeHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "social/mail/MailManager.h"
#include "support/TestDevserver.h"

namespace {

// Each test gets its own server and world, while the server URL and the transaction subtype are
// static and shared. savedUrl is read when the fixture is constructed, before SetUp changes the
// address, so TearDown can put the former one back.
class EventRequests : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        // The settings are loaded before the override, so that the devserver's address is the last
        // one set and the requests go there.
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        // The bus and the session manager are created while the scene loads, so the pointers below
        // can be taken only after LoadSceneNow. The session is a bare one that has not logged in.
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        bus = OrvCore::KQMultiplayer::Instance();
        ASSERT_NE(bus, nullptr);
        session = SessionManager::Instance()->session.get();
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
    }
    void TearDown() override {
        // TearDown runs even when an ASSERT in SetUp stopped it early, so the manager may not
        // exist yet. The session is forgotten here while it is still alive, since the world that
        // holds it goes only with the fixture.
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OrvCore::KQMultiplayer::OnGoingTransactionSubType.reset();
    }
    // Steps the world while the server answers, and returns whether the condition was met. The
    // result has to be checked, or a reply that never came would go unnoticed.
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }
    // The cast is to a reference, so an operation that is not a JSON post throws std::bad_cast and
    // fails the test instead of handing back a null.
    static const OrvCore::RJServerOpPostJson& Post(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        return dynamic_cast<const OrvCore::RJServerOpPostJson&>(*op);
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    Session* session = nullptr;
};

// A milestone collected from the compact track sends no tournament refresh (the host redraws from
// its mail); the track's own refresh fetches the tournaments, the UI blocked until they arrive.
TEST_F(EventRequests, ACollectedMilestoneRefreshesTheTournamentsWithTheUIBlockedTillTheyArrive) {
    auto* track = Engine::GameObject::Create("Track")->AddComponent<MilestoneRewardTrack>();
    EXPECT_FALSE(bus->IsBlocked());
    track->RewardClaimCallback(true);
    EXPECT_FALSE(bus->IsBlocked()) << "the compact claim itself fetches nothing";
    track->OnCollectComplete();
    // The block is up as soon as the call returns, before the world has taken a step, so there is
    // no moment in which the UI is free and the fetch under way.
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_TRUE(StepUntil([this] { return !bus->IsBlocked(); }));
    // The block being gone doesn't say why it went; a stored response for the tournaments shows
    // that their reply arrived.
    const OrvCore::KQMessageResponse* reply =
        bus->GetMessageResponse(OrvCore::KQMPMessageType::GET_TOURNAMENTS);
    EXPECT_NE(reply, nullptr) << "the block ends with the tournaments' reply";
}

// So does a fame milestone collected from an award cell, once the claim is granted.
TEST_F(EventRequests, ACollectedFameAwardRefreshesTheTournamentsOnceGranted) {
    // Claim is static and the function put into it refers to the local grant, so the guard empties
    // it when the test ends and no later test can call it.
    struct Guard {
        ~Guard() { PVPFameAwardCell::Claim = nullptr; }
    } guard;
    bool grant = false;
    // Answers within the call itself, refused with -3020 or granted with 0 according to grant, so
    // the checks after a click need no stepping.
    PVPFameAwardCell::Claim = [&grant](int, std::function<void(bool, int)> done) {
        done(grant, grant ? 0 : -3020);
    };
    auto* cell = Engine::GameObject::Create("Cell")->AddComponent<FameAwardCellScript>();
    auto mail = std::make_shared<MailData>();
    mail->CustomData = Engine::Json::Parse(R"({"fame_idx": 0})").as_object();
    // A bare nullptr has no type to choose an overload by; the cast names the one that takes a
    // milestone entry. There is no entry here, and the mail supplies the fame index.
    cell->Populate(static_cast<const PVPMilestoneEntry*>(nullptr), true, false, false, mail);
    cell->OnClickCollect();
    EXPECT_FALSE(bus->IsBlocked()) << "a refused claim fetches nothing";
    grant = true;
    // The same cell is clicked again without being filled anew: a refused claim must leave it able
    // to collect.
    cell->OnClickCollect();
    EXPECT_TRUE(mail->IsClaimed);
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_TRUE(StepUntil([this] { return !bus->IsBlocked(); }));
}

TEST_F(EventRequests, EachBuilderPostsItsPathAndOnlyItsFields) {
    using Multiplayer::Multiplayer;
    const std::optional<std::vector<std::string>> types = std::vector<std::string>{"Mission", "Achievement"};
    // The operations are all built while this table is initialised, before the loop looks at any
    // of them. An empty field means the post carries nothing of its own; otherwise it is the one
    // name and value expected. The type list travels as JSON text in a single field, and leaving
    // the types out drops the field altogether.
    const struct {
        std::shared_ptr<OrvCore::RJServerOp> op;
        const char* path;
        std::optional<std::pair<const char*, const char*>> field;
    } cases[] = {
        {Multiplayer::GetRulesBasedEvents(*session, nullptr), "qf_rules_events/get_active_events/",
         std::nullopt},
        {Multiplayer::GetRulesBasedEventsMission(*session, types, nullptr), "qf_rules_events/get_missions/",
         std::pair{"event_types", R"(["Mission","Achievement"])"}},
        {Multiplayer::GetRulesBasedEventsMission(*session, std::nullopt, nullptr),
         "qf_rules_events/get_missions/", std::nullopt},
        {Multiplayer::GetRulesBasedEventsProgress(*session, nullptr), "qf_rules_events/get_progress/",
         std::nullopt},
        {Multiplayer::GetRulesBasedEventProgress(*session, "RBE_Rally", nullptr),
         "qf_rules_events/get_event_progress/", std::pair{"event_id", "RBE_Rally"}},
        {Multiplayer::GetRulesBasedEventLeaderboard(*session, "RBE_Rally", nullptr),
         "qf_rules_events/get_leaderboard/", std::pair{"event_id", "RBE_Rally"}},
        {Multiplayer::ClaimAllRulesBasedEventMilestoneRewards(*session, "Mission", nullptr),
         "qf_rules_events/claim_all_milestone_rewards/", std::pair{"event_type", "Mission"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.op) << c.path;
        const auto& post = Post(c.op);
        EXPECT_TRUE(post.url().ends_with(c.path)) << post.url();
        // Counts the members other than the nonce and the signature. Checking the expected field
        // alone would let an extra one slip through; the count has to be exactly 1 or 0.
        std::size_t own = 0;
        for (const auto& member : post.payload()) {
            own += member.key() != "unique_nonce" && member.key() != "signature" ? 1 : 0;
        }
        EXPECT_EQ(own, c.field ? 1u : 0u) << c.path;
        if (c.field) {
            EXPECT_EQ(post.payload().at(c.field->first), c.field->second) << c.path;
        }
        EXPECT_FALSE(c.op->Completed()) << "built, not sent";
    }
    // The builders above include the claim of all rewards, and none of them has touched the
    // subtype. The single claim below sets it to its event id already when built, before anything
    // is sent.
    EXPECT_FALSE(OrvCore::KQMultiplayer::OnGoingTransactionSubType);
    const auto claim = Multiplayer::ClaimRulesBasedEventMilestoneReward(*session, "RBE_Rally", nullptr);
    EXPECT_EQ(Post(claim).payload().at("event_id"), "RBE_Rally");
    EXPECT_EQ(OrvCore::KQMultiplayer::OnGoingTransactionSubType, "RBE_Rally") << "the claim's transaction";
}

TEST_F(EventRequests, TheCalendarLoadStepBlocksUntilItsReplyAndEndsOnARefusal) {
    Orv::GameFeatures::PlayerEventCalendarFeature feature;
    // One event is put in beforehand, so that keeping the calendar (1) can be told from emptying
    // it (0).
    feature.calendar.AddEvent(
        EventCalendar::Event("Kept", "boost", Engine::DateTime(), 60, std::string("k")));
    Orv::GameFeatures::EventCalendarServerController controller(feature);
    // Empty until the callback runs, which separates "not answered yet" from "answered with
    // failure".
    std::optional<bool> done;
    controller.GetEventCalendar([&](bool success, const Engine::Json::Object*) { done = success; });
    // The block is raised by the call itself and names the awaited message, here by its path
    // instead of a number.
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_EQ(bus->BlockedTillMessage(), "event_calendar/get_calendar");
    // This session never logged in, so the server refuses the signed post.
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
    // The refusal still reaches the callback, as false, and lifts the block; a load step waiting
    // on it would otherwise never go on.
    EXPECT_FALSE(*done);
    EXPECT_FALSE(bus->IsBlocked());
    EXPECT_EQ(feature.calendar.GetEventCount(), 1) << "a refusal keeps the calendar";
}

TEST_F(EventRequests, TheDeveloperProgressOperationsFetchTheProgressBlockedOnTheirMessage) {
    // Progress set near completion waits for the progress list, which the fetch's reply carries.
    bus->UpdateMessagesHandler(R"([[3414, 0]])", 0.0);
    // The handler both sends the fetch and raises the block before it returns. The awaited type is
    // kept as text, hence "3401".
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_EQ(bus->BlockedTillMessage(), "3401");
    // Delivered by hand, so the block is seen to end on the message type itself, without waiting
    // for the server.
    bus->UpdateMessagesHandler(R"([[3401, 0, []]])", 0.0);
    EXPECT_FALSE(bus->IsBlocked()) << "the progress list ends the block";
    ASSERT_TRUE(StepUntil([&] { return !bus->IsBlocked(); }));

    // Missions cleared wait for the event list, which no progress reply carries: a progress list
    // leaves the block up, and it ends by itself once the fetch has been answered.
    bus->UpdateMessagesHandler(R"([[3415, 0]])", 0.0);
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_EQ(bus->BlockedTillMessage(), "3400");
    bus->UpdateMessagesHandler(R"([[3401, 0, []]])", 0.0);
    EXPECT_TRUE(bus->IsBlocked()) << "a progress list is not the awaited event list";
    ASSERT_TRUE(StepUntil([&] { return !bus->IsBlocked(); }));

    // The bus is free at this point, so a block seen after the message could only be a new one
    // raised by it.
    bus->UpdateMessagesHandler(R"([[3414, -1]])", 0.0);
    EXPECT_FALSE(bus->IsBlocked()) << "an error fetches nothing";
}

// The home's progress fetch, counted: the one a granted claim must send so that the home's steps
// after a progress reply run.
class CountingHome : public HomeHooks::Home {
public:
    // The overrides other than the progress fetch do nothing or return no operation; they exist
    // because the interface has to be filled.
    void RemoveEventAdvertisement(const std::string&) override {}
    void UpdateOffers(bool) override {}
    void StartNoticeSequence() override {}
    void OpenMapWithCoRoutine(const QuestData*) override {}
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEvents(OrvCore::MessageCallback) override { return nullptr; }
    // Counts the call, then sends the real request, so the reply still travels through the server
    // and the bus. It needs a session in the manager, since it dereferences the pointer.
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEventProgress(OrvCore::MessageCallback callback) override {
        ++progressFetches;
        return Multiplayer::Multiplayer::GetRulesBasedEventsProgress(*SessionManager::Instance()->session,
                                                                     std::move(callback));
    }
    void UpdateRBE() override {}
    std::shared_ptr<OrvCore::RJServerOp> CashContractCheck(std::function<void()>) override { return nullptr; }
    void SetSSPreviewLightObject(bool) override {}
    int progressFetches = 0;
};

// A granted claim fetches the progress through the home; one whose session is gone by the time
// the grant arrives still tells the caller, with failure, so that the caller's hold ends.
TEST_F(EventRequests, AGrantedClaimFetchesTheProgressThroughTheHomeAndAlwaysTellsTheCaller) {
    CountingHome home;
    // Restores the shared hook when the test ends. It is declared after home and so destroyed
    // before it: the hook no longer leads to home by the time home is gone.
    struct Guard {
        std::function<HomeHooks::Home*()> saved = HomeHooks::current;
        ~Guard() { HomeHooks::current = saved; }
    } guard;
    // The hooks are installed before the saved copy is taken again, so the guard puts back the
    // installed hook and not whatever stood there before.
    HomeHooks::EnsureInstalled();
    guard.saved = HomeHooks::current;
    HomeHooks::current = [&home] { return &home; };
    // The reply as the server would wrap it: the data holds a batch of bus messages, here one
    // granted claim, 3403 with code 0.
    const char* grant = R"({"success": true, "data": [[3403, 0, {"milestone": 1}]]})";
    auto record = std::make_shared<RBEUser>();
    record->EventID = "RBE_Rally";

    std::vector<bool> heard;
    // Despite the call's name, these answers are successes: status 200 with a given body. The
    // session never logged in, so the claim's grant has to be arranged.
    server.Faults().Fail("/qf_rules_events/claim_milestone_reward/", 1, 200, grant);
    server.Faults().Fail("/qf_rules_events/get_progress/", 1, 200,
                         R"({"success": true, "data": [[3401, 0, []]]})");
    // The answers are collected in a list instead of a flag, so that the comparison with exactly
    // one true also fails if the caller had been told twice by then.
    record->OnClickClaim([&heard](bool success, const Engine::Json::Object*) { heard.push_back(success); });
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(home.progressFetches, 1) << "the progress came through the home's fetch";

    heard.clear();
    // Only the claim's answer is arranged this time, as no progress fetch should follow it.
    server.Faults().Fail("/qf_rules_events/claim_milestone_reward/", 1, 200, grant);
    record->OnClickClaim([&heard](bool success, const Engine::Json::Object*) { heard.push_back(success); });
    // The session goes while the claim is under way (kept alive here for the request in flight).
    std::unique_ptr<Session> away = std::move(SessionManager::Instance()->session);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    // The session goes back before the test ends, because TearDown takes it from the manager to
    // forget it.
    SessionManager::Instance()->session = std::move(away);
    // The server granted this claim as well, yet the caller hears false: without a session the
    // progress can't be fetched, and the failure is what releases the caller.
    EXPECT_EQ(heard, std::vector<bool>{false});
    // Still the 1 from the first half; the count was not reset, so a second fetch would make it 2.
    EXPECT_EQ(home.progressFetches, 1) << "no progress fetch without a session";
}

} // namespace
