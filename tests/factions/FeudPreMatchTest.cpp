// The feud's side of the pre-match screen: which rival lineups are offered and in which order,
// the player's lineups, the claim sent (or refused) before the race, and the damage the race
// reports slot by slot against the claimed lineup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudPreMatch.h"
#include "factions/feud/FactionFeudRecords.h"
#include "teams/BattleServerController.h"
#include "teams/prematch/PreMatchController.h"

namespace {

std::shared_ptr<CharacterItem> Racer(const std::string& id, int hp, int talent = 100) {
    auto c = CharacterItem::Create();
    c->ID = id;
    c->StoreCurrentHPBase(hp);
    c->Talent = talent;
    return c;
}

FactionFeudMember Member(const std::string& id, const std::string& name, int talent, std::vector<FeudLineup> lineups) {
    FactionFeudMember m;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < lineups.size(); ++i) {
        ids.push_back("L-" + id + "-" + std::to_string(i));
    }
    m.Populate(nullptr, std::move(lineups), ids);
    m.SetID(id);
    m.name = name;
    m.totalTalent = talent;
    return m;
}

class FeudPreMatch : public ::testing::Test {
protected:
    void SetUp() override {
        Feud().Clear();
        FactionFeudMember::PlayerID() = "me";
        FactionFeudManager::Hooks().send = [this](int type, const std::string& detail) {
            sent.push_back(std::to_string(type) + " " + detail);
            return true;
        };
    }
    void TearDown() override {
        FactionFeudManager::Hooks() = {};
        Feud().Clear();
        FactionFeudMember::PlayerID().clear();
    }
    static FactionFeudManager& Feud() { return FactionFeudManager::Instance(); }
    std::vector<std::string> sent;
};

TEST_F(FeudPreMatch, RivalLineupsAreOfferedInTheBrawlOrderUnclaimedWithARecordPerFilledPosition) {
    FactionFeudMatchup rival;
    rival.members = {
        Member("low", "Zed", 300, {{Racer("A", 50), Racer("B", 0), nullptr, Racer("C", 20)}}),
        std::nullopt,
        Member("high", "Amy", 900,
               {{Racer("D", 80)}, {Racer("E", 0)}, {Racer("F", 10, 40), Racer("G", 10, 60)}}),
        Member("tie", "Bob", 300, {{Racer("H", 10)}}),
        // By bytes "\xC3\x89" sorts after "Z"; in the collation "\xC3\x89mile" sorts as "emile".
        Member("accent", "\xC3\x89mile", 300, {{Racer("I", 10)}}),
    };
    rival.members[2]->Claim("L-high-0", "someone", "L-x");
    // A racer's cards are its move slots: a move by its id and level, an empty slot empty.
    const auto& carded = rival.members[0]->wrestlerTeams[0][3];
    carded->AbilitySet.assign(2, nullptr);
    carded->AbilitySet[1] = std::make_shared<AbilityItem>("Move_C", false);
    carded->AbilitySet[1]->SetAbilityLevel(4);
    const auto offered = FactionFeudPreMatch::Opponents(rival);
    std::vector<std::string> seen;
    for (const auto& o : offered) {
        seen.push_back(o->ID + " " + o->lineupId);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"high L-high-2", "tie L-tie-0", "accent L-accent-0", "low L-low-0"}))
        << "talent first, equal talents by name in the collation; a claimed or knocked-out lineup is not "
           "offered";
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0]->talent, 100);
    EXPECT_EQ(offered[0]->rankpointWinDelta, 100);
    EXPECT_EQ(offered[0]->rankpointLoseDelta, 100);
    // A record per filled position, a knocked-out one included; only the standing ones race.
    ASSERT_EQ(offered[3]->characterData.size(), 3u);
    EXPECT_EQ(offered[3]->numCharacters, 3);
    EXPECT_EQ(offered[3]->characterData[1].ID, "B");
    EXPECT_EQ(offered[3]->characterData[2].ID, "C");
    const auto& cards = offered[3]->characterData[2].cards;
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].ID, "");
    EXPECT_EQ(cards[1].ID, "Move_C");
    EXPECT_EQ(cards[1].level, 4);
    EXPECT_EQ(offered[3]->slots, (std::vector<int>{0, 3}));
    EXPECT_EQ(offered[3]->playerName, "Zed");
}

TEST_F(FeudPreMatch, TheRaceDamagesTheSlotsItRacedAndOnlyThoseThePlayerBeat) {
    FactionFeudOpponentData raced;
    raced.slots = {0, 3};
    EXPECT_EQ(FactionFeudPreMatch::RaceDamage(raced, {false, true}), (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ(FactionFeudPreMatch::RaceDamage(raced, {true}), (std::vector<float>{0, 1, 1, 1}))
        << "a racer the race did not report takes nothing";
    EXPECT_EQ(FactionFeudPreMatch::RaceDamage(raced, {}), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(FeudPreMatch, TheStartClaimsTheOfferedLineupWithThePlayersLineupOnceAndRefusesOneClaimedMeanwhile) {
    FactionFeudPreMatch::Install();
    FactionFeudMatchup own, rival;
    own.members = {Member("me", "Me", 100, {{Racer("Character_1", 100)}, {Racer("Character_2", 100)}})};
    own.members[0]->isPlayer = true;
    rival.members = {Member("r1", "Rival", 100, {{Racer("X", 100)}})};
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;

    const auto teams = PreMatchController::FeudPlayerTeams();
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[1].at(0)->ID, "Character_2");
    const auto offered = PreMatchController::FeudOpponents();
    ASSERT_EQ(offered.size(), 1u);
    PreMatchController::FeudStart(1, offered[0]);
    EXPECT_EQ(sent, (std::vector<std::string>{"11120 opponent_id=r1 your_sub_team_id=L-me-1 their_sub_team_id=L-r1-0"}));

    // Another member's claim arrived before the tap: nothing is sent.
    sent.clear();
    Feud().curOpponentMatchup->members[0]->Claim("L-r1-0", "u2", "L-u2");
    PreMatchController::FeudStart(0, offered[0]);
    EXPECT_TRUE(sent.empty());
    // A record the feud did not offer is no target either.
    PreMatchController::FeudStart(0, std::make_shared<QFOpponentData>());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(BattleServerController::FeudDamage({true}).empty()) << "no race was started";
}

} // namespace
