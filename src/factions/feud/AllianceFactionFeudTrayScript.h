// The feud banner on the faction home: one line of where the feud stands (coming soon, starting
// soon, live, searching, fighting a rival, over), a countdown or the faction's final rank, and a
// tap that refreshes the feud and opens it. It shows the current feud, or the previous one for
// "FactionFeudBannerTimeout" minutes after its end; otherwise it is invisible and takes no taps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"
#include "factions/feud/FactionFeudManager.h"

class FactionFeudData;
namespace Engine {
struct AudioClip;
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class AllianceFactionFeudTrayScript : public Engine::Behaviour {
public:
    enum class DisplayMode : int { COMING_SOON = 0, STARTING_SOON = 1, LIVE = 2, SEARCHING = 3, IN_PROGRESS = 4, OVER = 5 };
    static const char* ModeName(DisplayMode mode);

    std::shared_ptr<FactionFeudData> currentFeud, previousFeud;
    double secondsTillPrior = 0, secondsTillStart = 0, secondsTillEnd = 0, secondsSearching = 0,
           secondsTillBrawlEnd = 0;
    bool isTimerStarted = false;
    int timerTick = 30, fps = 30;
    bool wasInBrawl = false;
    DisplayMode currentDisplayMode = DisplayMode::OVER;
    bool isShown = false;

    Engine::Ref<Engine::TextLabel> val_Message, val_Instruction, val_TimerInfo, val_Timer, val_Rank;
    Engine::Ref<Engine::GameObject> trayRoot, timerRoot, rankRoot;
    Engine::Ref<Engine::Image> BannerODL, EventLogoODL;
    Engine::Ref<Engine::CanvasGroup> trayCanvas;

    // The mode of a feud state; the seconds are those to the current feud's preparation and start.
    static DisplayMode ModeFor(FactionFeudManager::State state, double tillPrior, double tillStart, bool hasRival);
    // Whether the tray is hidden: no current feud, and no previous one or one that ended at least
    // timeoutMinutes (whole minutes, truncated) before now.
    static bool IsHidden(const FactionFeudData* current, const FactionFeudData* previous, Engine::DateTime now,
                         int timeoutMinutes);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Populate(bool startTimer);
    void OnFactionFeudUpdate() { Populate(false); }
    DisplayMode CalcCurDisplayMode() const;
    void SwitchDisplayMode(DisplayMode mode, const std::string& seasonName, const std::string& opponentFactionName,
                           int finalRank);
    void onClickTray();
    std::shared_ptr<Engine::AudioClip> clickSound;
    void onClickGoToFeud(const std::string& routing);
    // The trailing-characters comparison of texture names the feud screens share.
    static bool CheckIfTextureNamesDifferent(const std::string& a, const std::string& b);
    // Frames per timer tick from the last frame's duration, so a tick comes about once a second.
    void ReCalcFPS();

private:
    Engine::SubscriptionToken updateToken_ = 0;
    Engine::RoutineHandle rankCo_;
    bool loggedMode_ = false;
    DisplayMode loggedAs_ = DisplayMode::OVER;
    void RefreshSeconds();
    Engine::Routine UpdateRank();
};
