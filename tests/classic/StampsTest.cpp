// The ability stamps: the large icon's 0.75 s, one flight every 0.2 s lasting 0.2 s, the end 0.5 s
// after the last landing; board stamps stay on their cells until removed, oldest first; the
// sequences off the board run their own effect once, also with the stamps switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassicKit.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/objects/Time.h"

namespace {

using ClassicTest::ClassicBoard;

class ClassicStamps : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        Engine::GameObject::Create("ParticleCanvasController")->AddComponent<ParticleCanvasController>();
        stamps = Engine::GameObject::Create("Stamps")->AddComponent<BattleHudAbilityEffectsController>();
        board = BoardFromPicture("RGB/GBR/BRG");
    }
    int Landed() const {
        int n = 0;
        for (const auto& list : stamps->stampedLists) {
            n += int(list->size());
        }
        return n;
    }
    BattleHudAbilityEffectsController* stamps = nullptr;
    PZGameBoard* board = nullptr;
};

TEST_F(ClassicStamps, ThreeFlightsLandInTurnAndTheSequenceEndsHalfASecondAfterTheLast) {
    const float start = Engine::Time::time();
    std::vector<float> landings;
    float ended = -1;
    stamps->onSequence = [&](bool started) {
        if (!started) {
            ended = Engine::Time::time() - start;
        }
    };
    stamps->StartRoutine(stamps->StampEffectSequenceCo(
        nullptr, {board->GetGridCell(0, 0), board->GetGridCell(1, 0), board->GetGridCell(2, 0)}, false, false, false));
    int seen = 0;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            if (Landed() > seen) {
                seen = Landed();
                landings.push_back(Engine::Time::time() - start);
            }
            return ended >= 0;
        },
        400));
    // Flights start at 0.75, 0.95 and 1.15 s and take 0.2 s each (within a frame).
    ASSERT_EQ(landings.size(), 3u);
    const float frame = Engine::Testing::World::kFrame;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(landings[std::size_t(i)], 0.95f + 0.2f * float(i), 2 * frame) << i;
    }
    EXPECT_NEAR(ended, 1.85f, 2 * frame);
    EXPECT_EQ(stamps->StampCountOn(board->GetGridCell(0, 0)), 1) << "board stamps stay";
}

TEST_F(ClassicStamps, TwoStampsOnOneCellGoOldestFirstAndAnEmptyCellChangesNothing) {
    PZGameGridCell* cell = board->GetGridCell(1, 1);
    for (int i = 0; i < 2; ++i) {
        stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {cell}, false, false, false));
        world.StepSeconds(1.6f);
    }
    ASSERT_EQ(stamps->stampedLists.size(), 2u);
    const auto older = stamps->stampedLists.front();
    stamps->DestroyStampsOnBoard(board->GetGridCell(0, 0)->block.Get());
    EXPECT_EQ(stamps->StampCountOn(cell), 2);
    stamps->DestroyStampsOnBoard(cell->block.Get());
    EXPECT_EQ(stamps->StampCountOn(cell), 1);
    ASSERT_EQ(stamps->stampedLists.size(), 1u);
    EXPECT_NE(stamps->stampedLists.front(), older) << "the older list went first";
}

TEST_F(ClassicStamps, EmptyAndShuffleSequences) {
    float ended = -1;
    const float start = Engine::Time::time();
    stamps->onSequence = [&](bool started) {
        if (!started) {
            ended = Engine::Time::time() - start;
        }
    };
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, std::vector<PZGameGridCell*>{}, false, false, false));
    ASSERT_TRUE(world.StepUntil([&] { return ended >= 0; }, 200));
    EXPECT_NEAR(ended, 1.25f, 2 * Engine::Testing::World::kFrame);
    // A shuffle's single centre stamp and every board stamp go when it ends.
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {board->GetGridCell(2, 2)}, false, false, false));
    world.StepSeconds(1.6f);
    ASSERT_EQ(stamps->StampCountOn(board->GetGridCell(2, 2)), 1);
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {board->GetGridCell(0, 0), board->GetGridCell(2, 2)}, true,
                                                       false, true));
    world.StepSeconds(1.6f);
    EXPECT_TRUE(stamps->stampedLists.empty());
}

TEST_F(ClassicStamps, EachNonBoardSequenceRunsItsOwnEffectOnceAlsoWhenStampsAreOff) {
    for (bool disabled : {false, true}) {
        stamps->DisableStampEffect = disabled;
        std::vector<int> ran;
        AbilityTriggerScript::ParameterMap first{{"val1", 1}};
        AbilityTriggerScript::ParameterMap second{{"val1", 2}};
        auto record = [&](const AbilityTriggerScript::ParameterMap& values) {
            ran.push_back(std::any_cast<int>(values.at("val1")));
        };
        stamps->StampEffectSequenceForNonBoardTargets(first, true, record, StampTargetEnum::Ability, 0);
        world.Step(3);
        stamps->StampEffectSequenceForNonBoardTargets(second, true, record, StampTargetEnum::PinMeter, 0);
        world.StepSeconds(2.0f);
        EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "disabled=" << disabled;
        EXPECT_TRUE(stamps->stampedLists.empty());
    }
}

TEST_F(ClassicStamps, AFlightWithNoCanvasCountsAsLanded) {
    Engine::Object::Destroy(ParticleCanvasController::Instance()->gameObject());
    world.Step();
    float ended = -1;
    stamps->onSequence = [&](bool started) { ended = started ? ended : 1; };
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {board->GetGridCell(0, 0)}, false, false, false));
    EXPECT_TRUE(world.StepUntil([&] { return ended > 0; }, 200)) << "the sequence does not wait for a flight forever";
}

} // namespace
