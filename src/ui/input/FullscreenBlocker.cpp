#include "ui/input/FullscreenBlocker.h"

#include <functional>
#include <utility>

#include "core/features/FeatureGateManager.h"

using namespace Engine;

namespace {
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

void FullscreenBlocker::SetActive(bool tf) {
    for (const auto& root : mRoots) {
        if (root) {
            root->SetActive(tf);
        }
    }
}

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
        if (const std::function<void()>& start = StartBattle()) {
            start();
        }
    }
}
