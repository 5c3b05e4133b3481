// The formation placement on the court the match builds: each side's attack origin on the half it
// attacks, the attackers' facing, and a ball holder that goes away during the placement's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/FormationLayoutController.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "CourtArena.h"
#include "CourtTeams.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The court as the match makes it (origins included), its arena prepared, and two teams of two
// whose court models stand in the other order from their players: player 1 is model 0.
class CourtPlacement : public ::testing::Test {
protected:
    CourtPlacement() {
        BasketballCourtContent::RegisterTemplates();
        court = GameObject::Create("BattleCourt");
        courtWorld = court->AddComponent<BattleWorldController>();
        court->AddComponent<CinemaTLController>();
        layout = court->AddComponent<FormationLayoutController>();
        BasketballCourtContent::BuildCourt(court);
        world.Step();
        courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
        registry = GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
        game = GameObject::Create("Match")->AddComponent<BattleGameVRN>();
        models = GameObject::Create("Models")->AddComponent<BattleCharacterController>();
        slots[0].c = {0.5f, 0.1f};
        slots[0].z = "LeftPost";
        slots[1].c = {0.1f, 0.7f};
        slots[1].z = "LeftPerim";
        CourtTeams::SeatTwoTeamsOfTwo(*game, *models, courtWorld->CharacterSpawnPoint.Get(), slots,
                                      [](std::size_t i) { return 1 - i; });
        lines = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("basketball placement")) {
                journey.push_back(line);
            }
        });
    }
    ~CourtPlacement() override {
        Engine::Journey::lineLogged().Unsubscribe(lines);
        registry->Register(static_cast<IBattleGame*>(nullptr));
    }

    CharacterModelScript* ModelOf(int side, std::size_t player) const {
        return models->GetCharacterModel(game->Teams[std::size_t(side)]->Players[player].get());
    }
    Engine::Testing::World world;
    GameObject* court = nullptr;
    BattleWorldController* courtWorld = nullptr;
    FormationLayoutController* layout = nullptr;
    BattleSceneRegistry* registry = nullptr;
    BattleGameVRN* game = nullptr;
    BattleCharacterController* models = nullptr;
    FormationSlotData slots[2];
    std::vector<std::string> journey;
    Engine::SubscriptionToken lines{};
};

TEST_F(CourtPlacement, EachSideAttacksFromABaselineCornerOfTheHalfItAttacks) {
    ASSERT_TRUE(layout->Origins[0] && layout->Origins[1]);
    EXPECT_EQ(layout->Origins[0]->gameObject()->name, "Origin_User");
    EXPECT_EQ(layout->Origins[1]->gameObject()->name, "Origin_Opponent");
    struct Case {
        float x, y;
        Vector3 user, opponent;
    };
    const std::vector<Case> cases{
        {0, 0, {14.325f, 0, -7.62f}, {-14.325f, 0, 7.62f}},
        {0.5f, 0, {14.325f, 0, 0}, {-14.325f, 0, 0}},
        {1, 1, {0, 0, 7.62f}, {0, 0, -7.62f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        FormationSlotData slot;
        slot.c = {c.x, c.y};
        for (const auto& [side, want] : {std::pair{0, c.user}, std::pair{1, c.opponent}}) {
            const Vector3 at = layout->GetActorPositionInWorld(&slot, side);
            EXPECT_NEAR(at.x, want.x, 1e-3) << side;
            EXPECT_NEAR(at.z, want.z, 1e-3) << side;
        }
    }
    // The middle of each side's baseline lies under the hoop that side attacks.
    FormationSlotData middle;
    middle.c = {0.5f, 0};
    for (int side = 0; side < 2; ++side) {
        const Vector3 spot = layout->GetActorPositionInWorld(&middle, side);
        const auto distance = [&](int hoopSide) {
            const Vector3 hoop = courtWorld->GetOpponentHoop(hoopSide)->transform()->position();
            return std::hypot(hoop.x - spot.x, hoop.z - spot.z);
        };
        EXPECT_LT(distance(side), 3.0f) << side;
        EXPECT_GT(distance(1 - side), 25.0f) << side;
    }
}

TEST_F(CourtPlacement, TheAttackStandsOnItsOwnHalfAndFacesTheSpotTheHolderStandsOn) {
    for (int offense = 0; offense < 2; ++offense) {
        SCOPED_TRACE(offense);
        // The holder is player 1, whose model is the attack's first: it stands on the first slot,
        // not on the one its player was given.
        const SportsPlayerState* holderPlayer = game->Teams[std::size_t(offense)]->Players[1].get();
        bool placed = false;
        layout->PlacementPositionSetup(holderPlayer, [&placed] { placed = true; });
        world.Step();
        ASSERT_TRUE(placed);
        CharacterModelScript* holder = ModelOf(offense, 1);
        CharacterModelScript* teammate = ModelOf(offense, 0);
        const Vector3 stands = holder->transform()->position();
        const Vector3 first = layout->GetActorPositionInWorld(&slots[0], offense);
        EXPECT_NEAR(stands.x, first.x, 1e-3);
        EXPECT_NEAR(stands.z, first.z, 1e-3);
        for (const CharacterModelScript* m : {holder, teammate, ModelOf(1 - offense, 0), ModelOf(1 - offense, 1)}) {
            const float x = m->transform()->position().x;
            EXPECT_TRUE(offense == 0 ? x > 0 : x < 0) << "on the attacked half: " << x;
        }
        EXPECT_NEAR(CourtTeams::Facing(holder, courtWorld->GetOpponentHoop(offense)->transform()->position()), 1, 1e-3);
        EXPECT_NEAR(CourtTeams::Facing(teammate, stands), 1, 1e-3) << "the teammate faces where the holder stands";
        ASSERT_FALSE(journey.empty());
        EXPECT_TRUE(journey.back().starts_with(std::string("basketball placement holder=") +
                                               (offense == 0 ? "user" : "opponent") + ":0 idle="))
            << journey.back();
    }
}

// The placement waits a frame before it reads the holder: a holder its match let go of meanwhile is
// never read. A match that goes on is called back so that it does not wait for ever; a match torn
// down is not.
TEST_F(CourtPlacement, AHolderGoneDuringTheFrameWaitPlacesNobody) {
    struct Case {
        const char* name;
        bool destroyMatch;
        bool calledBack;
    };
    for (const Case& c : {Case{"player let go", false, true}, Case{"match destroyed", true, false}}) {
        SCOPED_TRACE(c.name);
        journey.clear();
        const Vector3 before = models->GetCharacterModel(1, 0)->transform()->position();
        bool placed = false;
        layout->PlacementPositionSetup(game->Teams[1]->Players.back().get(), [&placed] { placed = true; });
        if (c.destroyMatch) {
            Engine::Object::DestroyImmediate(game->gameObject());
        } else {
            game->Teams[1]->Players.pop_back();
        }
        world.Step();
        EXPECT_EQ(placed, c.calledBack);
        ASSERT_FALSE(journey.empty());
        EXPECT_EQ(journey.back(), "basketball placement holder gone offense=opponent");
        EXPECT_EQ(before.x, models->GetCharacterModel(1, 0)->transform()->position().x) << "nobody moved";
        EXPECT_EQ(before.z, models->GetCharacterModel(1, 0)->transform()->position().z) << "nobody moved";
    }
}

} // namespace
