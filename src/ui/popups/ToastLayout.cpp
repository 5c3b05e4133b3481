// The toast's view: a panel that slides down from the top edge over any screen, with its icon,
// title, body, mission progress and the go button of survivor toasts, and the look and texts of
// each toast kind.
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace OrvCore {

namespace {
using namespace ScreenLayout;

// The panel rests just under the top bar; the low toast of survivor unlocks rests further down,
// clear of the screen's title. Both come from above the top edge.
constexpr Engine::Vector3 kHidden{0, 1120, 0};
constexpr Engine::Vector3 kShown{0, 640, 0};
constexpr Engine::Vector3 kShownLow{0, 420, 0};
constexpr float kSlide = 0.25f;

RGlyph::OrvRichGlyphLabel* Text(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                Engine::Vector2 size, float fontSize) {
    auto* label = Box(name, parent, center, size)->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAlignmentOptions::Left;
    label->raycastTarget = false;
    // Feature texts vary in length: they shrink to fit rather than run out of the toast.
    label->enableAutoSizing = true;
    label->fontSizeMax = fontSize;
    label->fontSizeMin = 18;
    return label;
}

UITweenController* Slide(Engine::GameObject* panel, Engine::Transform* holderParent, const std::string& name,
                         Engine::Vector3 from, Engine::Vector3 to) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->AddComponent<Engine::RectTransform>();
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    // A toast never takes the player's input, not even while it slides.
    controller->DisableInput = false;
    auto* slide = holder->AddComponent<TweenPosition>();
    slide->target.Reset(Engine::AsRectTransform(panel->transform()));
    slide->from = from;
    slide->to = to;
    slide->duration = kSlide;
    holder->SetActive(true);
    return controller;
}

ToastController::Config Kind(const std::string& id, const std::string& title, const std::string& desc,
                             const std::string& multi, float extraDelay = 0) {
    ToastController::Config config;
    config.id = id;
    config.titleTextRef = title;
    config.descTextRef = desc;
    config.descTextMultiRef = multi;
    config.extraDelay = extraDelay;
    return config;
}
} // namespace

ToastController* ToastController::Build(Engine::Transform* parent) {
    // Above the screens and popups, under the server's spinner (which holds toasts back anyway).
    Engine::GameObject* root = OverlayRoot("ToastController", parent, 1500);
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* toasts = root->AddComponent<ToastController>();

    Engine::GameObject* panel = Box("ToastPanel", root->transform(), {kHidden.x, kHidden.y}, {940, 200});
    // Its rim art; the kind's look tints it (white: as drawn, the warning colour on warnings).
    toasts->img_Background.Reset(Paint(panel, Engine::Color(0.55f, 0.62f, 0.78f), "UI_Toast_Background"));
    // The tap target is the whole panel; it catches taps only while the toast has a link to open
    // (SetTapTarget), so a toast that cannot be tapped lets taps through to the screen under it.
    auto* button = panel->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(toasts, "OnClickToast");
    toasts->Button.Reset(button);
    auto* press = panel->AddComponent<UIButtonScale>();
    press->mButtonRoot.Reset(button);
    toasts->ToastButtonScale.Reset(press);

    Engine::GameObject* face = Box("Face", panel->transform(), {0, 0}, {920, 180});
    Paint(face, Engine::Color(0.1f, 0.12f, 0.2f, 0.95f))->raycastTarget = false;
    Engine::Image* icon = ArtImage("Icon", face->transform(), {-370, 0}, {140, 140});
    icon->raycastTarget = false;
    toasts->iconImage.Reset(icon);
    Engine::GameObject* cross = Box("IconCrossOut", icon->transform(), {0, 0}, {140, 20});
    Paint(cross, Engine::Color(0.9f, 0.15f, 0.15f))->raycastTarget = false;
    cross->SetActive(false);
    toasts->iconCrossOut.Reset(cross);
    toasts->title.Reset(Text("Title", face->transform(), {90, 45}, {700, 56}, 40));
    toasts->description.Reset(Text("Description", face->transform(), {90, -30}, {700, 90}, 32));
    toasts->description->enableWordWrapping = true;
    Engine::GameObject* progressRoot = Box("ProgressRoot", face->transform(), {330, 45}, {200, 56});
    toasts->progress.Reset(Text("Progress", progressRoot->transform(), {0, 0}, {200, 56}, 36));
    toasts->progress->alignment = Engine::TextAlignmentOptions::Right;
    progressRoot->SetActive(false);
    toasts->progressRoot.Reset(progressRoot);
    Engine::GameObject* go = Box("GoButtonRoot", face->transform(), {360, -45}, {160, 70});
    Paint(go, Engine::Color(0.95f, 0.62f, 0.12f))->raycastTarget = false;
    Engine::GameObject* goCaption = Box("GoCaption", go->transform(), {0, 0}, {160, 70});
    KeyLabel(goCaption, "!!GO", 36);
    go->SetActive(false);
    toasts->goButtonRoot.Reset(go);
    toasts->warningColor = Engine::Color(0.85f, 0.25f, 0.2f);

    Engine::Transform* tweens = root->transform();
    toasts->showTween.Reset(Slide(panel, tweens, "ShowTween", kHidden, kShown));
    toasts->hideTween.Reset(Slide(panel, tweens, "HideTween", kShown, kHidden));
    toasts->showLowTween.Reset(Slide(panel, tweens, "ShowLowTween", kHidden, kShownLow));
    toasts->hideLowTween.Reset(Slide(panel, tweens, "HideLowTween", kShownLow, kHidden));

    toasts->configs = {
        Kind("SimpleText", "", "", ""),
        Kind("ItemReceived", "!!TOAST_ITEM_RECEIVED_TITLE", "!!TOAST_ITEM_RECEIVED_DESC",
             "!!TOAST_ITEM_RECEIVED_MULTI"),
        Kind("AllianceHelpReceived", "!!TOAST_ALLIANCE_HELP_TITLE", "!!TOAST_ALLIANCE_HELP_DESC",
             "!!TOAST_ALLIANCE_HELP_MULTI"),
        Kind("RosterLockFC", "!!TOAST_ROSTER_LOCK_FC_TITLE", "!!TOAST_ROSTER_LOCK_FC_DESC", ""),
        Kind("InjuredWrestler", "!!PVP_INJURED_WRESTLER", "!!PVP_INJURED_WRESTLER_DESC", ""),
        Kind("MapProgress", "", "", ""),
        Kind("MissionProgress", "!!TOAST_MISSION_PROGRESS_TITLE", "!!TOAST_MISSION_PROGRESS", ""),
        Kind("SurvivorUnlocked", "", "", ""),
    };
    root->SetActive(true);
    return toasts;
}

} // namespace OrvCore
