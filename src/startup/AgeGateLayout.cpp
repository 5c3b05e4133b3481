// The templates of the age question and the terms popup, and the tutorial step that asks the age.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "startup/AgeGateController.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/HyperlinkController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ButtonColorController.h"

namespace {

using namespace ScreenLayout;
using Gate = AgeGateController;
using Legal = LegalPopupViewController;

constexpr const char* kAgeGatePath = "UI/Screens/frontEnd_ageGate";
constexpr const char* kLegalPath = "UI/Screens/frontEnd_legal_popup";

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Gate>("OnClickOkay", &Gate::OnClickOkay);
    Register<Gate>("OnClickConfirmAge", &Gate::OnClickConfirmAge);
    Register<Gate>("OnClickConfirmMinor", &Gate::OnClickConfirmMinor);
    Register<Gate>("OnClickPPContinue", &Gate::OnClickPPContinue);
    Register<Gate>("OnClickDecline", &Gate::OnClickDecline);
    Register<Gate>("OnClickPrivacyPolicy", &Gate::OnClickPrivacyPolicy);
    Register<Gate>("OnClickTOS", &Gate::OnClickTOS);
    Register<Legal>("OnTapCheckmark", &Legal::OnTapCheckmark);
    Register<Legal>("OnTapAccept", &Legal::OnTapAccept);
    return true;
}();

RGlyph::OrvRichGlyphLabel* Text(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                Engine::Vector2 size, float fontSize) {
    return KeyLabel(Box(name, parent, center, size), "", fontSize);
}

Engine::GameObject* BuildAgeGate() {
    Engine::GameObject* root = ScreenRoot("AgeGatePopup", 14);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1040, 1100});
    auto* screen = root->AddComponent<Gate>();
    screen->NoTitleBarTrigger = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    // The details scroll in a view that grows with them up to the screen's limit.
    Engine::GameObject* viewport = Box("DetailsViewport", c, {0, 420}, {960, 120});
    viewport->AddComponent<Engine::LayoutElement>();
    screen->scrollviewViewport.Reset(viewport->GetComponent<Engine::RectTransform>());
    screen->val_details.Reset(Text("Details", viewport->transform(), {0, 0}, {960, 120}, 32));
    screen->scrollviewContent.Reset(screen->val_details->gameObject()->GetComponent<Engine::RectTransform>());
    screen->val_prompt.Reset(Text("Prompt", c, {0, 300}, {960, 100}, 38));
    screen->val_age.Reset(Text("Age", c, {0, 180}, {300, 100}, 64));
    // The slider spans the screen's middle once the frame holds the content: a finger at
    // x = 40 + 10 * age, y = 960 (in the screen's 1080 x 1920 frame) picks that age.
    Engine::GameObject* bar = Box("AgeSlider", c, {0, 50}, {1000, 120});
    Paint(bar, Engine::Color(0.22f, 0.26f, 0.38f));
    Engine::GameObject* fill = Fill("Fill", bar->transform());
    Paint(fill, Engine::Color(0.4f, 0.7f, 1.0f))->raycastTarget = false;
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->fillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    slider->SetValueWithoutNotify(0);
    screen->ageSlider.Reset(slider);
    Engine::GameObject* minor = Box("MinorDescText", c, {0, -60}, {960, 60});
    KeyLabel(minor, "!!AGE_MINOR_DESC", 28);
    screen->MinorDescText.Reset(minor);
    Engine::GameObject* parents = Box("ParentsPromptText", c, {0, -120}, {960, 60});
    KeyLabel(parents, "!!AGE_PARENTS_PROMPT", 28);
    screen->ParentsPromptText.Reset(parents);
    Engine::GameObject* middle = Box("MiddleText", c, {0, 0}, {960, 120});
    KeyLabel(middle, "!!CONSENT_MIDDLE_TEXT", 30);
    screen->MiddleText.Reset(middle);
    Engine::GameObject* bottom = Box("BottomText", c, {0, -120}, {960, 60});
    KeyLabel(bottom, "!!CONSENT_BOTTOM_TEXT", 26);
    screen->BottomText.Reset(bottom);
    // The birthday's lists, kept with the number pad's entry under the root no mode shows.
    Engine::GameObject* entryRoot = Box("AgeEntry_Root", c, {0, 0}, {960, 100});
    entryRoot->SetActive(false);
    screen->AgeEntry_Root.Reset(entryRoot);
    const auto list = [&](const char* name, float x) {
        Engine::GameObject* box = Box(name, entryRoot->transform(), {x, 0}, {280, 90});
        Paint(box, Engine::Color(0.22f, 0.26f, 0.38f));
        return box->AddComponent<Engine::Dropdown>();
    };
    screen->monthDropdown.Reset(list("Month", -320));
    screen->dayDropdown.Reset(list("Day", 0));
    screen->yearDropdown.Reset(list("Year", 320));
    // The slider's bar pulses from the moment the screen shows until an age is chosen (the
    // screen then stops it and puts the bar's art back). Its alpha, not its scale, pulses, so the
    // point a finger picks an age at stays put.
    Engine::GameObject* attention = Engine::GameObject::Create("AgeSliderAttention", c);
    attention->SetActive(false);
    auto* pulse = attention->AddComponent<UITweenController>();
    pulse->DisableInput = false;
    pulse->AutoPlayOnEnable = true;
    auto* fade = attention->AddComponent<TweenAlpha>();
    fade->target.Reset(bar->GetComponent<Engine::RectTransform>());
    fade->style = UITweener::Style::PingPong;
    fade->duration = 0.6f;
    fade->from = 1.0f;
    fade->to = 0.45f;
    attention->SetActive(true);
    screen->ageSliderTweens.emplace_back(pulse);
    Engine::Button* ok = KeyButton("OK_Button", c, {0, -250}, {420, 110}, "!!BUTTON_OK", screen, "OnClickOkay");
    screen->OK_Button.Reset(ok);
    // The template is built inactive: the caption is looked up among inactive objects too.
    screen->val_okButtonText.Reset(ok->gameObject()->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    // The caption greys out while no age is entered, and back when one is.
    auto* tint = ok->gameObject()->AddComponent<ButtonColorController>();
    tint->mButton.Reset(ok);
    tint->mTexts = {screen->val_okButtonText};
    tint->NormalColor = Engine::Color::white();
    tint->DisabledColor = Engine::Color(0.55f, 0.55f, 0.55f, 1);
    screen->Button_PP.Reset(
        KeyButton("Button_PP", c, {-240, -390}, {400, 90}, "!!PRIVACY_POLICY", screen, "OnClickPrivacyPolicy")
            ->gameObject());
    screen->Button_TOS.Reset(
        KeyButton("Button_TOS", c, {240, -390}, {400, 90}, "!!TERMS_OF_SERVICE", screen, "OnClickTOS")->gameObject());
    screen->Button_OptOut.Reset(
        KeyButton("Button_OptOut", c, {240, -390}, {400, 90}, "!!CONSENT_OPT_OUT", screen, "OnClickDecline")
            ->gameObject());
    return root;
}

Engine::GameObject* BuildLegal() {
    Engine::GameObject* root = ScreenRoot("LegalPopup", 14);
    Paint(Fill("ODL_BG", root->transform()), Engine::Color(0, 0, 0, 0.7f));
    auto* screen = root->AddComponent<Legal>();
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {940, 900});
    Paint(panel, Engine::Color(0.12f, 0.13f, 0.2f));
    Engine::Transform* p = panel->transform();
    RGlyph::OrvRichGlyphLabel* body = KeyLabel(Box("Body", p, {0, 180}, {860, 420}), "!!TOS_BODY", 32);
    screen->valBody.Reset(body);
    screen->hyperLinkHandler.Reset(body->gameObject()->AddComponent<HyperlinkController>());
    Engine::Button* box = KeyButton("Checkbox", p, {-330, -130}, {110, 110}, "", screen, "OnTapCheckmark");
    Engine::GameObject* tick = Box("Checkmark", box->transform(), {0, 0}, {70, 70});
    Paint(tick, Engine::Color(0.3f, 0.85f, 0.4f))->raycastTarget = false;
    tick->SetActive(false);
    screen->goCheckmark.Reset(tick);
    KeyLabel(Box("CheckText", p, {80, -130}, {640, 110}), "!!TOS_CHECK", 30);
    screen->acceptButtonArt.Reset(KeyButton("Accept", p, {0, -320}, {420, 120}, "!!TOS_ACCEPT", screen, "OnTapAccept"));
    return root;
}

} // namespace

void AgeGateController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kAgeGatePath)) {
        Engine::Resources::RegisterTemplate(kAgeGatePath, BuildAgeGate);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kAgeGatePath);
    if (!Engine::Resources::HasTemplate(kLegalPath)) {
        Engine::Resources::RegisterTemplate(kLegalPath, BuildLegal);
    }
    UIPrefabs::Paths.try_emplace(LegalPopupViewController::kShortName, kLegalPath);
    // The first run's age question, asked from its tutorial block without a close button.
    TutorialController::RegisterAction("DisplayAgeGate",
                                       [](const TutorialController::Param&) { ShowAgeGatePopup(false); });
}
