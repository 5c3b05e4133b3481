// The level game's start-up and loading: the scene loader on the loading manager, the wait for
// the session, the player's side, the health-pack check, the level-load routine, Reset and Setup.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/BattleIconPreloader.h"
#include "characters/CharacterItem.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/MiscParams.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "core/data/LoadingManager.h"
#include "core/data/TileDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneActivation.h"
#include "engine/platform/Application.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"

namespace GXProto {

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

} // namespace

// A board run without any session (a scene test) has nothing to wait for and no server to ask.
bool GXGame::SessionReady() { return !SessionManager::HasInstance() || SessionManager::Instance()->IsReady(); }

bool GXGame::PlayerInfoReady() {
    return !SessionManager::HasInstance() || (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->IsInitialized);
}

namespace {

// Set while the loader routine hands the level over; the scene builder then leaves it alone.
bool& LoaderRunning() {
    static bool running = false;
    return running;
}
std::string& RequestedPath() {
    static std::string path;
    return path;
}
} // namespace

bool& GXGame::StartRefusedFlag() {
    static bool refused = false;
    return refused;
}

Engine::RoutineHandle GXGame::LoadBattleScene(int levelIndex, bool swapMode, float minLoadSecs) {
    StartRefusedFlag() = false;
    Requested() = levelIndex;
    RequestedSwap() = swapMode;
    RequestedPath().clear();
    if (OrvCore::LoadingManager::HasInstance()) {
        LoaderRunning() = true;
        return OrvCore::LoadingManager::Instance()->StartRoutine(
            LoadBattleSceneRoutine(levelIndex, {}, minLoadSecs));
    }
    LoaderRunning() = false;
    Engine::SceneManager::LoadScene("BattleScene");
    return {};
}

Engine::RoutineHandle GXGame::LoadBattleScene(const std::string& levelResourcePath, bool swapMode,
                                              float minLoadSecs) {
    StartRefusedFlag() = false;
    Requested() = -1;
    RequestedSwap() = swapMode;
    RequestedPath() = levelResourcePath;
    if (OrvCore::LoadingManager::HasInstance()) {
        LoaderRunning() = true;
        return OrvCore::LoadingManager::Instance()->StartRoutine(
            LoadBattleSceneRoutine(-1, levelResourcePath, minLoadSecs));
    }
    LoaderRunning() = false;
    Engine::SceneManager::LoadScene("BattleScene");
    return {};
}

PZGame* GXGame::PuzzleGame() const {
    return BattleSceneRegistry::HasInstance()
               ? dynamic_cast<PZGame*>(BattleSceneRegistry::Instance()->PuzzleGame())
               : nullptr;
}

void GXGame::LoadLevel(int levelindex, bool, std::function<void()> callback) {
    StartRoutine(LoadLevelCoroutine(levelindex, std::move(callback)));
}

void GXGame::LoadLevel(const std::string& levelPath, bool, std::function<void()> callback) {
    StartRoutine(LoadLevelCoroutine(-1, std::move(callback), levelPath));
}

Engine::Routine GXGame::LoadBattleSceneRoutine(int levelIndex, std::string levelPath, float minLoadSecs) {
    // The scene loads while the loading screen's minimum time runs, and is let in only after it.
    std::shared_ptr<Engine::AsyncOperation> load = Engine::SceneManager::LoadSceneAsync("BattleScene");
    // Let go however the routine ends, so a stopped loader leaves no load held for good.
    struct Release {
        const Engine::AsyncOperation* load;
        ~Release() { Engine::SceneManager::HoldActivation(load, false); }
    } release{load.get()};
    Engine::SceneManager::HoldActivation(load.get(), true);
    if (minLoadSecs > 0) {
        co_await Engine::WaitForSecondsRealtime{minLoadSecs};
    } else {
        co_await Engine::NextFrame{};
    }
    Engine::SceneManager::HoldActivation(load.get(), false);
    Engine::WaitUntil loaded{[load] { return !load || load->isDone; }};
    co_await std::move(loaded);
    Engine::WaitUntil present{[] { return HasInstance() && Instance()->PuzzleGame() != nullptr; }};
    co_await std::move(present);
    GXGame* game = Instance();
    game->levelToLoad = levelIndex;
    game->levelResourcePathToLoad = levelPath;
    LoaderRunning() = false;
    game->SetGameState(GameState::Init);
}

void GXGame::OnDestroy() {
    if (PZGame* driver = Driver(); driver && driver->HostHandler() == this) {
        driver->SetHostHandler(nullptr);
        driver->hostCurrentPlayer = nullptr;
    }
    OrvCore::Singleton<GXGame>::OnDestroy();
}

void GXGame::Awake() {
    OrvCore::Singleton<GXGame>::Awake();
    levelIndex = -1;
    levelPath.clear();
    CurrentPlayer = PlayerState::Create(0);
    StartRoutine(StartUp());
}

void GXGame::BuildLevelSceneHost(GXGame* game, int level) {
    game->bonusStageTrailPrefab = BonusStageTrailTemplate();
    game->winFXPrefab = WinFXTemplate();
    // Without the loader routine the scene's builder hands the level over itself.
    if (!LoaderRunning()) {
        game->levelToLoad = level;
        game->levelResourcePathToLoad = RequestedPath();
    }
}

Engine::Routine GXGame::StartUp() {
    Engine::Application::SetTargetFrameRate(60);
    while (!SessionReady()) {
        co_await Engine::NextFrame{};
    }
    // The loader hands the level over once the scene is there.
    if (LoaderRunning()) {
        levelResourcePathToLoad.clear();
    }
    SetGameState(GameState::Init);
    // The player's side: the current character, with no character abilities in a level. The
    // character itself is left as it is (it is the player's saved character).
    std::shared_ptr<CharacterItem> character =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrentCharacter() : nullptr;
    if (character) {
        auto player = PlayerState::Create(0);
        player->Init(OrvCore::PlayerType::FromIndex(0), character);
        player->AbilitySet.clear();
        CurrentPlayer = std::move(player);
    } else {
        Engine::Debug::LogWarning("the level game has no current character; the player's side is empty");
    }
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->SetupPanel();
    }
    isAwakeDone = true;
}

void GXGame::RequestHealthPacks(bool check) {
    if (check) {
        healthPackCheck = HealthPackCheck::Pending;
    }
    if (!SessionManager::HasInstance()) {
        healthPackCheck = HealthPackCheck::Start;
        return;
    }
    healthPackSession_ = SessionManager::Instance()->session.get();
    // With no session nothing is sent and no reply will come: taken as a failed request.
    if (!CurrencyManager::HasInstance() || !healthPackSession_) {
        if (check) {
            OnHealthPackReply(false, nullptr);
        }
        return;
    }
    Engine::Ref<GXGame> self(this);
    CurrencyManager::Instance()->GetCurrency("HealthPack", [self, check](bool success, const Engine::Json::Object* reply) {
        if (self && check) {
            self->OnHealthPackReply(success, reply);
        }
    });
}

void GXGame::OnHealthPackReply(bool success, const Engine::Json::Object*) {
    if (healthPackCheck != HealthPackCheck::Pending) {
        return;
    }
    // A refused or failed request tells nothing of the balance: the level does not start on the
    // cached one.
    if (!success || !PlayerInfoScript::HasInstance()) {
        healthPackCheck = HealthPackCheck::Leave;
        StartRefusedFlag() = true;
        Engine::Journey::Log("level healthpacks ? leave");
        Engine::Debug::LogWarning("The health-pack balance could not be read; the level does not start");
        LoadFrontEndScene();
        return;
    }
    const int balance = PlayerInfoScript::Instance()->SaveData.ResourceData.HealthPack();
    if (balance < 1) {
        healthPackCheck = HealthPackCheck::Leave;
        StartRefusedFlag() = true;
        Engine::Journey::Log("level healthpacks " + std::to_string(balance) + " leave");
        LoadFrontEndScene();
        return;
    }
    healthPackCheck = HealthPackCheck::Start;
    Engine::Journey::Log("level healthpacks " + std::to_string(balance) + " start");
    Engine::Debug::Log("Starting level, num health packs should be " + std::to_string(balance - 1));
}

bool GXGame::HealthPackReplyLost() const {
    // The reply of a session that has gone (or been replaced) is dropped with it.
    return healthPackCheck == HealthPackCheck::Pending && SessionManager::HasInstance() &&
           SessionManager::Instance()->session.get() != healthPackSession_;
}

Engine::Routine GXGame::LoadLevelCoroutine(int levelindex, std::function<void()> callback,
                                           std::string levelpath) {
    const std::int64_t loadStart = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    levelIndex = levelindex;
    levelPath = levelpath;
    PZGame* driver = Driver();
    if (driver) {
        driver->SetHostHandler(this);
        driver->hostCurrentPlayer = [this] { return CurrentPlayer.get(); };
        // Once each, however often a level is loaded on this board.
        driver->onBoardSetUp.Unsubscribe(this, &GXGame::OnBoardSetUp);
        driver->onShuffleDone.Unsubscribe(this, &GXGame::OnShuffleDone);
        driver->onBoardSetUp.Subscribe(this, &GXGame::OnBoardSetUp);
        driver->onShuffleDone.Subscribe(this, &GXGame::OnShuffleDone);
        // The board forgets any level it held and waits, idle, until this one is handed over.
        driver->StartGame(levelIndex, false, std::nullopt, false);
        driver->SetPuzzleState(PZGame::PuzzleState::None, true);
    }
    // The level is the text resource Levels/Level<n> (or the path); without one the default level
    // is played.
    levelJson = Engine::TextAssets::Load(levelpath.empty() ? "Levels/Level" + std::to_string(levelindex) : levelpath);
    loadedLevelJson = levelJson;
    // The tile table is in no load list: the level asks for it, for its tiles' points.
    if (!TileDataManager::Instance().IsLoaded()) {
        co_await TileDataManager::Instance().Load();
    }
    co_await Engine::NextFrame{};
    Setup(false);
    co_await Engine::NextFrame{};
    // The whole seconds since the load started, not their seconds-of-the-minute part.
    while (OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()) - loadStart < MiscParams::MinLoadScreenSecs()) {
        co_await Engine::NextFrame{};
    }
    if (auto* downloader = OrvCore::QFAssetBundleDownloader::GetInstance(false, false)) {
        downloader->StopSlideShow();
    }
    // Icons preloaded for an earlier match are not this level's.
    if (BattleIconPreloader* icons = BattleIconPreloader::Instance()) {
        icons->Clear();
    }
    // The board's background is pre-rendered once before the level starts.
    if (GXGameBoard* board = GXGameBoard::Instance()) {
        co_await board->CreateShadowTexture();
    }
    // The level starts once the health-pack balance allows it (a refusal would otherwise play a
    // level the player may not).
    while (healthPackCheck == HealthPackCheck::Pending) {
        if (HealthPackReplyLost()) {
            OnHealthPackReply(false, nullptr);
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (healthPackCheck == HealthPackCheck::Leave) {
        co_return;
    }
    // The curtain over the scene change comes down; one that is not up is not flashed.
    if (ScreenFadeController* fade =
            ScreenFadeController::HasInstance() ? ScreenFadeController::Instance() : nullptr;
        fade && fade->canvasGroup && fade->canvasGroup->gameObject()->activeSelf()) {
        fade->HideBlackFade(nullptr, false);
    }
    SetGameState(GameState::StartGame);
    if (callback) {
        callback();
    }
    Engine::Debug::Log("LoadLevelCoroutine took " +
                       std::to_string(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()) - loadStart) +
                       " seconds");
}

void GXGame::Reset() {
    if (PZGame* driver = Driver()) {
        driver->Reset();
        driver->ForceSilent = false;
    }
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->SetupPanel();
    }
    // A restarted level's goal icons lose the check marks of the last try.
    if (BattleGoalPanel::HasInstance()) {
        BattleGoalPanel::Instance()->Reset();
    }
    gameEndType = GameEndType::None;
    powerupUseTally.clear();
    powerUseCount = 0;
    boostBuyCount = 0;
    ExtraMoves = 0;
    Continues = 0;
    isMatchOver = false;
    won = false;
    inBattle = false;
    battleEffects.clear();
    collectedSpawnItemIndices.clear();
    alreadyCollectedShards.clear();
    blastedBlockDict.clear();
    blastedComboDict.clear();
    lastPowerUseTurn = -1;
    bonusStageCanceled = false;
    bonusStageStarted = false;
    bonusStageTrailCount = 0;
    bonusStageGemCount = 0;
    availableSpawnItemIndices.clear();
    availableSpawnItemWeights.clear();
    availableSpawnItemBlockPrefabs.clear();
}

void GXGame::Setup(bool) {
    Reset();
    // The board's empty default layout stands until the level is handed over.
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->Deserialize(std::nullopt, true);
    }
    // The powers' effects of an earlier level or match do not carry into this one.
    GXBattleEffectManager::Instance().Reset();
    SetupLevelPower();
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->SetupPowerupButtons();
    }
}

bool GXGame::CanAcceptUserInput(bool ignoreAbility, bool, bool) const {
    if (!Driver()) {
        return true;
    }
    return gameState == GameState::Turn || (gameState == GameState::AbilityUserInput && !ignoreAbility);
}

} // namespace GXProto
