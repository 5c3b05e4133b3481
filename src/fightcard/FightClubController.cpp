/*
 * Builds and runs one lineup screen that serves two modes, a fight card and a faction feud, by
 * showing one group of objects and hiding the other. PushRoutine clears the state of the last
 * opening, picks the mode and sets up the buckets; PopulateBlades then draws the lineup onto one
 * tile per slot, and UpdateBuckets adds up talent from those tiles and redraws tier, rewards and
 * buttons. PlaceInLineup carries changes the other way, into the card's loadout or the feud's
 * teams, and OnFocus reads them back when the screen is on top again. Joining runs from
 * OnClickJoin through head count, healing and confirmation popups to AfterJoin. Leaving runs
 * through OnClickLeave to OnConfirmLeaveClose, which also serves a menu change left waiting in
 * function-local statics shared by all instances.
 */
#include "fightcard/FightClubController.h"

#include <algorithm>
#include <utility>

#include "campaign/screens/LootInfoController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/HSVColorUtility.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubModalsScript.h"
#include "fightcard/FightClubResultsScript.h"
#include "fightcard/FightClubRulesScript.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "social/ChatScreen.h"
#include "ui/UIAssets.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// The team screens' heal prices; none without them.
int PacksForFullHeal(CharacterItem& character) {
    // The pointer is tested after EnsureInstalled, and a hook that is still missing counts as a
    // price of 0. OpenHealthAllModal takes zero packs and zero cash as nothing to heal and goes on
    // to the join confirmation.
    FightCardFeatureHooks::EnsureInstalled();
    return FightCardFeatureHooks::packsForFullHeal ? FightCardFeatureHooks::packsForFullHeal(character) : 0;
}
// The second argument is the number of packs put towards this one character, which in a whole
// lineup's heal can be less than the player holds; see PlanLineupHeal.
int HardCurrencyForFullHeal(CharacterItem& character, int owned) {
    FightCardFeatureHooks::EnsureInstalled();
    return FightCardFeatureHooks::hardCurrencyForFullHeal ? FightCardFeatureHooks::hardCurrencyForFullHeal(character, owned)
                                                         : 0;
}

// The lambda runs once during static initialisation, so the names are known before any button is
// tapped. They are the same strings that BuildFightClub hands to KeyButton: a handler renamed here
// must be renamed there too, since the compiler cannot check the match.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FightClubController>("OnClickJoin", &FightClubController::OnClickJoin);
    Register<FightClubController>("OnClickAutofill", &FightClubController::OnClickAutofill);
    Register<FightClubController>("OnClickQuit", &FightClubController::OnClickQuit);
    Register<FightClubController>("OnClickContinue", &FightClubController::OnClickContinue);
    Register<FightClubController>("OnClickViewRewards", &FightClubController::OnClickViewRewards);
    Register<FightClubController>("Back", &FightClubController::Back);
    Register<FightClubController>("OnClickHelp", &FightClubController::OnClickHelp);
    Register<FightClubController>("OnClickTicketHelp", &FightClubController::OnClickTicketHelp);
    Register<FightClubController>("OnSimEventClicked", &FightClubController::OnSimEventClicked);
    Register<FightClubController>("OnClickSave", &FightClubController::OnClickSave);
    Register<FightClubController>("OnClickSelect", &FightClubController::OnClickSelect);
    Register<FightClubController>("OnClickHelpFeud", &FightClubController::OnClickHelpFeud);
    Register<FightClubController>("OnClickFeudHelp", &FightClubController::OnClickFeudHelp);
    return true;
}();

std::string Upper(const std::string& text) { return Engine::Unicode::ToUpper(text); }

// The text comes in by value, so the replacement works on a copy and the caller's string keeps its
// placeholder.
std::string Replace(std::string text, std::string_view what, std::string_view with) {
    Engine::ReplaceAll(text, what, with);
    return text;
}

// The player's own character of the same row, else of the same superstar group.
std::shared_ptr<CharacterItem> OwnedInstance(const QFResourceData& resources, const CharacterItem& shown) {
    // The exact id is searched through the whole list before groups are looked at. In one merged
    // loop, an earlier character of the same group would win over the exact row standing later in
    // the list.
    for (const auto& c : resources.Characters) {
        if (c && c->ID == shown.ID) {
            return c;
        }
    }
    // An empty group id matches nothing here, otherwise two unrelated characters without a group
    // would count as the same superstar. With no match in either pass the result is null, and
    // callers empty the tile.
    for (const auto& c : resources.Characters) {
        if (c && !shown.SSGroupID.empty() && c->SSGroupID == shown.SSGroupID) {
            return c;
        }
    }
    return nullptr;
}

std::string LeagueOf(const FightCard* card) { return card && card->League ? card->League->ID() : std::string(); }

// Gates that are not ready read as off, so OnClickJoin then skips the healing step and goes
// straight to the confirmation.
bool HealthGate() { return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on); }

// Stat 0 is taken as the full HP. An injured character counts even when its HP is full, so both
// tests are needed.
bool NeedsHealing(CharacterItem& c) { return c.CalculateCurrentHP() < c.GetStat(0) || c.CalculateIsInjured(); }

// The title is a localisation key and is looked up here, while the body must arrive already
// localised, because callers fill numbers into it first. Without a popup controller the message is
// dropped.
void Message(const char* title, const std::string& body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(OrvCore::OrvLocalization::Get(title), body);
    }
}

// Everything sits between the top menu's bar (above y 720) and the bottom one (below y -800),
// which stay over this screen; the title strip (y 600 to 720) brings its own back button, so
// help and rewards sit at the bottom.
Engine::GameObject* BuildFightClub() {
    using namespace ScreenLayout;
    // One builder serves both prefab names, as RegisterTemplate maps them to the same template
    // path. The layout therefore holds the objects of both modes, and the opening decides which
    // group is shown.
    Engine::GameObject* root = ScreenRoot(FightClubController::PREFAB_NAME, 10);
    Engine::Image* background = Paint(Fill("Background", root->transform()), Engine::Color(0.08f, 0.06f, 0.16f));
    // The component is added before its children are made, because every button below takes it as
    // the target of its named method and most objects are stored straight into its fields.
    auto* screen = root->AddComponent<FightClubController>();
    screen->backgroundImages.emplace_back(background);
    Engine::Transform* at = root->transform();
    // The card's art faintly behind the tier's name, in colour on the left and greyed on the right.
    Engine::GameObject* logo = Box("Logo", at, {-180, 555}, {340, 90});
    screen->logoImage.Reset(Paint(logo, Engine::Color(1, 1, 1, 0.35f)));
    // Both logos start hidden and stay so until ShowLogoArt has a name to load, so no blank
    // rectangle is seen on a card without art.
    logo->SetActive(false);
    Engine::GameObject* greyLogo = Box("DesaturatedLogo", at, {180, 555}, {340, 90});
    screen->desaturatedLogoImage.Reset(Paint(greyLogo, Engine::Color(1, 1, 1, 0.35f)));
    greyLogo->SetActive(false);
    // The decorative pictures do not take part in hit tests, so they cannot swallow taps meant for
    // buttons they overlap.
    screen->logoImage->raycastTarget = false;
    screen->desaturatedLogoImage->raycastTarget = false;
    // The card's banner across the top, behind the tier and the rewards.
    screen->bannerImage.Reset(Paint(Box("Banner", at, {0, 555}, {1040, 110}), Engine::Color(1, 1, 1, 0.5f)));
    screen->bannerImage->raycastTarget = false;
    // Index 1 moves the banner back to just above the background, under the two logos that were
    // created before it. Left in creation order, it would be drawn over them.
    screen->bannerImage->transform()->SetSiblingIndex(1);
    // What only a card shows (its timer, tier, rewards, talent bar, plays, join and simulation,
    // help and rewards buttons): a feud's lineup shows its own in their places.
    Engine::GameObject* cardOnly = Box("CardGroup", at, {0, 0}, {1080, 1920});
    // The group is as large as the design area and centred on it, so positions inside it read the
    // same as positions on the root. The feud group below is set up the same way, which lets the
    // two share places.
    screen->cardGroup.Reset(cardOnly);
    Engine::Transform* card = cardOnly->transform();
    // The header stands clear of the title strip above y 600.
    screen->val_Timer.Reset(BlankText("Timer", card, {400, 410}, {240, 30}, 24));
    screen->val_TierName.Reset(BlankText("TierName", card, {0, 570}, {700, 50}, 40));
    // The tier's reward on the left, the next tier's on the right.
    Engine::GameObject* current = Box("CurrentReward", card, {-460, 555}, {140, 90});
    // Each holds one item tile, fitted to it, with its number below the icon.
    screen->currentRewardParent.Reset(Box("Tiles", current->transform(), {0, -9}, {140, 72})->transform());
    Engine::GameObject* next = Box("NextReward", card, {460, 555}, {140, 90});
    screen->nextRewardParent.Reset(Box("Tiles", next->transform(), {0, -9}, {140, 72})->transform());
    Engine::GameObject* nextLabel = Box("NextRewardLabel", next->transform(), {0, 36}, {140, 18});
    KeyLabel(nextLabel, "!!FC_NEXT_REWARD", 20);
    screen->nextRewardLabel.Reset(nextLabel);
    // The talent bar under the header, from the row's least talent to its most: a card's tier
    // row, a feud's multiplier row.
    Engine::GameObject* bar = Box("TalentBar", at, {0, 528}, {560, 30});
    // Made on the root rather than in the card group, like the total talent, head count, status,
    // auto-fill and back button: both modes use these, so hiding the card group must not take them
    // away.
    screen->talentBar.Reset(bar);
    Engine::GameObject* track = Box("ProgressTrack", bar->transform(), {0, 0}, {540, 12});
    Paint(track, Engine::Color(0.2f, 0.2f, 0.3f));
    Engine::Image* fill = Paint(Fill("ProgressFill", track->transform()), Engine::Color(0.95f, 0.75f, 0.2f));
    // The fill amount only cuts the picture when its type is Filled. It starts at 0 and is moved
    // by ShowTalentProgress.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    screen->progressFill.Reset(fill);
    screen->accentImages.emplace_back(fill);
    // The two limits stand at the ends of the 540 wide track, x -270 and 270. ShowTalentProgress
    // reads their positions instead of fixed numbers, so the track can be resized by moving them.
    screen->leftLimitMarker.Reset(dynamic_cast<Engine::RectTransform*>(Box("LeftLimit", bar->transform(), {-270, 0}, {2, 12})->transform()));
    screen->rightLimitMarker.Reset(dynamic_cast<Engine::RectTransform*>(Box("RightLimit", bar->transform(), {270, 0}, {2, 12})->transform()));
    // The marker of the lineup's talent: red, to stand out from the gold fill it rides over.
    Engine::GameObject* marker = Box("TalentMarker", bar->transform(), {-270, 0}, {10, 26});
    Paint(marker, Engine::Color(0.9f, 0.25f, 0.2f));
    screen->talentMarker.Reset(dynamic_cast<Engine::RectTransform*>(marker->transform()));
    screen->val_MinTalent.Reset(BlankText("MinTalent", card, {-380, 490}, {200, 44}, 28));
    screen->val_TotalTalent.Reset(BlankText("TotalTalent", at, {0, 490}, {400, 50}, 34));
    screen->val_MaxTalent.Reset(BlankText("MaxTalent", card, {380, 490}, {200, 44}, 28));
    screen->val_NextTier.Reset(BlankText("NextTier", card, {0, 448}, {520, 40}, 26));
    screen->val_HeadCount.Reset(BlankText("HeadCount", at, {-380, 448}, {200, 40}, 26));
    // The three buckets drawn smaller, so that the rows under them and the join row end above the
    // chat strip (y -620).
    const float rows[FightClubLineup::kBuckets] = {280, 25, -230};
    // Containers, names, bonus lines and grids share the bucket index b, which is also the index
    // into mBucketData.buckets. The three arrays of places and the data must keep the same order.
    for (std::size_t b = 0; b < FightClubLineup::kBuckets; ++b) {
        Engine::GameObject* bucket = Box("Bucket", at, {0, rows[b]}, {1040, 330});
        // At 0.76 a 330 high bucket takes about 251 units, which fits the 255 between rows. The
        // lowest one ends near y -355, just above the status line whose top is at -365; a larger
        // scale would make them overlap.
        bucket->transform()->SetLocalScale({0.76f, 0.76f, 1.0f});
        screen->bucketContainers[b].Reset(dynamic_cast<Engine::RectTransform*>(bucket->transform()));
        Engine::Transform* in = bucket->transform();
        screen->bucketNameTexts[b].Reset(BlankText("BucketName", in, {0, 140}, {500, 40}, 30));
        // Names and rules are gathered in the accent lists, so PushRoutine can recolour them from
        // the card's row without knowing the layout.
        screen->accentTexts.emplace_back(screen->bucketNameTexts[b]);
        // A rule under the bucket's name in the card's accent.
        Engine::Image* rule =
            Paint(Box("NameRule", in, {0, 122}, {500, 3}), Engine::Color(0.95f, 0.75f, 0.2f));
        rule->raycastTarget = false;
        screen->accentImages.emplace_back(rule);
        Engine::GameObject* bonus = Box("FillBonusGroup", in, {0, 112}, {900, 28});
        screen->fillBonusEnabledObjects[b].Reset(bonus);
        screen->fillBonusTexts[b].Reset(BlankText("FillBonus", bonus->transform(), {0, 0}, {900, 28}, 22));
        screen->bladeGrids[b].Reset(Box("BladeGrid", in, {0, -20}, {1040, 290})->transform());
    }
    // A compact card has only the middle bucket: the empty ones' rows go.
    screen->compactHideObjects.emplace_back(screen->bucketContainers[0]->gameObject());
    screen->compactHideObjects.emplace_back(screen->bucketContainers[2]->gameObject());
    {
        Engine::GameObject* holder = Engine::GameObject::Create("CompactLayoutTween", at);
        holder->SetActive(false); // the group collects its tween when it wakes
        auto* controller = holder->AddComponent<UITweenController>();
        controller->DisableInput = false;
        auto* move = holder->AddComponent<TweenPosition>();
        move->target = screen->bucketContainers[1];
        move->duration = 0.25f;
        // The slide goes from the middle row at y 25 up to the first row at y 280, the same end
        // place that ApplyCompactLayout sets directly.
        move->from = {0, rows[1], 0};
        move->to = {0, rows[0], 0};
        holder->SetActive(true);
        screen->compactLayoutTween.Reset(controller);
    }
    screen->val_Status.Reset(BlankText("Status", at, {-200, -385}, {560, 40}, 26));
    screen->val_MatchesWon.Reset(BlankText("MatchesWon", card, {330, -385}, {340, 40}, 26));
    Engine::GameObject* freePlays = Box("FreePlayGroup", card, {-300, -430}, {400, 44});
    screen->freePlayGroup.Reset(freePlays);
    screen->val_FreePlays.Reset(BlankText("FreePlays", freePlays->transform(), {0, 0}, {400, 44}, 26));
    Engine::GameObject* tickets = Box("TicketGroup", card, {300, -430}, {400, 44});
    screen->ticketGroup.Reset(tickets);
    screen->ticketIcon.Reset(
        Paint(Box("TicketIcon", tickets->transform(), {-170, 0}, {40, 40}), Engine::Color::white()));
    screen->ticketIcon->raycastTarget = false;
    screen->val_Tickets.Reset(BlankText("Tickets", tickets->transform(), {-15, 0}, {280, 44}, 26));
    KeyButton("TicketHelpButton", tickets->transform(), {170, 0}, {56, 44}, "?", screen, "OnClickTicketHelp");
    screen->toolTipAnchor.Reset(tickets);
    Engine::GameObject* join = Box("JoinGroup", card, {0, -560}, {1000, 120});
    screen->joinGroup.Reset(join);
    // The paid and the free join button lie on the same spot and call the same handler.
    // UpdateFreePlays shows exactly one of them, depending on whether a free play is left.
    screen->joinButton.Reset(KeyButton("JoinButton", join->transform(), {250, 0}, {420, 110}, "!!FC_JOIN", screen, "OnClickJoin"));
    screen->freeJoinButton.Reset(
        KeyButton("FreeJoinButton", join->transform(), {250, 0}, {420, 110}, "!!FC_JOIN_FREE", screen, "OnClickJoin"));
    // Both join buttons carry a price line under their name: the ticket's icon and cost, or the
    // free play.
    const auto priceArt = [](Engine::Button* button, bool withIcon) {
        auto* art = button->gameObject()->AddComponent<UIButtonArt>();
        // The name label is looked up before the price label is created under the same button, so
        // the search cannot return the price label by mistake.
        art->val_ButtonName.Reset(button->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
        Engine::GameObject* price = Box("BottomPriceGroup", button->transform(), {0, -34}, {400, 34});
        art->BottomPriceGroup.Reset(price);
        art->val_PurchaseCost.Reset(KeyLabel(Box("Price", price->transform(), {20, 0}, {300, 34}), "", 24));
        // The free button gets no price icon, so its icon reference stays empty and only its text
        // is updated later.
        if (withIcon) {
            Engine::Image* icon =
                Paint(Box("PriceIcon", price->transform(), {-110, 0}, {32, 32}), Engine::Color::white());
            icon->raycastTarget = false;
            art->img_PurchaseIcon.Reset(icon);
        }
        art->parentButton.Reset(button);
        return art;
    };
    screen->joinButtonArt.Reset(priceArt(screen->joinButton.Get(), true));
    screen->freeJoinButtonArt.Reset(priceArt(screen->freeJoinButton.Get(), false));
    screen->autoFillButton.Reset(
        KeyButton("AutoFillButton", at, {-250, -560}, {420, 110}, "!!FC_AUTOFILL", screen, "OnClickAutofill"));
    // Quit sits where auto-fill sits and continue where join sits. UpdateJoinedButtons shows one
    // pair or the other, so they must never be switched on together.
    screen->quitButton.Reset(KeyButton("QuitButton", card, {-250, -560}, {420, 110}, "!!FC_QUIT", screen, "OnClickQuit"));
    screen->continueButton.Reset(
        KeyButton("ContinueButton", card, {250, -560}, {420, 110}, "!!FC_CONTINUE", screen, "OnClickContinue"));
    Engine::GameObject* simProgress = Box("SimEventProgressGroup", card, {-150, -480}, {340, 40});
    screen->simEventProgressGroup.Reset(simProgress);
    screen->val_SimEventProgress.Reset(BlankText("SimEventProgress", simProgress->transform(), {0, 0}, {340, 40}, 22));
    Engine::GameObject* sims = Box("SimsAvailableGroup", card, {200, -480}, {300, 40});
    screen->simsAvailableGroup.Reset(sims);
    screen->val_SimsAvailable.Reset(BlankText("SimsAvailable", sims->transform(), {0, 0}, {300, 40}, 22));
    // The button overlaps the progress and sims texts beside it. That works because SimEventState
    // never asks for the button together with either of them.
    screen->simEventButton.Reset(
        KeyButton("SimEventButton", card, {0, -480}, {300, 44}, "!!SIM_FIGHTCARD_TITLE", screen, "OnSimEventClicked"));
    // Six labels for each side, in the order given by ClassIndex. UpdateOppClassCount writes
    // nothing unless it finds exactly six, so a new class needs a change here, in ClassIndex and
    // in the count arrays.
    for (int k = 0; k < 6; ++k) {
        screen->ownClassTexts.emplace_back(BlankText("OwnClass", at, {290.0f + 42.0f * float(k), 448}, {40, 40}, 22));
        screen->oppClassTexts.emplace_back(BlankText("OppClass", card, {-500.0f + 42.0f * float(k), 410}, {40, 30}, 20));
    }
    // The talent bar drawn back on opening and brought in once the screen is shown.
    screen->resetSliderTween.Reset(Fade(bar, at, "ResetSliderTween", false, 0.05f, false));
    screen->revealSliderTween.Reset(Fade(bar, at, "RevealSliderTween", true, 0.3f, false));
    // The reveal cancels the reset it follows, so the two fades do not pull the bar in opposite
    // directions when the screen is shown quickly.
    screen->revealSliderTween->TweenToCancel = screen->resetSliderTween;
    // A lineup that hides the bar (a feud in its battle) keeps it hidden.
    screen->resetSliderTween->EnableOnPlayIfDisabled = false;
    screen->revealSliderTween->EnableOnPlayIfDisabled = false;
    KeyButton("HelpButton", card, {-470, -480}, {100, 44}, "?", screen, "OnClickHelp");
    KeyButton("RewardsButton", card, {440, -480}, {180, 44}, "!!FC_REWARDS", screen, "OnClickViewRewards");
    KeyButton("BackButton", at, {-420, 660}, {180, 100}, "!!BACK", screen, "Back");
    // The feud's own objects, shown only over a feud.
    Engine::GameObject* feud = Box("FeudGroup", at, {0, 0}, {1080, 1920});
    screen->feudGroup.Reset(feud);
    Engine::Transform* f = feud->transform();
    // The header's first row, just under the title strip (its bottom at 600) and above the talent
    // bar: the member's name on the left, the player's own lineup's title in the middle, the war
    // score on the right.
    screen->val_CardTitle.Reset(BlankText("CardTitle", f, {0, 574}, {500, 44}, 32));
    screen->val_FeudTimerLabel.Reset(BlankText("FeudTimerLabel", f, {330, 430}, {120, 30}, 22));
    screen->val_FeudTimer.Reset(BlankText("FeudTimer", f, {460, 430}, {120, 30}, 22));
    screen->val_MemberName.Reset(BlankText("MemberName", f, {-390, 574}, {260, 44}, 24));
    screen->val_WarScore.Reset(BlankText("WarScore", f, {390, 574}, {260, 44}, 26));
    Engine::GameObject* setup = Box("FeudSetupHeader", f, {0, 482}, {1000, 50});
    screen->feudSetupHeader.Reset(setup);
    screen->val_CurrentMultiplier.Reset(BlankText("CurrentMultiplier", setup->transform(), {-400, 0}, {160, 60}, 28));
    screen->val_FeudPower.Reset(BlankText("FeudPower", setup->transform(), {-150, 0}, {260, 60}, 28));
    screen->val_NextPower.Reset(BlankText("NextPower", setup->transform(), {170, 0}, {380, 60}, 24));
    screen->val_NextMultiplier.Reset(BlankText("NextMultiplier", setup->transform(), {420, 0}, {160, 60}, 28));
    Engine::GameObject* battle = Box("FeudBattleHeader", f, {0, 482}, {1000, 50});
    screen->feudBattleHeader.Reset(battle);
    screen->val_FleetMultiplier.Reset(BlankText("FleetMultiplier", battle->transform(), {0, 0}, {300, 60}, 28));
    KeyButton("FeudRulesButton", battle->transform(), {220, 0}, {56, 44}, "?", screen, "OnClickFeudHelp");
    // The feud's art down both sides of the buckets.
    for (std::size_t k = 0; k < screen->bucketEdgeImages.size(); ++k) {
        Engine::GameObject* edge = Box("BucketEdge", f, {k == 0 ? -530.0f : 530.0f, 25}, {16, 760});
        screen->bucketEdgeImages[k].Reset(Paint(edge, Engine::Color(1, 1, 1, 0.5f)));
        screen->bucketEdgeImages[k]->raycastTarget = false;
        edge->SetActive(false);
    }
    screen->saveButton.Reset(KeyButton("SaveButton", f, {250, -560}, {420, 110}, "!!FF_SAVE_LINEUP", screen, "OnClickSave"));
    KeyButton("FeudHelpButton", f, {-470, -430}, {100, 44}, "?", screen, "OnClickHelpFeud");
    KeyButton("SelectButton", f, {430, -385}, {180, 44}, "!!FF_SELECT_LINEUP", screen, "OnClickSelect");
    // Under the buckets, where a card's plays and tickets sit.
    screen->feudMemberTile.Reset(FightClubController::BuildFeudMemberTile(f, {70, -455}, {900, 88}));
    // Hidden by default, since its save button lies over the place of the join button and its
    // header over that of the card.
    feud->SetActive(false);
    return root;
}

} // namespace

// ---- registration and opening -------------------------------------------------------------------

namespace {
// Only the brightness is replaced; hue, saturation and alpha are kept. A row colour of (0.4, 0.2,
// 0.2) becomes (0.9, 0.45, 0.45) as an accent and (0.1, 0.05, 0.05) as a background, so the two
// stay apart however bright or dark the row's colour is.
Engine::Color WithValue(Engine::Color c, float value) {
    float h = 0, sat = 0, v = 0;
    HSVColorUtility::RGBToHSV(c, h, sat, v);
    return HSVColorUtility::HSVToRGB(h, sat, value, c.a);
}
} // namespace

Engine::Color FightClubController::GetFightCardAccentColor(Engine::Color c) { return WithValue(c, 0.9f); }

Engine::Color FightClubController::GetFightCardBackgroundColor(Engine::Color c) { return WithValue(c, 0.1f); }

// May be called any number of times, and PushFightClub does so on every opening: the template is
// checked first, and try_emplace leaves an existing path or title as it is.
void FightClubController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildFightClub);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
    UIPrefabs::Paths.try_emplace(FEUD_PREFAB_NAME, kTemplatePath);
    UIPrefabs::Titles.try_emplace(PREFAB_NAME, "!!NAV_TITLE_FIGHT_CLUB");
    UIPrefabs::Titles.try_emplace(FEUD_PREFAB_NAME, "!!NAV_TITLE_LINEUPS");
    FightClubModalsScript::RegisterTemplate();
    FightClubResultsScript::RegisterTemplate();
    FightClubRulesScript::RegisterTemplate();
}

// A null card is ignored. The templates are registered before the push is queued, because the
// manager finds the screen through the name registered there.
void FightClubController::PushFightClub(const std::shared_ptr<FightCard>& card) {
    if (!card || !UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kFightCardKey, card);
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
}

void FightClubController::Setup() {
    // Once: the manager keeps this screen between openings.
    UIAssets::Current().LoadLooseTextureToImage(kBannerTexture, bannerImage.Get(), {}, {});
}

// The steps depend on their order: old state is cleared, the mode is chosen, the slot templates
// are assigned, and then PopulateBlades makes tiles for those slots and UpdateBuckets counts them.
// When the info holds both a feud and a card, the feud wins and the card is dropped.
Engine::Routine FightClubController::PushRoutine(InfoPtr info) {
    // The manager keeps this screen between openings, for cards and feuds alike: each opening
    // starts from nothing, with tiles made for its own buckets.
    isLeaveAlreadyConfirmed = false;
    mCloseOnFocus = false;
    mRewardRefreshOnFocus = false;
    // Remembered as it stands at opening, and put back by OnFocus after the screen has been hidden
    // under a race.
    mLastTweenAutomatically = TweenAutomatically;
    mWrestlers.clear();
    // The vector holds references and does not own the tiles, so clearing it alone would leave the
    // old tiles drawn in the bucket grids. Each game object is destroyed first.
    for (auto& tile : mWrestlerBladeScripts) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    mWrestlerBladeScripts.clear();
    ffMemberId.clear();
    ffMemberIsPlayer = false;
    ffWrestlerTeams.clear();
    cardTitleString.clear();
    edgeArt_.clear();
    ShowLogoArt("");
    for (const auto& edge : bucketEdgeImages) {
        UIUtils::SetShown(edge, false);
    }
    isViewOnly = false;
    navAway = false;
    isAutofill = false;
    lastKnownTalent = 0;
    mCurrentTier = 1;
    // No tier or talent is ever -1, so the first UpdateTierCount builds the rewards and the first
    // UpdateBuckets writes its log line, even when the new card starts at the same tier as the
    // last one.
    rewardTier_ = loggedTier_ = loggedTalent_ = -1;
    // Subscribing drops older subscriptions first, so opening the kept screen again does not make
    // each event arrive twice.
    SubscribeCharacters(true);
    currentFightCard = info ? info->TryGet<std::shared_ptr<FightCard>>(kFightCardKey) : nullptr;
    currentFactionFeud = info ? info->TryGet<std::shared_ptr<FactionFeudData>>(kFeudKey) : nullptr;
    if (currentFactionFeud) {
        currentFightCard = nullptr;
        // The info can be dereferenced here because a feud is only found when the info is not
        // null.
        OpenFeudMode(*info);
    } else if (currentFightCard) {
        UIUtils::SetShown(feudGroup, false);
        UIUtils::SetShown(cardGroup, true);
        UIUtils::SetShown(talentBar, true);
        UIUtils::SetShown(val_TotalTalent, true);
        FightCard& card = *currentFightCard;
        if (!card.Joined()) {
            // A new run starts against undamaged opponents and without the last run's first clears.
            card.FlushOpponentHealth();
            if (PlayerInfoScript::HasInstance() && card.League) {
                auto& progress = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
                for (const QuestData* quest : card.League->Quests) {
                    // Only the first-clear mark is removed from the quest's record; the other
                    // entries of that record stay.
                    if (auto* dict = progress.GetQuestDictInNewList(FightCard::difficulty, quest, false)) {
                        dict->erase("clearfirsttime");
                    }
                }
            }
        }
        if (GlobalBGScreenFadeController::HasInstance()) {
            GlobalBGScreenFadeController::Instance()->SetODLBackground("UI/Backgrounds/BG_Clouds");
        }
        theme = FightClubTheme{card.Data->PrimaryColor_1, card.Data->PrimaryColor_2, card.Data->SecondaryColor_1,
                               card.Data->SecondaryColor_2};
        // The card's colours where its row gives them; a feud keeps the layout's own.
        for (const auto& image : backgroundImages) {
            // An alpha of 0 marks a colour the row does not give, and the image keeps the colour
            // it has.
            if (image && theme.primary1.a > 0) {
                image->SetColor(GetFightCardBackgroundColor(theme.primary1));
            }
        }
        for (const auto& text : accentTexts) {
            if (text && theme.secondary1.a > 0) {
                text->SetColor(GetFightCardAccentColor(theme.secondary1));
            }
        }
        for (const auto& image : accentImages) {
            if (image && theme.secondary1.a > 0) {
                image->SetColor(GetFightCardAccentColor(theme.secondary1));
            }
        }
        ShowLogoArt(card.Data->BattleHubImageOTA.value_or(""));
        // Slot ranges and the compact flag must be set before PopulateBlades runs below, which
        // uses them to decide how many tiles to make and which buckets to show.
        mBucketData.AssignTemplates(card.Slots);
        ApplyCompactLayout(FightClubLineup::IsCompact(card.Slots));
        UpdateOppClassCount();
        // Only logged: the screen still opens, with no tile to place anyone on.
        if (card.Slots.empty()) {
            Engine::Debug::LogError("fight card " + card.Data->ID() + " has no slot templates; its lineup has no slot");
        }
        RefreshFillBonusLines();
        UpdateFreePlays();
        UpdateTicketPrices();
        UpdateJoinedButtons();
        RefreshTicketCount();
        // The old timer loop is stopped before a new one starts, otherwise each reopening would
        // leave one more loop writing the same text and ending the same card.
        StopRoutine(timerCo_);
        timerCo_ = StartRoutine(DoFightCardUpdate(), "DoFightCardUpdate");
        // The first visit explains the rules once; the card's tutorial, when it shows them, counts.
        const bool tutorialShown = StartFightCardTutorial();
        if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData &&
            !PlayerInfoScript::Instance()->SaveData.PlayerData->GauntletRulesFirstTime) {
            // The mark is set and saved whether the tutorial or this visit shows the rules, so one
            // opening brings at most one rules popup from here.
            PlayerInfoScript::Instance()->SaveData.PlayerData->GauntletRulesFirstTime = true;
            PlayerInfoScript::Instance()->SaveQF();
            if (!tutorialShown) {
                FightClubRulesScript::Show();
            }
        }
        // A run is over when every racer is injured or no race is left. With 5 quests the indices
        // run from 0 to 4, so a next index of 5 means that all have been raced.
        if (card.CheckAllWrestlersInjured() ||
            (card.League && card.GetNextUnlockedQuestIndex() >= int(card.League->Quests.size()))) {
            FightClubResultsScript::WaitAndShow(currentFightCard, false);
            // The results take the screen: the front end's dark cover must not sit over them.
            if (KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance()->ShownDarkPanel()) {
                KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
            }
        }
    }
    PopulateBlades();
    UpdateBuckets();
    // Must come after UpdateBuckets, which raises changesMade for any lineup with talent. Cleared
    // earlier, a lineup that was merely opened would count as changed.
    changesMade = false;
    feudSaveSent = false;
    if (auto* analytics = QFAnalyticsManager::IfPresent(); analytics && (currentFightCard || currentFactionFeud)) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_fight_card", "", "");
    }
    // Only the draw-back is played here; the matching reveal waits for PostTween, when the screen
    // is visible.
    if (resetSliderTween && (currentFightCard || currentFactionFeud)) {
        resetSliderTween->Play();
    }
    if (currentFactionFeud) {
        Engine::Journey::Log("fightclub feud open " + ffMemberId + " editable=" + (TilesClickable() ? "1" : "0") +
                             " slots " + std::to_string(mBucketData.SlotCount()) + " filled " +
                             std::to_string(FilledCount()));
    } else {
    Engine::Journey::Log("fightclub open " + LeagueOf(currentFightCard.get()) + " joined=" +
                         (currentFightCard && currentFightCard->Joined() ? "1" : "0") + " slots " +
                         std::to_string(mBucketData.SlotCount()) + " filled " + std::to_string(FilledCount()) + "/" +
                         std::to_string(RequiredCount()));
    }
    // The base push comes last, when the screen is already filled. The info is moved into it and
    // cannot be read after this line.
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine FightClubController::PopRoutine() {
    // CommitAutoFillScratchpad holds the input lock while it runs and would never reach its own
    // unlock once stopped below, so the lock is released here. The call does nothing when this
    // screen holds no lock.
    SetInputLock(false);
    SubscribeCharacters(false);
    StopRoutine(autoFillCo_);
    StopRoutine(timerCo_);
    StopRoutine(feudTimerCo_);
    co_await UIScreen::PopRoutine();
}

// Repeats the cleanup of PopRoutine for a screen destroyed without being popped. Both calls can be
// made twice: an unlocked screen ignores the unlock, and tokens already at 0 are not unsubscribed
// again.
void FightClubController::OnDestroy() {
    SetInputLock(false);
    SubscribeCharacters(false);
    // The card's art and tiles go with the screen.
    if (OrvCore::OrvMemoryManager* memory = OrvCore::OrvMemoryManager::GetInstance(false, false)) {
        memory->UnloadUnusedAssetsAsync("FightClubController");
    }
    UIScreen::OnDestroy();
}

void FightClubController::PostPush() {
    UIScreen::PostPush();
    if (TopMenuController::HasInstance()) {
        // Hard currency, campaign energy, the card's tickets, sims and soft currency.
        TopMenuController::Instance()->SetCurrencyBars(false, false, true, true, false, false, true, true, false, "", true);
    }
    // Without a show tween the screen is shown as soon as it is pushed.
    if (!(TweenAutomatically && IntroTween)) {
        PostTween();
    }
}

// Also called by PostPush when there is no intro tween, so this is the one place that reveals the
// talent bar. Without a card or feud there is nothing to count and it stops early.
void FightClubController::PostTween() {
    UIScreen::PostTween();
    if (!currentFightCard && !currentFactionFeud) {
        return;
    }
    UpdateBuckets();
    if (revealSliderTween) {
        revealSliderTween->Play();
    }
}

// Brings the screen up to date after a popup, a picker or a race. The order matters:
// PopulateBlades reads the lineup that PlaceInLineup may have changed, RefreshAllTiles swaps in
// the player's current characters, and UpdateBuckets then counts what the tiles hold. A pending
// leave for home goes before all of that, since a redraw would be wasted.
void FightClubController::OnFocus() {
    UIScreen::OnFocus();
    if (GlobalBGScreenFadeController::HasInstance() && (currentFightCard || currentFactionFeud)) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground(IsFeudMode() ? "UI/Backgrounds/BG_FeudMap"
                                                                                : "UI/Backgrounds/BG_Clouds");
    }
    if (TopMenuController::HasInstance()) {
        // Hard currency, campaign and event energy, the card's tickets and soft currency.
        TopMenuController::Instance()->SetCurrencyBars(false, false, true, true, false, true, true, false, false, "", true);
    }
    // Continue hid the screen under the card's race; back on top it shows and tweens as it opened.
    hideOnFocusLost = false;
    TweenAutomatically = mLastTweenAutomatically;
    // A leave confirmed for home goes now that its confirmation is gone.
    const auto goHomeNow = [this] {
        // The exchange clears the flag as it is read, so one confirmation leads to one leave, even
        // if focus comes again while the screen is closing.
        if (!std::exchange(mCloseOnFocus, false)) {
            return false;
        }
        isLeaveAlreadyConfirmed = true;
        OnConfirmLeaveClose(true, false);
        return true;
    };
    if (IsFeudMode()) {
        RedrawFactionFeudData();
        // The redraw can end the feud mode or bring another screen on top. In either case this
        // screen must not draw on or start a leave from beneath it.
        if (!IsFeudMode() || !UIManager::HasInstance() || UIManager::Instance()->TopScreen() != this) {
            return;
        }
        if (goHomeNow()) {
            return;
        }
        PopulateBlades();
        RefreshAllTiles();
        // The request to leave the buckets alone holds for a single focus: reading it clears it,
        // and the next focus counts them again.
        if (!std::exchange(isPreventUpdateBuckets, false)) {
            UpdateBuckets();
        } else {
            // The buckets stay as they were, but the power and multipliers are drawn anew.
            UpdateFeudMultipliers(GetCurrentTotalTalent());
        }
        return;
    }
    if (!currentFightCard) {
        return;
    }
    // Back from the card's race, the matches won have moved on.
    if (std::exchange(mRewardRefreshOnFocus, false)) {
        // UpdateTierCount rebuilds the rewards only when the tier changes, and a won race does not
        // have to change it, so the matches won need this separate call.
        RefreshReward();
    }
    if (goHomeNow()) {
        return;
    }
    UpdateJoinedButtons();
    RefreshTicketCount();
    PopulateBlades();
    RefreshAllTiles();
    if (!std::exchange(isPreventUpdateBuckets, false)) {
        UpdateBuckets();
    }
    // Once back on top a joined card shows the sum of its tiles, not the talent it joined with.
    UIUtils::SetText(val_TotalTalent, std::to_string(GetCurrentTotalTalent()));
}

// Always unsubscribes first and subscribes again only when asked, so calling it twice with true
// still leaves one subscription per event. A token of 0 means none is held.
void FightClubController::SubscribeCharacters(bool on) {
    QFResourceData* resources = Economy::Resources();
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (characterToken_ != 0) {
        if (resources) {
            resources->onCharacterUpdated.Unsubscribe(characterToken_);
        }
        characterToken_ = 0;
    }
    if (bus) {
        if (allCharactersToken_ != 0) {
            bus->onGetAllCharacters.Unsubscribe(allCharactersToken_);
        }
        if (evoToken_ != 0) {
            bus->onEvoWrestler.Unsubscribe(evoToken_);
        }
        if (inventoryToken_ != 0) {
            bus->onProcessInventoryUpdate.Unsubscribe(inventoryToken_);
        }
    }
    // The bus tokens are cleared even when the bus is already gone, so a later call does not hand
    // old tokens to a new bus.
    allCharactersToken_ = evoToken_ = inventoryToken_ = 0;
    if (!on) {
        return;
    }
    // The callbacks hold a checked reference instead of the bare pointer, because an event can
    // still arrive after the screen has been destroyed.
    Engine::Ref<FightClubController> self(this);
    if (resources) {
        characterToken_ = resources->onCharacterUpdated.Subscribe([self](CharacterItem* changed) {
            if (self) {
                self->OnWrestlerUpdated(changed);
            }
        });
    }
    if (bus) {
        allCharactersToken_ = bus->onGetAllCharacters.Subscribe([self] {
            if (self) {
                self->OnWrestlerGetAll();
            }
        });
        evoToken_ = bus->onEvoWrestler.Subscribe([self](const std::shared_ptr<CharacterItem>& promoted) {
            if (self) {
                self->OnWrestlerUpdated(promoted.get());
            }
        });
        inventoryToken_ = bus->onProcessInventoryUpdate.Subscribe([self](bool) {
            if (self) {
                self->RefreshTicketCount();
            }
        });
    }
}

// Looks up each tile's racer by exact id in the fresh list, without falling back to the superstar
// group as OwnedInstance does. A racer whose id is gone leaves its tile empty, and the totals are
// then counted anew.
void FightClubController::OnWrestlerGetAll() {
    const QFResourceData* resources = Economy::Resources();
    // Another feud member's racers are that member's, not the player's.
    if (!resources || (IsFeudMode() && !ffMemberIsPlayer)) {
        return;
    }
    for (std::size_t s = 0; s < mWrestlerBladeScripts.size(); ++s) {
        auto& tile = mWrestlerBladeScripts[s];
        if (!tile) {
            continue;
        }
        CharacterPtr owned;
        if (tile->Wrestler) {
            for (const auto& c : resources->Characters) {
                if (c && c->ID == tile->Wrestler->ID) {
                    owned = c;
                    break;
                }
            }
        }
        tile->Populate(owned, false, int(s), false, mBucketData.RequirementAt(int(s)));
    }
    UpdateBuckets();
}

// Counts every loadout entry of every quest, so a quest with three opponents adds three. For
// example, two red opponents and one blue give 2 at index 3 and 1 at index 4. Missing quests, rows
// and characters without one of the six classes are skipped.
std::array<int, 6> FightClubController::OpponentClassCounts(const FightCard& card) {
    std::array<int, 6> counts{};
    if (!card.League || !CharacterDataManager::HasInstance()) {
        return counts;
    }
    for (const QuestData* quest : card.League->Quests) {
        const auto* loadouts = quest ? quest->SetLoadouts() : nullptr;
        if (!loadouts) {
            continue;
        }
        for (const QuestLoadoutData* entry : *loadouts) {
            const CharacterData* row = entry ? CharacterDataManager::Instance().GetData(entry->CharacterID(), true) : nullptr;
            const int k = row ? ClassIndex(row->GetCharacterClass()) : -1;
            if (k >= 0) {
                ++counts[std::size_t(k)];
            }
        }
    }
    return counts;
}

void FightClubController::UpdateOppClassCount() {
    if (!currentFightCard || oppClassTexts.size() != 6) {
        return;
    }
    const std::array<int, 6> counts = OpponentClassCounts(*currentFightCard);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        UIUtils::SetText(oppClassTexts[k], std::to_string(counts[k]));
    }
}

void FightClubController::ApplyCompactLayout(bool compact) {
    // The home places are noted once, before anything has moved. Noted again after a compact card,
    // the middle bucket's home would be the first row's place and a full card would draw two
    // buckets there.
    if (!bucketHomesKnown_) {
        for (std::size_t b = 0; b < FightClubLineup::kBuckets; ++b) {
            if (bucketContainers[b]) {
                bucketHomes_[b] = bucketContainers[b]->anchoredPosition();
            }
        }
        bucketHomesKnown_ = true;
    }
    isMiniBlitz = compact;
    for (const auto& go : compactHideObjects) {
        UIUtils::SetShown(go, !compact);
    }
    for (const auto& go : compactShowObjects) {
        UIUtils::SetShown(go, compact);
    }
    // The middle bucket slides to the first row's place, and goes straight back for a full card.
    if (compactLayoutTween) {
        // The slide is stopped before the position is set, otherwise a tween still running from
        // the last card would overwrite it.
        compactLayoutTween->StopAndReset();
    }
    if (bucketContainers[1]) {
        // A compact card's bucket is placed at its end position even though the slide follows, so
        // it stands right when no tween exists.
        bucketContainers[1]->SetAnchoredPosition(compact ? bucketHomes_[0] : bucketHomes_[1]);
    }
    if (compact && compactLayoutTween) {
        compactLayoutTween->Play(false);
    }
}

void FightClubController::RefreshFillBonusLines() {
    for (std::size_t b = 0; b < FightClubLineup::kBuckets; ++b) {
        // Cleared before the checks, because the screen is kept between openings and the last
        // card's line would otherwise remain.
        UIUtils::SetText(fillBonusTexts[b], "");
        const FightCardSlotTemplateData* t = mBucketData.buckets[b].templateData;
        if (!t || t->BonusIDs.empty()) {
            UIUtils::SetShown(fillBonusEnabledObjects[b], false);
            continue;
        }
        UIUtils::SetShown(fillBonusEnabledObjects[b], true);
        std::string line;
        for (std::size_t i = 0; i < t->BonusIDs.size(); ++i) {
            const BoostData* boost = BoostDataManager::HasInstance()
                                         ? BoostDataManager::Instance().GetData(t->BonusIDs[i], true)
                                         : nullptr;
            if (!boost) {
                continue;
            }
            // The separator follows the id's place in the list, so a first id the table lacks
            // still leaves ", " before the next one.
            if (i != 0) {
                line += ", ";
            }
            line += OrvCore::OrvLocalization::Get(boost->Description);
        }
        UIUtils::SetText(fillBonusTexts[b], line);
    }
}

// Puts a changed or promoted character back on its tile. The slot is found by superstar group and
// not by id, so a promotion that gives the character another id still lands on the tile that
// showed it before.
void FightClubController::OnWrestlerUpdated(CharacterItem* changed) {
    const QFResourceData* resources = Economy::Resources();
    if (!changed || !resources) {
        return;
    }
    // Another member's lineup shows that member's racers: the player's own never replace them.
    if (IsFeudMode() && !ffMemberIsPlayer) {
        return;
    }
    CharacterPtr owned;
    // Compares addresses, not ids: only an object that is itself in the player's list goes on. The
    // loop also turns the bare pointer into the shared one that the tile needs.
    for (const auto& c : resources->Characters) {
        if (c.get() == changed) {
            owned = c;
        }
    }
    if (!owned) {
        return;
    }
    // A character without a group must not be searched for, since the empty group would match the
    // first tile whose racer has none either.
    const int s = owned->SSGroupID.empty() ? -1 : GetSlotIndexByWrestlerGroup(owned->SSGroupID);
    if (s < 0) {
        return;
    }
    // No check is needed here: the slot comes from GetSlotIndexByWrestlerGroup, which returns only
    // the index of a tile that exists and holds a racer.
    mWrestlerBladeScripts[std::size_t(s)]->Populate(owned, false, s, false, mBucketData.RequirementAt(s));
    UpdateBuckets();
}

// ---- lineup -------------------------------------------------------------------------------------

void FightClubController::PopulateBlades() {
    if (IsFeudMode()) {
        // Team b fills bucket b; a team shorter than its bucket leaves the rest empty.
        mWrestlers.assign(std::size_t(mBucketData.SlotCount()), nullptr);
        // Both limits are tested, the bucket's length and the team's. In a bucket that starts at
        // slot 5, the team's third member, k = 2, goes to slot 7; members beyond the bucket's
        // length are not shown.
        for (std::size_t b = 0; b < FightClubLineup::kBuckets && b < ffWrestlerTeams.size(); ++b) {
            const auto& bucket = mBucketData.buckets[b];
            for (int k = 0; k < bucket.SlotLength() && std::size_t(k) < ffWrestlerTeams[b].size(); ++k) {
                mWrestlers[std::size_t(bucket.slotStartIndex + k)] = ffWrestlerTeams[b][std::size_t(k)];
            }
        }
    } else if (currentFightCard && currentFightCard->Loadout()) {
        // Without a loadout the list stays as it is, which right after opening is empty and
        // becomes all empty slots through the padding below.
        mWrestlers = currentFightCard->Characters();
    }
    // A server lineup shorter than the buckets is padded, so every slot has its entry.
    mWrestlers = mBucketData.PaddedLineup(mWrestlers);
    const bool open = TilesClickable();
    // The second and third buckets show only with slots; the compact layout hides the first.
    UIUtils::SetShown(bucketContainers[1], mBucketData.buckets[1].SlotLength() > 0);
    UIUtils::SetShown(bucketContainers[2], mBucketData.buckets[2].SlotLength() > 0 && !isMiniBlitz);
    for (std::size_t b = 0; b < FightClubLineup::kBuckets; ++b) {
        const auto& bucket = mBucketData.buckets[b];
        UIUtils::SetText(bucketNameTexts[b], bucket.templateData ? Upper(OrvCore::OrvLocalization::Get(bucket.templateData->Title)) : "");
        for (int k = 0; k < bucket.SlotLength(); ++k) {
            const int s = bucket.slotStartIndex + k;
            // Tiles are made on first need and the list index is the slot number, which every
            // lookup by slot relies on. Later calls reuse them, so a tile stays in the grid it was
            // made for; this is why PushRoutine destroys them when the buckets may change.
            while (int(mWrestlerBladeScripts.size()) < s + 1) {
                // Five places to a row, 210 apart: k from 0 to 4 gives x from -400 to 440.
                const float x = -400.0f + 210.0f * float(k % 5);
                mWrestlerBladeScripts.emplace_back(FightCardCharacterTileScript::Create(bladeGrids[b].Get(), {x, 0}));
            }
            auto& tile = mWrestlerBladeScripts[std::size_t(s)];
            if (!tile) {
                continue;
            }
            // Null in a feud, as the opening clears the card there.
            tile->currentFightCard = currentFightCard;
            tile->isDefaultClickEnabled = open;
            tile->onClickRPS = &FightCardCharacterTileScript::ShowRPSPopup;
            tile->Populate(mWrestlers[std::size_t(s)], false, s, true, mBucketData.RequirementAt(s));
        }
    }
}

// Replaces each shown racer by the player's current instance, so healing or upgrades made
// elsewhere show up. A racer that is no longer owned, by id or by group, comes back null and its
// tile is emptied.
void FightClubController::RefreshAllTiles() {
    const QFResourceData* resources = Economy::Resources();
    // Another feud member's lineup shows that member's racers as they are.
    if (!resources || (IsFeudMode() && !ffMemberIsPlayer)) {
        return;
    }
    for (std::size_t s = 0; s < mWrestlerBladeScripts.size(); ++s) {
        auto& tile = mWrestlerBladeScripts[s];
        if (tile && tile->Wrestler) {
            tile->Populate(OwnedInstance(*resources, *tile->Wrestler), false, int(s), false,
                           mBucketData.RequirementAt(int(s)));
        }
    }
}

// Returns the first tile with that group, or -1 when there is none. The caller must rule out an
// empty group, which would match racers without one.
int FightClubController::GetSlotIndexByWrestlerGroup(const std::string& group) const {
    for (std::size_t s = 0; s < mWrestlerBladeScripts.size(); ++s) {
        const auto& tile = mWrestlerBladeScripts[s];
        if (tile && tile->Wrestler && tile->Wrestler->SSGroupID == group) {
            return int(s);
        }
    }
    return -1;
}

// Counts the tiles and not mWrestlers, so a change made by PlaceInLineup shows here only once its
// tile has been populated.
int FightClubController::FilledCount() const {
    int n = 0;
    for (const auto& tile : mWrestlerBladeScripts) {
        n += tile && tile->Wrestler ? 1 : 0;
    }
    return n;
}

// A feud's own minimum comes before a card's. With neither, the result is 0 and every lineup
// counts as complete.
int FightClubController::RequiredCount() const {
    if (currentFactionFeud) {
        return currentFactionFeud->MinSuperstarsRequired;
    }
    return currentFightCard ? currentFightCard->Data->MinSuperstarsRequired : 0;
}

// Recounts everything from the tiles, so PopulateBlades must have made them first. Bucket totals
// come first, as GetCurrentTotalTalent adds those up; the tier row is then chosen by that sum and
// handed to UpdateTierCount.
void FightClubController::UpdateBuckets() {
    const QFResourceData* resources = Economy::Resources();
    for (auto& bucket : mBucketData.buckets) {
        bucket.wrestlerCount = 0;
        bucket.totalTalent = 0;
        for (int k = 0; k < bucket.SlotLength(); ++k) {
            const std::size_t s = std::size_t(bucket.slotStartIndex + k);
            // There can be more slots than tiles before the tiles are made, and a tile can have
            // been destroyed; such slots count as empty.
            if (s >= mWrestlerBladeScripts.size() || !mWrestlerBladeScripts[s]) {
                continue;
            }
            auto& tile = mWrestlerBladeScripts[s];
            if (tile->Wrestler && resources && (!IsFeudMode() || ffMemberIsPlayer)) {
                // The player's own instance of that superstar; none once it is no longer owned.
                // Another feud member's lineup shows that member's racers as they are.
                tile->Wrestler = OwnedInstance(*resources, *tile->Wrestler);
            }
            if (tile->Wrestler) {
                ++bucket.wrestlerCount;
                bucket.totalTalent += tile->Wrestler->Talent;
            }
        }
        bucket.needUpdate = false;
    }
    int total = GetCurrentTotalTalent();
    // The placed racers by class.
    std::vector<int> classes(ownClassTexts.size(), 0);
    for (const auto& tile : mWrestlerBladeScripts) {
        if (tile && tile->Wrestler) {
            const int k = ClassIndex(tile->Wrestler->GetMainGemType());
            // Racers of a class outside the six give -1 and are left out, as are indices beyond
            // the labels the layout made.
            if (k >= 0 && std::size_t(k) < classes.size()) {
                ++classes[std::size_t(k)];
            }
        }
    }
    for (std::size_t k = 0; k < classes.size(); ++k) {
        UIUtils::SetText(ownClassTexts[k], std::to_string(classes[k]));
    }
    const FightCardTierData* row = nullptr;
    if (currentFightCard) {
        // A total recorded on the card outranks the sum of the tiles, so the tier and its rewards
        // do not shift when a racer's talent changes during the run.
        if (const int recorded = currentFightCard->TotalTalent(); recorded > 0) {
            total = recorded;
        }
        UIUtils::SetText(val_TotalTalent, std::to_string(total));
        // The row whose range holds the total. With a MaxTalent of 499, the line for the next tier
        // reads 500, the first talent beyond the row. Without a row the bar stays where it was and
        // that line is blank.
        row = FightClubLineup::TierRowFor(currentFightCard->Tiers, total);
        if (row) {
            ShowTalentProgress(TierProgress(*row, total));
        }
        // The top tier has no next one to reach.
        UIUtils::SetText(val_NextTier, row && !FightCardTiersDataManager::IsTopTier(*row)
                                           ? Replace(OrvCore::OrvLocalization::Get("!!FC_NEXT_RWEARD_TIER_AT"), "<val1>",
                                                     std::to_string(row->MaxTalent + 1))
                                           : std::string());
    }
    // A total of 0 leaves both values alone, so lastKnownTalent keeps the last positive total
    // since the opening.
    if (total > 0) {
        changesMade = true;
        lastKnownTalent = total;
    }
    // A feud has multipliers instead of tiers, tickets and simulation, so it ends here and never
    // reaches UpdateTierCount.
    if (IsFeudMode()) {
        UpdateFeudMultipliers(total);
        UIUtils::SetText(val_TotalTalent, std::to_string(total));
        // With 3 racers placed and 5 required, the count reads 3 / 5 and the status asks for 2
        // more; once enough are placed, the count is blank.
        const int required = RequiredCount(), filled = FilledCount();
        UIUtils::SetText(val_HeadCount, filled < required ? std::to_string(filled) + " / " + std::to_string(required) : "");
        UIUtils::SetText(val_Status, filled < required ? Replace(OrvCore::OrvLocalization::Get("!!FC_ADD_MORE_GANTREKS"),
                                                                "<val1>", std::to_string(required - filled))
                                                        : OrvCore::OrvLocalization::Get("!!FC_REQUIREMENTS_MET"));
        InitFactionFeudButtons();
        return;
    }
    UpdateTierCount(row);
    // This method runs after nearly every change, so the log line is written only when tier or
    // talent has moved.
    if (mCurrentTier != loggedTier_ || total != loggedTalent_) {
        loggedTier_ = mCurrentTier;
        loggedTalent_ = total;
        Engine::Journey::Log("fightclub tier " + std::to_string(mCurrentTier) + " talent " + std::to_string(total));
    }
}

// Too few racers hold the lineup at tier 1 whatever their talent, and hide the free plays, the
// tickets and the join buttons. With enough, the row decides, and a null row shows question marks
// at tier 1.
void FightClubController::UpdateTierCount(const FightCardTierData* row) {
    const int required = RequiredCount();
    const int filled = FilledCount();
    const bool joined = currentFightCard && currentFightCard->Joined();
    if (filled >= required) {
        mCurrentTier = row ? row->Tier : 1;
        // A joined card's status line belongs to the matches won, which RefreshReward writes
        // there, so it is left alone.
        if (!joined) {
            UIUtils::SetText(val_Status, OrvCore::OrvLocalization::Get("!!FC_REQUIREMENTS_MET"));
        }
        // Brings back the free play and ticket groups that the other branch hides while racers are
        // missing.
        UpdateFreePlays();
        if (row) {
            UIUtils::SetText(val_TierName, OrvCore::OrvLocalization::Get("!!FC_TIER") + " " + std::to_string(row->Tier));
            UIUtils::SetText(val_MaxTalent, std::to_string(row->MaxTalent));
            UIUtils::SetText(val_MinTalent, std::to_string(row->MinTalent));
        } else {
            UIUtils::SetText(val_TierName, OrvCore::OrvLocalization::Get("!!FC_TIER") + " ???");
            UIUtils::SetText(val_MaxTalent, "???");
            UIUtils::SetText(val_MinTalent, "???");
        }
        UIUtils::SetText(val_HeadCount, "");
    } else {
        mCurrentTier = 1;
        UIUtils::SetText(val_TierName, OrvCore::OrvLocalization::Get("!!FC_MIN_SUPERSTARS_REQUIRED_TITLE"));
        UIUtils::SetText(val_HeadCount, std::to_string(filled) + " / " + std::to_string(required));
        UIUtils::SetText(val_Status, Replace(OrvCore::OrvLocalization::Get("!!FC_ADD_MORE_GANTREKS"), "<val1>",
                                    std::to_string(required - filled)));
        UIUtils::SetShown(freePlayGroup, false);
        UIUtils::SetShown(ticketGroup, false);
    }
    // The rewards follow the tier.
    if (mCurrentTier != rewardTier_) {
        // RefreshReward notes the tier it has drawn, so the reward tiles are destroyed and rebuilt
        // only when the tier moves and not at every recount.
        RefreshReward();
    }
    // Join only with enough racers.
    if (!joined) {
        UIUtils::SetShown(joinGroup, filled >= required);
        UIUtils::SetShown(autoFillButton, true);
    }
    UpdateSimEvent(filled >= required);
}

// Takes a fraction from 0 to 1. With limits at x -270 and 270, a fraction of 0.25 puts the marker
// at -270 + 540 * 0.25 = -135. Only x changes; the marker keeps its height.
void FightClubController::ShowTalentProgress(float f) {
    if (progressFill) {
        progressFill->SetFillAmount(f);
    }
    if (talentMarker && leftLimitMarker && rightLimitMarker) {
        const Engine::Vector2 left = leftLimitMarker->anchoredPosition(), right = rightLimitMarker->anchoredPosition();
        Engine::Vector2 at = talentMarker->anchoredPosition();
        at.x = left.x + (right.x - left.x) * f;
        talentMarker->SetAnchoredPosition(at);
    }
}

// The share of the tier's range already covered: from 100 to 300, a total of 150 gives 50 / 200 =
// 0.25, and 350 is held at 1. A row with an empty range is answered first, since it would divide
// by zero.
float FightClubController::TierProgress(const FightCardTierData& row, int total) {
    if (row.MaxTalent <= row.MinTalent) {
        return total >= row.MaxTalent ? 1.0f : 0.0f;
    }
    return std::clamp(float(total - row.MinTalent) / float(row.MaxTalent - row.MinTalent), 0.0f, 1.0f);
}

// Fixes the order shared by both rows of class labels and by OpponentClassCounts. Any other gem
// gives -1, which callers must test before using it as an index.
int FightClubController::ClassIndex(GemType gem) {
    switch (gem) {
    case GemType::Black: return 0;
    case GemType::Purple: return 1;
    case GemType::Green: return 2;
    case GemType::Red: return 3;
    case GemType::Blue: return 4;
    case GemType::Yellow: return 5;
    default: return -1;
    }
}

// With 9 stars in total, 4 earned shows the progress, plus the sims when at least one is left, and
// 9 earned shows the button. With 0 earned nothing shows, and the test for a total above 0 keeps
// an event without stars from passing as complete.
FightClubController::SimEventView FightClubController::SimEventState(int earned, int total, int sims) {
    SimEventView view;
    if (earned >= 1 && earned <= total - 1) {
        view.progress = true;
        view.sims = sims > 0;
    } else {
        view.button = total > 0 && earned == total;
    }
    return view;
}

void FightClubController::UpdateSimEvent(bool enough) {
    // All three are hidden before any check, so each early return leaves nothing over from an
    // earlier state.
    UIUtils::SetShown(simEventProgressGroup, false);
    UIUtils::SetShown(simsAvailableGroup, false);
    UIUtils::SetShown(simEventButton, false);
    if (!enough || !currentFightCard || currentFightCard->Joined() || !simEventProgressGroup ||
        !PlayerInfoScript::HasInstance()) {
        return;
    }
    auto& progress = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
    int total = 0, earned = 0;
    progress.GetLeagueQuestStarsEarnedRate(FightCard::difficulty, currentFightCard->League, total, earned, true);
    const int sims = progress.GetSimCount(currentFightCard->League, FightCard::difficulty);
    const SimEventView view = SimEventState(earned, total, sims);
    UIUtils::SetShown(simEventProgressGroup, view.progress);
    UIUtils::SetShown(simsAvailableGroup, view.sims);
    UIUtils::SetShown(simEventButton, view.button);
    if (view.progress) {
        UIUtils::SetText(val_SimEventProgress, Engine::Format(OrvCore::OrvLocalization::Get("!!SIM_EVENT_STAR_EARNED"), earned, total));
    }
    if (view.sims) {
        UIUtils::SetText(val_SimsAvailable, Engine::Format(OrvCore::OrvLocalization::Get("!!SIM_EVENT_SIM_AVAILABLE"), sims));
    }
}

void FightClubController::OnSimEventClicked() {
    if (!currentFightCard || !UIManager::HasInstance()) {
        return;
    }
    // The simulation works on a copy, so nothing it does reaches the card the player races.
    auto copy = std::make_shared<FightCard>(*currentFightCard);
    std::vector<std::string> ids;
    // The list of ids is filled only while the formations gate is off or not ready; with the gate
    // on, the popup gets an empty list. When filled, it keeps one entry per slot, blank for the
    // empty ones.
    if (!(FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive("gate_fightcard_formations"))) {
        std::vector<CharacterPtr> wrestlers;
        GetWrestlerIdsFromBlades(ids, wrestlers);
    }
    LootInfoController::RegisterTemplate();
    LootInfoController::CreateLootInfoPopup(std::move(copy), std::move(ids), LootInfoMode::SIM_AVAILABLE);
}

// Adds the sums stored by the last UpdateBuckets and does not look at the tiles, so it is out of
// date between a tile change and the next recount.
int FightClubController::GetCurrentTotalTalent() const {
    int total = 0;
    for (const auto& bucket : mBucketData.buckets) {
        total += bucket.totalTalent;
    }
    return total;
}

// The list is a copy, so the recruits added below never enter the player's own roster. The owned
// characters in it are still the same shared objects.
std::vector<FightClubController::CharacterPtr> FightClubController::GetWrestlerListForEntry() {
    std::vector<CharacterPtr> out;
    const QFResourceData* resources = Economy::Resources();
    if (!resources) {
        return out;
    }
    out = resources->Characters;
    // A superstar a held poster can recruit counts too.
    for (const auto& [poster, count] : resources->Posters) {
        // A poster can be listed with a count of 0 once it is used up, and then offers no recruit.
        if (poster && count >= 1 && poster->CharacterToRecruit) {
            // Populated from the id, so the recruit carries its superstar group and a slot that
            // asks for that group counts it.
            auto recruit = CharacterItem::Create();
            recruit->Populate(poster->CharacterToRecruit->ID(), 0);
            out.push_back(std::move(recruit));
        }
    }
    return out;
}

// Empty slots are left out, so positions in this list say nothing about slots.
// GetWrestlerIdsFromBlades is the one that keeps them.
std::vector<std::string> FightClubController::GetSelectedWrestlerIdList() const {
    std::vector<std::string> ids;
    for (const auto& tile : mWrestlerBladeScripts) {
        if (tile && tile->Wrestler) {
            ids.push_back(tile->Wrestler->ID);
        }
    }
    return ids;
}

// The two lists differ in shape. Slots holding A, nothing and B give the ids A, blank and B, but
// only two wrestlers, and the result is 2. The blanks keep each id at its slot, while the
// wrestlers can be used without null checks.
int FightClubController::GetWrestlerIdsFromBlades(std::vector<std::string>& ids, std::vector<CharacterPtr>& wrestlers) const {
    ids.clear();
    wrestlers.clear();
    int filled = 0;
    for (const auto& tile : mWrestlerBladeScripts) {
        if (tile && tile->Wrestler) {
            ids.push_back(tile->Wrestler->ID);
            wrestlers.push_back(tile->Wrestler);
            ++filled;
        } else {
            ids.emplace_back();
        }
    }
    return filled;
}

// Changes the lineup's data only; drawing is left to the caller or to the next OnFocus. A lineup
// that is locked or already joined is not touched.
void FightClubController::PlaceInLineup(int slot, const CharacterPtr& character) {
    if (IsFeudMode()) {
        if (!TilesClickable()) {
            return;
        }
        mWrestlers = mBucketData.Place(mBucketData.PaddedLineup(mWrestlers), slot, character);
        // Back into the copied teams, one team per bucket.
        ffWrestlerTeams.resize(std::max<std::size_t>(ffWrestlerTeams.size(), FightClubLineup::kBuckets));
        for (std::size_t b = 0; b < FightClubLineup::kBuckets; ++b) {
            const auto& bucket = mBucketData.buckets[b];
            auto& team = ffWrestlerTeams[b];
            // A team only grows here, never shrinks, so members beyond the bucket's length are
            // kept although no slot shows them.
            team.resize(std::max<std::size_t>(team.size(), std::size_t(bucket.SlotLength())));
            for (int k = 0; k < bucket.SlotLength(); ++k) {
                team[std::size_t(k)] = mWrestlers[std::size_t(bucket.slotStartIndex + k)];
            }
        }
        changesMade = true;
        return;
    }
    if (!currentFightCard || currentFightCard->Joined()) {
        return;
    }
    // A card without a lineup gets an empty one of the buckets' size to place into.
    mWrestlers = mBucketData.Place(mBucketData.PaddedLineup(currentFightCard->Loadout() ? currentFightCard->Characters()
                                                                                      : mWrestlers),
                                   slot, character);
    // Starts from the card's present loadout, so whatever else it holds is carried over and only
    // the item ids are replaced.
    CharacterLoadoutItem loadout = currentFightCard->Loadout() ? *currentFightCard->Loadout() : CharacterLoadoutItem();
    LoadoutItem::Slots ids;
    // An empty slot is written as an empty string and not skipped, since the position of an id in
    // the list is its slot.
    for (const auto& c : mWrestlers) {
        ids.emplace_back(c ? std::optional<std::string>(c->ID) : std::optional<std::string>(""));
    }
    loadout.SetItemIDs(std::move(ids));
    currentFightCard->SetLoadout(&loadout);
    changesMade = true;
}

// ---- free plays, tickets, buttons ---------------------------------------------------------------

void FightClubController::UpdateJoinedButtons() {
    const bool joined = currentFightCard && currentFightCard->Joined();
    UIUtils::SetShown(quitButton, joined);
    UIUtils::SetShown(continueButton, joined);
    // Shown here without regard to the head count. UpdateTierCount hides it again while racers are
    // missing, which is why the callers recount the buckets after this.
    UIUtils::SetShown(joinGroup, !joined);
    UIUtils::SetShown(autoFillButton, !joined);
    if (joined) {
        UIUtils::SetShown(freePlayGroup, false);
        UIUtils::SetShown(ticketGroup, false);
    }
}

// Works out whether a free play is left and switches buttons, groups and texts together, so the
// price shown always belongs to the button that can be tapped.
void FightClubController::UpdateFreePlays() {
    if (!currentFightCard) {
        return;
    }
    const FightCard& card = *currentFightCard;
    isFreePlayAvailable = card.FreePlaysAvailable();
    UIUtils::SetShown(freePlayGroup, isFreePlayAvailable && !card.Joined());
    UIUtils::SetShown(ticketGroup, !card.Joined());
    UIUtils::SetShown(joinButton, !isFreePlayAvailable);
    UIUtils::SetShown(freeJoinButton, isFreePlayAvailable);
    const std::string freePlays = Upper(OrvCore::OrvLocalization::Get("!!FC_FREEPLAYS"));
    // With 3 free plays and 1 used the text starts with x2. The floor at 0 keeps a card whose uses
    // exceed its row's number from showing a negative count.
    UIUtils::SetText(val_FreePlays,
                     "x" + std::to_string(std::max(0, card.Data->FreePlays - card.UsedFreePlayCount())) +
                         " " + freePlays);
    if (freeJoinButtonArt) {
        freeJoinButtonArt->UpdateButtonPriceText("x1 " + freePlays);
    }
}

void FightClubController::UpdateTicketPrices() {
    // Without tier data there is no ticket to price, and icon and text stay as they are.
    const FightCardTierData* tier = currentFightCard ? currentFightCard->TierData() : nullptr;
    if (!tier) {
        return;
    }
    const CurrencyData* row = UIButtonArt::CurrencyRow(tier->TicketID);
    if (ticketIcon && row) {
        if (const std::string texture = UIButtonArt::IconTextureOf(*row); !texture.empty()) {
            UIAssets::Current().LoadLooseTextureToImage(texture, ticketIcon.Get(), {}, {});
        }
    }
    if (joinButtonArt) {
        const QFResourceData* resources = Economy::Resources();
        joinButtonArt->UpdateButtonPriceIconByCurrencyData(row);
        // Cost and holdings go in together, so the text can depend on whether the player has
        // enough. Without resources the holdings count as 0.
        joinButtonArt->UpdateButtonPriceText(UIButtonArt::FormatPriceText(
            tier->TicketCost, resources ? resources->GetCurrencyAmount(tier->TicketID) : 0));
    }
}

void FightClubController::RefreshTicketCount() {
    const FightCardTierData* tier = currentFightCard ? currentFightCard->TierData() : nullptr;
    const QFResourceData* resources = Economy::Resources();
    UIUtils::SetText(val_Tickets, std::to_string(tier && resources ? resources->GetCurrencyAmount(tier->TicketID) : 0) + " " +
                             OrvCore::OrvLocalization::Get("CURRENCY_FIGHTCARD_TICKET"));
}

// ---- join ---------------------------------------------------------------------------------------

void FightClubController::OnClickJoin() {
    // The join goes on through four steps in this order: the event still runs, enough racers are
    // placed, none needs healing, and the player confirms. The first that fails ends the tap with
    // a message or a popup.
    if (!currentFightCard || mWrestlerBladeScripts.empty() || currentFightCard->Joined()) {
        return;
    }
    if (currentFightCard->GetTimeRemaining() <= 0) {
        Message("!!LEAGUE_END", OrvCore::OrvLocalization::Get("!!FC_EVENT_ENDED_DESC"));
        return;
    }
    std::vector<std::string> ids;
    std::vector<CharacterPtr> wrestlers;
    const int filled = GetWrestlerIdsFromBlades(ids, wrestlers);
    if (filled < RequiredCount()) {
        Message("!!FC_MIN_SUPERSTARS_REQUIRED_TITLE",
                Engine::Format(OrvCore::OrvLocalization::Get("!!FC_MIN_SUPERSTARS_REQUIRED_DESC"), RequiredCount()));
        return;
    }
    // The dereference holds because GetWrestlerIdsFromBlades puts only existing racers in this
    // list. The heal popup is told to go on joining afterwards, so the confirmation is not lost by
    // this detour.
    if (HealthGate() && std::any_of(wrestlers.begin(), wrestlers.end(), [](const CharacterPtr& c) { return NeedsHealing(*c); })) {
        OpenHealthAllModal(wrestlers);
        return;
    }
    PushJoinConfirm();
}

void FightClubController::PushJoinConfirm() {
    if (!UIManager::HasInstance()) {
        return;
    }
    // Read from the tiles again rather than passed in, since OpenHealthAllModal also comes here.
    // The ids keep a blank for every empty slot, so the confirmation knows who stands where.
    std::vector<std::string> ids;
    std::vector<CharacterPtr> wrestlers;
    GetWrestlerIdsFromBlades(ids, wrestlers);
    auto info = std::make_shared<ScreenInfo>();
    info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::joinConfirm);
    info->Add("fightCard", currentFightCard);
    info->Add("joinWrestlers", ids);
    info->Add("isAutofill", isAutofill);
    UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
}

// Spends the owned packs in lineup order and prices the rest in hard currency. With 5 owned and
// needs of 3, 4 and 2, the first takes 3, the second takes the last 2 and is priced for the rest,
// and the third is priced with 0 packs. The plan is 5 packs plus those two prices.
FightClubController::HealPlan FightClubController::PlanLineupHeal(int owned, const std::vector<int>& needs,
                                                                  const std::function<int(std::size_t, int)>& cashFor) {
    HealPlan plan;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        int need = needs[i];
        if (plan.packs + need > owned) {
            need = owned - plan.packs;
            plan.cash += cashFor ? cashFor(i, std::max(0, need)) : 0;
        }
        // After the cut above, a need can only be negative when the input was; it is then left out
        // instead of lowering the packs.
        if (need >= 0) {
            plan.packs += need;
        }
    }
    return plan;
}

void FightClubController::OpenHealthAllModal(const std::vector<CharacterPtr>& wrestlers) {
    const QFResourceData* resources = Economy::Resources();
    const int owned = resources ? resources->HealthPack() : 0;
    std::vector<int> needs;
    for (const auto& c : wrestlers) {
        needs.push_back(PacksForFullHeal(*c));
    }
    // The index handed to the callback is the position in needs, which was filled in the order of
    // wrestlers, so it finds the right racer.
    const HealPlan plan = PlanLineupHeal(owned, needs, [&wrestlers](std::size_t i, int packs) {
        return HardCurrencyForFullHeal(*wrestlers[i], packs);
    });
    // Nothing to pay means there is nothing to ask, and the join goes on.
    if (plan.packs == 0 && plan.cash == 0) {
        PushJoinConfirm();
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    // Any cash in the plan selects the popup that also buys, and only that one gets a cash cost.
    info->Add(FightClubModalsScript::kModeKey, plan.cash > 0 ? FightClubModalsScript::modalModes::healAndBuyConfirm
                                                             : FightClubModalsScript::modalModes::healConfirm);
    info->Add("packCost", plan.packs);
    if (plan.cash > 0) {
        info->Add("cashCost", plan.cash);
    }
    info->Add("doJoin", true);
    info->Add("currentWrestlers", wrestlers);
    UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
}

void FightClubController::OpenHealthModal(const CharacterPtr& character, FightCardCharacterTileScript* tile) {
    if (!character || !UIManager::HasInstance()) {
        return;
    }
    // The pick comes from the roster picker's callback while the picker is still on top: the
    // heal check waits for this screen, so it opens over the lineup its tile belongs to.
    StartRoutine(OpenHealthModalOnTop(character, Engine::Ref<FightCardCharacterTileScript>(tile)),
                 "OpenHealthModal");
}

// The character and the tile come in by value, because the routine outlives the call that started
// it. The tile is held by a checked reference, as it may be destroyed while the routine waits.
Engine::Routine FightClubController::OpenHealthModalOnTop(CharacterPtr character,
                                                          Engine::Ref<FightCardCharacterTileScript> tile) {
    // Waits at least one frame even if the screen already looks free, since the call comes from
    // inside another screen's callback.
    do {
        co_await Engine::NextFrame{};
    } while (UIManager::HasInstance() &&
             (UIManager::Instance()->TopScreen() != this || UIManager::Instance()->isScreenBusy()));
    if (!UIManager::HasInstance()) {
        co_return;
    }
    const QFResourceData* resources = Economy::Resources();
    const int owned = resources ? resources->HealthPack() : 0;
    auto info = std::make_shared<ScreenInfo>();
    FightCardFeatureHooks::EnsureInstalled();
    const int toBuy = FightCardFeatureHooks::packsToBuyForFullHeal
                          ? FightCardFeatureHooks::packsToBuyForFullHeal(*character, owned)
                          : 0;
    // When packs must be bought, the price is every pack the player owns plus cash for the
    // remainder. With 2 owned and more needed, the pack cost is 2. Otherwise it is simply the
    // packs the heal takes.
    if (toBuy > 0) {
        info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::healAndBuyConfirm);
        info->Add("packCost", owned);
        info->Add("cashCost", HardCurrencyForFullHeal(*character, owned));
    } else {
        info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::healConfirm);
        info->Add("packCost", PacksForFullHeal(*character));
    }
    info->Add("currentCharBlade", tile);
    info->Add("currentWrestler", character);
    UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
}

// Called once the join has gone through. The lineup now belongs to the run, so it no longer counts
// as an unsaved change, and the quit and continue buttons take the place of auto-fill and join.
void FightClubController::OnJoinCallback() {
    changesMade = false;
    UpdateJoinedButtons();
    StartRoutine(AfterJoin(), "AfterJoin");
}

Engine::Routine FightClubController::AfterJoin() {
    if (OutroTween) {
        // Shared with the tween's callback, which may come after this routine has gone.
        auto finished = std::make_shared<bool>(false);
        OutroTween->PlayWithCallback([finished] { *finished = true; }, true);
        // Also ends when the tween itself is gone, since its callback would then never come and
        // the routine would wait for ever.
        while (!*finished && OutroTween) {
            co_await Engine::NextFrame{};
        }
    }
    // Once this screen is on top again, the joined card goes on to its next race.
    while (UIManager::HasInstance() &&
           (UIManager::Instance()->TopScreen() != this || UIManager::Instance()->isScreenBusy())) {
        co_await Engine::NextFrame{};
    }
    // The outro has left the screen tweened out, so its state is put back before the next race is
    // opened from it.
    RestoreTweenState();
    OnClickContinue();
}

void FightClubController::JoinWhenOnTop() { StartRoutine(JoinOnTop(), "JoinOnTop"); }

Engine::Routine FightClubController::JoinOnTop() {
    do {
        co_await Engine::NextFrame{};
    } while (UIManager::HasInstance() &&
             (UIManager::Instance()->TopScreen() != this || UIManager::Instance()->isScreenBusy()));
    // Goes through every check of a tapped join again, so time that has run out or a racer still
    // in need of healing is caught here too.
    OnClickJoin();
}

// True when the joined card has a race to go to. The tests run from left to right, so card and
// league are known to exist before the quests are counted; with 5 quests, index 4 is the last that
// passes.
bool FightClubController::canEnterMap() const {
    return currentFightCard && currentFightCard->Joined() && currentFightCard->Loadout() &&
           !currentFightCard->CheckAllWrestlersInjured() && currentFightCard->League &&
           currentFightCard->GetNextUnlockedQuestIndex() < int(currentFightCard->League->Quests.size());
}

// ---- auto-fill ----------------------------------------------------------------------------------

void FightClubController::OnClickAutofill() {
    AutoFillCard();
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void FightClubController::AutoFillCard() {
    // A joined card's lineup and a locked feud lineup are no longer the player's to change: the
    // button is hidden then, and a call that comes anyway must not rewrite their slots.
    if (!TilesClickable()) {
        return;
    }
    // Kept until the next opening and passed on to the join confirmation by PushJoinConfirm.
    isAutofill = true;
    const QFResourceData* resources = Economy::Resources();
    // The picks are not put on the tiles here: CommitAutoFillScratchpad takes them from each
    // bucket's WrestlerScratchpad and places them one by one.
    mBucketData.AutoFill(resources ? resources->Characters : std::vector<CharacterPtr>(), FightClubLineup::Rules::Standard());
    // A run stopped midway never reaches its own unlock, so its lock is released here before the
    // new run takes one.
    StopRoutine(autoFillCo_);
    SetInputLock(false);
    Engine::RoutineHandle started = StartRoutine(CommitAutoFillScratchpad(), "CommitAutoFillScratchpad");
    // A placement with nothing to wait for has already ended and cleared the handle.
    if (started.IsRunning()) {
        autoFillCo_ = started;
    }
}

// Empties every tile first, then places the picks bucket by bucket with a short pause, under the
// input lock so that no tap can change a slot in between. Totals are recounted after each bucket,
// so the talent climbs as the rows fill.
Engine::Routine FightClubController::CommitAutoFillScratchpad() {
    SetInputLock(true);
    for (std::size_t s = 0; s < mWrestlerBladeScripts.size(); ++s) {
        if (auto& tile = mWrestlerBladeScripts[s]) {
            tile->Populate(nullptr, false, int(s), false, mBucketData.RequirementAt(int(s)));
        }
    }
    UpdateBuckets();
    int placed = 0;
    for (auto& bucket : mBucketData.buckets) {
        bucket.needUpdate = true;
        for (std::size_t i = 0; i < bucket.WrestlerScratchpad.size(); ++i) {
            // Held by value, so the racer stays alive through the pause even if the scratchpad is
            // filled again.
            const CharacterPtr c = bucket.WrestlerScratchpad[i];
            const int s = bucket.slotStartIndex + int(i);
            if (c && std::size_t(s) < mWrestlerBladeScripts.size() && mWrestlerBladeScripts[std::size_t(s)]) {
                mWrestlerBladeScripts[std::size_t(s)]->Populate(c, false, s, true, mBucketData.RequirementAt(s));
                // The tile and the stored lineup are changed in the same step, so stopping the
                // routine between two racers leaves both in agreement on those already placed.
                PlaceInLineup(s, c);
                ++placed;
            }
            // The pause follows empty entries too: 15 entries take 15 * 0.15 = 2.25 seconds,
            // whoever was found.
            co_await Engine::WaitForSeconds{0.15f};
        }
        UpdateBuckets();
    }
    // The handle is cleared by the routine itself, so AutoFillCard does not later stop one that
    // has ended. The lock goes before any popup, which the player must be able to tap.
    autoFillCo_ = {};
    SetInputLock(false);
    const bool failed = lastKnownTalent < 1;
    Engine::Journey::Log("fightclub autofill " + std::to_string(placed) + " failed=" + (failed ? "1" : "0"));
    if (failed && UIManager::HasInstance()) {
        // One bucket with injured racers is enough for the popup to speak of healing instead of
        // missing racers.
        bool hurt = false;
        for (const auto& bucket : mBucketData.buckets) {
            hurt = hurt || bucket.hasInjuredWrestlers;
        }
        auto info = std::make_shared<ScreenInfo>();
        if (IsFeudMode()) {
            // The feud's own popups tell a feud lineup's failure.
            info->Add("modalMode", 7);
            info->Add("isAutoFillFeal", hurt);
            UIManager::Instance()->QueuePush("frontEnd_factionfeud_modals", info);
        } else {
            info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::autoFillFailed);
            info->Add("isAutofillHeal", hurt);
            UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
        }
    }
}

// ---- continue, quit, leave ----------------------------------------------------------------------

void FightClubController::OnClickContinue() {
    if (!currentFightCard) {
        return;
    }
    // Both refusals return before hideOnFocusLost is raised below, so a refused tap does not make
    // the screen vanish under the next popup.
    if (currentFightCard->CheckAllWrestlersInjured()) {
        Message("!!FC_CONTINUE_ALL_WRESTLERS_INJURED_TITLE",
                OrvCore::OrvLocalization::Get("!!FC_CONTINUE_ALL_WRESTLERS_INJURED_DESC"));
        return;
    }
    if (currentFightCard->GetTimeRemaining() <= 0) {
        Message("!!LEAGUE_END", OrvCore::OrvLocalization::Get("!!FC_EVENT_ENDED_DESC"));
        return;
    }
    // The screen stays hidden under the race and redraws its rewards when it is back on top.
    hideOnFocusLost = true;
    mRewardRefreshOnFocus = true;
    // The racing client has no league map: the card's next race is raced from its own hub.
    FightCardFeatureHooks::EnsureInstalled();
    if (FightCardFeatureHooks::pushPlayHub) {
        FightCardFeatureHooks::pushPlayHub(MatchMode::FC, currentFightCard);
    }
}

void FightClubController::OnClickQuit() {
    if (!currentFightCard || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::quitConfirm);
    // The popup keeps this callback and may outlast the screen, so it holds a checked reference.
    // Confirming leaves by closing, not by going home, and then shows the results of the run given
    // up.
    Engine::Ref<FightClubController> self(this);
    info->Add("confirmCall", std::function<void()>([self] {
                  if (self) {
                      self->OnConfirmLeaveClose(false, true);
                  }
              }));
    UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
}

void FightClubController::OnClickViewRewards() {
    if (currentFightCard) {
        // A card not joined previews the tier its lineup earns now.
        FightCardRewardsScreen::Show(currentFightCard, currentFightCard->Joined() ? 0 : mCurrentTier);
    }
}

void FightClubController::OpenRewardsPopup(int tier, int questIndex) {
    if (currentFightCard) {
        FightCardRewardsScreen::Show(currentFightCard, tier, questIndex);
    }
}

void FightClubController::Back() { OnClickLeave(false); }

void FightClubController::OnClickHelp() { FightClubRulesScript::Show(); }

bool FightClubController::SameTextureName(const std::string& a, const std::string& b) {
    // A picture without a name is no art at all: it never stands for the art asked for.
    if (a.empty() || b.empty()) {
        return false;
    }
    // Compares the last characters, as many as the shorter name has, so a path matches its bare
    // name: for UI/Logos/Summer and Summer, n is 6 and the tails are equal.
    const std::size_t n = std::min(a.size(), b.size());
    return a.compare(a.size() - n, n, b, b.size() - n, n) == 0;
}

void FightClubController::ShowLogoArt(const std::string& art) {
    if (art.empty()) {
        logoArt_.clear();
        UIUtils::SetShown(logoImage, false);
        UIUtils::SetShown(desaturatedLogoImage, false);
        return;
    }
    const auto sprite = logoImage ? logoImage->sprite() : nullptr;
    if (!logoImage || art == logoArt_ || (sprite && SameTextureName(sprite->name, art))) {
        return;
    }
    logoArt_ = art;
    auto* resources = OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    if (resources) {
        resources->LoadOnDemandLooseTextureToImage(art, logoImage.Get());
    }
    UIUtils::SetShown(logoImage, true);
    if (desaturatedLogoImage) {
        if (resources) {
            resources->LoadOnDemandLooseTextureToImage(art, desaturatedLogoImage.Get());
        }
        // The saturation is set on a copy of the material, so other images that share the original
        // keep their colour.
        if (Engine::Material* grey = desaturatedLogoImage->GetMaterialCopy()) {
            grey->SetFloat("_Saturation", 0.25f);
        }
        UIUtils::SetShown(desaturatedLogoImage, true);
    }
}

// The same art is not loaded twice. PushRoutine forgets the name when it hides the strips, so a
// second opening with the same art gets past this check and shows them again.
void FightClubController::ShowBucketEdgeArt(const std::string& art) {
    if (art.empty() || art == edgeArt_) {
        return;
    }
    edgeArt_ = art;
    auto* resources = OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    for (const auto& edge : bucketEdgeImages) {
        if (edge && resources) {
            resources->LoadOnDemandLooseTextureToImage(art, edge.Get());
        }
        UIUtils::SetShown(edge, true);
    }
}

// The result tells PushRoutine whether the rules are already on their way, so that the first visit
// does not bring them up twice.
bool FightClubController::StartFightCardTutorial() {
    // The rules are the whole tutorial: it is played from its start and done at once.
    if (!TutorialHooks::CompleteBlockAtOnce(kTutorialBlock)) {
        return false;
    }
    FightClubRulesScript::Show();
    return true;
}

// Picks one of three texts: a free play is left, the generic ticket with the time until it is
// restored, or any other ticket by name. The free play comes first, as no ticket is needed while
// one is left.
std::string FightClubController::TicketHelpText(const FightCard& card, long long secondsToRestore) {
    const FightCardTierData* tier = card.TierData();
    const std::string ticket = tier ? tier->TicketID : std::string();
    const CurrencyData* currency = ticket.empty() || !CurrencyDataManager::HasInstance()
                                       ? nullptr
                                       : CurrencyDataManager::Instance().GetData(ticket, true);
    // The ticket's id stands in for the name when the currency table has no row for it.
    const std::string name = Upper(currency ? currency->CurrencyName() : ticket);
    if (card.FreePlaysAvailable()) {
        return Replace(OrvCore::OrvLocalization::Get("!!FC_FREEPLAYS_HELP"), "<currency>", name);
    }
    if (ticket == "FightCardGenericTicket") {
        // The seconds are limited to the range of an int before the cast: a wait beyond 2147483647
        // would not fit, and a negative one would make no sensible duration.
        return Engine::Format(OrvCore::OrvLocalization::Get("!!FC_TICKETS_HELP"),
                              PlayerInfoScript::BuildSeasonDaysString(int(std::clamp<long long>(secondsToRestore, 0, 2147483647))));
    }
    return Replace(OrvCore::OrvLocalization::Get("!!FC_TICKETS_HELP_PREMIUM"), "<currency>", name);
}

void FightClubController::OnClickTicketHelp() {
    if (!currentFightCard) {
        return;
    }
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    const Engine::DateTime restore = FightCardParamsDataManager::Instance().FightCardTicketRestoreDate();
    // A restore date already past gives a wait of 0 instead of a negative one.
    const long long wait = restore > now ? (long long)(restore - now).TotalSeconds() : 0;
    const std::string text = TicketHelpText(*currentFightCard, wait);
    Engine::Journey::Log("fightclub ticket help " + text);
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(toolTipAnchor ? toolTipAnchor.Get() : gameObject(), toolTipConfig, text, -1);
    }
}

std::shared_ptr<RewardEntry> FightClubController::TierReward(const std::vector<FightCardTierData*>& tiers, int tier) {
    for (const FightCardTierData* row : tiers) {
        if (row && row->Tier == tier) {
            // The first row of the tier decides, even when its last match pays nothing.
            if (row->Items.empty() || row->Items.back().empty()) {
                return nullptr;
            }
            // The first item of the last match stands for the whole tier, as that is what winning
            // every race leads to. With three matches in the row, it is the first item of the
            // third.
            return row->Items.back().front().reward;
        }
    }
    return nullptr;
}

void FightClubController::RefreshReward() {
    if (!currentFightCard) {
        return;
    }
    // Noted before drawing, so UpdateTierCount does not ask for the same tier again.
    rewardTier_ = mCurrentTier;
    const auto show = [](const Engine::Ref<Engine::Transform>& parent,
                         const std::shared_ptr<RewardEntry>& reward) {
        // The old tile goes even when there is no new reward, so the box of a tier without one
        // ends up empty.
        UIUtils::DestroyChildren(parent);
        if (!reward || !parent) {
            return;
        }
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(parent.Get())) {
            // A tile is drawn larger than this header's reward boxes.
            tile->FitToParent();
            tile->Populate(reward, ItemNumberOrientation::Below);
        }
    };
    const auto& tiers = currentFightCard->Tiers;
    show(currentRewardParent, TierReward(tiers, mCurrentTier));
    // Above the top tier no row is found, which leaves the box empty and hides its label.
    const std::shared_ptr<RewardEntry> next = TierReward(tiers, mCurrentTier + 1);
    show(nextRewardParent, next);
    UIUtils::SetShown(nextRewardLabel, next != nullptr);
    const bool joined = currentFightCard->Joined();
    // A card not yet joined has won nothing in this run, so it counts 0 whatever the quest records
    // say.
    mRewardCurrentUnlockedIndex = joined ? currentFightCard->GetNextUnlockedQuestIndex() : 0;
    const std::string won = OrvCore::OrvLocalization::Get("!!FC_MATCHES_WON") + ": " + std::to_string(mRewardCurrentUnlockedIndex);
    UIUtils::SetText(val_MatchesWon, won);
    if (joined) {
        UIUtils::SetText(val_Status, won);
    }
}

// Asks only while navAway is raised. OnClickLeave lowers it when it puts up the question, so the
// same departure is not questioned twice.
bool FightClubController::LeaveNeedsConfirmation() const {
    if (!navAway || isViewOnly || !UIManager::HasInstance()) {
        return false;
    }
    return IsFeudMode() || currentFightCard != nullptr;
}

// Returns true when this screen has taken over with its question, and the menu change that asked
// must wait. On false the caller goes on by itself.
bool FightClubController::CheckAndShowWarning(bool isHomeButton) {
    if (LeaveNeedsConfirmation()) {
        OnClickLeave(isHomeButton);
        return true;
    }
    // Leaving on its own here would start a second menu change beside the one that asked.
    isLeaveAlreadyConfirmed = true;
    return false;
}

// Both modes follow the same path with different popups: leave at once when no question is due,
// otherwise ask and leave from the popup's callback. A confirmed leave for home takes
// OnConfirmLeaveHomeButton, which waits for focus; any other closes directly.
void FightClubController::OnClickLeave(bool isHomeButton) {
    if (IsFeudMode()) {
        if (!LeaveNeedsConfirmation()) {
            OnConfirmLeaveClose(isHomeButton, false);
            return;
        }
        navAway = false;
        auto info = std::make_shared<ScreenInfo>();
        info->Add("modalMode", 1); // the feud's leave confirmation
        info->Add("goHome", isHomeButton);
        Engine::Ref<FightClubController> self(this);
        info->Add("confirmCall", std::function<void()>([self, isHomeButton] {
                      if (self && isHomeButton) {
                          self->OnConfirmLeaveHomeButton();
                      } else if (self) {
                          self->OnConfirmLeaveClose(false, false);
                      }
                  }));
        UIManager::Instance()->QueuePush("frontEnd_factionfeud_modals", info);
        return;
    }
    if (!LeaveNeedsConfirmation()) {
        OnConfirmLeaveClose(isHomeButton, false);
        return;
    }
    navAway = false;
    auto info = std::make_shared<ScreenInfo>();
    info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::leaveConfirm);
    info->Add("goHome", isHomeButton);
    Engine::Ref<FightClubController> self(this);
    info->Add("confirmCall", std::function<void()>([self, isHomeButton] {
                  if (self && isHomeButton) {
                      self->OnConfirmLeaveHomeButton();
                  } else if (self) {
                      self->OnConfirmLeaveClose(false, false);
                  }
              }));
    UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
}

// This and the two functions after it keep one value for all instances, created on first use. A
// menu change can therefore be left waiting by code that holds no screen, and OnConfirmLeaveClose
// carries it out.
FightClubController::PostLeaveAction& FightClubController::onPostLeaveActionWithType() {
    static PostLeaveAction action;
    return action;
}

MenuType& FightClubController::postLeaveActionType() {
    static MenuType type = MenuType::Main;
    return type;
}

UIScreen::InfoPtr& FightClubController::postLeaveActionScreenInfo() {
    static InfoPtr info;
    return info;
}

// The menu type is left as it is on purpose: OnConfirmLeaveClose still reads it after this reset.
void FightClubController::ResetPostLeaveActions() {
    onPostLeaveActionWithType() = nullptr;
    postLeaveActionScreenInfo() = nullptr;
}

void FightClubController::LeaveForLoot() {
    FightClubController* lineup = UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr;
    if (!lineup) {
        return;
    }
    // The change itself, not the tap road: a tap is refused while a lock is held or a change runs,
    // which a leave cannot rule out, so the loot menu would be lost without a word.
    onPostLeaveActionWithType() = [](MenuType type, const InfoPtr& info) {
        if (BottomMenuController* menu = BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr) {
            menu->DoChangeMenuRout(type, info, {});
        }
    };
    postLeaveActionType() = MenuType::Gacha;
    postLeaveActionScreenInfo() = nullptr;
    // Raised so that OnClickLeave asks first. The action is stored before that call, because when
    // no question is due the leave happens inside it and would find nothing waiting.
    lineup->navAway = true;
    lineup->OnClickLeave(false);
}

// Takes the first road that applies: a waiting menu change, then home, then a plain close. Home
// without a top menu also ends in a close.
void FightClubController::OnConfirmLeaveClose(bool goHome, bool quitting) {
    // This screen's own lock only, not every lock at once: a lock another screen holds stays.
    SetInputLock(false);
    // A copy of the pointer, since the card is still needed for the results after the screen has
    // been told to leave.
    const std::shared_ptr<FightCard> card = currentFightCard;
    if (PostLeaveAction action = std::move(onPostLeaveActionWithType())) {
        // Read before the reset, which forgets the information with the action.
        const InfoPtr info = postLeaveActionScreenInfo();
        // The slot is emptied before the action runs, so an action that stores another one does
        // not have it wiped afterwards.
        ResetPostLeaveActions();
        Engine::Journey::Log("fightclub leave " + MenuTypes::Name(postLeaveActionType()));
        action(postLeaveActionType(), info);
    } else if (goHome && TopMenuController::HasInstance()) {
        isLeaveAlreadyConfirmed = true;
        TopMenuController::Instance()->OnClickHome();
    } else {
        Close();
    }
    if (quitting) {
        FightClubResultsScript::WaitAndShow(card, true);
    }
}

// One of these roster screens known to the manager, or an open chat, is enough. The lineup then
// cannot count on getting its focus back after the popup closes.
bool FightClubController::HomeMenuOwnsTheStack() {
    const UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (screens && (screens->GetScreen(RosterSuperstarHubController::kShortName) ||
                    screens->GetScreen(RosterSkinSelectController::kShortName) ||
                    screens->GetScreen(RosterInventoryController::kShortName))) {
        return true;
    }
    return QLUIChatController::IsChatOpen();
}

// In the usual case only flags are set: the confirmation is still on top, and OnFocus does the
// actual leave once it is gone.
void FightClubController::OnConfirmLeaveHomeButton() {
    changesMade = false;
    mCloseOnFocus = true;
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->isHeadingHome = true;
    }
    // Those screens sit over the lineup, which would not see its focus again: the bottom menu's
    // own home takes them all down, and the menu change it held waiting is superseded.
    if (HomeMenuOwnsTheStack()) {
        isLeaveAlreadyConfirmed = true;
        ResetPostLeaveActions();
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->BackToHomeMenu();
        }
        // The bottom menu has done the leaving, so the flag is lowered, or a later focus would
        // leave a second time.
        mCloseOnFocus = false;
    }
}

// Remembers whether this screen holds a lock, so each lock is matched by one unlock however often
// either is asked for. A surplus unlock could release a lock that another screen holds.
void FightClubController::SetInputLock(bool locked) {
    if (locked == mIsInputLock) {
        return;
    }
    mIsInputLock = locked;
    if (locked) {
        InputLock::Lock();
    } else {
        InputLock::Unlock();
    }
}

Engine::Routine FightClubController::DoFightCardUpdate() {
    while (true) {
        // Without a card the loop keeps running and looks again each second, instead of ending.
        if (!currentFightCard) {
            UIUtils::SetText(val_Timer, OrvCore::OrvLocalization::Get("!!ENDED"));
            co_await Engine::WaitForSeconds{1.0f};
            continue;
        }
        const auto remaining = currentFightCard->GetTimeRemaining();
        UIUtils::SetText(val_Timer, PlayerInfoScript::BuildSeasonDaysString(int(remaining)));
        // Tested after the text is written, so the final zero is shown before the loop stops.
        if (remaining <= 0) {
            break;
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
    // There is no wait between the loop's null check and this line, so the card is still set. A
    // card that was never joined has no results, and its screen simply stays open.
    if (!currentFightCard->Joined()) {
        co_return;
    }
    // A joined card's end: home, then its results, once the screens are still.
    SetInputLock(true);
    // Input stays locked through this wait, so the player cannot open something new and keep the
    // screens busy.
    while (UIManager::HasInstance() &&
           (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->HasUnprocesssedScreens())) {
        co_await Engine::NextFrame{};
    }
    // Copied before leaving, so the results still have their card once this screen lets go of it.
    const std::shared_ptr<FightCard> card = currentFightCard;
    SetInputLock(false);
    Engine::Journey::Log("fightclub ended " + LeagueOf(card.get()));
    OnConfirmLeaveClose(true, false);
    FightClubResultsScript::WaitAndShow(card, false);
}
