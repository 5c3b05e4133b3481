// The director's package cache as the match fills it from the battle parameters: the end-of-game
// and shot-resolution choices first, drawn once per match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "support/TableRows.h"

namespace {

using Engine::GameObject;

// Keeps the cache's order and any repeats, since the tests compare the whole sequence.
std::vector<std::string> CachedNames(const CinemaTLController& director) {
    std::vector<std::string> names;
    for (const auto& package : director.Cached) {
        names.push_back(package->packageName);
    }
    return names;
}

TEST(CourtPackageCache, EndOfGameAndShotResolutionChoicesComeFirstAndAreDrawnOnce) {
    Engine::Testing::World world;
    BasketballCourtContent::RegisterTemplates();
    SportsBattleParamsDataManager* table = SportsBattleParamsDataManager::Sports();
    ASSERT_NE(table, nullptr);
    // Made before the rows are loaded, so a failed ASSERT further down also passes through it on
    // the way out.
    TableRows::UnloadOnExit unload(*table);
    // Victory_N stands both among the put-backs and as an end-of-game choice, to test repeats. The
    // miss entry offers two names, to test the draw.
    TableRows::Reload(*table, R"([
        {"id": "ODBPackage_PutbackAnims", "v": "Dunk, Victory_N, Tip"},
        {"id": "ODBPackage_EndOfGameVictoryNormal", "v": "Victory_N"},
        {"id": "ODBPackage_EndOfGameVictoryHighEnergy", "v": "Victory_HE"},
        {"id": "ODBPackage_EndOfGameDefeat", "v": "Sad"},
        {"id": "ODBPackage_ShotResolutionMake", "v": "Swish"},
        {"id": "ODBPackage_ShotResolutionMiss", "v": "Clank, Rim"}])");
    auto* court = GameObject::Create("BattleCourt");
    court->AddComponent<BattleWorldController>();
    auto* director = court->AddComponent<CinemaTLController>();
    auto* match = GameObject::Create("Match")->AddComponent<BattleGameVRN>();

    BasketballCourtContent::LoadResultPackages(*match, *director);
    // Either name may be drawn, so the test reads back the drawn one and builds its expected lists
    // from it.
    const std::string miss = director->shotResTLNames[CinemaTLController::ShotMiss];
    ASSERT_TRUE(miss == "Clank" || miss == "Rim") << miss;
    // Five choices, then the three put-backs less the repeated Victory_N: seven entries.
    EXPECT_EQ(CachedNames(*director),
              (std::vector<std::string>{"Victory_N", "Victory_HE", "Sad", "Swish", miss, "Dunk", "Tip"}))
        << "the choices enter first; a put-back of the same name is not entered again";

    // A second load: other lists in the table, but the choices stand and the presentation stream
    // takes no draw for them.
    TableRows::Reload(*table, R"([
        {"id": "ODBPackage_PutbackAnims", "v": "Layup"},
        {"id": "ODBPackage_EndOfGameVictoryNormal", "v": "Other_N"},
        {"id": "ODBPackage_ShotResolutionMake", "v": "Other_Make"}])");
    // The step count grows with each draw from the stream, so an equal count after the load shows
    // that none was made.
    const auto steps = director->presentation.Steps();
    BasketballCourtContent::LoadResultPackages(*match, *director);
    EXPECT_EQ(director->presentation.Steps(), steps);
    EXPECT_EQ(director->eogTLNames[CinemaTLController::VictoryNormal], "Victory_N");
    EXPECT_EQ(director->shotResTLNames[CinemaTLController::ShotMake], "Swish");
    // The second load only adds: the seven entries keep their places and Layup becomes the eighth.
    // Other_N and Other_Make do not appear, because the choices of the first load stand.
    EXPECT_EQ(CachedNames(*director),
              (std::vector<std::string>{"Victory_N", "Victory_HE", "Sad", "Swish", miss, "Dunk", "Tip", "Layup"}));
}

} // namespace
