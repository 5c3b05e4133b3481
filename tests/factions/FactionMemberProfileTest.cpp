// The member list and the member profile: members listed strongest first and numbered, the
// staggered online-text refresh, the management bar by the viewer's permission row and rank, and
// the profile opened (or not) from a member id.
#include "FactionScreensFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <httplib.h>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/RJUtilsClock.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionChatTiles.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionPlayerProfileController.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionRosterController.h"
#include "factions/FactionSearchController.h"
#include "factions/FactionsFeatureHooks.h"
#include "game/ServerHooks.h"
#include "gear/economy/RewardEntry.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "social/ChatChannel.h"
#include "support/FakeAnalyticsHost.h"
#include "support/ItemTileTemplate.h"
#include "support/Serving.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

class FactionMemberProfile : public FactionTesting::FactionScreensFixture {};

// The order goes by power alone: u2 with 900, the officer u3 with 700, then u1 with 500. The role
// does not lift u3 above a stronger recruit.
TEST_F(FactionMemberProfile, MembersAreListedStrongestFirstNumberedAndOnlyWhenCached) {
    Member("u1", "Recruit", 500);
    Member("u2", "Recruit", 900);
    Manager().PlayerAlliance->MemberIds.push_back("gone"); // not cached: no tile, no number
    Member("u3", "Officer", 700);
    // Member ids are looked up in the cache, sorted by power and numbered from 1. The place is
    // written into the cached records themselves, so a call has an effect beyond the list it
    // returns.
    const auto ordered = FactionRosterController::OrderedMembers(*Manager().PlayerAlliance);
    std::vector<std::string> ids;
    std::vector<int> numbers;
    for (const auto& m : ordered) {
        ids.push_back(m->Id);
        numbers.push_back(m->PlayerRankInFaction);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"u2", "u3", "u1"}));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Manager().GetAllianceUserData("u1")->PlayerRankInFaction, 3)
        << "the number is kept on the shared record";

    // This roster has no scroller and no status line, and its cells are built all the same. The
    // tests can therefore examine the cells without laying out a list.
    auto* roster = Engine::GameObject::Create("roster")->AddComponent<FactionRosterController>();
    roster->refreshRosterList(Manager().PlayerAlliance);
    ASSERT_EQ(roster->cells.size(), 3u);
    // The first cell is u2, the strongest member, who is neither the local player nor an invited
    // one.
    EXPECT_FALSE(roster->cells[0]->myEntry);
    EXPECT_FALSE(roster->cells[0]->Invited);
    EXPECT_EQ(roster->cells[0]->GetPrefabName(), "frontEnd_tile_faction_member");
}

TEST_F(FactionMemberProfile, TheListSaysItIsLoadingUntilItsMembersComeThenShowsThemOrItsEmptyText) {
    using OrvCore::OrvLocalization;
    auto* roster = Engine::GameObject::Create("roster")->AddComponent<FactionRosterController>();
    roster->statusText.Reset(Engine::GameObject::Create("status")->AddComponent<Engine::Text>());
    // A hidden line reads as an empty text, so one comparison covers both what the line says and
    // whether it is shown.
    const auto status = [&] {
        return roster->statusText->gameObject()->activeSelf() ? roster->statusText->text() : std::string();
    };
    roster->refreshRosterList(nullptr);
    EXPECT_EQ(status(), OrvLocalization::Get("!!LOADING")) << "no faction yet";

    auto other = std::make_shared<AllianceData>("Beta", "BE", 0);
    other->ID = "f2";
    // The faction names one member whose record is not cached. The roster cannot build a tile for
    // it yet, and must not claim that the faction is empty either.
    other->MemberIds = {"u1"};
    other->MemberCount = 1;
    roster->refreshRosterList(other);
    EXPECT_EQ(status(), OrvLocalization::Get("!!LOADING")) << "a member named but not read yet";

    // The record alone enters the cache; the faction object stays as it was. The next refresh
    // finds u1 and can build its one tile.
    Manager().AddAllianceUserData(std::make_shared<AllianceUserData>("Nu1", "u1", std::string("Recruit"), 0, 0, 0, 0));
    roster->refreshRosterList(other);
    EXPECT_EQ(roster->cells.size(), 1u);
    EXPECT_EQ(status(), "") << "the tiles replace the line";

    // This faction names no members, so there is nothing to wait for and the empty text is right
    // instead of the loading one.
    auto empty = std::make_shared<AllianceData>("Gamma", "GA", 0);
    empty->ID = "f3";
    roster->refreshRosterList(empty);
    const std::string none = OrvLocalization::Get("!!FACTION_MEMBERS_EMPTY");
    EXPECT_EQ(status(), none);
}

TEST_F(FactionMemberProfile, TilesRefreshTheirOnlineTextStaggeredByPlaceThenEveryThirtySeconds) {
    auto* tile = Engine::GameObject::Create("tile")->AddComponent<FactionMemberTileController>();
    // The cases fit thirty seconds plus the last digit of the place: place 3 gives 33, place 10
    // gives 30 and place 12 gives 32. Neighbouring tiles thus do not all refresh in the same
    // frame.
    const struct {
        int place;
        float first;
    } cases[] = {{1, 31}, {2, 32}, {3, 33}, {10, 30}, {12, 32}};
    for (const auto& c : cases) {
        auto data = std::make_shared<FactionMemberTileData>();
        data->UserData = std::make_shared<AllianceUserData>("A", "u1", std::string("Recruit"), 0, 0, 0, 0);
        data->UserData->PlayerRankInFaction = c.place;
        tile->Populate(data);
        EXPECT_EQ(tile->secondsToRefresh, c.first) << c.place;
    }
    // The last case left 32 seconds, so 40 more run the countdown out. With the session not ready,
    // no refresh happens and the countdown is not set back either.
    tile->Advance(40, false);
    EXPECT_LE(tile->secondsToRefresh, 0) << "while the session is not ready the countdown stays run out";
    // Once the session is ready, the overdue refresh happens at the next step. The countdown
    // restarts at exactly 30, without the place's offset and without taking off the time it was
    // late.
    tile->Advance(0.1f, true);
    EXPECT_EQ(tile->secondsToRefresh, 30);
    tile->Populate(nullptr);
    EXPECT_EQ(tile->secondsToRefresh, 30) << "no tile data changes nothing";
}

// The member list keeps current through the bus: a member added, another member removed or a
// faction result that is not a failure rebuilds it; the local player's own removal and the
// failed results leave it; a role change fills the shown tile of that member again.
TEST_F(FactionMemberProfile, TheListKeepsCurrentByTheBusEventsItListensTo) {
    using Result = OrvCore::KQMultiplayer::AllianceProcessResult;
    FactionLayouts::RegisterTemplates();
    // The bus is there before the roster starts, since the roster begins to listen during the
    // frames stepped below.
    OrvCore::KQMultiplayer* bus = Bus();
    Member("me", "Leader", 100);
    auto u1 = Member("u1", "Recruit", 500);
    // The list is put together by hand: the scroller gets its list view and the roster gets the
    // scroller before any frame runs, so that both start with their references set.
    Engine::GameObject* list = ScreenLayout::Box("MemberList", root->transform(), {0, 0}, {960, 530});
    list->AddComponent<Engine::ScrollRect>();
    auto* scroller = list->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(list->AddComponent<Engine::ListView>());
    auto* roster = list->AddComponent<FactionRosterController>();
    roster->scroller.Reset(scroller);
    Frames(2); // started: listening
    roster->refreshRosterList(Manager().PlayerAlliance);
    Frames(2);
    ASSERT_EQ(roster->cells.size(), 2u);

    const auto u2 = std::make_shared<AllianceUserData>("Nu2", "u2", std::string("Recruit"), 0, 0, 0, 0);
    // The cases run in order and build on each other. The first adds u2, giving three tiles. The
    // second takes u2's id out but reports the local player, so the three old tiles stay. The
    // fourth reports u2 itself, and the rebuild then finds two members.
    const struct {
        const char* name;
        std::function<void()> event;
        bool rebuilt;
        std::size_t tiles;
    } cases[] = {
        {"a member added",
         [&] {
             Manager().AddAllianceUserData(u2);
             Manager().PlayerAlliance->MemberIds.push_back("u2");
             bus->onProcessAddAllianceMember.Invoke(u2);
         },
         true, 3},
        {"the local player removed",
         [&] {
             // The id goes without the list being told. A rebuild caused by the event that follows
             // would drop to two tiles and give itself away.
             std::erase(Manager().PlayerAlliance->MemberIds, "u2");
             bus->onProcessRemoveAllianceMember.Invoke("f1", "me", false);
         },
         false, 3},
        {"another faction's member removed",
         [&] { bus->onProcessRemoveAllianceMember.Invoke("f2", "u2", false); }, false, 3},
        {"another member removed", [&] { bus->onProcessRemoveAllianceMember.Invoke("f1", "u2", false); },
         true, 2},
        {"a refused join", [&] { bus->onProcessPlayerAlliance.Invoke(Result::ErrorRequestJoin); }, false, 2},
        {"an error", [&] { bus->onProcessPlayerAlliance.Invoke(Result::Error); }, false, 2},
        {"a name taken", [&] { bus->onProcessPlayerAlliance.Invoke(Result::ErrorCreateAlreadyExists); },
         false, 2},
        {"a faction read", [&] { bus->onProcessPlayerAlliance.Invoke(Result::SuccessPlayerFactionInfo); },
         true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FactionMemberTileData* first = roster->cells.front().get();
        // The journey keeps growing through the cases, so each one is measured against the number
        // of rebuild lines before its own event.
        const std::size_t rebuilds = JourneyWith("faction members ").size();
        c.event();
        EXPECT_EQ(JourneyWith("faction members ").size(), rebuilds + (c.rebuilt ? 1 : 0));
        EXPECT_EQ(roster->cells.front().get() != first, c.rebuilt) << "a rebuild makes new cells";
        EXPECT_EQ(roster->cells.size(), c.tiles);
    }

    Frames(2);
    FactionMemberTileController* tile = nullptr;
    // A cell may be null or hold no member tile, so both are checked. The tile is found by the
    // record it shows and not by its place, which changes with the order of the list.
    for (Engine::GameObject* go : scroller->GetActiveCells()) {
        auto* shown = go ? go->GetComponentInChildren<FactionMemberTileController>(true) : nullptr;
        if (shown && shown->data && shown->data->UserData == u1) {
            tile = shown;
        }
    }
    ASSERT_NE(tile, nullptr) << "u1's tile is made";
    const std::string before = tile->roleLabel->text();
    // The shared record changes first and the label does not follow by itself; it is the rank
    // event that makes the tile read the role again.
    u1->Role = "Officer";
    // If both roles had the same display name, the last check would pass without any refresh, so
    // the names are required to differ.
    ASSERT_NE(u1->GetRoleName(), before);
    bus->onProcessSetMemberRankV2.Invoke(u1, "Recruit");
    EXPECT_EQ(tile->roleLabel->text(), u1->GetRoleName());
}

TEST_F(FactionMemberProfile, TheBarOffersWhatTheViewersRowAllowsOverALowerRoleOnly) {
    // The bar needs a viewer who ranks above the member. Kick, demote and promote then follow the
    // flags of the viewer's row, and demote is left out for a member already at the lowest role.
    // Equal or higher roles give "none", as with an officer viewing an officer.
    const struct {
        const char* viewer;
        const char* shown;
        const char* expected;
    } cases[] = {
        {"Leader", "Recruit", "kick,promote"}, // a recruit is the lowest role
        {"Leader", "Enforcer", "kick,demote,promote"},
        {"Leader", "Officer", "kick,demote,promote"}, // the hand-over, with MemberPromoteLeader
        {"Officer", "Enforcer", "kick,demote,promote"},
        {"Officer", "Officer", "none"},
        {"Officer", "Leader", "none"},
        {"Enforcer", "Recruit", "none"}, // accept only: no bar over members
        {"Recruit", "Recruit", "none"},
        {"Leader", "Baron", "kick,promote"}, // a role the table does not know ranks lowest
    };
    for (const auto& c : cases) {
        // Each round starts with no listed members, so that the list holds this round's viewer and
        // member and nobody from an earlier pair.
        Manager().PlayerAlliance->MemberIds.clear();
        Member("me", c.viewer);
        const auto shown = Member("u1", c.shown);
        EXPECT_EQ(
            FactionPlayerProfileController::ComputeBar(*shown, Manager().PlayerAlliance.get(), false).Names(),
            c.expected)
            << c.viewer << " viewing " << c.shown;
    }
}

TEST_F(FactionMemberProfile, AHandOverNeedsItsOwnFlagAndApplicantsAreAnsweredOnlyByThoseWhoMayAccept) {
    // A smaller table than the usual one: the leader may kick, promote and demote but has no
    // MemberPromoteLeader, and accepting applicants is left to the officer. This separates rights
    // that a high rank could otherwise seem to bring along.
    TableRows::Reload(FactionPermissionsDataManager::Instance(), R"([
      {"RoleID": "Leader", "FactionRank": 1, "MemberKick": true, "MemberPromote": true, "MemberDemote": true},
      {"RoleID": "Officer", "FactionRank": 2, "MemberAccept": true},
      {"RoleID": "Recruit", "FactionRank": 3}])");
    Member("me", "Leader");
    // The step up from officer is the lead itself. That is why promote disappears here, while the
    // leader's plain MemberPromote flag is still set.
    const auto officer = Member("u1", "Officer");
    EXPECT_EQ(
        FactionPlayerProfileController::ComputeBar(*officer, Manager().PlayerAlliance.get(), false).Names(),
        "kick,demote")
        << "no MemberPromoteLeader: no promotion to the lead";

    // The applicant is put into the cache but not into the faction's member list, unlike the
    // records made with Member().
    auto applicant = std::make_shared<AllianceUserData>("App", "x", std::string("Recruit"), 0, 0, 0, 0);
    Manager().AddAllianceUserData(applicant);
    // The answer goes by the MemberAccept flag and not by rank: the leader stands above the
    // officer, but its row lacks the flag and it is offered nothing. An officer gets the two
    // buttons only when the profile was opened for a request.
    const struct {
        const char* viewer;
        bool requested;
        const char* expected;
    } cases[] = {{"Officer", true, "accept,reject"},
                 {"Officer", false, "none"},
                 {"Recruit", true, "none"},
                 {"Leader", true, "none"}};
    for (const auto& c : cases) {
        // The viewer's role is read from the cached record on each call, so changing it there is
        // enough for the next case.
        Manager().GetAllianceUserData("me")->Role = c.viewer;
        EXPECT_EQ(FactionPlayerProfileController::ComputeBar(*applicant, Manager().PlayerAlliance.get(),
                                                             c.requested)
                      .Names(),
                  c.expected)
            << c.viewer << " requested=" << c.requested;
    }

    // A member seen in another faction, or with no faction, is not managed from here.
    AllianceData other("Beta", "BE", 1);
    other.ID = "f2";
    // Both ids are listed in the other faction, so a missing membership cannot be the reason for
    // the "none" below.
    other.MemberIds = {"me", "u1"};
    Manager().GetAllianceUserData("me")->Role = "Leader";
    EXPECT_EQ(FactionPlayerProfileController::ComputeBar(*officer, &other, false).Names(), "none");
    EXPECT_EQ(FactionPlayerProfileController::ComputeBar(*officer, nullptr, false).Names(), "none");
}

TEST_F(FactionMemberProfile, TheNameLineNamesTheRoleExceptForAnApplicantOrWithoutAFaction) {
    const auto member = Member("u1", "Officer");
    AllianceData& mine = *Manager().PlayerAlliance;
    EXPECT_EQ(FactionPlayerProfileInfoSlotController::NameLine(*member, &mine),
              "Nu1 [" + member->GetRoleName() + "]");
    EXPECT_EQ(FactionPlayerProfileInfoSlotController::NameLine(*member, nullptr), "Nu1");
    // u1 is now both a listed member and a pending applicant. The pending entry wins and the role
    // is left out of the line.
    mine.PendingJoinUserIds.push_back("u1");
    EXPECT_EQ(FactionPlayerProfileInfoSlotController::NameLine(*member, &mine), "Nu1");
}

TEST_F(FactionMemberProfile, AnUncachedMemberOpensNothingAndLeavesTheScreenOnTopAsItWas) {
    // The probe is a plain screen to lie under the profile, so its PreventTweens flag shows what
    // opening and closing the popup does to the screen below.
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("probe_home");
    FactionLayouts::RegisterTemplates();
    manager->QueuePush("probe_home");
    Settle();
    UIScreen* home = manager->TopScreen();
    ASSERT_NE(home, nullptr);
    // The flag has to start as false; otherwise the check for an unchanged value and the later
    // check for true would say nothing.
    ASSERT_FALSE(home->PreventTweens);

    FactionPlayerProfileController::OpenPlayerProfile("nobody", Manager().PlayerAlliance, false);
    Settle();
    EXPECT_EQ(manager->TopScreen(), home);
    EXPECT_FALSE(home->PreventTweens) << "the tween prevention is left as it was";

    // A cached member opens: the screen below stays in place while the popup shows, and gets
    // its own state back when the popup closes.
    Member("me", "Leader");
    // This record comes without favourites being set here, and the profile still opens. What the
    // popup does while favourites are being read has a test of its own further down.
    Member("u1", "Recruit");
    FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
    Settle();
    auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(home->PreventTweens);
    // A leader over a recruit may kick and promote. Demote is missing because there is no lower
    // role, which the three button checks below confirm on the screen itself.
    EXPECT_EQ(JourneyWith("faction profile u1 buttons "),
              (std::vector<std::string>{"faction profile u1 buttons kick,promote"}));
    EXPECT_TRUE(profile->kickButton->activeSelf());
    EXPECT_FALSE(profile->demoteButton->activeSelf());
    EXPECT_TRUE(profile->managementBar->activeSelf());
    EXPECT_FALSE(profile->acceptButton->activeSelf());
    profile->OnClickBack();
    Settle();
    EXPECT_EQ(manager->TopScreen(), home);
    EXPECT_FALSE(home->PreventTweens);
}

// The own profile keeps the state of the screen under it too, not one left by an earlier
// member profile.
TEST_F(FactionMemberProfile, TheOwnProfileGivesTheScreenUnderItItsOwnTweenStateBack) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("probe_home");
    FactionLayouts::RegisterTemplates();
    manager->QueuePush("probe_home");
    Settle();
    UIScreen* home = manager->TopScreen();
    ASSERT_NE(home, nullptr);
    Member("me", "Leader");
    // Setting the optional to an empty list marks the favourites as read, so the profile does not
    // fetch the member again before it fills.
    Member("u1", "Recruit")->FavoriteSSList.emplace();
    // A member profile opened over a screen that prevented its tweens leaves "true" behind.
    home->PreventTweens = true;
    FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
    Settle();
    ASSERT_NE(dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen()), nullptr);
    manager->QueuePop();
    Settle();
    ASSERT_EQ(manager->TopScreen(), home);

    // The flag now differs from the one the member profile found. If the own profile gave back
    // that earlier value instead of saving its own, the screen would end up with true.
    home->PreventTweens = false;
    FactionPlayerProfileController::OpenMyPlayerProfile();
    Settle();
    auto* own = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
    ASSERT_NE(own, nullptr);
    own->OnClickBack();
    Settle();
    ASSERT_EQ(manager->TopScreen(), home);
    EXPECT_FALSE(home->PreventTweens) << "the own profile's pop restores the state it found";
}

// A member read without favourites is read again with the player's faction before the popup
// fills; it fills from the record cached then, and not at all when the member has gone.
TEST_F(FactionMemberProfile, AMemberWithoutFavouritesIsReadAgainAndShownOnlyIfStillCached) {
    // Answers the read with nothing in it, so the cache stays as the test leaves it.
    struct Reader {
        // As with the other local server, the route is in place before the port is bound and the
        // thread starts. The handler counts on the server's thread while the test reads the count,
        // hence the atomic.
        Reader() {
            http.Post("/kq_syndicate/get_player_syndicate/",
                      [this](const httplib::Request&, httplib::Response& res) {
                          ++reads;
                          res.set_content(R"({"success": true, "data": []})", "application/json");
                      });
            port = http.bind_to_any_port("127.0.0.1");
            serving = std::make_unique<Testing::ServerThread<httplib::Server>>(http);
        }
        httplib::Server http;
        std::unique_ptr<Testing::ServerThread<httplib::Server>> serving;
        int port = 0;
        std::atomic<int> reads{0};
    } server;
    // Puts the address back when the test ends by any path. The requests are shut down first, so
    // that none is under way while the address changes.
    struct Restore {
        std::string url = OrvCore::HXSettings::SERVER_URL;
        ~Restore() {
            Engine::Http::Shutdown();
            OrvCore::HXSettings::SERVER_URL = url;
        }
    } restore;
    OrvCore::HXSettings::SERVER_URL = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    OrvCore::InstallServerHooks();
    // The number of reads expected so far. It is raised once in each round, where it is compared
    // with the server's own count, so a second read in one round fails.
    int reads = 0;
    FactionLayouts::RegisterTemplates();
    OrvCore::KQMultiplayer* bus = Bus();
    Member("me", "Leader");
    Member("u1", "Recruit");
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("probe_home");
    manager->QueuePush("probe_home");
    Settle();
    // A PVP record is held, so the fill does not wait on a second fetch.
    const auto record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
    // The two cases differ in what the cache holds when the reply comes: a newer record under the
    // same id, or none. Neither may fall back on the record that was cached when the profile
    // opened.
    const struct {
        const char* name;
        bool stillCached;
    } cases[] = {{"still cached", true}, {"gone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the "profile shown" lines checked at the end of the round come from this
        // round alone.
        journey.clear();
        // A record without its favourites, which is what makes the profile ask the server again
        // before it fills.
        auto pushed = std::make_shared<AllianceUserData>("Old", "u1", std::string("Recruit"), 0, 0, 0, 0);
        Manager().AddAllianceUserData(pushed);
        FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
        Settle();
        auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
        ASSERT_NE(profile, nullptr);
        // The profile is already on top but still empty, and the bus holds the input until the
        // faction message has come.
        EXPECT_TRUE(bus->IsBlocked());
        EXPECT_EQ(bus->BlockedTillMessage(),
                  OrvCore::MessageTypeText(OrvCore::KQMPMessageType::GET_PLAYER_ALLIANCE));
        EXPECT_FALSE(profile->infoSlot) << "nothing is filled before the reply";

        auto fresh = std::make_shared<AllianceUserData>("Fresh", "u1", std::string("Recruit"), 0, 0, 0, 0);
        // The cache changes while the read is still under way. The reply carries no messages, so
        // this change is the one the profile meets when it fills.
        if (c.stillCached) {
            Manager().AddAllianceUserData(fresh);
        } else {
            Manager().RemoveAllianceUserData("u1");
        }
        ASSERT_TRUE(Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; }));
        EXPECT_EQ(server.reads.load(), ++reads);
        // The empty reply holds no faction message that could end the wait, so the test ends it by
        // hand. The profile fills, or declines to, in the frames after that.
        bus->ForceEndBlockTillMessage();
        Frames(2);
        if (c.stillCached) {
            ASSERT_TRUE(profile->infoSlot);
            // Compared by pointer: the profile has to take the new record itself and not keep the
            // one named "Old".
            EXPECT_EQ(profile->member, fresh);
            EXPECT_EQ(profile->titleText, "Fresh");
            EXPECT_TRUE(profile->statSlot);
            EXPECT_TRUE(profile->managementBar->activeSelf());
            // The two buttons are kick and promote, which is what a leader is offered over a
            // recruit.
            EXPECT_EQ(JourneyWith("profile shown "),
                      (std::vector<std::string>{"profile shown u1 buttons 2"}));
        } else {
            EXPECT_FALSE(profile->infoSlot);
            EXPECT_FALSE(profile->statSlot);
            EXPECT_NE(profile->titleText, "Old") << "the stale record is not shown";
            EXPECT_FALSE(profile->managementBar->activeSelf());
            EXPECT_TRUE(JourneyWith("profile shown ").empty());
        }
        profile->OnClickBack();
        Settle();
    }
    // The record is static and outlives the test, so the value held before is put back.
    OrvCore::KQMultiplayer::lastTournamentPlayerData = record;
}

// A tween group that runs a second on the screen, so that whether it plays can be seen.
UITweenController* SecondLongTween(UIScreen* screen, const char* name) {
    // The target is the screen's own rectangle, while the tween group sits on a child object. The
    // caller stores the group as an intro or outro and asks later whether it is playing.
    Engine::GameObject* holder = Engine::GameObject::Create(name, screen->transform());
    // The object stays inactive until the tween has its target and duration, so that nothing on it
    // starts half set up.
    holder->SetActive(false);
    auto* group = holder->AddComponent<UITweenController>();
    auto* grow = holder->AddComponent<TweenScale>();
    grow->target.Reset(dynamic_cast<Engine::RectTransform*>(screen->transform()));
    grow->duration = 1;
    holder->SetActive(true);
    return group;
}

TEST_F(FactionMemberProfile, ARoleChangeRedrawsTheBarAndClosingDropsEveryListenerEvenWithoutTheBus) {
    FactionLayouts::RegisterTemplates();
    auto* chats = Engine::GameObject::Create("Chats", root->transform())->AddComponent<ChatChannelManager>();
    ChatChannel* room = chats->GetChannel(ChatChannelType::FACTION);
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    auto me = Member("me", "Leader");
    auto u1 = Member("u1", "Recruit");
    u1->FavoriteSSList.emplace(); // read already: nothing to fetch first
    auto u2 = Member("u2", "Recruit");
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("probe_home");
    manager->QueuePush("probe_home");
    Settle();
    // The screens' requests go unanswered here: each wait ends once they are all back.
    const auto answered = [&] {
        // Limited to 300 frames, so a request that does not come back lets the test go on to a
        // failing check instead of hanging.
        for (int i = 0; i < 300 && Engine::Http::PendingCount() != 0; ++i) {
            Frames(1);
        }
        // The waits are ended by hand, since unanswered requests bring no message that would do
        // it. Two more frames let whatever was waiting run on.
        bus->ForceEndBlockTillMessage();
        Frames(2);
    };
    answered();
    // Taken before the profile opens. The later checks are relative to this number, so other
    // listeners of the room do not matter.
    const std::size_t listening = room->OnMessageAdd.Count();
    FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
    Settle();
    auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
    ASSERT_NE(profile, nullptr);
    // The profile fills once its PVP fetch is over.
    for (int i = 0; i < 300 && !profile->infoSlot; ++i) {
        answered();
    }
    ASSERT_TRUE(profile->infoSlot);
    // The open profile has added one listener to the faction chat room. It must be gone again
    // after closing, which the last check of the test looks at.
    EXPECT_EQ(room->OnMessageAdd.Count(), listening + 1);
    EXPECT_TRUE(profile->kickButton->activeSelf());

    // Another member's role changes: the shown name line stays, the bar is worked out again.
    u2->Role = "Officer";
    bus->onProcessSetMemberRankV2.Invoke(u2, "Recruit");
    EXPECT_EQ(JourneyWith("faction profile u1 buttons ").back(), "faction profile u1 buttons kick,promote");
    // The viewer's own role drops below the member's: nothing is left to offer.
    me->Role = "Recruit";
    u1->Role = "Officer";
    bus->onProcessSetMemberRankV2.Invoke(me, "Leader");
    EXPECT_EQ(JourneyWith("faction profile u1 buttons ").back(), "faction profile u1 buttons none");
    EXPECT_FALSE(profile->kickButton->activeSelf());
    EXPECT_FALSE(profile->managementBar->activeSelf());
    // Kept before u1's own event so that the old and the new line can be compared: this one still
    // carries the recruit's role name.
    const std::string shownLine = profile->infoSlot->nameLabel->text();
    bus->onProcessSetMemberRankV2.Invoke(u1, "Recruit");
    const std::string newLine =
        FactionPlayerProfileInfoSlotController::NameLine(*u1, Manager().PlayerAlliance.get());
    EXPECT_NE(shownLine, newLine) << "the line named the old role until the member's own change";
    EXPECT_EQ(profile->infoSlot->nameLabel->text(), newLine);

    // The bus goes first: the chat room still gets its listener back.
    Engine::Object::DestroyImmediate(bus->gameObject());
    profile->OnClickBack();
    Settle();
    // Closing has to work with the bus gone, and not stop half way at a listener it can no longer
    // take off.
    EXPECT_NE(manager->TopScreen(), profile);
    EXPECT_EQ(room->OnMessageAdd.Count(), listening);
}

TEST_F(FactionMemberProfile, AFavouriteMovesTheFactionScreenOutAndItsIntroPlaysOnTheNextFocusOnly) {
    FactionLayouts::RegisterTemplates();
    Member("me", "Leader");
    Member("u1", "Recruit")->FavoriteSSList.emplace();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    manager->QueuePush(FactionDetailsController::PREFAB_NAME, info);
    Settle();
    UIScreen* details = manager->TopScreen();
    ASSERT_NE(details, nullptr);
    // The screen's own tweens are replaced by ones lasting a second. A tween that ended within the
    // frame could not be seen playing.
    details->IntroTween.Reset(SecondLongTween(details, "Intro"));
    details->OutroTween.Reset(SecondLongTween(details, "Outro"));
    FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
    Settle();
    auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
    ASSERT_NE(profile, nullptr);
    // The profile is the top screen, while the manager names the faction screen as the pending
    // top. The outro checked below is the one of that screen.
    ASSERT_EQ(manager->PendingTopScreen(), details);

    // A favourite without a racer must leave the screen where it is, since no other view comes up
    // that would bring it back later.
    profile->ShowFavourite(nullptr);
    EXPECT_FALSE(details->OutroTween->AnyTweenPlaying()) << "no racer, nothing moves";
    // The outro starts at once, and the matching intro is kept in focusTween for the profile's
    // next focus. At this point it must not be playing yet.
    profile->ShowFavourite(std::make_shared<CharacterItem>());
    EXPECT_TRUE(details->OutroTween->AnyTweenPlaying());
    EXPECT_EQ(profile->focusTween.Get(), details->IntroTween.Get());
    EXPECT_FALSE(details->IntroTween->AnyTweenPlaying());

    // Regaining focus plays the kept intro and clears focusTween, so the intro belongs to one
    // return only.
    profile->OnFocus();
    EXPECT_TRUE(details->IntroTween->AnyTweenPlaying());
    EXPECT_FALSE(profile->focusTween);
    // Lets the one-second intro run out. If it were playing after the second focus, that could
    // only be a new start.
    Frames(90);
    profile->OnFocus();
    EXPECT_FALSE(details->IntroTween->AnyTweenPlaying()) << "played once";
}

TEST_F(FactionMemberProfile, TheOwnProfileIsTitledByTheOnlineNameOrAsUnnamed) {
    FactionLayouts::RegisterTemplates();
    auto* player = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    // The saved name and the online name are different fields. The title takes the online one,
    // with a stand-by text when it is empty, and the info slot keeps the saved one.
    player->SaveData.PlayerData->PlayerName = "Saved Name";
    const struct {
        const char* online;
        std::string title;
    } cases[] = {{"RacerX", "RacerX"}, {"", OrvCore::OrvLocalization::Get("!!PLAYER_UNNAMED")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.online);
        // Set before each opening, since the title is worked out when the profile opens; the
        // profile is closed again at the end of the round.
        player->SaveData.PlayerData->MultiplayerPlayerName = c.online;
        FactionPlayerProfileController::OpenMyPlayerProfile();
        Settle();
        auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->titleText, c.title);
        ASSERT_TRUE(profile->infoSlot);
        EXPECT_EQ(profile->infoSlot->nameLabel->text(), "Saved Name") << "the slot keeps the saved name";
        profile->OnClickBack();
        Settle();
    }
}

// Each power tip points at its own anchor with its own settings: the member list's tile and the
// profile's info slot.
TEST_F(FactionMemberProfile, ThePowerTipsShowAtTheirOwnAnchors) {
    FactionLayouts::RegisterTemplates();
    auto* tips = Engine::GameObject::Create("Tips", root->transform())->AddComponent<UIToolTipController>();
    tips->root.Reset(Engine::GameObject::Create("TipRoot", tips->transform())->transform());
    Member("me", "Leader", 100);
    Member("u1", "Recruit", 4321)->FavoriteSSList.emplace();
    // Read within the cycle, so the details build the member list from it.
    Bus()->PlayerFactionLastUpdatedTime =
        OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    manager->QueuePush(FactionDetailsController::PREFAB_NAME, info);
    Settle();
    FactionMemberTileController* tile = nullptr;
    // The list has a tile for each of the two members, and a tile may hold no data, so the record
    // is checked before its id is compared.
    for (auto* shown : Engine::FindObjectsOfType<FactionMemberTileController>()) {
        if (shown->data && shown->data->UserData && shown->data->UserData->Id == "u1") {
            tile = shown;
        }
    }
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->tooltipAnchor);
    // The anchor and the label must lie apart. If they shared a position, a tip placed at the
    // label would pass the next check too.
    ASSERT_NE(tile->tooltipAnchor->transform()->position(), tile->powerLabel->transform()->position());
    tile->OnClickPower();
    EXPECT_EQ(tips->root->position(), tile->tooltipAnchor->transform()->position());
    EXPECT_EQ(tips->currentConfig, tile->tooltipConfig);
    // The text is made from the member's own power, 4321, which no other member in this test has.
    EXPECT_EQ(tips->textOrigin, FactionPlayerProfileInfoSlotController::PowerTip(4321));

    // A PVP record is held, so the profile does not wait on the bus for one.
    const auto record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
    FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
    Settle();
    // The profile has filled by now, so the static record can be put back before the checks, where
    // a failed ASSERT would leave the test early.
    OrvCore::KQMultiplayer::lastTournamentPlayerData = record;
    auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->infoSlot && profile->infoSlot->tooltipAnchor);
    FactionPlayerProfileInfoSlotController& slot = *profile->infoSlot;
    // The same guard as for the tile: the tip's place says something only while the anchor and the
    // label differ.
    ASSERT_NE(slot.tooltipAnchor->transform()->position(), slot.powerLabel->transform()->position());
    slot.OnClickPower();
    EXPECT_EQ(tips->root->position(), slot.tooltipAnchor->transform()->position());
    EXPECT_EQ(tips->currentConfig, slot.tooltipConfig);
    EXPECT_EQ(tips->textOrigin, FactionPlayerProfileInfoSlotController::PowerTip(4321));

    // A stat tile's description shows, localised, at the tile's own anchor with its settings.
    ASSERT_TRUE(profile->statSlot && profile->statSlot->largeRoot);
    Engine::Transform* tiles = profile->statSlot->largeRoot->transform();
    // The slot lays out three tiles. The first is the campaign progress, whose description text is
    // expected below.
    ASSERT_EQ(tiles->childCount(), 3);
    auto* stat = tiles->GetChild(0)->gameObject()->GetComponent<FactionPlayerProfileStatTileController>();
    ASSERT_TRUE(stat && stat->tooltipAnchor && stat->tooltipConfig);
    ASSERT_NE(stat->tooltipAnchor->transform()->position(), stat->transform()->position());
    stat->OnClickInfo();
    EXPECT_EQ(tips->root->position(), stat->tooltipAnchor->transform()->position());
    EXPECT_EQ(tips->currentConfig, stat->tooltipConfig);
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!STATS_PVE_PROGRESS_DESC"));
    // Emptied first, because an unchanged text is the sign that no tip was shown; the earlier
    // description would hide that.
    tips->textOrigin.clear();
    stat->Populate("", "", "");
    stat->OnClickInfo();
    EXPECT_EQ(tips->textOrigin, "") << "a tile without a description shows no tip";
}

TEST_F(FactionMemberProfile, TheDetailsShowLevelsStatusAndMembersAndTheMassMessageOnlyToThoseWhoMaySendIt) {
    FactionLayouts::RegisterTemplates();
    Member("me", "Officer", 100);
    Member("u1", "Recruit", 300);
    AllianceData& mine = *Manager().PlayerAlliance;
    // The screen shows the level and the one after it, so 7 gives the texts "7" and "8".
    mine.Level = 7;
    mine.RecruitmentStatus = AllianceData::FACTION_TYPE_ID_REQUEST;
    // The faction was read within the cycle (an hour ahead: fresh whatever the cycle's length), so the
    // member list is built from it.
    Bus()->PlayerFactionLastUpdatedTime =
        OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    manager->QueuePush(FactionDetailsController::PREFAB_NAME, info);
    Settle();
    auto* details = dynamic_cast<FactionDetailsController*>(manager->TopScreen());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->currentLevelText->text(), "7");
    EXPECT_EQ(details->nextLevelText->text(), "8");
    EXPECT_EQ(details->statusText->text(),
              OrvCore::OrvLocalization::Get("!!FACTION_RECRUITMENT_REQUEST_ONLY"));
    ASSERT_NE(details->roster.Get(), nullptr);
    // u1 with 300 comes before the viewer with 100, so the viewer's own entry is the second cell.
    ASSERT_EQ(details->roster->cells.size(), 2u);
    EXPECT_EQ(details->roster->cells[0]->UserData->Id, "u1") << "the stronger first";
    EXPECT_TRUE(details->roster->cells[1]->myEntry);
    EXPECT_TRUE(details->leaveButton->activeSelf());
    // The mass message goes by role: the officer's row does not carry the send flag.
    ASSERT_FALSE(FactionPermissionsDataManager::Instance().GetData("Officer")->SendMessage);
    EXPECT_TRUE(details->massMessageButton->activeSelf()) << "an officer writes to the faction";
    // The right to write to the whole faction belongs to the leader and the officer. A role that
    // the table does not know, such as "CoLeader", is refused instead of being treated as its name
    // might suggest.
    const struct {
        const char* role;
        bool sends;
    } roles[] = {{"Leader", true},
                 {"Officer", true},
                 {"Enforcer", false},
                 {"Recruit", false},
                 {"CoLeader", false /* no row in the table */}};
    for (const auto& c : roles) {
        Manager().GetAllianceUserData("me")->Role = c.role;
        EXPECT_EQ(FactionDetailsController::MaySendMassMessage(), c.sends) << c.role;
    }
    // The viewer is a leader again, so the refusal that follows comes from the body of two blanks
    // and not from the role.
    Manager().GetAllianceUserData("me")->Role = "Leader";
    EXPECT_FALSE(FactionDetailsController::SendMassMessage("news", "  ")) << "an empty body is not sent";
    Manager().RemoveAllianceUserData("me");
    EXPECT_FALSE(FactionDetailsController::MaySendMassMessage()) << "no cached record, no message";

    // The three known statuses each have a text key. An unknown one gives an empty string and not
    // null, which EXPECT_STREQ compares by content.
    const struct {
        const char* status;
        const char* key;
    } statuses[] = {{"open", "!!FACTION_RECRUITMENT_OPEN"},
                    {"closed", "!!FACTION_RECRUITMENT_CLOSED"},
                    {"request_only", "!!FACTION_RECRUITMENT_REQUEST_ONLY"},
                    {"secret", ""}};
    for (const auto& c : statuses) {
        EXPECT_STREQ(FactionDetailsController::StatusKey(c.status), c.key) << c.status;
    }
}

TEST_F(FactionMemberProfile, ANameInTheFactionChatOpensTheSendersProfileAndAJoinRequestsAsAnApplicant) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("probe_home");
    FactionLayouts::RegisterTemplates();
    manager->QueuePush("probe_home");
    Settle();
    Member("me", "Leader");
    Member("u1", "Recruit");
    // The applicant is cached so that a profile can open for it, but it is not made a member of
    // the faction.
    Manager().AddAllianceUserData(std::make_shared<AllianceUserData>("App", "x", std::string("Recruit"), 0, 0, 0, 0));
    // A static hook that tells the chat entries who the local player is. It is cleared at the end
    // so that it does not reach into other tests.
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    auto* tile = Engine::GameObject::Create("tile", root->transform())->AddComponent<FactionMessageTileController>();
    const struct {
        ChatEntryInfo::EType type;
        const char* sender;
        bool accept; // Accept and Reject shown
    } cases[] = {{ChatEntryInfo::EType::Chat, "u1", false}, {ChatEntryInfo::EType::Request, "x", true}};
    // The same tile is filled with a chat line and then with a join request. The entry's type
    // decides how the profile opens: u1 as a member without the two answer buttons, x as an
    // applicant with both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        auto entry = std::make_shared<ChatEntryInfo>();
        entry->Type = c.type;
        entry->UDID = c.sender;
        entry->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc();
        tile->Populate(std::make_shared<FactionMessageTileData>(entry));
        tile->OnPlayerProfileClicked();
        Settle();
        auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->acceptButton->activeSelf(), c.accept);
        EXPECT_EQ(profile->rejectButton->activeSelf(), c.accept);
        profile->OnClickBack();
        Settle();
    }
    ChatEntryInfo::localPlayerId = nullptr;
}

} // namespace

namespace {

TEST(FactionProfileStats, TheCampaignTileCountsTheQuestsBehindThePlayerAndShowsADashWithoutAny) {
    using Slot = FactionPlayerProfileStatSlotController;
    const struct {
        std::optional<std::string> furthest;
        int total;
        const char* expected;
    } own[] = {
        {"12", 40, "11 / 40"}, // the furthest quest is the one being played
        {"40", 40, "40 / 40"}, // the last one counts once reached
        {"1", 40, "0 / 40"},
        {"Boss", 40, "Boss / 40"},
        {std::nullopt, 40, "-"},
    };
    // The quest being played does not count as done, so "12" of 40 reads 11 and "1" reads 0. At
    // the last quest nothing is taken off and "40" reads 40. A name that is no number is shown as
    // it is, and with no quest at all the total is dropped as well.
    for (const auto& c : own) {
        EXPECT_EQ(Slot::OwnProgress(c.furthest, c.total), c.expected) << c.furthest.value_or("none");
    }
    EXPECT_EQ(Slot::MemberProgress("", "30"), "- / 30") << "no normal quest";
    // For another member the number is shown unchanged, while the own progress above takes one off
    // for the quest in play.
    EXPECT_EQ(Slot::MemberProgress("7", "30"), "7 / 30");

    auto member = std::make_shared<AllianceUserData>("A", "u9", std::string("Recruit"), 0, 0, 0, 0);
    member->RosterCount = 12;
    member->PVPHighestNotoriety = 345;
    const auto stats = Slot::MemberStats(*member);
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[0].first, "!!STATS_PVE_PROGRESS");
    // Just the first four characters are compared: the total after the slash is not set by this
    // test.
    EXPECT_EQ(stats[0].second.substr(0, 4), "- / ") << "the member has no normal quest";
    EXPECT_EQ(stats[1], (std::pair<std::string, std::string>{"!!STATS_ROSTER", "12"}));
    EXPECT_EQ(stats[2], (std::pair<std::string, std::string>{"!!STATS_HIGH_NOTORIETY", "345"}));
}

} // namespace

namespace {

// A racer whose overall rating is set apart from its reported talent.
struct RatedRacer : CharacterItem {
    int rating = 0;
    std::optional<int> RacerOverallRating() const override { return rating; }
};

// These tests fill the player's own racers through Res() and look at the info slot directly,
// without pushing a profile screen.
class OwnProfile : public EconomyTest::Economy {};

TEST_F(OwnProfile, WithoutAFactionThePowerAndFavouritesFollowTheRacersOverallRatingsNotTheirTalent) {
    // The two orders disagree on purpose: D_1 has the highest talent, 1000, and the lowest rating,
    // 50. A slot that sorted by talent would put it first.
    const struct {
        const char* id;
        int talent, rating, rarity;
    } racers[] = {{"A_1", 900, 100, 1}, {"B_1", 100, 300, 2}, {"C_1", 500, 200, 3}, {"D_1", 1000, 50, 4}};
    for (const auto& r : racers) {
        auto racer = std::make_shared<RatedRacer>();
        racer->ID = r.id;
        racer->Talent = r.talent;
        racer->rating = r.rating;
        racer->StartedRarity = r.rarity;
        Res().Characters.push_back(racer);
    }
    auto* slot = Engine::GameObject::Create("info")->AddComponent<FactionPlayerProfileInfoSlotController>();
    slot->PopulateSelfNotInAllaince();
    // The sum of all four ratings, 100 + 300 + 200 + 50. The talents would have given 2500, and
    // the three favourites alone 600.
    EXPECT_EQ(slot->power, 650);
    EXPECT_TRUE(slot->myself);
    ASSERT_TRUE(slot->favourites);
    std::vector<std::string> ids;
    std::vector<int> values, rarities;
    for (const auto& favourite : *slot->favourites) {
        ASSERT_TRUE(favourite);
        ids.push_back(favourite->SSID);
        // The favourite's Talent field carries the overall rating here, which is why 300, 200 and
        // 100 are expected and not the racers' talents.
        values.push_back(favourite->Talent);
        rarities.push_back(favourite->StartedRarity);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"B_1", "C_1", "A_1"}));
    EXPECT_EQ(values, (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(rarities, (std::vector<int>{2, 3, 1}));
}

TEST_F(OwnProfile, ATappedFavouriteHandsOverTheViewersOwnRacerOfThatIdAndNothingForOneNotOwned) {
    auto owned = std::make_shared<RatedRacer>();
    owned->ID = "A_1";
    Res().Characters.push_back(owned);
    auto* slot = Engine::GameObject::Create("info")->AddComponent<FactionPlayerProfileInfoSlotController>();
    std::vector<std::shared_ptr<CharacterItem>> handed;
    slot->onFavourite = [&](std::shared_ptr<CharacterItem> c) { handed.push_back(std::move(c)); };
    // Three places, of which the third is left empty. Z_9 is a racer the viewer does not have and
    // A_1 is one they own.
    FactionPlayerProfileInfoSlotController::Favourites list;
    list[0] = AllianceUserData::FavoriteSS{"Z_9", 10, 1};
    list[1] = AllianceUserData::FavoriteSS{"A_1", 20, 2};
    slot->favourites = list;
    // The taps go to places 1, 0, 2 and 3. The first three call the handler, with the racer for
    // A_1 and with null for the racer not owned and for the empty place. Place 3 lies outside the
    // list and calls nothing, hence three entries.
    slot->OnClickFavourite(1);
    slot->OnClickFavourite(0);
    slot->OnClickFavourite(2); // an empty slot
    slot->OnClickFavourite(3); // past the three
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0], owned);
    EXPECT_EQ(handed[1], nullptr) << "a favourite the viewer does not own";
    EXPECT_EQ(handed[2], nullptr);
}

TEST_F(OwnProfile, TheViewersOwnMemberProfileListsTheirRacersInTheRosterTalentOrder) {
    auto* sessions = Engine::GameObject::Create("sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    // The session's player id equals the id of the record below; this is how the slot recognises
    // the viewer's own profile.
    sessions->session->PlayerID = "me";
    const struct {
        const char* id;
        int talent, rating;
    } racers[] = {{"A_1", 900, 100}, {"B_1", 100, 300}, {"C_1", 500, 200}, {"D_1", 1000, 50}};
    for (const auto& r : racers) {
        auto racer = std::make_shared<RatedRacer>();
        racer->ID = r.id;
        racer->Talent = r.talent;
        racer->rating = r.rating;
        Res().Characters.push_back(racer);
    }
    const auto ids = [](const FactionPlayerProfileInfoSlotController& slot) {
        std::string out;
        for (const auto& favourite : *slot.favourites) {
            // Writes one favourite as its id and talent, and an empty place as a dash, so "Z_9:1 -
            // - " means one favourite and two empty places.
            out += (favourite ? favourite->SSID + ":" + std::to_string(favourite->Talent) : "-") + " ";
        }
        return out;
    };
    auto me = std::make_shared<AllianceUserData>("Me", "me", std::string("Recruit"), 0, 0, 0, 0);
    // The own record also brings a list, holding Z_9. It must be passed over, because the own
    // favourites are built from the racers the player has.
    me->FavoriteSSList.emplace();
    (*me->FavoriteSSList)[0] = AllianceUserData::FavoriteSS{"Z_9", 1, 1};
    auto* slot = Engine::GameObject::Create("info")->AddComponent<FactionPlayerProfileInfoSlotController>();
    // By rating, weakest first, the racers stand as D_1 with 50, A_1 with 100, C_1 with 200 and
    // B_1 with 300. The first three are taken and B_1 falls off. The value displayed is the
    // talent, so D_1 shows 1000.
    slot->Populate(me, nullptr);
    ASSERT_TRUE(slot->favourites);
    // The roster comparer's talent key is the overall rating, weakest first.
    EXPECT_EQ(ids(*slot), "D_1:1000 A_1:900 C_1:500 ");

    auto other = std::make_shared<AllianceUserData>("Other", "u1", std::string("Recruit"), 0, 0, 0, 0);
    // The very same list under another id is now shown as it came, which proves that the id, and
    // not the content of the list, decides the source.
    other->FavoriteSSList = me->FavoriteSSList;
    slot->Populate(other, nullptr);
    EXPECT_EQ(ids(*slot), "Z_9:1 - - ") << "another member's list is the server's";
}

TEST_F(OwnProfile, TheLeagueTileShowsTheOwnLeagueUnrankedWithoutARecordAndAnothersOnlyWithItsRow) {
    // The "Unranked" row gives the name shown for a player without a record. "Retired", used
    // below, has no row at all.
    TableRows::Reload(
        PVPLeaderboardDataManager::Instance(),
        R"([{"ID": "L1", "LeagueName": "Bronze"}, {"ID": "Unranked", "LeagueName": "No league yet"}])");
    const auto record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    OrvCore::KQMultiplayer::lastTournamentPlayerData = nullptr;
    FactionsFeatureHooks::EnsureInstalled();
    // Builds a slot with its empty-state object, the parent for the tile and an inactive spare
    // tile as template. With withTile a tile already stands under the parent, so the slot has one
    // to show or hide instead of having to make it.
    const auto makeSlot = [](bool withTile) {
        auto* slot =
            Engine::GameObject::Create("info")->AddComponent<FactionPlayerProfileInfoSlotController>();
        slot->noLeagueObject.Reset(Engine::GameObject::Create("noLeague", slot->transform()));
        slot->leagueTileParent.Reset(Engine::GameObject::Create("leagueParent", slot->transform()));
        Engine::GameObject* spare = FactionsFeatureHooks::buildPVPLeagueTile(slot->transform());
        spare->SetActive(false);
        slot->leagueTileTemplate.Reset(spare);
        if (withTile) {
            slot->leagueTile.Reset(FactionsFeatureHooks::pvpLeagueTileOf(
                FactionsFeatureHooks::buildPVPLeagueTile(slot->leagueTileParent->transform())));
        }
        return slot;
    };
    // The slot holds its tile under a more general type; the cast reaches the labels and buttons
    // and gives null when there is no tile.
    const auto tileOf = [](FactionPlayerProfileInfoSlotController* slot) {
        return dynamic_cast<PVPLeagueTileScript*>(slot->leagueTile.Get());
    };

    // The own profile without a PVP record: the tile is made from the template, as "Unranked".
    auto* own = makeSlot(false);
    own->PopulateSelfNotInAllaince();
    PVPLeagueTileScript* tile = tileOf(own);
    ASSERT_NE(tile, nullptr);
    // The tile has to be a new one under the intended parent, not the spare itself, which lies
    // directly under the slot.
    EXPECT_EQ(tile->transform()->parent(), own->leagueTileParent->transform());
    EXPECT_EQ(tile->LeagueName->text(), "No league yet");
    EXPECT_TRUE(tile->LeaderboardButton->activeSelf());
    EXPECT_TRUE(tile->PrizesButton->IsInteractable());
    EXPECT_FALSE(own->noLeagueObject->activeSelf());

    // Another member: the tile only for a league the table has, without its leaderboard button.
    const struct {
        std::optional<std::string> league;
        bool shown;
    } members[] = {{"L1", true}, {"Retired", false}, {std::nullopt, false}};
    for (const auto& c : members) {
        SCOPED_TRACE(c.league.value_or("none"));
        auto member = std::make_shared<AllianceUserData>("Other", "u1", std::string("Recruit"), 0, 0, 0, 0);
        member->PVPLeagueID = c.league;
        auto* slot = makeSlot(true);
        slot->Populate(member, nullptr);
        ASSERT_NE(tileOf(slot), nullptr);
        EXPECT_EQ(tileOf(slot)->gameObject()->activeSelf(), c.shown);
        // The tile and the empty-state object exclude each other: exactly one of them is visible
        // for each member.
        EXPECT_EQ(slot->noLeagueObject->activeSelf(), !c.shown);
        if (c.shown) {
            EXPECT_EQ(tileOf(slot)->LeagueName->text(), "Bronze");
            EXPECT_FALSE(tileOf(slot)->LeaderboardButton->activeSelf());
        }
    }
    // The record and the league table are shared beyond this test, so the one is put back and the
    // other unloaded.
    OrvCore::KQMultiplayer::lastTournamentPlayerData = record;
    PVPLeaderboardDataManager::Instance().Unload();
}

// The own league tile shows the prizes of the last reward entry of the record's league, and the
// first entry's when none names it.
TEST_F(OwnProfile, TheOwnLeagueTileShowsThePrizesOfItsLeaguesLastRewardEntryElseTheFirst) {
    // Kept for the whole test, so that the item tile template is there whenever a league tile
    // makes its prize tiles.
    Testing::ItemTileTemplate itemTiles;
    TableRows::Reload(PVPLeaderboardDataManager::Instance(),
                      R"([{"ID": "L1", "LeagueName": "Bronze"}, {"ID": "L2", "LeagueName": "Silver"}])");
    FactionsFeatureHooks::EnsureInstalled();
    // A bus may already exist. The test makes one only when there is none, and remembers this so
    // that it later destroys just its own.
    const bool ownBus = !OrvCore::KQMultiplayer::HasInstance();
    OrvCore::KQMultiplayer* bus =
        ownBus ? Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>()
               : OrvCore::KQMultiplayer::Instance();
    const auto heldEntry = bus->lastActiveTournamentEntry;
    const auto heldRecord = OrvCore::KQMultiplayer::lastTournamentPlayerData;

    const auto prize = [](const char* id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0);
    };
    PVPLeaderboardRewardData rewards;
    // L1 stands in the entries 0 and 2 with L2 between them, so taking the last match and taking
    // the first give different prizes for L1.
    rewards.Entries.resize(3);
    rewards.Entries[0].LeaderboardID = "L1";
    rewards.Entries[0].RewardEntries = {prize("SoftCurrency", 100)};
    rewards.Entries[1].LeaderboardID = "L2";
    rewards.Entries[1].RewardEntries = {prize("SoftCurrency", 200), prize("HardCurrency", 5)};
    rewards.Entries[2].LeaderboardID = "L1";
    rewards.Entries[2].RewardEntries = {prize("SoftCurrency", 300), prize("HardCurrency", 7),
                                        prize("SoftCurrency", 50)};
    // The entry names a table row; its rewards are then the ones above.
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "t1", "LeaderboardRewardTable": "R1"})").as_object());
    // This points at a local of the test, so the entry must not stay on the bus after it ends. The
    // lines after the loop put the earlier entry back.
    bus->lastActiveTournamentEntry->LeaderboardReward = &rewards;

    // L1 finds entry 2 and not 0, L2 finds its single entry 1, and "Gold", which no entry names,
    // falls back to entry 0.
    const struct {
        const char* league;
        std::size_t entry;
    } cases[] = {{"L1", 2}, {"L2", 1}, {"Gold", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.league);
        OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
        OrvCore::KQMultiplayer::lastTournamentPlayerData->leagueID = c.league;
        auto* slot =
            Engine::GameObject::Create("info")->AddComponent<FactionPlayerProfileInfoSlotController>();
        slot->noLeagueObject.Reset(Engine::GameObject::Create("noLeague", slot->transform()));
        slot->leagueTileParent.Reset(Engine::GameObject::Create("leagueParent", slot->transform()));
        Engine::GameObject* spare = FactionsFeatureHooks::buildPVPLeagueTile(slot->transform());
        spare->SetActive(false);
        slot->leagueTileTemplate.Reset(spare);
        // The record of this round is set before the slot is filled, since the league and its
        // prizes are worked out during this call.
        slot->PopulateSelfNotInAllaince();
        auto* tile = dynamic_cast<PVPLeagueTileScript*>(slot->leagueTile.Get());
        ASSERT_NE(tile, nullptr);
        const auto& expected = rewards.Entries[c.entry].RewardEntries;
        ASSERT_EQ(tile->AwardParents.size(), 3u);
        for (std::size_t i = 0; i < tile->AwardParents.size(); ++i) {
            // The tile has three places for prizes. Entry 2 fills all of them, entry 1 leaves the
            // third hidden and entry 0 shows just the first.
            EXPECT_EQ(tile->AwardParents[i]->activeSelf(), i < expected.size()) << i;
            if (i < expected.size()) {
                ASSERT_LT(i, tile->mAwardInstances.size());
                ASSERT_TRUE(tile->mAwardInstances[i]);
                // Compared by pointer, because the same currency appears in several entries and an
                // equal id would not prove that the right entry was used.
                EXPECT_EQ(tile->mAwardInstances[i]->rewardEntry.get(), expected[i].get()) << i;
            }
        }
    }
    bus->lastActiveTournamentEntry = heldEntry;
    OrvCore::KQMultiplayer::lastTournamentPlayerData = heldRecord;
    // A bus that was there before the test stays; destroying it would take it from whoever made
    // it.
    if (ownBus) {
        Engine::Object::DestroyImmediate(bus->gameObject());
    }
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(), "[]");
    PVPLeaderboardDataManager::Instance().Unload();
}

TEST_F(OwnProfile, AFavouriteTapSoundsTheSlotsClipAndStatTilesScaleOnPressOnlyWithATip) {
    auto* slot = Engine::GameObject::Create("info")->AddComponent<FactionPlayerProfileInfoSlotController>();
    slot->clickSound = Engine::AudioClip::Named("UI_Profile_Tap");
    // The list of heard clips is shared, so it is emptied first; the check below expects exactly
    // one sound.
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The slot has no favourites and no handler at this point. The tap still sounds, so the sound
    // does not depend on there being a racer to hand over.
    slot->OnClickFavourite(0);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"UI_Profile_Tap"});

    auto* tile = Engine::GameObject::Create("tile")->AddComponent<FactionPlayerProfileStatTileController>();
    tile->pressScale.Reset(tile->gameObject()->AddComponent<UIButtonScale>());
    tile->icon.Reset(Engine::GameObject::Create("icon", tile->transform())->AddComponent<Engine::Image>());
    // The empty description stands between two real ones, so the test sees the press effect
    // switched off and then on again on the same tile.
    const struct {
        const char* description;
        bool scales;
    } cases[] = {{"!!STATS_ROSTER_DESC", true}, {"", false}, {"!!STATS_PVE_PROGRESS_DESC", true}};
    for (const auto& c : cases) {
        tile->Populate("Title", "3", c.description);
        EXPECT_EQ(tile->pressScale->enabled(), c.scales) << c.description;
        // No icon is given to Populate(), so the icon object stays hidden in each case, with or
        // without a tip.
        EXPECT_FALSE(tile->icon->gameObject()->activeSelf());
    }
}


// The leader's member actions: the hand-over of the lead and the demotion, each through its
// prompt and the request its yes sends.
class FactionMemberActions : public FactionTesting::FactionScreensFixture {
protected:
    void SetUp() override {
        FactionScreensFixture::SetUp();
        // This has to come before the registrations below, since it also unregisters all text
        // assets and would take them away again.
        ResetLanguage();
        // The system language is switched off, so the texts the tests compare are the English ones
        // on any machine.
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        // Two kinds of placeholder are covered: {0} in the hand-over text, and named ones in the
        // demotion texts, whose angle brackets are escaped because the sheet is XML. Filled in,
        // they read "Nu1 leads next" and "Demote Nu1?".
        Engine::TextAssets::Register(
            "Languages/EN_General",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
            "<entry name=\"!!ALLIANCE_CONFIRM_LEAD_TRANSFER\">Hand over?</entry>"
            "<entry name=\"!!ALLIANCE_CONFIRM_LEAD_TRANSFER_DESC\">{0} leads next</entry>"
            "<entry name=\"!!ALLIANCE_TRANSFER\">Hand over</entry>"
            "<entry name=\"!!ERROR_TRANSFER_TITLE\">Hand-over failed</entry>"
            "<entry name=\"!!ERROR_TRANSFER_NOT_IN_ALLIANCE\">Gone from the faction</entry>"
            "<entry name=\"!!FACTION_CONFIRM_DEMOTE_TITLE\">Demote &lt;target_user&gt;?</entry>"
            "<entry name=\"!!FACTION_CONFIRM_DEMOTE_DESC\">&lt;target_user&gt; to &lt;new_role&gt;</entry>"
            "<entry name=\"!!FACTION_CONFIRM_PROMOTE_TITLE\">Promote &lt;target_user&gt;?</entry>"
            "</sheet>\n");
        bus = Bus();
        analytics = Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
        // Several tests count tracked events, so analytics must be past its pending start before
        // the first action.
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        host.faction.emplace();
    }
    void TearDown() override {
        // Requests still under way get up to 600 frames to finish, so that no reply arrives in the
        // middle of the clean-up. The base tear-down comes last because the lines before it still
        // use its frames and the faction manager.
        for (int i = 0; i < 600 && Engine::Http::PendingCount() != 0; ++i) {
            Frames(1);
        }
        bus->ForceEndBlockTillMessage();
        // The chosen successor is kept by the manager between prompt and answer; cleared here so
        // that a later test does not start with one.
        Manager().transferNewOwner.clear();
        ResetLanguage();
        FactionScreensFixture::TearDown();
    }
    // Drops the chosen language, the registered sheets and the loaded texts together. Texts left
    // loaded would outlive the sheets they came from. It runs before and after each test.
    static void ResetLanguage() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
    // Gives an empty text when there is no popup or when it is not active, so comparing with ""
    // asks whether nothing is on display.
    std::string ShownTitle() const {
        const auto shown = popups->currentPopupData();
        return shown && popups->IsActive() ? shown->Title : std::string();
    }
    // Unlike the title, this does not ask whether the popup is active. The tests read it after
    // they have checked the title.
    std::string ShownBody() const {
        const auto shown = popups->currentPopupData();
        return shown ? shown->Body : std::string();
    }
    // Counts the "alliance" events whose type is the given kind. An event without a type gives an
    // empty optional and is not counted.
    int Reports(const std::string& kind) const {
        const auto& tracked = analytics->TrackedEvents();
        return int(std::count_if(tracked.begin(), tracked.end(), [&](const auto& e) {
            return e.name == "alliance" && e.parameters.TextOf("type") == std::optional<std::string>(kind);
        }));
    }
    // The count covers everything heard so far, so the tests take it before an action and compare
    // the difference.
    static int ErrorSounds() {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return int(std::count(heard.begin(), heard.end(), std::string(OrvCore::OrvSoundPlayer::kErrorClip)));
    }
    // True while the popup's frame plays its hide tween. A missing frame or tween counts as not
    // hiding.
    bool HidePlaying() const {
        PopupFrameController* frame = popups->frame();
        return frame && frame->hidePopupTween && frame->hidePopupTween->AnyTweenPlaying();
    }

    Testing::FakeAnalyticsHost host;
    OrvCore::KQMultiplayer* bus = nullptr;
    QFAnalyticsManager* analytics = nullptr;
};

TEST_F(FactionMemberActions, PromotingAnOfficerAsksToHandOverTheLeadAndYesSendsItOnlyWhileTheMemberStays) {
    const struct {
        const char* name;
        bool leavesFirst;
    } cases[] = {{"the member stays", false}, {"the member left meanwhile", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().PlayerAlliance->MemberIds.clear();
        Member("me", "Leader");
        Member("u1", "Officer");
        // The counts go on from the first case into the second, so both are taken anew and
        // compared as differences.
        const int sounds = ErrorSounds(), assigned = Reports("Assign Rank");
        const std::string transfer = "request " + std::string(Multiplayer::KQUrls::TRANSFER_LEADERSHIP_URL);
        const std::size_t sent = JourneyWith(transfer).size();
        // The step above officer is the lead, so the promotion turns into a hand-over. It gets its
        // own prompt, and the id is remembered in transferNewOwner until the answer.
        Manager().PromoteUser("u1", "Nu1");
        Frames(30);
        EXPECT_EQ(ShownTitle(), "Hand over?") << "the hand-over prompt, not the promotion's";
        EXPECT_EQ(ShownBody(), "Nu1 leads next");
        EXPECT_EQ(Manager().transferNewOwner, "u1");
        if (c.leavesFirst) {
            auto& ids = Manager().PlayerAlliance->MemberIds;
            // Only the id leaves the member list, while the cached record stays. The answer must
            // therefore check membership in the faction and not just whether the member is known.
            ids.erase(std::remove(ids.begin(), ids.end(), "u1"), ids.end());
        }
        popups->OnClickYes();
        if (!c.leavesFirst) {
            // The request may go out some frames after the yes, so the wait ends when the journey
            // shows one more. The assert after it then rules out a second.
            world.StepUntil([&] { return JourneyWith(transfer).size() > sent; }, 120);
            ASSERT_EQ(JourneyWith(transfer).size(), sent + 1);
            EXPECT_EQ(bus->BlockedTillMessage(),
                      OrvCore::MessageTypeText(OrvCore::KQMPMessageType::TRANSFER_LEADERSHIP));
            EXPECT_EQ(Reports("Assign Rank"), assigned + 1);
            EXPECT_EQ(ErrorSounds(), sounds);
        } else {
            world.StepUntil([&] { return ShownTitle() == "Hand-over failed"; }, 120);
            EXPECT_EQ(ShownTitle(), "Hand-over failed");
            EXPECT_EQ(ShownBody(), "Gone from the faction");
            EXPECT_EQ(ErrorSounds(), sounds + 1);
            EXPECT_EQ(Reports("Assign Rank"), assigned);
            EXPECT_EQ(JourneyWith(transfer).size(), sent) << "nothing is sent";
            // Answers the error popup, so that the next prompt does not have to wait behind it.
            popups->OnClickYes();
        }
        for (int i = 0; i < 600 && Engine::Http::PendingCount() != 0; ++i) {
            Frames(1);
        }
        bus->ForceEndBlockTillMessage();
        Frames(30);
    }
}

// The hand-over error answers a prompt that is still hiding: it waits for the hide to end.
TEST_F(FactionMemberActions, TheHandOverErrorWaitsForTheHidingPopupBeforeItsSoundAndMessage) {
    Member("me", "Leader");
    // The layout's frame hides at once; a half-second hide shows the wait.
    PopupFrameController* frame = popups->frame();
    // The tweens are needed for the test to slow the hide down; without them there would be no
    // wait to observe.
    ASSERT_TRUE(frame && frame->hidePopupTween && frame->hidePopupTween->Tweens());
    for (const auto& tween : *frame->hidePopupTween->Tweens()) {
        tween->duration = 0.5f;
    }
    popups->ShowMessage("Before", "An earlier notice");
    Frames(30);
    ASSERT_EQ(ShownTitle(), "Before");
    // The answer starts the hide of the first popup. One frame later it must be playing, because
    // the error is asked for in the middle of it.
    popups->OnClickYes();
    Frames(1);
    ASSERT_TRUE(HidePlaying());
    const int sounds = ErrorSounds();
    // No member has this id, so the transfer goes straight to its error. Setting it here stands
    // for the prompt that would normally have stored it.
    Manager().transferNewOwner = "gone";
    Manager().TransferLeadership();
    int framesHiding = 0;
    // The checks run before each frame is stepped, for as long as the hide lasts: neither the
    // sound nor the message may come early. The limit of 120 frames keeps a hide that does not end
    // from hanging the test.
    while (HidePlaying() && framesHiding < 120) {
        EXPECT_EQ(ErrorSounds(), sounds) << "no sound while the earlier popup hides";
        EXPECT_NE(ShownTitle(), "Hand-over failed");
        Frames(1);
        ++framesHiding;
    }
    // Makes sure that the loop ran at least once; otherwise its checks would have passed without
    // looking at anything.
    EXPECT_GT(framesHiding, 0);
    world.StepUntil([&] { return ShownTitle() == "Hand-over failed"; }, 60);
    EXPECT_EQ(ShownTitle(), "Hand-over failed");
    EXPECT_EQ(ErrorSounds(), sounds + 1);
}

TEST_F(FactionMemberActions, ADemotionPromptsOnlyOverALowerRoleAboveTheLowestAndSendsUnblocked) {
    // A demotion goes down one role: an officer becomes an enforcer, and an enforcer a recruit. It
    // is refused when the actor does not rank above the member, and when there is no role further
    // down.
    const struct {
        const char* actor;
        const char* member;
        const char* newRole; // "" when nothing is offered
    } cases[] = {
        {"Leader", "Officer", "Enforcer"},
        {"Officer", "Enforcer", "Recruit"},
        {"Officer", "Officer", ""}, // an equal rank
        {"Officer", "Leader", ""},
        {"Leader", "Recruit", ""}, // the lowest role already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.actor) + " demotes " + c.member);
        Manager().PlayerAlliance->MemberIds.clear();
        Member("me", c.actor);
        Member("u1", c.member);
        const std::size_t sent = JourneyWith("request " + std::string(Multiplayer::KQUrls::DEMOTE_ALLIANCE_MEMBER_R12_URL)).size();
        Manager().DemoteUser("u1");
        Frames(30);
        if (std::string(c.newRole).empty()) {
            // In the refused cases no prompt may appear even after 30 frames, and the round ends
            // here because there is nothing to confirm.
            EXPECT_EQ(ShownTitle(), "");
            continue;
        }
        EXPECT_EQ(ShownTitle(), "Demote Nu1?");
        // The prompt names the new role by the table's Name and not by the id that the case lists.
        EXPECT_EQ(ShownBody(), "Nu1 to " + FactionPermissionsDataManager::Instance().GetData(c.newRole)->Name);
        popups->OnClickYes();
        // Waits for one more request than before the prompt; the count starts from the earlier
        // rounds, which used the same address.
        world.StepUntil([&] {
            return JourneyWith("request " + std::string(Multiplayer::KQUrls::DEMOTE_ALLIANCE_MEMBER_R12_URL)).size() > sent;
        }, 120);
        EXPECT_EQ(JourneyWith("request " + std::string(Multiplayer::KQUrls::DEMOTE_ALLIANCE_MEMBER_R12_URL)).size(), sent + 1);
        EXPECT_FALSE(bus->IsBlocked()) << "a demotion does not hold the screen";
        // Since nothing holds the screen, the round waits for the reply itself, so that it cannot
        // arrive during the next round.
        for (int i = 0; i < 600 && Engine::Http::PendingCount() != 0; ++i) {
            Frames(1);
        }
        Frames(30);
    }
}

} // namespace
