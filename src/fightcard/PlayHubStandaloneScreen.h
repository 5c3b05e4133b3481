// The play hub of one mode on its own, "frontEnd_playHubStandalone": for a joined Fight Card it
// shows the card's next match, its opponents' health and the racer, and "Start race" opens that
// match's pre-race screen with the card's match context.
#pragma once
#include <memory>
#include <string>

#include "battle/model/MatchMode.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class TextLabel;
} // namespace Engine
class FightCard;

class PlayHubStandaloneScreen : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playHubStandalone";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/PlayHubStandalone";
    static constexpr const char* kModeKey = "matchMode";
    static constexpr const char* kFightCardKey = "fightCard";

    Engine::Ref<Engine::TextLabel> val_Title, val_Timer, val_NextMatch, val_Opponents, val_Racer;
    Engine::Ref<Engine::Button> startButton, lineupButton, rewardsButton;
    MatchMode mode = MatchMode::FC;
    std::shared_ptr<FightCard> fightCard;

    // Only the Fight Card has a standalone hub; another mode is logged and nothing is pushed.
    static void PushPlayHubStandalone(MatchMode matchMode, const std::shared_ptr<FightCard>& card);
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void Populate();
    void OnClickStart();
    // The card's lineup screen (to look at it, quit it or see its results).
    void OnClickLineup();
    void OnClickRewards();

private:
    Engine::Routine Timer();
    Engine::RoutineHandle timerCo_;
};
