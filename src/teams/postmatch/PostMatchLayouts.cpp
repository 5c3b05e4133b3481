// The code-built templates of the post-match screens, on the 1080 x 1920 canvas: titles at the
// top, then the stars, the bags, the rewards and the rank XP (victory) or the team's tiles and the
// loss (defeat), and the buttons at the bottom.
#include <string>

#include "content/OrvResourceManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "teams/PostMatchDefeatCharacterTileScript.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using namespace ScreenLayout;

// Runs while the program's statics are set up and ties method names to methods. The builders below
// attach button listeners by these names as text, so renaming a handler means changing the string
// here and at its button. The value itself is never read; it exists so that the lambda runs.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<PostMatchVictoryController>("OnClickExit", &PostMatchVictoryController::OnClickExit);
    Register<PostMatchVictoryController>("OnClickToBase", &PostMatchVictoryController::OnClickToBase);
    Register<PostMatchVictoryController>("OnClickTotalHC", &PostMatchVictoryController::OnClickTotalHC);
    Register<PostMatchVictoryController>("OnClickXP", &PostMatchVictoryController::OnClickXP);
    Register<PostMatchVictoryStarLootScript>("OnClickUnlockButton", &PostMatchVictoryStarLootScript::OnClickUnlockButton);
    Register<PostMatchVictoryStarLootScript>("OnClickDropRates", &PostMatchVictoryStarLootScript::OnClickDropRates);
    Register<PostMatchDefeatController>("OnTapExit", &PostMatchDefeatController::OnTapExit);
    Register<PostMatchDefeatController>("OnTapTryAgain", &PostMatchDefeatController::OnTapTryAgain);
    Register<PostMatchDefeatController>("OnTapManageTeam", &PostMatchDefeatController::OnTapManageTeam);
    return true;
}();

const Engine::Color kPanel(0.12f, 0.14f, 0.2f);
const Engine::Color kTile(0.2f, 0.23f, 0.32f);
const Engine::Color kGold(0.95f, 0.78f, 0.2f);
const Engine::Color kGrey(0.35f, 0.35f, 0.38f);
// The fade-ins of the sequences' steps, in seconds.
constexpr float kFade = 0.25f;
// A show that is meant to be at once, as a tween still (a frame long).
constexpr float kInstant = 0.01f;

// A flight of part to target's pose, played by the group it returns (no input lock), made under
// holderParent.
UITweenController* MoveTo(Engine::GameObject* part, Engine::Transform* target,
                          Engine::Transform* holderParent, const std::string& name, float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenTransform>();
    // The cast gives null when the part has no RectTransform, which would leave the tween without
    // anything to move.
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    // Kept as a reference to the target and not as fixed numbers, so the flight can be built
    // before the target stands in its final place.
    tween->to.Reset(target);
    tween->duration = duration;
    holder->SetActive(true);
    return controller;
}

// Returns its argument so that a part can be made, hidden and stored in one expression.
Engine::GameObject* Hidden(Engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

// A badge off the button's top right corner, clear of the button's text.
StackBubbleSpawner* Badge(Engine::Button* button, Engine::Vector2 buttonSize) {
    // The offset is half the button plus half the badge. On a 400 by 130 button the badge is
    // centred at (220, 85), so its lower left corner just meets the button's upper right corner at
    // (200, 65).
    Engine::GameObject* badge =
        Box("Badge", button->gameObject()->transform(), {buttonSize.x / 2 + 20, buttonSize.y / 2 + 20}, {40, 40});
    return badge->AddComponent<StackBubbleSpawner>();
}

// The won and lost art lie on the same spot, both hidden, and the star's result is shown by
// playing one of the two fades.
Engine::GameObject* BuildStar() {
    Engine::GameObject* root = Box("Star", nullptr, {0, 0}, {160, 120});
    auto* star = root->AddComponent<PostMatchVictoryStarScript>();
    Engine::GameObject* won = Hidden(Box("Won", root->transform(), {0, 0}, {160, 120}));
    Paint(won, kGold);
    Label(won, "\u2605", 80);
    Engine::GameObject* lost = Hidden(Box("Lost", root->transform(), {0, 0}, {160, 120}));
    Paint(lost, kGrey);
    Label(lost, "\u2606", 80);
    star->wonArt.Reset(won);
    star->lostArt.Reset(lost);
    // A 12 high strip under the star: the star's box ends at -60 and the strip runs from -64 to
    // -76.
    star->flashArt.Reset(Hidden(Box("Flash", root->transform(), {0, -70}, {160, 12})));
    Paint(star->flashArt.Get(), kGold);
    // The fades are held by the star's root and not by the art they show, because that art starts
    // switched off.
    star->ShowWinStarTween.Reset(Fade(won, root->transform(), "ShowWinStar", true, kFade, false));
    star->ShowLoseStarTween.Reset(Fade(lost, root->transform(), "ShowLoseStar", true, kFade, false));
    star->ShowRewardFlashTween.Reset(
        Fade(star->flashArt.Get(), root->transform(), "ShowRewardFlash", true, kFade, false));
    root->SetActive(false);
    return root;
}

// The closed and the open bag share one place, and what belongs to one state hangs under that
// state's art: the lock mark goes away with the closed bag, and a reward at rewardAttachPoint is
// seen only with the open one.
Engine::GameObject* BuildBag() {
    Engine::GameObject* root = Box("LootBag", nullptr, {0, 0}, {300, 340});
    auto* bag = root->AddComponent<PostMatchVictoryStarLootScript>();
    Engine::GameObject* closed = Box("Unopened", root->transform(), {0, 60}, {260, 200});
    Paint(closed, kTile, "PM_LootBag_Closed");
    bag->val_UnopenedImage.Reset(closed);
    Engine::GameObject* open = Hidden(Box("Opened", root->transform(), {0, 60}, {260, 200}));
    Paint(open, kPanel, "PM_LootBag_Open");
    bag->val_OpenedImage.Reset(open);
    bag->rewardAttachPoint.Reset(Box("RewardAttach", open->transform(), {0, 0}, {180, 180}));
    Engine::GameObject* locked = Hidden(Box("Locked", closed->transform(), {0, 0}, {200, 60}));
    Label(locked, "LOCKED", 34);
    bag->lockedArt.Reset(locked);
    Engine::TextLabel* cost = nullptr;
    // MakeButton hands back its text label through the last argument. The label starts empty and
    // becomes the price field, so the price is the button's own caption.
    Engine::Button* unlock = MakeButton("UnlockButton", root->transform(), {0, -110}, {280, 100}, "", &cost);
    unlock->onClick.AddPersistentListener(bag, "OnClickUnlockButton");
    unlock->gameObject()->SetActive(false);
    bag->unlockButton.Reset(unlock);
    bag->val_UnlockCost.Reset(cost);
    // The price's currency icon, left of the centred number; drawn once its art has loaded.
    Engine::Image* currencyIcon =
        Paint(Box("CurrencyIcon", unlock->transform(), {-105, 0}, {50, 50}), Engine::Color::white());
    currencyIcon->SetEnabled(false);
    bag->val_UnlockCurrencyIcon.Reset(currencyIcon);
    // The drop rates of a locked bag: an info mark in the bag's top corner, shown by Populate.
    Engine::GameObject* info = Box("DropRatesButton", root->transform(), {120, 140}, {56, 56});
    Paint(info, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Icon_Info");
    auto* dropRates = info->AddComponent<Engine::Button>();
    dropRates->onClick.AddPersistentListener(bag, "OnClickDropRates");
    info->SetActive(false);
    bag->gachaInfoButton.Reset(dropRates);
    // Each star's bag has its own art, the last the richest.
    for (const char* tier : {"Bronze", "Silver", "Gold"}) {
        // Both lists are filled in the same order, so one index picks a matching pair: index 1 is
        // PM_LootBag_Silver_Closed in unopenedImageSprites and PM_LootBag_Silver_Open in
        // openedImageSprites. Reordering the tiers changes which bag gets which art.
        for (auto [list, state] :
             {std::pair{&bag->unopenedImageSprites, "Closed"}, std::pair{&bag->openedImageSprites, "Open"}}) {
            auto sprite = Engine::Sprite::Create(std::string("PM_LootBag_") + tier + "_" + state, {64, 64});
            sprite->colorGiven = true;
            list->push_back(std::move(sprite));
        }
    }
    bag->ShowSetupTween.Reset(Fade(closed, root->transform(), "ShowSetup", true, kFade, false));
    bag->ShowOpenBoxTween.Reset(Fade(open, root->transform(), "ShowOpenBox", true, kFade, false));
    // A locked bag's mark pulses each time it is shown again.
    bag->ShowLockedTween.Reset(Fade(locked, root->transform(), "ShowLocked", true, kFade, false));
    bag->ShowUnlockButtonTween.Reset(
        Fade(unlock->gameObject(), root->transform(), "ShowUnlockButton", true, kFade, false));
    // A fade-out in spite of its name: it takes the closed bag away, on the spot where
    // ShowOpenBoxTween fades the open one in.
    bag->ShowUnlockForOpenTween.Reset(
        Fade(closed, root->transform(), "ShowUnlockForOpen", false, kFade, false));
    root->SetActive(false);
    return root;
}

// The parts fill the 260 height from edge to edge: the header from 130 to 90, the reward from 90
// to -90 and the guaranteed line from -94 to -130. Enlarging one makes it overlap its neighbour.
Engine::GameObject* BuildRewardHolder() {
    Engine::GameObject* root = Box("RewardHolder", nullptr, {0, 0}, {200, 260});
    auto* holder = root->AddComponent<PostMatchRewardHolderScript>();
    Engine::GameObject* header = Box("Header", root->transform(), {0, 110}, {200, 40});
    holder->headerHolder.Reset(header);
    holder->val_RewardHeader.Reset(Label(header, "", 26));
    holder->rewardAttachPoint.Reset(Box("RewardAttach", root->transform(), {0, 0}, {180, 180}));
    Engine::GameObject* guaranteed = Box("Guaranteed", root->transform(), {0, -112}, {200, 36});
    holder->guaranteedHolder.Reset(guaranteed);
    // Made before the item name so that it is drawn beneath the text it highlights.
    holder->guaranteedHighlight.Reset(Hidden(Box("Highlight", guaranteed->transform(), {0, 0}, {200, 36})));
    Paint(holder->guaranteedHighlight.Get(), kGold);
    holder->val_GuaranteedItemName.Reset(Label(Box("OneTime", guaranteed->transform(), {0, 0}, {200, 36}), "", 22));
    // Both tweens show the whole holder and differ only in length, so a caller can play either one
    // and end in the same state.
    holder->RevealTween.Reset(Fade(root, root->transform(), "Reveal", true, kFade, false));
    holder->InstantShowTween.Reset(Fade(root, root->transform(), "InstantShow", true, kInstant, false));
    root->SetActive(false);
    return root;
}

// The summary slots of a screen: one hidden panel with a group per summary, each slot a place of
// its own in its group, and the groups' show and hide tweens.
class SummaryPanel {
public:
    // The tween holder is a child of the panel, so the panel has to be built first. Members are
    // initialised in the order of their declaration, which is why panel_ is declared ahead of
    // tweens_.
    SummaryPanel(Engine::Transform* screen, const char* name)
        : panel_(Hidden(Box(name, screen, {0, 0}, {1000, 1920}))),
          tweens_(Box("Tweens", panel_->transform(), {0, 0}, {10, 10})->transform()) {}
    Engine::GameObject* panel() const { return panel_; }
    // Opens a new group and makes it the one that later slots go into, with the row count back at
    // the top. Groups stand 300 apart from 700 down; the sixth is at -800 and, being 280 high,
    // ends at -940, still inside the panel's lower edge at -960.
    Engine::GameObject* Group(const char* name) {
        group_ = Box(name, panel_->transform(), {0, 700.0f - 300.0f * float(groups_++)}, {1000, 280});
        row_ = 0;
        return group_;
    }
    // Gives the next free row of the current group and uses it up: 105, 35, -35, -105. Four rows
    // of 60 fit the 280 high group; a fifth would be centred at -175, below its edge at -140.
    Engine::Vector2 Next() { return {0, 105.0f - 70.0f * float(row_++)}; }
    // Needs a Group call before it, since group_ is null until then; the same holds for Logo and
    // Point.
    Engine::TextLabel* Text(const char* name) {
        return BlankText(name, group_->transform(), Next(), {900, 60}, 30);
    }
    Engine::Image* Logo(const char* name) { return ArtImage(name, group_->transform(), Next(), {60, 60}); }
    Engine::GameObject* Point(const char* name) { return Box(name, group_->transform(), Next(), {60, 60}); }
    // With show false the tween fades the group out. The last argument given to Fade is the
    // opposite of show.
    UITweenController* Show(Engine::GameObject* group, const char* name, bool show = true) {
        return Fade(group, tweens_, name, show, kFade, !show);
    }

private:
    Engine::GameObject* panel_;
    Engine::Transform* tweens_;
    Engine::GameObject* group_ = nullptr;
    int groups_ = 0, row_ = 0;
};

// The order of the calls is the layout: each slot lands in the group opened last before it and
// takes the next row there. Moving a line moves its slot, and a slot placed after the wrong Group
// call would show with the wrong summary.
void BuildVictorySummary(Engine::Transform* screen) {
    SummaryPanel p(screen, "SummaryVictory");
    auto* s = p.panel()->AddComponent<PostMatchSummaryVictory>();
    Engine::GameObject* road = p.Group("Road");
    s->roadVictorySpeechBubble.Reset(p.Text("SpeechBubble"));
    s->roadVictoryNames.Reset(p.Text("Names"));
    s->roadVictoryTaglines.Reset(p.Text("Taglines"));
    Engine::GameObject* vsOpp = p.Group("VersusOpponent");
    s->vsVictorySSOppName.Reset(p.Text("OppName"));
    s->vsVictorySSOppNoteriety.Reset(p.Text("OppNotoriety"));
    Engine::GameObject* vsNext = p.Group("VersusNext");
    s->vsVictorySSWinStreak.Reset(p.Text("WinStreak"));
    s->vsVictorySSNoteriety.Reset(p.Text("Notoriety"));
    s->vsVictorySSFame.Reset(p.Text("Fame"));
    Engine::GameObject* blitz = p.Group("Blitz");
    s->blitzVictoryNextUpName.Reset(p.Text("NextUpName"));
    s->blitzVictoryNextUpTagline.Reset(p.Text("NextUpTagline"));
    s->blitzVictoryNextFightNumber.Reset(p.Text("NextFightNumber"));
    // A bare place without art or text of its own, where the prize's tile can be made.
    s->nextBlitzPrizeSpawnPoint.Reset(p.Point("NextPrize"));
    Engine::GameObject* feudOpp = p.Group("FeudOpponent");
    s->feudOppName.Reset(p.Text("OppName"));
    s->feudOppFactionLogo.Reset(p.Logo("OppLogo"));
    s->feudOppWarScore.Reset(p.Text("OppWarScore"));
    Engine::GameObject* feudAlly = p.Group("FeudAlly");
    s->feudAllyName.Reset(p.Text("AllyName"));
    s->feudAllyFactionLogo.Reset(p.Logo("AllyLogo"));
    s->feudAllyWarScore.Reset(p.Text("AllyWarScore"));
    s->summaryRoadShowTween.Reset(p.Show(road, "RoadShow"));
    s->summaryVSOppInfoShowTween.Reset(p.Show(vsOpp, "VSOppInfoShow"));
    // The two opponent groups, versus and feud, get a hide tween besides their show tween, so that
    // they can make way for what follows. The other groups are only ever faded in.
    s->summaryVSOppInfoHideTween.Reset(p.Show(vsOpp, "VSOppInfoHide", false));
    s->summaryVSNextInfoShowTween.Reset(p.Show(vsNext, "VSNextInfoShow"));
    s->summaryBlitzShowTween.Reset(p.Show(blitz, "BlitzShow"));
    s->summaryFeudOppInfoShowTween.Reset(p.Show(feudOpp, "FeudOppInfoShow"));
    s->summaryFeudOppInfoHideTween.Reset(p.Show(feudOpp, "FeudOppInfoHide", false));
    s->summaryFeudAllyInfoShowTween.Reset(p.Show(feudAlly, "FeudAllyInfoShow"));
}

// Works like BuildVictorySummary, with five groups and no hide tweens. The Feud group uses all
// four rows a group has room for.
void BuildDefeatSummary(Engine::Transform* screen) {
    SummaryPanel p(screen, "SummaryDefeat");
    auto* s = p.panel()->AddComponent<PostMatchSummaryDefeat>();
    Engine::GameObject* road = p.Group("Road");
    s->roadDefeatSpeechBubble.Reset(p.Text("SpeechBubble"));
    s->healthPackCounter.Reset(p.Text("HealthPacks"));
    s->quoteTip.Reset(p.Text("QuoteTip"));
    Engine::GameObject* vs = p.Group("Versus");
    s->vsDefeatOppName.Reset(p.Text("OppName"));
    s->vsDefeatNotorietyLoss.Reset(p.Text("NotorietyLoss"));
    s->vsDefeatNotoriety.Reset(p.Text("Notoriety"));
    Engine::GameObject* blitz = p.Group("Blitz");
    s->blitzDefeatRewardName.Reset(p.Text("RewardName"));
    s->blitzDefeatRewardSpawnPoint.Reset(p.Point("Reward"));
    // The feud's sides show with or without the war scores, which have a group of their own.
    Engine::GameObject* feud = p.Group("Feud");
    s->feudAllyNameDefeat.Reset(p.Text("AllyName"));
    s->feudAllyFactionLogoDefeat.Reset(p.Logo("AllyLogo"));
    s->feudOppNameDefeat.Reset(p.Text("OppName"));
    s->feudOppFactionLogoDefeat.Reset(p.Logo("OppLogo"));
    Engine::GameObject* score = p.Group("FeudWarScore");
    s->feudDefeatWarScoreDelta.Reset(p.Text("WarScoreDelta"));
    s->feudDefeatWarScore.Reset(p.Text("WarScore"));
    s->feudOppDefeatWarScore.Reset(p.Text("OppWarScore"));
    s->defeatRoadShowTween.Reset(p.Show(road, "RoadShow"));
    s->defeatVSShowTween.Reset(p.Show(vs, "VSShow"));
    s->defeatBlitzShowTween.Reset(p.Show(blitz, "BlitzShow"));
    // Shows the score group only. The names and logos come from the tween below, so a feud with
    // war scores needs both and one without needs just the second.
    s->defeatFeudShowTween.Reset(p.Show(score, "FeudShow"));
    s->defeatFeudShowNoWarScoreTween.Reset(p.Show(feud, "FeudShowNoWarScore"));
}

// Fields are filled from top to bottom and the tweens near the end read several of them back, such
// as guaranteedAttachPoint and val_XP. A part therefore has to be built before the tween that uses
// it.
Engine::GameObject* BuildVictory() {
    Engine::GameObject* root = ScreenRoot("battle_postmatch_victory", 10);
    Engine::Image* background = Paint(Fill("Background", root->transform()), kPanel, "BG_PostMatchVictory");
    auto* screen = root->AddComponent<PostMatchVictoryController>();
    screen->ODLBackground.Reset(background);
    screen->NoTitleBarTrigger = true;
    Engine::Transform* at = root->transform();
    screen->val_NodeTitle.Reset(BlankText("NodeTitle", at, {0, 860}, {1000, 70}, 48));
    screen->val_NodeSubTitle.Reset(BlankText("NodeSubTitle", at, {0, 790}, {1000, 56}, 34));
    Engine::GameObject* victory = Box("Victory", at, {0, 690}, {800, 100});
    KeyLabel(victory, "!!ENDMATCH_VICTORY", 72);
    screen->victory_Root.Reset(victory);
    // The anchors stand at -220, 0 and 220; stars 160 wide leave 60 between them.
    for (int i = 0; i < 3; ++i) {
        screen->star_AttachPoints.emplace_back(Box("StarAnchor" + std::to_string(i), at, {float(i - 1) * 220, 540}, {160, 120}));
    }
    Engine::GameObject* bags = Box("Bags", at, {0, 250}, {1000, 360});
    screen->bags_Root.Reset(bags);
    // At -330, 0 and 330 the 300 wide bags leave 30 between them and end at 480, inside the 1000
    // wide holder. The anchors are its children, so ShowLootBagsTween fades all three at once.
    for (int i = 0; i < 3; ++i) {
        screen->starLoot_AttachPoints.emplace_back(
            Box("BagAnchor" + std::to_string(i), bags->transform(), {float(i - 1) * 330, 0}, {300, 340}));
    }
    Engine::GameObject* rewards = Box("Rewards", at, {0, -170}, {1040, 420});
    screen->rewards_Root.Reset(rewards);
    Engine::GameObject* standard = Box("StandardRewards", rewards->transform(), {0, 0}, {1040, 420});
    screen->standardRewards_Root.Reset(standard);
    screen->reward_Grid.Reset(Box("RewardGrid", standard->transform(), {0, 60}, {1040, 260}));
    // Placed on the screen itself and not under rewards_Root, so the featured reward can be shown
    // and moved on its own, apart from the fade of the other rewards.
    screen->guaranteedAttachPoint.Reset(Box("GuaranteedAttach", at, {0, 100}, {200, 260}));
    // Where the featured reward flies to: the sequence puts it on the grid's first holder.
    screen->guaranteedMoveTarget.Reset(Box("GuaranteedMoveTarget", at, {0, 100}, {200, 260}));
    screen->val_Rank.Reset(KeyLabel(Box("Rank", standard->transform(), {-330, -140}, {300, 56}), "", 34));
    // The rank's progress: a bar filled from the left over a dim track.
    Engine::GameObject* xpTrack = Box("XPTrack", standard->transform(), {0, -140}, {300, 40});
    Paint(xpTrack, kPanel);
    Engine::Image* xpFill = Paint(Fill("XPFill", xpTrack->transform()), kGold, "PM_XPFill");
    // Drawn as a horizontally filled image: the rectangle keeps the track's size and the progress
    // is the share of it that is drawn.
    xpFill->type = Engine::Image::Type::Filled;
    xpFill->fillMethod = Engine::Image::FillMethod::Horizontal;
    xpFill->raycastTarget = false;
    screen->val_XPFill.Reset(xpFill);
    // The XP gained and the gem total explain themselves when tapped.
    Engine::GameObject* xpInfo = Box("XPInfo", standard->transform(), {330, -140}, {300, 56});
    Paint(xpInfo, kPanel);
    // The whole box takes the tap, and the same box is kept as the root for the tip that explains
    // it.
    xpInfo->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickXP");
    screen->val_XP.Reset(Label(Fill("XP", xpInfo->transform()), "", 34));
    screen->toolTipRoot.Reset(xpInfo);
    // Has the same place and size as the standard rewards and starts hidden, so the screen is
    // meant to show one or the other. Both lie under rewards_Root, whose fade serves either.
    screen->warscoreRewards_Root.Reset(Hidden(Box("WarScoreRewards", rewards->transform(), {0, 0}, {1040, 420})));
    Engine::GameObject* storage = Hidden(Box("StorageFull", at, {0, -440}, {1000, 60}));
    screen->storageFull_Root.Reset(storage);
    screen->val_StorageFull.Reset(Label(storage, "", 30));
    Engine::GameObject* counters = Hidden(Box("CurrencyCounters", at, {380, 920}, {300, 60}));
    screen->CurrencyCounterTopBar.Reset(counters);
    // Hidden inside a holder that is hidden as well, so both have to be switched on before the gem
    // total is seen.
    Engine::GameObject* hc = Hidden(Box("CurrencyHC", counters->transform(), {0, 0}, {300, 60}));
    Paint(hc, kPanel);
    hc->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickTotalHC");
    screen->CurrencyCounterHC.Reset(hc);
    screen->val_CurrencyHC.Reset(Label(hc, "", 30));
    screen->TotalHCTipTarget.Reset(hc);
    Engine::GameObject* buttons = Box("Buttons", at, {0, -720}, {1000, 160});
    screen->buttons_Root.Reset(buttons);
    // The text says continue, yet the handler is OnClickExit. At 240 and -240 the two 400 wide
    // buttons leave 80 between them, enough for the 40 wide badge at the left button's corner.
    Engine::Button* next =
        KeyButton("ContinueButton", buttons->transform(), {240, 0}, {400, 130}, "!!BUTTON_CONTINUE", screen, "OnClickExit");
    screen->ContinueButtonStackSpawner.Reset(Badge(next, {400, 130}));
    // The button has a holder of its own, so it can be switched on and off apart from the continue
    // button.
    Engine::GameObject* toBase = Box("ToBase", buttons->transform(), {-240, 0}, {400, 130});
    screen->toBaseButton_Root.Reset(toBase);
    Engine::Button* home =
        KeyButton("ToBaseButton", toBase->transform(), {0, 0}, {400, 130}, "!!TO_BASE", screen, "OnClickToBase");
    screen->ToBaseButtonStackSpawner.Reset(Badge(home, {400, 130}));
    // One small holder keeps the screen's tweens apart from the parts they fade, so switching a
    // part off doesn't switch off the tween that is to show it.
    Engine::GameObject* tweens = Box("Tweens", at, {0, 0}, {10, 10});
    screen->ShowBackgroundTween.Reset(Fade(background->gameObject(), tweens->transform(), "ShowBackground", true, kFade, false));
    screen->ShowVictoryTween.Reset(Fade(victory, tweens->transform(), "ShowVictory", true, kFade, false));
    screen->ShowLootBagsTween.Reset(Fade(bags, tweens->transform(), "ShowLootBags", true, kFade, false));
    screen->ShowGuaranteedTween.Reset(
        Fade(screen->guaranteedAttachPoint.Get(), tweens->transform(), "ShowGuaranteed", true, kFade, false));
    screen->MoveGuaranteedTween.Reset(MoveTo(screen->guaranteedAttachPoint.Get(),
                                             screen->guaranteedMoveTarget->transform(), tweens->transform(),
                                             "MoveGuaranteed", 0.2f));
    screen->ShowRewardsTween.Reset(Fade(rewards, tweens->transform(), "ShowRewards", true, kFade, false));
    // Fades the XP number only; its box belongs to the standard rewards and comes in with them.
    screen->RevealXPTween.Reset(Fade(screen->val_XP->gameObject(), tweens->transform(), "RevealXP", true, kFade, false));
    screen->ShowButtonsTween.Reset(Fade(buttons, tweens->transform(), "ShowButtons", true, kFade, false));
    screen->XPSound = Engine::AudioClip::Named("UI_PostMatch_XP");
    screen->XPLightSound = Engine::AudioClip::Named("UI_PostMatch_XPLight");
    // Built last so that the summary panel is drawn over the rest of the screen.
    BuildVictorySummary(at);
    return root;
}

// One tile per team member, made by PopulateCharacters from this template. The tile as a whole is
// the button.
Engine::GameObject* BuildDefeatCharacter() {
    Engine::GameObject* root = Box("DefeatCharacter", nullptr, {0, 0}, {280, 200});
    Paint(root, kTile);
    auto* tile = root->AddComponent<PostMatchDefeatCharacterTileScript>();
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClick");
    // The portrait and the class icon lie under the texts, which are drawn after them.
    tile->val_CharacterPortrait.Reset(Paint(Fill("Portrait", root->transform()), kTile, "PortraitBig"));
    tile->classIcon.Reset(
        Paint(Box("ClassIcon", root->transform(), {-110, 70}, {40, 40}), kPanel, "ClassIcon"));
    tile->val_ProgressHeader.Reset(BlankText("Level", root->transform(), {0, 60}, {260, 50}, 32));
    tile->val_Progress.Reset(BlankText("Progress", root->transform(), {0, -10}, {260, 50}, 28));
    Engine::GameObject* bar = Box("XPBar", root->transform(), {0, -70}, {240, 20});
    Paint(bar, kPanel);
    // Starts as wide as the bar, 240, which stands for full progress. It is a plain box handed
    // over as val_Slider, unlike the victory screen's filled image.
    Engine::GameObject* fill = Box("XPFill", bar->transform(), {0, 0}, {240, 20});
    Paint(fill, Engine::Color(0.3f, 0.7f, 0.95f));
    tile->val_Slider.Reset(fill);
    // Fades the whole tile. DefeatSequence plays this tween tile by tile, which makes the team
    // appear in turn.
    tile->RevealDefeatTween.Reset(Fade(root, root->transform(), "RevealDefeat", true, kFade, false));
    Engine::GameObject* highlight = Hidden(Box("PortraitHighlight", root->transform(), {0, 0}, {280, 200}));
    tile->portraitHighlight.Reset(highlight->AddComponent<Engine::ParticleEffect>());
    root->SetActive(false);
    return root;
}

// Icon, name and amount stand side by side within the 300 width: -143 to -87, -85 to 45 and 55 to
// 145. PopulatePVPStatLoss sets the tiles 320 apart, which leaves 20 between them.
Engine::GameObject* BuildStatLoss() {
    Engine::GameObject* root = Box("StatLoss", nullptr, {0, 0}, {300, 80});
    auto* tile = root->AddComponent<PostMatchDefeatStatLossTileScript>();
    Engine::Image* icon = Paint(Box("Icon", root->transform(), {-115, 0}, {56, 56}), Engine::Color::white());
    // Off until the currency's art has been loaded, so that no white square shows in its place.
    icon->SetEnabled(false);
    tile->val_StatLossIcon.Reset(icon);
    tile->val_StatLossName.Reset(BlankText("Name", root->transform(), {-20, 0}, {130, 60}, 28));
    tile->val_StatLossQty.Reset(BlankText("Qty", root->transform(), {100, 0}, {90, 60}, 28));
    root->SetActive(false);
    return root;
}

Engine::GameObject* BuildDefeat() {
    Engine::GameObject* root = ScreenRoot("battle_postmatch_defeat", 10);
    Engine::Image* background = Paint(Fill("Background", root->transform()), kPanel, "BG_PostMatchDefeat");
    auto* screen = root->AddComponent<PostMatchDefeatController>();
    screen->ODLBackground.Reset(background);
    screen->NoTitleBarTrigger = true;
    Engine::Transform* at = root->transform();
    screen->val_NodeTitle.Reset(BlankText("NodeTitle", at, {0, 860}, {1000, 70}, 48));
    screen->val_NodeSubTitle.Reset(BlankText("NodeSubTitle", at, {0, 790}, {1000, 56}, 34));
    screen->val_DefeatTitle.Reset(BlankText("DefeatTitle", at, {0, 660}, {900, 100}, 72));
    screen->val_DefeatMessage.Reset(BlankText("DefeatMessage", at, {0, 540}, {900, 120}, 34));
    screen->character_Grid.Reset(Box("CharacterGrid", at, {0, 280}, {1000, 220}));
    screen->val_StatLossTitle.Reset(BlankText("StatLossTitle", at, {0, 80}, {900, 60}, 36));
    screen->statLoss_Grid.Reset(Box("StatLossGrid", at, {0, -40}, {1000, 120}));
    // Covers much of the area of the stat loss grid above. The two don't collide because
    // DefeatSequence fills one for FF and the other for PVP, never both.
    screen->warscoreRewards_Root.Reset(Box("WarScoreRewards", at, {0, -200}, {1000, 520}));
    Engine::GameObject* buttons = Box("Buttons", at, {0, -720}, {1040, 160});
    screen->buttons_Root.Reset(buttons);
    // The three buttons are 320 wide at -350, 0 and 350, which leaves 30 between them and puts the
    // outer edges at 510, just inside the holder's 520. The handler names have to match those
    // registered at the top.
    KeyButton("ExitButton", buttons->transform(), {-350, 0}, {320, 130}, "!!BUTTON_EXIT", screen, "OnTapExit");
    KeyButton("TryAgainButton", buttons->transform(), {0, 0}, {320, 130}, "!!TRY_AGAIN", screen, "OnTapTryAgain");
    KeyButton("ManageTeamButton", buttons->transform(), {350, 0}, {320, 130}, "!!MANAGE_TEAM", screen,
              "OnTapManageTeam");
    Engine::GameObject* tweens = Box("Tweens", at, {0, 0}, {10, 10});
    screen->ShowBackgroundTween.Reset(Fade(background->gameObject(), tweens->transform(), "ShowBackground", true, kFade, false));
    // Fades the large defeat title. The node's title and subtitle have no tween of their own.
    screen->ShowNodeInfoTween.Reset(
        Fade(screen->val_DefeatTitle->gameObject(), tweens->transform(), "ShowNodeInfo", true, kFade, false));
    screen->ShowCharactersTween.Reset(
        Fade(screen->character_Grid.Get(), tweens->transform(), "ShowCharacters", true, kFade, false));
    screen->ShowStatLossTween.Reset(Fade(screen->statLoss_Grid.Get(), tweens->transform(), "ShowStatLoss", true, kFade, false));
    screen->ShowWarScoreRewardsTween.Reset(
        Fade(screen->warscoreRewards_Root.Get(), tweens->transform(), "ShowWarScoreRewards", true, kFade, false));
    screen->ShowButtonsTween.Reset(Fade(buttons, tweens->transform(), "ShowButtons", true, kFade, false));
    BuildDefeatSummary(at);
    return root;
}

// The first registration of a path stays, so a repeated call changes nothing. The builder is
// handed over as a function, not as a finished object.
void RegisterOne(const char* path, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
}

} // namespace

// The star, bag and reward holder have paths of their own because they are made as separate
// copies, while the screen is also entered under PREFAB_NAME so that it can be pushed by name.
// try_emplace leaves an entry that is already there.
void PostMatchVictoryController::RegisterTemplate() {
    RegisterOne(kTemplatePath, BuildVictory);
    RegisterOne(kStarTemplatePath, BuildStar);
    RegisterOne(kBagTemplatePath, BuildBag);
    RegisterOne(kRewardTemplatePath, BuildRewardHolder);
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// PopulateCharacters and PopulatePVPStatLoss load their tiles by the two part paths. Without this
// registration the template might not be found, and both then return without making a tile.
void PostMatchDefeatController::RegisterTemplate() {
    RegisterOne(kTemplatePath, BuildDefeat);
    RegisterOne(kCharacterTemplatePath, BuildDefeatCharacter);
    RegisterOne(kStatLossTemplatePath, BuildStatLoss);
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

namespace PostMatchScreens {

// Has to run before one of these screens is pushed or its tiles are loaded.
void RegisterTemplates() {
    PostMatchVictoryController::RegisterTemplate();
    PostMatchDefeatController::RegisterTemplate();
    PostMatchWarScoreRewardsScript::RegisterTemplates();
}

// Without an image or a resource manager nothing is loaded, and the plain panel colour painted by
// the builders stays as the background.
void LoadBackground(const Engine::Ref<Engine::Image>& image, const char* path) {
    if (image && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true,
                                                                                 {}, 0.25f);
    }
}

// An unset tween is passed over, so the sequences can play optional steps without testing each
// one.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

// Takes the reference by value so that the coroutine keeps its own copy; a reference parameter
// could dangle once the routine is suspended. It is tested again each frame, so a tween that is
// gone ends the wait.
Engine::Routine WhilePlaying(Engine::Ref<UITweenController> tween) {
    while (tween && tween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
}

// Centres the visible children around the row's middle, step apart. Call it after the children
// have been made and switched on, since one shown later gets no place.
void LayOutRow(Engine::Transform* row, float step) {
    if (!row) {
        return;
    }
    std::vector<Engine::RectTransform*> shown;
    for (int i = 0; i < row->childCount(); ++i) {
        Engine::GameObject* child = row->GetChild(i)->gameObject();
        // Hidden children are left out of the count as well as the placing, so the visible ones
        // close up and stay centred.
        if (auto* rect = child->GetComponent<Engine::RectTransform>(); rect && child->activeSelf()) {
            shown.push_back(rect);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Three children with a step of 300 land at -300, 0 and 300; two with 320 at -160 and 160;
        // a single one at 0. The height is set to 0, whatever it was. For an empty row the loop
        // doesn't run, so size() - 1 is never taken from zero.
        shown[i]->SetAnchoredPosition({(float(i) - float(shown.size() - 1) / 2.0f) * step, 0.0f});
    }
}

} // namespace PostMatchScreens
