// A battle mode for tests that run the whole client: the battle scene's match is a model match of
// fixture racers, registered with the battle scene registry as a mode registers its game. Once the
// loading screen hands the scene over it plays a few frames, settles the chosen result (a win
// knocks the opponents out and as many of the player's side as the stars fall short of three; a
// loss knocks the player's side out), ends the match through BattleServerController::OnMatchOver
// and queues the post-match screen of the result.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "support/ModelMatch.h"

namespace Testing {

// What a test battle plays to.
struct TestBattlePlan {
    bool win = true;
    int stars = 3;
    std::string questId = "Q_B1_CH1_N1";
    int difficulty = 0;
    // Frames the match runs before its result.
    int frames = 10;
};

class TestBattleGame : public Engine::Behaviour {
public:
    using Plan = TestBattlePlan;
    // The plan the battle scene plays once a test has armed one: a battle scene the game loads on
    // its own before that (the first run's race) waits instead of playing to a result nobody asked
    // for.
    static inline Plan next;
    static inline bool armed = false;

    // Builds the battle scene: the registry, the game and its match.
    static void BuildScene();

    void Update() override;
    bool ended() const { return ended_; }

private:
    void SetUpMatch();
    void EndMatch();
    std::unique_ptr<ModelMatch> match_;
    Plan plan_;
    int frame_ = 0;
    bool ended_ = false;
};

} // namespace Testing
