// The roster stand's own routines: a finger drag on the shown model turns it, a drag beside it
// does not; the class colour on its sprites; the backgrounds shown one at a time, made once.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/RosterSpinWithMouse.h"
#include "characters/visuals/costume/CostumeControllerRoster.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "VisualsTesting.h"
#include "engine/components/Camera.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "support/TableRows.h"

namespace {

using Engine::Input::BeginTouch;
using Engine::Input::EndTouch;
using Engine::Input::MoveTouch;

// Fixture for the parts of the stand that need no content: a stand, a camera and a model with the
// spin component, without any bundles. The objects belong to the engine's world, and the pointers
// kept here do not own them.
class RosterStand : public ::testing::Test {
protected:
    RosterStand() {
        auto* standObject = Engine::GameObject::Create("RosterStand");
        auto* cameraObject = Engine::GameObject::Create("RosterCamera");
        // The camera stands five units from the model and at height 1, the height of the points
        // the drag test touches.
        cameraObject->transform()->SetPosition({0, 1, -5});
        camera = cameraObject->AddComponent<Engine::Camera>();
        stand = standObject->AddComponent<RosterWorldController>();
        stand->RosterCamera.Reset(camera);
        model = Engine::GameObject::Create("Model", standObject->transform());
        spin = model->AddComponent<RosterSpinWithMouse>();
        // Runs one frame so that the new components are in the world before a test sends its first
        // touch.
        world.Step();
    }

    // The model's turn about the world up axis, in degrees.
    float Yaw() const { return model->transform()->rotation().eulerAngles().y; }
    // Euler angles read from 0 to 360, so a small turn to the negative side shows up as a large
    // angle: 358 becomes -2, while 2 stays 2.
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
    // Projects a world point to the screen and drops its depth. The parameter world hides the
    // fixture's member of the same name inside this method.
    Engine::Vector2 ScreenOf(Engine::Vector3 world) const {
        const Engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    Engine::Testing::World world;
    RosterWorldController* stand = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* model = nullptr;
    RosterSpinWithMouse* spin = nullptr;
};

TEST_F(RosterStand, ADragOnTheModelTurnsItAndOneBesideItDoesNot) {
    const Engine::Vector2 onModel = ScreenOf({0, 1, 0});
    // Touches are picked up by the frame that follows, hence a Step after each change and before
    // each check.
    BeginTouch(1, onModel);
    world.Step();
    EXPECT_TRUE(spin->dragging);
    MoveTouch(1, onModel + Engine::Vector2{14, 0});
    world.Step();
    // 14 pixels to the right at -1 degree per 7 pixels make -2 degrees. The tolerance covers
    // rounding in the rotation.
    EXPECT_NEAR(Signed(Yaw()), -2.0f, 1e-3f) << "-1 degree per 7 pixels to the right";
    // The x offset stays at 14 and y alone moves by 70 pixels. If vertical movement counted at the
    // same rate, the model would turn by another 10 degrees.
    MoveTouch(1, onModel + Engine::Vector2{14, 70});
    world.Step();
    EXPECT_NEAR(Signed(Yaw()), -2.0f, 1e-3f) << "upward movement does not turn it";
    // A frame without movement. The turn follows the movement since the last frame and not the
    // distance from where the finger went down; otherwise the yaw would keep growing here.
    world.Step();
    EXPECT_NEAR(Signed(Yaw()), -2.0f, 1e-3f) << "a resting finger stops the turn";
    EndTouch(1);
    // The release is given two frames before the flag is checked.
    world.Step();
    world.Step();
    EXPECT_FALSE(spin->dragging);

    // Three units to the side of the model. The 70 pixels moved from here would turn the model by
    // 10 degrees if the drag were taken as its own, so an unchanged yaw is a clear result.
    const Engine::Vector2 beside = ScreenOf({3, 1, 0});
    BeginTouch(2, beside);
    world.Step();
    MoveTouch(2, beside + Engine::Vector2{-70, 0});
    world.Step();
    EXPECT_FALSE(spin->dragging);
    EXPECT_NEAR(Signed(Yaw()), -2.0f, 1e-3f) << "a drag that began beside the model";
    EndTouch(2);
    world.Step();
}

TEST_F(RosterStand, ClassColourTintsTheSprites) {
    auto* light = Engine::GameObject::Create("Light")->AddComponent<Engine::SpriteQuad>();
    auto* dark = Engine::GameObject::Create("Dark")->AddComponent<Engine::SpriteQuad>();
    stand->ClassColorSprites.emplace_back(light);
    // An empty entry among the sprites must be skipped: the call below has to get past it without
    // a crash.
    stand->ClassColorSprites.emplace_back(nullptr);
    stand->ClassColorDarkSprites.emplace_back(dark);
    // The alpha passed in, 0.2, is used for neither list. Light sprites take the colour as it is
    // with alpha 0.5; dark ones take half of each colour channel, so red 1 becomes 0.5, with alpha
    // 0.75.
    stand->SetClassColor({1, 0, 0, 0.2f});
    EXPECT_EQ(light->color, (Engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(dark->color, (Engine::Color{0.5f, 0, 0, 0.75f}));
}

// Fixture for switching backgrounds on a stand that has only an environment spawn point. It serves
// the sample gameplay_stand, which has a real backdrop to look at, and a night_court made here
// that is no more than a named template. Tests watch the stand's own dictionary through Shown to
// learn when one has come in.
class RosterStandBackgrounds : public ContentTesting::ContentTest {
protected:
    RosterStandBackgrounds() {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const char* name : {"odb/rosterbg/gameplay_stand", "odb/rosterbg/gameplay_stand_tex.high"}) {
            files[name] = VisualsTesting::SampleBundle(name);
        }
        // This one lies under battlebg and not rosterbg, so the test also covers a background from
        // the other folder.
        files["odb/battlebg/night_court"] = Engine::AssetBundle::Pack(
            "odb/battlebg/night_court", {{"assets/night_court.prefab", Engine::AssetKind::Template,
                                          R"({"name": "night_court"})"}});
        files["odb/battlebg/night_court_tex.high"] =
            ContentTesting::PackTexts("odb/battlebg/night_court_tex.high", {"assets/night.txt"});
        VisualsTesting::ServeOnDemand(content, files);
        auto* env = Engine::GameObject::Create("Environment");
        // A layer given to the environment alone, so a background found on it must have taken it
        // from there.
        env->layer = 9;
        stand = Engine::GameObject::Create("Stand")->AddComponent<RosterWorldController>();
        stand->EnvironmentSpawnPoint.Reset(env->transform());
    }
    Engine::GameObject* Shown(const std::string& name) {
        // Uses find and not the index operator, which would add an empty entry just by asking. The
        // answer is null both when there is no entry and when the entry's object is gone.
        auto it = stand->rosterBGDict.find(name);
        return it == stand->rosterBGDict.end() ? nullptr : it->second.Get();
    }

    ContentTesting::ContentServer content;
    RosterWorldController* stand = nullptr;
};

TEST_F(RosterStandBackgrounds, OneBackgroundIsShownAtATimeAndEachIsMadeOnce) {
    stand->LoadRosterBG("");
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return Shown("gameplay_stand") != nullptr; }));
    Engine::GameObject* standBG = Shown("gameplay_stand");
    // A background hangs under the environment spawn point and takes that object's layer.
    EXPECT_EQ(standBG->transform()->parent(), stand->EnvironmentSpawnPoint.Get());
    EXPECT_EQ(standBG->layer, 9);
    EXPECT_TRUE(standBG->activeSelf());
    // The stand's backdrop hands its two-colour gradient to the gradient shader.
    Engine::Transform* backdrop = standBG->transform()->Find("Backdrop");
    // Asserted, as the renderer is reached through this child.
    ASSERT_TRUE(backdrop);
    auto* renderer = backdrop->gameObject()->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    Engine::MaterialPropertyBlock block;
    // The gradient is set on the renderer's property block and not on its material, so it has to
    // be read back from there.
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_Colors"), 2);
    EXPECT_EQ(block.GetColor("_Color1"), (Engine::Color{0.45f, 0.3f, 0.55f, 1}));
    EXPECT_EQ(block.GetFloat("_ColorTime1"), 1);
    EXPECT_EQ(block.GetFloat("_Fixed"), 0);
    EXPECT_EQ(block.GetFloat("_Angle"), 90);

    stand->LoadRosterBG("night_court");
    // Loading takes frames, and the dictionary entry appears once the background has been made.
    // Only then can the switch from the first to the second be checked.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return Shown("night_court") != nullptr; }));
    EXPECT_FALSE(standBG->activeSelf()) << "switched off, not unloaded";
    EXPECT_TRUE(Shown("night_court")->activeSelf());

    stand->LoadRosterBG("gameplay_stand");
    // No pumping before this check: a background already in the dictionary is switched on within
    // the call, and the same object comes back instead of a second copy.
    EXPECT_EQ(Shown("gameplay_stand"), standBG) << "the one made before, shown at once";
    EXPECT_TRUE(standBG->activeSelf());
    EXPECT_FALSE(Shown("night_court")->activeSelf());
}

// A superstar shown on the stand from its model bundle, then another, then the stand torn down.
class RosterStandShow : public ContentTesting::ContentTest {
protected:
    RosterStandShow() {
        TableRows::Reload(SkinDataManager::Instance(), "[]");
        // A look's a4 is the second half of its model bundle's name and the group's b1 the first
        // half: brawlers and kit give odb/chars/brawlers_kit. The group points to its look through
        // d1.
        TableRows::Reload(SkinVisualDataManager::Instance(),
                          R"([{"a0": "Look_A", "a4": "kit"}, {"a0": "Look_B", "a4": "van"}])");
        // Only group G names a fidget package of its own; H relies on the shared one.
        TableRows::Reload(SSGroupDataManager::Instance(), R"([
            {"ID": "G", "b1": "brawlers", "d1": "Look_A", "fp1": "Fidget_Mine"},
            {"ID": "H", "b1": "brawlers", "d1": "Look_B"}])");
        TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_A", "e8": "G"}, {"ID": "C_B", "e8": "H"}])");
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const char* model : {"kit", "van"}) {
            const std::string bundle = std::string("odb/chars/brawlers_") + model;
            // The template's name shows up again in the tests: a model made from kit is called
            // kit(Clone) before the stand renames it.
            files[bundle] = Engine::AssetBundle::Pack(
                bundle, {{"assets/chars/" + std::string(model) + ".prefab", Engine::AssetKind::Template,
                          std::string(R"({"name": ")") + model + R"(", "children": [{"name": "Body"}]})"}});
            files[bundle + "_tex.high"] = ContentTesting::PackTexts(bundle + "_tex.high", {"assets/" + bundle + ".txt"});
        }
        for (const char* package : {"odb/chars/fidget_mine", "odb/chars/roster_fidget_shared"}) {
            // These bundles arrive but hold a text and no template. The fidget loads can therefore
            // finish, which the tests wait for, without putting any clips on the model.
            files[package] = Engine::AssetBundle::Pack(
                package, {{std::string("assets/") + package + ".txt", Engine::AssetKind::Text, "no template"}});
            files[std::string(package) + "_tex.high"] =
                ContentTesting::PackTexts(std::string(package) + "_tex.high", {std::string("assets/t.txt")});
        }
        VisualsTesting::ServeOnDemand(content, files);

        auto* env = Engine::GameObject::Create("Environment");
        env->layer = 9;
        auto* standObject = Engine::GameObject::Create("RosterStand");
        auto* spawn = Engine::GameObject::Create("CharacterSpawn", standObject->transform());
        stand = standObject->AddComponent<RosterWorldController>();
        stand->EnvironmentSpawnPoint.Reset(env->transform());
        stand->CharacterSpawnPoint.Reset(spawn->transform());
        stand->RosterCamera.Reset(Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>());
        // The costume driver sits on an object of its own and is not handed to the stand here. The
        // tests read its state to see that a load has finished.
        driver = Engine::GameObject::Create("Costumes")->AddComponent<CostumeControllerRoster>();
    }
    ~RosterStandShow() override {
        // Bundles are released before the tables are unloaded, because the looks that hold them
        // are reached through the table.
        for (SkinVisualData* look : SkinVisualDataManager::Instance().GetDatabase()) {
            look->UnloadCachedBundles();
        }
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
    }
    // Builds a superstar wearing the given look. Both ids must be in the tables loaded by the
    // constructor.
    std::shared_ptr<CharacterItem> Superstar(const char* row, const char* look) {
        auto item = std::make_shared<CharacterItem>();
        item->Form = CharacterDataManager::Instance().GetData(row);
        item->EquipedSkinVisual = SkinVisualDataManager::Instance().GetData(look);
        return item;
    }
    SkinVisualData* Look(const char* id) { return SkinVisualDataManager::Instance().GetData(id); }

    ContentTesting::ContentServer content;
    RosterWorldController* stand = nullptr;
    CostumeControllerRoster* driver = nullptr;
};

TEST_F(RosterStandShow, TheCompletionHandlersMeetTheNewModelAndTheOldOneIsGone) {
    auto a = Superstar("C_A", "Look_A");
    std::vector<std::string> seenAtCallback;
    stand->LoadRosterAssets(a, nullptr, BodyThicknessType::Unknown, {}, [&] {
        seenAtCallback.push_back(stand->loadedCharacterModel ? stand->loadedCharacterModel->name : "<none>");
    });
    // The camera is on as soon as the call returns, before any model has come in.
    EXPECT_TRUE(stand->IsRosterCamEnabled());
    EXPECT_EQ(stand->CharacterSpawnPoint->gameObject()->layer, 0) << "hidden while it loads";
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return !seenAtCallback.empty(); }));
    // The name is put together from the slot, -1 here, the instance's own name in brackets and the
    // row's ID: kit(Clone) and C_A give Roster_Slot-1[kit(Clone)]C_A.
    EXPECT_EQ(seenAtCallback, (std::vector<std::string>{"Roster_Slot-1[kit(Clone)]C_A"}))
        << "set up as the superstar's model before the handlers run";
    // Held as a Ref and not as a plain pointer, because a Ref tests false once its object is
    // destroyed, and the check after the next load relies on that.
    Engine::Ref<Engine::GameObject> first = stand->loadedCharacterModel;
    EXPECT_EQ(first->transform()->parent(), stand->CharacterSpawnPoint.Get());
    EXPECT_EQ(first->layer, 9) << "shown on the environment's layer once dressed";
    EXPECT_TRUE(first->GetComponent<RosterSpinWithMouse>());
    EXPECT_EQ(stand->loadedCharacterModelScript.Get(), first->GetComponent<CharacterModelScript>());
    EXPECT_TRUE(driver->isCharacterODBDone);
    // The list is emptied once its handlers have run, so a handler of this load is not called
    // again by the next one.
    EXPECT_TRUE(driver->LoadingRosterDoneCallback.empty());
    // The fidgets finish apart from the model, so they are waited for on their own before another
    // load starts.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return RosterODBManager::Instance()->isDoneLoadingAllAnim(); }));

    int again = 0;
    // Asking again for the shown superstar drops the handler without calling it. A caller must not
    // wait for the callback in this case.
    stand->LoadRosterAssets(a, nullptr, BodyThicknessType::Unknown, {}, [&] { ++again; });
    world.Step();
    EXPECT_EQ(again, 0) << "the superstar already shown: nothing to do";

    auto b = Superstar("C_B", "Look_B");
    stand->LoadRosterAssets(b, nullptr, BodyThicknessType::Unknown, {}, [&] {
        seenAtCallback.push_back(stand->loadedCharacterModel ? stand->loadedCharacterModel->name : "<none>");
    });
    // One frame is enough to remove the old model and release its bundle, well before the new
    // model has to be there.
    world.Step();
    EXPECT_FALSE(first) << "the model shown before is removed";
    EXPECT_FALSE(Look("Look_A")->GetODBPackage(OrvCore::ODBPackageType::CHARACTER)) << "and its bundle released";
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return seenAtCallback.size() == 2; }));
    EXPECT_EQ(seenAtCallback.back(), "Roster_Slot-1[van(Clone)]C_B");
}

// The hub may show a superstar again, or another, or leave, before the model asked for first has
// come in: the stand ends with the models of what was asked last, never a leftover beneath them.
// Each case on a fresh stand, so that the first model is truly still on its way.
// A tear-down is followed by another superstar: its arrival tells when the first one's would have.
enum class BeforeArrival { Another, SameAgainThenAnother, TornDownThenAnother };

class RosterStandOvertaken : public RosterStandShow, public ::testing::WithParamInterface<BeforeArrival> {};

// The first load reports to firstDone and the loads after it to laterDone, so the counts tell
// which of them finished. C_B is asked for last in every case and must be the one model left.
TEST_P(RosterStandOvertaken, AModelStillOnItsWayIsOvertakenOrDroppedNeverLeftBehind) {
    const BeforeArrival what = GetParam();
    auto a = Superstar("C_A", "Look_A");
    int firstDone = 0;
    int laterDone = 0;
    stand->LoadRosterAssets(a, nullptr, BodyThicknessType::Unknown, {}, [&firstDone] { ++firstDone; });
    // Checks the premise of the test: had the model arrived within the call, nothing would be left
    // to overtake.
    ASSERT_EQ(stand->loadedCharacterModel.Get(), nullptr) << "the model is still on its way";
    if (what == BeforeArrival::SameAgainThenAnother) {
        // The repeat reports to laterDone as well, like the load of C_B below. The final count of
        // 1 thus shows that one of the two finished and not both.
        stand->LoadRosterAssets(a, nullptr, BodyThicknessType::Unknown, {}, [&laterDone] { ++laterDone; });
    }
    if (what == BeforeArrival::TornDownThenAnother) {
        stand->UnloadRosterAssets();
        // The stand forgets the superstar at once, although its model has not arrived and there is
        // nothing to destroy yet.
        EXPECT_FALSE(stand->loadedCharacter);
    }
    stand->LoadRosterAssets(Superstar("C_B", "Look_B"), nullptr, BodyThicknessType::Unknown, {},
                            [&laterDone] { ++laterDone; });
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return laterDone > 0; }));
    // Until the first superstar's bundle has come in and been let go, and some frames more.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] {
        return !Look("Look_A")->GetODBPackage(OrvCore::ODBPackageType::CHARACTER);
    })) << "the first superstar's model bundle is let go";
    // Extra frames for anything that would still be created after the bundle was let go.
    world.Step(30);
    std::vector<std::string> models;
    // Goes through the children of the spawn point and not loadedCharacterModel, since a leftover
    // model would hang there without the stand pointing to it.
    for (Engine::Transform* child : stand->CharacterSpawnPoint->children()) {
        models.push_back(child->gameObject()->name);
    }
    EXPECT_EQ(models, std::vector<std::string>{"Roster_Slot-1[van(Clone)]C_B"});
    EXPECT_EQ(firstDone, 0) << "the overtaken load finishes nothing";
    // The counts are read after the extra frames, so a handler that ran late would show up too.
    EXPECT_EQ(laterDone, 1);
}

// Runs the test once per case, each with a newly built fixture.
INSTANTIATE_TEST_SUITE_P(Cases, RosterStandOvertaken,
                         ::testing::Values(BeforeArrival::Another, BeforeArrival::SameAgainThenAnother,
                                           BeforeArrival::TornDownThenAnother));

TEST_F(RosterStandShow, TearingDownKeepsTheSharedFidgetsAndTheBackgrounds) {
    auto a = Superstar("C_A", "Look_A");
    bool shown = false;
    stand->LoadRosterAssets(a, nullptr, BodyThicknessType::Unknown, {}, [&] { shown = true; });
    // Puts something in the costume cache, so that finding it empty after the tear-down means it
    // was cleared.
    CostumeODBManager::Instance()->CacheUniformPackages(std::string("Uniform_Home"), std::string());
    auto* fidgets = RosterODBManager::Instance();
    // The model and the fidgets arrive separately. Both must be in, or the tear-down would meet a
    // load still under way, which is not what this test is about.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return shown && fidgets->isDoneLoadingAllAnim(); }));
    // Two packages are held: the shared one, at index 0, and the superstar's own Fidget_Mine.
    ASSERT_EQ(fidgets->RosterAnimBundleDict.size(), 2u);
    auto shared = fidgets->RosterAnimBundleDict[0].second;
    // Entered by hand, without a load: the test needs only an object that the tear-down could
    // wrongly remove.
    stand->rosterBGDict["gameplay_stand"].Reset(Engine::GameObject::Create("gameplay_stand"));
    Engine::Ref<Engine::GameObject> model = stand->loadedCharacterModel;

    stand->UnloadRosterAssets();
    // The frame lets the removal of the model take effect before the Ref to it is tested.
    world.Step();
    EXPECT_FALSE(model);
    EXPECT_FALSE(stand->loadedCharacter);
    // The look held two packages, the model bundle and its texture variant, and both must be
    // released.
    EXPECT_FALSE(Look("Look_A")->GetODBPackage(OrvCore::ODBPackageType::CHARACTER));
    EXPECT_FALSE(Look("Look_A")->GetODBPackage(OrvCore::ODBPackageType::TEX_VARIANT));
    EXPECT_TRUE(CostumeODBManager::Instance()->Cached.empty());
    // Asserted before indexing. The entry left must be the very one held before, with its bundle
    // still loaded, and not a fresh one put in its place.
    ASSERT_EQ(fidgets->RosterAnimBundleDict.size(), 1u);
    EXPECT_EQ(fidgets->RosterAnimBundleDict[0].second, shared);
    EXPECT_TRUE(shared->odbPackageBundle);
    EXPECT_TRUE(stand->rosterBGDict["gameplay_stand"]) << "backgrounds stay";
    EXPECT_FALSE(stand->IsRosterCamEnabled());
}

} // namespace
