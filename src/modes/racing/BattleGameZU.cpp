/*
 * Runs a kart race from entry to exit: it picks the racers, asks the server for a match, loads
 * track and karts, wires the race's events to HUD, scoring and tutorial, and reports the result.
 * The racers chosen at entry are static, so the battle scene's controller finds them there.
 * UpdateGameState then steps through the game states frame by frame, while loading answers through
 * callbacks: the track first, then the karts, and the last kart to arrive sets up the race. With
 * InFrontEnd set, the same controller drives the home screen's race, which ends without a match
 * report.
 */
#include "modes/racing/BattleGameZU.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "battle/model/GameStateData.h"
#include "battle/ui/BattleAudioController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutGroupDataManager.h"
#include "campaign/tables/QuestTrackColumns.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/PerfSwitchController.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/DataTables.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/testing/UiTesting.h"
#include "engine/util/Enum.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "loot/gacha/SSPreviewDataManager.h"
#include "navigation/loading/LoadingScreenController.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/FrontEndRaceController.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/BattleHudLayout.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/hud/ZUUIQTE.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/track/ZUBatchController.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "modes/racing/race/RaceText.h"
#include "modes/racing/racers/RacerKartStats.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/scoring/RacingBattleStats.h"
#include "modes/racing/scoring/RacingScoring.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "modes/racing/screens/PreRaceController.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "modes/racing/skills/KartSkillScript.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "teams/BattlePauseController.h"
#include "teams/BattleServerController.h"
#include "teams/PostMatchUtils.h"
#include "session/tutorial/TutorialHooks.h"
#include "teams/prematch/ConsumableSelectionManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/script/ScriptRunner.h"

namespace {

// The player's engine at the start line, as the battle scene carries them.
constexpr const char* kEngineStartupClip = "kart_engine_startup";
constexpr const char* kEngineIdleLoopClip = "kart_engine_idle_loop";

// The first-playable front end's start button starts a campaign race.
[[maybe_unused]] const bool startBattleInstalled = [] {
    // The lambda runs when the constant is initialized, so the start handler is in place without
    // an explicit call from elsewhere. The bool only gives the lambda a result to store.
    FullscreenBlocker::SetStartBattle(
        [] { BattleGameZU::GoToBattle(MatchMode::PVE, std::nullopt, QFAdsPlacementType::Invalid); });
    return true;
}();

// This accessor and the similar ones below ask HasInstance first and give null for a missing
// singleton, so callers have to test the result. They look the object up on each call instead of
// caching it, since scenes come and go between calls.
PlayerInfoScript* PlayerInfo() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

// Gives null both without a manager and with a manager that has no session yet. The manager keeps
// ownership, so the pointer is for use at once, not for storing across frames.
Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

const QuestData* ActiveQuest() {
    PlayerInfoScript* player = PlayerInfo();
    return player ? player->StateData.CurrentActiveQuest() : nullptr;
}

// Without a player the mode reads as PVE, so track and quest settings then come from the campaign
// branch of the getters that ask for it.
MatchMode CurrentMode() {
    PlayerInfoScript* player = PlayerInfo();
    return player ? player->StateData.GetMatchMode() : MatchMode::PVE;
}

std::string ModeName(MatchMode mode) {
    static const char* const names[] = {"pve", "pvp", "fc", "ff", "all"};
    const int i = int(mode);
    // The table is indexed by the enum's value, so its order has to follow MatchMode. A value
    // beyond it prints as a number: 1 gives "pvp", 7 gives "7".
    return i >= 0 && i < 5 ? names[i] : std::to_string(i);
}

// The placement's name, as the server knows the ad spots.
std::string PlacementName(QFAdsPlacementType placement) {
    static const char* const names[] = {"Invalid",  "Home",         "Map",   "Carousel", "Store",
                                        "Bulletin", "Interstitial", "Daily", "PreRace",  "PostRace"};
    const int i = int(placement);
    // SendStartMatch passes this text to the server, so the order of the names has to follow
    // QFAdsPlacementType. A placement beyond the ten names goes out as its number.
    return i >= 0 && i < 10 ? names[i] : std::to_string(i);
}

ZUProto::RacingGame* Race() {
    return ZUProto::RacingGame::HasInstance() ? ZUProto::RacingGame::Instance() : nullptr;
}

BattleHudControllerZU* Hud() {
    return BattleHudControllerZU::HasInstance() ? BattleHudControllerZU::Instance() : nullptr;
}

CinematicIntroControllerZU* Intro() {
    return CinematicIntroControllerZU::HasInstance() ? CinematicIntroControllerZU::Instance() : nullptr;
}

// The finger a scripted QTE or turbo tap uses, apart from the script runner's own (7 and 8).
constexpr int kScriptGameFinger = 9;

// Puts the scripted finger down on the object's centre when a tap there reaches it.
bool PressOn(const Engine::GameObject* object) {
    // A null object, or one with no point on the screen, leaves this empty; the press is then
    // refused and no finger goes down.
    const auto at = object ? Engine::Testing::ScreenPointOf(object) : std::nullopt;
    Engine::GameObject* hit = at ? Engine::Testing::ObjectAt(*at) : nullptr;
    // The object hit may be a child of the button, such as its label, so the walk goes up the
    // parents until it meets the button. If something else covers the button, the walk ends
    // without a match and no touch begins, so the scripted step can try again on its next call.
    for (Engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == object) {
            Engine::Input::BeginTouch(kScriptGameFinger, *at);
            return true;
        }
    }
    return false;
}

ZUProto::RacingGameVantelCamera* Cameras() {
    return ZUProto::RacingGameVantelCamera::HasInstance() ? ZUProto::RacingGameVantelCamera::Instance() : nullptr;
}

BattlePauseController* Pause() {
    return BattlePauseController::HasInstance() ? BattlePauseController::Instance() : nullptr;
}

// A loading screen over the scene that has not handed over yet: its preloads are still coming,
// or it has not yet put up the wait that the race's start releases.
bool LoadingScreenHolds() {
    LoadingScreenController* screen =
        LoadingScreenController::HasInstance() ? LoadingScreenController::Instance() : nullptr;
    // Without a loading screen nothing holds, so a battle scene opened directly goes on at once.
    // With one, both conditions have to be met: preloads done and the screen ready to move
    // forward.
    return screen && (!screen->IsPreloadDone() || !screen->ReadyToMoveForward);
}

// The back key's call that opens the pause menu while the race runs.
constexpr const char* kPauseBackMethod = "TryShowPauseMenu";

void LoadBattleScene() {
    // A lock taken by the screen being left must not reach the battle scene, where nothing would
    // know to release it.
    InputLock::ForceUnlock();
    if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
        // Through the loading screen, which preloads both sides' karts, drivers and parts and
        // stays up until the race starts.
        flow->LoadBattleScene(false, false);
    }
}

} // namespace

// ---- race entry ----------------------------------------------------------------------------------

namespace {

// What every race entry does: the load timer, the mode, the racers and the player's current
// character (saved when asked). False without a racer for the player.
bool EnterRacers(MatchMode matchMode, std::optional<BattleGameZU::Racers> given, QFAdsPlacementType adPlacement,
                 bool save) {
    // PendingBattle keeps the request as it was made, so its racers stay empty when none were
    // given. The line-up that really races is the one stored by SetRacers below.
    BattleGameZU::PendingBattle = BattleGameZU::BattleRequest{matchMode, given, adPlacement};
    // The battle load is timed from here.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->ResetLoadTimerFlagForBattle();
    }
    QFAnalyticsManager::ReportStartupTime("BATTLE_LOAD_START", false, LoadTimerReportType::Initial);
    PlayerInfoScript* player = PlayerInfo();
    if (player) {
        // CurrentMode reads this value back later to choose the track, the quest settings and the
        // way the result is judged, so it has to be stored before the battle scene loads.
        player->StateData.SetMatchMode(matchMode);
    }
    // Slot 0 is the player's racer throughout this class and the slots after it are the opponents.
    // The kart list made later uses the same indexes.
    BattleGameZU::SetRacers(given ? *given : BattleGameZU::DEBUG_GetCharacters(), false);
    const BattleGameZU::Racers& racers = BattleGameZU::racers;
    // Without a racer for the player there is no kart to drive and no character to send.
    if (racers.empty() || !racers.front()) {
        Engine::Debug::LogError("race entry refused: no racer for the player");
        return false;
    }
    // The quest found here serves the log line alone; the controller looks up its own once the
    // session is ready. Modes other than PVE and FC log "none".
    const QuestData* quest = matchMode == MatchMode::PVE || matchMode == MatchMode::FC ? ActiveQuest() : nullptr;
    Engine::Journey::Log("race entry mode=" + ModeName(matchMode) +
                         " quest=" + (quest ? quest->ID() : std::string("none")) +
                         " racers=" + std::to_string(racers.size()));
    if (player) {
        // The player's racer becomes the current character before the save, so that the saved
        // state already names the one about to drive.
        player->SaveData.ResourceData.SetCurrentCharacter(racers.front(), 0);
        if (save) {
            player->SaveQF();
        }
    }
    return true;
}

} // namespace

bool BattleGameZU::TakeStartedBattle(MatchMode matchMode, Racers given) {
    // The pre-match screen saves the state with its start request.
    if (!EnterRacers(matchMode, std::move(given), QFAdsPlacementType::Invalid, false)) {
        return false;
    }
    // TakeStartedBattle does the same as GoToBattle except for the start request, the fade and the
    // scene load, which stay with its caller. The battle time for analytics begins here, once the
    // racers are accepted.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetBattleStartTimeForBattleDataTrack();
    }
    return true;
}

bool BattleGameZU::GoToBattle(MatchMode matchMode, std::optional<Racers> given,
                              QFAdsPlacementType adPlacement) {
    // The racers have to be stored first, because the request below takes the player's ID from
    // them. A true result means that the race was entered, not that the server agreed: a refusal
    // arrives later through ShowMatchStartError.
    if (!EnterRacers(matchMode, given, adPlacement, true)) {
        return false;
    }
    SendStartMatch(racers, matchMode, adPlacement);
    // The home screen's race lets go of its track before the match loads its own.
    if (FrontEndRaceController::IsHomeScreenRaceEnabled()) {
        OrvCore::BattleBGODBManager::Instance()->UnloadBattleBGAssetBundle();
    }
    // The headless client builds no screen fade, so it goes straight to the scene: stopping here
    // would leave the start request sent and the player on the pre-race screen for good.
    if (ScreenFadeController::HasInstance()) {
        // The scene load is handed to the fade as its callback, so the old screen is covered
        // before the scene changes.
        ScreenFadeController::Instance()->ShowBlackFade(&LoadBattleScene, true);
    } else {
        LoadBattleScene();
    }
    return true;
}

namespace {

// A refused start request: the server's reason, and the way back to the home menu, since the race
// it was for cannot be ended on the server. Racing on silently would have the player drive a race
// whose result the server then refuses, the rewards lost without a word.
void ShowMatchStartError(const std::string& book, int difficulty, const std::string& league,
                         const std::string& questId) {
    auto* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response =
        bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) : nullptr;
    // The request's callback runs this for accepted starts as well, so the code decides: -3 counts
    // as a refusal and shows the popup, while 0, a positive code or no stored response returns
    // quietly.
    if (!response || response->errorCode >= 0) {
        return;
    }
    const int code = response->errorCode;
    Engine::Journey::Log("race start refused " + std::to_string(code));
    InputLock::ForceUnlock();
    // The popup's button and the branch without popups call the same handler, so a client that
    // shows no popup still takes the way home.
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
            OrvCore::OrvLocalization::Get("!!ERROR_MATCH_START", "Could not start the race"),
            BattleServerController::MatchStartError(code, book, difficulty, league, questId), code,
            &BattleServerController::MatchEndErrorHandler, OrvCore::OrvLocalization::Get("!!BUTTON_HOME", "Home"));
    } else {
        BattleServerController::MatchEndErrorHandler();
    }
}

} // namespace

// Sends the request and returns without waiting for the answer; the race loads meanwhile. Both a
// first start and a restart come through here, and each one is a new match to the server.
void BattleGameZU::SendStartMatch(const Racers& list, MatchMode matchMode, QFAdsPlacementType adPlacement) {
    Session* session = LiveSession();
    if (!session || list.empty() || !list.front()) {
        Engine::Debug::LogError("no session or racer to start the race with");
        return;
    }
    // These defaults go out for a race outside PVE or without an active quest. They also fill
    // single gaps: a quest without a league keeps "Default" for both, and a league with an empty
    // BookID sends its own ID together with the default book.
    std::string book = "Default", league = "Default", questId = "Unknown";
    int difficulty = 0;
    // Only a campaign race names its quest; the server files a fight card or feud race by the
    // run or claim it holds for the player.
    if (matchMode == MatchMode::PVE) {
        if (const QuestData* quest = ActiveQuest()) {
            questId = quest->ID();
            difficulty = quest->Difficulty();
            if (const LeagueData* row = quest->League()) {
                league = row->ID();
                if (!row->BookID.empty()) {
                    book = row->BookID;
                }
            }
        }
    }
    std::vector<std::string> consumables;
    // The selection is cleaned before it is read, so that what the cleaning drops is not sent as
    // used in this race.
    ConsumableSelectionManager::CleanSelectedConsumables();
    if (PlayerInfoScript* player = PlayerInfo(); player && player->SaveData.PlayerData) {
        for (const auto& id : player->SaveData.PlayerData->SelectedConsumableIDs) {
            // Empty slots are skipped, so the server gets a dense list: slots of A, nothing, B are
            // sent as A, B.
            if (id) {
                consumables.push_back(*id);
            }
        }
    }
    // No placement goes out as an empty string, not as the word "Invalid" that the name table
    // holds for it.
    const std::string ad =
        adPlacement == QFAdsPlacementType::Invalid ? std::string() : PlacementName(adPlacement);
    // Only the player's racer is named, and each mode other than PVP is sent as "pve". The texts
    // are copied into the callback because the answer arrives after this function's locals are
    // gone.
    auto op = Multiplayer::Multiplayer::StartMatch(
        *session, {list.front()->ID}, matchMode == MatchMode::PVP ? "pvp" : "pve", book, difficulty, league,
        questId, consumables,
        [book, difficulty, league, questId](bool, const Engine::Json::Object*) {
            ShowMatchStartError(book, difficulty, league, questId);
        },
        ad);
    if (op) {
        op->Execute();
    }
    // Analytics is told right after sending, not on the answer, so the battle time counts from the
    // request whatever the server replies.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackBattleStart(false);
        analytics->SetBattleStartTimeForBattleDataTrack();
    }
}

void BattleGameZU::SetRacers(const Racers& newRacers, bool inFrontEnd) {
    (void)inFrontEnd;
    // The list is static and holds shared pointers, so the line-up chosen on an earlier screen
    // lives on through the scene change and is there when karts are loaded. Setting it replaces
    // the whole line-up and touches no kart.
    racers = newRacers;
}

// Makes a line-up when none was given: the first selectable racing character drives, and the
// opponents come from a loadout group, else from the player's other characters, else from copies
// of the last one. The result has NumFrontEndRacers entries, at least 1. Entries can be null; with
// nothing selectable all of them are, and EnterRacers then refuses the race.
BattleGameZU::Racers BattleGameZU::DEBUG_GetCharacters() {
    const int count = std::max(RacingGameSettingsData::Instance().Settings().NumFrontEndRacers, 1);
    Racers out = Racers(std::size_t(count));
    Racers selectable;
    for (const auto& character : PreRaceController::GetSelectableCharacterList()) {
        // The cast leaves out characters that are not racing ones, so selectable can be empty even
        // when the character list is not.
        if (auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(character)) {
            selectable.push_back(racer);
        }
    }
    if (selectable.empty()) {
        Engine::Debug::LogError(
            "DEBUG_GetCharacters -- you cannot run a race without owning any characters!  "
            "Please configure at least one character owned by default.");
        return out;
    }
    out[0] = selectable.front();
    // The opponents come from the debug loadout group (else the table's first group).
    auto& groups = QuestLoadoutGroupDataManager::Instance();
    const QuestLoadoutGroupData* group = groups.IsLoaded() ? groups.GetData("DebugGroup", true) : nullptr;
    if (!group && groups.IsLoaded() && groups.GetDataCount() > 0) {
        group = groups.GetData(0);
    }
    const std::vector<QuestLoadoutData*> loadouts =
        group ? group->GetLoadoutList() : std::vector<QuestLoadoutData*>{};
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (!loadouts.empty()) {
            // Loadouts repeat when there are more opponents than rows: with 2 loadouts, slots 1, 2
            // and 3 take loadouts 0, 1 and 0. A loadout whose character is no racing character
            // leaves its slot null.
            const QuestLoadoutData* loadout = loadouts[(k - 1) % loadouts.size()];
            out[k] = loadout ? std::dynamic_pointer_cast<RacingCharacterItem>(
                                   QuestData::CharacterFromLoadout(*loadout))
                             : nullptr;
        } else if (k < selectable.size()) {
            // The character at index 0 is the player's own racer already, so slot k can take index
            // k without using anyone twice.
            out[k] = selectable[k];
        } else {
            auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(CharacterItem::Create());
            if (racer) {
                // A new item is filled with the last character's ID instead of sharing the
                // pointer, so changes to the opponent do not reach the item the player owns.
                racer->Populate(selectable.back()->ID, 0);
            }
            out[k] = racer;
        }
    }
    return out;
}

// ---- the home screen's race --------------------------------------------------------------------

namespace {

// The line-up's seed role, apart from the race's own roles (0 and up).
constexpr int kLineUpRole = -1;

// A Fisher-Yates shuffle: from the last place down, each entry is swapped with one at an index
// from 0 to i, itself included. It draws only from the given stream, so the same seed gives the
// same order. Lists of 0 or 1 entries draw nothing.
template <class T> void Shuffle(std::vector<T>& list, Engine::RandomStream& rng) {
    for (int i = int(list.size()) - 1; i > 0; --i) {
        std::swap(list[std::size_t(i)], list[std::size_t(rng.Range(0, i + 1))]);
    }
}

// Searches the table from the front and returns the first row of the group, so the table's order
// decides when several characters share one. Null means that the group is unknown, or that there
// is no table.
const CharacterData* CharacterRowOfGroup(const std::string& group) {
    if (!CharacterDataManager::HasInstance()) {
        return nullptr;
    }
    for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        if (row && row->GroupID() == group) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

BattleGameZU::Racers BattleGameZU::GetFrontEndRacers() {
    const auto selectable = PreRaceController::GetSelectableCharacterList();
    std::vector<const SSPreviewData*> rows;
    if (SSPreviewDataManager::HasInstance()) {
        const auto& table = SSPreviewDataManager::Instance().GetDatabase();
        rows.assign(table.begin(), table.end());
    }
    // The seed joins the run's seed with the number of the race about to be set up, so a repeated
    // run shows the same line-up. raceNumber_ still holds the previous race's number at this point
    // and SetupRace raises it later, hence the + 1.
    Engine::RandomStream rng(
        ZUProto::RaceRandomStreams::SeedFor(Engine::Random::RunSeed(), raceNumber_ + 1, kLineUpRole));
    // The clock, the rows and the random stream are passed in, so the choice among the rows
    // depends on the arguments and can be repeated.
    return FrontEndRacersFrom(PreRaceController::GetCurrentlySelectedCharacterItem(&selectable), rows,
                              OrvCore::RJUtils::ServerTimeUtc(),
                              RacingGameSettingsData::Instance().Settings().NumFrontEndRacers, rng);
}

BattleGameZU::Racers BattleGameZU::FrontEndRacersFrom(const std::shared_ptr<RacingCharacterItem>& selected,
                                                      const std::vector<const SSPreviewData*>& rows,
                                                      const Engine::DateTime& now, int count,
                                                      Engine::RandomStream& rng) {
    // Each slot starts with the selected racer, so a slot that finds no opponent below is still
    // filled. A count of 0 or less gives a line-up of one.
    Racers out(std::size_t(std::max(count, 1)), selected);
    const std::string ownGroup = selected ? selected->SSGroupID : std::string();
    std::vector<const SSPreviewData*> priority, standard, combined;
    for (const SSPreviewData* row : rows) {
        // A row counts from its StartTime up to, but not including, its EndTime. Rows of the
        // selected racer's own group are left out, so that the player does not meet the same
        // character as an opponent.
        if (!row || row->StartTime > now || !(now < row->EndTime) || row->WrestlerGroupID == ownGroup) {
            continue;
        }
        if (row->SetID == "DefaultSet") {
            standard.push_back(row);
        } else if (row->SetID == "Priority") {
            priority.push_back(row);
        } else {
            continue;
        }
        // The two lists shrink as rows are drawn from them, while this one keeps each accepted
        // row. It is the pool for repeats once both lists are empty.
        combined.push_back(row);
    }
    Shuffle(priority, rng);
    Shuffle(standard, rng);
    for (std::size_t i = 1; i < out.size() && !combined.empty(); ++i) {
        // Priority rows go first, then the default set, then random repeats. With 1 priority row,
        // 1 default row and 5 racers, slot 1 gets the priority row, slot 2 the default one, and
        // slots 3 and 4 each repeat one of the two.
        const SSPreviewData* row = !priority.empty()  ? ZUProto::MyExtensions::PopBack(priority)
                                   : !standard.empty() ? ZUProto::MyExtensions::PopBack(standard)
                                                       : combined[std::size_t(ZUProto::MyExtensions::RandomIndex(combined, rng))];
        const CharacterData* character = CharacterRowOfGroup(row->WrestlerGroupID);
        if (!character) {
            Engine::Debug::LogWarning("ZU: CharacterGroupID not found: " + row->WrestlerGroupID);
            // The row has been used up by now: the slot is not offered another one and keeps the
            // selected racer.
            continue;
        }
        auto racer = std::make_shared<RacingCharacterItem>();
        racer->Populate(character->ID(), 0);
        racer->IsBot = true;
        // Opponents take the selected racer's level, or level 1 when nobody is selected.
        racer->SetLevel(selected ? selected->Level : 1);
        SetEquippedPart(*racer, row->Engine, WeaponType::Engine);
        SetEquippedPart(*racer, row->Wheels, WeaponType::Wheels);
        SetEquippedPart(*racer, row->Exhaust, WeaponType::Exhaust);
        out[i] = std::move(racer);
    }
    return out;
}

void BattleGameZU::SetEquippedPart(CharacterItem& racer, const std::string& partID, WeaponType partType) {
    // An empty ID, or one the weapon table does not know, leaves the racer's part as Populate set
    // it. A preview row can therefore leave parts blank.
    if (partID.empty() || !WeaponDataManager::HasInstance() ||
        !WeaponDataManager::Instance().GetData(partID, true)) {
        return;
    }
    racer.UpdateEquippedWeapon(std::make_shared<WeaponItem>(partID, 1.0f, 0, false), int(partType));
}

// ---- counting ------------------------------------------------------------------------------------

std::map<std::string, std::string> BattleGameZU::GetTrackPickups() const {
    // The value is a pair written as text, picked up first and total second: 12 of 40 coins gives
    // "[12,40]".
    return {{"SoftCurrency",
             "[" + std::to_string(NumCoinsPickedUp) + "," + std::to_string(TotalCoinPickups) + "]"}};
}

float BattleGameZU::GetCoinPickupPercent() const {
    // A track without coins gives 0 instead of a division by zero. The result is a fraction, not a
    // number out of 100: 10 of 40 coins gives 0.25.
    return TotalCoinPickups < 1 ? 0.0f : float(NumCoinsPickedUp) / float(TotalCoinPickups);
}

void BattleGameZU::OnCoinPickedUp() {
    ++NumCoinsPickedUp;
    if (RacingScoring::HasInstance()) {
        RacingScoring::Instance()->OnCoinPickedUp();
    }
}

// Clears the QTE and turbo counters only. The coin count is not among them, which is why
// RestartRace sets it to zero itself.
void BattleGameZU::ResetRaceStats() {
    mNumQTEMisses = mNumQTEGoods = mNumQTEGreats = mNumQTEJumpsGreats = mNumQTEDriftGreats = mNumTurboUses =
        0;
}

// Takes the verdict of each of the player's QTEs, from the start line, corners and jumps alike.
// The counters change before anything else, because the tutorial at the end picks its step by the
// number of misses, the current one included.
void BattleGameZU::AddToQTEResultCount(QTEResult result, QTEType type) {
    switch (result) {
    case QTEResult::Success_Yellow:
        ++mNumQTEGoods;
        break;
    case QTEResult::Success_Green:
        ++mNumQTEGreats;
        // A green corner or jump counts twice: in the total of greats and in the count of its own
        // kind. A green start line goes into the total alone.
        if (type == QTEType::Turn) {
            ++mNumQTEDriftGreats;
        } else if (type == QTEType::Jump) {
            ++mNumQTEJumpsGreats;
        }
        break;
    case QTEResult::Fail_TooEarly:
    case QTEResult::Fail_TooLate:
    case QTEResult::Fail_Interrupted:
        ++mNumQTEMisses;
        break;
    default:
        // Any other value is not a verdict, so it reaches neither the analytics nor the tutorial.
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        static const char* const types[] = {"None", "Gas", "Shift", "Turn", "Jump"};
        // The type indexes the name table, so a value outside 0 to 4 is reported as "None" instead
        // of reading past the end.
        const int t = int(type);
        analytics->TrackQTEResult(t >= 0 && t < 5 ? types[t] : "None", QFAnalyticsManager::QTEResult(int(result)));
    }
    const bool failed = result == QTEResult::Fail_TooEarly || result == QTEResult::Fail_TooLate ||
                        result == QTEResult::Fail_Interrupted;
    RaceTutorial& tutorial = RaceTutorial::Current();
    // A missed start line starts no help here, yet it was counted above. A player who misses the
    // start and then the first corner therefore reaches this point with a count of 2 and gets
    // ConditionalQTE_Miss2.
    if (type != QTEType::Gas && failed && !tutorial.IsFirstRunComplete()) {
        // The reset comes first so that the block can start again after an earlier miss has
        // already run it.
        tutorial.ResetBlock("QTETapMiss");
        tutorial.StartTutorial("QTETapMiss");
        if (mNumQTEMisses == 1) {
            tutorial.StartTutorial("ConditionalQTE_Miss1");
        } else if (mNumQTEMisses == 2) {
            tutorial.StartTutorial("ConditionalQTE_Miss2");
        }
    }
}

// ---- quest values --------------------------------------------------------------------------------

bool BattleGameZU::IsRaceGuaranteedWin() const {
    // Either reason is enough: the tutorial race is a sure win whatever its quest says, and a race
    // without a quest is one only in the tutorial.
    return IsInTutorialRace || (currentQuestData && currentQuestData->GuaranteedWin());
}

float BattleGameZU::AIAccuracyRating() const {
    return currentQuestData ? currentQuestData->AIAccuracy() : 1.0f;
}

float BattleGameZU::QTETime() const {
    const float base = RacingGameSettingsData::Instance().Settings().QteTime;
    // A window of 0 starts no QTE, whatever the quest's factor.
    const float time = base > 0 ? base * (currentQuestData ? currentQuestData->QteTimeMult() : 1.0f) : 0.0f;
    // The table's window is in range; a quest's factor can still stretch it past the longest, and
    // a longer window would open a curve's or a jump's QTE while the one before it is still up.
    if (!(time <= RacingGameSettingsData::kMaxQteTime)) {
        // A time that is not a number ends here too, because the negated comparison is true for
        // it, and it is replaced by the longest window as well.
        Engine::Debug::LogError("DATA ERROR: quest " +
                                (currentQuestData ? currentQuestData->ID() : std::string("(none)")) +
                                ": QTE windows of " + Engine::ToString(time) +
                                " s (QteTime times the quest's \"qte\" factor); races use " +
                                Engine::ToString(RacingGameSettingsData::kMaxQteTime));
        return RacingGameSettingsData::kMaxQteTime;
    }
    return time;
}

// Places a stat by its distance to the track's threshold, and SetupAndStartQTE picks the zone
// sizes by the result. With a track threshold of 100 and a TopTierStatThreshold of 20, a stat of
// 95 gives 0, 100 gives 1 and 120 gives 2. Without a race or track the threshold is 0.
int BattleGameZU::GetCarStatTier(float stat) const {
    ZUProto::RacingGame* race = Race();
    const float threshold = race && race->Track() ? race->Track()->questStatThreshold() : 0.0f;
    const float d = stat - threshold;
    if (d >= RacingGameSettingsData::Instance().Settings().TopTierStatThreshold) {
        return 2;
    }
    return d >= 0 ? 1 : 0;
}

// ---- result --------------------------------------------------------------------------------------

BattleGameZU::RaceResult BattleGameZU::DecideResult(bool won, bool pvp, const QuestData* quest, int raceScore,
                                                    float elapsed) {
    // Works from its arguments alone and changes nothing, so the whole outcome of a race can be
    // worked out without a running scene.
    RaceResult r;
    r.won = won;
    r.finalScore = raceScore;
    r.time = won ? elapsed : LOSE_TIME;
    // Stars, thresholds and the score floor belong to won quest races. A loss, a PVP match or a
    // race without a quest keeps the raw score and the default rating.
    if (won && !pvp && quest) {
        r.thresholds = quest->StarRatingThresholds();
        if (!r.thresholds.empty()) {
            // A win is worth at least the first threshold, so it earns at least one star whenever
            // there are thresholds. With {100, 200, 300}, a won score of 50 is raised to 100 and
            // gives 1 star.
            r.finalScore = std::max(r.finalScore, r.thresholds.front());
            // The search goes down from the highest threshold and stops at the first one reached,
            // which relies on the list being in rising order. With {100, 200, 300}, a score of 250
            // fails 300, meets 200 at index 1 and gives 2 stars.
            for (int i = int(r.thresholds.size()) - 1; i >= 0; --i) {
                if (r.thresholds[std::size_t(i)] <= r.finalScore) {
                    r.starRating = i + 1;
                    break;
                }
            }
        }
    }
    return r;
}

// ---- loading and set-up --------------------------------------------------------------------------

void BattleGameZU::OnKartArrived(int racerIndex, ZUProto::RacingGameVehicle* kart) {
    // An index outside the line-up or a null kart is dropped without counting, so the race keeps
    // waiting and does not start with a gap.
    if (racerIndex < 0 || std::size_t(racerIndex) >= racers.size() || !kart) {
        Engine::Debug::LogError("a kart arrived for racer " + std::to_string(racerIndex) + " of " +
                                std::to_string(racers.size()));
        return;
    }
    cars.resize(racers.size(), nullptr);
    // Only the first kart for a slot counts. A second one for the same racer replaces the pointer
    // but cannot make the total reach the number of racers too early.
    if (!cars[std::size_t(racerIndex)]) {
        ++arrivedKarts_;
    }
    cars[std::size_t(racerIndex)] = kart;
    // Karts may come in any order; the one that completes the number sets up the race, the fourth
    // of four racers for example. If the set-up fails, the callback does not run, and so the state
    // does not move on to StartRace.
    if (arrivedKarts_ == int(racers.size()) && SetupRace()) {
        // Taken out first: the callback may start another load.
        if (std::function<void()> done = std::exchange(initDoneCallback_, nullptr)) {
            done();
        }
    }
}

namespace {

// The retry of a race that could not be loaded: the game starts again, downloading what it lacks,
// and its start-up offers a first-run race that was not run.
void ReloadAfterFailedRace() {
    InputLock::ForceUnlock();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (manager && manager->session) {
        manager->session->ReloadGame();
    } else {
        Engine::Debug::LogWarning("no session to reload after the failed race");
    }
}

} // namespace

// Failures of the track, the karts and the set-up checks all end here. The kind decides what the
// player sees: Data shows the data error popup, while other kinds show a message with a retry
// button that reloads the game.
void BattleGameZU::OnLoadFailed(const std::string& what, LoadFailure kind, const std::string& bundle) {
    Engine::Debug::LogError("race loading failed: " + what);
    // The state changes before anything is shown. UpdateGameState does nothing in PostRace, so no
    // late step can start the race behind the popup.
    SetGameState(GameState::PostRace);
    // The home screen's race is in the front end already: it just stops.
    if (InFrontEnd) {
        return;
    }
    // No race will start to release the loading screen over it: it goes, and the player is told
    // on the battle scene. Nothing of the race is kept, so a first-run race stays to be run.
    LoadingScreenController::HideWaitIndicator();
    if (kind == LoadFailure::Data) {
        // The message keeps its prefix in the log and loses it in the popup: "DATA ERROR: x" is
        // shown as "x", and a text without the prefix passes unchanged.
        const std::string prefix = "DATA ERROR: ";
        OrvCore::DataTables::ShowDataErrorPopup(what.starts_with(prefix) ? what.substr(prefix.size()) : what);
        return;
    }
    // The message names the bundle when the caller knows which one is missing, and otherwise falls
    // back to the description of the failure.
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(
        OrvCore::OrvLocalization::Get("!!ERROR_LOADING_ASSETS_TITLE") + "3",
        OrvCore::OrvLocalization::Get("!!ERROR_LOADING_ASSETS_BODY") + "\n" +
            (bundle.empty() ? what : bundle),
        &ReloadAfterFailedRace, OrvCore::OrvLocalization::Get("!!Btn_Retry"));
}

std::shared_ptr<PVPTournamentEntry> BattleGameZU::GetActivePVPTournamentEntry() {
    // The hub's current tournament comes first; the entry last remembered by the multiplayer bus
    // stands in when the hub has none. Both can be absent, so callers have to expect null.
    if (auto active = PVPHubController::Instance().ActiveTournament) {
        return active;
    }
    return OrvCore::KQMultiplayer::HasInstance()
               ? OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry
               : nullptr;
}

const QuestData* BattleGameZU::TrackQuest() const {
    // In PVP the track comes from the tournament entry's quest, so its settings must too; a
    // match without an entry races the default track with no quest settings.
    if (CurrentMode() == MatchMode::PVP) {
        const auto entry = GetActivePVPTournamentEntry();
        return entry ? entry->Quest : nullptr;
    }
    return currentQuestData;
}

std::string BattleGameZU::GetTrackPackageName() const {
    // The first source that applies wins: the home screen's setting, then the override, then in
    // PVP the tournament's quest or the default PVP track, and last the active quest. An empty
    // result means that there is no track, which InitializeRacing turns into a load failure.
    if (InFrontEnd) {
        return RacingGameSettingsData::Instance().Settings().HomeScreenBGTrack;
    }
    if (!trackNameOverride.empty()) {
        return trackNameOverride;
    }
    if (CurrentMode() == MatchMode::PVP) {
        const auto entry = GetActivePVPTournamentEntry();
        const auto name = entry && entry->Quest ? entry->Quest->TrackPrefab() : std::nullopt;
        return name ? *name : PVPConfigDataManager::DefaultTrackPrefab.value_or("");
    }
    const auto name = currentQuestData ? currentQuestData->TrackPrefab() : std::nullopt;
    return name.value_or("");
}

std::string BattleGameZU::GetPropPackageName() const {
    if (InFrontEnd) {
        return RacingGameSettingsData::Instance().Settings().HomeScreenBGTrackProps;
    }
    if (!trackNameOverride.empty()) {
        // This depends on the track's override, not on its own: an overridden track with no prop
        // name races without props instead of getting those the quest chose for a different track.
        return propNameOverride;
    }
    if (CurrentMode() == MatchMode::PVP) {
        // The hub's own tournament only: without one the default track comes without props.
        const auto& active = PVPHubController::Instance().ActiveTournament;
        const auto name = active && active->Quest ? active->Quest->TrackPropPrefab() : std::nullopt;
        return name.value_or("");
    }
    const auto name = currentQuestData ? currentQuestData->TrackPropPrefab() : std::nullopt;
    return name.value_or("");
}

void BattleGameZU::BuildScene() {
    // The component types are registered before the first component is added. The scene built here
    // holds neither track nor karts; those come through InitializeRacing once the states reach it.
    ZUProto::RegisterRacingComponentTypes();
    Engine::GameObject* root = Engine::GameObject::Create("BattleGameZU");
    auto* controller = root->AddComponent<BattleGameZU>();
    controller->trackParent.Reset(Engine::GameObject::Create("TrackParent", root->transform())->transform());
    const RacingCarModelScript::Controllers controllers =
        RacingCarModelScript::MakeControllers(root->transform());
    // The two override controllers are made once for the scene, and AttachKartModel hands the same
    // pair to each kart's model.
    controller->carOverrideController.Reset(controllers.car);
    controller->charOverrideController.Reset(controllers.driver);
    controller->engineStartupSound = Engine::AudioClip::Named(kEngineStartupClip);
    controller->engineLoopSound = Engine::AudioClip::Named(kEngineIdleLoopClip);
    root->AddComponent<ZUProto::RacingGameTrack>();
    root->AddComponent<ZUProto::RacingGameTrackEventHandler>();
    Engine::GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
    Engine::GameObject::Create("RacingGame")->AddComponent<ZUProto::RacingGame>();
    Engine::GameObject::Create("RacingScoring")->AddComponent<RacingScoring>();
    BattleHudLayout::Build();
    ZUProto::RacingGameVantelCamera::Build();
    Engine::GameObject::Create("BattleAudioController")->AddComponent<BattleAudioController>();
    BattlePauseController::Build();
}

BattleGameZU* BattleGameZU::BuildFrontEndRace() {
    if (!FrontEndRaceController::IsHomeScreenRaceEnabled()) {
        // Null tells the caller that the home race is switched off; nothing has been created by
        // then.
        return nullptr;
    }
    ZUProto::RegisterRacingComponentTypes();
    // Made inactive so that the controller knows it is the front end's when it wakes.
    Engine::GameObject* root = Engine::GameObject::Create("BattleGameZU_FrontEnd");
    root->SetActive(false);
    auto* controller = root->AddComponent<BattleGameZU>();
    controller->InFrontEnd = true;
    root->AddComponent<ZUProto::RacingGameTrack>();
    root->AddComponent<ZUProto::RacingGameTrackEventHandler>();
    root->SetActive(true);
    Engine::GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
    Engine::GameObject::Create("RacingGame")->AddComponent<ZUProto::RacingGame>();
    ZUProto::RacingGameVantelCamera::Build();
    // The switch shows the race's camera only under the home menu.
    Engine::GameObject* switcher = Engine::GameObject::Create("FrontEndRaceController");
    // Held inactive for the same reason as the root above: the component has to find
    // GameLogicParent set when it wakes.
    switcher->SetActive(false);
    switcher->AddComponent<FrontEndRaceController>()->GameLogicParent.Reset(root);
    switcher->SetActive(true);
    return controller;
}

// Starts a chain of loads: the track, then the karts, then SetupRace, and last the callback. The
// work can go on long after this returns. On a failure the callback is not called and OnLoadFailed
// sets the state instead; with recreateCars false it is not called either.
void BattleGameZU::InitializeRacing(bool recreateCars, std::function<void()> _initDoneCallback) {
    if (InFrontEnd) {
        SetRacers(GetFrontEndRacers(), true);
        if (ZUProto::RacingGameVantelCamera* rig = Cameras()) {
            rig->ShowFadeScreen(true);
        }
    }
    // A restart keeps the loaded track and karts: they reset themselves.
    if (!recreateCars) {
        return;
    }
    track = GetComponent<ZUProto::RacingGameTrack>();
    const std::string trackName = GetTrackPackageName();
    // This is checked before the old karts are destroyed or any load begins. An empty track name
    // gets its own message because the quest's data is at fault then, not the scene.
    if (!track || trackName.empty() || racers.empty() || !racers.front()) {
        OnLoadFailed(trackName.empty() ? "the quest names no track" : "no track or racers to race with",
                     LoadFailure::Data);
        return;
    }
    // The columns are a member because the track's load reads them after this function has
    // returned. They are emptied first so that no setting of an earlier race stays behind.
    QuestTrackColumns& columns = trackColumns_;
    columns = QuestTrackColumns{};
    columns.TrackPrefab = trackName;
    columns.TrackPropPrefab = GetPropPackageName();
    // The home screen's track is not the quest's: none of the quest's track settings apply.
    const QuestData* trackQuest = InFrontEnd ? nullptr : TrackQuest();
    trackColumnsFromQuest_ = trackQuest != nullptr;
    if (trackColumnsFromQuest_) {
        columns.TrackDifficulty = trackQuest->TrackDifficulty();
        // A blank ID leaves the column's default in place, so a quest has to name a spline or a
        // start only where it differs. The next check treats the start and end in the same way.
        if (!trackQuest->AlternateSplineID().empty()) {
            columns.asp = trackQuest->AlternateSplineID();
        }
        if (!trackQuest->TrackStartEndID().empty()) {
            columns.sid = trackQuest->TrackStartEndID();
        }
        columns.al = trackQuest->AdditionalLaps();
        columns.trb = trackQuest->TrackTurboCharge();
        columns.stt = trackQuest->StatThreshold();
    }
    // The old karts go before their track does: CreateTrack destroys the old track object as its
    // first step.
    DestroyCars();
    Engine::Ref<BattleGameZU> self(this);
    CreateTrack([self, done = std::move(_initDoneCallback)] {
        // The reference is empty if the controller was destroyed while the track loaded; no kart
        // is asked for then.
        if (BattleGameZU* owner = self.Get()) {
            owner->CreateCars(done);
        }
    });
}

void BattleGameZU::DestroyCars() {
    for (ZUProto::RacingGameVehicle* old : cars) {
        if (old) {
            Engine::Object::Destroy(old->gameObject());
        }
    }
    // The list holds plain pointers, so it is emptied together with the karts. Otherwise later
    // code that only tests for null would reach destroyed objects.
    cars.clear();
}

void BattleGameZU::CreateTrack(std::function<void()> trackCreatedCallback) {
    if (track) {
        track->DestroyTrackObject();
    }
    auto* manager = OrvCore::BattleBGODBManager::Instance();
    // A race entry lets go of the home screen's track already; a match reached by another road
    // (or with the home race switched off since) may still hold it, and loading over it would
    // keep that bundle for good.
    if (!InFrontEnd && manager->bgPackage &&
        manager->bgPackage->packageName == RacingGameSettingsData::Instance().Settings().HomeScreenBGTrack) {
        manager->UnloadBattleBGAssetBundle();
    }
    Engine::Ref<BattleGameZU> self(this);
    // The routine runs on the bundle manager, not on this controller, so it can finish after the
    // controller is gone. That is why the callback asks self before it touches anything.
    manager->StartRoutine(manager->LoadTrackAndPropsCo(
        trackColumns_.TrackPrefab, trackColumns_.TrackPropPrefab,
        [self, trackCreatedCallback](const std::vector<Engine::GameObject*>& objects) {
            BattleGameZU* race = self.Get();
            if (!race) {
                return;
            }
            // The first object is the track and the second, when there is one, holds its props.
            // Only the track is required: without its references the load fails, while missing
            // props leave a race without them.
            auto* refs = !objects.empty() && objects[0]
                             ? objects[0]->GetComponent<ZUProto::RacingGameTrackReferences>()
                             : nullptr;
            if (!refs) {
                race->OnLoadFailed("track bundle " + race->trackColumns_.TrackPrefab, LoadFailure::Content,
                                   OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(
                                       OrvCore::ODBPackageType::BATTLEBG, race->trackColumns_.TrackPrefab));
                return;
            }
            if (objects.size() > 1 && objects[1]) {
                refs->propCollection.Reset(objects[1]);
            }
            if (Engine::Transform* parent = race->GetTrackParent()) {
                refs->transform()->SetParent(parent, true);
            }
            try {
                // Null columns tell the track that no quest settings apply, as on the home screen
                // or in a PVP match without an entry. Data the track cannot use is thrown as an
                // error, which becomes an ordinary load failure here and does not leave the
                // callback.
                race->track->Init(refs, race->trackColumnsFromQuest_ ? &race->trackColumns_ : nullptr);
            } catch (const ZUProto::TrackDataError& error) {
                race->OnLoadFailed(error.what(), LoadFailure::Data);
                return;
            }
            // The callback that asks for the karts waits for the common track objects too, so the
            // karts are loaded onto a track that is complete.
            race->track->StartRoutine(race->track->PopulateCommonTrackObjects([self, trackCreatedCallback] {
                if (self && trackCreatedCallback) {
                    trackCreatedCallback();
                }
            }));
        }));
}

// Writes one line per kart with the number of sounds, tire tracks and driver animations it
// produced, so the log shows whether the presentation really ran. A part the kart does not have
// counts as 0, and a null kart is left out without shifting the numbers of the others.
void BattleGameZU::LogPresentation(const ZUProto::RacingGame& race) {
    for (std::size_t i = 0; i < race.cars().size(); ++i) {
        const ZUProto::RacingGameVehicle* kart = race.cars()[i];
        if (!kart) {
            continue;
        }
        const ZUProto::RacingGameVehicleSound* sound = kart->GetVehicleSound();
        const ZUProto::RacingGameVehicleAnimation* body = kart->GetVehicleAnimation();
        const ZUProto::RacingGameCharacterAnimation* driver = kart->GetDriverAnimation();
        Engine::Journey::Log("race presentation kart " + std::to_string(i) +
                             " sounds=" + std::to_string(sound ? sound->SoundsStarted() : 0) +
                             " tracks=" + std::to_string(body ? body->TireTracksFinished() : 0) +
                             " driver=" + std::to_string(driver ? driver->AnimationsPlayed() : 0));
    }
}

ZUProto::RacingGameVehicle* BattleGameZU::MakeKartFromTemplate(int racerIndex) {
    // The kart template: the kart on a root with the box the body collider is sized from.
    Engine::GameObject* go = Engine::GameObject::Create("Kart" + std::to_string(racerIndex), transform());
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->size = {1.5f, 1.0f, 3.0f};
    // The centre lies at half the height, so the box reaches from 0 to 1 above the kart's origin
    // and stands on the road instead of sinking halfway into it.
    box->center = {0, 0.5f, 0};
    auto* animation = go->AddComponent<ZUProto::RacingGameVehicleAnimation>();
    auto* sound = go->AddComponent<ZUProto::RacingGameVehicleSound>();
    auto* driver = go->AddComponent<ZUProto::RacingGameCharacterAnimation>();
    // One switch, presentKarts, sets the presenting and recording flags of all the kart's parts
    // together, so a part is not left recording on its own.
    animation->presenting = animation->recording = sound->recording = driver->recording = presentKarts;
    auto* kart = go->AddComponent<ZUProto::RacingGameVehicle>();
    // The blob shadow, a little above the road, pointing down.
    Engine::GameObject* shadow = Engine::GameObject::Create("BlobShadow", go->transform());
    shadow->transform()->SetLocalPosition({0, 2, 0});
    shadow->transform()->SetLocalEulerAngles({90, 0, 0});
    kart->ShadowProjector.Reset(shadow->AddComponent<ZUProto::BlobShadowProjector>());
    // The kart's centre, in the middle of its box: the cameras and the player marker use it.
    Engine::GameObject* centre = Engine::GameObject::Create("CenterPosition", go->transform());
    centre->transform()->SetLocalPosition(box->center);
    kart->CenterPosition.Reset(centre->transform());
    return kart;
}

void BattleGameZU::CreateCars(std::function<void()> _initDoneCallback) {
    // The kart list, the arrival count, the failure flag and the callback are all reset before the
    // first load starts, because a load could answer at once and would then be counted against the
    // previous race.
    DestroyCars();
    initDoneCallback_ = std::move(_initDoneCallback);
    cars.assign(racers.size(), nullptr);
    arrivedKarts_ = 0;
    kartLoadFailed_ = false;
    auto* carManager = CarODBManager::Instance();
    Engine::Ref<BattleGameZU> self(this);
    for (std::size_t i = 0; i < racers.size(); ++i) {
        const std::shared_ptr<RacingCharacterItem>& racer = racers[i];
        // A second racer in the player's own skin wears the driver's hat.
        const bool loadHat = i > 0 && racer && racers[0] && racer->EquipedSkinVisual &&
                             racer->EquipedSkinVisual == racers[0]->EquipedSkinVisual;
        // All the loads are started in one go and may finish in any order, so each callback
        // carries its racer's index. The kart object itself is made only when its model arrives.
        StartRoutine(
            carManager->LoadCarAndPartsCo(
                racer, loadHat, nullptr,
                [self, i](const CarODBManager::Character&, const std::vector<Engine::GameObject*>& objects) {
                    if (BattleGameZU* owner = self.Get()) {
                        owner->OnKartModelArrived(int(i), objects);
                    }
                }),
            "LoadKart");
    }
}

bool BattleGameZU::AttachKartModel(ZUProto::RacingGameVehicle* kart,
                                   const std::shared_ptr<CharacterItem>& racer,
                                   const std::vector<Engine::GameObject*>& objects) {
    // The first object is the kart's model and the second its driver, and both are needed. With
    // either one missing this returns false before changing anything, so the caller still has all
    // the objects to clean up.
    Engine::GameObject* model = objects.empty() ? nullptr : objects[0];
    auto* refs = model ? model->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true) : nullptr;
    if (!kart || !refs || objects.size() < 2 || !objects[1]) {
        return false;
    }
    // The override controllers come from the live controller. Without one the model is set up with
    // null controllers and counts as a race kart, not a home screen one.
    const BattleGameZU* race = HasInstance() ? Instance() : nullptr;
    model->AddComponent<RacingCarModelScript>()->SetupCar(
        racer, objects, race ? race->carOverrideController.Get() : nullptr,
        race ? race->charOverrideController.Get() : nullptr);
    kart->InstantiateVisuals(refs, true, race && race->InFrontEnd);
    return true;
}

void BattleGameZU::OnKartModelArrived(int racerIndex, const std::vector<Engine::GameObject*>& objects) {
    // Until a kart has taken them, the loaded objects belong to this function, so the paths that
    // give up have to destroy them.
    auto destroyAll = [&objects] {
        for (Engine::GameObject* object : objects) {
            if (object) {
                Engine::Object::Destroy(object);
            }
        }
    };
    // After one racer has failed, the models still on their way are destroyed on arrival. The
    // player is told once, and the arrival count can no longer complete the line-up.
    if (kartLoadFailed_ || racerIndex < 0 || std::size_t(racerIndex) >= racers.size()) {
        destroyAll();
        return;
    }
    const std::shared_ptr<RacingCharacterItem>& racer = racers[std::size_t(racerIndex)];
    ZUProto::RacingGameVehicle* kart = MakeKartFromTemplate(racerIndex);
    if (!AttachKartModel(kart, racer, objects)) {
        std::string what = "racer " + std::to_string(racerIndex);
        LoadFailure kind = LoadFailure::Content;
        std::string bundle;
        // The cause is narrowed down in order: a skin that names no kart or driver package is a
        // data error, a model without its references points to the kart's bundle, and what is left
        // is a missing driver.
        if (!racer || CarBundle::PackageNameOf(*racer).empty() ||
            CharacterBundle::PackageNameOf(*racer).empty()) {
            what += "'s skin has no kart or driver bundle";
            kind = LoadFailure::Data;
        } else if (objects.empty() || !objects[0] ||
                   !objects[0]->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true)) {
            what += "'s kart package " + CarBundle::PackageNameOf(*racer) + " did not load";
            bundle = CarBundle(*racer).GetAssetBundleName();
        } else {
            what += "'s driver package " + CharacterBundle::PackageNameOf(*racer) + " did not load";
            bundle = CharacterBundle(*racer).GetAssetBundleName();
        }
        // The kart has not taken the model yet, so the two are destroyed separately. The failure
        // flag is set before the report, so that models arriving afterwards are dropped.
        Engine::Object::Destroy(kart->gameObject());
        destroyAll();
        kartLoadFailed_ = true;
        OnLoadFailed(what, kind, bundle);
        return;
    }
    OnKartArrived(racerIndex, kart);
}

ZUProto::RaceRules BattleGameZU::Rules() const {
    // Everything the race needs to know from quest, tutorial and scene is gathered here, so
    // SetupRace works from these rules and can also be given others.
    ZUProto::RaceRules rules;
    rules.QTETime = QTETime();
    rules.AIAccuracyRating = AIAccuracyRating();
    rules.GuaranteedWin = IsRaceGuaranteedWin();
    rules.TutorialRace = IsInTutorialRace;
    rules.InFrontEnd = InFrontEnd;
    return rules;
}

bool BattleGameZU::SetupRace() {
    std::vector<ZUProto::RacerStats> stats;
    for (const auto& racer : racers) {
        // A missing racer gets empty stats instead of being skipped, which keeps the stats in step
        // with the karts by index.
        stats.push_back(racer ? RacerKartStats(*racer) : ZUProto::RacerStats{});
    }
    // The race number is raised with each set-up, so two races of one run draw different random
    // values while the same run seed repeats them. It is the number GetFrontEndRacers looked ahead
    // to.
    return SetupRace(stats,
                     std::make_shared<ZUProto::RaceRandomStreams>(Engine::Random::RunSeed(), ++raceNumber_,
                                                                  int(cars.size())),
                     Rules());
}

bool BattleGameZU::SetupRace(const std::vector<ZUProto::RacerStats>& stats,
                             std::shared_ptr<ZUProto::RaceRandomStreams> streams,
                             const ZUProto::RaceRules& rules) {
    ZUProto::RacingGame* race = Race();
    // There may be more stats than karts but not fewer, since the loops below read the stats by
    // the kart's index.
    if (!race || cars.empty() || stats.size() < cars.size()) {
        Engine::Debug::LogError("the race cannot be set up without its race, karts and racers");
        return false;
    }
    // The race gets its karts, track and rules before anything else here. Hooks such as
    // introSkipped and startIntroSequence are assigned after it, and the karts are initialized in
    // a later loop.
    race->Init(cars, track, rules, std::move(streams));
    // Every race set-up fits the track's lights to the device.
    OrvCore::OrvRuntimeLODManager::Instance()->ApplyRuntimeLOD();
    // The QTEs go to the HUD's widget; a race without a HUD judges them with no screen.
    BattleHudControllerZU* hud = rules.InFrontEnd ? nullptr : Hud();
    // A judge that is already in place is kept. The one made here stays owned by this controller
    // and is only lent to the race, which is why OnDestroy takes it back.
    if (!hud && !race->QTE().judge) {
        judge_ = std::make_shared<ZUProto::ZUUIQTEJudge>();
        race->QTE().judge = judge_.get();
    }
    if (CinematicIntroControllerZU* intro = Intro(); intro && !rules.InFrontEnd) {
        Engine::Ref<CinematicIntroControllerZU> ref(intro);
        // An intro that no longer exists counts as displayed and as done, so the race cannot be
        // left waiting for a destroyed object.
        race->introSkipped = [ref] { return !ref || ref->TrackDisplayFinished(); };
        race->introDone = [ref] { return !ref || ref->DonePlaying(); };
        race->startIntroSequence = [ref] {
            if (ref) {
                ref->StartIntroSequence();
            }
        };
        race->onStartRacingEvent.push_back([ref] {
            // The camera rig ends the intro's cameras too; ending it twice changes nothing.
            if (ref) {
                ref->EndIntroCinematics();
            }
        });
    }
    if (rules.InFrontEnd) {
        // The home screen's race starts racing at once: no intro camera or blend to wait for.
        race->skipIntroCameras = [] {
            CinematicIntroControllerZU::DisableAllIntroCameras();
            if (ZUProto::RacingGameVantelCamera* rig = Cameras()) {
                rig->SkipCurrentBlend();
            }
        };
    } else {
        tutorialMatch_.Join();
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // The last argument marks the player's kart, which is index 0 here as in the racer list.
        // The stat blocks logged and checked further down are read only after this loop.
        cars[i]->Init(stats[i], int(i), i == 0);
    }
    if (hud) {
        hud->Init();
        // The finish screen counts the race's gains from the racer as it starts the race.
        if (!racers.empty() && racers.front()) {
            const RacingCharacterItem& player = *racers.front();
            hud->SetInitialPlayerRacerInfo(player.Level, player.Xp, player.GetOverallRating(),
                                           GameplayStatsDisplayScript::PullStatsList(player));
        }
    }
    if (track) {
        const auto* handler = race->EventHandler();
        // Taken from the track on each set-up. It is the total in GetTrackPickups and the divisor
        // in GetCoinPickupPercent.
        TotalCoinPickups = track->TotalCoinPickups();
        Engine::Journey::Log("race track " + track->TrackName() +
                             " length=" + ZUProto::RaceText::Fixed(track->trackLength(), 2) +
                             " laps=" + std::to_string(DisplayedTotalLapCount) +
                             " curves=" + std::to_string(handler ? handler->Curves().size() : 0) +
                             " coins=" + std::to_string(TotalCoinPickups));
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const ZUProto::CarStats& block = cars[i]->StatBlock();
        std::string skills;
        for (const ZUProto::ActiveSkill& skill : block.ActiveSkillScripts) {
            const auto* script = dynamic_cast<const KartSkillScript*>(skill.Script.get());
            // Skills run by another kind of script, or without a data row, are left out of the log
            // line; they still belong to the kart.
            if (script && script->Script().Data) {
                skills += (skills.empty() ? "" : ",") + script->Script().Data->ID();
            }
        }
        Engine::Journey::Log("race kart " + std::to_string(i) +
                             " top=" + ZUProto::RaceText::Fixed(block.TopSpeed, 2) +
                             " accel=" + ZUProto::RaceText::Fixed(block.Acceleration, 2) +
                             " boost=" + std::to_string(cars[i]->BoostPoints) +
                             " turbo=" + ZUProto::RaceText::Fixed(block.TurboDuration, 2) + " skills=" + skills);
    }
    // What the player's racer carries into this race, one line per buff, so a run can tell
    // which parts, gear and match-ups moved its stats.
    if (!racers.empty() && racers[0]) {
        for (const RacingCharacterItem::AppliedBuff& applied : racers[0]->AppliedBuffs()) {
            Engine::Journey::Log("race buff 0 " + applied.source + " " +
                                 Engine::EnumToString(applied.buff->Effect) + " " +
                                 ZUProto::RaceText::Fixed(applied.buff->Value, 3));
        }
    }
    // The check comes after the karts' lines are logged, so the log holds the numbers that failed.
    // It comes before scoring, cameras and events are connected, so a race refused here leaves
    // none of them attached.
    if (const std::string stuck = KartThatCannotMove(stats); !stuck.empty()) {
        OnLoadFailed(stuck, LoadFailure::Data);
        return false;
    }
    if (RacingScoring::HasInstance()) {
        RacingScoring::Instance()->Init();
    }
    ClearQTE(false);
    // The three counters are reset together because ScriptQTE compares them with each other. One
    // left over from an earlier race would make a script skip a QTE or wait for a number that is
    // far off.
    qteStarts_ = scriptedQTE_ = handledQTE_ = 0;
    if (ZUProto::RacingGameVantelCamera* rig = Cameras(); rig && track) {
        Engine::Vector3 start, end;
        Engine::Quaternion startRotation, endRotation;
        track->GetStartAndEndPoints(start, startRotation, end, endRotation);
        // Looking straight down on the line, the road's direction at the top of the picture.
        const Engine::Vector3 up = endRotation * Engine::Vector3::forward();
        rig->Initialize(track, cars, start, startRotation, end,
                        Engine::Quaternion::LookRotation(Engine::Vector3(0, -1, 0), up));
    }
    if (!InFrontEnd) {
        // Through the controller of the moment, so that a script outliving this scene drives none.
        UIScript::GameInput& input = UIScript::Game();
        // The script hooks are installed for real races only. Each one looks up the controller
        // when it is called and answers false, or does nothing, when there is none.
        input.qte = [](const std::string& zone, bool begin) {
            return BattleGameZU::HasInstance() && BattleGameZU::Instance()->ScriptQTE(zone, begin);
        };
        input.turbo = [] { return BattleGameZU::HasInstance() && BattleGameZU::Instance()->ScriptTurbo(); };
        input.pause = [] {
            BattlePauseController* pause = Pause();
            if (!pause) {
                return false;
            }
            // The answer is whether the menu is open afterwards, not whether it was asked for. A
            // pause that could not be shown answers false, and a menu that is already open is not
            // opened again.
            if (!pause->PauseMenuOpen()) {
                pause->TryShowPauseMenu();
            }
            return pause->PauseMenuOpen();
        };
        input.steer = [](float position) {
            if (BattleGameZU::HasInstance() && BattleGameZU::Instance()->PlayerCar()) {
                BattleGameZU::Instance()->PlayerCar()->SteeringPosition = position;
            }
        };
    }
    // The race outlives this controller when its object goes first: every call the race keeps
    // holds a reference that empties then, so a destroyed controller is never reached.
    Engine::Ref<BattleGameZU> self(this);
    race->onWaitForGasEvent.push_back([self] {
        if (self) {
            self->OnWaitForGas();
        }
    });
    // The countdown's routine: the HUD's countdown starts now, the prepared start-line QTE one
    // frame later (DELAY_BEFORE_COUNTDOWN_START is 0).
    race->onCountdownEvent.push_back([self] {
        if (!self) {
            return;
        }
        if (BattleHudControllerZU* hud = Hud()) {
            hud->OnCountdownStart();
        }
        self->startGasNextFrame_ = true;
    });
    race->onStartCorneringQTEEvent.push_back([self](const ZUProto::RacingGame::CornerQTE& qte) {
        if (!self) {
            return;
        }
        std::string atStart, inGreen;
        // Picking the tutorial steps also marks them as shown, so this happens once for each
        // corner QTE that starts. Corners without a QTE use up their steps in
        // EndCornerTutorialsWithoutQTE.
        self->NextCornerTutorials(atStart, inGreen);
        // The curve is copied out of the event because the verdict comes later, when the event's
        // argument may be gone, and the kart needs to know which curve it belongs to.
        const ZUProto::RacingGameTrackEventHandler::TrackCurve curve{qte.Start, qte.End,
                                                                     qte.LinkedToPreviousCurve};
        // The time left to the curve is used as the QTE's length. The verdict is counted first and
        // then given to the player's kart, together with the curve it was for.
        self->SetupAndStartQTE(
            QTEType::Turn, qte.timeToCurve, qte.corneringStat, qte.skillBonus,
            [self, curve](QTEResult r) {
                if (!self) {
                    return;
                }
                self->AddToQTEResultCount(r, QTEType::Turn);
                if (self->PlayerCar()) {
                    self->PlayerCar()->OnEndCorneringQTE(r, curve);
                }
            },
            qte.curveDirection == 1 ? ZUProto::QTEController::SwipeDirection::Right
                                    : ZUProto::QTEController::SwipeDirection::Left,
            atStart, inGreen);
    });
    race->onStartJumpQTEEvent.push_back([self](float timeToJump, float stat, float bonus) {
        if (!self) {
            return;
        }
        // A jump uses the time left to it as the QTE's length, as a corner does, but its swipe
        // always goes up and it triggers no tutorial steps.
        self->SetupAndStartQTE(
            QTEType::Jump, timeToJump, stat, bonus,
            [self](QTEResult r) {
                if (!self) {
                    return;
                }
                self->AddToQTEResultCount(r, QTEType::Jump);
                if (self->PlayerCar()) {
                    self->PlayerCar()->OnEndJumpQTE(r);
                }
            },
            ZUProto::QTEController::SwipeDirection::Up);
    });
    race->onCoinPickedUp.push_back([self] {
        if (self) {
            self->OnCoinPickedUp();
        }
    });
    race->onScoringEvent.push_back([](const std::string& event, QTEResult result) {
        // Scoring is looked up for each event and the controller is not needed, so this handler
        // holds no reference to it.
        if (RacingScoring::HasInstance()) {
            RacingScoring::Instance()->OnScoringEvent(event, result);
        }
    });
    // The start-line QTE starts one frame into the countdown, before the frame's own input.
    race->onFrameInput = [self, race, input = race->onFrameInput] {
        // The wrapped handler is kept and runs after this step, so input set earlier still works.
        // The flag is cleared before the QTE starts, which gives one start per countdown.
        if (self && self->startGasNextFrame_) {
            self->startGasNextFrame_ = false;
            race->QTE().StartQTE(race->Now());
            ++self->qteStarts_;
        }
        if (input) {
            input();
        }
    };
    return true;
}

std::string BattleGameZU::KartThatCannotMove(const std::vector<ZUProto::RacerStats>& stats) const {
    // Returns the message for the first kart whose top speed or acceleration is zero, negative,
    // infinite or not a number, and an empty string when all karts can move. SetupRace treats any
    // text as a reason to refuse the race.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const ZUProto::CarStats& block = cars[i]->StatBlock();
        const std::string kart = "DATA ERROR: kart " + std::to_string(i) + " can never reach the finish: ";
        // Written so that a value that is not a number fails too.
        if (!(block.TopSpeed > 0 && block.TopSpeed < std::numeric_limits<float>::infinity())) {
            return kart + "its top speed is " + ZUProto::RaceText::Fixed(block.TopSpeed, 2) +
                   " (TopSpeedFormula at Power " + ZUProto::RaceText::Fixed(stats[i].Power, 2) + ")";
        }
        if (!(block.Acceleration > 0 && block.Acceleration < std::numeric_limits<float>::infinity())) {
            return kart + "its acceleration is " + ZUProto::RaceText::Fixed(block.Acceleration, 2) +
                   " (AccelerationFormula at Accel " + ZUProto::RaceText::Fixed(stats[i].Accel, 2) + ")";
        }
    }
    return {};
}

// Hands out the tutorial steps corner by corner: the first corner gets a start and a green step,
// the second a green step only, and a later one marks the final step once the turbo step has been
// shown. Each call uses up a corner's turn, so it has to be made once per corner. Both texts stay
// untouched when there is nothing to show.
void BattleGameZU::NextCornerTutorials(std::string& atStart, std::string& inGreen) {
    if (!IsInTutorialRace) {
        return;
    }
    if (!mCornerTutorialShown) {
        atStart = "Race1_CorneringStart";
        inGreen = "Race1_CorneringEnd";
        mCornerTutorialShown = true;
    } else if (!mSecondCornerHelpShown) {
        inGreen = "QTETapGreen";
        mSecondCornerHelpShown = true;
    } else if (mTurboTutorialShown) {
        mFinalTutorialShown = true;
    }
}

// Runs in each racing frame. When the player is in a curve for which no QTE was started, that
// corner's steps are used up and logged as ended, so the tutorial does not wait for a QTE that
// never comes.
void BattleGameZU::EndCornerTutorialsWithoutQTE() {
    ZUProto::RacingGame* race = Race();
    ZUProto::RacingGameVehicle* player = PlayerCar();
    if (!IsInTutorialRace || !race || !player || !player->CurrentCurve() ||
        player->CornerQTEStarted(*player->CurrentCurve()) ||
        tutorialCurveWithoutQTE_ == player->CurrentCurve()->Start) {
        return;
    }
    // Remembering where the curve starts makes this happen once per curve, although the check is
    // repeated in each frame the player spends in it.
    tutorialCurveWithoutQTE_ = player->CurrentCurve()->Start;
    std::string atStart, inGreen;
    NextCornerTutorials(atStart, inGreen);
    const std::string why = race->Rules().QTETime > 0 ? "no quick-time event started for the corner"
                                                      : "no quick-time event starts (QTE time 0)";
    for (const std::string& step : {atStart, inGreen}) {
        if (!step.empty()) {
            Engine::Journey::Log("tutorial step " + step + " ended: " + why);
        }
    }
}

// Prepares the start-line QTE but does not start it. The countdown event sets startGasNextFrame_,
// and the frame input handler installed by SetupRace then calls StartQTE.
void BattleGameZU::OnWaitForGas() {
    ZUProto::RacingGame* race = Race();
    if (!race) {
        return;
    }
    if (!InFrontEnd) {
        OrvCore::OrvSoundPlayer::PlaySound(engineStartupSound, true, false, false, 1.0f, -1, 1.0f);
        if (engineLoopSound) {
            OrvCore::OrvSoundPlayer::PlayLoopSound(engineLoopSound);
            // The flag records that the loop was really started, so StopEngineIdleLoopSound does
            // not try to stop one that was never played.
            engineIdleLoopOn_ = true;
        }
    }
    const auto& t = RacingGameSettingsData::Instance().Settings();
    const float y = t.StartLineQteYellowSize, g = t.StartLineQteGreenSize;
    // The length is chosen so that 4 seconds falls half the combined zone width before the end.
    // With yellow 30 and green 10 it is 4 / (1 - 40 / 200) = 5 seconds, and 4 of 5 is 80 percent,
    // 20 before the end. The two sizes together have to stay below 200, where the divisor becomes
    // zero.
    race->QTE().SetupQTE(
        QTEType::Gas, 4 / (1 - (y + g) / 200), y, g, 1,
        [self = Engine::Ref<BattleGameZU>(this)](QTEResult result, const std::shared_ptr<void>&) {
            if (!self) {
                return;
            }
            self->AddToQTEResultCount(result, QTEType::Gas);
            if (self->PlayerCar()) {
                self->PlayerCar()->OnStartQTEComplete(result);
            }
            if (BattleHudControllerZU* hud = Hud()) {
                hud->OnCompleteStartLineQTE(result);
            }
        },
        nullptr, 1, ZUProto::QTEController::SwipeDirection::None, "",
        IsInTutorialRace ? "Race1_Tap" : "");
    // In the tutorial race turbo starts out locked, and ScriptTurbo respects that lock when it
    // runs without a HUD. In other races it is open from the start line on.
    allowTurboButton = !IsInTutorialRace;
    if (BattleHudControllerZU* hud = Hud()) {
        hud->ShowQTEButton(false, false);
    }
}

void BattleGameZU::StopEngineIdleLoopSound() {
    // Clearing the flag makes repeated calls harmless to the sound player: both a forfeit and the
    // end of the race come through here, and only the first one stops the loop.
    if (engineIdleLoopOn_) {
        OrvCore::OrvSoundPlayer::StopLoopSound(engineLoopSound);
        engineIdleLoopOn_ = false;
    }
}

Engine::Transform* BattleGameZU::GetTrackParent() const {
    return trackParent.Get();
}

void BattleGameZU::PlayPlayerIntroAnimation() {
    if (ZUProto::RacingGameVehicle* player = PlayerCar()) {
        player->PlayStartingLineAnimation();
    }
}

void BattleGameZU::TurnOffPlayerVehicleAudio() {
    if (ZUProto::RacingGameVehicle* player = PlayerCar()) {
        player->TurnOffVehicleAudio();
    }
}

void BattleGameZU::TurnOnPlayerVehicleAudio() {
    if (ZUProto::RacingGameVehicle* player = PlayerCar()) {
        player->TurnOnVehicleAudio();
    }
}

void BattleGameZU::ClearQTE(bool hideUI) {
    // The race's QTE is cleared with or without a HUD; hideUI concerns the button alone. SetupRace
    // passes false and leaves the button as the HUD has just set it up.
    if (ZUProto::RacingGame* race = Race()) {
        race->QTE().ClearQTE();
    }
    if (BattleHudControllerZU* hud = Hud(); hud && hideUI) {
        hud->ShowQTEButton(false, false);
    }
}

void BattleGameZU::SetupAndStartQTE(QTEType type, float duration, float relevantCarStat, float skillBonus,
                                    std::function<void(QTEResult)> onResult,
                                    ZUProto::QTEController::SwipeDirection swipe,
                                    const std::string& triggerTutorialAtStart,
                                    const std::string& triggerTutorialInGreen) {
    // The race is looked up first, and without one nothing is prepared and onResult is never
    // called.
    ZUProto::RacingGame* race = Race();
    if (!race) {
        return;
    }
    const auto& t = RacingGameSettingsData::Instance().Settings();
    const int tier = GetCarStatTier(relevantCarStat);
    // The settings hold one size per tier in x, y and z, so tier 1 of a green {10, 15, 20} is 15.
    // The skill bonus widens only the green zone: with 0.2 the 15 becomes 18, and yellow stays as
    // the table has it.
    auto pick = [tier](Engine::Vector3 v) { return tier == 0 ? v.x : (tier == 1 ? v.y : v.z); };
    race->QTE().SetupQTE(
        type, duration, pick(t.QteYellowSizes), pick(t.QteGreenSizes) * (1 + skillBonus), 1,
        [onResult = std::move(onResult)](QTEResult result, const std::shared_ptr<void>&) {
            onResult(result);
        },
        nullptr, 1, swipe, triggerTutorialAtStart, triggerTutorialInGreen);
    race->QTE().StartQTE(race->Now());
    // Counting the starts numbers the QTEs of a race from 1, which is how ScriptQTE tells a new
    // one from one it has already dealt with.
    ++qteStarts_;
}

// One scripted tap on a QTE, spread over several calls. False means not yet, so the script calls
// again; true means that the step is over, either because the tap was made or because the QTE
// passed without one. The first call of a step sets begin, which fixes the number of the QTE it is
// meant for.
bool BattleGameZU::ScriptQTE(const std::string& zone, bool begin) {
    ZUProto::RacingGame* race = Race();
    ZUProto::ZUUIQTEJudge* judge = race ? race->QTE().judge : nullptr;
    if (!judge) {
        return false;
    }
    // A finger put down by an earlier call is lifted before anything else is looked at, even if
    // the QTE has ended since. Only now does the QTE count as handled.
    if (scriptFingerDown_) {
        Engine::Input::EndTouch(kScriptGameFinger);
        scriptFingerDown_ = false;
        handledQTE_ = scriptedQTE_;
        return true;
    }
    // With two QTEs started and handledQTE_ at 1, a second one still on screen is taken as number
    // 2. If it has been handled already or has gone from the screen, the step waits for number 3.
    if (begin) {
        // A QTE on screen that no earlier step took is the next one.
        scriptedQTE_ = judge->IsShowingQTE() && handledQTE_ < qteStarts_ ? qteStarts_ : qteStarts_ + 1;
    }
    // The QTE this step waits for has not started yet.
    if (qteStarts_ < scriptedQTE_) {
        return false;
    }
    // A QTE with a green-zone tutorial is the tutorial's: it ignores taps until it freezes, then
    // the tutorial finishes it (waiting here would hold the script behind the tutorial's dialog).
    if (qteStarts_ > scriptedQTE_ || !judge->IsShowingQTE() || judge->HasPendingGreenTutorial() ||
        judge->IsFrozenForTutorial()) {
        // Nothing was tapped, yet the QTE is marked as handled, so that the next step waits for a
        // later one instead of taking this one again.
        handledQTE_ = scriptedQTE_;
        return true;
    }
    // The start line and the other QTEs keep their zones in different places, but both give a
    // range in percent with its start in x and its end in y.
    const bool line = judge->CurrentQTEType() == QTEType::Gas;
    const Engine::Vector2 yellow = line ? judge->LineYellow() : judge->meter().yellowPctRange;
    const Engine::Vector2 green = line ? judge->LineGreen() : judge->meter().greenPctRange;
    float target = -1;
    // With yellow starting at 40 and green from 60 to 80, "green" aims at 70, "yellow" at 50,
    // between the two starts, and "early" at 20. Any other word leaves the target at -1, so no tap
    // is made and the step ends when the QTE does.
    if (zone == "green") {
        target = (green.x + green.y) / 2;
    } else if (zone == "yellow") {
        target = (yellow.x + green.x) / 2;
    } else if (zone == "early") {
        target = yellow.x / 2;
    }
    // lastPctDone is a fraction, so it is scaled to percent before the comparison. The tap comes
    // in the first call at or past the target, which can be slightly later than the target itself.
    if (target >= 0 && judge->lastPctDone() * 100 >= target) {
        // A finger on the QTE button, lifted in the next frame; a race without a HUD is tapped
        // on its judge.
        BattleHudControllerZU* hud = Hud();
        if (!hud || !hud->qteUI) {
            judge->OnQTEButtonPressed(race->Now());
            handledQTE_ = scriptedQTE_;
            return true;
        }
        // If the button cannot be reached, this stays false and the next call tries again while
        // the QTE is still showing.
        scriptFingerDown_ = PressOn(hud->qteUI->qteButton.Get());
    }
    return false;
}

// With a HUD this takes two calls: one puts the finger on the button, the next lifts it and
// returns true. False means that turbo cannot be pressed yet, or that the finger has just gone
// down.
bool BattleGameZU::ScriptTurbo() {
    if (scriptFingerDown_) {
        Engine::Input::EndTouch(kScriptGameFinger);
        scriptFingerDown_ = false;
        return true;
    }
    if (BattleHudControllerZU* hud = Hud()) {
        if (hud->CanPressNitrous()) {
            scriptFingerDown_ = PressOn(hud->nitrousButton.Get());
        }
        return false;
    }
    ZUProto::RacingGameVehicle* player = PlayerCar();
    // Without a HUD the kart is asked directly, so the tutorial's lock has to be checked here as
    // well as the kart's own readiness.
    if (!player || !allowTurboButton || !player->CanUseTurbo()) {
        return false;
    }
    // TurboUsed is told only when the kart accepts the turbo, while the step is over either way.
    if (player->UseTurbo()) {
        TurboUsed();
    }
    return true;
}

// ---- game state ----------------------------------------------------------------------------------

void BattleGameZU::SetGameState(GameState state, bool updateNow) {
    // The state is stored before its side effects, so an immediate update at the end already runs
    // the new state.
    gameState = state;
    if (state == GameState::StartRace) {
        if (ZUProto::RacingGameVantelCamera* rig = Cameras()) {
            rig->SetupCamerasForRaceStart();
        }
        ZUBatchController::Instance()->DisableBGShadow(true);
        if (!InFrontEnd) {
            Engine::Ref<BattleGameZU> self(this);
            // The back call is filed under this controller and the method name, and the removals
            // below and in OnDestroy have to use the same pair to find it.
            BackButtonManager::AddBackCall({this, kPauseBackMethod, [self] {
                                                if (self && Pause()) {
                                                    Pause()->TryShowPauseMenu();
                                                }
                                            }});
        }
    } else if (state >= GameState::RaceOver) {
        // States from RaceOver on take the back key away from the pause menu. A restart passes
        // through StartRace again, which puts it back.
        BackButtonManager::RemoveBackCall(this, kPauseBackMethod);
    }
    if (updateNow) {
        UpdateGameState();
    }
}

void BattleGameZU::Awake() {
    // The front end keeps its race objects inactive while the home-screen race is off.
    if (InFrontEnd && !FrontEndRaceController::IsHomeScreenRaceEnabled()) {
        // The early return skips the singleton's own Awake, and the flag then keeps Start and
        // Update from doing anything for this object.
        standingBy_ = true;
        return;
    }
    OrvCore::Singleton<BattleGameZU>::Awake();
    // A race scene reached without the start-up scene still follows the lower-frame-rate switch.
    PerfSwitchController::Instance()->PerfSwitchInit();
    // Read once at waking, so the race stays the tutorial race up to its finish screen even when
    // the block completes on the way.
    IsInTutorialRace = RaceTutorial::Current().IsBlockActive("Race1");
}

void BattleGameZU::Update() {
    if (standingBy_) {
        return;
    }
    // A steer wait runs while the tutorial holds the race.
    tutorialMatch_.Update();
    UpdateGameState();
}

void BattleGameZU::Start() {
    if (!standingBy_ && !InFrontEnd) {
        if (BattlePauseController* pause = Pause()) {
            Engine::Ref<BattleGameZU> self(this);
            // Only real matches can be forfeited, so the home screen's race registers nothing. The
            // handler is filed under this controller, and OnDestroy removes it by the same key.
            pause->AddForfeitHandler(this, [self] {
                if (self) {
                    self->ForfeitGame();
                }
            });
        }
    }
}

void BattleGameZU::OnDestroy() {
    if (BattlePauseController* pause = Pause()) {
        pause->RemoveForfeitHandler(this);
    }
    // The race's calls into this controller go quiet by themselves; the judge it lent goes now.
    if (ZUProto::RacingGame* race = Race(); race && judge_ && race->QTE().judge == judge_.get()) {
        // The comparison with judge_ comes first, so a judge that belongs to someone else, such as
        // the HUD's widget, stays in place.
        race->QTE().judge = nullptr;
    }
    BackButtonManager::RemoveBackCall(this, kPauseBackMethod);
    tutorialMatch_.Leave();
    OrvCore::Singleton<BattleGameZU>::OnDestroy();
}

// The frame step of the race. LoadingData waits for the session, LoadingLevel starts the loads,
// Idle waits for them, then come StartRace, Racing, RaceOver, WinLoseSequence and PostRace;
// RestartRace leads back to StartRace. While the tutorial pauses the race no state is worked on at
// all.
void BattleGameZU::UpdateGameState() {
    if (RaceTutorial::Current().PausesRace()) {
        return;
    }
    ZUProto::RacingGame* race = Race();
    switch (gameState) {
    case GameState::LoadingData: {
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        PlayerInfoScript* player = PlayerInfo();
        // The quest is read only once the session is ready and the player is initialized, because
        // it comes from the player's state.
        if (manager && manager->state == SessionManager::States::READY && player && player->IsInitialized) {
            // A quest of another class becomes null, and the race then runs on the values used
            // without a quest: an accuracy of 1, the plain QTE time and no star ratings.
            currentQuestData = dynamic_cast<const SportsQuestData*>(ActiveQuest());
            SetGameState(GameState::LoadingLevel);
        }
        break;
    }
    case GameState::LoadingLevel:
        if (LoadingScreenHolds()) {
            break;
        }
        if (auto* music = OrvCore::ZUMusicController::Instance(); music && !InFrontEnd) {
            // The playlist is the quest row's own track template, not the loaded track's name
            // (which answers overrides and the PVP track).
            const std::string playlist =
                currentQuestData ? currentQuestData->TrackPrefab().value_or("") : std::string("Battle");
            music->StartPlayListMusic(playlist, true, OrvCore::FadeMode::None, -1);
        }
        // Idle has to be set before the load begins. Should the load finish at once, its callback
        // sets StartRace, and an Idle set afterwards would overwrite that and leave the race
        // waiting forever.
        SetGameState(GameState::Idle);
        {
            Engine::Ref<BattleGameZU> self(this);
            InitializeRacing(true, [self] {
                if (BattleGameZU* owner = self.Get()) {
                    owner->SetGameState(GameState::StartRace);
                }
            });
        }
        break;
    case GameState::StartRace:
        SetGameState(GameState::Idle);
        // The race is ready: the loading screen over it goes.
        LoadingScreenController::HideWaitIndicator();
        if (race) {
            race->StartRace();
        }
        SetGameState(GameState::Racing);
        break;
    case GameState::Racing:
        // Under the pause menu the race stands still: nothing may start its clock again.
        if (BattlePauseController::IsPauseMenuOpen()) {
            break;
        }
        if (race && race->GetRaceState() == ZUProto::RacingGame::RaceState::RaceOver) {
            ZUProto::RacingGameVantelCamera* rig = Cameras();
            // The confetti is for the player's kart winning the last quest of a league, and not in
            // a replay. It is decided here, before RaceOver reports the match.
            if (rig && !InFrontEnd && race->winner() && race->winner() == race->playerCar() &&
                WonLeaguesLastQuest()) {
                rig->PlayVictoryConffeti();
            }
            SetGameState(GameState::RaceOver);
        } else {
            // Both checks run in each frame until the race is over; each keeps its own record of
            // having acted, so the repeats change nothing.
            EndCornerTutorialsWithoutQTE();
            FinishLineCameraRule();
        }
        break;
    case GameState::RaceOver: {
        ZUProto::RacingGameVehicle* player = race ? race->playerCar() : nullptr;
        // The race can be over while the player is still on the road, so the result waits for the
        // player's own finish. It also waits while the pause menu is open.
        if (!player || !player->Finished || BattlePauseController::IsPauseMenuOpen()) {
            break;
        }
        ZUProto::RacingGameVantelCamera* rig = Cameras();
        const bool finishCamOn = rig && rig->IsFinishLineCamEnabled();
        // In slow motion under the finish camera the result holds back as long as the player's
        // kart is in the picture and moving. Once it stops or leaves the picture, or time runs
        // normally again, the result follows and the time scale returns to 1.
        if (Engine::Time::timeScale() != 1 && finishCamOn && player->IsVisible() && player->IsMoving()) {
            break;
        }
        Engine::Time::SetTimeScale(1);
        // The home screen's race ends here: it has no result, no finish screen and no report to
        // the server.
        if (InFrontEnd) {
            SetGameState(GameState::PostRace);
            break;
        }
        const int score = RacingScoring::HasInstance() ? RacingScoring::Instance()->CurrentScore : 0;
        const bool pvp = CurrentMode() == MatchMode::PVP;
        // The race's own clock: the server gets the largest float for a loss, while the line, as
        // the finish screen, tells how long the race ran.
        const float raceTime = race->GetElapsedTime();
        const RaceResult result =
            DecideResult(race->winner() == player, pvp, currentQuestData, score, raceTime);
        if (rig) {
            rig->EnableRaceOverCam(result.won);
        }
        if (RacingScoring::HasInstance()) {
            // Scoring receives the final score, so the floor that DecideResult applies to a win is
            // included, and the finish screen and the report use the same number.
            RacingScoring::Instance()->OnRaceFinished(result.finalScore);
        }
        LogPresentation(*race);
        Engine::Journey::Log(std::string("race result ") + (result.won ? "win" : "lose") +
                             " stars=" + std::to_string(result.starRating) +
                             " score=" + std::to_string(result.finalScore) +
                             " time=" + ZUProto::RaceText::Fixed(raceTime, 3));
        // The match is over: no step acts on it, and a pause or stopped time a step left goes.
        tutorialMatch_.Leave();
        // The screen goes up before the state becomes WinLoseSequence. That state moves on as soon
        // as no finish screen is shown, so the opposite order could skip the wait.
        ShowFinishScreen(result);
        RaceTutorial& tutorial = RaceTutorial::Current();
        if (tutorial.IsBlockComplete("Race1") && !tutorial.IsBlockComplete("Race2")) {
            tutorial.AdvanceToState("Race2Finish");
        }
        if (IsInTutorialRace) {
            tutorial.StartTutorial("Race1_Finish");
        }
        BattleServerController::MatchReport report;
        report.quest = currentQuestData;
        const auto& karts = race->cars();
        const int playerKart = 0;
        for (std::size_t i = 0; i < racers.size(); ++i) {
            if (!racers[i]) {
                continue;
            }
            // The two report lists grow together, so an ID and its flag share a position. A
            // missing racer is left out of both, while the kart index stays at the racer's place
            // in the line-up.
            report.racerIds.push_back(racers[i]->ID);
            // Behind the player's kart: not over the line, or over it later.
            const int kart = int(i);
            // If the player finishes at 61.2 seconds, kart 1 at 63.0 and kart 2 not at all, the
            // flags are false, true, true. If the player's kart has no finish, nobody counts as
            // behind it, and an equal time does not count either.
            const bool behind = i > 0 && kart < int(karts.size()) && race->IsCarFinished(playerKart) &&
                                (!race->IsCarFinished(kart) ||
                                 race->GetRaceCompleteTime(kart) > race->GetRaceCompleteTime(playerKart));
            report.finishedBehind.push_back(behind);
        }
        report.score = result.finalScore;
        const std::string stats =
            Engine::Json::Write(RacingBattle::RacingBattleStatsExtensions::CreateRacingBattleStats(
                result.starRating, 1, result.time, currentQuestData));
        BattleServerController::OnMatchOver(result.won ? GameEndType::win : GameEndType::lose,
                                            result.starRating, stats, report);
        // Only a track that does not loop stops the engine's idle sound here; on a looping one it
        // goes on under the finish screen.
        if (track && track->TrackObject() && !track->TrackObject()->loop) {
            StopEngineIdleLoopSound();
        }
        SetGameState(GameState::WinLoseSequence);
        break;
    }
    case GameState::WinLoseSequence:
        // Without a HUD there is no finish screen, so the state moves on at the next update. With
        // one it waits until the screen is closed.
        if (!FinishScreen() || !FinishScreen()->IsShown()) {
            SetGameState(GameState::PostRace);
        }
        break;
    case GameState::RestartRace:
        // The run starting again is the tutorial's match again.
        tutorialMatch_.Join();
        if (CinematicIntroControllerZU* intro = Intro()) {
            intro->ResetCamerasForRestart();
        }
        // With false this returns before any load, so track and karts stay. The loop below is what
        // puts the karts back to their starting condition.
        InitializeRacing(false, nullptr);
        OrvCore::OrvRuntimeLODManager::Instance()->ApplyRuntimeLOD();
        if (race) {
            for (ZUProto::RacingGameVehicle* kart : race->cars()) {
                kart->ResetForRaceRestart();
            }
        }
        if (ZUUISpeedGuage::HasInstance()) {
            ZUUISpeedGuage::Instance()->ResetForNewRace();
        }
        // The race then starts again through the same state as a first run, which also sets up the
        // cameras and the back key once more.
        SetGameState(GameState::StartRace);
        break;
    default:
        break;
    }
}

// Decides from the karts' progress alone whether the finish camera should come on. Nobody near the
// line means no, and two or more unfinished karts near it mean yes. A single one depends on how
// closely another kart follows.
bool BattleGameZU::FinishLineCameraDue(const std::vector<KartProgress>& karts, float trackLength) {
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < karts.size(); ++i) {
        // Finished karts do not count as near, so a winner already over the line does not make up
        // the pair.
        if (!karts[i].finished && trackLength - karts[i].travelled <= kFinishLineCamDistance) {
            near.push_back(i);
        }
    }
    if (near.size() != 1) {
        return near.size() >= 2;
    }
    // A kart racing alone has no rival to be close to, so it gets no finish camera.
    if (karts.size() < 2) {
        return false;
    }
    const KartProgress& candidate = karts[near.front()];
    // The rival is kart 0, or kart 1 when the candidate is kart 0 itself.
    const KartProgress& other = near.front() == 0 ? karts[1] : karts[0];
    // Against a kart ahead (over the line already) the gap is negative: always close enough.
    const float gap = candidate.travelled - other.travelled;
    if (gap <= 0) {
        return true;
    }
    // The distance becomes time at the rival's speed: a gap of 30 at speed 20 is 1.5 seconds,
    // which is compared with the limit. A rival standing still is never close, and testing its
    // speed first also avoids a division by zero.
    return other.speed > 0 && gap / other.speed <= kFinishLineCamGapSeconds;
}

void BattleGameZU::FinishLineCameraRule() {
    ZUProto::RacingGameVantelCamera* rig = Cameras();
    ZUProto::RacingGame* race = Race();
    // Once the finish camera is on, the rule is not worked out again, so the time scale below is
    // set only at the moment of switching.
    if (!rig || !race || !race->Track() || rig->IsFinishLineCamEnabled()) {
        return;
    }
    std::vector<KartProgress> karts;
    for (const ZUProto::RacingGameVehicle* kart : race->cars()) {
        // A missing kart is entered as finished with no distance and no speed: it is never near
        // the line, and as a rival it is never close. Its entry keeps the indexes in step.
        karts.push_back(kart ? KartProgress{kart->TravelledDistance(), kart->Speed(), kart->Finished}
                             : KartProgress{0, 0, true});
    }
    if (FinishLineCameraDue(karts, race->Track()->trackLength())) {
        rig->EnableFinishLineCam();
        // Time a tutorial step stopped stays stopped.
        if (!TutorialHooks::TimePausedByTutorial()) {
            Engine::Time::SetTimeScale(1);
        }
    }
}

bool BattleGameZU::ReplayingCompletedLevel() const {
    // A campaign race other than the player's frontier quest is a replay of a completed one.
    return CurrentMode() != MatchMode::PVP && currentQuestData &&
           ZUUIRaceSelectTile::FindFrontierQuest() != currentQuestData;
}

bool BattleGameZU::WonLeaguesLastQuest() const {
    const LeagueData* league = currentQuestData ? currentQuestData->League() : nullptr;
    // The comparison is by pointer, so it has to be this very quest row at the end of the league's
    // list. A replay of that quest does not count as winning it.
    return league && !league->Quests.empty() && league->Quests.back() == currentQuestData &&
           !ReplayingCompletedLevel();
}

ZUUIFinishRace* BattleGameZU::FinishScreen() {
    BattleHudControllerZU* hud = Hud();
    return hud ? hud->finishRaceUI.Get() : nullptr;
}

void BattleGameZU::ShowFinishScreen(const RaceResult& result) {
    ZUProto::RacingGame* race = Race();
    BattleHudControllerZU* hud = Hud();
    ZUUIFinishRace* screen = FinishScreen();
    if (!hud || !screen) {
        return; // a race without a HUD has no finish screen to wait for
    }
    std::vector<ZUUIFinishRace::RaceOrderTile> order;
    for (std::size_t i = 0; i < racers.size(); ++i) {
        ZUProto::RacingGameVehicle* kart = i < cars.size() ? cars[i] : nullptr;
        // The tiles go over in line-up order with the distance each kart has covered, not sorted
        // by place. A racer without a kart is listed with a distance of 0.
        order.push_back({racers[i], kart ? kart->TravelledDistance() : 0.0f, i == 0});
    }
    const MatchMode mode = CurrentMode();
    const bool replaying = ReplayingCompletedLevel();
    screen->SetRace(mode, currentQuestData, std::move(order), race ? race->GetElapsedTime() : 0.0f,
                    replaying);
    Engine::Ref<BattleGameZU> self(this);
    // Both handlers are static members of the screen and can outlive this controller. Leaving
    // still works then, through PostMatchUtils, while a restart does nothing, as there is no race
    // left to run again.
    ZUUIFinishRace::LeaveRace = [self](std::optional<OrvCore::SceneFlowManager::ReturnLocation> location) {
        const auto at = location.value_or(OrvCore::SceneFlowManager::ReturnLocation::NotSet);
        if (self) {
            self->Quit(at);
        } else {
            PostMatchUtils::Exit(at);
        }
    };
    ZUUIFinishRace::RestartRace = [self] {
        if (self) {
            self->RestartRace();
        }
    };
    ZUProto::RacingGameVehicle* player = PlayerCar();
    // SetRace has filled in the mode, quest and tiles before the HUD shows the screen here. The
    // thresholds come from the result, so they are empty for a loss or a PVP match.
    hud->ShowFinishRaceUI(result.won, player ? player->ComboStreak : 0, result.starRating, NumCoinsPickedUp,
                          DropCurrency(currentQuestData), result.finalScore, result.thresholds);
}

std::string BattleGameZU::DropCurrency(const QuestData* quest) {
    // The currency's ID is the text before the first colon: "Gems:5" looks up "Gems", and a text
    // without a colon is used whole. No quest, an empty ID or one the currency table does not know
    // gives "SoftCurrency".
    const std::string text = quest ? quest->TrackDropsString() : std::string();
    const std::string id = text.substr(0, text.find(':'));
    if (!id.empty() && CurrencyDataManager::HasInstance()) {
        if (const CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true)) {
            return row->ID();
        }
    }
    return "SoftCurrency";
}

// ---- leaving -------------------------------------------------------------------------------------

void BattleGameZU::RestartRace() {
    // A restart while the race is still loading is refused whole, start request included: the
    // server would open a second match for a race never run and charge its consumables again.
    if (gameState < GameState::StartRace || gameState > GameState::PostRace) {
        return;
    }
    // Only the counters shared by the whole race are cleared here; karts, cameras and speed gauge
    // are reset later, when UpdateGameState reaches RestartRace.
    ResetRaceStats();
    // The second run reports only its own coins: carried over, the end request would have the
    // server pay the first run's coins a second time. The score goes on from the first run's.
    NumCoinsPickedUp = 0;
    Engine::Journey::Log("race restart");
    // The restart does not wait for the server. The new match is requested right after the state
    // is set, and a refusal shows the same message as for a first start.
    SetGameState(GameState::RestartRace);
    // The same racers start again, and no ad placement is sent with a restart.
    SendStartMatch(racers, CurrentMode(), QFAdsPlacementType::Invalid);
}

// Leaves the race without calling OnMatchOver, so no score or finishing order is reported from
// here. Sounds are stopped before the exit: first the idle loop, then each kart's own.
void BattleGameZU::ForfeitGame() {
    Engine::Journey::Log("race forfeit");
    StopEngineIdleLoopSound();
    if (ZUProto::RacingGame* race = Race()) {
        for (ZUProto::RacingGameVehicle* kart : race->cars()) {
            kart->StopAudioOnForfeit();
        }
    }
    if (!racers.empty() && racers.front()) {
        // The racer item is shared and lives on after the race, so the buffs assigned to it are
        // cleared here before the exit.
        racers.front()->ClearAssignedBuffs();
    }
    PostMatchUtils::Exit(OrvCore::SceneFlowManager::ReturnLocation::NotSet);
}

void BattleGameZU::Quit() {
    // Without a chosen destination, NotSet leaves it to the exit code to decide where the player
    // goes.
    Quit(OrvCore::SceneFlowManager::ReturnLocation::NotSet);
}

void BattleGameZU::Quit(OrvCore::SceneFlowManager::ReturnLocation nextLocation) {
    // The player's engine is silenced before the exit begins. Quitting works without a race or a
    // player kart too, in which case only the exit runs.
    if (ZUProto::RacingGame* race = Race(); race && race->playerCar()) {
        race->playerCar()->TurnOffVehicleAudio();
    }
    PostMatchUtils::Exit(nextLocation);
}
