/*
 * Builds the developer's viewer scenes in code. Register gives the scene manager one builder per
 * scene name; a builder makes the canvas with ViewerRoot, adds the viewer's component, fills the
 * references and lists that component reads, and then activates the root. Requests to show a track
 * or a kart go through ShowInTrackViewer, which runs them at once on an open viewer, or parks them
 * in PendingShow and opens the scene. BuildTrackViewer takes the parked request out again as its
 * last step, when the world is fully wired.
 */
#include "home/viewers/ViewerScenes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/visuals/RosterWorldController.h"
#include "core/data/SampleDataManager.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/DeveloperMenu.h"
#include "home/viewers/BGViewer.h"
#include "home/viewers/SamplePrint.h"
#include "home/viewers/ViewerTools.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/ZUBatchController.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/ScreenLayout.h"

namespace ViewerScenes {

namespace {

using namespace ScreenLayout;

// The viewer's canvas over the front end, with its title and the "Back" button that closes it.
Engine::GameObject* ViewerRoot(const std::string& scene, const std::string& title) {
    // The scene name prefixes the root's name, so kTrackViewer gives "BGViewerSceneRoot".
    Engine::GameObject* root = ScreenRoot(scene + "Root", 96);
    Paint(Fill("Background", root->transform()), Engine::Color(0.05f, 0.06f, 0.09f, 0.92f));
    Label(Box("Title", root->transform(), {0, 860}, {900, 110}), title, 52);
    // The builders pass character constants, so the scene parameter refers to a temporary string
    // that dies once ViewerRoot has returned. The handler therefore keeps its own copy for the
    // later click.
    MakeButton("CloseViewer", root->transform(), {-340, 860}, {300, 100}, "Close viewer")
        ->onClick.AddListener([scene] { CloseViewer(scene); });
    return root;
}

// What the developer menu asked the track viewer to show before the viewer was open.
std::function<void(BGViewer::BGViewerWorld&)>& PendingShow() {
    // Created at the first call and handed out by reference, so callers test, replace and empty
    // the same slot. An empty function means that no request is waiting.
    static std::function<void(BGViewer::BGViewerWorld&)> pending;
    return pending;
}

// Runs the request on the open viewer, or stores it for BuildTrackViewer and opens the scene. A
// stored request outlives the caller, so the closure must own whatever it uses.
void ShowInTrackViewer(std::function<void(BGViewer::BGViewerWorld&)> show) {
    if (BGViewer::BGViewerWorld::HasInstance()) {
        show(*BGViewer::BGViewerWorld::Instance());
        return;
    }
    // Checked before the request is stored: one left in the slot with no builder to take it out
    // would make later calls believe the viewer is already opening.
    if (Engine::SceneManager::GetBuildIndexByName(kTrackViewer) < 0) {
        return; // not a developer run: there is no viewer to open
    }
    // A second request while the viewer opens replaces the first.
    const bool opening = bool(PendingShow());
    // The flag above has to be read before this move, because afterwards the slot is filled and
    // would look like an opening already under way.
    PendingShow() = std::move(show);
    // For example, ShowTrack followed by ShowKart while the scene is still loading calls
    // OpenViewer once, and the builder then shows just the kart.
    if (!opening) {
        OpenViewer(kTrackViewer);
    }
}

// An animation controller of the viewer's kart assembly: the kart clips, played as themselves
// until a package overrides them.
Engine::Animator* KartController(const std::string& name, Engine::Transform* parent) {
    auto* controller = Engine::GameObject::Create(name, parent)->AddComponent<Engine::Animator>();
    controller->baseClips = {"stand", "drive", "dash_start", "dash_loop", "dash_end"};
    return controller;
}

// Puts the 3D side under one parentless "BGViewerWorld" object and the controls under the canvas
// root, then links the two components to the objects made here. The order matters at the end: a
// waiting request runs on the world, so it must come after the wiring.
void BuildTrackViewer() {
    Engine::GameObject* root = ViewerRoot(kTrackViewer, "Track viewer");
    Engine::GameObject* worldObject = Engine::GameObject::Create("BGViewerWorld");
    // The track component places a loaded track's props; the viewer finds it on its own object.
    worldObject->AddComponent<ZUProto::RacingGameTrack>();
    auto* world = worldObject->AddComponent<BGViewer::BGViewerWorld>();
    // The race vehicle a loaded kart's visuals go onto, copied per kart; the template stays hidden.
    Engine::GameObject* vehicle = Engine::GameObject::Create("RaceVehicle", worldObject->transform());
    world->vehicleTemplate.Reset(vehicle->AddComponent<ZUProto::RacingGameVehicle>());
    vehicle->SetActive(false);
    Engine::GameObject* controllers = Engine::GameObject::Create("Controllers", worldObject->transform());
    world->carOverrideController.Reset(KartController("KartController", controllers->transform()));
    world->charOverrideController.Reset(KartController("DriverController", controllers->transform()));
    controllers->SetActive(false);
    world->trackParent.Reset(
        Engine::GameObject::Create("TrackParent", worldObject->transform())->transform());
    // This member is static and so outlives the scene; each build points it at the new track
    // parent in place of the one from an earlier opening.
    ZUBatchController::viewerTrackParent = world->trackParent;
    world->carParent.Reset(Engine::GameObject::Create("CarParent", worldObject->transform())->transform());
    world->targetGroup.Reset(Engine::GameObject::Create("TargetGroup", worldObject->transform())
                                 ->AddComponent<Engine::TargetGroup>());
    // No camera is given to this mover here, and its Update does nothing until SetCurrentVcam has
    // supplied one.
    worldObject->AddComponent<CharacterViewerCamera>();
    // Makes DebugCam0, DebugCam1 and DebugCam2, stored in that order and all inactive at first.
    for (int i = 0; i < 3; ++i) {
        auto* camera = Engine::GameObject::Create("DebugCam" + std::to_string(i), worldObject->transform());
        world->debugCameras.emplace_back(camera->AddComponent<Engine::VirtualCamera>());
        camera->SetActive(false);
    }

    auto* ui = root->AddComponent<BGViewer::BGViewerUI>();
    DebugMenuDropdown* tracks =
        DeveloperMenu::MakeDropdown("Tracks", root->transform(), {0, 200}, {800, 1000});
    tracks->Open();
    ui->BGDropdown.Reset(tracks);
    Engine::Transform* r = root->transform();
    ui->LoadBGButton.Reset(MakeButton("LoadTrack", r, {-300, -450}, {260, 100}, "Load"));
    ui->UnloadBGButton.Reset(MakeButton("UnloadTrack", r, {0, -450}, {260, 100}, "Unload"));
    ui->CombineMeshButton.Reset(MakeButton("CombineMeshes", r, {300, -450}, {260, 100}, "Combine"));
    ui->ToggleCamButton.Reset(MakeButton("NextCamera", r, {-300, -570}, {260, 100}, "Camera"));
    // The kart shown last: loaded again, or taken away.
    Engine::Ref<BGViewer::BGViewerUI> panel(ui);
    // The handler holds a Ref and tests it at the click, so an empty reference turns the click
    // into nothing. The unload button below works the same way.
    MakeButton("LoadKart", r, {0, -570}, {260, 100}, "Load kart")->onClick.AddListener([panel] {
        if (panel) {
            panel->OnLoadCarPressed();
        }
    });
    Engine::Ref<BGViewer::BGViewerWorld> owner(world);
    MakeButton("UnloadKart", r, {300, -570}, {260, 100}, "Unload kart")->onClick.AddListener([owner] {
        if (owner) {
            owner->OnUnloadCarPressed();
        }
    });
    ui->ResultDisplay.Reset(BlankText("Result", r, {0, -760}, {900, 260}, 30));
    Engine::GameObject* loading = Fill("LoadingPanel", r);
    Paint(loading, Engine::Color(0, 0, 0, 0.8f));
    Label(Box("LoadingText", loading->transform(), {0, 0}, {800, 120}), "Loading", 48);
    ui->LoadingPanel.Reset(loading);
    root->SetActive(true);
    // The exchange empties the slot before the request runs. If the request stayed there, the next
    // one made after this viewer is closed would count as a second request during an opening, and
    // the scene would not be opened again.
    if (auto show = std::exchange(PendingShow(), nullptr)) {
        show(*world);
    }
}

void BuildMipmapViewer() {
    Engine::GameObject* root = ViewerRoot(kMipmapViewer, "Mipmap viewer");
    auto* viewer = root->AddComponent<CharacterViewer::CharacterViewerMipmap>();
    // The position in this list is the mipmap level: red marks level 0, the full-size picture, and
    // purple marks level 5.
    viewer->m_ColMipMaps = {Engine::Color(1, 0, 0), Engine::Color(1, 0.5f, 0), Engine::Color(1, 1, 0),
                            Engine::Color(0, 1, 0), Engine::Color(0, 0.6f, 1), Engine::Color(0.5f, 0, 1)};
    // A pattern rather than a material in use: the mipmap look gives each renderer its own copy.
    // The wireframe material below is instead shared by all the renderers it is added to.
    viewer->m_ExampleMaterial = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    viewer->m_WireframeMaterial =
        std::make_shared<Engine::Material>(Engine::Shader::Find("Transparent/VertexLit"));
    // The grey look's picture: one flat mid-grey, so only the stand's shapes and light show.
    auto grey = std::make_shared<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGB24, false);
    grey->name = "ViewerGrey";
    // The texture is made without a mipmap chain, so level 0 is the one level to fill.
    grey->FillLevel(0, Engine::Color(0.5f, 0.5f, 0.5f));
    grey->Commit();
    viewer->m_GreyTex = grey;
    // The entry built here is a template. The viewer's Start hides it, copies it once per colour
    // under the gauge, and writes the level's size into the label that is left blank here.
    Engine::GameObject* gauge = Box("MipGauge", root->transform(), {0, 500}, {900, 120});
    Engine::GameObject* entry = Box("GaugeEntry", gauge->transform(), {0, 0}, {140, 100});
    Paint(entry, Engine::Color::white());
    Label(Box("Size", entry->transform(), {0, 0}, {140, 60}), "", 26);
    viewer->m_MipGaugeBase.Reset(entry);
    viewer->m_MipGaugeParent.Reset(gauge->transform());
    Engine::Transform* r = root->transform();
    // Makes one labelled switch at height y. The handler parameter is auto because each lambda
    // passed below has its own type, and the name serves as both object name and caption.
    auto toggle = [r](const char* name, float y, auto handler) {
        Engine::GameObject* row = Box(name, r, {0, y}, {600, 110});
        Paint(row, Engine::Color(0.2f, 0.22f, 0.3f));
        auto* t = row->AddComponent<Engine::Toggle>();
        Label(Box("Label", row->transform(), {0, 0}, {580, 100}), name, 40);
        t->onValueChanged.AddListener(handler);
    };
    Engine::Ref<CharacterViewer::CharacterViewerMipmap> self(viewer);
    toggle("Mipmaps", 200, [self](bool on) {
        if (self) {
            self->OnToggleMipmapPressed(on);
        }
    });
    toggle("Wireframe", 60, [self](bool on) {
        if (self) {
            self->OnToggleWireframePressed(on);
        }
    });
    toggle("Grey", -80, [self](bool on) {
        if (self) {
            self->OnToggleGreyPressed(on);
        }
    });
    // Start reads the colours and the gauge references, so all of them are set before the root
    // goes active.
    root->SetActive(true);
}

// The panel comes through the resource loader under kPanelPath, the path for which Register
// supplies BuildCompressionPanel when no template exists yet.
void BuildCompressionTester() {
    Engine::GameObject* root = ViewerRoot(kCompressionTester, "Compression tester");
    Engine::GameObject* panel = DebugCompressionTester::DropDebugPanel();
    // Without a panel there is nothing to switch, so the builder stops before making the buttons
    // and activating the root.
    if (!panel) {
        return;
    }
    panel->transform()->SetParent(root->transform(), false);
    auto* tester = panel->GetComponent<DebugCompressionTester>();
    float x = -300;
    // Each string is the button's name, its caption and the argument of ShowDebugTexture, which
    // compares it exactly, so changing a caption here means changing the match there. The handler
    // may keep the bare pointer because string literals live as long as the program. The buttons
    // land at x -300, 0 and 300.
    for (const char* name : {"32", "ASTC", "ETC2"}) {
        MakeButton(name, root->transform(), {x, -600}, {260, 100}, name)
            ->onClick.AddListener([tester = Engine::Ref<DebugCompressionTester>(tester), name] {
                if (tester) {
                    tester->ShowDebugTexture(name);
                }
            });
        x += 300;
    }
    root->SetActive(true);
}

// The compression panel: the same picture three times, in the three compressions.
Engine::GameObject* BuildCompressionPanel() {
    // Made without a parent, since this is a template; BuildCompressionTester hangs its copy under
    // the viewer's root.
    Engine::GameObject* panel = Box("UI_DebugCompression", nullptr, {0, 100}, {800, 800});
    auto* tester = panel->AddComponent<DebugCompressionTester>();
    Engine::GameObject* pictures[3] = {};
    const char* names[3] = {"BG_32", "BG_ASTC", "BG_ETC2"};
    // All three pictures lie on the same spot and start hidden, so none shows until
    // ShowDebugTexture picks one.
    for (int i = 0; i < 3; ++i) {
        pictures[i] = Box(names[i], panel->transform(), {0, 0}, {800, 800});
        Paint(pictures[i], Engine::Color::white(), "UI_DebugCompression");
        Label(Box("Name", pictures[i]->transform(), {0, -350}, {700, 80}), names[i], 36);
        pictures[i]->SetActive(false);
    }
    // The indices follow the names array above; reordering one without the other would show a
    // picture under the wrong button.
    tester->bg32.Reset(pictures[0]);
    tester->bgAstc.Reset(pictures[1]);
    tester->bgEtc2.Reset(pictures[2]);
    return panel;
}

// The mover sits on the root and the camera on a child object, so the keys shift the camera
// relative to the root.
void BuildCameraViewer() {
    Engine::GameObject* root = ViewerRoot(kCameraViewer, "Camera viewer");
    auto* mover = root->AddComponent<CharacterViewerCamera>();
    auto* camera = Engine::GameObject::Create("PreviewCamera", root->transform());
    mover->SetCurrentVcam(camera->AddComponent<Engine::VirtualCamera>());
    Label(Box("Keys", root->transform(), {0, 0}, {900, 200}), "Arrows move the camera, W and S zoom", 36);
    root->SetActive(true);
}

// The sample table, printed by its component into one panel per row once the session is ready;
// the table loads here, the only place that asks for it.
void BuildSampleViewer() {
    Engine::GameObject* root = ViewerRoot(kSampleViewer, "Sample table");
    SampleDataManager& table = SampleDataManager::Instance();
    auto* printer = root->AddComponent<SamplePrint>();
    if (!table.IsLoaded()) {
        // Load may hand back an empty routine, in which case there is nothing to run. Otherwise
        // the printer component runs it, as this builder is a plain function and cannot wait.
        if (Engine::Routine pending = table.Load()) {
            printer->StartRoutine(std::move(pending));
        }
    }
    const int rows = table.GetDataCount();
    for (int i = 0; i < rows; ++i) {
        // Rows go downwards in steps of 260, which leaves a gap of 20 between panels 240 high: row
        // 0 is at y 600, row 1 at 340, row 2 at 80.
        Engine::GameObject* sample =
            Box("Sample" + std::to_string(i), root->transform(), {0, 600.0f - 260.0f * float(i)}, {900, 240});
        Paint(sample, Engine::Color(0.2f, 0.22f, 0.3f));
        // PrintSample finds the labels by these names, so they must stay the same on both sides.
        const struct {
            const char* name;
            float y;
            float size;
        } labels[] = {{"SampleID", 80, 30}, {"SampleName", 10, 40}, {"SampleDesc", -70, 30}};
        for (const auto& label : labels) {
            KeyLabel(Box(label.name, sample->transform(), {0, label.y}, {860, 70}), "", label.size);
        }
        // Row i is printed into Samples[i], so the panels have to be added in row order.
        printer->Samples.emplace_back(sample);
    }
    // Set after the panels are in the list, because the trigger is cleared by the first print and
    // a panel added later would stay blank.
    printer->mTrigger = true;
    root->SetActive(true);
}

// The loose-texture browser: one tile per loose texture under "ui/", each showing its picture and
// its path.
void BuildLooseTextureViewer() {
    Engine::GameObject* root = ViewerRoot(kLooseTextureViewer, "Loose textures");
    auto* browser = root->AddComponent<DebugODLScript>();
    // Matched anywhere in a bundle name, not just at its start.
    browser->ODLPath = "ui/";
    Engine::GameObject* tiles = Box("Tiles", root->transform(), {0, 150}, {900, 1100});
    // The column spaces the tiles but leaves their heights alone, so a tile keeps the 200 given to
    // the template below.
    auto* column = tiles->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    browser->tileParent.Reset(tiles->transform());
    // The template hangs under the root rather than in the column, so it takes no place among the
    // tiles. It stays inactive, and PopulateATile activates the copies.
    Engine::GameObject* tileObject = Box("Tile", root->transform(), {0, 0}, {900, 200});
    auto* tile = tileObject->AddComponent<DebugODLTileScript>();
    tile->bg.Reset(Paint(tileObject, Engine::Color(0.2f, 0.22f, 0.3f)));
    tile->im.Reset(
        Paint(Box("Picture", tileObject->transform(), {-330, 0}, {180, 180}), Engine::Color::white()));
    tile->pathLabel.Reset(BlankText("Path", tileObject->transform(), {110, 0}, {640, 180}, 30));
    tileObject->SetActive(false);
    browser->Tile.Reset(tile);
    Engine::Ref<DebugODLScript> self(browser);
    MakeButton("Populate", root->transform(), {-160, -600}, {280, 100}, "Populate")
        ->onClick.AddListener([self] {
            if (self) {
                self->OnClickPopulate();
            }
        });
    MakeButton("Clear", root->transform(), {160, -600}, {280, 100}, "Clear")->onClick.AddListener([self] {
        if (self) {
            self->OnClickClear();
        }
    });
    root->SetActive(true);
}

} // namespace

// The list is built at the first call and kept, so the returned reference stays valid for the rest
// of the run.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {{"Track viewer", kTrackViewer},
                                               {"Mipmap viewer", kMipmapViewer},
                                               {"Compression tester", kCompressionTester},
                                               {"Camera viewer", kCameraViewer},
                                               {"Sample table", kSampleViewer},
                                               {"Loose textures", kLooseTextureViewer}};
    return entries;
}

void Register() {
    using Engine::SceneManager::RegisterScene;
    RegisterScene(kTrackViewer, [](Engine::Scene&) { BuildTrackViewer(); });
    RegisterScene(kMipmapViewer, [](Engine::Scene&) { BuildMipmapViewer(); });
    RegisterScene(kCompressionTester, [](Engine::Scene&) { BuildCompressionTester(); });
    RegisterScene(kCameraViewer, [](Engine::Scene&) { BuildCameraViewer(); });
    RegisterScene(kSampleViewer, [](Engine::Scene&) { BuildSampleViewer(); });
    RegisterScene(kLooseTextureViewer, [](Engine::Scene&) { BuildLooseTextureViewer(); });
    // The check keeps a template that already exists under this path, including the one from an
    // earlier call.
    if (!Engine::Resources::HasTemplate(DebugCompressionTester::kPanelPath)) {
        Engine::Resources::RegisterTemplate(DebugCompressionTester::kPanelPath, BuildCompressionPanel);
    }
}

// Additive loading leaves the front end in place. The load is asynchronous, so the viewer may not
// exist yet when this returns, which is why track and kart requests need PendingShow.
void OpenViewer(const std::string& scene) {
    Engine::SceneManager::LoadSceneAsync(scene, Engine::LoadSceneMode::Additive);
}

void CloseViewer(const std::string& scene) {
    Engine::SceneManager::UnloadSceneAsync(scene);
}

void ShowTrack(const std::string& track, const std::string& props) {
    // Both strings are captured by copy, as the closure may run only after the scene has loaded,
    // when the caller's strings may be gone.
    ShowInTrackViewer([track, props](BGViewer::BGViewerWorld& world) {
        // As the viewer's own list does: the current track goes first.
        world.OnUnloadBGPressed();
        world.CreateTrack(track, props);
    });
}

// Unlike ShowTrack, this asks for no unloading first; it hands the row's id straight to
// CreateACar.
void ShowKart(const std::string& characterId) {
    ShowInTrackViewer([characterId](BGViewer::BGViewerWorld& world) { world.CreateACar(characterId); });
}

} // namespace ViewerScenes
