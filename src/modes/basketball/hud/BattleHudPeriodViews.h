// The period views: when the match simulates game time it shows the result on a full-screen view
// and waits for the player. The HUD's template decides which one the match gets: the start view
// (period tiles that tick up), the quick start card (closes itself and hands back to play), or
// the simulation view (basket by basket). Each writes "basketball view <kind> <a>-<b> period <p>
// <clock>" when populated.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "ui/tweens/UITweenController.h"
#include "engine/ui/Selectable.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "content/audio/OrvSoundPlayer.h"
#include "ui/screens/SetCanvasBounds.h"
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/BattleGameVRNSimulation.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

// Texture loads a view waits for. A load that is skipped (the image shows that file already),
// fails, or is given no path counts as done; a wait that hears nothing for kPatience seconds goes
// on, so that the match never stalls on art.
class ViewTextureWait {
public:
    static constexpr float kPatience = 5.0f;
    void Reset();
    // Starts a load into the image (none without an image or a path: counted as done at once).
    void Load(const std::string& path, Engine::Image* image, Engine::Object* owner);
    // Counts one finished load.
    void Heard();
    int expected = 0;
    int done = 0;
    // Whether every load is in, or the wait gave up.
    bool Over();

private:
    float lastHeard_ = 0;
};

// A full-screen view fits the screen through the scaler of the nearest canvas above `from`: the
// bounds take that scaler and apply its scale. Nothing without bounds or without such a canvas.
void FitToNearestCanvas(SetCanvasBounds* bounds, Engine::Transform* from);

// Whether the colour is the clear one (0, 0, 0, 0), which leaves a label's colour as it is.
inline bool IsClearColor(Engine::Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

using PeriodTeams = std::array<const BattleGameVRN::TeamInfo*, 2>;
using PeriodResults = std::vector<BattleGameVRNSimulation::Results>;

class BattleHudGameSimulationViewBase : public Engine::Behaviour {
public:
    static constexpr const char* kBackground = "UI/Backgrounds/BG_Simulation";

    Engine::Event<> OnContinue;
    Engine::Event<> OnForfeit;
    Engine::Event<> OnContinueSim;
    // Fits the view to the screen's safe area (every view does so when populated).
    Engine::Ref<SetCanvasBounds> canvasBounds;
    OrvCore::OrvSoundPlayer::Clip buzzerSound;

    virtual void OnPressContinue() { OnContinue.Invoke(); }
    virtual void OnPressForfeit() { OnForfeit.Invoke(); }
    virtual void OnPressContinueSim() { OnContinueSim.Invoke(); }
    virtual void Populate(const PeriodResults& simResultsSet, const PeriodTeams& teams) = 0;
    // Whether the view shows what it is for (its picture may be taken).
    virtual bool IsSettled() const = 0;
    // "start", "quickstart" or "simulation".
    virtual const char* Kind() const = 0;

protected:
    void FitCanvas() { FitToNearestCanvas(canvasBounds.Get(), transform()); }
    void PlayBuzzer() const;
    void LogPopulated(int userScore, int opponentScore, int period, float seconds) const;
    // "basketball view <kind> buttons <the active ones of continue, forfeit and sim>", once shown.
    void LogButtonsShown(const Engine::Button* continueButton, const Engine::Button* forfeit,
                         const Engine::Button* sim) const;
};

// The quick start card: both logos, a line on the score situation and a banner with the time left;
// it closes itself and hands over to play.
class BattleHudGameQuickStartView : public BattleHudGameSimulationViewBase {
public:
    static constexpr const char* kOverlay = "UI/Misc/Prematch_Court_Overlay";

    Engine::Ref<Engine::Image> img_Blackout;
    Engine::Ref<Engine::Image> img_ODLBackgroundLeft;
    Engine::Ref<Engine::Image> img_ODLBackgroundRight;
    Engine::Ref<Engine::Image> img_Overlay_Left;
    Engine::Ref<Engine::Image> img_Overlay_Right;
    Engine::Ref<Engine::Image> img_PlayerLogo;
    Engine::Ref<Engine::Image> img_OpponentLogo;
    std::vector<Engine::Ref<Engine::Image>> colorize_PlayerTeam;
    std::vector<Engine::Ref<Engine::Image>> colorize_OpponentTeam;
    Engine::Ref<BattleHudPhaseTurnBanner> phaseTurnBanner;
    Engine::Ref<Engine::TextLabel> val_WelcomeText;
    Engine::Ref<UITweenController> IntroTween;
    Engine::Ref<UITweenController> OutroTween;
    bool IntroTweenHasPlayed = false;
    std::string phaseText;
    ViewTextureWait ODLsLoaded;

    void Populate(const PeriodResults& simResultsSet, const PeriodTeams& teams) override;
    void ShowBlackout(bool show);
    bool IsSettled() const override { return bannerUp_; }
    const char* Kind() const override { return "quickstart"; }

    // The two texts for scores, period and time left: the welcome line and the banner.
    static std::array<std::string, 2> Texts(int userScore, int opponentScore, int period, float seconds);

private:
    Engine::Routine ShowIntroAnimation();
    bool bannerUp_ = false;
};

// One regulation period of the start view.
class BattleHudGamePeriodTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> root;
    std::vector<Engine::Ref<Engine::TextLabel>> val_ScorePlayer;
    std::vector<Engine::Ref<Engine::TextLabel>> val_ScoreOpponent;
    std::vector<Engine::Ref<Engine::TextLabel>> val_GamePeriodName;
    Engine::Ref<Engine::TextLabel> val_GameClock;
    std::vector<Engine::Ref<Engine::Image>> PlayerColoredImages;
    std::vector<Engine::Ref<Engine::Image>> OpponentColoredImages;
    Engine::Ref<Engine::GameObject> pastRoot;
    Engine::Ref<Engine::GameObject> presentRoot;
    Engine::Ref<Engine::GameObject> futureRoot;
    Engine::Ref<UITweenController> IntroTween;

    void Populate(int gamePeriod, int scorePlayer, int scoreOpponent, int pastPresentFuture, float gameClock);
    void PopulateScores(int scorePlayer, int scoreOpponent);
    void SetPastPresentFuture(int pastPresentFuture);
    void PopulateGameClock(float secondsRemaining);
    void PopulateColors(Engine::Color playerColor, Engine::Color opponentColor);
    void Show(bool show);
    void ShowIntroTween(std::function<void()> callback);
};

// A team's tile on the start view.
class BattleHudGameStartTeamTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_PlayerName;
    Engine::Ref<Engine::TextLabel> val_TeamName;
    std::vector<Engine::Ref<Engine::TextLabel>> val_Scores;
    std::vector<Engine::Ref<Engine::Image>> TeamLogos;
    // The team's colour at the top (color1) darkening 30 % toward black at the bottom (color2).
    Engine::Ref<Engine::UIGradient> TeamColor;

    void Populate(int score, const std::string& playerName, const std::string& teamName, Engine::Color color,
                  const std::string& logoPath);
    void SetScore(int score);
    // The clear colour leaves the labels' colour as it is.
    void SetScoreColor(Engine::Color color);
};

// The start view: a table of the four periods whose scores and clocks tick up period by period.
class BattleHudGameStartView : public BattleHudGameSimulationViewBase {
public:
    Engine::Ref<Engine::Image> img_ODLBackground;
    Engine::Ref<BattleHudGameStartTeamTile> PlayerTile;
    Engine::Ref<BattleHudGameStartTeamTile> OpponentTile;
    Engine::Ref<Engine::Button> ButtonContinue;
    Engine::Ref<Engine::Button> ButtonForfeit;
    Engine::Ref<Engine::Button> ButtonContinueSim;
    Engine::Color WinnerColor = Engine::Color(1.0f, 0.85f, 0.2f);
    std::vector<Engine::Ref<Engine::GameObject>> ObjectsToHideOnStart;
    Engine::Ref<UITweenController> IntroTween;
    Engine::Ref<UITweenController> ShowButtonsTween;
    Engine::Ref<UITweenController> HideButtonsTween;
    Engine::Ref<UITweenController> FlashButtonsTween;
    Engine::Ref<UITweenController> HighlightTotalScoreTween;
    std::vector<Engine::Ref<BattleHudGamePeriodTile>> periodTiles;
    bool IntroTweenHasPlayed = false;
    std::array<std::array<int, 4>, 2> PeriodScoresDisplayed{};
    PeriodTeams teams{};
    ViewTextureWait background;

    void Awake() override;
    void OnPressContinue() override;
    void OnPressContinueSim() override;
    void Populate(const PeriodResults& simResultsSet, const PeriodTeams& teams) override;
    void ShowTotalScores(std::array<int, 2> scores, bool animate);
    bool IsSettled() const override { return buttonsUp_; }
    const char* Kind() const override { return "start"; }

    // The continue button's text: "Continue" once a fourth or later period ran out, else the
    // period to play.
    static std::string ContinueText(int endingGamePeriod, float secondsRemaining);

private:
    Engine::Routine ShowIntroAnimation(int startingGamePeriod, int endingGamePeriod, float startingSeconds,
                                       float secondsRemaining);
    bool buttonsUp_ = false;
};
