// The PVP boards as the leaderboard screen and the hub's leaderboard tab show them: the rows with
// their rank marks and point icons, the board buttons, the board's hide and show, the glide to the
// player's row, and the screen's league title, bottom bar, season countdown and tab bar (the
// tournament's boards, then the feud's boards of factions and members).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPRequests.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatScreen.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::OrvLocalization;
using PVPRequests::Blocking;
using PVPRequests::LiveSession;

// A label that the scene leaves unset is skipped, so callers need no check of their own.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Used for the journey log in Show alone. The feud types would fall to "Global", but their boards
// go through ShowFeud, which does not log this name.
const char* BoardName(LeaderboardType type) {
    switch (type) {
    case LeaderboardType::User:
        return "FindMe";
    case LeaderboardType::Faction:
        return "Faction";
    default:
        return "Global";
    }
}

// Names the tile mode for the journey log. Show sets the mode to Leaderboard for each tournament
// board, so those are logged as "Global" here whichever board it is.
const char* ModeName(LeaderboardTileMode mode) {
    switch (mode) {
    case LeaderboardTileMode::TopPlayers:
        return "TopPlayers";
    case LeaderboardTileMode::FeudFaction:
        return "FeudFaction";
    case LeaderboardTileMode::FeudMember:
        return "FeudMember";
    default:
        return "Global";
    }
}

// The player as the boards name them.
std::string MyPlayerId() {
    // The saved player data comes first; the alliance manager's ID stands in while there is no
    // such data. FeudBoard compares the result with the member IDs.
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return PlayerInfoScript::Instance()->SaveData.PlayerData->ID;
    }
    return AllianceManager::LocalPlayerId();
}

void DefaultBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

} // namespace

// ---- board rows -------------------------------------------------------------------------------------

void PVPLeaderboardTileScript::Populate(const QFLeaderboardEntry& row, bool isPlayer,
                                        LeaderboardTileMode mode) {
    // The row is copied because RefreshOverlay and a later click read it from the tile. Entry and
    // mIsMyself must be set before RefreshOverlay runs, or the tile would be painted with the
    // colours of the row it held before.
    Entry = row;
    mIsMyself = isPlayer;
    TileMode = mode;
    SetText(Rank, std::to_string(row.rank));
    SetText(PlayerName, row.playername);
    // A missing faction name and an empty one are treated alike: the label is hidden.
    const std::string faction = row.alliancename.value_or("");
    SetText(UserAlliance, faction);
    UIUtils::SetShown(UserAlliance, !faction.empty());
    SetText(RankPoint, std::to_string(row.rankpoint));
    // All three rank marks are switched off on each populate, so none stays on from an earlier use
    // of the tile.
    UIUtils::SetShown(RankUpObject, false);
    UIUtils::SetShown(RankDownObject, false);
    UIUtils::SetShown(RankEvenObject, false);
    RefreshOverlay();
    switch (mode) {
    case LeaderboardTileMode::Leaderboard:
        UIUtils::SetShown(PointIconFameScore, true);
        UIUtils::SetShown(PointIconFeudScore, false);
        break;
    case LeaderboardTileMode::FeudFaction:
    case LeaderboardTileMode::FeudMember:
        UIUtils::SetShown(PointIconFameScore, false);
        UIUtils::SetShown(PointIconFeudScore, true);
        break;
    case LeaderboardTileMode::TopPlayers:
        break; // the icons stay as they are
    }
    if (isPlayer) {
        Engine::Journey::Log("pvp leaderboard me " + std::to_string(row.rank) + " faction " +
                             (faction.empty() ? std::string("-") : faction));
    }
}

// The player's own row takes the highlight colour on rank, name and faction, while other rows get
// each label's own colour back. The stripe follows the rank and not the position in the list: rank
// 3 shows the odd background, rank 4 hides it, and two rows sharing a rank look the same.
void PVPLeaderboardTileScript::RefreshOverlay() {
    UIUtils::SetShown(YouMark, mIsMyself);
    const auto paint = [this](Engine::Ref<Engine::TextLabel>& label, const Engine::Color& own) {
        if (label) {
            label->SetColor(mIsMyself ? highlightTextColor : own);
        }
    };
    paint(Rank, rankColorTextColor);
    paint(PlayerName, nameColorTextColor);
    paint(UserAlliance, allianceNameColorTextColor);
    UIUtils::SetShown(OddRowBG, Entry.rank % 2 != 0);
}

// The IDs are those of the shown row, so on the faction board the alliance ID is the one ShownRow
// put in.
void PVPLeaderboardTileScript::OnClick() {
    PlayerContextualMenu::Show(Entry.playerId, Entry.allianceId, {}, gameObject());
}

// ---- the list ---------------------------------------------------------------------------------------

void PVPLeaderboardList::Awake() {
    // The callback holds a Ref and tests it, so a board raised after the list has gone is ignored.
    Engine::Ref<PVPLeaderboardList> self(this);
    // Every board the bus raises is shown, also one the other view or the hub asked for; only
    // the feud's boards, which the bus never raises, keep their list until the player leaves them.
    token_ = PVPHubController::onProcessLeaderboard.Subscribe(
        [self](LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board) {
            if (self && !self->feudShown_) {
                self->Show(type, board);
            }
        });
}

void PVPLeaderboardList::Start() {
    // The drag forwarder sits on the scroller's object and may be absent. It is kept in a Ref so
    // that OnDestroy can tell whether it still exists.
    dragStart_.Reset(Scrollers ? Scrollers->GetComponent<AuxBeginDrag>() : nullptr);
    if (AuxBeginDrag* forwarder = dragStart_.Get()) {
        Engine::Ref<PVPLeaderboardList> self(this);
        dragToken_ = forwarder->onBeginDrag.Subscribe([self](Engine::PointerEventData&) {
            if (self) {
                self->OnBeginDrag();
            }
        });
    }
}

// The board event belongs to no scene object and is always unsubscribed. The drag forwarder may
// have been destroyed before the list, hence the test.
void PVPLeaderboardList::OnDestroy() {
    PVPHubController::onProcessLeaderboard.Unsubscribe(token_);
    if (AuxBeginDrag* forwarder = dragStart_.Get()) {
        forwarder->onBeginDrag.Unsubscribe(dragToken_);
    }
}

// Only sends the question; the answer comes back through the hub's board event to Show. Without a
// live session nothing is sent and the feud flag keeps its value.
void PVPLeaderboardList::Request(LeaderboardType type) {
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    // The type is kept when the board arrives; the feud board gives way to the answer.
    feudShown_ = false;
    std::shared_ptr<OrvCore::RJServerOp> op;
    // The awaited message must match the operation, so each case sets both together. The initial
    // value serves the default case, which asks for the global board.
    KQMPMessageType awaited = KQMPMessageType::GLOBAL_LEADERBOARD;
    switch (type) {
    case LeaderboardType::User:
        op = Multiplayer::Multiplayer::GetUserLeaderboard(*session, nullptr);
        awaited = KQMPMessageType::USER_LEADERBOARD;
        break;
    case LeaderboardType::Faction:
        op = Multiplayer::Multiplayer::GetFactionLeaderboard(*session, nullptr);
        awaited = KQMPMessageType::FACTION_LEADERBOARD;
        break;
    default:
        op = Multiplayer::Multiplayer::GetGlobalLeaderboard(*session, nullptr);
        break;
    }
    Blocking(op, awaited);
}

// Asks again even when the global board is already up, unlike OnClickTop. The tournament tab
// relies on this call to replace a feud board.
void PVPLeaderboardList::OnClickGlobal() {
    StopMoveScrollTo();
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    Engine::Ref<PVPLeaderboardList> self(this);
    // The request goes out only after the hide has finished, so the old rows are not swapped while
    // still in view. The Ref test covers a list destroyed during the tween.
    BoardHide([self] {
        if (self) {
            self->Request(LeaderboardType::Global);
        }
    });
}

void PVPLeaderboardList::OnClickFindMe() {
    StopMoveScrollTo();
    // The player's board is not asked for twice. Board is tested too, so the click still works
    // when no board has arrived yet. A running glide has been stopped by then in either case.
    if (Shown == LeaderboardType::User && Board) {
        return;
    }
    Engine::Ref<PVPLeaderboardList> self(this);
    BoardHide([self] {
        if (self) {
            self->Request(LeaderboardType::User);
        }
    });
}

void PVPLeaderboardList::OnClickTop() {
    StopMoveScrollTo();
    // The global board is the top players' board: nothing to ask.
    if (Shown == LeaderboardType::Global) {
        return;
    }
    Engine::Ref<PVPLeaderboardList> self(this);
    BoardHide([self] {
        if (self) {
            self->Request(LeaderboardType::Global);
        }
    });
}

void PVPLeaderboardList::OnClickFaction() {
    // Tested before the sound and the hide, so a player without a faction keeps the current board
    // on display.
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    if (!faction || !faction->hasRealAllianceName()) {
        // The faction board needs a faction: the faction menu offers to join one.
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->OnClickAllianceMenu();
        }
        return;
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    StopMoveScrollTo();
    Engine::Ref<PVPLeaderboardList> self(this);
    BoardHide([self] {
        if (self) {
            self->Request(LeaderboardType::Faction);
        }
    });
}

void PVPLeaderboardList::OnClickPrizes() {
    PVPHubController::Instance().OnClickLeaderboardReward(false);
}

// Works on a copy, so Board keeps what the server sent. On the faction board each row takes the
// player's own faction ID, or an empty one without a faction. It reads Shown, which therefore has
// to be set before DrawRows.
QFLeaderboardEntry PVPLeaderboardList::ShownRow(const QFLeaderboardEntry& row) const {
    QFLeaderboardEntry shown = row;
    if (Shown == LeaderboardType::Faction) {
        const auto& faction = AllianceManager::Instance().PlayerAlliance;
        shown.allianceId = faction ? faction->ID : std::string();
    }
    return shown;
}

// Turns the feud manager's current lists into an ordinary board, so feud rows go through the same
// DrawRows as tournament rows. Nothing is requested here: the board is as fresh as those lists,
// and empty lists give an empty board. Types other than FeudMember give the faction board.
std::shared_ptr<QFLeaderboard> PVPLeaderboardList::FeudBoard(LeaderboardType type) {
    auto board = std::make_shared<QFLeaderboard>();
    const FactionFeudManager& feud = FactionFeudManager::Instance();
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    const bool inFaction = faction && faction->hasRealAllianceName();
    if (type == LeaderboardType::FeudMember) {
        const std::string me = MyPlayerId();
        for (const FactionFeudLeaderboardMemberEntryData& member : feud.curFactionFeudMemberLeaderBoard) {
            QFLeaderboardEntry row;
            row.rank = member.rank;
            row.playername = member.name;
            row.rankpoint = member.score;
            row.playerId = member.id;
            // The member list carries no faction of its own, so each member row is given the
            // player's faction.
            if (inFaction) {
                row.alliancename = faction->Name;
                row.allianceId = faction->ID;
            }
            // An empty player ID must not match a member with an empty ID, which would mark the
            // wrong row as the player's.
            if (!me.empty() && member.id == me) {
                board->myrank = member.rank;
            }
            board->leaderboard.push_back(std::move(row));
        }
        return board;
    }
    for (const FactionFeudLeaderboardEntryData& entry : feud.curFactionFeudLeaderBoard) {
        QFLeaderboardEntry row;
        row.rank = entry.rank;
        row.playername = entry.name;
        row.rankpoint = entry.score;
        // Faction rows are matched by name, and only for a player in a real faction. When no row
        // matches, myrank keeps its initial value.
        if (inFaction && entry.name == faction->Name) {
            board->myrank = entry.rank;
        }
        board->leaderboard.push_back(std::move(row));
    }
    return board;
}

// Gives the scroll offset that leaves two and a half cells above the player's row. With cells 100
// high, index 10 gives 1000 - 250 = 750, while index 2 gives 200 - 250, which is raised to 0. The
// index counts and not the rank, since a board around the player need not start at rank 1. No
// rank, no rows or no matching row gives the top.
float PVPLeaderboardList::ScrollTo(const QFLeaderboard& board, float cellHeight) {
    if (board.myrank < 1 || board.leaderboard.empty()) {
        return 0;
    }
    for (std::size_t i = 0; i < board.leaderboard.size(); ++i) {
        if (board.leaderboard[i].rank == board.myrank) {
            return std::max(0.0f, float(i) * cellHeight - 2.5f * cellHeight);
        }
    }
    return 0;
}

// Board, Shown and TileMode must be set before this call: ShownRow reads Shown, and the tiles read
// TileMode when they are filled. The cells are rebuilt from nothing each time.
void PVPLeaderboardList::DrawRows(const char* modeName) {
    // The player's row is every row at the board's rank for the player (none below rank 1).
    const int myrank = Board ? Board->myrank : 0;
    mEntryCellList.clear();
    Engine::Ref<PVPLeaderboardList> self(this);
    if (Board) {
        for (const QFLeaderboardEntry& row : Board->leaderboard) {
            auto cell = std::make_shared<PVPLeaderboardTileCell>();
            cell->Entry = ShownRow(row);
            cell->isMyself = myrank >= 1 && row.rank == myrank;
            // Each cell brings the callback that fills its tile. It holds a Ref to the list, as
            // the call can come after the list has gone.
            cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data,
                                                Engine::GameObject* obj) {
                if (self) {
                    self->PopulateLeaderboardEntryTile(view, data, obj);
                }
            };
            mEntryCellList.push_back(std::move(cell));
        }
    }
    // Runs for a missing board as well: the empty record list then clears the rows of the board
    // before.
    if (Scrollers) {
        Scrollers->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        Scrollers->Reset();
    }
    UIUtils::SetShown(EmptyListObject, !Board || Board->leaderboard.empty());
    Engine::Journey::Log(std::string("pvp leaderboard mode ") + modeName + " rows " +
                         std::to_string(Board ? Board->leaderboard.size() : 0));
}

// A cell of another type, a null one or an object without the tile script is left unfilled. The
// tile mode comes from the list at this moment and is not stored in the cell.
void PVPLeaderboardList::PopulateLeaderboardEntryTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                      Engine::GameObject* obj) {
    auto* cell = dynamic_cast<PVPLeaderboardTileCell*>(data);
    auto* tile = obj ? obj->GetComponent<PVPLeaderboardTileScript>() : nullptr;
    if (cell && tile) {
        tile->Populate(cell->Entry, cell->isMyself, TileMode);
    }
}

float PVPLeaderboardList::ScrollPosition() const {
    return Scrollers ? Scrollers->GetScrollerPos() : 0.0f;
}

void PVPLeaderboardList::SetScrollPosition(float position) {
    if (Scrollers) {
        Scrollers->SetScrollerPos(position);
    }
}

// Without a scroller the height is 0, which makes ScrollTo answer 0, the top of the list.
float PVPLeaderboardList::CellHeight(int dataIndex) const {
    if (!Scrollers || !Scrollers->myScroller) {
        return 0;
    }
    return Scrollers->GetCellViewHeight(*Scrollers->myScroller, dataIndex);
}

// Takes a tournament board, which may be null and then shows as unranked with no rows. A glide
// still running must stop first, or it would go on moving the new rows towards the old target.
void PVPLeaderboardList::Show(LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board) {
    StopMoveScrollTo();
    Board = board;
    Shown = type;
    feudShown_ = false;
    // The tournament's boards show their rows as leaderboard rows, the top players' too.
    TileMode = LeaderboardTileMode::Leaderboard;
    // Called after Board is set, because the screen's OnBoard reads the player's league from it.
    if (onBoardShown) {
        onBoardShown(type);
    }
    // With rewardsOnGlobalOnly unset the rewards button shows on each tournament board, otherwise
    // on the global one alone.
    UIUtils::SetShown(RewardsButtonRoot, !rewardsOnGlobalOnly || type == LeaderboardType::Global);
    // A new board starts at its top (the list's reset); the board around the player glides to
    // the player's row.
    SetText(MyRankText, board && board->myrank > 0 ? OrvLocalization::GetOrdinalNumber(board->myrank)
                                                   : OrvLocalization::Get("!!PVP_UNRANKED"));
    Engine::Journey::Log(std::string("pvp leaderboard ") + BoardName(type) + " rows " +
                         std::to_string(board ? board->leaderboard.size() : 0) + " myrank " +
                         std::to_string(board ? board->myrank : 0));
    DrawRows(ModeName(TileMode));
    // Only the board around the player glides to the player's row; the others stay at the top.
    BoardShow(type == LeaderboardType::User);
}

// The feud's counterpart of Show. It does not call onBoardShown, so the screen's title, board
// buttons and season countdown are left to OnShowFeudTab.
void PVPLeaderboardList::ShowFeud(LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board) {
    StopMoveScrollTo();
    Board = board;
    Shown = type;
    // While this is set, the subscriber in Awake drops tournament boards, so a late answer cannot
    // replace the feud rows. The next Request clears it.
    feudShown_ = true;
    TileMode = type == LeaderboardType::FeudFaction ? LeaderboardTileMode::FeudFaction
                                                    : LeaderboardTileMode::FeudMember;
    SetText(MyRankText, board && board->myrank > 0 ? OrvLocalization::GetOrdinalNumber(board->myrank)
                                                   : OrvLocalization::Get("!!PVP_UNRANKED"));
    DrawRows(ModeName(TileMode));
    BoardShow(false);
}

// Runs the continuation after the hide tween, or at once when the view has no such tween, so the
// request that follows is made in both setups.
void PVPLeaderboardList::BoardHide(std::function<void()> then) {
    if (!boardHideTween) {
        if (then) {
            then();
        }
        return;
    }
    UITweenController::PlayThen(boardHideTween.Get(), this, std::move(then));
}

// The glide waits for the show tween to end; without a tween it starts straight away.
void PVPLeaderboardList::BoardShow(bool moveToPlayerAfter) {
    Engine::Ref<PVPLeaderboardList> self(this);
    auto after = [self, moveToPlayerAfter] {
        if (self && moveToPlayerAfter) {
            self->MoveScrollToPlayer();
        }
    };
    if (boardShowTween) {
        UITweenController::PlayThen(boardShowTween.Get(), this, after);
    } else {
        after();
    }
}

// Uses the first row at the player's rank. A board that does not hold that rank stays where it is.
void PVPLeaderboardList::MoveScrollToPlayer() {
    if (!Board || Board->myrank < 1) {
        return;
    }
    for (std::size_t i = 0; i < Board->leaderboard.size(); ++i) {
        if (Board->leaderboard[i].rank == Board->myrank) {
            Engine::Journey::Log("pvp leaderboard glide " + std::to_string(i));
            MoveScrollTo(ScrollTo(*Board, CellHeight(int(i))));
            return;
        }
    }
}

// The start is read after the old glide has stopped, so a new one carries on from the place
// reached.
void PVPLeaderboardList::MoveScrollTo(float destY) {
    StopMoveScrollTo();
    const float start = ScrollPosition();
    // Without a curve or a positive speed the list jumps. This also keeps the routine from a null
    // curve and a division by zero.
    if (!scrollMoveCurve || scrollMoveSpeed <= 0) {
        SetScrollPosition(destY);
        return;
    }
    mMoveScrollToRout = StartRoutine(MoveScrollToRoutine(start, destY), "MoveScrollTo");
}

// The speed is in scroll units a second, so the time grows with the distance: 600 units at a speed
// of 1200 take 0.5 seconds. A distance of 0 gives a duration of 0, and the loop with its division
// is passed over.
Engine::Routine PVPLeaderboardList::MoveScrollToRoutine(float start, float destY) {
    const float duration = std::fabs(destY - start) / scrollMoveSpeed;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        // The last frame usually overshoots: 0.52 seconds of 0.5 would read the curve at 1.04, so
        // it is held at 1.
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        SetScrollPosition(start + (destY - start) * scrollMoveCurve->Evaluate(t));
        co_await Engine::NextFrame{};
    }
    // Lands exactly on the target even when the curve does not end at 1.
    SetScrollPosition(destY);
    mMoveScrollToRout = {};
}

// Leaves the list at the place reached and does nothing when no glide runs. The board clicks and
// both show methods call it first.
void PVPLeaderboardList::StopMoveScrollTo() {
    if (mMoveScrollToRout) {
        StopRoutine(mMoveScrollToRout);
    }
    mMoveScrollToRout = {};
}

// ---- the leaderboard screen -------------------------------------------------------------------------

std::string PVPLeaderboardController::SeasonText(int secondsLeft, const char* prefixKey) {
    std::string text = OrvLocalization::Get(prefixKey);
    // Once the time is up, or for a negative value, only the prefix is shown, without a countdown.
    if (secondsLeft < 1) {
        return text;
    }
    // The language sheets trim their entries, so the space before the countdown is ours to add.
    if (!text.empty() && text.back() != ' ') {
        text += ' ';
    }
    return text + PlayerInfoScript::BuildSeasonDaysString(secondsLeft);
}

// The tab bar asks this screen whether a tab may open, and the list reports each tournament board
// to OnBoard. The hook has to be in place before the first board arrives, or the title and
// countdown would miss it.
void PVPLeaderboardController::Setup() {
    if (tabManager) {
        tabManager->SetDataProvider(this);
    }
    if (list) {
        Engine::Ref<PVPLeaderboardController> self(this);
        list->onBoardShown = [self](LeaderboardType type) {
            if (self) {
                self->OnBoard(type);
            }
        };
    }
}

// Puts the screen back into its first state before the base class pushes it, since it may still
// hold the tab, bars and tweens of an earlier visit.
Engine::Routine PVPLeaderboardController::PushRoutine(InfoPtr info) {
    DefaultBackground();
    UIUtils::SetShown(LeagueTitleObject, false);
    UIUtils::SetShown(BottomMenuObject, false);
    UIUtils::SetShown(FeudMenuObject, false);
    // Set before the tab bar is switched: should that switch lead to OnShowTournamentTab, it
    // returns at once and asks for no board. PostPush asks for the first one.
    mShownTab = Tab::Tournament;
    if (tabManager) {
        tabManager->switchTabButtons(int(Tab::Tournament), true, true);
    }
    // A deep link arrives under the wait indicator's dark panel; the input lock stays with it.
    if (info && info->TryGet<bool>(PVPHubPanel::INFO_DEEP_LINK_JUMP) && KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
    }
    // These flags must agree with the objects hidden above. Left true, ShowTitle and ShowBottom
    // would take their bars as visible and never switch them on.
    mIsTopShown = false;
    mIsBottomShown = false;
    // The list's show tween is rewound with the two bars' tweens. An empty reference takes its
    // place when there is no list, and the loop skips it.
    for (const auto& tween :
         {topShowTween, bottomShowTween, list ? list->boardShowTween : Engine::Ref<UITweenController>()}) {
        if (tween) {
            tween->ResetToBeginning();
        }
    }
    if (leagueTile) {
        leagueTile->ResetToHidden();
    }
    co_await Engine::NextFrame{};
    co_await UIScreen::PushRoutine(std::move(info));
}

// Stops the glide and the countdown before the screen leaves; the countdown routine sees the flag
// when it next wakes.
Engine::Routine PVPLeaderboardController::PopRoutine() {
    if (list) {
        list->StopMoveScrollTo();
    }
    mSeasonTimerOn = false;
    co_await Engine::NextFrame{};
    co_await UIScreen::PopRoutine();
}

void PVPLeaderboardController::SetTopBars() const {
    // Gems, the campaign's and the tournament's energy, and coins.
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(false, false, true, true, true, false, false, false, false,
                                                       "", true);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvLocalization::Get("!!NAV_TITLE_LEADERBOARD"), true,
                                                   true, false, false);
    }
}

void PVPLeaderboardController::PostPush() {
    UIScreen::PostPush();
    SetTopBars();
    // The first board is asked for once the screen is in place.
    if (list) {
        list->Request(LeaderboardType::Global);
    }
}

// The background, top bar and bottom title are shared with other screens, so they are set anew
// each time this one gets the focus.
void PVPLeaderboardController::OnFocus() {
    UIScreen::OnFocus();
    DefaultBackground();
    SetTopBars();
}

// The click goes through the tab bar so that its buttons follow; without a bar the tab's handler
// is called directly.
void PVPLeaderboardController::OnClickTournamentTab() {
    if (tabManager) {
        tabManager->ClickTab(int(Tab::Tournament));
    } else {
        OnShowTournamentTab();
    }
}

void PVPLeaderboardController::OnClickFeudTab() {
    if (tabManager) {
        tabManager->ClickTab(int(Tab::Feud));
    } else {
        OnShowFeudTab();
    }
}

void PVPLeaderboardController::OnShowTournamentTab() {
    // A click on the open tab does nothing, which saves a needless hide and request.
    if (mShownTab == Tab::Tournament) {
        return;
    }
    mShownTab = Tab::Tournament;
    Engine::Journey::Log("pvp leaderboard tab Tournament");
    // The feud buttons go at once. The board buttons return through OnBoard when the global board
    // arrives.
    UIUtils::SetShown(FeudMenuObject, false);
    if (list) {
        list->OnClickGlobal();
    }
}

void PVPLeaderboardController::OnShowFeudTab() {
    if (mShownTab == Tab::Feud) {
        return;
    }
    mShownTab = Tab::Feud;
    Engine::Journey::Log("pvp leaderboard tab Feud");
    HideTitle();
    // The feud's buttons stand where the board buttons stand: those go at once.
    UIUtils::SetShown(BottomMenuObject, false);
    // HideBottom is not used here, so the flag is cleared by hand. Otherwise ShowBottom would
    // later take the bar as still visible and leave it hidden.
    mIsBottomShown = false;
    UIUtils::SetShown(FeudMenuObject, true);
    OnClickFeudFactions();
}

// The board is built anew at each click from lists already held, so it is shown directly, with no
// hide tween and no request.
void PVPLeaderboardController::OnClickFeudFactions() {
    if (list) {
        list->ShowFeud(LeaderboardType::FeudFaction, PVPLeaderboardList::FeudBoard(LeaderboardType::FeudFaction));
    }
}

void PVPLeaderboardController::OnClickFeudMembers() {
    if (list) {
        list->ShowFeud(LeaderboardType::FeudMember, PVPLeaderboardList::FeudBoard(LeaderboardType::FeudMember));
    }
}

void PVPLeaderboardController::OnDisable() {
    // The countdown ends at its next tick; the next board starts it again.
    mSeasonTimerOn = false;
    UIScreen::OnDisable();
}

void PVPLeaderboardController::OnBoard(LeaderboardType type) {
    // The title shows the league of the player's row on each board.
    const QFLeaderboard* board = list ? list->Board.get() : nullptr;
    // This ID is looked up when there is no board or the board has no row for the player.
    std::string leagueId = "Unranked";
    if (const QFLeaderboardEntry* mine = board ? board->MyRow() : nullptr) {
        leagueId = mine->currentleague;
    }
    if (leagueTile) {
        leagueTile->Populate(PVPLeaderboardDataManager::Find(leagueId), false);
        leagueTile->LeaderboardButtonSetVisible(false);
        leagueTile->PrizesButtonSetEnabled(false);
    }
    // The two buttons take turns: the global board offers the way to the player's row, the
    // player's board the way back to the top. The title belongs to the player's board alone, and
    // the remaining boards show neither title nor buttons.
    switch (type) {
    case LeaderboardType::Global:
        HideTitle();
        ShowBottom();
        UIUtils::SetShown(findMeButtonRoot, true);
        UIUtils::SetShown(topButtonRoot, false);
        break;
    case LeaderboardType::User: {
        ShowTitle();
        ShowBottom();
        UIUtils::SetShown(findMeButtonRoot, false);
        UIUtils::SetShown(topButtonRoot, true);
        break;
    }
    default:
        HideTitle();
        HideBottom();
        break;
    }
    if (SeasonTimeLeft) {
        // The flag is set before the start because the routine tests it first. Stopping the old
        // routine by name keeps a single countdown running however many boards arrive.
        mSeasonTimerOn = true;
        StopRoutine("UpdateSeasonEndTimer");
        StartRoutine(UpdateSeasonEndTimer(), "UpdateSeasonEndTimer");
    }
}

// Ticks once a second and reads the active tournament afresh each time, so a tournament that
// appears or changes later is picked up. Without one the label keeps its text.
Engine::Routine PVPLeaderboardController::UpdateSeasonEndTimer() {
    bool told = false;
    while (mSeasonTimerOn) {
        const auto& tournament = PVPHubController::Instance().ActiveTournament;
        if (tournament && SeasonTimeLeft) {
            const int left = PVPHubController::SecondsUntilTournamentEnd(tournament.get());
            SeasonTimeLeft->SetText(SeasonText(left));
            // Logged once per countdown and not at each tick, with a negative time written as 0.
            if (!told) {
                Engine::Journey::Log("pvp leaderboard season left " + std::to_string(std::max(left, 0)));
                told = true;
            }
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

// The object and its tween are used only on the change from hidden to shown, while the league tile
// is told to show at each call.
void PVPLeaderboardController::ShowTitle() {
    if (!mIsTopShown) {
        UIUtils::SetShown(LeagueTitleObject, true);
        if (topShowTween) {
            topShowTween->Play();
        }
    }
    mIsTopShown = true;
    if (leagueTile) {
        leagueTile->Show(true);
    }
}

void PVPLeaderboardController::HideTitle() {
    if (mIsTopShown) {
        // The object may vanish only after the hide tween. The callback holds its own reference to
        // it and so does not reach through the screen.
        Engine::Ref<Engine::GameObject> title = LeagueTitleObject;
        UITweenController::PlayThen(topHideTween.Get(), this, [title] { UIUtils::SetShown(title, false); });
    }
    mIsTopShown = false;
    if (leagueTile) {
        leagueTile->Hide(true);
    }
}

// Going from the global board to the player's leaves the bar up, and its tween does not play
// again.
void PVPLeaderboardController::ShowBottom() {
    if (!mIsBottomShown) {
        UIUtils::SetShown(BottomMenuObject, true);
        if (bottomShowTween) {
            bottomShowTween->Play();
        }
    }
    mIsBottomShown = true;
}

void PVPLeaderboardController::HideBottom() {
    // A bar that is already hidden plays no hide tween; otherwise the object is switched off when
    // the tween ends.
    if (mIsBottomShown) {
        Engine::Ref<Engine::GameObject> bottom = BottomMenuObject;
        UITweenController::PlayThen(bottomHideTween.Get(), this,
                                    [bottom] { UIUtils::SetShown(bottom, false); });
    }
    mIsBottomShown = false;
}

// Each tab gets a new, empty info object, whatever ID is passed.
UIScreen::InfoPtr PVPLeaderboardController::GetScreenInfo(const std::string&) {
    return std::make_shared<UIScreen::ScreenInfo>();
}

// Only index 1 has a condition, the unlocked alliance menu; index 0 passes without asking. A
// refused click is handed to the bottom menu's handling of locked menus, and the tab stays closed
// even when that menu does not exist.
bool PVPLeaderboardController::CanTabBeOpened(int tabIndex, const std::string&) {
    if (tabIndex != 1 || BottomMenuController::IsMenuUnlocked(MenuType::Alliance)) {
        return true;
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Alliance);
    }
    return false;
}
