/*
 * Slides the title strip with its home button out when a screen leaves home and back in on the
 * return, and writes the title on it. A show runs through ShowTitleBar and StartShowTween, a hide
 * through HideTitleBar, GoingHome and StartHideTween; the tween callbacks then settle
 * CurrentScreenName. ShowScreenName and HideScreenName hold requests not yet settled,
 * isShowTweenShown tells whether the strip is out, and a show that meets a hide waits in
 * pendingShow_. While the strip is home, a once-a-second routine refreshes the city's builder
 * bars. Titles, map data and builders come from TitleBarProviders, installed on demand before they
 * are read.
 */
#include "navigation/TopMenuTitleBarController.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/features/FeatureGateManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "navigation/BottomMenuController.h"
#include "navigation/FrontEndChrome.h"
#include "navigation/TitleBarProviders.h"
#include "navigation/TopMenuController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/lists/UIUtils.h"
#include "ui/text/ScrollTextObject.h"
#include "ui/tweens/UITweenController.h"

namespace {
// The screen framework asks the front end's chrome through this.
[[maybe_unused]] const bool chromeInstalled = FrontEndChrome::Install();

constexpr const char* kMapRemoved = "VRN : MapCylinderController is removed. Need to refactor";

// Null when no instance exists, so callers test the result instead of assuming that the singleton
// is there.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}
TopMenuController* TopMenu() {
    return TopMenuController::HasInstance() ? TopMenuController::Instance() : nullptr;
}
bool HeadingHome() {
    TopMenuController* top = TopMenu();
    return top && top->isHeadingHome;
}
void DefaultBars() {
    if (TopMenuController* top = TopMenu()) {
        top->SetDefaultCurrencyBars();
    }
}
// Compares whole names with case, so a listed name must match the prefab's short name exactly.
bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}
// A full screen of the popup list opened from a framed popup while the strip is home (the event
// details from the events list): nothing else offers a way back, so the strip comes out for it.
bool FullScreenOverFramedPopup(const UIScreen* top, const std::string& name) {
    // The name must belong to the screen on top, which must be neither an overlay nor a framed
    // popup itself, and the screen right under it must be a framed popup. If one of these fails,
    // the popup rule of ShowTitleBar applies and the strip stays in.
    UIManager* screens = Screens();
    if (!top || !screens || top->m_PrefabShortName != name || top->OverlayPopup ||
        dynamic_cast<const PopupContentScreen*>(top)) {
        return false;
    }
    return dynamic_cast<PopupContentScreen*>(screens->UnderTopScreen()) != nullptr;
}
void CloseToolTip() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}
} // namespace

// A name listed here normally gets no strip and keeps the title already shown, and a hide towards
// it is ignored. The match is exact, and both "factionfeud" and "factionFeud" occur, so copy the
// spelling of the prefab.
const std::vector<std::string>& TopMenuTitleBarController::PopupScreenNames() {
    // "frontEnd_bockedUser" is spelled so on purpose: the blocked-users screen
    // ("frontEnd_blocked_user") is not a popup here, only a screen the hide rules pass over.
    static const std::vector<std::string> names = {
        "all_rps_popup",
        "all_player_levelup",
        "frontEnd_activatePromote",
        "frontEnd_allianceChooseLogo",
        "frontEnd_bockedUser",
        "frontEnd_cash_contract_details",
        "frontEnd_credits",
        "frontEnd_daily_reward",
        "frontEnd_faction_perks",
        "frontEnd_faction_ss_heal_request",
        "frontEnd_factionfeud_brawl_help",
        "frontEnd_factionfeud_modals",
        "frontEnd_factionFeud_opponentSelection",
        "frontEnd_factionfeud_prizepopup",
        "frontEnd_factionFeud_warAnims",
        "frontEnd_fight_card_modals",
        "frontEnd_fight_card_rules",
        "frontEnd_fight_card_rewards",
        "frontEnd_fight_card_results",
        "frontEnd_find_item",
        "frontEnd_gacha_result",
        "frontEnd_gear_equip",
        "frontEnd_gear_equip_all",
        "frontEnd_gear_level_up",
        "frontEnd_grabBag",
        "frontEnd_inventory_modal",
        "frontEnd_loot_info",
        "frontEnd_mailRewardEarned",
        "frontEnd_mailReveal",
        "frontEnd_more_menu",
        "frontEnd_player_profile",
        "frontEnd_poster_detail",
        "frontEnd_pvp_leaderboard_rewards",
        "frontEnd_pvp_milestone_rewards",
        "frontEnd_pvp_tournament_rules",
        "frontEnd_rbe_event_list",
        "frontEnd_rbe_event_details",
        "frontEnd_rbe_rewards",
        "frontEnd_store_pack_popup",
        "frontEnd_upgradeSequence",
        "frontEnd_store_detail",
        "UI_City_NewBuilding",
        "UI_City_UpgradeBuilding",
        "UI_City_LockedBuilding",
        "UI_FrontEnd_CityLockedBuildings",
        "UI_FrontEnd_CityUpsell",
        "UI_FrontEnd_Crafting_Craft",
        "UI_FrontEnd_Crafting_LootTable",
        "UI_FrontEnd_Crafting_Modals",
        "UI_FrontEnd_Crafting_Results",
        "UI_FrontEnd_Crafting_SwapBoost",
        "UI_FrontEnd_CharacterLevelUp",
        "UI_FrontEnd_Promote",
        "UI_FrontEnd_WeaponAssign_Popup",
    };
    return names;
}

void TopMenuTitleBarController::Start() {
    if (DifficultySelectObj) {
        DifficultySelectObj->SetActive(false);
    }
    if (DifficultyDisplayObj) {
        DifficultyDisplayObj->SetActive(false);
    }
    popupScreens = PopupScreenNames();
    difficultyScreens = {"frontEnd_cylinder"};
    // The manager is given this object and a member function, so each subscription here needs its
    // matching unsubscription in OnDestroy, with the same flags and method.
    StackCountManager::Instance().SubscribeToChanged(NOTICE_FLAGS, this,
                                                     &TopMenuTitleBarController::UpdateNoticeStack);
    StackCountManager::Instance().SubscribeToChanged(int(StackCountType::Stack_Missions), this,
                                                     &TopMenuTitleBarController::UpdateMissionsStack);
    StartWorkerProgress();
}

void TopMenuTitleBarController::OnDestroy() {
    StackCountManager::Instance().UnsubscribeFromChanged(NOTICE_FLAGS, this,
                                                         &TopMenuTitleBarController::UpdateNoticeStack);
    StackCountManager::Instance().UnsubscribeFromChanged(int(StackCountType::Stack_Missions), this,
                                                         &TopMenuTitleBarController::UpdateMissionsStack);
    Singleton::OnDestroy();
}

void TopMenuTitleBarController::UpdateNoticeStack(int count) {
    if (NoticeStackSpawner) {
        NoticeStackSpawner->SetCount(count, false);
    }
}

void TopMenuTitleBarController::UpdateMissionsStack(int count) {
    // Two badges show the same missions count; either may be unset in the scene.
    for (const auto& badge : {MissionStackSpawner, DuplicateMissionStackSpawner}) {
        if (badge) {
            badge->SetCount(count, false);
        }
    }
}

bool TopMenuTitleBarController::IsPopupScreen(const std::string& name) const {
    return std::find(popupScreens.begin(), popupScreens.end(), name) != popupScreens.end();
}

void TopMenuTitleBarController::HideDifficultyAndFightCard() {
    // The flag lets the hide tween play once per showing, however often this is called:
    // ShowTitleBar and HideTitleBar can both reach it during one change of screen.
    if (IsShowingDifficulty) {
        IsShowingDifficulty = false;
        if (HideDifficultyTween) {
            HideDifficultyTween->Play(true);
        }
    }
    ShowFightCardInfo(false);
}

// --- the title --------------------------------------------------------------------------------------

std::string TopMenuTitleBarController::TitleFor(UIScreen* top) const {
    const std::string& name = top->m_PrefabShortName;
    // A popup leaves the strip's text alone by answering with what is already on it. ShowTitleBar
    // therefore bypasses this method when a popup brings the strip out from home, where that text
    // would be stale.
    if (IsPopupScreen(name)) {
        return ShownTitle();
    }
    // Screens whose title is data of their own; what is not part of this client yet falls back to
    // the texts the rules name.
    if (name == "frontEnd_cylinder") {
        return {};
    }
    TitleBarProviders::EnsureInstalled();
    if (const auto provider = TitleBarProviders::titles.find(name);
        provider != TitleBarProviders::titles.end() && provider->second) {
        // A provider that returns nullopt passes the choice on to the prefab's title, while an
        // empty string counts as an answer and blanks the bar.
        if (std::optional<std::string> own = provider->second(top)) {
            return *own;
        }
    }
    return UIPrefabs::GetTitle(name);
}

std::string TopMenuTitleBarController::ShownTitle() const {
    return TitleBar ? TitleBar->text() : std::string();
}

void TopMenuTitleBarController::SetTitle(const std::string& title) {
    // The lookup comes first because it needs the key as given; only the localised text is turned
    // to upper case.
    const std::string shown = Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(title));
    if (TitleBar) {
        TitleBar->SetText(shown);
    }
    // Logs a title once while it stays the same. The empty title is remembered but not logged, so
    // "A", "", "A" logs "A" twice.
    if (loggedTitle_ != shown) {
        loggedTitle_ = shown;
        if (!shown.empty()) {
            Engine::Journey::Log("title \"" + shown + "\"");
        }
    }
}

void TopMenuTitleBarController::OverrideTitleText(const std::string& newText, bool forceUpper) {
    // Writes past loggedTitle_, so the override is not logged, and it lasts only until the next
    // SetTitle writes the bar.
    const std::string text = OrvCore::OrvLocalization::Get(newText);
    if (TitleBar) {
        TitleBar->SetText(forceUpper ? Engine::Unicode::ToUpper(text) : text);
    }
}

// --- showing ----------------------------------------------------------------------------------------

void TopMenuTitleBarController::ShowTitleBar(const std::string& name, std::function<void()> onTitleBarShown,
                                             bool shownByOtherScreen) {
    // On the way home the screens passed through must not bring the strip out. The home screen's
    // own name has to get past this test, since the heading-home flag is cleared further down once
    // home is on top.
    if (HeadingHome() && name != HomeScreenName) {
        DefaultBars();
        return;
    }
    UIManager* screens = Screens();
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    // Set before the popup test below, so the back and home buttons act on the screen on top even
    // when that is a popup which leaves the strip unchanged.
    mShowingScreen.Reset(top);
    // The strip counts as home only when it is in, no show is waiting and the last settled screen
    // was home; during a slide at least one of these fails.
    const bool stripHome = !isShowTweenShown && !ShowScreenName && CurrentScreenName == HomeScreenName;
    const bool popupOutOfHome = IsPopupScreen(name) && stripHome && FullScreenOverFramedPopup(top, name);
    if (IsPopupScreen(name) && !popupOutOfHome) {
        return;
    }
    // A show made on behalf of another screen keeps the counters that are up now instead of
    // falling back to the default set.
    if (!shownByOtherScreen) {
        DefaultBars();
    }
    if (std::find(difficultyScreens.begin(), difficultyScreens.end(), name) == difficultyScreens.end()) {
        HideDifficultyAndFightCard();
    }
    if (!top) {
        return;
    }
    const std::string& topName = top->m_PrefabShortName;
    if (ShowScreenName && topName == *ShowScreenName) {
        return; // its show is under way
    }
    if (topName == HomeScreenName) {
        if (TopMenuController* topMenu = TopMenu()) {
            topMenu->isHeadingHome = false;
        }
        return;
    }
    if (HeadingHome() ||
        OneOf(topName, {"", "frontEnd_faction_perks", "frontEnd_more_menu", "frontEnd_blocked_user"})) {
        return;
    }
    // The title on the bar belongs to a screen left before the strip went home.
    SetTitle(popupOutOfHome ? UIPrefabs::GetTitle(name) : TitleFor(top));
    // The title has been refreshed by now, but the strip is already out for this screen or on its
    // way, so no tween starts and onTitleBarShown is not called.
    if (name == CurrentScreenName || (ShowScreenName && name == *ShowScreenName)) {
        return;
    }
    ShowScreenName = name;
    // An empty name counts as home, since HideTweenCallback clears it. From home to
    // "frontEnd_cylinder" this is true and the strip slides out; from "frontEnd_cylinder" to
    // another framed screen it is false and the strip stays where it is.
    mLeavingHomeMenu =
        (CurrentScreenName.empty() || CurrentScreenName == HomeScreenName) && name != HomeScreenName;
    const bool hidePlaying = HideTween && HideTween->AnyTweenPlaying();
    if (HideScreenName || hidePlaying) {
        if (HideScreenName) {
            Engine::Debug::LogWarning("SOMETHING WRONG. HideScreenName is not null " + *HideScreenName, this);
        }
        // The hide in progress sends the strip home: this show runs again once it is there.
        pendingShow_ = PendingShow{name, std::move(onTitleBarShown), shownByOtherScreen};
        return;
    }
    // Keeps the button dead while the strip slides out: the flag rises only in the show tween's
    // callback, which then enables the button after a delay.
    if (HomeButton) {
        HomeButton->SetInteractable(bHomeButtonShowing);
    }
    StartShowTween(mLeavingHomeMenu);
    // Called as soon as the tween has been started, not when it ends. The early returns above do
    // not call it; a postponed show carries it along in pendingShow_.
    if (onTitleBarShown) {
        onTitleBarShown();
    }
}

void TopMenuTitleBarController::RunPendingShow() {
    if (!pendingShow_) {
        return;
    }
    // Moved out and cleared before the call, because ShowTitleBar may postpone again and store a
    // new pending show; clearing afterwards would lose it. The local copy also keeps the name
    // alive while the call uses it by reference.
    PendingShow pending = std::move(*pendingShow_);
    pendingShow_.reset();
    UIManager* screens = Screens();
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    // Only a screen still on top gets its strip back.
    if (top && top->m_PrefabShortName == pending.name) {
        ShowTitleBar(pending.name, std::move(pending.onShown), pending.byOther);
    }
}

// --- hiding -----------------------------------------------------------------------------------------

bool TopMenuTitleBarController::GoingHome(const std::string& next) const {
    // A named next screen decides alone. Only a plain step back, with an empty name, needs the
    // look through the screen list below.
    if (!next.empty()) {
        return next == HomeScreenName;
    }
    UIManager* screens = Screens();
    if (!screens) {
        return true;
    }
    UIScreen* under = screens->UnderTopScreen();
    if (under && under->m_PrefabShortName == HomeScreenName) {
        return true;
    }
    const int count = screens->ScreenCount();
    // Indexes 0 and count - 1 are left out when looking for a screen that is not a framed popup.
    // With four screens i takes 1 and 2 while j takes 1 to 3; with fewer than three the loop never
    // runs and the answer is home.
    for (int i = 1; i < count - 1; ++i) {
        UIScreen* screen = screens->GetScreen(i);
        if (screen && !dynamic_cast<PopupContentScreen*>(screen)) {
            // The first such screen settles the answer: if a screen from index 1 on uses the title
            // bar the strip must stay out, otherwise it goes home.
            for (int j = 1; j < count; ++j) {
                UIScreen* below = screens->GetScreen(j);
                if (below && below->usesTitleBar()) {
                    return false;
                }
            }
            return true;
        }
    }
    return true;
}

void TopMenuTitleBarController::HideTitleBar(bool goBackward, const std::string& next) {
    UIManager* screens = Screens();
    UIScreen* hiding = screens ? screens->TopScreen() : nullptr;
    mHidingScreen.Reset(hiding);
    // Opening a popup leaves the strip as it is. The hiding screen has been stored before this
    // test, so mHidingScreen changes even when nothing else does.
    if (IsPopupScreen(next) || !hiding) {
        return;
    }
    const std::string& name = hiding->m_PrefabShortName;
    if (!next.empty() && next != name) {
        HideDifficultyAndFightCard();
    }
    const bool heading = HeadingHome();
    // Changes that must not move the strip: to the same screen, away from home itself, or to and
    // from the roster move screen. Leaving the latter counts only when home is named as next, so a
    // plain step back with an empty name also stops here.
    if ((!goBackward && CurrentScreenName == "frontEnd_cylinder" && name == "frontEnd_cylinder") ||
        name == next || name == HomeScreenName ||
        (name == "frontEnd_roster_move_default" && next != HomeScreenName) ||
        next == "frontEnd_roster_move_default") {
        return;
    }
    // One match on either side is enough to leave the strip alone; an empty next matches nothing.
    // The two modals names block only while the player is not heading home, so a home request can
    // still pull the strip in from them.
    for (const std::string& s : {name, next}) {
        if (OneOf(s, {"frontEnd_faction_perks", "frontEnd_more_menu", "frontEnd_credits",
                      "frontEnd_blocked_user", "frontEnd_pvp_tournament_rules",
                      "frontEnd_pvp_milestone_rewards", "frontEnd_gacha_table", "frontEnd_inventory_modal",
                      "all_rps_popup", "frontEnd_poster_detail", "frontEnd_grabBag", "frontEnd_daily_reward",
                      "frontEnd_store_pack_popup", "frontEnd_roster_move_equip", "frontEnd_fight_card_rules",
                      "frontEnd_fight_card_rewards", "frontEnd_fight_card_lose_match",
                      "frontEnd_fight_card_results"}) ||
            (!heading && OneOf(s, {"frontEnd_fight_card_modals", "frontEnd_factionfeud_modals"}))) {
            return;
        }
    }
    // The last test drops a second hide for a screen whose hide is already waiting, unless the
    // player is heading home.
    if (OneOf(name, {"frontEnd_find_item", "frontEnd_roster_ss"}) ||
        (!heading && HideScreenName && name == *HideScreenName)) {
        return;
    }
    HideScreenName = name;
    const bool home = GoingHome(next);
    // With no show waiting the hide can run at once. StartHideTween clears HideScreenName even
    // when the target is not home, so the strip stays out for the next framed screen.
    if (!ShowScreenName) {
        StartHideTween(home);
        return;
    }
    // Going home wins over a show that has not settled: the strip turns back, and the heading-home
    // flag is dropped because the request has been acted on.
    if (home) {
        StartHideTween(true);
        if (TopMenuController* topMenu = TopMenu()) {
            topMenu->isHeadingHome = false;
        }
    }
    // A hide of the very screen whose show is waiting cancels itself. With show "A" and hide "B"
    // the hide stays stored, for the show tween's callback to play or for the next ShowTitleBar to
    // wait on.
    if (HideScreenName && ShowScreenName && *ShowScreenName == *HideScreenName) {
        HideScreenName.reset();
    }
}

// --- tweens -----------------------------------------------------------------------------------------

void TopMenuTitleBarController::StartShowTween(bool leavingHome) {
    // Moving between two framed screens ends here: no tween plays, so no callback runs and
    // ShowScreenName keeps the new name while CurrentScreenName keeps the old one.
    if (!leavingHome || isShowTweenShown) {
        return;
    }
    isShowTweenShown = true;
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HideBottomGradient();
    }
    // The tween may outlive this object, so its callback holds a checked reference and does
    // nothing once the object is gone.
    Engine::Ref<TopMenuTitleBarController> self(this);
    if (ShowTween) {
        ShowTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->ShowHomeButtonTweenCallback();
                }
            },
            true);
    } else {
        // Without a tween the end state is applied at once, so the names and the home button still
        // settle.
        ShowHomeButtonTweenCallback();
    }
}

void TopMenuTitleBarController::StartHideTween(bool enteringHome) {
    HideScreenName.reset();
    if (!enteringHome || !isShowTweenShown) {
        RunPendingShow();
        return;
    }
    // Lowered before the tween starts, because a show run again from the hide's callback would
    // otherwise be refused by StartShowTween as already out.
    isShowTweenShown = false;
    DefaultBars();
    Engine::Ref<TopMenuTitleBarController> self(this);
    if (HideTween) {
        HideTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->HideTweenToHomeCallback();
                }
            },
            true);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->ShowBottomGradient();
    }
    // Kept after ShowBottomGradient: the callback may run a postponed show, which hides the
    // gradient again, and in the other order the gradient would end up visible under a strip that
    // is out.
    if (!HideTween) {
        HideTweenToHomeCallback();
    }
}

Engine::Routine TopMenuTitleBarController::EnableHomeButtonLater() {
    co_await Engine::WaitForSeconds{kHomeButtonDelay};
    // Tested after the wait, since the button may have gone in the meantime.
    if (HomeButton) {
        HomeButton->SetInteractable(true);
    }
}

void TopMenuTitleBarController::ShowHomeButtonTweenCallback() {
    bHomeButtonShowing = true;
    // The waiting name is settled and cleared first, so that a stored hide, played next, starts
    // from a finished show.
    if (ShowScreenName) {
        CurrentScreenName = *ShowScreenName;
    }
    ShowScreenName.reset();
    if (HideScreenName) {
        StartHideTween(true);
    }
    // Only one delay may run; one left from an earlier show would enable the button too early for
    // this one.
    if (homeButtonCo_) {
        StopRoutine(homeButtonCo_);
    }
    homeButtonCo_ = StartRoutine(EnableHomeButtonLater());
}

void TopMenuTitleBarController::HideTweenToHomeCallback() {
    // Must be down before the worker routine first tests it, or that routine ends without
    // refreshing the bars.
    bHomeButtonShowing = false;
    CurrentScreenName = HomeScreenName;
    ShowScreenName.reset();
    // Forgets the logged title, so opening the same screen again from home logs its title again.
    loggedTitle_.reset();
    StartWorkerProgress();
    // Runs last because ShowTitleBar reads the names set above. With ShowScreenName still set it
    // would take the show as under way and return, and CurrentScreenName must be home for the
    // strip to slide out.
    RunPendingShow();
}

void TopMenuTitleBarController::ShowTweenCallback() {
    // Settles the names like ShowHomeButtonTweenCallback, but leaves the home button's flag and
    // its delay untouched.
    if (ShowScreenName) {
        CurrentScreenName = *ShowScreenName;
    }
    ShowScreenName.reset();
    if (HideScreenName) {
        StartHideTween(true);
    }
}

void TopMenuTitleBarController::HideTweenCallback() {
    CurrentScreenName.clear();
    // Uses the answer ShowTitleBar stored when the show was asked for, since the name it was
    // worked out from has just been cleared.
    if (ShowScreenName) {
        StartShowTween(mLeavingHomeMenu);
    }
}

// --- buttons ------------------------------------------------------------------------------------------

void TopMenuTitleBarController::OnClickBack() {
    CloseToolTip();
    if (mShowingScreen) {
        mShowingScreen->Back();
    }
}

void TopMenuTitleBarController::OnClickHome() {
    CloseToolTip();
    // With the shown screen gone, home still works through the top menu, while the back button
    // does nothing.
    if (mShowingScreen) {
        mShowingScreen->Home();
    } else if (TopMenuController* top = TopMenu()) {
        top->OnClickHome();
    }
}

// --- panels ---------------------------------------------------------------------------------------------

void TopMenuTitleBarController::ShowFightCardInfo(bool show) {
    // No front-end flow sets a Fight Card for the panel, so a show hides it as a hide does.
    (void)show;
    if (IsShowingFightCard) {
        IsShowingFightCard = false;
        if (HideFightCardInfoTween) {
            HideFightCardInfoTween->Play(true);
        }
        if (HideTitleTween) {
            HideTitleTween->Play(true);
        }
    }
}

void TopMenuTitleBarController::SetQuestLockedTile(bool lock, const std::string& desc) {
    // The text follows each call, the tween only a change of state. QuestLockInitialized lets the
    // first call play its tween even if the flag already matches: a first call with false plays
    // the hide tween, a second with false changes only the text.
    if (ScrollText) {
        ScrollText->ResetText(desc);
    }
    if (QuestLockInitialized && bShowingQuestLocked == lock) {
        return;
    }
    QuestLockInitialized = true;
    bShowingQuestLocked = lock;
    if (UITweenController* tween = lock ? ShowLockedCircuitTween.Get() : HideLockedCircuitTween.Get()) {
        tween->Play(true);
    }
}

void TopMenuTitleBarController::ShowDifficulty() {
    Engine::Debug::LogWarning(kMapRemoved, this);
}

bool TopMenuTitleBarController::CheckCylinderFightCard() {
    Engine::Debug::LogWarning(kMapRemoved, this);
    return false;
}

void TopMenuTitleBarController::OnClickDifficultyNormal() {
    Engine::Debug::LogWarning(kMapRemoved, this);
}

void TopMenuTitleBarController::OnClickDifficultyHard() {
    Engine::Debug::LogWarning(kMapRemoved, this);
}

void TopMenuTitleBarController::OnClickDifficultyToggle() {
    if (difficultyToggleAnimating) {
        return;
    }
    TitleBarProviders::EnsureInstalled();
    const std::optional<bool> mapNotNormal =
        TitleBarProviders::mapLeagueNotNormal ? TitleBarProviders::mapLeagueNotNormal() : std::nullopt;
    // No answer from the map counts as normal, which picks the tween towards hard.
    const bool notNormal = mapNotNormal.value_or(false);
    UITweenController* tween = (notNormal ? DifficultyToggleNormalTween : DifficultyToggleHardTween).Get();
    if (!tween) {
        return;
    }
    // Raised only once a tween is known to exist. Its callback is what lowers the flag, so raising
    // it before the null test would block later clicks for good.
    difficultyToggleAnimating = true;
    Engine::Ref<TopMenuTitleBarController> self(this);
    tween->PlayWithCallback(
        [self] {
            if (self) {
                self->difficultyToggleAnimating = false;
            }
        },
        true);
}

void TopMenuTitleBarController::ResetMapDifficulty(int difficulty) {
    TitleBarProviders::EnsureInstalled();
    const std::optional<TitleBarProviders::StarTally> tally =
        TitleBarProviders::mapLeagueStars ? TitleBarProviders::mapLeagueStars(difficulty) : std::nullopt;
    // Without a tally the old text stays; with 12 stars of 30 it becomes "12/30".
    if (!tally) {
        return;
    }
    UIUtils::SetText(StarTallyText, std::to_string(tally->stars) + "/" + std::to_string(tally->maximum));
}

void TopMenuTitleBarController::StartTitleBarFlex(bool showHomeButton) {
    // Two flexes running together would both write the minimum width each frame, so the earlier
    // one is stopped first.
    StopRoutine(titleBarFlexCo);
    if (SettingsButton) {
        SettingsButton->SetInteractable(!showHomeButton);
    }
    titleBarFlexCo = StartRoutine(showHomeButton ? TitleBarFlex(kFlexNarrow, kFlexWide) : TitleBarFlex(kFlexWide, kFlexNarrow));
}

Engine::Routine TopMenuTitleBarController::TitleBarFlex(float from, float to) {
    float elapsed = 0;
    while (elapsed < kFlexSeconds) {
        if (SettingsHolder) {
            // Straight-line blend from the first width to the second: going from 40 to 80, halfway
            // through kFlexSeconds gives 60. Time is added after the frame wait, so the first pass
            // sets exactly the starting width.
            SettingsHolder->SetMinWidth(from + (to - from) * (elapsed / kFlexSeconds));
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends without ever writing the full share, so the exact final width is set here.
    if (SettingsHolder) {
        SettingsHolder->SetMinWidth(to);
    }
}

void TopMenuTitleBarController::OnClickFightCardRewards() {
    Engine::Debug::LogWarning(kMapRemoved, this);
}

// ---- the city's builders -------------------------------------------------------------------------

void TopMenuTitleBarController::StartWorkerProgress() {
    if (workerProgressCo_) {
        StopRoutine(*workerProgressCo_);
    }
    workerProgressCo_ = StartRoutine(WorkerProgressRoutine(), "WorkerProgress");
}

void TopMenuTitleBarController::UpdateWorkerProgress() {
    // The gates arrive with the session: asked on every step, not once at start.
    TitleBarProviders::EnsureInstalled();
    // Stays empty when the city gate is off or no provider is set; the code below then clears the
    // job list, empties the bars and hides the button.
    std::optional<TitleBarProviders::Workers> city;
    if (FeatureGateManager::IsFeatureActive("city") && TitleBarProviders::cityWorkers) {
        city = TitleBarProviders::cityWorkers();
    }
    jobList = city ? city->jobs : std::vector<Orv::Jobs::BuildJob*>{};
    for (std::size_t i = 0; i < workerFillBars.size(); ++i) {
        if (workerFillBars[i]) {
            // Bars without a matching entry drop to zero: with progress {0.4} and two bars they
            // show 0.4 and 0.
            workerFillBars[i]->SetFillAmount(city && i < city->progress.size() ? city->progress[i] : 0.0f);
        }
    }
    UIUtils::SetShown(secondWorkerBarGroup, city && city->concurrencyLimit > 1);
    UIUtils::SetShown(workerButton, city.has_value());
}

Engine::Routine TopMenuTitleBarController::WorkerProgressRoutine() {
    // Ends by itself at the first step after the strip is out; HideTweenToHomeCallback starts it
    // again on the return home.
    while (!bHomeButtonShowing) {
        UpdateWorkerProgress();
        co_await Engine::WaitForSeconds{1.0f};
    }
}

void TopMenuTitleBarController::OnClickWorkerButton() {
    if (!UIToolTipController::GetInstance()) {
        Engine::Debug::LogWarning("city workers: no tool tip controller");
        return;
    }
    // The routine runs once a second, and not while the strip is out, so the job list is refreshed
    // right before the tool tip takes it. The call also makes sure the providers read below are
    // installed.
    UpdateWorkerProgress();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (TitleBarProviders::setWorkerTooltipJobs) {
        TitleBarProviders::setWorkerTooltipJobs(*info, jobList);
    }
    // The scene's prefab comes first, then the provider's template; with neither, Show is given a
    // null body. The anchor falls back in the same way, from the tool tip root to the button
    // itself.
    const Engine::GameObject* body = workerStatusTooltipPrefab ? workerStatusTooltipPrefab
                                     : TitleBarProviders::workerTooltipTemplate ? TitleBarProviders::workerTooltipTemplate()
                                                                                 : nullptr;
    Engine::GameObject* anchor = workerToolTipRoot ? workerToolTipRoot.Get() : workerButton.Get();
    UIToolTipController::Instance()->Show(anchor, workerToolTipConfig, body, info);
}
