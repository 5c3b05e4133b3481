#include "Scenes.h"

#include "campaign/tables/LeagueManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/costume/CostumeControllerRoster.h"
#include "characters/visuals/costume/UniformRenderSpace.h"
#include "content/AssetLoaderScene.h"
#include "content/SetLoadingBGScript.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "core/DestroyAndReload.h"
#include "core/FPSRecorder.h"
#include "core/MainThread.h"
#include "core/OrvSceneManager.h"
#include "core/PersistentObject.h"
#include "core/StartupSceneController.h"
#include "city/views/CityView.h"
#include "core/analytics/OrvScenicAnalyticsManager.h"
#include "core/analytics/QFAWSAnalyticsManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "core/devtools/DeveloperMode.h"
#include "game/FrontEndLayouts.h"
#include "game/SharedSpritesLayout.h"
#include "home/viewers/ViewerScenes.h"
#include "navigation/loading/SlideShowController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "core/OrvPlatform.h"
#include "navigation/loading/LoadingScreenController.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "modes/racing/screens/KartStand.h"
#include "roster/superstar/EvoSequenceController.h"
#include "services/QFAdjustManager.h"
#include "services/attribution/AppsFlyerInit.h"
#include "session/KQDisconnectIndicator.h"
#include "social/GameNoticeManager.h"
#include "social/NotificationsController.h"
#include "social/rankup/PlayerRankupController.h"
#include "social/mail/MailManager.h"
#include "classic/ClassicBattleGame.h"
#include "collapse/levelgame/GXGame.h"
#include "modes/basketball/match/BasketballMode.h"
#include "startup/ConnectScreenController.h"
#include "tutorial/TutorialController.h"
#include "factions/feud/FactionFeudManager.h"
#include "tutorial/narrative/NarrativeController.h"
#include "modes/tips/PopupTipsController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPopupLoader.h"
#include "ui/input/OrvTouchInputModule.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/LoadingAnimPanelController.h"
#include "ui/screens/TiledLoadingScreenAdjuster.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/KQWaitIndicator.h"

#include "battle/BattleSceneRegistry.h"
#include "core/OrvAndroidPlugin.h"
#include "core/StartScene.h"

namespace QuillfenApp {

namespace {
// The managers that live for the whole run sit under one persistent root, made by the first
// scene of a run; a later copy of it destroys itself.
void BuildPersistentManagers() {
    auto* root = Engine::GameObject::Create("PersistentManagers");
    root->tag = "Persistent";
    root->AddComponent<OrvCore::PersistentObject>();
    auto add = [root](const char* name) { return Engine::GameObject::Create(name, root->transform()); };
    add("MainThread")->AddComponent<OrvCore::MainThread>();
    add("FPSRecorder")->AddComponent<OrvCore::FPSRecorder>();
    // The analytics router and its services: the cloud (posting to the game server's sink), the
    // engine's own analytics and the attribution milestones.
    add("AnalyticsManager")->AddComponent<QFAnalyticsManager>();
    add("AWSAnalyticsManager")->AddComponent<OrvCore::QFAWSAnalyticsManager>();
    add("ScenicAnalyticsManager")->AddComponent<OrvCore::QFScenicAnalyticsManager>();
    add("AdjustManager")->AddComponent<QFAdjustManager>();
    add("AppsFlyerInit")->AddComponent<AppsFlyerInit>();
    // The screen stack, the back key and the popups live for the whole run, as does the event
    // system that turns touches into taps on them.
    auto* events = add("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    events->AddComponent<OrvTouchInputModule>();
    // The camera screens' canvases are bound to.
    auto* popupCamera = add("PopupCamera")->AddComponent<Engine::Camera>();
    add("BackButtonManager")->AddComponent<BackButtonManager>();
    add("UIManager")->AddComponent<UIManager>();
    PopupLayouts::BuildSimplePopup(root->transform());
    // The toasts slide in over whatever scene is up.
    OrvCore::ToastController::Build(root->transform());
    // The spinner of server waits and the popups of failed requests.
    KQWaitIndicator::Build(root->transform());
    add("KQDisconnectIndicator")->AddComponent<KQDisconnectIndicator>();
    // Binds the leagues to their map templates once the session is ready.
    add("LeagueManager")->AddComponent<LeagueManager>();
    // The home's notice chain and the deep-link walker.
    add("GameNoticeManager")->AddComponent<GameNoticeManager>();
    // Keeps a rank-up popup made from its template for whoever shows one off the screen stack.
    add("PlayerRankupControllerLoader")->AddComponent<PlayerRankupControllerLoader>();
    // The player's mail, kept for the run.
    add("MailManager")->AddComponent<MailManager>();
    // The device's push token and the support service's pushed messages.
    add("PushMessagingManager")->AddComponent<PushMessagingManager>();
    // The native side's links, ahead of the deep-link walker that takes them.
    add("OrvPlatform")->AddComponent<Orv::OrvPlatform>();
    // The object the Java side answers its HTTP requests on, by method name.
    add("OrvAndroidPlugin")->AddComponent<OrvAndroidPlugin>();
    add("DeepLinkManager")->AddComponent<DeepLinkManager>();
    // The tutorial runs its steps every frame and shows them on its panel, above the screens.
    add("TutorialController")->AddComponent<TutorialController>();
    // The narratives of quests and of the tutorial, with the story functions and the seen record.
    add("NarrativeController")->AddComponent<NarrativeController>();
    add("PopupTipsController")->AddComponent<PopupTipsController>();
    // The music: no placeholder piece; it ducks under the karts' peel-out at a race's start.
    auto* music = add("MusicController")->AddComponent<OrvCore::ZUMusicController>();
    music->PlayPlaceHolderMusic = false;
    music->enableDucking = true;
    OrvCore::DuckInfo peelOut;
    peelOut.sound = Engine::AudioClip::Named("Kart/EnginePeelOut");
    music->duckSounds = {peelOut};
    // The sound effects: the standard clips (set on waking) and the XP bar's loop.
    auto* sounds = add("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    sounds->ExpLoopSound = Engine::AudioClip::Named("UI_XP_Loop");
    sounds->FrontEndSoundList = {sounds->clickSound1, sounds->clickSound2, sounds->ErrorSound};
    // The device's marks of new skins, kept for the run.
    add("NewSkinsStackManager")->AddComponent<NewSkinsStackManager>();
    // The art tables every screen, tile and board shares, fixed for the run.
    SharedSpritesLayout::Build(root->transform());
    // The tutorial's panel, made from its template on first use and drawn by the popups' camera.
    auto* tutorialPanels = add("TutorialPopupLoader")->AddComponent<TutorialPopupLoader>();
    tutorialPanels->TutorialCameraFromScene.Reset(popupCamera);
}

// A scene opened before any persistent root has woken (the first scene of a run is not the boot
// scene) goes back to the boot scene, where the run's managers are made.
void BackToBootWithoutRoot() {
    Engine::GameObject::Create("StartScene")->AddComponent<OrvCore::StartScene>()->sceneIndex =
        Engine::SceneManager::GetBuildIndexByName("AssetLoaderScene");
}

} // namespace

void RegisterScenes() {
    using Engine::SceneManager::RegisterScene;
    RegisterScene("AssetLoaderScene", [](Engine::Scene&) {
        BuildPersistentManagers();
        AssetLoaderScene::Build("StartUpScene");
    });
    RegisterScene("StartUpScene", [](Engine::Scene&) {
        BackToBootWithoutRoot();
        Engine::GameObject::Create("StartupSceneController")->AddComponent<OrvCore::StartupSceneController>();
        // The version and user id panel that stays up until the front end.
        LoadingAnimPanelController::Build();
    });
    // The start-up session and its connect screen.
    RegisterScene("ConnectScene", [](Engine::Scene& scene) {
        BackToBootWithoutRoot();
        ConnectScreenController::BuildScene(scene);
    });
    RegisterScene("LoadingScreen", [](Engine::Scene&) {
        BackToBootWithoutRoot();
        auto* camera = Engine::GameObject::Create("LoadingCamera")->AddComponent<Engine::Camera>();
        auto* screen = Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>();
        screen->LoadingCamera.Reset(camera);
        TiledLoadingScreenAdjuster* tiles = TiledLoadingScreenAdjuster::BuildBackground();
        // Over the tiles, the picture of the front end that is loading, once its texture is there.
        Engine::GameObject* picture = ScreenLayout::Fill("LoadingBackground", tiles->transform());
        picture->AddComponent<Engine::RawImage>()->raycastTarget = false;
        picture->AddComponent<SetLoadingBGScript>()->backgroundTextureResourceName =
            "UI/Backgrounds/FrontEnd";
    });
    Engine::Resources::RegisterTemplate(LoadingScreenController::kLogoPanelPath,
                                        &LoadingScreenController::BuildLogoPanel);
    Engine::Resources::RegisterTemplate(SlideShowController::kTemplatePath, &SlideShowController::BuildPanel);
    // The front end: the home's menus over the main-menu root.
    // With the home-screen race on, a background race runs behind them.
    RegisterScene("FrontEndScene", [](Engine::Scene&) {
        BackToBootWithoutRoot();
        RosterWorldViewZU::Build();
        SharedSpritesHolderZU::Build();
        // The superstar's own stand behind the roster screens, beside the racers' kart stand.
        RosterWorldController::Build();
        // The roster stand's costume driver, parent of its uniform objects and lettering stages.
        Engine::GameObject::Create("CostumeController")
            ->AddComponent<CostumeControllerRoster>()
            ->RenderSpaceBase.Reset(UniformRenderSpace::StageTemplate());
        Engine::GameObject::Create("EvoSequenceController")->AddComponent<EvoSequenceController>();
        // The camera the front end's screens bind to and convert screen points through, ahead of
        // the screens the front end opens.
        FrontEndUICameraFit::Build();
        FrontEndLayouts::BuildFrontEnd();
        // Marks the scene as the front end's map while it is loaded.
        Engine::GameObject::Create("FrontEndMapController")->AddComponent<FrontEndMapController>();
        // The shared background under the screens and the curtain over them, gone with the scene.
        GlobalBGScreenFadeController::Build();
        ScreenFadeController::Build();
        // The feud's state runs while the front end does; the battle scene leaves it alone.
        Engine::GameObject::Create("FactionFeudManager")->AddComponent<FactionFeudManagerHost>();
        BattleGameZU::BuildFrontEndRace();
    });
    // The city on the home, loaded over the front end while the city is on.
    RegisterScene(CityView::kSceneName, [](Engine::Scene&) { CityView::BuildScene(); });
    // A collapse level asked for by the mode step, a basketball match, else the race.
    RegisterScene("BattleScene", [](Engine::Scene&) {
        BackToBootWithoutRoot();
        // The match's game controller, which the scene flow asks to let its characters go when
        // the front end loads.
        Engine::GameObject::Create("QFGame")->AddComponent<QFGame>();
        // The match's own curtain: its camera cuts and the way back to the front end fade through it.
        ScreenFadeController::Build();
        if (GXProto::GXGame::RequestedLevel()) {
            GXProto::GXGame::BuildLevelScene();
        } else if (BasketballMode::IsBasketballMatch()) {
            BasketballMode::BuildScene();
        } else {
            BattleGameZU::BuildScene();
        }
    });
    // A developer classic match asked for by the mode step.
    RegisterScene(ClassicBattleGame::kSceneName, [](Engine::Scene&) { ClassicBattleGame::BuildScene(); });
    RegisterScene("AppReloadScene", [](Engine::Scene&) {
        Engine::GameObject::Create("DestroyAndReload")->AddComponent<OrvCore::DestroyAndReload>();
    });
    // The developer's viewers, opened over the front end from the developer menu.
    if (DevTools::IsDeveloperRun()) {
        ViewerScenes::Register();
    }
}

} // namespace QuillfenApp
