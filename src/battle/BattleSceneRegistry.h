// The battle scene's registry: battle code reaches the running match and its board through it.
// The match driver registers when it wakes, the board when it wakes; the registry forgets both
// with its scene.
#pragma once
#include "battle/BattlePlayerHooks.h"
#include "battle/model/IBattleGame.h"
#include "core/Singleton.h"

class BattleSceneRegistry : public OrvCore::Singleton<BattleSceneRegistry> {
public:
    // True until the start-up scene wakes: a battle scene opened without start-up is a developer
    // battle.
    static inline bool IsDebugBattle = true;

    IBattleGame* BattleGame() const { return battleGame_; }
    IPuzzleGame* PuzzleGame() const { return puzzleGame_; }
    // The boost controller is handed the match too, and a null one when the registry goes.
    void Register(IBattleGame* game) {
        battleGame_ = game;
        BattlePlayerHooks::BattleGameChanged(game);
    }
    void Register(IPuzzleGame* board) { puzzleGame_ = board; }

    void OnDestroy() override {
        BattlePlayerHooks::BattleGameChanged(nullptr);
        battleGame_ = nullptr;
        puzzleGame_ = nullptr;
        OrvCore::Singleton<BattleSceneRegistry>::OnDestroy();
    }

private:
    IBattleGame* battleGame_ = nullptr;
    IPuzzleGame* puzzleGame_ = nullptr;
};

// A scene-placed singleton the scene flow asks to unload the characters' models when the front
// end loads; there is nothing to unload.
class QFGame : public OrvCore::Singleton<QFGame> {
public:
    void UnloadWrestlers() {}
};
