// The table "db_Tutorials.json": one row per tutorial step. Consecutive rows form a block; a block
// may have several variants that differ by the screen on which they start. The table also carries
// the saved block completion ("TutorialsDone").
#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/JsonFwd.h"
#include "battle/model/TutorialBlock.h"

class CharacterData;
class QuestData;
class TutorialObject;

enum class TutorialPhase {
    None = 0,
    Awake = 1,
    StartWait = 2,
    StartDelay = 3,
    PreActive = 4,
    Active = 5,
    Done = 6
};

class TutorialState : public OrvCore::LoadableData {
public:
    enum class ContinueThroughType { Default = 0, False = 1, True = 2 };
    enum class PopupTypeEnum { None = 0, Dialog = 1, Finger = 2, PlayMove = 3, Stay = 4 };
    enum class PopupLocationEnum { High = 0, MidHigh = 1, Mid = 2, MidLow = 3, Low = 4 };

    static constexpr float PopupLocationHighOffsetFromCenter = 300.0f;
    static constexpr float PopupLocationMidHighOffsetFromCenter = 100.0f;
    static constexpr float PopupLocationMidLowOffsetFromCenter = -100.0f;
    static constexpr float PopupLocationLowOffsetFromCenter = -300.0f;

    void Populate(const Engine::Json::Object* row) override;

    // ---- read from the row ----
    int Index = 0;
    bool EndState = false;
    bool FTUE_EndState = false;
    ContinueThroughType ContinueThrough = ContinueThroughType::Default;
    std::string Text;
    float StartDelay = 0;
    float HighlightDelay = 0;
    // Kept with the row; the tutorial itself reads neither.
    std::string AnimTrigger;
    float ActorAngle = 0;
    int MaxHeight = -1;
    std::string ActorGroupID;
    std::string TextHeaderRaw;
    bool SimpleIndicator = false;
    std::string Dependency;
    std::string RBEsToUnlock;
    bool DarkenBackground = false;
    bool PanelReverse = false;
    bool BigPanel = false;
    std::string ActorTexture;
    PopupTypeEnum PopupType = PopupTypeEnum::None;
    PopupLocationEnum PopupLocation = PopupLocationEnum::Low;
    std::vector<std::string> ShouldStartFunctionCalls;
    std::vector<std::string> ShouldEndFunctionCalls;
    std::vector<std::string> ShouldSkipFunctionCalls;
    std::vector<std::string> EntryFunctionCalls;
    std::vector<std::string> DisplayFunctionCalls;
    std::vector<std::string> ExitFunctionCalls;
    std::optional<std::vector<std::string>> TargetObjects;
    std::string TargetCamera = "None";
    int AnimationIndex = 0;
    std::array<float, 2> TargetOffset{0, 0};
    std::optional<std::vector<std::string>> HighlightObjects;
    std::optional<std::vector<std::string>> PrerequisiteBlocks;
    std::string QuestID;
    std::string PlayerLocation;
    std::string Block;
    int BlockIndex = 0;
    std::string Condition;
    // Three empty entries; no column fills them.
    std::array<std::string, 3> ConditionIds{};
    // The popup's vertical offset from the centre, by PopupLocation.
    float PopupPosY = PopupLocationLowOffsetFromCenter;
    bool PositionSet = false;

    // ---- run time ----
    TutorialPhase State = TutorialPhase::None;
    bool Passed = false;
    bool Completed = false;
    bool TargetRequired = false;
    bool TargetReady = false;
    bool bNeedInputLockWhenTutorialStarted = false;
    // The tutorial objects attached for this state: targets, and drop targets.
    std::vector<Engine::Ref<TutorialObject>> ObjectList;
    std::vector<Engine::Ref<TutorialObject>> DragTargetList;

private:
    mutable std::optional<std::string> wrestlerId_;

public:
    int TargetCount() const { return TargetObjects ? static_cast<int>(TargetObjects->size()) : 0; }
    int HighlightCount() const { return HighlightObjects ? static_cast<int>(HighlightObjects->size()) : 0; }
    // Entry index split at ':' into a keyword and a target; false outside the entries.
    bool GetTargetStrings(int index, std::optional<std::string>& keyword, std::string& target) const;
    bool GetHighlightStrings(int index, std::optional<std::string>& keyword, std::string& target) const;
    void ClearState() { TargetRequired = TargetReady = Passed = Completed = false; }
    bool IsTargetRequired() const { return TargetCount() > 0; }
    bool IsTargetReady() const { return !TargetRequired || TargetReady; }
    bool ShouldAdvanceImmediately() const { return PopupType == PopupTypeEnum::None; }
    bool UseFullScreenCollider() const { return PopupType == PopupTypeEnum::Dialog; }
    bool NeedArrow() const { return PopupType == PopupTypeEnum::Dialog && TargetCount() > 0; }
    // The popup's title: the row's header, else the speaking character's short name, else its
    // name, each localised; empty without any.
    std::string TextHeader() const;
    // The speaking character: the lowest-rarity row of ActorGroupID (its id is looked up once; the
    // row is asked for each time, as the character table may be read again).
    const CharacterData* Wrestler() const;
    // With destroyedOnly, drops the attached objects that are gone; else empties both lists.
    void ClearOutTutorialObjects(bool destroyedOnly);
};

class TutorialDataManager : public OrvCore::DataManager<TutorialDataManager, TutorialState> {
public:
    // One variant of a block.
    using TutorialBlock = ::TutorialBlock;

    bool HasBlock(const std::string& blockId) const { return mBlocks.count(blockId) > 0; }
    std::vector<TutorialBlock>* GetBlocks(const std::string& blockId);
    // The variant for the given screens (the top screen and the one under it); by default the
    // screen manager's.
    TutorialBlock* GetBlockForCurrentPlayerLocation(const std::string& blockId);
    TutorialBlock* GetBlockForPlayerLocation(const std::string& blockId, const std::string& top,
                                             const std::string& underTop);
    TutorialBlock* GetDefaultBlock(const std::string& blockId);
    TutorialBlock* GetBlock(const TutorialState& state);
    TutorialBlock* GetFirstIncompleteFTUEBlock();
    // Where the first-run tutorial stands. Complete first-run blocks with a quest make that quest
    // the active one (the last such block wins).
    struct FTUEState {
        QuestData* activeQuest = nullptr; // the game state's active quest afterwards
        QuestData* blockQuest = nullptr;  // the quest of the first incomplete first-run block
        QuestData* nextQuest = nullptr;   // the next first-run quest, or the first quest after it
        TutorialBlock* block = nullptr;   // the first incomplete first-run block
    };
    FTUEState GetFTUEState();
    const std::vector<std::string>& BlockOrder() const { return mBlockOrder; }

    void ForceCompleteBlockAndState(const std::string& blockId, bool complete);
    void ForceCompleteBlock(const std::string& blockId);
    void ResetBlockCompletion(const TutorialBlock& block);
    void ResetBlockCompletion();
    // Run at every scene load: a block its trigger module may still repeat can start again.
    void ResetBlockCompletionForRepeat();

    // ---- developer operations ----
    // Completes every first-run block (or every block) and its rows.
    void DebugCompleteAllTutorials(bool ftueOnly);
    // Every variant is complete exactly when its block is listed (not listed, for the second).
    void DebugCompleteAllBlocks(const std::vector<std::string>& ids);
    void DebugCompleteAllBlocksExcept(const std::vector<std::string>& ids);
    // Every block outside the first run, and its rows, becomes incomplete.
    void DebugResetAllTutorialsExceptOnRails();

    bool IsLockedFtueAchievement(const std::string& eventId) const {
        return RBEEventsToUnlock.count(eventId) > 0;
    }
    // True for an event no block locks, and once its locking block is complete (or has no
    // default variant).
    bool IsFTUEAchievementUnlocked(const std::string& eventId);
    // The blocks of which some variant's start row has a trigger condition, in table order.
    std::vector<std::string> GetConditionalTutorialBlockIDs();

    // A block done only because its end step was skipped unseen (its target never came): it
    // counts as done for the session, so it does not start again into the same wait, but the save
    // leaves it out, so a later session shows it. Any real completion (or reset) clears the mark.
    void SetCompletedUnseen(const std::string& blockId, bool unseen);

    // The save: "TutorialsDone" lists the complete blocks in table order (an unseen one only when
    // the list it replaces had it).
    void SaveToDict(Engine::Json::Object& dict);
    void LoadFromDict(const Engine::Json::Object& dict);
    // The player's state has been read: its completion is taken now when the table is loaded,
    // else when it loads.
    void OnSavedStateRead();
    // The same list as JSON text.
    std::string Serialize();

    std::map<std::string, std::string> RBEEventsToUnlock;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Tutorials.json"); }
    void PostLoad() override;
    void ClearRows() override;

private:
    bool AddBlock(const TutorialState& start);
    void LoadFromPlayersState();

    std::map<std::string, std::vector<TutorialBlock>> mBlocks;
    std::vector<std::string> mBlockOrder;
    bool mSavedStateRead = false;
    std::set<std::string> mCompletedUnseen;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TutorialDataManager, TutorialState>;
extern template class OrvCore::DataManager<TutorialDataManager, TutorialState>;
