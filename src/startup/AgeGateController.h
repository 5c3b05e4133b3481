// The age question "frontEnd_ageGate" and its two other modes (the privacy advisory and the
// targeted-ads consent). The age comes from a slider; its answer sets the device's age flags,
// which keep adverts and social login away from minors, starts the ads manager and, on the first
// run, goes on to the first race. The consent mode stores the player's answer to targeted ads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class RectTransform;
class Image;
class Slider;
class Sprite;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}
class HyperlinkController;
class UITweenController;

class AgeGateController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_ageGate";
    static constexpr const char* infoMode = "ageGateMode";
    static constexpr const char* infoShowCloseButton = "showCloseButton";
    // The age the prompt names when the segment's gate is not a usable age.
    static constexpr int kDefaultPromptAge = 16;

    enum class AgeGateMode { AgeEntry = 0, PrivacyPolicyAdvisory = 1, ConsentTargetedAds = 2 };

    // Queue the screen: the age question (the tutorial's step without a close button, the more
    // menu with one), the advisory and the consent.
    static void ShowAgeGatePopup(bool showCloseButton);
    static void ShowPrivacyPolicAdvisoryPopup(bool showCloseButton);
    static void ShowConsentTargetedAdsPopup(bool showCloseButton);
    static void AgeChangeInvalid();
    // The age of a birthday given as day, month and year on the date today (its year, month and
    // day); false for an impossible date or one after today.
    static bool TryToReadAge(int day, int month, int year, int todayYear, int todayMonth, int todayDay, int& age);
    static void RegisterTemplate();

    Engine::Ref<Engine::GameObject> AgeEntry_Root;
    Engine::Ref<Engine::GameObject> MiddleText;
    Engine::Ref<Engine::GameObject> BottomText;
    Engine::Ref<Engine::GameObject> MinorDescText;
    Engine::Ref<Engine::GameObject> ParentsPromptText;
    // The number pad's text.
    std::string ageInputField;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_details;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_okButtonText;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_prompt;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_age;
    Engine::Ref<Engine::GameObject> Button_PP;
    Engine::Ref<Engine::GameObject> Button_TOS;
    Engine::Ref<Engine::GameObject> Button_OptOut;
    Engine::Ref<Engine::Button> OK_Button;
    Engine::Ref<Engine::Slider> ageSlider;
    // Draw the eye to the slider until an age is chosen.
    std::vector<Engine::Ref<UITweenController>> ageSliderTweens;
    // The birthday's lists: the days open once a month is chosen.
    Engine::Ref<Engine::Dropdown> monthDropdown;
    Engine::Ref<Engine::Dropdown> dayDropdown;
    Engine::Ref<Engine::Dropdown> yearDropdown;
    // The text's view grows with its content up to scrollviewMaxHeight, then scrolls.
    Engine::Ref<Engine::RectTransform> scrollviewViewport;
    Engine::Ref<Engine::RectTransform> scrollviewContent;
    float scrollviewMaxHeight = 300;
    std::shared_ptr<Engine::Sprite> interactiveSprite;
    std::shared_ptr<Engine::Sprite> disabledSprite;
    AgeGateMode ageGateMode = AgeGateMode::AgeEntry;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    // Without its close button the question cannot be left unanswered.
    void Back() override;

    void OnClickOkay();
    void OnClickConfirmAge();
    void OnClickConfirmMinor();
    void OnClickConsent();
    void OnClickPPContinue();
    void OnClickDecline();
    void OnClickPrivacyPolicy();
    void OnClickTOS();
    void OnClickNumber(int num);
    void OnClickBackspace();
    void OnClickClear();
    void OnAgeSliderChange(float value);
    // The day list holds the chosen month's days (of a leap year) and opens.
    void OnMonthSelected();
    // The age of the birthday chosen in the three lists, today by the device's date; false
    // while one is not chosen, for an impossible date or one after today.
    bool TryToReadAgeFromDropdowns(int& age) const;

private:
    void FitScrollView();
    void OnClickSubmitAge();
    void ContinueFromConfirm();
    void AgeChangeAccepted(int age);

    bool sliderListened_ = false;
    bool monthListened_ = false;
};

// The terms of service: the player ticks the box and accepts; the accepted version goes into the
// saved state, and the opener's callback runs when the popup goes.
class HyperlinkController;

class LegalPopupViewController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_legal_popup";
    static constexpr const char* infoUpgrade = "upgrade";
    static constexpr const char* infoCallback = "callback";
    // The tracker key of the accepted version in the saved state.
    static constexpr const char* kTrackerKey = "ToS_Version";

    static void OpenLegalPopup(bool upgrade, std::function<void()> callback);

    Engine::Ref<Engine::GameObject> goCheckmark;
    Engine::Ref<Engine::Button> acceptButtonArt;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> valBody;
    // The body text's links: a tap on one opens it in the browser and tells the popup.
    Engine::Ref<HyperlinkController> hyperLinkHandler;
    bool updata = false;
    bool check = false;
    std::function<void()> callback;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void Update() override;
    void OnTapCheckmark();
    void OnTapAccept();
    void OnTaOpenLink() {}
};
