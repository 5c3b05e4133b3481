// The developer's content viewers: camera cycling, framing, the load report, the track list's
// prompt, the keyboard camera and the compression panel's exact choice.
#include <gtest/gtest.h>

#include "characters/CharacterItem.h"
#include "characters/visuals/RosterWorldController.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/PackageBundle.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/DeveloperMenu.h"
#include "home/viewers/BGViewer.h"
#include "home/viewers/ViewerScenes.h"
#include "home/viewers/ViewerTools.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/ZUBatchController.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// Builds one viewer object that carries the world and the preview camera, with a track parent and
// three debug cameras below it. Tests call the world's button handlers directly and read the
// outcome from the objects; actions counts how often the world reported a finished action.
class ContentViewers : public ::testing::Test {
protected:
    void SetUp() override {
        viewer = Engine::GameObject::Create("Viewer");
        world = viewer->AddComponent<BGViewer::BGViewerWorld>();
        previewCamera = viewer->AddComponent<CharacterViewerCamera>();
        world->trackParent.Reset(Engine::GameObject::Create("Tracks", viewer->transform())->transform());
        world->onActionDone = [this] { ++actions; };
        for (int i = 0; i < 3; ++i) {
            auto* camera = Engine::GameObject::Create("Cam" + std::to_string(i), viewer->transform());
            world->debugCameras.emplace_back(camera->AddComponent<Engine::VirtualCamera>());
        }
        // One frame passes before a test body runs, so the tests call components that have already
        // been through a frame.
        frames.Step();
    }
    // Key state belongs to Input and not to the world, so keys a test leaves pressed would still
    // be down in the next one.
    void TearDown() override { Engine::Input::ResetInput(); }

    std::vector<bool> ActiveCameras() const {
        std::vector<bool> active;
        for (const auto& camera : world->debugCameras) {
            active.push_back(camera->gameObject()->activeSelf());
        }
        return active;
    }
    // A null parent means the track parent. The x is local, so positions add up below a moved
    // parent, and the renderer makes the piece count for framing and for the report.
    Engine::GameObject* AddToTrack(const std::string& name, float x, Engine::Transform* parent = nullptr) {
        auto* object = Engine::GameObject::Create(name, parent ? parent : world->trackParent.Get());
        object->transform()->SetLocalPosition({x, 0, 0});
        object->AddComponent<Engine::MeshRenderer>();
        return object;
    }

    // As a member it exists before SetUp creates the first object.
    Engine::Testing::World frames;
    Engine::GameObject* viewer = nullptr;
    BGViewer::BGViewerWorld* world = nullptr;
    CharacterViewerCamera* previewCamera = nullptr;
    int actions = 0;
};

} // namespace

// The index starts before the first camera, so the first press shows camera 0 and the fourth wraps
// round to it again.
TEST_F(ContentViewers, CameraButtonCyclesAndUnloadingStartsOverAtTheFirst) {
    world->bgViewerCamera.Reset(previewCamera);
    const std::vector<std::vector<bool>> expected{
        {true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}};
    for (const auto& want : expected) {
        world->OnToggleCamPressed();
        EXPECT_EQ(ActiveCameras(), want);
    }
    // The preview camera has to follow the switch, or the keyboard would go on moving a camera
    // that is no longer shown.
    EXPECT_EQ(previewCamera->currentVcam.Get(), world->debugCameras[0].Get());
    // Leaves the cycle in the middle on purpose: without the reset the next press after unloading
    // would show camera 2 and not camera 0.
    world->OnToggleCamPressed(); // camera 1
    AddToTrack("Road", 0);
    world->OnUnloadBGPressed();
    EXPECT_EQ(world->currentCamIdx, -1);
    EXPECT_EQ(world->trackParent->childCount(), 0);
    // Five camera presses came before this, so a count of 1 also shows that switching cameras
    // reports nothing.
    EXPECT_EQ(actions, 1);
    world->OnToggleCamPressed();
    EXPECT_EQ(ActiveCameras(), (std::vector<bool>{true, false, false}));
    // Nothing loaded: unloading again does nothing and reports nothing.
    world->OnUnloadBGPressed();
    EXPECT_EQ(actions, 1);
}

// The pieces stand at x = -25, 0, 40 and a hidden one at 90. Framing takes the lowest and the
// highest active x, -25 and 40, in that order; the piece at 0 lies between them and the hidden one
// is passed over.
TEST_F(ContentViewers, FramingTakesTheOuterMeshesAndTheReportCountsWhatIsLoaded) {
    auto* track = AddToTrack("Track", 0);
    AddToTrack("propnode_tree", 40, track->transform());
    AddToTrack("propnode_rock", -25, track->transform());
    AddToTrack("Hidden", 90, track->transform())->SetActive(false);
    auto* group = Engine::GameObject::Create("Group")->AddComponent<Engine::TargetGroup>();
    world->targetGroup.Reset(group);
    world->RegisterToTargetGroup();
    ASSERT_EQ(group->members.size(), 2u);
    EXPECT_EQ(group->members[0].target->gameObject()->name, "propnode_rock");
    EXPECT_EQ(group->members[1].target->gameObject()->name, "propnode_tree");
    EXPECT_EQ(group->members[0].radius, 0.0f);

    world->trackName = "Loop";
    world->trackPropName = "LoopProps";
    world->charName = "Racer_1";
    const std::string report = world->GetResultString();
    // The time is measured and differs from run to run, so the test pins the text before it and
    // the text after it.
    EXPECT_TRUE(report.starts_with("Track Name : Loop\nProp Name : LoopProps\nchar Name : Racer_1\n"
                                   "Time took to popupate : "))
        << report;
    // The renderer count takes in the hidden piece, which framing skipped: Track, tree, rock and
    // Hidden make 4. Props are the two objects named propnode_.
    EXPECT_TRUE(report.ends_with("\ntotal renderer Count : [4]\nprop populated : [2]\n")) << report;
}

TEST_F(ContentViewers, TrackListPromptLoadsNothing) {
    auto* panel = Engine::GameObject::Create("Panel")->AddComponent<BGViewer::BGViewerUI>();
    // Choice 0 is the prompt, so choice n stands for entry n - 1. With one entry, 1 is the last
    // valid choice and 2 is already past the end. The entry is split at the slash into track name
    // and prop name.
    panel->ViewerBGList = {"Loop/LoopProps"};
    world->trackName = "Before";
    panel->OnBGLoadValueChanged(0);
    panel->OnBGLoadValueChanged(2); // past the list
    EXPECT_EQ(world->trackName, "Before");
    panel->OnBGLoadValueChanged(1);
    EXPECT_EQ(world->trackName, "Loop");
    EXPECT_EQ(world->trackPropName, "LoopProps");
}

// A track chosen from the list becomes the list's choice without the choice being told again, and
// the panel's buttons reach the world.
TEST_F(ContentViewers, AChosenTrackStaysChosenAndThePanelsButtonsReachTheWorld) {
    // The panel is never handed the world in this test, yet its handlers change it, which shows
    // that it finds the open world itself.
    Engine::GameObject* root = ScreenLayout::ScreenRoot("ViewerPanel");
    auto* panel = root->AddComponent<BGViewer::BGViewerUI>();
    DebugMenuDropdown* tracks = DeveloperMenu::MakeDropdown("Tracks", root->transform());
    panel->BGDropdown.Reset(tracks);
    panel->ViewerBGList = {"Loop/LoopProps", "Hill/HillProps"};
    // The dropdown holds the prompt as well, so its indexes run one ahead of ViewerBGList:
    // "Hill/HillProps" is 2 here and 1 there.
    tracks->Init("Tracks", {BGViewer::BGViewerUI::kPrompt, "Loop/LoopProps", "Hill/HillProps"}, 0);
    int told = 0;
    tracks->onSelect.Subscribe([&](int) { ++told; });
    panel->OnBGLoadValueChanged(2);
    EXPECT_EQ(world->trackName, "Hill");
    EXPECT_EQ(world->trackPropName, "HillProps");
    EXPECT_EQ(tracks->selectionIdx(), 2);
    EXPECT_EQ(tracks->selectionText(), "Hill/HillProps");
    // Had setting the selection notified the subscribers, a handler that loads the chosen track
    // could be entered again by its own update.
    EXPECT_EQ(told, 0);

    panel->OnToggleCamPressed();
    panel->OnToggleCamPressed();
    EXPECT_EQ(ActiveCameras(), (std::vector<bool>{false, true, false}));
    AddToTrack("Piece", 0);
    panel->OnUnloadBGPressed();
    // Camera 1 was showing, so without the reset this press would go on to camera 2.
    panel->OnToggleCamPressed();
    EXPECT_EQ(ActiveCameras(), (std::vector<bool>{true, false, false}))
        << "unloading starts the cameras over";
}

// Four steps of 0.25 s make one second, in which the camera goes about 3 units along each axis.
// The right arrow lowers x, the up arrow raises y, and W and S held together cancel out in z.
TEST_F(ContentViewers, KeyboardCameraMovesAtItsSpeedAndKeysAddUp) {
    // The keys move the preview camera's current virtual camera, so one has to be chosen before
    // any key can have an effect.
    previewCamera->SetCurrentVcam(world->debugCameras[0].Get());
    Engine::Input::PressKey(Engine::KeyCode::RightArrow);
    Engine::Input::PressKey(Engine::KeyCode::UpArrow);
    Engine::Input::PressKey(Engine::KeyCode::W);
    Engine::Input::PressKey(Engine::KeyCode::S);
    frames.StepSeconds(1.0f, 0.25f);
    const Engine::Vector3 at = world->debugCameras[0]->transform()->localPosition();
    // At 3 units a second one step is 0.75, so a tolerance of 0.8 allows for one step more or
    // less. In z the two keys cancel in any number of steps, so that check can be tight.
    EXPECT_NEAR(at.x, -3.0f, 0.8f);
    EXPECT_NEAR(at.y, 3.0f, 0.8f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

// The comparison is case-sensitive, and a name that matches nothing hides all three pictures.
TEST_F(ContentViewers, CompressionPanelMatchesTheNameExactly) {
    auto* tester = Engine::GameObject::Create("Compression")->AddComponent<DebugCompressionTester>();
    tester->bg32.Reset(Engine::GameObject::Create("32"));
    tester->bgAstc.Reset(Engine::GameObject::Create("ASTC"));
    tester->bgEtc2.Reset(Engine::GameObject::Create("ETC2"));
    const auto shown = [&] {
        return std::vector<bool>{tester->bg32->activeSelf(), tester->bgAstc->activeSelf(),
                                 tester->bgEtc2->activeSelf()};
    };
    tester->ShowDebugTexture("ASTC");
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // ASTC is showing at this point, so the result also proves that an unmatched name switches off
    // the picture shown before.
    tester->ShowDebugTexture("astc");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    tester->ShowDebugTexture("32");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

// The looks exclude one another. Turning one on starts again from the material the stand had, not
// from what the previous look left on the renderer, and turning the last one off gives back that
// very material.
TEST(CharacterViewerMipmapTest, EachLookStartsFromTheStandsOwnMaterials) {
    Engine::Testing::World frames;
    auto* standObject = Engine::GameObject::Create("Stand");
    auto* stand = standObject->AddComponent<RosterWorldController>();
    stand->CharacterSpawnPoint.Reset(
        Engine::GameObject::Create("Spawn", standObject->transform())->transform());
    auto* body = Engine::GameObject::Create("Body", stand->CharacterSpawnPoint.Get());
    auto* renderer = body->AddComponent<Engine::MeshRenderer>();
    auto shader = Engine::Shader::Register("ViewerTest/Lit");
    // The looks are read back through this property below, so the test shader has to declare it.
    shader->properties = {"_MainTex"};
    auto own = std::make_shared<Engine::Material>(shader);
    renderer->SetSharedMaterial(own);

    auto* viewer =
        Engine::GameObject::Create("Mipmap")->AddComponent<CharacterViewer::CharacterViewerMipmap>();
    viewer->m_WireframeMaterial = std::make_shared<Engine::Material>(shader);
    viewer->m_ExampleMaterial = std::make_shared<Engine::Material>(shader);
    viewer->m_GreyTex = std::make_shared<Engine::Texture>();
    viewer->m_ColMipMaps = {Engine::Color::white(), Engine::Color::black()};
    // The viewer builds its mipmap picture in this frame. The test never sets m_MipmapVisTex, and
    // the checks on it below rely on it being there.
    frames.Step();

    viewer->OnToggleWireframePressed(true);
    // The wireframe is laid over the model as a second material, so the stand's own one stays in
    // slot 0.
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials[0], own);
    EXPECT_EQ(renderer->sharedMaterials[1], viewer->m_WireframeMaterial);
    // The grey look replaces the wireframe: one grey copy of the stand's own material.
    viewer->OnToggleGreyPressed(true);
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    // The material is shared, so writing the grey texture into it would change everything that
    // uses it. The look therefore has to work on a copy.
    EXPECT_NE(renderer->sharedMaterials[0], own);
    EXPECT_EQ(renderer->sharedMaterials[0]->GetTexture("_MainTex"), viewer->m_GreyTex);
    EXPECT_EQ(own->GetTexture("_MainTex"), nullptr) << "the stand's own material is left as it was";
    viewer->OnToggleMipmapPressed(true);
    EXPECT_EQ(renderer->sharedMaterials[0]->GetTexture("_MainTex"), viewer->m_MipmapVisTex);
    EXPECT_EQ(viewer->m_MipmapVisTex->width, 4096);
    viewer->OnToggleMipmapPressed(false);
    // Shared pointers compare by address, so an equal-looking copy would fail here; the original
    // material itself must be back.
    EXPECT_EQ(renderer->sharedMaterials, std::vector<std::shared_ptr<Engine::Material>>{own});
}

// The loose-texture browser: a tile for the placeholder picture first, then one per bundle whose
// name holds the path, named without its loose-texture folder and its high-resolution mark.
TEST(DebugODLBrowser, TilesListTheMatchingBundlesAfterThePlaceholder) {
    Engine::Testing::World frames;
    auto* holder = Engine::GameObject::Create("Browser");
    auto* browser = holder->AddComponent<DebugODLScript>();
    auto* tileObject = Engine::GameObject::Create("Tile", holder->transform());
    tileObject->AddComponent<Engine::RectTransform>();
    auto* tile = tileObject->AddComponent<DebugODLTileScript>();
    tile->pathLabel.Reset(
        Engine::GameObject::Create("Path", tileObject->transform())->AddComponent<Engine::Text>());
    // The template stays inactive while the tiles made from it must be active, which is checked
    // below.
    tileObject->SetActive(false);
    browser->Tile.Reset(tile);
    browser->tileParent.Reset(Engine::GameObject::Create("Tiles", holder->transform())->transform());
    auto manifest = std::make_shared<Engine::AssetBundleManifest>();
    for (const char* name :
         {"ondemandloose/ui/rewards/crate_hirez", "ondemandloose/ui/rewards/gem",
          "ondemandloose/ui/rewards_hirez/badge_hirez", "ondemandloose/ui/portraits/rook"}) {
        // Only the bundle names matter to the browser here, so the entries themselves are left
        // empty.
        manifest->bundles[name] = {};
    }
    browser->manifest = manifest;

    browser->OnClickPopulate();
    // An empty path is contained in every name, so without a check of its own it would list the
    // whole manifest.
    EXPECT_TRUE(browser->tiles().empty()) << "no path, no tiles";
    browser->ODLPath = "ui/rewards";
    browser->OnClickPopulate();
    frames.Step();
    std::vector<std::string> labels;
    for (const auto& made : browser->tiles()) {
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->gameObject()->activeSelf());
        labels.push_back(made->pathLabel->text());
    }
    // Every mark goes, not only the first.
    EXPECT_EQ(labels, (std::vector<std::string>{"UI/Misc/RBE_Logo", "ui/rewards/crate", "ui/rewards/gem",
                                                "ui/rewards/badge"}));
    browser->OnClickClear();
    // The children are counted after a frame, when the cleared tiles have had time to leave the
    // parent.
    frames.Step();
    EXPECT_TRUE(browser->tiles().empty());
    EXPECT_EQ(browser->tileParent->childCount(), 0);
}

// The tile's picture is resized only by a texture that was loaded as an asset; a null or a render
// texture leaves the last size in place.
TEST(DebugODLBrowser, ATileTakesTheSizeOfTheTextureThatArrived) {
    Engine::Testing::World frames;
    auto* tileObject = Engine::GameObject::Create("Tile");
    auto* tile = tileObject->AddComponent<DebugODLTileScript>();
    auto* picture = Engine::GameObject::Create("Picture", tileObject->transform());
    // The starting size differs from every texture used below, so a resize that did not happen
    // cannot pass unnoticed.
    picture->AddComponent<Engine::RectTransform>()->SetSizeDelta({10, 10});
    tile->im.Reset(picture->AddComponent<Engine::Image>());
    // A texture read from a loose bundle, as the resource manager hands it over.
    auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
        "ondemandloose/ui/crate",
        {{"assets/ui/crate.png", Engine::AssetKind::Texture, R"({"width": 256, "height": 128})"}}));
    ASSERT_TRUE(bundle);
    auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(bundle->LoadAsset("assets/ui/crate.png"));
    // The cast gives null if the asset is not a texture, so both pointers are checked before the
    // texture is passed on.
    ASSERT_TRUE(asset && asset->texture);
    tile->ReturnTextureFromODL("crate", asset->texture);
    EXPECT_EQ(RectTransformExtensions::GetWidth(tile->im->rectTransform()), 256.0f);
    EXPECT_EQ(RectTransformExtensions::GetHeight(tile->im->rectTransform()), 128.0f);
    tile->ReturnTextureFromODL("none", nullptr); // nothing arrived: the size stays
    EXPECT_EQ(RectTransformExtensions::GetWidth(tile->im->rectTransform()), 256.0f);
    // A camera's drawing is no picture to size the tile by.
    tile->ReturnTextureFromODL("target", std::make_shared<Engine::RenderTexture>(1024, 1024));
    // The width is still 256 and not the render texture's 1024, so the tile keeps the size of the
    // last real picture.
    EXPECT_EQ(RectTransformExtensions::GetWidth(tile->im->rectTransform()), 256.0f);
}

// Nothing is assigned to the settings, so the values checked are the ones the type gives itself.
// Changing a default there has to be matched here.
TEST(BattleAnimationTestSettings, StartWithTheirDefaults) {
    const WrestlerAnimDebug settings;
    EXPECT_EQ(settings.tankCountPerWave, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(settings.DebugP1Wrestlers.size(), 5u);
    EXPECT_EQ(settings.DebugP2Wrestlers.size(), 5u);
    EXPECT_TRUE(settings.DebugP1Wrestlers[0].SS.empty());
    EXPECT_EQ(settings.WhoPlaysAbility, PlayerTypeEnum::User);
    // The cast pins the number behind the enumerator, which reordering the enum would change
    // without any other check noticing.
    EXPECT_EQ(int(PlayerTypeEnum::Opponent), 1);
    for (int value : {settings.DebugVictoryVar, settings.DebugComboTier, settings.DebugComboVar}) {
        EXPECT_EQ(value, -1);
    }
    EXPECT_FALSE(settings.SuspendAI || settings.DisableDamage || settings.MaxOutDebugWrestlers);
    // Constructing from one string sets SS and nothing else; the skin and the abilities start
    // empty.
    const WrestlerSkinDebug skin("SSGroup_3");
    EXPECT_EQ(skin.SS, "SSGroup_3");
    EXPECT_TRUE(skin.Skin.empty());
    EXPECT_TRUE(skin.SelectedAbilities.empty());
}

namespace {

// A track bundle of one template, as the track loader reads it.
std::shared_ptr<Engine::AssetBundle> TrackBundle(const std::string& name, const std::string& json) {
    // The name is used three times: in the bundle's name, the asset's folder and the asset's file.
    // "viewer_track" gives the bundle odb/battlebg/viewer_track with an asset ending in
    // viewer_track/viewer_track.prefab. The JSON is the template built from that asset.
    return Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
        "odb/battlebg/" + name, {{"assets/_hirez/odb/resources/battlebg/" + name + "/" + name + ".prefab",
                                  Engine::AssetKind::Template, json}}));
}

} // namespace

// The load's arrival: the track under its parent, the preview cameras' own animation off, the
// props placed from the prop collection, then the report and the framing of the outer meshes.
TEST_F(ContentViewers, ALoadedTrackGetsItsPropsAndIsFramedAfterTheReport) {
    // The template names its component types as strings, so they must be registered before the
    // track is built from it.
    ZUProto::RegisterRacingComponentTypes();
    viewer->AddComponent<ZUProto::RacingGameTrack>();
    auto* group = Engine::GameObject::Create("Group")->AddComponent<Engine::TargetGroup>();
    world->targetGroup.Reset(group);
    auto* cameraObject = Engine::GameObject::Create("TrackCam", world->trackParent.Get());
    cameraObject->AddComponent<Engine::VirtualCamera>();
    auto* cameraAnimation = cameraObject->AddComponent<Engine::Animator>();
    cameraObject->SetActive(false); // an inactive camera is switched off too

    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    auto* loader = OrvCore::BattleBGODBManager::Instance();
    // Both packages are put in place with their bundles already filled, under the names later
    // given to CreateTrack, so the load has its content without fetching anything.
    loader->bgPackage = std::make_shared<OrvCore::BattleBGBundle>("viewer_track", false);
    // Road at -30 and Bridge at 45 are the outer meshes. The node propnode_tree at 10 has no mesh
    // of its own; it marks where the prop "tree" from the other bundle goes. The propNodesParent
    // field refers to the child PropNodes by its name.
    loader->bgPackage->odbPackageBundle = TrackBundle("viewer_track", R"({"name": "viewer_track",
        "components": [{"type": "ZUProto.RacingGameTrackReferences", "fields": {"propNodesParent": "PropNodes"}}],
        "children": [
          {"name": "Road", "transform": {"position": [-30, 0, 0]}, "components": [{"type": "Engine.MeshRenderer"}]},
          {"name": "Bridge", "transform": {"position": [45, 0, 0]}, "components": [{"type": "Engine.MeshRenderer"}]},
          {"name": "PropNodes", "children": [{"name": "propnode_tree", "transform": {"position": [10, 0, 0]}}]}]})");
    loader->trackPropPackage = std::make_shared<OrvCore::BattleBGBundle>("viewer_props", false);
    loader->trackPropPackage->odbPackageBundle = TrackBundle("viewer_props", R"({"name": "viewer_props",
        "children": [{"name": "tree", "components": [{"type": "Engine.MeshRenderer"}]}]})");
    std::vector<std::string> order;
    // This replaces the fixture's counter, so actions does not count in this test. The listener
    // looks at the group at the moment of the report, which records whether the framing had
    // already been done.
    world->onActionDone = [&] {
        order.push_back(group->members.empty() ? "report" : "report after framing");
    };

    world->CreateTrack("viewer_track", "viewer_props");
    ASSERT_TRUE(frames.StepUntil([&] { return !order.empty(); }, 120));
    // The report has just ended the wait, and the framing comes after it, so one more frame is
    // needed before the members are checked.
    frames.Step();
    EXPECT_EQ(order, std::vector<std::string>{"report"}) << "the report runs first, then the framing";

    auto* refs =
        world->trackParent->gameObject()->GetComponentInChildren<ZUProto::RacingGameTrackReferences>(true);
    // The test must stop if the track did not arrive, since everything below reads from refs.
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->transform()->parent(), world->trackParent.Get());
    EXPECT_FALSE(cameraAnimation->enabled());
    ASSERT_TRUE(refs->propCollection);
    // Only the start of the name is compared, which leaves room for a suffix on the created copy.
    EXPECT_TRUE(refs->propCollection->name.starts_with("viewer_props"));
    EXPECT_EQ(world->track()->TrackObject(), refs);
    Engine::GameObject* tree = ScenicExtensions::FindInChildren(refs->gameObject(), "tree");
    ASSERT_NE(tree, nullptr);
    // Finding the tree is not enough: it must hang under its own node, as that is what gives it
    // its position.
    EXPECT_EQ(tree->transform()->parent()->gameObject()->name, "propnode_tree");
    // The tree at 10 lies between -30 and 45 and is left out, so two members remain, lowest x
    // first.
    ASSERT_EQ(group->members.size(), 2u);
    EXPECT_EQ(group->members[0].target->gameObject()->name, "Road");
    EXPECT_EQ(group->members[1].target->gameObject()->name, "Bridge");
    // Road, Bridge and the placed tree make 3 renderers, and the single propnode_ object makes 1
    // prop.
    EXPECT_TRUE(world->GetResultString().ends_with("total renderer Count : [3]\nprop populated : [1]\n"))
        << world->GetResultString();

    // Loading again without names reloads the same track in place of the first.
    order.clear();
    // Empty names keep the ones from the last load. Finding a single track afterwards shows that
    // the first was removed and not joined by a second.
    world->CreateTrack({}, {});
    ASSERT_TRUE(frames.StepUntil([&] { return !order.empty(); }, 120));
    frames.Step();
    EXPECT_EQ(world->trackName, "viewer_track");
    EXPECT_EQ(world->trackParent->gameObject()
                  ->GetComponentsInChildren<ZUProto::RacingGameTrackReferences>(true)
                  .size(),
              1u);
}

// A kart that arrived: assembled with the viewer's two controllers (each animator its own copy,
// the kart's package on top), then shown on a copy of the race vehicle.
TEST_F(ContentViewers, AnArrivedKartIsAssembledWithTheViewersControllersOnACopyOfTheRaceVehicle) {
    // Makes a controller that overrides just one of its two base clips. The kart's replaces
    // "drive" and the driver's replaces "stand", so an animator that was given the wrong
    // controller shows it in its overrides.
    auto controller = [&](const char* name, const char* base, const char* clip) {
        auto* c = Engine::GameObject::Create(name)->AddComponent<Engine::Animator>();
        c->baseClips = {"stand", "drive"};
        c->OverrideClip(base, clip);
        return c;
    };
    world->carOverrideController.Reset(controller("KartController", "drive", "kart_drive"));
    world->charOverrideController.Reset(controller("DriverController", "stand", "driver_stand"));
    world->carParent.Reset(Engine::GameObject::Create("Cars", viewer->transform())->transform());
    // The template sits under the viewer and is switched off once its component is on it; the
    // count at the end of the test finds it there.
    auto* vehicleTemplate = Engine::GameObject::Create("RaceVehicle", viewer->transform());
    world->vehicleTemplate.Reset(vehicleTemplate->AddComponent<ZUProto::RacingGameVehicle>());
    vehicleTemplate->SetActive(false);

    auto* kart = Engine::GameObject::Create("kart_kit");
    auto* refs = kart->AddComponent<ZUProto::RacingGameVehicleReferences>();
    auto* body = Engine::GameObject::Create("Body", kart->transform());
    refs->CarAnimator.Reset(body->AddComponent<Engine::Animator>());
    // This clip is in neither controller, so wherever "dash_end" turns up later it can only have
    // come from the kart's own package.
    body->AddComponent<CarAnimPackage>()->dash_end = "kit_dash_end";
    refs->CharacterSpawnPoint.Reset(Engine::GameObject::Create("Seat", kart->transform())->transform());
    auto* driver = Engine::GameObject::Create("driver_kit");
    auto* driverAnimator = driver->AddComponent<Engine::Animator>();
    auto* part = Engine::GameObject::Create("wheels");
    auto* partAnimator = part->AddComponent<Engine::Animator>();
    auto character = std::make_shared<CharacterItem>();

    // The arrived objects come as one list. The driver gets the driver controller and goes to the
    // seat, while the kart and the wheels both take the kart controller.
    world->OnKartArrived(character, {kart, driver, part});
    auto* script = kart->GetComponent<RacingCarModelScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->characterItem, character);
    const std::map<std::string, std::string> kartClips{{"drive", "kart_drive"}, {"dash_end", "kit_dash_end"}};
    EXPECT_EQ(refs->CarAnimator->clipOverrides(), kartClips);
    // The wheels share the kart's controller but have no "dash_end": the package goes on the
    // kart's own animator alone.
    EXPECT_EQ(partAnimator->clipOverrides(), (std::map<std::string, std::string>{{"drive", "kart_drive"}}));
    EXPECT_EQ(driverAnimator->clipOverrides(),
              (std::map<std::string, std::string>{{"stand", "driver_stand"}}));
    // If the animators shared the controller and not copies of it, this kart's package clip would
    // show up on the wheels and on the next kart loaded.
    EXPECT_TRUE(world->carOverrideController->clipOverrides().count("dash_end") == 0)
        << "the controller itself is left as it was";
    EXPECT_EQ(driver->transform()->parent(), refs->CharacterSpawnPoint.Get());

    // The vehicle that shows the kart is the kart's direct parent. It must be an active copy,
    // while the template stays hidden and ready for the next kart.
    auto* shown = kart->transform()->parent()->gameObject()->GetComponent<ZUProto::RacingGameVehicle>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, world->vehicleTemplate.Get());
    EXPECT_EQ(shown->transform()->parent(), world->carParent.Get());
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_FALSE(vehicleTemplate->activeSelf());
    EXPECT_EQ(actions, 1);

    // Unloading takes the kart away with the copy that shows it, and reports it.
    world->OnUnloadCarPressed();
    frames.Step();
    EXPECT_EQ(world->carParent->childCount(), 0);
    // Inactive objects are included and the kart parent lies below the viewer, so a leftover copy
    // would make this 2.
    EXPECT_EQ(viewer->GetComponentsInChildren<ZUProto::RacingGameVehicle>(true).size(), 1u)
        << "only the hidden template is left";
    EXPECT_EQ(actions, 2);
}

// Outside a race nobody has made the track loader or the batcher: the viewer's own requests make
// them, so a track loads and combining runs.
TEST_F(ContentViewers, TheViewerMakesTheTrackLoaderAndTheBatcherItNeeds) {
    // An instance left over from an earlier test would make the rest of this test prove nothing,
    // so its absence is asserted first.
    ASSERT_FALSE(OrvCore::BattleBGODBManager::HasInstance());
    ASSERT_FALSE(ZUBatchController::HasInstance());
    world->CreateTrack("viewer_track", "viewer_props");
    ASSERT_TRUE(OrvCore::BattleBGODBManager::HasInstance()) << "the load was never started";
    auto* loader = OrvCore::BattleBGODBManager::Instance();
    ASSERT_TRUE(loader->bgPackage);
    // The packages are read straight after the call with no frame between, so the request itself
    // has to create them. No bundle is supplied, so no track arrives in this test.
    EXPECT_EQ(loader->bgPackage->packageName, "viewer_track");
    ASSERT_TRUE(loader->trackPropPackage);
    EXPECT_EQ(loader->trackPropPackage->packageName, "viewer_props");

    // Both pieces are given the same material object and a mesh, which lets the batcher put them
    // into one group.
    auto shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    for (const char* name : {"terrain_a", "terrain_b"}) {
        auto* piece = AddToTrack(name, 0);
        piece->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
        piece->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::Mesh::Create(name);
    }
    world->OnCombineMeshPressed();
    EXPECT_TRUE(ZUBatchController::HasInstance());
    std::vector<std::string> roots;
    for (int i = 0; i < world->trackParent->childCount(); ++i) {
        roots.push_back(world->trackParent->GetChild(i)->gameObject()->name);
    }
    // The children are counted without stepping a frame, so the merged pieces must already have
    // left the track parent when the call returns.
    EXPECT_EQ(roots.size(), 1u) << "both pieces merged into one";
    EXPECT_TRUE(!roots.empty() && roots[0].starts_with("combined[")) << (roots.empty() ? "" : roots[0]);
    // The one report is the combining; the track asked for above has not arrived and has reported
    // nothing.
    EXPECT_EQ(actions, 1);
}

// The panel waits for the session, then fills its inputs, hides its loading panel and prints the
// report after each of the world's actions (the world's own listener still hears them).
TEST_F(ContentViewers, ThePanelStartsOnceTheSessionIsReady) {
    auto* sessionObject = Engine::GameObject::Create("Session");
    auto* session = sessionObject->AddComponent<SessionManager>();
    session->session = std::make_unique<Session>();
    Engine::GameObject* root = ScreenLayout::ScreenRoot("ViewerPanel");
    auto* panel = root->AddComponent<BGViewer::BGViewerUI>();
    panel->LoadingPanel.Reset(Engine::GameObject::Create("Loading", root->transform()));
    panel->ResultDisplay.Reset(
        Engine::GameObject::Create("Result", root->transform())->AddComponent<Engine::Text>());
    // The session object exists but has not finished logging in, so the panel must still be
    // waiting after several frames.
    frames.Step(3);
    EXPECT_TRUE(panel->LoadingPanel->activeSelf()) << "the session is not ready yet";

    // Both the login flag and the state are set before the next frame, so the panel sees a session
    // that is ready in every respect.
    session->loginFinished = true;
    session->state = SessionManager::States::READY;
    frames.Step(2);
    EXPECT_FALSE(panel->LoadingPanel->activeSelf());
    world->trackName = "Loop";
    // Combining reports its action even with nothing on the track, which makes it a simple way to
    // have the report printed.
    world->OnCombineMeshPressed();
    EXPECT_TRUE(panel->ResultDisplay->text().starts_with("Track Name : Loop\n"))
        << panel->ResultDisplay->text();
    // The fixture's listener was set before the panel started. It still counts the action, so the
    // panel must add its own listener and not replace this one.
    EXPECT_EQ(actions, 1);
}

// The picture is built on the viewer's first frame with a flat colour per level, so on the model
// the colour tells which level is being sampled. The gauge gets one entry for each colour given.
TEST(CharacterViewerMipmapTest, TheMipmapPictureShowsOneColourPerLevel) {
    Engine::Testing::World frames;
    auto* viewer =
        Engine::GameObject::Create("Mipmap")->AddComponent<CharacterViewer::CharacterViewerMipmap>();
    const Engine::Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    viewer->m_ColMipMaps = {red, green, blue};
    auto* gauge = Engine::GameObject::Create("Gauge");
    viewer->m_MipGaugeParent.Reset(gauge->transform());
    auto* entry = Engine::GameObject::Create("Entry", gauge->transform());
    entry->AddComponent<Engine::RectTransform>();
    entry->AddComponent<Engine::Image>();
    Engine::GameObject::Create("Size", entry->transform())->AddComponent<Engine::Text>();
    viewer->m_MipGaugeBase.Reset(entry);
    frames.Step();

    auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(viewer->m_MipmapVisTex);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 4096);
    EXPECT_EQ(texture->height, 4096);
    EXPECT_EQ(texture->format, Engine::TextureFormat::RGB24);
    // 4096 is 2 to the power 12: twelve halvings lead down to 1, and with the full size that makes
    // 13.
    EXPECT_EQ(texture->mipLevelCount(), 13) << "4096 down to 1: 13 levels";
    EXPECT_EQ(texture->levelColor(0), red);
    EXPECT_EQ(texture->levelColor(1), green);
    EXPECT_EQ(texture->levelColor(2), blue);
    EXPECT_EQ(texture->levelColor(3), Engine::Color::white()) << "no colour given for the fourth level";
    // One commit means the levels are all written first and then handed over together, not one
    // upload per level.
    EXPECT_EQ(texture->commits(), 1);

    std::vector<std::string> sizes;
    for (int i = 0; i < gauge->transform()->childCount(); ++i) {
        Engine::GameObject* made = gauge->transform()->GetChild(i)->gameObject();
        // The template entry lives under the same parent as its copies, so it has to be skipped
        // when they are collected.
        if (made != entry) {
            EXPECT_TRUE(made->activeSelf());
            sizes.push_back(made->GetComponentInChildren<Engine::Text>(true)->text());
        }
    }
    // Level i is 4096 halved i times. Three colours give three entries, although the texture has
    // 13 levels.
    EXPECT_EQ(sizes, (std::vector<std::string>{"4096", "2048", "1024"}));
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_FALSE(gauge->activeSelf()) << "the gauge shows only with the mipmap look";

    // Without a gauge template the gauge parent still starts hidden.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<CharacterViewer::CharacterViewerMipmap>();
    auto* emptyGauge = Engine::GameObject::Create("EmptyGauge");
    bare->m_MipGaugeParent.Reset(emptyGauge->transform());
    frames.Step();
    EXPECT_TRUE(bare->m_MipmapVisTex);
    EXPECT_FALSE(emptyGauge->activeSelf());
}

// The developer menu's viewers list: the prompt shows nothing; a track or a kart opens the track
// viewer, which then loads what was chosen.
TEST(DeveloperViewersList, AChosenTrackOpensTheTrackViewerWithIt) {
    Engine::Testing::World frames;
    ViewerScenes::Register();
    // Choices count the prompt first, then the tracks, then the karts: 0 is the prompt, 1 and 2
    // are tracks, 3 is the kart and 4 is past the end.
    const DeveloperMenu::ViewerList list{{"Loop/LoopProps", "Hill/HillProps"}, {"Racer_1"}};
    EXPECT_FALSE(DeveloperMenu::OnViewerChosen(list, 0));
    frames.Step(3);
    EXPECT_FALSE(BGViewer::BGViewerWorld::HasInstance()) << "the prompt opens nothing";

    EXPECT_TRUE(DeveloperMenu::OnViewerChosen(list, 2));
    // The viewer opens over the following frames and not within the call, so the test waits for
    // its world to exist.
    ASSERT_TRUE(frames.StepUntil([] { return BGViewer::BGViewerWorld::HasInstance(); }, 10));
    BGViewer::BGViewerWorld* world = BGViewer::BGViewerWorld::Instance();
    EXPECT_EQ(world->trackName, "Hill");
    EXPECT_EQ(world->trackPropName, "HillProps");
    EXPECT_NE(world->track(), nullptr) << "the viewer's own object carries the track component";
    ASSERT_TRUE(world->vehicleTemplate);
    // The vehicle template has to start hidden, because it is copied for each kart and is not
    // meant to be seen itself.
    EXPECT_FALSE(world->vehicleTemplate->gameObject()->activeSelf());
    EXPECT_TRUE(world->carOverrideController && world->charOverrideController);

    // With the viewer open, a kart is asked for at once.
    EXPECT_TRUE(DeveloperMenu::OnViewerChosen(list, 3));
    // Choice 3 less the prompt and the two tracks is kart 0. The track chosen earlier must stay as
    // it was.
    EXPECT_EQ(world->charName, "Racer_1");
    EXPECT_EQ(world->trackName, "Hill");
    EXPECT_FALSE(DeveloperMenu::OnViewerChosen(list, 4)) << "past the list";
    ViewerScenes::CloseViewer(ViewerScenes::kTrackViewer);
    frames.Step(2);
}

// The mipmap viewer's grey look puts a real grey picture on the stand, not an empty texture.
TEST(DeveloperViewersList, TheMipmapViewersGreyLookHasAGreyPicture) {
    Engine::Testing::World frames;
    ViewerScenes::Register();
    auto* standObject = Engine::GameObject::Create("Stand");
    // The stand and its model are in place before the viewer opens, so the viewer has something to
    // put its look on.
    auto* stand = standObject->AddComponent<RosterWorldController>();
    stand->CharacterSpawnPoint.Reset(
        Engine::GameObject::Create("Spawn", standObject->transform())->transform());
    auto* renderer = Engine::GameObject::Create("Body", stand->CharacterSpawnPoint.Get())
                         ->AddComponent<Engine::MeshRenderer>();
    auto shader = Engine::Shader::Register("ViewerTest/Diffuse");
    // Two texture properties are declared and both are checked below; a look that filled just one
    // of them would fail.
    shader->properties = {"Diffuse", "_MainTex"};
    renderer->SetSharedMaterial(std::make_shared<Engine::Material>(shader));
    ViewerScenes::OpenViewer(ViewerScenes::kMipmapViewer);
    frames.Step(3);
    Engine::GameObject* grey = Engine::GameObject::Find("Grey");
    ASSERT_NE(grey, nullptr);
    grey->GetComponent<Engine::Toggle>()->onValueChanged.Invoke(true);
    for (const char* property : {"Diffuse", "_MainTex"}) {
        // The cast succeeds only for a Texture2D, so a bare Texture with no pixels of its own
        // fails here.
        auto picture =
            std::dynamic_pointer_cast<Engine::Texture2D>(renderer->sharedMaterial()->GetTexture(property));
        ASSERT_TRUE(picture) << property;
        const Engine::Color colour = picture->levelColor(0);
        // Equal channels make it a grey, and the open range from 0 to 1 rules out black and white.
        EXPECT_TRUE(colour.r == colour.g && colour.g == colour.b && colour.r > 0 && colour.r < 1) << property;
    }
    ViewerScenes::CloseViewer(ViewerScenes::kMipmapViewer);
    frames.Step(2);
}

// The loose-texture viewer's buttons fill its list from the manifest and clear it again.
TEST(DeveloperViewersList, TheLooseTextureViewerListsTheUiTextures) {
    Engine::Testing::World frames;
    ViewerScenes::Register();
    ViewerScenes::OpenViewer(ViewerScenes::kLooseTextureViewer);
    frames.Step(3);
    auto* browser = Engine::FindObjectOfType<DebugODLScript>();
    // The test sets no search path, so the path that picks the icon and leaves out the music
    // bundle has to come from the viewer itself.
    ASSERT_NE(browser, nullptr);
    auto manifest = std::make_shared<Engine::AssetBundleManifest>();
    for (const char* name : {"ondemandloose/ui/icons/softcurrency", "ondemandloose/bgm/music_01"}) {
        manifest->bundles[name] = {};
    }
    browser->manifest = manifest;
    // Buttons are found by object name across the scene and their handlers are invoked directly. A
    // failed ASSERT ends only this lambda.
    auto press = [](const char* name) {
        Engine::GameObject* button = Engine::GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Engine::Button>()->onClick.Invoke();
    };
    press("Populate");
    frames.Step();
    std::vector<std::string> paths;
    for (const auto& tile : browser->tiles()) {
        paths.push_back(tile->pathLabel->text());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"UI/Misc/RBE_Logo", "ui/icons/softcurrency"}));
    // The placeholder and the one matching bundle make two; the template tile must not be counted
    // among them.
    EXPECT_EQ(browser->tileParent->childCount(), 2);
    press("Clear");
    frames.Step();
    EXPECT_EQ(browser->tileParent->childCount(), 0);
    ViewerScenes::CloseViewer(ViewerScenes::kLooseTextureViewer);
    frames.Step(2);
}

// The compression panel comes through the resource manager from the registered layout.
TEST(DeveloperViewersList, TheCompressionPanelIsLoadedAndCopiedWhenFound) {
    Engine::Testing::World frames;
    ViewerScenes::Register();
    // The panel's layout is registered just above, as the path it is loaded from has to lead to
    // something.
    Engine::GameObject* panel = DebugCompressionTester::DropDebugPanel();
    ASSERT_NE(panel, nullptr);
    auto* tester = panel->GetComponent<DebugCompressionTester>();
    ASSERT_NE(tester, nullptr);
    // The three pictures must already be connected in the copy, since choosing a texture switches
    // them on and off.
    EXPECT_TRUE(tester->bg32 && tester->bgAstc && tester->bgEtc2);
    // Loading the path again gives the layout itself. Were it the same object as the panel,
    // changes to the panel would alter the layout for later uses.
    EXPECT_NE(panel, Engine::Resources::Load(DebugCompressionTester::kPanelPath)) << "a copy, not the layout";
}
