// The match HUD's template, built in code: scoreboard and clocks at the top, the banners across the
// middle, the action bar, the user's character tiles and the momentum bar at the bottom, the
// period view and the end view on the overlay. Templates (character tile, pip, milestone tile,
// fly effect, quick start view) are kept inactive under "Templates" and copied on use.
#include <string>
#include <utility>
#include <vector>

#include "battle/ui/StatusEffectTiles.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/components/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/BattleHudGameSimulationView.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/BattleHudStatusEffectView.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/HudEffectTemplates.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "server/HXSettings.h"
#include "ui/input/OrvButton.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "engine/util/AnimationCurve.h"
#include "engine/ui/Outline.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ColorizeImageAdjuster.h"

namespace {

// The buttons of copied templates call their own tile: by name, through the method registry.
[[maybe_unused]] const bool registered = [] {
    // The initialiser of this constant runs the registrations once, before Build in the same
    // source file can first be used. Each string has to match the text that a template hands to
    // AddPersistentListener further down; a renamed method must be changed in both places, because
    // the compiler does not check the text.
    Engine::Methods::Register<BattleHudCharacterTileScript>("OnClick", &BattleHudCharacterTileScript::OnClick);
    Engine::Methods::Register<BattleHudCharacterTileScript>("OnHold", &BattleHudCharacterTileScript::OnHold);
    // The class is part of each registration, so the consumable tile and the consumables view
    // register apart: a slot's button targets the tile script on its own copy, while the bubble's
    // buttons and the two close buttons target the view.
    Engine::Methods::Register<HUDConsumableFlyoutTileScript>("OnClickForFlyout",
                                                            &HUDConsumableFlyoutTileScript::OnClickForFlyout);
    Engine::Methods::Register<HUDConsumableFlyoutScript>("OnClickActivate", &HUDConsumableFlyoutScript::OnClickActivate);
    Engine::Methods::Register<BattleHudActionBar>("OnTapExecute", &BattleHudActionBar::OnTapExecute);
    Engine::Methods::Register<HUDConsumableFlyoutScript>("OnClickCloseFlyout",
                                                         &HUDConsumableFlyoutScript::OnClickCloseFlyout);
    Engine::Methods::Register<HUDConsumableFlyoutScript>("OnClickClose",
                                                         &HUDConsumableFlyoutScript::OnClickClose);
    Engine::Methods::Register<VRNButtonAnimPlayer>("OnClickButton", &VRNButtonAnimPlayer::OnClickButton);
    Engine::Methods::Register<VRNButtonAnimPlayer>("OnHoldButton", &VRNButtonAnimPlayer::OnHoldButton);
    Engine::Methods::Register<VRNMomentumMilestoneTile>("OnClick", &VRNMomentumMilestoneTile::OnClick);
    Engine::Methods::Register<OpponentAbilityDisplay>("OnClick", &OpponentAbilityDisplay::OnClick);
    // The start view and the simulation view register the same three press names, each for its own
    // class. PeriodViewButtons relies on this: it passes the same strings whichever view it is
    // given. OnPressSkipSim belongs to the simulation view alone, and the quick start view has no
    // buttons and so nothing to register.
    Engine::Methods::Register<BattleHudGameStartView>("OnPressContinue",
                                                      &BattleHudGameStartView::OnPressContinue);
    Engine::Methods::Register<BattleHudGameStartView>("OnPressForfeit",
                                                      &BattleHudGameStartView::OnPressForfeit);
    Engine::Methods::Register<BattleHudGameStartView>("OnPressContinueSim",
                                                      &BattleHudGameStartView::OnPressContinueSim);
    Engine::Methods::Register<BattleHudGameSimulationView>("OnPressContinue",
                                                           &BattleHudGameSimulationView::OnPressContinue);
    Engine::Methods::Register<BattleHudGameSimulationView>("OnPressForfeit",
                                                           &BattleHudGameSimulationView::OnPressForfeit);
    Engine::Methods::Register<BattleHudGameSimulationView>("OnPressContinueSim",
                                                           &BattleHudGameSimulationView::OnPressContinueSim);
    Engine::Methods::Register<BattleHudGameSimulationView>("OnPressSkipSim",
                                                           &BattleHudGameSimulationView::OnPressSkipSim);
    Engine::Methods::Register<BattleHudGameEndView>("OnClickContinue",
                                                    &BattleHudGameEndView::OnClickContinue);
    return true;
}();

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using ScreenLayout::Box;
using ScreenLayout::Fill;
using ScreenLayout::Paint;

const Color kPanel(0.08f, 0.1f, 0.16f, 0.92f);
// The period views' buzzer at the start of their intro.
constexpr const char* kBuzzer = "SFX_Basketball_Buzzer";

// Labels ignore raycasts so that a tap on the text reaches the button or tile beneath it. Wrapping
// is off, so a long text runs on in one line unless the caller turns wrapping back on or shrinks
// the text, as the ability tool tip does for its description.
RGlyph::OrvRichGlyphLabel* Rich(const std::string& name, Transform* parent, Vector2 center, Vector2 size,
                                float fontSize) {
    auto* label = Box(name, parent, center, size)->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAlignmentOptions::Center;
    label->enableWordWrapping = false;
    label->raycastTarget = false;
    return label;
}

// A group that takes no input lock, on an object made asleep: its tweens are added to the object,
// and the group collects them when the object is woken.
UITweenController* SleepingGroup(const std::string& name, Transform* holderParent) {
    // The caller must switch the holder on again once its tweens are added; each helper below ends
    // that way. The holder hangs under a separate parent rather than on the animated part, so that
    // a hide which switches its part off need not switch off the group running it.
    GameObject* holder = GameObject::Create(name, holderParent);
    holder->AddComponent<Engine::RectTransform>();
    holder->SetActive(false);
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    return group;
}

// A punch of the parts' scale, all together: from `from` back to their size.
UITweenController* PunchScales(const std::vector<GameObject*>& parts, Transform* holderParent, const std::string& name,
                               float from, float duration) {
    auto* group = SleepingGroup(name, holderParent);
    GameObject* holder = group->gameObject();
    // The parts share one holder and one duration, so they start and end together as a single
    // group. An empty list gives a group with no tween in it.
    for (GameObject* part : parts) {
        auto* scale = holder->AddComponent<TweenScale>();
        scale->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
        scale->duration = duration;
        scale->method = UITweener::Method::EaseOut;
        // The scale changes in x and y and ends at one, whatever scale the part had before, so a
        // part that normally stands at another size should not be given here. A `from` above one
        // shrinks back, such as 1.15 to 1; a `from` below one grows, such as 0.95 to 1.
        scale->from = {from, from, 1};
        scale->to = Engine::Vector3::one();
    }
    holder->SetActive(true);
    return group;
}

UITweenController* PunchScale(GameObject* part, Transform* holderParent, const std::string& name, float from,
                              float duration) {
    return PunchScales({part}, holderParent, name, from, duration);
}

// The one-on-one panels meeting over the court: the pair fades in while each panel slides in from
// its own side to its place.
UITweenController* ClashGroup(GameObject* clash, const std::vector<GameObject*>& panels, Transform* holderParent) {
    constexpr float kSeconds = 0.3f;
    constexpr float kFromOutside = 2.2f; // the panels start this many times further from the middle
    // The canvas group lets one alpha fade the panels and everything on them together. The show
    // and hide groups made for the same object ask for it the same way, so they all work on one
    // component.
    clash->GetOrAddComponent<Engine::CanvasGroup>();
    auto* group = SleepingGroup("ClashOneOnOneTween", holderParent);
    GameObject* holder = group->gameObject();
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(dynamic_cast<Engine::RectTransform*>(clash->transform()));
    fade->duration = kSeconds;
    fade->from = 0;
    fade->to = 1;
    for (GameObject* panel : panels) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(panel->transform());
        auto* slide = holder->AddComponent<TweenPosition>();
        slide->target.Reset(rect);
        slide->duration = kSeconds;
        slide->method = UITweener::Method::EaseOut;
        // The resting place is read here, once, so the panels must already stand where they belong
        // when this is called. Moving a panel afterwards would not move the end of its slide.
        slide->to = rect->anchoredPosition3D();
        // Multiplying keeps the sign, so each panel comes from its own side: the left one at -270
        // starts at -594 and the right one at 270 starts at 594. Height and depth stay as they
        // are, and a panel at x 0 would not slide at all.
        slide->from = Engine::Vector3(slide->to.x * kFromOutside, slide->to.y, slide->to.z);
    }
    holder->SetActive(true);
    return group;
}

// One team's final score tile of the end view: the team's logo beside its score, over the team's
// code and name.
BattleHudGameEndView::TeamTile EndTeamTile(const std::string& name, Transform* parent, float x) {
    // The tile is a plain value holding references to the widgets, not a component, so it is
    // returned and stored in the view by assignment. The logo covers -220 to -110 and the score
    // -110 to 220, so the two meet without overlapping inside the 460 wide box.
    BattleHudGameEndView::TeamTile tile;
    GameObject* root = Box(name, parent, {x, 0}, {460, 260});
    tile.TeamLogo = ScreenLayout::ArtImage("TeamLogo", root->transform(), {-165, 40}, {110, 110});
    tile.val_Scores.emplace_back(ScreenLayout::BlankText("Score", root->transform(), {55, 40}, {330, 150}, 110));
    tile.val_TeamCode = ScreenLayout::BlankText("TeamCode", root->transform(), {0, -60}, {440, 50}, 34);
    tile.val_Username = ScreenLayout::BlankText("Username", root->transform(), {0, -110}, {440, 46}, 28);
    return tile;
}

// A group fading part in (show) or out (hide, switching it off at the end). A show that holds
// ends hold seconds after the fade, so that what waits on it sees the part a while.
UITweenController* FadeGroup(GameObject* part, Transform* holderParent, const std::string& name, bool show,
                             float duration, float hold = 0, bool switchOff = true) {
    // The alpha acts on the whole part with its children, so the part needs a canvas group. Show
    // and hide groups for one part share that component; calling this twice does not add a second.
    part->GetOrAddComponent<Engine::CanvasGroup>();
    auto* group = SleepingGroup(name, holderParent);
    GameObject* holder = group->gameObject();
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    fade->duration = duration;
    fade->from = show ? 0.0f : 1.0f;
    fade->to = show ? 1.0f : 0.0f;
    // Just a hide with switchOff left at true switches its part off at the end. With switchOff
    // false the part stays active at alpha 0, which suits parts that must keep running, or that
    // are faded in again without being switched on first.
    fade->disableWhenFinished = !show && switchOff;
    if (hold > 0) {
        // A timer: its target has nothing to fade.
        GameObject* timer = GameObject::Create(name + "Hold", holder->transform());
        timer->AddComponent<Engine::RectTransform>();
        auto* wait = holder->AddComponent<TweenAlpha>();
        wait->target.Reset(dynamic_cast<Engine::RectTransform*>(timer->transform()));
        // The wait starts when the fade ends, and the group is done when its last tween is. With a
        // fade of 0.25 and a hold of 1.5 seconds the timer runs from 0.25 to 1.75, so whatever
        // follows the group begins 1.75 seconds after its start.
        wait->delay = duration;
        wait->duration = hold;
    }
    // The holder wakes after both the fade and the timer are on it. Woken earlier, the group would
    // collect its tweens before the timer existed and the hold would be lost.
    holder->SetActive(true);
    return group;
}

// A group easing the part's image (and label) from one colour to another.
UITweenController* TintGroup(GameObject* part, Transform* holderParent, const std::string& name, Color from, Color to,
                             float duration) {
    // The starting colour is fixed rather than read from the part. A tint played over an earlier
    // one therefore jumps to `from` first and does not ease on from the colour then showing.
    auto* group = SleepingGroup(name, holderParent);
    GameObject* holder = group->gameObject();
    auto* tint = holder->AddComponent<TweenColor>();
    tint->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tint->duration = duration;
    tint->from = from;
    tint->to = to;
    holder->SetActive(true);
    return group;
}

// The fill object covers the whole bar and the image is drawn in part, so the rectangle keeps the
// bar's full length however little is filled. The action bar and the momentum bar depend on this
// when they take their BarRect from the fill. The width bars on the character tile and the tool
// tip work the other way, with a track and a fill handed to UIWidthFillBar.
Engine::Image* FillImage(GameObject* bar, Color color) {
    GameObject* fill = Fill("Fill", bar->transform());
    Engine::Image* image = Paint(fill, color, "UI_BarFill");
    image->type = Engine::Image::Type::Filled;
    image->fillMethod = Engine::Image::FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->raycastTarget = false;
    return image;
}

// The counter and its label sit on the same object, so anything that scales or fades that object
// takes the number with it; the score punch in Build uses this. The label reads 0 until the
// counter is given a number.
VRNCountDownPlayer* Counter(GameObject* go, float fontSize) {
    auto* counter = go->AddComponent<VRNCountDownPlayer>();
    auto* label = go->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAlignmentOptions::Center;
    label->raycastTarget = false;
    label->SetText("0");
    counter->val_currentNumber = label;
    return counter;
}

// The flag mirrors the tile so that the score is on the outer side of the screen. With the score
// on the right, the texts are centred at -70 and cover -200 to 60, and the score is centred at 140
// and covers 70 to 210, which is the edge of the 420 wide tile.
ScoreboardTile* TeamTile(const std::string& name, Transform* parent, float x, bool scoreOnRight) {
    GameObject* go = Box(name, parent, {x, 0}, {420, 170});
    Paint(go, kPanel);
    auto* tile = go->AddComponent<ScoreboardTile>();
    GameObject* strip = Box("TeamColour", go->transform(), {0, -78}, {420, 14});
    auto* colorize = go->AddComponent<ColorizeImageAdjuster>();
    ColorizeImageData entry;
    // The team's colour strip, drawn once the tile is given its team.
    entry.img = Paint(strip, Color::white());
    entry.img->SetEnabled(false);
    // The list takes a copy of the entry, so its image and any other setting must be filled in
    // before this line; changing `entry` afterwards has no effect on the adjuster.
    colorize->ColorizeImageData.push_back(entry);
    tile->colorizeImages = colorize;
    const float text = scoreOnRight ? -70.0f : 70.0f;
    tile->val_TeamName = Rich("TeamName", go->transform(), {text, 35}, {260, 60}, 48);
    tile->val_PlayerName = Rich("PlayerName", go->transform(), {text, -25}, {260, 44}, 28);
    tile->img_Logo = ScreenLayout::ArtImage("Logo", go->transform(), {text, 0}, {1, 1});
    tile->val_Score = Counter(Box("Score", go->transform(), {scoreOnRight ? 140.0f : -140.0f, 0}, {140, 120}), 80);
    return tile;
}

// One builder serves two kinds of clock. With a period label the box is shared by two lines;
// without one the time takes the whole box and val_GamePeriod stays unset, so code that uses the
// clock must allow for a missing period label.
GameClockTile* Clock(const std::string& name, Transform* parent, Vector2 center, Vector2 size, bool periodLabel,
                     bool splitSeconds) {
    GameObject* go = Box(name, parent, center, size);
    Paint(go, kPanel);
    auto* clock = go->AddComponent<GameClockTile>();
    if (periodLabel) {
        // For the 190 by 170 game clock the period is centred at 42.5 and the time at about -28.3.
        // The time sits a little closer to the middle than an even split would put it, to suit its
        // larger type.
        clock->val_GamePeriod = Rich("Period", go->transform(), {0, size.y / 4}, {size.x, size.y / 2}, 36);
        clock->val_Time = Rich("Time", go->transform(), {0, -size.y / 6}, {size.x, size.y / 2}, 60);
    } else {
        clock->val_Time = Rich("Time", go->transform(), {0, 0}, size, 56);
    }
    clock->ShowSplitSeconds = splitSeconds;
    return clock;
}

// The body of a held tile's tool tip: the ability's icon, the player, the description, the charge
// on a bar with the ready block, and the phase.
GameObject* AbilityTooltipTemplate(Transform* templates) {
    GameObject* go = Box("AbilityTooltip", templates, {0, 0}, {520, 300});
    Paint(go, Color(0.08f, 0.08f, 0.12f, 0.95f))->raycastTarget = false;
    // The preferred size repeats the size of the box, and the character tile's tool tip settings
    // give the same 520 by 300 again as the fixed size. The three belong together: changing one
    // alone would leave the body and its bubble at different sizes.
    auto* size = go->AddComponent<Engine::LayoutElement>();
    size->SetPreferredWidth(520);
    size->SetPreferredHeight(300);
    auto* tip = go->AddComponent<BattlePlayerAbilityTooltip>();
    tip->img_Icon = ScreenLayout::ArtImage("Icon", go->transform(), {-200, 90}, {100, 100});
    tip->val_CharcaterName = Rich("Name", go->transform(), {50, 110}, {380, 50}, 32);
    ScreenLayout::ShrinkToFit(tip->val_CharcaterName.Get(), 18);
    GameObject* phase = Box("Phase", go->transform(), {50, 60}, {380, 40});
    // The two phase icons take the same place left of the phase text, so they are alternatives;
    // with both on, the two-way icon, made later, covers the other.
    tip->phaseIcon_OffDef = Box("OffDef", phase->transform(), {-170, 0}, {30, 30});
    Paint(tip->phaseIcon_OffDef.Get(), Color(0.95f, 0.75f, 0.2f), "UI_Arrow")->raycastTarget = false;
    tip->phaseIcon_TwoWay = Box("TwoWay", phase->transform(), {-170, 0}, {30, 30});
    Paint(tip->phaseIcon_TwoWay.Get(), Color(0.4f, 0.85f, 0.95f))->raycastTarget = false;
    tip->val_Phase = Rich("Text", phase->transform(), {20, 0}, {330, 40}, 26);
    auto* description = Rich("Description", go->transform(), {0, -25}, {480, 110}, 24);
    // Rich turns wrapping off, so it has to be turned on again for a text of several lines. A
    // description too long for the 480 by 110 box shrinks from 24 towards 14.
    description->enableWordWrapping = true;
    ScreenLayout::ShrinkToFit(description, 14);
    tip->val_Description = description;
    GameObject* bar = Box("ChargeBar", go->transform(), {-40, -115}, {360, 24});
    Paint(bar, Color(0.2f, 0.22f, 0.3f))->raycastTarget = false;
    // The fill starts as wide as its track, so the bar looks full until UIWidthFillBar is given a
    // value.
    GameObject* fill = Box("Fill", bar->transform(), {0, 0}, {360, 24});
    tip->img_FillBar = Paint(fill, Color::white());
    tip->img_FillBar->raycastTarget = false;
    auto* fillBar = bar->AddComponent<UIWidthFillBar>();
    fillBar->Track = dynamic_cast<Engine::RectTransform*>(bar->transform());
    fillBar->Fill = dynamic_cast<Engine::RectTransform*>(fill->transform());
    tip->fillBar = fillBar;
    tip->val_Charge = Rich("Charge", go->transform(), {190, -115}, {120, 40}, 26);
    // The ready block has the same place and size as the charge text and is made after it, so it
    // lies on top. At 35 per cent opacity the text still shows through, and the charge label need
    // not be hidden when the ability is ready.
    GameObject* ready = Box("Ready", go->transform(), {190, -115}, {120, 40});
    Paint(ready, Color(0.95f, 0.8f, 0.2f, 0.35f))->raycastTarget = false;
    tip->ready_Root = ready;
    return go;
}

// One template serves all the user's characters. The parts are sorted into lists by shade, so the
// tile can recolour itself for a class without knowing what each part is; the colours painted here
// stand until then. A new coloured part has to be added to one of those lists or it keeps its
// painted colour.
GameObject* CharacterTileTemplate(Transform* templates) {
    GameObject* go = Box("CharacterTile", templates, {0, 0}, {200, 160});
    auto* tile = go->AddComponent<BattleHudCharacterTileScript>();
    // The frame in the class colour's dark shade, the portrait's backdrop and the charge in the
    // colour itself, an accent and the bar's track lighter.
    tile->coloredParts_Dark.emplace_back(Paint(go, Color(0.16f, 0.18f, 0.26f)));
    GameObject* portrait = Box("Portrait", go->transform(), {0, 20}, {120, 100});
    tile->coloredParts.emplace_back(Paint(portrait, Color::white()));
    tile->characterImage = ScreenLayout::ArtImage("PortraitArt", portrait->transform(), {0, 0}, {120, 100});
    GameObject* accent = Box("Accent", go->transform(), {0, -77}, {200, 6});
    tile->coloredParts_Lighter.emplace_back(Paint(accent, Color::white()));
    GameObject* name = Box("AbilityName", go->transform(), {0, -52}, {200, 44});
    tile->abilityNameRoot = name;
    tile->val_abilityName = Rich("Label", name->transform(), {0, 0}, {200, 44}, 28);
    // The charge along the portrait's foot; its fill flashes lighter as gems land on it.
    GameObject* track = Box("ChargeBar", go->transform(), {0, -26}, {120, 8});
    tile->coloredParts_Lightest.emplace_back(Paint(track, Color::white()));
    // The fill is held twice: by the tile as an image to colour, and by the width bar as a
    // rectangle to size. It is also listed with the coloured parts, so it takes the same class
    // colour as the portrait's backdrop.
    GameObject* fill = Box("Fill", track->transform(), {0, 0}, {120, 8});
    tile->img_AbilityFillBar = Paint(fill, Color::white());
    tile->coloredParts.emplace_back(tile->img_AbilityFillBar);
    auto* fillBar = track->AddComponent<UIWidthFillBar>();
    fillBar->Track = dynamic_cast<Engine::RectTransform*>(track->transform());
    fillBar->Fill = dynamic_cast<Engine::RectTransform*>(fill->transform());
    tile->abilityFillBar = fillBar;
    // The fill sleeps while its group and tween are added, for the same reason as the holders of
    // SleepingGroup. Here the group sits on the fill itself, so it can run only while the fill is
    // active.
    fill->SetActive(false);
    auto* flashGroup = fill->AddComponent<UITweenController>();
    flashGroup->DisableInput = false;
    auto* flash = fill->AddComponent<TweenColor>();
    flash->target = dynamic_cast<Engine::RectTransform*>(fill->transform());
    // The curve goes from 0 to 1 and back to 0, so the flash is at its lightest after 0.2 seconds
    // and ends on the colour it started from. The two colours are not set here, unlike in
    // TintGroup.
    flash->duration = 0.4f;
    // Toward the light colour and back.
    flash->animationCurve = Engine::AnimationCurve{Engine::Keyframe(0, 0), Engine::Keyframe(0.5f, 1), Engine::Keyframe(1, 0)};
    fill->SetActive(true);
    tile->abilityFillTween = flashGroup;
    // The counter right of the portrait, at the tile's top corner, clear of the picture.
    GameObject* counter = Box("Counter", go->transform(), {80, 55}, {40, 44});
    // The portrait ends at x 60 and the tile at x 100, and the 40 wide counter centred at 80 fills
    // exactly the strip between. A wider counter or portrait would make them overlap.
    tile->abilityCounterRoot = counter;
    tile->val_abilityCounterText = Rich("Label", counter->transform(), {0, 0}, {40, 44}, 28);
    GameObject* status = Box("StatusEffect", go->transform(), {-75, 55}, {30, 30});
    Paint(status, Color(0.95f, 0.75f, 0.2f));
    tile->statusEffectRoot = status;
    // The lock stands under the status icon in the left margin: both cover x -90 to -60, and -60
    // is where the portrait begins.
    GameObject* lock = Box("Lock", go->transform(), {-75, 0}, {30, 30});
    Paint(lock, Color(0.5f, 0.5f, 0.5f));
    tile->phaseIcon_Lock = lock;
    GameObject* twoWay = Box("TwoWay", go->transform(), {75, 0}, {30, 30});
    Paint(twoWay, Color(0.4f, 0.85f, 0.95f));
    tile->phaseIcon_TwoWay = twoWay;
    twoWay->SetActive(false);
    // Never shown on a tile: the tip tells the phase.
    tile->phaseIcon_OffDef = Box("OffDef", go->transform(), {75, 0}, {30, 30});
    tile->phaseIcon_OffDef->SetActive(false);
    // A charged ability lights the frame behind the portrait; a charging one dims the counter.
    GameObject* ready = Box("Ready", portrait->transform(), {0, 0}, {128, 108});
    Paint(ready, Color(1.0f, 0.85f, 0.3f, 0.45f))->raycastTarget = false;
    // As first child the glow is drawn over the portrait's backdrop but under the picture. It is
    // 128 by 108 against the portrait's 120 by 100, so a rim of 4 shows on each side around the
    // picture; left as last child it would tint the face.
    ready->transform()->SetSiblingIndex(0);
    tile->readyArt.emplace_back(ready);
    GameObject* charging = Box("Charging", counter->transform(), {0, 0}, {40, 44});
    Paint(charging, Color(0, 0, 0, 0.3f))->raycastTarget = false;
    // The dimming goes under the counter's label for the same reason, so that the number stays at
    // full brightness while the ability charges.
    charging->transform()->SetSiblingIndex(0);
    tile->notReadyArt.emplace_back(charging);
    // The holders hang inside the tile, not under the HUD's common Tweens object, so that each
    // copy of the template brings its own groups, aimed at its own parts.
    GameObject* tileTweens = Box("Tweens", go->transform(), {0, 0}, {1, 1});
    // Three punches tell the states apart. On becoming ready the glow alone shrinks back from
    // 1.15; on ceasing to be ready the portrait grows back from 0.95; on use it shrinks back from
    // 1.2. The glow is a child of the portrait and so moves along with the last two.
    tile->abilityReadyStartTween = PunchScale(ready, tileTweens->transform(), "ReadyStartTween", 1.15f, 0.25f);
    tile->abilityReadyStopTween = PunchScale(portrait, tileTweens->transform(), "ReadyStopTween", 0.95f, 0.2f);
    tile->abilityUseTween = PunchScale(portrait, tileTweens->transform(), "UseTween", 1.2f, 0.3f);
    // The tip opens above the tile, at the body's own size, and goes after a few seconds.
    tile->toolTipRoot = Box("ToolTipRoot", go->transform(), {0, 80}, {1, 1});
    tile->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    tile->toolTipConfig->tailDirection = UIToolTipController::TailDirection::Down;
    tile->toolTipConfig->fixedWidth = 520;
    tile->toolTipConfig->fixedHeight = 300;
    tile->toolTipConfig->timeout = 3.0f;
    // The tip's body is made once, beside the tile under the templates, and not inside it. Copies
    // of the tile refer to this one body instead of each carrying a hidden tool tip.
    tile->abilityTooltipPrefab = AbilityTooltipTemplate(templates);
    // A fully transparent image still catches taps, so this covers the whole tile with one touch
    // area. It is made last in order to lie above the portrait, the icons and the labels.
    GameObject* button = Box("Tap", go->transform(), {0, 0}, {200, 160});
    Paint(button, Color(1, 1, 1, 0));
    auto* tap = button->AddComponent<Engine::Button>();
    tap->onClick.AddPersistentListener(tile, "OnClick");
    // A long press explains the ability instead of using it.
    auto* press = button->AddComponent<OrvButton>();
    press->allowDoubleTap = false;
    press->m_OnHold.AddPersistentListener(tile, "OnHold");
    return go;
}

// The icon and the count fill the same 48 by 48 square, with the count made later and so drawn
// over the icon.
GameObject* StatusEffectTileTemplate(Transform* templates) {
    GameObject* go = Box("StatusEffectTile", templates, {0, 0}, {48, 48});
    auto* tile = go->AddComponent<StatusEffectTileScript>();
    GameObject* icon = Box("Icon", go->transform(), {0, 0}, {48, 48});
    tile->val_StatusEffectIcon = Paint(icon, Color(0.7f, 0.8f, 1.0f));
    auto* text = Box("Count", go->transform(), {0, 0}, {48, 48})->AddComponent<RGlyph::OrvRichGlyphLabel>();
    text->SetFontSize(28);
    text->alignment = Engine::TextAlignmentOptions::Center;
    text->raycastTarget = false;
    tile->val_AdditionalFX_Text = text;
    // Inside the template, so that each copy fades itself in as it comes and out as it goes.
    for (const bool positive : {true, false}) {
        // The sign goes into the names, so the two passes give four groups:
        // ShowPositiveStatusTween, HidePositiveStatusTween and the same pair for Negative. All
        // four fade the whole tile over 0.2 seconds.
        const std::string sign = positive ? "Positive" : "Negative";
        (positive ? tile->ShowPositiveStatusTween : tile->ShowNegativeStatusTween) =
            ScreenLayout::Fade(go, go->transform(), "Show" + sign + "StatusTween", true, 0.2f, false);
        (positive ? tile->HidePositiveStatusTween : tile->HideNegativeStatusTween) =
            ScreenLayout::Fade(go, go->transform(), "Hide" + sign + "StatusTween", false, 0.2f, false);
    }
    return go;
}

// The row's own transform is the grid that the tiles are laid out in, centred and at their own
// width. With 48 wide tiles and gaps of 6, five take 264 of the 300 units; a sixth would need 318
// and reach past the row.
BattleHudStatusEffectView* StatusRow(const std::string& name, Transform* parent, Vector2 center, GameObject* tile) {
    GameObject* go = Box(name, parent, center, {300, 50});
    auto* row = go->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(6);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    auto* view = go->AddComponent<BattleHudStatusEffectView>();
    view->statusEffectGrid = go->transform();
    view->statusEffectPrefab = tile;
    return view;
}

// The view spans two objects: the row of slots, which carries the script, and the bubble, which
// hangs on the screen root. Each has its own show and hide group, so the bubble can close while
// the row stays.
HUDConsumableFlyoutScript* Consumables(Transform* root, Transform* templates, Transform* tweens) {
    GameObject* go = Box("Consumables", root, {-370, -410}, {330, 110});
    auto* view = go->AddComponent<HUDConsumableFlyoutScript>();
    // The slots are centred at -110, 0 and 110. Each is 100 wide, which leaves gaps of 10 and
    // matches the size of the tile template, so a tile fills its slot exactly.
    for (int i = 0; i < 3; ++i) {
        view->tileParents.emplace_back(Box("Slot" + std::to_string(i), go->transform(), {-110.0f + 110.0f * float(i), 0},
                                           {100, 100})->transform());
    }
    GameObject* tile = Box("ConsumableTile", templates, {0, 0}, {100, 100});
    Paint(tile, Color(0.25f, 0.3f, 0.45f));
    auto* script = tile->AddComponent<HUDConsumableFlyoutTileScript>();
    script->consumableImage = ScreenLayout::ArtImage("Icon", tile->transform(), {0, 10}, {70, 70});
    script->nameText = Rich("Name", tile->transform(), {0, -38}, {100, 26}, 20);
    GameObject* quantity = Box("Quantity", tile->transform(), {34, 34}, {34, 34});
    Paint(quantity, Color(0.1f, 0.1f, 0.1f));
    script->quantityRoot = quantity;
    script->amountText = Rich("Amount", quantity->transform(), {0, 0}, {34, 34}, 24);
    GameObject* depleted = Box("Depleted", tile->transform(), {0, 0}, {100, 100});
    Paint(depleted, Color(0, 0, 0, 0.5f));
    depleted->SetActive(false);
    script->depletedRoot = depleted;
    auto* button = tile->AddComponent<Engine::Button>();
    // The listener's target is the script on this same template object, so a copy's button calls
    // the copy's script.
    button->onClick.AddPersistentListener(script, "OnClickForFlyout");
    script->button = button;
    script->consumableSound = Engine::AudioClip::Named("SFX_Basketball_ConsumableUsed");
    view->consumableTilePrefab = tile;
    // The bubble is 620 wide while the row is 330, so it is not a child of the row. On the root it
    // can be placed over any slot, and the root's rectangle, handed over as flyoutBounds, is the
    // area it is to be kept in.
    GameObject* flyout = Box("ConsumableFlyout", root, {0, -250}, {620, 230});
    Paint(flyout, Color(0.12f, 0.14f, 0.22f, 0.96f));
    view->flyoutPositionRoot = dynamic_cast<Engine::RectTransform*>(flyout->transform());
    view->flyoutBounds = dynamic_cast<Engine::RectTransform*>(root);
    // The arrow is 20 high and centred at -125, so its top edge meets the bubble's lower edge at
    // -115. It has the bubble's colour, so the two look like one shape.
    GameObject* arrow = Box("Arrow", flyout->transform(), {0, -125}, {30, 20});
    Paint(arrow, Color(0.12f, 0.14f, 0.22f, 0.96f));
    view->flyoutArrow = dynamic_cast<Engine::RectTransform*>(arrow->transform());
    view->img_Icon = ScreenLayout::ArtImage("Icon", flyout->transform(), {-240, 40}, {100, 100});
    view->val_Name = Rich("Name", flyout->transform(), {60, 70}, {460, 50}, 36);
    view->val_Desc = Rich("Description", flyout->transform(), {60, 10}, {460, 70}, 26);
    view->val_Instruction = Rich("Instruction", flyout->transform(), {60, -50}, {460, 40}, 26);
    auto* activate = Box("Activate", flyout->transform(), {0, 0}, {620, 230})->AddComponent<Engine::Button>();
    activate->onClick.AddPersistentListener(view, "OnClickActivate");
    view->useSound = Engine::AudioClip::Named("SFX_Basketball_ActivateStrategy");
    // The bubble's own close, over its activate button's corner.
    GameObject* closeBubble = Box("Close", flyout->transform(), {290, 95}, {36, 36});
    // This close button is made after the Activate button, which covers the whole bubble, and so
    // lies above it. Made earlier, a tap on the corner would activate the consumable instead of
    // closing the bubble.
    Paint(closeBubble, Color(0.5f, 0.5f, 0.55f));
    closeBubble->AddComponent<Engine::Button>()->onClick.AddPersistentListener(view, "OnClickCloseFlyout");
    view->showFlyoutTween = FadeGroup(flyout, tweens, "ShowConsumableFlyoutTween", true, 0.2f);
    view->hideFlyoutTween = FadeGroup(flyout, tweens, "HideConsumableFlyoutTween", false, 0.2f);
    flyout->SetActive(false);
    // The view comes in with the match's consumables; its close takes it away for the match.
    view->showTween = FadeGroup(go, tweens, "ShowConsumablesTween", true, 0.2f);
    // The view's script sits on the row being faded, and the final false leaves the row active
    // when it is gone. The bubble's hide, by contrast, does switch the bubble off.
    view->hideTween = FadeGroup(go, tweens, "HideConsumablesTween", false, 0.2f, 0, false);
    // The button covers x 165 to 195, starting just at the right edge of the 330 wide row, so it
    // does not take taps meant for the third slot, which ends at 160.
    GameObject* closeView = Box("Close", go->transform(), {180, 40}, {30, 30});
    Paint(closeView, Color(0.5f, 0.5f, 0.55f));
    closeView->AddComponent<Engine::Button>()->onClick.AddPersistentListener(view, "OnClickClose");
    return view;
}

// Fits a full-screen view to the safe area once it is made; added while the template is off, so
// that a copy first fits when it wakes.
SetCanvasBounds* SafeAreaBounds(GameObject* view) {
    auto* bounds = view->AddComponent<SetCanvasBounds>();
    bounds->SafeAreaRect.Reset(dynamic_cast<Engine::RectTransform*>(view->transform()));
    return bounds;
}

// A team tile's colour: the tile's image under a two-colour gradient the tile fills.
Engine::UIGradient* TeamGradient(GameObject* tile) {
    // White is the neutral base: a coloured image under the gradient would tint the two team
    // colours.
    Paint(tile, Color::white());
    return tile->AddComponent<Engine::UIGradient>();
}

GameObject* QuickStartTemplate(Transform* templates) {
    GameObject* go = Fill("QuickStartView", templates);
    auto* view = go->AddComponent<BattleHudGameQuickStartView>();
    GameObject* blackout = Fill("Blackout", go->transform());
    view->img_Blackout = Paint(blackout, Color(0, 0, 0));
    Paint(Fill("Backdrop", go->transform()), Color(0.05f, 0.07f, 0.12f));
    // The two pictures are 540 wide and centred at -270 and 270, so they meet at the middle of the
    // screen and together cover a width of 1080.
    view->img_ODLBackgroundLeft = ScreenLayout::ArtImage("BackgroundLeft", go->transform(), {-270, 0}, {540, 1920});
    view->img_ODLBackgroundRight = ScreenLayout::ArtImage("BackgroundRight", go->transform(), {270, 0}, {540, 1920});
    GameObject* left = Box("PlayerTeam", go->transform(), {-270, 300}, {520, 520});
    GameObject* right = Box("OpponentTeam", go->transform(), {270, 300}, {520, 520});
    view->colorize_PlayerTeam.emplace_back(Paint(left, Color::white()));
    view->colorize_OpponentTeam.emplace_back(Paint(right, Color::white()));
    view->img_Overlay_Left = ScreenLayout::ArtImage("OverlayLeft", left->transform(), {0, 0}, {520, 520});
    view->img_Overlay_Right = ScreenLayout::ArtImage("OverlayRight", right->transform(), {0, 0}, {520, 520});
    view->img_PlayerLogo = ScreenLayout::ArtImage("PlayerLogo", left->transform(), {0, 0}, {300, 300});
    view->img_OpponentLogo = ScreenLayout::ArtImage("OpponentLogo", right->transform(), {0, 0}, {300, 300});
    view->val_WelcomeText = Rich("Welcome", go->transform(), {0, -120}, {1000, 140}, 84);
    // This view has a phase banner of its own, of the same class as the one on the HUD. It is why
    // Build assigns the HUD's banner directly and does not leave it to a search among the
    // children.
    GameObject* bannerObject = Box("PhaseBanner", go->transform(), {0, -330}, {1080, 150});
    Paint(bannerObject, Color(0.55f, 0.2f, 0.75f));
    auto* banner = bannerObject->AddComponent<BattleHudPhaseTurnBanner>();
    banner->val_PhaseText = Rich("Text", bannerObject->transform(), {0, 0}, {1000, 140}, 72);
    bannerObject->SetActive(false);
    view->phaseTurnBanner = banner;
    // These holders live inside the view, so a copy of the view carries groups that fade the copy
    // and not the template.
    GameObject* tweens = Box("Tweens", go->transform(), {0, 0}, {1, 1});
    view->IntroTween = FadeGroup(go, tweens->transform(), "IntroTween", true, 0.25f);
    // The outro must not switch the view off: its own holder is a child of the view and would go
    // off with it while the group is finishing.
    view->OutroTween = FadeGroup(go, tweens->transform(), "OutroTween", false, 0.2f, 0, false);
    view->buzzerSound = Engine::AudioClip::Named(kBuzzer);
    view->canvasBounds = SafeAreaBounds(go);
    return go;
}

// The buttons every period view has, under a root the view's show tween fades in; the button
// calls the copy's own view by name.
template <class View> GameObject* PeriodViewButtons(View* view, Transform* parent, Transform* tweens) {
    // The view type must have the three button fields and the two tween fields set below, and its
    // press methods must be registered by name at the top of the file. Both period views that use
    // this meet these needs.
    GameObject* buttons = Box("Buttons", parent, {0, -700}, {1000, 320});
    // The lambda refers to the locals of this call and is used just within it. Continue takes the
    // upper line; the other two are centred at -230 and 230, each 420 wide, which leaves 40
    // between them.
    const auto make = [&](const char* name, Vector2 at, const std::string& text, const char* method) {
        Engine::Button* button = ScreenLayout::MakeButton(name, buttons->transform(), at, {420, 120}, text);
        button->onClick.AddPersistentListener(view, method);
        return button;
    };
    view->ButtonContinue = make("ButtonContinue", {0, 90}, OrvCore::OrvLocalization::Get("!!BUTTON_CONTINUE"),
                                "OnPressContinue");
    view->ButtonForfeit = make("ButtonForfeit", {-230, -70},
                               OrvCore::OrvLocalization::Get("!!BUTTON_GIVE_UP"), "OnPressForfeit");
    view->ButtonContinueSim = make("ButtonContinueSim", {230, -70},
                                   OrvCore::OrvLocalization::Get("!!BUTTON_SIMULATE"), "OnPressContinueSim");
    view->ShowButtonsTween = FadeGroup(buttons, tweens, "ShowButtonsTween", true, 0.25f);
    view->HideButtonsTween = FadeGroup(buttons, tweens, "HideButtonsTween", false, 0.2f, 0, false);
    // The buttons start invisible yet active, so the show group has something to fade in.
    // FadeGroup has already added the canvas group, and this picks up that same component. Without
    // this line the buttons would be seen before the view calls for them.
    buttons->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    return buttons;
}

// The start view: the four regulation periods in a column between the two teams' tiles.
GameObject* StartViewTemplate(Transform* templates) {
    // The background picture is created straight after the view is painted, before the periods and
    // the teams, because later children are drawn over earlier ones. It is handed to the view
    // script once that has been added further down.
    GameObject* go = Fill("StartView", templates);
    Paint(go, Color(0.05f, 0.07f, 0.12f));
    // Behind the periods and the teams.
    Engine::Image* background = ScreenLayout::ArtImage("Background", go->transform(), {0, 0}, {1080, 1920});
    GameObject* tweens = Box("Tweens", go->transform(), {0, 0}, {1, 1});
    for (int i = 0; i < 4; ++i) {
        // The rows stand at 420, 230, 40 and -150. Each is 170 high, which leaves 20 between
        // neighbours. The names count from 1 although the loop counts from 0.
        GameObject* tileObject =
            Box("Period" + std::to_string(i + 1), go->transform(), {0, float(420 - 190 * i)}, {900, 170});
        auto* tile = tileObject->AddComponent<BattleHudGamePeriodTile>();
        // The visible content hangs on an inner root, and the intro fades that root. The object
        // with the tile's script is left alone, so a row can be hidden or faded while its script
        // stays active.
        GameObject* root = Box("Root", tileObject->transform(), {0, 0}, {900, 170});
        tile->root = root;
        Paint(root, kPanel);
        tile->val_GamePeriodName.emplace_back(Rich("Period", root->transform(), {-330, 0}, {200, 80}, 44));
        tile->val_ScorePlayer.emplace_back(Rich("User", root->transform(), {-110, 0}, {180, 100}, 64));
        tile->val_ScoreOpponent.emplace_back(Rich("Opponent", root->transform(), {110, 0}, {180, 100}, 64));
        tile->val_GameClock = Rich("Clock", root->transform(), {330, 0}, {200, 80}, 44);
        tile->pastRoot = Box("Past", root->transform(), {0, -70}, {900, 20});
        tile->presentRoot = Box("Present", root->transform(), {0, -70}, {900, 20});
        tile->futureRoot = Box("Future", root->transform(), {0, -70}, {900, 20});
        tile->IntroTween = FadeGroup(root, tweens->transform(), "Period" + std::to_string(i + 1) + "IntroTween", true,
                                     0.2f);
    }
    auto* view = go->AddComponent<BattleHudGameStartView>();
    view->img_ODLBackground = background;
    std::vector<GameObject*> totals;
    for (int t = 0; t < 2; ++t) {
        GameObject* tileObject = Box(t == 0 ? "PlayerTeam" : "OpponentTeam", go->transform(),
                                     {t == 0 ? -270.0f : 270.0f, 760}, {500, 260});
        auto* tile = tileObject->AddComponent<BattleHudGameStartTeamTile>();
        tile->TeamColor = TeamGradient(tileObject);
        tile->val_TeamName = Rich("TeamName", tileObject->transform(), {0, 90}, {480, 60}, 40);
        tile->val_PlayerName = Rich("PlayerName", tileObject->transform(), {0, 30}, {480, 50}, 32);
        tile->val_Scores.emplace_back(Rich("Score", tileObject->transform(), {40, -60}, {400, 120}, 96));
        tile->TeamLogos.emplace_back(ScreenLayout::ArtImage("Logo", tileObject->transform(), {-190, -60}, {100, 100}));
        // The score was the last entry added to the list, so back() is this team's label. Both
        // teams' labels are gathered so that one group can punch them together once the loop is
        // done.
        totals.push_back(tile->val_Scores.back()->gameObject());
        (t == 0 ? view->PlayerTile : view->OpponentTile) = tile;
    }
    GameObject* buttons = PeriodViewButtons(view, go->transform(), tweens->transform());
    // The buttons are scaled as one block around the centre of their common root, so they also
    // move apart slightly during the flash instead of each swelling in place.
    view->FlashButtonsTween = PunchScale(buttons, tweens->transform(), "FlashButtonsTween", 1.08f, 0.3f);
    view->HighlightTotalScoreTween = PunchScales(totals, tweens->transform(), "HighlightTotalScoreTween", 1.25f, 0.3f);
    view->IntroTween = FadeGroup(go, tweens->transform(), "IntroTween", true, 0.25f);
    view->buzzerSound = Engine::AudioClip::Named(kBuzzer);
    view->canvasBounds = SafeAreaBounds(go);
    return go;
}

// The simulation view: each team with its players and its offense and defense, the clock between.
GameObject* SimulationViewTemplate(Transform* templates) {
    GameObject* go = Fill("SimulationView", templates);
    Paint(go, Color(0.05f, 0.07f, 0.12f));
    auto* view = go->AddComponent<BattleHudGameSimulationView>();
    view->img_ODLBackground = ScreenLayout::ArtImage("Background", go->transform(), {0, 0}, {1080, 1920});
    // The character tile and the ball further down are put beside the view under the templates. A
    // copy of the view therefore does not contain them; it refers to these shared templates and
    // makes as many as it needs.
    GameObject* character = Box("SimCharacterTile", templates, {0, 0}, {160, 200});
    auto* characterTile = character->AddComponent<BattleHudGameSimCharacterTile>();
    Paint(character, kPanel);
    characterTile->characterImage =
        ScreenLayout::ArtImage("Portrait", character->transform(), {0, 20}, {140, 140});
    auto* outline = characterTile->characterImage->gameObject()->AddComponent<Engine::Outline>();
    outline->effectColor = Color::white();
    outline->effectDistance = {4, -4};
    characterTile->buttonOutline = outline;
    // The tile's status effects; a new tile starts without them.
    GameObject* status = Box("StatusEffects", character->transform(), {55, 75}, {44, 44});
    Paint(status, Color(0.9f, 0.3f, 0.9f, 0.9f))->raycastTarget = false;
    characterTile->statusEffectRoot = status;
    characterTile->statLabel = Rich("Points", character->transform(), {0, -75}, {150, 44}, 32);
    view->CharacterTilePrefab = character;
    std::vector<GameObject*> totals;
    for (int t = 0; t < 2; ++t) {
        // The user's team is above, covering y 160 to 680, and the opponent's below, covering -480
        // to 40. The clock, centred at 100 and 170 high, fills the gap of 120 and laps 25 over
        // each tile, so it has to be made after them.
        GameObject* tileObject = Box(t == 0 ? "UserTeam" : "OpponentTeam", go->transform(),
                                     {0, t == 0 ? 420.0f : -220.0f}, {1000, 520});
        auto* tile = tileObject->AddComponent<BattleHudGameSimTeamTile>();
        tile->TeamColor = TeamGradient(tileObject);
        tile->val_TeamName = Rich("TeamName", tileObject->transform(), {-250, 210}, {480, 60}, 40);
        tile->val_PlayerName = Rich("PlayerName", tileObject->transform(), {-250, 150}, {480, 50}, 32);
        tile->val_Scores.emplace_back(Rich("Score", tileObject->transform(), {320, 180}, {300, 130}, 100));
        totals.push_back(tile->val_Scores.back()->gameObject());
        tile->val_OffensiveStat = Rich("Offense", tileObject->transform(), {-250, -200}, {300, 50}, 34);
        tile->val_DefensiveStat = Rich("Defense", tileObject->transform(), {250, -200}, {300, 50}, 34);
        GameObject* grid = Box("Players", tileObject->transform(), {0, 0}, {1000, 220});
        auto* row = grid->AddComponent<Engine::HorizontalLayoutGroup>();
        // With 160 wide character tiles and gaps of 16, five players take 864 of the row's 1000
        // units. Six would need 1040 and stand out on both sides.
        row->SetSpacing(16);
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
        row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
        tile->PlayerGridRoot = grid->transform();
        (t == 0 ? view->UserTeamTile : view->OpponentTeamTile) = tile;
    }
    view->GameClockTile = Clock("GameClock", go->transform(), {0, 100}, {190, 170}, true, false);
    // The layer for the moving balls comes after the teams and the clock and before the buttons,
    // so a ball passes over the score display but under the buttons.
    GameObject* action = Fill("SportsAction", go->transform());
    view->SportsActionRoot = action->transform();
    GameObject* ball = Box("SportsBall", templates, {0, 0}, {40, 40});
    Paint(ball, Color(0.95f, 0.5f, 0.15f));
    view->SportsBallPrefab = ball;
    GameObject* tweens = Box("Tweens", go->transform(), {0, 0}, {1, 1});
    GameObject* buttons = PeriodViewButtons(view, go->transform(), tweens->transform());
    // Skip hangs on the view itself and not under the common buttons root. It is therefore there
    // as soon as the view is, and neither the show, hide nor flash group of the other buttons
    // touches it.
    Engine::Button* skip = ScreenLayout::MakeButton("ButtonSkip", go->transform(), {400, -900}, {220, 90},
                                                    OrvCore::OrvLocalization::Get("!!BUTTON_SKIP"));
    skip->onClick.AddPersistentListener(view, "OnPressSkipSim");
    view->FlashButtonsTween = PunchScale(buttons, tweens->transform(), "FlashButtonsTween", 1.08f, 0.3f);
    view->HighlightTotalScoreTween = PunchScales(totals, tweens->transform(), "HighlightTotalScoreTween", 1.25f, 0.3f);
    view->IntroTween = FadeGroup(go, tweens->transform(), "IntroTween", true, 0.25f);
    view->buzzerSound = Engine::AudioClip::Named(kBuzzer);
    view->canvasBounds = SafeAreaBounds(go);
    return go;
}

} // namespace

// Builds the whole tree in one go and returns the controller on its root. The order of creation is
// also the order of drawing, so moving a block up or down changes what covers what: the board
// comes first, the flights and the overlay last. There is no check for an earlier HUD; each call
// makes another one.
BattleHudControllerVRN* BattleHudControllerVRN::Build() {
    GameObject* root = ScreenLayout::ScreenRoot("BattleHudVRN", 10);
    Transform* r = root->transform();
    // This object is off before anything is hung on it, and it stays off when the root is switched
    // on at the end. What is created under it sleeps for good and serves purely as a model for
    // copies.
    GameObject* templates = Box("Templates", r, {0, 0}, {1, 1});
    templates->SetActive(false);
    GameObject* tweens = Box("Tweens", r, {0, 0}, {1, 1});
    Transform* t = tweens->transform();

    // Built inactive: the controller looks its widgets up when it starts, once all are in place.
    root->SetActive(false);
    auto* hud = root->AddComponent<BattleHudControllerVRN>();

    // Top: the two teams and the game clock between them; the move counter or shot clock under it.
    GameObject* board = Box("Scoreboard", r, {0, 850}, {1060, 180});
    board->AddComponent<ScoreboardView>();
    // The user is on the left with the score on the left, the opponent mirrored. The tiles' inner
    // edges lie at -105 and 105, which leaves the 190 wide clock a margin of 10 on each side.
    const ScoreboardTile* sides[] = {TeamTile("UserTile", board->transform(), -315, false),
                                     TeamTile("OpponentTile", board->transform(), 315, true)};
    // The scoreboard fades out while a play's scene runs and at the match's end, and back in after.
    hud->ShowScoreboardTween = FadeGroup(board, t, "ShowScoreboardTween", true, 0.25f);
    hud->HideScoreboardTween = FadeGroup(board, t, "HideScoreboardTween", false, 0.25f);
    // A score shown animated punches its side's number.
    for (const ScoreboardTile* side : sides) {
        // The list follows the order of `sides`, so entry 0 punches the user's score and entry 1
        // the opponent's. The group scales the number's object, not the whole tile.
        hud->HighlightTeamScoreTweens.emplace_back(
            PunchScale(side->val_Score->gameObject(), t, "HighlightTeamScoreTween", 1.3f, 0.3f));
    }
    // The clock hangs on the root and not on the scoreboard, although it stands in its middle. The
    // scoreboard's fade switches the board off with all its children; the clock stays visible
    // through it.
    hud->gameClock = Clock("GameClock", r, {0, 850}, {190, 170}, true, false);
    hud->gameClock->logsJourney = true;
    hud->gameClock->buzzerSound = Engine::AudioClip::Named(kBuzzer);
    hud->shotClock = Clock("ShotClock", r, {0, 705}, {170, 90}, false, true);
    GameObject* moves = Box("MoveCounter", r, {0, 705}, {140, 100});
    Paint(moves, kPanel);
    hud->countdownDisplay = Counter(moves, 64);
    // The strip under the count takes the colour of how many moves are left: plenty, few, none.
    GameObject* movesGlow = Box("MovesGlow", moves->transform(), {0, -44}, {140, 12});
    // The strip is painted fully transparent, so no colour shows until the first of the three
    // tints runs. Each tint starts from that same transparent white and ends on its own colour,
    // and they share one target, so the one played last decides the colour.
    Paint(movesGlow, Color(1, 1, 1, 0))->raycastTarget = false;
    hud->ShowManyMovesTween =
        TintGroup(movesGlow, t, "ShowManyMovesTween", Color(1, 1, 1, 0), Color(0.3f, 0.85f, 0.45f, 0.9f), 0.3f);
    hud->ShowLowMovesTween =
        TintGroup(movesGlow, t, "ShowLowMovesTween", Color(1, 1, 1, 0), Color(1.0f, 0.7f, 0.15f, 0.95f), 0.3f);
    hud->ShowZeroMovesTween =
        TintGroup(movesGlow, t, "ShowZeroMovesTween", Color(1, 1, 1, 0), Color(0.95f, 0.2f, 0.2f, 1.0f), 0.3f);
    // Each row gets a tile template of its own, and Build keeps no pointer to either row.
    StatusRow("UserStatusEffects", r, {-315, 720}, StatusEffectTileTemplate(templates->transform()));
    StatusRow("OpponentStatusEffects", r, {315, 720}, StatusEffectTileTemplate(templates->transform()));

    // The banners across the middle.
    GameObject* phase = Box("PhaseTurnBanner", r, {0, 480}, {1080, 140});
    Paint(phase, Color(0.2f, 0.3f, 0.7f, 0.9f));
    auto* phaseBanner = phase->AddComponent<BattleHudPhaseTurnBanner>();
    phaseBanner->val_PhaseText = Rich("Text", phase->transform(), {0, 0}, {1000, 130}, 72);
    phaseBanner->showSeconds = 1.8f;
    // Set here: a lookup among the children would also find the period views' templates.
    hud->phaseTurnBanner = phaseBanner;
    phase->SetActive(false);
    GameObject* qxl = Box("QXLBanner", r, {0, 260}, {1080, 260});
    Paint(qxl, Color(0.45f, 0.15f, 0.65f, 0.95f));
    hud->val_QXLBannerTopLine = Rich("TopLine", qxl->transform(), {0, 60}, {1040, 120}, 100);
    hud->val_QXLBannerBottomLine = Rich("BottomLine", qxl->transform(), {0, -60}, {1040, 120}, 100);
    hud->QXLBannerRoot = qxl;
    // With the hold this group lasts 1.75 seconds. The moment and blur banners below hold for 1.0
    // and so last 1.25. The hides have no hold and switch their banner off after 0.25 seconds.
    hud->ShowQXLBannerTween = FadeGroup(qxl, t, "ShowQXLBannerTween", true, 0.25f, 1.5f);
    hud->HideQXLBannerTween = FadeGroup(qxl, t, "HideQXLBannerTween", false, 0.25f);
    // The banner goes off after its groups have been built, so that nothing shows at the start of
    // the match. The banners below follow the same order.
    qxl->SetActive(false);
    GameObject* moment = Box("MomentBanner", r, {0, 60}, {1080, 150});
    Paint(moment, Color(0.1f, 0.1f, 0.1f, 0.9f));
    hud->val_MomentBanner = Rich("Text", moment->transform(), {0, 0}, {1040, 140}, 72);
    hud->MomentBannerRoot = moment;
    hud->ShowMomentBannerTween = FadeGroup(moment, t, "ShowMomentBannerTween", true, 0.25f, 1.0f);
    hud->HideMomentBannerTween = FadeGroup(moment, t, "HideMomentBannerTween", false, 0.25f);
    moment->SetActive(false);
    // The two coloured backs fill the same rectangle and the caption is made after them, so it is
    // readable over either. The fades act on the common parent, so one pair of groups serves both
    // colours.
    GameObject* blur = Box("BlurBanner", r, {0, -100}, {1080, 150});
    hud->PurplishBlur = Box("Purplish", blur->transform(), {0, 0}, {1080, 150});
    Paint(hud->PurplishBlur.Get(), Color(0.55f, 0.25f, 0.8f, 0.9f));
    hud->RedishBlur = Box("Reddish", blur->transform(), {0, 0}, {1080, 150});
    Paint(hud->RedishBlur.Get(), Color(0.8f, 0.2f, 0.2f, 0.9f));
    hud->val_BlurBanner = Rich("Text", blur->transform(), {0, 0}, {1040, 140}, 72);
    hud->PurplishMat = "BannerCaption_Purplish";
    hud->ReddishMat = "BannerCaption_Reddish";
    hud->scoreCrowdSound = Engine::AudioClip::Named("SFX_Basketball_ScoreCrowd");
    hud->abilityBannerSound = Engine::AudioClip::Named("SFX_Basketball_AbilityBanner");
    hud->BlurBannerRoot = blur;
    hud->ShowBlurBannerTween = FadeGroup(blur, t, "ShowBlurBannerTween", true, 0.25f, 1.0f);
    hud->HideBlurBannerTween = FadeGroup(blur, t, "HideBlurBannerTween", false, 0.25f);
    blur->SetActive(false);
    // The winning score, shown once early in the match under the scoreboard.
    GameObject* firstToX = Box("FirstToXBanner", r, {0, 600}, {620, 110});
    Paint(firstToX, Color(0.1f, 0.35f, 0.6f, 0.95f));
    // The caption is written once here, so its label is not kept; the controller holds just the
    // number beside it. The caption covers -290 to 110 and the number 110 to 290, so a longer
    // translation has no spare room before it meets the number.
    Rich("Caption", firstToX->transform(), {-90, 0}, {400, 100}, 56)
        ->SetText(OrvCore::OrvLocalization::Get("!!BATTLE_FIRST_TO", "FIRST TO"));
    hud->val_FirstToX = Rich("Points", firstToX->transform(), {200, 0}, {180, 100}, 72);
    hud->ShowFirstToXTween = FadeGroup(firstToX, t, "ShowFirstToXTween", true, 0.3f);
    hud->HideFirstToXTween = FadeGroup(firstToX, t, "HideFirstToXTween", false, 0.3f);
    firstToX->SetActive(false);
    // The flash across the screen when an ability goes off.
    GameObject* flash = Fill("AbilityFlash", r);
    // The flash covers the whole screen, so it must not take raycasts, or it would swallow taps
    // while it is on. The image's own alpha of 0.45 is multiplied by the fade's, so at its peak
    // the screen is 45 per cent white.
    Paint(flash, Color(1, 1, 1, 0.45f))->raycastTarget = false;
    hud->ShowAbilityFlashTween = FadeGroup(flash, t, "ShowAbilityFlashTween", true, 0.15f);
    hud->HideAbilityFlashTween = FadeGroup(flash, t, "HideAbilityFlashTween", false, 0.3f);
    flash->SetActive(false);
    GameObject* flyout = Box("StatFlyout", r, {0, -330}, {640, 200});
    Paint(flyout, kPanel);
    hud->val_StatFlyout_PlayerPhase = Rich("PlayerPhase", flyout->transform(), {-160, 50}, {300, 60}, 36);
    hud->val_StatFlyout_OpponentPhase = Rich("OpponentPhase", flyout->transform(), {160, 50}, {300, 60}, 36);
    hud->val_StatFlyout_PlayerStat = Rich("PlayerStat", flyout->transform(), {-160, -30}, {300, 80}, 64);
    hud->val_StatFlyout_OpponentStat = Rich("OpponentStat", flyout->transform(), {160, -30}, {300, 80}, 64);
    hud->ShowStatFlyoutTween = FadeGroup(flyout, t, "ShowStatFlyoutTween", true, 0.2f);
    hud->HideStatFlyoutTween = FadeGroup(flyout, t, "HideStatFlyoutTween", false, 0.2f);
    flyout->SetActive(false);
    Engine::Button* statsButton = ScreenLayout::MakeButton("StatFlyoutButton", r, {-400, -430}, {180, 80},
                                                           OrvCore::OrvLocalization::Get("!!BUTTON_STATS", "Stats"));
    // The controller is a single live object and not a template to be copied, so its buttons can
    // be bound directly to the method. This and the pause button need no entry in the registry.
    statsButton->onClick.AddListener(hud, &BattleHudControllerVRN::OnClickStatFlyout);
    Engine::Button* pauseButton = ScreenLayout::MakeButton(
        "PauseButton", r, {470, 705}, {120, 90}, OrvCore::OrvLocalization::Get("!!BUTTON_PAUSE", "Pause"));
    pauseButton->onClick.AddListener(hud, &BattleHudControllerVRN::OnTapPause);

    // Bottom: the action bar, the character tiles and the momentum bar.
    GameObject* barObject = Box("ActionBar", r, {0, -560}, {960, 100});
    Paint(barObject, Color(0.2f, 0.22f, 0.3f));
    auto* bar = barObject->AddComponent<BattleHudActionBar>();
    // A tap on the bar takes the shot (the match decides whether the turn allows it).
    barObject->AddComponent<Engine::Button>()->onClick.AddPersistentListener(bar, "OnTapExecute");
    bar->img_BarFill = FillImage(barObject, Color(0.8f, 0.8f, 0.8f));
    // The shine over the bar when the first gem of a move lands, its picture tinted first; faded
    // out, it is not drawn.
    GameObject* shine = Fill("Shine", barObject->transform());
    bar->BarShineImage = Paint(shine, Color::white());
    bar->BarShineImage->raycastTarget = false;
    // Both shines are fade-outs of the same object, 0.4 seconds for the player and 0.6 for the
    // opponent. The shine jumps to full and dies away, and it is left active so that it can be
    // played again without being switched on.
    bar->PlayerBarShineTween = FadeGroup(shine, t, "PlayerBarShineTween", false, 0.4f, 0, false);
    bar->OpponentBarShineTween = FadeGroup(shine, t, "OpponentBarShineTween", false, 0.6f, 0, false);
    // Without this the shine would lie over the bar at full strength until one of its fades had
    // run for the first time.
    shine->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    // The bar's accent in the colour of the player's gem, and the scoring-run notches across it.
    auto* accent = barObject->AddComponent<ColorizeImageAdjuster>();
    ColorizeImageData accentEntry;
    // The strip is 4 high and centred at -48, so it runs along the lower edge of the 100 high bar.
    accentEntry.img = Paint(Box("Accent", barObject->transform(), {0, -48}, {960, 4}), Color::white());
    accent->ColorizeImageData.push_back(accentEntry);
    bar->ColorizeImages = accent;
    GameObject* notchRow = Fill("Notches", barObject->transform());
    auto* notches = notchRow->AddComponent<BattleHudActionBarNotchesView>();
    notches->bounds = dynamic_cast<Engine::RectTransform*>(barObject->transform());
    notches->notchesRoot = notchRow->transform();
    GameObject* notch = Box("Notch", notchRow->transform(), {0, 0}, {6, 100});
    Paint(notch, Color(0.95f, 0.95f, 1.0f))->raycastTarget = false;
    notches->notchPrefab = notch;
    bar->Notches = notches;
    // This is the fill's rectangle, which spans the full bar at any fill amount, so positions
    // along the bar can be worked out from it before anything is filled.
    bar->BarRect = dynamic_cast<Engine::RectTransform*>(bar->img_BarFill->transform());
    bar->val_BarText = Rich("Caption", barObject->transform(), {-60, 0}, {700, 90}, 48);
    bar->HighestObjectiveText = Rich("Percent", barObject->transform(), {390, 0}, {170, 90}, 48);
    bar->val_MessageText = Rich("Message", barObject->transform(), {0, 95}, {700, 80}, 56);
    bar->ShowMessageTween =
        PunchScale(bar->val_MessageText->gameObject(), t, "ShowMessageTween", 1.3f, 0.25f);
    bar->GemFXDestination = barObject->transform();
    // The burst of a gem of the bar's own colour: one shot, played again for each such gem.
    auto* matched = Box("MatchedColorVFX", barObject->transform(), {0, 0}, {960, 100})
                        ->AddComponent<Engine::ParticleEffect>();
    matched->loop = false;
    bar->MatchedColorVFX = matched;
    GameObject* pips = Box("Pips", barObject->transform(), {0, -70}, {400, 30});
    // Pips are 40 wide with gaps of 8, so eight take 376 of the row's 400 units and a ninth would
    // reach past it.
    auto* pipRow = pips->AddComponent<Engine::HorizontalLayoutGroup>();
    pipRow->SetSpacing(8);
    pipRow->SetChildForceExpandWidth(false);
    pipRow->SetChildForceExpandHeight(false);
    pipRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    bar->PipGrid = pips->transform();
    GameObject* pip = Box("Pip", templates->transform(), {0, 0}, {40, 20});
    auto* pipScript = pip->AddComponent<BattleHudActionBarPip>();
    // The filled and empty looks lie on the same spot, with the empty one made later and so on
    // top. A pip shows as filled only when its empty look is switched off.
    pipScript->FilledRoot = Box("Filled", pip->transform(), {0, 0}, {40, 20});
    Paint(pipScript->FilledRoot.Get(), Color(0.95f, 0.8f, 0.2f));
    pipScript->EmptyRoot = Box("Empty", pip->transform(), {0, 0}, {40, 20});
    Paint(pipScript->EmptyRoot.Get(), Color(0.3f, 0.3f, 0.3f));
    bar->PipPrefab = pip;
    hud->actionBar = bar;
    bar->ShowTween = FadeGroup(barObject, t, "ShowActionBarTween", true, 0.3f);
    bar->HideTween = FadeGroup(barObject, t, "HideActionBarTween", false, 0.3f);
    barObject->SetActive(false);

    // The ability buttons start hidden (the HUD's hide tween at set-up).
    GameObject* buttons = Box("AbilityTiles", r, {0, -430}, {400, 110});
    // The row is 400 wide and lies between the consumables, which end at x -205, and the
    // opponent's ability panel, which begins at 205. Three 110 wide tiles with gaps of 8 take 346;
    // a fourth would need 464 and run into both neighbours.
    auto* buttonRow = buttons->AddComponent<Engine::HorizontalLayoutGroup>();
    buttonRow->SetSpacing(8);
    buttonRow->SetChildForceExpandWidth(false);
    buttonRow->SetChildForceExpandHeight(false);
    buttonRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    auto* abilityTiles = buttons->AddComponent<VRNAbilityTilesController>();
    abilityTiles->AbilityButtonsLayoutGroup = buttonRow;
    GameObject* abilityTile = Box("AbilityTile", templates->transform(), {0, 0}, {110, 110});
    auto* player = abilityTile->AddComponent<VRNButtonAnimPlayer>();
    player->InactiveBackground = Paint(abilityTile, Color(0.2f, 0.3f, 0.5f));
    player->AbilityNames.emplace_back(Rich("Name", abilityTile->transform(), {0, 38}, {110, 28}, 20));
    player->PointValues.emplace_back(Rich("Points", abilityTile->transform(), {0, -38}, {110, 28}, 20));
    GameObject* meterObject = Box("Counter", abilityTile->transform(), {0, 0}, {110, 44});
    auto* meter = meterObject->AddComponent<VRNAbilityMeter>();
    meter->val_ProgressionTexts.emplace_back(Rich("Text", meterObject->transform(), {0, 0}, {110, 44}, 28));
    // The gem colours the fill needs, in a row of their own so that each copy sits at its place.
    GameObject* needs = Box("Requirements", meterObject->transform(), {0, -14}, {110, 20});
    needs->AddComponent<Engine::HorizontalLayoutGroup>()->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    GameObject* need = Box("Requirement", needs->transform(), {0, 0}, {20, 20});
    auto* needIcon = need->AddComponent<VRNAbilityRequirementIcon>();
    needIcon->RequirementIcon = Paint(need, Color::white());
    needIcon->val_RequirementTexts.emplace_back(Rich("MatchSize", need->transform(), {0, 0}, {20, 20}, 14));
    // The template brings a single requirement icon, in its own layout row, as the model for any
    // further ones.
    meter->RequirementIcons.emplace_back(needIcon);
    player->counter = meter;
    player->vfx_Root = Box("VFX", abilityTile->transform(), {0, 0}, {110, 110})->transform();
    // The effects are made beside the tile under the templates, so copying the tile does not copy
    // four bursts along with it. Inside the tile there is just the empty vfx_Root to hang them on.
    player->vfx_ChargeEffect = HudEffectTemplates::Burst("ChargeEffect", templates->transform(), {110, 110});
    player->vfx_ReadyToUseEffect =
        HudEffectTemplates::Burst("ReadyToUseEffect", templates->transform(), {110, 110});
    player->vfx_UseEffect = HudEffectTemplates::Burst("UseEffect", templates->transform(), {110, 110});
    player->arrivePrefab = HudEffectTemplates::Burst("ArriveEffect", templates->transform(), {60, 60});
    auto* tap = abilityTile->AddComponent<Engine::Button>();
    tap->onClick.AddPersistentListener(player, "OnClickButton");
    // A long press explains the ability instead of using it: the hold cancels the press, so the
    // tap's click never follows. Taps stay with the button, so they are not held back for a
    // second tap.
    auto* press = abilityTile->AddComponent<OrvButton>();
    press->allowDoubleTap = false;
    press->m_OnHold.AddPersistentListener(player, "OnHoldButton");
    // The tile's icon, its ready and inactive looks, its momentum pips (copied from the first), its
    // flash and the animator its effects trigger.
    player->AbilityIcon = ScreenLayout::ArtImage("Icon", abilityTile->transform(), {-38, 0}, {30, 30});
    // The ready and inactive looks cover the full tile and are made after its texts, so they tint
    // everything beneath at 25 per cent. Neither takes raycasts, so the button on the tile itself
    // still gets its taps.
    player->ReadyDisplayRoot = Box("Ready", abilityTile->transform(), {0, 0}, {110, 110});
    Paint(player->ReadyDisplayRoot.Get(), Color(1.0f, 0.85f, 0.3f, 0.25f))->raycastTarget = false;
    player->InactiveDisplayRoot = Box("Inactive", abilityTile->transform(), {0, 0}, {110, 110});
    Paint(player->InactiveDisplayRoot.Get(), Color(0, 0, 0, 0.25f))->raycastTarget = false;
    GameObject* momentumPips = Box("Momentum", abilityTile->transform(), {0, 52}, {100, 8});
    auto* pipLine = momentumPips->AddComponent<Engine::HorizontalLayoutGroup>();
    pipLine->SetSpacing(2);
    pipLine->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    GameObject* momentumPip = Box("Pip", momentumPips->transform(), {0, 0}, {12, 8});
    auto* momentumPipScript = momentumPip->AddComponent<VRNMomentumPip>();
    momentumPipScript->Background = Paint(momentumPip, Color(0.4f, 0.4f, 0.45f));
    momentumPipScript->PipIcon = FillImage(momentumPip, Color::white());
    player->MomentumRoot = momentumPips;
    player->MomentumPips.emplace_back(momentumPipScript);
    // The holder is a child of the tile it scales, so that each copied tile flashes itself. One
    // under the HUD's common Tweens object would be shared, with the template as its target.
    player->FlashTween = PunchScale(abilityTile, abilityTile->transform(), "FlashTween", 1.15f, 0.2f);
    player->animator = abilityTile->AddComponent<Engine::Animator>();
    abilityTiles->AbilityTilePrefab = abilityTile;
    hud->HideAbilityTilesTween = FadeGroup(buttons, t, "HideAbilityTilesTween", false, 0.2f);

    GameObject* tiles = Box("CharacterTiles", r, {0, -720}, {1060, 170});
    // Tiles are 200 wide with gaps of 10, so five take 1040 of the 1060 units. More than five
    // would spread past the row on both sides, since their size is not reduced.
    auto* tileRow = tiles->AddComponent<Engine::HorizontalLayoutGroup>();
    tileRow->SetSpacing(10);
    // Each tile keeps its own size: squeezed, a tile's counter lay under its neighbour's portrait.
    tileRow->SetChildControlWidth(false);
    tileRow->SetChildControlHeight(false);
    tileRow->SetChildForceExpandWidth(false);
    tileRow->SetChildForceExpandHeight(false);
    tileRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    hud->CharacterTilesRoot = tiles->transform();
    hud->CharacterTilePrefab = CharacterTileTemplate(templates->transform());

    GameObject* momentum = Box("MomentumBar", r, {0, -850}, {900, 36});
    Paint(momentum, Color(0.2f, 0.22f, 0.3f));
    auto* momentumBar = momentum->AddComponent<VRNMomentumBar>();
    momentumBar->img_BarFill = FillImage(momentum, Color(0.35f, 0.75f, 1.0f));
    momentumBar->BarRect = dynamic_cast<Engine::RectTransform*>(momentumBar->img_BarFill->transform());
    momentumBar->MinValue = -1;
    GameObject* milestone = Box("Milestone", templates->transform(), {0, 0}, {24, 56});
    auto* milestoneTile = milestone->AddComponent<VRNMomentumMilestoneTile>();
    Paint(milestone, Color(0.4f, 0.4f, 0.45f));
    // The lit look covers the dark base completely and starts off, so lighting a milestone means
    // switching one object on. The tile is 56 high on a 36 high bar and so stands out by 10 above
    // and below.
    GameObject* lit = Box("Lit", milestone->transform(), {0, 0}, {24, 56});
    milestoneTile->img_BackgroundFill = Paint(lit, Color(1.0f, 0.85f, 0.3f));
    lit->SetActive(false);
    // The ability's icon, shown once one is loaded into it.
    milestoneTile->img_EffectIcon =
        ScreenLayout::ArtImage("EffectIcon", milestone->transform(), {0, 0}, {24, 24});
    milestoneTile->img_EffectIcon->gameObject()->SetActive(false);
    auto* explain = milestone->AddComponent<Engine::Button>();
    explain->onClick.AddPersistentListener(milestoneTile, "OnClick");
    momentumBar->MilestoneTilePrefab = milestone;
    // The milestones are hung on the bar itself. The fill was made there first, so the milestones
    // are drawn over it and stay visible as it passes beneath them.
    momentumBar->MilestoneTilesRoot = momentum->transform();
    hud->momentumBar = momentumBar;

    hud->consumablesView = Consumables(r, templates->transform(), t);
    GameObject* threat = Box("OpponentAbility", r, {370, -410}, {330, 110});
    Paint(threat, kPanel);
    auto* display = threat->AddComponent<OpponentAbilityDisplay>();
    display->val_PlayerName = Rich("PlayerName", threat->transform(), {0, 28}, {320, 44}, 30);
    display->val_AbilityName = Rich("AbilityName", threat->transform(), {0, -12}, {320, 40}, 26);
    GameObject* charge = Box("Charge", threat->transform(), {0, -44}, {300, 14});
    Paint(charge, Color(0.2f, 0.22f, 0.3f));
    auto* chargeBar = charge->AddComponent<ProgressBarTile>();
    chargeBar->img_BarFill = FillImage(charge, Color(0.9f, 0.35f, 0.35f));
    display->abilityProgressBar = chargeBar;
    // The icon of the threatened ability or gem, beside the panel.
    GameObject* icon = Box("CharacterGem", threat->transform(), {-200, 0}, {90, 90});
    display->img_AbilityIcon = ScreenLayout::ArtImage("Icon", icon->transform(), {0, 0}, {90, 90});
    display->characterGemRoot = icon;
    icon->SetActive(false);
    auto* threatTap = threat->AddComponent<Engine::Button>();
    threatTap->onClick.AddPersistentListener(display, "OnClick");
    display->ShowTween = FadeGroup(threat, t, "ShowOpponentAbilityTween", true, 0.25f);
    display->HideTween = FadeGroup(threat, t, "HideOpponentAbilityTween", false, 0.25f);
    threat->SetActive(false);
    hud->opponentAbilityDisplay = display;

    // What covers the board between plays, all hidden until called for: the one-on-one panels,
    // the ability presentation, the points banners and the switch-team shutters.
    GameObject* clash = Box("OneOnOne", r, {0, 120}, {1000, 200});
    // Three groups act on the panels' common parent through one canvas group: show, hide and
    // clash. The move group scales the two panels themselves and leaves the alpha alone.
    auto* stats = clash->AddComponent<Player1v1StatsController>();
    std::vector<GameObject*> panels;
    for (int i = 0; i < 2; ++i) {
        GameObject* panel = Box(i == 0 ? "Left" : "Right", clash->transform(), {i == 0 ? -270.0f : 270.0f, 0}, {420, 180});
        panels.push_back(panel);
        Paint(panel, kPanel);
        auto* display = panel->AddComponent<Player1v1StatsDisplay>();
        display->val_Name = Rich("Name", panel->transform(), {0, 55}, {400, 50}, 34);
        display->val_Position = Rich("Position", panel->transform(), {-120, -20}, {140, 60}, 34);
        display->val_Stats = Rich("Stat", panel->transform(), {60, -20}, {200, 90}, 72);
        // Both icons lie on the same spot and both are on here, with the disadvantage icon on top,
        // so the panel has to hide at least one for the comparison to read properly.
        display->AdvantageIcon = Paint(Box("Advantage", panel->transform(), {180, -20}, {30, 30}), Color(0.2f, 0.9f, 0.3f));
        display->DisadvantageIcon =
            Paint(Box("Disadvantage", panel->transform(), {180, -20}, {30, 30}), Color(0.9f, 0.25f, 0.25f));
        // Slot 0 is the left panel and slot 1 the right one; code that fills the statistics has to
        // keep to this order.
        stats->statsScripts[std::size_t(i)] = display;
    }
    stats->ShowTween = FadeGroup(clash, t, "ShowOneOnOneTween", true, 0.2f);
    stats->HideTween = FadeGroup(clash, t, "HideOneOnOneTween", false, 0.2f);
    // This comes after the loop because ClashGroup reads where the panels stand at the moment of
    // the call.
    stats->ClashTween = ClashGroup(clash, panels, t);
    // As the players move the panels settle again where they stand.
    stats->MoveTween = PunchScales(panels, t, "MoveOneOnOneTween", 1.12f, 0.25f);
    clash->SetActive(false);
    hud->playerStatsDisplay = stats;

    GameObject* presentation = Box("AbilityPresentation", r, {0, -200}, {1000, 160});
    auto* present = presentation->AddComponent<PlayerAbilityPresentation>();
    auto* presentColour = presentation->AddComponent<ColorizeImageAdjuster>();
    ColorizeImageData presentEntry;
    presentEntry.img = Paint(presentation, Color::white());
    // The multiplier has to be set before the entry is added, since the list keeps a copy.
    presentEntry.blackMultiplier = 0.5f;
    presentColour->ColorizeImageData.push_back(presentEntry);
    present->colorizer = presentColour;
    // The attach point is 200 by 160, the size of the character tile template, so a copy of the
    // user's tile fits in it without scaling.
    present->copyTileAttachPoint = Box("TileCopy", presentation->transform(), {-380, 0}, {200, 160})->transform();
    present->val_PlayerName = Rich("PlayerName", presentation->transform(), {100, 40}, {700, 60}, 40);
    present->val_AbilityName = Rich("AbilityName", presentation->transform(), {100, -30}, {700, 60}, 48);
    // The moment text runs across the whole panel, over the place of the two names, so it is an
    // alternative to them; showing both would print one over the other.
    present->val_MatchMomentText = Rich("Moment", presentation->transform(), {0, 0}, {960, 120}, 64);
    present->img_TeamLogo = ScreenLayout::ArtImage("TeamLogo", presentation->transform(), {420, 0}, {120, 120});
    present->ShowTween = FadeGroup(presentation, t, "ShowAbilityPresentationTween", true, 0.25f, 0.75f);
    present->HideTween = FadeGroup(presentation, t, "HideAbilityPresentationTween", false, 0.25f);
    presentation->SetActive(false);
    hud->playerAbilityPresentation = present;

    GameObject* points = Box("PointsBanners", r, {0, 0}, {1080, 400});
    auto* banners = points->AddComponent<BattleBannerControllerVRN>();
    for (int n : {2, 3}) {
        // Each banner is two objects: the outer one is faded and switched off, the inner art is
        // moved. The slide and the fade thus never work on the same object.
        GameObject* banner = Box(n == 3 ? "Banner3" : "Banner2", points->transform(), {0, 0}, {900, 160});
        GameObject* art = Box("Art", banner->transform(), {0, 0}, {900, 160});
        Paint(art, n == 3 ? Color(0.95f, 0.6f, 0.15f) : Color(0.25f, 0.55f, 0.95f));
        // This slide is built by hand, with the same rule as SleepingGroup: the holder is off
        // until its group and tween are in place, then it is switched on.
        GameObject* holder = Box("Show" + std::to_string(n) + "PointerTween", t, {0, 0}, {1, 1});
        holder->SetActive(false);
        auto* show = holder->AddComponent<UITweenController>();
        show->DisableInput = false;
        auto* slide = holder->AddComponent<TweenPosition>();
        slide->target.Reset(dynamic_cast<Engine::RectTransform*>(art->transform()));
        // The art is 900 wide, so at -1080 it covers -1530 to -630. The screen's left edge is at
        // -540 in the 1080 wide layout, so the banner starts fully out of sight.
        slide->from = Engine::Vector3{-1080, 0, 0};
        slide->duration = 0.25f;
        holder->SetActive(true);
        auto* hide = FadeGroup(banner, t, "Hide" + std::to_string(n) + "PointerTween", false, 0.25f);
        // The art itself stays on all the time; the outer banner's switch alone decides whether it
        // shows.
        art->SetActive(true);
        (n == 3 ? banners->Show3PointerTween : banners->Show2PointerTween) = show;
        (n == 3 ? banners->Hide3PointerTween : banners->Hide2PointerTween) = hide;
        (n == 3 ? banners->Banner3PointerObj : banners->Banner2PointerObj) =
            dynamic_cast<Engine::RectTransform*>(banner->transform());
        banner->SetActive(false);
    }

    // The shutters are made after the board, the bars and the banners and so close over them,
    // while the flights and the overlay, made below, still lie above.
    hud->phaseShutters = PhaseShutters::Build(r, templates->transform(), t);

    // The flights fly over everything but the overlay.
    GameObject* vfx = Fill("HudVFX", r);
    auto* flights = vfx->AddComponent<BattleHudVFXController>();
    GameObject* fly = Box("FlyFX", templates->transform(), {0, 0}, {36, 36});
    Paint(fly, Color(1.0f, 0.95f, 0.6f));
    flights->FlyFxPrefab = fly;

    // The overlay: where the period view and the end view are made from their templates.
    GameObject* overlay = Fill("GameOverlay", r);
    hud->GameOverlayRoot = overlay->transform();
    // The content's choice of period view.
    const std::string& periodView = OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW;
    // Just the chosen template is built, and all three kinds go into the same field. The
    // comparison is exact, so any text other than "start" or "simulation", a misspelt or
    // capitalised one included, gives the quick start view.
    hud->GameSimulationPrefab = periodView == "start"        ? StartViewTemplate(templates->transform())
                                : periodView == "simulation" ? SimulationViewTemplate(templates->transform())
                                                             : QuickStartTemplate(templates->transform());
    GameObject* end = Fill("GameEndView", templates->transform());
    Paint(end, Color(0.08f, 0.1f, 0.16f));
    auto* view = end->AddComponent<BattleHudGameEndView>();
    // Behind everything: the plain backdrop in the outcome's dark shade, the result's picture
    // over it once loaded.
    view->img_SimpleBackground = Paint(Fill("SimpleBackground", end->transform()), Color::white());
    view->img_SimpleBackground->raycastTarget = false;
    view->img_ODLBackground = ScreenLayout::ArtImage("Background", end->transform(), {0, 0}, {1080, 1920});
    // The transition: the outcome's slashes across the top with the winner's logo, shown once the
    // background is in.
    GameObject* transition = Fill("TransitionRoot", end->transform());
    // The strips span the full 1080 width and let taps through. The main one covers y 580 to 820;
    // the light one above begins at 828 and the dark one below ends at 572, so a gap of 8
    // separates each from it.
    const auto slash = [&](const char* name, float y, float height) {
        Engine::Image* image = Paint(Box(name, transition->transform(), {0, y}, {1080, height}), Color::white());
        image->raycastTarget = false;
        return image;
    };
    view->img_TransitionSlash = slash("TransitionSlash", 700, 240);
    view->img_LightSlash = slash("LightSlash", 840, 24);
    view->img_DarkSlash = slash("DarkSlash", 560, 24);
    GameObject* logoHolder = Box("TransitionLogoHolder", transition->transform(), {0, 700}, {220, 220});
    view->img_TransitionLogo = ScreenLayout::ArtImage("TransitionLogo", logoHolder->transform(), {0, 0}, {220, 220});
    view->TransitionRoot = transition;
    // The transition is both switched off here and set to alpha 0 below. Switching it on does not
    // show it yet; it comes into view with its fade, so there is no frame at full strength before
    // the fade starts.
    transition->SetActive(false);
    // The steps of the sequence: the transition fades in, the title, then the scores, which punch
    // by the outcome; the rewards (or, after a defeat, the advice) once the server has answered;
    // the buttons last.
    GameObject* title = Box("TitleRoot", end->transform(), {0, 450}, {900, 160});
    view->titleText = ScreenLayout::BlankText("Title", title->transform(), {0, 0}, {900, 160}, 96);
    GameObject* scores = Box("Scores", end->transform(), {0, 170}, {1000, 260});
    view->PlayerTile = EndTeamTile("PlayerTile", scores->transform(), -250);
    view->OpponentTile = EndTeamTile("OpponentTile", scores->transform(), 250);
    GameObject* steps = Box("EndTweens", end->transform(), {0, 0}, {10, 10});
    view->ShowTransitionTween = FadeGroup(transition, steps->transform(), "ShowTransitionTween", true, 0.3f);
    transition->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    // Victory and defeat fade in the same title label with equal groups; the difference lies in
    // the text. The title and the scores are set to alpha 0 below but stay active, so these groups
    // can run without switching anything on.
    view->ShowVictoryTween = FadeGroup(title, steps->transform(), "ShowVictoryTween", true, 0.3f);
    view->ShowDefeatTween = FadeGroup(title, steps->transform(), "ShowDefeatTween", true, 0.3f);
    view->ShowScoreTween = FadeGroup(scores, steps->transform(), "ShowScoreTween", true, 0.3f);
    // The punch scales the block with both teams' tiles. After a win it shrinks back from 1.2;
    // after a loss it grows back from 0.9, a smaller movement.
    view->ShowScorePunchAsWinnerTween = PunchScale(scores, steps->transform(), "ShowScorePunchAsWinnerTween", 1.2f, 0.3f);
    view->ShowScorePunchAsLoserTween = PunchScale(scores, steps->transform(), "ShowScorePunchAsLoserTween", 0.9f, 0.3f);
    title->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    scores->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    view->rewardsText = ScreenLayout::BlankText("Rewards", end->transform(), {0, -120}, {1000, 100}, 44);
    GameObject* rewards = Box("RewardGrid", end->transform(), {0, -120}, {1000, 160});
    // The grid has no children in the template, so unlike the title, the scores and the advice it
    // needs no alpha of 0 to stay unseen. The rewards, the rewards text and the advice share the
    // same centre at y -120.
    view->ShowRewardsTween = FadeGroup(rewards, steps->transform(), "ShowRewardsTween", true, 0.25f);
    auto* rewardRow = rewards->AddComponent<Engine::HorizontalLayoutGroup>();
    rewardRow->SetSpacing(12);
    rewardRow->SetChildForceExpandWidth(false);
    rewardRow->SetChildForceExpandHeight(false);
    rewardRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    view->RewardGrid = rewards->transform();
    // A player-versus-player view's win and loss line over the rewards (this match's view is none).
    GameObject* winLoss = Box("WinLoss_Root", end->transform(), {0, 10}, {1000, 60});
    view->val_PVPWin = ScreenLayout::BlankText("PVPWin", winLoss->transform(), {-150, 0}, {280, 56}, 34);
    view->val_PVPLoss = ScreenLayout::BlankText("PVPLoss", winLoss->transform(), {150, 0}, {280, 56}, 34);
    view->WinLoss_Root = winLoss;
    winLoss->SetActive(false);
    // After a defeat, a word to try again where the rewards would be.
    GameObject* advice = Box("Advice", end->transform(), {0, -120}, {1000, 100});
    ScreenLayout::BlankText("AdviceText", advice->transform(), {0, 0}, {1000, 100}, 36)
        ->SetText(OrvCore::OrvLocalization::Get("!!TRY_AGAIN"));
    view->ShowAdviceTween = FadeGroup(advice, steps->transform(), "ShowAdviceTween", true, 0.25f);
    advice->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    auto* standing = end->AddComponent<StandingChangeDisplay>();
    // Three rows show, the player's in the middle.
    GameObject* table = Box("Standings", end->transform(), {0, -420}, {1000, 310});
    // The mask cuts off rows outside the 310 high window. The rows hang on a separate inner
    // object, so that they can run past the window or be moved while the mask stays where it is.
    table->AddComponent<Engine::RectMask2D>();
    GameObject* grid = Box("Rows", table->transform(), {0, 0}, {1000, 310});
    auto* column = grid->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    column->SetSpacing(6);
    standing->standingsGrid = grid->transform();
    standing->standingsPrefab = StandingsRankTeamTile::BuildTemplate(templates->transform());
    // Inside the template, so that each copy fades its own table.
    standing->showStandingsTween = FadeGroup(table, steps->transform(), "ShowStandingsTween", true, 0.25f);
    // Hiding leaves the table active at alpha 0, so the display can keep working with the rows
    // after they have faded.
    standing->hideStandingsTween =
        FadeGroup(table, steps->transform(), "HideStandingsTween", false, 0.25f, 0, false);
    view->standingChangeDisplay = standing;
    Engine::Button* button = ScreenLayout::MakeButton("ButtonContinue", end->transform(), {0, -720}, {420, 140},
                                                      OrvCore::OrvLocalization::Get("!!BUTTON_CONTINUE", "Continue"));
    button->onClick.AddPersistentListener(view, "OnClickContinue");
    // The button is off, so it can be neither seen nor tapped until the view switches it on. The
    // group made for it below then grows it from 0.8 to its full size.
    button->gameObject()->SetActive(false);
    view->continueButton = button;
    view->ShowVictoryButtonsTween =
        PunchScale(button->gameObject(), steps->transform(), "ShowVictoryButtonsTween", 0.8f, 0.25f);
    view->transitionSound = Engine::AudioClip::Named("SFX_Basketball_EndTransition");
    view->showVictorySound = Engine::AudioClip::Named("SFX_Basketball_EndTitle");
    view->showScoreSound = Engine::AudioClip::Named("SFX_Basketball_EndScore");
    view->showRewardsSound = Engine::AudioClip::Named("SFX_Basketball_EndRewards");
    view->scorePunchWinSound = Engine::AudioClip::Named("SFX_Basketball_ScorePunchWin");
    view->scorePunchLoseSound = Engine::AudioClip::Named("SFX_Basketball_ScorePunchLose");
    // This template is switched off itself, besides lying under the sleeping templates object. A
    // copy therefore starts off and has to be switched on, unlike copies of the period views,
    // whose templates are on by themselves.
    end->SetActive(false);
    // Added while the view is off, so that it first fits once its safe area is set.
    view->canvasBounds = end->AddComponent<SetCanvasBounds>();
    view->canvasBounds->SafeAreaRect.Reset(dynamic_cast<Engine::RectTransform*>(end->transform()));
    hud->GameEndPrefab = end;
    // The root wakes last, once each field of the controller has been assigned. Switched on
    // earlier, the controller would start and look for widgets that did not exist yet. The
    // templates keep sleeping, because their own parent object remains off.
    root->SetActive(true);
    return hud;
}
