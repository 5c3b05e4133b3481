#include "modes/racing/screens/RaceScreenLayouts.h"
#include "ui/widgets/ClearCheck.h"

#include <algorithm>
#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponTileScript.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "modes/racing/screens/FinishScreenWidgets.h"
#include "modes/racing/screens/PreRaceController.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "session/tiles/ItemTileScript.h"
#include "teams/PostMatchDefeatCharacterTileScript.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIButtonFeedback.h"

using namespace ScreenLayout;

namespace {
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PreRaceController>("OnTapStart", &PreRaceController::OnTapStart);
    Engine::Methods::Register<PreRaceController>("OnTapSwitchKarts", &PreRaceController::OnTapSwitchKarts);
    Engine::Methods::Register<PreRaceController>("ShowAd", &PreRaceController::ShowAd);
    Engine::Methods::Register<PreRaceController>("OnTapLeftPVP", &PreRaceController::OnTapLeftPVP);
    Engine::Methods::Register<PreRaceController>("OnTapRightPVP", &PreRaceController::OnTapRightPVP);
    Engine::Methods::Register<PreRaceController>("OnTapRPS", &PreRaceController::OnTapRPS);
    Engine::Methods::Register<PreRaceController>("OnTapUpgrade", &PreRaceController::OnTapUpgrade);
    Engine::Methods::Register<PreRaceController>("OnClickStore", &PreRaceController::OnClickStore);
    Engine::Methods::Register<ZUUIFinishRace>("ShowAd", &ZUUIFinishRace::ShowAd);
    Engine::Methods::Register<ZUUIRaceSelectTile>("OnClick", &ZUUIRaceSelectTile::OnClick);
    Engine::Methods::Register<ZUUIRaceSelectTile>("OnClickLoot", &ZUUIRaceSelectTile::OnClickLoot);
    Engine::Methods::Register<ZUUIRaceSelectTile>("OnClickStore", &ZUUIRaceSelectTile::OnClickStore);
    Engine::Methods::Register<WeaponTileScript>("OnTap", &WeaponTileScript::OnTap);
    Engine::Methods::Register<ItemTileScript>("OnClickItem", &ItemTileScript::OnClickItem);
    Engine::Methods::Register<ZUUIFinishRace>("OnTapContinue", &ZUUIFinishRace::OnTapContinue);
    Engine::Methods::Register<ZUUIFinishRace>("OnTapKarts", &ZUUIFinishRace::OnTapKarts);
    Engine::Methods::Register<ZUUIFinishRace>("OnTapExit", &ZUUIFinishRace::OnTapExit);
    Engine::Methods::Register<ZUUIFinishRace>("OnTapTryAgain", &ZUUIFinishRace::OnTapTryAgain);
    Engine::Methods::Register<ZUUIFinishRace>("OnAcceptTrophy", &ZUUIFinishRace::OnAcceptTrophy);
    return true;
}();

const Engine::Color kPanel(0.14f, 0.17f, 0.26f);
const Engine::Color kTile(0.22f, 0.26f, 0.38f);

Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, center, size), "", fontSize);
}

// A picture hidden until its art has loaded into it; it takes no touches.
Engine::Image* HiddenArt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                         Engine::Vector2 size) {
    Engine::Image* image = Paint(Box(name, parent, center, size), Engine::Color::white());
    image->raycastTarget = false;
    image->SetEnabled(false);
    return image;
}

// A stat list of five rows of 480 x 48 (name, value, difference).
GameplayStatsDisplayScript* StatList(const std::string& name, Engine::Transform* parent,
                                     Engine::Vector2 center) {
    Engine::GameObject* holder = Box(name, parent, center, {480, 270});
    auto* list = holder->AddComponent<GameplayStatsDisplayScript>();
    Engine::GameObject* container = Box("Rows", holder->transform(), {0, 0}, {480, 270});
    auto* column = container->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(6);

    Engine::GameObject* row = Box("StatRow", holder->transform(), {0, 0}, {480, 48});
    auto* item = row->AddComponent<GameplayStatsDisplayItemScript>();
    Engine::GameObject* nameGroup = Box("NameGroup", row->transform(), {-90, 0}, {300, 48});
    item->NameGroupObj.Reset(nameGroup);
    item->statNameText.Reset(LabelAt("Name", nameGroup->transform(), {0, 0}, {300, 48}, 30));
    item->statAmtText.Reset(LabelAt("Amount", row->transform(), {105, 0}, {90, 48}, 30));
    item->statDeltaText.Reset(LabelAt("Delta", row->transform(), {195, 0}, {90, 48}, 30));
    // A tap on the row tells what the stat does.
    row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(item, "OnClick");
    item->toolTipRoot.Reset(row);
    row->SetActive(false);
    list->statItem.Reset(item);
    list->containerObject.Reset(container);
    // The parts' lines fill the lower half, under the stat rows.
    Engine::GameObject* partLines = Box("PartLines", holder->transform(), {0, -60}, {480, 150});
    auto* partColumn = partLines->AddComponent<Engine::VerticalLayoutGroup>();
    partColumn->SetChildControlWidth(false);
    partColumn->SetChildControlHeight(false);
    partColumn->SetChildForceExpandHeight(false);
    list->partLinesContainer.Reset(partLines);
    return list;
}

// A group with no tweens of its own: it ends at once and takes no input lock.
UITweenController* TweenGroup(const std::string& name, Engine::Transform* parent) {
    auto* controller = Engine::GameObject::Create(name, parent)->AddComponent<UITweenController>();
    controller->DisableInput = false;
    return controller;
}

// One racer's slot: name, level, power and gear level, then the stats.
void RacerSlot(PreRaceController* screen, int slot, Engine::Transform* parent) {
    const auto index = std::size_t(slot);
    screen->charNameText[index].Reset(LabelAt("Name", parent, {0, 215}, {480, 60}, 40));
    screen->charLevelText[index].Reset(LabelAt("Level", parent, {-160, 155}, {150, 50}, 32));
    screen->charPowerText[index].Reset(LabelAt("Power", parent, {0, 155}, {150, 50}, 32));
    screen->charGearLevelText[index].Reset(LabelAt("GearLevel", parent, {160, 155}, {150, 50}, 32));
    screen->charStats[index].Reset(StatList("Stats", parent, {0, -35}));
    // The racer's large portrait behind the name, its class icon and its rarity stars; each stays
    // hidden until the racer gives it a picture.
    screen->charPortraitLg[index].Reset(HiddenArt("Portrait", parent, {-190, 215}, {100, 60}));
    Engine::Image* classIcon = Paint(Box("ClassIcon", parent, {210, 215}, {48, 48}), Engine::Color::white());
    classIcon->raycastTarget = false;
    classIcon->gameObject()->SetActive(false);
    screen->rpsIcons[index].Reset(classIcon);
    auto& stars = slot == 0 ? screen->playerRarityStars : slot == 1 ? screen->opponentRarityStars
                                                                    : screen->pvpOppRarityStars;
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* star = Box("RarityStar", parent, {-60.0f + 30.0f * float(i), 110}, {26, 26});
        Paint(star, Engine::Color(1, 0.85f, 0.2f), "UI_RarityStar")->raycastTarget = false;
        star->SetActive(false);
        stars.emplace_back(star);
    }
}

Engine::GameObject* BuildPreRace() {
    Engine::GameObject* root = ScreenRoot("PreRace");
    Paint(Fill("Background", root->transform()), Engine::Color(0.08f, 0.1f, 0.16f));
    auto* screen = root->AddComponent<PreRaceController>();
    Engine::Transform* top = root->transform();

    screen->raceNameText.Reset(LabelAt("RaceName", top, {0, 530}, {900, 70}, 48));
    screen->trackNameText.Reset(LabelAt("TrackName", top, {-250, 455}, {480, 56}, 34));
    screen->cupNameText.Reset(LabelAt("CupName", top, {250, 455}, {480, 56}, 34));
    screen->trackStyleText.Reset(LabelAt("TrackStyle", top, {0, 405}, {900, 36}, 26));
    // The league's art and the track's thumbnail share the panel beside the names; each is hidden
    // until its picture has loaded. The style icon shows with a style only.
    screen->cupThumbImg.Reset(HiddenArt("CupArt", top, {490, 530}, {80, 70}));
    screen->trackThumbImg.Reset(HiddenArt("TrackThumbnail", top, {-490, 530}, {80, 70}));
    screen->trackStyleIcon.Reset(HiddenArt("TrackStyleIcon", top, {-430, 405}, {36, 36}));

    // The race as a thumbnail tile.
    ZUUIRaceSelectTile* tile =
        RaceScreenLayouts::BuildRaceSelectTile("RaceTile", top, {-270, 300}, {480, 150}, false);
    tile->gameObject()->SetActive(true);
    screen->raceTile.Reset(tile);

    // The opponents' portraits.
    Engine::GameObject* portraits = Box("OpponentPortraits", top, {270, 300}, {480, 150});
    auto* row = portraits->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetSpacing(10);
    Engine::GameObject* portrait = Box("Portrait", top, {0, 0}, {150, 150});
    auto* portraitScript = portrait->AddComponent<ZUUIPreracePortrait>();
    Engine::GameObject* picture = Box("Picture", portrait->transform(), {0, 20}, {150, 110});
    Paint(picture, kTile);
    portraitScript->characterPortrait.Reset(picture);
    portraitScript->characterName.Reset(
        LabelAt("PortraitName", portrait->transform(), {0, -55}, {150, 40}, 24));
    portrait->SetActive(false);
    screen->characterPortraitPrefab.Reset(portraitScript);
    screen->opponentPortraitsParent.Reset(portraits);

    // The player's racer, left; the opponent, right (the campaign and the PVP panel share a place).
    Engine::GameObject* player = Box("PlayerPanel", top, {-270, -45}, {500, 510});
    Paint(player, kPanel);
    RacerSlot(screen, 0, player->transform());
    // The player's tile plays its select effect when the kart is switched.
    screen->charWrestlerTiles.emplace_back(TweenGroup("PlayerTileSelect", player->transform()));
    Engine::GameObject* pve = Box("PVEOpponent", top, {270, -45}, {500, 510});
    Paint(pve, kPanel);
    RacerSlot(screen, 1, pve->transform());
    Engine::GameObject* pvp = Box("PVPOpponent", top, {270, -45}, {500, 510});
    Paint(pvp, kPanel);
    RacerSlot(screen, 2, pvp->transform());
    // Under the PVP opponent's racer: the player it belongs to and their rating.
    screen->pvpOppPlayerNameText.Reset(LabelAt("OpponentPlayer", pvp->transform(), {-95, -212}, {290, 50}, 32));
    screen->pvpOppEloText.Reset(LabelAt("OpponentRating", pvp->transform(), {160, -212}, {160, 50}, 32));
    // Paging through the opponents the hub offered: the panel leaves and the next one comes in.
    // The arrows hang under the panel's corners, above the race's cost, their glyphs sized to them.
    Engine::TextLabel* previousGlyph = nullptr;
    Engine::TextLabel* nextGlyph = nullptr;
    Engine::Button* previous =
        MakeButton("PreviousOpponent", pvp->transform(), {-205, -276}, {80, 38}, "<", &previousGlyph);
    previous->onClick.AddPersistentListener(screen, "OnTapLeftPVP");
    Engine::Button* next = MakeButton("NextOpponent", pvp->transform(), {205, -276}, {80, 38}, ">", &nextGlyph);
    for (Engine::TextLabel* glyph : {previousGlyph, nextGlyph}) {
        static_cast<Engine::Text*>(glyph)->SetFontSize(28);
    }
    next->onClick.AddPersistentListener(screen, "OnTapRightPVP");
    screen->pvpTileExitLeftTween.Reset(TweenGroup("PVPExitLeft", top));
    screen->pvpTileExitRightTween.Reset(TweenGroup("PVPExitRight", top));
    screen->pvpTileEnterFromRightTween.Reset(TweenGroup("PVPEnterFromRight", top));
    screen->pvpTileEnterFromLeftTween.Reset(TweenGroup("PVPEnterFromLeft", top));
    pvp->SetActive(false);
    screen->PVEOpponentRootObj.Reset(pve);
    screen->PVPOpponentRootObj.Reset(pvp);

    // The class advantage and disadvantage markers sit between the two racers.
    Engine::GameObject* advantage = Box("RPSAdvantage", top, {0, 60}, {36, 36});
    Paint(advantage, Engine::Color(0.3f, 0.8f, 0.3f));
    advantage->SetActive(false);
    screen->RPSAdvantageObj.Reset(advantage);
    Engine::GameObject* disadvantage = Box("RPSDisadvantage", top, {0, 60}, {36, 36});
    Paint(disadvantage, Engine::Color(0.85f, 0.25f, 0.25f));
    disadvantage->SetActive(false);
    screen->RPSDisadvantageObj.Reset(disadvantage);
    Engine::Button* classChart = KeyButton("ClassChart", top, {400, -450}, {260, 70}, "!!RPS_TITLE", screen, "OnTapRPS");
    screen->upgradeBadge.Reset(LabelAt("UpgradeBadge", top, {0, 240}, {36, 36}, 30));
    // The badge leads to the racer's upgrades.
    screen->upgradeBadge->gameObject()->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen,
                                                                                                       "OnTapUpgrade");
    Engine::GameObject* switchButton = Box("SwitchKarts", top, {-270, -370}, {420, 90});
    Paint(switchButton, kTile);
    switchButton->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnTapSwitchKarts");
    screen->switchKartsButton.Reset(switchButton);
    screen->switchKartsLabel.Reset(
        KeyLabel(Box("SwitchKartsLabel", switchButton->transform(), {0, 0}, {400, 80}), "!!SWITCH_KARTS", 34)
            ->gameObject());
    screen->newCharacterAvailableBadge.Reset(LabelAt("NewRacerBadge", top, {-30, -370}, {40, 40}, 30));
    // The parts a first-playable build hides are shown again on every populate, and the
    // first-playable tutorial's pointer is hidden.
    screen->FirstPlayableRoots.emplace_back(classChart->gameObject());
    Engine::GameObject* firstPlayableTutorial = Box("FirstPlayableTutorial", top, {0, -470}, {520, 60});
    firstPlayableTutorial->SetActive(false);
    screen->FirstPlayableTutorialRoot.Reset(firstPlayableTutorial);

    // The start and the advert buttons are the standard button art; their looks follow whether
    // the race can be paid, so the art does not take its fresh look when it starts.
    const auto artButton = [&](UIButtonArt::UIButtonStyle style, const char* name, Engine::Vector2 center,
                               const char* key, const char* method) {
        Engine::GameObject* go = UIButtonArtSpawner::BuildButtonTemplate(style);
        go->name = name;
        go->transform()->SetParent(top, false);
        go->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(center);
        auto* art = go->GetComponent<UIButtonArt>();
        // The looks say what they show: the usable blue of the screen's buttons, a grey when not.
        const Engine::Color frameColour(0.85f, 0.88f, 0.95f);
        std::vector<std::pair<std::shared_ptr<Engine::Sprite>, Engine::Color>> looks = {
            {art->ProgressSprite, Engine::Color(0.16f, 0.45f, 0.85f)},
            {art->DisabledSprite, Engine::Color(0.4f, 0.4f, 0.45f)}};
        if (auto* swap = go->GetComponent<UIButtonSpriteSwap>()) {
            for (const auto& frame : {swap->highlightedSprite, swap->pressedSprite, swap->disabledSprite}) {
                looks.emplace_back(frame, frameColour);
            }
            if (swap->targetGraphic) {
                looks.emplace_back(swap->targetGraphic->sprite(), frameColour);
            }
        }
        for (const auto& [sprite, colour] : looks) {
            if (sprite) {
                sprite->color = colour;
                sprite->colorGiven = true;
            }
        }
        art->initOnStart = false;
        art->UpdateButtonBackground(UIButtonArt::UIButtonAction::Progress,
                                    go->GetComponent<Engine::Button>());
        art->val_ButtonName->SetText(key);
        go->GetComponent<Engine::Button>()->onClick.AddPersistentListener(screen, method);
        return art;
    };
    UIButtonArt* startArt = artButton(UIButtonArt::UIButtonStyle::Purchase, "StartButton", {0, -560},
                                      "!!BUTTON_START_RACE", "OnTapStart");
    Engine::GameObject* start = startArt->gameObject();
    startArt->HidePricingUI();
    screen->raceButton.Reset(startArt);
    Engine::GameObject* startBurst = Engine::GameObject::Create("StartParticles", start->transform());
    auto* startParticles = startBurst->AddComponent<Engine::ParticleEffect>();
    startParticles->loop = false;
    screen->raceButtonParticles.Reset(startParticles);
    Engine::GameObject* ad =
        artButton(UIButtonArt::UIButtonStyle::Action, "WatchAd", {400, -560}, "!!WATCH_VIDEO_AD", "ShowAd")
            ->gameObject();
    ad->GetComponent<Engine::RectTransform>()->SetSizeDelta({200, 120});
    Engine::GameObject* glow = Box("WatchAdGlow", ad->transform(), {0, -70}, {200, 12});
    Paint(glow, Engine::Color(1.0f, 0.85f, 0.3f));
    glow->SetActive(false);
    screen->watchAdButtonVFX.Reset(glow);
    ad->SetActive(false);
    screen->watchAdButton.Reset(ad);
    // The store, across the start button from the advert.
    KeyButton("StoreButton", top, {-400, -560}, {200, 100}, "!!BUTTON_STORE", screen, "OnClickStore");
    return root;
}

// The part tile: the part's picture over its rarity, with its class icon and its marks.
Engine::GameObject* BuildWeaponTile() {
    Engine::GameObject* root = Engine::GameObject::Create("WeaponTile");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({150, 150});
    auto* tile = root->AddComponent<WeaponTileScript>();
    // A clear backing takes the tap anywhere on the tile; the tile passes it to its cell.
    Engine::Image* backing = Paint(Box("Backing", root->transform(), {0, 0}, {150, 150}), Engine::Color(0, 0, 0, 0));
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(backing);
    button->onClick.AddPersistentListener(tile, "OnTap");
    Engine::Image* picture =
        Paint(Box("Picture", root->transform(), {0, 10}, {130, 110}), Engine::Color::white());
    picture->raycastTarget = false;
    picture->SetEnabled(false); // until the part's picture is there
    tile->img_Weapon.Reset(picture);
    tile->val_Rarity.Reset(LabelAt("Rarity", root->transform(), {-45, -55}, {60, 44}, 36));
    Engine::Image* classIcon =
        Paint(Box("Class", root->transform(), {50, -55}, {40, 40}), Engine::Color::white());
    classIcon->raycastTarget = false;
    classIcon->SetEnabled(false); // until the part's class gives it its icon
    tile->img_Class.Reset(classIcon);
    const auto mark = [&](const char* name, Engine::Vector2 at, const char* text, Engine::Vector2 size = {120, 36}) {
        Engine::GameObject* go = Box(name, root->transform(), at, size);
        Label(go, text, 26);
        go->SetActive(false);
        return go;
    };
    // A new part may be the equipped one: the two marks sit side by side.
    tile->newLabel.Reset(mark("New", {-25, 60}, "NEW", {80, 36}));
    tile->equippedMark.Reset(mark("Equipped", {45, 60}, "E", {40, 36}));
    tile->selectedMark.Reset(mark("Selected", {0, 60}, "*"));
    tile->favoriteMark.Reset(mark("Favorite", {-55, 60}, "+"));
    tile->arrowUp.Reset(mark("Up", {60, 0}, "^"));
    tile->arrowDown.Reset(mark("Down", {60, 0}, "v"));
    tile->stockLabel.Reset(mark("Stock", {0, -20}, "STOCK", {100, 36}));
    // The buttons a list offers on the tile (equip or confirm, upsell), under the tile's foot; they
    // grow in when the cell leaves WAIT and shrink away when it comes back.
    Engine::GameObject* buttons = Box("HiddenButtons", root->transform(), {0, -100}, {140, 44});
    Engine::GameObject* equip = Box("EquipButton", buttons->transform(), {0, 0}, {140, 44});
    Label(equip, "Equip", 26);
    equip->SetActive(false);
    tile->equipButtonArt.Reset(equip);
    Engine::GameObject* upsell = Box("UpsellButton", buttons->transform(), {0, 0}, {140, 44});
    tile->upsellButtonName.Reset(Label(upsell, "", 26));
    upsell->SetActive(false);
    tile->upsellButtonArt.Reset(upsell);
    tile->showButtonsTween.Reset(
        ScreenLayout::Scale(buttons, root->transform(), "ShowButtons", 0.0f, 1.0f, 0.15f));
    tile->hideButtonsTween.Reset(
        ScreenLayout::Scale(buttons, root->transform(), "HideButtons", 1.0f, 0.0f, 0.15f));
    // Tool tips about the part point at the middle of its top edge.
    tile->tooltipRoot.Reset(Box("TooltipRoot", root->transform(), {0, 75}, {1, 1}));
    tile->tooltipAttachPoint.Reset(Box("TooltipAttachPoint", root->transform(), {0, 75}, {1, 1}));
    return root;
}

// The star row's entrance: it grows from nothing to the given scale.
UITweenController* StarsIn(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                           float scale) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenScale>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = 0.2f;
    tween->from = Engine::Vector3(0, 0, 1);
    tween->to = Engine::Vector3(scale, scale, 1);
    holder->SetActive(true);
    return controller;
}

// The item tile: its main root holds the background, the icon (or the part tile) and the amount
// of the placements around it; the reward frame holds the amount of the reward-frame placement.
// The reveal brings the main root in.
Engine::GameObject* BuildItemTile() {
    Engine::GameObject* root = Engine::GameObject::Create("ItemTile");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({200, 200});
    auto* tile = root->AddComponent<ItemTileScript>();
    // The highlight screens switch on behind a chosen tile.
    Engine::GameObject* highlight = Box("HighlightBG", root->transform(), {0, 0}, {216, 216});
    Paint(highlight, Engine::Color(1.0f, 0.85f, 0.3f, 0.6f))->raycastTarget = false;
    highlight->SetActive(false);
    tile->HighlightBG.Reset(highlight);
    Engine::GameObject* main = Box("Main", root->transform(), {0, 0}, {200, 200});
    Paint(main, kTile)->raycastTarget = false;
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    tile->toolTipRoot.Reset(root);
    // The information bubble sits above the tile, sized by its text.
    tile->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    tile->toolTipConfig->tailDirection = UIToolTipController::TailDirection::Down;
    if (Engine::Resources::HasTemplate(WeaponEquipTooltips::kTooltipPath)) {
        tile->tooltipWeaponPrefab.Reset(Engine::Resources::Load(WeaponEquipTooltips::kTooltipPath));
    }
    tile->mainRoot.Reset(main);
    // The grey copy sits under the icon, shown with the extra-amount badge.
    Engine::Image* grey =
        Paint(Box("IconGrayDown", main->transform(), {0, 20}, {140, 120}), Engine::Color(0.5f, 0.5f, 0.5f));
    grey->raycastTarget = false;
    grey->gameObject()->SetActive(false);
    tile->img_Item_GrayDown.Reset(grey);
    Engine::Image* icon = Paint(Box("Icon", main->transform(), {0, 20}, {140, 120}), Engine::Color::white());
    icon->raycastTarget = false;
    icon->SetEnabled(false); // until the item's icon is there
    tile->img_Item.Reset(icon);
    // One mark per loot crate along the foot; a used crate keeps its filled mark.
    Engine::GameObject* crates = Box("LootCrates", main->transform(), {0, -88}, {190, 24});
    crates->SetActive(false);
    tile->LootCrateGroup.Reset(crates);
    for (int i = 0; i < 3; ++i) {
        Engine::Image* crate =
            Paint(Box("Crate", crates->transform(), {-50.0f + 50.0f * float(i), 0}, {24, 24}),
                  Engine::Color::white());
        crate->raycastTarget = false;
        crate->SetSprite(Engine::Sprite::Create("UI_Star_Filled", {24, 24}));
        tile->LootCrates.emplace_back(crate);
    }
    tile->StarEmptySprite = Engine::Sprite::Create("UI_Star_Empty", {24, 24});
    tile->StarFilledSprite = Engine::Sprite::Create("UI_Star_Filled", {24, 24});
    Engine::GameObject* partRoot = Box("WeaponSpawnTarget", main->transform(), {0, 20}, {150, 150});
    partRoot->SetActive(false);
    tile->weaponSpawnTarget.Reset(partRoot);
    // Amounts in a size that stays readable at the 0.7 the finish screen shows its tiles at.
    Engine::GameObject* num = Box("Number", main->transform(), {0, -64}, {190, 60});
    tile->numRoot.Reset(num);
    tile->numAmountText.Reset(Label(num, "", 48));
    Engine::GameObject* frame = Box("Frame", root->transform(), {0, 0}, {200, 200});
    frame->SetActive(false);
    tile->rewardFrameObjects.emplace_back(frame);
    tile->val_RewardFrameAmount.Reset(LabelAt("Amount", frame->transform(), {0, -68}, {190, 60}, 48));
    tile->RevealRewardFrameTween.Reset(Fade(main, root->transform(), "RevealRewardFrame", true, 0.2f, false));
    // The reveal screens' steps: the amount fades in, or the icon shows alone.
    tile->RevealAmountTween.Reset(Fade(num, root->transform(), "RevealAmount", true, 0.2f, false));
    tile->ShowIconOnlyTween.Reset(Fade(num, root->transform(), "ShowIconOnly", false, 0.1f, true));
    // Tiered currencies: an overlay icon and the tier numeral; posters: their rarity stars;
    // reveals: the extra-amount badge.
    Engine::Image* overlay = Paint(Box("Overlay", main->transform(), {0, 20}, {140, 120}), Engine::Color::white());
    overlay->raycastTarget = false;
    overlay->gameObject()->SetActive(false);
    tile->img_Overlay.Reset(overlay);
    tile->val_TierText.Reset(LabelAt("Tier", main->transform(), {60, 70}, {80, 48}, 36));
    tile->val_TierText->gameObject()->SetActive(false);
    Engine::GameObject* stars = Box("RarityStars", main->transform(), {0, 85}, {190, 30});
    stars->SetActive(false);
    tile->RarityStarGroup.Reset(stars);
    tile->RarityStarsGrid.Reset(Box("Grid", stars->transform(), {0, 0}, {190, 30}));
    auto* starRow = tile->RarityStarsGrid->AddComponent<Engine::HorizontalLayoutGroup>();
    starRow->SetChildControlWidth(false);
    starRow->SetChildControlHeight(false);
    starRow->SetChildForceExpandWidth(false);
    starRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    starRow->SetSpacing(4);
    Engine::GameObject* star = Box("Star", stars->transform(), {0, 0}, {28, 28});
    Paint(star, Engine::Color(1, 0.85f, 0.2f))->raycastTarget = false;
    star->SetActive(false);
    tile->RarityStar.Reset(star);
    // The stars come in large on a poster's tile, small where a screen suppresses them.
    tile->setStarsLargeTween.Reset(StarsIn(stars, root->transform(), "SetStarsLarge", 1.0f));
    tile->setStarsSmallTween.Reset(StarsIn(stars, root->transform(), "SetStarsSmall", 0.6f));
    Engine::GameObject* xtra = Box("Xtra", main->transform(), {60, -40}, {80, 48});
    xtra->SetActive(false);
    tile->GachaXtraGroup.Reset(xtra);
    tile->GachaXtraAmountText.Reset(Label(xtra, "", 36));
    // The stacked-count bubble of the placement InStack, in the icon's corner.
    Engine::GameObject* stack = Box("StackBubble", main->transform(), {60, 60}, {50, 50});
    stack->SetActive(false);
    tile->stackSpawner.Reset(stack->AddComponent<StackBubbleSpawner>());
    // The cleared mark a screen copies onto a cleared reward: a dimming background and the check.
    Engine::GameObject* cleared = Box("ClearCheck", root->transform(), {0, 0}, {200, 200});
    cleared->SetActive(false);
    auto* check = cleared->AddComponent<ClearCheck>();
    Engine::GameObject* dim = Box("BG", cleared->transform(), {0, 0}, {200, 200});
    Paint(dim, Engine::Color(0, 0, 0, 0.5f))->raycastTarget = false;
    check->BGFadeHolder.Reset(dim);
    Engine::GameObject* mark = Box("Check", cleared->transform(), {0, 0}, {90, 90});
    Paint(mark, Engine::Color(0.3f, 0.85f, 0.35f))->raycastTarget = false;
    check->RootHolder.Reset(mark);
    check->CheckTween.Reset(Fade(mark, cleared->transform(), "ShowCheck", true, 0.2f, false));
    tile->clearCheckPrefab.Reset(cleared);
    return root;
}

ZUUIRaceResultTile* ResultRow(const std::string& name, Engine::Transform* parent, Engine::Color color) {
    Engine::GameObject* row = Box(name, parent, {0, 0}, {800, 70});
    Paint(row, color);
    auto* tile = row->AddComponent<ZUUIRaceResultTile>();
    // The racer's race-meter portrait, hidden until it has loaded.
    tile->racerIcon.Reset(HiddenArt("RacerIcon", row->transform(), {-355, 0}, {60, 60}));
    tile->racerName.Reset(LabelAt("RacerName", row->transform(), {-150, 0}, {450, 60}, 34));
    tile->placeText.Reset(LabelAt("Place", row->transform(), {300, 0}, {150, 60}, 34));
    row->SetActive(false);
    return tile;
}

Engine::GameObject* ResultList(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* list = Box(name, parent, {0, 280}, {800, 420});
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    return list;
}

ZUUIStarRating* StarMeter(Engine::Transform* parent) {
    Engine::GameObject* root = Box("StarRating", parent, {0, 600}, {900, 140});
    auto* meter = root->AddComponent<ZUUIStarRating>();
    Engine::GameObject* bar = Box("Bar", root->transform(), {-60, -20}, {700, 40});
    Paint(bar, kPanel);
    Engine::GameObject* fill = Box("Fill", bar->transform(), {0, 0}, {700, 40});
    Paint(fill, Engine::Color(0.95f, 0.7f, 0.15f));
    meter->ScoreMeter.Reset(fill);
    for (int i = 0; i < 3; ++i) {
        const float x = 700.0f * float(i + 1) / 3.0f;
        auto* tick =
            dynamic_cast<Engine::RectTransform*>(Box("Tick", bar->transform(), {0, 0}, {6, 40})->transform());
        tick->SetAnchorMin({0, 0.5f});
        tick->SetAnchorMax({0, 0.5f});
        tick->SetAnchoredPosition({x, 0});
        meter->ScoreMeterTicks.emplace_back(tick);
        Engine::GameObject* flag = Box("Flag", root->transform(), {-410 + x, 40}, {40, 40});
        Paint(flag, Engine::Color(0.95f, 0.8f, 0.2f));
        flag->SetActive(false);
        meter->Stars.emplace_back(flag);
    }
    meter->ScoreLabel.Reset(LabelAt("Score", root->transform(), {380, -20}, {130, 50}, 34));
    root->SetActive(false);
    return meter;
}

PostMatchDefeatCharacterTileScript* XPTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("XPTile", parent, {0, 0}, {800, 120});
    Paint(root, kPanel);
    auto* tile = root->AddComponent<PostMatchDefeatCharacterTileScript>();
    tile->val_ProgressHeader.Reset(LabelAt("Level", root->transform(), {-270, 20}, {220, 56}, 34));
    tile->val_Progress.Reset(LabelAt("Progress", root->transform(), {200, 20}, {340, 56}, 30));
    Engine::GameObject* bar = Box("XPBar", root->transform(), {60, -35}, {620, 24});
    Paint(bar, kTile);
    Engine::GameObject* fill = Box("XPFill", bar->transform(), {0, 0}, {620, 24});
    Paint(fill, Engine::Color(0.3f, 0.7f, 0.95f));
    tile->val_Slider.Reset(fill);
    root->SetActive(false);
    return tile;
}

ZUUILevelUpDisplay* LevelUpPanel(Engine::Transform* parent) {
    Engine::GameObject* root = Box("LevelUp", parent, {0, 80}, {900, 760});
    Paint(root, kPanel);
    auto* panel = root->AddComponent<ZUUILevelUpDisplay>();
    Engine::Transform* at = root->transform();
    panel->charName.Reset(LabelAt("Name", at, {0, 320}, {800, 60}, 44));
    panel->levelVal.Reset(LabelAt("LevelValue", at, {-200, 240}, {300, 56}, 40));
    panel->ovrVal.Reset(LabelAt("RatingValue", at, {200, 240}, {300, 56}, 40));
    panel->gearLevelVal.Reset(LabelAt("GearValue", at, {0, 170}, {300, 50}, 34));
    const char* names[] = {"Power", "Accel", "Drift", "Jump", "Control"};
    Engine::Ref<Engine::TextLabel>* values[] = {&panel->powerVal, &panel->accelVal, &panel->driftVal,
                                                &panel->jumpVal, &panel->controlVal};
    const auto burst = [](const std::string& name, Engine::Transform* over) {
        auto* effect = Engine::GameObject::Create(name, over)->AddComponent<Engine::ParticleEffect>();
        effect->loop = false;
        return effect;
    };
    for (int i = 0; i < 5; ++i) {
        values[i]->Reset(
            LabelAt(std::string(names[i]) + "Value", at, {0, 90.0f - 70.0f * float(i)}, {300, 56}, 36));
        panel->statSheenParticles.emplace_back(
            burst(std::string(names[i]) + "Sheen", (*values[i])->transform()));
    }
    // The racer's class beside its name, its rarity under the gear level.
    Engine::Image* classIcon = Paint(Box("ClassIcon", at, {-430, 320}, {48, 48}), Engine::Color::white());
    classIcon->raycastTarget = false;
    classIcon->gameObject()->SetActive(false);
    panel->classIcon.Reset(classIcon);
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* star = Box("RarityStar", at, {-60.0f + 30.0f * float(i), 130}, {22, 22});
        Paint(star, Engine::Color(1, 0.85f, 0.2f), "UI_RarityStar")->raycastTarget = false;
        star->SetActive(false);
        panel->RarityStars.emplace_back(star);
    }
    panel->bannerAttachPoint.Reset(Box("Banner", at, {0, 420}, {900, 80}));
    panel->levelUpParticles.Reset(burst("LevelUpParticles", at));
    panel->levelNumberParticles.Reset(burst("LevelNumberParticles", panel->levelVal->transform()));
    panel->ovrNumberParticles.Reset(burst("RatingNumberParticles", panel->ovrVal->transform()));
    panel->punchOVRTween.Reset(TweenGroup("RatingPunch", panel->ovrVal->transform()));
    root->SetActive(false);
    return panel;
}

ZUUIUnlockDIsplay* UnlockPanel(Engine::Transform* parent) {
    Engine::GameObject* root = Box("Unlock", parent, {0, 80}, {900, 500});
    Paint(root, kPanel);
    auto* panel = root->AddComponent<ZUUIUnlockDIsplay>();
    panel->charName.Reset(LabelAt("UnlockedName", root->transform(), {0, 0}, {800, 70}, 48));
    panel->bannerAttachPoint.Reset(Box("Banner", root->transform(), {0, 170}, {900, 80}));
    auto* burst = Engine::GameObject::Create("UnlockParticles", root->transform())
                      ->AddComponent<Engine::ParticleEffect>();
    burst->loop = false;
    panel->unlockParticles.Reset(burst);
    root->SetActive(false);
    return panel;
}
} // namespace

namespace RaceScreenLayouts {

void RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kPreRacePath)) {
        Engine::Resources::RegisterTemplate(kPreRacePath, BuildPreRace);
    }
    UIPrefabs::Paths.try_emplace(PreRaceController::kShortName, kPreRacePath);
    // The title strip names the screen after the roster whose racer it races.
    UIPrefabs::Titles.try_emplace(PreRaceController::kShortName, "NAV_TITLE_ROSTER");
    // A match started on the pre-match screen races here: the race takes its racers, and the
    // screen's own start request and its reply bring the battle scene.
    PreMatchController::Hooks().enterRace = [](MatchMode mode, const std::vector<PreMatchController::CharacterPtr>& racers) {
        PreRaceController::GoToBattle(mode, racers, QFAdsPlacementType::Invalid, InputLock::Scope(), true);
    };
    if (!Engine::Resources::HasTemplate(ItemTileScript::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, BuildItemTile);
    }
    if (!Engine::Resources::HasTemplate(WeaponTileScript::kTemplatePath)) {
        Engine::Resources::RegisterTemplate(WeaponTileScript::kTemplatePath, BuildWeaponTile);
    }
}

ZUUIFinishRace* BuildFinishRace(Engine::Transform* parent) {
    Engine::GameObject* root = parent ? OverlayRoot("FinishRace", parent, 20) : ScreenRoot("FinishRace", 20);
    auto* screen = root->AddComponent<ZUUIFinishRace>();
    const RacingCarModelScript::Controllers controllers =
        RacingCarModelScript::MakeControllers(root->transform());
    screen->carOverrideController.Reset(controllers.car);
    screen->charOverrideController.Reset(controllers.driver);
    screen->alphagroup.Reset(root->AddComponent<Engine::CanvasGroup>());
    Engine::Transform* top = root->transform();
    screen->raceNameLabel.Reset(LabelAt("RaceName", top, {0, 820}, {1000, 80}, 48));
    screen->timeText.emplace_back(LabelAt("Time", top, {-150, 730}, {300, 60}, 40));
    Engine::GameObject* record = Box("NewRecord", top, {220, 730}, {300, 60});
    KeyLabel(record, "!!NEW_RECORD", 34);
    record->SetActive(false);
    screen->newRecordObj.Reset(record);

    Engine::GameObject* win = Fill("Win", top);
    screen->winRoot.Reset(win);
    screen->StarRating.Reset(StarMeter(win->transform()));
    Engine::GameObject* results = ResultList("Results", win->transform());
    screen->resultParent.Reset(results);
    screen->firstPlaceTilePrefab.Reset(ResultRow("PlayerRow", top, Engine::Color(0.3f, 0.45f, 0.2f)));
    screen->resultTilePrefab.Reset(ResultRow("RacerRow", top, kPanel));
    Engine::GameObject* xpParent = Box("XPParent", win->transform(), {0, -10}, {800, 120});
    xpParent->SetActive(false);
    screen->XPTileParent.Reset(xpParent);
    screen->charXPTile.Reset(XPTile(top));
    // The tiles are shown at 0.7 of their size, in one centred row.
    Engine::GameObject* prizes = Box("Prizes", win->transform(), {0, -250}, {900, 330});
    auto* grid = prizes->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({140, 140});
    grid->SetSpacing({24, 24});
    grid->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    screen->prizeGrid.Reset(prizes);
    Engine::TextLabel* continueLabel = nullptr;
    Engine::Button* next =
        MakeButton("Continue", win->transform(), {0, -560}, {520, 130}, "", &continueLabel);
    next->onClick.AddPersistentListener(screen, "OnTapContinue");
    next->gameObject()->SetActive(false);
    screen->continueButtObj.Reset(next->gameObject());
    screen->continueButtonLabel.Reset(continueLabel);
    Engine::Button* karts = KeyButton("Karts", win->transform(), {-300, -730}, {340, 110}, "!!BUTTON_KARTS",
                                      screen, "OnTapKarts");
    karts->gameObject()->SetActive(false);
    screen->kartsButtObjwin.Reset(karts->gameObject());
    // The roster's badge count in the karts button's corner.
    Engine::GameObject* kartsBadge = Box("StackBubble", karts->transform(), {150, 45}, {50, 50});
    kartsBadge->SetActive(false);
    screen->kartsButtonWinStackSpawner.Reset(kartsBadge->AddComponent<StackBubbleSpawner>());
    screen->rewardLandTween.Reset(TweenGroup("RewardLandPunch", karts->transform()));
    Engine::Button* home =
        KeyButton("Home", win->transform(), {300, -730}, {340, 110}, "!!BUTTON_HOME", screen, "OnTapExit");
    home->gameObject()->SetActive(false);
    screen->homeButtObjwin.Reset(home->gameObject());
    // The video offer: the reward amount is its label ("x 100").
    Engine::TextLabel* adLabel = nullptr;
    Engine::Button* ad = MakeButton("WatchAd", win->transform(), {400, -560}, {200, 120}, "", &adLabel);
    ad->onClick.AddPersistentListener(screen, "ShowAd");
    Engine::GameObject* glow = Box("WatchAdGlow", ad->transform(), {0, -70}, {200, 12});
    Paint(glow, Engine::Color(1.0f, 0.85f, 0.3f));
    glow->SetActive(false);
    ad->gameObject()->SetActive(false);
    screen->watchAdButton.Reset(ad->gameObject());
    screen->adButton.Reset(ad);
    screen->disabledButton = Engine::Sprite::Create("UI_Button_Disabled", {120, 60});
    screen->dropsPickedUpSprite = Engine::Sprite::Create("UI_Icon_TrackDrops", {64, 64});
    screen->adButtonVFX.Reset(glow);
    screen->adWatchButtonText.Reset(adLabel);
    Engine::GameObject* watched = Box("AdWatched", win->transform(), {400, -460}, {240, 60});
    KeyLabel(watched, "!!STORE_ADS_VIDEO_VIEW_TITLE", 26);
    watched->SetActive(false);
    screen->adWatchMessageHolder.Reset(watched);
    // The kart shown with a level-up or an unlock stands on a turntable seen by its own camera.
    Engine::GameObject* turntable = Engine::GameObject::Create("CarSpawnPoint", win->transform());
    screen->carSpawnPoint.Reset(turntable);
    auto* camera = Engine::GameObject::Create("VehicleCamera", win->transform())->AddComponent<Engine::Camera>();
    camera->SetEnabled(false);
    screen->vehicleCamera.Reset(camera);
    screen->levelUpDisplay.Reset(LevelUpPanel(win->transform()));
    screen->unlockDisplay.Reset(UnlockPanel(win->transform()));
    Engine::GameObject* trophy = Box("Trophy", win->transform(), {0, 80}, {900, 500});
    Paint(trophy, kPanel);
    KeyLabel(Box("TrophyTitle", trophy->transform(), {0, 180}, {800, 70}), "!!LEAGUE_TROPHY", 44);
    // The league's art, hidden until it has loaded.
    screen->trophyImage.Reset(HiddenArt("TrophyArt", trophy->transform(), {0, 40}, {300, 180}));
    KeyButton("AcceptTrophy", trophy->transform(), {0, -120}, {400, 120}, "!!OK", screen, "OnAcceptTrophy");
    trophy->SetActive(false);
    screen->trophyPresentation.Reset(trophy);
    win->SetActive(false);

    Engine::GameObject* lose = Fill("Lose", top);
    screen->loseRoot.Reset(lose);
    screen->lostResultParent.Reset(ResultList("LostResults", lose->transform()));
    Engine::Button* again = KeyButton("TryAgain", lose->transform(), {0, -400}, {520, 130}, "!!TRY_AGAIN",
                                      screen, "OnTapTryAgain");
    again->gameObject()->SetActive(false);
    screen->tryAgainButtObj.Reset(again->gameObject());
    KeyButton("Exit", lose->transform(), {0, -580}, {520, 130}, "!!BUTTON_EXIT", screen, "OnTapExit");
    // A loss leads to the karts too, with the roster's badge count in the button's corner.
    Engine::Button* loseKarts = KeyButton("LoseKarts", lose->transform(), {0, -740}, {340, 110},
                                          "!!BUTTON_KARTS", screen, "OnTapKarts");
    Engine::GameObject* loseBadge = Box("StackBubble", loseKarts->transform(), {150, 45}, {50, 50});
    screen->kartsButtonLoseStackSpawner.Reset(loseBadge->AddComponent<StackBubbleSpawner>());
    lose->SetActive(false);
    // The result sides fade in; a PVP win starts its rewards once the fade has ended. The groups
    // sit on the screen's root, which is awake while a side is still switched off.
    screen->showWin.Reset(Fade(win, top, "ShowWin", true, 0.3f, false));
    screen->showLose.Reset(Fade(lose, top, "ShowLose", true, 0.3f, false));
    // The result banners' particles: templates kept under a hidden holder, made over the banner
    // once the result is in.
    Engine::GameObject* templates = Engine::GameObject::Create("ParticleTemplates", top);
    templates->SetActive(false);
    const auto banner = [&](const char* name) {
        Engine::GameObject* effect = Engine::GameObject::Create(name, templates->transform());
        effect->AddComponent<Engine::ParticleEffect>()->loop = false;
        return effect;
    };
    screen->victoryParticlePrefab.Reset(banner("VictoryBannerParticles"));
    screen->defeatParticlePrefab.Reset(banner("DefeatBannerParticles"));
    screen->victoryParticleParent.Reset(Box("VictoryBanner", win->transform(), {0, 820}, {1000, 120}));
    screen->defeatParticleParent.Reset(Box("DefeatBanner", lose->transform(), {0, 820}, {1000, 120}));
    screen->victoryParticleDelay = 0.5f;
    screen->defeatParticleDelay = 0.5f;
    screen->winMusic = Engine::AudioClip::Named("Jingle_Win");
    screen->loseMusic = Engine::AudioClip::Named("Jingle_Lose");
    screen->bannerWinSound = Engine::AudioClip::Named("UI_PostRace_BannerWin");
    screen->rewardItemSound = Engine::AudioClip::Named("UI_PostRace_RewardItem");
    screen->rewardFlySound = Engine::AudioClip::Named("UI_PostRace_RewardFly");
    screen->rewardLandSound = Engine::AudioClip::Named("UI_PostRace_RewardLand");
    screen->Init();
    root->SetActive(true);
    return screen;
}

ZUUIRaceSelectTile* BuildRaceSelectTile(const std::string& name, Engine::Transform* parent,
                                        Engine::Vector2 center, Engine::Vector2 size, bool tappable) {
    // Four rows: the difficulty stars with the featured reward beside them; the name across the
    // tile; the best time beside the stars earned; the required racer with the shard progress
    // towards it. Every part keeps
    // to its own row and column, so no two labels meet whatever the tile shows.
    const float hw = size.x / 2, hh = size.y / 2;
    const float rowY[] = {hh * 0.75f, hh * 0.28f, -hh * 0.22f, -hh * 0.72f};
    const float rowH[] = {size.y * 0.2f, size.y * 0.25f, size.y * 0.2f, size.y * 0.22f};
    const auto span = [](float left, float right, float y) { return Engine::Vector2{(left + right) / 2, y}; };
    const auto font = [](float rowHeight) { return int(std::min(30.0f, rowHeight * 0.7f)); };
    const auto clear = [](Engine::GameObject* go, Engine::Color colour) {
        Paint(go, colour)->raycastTarget = false;
        return go;
    };

    Engine::GameObject* tileObj = Box(name, parent, center, size);
    // Filled while asleep: a tile marked as the new next race plays its unlock when it wakes.
    tileObj->SetActive(false);
    Paint(tileObj, kTile);
    auto* tile = tileObj->AddComponent<ZUUIRaceSelectTile>();
    Engine::Transform* t = tileObj->transform();
    tile->raceImage.Reset(HiddenArt("RaceImage", t, {0, 0}, size));
    if (tappable) {
        auto* button = tileObj->AddComponent<Engine::Button>();
        button->onClick.AddPersistentListener(tile, "OnClick");
        tile->questButton.Reset(button);
    }

    // The difficulty: gold stars on the open layout, grey ones on the locked one.
    const float star = std::min(18.0f, rowH[0]);
    const auto stars = [&](const char* holderName, Engine::Color colour,
                           std::vector<Engine::Ref<Engine::GameObject>>& into) {
        Engine::GameObject* holder = Box(holderName, t, {-hw + 60, rowY[0]}, {110, rowH[0]});
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject* s =
                Box("Star", holder->transform(), {-44.0f + 22.0f * float(i), 0}, {star, star});
            Paint(s, colour, "UI_DifficultyStar")->raycastTarget = false;
            s->SetActive(false);
            into.emplace_back(s);
        }
        return holder;
    };
    tile->difficultyStarsHolder.Reset(
        stars("DifficultyStars", Engine::Color(1, 0.8f, 0.2f), tile->difficultyStars));
    Engine::GameObject* secondary =
        stars("LockedDifficultyStars", Engine::Color(0.55f, 0.55f, 0.6f), tile->secondaryDifficultyStars);
    secondary->SetActive(false);
    tile->secondaryDifficultyStarsHolder.Reset(secondary);

    tile->raceName.Reset(LabelAt("RaceName", t, {0, rowY[1]}, {size.x - 10, rowH[1]}, font(rowH[1]) + 4));
    Engine::GameObject* reward = Box("Reward", t, {12, rowY[0]}, {200, 200});
    const float rewardScale = std::min(32.0f, rowH[0]) / 200.0f;
    reward->transform()->SetLocalScale({rewardScale, rewardScale, 1});
    tile->rewardTileParent.Reset(reward->transform());

    // A completed race: its best time, and one flag per star earned.
    Engine::GameObject* bestTime =
        Box("BestTime", t, span(-hw + 5, hw - 105, rowY[2]), {hw * 2 - 110, rowH[2]});
    tile->bestTimeText.Reset(Label(bestTime, "", font(rowH[2])));
    bestTime->SetActive(false);
    Engine::GameObject* bottom = Box("Bottom", t, {hw - 55, rowY[2]}, {80, rowH[2]});
    tile->bottomHolder.Reset(bottom);
    const float flag = std::min(20.0f, rowH[2]);
    for (int k = 0; k < 3; ++k) {
        Engine::GameObject* f =
            Box("Flag", bottom->transform(), {-25.0f + 25.0f * float(k), 0}, {flag, flag});
        clear(f, Engine::Color(0.3f, 0.85f, 0.4f));
        f->SetActive(false);
        tile->progressFlags.emplace_back(f);
    }

    // A race that is not open yet: darkened, with its lock.
    Engine::GameObject* locked = clear(Fill("Locked", t), Engine::Color(0, 0, 0, 0.5f));
    tile->lockedOverlayLockImage.Reset(
        clear(Box("Lock", locked->transform(), {0, rowY[2]}, {rowH[2], rowH[2]}),
              Engine::Color(0.8f, 0.8f, 0.85f)));
    locked->SetActive(false);
    tile->lockedOverlay.Reset(locked);

    // The racer the race asks for: its portrait and name, and until it is owned the shards
    // towards it with the store beside them; tinted and locked while it cannot be raced.
    Engine::GameObject* requirement = Box("Requirement", t, {0, rowY[3]}, {size.x, rowH[3]});
    Engine::Transform* r = requirement->transform();
    Engine::GameObject* tint =
        clear(Box("RequirementTint", r, {0, -rowY[3]}, size), Engine::Color(0, 0, 0, 0.35f));
    tile->requirementOverlayTint.Reset(tint);
    tile->requirementOverlayLockImage.Reset(
        clear(Box("RequirementLock", r, {0, rowY[1] - rowY[3]}, {rowH[1], rowH[1]}),
              Engine::Color(0.8f, 0.8f, 0.85f)));
    const float portrait = std::min(40.0f, rowH[3]);
    tile->requiredKartImage.Reset(HiddenArt("RequiredKart", r, {-hw + 25, 0}, {portrait, portrait}));
    tile->requiredKartName.Reset(
        LabelAt("RequiredKartName", r, span(-hw + 50, -5, 0), {hw - 55, rowH[3]}, font(rowH[3]) - 6));
    tile->shardText.Reset(LabelAt("Shards", r, span(5, hw - 50, rowH[3] * 0.15f), {hw - 55, rowH[3] * 0.7f},
                                  font(rowH[3]) - 8));
    Engine::GameObject* bar = Box("ShardBar", r, span(5, hw - 50, -rowH[3] * 0.38f), {hw - 55, 6});
    clear(bar, Engine::Color(0.1f, 0.1f, 0.12f));
    tile->shardBarFill.Reset(clear(Fill("Fill", bar->transform()), Engine::Color(0.55f, 0.35f, 0.9f)));
    tile->shardBar.Reset(bar);
    Engine::Button* store = MakeButton("Store", r, {hw - 25, 0}, {40, std::min(40.0f, rowH[3])}, "+");
    store->onClick.AddPersistentListener(tile, "OnClickStore");
    store->gameObject()->SetActive(false);
    tile->storeButton.Reset(store->gameObject());
    requirement->SetActive(false);
    tile->requirementOverlay.Reset(requirement);

    // The next race: a gold edge above and below.
    for (float y : {hh - 2, -hh + 2}) {
        Engine::GameObject* edge =
            clear(Box("NextRace", t, {0, y}, {size.x, 4}), Engine::Color(1, 0.8f, 0.2f));
        edge->SetActive(false);
        tile->nextRaceObjs.emplace_back(edge);
    }

    // The unlock: a burst over the tile, the tile swelling back to size, and its sound.
    Engine::GameObject* burst = Engine::GameObject::Create("UnlockParticles", t);
    burst->AddComponent<Engine::ParticleEffect>()->loop = false;
    burst->SetActive(false);
    tile->unlockParticles.Reset(burst);
    Engine::GameObject* unlock = Engine::GameObject::Create("UnlockTween", t);
    unlock->SetActive(false); // the group collects its tweens when it wakes
    auto* group = unlock->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* swell = unlock->AddComponent<TweenScale>();
    swell->target.Reset(tileObj->GetComponent<Engine::RectTransform>());
    swell->from = {1.15f, 1.15f, 1};
    swell->to = {1, 1, 1};
    swell->duration = 0.3f;
    unlock->SetActive(true);
    tile->unlockTween.Reset(group);
    tile->unlockSound = Engine::AudioClip::Named("UI_RaceTile_Unlock");
    return tile;
}

} // namespace RaceScreenLayouts
