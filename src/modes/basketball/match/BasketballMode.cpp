#include "modes/basketball/match/BasketballMode.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/BasketballScenarioCourt.h"
#include "modes/basketball/court/CourtEffectTemplates.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/court/FormationLayoutController.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/gems/VRNCharacterGems.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/ui/BattleAudioController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/ScenarioController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "characters/visuals/costume/CostumeControllerBattle.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/costume/UniformRenderSpace.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "fightcard/formations/BasketballSubZone.h"
#include "teams/court/SportsCharacterTeam.h"
#include "modes/basketball/SportsPlayerState.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/frontend/FrontEndFakeUI.h"
#include "modes/basketball/frontend/PlayPreMatchTabScreen.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "navigation/HomeHooks.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "teams/BattlePauseController.h"
#include "teams/BattleServerController.h"
#include "teams/court/SportsCharacterTeam.h"
#include "teams/prematch/ConsumableSelectionManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/script/ScriptRunner.h"

namespace BasketballMode {

namespace {

using ParamSetType = PrototypeParamsDataManager::ParamSetType;

// The start request's league fields.
struct StartFields {
    std::string book;
    std::string league;
    int difficulty = 0;
};

// The start the mode step asked for: waiting for the login, sent, or answered.
struct PendingStart {
    std::string questId;
    bool sent = false;
    bool answered = false;
    // Started by the play hub's play button (the hub is shown again after the match).
    bool fromHub = false;
};
std::optional<PendingStart>& Pending() {
    static std::optional<PendingStart> pending;
    return pending;
}

SportsQuestData* Quest(const std::string& id) {
    if (!QuestDataManager::Instance().IsLoaded()) {
        return nullptr;
    }
    return dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData(id, true));
}

bool ReadyToStart() {
    const SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!session || !session->IsReady() || !PlayerInfoScript::HasInstance()) {
        return false;
    }
    // After the login the start-up flow still loads the front end, whose first requests block
    // the bus: the match starts from the home once it is up and nothing waits on the server.
    auto* flow = OrvCore::SceneFlowManager::Instance();
    const auto* bus = OrvCore::KQMultiplayer::Instance();
    return flow && flow->InFrontEnd() && flow->IsCurrentSceneLoaded() && HomeHooks::Home::IsMainInitDone &&
           bus && !bus->IsBlocked();
}

// What the player reads for a refused start: the codes the server refuses a start with have texts
// of their own; any other code reads as the server's own text for it.
std::string StartRefusalText(int code) {
    using OrvCore::QuillfenErrorCode;
    static constexpr std::pair<QuillfenErrorCode, const char*> kOwnTexts[] = {
        {QuillfenErrorCode::NOTFOUND, "!!MATCH_START_REFUSED_NOT_FOUND"},
        {QuillfenErrorCode::NOTOWNED, "!!MATCH_START_REFUSED_NOT_OWNED"},
        {QuillfenErrorCode::PVEPROGRESSQUESTLOCKED, "!!MATCH_START_REFUSED_LOCKED"},
        {QuillfenErrorCode::INSUFFICIENT_FUNDS_TO_START_MATCH, "!!MATCH_START_REFUSED_FUNDS"},
    };
    for (const auto& [refusal, key] : kOwnTexts) {
        if (OrvCore::Number(refusal) == code) {
            return OrvCore::OrvLocalization::Get(key);
        }
    }
    return OrvCore::KQMultiplayer::TranslateErrorCode(code);
}

void OnStartReply(const std::string& questId, const StartFields& fields) {
    Pending()->answered = true;
    auto* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response =
        bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) : nullptr;
    if (response && response->errorCode >= 0) {
        EnterStartedMatch(questId, Pending() && Pending()->fromHub);
        return;
    }
    const int code = response ? response->errorCode : 0;
    Engine::Journey::Log("basketball start " + questId + " refused " + (response ? std::to_string(code) : "null"));
    if (OrvCore::SimplePopupController::HasInstance()) {
        // The server error popup shows only the body it is given: the code's own text goes in it,
        // or, with no answer at all, that the server did not answer.
        const std::string answer =
            response ? Engine::Format(OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE"), StartRefusalText(code))
                     : OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE_COMMON");
        OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
            OrvCore::OrvLocalization::Get("!!ERROR_MATCH_START", "Could not start the match"),
            BattleServerController::MatchStartError(code, fields.book, fields.difficulty, fields.league, questId) +
                "\n" + answer,
            code, nullptr, OrvCore::OrvLocalization::Get("!!BUTTON_OK", "OK"));
    }
}

} // namespace

void FillMatchContext(SportsQuestData& quest, const std::vector<std::shared_ptr<CharacterItem>>& team) {
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!info) {
        return;
    }
    GameStateData& state = info->StateData;
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->ResetLoadTimerFlagForBattle();
    }
    QFAnalyticsManager::ReportStartupTime("BATTLE_LOAD_START", false, LoadTimerReportType::Initial);
    // The player's team: the selected loadout's characters, in its order.
    state.PlayerCharacters = {};
    std::vector<std::shared_ptr<CharacterItem>> characters = team;
    if (auto* formations = Orv::GameFeatures::FormationsFeature::Instance(); characters.empty() && formations) {
        if (auto* loadouts = formations->FormationLoadouts()) {
            if (const FormationLoadoutItem* selected = loadouts->SelectedLoadoutItem()) {
                characters = selected->GetCharacterItems(false);
            }
        }
    }
    for (std::size_t i = 0; i < characters.size() && i < state.PlayerCharacters.size(); ++i) {
        state.PlayerCharacters[i] = characters[i];
    }
    // The opponent the quest (or its season's schedule) sets.
    SportsCharacterTeam opponent = SportsCharacterTeam::Create(quest);
    state.OpponentCharacters = {};
    for (std::size_t i = 0; i < opponent.Characters.size() && i < state.OpponentCharacters.size(); ++i) {
        state.OpponentCharacters[i] = opponent.Characters[i];
    }
    state.OpponentFavoriteCharacterCategory = const_cast<CharacterCategoryData*>(opponent.TeamData);
    state.OpponentFormation = const_cast<FormationData*>(opponent.Formation);
    state.OpponentCostume = const_cast<CostumeData*>(opponent.Costume);
    if (state.PlayerCharacters[0]) {
        info->SaveData.ResourceData.SetCurrentCharacter(state.PlayerCharacters[0], 0);
    }
    if (auto* feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance()) {
        feature->paramSetType = ParamSetOf(quest);
    }
    info->SaveQF();
}

void EnterStartedMatch(const std::string& questId, bool fromHub) {
    // The battle scene comes under a black curtain; the match's way back and the hub's result to
    // replay are set once it covers the front end.
    const auto enter = [questId, fromHub] {
        auto* flow = OrvCore::SceneFlowManager::Instance();
        if (flow) {
            flow->SetReturnLocation(OrvCore::SceneFlowManager::ReturnLocation::PVEPrep);
        }
        // Only the hub replays the result when it comes back: a match the mode step started leaves
        // no result waiting for the next hub.
        SportsQuestData* quest = Quest(questId);
        if (quest && quest->League() && quest->League()->QuestLine == QuestLineEnum::PVESimple && fromHub &&
            PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->SaveData.PVEProgressionData.LastPVESimpleQuest = questId;
        }
        // Straight to the battle scene: the loading screen preloads a race's karts and drivers,
        // which a match has none of.
        if (flow) {
            flow->LoadBattleScene(true, false);
        }
    };
    if (ScreenFadeController::HasInstance()) {
        ScreenFadeController::Instance()->ShowBlackFade(enter, false);
    } else {
        enter();
    }
}

namespace {

// The start of the quest's match, as the play hub's play button starts it.
// `team` empty: the selected formation team.
void StartMatch(const std::string& questId, const std::vector<std::shared_ptr<CharacterItem>>& team = {}) {
    SportsQuestData* quest = Quest(questId);
    PlayerInfoScript* info = PlayerInfoScript::Instance();
    auto* bus = OrvCore::KQMultiplayer::Instance();
    SessionManager* sessions = SessionManager::Instance();
    if (!quest || !info || !bus || !sessions || !sessions->session) {
        Pending()->answered = true;
        return;
    }
    FillMatchContext(*quest, team);
    GameStateData& state = info->StateData;

    StartFields fields;
    fields.book = "Default";
    fields.league = "Default";
    fields.difficulty = quest->Difficulty();
    if (const LeagueData* league = quest->League()) {
        if (!league->ID().empty()) {
            fields.league = league->ID();
        }
        if (!league->BookID.empty()) {
            fields.book = league->BookID;
        }
    }
    std::vector<std::string> ids;
    for (const auto& character : state.PlayerCharacters) {
        if (character) {
            ids.push_back(character->ID);
        }
    }
    // The request names only consumables the player still owns, at most the match's three.
    ConsumableSelectionManager::CleanSelectedConsumables();
    std::vector<std::string> consumables;
    if (info->SaveData.PlayerData) {
        for (const auto& id : info->SaveData.PlayerData->SelectedConsumableIDs) {
            if (id && !id->empty()) {
                consumables.push_back(*id);
            }
        }
    }
    auto op = Multiplayer::Multiplayer::StartMatch(*sessions->session, ids, "pve", fields.book, fields.difficulty,
                                                   fields.league, questId, consumables, nullptr);
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::START_MATCH,
        [questId, fields](const std::string&) {
            OnStartReply(questId, fields);
            return true;
        },
        op);
    op->Execute();
    Pending()->sent = true;
}

} // namespace

bool IsBasketballMatch() {
    if (!Orv::GameFeatures::VarnelloPrototypeFeature::Instance() || !PlayerInfoScript::HasInstance()) {
        return false;
    }
    const auto* quest = dynamic_cast<const SportsQuestData*>(PlayerInfoScript::Instance()->StateData.CurrentActiveQuest());
    return quest && quest->NamesGameType();
}

void BuildScene() {
    GXProto::GXGame::BuildBoardScene(0, false);
    BasketballCourtContent::RegisterTemplates();
    if (VFXManagerVRN::HasInstance()) {
        CourtEffectTemplates::Fill(*VFXManagerVRN::Instance());
    }
    VRNCharacterGems::RegisterTemplates();
    // The board's obstacle table takes the character gems' own blocks, which the conversion script
    // places when a player's gems come onto the board.
    if (GXProto::SharedSpritesHolderGX::HasInstance()) {
        auto& prefabs = GXProto::SharedSpritesHolderGX::Instance()->ObstaclePrefabs;
        prefabs.resize(std::max(prefabs.size(), std::size_t(GXProto::ObstacleType::Count)));
        for (int type = int(GXProto::ObstacleType::CharacterGem_Basic); type < int(GXProto::ObstacleType::Count); ++type) {
            const std::string path = VRNCharacterGems::TemplatePath(GXProto::ObstacleType(type));
            if (!Engine::Resources::HasTemplate(path)) {
                continue;
            }
            if (Engine::GameObject* gem = Engine::Resources::Load(path)) {
                prefabs[std::size_t(type)] = gem->GetComponent<GXProto::PZGameBlock>();
            }
        }
    }
    Engine::GameObject* court = Engine::GameObject::Create("BattleCourt");
    court->AddComponent<BattleWorldController>();
    court->AddComponent<BattleCharacterController>();
    auto* director = court->AddComponent<CinemaTLController>();
    auto* layout = court->AddComponent<FormationLayoutController>();
    // The plays are oriented on this court.
    court->AddComponent<ScenarioController>();
    ScenarioCourt::Install(&BasketballScenarioCourt::Shared());
    court->AddComponent<CrowdController>();
    BasketballCourtContent::BuildCourt(court);
    Engine::Ref<FormationLayoutController> placement(layout);
    director->placementHook = [placement](int team, const PlayerState* carrier, const std::function<void()>& onPlaced) {
        const auto* holder = dynamic_cast<const SportsPlayerState*>(carrier);
        if (placement && holder) {
            placement->PlacementPositionSetup(holder, onPlaced);
        } else if (placement) {
            placement->PlacementForSide(team, onPlaced);
        } else if (onPlaced) {
            onPlaced();
        }
    };
    // A rebound cast reads each side's layout slot zones off the match's formations.
    director->layoutSlotZones = [](int side) {
        std::vector<BasketballZoneEnum> zones;
        const BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
        const BattleGameVRN::TeamInfo* team =
            match && side >= 0 && side < 2 ? match->Teams[std::size_t(side)].get() : nullptr;
        const FormationLayoutData* layout = team && team->Formation ? team->Formation->GetLayout() : nullptr;
        if (layout) {
            for (const FormationSlotData* slot : layout->GetSlots()) {
                zones.push_back(slot ? BasketballSubZoneEnumExtensions::GetParentZone(slot->SubZone())
                                     : BasketballZoneEnum::None);
            }
        }
        return zones;
    };
    // The court's plays read the match's focused players.
    auto* courtMatch = court->AddComponent<BattleCourtMatch>();
    courtMatch->focusedTeammateOf = [](int side) -> PlayerState* {
        return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance()->GetFocusedTeammate(side) : nullptr;
    };
    courtMatch->gameStateName = [] {
        return BattleGameVRN::HasInstance() ? Engine::EnumToString(BattleGameVRN::Instance()->GetCurrentGameState())
                                            : std::string();
    };
    // Dresses both teams once their uniforms and models have loaded.
    auto* costumes = Engine::GameObject::Create("CostumeController")->AddComponent<CostumeControllerBattle>();
    costumes->RenderSpaceBase.Reset(UniformRenderSpace::StageTemplate());
    CostumeODBManager::basketballMatchRunning = [] { return BattleGameVRN::HasInstance(); };
    CostumeControllerBattle::matchTeamCostumes =
        []() -> std::optional<std::pair<const CostumeData*, const CostumeData*>> {
        if (!BattleGameVRN::HasInstance()) {
            return std::nullopt;
        }
        const BattleGameVRN* match = BattleGameVRN::Instance();
        return std::make_pair(match->Teams[0] ? match->Teams[0]->Costume : nullptr,
                              match->Teams[1] ? match->Teams[1]->Costume : nullptr);
    };
    BattleHudControllerVRN::Build();
    // The character tiles' ability tips and the board's gem help open in the scene's one tool tip.
    if (!UIToolTipController::HasInstance()) {
        PopupLayouts::BuildToolTip();
    }
    // The pause menu muffles the match through the scene's audio controller.
    Engine::GameObject::Create("BattleAudioController")->AddComponent<BattleAudioController>();
    BattlePauseController::Build();
    auto* match = Engine::GameObject::Create("BattleGameVRN")->AddComponent<BattleGameVRN>();
    BasketballCourtContent::GiveMatchItsCrowdSounds(*match);
}

PrototypeParamsDataManager::ParamSetType ParamSetOf(const SportsQuestData& quest) {
    const std::optional<int> type = quest.GameType();
    if (!type || *type < int(ParamSetType::Collapse) || *type > int(ParamSetType::Collapse4)) {
        Engine::Debug::LogError("DATA ERROR: quest " + quest.ID() + " names no parameter set: \"" + quest.j1 +
                                "\"; it plays by Collapse");
        return ParamSetType::Collapse;
    }
    return ParamSetType(*type);
}

std::optional<std::string> Refusal(const std::string& arguments) {
    std::istringstream in(arguments);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.size() != 1) {
        return std::string("basketball takes one quest id");
    }
    const std::string& id = words[0];
    if (!OrvCore::HXSettings::BASKETBALL_MATCH || !Orv::GameFeatures::VarnelloPrototypeFeature::Instance()) {
        return std::string("basketball switched off");
    }
    if (id == "season" || id == "mockup") {
        return std::nullopt;
    }
    const SportsQuestData* quest = Quest(id);
    if (!quest) {
        return "basketball quest " + id + " not found";
    }
    if (!quest->NamesGameType()) {
        return "basketball quest " + id + " names no game type";
    }
    return std::nullopt;
}

// The season screen the mode step asked for, pushed once the front end is up.
bool& SeasonPending() {
    static bool pending = false;
    return pending;
}

// The mock-up the mode step asked for, loaded once the front end is up.
bool& MockupPending() {
    static bool pending = false;
    return pending;
}

UIScript::BoardTarget::PowerButton UserAbilityButton(const std::string& abilityId) {
    UIScript::BoardTarget::PowerButton button;
    BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    BattleHudControllerVRN* hud =
        BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    const BattleGameVRN::TeamInfo* user = match ? match->Team(OrvCore::PlayerType::User()) : nullptr;
    if (!user || !hud) {
        button.refusal = "no basketball match";
        return button;
    }
    for (const auto& player : user->Players) {
        AbilityState* ability = player ? player->GetCurrentPhaseAbility(match->CurrentTeam()) : nullptr;
        if (!ability || !ability->Item || ability->Item->AbilityID != abilityId) {
            continue;
        }
        const BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(player.get());
        if (!tile) {
            button.refusal = "the player holding " + abilityId + " has no tile";
            return button;
        }
        button.object = tile->gameObject()->name;
        // The last move's charge lands after the board rests: each reason here may pass.
        button.waiting = true;
        if (const std::string busy = GXProto::CollapseBoardBusy(); !busy.empty()) {
            button.refusal = busy;
        } else if (!ability->CanBeUsed()) {
            button.refusal = abilityId + " is not charged (" + std::to_string(int(ability->CostFilled)) +
                             "/" + std::to_string(ability->MaxFillAmount) + ")";
        } else if (!match->OKToAcceptInputForAbility()) {
            button.refusal = "the match takes no ability now";
        } else {
            button.waiting = false;
        }
        return button;
    }
    // The ability may belong to the other phase: the possession may still change.
    button.refusal = "no player of the user uses " + abilityId + " now";
    button.waiting = true;
    return button;
}

void Register() {
    // The match's steps play on its collapse board; its "power" step presses a user player's tile.
    UIScript::RegisterBoardTarget(
        "basketball",
        {[] {
             return BattleGameVRN::HasInstance() && GXProto::PZGame::HasInstance() &&
                    GXProto::PZGameBoard::Instance();
         },
         [] { return GXProto::CollapseBoardBusy(); },
         [](int col, int row) { return GXProto::CollapseCellObject(col, row); },
         [](const std::string& id) { return UserAbilityButton(id); }, UIScript::ScriptRunner::kBoardSeconds},
        true);
    // A refused tap on the match's board shows the block's help on the HUD.
    GXProto::PZGame::showGemHelpTooltip = [](const GXProto::PZGame::GemHelp& help) {
        if (BattleHudControllerVRN::HasInstance()) {
            BattleHudControllerVRN::Instance()->ShowGemHelpTooltip(
                help.position, help.title, help.description, help.sprite, help.colour, help.modifierName);
        }
    };
    // The play hub's play button starts its game the way the mode step does.
    PlayPreMatchTabScreen::StartMatch = [](const std::string& questId,
                                           const std::vector<std::shared_ptr<CharacterItem>>& team) {
        PendingStart start;
        start.questId = questId;
        start.fromHub = true;
        Pending() = start;
        StartMatch(questId, team);
    };
    UIScript::RegisterModeStarter(
        "basketball", {[](const std::string& arguments) -> std::optional<std::string> {
                           if (std::optional<std::string> refusal = Refusal(arguments)) {
                               return refusal;
                           }
                           std::istringstream in(arguments);
                           PendingStart start;
                           in >> start.questId;
                           if (start.questId == "season") {
                               SeasonPending() = true;
                               return std::nullopt;
                           }
                           if (start.questId == "mockup") {
                               MockupPending() = true;
                               return std::nullopt;
                           }
                           Pending() = start;
                           return std::nullopt;
                       },
                       [] {
                           if (MockupPending()) {
                               if (!ReadyToStart()) {
                                   return false;
                               }
                               MockupPending() = false;
                               FrontEnd_FakeUI::Load();
                               return true;
                           }
                           if (SeasonPending()) {
                               if (!ReadyToStart()) {
                                   return false;
                               }
                               SeasonPending() = false;
                               PlaySeasonScreen::PushPlaySeason();
                               return true;
                           }
                           if (!Pending()) {
                               return true;
                           }
                           if (!Pending()->sent && ReadyToStart()) {
                               // The developer's step plays the quest as a season game; the hub
                               // keeps the context its tab built (a fight card's among them).
                               SportsQuestData* quest = Quest(Pending()->questId);
                               if (quest && PlayerInfoScript::HasInstance()) {
                                   GameStateData& state = PlayerInfoScript::Instance()->StateData;
                                   state.SetMatchMode(MatchMode::PVE);
                                   state.SetActiveQuest(quest, quest->League());
                               }
                               StartMatch(Pending()->questId);
                           }
                           if (Pending()->answered) {
                               Pending().reset();
                               return true;
                           }
                           return false;
                       }});
}

} // namespace BasketballMode
