// Gems an ability lets its user pick are struck each on its own: a match of the one gem, told to
// the battle game as a new list, with its own match effect, all in the step after the stamps, and
// accounted in the ability's damage group; a rainbow among them deals nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "ui/input/InputLock.h"

namespace {

using ClassicTest::ClassicBoard;

class ClassicPickedGems : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&battle);
        fighter = PlayerState::Create(0);
        fighter->SetMaxHP(100);
        fighter->SetHP(100);
        fighter->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Red), 3);
        fighter->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Blue), 5);
        fighter->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Black), 2);
        battle.team = {fighter.get()};
        battle.onCreateGemMatch = [this](GemMatch* match, bool clearList) {
            created.push_back(std::to_string(match->matches.size()) + (clearList ? " new" : " joined"));
        };
        battle.onExtraEffects = [this](GemMatch* match) { effects.push_back(int(match->matches.size())); };
    }
    ClassicTest::RecordingBattle battle;
    std::vector<std::string> created;
    std::vector<int> effects;
    std::unique_ptr<PlayerState> fighter;
};

TEST_F(ClassicPickedGems, EachPickIsAMatchOfItsOwnWithItsOwnEffectAllInOneStep) {
    struct Case {
        bool hud;
        std::vector<std::pair<int, int>> picks;
        int damage;
    };
    // Row 0: red, blue, rainbow, black. A rainbow alone has no colour to deal.
    const Case cases[] = {
        {false, {{0, 0}, {1, 0}, {2, 0}}, 3 + 5 + 0},
        {true, {{0, 0}, {1, 0}, {2, 0}}, 3 + 5 + 0},
        {false, {{2, 0}, {3, 0}}, 0 + 2},
        {false, {}, 0},
    };
    for (const Case& c : cases) {
        created.clear();
        effects.clear();
        BattleHudVFXController* hud =
            c.hud ? Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>() : nullptr;
        PZGameBoard* board = BoardFromPicture("RBWK/GYPG/KRBY", true);
        PZGame* driver = PZGame::Instance();
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
        driver->OnBeginTurn();
        std::vector<PZGameGridCell*> cells;
        std::vector<PZGameBlock*> gems;
        for (const auto& [col, row] : c.picks) {
            cells.push_back(board->GetGridCell(col, row));
            gems.push_back(cells.back()->block.Get());
        }
        board->DestroyPickedGems(nullptr, cells, "_ChooseGemsAndDestroy");
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::UsingAbility);
        // The stamps take the first step; then every pick goes at once.
        for (PZGameBlock* gem : gems) {
            EXPECT_FALSE(gem->isBeingDestroyed);
        }
        world.Step();
        for (PZGameBlock* gem : gems) {
            EXPECT_TRUE(gem->isBeingDestroyed) << "no wait between the picks";
        }
        EXPECT_EQ(created, std::vector<std::string>(c.picks.size(), "1 new"));
        EXPECT_EQ(effects, std::vector<int>(c.picks.size(), 1));
        // Read before the drop: gems that fall in may match and add their own damage.
        ASSERT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(); }, 60));
        const CalculatedNumberComposite* total = driver->GetTotalGemDamage(0);
        EXPECT_EQ(int(total->Value()), c.damage) << c.picks.size() << " picks";
        if (!c.picks.empty()) {
            ASSERT_EQ(total->EntryCount(), 1);
            EXPECT_EQ(total->Entries().front()->Type(), "AbilityGems_ChooseGemsAndDestroy");
        }
        EXPECT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() != PZGame::PuzzleState::UsingAbility &&
                                                 driver->GetPuzzleState() != PZGame::PuzzleState::DestroyBlocks; },
                                    600))
            << "the board drops after the picks";
        EXPECT_FALSE(InputLock::IsLocked());
        Engine::Object::DestroyImmediate(driver->gameObject());
        Engine::Object::DestroyImmediate(board->gameObject());
        if (hud) {
            Engine::Object::DestroyImmediate(hud->gameObject());
        }
        world.Step();
    }
}

} // namespace
