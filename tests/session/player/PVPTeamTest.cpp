// The PVP teams: the set rules, the save form read back, and when the defence goes to the server.
#include <gtest/gtest.h>

#include "events/pvp/PVPConfigDataManager.h"
#include "session/player/QFMultiplayerData.h"

namespace {

CharacterItemPtr Char(const std::string& id, const std::string& group, int talent) {
    auto c = CharacterItem::Create();
    c->Populate(Engine::Json::Object{{"ID", id}, {"SSGroupID", group}}, true, false);
    c->Talent = talent; // no row here: the rating is given
    return c;
}

std::vector<std::string> Ids(const std::vector<CharacterItemPtr>& team) {
    std::vector<std::string> ids;
    for (const auto& c : team) {
        ids.push_back(c ? c->ID : "-");
    }
    return ids;
}

class PVPTeams : public ::testing::Test {
protected:
    void SetUp() override {
        QFMultiplayerData::SendPVPData = [this](OrvCore::MessageCallback, bool block) {
            sent.push_back(block);
            return true;
        };
    }
    void TearDown() override {
        QFMultiplayerData::SendPVPData = nullptr;
        PVPConfigDataManager::UseFormations = false;
    }
    std::vector<bool> sent;
    CharacterItemPtr a = Char("A_1", "A", 100);
    CharacterItemPtr a2 = Char("A_2", "A", 140);
    CharacterItemPtr b = Char("B_1", "B", 90);
    CharacterItemPtr c = Char("C_1", "C", 70);
};

} // namespace

TEST_F(PVPTeams, SetKeepsOneMemberPerSuperstarAndReportsChange) {
    QFMultiplayerData::PVPTeam team;
    EXPECT_TRUE(team.Set({a, b, a2}));
    EXPECT_EQ(Ids(team.characters), (std::vector<std::string>{"A_1", "B_1"}));
    // The first empty entry goes.
    EXPECT_TRUE(team.Set({nullptr, c, nullptr, b}));
    EXPECT_EQ(Ids(team.characters), (std::vector<std::string>{"C_1", "B_1"}));
    // The same members in any order change nothing; a member whose talent rose does.
    EXPECT_FALSE(team.Set({Char("B_1", "B", 90), c}));
    EXPECT_TRUE(team.Set({Char("B_1", "B", 95), c}));
    EXPECT_EQ(team.TotalTalent(), 165);
}

TEST_F(PVPTeams, TeamSizeValidity) {
    QFMultiplayerData data;
    EXPECT_FALSE(data.isPVPTeamSizeValid(true));
    std::vector<CharacterItemPtr> six;
    for (int i = 0; i < 6; ++i) {
        six.push_back(Char("X_" + std::to_string(i), "G" + std::to_string(i), 1));
    }
    data.SetOffensiveTeam(six);
    EXPECT_EQ(data.GetOffensiveTeam().size(), 6u);
    EXPECT_FALSE(data.isPVPTeamSizeValid(true));
    six.pop_back();
    data.SetOffensiveTeam(six);
    EXPECT_TRUE(data.isPVPTeamSizeValid(true));
    EXPECT_FALSE(QFMultiplayerData::isPVPTeamSizeValid(0));
    EXPECT_TRUE(QFMultiplayerData::isPVPTeamSizeValid(5));
}

TEST_F(PVPTeams, SaveFormReadsBackTheSameMembers) {
    QFMultiplayerData data;
    data.SetOffensiveTeam({a, b});
    Engine::Json::Object section;
    data.SaveToDict(section);
    EXPECT_EQ(section.at("TotalTalentOfOffensiveSS"), 190);
    // Written with a repeated superstar and an empty entry by another client.
    auto& team = section["OffensiveSS"].as_array();
    team.insert(team.begin(), nullptr);
    team.push_back(team[1]);
    QFMultiplayerData read;
    read.LoadFromDict(section);
    EXPECT_EQ(Ids(read.GetOffensiveTeam()), (std::vector<std::string>{"A_1", "B_1"}));
    EXPECT_FALSE(read.GetOffensiveTeam()[0]->isPlayerOwned);
}

TEST_F(PVPTeams, WhenTheDefenceIsSent) {
    QFMultiplayerData data;
    data.SetOffensiveTeam({a, b});
    data.SetDefensiveTeam({a, b}, false);
    EXPECT_TRUE(sent.empty());
    data.SetDefensiveTeam({a, b}, true); // unchanged
    EXPECT_TRUE(sent.empty());
    data.SetDefensiveTeam({a, c}, true);
    EXPECT_EQ(sent.size(), 1u);

    sent.clear();
    data.UpdatePvPData(std::vector<CharacterItemPtr>{b});
    EXPECT_TRUE(sent.empty());
    data.UpdatePvPData(std::vector<CharacterItemPtr>{nullptr, c});
    data.UpdatePvPData(std::vector<CharacterItemPtr>{});
    data.UpdatePvPData(std::nullopt);
    EXPECT_EQ(sent, (std::vector<bool>{true, true, true}));

    // A copy is sent changed or not, and stands on its own.
    sent.clear();
    data.CopyOffensiveTeamToDefensiveTeam(true);
    data.CopyOffensiveTeamToDefensiveTeam(false);
    EXPECT_EQ(sent.size(), 1u);
    data.SetOffensiveTeam({c});
    EXPECT_EQ(Ids(data.GetDefensiveTeam()), (std::vector<std::string>{"A_1", "B_1"}));
    // The request carries the defence as the text of its bots.
    const auto bots = Engine::Json::Parse(data.SerializeDefensiveTeam()).as_array();
    ASSERT_EQ(bots.size(), 2u);
    EXPECT_EQ(bots[1].as_object().at("ID"), "B_1");
    EXPECT_TRUE(bots[1].as_object().contains("cards"));
}

TEST_F(PVPTeams, TeamsFollowTheOwnedCharacters) {
    QFMultiplayerData data;
    data.SetOffensiveTeam({Char("A_1", "A", 100), Char("B_1", "B", 90), Char("D_1", "D", 10)});
    data.SetDefensiveTeam({Char("A_1", "A", 100), Char("D_1", "D", 10)}, false);
    auto feuding = Char("B_1", "B", 90);
    feuding->InFactionFeud = true;
    // A's owned form is another rarity now; D is no longer owned.
    data.UpdateTeams({a2, feuding, c}, true);
    EXPECT_EQ(Ids(data.GetDefensiveTeam()), (std::vector<std::string>{"A_2"}));
    EXPECT_EQ(Ids(data.GetOffensiveTeam()), (std::vector<std::string>{"A_2"}));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PVPTeams, WithFormationsATeamIsALoadoutIndex) {
    PVPConfigDataManager::UseFormations = true;
    QFMultiplayerData data;
    // No loadouts yet: the index stays and the team is empty.
    EXPECT_FALSE(data.offensiveTeam.Set(3));
    EXPECT_TRUE(data.GetOffensiveTeam().empty());
    EXPECT_EQ(data.TotalTalentOfOffensiveSS(), 0);
    Engine::Json::Object section;
    data.SaveToDict(section);
    EXPECT_EQ(section.at("OffensiveSS"), 0);
    EXPECT_EQ(data.SerializeDefensiveTeam(), "0");
}
