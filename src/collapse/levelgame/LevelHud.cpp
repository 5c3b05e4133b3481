#include "collapse/levelgame/LevelHud.h"

#include <string>

#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvSpring.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

namespace {
// A level names at most this many goals.
constexpr int kGoalIcons = 4;
constexpr int kStars = 3;
constexpr float kStarBarWidth = 300;

Engine::TextLabel* PanelText(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                             Engine::Vector2 size, int fontSize) {
    Engine::TextLabel* text = ScreenLayout::BlankText(name, parent, center, size, fontSize);
    text->raycastTarget = false;
    return text;
}

Engine::Image* PanelPaint(Engine::GameObject* go, Engine::Color color) {
    Engine::Image* image = ScreenLayout::Paint(go, color);
    image->raycastTarget = false;
    return image;
}

// A dialog box over the board with a title and a close button calling method on the panel.
Engine::GameObject* DialogBox(const std::string& name, Engine::Transform* parent, void (BattleTopPanel::*close)()) {
    Engine::GameObject* box = ScreenLayout::Box(name, parent, {0, 200}, {760, 460});
    ScreenLayout::Paint(box, {0.1f, 0.12f, 0.2f, 0.97f});
    Engine::Button* button = ScreenLayout::MakeButton(name + "Close", box->transform(), {0, -170}, {260, 80},
                                                      OrvCore::OrvLocalization::Get("!!CLOSE"));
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

    Engine::GameObject* items = DialogBox("CollectedItemDialog", root, &BattleTopPanel::OnClickCloseItemDialoge);
    top.itemDialogeRoot = items;
    Engine::TextLabel* title = PanelText("Title", items->transform(), {0, 150}, {700, 70}, 44);
    title->SetText(OrvCore::OrvLocalization::Get("!!COLLECTED_ITEMS"));
    top.itemTitleText = title->gameObject();
    Engine::GameObject* none = ScreenLayout::Box("NoItems", items->transform(), {0, 30}, {700, 120});
    Engine::TextLabel* noneText = PanelText("Text", none->transform(), {0, 0}, {700, 70}, 40);
    noneText->SetText(OrvCore::OrvLocalization::Get("!!NO_COLLECTED_ITEMS"));
    top.itemNoItemRoot = none;
    Engine::GameObject* scroller = ScreenLayout::Box("Items", items->transform(), {0, 30}, {700, 160});
    top.itemScrollerRoot = scroller;
    top.itemBoosterRoot = ScreenLayout::Box("Booster", items->transform(), {0, 30}, {700, 160});
    top.itemBoosterRoot->SetActive(false);
    top.showCollectedItem = ScreenLayout::Fade(items, root, "ShowCollectedItems", true, 0.2f, false);
    top.hideCollectedItem = ScreenLayout::Fade(items, root, "HideCollectedItems", false, 0.2f, true);

    // The item counter opens the dialog.
    if (Engine::GameObject* counter = top.collectedItemRoot.Get()) {
        ScreenLayout::Paint(counter, {0.15f, 0.17f, 0.27f, 1})->raycastTarget = true;
        Engine::Button* button = counter->AddComponent<Engine::Button>();
        button->onClick.AddListener([] {
            if (BattleTopPanel::HasInstance()) {
                BattleTopPanel::Instance()->OnClickCollectedItemButton();
            }
        });
    }
}

// The top panel's counters along the top of the screen, its star bar with one marker per star,
// the collected items and the low-moves warning under them.
void BuildTopPanel(BattleTopPanel& top, Engine::Transform* canvas) {
    // The panel fills the screen: its catchers lie below and above its parts, and a click on
    // either reaches the panel.
    auto* panelRect = top.gameObject()->AddComponent<Engine::RectTransform>();
    top.transform()->SetParent(canvas, false);
    panelRect->SetAnchorMin({0, 0});
    panelRect->SetAnchorMax({1, 1});
    panelRect->SetSizeDelta({0, 0});
    Engine::GameObject* background = ScreenLayout::Fill("BackgroundClickDetector", top.transform());
    top.backgroundClickDetector = ScreenLayout::Paint(background, {0, 0, 0, 0.75f});
    background->SetActive(false);
    Engine::GameObject* parts = ScreenLayout::Fill("TopPanel", top.transform());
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
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValueWithoutNotify(0);
    top.starSlider = slider;
    for (int i = 0; i < kStars; ++i) {
        Engine::GameObject* marker = ScreenLayout::Box("Star" + std::to_string(i), bar->transform(), {0, 0}, {36, 36});
        top.starIcons.emplace_back(marker->GetComponent<Engine::RectTransform>());
        Engine::GameObject* empty = ScreenLayout::Fill("Empty", marker->transform());
        top.starEmptyImages.emplace_back(PanelPaint(empty, {0.4f, 0.4f, 0.45f, 1}));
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
    top.lowMovesText->gameObject()->SetActive(false);
    top.tapToSkipPrompt = PanelText("TapToSkip", root, {0, -860}, {800, 70}, 40);
    top.tapToSkipPrompt->SetText(OrvCore::OrvLocalization::Get("!!TAP_TO_SKIP"));
    top.tapToSkipPrompt->gameObject()->SetActive(false);
    BuildPanelDialogs(top, root);
    Engine::GameObject* fullscreen = ScreenLayout::Fill("FullscreenClickDetector", top.transform());
    top.fullscreenClickDetector = ScreenLayout::Paint(fullscreen, {0, 0, 0, 0.75f});
    fullscreen->SetActive(false);
}
} // namespace

void BuildLevelHud(Engine::Camera*, BattleTopPanel* top, BattleGoalPanel* panel) {
    // The panels' canvas lies over the board's; taps pass through to its cells.
    Engine::GameObject* hud = ScreenLayout::ScreenRoot(BattleTopPanel::kCanvasName, 20);
    Engine::GameObject* canvas = Engine::GameObject::Create("ParticleCanvas");
    auto* controller = canvas->AddComponent<ParticleCanvasController>();
    controller->VFXSpawnPoint = Engine::GameObject::Create("VFXSpawnPoint", canvas->transform())->transform();

    if (panel) {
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
            auto* icon = object->AddComponent<BattleGoalIcon>();
            icon->quantity = label;
            icon->xSpring = xSpring;
            icon->ySpring = ySpring;
            icon->completeCheckmark = check;
            icon->clearPiecesImage = picture;
            icon->goalIndex = i;
            object->SetActive(false);
            panel->goalIcons.emplace_back(icon);
        }
    }
    if (top) {
        BuildTopPanel(*top, hud->transform());
        Engine::GameObject* counter = ScreenLayout::Box("ItemCounter", top->collectedItemRoot->transform(), {0, 0}, {44, 44});
        top->itemCounter = counter->AddComponent<BattleItemCounter>();
    }
}

} // namespace GXProto
