// The front end's keeper of the presentations that follow an activation or a promotion: the
// superstar groups waiting for their activation presentation and, per group, the superstar as it
// was before its promotion. Both survive a restart in the device store until a superstar screen
// has shown them. It also locks the bottom menu and swallows the back key around banners and
// presentations.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Json.h"

class CharacterItem;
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

    // How long the presentation runs before it waits for the advance tap; until its animated
    // template exists the sequence advances by itself once this time has passed.
    static constexpr float kPresentationSeconds = 3.0f;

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

    void LockBottomMenu();
    void HideBottomMenu();
    void UnlockBottomMenu();
    void CleanupAfterSequence() { mEvoSequenceActive = false; }
    void Init();
    void HideUnhideRosterBG(bool hide) { (void)hide; }
    // The back action registered while the bottom menu is locked.
    void DoNothing() {}

    const std::vector<std::string>& NewActivates() const { return newActivates; }
    const Engine::Json::Object& NewPromotes() const { return newPromotes; }
    RosterSuperstarHubController* HubController() const;

    void Start() override;
    // Reads both keys; a key that does not parse leaves its collection empty (and is logged).
    void Load();

private:
    void Save();
    Engine::Routine EvoEnhanceSequence();
    void FinishEvoSequence();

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
    std::function<void()> callback;
    Engine::RoutineHandle EvoEnhanceCo;
    bool isFinishingEvoSequence = false;
};
