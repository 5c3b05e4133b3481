// The code-built layout of the pre-match screen: the title and the opponents at the top, the
// player slots, the team's buttons, the consumable tiles, the flyouts (the character select list
// and the consumables in rows of five) and the start button at the bottom. Every label has a
// place of its own, so no two that show together overlap.
#include <string>

#include "crew/hud/BattleHudCharacterInfoController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/details/RosterSuperstarDetailsMovesTooltip.h"
#include "roster/CharacterSelectController.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/RosterLayouts.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "session/PlayerInfoScript.h"
#include "teams/PreMatchUtils.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/prematch/ConsumableItemRowScript.h"
#include "teams/prematch/ConsumableTileScript.h"
#include "teams/prematch/PreMatchCharacterInfoBar.h"
#include "teams/prematch/PreMatchCharacterTileScript.h"
#include "teams/prematch/PreMatchConsumableFlyoutController.h"
#include "teams/prematch/PreMatchController.h"
#include "teams/prematch/PreMatchOpponentTileScript.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "roster/moves/MoveTileScript.h"
#include "teams/prematch/ConsumablesWrestlerItemScript.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;

namespace {

constexpr const char* kTemplatePath = "UI/FrontEnd/PreMatch";
// A tile's look changes this fast.
constexpr float kTileTweenSeconds = 0.15f;

// A tile's tween group: it scales the tile between two sizes and, given widths (a layout element on
// the tile), moves its preferred width between them. It takes no input lock, as several tiles
// change at once.
UITweenController* TileTweens(Engine::GameObject* tile, const std::string& name, float fromScale, float toScale,
                              float fromWidth = -1, float toWidth = -1) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, tile->transform());
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* rect = dynamic_cast<Engine::RectTransform*>(tile->transform());
    auto* grow = holder->AddComponent<TweenScale>();
    grow->target.Reset(rect);
    grow->duration = kTileTweenSeconds;
    grow->from = Engine::Vector3(fromScale, fromScale, 1);
    grow->to = Engine::Vector3(toScale, toScale, 1);
    if (toWidth >= 0) {
        auto* widen = holder->AddComponent<TweenLayoutElementPreferredSize>();
        widen->target.Reset(rect);
        widen->duration = kTileTweenSeconds;
        widen->useWidth = true;
        widen->fromWidth = fromWidth;
        widen->toWidth = toWidth;
    }
    holder->SetActive(true);
    return group;
}

// The selected consumable's bar pulses while it stays selected.
UITweenController* PulseTweens(Engine::GameObject* tile, Engine::GameObject* mark) {
    Engine::GameObject* holder = Engine::GameObject::Create("LoopingSelectedTween", tile->transform());
    holder->SetActive(false);
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* pulse = holder->AddComponent<TweenAlpha>();
    pulse->target.Reset(dynamic_cast<Engine::RectTransform*>(mark->transform()));
    pulse->style = UITweener::Style::PingPong;
    pulse->duration = 0.6f;
    pulse->from = 1.0f;
    pulse->to = 0.35f;
    holder->SetActive(true);
    return group;
}

[[maybe_unused]] const bool registered = [] {
    using P = PreMatchController;
    Engine::Methods::Register<PreMatchCharacterTileScript>("OnClickCharacterTile",
                                                           &PreMatchCharacterTileScript::OnClickCharacterTile);
    Engine::Methods::Register<PreMatchCharacterTileScript>("OnClickImprove",
                                                           &PreMatchCharacterTileScript::OnClickImprove);
    Engine::Methods::Register<P>("OnClickConsumables", &P::OnClickConsumables);
    Engine::Methods::Register<P>("OnClickBoostToggle", &P::OnClickBoostToggle);
    Engine::Methods::Register<P>("OnClickCloseConsumableFlyout", &P::OnClickCloseConsumableFlyout);
    Engine::Methods::Register<ConsumableTileScript>("OnClickConsumable", &ConsumableTileScript::OnClickConsumable);
    Engine::Methods::Register<ConsumableGetMoreRowScript>("OnTapGetMore", &ConsumableGetMoreRowScript::OnTapGetMore);
    Engine::Methods::Register<ConsumablesWrestlerItemScript>("OnClickHelp",
                                                             &ConsumablesWrestlerItemScript::OnClickHelp);
    Engine::Methods::Register<P>("OnClickAutoFill", &P::OnClickAutoFill);
    Engine::Methods::Register<P>("OnClickHealAll", &P::OnClickHealAll);
    Engine::Methods::Register<P>("OnClickDrop", &P::OnClickDrop);
    Engine::Methods::Register<P>("OnClickStartBattle", &P::OnClickStartBattle);
    Engine::Methods::Register<P>("CloseOpenFlyouts", &P::CloseOpenFlyouts);
    Engine::Methods::Register<P>("OnClickPVPPrev", &P::OnClickPVPPrev);
    Engine::Methods::Register<P>("OnClickPVPNext", &P::OnClickPVPNext);
    Engine::Methods::Register<P>("OnClickPlayerCharactersPrev", &P::OnClickPlayerCharactersPrev);
    Engine::Methods::Register<P>("OnClickPlayerCharactersNext", &P::OnClickPlayerCharactersNext);
    Engine::Methods::Register<P>("OnClickSpendItemAndGo", &P::OnClickSpendItemAndGo);
    Engine::Methods::Register<P>("OnClickClearCooldown", &P::OnClickClearCooldown);
    Engine::Methods::Register<P>("OnClickConfirm", &P::OnClickConfirm);
    Engine::Methods::Register<P>("OnClickImprove", &P::OnClickImprove);
    Engine::Methods::Register<P>("OnClickHealCurrent", &P::OnClickHealCurrent);
    Engine::Methods::Register<P>("OnClickCloseWepaonFlyout", &P::OnClickCloseWepaonFlyout);
    Engine::Methods::Register<P>("OnClickCompareWeapon", &P::OnClickCompareWeapon);
    Engine::Methods::Register<P>("OnClickCancel", &P::OnClickCancel);
    Engine::Methods::Register<P>("OnClickSwap", &P::OnClickSwap);
    Engine::Methods::Register<P>("OnClickImproveWeapon", &P::OnClickImproveWeapon);
    Engine::Methods::Register<P>("OnClickWeaponsCache", &P::OnClickWeaponsCache);
    Engine::Methods::Register<PreMatchWeaponTileScript>("OnClickSelf", &PreMatchWeaponTileScript::OnClickSelf);
    Engine::Methods::Register<PreMatchCharacterInfoBar>("OnClickActiveMoveInfo",
                                                        &PreMatchCharacterInfoBar::OnClickActiveMoveInfo);
    Engine::Methods::Register<PreMatchCharacterInfoBar>("OnClickPassiveMoveInfo",
                                                        &PreMatchCharacterInfoBar::OnClickPassiveMoveInfo);
    Engine::Methods::Register<PreMatchCharacterInfoBar>("OnClickLoadout",
                                                        &PreMatchCharacterInfoBar::OnClickLoadout);
    return true;
}();

const Engine::Color kBackground(0.08f, 0.1f, 0.16f);
const Engine::Color kPanel(0.14f, 0.17f, 0.26f);
const Engine::Color kTile(0.22f, 0.26f, 0.38f);
// The most rarity steps a character has.
constexpr int kRarityStars = 5;

// A block of the layouts: a full-screen holder its parts sit on, shown and hidden as one.
Engine::Transform* MakeBlock(PreMatchController* screen, PreMatchController::Block block, const char* name,
                             float height) {
    Engine::GameObject* go = Fill(name, screen->transform());
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetMinHeight(height);
    element->SetPreferredHeight(height);
    screen->blocks[std::size_t(block)].Reset(go);
    screen->blockHeights[std::size_t(block)] = height;
    return go->transform();
}

// One kind of enemy: its class colour behind its portrait, its class icon and the boost mark.
PreMatchOpponentTileScript* BuildOpponentTile(Engine::Transform* parent, float x) {
    Engine::GameObject* root = Box("OpponentTile", parent, {x, 452}, {180, 36});
    auto* tile = root->AddComponent<PreMatchOpponentTileScript>();
    tile->backgroundImage.Reset(Paint(root, kTile));
    tile->classColorImages.emplace_back(Paint(Box("ClassColour", root->transform(), {0, -15}, {180, 6}), kTile));
    tile->portraitImage.Reset(Paint(Box("Portrait", root->transform(), {-60, 2}, {32, 32}), Engine::Color::white()));
    tile->classIcon.Reset(Paint(Box("Class", root->transform(), {0, 2}, {28, 28}), Engine::Color::white()));
    tile->classIcon->SetEnabled(false); // until the enemy's class gives it its icon
    Engine::GameObject* power = Box("Power", root->transform(), {50, 2}, {70, 30});
    tile->opponentPowerLabel.Reset(Label(power, "", 18));
    power->SetActive(false);
    Engine::GameObject* boost = Box("Boosted", root->transform(), {78, 10}, {16, 16});
    Paint(boost, Engine::Color(0.95f, 0.78f, 0.2f));
    boost->SetActive(false);
    tile->ltBoostMark.Reset(boost);
    root->SetActive(false);
    return tile;
}

// A price icon of the health widget's modes: a health pack, or the faction's help.
UIButtonArt::SpritePtr ModeSprite(const char* name, Engine::Color colour) {
    auto sprite = Engine::Sprite::Create(name, {32, 32});
    sprite->color = colour;
    sprite->colorGiven = true;
    return sprite;
}

// The health widget's action: the heal button, whose art carries the mode's name, price icon and
// price (the pack cost shows there too), and the square switch to asking the faction for help at
// its right end. Hidden until the widget's mode shows it; the switch until the player is in a
// named faction.
Engine::GameObject* BuildHealAction(HealthInfoGroup* health, Engine::Transform* parent,
                                    Engine::Vector2 center, Engine::Vector2 size, int fontSize) {
    Engine::GameObject* group = Box("HealButtonGroup", parent, center, size);
    const float toggleWidth = size.y;
    const float buttonWidth = size.x - toggleWidth - 3;
    Engine::GameObject* buttonGo =
        Box("HealButton", group->transform(), {(buttonWidth - size.x) / 2, 0}, {buttonWidth, size.y});
    Engine::Image* background = Paint(buttonGo, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = buttonGo->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);
    button->onClick.AddPersistentListener(health, "OnClickHeal");
    Engine::Transform* b = buttonGo->transform();
    // Name, icon and price side by side: the name takes the left part, the price the right.
    const float icon = size.y * 0.45f;
    const float nameWidth = (buttonWidth - icon) * 0.45f;
    const float priceWidth = buttonWidth - icon - nameWidth - 6;
    RGlyph::OrvRichGlyphLabel* name = KeyLabel(
        Box("Name", b, {-buttonWidth / 2 + 2 + nameWidth / 2, 0}, {nameWidth, size.y}), "", float(fontSize));
    Engine::Image* priceIcon =
        Paint(Box("PriceIcon", b, {-buttonWidth / 2 + 3 + nameWidth + icon / 2, 0}, {icon, icon}),
              Engine::Color::white());
    priceIcon->raycastTarget = false;
    RGlyph::OrvRichGlyphLabel* price =
        KeyLabel(Box("Price", b, {buttonWidth / 2 - 2 - priceWidth / 2, 0}, {priceWidth, size.y}), "",
                 float(fontSize));
    Engine::GameObject* holder = Fill("HealButtonArt", b);
    auto* art = holder->AddComponent<UIButtonArt>();
    art->img_Background.Reset(background);
    art->DisabledSprite = art->ProgressSprite = art->UtilitySprite = background->sprite();
    art->val_ButtonName.Reset(name);
    art->img_PurchaseIcon.Reset(priceIcon);
    art->val_PurchaseCost.Reset(price);
    auto* spawner = holder->AddComponent<UIButtonArtSpawner>();
    spawner->spawnTarget.Reset(holder);
    spawner->button.Reset(button);
    health->HealButtonGroup.Reset(group);
    health->HealButtonArt.Reset(button);
    health->HealButtonArtSpawner.Reset(spawner);
    health->val_HealthPackCost.Reset(price);
    health->HealModeSprite = ModeSprite("Icon_HealthPack", Engine::Color(0.3f, 0.85f, 0.4f));
    health->FactionModeSprite = ModeSprite("Icon_FactionHelp", Engine::Color(0.55f, 0.6f, 0.95f));
    Engine::GameObject* toggle =
        Box("HealToggle", group->transform(), {(size.x - toggleWidth) / 2, 0}, {toggleWidth, size.y});
    MakeButton("HealToggleButton", toggle->transform(), {0, 0}, {toggleWidth, size.y}, "~")
        ->onClick.AddPersistentListener(health, "OnClickToggleHealButton");
    toggle->SetActive(false);
    health->toggleButtonGroup.Reset(toggle);
    group->SetActive(false);
    return group;
}

// A slot's health widget: the bar with its HP and the heal action beside it, shown while the
// racer is hurt, and the heal's description over the portrait's foot (following the bar). A
// change of the bar plays its sounds, eases in and out and makes the heal glow over the bar.
HealthInfoGroup* BuildSlotHealth(Engine::GameObject* slot) {
    auto* health = slot->AddComponent<HealthInfoGroup>();
    Engine::GameObject* healthRoot = Box("HealthRoot", slot->transform(), {0, -100}, {170, 24});
    health->healthRootObject.Reset(healthRoot);
    // The bar is the shared health bar, made under its root when the slot is filled.
    Engine::GameObject* barRoot = Box("HealthBar", healthRoot->transform(), {-53, 0}, {64, 24});
    health->healthBarPrefabRoot.Reset(barRoot->transform());
    BuildHealAction(health, healthRoot->transform(), {32, 0}, {106, 24}, 11);
    Engine::TextLabel* description = BlankText("HealDescription", slot->transform(), {-30, 26}, {90, 16}, 12);
    description->gameObject()->SetActive(false);
    health->descriptionLabel.Reset(description);
    health->objsListToFollowRoot.emplace_back(description->gameObject());
    health->hideDescriptionTween.Reset(
        Fade(description->gameObject(), slot->transform(), "HideDescriptionTween", false, 0.15f, false));
    health->showDescriptionTween.Reset(
        Fade(description->gameObject(), slot->transform(), "ShowDescriptionTween", true, 0.15f, false));
    Engine::GameObject* effects = Box("HealEffectTemplates", slot->transform(), {0, 0}, {0, 0});
    effects->SetActive(false);
    Engine::GameObject* glow = Box("HealGlow", effects->transform(), {0, 0}, {64, 24});
    Paint(glow, Engine::Color(0.4f, 1.0f, 0.5f, 0.5f))->raycastTarget = false;
    health->healVFXPrefab.Reset(glow);
    health->healVFXRoot.Reset(barRoot->transform());
    health->healthBarFill = Engine::AudioClip::Named("UI_HealthBar_Fill");
    health->healthBarFull = Engine::AudioClip::Named("UI_HealthBar_Full");
    health->healFillAnimCurve =
        Engine::AnimationCurve({Engine::Keyframe(0, 0, 0, 0), Engine::Keyframe(1, 1, 0, 0)});
    healthRoot->SetActive(false);
    return health;
}

// A team slot's character tile: the class colour bar, portrait, class and tier icons, name, level
// and power, the injury skull, the boost mark and the improvable badge; for an empty slot the
// slot's requirement icons and the "required" label.
PreMatchCharacterTileScript* BuildCharacterTile(Engine::GameObject* slot) {
    auto* tile = slot->AddComponent<PreMatchCharacterTileScript>();
    Engine::Transform* t = slot->transform();
    tile->classColorImages.emplace_back(Paint(Box("ClassColour", t, {0, 114}, {190, 10}), kTile));
    tile->nameLabel.Reset(BlankText("Name", t, {0, 92}, {180, 30}, 22));
    tile->portraitImage.Reset(Paint(Box("Portrait", t, {-30, 48}, {90, 60}), Engine::Color::white()));
    tile->brightClassColorImages.emplace_back(Paint(Box("ClassBright", t, {-30, 16}, {90, 4}), kTile));
    tile->classIcon.Reset(Paint(Box("Class", t, {55, 62}, {30, 30}), Engine::Color::white()));
    tile->tierIcon.Reset(Paint(Box("Tier", t, {55, 28}, {26, 26}), Engine::Color::white()));
    // Both wait for the slot's racer to give them their icons.
    tile->classIcon->SetEnabled(false);
    tile->tierIcon->SetEnabled(false);
    Engine::GameObject* filled = Box("Filled", t, {0, 0}, {190, 30});
    tile->levelLabel.Reset(BlankText("Level", filled->transform(), {-48, 0}, {88, 26}, 20));
    tile->powerLabel.Reset(BlankText("Power", filled->transform(), {48, 0}, {88, 26}, 20));
    tile->filledInfoGroup.Reset(filled);
    Engine::GameObject* empty = Box("EmptyInfo", t, {0, 0}, {190, 30});
    Engine::GameObject* required = Box("Required", empty->transform(), {0, 0}, {180, 26});
    KeyLabel(required, "!!PREMATCH_REQUIRED", 20);
    required->SetActive(false);
    tile->requiredLabel.Reset(required);
    for (int r = 0; r < 3; ++r) {
        Engine::GameObject* icon = Box("Requirement" + std::to_string(r), t, {-60.0f + 30.0f * float(r), 48}, {26, 26});
        tile->requirementImages.emplace_back(Paint(icon, Engine::Color::white()));
        icon->SetActive(false);
    }
    empty->SetActive(false);
    tile->emptyInfoGroup.Reset(empty);
    Engine::GameObject* skull = Box("Skull", t, {-78, 62}, {24, 24});
    Paint(skull, Engine::Color(0.8f, 0.15f, 0.15f));
    Engine::GameObject* splat = Box("BloodSplat", skull->transform(), {0, 0}, {20, 20});
    Paint(splat, Engine::Color(0.55f, 0.05f, 0.05f));
    tile->bloodSplatMark.Reset(splat);
    skull->SetActive(false);
    tile->skullMark.Reset(skull);
    Engine::GameObject* boost = Box("Boosted", t, {82, 92}, {14, 14});
    Paint(boost, Engine::Color(0.95f, 0.78f, 0.2f));
    boost->SetActive(false);
    tile->boostMark.Reset(boost);
    // The badge bubble ("!" while the racer can be improved) is the tile's improve button: a tap
    // opens the racer's detail screen.
    Engine::GameObject* badge = Box("Improvable", t, {80, 45}, {24, 24});
    tile->stackSpawner_Improvable.Reset(badge->AddComponent<StackBubbleSpawner>());
    badge->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickImprove");
    badge->SetActive(false);
    tile->improvableBadge.Reset(badge);
    Engine::GameObject* mark = Box("Selected", t, {0, -114}, {190, 12});
    Paint(mark, Engine::Color(0.85f, 0.65f, 0.1f));
    mark->SetActive(false);
    tile->selectedGroup.Reset(mark);
    return tile;
}

// The engine part under a team slot: the part's tile (shrunk to the strip), or the empty mark with
// the way to add one, or the lock while the parts menu is closed.
PreMatchWeaponTileScript* BuildPartSlot(Engine::Transform* slot) {
    Engine::GameObject* root = Box("PartSlot", slot, {0, -60}, {170, 52});
    auto* tile = root->AddComponent<PreMatchWeaponTileScript>();
    Paint(root, Engine::Color(0.16f, 0.19f, 0.28f));
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickSelf");
    Engine::GameObject* selected = Box("Selected", root->transform(), {-55, 0}, {56, 52});
    Paint(selected, Engine::Color(0.85f, 0.65f, 0.1f));
    selected->SetActive(false);
    tile->selectedGroup.Reset(selected);
    Engine::GameObject* empty = Box("Empty", root->transform(), {-55, 0}, {50, 46});
    Paint(empty, Engine::Color(0.1f, 0.1f, 0.14f));
    tile->emptyGroup.Reset(empty);
    Engine::GameObject* attach = Box("Attach", root->transform(), {-55, 0}, {150, 150});
    attach->transform()->SetLocalScale({0.3f, 0.3f, 1.0f});
    tile->attachRoot.Reset(attach->transform());
    Engine::GameObject* add = Box("Add", root->transform(), {30, 0}, {100, 46});
    KeyLabel(add, "!!PREMATCH_ADD_PART", 22);
    tile->addGroup.Reset(add);
    Engine::GameObject* lock = Box("Lock", root->transform(), {30, 0}, {100, 46});
    KeyLabel(lock, "!!PREMATCH_PART_LOCKED", 22);
    lock->SetActive(false);
    tile->lockGroup.Reset(lock);
    tile->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    tile->toolTipRoot.Reset(root);
    return tile;
}

constexpr const char* kPartSelectorPath = "UI/FrontEnd/PreMatch/PartSelectorTile";

// A cell of the part selector's grid: the part's tile over a frame that shows while a racer of the
// line-up wears the part.
Engine::GameObject* BuildPartSelectorTile() {
    Engine::GameObject* root = Engine::GameObject::Create("PartSelectorTile");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({150, 150});
    auto* tile = root->AddComponent<PreMatchWeaponTileScript>();
    Engine::GameObject* selected = Box("Selected", root->transform(), {0, 0}, {150, 150});
    Paint(selected, Engine::Color(0.85f, 0.65f, 0.1f))->raycastTarget = false;
    selected->SetActive(false);
    tile->selectedGroup.Reset(selected);
    tile->attachRoot.Reset(Box("Attach", root->transform(), {0, 0}, {150, 150})->transform());
    tile->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    tile->toolTipRoot.Reset(root);
    return root;
}

// The part flyout: the part selector's grid under the equipped part's name and effects, and its
// buttons; the comparison sits where the info bar was.
void BuildPartFlyout(PreMatchController* screen, Engine::Transform* flyoutBlock,
                     Engine::Transform* compareBlock, Engine::Transform* infoBlock) {
    Engine::GameObject* root = Box("WeaponFlyout", flyoutBlock, {0, -440}, {1040, 480});
    Paint(root, kPanel);
    Engine::Transform* top = root->transform();
    auto* selector = root->AddComponent<WeaponSelectFlyoutController>();
    Engine::GameObject* requirement = Box("RequirementRoot", top, {0, 205}, {960, 36});
    selector->requirementRoot.Reset(requirement);
    selector->valRequirement.Reset(Label(requirement, "", 22));
    // The part info bar, where the character's info bar stands in the other layouts: the slot's
    // part, or the prompt to pick one, and what it does.
    Engine::GameObject* partInfo = Box("WeaponInfoBar", infoBlock, {0, -110}, {1040, 160});
    Paint(partInfo, kPanel);
    Engine::Transform* info = partInfo->transform();
    screen->weaponNameText.Reset(BlankText("WeaponName", info, {-260, 35}, {460, 40}, 28));
    Engine::GameObject* prompt = Box("SelectPartPrompt", info, {260, 35}, {460, 40});
    KeyLabel(prompt, "!!PREMATCH_SELECT_PART", 24);
    screen->weaponPromptRoot.Reset(prompt);
    screen->weaponEffectsText.Reset(BlankText("WeaponEffects", info, {0, -25}, {960, 50}, 20));
    // The selectors scroll sideways in a clipped view: the row grows rightwards from the view's
    // left edge with the parts it holds.
    Engine::GameObject* scroller = Box("Grid", top, {0, -20}, {960, 180});
    Paint(scroller, Engine::Color(0, 0, 0, 0)); // drags between the tiles scroll too
    scroller->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* grid = Box("GridLayout", scroller->transform(), {0, 0}, {0, 150});
    auto* gridRect = dynamic_cast<Engine::RectTransform*>(grid->transform());
    gridRect->SetAnchorMin({0, 0.5f});
    gridRect->SetAnchorMax({0, 0.5f});
    gridRect->SetPivot({0, 0.5f});
    gridRect->SetAnchoredPosition({0, 0});
    auto* row = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(12);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    grid->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* gridScroll = scroller->AddComponent<Engine::ScrollRect>();
    gridScroll->horizontal = true;
    gridScroll->vertical = false;
    gridScroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    gridScroll->SetViewport(dynamic_cast<Engine::RectTransform*>(scroller->transform()));
    gridScroll->SetContent(gridRect);
    selector->gridScroller.Reset(scroller);
    selector->gridLayout.Reset(grid->transform());
    if (!Engine::Resources::HasTemplate(kPartSelectorPath)) {
        Engine::Resources::RegisterTemplate(kPartSelectorPath, BuildPartSelectorTile);
    }
    selector->gridTilePrefab.Reset(Engine::Resources::Load(kPartSelectorPath));
    Engine::Button* more =
        KeyButton("GetWeapons", top, {0, -20}, {300, 90}, "!!WEAPON_GET_MORE", screen, "OnClickWeaponsCache");
    more->gameObject()->SetActive(false);
    selector->GetWeaponsButton.Reset(more->gameObject());
    selector->tooltipEquipConfig = std::make_shared<UIToolTipController::Config>();
    selector->tooltipEquipConfirmConfig = std::make_shared<UIToolTipController::Config>();
    selector->tooltipEquipConfirmConfig->tailDirection = UIToolTipController::TailDirection::Down;
    if (Engine::Resources::HasTemplate(WeaponEquipTooltips::kConfirmPath)) {
        selector->tooltipEquipConfirmPrefab.Reset(Engine::Resources::Load(WeaponEquipTooltips::kConfirmPath));
    }
    KeyButton("Compare", top, {-360, -185}, {220, 70}, "!!PREMATCH_COMPARE", screen, "OnClickCompareWeapon");
    KeyButton("ImproveWeapon", top, {-120, -185}, {220, 70}, "!!WEAPON_BUTTON_IMPROVE", screen, "OnClickImproveWeapon");
    KeyButton("WeaponsCache", top, {120, -185}, {220, 70}, "!!WEAPON_GET_MORE", screen, "OnClickWeaponsCache");
    KeyButton("CloseWeapons", top, {360, -185}, {220, 70}, "!!BUTTON_CLOSE", screen, "OnClickCloseWepaonFlyout");
    screen->weaponSelector.Reset(selector);

    Engine::GameObject* compare = Box("WeaponCompare", compareBlock, {0, -110}, {1040, 160});
    Paint(compare, kPanel);
    Engine::Transform* c = compare->transform();
    Engine::GameObject* highlight = Box("CompareHighlight", c, {110, 0}, {460, 150});
    Paint(highlight, Engine::Color(0.3f, 0.36f, 0.5f));
    highlight->SetActive(false);
    screen->compareHighlight.Reset(highlight);
    const auto tileRoot = [&](const char* name, float x) {
        Engine::GameObject* go = Box(name, c, {x, 0}, {150, 150});
        go->transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
        return go->transform();
    };
    screen->compareLeftRoot.Reset(tileRoot("CompareLeft", -450));
    screen->compareLeftName.Reset(BlankText("CompareLeftName", c, {-250, 45}, {260, 36}, 24));
    screen->compareLeftEffects.Reset(BlankText("CompareLeftEffects", c, {-250, -25}, {260, 80}, 18));
    // The right tile's power arrow reaches past its tile: the texts start after it.
    screen->compareRightRoot.Reset(tileRoot("CompareRight", -10));
    screen->compareRightName.Reset(BlankText("CompareRightName", c, {230, 45}, {220, 36}, 24));
    screen->compareRightEffects.Reset(BlankText("CompareRightEffects", c, {230, -25}, {220, 80}, 18));
    Engine::GameObject* comparePrompt = Box("ComparePrompt", c, {110, 0}, {460, 40});
    KeyLabel(comparePrompt, "!!PREMATCH_SELECT_COMPARE", 22);
    screen->comparePromptRoot.Reset(comparePrompt);
    KeyButton("Swap", c, {440, 35}, {160, 60}, "!!PREMATCH_SWAP", screen, "OnClickSwap");
    KeyButton("CancelCompare", c, {440, -35}, {160, 60}, "!!BUTTON_CANCEL", screen, "OnClickCancel");
}

// A consumable tile: the icon, the name and the amount of a consumable, the plus mark of an empty
// slot, the selected bar, the taken mark of an owned one in the selection and the grey overlay.
Engine::GameObject* BuildConsumableTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("ConsumableTile", parent, {0, 0}, {190, 100});
    Paint(root, kTile);
    auto* tile = root->AddComponent<ConsumableTileScript>();
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickConsumable");
    Engine::Transform* t = root->transform();
    Engine::GameObject* icon = Box("Icon", t, {-62, 12}, {40, 40});
    tile->mainIcon.Reset(Paint(icon, Engine::Color::white()));
    tile->nameLabel.Reset(BlankText("Name", t, {22, 18}, {140, 36}, 22));
    Engine::GameObject* quantity = Box("Quantity", t, {22, -24}, {140, 30});
    tile->amountLabels.emplace_back(Label(quantity, "", 20));
    tile->quantityFrame.Reset(quantity);
    Engine::GameObject* effect = Box("Effect", t, {-62, -30}, {24, 24});
    tile->effectIcons.emplace_back(Paint(effect, Engine::Color::white()));
    Engine::GameObject* plus = Box("Plus", t, {0, 0}, {180, 60});
    KeyLabel(plus, "!!PREMATCH_ADD_CONSUMABLE", 24);
    tile->plusIcon.Reset(plus);
    Engine::GameObject* taken = Box("Taken", t, {80, 36}, {18, 18});
    Paint(taken, Engine::Color(0.3f, 0.8f, 0.3f));
    taken->SetActive(false);
    tile->equippedMark.Reset(taken);
    Engine::GameObject* selected = Box("Selected", t, {0, -46}, {190, 8});
    Paint(selected, Engine::Color(0.85f, 0.65f, 0.1f));
    selected->SetActive(false);
    tile->selectedSlotMark.Reset(selected);
    Engine::GameObject* grey = Box("Grey", t, {0, 0}, {190, 100});
    Paint(grey, Engine::Color(0.2f, 0.2f, 0.2f, 0.6f));
    grey->SetActive(false);
    tile->greyOverlay.Reset(grey);
    tile->SetSelectedTween.Reset(TileTweens(root, "SetSelectedTween", 1.0f, 1.05f));
    tile->SetUnselectedTween.Reset(TileTweens(root, "SetUnselectedTween", 1.05f, 1.0f));
    tile->LoopingSelectedTween.Reset(PulseTweens(root, selected));
    return root;
}

// A small move card for an entry's help: its face in the move's colour and its gem cost.
Engine::GameObject* BuildHelpMoveTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("HelpMove", parent, {0, 0}, {150, 150});
    auto* tile = root->AddComponent<MoveTileScript>();
    tile->MoveColorList.emplace_back(Paint(root, Engine::Color::white()));
    Engine::GameObject* cost = Box("GemCost", root->transform(), {-45, -50}, {56, 40});
    tile->GemCostGroup.Reset(cost);
    tile->GemCostText.Reset(Label(cost, "", 24));
    return root;
}

// The team's entries where the racer slots stand (the slot row is hidden while the flyout is
// open): portrait, class icon, a pip per move and the help button, whose moves with their
// descriptions cover the owned list until it is tapped again.
void BuildConsumableTeamEntries(PreMatchConsumableFlyoutController* flyout, Engine::Transform* block,
                                float panelY) {
    constexpr float kRowY = 320;
    for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
        const float x = -420.0f + 210.0f * float(i);
        Engine::GameObject* root =
            Box("ConsumableTeamEntry" + std::to_string(i), block, {x, kRowY}, {190, 240});
        Paint(root, kTile);
        auto* entry = root->AddComponent<ConsumablesWrestlerItemScript>();
        Engine::Transform* t = root->transform();
        entry->portrait.Reset(ArtImage("Portrait", t, {0, 10}, {150, 150}));
        Engine::Image* classIcon = Paint(Box("Class", t, {-70, 95}, {36, 36}), Engine::Color::white());
        classIcon->gameObject()->SetActive(false);
        entry->classIcon.Reset(classIcon);
        for (int m = 0; m < ConsumablesWrestlerItemScript::kMoveCount; ++m) {
            Engine::GameObject* pip =
                Box("MovePip" + std::to_string(m), t, {-40.0f + 40.0f * float(m), -95}, {28, 28});
            entry->movePips.emplace_back(Paint(pip, Engine::Color::white()));
            pip->SetActive(false);
        }
        Engine::GameObject* help = Box("HelpRoot", t, {70, 95}, {44, 44});
        MakeButton("Help", help->transform(), {0, 0}, {44, 44}, "?")
            ->onClick.AddPersistentListener(entry, "OnClickHelp");
        help->SetActive(false);
        entry->helpButton.Reset(help);
        // Over the owned list, whatever the entry's place in the row.
        Engine::GameObject* helpPanel = Box("MovesHelp", t, {-x, panelY - kRowY}, {1000, 300});
        Paint(helpPanel, kPanel);
        for (int m = 0; m < ConsumablesWrestlerItemScript::kMoveCount; ++m) {
            const float column = -330.0f + 330.0f * float(m);
            entry->helpMoveAnchors[std::size_t(m)].Reset(
                Box("MoveAnchor" + std::to_string(m), helpPanel->transform(), {column - 85, 0}, {150, 150})
                    ->transform());
            entry->helpDescriptions[std::size_t(m)].Reset(BlankText("MoveDescription" + std::to_string(m),
                                                                    helpPanel->transform(), {column + 80, 0},
                                                                    {160, 280}, 18));
        }
        helpPanel->SetActive(false);
        entry->helpRoot.Reset(helpPanel);
        Engine::GameObject* templates = Box("Templates", t, {0, 0}, {0, 0});
        templates->SetActive(false);
        entry->helpMoveTemplate.Reset(BuildHelpMoveTile(templates->transform()));
        root->SetActive(false);
        flyout->teamEntries.emplace_back(entry);
    }
}

void BuildConsumableFlyout(PreMatchController* screen, Engine::Transform* panel, Engine::Transform* slotsBlock,
                           Engine::GameObject* tileTemplate) {
    auto* flyout = panel->gameObject()->AddComponent<PreMatchConsumableFlyoutController>();
    flyout->tileTemplate.Reset(tileTemplate);
    // The flyout's slots sit where the screen's are, which hide while it is open.
    Engine::GameObject* equip = Box("FlyoutSlots", slotsBlock, {-130, -110}, {740, 100});
    auto* row = equip->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    equip->SetActive(false);
    flyout->equipGrid.Reset(equip);
    flyout->nameLabel.Reset(BlankText("ConsumableName", panel, {-250, 215}, {460, 30}, 24));
    flyout->ownedLabel.Reset(BlankText("ConsumableOwned", panel, {300, 215}, {300, 30}, 22));
    Engine::GameObject* image = Box("ConsumableImage", panel, {-470, 175}, {40, 40});
    flyout->descriptionImage.Reset(Paint(image, Engine::Color::white()));
    image->SetActive(false);
    flyout->descriptionLabel.Reset(BlankText("ConsumableDescription", panel, {40, 175}, {900, 40}, 20));
    // The owned list scrolls between the description and the close button: two rows of five and
    // the get-more row show at once, more rows are scrolled to.
    Engine::GameObject* rows = Box("Rows", panel, {0, 0}, {1000, 300});
    rows->AddComponent<Engine::RectMask2D>();
    rows->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = rows->AddComponent<Engine::ListView>();
    auto* scroller = rows->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(list);
    flyout->mMultiScroller.Reset(scroller);
    KeyButton("CloseConsumables", panel, {0, -195}, {300, 80}, "!!BUTTON_CLOSE", screen,
              "OnClickCloseConsumableFlyout");
    screen->consumableFlyoutController.Reset(flyout);
    BuildConsumableTeamEntries(flyout, panel->parent(), panel->localPosition().y);
}

constexpr float kConsumableRowHeight = 106;
constexpr float kConsumableGetMoreHeight = 86;

Engine::GameObject* ListCell(const std::string& name, float height) {
    Engine::GameObject* root = Box(name, nullptr, {0, 0}, {1000, height});
    root->AddComponent<ScrollerTileCellView>();
    auto* layout = root->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(height);
    layout->SetPreferredHeight(height);
    return root;
}

// A row of the consumable flyout's owned list: five anchors for the tiles.
Engine::GameObject* BuildConsumableRowCell() {
    Engine::GameObject* root = ListCell("ConsumableRow", kConsumableRowHeight);
    auto* rowScript = root->AddComponent<ConsumableItemRowScript>();
    for (int i = 0; i < ConsumableItemRow::ItemCountInRow; ++i) {
        rowScript->Parent[std::size_t(i)].Reset(
            Box("Anchor" + std::to_string(i), root->transform(), {-400.0f + 200.0f * float(i), 0}, {190, 100})
                ->transform());
    }
    return root;
}

Engine::GameObject* BuildConsumableGetMoreCell() {
    Engine::GameObject* root = ListCell("ConsumableGetMoreRow", kConsumableGetMoreHeight);
    auto* moreScript = root->AddComponent<ConsumableGetMoreRowScript>();
    KeyButton("GetMore", root->transform(), {0, 0}, {300, 70}, "!!PREMATCH_GET_MORE", moreScript,
              "OnTapGetMore");
    return root;
}

void RegisterCell(const char* shortName, const std::string& path, Engine::GameObject* (*builder)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}

Engine::GameObject* BuildPreMatch() {
    using B = PreMatchController::Block;
    Engine::GameObject* root = ScreenRoot("PreMatch");
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<PreMatchController>();
    Engine::Transform* top = root->transform();

    screen->titleText.Reset(BlankText("Title", top, {0, 560}, {900, 60}, 44));

    // The quest's enemies; the PVP or feud opponent with its rank and the paging arrows; the
    // defence's heading.
    Engine::Transform* pve = MakeBlock(screen, B::PveOpponents, "PVE_Opp_Block", 50);
    screen->opponentsText.Reset(BlankText("Opponents", pve, {0, 500}, {1000, 60}, 22));
    for (int i = 0; i < PreMatchController::kEnemySummaryTiles; ++i) {
        screen->opponentTiles[std::size_t(i)].Reset(BuildOpponentTile(pve, -420.0f + 210.0f * float(i)));
    }
    // The one-at-a-time opponent is one piece, so that a feud can show it in its own main block.
    Engine::GameObject* side = Fill("OpponentSide", MakeBlock(screen, B::PvpOpponents, "PVP_Opp_Block", 50));
    screen->pvpOpponentSide.Reset(side);
    Engine::Transform* pvp = side->transform();
    screen->pvpOpponentText.Reset(BlankText("PvpOpponent", pvp, {-290, 500}, {280, 50}, 28));
    screen->opponentPowerText.Reset(BlankText("OpponentPower", pvp, {5, 500}, {270, 50}, 26));
    screen->opponentRankText.Reset(BlankText("OpponentRank", pvp, {230, 500}, {160, 50}, 26));
    // What a win gives and what a loss takes, side by side.
    screen->opponentRankWinText.Reset(BlankText("OpponentRankWin", pvp, {349, 500}, {62, 50}, 20));
    screen->opponentRankLoseText.Reset(BlankText("OpponentRankLose", pvp, {415, 500}, {62, 50}, 20));
    // The opponent's racers in a row above the player's slots, centred, clear of the slots' tops
    // (440) and of the rival's line above; a row wider than the frame less its margin is scaled
    // down to fit.
    Engine::GameObject* frame = Box("OpponentFrame", pvp, {0, 459}, {1080, 30});
    Engine::GameObject* row = Box("OpponentRow", frame->transform(), {0, 0}, {1030, 30});
    const auto centredRow = [](Engine::GameObject* go, float spacing) {
        auto* group = go->AddComponent<Engine::HorizontalLayoutGroup>();
        group->SetSpacing(spacing);
        group->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        go->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    };
    centredRow(row, 0);
    Engine::GameObject* opponentGrid = Box("OpponentGrid", row->transform(), {0, 0}, {1030, 30});
    centredRow(opponentGrid, 20);
    screen->opponentGrid.Reset(dynamic_cast<Engine::RectTransform*>(opponentGrid->transform()));
    for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
        Engine::GameObject* strip = Box("OpponentSlot" + std::to_string(i), opponentGrid->transform(),
                                        {-420.0f + 210.0f * float(i), 0}, {190, 30});
        Paint(strip, kTile);
        auto* tile = strip->AddComponent<PreMatchCharacterTileScript>();
        strip->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickCharacterTile");
        tile->classColorImages.emplace_back(Paint(Box("ClassColour", strip->transform(), {0, -12}, {190, 6}), kTile));
        tile->nameLabel.Reset(BlankText("Name", strip->transform(), {-38, 1}, {110, 26}, 18));
        Engine::GameObject* filled = Box("Filled", strip->transform(), {44, 1}, {48, 26});
        tile->powerLabel.Reset(Label(filled, "", 16));
        tile->filledInfoGroup.Reset(filled);
        // The racer's engine part, small at the strip's end; a tap shows its tip.
        Engine::GameObject* part = Box("OpponentPart", strip->transform(), {80, 1}, {26, 26});
        Paint(part, Engine::Color(0.16f, 0.19f, 0.28f));
        auto* partTile = part->AddComponent<PreMatchWeaponTileScript>();
        part->AddComponent<Engine::Button>()->onClick.AddPersistentListener(partTile, "OnClickSelf");
        Engine::GameObject* attach = Box("Attach", part->transform(), {0, 0}, {150, 150});
        attach->transform()->SetLocalScale({0.16f, 0.16f, 1.0f});
        partTile->attachRoot.Reset(attach->transform());
        partTile->toolTipConfig = std::make_shared<UIToolTipController::Config>();
        partTile->toolTipRoot.Reset(part);
        screen->pvpOppWeaponTiles[std::size_t(i)].Reset(partTile);
        strip->SetActive(false);
        screen->pvpOppCharacterTiles[std::size_t(i)].Reset(tile);
    }
    screen->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    screen->movesToolTipPrefab.Reset(RosterSuperstarDetailsMovesTooltip::Template());
    Engine::Button* prev = MakeButton("OpponentPrev", pvp, {-500, 500}, {80, 50}, "<");
    prev->onClick.AddPersistentListener(screen, "OnClickPVPPrev");
    Engine::Button* next = MakeButton("OpponentNext", pvp, {500, 500}, {80, 50}, ">");
    next->onClick.AddPersistentListener(screen, "OnClickPVPNext");
    screen->opponentArrows = {Engine::Ref<Engine::GameObject>(prev->gameObject()),
                              Engine::Ref<Engine::GameObject>(next->gameObject())};
    Engine::Transform* defense = MakeBlock(screen, B::SetDefense, "PVP_Set_Defense_Block", 50);
    KeyLabel(Box("DefenseTitle", defense, {0, 490}, {1000, 50}), "!!PREMATCH_SET_DEFENSE", 30);

    // Five slots in one row; the team size shows as many. On the feud's pages a row wider than
    // the block would be scaled down to fit.
    Engine::Transform* gridBlock = MakeBlock(screen, B::PlayerGrid, "PlayerGrid_Block", 240);
    Engine::GameObject* playerRow = Box("PlayerRow", gridBlock, {0, 0}, {1050, 1920});
    Engine::GameObject* playerGrid = Box("PlayerSlots", playerRow->transform(), {0, 0}, {1050, 1920});
    screen->playerGrid.Reset(dynamic_cast<Engine::RectTransform*>(playerGrid->transform()));
    Engine::Transform* grid = playerGrid->transform();
    for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
        const auto index = std::size_t(i);
        Engine::GameObject* slot = Box("Slot" + std::to_string(i), grid, {-420.0f + 210.0f * float(i), 320}, {190, 240});
        Paint(slot, kTile);
        auto* tile = BuildCharacterTile(slot);
        slot->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickCharacterTile");
        // The selected slot stands out a little and takes a little more room.
        slot->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(PreMatchCharacterTileScript::kUnselectedWidth);
        using Tile = PreMatchCharacterTileScript;
        tile->selectTweens.Reset(
            TileTweens(slot, "SelectTweens", 1.0f, 1.04f, Tile::kUnselectedWidth, Tile::kSelectedWidth));
        tile->deselectTweens.Reset(
            TileTweens(slot, "DeselectTweens", 1.04f, 1.0f, Tile::kSelectedWidth, Tile::kUnselectedWidth));
        screen->playerCharacterTiles[index].Reset(tile);
        screen->slotWeaponTiles[index].Reset(BuildPartSlot(slot->transform()));
        HealthInfoGroup* health = BuildSlotHealth(slot);
        screen->slotHealth[index].Reset(health);
        tile->healthInfoScript.Reset(health);
        tile->healthBarHolder.Reset(health->healthRootObject.Get());
        screen->slotRoots[index].Reset(slot);
    }

    // The part grid: a place for each slot's part tile where the slot shows it, in a block of its
    // own so that the part layouts keep the parts without the racers (the screen moves the tiles).
    Engine::Transform* partGrid = MakeBlock(screen, B::WeaponGrid, "WeaponGrid_Block", 60);
    for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
        screen->partAnchors[std::size_t(i)].Reset(
            Box("PartAnchor" + std::to_string(i), partGrid, {-420.0f + 210.0f * float(i), 320}, {190, 240}));
    }
    MakeBlock(screen, B::Spacer, "spacer_Block", 20);

    // The team's name, rank points and power.
    Engine::Transform* bar = MakeBlock(screen, B::TeamBar, "TeamBar_Block", 100);
    // The name's row stops just under the bottoms of the racer slots (200) and the power's row
    // under it.
    screen->playerNameText.Reset(BlankText("PlayerName", bar, {-270, 181}, {480, 34}, 26));
    screen->playerRankText.Reset(BlankText("PlayerRank", bar, {270, 181}, {480, 34}, 26));
    screen->playerPowerText.Reset(BlankText("TeamPower", bar, {-270, 135}, {480, 56}, 32));
    screen->infoText.Reset(BlankText("Info", bar, {270, 135}, {480, 56}, 28));

    Engine::Transform* buttons = MakeBlock(screen, B::ButtonBar, "ButtonBar_Block", 140);
    Engine::GameObject* autoFill = Box("AutoFillRoot", buttons, {-380, 40}, {300, 100});
    Engine::Button* autoFillButton = KeyButton("AutoFill", autoFill->transform(), {0, 0}, {300, 100},
                                               "!!PREMATCH_AUTOFILL", screen, "OnClickAutoFill");
    screen->autoFillRoot.Reset(autoFill);
    {
        // The art keeps the button's painted look; its action style is what the screen switches.
        Engine::GameObject* holder = Fill("AutoFillArt", autoFillButton->transform());
        auto* art = holder->AddComponent<UIButtonArt>();
        auto* background = autoFillButton->gameObject()->GetComponent<Engine::Image>();
        art->img_Background.Reset(background);
        art->val_ButtonName.Reset(autoFillButton->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
        art->DisabledSprite = art->ProgressSprite = art->UtilitySprite = background->sprite();
        auto* spawner = holder->AddComponent<UIButtonArtSpawner>();
        spawner->spawnTarget.Reset(holder);
        spawner->button.Reset(autoFillButton);
        spawner->uiButtonAction = UIButtonArt::UIButtonAction::Progress;
        screen->autoFillButtonArt.Reset(spawner);
    }
    // The feud's team pages take the auto-fill's place, which a feud match has not.
    Engine::GameObject* pages = Box("TeamPages", buttons, {-380, 40}, {300, 100});
    MakeButton("TeamPrev", pages->transform(), {-80, 0}, {120, 100}, "<")
        ->onClick.AddPersistentListener(screen, "OnClickPlayerCharactersPrev");
    MakeButton("TeamNext", pages->transform(), {80, 0}, {120, 100}, ">")
        ->onClick.AddPersistentListener(screen, "OnClickPlayerCharactersNext");
    pages->SetActive(false);
    screen->teamPagingRoot.Reset(pages);
    Engine::GameObject* heal = Box("HealAllRoot", buttons, {0, 40}, {300, 100});
    Engine::TextLabel* healLabel = nullptr;
    MakeButton("HealAll", heal->transform(), {0, 0}, {300, 100}, "", &healLabel)
        ->onClick.AddPersistentListener(screen, "OnClickHealAll");
    screen->healAllLabel.Reset(healLabel);
    screen->healAllPacksText.Reset(BlankText("HealAllPacks", heal->transform(), {0, -68}, {300, 32}, 24));
    heal->SetActive(false);
    screen->healAllRoot.Reset(heal);
    Engine::GameObject* drop = Box("DropRoot", buttons, {380, 40}, {300, 100});
    KeyButton("Drop", drop->transform(), {0, 0}, {300, 100}, "!!PREMATCH_REMOVE", screen, "OnClickDrop");
    drop->SetActive(false);
    screen->dropRoot.Reset(drop);

    // The three battle slots' consumable tiles and the consumables button; the tiles are made from
    // the tile template under their anchors.
    Engine::Transform* consumableGrid = MakeBlock(screen, B::ConsumableGrid, "ConsumableGrid_Block", 100);
    Engine::GameObject* consumableTile = BuildConsumableTile(consumableGrid);
    consumableTile->SetActive(false);
    screen->consumableTileTemplate.Reset(consumableTile);
    Engine::GameObject* consumableSlots = Box("ConsumableSlots", consumableGrid, {-130, -110}, {740, 100});
    for (int i = 0; i < PreMatchController::kConsumableSlots; ++i) {
        screen->consumableSlotAnchors[std::size_t(i)].Reset(
            Box("ConsumableAnchor" + std::to_string(i), consumableSlots->transform(), {-250.0f + 250.0f * float(i), 0},
                {230, 100})
                ->transform());
    }
    screen->consumableSlotsRoot.Reset(consumableSlots);
    Engine::GameObject* consumablesButton = Box("ConsumablesRoot", consumableGrid, {390, -110}, {220, 100});
    KeyButton("Consumables", consumablesButton->transform(), {0, 0}, {220, 100}, "!!PREMATCH_CONSUMABLES", screen,
              "OnClickConsumables");
    screen->consumablesButtonRoot.Reset(consumablesButton);

    // The selected slot's character, between the team and the roster.
    Engine::Transform* info = MakeBlock(screen, B::InfoBar, "InfoBar_Block", 160);
    auto* infoBar = Box("InfoBar", info, {0, -110}, {1040, 160})->AddComponent<PreMatchCharacterInfoBar>();
    Engine::GameObject* filled = Box("Info", infoBar->transform(), {0, 0}, {1040, 160});
    infoBar->nameText.Reset(BlankText("Name", filled->transform(), {-300, 35}, {400, 40}, 30));
    infoBar->altNameText.Reset(BlankText("AltName", filled->transform(), {-37, 35}, {116, 36}, 18));
    infoBar->classNameText.Reset(BlankText("Class", filled->transform(), {-315, -10}, {370, 36}, 24));
    Engine::Image* classIcon =
        Paint(Box("ClassIcon", filled->transform(), {-112, -10}, {24, 24}), Engine::Color::white());
    classIcon->SetEnabled(false); // until the character's class gives it its icon
    infoBar->classIcon.Reset(classIcon);
    infoBar->levelText.Reset(BlankText("Level", filled->transform(), {150, 35}, {250, 36}, 24));
    infoBar->gearLevelText.Reset(BlankText("GearLevel", filled->transform(), {150, -10}, {250, 36}, 24));
    infoBar->activeMoveText.Reset(BlankText("ActiveMove", filled->transform(), {-230, -62}, {440, 26}, 22));
    Engine::GameObject* passive = Box("Passive", filled->transform(), {160, -62}, {300, 26});
    infoBar->passiveMoveText.Reset(Label(passive, "", 22));
    infoBar->passiveGroup.Reset(passive);
    // The moves are tapped for their tips; the stars sit beside the class.
    Engine::GameObject* activeMove = infoBar->activeMoveText->gameObject();
    activeMove->AddComponent<Engine::Button>()->onClick.AddPersistentListener(infoBar, "OnClickActiveMoveInfo");
    infoBar->activeMoveTipAnchor.Reset(activeMove);
    passive->AddComponent<Engine::Button>()->onClick.AddPersistentListener(infoBar, "OnClickPassiveMoveInfo");
    infoBar->passiveMoveTipAnchor.Reset(passive);
    infoBar->activeMoveIcon.Reset(ArtImage("ActiveMoveIcon", filled->transform(), {-470, -62}, {26, 26}));
    infoBar->passiveMoveIcon.Reset(ArtImage("PassiveMoveIcon", passive->transform(), {-138, 0}, {22, 22}));
    Engine::GameObject* lock = Box("PassiveLock", passive->transform(), {140, 0}, {16, 16});
    Paint(lock, Engine::Color(0.6f, 0.6f, 0.6f));
    lock->SetActive(false);
    infoBar->passiveLockMark.Reset(lock);
    // The stars are copies of the star template, as many as the highest rarity, in a row.
    Engine::GameObject* starGrid =
        Box("RarityStars", filled->transform(), {-36, -10}, {kRarityStars * 22.0f, 20});
    auto* starRow = starGrid->AddComponent<Engine::HorizontalLayoutGroup>();
    starRow->SetSpacing(2);
    starRow->SetChildControlWidth(false);
    starRow->SetChildControlHeight(false);
    starRow->SetChildForceExpandWidth(false);
    starRow->SetChildForceExpandHeight(false);
    Engine::GameObject* star = Box("RarityStar", starGrid->transform(), {0, 0}, {20, 20});
    Paint(star, Engine::Color::white())->raycastTarget = false;
    star->SetActive(false);
    infoBar->rarityStarGrid.Reset(starGrid);
    infoBar->rarityStarTemplate.Reset(star);
    // Heal (the character's health widget: its heal button and the switch to the faction's help),
    // improve and, where a screen offers it, the character's loadout.
    Engine::GameObject* infoButtons = Box("Buttons", filled->transform(), {420, 10}, {180, 114});
    Engine::GameObject* healOne = Box("HealRoot", infoButtons->transform(), {0, 39}, {180, 34});
    auto* infoHealth = healOne->AddComponent<HealthInfoGroup>();
    Engine::GameObject* healAction = BuildHealAction(infoHealth, healOne->transform(), {0, 0}, {180, 34}, 18);
    // Without a bar of its own, the heal shows and hides with the character's hurt.
    infoHealth->objsListToFollowRoot.emplace_back(healAction);
    screen->infoHealRoot.Reset(healOne);
    screen->infoHealthGroup.Reset(infoHealth);
    Engine::GameObject* improve = Box("ImproveRoot", infoButtons->transform(), {0, 0}, {180, 34});
    KeyButton("Improve", improve->transform(), {0, 0}, {180, 34}, "!!PREMATCH_IMPROVE", screen,
              "OnClickImprove");
    screen->infoImproveRoot.Reset(improve);
    // A plain mark on the button's corner, without text of its own.
    Engine::GameObject* improveBadge = Box("ImproveBadge", improve->transform(), {84, 9}, {16, 16});
    Paint(improveBadge, Engine::Color(0.85f, 0.2f, 0.2f));
    improveBadge->SetActive(false);
    screen->infoImproveBadge.Reset(improveBadge);
    Engine::GameObject* loadout = Box("LoadoutRoot", infoButtons->transform(), {0, -39}, {180, 34});
    KeyButton("Loadout", loadout->transform(), {0, 0}, {180, 34}, "!!PREMATCH_LOADOUT", infoBar,
              "OnClickLoadout");
    loadout->SetActive(false);
    infoBar->loadoutButtonRoot.Reset(loadout);
    infoBar->buttonGroup.Reset(infoButtons);
    infoBar->infoGroup.Reset(filled);
    Engine::GameObject* instruction = Box("Instruction", infoBar->transform(), {0, 0}, {900, 40});
    KeyLabel(instruction, "!!PREMATCH_PICK_RACER", 26);
    infoBar->instructionGroup.Reset(instruction);
    filled->SetActive(false);
    screen->infoBar.Reset(infoBar);
    // The battle info panel: the selected character in depth, kept filled with the info bar's.
    BattleHudCharacterInfoController* panel = BattleHudCharacterInfoController::Build(info, {0, -110});
    panel->gameObject()->SetActive(false);
    screen->battleInfoPanel.Reset(panel);

    // The character select list, in its flyout.
    Engine::GameObject* roster = Box("RosterFlyout", MakeBlock(screen, B::RosterFlyout, "RosterFlyout_Block", 480),
                                     {0, -440}, {1040, 480});
    Paint(roster, kPanel);
    screen->selector.Reset(RosterLayouts::BuildCharacterSelectList(roster->transform(), {0, 40}, {1000, 380}));
    KeyButton("CloseRoster", roster->transform(), {0, -195}, {300, 80}, "!!BUTTON_CLOSE", screen, "CloseOpenFlyouts");
    Engine::GameObject* boostToggle = Box("BoostToggleRoot", roster->transform(), {-340, -195}, {260, 70});
    KeyButton("BoostToggle", boostToggle->transform(), {0, 0}, {260, 70}, "!!PREMATCH_BOOSTED_ONLY", screen,
              "OnClickBoostToggle");
    Engine::GameObject* boostMark = Box("BoostToggleMark", boostToggle->transform(), {0, -38}, {260, 6});
    Paint(boostMark, Engine::Color(0.85f, 0.65f, 0.1f));
    boostMark->SetActive(false);
    screen->boostToggleMark.Reset(boostMark);
    boostToggle->SetActive(false);
    screen->boostToggleRoot.Reset(boostToggle);
    screen->rosterFlyout.Reset(roster);

    BuildPartFlyout(screen, MakeBlock(screen, B::WeaponFlyout, "WeaponFlyout_Block", 480),
                    MakeBlock(screen, B::WeaponCompare, "WeaponCompare_Block", 160),
                    MakeBlock(screen, B::WeaponInfoBar, "WeaponInfoBar_Block", 160));

    // The consumable flyout: its own three slots over the screen's, the edited slot's description,
    // the owned consumables in rows of five and the "get more" row.
    Engine::GameObject* consumables =
        Box("ConsumableFlyout", MakeBlock(screen, B::ConsumableFlyout, "ConsumableFlyout_Block", 480), {0, -440},
            {1040, 480});
    Paint(consumables, kPanel);
    BuildConsumableFlyout(screen, consumables->transform(), consumableGrid, consumableTile);
    screen->consumableFlyout.Reset(consumables);

    // The start and the buttons that take its place: the entry cost, the PVP cooldown and the
    // confirm of an open flyout or a defence.
    screen->battleButton.Reset(
        KeyButton("StartButton", buttons, {0, -820}, {520, 140}, "!!PREMATCH_FIGHT", screen, "OnClickStartBattle"));
    Engine::GameObject* spend = Box("SpendRoot", buttons, {0, -820}, {520, 140});
    Engine::Button* spendButton = KeyButton("SpendAndBattle", spend->transform(), {-80, 0}, {360, 140},
                                            "!!PREMATCH_FIGHT", screen, "OnClickSpendItemAndGo");
    {
        // The entry's currency icon beside its price; hidden until a currency is priced. A race
        // that costs several currencies stacks one icon and price a currency in the same place.
        Engine::GameObject* single = Box("SpendSinglePrice", spend->transform(), {180, 0}, {160, 140});
        Engine::GameObject* iconGroup = Box("SpendPriceIconGroup", single->transform(), {-55, 0}, {44, 44});
        Engine::Image* icon =
            Paint(Box("SpendPriceIcon", iconGroup->transform(), {0, 0}, {44, 44}), Engine::Color::white());
        icon->raycastTarget = false;
        iconGroup->SetActive(false);
        RGlyph::OrvRichGlyphLabel* price =
            KeyLabel(Box("SpendPrice", single->transform(), {25, 0}, {110, 60}), "", 26);
        Engine::GameObject* prices = Box("SpendPrices", spend->transform(), {180, 0}, {160, 136});
        auto* column = prices->AddComponent<Engine::VerticalLayoutGroup>();
        column->SetChildControlWidth(false);
        column->SetChildControlHeight(false);
        column->SetChildForceExpandHeight(false);
        column->SetSpacing(4);
        prices->SetActive(false);
        Engine::GameObject* entry = Box("SpendPriceEntry", spend->transform(), {180, 0}, {160, 44});
        auto* section = entry->AddComponent<UIButtonMultiCurrencySection>();
        Engine::Image* entryIcon =
            Paint(Box("Icon", entry->transform(), {-58, 0}, {36, 36}), Engine::Color::white());
        entryIcon->raycastTarget = false;
        section->currencyIcon.Reset(entryIcon);
        section->currencyText.Reset(KeyLabel(Box("Amount", entry->transform(), {22, 0}, {110, 44}), "", 22));
        entry->SetActive(false);
        // The art sits on an empty holder of its own, so the spawner's row lays out nothing of
        // the bar; the spawner is what a quest's required items are written onto.
        Engine::GameObject* holder = Fill("SpendPriceArt", spend->transform());
        auto* art = holder->AddComponent<UIButtonArt>();
        art->BottomPriceGroup.Reset(iconGroup);
        art->img_PurchaseIcon.Reset(icon);
        art->val_PurchaseCost.Reset(price);
        art->SinglePriceLayoutGroup.Reset(single);
        art->MultiPriceLayoutGroup.Reset(prices);
        art->MultiPriceSection_Template.Reset(entry);
        art->val_ButtonName.Reset(spendButton->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
        auto* spawner = holder->AddComponent<UIButtonArtSpawner>();
        spawner->spawnTarget.Reset(holder);
        screen->spendPriceText.Reset(price);
        screen->spendPriceArt.Reset(art);
        screen->spendPriceArtSpawner.Reset(spawner);
    }
    screen->spendRefillTimerText.Reset(BlankText("SpendRefillTimer", spend->transform(), {-80, -100}, {360, 44}, 24));
    screen->spendRefillTimerText->gameObject()->SetActive(false);
    spend->SetActive(false);
    screen->spendRoot.Reset(spend);
    Engine::GameObject* cooldown = Box("CooldownRoot", buttons, {0, -820}, {520, 140});
    Engine::TextLabel* cooldownLabel = nullptr;
    Engine::Button* cooldownButton =
        MakeButton("Cooldown", cooldown->transform(), {-80, 0}, {360, 140}, "", &cooldownLabel);
    cooldownButton->onClick.AddPersistentListener(screen, "OnClickClearCooldown");
    screen->cooldownText.Reset(cooldownLabel);
    {
        // The clearing price beside the remaining time: the currency's icon and the cost.
        Engine::GameObject* price = Box("CooldownPrice", cooldown->transform(), {180, 0}, {160, 140});
        // Without a cost the icon goes and the text says "--".
        Engine::GameObject* iconGroup = Box("CooldownPriceIconGroup", price->transform(), {-55, 0}, {44, 44});
        Engine::Image* icon =
            Paint(Box("CooldownPriceIcon", iconGroup->transform(), {0, 0}, {44, 44}), Engine::Color::white());
        icon->raycastTarget = false;
        iconGroup->SetActive(false);
        auto* art = price->AddComponent<UIButtonArt>();
        art->BottomPriceGroup.Reset(iconGroup);
        art->img_PurchaseIcon.Reset(icon);
        art->val_PurchaseCost.Reset(
            KeyLabel(Box("CooldownPriceText", price->transform(), {25, 0}, {108, 60}), "", 26));
        art->parentButton.Reset(cooldownButton);
        screen->cooldownPriceArt.Reset(art);
    }
    cooldown->SetActive(false);
    screen->cooldownRoot.Reset(cooldown);
    Engine::GameObject* confirm = Box("ConfirmRoot", buttons, {0, -820}, {520, 140});
    KeyButton("Confirm", confirm->transform(), {0, 0}, {520, 140}, "!!BUTTON_CONFIRM", screen, "OnClickConfirm");
    confirm->SetActive(false);
    screen->confirmRoot.Reset(confirm);
    Engine::GameObject* cacheFull = Box("WeaponCacheFullRoot", buttons, {0, -820}, {520, 140});
    KeyButton("WeaponCacheFull", cacheFull->transform(), {0, 0}, {520, 140}, "!!WEAPON_CACHE_FULL_TITLE",
              screen, "OnClickWeaponsCache");
    cacheFull->SetActive(false);
    screen->weaponCacheFullRoot.Reset(cacheFull);

    // Every block starts hidden; the mode's layout shows its own at opening.
    for (auto& block : screen->blocks) {
        if (block) {
            block->SetActive(false);
        }
    }
    return root;
}

} // namespace

void PreMatchController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPreMatch);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
    RegisterCell(ConsumableItemRow::kCellTemplate, "UI/FrontEnd/PreMatch/ConsumableInventoryRow",
                 &BuildConsumableRowCell);
    RegisterCell(ConsumableItemGetMoreRow::kCellTemplate, "UI/FrontEnd/PreMatch/ConsumableGetMoreRow",
                 &BuildConsumableGetMoreCell);
    CharacterHealModalController::RegisterTemplate();
    CharacterSelectController::RequirementText = [](const std::string& id) { return PreMatchUtils::GetRequirementText(id); };
    // The coming match is the player's current quest (none: one racer a side, PVP's five).
    CharacterSelectController::WrestlerCount = [] {
        int player = 1, opponent = 1;
        PreMatchUtils::GetWrestlerCount(PlayerInfoScript::HasInstance()
                                            ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuest()
                                            : nullptr,
                                        player, opponent);
        return std::pair<int, int>(player, opponent);
    };
    CharacterSelectController::GameMode = [] { return PreMatchUtils::GetGameMode(); };
    // Roster cards shown while the pre-match screen exists label what its selector sorts by.
    WrestlerTileScript::PreMatchPrimarySort = []() -> std::optional<SortTypeEnum> {
        const PreMatchController* screen =
            UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<PreMatchController>() : nullptr;
        return screen ? std::optional<SortTypeEnum>(screen->GetPrimarySort()) : std::nullopt;
    };
}
