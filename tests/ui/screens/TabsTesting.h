// Code-built layouts for the tab bar and tool-tip tests: a tab button template in the registry,
// tab pages that record what the bar asks of them, a tab bar with its page parent, and a tool tip.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/screens/UITabScreen.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ContentSizeFitterMaxHeight.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace TabsTest {

// Not owned: the Tabs fixture points it at its own log and sets it back to null in TearDown,
// before that log is destroyed. While it is null, pages still work and their lines are dropped, as
// in the tabbed screen test.
inline std::vector<std::string>* gLog = nullptr;
inline void Note(const std::string& line) {
    if (gLog) {
        gLog->push_back(line);
    }
}

inline Engine::RectTransform* RectOf(Engine::GameObject* go) {
    // Null when the object has a plain transform; objects made by Box have a RectTransform.
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

inline Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                               Engine::Vector2 size) {
    // A null parent makes a root object, which is how the template builders start.
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return go;
}

inline Engine::Image* Paint(Engine::GameObject* go, Engine::Color color, const std::string& sprite = {}) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    // Without a sprite name the image is a plain coloured rectangle.
    if (!sprite.empty()) {
        image->SetSprite(Engine::Sprite::Create(sprite, {64, 64}));
    }
    return image;
}

inline RGlyph::OrvRichGlyphLabel* Label(Engine::GameObject* go, const std::string& text, float size = 30) {
    auto* label = go->AddComponent<RGlyph::OrvRichGlyphLabel>();
    // Set before the text, so that strings such as "a" are shown as given and not looked up.
    label->NotLocalize = true;
    label->SetFontSize(size);
    // Equal to the font size, so a label that later turns on auto sizing can shrink but not grow
    // past it.
    label->fontSizeMax = size;
    label->alignment = Engine::TextAlignmentOptions::Center;
    label->SetText(text);
    return label;
}

// A group with one tween of `seconds` (on target, else on the holder itself), taking no input lock.
template <class Tween>
UITweenController* Group(Engine::GameObject* holder, float seconds, Engine::RectTransform* target) {
    // Sits on the same object as its controller, so callers can fetch it from the holder
    // afterwards and set values this helper leaves alone, such as the end colour.
    auto* tween = holder->AddComponent<Tween>();
    tween->duration = seconds;
    // With no target the holder itself is animated, so the holder needs a RectTransform.
    tween->target.Reset(target ? target : RectOf(holder));
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    return group;
}

// A page that records the bar's calls as "<name> <call>".
class ProbePage : public UITabScreen {
public:
    // Filled in by the template builder; it starts each log line, which tells apart pages that
    // share this one class.
    std::string pageName;
    void Setup() override { Note(pageName + " Setup"); }
    void Cleanup() override { Note(pageName + " Cleanup"); }
    void Populate(UIScreen::InfoPtr info) override {
        // Info with "from" set to "override" on page "b" logs "b Populate override"; null info
        // logs "b Populate none".
        Note(pageName + " Populate " + (info ? info->TryGet<std::string>("from") : std::string("none")));
    }
    void OnIntroFinished() override { Note(pageName + " IntroFinished"); }
    void OnFocus() override { Note(pageName + " OnFocus"); }
};

// Registers a page template under the short name; with outroSeconds > 0 the page has an outro
// of that length (and an intro of the same length with introToo).
inline void RegisterPage(const std::string& name, float outroSeconds = 0, bool introToo = false,
                         Engine::Color color = {0.25f, 0.3f, 0.4f}) {
    const std::string path = "TabsTest/" + name;
    // Lets a test register the same name again with other timings, as the transition test does
    // with "a".
    Engine::Resources::UnregisterTemplate(path);
    // The captures are copies because the builder runs after this function has returned, when the
    // caller's string may be gone.
    Engine::Resources::RegisterTemplate(path, [name, outroSeconds, introToo, color] {
        Engine::GameObject* root = Box(name, nullptr, {0, 0}, {900, 1100});
        Paint(root, color);
        Label(Box("Caption", root->transform(), {0, 480}, {800, 80}), name);
        auto* page = root->AddComponent<ProbePage>();
        page->pageName = name;
        // At 0 the page gets neither tween, and introToo has no effect.
        if (outroSeconds > 0) {
            auto* outro = Box("Outro", root->transform(), {0, 0}, {1, 1});
            // The null target makes the tween fade its own tiny holder, not the page, so what
            // matters to the tests is how long it lasts.
            page->outroTween.Reset(Group<TweenAlpha>(outro, outroSeconds, nullptr));
            if (introToo) {
                auto* intro = Box("Intro", root->transform(), {0, 0}, {1, 1});
                page->introTween.Reset(Group<TweenAlpha>(intro, outroSeconds, nullptr));
            }
        }
        return root;
    });
    // Links the short name that a tab carries to the template's path.
    UIPrefabs::Paths[name] = path;
}

// The registry's "frontEnd_generic_tab_button": a background that turns gold when selected, end
// caps, a caption, an icon and a badge.
inline void RegisterTabButton(const std::string& shortName = "frontEnd_generic_tab_button") {
    const std::string path = "TabsTest/" + shortName;
    Engine::Resources::UnregisterTemplate(path);
    Engine::Resources::RegisterTemplate(path, [] {
        // This name shows up in the generated buttons' names, which a test compares in full.
        Engine::GameObject* root = Box("TabButton", nullptr, {0, 0}, {300, 110});
        // Fully transparent; the colour one sees is that of Background_Default, which the tweens
        // below change.
        Paint(root, {0, 0, 0, 0});
        root->AddComponent<Engine::Button>();
        auto* script = root->AddComponent<GenericTabButtonScript>();
        auto* bg =
            Paint(Box("Background_Default", root->transform(), {0, 0}, {300, 110}), {0.2f, 0.25f, 0.45f});
        auto* cap = Paint(Box("Background_EndCap", root->transform(), {0, 0}, {300, 110}),
                          {0.2f, 0.25f, 0.45f}, "UI_Tab_EndCap");
        script->Background_Default.Reset(bg);
        script->Background_EndCap.Reset(cap);
        script->hasEndcaps = true;
        auto* select = Box("Select", root->transform(), {0, 0}, {1, 1});
        // The tween lives on "Select" but recolours the background. The end cap is not a target
        // and keeps its colour.
        auto* selectTween = Group<TweenColor>(select, 0.1f, RectOf(bg->gameObject()));
        // Group sets duration and target only, so the end colour has to be given here.
        select->GetComponent<TweenColor>()->to = Engine::Color(0.85f, 0.65f, 0.1f);
        auto* reset = Box("Reset", root->transform(), {0, 0}, {1, 1});
        auto* resetTween = Group<TweenColor>(reset, 0.1f, RectOf(bg->gameObject()));
        reset->GetComponent<TweenColor>()->to = Engine::Color(0.2f, 0.25f, 0.45f);
        script->SelectTween.Reset(selectTween);
        script->ResetTween.Reset(resetTween);
        // Deselecting and resetting share one controller, as both lead back to the colour the
        // background starts with.
        script->DeselectTween.Reset(resetTween);
        script->Val_ButtonName.Reset(Label(Box("Name", root->transform(), {0, 0}, {280, 90}), "Tab", 34));
        // The caption may shrink from 34 down to 8. With wrapping off, a long name gets smaller
        // instead of breaking into lines.
        script->Val_ButtonName->enableAutoSizing = true;
        script->Val_ButtonName->fontSizeMin = 8;
        script->Val_ButtonName->enableWordWrapping = false;
        script->img_Icon.Reset(Paint(Box("Icon", root->transform(), {-120, 0}, {40, 40}), {1, 1, 1, 0}));
        // The button test relies on the x of 130 when it checks the badge offset.
        auto* badge = Box("Badge", root->transform(), {130, 45}, {44, 44});
        auto* spawner = badge->AddComponent<StackBubbleSpawner>();
        auto* bubble = Box("Bubble", badge->transform(), {0, 0}, {44, 44});
        Paint(bubble, {0.8f, 0.1f, 0.1f});
        auto* controller = bubble->AddComponent<StackBubbleController>();
        controller->stackCounter.Reset(Label(bubble, "", 26));
        controller->canvasGroup.Reset(bubble->AddComponent<Engine::CanvasGroup>());
        // The badge starts invisible, so a button without a count shows none.
        controller->canvasGroup->SetAlpha(0);
        spawner->stackBubble.Reset(controller);
        script->stackSpawner.Reset(spawner);
        auto* spacer = Box("Spacer", root->transform(), {0, 0}, {1, 1});
        spacer->SetActive(false);
        script->stackSpacers.emplace_back(spacer);
        return root;
    });
    UIPrefabs::Paths[shortName] = path;
}

// A tab bar across the top of parent with generated buttons and a page area below it.
struct TabBar {
    // Plain pointers into the object tree; they dangle once those objects are destroyed, so a
    // rebuilt bar needs a new TabBar.
    UITabManager* manager = nullptr;
    Engine::GameObject* buttons = nullptr;
    Engine::GameObject* pages = nullptr;
};
inline TabBar MakeTabBar(Engine::Transform* parent, Engine::Vector2 at = {0, 780}) {
    TabBar bar;
    Engine::GameObject* go = Box("TabBar", parent, at, {960, 120});
    bar.manager = go->AddComponent<UITabManager>();
    bar.buttons = Box("Buttons", go->transform(), {0, 0}, {960, 120});
    auto* row = bar.buttons->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    // The row sets the buttons' widths, so the 300 in the button template does not decide them.
    row->SetChildControlWidth(true);
    row->SetChildForceExpandWidth(true);
    // A sibling of the bar, not a child, so destroying the bar leaves it behind and Rebuild
    // destroys both. By default its centre is at 780 - 700 = 80 and its top at 80 + 600 = 680, 40
    // below the bar's lower edge at 720.
    bar.pages = Box("Pages", parent, {at.x, at.y - 700}, {960, 1200});
    // The bar needs both parents in place before its first frame: one for the generated buttons,
    // one for the pages.
    bar.manager->tabLayoutGroup.Reset(bar.buttons);
    bar.manager->tabScreenParent.Reset(bar.pages->transform());
    return bar;
}

inline UITabManager::TabPtr AddTab(UITabManager* manager, const std::string& page, bool isOn = false,
                                   const std::string& caption = {}) {
    auto tab = std::make_shared<UITabManager::TabConfig>();
    tab->tabScreenPrefabName = page;
    tab->isOn = isOn;
    // An empty caption falls back to the page name, which is why the generated button of tab "a"
    // reads "a".
    tab->tabLocString = caption.empty() ? page : caption;
    manager->tabs.push_back(tab);
    // The same object the bar holds, so listeners or flags added by the caller reach the bar's
    // tab.
    return tab;
}

// A tool tip under parent: root, bubble body with a vertical layout and the max-width field,
// label, tail, a close area over the screen and the blocking group.
struct ToolTip {
    UIToolTipController* controller = nullptr;
    Engine::GameObject* rootObject = nullptr;
};
inline ToolTip MakeToolTip(Engine::Transform* parent) {
    ToolTip tip;
    Engine::GameObject* holder = Box("ToolTipController", parent, {0, 0}, {0, 0});
    tip.controller = holder->AddComponent<UIToolTipController>();
    // The controller comes first because the layout code takes it as its argument and returns the
    // root it built.
    tip.rootObject = PopupLayouts::LayOutToolTip(tip.controller);
    return tip;
}

} // namespace TabsTest
