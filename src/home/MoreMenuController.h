// The settings menu "frontEnd_more_menu": the two volumes, the player's id and name, the version,
// the game-service and social sign-in buttons, the age question, player support, the privacy and
// terms pages, the lowered frame rate, re-enabling dismissed warnings, and the ways to the daily
// reward, blocked users, credits, power options, language and notification screens.
#pragma once
#include <functional>
#include <string>

#include "content/audio/VolumeSettings.h"
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class GameObject;
class Slider;
class TextLabel;
} // namespace Engine

class MoreMenuController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_more_menu";
    static constexpr const char* kTemplatePath = "UI/Popups/MoreMenu";
    static void RegisterTemplate();

    // ---- set on the template ----
    Engine::AudioMixer* masterMixer = nullptr;
    Engine::Ref<Engine::TextLabel> UserId, UserName, mVersionNo;
    Engine::Ref<Engine::Button> facebookLoginButton, facebookLogoutButton, googlePlayLoginButton;
    Engine::Ref<Engine::Button> achievementsButton;
    Engine::Ref<Engine::TextLabel> googlePlayLabel;
    Engine::Ref<Engine::Button> switchLanguageButton, powerOptionButton, ageGateButton;
    Engine::Ref<Engine::GameObject> helpNotificationCountBadge;
    Engine::Ref<Engine::TextLabel> helpNotificationCountBadgeLabel;
    Engine::Ref<Engine::GameObject> showWarningButtonObj;
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::Slider> mSliderMusic, mSliderSFX;
    Engine::Ref<Engine::GameObject> limitFrameRateCheckMark;

    // ---- state ----
    VolumeSettings volumes;
    bool mNameSet = false;
    // The game-service button's look: Positive (4) signed out, Negative (5) signed in.
    int googlePlayBackground = 4;

    // The social account's link and unlink; the platform services fill them. The unlink reports
    // whether the server took it.
    static inline std::function<void()> linkAccount;
    static inline std::function<void(std::function<void(bool)>)> unlinkAccount;
    // The social login the buttons reflect (the social manager's unless replaced).
    static inline std::function<bool()> socialLoggedIn;

    void Setup() override {}
    void Start() override;
    void Update() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void CloseScreen() override;
    void Back() override;

    void MenuShowFunc();
    void MenuHideFunc() { SaveVolumeSettings(); }
    void OnClickBack() { SaveVolumeSettings(); }
    void SetSfxVolume(float level);
    void SetMusicVolume(float level);
    void SaveVolumeSettings();
    void UpdateUserInfo();
    void UpdateGooglePlayButton();
    void SetHelpNotificationCount(int count);
    void OnHelpNotificationCountReceived(int count) { SetHelpNotificationCount(count); }

    void OnGPLoginClicked();
    void OnAchievementButtonClicked();
    void OnFacebookLoginButtonClicked();
    void OnFacebookLogoutButtonClicked();
    void OnLogoutConfirmed();
    void OnAgeGateButtonClicked();
    void OnHelpButtonClicked();
    void OnPrivacyPolicyClick();
    void OnTOSClick();
    void OnFrameRateClick();
    void OnEnableWarningsClick();
    void OnClickNotifications();
    void OnClickDailyReward();
    void OnBlockedUsersClicked();
    void OnCreditsButtonClicked();
    void OnPowerOptionButtonClicked();
    void OnLanguageButtonClicked();
    // Hides the bottom menu's settings panel, then calls back (at once without one).
    void PlayHideTween(std::function<void()> callback);

private:
    void HideThenPush(const std::string& screen, int menuType);
};
