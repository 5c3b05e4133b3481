/*
 * Builds and runs two overlays: a transparent cover that swallows touches, and a gated panel for
 * choosing a car, level and track and starting a battle. Build creates the objects and wires the
 * buttons, and Populate applies the gate and shows the current choices. Taps store an index in a
 * static field and move that row's highlight. Both the start button and the tutorial's close
 * button end in GoToBattle, which calls the function installed through SetStartBattle.
 */
#include "ui/input/FullscreenBlocker.h"

#include <functional>
#include <utility>

#include "core/features/FeatureGateManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/ScreenLayout.h"

using namespace Engine;

namespace {
// A function-local static is constructed on first use, so the starter can be installed from other
// start-up code whatever the initialisation order.
std::function<void()>& StartBattle() {
    static std::function<void()> start;
    return start;
}
} // namespace

void FullscreenBlocker::SetStartBattle(std::function<void()> startBattle) {
    StartBattle() = std::move(startBattle);
}

void FullscreenBlocker::Start() {
    Populate();
}

// Reaches only the cover in mRoots; the first-playable panel is kept in its own list and follows
// the gate alone.
void FullscreenBlocker::SetActive(bool tf) {
    for (const auto& root : mRoots) {
        if (root) {
            root->SetActive(tf);
        }
    }
}

// An index outside the row, such as -1, switches every highlight off. Empty entries are skipped
// but still count as positions.
void FullscreenBlocker::Highlight(const std::vector<Ref<Image>>& row, int chosen) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i]) {
            row[i]->gameObject()->SetActive(int(i) == chosen);
        }
    }
}

void FullscreenBlocker::Populate() {
    bool on = FeatureGateManager::IsFeatureActive(FeatureGate::first_playable);
    for (const auto& root : FirstPlayableRoots) {
        if (root) {
            root->SetActive(on);
        }
    }
    if (!on) {
        return;
    }
    // The tutorial sits inside the panel, so it needs hiding separately once the panel is on.
    if (FirstPlayableTutorialRoot) {
        FirstPlayableTutorialRoot->SetActive(false);
    }
    Highlight(carSelections, selectedCar);
    Highlight(levelSelections, selectedLevel);
    Highlight(trackSelections, selectedTrack);
}

void FullscreenBlocker::OnTapCar(int carIndex) {
    selectedCar = carIndex;
    Highlight(carSelections, selectedCar);
}

void FullscreenBlocker::OnTapLevel(int levelIndex) {
    selectedLevel = levelIndex;
    Highlight(levelSelections, selectedLevel);
}

void FullscreenBlocker::OnTapTrack(int trackIndex) {
    selectedTrack = trackIndex;
    Highlight(trackSelections, selectedTrack);
}

void FullscreenBlocker::OnTapStart(int) {
    GoToBattle();
}

void FullscreenBlocker::OnTapCloseTutorial() {
    GoToBattle();
}

void FullscreenBlocker::GoToBattle() {
    if (FeatureGateManager::IsFeatureActive(FeatureGate::first_playable)) {
        // Calling an empty std::function would throw, so an unset starter is passed over.
        if (const std::function<void()>& start = StartBattle()) {
            start();
        }
    }
}

FullscreenBlocker* FullscreenBlocker::Build() {
    using namespace ScreenLayout;
    GameObject* root = GameObject::Create("FullscreenBlocker");
    auto* blocker = root->AddComponent<FullscreenBlocker>();
    // The listeners below hold copies of this reference and test it before they use the blocker.
    Ref<FullscreenBlocker> self(blocker);

    // The cover: one transparent full-screen image that catches every touch aimed at the screens.
    GameObject* coverCanvas = OverlayRoot("FullscreenBlockerCover", root->transform(), kCoverSortingOrder);
    coverCanvas->AddComponent<GraphicRaycaster>();
    GameObject* cover = Fill("Cover", coverCanvas->transform());
    Paint(cover, Color(0, 0, 0, 0))->raycastTarget = true;
    blocker->mRoots.emplace_back(coverCanvas);

    // The reduced front end: hidden unless its gate is on (Populate decides at start).
    GameObject* panelCanvas = OverlayRoot("FirstPlayableFrontEnd", root->transform(), kCoverSortingOrder - 1);
    // This canvas sorts at 54, one below the cover's 55, so a shown cover also lies over the
    // panel.
    panelCanvas->AddComponent<GraphicRaycaster>();
    GameObject* panel = Fill("FirstPlayablePanel", panelCanvas->transform());
    Paint(panel, Color(0.08f, 0.09f, 0.14f));
    blocker->FirstPlayableRoots.emplace_back(panelCanvas);
    // One entry describes a whole row: its name, its height on the panel, the list that receives
    // its highlights and the method its buttons call.
    struct Row {
        const char* name;
        float y;
        std::vector<Ref<Image>>* highlights;
        void (FullscreenBlocker::*tap)(int);
    };
    const Row rows[] = {{"Car", 500, &blocker->carSelections, &FullscreenBlocker::OnTapCar},
                        {"Level", 200, &blocker->levelSelections, &FullscreenBlocker::OnTapLevel},
                        {"Track", -100, &blocker->trackSelections, &FullscreenBlocker::OnTapTrack}};
    for (const Row& row : rows) {
        for (int i = 0; i < kChoicesPerRow; ++i) {
            // Labels count from 1 while object names and tap indices count from 0: the object Car0
            // reads "Car 1" and passes 0. The x positions come out at -320, 0 and 320, which
            // leaves 40 units between buttons 280 wide.
            const std::string label = std::string(row.name) + " " + std::to_string(i + 1);
            Button* button = MakeButton(std::string(row.name) + std::to_string(i), panel->transform(),
                                        {-320.0f + 320.0f * float(i), row.y}, {280, 200}, label);
            // The choice's highlight: a frame behind the label, shown only for the current choice.
            GameObject* frame = Fill("Selected", button->transform());
            Image* highlight = Paint(frame, Color(0.95f, 0.75f, 0.2f, 0.5f));
            // The frame fills the button, so it must not take the touches meant for it.
            highlight->raycastTarget = false;
            frame->transform()->SetSiblingIndex(0);
            // Added in the order of i, because Highlight compares a position in this list with the
            // tapped index.
            row.highlights->emplace_back(highlight);
            // Copied out because row refers to a local array that is gone by the time a button is
            // tapped.
            const auto tap = row.tap;
            button->onClick.AddListener([self, tap, i] {
                if (self) {
                    (self.Get()->*tap)(i);
                }
            });
        }
    }
    Button* start = MakeButton("StartButton", panel->transform(), {0, -500}, {600, 180}, "START");
    blocker->FirstPlayableBattleButtons.emplace_back(start);
    start->onClick.AddListener([self] {
        if (self) {
            // The static field is read at the tap, not when the listener is added, so it gives the
            // latest choice.
            self->OnTapStart(selectedLevel);
        }
    });

    // Created after the rows and the start button, which makes it the panel's last child.
    GameObject* tutorial = Box("FirstPlayableTutorial", panel->transform(), {0, 0}, {900, 900});
    blocker->FirstPlayableTutorialRoot.Reset(tutorial);
    blocker->FirstPlayableTutorialImage.Reset(Paint(tutorial, Color(0.2f, 0.22f, 0.3f)));
    Button* close = MakeButton("CloseTutorial", tutorial->transform(), {0, -350}, {400, 150}, "OK");
    blocker->FirstPlayableTutorialButton.Reset(close);
    close->onClick.AddListener([self] {
        if (self) {
            self->OnTapCloseTutorial();
        }
    });

    // The cover waits for the reveal; the panel's canvas wakes, and Populate shows or hides it.
    coverCanvas->SetActive(false);
    // Has to come before Populate; the other way round, it would switch the panel back on with the
    // gate off.
    panelCanvas->SetActive(true);
    blocker->Populate(); // so the panel is never seen for a frame with its gate off
    return blocker;
}
