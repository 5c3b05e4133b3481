/*
 * Builds the level's HUD in code and wires the created objects into the fields of the two panels
 * passed in. BuildLevelHud makes the panels' canvas and the particle canvas, then the goal icons,
 * then the top panel, whose dialogs and item counter hang on parts made just before them. Many
 * parts start inactive, either because they are shown on demand or because their components must
 * not wake until their fields are set. Order matters throughout: siblings made later are drawn
 * over earlier ones, and some steps read fields that earlier steps filled.
 */
#include "collapse/levelgame/LevelHud.h"

#include <string>

#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvSpring.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

namespace {
// A level names at most this many goals.
constexpr int kGoalIcons = 4;
constexpr int kStars = 3;
// Shared by the star bar and its fill, so that the two have the same width when built.
constexpr float kStarBarWidth = 300;
// The longest piece sequence a level asks for.
constexpr int kAssembledPieces = 4;
// The low-moves warning stays up this long before it fades away.
constexpr float kLowMovesHold = 1.75f;
// Used by every fade here. ShowThenHide also adds it to the hold time, so changing it moves the
// start of the warning's fade out as well.
constexpr float kFadeTime = 0.2f;

// Makes an empty text that ignores taps, so that it does not block a button or a board cell lying
// beneath it.
Engine::TextLabel* PanelText(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                             Engine::Vector2 size, int fontSize) {
    Engine::TextLabel* text = ScreenLayout::BlankText(name, parent, center, size, fontSize);
    text->raycastTarget = false;
    return text;
}

// The painted counterpart of PanelText, for decoration that must not catch taps. Parts meant to be
// clicked call ScreenLayout::Paint directly instead.
Engine::Image* PanelPaint(Engine::GameObject* go, Engine::Color color) {
    Engine::Image* image = ScreenLayout::Paint(go, color);
    image->raycastTarget = false;
    return image;
}

// A fade the panel plays again and again: each play starts from its first value.
UITweenController* Replayable(UITweenController* tween) {
    tween->ResetOnPlay = true;
    return tween;
}

// A fade in, a hold and a fade out that switches the part off, played by one group.
UITweenController* ShowThenHide(Engine::GameObject* part, Engine::Transform* holderParent,
                                const std::string& name) {
    // The canvas group gives the part a single alpha that covers its children too.
    part->GetOrAddComponent<Engine::CanvasGroup>();
    // The tweens live on an object of their own, outside the part. The fade out switches the part
    // off at its end, and a controller sitting on the part would go to sleep with it.
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    controller->ResetOnPlay = true;
    auto* in = holder->AddComponent<TweenAlpha>();
    in->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    in->duration = kFadeTime;
    in->from = 0;
    in->to = 1;
    auto* out = holder->AddComponent<TweenAlpha>();
    out->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    // The delay counts from the start of the play, not from the end of the fade in. With 0.2 for a
    // fade and 1.75 for the hold, the fade out begins at 1.95 seconds and the part is off at about
    // 2.15.
    out->delay = kFadeTime + kLowMovesHold;
    out->duration = kFadeTime;
    out->from = 1;
    out->to = 0;
    out->disableWhenFinished = true;
    holder->SetActive(true);
    return controller;
}

// A dialog box over the board with a title and a close button calling method on the panel.
Engine::GameObject* DialogBox(const std::string& name, Engine::Transform* parent, void (BattleTopPanel::*close)()) {
    Engine::GameObject* box = ScreenLayout::Box(name, parent, {0, 200}, {760, 460});
    ScreenLayout::Paint(box, {0.1f, 0.12f, 0.2f, 0.97f});
    Engine::Button* button = ScreenLayout::MakeButton(name + "Close", box->transform(), {0, -170}, {260, 80},
                                                      OrvCore::OrvLocalization::Get("!!CLOSE"));
    // The click finds the panel through its singleton when it happens and captures only the method
    // pointer, so a click after the panel has gone does nothing.
    button->onClick.AddListener([close] {
        if (BattleTopPanel::HasInstance()) {
            (BattleTopPanel::Instance()->*close)();
        }
    });
    box->SetActive(false);
    return box;
}

// The power's information dialog, and the collected-items dialog that the item counter opens.
void BuildPanelDialogs(BattleTopPanel& top, Engine::Transform* root) {
    Engine::GameObject* power = DialogBox("AbilityDialog", root, &BattleTopPanel::OnClickCloseAbilityDialoge);
    top.abilityDialogRoot = power;
    top.AbilityNameText = PanelText("AbilityName", power->transform(), {0, 150}, {700, 70}, 48);
    top.AbilityDescriptionText = PanelText("AbilityDescription", power->transform(), {0, 20}, {700, 160}, 36);
    // The fade is parented to the root, not to the dialog, because the dialog starts switched off
    // and would keep anything beneath it asleep.
    top.showAbilityDialogTrigger =
        Replayable(ScreenLayout::Fade(power, root, "ShowAbilityDialog", true, kFadeTime, false));
    top.hideAbilityDialogTrigger =
        Replayable(ScreenLayout::Fade(power, root, "HideAbilityDialog", false, kFadeTime, true));

    Engine::GameObject* items = DialogBox("CollectedItemDialog", root, &BattleTopPanel::OnClickCloseItemDialoge);
    top.itemDialogeRoot = items;
    Engine::TextLabel* title = PanelText("Title", items->transform(), {0, 150}, {700, 70}, 44);
    title->SetText(OrvCore::OrvLocalization::Get("!!COLLECTED_ITEMS"));
    top.itemTitleText = title->gameObject();
    Engine::GameObject* none = ScreenLayout::Box("NoItems", items->transform(), {0, 30}, {700, 120});
    Engine::TextLabel* noneText = PanelText("Text", none->transform(), {0, 0}, {700, 70}, 40);
    noneText->SetText(OrvCore::OrvLocalization::Get("!!NO_COLLECTED_ITEMS"));
    // The empty notice, the scroller and the booster box occupy the same middle area of the
    // dialog, so the panel needs a handle to each to show the one that fits. Only the booster is
    // switched off at this point.
    top.itemNoItemRoot = none;
    Engine::GameObject* scroller = ScreenLayout::Box("Items", items->transform(), {0, 30}, {700, 160});
    top.itemScrollerRoot = scroller;
    top.itemBoosterRoot = ScreenLayout::Box("Booster", items->transform(), {0, 30}, {700, 160});
    top.itemBoosterRoot->SetActive(false);
    top.showCollectedItem =
        Replayable(ScreenLayout::Fade(items, root, "ShowCollectedItems", true, kFadeTime, false));
    top.hideCollectedItem =
        Replayable(ScreenLayout::Fade(items, root, "HideCollectedItems", false, kFadeTime, true));

    // The item counter opens the dialog.
    if (Engine::GameObject* counter = top.collectedItemRoot.Get()) {
        // The counter's text ignores taps, so the painted background has to receive them for the
        // button to work.
        ScreenLayout::Paint(counter, {0.15f, 0.17f, 0.27f, 1})->raycastTarget = true;
        Engine::Button* button = counter->AddComponent<Engine::Button>();
        button->onClick.AddListener([] {
            if (BattleTopPanel::HasInstance()) {
                BattleTopPanel::Instance()->OnClickCollectedItemButton();
            }
        });
    }
}

// A piece sequence's row inside its goal icon: the plate behind, each piece's picture with the
// arrow under the one the board waits for and a check on those done.
void BuildAssembledPieces(BattleGoalIcon& icon, Engine::Transform* parent) {
    Engine::GameObject* plate = ScreenLayout::Box("PiecesPlate", parent, {0, -5}, {96, 34});
    icon.assembledPiecesPlate = PanelPaint(plate, {0.2f, 0.22f, 0.32f, 1});
    plate->SetActive(false);
    for (int i = 0; i < kAssembledPieces; ++i) {
        // Four pieces sit 24 apart and centred on the icon, at -36, -12, 12 and 36. Being 22 wide,
        // they leave a gap of 2 and fit the plate's width of 96.
        const float x = -36 + 24 * float(i);
        const std::string n = std::to_string(i);
        Engine::GameObject* piece = ScreenLayout::Box("Piece" + n, parent, {x, -5}, {22, 22});
        // The icon, arrow and check lists grow together, so one index means the same piece in all
        // three. A change that skips an entry in one list would shift the others against it.
        icon.assembledPiecesIcons.emplace_back(PanelPaint(piece, Engine::Color::white()));
        Engine::GameObject* arrow = ScreenLayout::Box("PieceArrow" + n, parent, {x, -30}, {14, 12});
        icon.assembledPiecesArrows.emplace_back(PanelPaint(arrow, {1, 0.85f, 0.1f, 1}));
        Engine::GameObject* done = ScreenLayout::Box("PieceCheck" + n, parent, {x + 8, 3}, {10, 10});
        icon.assembledPiecesChecks.emplace_back(PanelPaint(done, {0.2f, 0.85f, 0.3f, 1}));
        piece->SetActive(false);
        arrow->SetActive(false);
        done->SetActive(false);
    }
}

// The top panel's counters along the top of the screen, its star bar with one marker per star,
// the collected items and the low-moves warning under them.
void BuildTopPanel(BattleTopPanel& top, Engine::Transform* canvas) {
    // The panel fills the screen: its catchers lie below and above its parts, and a click on
    // either reaches the panel.
    auto* panelRect = top.gameObject()->AddComponent<Engine::RectTransform>();
    // Passing false keeps the local values instead of preserving the world position. The anchors
    // and size set next then place the panel relative to the canvas.
    top.transform()->SetParent(canvas, false);
    // Anchors on opposite corners with no extra size make the panel exactly as large as its
    // parent, whatever the screen's resolution.
    panelRect->SetAnchorMin({0, 0});
    panelRect->SetAnchorMax({1, 1});
    panelRect->SetSizeDelta({0, 0});
    // Made first, so it lies behind the panel's other parts. It is painted without PanelPaint
    // because it has to catch clicks.
    Engine::GameObject* background = ScreenLayout::Fill("BackgroundClickDetector", top.transform());
    top.backgroundClickDetector = ScreenLayout::Paint(background, {0, 0, 0, 0.75f});
    background->SetActive(false);
    Engine::GameObject* parts = ScreenLayout::Fill("TopPanel", top.transform());
    // Switched off before anything is added, so components created beneath it stay asleep until
    // partsRoot is activated, by which time the panel's fields have been filled.
    parts->SetActive(false);
    top.partsRoot = parts;
    Engine::Transform* root = parts->transform();
    PanelPaint(ScreenLayout::Box("TopPanelBackground", root, {0, 890}, {1080, 140}), {0.1f, 0.12f, 0.2f, 0.9f});
    top.level = PanelText("Level", root, {-380, 910}, {300, 70}, 48);
    top.score = PanelText("Score", root, {0, 910}, {300, 70}, 48);
    top.movesLeft = PanelText("MovesLeft", root, {380, 910}, {300, 70}, 56);

    Engine::GameObject* bar = ScreenLayout::Box("StarBar", root, {-380, 850}, {kStarBarWidth, 20});
    PanelPaint(bar, {0.2f, 0.2f, 0.25f, 1});
    Engine::GameObject* fill = ScreenLayout::Box("Fill", bar->transform(), {0, 0}, {kStarBarWidth, 20});
    PanelPaint(fill, {0.95f, 0.8f, 0.2f, 1});
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->fillRect = fill->GetComponent<Engine::RectTransform>();
    // The bar works in fractions of its length: 0 is empty and 1 is full. The starting value is
    // set without notifying listeners.
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValueWithoutNotify(0);
    top.starSlider = slider;
    for (int i = 0; i < kStars; ++i) {
        // The markers all start in the middle of the bar. Their rects are handed over in starIcons
        // so that they can be moved to their places along it.
        Engine::GameObject* marker = ScreenLayout::Box("Star" + std::to_string(i), bar->transform(), {0, 0}, {36, 36});
        top.starIcons.emplace_back(marker->GetComponent<Engine::RectTransform>());
        Engine::GameObject* empty = ScreenLayout::Fill("Empty", marker->transform());
        top.starEmptyImages.emplace_back(PanelPaint(empty, {0.4f, 0.4f, 0.45f, 1}));
        // Made after the empty picture and therefore drawn over it; while it is off, the star
        // shows as not yet earned.
        Engine::GameObject* filled = ScreenLayout::Fill("Filled", marker->transform());
        top.starFilledImages.emplace_back(PanelPaint(filled, {1, 0.85f, 0.1f, 1}));
        filled->SetActive(false);
    }

    Engine::GameObject* items = ScreenLayout::Box("CollectedItems", root, {380, 850}, {120, 44});
    top.collectedItemRoot = items;
    top.collected = PanelText("Collected", items->transform(), {0, 0}, {120, 44}, 36);
    top.xSpring = items->AddComponent<OrvCore::OrvSpring>();
    top.ySpring = items->AddComponent<OrvCore::OrvSpring>();

    top.lowMovesText = PanelText("LowMovesWarning", root, {0, 560}, {800, 70}, 44);
    // Hidden until its tween group plays; that group also switches it off again at the end.
    top.lowMovesText->gameObject()->SetActive(false);
    top.lowMovesShowTween = ShowThenHide(top.lowMovesText->gameObject(), root, "LowMovesShow");

    Engine::Button* settings = ScreenLayout::MakeButton("SettingsButton", root, {-400, 780}, {180, 56},
                                                        OrvCore::OrvLocalization::Get("!!BUTTON_SETTINGS"));
    settings->onClick.AddListener([] {
        if (BattleTopPanel::HasInstance()) {
            BattleTopPanel::Instance()->OnClickSettingsButton();
        }
    });
    top.settingsButton = settings;

    // The power's gauge, which gives way to the trigger button once the power is charged.
    Engine::GameObject* gauge = ScreenLayout::Box("PowerGauge", root, {400, 780}, {100, 56});
    PanelPaint(gauge, {0.15f, 0.17f, 0.27f, 1});
    Engine::GameObject* meterIcon = ScreenLayout::Box("PowerMeterIcon", gauge->transform(), {0, 0}, {40, 40});
    auto* meter = gauge->AddComponent<BattlePowerChargeMeter>();
    meter->icon = PanelPaint(meterIcon, {0.55f, 0.35f, 0.95f, 1});
    top.powerChargeMeter = meter;
    top.powerChargeRoot = gauge;
    // The gauge is hidden at first and has a pair of fades for appearing and disappearing, both
    // parented outside it so that they can run while it is off.
    gauge->SetActive(false);
    top.showAbilityGauge =
        Replayable(ScreenLayout::Fade(gauge, root, "ShowAbilityGauge", true, kFadeTime, false));
    top.hideAbilityGauge =
        Replayable(ScreenLayout::Fade(gauge, root, "HideAbilityGauge", false, kFadeTime, true));
    top.tapToSkipPrompt = PanelText("TapToSkip", root, {0, -860}, {800, 70}, 40);
    top.tapToSkipPrompt->SetText(OrvCore::OrvLocalization::Get("!!TAP_TO_SKIP"));
    top.tapToSkipPrompt->gameObject()->SetActive(false);
    // Has to come after collectedItemRoot is set above. The dialogs turn that object into the
    // button that opens the item list, and skip this silently when it is null.
    BuildPanelDialogs(top, root);
    // Made last, so it covers the parts and the dialogs. While active it takes clicks before they
    // do, hence it starts switched off.
    Engine::GameObject* fullscreen = ScreenLayout::Fill("FullscreenClickDetector", top.transform());
    top.fullscreenClickDetector = ScreenLayout::Paint(fullscreen, {0, 0, 0, 0.75f});
    fullscreen->SetActive(false);
}
} // namespace

// Either panel may be null, in which case its part of the HUD is skipped. The two canvases are
// created regardless.
void BuildLevelHud(Engine::Camera*, BattleTopPanel* top, BattleGoalPanel* panel) {
    // The panels' canvas lies over the board's; taps pass through to its cells.
    Engine::GameObject* hud = ScreenLayout::ScreenRoot(BattleTopPanel::kCanvasName, 20);
    // The particle canvas is an object of its own and not a child of the HUD's root, so hiding or
    // removing the panels leaves it alone.
    Engine::GameObject* canvas = Engine::GameObject::Create("ParticleCanvas");
    auto* controller = canvas->AddComponent<ParticleCanvasController>();
    controller->VFXSpawnPoint = Engine::GameObject::Create("VFXSpawnPoint", canvas->transform())->transform();

    if (panel) {
        // The icons stand 120 apart, centred on the screen: x is -180, -60, 60 and 180.
        for (int i = 0; i < kGoalIcons; ++i) {
            Engine::GameObject* object =
                ScreenLayout::Box("GoalIcon" + std::to_string(i), hud->transform(), {-180 + float(i) * 120, 720}, {100, 100});
            PanelPaint(object, {0.1f, 0.12f, 0.2f, 0.9f});
            Engine::Image* picture = PanelPaint(ScreenLayout::Box("Picture", object->transform(), {0, 10}, {70, 70}), Engine::Color::white());
            // The count inside the icon's bottom edge.
            auto* label = static_cast<Engine::Text*>(PanelText("Quantity", object->transform(), {0, -30}, {100, 36}, 30));
            Engine::GameObject* check = ScreenLayout::Box("Check", object->transform(), {36, 36}, {32, 32});
            PanelPaint(check, {0.2f, 0.85f, 0.3f, 1});
            check->SetActive(false);
            auto* xSpring = object->AddComponent<OrvCore::OrvSpring>();
            auto* ySpring = object->AddComponent<OrvCore::OrvSpring>();
            // Wired while asleep: the icon records its picture's frame and its scales when it wakes.
            object->SetActive(false);
            auto* icon = object->AddComponent<BattleGoalIcon>();
            // The label was cast without a check from the more general type that PanelText
            // returns, which holds only as long as ScreenLayout::BlankText creates an
            // Engine::Text.
            icon->quantity = label;
            icon->xSpring = xSpring;
            icon->ySpring = ySpring;
            icon->completeCheckmark = check;
            icon->clearPiecesImage = picture;
            icon->goalCompleteSound = Engine::AudioClip::Named("SFX_Goal_Complete");
            // The index follows the order in which icons are appended to goalIcons, so the two
            // must stay in step.
            icon->goalIndex = i;
            BuildAssembledPieces(*icon, object->transform());
            // The icon is handed over still switched off, and nothing here wakes it, so an icon
            // without a goal stays out of sight.
            panel->goalIcons.emplace_back(icon);
        }
    }
    if (top) {
        BuildTopPanel(*top, hud->transform());
        // Hangs on the collected items box that BuildTopPanel has just created, so this cannot
        // move ahead of that call.
        Engine::GameObject* counter = ScreenLayout::Box("ItemCounter", top->collectedItemRoot->transform(), {0, 0}, {44, 44});
        top->itemCounter = counter->AddComponent<BattleItemCounter>();
    }
}

} // namespace GXProto
