/*
 * Shows a popup with the rewards of leaderboard brackets or of an event's milestone ladder. A
 * static Raise method packs the data into a ScreenInfo and queues the screen; PushRoutine picks
 * the mode by whether the info carries a milestone event, and fills the list before the base
 * routine runs. Both modes share one scroller, one list of cell records and one focused cell, on
 * which the list is then centred. Rows are filled through a callback in the cell records. After a
 * claim, the focus, the shown rows, the award cell and the details screen are refreshed in place.
 */
#include "events/rbe/RBERewardsController.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;
using OrvCore::OrvLocalization;

namespace {

constexpr const char* kTemplatePath = "UI/Popups/RBERewards";
// A milestone row holds one item tile at its full size.
constexpr float kMilestoneRowHeight = 180;
// The ladder's list runs from under the award cell to the foot of the content.
constexpr float kMilestoneListTop = 230;
// Four rungs need 4 * 180 + 20 = 740 and fit; five need 920, are cut to this height and scroll.
constexpr float kMilestoneListMaxHeight = 770;

// Runs while the program's statics are set up. The Collect button built below names its handler by
// text, so that text and the registered name have to stay equal.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FameAwardCellScript>("OnClickCollect", &FameAwardCellScript::OnClickCollect);
    Engine::Methods::Register<FameAwardCellScript>("OnClickAwards", &FameAwardCellScript::OnClickAwards);
    return true;
}();

// Both ends count: a bracket from 2 to 5 holds ranks 2 and 5. The rank -1, which stands for a
// player without a record, lies outside any bracket that starts at 0 or above.
bool Holds(const RBELeaderboardEntry& bracket, int rank) {
    return bracket.LeaderboardMin <= rank && rank <= bracket.LeaderboardMax;
}

Engine::TextLabel* Text(const char* name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                        int font) {
    return Label(Box(name, parent, at, size), "", font);
}

Engine::GameObject* Mark(const char* name, Engine::Transform* parent, Engine::Vector2 at,
                         Engine::Vector2 size, Engine::Color color, bool shown) {
    Engine::GameObject* mark = Box(name, parent, at, size);
    Paint(mark, color);
    mark->SetActive(shown);
    return mark;
}

// The award cell over the ladder: the rung to collect, or the next one to reach.
FameAwardCellScript* BuildAwardCell(Engine::Transform* parent) {
    Engine::GameObject* root = Box("AwardCell", parent, {0, 335}, {840, 190});
    Paint(root, Engine::Color(0.2f, 0.22f, 0.32f));
    auto* cell = root->AddComponent<FameAwardCellScript>();
    Engine::Transform* t = root->transform();
    cell->CurrentNextText.Reset(Text("CurrentNext", t, {-270, 35}, {280, 50}, 26));
    Engine::GameObject* fame = Box("FameGroup", t, {-270, -25}, {280, 60});
    cell->FameGroupObject.Reset(fame);
    // Both icons sit at the same spot and start hidden; showing the two together would draw one
    // over the other.
    cell->FameIconObj.Reset(
        Mark("FameIcon", fame->transform(), {-110, 0}, {44, 44}, Engine::Color(1, 0.6f, 0.2f), false));
    cell->RBEIconObj.Reset(
        Mark("RBEIcon", fame->transform(), {-110, 0}, {44, 44}, Engine::Color(0.4f, 0.6f, 1), false));
    cell->FameTargetText.Reset(Text("Target", fame->transform(), {30, 0}, {200, 60}, 30));
    Engine::GameObject* anchor = Box("AwardTileAnchor", t, {20, 0}, {200, 180});
    cell->AwardTileAnchor.Reset(anchor);
    cell->HidePrizeTween.Reset(Fade(anchor, t, "HidePrizeTween", false, 0.15f, false));
    cell->ShowPrizeTween.Reset(Fade(anchor, t, "ShowPrizeTween", true, 0.15f, false));
    cell->ItemTitle.Reset(Text("ItemTitle", t, {250, 30}, {300, 50}, 26));
    Engine::Button* collect =
        KeyButton("Collect", t, {270, -30}, {260, 70}, "!!BUTTON_COLLECT", cell, "OnClickCollect");
    collect->gameObject()->SetActive(false);
    cell->CollectButtonObject.Reset(collect->gameObject());
    // This label and the two after it share one spot, so at most one of them should be shown at a
    // time.
    Engine::GameObject* thatsIt = Box("NoPrizeThatsIt", t, {250, -30}, {300, 60});
    KeyLabel(thatsIt, "!!RBE_MILESTONES_COMPLETE", 26);
    thatsIt->SetActive(false);
    cell->NoPrizeThatsItObj.Reset(thatsIt);
    Engine::GameObject* no1 = Box("NoPrizeNo1", t, {250, -30}, {300, 60});
    KeyLabel(no1, "!!RBE_LEADERBOARD_NO1", 26);
    no1->SetActive(false);
    cell->NoPrizeNo1Obj.Reset(no1);
    Engine::GameObject* unranked = Box("NoPrizeUnranked", t, {250, -30}, {300, 60});
    KeyLabel(unranked, "!!PVP_UNRANKED", 26);
    unranked->SetActive(false);
    cell->NoPrizeUnrankedObj.Reset(unranked);
    // Stays hidden until FillAwardCell turns it on, which happens in milestone mode only.
    root->SetActive(false);
    return cell;
}

// Builds the popup's whole object tree in code; RegisterTemplate passes it on as the factory for
// the template path. The bracket row and the milestone row are both made here, because the single
// scroller is given one or the other as its cell prefab, depending on the mode.
Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("RBERewards", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {900, 1100});
    auto* screen = root->AddComponent<RBERewardsController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    screen->val_Desc.Reset(KeyLabel(Box("Description", content->transform(), {0, 480}, {820, 100}), "", 32));
    Engine::GameObject* panel = Box("Panel", content->transform(), {0, -40}, {860, 900});
    screen->mainLayoutElement.Reset(panel->AddComponent<Engine::LayoutElement>());
    auto* column = panel->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    Engine::GameObject* listObject = Box("Brackets", content->transform(), {0, -40}, {860, 900});
    listObject->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = listObject->AddComponent<Engine::ListView>();
    screen->simpleScroller.Reset(listObject->AddComponent<ScrollerController>());
    screen->simpleScroller->myScroller.Reset(list);
    Engine::GameObject* row = Box("BracketRow", content->transform(), {0, 0}, {840, 100});
    // Rows() reads a row's record through this component, so a bracket row without it would be
    // left out there.
    row->AddComponent<ScrollerTileCellView>();
    auto* script = row->AddComponent<RBELeaderboardRewardsTileScript>();
    Engine::GameObject* odd = Fill("OddRowBG", row->transform());
    Paint(odd, Engine::Color(0.2f, 0.22f, 0.3f));
    script->OddRowBG.Reset(odd);
    script->rankTitleText.Reset(KeyLabel(Box("Rank", row->transform(), {-280, 0}, {240, 80}), "", 34));
    script->rewardsGrid.Reset(Box("Rewards", row->transform(), {120, 0}, {520, 80}));
    Engine::GameObject* you = Box("ThisIsYou", row->transform(), {390, 0}, {50, 80});
    Paint(you, Engine::Color(1.0f, 0.8f, 0.2f));
    script->thisIsYouObj.Reset(you);
    row->SetActive(false);
    screen->MilestoneTileTemplate.Reset(PVPMilestoneRewardTileScript::BuildTemplate(content->transform(), kMilestoneRowHeight));
    // Milestone rows are cells of the same scrolling list as the brackets.
    screen->MilestoneTileTemplate->gameObject()->AddComponent<ScrollerTileCellView>();
    screen->awardCell.Reset(BuildAwardCell(content->transform()));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->listContent.Reset(panel);
    screen->RewardsTileLeaderboard.Reset(script);
    return root;
}

} // namespace

void RBELeaderboardRewardsTileScript::Populate(const RBELeaderboardEntry& lbEntry, int currentRank,
                                               int index) {
    const bool you = Holds(lbEntry, currentRank);
    UIUtils::SetShown(thisIsYouObj, you);
    const std::string range = lbEntry.GetLeaderboardRankRangeString();
    UIUtils::SetText(rankTitleText, OrvLocalization::Get("!!RANK") + " " + range);
    // A row can be filled again for another bracket. Without this step the tiles of the earlier
    // bracket would stay beside the new ones.
    UIUtils::DestroyChildren(rewardsGrid);
    int tiles = 0;
    if (rewardsGrid) {
        for (const auto& reward : lbEntry.RewardEntries) {
            // Only tiles that were really created are counted, so the number in the log can be
            // lower than the number of rewards.
            if (ItemTileScript* tile = ItemTileScript::CreateItemTile(rewardsGrid->transform())) {
                tile->Populate(reward, ItemNumberOrientation::RewardFrame);
                ++tiles;
            }
        }
    }
    // The index counts from the foot of the list: three brackets carry 2, 1 and 0 from the top, so
    // the first and the last row get the background.
    UIUtils::SetShown(OddRowBG, index % 2 == 0);
    Engine::Journey::Log("rbe rewards row " + range + " tiles " + std::to_string(tiles) + (you ? " you" : ""));
}

// Can be called repeatedly: the template is registered only when it is missing, and try_emplace
// keeps a path already stored under the short name.
void RBERewardsController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

void RBERewardsController::RaiseRBELeaderboardRewards(const RBEEventData* mEvent, const std::string& seg) {
    // Plain pointers to brackets that the segment's table data owns. They travel in the screen
    // info and stay in use while the popup is open, so the brackets must live that long.
    std::vector<const RBELeaderboardEntry*> brackets;
    // A missing event, segment or leaderboard reward leaves the list of brackets empty; the popup
    // is still queued, with no rows.
    const RBESegmentEntry* segment =
        mEvent && mEvent->SegmentData ? mEvent->SegmentData->GetSegmentEntry(seg) : nullptr;
    if (segment && segment->LeaderboardReward) {
        for (const auto& bracket : segment->LeaderboardReward->LeaderboardEntries) {
            brackets.push_back(bracket.get());
        }
    }
    const std::shared_ptr<RBEUser> record =
        mEvent ? RBEManager::Instance().GetRBEUser(mEvent->ID()) : nullptr;
    RaiseLeaderboardRewards("!!RBE_LEADERBOARD_REWARDS_TITLE", "!!RBE_LEADERBOARD_REWARDS_DESC",
                            std::move(brackets), record ? record->Rank : -1);
}

void RBERewardsController::RaiseRBEMilestoneRewards(const RBEEventData* mEvent, const std::string& seg) {
    // PushRoutine recognises milestone mode by a non-null event. A null one would send it down the
    // leaderboard branch, which reads entries and a rank that this method does not set, so nothing
    // is queued.
    if (!UIManager::HasInstance() || !mEvent) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(infoTitle, std::string("!!RBE_MILESTONE_REWARDS_TITLE"));
    info->Set(infoDesc, std::string("!!RBE_MILESTONE_REWARDS_DESC"));
    info->Set(infoMilestoneEvent, mEvent);
    // Only the segment's name travels; PushRoutine looks up the entry when the popup opens.
    info->Set(infoSegment, seg);
    UIManager::Instance()->QueuePush(kShortName, info);
}

void RBERewardsController::RaiseLeaderboardRewards(const std::string& title, const std::string& desc,
                                                   std::vector<const RBELeaderboardEntry*> entries,
                                                   int currentRank) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Title and description travel as localisation keys, and PushRoutine turns them into text.
    info->Set(infoTitle, title);
    info->Set(infoDesc, desc);
    info->Set(infoEntries, std::move(entries));
    info->Set(infoRank, currentRank);
    UIManager::Instance()->QueuePush(kShortName, info);
}

void RBERewardsController::Setup() {
    SetTitle(OrvLocalization::Get("!!RBE_LEADERBOARD_REWARD_SECTION_TITLE"), false, titleWidth, true);
}

Engine::Routine RBERewardsController::PushRoutine(InfoPtr info) {
    const std::string title = info->Get<std::string>(infoTitle);
    const std::string desc = info->Get<std::string>(infoDesc);
    // Null for a leaderboard popup. The assignment also drops the event of an earlier milestone
    // popup if the same screen is pushed again.
    milestoneEvent = info->TryGet<const RBEEventData*>(infoMilestoneEvent);
    if (milestoneEvent) {
        const std::string seg = info->TryGet<std::string>(infoSegment);
        milestoneSegment =
            milestoneEvent->SegmentData ? milestoneEvent->SegmentData->GetSegmentEntry(seg) : nullptr;
        PopulateMilestones();
    } else {
        // The award cell belongs to the ladder, and an earlier milestone push may have left it on.
        UIUtils::SetShown(awardCell ? awardCell->gameObject() : nullptr, false);
        leaderboardEntires = info->Get<std::vector<const RBELeaderboardEntry*>>(infoEntries);
        currentRank = info->Get<int>(infoRank);
        Populate();
    }
    SetTitle(OrvLocalization::Get(title), false, titleWidth, true);
    UIUtils::SetText(val_Desc, OrvLocalization::Get(desc));
    // The info is moved away here, so everything taken from it has to be read above this line.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RBERewardsController::Populate() {
    // mFocusedTile is a plain pointer to a record of this list, so the two are cleared together;
    // otherwise it could point at a record that is gone.
    mEntryCellList.clear();
    mFocusedTile = nullptr;
    const int n = static_cast<int>(leaderboardEntires.size());
    // Adds a fixed 130 to the height of the rows and stops at maxHeight, beyond which the list
    // scrolls. Without brackets the height is 130, or maxHeight if that is smaller.
    const float height = float(std::min(n * tileHeight + 80 + 50, maxHeight));
    if (mainLayoutElement) {
        mainLayoutElement->SetMinHeight(height);
        mainLayoutElement->SetPreferredHeight(height);
    }
    if (simpleScroller && RewardsTileLeaderboard) {
        simpleScroller->SetCellViewPrefab(RewardsTileLeaderboard->gameObject());
        // The template is switched on while the scroller is filled from it, and off again at the
        // end so that it does not show as a row itself.
        RewardsTileLeaderboard->gameObject()->SetActive(true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(simpleScroller->transform())) {
            simpleScroller->SetTileSize(rect->sizeDelta().x, float(tileHeight));
            rect->SetSizeDelta({rect->sizeDelta().x, height});
        }
    }
    // Ordered on a copy: the brackets belong to the run-long table, whose lookups expect its order.
    std::vector<const RBELeaderboardEntry*> ordered = leaderboardEntires;
    // The highest minimum comes first because the loop below walks backwards. Brackets starting at
    // 1, 2 and 6 are sorted as 6, 2, 1 and then listed as 1, 2, 6, with the indices 2, 1, 0. The
    // best ranks therefore stand at the top.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RBELeaderboardEntry* a, const RBELeaderboardEntry* b) {
                         return a->LeaderboardMin > b->LeaderboardMin;
                     });
    // The callbacks are stored in records that can outlive the screen. They hold this reference,
    // not a bare pointer, and do nothing once it is empty.
    Engine::Ref<RBERewardsController> self(this);
    for (int i = n - 1; i >= 0; --i) {
        auto cell = std::make_shared<RBERewardTileCell>();
        cell->index = i;
        cell->BoardEntry = ordered[std::size_t(i)];
        cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data, Engine::GameObject* obj) {
            if (self) {
                self->PopulateRewardEntryTile(view, data, obj);
            }
        };
        mEntryCellList.push_back(std::move(cell));
    }
    // Searches the finished cell list, so it has to follow the loop. When no bracket holds the
    // player's rank the focus stays null and no centring starts.
    SetFocusTile();
    if (simpleScroller) {
        simpleScroller->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        simpleScroller->Reset();
    }
    if (mFocusedTile) {
        // A centring still waiting from an earlier fill would run beside the new one, so it is
        // stopped first.
        StopRoutine("DoCenterToFocusedTile");
        StartRoutine(DoCenterToFocusedTile(), "DoCenterToFocusedTile");
    }
    if (RewardsTileLeaderboard) {
        RewardsTileLeaderboard->gameObject()->SetActive(false);
    }
}

void RBERewardsController::PopulateRewardEntryTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                   Engine::GameObject* obj) {
    if (!obj) {
        return;
    }
    auto* cell = dynamic_cast<RBERewardTileCell*>(data);
    // Serves both modes. The row counts as a milestone row only if it has the milestone script and
    // its record carries a rung; other rows are tried as bracket rows below.
    if (auto* tile = obj->GetComponent<PVPMilestoneRewardTileScript>();
        tile && cell && cell->MilestoneEntry) {
        tile->Populate(milestoneEvent, *cell, milestoneSegment, Engine::Color::white(), cell->index,
                       cell == mFocusedTile);
        // A recycled row keeps its one subscription.
        if (!tile->onClaimed.Contains(this, &RBERewardsController::OnClaimed)) {
            tile->onClaimed.Subscribe(this, &RBERewardsController::OnClaimed);
        }
        return;
    }
    auto* row = obj->GetComponent<RBELeaderboardRewardsTileScript>();
    // A row lacking the script or the record it needs is logged and left as it was, and the rest
    // of the list is still filled.
    if (!row || !cell || !cell->BoardEntry) {
        Engine::Debug::LogError("TVW: RBERewardsTileScript null");
        return;
    }
    row->Populate(*cell->BoardEntry, currentRank, cell->index);
}

// Gives the bracket rows now on screen from top to bottom; rows scrolled out of view are absent.
// Records are listed by falling index, so sorting on the negated index restores that order:
// indices 0, 2, 1 become 0, -2, -1 and come out as 2, 1, 0.
std::vector<RBELeaderboardRewardsTileScript*> RBERewardsController::Rows() const {
    std::vector<std::pair<int, RBELeaderboardRewardsTileScript*>> shown;
    if (simpleScroller) {
        for (Engine::GameObject* view : simpleScroller->GetActiveCells()) {
            auto* cell = view ? view->GetComponent<ScrollerTileCellView>() : nullptr;
            auto* record = cell ? dynamic_cast<RBERewardTileCell*>(cell->data) : nullptr;
            if (auto* row = view ? view->GetComponent<RBELeaderboardRewardsTileScript>() : nullptr; row && record) {
                shown.emplace_back(-record->index, row);
            }
        }
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RBELeaderboardRewardsTileScript*> rows;
    for (const auto& [order, row] : shown) {
        rows.push_back(row);
    }
    return rows;
}

Engine::Routine RBERewardsController::DoCenterToFocusedTile() {
    // Centring waits until the intro tween has stopped playing, then a further 0.2 seconds.
    // Without a tween only the fixed wait remains.
    while (IntroTween && IntroTween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{0.2f};
    // The focus can be cleared or moved while the routine waits, so it is read only now and
    // checked again.
    if (mFocusedTile && simpleScroller) {
        simpleScroller->CenteringCell(mFocusedTile);
        const std::string what =
            mFocusedTile->BoardEntry ? mFocusedTile->BoardEntry->GetLeaderboardRankRangeString()
            : mFocusedTile->MilestoneEntry
                ? "milestone " + std::to_string(mFocusedTile->MilestoneEntry->MilestonePoint)
                : std::string("-");
        Engine::Journey::Log("rbe rewards centred " + what);
    }
}

// Walks from the back and does not stop at a match, so if brackets overlap, the one nearest the
// top of the list wins. When nothing matches, the focus is left as it was, which is why Populate
// clears it beforehand.
void RBERewardsController::SetFocusTile() {
    for (auto cell = mEntryCellList.rbegin(); cell != mEntryCellList.rend(); ++cell) {
        if ((*cell)->BoardEntry && Holds(*(*cell)->BoardEntry, currentRank)) {
            mFocusedTile = cell->get();
        }
    }
}

void RBERewardsController::PopulateMilestones() {
    mEntryCellList.clear();
    mFocusedTile = nullptr;
    milestoneTiles.clear();
    const RBEMilestoneData* ladder = milestoneSegment ? milestoneSegment->MilestoneReward : nullptr;
    const RBEMilestoneEntry* focus = FocusedMilestone();
    // Filled apart from the list, so the award cell is updated even when there is no scroller or
    // row template.
    FillAwardCell();
    // A missing ladder counts as zero rungs, which keeps the loop below from touching the null
    // pointer.
    const int n = ladder ? static_cast<int>(ladder->MilestoneEntries.size()) : 0;
    // A long ladder scrolls inside the popup instead of running off it.
    const float height = std::min(float(n) * kMilestoneRowHeight + 20, kMilestoneListMaxHeight);
    if (mainLayoutElement) {
        mainLayoutElement->SetMinHeight(height);
        mainLayoutElement->SetPreferredHeight(height);
    }
    const bool listed = simpleScroller && MilestoneTileTemplate;
    if (listed) {
        simpleScroller->SetCellViewPrefab(MilestoneTileTemplate->gameObject());
        MilestoneTileTemplate->gameObject()->SetActive(true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(simpleScroller->transform())) {
            simpleScroller->SetTileSize(rect->sizeDelta().x, kMilestoneRowHeight);
            rect->SetSizeDelta({rect->sizeDelta().x, height});
            // Moving the centre down by half the height keeps the upper edge at kMilestoneListTop.
            // One rung gives a height of 200 and a centre at 130; four give 740 and -140.
            rect->SetAnchoredPosition({0, kMilestoneListTop - height / 2});
        }
    }
    // The highest rung first.
    Engine::Ref<RBERewardsController> self(this);
    for (int i = n - 1; i >= 0; --i) {
        auto cell = std::make_shared<RBERewardTileCell>();
        cell->index = i;
        cell->MilestoneEntry = ladder->MilestoneEntries[std::size_t(i)].get();
        cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data,
                                            Engine::GameObject* obj) {
            if (self) {
                self->PopulateRewardEntryTile(view, data, obj);
            }
        };
        // The focus must be set before SetData: filling a row compares its record with
        // mFocusedTile to tell the tile whether it has the focus.
        if (cell->MilestoneEntry == focus) {
            mFocusedTile = cell.get();
        }
        mEntryCellList.push_back(std::move(cell));
    }
    // The records exist by now, but without a scroller and a template there are no rows to fill,
    // collect or centre.
    if (!listed) {
        return;
    }
    simpleScroller->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
    simpleScroller->Reset();
    // Reads the scroller's active cells, so it has to follow SetData and Reset.
    CollectMilestoneTiles();
    if (mFocusedTile) {
        StopRoutine("DoCenterToFocusedTile");
        StartRoutine(DoCenterToFocusedTile(), "DoCenterToFocusedTile");
    }
    MilestoneTileTemplate->gameObject()->SetActive(false);
}

const RBEMilestoneEntry* RBERewardsController::FocusedMilestone() const {
    // The rung to claim, else the next one to reach.
    const std::shared_ptr<RBEUser> user =
        milestoneEvent ? RBEManager::Instance().GetRBEUser(milestoneEvent->ID()) : nullptr;
    if (const RBEMilestoneEntry* claimable = user ? user->GetNextClaimable() : nullptr) {
        return claimable;
    }
    const RBEMilestoneData* ladder = milestoneSegment ? milestoneSegment->MilestoneReward : nullptr;
    // A player without a record counts as having 0 points. The result is null once the score has
    // reached the top rung and nothing is left to claim.
    return ladder ? ladder->GetNextMilestoneEntry(user ? user->Score : 0) : nullptr;
}

// Rebuilds milestoneTiles from the rows on screen, in the same top-to-bottom order as Rows().
// Scrolling changes which rows are active and what they show, so OnClaimed calls this again before
// it uses the tiles.
void RBERewardsController::CollectMilestoneTiles() {
    std::vector<std::pair<int, PVPMilestoneRewardTileScript*>> shown;
    if (simpleScroller) {
        for (Engine::GameObject* view : simpleScroller->GetActiveCells()) {
            auto* cell = view ? view->GetComponent<ScrollerTileCellView>() : nullptr;
            auto* record = cell ? dynamic_cast<RBERewardTileCell*>(cell->data) : nullptr;
            // A record can only come from a non-null view, so view needs no check of its own here.
            if (auto* tile = record ? view->GetComponent<PVPMilestoneRewardTileScript>() : nullptr) {
                shown.emplace_back(-record->index, tile);
            }
        }
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    milestoneTiles.clear();
    for (const auto& [order, tile] : shown) {
        milestoneTiles.emplace_back(tile);
    }
}

void RBERewardsController::OnClaimed(PVPMilestoneRewardTileScript* /*tile*/) {
    // The claim moved the player's progress on: the focus, every shown row, the award cell and
    // the details screen's track under this popup follow it.
    const RBEMilestoneEntry* focus = FocusedMilestone();
    // Cleared first so that it stays null when no rung is left to claim or reach; the old focus
    // would otherwise survive.
    mFocusedTile = nullptr;
    for (const auto& cell : mEntryCellList) {
        // The test for a rung matters when focus is null: a record without a rung would otherwise
        // compare equal to it.
        if (cell->MilestoneEntry && cell->MilestoneEntry == focus) {
            mFocusedTile = cell.get();
        }
    }
    CollectMilestoneTiles();
    for (const auto& tile : milestoneTiles) {
        if (tile) {
            // Tells the tile whether its rung is the focused one, so the row that had the focus
            // loses it. Rows out of view need no refresh: PopulateRewardEntryTile reads the new
            // focus when they are next filled.
            tile->RefreshOverlayRBE(mFocusedTile && tile->rbeMilestoneEntry == mFocusedTile->MilestoneEntry,
                                    milestoneSegment);
        }
    }
    if (mFocusedTile) {
        StopRoutine("DoCenterToFocusedTile");
        StartRoutine(DoCenterToFocusedTile(), "DoCenterToFocusedTile");
    }
    // Asks for the next claimable rung again, so with several rungs waiting the cell moves
    // straight on to the following one.
    FillAwardCell();
    if (UIManager::HasInstance()) {
        // The details screen need not be open; the lookup then gives null and the step is skipped.
        if (auto* details = UIManager::Instance()->TryGetScreen<RBEEventDetailsController>()) {
            details->PopulateRewardSection();
        }
    }
}

void RBERewardsController::FillAwardCell() {
    if (!awardCell) {
        return;
    }
    const std::shared_ptr<RBEUser> user =
        milestoneEvent ? RBEManager::Instance().GetRBEUser(milestoneEvent->ID()) : nullptr;
    const RBEMilestoneData* ladder = milestoneSegment ? milestoneSegment->MilestoneReward : nullptr;
    const RBEMilestoneEntry* claimable = user ? user->GetNextClaimable() : nullptr;
    awardCell->gameObject()->SetActive(true);
    // A rung to collect goes before the next one to reach. With rungs at 100 and 200, a score of
    // 150 and the 100 rung still claimable, the cell offers 100; after the claim it shows 200 as
    // the target.
    if (claimable) {
        awardCell->Populate(claimable, true, false, true, true, user, FameAwardCellScript::EmptyState::none);
        return;
    }
    // Null once the score has reached the top rung, which selects the MSComplete state: with a top
    // rung at 300, a score of 299 still shows that rung, and 300 shows the ladder as complete.
    const RBEMilestoneEntry* next = ladder ? ladder->GetNextMilestoneEntry(user ? user->Score : 0) : nullptr;
    awardCell->Populate(next, false, false, true, false, user,
                        next ? FameAwardCellScript::EmptyState::none
                             : FameAwardCellScript::EmptyState::MSComplete);
}
