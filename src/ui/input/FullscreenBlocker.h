// Full-screen objects that cover the whole UI and take every touch while shown (the gacha reveal
// shows them), and the reduced first-playable front end that exists only while its gate is on.
#pragma once
#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class FullscreenBlocker : public OrvCore::Singleton<FullscreenBlocker> {
public:
    std::vector<Engine::Ref<Engine::GameObject>> mRoots;
    std::vector<Engine::Ref<Engine::GameObject>> FirstPlayableRoots;
    std::vector<Engine::Ref<Engine::Button>> FirstPlayableBattleButtons;
    Engine::Ref<Engine::GameObject> FirstPlayableTutorialRoot;
    Engine::Ref<Engine::Image> FirstPlayableTutorialImage;
    Engine::Ref<Engine::Button> FirstPlayableTutorialButton;
    std::vector<Engine::Ref<Engine::Image>> carSelections, levelSelections, trackSelections;
    // The choices outlive the object, so a new front end shows the earlier ones.
    static inline int selectedCar = 0;
    static inline int selectedLevel = 0;
    static inline int selectedTrack = 0;

    // Shows or hides every blocking object.
    void SetActive(bool tf);
    void Populate();
    void OnTapCar(int carIndex);
    void OnTapLevel(int levelIndex);
    void OnTapTrack(int trackIndex);
    void OnTapStart(int levelIndex);
    void OnTapCloseTutorial();
    // Starts the first-playable battle while its gate is on.
    void GoToBattle();
    // How the battle starts; set by the racing mode at start-up. Unset: no battle starts.
    static void SetStartBattle(std::function<void()> startBattle);
    void OnTapUnlockLevels() {}
    void AddDebugSS() {}

    void Start() override;

    // The blocker of a front end: a cover over the screens (under the reveal's own canvas) and the
    // first-playable panel with its three rows of choices, the start control and the tutorial
    // panel. The scene owns it.
    static FullscreenBlocker* Build();
    static constexpr int kChoicesPerRow = 3;
    // The cover's sorting order: over every screen and popup, under the gacha reveal's canvas.
    static constexpr int kCoverSortingOrder = 55;

private:
    static void Highlight(const std::vector<Engine::Ref<Engine::Image>>& row, int chosen);
};
