// The faction tables' rules: roles in rank order and what each may do, the viewer's permission over
// another member, the experience table, the logo prices and requirements, and the manager's
// pending applications and heartbeat.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionHeartbeat.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "server/HXSettings.h"
#include "support/TableRows.h"

namespace {

// Loads small JSON tables into the role, perk and logo managers and checks what they derive from
// the rows, then drives AllianceManager by hand through its pending applications, heartbeat,
// faction reads and choice of successor. The manager's outgoing work goes through assignable
// callbacks, which the tests replace with counters or recorders. All these managers are singletons
// that outlive a test, so the fixture loads the roles first and afterwards empties the tables and
// sets a blank player faction. The role rows here are not in rank order, so the order the tests
// expect has to come from FactionRank.
constexpr const char* kRoles = R"([
  {"RoleID": "Leader", "FactionRank": 1, "RoleName": "!!FACTION_ROLE_LEADER", "MemberKick": true,
   "SendFactionMessage": true, "MemberPromoteLeader": true},
  {"RoleID": "Officer", "FactionRank": 2, "MemberKick": true, "MemberAccept": true},
  {"RoleID": "Recruit", "FactionRank": 4},
  {"RoleID": "Enforcer", "FactionRank": 3, "MemberAccept": true}])";

FactionPermissionsDataManager& Roles() {
    return FactionPermissionsDataManager::Instance();
}

// TearDown resets the tables and the player's faction but not the manager's callbacks,
// subscriptions or cached members. A test that sets one of those has to undo it itself, or a later
// test would call into locals that are gone.
class FactionRules : public ::testing::Test {
protected:
    void SetUp() override { TableRows::Reload(Roles(), kRoles); }
    void TearDown() override {
        TableRows::Reload(Roles(), "[]");
        TableRows::Reload(FactionPerksDataManager::Instance(), "[]");
        TableRows::Reload(AllianceLogoDataManager::Instance(), "[]");
        // A blank record and not null, because tests here write through this pointer.
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    }
};

TEST_F(FactionRules, EveryFlagIsReadIncludingTheTwoRenamedKeys) {
    const FactionPermissionData* leader = Roles().GetData("Leader");
    EXPECT_TRUE(leader->SendMessage) << "from SendFactionMessage";
    EXPECT_TRUE(leader->MemberPromoteToLeader) << "from MemberPromoteLeader";
    EXPECT_TRUE(leader->MemberKick);
    // The Leader row has no such key: a flag that is absent reads as false.
    EXPECT_FALSE(leader->MemberDemote);
    // Compared with a lookup of the same key instead of a fixed text, so the check does not depend
    // on the language loaded.
    EXPECT_EQ(leader->Name, OrvCore::OrvLocalization::Get("!!FACTION_ROLE_LEADER"));
    EXPECT_EQ(Roles().GetData("Recruit")->Name, "Recruit") << "no name: the role id";
    TableRows::Reload(Roles(), R"([{"RoleID": "Odd", "Name": "!!FACTION_ROLE_LEADER"}])");
    // A row without a rank gets a number far behind the real ones. Rank 1 is the highest role, so
    // a large number means a low one.
    EXPECT_EQ(Roles().GetData("Odd")->FactionRank, 999999);
    EXPECT_EQ(Roles().GetData("Odd")->Name, "Odd") << "only RoleName names a role";
}

TEST_F(FactionRules, RolesStepWithinTheTableEnds) {
    EXPECT_EQ(Roles().GetHighestRole(), "Leader");
    EXPECT_EQ(Roles().GetLowestRole(), "Recruit");
    // A positive step climbs towards rank 1: Enforcer has rank 3, so +1 gives Officer (2) and -1
    // gives Recruit (4). Steps past either end stop there, as Recruit +9 stops at Leader. The
    // unknown role Baron yields the lowest role, not null.
    const struct {
        const char* role;
        int step;
        const char* expect;
    } cases[] = {{"Enforcer", 1, "Officer"}, {"Enforcer", -1, "Recruit"}, {"Leader", 1, "Leader"},
                 {"Recruit", -5, "Recruit"}, {"Baron", 1, "Recruit"},     {"Recruit", 9, "Leader"}};
    for (const auto& c : cases) {
        const FactionPermissionData* row = Roles().GetTargetRole(c.role, c.step);
        ASSERT_NE(row, nullptr) << c.role;
        EXPECT_EQ(row->ID(), c.expect) << c.role << " " << c.step;
    }
    AllianceUserData officer("Ann", "u1", std::string("Officer"), 0, 0, 0, 0);
    AllianceUserData leader("Bob", "u2", std::string("Leader"), 0, 0, 0, 0);
    AllianceUserData enforcer("Cal", "u3", std::string("Enforcer"), 0, 0, 0, 0);
    // The answers fit the role one step up: Officer would become Leader, Leader stays Leader at
    // the table's end, and Enforcer would become just Officer.
    EXPECT_TRUE(Roles().IsNewRoleIsHighestRank(officer));
    EXPECT_TRUE(Roles().IsNewRoleIsHighestRank(leader));
    EXPECT_FALSE(Roles().IsNewRoleIsHighestRank(enforcer));
    EXPECT_EQ(AllianceUserData::GetDemotedRole(&enforcer), "Recruit");
    EXPECT_EQ(AllianceUserData::GetPromotedRole(nullptr), "");
}

TEST_F(FactionRules, AnEmptyTableHasNoRoles) {
    TableRows::Reload(Roles(), "[]");
    EXPECT_EQ(Roles().GetHighestRole(), "");
    EXPECT_EQ(Roles().GetLowestRole(), "");
    // The fallback to the lowest role needs at least one row, so with an empty table callers must
    // be ready for null.
    EXPECT_EQ(Roles().GetTargetRole("Leader", 1), nullptr);
    AllianceUserData member("Ann", "u1", 1, 0, 0, 0, 0);
    // No row is loaded, so this role id cannot come from the table: promotion has a fallback of
    // its own, whereas the permissions below are null.
    EXPECT_EQ(AllianceUserData::GetPromotedRole(&member), "Recruit");
    EXPECT_EQ(FactionPermissionsDataManager::GetMemberPermissions(&member), nullptr);
}

TEST_F(FactionRules, TheViewerNeedsACachedMembershipAndAnotherTarget) {
    // No signed-in player in a unit test: the viewer is the cached record of the empty id.
    AllianceData faction;
    faction.MemberIds = {"u1"};
    AllianceUserData target("Ann", "u1", std::string("Recruit"), 0, 0, 0, 0);
    // The target is in the faction's member list, so the null is not caused by a target from
    // outside. The two calls after it show that a null target or a null faction is answered with
    // null as well.
    EXPECT_EQ(FactionPermissionsDataManager::GetFactionPermission(&target, &faction), nullptr);
    EXPECT_EQ(FactionPermissionsDataManager::GetFactionPermission(nullptr, &faction), nullptr);
    EXPECT_EQ(FactionPermissionsDataManager::GetFactionPermission(&target, nullptr), nullptr);
}

TEST_F(FactionRules, ExperienceAccumulatesFromTheSecondLevel) {
    TableRows::Reload(FactionPerksDataManager::Instance(),
                      R"([{"Level": "1", "Exp": 0}, {"Level": "2", "Exp": 100}, {"Level": "3", "Exp": 300}])");
    auto& perks = FactionPerksDataManager::Instance();
    // Exp is the amount needed on top of the previous level, so the totals are 0, 0 + 100 = 100
    // and 100 + 300 = 400.
    EXPECT_EQ(perks.ExpTableAccumurate(), (std::vector<int>{0, 100, 400}));
    // The level is the last one whose total has been reached: 399 is still level 2, 400 is level
    // 3, and 5000 stays at level 3 because the table ends there.
    const struct {
        int exp, level;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {399, 2}, {400, 3}, {5000, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(perks.GetFactionLevelFromExp(c.exp), c.level) << c.exp;
    }
    EXPECT_EQ(perks.GetFactionExpMax(), 400);
    EXPECT_EQ(perks.LevelMax(), 3);
    // A need of 0 means there is no further level: the text becomes the maximum label and, below,
    // the bar counts as full instead of dividing by zero.
    EXPECT_EQ(FactionPerksDataManager::GetFactionExpStrings(5, 0), OrvCore::OrvLocalization::Get("!!MAX"));
    EXPECT_EQ(FactionPerksDataManager::GetFactionExpStrings(5, 20), "5 / 20");
    EXPECT_FLOAT_EQ(FactionPerksDataManager::GetFactionExpPercent(5, 0), 1.0f);
    TableRows::Reload(perks, R"([{"Level": "1"}])");
    // A level without Exp is given a very high need, not 0, so it is not reached for free.
    EXPECT_EQ(perks.GetData("1")->Exp, 999999);
    TableRows::Reload(perks, "[]");
    // Without rows there is no level 1 either, so the result is 0, and the maximum becomes the
    // largest int.
    EXPECT_EQ(perks.GetFactionLevelFromExp(50), 0);
    EXPECT_EQ(perks.GetFactionExpMax(), INT_MAX);
}

TEST_F(FactionRules, LogoPricesAndLevelsDecideWhoMayUseThem) {
    auto& logos = AllianceLogoDataManager::Instance();
    TableRows::Reload(logos, R"([
      {"Id": "L2", "Index": 1, "Name": "!!LOGO_B", "Filename": "b", "Cost": "HardCurrency"},
      {"Id": "L1", "Index": 0, "Name": "!!LOGO_A", "Filename": "a"},
      {"Id": "L3", "Index": 2, "Name": "!!LOGO_C", "Filename": "c", "Cost": "HardCurrency:250"},
      {"Id": "L4", "Index": 3, "Name": "!!LOGO_D", "Filename": "d", "Requirement": "Level:3;Level:5;Rank:2"},
      {"Id": "L5", "Index": 4, "Name": "!!LOGO_E", "Filename": "e", "Cost": "HardCurrency:0"}])");
    EXPECT_EQ(logos.GetData("L2")->CostAmount, 1) << "a bare currency id costs one";
    EXPECT_EQ(logos.GetData("L3")->CostAmount, 250);
    // The requirement has three items; Level:3 and Level:5 are kept and Rank:2 is dropped without
    // failing the load.
    EXPECT_EQ(logos.GetData("L4")->requirements.size(), 2u) << "an item that is no level is skipped";
    // L1 is the second row but has Index 0, so the default follows the index and not the order of
    // the rows.
    EXPECT_EQ(logos.GetDefaultLogoData()->ID(), "L1");
    EXPECT_EQ(logos.GetDataByName("!!LOGO_C")->ID(), "L3");
    EXPECT_EQ(logos.GetDataByName("nothing")->ID(), "L1") << "an unknown name falls back to the default";

    // A reference to the manager's own pointer, not a copy. Assigning to it replaces the player's
    // faction that IsUnlocked consults.
    auto& mine = AllianceManager::Instance().PlayerAlliance;
    mine = std::make_shared<AllianceData>();
    EXPECT_FALSE(logos.GetData("L4")->IsUnlocked()) << "outside a faction a level logo is locked";
    mine->Name = "Alpha";
    mine->Level = 4;
    EXPECT_FALSE(logos.GetData("L4")->IsUnlocked()) << "both levels count";
    mine->Level = 5;
    EXPECT_TRUE(logos.GetData("L4")->IsUnlocked());
    // Logos are looked up by file name. "b" and "c" have a price and are not bought yet, "d" is
    // free with both levels met at level 5, "e" has a price of 0 and counts as free, and "zz" has
    // no row.
    const struct {
        const char* file;
        bool available;
    } cases[] = {{"a", true}, {"b", false}, {"c", false}, {"d", true}, {"e", true}, {"zz", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(mine->IsLogoAvailable(c.file), c.available) << c.file;
    }
    mine->AddLogoAsPurchased("c");
    // The second purchase of the same logo must not add a second entry, which the size check below
    // confirms.
    mine->AddLogoAsPurchased("c");
    EXPECT_TRUE(mine->IsLogoAvailable("c"));
    EXPECT_EQ(mine->logos->size(), 1u);
    // An amount that is not a number is a load error; it does not fall back to the price of one
    // that a bare currency id gets.
    EXPECT_NE(TableRows::LoadError(logos, R"([{"Id": "L9", "Cost": "HardCurrency:lots"}])"), "");
}

TEST_F(FactionRules, PendingApplicationsRaiseTheirEventOnChangeOnly) {
    AllianceManager& manager = AllianceManager::Instance();
    int changes = 0;
    // The callback holds a reference to a local counter while the manager lives on, so the test
    // has to unsubscribe before it returns.
    const auto token = manager.OnPendingApplicationAllianceIdsChanged.Subscribe([&changes] { ++changes; });
    manager.SetPendingApplications({});
    manager.AddPendingApplication("f1");
    manager.AddPendingApplication("f1");
    manager.RemovePendingApplication("f2");
    manager.RemovePendingApplication("f1");
    manager.ClearPendingApplication();
    // Set and clear raise the event even when the list was empty and stays so. The repeated add of
    // f1 and the removal of f2, which was not pending, raise nothing.
    EXPECT_EQ(changes, 4) << "set, first add, removal of a pending id, clear";
    manager.OnPendingApplicationAllianceIdsChanged.Unsubscribe(token);
}

TEST_F(FactionRules, TheHeartbeatWaitsForTheGameAndAsksForTheFactionOnceAfterAReset) {
    AllianceManager& manager = AllianceManager::Instance();
    bool ready = false;
    int beats = 0, loads = 0;
    // The three callbacks refer to locals of this test, which is why they are cleared at its end.
    manager.gameReady = [&ready] { return ready; };
    manager.sendHeartbeat = [&beats] { ++beats; };
    manager.requestPlayerAlliance = [&loads] { ++loads; };
    manager.Reset();
    manager.Tick(1.0f);
    EXPECT_EQ(beats, 0) << "nothing while the game is not ready";
    ready = true;
    // The first tick with the game ready sends at once; a reset does not make the heartbeat wait a
    // full interval.
    manager.Tick(0.016f);
    EXPECT_EQ(beats, 1);
    EXPECT_EQ(loads, 1);
    // 179 seconds stay below the interval, and the next tick of 1 second completes the 180.
    manager.Tick(179.0f);
    EXPECT_EQ(beats, 1);
    manager.Tick(1.0f);
    EXPECT_EQ(beats, 2) << "every 180 seconds";
    EXPECT_EQ(loads, 1) << "the faction is asked for once after a reset";
    // Makes the next tick send whatever time has passed: 0.016 seconds are enough here.
    manager.ForceNextUpdate();
    manager.Tick(0.016f);
    EXPECT_EQ(beats, 3);
    manager.gameReady = nullptr;
    manager.sendHeartbeat = nullptr;
    manager.requestPlayerAlliance = nullptr;
}

// The development switch comes from the global settings through the heartbeat's component: with it
// on, no heartbeat goes out and every faction read lists the placeholder members once.
TEST_F(FactionRules, TheSettingsDevelopmentSwitchStopsTheHeartbeatAndListsPlaceholderMembersOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("quillfen-faction-debug-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Reload reads it.
    std::ofstream(dir / "server_settings.json")
        << R"({"server_url": "https://game.example.org/", "request_signing_secret": "s3"})";
    std::ofstream(dir / "global_settings.json")
        << R"({"save_interval": 30, "faction_debug_mode": true, "faction_debug_member_count": 3})";
    ASSERT_TRUE(OrvCore::HXSettings::Reload(dir.string()));
    AllianceManager& manager = AllianceManager::Instance();
    int beats = 0;
    manager.gameReady = [] { return true; };
    manager.sendHeartbeat = [&beats] { ++beats; };
    {
        Engine::Testing::World world;
        // Adding the component is what carries the switch and the count to the manager, so the
        // settings have to be loaded before this line.
        Engine::GameObject::Create("FactionHeartbeat")->AddComponent<FactionHeartbeat>();
        EXPECT_TRUE(manager.debug_mode);
        EXPECT_EQ(manager.debug_alliance_list_count, 3);
        manager.Reset();
        // 200 seconds exceed the 180 second interval and the game is ready, so only the switch can
        // hold the heartbeat back.
        manager.Tick(200.0f);
        EXPECT_EQ(beats, 0) << "the switch stops the heartbeat";

        manager.PlayerAlliance->MemberIds = {"m1"};
        AllianceData other;
        // Two reads, because the placeholders go to the player's faction on a read and the second
        // must not append them again.
        for (int read = 0; read < 2; ++read) {
            other.LoadFromDict(
                Engine::Json::Parse(R"({"syndicate_id": "f9", "member_ids": ["x"]})").as_object());
        }
        EXPECT_EQ(manager.PlayerAlliance->MemberIds,
                  (std::vector<std::string>{"m1", "player_0", "player_1", "player_2"}));
        EXPECT_EQ(other.MemberIds, (std::vector<std::string>{"x"})) << "the record read keeps its own list";
    }
    // The sample settings leave the switch off: the heartbeat runs and reads add nothing.
    ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
    {
        Engine::Testing::World world;
        Engine::GameObject::Create("FactionHeartbeat")->AddComponent<FactionHeartbeat>();
        EXPECT_FALSE(manager.debug_mode);
        // The manager is the same object as in the first block, so this also shows that the
        // earlier count of 3 has been replaced.
        EXPECT_EQ(manager.debug_alliance_list_count, 20);
        manager.PlayerAlliance->MemberIds = {"m1"};
        AllianceData other;
        other.LoadFromDict(Engine::Json::Parse(R"({"syndicate_id": "f9"})").as_object());
        EXPECT_EQ(manager.PlayerAlliance->MemberIds, (std::vector<std::string>{"m1"}));
        manager.Tick(0.016f);
        // The counter was still 0 after the first block, so this one heartbeat belongs to the tick
        // above.
        EXPECT_EQ(beats, 1);
    }
    manager.gameReady = nullptr;
    manager.sendHeartbeat = nullptr;
    fs::remove_all(dir);
}

TEST_F(FactionRules, TheStandingFetchesTheBlockedInvitingAndAppliedFactionsInThatOrder) {
    AllianceManager& manager = AllianceManager::Instance();
    std::vector<std::vector<std::string>> asked;
    // Stores one entry for each call, so the test can tell one combined request from several.
    manager.requestOtherAlliances = [&asked](const std::vector<std::string>& ids) { asked.push_back(ids); };
    manager.LoadPlayerDataFromDict(Engine::Json::Parse(R"({"role": "Officer", "blocked_syndicate_ids": ["b1"],
        "pending_invite_syndicate_ids": ["i1", "i2"], "pending_apply_syndicate_ids": ["p1", "p1"]})")
                                       .as_object());
    ASSERT_EQ(asked.size(), 1u);
    // p1 is pending twice in the input but asked for once, and the three lists are joined into a
    // single request.
    EXPECT_EQ(asked[0], (std::vector<std::string>{"b1", "i1", "i2", "p1"}));
    manager.LoadPlayerDataFromDict(Engine::Json::Parse(R"({"role": "Officer", "blocked_syndicate_ids": []})").as_object());
    EXPECT_EQ(asked.size(), 1u) << "no faction named, nothing asked";
    manager.requestOtherAlliances = nullptr;
}

TEST_F(FactionRules, ALeavingLeaderNamesTheHighestThenStrongestMemberAndNeverNobody) {
    AllianceManager& manager = AllianceManager::Instance();
    // Caches a record under the given id with a numeric rank. Power is set afterwards, as it is
    // not among the constructor's arguments.
    auto member = [&manager](const std::string& id, int rank, int power) {
        auto record = std::make_shared<AllianceUserData>(id, id, rank, 0, 0, 0, 0);
        record->PlayerPower = power;
        manager.AddAllianceUserData(record);
    };
    member("s-lead", 1, 100);
    member("s-a", 2, 500);
    member("s-b", 2, 800);
    member("s-c", 3, 9000);
    auto& mine = manager.PlayerAlliance;
    mine = std::make_shared<AllianceData>();
    mine->Owner = "s-lead";
    // In the first case the owner is passed over, rank 2 beats s-c's rank 3 despite its power of
    // 9000, and 800 beats 500 between the two members of rank 2. With no one but the owner left,
    // the answer is empty.
    const struct {
        std::vector<std::string> members;
        std::string successor;
    } cases[] = {
        {{"s-lead", "s-a", "s-b", "s-c"}, "s-b"},
        {{"s-lead", "s-c"}, "s-c"},
        // The other member has no cached record: the stored id still names a successor.
        {{"s-lead", "s-uncached"}, "s-uncached"},
        {{"s-lead"}, ""},
    };
    for (const auto& c : cases) {
        mine->MemberIds = c.members;
        EXPECT_EQ(manager.ChooseSuccessor(), c.successor) << c.members.size();
    }
    // The records sit in the manager's cache, which the fixture does not clear, so they are
    // removed here. s-uncached was never added.
    for (const char* id : {"s-lead", "s-a", "s-b", "s-c"}) {
        manager.RemoveAllianceUserData(id);
    }
}

} // namespace
