/*
 * Asks the player's age, shows the privacy advisory and asks for consent to targeted ads, all in
 * one popup, and runs the separate terms popup. Queue sends the chosen mode to PushRoutine, which
 * sets the texts and shows only the parts that mode needs; OnClickOkay later acts on the same
 * mode. An age answer first stores the underage marks, then AgeChangeAccepted reports it, starts
 * the ads and closes the popup, and ContinueFromConfirm moves the tutorial on. In the terms popup
 * one flag, check, drives the checkmark and the accept button, and its callback runs when the
 * popup is popped.
 */
#include "startup/AgeGateController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "startup/ConnectScreenController.h"
#include "store/ads/QFAdsManager.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/text/HyperlinkController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::OrvLocalization;
using Mode = AgeGateController::AgeGateMode;

// showCloseButton is a pointer so that it can be left out: with null the parameter is not added.
// Only the age question passes it, as PushRoutine ignores it in the other modes.
void Queue(Mode mode, const bool* showCloseButton) {
    if (!UIManager::HasInstance()) {
        Engine::Debug::LogWarning("no screen stack for the age question");
        return;
    }
    // The first run asks before the front end has set the screen stack up; the session is ready
    // by then, so the stack can be (its registry loads afresh, so the screen is named again).
    UIManager::Instance()->Init();
    AgeGateController::RegisterTemplate();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(AgeGateController::infoMode, mode);
    if (showCloseButton) {
        info->Add(AgeGateController::infoShowCloseButton, *showCloseButton);
    }
    UIManager::Instance()->QueuePush(AgeGateController::kShortName, info);
}

void OpenLink(const std::optional<std::string>& url) {
    // A missing link, or one of spaces only, opens nothing. Spaces around a link are cut off
    // before it goes to the platform.
    if (url && !Engine::Trim(*url).empty()) {
        Engine::Application::OpenURL(std::string(Engine::Trim(*url)));
    }
}

GameSegmentationManager* Segments() {
    return GameSegmentationManager::HasInstance() ? &GameSegmentationManager::Instance() : nullptr;
}

} // namespace

void AgeGateController::ShowAgeGatePopup(bool showCloseButton) { Queue(Mode::AgeEntry, &showCloseButton); }

// The flag is not used: the advisory never gets a close button, and neither does the consent popup
// below.
void AgeGateController::ShowPrivacyPolicAdvisoryPopup(bool) { Queue(Mode::PrivacyPolicyAdvisory, nullptr); }

void AgeGateController::ShowConsentTargetedAdsPopup(bool) { Queue(Mode::ConsentTargetedAds, nullptr); }

void AgeGateController::AgeChangeInvalid() {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(OrvLocalization::Get("!!INVALID_AGE_TITLE"),
                                                                OrvLocalization::Get("!!INVALID_AGE_DETAILS"), nullptr,
                                                                OrvCore::PopupPriority::Normal);
    }
}

// Works out the age in full years on the given day. It returns false for an impossible or future
// birth date and then leaves age untouched.
bool AgeGateController::TryToReadAge(int day, int month, int year, int todayYear, int todayMonth, int todayDay,
                                     int& age) {
    // Month and year are tested before the day, so DaysInMonth is asked only about a month from 1
    // to 12 and a year from 1 to 9999. It also turns away 29 February in a common year.
    if (month < 1 || month > 12 || year < 1 || year > 9999 || day < 1 ||
        day > Engine::DateTime::DaysInMonth(year, month)) {
        return false;
    }
    // Dates packed as year, month, day compare in calendar order: 15 June 2010 becomes 20100615. A
    // birthday that is today passes and gives age 0.
    const long birthday = long(year) * 10000 + month * 100 + day;
    const long today = long(todayYear) * 10000 + todayMonth * 100 + todayDay;
    if (birthday > today) {
        return false;
    }
    age = todayYear - year;
    // The birthday has not come yet this year, so one year is taken off. Born 15 June 2010 and
    // asked on 14 June 2024: 2024 - 2010 = 14, and 614 < 615 makes it 13; a day later it is 14.
    // Someone born on 29 February turns a year older on 1 March in a common year.
    if (todayMonth * 100 + todayDay < month * 100 + day) {
        --age;
    }
    Engine::Debug::Log("Determined age to be " + std::to_string(age));
    return true;
}

Engine::Routine AgeGateController::PushRoutine(InfoPtr info) {
    // Without parameters the popup falls back to the age question, and then without a close
    // button.
    ageGateMode = info ? info->TryGet<Mode>(infoMode) : Mode::AgeEntry;
    showCloseButton = ageGateMode == Mode::AgeEntry && info && info->TryGet<bool>(infoShowCloseButton);
    const char* title = "!!AGE_ENTRY_TITLE";
    std::string details;
    const char* ok = "!!BUTTON_OK";
    switch (ageGateMode) {
    case Mode::AgeEntry:
        // The details text exists for iOS and Android; on other platforms it stays empty.
        details = Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer
                      ? OrvLocalization::Get("!!AGE_ENTRY_DETAILS_IOS")
                  : Engine::Application::platform() == Engine::RuntimePlatform::Android
                      ? OrvLocalization::Get("!!AGE_ENTRY_DETAILS_ANDROID")
                      : std::string();
        break;
    case Mode::PrivacyPolicyAdvisory:
        title = "!!EU_ADVISORY_TITLE";
        details = OrvLocalization::Get("!!ADVISORY_DETAILS");
        ok = "!!CONTINUE";
        break;
    case Mode::ConsentTargetedAds:
        title = "!!CONSENT_TITLE";
        details = OrvLocalization::Get("!!CONSENT_BODY_TEXT");
        ok = "!!BUTTON_AGREE";
        break;
    }
    titleString = OrvLocalization::Get(title);
    SetTitle(titleString, false, titleWidth, false);
    UIUtils::SetText(val_details, details);
    UIUtils::SetText(val_okButtonText, OrvLocalization::Get(ok));
    const bool consent = ageGateMode == Mode::ConsentTargetedAds;
    const bool entry = ageGateMode == Mode::AgeEntry;
    // Every part is set on or off in every mode, so nothing shown by an earlier push of the same
    // popup stays visible.
    UIUtils::SetShown(MiddleText, consent);
    UIUtils::SetShown(BottomText, consent);
    UIUtils::SetShown(MinorDescText, entry);
    UIUtils::SetShown(ParentsPromptText, entry);
    UIUtils::SetShown(Button_PP, true);
    UIUtils::SetShown(Button_TOS, entry);
    UIUtils::SetShown(Button_OptOut, consent);
    UIUtils::SetShown(AgeEntry_Root, false);
    if (ageSlider) {
        UIUtils::SetShown(ageSlider->gameObject(), entry);
    }
    UIUtils::SetShown(val_age, entry);
    UIUtils::SetShown(val_prompt, entry);
    // Listens once per popup object, since a second listener would handle each change twice. The
    // lambda holds a Ref and tests it, so a change after the popup is destroyed does nothing.
    if (entry && ageSlider && !sliderListened_) {
        sliderListened_ = true;
        Engine::Ref<AgeGateController> self(this);
        ageSlider->onValueChanged.AddListener([self](float value) {
            if (self) {
                self->OnAgeSliderChange(value);
            }
        });
    }
    if (entry) {
        const int gate = GameSegmentationManager::HasInstance() ? GameSegmentationManager::Instance().AgeGate : 0;
        std::string prompt = OrvLocalization::Get("!!AGE_PROMPT");
        // Only a gate from 1 to 98 goes into the prompt. A gate of 16 is shown as 16, while 0, 99
        // or a missing segmentation manager gives kDefaultPromptAge.
        Engine::ReplaceAll(prompt, "{0}", std::to_string(gate >= 1 && gate <= 98 ? gate : kDefaultPromptAge));
        UIUtils::SetText(val_prompt, prompt);
        // The listener hears only changes, so the label is written once here for the value the
        // slider already has.
        OnAgeSliderChange(ageSlider ? ageSlider->value() : 0.0f);
        // The days depend on the month, so the day list stays off until OnMonthSelected fills it.
        if (dayDropdown) {
            dayDropdown->SetInteractable(false);
        }
        if (monthDropdown) {
            // The options are cleared first, because a second push would otherwise add the twelve
            // months again.
            monthDropdown->ClearOptions();
            for (int month = 1; month <= 12; ++month) {
                monthDropdown->AddOptions({std::to_string(month)});
            }
            if (!monthListened_) {
                monthListened_ = true;
                Engine::Ref<AgeGateController> self(this);
                monthDropdown->onValueChanged.AddListener([self](int) {
                    if (self) {
                        self->OnMonthSelected();
                    }
                });
            }
        }
        if (yearDropdown) {
            yearDropdown->ClearOptions();
            constexpr int kFirstYear = 1950;
            // Lists the newest year first, down to 1950: in 2024 that is 75 entries. If the device
            // clock is set before 1950, max still leaves the one entry 1950.
            for (int year = std::max(Engine::DateTime::Now().Year(), kFirstYear); year >= kFirstYear;
                 --year) {
                yearDropdown->AddOptions({std::to_string(year)});
            }
        }
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void AgeGateController::FitScrollView() {
    if (!scrollviewViewport || !scrollviewContent) {
        return;
    }
    // The view is as tall as its content, up to the maximum. With a maximum of 600, content of 400
    // gives 400 and content of 900 gives 600, and the rest scrolls.
    const float height = std::min(scrollviewContent->rect().height, scrollviewMaxHeight);
    scrollviewViewport->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    // The layout element gets the same minimum height, so that a parent layout group does not
    // squeeze the view below it.
    if (auto* layout = scrollviewViewport->gameObject()->GetComponent<Engine::LayoutElement>()) {
        layout->SetMinHeight(height);
    }
}

void AgeGateController::Update() {
    PopupContentScreen::Update();
    // Fitted again every frame, so the view follows the content's height when the text or the
    // layout changes it.
    FitScrollView();
    if (ageGateMode != Mode::AgeEntry || !OK_Button || !ageSlider) {
        return;
    }
    // The slider value is cut to a whole number, so 0.9 still counts as no answer.
    // OnClickSubmitAge uses the same limit.
    const bool ready = int(ageSlider->value()) >= 1;
    if (ready) {
        for (const auto& tween : ageSliderTweens) {
            if (tween) {
                tween->StopAndReset();
            }
        }
    }
    // The button and its picture are touched only when the state changes. A sprite that is not set
    // leaves the picture as it is.
    if (OK_Button->interactable() != ready) {
        OK_Button->SetInteractable(ready);
        if (auto* art = OK_Button->gameObject()->GetComponent<Engine::Image>()) {
            if (const auto& sprite = ready ? interactiveSprite : disabledSprite) {
                art->SetSprite(sprite);
            }
        }
    }
}

// Only the back action is held up. The answers close the popup through CloseScreen, which does not
// pass here. In the advisory and consent modes showCloseButton is false, so back does nothing
// there either.
void AgeGateController::Back() {
    // Without a close button the question must be answered: the back key cannot skip it.
    if (showCloseButton) {
        PopupContentScreen::Back();
    }
}

void AgeGateController::OnAgeSliderChange(float value) {
    // The age is the whole part of the value: 17.8 shows as 17. At the slider's end a plus sign is
    // added, so with a maximum of 99 it reads "99+".
    std::string text = std::to_string(int(value));
    if (ageSlider && value >= ageSlider->maxValue()) {
        text += "+";
    }
    UIUtils::SetText(val_age, text);
}

void AgeGateController::OnMonthSelected() {
    if (!dayDropdown || !monthDropdown) {
        return;
    }
    // The days of the month chosen before are dropped first; going from March to April must leave
    // 30 entries, not 31.
    dayDropdown->ClearOptions();
    // The dropdown's value is an index from 0, so the first entry, January, gives month 1.
    const int month = monthDropdown->value() + 1;
    if (month >= 1 && month <= 12) {
        // A leap year, so the 29th of February can be chosen.
        for (int day = 1; day <= Engine::DateTime::DaysInMonth(2020, month); ++day) {
            dayDropdown->AddOptions({std::to_string(day)});
        }
    }
    dayDropdown->SetInteractable(true);
}

bool AgeGateController::TryToReadAgeFromDropdowns(int& age) const {
    // An age can be read only when all three lists have a choice. The test comes before the
    // std::stoi calls below, which throw on text that is not a number.
    if (!dayDropdown || !monthDropdown || !yearDropdown || dayDropdown->value() == Engine::Dropdown::kNone ||
        monthDropdown->value() == Engine::Dropdown::kNone ||
        yearDropdown->value() == Engine::Dropdown::kNone) {
        return false;
    }
    const Engine::DateTime today = Engine::DateTime::Now();
    // The options were written as plain numbers, so their texts can be turned back into numbers.
    // The day list allows 29 February for any year; TryToReadAge refuses it when the chosen year
    // has none.
    return TryToReadAge(std::stoi(dayDropdown->selectedText()), std::stoi(monthDropdown->selectedText()),
                        std::stoi(yearDropdown->selectedText()), today.Year(), today.Month(), today.Day(),
                        age);
}

// The three modes share one OK button, and ageGateMode decides what pressing it means.
void AgeGateController::OnClickOkay() {
    switch (ageGateMode) {
    case Mode::AgeEntry: OnClickSubmitAge(); break;
    case Mode::PrivacyPolicyAdvisory: CloseScreen(); break;
    case Mode::ConsentTargetedAds: OnClickConsent(); break;
    }
}

void AgeGateController::OnClickSubmitAge() {
    const int age = ageSlider ? int(ageSlider->value()) : 0;
    if (age < 1) {
        return; // the button is off until an age is chosen
    }
    using Ages = AgeFeaturesDataManager;
    // The general, social network and ads limits are judged separately, each by its own test. Each
    // one writes a mark either way, so a new answer replaces an earlier one. All three are stored
    // before AgeChangeAccepted, which reads the general mark and starts the ads.
    Ages::IsPlayerUnderage(age) ? Ages::MarkPlayerAsUnderage() : Ages::MarkPlayerAsNotUnderage();
    Ages::IsPlayerUnderageForSocialNetwork(age) ? Ages::MarkPlayerAsUnderageForSocialNetwork()
                                                : Ages::MarkPlayerAsNotUnderageForSocialNetwork();
    Ages::IsPlayerUnderageForAds(age) ? Ages::MarkPlayerAsUnderageForAds() : Ages::MarkPlayerAsNotUnderageForAds();
    Engine::Journey::Log("agegate answer " + std::to_string(age));
    AgeChangeAccepted(age);
    ContinueFromConfirm();
}

// Takes the player as of age without testing the slider; its value goes along only for the
// analytics.
void AgeGateController::OnClickConfirmAge() {
    AgeFeaturesDataManager::MarkPlayerAsNotUnderage();
    AgeFeaturesDataManager::MarkPlayerAsNotUnderageForSocialNetwork();
    Engine::Journey::Log("agegate answer adult");
    AgeChangeAccepted(ageSlider ? int(ageSlider->value()) : 0);
    ContinueFromConfirm();
}

// The counterpart of OnClickConfirmAge: it sets the underage marks whatever the slider shows.
void AgeGateController::OnClickConfirmMinor() {
    AgeFeaturesDataManager::MarkPlayerAsUnderage();
    AgeFeaturesDataManager::MarkPlayerAsUnderageForSocialNetwork();
    Engine::Journey::Log("agegate answer minor");
    AgeChangeAccepted(ageSlider ? int(ageSlider->value()) : 0);
    ContinueFromConfirm();
}

// The common end of the age answers. The marks must be stored before this call, because the
// analytics event takes the underage state from them and not from age. The popup closes even when
// analytics or ads are absent.
void AgeGateController::AgeChangeAccepted(int age) {
    if (AgeFeaturesDataManager::HasInstance()) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackAgeGate(age, !AgeFeaturesDataManager::IsPlayerUnderage(), {});
        }
        if (QFAdsManager* ads = QFAdsManager::Instance()) {
            ads->InitFromAgeGate();
        }
    }
    CloseScreen();
}

void AgeGateController::ContinueFromConfirm() {
    // On the first run the answer leads on to the first race.
    auto* connect = Engine::FindObjectOfType<ConnectScreenController>();
    // Outside the tutorial, or without a connect screen, the answer only closes the popup.
    if (!connect || !TutorialController::GetActiveState()) {
        return;
    }
    // The age step is its block's last: advancing completes the block and frees the tutorial
    // for the first race's.
    TutorialController::AdvanceTutorialState();
    connect->LaunchRace1();
}

void AgeGateController::OnClickConsent() {
    // The choice is stored before the popup closes. OnClickDecline does the same with false, so a
    // refusal is saved as an answer as well.
    AgeFeaturesDataManager::SavePlayerAdsConsent(true);
    Engine::Journey::Log("agegate answer consent");
    CloseScreen();
}

void AgeGateController::OnClickDecline() {
    AgeFeaturesDataManager::SavePlayerAdsConsent(false);
    Engine::Journey::Log("agegate answer decline");
    CloseScreen();
}

void AgeGateController::OnClickPPContinue() { CloseScreen(); }

void AgeGateController::OnClickPrivacyPolicy() {
    if (GameSegmentationManager* segments = Segments()) {
        OpenLink(segments->PrivacyPolicy());
    }
}

void AgeGateController::OnClickTOS() {
    if (GameSegmentationManager* segments = Segments()) {
        OpenLink(segments->TermsOfService());
    }
}

// Appends one digit to the typed age, which holds at most three. Pressing 0, 7, 5 gives "75",
// because a leading zero is refused; after "105" further digits are ignored.
void AgeGateController::OnClickNumber(int num) {
    if (num < 0 || num > 9 || ageInputField.size() > 2 || (ageInputField.empty() && num == 0)) {
        return;
    }
    ageInputField += char('0' + num);
}

void AgeGateController::OnClickBackspace() {
    // pop_back on an empty string is undefined behaviour, so an empty field is left alone.
    if (!ageInputField.empty()) {
        ageInputField.pop_back();
    }
}

void AgeGateController::OnClickClear() { ageInputField.clear(); }

// ---- the terms ------------------------------------------------------------------------------------

void LegalPopupViewController::OpenLegalPopup(bool upgrade, std::function<void()> callback) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoUpgrade, upgrade);
    // The callback travels with the parameters; the popup takes it out in PushRoutine and runs it
    // in PopRoutine.
    info->Add(infoCallback, std::move(callback));
    UIManager::Instance()->QueuePush(kShortName, info);
}

Engine::Routine LegalPopupViewController::PushRoutine(InfoPtr info) {
    if (info) {
        updata = info->TryGet<bool>(infoUpgrade);
        callback = info->TryGet<std::function<void()>>(infoCallback);
    }
    if (hyperLinkHandler) {
        // The link handler may keep this callback longer than the popup lives, so it holds a Ref
        // and tests it before use.
        Engine::Ref<LegalPopupViewController> self(this);
        hyperLinkHandler->OnOpenCallback = [self] {
            if (self) {
                self->OnTaOpenLink();
            }
        };
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine LegalPopupViewController::PopRoutine() {
    // The member is emptied before the call, so the callback runs at most once even if it leads to
    // another pop. It runs before the base class takes the screen away.
    if (auto done = std::exchange(callback, nullptr)) {
        done();
    }
    co_await UIScreen::PopRoutine();
}

void LegalPopupViewController::Update() {
    UIScreen::Update();
    // The button and the checkmark follow check by comparison each frame, so OnTapCheckmark only
    // has to flip the flag. They are touched only when they differ from it.
    if (acceptButtonArt && acceptButtonArt->interactable() != check) {
        acceptButtonArt->SetInteractable(check);
    }
    if (goCheckmark && goCheckmark->activeSelf() != check) {
        goCheckmark->SetActive(check);
    }
}

void LegalPopupViewController::OnTapCheckmark() {
    check = !check;
    // Only setting the checkmark is reported, not taking it away.
    if (check) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackTOSAction("check", updata, MiscParams::ToSVersion());
        }
    }
}

void LegalPopupViewController::OnTapAccept() {
    // Tested here as well, since the button's state follows check only at the next Update.
    if (!check) {
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackTOSAction("accept", updata, MiscParams::ToSVersion());
    }
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript* player = PlayerInfoScript::Instance();
        if (player->SaveData.PlayerData) {
            // The version of the accepted terms goes into the player data before the save below,
            // so that the save contains it.
            player->SaveData.PlayerData->SetExperience(kTrackerKey, MiscParams::ToSVersion());
        }
        // Saves even when there is no player data to write the version into.
        player->SaveQFForTutorialBlockComplete();
    }
    CloseScreen();
}
