/*
 * Runs a developer's track and kart viewer in two halves. BGViewerWorld loads, unloads and frames
 * the content, and BGViewerUI turns buttons and a drop-down into calls on it. Loading is
 * asynchronous: the world starts a routine, its callback parents and populates what arrived, and
 * ActionDone then tells whoever listens. The panel hooks itself onto that notice once the session
 * is ready and reprints the result text. The last track, prop and kart names stay in the world, so
 * a load with empty names repeats the previous request.
 */
#include "home/viewers/BGViewer.h"

#include <algorithm>
#include <cstdio>

#include "characters/CharacterItem.h"
#include "content/bundles/BattleBGODBManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/DeveloperMenu.h"
#include "home/viewers/ViewerTools.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/ZUBatchController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "session/SessionManager.h"
#include "ui/debug/DebugMenuDropdown.h"

namespace BGViewer {

// ---- the world -------------------------------------------------------------------------------

void BGViewerWorld::Start() {
    // A camera assigned beforehand wins; only an empty reference is filled from the viewer's own
    // object.
    if (!bgViewerCamera) {
        bgViewerCamera.Reset(GetComponent<CharacterViewerCamera>());
    }
}

// Looked up on first use and cached; while the reference is empty, each call searches again, so
// callers must expect null.
ZUProto::RacingGameTrack* BGViewerWorld::track() {
    if (!track_) {
        track_.Reset(GetComponent<ZUProto::RacingGameTrack>());
    }
    return track_.Get();
}

void BGViewerWorld::ActionDone() {
    if (onActionDone) {
        onActionDone();
    }
}

// Drops the current track, then loads the track and its props together. Props are populated only
// after the track is parented and its prop collection is set, and ActionDone comes last, so the
// report counts the finished scene.
void BGViewerWorld::CreateTrack(const std::string& newTrack, const std::string& newProp) {
    // Taken before any work, so the time in GetResultString covers both loading and populating.
    startTime = Engine::Time::realtimeSinceStartup();
    if (ZUProto::RacingGameTrack* current = track()) {
        current->DestroyTrackObject();
    }
    if (!newTrack.empty()) {
        trackName = newTrack;
    }
    if (!newProp.empty()) {
        trackPropName = newProp;
    }
    // Asked for, not looked up: outside a race nothing else has made the track loader yet.
    auto* manager = OrvCore::BattleBGODBManager::Instance();
    if (!manager) {
        return;
    }
    // The load can outlast the viewer, so the callbacks hold a reference they check instead of a
    // bare this.
    Engine::Ref<BGViewerWorld> self(this);
    manager->StartRoutine(manager->LoadTrackAndPropsCo(
        trackName, trackPropName, [self](const std::vector<Engine::GameObject*>& objects) {
            BGViewerWorld* world = self.Get();
            // The first object is the track and the second, if there is one, its prop collection.
            // Without a track the callback stops and nothing is reported.
            Engine::GameObject* loaded = objects.empty() ? nullptr : objects[0];
            if (!world || !loaded) {
                return;
            }
            loaded->transform()->SetParent(world->trackParent.Get(), false);
            if (world->trackParent) {
                // The viewer moves the cameras itself: their own animation would fight it.
                for (auto* camera :
                     world->trackParent->gameObject()->GetComponentsInChildren<Engine::VirtualCamera>(true)) {
                    if (auto* animator = camera->GetComponent<Engine::Animator>()) {
                        animator->SetEnabled(false);
                    }
                }
            }
            auto* refs = loaded->GetComponent<ZUProto::RacingGameTrackReferences>();
            // Must be set before PopulatePropsCo starts, since that routine is handed these
            // references.
            if (refs && objects.size() > 1 && objects[1]) {
                refs->propCollection.Reset(objects[1]);
            }
            ZUProto::RacingGameTrack* track = world->track();
            // With no track component or no references there are no props to populate, so the load
            // counts as done at once.
            if (!track || !refs) {
                world->ActionDone();
                return;
            }
            track->StartRoutine(track->PopulatePropsCo(refs, [self] {
                if (BGViewerWorld* owner = self.Get()) {
                    owner->ActionDone();
                    owner->RegisterToTargetGroup();
                }
            }));
        }));
}

// Sorts the active meshes by the world x of their transforms and makes the two ends the group's
// members. Meshes at x 4, -10 and 25 give the ones at -10 and 25; a lone mesh is added twice, as
// both ends.
void BGViewerWorld::RegisterToTargetGroup() {
    if (!trackParent || !targetGroup) {
        return;
    }
    auto meshes = trackParent->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(false);
    // Checked before front() and back(), which need a non-empty list. The group keeps its former
    // members in this case.
    if (meshes.empty()) {
        return; // nothing to frame
    }
    std::stable_sort(meshes.begin(), meshes.end(),
                     [](const Engine::MeshRenderer* a, const Engine::MeshRenderer* b) {
                         return a->transform()->position().x < b->transform()->position().x;
                     });
    targetGroup->members.clear();
    targetGroup->AddMember(meshes.front()->transform(), 1.0f, 0.0f);
    targetGroup->AddMember(meshes.back()->transform(), 1.0f, 0.0f);
}

// Builds a character from the name, then loads its kart; OnKartArrived finishes the job. An empty
// name repeats the last one, and with no name at all nothing is loaded.
void BGViewerWorld::CreateACar(const std::string& newName) {
    if (!newName.empty()) {
        charName = newName;
    }
    startTime = Engine::Time::realtimeSinceStartup();
    CarODBManager* cars = CarODBManager::Instance();
    if (!cars || charName.empty()) {
        return;
    }
    auto character = CharacterItem::Create();
    // Populate can throw for a name it can't use; the viewer logs that and goes on with what it
    // already shows.
    try {
        character->Populate(charName, 0);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("viewer: no kart for " + charName + ": " + error.what());
        return;
    }
    // The kart loads for the character as a racer; a character of another kind has none.
    std::shared_ptr<RacingCharacterItem> racer = std::dynamic_pointer_cast<RacingCharacterItem>(character);
    Engine::Ref<BGViewerWorld> self(this);
    StartRoutine(cars->LoadCarAndPartsCo(
        racer, false, nullptr,
        [self, character](const CarODBManager::Character&, const std::vector<Engine::GameObject*>& objects) {
            // The lambda also holds the character's shared pointer, which keeps it alive until the
            // kart arrives, as SetupCar needs it.
            if (BGViewerWorld* world = self.Get()) {
                world->OnKartArrived(character, objects);
            }
        }));
}

void BGViewerWorld::OnKartArrived(const std::shared_ptr<CharacterItem>& character,
                                  const std::vector<Engine::GameObject*>& objects) {
    Engine::GameObject* kart = objects.empty() ? nullptr : objects[0];
    if (!kart) {
        return;
    }
    kart->transform()->SetParent(carParent.Get(), false);
    // The kart is assembled before its visuals are handed to the vehicle copy below, so the copy
    // receives a complete kart.
    kart->AddComponent<RacingCarModelScript>()->SetupCar(character, objects, carOverrideController.Get(),
                                                         charOverrideController.Get());
    // Without a template or references the kart just stays under carParent, and the load still
    // counts as done.
    auto* refs = kart->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true);
    if (vehicleTemplate && refs) {
        // The copy goes under the kart's parent: showing the visuals moves the kart under the copy,
        // and unloading takes the kart away by taking carParent's child, the copy with it.
        auto* vehicle = Engine::Instantiate(vehicleTemplate.Get(), carParent ? carParent.Get() : transform());
        vehicle->InstantiateVisuals(refs, true);
    }
    ActionDone();
}

// Empties trackParent. With nothing loaded it returns without a notice, so the result text stays
// as it was.
void BGViewerWorld::OnUnloadBGPressed() {
    if (!trackParent || trackParent->childCount() == 0) {
        return;
    }
    // Counts down because DestroyImmediate takes the child out at once: going up, the later
    // children would slide into lower indices and be skipped.
    for (int i = trackParent->childCount() - 1; i >= 0; --i) {
        Engine::Object::DestroyImmediate(trackParent->GetChild(i)->gameObject());
    }
    // Puts the camera cycle back to its start, so the next toggle picks camera 0.
    currentCamIdx = -1;
    ActionDone();
}

void BGViewerWorld::OnUnloadCarPressed() {
    if (!carParent || carParent->childCount() == 0) {
        return;
    }
    Engine::Object::DestroyImmediate(carParent->GetChild(0)->gameObject());
    currentCamIdx = -1;
    ActionDone();
}

void BGViewerWorld::OnCombineMeshPressed() {
    // Asked for, not looked up: outside a race nothing else has made the batcher yet.
    if (trackParent) {
        if (ZUBatchController* batcher = ZUBatchController::Instance()) {
            batcher->CombineMeshes(trackParent->gameObject());
        }
    }
    // Reported even when there was no track parent or batcher, so a press still refreshes the
    // result text.
    ActionDone();
}

void BGViewerWorld::OnToggleCamPressed() {
    if (debugCameras.empty()) {
        return;
    }
    // With 3 cameras, the index runs -1, 0, 1, 2 and back to 0.
    currentCamIdx = currentCamIdx + 1 >= int(debugCameras.size()) ? 0 : currentCamIdx + 1;
    for (int i = 0; i < int(debugCameras.size()); ++i) {
        if (debugCameras[i]) {
            debugCameras[i]->gameObject()->SetActive(i == currentCamIdx);
        }
    }
    // Handed over after the switch, so the viewer camera gets the one just made active. An empty
    // slot in the list passes null here.
    if (bgViewerCamera) {
        bgViewerCamera->SetCurrentVcam(debugCameras[currentCamIdx].Get());
    }
}

// Counts the scene afresh on each call. Renderers include inactive ones, while props count only
// active nodes whose name starts with "propnode_". The time runs from the start of the last track
// or kart load to this call.
std::string BGViewerWorld::GetResultString() const {
    int renderers = 0;
    int props = 0;
    if (trackParent) {
        renderers = int(trackParent->gameObject()->GetComponentsInChildren<Engine::Renderer>(true).size());
        for (auto* node : trackParent->gameObject()->GetComponentsInChildren<Engine::Transform>(false)) {
            if (node->gameObject()->name.starts_with("propnode_")) {
                ++props;
            }
        }
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", Engine::Time::realtimeSinceStartup() - startTime);
    return "Track Name : " + trackName + "\n" + "Prop Name : " + trackPropName + "\n" +
           "char Name : " + charName + "\n" + "Time took to popupate : " + seconds + "\n" +
           "total renderer Count : [" + std::to_string(renderers) + "]\n" + "prop populated : [" +
           std::to_string(props) + "]\n";
}

// ---- the panel -------------------------------------------------------------------------------

void BGViewerUI::Start() {
    StartRoutine(WaitForSession(), "WaitForSession");
}

// Checks once per frame until the session is ready, and only then fills the inputs and hides the
// loading panel. Hooking the world comes last, so actions finished before that print nothing.
Engine::Routine BGViewerUI::WaitForSession() {
    while (!SessionManager::HasInstance() || !SessionManager::Instance()->IsReady()) {
        co_await Engine::NextFrame{};
    }
    PopulateInputs();
    if (LoadingPanel) {
        LoadingPanel->SetActive(false);
    }
    if (BGViewerWorld::HasInstance()) {
        Engine::Ref<BGViewerUI> self(this);
        // The handler already there is kept and run first; assigning over it would cut off its
        // owner.
        auto previous = BGViewerWorld::Instance()->onActionDone;
        BGViewerWorld::Instance()->onActionDone = [self, previous] {
            if (previous) {
                previous();
            }
            if (BGViewerUI* ui = self.Get()) {
                ui->PrintResult();
            }
        };
    }
}

// Refreshes the track list on each call but wires the controls only once; a second round of
// listeners would run each press twice.
void BGViewerUI::PopulateInputs() {
    GenerateBGListForViewer();
    if (populated_) {
        return;
    }
    populated_ = true;
    Engine::Ref<BGViewerUI> self(this);
    // Looked up at the moment of the click, so a button pressed without a world does nothing.
    auto world = [] { return BGViewerWorld::HasInstance() ? BGViewerWorld::Instance() : nullptr; };
    if (LoadBGButton) {
        LoadBGButton->onClick.AddListener([self] {
            if (self) {
                self->OnLoadBGPressed();
            }
        });
    }
    if (UnloadBGButton) {
        UnloadBGButton->onClick.AddListener([world] {
            if (auto* w = world()) {
                w->OnUnloadBGPressed();
            }
        });
    }
    if (CombineMeshButton) {
        CombineMeshButton->onClick.AddListener([self] {
            if (self) {
                self->OnComibineMeshPressed();
            }
        });
    }
    if (ToggleCamButton) {
        ToggleCamButton->onClick.AddListener([world] {
            if (auto* w = world()) {
                w->OnToggleCamPressed();
            }
        });
    }
    if (BGDropdown) {
        // The prompt takes option 0, which shifts the entries up by one. OnBGLoadValueChanged and
        // SetValueOnDropDown both count on this shift.
        std::vector<std::string> options{kPrompt};
        options.insert(options.end(), ViewerBGList.begin(), ViewerBGList.end());
        BGDropdown->Init("Tracks", options, 0);
        BGDropdown->onSelect.Subscribe([self](int option) {
            if (self) {
                self->OnBGLoadValueChanged(option);
            }
        });
    }
}

// New entries go to the end and known ones are skipped, so positions already in the list, and the
// options built from them, keep their meaning.
void BGViewerUI::GenerateBGListForViewer() {
    for (const std::string& entry : DeveloperMenu::GenerateBGListForViewer()) {
        if (std::find(ViewerBGList.begin(), ViewerBGList.end(), entry) == ViewerBGList.end()) {
            ViewerBGList.push_back(entry);
        }
    }
}

void BGViewerUI::OnBGLoadValueChanged(int option) {
    // With 4 entries, options 1 to 4 pass; 0 is the prompt, and anything outside the range is
    // ignored.
    if (option <= 0 || option > int(ViewerBGList.size()) || !BGViewerWorld::HasInstance()) {
        return;
    }
    const std::string& entry = ViewerBGList[option - 1];
    // "a/b" gives track "a" and props "b". Without a slash the whole entry is the track, and the
    // empty prop name makes CreateTrack keep the last one.
    const auto slash = entry.find('/');
    const std::string trackName = entry.substr(0, slash);
    const std::string propName = slash == std::string::npos ? std::string() : entry.substr(slash + 1);
    BGViewerWorld* world = BGViewerWorld::Instance();
    // Unloading first empties trackParent and resets the camera cycle, so the new track doesn't
    // join the old one's objects.
    world->OnUnloadBGPressed();
    world->CreateTrack(trackName, propName);
    SetValueOnDropDown(entry);
}

void BGViewerUI::SetValueOnDropDown(const std::string& text) {
    if (!BGDropdown) {
        return;
    }
    // The options are the prompt, then the list's entries.
    int option = text == kPrompt ? 0 : -1;
    // Stops at the first match, and doesn't run at all for the prompt. An unknown text leaves
    // option at -1 and the selection untouched.
    for (std::size_t i = 0; option < 0 && i < ViewerBGList.size(); ++i) {
        if (ViewerBGList[i] == text) {
            option = int(i) + 1;
        }
    }
    if (option >= 0) {
        BGDropdown->SetSelectionIdx(option);
    }
}

void BGViewerUI::OnUnloadBGPressed() {
    if (BGViewerWorld::HasInstance()) {
        BGViewerWorld::Instance()->OnUnloadBGPressed();
    }
}

void BGViewerUI::OnComibineMeshPressed() {
    if (BGViewerWorld::HasInstance()) {
        BGViewerWorld::Instance()->OnCombineMeshPressed();
    }
}

void BGViewerUI::OnToggleCamPressed() {
    if (BGViewerWorld::HasInstance()) {
        BGViewerWorld::Instance()->OnToggleCamPressed();
    }
}

void BGViewerUI::OnLoadBGPressed() {
    if (BGViewerWorld::HasInstance()) {
        // Empty names ask for the remembered track and props again.
        BGViewerWorld::Instance()->CreateTrack({}, {});
    }
}

void BGViewerUI::OnLoadCarPressed() {
    if (BGViewerWorld::HasInstance()) {
        BGViewerWorld::Instance()->CreateACar({});
    }
}

// Runs from the world's onActionDone, hooked up in WaitForSession.
void BGViewerUI::PrintResult() {
    if (ResultDisplay && BGViewerWorld::HasInstance()) {
        ResultDisplay->SetText(BGViewerWorld::Instance()->GetResultString());
    }
}

} // namespace BGViewer
