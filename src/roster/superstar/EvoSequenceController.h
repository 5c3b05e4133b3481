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
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Json.h"
#include "ui/input/InputLock.h"

class CharacterItem;
namespace Engine {
class Sprite;
struct AudioClip;
} // namespace Engine
class UIScreen;
class RosterSuperstarHubController;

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
    static constexpr int kTokenCount = 15;
    // Until the animated template exists nobody may be there to tap: a presentation waiting for
    // the tap this long advances by itself.
    static constexpr float kAutoAdvanceSeconds = 2.0f;
    // A bound on a whole untapped presentation with the default timings, finish included.
    static constexpr float kPresentationSeconds = 14.0f;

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
    int FlyingCount() const { return mFlyingCount; }
    int EnergyShotCount() const { return mEnergyShotCount; }
    int TokenCount() const { return static_cast<int>(mTokenBursts.size()); }
    // The live stars: shown or hidden, in order.
    const std::vector<bool>& Stars() const { return mStars; }
    const std::vector<FeatureTile>& FeatureTiles() const { return mSlotObjects; }
    int FeatureCellSideNow() const { return featureCellSide; }
    const std::shared_ptr<CharacterItem>& PrevWrestler() const { return mPrevWrestler; }
    // Shows what the next rarity of the superstar before the change unlocks.
    Engine::Routine ShowUnlockedFeatures();

    void LockBottomMenu();
    void HideBottomMenu();
    void UnlockBottomMenu();
    // The hub's quick show has finished; a presentation started meanwhile keeps running.
    void CleanupAfterSequence() {
        if (!EvoEnhanceCo.IsRunning()) {
            mEvoSequenceActive = false;
        }
    }
    void Init();
    void HideUnhideRosterBG(bool hide) { (void)hide; }
    // The back action registered while the bottom menu is locked.
    void DoNothing() {}

    const std::vector<std::string>& NewActivates() const { return newActivates; }
    const Engine::Json::Object& NewPromotes() const { return newPromotes; }
    RosterSuperstarHubController* HubController() const;

    // Lets the server messages of an activation (7013, 7007) and a promotion (7005) queue their
    // presentations, whichever screen sent the request.
    static void RegisterEconomyHooks();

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
    // The presentation's own music, the recruit piece, on the controller's own source.
    void PlayEvoMusic();
    Engine::Routine FadeOutEvoMusic(float fadespeed);
    void PopulateStars(const CharacterItem* character);
    void GlowStars();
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
    // Per token: whether its burst has started.
    std::vector<bool> mTokenBursts;
    std::vector<bool> mStars;
    std::vector<FeatureTile> mSlotObjects;
    int featureCellSide = 0;
    bool tapToContinueShown = false;
    bool isFadingCanvasBackIn = false;
    // Held from the start of the sequence until the prompt shows; released with the controller.
    std::optional<InputLock::Scope> inputLock;
    std::function<void()> callback;
    Engine::RoutineHandle EvoEnhanceCo;
    std::shared_ptr<Engine::AudioClip> mBGMClip;
    bool isFinishingEvoSequence = false;
};
