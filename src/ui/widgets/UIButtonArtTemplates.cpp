// The two standard button templates that UIButtonArtSpawner loads into its slot.
#include <string>

#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using namespace ScreenLayout;
using Style = UIButtonArt::UIButtonStyle;

// Width and height of both buttons. The root rectangle and its preferred layout size come from
// here, and the purchase button's label and price line are 20 narrower: 360 - 20 = 340.
constexpr Engine::Vector2 kSize{360, 130};

// Auto sizing fits the font between 18 and the given size, so size is an upper limit and has to
// stay at or above 18; the smallest one passed here is 28.
RGlyph::OrvRichGlyphLabel* Caption(Engine::GameObject* go, float size) {
    RGlyph::OrvRichGlyphLabel* label = KeyLabel(go, "", size);
    label->enableAutoSizing = true;
    label->fontSizeMax = size;
    label->fontSizeMin = 18;
    return label;
}

// Label colours by colour index: 0 greyed out, then progress, utility, restore, special, system,
// positive, negative; the price line uses a lighter shade of the same.
void SetColours(UIButtonArt* art) {
    // Both lists go by position, so a new colour needs the same index in each; inserting one in
    // the middle would shift the colours after it to other actions.
    art->MainFontColor = {
        {0.55f, 0.55f, 0.55f}, {1.0f, 1.0f, 1.0f}, {0.12f, 0.2f, 0.35f}, {0.1f, 0.3f, 0.12f},
        {0.35f, 0.1f, 0.4f},   {0.2f, 0.2f, 0.2f}, {1.0f, 1.0f, 1.0f},   {1.0f, 1.0f, 1.0f},
    };
    art->PriceFontColor = {
        {0.6f, 0.6f, 0.6f},  {1.0f, 0.95f, 0.8f}, {0.2f, 0.3f, 0.45f}, {0.2f, 0.4f, 0.2f},
        {0.45f, 0.2f, 0.5f}, {0.3f, 0.3f, 0.3f},  {1.0f, 0.95f, 0.8f}, {1.0f, 0.95f, 0.8f},
    };
}

// Has to run before the root's background is given ProgressSprite, which is unset until then.
void SetBackgrounds(UIButtonArt* art) {
    auto sprite = [](const char* name) { return Engine::Sprite::Create(name, {120, 60}); };
    art->DisabledSprite = sprite("UI_Button_Disabled");
    art->ProgressSprite = sprite("UI_Button_Progress");
    art->UtilitySprite = sprite("UI_Button_Utility");
    art->RestoreSprite = sprite("UI_Button_Restore");
    art->SpecialSprite = sprite("UI_Button_Special");
    art->SystemSprite = sprite("UI_Button_System");
    art->PositiveSprite = sprite("UI_Button_Positive");
    art->NegativeSprite = sprite("UI_Button_Negative");
}

// Builds the single price and the row of prices as two children filling the same group, stores
// their parts in art, and leaves just the single one active. Inside the single group the creation
// order is the order in the row: left spacer, icon, right spacer, cost text.
void BuildPriceLine(UIButtonArt* art, Engine::Transform* parent) {
    Engine::GameObject* bottom = Box("BottomPriceGroup", parent, {0, -35}, {kSize.x - 20, 50});
    art->BottomPriceGroup.Reset(bottom);

    Engine::GameObject* single = Fill("SinglePriceLayoutGroup", bottom->transform());
    auto* row = single->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(true);
    art->SinglePriceLayoutGroup.Reset(single);
    auto spacer = [single](const char* name) {
        auto* element =
            Box(name, single->transform(), {0, 0}, {0, 50})->AddComponent<Engine::LayoutElement>();
        // A spacer asks for no width at first. The art gets the layout element, not the object, so
        // the gap beside the icon can be changed through its minimum width.
        element->SetMinWidth(0);
        return element;
    };
    art->leftIconSpacerLayout.Reset(spacer("LeftIconSpacer"));
    Engine::GameObject* icon = Box("img_PurchaseIcon", single->transform(), {0, 0}, {44, 44});
    art->img_PurchaseIcon.Reset(Paint(icon, Engine::Color::white()));
    art->rightIconSpacerLayout.Reset(spacer("RightIconSpacer"));
    art->val_PurchaseCost.Reset(Caption(Box("val_PurchaseCost", single->transform(), {0, 0}, {200, 50}), 32));

    Engine::GameObject* multi = Fill("MultiPriceLayoutGroup", bottom->transform());
    multi->AddComponent<Engine::HorizontalLayoutGroup>()->SetChildControlWidth(true);
    art->MultiPriceLayoutGroup.Reset(multi);
    Engine::GameObject* entry = Box("MultiPriceSection_Template", multi->transform(), {0, 0}, {110, 50});
    auto* section = entry->AddComponent<UIButtonMultiCurrencySection>();
    section->currencyIcon.Reset(
        Paint(Box("currencyIcon", entry->transform(), {-35, 0}, {36, 36}), Engine::Color::white()));
    section->currencyText.Reset(Caption(Box("currencyText", entry->transform(), {18, 0}, {70, 50}), 28));
    // The entry stays hidden because it is a pattern for prices, not a price itself; the row is
    // hidden below because it would otherwise lie over the single price.
    entry->SetActive(false);
    art->MultiPriceSection_Template.Reset(entry);
    multi->SetActive(false);
}

// Press feedback: the press, release and reset states play on the button's animation controller,
// and a frame over the background follows the highlighted, pressed and disabled states.
void AddFeedback(Engine::GameObject* root, Engine::Button* button) {
    auto* animator = root->AddComponent<Engine::Animator>();
    auto* press = root->AddComponent<UIButtonScaleAnim>();
    press->AnimController.Reset(animator);
    press->mButtonRoot.Reset(button);

    Engine::GameObject* frame = Fill("img_Frame", root->transform());
    frame->transform()->SetAsFirstSibling(); // under the label and the price line
    Engine::Image* frameImage = Paint(frame, Engine::Color::white());
    frameImage->SetSprite(Engine::Sprite::Create("UI_Button_Frame", {120, 60}));
    // The frame covers the whole button; taking it out of hit tests leaves presses to the
    // background image on the root, which is the button's target graphic.
    frameImage->raycastTarget = false;
    auto* swap = root->AddComponent<UIButtonSpriteSwap>();
    swap->button.Reset(button);
    swap->targetGraphic.Reset(frameImage);
    swap->highlightedSprite = Engine::Sprite::Create("UI_Button_Frame_Highlighted", {120, 60});
    swap->pressedSprite = Engine::Sprite::Create("UI_Button_Frame_Pressed", {120, 60});
    swap->disabledSprite = Engine::Sprite::Create("UI_Button_Frame_Disabled", {120, 60});
}

} // namespace

// Builds the whole object in code: background, button and art on the root, then the label and
// price line as children, and the feedback last. The two styles differ in the object's name, the
// label's box and font size, and the price line; the rest is shared.
Engine::GameObject* UIButtonArtSpawner::BuildButtonTemplate(UIButtonArt::UIButtonStyle style) {
    const bool purchase = style == Style::Purchase;
    Engine::GameObject* root =
        Engine::GameObject::Create(purchase ? PurchaseButtonPrefabName : ActionButtonPrefabName);
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta(kSize);
    auto* element = root->AddComponent<Engine::LayoutElement>();
    element->SetPreferredWidth(kSize.x);
    element->SetPreferredHeight(kSize.y);
    Engine::Image* background = Paint(root, Engine::Color::white());
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);

    auto* art = root->AddComponent<UIButtonArt>();
    art->uiButtonStyle = style;
    SetBackgrounds(art);
    SetColours(art);
    art->img_Background.Reset(background);
    background->SetSprite(art->ProgressSprite);
    // A purchase label is moved up by 25 and is 60 high, which leaves the lower part to the price
    // line at -35; an action label fills the button and can use a larger font.
    Engine::GameObject* name = purchase
                                   ? Box("val_ButtonName", root->transform(), {0, 25}, {kSize.x - 20, 60})
                                   : Fill("val_ButtonName", root->transform());
    art->val_ButtonName.Reset(Caption(name, purchase ? 36 : 44));
    if (purchase) {
        BuildPriceLine(art, root->transform());
    }
    AddFeedback(root, button);
    // A template placed without a spawner still shows its art.
    art->initOnStart = true;
    return root;
}

// Registers builder functions, not finished objects. A path that already has a template is left
// alone, and try_emplace likewise keeps an existing entry for a short name, so calling this again
// changes nothing and an earlier registration wins.
void UIButtonArtSpawner::RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(ActionButtonTemplatePath)) {
        Engine::Resources::RegisterTemplate(ActionButtonTemplatePath,
                                            [] { return BuildButtonTemplate(Style::Action); });
    }
    if (!Engine::Resources::HasTemplate(PurchaseButtonTemplatePath)) {
        Engine::Resources::RegisterTemplate(PurchaseButtonTemplatePath,
                                            [] { return BuildButtonTemplate(Style::Purchase); });
    }
    UIPrefabs::Paths.try_emplace(ActionButtonPrefabName, ActionButtonTemplatePath);
    UIPrefabs::Paths.try_emplace(PurchaseButtonPrefabName, PurchaseButtonTemplatePath);
}
