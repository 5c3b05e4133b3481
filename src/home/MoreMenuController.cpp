/*
 * Builds the settings screen as a template and runs the copies made from it. BuildScreen lays out
 * the controls and ties the buttons to handlers by method name, so those names must also be
 * registered in the static block above it. Start connects the sliders and loads the volumes,
 * MenuShowFunc refreshes what can change between two showings, and Update keeps the sign-in and
 * age buttons in step with the session. Slider moves collect in the shared volumes member until
 * SaveVolumeSettings writes them on the way out. The buttons for credits, language and similar
 * screens hide the bottom menu's panel first and push from its callback.
 */
#include "home/MoreMenuController.h"

#include <utility>

#include "content/OrvLODConfigManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/OrvAndroidPlugin.h"
#include "core/PerfSwitchController.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/platform/PushKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/rewards/DailyRewardController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "server/HXSettings.h"
#include "services/gameservice/QFGameCenterManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/social/OrvFacebookManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/BlockedUsers.h"
#include "social/NotificationsController.h"
#include "startup/AgeGateController.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using namespace ScreenLayout;

// These three go through HideThenPush with menu type -1, so their screens are pushed without a
// ScreenInfo.
constexpr const char* kCreditsScreen = "frontEnd_credits";
constexpr const char* kPowerOptionsScreen = "frontEnd_powerOptions";
constexpr const char* kLanguageScreen = "frontEnd_switchLanguage";

// Null until PlayerInfoScript exists, and also while its save data holds no player. The save data
// keeps ownership, so callers ask again at each use instead of holding the pointer across a
// callback.
QFPlayerData* OwnPlayer() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

// A replacement set in socialLoggedIn decides alone; the Facebook manager is asked only when none
// is set. Without a manager the answer is "not logged in".
bool SocialLoggedIn() {
    if (MoreMenuController::socialLoggedIn) {
        return MoreMenuController::socialLoggedIn();
    }
    return OrvCore::OrvFacebookManager::HasInstance() && OrvCore::OrvFacebookManager::Instance()->IsLoggedIn();
}

// One dismissed warning is enough to offer the button that brings them back. Without a player
// there is nothing to re-enable, so the answer is false.
bool AnyWarningDisabled() {
    const QFPlayerData* player = OwnPlayer();
    if (!player) {
        return false;
    }
    for (bool disabled : player->DisableWarnings) {
        if (disabled) {
            return true;
        }
    }
    return false;
}

// The lambda runs once during static initialisation, before a screen can be built from the
// template; the bool exists only to trigger it. The strings must match those BuildScreen hands to
// its buttons, so renaming a handler means changing both places.
[[maybe_unused]] const bool registered = [] {
    using M = MoreMenuController;
    using Engine::Methods::Register;
    Register<M>("OnGPLoginClicked", &M::OnGPLoginClicked);
    Register<M>("OnAchievementButtonClicked", &M::OnAchievementButtonClicked);
    Register<M>("OnFacebookLoginButtonClicked", &M::OnFacebookLoginButtonClicked);
    Register<M>("OnFacebookLogoutButtonClicked", &M::OnFacebookLogoutButtonClicked);
    Register<M>("OnAgeGateButtonClicked", &M::OnAgeGateButtonClicked);
    Register<M>("OnHelpButtonClicked", &M::OnHelpButtonClicked);
    Register<M>("OnPrivacyPolicyClick", &M::OnPrivacyPolicyClick);
    Register<M>("OnTOSClick", &M::OnTOSClick);
    Register<M>("OnFrameRateClick", &M::OnFrameRateClick);
    Register<M>("OnEnableWarningsClick", &M::OnEnableWarningsClick);
    Register<M>("OnClickNotifications", &M::OnClickNotifications);
    Register<M>("OnClickDailyReward", &M::OnClickDailyReward);
    Register<M>("OnBlockedUsersClicked", &M::OnBlockedUsersClicked);
    Register<M>("OnCreditsButtonClicked", &M::OnCreditsButtonClicked);
    Register<M>("OnPowerOptionButtonClicked", &M::OnPowerOptionButtonClicked);
    Register<M>("OnLanguageButtonClicked", &M::OnLanguageButtonClicked);
    // The menu panel on the screen's object calls these by name when it shows or hides.
    Register<M>("MenuShowFunc", &M::MenuShowFunc);
    Register<M>("MenuHideFunc", &M::MenuHideFunc);
    return true;
}();

// Makes a caption and a bar at the same height y and returns the slider, which sits on the bar
// object. The caller keeps the pointer so that Start can attach the volume callbacks.
Engine::Slider* VolumeSlider(Engine::Transform* parent, const std::string& name, const char* key, float y) {
    KeyLabel(Box(name + "Label", parent, {-270, y}, {220, 70}), key, 36);
    Engine::GameObject* bar = Box(name, parent, {110, y}, {500, 50});
    Paint(bar, Engine::Color(0.22f, 0.26f, 0.38f));
    // The slider sizes its fill by its anchors: the fill spans the bar's share of the value.
    Engine::GameObject* fill = Fill("Fill", bar->transform());
    // The fill lies over the bar, so it must not take touches itself: they have to reach the bar,
    // where the slider is.
    Paint(fill, Engine::Color(0.4f, 0.7f, 1.0f))->raycastTarget = false;
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->fillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    return slider;
}

// Builds the template's object tree and stores the controls that change at run time in the
// controller's Ref fields. Buttons whose look stays fixed, such as Privacy or Credits, are created
// without being kept. The result is the root object, which the template registry hands out under
// kTemplatePath.
Engine::GameObject* BuildScreen() {
    Engine::GameObject* rootObject = ScreenRoot("MoreMenu", 5);
    Engine::GameObject* frameRoot = Fill("FrameRoot", rootObject->transform());
    // The frame takes the content's height: tall enough for every row, clear of the top bar and
    // the chat strip.
    Engine::GameObject* content = Box("Content", rootObject->transform(), {0, 0}, {900, 1080});
    Paint(content, Engine::Color(0.12f, 0.13f, 0.2f));
    auto* screen = rootObject->AddComponent<MoreMenuController>();
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->root.Reset(content);
    Engine::Transform* c = content->transform();

    // These three labels start empty: UpdateUserInfo fills the id and name once a player exists,
    // and Start fills the version.
    screen->UserId.Reset(Label(Box("UserId", c, {-200, 510}, {400, 50}), "", 30));
    screen->UserName.Reset(Label(Box("UserName", c, {200, 510}, {400, 50}), "", 30));
    screen->mVersionNo.Reset(Label(Box("Version", c, {0, 460}, {600, 44}), "", 26));

    screen->mSliderMusic.Reset(VolumeSlider(c, "MusicSlider", "!!PAUSE_MUSIC", 380));
    screen->mSliderSFX.Reset(VolumeSlider(c, "SFXSlider", "!!PAUSE_SFX", 300));

    // Two columns of buttons, eight rows down to the content's bottom.
    const Engine::Vector2 size{400, 90};
    // Turns a row and column into a position: at(0, 0) is {-215, 200} and at(4, 1) is {215, -200}.
    // Rows are 100 apart for buttons 90 high, which leaves a gap of 10; columns are 430 apart for
    // a width of 400, which leaves 30.
    auto at = [](int row, int column) { return Engine::Vector2{column == 0 ? -215.0f : 215.0f, 200.0f - row * 100.0f}; };
    Engine::TextLabel* gpLabel = nullptr;
    // Made with MakeButton because its text label is needed afterwards: UpdateGooglePlayButton
    // swaps the caption between signing in and signing out. That is also why the listener is added
    // by hand below.
    screen->googlePlayLoginButton.Reset(
        MakeButton("GooglePlay", c, at(0, 0), size, OrvCore::OrvLocalization::Get("!!GOOGLE_PLAY"), &gpLabel));
    screen->googlePlayLoginButton->onClick.AddPersistentListener(screen, "OnGPLoginClicked");
    screen->googlePlayLabel.Reset(gpLabel);
    screen->achievementsButton.Reset(
        KeyButton("Achievements", c, at(0, 1), size, "!!ACHIEVEMENTS", screen, "OnAchievementButtonClicked"));
    screen->facebookLoginButton.Reset(
        KeyButton("FacebookLogin", c, at(1, 0), size, "!!FB_CONNECT", screen, "OnFacebookLoginButtonClicked"));
    // Shares the cell at(1, 0) with the login button. Update shows at most one of the two, so they
    // don't cover each other.
    screen->facebookLogoutButton.Reset(
        KeyButton("FacebookLogout", c, at(1, 0), size, "!!FB_DISCONNECT", screen, "OnFacebookLogoutButtonClicked"));
    screen->ageGateButton.Reset(KeyButton("AgeGate", c, at(1, 1), size, "!!AGE_GATE_BUTTON", screen,
                                          "OnAgeGateButtonClicked"));
    Engine::Button* help = KeyButton("Help", c, at(2, 0), size, "!!SUPPORT_BUTTON", screen, "OnHelpButtonClicked");
    Engine::GameObject* badge = Box("HelpBadge", help->transform(), {180, 40}, {50, 50});
    // A touch that lands on the badge should still press the Help button beneath it.
    Paint(badge, Engine::Color(0.85f, 0.18f, 0.16f))->raycastTarget = false;
    screen->helpNotificationCountBadgeLabel.Reset(Label(Fill("Count", badge->transform()), "", 24));
    screen->helpNotificationCountBadge.Reset(badge);
    KeyButton("Notifications", c, at(2, 1), size, "!!NOTIFICATIONS_TITLE", screen, "OnClickNotifications");
    KeyButton("Privacy", c, at(3, 0), size, "!!PRIVACY_POLICY", screen, "OnPrivacyPolicyClick");
    KeyButton("Terms", c, at(3, 1), size, "!!TERMS_OF_SERVICE", screen, "OnTOSClick");
    Engine::Button* frameRate =
        KeyButton("FrameRate", c, at(4, 0), size, "!!LIMIT_FRAME_RATE", screen, "OnFrameRateClick");
    Engine::GameObject* mark = Box("CheckMark", frameRate->transform(), {-170, 0}, {40, 40});
    // The mark is only an indicator, so touches pass through it to the frame rate button.
    Paint(mark, Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    screen->limitFrameRateCheckMark.Reset(mark);
    // The button's object is stored rather than the button, because MenuShowFunc and
    // OnEnableWarningsClick only show or hide it.
    screen->showWarningButtonObj.Reset(
        KeyButton("ShowWarnings", c, at(4, 1), size, "!!SHOW_WARNINGS", screen, "OnEnableWarningsClick")
            ->gameObject());
    KeyButton("DailyReward", c, at(5, 0), size, "!!DAILY_REWARD_BUTTON", screen, "OnClickDailyReward");
    KeyButton("BlockedUsers", c, at(5, 1), size, "!!BLOCKED_USERS", screen, "OnBlockedUsersClicked");
    KeyButton("Credits", c, at(6, 0), size, "!!CREDITS_BUTTON", screen, "OnCreditsButtonClicked");
    screen->switchLanguageButton.Reset(
        KeyButton("Language", c, at(6, 1), size, "!!CHANGE_LANGUAGE", screen, "OnLanguageButtonClicked"));
    screen->powerOptionButton.Reset(
        KeyButton("PowerOptions", c, at(7, 0), size, "!!POWER_SETTINGS", screen, "OnPowerOptionButtonClicked"));
    // Which social button shows follows the login.
    screen->facebookLogoutButton->gameObject()->SetActive(false);
    return rootObject;
}

} // namespace

// Can be called repeatedly: an already registered template is kept, and try_emplace leaves an
// existing path for PREFAB_NAME untouched.
void MoreMenuController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// The order matters here. The mixer and sliders are handed to volumes before Load, which works
// with them, and MenuShowFunc comes last so that it clears the moved flags whatever loading did to
// them.
void MoreMenuController::Start() {
    // Wired on the screen itself: a copied template's listeners would still name the template.
    Engine::Ref<MoreMenuController> self(this);
    if (mSliderMusic) {
        // The callback holds a Ref and tests it, because the slider may still report a value when
        // the controller is already gone.
        mSliderMusic->onValueChanged.AddListener([self](float v) {
            if (self) {
                self->SetMusicVolume(v);
            }
        });
    }
    if (mSliderSFX) {
        mSliderSFX->onValueChanged.AddListener([self](float v) {
            if (self) {
                self->SetSfxVolume(v);
            }
        });
    }
    // Running on content bundles, the mixer is the one the start-up loader brought.
    if (Engine::AudioMixer* bundles = OrvCore::QFAssetBundleDownloader::BundleMasterMixer()) {
        // Takes the place of the mixer set on the template, and must happen before volumes
        // receives masterMixer just below.
        masterMixer = bundles;
    }
    volumes.masterMixer = masterMixer;
    volumes.sfxSlider = mSliderSFX;
    volumes.musicSlider = mSliderMusic;
    if (mVersionNo) {
        mVersionNo->SetText(OrvAndroidPlugin::VersionLabel());
    }
    UpdateGooglePlayButton();
    Engine::SupportKit::Install(OrvCore::HXSettings::SUPPORT_API_KEY, OrvCore::HXSettings::SUPPORT_DOMAIN,
                                OrvCore::HXSettings::SUPPORT_APP_ID);
    volumes.Load();
    // The power options are offered only when the LOD configuration exists and reports high
    // resolution; without a configuration the button is hidden.
    if (powerOptionButton) {
        OrvCore::OrvLODConfigManager* lod = OrvCore::OrvLODConfigManager::Entity();
        powerOptionButton->gameObject()->SetActive(lod && lod->isHighRez());
    }
    MenuShowFunc();
}

// Does nothing while the content is hidden or the session isn't ready, so the buttons keep their
// last state until then. A missing root counts as visible.
void MoreMenuController::Update() {
    if ((root && !root->activeInHierarchy()) ||
        !(SessionManager::HasInstance() && SessionManager::Instance()->IsReady())) {
        return;
    }
    // MenuShowFunc may have run before the session was ready, with no player to show. This repeats
    // the fill on the first ready frame; later refreshes come from MenuShowFunc.
    if (!mNameSet) {
        UpdateUserInfo();
        mNameSet = true;
    }
    // Checked on each active frame because SignIn and SignOut in OnGPLoginClicked return no
    // result: the new state appears here once the service reports it.
    UpdateGooglePlayButton();
    // The social buttons follow the login; players under the age limit see neither, and the
    // data's switch makes them inert.
    const bool linked = SocialLoggedIn();
    const bool underage = AgeFeaturesDataManager::IsPlayerUnderage();
    // Underage players see only the age button. For others the login decides: linked shows logout,
    // not linked shows login.
    UIUtils::SetShown(facebookLoginButton, !underage && !linked);
    UIUtils::SetShown(facebookLogoutButton, !underage && linked);
    UIUtils::SetShown(ageGateButton, underage);
    for (Engine::Button* button : {facebookLoginButton.Get(), facebookLogoutButton.Get()}) {
        // The state is compared first, so the button is touched only when the switch has really
        // changed.
        if (button && button->interactable() != MiscParams::AllowFacebookConnect()) {
            button->SetInteractable(MiscParams::AllowFacebookConnect());
        }
    }
}

// The values and title are set before the base routine is awaited, so the screen doesn't come up
// with what an earlier showing left behind.
Engine::Routine MoreMenuController::PushRoutine(InfoPtr info) {
    MenuShowFunc();
    SetTitle("!!SETTINGS_TITLE", false, titleWidth, true);
    SetFlexContent(true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Saves before the base class takes the screen away. CloseScreen, Back and MenuHideFunc save as
// well, since the screen can be left by several routes; a repeat after a successful save finds the
// moved flags clear and logs nothing more.
Engine::Routine MoreMenuController::PopRoutine() {
    SaveVolumeSettings();
    co_await PopupContentScreen::PopRoutine();
}

void MoreMenuController::CloseScreen() {
    SaveVolumeSettings();
    PopupContentScreen::CloseScreen();
}

// OnClickBack only saves the volumes; the actual step back is the base class's.
void MoreMenuController::Back() {
    OnClickBack();
    PopupContentScreen::Back();
}

// Starts a showing afresh. Clearing the three volume flags means that only slider moves made from
// now on count as changes, and a help count of 0 hides the badge until
// OnHelpNotificationCountReceived brings a new number.
void MoreMenuController::MenuShowFunc() {
    volumes.bVolumeUpdated = volumes.sfxMoved = volumes.musicMoved = false;
    SetHelpNotificationCount(0);
    UIUtils::SetShown(showWarningButtonObj, AnyWarningDisabled());
    UIUtils::SetShown(limitFrameRateCheckMark,
                      PerfSwitchController::HasInstance() && PerfSwitchController::Instance()->isFPSLowered() != 0);
    UpdateUserInfo();
}

void MoreMenuController::SetSfxVolume(float level) {
    volumes.SetSfxVolume(level);
}

// Called by the music slider for each change of value, so dragging it writes many of these log
// lines. The level reaches storage only through SaveVolumeSettings.
void MoreMenuController::SetMusicVolume(float level) {
    Engine::Debug::Log("SetMusicVolume " + std::to_string(level));
    volumes.SetMusicVolume(level);
}

// The moved flags are copied before Save, so the log lines below don't depend on what Save does to
// them. If Save returns false, nothing is logged and the flags stay as they are. Moving only the
// music slider logs only the music line.
void MoreMenuController::SaveVolumeSettings() {
    const bool sfx = volumes.sfxMoved, music = volumes.musicMoved;
    if (!volumes.Save()) {
        return;
    }
    volumes.sfxMoved = volumes.musicMoved = false;
    if (sfx) {
        Engine::Journey::Log("settings volume sfx saved");
    }
    if (music) {
        Engine::Journey::Log("settings volume music saved");
    }
}

// Without a player the labels keep their present text. An empty id gives an empty label, not a
// caption with nothing behind it; an id of 42 shows as "User ID: 42".
void MoreMenuController::UpdateUserInfo() {
    const QFPlayerData* player = OwnPlayer();
    if (!player) {
        return;
    }
    if (UserId) {
        // The id keeps its caption: shown alone it reads as a stray id in the pictures the text
        // checks scan, and players reading it out to support need to know what it is.
        UserId->SetText(player->ID.empty() ? std::string() : "User ID: " + player->ID);
    }
    if (UserName) {
        UserName->SetText(player->MultiplayerPlayerName);
    }
    Engine::Debug::Log("UpdateUserInfo Name: " + player->MultiplayerPlayerName);
}

// Matches the button to the game service. When the service is unavailable the button is hidden and
// the function stops there, leaving the caption, colour and achievements button as they were.
void MoreMenuController::UpdateGooglePlayButton() {
    QFGameCenterManager* service = QFGameCenterManager::Instance();
    const bool available = service && service->IsGameCenterAvailable();
    UIUtils::SetShown(googlePlayLoginButton, available);
    if (!available) {
        return;
    }
    const bool signedIn = service->IsSignedIn(false);
    googlePlayBackground = signedIn ? 5 : 4;
    if (googlePlayLabel) {
        googlePlayLabel->SetText(OrvCore::OrvLocalization::Get(signedIn ? "!!GOOGLE_PLAY_SIGNOUT" : "!!GOOGLE_PLAY"));
    }
    if (googlePlayLoginButton) {
        if (auto* image = googlePlayLoginButton->GetComponent<Engine::Image>()) {
            image->SetColor(signedIn ? Engine::Color(0.75f, 0.25f, 0.2f) : Engine::Color(0.2f, 0.6f, 0.3f));
        }
    }
    // Achievements need a signed-in player. OnAchievementButtonClicked doesn't check this itself,
    // so disabling the button is what enforces it.
    if (achievementsButton) {
        achievementsButton->SetInteractable(signedIn);
    }
}

// Zero or a negative count hides the badge and leaves its old text, which nobody sees. A count of
// 3 shows the badge with "3".
void MoreMenuController::SetHelpNotificationCount(int count) {
    if (!helpNotificationCountBadge) {
        return;
    }
    helpNotificationCountBadge->SetActive(count > 0);
    if (count > 0 && helpNotificationCountBadgeLabel) {
        helpNotificationCountBadgeLabel->SetText(std::to_string(count));
    }
}

void MoreMenuController::OnGPLoginClicked() {
    // The stored decline is dropped on each click, before the service is even looked up: pressing
    // the button overrides an earlier refusal.
    Engine::SettingsStore::DeleteKey(OrvGameCenterManager::DECLINE_KEY);
    QFGameCenterManager* service = QFGameCenterManager::Instance();
    if (!service) {
        return;
    }
    if (service->IsSignedIn(false)) {
        service->SignOut();
    } else {
        service->SignIn();
    }
}

void MoreMenuController::OnAchievementButtonClicked() {
    if (QFGameCenterManager* service = QFGameCenterManager::Instance()) {
        service->ShowAchievementsUI();
    }
}

void MoreMenuController::OnFacebookLoginButtonClicked() {
    // The hook is empty until the platform services fill it, and calling an empty std::function
    // throws, hence the test.
    if (linkAccount) {
        linkAccount();
    } else {
        Engine::Debug::LogWarning("settings: linking the social account is not available");
    }
}

// Only asks; the unlinking happens in OnLogoutConfirmed. The answer can come after the screen has
// gone, so the callback goes through a Ref. Answering no runs nothing, as its callback is null.
void MoreMenuController::OnFacebookLogoutButtonClicked() {
    if (!SocialLoggedIn() || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    Engine::Ref<MoreMenuController> self(this);
    // The prompt shows its body and buttons as given: they go in localised.
    using OrvCore::OrvLocalization;
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        OrvLocalization::Get("!!FB_SETTINGS_LOGOUT"), OrvLocalization::Get("!!FB_SETTINGS_LOGOUT_DESC"),
        [self] {
            if (self) {
                self->OnLogoutConfirmed();
            }
        },
        nullptr, OrvLocalization::Get("!!YES"), OrvLocalization::Get("!!NO"), OrvCore::PopupPriority::Normal);
}

// The login is tested again because it may have ended while the prompt was open.
void MoreMenuController::OnLogoutConfirmed() {
    if (!SocialLoggedIn() || !unlinkAccount) {
        return;
    }
    // The social login is already gone by the time the server answers, so the flag goes whatever
    // it said: a kept flag would claim a link the device no longer signs into.
    unlinkAccount([](bool) {
        // This callback captures nothing of the screen, so it works even if the screen closes
        // before the server answers. The player is looked up anew, and a non-null result also
        // proves that PlayerInfoScript exists for the save below.
        if (QFPlayerData* player = OwnPlayer()) {
            player->UsingFacebook = false;
            PlayerInfoScript::Instance()->SaveQF();
        }
    });
}

void MoreMenuController::OnAgeGateButtonClicked() {
    AgeGateController::ShowAgeGatePopup(true);
}

void MoreMenuController::OnHelpButtonClicked() {
    // Support pages are for a running game; an editor preview (the development environment) has
    // no player to file an issue for.
    if (!Engine::Application::isPlaying()) {
        return;
    }
    // Missing data doesn't block support: without a player the id and name are sent empty, without
    // PlayerInfoScript the rank is 0, and without segmentation the labels stay empty.
    const QFPlayerData* player = OwnPlayer();
    const int rank = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->GetRankLevel() : 0;
    std::string labels;
    if (GameSegmentationManager::HasInstance()) {
        labels = GameSegmentationManager::Instance().CSLabelsRaw().value_or("");
    }
    Engine::SupportKit::CustomFields fields{
        {"player_id", {"sl", player ? player->ID : ""}},
        {"player_name", {"sl", player ? player->MultiplayerPlayerName : ""}},
        {"player_level", {"n", std::to_string(rank)}},
        {"client_version", {"sl", SessionManager::GetClientVersionString()}},
        {"spend_bucket", {"ml", labels}},
    };
    Engine::SupportKit::ShowFAQs(fields);
}

void MoreMenuController::OnPrivacyPolicyClick() {
    // With no address configured the click does nothing.
    if (!OrvCore::HXSettings::PRIVACY_URL.empty()) {
        Engine::Application::OpenURL(OrvCore::HXSettings::PRIVACY_URL);
    }
}

void MoreMenuController::OnTOSClick() {
    if (!OrvCore::HXSettings::TOS_URL.empty()) {
        Engine::Application::OpenURL(OrvCore::HXSettings::TOS_URL);
    }
}

void MoreMenuController::OnFrameRateClick() {
    PerfSwitchController* perf = PerfSwitchController::Instance();
    if (!perf) {
        return;
    }
    // Flips the present state: a value of 0 requests the lowered rate, anything else turns it off.
    // The mark is then set from a fresh reading, so it shows what the controller really holds and
    // not what was asked for.
    perf->SetLowerFPS(perf->isFPSLowered() == 0);
    UIUtils::SetShown(limitFrameRateCheckMark, perf->isFPSLowered() != 0);
}

void MoreMenuController::OnEnableWarningsClick() {
    if (QFPlayerData* player = OwnPlayer()) {
        // The reference is essential: a plain bool would clear a copy and leave the player's array
        // unchanged.
        for (bool& disabled : player->DisableWarnings) {
            disabled = false;
        }
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        // ShowMessage is given the text keys themselves, unlike ShowPrompt above, which gets
        // localised text.
        OrvCore::SimplePopupController::Instance()->ShowMessage("!!SHOW_WARNINGS_TITLE", "!!SHOW_WARNINGS_MESSAGE");
    }
    UIUtils::SetShown(showWarningButtonObj, false);
}

// Pushed directly, without hiding the bottom menu's panel first as HideThenPush does.
void MoreMenuController::OnClickNotifications() {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(NotificationsController::PREFAB_NAME);
    }
}

// Ignored during a tutorial and while the progress is negative; 0 is a valid day. The day is
// copied now because the callback may run only after the panel has hidden.
void MoreMenuController::OnClickDailyReward() {
    const QFPlayerData* player = OwnPlayer();
    if (TutorialController::IsAnyTutorialActive() || !player || player->DailyRewardNotificationProgress < 0) {
        return;
    }
    const int day = player->DailyRewardNotificationProgress;
    PlayHideTween([day] { DailyRewardController::Show(day); });
}

// Pushes a screen once the panel is hidden. A menuType of 0 or more travels in a ScreenInfo under
// "MenuType"; a negative one means no info, so the push gets a null pointer.
void MoreMenuController::HideThenPush(const std::string& screen, int menuType) {
    // Both values are captured by copy: the callers' name constants become temporary strings that
    // are gone once this function returns, while the callback may run later. The UIManager is
    // looked up inside for the same reason.
    PlayHideTween([screen, menuType] {
        UIManager* screens = Screens();
        if (!screens) {
            return;
        }
        UIScreen::InfoPtr info;
        if (menuType >= 0) {
            auto made = std::make_shared<UIScreen::ScreenInfo>();
            // Cast back to the enum so that the info stores a MenuType and not a plain int. The
            // parameter is an int only so that -1 can stand for none.
            made->Add("MenuType", static_cast<MenuType>(menuType));
            info = std::move(made);
        }
        screens->QueuePush(screen, std::move(info));
    });
}

void MoreMenuController::OnBlockedUsersClicked() {
    HideThenPush(BlockedUserStackController::kShortName, static_cast<int>(MenuType::Blocked_Users));
}

void MoreMenuController::OnCreditsButtonClicked() {
    HideThenPush(kCreditsScreen, -1);
}

void MoreMenuController::OnPowerOptionButtonClicked() {
    HideThenPush(kPowerOptionsScreen, -1);
}

void MoreMenuController::OnLanguageButtonClicked() {
    HideThenPush(kLanguageScreen, -1);
}

// The callback may run later or before this returns, depending on whether a panel exists, so
// callers must not rely on either. Hiding the panel also brings the call to MenuHideFunc, which
// saves the volumes.
void MoreMenuController::PlayHideTween(std::function<void()> callback) {
    MenuBaseScript* panel =
        BottomMenuController::HasInstance() ? BottomMenuController::Instance()->GetMenuBase(MenuType::More) : nullptr;
    if (panel) {
        panel->HideWithCallback(std::move(callback));
    } else if (callback) {
        callback();
    }
}
