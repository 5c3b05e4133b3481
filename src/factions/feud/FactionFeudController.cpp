/*
 * Runs the feud hub, a screen that draws either a front page (top factions, tickets, team grid) or
 * a brawl panel from the state the feud manager holds. Most changes are only recorded as a redraw
 * request; Update picks the request up when the hub is on top and no sequence is busy, and hands
 * it to PopulateState. That method lets a waiting war sequence go first, then a change of display
 * mode, and draws the page only when neither applies. Mode changes run as coroutines (intro,
 * outro, join, leave) that share the flags isRedrawBusy, isIntroComplete and isVisuallyJoined, so
 * the order in which these are set decides what is drawn next. Player actions go from the click
 * handlers to the manager or push another screen, and OnFocus picks the hub up again afterwards.
 */
#include "factions/feud/FactionFeudController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "store/FindItemController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using State = FactionFeudManager::State;
using Mode = FactionFeudController::DisplayMode;

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

std::string Loc(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Drops the message without a trace when there is no popup controller, so callers need no check of
// their own.
void Message(const std::string& title, const std::string& body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(title, body);
    }
}

void KnockedOut() {
    Message(Loc("!!FF_MODAL_KNOCKED_OUT"), Loc("!!FF_MODAL_KNOCKED_OUT_DESC"));
}

// A null currency and missing resources both count as 0. PopulateFactionFeudTokens relies on this
// to get one amount for each token, in the same order.
int Owned(const CurrencyData* currency) {
    const QFResourceData* resources = Economy::Resources();
    return currency && resources ? resources->GetCurrencyAmount(currency->ID()) : 0;
}

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

// Called at the push and again whenever the hub regains focus, so the backdrop is asked for anew
// after another screen has been on top.
void ShowFeudBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("UI/Backgrounds/BG_FeudMap");
    }
}

// A slot that is set but has an empty ID is not counted here. The caption in RedrawPendingTiles
// counts differently: there a set slot is enough.
int MembersWithAnId(const FactionFeudMatchup& team) {
    return int(std::count_if(team.members.begin(), team.members.end(),
                             [](const auto& m) { return m && !m->ID.empty(); }));
}

} // namespace

// ---- ticket tile -------------------------------------------------------------------------------

void FactionFeudTicketTypeTileScript::Populate(CurrencyData* newCurrency) {
    // Stored before the null test, so a tile given no currency really holds none and SelectedToken
    // reads null through it. The labels then keep the text they had.
    currency = newCurrency;
    if (!currency) {
        return;
    }
    if (ticketIcon) {
        currency->LoadTextureToImage(ticketIcon.Get(), 0, {});
    }
    if (ticketName) {
        ticketName->SetText(currency->CurrencyName());
    }
    if (ticketAmount) {
        // The amount is read once. The tile does not follow later changes; opening the picker
        // builds new tiles and so reads the amounts again.
        ticketAmount->SetText(std::to_string(Owned(currency)));
    }
    // Stays empty when no boost belongs to the ticket. It is still written to the label, which
    // clears older text, and SelectFactionFeudToken hides its own description label on an empty
    // text.
    std::string desc;
    if (FactionFeudTokenBoostsDataManager::HasInstance()) {
        if (BoostData* boost = FactionFeudTokenBoostsDataManager::Instance().GetBoost(currency->ID())) {
            desc = OrvCore::OrvLocalization::Get(boost->GetBoostDescription(true));
        }
    }
    if (ticketBuffDesc) {
        ticketBuffDesc->SetText(desc);
    }
}

void FactionFeudTicketTypeTileScript::OnClick() {
    // The hub is looked up at the click instead of being kept in the tile, so a tile holds no
    // pointer to its owner. With no such screen the click does nothing.
    if (UIManager* screens = Screens()) {
        if (auto* hub = screens->GetScreen<FactionFeudController>()) {
            hub->SelectFactionFeudToken(this);
        }
    }
}

// Reads back what Populate wrote, so the hub repeats exactly the tile's text. A tile without the
// label gives an empty string; the two getters below work the same way.
std::string FactionFeudTicketTypeTileScript::ticketNameText() const {
    return ticketName ? ticketName->text() : std::string();
}
std::string FactionFeudTicketTypeTileScript::ticketAmountText() const {
    return ticketAmount ? ticketAmount->text() : std::string();
}
std::string FactionFeudTicketTypeTileScript::ticketBuffDescText() const {
    return ticketBuffDesc ? ticketBuffDesc->text() : std::string();
}

// ---- rules -------------------------------------------------------------------------------------

const char* FactionFeudController::ModeName(DisplayMode mode) {
    // There is no default case, so a compiler with switch warnings can point at a mode added to
    // the enum but not here. The return after the switch covers values outside the enum.
    switch (mode) {
    case Mode::Unset:
        return "Unset";
    case Mode::Init:
        return "Init";
    case Mode::PendingUnjoined:
        return "PendingUnjoined";
    case Mode::PendingJoined:
        return "PendingJoined";
    case Mode::PendingSearching:
        return "PendingSearching";
    case Mode::BrawlingClaimedOpp:
        return "BrawlingClaimedOpp";
    case Mode::BrawlingNoOpp:
        return "BrawlingNoOpp";
    case Mode::Ended:
        return "Ended";
    }
    return "Unset";
}

// Works from its arguments alone, and the first matching rule wins. For example Brawling with
// isVisuallyJoined true and isOppSelected false passes the first test, enters the second block and
// gives BrawlingNoOpp. The caller compares the result with the mode on show and queues a switch if
// they differ.
FactionFeudController::DisplayMode FactionFeudController::WantedMode(State state, bool feudEndChecked,
                                                                     bool isVisuallyJoined, bool isOppSelected,
                                                                     bool joined) {
    // An inactive feud counts as ended only after the end-of-feud check has run. Until then it
    // falls through to the last line and keeps a pending mode, so the closing sequence gets its
    // turn before the hub leaves.
    if (state == State::Inactive && feudEndChecked) {
        return Mode::Ended;
    }
    if (state == State::Brawling) {
        // A player whose join has not been drawn yet gets PendingJoined first, even though the
        // brawl is already on. The brawl mode is wanted at a later check, once the join has been
        // shown.
        if (!isVisuallyJoined) {
            return Mode::PendingJoined;
        }
        return isOppSelected ? Mode::BrawlingClaimedOpp : Mode::BrawlingNoOpp;
    }
    if (state == State::Searching) {
        return isVisuallyJoined ? Mode::PendingSearching : Mode::PendingJoined;
    }
    return joined ? Mode::PendingJoined : Mode::PendingUnjoined;
}

// Picks the index of the ticket to preselect. A stored choice wins even if the player owns none of
// it; otherwise the largest amount wins and a tie goes to the earlier ticket. With no stored id
// and owned amounts 2, 5, 5 the result is 1, because the second 5 is not greater than the first.
// Only an empty token list gives -1.
int FactionFeudController::ChooseToken(const std::vector<CurrencyData*>& tokens, const std::string& storedId,
                                       const std::vector<int>& owned) {
    if (tokens.empty()) {
        return -1;
    }
    if (!storedId.empty()) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i] && tokens[i]->ID() == storedId) {
                return int(i);
            }
        }
    }
    int best = 0;
    // Bounded by both lists, so a short owned list leaves the later tokens out of the comparison
    // instead of being read past its end.
    for (std::size_t i = 1; i < tokens.size() && i < owned.size(); ++i) {
        if (owned[i] > owned[std::size_t(best)]) {
            best = int(i);
        }
    }
    return best;
}

// Takes the first four board entries and makes sure the player's faction is among the rows. With
// ten entries and the faction at index 6, myRank is 7; since 7 is greater than 4, the fourth row
// is dropped and a row "7." takes its place. A faction that is not ranked gets a row with an empty
// rank and its own war score. An empty board gives no rows at all, not even the player's.
std::vector<FactionFeudController::TopFactionRow>
FactionFeudController::TopFactionRows(const std::vector<FactionFeudLeaderboardEntryData>& board,
                                      const std::string& factionName, int factionWarScore) {
    // Ranks count from 1, and -1 means not ranked. An entry with a score of 0 does not count as a
    // rank, even under the right name.
    int myRank = -1;
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (board[i].name == factionName && board[i].score > 0) {
            myRank = int(i) + 1;
            break;
        }
    }
    // A ranked faction shows the board's score, so its row agrees with the rows around it;
    // factionWarScore is used only without a rank.
    const int myScore = myRank > 0 ? board[std::size_t(myRank - 1)].score : factionWarScore;
    std::vector<TopFactionRow> rows;
    const std::size_t taken = std::min<std::size_t>(board.size(), 4);
    for (std::size_t i = 0; i < taken; ++i) {
        rows.push_back({std::to_string(i + 1) + ".", board[i].name, board[i].score, int(i) + 1 == myRank});
    }
    if (!rows.empty() && (myRank < 0 || myRank > int(rows.size()))) {
        // Only a full list gives up its last row. Two board entries without the player's faction
        // grow to three rows.
        if (rows.size() == 4) {
            rows.pop_back();
        }
        rows.push_back({myRank > 0 ? std::to_string(myRank) + "." : std::string(), factionName, myScore, true});
    }
    return rows;
}

// The fallback of 5 applies while no feud is loaded. The number is used for the tiles made, the
// slots filled, the caption and the test whether a searching team is complete, so these agree.
int FactionFeudController::membersPerTeam() const {
    return Feud().curFactionFeud ? Feud().curFactionFeud->maxMember : 5;
}

// Null means either that no tile is selected or that the selected tile holds no currency; callers
// treat both as no ticket.
CurrencyData* FactionFeudController::SelectedToken() const {
    return selectedTokenTypeTile ? selectedTokenTypeTile->currency : nullptr;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void FactionFeudController::Setup() {
    PreventTweens = false;
    if (MemberLineupTileTemplate) {
        // The template is the player's own lineup tile; the grid's tiles are copies of it.
        MemberLineupTileTemplate->gameObject()->SetActive(false);
    }
    if (ticketType_Template) {
        // Stays hidden because it only serves as a source for copies. PopulateFactionFeudTokens
        // switches each copy on itself, since a copy of a hidden object starts hidden.
        ticketType_Template->SetActive(false);
    }
    UIUtils::SetShown(hideChatButton, false);
    UIUtils::SetShown(pressedChatButtonBG, false);
    // The token test keeps a second Setup from subscribing twice. The callback captures this, so
    // OnDestroy has to give the subscription back before the hub is gone.
    if (!chatBadgeToken_) {
        chatBadgeToken_ = StackCountManager::Instance().SubscribeToChanged(
            StackCountType::stack_FactionFeudChat, [this](int unread) { UpdateChatBadge(unread); });
    }
}

Engine::Routine FactionFeudController::PushRoutine(InfoPtr info) {
    ShowFeudBackground();
    // A later push of the same hub does not read the info again: feud, routing and mode stay as
    // they are, and only a redraw is requested.
    if (hasBeenPushed) {
        Engine::Debug::Log("feud hub pushed again: redraw");
        RedrawFactionFeudData();
        co_await UIScreen::PushRoutine(std::move(info));
        co_return;
    }
    hasBeenPushed = true;
    if (info) {
        // UpdateTimerCo loops only while this pointer is set, so the countdown and its check for a
        // changed state depend on the feud passed in the push info. It is read here, before info
        // is moved into the base call at the end.
        mCurFactionFeud = info->TryGet<std::shared_ptr<FactionFeudData>>(infoData);
        routing = info->TryGet<std::string>(infoRouting);
    }
    if (mCurFactionFeud) {
        Feud().LogLastSeenTime(*mCurFactionFeud);
    }
    if (ResetTween) {
        ResetTween->Play();
    }
    isIntroComplete = false;
    // Set before the first Populate because CheckAndPlayWarAnim reads the flag ahead of the point
    // where PopulateState works it out. Without this the opponent sequence would not be queued at
    // the first draw.
    if (Feud().curFactionFeud) {
        isVisuallyJoined =
            Feud().curState == State::Searching || Feud().curState == State::Brawling || CheckIfJoined();
    }
    // Taken from the layout before PopulateTopFactionsCo recolours the labels, so other factions'
    // rows can return to the original colour. Red stands in when the layout has no first label.
    topFactionDefaultColor = val_TopFactionNum.empty() || !val_TopFactionNum.front()
                                 ? Engine::Color::red()
                                 : val_TopFactionNum.front()->color();
    ClearTopFactions();
    UpdateMainInfoText("", true);
    UIUtils::SetText(val_MainBoxTitle, Loc("!!FF_TITLE_JOIN_TEAM"));
    DisplayModeQueue.clear();
    // Init tells PerformSwitchDisplayMode that no page has been shown yet, so the first real mode
    // is taken over without an outro.
    if (currentDisplayMode == Mode::Unset) {
        currentDisplayMode = Mode::Init;
    }
    // The switch check stays on here. WantedMode does not return Init, so unless a war sequence
    // goes first the real mode is settled before the page is drawn.
    Populate(true, false);
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionFeudController::PostPush() {
    UIScreen::PostPush();
    // Without an intro tween there is no tween's end to wait for.
    if (!IntroTween) {
        PostTween();
    }
}

void FactionFeudController::PostTween() {
    UIScreen::PostTween();
    // The panel is made once. Later calls only reload its message list and keep the panel and its
    // channel.
    if (ffChatController) {
        ffChatController->ReloadFactionMessageTileList();
        return;
    }
    Engine::GameObject* prefab = UIPrefabs::GetPrefab(FactionFeudChatController::kTemplate);
    Engine::GameObject* made =
        prefab && chatControllerRoot ? Engine::Instantiate(prefab, chatControllerRoot->transform()) : nullptr;
    // If the prefab, its root or the component is missing, ffChatController stays null and
    // ShowTeamChat returns without doing anything.
    if (auto* panel = made ? made->GetComponent<FactionFeudChatController>() : nullptr) {
        ffChatController.Reset(panel);
        // The panel opens on the chat button only.
        made->SetActive(false);
        // Needed here because the call in PopulateState does nothing while there is no panel, and
        // the first draw can come before the panel is made.
        SetChatChannel();
    }
}

void FactionFeudController::OnDestroy() {
    // At program exit the counter may be gone before the hub: it has nothing left to unsubscribe.
    if (chatBadgeToken_ && StackCountManager::HasInstance()) {
        StackCountManager::Instance().UnsubscribeFromChanged(StackCountType::stack_FactionFeudChat, chatBadgeToken_);
        chatBadgeToken_ = 0;
    }
    UIScreen::OnDestroy();
}

void FactionFeudController::CloseScreen() {
    // A latch: the outro's end, the back button and other callers can all arrive here, and only
    // the first one closes the screen.
    if (isClosing) {
        return;
    }
    isClosing = true;
    // StartTrans treats an outro before a finished intro as a request to populate, which would
    // start the intro of a hub that is closing. Setting the flag sends it down the outro path.
    isIntroComplete = true;
    StopTimer();
    // A fast outro that does not repopulate. It ends in OnClickBack, which finds isClosing set and
    // stops there. If the hub already left through an outro, isGoingBack is set and this call
    // returns at once, so the outro does not play twice.
    StartTrans(false, false, true);
    UIScreen::CloseScreen();
}

void FactionFeudController::OnClickBack() {
    // Used by the back button and by the end of OutroSequence. The test keeps the second from
    // closing again after CloseScreen has begun.
    if (!isClosing) {
        CloseScreen();
    }
}

void FactionFeudController::OnFocus() {
    ShowFeudBackground();
    if (RegainFocusTween) {
        RegainFocusTween->Play();
    }
    UIScreen::OnFocus();
    PreventTweens = false;
    // Back from a war sequence: the next queued one shows at the redraw.
    isShowingWarAnim = false;
    // A routing left by a screen above (the heal before a join) is followed on return.
    if (!routing.empty()) {
        // Takes the route out of the member, so the Populate further down starts an ordinary intro
        // and does not follow the route a second time.
        routeToSubscreen();
    }
    // Back before any intro completed (a routed push, or a war sequence shown first): the hub
    // shows itself with its intro; a redraw alone would wait behind the routed intro's busy flag.
    if (isIntroComplete) {
        RedrawFactionFeudData();
    } else {
        Populate(true, true);
        // A war sequence at the first push held back the first switch: without this the hub
        // would stay in Init, page shown but mode unknown, until some later update.
        if (currentDisplayMode == Mode::Init) {
            RedrawFactionFeudData();
        }
    }
}

void FactionFeudController::OnLostFocus() {
    UIScreen::OnLostFocus();
    if (LoseFocusTween) {
        LoseFocusTween->Play();
    }
}

std::string FactionFeudController::GetTitle() {
    // A running brawl takes precedence over the feud's own name, and without a feud the base title
    // is used.
    if (Feud().curState == State::Brawling) {
        return Loc("!!FF_BRAWL2");
    }
    return Feud().curFactionFeud ? OrvCore::OrvLocalization::Get(Feud().curFactionFeud->Name()) : UIScreen::GetTitle();
}

void FactionFeudController::Update() {
    UIManager* screens = Screens();
    if (!screens || isClosing) {
        return;
    }
    UIScreen* top = screens->TopScreen();
    // Redraws happen here and only while the hub is on top. The request is cleared when it is
    // used, so one made during an intro, a join or under another screen stays pending and is drawn
    // once the way is free.
    if (top == this) {
        if (isRedrawRequested && !isRedrawBusy) {
            isRedrawRequested = false;
            Engine::Debug::Log("feud hub redraw");
            PopulateState(false, false);
        }
    } else if (top && Feud().curState != lastKnownState) {
        // The feud moved on under a screen opened from here: that screen no longer fits.
        top->CloseScreen();
    }
}

// ---- frame -------------------------------------------------------------------------------------

void FactionFeudController::RedrawFactionFeudData(bool) {
    // Nothing is drawn here; several requests before the next Update fold into one draw. Storing
    // the state keeps UpdateTimerCo from asking again each second for the same change.
    lastKnownState = Feud().curState;
    isWaitingForPreviousTeams = false;
    Engine::Debug::Log("feud hub redraw requested");
    isRedrawRequested = true;
}

void FactionFeudController::StartTimer() {
    // Populate runs many times in the life of a hub, so the old countdown is stopped first;
    // otherwise several would tick side by side.
    StopTimer();
    timerCo_ = StartRoutine(UpdateTimerCo(), "UpdateTimerCo");
}

void FactionFeudController::StopTimer() {
    StopRoutine(timerCo_);
}

// Only the second argument steers the drawing: Populate(true, false) checks for a mode switch,
// Populate(true, true) draws the current mode as it is. After the draw the intro is started, which
// also clears isRedrawBusy when it completes.
void FactionFeudController::Populate(bool, bool skipSwitchCheck) {
    lastKnownState = Feud().curState;
    StartTimer();
    PopulateState(skipSwitchCheck, false);
    // PopulateState has handed over to a war sequence and drawn nothing. An intro now would run
    // behind it, so OnFocus starts it when the hub is back.
    if (isShowingWarAnim) {
        return;
    }
    StartTrans(true, false, false);
}

// The longest delay plus duration in the group. Tweens with delay 0.1 and duration 0.3, and delay
// 0 and duration 0.25, give 0.4. A null group or a group without tweens gives 0, so a wait on it
// ends almost at once.
float FactionFeudController::EstimateTweenEndTime(const UITweenController* group) {
    float end = 0;
    if (group && group->Tweens()) {
        for (const auto& tween : *group->Tweens()) {
            if (tween) {
                end = std::max(end, tween->delay + tween->duration);
            }
        }
    }
    return end;
}

// Starts the intro or outro, replacing the one that is running. After an outro that leaves the hub
// has begun, isGoingBack makes further calls return, so nothing can bring the page back.
void FactionFeudController::StartTrans(bool isIntro, bool repopulateOnComplete, bool fastClose) {
    if (isGoingBack) {
        return;
    }
    StopTrans();
    // A stopped sequence does not reach its own last lines, so its flags would stay set. Without
    // clearing them here the new sequence would return at its test for one already playing.
    isIntroPlaying = false;
    isOutroPlaying = false;
    if (isIntro) {
        transCo_ = StartRoutine(IntroSequence(), "IntroSequence");
        return;
    }
    // The page has not been fully shown yet, so there is nothing to play out. Populating draws the
    // current state and starts the intro instead.
    if (!isIntroComplete) {
        Populate(true, false);
        return;
    }
    // From here until the next intro ends the hub counts as not shown. OnFocus reads this to
    // choose Populate over a mere redraw.
    isIntroComplete = false;
    Engine::Debug::Log(std::string("feud hub outro repopulate ") + (repopulateOnComplete ? "true" : "false") +
                       " fast " + (fastClose ? "true" : "false"));
    transCo_ = StartRoutine(OutroSequence(repopulateOnComplete, fastClose), "OutroSequence");
}

void FactionFeudController::StopTrans() {
    StopRoutine(transCo_);
}

Engine::Routine FactionFeudController::IntroSequence() {
    // Holds back the redraws in Update while tweens move the page. A request made meanwhile is
    // kept and drawn after the flag is cleared.
    isRedrawBusy = true;
    if (!routing.empty()) {
        // A routed push goes on to its screen: no intro plays, and the redraw waits for the next.
        co_await Engine::WaitForSeconds{0.1f};
        routeToSubscreen();
        co_return;
    }
    if (isIntroPlaying) {
        co_return;
    }
    isIntroPlaying = true;
    InputLock::Scope locked;
    FactionFeudManager& feud = Feud();
    // Both teams have to be known for the brawl intro; with only the player's own team the front
    // page is played in.
    if (feud.curAllianceMatchup && feud.curOpponentMatchup) {
        Engine::Journey::Log("feud anim BrawlIntro start");
        if (ResetJoinPositionTween) {
            ResetJoinPositionTween->Play();
        }
        ShowMyLineupTile(false);
        co_await Engine::WaitForSeconds{0.1f};
        // PopulateState has usually created the panel before this point, so this call plays the
        // intro on the existing one; otherwise the panel is created with its intro.
        ShowBrawlPage(true);
        Engine::Journey::Log("feud anim BrawlIntro end");
    } else {
        // No brawl to show: whatever panel an earlier page left goes.
        if (BrawlTileScript && !BrawlTileParent) {
            // Without a parent object ShowBrawlPage puts the panel directly under the hub, so only
            // the panel's own object is destroyed. Clearing all children, as done below for the
            // parent, would take the rest of the hub with it.
            Engine::Object::Destroy(BrawlTileScript->gameObject());
        }
        BrawlTileScript.Reset(nullptr);
        if (BrawlTileParent) {
            ScenicExtensions::DestroyAllChildren(BrawlTileParent->transform());
        }
        Engine::Journey::Log("feud anim FrontPageIntro start");
        for (std::size_t i = 0; i < FrontPageShowTweenControllers.size(); ++i) {
            UITweenController* group = FrontPageShowTweenControllers[i].Get();
            if (group) {
                group->Play();
            }
            const bool last = i + 1 == FrontPageShowTweenControllers.size();
            // The groups start 0.1 seconds apart, and only the last one is waited for to its end.
            // Three groups start at 0, 0.1 and 0.2 seconds, and the wait ends at 0.2 plus the
            // length of the third; an earlier group that runs longer does not extend it.
            co_await Engine::WaitForSeconds{last ? EstimateTweenEndTime(group) : 0.1f};
        }
        Engine::Journey::Log("feud anim FrontPageIntro end");
    }
    // Cleared together at the very end: from here Update may draw a pending request, and OnFocus
    // asks for a redraw instead of a new intro.
    isIntroPlaying = false;
    isRedrawBusy = false;
    isIntroComplete = true;
}

// Hides what is on screen, then either leaves the hub or draws it again in its new mode. With
// repopulateOnComplete false it sets isGoingBack, which closes StartTrans for later callers.
Engine::Routine FactionFeudController::OutroSequence(bool repopulateOnComplete, bool fastClose) {
    if (isOutroPlaying) {
        co_return;
    }
    isOutroPlaying = true;
    isRedrawBusy = true;
    isIntroComplete = false;
    isGoingBack = !repopulateOnComplete;
    InputLock::Scope locked;
    Engine::Journey::Log("feud anim Outro start");
    bool hidTitleBar = false;
    if (BrawlTileScript) {
        ScreenChrome::Current().HideTitleBar(false, "");
        BrawlTileScript->CloseBrawlTile();
        // With the reference gone, the next ShowBrawlPage creates a new panel instead of
        // refreshing the one that is closing.
        BrawlTileScript.Reset(nullptr);
        // Remembered so that the title bar comes back only if this outro took it away.
        hidTitleBar = true;
        if (!fastClose) {
            co_await Engine::WaitForSeconds{0.2f};
        }
    }
    for (std::size_t i = 0; i < FrontPageHideTweenControllers.size(); ++i) {
        UITweenController* group = FrontPageHideTweenControllers[i].Get();
        if (group) {
            group->Play();
        }
        const bool last = i + 1 == FrontPageHideTweenControllers.size();
        // A fast close skips the staggered waits but not this one, so the last group still plays
        // to its end.
        if (last) {
            co_await Engine::WaitForSeconds{EstimateTweenEndTime(group)};
        } else if (!fastClose) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    Engine::Journey::Log("feud anim Outro end");
    isOutroPlaying = false;
    isRedrawBusy = false;
    // Ended leaves the hub even if the outro was meant to repopulate, because the mode may have
    // changed while the tweens ran.
    if (!repopulateOnComplete || currentDisplayMode == Mode::Ended) {
        locked.Release();
        OnClickBack();
        co_return;
    }
    co_await Engine::WaitForSeconds{0.2f};
    // Released by hand before Populate, which starts IntroSequence with an input lock of its own;
    // waiting for the end of the scope would keep this one during that call.
    locked.Release();
    if (hidTitleBar) {
        ScreenChrome::Current().ShowTitleBar(kShortName, {}, false);
    }
    Populate(true, false);
}

void FactionFeudController::SetMode(DisplayMode mode) {
    // Only a real change is logged, so setting the same mode again does not look like a transition
    // in the journey log.
    if (mode != currentDisplayMode) {
        Engine::Journey::Log(std::string("feud hub ") + ModeName(mode));
    }
    currentDisplayMode = mode;
}

// Tries three things in order and stops at the first that applies: a war sequence, a mode switch,
// the page itself. A switch draws through a later call, after its animation or with
// skipSwitchCheck set, so this method can be entered again from PerformSwitchDisplayMode.
// skipControlBox leaves the stats button as it is.
void FactionFeudController::PopulateState(bool skipSwitchCheck, bool skipControlBox) {
    // A war sequence goes first: the page is drawn when the hub has its focus back.
    if (CheckAndPlayWarAnim()) {
        return;
    }
    if (!skipSwitchCheck && CheckSwitchDisplayMode()) {
        PerformSwitchDisplayMode();
        return;
    }
    // Everything is switched off first, and each page then shows its own parts, so nothing of the
    // previous page remains. Without a feud only the main box comes back.
    for (auto* root : {&TopBarRoot, &MainBoxRoot, &LeaderboardBoxRoot, &TeamBoxRoot, &TeamBoxPlaceholder}) {
        UIUtils::SetShown(*root, false);
    }
    FactionFeudManager& feud = Feud();
    if (!feud.curFactionFeud) {
        UIUtils::SetShown(MainBoxRoot, true);
        return;
    }
    FeudColorize();
    SetChatChannel();
    PopulateArt();
    // Updated after the switch check on purpose. The check has to see what was drawn last, because
    // that is how it notices a search or brawl whose join has not been shown and asks for
    // PendingJoined first. Searching and Brawling count as joined by state alone, without looking
    // for the player among the members.
    isVisuallyJoined =
        feud.curState == State::Searching || feud.curState == State::Brawling || CheckIfJoined();
    // The layout starts the button hidden; a brawl shows it, and after the brawl only the panel hides.
    if (feud.curState == State::Brawling) {
        UIUtils::SetShown(Button_TeamChat, true);
    } else {
        HideTeamChat();
    }
    if (feud.curState == State::Brawling) {
        ShowBrawlPage(false);
    } else {
        // The outro closes the panel on a page switch; a repopulation that skips the switch (the
        // first one, after a join or leave, a return before the intro) must not leave an earlier
        // brawl's panel over the front page.
        if (BrawlTileScript) {
            Engine::Object::Destroy(BrawlTileScript->gameObject());
            BrawlTileScript.Reset(nullptr);
        }
        PopulateFrontPage(skipControlBox);
    }
    // Update and UpdateTimerCo compare against this value, so storing it after the draw tells them
    // that the state on screen is current.
    lastKnownState = feud.curState;
}

// Queues each war sequence the player has not seen yet, once per hub, and shows the oldest; the
// next one shows when the hub has its focus back.
bool FactionFeudController::CheckAndPlayWarAnim() {
    using Anim = FactionFeudWarAnimsScript::WarAnimModes;
    FactionFeudManager& feud = Feud();
    // The opponent sequence waits until the player is shown as joined. The suppress flags belong
    // to this hub, while the HasSeen calls ask the manager whether the sequence was seen before.
    if (!suppressWarAnim_OppFound && isVisuallyJoined && feud.curAllianceMatchup) {
        hadWarAnimBeenShown_OppFound = feud.HasSeenBrawlMatchMakeAnim(feud.curAllianceMatchup->brawlID());
        if (feud.curOpponentMatchup && !hadWarAnimBeenShown_OppFound) {
            queuedWarAnims.push_back(Anim::OPPONENT_FOUND);
            // Set as soon as the sequence is queued. This method runs at each draw, and without
            // the flag the next one would queue the same sequence again before it has been shown.
            suppressWarAnim_OppFound = true;
            ShowMyLineupTile(false);
            RedrawPendingTiles(true);
        }
    }
    // The finished brawl must belong to the feud now running; the result of an earlier feud is not
    // shown here.
    if (!suppressWarAnim_EndBrawl && feud.prevAllianceMatchup && !feud.prevAllianceMatchup->teamID.empty() &&
        feud.prevOpponentMatchup && feud.curFactionFeud && feud.prevAllianceMatchup->feudID == feud.curFactionFeud->ID()) {
        const std::string brawl = feud.prevAllianceMatchup->brawlID();
        if (!feud.HasSeenBrawlEndBrawlAnim(brawl) && !brawl.empty()) {
            queuedWarAnims.push_back(Anim::END_OF_BRAWL);
            suppressWarAnim_EndBrawl = true;
        }
    }
    if (!suppressWarAnim_EndFeud && feud.curState == State::Inactive) {
        // Once the feud is over, no brawl result is queued by later draws. One queued a few lines
        // above in this same call stays, and plays before the end-of-feud sequence.
        suppressWarAnim_EndBrawl = true;
        // Set even when no sequence follows, for instance without a ranking.
        // CheckSwitchDisplayMode passes this flag to WantedMode as the end check, so the hub can
        // reach Ended only after this block has run.
        suppressWarAnim_EndFeud = true;
        if (feud.hasFactionLeaderBoard && feud.curFactionFeud && feud.GetMyFactionRank() != -1 &&
            !feud.HasSeenFeudEndAnim(feud.curFactionFeud->ID())) {
            queuedWarAnims.push_back(Anim::END_OF_FEUD);
        }
    }
    if (queuedWarAnims.empty()) {
        return false;
    }
    // One sequence at a time: a second routine would push the next one over the first.
    if (!isShowingWarAnim) {
        isShowingWarAnim = true;
        StartRoutine(ShowNextWarAnimCo(), "ShowNextWarAnimCo");
    }
    // Also true while an earlier sequence is still showing, so PopulateState draws nothing
    // underneath and the queue stays for the next focus.
    return true;
}

Engine::Routine FactionFeudController::ShowNextWarAnimCo() {
    if (queuedWarAnims.empty()) {
        co_return;
    }
    co_await Engine::WaitForSeconds(0.1f);
    // Tested again because the queue may have been emptied during the wait.
    if (queuedWarAnims.empty()) {
        co_return;
    }
    const auto mode = queuedWarAnims.front();
    // Taken off before the push, so a sequence is shown once and the next draw finds only those
    // still waiting.
    queuedWarAnims.pop_front();
    ShowWarAnim(mode);
}

// The id passed along depends on the mode: the feud's for its end, the previous matchup's for a
// finished brawl, the current one's for a new opponent. If that data is gone by now, the screen is
// pushed with the mode alone.
void FactionFeudController::ShowWarAnim(FactionFeudWarAnimsScript::WarAnimModes mode) {
    using Anim = FactionFeudWarAnimsScript::WarAnimModes;
    FactionFeudManager& feud = Feud();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionFeudWarAnimsScript::infoWarAnimMode, int(mode));
    if (mode == Anim::END_OF_FEUD && feud.curFactionFeud) {
        info->Add(FactionFeudWarAnimsScript::infoFeudID, feud.curFactionFeud->ID());
    } else if (mode == Anim::END_OF_BRAWL && feud.prevAllianceMatchup) {
        info->Add(FactionFeudWarAnimsScript::infoBrawlID, feud.prevAllianceMatchup->brawlID());
    } else if (mode == Anim::OPPONENT_FOUND && feud.curAllianceMatchup) {
        info->Add(FactionFeudWarAnimsScript::infoBrawlID, feud.curAllianceMatchup->brawlID());
    }
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(FactionFeudWarAnimsScript::kShortName, std::move(info));
    }
}

// Looks for the player in the team that matters now: the alliance matchup while searching, the
// pending one otherwise. During a brawl that is still the pending team, which is why callers test
// for Brawling separately. JoinPendingMatchup writes the player's roster into the pending team
// before a reply exists, so this can turn true as soon as the request is made.
bool FactionFeudController::CheckIfJoined() const {
    const FactionFeudManager& feud = Feud();
    const auto& team = feud.curState == State::Searching ? feud.curAllianceMatchup : feud.curPendingMatchup;
    if (!team) {
        return false;
    }
    return std::any_of(team->members.begin(), team->members.end(), [](const auto& m) { return m && m->isPlayer; });
}

bool FactionFeudController::CheckSwitchDisplayMode() {
    const FactionFeudManager& feud = Feud();
    // Without an opponent, or with one that has no members yet, isOppSelected keeps its last
    // value. A claimed opponent is recognised by a non-empty id.
    if (feud.curOpponentMatchup && !feud.curOpponentMatchup->members.empty()) {
        isOppSelected = !feud.curOpponentMatchup->GetMemberIDClaimedByMemberID(FactionFeudMember::PlayerID()).empty();
    }
    const Mode wanted = WantedMode(feud.curState, suppressWarAnim_EndFeud, isVisuallyJoined, isOppSelected, CheckIfJoined());
    Engine::Debug::Log(std::string("feud hub wants ") + ModeName(wanted) + ", shows " + ModeName(currentDisplayMode));
    if (wanted == currentDisplayMode) {
        return false;
    }
    // Only queued here. PerformSwitchDisplayMode takes it off and decides which animation belongs
    // to the change.
    DisplayModeQueue.push_back(wanted);
    return true;
}

// Handles one queued mode in each call. Leading entries equal to the mode on show are dropped, so
// a wish that has already been met starts no animation.
void FactionFeudController::PerformSwitchDisplayMode() {
    while (!DisplayModeQueue.empty() && DisplayModeQueue.front() == currentDisplayMode) {
        DisplayModeQueue.pop_front();
    }
    if (DisplayModeQueue.empty()) {
        return;
    }
    const Mode head = DisplayModeQueue.front();
    DisplayModeQueue.pop_front();
    // The two pages differ in their whole layout, so crossing between them needs an outro; modes
    // on the same page can change in place.
    const bool pageChange = IsFrontPage(head) != IsFrontPage(currentDisplayMode);
    if (pageChange) {
        Engine::Debug::Log(std::string("feud hub page change ") + ModeName(currentDisplayMode) + " -> " +
                           ModeName(head));
    }
    // Nothing has been shown before the first mode, so there is no outro; the page is drawn at
    // once. The switch check is skipped because it was just answered.
    if (currentDisplayMode == Mode::Init) {
        SetMode(head);
        PopulateState(true, false);
        return;
    }
    if (head == Mode::Ended) {
        // The mode is set before the outro starts, which then runs without repopulating and
        // finishes by closing the hub.
        SetMode(head);
        StartTrans(false, false, false);
        return;
    }
    if (pageChange && currentDisplayMode == Mode::PendingUnjoined && head == Mode::BrawlingNoOpp) {
        // The player's tile joins the team first; the brawl page is wanted again at the repopulation.
        SetMode(Mode::PendingJoined);
        StopRoutine(joinCo_);
        joinCo_ = StartRoutine(PerformJoinCo(), "PerformJoinCo");
        StartTrans(false, true, false);
        return;
    }
    SetMode(head);
    if (pageChange) {
        // The outro ends in Populate, which draws the new page under the mode set above and plays
        // its intro.
        StartTrans(false, true, false);
        return;
    }
    if (head == Mode::PendingJoined || head == Mode::PendingUnjoined) {
        // Joining and leaving animate the player's tile on the page already shown. The coroutine
        // draws the page itself when the tween is over, so nothing is drawn here. Stopping the old
        // one keeps a quick join and leave from running together.
        StopRoutine(joinCo_);
        joinCo_ = head == Mode::PendingJoined ? StartRoutine(PerformJoinCo(), "PerformJoinCo")
                                              : StartRoutine(PerformUnJoinCo(), "PerformUnJoinCo");
        return;
    }
    if (head == Mode::PendingSearching) {
        ShowSearchGroup(true);
    }
    // The mode is already set, so the check inside finds nothing to switch and goes on to draw,
    // unless the wanted mode differs from the one just taken off the queue.
    PopulateState(false, false);
}

Engine::Routine FactionFeudController::PerformJoinCo() {
    isRedrawBusy = true;
    InputLock::Scope locked;
    Engine::Journey::Log("feud anim Join start");
    // The target is moved to the first free slot before the tween plays. PopulateTeamGrid leaves
    // lastKnownEmptyIndex at the number of filled slots: three members give 3, the fourth tile. A
    // full team of five gives 5, which the range test rejects, and the target stays where it was.
    if (TargetGrid && lastKnownEmptyIndex >= 0 && lastKnownEmptyIndex < int(pendingTeamTiles.size()) &&
        pendingTeamTiles[std::size_t(lastKnownEmptyIndex)]) {
        TargetGrid->transform()->SetPosition(
            pendingTeamTiles[std::size_t(lastKnownEmptyIndex)]->transform()->position());
    }
    if (JoinTween) {
        JoinTween->Play();
    }
    // Fades the old text out during the tween; the instant call after the wait clears it in case
    // the fade has not finished.
    UpdateMainInfoText("");
    co_await Engine::WaitForSeconds{0.8f};
    Engine::Journey::Log("feud anim Join end");
    UpdateMainInfoText("", true);
    // Drawn without a switch check, so the page under the tween is still the pending one. While
    // searching, the stats button is left alone.
    PopulateState(true, Feud().curState == State::Searching);
    isVisuallyJoined = true;
    isRedrawBusy = false;
    // Asks for a second draw, this time with the switch check. That is how a join that happened
    // during a brawl goes on to the brawl page.
    RedrawFactionFeudData();
}

Engine::Routine FactionFeudController::PerformUnJoinCo() {
    isRedrawBusy = true;
    // Set first so that a draw during the animation treats the player as having left.
    isVisuallyJoined = false;
    InputLock::Scope locked;
    Engine::Journey::Log("feud anim UnJoin start");
    // The mirror of the join: the target goes to the slot where PopulateTeamGrid last saw the
    // player. Before the first such slot is known, or with no tiles, it is not moved.
    if (TargetGrid && !pendingTeamTiles.empty() && lastKnownMyIndex >= 0 &&
        lastKnownMyIndex < int(pendingTeamTiles.size()) && pendingTeamTiles[std::size_t(lastKnownMyIndex)]) {
        TargetGrid->transform()->SetPosition(
            pendingTeamTiles[std::size_t(lastKnownMyIndex)]->transform()->position());
    }
    UpdateMainInfoText("", true);
    // The player's own tile has to be visible before the tween plays, because the join had hidden
    // it.
    ShowMyLineupTile(true);
    if (UnJoinTween) {
        UnJoinTween->Play();
    }
    co_await Engine::WaitForSeconds{0.3f};
    Engine::Journey::Log("feud anim UnJoin end");
    PopulateState(true, false);
    isRedrawBusy = false;
    RedrawFactionFeudData();
}

void FactionFeudController::routeToSubscreen() {
    // The route is taken and cleared in one step. Several branches below call Populate, whose
    // intro follows a stored route; with the route still set it would come straight back here.
    const std::string route = std::exchange(routing, std::string());
    FactionFeudManager& feud = Feud();
    if (route == "leaderboard") {
        feud.DisplayFactionFeudLeaderboardScreen();
    } else if (route == "teamsetup") {
        if (feud.isPlayerTeamSet) {
            // Nothing to set up: the hub shows itself with its intro, which ends the routed one.
            Populate(true, false);
        } else {
            OnClickSetupTeam();
        }
    } else if (route == "selectopponent") {
        if (!feud.curOpponentMatchup) {
            // The routed intro returned with isRedrawBusy still set, so a plain redraw request
            // would wait. Populate plays a full intro, which clears the flag; the other branches
            // here that open no opponent screen do the same.
            Populate(true, false);
        } else if (feud.curPlayerRoster && feud.curPlayerRoster->IsDefeated()) {
            KnockedOut();
            Populate(true, false);
        } else if (feud.CheckIfOppsToClaim()) {
            // Passes the opponent the player has already claimed, or an empty id if there is none.
            OnClickSelectOpponent(feud.curOpponentMatchup->GetMemberIDClaimedByMemberID(FactionFeudMember::PlayerID()));
        } else {
            Populate(true, false);
        }
    } else if (route == "join") {
        OnClickGo();
    }
}

// Ticks once a second against server time, so the device clock does not matter. With 3600 seconds
// to the start and 90000 to the end it shows the start countdown; ten seconds after the start the
// first value is -10 and the end countdown takes over. After the end it shows the text for 0 and
// leaves the caption as it was.
Engine::Routine FactionFeudController::UpdateTimerCo() {
    while (mCurFactionFeud) {
        FactionFeudManager& feud = Feud();
        if (feud.curFactionFeud) {
            const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
            secondsTillPrior = (feud.curFactionFeud->priorTime - now).TotalSeconds();
            secondsTillStart = (feud.curFactionFeud->startTime - now).TotalSeconds();
            secondsTillEnd = (feud.curFactionFeud->endTime - now).TotalSeconds();
            if (secondsTillStart > 0) {
                UIUtils::SetText(val_FrontPageTimerType, Loc("!!STARTS_IN"));
                UIUtils::SetText(val_FrontPageTimer,
                                 PlayerInfoScript::BuildSeasonDaysString(int(secondsTillStart)));
            } else if (secondsTillEnd > 0) {
                UIUtils::SetText(val_FrontPageTimerType, Loc("!!ENDS"));
                UIUtils::SetText(val_FrontPageTimer,
                                 PlayerInfoScript::BuildSeasonDaysString(int(secondsTillEnd)));
            } else {
                UIUtils::SetText(val_FrontPageTimer, PlayerInfoScript::BuildSeasonDaysString(0));
            }
        }
        // The state is polled because it can change without an action in the hub. The request also
        // stands while another screen is on top, and is drawn on return.
        if (feud.curState != lastKnownState) {
            RedrawFactionFeudData();
        }
        co_await Engine::WaitForSeconds(1.0f);
    }
}

// ---- panels ------------------------------------------------------------------------------------

void FactionFeudController::FeudColorizeArray(const std::vector<Engine::Ref<Engine::GameObject>>& group,
                                              Engine::Color colour) {
    // An object with both a label and an image gets the colour on both; empty entries in the
    // layout's list are skipped.
    for (const auto& part : group) {
        if (!part) {
            continue;
        }
        if (auto* text = part->GetComponent<Engine::TextLabel>()) {
            text->SetColor(colour);
        }
        if (auto* image = part->GetComponent<Engine::Image>()) {
            image->SetColor(colour);
        }
    }
}

void FactionFeudController::FeudColorizeGroups(const FactionFeudData* shown,
                                               const std::vector<Engine::Ref<Engine::GameObject>>& primary1,
                                               const std::vector<Engine::Ref<Engine::GameObject>>& primary2,
                                               const std::vector<Engine::Ref<Engine::GameObject>>& secondary1,
                                               const std::vector<Engine::Ref<Engine::GameObject>>& secondary2) {
    // Without feud data the objects keep the colours they have.
    if (!shown) {
        return;
    }
    FeudColorizeArray(primary1, shown->primaryColor1);
    FeudColorizeArray(primary2, shown->primaryColor2);
    FeudColorizeArray(secondary1, shown->secondaryColor1);
    FeudColorizeArray(secondary2, shown->secondaryColor2);
}

void FactionFeudController::FeudColorize() {
    const FactionFeudManager& feud = Feud();
    // Falls back to the previous feud's colours when there is no current one.
    FeudColorizeGroups(feud.curFactionFeud ? feud.curFactionFeud.get() : feud.prevFactionFeud.get(), ColorizePrimary1,
                       ColorizePrimary2, ColorizeSecondary1, ColorizeSecondary2);
}

// Compares only as many trailing characters as the shorter name has. "UI/Feud/header" and "header"
// compare their last 6 and count as the same, so a path in front of the name does not matter. An
// empty name matches everything, so callers have to rule it out first, as PopulateArt does.
bool FactionFeudController::SameTextureName(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    return a.compare(a.size() - n, n, b, b.size() - n, n) == 0;
}

void FactionFeudController::PopulateArt() {
    const FactionFeudData* shown = Feud().curFactionFeud.get();
    OrvCore::OrvResourceManager* resources =
        OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    if (!shown || !resources) {
        return;
    }
    // Skips the load when the image already shows the art, so repeated draws do not fetch it
    // again. With always set the comparison is left out.
    auto load = [resources](Engine::Image* image, const std::string& art, bool always) {
        // An empty name loads nothing (the loader refuses it).
        if (!image || art.empty()) {
            return;
        }
        const auto sprite = image->sprite();
        // An image with no texture yet shows nothing: an empty name stands for no art at all.
        if (!always && sprite && !sprite->texture.empty() && SameTextureName(sprite->texture, art)) {
            return;
        }
        resources->LoadOnDemandLooseTextureToImage(art, image);
    };
    load(BackgroundODL.Get(), shown->headerOTAArt, false);
    load(TrophyODL.Get(), shown->battleHubOTAArt, false);
    // Takes the same art as the trophy image but is loaded at each draw, whatever texture it has.
    load(FFLogoImage.Get(), shown->battleHubOTAArt, true);
}

// Reads curFactionFeud without a test, so it must be called only while a feud is loaded;
// PopulateState returns earlier when there is none.
void FactionFeudController::PopulateFrontPage(bool skipControlBox) {
    FactionFeudManager& feud = Feud();
    for (auto* root : {&TopBarRoot, &MainBoxRoot, &LeaderboardBoxRoot, &TeamBoxRoot}) {
        UIUtils::SetShown(*root, true);
    }
    if (helpButton && helpPosFrontPage) {
        helpButton->transform()->SetPosition(helpPosFrontPage->transform()->position());
    }
    UIUtils::SetText(val_Title, OrvCore::OrvLocalization::Get(feud.curFactionFeud->Name()));
    PopulateTopFactions();
    // Has to run before the calls below that read SelectedToken, since it drops the old selection
    // and makes a new one. In the other order the lineup tile and the missing-ticket text would
    // work from the old selection.
    PopulateFactionFeudTokens();
    std::string info = Loc("!!FF_INFOBOX_WELCOME");
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    std::string fleet = Loc("!!FF_FLEETNAME");
    if (const auto at = fleet.find("<alliance>"); at != std::string::npos) {
        // 10 is the length of the placeholder with its brackets. Only the first one is replaced,
        // and a player without a faction gets an empty name.
        fleet.replace(at, 10, faction ? faction->Name : std::string());
    }
    if (PendingFactionImage && faction) {
        // The emblem already at hand is used first; only without it is the logo loaded by the
        // faction's symbol.
        if (auto emblem = AllianceLogoDataManager::GetSelfSprite()) {
            PendingFactionImage->SetSprite(emblem);
        } else {
            AllianceLogoDataManager::LoadLogoIconFromODL(faction->Symbol, PendingFactionImage.Get());
        }
    }
    UIUtils::SetText(val_FactionFleet, fleet);
    const auto& roster = feud.curPlayerRoster;
    // A roster without talent has no lineup to enter, so the tile is shown in its setup form and
    // the welcome text stays.
    if (!roster || roster->totalTalent < 1) {
        ShowMyLineupTile(true);
    } else {
        isSearching = feud.curState == State::Searching;
        ShowSearchGroup(isSearching);
        if (isSearching) {
            // While searching or joined the player belongs in the team grid, so the separate
            // lineup tile is hidden; it is shown only when a join is still ahead.
            ShowMyLineupTile(false);
        } else if (CheckIfJoined()) {
            info = Loc("!!FF_INFOBOX_WAITING");
            ShowMyLineupTile(false);
        } else {
            info = Loc(feud.curState == State::Upcoming ? "!!FF_INFOBOX_UPCOMING" : "!!FF_INFOBOX_LINEUP_READY");
            ShowMyLineupTile(true);
        }
    }
    if (!SelectedToken() && feud.curState == State::Active && !CheckIfJoined()) {
        // A feud that names no ticket cannot be joined; say so rather than offer a dead Go.
        info = Loc("!!FF_INFOBOX_NO_TOKEN");
    }
    if (!skipControlBox) {
        UIUtils::SetShown(Button_StatssScores, false);
    }
    // No multiplier is settled for the faction yet: the label reads 0.
    UIUtils::SetText(val_FactionWarScoreMultiplier, Engine::Format("{0}X", 0));
    // Written once, after all cases have been weighed. Setting it in each branch would start a
    // fade for a text that is replaced moments later.
    UpdateMainInfoText(info);
    RedrawPendingTiles(feud.curState == State::Searching);
}

void FactionFeudController::ClearTopFactions() {
    for (const auto* list : {&val_TopFactionNum, &val_TopFaction, &val_TopFactionWarScore}) {
        for (const auto& label : *list) {
            UIUtils::SetText(label, "");
        }
    }
    for (const auto& group : TopFactionGroups) {
        if (group) {
            // An alpha of 0 also tells PopulateTopFactionsCo that the row is already hidden, so it
            // plays no hide tween for it.
            group->SetAlpha(0.0f);
        }
    }
}

void FactionFeudController::PopulateTopFactions() {
    FactionFeudManager& feud = Feud();
    // The old fill goes first in all cases; left running it would write its rows over cleared
    // labels or into the new list.
    StopRoutine(topFactionsCo_);
    if (!feud.hasFactionLeaderBoard || feud.curState == State::Upcoming) {
        ClearTopFactions();
        UIUtils::SetShown(val_NoLBData, true);
        return;
    }
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    std::vector<TopFactionRow> rows =
        TopFactionRows(feud.curFactionFeudLeaderBoard, faction ? faction->Name : std::string(), feud.warScoreFaction);
    // The notice also appears when the best row has no points, since a board of zeros says nothing
    // about a ranking.
    UIUtils::SetShown(val_NoLBData, rows.empty() || rows.front().score < 1);
    const int taken = int(std::min<std::size_t>(feud.curFactionFeudLeaderBoard.size(), 4));
    topFactionsCo_ = StartRoutine(PopulateTopFactionsCo(std::move(rows), taken), "PopulateTopFactionsCo");
}

// The rows are taken by value because the coroutine goes on after its caller has returned; a
// reference would point at a list that no longer exists.
Engine::Routine FactionFeudController::PopulateTopFactionsCo(std::vector<TopFactionRow> rows, int taken) {
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    const std::string mine = faction ? faction->Name : std::string();
    // Gives null for an index past the end, since the label, tween and flag lists of a layout need
    // not have the same length.
    auto at = [](const auto& list, std::size_t i) { return i < list.size() ? list[i] : nullptr; };
    int showPending = -1;
    for (std::size_t i = 0; i < val_TopFaction.size(); ++i) {
        // A row's show tween plays when the loop moves on, in the same moment as the next row
        // starts to hide. The last one has no next row, so it is played after the loop.
        if (showPending >= 0) {
            if (UITweenController* show = at(ShowTopTweens, std::size_t(showPending)).Get()) {
                show->Play();
            }
            showPending = -1;
        }
        Engine::CanvasGroup* group = at(TopFactionGroups, i).Get();
        if (group && group->alpha() > 0) {
            if (UITweenController* hide = at(HideTopTweens, i).Get()) {
                hide->Play();
            }
        }
        co_await Engine::WaitForSeconds{0.1f};
        // Rows without points stay blank, except the player's own, which is shown even at 0.
        const bool filled = i < rows.size() && (rows[i].score >= 1 || rows[i].isMine);
        const Engine::Color colour = filled && rows[i].name == mine ? MyTopFactionColor : topFactionDefaultColor;
        auto text = [&](const std::vector<Engine::Ref<Engine::TextLabel>>& list, const std::string& value) {
            if (Engine::TextLabel* label = at(list, i).Get()) {
                // Unfilled rows are written too, with an empty text, so an entry from a longer
                // earlier list does not remain.
                label->SetText(filled ? value : std::string());
                label->SetColor(colour);
            }
        };
        text(val_TopFactionNum, filled ? rows[i].rank : "");
        text(val_TopFaction, filled ? rows[i].name : "");
        text(val_TopFactionWarScore, filled ? std::to_string(rows[i].score) : "");
        if (filled) {
            UIUtils::SetShown(at(MyTopFactionYouFlag, i), rows[i].isMine);
        }
        if (filled && int(i) < taken) {
            showPending = int(i);
        }
    }
    if (showPending >= 0) {
        if (UITweenController* show = at(ShowTopTweens, std::size_t(showPending)).Get()) {
            show->Play();
        }
    }
}

void FactionFeudController::RedrawPendingTiles(bool searching) {
    FactionFeudManager& feud = Feud();
    // The mode already says joined, but the player is not yet drawn that way. The old grid stays
    // until the join has been shown.
    if ((currentDisplayMode == Mode::PendingJoined || currentDisplayMode == Mode::PendingSearching) && !isVisuallyJoined) {
        return;
    }
    StopRoutine(pendingRedrawCo_);
    const FactionFeudMatchup* shown = nullptr;
    if (searching && feud.curAllianceMatchup) {
        // With 4 ids in a team of 5 the search is not treated as complete, and the draw is put off
        // to the pending team instead.
        if (MembersWithAnId(*feud.curAllianceMatchup) < membersPerTeam()) {
            // The searching team is not all there yet: the pending team is drawn a frame later.
            pendingRedrawCo_ = StartRoutine(RedrawPendingTilesNextFrame(), "RedrawPendingTilesNextFrame");
            return;
        }
        shown = &*feud.curAllianceMatchup;
    } else if (feud.curPendingMatchup) {
        shown = &*feud.curPendingMatchup;
    }
    // The caption does not depend on the grid: a layout without one still shows it.
    const int count = shown ? int(std::count_if(shown->members.begin(), shown->members.end(),
                                                [](const auto& m) { return m.has_value(); }))
                            : 0;
    // Three set slots in a team of five read "(3/5)" behind the caption.
    UIUtils::SetText(val_PendingTeam, Loc("!!FF_WAITING_FOR_MEMBERS") + " (" + std::to_string(count) + "/" +
                                          std::to_string(membersPerTeam()) + ")");
    if (!pendingTeamGrid || !MemberLineupTileTemplate) {
        return;
    }
    // Tiles are kept between draws and only missing ones are made. A copy without the component is
    // stored as an empty entry, so an index in this list stays equal to the slot number.
    while (int(pendingTeamTiles.size()) < membersPerTeam()) {
        Engine::GameObject* copy =
            Engine::Instantiate(MemberLineupTileTemplate->gameObject(), pendingTeamGrid->transform());
        copy->SetActive(true);
        Engine::Ref<FactionFeudMemberLineupTileScript> tile(copy->GetComponent<FactionFeudMemberLineupTileScript>());
        if (tile) {
            // Grid tiles follow a change of ticket through this event, without the whole grid
            // being redrawn.
            OnSelectedTokenChanged.Subscribe(tile.Get(), &FactionFeudMemberLineupTileScript::OnSelectedTokeChanged);
        }
        pendingTeamTiles.push_back(tile);
    }
    // Drawn from copies: full health on the tiles must not reach the player's own characters.
    StopRoutine(teamGridCo_);
    // Kept as a member because PopulateTeamGrid holds pointers into it across its waits. The
    // running fill is therefore stopped before the team is replaced; otherwise its pointers would
    // refer to members that are gone.
    gridTeam_ = shown ? *shown : FactionFeudMatchup{};
    for (auto& m : gridTeam_.members) {
        if (!m) {
            continue;
        }
        for (auto& lineup : m->wrestlerTeams) {
            for (auto& c : lineup) {
                if (c) {
                    // Copying the team copies only the shared pointers, so the characters are
                    // still the originals at this point. Each is cloned before its health is
                    // changed.
                    c = std::make_shared<CharacterItem>(*c);
                    if (const int full = c->GetStat(0); full > 0) {
                        c->SetCurrentHP(full);
                    }
                }
            }
        }
    }
    teamGridCo_ = StartRoutine(PopulateTeamGrid(), "PopulateTeamGrid");
}

Engine::Routine FactionFeudController::RedrawPendingTilesNextFrame() {
    co_await Engine::NextFrame{};
    // Passes false so that an incomplete search team is not tested again; with true the same
    // condition could postpone the draw frame after frame.
    RedrawPendingTiles(false);
}

// Fills the grid from left to right, one slot every 0.2 seconds, so five slots take about one
// second. It works on gridTeam_, which RedrawPendingTiles must have set before.
Engine::Routine FactionFeudController::PopulateTeamGrid() {
    const int slots = membersPerTeam();
    if (int(pendingTeamTiles.size()) < slots) {
        Engine::Debug::Log("TILE LIST NOT POPULATED BEFORE CALLING POPULATE TEAM GRID");
        co_return;
    }
    // Empty slots are squeezed out, so members stand side by side from the first tile on; a tile
    // index is a place in this list, not in the team's own.
    std::vector<const FactionFeudMember*> members;
    for (const auto& m : gridTeam_.members) {
        if (m) {
            members.push_back(&*m);
        }
    }
    // Counts up with each filled slot, so after the loop it is the first free one. PerformJoinCo
    // aims at it, and PerformUnJoinCo uses lastKnownMyIndex, set in the same loop.
    lastKnownEmptyIndex = 0;
    bool firstEmptyPassed = false;
    for (int j = 0; j < slots; ++j) {
        FactionFeudMemberLineupTileScript* tile = pendingTeamTiles[std::size_t(j)].Get();
        const bool filled = j < int(members.size()) && !members[std::size_t(j)]->ID.empty();
        if (filled) {
            ++lastKnownEmptyIndex;
            if (members[std::size_t(j)]->isPlayer) {
                lastKnownMyIndex = j;
            }
        }
        // A copy without its tile component never gets one: the slot is left out, not waited for.
        if (!tile) {
            firstEmptyPassed = firstEmptyPassed || !filled;
            continue;
        }
        tile->gameObject()->SetActive(true);
        FactionFeudManager& feud = Feud();
        // Read anew for each slot, because the roster and the team can change during the waits
        // between them.
        const bool isSetup = feud.curPlayerRoster && feud.curPlayerRoster->totalTalent > 0;
        const bool joined = CheckIfJoined();
        if (filled) {
            const FactionFeudMember& m = *members[std::size_t(j)];
            tile->Populate(&m, j, true, false, true, false, isSetup, joined, false, nullptr, 0,
                           gridTeam_.GetJoinTokenForUser(m.ID));
        } else {
            // The last flag is false for only one tile: the first empty one when the player has a
            // lineup. With two members, five slots and a lineup, slot 2 gets false while slots 3
            // and 4 get true; without a lineup all empty slots get true. The ticket and its cost
            // go to the empty tiles.
            tile->Populate(nullptr, j, true, false, true, false, isSetup, joined, !(isSetup && !firstEmptyPassed),
                           SelectedToken(), feud.curFactionFeud ? feud.curFactionFeud->costAmount : 0, nullptr);
            firstEmptyPassed = true;
        }
        co_await Engine::WaitForSeconds{0.2f};
        // Looked up again because the tile may have been destroyed during the wait.
        if (pendingTeamTiles[std::size_t(j)]) {
            pendingTeamTiles[std::size_t(j)]->ShowPopMultiplierTween();
        }
    }
    if (ResetMultiplierTween) {
        ResetMultiplierTween->Play();
    }
}

// Shows or hides the player's own tile together with its placeholder. The tile object also serves
// as the template for the grid, which is why RedrawPendingTiles switches its copies on explicitly.
void FactionFeudController::ShowMyLineupTile(bool shown) {
    UIUtils::SetShown(MemberLineupTileRoot, shown);
    UIUtils::SetShown(TeamBoxPlaceholder, shown);
    if (!MemberLineupTileTemplate) {
        return;
    }
    MemberLineupTileTemplate->gameObject()->SetActive(shown);
    FactionFeudManager& feud = Feud();
    if (!shown || !feud.curPlayerRoster) {
        return;
    }
    const int cost = feud.curFactionFeud ? feud.curFactionFeud->costAmount : 0;
    // A roster with talent is shown as a lineup; without it the tile gets no member, only the
    // ticket and cost. Both pass -1 where the grid passes a slot index.
    if (feud.curPlayerRoster->totalTalent > 0) {
        MemberLineupTileTemplate->Populate(&*feud.curPlayerRoster, -1, true, true, false, false, true, CheckIfJoined(),
                                           false, nullptr, 0, nullptr);
    } else {
        MemberLineupTileTemplate->Populate(nullptr, -1, true, false, false, false, false, CheckIfJoined(), false,
                                           SelectedToken(), cost, nullptr);
    }
}

// Builds the picker's tiles anew and restores the selection. It runs at each front page draw and
// when the flyout opens, so the amounts on the tiles are those of that moment.
void FactionFeudController::PopulateFactionFeudTokens() {
    for (auto& tile : tokenTypeTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tokenTypeTiles.clear();
    // The selected tile has just been destroyed. Dropping it also makes the next selection count
    // as a change even for the same ticket, so the labels are filled and listeners are told again.
    selectedTokenTypeTile.Reset(nullptr);
    FactionFeudManager& feud = Feud();
    if (!feud.curFactionFeud) {
        return;
    }
    const auto& tokens = feud.curFactionFeud->costCurrencies();
    std::vector<int> owned;
    for (CurrencyData* c : tokens) {
        owned.push_back(Owned(c));
    }
    for (CurrencyData* c : tokens) {
        Engine::Ref<FactionFeudTicketTypeTileScript> tile;
        if (ticketType_Template && ticketType_Grid) {
            Engine::GameObject* copy = Engine::Instantiate(ticketType_Template.Get(), ticketType_Grid->transform());
            copy->SetActive(true);
            tile.Reset(copy->GetComponent<FactionFeudTicketTypeTileScript>());
        } else {
            // Without a picker in the layout the choice is still kept under the hub, each tile on
            // its own object: the next population destroys the tiles' objects, never the hub's.
            Engine::GameObject* holder = Engine::GameObject::Create("TokenTile", transform());
            tile.Reset(holder->AddComponent<FactionFeudTicketTypeTileScript>());
        }
        if (tile) {
            tile->Populate(c);
        }
        // Stored even when empty, so the index from ChooseToken points at the tile of the same
        // token.
        tokenTypeTiles.push_back(tile);
    }
    const int chosen = ChooseToken(tokens, Engine::SettingsStore::GetString(kLastSelectedToken), owned);
    if (chosen >= 0) {
        SelectFactionFeudToken(tokenTypeTiles[std::size_t(chosen)].Get());
    }
}

// The single way to select a ticket, used for clicks and for the automatic choice. A null tile
// leaves the selection as it was.
void FactionFeudController::SelectFactionFeudToken(FactionFeudTicketTypeTileScript* tile) {
    if (!tile) {
        return;
    }
    if (tile != selectedTokenTypeTile.Get()) {
        selectedTokenTypeTile.Reset(tile);
        if (tile->currency && img_CurrentTicketIcon) {
            tile->currency->LoadTextureToImage(img_CurrentTicketIcon.Get(), 0, {});
        }
        UIUtils::SetText(val_CurrentTicketName, tile->ticketNameText());
        UIUtils::SetText(val_CurrentTicketDesc, tile->ticketBuffDescText());
        if (val_CurrentTicketDesc) {
            val_CurrentTicketDesc->gameObject()->SetActive(!tile->ticketBuffDescText().empty());
        }
        if (tile->currency) {
            // An automatic choice is stored too. From then on ChooseToken finds it by id and keeps
            // it, even if the player comes to own more of another ticket.
            Engine::SettingsStore::SetString(kLastSelectedToken, tile->currency->ID());
        }
        // Sent after the selection is stored, so a listener that asks the hub for the selected
        // token already gets the new one.
        OnSelectedTokenChanged.Invoke(tile->currency);
    }
    // Outside the test above, so picking the selected tile again still refreshes the amount and
    // closes the flyout.
    UIUtils::SetText(val_CurrentTicketPrice, tile->ticketAmountText());
    OnClickCloseFactionFeudToken();
}

// Grows with the number of tiles up to a limit. With a base of 100, tiles of 80 and a maximum of
// 400, three tiles give 340, while four would give 420 and are held at 400.
float FactionFeudController::TicketFlyoutHeight(int tiles, float tileHeight) const {
    return std::min(ticketFlyoutAnimRootBaseHeight + tileHeight * float(tiles), ticketFlyoutAnimRootMaxHeight);
}

void FactionFeudController::OnClickChangeFactionFeudToken() {
    if (isTokenFlyoutOpen) {
        return;
    }
    // Must come before the open flag is set. The population selects a ticket, and selecting closes
    // an open flyout; with the flag already set, the flyout would close while it is being opened.
    PopulateFactionFeudTokens();
    isTokenFlyoutOpen = true;
    if (Engine::GameObject* flyout = ticketFlyoutAnimRoot.Get()) {
        flyout->transform()->SetLocalScale(Engine::Vector3::one());
        // The arrow points at the reference and the flyout opens from above it.
        if (Engine::GameObject* ref = ticketFlyoutRefRoot.Get()) {
            if (ticketFlyoutArrow) {
                Engine::Vector3 at = ticketFlyoutArrow->transform()->position();
                at.x = ref->transform()->position().x;
                ticketFlyoutArrow->transform()->SetPosition(at);
            }
            const auto* refParent = dynamic_cast<const Engine::RectTransform*>(ref->transform()->parent());
            auto* rect = dynamic_cast<Engine::RectTransform*>(flyout->transform());
            const float w = refParent ? refParent->rect().width : 0.0f;
            if (rect && w > 0) {
                // Turns the reference's offset from the middle of its parent into a share of the
                // width, so the flyout scales from that point. In a parent 400 wide, an offset of
                // 100 gives (200 + 100) / 400 = 0.75. A width of 0 is ruled out before the
                // division.
                rect->SetPivot({(0.5f * w + ref->transform()->localPosition().x) / w, rect->pivot().y});
            }
        }
        float tileHeight = 0;
        // The first tile's height stands for all of them. With no tile it stays 0 and the flyout
        // gets its base height.
        if (!tokenTypeTiles.empty() && tokenTypeTiles.front()) {
            if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(tokenTypeTiles.front()->gameObject()->transform())) {
                tileHeight = rect->rect().height;
            }
        }
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(flyout->transform())) {
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                            TicketFlyoutHeight(int(tokenTypeTiles.size()), tileHeight));
        }
        // Switched on only after pivot and size are set, so it does not appear with the old ones.
        flyout->SetActive(true);
    }
    if (ShowTicketFlyoutTween) {
        ShowTicketFlyoutTween->Play();
    }
    Engine::Journey::Log("feud token flyout open " + std::to_string(tokenTypeTiles.size()));
}

void FactionFeudController::OnClickCloseFactionFeudToken() {
    if (!isTokenFlyoutOpen) {
        return;
    }
    isTokenFlyoutOpen = false;
    // With a hide tween the object is not switched off here, so the tween stays visible; without
    // one the flyout disappears at once.
    if (HideTicketFlyoutTween) {
        HideTicketFlyoutTween->Play();
    } else if (ticketFlyoutAnimRoot) {
        ticketFlyoutAnimRoot->SetActive(false);
    }
    Engine::Journey::Log("feud token flyout closed");
}

void FactionFeudController::UpdateMainInfoText(const std::string& text, bool instant) {
    // A text already on screen is left alone, so redraws with the same information do not restart
    // the fade.
    if (!val_MainInfo || val_MainInfo->text() == text) {
        return;
    }
    // A fade under way would write its older text after this one, so it is stopped even for an
    // instant change.
    StopRoutine(infoTextCo_);
    if (instant) {
        val_MainInfo->SetText(text);
        return;
    }
    infoTextCo_ = StartRoutine(UpdateMainInfoTextCo(text), "UpdateMainInfoTextCo");
}

// The text is taken by value because the caller's string may be gone before the fade reaches it.
Engine::Routine FactionFeudController::UpdateMainInfoTextCo(std::string text) {
    // An empty label has nothing to fade out, so the new text comes without the 0.1 second wait.
    if (!val_MainInfo->text().empty()) {
        if (UpdateTextHideTween) {
            UpdateTextHideTween->Play();
        }
        co_await Engine::WaitForSeconds{0.1f};
    }
    // Tested again because the label can be destroyed during the wait.
    if (!val_MainInfo) {
        co_return;
    }
    val_MainInfo->SetText(text);
    // Nearly clear for a frame, then the show tween fades the text's colour in.
    Engine::Color colour = val_MainInfo->color();
    colour.a = 0.01f;
    val_MainInfo->SetColor(colour);
    co_await Engine::NextFrame{};
    if (UpdateTextShowTween) {
        UpdateTextShowTween->Play();
    } else if (val_MainInfo) {
        colour.a = 1.0f;
        val_MainInfo->SetColor(colour);
    }
}

void FactionFeudController::SearchingStarted() {
    ShowSearchGroup(true);
}

void FactionFeudController::SearchingStartedComplete() {
    // Lets Update draw again; requests made while the search was being shown have been waiting for
    // this.
    isRedrawBusy = false;
}

void FactionFeudController::ShowSearchGroup(bool shown) {
    if (shown) {
        const auto& faction = AllianceManager::Instance().PlayerAlliance;
        UIUtils::SetText(val_PendingTeam, faction ? faction->Name : std::string());
        // Redraws call this again and again during a search. The flag makes the tween play once,
        // while the faction name above is refreshed each time.
        if (!isSearchGroupShown) {
            isSearchGroupShown = true;
            UIUtils::SetShown(searchGroup, true);
            if (ShowSearchGroupTween) {
                ShowSearchGroupTween->Play();
            }
        }
        return;
    }
    if (isSearchGroupShown) {
        isSearchGroupShown = false;
        if (HideSearchGroupTween) {
            HideSearchGroupTween->Play(); // switches the group off at its end
        } else {
            UIUtils::SetShown(searchGroup, false);
        }
    }
}

// Creates the brawl panel on first use and refreshes it afterwards. A new panel is filled by
// Populate and needs no refresh, so that path returns early.
void FactionFeudController::ShowBrawlPage(bool playIntro) {
    if (!BrawlTileScript) {
        ScreenChrome::Current().HideTitleBar(false, kShortName);
        BrawlTileScript.Reset(FactionFeudBrawlTileScript::Create(BrawlTileParent ? BrawlTileParent->transform() : transform()));
        if (BrawlTileScript) {
            BrawlTileScript->Populate(playIntro);
        }
        return;
    }
    // The panel was drawn before without its intro, so the title bar is brought back and the intro
    // played on it now.
    if (playIntro) {
        ScreenChrome::Current().ShowTitleBar(kShortName, {}, false);
        BrawlTileScript->PlayIntro();
    }
    BrawlTileScript->RefreshDisplay(false);
}

// ---- actions -----------------------------------------------------------------------------------

void FactionFeudController::OnClickGo() {
    FactionFeudManager& feud = Feud();
    // While a join request is out, further clicks are ignored, so the ticket is not offered for
    // payment twice.
    if (isJoinRequested || !feud.curFactionFeud || !feud.curPlayerRoster) {
        return;
    }
    const int minimum = feud.curFactionFeud->MinSuperstarsRequired;
    // Checks come in a fixed order: lineup size, ticket, health, locked characters, and the
    // payment last. With 2 superstars and a minimum of 3 the click ends here, before anything is
    // offered for purchase.
    if (feud.curPlayerRoster->GetTotalWrestlerCount() < minimum) {
        // A text that does not format shows nothing rather than its raw pattern; Go stops either way.
        std::string text;
        if (Engine::TryFormat(Loc("!!FF_MIN_SUPERSTARS_REQUIRED_DESC"), text, minimum)) {
            Message(Loc("!!FF_MIN_SUPERSTARS_REQUIRED_TITLE"), text);
        }
        return;
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
    CurrencyData* token = SelectedToken();
    if (!token) {
        UpdateMainInfoText(Loc("!!FF_INFOBOX_NO_TOKEN"));
        return;
    }
    // True means a heal screen has been requested, so the join stops here. It can be taken up
    // again on return through the routing that OnFocus follows.
    if (ShowHealCost()) {
        return;
    }
    for (const auto& lineup : feud.curPlayerRoster->wrestlerTeams) {
        for (const auto& c : lineup) {
            // One character locked by a fight card is enough to stop the join, and the player is
            // asked to change the lineup.
            if (c && c->IsLockedByFightCard()) {
                Message(Loc("!!FF_CHANGE_LINEUP_TITLE"), Loc("!!FF_CHANGE_LINEUP_DESCRIPTION"));
                return;
            }
        }
    }
    // The answer can arrive after the hub is gone. The reference is tested in the callback,
    // whereas a captured this could not be.
    Engine::Ref<FactionFeudController> self(this);
    FindItemController::ShowUpsellAndFind(
        token->ID(), feud.curFactionFeud->costAmount, false,
        [self](bool ok) {
            if (ok && self) {
                self->JoinPendingMatchup();
            }
        },
        true);
}

// Works out what a full heal of the lineup takes and asks for it on a modal. True tells OnClickGo
// to stop. The roster must be set, which the caller has tested.
bool FactionFeudController::ShowHealCost() {
    FactionFeudManager& feud = Feud();
    bool damaged = false;
    for (const auto& lineup : feud.curPlayerRoster->wrestlerTeams) {
        for (const auto& c : lineup) {
            damaged = damaged || (c && !c->IsFullHP());
        }
    }
    if (!damaged) {
        return false;
    }
    const QFResourceData* resources = Economy::Resources();
    const int packs = resources ? resources->HealthPack() : 0;
    // Done before the two hooks are read. A hook that is still empty counts as a cost of 0.
    FactionsFeatureHooks::EnsureInstalled();
    int used = 0;
    int cash = 0;
    for (const auto& lineup : feud.curPlayerRoster->wrestlerTeams) {
        for (const auto& c : lineup) {
            if (!c) {
                continue;
            }
            int need = FactionsFeatureHooks::packsForFullHeal ? FactionsFeatureHooks::packsForFullHeal(*c) : 0;
            // Packs go to the characters in lineup order, and hard currency covers what they
            // cannot. With 5 packs and characters that need 3 and 4, the first uses 3; for the
            // second 3 + 4 exceeds 5, so need becomes 2, and the currency hook is asked with those
            // 2. used ends at 5.
            if (used + need > packs) {
                need = packs - used;
                cash += FactionsFeatureHooks::hardCurrencyForFullHeal ? FactionsFeatureHooks::hardCurrencyForFullHeal(*c, need)
                                                                      : 0;
            }
            if (need >= 0) {
                used += need;
            }
        }
    }
    // Damage that costs nothing to heal does not stand in the way of the join.
    if (used <= 0 && cash <= 0) {
        return false;
    }
    auto info = std::make_shared<ScreenInfo>();
    // Mode 3 is used when packs alone are enough and 4 when hard currency is needed as well; only
    // then is a cash cost added.
    info->Add("modalMode", cash == 0 ? 3 : 4);
    info->Add("packCost", used);
    if (cash > 0) {
        info->Add("cashCost", cash);
    }
    if (UIManager* screens = Screens()) {
        screens->QueuePush(kModalsScreen, std::move(info));
    }
    return true;
}

void FactionFeudController::JoinPendingMatchup() {
    FactionFeudManager& feud = Feud();
    CurrencyData* token = SelectedToken();
    // The conditions are tested again because this runs from the purchase callback, and the team,
    // roster or selection may have changed since the click.
    if (isJoinRequested || !feud.curPendingMatchup || !feud.curPlayerRoster || !token) {
        return;
    }
    auto& members = feud.curPendingMatchup->members;
    const auto empty = std::find_if(members.begin(), members.end(), [](const auto& m) { return !m.has_value(); });
    // No free slot is left, so nothing is sent.
    if (empty == members.end()) {
        return;
    }
    // Kept as an index because the matchup or its member list may be different after JoinTeam, and
    // an iterator into the old list would then be invalid.
    const auto slot = std::size_t(empty - members.begin());
    // Set before the request goes out, so a second call cannot take another slot. It is taken back
    // only when no request could be made.
    isJoinRequested = true;
    *empty = *feud.curPlayerRoster;
    if (!feud.JoinTeam(token->ID())) {
        isJoinRequested = false;
        // No request is out: the team must not read as joined until a reply says so.
        if (feud.curPendingMatchup && slot < feud.curPendingMatchup->members.size()) {
            feud.curPendingMatchup->members[slot].reset();
        }
    }
}

void FactionFeudController::OnClickLeave() {
    if (!isUnjoinRequested) {
        // Keeps the manager's answer: if the request was not made, the flag stays false and the
        // player can try again.
        isUnjoinRequested = Feud().LeaveTeam();
        HideTeamChat();
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
}

// The lineup screen's push info for the player's own roster; none without a feud or roster.
static UIScreen::InfoPtr OwnLineupInfo() {
    FactionFeudManager& feud = Feud();
    if (!feud.curFactionFeud || !feud.curPlayerRoster || !Screens()) {
        return nullptr;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionFeudController::infoFightCardFeud, feud.curFactionFeud);
    info->Add(FactionFeudController::infoFightCardMember, *feud.curPlayerRoster);
    return info;
}

void FactionFeudController::OnClickSetupTeam() {
    FactionFeudManager& feud = Feud();
    auto info = OwnLineupInfo();
    if (!info) {
        return;
    }
    info->Add(infoFightCardAllianceName, feud.curPendingMatchup ? feud.curPendingMatchup->name : std::string());
    // OwnLineupInfo returns null when there is no screen manager, so a valid info means this
    // pointer can be used.
    Screens()->QueuePush(kFightCardScreen, std::move(info));
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
}

void FactionFeudController::OnClickMyTeam() {
    FactionFeudManager& feud = Feud();
    auto info = OwnLineupInfo();
    if (!info) {
        return;
    }
    UIManager* screens = Screens();
    const std::string me = FactionFeudMember::PlayerID();
    // The pending team is looked at first, the alliance team second; an empty faction name means
    // the matchup is not filled. With neither, the screen opens without a team name and score.
    if (feud.curPendingMatchup && !feud.curPendingMatchup->factionName.empty()) {
        feud.curPlayerRoster->warScore = feud.curPendingMatchup->GetMemberWarScore(me);
        info->Add(infoFightCardAllianceName, feud.curPendingMatchup->name);
        info->Add(infoFightCardWarScore, feud.curPlayerRoster->warScore);
    } else if (feud.curAllianceMatchup && !feud.curAllianceMatchup->factionName.empty()) {
        // The score comes from the player's entry in the team and is put on the roster before it
        // is passed on. In this case the toast also says that the lineup can no longer be changed.
        feud.curPlayerRoster->warScore = feud.curAllianceMatchup->GetMemberWarScore(me);
        info->Add(infoFightCardAllianceName, feud.curAllianceMatchup->name);
        info->Add(infoFightCardWarScore, feud.curPlayerRoster->warScore);
        OrvCore::ToastController::ShowSimpleText(Loc("!!FF_TOAST_NO_CHANGE_LINEUP"));
    }
    screens->QueuePush(kFightCardScreen, std::move(info));
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void FactionFeudController::OnClickSelectOpponent(const std::string& memberID) {
    FactionFeudManager& feud = Feud();
    // A defeated roster is told so before opponents are considered. If there is no one left to
    // claim, the page is probably out of date, so it is redrawn instead of opening a screen.
    if (feud.curPlayerRoster && feud.curPlayerRoster->IsDefeated()) {
        KnockedOut();
    } else if (feud.curOpponentMatchup && feud.CheckIfOppsToClaim()) {
        UIManager* screens = Screens();
        if (!feud.curFactionFeud || feud.curOpponentMatchup->name.empty() || !screens) {
            return;
        }
        auto info = std::make_shared<ScreenInfo>();
        info->Add("data", *feud.curOpponentMatchup);
        info->Add("memberID", memberID);
        info->Add("mode", 0);
        screens->QueuePush(kOpponentSelectionScreen, std::move(info));
    } else {
        RedrawFactionFeudData();
    }
}

void FactionFeudController::OnClickLeaderboard() {
    Feud().DisplayFactionFeudLeaderboardScreen();
}

void FactionFeudController::OnClickHelpMain() {
    if (UIManager* screens = Screens()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add("modalMode", 13);
        screens->QueuePush(kModalsScreen, std::move(info));
    }
}

void FactionFeudController::OnClickTeamInfo() {
    // Shown before the tween plays, so the tween has something visible to work on.
    UIUtils::SetShown(TeamInfoPopupRoot, true);
    if (ShowTeamInfoPopupTween) {
        ShowTeamInfoPopupTween->Play();
    }
}

void FactionFeudController::OnClickHideTeamInfo() {
    if (HideTeamInfoPopupTween) {
        HideTeamInfoPopupTween->Play(); // switches the panel off at its end
    } else {
        UIUtils::SetShown(TeamInfoPopupRoot, false);
    }
}

void FactionFeudController::OnClickMultiplierInfo() {
    // Needs both the tooltip controller and an object to point at; without either the click does
    // nothing.
    if (UIToolTipController::HasInstance() && mutliplierToolTipRoot) {
        UIToolTipController::Instance()->Show(mutliplierToolTipRoot.Get(), mutliplierToolTipConfig,
                                              Loc("!!FF_MULTIPLIER_HELP"));
    }
}

// ---- team chat ---------------------------------------------------------------------------------

void FactionFeudController::SetChatChannel() {
    // Called at each page draw, so the panel moves to the feud channel when a brawl starts and
    // back to the faction channel when it is over.
    if (ffChatController) {
        ffChatController->SetChannelType(Feud().curState == State::Brawling ? ChatChannelType::FACTION_FEUD
                                                                             : ChatChannelType::FACTION);
    }
}

void FactionFeudController::OnClickShowTeamChat() {
    // One button opens and closes the panel; chatPopupShown alone decides which.
    if (chatPopupShown) {
        HideTeamChat();
    } else {
        ShowTeamChat();
    }
}

void FactionFeudController::ShowTeamChat() {
    if (chatPopupShown || !ffChatController) {
        return;
    }
    // Lines read here are read, also after a reload: the read time is stamped and saved.
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    QFPlayerData* player = holder ? holder->SaveData.PlayerData.get() : nullptr;
    if (player && player->PlayerDataLoaded) {
        player->ResetFactionFeudChatStackCounter();
    } else {
        // Without loaded player data there is no place to stamp a read time, so only the counter
        // is reset.
        StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
    }
    ffChatController->gameObject()->SetActive(true);
    ffChatController->Show();
    UIUtils::SetShown(hideChatButton, true);
    UIUtils::SetShown(pressedChatButtonBG, true);
    // The unread badge is hidden while the panel is open, and HideTeamChat brings it back.
    UIUtils::SetShown(chatStackRoot, false);
    chatPopupShown = true;
}

void FactionFeudController::HideTeamChat() {
    // PopulateState calls this at each draw outside a brawl, so a closed panel has to return
    // before anything is touched.
    if (!chatPopupShown) {
        return;
    }
    if (ffChatController) {
        // The panel is told to hide while its object is still active, and the object is switched
        // off after that.
        ffChatController->Hide();
        ffChatController->gameObject()->SetActive(false);
    }
    UIUtils::SetShown(hideChatButton, false);
    UIUtils::SetShown(pressedChatButtonBG, false);
    UIUtils::SetShown(chatStackRoot, true);
    chatPopupShown = false;
}

// Called by the stack counter whenever the unread number changes. It sets the number only; whether
// the badge around it is visible is decided by chatStackRoot in ShowTeamChat and HideTeamChat.
void FactionFeudController::UpdateChatBadge(int unread) {
    UIUtils::SetText(ChatStack, std::to_string(unread));
    UIUtils::SetShown(ChatStack, true);
}
