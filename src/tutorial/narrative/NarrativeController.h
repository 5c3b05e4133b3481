// Decides when a narrative plays and drives it from start to end: finds the narrative of a
// moment of a quest, skips quest-node narratives already seen, pushes the full-screen narrative
// screen, runs the narrative's entry calls once the screen is up and its exit calls once it has
// finished (one call per frame, as "Func_" messages to the components of its own object), and
// marks node narratives seen. It plays tutorial narratives by id, handing the input lock to the
// screen meanwhile. It also hosts the story's tags ("Tag_" handlers, run from a queue) and the
// external functions stories call. Placed once with the managers that live for the whole run.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "tutorial/narrative/NarrativeSeenState.h"
#include "tutorial/narrative/NarrativeStory.h"
#include "tutorial/narrative/NarrativeTypes.h"

namespace Engine {
class GameObject;
}
class ICharacterJoinLeaveGame;
class LeagueData;
class NarrativeData;
class PlayerState;
class QuestData;

class NarrativeController : public OrvCore::Singleton<NarrativeController> {
public:
    static constexpr const char* prefixFunc = "Func_";
    static constexpr const char* prefixTag = "Tag_";

    // The parameter types of tags and external functions.
    enum class ParamType { String, Int, Float, Bool, None };
    using Arg = std::variant<std::monostate, std::string, int, float, bool>;
    using TagFunction = std::function<void(NarrativeController&, const std::vector<Arg>&)>;

    struct FunctionDefinition {
        std::string Name;
        std::string Description;
        TagFunction Function;
        std::vector<std::pair<ParamType, std::string>> ParametersEx;
        std::vector<std::optional<Arg>> Defaults; // per parameter; none: the argument is required
        ParamType Return = ParamType::None;
    };
    struct ExternalDefinition {
        std::string Name;
        std::string Description;
        std::vector<std::pair<ParamType, std::string>> ParametersEx;
        ParamType Return = ParamType::None;
        NarrativeStory::ExternalFunction Function;
    };

    void Awake() override;
    void Update() override;

    // ---- playing ----
    void StartNarrativeForTutorial(const std::string& id);
    Engine::Routine PlayNarrativeForTutorial(std::string id);
    Engine::Routine PlayNarrative(NarrativeType type);
    Engine::Routine OnPreWave();
    Engine::Routine OnPostWave(bool P1Defeated);
    Engine::Routine OnPreNode(QuestData* quest);
    Engine::Routine OnPostNode(QuestData* quest);
    Engine::Routine OnPreBattle(QuestData* quest);
    Engine::Routine OnPreNarrative();
    Engine::Routine OnPostNarrative();
    Engine::Routine NarrativeWait(float time);

    // ---- state ----
    bool LoadNarrative(NarrativeType type);
    bool HasNarrative(NarrativeType type) const;
    void Reset();
    bool IsNarrativeActive() const { return TutorialNarrativeActive; }
    bool SetTutorialNarrativeActive() { return TutorialNarrativeActive = true; }
    bool SeenQuestNarrative(const QuestData* quest, NarrativeType type, int wave = 0) const;
    bool RemoveSeenNarrative(const QuestData* quest);
    void CleanNarrativeSeenStates(const LeagueData* league);
    void TriggerOnNarrativeAssetsLoaded();
    void OnCallNarrativeFunction(const std::string& tag);
    void Func_PauseBattle();
    void Func_UnpauseBattle();

    // A call text "Name(parameters)" or "Name": the name, and the parameters without their
    // straight double quotes when there are any.
    static std::pair<std::string, std::optional<std::string>> ParseFunctionCall(const std::string& call);

    // ---- story support ----
    void BindExternalFunctions(NarrativeStory& story);
    const std::vector<ExternalDefinition>& ExternalFunctions() const { return externalFunctions; }
    const std::vector<FunctionDefinition>& TagFunctions() const { return tagFunctions; }
    void AddFunctionQueue(const std::string& call);
    void UpdateFunctionQueue();
    bool QueueInProgress() const { return queueInProgress; }
    std::size_t QueuedCalls() const { return functionQueue.size(); }
    std::string GenerateIncludeInk();

    // The tag handlers.
    void Tag_SetCharacter(const std::string& speakerID, const std::string& characterID, bool left,
                          const std::optional<std::string>& nameOverride,
                          const std::optional<std::string>& textureOverride);
    void Tag_SetCharacterVisible(const std::string& speakerID, bool visible);
    void Tag_PlaceCharacter(const std::string& speakerID, bool left);
    void Tag_Spawn3D(const std::string& id, int slot);
    void Tag_Destroy3D(const std::string& id);
    void Tag_Spawn2D(const std::string& id, int slot);
    void Tag_Spawn2DStatus(const std::string& name, const std::string& status, int slot);
    void Tag_Destroy2D(const std::string& name);
    void Tag_Destroy2DBySlot(int slot);
    void Tag_HealAllPlayers(float percent);
    void Tag_HealPlayer(const std::string& playerName, float percent);
    void Tag_BoostAbility(const std::string& playerName, float percent);
    void Tag_CharacterJoin(const std::string& id);
    void Tag_CharacterLeave(const std::string& id);
    void Tag_TurnCameraLeft(float time);
    void Tag_TurnCameraRight(float time);
    void Tag_Destroy2DAllSlots();
    void Tag_ShowBackground(bool show);
    void Tag_SetBackground(const std::string& image);

    // The external functions.
    bool CharacterInRoster(const std::string& name);
    int GetWave();
    std::optional<std::string> GetNode();
    std::string GetNarrativeType();
    int GetTeamSize();

    // ---- state the flows and tests read ----
    NarrativeData* narrativeData = nullptr;
    NarrativeType currentType = NarrativeType::None;
    QuestData* questData = nullptr;
    NarrativeSeenState seenState;
    NarrativeUIType UIType = NarrativeUIType::None;
    Engine::Event<> OnNarrativeAssetsLoaded;
    bool TutorialNarrativeActive = false;

private:
    void BuildRegistries();
    std::optional<std::string> GetNarrativeIDByType(NarrativeType type);
    Engine::Routine OnCallFunctions(std::vector<std::string> calls);
    // A hook's narrative: played when it loads, else one frame.
    Engine::Routine PlayType(NarrativeType type);
    PlayerState* GetPlayerByName(const std::string& name, bool userSideOnly, bool warn);
    void ShowHiddenBoard();
    // The running match when a battle narrative plays and the match lets characters join and leave.
    ICharacterJoinLeaveGame* JoinLeaveGame() const;
    // Runs one queued call; false (logged) when its arguments do not fit its handler.
    void RunCall(const std::string& call);

    std::vector<FunctionDefinition> tagFunctions;
    std::vector<ExternalDefinition> externalFunctions;
    std::deque<std::string> functionQueue;
    bool queueInProgress = false;
    // The board this narrative hid; it is shown again when the narrative ends, whatever else is
    // still registered by then.
    Engine::Ref<Engine::GameObject> hiddenBoard;
};
