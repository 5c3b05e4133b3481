// The developer's content viewers: camera cycling, framing, the load report, the track list's
// prompt, the keyboard camera and the compression panel's exact choice.
#include <gtest/gtest.h>

#include "characters/visuals/RosterWorldController.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Render.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/DeveloperMenu.h"
#include "home/viewers/BGViewer.h"
#include "home/viewers/ViewerTools.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/ScreenLayout.h"

namespace {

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
        frames.Step();
    }
    void TearDown() override { Engine::Input::ResetInput(); }

    std::vector<bool> ActiveCameras() const {
        std::vector<bool> active;
        for (const auto& camera : world->debugCameras) {
            active.push_back(camera->gameObject()->activeSelf());
        }
        return active;
    }
    Engine::GameObject* AddToTrack(const std::string& name, float x, Engine::Transform* parent = nullptr) {
        auto* object = Engine::GameObject::Create(name, parent ? parent : world->trackParent.Get());
        object->transform()->SetLocalPosition({x, 0, 0});
        object->AddComponent<Engine::MeshRenderer>();
        return object;
    }

    Engine::Testing::World frames;
    Engine::GameObject* viewer = nullptr;
    BGViewer::BGViewerWorld* world = nullptr;
    CharacterViewerCamera* previewCamera = nullptr;
    int actions = 0;
};

} // namespace

TEST_F(ContentViewers, CameraButtonCyclesAndUnloadingStartsOverAtTheFirst) {
    world->bgViewerCamera.Reset(previewCamera);
    const std::vector<std::vector<bool>> expected{
        {true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}};
    for (const auto& want : expected) {
        world->OnToggleCamPressed();
        EXPECT_EQ(ActiveCameras(), want);
    }
    EXPECT_EQ(previewCamera->currentVcam.Get(), world->debugCameras[0].Get());
    world->OnToggleCamPressed(); // camera 1
    AddToTrack("Road", 0);
    world->OnUnloadBGPressed();
    EXPECT_EQ(world->currentCamIdx, -1);
    EXPECT_EQ(world->trackParent->childCount(), 0);
    EXPECT_EQ(actions, 1);
    world->OnToggleCamPressed();
    EXPECT_EQ(ActiveCameras(), (std::vector<bool>{true, false, false}));
    // Nothing loaded: unloading again does nothing and reports nothing.
    world->OnUnloadBGPressed();
    EXPECT_EQ(actions, 1);
}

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
    EXPECT_TRUE(report.starts_with("Track Name : Loop\nProp Name : LoopProps\nchar Name : Racer_1\n"
                                   "Time took to popupate : "))
        << report;
    EXPECT_TRUE(report.ends_with("\ntotal renderer Count : [4]\nprop populated : [2]\n")) << report;
}

TEST_F(ContentViewers, TrackListPromptLoadsNothing) {
    auto* panel = Engine::GameObject::Create("Panel")->AddComponent<BGViewer::BGViewerUI>();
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
    Engine::GameObject* root = ScreenLayout::ScreenRoot("ViewerPanel");
    auto* panel = root->AddComponent<BGViewer::BGViewerUI>();
    DebugMenuDropdown* tracks = DeveloperMenu::MakeDropdown("Tracks", root->transform());
    panel->BGDropdown.Reset(tracks);
    panel->ViewerBGList = {"Loop/LoopProps", "Hill/HillProps"};
    tracks->Init("Tracks", {BGViewer::BGViewerUI::kPrompt, "Loop/LoopProps", "Hill/HillProps"}, 0);
    int told = 0;
    tracks->onSelect.Subscribe([&](int) { ++told; });
    panel->OnBGLoadValueChanged(2);
    EXPECT_EQ(world->trackName, "Hill");
    EXPECT_EQ(world->trackPropName, "HillProps");
    EXPECT_EQ(tracks->selectionIdx(), 2);
    EXPECT_EQ(tracks->selectionText(), "Hill/HillProps");
    EXPECT_EQ(told, 0);

    panel->OnToggleCamPressed();
    panel->OnToggleCamPressed();
    EXPECT_EQ(ActiveCameras(), (std::vector<bool>{false, true, false}));
    AddToTrack("Piece", 0);
    panel->OnUnloadBGPressed();
    panel->OnToggleCamPressed();
    EXPECT_EQ(ActiveCameras(), (std::vector<bool>{true, false, false}))
        << "unloading starts the cameras over";
}

TEST_F(ContentViewers, KeyboardCameraMovesAtItsSpeedAndKeysAddUp) {
    previewCamera->SetCurrentVcam(world->debugCameras[0].Get());
    Engine::Input::PressKey(Engine::KeyCode::RightArrow);
    Engine::Input::PressKey(Engine::KeyCode::UpArrow);
    Engine::Input::PressKey(Engine::KeyCode::W);
    Engine::Input::PressKey(Engine::KeyCode::S);
    frames.StepSeconds(1.0f, 0.25f);
    const Engine::Vector3 at = world->debugCameras[0]->transform()->localPosition();
    EXPECT_NEAR(at.x, -3.0f, 0.8f);
    EXPECT_NEAR(at.y, 3.0f, 0.8f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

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
    tester->ShowDebugTexture("astc");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    tester->ShowDebugTexture("32");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST(CharacterViewerMipmapTest, EachLookStartsFromTheStandsOwnMaterials) {
    Engine::Testing::World frames;
    auto* standObject = Engine::GameObject::Create("Stand");
    auto* stand = standObject->AddComponent<RosterWorldController>();
    stand->CharacterSpawnPoint.Reset(
        Engine::GameObject::Create("Spawn", standObject->transform())->transform());
    auto* body = Engine::GameObject::Create("Body", stand->CharacterSpawnPoint.Get());
    auto* renderer = body->AddComponent<Engine::MeshRenderer>();
    auto shader = Engine::Shader::Register("ViewerTest/Lit");
    shader->properties = {"_MainTex"};
    auto own = std::make_shared<Engine::Material>(shader);
    renderer->SetSharedMaterial(own);

    auto* viewer =
        Engine::GameObject::Create("Mipmap")->AddComponent<CharacterViewer::CharacterViewerMipmap>();
    viewer->m_WireframeMaterial = std::make_shared<Engine::Material>(shader);
    viewer->m_ExampleMaterial = std::make_shared<Engine::Material>(shader);
    viewer->m_GreyTex = std::make_shared<Engine::Texture>();
    viewer->m_ColMipMaps = {Engine::Color::white(), Engine::Color::black()};
    frames.Step();

    viewer->OnToggleWireframePressed(true);
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials[0], own);
    EXPECT_EQ(renderer->sharedMaterials[1], viewer->m_WireframeMaterial);
    // The grey look replaces the wireframe: one grey copy of the stand's own material.
    viewer->OnToggleGreyPressed(true);
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_NE(renderer->sharedMaterials[0], own);
    EXPECT_EQ(renderer->sharedMaterials[0]->GetTexture("_MainTex"), viewer->m_GreyTex);
    EXPECT_EQ(own->GetTexture("_MainTex"), nullptr) << "the stand's own material is left as it was";
    viewer->OnToggleMipmapPressed(true);
    EXPECT_EQ(renderer->sharedMaterials[0]->GetTexture("_MainTex"), viewer->m_MipmapVisTex);
    EXPECT_EQ(viewer->m_MipmapVisTex->width, 4096);
    viewer->OnToggleMipmapPressed(false);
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
    tileObject->SetActive(false);
    browser->Tile.Reset(tile);
    browser->tileParent.Reset(Engine::GameObject::Create("Tiles", holder->transform())->transform());
    auto manifest = std::make_shared<Engine::AssetBundleManifest>();
    for (const char* name : {"ondemandloose/ui/rewards/crate_hirez", "ondemandloose/ui/rewards/gem",
                             "ondemandloose/ui/portraits/rook"}) {
        manifest->bundles[name] = {};
    }
    browser->manifest = manifest;

    browser->OnClickPopulate();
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
    EXPECT_EQ(labels, (std::vector<std::string>{"UI/Misc/RBE_Logo", "ui/rewards/crate", "ui/rewards/gem"}));
    browser->OnClickClear();
    frames.Step();
    EXPECT_TRUE(browser->tiles().empty());
    EXPECT_EQ(browser->tileParent->childCount(), 0);
}

TEST(DebugODLBrowser, ATileTakesTheSizeOfTheTextureThatArrived) {
    Engine::Testing::World frames;
    auto* tileObject = Engine::GameObject::Create("Tile");
    auto* tile = tileObject->AddComponent<DebugODLTileScript>();
    auto* picture = Engine::GameObject::Create("Picture", tileObject->transform());
    picture->AddComponent<Engine::RectTransform>()->SetSizeDelta({10, 10});
    tile->im.Reset(picture->AddComponent<Engine::Image>());
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = 256;
    texture->height = 128;
    tile->ReturnTextureFromODL("crate", texture);
    EXPECT_EQ(RectTransformExtensions::GetWidth(tile->im->rectTransform()), 256.0f);
    EXPECT_EQ(RectTransformExtensions::GetHeight(tile->im->rectTransform()), 128.0f);
    tile->ReturnTextureFromODL("none", nullptr); // nothing arrived: the size stays
    EXPECT_EQ(RectTransformExtensions::GetWidth(tile->im->rectTransform()), 256.0f);
}

TEST(BattleAnimationTestSettings, StartWithTheirDefaults) {
    const WrestlerAnimDebug settings;
    EXPECT_EQ(settings.tankCountPerWave, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(settings.DebugP1Wrestlers.size(), 5u);
    EXPECT_EQ(settings.DebugP2Wrestlers.size(), 5u);
    EXPECT_TRUE(settings.DebugP1Wrestlers[0].SS.empty());
    EXPECT_EQ(settings.WhoPlaysAbility, PlayerTypeEnum::User);
    EXPECT_EQ(int(PlayerTypeEnum::Opponent), 1);
    for (int value : {settings.DebugVictoryVar, settings.DebugComboTier, settings.DebugComboVar}) {
        EXPECT_EQ(value, -1);
    }
    EXPECT_FALSE(settings.SuspendAI || settings.DisableDamage || settings.MaxOutDebugWrestlers);
    const WrestlerSkinDebug skin("SSGroup_3");
    EXPECT_EQ(skin.SS, "SSGroup_3");
    EXPECT_TRUE(skin.Skin.empty());
    EXPECT_TRUE(skin.SelectedAbilities.empty());
}
