#include "startup/ConnectScreenController.h"

#include "content/FontAssetManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/VolumeSettings.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/OrvLogger.h"
#include "core/OrvPlatform.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/LoadingManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "factions/FactionHeartbeat.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "roster/racers/RacingCharacterItem.h"
#include "server/bus/KQMultiplayer.h"
#include "services/AdsPermissionsSoftController.h"
#include "services/OrvAdjustManager.h"
#include "services/gameservice/QFGameCenterManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/UserSuspensionManager.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/PubNubManager.h"
#include "startup/AgeGateController.h"
#include "startup/CompanyLogoTweenController.h"
#include "store/offers/OffersManager.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/KQWaitIndicator.h"

void ConnectScreenController::BuildScene(Engine::Scene&) {
    if (!SessionManager::HasInstance()) {
        // The session lives for the run: its managers outlive the connect scene.
        auto* root = Engine::GameObject::Create("SessionManagers");
        Engine::DontDestroyOnLoad(root);
        auto add = [root](const char* name) { return Engine::GameObject::Create(name, root->transform()); };
        if (!OrvCore::KQMultiplayer::HasInstance()) {
            add("KQMultiplayer")->AddComponent<OrvCore::KQMultiplayer>();
        }
        if (!OrvCore::LoadingManager::HasInstance()) {
            add("LoadingManager")->AddComponent<OrvCore::LoadingManager>();
        }
        add("PlayerInfoScript")->AddComponent<PlayerInfoScript>();
        add("CurrencyManager")->AddComponent<CurrencyManager>();
        add("UserSuspensionManager")->AddComponent<UserSuspensionManager>();
        add("OffersManager")->AddComponent<OffersManager>();
        add("FactionHeartbeat")->AddComponent<FactionHeartbeat>();
        // Japanese, Korean and Russian draw with a downloaded font; the manager fetches it at start.
        if (!FontAssetManager::HasInstance()) {
            add("FontAssetManager")->AddComponent<FontAssetManager>();
        }
        if (!PubNubManager::HasInstance()) {
            add("PubNubManager")->AddComponent<PubNubManager>();
        }
        if (!ChatChannelManager::HasInstance()) {
            add("ChatChannelManager")->AddComponent<ChatChannelManager>();
        }
        auto* manager = add("SessionManager");
        manager->tag = "SessionMgr";
        manager->AddComponent<SessionManager>()->runsStartUp = true;
    }
    // The game-service sign-in lives for the run; a later load of this scene makes a second one,
    // which gives way to the first.
    Engine::GameObject::Create("QFGameCenterManager")->AddComponent<QFGameCenterManager>();
    Engine::GameObject::Create("ConnectScreen")->AddComponent<ConnectScreenController>();
    // The first run asks the age here, before the front end's screens are registered.
    AgeGateController::RegisterTemplate();

    CompanyLogoTweenController::BuildLogo(0.5f);
}

void ConnectScreenController::Awake() {
    origLoadingText = LoadingText;
    mOSRequiresPermissions = Engine::Device::Current().trackingPrompt;
}

void ConnectScreenController::OnEnable() {
    mConnectionWaitTime = 0.0f;
    ApplyStoredVolumes();
    if (SessionManager::HasInstance() && !subscribed_) {
        loginFailToken_ =
            SessionManager::Instance()->OnUserLoginFail.Subscribe([this] { ShowConnectionError(); });
        subscribed_ = true;
    }
}

void ConnectScreenController::ApplyStoredVolumes() {
    // Content from bundles plays through the start-up downloader's mixer.
    if (Engine::AudioMixer* bundles = OrvCore::QFAssetBundleDownloader::BundleMasterMixer()) {
        masterMixer = bundles;
    }
    // The settings screens' own road to the two levels: the same keys, mixer and conversion.
    VolumeSettings volumes;
    volumes.masterMixer = masterMixer;
    if (!Engine::SettingsStore::HasKey(VolumeSettings::kSfxKey)) {
        volumes.SetSfxVolume(1.0f);
    } else if (!Engine::SettingsStore::HasKey(VolumeSettings::kMusicKey)) {
        volumes.SetMusicVolume(1.0f);
    } else {
        volumes.SetSfxVolume(Engine::SettingsStore::GetFloat(VolumeSettings::kSfxKey, 1.0f));
        volumes.SetMusicVolume(Engine::SettingsStore::GetFloat(VolumeSettings::kMusicKey, 1.0f));
    }
}

void ConnectScreenController::OnDisable() {
    if (SessionManager::HasInstance() && subscribed_) {
        SessionManager::Instance()->OnUserLoginFail.Unsubscribe(loginFailToken_);
    }
    subscribed_ = false;
}

void ConnectScreenController::Start() {
    Orv::OrvPlatform::EnableLocalPushNotification();
    // While the start-up downloader's screen is up it is the only progress display: it stays busy,
    // the screen's own loading label goes and the server spinner keeps away until the hand-over.
    if (QFAssetBundleDownloaderUI::HasInstance()) {
        assetBundleDownloaderUI.Reset(QFAssetBundleDownloaderUI::Instance());
        assetBundleDownloaderUI->forceBusy = true;
        hasLoadingLabel = false;
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->disabled = true;
        }
    }
    if (SessionManager::HasInstance() && SessionManager::Instance()->HasUserLoginFailed()) {
        ShowConnectionError();
    }
}

void ConnectScreenController::Update() {
    if (!IsLogoTweenCompleted) {
        return;
    }
    if (!mInitializedVersionInfo) {
        mInitializedVersionInfo = true;
        // The spinner shows over the connect screen without its background; the hand-over gives
        // it back.
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator* wait = KQWaitIndicator::Instance();
            savedColor = wait->defaultBGColor;
            wait->defaultBGColor = Engine::Color::clear();
        }
    }
    if (!SessionManager::HasInstance()) {
        return;
    }
    SessionManager* manager = SessionManager::Instance();
    // The network watch: offline for long enough, the player gets the connection error and its
    // retry rather than a start-up that waits for nothing.
    if (Engine::Device::Current().internetReachability == 0) {
        mConnectionWaitTime += Engine::Time::deltaTime();
        if (mConnectionWaitTime > SESSION_TIMEOUT_TIME) {
            ShowConnectionError();
        }
    }
    if (manager->state == SessionManager::States::LOAD_DATA) {
        const OrvCore::LoadingManager* loading =
            OrvCore::LoadingManager::HasInstance() ? OrvCore::LoadingManager::Instance() : nullptr;
        if (!loading || loading->CurrentLoadingJson.empty()) {
            return;
        }
        SetLoadingText("Loading " + loading->CurrentLoadingJson.substr(0, 2) + " " +
                       loading->CurrentJsonProgressDotCount);
    } else if (manager->state == SessionManager::States::WAITING_FOR_USERID) {
        SetLoadingText("");
    } else {
        SetLoadingText(origLoadingText);
    }
    if (!manager->IsReady()) {
        return;
    }
    // ---- the ads-tracking permission prompts ----
    CheckPermissionPrompts();
    if (mWaitingForPermissions) {
        if (CheckDoneWithAdsPermissions()) {
            StartRoutine(DoneWithAdsPermissions());
        }
        return;
    }
    // ---- end of the permission prompts ----
    // Popups can only be shown once the popup camera is there.
    if (!PopupCameraFound) {
        if (!Engine::GameObject::Find("PopupCamera")) {
            return;
        }
        PopupCameraFound = true;
    }
    if (mShowingErrorMessage) {
        return;
    }
    if (!CharacterBundlesReady()) {
        return;
    }
    if (savedColor && KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->defaultBGColor = *savedColor;
    }
    ReleaseProgressDisplay();
    mConnectionWaitTime = 0.0f;
    if (TutorialController::HasInstance() &&
        !(OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked())) {
        LaunchTutorial();
    }
}

// ---- the character bundles of the connect scene ----------------------------------------------------

bool ConnectScreenController::CharacterBundlesReady() {
    using OrvCore::QFAssetBundleDownloader;
    QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::FindInstance();
    if (!downloader) {
        return true;
    }
    const OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::FindInstance();
    if (resources && resources->m_UsingAssetBundles && !assetBundlesDownloaded) {
        if (!characterPassStarted) {
            characterPassStarted = true;
            if (QFAssetBundleDownloaderUI* screen = downloader->UI()) {
                screen->forceBusy = true;
            }
            downloader->LoadCharacterAssetBundles();
            return false;
        }
        if (!downloader->IsDone()) {
            SetLoadingText(OrvCore::OrvLocalization::Get("!!LOADING_ASSETS"));
            return false;
        }
        assetBundlesDownloaded = true;
    }
    return !downloader->IsBusyDownloadingCharacterAssetBundles();
}

// Once, not every frame until the scene changes: a second pass would restart the message routine
// and give the spinner back after something else had taken it away.
void ConnectScreenController::ReleaseProgressDisplay() {
    if (progressScreenReleased) {
        return;
    }
    progressScreenReleased = true;
    if (QFAssetBundleDownloaderBackground::HasInstance()) {
        Engine::Object::Destroy(QFAssetBundleDownloaderBackground::Instance()->gameObject());
    }
    if (QFAssetBundleDownloaderUI* screen = assetBundleDownloaderUI.Get()) {
        screen->forceBusy = false;
        screen->EnableBusyIcon(false);
        screen->StartRoutine(SetGetProgressCallback(Engine::Ref<QFAssetBundleDownloaderUI>(screen)));
        // The progress screen was the only progress display while it was up; from here on the
        // server spinner shows again.
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->disabled = false;
        }
    }
}

Engine::Routine
ConnectScreenController::SetGetProgressCallback(Engine::Ref<QFAssetBundleDownloaderUI> screen) {
    // Runs on the downloader's screen: its last message is shown for two frames, then the
    // message label goes.
    if (screen) {
        screen->UpdateMessage();
    }
    co_await Engine::NextFrame{};
    if (screen) {
        screen->UpdateMessage();
    }
    co_await Engine::NextFrame{};
    if (screen) {
        screen->HideMessageLabel(true);
    }
}

void ConnectScreenController::ShowConnectionError() {
    if (mShowingErrorMessage) {
        return;
    }
    mShowingErrorMessage = true;
    const std::string header = OrvCore::OrvLocalization::Get("!!WARNING_CONNECTIONERROR");
    const std::string message = OrvCore::OrvLocalization::Get("!!WARNING_CONNECTIONERROR_DESC");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackErrorNotification("no_connection", "", header, message);
    }
    // The popup outlives the connect scene: a retry pressed after the scene has gone must not
    // reach this screen, yet still reloads the game, which is what the player asked for.
    SessionManager::ShowMessage("!!WARNING_CONNECTIONERROR", "!!WARNING_CONNECTIONERROR_DESC",
                                "!!BUTTON_RETRY", [screen = Engine::Ref<ConnectScreenController>(this)] {
                                    if (ConnectScreenController* live = screen.Get()) {
                                        live->OnClickRetry();
                                    } else {
                                        ReloadAfterRetry();
                                    }
                                });
    OrvDebug::LogCriticalError(header + " - " + message);
}

void ConnectScreenController::OnClickRetry() {
    mConnectionWaitTime = 0.0f;
    mShowingErrorMessage = false;
    gameObject()->SetActive(false);
    ReloadAfterRetry();
}

void ConnectScreenController::ReloadAfterRetry() {
    // Whatever held the input when the connection went must not hold it in the reloaded game.
    InputLock::ForceUnlock();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (manager && manager->session) {
        manager->session->ReloadGame();
    } else {
        Session().ReloadGame();
    }
}

void ConnectScreenController::LaunchTutorial() {
    if (tutorialRestartProcessed) {
        return;
    }
    tutorialRestartProcessed = true;
    // A player banned from the whole app stays here, at the ban popup.
    if (UserSuspensionManager::HasInstance() &&
        !UserSuspensionManager::Instance()->BlockOnlyIfPermaBanned()) {
        return;
    }
    if (FeatureGateManager::IsFeatureActive("auto_skip_tutorial") ||
        TutorialController::IsBlockComplete("Race1")) {
        // Through the loading screen, whose tips also take the start-up progress display down.
        if (OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance()) {
            flow->LoadFrontEndScene();
        } else {
            Engine::SceneManager::LoadScene("FrontEndScene");
        }
        return;
    }
    // The age question comes first, from the tutorial block that asks it; its answer launches
    // the first race.
    if (!FeatureGateManager::IsFeatureActive("age_gate") || !AgeFeaturesDataManager::HasInstance() ||
        AgeFeaturesDataManager::PlayerAgeStatusSetYet()) {
        LaunchRace1();
        return;
    }
    TutorialController::ResetTutorialBlockProgress("Prelim");
    TutorialController::StartTutorialBlock("Prelim", false);
}

void ConnectScreenController::LaunchRace1() {
    SportsQuestData* quest = SportsQuestDataManager::Instance().GetCurrentPVESimpleData();
    PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (player && quest) {
        player->StateData.SetActiveQuest(quest, quest->League());
    }
    // The block names the first-run quest, so that quest is made active before the block starts.
    TutorialController::StartTutorialBlock("Race1", false);
    std::vector<std::shared_ptr<CharacterItem>> places(std::size_t(quest ? quest->PlayerCount() : 2));
    if (player) {
        const QFResourceData& owned = player->SaveData.ResourceData;
        if (player->SaveData.PlayerData && !player->SaveData.PlayerData->SelectedCharacterID.empty()) {
            auto selected = owned.GetCharacter(player->SaveData.PlayerData->SelectedCharacterID);
            if (std::dynamic_pointer_cast<RacingCharacterItem>(selected)) {
                places[0] = selected;
            }
        }
        if (!places[0] && !owned.Characters.empty()) {
            places[0] = owned.Characters.front();
        }
    }
    if (quest) {
        ZUProto::RaceRandomStreams streams(Engine::Random::RunSeed(), 0, int(places.size()));
        quest->PopulateOpponents(places, streams.Race());
    }
    if (player && places.size() > 1) {
        player->StateData.OpponentCharacter = places[1];
    }
    BattleGameZU::Racers racers;
    for (const auto& place : places) {
        racers.push_back(std::dynamic_pointer_cast<RacingCharacterItem>(place));
    }
    BattleGameZU::GoToBattle(MatchMode::PVE, racers, QFAdsPlacementType::Invalid);
}

// ---- the ads-tracking permission prompts ---------------------------------------------------------

bool ConnectScreenController::ShouldAskPermissions() const {
    return mOSRequiresPermissions && OrvAdjustManager::HasInstance() &&
           OrvAdjustManager::Instance()->GetNativeAppTrackingStatus() == OrvAdjustManager::kNotDetermined;
}

bool ConnectScreenController::CheckDoneWithAdsPermissions() {
    if (!mOSRequiresPermissions) {
        return true;
    }
    const UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    if (top && top->m_PrefabShortName == AdsPermissionsSoftController::kScreenShortName) {
        hasShownPermissionsScreen = true;
        return false;
    }
    return hasShownPermissionsScreen;
}

void ConnectScreenController::CheckPermissionPrompts() {
    if (!mOSRequiresPermissions || !ShouldAskPermissions() || mWaitingForPermissions) {
        return;
    }
    QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    int answered = 0;
    AdsPermssionsUpdated = player && player->GetExperience(ADS_PERMISSIONS_TRACKER, answered);
    if (AdsPermssionsUpdated && answered == MiscParams::PermissionsVersion()) {
        return;
    }
    if (FeatureGateManager::IsFeatureActive("ask_download_permission_soft_prompt")) {
        Engine::Debug::Log("OpenAdsPermissonSoftPopupAfterCameraSpawn");
        mWaitingForPermissions = true;
        StartRoutine(OpenAdsPermissonSoftPopupAfterCameraSpawn());
    } else if (FeatureGateManager::IsFeatureActive("ask_download_permission_hard_prompt")) {
        StartRoutine(OpenAdsPermissonHardPopupAfterCameraSpawn());
        StartRoutine(DoneWithAdsPermissions());
    }
}

Engine::Routine ConnectScreenController::OpenAdsPermissonSoftPopupAfterCameraSpawn() {
    mWaitingForPermissions = true;
    while (!Engine::GameObject::Find("PopupCamera")) {
        co_await Engine::NextFrame{};
    }
    // The prompt comes before the front end has set the screen stack up; the session is ready by
    // then, so the stack can be (its registry loads afresh, so the prompt is named again).
    if (UIManager::HasInstance()) {
        UIManager::Instance()->Init();
        AdsPermissionsSoftController::RegisterTemplate();
    }
    if (!AdsPermissionsSoftController::OpenAdsPermissionsSoftPopup(AdsPermssionsUpdated, nullptr)) {
        // A prompt that cannot be shown must not hold the player here for good.
        hasShownPermissionsScreen = true;
    }
}

Engine::Routine ConnectScreenController::OpenAdsPermissonHardPopupAfterCameraSpawn() {
    mWaitingForPermissions = true;
    while (!Engine::GameObject::Find("PopupCamera")) {
        co_await Engine::NextFrame{};
    }
    if (OrvAdjustManager::HasInstance()) {
        Engine::Debug::Log("Segmentation force hard permissions popup");
        OrvAdjustManager* adjust = OrvAdjustManager::Instance();
        adjust->RequestNativeAuthorization(
            [adjust](int status) { adjust->OnNativeAuthorizationStatus(status); });
    }
}

Engine::Routine ConnectScreenController::DoneWithAdsPermissions() {
    Engine::Debug::Log("DoneWithAdsPermissions");
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript* holder = PlayerInfoScript::Instance();
        if (holder->SaveData.PlayerData) {
            holder->SaveData.PlayerData->SetExperience(ADS_PERMISSIONS_TRACKER,
                                                       MiscParams::PermissionsVersion());
        }
        holder->SaveQFForTutorialBlockComplete();
    }
    mWaitingForPermissions = false;
    co_await Engine::NextFrame{};
}
