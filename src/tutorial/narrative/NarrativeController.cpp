/*
 * Plays story narratives around quest nodes, battle waves and tutorial steps, and gives the
 * stories their script functions. A play runs in order: the row's id is found from the quest or
 * wave, the row is loaded if its story is unseen, the full-screen narrative is pushed, entry calls
 * run once it is up, and exit calls run when it finishes. Those steps are coroutines that share
 * the current quest, row, type and UI type, so a row must be loaded before it is played and is
 * dropped afterwards. Separately, story tags wait in a queue that is drained every update, each
 * one matched by name to a registered handler after its arguments are converted. The story can
 * also call back for facts such as the wave, node or team size through the external functions
 * bound to it.
 */
#include "tutorial/narrative/NarrativeController.h"

#include <charconv>
#include <cmath>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "classic/board/driver/PZGame.h"
#include "content/OrvMemoryManager.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/narrative/NarrativeDataManager.h"
#include "tutorial/TutorialController.h"
#include "tutorial/narrative/NarrativeActors.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "tutorial/narrative/NarrativeFullScreenController.h"
#include "tutorial/narrative/NarrativeText.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"

namespace {

// Entry and exit calls reach these two methods by a message name built from text, so they are
// registered under their names during static initialisation, before a narrative can send one.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<NarrativeController>("Func_PauseBattle", &NarrativeController::Func_PauseBattle);
    Engine::Methods::Register<NarrativeController>("Func_UnpauseBattle", &NarrativeController::Func_UnpauseBattle);
    return true;
}();

using Arg = NarrativeController::Arg;
using P = NarrativeController::ParamType;

bool InBattleScene() {
    return OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InBattleScene();
}

// Null when there is no registry or no game is registered in it; the callers treat both as no
// battle running.
IBattleGame* RunningBattleGame() {
    BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// Zero-based index of the wave. It is 0 both for the first wave and when there is no player info;
// GetWave turns it into the number that stories see.
int CurrentWaveIndex() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.CurrentWave : 0;
}

QuestData* ActiveQuest() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuest() : nullptr;
}

NarrativeFullScreenController* FullScreen() {
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<NarrativeFullScreenController>() : nullptr;
}

// The id travels to the screen inside its ScreenInfo. The push is only queued, so the screen is
// not up when this returns, and both play routines wait for it frame by frame.
void PushFullScreen(const std::string& id) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(NarrativeFullScreenController::NARRATIVE_ID, id);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(NarrativeFullScreenController::PREFAB_NAME, info);
    }
}

// The pushed screen is gone: neither on the stack (set up or not) nor waiting to be pushed.
bool FullScreenGone() {
    // Without a UI manager nothing can come up, so the answer is yes; otherwise the routines
    // waiting for the screen would never end.
    if (!UIManager::HasInstance()) {
        return true;
    }
    UIManager* ui = UIManager::Instance();
    // All three must hold. The queue count is not limited to this screen, so another screen's
    // waiting push also keeps the answer at no, and the caller simply looks again on the next
    // frame.
    return !ui->GetScreen<NarrativeFullScreenController>() && ui->QueueCount() == 0 && !ui->isScreenBusy();
}

const char* TypeName(P type) {
    switch (type) {
    case P::String: return "string";
    case P::Int: return "int";
    case P::Float: return "float";
    case P::Bool: return "bool";
    case P::None: break;
    }
    // Reached for None, which is the parameterless result kind in the registries; the generated
    // ink text shows it as this word.
    return "undefined";
}

// A tag argument as its parameter's type; none when it does not convert. Decimal numbers use '.'.
std::optional<Arg> Convert(const std::string& piece, P type) {
    const std::string text(Engine::Trim(piece));
    switch (type) {
    case P::String:
        return Arg(text);
    case P::Int: {
        int value = 0;
        // The whole piece has to be consumed: "12" converts, while "12a" and "1.5" stop early and
        // are refused, as is a number too large for an int.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return Arg(value);
    }
    case P::Float: {
        float value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars also accepts words such as "inf" and "nan", so the finite check keeps them
        // away from the health and time calculations in the handlers.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return Arg(value);
    }
    case P::Bool:
        if (Engine::EqualsIgnoreCase(text, "true")) {
            return Arg(true);
        }
        if (Engine::EqualsIgnoreCase(text, "false")) {
            return Arg(false);
        }
        // Only the two words count, in any case; "1" or "yes" gives no value, and RunCall then
        // drops the tag.
        return std::nullopt;
    case P::None:
        break;
    }
    return std::nullopt;
}

// These short readers trust that RunCall built the list in the order and types of the registered
// parameters. Asking for another type throws, which RunCall catches and logs.
const std::string& S(const std::vector<Arg>& a, std::size_t i) {
    return std::get<std::string>(a[i]);
}
// None only when the argument is the monostate default. A piece that was written but left blank
// arrives as an empty string, so it counts as a given, empty override.
std::optional<std::string> OptS(const std::vector<Arg>& a, std::size_t i) {
    if (const std::string* s = std::get_if<std::string>(&a[i])) {
        return *s;
    }
    return std::nullopt;
}
int I(const std::vector<Arg>& a, std::size_t i) {
    return std::get<int>(a[i]);
}
float F(const std::vector<Arg>& a, std::size_t i) {
    return std::get<float>(a[i]);
}
bool B(const std::vector<Arg>& a, std::size_t i) {
    return std::get<bool>(a[i]);
}

std::string ArgText(const NarrativeStory::Value& v) {
    return NarrativeStory::ToText(v);
}

} // namespace

// ---- waking ----

void NarrativeController::Awake() {
    Singleton::Awake();
    // Only the instance that holds the singleton installs the hook. The lambda looks the instance
    // up at each call and captures no pointer, so the league code can still ask after this object
    // is gone and gets false.
    if (mInstance.Get() == this) {
        LeagueData::PreNodeStorySeen = [](const QuestData* quest) {
            return NarrativeController::HasInstance() &&
                   NarrativeController::Instance()->SeenQuestNarrative(quest, NarrativeType::PreNode);
        };
    }
    BuildRegistries();
    UIType = NarrativeUIType::None;
    seenState.LoadNarrativeSeenStates();
}

void NarrativeController::Update() {
    UpdateFunctionQueue();
}

void NarrativeController::BuildRegistries() {
    // Clearing first lets the registries be rebuilt without doubled or outdated entries.
    tagFunctions.clear();
    externalFunctions.clear();
    auto tag = [this](std::string name, std::string description,
                      std::vector<std::pair<ParamType, std::string>> params, TagFunction fn,
                      std::vector<std::optional<Arg>> defaults = {}) {
        // Pads the list so that Defaults has exactly one entry per parameter, which RunCall relies
        // on when it indexes both together. An empty entry marks the parameter as required; an
        // entry holding monostate means it may be left out and is then read as null.
        defaults.resize(params.size());
        // The first registration of a name wins; a later one under the same name is ignored.
        for (const FunctionDefinition& existing : tagFunctions) {
            if (existing.Name == name) {
                return;
            }
        }
        tagFunctions.push_back({std::move(name), std::move(description), std::move(fn), std::move(params),
                                std::move(defaults), ParamType::None});
    };
    // Only the first two values are required. A tag such as SetCharacter(a, b) runs with left =
    // true and no overrides, while SetCharacter(a) is dropped for want of a characterID.
    tag("Tag_SetCharacter",
        "Associate speaker ID to a WrestlerData ID, and place them on the left or right side. 'characterID' also "
        "supports teammate index number during battle.  If nameOverride (loc ID) and textureOverride are set, "
        "characterID may be null.",
        {{P::String, "speakerID"}, {P::String, "characterID"}, {P::Bool, "left"}, {P::String, "nameOverride"},
         {P::String, "textureOverride"}},
        [](NarrativeController& c, const std::vector<Arg>& a) {
            c.Tag_SetCharacter(S(a, 0), S(a, 1), B(a, 2), OptS(a, 3), OptS(a, 4));
        },
        {std::nullopt, std::nullopt, Arg(true), Arg(std::monostate{}), Arg(std::monostate{})});
    tag("Tag_SetCharacterVisible",
        "Set a speaking character's visibility.  Useful for offscreen or in-background speakers. Use after "
        "SetCharacter.",
        {{P::String, "speakerID"}, {P::Bool, "visible"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_SetCharacterVisible(S(a, 0), B(a, 1)); });
    tag("Tag_PlaceCharacter", "Move character to left or right side. Use after SetCharacter.",
        {{P::String, "speakerID"}, {P::Bool, "left"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_PlaceCharacter(S(a, 0), B(a, 1)); });
    tag("Tag_Spawn3D", "Spawn 3D character.", {{P::String, "id"}, {P::Int, "slot"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_Spawn3D(S(a, 0), I(a, 1)); });
    tag("Tag_Destroy3D", "Destroy 3D character.", {{P::String, "id"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_Destroy3D(S(a, 0)); });
    tag("Tag_Spawn2D", "Spawn 2D portrait.", {{P::String, "id"}, {P::Int, "slot"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_Spawn2D(S(a, 0), I(a, 1)); });
    tag("Tag_Spawn2DStatus", "Spawn 2D portrait status.", {{P::String, "name"}, {P::String, "status"}, {P::Int, "slot"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_Spawn2DStatus(S(a, 0), S(a, 1), I(a, 2)); });
    tag("Tag_Destroy2D", "Destroy 2D portrait by name.", {{P::String, "name"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_Destroy2D(S(a, 0)); });
    tag("Tag_Destroy2DBySlot", "Destroy 2D portrait by slot.", {{P::Int, "slot"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_Destroy2DBySlot(I(a, 0)); });
    tag("Tag_HealAllPlayers", "Heal all of user's still-living characters a percentage of health.",
        {{P::Float, "percent"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_HealAllPlayers(F(a, 0)); });
    tag("Tag_HealPlayer", "Heal user's character, by WrestlerData ID and a percentage of health.",
        {{P::String, "playerName"}, {P::Float, "percent"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_HealPlayer(S(a, 0), F(a, 1)); });
    tag("Tag_BoostAbility", "Boost user character ability, by WrestlerData ID and percentage of effect.",
        {{P::String, "playerName"}, {P::Float, "percent"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_BoostAbility(S(a, 0), F(a, 1)); });
    tag("Tag_CharacterJoin",
        "Add a character to user's team, if not full or already having character. Expects QuestLoadout ID from "
        "current difficulty, or WrestlerData ID as fallback.",
        {{P::String, "id"}}, [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_CharacterJoin(S(a, 0)); });
    tag("Tag_CharacterLeave",
        "Remove a narrative joined character from user's team. Expects QuestLoadout ID or WrestlerData ID as "
        "fallback.",
        {{P::String, "id"}}, [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_CharacterLeave(S(a, 0)); });
    tag("Tag_TurnCameraLeft", "Turn camera left.", {{P::Float, "time"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_TurnCameraLeft(F(a, 0)); });
    tag("Tag_TurnCameraRight", "Turn camera right.", {{P::Float, "time"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_TurnCameraRight(F(a, 0)); });
    tag("Tag_Destroy2DAllSlots", "Destroy all 2D portraits.", {},
        [](NarrativeController& c, const std::vector<Arg>&) { c.Tag_Destroy2DAllSlots(); });
    tag("Tag_ShowBackground", "Show darkened background or disable all backgrounds.", {{P::Bool, "show"}},
        [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_ShowBackground(B(a, 0)); });
    tag("Tag_SetBackground",
        "Set background image and show it. Requires an ODL path minus the extension, e.g.: "
        "'UI/Backgrounds/BG_Battle'.",
        {{P::String, "image"}}, [](NarrativeController& c, const std::vector<Arg>& a) { c.Tag_SetBackground(S(a, 0)); });

    // Works like the tag registration above, except that these functions return a value to the
    // story and get the story's own values, without passing through Convert.
    auto external = [this](std::string name, std::string description,
                           std::vector<std::pair<ParamType, std::string>> params, ParamType result,
                           NarrativeStory::ExternalFunction fn) {
        for (const ExternalDefinition& existing : externalFunctions) {
            if (existing.Name == name) {
                return;
            }
        }
        externalFunctions.push_back({std::move(name), std::move(description), std::move(params), result, std::move(fn)});
    };
    external("CharacterInRoster", "Check if a player is in your team during battle.", {{P::String, "name"}},
             P::Bool, [this](const std::vector<NarrativeStory::Value>& args) {
                 return NarrativeStory::Value(CharacterInRoster(args.empty() ? std::string() : ArgText(args[0])));
             });
    external("GetWave", "Get current wave number.", {}, P::Int,
             [this](const std::vector<NarrativeStory::Value>&) { return NarrativeStory::Value(GetWave()); });
    // Without a quest the story gets an empty value instead of a text.
    external("GetNode", "Get current quest id.", {}, P::String, [this](const std::vector<NarrativeStory::Value>&) {
        std::optional<std::string> node = GetNode();
        return node ? NarrativeStory::Value(*node) : NarrativeStory::Value();
    });
    external("GetNarrativeType", "Get current narrative type.", {}, P::String,
             [this](const std::vector<NarrativeStory::Value>&) { return NarrativeStory::Value(GetNarrativeType()); });
    external("GetTeamSize", "Get number of user's characters in battle.", {}, P::Int,
             [this](const std::vector<NarrativeStory::Value>&) { return NarrativeStory::Value(GetTeamSize()); });
}

// ---- ids and loading ----

std::optional<std::string> NarrativeController::GetNarrativeIDByType(NarrativeType type) {
    // Wave narratives take the quest from the player's state and store it in questData as a side
    // effect. Node narratives use the questData that OnPreNode or OnPostNode set beforehand.
    if (type == NarrativeType::PreWave || type == NarrativeType::PostWave) {
        questData = ActiveQuest();
        if (!questData) {
            return std::nullopt;
        }
        const std::vector<WaveData>* waves = questData->Waves();
        const int index = CurrentWaveIndex();
        // A wave beyond the quest's waves has no narrative.
        if (!waves || index < 0 || index >= static_cast<int>(waves->size())) {
            return std::nullopt;
        }
        const WaveData& wave = (*waves)[static_cast<std::size_t>(index)];
        return type == NarrativeType::PreWave ? wave.PreWaveNarrative : wave.PostWaveNarrative;
    }
    if (!questData) {
        return std::nullopt;
    }
    if (type == NarrativeType::PreNode) {
        return questData->PreNodeNarrative();
    }
    if (type == NarrativeType::PostNode) {
        return questData->PostNodeNarrative();
    }
    // Types with no id of their own end here, PreBattle among them, so LoadNarrative finds nothing
    // to load for it. The tutorial gets a PreBattle row by giving the row's id directly.
    return std::nullopt;
}

bool NarrativeController::LoadNarrative(NarrativeType type) {
    // The id is asked for first because the lookup may replace questData, and the seen check below
    // must ask about that same quest. The old row is then cleared, so that each return of false
    // leaves no earlier story ready to play.
    const std::optional<std::string> id = GetNarrativeIDByType(type);
    narrativeData = nullptr;
    if (!id || id->empty()) {
        return false;
    }
    // GetWave counts from 1 in battle and is 0 elsewhere. PlayNarrative records node stories with
    // the same numbering, so the two must change together.
    if (seenState.HasSeenNarrative(questData, type, GetWave())) {
        return false;
    }
    // True from here on means that an unseen id exists, not that its row was found. With a missing
    // row narrativeData stays null, HasNarrative is false and PlayNarrative returns at once.
    narrativeData = NarrativeDataManager::HasInstance() ? NarrativeDataManager::Instance().GetData(*id, true) : nullptr;
    Engine::Debug::Log(std::string(NarrativeTypeName(type)) + " : LoadNarrative( " + *id + " )");
    currentType = type;
    return true;
}

bool NarrativeController::HasNarrative(NarrativeType type) const {
    return type == currentType && narrativeData;
}

// Leaves questData and UIType as they are, so GetNode still answers after a reset.
void NarrativeController::Reset() {
    narrativeData = nullptr;
    currentType = NarrativeType::None;
}

bool NarrativeController::SeenQuestNarrative(const QuestData* quest, NarrativeType type, int wave) const {
    return seenState.HasSeenNarrative(quest, type, wave);
}

bool NarrativeController::RemoveSeenNarrative(const QuestData* quest) {
    return seenState.RemoveSeenNarrative(quest, true);
}

void NarrativeController::CleanNarrativeSeenStates(const LeagueData* league) {
    if (!league) {
        return;
    }
    bool removed = false;
    // A league laid out on a map at the first difficulty counts its finished quests by the map's
    // completed quest nodes.
    if (league->UsesMapNodeTemplate(0)) {
        // Difficulty index 0 is used both for the test above and for the map fetched here. Without
        // a map nothing is removed, and the star count further down is not tried for such a
        // league.
        const MapNodeTemplateData* map =
            LeagueManager::HasInstance() ? LeagueManager::Instance()->GetLeagueMapTemplateData(league->ID(), 0) : nullptr;
        if (map) {
            for (const auto& [key, node] : map->MapNodesAssignDict()) {
                if (node && node->NodeType == CylinderMapNodeType::Quest && node->Quest &&
                    node->ProgressionStatus == MapProgression::Completed) {
                    // The call stands to the left of the || so that it runs for every finished
                    // node; the other way round, the first success would short-circuit all later
                    // removals.
                    removed = seenState.RemoveSeenNarrative(node->Quest, false) || removed;
                }
            }
        }
        // The states are written once after the loop, and only if something was really removed.
        if (removed) {
            seenState.SaveNarrativeSceenStates();
        }
        return;
    }
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    auto& progress = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
    for (QuestData* quest : league->Quests) {
        // A quest counts as finished only when progress has a record for it at its own difficulty
        // and that record holds more than zero stars. The start value of -1 keeps a quest without
        // a count out.
        int stars = -1;
        if (quest && progress.GetQuestStarCount(quest->Difficulty(), quest, stars) && stars > 0) {
            removed = seenState.RemoveSeenNarrative(quest, false) || removed;
        }
    }
    if (removed) {
        seenState.SaveNarrativeSceenStates();
    }
}

void NarrativeController::TriggerOnNarrativeAssetsLoaded() {
    OnNarrativeAssetsLoaded.Invoke();
}

// ---- playing ----

void NarrativeController::StartNarrativeForTutorial(const std::string& id) {
    StartRoutine(PlayNarrativeForTutorial(id), "PlayNarrativeForTutorial");
}

// The id is taken by value because the routine runs on for many frames after the caller's string
// may be gone. Unlike PlayNarrative, this neither consults nor records the seen states, so a
// tutorial story can be shown again.
Engine::Routine NarrativeController::PlayNarrativeForTutorial(std::string id) {
    // The tutorial's steps take no input lock of their own while its story is up.
    TutorialNarrativeActive = true;
    // The member and the tutorial controller's static flag are set together and must be cleared
    // together on each way out; one left standing would make the tutorial believe its story is
    // still up.
    TutorialController::TutorialNarrativeActive = true;
    // The type is picked from the scene and not from a quest. It decides the UI type, which in
    // turn decides whether the battle-only tags have an effect, and it is what GetNarrativeType
    // reports to the story.
    currentType = InBattleScene() ? NarrativeType::PreBattle : NarrativeType::PreNode;
    UIType = UITypeFor(currentType);
    // With an empty id the row already held in narrativeData is played, if there is one.
    if (!id.empty()) {
        narrativeData = NarrativeDataManager::HasInstance() ? NarrativeDataManager::Instance().GetData(id, true) : nullptr;
        Engine::Debug::Log("Tutorial : PlayNarrative( " + id + " )");
    }
    if (!narrativeData) {
        // Nothing to push: the step that waits on the narrative goes on.
        Engine::Debug::LogError("DATA ERROR: db_Narrative.json [" + id + "]: no narrative row");
        Reset();
        TutorialNarrativeActive = false;
        TutorialController::TutorialNarrativeActive = false;
        co_return;
    }
    PushFullScreen(narrativeData->ID());
    co_await Engine::NextFrame{};
    // Only the tutorial's own count is handed to the screen, and it is given back only while the
    // tutorial still holds it: a count taken back after the tutorial let go would never be freed.
    bool released = false;
    bool shown = false;
    while (true) {
        // Each pass has three outcomes: the screen is set up and the entry calls run, the screen
        // is gone and the wait is given up, or it is still on its way and another frame passes.
        if (FullScreen()) {
            shown = true;
            if (TutorialController::HoldsInputLock()) {
                TutorialController::ReleaseInputLockForNarrative();
                released = true;
            }
            co_await OnPreNarrative();
            break;
        }
        if (FullScreenGone()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (shown) {
        while (true) {
            // The screen is looked up afresh every frame because it may be closed while the
            // routine sleeps. A missing screen counts as finished, so a story closed early does
            // not hold up the tutorial.
            NarrativeFullScreenController* screen = FullScreen();
            if (!screen || screen->HasNarrativeFinished()) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        // The lock is taken back before the exit calls, which spend a frame each, so input is not
        // left open for the tutorial during those frames.
        if (released) {
            TutorialController::TakeInputLockAfterNarrative();
        }
        co_await OnPostNarrative();
    } else {
        // The screen never came up, so the entry calls never ran: the exit calls that undo them
        // are skipped too.
        Reset();
    }
    TutorialNarrativeActive = false;
    TutorialController::TutorialNarrativeActive = false;
}

Engine::Routine NarrativeController::PlayNarrative(NarrativeType type) {
    // The same type must have been loaded by LoadNarrative first; otherwise the routine ends
    // without waiting a single frame.
    if (type != currentType || !narrativeData) {
        co_return;
    }
    UIType = UITypeFor(type);
    if (UIType == NarrativeUIType::None) {
        Engine::Debug::LogError(std::string("Unsupported NarrativeType ") + NarrativeTypeName(type));
        co_return;
    }
    if (!questData) {
        questData = ActiveQuest();
    }
    // The id is looked up again at the time of playing, so a wave story follows the quest and wave
    // of this moment. If there is no id any more, the row from LoadNarrative is kept; if the id
    // has no row, the check below ends the play.
    if (const std::optional<std::string> id = GetNarrativeIDByType(type); id && !id->empty()) {
        if (NarrativeDataManager::HasInstance()) {
            narrativeData = NarrativeDataManager::Instance().GetData(*id, true);
        }
        Engine::Debug::Log(std::string(NarrativeTypeName(type)) + " : PlayNarrative( " + *id + " )");
    }
    if (!narrativeData) {
        Reset();
        co_return;
    }
    // A narrative during a match's waves covers the classic board: its driver is hidden meanwhile
    // (once there is a story to tell, so that a missing row leaves no board hidden).
    if (UIType == NarrativeUIType::Battle && (CurrentWaveIndex() > 0 || type == NarrativeType::PostWave)) {
        // Wave index 0 with PreWave leaves the board alone, index 1 with PreWave hides it, and
        // PostWave hides it at any index. hiddenBoard remembers the object so that ShowHiddenBoard
        // brings back exactly what was hidden here.
        if (PZGame* board = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
            board->gameObject()->SetActive(false);
            hiddenBoard.Reset(board->gameObject());
        }
    }
    PushFullScreen(narrativeData->ID());
    co_await Engine::NextFrame{};
    while (!FullScreen() && !FullScreenGone()) {
        co_await Engine::NextFrame{};
    }
    // First reading, which serves the path where the screen never came up; after a shown story
    // both values are read again.
    QuestData* quest = questData;
    int wave = GetWave();
    const bool shown = FullScreen() != nullptr;
    if (shown) {
        co_await OnPreNarrative();
        while (true) {
            NarrativeFullScreenController* screen = FullScreen();
            if (!screen || screen->HasNarrativeFinished()) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        // Read before the exit calls, because those take several frames in which questData or the
        // wave may move on. The seen mark below must belong to the story that was just shown.
        quest = questData;
        wave = GetWave();
        co_await OnPostNarrative();
    } else {
        // Never shown: as in the tutorial, neither the entry nor the exit calls run, but the
        // board comes back.
        ShowHiddenBoard();
        Reset();
    }
    // A story the player never saw stays unseen, so it plays when the node comes again.
    if (shown && (type == NarrativeType::PreNode || type == NarrativeType::PostNode)) {
        // Wave stories are not recorded here, only those of nodes. A story without a seen id is
        // left unrecorded, and one already marked is not saved or logged a second time.
        const std::optional<std::string> seenID = NarrativeSeenState::GetSeenID(quest, type, wave);
        if (seenID && !seenState.HasSeenNarrative(seenID)) {
            seenState.SetSeenNarrative(seenID, true);
            Engine::Journey::Log("narrative seen " + *seenID);
        }
    }
}

Engine::Routine NarrativeController::PlayType(NarrativeType type) {
    if (LoadNarrative(type)) {
        co_await PlayNarrative(type);
    } else {
        // With nothing to play the caller resumes on the next frame.
        co_await Engine::NextFrame{};
    }
}

Engine::Routine NarrativeController::OnPreWave() {
    co_await PlayType(NarrativeType::PreWave);
}

Engine::Routine NarrativeController::OnPostWave(bool P1Defeated) {
    // After a defeat of P1 the wave's closing story is skipped, and only a frame passes.
    if (P1Defeated) {
        co_await Engine::NextFrame{};
    } else {
        co_await PlayType(NarrativeType::PostWave);
    }
}

Engine::Routine NarrativeController::OnPreNode(QuestData* quest) {
    // Must come before PlayType, since LoadNarrative reads a node story's id from questData and
    // checks the seen state of that quest.
    questData = quest;
    co_await PlayType(NarrativeType::PreNode);
}

Engine::Routine NarrativeController::OnPostNode(QuestData* quest) {
    questData = quest;
    co_await PlayType(NarrativeType::PostNode);
}

Engine::Routine NarrativeController::OnPreBattle(QuestData* quest) {
    questData = quest;
    // GetNarrativeIDByType has no id for PreBattle, so this stores the quest and then waits one
    // frame.
    co_await PlayType(NarrativeType::PreBattle);
}

Engine::Routine NarrativeController::OnPreNarrative() {
    if (narrativeData) {
        co_await OnCallFunctions(narrativeData->EntryFunctionCalls());
    }
}

Engine::Routine NarrativeController::OnPostNarrative() {
    // Worked out before the exit calls and the clearing below, because both can change what it
    // depends on: the calls spread over several frames, and the row is set to null at the end.
    const bool inMatch =
        narrativeData && UIType == NarrativeUIType::Battle && RunningBattleGame() && PZGame::HasInstance();
    // Whenever a row was loaded, not only in a match on the classic board: the entry calls ran for
    // every kind, and a PauseBattle left without its UnpauseBattle would keep the match paused.
    if (narrativeData) {
        co_await OnCallFunctions(narrativeData->ExitFunctionCalls());
    }
    // The board comes back because this narrative hid it: in the battle scene without a
    // registered game it would otherwise stay hidden for the rest of the match.
    ShowHiddenBoard();
    if (inMatch) {
        if (OrvCore::OrvMemoryManager* memory = OrvCore::OrvMemoryManager::Instance()) {
            memory->UnloadUnusedAssetsAsync();
        }
    }
    // Cleared last, since the steps above still need the row. From here HasNarrative is false and
    // GetNarrativeType reports the None type until another story is loaded.
    narrativeData = nullptr;
    currentType = NarrativeType::None;
}

// Does nothing when no board was hidden, so the shared exit path can call it for tutorial and node
// stories too. Forgetting the board afterwards keeps a later story from switching on one it did
// not hide.
void NarrativeController::ShowHiddenBoard() {
    if (Engine::GameObject* board = hiddenBoard.Get()) {
        board->SetActive(true);
    }
    hiddenBoard.Reset(nullptr);
}

// Ends a narrative after a fixed delay with the same exit steps as one that ended through its
// screen.
Engine::Routine NarrativeController::NarrativeWait(float time) {
    co_await Engine::WaitForSeconds{time};
    co_await OnPostNarrative();
}

std::pair<std::string, std::optional<std::string>> NarrativeController::ParseFunctionCall(const std::string& call) {
    // Splits a call into name and parameter text: Spawn2D("rex", 2) gives Spawn2D and the text
    // rex, 2. A text without an opening bracket is returned whole as the name, with no parameters.
    const std::size_t open = call.find('(');
    if (open == std::string::npos) {
        return {call, std::nullopt};
    }
    std::string name(Engine::Trim(std::string_view(call).substr(0, open)));
    // The last closing bracket is used, so brackets inside the parameters survive and anything
    // behind it is ignored. Foo() yields an empty parameter text, which is not the same as none:
    // RunCall sees one blank piece.
    const std::size_t close = call.rfind(')');
    if (close == std::string::npos || close <= open) {
        return {name, std::nullopt};
    }
    std::string params(Engine::Trim(std::string_view(call).substr(open + 1, close - open - 1)));
    // All quotes are removed, not just the outer ones, and they do not protect a comma: RunCall
    // later splits at every comma.
    std::erase(params, '"');
    return {name, params};
}

void NarrativeController::OnCallNarrativeFunction(const std::string& tag) {
    auto [name, params] = ParseFunctionCall(tag);
    const std::string message = prefixFunc + name;
    // Foo sends the message without an argument, while Foo() sends it with an empty string, so the
    // receiver has to fit the way the call is written in the row.
    if (params) {
        gameObject()->SendMessageExpectingReceiver(message, *params);
    } else {
        gameObject()->SendMessageExpectingReceiver(message);
    }
}

Engine::Routine NarrativeController::OnCallFunctions(std::vector<std::string> calls) {
    // One call per frame, in the order of the row. The list is held by value because the routine
    // sleeps between calls, and the row it came from may be dropped meanwhile.
    for (const std::string& call : calls) {
        OnCallNarrativeFunction(call);
        co_await Engine::NextFrame{};
    }
}

void NarrativeController::Func_PauseBattle() {
    Engine::Debug::Log("Func_PauseBattle() is called.");
}

void NarrativeController::Func_UnpauseBattle() {
    Engine::Debug::Log("Func_UnpauseBattle() is called.");
}

// ---- the story's functions ----

void NarrativeController::BindExternalFunctions(NarrativeStory& story) {
    for (const ExternalDefinition& external : externalFunctions) {
        // Only functions that the story itself knows are bound; the others are passed over
        // silently.
        if (story.HasFunction(external.Name)) {
            story.BindExternalFunction(external.Name, external.Function);
        }
    }
}

// The call is only stored here; it runs from Update, in the order of arrival.
void NarrativeController::AddFunctionQueue(const std::string& call) {
    functionQueue.push_back(call);
}

void NarrativeController::UpdateFunctionQueue() {
    // The flag stops a handler that gets back in here from starting a second drain: the inner call
    // returns and the outer loop carries on. Calls queued by a handler are appended and run in the
    // same drain.
    while (!queueInProgress && !functionQueue.empty()) {
        // Copied rather than referenced, because a handler may change the queue while it runs.
        const std::string call = functionQueue.front();
        RunCall(call);
        // The queue may have been emptied during the call, and popping from an empty deque is
        // undefined.
        if (!functionQueue.empty()) {
            functionQueue.pop_front();
        }
    }
}

void NarrativeController::RunCall(const std::string& call) {
    auto [name, params] = ParseFunctionCall(call);
    // Stories write a tag without the prefix; it is added here to match the registered name, and
    // the comparison is case-sensitive.
    const std::string handlerName = prefixTag + name;
    const FunctionDefinition* handler = nullptr;
    for (const FunctionDefinition& definition : tagFunctions) {
        if (definition.Name == handlerName) {
            handler = &definition;
            break;
        }
    }
    if (!handler) {
        return; // a tag without a handler is dropped
    }
    std::vector<std::string> pieces;
    // Without brackets there are no pieces and every parameter needs a default. Otherwise the text
    // is cut at each comma, blanks included: a,b, gives three pieces, the last one empty.
    if (params) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = params->find(',', start);
            pieces.push_back(params->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    std::vector<Arg> args;
    // The handler's own parameter list drives the loop, so pieces beyond it are ignored. That is
    // why empty brackets do no harm on a tag without parameters.
    for (std::size_t i = 0; i < handler->ParametersEx.size(); ++i) {
        const auto& [type, paramName] = handler->ParametersEx[i];
        // A blank piece still counts as given, so the default is not used for it: it becomes an
        // empty string for a String parameter, but fails to convert and drops the tag for an Int,
        // Float or Bool.
        if (i < pieces.size()) {
            std::optional<Arg> value = Convert(pieces[i], type);
            if (!value) {
                Engine::Debug::LogError("Story tag " + call + " dropped: \"" + std::string(Engine::Trim(pieces[i])) +
                                        "\" is not a " + TypeName(type) + " for " + paramName);
                return;
            }
            args.push_back(std::move(*value));
        } else if (handler->Defaults[i]) {
            args.push_back(*handler->Defaults[i]);
        } else {
            Engine::Debug::LogError("Story tag " + call + " dropped: no value for " + paramName);
            return;
        }
    }
    // Set only around the handler. A standard exception from it is logged and the flag still falls
    // back to false, so one failing tag does not block those behind it.
    queueInProgress = true;
    try {
        handler->Function(*this, args);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("Story tag " + call + " failed: " + error.what());
    }
    queueInProgress = false;
}

// Builds an ink include text for story authors from the live registries, so it needs
// BuildRegistries to have run. Tags become comments, external functions become EXTERNAL
// declarations, and each external also gets a fallback body.
std::string NarrativeController::GenerateIncludeInk() {
    auto params = [](const std::vector<std::pair<ParamType, std::string>>& list) {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Type and name are joined into one identifier, so Tag_Spawn2D is listed with the
            // parameters string_id, int_slot.
            out += (i ? ", " : "") + std::string(TypeName(list[i].first)) + "_" + list[i].second;
        }
        return out;
    };
    std::string text;
    for (const FunctionDefinition& tag : tagFunctions) {
        text += "// " + tag.Description + "\n";
        text += "// #" + tag.Name.substr(std::string(prefixTag).size()) + "(" + params(tag.ParametersEx) + ")\n\n";
    }
    for (const ExternalDefinition& external : externalFunctions) {
        text += "// " + external.Description + " Return Type: " + TypeName(external.Return) + "\n";
        text += "EXTERNAL " + external.Name + "(" + params(external.ParametersEx) + ")\n\n";
    }
    // Ink falls back to a story function of the same name when an external is not bound, so these
    // let a story run outside the game. GetWave, for example, returns 0 there.
    text += "\n\n//// FALLBACK FUNCTIONS ////\n\n";
    for (const ExternalDefinition& external : externalFunctions) {
        std::string fallback;
        switch (external.Return) {
        case P::Int: fallback = "~return 0"; break;
        case P::String: fallback = "~return \"\""; break;
        case P::Bool: fallback = "~return false"; break;
        case P::Float: fallback = "~return 0.0"; break;
        case P::None: break;
        }
        text += "=== function " + external.Name + "(" + params(external.ParametersEx) + ") ===\n";
        text += "\t" + fallback + "\n\n";
    }
    Engine::Debug::Log(text);
    return text;
}

// ---- tag handlers ----

void NarrativeController::Tag_SetCharacter(const std::string& speakerID, const std::string& characterID, bool left,
                                           const std::optional<std::string>& nameOverride,
                                           const std::optional<std::string>& textureOverride) {
    // The speaker tags only pass their values on to the narrative engine; without one they are
    // ignored.
    if (NarrativeEngine::HasInstance()) {
        NarrativeEngine::Instance()->SetSpeakerInfo(speakerID, characterID, left, nameOverride, textureOverride);
    }
}

void NarrativeController::Tag_SetCharacterVisible(const std::string& speakerID, bool visible) {
    if (NarrativeEngine::HasInstance()) {
        NarrativeEngine::Instance()->SetSpeakerVisible(speakerID, visible);
    }
}

void NarrativeController::Tag_PlaceCharacter(const std::string& speakerID, bool left) {
    if (NarrativeEngine::HasInstance()) {
        NarrativeEngine::Instance()->SetSpeakerLocation(speakerID, left);
    }
}

void NarrativeController::Tag_Spawn3D(const std::string&, int) {}
void NarrativeController::Tag_Destroy3D(const std::string&) {}

// The portrait stage belongs to the dialogue screen; without that screen set up these do nothing.
void NarrativeController::Tag_Spawn2D(const std::string& id, int slot) {
    if (NarrativeActors* stage = NarrativeActors::OnDialogueScreen()) {
        // The id is looked up in the character table, and the picture comes from the row found
        // there; an unknown id shows nothing.
        stage->Load2DPortrait(id, slot);
    }
}

void NarrativeController::Tag_Spawn2DStatus(const std::string& name, const std::string& status, int slot) {
    if (NarrativeActors* stage = NarrativeActors::OnDialogueScreen()) {
        // Here the name is no table id: it goes straight into the file name. With the stage's
        // default path and prefix, name Rex and status Angry load
        // UI/WrestlersPortraitBig/PortraitStatus_Rex_Angry.
        stage->Load2DPortraitStaus(name, status, slot);
    }
}

void NarrativeController::Tag_Destroy2D(const std::string& name) {
    if (NarrativeActors* stage = NarrativeActors::OnDialogueScreen()) {
        stage->Destroy2DPortrait(name);
    }
}

void NarrativeController::Tag_Destroy2DBySlot(int slot) {
    if (NarrativeActors* stage = NarrativeActors::OnDialogueScreen()) {
        // A slot that holds no portrait record is left alone.
        stage->Destroy2DPortrait(slot);
    }
}

void NarrativeController::Tag_HealAllPlayers(float percent) {
    IBattleGame* game = InBattleScene() ? RunningBattleGame() : nullptr;
    if (!game) {
        return;
    }
    // As the story authors use it: the HP is set to the share of the maximum, also downwards.
    for (PlayerState* player : IBattleGameExtensions::GetUserPlayers(*game)) {
        // Characters at zero HP are skipped, so this tag does not revive anyone. For the rest the
        // result is cut to a whole number: 50 percent of a maximum of 225 sets 112, even for a
        // player who had 200.
        if (player && player->HP() > 0) {
            player->SetHP(static_cast<int>(percent / 100.0f * static_cast<float>(player->MaxHP())));
        }
    }
}

void NarrativeController::Tag_HealPlayer(const std::string& playerName, float percent) {
    // The lookup covers the players of both sides and logs a name it cannot find, after which the
    // tag has no further effect.
    if (PlayerState* player = GetPlayerByName(playerName, false, true)) {
        player->SetHP(static_cast<int>(static_cast<float>(player->MaxHP()) * percent / 100.0f));
    }
}

void NarrativeController::Tag_BoostAbility(const std::string& playerName, float percent) {
    PlayerState* player = GetPlayerByName(playerName, false, true);
    if (!player) {
        return;
    }
    // Every ability of the player gets the same share of its own link-based cost, cut to a whole
    // number: a cost of 15 at 50 percent fills 7. Empty entries in the set are skipped.
    for (const std::unique_ptr<AbilityState>& ability : player->AbilitySet) {
        if (ability) {
            ability->FillAbilityMeter(
                static_cast<float>(static_cast<int>(static_cast<float>(ability->GetLinkBasedCost()) * percent / 100.0f)),
                false);
        }
    }
}

// No match mode of this game lets a character join or leave during a match; a match that does
// says so by offering ICharacterJoinLeaveGame.
ICharacterJoinLeaveGame* NarrativeController::JoinLeaveGame() const {
    // A dynamic_cast of a null pointer gives null, so no running game, a game without join and
    // leave support and a story outside battle all end the same way: the tag does nothing.
    return UIType == NarrativeUIType::Battle ? dynamic_cast<ICharacterJoinLeaveGame*>(RunningBattleGame())
                                             : nullptr;
}

void NarrativeController::Tag_CharacterJoin(const std::string& id) {
    if (ICharacterJoinLeaveGame* game = JoinLeaveGame()) {
        game->CharacterJoin(id);
    }
}

void NarrativeController::Tag_CharacterLeave(const std::string& id) {
    if (ICharacterJoinLeaveGame* game = JoinLeaveGame()) {
        game->CharacterLeave(id);
    }
}

void NarrativeController::Tag_TurnCameraLeft(float time) {
    // The routine runs beside the tag queue, so the tags that follow do not wait for the given
    // time to pass.
    StartRoutine(
        [this, time]() -> Engine::Routine {
            if (UIType == NarrativeUIType::Battle) {
                co_await Engine::WaitForSeconds{time};
            }
        },
        "TurnCameraLeft");
}

void NarrativeController::Tag_TurnCameraRight(float time) {
    StartRoutine(
        [this, time]() -> Engine::Routine {
            // The background and portraits are cleared in every kind of narrative; only the wait
            // after it is limited to battle.
            Tag_ShowBackground(false);
            Tag_Destroy2DAllSlots();
            if (UIType == NarrativeUIType::Battle) {
                co_await Engine::WaitForSeconds{time};
            }
        },
        "TurnCameraRight");
}

void NarrativeController::Tag_Destroy2DAllSlots() {
    if (NarrativeActors* stage = NarrativeActors::OnDialogueScreen()) {
        stage->Destroy2DAllSlots();
    }
}

void NarrativeController::Tag_ShowBackground(bool show) {
    // The dialogue stage and the full-screen narrative each have their own background, so both are
    // told, and one that is not set up is skipped.
    if (NarrativeActors* stage = NarrativeActors::OnDialogueScreen()) {
        stage->ShowBackground(show);
    }
    if (NarrativeFullScreenController* screen = FullScreen()) {
        screen->PopulateBackground(show, std::nullopt);
    }
}

void NarrativeController::Tag_SetBackground(const std::string& image) {
    if (NarrativeFullScreenController* screen = FullScreen()) {
        // Showing goes along with the image, so no separate ShowBackground tag is needed. Only the
        // full-screen narrative gets the picture.
        screen->PopulateBackground(true, image);
    }
}

// ---- external functions ----

PlayerState* NarrativeController::GetPlayerByName(const std::string& name, bool userSideOnly, bool warn) {
    // Outside the battle scene, or without a registered game, the search is skipped and the result
    // is null, as for an unknown name.
    IBattleGame* game = InBattleScene() ? RunningBattleGame() : nullptr;
    PlayerState* result = nullptr;
    if (game) {
        std::optional<std::string> boundID;
        // A story usually names a speaker rather than a character, so the id bound to that speaker
        // is looked up first; without a binding only the name comparison below can match.
        if (NarrativeEngine::HasInstance()) {
            if (NarrativeSpeakerData* speaker = NarrativeEngine::Instance()->GetSpeakerInfo(name, false)) {
                boundID = speaker->characterID;
            }
        }
        if (!boundID && warn) {
            Engine::Debug::LogWarning("character ID is null for narrative speaker: " + name +
                                      ". Falling back to name substring check which is unreliable.");
        }
        const std::vector<PlayerState*> players =
            userSideOnly ? IBattleGameExtensions::GetUserPlayers(*game) : IBattleGameExtensions::GetAllPlayers(*game);
        for (PlayerState* player : players) {
            // A player may be null, or have no character or row; such a player cannot match and is
            // passed over.
            const CharacterData* row = player && player->Character() ? player->Character()->Form : nullptr;
            // A speaker is bound to a character group (one racer in any of its forms), so the
            // bound id is matched against the row's group, not the row's own id.
            if (row && ((boundID && row->GroupID() == *boundID) || NarrativeText::ContainsIgnoreCase(row->ID(), name))) {
                // Both tests are made player by player, so the first one in list order that passes
                // either of them is taken.
                result = player;
                break;
            }
        }
    }
    if (!result && warn) {
        Engine::Debug::LogError("Could not find character by narrative speaker name: " + name);
    }
    return result;
}

bool NarrativeController::CharacterInRoster(const std::string& name) {
    if (!InBattleScene()) {
        return false;
    }
    // Looks only at the user's side and without warnings, since a story asks this as a question
    // and "not there" is an ordinary answer.
    return GetPlayerByName(name, true, false) != nullptr;
}

int NarrativeController::GetWave() {
    // The first wave, index 0, is reported as 1, so that 0 is free to mean that no battle is on.
    return InBattleScene() ? CurrentWaveIndex() + 1 : 0;
}

std::optional<std::string> NarrativeController::GetNode() {
    // The quest is set by the node and battle entry points or by a wave lookup; a story that asks
    // before any of them gets no node, and the error is logged.
    if (!questData) {
        Engine::Debug::LogError("quest has not been set for narrative!");
        return std::nullopt;
    }
    return questData->ID();
}

std::string NarrativeController::GetNarrativeType() {
    return NarrativeTypeName(currentType);
}

int NarrativeController::GetTeamSize() {
    IBattleGame* game = InBattleScene() ? RunningBattleGame() : nullptr;
    if (!game) {
        return 0;
    }
    // Counts the entries that hold a player without looking at HP, so a defeated character still
    // in the list is part of the team size.
    int count = 0;
    for (PlayerState* player : IBattleGameExtensions::GetUserPlayers(*game)) {
        count += player ? 1 : 0;
    }
    return count;
}
