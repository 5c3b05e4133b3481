// The slots the lower features reach the higher ones through: once installed, none is left
// empty (an empty one silently does what the feature does without the higher one), and the
// quest-row slot tells a sports row from a plain one.
#include <gtest/gtest.h>

#include "campaign/tables/QuestDataManager.h"
#include "collapse/CollapseFeatureHooks.h"
#include "events/EventsFeatureHooks.h"
#include "factions/FactionsFeatureHooks.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "roster/RosterFeatureHooks.h"
#include "teams/TeamsFeatureHooks.h"

namespace {

// Shares the suite name FeatureHooks with the tests in FeatureHooksTest.cpp. GoogleTest wants test
// names to differ within a suite and all its tests to use the same fixture class, so none of them
// can become a TEST_F on its own.
TEST(FeatureHooks, EverySlotIsFilledOnceInstalled) {
    // All six installers run before the table is built. The table copies the state of the slots as
    // it stands at that moment, so a feature installed later would still show as empty.
    TeamsFeatureHooks::EnsureInstalled();
    CollapseFeatureHooks::EnsureInstalled();
    EventsFeatureHooks::EnsureInstalled();
    FactionsFeatureHooks::EnsureInstalled();
    FightCardFeatureHooks::EnsureInstalled();
    RosterFeatureHooks::EnsureInstalled();
    // The array takes its size from its rows, so a new slot needs one more row and no count to
    // keep in step. A slot without a row is not checked.
    const struct {
        // Starts with the feature, because some slot names occur in more than one: matchStartError
        // belongs to both events and factions, and packsForFullHeal to both factions and
        // fightcard.
        const char* name;
        // Whether the slot was set when the row was made. The slot itself is not called, so no
        // match, roster or faction is needed for the test.
        bool filled;
    } slots[] = {
        {"teams goToRace", bool(TeamsFeatureHooks::goToRace)},
        {"teams opponentRacer", bool(TeamsFeatureHooks::opponentRacer)},
        {"teams fillQuestOpponents", bool(TeamsFeatureHooks::fillQuestOpponents)},
        {"teams lastRaceFigures", bool(TeamsFeatureHooks::lastRaceFigures)},
        {"teams asSportsQuest", bool(TeamsFeatureHooks::asSportsQuest)},
        {"teams sportsQuestRow", bool(TeamsFeatureHooks::sportsQuestRow)},
        {"collapse teamPlayers", bool(CollapseFeatureHooks::teamPlayers)},
        {"collapse abilitySource", bool(CollapseFeatureHooks::abilitySource)},
        {"events pushPreRace", bool(EventsFeatureHooks::pushPreRace)},
        {"events openRevengePreMatch", bool(EventsFeatureHooks::openRevengePreMatch)},
        {"events matchStartError", bool(EventsFeatureHooks::matchStartError)},
        {"events leaveMatchChannel", bool(EventsFeatureHooks::leaveMatchChannel)},
        {"factions countAchievement", bool(FactionsFeatureHooks::countAchievement)},
        {"factions ownPVPLeague", bool(FactionsFeatureHooks::ownPVPLeague)},
        {"factions pvpLeagueName", bool(FactionsFeatureHooks::pvpLeagueName)},
        {"factions packsForFullHeal", bool(FactionsFeatureHooks::packsForFullHeal)},
        {"factions hardCurrencyForFullHeal", bool(FactionsFeatureHooks::hardCurrencyForFullHeal)},
        {"factions healWithPacksAndHardCurrency", bool(FactionsFeatureHooks::healWithPacksAndHardCurrency)},
        {"factions openFeudPreMatch", bool(FactionsFeatureHooks::openFeudPreMatch)},
        {"factions connectFeudPreMatch", bool(FactionsFeatureHooks::connectFeudPreMatch)},
        {"factions freePreMatchStart", bool(FactionsFeatureHooks::freePreMatchStart)},
        {"factions feudOpponentClaimed", bool(FactionsFeatureHooks::feudOpponentClaimed)},
        {"factions matchStartError", bool(FactionsFeatureHooks::matchStartError)},
        {"fightcard packsForFullHeal", bool(FightCardFeatureHooks::packsForFullHeal)},
        {"fightcard packsToBuyForFullHeal", bool(FightCardFeatureHooks::packsToBuyForFullHeal)},
        {"fightcard hardCurrencyForFullHeal", bool(FightCardFeatureHooks::hardCurrencyForFullHeal)},
        {"fightcard healCharacter", bool(FightCardFeatureHooks::healCharacter)},
        {"fightcard healCharacters", bool(FightCardFeatureHooks::healCharacters)},
        {"fightcard pushCardRace", bool(FightCardFeatureHooks::pushCardRace)},
        {"fightcard pushTeams", bool(FightCardFeatureHooks::pushTeams)},
        {"fightcard raiseSimulation", bool(FightCardFeatureHooks::raiseSimulation)},
        {"fightcard showClassAdvantagePopup", bool(FightCardFeatureHooks::showClassAdvantagePopup)},
        {"fightcard keepEarnedFactionXP", bool(FightCardFeatureHooks::keepEarnedFactionXP)},
        {"fightcard pushPlayHub", bool(FightCardFeatureHooks::pushPlayHub)},
        {"fightcard registerPlayHub", bool(FightCardFeatureHooks::registerPlayHub)},
        {"roster standExists", bool(RosterFeatureHooks::standExists)},
        {"roster enterStand", bool(RosterFeatureHooks::enterStand)},
        {"roster exitStand", bool(RosterFeatureHooks::exitStand)},
        {"roster exitFoundStand", bool(RosterFeatureHooks::exitFoundStand)},
        {"roster standCameraDepth", bool(RosterFeatureHooks::standCameraDepth)},
        {"roster setStandCameraDepth", bool(RosterFeatureHooks::setStandCameraDepth)},
        {"roster standTurntable", bool(RosterFeatureHooks::standTurntable)},
        {"roster playStandEffect", bool(RosterFeatureHooks::playStandEffect)},
        {"roster makeSkillScript", bool(RosterFeatureHooks::makeSkillScript)},
        {"roster currentGameMode", bool(RosterFeatureHooks::currentGameMode)},
        {"roster preMatchOpen", bool(RosterFeatureHooks::preMatchOpen)},
        {"roster hideTeamsScrim", bool(RosterFeatureHooks::hideTeamsScrim)},
        {"roster tellTeamsCharacterUpgraded", bool(RosterFeatureHooks::tellTeamsCharacterUpgraded)},
        {"roster pushNormalTeams", bool(RosterFeatureHooks::pushNormalTeams)},
        {"roster playerFaction", bool(RosterFeatureHooks::playerFaction)},
        {"roster milestoneFame", bool(RosterFeatureHooks::milestoneFame)},
        {"roster rewardLeague", bool(RosterFeatureHooks::rewardLeague)},
        {"roster useOpponentActiveAbilities", bool(RosterFeatureHooks::useOpponentActiveAbilities)},
    };
    // EXPECT lets the loop go on after an empty slot, so one run names all of them.
    for (const auto& slot : slots) {
        EXPECT_TRUE(slot.filled) << slot.name;
    }
}

// Follows the two steps a caller takes: asSportsQuest tells whether a quest has a sports form, and
// sportsQuestRow then reads that form.
TEST(FeatureHooks, TheSportsRowOfAQuestIsItsSportsFormOnly) {
    // Installed again even though the test above does it, because this one may run alone or first,
    // and it really calls the slots.
    TeamsFeatureHooks::EnsureInstalled();
    // Both quests are left as constructed, with no table loaded, so what tells them apart is their
    // kind and not data filled in from outside.
    QuestData plain;
    SportsQuestData sports;
    // Null is the answer for a plain quest, so a caller has to test the result before using it as
    // a sports quest.
    EXPECT_EQ(TeamsFeatureHooks::asSportsQuest(&plain), nullptr);
    // The same object comes back, not a copy, so changes made through the result reach the quest
    // that was passed in.
    EXPECT_EQ(TeamsFeatureHooks::asSportsQuest(&sports), &sports);
    // Null in gives null out, so a quest that was not found can be passed straight on.
    EXPECT_EQ(TeamsFeatureHooks::asSportsQuest(nullptr), nullptr);
    // Takes the sports quest itself rather than a pointer that may be null, so the null test has
    // to come before this call.
    const TeamsFeatureHooks::SportsQuestRow row = TeamsFeatureHooks::sportsQuestRow(sports);
    // The row points back at the quest it was made from, so it should not be kept longer than that
    // quest.
    EXPECT_EQ(row.quest, &sports) << "the row is read as the same quest";
    // Checks that all four are set, without calling them. They are joined in one condition, so a
    // failure says that at least one is missing but not which.
    EXPECT_TRUE(row.team && row.formation && row.costume && row.applyRatingOverrides);
}

} // namespace
