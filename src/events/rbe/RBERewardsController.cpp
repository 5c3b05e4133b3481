#include "events/rbe/RBERewardsController.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "session/economy/RewardEntry.h"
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

bool Holds(const RBELeaderboardEntry& bracket, int rank) {
    return bracket.LeaderboardMin <= rank && rank <= bracket.LeaderboardMax;
}

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("RBERewards", 11);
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
    Engine::GameObject* row = Box("BracketRow", content->transform(), {0, 0}, {840, 100});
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
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->listContent.Reset(panel);
    screen->RewardsTileLeaderboard.Reset(script);
    return root;
}

} // namespace

void RBELeaderboardRewardsTileScript::Populate(const RBELeaderboardEntry& lbEntry, int currentRank,
                                               int index) {
    UIUtils::SetShown(thisIsYouObj, Holds(lbEntry, currentRank));
    UIUtils::SetText(rankTitleText,
                     OrvLocalization::Get("!!RANK") + " " + lbEntry.GetLeaderboardRankRangeString());
    UIUtils::DestroyChildren(rewardsGrid);
    if (rewardsGrid) {
        for (const auto& reward : lbEntry.RewardEntries) {
            Engine::GameObject* item = Box("Reward", rewardsGrid->transform(), {0, 0}, {240, 70});
            KeyLabel(item, std::to_string(reward->GetItemCount()) + " " + reward->GetItemName(), 28);
        }
    }
    UIUtils::SetShown(OddRowBG, index % 2 == 0);
}

void RBERewardsController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

void RBERewardsController::RaiseRBELeaderboardRewards(const RBEEventData* mEvent, const std::string& seg) {
    std::vector<const RBELeaderboardEntry*> brackets;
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

void RBERewardsController::RaiseLeaderboardRewards(const std::string& title, const std::string& desc,
                                                   std::vector<const RBELeaderboardEntry*> entries,
                                                   int currentRank) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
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
    leaderboardEntires = info->Get<std::vector<const RBELeaderboardEntry*>>(infoEntries);
    currentRank = info->Get<int>(infoRank);
    Populate();
    SetTitle(OrvLocalization::Get(title), false, titleWidth, true);
    UIUtils::SetText(val_Desc, OrvLocalization::Get(desc));
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RBERewardsController::Populate() {
    mEntryCellList.clear();
    mFocusedTile = nullptr;
    const int n = static_cast<int>(leaderboardEntires.size());
    if (mainLayoutElement) {
        const float height = float(std::min(n * tileHeight + 80 + 50, maxHeight));
        mainLayoutElement->SetMinHeight(height);
        mainLayoutElement->SetPreferredHeight(height);
    }
    // Ordered on a copy: the brackets belong to the run-long table, whose lookups expect its order.
    std::vector<const RBELeaderboardEntry*> ordered = leaderboardEntires;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RBELeaderboardEntry* a, const RBELeaderboardEntry* b) {
                         return a->LeaderboardMin > b->LeaderboardMin;
                     });
    for (int i = n - 1; i >= 0; --i) {
        mEntryCellList.push_back({i, ordered[std::size_t(i)]});
    }
    SetFocusTile();
    UIUtils::DestroyChildren(listContent);
    rows.clear();
    if (!listContent || !RewardsTileLeaderboard) {
        return;
    }
    for (const RBERewardTileCell& cell : mEntryCellList) {
        auto* row = ScenicExtensions::InstantiateAsChild(listContent.Get(), RewardsTileLeaderboard.Get());
        row->gameObject()->SetActive(true);
        row->Populate(*cell.BoardEntry, currentRank, cell.index);
        rows.emplace_back(row);
    }
}

void RBERewardsController::SetFocusTile() {
    for (auto cell = mEntryCellList.rbegin(); cell != mEntryCellList.rend(); ++cell) {
        if (Holds(*cell->BoardEntry, currentRank)) {
            mFocusedTile = &*cell;
        }
    }
}
