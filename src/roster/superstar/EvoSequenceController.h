// The front end's keeper of the presentations that follow an activation or a promotion: the
// superstar groups waiting for their activation presentation and, per group, the superstar as it
// was before its promotion. Both survive a restart in the device store until a superstar screen
// has shown them. It also locks the bottom menu and swallows the back key around banners and
// presentations.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Json.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"
#include "ui/input/InputLock.h"

class CharacterItem;
namespace Engine {
class TextLabel;
class Button;
class GameObject;
class Image;
class Sprite;
struct AudioClip;
class AudioSource;
} // namespace Engine
class UIScreen;
class UITweenController;
class CanvasFader;
class RosterSuperstarHubController;
class EvoSequenceController;

// One flying token of the presentation: its image, the glow before it bursts and the energy it
// shoots at a star. The burst, the shot and the class tint of its effects (SpawnBurst,
// ShootEnergy, SetSSColorToVFX) are run by the controller, which knows every token's index, the
// star it aims at and the hub's racer; the token keeps what it carries and its landing.
class EvoSequenceTokenTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> tokenImage;
    Engine::Ref<Engine::GameObject> FlyTokenFxObj;
    Engine::Ref<UITweenController> glowAndSplodeTween;
    float TokenExciteDuration = 1.1f;
    float EnergyShotDuration = 0.12f;
    float EnergyPathBendAmt = 50.0f;

    // Shows the sprite at the source's size and place, detached from it.
    void Populate(Engine::GameObject* source, std::shared_ptr<Engine::Sprite> sprite);
    // The token has reached its star: it goes and a hit effect stays a moment.
    void KillEnergyFX();
};

enum class EvoSequenceMode { LevelUp = 0, Activate = 1, Promote = 2, None = 3 };

class EvoSequenceController : public OrvCore::Singleton<EvoSequenceController> {
public:
    static constexpr const char* kActivatesKey = "orv_new_activates";
    static constexpr const char* kPromotesKey = "orv_new_promotes";

    EvoSequenceMode CurrentEvoMode() const { return mCurrentEvoMode; }
    bool IsEvoActive() const { return mEvoSequenceActive; }

    void QueueActivatePresentation(const std::string& ssgroup);
    void RemoveActivate(const std::string& ssgroup);
    // Clears the list when the controller exists and deletes its stored key; the promotions stay.
    static void RemoveAllActivates();
    // Stores the superstar as it was before its promotion, replacing an earlier one of the group.
    void QueuePromotePresentation(const CharacterItem& prevWrestler);
    void RemovePromote(const std::string& ssgroup);
    // A pending promotion answers true with mode Promote; anything else false with None (the
    // activations are not consulted).
    bool ShouldShowPresentation(const std::string& ssgroup, EvoSequenceMode& mode) const;
    // A new superstar built from the stored before-state, which stays queued.
    bool TryGetPrevWrestler(const std::string& ssgroup, std::shared_ptr<CharacterItem>& wrestler) const;

    // The presentation's timings (seconds), as the template would set them.
    float CameraFadeTime = 1.0f;
    // The faders the last fade-out started (every other canvas of the scene but the ones that
    // stay over a presentation).
    std::vector<Engine::Ref<CanvasFader>> CanvasFaders;
    // Quick-hides the hub (waiting for it), then fades the other canvases out.
    Engine::Routine CanvasFadeOut();
    // Fades them back in, waits, then quick-shows the hub (waiting for it).
    Engine::Routine CanvasFadeBackIn();
    // Gone mid-presentation: the faded canvases come back at once.
    void OnDestroy() override;
    // The class colour of the hub's current racer (transparent black for no class).
    Engine::Color ClassColor() const;
    // The effect's images take the class colour, keeping each one's own transparency.
    void SetSSColorToVFX(Engine::GameObject* fx) const;
    float FlyOutDuration = 2.0f;
    float FlyInterval = 0.5f;
    float FlyInDuration = 1.0f;
    float StarPopDelay = 0.3f;
    float BurstInterval = 0.3f;
    float FlyDistanceAmplitudeX = 0.0f;
    float FlyDistanceAmplitudeY = 10.0f;
    float RemoveUpgradesDuration = 0.15f;
    int SlotSizeMax = 120;
    // Each flying token's own timings.
    float TokenExciteDuration = 1.1f;
    float EnergyShotDuration = 0.12f;
    float EnergyPathBendAmt = 50.0f;
    // The game music's volume while the presentation plays, and the sound of the new stars.
    float TargetVolume = 0.3f;
    std::shared_ptr<Engine::AudioClip> RarityStarSound;
    static constexpr int kTokenCount = 15;
    // A bound on a presentation with the default timings until it waits for the tap.
    static constexpr float kPresentationSeconds = 14.0f;

    // The template: the own canvas with the token layer, the burn point, the star grid and its
    // tweens, the unlocked-feature grid and the continue prompt.
    Engine::Ref<Engine::GameObject> canvasRoot;
    Engine::Ref<Engine::GameObject> FlyingTokenParent;
    Engine::Ref<Engine::GameObject> PosterBurnTarget;
    Engine::Ref<Engine::GameObject> RarityStarRoot;
    Engine::Ref<Engine::GameObject> SlotParent;
    // The feature tile's template (an UnlockFeatureTileController).
    Engine::Ref<Engine::GameObject> UnlockFeaturePrefab;
    Engine::Ref<Engine::GameObject> tapToContinue;
    // The racer's name and what the presentation gives it (its new stars, or that it joined).
    Engine::Ref<Engine::TextLabel> titleText, levelText;
    Engine::Ref<UITweenController> StarGridEnterTween, GrowStarGridTween;
    Engine::Ref<UITweenController> ShowTapToContinueTween, HideTapToContinueTween;
    // Where the first token starts when there is no hub shard tile to copy.
    Engine::Ref<Engine::GameObject> defaultTokenSource;
    // Builds the template under the controller's object (once).
    void BuildTemplate();
    void EnableCanvas(bool enable);
    // The star the energy of token index flies to: the star itself when there is one star per
    // token, else the star grid.
    Engine::GameObject* GetStarTargetForEnergy(int index) const;
    const std::vector<Engine::Ref<Engine::GameObject>>& TokenObjects() const { return mTokenImages; }
    const std::vector<Engine::Ref<Engine::GameObject>>& StarObjects() const { return mStarObjects; }
    // The effect where a token's energy hits.
    void SpawnHitFx(Engine::GameObject* at);

    // Developer switches, read every frame: play the presentation for the hub's racer in
    // DebugMode, fade the hub out and back in.
    EvoSequenceMode DebugMode = EvoSequenceMode::Promote;
    bool TriggerPromoteSequence = false;
    bool TestPlaySound = false;
    bool TriggerFadeOut = false;
    bool TriggerFadeBackIn = false;
    bool currentlyFaded = false;

    // The side of the square cells of the unlocked-feature row for that many distinct icons.
    static int FeatureCellSide(int distinctIcons, int slotSizeMax);
    // One unlocked-feature tile: the icon and how many entries share it.
    struct FeatureTile {
        std::shared_ptr<Engine::Sprite> icon;
        int count = 0;
        bool badgeShown = false;
    };

    // Plays the presentation for the superstar (the current character when none is given) in
    // Activate or Promote mode. Its finish runs callback and lifts the pause of the activate and
    // promote notices. Refused (false) while one runs.
    bool StartEvoEnhanceSequence(std::shared_ptr<CharacterItem> wrestler, EvoSequenceMode mode,
                                 std::function<void()> callback = nullptr);
    // The continue prompt: ends a presentation that waits for it.
    void OnClickAdvance();
    void StopEvoEnhanceSequence();
    // Starts the presentation of the group's pending promotion, once per stored before-state;
    // false when none is pending or one already ran for it.
    bool StartPendingPresentation(const std::shared_ptr<CharacterItem>& wrestler);
    bool IsFinishingEvoSequence() const { return isFinishingEvoSequence; }
    bool IsWaitingForAdvance() const { return mWaitingForAdvance; }
    // The continue prompt shows once the new stars are in.
    bool IsTapToContinueShown() const { return tapToContinueShown; }
    // Whether the screens it faded out are still coming back after it ended.
    bool IsFadingBackIn() const { return isFadingCanvasBackIn; }
    int FlyingCount() const { return mFlyingCount; }
    int EnergyShotCount() const { return mEnergyShotCount; }
    // The wait each star drew before its glow, in star order, and how many glows have started.
    const std::vector<float>& GlowDelays() const { return mGlowDelays; }
    int GlowsStarted() const { return mGlowsStarted; }
    int TokenCount() const { return static_cast<int>(mTokenBursts.size()); }
    // The live stars: shown or hidden, in order.
    const std::vector<bool>& Stars() const { return mStars; }
    const std::vector<FeatureTile>& FeatureTiles() const { return mSlotObjects; }
    // The feature tiles made from them, in the same order.
    const std::vector<Engine::Ref<Engine::GameObject>>& FeatureTileObjects() const { return mSlotTiles; }
    int FeatureCellSideNow() const { return featureCellSide; }
    const std::shared_ptr<CharacterItem>& PrevWrestler() const { return mPrevWrestler; }
    // Shows what the next rarity of the superstar before the change unlocks.
    Engine::Routine ShowUnlockedFeatures();

    void LockBottomMenu();
    void HideBottomMenu();
    void UnlockBottomMenu();
    // The hub's quick show has finished; a presentation started meanwhile keeps running.
    void CleanupAfterSequence();
    void Init();
    void ShowTitles();
    void HideUnhideRosterBG(bool hide) { (void)hide; }
    // The back action registered while the bottom menu is locked.
    void DoNothing() {}

    const std::vector<std::string>& NewActivates() const { return newActivates; }
    const Engine::Json::Object& NewPromotes() const { return newPromotes; }
    RosterSuperstarHubController* HubController() const;

    // Lets the server messages of an activation (7013, 7007) and a promotion (7005) queue their
    // presentations, whichever screen sent the request.
    static void RegisterEconomyHooks();

    void Awake() override;
    void Start() override;
    void Update() override;
    // Reads both keys; a key that does not parse leaves its collection empty (and is logged).
    void Load();

private:
    void Save();
    Engine::Routine EvoEnhanceSequence();
    Engine::Routine DebugTriggerSequence();
    Engine::Routine FlyShard();
    Engine::Routine SpawnBurst(int index);
    Engine::Routine StaggerRarityStar();
    Engine::Routine FinishEvoSequence();
    void PopulateStars(const CharacterItem* character, bool ambient);
    // The presentation's own music, the recruit piece, on the controller's own source.
    void PlayEvoMusic();
    Engine::Routine FadeOutEvoMusic(float fadespeed);
    // The game music down to TargetVolume and back up to where it was, each by frame time / speed.
    Engine::Routine LowerMusicVolume(float fadespeed);
    Engine::Routine RestoreMusicVolume(float fadespeed);
    void GlowStars();
    // One star's glow: its own short random wait, then its ambient pulse stops and the glow plays.
    Engine::Routine GlowStar(Engine::Ref<Engine::GameObject> star, float delay);
    void HideHub(bool hide);

    EvoSequenceMode mCurrentEvoMode = EvoSequenceMode::None;
    bool mEvoSequenceActive = false;
    bool mWaitingForAdvance = false;
    // The hub, held by its screen base so this header needs no more of it.
    Engine::Ref<UIScreen> mHubCtr;
    std::vector<std::string> newActivates;
    // Group id -> the stored character record, in insertion order.
    Engine::Json::Object newPromotes;
    // The groups whose stored before-state has had its presentation this run.
    std::set<std::string> presentedPromotes;
    std::shared_ptr<CharacterItem> mNewWrestler;
    std::shared_ptr<CharacterItem> mPrevWrestler;
    int mFlyingCount = 0;
    int mEnergyShotCount = 0;
    // The stars' glow waits come from a stream of their own, never from the global generator.
    Engine::RandomStream mGlowDraws{Engine::Random::RunSeed()};
    std::vector<float> mGlowDelays;
    int mGlowsStarted = 0;
    // Per token: whether its burst has started.
    std::vector<bool> mTokenBursts;
    std::vector<bool> mStars;
    std::vector<Engine::Ref<Engine::GameObject>> mTokenImages;
    std::vector<Engine::Ref<EvoSequenceTokenTileScript>> mTokenScripts;
    std::vector<Engine::Ref<Engine::GameObject>> mStarObjects;
    std::vector<Engine::Ref<Engine::GameObject>> mSlotTiles;
    EvoSequenceTokenTileScript* MakeToken(Engine::GameObject* source, bool shown);
    void ClearTokens();
    void ClearStarObjects();
    // An effect object on the token layer at the object's place, gone after lifetime seconds.
    Engine::GameObject* SpawnFx(const char* name, Engine::GameObject* at, Engine::Color color, float size,
                                float lifetime);
    Engine::GameObject* MakeFeatureTile(const FeatureTile& tile);
    // A star of the grid, with its ambient pulse (a tween of this name) when asked.
    static constexpr const char* kStarAmbientTween = "StarAmbient";
    Engine::GameObject* MakeStar(bool ambient);
    Engine::Routine ShootEnergy(int index);
    std::vector<FeatureTile> mSlotObjects;
    int featureCellSide = 0;
    bool tapToContinueShown = false;
    bool isFadingCanvasBackIn = false;
    // Held from the start of the sequence until the prompt shows; released with the controller.
    std::optional<InputLock::Scope> inputLock;
    std::function<void()> callback;
    Engine::RoutineHandle EvoEnhanceCo;
    std::shared_ptr<Engine::AudioClip> mBGMClip;
    float mOriginalVolume = 1;
    Engine::Ref<Engine::AudioSource> mMusicAudioSource;
    bool isFinishingEvoSequence = false;
};
