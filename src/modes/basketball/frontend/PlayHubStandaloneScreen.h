// The play hub of one mode on its own, "frontEnd_playHubStandalone": for a joined Fight Card it
// shows the card's next match, its opponents' health and the racer, and "Start race" opens that
// match's pre-race screen with the card's match context. With the basketball match switched on,
// and for a season game, it hosts the basketball pre-match tab instead.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gear/boosts/MatchMode.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "modes/basketball/frontend/PlayPreMatchTabScreen.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class TextLabel;
} // namespace Engine
class FightCard;
class QuestData;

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
    Engine::Ref<PlayPreMatchTabScreen> prematchTabScreen;
    InfoPtr info;
    QuestData* questData = nullptr;
    bool hostsPreMatchTab = false;

    // A fight card's hub: the race hub, or the basketball tab while the basketball match is on.
    static void PushPlayHubStandalone(MatchMode matchMode, const std::shared_ptr<FightCard>& card);
    // The hub for a mode: a quest (optional), the card (FC only, required) and the tournament
    // mode (PVP only, required); a missing one is an argument error and nothing is pushed.
    static void PushPlayHubStandalone(MatchMode matchMode, QuestData* quest, const std::shared_ptr<FightCard>& card,
                                      std::optional<PlayPreMatchTabScreen::PVPMode> pvpMode);
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    void OnLostFocus() override;
    // The league of the hub's game (the tab's when the hub was given none); empty without one.
    std::string LeagueTitle() const;
    void SetTitle();
    void Populate();
    void OnClickStart();
    // The card's lineup screen (to look at it, quit it or see its results).
    void OnClickLineup();
    void OnClickRewards();

private:
    Engine::Routine Timer();
    Engine::RoutineHandle timerCo_;
};
