// The PVP screens opened from the hub: the boards, the battle log, the league rewards, the fame
// milestones and the tournament rules.
#include "events/pvp/PVPScreens.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/OrvResourceManager.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "roster/tiles/ItemManager.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "social/mail/MailManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

using OrvCore::OrvLocalization;

// A label the prefab leaves unset is skipped, so callers pass their fields without testing them
// first.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void ClearGlobalBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

// Gems, the campaign's and the tournament's energy, coins, and the rank XP on push only.
void SetBattleLogBars(bool withXP) {
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(false, false, true, true, true, false, false, false,
                                                       withXP, "", true);
    }
}

void BottomTitle(const char* key) {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvLocalization::Get(key), true, true, false, false);
    }
}

// A screen pushed by a deep-link jump takes the jump's shade away, and leaves the jump's input
// lock to the jump.
void ReleaseJumpShade(const UIScreen::InfoPtr& info) {
    if (info && info->TryGet<bool>(PVPHubPanel::INFO_DEEP_LINK_JUMP) && KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
    }
}

} // namespace

// ---- battle log ----------------------------------------------------------------------------------------

Engine::Routine PVPBattleLogController::PushRoutine(InfoPtr info) {
    // The background goes and the rows are built before the base push runs, so the screen comes in
    // with its list already filled.
    ClearGlobalBackground();
    Populate();
    co_await UIScreen::PushRoutine(std::move(info));
}

void PVPBattleLogController::PostPush() {
    UIScreen::PostPush();
    SetBattleLogBars(true);
    BottomTitle("!!NAV_TITLE_BATTLE_LOG");
}

void PVPBattleLogController::OnFocus() {
    UIScreen::OnFocus();
    ClearGlobalBackground();
    SetBattleLogBars(false);
    BottomTitle("!!NAV_TITLE_BATTLE_LOG");
}

// Rebuilds the rows for CurrentTab. This screen always gives the list a definite true or false, so
// the unfiltered state the hub's tab uses never occurs here. On a first push ListHidden is still
// false and no show tween plays; only SwitchTab raises it.
void PVPBattleLogController::Populate() {
    if (list) {
        // The filter is set before the list is filled, because the list picks its rows by it.
        list->DefenceOnly = CurrentTab == BattleLogCurTab::Def;
        list->Populate();
    }
    if (ListHidden) {
        // The flag drops before the tween starts and even without a tween, so a later Populate
        // that followed no hide does not play the show again.
        ListHidden = false;
        if (ShowList) {
            ShowList->Play();
        }
    }
}

// A tap on the open tab does nothing. CurrentTab changes at once, while the rows change only when
// the hide tween ends. The rebuild reads CurrentTab at that moment, so with a tap on Off and then
// on Def during the hide, the rows that come back are Def's.
void PVPBattleLogController::SwitchTab(BattleLogCurTab tab) {
    if (CurrentTab == tab) {
        return;
    }
    CurrentTab = tab;
    ListHidden = true;
    // The list is rebuilt behind the hidden list, then shown again.
    Engine::Ref<PVPBattleLogController> self(this);
    // The tween may end after the screen is gone, so the callback holds a Ref and tests it instead
    // of using a bare this.
    const auto rebuild = [self] {
        if (self) {
            self->Populate();
        }
    };
    if (HideList) {
        UITweenController::PlayThen(HideList.Get(), this, rebuild);
    } else {
        rebuild();
    }
}

void PVPBattleLogController::OnClickOffTab() {
    SwitchTab(BattleLogCurTab::Off);
}

void PVPBattleLogController::OnClickDefTab() {
    SwitchTab(BattleLogCurTab::Def);
}

void PVPBattleLogController::OnClickBack() {
    UIScreen::Back();
}

// ---- league rewards ------------------------------------------------------------------------------------

void PVPLeaderboardRewardController::Setup() {}

void PVPLeaderboardRewardController::PostPush() {
    PopupContentScreen::PostPush();
    SetTitle(OrvLocalization::Get("!!PVP_REWARD_LEADERBOARD"), false, -1, true);
}

void PVPLeaderboardRewardController::OnFocus() {
    PopupContentScreen::OnFocus();
    SetTitle(OrvLocalization::Get("!!PVP_REWARD_LEADERBOARD"), false, -1, true);
}

// The one source of the player's league for this popup: the header, the cell to centre on and the
// mark on a tile all compare with it, so they agree with each other.
std::string PVPLeaderboardRewardController::PlayerLeagueId() {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    return record ? record->leagueID : std::string("Unranked");
}

bool PVPLeaderboardRewardController::PVPLeaderboardRewardOpen() const {
    return LeaderboardRewardRoot && LeaderboardRewardRoot->activeSelf();
}

// Fills the header, starts the countdown and builds one cell per league, all before the base push.
// The list itself receives the cells later, from DoCenterOnCell. The record is a reference to the
// pointer the bus keeps, so it is read only before the first co_await, after which the bus may
// have replaced it.
Engine::Routine PVPLeaderboardRewardController::PushRoutine(InfoPtr info) {
    // The rewards are the last active tournament's the bus keeps, whatever the hub last showed.
    const auto tournament = PVPHubController::MilestoneTournament();
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    const std::string playerLeague = PlayerLeagueId();
    const PVPLeaderboardData* league = PVPLeaderboardDataManager::Find(playerLeague);
    SetText(val_LeagueName, league ? OrvLocalization::Get(league->LeagueName) : std::string());
    if (league && LeagueIcon && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(league->IconTexture,
                                                                                 LeagueIcon.Get());
    }
    SetText(val_Elo, std::to_string(record ? record->rankpoint : 0));
    if (val_Timer) {
        // The flag goes up before the routine starts, since the loop tests it first and would end
        // at once. The earlier countdown is stopped by its name, so a second push does not leave
        // two of them writing the same label.
        mSeasonTimerOn = true;
        StopRoutine("UpdateSeasonEndTimer");
        StartRoutine(UpdateSeasonEndTimer(), "UpdateSeasonEndTimer");
    }
    // Both are emptied first: a cell kept from an earlier push would match nothing in the new
    // list.
    mEntryCellList.clear();
    mCenterCell.reset();
    // Without the player's PVP record there is no league to place them in: no list.
    if (record && tournament && tournament->LeaderboardReward) {
        Engine::Ref<PVPLeaderboardRewardController> self(this);
        // The best league first.
        const auto& entries = tournament->LeaderboardReward->Entries;
        // Walks the entries from the back, so rows A, B, C of the table become cells C, B, A, and
        // position 0 of the list is the table's last row.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            auto cell = std::make_shared<PVPLeaderboardRewardTileCell>();
            cell->Entry = std::make_shared<const PVPLeaderboardEntry>(*it);
            // The cell may be held by the list for longer than the popup lives, so the callback
            // captures a Ref and does nothing once the popup is gone.
            cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data,
                                                Engine::GameObject* obj) {
                if (self) {
                    self->PopulateLeaderboardRewardEntryTile(view, data, obj);
                }
            };
            // If no entry has the player's league, mCenterCell stays null and the list opens at
            // its reset position.
            if (it->LeaderboardID == playerLeague) {
                mCenterCell = cell;
            }
            mEntryCellList.push_back(std::move(cell));
        }
        // A centring left from an earlier push is stopped, since it would work on the list that
        // has just been rebuilt.
        StopRoutine("DoCenterOnCell");
        StartRoutine(DoCenterOnCell(), "DoCenterOnCell");
    }
    // The info must be read here, because the next line moves it away and leaves this pointer
    // empty.
    ReleaseJumpShade(info);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PVPLeaderboardRewardController::OnClickInfo() {
    if (UIToolTipController::HasInstance()) {
        // Without a tooltip root the bubble points at the popup's own object, and without a config
        // it takes a default one.
        UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(),
                                              toolTipConfig ? toolTipConfig
                                                            : std::make_shared<UIToolTipController::Config>(),
                                              OrvLocalization::Get("!!PVP_TOURN_PRIZES_HELP"));
    }
}

void PVPLeaderboardRewardController::OnDisable() {
    // The countdown ends at its next tick.
    mSeasonTimerOn = false;
    PopupContentScreen::OnDisable();
}

// Asks for the tournament again at each tick, so the text follows a tournament that was replaced
// while the popup was open. With no tournament the last text stays and the loop keeps waiting for
// one.
Engine::Routine PVPLeaderboardRewardController::UpdateSeasonEndTimer() {
    while (mSeasonTimerOn) {
        if (const auto tournament = PVPHubController::MilestoneTournament(); tournament && val_Timer) {
            val_Timer->SetText(
                PVPLeaderboardController::SeasonText(PVPHubController::SecondsUntilTournamentEnd(tournament.get())));
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

Engine::Routine PVPLeaderboardRewardController::PopRoutine() {
    // The centring may still be waiting out its delay; stopped first, it cannot hand cells to the
    // list or scroll it while the popup closes.
    StopRoutine("DoCenterOnCell");
    co_await Engine::NextFrame{};
    co_await PopupContentScreen::PopRoutine();
}

void PVPLeaderboardRewardController::PopulateLeaderboardRewardEntryTile(ScrollerTileCellView*,
                                                                        ScrollerDataBase* data,
                                                                        Engine::GameObject* obj) {
    // The list passes its base type, so the cell is recovered by a checked cast, and data of
    // another kind leaves the tile as it is.
    auto* cell = dynamic_cast<PVPLeaderboardRewardTileCell*>(data);
    if (!cell || !cell->Entry || !obj) {
        return;
    }
    // A cell may carry a league tile instead of a reward tile.
    if (auto* tile = obj->GetComponent<PVPLeagueTileScript>()) {
        tile->Populate(cell->Entry->LeaderboardLeague, false);
        tile->PopulateRewards(cell->Entry->RewardEntries);
        // Inside this list the tile's own buttons would open this popup again (Prizes) or a
        // board over it: the list shows the leagues only.
        tile->LeaderboardButtonSetVisible(false);
        tile->PrizesButtonSetEnabled(false);
        // Set both ways on every fill: the list reuses its tiles, and one that showed the player's
        // league may now show another.
        UIUtils::SetShown(tile->YouObject, cell->Entry->LeaderboardID == PlayerLeagueId());
    } else if (auto* reward = obj->GetComponent<PVPLeaderboardRewardTileScript>()) {
        reward->Populate(cell->Entry);
    }
}

std::string PVPLeaderboardRewardTileScript::RangeText(int start, int end) {
    return std::to_string(start) + " - " + (end != 0 ? std::to_string(end) : std::string());
}

// Fills the tile from scratch, as a reused tile still shows its former league. The entry is moved
// into LeaderboardEntry, so everything after that reads the member, not the parameter. With a null
// entry the name and range go blank, no prize is made and the mark is hidden.
void PVPLeaderboardRewardTileScript::Populate(std::shared_ptr<const PVPLeaderboardEntry> entry) {
    LeaderboardEntry = std::move(entry);
    const PVPLeaderboardEntry* reward = LeaderboardEntry.get();
    const PVPLeaderboardData* league = reward ? reward->LeaderboardLeague : nullptr;
    SetText(LeagueName, league ? OrvLocalization::Get(league->LeagueName) : std::string());
    if (league && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
        if (LeagueIcon) {
            resources->LoadOnDemandLooseTextureToImage(league->IconTexture, LeagueIcon.Get());
        }
        for (const auto& background : LeagueBackgrounds) {
            if (background) {
                resources->LoadOnDemandLooseTextureToImage(league->GemTexture, background.Get());
            }
        }
    }
    SetText(LeagueRankRange, league ? RangeText(league->RankPointRangeStart, league->RankPointRangeEnd) : "");
    // The former league's prizes go before the new ones are added; otherwise a reused tile would
    // collect the prizes of each league it has shown.
    UIUtils::DestroyChildren(TileGrid);
    int tiles = 0;
    if (TileGrid && reward && ItemManager::HasInstance()) {
        for (const auto& prize : reward->RewardEntries) {
            // Shown, not given: no reveal, and a tap opens no item popup.
            if (ItemManager::Instance()->PopulateItemPanel(
                    TileGrid->transform(), prize, PosterTileMode::PostMatch,
                    CurrencyTileScript::TileMode::WithAmount, false, false)) {
                // Counts only the prizes that really got a tile, so the log below tells what is on
                // screen and not what the table lists.
                ++tiles;
            }
        }
    }
    RefreshOverlay();
    const bool mine = reward && reward->LeaderboardID == PVPLeaderboardRewardController::PlayerLeagueId();
    Engine::Journey::Log("pvp league rewards " + (reward ? reward->LeaderboardID : std::string("-")) +
                         " tiles " + std::to_string(tiles) + (mine ? " you" : ""));
}

void PVPLeaderboardRewardTileScript::RefreshOverlay() {
    UIUtils::SetShown(CurrentGroup, LeaderboardEntry && LeaderboardEntry->LeaderboardID ==
                                                            PVPLeaderboardRewardController::PlayerLeagueId());
}

// Waits for the intro, then gives the list its cells and centres it. This is the only place where
// a normal opening hands the cells to the Scroller.
Engine::Routine PVPLeaderboardRewardController::DoCenterOnCell() {
    if (IntroTween) {
        // One frame passes before the first question, so that an intro started in this same frame
        // is seen as playing and not taken for finished.
        co_await Engine::NextFrame{};
        // The tween is tested again after each frame, since it may be destroyed while this routine
        // sleeps.
        while (IntroTween && IntroTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::WaitForSeconds{0.3f};
    if (Scroller) {
        // The list needs its data before it can centre on a cell, so the order is data, reset,
        // then centring.
        Scroller->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        Scroller->Reset();
    }
    for (std::size_t i = 0; i < mEntryCellList.size(); ++i) {
        // Cells are compared by identity. No cell in the list is null, so a null mCenterCell
        // matches none and nothing is centred.
        if (mEntryCellList[i] == mCenterCell) {
            CentreOn(i);
        }
    }
}

// The index is a position in mEntryCellList and must be within it; the callers check this.
// centeredIndex is recorded even when there is no list to scroll.
void PVPLeaderboardRewardController::CentreOn(std::size_t index) {
    if (Scroller) {
        Scroller->CenteringCell(mEntryCellList[index].get());
    }
    centeredIndex = int(index);
}

bool PVPLeaderboardRewardController::StartCenteringCell(const std::string& leagueId) {
    // The opening's own centring is stopped, or it would run later and pull the list back to the
    // player's league.
    StopRoutine("DoCenterOnCell");
    // The size of the list, which no cell can have as its position, stands for "not found".
    std::size_t found = mEntryCellList.size();
    for (std::size_t i = 0; i < mEntryCellList.size(); ++i) {
        if (mEntryCellList[i]->Entry && mEntryCellList[i]->Entry->LeaderboardID == leagueId) {
            found = i;
            break;
        }
    }
    if (found == mEntryCellList.size()) {
        return false;
    }
    // The routine stopped above may not yet have given the list its cells, so that step is done
    // here too before centring.
    if (Scroller) {
        Scroller->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        Scroller->Reset();
    }
    // The league below the one above it, so both show.
    CentreOn(found > 0 ? found - 1 : 0);
    return true;
}

// ---- fame milestones -----------------------------------------------------------------------------------

std::string PVPFameAwardCell::RewardLabel(const RewardEntry& reward) {
    const std::string name = OrvLocalization::Get(reward.GetItemName());
    const std::string amount = "x" + std::to_string(reward.Amount);
    return name.empty() ? amount : name + " " + amount;
}

// Sends the claim and handles both outcomes in one callback. The error popup is raised before any
// follow-up runs, so a caller that passes one need not report the refusal itself.
void PVPFameAwardCell::ClaimMilestone(int index, std::function<void(bool)> then) {
    const auto claim = Claim ? Claim : &PVPHubController::ClaimFameMilestone;
    claim(index, [index, then = std::move(then)](bool ok, int code) {
        if (ok) {
            Engine::Journey::Log("pvp milestone " + std::to_string(index) + " claim ok");
        } else {
            // A refused claim stays unclaimed, and the player sees why.
            Engine::Journey::Log("pvp milestone " + std::to_string(index) + " claim failed " +
                                 std::to_string(code));
            if (OrvCore::SimplePopupController::HasInstance()) {
                OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
                    OrvLocalization::Get("!!SERVER_ERROR"), OrvCore::KQMultiplayer::TranslateErrorCode(code),
                    code, nullptr, OrvLocalization::Get("!!BUTTON_OK"));
            }
        }
        // A follow-up takes over the drawing: redrawing here as well would rebuild the list or the
        // track under a claim that is still being played.
        if (then) {
            then(ok);
            return;
        }
        // Without a follow-up both views are drawn again, after a refusal too. Either may be
        // closed, so each is looked up and tested.
        if (UIManager::HasInstance()) {
            if (auto* screen = UIManager::Instance()->TryGetScreen<PVPMilestoneRewardController>()) {
                screen->Populate();
            }
            if (auto* hub = UIManager::Instance()->TryGetScreen<PVPHubPanel>()) {
                hub->DrawMilestoneTrack();
            }
        }
    });
}

// The unclaimed indexes may come in any order, and those outside the list are ignored. With
// milestones at 100, 200 and 300 and fame 150, unclaimed {1, 0} gives 0; an empty list or {5}
// gives 1, since 200 is the first requirement above 150.
int PVPMilestoneRewardController::FocusIndex(const std::vector<int>& fameRequired, int fame,
                                             const std::vector<int>& unclaimed) {
    // The lowest reward waiting to be claimed, else the next milestone to reach, else none.
    int lowest = -1;
    for (const int i : unclaimed) {
        if (i >= 0 && i < int(fameRequired.size()) && (lowest < 0 || i < lowest)) {
            lowest = i;
        }
    }
    if (lowest >= 0) {
        return lowest;
    }
    for (int i = 0; i < int(fameRequired.size()); ++i) {
        // Strictly above: fame equal to the requirement counts as reached. Fame 300 against a
        // highest milestone of 300 leaves nothing to reach and gives -1.
        if (fameRequired[std::size_t(i)] > fame) {
            return i;
        }
    }
    return -1;
}

// Holds the push until the mailbox has answered, then builds the list. Populate must come after
// the wait, since it reads which reward mails exist and which are claimed.
Engine::Routine PVPMilestoneRewardController::PushRoutine(InfoPtr info) {
    // The reward mails decide what can be claimed: the "PVP" mailbox first.
    if (MailManager::HasInstance()) {
        MailManager* mail = MailManager::Instance();
        // The flag is shared and not a plain local, so the answer can still write to it if this
        // routine was stopped while waiting.
        auto fetched = std::make_shared<bool>(false);
        // The wait happens only when the fetch reports that it was started. The callback ignores
        // its success argument, so a failed fetch also ends the wait and the screen opens with the
        // mails already held.
        if (mail->FetchMailboxNow(mail->GetMailBox(MailManager::kPVP),
                                  [fetched](bool, const Engine::Json::Object*) { *fetched = true; })) {
            while (!*fetched) {
                co_await Engine::NextFrame{};
            }
        }
    }
    Populate();
    // Done while info is still ours; the base push below takes it over.
    ReleaseJumpShade(info);
    titleString = kTitle;
    Engine::Journey::Log("popup \"" + OrvLocalization::Get(titleString) + "\"");
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PVPMilestoneRewardController::OnDisable() {
    // The countdown ends at its next tick.
    mSeasonTimerOn = false;
    PopupContentScreen::OnDisable();
}

// Rewrites the countdown once a second from the tournament of that moment. The log line is written
// on the first tick with a tournament only, not every second.
Engine::Routine PVPMilestoneRewardController::UpdateSeasonEndTimer() {
    bool told = false;
    while (mSeasonTimerOn) {
        if (const auto tournament = PVPHubController::MilestoneTournament();
            tournament && TournamentEndDate) {
            // Held at 0, so a tournament that ends while the popup is open does not show negative
            // time.
            const int left = std::max(PVPHubController::SecondsUntilTournamentEnd(tournament.get()), 0);
            TournamentEndDate->SetText(PVPLeaderboardController::SeasonText(left, "!!PVP_TOURNAMENT_END_COUNTDOWN"));
            if (!told) {
                Engine::Journey::Log("pvp milestones season left " + std::to_string(left));
                told = true;
            }
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

// Rebuilds everything from the player's record, the milestone table and the reward mails:
// countdown, fame, focus and cells. It runs on each push and after a claim without a follow-up, so
// it first drops the old cells and focus.
void PVPMilestoneRewardController::Populate() {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    mEntryCellList.clear();
    mFocusedTile.reset();
    mFocusedTileIndex = -1;
    // Without the player's PVP record nothing is reached or claimable: the list stays empty.
    if (!record) {
        if (Scroller) {
            Scroller->SetData({});
            Scroller->Reset();
        }
        return;
    }
    if (TournamentEndDate) {
        mSeasonTimerOn = true;
        StopRoutine("UpdateSeasonEndTimer");
        StartRoutine(UpdateSeasonEndTimer(), "UpdateSeasonEndTimer");
    }
    const int fame = record->fame;
    SetText(FamePoint, std::to_string(fame));
    const auto tournament = PVPHubController::MilestoneTournament();
    const PVPMilestoneRewardData* milestones = tournament ? tournament->MilestoneReward : nullptr;
    // A tournament that names no milestone group, or no tournament at all, falls back to the first
    // group of the table. An empty table leaves count at 0 and the list empty.
    if (!milestones) {
        const auto& groups = PVPMilestoneRewardDataManager::Instance().GetDatabase();
        milestones = groups.empty() ? nullptr : groups.front();
    }
    std::vector<int> required;
    // required and mails have one element per milestone, at the milestone's own index, with a null
    // mail where there is none; waiting holds indexes into them.
    std::vector<int> waiting;
    std::vector<std::shared_ptr<MailData>> mails;
    const int count = milestones ? int(milestones->MilestoneEntries.size()) : 0;
    for (int i = 0; i < count; ++i) {
        required.push_back(milestones->MilestoneEntries[std::size_t(i)].FamePointRequired);
        mails.push_back(PVPHubController::GetMilestoneMail(i));
        // The mail decides what can be claimed, not the fame: a milestone already reached but
        // without a reward mail is not waiting.
        if (mails.back() && !mails.back()->IsClaimed) {
            waiting.push_back(i);
        }
    }
    mFocusedTileIndex = FocusIndex(required, fame, waiting);
    // The highest milestone first.
    Engine::Ref<PVPMilestoneRewardController> self(this);
    // The list runs against the table, so with 5 milestones index 4 is at position 0 and index 1
    // at position 3. cell->index keeps the milestone's own number; never use it as a position in
    // mEntryCellList.
    for (int i = count - 1; i >= 0; --i) {
        auto cell = std::make_shared<PVPMilestoneRewardTileCell>();
        cell->index = i;
        // This points into the table's own row and copies nothing, so the cells depend on
        // MilestoneEntries staying in place while they are in use.
        cell->Entry = &milestones->MilestoneEntries[std::size_t(i)];
        cell->RewardMailData = mails[std::size_t(i)];
        cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data,
                                            Engine::GameObject* obj) {
            if (self) {
                self->PopulateLeaderboardRewardEntryTile(view, data, obj);
            }
        };
        if (i == mFocusedTileIndex) {
            mFocusedTile = cell;
        }
        mEntryCellList.push_back(std::move(cell));
    }
    if (Scroller) {
        Scroller->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        Scroller->Reset();
    }
    LogState();
    if (mFocusedTile) {
        // The handle is kept so that a second Populate, or StartCenteringCell, can cancel a
        // centring that is still waiting.
        StopRoutine(centring_);
        centring_ = StartRoutine(CenterFocusedCell(), "CenterFocusedCell");
    }
}

// Writes the focus and whether its reward waits, with "none" for either. Fame 150, focus on
// milestone 1 and no mail for it gives "pvp milestones fame 150 focus 1 claim none".
void PVPMilestoneRewardController::LogState() const {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    const bool claim = mFocusedTile && mFocusedTile->RewardMailData && !mFocusedTile->RewardMailData->IsClaimed;
    const auto shown = [](bool has, int i) { return has ? std::to_string(i) : std::string("none"); };
    Engine::Journey::Log("pvp milestones fame " + std::to_string(record ? record->fame : 0) + " focus " +
                         shown(mFocusedTile != nullptr, mFocusedTileIndex) + " claim " +
                         shown(claim, mFocusedTileIndex));
}

Engine::Routine PVPMilestoneRewardController::CenterFocusedCell() {
    while (IntroTween && IntroTween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{0.2f};
    // The focus is read after the waits, so a claim made meanwhile centres the list on the new
    // focus, and a focus that was dropped centres nothing.
    Centre(mFocusedTile);
}

void PVPMilestoneRewardController::Centre(const std::shared_ptr<PVPMilestoneRewardTileCell>& cell) {
    if (!cell) {
        return;
    }
    if (Scroller) {
        Scroller->CenteringCell(cell.get());
    }
    // This keeps the milestone's index, not its position in the list, unlike centeredIndex of the
    // league rewards.
    centredIndex = cell->index;
    Engine::Journey::Log("pvp milestones centred " + std::to_string(cell->index));
}

void PVPMilestoneRewardController::PopulateLeaderboardRewardEntryTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                                      Engine::GameObject* obj) {
    auto* cell = dynamic_cast<PVPMilestoneRewardTileCell*>(data);
    auto* tile = obj ? obj->GetComponent<PVPMilestoneRewardTileScript>() : nullptr;
    if (!cell || !tile) {
        return;
    }
    // Only the focused cell's tile is told to offer its claim, so rewards are claimed one at a
    // time, from the lowest up.
    const bool focused = cell == mFocusedTile.get();
    tile->Populate(cell->Entry, cell->RewardMailData, Engine::Color::white(), cell->index, focused,
                   cell->index == mFocusedTileIndex + 1, focused);
    // A reused tile may already be subscribed. Without the removal one claim would call OnClaimed
    // twice and move the focus up by two.
    tile->onClaimed.Unsubscribe(this, &PVPMilestoneRewardController::OnClaimed);
    tile->onClaimed.Subscribe(this, &PVPMilestoneRewardController::OnClaimed);
}

// Moves the focus one milestone up without rebuilding or scrolling the list, so the tiles in view
// stay where they are and only their state changes.
void PVPMilestoneRewardController::OnClaimed(PVPMilestoneRewardTileScript* tile) {
    if (tile) {
        tile->RefreshOverlay(false, false);
    }
    // There is one cell per milestone, so size - 1 is the highest index: with 5 cells, a claim on
    // index 4 leaves the focus there.
    if (mFocusedTileIndex >= int(mEntryCellList.size()) - 1) {
        LogState();
        return;
    }
    ++mFocusedTileIndex;
    mFocusedTile.reset();
    // Searched by milestone index, because the list is in reverse order and the index is not a
    // position.
    for (const auto& cell : mEntryCellList) {
        if (cell->index == mFocusedTileIndex) {
            mFocusedTile = cell;
        }
    }
    if (Scroller) {
        // Only tiles in view exist to be refreshed. The others get the new focus from
        // PopulateLeaderboardRewardEntryTile when they scroll in.
        for (Engine::GameObject* view : Scroller->GetActiveCells()) {
            auto* shown = view ? view->GetComponent<PVPMilestoneRewardTileScript>() : nullptr;
            if (!shown) {
                continue;
            }
            if (shown->index() == mFocusedTileIndex) {
                // The new focus can be claimed only if its own reward mail is there and waiting; a
                // milestone not yet reached gets the focus without the claim.
                shown->SetAllowClaim(shown->mailData() && !shown->mailData()->IsClaimed);
                shown->RefreshOverlay(true, false);
            } else if (shown->index() == mFocusedTileIndex + 1) {
                shown->RefreshOverlay(false, true);
            }
        }
    }
    LogState();
}

// Looks the milestone up by its fame points, not its index. The cells must already be in the list,
// as Populate leaves them. The pending centring is cancelled first, or it would scroll back to the
// focused milestone.
bool PVPMilestoneRewardController::StartCenteringCell(int famePoints) {
    StopRoutine(centring_);
    for (std::size_t i = 0; i < mEntryCellList.size(); ++i) {
        if (mEntryCellList[i]->Entry && mEntryCellList[i]->Entry->FamePointRequired == famePoints) {
            // The milestone above it too comes into view.
            Centre(mEntryCellList[i == 0 ? 0 : i - 1]);
            return true;
        }
    }
    return false;
}

bool PVPMilestoneRewardController::PVPMilestoneRewardOpen() const {
    return MilestoneRewardRoot && MilestoneRewardRoot->activeSelf();
}

// ---- rules ---------------------------------------------------------------------------------------------

void PVPTournamentRulesScript::Setup() {
    // The table holds the addresses of the image fields, so an unset field is found in the loop
    // and skipped while the other belts still load.
    const std::pair<const Engine::Ref<Engine::Image>*, const char*> belts[] = {
        {&beltImage1, "PVPLeague_03"}, {&beltImage2, "PVPLeague_06"}, {&beltImage3, "PVPLeague_07"}};
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    for (const auto& [image, id] : belts) {
        const std::string path = ODLMiscDataManager::GetODLPath(id);
        // An ID without a path is skipped too, and that image keeps what the prefab gave it.
        if (resources && *image && !path.empty()) {
            resources->LoadOnDemandLooseTextureToImage(path, image->Get(), {}, {}, false, true, {}, 0.25f);
        }
    }
    PopupContentScreen::Setup();
    SetTitle(OrvLocalization::Get("!!PVP_TOURNAMENT_RULES"), false, titleWidth, true);
}
