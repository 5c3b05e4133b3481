// Skill scripts driving real karts: the kart's hooks reach the script with that kart's own state.
#include <gtest/gtest.h>

#include <memory>

#include "../../support/TableRows.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/skills/KartSkillScript.h"
#include "support/RaceHarness.h"

namespace {

using QTEResult = ZUProto::RacingGame::QTEResult;

// Two scripts built from one shared row are driven with different karts, which shows that progress
// is kept in each script and not in the row. One green result each leaves the first kart without
// turbo; the second on the same script switches it on, and the other kart stays without. A last
// script reads passive bonuses from a row of another kind.
TEST(KartSkillScript, EachKartKeepsItsOwnComboAndTheTurboLandsOnIt) {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    RaceTesting::RaceHarness h(setup);
    TableRows::Reload(RacingSkillsDataManager::Instance(),
                      R"([{"id": "C2", "s": "QTECombo", "v": [2, 1.5]},
                          {"id": "L", "s": "BoostLength", "v": [0.5]}])");
    auto& table = RacingSkillsDataManager::Instance();
    KartSkillScript player(table.GetData("C2")->SharedScript());
    KartSkillScript opponent(table.GetData("C2")->SharedScript());
    ASSERT_NE(player.State(), opponent.State());

    player.OnQTEExecuted(h.kart(0), QTEResult::Success_Green);
    opponent.OnQTEExecuted(h.kart(1), QTEResult::Success_Green);
    // Two results have gone in by now, one per script, so a combo count held in common would
    // already have started the turbo.
    EXPECT_FALSE(h.kart(0).IsTurboActive());
    player.OnQTEExecuted(h.kart(0), QTEResult::Success_Green);
    EXPECT_TRUE(h.kart(0).IsTurboActive());
    EXPECT_FALSE(h.kart(1).IsTurboActive());

    const KartSkillScript length(table.GetData("L")->SharedScript());
    EXPECT_FLOAT_EQ(length.TurboLengthBonus(), 0.5f);
    EXPECT_FLOAT_EQ(length.TurboSpeedBonus(), 0);
}

} // namespace
