#include "game/ScreenPictures.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "city/views/BuildingMenuView.h"
#include "classic/ClassicBattleGame.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/board/presentation/GemIndicators.h"
#include "engine/objects/Find.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "city/views/CityCollectPopup.h"
#include "city/views/CityView.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "events/missions/MissionMainController.h"
#include "events/pvp/PVPScreens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "ui/lists/ScrollerController.h"
#include "loot/gacha/GachaSequenceController.h"
#include "home/CreditsScreen.h"
#include "events/rewards/DailyRewardController.h"
#include "factions/FactionRosterController.h"
#include "factions/feud/FactionFeudController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"
#include "roster/trainers/TrainersTabTiles.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/tiles/ItemTileScript.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "tutorial/narrative/NarrativeFullScreenController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace ScreenPictures {

namespace {

bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}

bool BarsMoving() {
    if (TopMenuTitleBarController::HasInstance()) {
        const TopMenuTitleBarController* bar = TopMenuTitleBarController::Instance();
        if (Playing(bar->ShowTween) || Playing(bar->HideTween) || Playing(bar->ShowTitleTween) ||
            Playing(bar->HideTitleTween)) {
            return true;
        }
    }
    return BottomMenuController::HasInstance() &&
           BottomMenuController::Instance()->IsAnimationActiveForCurrentFocusedMenu();
}

bool StartsWith(const std::string& line, const char* prefix, std::string* rest) {
    const std::string p(prefix);
    if (line.rfind(p, 0) != 0) {
        return false;
    }
    *rest = line.substr(p.size());
    return true;
}

// Screens that fill after their push: the roster hub once its page shows its cards.
bool ContentShown(const UIScreen& screen) {
    if (const auto* hub = dynamic_cast<const RosterHubController*>(&screen)) {
        const UITabManager* tabs = hub->TabManager();
        if (!tabs || !tabs->onTab() || tabs->onTab()->tabScreenPrefabName != RosterHubController::kInventoryTab) {
            return true;
        }
        const auto* page = dynamic_cast<const RosterInventoryController*>(tabs->activeTabScreen());
        return page && page->CardsShown();
    }
    // The parts popup lays its inventory out one tile a frame under the input lock.
    if (dynamic_cast<const PartsPopupController*>(&screen)) {
        return !InputLock::IsLocked();
    }
    return true;
}

// Whether one of the person's abilities in the classic match can be used now.
bool ClassicAbilityCharged() {
    const ClassicBattleGame* game = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr;
    if (!game || !game->fighters[0]) {
        return false;
    }
    for (const auto& ability : game->fighters[0]->AbilitySet) {
        std::string reason;
        bool waiting = false;
        if (ability && ability->Item && game->FindPersonAbility(ability->Item->AbilityID, reason, waiting) && reason.empty()) {
            return true;
        }
    }
    return false;
}

// The basketball HUD's period view has come in (a view that is gone, or no HUD, counts as
// settled: it will be seen no better).
bool BasketballViewSettled() {
    if (!BattleHudControllerVRN::HasInstance()) {
        return true;
    }
    const BattleHudGameSimulationViewBase* view = BattleHudControllerVRN::Instance()->simulationView.Get();
    return !view || view->IsSettled();
}

// The turn's HUD is in place: the action bar shown, no period view up, the counters still.
bool BasketballTurnSettled() {
    return !BattleHudControllerVRN::HasInstance() || BattleHudControllerVRN::Instance()->TurnPresentationSettled();
}

// The game clock has rolled to the end of the match.
bool BasketballResultSettled() {
    if (!BattleHudControllerVRN::HasInstance()) {
        return true;
    }
    const GameClockTile* clock = BattleHudControllerVRN::Instance()->gameClock.Get();
    return !clock || !clock->IsTweening();
}

// No block of the collapse board falls or moves (no board counts as settled).
bool BoardSettled() {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board) {
        return true;
    }
    for (const auto& b : board->blocks) {
        if (b && (b->IsDropping() || b->IsMoving())) {
            return false;
        }
    }
    return true;
}

} // namespace

bool FadeMoving() {
    if (ScreenFadeController::HasInstance() && ScreenFadeController::Instance()->IsAnimationActive()) {
        return true;
    }
    if (GlobalBGScreenFadeController::HasInstance() &&
        GlobalBGScreenFadeController::Instance()->IsAnimationActive()) {
        return true;
    }
    if (KQWaitIndicator::HasInstance()) {
        const KQWaitIndicator* wait = KQWaitIndicator::Instance();
        return Playing(wait->DarkPanel_ShowTween) || Playing(wait->DarkPanel_HideTween);
    }
    return false;
}

bool FadeRunning() {
    // A toast passes over the screen for a few seconds: the screen is pictured once it has gone.
    bool toastUp = false;
    if (OrvCore::ToastController::HasInstance()) {
        using State = OrvCore::ToastController::ShowState;
        const OrvCore::ToastController* toast = OrvCore::ToastController::Instance();
        const State state = toast->playingState();
        toastUp = state == State::Showing || state == State::Idle ||
                  (state == State::Hiding && (Playing(toast->hideTween) || Playing(toast->hideLowTween)));
    }
    return FadeMoving() || toastUp ||
           (KQWaitIndicator::HasInstance() && KQWaitIndicator::Instance()->ShownDarkPanel());
}

bool ScreenSettled(const std::string& shortName) {
    if (!UIManager::HasInstance()) {
        return true;
    }
    const UIManager* manager = UIManager::Instance();
    const UIScreen* screen = manager->GetScreen(shortName);
    if (!screen || !screen->gameObject()->activeInHierarchy() || manager->TopScreen() != screen) {
        return true;
    }
    // The superstar hub is seen with its racer's kart on the stand and its panel in place.
    if (const auto* hub = dynamic_cast<const RosterSuperstarHubController*>(screen); hub && !hub->IsSettled()) {
        return false;
    }
    // Its pictures are in and faded in.
    const bool picturesArriving = OrvCore::OrvResourceManager::HasInstance() &&
                                  OrvCore::OrvResourceManager::Instance()->AnyLooseTextureArriving();
    return !manager->isScreenBusy() && !screen->AnyIntroFocusTweensPlaying() && !BarsMoving() &&
           !FadeRunning() && !picturesArriving && ContentShown(*screen);
}

// The calendar's video reward shown, its tiles revealed.
bool VideoRewardShown() {
    const auto* popup = Engine::FindObjectOfType<DailyRewardController>();
    if (!popup) {
        return true;
    }
    if (popup->AdRewardTileCount() == 0) {
        return false;
    }
    for (const ItemTileScript* tile : popup->adRewardHolder->GetComponentsInChildren<ItemTileScript>(false)) {
        if ((tile->mainRoot && !tile->mainRoot->activeSelf()) || Playing(tile->RevealRewardFrameTween)) {
            return false;
        }
    }
    return true;
}

bool FinishSettled() {
    const ZUUIFinishRace* finish = Engine::FindObjectOfType<ZUUIFinishRace>();
    if (!finish) {
        return true;
    }
    if (!finish->ButtonsShown()) {
        return false;
    }
    for (const auto& tile : finish->rewardTiles) {
        if (tile && Playing(tile->RevealRewardFrameTween)) {
            return false;
        }
    }
    return true;
}

namespace {
// The screen on top has settled, with whatever a panel of it just did.
bool TopScreenSettled() {
    const UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    return !top || ScreenSettled(top->m_PrefabShortName);
}

// The missions screen with its list faded in: a tab shows its list as the list starts to fade in.
bool MissionsSettled() {
    const auto* screen =
        UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<MissionMainController>() : nullptr;
    if (screen && (Playing(screen->switchTabHideTween) || Playing(screen->switchTabShowTween) ||
                   Playing(screen->hideRBEEventList) || Playing(screen->showRBEEventList))) {
        return false;
    }
    return TopScreenSettled();
}

// The leaderboard screen with its title, bottom bar and board in place.
bool LeaderboardSettled() {
    const auto* screen =
        UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<PVPLeaderboardController>() : nullptr;
    if (screen) {
        for (const auto* tween : {&screen->topShowTween, &screen->topHideTween, &screen->bottomShowTween,
                                  &screen->bottomHideTween}) {
            if (Playing(*tween)) {
                return false;
            }
        }
        if (const PVPLeaderboardList* list = screen->list.Get();
            list && (Playing(list->boardShowTween) || Playing(list->boardHideTween))) {
            return false;
        }
        if (const PVPLeagueTileScript* tile = screen->leagueTile.Get()) {
            for (const auto* tween : {&tile->EnterFromLeftTween, &tile->EnterFromRightTween, &tile->ExitLeftTween,
                                      &tile->ExitRightTween}) {
                if (Playing(*tween)) {
                    return false;
                }
            }
        }
    }
    return TopScreenSettled();
}

// A building's ring of actions has come in beside it (a closed ring counts as settled).
bool CityMenuSettled() {
    const CityView* view = CityView::HasInstance() ? CityView::Instance() : nullptr;
    const Engine::GameObject* menu = view ? view->BuildingMenuObj.Get() : nullptr;
    const BuildingMenuView* ring = menu ? menu->GetComponent<BuildingMenuView>() : nullptr;
    return TopScreenSettled() && (!ring || !Playing(ring->IntroTween));
}

// The trainer list is not being dragged or gliding.
bool TrainerListResting() {
    const auto* screen = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarTrainersSelectController>()
                                                  : nullptr;
    const Engine::ScrollRect* scroll = screen && screen->trainerScrollerController && screen->trainerScrollerController->myScroller
                                           ? screen->trainerScrollerController->myScroller->scrollRect()
                                           : nullptr;
    return !scroll || (!scroll->isDragging() && scroll->velocity().magnitude() < 1.0f);
}

// Every stat change animation of the trainers page has started to play.
bool TrainerStatAnimsPlayed() {
    const auto* tab = Engine::FindObjectOfType<RosterSuperstarTrainersController>();
    if (!tab) {
        return true;
    }
    for (const auto& anim : tab->GemStatAnimations) {
        if (anim && !anim->Played()) {
            return false;
        }
    }
    return true;
}

// A faction's member list on show holds its members' tiles.
bool MemberTilesShown() {
    const auto* roster = Engine::FindObjectOfType<FactionRosterController>();
    return roster && roster->gameObject()->activeInHierarchy() && !roster->cells.empty();
}

// The evolution presentation's prompt has faded in (no presentation counts as settled).
bool EvoPromptShown() {
    const EvoSequenceController* evo = EvoSequenceController::HasInstance() ? EvoSequenceController::Instance() : nullptr;
    return !evo || !evo->IsTapToContinueShown() ||
           (!Playing(evo->ShowTapToContinueTween) && !Playing(evo->StarGridEnterTween) && !Playing(evo->GrowStarGridTween));
}

// The screens a promotion or activation faded out for its presentation are back, with the
// screen on top settled.
bool PresentedScreenBack() {
    const EvoSequenceController* evo =
        EvoSequenceController::HasInstance() ? EvoSequenceController::Instance() : nullptr;
    return (!evo || !evo->IsFadingBackIn()) && TopScreenSettled();
}

// The tool tip has grown in (a closed tip counts as settled).
bool ToolTipSettled() {
    const UIToolTipController* tip = UIToolTipController::HasInstance() ? UIToolTipController::Instance() : nullptr;
    return !tip || !tip->IsActiveNotClosing() || (!Playing(tip->showTween) && !Playing(tip->showFadeTween));
}
} // namespace

bool TutorialPopupSettled() {
    const TutorialPanel* panel = TutorialPanel::Current();
    if (!panel) {
        return true;
    }
    for (std::size_t i = 0; i < panel->ShowPopupTweens.size(); ++i) {
        if (Playing(panel->ShowPopupTweens[i]) || Playing(panel->HidePopupTweens[i])) {
            return false;
        }
    }
    // The step's own portrait has come in and faded in.
    const TutorialState* shown = TutorialController::mDisplayedState;
    if (shown && panel->isTutorialPanelOpen && !shown->ActorTexture.empty()) {
        if (panel->loadedPortraitFilename != shown->ActorTexture) {
            return false;
        }
        const Engine::Image* portrait =
            panel->CharacterSpritesForLowEnd[static_cast<std::size_t>(panel->mPopupType)].Get();
        if (portrait && portrait->color().a < 1.0f) {
            return false;
        }
    }
    return true;
}

void Schedule::OnJourneyLine(const std::string& line) {
    if (exitAskedAt_ >= 0) {
        return; // the run has ended: what happens while it waits for its last pictures is not pictured
    }
    Picture picture;
    std::string rest;
    if (StartsWith(line, "screen push ", &rest)) {
        if (rest == "frontEnd_chat") {
            chatLinePictured_ = false;
        }
        membersPictured_ = false;
        picture.what = "push-" + rest;
        picture.settled = [rest] { return ScreenSettled(rest); };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "popup ", &rest)) {
        picture.what = "popup";
    } else if (StartsWith(line, "superstar flyout ", &rest) && rest.size() > 5 &&
               rest.compare(rest.size() - 5, 5, " open") == 0) {
        // A hub panel once it has slid in.
        picture.what = "flyout-" + rest.substr(0, rest.size() - 5);
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "superstar page ", &rest) && rest.size() > 5 &&
               rest.compare(rest.size() - 5, 5, " open") == 0) {
        // A page of the hub once the screen on top has settled with it.
        picture.what = "page-" + rest.substr(0, rest.size() - 5);
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (line == "screen pop frontEnd_ss_trainers_select") {
        // The trainers page with the choice pending on its slot, once the selection has gone.
        picture.what = "trainer-pending";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "skin set ", &rest)) {
        // The looks screen with the skin just worn and the boosts it earns.
        picture.what = "skin-set";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "trainer scroll ", &rest)) {
        // The trainer list scrolled to other candidates, once it has come to rest.
        picture.what = "trainer-scroll";
        picture.settled = TrainerListResting;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "trainer stat anim ", &rest)) {
        // The trainers page with every stat change of the pending trainer playing.
        picture.what = "trainer-stat-anim";
        picture.settled = TrainerStatAnimsPlayed;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "details role ", &rest)) {
        // A role's tip on the details popup, once it has grown in.
        picture.what = "details-role";
        picture.settled = ToolTipSettled;
        picture.patience = kPushPatience;
    } else if (line == "presentation wait tap") {
        // The evolution presentation with the new stars in and its prompt up.
        picture.what = "presentation-wait-tap";
        picture.settled = EvoPromptShown;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "presentation end ", &rest)) {
        // What a level-up, activation or promotion left on screen once its presentation is over,
        // with the screens it faded out back and the screen on top settled again (a panel back in
        // place).
        picture.what = "presented-" + rest;
        picture.settled = PresentedScreenBack;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "part popup ", &rest) || StartsWith(line, "part cache ", &rest)) {
        // A pane of the parts popup or a mode of the part cache, once the screen on top has
        // settled with it.
        picture.what = (line.starts_with("part popup ") ? "parts-popup-" : "part-cache-") + rest;
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "store tab ", &rest)) {
        // A store tab once its tiles are listed and the screen has settled with them.
        picture.what = "store-tab-" + rest.substr(0, rest.find(' '));
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "grabbag results ", &rest)) {
        // The bag popup's results frame, a panel of the popup, once the screen has settled with it.
        picture.what = "grabbag-results";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if ((StartsWith(line, "missions tab ", &rest) && !rest.starts_with("RBEs ")) ||
               (StartsWith(line, "rbe list ", &rest) && UIManager::HasInstance() && UIManager::Instance()->TopScreen() &&
                UIManager::Instance()->TopScreen()->m_PrefabShortName == "frontEnd_mission_main")) {
        // A missions tab once its list is shown and the screen has settled with it; the events tab
        // once its list has come.
        picture.what = "missions-tab-" + (line.starts_with("rbe list ") ? std::string("RBEs") : rest.substr(0, rest.find(' ')));
        picture.settled = MissionsSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "rbe list ", &rest) && UIManager::HasInstance() && UIManager::Instance()->TopScreen() &&
               UIManager::Instance()->TopScreen()->m_PrefabShortName == "frontEnd_rbe_event_list") {
        // The events popup once its list has come (its push picture shows it loading).
        picture.what = "events-list";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "chat line ", &rest) && !chatLinePictured_ && UIManager::HasInstance() &&
               UIManager::Instance()->TopScreen() &&
               UIManager::Instance()->TopScreen()->m_PrefabShortName == "frontEnd_chat") {
        // The chat panel once its first line has come (its push picture may come before).
        chatLinePictured_ = true;
        picture.what = "chat-list";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "faction members ", &rest) && !membersPictured_ && MemberTilesShown()) {
        // A faction's member list once its tiles have replaced the loading line (once a push).
        membersPictured_ = true;
        picture.what = "faction-members";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "credits first line ", &rest)) {
        // The credits once their first line has scrolled wholly into view.
        picture.what = "credits-first-line";
        picture.settled = [] {
            const auto* credits = Engine::FindObjectOfType<CreditsScreen>();
            return TopScreenSettled() && (!credits || credits->FirstLineShown());
        };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "inventory tab ", &rest)) {
        // An inventory tab once its list is built and the screen has settled with it.
        picture.what = "inventory-tab-" + rest.substr(0, rest.find(' '));
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "pvp hub tab ", &rest)) {
        // A tab of the PVP hub once the hub has settled with it.
        picture.what = "pvp-tab-" + rest;
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "pvp leaderboard mode ", &rest) && UIManager::HasInstance() &&
               UIManager::Instance()->TopScreen() &&
               UIManager::Instance()->TopScreen()->m_PrefabShortName == "frontEnd_pvp_leaderboard") {
        // Each board of the leaderboard screen (its tabs' too) once its rows have come in.
        picture.what = "pvp-leaderboard-" + rest.substr(0, rest.find(' '));
        picture.settled = LeaderboardSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "pvp league rewards ", &rest) && rest.ends_with(" you")) {
        // The league prizes once the player's league has its tile in the list.
        picture.what = "pvp-league-rewards";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (line == "daily reward video watched") {
        // The calendar with the reward its video brought.
        picture.what = "daily-reward-video";
        picture.settled = VideoRewardShown;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "race phase ", &rest)) {
        // The race HUD at each phase of the race, with the tutorial's dialog of that moment in
        // or out.
        picture.what = "race-" + rest;
        picture.settled = TutorialPopupSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "narrative line ", &rest)) {
        // Each line of a story, once its speaker and text have come in; a line that waits for an
        // answer is pictured with its answers.
        const auto* shown = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<NarrativeFullScreenController>()
                                                     : nullptr;
        const bool answers = shown && shown->GetEngine() && shown->GetEngine()->WaitingForChoice();
        picture.what = answers ? "narrative-choices" : "narrative-line";
        picture.settled = [] {
            const auto* screen = UIManager::HasInstance()
                                     ? UIManager::Instance()->TryGetScreen<NarrativeFullScreenController>()
                                     : nullptr;
            return !screen || screen->Settled();
        };
        picture.patience = kPushPatience;
    } else if (line.starts_with("reveal start ")) {
        // The loot box in the room, waiting for its tap.
        picture.what = "reveal-box";
        picture.settled = [] {
            const GachaSequenceController* reveal = GachaSequenceController::Scene();
            return !reveal || (reveal->BoxSettled() && !FadeMoving());
        };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "reveal item ", &rest)) {
        // Each reward of the tray once its card has turned.
        picture.what = "reveal-item-" + rest.substr(0, rest.find(' '));
        picture.settled = [] {
            const GachaSequenceController* reveal = GachaSequenceController::Scene();
            return !reveal || reveal->ItemSettled();
        };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "city ready ", &rest)) {
        // The home with the city once its plots and buildings are set up.
        picture.what = "city-home";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "city collect fly ", &rest)) {
        // The collected rewards half way to their counters.
        picture.what = "city-collect-fly";
        picture.settled = [] { return CityCollectPopup::FlightProgress() >= 0.5f; };
        picture.patience = kPushPatience;
    } else if (line == "feud anim FrontPageIntro start") {
        // The feud hub's front page half way in: its second part coming in.
        picture.what = "feud-intro";
        picture.settled = [] {
            const auto* hub = Engine::FindObjectOfType<FactionFeudController>();
            return !hub || hub->FrontPageShowTweenControllers.size() < 2 || !hub->TransitionRunning() ||
                   Playing(hub->FrontPageShowTweenControllers[1]);
        };
        picture.patience = 2.0f;
    } else if (StartsWith(line, "fightclub autofill ", &rest)) {
        // A lineup once auto-fill has placed its racers.
        picture.what = "lineup-autofill";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "feud brawl action claim ", &rest) || StartsWith(line, "feud brawl action release ", &rest)) {
        // The brawl panel as a claim that changed is marked or released on it.
        picture.what = "feud-brawl-action";
    } else if (StartsWith(line, "loot info list ", &rest)) {
        // The loot popup once its reward tiles are laid out.
        picture.what = "loot-info-list";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "stories list ", &rest)) {
        // The survivor stories once their tiles are made.
        picture.what = "stories-list";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "profile shown ", &rest)) {
        // The player profile once its body is filled from the profile and PVP replies.
        picture.what = "profile-shown";
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "city menu ", &rest)) {
        // A building's ring of actions.
        picture.what = "city-menu-" + rest.substr(0, rest.find(' '));
        picture.settled = CityMenuSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "city workers ", &rest)) {
        // The builders' tool tip under the title bar.
        picture.what = "city-workers";
        picture.settled = ToolTipSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "city building ", &rest) && line.ends_with(" UPGRADING")) {
        // A building under construction, with its scaffold and countdown.
        picture.what = "city-construction-" + rest.substr(0, rest.find(' '));
        picture.settled = TopScreenSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "board level filled ", &rest) || StartsWith(line, "board level play turn=", &rest) ||
               StartsWith(line, "board level grid turn=", &rest) || StartsWith(line, "board level end ", &rest)) {
        // A collapse board once its blocks have come to rest: the filled board, each turn's
        // board, the board after each move and at the level's end.
        if (line.starts_with("board level filled ")) {
            picture.what = "board-filled";
        } else if (line.starts_with("board level play ")) {
            picture.what = "board-turn-" + rest.substr(0, rest.find(' '));
        } else if (line.starts_with("board level grid ")) {
            picture.what = "board-move-" + rest.substr(0, rest.find(' '));
        } else {
            picture.what = "board-end-" + rest.substr(0, rest.find(' '));
        }
        picture.settled = BoardSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "level bonus end ", &rest)) {
        // The level once its bonus stage is over: the final score and no moves left (a skipped
        // stage shows the board's still copy).
        picture.what = "board-bonus-end";
        picture.settled = BoardSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "classic ability side=0 id=", &rest)) {
        // A person's ability on the classic board: the first of its stamps has landed.
        picture.what = "classic-stamps-" + rest.substr(0, rest.find(' '));
        picture.settled = [] {
            return BattleHudAbilityEffectsController::HasInstance() &&
                   !BattleHudAbilityEffectsController::Instance()->stampedLists.empty();
        };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "classic select open ", &rest) && rest.find(" side=0 ") != std::string::npos) {
        // The person's selection help, open with no pick made.
        picture.what = "classic-select-" + rest.substr(0, rest.find(' '));
    } else if (StartsWith(line, "classic select pick side=0 ", &rest)) {
        // The help with the person's pick ticked and marked on the board.
        std::string cell = rest;
        for (char& c : cell) {
            c = c == ',' ? '-' : c;
        }
        picture.what = "classic-select-pick-" + cell;
    } else if (StartsWith(line, "classic select prompt ", &rest)) {
        // The prompt over the help when too little is picked.
        picture.what = "classic-select-prompt";
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "classic computer move ", &rest) && rest.rfind("none", 0) != 0) {
        // The computer's choice, once its gems show picked on the board.
        std::string cells = rest.substr(0, rest.find(" priority="));
        for (char& c : cells) {
            c = c == ',' ? '-' : (c == ' ' ? '_' : c);
        }
        picture.what = "classic-computer-" + cells;
        picture.settled = [] {
            const ::PZGameBoard* board = ::PZGameBoard::Instance();
            if (!board) {
                return true;
            }
            for (const auto& block : board->Blocks()) {
                if (block && block->selectedByAI) {
                    return true;
                }
            }
            return false;
        };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "classic swap side=0 ", &rest) && rest.ends_with(" invalid")) {
        // The person's swap that makes no match, with the no-match popup over its two gems.
        picture.what = "classic-no-match";
        // Once it has faded in: its words show in full.
        picture.settled = [] {
            const ::PZGame* game = ::PZGame::HasInstance() ? ::PZGame::Instance() : nullptr;
            if (!game) {
                return true;
            }
            const Engine::GameObject* popup = game->noMatchPopup.Get();
            const auto* group = popup ? popup->GetComponent<Engine::CanvasGroup>() : nullptr;
            return popup && popup->activeInHierarchy() && (!group || group->alpha() >= 1.0f);
        };
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "classic match move=", &rest) && rest.find(" wave=0 ") != std::string::npos) {
        // A move under way: its first match bursting, the damage of its gems over their cells.
        picture.what = "classic-move-" + rest.substr(0, rest.find(' '));
        // Numbers of the move before may still float: the picture waits for one of this move.
        std::vector<const GemDamageIndicator*> earlier;
        for (const GemDamageIndicator* shown : Engine::FindObjectsOfType<GemDamageIndicator>()) {
            earlier.push_back(shown);
        }
        picture.settled = [earlier] {
            for (const GemDamageIndicator* shown : Engine::FindObjectsOfType<GemDamageIndicator>()) {
                if (std::find(earlier.begin(), earlier.end(), shown) == earlier.end()) {
                    return true;
                }
            }
            return false;
        };
        picture.patience = 1.0f;
    } else if (StartsWith(line, "classic info side=", &rest)) {
        // The character info panel opened on a fighter, with its status rows.
        picture.what = "classic-info-side" + rest.substr(0, rest.find(' '));
    } else if (StartsWith(line, "status tip ", &rest)) {
        // A status effect's tip beside its row, once it has grown in.
        picture.what = "status-tip-" + rest.substr(0, rest.find(' '));
        picture.settled = ToolTipSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "board classic end ", &rest)) {
        // The match's end: the HUD tells who won.
        picture.what = "classic-end-" + rest.substr(0, rest.find(' '));
    } else if (StartsWith(line, "classic ready turn=", &rest) && rest.ends_with(" side=0") && ClassicAbilityCharged()) {
        // The person's move with a charged ability: its button lit on the HUD.
        picture.what = "classic-charged-" + rest.substr(0, rest.find(' '));
    } else if (StartsWith(line, "basketball view ", &rest)) {
        // The basketball match's period view once it shows what it is for.
        picture.what = "basketball-view";
        picture.settled = BasketballViewSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "basketball tip ", &rest)) {
        // A held character tile's ability tip, once it has grown in.
        picture.what = "basketball-tip";
        picture.settled = ToolTipSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "basketball turn ", &rest)) {
        picture.what = "basketball-turn-" + rest.substr(0, rest.find(' '));
        picture.settled = BasketballTurnSettled;
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "basketball result ", &rest)) {
        picture.what = "basketball-result";
        picture.settled = BasketballResultSettled;
        picture.patience = kPushPatience;
    } else if (line == "basketball end buttons") {
        // The end view once it offers its buttons: result, rewards and standing shown.
        picture.what = "basketball-end";
        picture.patience = kPushPatience;
    } else if (StartsWith(line, "ability-help shown ", &rest)) {
        // The level's selection help over the board, with its title, tally and buttons.
        picture.what = "ability-help";
    } else if (StartsWith(line, "power use ", &rest)) {
        // The level's power as its script starts, the trigger button just pressed.
        picture.what = "level-power-" + rest.substr(0, rest.find(' '));
    } else if (StartsWith(line, "finish xp ", &rest)) {
        // The finish screen is an overlay of the race, not a pushed screen: pictured once it has
        // shown its rewards and buttons.
        picture.what = "finish";
        picture.settled = FinishSettled;
        picture.patience = kFinishPatience;
    } else {
        return;
    }
    // A burst of lines about one moment asks for one picture of it.
    for (const Picture& queued : queued_) {
        if (queued.what == picture.what && (picture.what == "trainer-stat-anim" || picture.what == "trainer-scroll")) {
            return;
        }
    }
    picture.askedAt = Engine::Time::unscaledTime();
    queued_.push_back(std::move(picture));
}

void Schedule::AfterFrame() {
    const float now = Engine::Time::unscaledTime();
    std::vector<Picture> due;
    for (auto it = queued_.begin(); it != queued_.end();) {
        if (!it->settled || now - it->askedAt >= it->patience || it->settled()) {
            due.push_back(std::move(*it));
            it = queued_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Picture& picture : due) {
        take_(picture.what);
    }
}

bool Schedule::HoldExit() {
    const float now = Engine::Time::unscaledTime();
    if (exitAskedAt_ < 0) {
        exitAskedAt_ = now;
    }
    return (Waiting() || FadeRunning()) && now - exitAskedAt_ < kExitPatience;
}

} // namespace ScreenPictures
