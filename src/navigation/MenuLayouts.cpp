#include "navigation/MenuLayouts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <memory>
#include <string>
#include <utility>

#include "content/LocalizedAssets.h"
#include "content/fx/FXComponents.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "navigation/BottomMenuController.h"
#include "navigation/BottomMenuProviders.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/NavigationLayouts.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/text/ScrollTextObject.h"
#include "ui/tweens/EventDelegate.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"

using namespace ScreenLayout;

namespace {

// The badge on the home's missions button, made with the home and filled by the bottom menu.
Engine::GameObject*& HomeMissionsBadge() {
    static Engine::GameObject* badge = nullptr;
    return badge;
}
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<MenuButtonObject>("OnClick", &MenuButtonObject::OnClick);
    Register<TopMenuController>("OnClickHome", &TopMenuController::OnClickHome);
    Register<TopMenuController>("OnClickXPBar", &TopMenuController::OnClickXPBar);
    Register<TopMenuController>("OnClickSettings", &TopMenuController::OnClickSettings);
    Register<TopMenuController>("OnClickPlayMain", &TopMenuController::OnClickPlayMain);
    Register<TopMenuController>("OnClickPlayPVP", &TopMenuController::OnClickPlayPVP);
    Register<TopMenuController>("OnClickPlayModes", &TopMenuController::OnClickPlayModes);
    Register<TopMenuController>("TweenCallback", &TopMenuController::TweenCallback);
    Register<TopMenuController>("OnClickBuild", &TopMenuController::OnClickBuild);
    Register<TopMenuController>("OnClickTotalSC", &TopMenuController::OnClickTotalSC);
    Register<TopMenuController>("OnClickTotalHC", &TopMenuController::OnClickTotalHC);
    Register<TopMenuTitleBarController>("OnClickBack", &TopMenuTitleBarController::OnClickBack);
    Register<TopMenuTitleBarController>("OnClickWorkerButton", &TopMenuTitleBarController::OnClickWorkerButton);
    Register<TopMenuTitleBarController>("OnClickHome", &TopMenuTitleBarController::OnClickHome);
    Register<ResourceCounterBar>("OnClickButton", &ResourceCounterBar::OnClickButton);
    Register<ResourceCounterTooltip>("OnClickGetMore", &ResourceCounterTooltip::OnClickGetMore);
    Register<BottomMenuController>("BackToPreviousMenu", &BottomMenuController::BackToPreviousMenu);
    Engine::Methods::Register<BottomMenuController>("ShowChatMenu",
                                                    static_cast<void (BottomMenuController::*)()>(
                                                        &BottomMenuController::ShowChatMenu));
    return true;
}();

constexpr float kTweenSeconds = 0.25f;
// The chat window draws where a screen pushed over the home would.
constexpr int kChatSortingOrder = 10;
constexpr float kTapSplatSeconds = 0.6f;
// How long a collected icon takes from its source into the counter.
constexpr float kFlightSeconds = 0.4f;
const Engine::Color kBarColor(0.1f, 0.12f, 0.2f);

// The screens the bottom menu pushes by menu type.
const std::pair<MenuType, const char*> kSectionScreens[] = {
    {MenuType::FightModal, "frontEnd_playHub"},
    {MenuType::Roster, "frontEnd_roster_hub"},
    {MenuType::Store, "frontEnd_store"},
    {MenuType::Gacha, "frontEnd_gacha_main"},
    {MenuType::Alliance, "frontEnd_allianceMain"},
    {MenuType::Mailbox, "frontEnd_mail_main"},
    {MenuType::Inventory, "frontEnd_inventory_grid"},
    {MenuType::Missions, "frontEnd_mission_main"},
    {MenuType::PVECircuitSelect_Missions, "UI_FrontEnd_Events_Hub"},
    {MenuType::RBEEvent, "frontEnd_rbe_event_list"},
    {MenuType::PVPHub, "frontEnd_pvp_hub"},
};

// A fade that plays from its start every time, as the frame's parts come and go again and again.
UITweenController* Fading(Engine::GameObject* part, Engine::Transform* holder, const std::string& name,
                          bool show, float seconds, bool switchOff) {
    UITweenController* fade = Fade(part, holder, name, show, seconds, switchOff);
    fade->ResetOnPlay = true;
    return fade;
}

// A root of the frame: an overlay canvas over the screens, built switched off so that its
// components wake once wired.
Engine::GameObject* FrameRoot(const std::string& name, int sortingOrder) {
    Engine::GameObject* root = ScreenRoot(name, sortingOrder);
    root->SetActive(false);
    return root;
}

// A fade of a part between two alphas (the title's semi-hide keeps part of it drawn).
UITweenController* FadingBetween(Engine::GameObject* part, Engine::Transform* holder, const std::string& name,
                                 float from, float to, float seconds) {
    UITweenController* fade = Fading(part, holder, name, to > from, seconds, false);
    if (fade->Tweens()) {
        for (const auto& tween : *fade->Tweens()) {
            if (auto* alpha = dynamic_cast<TweenAlpha*>(tween.Get())) {
                alpha->from = from;
                alpha->to = to;
            }
        }
    }
    return fade;
}

// The content of a counter's tool tip: the currency's name and description, the time to its next
// regenerated unit for energies, and a way to get more.
Engine::GameObject* BuildCounterTooltip() {
    Engine::GameObject* root = Engine::GameObject::Create("ResourceCounterTooltip");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({520, 300});
    root->SetActive(false);
    auto* tip = root->AddComponent<ResourceCounterTooltip>();
    tip->val_ResourceName.Reset(Label(Box("Name", root->transform(), {0, 110}, {480, 56}), "", 34));
    tip->val_Description.Reset(Label(Box("Description", root->transform(), {0, 40}, {480, 80}), "", 24));
    // The amount, capacity and production rows stay hidden for a counter's currency.
    const std::pair<Engine::Ref<Engine::GameObject>*, Engine::Ref<Engine::TextLabel>*> rows[] = {
        {&tip->currentTotalRoot, &tip->val_CurrentTotal},
        {&tip->capacityRoot, &tip->val_Capacity},
        {&tip->hourlyProductionRoot, &tip->val_HourlyProduction}};
    const char* names[] = {"CurrentTotal", "Capacity", "HourlyProduction"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        Engine::GameObject* row = Box(names[i], root->transform(), {0, -30}, {480, 40});
        rows[i].second->Reset(Label(row, "", 24));
        row->SetActive(false);
        rows[i].first->Reset(row);
    }
    tip->val_CurrentValue.Reset(tip->val_CurrentTotal.Get());
    Engine::GameObject* regen = Box("RegenTimer", root->transform(), {-110, -100}, {240, 50});
    tip->val_RegenTimer.Reset(Label(regen, "", 28));
    regen->SetActive(false);
    tip->regenTimerRoot.Reset(regen);
    Engine::Button* more = KeyButton("GetMore", root->transform(), {140, -100}, {180, 70}, "!!BUTTON_MORE",
                                     tip, "OnClickGetMore");
    more->gameObject()->SetActive(false);
    tip->GetMoreButton.Reset(more->gameObject());
    return root;
}

Engine::GameObject* CounterTooltipTemplate() {
    if (!Engine::Resources::HasTemplate(MenuLayouts::kCounterTooltipPath)) {
        Engine::Resources::RegisterTemplate(MenuLayouts::kCounterTooltipPath, BuildCounterTooltip);
    }
    return Engine::Resources::Load(MenuLayouts::kCounterTooltipPath);
}

} // namespace

namespace MenuLayouts {

// A tap opens its tool tip; its amount pulses on a change, its gain pops at the source of a
// flight and its icons fly from there into it.
ResourceCounterBar* Counter(const std::string& name, Engine::Transform* parent, Engine::Vector2 center) {
    Engine::GameObject* go = Box(name, parent, center, {200, 80});
    Paint(go, Engine::Color(0.2f, 0.22f, 0.3f));
    auto* bar = go->AddComponent<ResourceCounterBar>();
    bar->useProgBar = false;
    Engine::GameObject* icon = Box("Icon", go->transform(), {-70, 0}, {56, 56});
    bar->img_Icon.Reset(Paint(icon, Engine::Color::white()));
    // Drawn once its currency's picture has come.
    bar->img_Icon->SetEnabled(false);
    bar->iconRoot.Reset(icon);
    bar->val_Value.Reset(Label(Box("Value", go->transform(), {30, 0}, {130, 70}), "", 34));
    go->AddComponent<Engine::Button>()->onClick.AddPersistentListener(bar, "OnClickButton");
    bar->toolTipRoot.Reset(go);
    bar->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    bar->resourceCounterTooltipPrefab.Reset(CounterTooltipTemplate());
    bar->toolTipShowSound = Engine::AudioClip::Named("SFX_UI_Tooltip_Show");
    bar->pulsePosTween.Reset(
        FadingBetween(bar->val_Value->gameObject(), go->transform(), "PulseUp", 0.6f, 1.0f, 0.2f));
    bar->pulseNegTween.Reset(
        FadingBetween(bar->val_Value->gameObject(), go->transform(), "PulseDown", 0.6f, 1.0f, 0.2f));
    // The regeneration countdown under the amount, hidden until the counter keeps it.
    Engine::GameObject* regen = Box("RegenTimer", go->transform(), {30, -52}, {130, 24});
    bar->RegenTimer.Reset(Label(regen, "", 18));
    bar->RegenTimerObject.Reset(regen);
    // The flight: the gain popped at the source, then icons from there into the counter's icon.
    Engine::GameObject* fly = Box("FlyAnim", go->transform(), {0, 0}, {10, 10});
    fly->SetActive(false);
    bar->flyAnimRoot.Reset(fly);
    bar->flyIconAttachRoot.Reset(Box("FlyIcons", fly->transform(), {0, 0}, {10, 10}));
    Engine::GameObject* source = Box("Source", fly->transform(), {0, 0}, {120, 40});
    bar->sourceRect.Reset(dynamic_cast<Engine::RectTransform*>(source->transform()));
    bar->val_Source.Reset(Label(source, "", 28));
    bar->destinationRect.Reset(dynamic_cast<Engine::RectTransform*>(
        Box("Destination", fly->transform(), {0, 0}, {10, 10})->transform()));
    bar->sourcePopTween.Reset(Fading(source, fly->transform(), "SourcePop", true, 0.2f, false));
    // One fly icon: its root travels from the source to the counter's icon (tween 0), while the
    // picture, two levels down, swings out sideways (tween 1) and up or down (tween 2) on the way
    // and back onto the path, so that every icon lands on the counter. The scatter moves children
    // of the root: on the root itself it would fight the flight for the same position.
    Engine::GameObject* flyIcon = Box("FlyIcon", go->transform(), {0, 0}, {40, 40});
    Engine::GameObject* spread = Box("Spread", flyIcon->transform(), {0, 0}, {40, 40});
    Engine::GameObject* picture = Box("Picture", spread->transform(), {0, 0}, {40, 40});
    bar->img_FlyIcon.Reset(Paint(picture, Engine::Color::white()));
    bar->img_FlyIcon->raycastTarget = false;
    auto* flight = flyIcon->AddComponent<UITweenController>();
    flight->DisableInput = false;
    auto* travel = flyIcon->AddComponent<TweenTransform>();
    travel->target.Reset(dynamic_cast<Engine::RectTransform*>(flyIcon->transform()));
    travel->from.Reset(bar->sourceRect.Get());
    travel->to.Reset(bar->destinationRect.Get());
    travel->method = UITweener::Method::EaseIn;
    travel->duration = kFlightSeconds;
    // Out to the scattered offset by mid-flight and back to none at the landing.
    const Engine::AnimationCurve outAndBack{{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}};
    for (Engine::GameObject* part : {spread, picture}) {
        auto* scatter = flyIcon->AddComponent<TweenPosition>();
        scatter->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
        scatter->animationCurve = outAndBack;
        scatter->duration = kFlightSeconds;
    }
    flyIcon->SetActive(false);
    bar->flyIcon.Reset(flyIcon);
    return bar;
}

} // namespace MenuLayouts

namespace {

using MenuLayouts::Counter;

// A bottom-bar button that asks for its menu.
Engine::GameObject* SectionButton(Engine::Transform* parent, float x, MenuType type, const std::string& key,
                                  Engine::Ref<Engine::GameObject>* highlight) {
    Engine::GameObject* go = Box(MenuTypes::Name(type) + "Button", parent, {x, 0}, {170, 130});
    Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = go->AddComponent<Engine::Button>();
    RGlyph::OrvRichGlyphLabel* caption = KeyLabel(Fill("Label", go->transform()), key, 38);
    // A caption too wide for the button shrinks until it fits.
    caption->enableAutoSizing = true;
    caption->fontSizeMax = 38;
    caption->fontSizeMin = 20;
    auto* tag = go->AddComponent<MenuButtonObject>();
    tag->Type = type;
    tag->ButtonObject.Reset(button);
    button->onClick.AddPersistentListener(tag, "OnClick");
    if (highlight) {
        Engine::GameObject* mark = Box("Selected", go->transform(), {0, -58}, {150, 10});
        Paint(mark, Engine::Color(1.0f, 0.8f, 0.2f))->raycastTarget = false;
        highlight->Reset(mark);
    }
    return go;
}

void BuildBottomMenu() {
    Engine::GameObject* root = FrameRoot("BottomMenu", 40);
    auto* menu = root->AddComponent<BottomMenuController>();
    // Drawn first, under everything of the frame: the scrim that covers the city camera's switch,
    // then the gradient behind the bar. Neither catches a tap.
    Engine::GameObject* scrim = Fill("Scrim", root->transform());
    Paint(scrim, Engine::Color(0, 0, 0))->raycastTarget = false;
    scrim->SetActive(false);
    menu->ShowScrimTween.Reset(FadingBetween(scrim, root->transform(), "ShowScrim", 0.0f, 0.8f, 0.2f));
    menu->HideScrimTween.Reset(FadingBetween(scrim, root->transform(), "HideScrim", 0.8f, 0.0f, 0.2f));
    for (const auto& tween : *menu->HideScrimTween->Tweens()) {
        tween->disableWhenFinished = true;
    }
    Engine::GameObject* gradient = Box("BottomGradient", root->transform(), {0, -780}, {1080, 360});
    Paint(gradient, Engine::Color(0, 0, 0, 0.5f))->raycastTarget = false;
    menu->ShowBottomGradientTween.Reset(
        Fading(gradient, root->transform(), "ShowGradient", true, kTweenSeconds, false));
    menu->HideBottomGradientTween.Reset(
        Fading(gradient, root->transform(), "HideGradient", false, kTweenSeconds, true));
    Engine::GameObject* bar = Box("Bar", root->transform(), {0, -880}, {1080, 160});
    Paint(bar, kBarColor);
    SectionButton(bar->transform(), -450, MenuType::Main, "!!BUTTON_HOME", &menu->ButtonSelectedRoots[2]);
    // BattleButton stays unset: the Fight button is a section button of its own, whose hub and the
    // campaign's mode select keep the bar, and players go from those hubs straight to Fight; a
    // battle button shown with the home on top only would take it off every hub.
    SectionButton(bar->transform(), -270, MenuType::FightModal, "!!BUTTON_FIGHT", &menu->ButtonSelectedRoots[0]);
    SectionButton(bar->transform(), -90, MenuType::Roster, "!!BUTTON_ROSTER", &menu->ButtonSelectedRoots[1]);
    SectionButton(bar->transform(), 90, MenuType::Store, "!!BUTTON_STORE", &menu->ButtonSelectedRoots[4]);
    SectionButton(bar->transform(), 270, MenuType::Gacha, "!!BUTTON_GACHA", nullptr);
    SectionButton(bar->transform(), 450, MenuType::Alliance, "!!BUTTON_ALLIANCE",
                  &menu->ButtonSelectedRoots[3]);
    // A badge over each section button, and the two missions badges (the title strip's missions
    // button and the home's).
    const std::pair<MenuType, float> badged[] = {{MenuType::FightModal, -270}, {MenuType::Roster, -90},
                                                 {MenuType::Store, 90},         {MenuType::Gacha, 270},
                                                 {MenuType::Alliance, 450}};
    for (const auto& [type, x] : badged) {
        Engine::GameObject* badge = Box(MenuTypes::Name(type) + "Badge", bar->transform(), {x + 60, 50}, {40, 40});
        menu->stackSpawners.emplace_back(type, Engine::Ref<StackBubbleSpawner>(badge->AddComponent<StackBubbleSpawner>()));
    }
    // The faction's open help requests, left of the faction button's own badge.
    Engine::GameObject* help = Box("AllianceHelpBadge", bar->transform(), {390, 50}, {40, 40});
    Paint(help, Engine::Color(0.2f, 0.55f, 0.95f))->raycastTarget = false;
    menu->helpNotificationCountBadgeLabel.Reset(Label(help, "", 24));
    help->SetActive(false);
    menu->helpNotificationCountBadge.Reset(help);
    if (Engine::GameObject* homeBadge = std::exchange(HomeMissionsBadge(), nullptr)) {
        menu->missionStackSpawner_1.Reset(homeBadge->AddComponent<StackBubbleSpawner>());
        // A new mission's icon flies into the home's missions button.
        if (Engine::Transform* missions = homeBadge->transform()->parent()) {
            menu->newMissionIconDestination.Reset(missions->gameObject());
        }
    }
    // Collected crew XP flies into the roster button, and so does the city's inventory, which the
    // roster holds.
    if (Engine::Transform* rosterAt = bar->transform()->Find(MenuTypes::Name(MenuType::Roster) + "Button")) {
        Engine::GameObject* roster = rosterAt->gameObject();
        menu->TeamButton.Reset(roster);
        menu->InventoryButton.Reset(roster);
    }
    // The effect a section button's new badge gives: a short burst that removes itself.
    Engine::GameObject* burst = Box("ButtonStackVfx", root->transform(), {0, 0}, {80, 80});
    burst->AddComponent<Engine::ParticleEffect>()->loop = false;
    burst->AddComponent<FX_Destroy>()->timer = kTapSplatSeconds;
    burst->SetActive(false);
    menu->ButtonStackVfxPrefab.Reset(burst);
    // The chat entry: the chat button and the one-line mini chat in a strip of their own, the
    // screen's width, directly above the bar and its counters; hidden until a chat channel runs.
    Engine::GameObject* chatStrip = Box("ChatStrip", root->transform(), {0, -665}, {1080, 90});
    Engine::Button* chat = KeyButton("Chat", chatStrip->transform(), {-430, 0}, {180, 80}, "!!BUTTON_CHAT", menu,
                                     "ShowChatMenu");
    chat->gameObject()->SetActive(false);
    menu->ChatButton.Reset(chat->gameObject());
    Engine::GameObject* miniChat = Box("MiniChat", chatStrip->transform(), {100, 0}, {640, 70});
    menu->MiniChatText.Reset(Label(miniChat, "", 26));
    miniChat->SetActive(false);
    menu->MiniChatRoot.Reset(miniChat);
    // The chat window, built once for the visit and hidden until the chat screen shows it. Its own
    // canvas keeps it under the bar and the popups, and its own raycaster lets it take taps.
    Engine::GameObject* chatRoot = OverlayRoot("ChatRoot", root->transform(), kChatSortingOrder);
    chatRoot->GetComponent<Engine::Canvas>()->overrideSorting = true;
    chatRoot->AddComponent<Engine::GraphicRaycaster>();
    BottomMenuProviders::EnsureInstalled();
    if (BottomMenuProviders::buildChatWindow) {
        BottomMenuProviders::buildChatWindow(chatRoot->transform());
    }
    menu->ChatRoot.Reset(chatRoot);
    menu->ShowChatTween.Reset(Fading(chatRoot, root->transform(), "ShowChat", true, kTweenSeconds, false));
    menu->HideChatTween.Reset(Fading(chatRoot, root->transform(), "HideChat", false, kTweenSeconds, true));
    menu->PVEResourceBar.Reset(Counter("PVEEnergy", bar->transform(), {-300, 130}));
    menu->PVPResourceBar.Reset(Counter("PVPEnergy", bar->transform(), {300, 130}));
    menu->PVEResourceBar->startingCurrencyID = "EnergyCurrency_PVE";
    menu->PVPResourceBar->startingCurrencyID = "EnergyCurrency_PVP";
    menu->PVEResourceBar->UseRegenTimer = true;
    menu->PVPResourceBar->UseRegenTimer = true;
    ResourceCounterBar* flyTarget = Counter("FlyIconTarget", root->transform(), {0, -750});
    flyTarget->flyIconTargetOnly = true;
    flyTarget->gameObject()->SetActive(false);
    menu->FlyIconTargetBar.Reset(flyTarget);
    // The faction-XP item a campaign reward flies into: it slides in for the flight while the bar
    // is hidden.
    Engine::GameObject* factionXP = Box("FactionXPItem", root->transform(), {-300, -820}, {200, 80});
    Paint(factionXP, kBarColor);
    KeyLabel(factionXP, "!!FACTION_XP", 26);
    factionXP->SetActive(false);
    menu->nodeMapExperienceTargetRoot[0].Reset(factionXP);
    menu->showMapExperienceTweens[0].Reset(Fading(factionXP, root->transform(), "ShowFactionXP", true, kTweenSeconds, false));
    menu->hideMapExperienceTweens[0].Reset(Fading(factionXP, root->transform(), "HideFactionXP", false, kTweenSeconds, true));
    menu->FactionXP_RootNode.Reset(Box("MapExperience", root->transform(), {0, 0}, {1080, 1920}));
    menu->ShowTween.Reset(Fading(bar, root->transform(), "ShowBar", true, kTweenSeconds, false));
    menu->HideTween.Reset(Fading(bar, root->transform(), "HideBar", false, kTweenSeconds, true));
    // The section title strip that stands in for the bar on section screens that set a title.
    Engine::GameObject* strip = Box("SectionTitle", root->transform(), {0, -880}, {1080, 160});
    Paint(strip, kBarColor);
    Engine::GameObject* titleText = Box("Title", strip->transform(), {0, 0}, {620, 120});
    menu->val_Title.Reset(Label(titleText, "", 44));
    menu->backButton.Reset(KeyButton("Back", strip->transform(), {-440, 0}, {180, 100}, "!!BUTTON_BACK", menu,
                                     "BackToPreviousMenu")
                               ->gameObject());
    menu->titleBarMissionButton.Reset(
        SectionButton(strip->transform(), 440, MenuType::Missions, "!!BUTTON_MISSIONS", nullptr));
    // The strip's missions button carries the second missions badge, where the section buttons
    // carry theirs.
    Engine::GameObject* stripMissionsBadge =
        Box("MissionsBadge", menu->titleBarMissionButton->transform(), {60, 50}, {40, 40});
    menu->missionStackSpawner_2.Reset(stripMissionsBadge->AddComponent<StackBubbleSpawner>());
    // A new title fades the old one out and itself in; the semi-hide leaves the strip half drawn.
    menu->SwapOutTitleTween.Reset(Fading(titleText, root->transform(), "SwapOutTitle", false, 0.15f, false));
    menu->SwapInTitleTween.Reset(Fading(titleText, root->transform(), "SwapInTitle", true, 0.15f, false));
    menu->SemiHideTitleTween.Reset(
        FadingBetween(strip, root->transform(), "SemiHideTitle", 1.0f, 0.5f, kTweenSeconds));
    menu->ShowSemiHidTitleTween.Reset(
        FadingBetween(strip, root->transform(), "ShowSemiHidTitle", 0.5f, 1.0f, kTweenSeconds));
    strip->SetActive(false);
    menu->ShowTitleBarTween.Reset(
        Fading(strip, root->transform(), "ShowSectionTitle", true, kTweenSeconds, false));
    menu->HideTitleBarTween.Reset(
        Fading(strip, root->transform(), "HideSectionTitle", false, kTweenSeconds, true));
    for (const auto& [type, screen] : kSectionScreens) {
        menu->DynamicPrefabs.push_back({type, screen});
    }
    // Wakes after the panels exist, to collect them.
    root->SetActive(true);
}

void BuildTopMenu() {
    Engine::GameObject* root = FrameRoot("TopMenu", 40);
    auto* top = root->AddComponent<TopMenuController>();
    Engine::GameObject* bar = Box("Bar", root->transform(), {0, 840}, {1080, 240});
    Paint(bar, kBarColor);
    Engine::GameObject* row = Box("Bars", bar->transform(), {60, 60}, {940, 90});
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetSpacing(10);
    for (int i = 0; i < TopMenuController::kBarCount; ++i) {
        top->ResourceBars[std::size_t(i)].Reset(Counter("Bar" + std::to_string(i), row->transform(), {0, 0}));
    }
    // The soft and hard counters tell their exact totals when tapped.
    const std::pair<TopMenuController::Bar, const char*> totals[] = {
        {TopMenuController::SC, "OnClickTotalSC"}, {TopMenuController::HC, "OnClickTotalHC"}};
    for (const auto& [bar, method] : totals) {
        Engine::GameObject* counter = top->ResourceBars[bar]->gameObject();
        // Their tap tells the exact total rather than the currency's tool tip.
        top->ResourceBars[bar]->onClickTooltip = false;
        counter->GetComponent<Engine::Button>()->onClick.AddPersistentListener(top, method);
        (bar == TopMenuController::SC ? top->TotalSCTipTarget : top->TotalHCTipTarget).Reset(counter);
    }
    top->HardCurrencyTarget.Reset(top->ResourceBars[TopMenuController::HC]->gameObject());
    top->MapExperience_RootNode.Reset(Box("MapExperience", root->transform(), {0, 0}, {1080, 1920}));
    Engine::GameObject* flyCanvas = Box("FlyIconCanvas", root->transform(), {0, 0}, {1080, 1920});
    auto* flyOver = flyCanvas->AddComponent<Engine::Canvas>();
    flyOver->overrideSorting = true;
    flyOver->sortingOrder = 100;
    top->FlyIconCanvasRef.Reset(flyCanvas);
    top->TotalSCTipConfig = std::make_shared<UIToolTipController::Config>();
    top->TotalHCTipConfig = std::make_shared<UIToolTipController::Config>();
    for (int i = 0; i < 4; ++i) {
        top->noCurrencySpacers.emplace_back(
            Box("Spacer" + std::to_string(i), row->transform(), {0, 0}, {200, 80}));
    }
    Engine::GameObject* ring = Box("PlayerXP", bar->transform(), {-470, 60}, {100, 90});
    Paint(ring, Engine::Color(0.3f, 0.25f, 0.1f));
    top->PlayerLevel.Reset(Label(Fill("Level", ring->transform()), "", 40));
    top->PlayerXP_Root.Reset(ring);
    ring->AddComponent<Engine::Button>()->onClick.AddPersistentListener(top, "OnClickXPBar");
    Engine::GameObject* hidden = Box("PlayerXPHidden", bar->transform(), {-470, 60}, {100, 90});
    hidden->SetActive(false);
    top->PlayerXPHiddenSpacer.Reset(hidden);
    // Leaving hidden mode fades the ring back in; the taps go on meanwhile.
    top->hiddenModeTween.Reset(Fading(ring, root->transform(), "RingReturn", true, 0.2f, false));
    top->hiddenModeTween->DisableInput = false;
    top->hiddenModeTween->OnFinished.push_back(std::make_shared<EventDelegate>(top, "TweenCallback"));
    // The play shortcuts in one row: build, race, PVP, the limited-time modes, then settings.
    Engine::Button* race =
        KeyButton("Race", bar->transform(), {-250, -60}, {190, 100}, "!!BUTTON_RACE", top, "OnClickPlayMain");
    Engine::Button* pvp =
        KeyButton("PVP", bar->transform(), {-45, -60}, {190, 100}, "!!BUTTON_PVP", top, "OnClickPlayPVP");
    top->pvpButton.Reset(pvp->gameObject());
    // The PVP shortcut greys out while PVP is locked.
    auto* pvpArt = pvp->gameObject()->AddComponent<UIButtonArt>();
    pvpArt->img_Background.Reset(pvp->gameObject()->GetComponent<Engine::Image>());
    pvpArt->ProgressSprite = pvpArt->img_Background->sprite();
    pvpArt->DisabledSprite = Engine::Sprite::Create("UI_Button_Disabled", {64, 64});
    pvpArt->DisabledSprite->colorGiven = true;
    top->pvpButtonArt.Reset(pvpArt);
    Engine::Button* modes = KeyButton("PlayModes", bar->transform(), {160, -60}, {190, 100},
                                      "!!BUTTON_PLAY_MODES", top, "OnClickPlayModes");
    top->playModesButton.Reset(modes->gameObject());
    // The badge sits in the shortcut's upper right corner, inside it.
    top->lteButtonStack.Reset(
        Box("PlayModesBadge", modes->transform(), {70, 25}, {40, 40})->AddComponent<StackBubbleSpawner>());
    // A tap on the race or PVP shortcut gives a short burst over it and the race sound.
    for (auto [button, burst] :
         {std::pair{race, &top->raceButtonParticles}, std::pair{pvp, &top->pvpButtonParticles}}) {
        Engine::GameObject* holder =
            Box(button->gameObject()->name + "Burst", button->transform(), {0, 0}, {10, 10});
        auto* effect = holder->AddComponent<Engine::ParticleEffect>();
        effect->loop = false;
        burst->Reset(effect);
    }
    top->raceButtonSound = Engine::AudioClip::Named("SFX_UI_Race_Button");
    KeyButton("Settings", bar->transform(), {410, -60}, {220, 100}, "!!BUTTON_SETTINGS", top,
              "OnClickSettings");
    top->buildButton.Reset(
        KeyButton("Build", bar->transform(), {-440, -60}, {160, 100}, "!!BUTTON_BUILD", top, "OnClickBuild")
            ->gameObject());
    top->buildButton->SetActive(false);
    // The bottom-menu entries' icons.
    const std::pair<std::shared_ptr<Engine::Sprite>*, const char*> icons[] = {
        {&top->HomeSprite, "Icon_Home"},       {&top->RosterSprite, "Icon_Roster"}, {&top->GachaSprite, "Icon_Gacha"},
        {&top->StoreSprite, "Icon_Store"},     {&top->AllianceSprite, "Icon_Alliance"},
        {&top->MoreSprite, "Icon_More"},       {&top->InventorySprite, "Icon_Inventory"}};
    for (const auto& [icon, name] : icons) {
        *icon = Engine::Sprite::Create(name, {64, 64});
    }
    // The tap effect's template: a short burst that removes itself.
    Engine::GameObject* splat = Box("TapSplat", root->transform(), {0, 0}, {80, 80});
    splat->AddComponent<Engine::ParticleEffect>()->loop = false;
    splat->AddComponent<FX_Destroy>()->timer = kTapSplatSeconds;
    splat->SetActive(false);
    top->tapSplatVfxPrefab.Reset(splat);
    root->SetActive(true);
}

void BuildTitleStrip() {
    Engine::GameObject* root = FrameRoot("TitleBar", 41);
    auto* title = root->AddComponent<TopMenuTitleBarController>();
    // The city's builders, drawn under the strip: a fill per worker; a tap lists what they build.
    Engine::GameObject* workers = Box("WorkerButton", root->transform(), {-390, 650}, {180, 70});
    Paint(workers, Engine::Color(0.2f, 0.2f, 0.3f));
    workers->AddComponent<Engine::Button>()->onClick.AddPersistentListener(title, "OnClickWorkerButton");
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* group = Box("Worker" + std::to_string(i + 1), workers->transform(), {float(i) * 80 - 40, 0}, {70, 50});
        Paint(group, Engine::Color(0.1f, 0.1f, 0.1f))->raycastTarget = false;
        Engine::Image* fill = Paint(Box("Fill", group->transform(), {0, 0}, {70, 50}), Engine::Color(0.3f, 0.8f, 0.3f));
        fill->raycastTarget = false;
        fill->SetFillAmount(0);
        title->workerFillBars.emplace_back(fill);
        if (i == 1) {
            title->secondWorkerBarGroup.Reset(group);
        }
    }
    workers->SetActive(false);
    title->workerButton.Reset(workers);
    title->workerToolTipRoot.Reset(workers);
    Engine::GameObject* strip = Box("Strip", root->transform(), {0, 660}, {1080, 120});
    Paint(strip, Engine::Color(0.15f, 0.15f, 0.25f));
    title->BackButton.Reset(
        KeyButton("Back", strip->transform(), {-440, 0}, {180, 100}, "!!BUTTON_BACK", title, "OnClickBack")
            ->gameObject());
    title->TitleBar.Reset(Label(Box("Title", strip->transform(), {0, 0}, {620, 100}), "", 48));
    title->HomeButton.Reset(
        KeyButton("Home", strip->transform(), {440, 0}, {180, 100}, "!!BUTTON_HOME", title, "OnClickHome"));
    // The locked-quest tile under the title: its description runs as a marquee inside a masked
    // window. The moving text's pivot is the window's left edge, so a pass starts with the text
    // just past the right edge.
    Engine::GameObject* locked = Box("LockedQuestTile", strip->transform(), {0, -90}, {620, 56});
    Paint(locked, Engine::Color(0.1f, 0.1f, 0.18f, 0.9f))->raycastTarget = false;
    locked->AddComponent<Engine::RectMask2D>();
    auto* lockedRect = dynamic_cast<Engine::RectTransform*>(locked->transform());
    lockedRect->SetPivot({0, 0.5f});
    lockedRect->SetAnchoredPosition({-310, -90});
    Engine::GameObject* marquee = Box("LockedQuestText", locked->transform(), {0, 0}, {620, 56});
    auto* marqueeRect = dynamic_cast<Engine::RectTransform*>(marquee->transform());
    marqueeRect->SetAnchorMin({0, 0.5f});
    marqueeRect->SetAnchorMax({0, 0.5f});
    marqueeRect->SetPivot({0, 0.5f});
    marqueeRect->SetAnchoredPosition({0, 0});
    RGlyph::OrvRichGlyphLabel* marqueeLabel = KeyLabel(marquee, "", 34);
    marqueeLabel->alignment = Engine::TextAlignmentOptions::Left;
    marqueeLabel->enableWordWrapping = false;
    auto* scrollText = marquee->AddComponent<ScrollTextObject>();
    scrollText->objTarget.Reset(marquee);
    scrollText->objText.Reset(marqueeLabel);
    title->ScrollText.Reset(scrollText);
    locked->SetActive(false);
    title->ShowLockedCircuitTween.Reset(
        Fading(locked, root->transform(), "ShowLockedQuest", true, kTweenSeconds, false));
    title->HideLockedCircuitTween.Reset(
        Fading(locked, root->transform(), "HideLockedQuest", false, kTweenSeconds, true));
    strip->SetActive(false);
    title->ShowTween.Reset(Fading(strip, root->transform(), "ShowStrip", true, kTweenSeconds, false));
    title->HideTween.Reset(Fading(strip, root->transform(), "HideStrip", false, kTweenSeconds, true));
    root->SetActive(true);
}

// The frame of a section screen: a background, a note that its contents come later, and the
// transitions the bottom menu plays around a menu change.
template <class Screen> Engine::GameObject* BuildSection(const std::string& name) {
    Engine::GameObject* root = ScreenRoot(name);
    Paint(Fill("Background", root->transform()), Engine::Color(0.08f, 0.1f, 0.16f));
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 400});
    KeyLabel(content, "!!ROSTER_SEC_COMING_SOON", 48);
    auto* screen = root->AddComponent<Screen>();
    screen->IntroTween.Reset(Fading(content, root->transform(), "Intro", true, 0.2f, false));
    screen->LostFocusTween.Reset(Fading(content, root->transform(), "LostFocus", false, 0.3f, false));
    return root;
}

} // namespace

namespace MenuLayouts {

void RegisterTemplates() {
    NavigationLayouts::EnsureInstalled();
    CounterTooltipTemplate();
    PopupContentScreen::MakeResourceBar = [](Engine::Transform* grid, const std::string& currencyID) {
        ResourceCounterBar* bar = Counter("ResourceBar_" + currencyID, grid, {0, 0});
        bar->PopulateResourceCounterBar(currencyID, false);
        return bar->gameObject();
    };
    PopupContentScreen::TopBarCurrencyCounter = [](bool hardCurrency) -> Engine::GameObject* {
        if (!TopMenuController::HasInstance()) {
            return nullptr;
        }
        const Engine::TextLabel* label = (hardCurrency ? TopMenuController::Instance()->HardCurrency
                                                       : TopMenuController::Instance()->SoftCurrency)
                                             .Get();
        Engine::Transform* holder = label ? label->transform()->parent() : nullptr;
        return holder ? holder->gameObject() : nullptr;
    };
    // The roster's pages, then the roster hub and the store.
    if (NavigationLayouts::registerSectionTemplates) {
        NavigationLayouts::registerSectionTemplates();
    }
}

void BuildMenus() {
    NavigationLayouts::EnsureInstalled();
    HomeMissionsBadge() = NavigationLayouts::buildHomeMenu ? NavigationLayouts::buildHomeMenu() : nullptr;
    BuildTopMenu();
    BuildTitleStrip();
    BuildBottomMenu();
    // The one tool tip the home's buttons and panels show their tips in.
    PopupLayouts::BuildToolTip();
    // The marks of boosts already seen stand in the front end from the start, so that the
    // sidebar tells a new boost before the racer selection has ever been opened.
    if (NavigationLayouts::menusBuilt) {
        NavigationLayouts::menusBuilt();
    }
}

} // namespace MenuLayouts
