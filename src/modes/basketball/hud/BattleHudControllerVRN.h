// The match's HUD in its least form: the operations the match calls do nothing yet and every
// callback runs at once; only the game-end view shows something, the two scores and the button
// that leaves the match once the server has answered the result.
#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class TextLabel;
} // namespace Engine

// The end of the match: both teams' scores, then the continue button once the result came back.
class BattleHudGameEndView : public Engine::Behaviour {
public:
    struct TeamEntry {
        int score = 0;
        std::string logoTexturePath;
        std::string shortName;
        std::string name;
    };

    // Raised by the continue button.
    Engine::Event<> OnContinue;
    Engine::Ref<Engine::TextLabel> userScoreText;
    Engine::Ref<Engine::TextLabel> opponentScoreText;
    Engine::Ref<Engine::Button> continueButton;

    void Populate(const TeamEntry& user, const TeamEntry& opponent);
    // The continue button appears once the server's answer to the result is in.
    void Update() override;
    void OnClickContinue() { OnContinue.Invoke(); }
};

class BattleHudControllerVRN : public OrvCore::Singleton<BattleHudControllerVRN> {
public:
    // The HUD of the battle scene: its canvas and the hidden game-end view.
    static BattleHudControllerVRN* Build();

    void SetMoveLimit(int, bool, bool) {}
    void UpdateConsumableButtonInteractability(int) {}
    void ShowScoreboard(bool) {}
    void HideScoreboard(bool) {}
    void UpdateScoreDisplay(int, int, bool, const std::function<void()>& done) {
        if (done) {
            done();
        }
    }
    void ShowGameClock(int, float, const std::string&) {}
    void HideGameClock() {}
    void ShowPhaseBanner(bool) {}
    // Shows the game-end view and hands it back.
    BattleHudGameEndView* ShowGameEnd();

    Engine::Ref<BattleHudGameEndView> gameEndView;
};
