/*
 * Builds the tab button's object tree in code and wires each part into the button's script, then
 * registers the builder under a path and a short name. A bar set up here receives only the short
 * name and the row, and makes its buttons from the template later. Parts that depend on a tab's
 * place or state start hidden, and the script switches them on once it knows its tab.
 */
#include "ui/widgets/GenericTabButtonLayout.h"

#include <memory>

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;

namespace {

constexpr Engine::Color kTabColor{0.16f, 0.45f, 0.85f, 1.0f};
constexpr Engine::Color kHighlightColor{1.0f, 0.8f, 0.25f, 1.0f};
constexpr float kTweenSeconds = 0.15f;

Engine::RectTransform* RectOf(Engine::GameObject* go) {
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

// A rectangle pinned to a corner or edge of its parent by anchor, placed by offset from it.
Engine::GameObject* Pinned(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                           Engine::Vector2 offset, Engine::Vector2 size) {
    Engine::GameObject* go = Box(name, parent, {0, 0}, size);
    Engine::RectTransform* rect = RectOf(go);
    // Equal anchors make a single point, so the size stays fixed while the parent is stretched by
    // the row.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(offset);
    return go;
}

// One animation of the button: the highlight fades between two alphas and the stroke marks scale
// between two sizes (their padded size is filled in by the button once it knows its size).
UITweenController* Animation(const std::string& name, Engine::Transform* parent,
                             Engine::GameObject* highlight, Engine::GameObject* strokes, float alphaFrom,
                             float alphaTo) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, parent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(RectOf(highlight));
    fade->duration = kTweenSeconds;
    fade->from = alphaFrom;
    fade->to = alphaTo;
    // The scale's from and to are left at their defaults here; the script later replaces from in
    // the select group and to in the deselect group.
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(RectOf(strokes));
    // Same duration as the fade, so both parts of the animation end together.
    scale->duration = kTweenSeconds;
    holder->SetActive(true);
    return group;
}

// The size given to the root is only a starting one, as the row's layout group controls width and
// height. Parts are therefore stretched over the root or pinned to its edges where they must
// follow it.
Engine::GameObject* BuildTabButton() {
    Engine::GameObject* root = Box("GenericTabButton", nullptr, {0, 0}, {320, 84});
    Paint(root, {0, 0, 0, 0});
    root->AddComponent<Engine::Button>();
    auto* script = root->AddComponent<GenericTabButtonScript>();
    Engine::Transform* t = root->transform();

    script->Background_Default.Reset(Paint(Fill("Background_Default", t), kTabColor, "UI_Tab"));
    script->Background_EndCap.Reset(Paint(Fill("Background_EndCap", t), kTabColor, "UI_Tab_EndCap"));
    script->Background_EndCap->gameObject()->SetActive(false);
    // Both shapes are listed, so a recolouring reaches the hidden one too and it matches if the
    // end cap is chosen later.
    script->colorizeBGImages = {script->Background_Default, script->Background_EndCap};

    // The highlight that the select animation fades in over the background.
    Engine::GameObject* highlight = Fill("Highlight", t);
    // The tweens fade this one group, which covers both highlight shapes; alpha 0 is the
    // unselected look.
    highlight->AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    script->Highlight_Default.Reset(
        Paint(Fill("Highlight_Default", highlight->transform()), kHighlightColor, "UI_Tab_Highlight"));
    script->Highlight_EndCap.Reset(
        Paint(Fill("Highlight_EndCap", highlight->transform()), kHighlightColor, "UI_Tab_Highlight_EndCap"));
    script->Highlight_EndCap->gameObject()->SetActive(false);
    for (auto* image : {script->Highlight_Default.Get(), script->Highlight_EndCap.Get()}) {
        // The highlight lies over the whole button and must not take the pointer from it.
        image->raycastTarget = false;
    }
    script->colorizeGlowImages = {script->Highlight_Default, script->Highlight_EndCap};

    Engine::GameObject* strokes = Box("StrokeMarks", t, {0, 0}, {300, 70});
    script->strokeMarks.Reset(Paint(strokes, {0.8f, 0.88f, 1, 0.35f}, "UI_Tab_StrokeMarks"));
    script->strokeMarks->raycastTarget = false;
    // The script turns this padding into a scale once the marks have a size.
    script->strokeMarkScaledPadding = 12;

    Engine::GameObject* mask = Fill("ParticleMask", t);
    // Populating the button as the selected tab switches this on.
    mask->SetActive(false);
    script->particleMask.Reset(mask);

    Engine::GameObject* high = Pinned("HighDiv", t, {0.5f, 1}, {0, -2}, {300, 4});
    Engine::GameObject* low = Pinned("LowDiv", t, {0.5f, 0}, {0, 2}, {300, 4});
    Paint(high, {1, 1, 1, 0.5f})->raycastTarget = false;
    Paint(low, {1, 1, 1, 0.5f})->raycastTarget = false;
    // Both dividers stay off until SetDiv chooses; it also flips the edge detail to face the
    // chosen side.
    high->SetActive(false);
    low->SetActive(false);
    script->highDiv.Reset(high);
    script->lowDiv.Reset(low);
    script->buttonFlipEdgeDetail.Reset(Pinned("EdgeDetail", t, {0.5f, 0}, {0, 6}, {280, 6}));

    script->img_Icon.Reset(ArtImage("img_Icon", t, {-120, 0}, {48, 48}));

    // The caption keeps clear of the badge's corner.
    Engine::GameObject* captionBox = Fill("Val_ButtonName", t);
    // Negative deltas shrink the stretched box: at 320 by 84 the caption is 272 by 76, and the
    // shift of 12 to the left leaves 12 free on the left and 36 on the right, given a centred
    // pivot.
    RectOf(captionBox)->SetSizeDelta({-48, -8});
    RectOf(captionBox)->SetAnchoredPosition({-12, 0});
    RGlyph::OrvRichGlyphLabel* caption = KeyLabel(captionBox, "", 44);
    caption->enableAutoSizing = true;
    // This upper limit holds unless the button is populated with a font size of its own; the lower
    // one stays.
    caption->fontSizeMax = 44;
    caption->fontSizeMin = 20;
    script->Val_ButtonName.Reset(caption);

    // The badge sits on the top right corner, however wide the bar makes the button.
    Engine::GameObject* badge = Pinned("StackBubble", t, {1, 1}, {-22, -14}, {30, 30});
    script->stackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    // The spacer is switched on and off together with the badge.
    Engine::GameObject* spacer = Pinned("StackSpacer", t, {1, 0.5f}, {-22, 0}, {30, 1});
    spacer->SetActive(false);
    script->stackSpacers = {Engine::Ref<Engine::GameObject>(spacer)};

    script->SelectTween.Reset(Animation("SelectTween", t, highlight, strokes, 0, 1));
    script->DeselectTween.Reset(Animation("DeselectTween", t, highlight, strokes, 1, 0));
    // Running from 0 to 0 holds the highlight invisible, so an unselected tab does not flash when
    // it is first filled.
    script->ResetTween.Reset(Animation("ResetTween", t, highlight, strokes, 0, 0));

    // Makes the script choose between the middle and the end cap shapes on its first update with a
    // known bar.
    script->hasEndcaps = true;
    script->clickSound = Engine::AudioClip::Named("UI_Click_1");
    return root;
}

} // namespace

namespace GenericTabButtonLayout {

void RegisterTemplate() {
    // The check makes repeated calls harmless. The builder is passed as a function and does not
    // run here.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, BuildTabButton);
    }
    // An entry already stored under the short name is kept.
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

void GenerateButtonsInto(UITabManager* bar, Engine::GameObject* row, float spacing) {
    // The short name must resolve by the time the bar makes its buttons.
    RegisterTemplate();
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(spacing);
    // Controlling and expanding the children shares the row out among them: three like buttons in
    // a row 1000 wide with spacing 20 get (1000 - 40) / 3 = 320 each.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(true);
    // This only configures the bar, so it has to happen before the bar starts and generates its
    // buttons.
    bar->dynamicallyGenerateTabButtons = true;
    bar->tabPrefabName = kShortName;
    bar->tabLayoutGroup.Reset(row);
}

} // namespace GenericTabButtonLayout
