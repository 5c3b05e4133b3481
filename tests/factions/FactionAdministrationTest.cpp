// The faction notices that change the player's standing and the faction's: the player's own role
// and lists (a promotion or demotion toast unless the leaver silenced it, the rank change always
// reported), the hand-over of the lead, and the faction's level (a toast and a report only when it
// grows).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"

namespace {

// Listed out of rank order: the highest role is found by its rank, not by its place.
constexpr const char* kRoles = R"([
  {"RoleID": "Officer", "FactionRank": 2, "RoleName": "Second"},
  {"RoleID": "Recruit", "FactionRank": 4, "RoleName": "Fourth"},
  {"RoleID": "Leader", "FactionRank": 1, "RoleName": "First"},
  {"RoleID": "Enforcer", "FactionRank": 3, "RoleName": "Third"}])";

class FactionAdministration : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLanguage();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        Engine::TextAssets::Register(
            "Languages/EN_General", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
                                    "<entry name=\"!!FACTION_TOAST_PROMOTED\">Up to &lt;new_role&gt;</entry>"
                                    "<entry name=\"!!FACTION_TOAST_DEMOTED\">Down to &lt;new_role&gt;</entry>"
                                    "<entry name=\"!!FACTION_LEVELED_UP\">Level up!</entry>"
                                    "</sheet>\n");
        OrvCore::InstallServerHooks();
        TableRows::Reload(FactionPermissionsDataManager::Instance(), kRoles);
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        auto* sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->session->PlayerID = "me";
        auto mine = std::make_shared<AllianceData>("Alpha", "AL", 0);
        mine->ID = "f1";
        Factions().PlayerAlliance = mine;
        // The faction reports name the player's faction; without one analytics hears nothing.
        host.faction.emplace();
        Factions().CleanupAllianceUserData();
        savedRequest = Factions().requestOtherAlliances;
        Factions().requestOtherAlliances = [this](const std::vector<std::string>& ids) {
            othersAsked.push_back(ids);
        };
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.rfind("toast ", 0) == 0) {
                toasts.push_back(line.substr(6));
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        Factions().requestOtherAlliances = savedRequest;
        Factions().CleanupAllianceUserData();
        Factions().PlayerAlliance = std::make_shared<AllianceData>();
        TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
        ResetLanguage();
    }
    static void ResetLanguage() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
    static AllianceManager& Factions() { return AllianceManager::Instance(); }
    void Push(const std::string& message) {
        ASSERT_TRUE(bus->UpdateMessagesHandler(message, 0.0)) << message;
    }
    std::shared_ptr<AllianceUserData> Member(const std::string& id, const std::string& role) {
        auto member = std::make_shared<AllianceUserData>("N" + id, id, role,
                                                         AllianceUserData::RoleToRank(role), 0, 0, 0);
        Factions().AddAllianceUserData(member);
        return member;
    }
    // How many faction reports of that kind analytics heard since mark.
    int Reports(const std::string& kind, std::size_t mark) const {
        int n = 0;
        const auto& tracked = analytics->TrackedEvents();
        for (std::size_t i = mark; i < tracked.size(); ++i) {
            n += tracked[i].name == "alliance" &&
                 tracked[i].parameters.TextOf("type") == std::optional<std::string>(kind);
        }
        return n;
    }
    std::size_t Mark() const { return analytics->TrackedEvents().size(); }

    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
    OrvCore::KQMultiplayer* bus = nullptr;
    QFAnalyticsManager* analytics = nullptr;
    std::vector<std::string> toasts;
    std::vector<std::vector<std::string>> othersAsked;
    std::function<void(const std::vector<std::string>&)> savedRequest;
    Engine::SubscriptionToken token = 0;
};

// The player's own role notice: a move up or down the ranks is toasted with the new role's name
// and reported; a leaver's silenced toast is still reported and the silence ends with the notice;
// the same rank or an unknown role makes neither.
TEST_F(FactionAdministration, TheOwnRoleNoticeToastsAndReportsARankChange) {
    const struct {
        const char* was;
        const char* becomes;
        bool silenced;
        std::vector<std::string> toasts;
        int reports;
    } cases[] = {
        {"Recruit", "Officer", false, {"Up to Second"}, 1},
        {"Officer", "Enforcer", false, {"Down to Third"}, 1},
        {"Leader", "Officer", true, {}, 1},
        {"Officer", "Officer", false, {}, 0},
        {"Officer", "Captain", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.was) + ">" + c.becomes);
        Factions().CleanupAllianceUserData();
        auto me = Member("me", c.was);
        toasts.clear();
        bus->RankToastDisabled = c.silenced;
        const std::size_t mark = Mark();
        Push(std::string(R"([203, 0, "f1", ")") + c.becomes + R"(", "Alpha", "[]", "[]", "[]"])");
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(Reports("Assign Rank", mark), c.reports);
        EXPECT_FALSE(bus->RankToastDisabled) << "the silence lasts one notice";
        EXPECT_EQ(me->Role, c.becomes);
        EXPECT_EQ(me->Rank, AllianceUserData::RoleToRank(c.becomes));
        EXPECT_EQ(Factions().PlayerRole, c.becomes);
    }
    EXPECT_EQ(Factions().GetAllianceUserData("me")->Rank, 2147483647) << "an unknown role has no rank";

    // A refused notice changes nothing, and ends the silence all the same.
    bus->RankToastDisabled = true;
    Push(R"([203, -1, "f1", "Leader", "Alpha", "[]", "[]", "[]"])");
    EXPECT_FALSE(bus->RankToastDisabled);
    EXPECT_EQ(Factions().GetAllianceUserData("me")->Role, "Captain");
}

// The notice's three id lists reach the player's membership data, and the listed factions are
// asked for; an empty faction id leaves the player without a faction name, the id kept.
TEST_F(FactionAdministration, TheOwnNoticeCarriesTheListsAndAnEmptyIdClearsOnlyTheName) {
    Member("me", "Recruit");
    Push(R"([203, 0, "f1", "Recruit", "Alpha", "[]", "[\"f2\"]", "[\"f3\",\"f4\"]"])");
    EXPECT_TRUE(Factions().BlockedAllianceIds.empty());
    EXPECT_EQ(Factions().PendingApplications(), (std::set<std::string>{"f2"}));
    EXPECT_EQ(Factions().PendingInviteAllianceIds, (std::vector<std::string>{"f3", "f4"}));
    ASSERT_EQ(othersAsked.size(), 1u);
    EXPECT_EQ(othersAsked[0], (std::vector<std::string>{"f3", "f4", "f2"}));

    Push(R"([203, 0, "f9", "Recruit", "Beta", "[\"f5\"]", "[]", "[]"])");
    EXPECT_EQ(Factions().PlayerAlliance->ID, "f9") << "the notice sets the faction with no check";
    EXPECT_EQ(Factions().PlayerAlliance->Name, "Beta");
    EXPECT_EQ(Factions().BlockedAllianceIds, (std::vector<std::string>{"f5"}));
    Push(R"([203, 0, " ", "Recruit", "Gamma", "[]", "[]", "[]"])");
    EXPECT_EQ(Factions().PlayerAlliance->ID, "f9");
    EXPECT_EQ(Factions().PlayerAlliance->Name, "");
}

// The hand-over: the new leader takes the highest role, the previous one the role a step below;
// the event names both; a notice for another faction or a refusal changes nothing.
TEST_F(FactionAdministration, AHandOverGivesTheTopRoleAndTheOneBelowIt) {
    auto me = Member("me", "Leader");
    auto next = Member("u1", "Enforcer");
    Factions().PlayerAlliance->Owner = "me";
    std::vector<std::string> events;
    bus->onProcessTransferOwnership.Subscribe(
        [&](const std::string& previous, const std::string& now) { events.push_back(previous + ">" + now); });

    Push(R"([204, 0, "f9", "me", "u1"])");
    Push(R"([204, -20, "f1", "me", "u1"])");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(next->Role, "Enforcer");

    Push(R"([204, 0, "f1", "me", "u1"])");
    EXPECT_EQ(events, std::vector<std::string>{"me>u1"});
    EXPECT_EQ(Factions().PlayerAlliance->Owner, "u1");
    EXPECT_EQ(next->Role, "Leader");
    EXPECT_EQ(next->Rank, 1);
    EXPECT_EQ(me->Role, "Officer");
    EXPECT_EQ(me->Rank, 2);
    // The player's own role notice follows: already an officer, no toast.
    Push(R"([203, 0, "f1", "Officer", "Alpha", "[]", "[]", "[]"])");
    EXPECT_TRUE(toasts.empty());
}

// Two roles sharing the top rank number: the hand-over gives the roles the table's own lookups
// give (its highest and the step below it), not an order of its own.
TEST_F(FactionAdministration, AHandOverFollowsTheTablesOrderWhenTwoRolesShareTheTopRank) {
    TableRows::Reload(FactionPermissionsDataManager::Instance(), R"([
  {"RoleID": "Officer", "FactionRank": 2},
  {"RoleID": "Leader", "FactionRank": 1},
  {"RoleID": "CoLeader", "FactionRank": 1}])");
    FactionPermissionsDataManager& roles = FactionPermissionsDataManager::Instance();
    const std::string highest = roles.GetHighestRole();
    ASSERT_NE(roles.GetTargetRole(highest, -1), nullptr);
    const std::string below = roles.GetTargetRole(highest, -1)->ID();
    ASSERT_NE(highest, below);
    auto me = Member("me", "Leader");
    auto next = Member("u1", "Officer");
    Factions().PlayerAlliance->Owner = "me";
    Push(R"([204, 0, "f1", "me", "u1"])");
    EXPECT_EQ(next->Role, highest);
    EXPECT_EQ(me->Role, below);
    TableRows::Reload(FactionPermissionsDataManager::Instance(), kRoles);
}

// The faction's level: only a higher level is toasted (the language table's text) and reported;
// the numbers are kept and the update event raised whatever the level; another faction's notice
// raises the event and changes nothing.
TEST_F(FactionAdministration, AHigherFactionLevelIsToastedAndReportedOnce) {
    const std::string leveled = "Level up!"; // the language table's text, no raw key
    AllianceData& mine = *Factions().PlayerAlliance;
    mine.Level = 3;
    int updates = 0;
    bus->onProcessUpdateAllianceData.Subscribe([&] { ++updates; });
    const struct {
        const char* message;
        int level;
        int xp;
        int toasts;
        int reports;
    } cases[] = {
        {R"([232, 0, "f1", "", 40, 3, 100])", 3, 40, 0, 0},
        {R"([232, 0, "f1", "", 5, 4, 200])", 4, 5, 1, 1},
        {R"([232, 0, "f1", "", 0, 2, 80])", 2, 0, 0, 0},
        {R"([232, 0, "f9", "", 1, 9, 10])", 2, 0, 0, 0},
    };
    int events = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        toasts.clear();
        const std::size_t mark = Mark();
        Push(c.message);
        EXPECT_EQ(mine.Level, c.level);
        EXPECT_EQ(mine.XP, c.xp);
        EXPECT_EQ(toasts, std::vector<std::string>(std::size_t(c.toasts), leveled));
        EXPECT_EQ(Reports("level_up", mark), c.reports);
        EXPECT_EQ(updates, ++events) << "raised for every notice";
    }
    EXPECT_EQ(mine.XPtoNext, 80);
    Push(R"([232, -1, "f1", "", 9, 9, 9])");
    EXPECT_EQ(updates, events) << "a refusal raises nothing";
    EXPECT_EQ(mine.Level, 2);
}

} // namespace
