// The part tile's template, built in code: icon, rarity overlay, level, the badges and marks,
// the level and promote buttons of a promotion-pane copy, and the shard meter under the icon.
#include "roster/parts/PartsTileTemplate.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/parts/PartsTileScript.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

// The tile's button names its tap handler by the string "OnTapTile", so the name is bound to the
// method here, during static initialisation. The bool only gives the lambda a place to run; the
// string must match the one passed to AddPersistentListener in BuildTile.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PartsTileScript>("OnTapTile", &PartsTileScript::OnTapTile);
    return true;
}();

using namespace ScreenLayout;

// A mark starts hidden and takes no raycasts, so once shown it doesn't block a tap meant for the
// tile beneath it.
Engine::GameObject* Mark(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                         Engine::Vector2 size, Engine::Color color) {
    Engine::GameObject* go = Box(name, parent, center, size);
    Paint(go, color)->raycastTarget = false;
    go->SetActive(false);
    return go;
}

} // namespace

namespace PartsTileTemplate {

// Builds the meter hidden-by-default where state matters: the maxed label, the arrow and both
// tweens start off. Sizes are centred on their parent, so the arrow at x 95 with width 30 spans 80
// to 110 and ends flush with the 220-wide track, whose right edge is also at 110.
PartUpgradeMeter* BuildMeter(Engine::Transform* parent, Engine::Vector2 at) {
    Engine::GameObject* root = Box("UpgradeMeter", parent, at, {220, 36});
    auto* meter = root->AddComponent<PartUpgradeMeter>();
    Engine::GameObject* track = Box("Track", root->transform(), {0, 0}, {220, 36});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.1f))->raycastTarget = false;
    Engine::GameObject* fill = Box("Fill", track->transform(), {0, 0}, {220, 36});
    Paint(fill, Engine::Color(0.2f, 0.6f, 1.0f))->raycastTarget = false;
    meter->fillGradient.Reset(fill->AddComponent<Engine::UIGradient>());
    meter->fillGradientmaxColor = Engine::Color(1.0f, 0.8f, 0.2f);
    // The bar works on the two rects, and the fill sits under the track at the same size, so it
    // starts out covering the whole track.
    auto* bar = root->AddComponent<UIWidthFillBar>();
    bar->Track.Reset(track->GetComponent<Engine::RectTransform>());
    bar->Fill.Reset(fill->GetComponent<Engine::RectTransform>());
    meter->Meter.Reset(bar);
    meter->CostLabel.Reset(Label(Box("Cost", root->transform(), {0, 0}, {200, 36}), "", 26));
    Engine::GameObject* maxed = Box("Maxed", root->transform(), {0, 0}, {200, 36});
    KeyLabel(maxed, "!!MAX", 26);
    maxed->SetActive(false);
    meter->MaxedLabel.Reset(maxed);
    // The ready arrow at the meter's right end, inside it (and so inside the card).
    meter->UpArrow.Reset(Mark("UpArrow", root->transform(), {95, 0}, {30, 36}, Engine::Color(0.2f, 1.0f, 0.3f)));
    // The tween is on the root, so track, cost and arrow pulse as one. At its peak of 1.08 the
    // 220-wide meter measures 237.6, still within the 240-wide tile.
    auto* ready = root->AddComponent<TweenScale>();
    ready->to = Engine::Vector3(1.08f, 1.08f, 1.0f);
    ready->style = UITweener::Style::PingPong;
    ready->duration = 0.5f;
    ready->SetEnabled(false);
    meter->ReadyTween.Reset(ready);
    // This pulse lives on the maxed label itself, which is inactive: the label must be shown as
    // well as the tween enabled for it to be seen.
    auto* maxedPulse = maxed->AddComponent<TweenAlpha>();
    maxedPulse->from = 0.6f;
    maxedPulse->style = UITweener::Style::PingPong;
    maxedPulse->SetEnabled(false);
    meter->MaxedTween.Reset(maxedPulse);
    return meter;
}

} // namespace PartsTileTemplate

namespace {

// Positions count from the tile's centre, y upwards, and the rows are fitted closely: the picture
// covers y -55 to 105, the level -91 to -57 and the meter -128 to -92. Making one of them taller
// means moving its neighbours.
Engine::GameObject* BuildTile() {
    Engine::GameObject* root = Engine::GameObject::Create("frontEnd_parts_tile");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({240, 280});
    auto* tile = root->AddComponent<PartsTileScript>();
    Engine::Transform* t = root->transform();
    Engine::Image* back = Paint(Box("Back", t, {0, 0}, {240, 280}), Engine::Color(0.18f, 0.2f, 0.26f));
    // The whole tile is the button, so that a tap on its texts or badges reaches it too.
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(back);
    button->onClick.AddPersistentListener(tile, "OnTapTile");
    Engine::Image* rarity = Paint(Box("RarityBG", t, {0, 20}, {220, 200}), Engine::Color::white());
    rarity->raycastTarget = false;
    rarity->gameObject()->SetActive(false);
    tile->rarityBG.Reset(rarity);
    Engine::Image* icon = Paint(Box("PartImage", t, {0, 25}, {190, 160}), Engine::Color::white());
    icon->raycastTarget = false;
    tile->partImage.Reset(icon);
    // The level between the picture and the meter.
    tile->levelText.Reset(Label(Box("Level", t, {0, -74}, {220, 34}), "", 28));
    tile->upgradeTier.Reset(Mark("UpgradeTier", t, {80, 110}, {60, 40}, Engine::Color(1.0f, 0.8f, 0.2f)));
    tile->selectedGroup.Reset(Mark("Selected", t, {0, 0}, {240, 280}, Engine::Color(0.2f, 0.9f, 0.4f, 0.35f)));
    tile->suggestedBadge.Reset(Mark("Suggested", t, {-90, 115}, {40, 40}, Engine::Color(0.2f, 0.6f, 1.0f)));
    tile->stackBadge.Reset(Mark("StackBadge", t, {90, 115}, {40, 40}, Engine::Color(1.0f, 0.3f, 0.2f)));
    // Same centre as the stack badge but 56 wide against 40, so it shows as a rim of 8 on each
    // side.
    tile->stackBadgeEffect.Reset(Mark("StackBadgeEffect", t, {90, 115}, {56, 56}, Engine::Color(1.0f, 0.6f, 0.2f, 0.4f)));
    tile->equippedBadge.Reset(Mark("Equipped", t, {-90, -115}, {40, 40}, Engine::Color(0.2f, 0.9f, 0.3f)));
    // Neither of these two has a Button component; they are marks, and a tap on them goes to the
    // tile's own button. They share one place and size, so showing both would stack them.
    tile->buttonLevel.Reset(Mark("ButtonLevel", t, {0, 0}, {160, 60}, Engine::Color(0.16f, 0.45f, 0.85f)));
    tile->buttonPromote.Reset(Mark("ButtonPromote", t, {0, 0}, {160, 60}, Engine::Color(0.85f, 0.45f, 0.16f)));
    // Each label is a child of its mark and so appears and disappears with it.
    KeyLabel(Fill("Label", tile->buttonLevel->transform()), "!!LEVEL_UP", 26);
    KeyLabel(Fill("Label", tile->buttonPromote->transform()), "!!PROMOTE", 26);
    tile->upgradeMeter.Reset(PartsTileTemplate::BuildMeter(t, {0, -110}));
    return root;
}

} // namespace

namespace PartsTileTemplate {

// May be called repeatedly: a path that already has a template keeps it.
void Register() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTile);
    }
}

// Registers first, so a caller needs no setup before its first tile. The result is null when no
// copy could be made.
PartsTileScript* Create(Engine::Transform* parent) {
    Register();
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(kTemplatePath), parent);
    return copy ? copy->GetComponent<PartsTileScript>() : nullptr;
}

} // namespace PartsTileTemplate
