/*
 * Fills and drives the details screen of one event and the rows of its leaderboard. A push hands
 * over the event, Populate binds it with its segment, and the header, scoring and milestone parts
 * are then built from the records in RBEManager. The header draws the presented record while the
 * track and the claim work on the current one; OnPresentationFinished brings the two together once
 * the score presentation ends. A countdown routine runs beside this and leaves the screen when the
 * event ends. Claim and leaderboard replies arrive later, through callbacks that hold a Ref to the
 * screen and test it before touching it.
 */
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEScoringSection.h"

#include <utility>

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "social/ChatScreen.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

using OrvCore::OrvLocalization;

namespace {

// The pointer is borrowed from the save data, so callers use it at once and do not store it. It is
// null while there is no PlayerInfoScript or no player data, and each caller checks for that.
const QFPlayerData* Profile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

// The player's name as the server keeps it.
std::string PlayerName() {
    const QFPlayerData* profile = Profile();
    return profile ? profile->Name : std::string();
}

// Empty without a session; IsPlayerRow then compares names instead of ids.
std::string PlayerId() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session->PlayerID : std::string();
}

// The player's faction's proper name; empty while the player belongs to no faction.
std::string PlayerFactionName() {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    return mine && mine->hasRealAllianceName() ? mine->Name : std::string();
}

// Labels are optional template fields, so a missing one is passed over, not treated as an error.
void SetColor(const Engine::Ref<RGlyph::OrvRichGlyphLabel>& label, Engine::Color color) {
    if (label) {
        label->SetColor(color);
    }
}

} // namespace

// ---- a leaderboard row --------------------------------------------------------------------------

void RBELeaderboardTileScript::Populate(const RBEEventData* ev, const RBEEntry& entry, bool myself) {
    // The event is kept as a bare pointer that the tile does not own, while the entry is copied.
    // The tile must therefore not outlive the event the screen holds.
    mEvent = ev;
    mEntry = entry;
    mIsMe = myself;
    const Engine::Color scoreColor = myself ? highlightTextColor : greenishTextColor;
    UIUtils::SetText(val_Rank, std::to_string(entry.Rank));
    UIUtils::SetText(val_Score, std::to_string(entry.Score));
    SetColor(val_Rank, scoreColor);
    SetColor(val_Score, scoreColor);
    UIUtils::SetShown(val_SecondaryName, !entry.AllianceName.empty());
    // This is the text for an individual event, where the faction stands under the player's name.
    // The faction branch below overwrites it, so the order of the two matters.
    UIUtils::SetText(val_SecondaryName, entry.AllianceName);
    SetColor(val_PrimaryName, myself ? highlightTextColor : Engine::Color::white());
    // A null event takes the else branch and is drawn as an individual one, the same choice
    // PopulateLeaderboard makes for the prefab.
    if (ev && ev->EventType != RBEEventType::Individual) {
        if (val_PrimaryName) {
            UIUtils::SetShown(val_PrimaryName, !entry.AllianceName.empty());
            UIUtils::SetText(val_PrimaryName, entry.AllianceName);
        }
        // The faction name has moved up to the primary label, so the second line carries the level
        // and the member count instead. Whether the line is shown was already settled above by the
        // faction name being present.
        UIUtils::SetText(val_SecondaryName,
                         OrvLocalization::Get("!!LV") + " " + std::to_string(entry.AllianceLevel) + " / " +
                             Engine::Format(OrvLocalization::Get("!!ALLIANCE_NUM_MEMBERS"),
                                            entry.AllianceMembers, entry.AllianceMaxCount));
        UIUtils::SetShown(factionIcon, true);
        ShowFactionLogo(entry.AllianceSymbol);
    } else {
        // The server names a player who has not chosen a name by their id.
        UIUtils::SetText(val_PrimaryName, entry.UserName == entry.UserId
                                              ? OrvLocalization::Get("!!RBE_LEADERBOARD_PLAYER_NAME_DEFAULT")
                                              : entry.UserName);
        // Hidden explicitly, since a tile can be populated again after it has shown a faction.
        UIUtils::SetShown(factionIcon, false);
    }
    RefreshOverlay();
}

void RBELeaderboardTileScript::ShowFactionLogo(const std::string& symbol) {
    Engine::Image* image = factionIcon ? factionIcon->GetComponent<Engine::Image>() : nullptr;
    if (!image) {
        return;
    }
    if (!symbol.empty()) {
        image->SetSprite(AllianceLogoDataManager::GetSprite(symbol));
    }
    // A logo not packed with the app is fetched on demand into the image.
    if (!image->sprite()) {
        AllianceLogoDataManager::LoadLogoIconFromODL(symbol, image);
    }
}

void RBELeaderboardTileScript::OnClick() {
    // Reads the tile's own copy of the entry, so a click does not depend on the list cell the row
    // was filled from.
    PlayerContextualMenu::Show(mEntry.UserId, mEntry.AllianceID, {}, gameObject());
}

void RBELeaderboardTileScript::RefreshOverlay() {
    UIUtils::SetShown(MySelfGroup, mIsMe);
    // Striping follows the rank, not the position in the list: ranks 1 and 3 get the background,
    // rank 2 does not. Two neighbouring rows with an equal rank therefore look alike.
    UIUtils::SetShown(OddRowBG, mEntry.Rank % 2 == 1);
}

// ---- push and focus -----------------------------------------------------------------------------

void RBEEventDetailsController::Start() {
    UIScreen::Start();
    // The handle is kept, but the routine ends by itself: either the event expires or it finds no
    // event on a tick.
    timerCo = StartRoutine(UpdateEventTimer(), "UpdateEventTimer");
}

Engine::Routine RBEEventDetailsController::PushRoutine(InfoPtr info) {
    // The event is read before info is moved into the base push, and the screen is filled before
    // the push begins, so it does not come in with empty labels. Without info Populate gets null
    // and blanks the title.
    Populate(info ? info->TryGet<std::shared_ptr<RBEEventData>>(INFO_EVENT) : nullptr);
    co_await UIScreen::PushRoutine(std::move(info));
}

void RBEEventDetailsController::Populate(std::shared_ptr<RBEEventData> event) {
    mEvent = std::move(event);
    RBEManager& manager = RBEManager::Instance();
    // Cleared first so that a segment of a previously shown event cannot survive when the new one
    // has no segment data.
    mSegmentEntry = nullptr;
    mPanelMode = RBEPanelMode::Milestone;
    if (mEvent) {
        const std::shared_ptr<RBEUser> record = manager.GetRBEUser(mEvent->ID());
        if (mEvent->SegmentData && !mEvent->SegmentData->SegmentEntries.empty()) {
            // With a record the player's own segment is looked up. Without one the first entry
            // stands in, and the emptiness check above is what makes front() valid. The result is
            // a bare pointer into the event's segment data, not owned here.
            mSegmentEntry = record ? mEvent->SegmentData->GetSegmentEntry(record->Segment)
                                   : mEvent->SegmentData->SegmentEntries.front().get();
        }
        // Clears the list tile's "!" badge.
        manager.ShownEventUpdateRBEStack(mEvent->ID(),
                                         std::to_string(OrvCore::RJUtils::EpochTime(mEvent->EndTime)));
        PopulateHeaderSection();
        PopulateScoringSection();
        PopulateRewardSection();
        LogShownScore();
    }
    // The event names are localisation keys: shown as stored they would read as keys.
    UIUtils::SetText(val_Title, mEvent ? OrvLocalization::Get(mEvent->EventName) : std::string());
}

void RBEEventDetailsController::SetBottomMenuTitle() {
    if (BottomMenuController::HasInstance()) {
        // The strip shows the text as given.
        BottomMenuController::Instance()->SetTitle(OrvLocalization::Get("!!RBE_EVENT_DETAILS"), true, false,
                                                   false, false);
    }
}

void RBEEventDetailsController::PostPush() {
    UIScreen::PostPush();
    SetBottomMenuTitle();
    // Without a push tween to wait for, the score presentation follows the push at once.
    if (!TweenAutomatically || !IntroTween) {
        // PostTween starts the score presentation, so a screen without an intro has to call it
        // here or the presentation would not begin.
        PostTween();
    }
}

void RBEEventDetailsController::OnFocus() {
    // The header is read afresh on each focus, so a faction joined while another screen was on top
    // replaces the join button with rank and score.
    PopulateHeaderSection();
    UIScreen::OnFocus();
    SetBottomMenuTitle();
}

void RBEEventDetailsController::PostTween() {
    // Without a record there is no score to present, and the header stays as Populate left it.
    if (!mEvent || !RBEManager::Instance().GetRBEUser(mEvent->ID())) {
        return;
    }
    if (scoringSection) {
        // The presentation may end after the screen is gone, so the callback holds a Ref and tests
        // it before use.
        Engine::Ref<RBEEventDetailsController> self(this);
        scoringSection->StartPresentation([self] {
            if (self) {
                self->OnPresentationFinished();
            }
        });
    } else {
        // Without a scoring section there is nothing to wait for, but the current record must
        // still become the presented one.
        OnPresentationFinished();
    }
}

// ---- header and scoring -------------------------------------------------------------------------

void RBEEventDetailsController::PopulateHeaderSection() {
    if (!mEvent) {
        return;
    }
    const bool individual = mEvent->EventType == RBEEventType::Individual;
    const std::string factionName = PlayerFactionName();
    if (userOrFactionName) {
        userOrFactionName->SetText(individual ? PlayerName() : factionName);
    }
    // This is the record as last shown to the player, not the newest one. The header thus keeps
    // the old numbers until OnPresentationFinished has saved the new ones.
    const std::shared_ptr<RBEUser> shown = RBEManager::Instance().GetPresentedRBEUser(mEvent->ID());
    // Ranks start at 1, so 0 or a missing record reads as unranked. Likewise a missing record or a
    // score of 0 or less shows "0".
    UIUtils::SetText(val_Rank, shown && shown->Rank > 0 ? OrvLocalization::GetOrdinalNumber(shown->Rank)
                                                        : OrvLocalization::Get("!!PVP_UNRANKED"));
    UIUtils::SetText(val_Score, shown && shown->Score > 0 ? std::to_string(shown->Score) : std::string("0"));
    if (mEvent->EventType == RBEEventType::Faction) {
        UIUtils::SetShown(factionIcon, true);
        // An empty name means the player has no faction and so no score in this event: the join
        // button takes the place of rank and score. The early return keeps the last line from
        // showing the score block again.
        if (factionName.empty()) {
            UIUtils::SetShown(joinFactionButtonObject, true);
            UIUtils::SetShown(mainScoreObject, false);
            return;
        }
        UIUtils::SetShown(joinFactionButtonObject, false);
    } else {
        UIUtils::SetShown(joinFactionButtonObject, false);
        UIUtils::SetShown(factionIcon, false);
    }
    UIUtils::SetShown(mainScoreObject, true);
}

void RBEEventDetailsController::PopulateScoringSection() {
    if (scoringSection && mEvent) {
        scoringSection->PopulateScoringDetail(mEvent->ID());
    }
}

void RBEEventDetailsController::OnPresentationFinished() {
    if (!mEvent) {
        return;
    }
    // Saving comes first because the header and the log both read the presented record, which this
    // call updates. In the other order they would repeat the old score.
    RBEManager::Instance().SaveRBEProgressionToPlayerPref(mEvent->ID());
    PopulateHeaderSection();
    LogShownScore();
}

void RBEEventDetailsController::LogShownScore() {
    // Reads mEvent without a check, so callers must have made sure that an event is set.
    const std::shared_ptr<RBEUser> shown = RBEManager::Instance().GetPresentedRBEUser(mEvent->ID());
    Engine::Journey::Log("rbe details " + mEvent->ID() + " score " + std::to_string(shown ? shown->Score : 0) +
                         " rank " + std::to_string(shown ? shown->Rank : 0));
}

// ---- countdown ----------------------------------------------------------------------------------

Engine::Routine RBEEventDetailsController::UpdateEventTimer() {
    while (mEvent) {
        // The time is worked out from the server clock on each tick, not counted down, so a late
        // tick or a pause does not make it drift.
        const std::int64_t left = RBEEventDataManager::SecondsUntilEventEnd(mEvent.get());
        UIUtils::SetText(val_Timer, left < 1 ? OrvLocalization::Get("!!ENDED")
                                             : PlayerInfoScript::BuildSeasonDaysString(static_cast<int>(left)));
        // The expiry fires on the step from running to ended. With readings 2, 1, 0 the last tick
        // finds lastSecond at 1 and raises the toast. An event that had already ended when the
        // screen opened starts with lastSecond at 0, so it just shows the ended text without toast
        // or pop.
        if ((left <= 0 && lastSecond >= 1) || debugExpire) {
            debugExpire = false;
            // The name is a localisation key: the toast shows the player's text.
            OrvCore::ToastController::ShowSimpleText(Engine::Format(
                OrvLocalization::Get("!!RBE_EVENT_EXPIRED_REWARDS_MAILED"), OrvLocalization::Get(mEvent->EventName)));
            Engine::Journey::Log("rbe toast " + mEvent->ID() + " ended");
            if (UIManager::HasInstance()) {
                UIManager::Instance()->QueuePopToScreen<RBEEventListController>();
            }
            // Ends the countdown so that the toast and the pop are not repeated on later ticks.
            co_return;
        }
        // Stored after the test above, which needs the value of the previous tick.
        lastSecond = static_cast<int>(left);
        co_await Engine::WaitForSeconds{1.0f};
    }
}

// ---- milestones ---------------------------------------------------------------------------------

std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>> RBEEventDetailsController::BuildMilestoneNodes(
    const RBEUser& record, const RBESegmentEntry& segment) {
    std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>> nodes;
    if (!segment.MilestoneReward) {
        return nodes;
    }
    // The rung is matched by address below, so the record and the segment must refer to the same
    // milestone objects; an equal copy would not match.
    const RBEMilestoneEntry* next = record.GetNextClaimable();
    bool reachedNext = false;
    bool allClaimed = true;
    int index = 0;
    for (const auto& rung : segment.MilestoneReward->MilestoneEntries) {
        // Example with rungs at 100, 200 and 300, a score of 250 and 200 next to claim. The first
        // rung lies before the mark and is claimed. The second is the mark, so it is not claimed,
        // and 250 reaches it: claimable. The third comes after the mark and 250 falls short of
        // 300, so it is neither.
        const bool mark = rung.get() == next || next == nullptr;
        auto node = std::make_shared<MilestoneRewardTrackNodeData>();
        node->milestoneIndex = index++;
        node->isRBE = true;
        // A node carries one reward, the rung's first, or null when the rung has none.
        node->rewardEntry = rung->RewardEntries.empty() ? nullptr : rung->RewardEntries.front();
        node->pointValue = rung->MilestonePoint;
        node->isClaimed = allClaimed && !mark;
        // Carries the result on to the next rung: after the first unclaimed one no later rung can
        // count as claimed. The loop therefore relies on the rungs being in ladder order.
        allClaimed = node->isClaimed;
        reachedNext = reachedNext || mark;
        node->isClaimable = reachedNext && record.Score >= rung->MilestonePoint;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void RBEEventDetailsController::PlayClaimTweens() {
    if (!shiftFameBGTween) {
        return;
    }
    // The track is rebuilt after the tween, so the claimed rung does not change under the running
    // animation.
    UITweenController::PlayThen(shiftFameBGTween.Get(), this, [this] { PopulateRewardSection(); });
}

void RBEEventDetailsController::PopulateRewardSection() {
    std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>> nodes;
    int score = 0;
    // The current record is used here, not the presented one, so the track can already show a
    // score the header has yet to present.
    const std::shared_ptr<RBEUser> record = mEvent ? RBEManager::Instance().GetRBEUser(mEvent->ID()) : nullptr;
    if (record) {
        score = record->Score;
        // Without a segment of the player's the track stays empty.
        if (mPanelMode == RBEPanelMode::Milestone && mSegmentEntry) {
            nodes = BuildMilestoneNodes(*record, *mSegmentEntry);
        }
    }
    if (milestoneRewardTrack) {
        // Called with an empty list too, so that a track filled earlier is handed the new state
        // when there is no record or segment.
        milestoneRewardTrack->Populate(std::move(nodes), score);
    }
}

Engine::Routine RBEEventDetailsController::RepopulateAfter(float seconds) {
    // The Routine belongs to the screen that starts it, as RepopulateAfter uses the screen's
    // members after the wait.
    co_await Engine::WaitForSeconds{seconds};
    PopulateRewardSection();
}

void RBEEventDetailsController::OnClickClaim() {
    const std::shared_ptr<RBEUser> record = mEvent ? RBEManager::Instance().GetRBEUser(mEvent->ID()) : nullptr;
    if (!record) {
        return;
    }
    Engine::Ref<RBEEventDetailsController> self(this);
    // The claim is answered later, when the screen may have closed: the save goes through the
    // manager either way, and the rebuild needs the screen. The track follows half a second after
    // the reply.
    record->OnClickClaim([self](bool, const Engine::Json::Object*) {
        RBEManager::Instance().SaveRBEProgressionToPlayerPref("");
        if (self) {
            self->StartRoutine(self->RepopulateAfter(0.5f), "RepopulateAfterClaim");
        }
    });
}

// ---- tabs ---------------------------------------------------------------------------------------

void RBEEventDetailsController::SwitchTab(bool toLeaderboard) {
    Engine::Ref<RBEEventDetailsController> self(this);
    // The pages are exchanged when the first tween has finished, and the second one then plays
    // over the new page. Swapping earlier would let the change be seen.
    UITweenController::PlayThen(SwitchTabStartTween.Get(), this, [self, toLeaderboard] {
        UIUtils::SetShown(self->milestonesRoot, !toLeaderboard);
        UIUtils::SetShown(self->leaderboardRoot, toLeaderboard);
        if (self->SwitchTabFinishTween) {
            self->SwitchTabFinishTween->Play(true);
        }
    });
}

void RBEEventDetailsController::OnClickMilestonesTab() {
    if (isMilestonesOpen) {
        return;
    }
    isMilestonesOpen = true;
    // Cleared so that the next click on the leaderboard tab passes its guard and fetches the board
    // again.
    isLeaderboardOpen = false;
    SwitchTab(false);
}

void RBEEventDetailsController::OnClickLeaderboardTab() {
    if (isLeaderboardOpen || !mEvent) {
        return;
    }
    Engine::Debug::Log("getting leaderboard for RBE event " + mEvent->ID());
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    // The session is dereferenced for the request below, so it has to be checked before the
    // operation is built. On this path the flags are untouched and the current tab stays open.
    if (!manager || !manager->session || !bus) {
        Engine::Debug::LogError("no session to fetch the event leaderboard with");
        return;
    }
    Engine::Ref<RBEEventDetailsController> self(this);
    auto op = Multiplayer::Multiplayer::GetRulesBasedEventLeaderboard(
        *manager->session, mEvent->ID(), [self](bool success, const Engine::Json::Object* data) {
            if (self) {
                self->OnClickLeaderboardCallback(success, data);
            }
        });
    // The block is set up before the request is sent, so the reply cannot come in ahead of it. The
    // tab does not change here: that happens in OnClickLeaderboardCallback.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENT_LEADERBOARD, nullptr, op);
    op->Execute();
}

void RBEEventDetailsController::OnClickLeaderboardCallback(bool, const Engine::Json::Object*) {
    // The rows come from the manager's last leaderboard, not from the callback's arguments. The
    // list is filled before the tab switch, so the page appears with its rows in place.
    PopulateLeaderboard();
    isMilestonesOpen = false;
    isLeaderboardOpen = true;
    SwitchTab(true);
}

// ---- leaderboard --------------------------------------------------------------------------------

// By user id first: names are not unique, and a same-named player's row marked and centred as the
// player's would be plainly wrong. A row without an id falls back to the player's name.
bool RBEEventDetailsController::IsPlayerRow(const RBEEntry& row) {
    const std::string id = PlayerId();
    // Once both ids are known they decide alone: a row with another id is refused even if its name
    // equals the player's.
    if (!row.UserId.empty() && !id.empty()) {
        return row.UserId == id;
    }
    const std::string name = PlayerName();
    return !name.empty() && row.UserName == name;
}

void RBEEventDetailsController::PopulateLeaderboard() {
    mEntryCellList.clear();
    // Dropped along with the cells, so a focus routine left from an earlier board finds no tile
    // and centres nothing.
    mFocusedTile.reset();
    for (const RBEEntry& row : RBEManager::Instance().lastRBELeaderboard.LeaderboardEntries) {
        auto cell = std::make_shared<RBELeaderboardTileCell>();
        cell->Entry = row;
        Engine::Ref<RBEEventDetailsController> self(this);
        // Runs when the list binds a view to the cell, which can be long after this loop, hence
        // the Ref and its test.
        cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data, Engine::GameObject* obj) {
            if (self) {
                self->PopulateLeaderboardEntryTile(view, data, obj);
            }
        };
        if (IsPlayerRow(row)) {
            // The cell is shared with the list, not copied, because CenteringCell is given this
            // very object. If several rows match, the last one is kept.
            mFocusedTile = cell;
        }
        mEntryCellList.push_back(std::move(cell));
    }
    if (!lbScrollers) {
        return;
    }
    const bool individual = !mEvent || mEvent->EventType == RBEEventType::Individual;
    ScrollerTileCellView* prefab = individual ? lbTilePlayerPrefab.Get() : lbTileFactionPrefab.Get();
    if (prefab) {
        // Prefab and tile size are set before the data, so the rows are laid out for the right
        // form. The size comes from the prefab's LayoutElement, which BuildRow must therefore fill
        // in.
        lbScrollers->SetCellViewPrefab(prefab->gameObject());
        if (auto* layout = prefab->gameObject()->GetComponent<Engine::LayoutElement>()) {
            lbScrollers->SetTileSize(layout->preferredWidth(), layout->preferredHeight());
        }
    }
    ScrollerController::Records records(mEntryCellList.begin(), mEntryCellList.end());
    lbScrollers->SetData(std::move(records));
    lbScrollers->Reset();
    if (mFocusedTile) {
        // A second visit may come while the earlier focus is still waiting; stopping it leaves one
        // routine to move the list.
        StopRoutine(focusCo);
        focusCo = StartRoutine(FocusRoutine(), "FocusRoutine");
    }
}

Engine::Routine RBEEventDetailsController::FocusRoutine() {
    // Centring waits until the intro has come to rest, then a little longer before the list is
    // moved.
    while (IntroTween && IntroTween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{0.2f};
    // Checked after the waits, since the board may have been repopulated without a row of the
    // player's meanwhile.
    if (mFocusedTile && lbScrollers) {
        lbScrollers->CenteringCell(mFocusedTile.get());
    }
}

void RBEEventDetailsController::PopulateLeaderboardEntryTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                             Engine::GameObject* obj) {
    // The list hands over its base type, so the cast confirms the cell kind; a foreign cell or an
    // object without the row script is skipped.
    auto* cell = dynamic_cast<RBELeaderboardTileCell*>(data);
    auto* row = obj ? obj->GetComponent<RBELeaderboardTileScript>() : nullptr;
    if (!cell || !row) {
        return;
    }
    row->Populate(mEvent.get(), cell->Entry, IsPlayerRow(cell->Entry));
}

// ---- other controls -----------------------------------------------------------------------------

void RBEEventDetailsController::OnClickLeaderBoardRewards() {
    const std::shared_ptr<RBEUser> record = mEvent ? RBEManager::Instance().GetRBEUser(mEvent->ID()) : nullptr;
    // The rewards depend on the segment, which is known from the player's record; without one the
    // button does nothing.
    if (record) {
        RBERewardsController::RaiseRBELeaderboardRewards(mEvent.get(), record->Segment);
    }
}

void RBEEventDetailsController::OnClickViewAllRewards() {
    // Every rung of the player's segment, in the milestone tiles of the rewards list.
    const std::shared_ptr<RBEUser> record = mEvent ? RBEManager::Instance().GetRBEUser(mEvent->ID()) : nullptr;
    if (record) {
        RBERewardsController::RaiseRBEMilestoneRewards(mEvent.get(), record->Segment);
    }
}

void RBEEventDetailsController::OnClickJoinFaction() {
    // Tested before the name, so a player whose faction menu is still locked is not asked for a
    // name first.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Alliance)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Alliance);
        }
        return;
    }
    const QFPlayerData* profile = Profile();
    if (profile && !profile->MultiplayerPlayerName.empty()) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->OnClickAllianceMenu();
        }
        return;
    }
    Engine::Ref<RBEEventDetailsController> self(this);
    // Joining needs a multiplayer name. After the entry this handler runs again from the top, and
    // with the name now set it goes on to the faction menu.
    TutorialHooks::ShowNameEntry(true, "", [self] {
        if (self) {
            self->OnClickJoinFaction();
        }
    });
}

void RBEEventDetailsController::OnClickInfo() {
    if (UIToolTipController::HasInstance()) {
        // The tip is anchored to toolTipRoot, which the template sets to the info button itself.
        UIToolTipController::Instance()->Show(toolTipRoot.Get(), toolTipConfig,
                                              OrvLocalization::Get("!!RBE_SCORING_DESC"));
    }
}
