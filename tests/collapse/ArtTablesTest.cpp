// The board's art tables with their range rules, and the goal icon's picture for each kind of
// goal; the power charge meter as a counter icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/EffectTemplates.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvSpring.h"
#include "core/SceneFlowManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LevelTime.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {

using GXProto::BattleGoalIcon;
using GXProto::GemType;
using GXProto::GXGameGoal;
using GXProto::SharedSpritesHolderGX;
using Style = GXProto::PZGameBlock::IconGemSpriteType;

// A missing sprite reads as the word none, so a table case can hold a plain string for both
// outcomes and a failed check prints a name instead of a pointer.
std::string NameOf(const std::shared_ptr<Engine::Sprite>& sprite) { return sprite ? sprite->name : "none"; }

// Counts every error captured so far, not just those since the last check. A test that checks
// twice must either expect the running total or call Clear on the capture in between.
int Errors(const Engine::LogCapture& log) { return log.Count(Engine::LogType::Error); }

// The sample content's effect rows reach the tables the blocks read, and each effect removes
// itself after its lifetime.
TEST(SharedSprites, TheSampleEffectRowsFillTheGemPieceAndCombineTables) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    // The capture starts after the holder exists, so anything logged while the holder is being set
    // up stays out of the error count. Only what the filling reports is measured.
    Engine::LogCapture log;
    GXProto::FillBoardEffectRows(*holder,
                                 Engine::Files::ReadAllText(QUILLFEN_SOURCE_DIR "/data/content/Prefabs/board_effects.json"));
    EXPECT_EQ(Errors(log), 0);
    using PET = GXProto::GXGameBlock::PowerEffectType;
    const auto name = [](const Engine::Ref<Engine::GameObject>& go) { return go ? go->name : std::string("none"); };
    EXPECT_EQ(name(holder->GetGemVfx(GemType::Red).destroyVfx), "GemBurst");
    EXPECT_EQ(name(holder->GetGemVfx(GemType::Red).convertVfx), "none");
    EXPECT_EQ(name(holder->GetGemVfx(GemType::Power_ClearBlue).destroyVfx), "ColourBurst");
    EXPECT_EQ(name(holder->GetPowerEffectVfx(int(PET::ClearArea3x3))->destroyVfx), "AreaBurst");
    EXPECT_EQ(name(holder->GetPowerEffectVfx(int(PET::ClearVertical))->convertVfx), "PieceSpark");
    // This check stops the test on null because the next line reads through the pointer. A combine
    // lookup gives null for a type without a row, while a row without an effect gives an entry
    // whose prefab is empty, as ClearCross3x3 shows below.
    ASSERT_NE(holder->GetPowerEffectCombineVfxPrefab(int(PET::ClearCross)), nullptr);
    EXPECT_EQ(name(holder->GetPowerEffectCombineVfxPrefab(int(PET::ClearCross))->vfxPrefab), "CombineRockets");
    EXPECT_EQ(name(holder->GetPowerEffectCombineVfxPrefab(int(PET::ClearCross3x3))->vfxPrefab), "none")
        << "an area piece with lines merges with no effect";
    // The lifetime is tested on a copy, and the table keeps its template. The reference turns
    // false once its object is destroyed, so it can be asked safely after the steps: at 0.45
    // seconds the copy still lives, and at 0.55 it is past its half second and gone.
    Engine::Ref<Engine::GameObject> burst = Engine::Instantiate(holder->GetGemVfx(GemType::Red).destroyVfx.Get());
    world.StepSeconds(0.45f);
    EXPECT_TRUE(burst);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(burst) << "gone after its half second";

    // The area burst ripples the screen with the ripple's defaults, and says so; a second burst
    // during the ripple stands aside. Only the area burst ripples.
    EXPECT_EQ(holder->GetGemVfx(GemType::Red).destroyVfx->GetComponent<GXProto::GemBombDistortVFX>(), nullptr);
    const Engine::GameObject* area = holder->GetPowerEffectVfx(int(PET::ClearArea3x3))->destroyVfx.Get();
    const auto* distort = area->GetComponent<GXProto::GemBombDistortVFX>();
    ASSERT_NE(distort, nullptr);
    EXPECT_FLOAT_EQ(distort->Duration, 0.4f);
    EXPECT_FLOAT_EQ(distort->RadialIntensity, 0.06f);
    EXPECT_FLOAT_EQ(distort->IntensityOverDuration.Evaluate(0.5f), 1.0f);
    // Shader values are reached through static calls and not through the test's world, so they are
    // cleared before the ripple and again at the end. Otherwise values set by one test could still
    // be there for the next.
    Engine::ShaderValues::Clear();
    std::vector<std::string> lines;
    // The callback writes into the local list by reference, so it has to be unsubscribed before
    // the list goes out of scope. The token returned here is what identifies it for that.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    // The order of steps makes the three expected lines. The first copy gets one step to start its
    // ripple, the second arrives while those 0.4 seconds still run and is skipped, and the last
    // 0.5 seconds outlast the ripple. A skipped burst logs no end, so there is one end line for
    // two bursts.
    Engine::Instantiate(area);
    world.Step();
    Engine::Instantiate(area);
    world.StepSeconds(0.5f);
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(lines, (std::vector<std::string>{"board level gembomb start source=0.00,0.00", "board level gembomb skipped",
                                               "board level gembomb end"}));
    Engine::ShaderValues::Clear();
}

// Bad rows are dropped one at a time: the good Green row sits after two bad ones and is still
// taken. Text that can't be read as a record at all costs a single error and leaves the tables as
// they were.
TEST(SharedSprites, AnEffectRowNamingNoKnownKindOrEffectIsLeftOutAndReported) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    Engine::LogCapture log;
    GXProto::FillBoardEffectRows(*holder, R"({"templates": [{"name": "Pop", "lifetime": 0.2}],
        "gems": [{"gemType": "Mauve", "destroy": "Pop"}, {"gemType": "Blue", "destroy": "Fizz"},
                 {"gemType": "Green", "destroy": "Pop"}],
        "powerEffects": [{"powerEffectType": "None", "destroy": "Pop"}],
        "combines": [{"powerEffectType": "ClearBoard"}]})");
    EXPECT_EQ(Errors(log), 4) << "the unknown colour, the unknown effect, the type None, the combine without one";
    EXPECT_FALSE(holder->GetGemVfx(GemType::Blue).destroyVfx);
    ASSERT_TRUE(holder->GetGemVfx(GemType::Green).destroyVfx);
    EXPECT_EQ(holder->GetGemVfx(GemType::Green).destroyVfx->name, "Pop");
    // Resets the count, so the next check expects 1 for the unreadable text and not 5 with the
    // four row errors included.
    log.Clear();
    GXProto::FillBoardEffectRows(*holder, "not a record");
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(holder->GetGemVfx(GemType::Green).destroyVfx) << "nothing taken away";
}

// The sample content gives the clears their art: a trigger prop for each kind of line and area
// clear (the area's with its own wait), the colour clear's spin for each colour piece, the board
// clear's rainbow spin (particles that a clear stops, and a fade it takes away) and burst, and the
// row sweeper's effect, keyed by its trigger script's row, with the moving part the sweep follows.
TEST(SharedSprites, TheSampleEffectRowsGiveTheClearsTheirPropsSpinsRainbowAndSweep) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    Engine::LogCapture log;
    GXProto::FillBoardEffectRows(
        *holder, Engine::Files::ReadAllText(QUILLFEN_SOURCE_DIR "/data/content/Prefabs/board_effects.json"));
    EXPECT_EQ(Errors(log), 0);
    using PET = GXProto::GXGameBlock::PowerEffectType;
    const auto name = [](const Engine::GameObject* go) { return go ? go->name : std::string("none"); };
    struct Prop {
        PET type;
        const char* want;
    };
    // Several types share one template, so the lookup is checked per type and not per prop.
    // ClearBoard is listed to show that a type without a trigger row gives null, which the name
    // helper turns into none.
    for (const Prop& p : {Prop{PET::ClearVertical, "LineProp"}, Prop{PET::ClearHorizontal, "LineProp"},
                          Prop{PET::ClearCross, "CrossProp"}, Prop{PET::ClearCross3x3, "CrossProp"},
                          Prop{PET::ClearArea3x3, "AreaProp"}, Prop{PET::ClearArea5x5, "AreaProp"},
                          Prop{PET::ClearBoard, "none"}}) {
        EXPECT_EQ(name(holder->GetPowerEffectTriggerPrefab(int(p.type))), p.want) << int(p.type);
    }
    // The second argument is the wait to use when the prop brings none. The area prop has its own
    // 0.4, which wins over the 1 passed in; the line prop below has none and gives the 1 back.
    EXPECT_FLOAT_EQ(GXProto::BattleVFXController::GetPropTimer(
                        holder->GetPowerEffectTriggerPrefab(int(PET::ClearArea3x3)), 1),
                    0.4f);
    EXPECT_FLOAT_EQ(GXProto::BattleVFXController::GetPropTimer(
                        holder->GetPowerEffectTriggerPrefab(int(PET::ClearVertical)), 1),
                    1.0f)
        << "a line prop has no wait of its own";
    for (GemType colour : {GemType::Power_ClearRed, GemType::Power_ClearBlue, GemType::Power_ClearGreen,
                           GemType::Power_ClearYellow, GemType::Power_ClearPurple}) {
        const Engine::GameObject* spin = holder->GetColorClearSpinVfx(colour);
        EXPECT_EQ(name(spin), "ColourSpin");
        // The name check above doesn't stop the test when it fails, so the spin may be null here.
        // The conditional turns that into a second failed check instead of a crash, and the loop
        // goes on to the other colours.
        EXPECT_NE(spin ? spin->GetComponent<GXProto::ParticleFinisher>() : nullptr, nullptr)
            << "its particles stay";
    }
    EXPECT_EQ(name(holder->GetColorClearSpinVfx(GemType::Red)), "none") << "a plain gem has no spin";
    ASSERT_TRUE(holder->rainbowSpinVfx);
    EXPECT_NE(holder->rainbowSpinVfx->GetComponent<GXProto::ParticleFinisher>(), nullptr);
    EXPECT_NE(holder->rainbowSpinVfx->transform()->Find("FadeBG"), nullptr);
    EXPECT_EQ(name(holder->rainbowDestroyVfx.Get()), "RainbowBurst");
    ASSERT_TRUE(holder->colorClearSound);
    EXPECT_EQ(holder->colorClearSound->name, "SFX_GX_ColourClearSpin") << "the colour spin's sound";

    const Engine::GameObject* sweep = holder->GetPowerupVfxPrefab("ConsumableTriggerScript_DestroyRow");
    ASSERT_NE(sweep, nullptr);
    EXPECT_NE(sweep->transform()->Find("Broom/Bone_Root/Bone_Broom"), nullptr)
        << "the part the row's sweep follows";
    // The key is the trigger script row the sample row sweeper uses.
    const std::string scripts =
        Engine::Files::ReadAllText(QUILLFEN_SOURCE_DIR "/data/blueprints/db_ConsumableTriggerScript.json");
    // This is a plain text search and not a parse, so it also depends on the spacing of the data
    // file: one space between the colon and the value. Renaming the row in only one of the two
    // files makes the test fail, which is the point of reading both.
    EXPECT_NE(scripts.find("\"ID\": \"ConsumableTriggerScript_DestroyRow\""), std::string::npos);
}

// The level's holder takes the sample content's two flights: the goals' trail with its streak and
// landing, and the colour clear's beam, whose edge pieces stretch over the distance between its
// ends and whose spark sits at the far one.
TEST(SharedSprites, TheLevelsHolderTakesTheSampleTrailSetsAndTheBeamSpansItsEnds) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    GXProto::GXGame::BuildBoardScene(12, false);
    // The test makes no holder itself; it relies on the scene built above to provide one. The
    // check comes before the instance is fetched, so a scene without a holder stops the test here.
    ASSERT_TRUE(SharedSpritesHolderGX::HasInstance());
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::Instance();
    ASSERT_TRUE(holder->defaultTrailVFXSet);
    ASSERT_TRUE(holder->BlenderTrailSet);
    const auto name = [](const Engine::Ref<Engine::GameObject>& go) {
        return go ? go->name : std::string("none");
    };
    struct Flight {
        // A reference into the holder's set, not a copy. It stays valid through the loop because
        // the holder's shared pointers, checked just above, keep both sets alive.
        const GXProto::TrailVFXSet& set;
        const char *trail, *flow, *dest;
        float flyTime;
    };
    for (const Flight& f :
         {Flight{*holder->defaultTrailVFXSet, "GoalTrail", "none", "GoalLanding", 0.5f},
          Flight{*holder->BlenderTrailSet, "BlenderTrail", "BlenderBeam", "BlenderLanding", 1.0f}}) {
        EXPECT_EQ(name(f.set.TrailVFX), f.trail);
        EXPECT_EQ(name(f.set.ConstantFlowVFX), f.flow) << f.trail;
        EXPECT_EQ(name(f.set.DestVFX), f.dest) << f.trail;
        EXPECT_FLOAT_EQ(f.set.FlyTime, f.flyTime) << f.trail;
        // The trail may be empty if the name check above failed, so it is tested before its
        // component is read. The assertion that follows then ends the test with the trail's name
        // in the message.
        const auto* streak = f.set.TrailVFX ? f.set.TrailVFX->GetComponent<Engine::TrailEmitter>() : nullptr;
        ASSERT_NE(streak, nullptr) << f.trail << " leaves a streak";
        ASSERT_TRUE(streak->sharedMaterial);
        EXPECT_TRUE(streak->sharedMaterial->HasProperty("_TintColor")) << "its landing fades it out";
    }

    auto* effects = GXProto::BattleVFXController::Instance();
    // Shares the holder's own set, so the parameters written next change the set the level uses
    // and not a private copy. The goal's flight at the end of the test uses the other set and
    // isn't affected.
    const std::shared_ptr<GXProto::TrailVFXSet> beamSet = holder->BlenderTrailSet;
    // The two ends differ only in x, from 10 to 310, which makes the distance 300. The edge radius
    // below follows from it: half of 300 is 150, less 20 gives 130. Changing either end means
    // working out the expected sizes again.
    beamSet->SetTrailParam({10, 0, 0}, {310, 0, 0}, 1.0f, -0.2f, {1, 0, 0, 1}, true);
    effects->StartRoutine(effects->ElectricityFlowSetup(beamSet));
    world.Step();
    const Engine::GameObject* beam = nullptr;
    // The beam is found by searching under the particle canvas, since the routine hands back no
    // object here. The name is compared only at its start, so a suffix on the instantiated copy's
    // name does no harm.
    for (const Engine::Transform* t :
         ParticleCanvasController::Instance()->GetComponentsInChildren<Engine::Transform>(true)) {
        if (t->gameObject()->name.rfind("BlenderBeam", 0) == 0) {
            beam = t->gameObject();
        }
    }
    ASSERT_NE(beam, nullptr) << "the beam is on the particle canvas";
    EXPECT_TRUE(beam->activeSelf());
    // The edges are counted because the checks inside the loop would pass unnoticed if no system
    // had an edge shape. The count of two proves that they really ran, once for each edge piece.
    int edges = 0;
    for (const Engine::ParticleEffect* system : beam->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        if (system->shape.shapeType == Engine::ParticleEffect::ShapeModule::Shape::SingleSidedEdge) {
            ++edges;
            EXPECT_FLOAT_EQ(system->shape.radius, 130) << "half of 300, less 20";
            EXPECT_FLOAT_EQ(system->shape.radiusSpeedMax, 225);
            EXPECT_FLOAT_EQ(system->transform()->localPosition().z, 290);
            EXPECT_TRUE(system->gameObject()->activeSelf());
        }
    }
    EXPECT_EQ(edges, 2);
    const Engine::Transform* spark = beam->transform()->Find("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_FLOAT_EQ(spark->localPosition().x, 20) << "the end piece sits at the far end";

    // A goal's copy rides the default trail's streak.
    Engine::GameObject* copy = Engine::GameObject::Create("GemCopy");
    // The goal's copy becomes a child of the returned trail object, so moving the trail carries
    // the copy with it and the streak is drawn along the same path.
    const Engine::GameObject* trail =
        effects->PlaySingleTrail(holder->defaultTrailVFXSet, copy, false, true, {0, 0, 0});
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(copy->transform()->parent(), trail->transform());
    EXPECT_NE(trail->GetComponent<Engine::TrailEmitter>(), nullptr);
    // Looks for the name of the section instead of expecting no errors at all, so other messages
    // logged while the whole level scene is built don't decide this test.
    EXPECT_FALSE(log.Contains("trailSets")) << "every sample row is known";
}

// A trail set row naming no set of the holder, an unknown template or an unknown curve is left out
// and reported; a known one takes every flight setting it gives.
TEST(SharedSprites, ATrailSetRowTakesItsSettingsOrIsLeftOut) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    Engine::LogCapture log;
    // Both rows for BlenderTrailSet name a valid set and fail on something else, the first on its
    // template and the second on its curve. The set must still be empty afterwards, which shows
    // that a row is checked as a whole before any of it reaches the holder.
    GXProto::FillBoardEffectRows(*holder, R"({"templates": [{"name": "Streak", "trail": true}],
        "trailSets": [{"set": "SidewaysSet", "trail": "Streak"}, {"set": "BlenderTrailSet", "trail": "Fizz"},
                      {"set": "BlenderTrailSet", "curveType": "Wobbly"},
                      {"set": "defaultTrailVFXSet", "trail": "Streak", "flyTime": 0.8, "flySpeed": 200,
                       "curveAmount": 0.3, "curveType": "Sine", "curveHeight": 0.7, "spinSpeed": 360,
                       "scaleValues": [1, 2, 0.5], "useTrailColor": false, "trailColor": [0.5, 0.25, 1, 1]}]})");
    EXPECT_EQ(Errors(log), 3) << "the unknown set, the unknown template, the unknown curve";
    EXPECT_FALSE(holder->BlenderTrailSet);
    ASSERT_TRUE(holder->defaultTrailVFXSet);
    const GXProto::TrailVFXSet& set = *holder->defaultTrailVFXSet;
    ASSERT_TRUE(set.TrailVFX);
    EXPECT_EQ(set.TrailVFX->name, "Streak");
    // The good row gives no landing effect, and that isn't an error: the field just stays empty.
    EXPECT_FALSE(set.DestVFX);
    EXPECT_FLOAT_EQ(set.FlyTime, 0.8f);
    EXPECT_FLOAT_EQ(set.FlySpeed, 200);
    EXPECT_FLOAT_EQ(set.CurveAmount, 0.3f);
    EXPECT_EQ(set.curveType, GXProto::TrailVFXSet::CurveType::Sine);
    EXPECT_FLOAT_EQ(set.CurveHeight, 0.7f);
    EXPECT_FLOAT_EQ(set.SpinSpeed, 360);
    EXPECT_EQ(set.scaleValues, (std::vector<float>{1, 2, 0.5f}));
    EXPECT_FALSE(set.useTrailColor);
    EXPECT_EQ(set.TrailColor, Engine::Color(0.5f, 0.25f, 1, 1));
}

// Rows of the clears' tables that name no known kind or effect are left out and reported, and leave
// what the holder had.
TEST(SharedSprites, AClearsEffectRowNamingNoKnownKindOrEffectIsLeftOut) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    // Stands in the rainbow slot before the rows are read. The rainbow row names an unknown
    // effect, so finding this same object there at the end shows that a failed row doesn't empty
    // its slot.
    Engine::Ref<Engine::GameObject> kept(Engine::GameObject::Create("KeptRainbow"));
    holder->rainbowSpinVfx = kept;
    Engine::LogCapture log;
    GXProto::FillBoardEffectRows(*holder, R"({"templates": [{"name": "PartedPop", "parts": ["A/B", "A/C"]}],
        "triggers": [{"powerEffectType": "ClearSideways", "effect": "PartedPop"}, {"powerEffectType": "ClearCross"},
                     {"powerEffectType": "ClearVertical", "effect": "PartedPop"}],
        "colorClearSpins": [{"gemType": "Power_ClearRed", "effect": "Fizz"}],
        "boosts": [{"effect": "PartedPop"}, {"triggerScript": "T_Row", "effect": "PartedPop"}],
        "rainbowSpin": "Fizz"})");
    EXPECT_EQ(Errors(log), 5)
        << "the unknown kind, the prop without one, the unknown spin, the boost without a "
           "script, the unknown rainbow";
    using PET = GXProto::GXGameBlock::PowerEffectType;
    EXPECT_EQ(holder->GetPowerEffectTriggerPrefab(int(PET::ClearCross)), nullptr);
    const Engine::GameObject* pop = holder->GetPowerEffectTriggerPrefab(int(PET::ClearVertical));
    ASSERT_NE(pop, nullptr);
    EXPECT_NE(pop->transform()->Find("A/B"), nullptr);
    EXPECT_NE(pop->transform()->Find("A/C"), nullptr) << "parts share their path's objects";
    // Both paths begin with A, so the template has one child A holding B and C. Two children here
    // would mean that each path had built its own A.
    EXPECT_EQ(pop->transform()->childCount(), 1);
    EXPECT_EQ(holder->GetColorClearSpinVfx(GemType::Power_ClearRed), nullptr);
    // The boost row and the trigger row name the same template and yield the same pointer, so rows
    // refer to the one template object and don't each make their own. A change to it would show in
    // every table that names it.
    EXPECT_EQ(holder->GetPowerupVfxPrefab("T_Row"), pop);
    EXPECT_EQ(holder->rainbowSpinVfx, kept);
}

TEST(SharedSprites, LookUpsFollowTheirRowsAndTheirRangeRules) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    struct Case {
        std::shared_ptr<Engine::Sprite> got;
        std::string want;
    };
    // Must come before the cases, because the lookups run while the array is being built. With
    // this style table empty, the LineClear icon for Red falls back to the plain icon table, while
    // the AreaClear table is still filled and gives its own picture.
    holder->GemSpritesIcon_LineClear.clear();
    const Case cases[] = {
        {holder->GetGemSprite(GemType::Blue), "GX_Gem_2"},
        {holder->GetGemSprite(GemType::None), "GX_Gem_6"},  // every other type falls on row 6
        {holder->GetIconGemSprite(GemType::Red, Style::LineClear), "GX_GemIcon_1"},  // empty style table
        {holder->GetIconGemSprite(GemType::Red, Style::AreaClear), "GX_GemIconAreaClear_1"},
        {holder->GetIconGemSprite(GemType::Power_ClearLine, Style::None), "GX_GemIcon_20"},
        {holder->GetObjectiveSprite(GemType::Chest), "GX_Objective_18"},
        {holder->GetObjectiveSprite(GXProto::ObstacleType(2)), "GX_ObstacleObjective_2"},
        {holder->GetObjectiveSprite(GXProto::ObstacleType::Invalid), "none"},
        {holder->GetObjectiveSpriteForTile("NoSuchTile"), "none"},
        {holder->GetPowerupIcon("Consumables_DestroyTile"), "none"},  // nothing fills the map
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(c.got), c.want);
    }
    // The three calls mark out the range: -1 lies below it, 9 is the last valid row and 10 is the
    // first past the end. Out of range gives null, so callers have to test the result before
    // reading it.
    EXPECT_EQ(holder->GetPowerEffectVfx(-1), nullptr);
    EXPECT_NE(holder->GetPowerEffectVfx(9), nullptr);
    EXPECT_EQ(holder->GetPowerEffectVfx(10), nullptr);
    EXPECT_EQ(holder->GetPowerEffectCombineVfxPrefab(0), nullptr);
    EXPECT_EQ(holder->GetObstaclePrefab(GXProto::ObstacleType::Invalid), nullptr);

    Engine::GameObject* first = Engine::GameObject::Create("First");
    Engine::GameObject* second = Engine::GameObject::Create("Second");
    // Two rows get the same id on purpose. The first one wins, so the order of rows matters, and a
    // later row can't override an earlier one.
    holder->BoostVfxs = {{"DestroyTile", first}, {"DestroyTile", second}};
    EXPECT_EQ(holder->GetPowerupVfxPrefab("DestroyTile"), first) << "the first of equal ids";
    EXPECT_EQ(holder->GetPowerupVfxPrefab("destroytile"), nullptr) << "ids match exactly";
}

TEST(SharedSprites, ATableTooShortGivesNoneAndIsReportedOnce) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    // Keeps rows 0 to 2, so Red on row 1 is still found while Purple and Yellow lie past the end.
    // Two misses in the same table give one error, which keeps a short table from filling the log.
    holder->GemIcons.resize(3);
    holder->GemVfx.clear();
    Engine::LogCapture log;
    EXPECT_EQ(holder->GetGemSprite(GemType::Red), holder->GemIcons[1]);
    EXPECT_EQ(holder->GetGemSprite(GemType::Purple), nullptr);
    EXPECT_EQ(holder->GetGemSprite(GemType::Yellow), nullptr);
    EXPECT_EQ(Errors(log), 1) << "one line for the table";
    // With its table empty this lookup still returns an entry that can be read, only with no
    // effects in it. That differs from the power effect lookup, which returns null outside its
    // range.
    EXPECT_FALSE(holder->GetGemVfx(GemType::Red).destroyVfx);
    EXPECT_EQ(Errors(log), 2) << "and one for the next";
    // A value far beyond the named gems is not treated as out of range: it falls on row 6, the row
    // for every other type. Only when the table itself is too short does the lookup give null.
    EXPECT_EQ(holder->GetObjectiveSprite(GemType(1 << 30)), holder->gemObjectiveSprites[6]);
    holder->gemObjectiveSprites.clear();
    EXPECT_EQ(holder->GetObjectiveSprite(GemType::Red), nullptr);
    EXPECT_EQ(Errors(log), 2) << "a goal picture past its table is plain none";
}

// A goal icon wired up by hand, with its own world, board and sprite holder. The world is a
// member, so the scene lives as long as the fixture, and the pointers only borrow objects from it.
// They must not be used after the fixture is gone.
struct PicturedIcon {
    PicturedIcon() {
        board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
        holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
        Engine::GameObject* object = Engine::GameObject::Create("GoalIcon");
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        Engine::GameObject* pictureObject = Engine::GameObject::Create("Picture", object->transform());
        // The frame is taller than it is wide, 50 by 70, so a square picture is limited by the
        // width. The fitting check at the end of the goal test depends on these numbers.
        pictureObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({50, 70});
        picture = pictureObject->AddComponent<Engine::Image>();
        label = Engine::GameObject::Create("Quantity", object->transform())->AddComponent<Engine::Text>();
        // The object is switched off before the icon is added and on again only when label,
        // picture and spring are set. Whatever the icon does on becoming active then finds its
        // fields filled.
        object->SetActive(false);
        icon = object->AddComponent<BattleGoalIcon>();
        icon->quantity = label;
        icon->clearPiecesImage = picture;
        icon->ySpring = object->AddComponent<OrvCore::OrvSpring>();
        object->SetActive(true);
    }
    Engine::Testing::World world;
    GXProto::GXGameBoard* board = nullptr;
    SharedSpritesHolderGX* holder = nullptr;
    BattleGoalIcon* icon = nullptr;
    Engine::Image* picture = nullptr;
    Engine::Text* label = nullptr;
};

TEST(GoalIcons, EachKindOfGoalShowsItsPictureOrHidesIt) {
    struct Case {
        const char* what;
        GXGameGoal::GoalInfo goal;
        std::string sprite;  // "none": the picture hides
        bool label;
    };
    auto goal = [](GXGameGoal::GoalType type) {
        GXGameGoal::GoalInfo g;
        g.goalType = type;
        return g;
    };
    GXGameGoal::GoalInfo red = goal(GXGameGoal::GoalType::ClearPieces);
    red.gemType = GemType::Red;
    red.gemCount = 6;
    // Most cases are copies of a goal that works with one thing changed, so a hidden picture or
    // label can be put down to that change. This one keeps the count of 6 and takes its picture
    // from the obstacle table, row 3.
    GXGameGoal::GoalInfo crate = red;
    crate.gemType = GemType::Obstacle;
    crate.obstacleType = GXProto::ObstacleType(3);
    GXGameGoal::GoalInfo noGem = red;
    noGem.gemType = GemType::None;
    GXGameGoal::GoalInfo zero = red;
    zero.gemCount = 0;
    GXGameGoal::GoalInfo score = goal(GXGameGoal::GoalType::ScorePoints);
    score.scoreType = GXGameGoal::ScoreType::Score;
    score.score = 500;
    GXGameGoal::GoalInfo lowScore = score;
    lowScore.score = 0;
    GXGameGoal::GoalInfo lines = goal(GXGameGoal::GoalType::UsePowerPieces);
    lines.powerPieceType = GXGameGoal::PowerPieceType::LineClear;
    // The picture of a power piece goal follows the gem colour: Blue gives objective row 2, though
    // the piece type is LineClear.
    lines.gemType = GemType::Blue;
    lines.powerPieceCount = 2;
    GXGameGoal::GoalInfo tile = goal(GXGameGoal::GoalType::ClearTiles);
    // A tile without a picture hides only the picture. The label stays, since the count of 2 is
    // still a valid goal, and no error is logged.
    tile.tileName = "NoSuchTile";
    tile.tileCount = 2;
    const Case cases[] = {
        {"red gems", red, "GX_Objective_1", true},
        {"an obstacle", crate, "GX_ObstacleObjective_3", true},
        {"no gem type", noGem, "none", false},
        {"no count", zero, "none", false},
        {"score", score, "none", true},
        {"a score below 1", lowScore, "none", false},
        {"line pieces", lines, "GX_Objective_2", true},
        {"a missing tile", tile, "none", true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh icon, so a picture or label hidden by one goal can't carry over
        // into the next. The capture starts after it, which leaves messages from the set-up out of
        // the count.
        PicturedIcon p;
        Engine::LogCapture log;
        p.icon->UpdateIcon(c.goal, true);
        // The sprite is read only when the picture is active, because a hidden picture may still
        // hold one. An active picture with no sprite reads as none too.
        const bool shown = p.picture->gameObject()->activeSelf();
        EXPECT_EQ(shown ? NameOf(p.picture->sprite()) : std::string("none"), c.sprite) << c.what;
        EXPECT_EQ(p.label->gameObject()->activeSelf(), c.label) << c.what;
        EXPECT_EQ(Errors(log), 0) << c.what;
    }
    PicturedIcon p;
    p.icon->UpdateIcon(red, true);
    const Engine::Rect fitted = p.picture->rectTransform()->rect();
    EXPECT_FLOAT_EQ(fitted.height, 50) << "a square picture fits the width of a tall frame";
    EXPECT_FLOAT_EQ(fitted.width, 50);
    // The same icon goes from a gem goal to a score goal, so the label has to be written anew. A
    // score shows its name and its value on two lines.
    p.icon->UpdateIcon(score, true);
    EXPECT_EQ(p.label->text(), "Score\n500");
}

TEST(GoalIcons, ThePowerChargeMeterFliesToItsIconAndLeavesShownChargeOut) {
    Engine::Testing::World world;
    auto* meter = Engine::GameObject::Create("Meter")->AddComponent<GXProto::BattlePowerChargeMeter>();
    EXPECT_EQ(meter->GetIconTransform(), nullptr) << "no icon, no destination of its own";
    // Without an icon the meter answers with its own position, so a flight still has somewhere to
    // end. Once the icon is set below, the icon's position takes over.
    EXPECT_EQ(meter->GetIconPosition(), meter->transform()->position());
    Engine::GameObject* iconObject = Engine::GameObject::Create("Icon", meter->transform());
    iconObject->transform()->SetPosition({40, 60, 0});
    meter->icon = iconObject->AddComponent<Engine::Image>();
    EXPECT_EQ(meter->GetIconPosition(), (Engine::Vector3{40, 60, 0}));
    for (int i = 0; i < 3; ++i) {
        meter->AddDelayedDestroyingObj(Engine::GameObject::Create("Charge"), false);
    }
    // Three charges are on their way and two are already shown, so 3 less 2 leaves 1 still to wait
    // for. Without the subtraction the two shown charges would be counted twice.
    meter->AddDisplayOnlyCharge(2);
    EXPECT_EQ(meter->GetDelayCount(0, 0, true), 1);
}

// The icon has its canvas as soon as it is added, before Init is called. The canvas therefore has
// to be on the parent first, and calling Init again must not lose it.
TEST(GoalIcons, WithoutATopPanelAnIconTakesTheCanvasAboveIt) {
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("HudCanvas");
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    Engine::GameObject* object = Engine::GameObject::Create("GoalIcon", root->transform());
    object->AddComponent<Engine::RectTransform>();
    auto* icon = object->AddComponent<BattleGoalIcon>();
    EXPECT_EQ(icon->canvas(), canvas);
    icon->Init();
    EXPECT_EQ(icon->canvas(), canvas) << "set up again, still its own canvas";
}

// Over a level the icons draw on the top panel's canvas, where flights end; in the front end
// each keeps the canvas it sits on.
TEST(GoalIcons, OutsideTheFrontEndAnIconTakesTheTopPanelsCanvas) {
    for (const bool frontEnd : {false, true}) {
        // A new world for each pass, so the scene, panel and canvases of the first pass can't be
        // found by the second.
        Engine::Testing::World world;
        world.AddScene("FrontEndScene", nullptr);
        world.AddScene("BattleScene", nullptr);
        world.LoadSceneNow(frontEnd ? "FrontEndScene" : "BattleScene");
        // The expectations below follow from this answer, so the pass stops here if the scene
        // loaded isn't recognised as front end or battle.
        ASSERT_EQ(OrvCore::SceneFlowManager::Instance()->InFrontEnd(), frontEnd);
        Engine::GameObject* panelRoot = Engine::GameObject::Create("PanelCanvas");
        panelRoot->AddComponent<Engine::RectTransform>();
        auto* panelCanvas = panelRoot->AddComponent<Engine::Canvas>();
        // The panel is made before the icon because the icon's canvas is read right after it is
        // added. The panel's canvas is not above the icon, so getting it back shows that the icon
        // went to the panel and not up its own parents.
        Engine::GameObject::Create("BattleTopPanel", panelRoot->transform())
            ->AddComponent<GXProto::BattleTopPanel>();
        Engine::GameObject* root = Engine::GameObject::Create("OwnCanvas");
        root->AddComponent<Engine::RectTransform>();
        auto* own = root->AddComponent<Engine::Canvas>();
        Engine::GameObject* object = Engine::GameObject::Create("GoalIcon", root->transform());
        object->AddComponent<Engine::RectTransform>();
        auto* icon = object->AddComponent<BattleGoalIcon>();
        EXPECT_EQ(icon->canvas(), frontEnd ? own : panelCanvas) << frontEnd;
        // The item counter sits on the same object as the icon and follows the same rule, so both
        // are expected to end on the same canvas in each pass.
        auto* counter = object->AddComponent<GXProto::BattleItemCounter>();
        EXPECT_EQ(counter->canvas(), frontEnd ? own : panelCanvas) << frontEnd;
    }
}

} // namespace
