// The ability stamps: the large icon's 0.75 s, one flight every 0.2 s lasting 0.2 s, the end 0.5 s
// after the last landing; board stamps stay on their cells until removed, oldest first; the
// sequences off the board run their own effect once, also with the stamps switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Tween.h"
#include "engine/objects/Time.h"
#include "ui/tweens/UITweenController.h"

namespace {

using ClassicTest::ClassicBoard;

// Runs stamp sequences against a small board and reads their progress from stampedLists, where
// each sequence that lands a stamp keeps a list of its own. StampEffectSequenceCo shows the large
// icon, sends one flight per cell, adds a stamp at each landing and reports its start and end
// through onSequence. Board stamps outlive their sequence until DestroyStampsOnBoard or the end of
// a shuffle removes them, while off-board sequences only run a callback. Time moves only when the
// world is stepped, so the tests work out how long a sequence lasts and step just past the moment
// they check.
class ClassicStamps : public ClassicBoard {
protected:
    // The base set-up comes first, since the objects made here belong to the world it prepares.
    // The canvas must exist for icons to fly; without one a flight counts as landed straight away.
    void SetUp() override {
        ClassicBoard::SetUp();
        Engine::GameObject::Create("ParticleCanvasController")->AddComponent<ParticleCanvasController>();
        stamps = Engine::GameObject::Create("Stamps")->AddComponent<BattleHudAbilityEffectsController>();
        board = BoardFromPicture("RGB/GBR/BRG");
    }
    // Sums over all sequences' lists, so it falls again when a list is removed. Tests that need
    // the peak must sample it on every step.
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
    // Minus one means not ended yet. onSequence is called with true at the start and false at the
    // end, and only the end is timed.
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
            // Checked on each step, so a rise gets the time of the frame in which it happened. Two
            // landings in one frame would give a single entry and fail the size check below.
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
        // Start plus flight time: 0.75 + 0.2 = 0.95 for the first, then 1.15 and 1.35. Two frames
        // of slack allow for timers that can only fire on a frame.
        EXPECT_NEAR(landings[std::size_t(i)], 0.95f + 0.2f * float(i), 2 * frame) << i;
    }
    // The last landing at 1.35 s plus the closing 0.5 s.
    EXPECT_NEAR(ended, 1.85f, 2 * frame);
    EXPECT_EQ(stamps->StampCountOn(board->GetGridCell(0, 0)), 1) << "board stamps stay";
}

TEST_F(ClassicStamps, AShuffleWithAnAbilityShowsOneStampWithItsBurstBeforeAnyGemMoves) {
    constexpr const char* kPicture = "RGBYP/GBRYP/BRGPY/YPKRG/PKYGR";
    // The fixture's 3x3 board is removed first, so that the larger one is the only board while the
    // shuffle runs.
    Engine::Object::DestroyImmediate(board->gameObject());
    board = BoardFromPicture(kPicture, true);
    OrvCore::OrvSoundPlayer::ResetCounts();
    std::vector<float> sequence;
    const float start = Engine::Time::time();
    // Both calls are recorded, so two entries mean exactly one start and one end.
    stamps->onSequence = [&](bool) { sequence.push_back(Engine::Time::time() - start); };
    bool done = false;
    // Any ability shows the stamp; the sequence only hands it on to the icon.
    std::unique_ptr<PlayerState> owner = PlayerState::Create(0);
    owner->Init(OrvCore::PlayerType::User(), nullptr);
    // The state is built on a raw pointer to its owner and is itself passed on as one. Both must
    // outlive the routine, and declaring the owner first makes it the last destroyed.
    std::unique_ptr<AbilityState> holder = AbilityState::Create(owner.get(), std::make_shared<AbilityItem>("A_None", false), false);
    AbilityState* ability = holder.get();
    board->StartRoutine(board->ShuffleCoroutine([&] { done = true; }, 1, 1, 3, 3, false, false, ability));
    // Half a second is less than the icon's 0.75 s, so no flight has left and the board must still
    // be untouched.
    world.StepSeconds(0.5f);
    EXPECT_EQ(board->Picture(), kPicture) << "nothing moves while the stamp shows";
    int most = 0;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            // The stamp is gone by the time the shuffle reports done, so the highest count is kept
            // along the way; a look at the end would find zero.
            most = std::max(most, Landed());
            return done;
        },
        1200));
    ASSERT_EQ(sequence.size(), 2u);
    EXPECT_EQ(most, 1) << "one stamp, at the area's centre";
    EXPECT_TRUE(stamps->stampedLists.empty()) << "it goes with its sequence";
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "SFX_Ability_StampBurst"), heard.end());
    // Outside the area nothing moved.
    const std::vector<std::string> before = Rows(kPicture), after = Rows(board->Picture());
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // The area covers columns 1 to 3 and rows 1 to 3, so this picks the outer ring of the
            // 5x5 board. Inside it any order is accepted.
            if (c < 1 || c > 3 || r < 1 || r > 3) {
                EXPECT_EQ(after[std::size_t(r)][std::size_t(c)], before[std::size_t(r)][std::size_t(c)]) << c << "," << r;
            }
        }
    }
}

TEST_F(ClassicStamps, TwoStampsOnOneCellGoOldestFirstAndAnEmptyCellChangesNothing) {
    PZGameGridCell* cell = board->GetGridCell(1, 1);
    for (int i = 0; i < 2; ++i) {
        stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {cell}, false, false, false));
        // One flight takes 0.75 + 0.2 + 0.5 = 1.45 s, so each sequence is over before the next
        // begins and their age order is certain.
        world.StepSeconds(1.6f);
    }
    ASSERT_EQ(stamps->stampedLists.size(), 2u);
    // The front entry is copied before anything is removed, so it can still be compared with
    // whatever is at the front afterwards.
    const auto older = stamps->stampedLists.front();
    // This cell has a gem but no stamp, so the call must leave the other cell's two stamps alone.
    stamps->DestroyStampsOnBoard(board->GetGridCell(0, 0)->block.Get());
    EXPECT_EQ(stamps->StampCountOn(cell), 2);
    // One call takes one stamp from the cell, not all of them: the count goes from 2 to 1, and the
    // emptied list leaves with its stamp.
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
    // Without cells no flight is awaited, which leaves the icon's 0.75 s and the closing 0.5 s.
    EXPECT_NEAR(ended, 1.25f, 2 * Engine::Testing::World::kFrame);
    // A shuffle's single centre stamp and every board stamp go when it ends.
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {board->GetGridCell(2, 2)}, false, false, false));
    world.StepSeconds(1.6f);
    ASSERT_EQ(stamps->StampCountOn(board->GetGridCell(2, 2)), 1);
    // The stamp already on the board came from an ordinary sequence, so an empty result shows that
    // a shuffle's end clears earlier lists as well as its own.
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
            // The value must be stored as exactly an int: any_cast throws on another type, and
            // at() throws if the key is absent.
            ran.push_back(std::any_cast<int>(values.at("val1")));
        };
        stamps->StampEffectSequenceForNonBoardTargets(first, true, record, StampTargetEnum::Ability, 0);
        // Three frames are far shorter than a sequence, so the second starts while the first is
        // still running. Each must keep its own parameters: 1 then 2, not 2 twice.
        world.Step(3);
        stamps->StampEffectSequenceForNonBoardTargets(second, true, record, StampTargetEnum::PinMeter, 0);
        // The callback refers to this pass's list, so both sequences have to finish before the
        // loop body ends.
        world.StepSeconds(2.0f);
        EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "disabled=" << disabled;
        EXPECT_TRUE(stamps->stampedLists.empty());
    }
}

TEST_F(ClassicStamps, AFlightWithNoCanvasCountsAsLanded) {
    Engine::Object::Destroy(ParticleCanvasController::Instance()->gameObject());
    // Destroy takes effect with the next step, unlike DestroyImmediate, so the canvas is really
    // gone only after this frame.
    world.Step();
    float ended = -1;
    stamps->onSequence = [&](bool started) { ended = started ? ended : 1; };
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {board->GetGridCell(0, 0)}, false, false, false));
    EXPECT_TRUE(world.StepUntil([&] { return ended > 0; }, 200)) << "the sequence does not wait for a flight forever";
}

// The scene's controller: its large icon shows and bursts by its tweens, the consumable's
// duplicate tile goes with its effect and sound, and each icon flies by a tween that shrinks it
// on its way, landing as a copy of the stamp template.
TEST_F(ClassicStamps, TheScenesControllerPlaysItsTweensRemovesTheDuplicateTileAndFliesByTween) {
    // The fixture's plain controller goes first, so that Instance() can only mean the one Build
    // makes.
    Engine::Object::DestroyImmediate(stamps->gameObject());
    stamps = BattleHudAbilityEffectsController::Build();
    ASSERT_EQ(BattleHudAbilityEffectsController::Instance(), stamps);
    ASSERT_TRUE(stamps->GemIcon && stamps->StampEffectStartShow && stamps->StampEffectStartHide);
    ASSERT_TRUE(stamps->StampEffectFlyPrefab && stamps->StampEffectStampPrefab && stamps->ConsumableTileDestroyVFX);
    Engine::Transform* canvas = ParticleCanvasController::Instance()->transform();
    const auto spawnedNamed = [canvas](const std::string& name) {
        int n = 0;
        for (int i = 0; i < canvas->childCount(); ++i) {
            // Matches by prefix, since rfind from position 0 can only succeed at the very start; a
            // spawned copy may carry a suffix after its template's name.
            n += canvas->GetChild(i)->gameObject()->name.rfind(name, 0) == 0 ? 1 : 0;
        }
        return n;
    };
    // The reference turns false once its object is destroyed, which is how the test sees the tile
    // go without touching a dead pointer.
    Engine::Ref<Engine::GameObject> tile(Engine::GameObject::Create("ConsumableDup"));
    stamps->ConsumableDupTile = tile;
    OrvCore::OrvSoundPlayer::ResetCounts();
    const auto heard = [](const char* clip) {
        const auto& clips = OrvCore::OrvSoundPlayer::heardClips();
        return std::count(clips.begin(), clips.end(), clip);
    };
    PZGameGridCell* cell = board->GetGridCell(2, 2);
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, {cell}, false, false, false));
    world.Step();
    EXPECT_FALSE(tile) << "the duplicate tile goes as the sequence starts";
    EXPECT_FALSE(stamps->ConsumableDupTile);
    EXPECT_EQ(spawnedNamed("ConsumableTileDestroyFX"), 1);
    EXPECT_EQ(heard("SFX_Consumable_TileDestroy"), 1);
    EXPECT_EQ(stamps->StampEffectStartShow->timesPlayed, 1);
    EXPECT_EQ(stamps->StampEffectStartHide->timesPlayed, 0);
    // Together with the frame already stepped this lies just past 0.75 s, when the burst plays and
    // the flight leaves, and before the landing at 0.95 s.
    world.StepSeconds(0.8f);
    EXPECT_EQ(stamps->StampEffectStartHide->timesPlayed, 1) << "the burst";
    EXPECT_EQ(heard("SFX_Ability_StampBurst"), 1);
    // Half way through its flight the icon is between its start and the cell, and shrinking.
    Engine::GameObject* fly = nullptr;
    for (int i = 0; i < canvas->childCount() && !fly; ++i) {
        Engine::GameObject* child = canvas->GetChild(i)->gameObject();
        fly = child->name.rfind("AbilityStampFly", 0) == 0 ? child : nullptr;
    }
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(Engine::Tween::IsTweening(fly));
    const float scale = fly->transform()->localScale().x;
    EXPECT_LT(scale, 1.0f);
    // The flight shrinks the icon from 1 towards TargetScale, so a value strictly between them
    // shows the tween is running and has not finished.
    EXPECT_GT(scale, stamps->TargetScale);
    // Brings the clock just past 1.0 s: after the landing at 0.95 s, but before the sequence ends
    // at 1.45 s.
    world.StepSeconds(0.2f);
    ASSERT_EQ(Landed(), 1);
    // A reference into the live list, so it is read before the world is stepped again.
    const BattleHudAbilityEffectsController::StampInfo& landed = stamps->stampedLists.front()->front();
    ASSERT_TRUE(landed.stampObj);
    EXPECT_EQ(landed.stampObj->name.rfind("AbilityStamp", 0), 0u);
    EXPECT_NE(landed.stampObj->GetComponentInChildren<PZGameGemModifierIcon>(true), nullptr);
    EXPECT_FLOAT_EQ(landed.stampObj->transform()->localScale().x, stamps->TargetScale);
    EXPECT_FALSE(landed.flyObj) << "the flying icon is gone";
    // A second sequence finds no tile to remove.
    stamps->StartRoutine(stamps->StampEffectSequenceCo(nullptr, std::vector<PZGameGridCell*>{}, false, false, false));
    // Outlasts the empty sequence's 1.25 s. The sound counts were not reset, so a total still at 1
    // means no second removal.
    world.StepSeconds(1.5f);
    EXPECT_EQ(heard("SFX_Consumable_TileDestroy"), 1);
}

TEST_F(ClassicStamps, ALandingWithoutItsStampOrListLandsNothing) {
    auto list = std::make_shared<std::vector<BattleHudAbilityEffectsController::StampInfo>>();
    BattleHudAbilityEffectsController::StampInfo info;
    info.gc = board->GetGridCell(0, 0);
    using Map = AbilityTriggerScript::ParameterMap;
    // In order: no stamp info, no list, info of the wrong type, a list of the wrong type. Values
    // travel as std::any, so a wrong type is found only at run time and must be treated like a
    // missing one.
    const Map wrong[] = {
        {{"stampedList", list}},
        {{"stampInfo", &info}},
        {{"stampInfo", std::string("stamp")}, {"stampedList", list}},
        {{"stampInfo", &info}, {"stampedList", 3}},
    };
    for (const Map& parameters : wrong) {
        stamps->SpawnStamp2(parameters);
    }
    EXPECT_TRUE(stamps->stampedLists.empty());
    // An ability of another kind is none; the stamp still lands.
    stamps->SpawnStamp2(Map{{"stampInfo", &info}, {"stampedList", list}, {"AbilityState", 5}});
    EXPECT_EQ(stamps->StampCountOn(board->GetGridCell(0, 0)), 1);
}

} // namespace
