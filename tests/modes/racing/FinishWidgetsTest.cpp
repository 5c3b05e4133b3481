/*
 * Checks the racing finish widgets: the star meter, the level-up panel, the unlock panel, the tile
 * mover and the post-match XP tile. The pure calculations are called directly with worked numbers.
 * The timed behaviour runs on a test world whose clock moves only through StepSeconds, so a test
 * starts a sequence, steps to just before a moment, checks that nothing has happened yet, then
 * steps past it. Steps within a test add up, so changing one shifts the later checks. Two fixtures
 * hold shared setup: a meter with ticks and flags, and a racer on a small XP curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/racing/screens/FinishScreenWidgets.h"
#include "teams/PostMatchDefeatCharacterTileScript.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

// EndFill interpolates between neighbouring ticks. A score of 150 is halfway from 100 to 200, so
// the fill is halfway from 0.2 to 0.5, which is 0.35. A score equal to a threshold lands on its
// tick.
TEST(StarMeterFill, TheEndFillLiesBetweenTheTicksOfTheThresholdsTheScoreLiesBetween) {
    const std::vector<int> thresholds = {100, 200, 300};
    const std::vector<float> ticks = {0.2f, 0.5f, 0.9f};
    struct Case {
        int score;
        float fill;
    };
    // Outside the thresholds the nearest segment is extended and the result is not clamped: 400
    // gives 0.9 + 0.4 = 1.3, and 50 gives 0.2 - 0.15 = 0.05, not the 0.1 that a line from zero
    // would give.
    const Case cases[] = {{150, 0.35f}, {200, 0.5f}, {300, 0.9f}, {400, 1.3f}, {50, 0.05f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ZUUIStarRating::EndFill(c.score, thresholds, ticks), c.fill, 1e-5f) << c.score;
    }
    // One threshold leaves no segment to interpolate over, so the result is 1 even for a score of
    // 40 below a threshold of 100.
    EXPECT_FLOAT_EQ(ZUUIStarRating::EndFill(40, {100}, {0.5f}), 1.0f)
        << "a single threshold fills to the end";
}

// The count time scales ScoreFillTime by the score's share of the last threshold. A score of 600
// over 300 would take 2 * 2 = 4 s and is held to 3 s, while 150 takes 2 * 0.5 = 1 s.
TEST(StarMeterFill, TheCountIsCappedAtTheLongestCountTime) {
    Engine::Testing::World world;
    auto* meter = Engine::GameObject::Create("Meter")->AddComponent<ZUUIStarRating>();
    meter->ScoreFillTime = 2;
    meter->MaxScoreFillTime = 3;
    meter->starThresholds = {100, 200, 300};
    meter->score = 600;
    EXPECT_FLOAT_EQ(meter->CountSeconds(), 3.0f);
    meter->score = 150;
    EXPECT_FLOAT_EQ(meter->CountSeconds(), 1.0f);
}

// A meter 1000 wide with ticks at 200, 500 and 900 and three flags.
class StarMeter : public ::testing::Test {
protected:
    // The world is a member, so it already exists when this body creates its objects.
    StarMeter() {
        Engine::GameObject* root = ScreenLayout::Box("Meter", nullptr, {0, 0}, {1000, 100});
        meter = root->AddComponent<ZUUIStarRating>();
        meter->ScoreFillTime = 2;
        meter->MaxScoreFillTime = 3;
        Engine::GameObject* bar = ScreenLayout::Box("Bar", root->transform(), {0, 0}, {1000, 40});
        for (float x : {200.0f, 500.0f, 900.0f}) {
            // The anchors set below belong to RectTransform, so the box's transform has to be cast
            // to it first.
            auto* tick = dynamic_cast<Engine::RectTransform*>(
                ScreenLayout::Box("Tick", bar->transform(), {0, 0}, {4, 40})->transform());
            // Both anchors sit on the bar's left edge, so the anchored x counts from there: 200 on
            // a bar 1000 wide is a fill of 0.2.
            tick->SetAnchorMin({0, 0.5f});
            tick->SetAnchorMax({0, 0.5f});
            tick->SetAnchoredPosition({x, 0});
            meter->ScoreMeterTicks.emplace_back(tick);
            // Flags are added in tick order, so index i in raisedFlags, Stars and ScoreMeterTicks
            // means the same star. The meter's box is centred on 0, hence x - 500.
            meter->Stars.emplace_back(ScreenLayout::Box("Flag", root->transform(), {x - 500, 60}, {40, 40}));
        }
    }
    Engine::Testing::World world;
    ZUUIStarRating* meter = nullptr;
};

// A score of 250 counts for 2 * 250 / 300 = 1.67 s and ends at a fill of 0.5 + 0.5 * 0.4 = 0.7,
// between the second and third ticks. Completion follows 0.25 s later, at about 1.92 s. The checks
// at 0.6, 1.8 and 2.1 s fall around those moments, and the last one, a second later, shows that
// the callback does not repeat.
TEST_F(StarMeter, FlagsRiseAsTheFillReachesTheirTicksAndTheMeterCompletesOnce) {
    int completed = 0;
    meter->Populate(2, 250, {100, 200, 300}, [&] { ++completed; });
    EXPECT_TRUE(meter->raisedFlags.empty() || meter->raisedFlags.size() <= 1u);
    world.StepSeconds(0.6f);
    EXPECT_EQ(meter->raisedFlags, std::vector<int>{0});
    world.StepSeconds(1.2f);
    EXPECT_EQ(meter->raisedFlags, (std::vector<int>{0, 1})) << "250 never earns the third";
    EXPECT_NEAR(meter->fillPercent, 0.7f, 0.01f) << "the last frame may pass the end by one step";
    EXPECT_EQ(completed, 0) << "a quarter second after the count";
    world.StepSeconds(0.3f);
    EXPECT_EQ(completed, 1);
    world.StepSeconds(1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(StarMeter, AScorePastTheLastThresholdShowsAFullMeterAndAllFlags) {
    // The unclamped end fill for 400 is 1.3, but the meter shows 1. The count takes 2.67 s, so 3.5
    // s also covers the completion, which has to cope with a null callback.
    meter->Populate(3, 400, {100, 200, 300}, nullptr);
    world.StepSeconds(3.5f);
    EXPECT_EQ(meter->raisedFlags, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(meter->fillPercent, 1.0f);
}

// The count ticks while it runs, each flag sounds as it goes up, and at the end the flags of the
// stars earned idle: two stars idle flags 0 and 1 even though the score raised all three.
TEST_F(StarMeter, TheCountTicksEachFlagSoundsAndTheEarnedStarsIdle) {
    meter->scoreTickSound = Engine::AudioClip::Register("Finish/ScoreTick", 0.2f);
    meter->flagSound = Engine::AudioClip::Register("Finish/Flag", 0.2f);
    std::vector<UITweenController*> idle;
    // Idle tweens are matched to flags by index, so they are added in flag order.
    for (int i = 0; i < 3; ++i) {
        idle.push_back(Engine::GameObject::Create("Idle")->AddComponent<UITweenController>());
        meter->flagIdleTween.emplace_back(idle.back());
    }
    // The sound player's record is static and outlives a test, so it is cleared before the count
    // starts; otherwise flag sounds from an earlier test would be added to the three expected.
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The 2 is the number of stars earned and is separate from the score: 400 passes all three
    // thresholds and raises three flags, yet two go idle.
    meter->Populate(2, 400, {100, 200, 300}, nullptr);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::IsLooping("Finish/ScoreTick")) << "while the score counts";
    world.StepSeconds(1.75f); // the count of 400 over a last threshold of 300 takes 2.67 s
    EXPECT_FALSE(OrvCore::OrvSoundPlayer::IsLooping("Finish/ScoreTick")) << "the count is over";
    EXPECT_EQ(std::count(OrvCore::OrvSoundPlayer::heardClips().begin(),
                         OrvCore::OrvSoundPlayer::heardClips().end(), "Finish/Flag"),
              3);
    EXPECT_EQ(idle[0]->timesPlayed + idle[1]->timesPlayed + idle[2]->timesPlayed, 0) << "a quarter second on";
    // This brings the total to 3.05 s, past the end of the count at 2.67 s plus the quarter second
    // before the idles start.
    world.StepSeconds(0.3f);
    EXPECT_EQ(idle[0]->timesPlayed, 1);
    EXPECT_EQ(idle[1]->timesPlayed, 1);
    EXPECT_EQ(idle[2]->timesPlayed, 0);
}

// Halfway from 10 to 13 is 11.5, which rounds up to 12. A progress beyond 1 is held at the new
// value, so an overlong frame cannot overshoot.
TEST(LevelUpPanel, ACountUpRoundsUpAlongTheWayAndEndsAtTheNewValue) {
    EXPECT_EQ(ZUUILevelUpDisplay::CountValue(10, 13, 0.5f), 12);
    EXPECT_EQ(ZUUILevelUpDisplay::CountValue(10, 13, 0.0f), 10);
    EXPECT_EQ(ZUUILevelUpDisplay::CountValue(10, 13, 2.0f), 13);
    EXPECT_EQ(ZUUILevelUpDisplay::CountValue(7, 7, 0.3f), 7) << "an unchanged stat stays";
}

TEST(LevelUpPanel, TheSequenceHoldsItsCountsThenEnds) {
    Engine::Testing::World world;
    Engine::GameObject* root = ScreenLayout::Box("LevelUp", nullptr, {0, 0}, {600, 600});
    auto* panel = root->AddComponent<ZUUILevelUpDisplay>();
    // Only the level label is wired up, so the sequence has to run with the other widgets unset.
    panel->levelVal.Reset(
        ScreenLayout::Label(ScreenLayout::Box("Level", root->transform(), {0, 0}, {200, 60}), ""));
    panel->SetInitialValues(nullptr, 3, 40, {});
    panel->PlayLevelUp(5);
    EXPECT_TRUE(panel->isAnimating);
    // After a 0.2 s lead-in come seven counts of 0.25 s (five stats, the level, the rating) with
    // six gaps of 0.1 s, ending at 2.55 s. The 3 s hold then lasts until 5.55 s. This step stops
    // at 5.05 s and the next at 6.05 s, by which time the panel has also deactivated its own
    // object.
    world.StepSeconds(0.2f + 7 * 0.25f + 6 * 0.1f + 2.5f);
    EXPECT_TRUE(panel->isAnimating) << "not before the 3 s hold";
    EXPECT_EQ(panel->levelVal->text(), "5");
    world.StepSeconds(1.0f);
    EXPECT_FALSE(panel->isAnimating);
    EXPECT_FALSE(root->activeSelf());
}

// The level-up's effects: its burst at once, each stat's sheen as that stat starts counting,
// the level's burst before the level counts, and the rating's burst and punch after it.
TEST(LevelUpPanel, ItsBurstsAndSheensPlayAsEachCountStarts) {
    Engine::Testing::World world;
    Engine::GameObject* root = ScreenLayout::Box("LevelUp", nullptr, {0, 0}, {600, 600});
    auto* panel = root->AddComponent<ZUUILevelUpDisplay>();
    const auto burst = [root](const char* name) {
        return Engine::Ref<Engine::ParticleEffect>(
            Engine::GameObject::Create(name, root->transform())->AddComponent<Engine::ParticleEffect>());
    };
    panel->levelUpParticles = burst("LevelUp");
    panel->levelNumberParticles = burst("Level");
    panel->ovrNumberParticles = burst("Rating");
    // One sheen per stat, in the order the stats count.
    for (int i = 0; i < 5; ++i) {
        panel->statSheenParticles.push_back(burst("Sheen"));
    }
    auto* punch = Engine::GameObject::Create("Punch", root->transform())->AddComponent<UITweenController>();
    punch->DisableInput = false;
    panel->punchOVRTween.Reset(punch);
    const auto plays = [](const Engine::Ref<Engine::ParticleEffect>& p) { return p->playCount(); };
    panel->SetInitialValues(nullptr, 3, 40, {});
    panel->PlayLevelUp(5);

    world.StepSeconds(0.1f);
    EXPECT_EQ(plays(panel->levelUpParticles), 0) << "after 0.2 s";
    // Stat i starts at 0.2 + 0.35 * i seconds, so at 0.3 s the first has started and the second
    // waits until 0.55 s.
    world.StepSeconds(0.2f); // 0.3 s: the first stat counts
    EXPECT_EQ(plays(panel->levelUpParticles), 1);
    EXPECT_EQ(plays(panel->statSheenParticles[0]), 1);
    EXPECT_EQ(plays(panel->statSheenParticles[1]), 0);
    world.StepSeconds(1.55f); // 1.85 s: the fifth stat counts, each 0.25 s and 0.1 s apart
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(plays(panel->statSheenParticles[std::size_t(i)]), 1) << i;
    }
    EXPECT_EQ(plays(panel->levelNumberParticles), 0);
    world.StepSeconds(0.6f); // 2.45 s: the level counts
    EXPECT_EQ(plays(panel->levelNumberParticles), 1);
    EXPECT_EQ(plays(panel->ovrNumberParticles), 0);
    EXPECT_EQ(punch->timesPlayed, 0);
    // The rating's count ends at about 2.55 s, and its burst and punch come only then, which is
    // why both were still at 0 at 2.45 s.
    world.StepSeconds(0.55f); // 3.0 s: the rating has counted
    EXPECT_EQ(plays(panel->ovrNumberParticles), 1);
    EXPECT_EQ(punch->timesPlayed, 1);
    EXPECT_TRUE(panel->isAnimating) << "the hold";
}

// IsShowingUnlock has to stay true through the outro, so code that waits on it does not move on
// early. The two steps place the end between 5.0 and 5.2 s.
TEST(UnlockPanel, ItReportsTheUnlockUntilItsOutroEnds) {
    Engine::Testing::World world;
    auto* panel = Engine::GameObject::Create("Unlock")->AddComponent<ZUUIUnlockDIsplay>();
    auto* burst =
        Engine::GameObject::Create("Burst", panel->transform())->AddComponent<Engine::ParticleEffect>();
    panel->unlockParticles.Reset(burst);
    CharacterItem racer;
    panel->ShowUnlock(racer);
    EXPECT_EQ(burst->playCount(), 1) << "the unlock bursts as it shows";
    world.StepSeconds(5.0f);
    EXPECT_TRUE(panel->IsShowingUnlock());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(panel->IsShowingUnlock());
}

TEST(TileMover, ATileLandsWhenItsTimeIsUpAndCallsBackOnce) {
    Engine::Testing::World world;
    Engine::GameObject* tile = ScreenLayout::Box("Tile", nullptr, {0, 0}, {100, 100});
    auto* mover = tile->AddComponent<ZUUIItemTileLerp>();
    int landed = 0;
    // The move lasts 0.5 s, so the steps to 0.4 and 0.6 s fall on either side of the landing.
    mover->InitializeLerp({0, 0}, {300, 400}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 0, 0.5f, [&] { ++landed; });
    mover->StartItemMove();
    world.StepSeconds(0.4f);
    EXPECT_EQ(landed, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(mover->canMove);
    EXPECT_FLOAT_EQ(tile->transform()->localPosition().y, 400.0f);
    // On landing the z scale is 0, which is neither of the two scales passed in.
    EXPECT_FLOAT_EQ(tile->transform()->localScale().z, 0.0f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(landed, 1);
}

// A racer on a three-step curve: level 2 at 100 XP, 3 at 300, 4 (the last) at 600.
class XPTile : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        LoadCharacters(R"([{"ID": "R", "a0": "1", "e8": "G", "g1": "s1"}])");
        // In each row x is the XP needed to leave that level and tx the running total: 100, 100 +
        // 200 = 300, 300 + 300 = 600. Three rows therefore describe four levels. The racer's row
        // names the column s1, so the two tables must agree on that key.
        TableRows::Reload(CharacterLevelDataManager::Instance(),
                          R"([{"lvl": 1, "s1": {"x": 100, "c": 1, "tx": 100, "tc": 1}},
                              {"lvl": 2, "s1": {"x": 200, "c": 1, "tx": 300, "tc": 2}},
                              {"lvl": 3, "s1": {"x": 300, "c": 1, "tx": 600, "tc": 3}}])");
        racer = std::make_shared<CharacterItem>();
        racer->ID = "R";
        racer->Form = Row("R");
        tile = Engine::GameObject::Create("XPTile")->AddComponent<PostMatchDefeatCharacterTileScript>();
    }
    std::shared_ptr<CharacterItem> racer;
    PostMatchDefeatCharacterTileScript* tile = nullptr;
};

TEST_F(XPTile, ARacerAtTheTopOfItsCurveShowsAFullBarInsteadOfReadingPastTheCurve) {
    struct Case {
        int xp;
        int level;
        float fill;
    };
    // The fill is measured within the level: 200 XP is level 2, and (200 - 100) / 200 = 0.5. At
    // 600 the racer enters level 4, which has no row to divide by, so the bar is full there and
    // stays full at 5000.
    const Case cases[] = {{0, 1, 0.0f}, {50, 1, 0.5f}, {200, 2, 0.5f}, {600, 4, 1.0f}, {5000, 4, 1.0f}};
    for (const Case& c : cases) {
        const int level = PostMatchDefeatCharacterTileScript::LevelAt(*racer, c.xp);
        EXPECT_EQ(level, c.level) << c.xp;
        EXPECT_FLOAT_EQ(PostMatchDefeatCharacterTileScript::FillAt(*racer, c.xp, level), c.fill) << c.xp;
    }
    // The tile has no progress label here, so SetProgresses must still set the slider without one.
    tile->SetProgresses(*racer, 5000);
    EXPECT_FLOAT_EQ(tile->sliderValue, 1.0f);
}

TEST_F(XPTile, TheBarCountsUpAndPausesAtEveryLevelItPasses) {
    tile->Populate(racer, 1, 3, 50, 400);
    tile->AnimateExpBar();
    EXPECT_TRUE(tile->isAnimating());
    // The count itself takes 0.5 s and the pauses at levels 2 and 3 take 1 s each; the last 0.2 s
    // is slack.
    world.StepSeconds(0.5f + 2 * 1.0f + 0.2f);
    EXPECT_FALSE(tile->isAnimating());
    EXPECT_EQ(tile->levelUpsShown, 2);
    // 400 XP is 100 into level 3, which needs 300.
    EXPECT_FLOAT_EQ(tile->sliderValue, 1.0f / 3.0f);
}

// A racer whose row caps it at level 3 reads "!!MAX" there, though its curve goes on to level 4;
// below the cap the bar measures the level.
TEST_F(XPTile, ARacerAtItsCapShowsMaxBelowTheTopOfItsCurve) {
    LoadCharacters(R"([{"ID": "R3", "a0": "1", "e8": "G", "g1": "s1", "a7": "3"}])");
    // The racer keeps the ID "R", so the cap is reached through Form, which must point at the new
    // row.
    racer->Form = Row("R3");
    tile->val_Progress = Engine::GameObject::Create("Progress")->AddComponent<Engine::Text>();
    const struct {
        int level, xp;
        const char* text;
        float bar;
    } cases[] = {{2, 150, "50 / 200", 0.25f}, {3, 350, "!!MAX", 1.0f}};
    for (const auto& c : cases) {
        racer->Level = c.level;
        racer->Xp = c.xp;
        tile->SetProgresses(*racer, c.xp);
        EXPECT_EQ(tile->val_Progress->text(), c.text) << c.level;
        EXPECT_FLOAT_EQ(tile->sliderValue, c.bar) << c.level;
    }
}

// A presentation holds the tile for 3 s, counts from the tile's XP to its end in 0.5 s and marks a
// level passed on the way; a later XP update reads from the tile's XP.
TEST_F(XPTile, APresentationWaitsThenCountsToItsEndAndMarksALevelPassed) {
    const struct {
        int end;
        int levelUps;
        const char* progress;
    } cases[] = {{80, 0, "80 / 100"}, {350, 1, "50 / 300"}, {50, 0, "50 / 100"}};
    for (const auto& c : cases) {
        // A new tile for each case keeps levelUpsShown and the label text from carrying over.
        auto* shown = Engine::GameObject::Create("Tile")->AddComponent<PostMatchDefeatCharacterTileScript>();
        shown->val_Progress.Reset(ScreenLayout::Label(ScreenLayout::Box("Progress", shown->transform(), {0, 0}, {200, 40}), "", 20));
        racer->Level = 1;
        racer->Xp = 50;
        shown->Populate(racer, 0, 0);
        shown->StartPresentation(racer, c.end);
        world.StepSeconds(2.9f);
        EXPECT_TRUE(shown->isAnimating()) << c.end;
        EXPECT_EQ(shown->val_Progress->text(), "") << "still waiting: " << c.end;
        // This reaches 3.7 s, past the 3 s wait and the 0.5 s count. A pause at a passed level, as
        // in AnimateExpBar, would still be running here.
        world.StepSeconds(0.8f);
        EXPECT_FALSE(shown->isAnimating()) << c.end;
        EXPECT_EQ(shown->val_Progress->text(), c.progress) << c.end;
        EXPECT_EQ(shown->levelUpsShown, c.levelUps) << c.end;
        EXPECT_FALSE(shown->isLevelingUp) << c.end;
    }
    tile->Populate(racer, 0, 0);
    tile->val_Progress.Reset(ScreenLayout::Label(ScreenLayout::Box("Progress", tile->transform(), {0, 0}, {200, 40}), "", 20));
    // The second argument is a gain, not a total: 50 + 250 = 300. XP exactly on a boundary belongs
    // to the next level, so the bar reads 0 of level 3's 300.
    tile->UpdateXPProgress(racer, 250);
    EXPECT_EQ(tile->val_Progress->text(), "0 / 300") << "50 before and 250 since: the start of level 3";
    // A null racer leaves the label as it was.
    tile->UpdateXPProgress(nullptr, 999);
    EXPECT_EQ(tile->val_Progress->text(), "0 / 300");
}

} // namespace
