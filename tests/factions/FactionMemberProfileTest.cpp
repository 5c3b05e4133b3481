// The member list and the member profile: members listed strongest first and numbered, the
// staggered online-text refresh, the management bar by the viewer's permission row and rank, and
// the profile opened (or not) from a member id.
#include "FactionScreensFixture.h"

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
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
#include "server/bus/KQMultiplayer.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyFixture.h"
#include "support/TableRows.h"
#include "ui/screens/UIManager.h"

namespace {

class FactionMemberProfile : public FactionTesting::FactionScreensFixture {};

TEST_F(FactionMemberProfile, MembersAreListedStrongestFirstNumberedAndOnlyWhenCached) {
    Member("u1", "Recruit", 500);
    Member("u2", "Recruit", 900);
    Manager().PlayerAlliance->MemberIds.push_back("gone"); // not cached: no tile, no number
    Member("u3", "Officer", 700);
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

    auto* roster = Engine::GameObject::Create("roster")->AddComponent<FactionRosterController>();
    roster->refreshRosterList(Manager().PlayerAlliance);
    ASSERT_EQ(roster->cells.size(), 3u);
    EXPECT_FALSE(roster->cells[0]->myEntry);
    EXPECT_FALSE(roster->cells[0]->Invited);
    EXPECT_EQ(roster->cells[0]->GetPrefabName(), "frontEnd_tile_faction_member");
}

TEST_F(FactionMemberProfile, TheListSaysItIsLoadingUntilItsMembersComeThenShowsThemOrItsEmptyText) {
    using OrvCore::OrvLocalization;
    auto* roster = Engine::GameObject::Create("roster")->AddComponent<FactionRosterController>();
    roster->statusText.Reset(Engine::GameObject::Create("status")->AddComponent<Engine::Text>());
    const auto status = [&] {
        return roster->statusText->gameObject()->activeSelf() ? roster->statusText->text() : std::string();
    };
    roster->refreshRosterList(nullptr);
    EXPECT_EQ(status(), OrvLocalization::Get("!!LOADING")) << "no faction yet";

    auto other = std::make_shared<AllianceData>("Beta", "BE", 0);
    other->ID = "f2";
    other->MemberIds = {"u1"};
    other->MemberCount = 1;
    roster->refreshRosterList(other);
    EXPECT_EQ(status(), OrvLocalization::Get("!!LOADING")) << "a member named but not read yet";

    Manager().AddAllianceUserData(std::make_shared<AllianceUserData>("Nu1", "u1", std::string("Recruit"), 0, 0, 0, 0));
    roster->refreshRosterList(other);
    EXPECT_EQ(roster->cells.size(), 1u);
    EXPECT_EQ(status(), "") << "the tiles replace the line";

    auto empty = std::make_shared<AllianceData>("Gamma", "GA", 0);
    empty->ID = "f3";
    roster->refreshRosterList(empty);
    const std::string none = OrvLocalization::Get("!!FACTION_MEMBERS_EMPTY");
    EXPECT_EQ(status(), none);
}

TEST_F(FactionMemberProfile, TilesRefreshTheirOnlineTextStaggeredByPlaceThenEveryThirtySeconds) {
    auto* tile = Engine::GameObject::Create("tile")->AddComponent<FactionMemberTileController>();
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
    tile->Advance(40, false);
    EXPECT_LE(tile->secondsToRefresh, 0) << "while the session is not ready the countdown stays run out";
    tile->Advance(0.1f, true);
    EXPECT_EQ(tile->secondsToRefresh, 30);
    tile->Populate(nullptr);
    EXPECT_EQ(tile->secondsToRefresh, 30) << "no tile data changes nothing";
}

TEST_F(FactionMemberProfile, TheBarOffersWhatTheViewersRowAllowsOverALowerRoleOnly) {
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
    TableRows::Reload(FactionPermissionsDataManager::Instance(), R"([
      {"RoleID": "Leader", "FactionRank": 1, "MemberKick": true, "MemberPromote": true, "MemberDemote": true},
      {"RoleID": "Officer", "FactionRank": 2, "MemberAccept": true},
      {"RoleID": "Recruit", "FactionRank": 3}])");
    Member("me", "Leader");
    const auto officer = Member("u1", "Officer");
    EXPECT_EQ(
        FactionPlayerProfileController::ComputeBar(*officer, Manager().PlayerAlliance.get(), false).Names(),
        "kick,demote")
        << "no MemberPromoteLeader: no promotion to the lead";

    auto applicant = std::make_shared<AllianceUserData>("App", "x", std::string("Recruit"), 0, 0, 0, 0);
    Manager().AddAllianceUserData(applicant);
    const struct {
        const char* viewer;
        bool requested;
        const char* expected;
    } cases[] = {{"Officer", true, "accept,reject"},
                 {"Officer", false, "none"},
                 {"Recruit", true, "none"},
                 {"Leader", true, "none"}};
    for (const auto& c : cases) {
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
    mine.PendingJoinUserIds.push_back("u1");
    EXPECT_EQ(FactionPlayerProfileInfoSlotController::NameLine(*member, &mine), "Nu1");
}

TEST_F(FactionMemberProfile, AnUncachedMemberOpensNothingAndLeavesTheScreenOnTopAsItWas) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("probe_home");
    FactionLayouts::RegisterTemplates();
    manager->QueuePush("probe_home");
    Settle();
    UIScreen* home = manager->TopScreen();
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(home->PreventTweens);

    FactionPlayerProfileController::OpenPlayerProfile("nobody", Manager().PlayerAlliance, false);
    Settle();
    EXPECT_EQ(manager->TopScreen(), home);
    EXPECT_FALSE(home->PreventTweens) << "the tween prevention is left as it was";

    // A cached member opens: the screen below stays in place while the popup shows, and gets
    // its own state back when the popup closes.
    Member("me", "Leader");
    Member("u1", "Recruit");
    FactionPlayerProfileController::OpenPlayerProfile("u1", Manager().PlayerAlliance, false);
    Settle();
    auto* profile = dynamic_cast<FactionPlayerProfileController*>(manager->TopScreen());
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(home->PreventTweens);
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

TEST_F(FactionMemberProfile, TheDetailsShowLevelsStatusAndMembersAndTheMassMessageOnlyToThoseWhoMaySendIt) {
    FactionLayouts::RegisterTemplates();
    Member("me", "Officer", 100);
    Member("u1", "Recruit", 300);
    AllianceData& mine = *Manager().PlayerAlliance;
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
    ASSERT_EQ(details->roster->cells.size(), 2u);
    EXPECT_EQ(details->roster->cells[0]->UserData->Id, "u1") << "the stronger first";
    EXPECT_TRUE(details->roster->cells[1]->myEntry);
    EXPECT_TRUE(details->leaveButton->activeSelf());
    // The mass message goes by role: the officer's row does not carry the send flag.
    ASSERT_FALSE(FactionPermissionsDataManager::Instance().GetData("Officer")->SendMessage);
    EXPECT_TRUE(details->massMessageButton->activeSelf()) << "an officer writes to the faction";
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
    Manager().GetAllianceUserData("me")->Role = "Leader";
    EXPECT_FALSE(FactionDetailsController::SendMassMessage("news", "  ")) << "an empty body is not sent";
    Manager().RemoveAllianceUserData("me");
    EXPECT_FALSE(FactionDetailsController::MaySendMassMessage()) << "no cached record, no message";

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
    Manager().AddAllianceUserData(std::make_shared<AllianceUserData>("App", "x", std::string("Recruit"), 0, 0, 0, 0));
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    auto* tile = Engine::GameObject::Create("tile", root->transform())->AddComponent<FactionMessageTileController>();
    const struct {
        ChatEntryInfo::EType type;
        const char* sender;
        bool accept; // Accept and Reject shown
    } cases[] = {{ChatEntryInfo::EType::Chat, "u1", false}, {ChatEntryInfo::EType::Request, "x", true}};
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
    for (const auto& c : own) {
        EXPECT_EQ(Slot::OwnProgress(c.furthest, c.total), c.expected) << c.furthest.value_or("none");
    }
    EXPECT_EQ(Slot::MemberProgress("", "30"), "- / 30") << "no normal quest";
    EXPECT_EQ(Slot::MemberProgress("7", "30"), "7 / 30");

    auto member = std::make_shared<AllianceUserData>("A", "u9", std::string("Recruit"), 0, 0, 0, 0);
    member->RosterCount = 12;
    member->PVPHighestNotoriety = 345;
    const auto stats = Slot::MemberStats(*member);
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[0].first, "!!STATS_PVE_PROGRESS");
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

class OwnProfile : public EconomyTest::Economy {};

TEST_F(OwnProfile, WithoutAFactionThePowerAndFavouritesFollowTheRacersOverallRatingsNotTheirTalent) {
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
    EXPECT_EQ(slot->power, 650);
    EXPECT_TRUE(slot->myself);
    ASSERT_TRUE(slot->favourites);
    std::vector<std::string> ids;
    std::vector<int> values, rarities;
    for (const auto& favourite : *slot->favourites) {
        ASSERT_TRUE(favourite);
        ids.push_back(favourite->SSID);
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
    FactionPlayerProfileInfoSlotController::Favourites list;
    list[0] = AllianceUserData::FavoriteSS{"Z_9", 10, 1};
    list[1] = AllianceUserData::FavoriteSS{"A_1", 20, 2};
    slot->favourites = list;
    slot->OnClickFavourite(1);
    slot->OnClickFavourite(0);
    slot->OnClickFavourite(2); // an empty slot
    slot->OnClickFavourite(3); // past the three
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0], owned);
    EXPECT_EQ(handed[1], nullptr) << "a favourite the viewer does not own";
    EXPECT_EQ(handed[2], nullptr);
}

} // namespace
