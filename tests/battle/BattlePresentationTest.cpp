// The battle's presentation data: victory rows and their picks, the victory package swapped into a
// fighter's animation controller, animation events, strike sets, props and background waves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ui/AnimationEventDataManager.h"
#include "battle/ui/BattleStageComponents.h"
#include "battle/ui/StrikeAnimPackage.h"
#include "characters/tables/VictoryAnimDataManager.h"
#include "battle/ui/VictoryAnimationPackage.h"
#include "characters/CharacterItem.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "support/TableRows.h"

namespace {

// The tables are singletons shared by all tests, so each test loads the rows it needs. Forced
// random values are global as well and are dropped afterwards, or an unused one would decide a
// pick in a later test.
class VictoryRows : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(SkinVisualDataManager::Instance(), "[]");
        // Victory rows are checked against this table when they load. SS_A and SS_B are the groups
        // that exist here, and a row naming any other group is reported.
        TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "SS_A"}, {"ID": "SS_B"}])");
    }
    void TearDown() override { Engine::Random::ClearForcedValues(); }
    static VictoryAnimDataManager& Table() { return VictoryAnimDataManager::Instance(); }
    Engine::Testing::World world;
};

// The flags are written as a boolean, a string and a number on purpose, as the table has to read
// all three. Two exclusive rows share SS_A, so that file order decides between them, and the tag
// row between them names both groups without being exclusive to either.
constexpr const char* kRows = R"([
    {"ID": "Common_1", "PrefabFileName": "v_common_1"},
    {"ID": "Exclusive_A1", "PrefabFileName": "v_a1", "Exclusive": true, "WrestlerA_GroupID": "SS_A"},
    {"ID": "Tag_AB", "PrefabFileName": "v_tag", "Tag": "true", "WrestlerA_GroupID": "SS_A", "WrestlerB_GroupID": "SS_B"},
    {"ID": "Exclusive_A2", "PrefabFileName": "v_a2", "Exclusive": 1, "WrestlerA_GroupID": "SS_A"},
    {"ID": "Common_2", "PrefabFileName": "v_common_2", "Exclusive": false}
])";

// An empty slot holds a null row and is written as "-", so slots can be compared as plain strings.
std::vector<std::string> Ids(const std::vector<VictoryAnimData*>& rows) {
    std::vector<std::string> out;
    for (const auto* row : rows) {
        out.push_back(row ? row->ID() : "-");
    }
    return out;
}

} // namespace

TEST_F(VictoryRows, CommonAndExclusivePicksFollowFileOrder) {
    // The capture has to exist before the reload, because faults are logged while the rows are
    // read.
    Engine::LogCapture log;
    TableRows::Reload(Table(), kRows);
    EXPECT_FALSE(log.Contains("DATA ERROR"));
    // Common rows are those that are neither exclusive nor for a tag team, so three of the five
    // are left out.
    EXPECT_EQ(Ids(Table().GetVictoryLists()), (std::vector<std::string>{"Common_1", "Common_2"}));

    CharacterItem a;
    a.SSGroupID = "SS_A";
    CharacterItem b;
    b.SSGroupID = "SS_B";
    // The index passed to FindExlusiveVictory chooses a fighter in this group, not a row of the
    // table. Index 1 is the SS_A fighter and gets Exclusive_A1, the first row of that group. Index
    // 0 is the SS_B fighter, whose group appears only in the tag row, so there is nothing to
    // return.
    const std::vector<const CharacterItem*> group{&b, &a, nullptr};
    for (const bool mustMatch : {false, true}) {
        EXPECT_EQ(Table().FindExlusiveVictory(group, mustMatch, 1), Table().GetData("Exclusive_A1"));
    }
    // The text must match the logged message letter by letter, its spelling included.
    EXPECT_TRUE(log.Contains("Looking for these wreslters in victory list SS_A"));
    EXPECT_EQ(Table().FindExlusiveVictory(group, false, 0), nullptr) << "SS_B has no exclusive row";
    // Index 2 is the null entry, 3 is one past the end and -1 lies before the start. Each gives
    // null and no access outside the group.
    for (const int index : {2, 3, -1}) {
        EXPECT_EQ(Table().FindExlusiveVictory(group, false, index), nullptr) << index;
    }
}

TEST_F(VictoryRows, RandomPicksFillOneSlotAndLeaveItWithoutCommonRows) {
    TableRows::Reload(Table(), kRows);
    // The selected slots live in the singleton and survive a reload, so they are emptied first. A
    // reset leaves two null slots, not an empty list.
    Table().ResetRandomVictory();
    EXPECT_EQ(Ids(Table().SelectedVictories), (std::vector<std::string>{"-", "-"}));
    // The values are used in call order, and slot 1 is filled first. With two common rows 0.99
    // lands on the last, so slot 1 gets Common_2, and 0.0 then gives slot 0 Common_1.
    Engine::Random::ForceNextValues({0.99f, 0.0f});
    Table().SetRandomVictory(1);
    Table().SetRandomVictory(0);
    EXPECT_EQ(Ids(Table().SelectedVictories), (std::vector<std::string>{"Common_1", "Common_2"}));
    Table().SetRandomVictory(2); // no such slot
    EXPECT_EQ(Table().SelectedVictories.size(), 2u);

    // This table has an exclusive row but no common one, so there is nothing to draw from. The
    // slots still point at rows from before the reload, and reading their IDs below relies on
    // those rows staying alive.
    TableRows::Reload(
        Table(),
        R"([{"ID": "Only", "PrefabFileName": "v", "Exclusive": true, "WrestlerA_GroupID": "SS_A"}])");
    Table().SetRandomVictory(0);
    EXPECT_EQ(Ids(Table().SelectedVictories), (std::vector<std::string>{"Common_1", "Common_2"}))
        << "without common victories the slot keeps what it had";
    Table().ResetRandomVictory();
    EXPECT_EQ(Ids(Table().SelectedVictories), (std::vector<std::string>{"-", "-"}));
}

// Every faulty row is loaded alone, so it is row 0 in the message and nothing else in the table
// could be picked in its place.
TEST_F(VictoryRows, RowsAMatchCannotPlayAreReportedByRowAndNeverPicked) {
    struct Case {
        const char* row;
        const char* fault;
    } cases[] = {
        {R"({"ID": "NoPackage"})", "[NoPackage]: no PrefabFileName"},
        {R"({"ID": "NoOwner", "PrefabFileName": "v", "Exclusive": true})",
         "[NoOwner]: an exclusive victory names no"},
        {R"({"ID": "HalfTag", "PrefabFileName": "v", "Tag": true, "WrestlerA_GroupID": "SS_A"})",
         "[HalfTag]: a tag victory"},
        {R"({"ID": "Ghost", "PrefabFileName": "v", "Exclusive": true, "WrestlerA_GroupID": "SS_X"})",
         "[Ghost]: superstar group SS_X does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Engine::LogCapture log;
        TableRows::Reload(Table(), std::string("[") + c.row + "]");
        EXPECT_TRUE(log.Contains("DATA ERROR: Blueprints/db_VictoryAnim.json row 0 "));
        EXPECT_TRUE(log.Contains(c.fault));
        EXPECT_TRUE(Table().GetVictoryLists().empty());
        CharacterItem a;
        // The fighter belongs to the very group the Ghost row names. The lookup would therefore
        // find that row if it were merely reported and not also kept out of the picks.
        a.SSGroupID = "SS_X";
        EXPECT_EQ(Table().FindExlusiveVictory({&a}, false, 0), nullptr);
    }
}

// The Hit row mixes spellings: an index given as the string "2", and flags given as true, "true"
// and 1. All of them must reach the typed fields without a fault being logged.
TEST(AnimationEventRows, FieldsReadWithTheirDefaultsAndFaultsNameTheRow) {
    Engine::Testing::World world;
    AnimationEventDataManager& table = AnimationEventDataManager::Instance();
    Engine::LogCapture log;
    TableRows::Reload(
        table, R"([{"ID": "Hit", "IDIndex": 3, "SoundIndex": "2", "VFXIndex": 1, "VFXBoneName": "hand_r",
                                   "DamagePercent": 42.5, "FacialAnim": "Grin", "AnimFinished": true,
                                   "RopeFadeEnabled": "true", "PropDisabled": 1, "SuspendCamera": true,
                                   "SkipAnim": true, "SkipRing": true},
                                  {"ID": "Plain"}])");
    EXPECT_FALSE(log.Contains("DATA ERROR"));
    const AnimationEventData* hit = table.GetData("Hit");
    EXPECT_EQ(hit->IDIndex, 3);
    EXPECT_EQ(hit->SoundIndex, 2);
    EXPECT_EQ(hit->VFXIndex, 1);
    EXPECT_EQ(hit->VFXBoneName, "hand_r");
    EXPECT_FLOAT_EQ(hit->DamagePercent, 42.5f);
    EXPECT_EQ(hit->FacialAnim, "Grin");
    EXPECT_TRUE(hit->AnimFinished && hit->RopeFadeEnabled && hit->PropDisabled && hit->SuspendCamera &&
                hit->SkipAnim && hit->SkipRing);
    // These two flags are missing from the row, so they must stay false although their
    // counterparts are set.
    EXPECT_FALSE(hit->RopeFadeDisabled || hit->PropEnabled);
    const AnimationEventData* plain = table.GetData("Plain");
    // The Plain row gives nothing but its ID. Indexes then default to -1, which keeps "not given"
    // apart from index 0, while the damage is 0 and the flags are false.
    EXPECT_EQ(plain->IDIndex, -1);
    EXPECT_EQ(plain->SoundIndex, -1);
    EXPECT_EQ(plain->VFXIndex, -1);
    EXPECT_FLOAT_EQ(plain->DamagePercent, 0.0f);
    EXPECT_FALSE(plain->AnimFinished);

    // The faults are a damage percent of 140, a sound index of -4, a VFX index with no bone name
    // beside it, and a prop that is both enabled and disabled.
    for (const char* bad : {R"({"ID": "Over", "DamagePercent": 140})", R"({"ID": "Over", "SoundIndex": -4})",
                            R"({"ID": "Over", "VFXIndex": 2})",
                            R"({"ID": "Over", "PropEnabled": true, "PropDisabled": true})"}) {
        SCOPED_TRACE(bad);
        Engine::LogCapture badLog;
        // A good row goes in front so that the bad one is row 1. The message must count rows from
        // 0 and name the faulty row, not simply the first.
        TableRows::Reload(table, std::string(R"([{"ID": "Fine"}, )") + bad + "]");
        EXPECT_TRUE(badLog.Contains("DATA ERROR: Blueprints/db_AnimationEvent.json row 1 [Over]"));
    }
}

// The package sets a victory and a camera clip but no rope clip. Loading must write the first two
// over the placeholders of slot 1 and remove the old rope override, so that no clip of an earlier
// package remains.
TEST(VictoryPackage, PlaceholdersOfTheSlotTakeThePackageClipsAndTheRopeLosesItsOverride) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("Fighter");
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->baseClips = {"Gen_Victory_Dummy_01", "Gen_Victory_Cam_Dummy_01", "Gen_Victory_Rope_Dummy_01",
                           "Idle_1", "Gen_Victory_Dummy_02"};
    animator->OverrideClip("Gen_Victory_Rope_Dummy_01", "rope_old");
    animator->OverrideClip("Idle_1", "idle_kept");
    auto* package = Engine::GameObject::Create("Pkg")->AddComponent<VictoryAnimationPackage>();
    package->Victory = "win_pose";
    package->Camera_Normal = "win_cam";
    // A mapped name stops before the slot digit. For slot 1 the "1" is taken out of the animator's
    // clip name, so "Gen_Victory_Cam_Dummy_01" becomes "Gen_Victory_Cam_Dummy_0" and matches. An
    // unknown field gives an empty name.
    EXPECT_EQ(VictoryAnimationPackage::GetMappedClipName("Camera_Normal"), "Gen_Victory_Cam_Dummy_0");
    EXPECT_EQ(VictoryAnimationPackage::GetMappedClipName("Nothing"), "");

    package->LoadAnimationPackage(*animator, 1, false);
    EXPECT_TRUE(package->initDone);
    const auto& overrides = animator->clipOverrides();
    EXPECT_EQ(overrides.at("Gen_Victory_Dummy_01"), "win_pose");
    EXPECT_EQ(overrides.at("Gen_Victory_Cam_Dummy_01"), "win_cam");
    EXPECT_FALSE(overrides.contains("Gen_Victory_Rope_Dummy_01"));
    EXPECT_EQ(overrides.at("Idle_1"), "idle_kept") << "other clips are not listed";
    EXPECT_FALSE(overrides.contains("Gen_Victory_Dummy_02"))
        << "\"1\" removed leaves \"Gen_Victory_Dummy_02\"";
}

TEST(VictoryPackage, ExcludingTheTagAPlaceholderAppliesNothing) {
    Engine::Testing::World world;
    auto* animator = Engine::GameObject::Create("Fighter")->AddComponent<Engine::Animator>();
    // These names carry no slot digit. Slot 5 has nothing to take out of them, so they match the
    // mapped names as they are.
    animator->baseClips = {"Gen_Victory_Dummy_0", "Gen_Victory_Tag_A_Face_Dummy_0"};
    auto* package = Engine::GameObject::Create("Pkg")->AddComponent<VictoryAnimationPackage>();
    package->Victory = "win_pose";
    package->LoadAnimationPackage(*animator, 5, true);
    // With the last argument true, the tag placeholder among the base clips stops the whole load:
    // even the plain victory clip gets no override. The same package then loads normally with
    // false, so the refused call leaves it usable.
    EXPECT_TRUE(animator->clipOverrides().empty());
    package->LoadAnimationPackage(*animator, 5, false);
    EXPECT_EQ(animator->clipOverrides().at("Gen_Victory_Dummy_0"), "win_pose");
}

TEST(StrikeSets, VariationCountsFollowTheHighestCameraClipOfEachTier) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("Pkg");
    // The clips are filled in while the object is inactive, so they are all in place when it is
    // activated.
    go->SetActive(false);
    auto* package = go->AddComponent<StrikeAnimPackage>();
    package->Strike_Cam.T01_02.P1 = "cam_1_2";
    package->Strike_Cam.T02_04.P1 = "cam_2_4";
    package->Strike_Cam.T02_02.P2 = "only_p2";
    package->Strike_Cam.T03_03.P1 = "cam_3_3";
    package->Strike_Cam.T04_02.P2 = "p2_does_not_count";
    go->SetActive(true);
    // A tier's count is its highest variation with a P1 camera clip, and gaps below do not lower
    // it: T02_04 alone gives tier 2 a count of 4. P2 clips are ignored, so tier 4 falls back to 1,
    // the count of a tier without any.
    EXPECT_EQ(package->GetComboVariationCount(), (std::array<int, 4>{2, 4, 3, 1}));
}

TEST(StrikeSets, ExclusionsMatchTheIdlePositionTheirTypeStandsFor) {
    Engine::Testing::World world;
    StrikeExclusionScript& script =
        *Engine::GameObject::Create("Model")->AddComponent<StrikeExclusionScript>();
    EXPECT_FALSE(script.isVarInExclusionList(1, 1, 0)) << "empty list";
    // Each entry names a tier, a variation and the kind of idle position in which that pair is
    // ruled out.
    script.exclusion_list = {{"corner_1_2", 1, 2, exclusion_type::corner},
                             {"ground_2_1", 2, 1, exclusion_type::ground},
                             {"stand_3_1", 3, 1, exclusion_type::stand}};
    // The cases walk the edges of the idle ranges: stand matches 0 and 1, corner 2 and 3, ground 4
    // and above, while -1 does not match the corner entry. Tier and variation must fit too, so 3,
    // 2 at idle 0 is allowed although 3, 1 is not.
    struct Case {
        int tier, var, idle;
        bool excluded;
    } cases[] = {{1, 2, 2, true}, {1, 2, 3, true},  {1, 2, 1, false}, {1, 2, -1, false}, {2, 1, 4, true},
                 {2, 1, 9, true}, {2, 1, 3, false}, {3, 1, 0, true},  {3, 1, 1, true},   {3, 2, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(script.isVarInExclusionList(c.tier, c.var, c.idle), c.excluded)
            << c.tier << c.var << c.idle;
    }
    EXPECT_TRUE(script.isExclusionListFull(9, 9, 0));
    EXPECT_EQ(script.ProcessExclusionList(1, 2, 2), 2);
}

TEST(StageProps, FlipsScaleAndTurnOnlyWhereTheirAxisAndRotationAskIt) {
    Engine::Testing::World world;
    auto* props = Engine::GameObject::Create("Props")->AddComponent<PropOptionScript>();
    auto* a = Engine::GameObject::Create("A");
    // The scale starts at 2 to show that flipping multiplies: 2 * -1 gives -2, where merely
    // setting the axis would give -1.
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = Engine::GameObject::Create("B");
    auto* c = Engine::GameObject::Create("C");
    props->FlipObjects = {a};
    props->FlipAxis = {-1, 1, 1};
    props->Flip();
    EXPECT_EQ(a->transform()->localScale(), (Engine::Vector3{-2, 2, 2}));
    // No rotation was asked for, so the flip must not turn the object.
    EXPECT_EQ(a->transform()->localEulerAngles(), Engine::Vector3::zero());

    // Each entry has its own scale axis and rotation, and either can be left out. The first object
    // turns by 90 degrees but keeps its scale, since multiplying by a zero axis would flatten it
    // to nothing. The second is mirrored in z and given no turn.
    props->Prop_List = {{b, Engine::Vector3::zero(), Engine::Vector3{0, 90, 0}},
                        {c, Engine::Vector3{1, 1, -1}, {}}};
    props->FlipIndividual();
    EXPECT_EQ(b->transform()->localScale(), Engine::Vector3::one()) << "a zero axis is skipped";
    EXPECT_NEAR(b->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(c->transform()->localScale(), (Engine::Vector3{1, 1, -1}));
}

TEST(StageProps, EffectsFollowTheNearestDisplaySwitchAbove) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Stage");
    // The outer switch is off and the inner one on. The prop under Inner has both above it and
    // must obey the nearer, while the prop directly under Stage sees just the outer one.
    root->AddComponent<PropVfxDisplay>()->displayVfx = false;
    auto* inner = Engine::GameObject::Create("Inner", root->transform());
    inner->AddComponent<PropVfxDisplay>()->displayVfx = true;
    auto* shown = Engine::GameObject::Create("Shown");
    // Each effect starts in the state opposite to the one expected, so the test fails if the
    // switch is never applied.
    shown->SetActive(false);
    auto* hidden = Engine::GameObject::Create("Hidden");
    Engine::GameObject::Create("Prop", inner->transform())->AddComponent<PropVfxObject>()->propVfx = {shown};
    Engine::GameObject::Create("Prop2", root->transform())->AddComponent<PropVfxObject>()->propVfx = {hidden};
    world.Step(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
}

TEST(BackgroundWaves, OneWaveOfSpawnPointsShowsAtATime) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("BG");
    // The waves are added while the object is inactive, because activating it shows the cameras of
    // wave 0 and hides those of the others. With an empty list there would be nothing to switch.
    go->SetActive(false);
    auto* model = go->AddComponent<DovBattleBGModel>();
    std::vector<Engine::GameObject*> cams, spawns;
    for (int wave = 0; wave < 3; ++wave) {
        cams.push_back(Engine::GameObject::Create("Cam" + std::to_string(wave), go->transform()));
        spawns.push_back(Engine::GameObject::Create("Wave" + std::to_string(wave), go->transform()));
        Engine::GameObject::Create("Prop", spawns.back()->transform());
        model->WavePoints.push_back({{cams.back()->transform()}, spawns.back()});
    }
    go->SetActive(true);
    EXPECT_TRUE(cams[0]->activeSelf());
    EXPECT_FALSE(cams[1]->activeSelf());
    EXPECT_FALSE(cams[2]->activeSelf());
    model->WaveStart(1);
    // The argument is the wave now starting, and the wave before it is the one that ends: 1 turns
    // off the camera of wave 0. For 0 there is no earlier index, and the call must do nothing.
    model->PrevWaveEnd(1);
    EXPECT_FALSE(cams[0]->activeSelf());
    EXPECT_TRUE(cams[1]->activeSelf());
    model->PrevWaveEnd(0); // nothing before the first wave

    model->HideInactiveWaves(1);
    EXPECT_FALSE(spawns[0]->activeSelf());
    EXPECT_TRUE(spawns[1]->activeSelf());
    // For the coming wave the check is on the prop below the spawn point, as its children have to
    // be hidden too.
    EXPECT_FALSE(spawns[2]->transform()->GetChild(0)->gameObject()->activeSelf());
    model->ShowComingWaveProps(2);
    EXPECT_TRUE(spawns[2]->activeSelf());
    EXPECT_EQ(model->GetWaveSpawnPoint(2), spawns[2]);
    // There are three waves, so 3 is the first index past the end. Such lookups return null, which
    // callers have to check for.
    EXPECT_EQ(model->GetWaveSpawnPoint(3), nullptr);
    EXPECT_EQ(model->GetCameraPositionObjects(7), nullptr);
    // The model's own object is passed in as the parent here. Switching it off along with its
    // children would stop the model itself.
    model->ShowChildren(go, false);
    EXPECT_TRUE(go->activeSelf()) << "the model's own object stays";
}

TEST(StrikeSets, AModelTakesTheExclusionListOnItsObject) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("Model");
    // Both components are added before activation, so the model can find the exclusion script on
    // its own object when it wakes. Nothing in the test assigns the reference by hand.
    go->SetActive(false);
    auto* exclusions = go->AddComponent<StrikeExclusionScript>();
    auto* model = go->AddComponent<WrestlerModel>();
    go->SetActive(true);
    EXPECT_EQ(model->exclusionScript.Get(), exclusions);
}
