// The race HUD: the top and bottom panels shown by race phase, the race clock, lap counter and
// its popup, the speedometer, the turbo button with its boost pips, the QTE widget the race's QTE
// controller drives, the 3-2-1-GO countdown, the intro's tap-to-skip prompt and track banner, and
// the finish screen the race hands its result to. Beside it, the intro controller plays the
// track's intro timeline until a tap, then the standard start-line intro, and tells the race
// when each is over.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterStatsDataManager.h"
#include "core/Singleton.h"
#include "engine/components/Timeline.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "modes/racing/race/RacingGame.h"

namespace Engine {
struct AudioClip;
class AudioSource;
class GameObject;
class Image;
class TextLabel;
class Transform;
class VirtualCamera;
} // namespace Engine
class UITweenController;
class ZUUIFinishRace;
class ZUUIQTE;
class ZUUIMiniMap;
class ZUUITurboButton;

// The 3-2-1-GO display: every step whose time has come fires in one frame, in order.
class ZUUICountdown : public Engine::Behaviour {
public:
    int currentCount = 3;
    bool getReadyShown = false;
    bool countDownFinished = false;
    Engine::Ref<UITweenController> getReadyIntroTween, getReadyOutroTween, threeIntroTween, threeOutroTween,
        twoIntroTween, twoOutroTween, oneIntroTween, oneOutroTween, goIntroTween, goOutroTween;
    // The tick and the start clip sound on the display's own source; the voices and the engine
    // rev through the shared sound player.
    Engine::Ref<Engine::AudioSource> countdownAudioSource;
    std::shared_ptr<Engine::AudioClip> countdownClip, startClip, countdown3voice, countdown2voice,
        countdown1voice, countdownGovoice, engineRevSound;
    // The clips played, by field name, in order (tick, start, voices, engine rev).
    std::vector<std::string> playedClips;

    void UpdateCountdown();
    void InitializeCountdown() { currentCount = 3; }
    void PlayGoOutroTween();
    void CountDownComplete();
    void OnCountdownStart() {}
    void ShowBlimp() {}
    void HideBlimp() {}

private:
    void CountStep(UITweenController* intro, UITweenController* outro, const char* voiceName,
                   const std::shared_ptr<Engine::AudioClip>& voice);
    void PlayOnDisplay(const char* name, const std::shared_ptr<Engine::AudioClip>& clip);
    void PlayShared(const char* name, const std::shared_ptr<Engine::AudioClip>& clip);
};

class BattleHudControllerZU : public OrvCore::Singleton<BattleHudControllerZU> {
public:
    using QTEType = ZUProto::RacingGame::QTEType;
    using QTEResult = ZUProto::RacingGame::QTEResult;

    Engine::Ref<Engine::GameObject> topPanelRoot, bottomPanelRoot, cameraButton;
    Engine::Ref<ZUUIMiniMap> minimap;
    Engine::Ref<Engine::TextLabel> timerText, lapCounterText, speedometerText;
    Engine::Ref<Engine::GameObject> nitrousButton;
    Engine::Ref<ZUUITurboButton> turbo;
    Engine::Ref<ZUUICountdown> countdownUI;
    Engine::Ref<ZUUIFinishRace> finishRaceUI;
    // One pip and one glow per boost point; a pip's slot is its parent.
    std::vector<Engine::Ref<Engine::GameObject>> boostIcons, boostIconGlows;
    Engine::Ref<Engine::GameObject> boostEndGlow, vfxTurboLines;
    Engine::Ref<ZUUIQTE> qteUI;
    Engine::Ref<Engine::GameObject> tapScreenDisplay, trackInfoDisplay;
    Engine::Ref<Engine::TextLabel> trackName, leagueName;
    Engine::Ref<Engine::Image> leagueCupImage;
    Engine::Ref<Engine::GameObject> lapPopupParent;
    Engine::Ref<UITweenController> lapPopupTween;
    Engine::Ref<Engine::TextLabel> lapPopupText;
    Engine::Ref<Engine::GameObject> lapPopupNonFinalLabel, lapPopupFinalLabel;
    std::shared_ptr<Engine::AudioClip> nextLapSound, finalLapSound;
    // The lap sounds played, by name ("nextLap", "finalLap").
    std::vector<std::string> playedSounds;
    Engine::Event<> onTapScreenBackground;
    float lastLapsRemaining = std::numeric_limits<float>::lowest();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the race controller ----
    void Init();
    void SetInitialPlayerRacerInfo(int level, int xp, int ovr, std::vector<CharacterStatsData> stats);
    void ShowFinishRaceUI(bool playerWin, int comboStreak, int starRating, int dropsPickedUp,
                          const std::string& dropCurrency, int score, const std::vector<int>& starThresholds);
    bool IsFinishRaceUIShown() const;
    void HideFinishRaceUI();
    void OnCountdownStart();
    void ShowQTEButton(bool show, bool showIntro);

    // ---- the QTE controller ----
    void SetupQTEUI(QTEType qteType, float duration, float yellowPercentage, float greenPercentage,
                    int greenZoneCount, float resultTimeout, const std::string& triggerTutorialAtStart,
                    const std::string& triggerTutorialInGreen, ZUProto::QTEController::SwipeDirection swipe);
    void StartQTE();

    // ---- karts and widgets ----
    void TurboGathered();
    void OnCompleteStartLineQTE(QTEResult result);
    void TriggerBlimpIntro();
    void TriggerBlimpOutro();
    void TriggerTurboLines(float duration);
    void ShowTapScreenDisplay(bool show);
    void PopulateTrackDisplayInfo();
    void HideTrackDisplayInfo();
    void FinishQTEInTutorial();
    void ShowNitrousButton(bool show);

    // ---- controls ----
    void OnTapPause();
    void OnPressNitrous();
    void OnTapBackgroundCollider();
    // The turbo button is up and the player's kart would take a turbo.
    bool CanPressNitrous() const;

    // The shown lap, for tests: "!!LAP" text aside.
    int shownLap() const { return shownLap_; }

    // Pieces of the per-frame step, public for tests that drive them directly.
    void UpdateRaceClock();
    void UpdateLapCounter();
    // The lap counter with r laps remaining for the player (fractional).
    void UpdateLapCounter(float r);
    void UpdateSpecialButton();
    // "65<size=90%>.432": the decimals at 90 %.
    static std::string FormatRaceClock(float seconds);

private:
    void OnStartRacingEvent();
    void UpdateSpeedometer();

    int shownLap_ = 0;
    bool subscribed_ = false;
};

// The start-line intro's three signals, handed to the HUD and the race controller.
class RacingGameKartIntroSignals : public Engine::Behaviour {
public:
    void ShowBlimpIntro();
    void ShowQTEButtonIntro();
    void ShowPlayerIntroAnimation();
    // Takes the signals of a timeline by their names.
    void Listen(Engine::TimelineDirector& director);
};

class CinematicIntroControllerZU : public OrvCore::Singleton<CinematicIntroControllerZU> {
public:
    // The seconds of the standard start-line intro when the camera rig gives none of its own.
    static constexpr float kStandardIntroSeconds = 1.5f;

    Engine::Ref<Engine::TimelineDirector> mDirector;
    // The virtual cameras of the sequences played.
    std::vector<Engine::Ref<Engine::VirtualCamera>> mCameras;
    bool mIntroSkipped = false;
    bool mIsRestart = false;
    bool mInitialized = false;

    // The standard start-line intro: the camera rig's, or one the controller makes without a rig.
    Engine::Ref<Engine::GameObject> standardIntro;

    // A standard start-line intro timeline (inactive) under parent, with the kart intro's three
    // signals taken by a RacingGameKartIntroSignals on it.
    static Engine::TimelineDirector* MakeStandardIntro(Engine::Transform* parent, float duration);

    bool DonePlaying() const;
    bool TrackDisplayFinished() const { return mIntroSkipped; }

    void Awake() override;
    void OnDestroy() override;
    void StartIntroSequence();
    void SkipIntro();
    void EndIntroCinematics();
    void ResetCamerasForRestart();
    static void DisableAllIntroCameras();

private:
    Engine::TimelineDirector* StandardDirector();
    void AddCameras(Engine::GameObject& under);
    void Bind(Engine::TimelineDirector& director);
    Engine::SubscriptionToken tapToken_ = 0;
};
