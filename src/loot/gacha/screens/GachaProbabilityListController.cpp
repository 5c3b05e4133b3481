/*
 * Turns a reward list into a sorted table of drop rates and shows it in a popup.
 * ShowGachaProbabilityListPopup packs the list and table name into a ScreenInfo and queues the
 * screen; PushRoutine later unpacks them into members and calls Populate. Populate gets merged,
 * sorted rows from BuildRows, makes one tile per row and starts ResizeRoutine to fit the
 * container. The row building and text helpers are static and depend only on their arguments, so
 * they can be used without a popup.
 */
#include "loot/gacha/screens/GachaProbabilityListController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "loot/gacha/screens/GachaRewards.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {
constexpr int kRarityStepCount = 6;

// Posters come first whatever their weight, then heavier rows, then names in collation order. A
// poster of weight 5 thus stands above a skin of weight 50. The comparison must stay strict (false
// for equal rows), as std::sort requires.
void Sort(std::vector<RewardWeightInfo>& rows) {
    std::sort(rows.begin(), rows.end(), [](const RewardWeightInfo& a, const RewardWeightInfo& b) {
        const bool aPoster = a.ItemType == InventoryItemType::Poster;
        const bool bPoster = b.ItemType == InventoryItemType::Poster;
        if (aPoster != bPoster) {
            return aPoster;
        }
        if (a.GachaWeight != b.GachaWeight) {
            return a.GachaWeight > b.GachaWeight;
        }
        return Engine::Unicode::CollationCompare(a.Name, b.Name) < 0;
    });
}
} // namespace

void GachaProbabilityListController::ShowGachaProbabilityListPopup(const std::vector<std::shared_ptr<RewardEntry>>& allPossibleRewards,
                                                                   const std::string& tableName) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    // PushRoutine reads these values back by key and exact type, so a change of type here must be
    // made there too.
    info->Add(infoKey_GachaWeightTable, allPossibleRewards);
    info->Add(infoKey_GachaWeightTableName, tableName);
    UIManager::Instance()->QueuePush(kShortName, info);
}

// Takes a fraction, not a percentage: 1 of 200 arrives as 0.005 and reads "< 1 %", as does 0. The
// added term is too small to move a value near 0.01, so 0.01f itself goes on to the number format.
std::string GachaProbabilityListController::FormatPercentage(float pct) {
    if (pct + FLT_TRUE_MIN < 0.01f) {
        return "< 1 %";
    }
    return Engine::ToString(pct, "P0");
}

std::vector<RewardWeightInfo> GachaProbabilityListController::BuildRows(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                                                        std::int64_t& total, const std::string& tableName) {
    total = 0;
    std::vector<RewardWeightInfo> rows;
    // Maps an item ID to its index in rows. An index stays valid when the vector reallocates; a
    // pointer to a row would not.
    std::map<std::string, std::size_t> byId;
    for (const auto& entry : rewards) {
        if (!entry) {
            continue;
        }
        const RewardEntry& reward = *entry;
        const std::string id = reward.GetItemID();
        // For a new ID the stored index is the current size, which is where the push_back below
        // puts the row. Entries A 10, B 30, A 20 give A 30 and B 30 with a total of 60.
        auto [at, added] = byId.try_emplace(id, rows.size());
        if (added) {
            RewardWeightInfo row;
            row.ID = id;
            // A row is named by the item itself (a poster by its own name, a skin without its racer), and
            // that name orders rows of equal weight.
            row.Name = reward.ItemRewarded ? OrvCore::OrvLocalization::Get(reward.ItemRewarded->GetItemName())
                                           : reward.GetItemName();
            // Without an item the row keeps type Empty and rarity 0, so it sorts and reads as a
            // non-poster.
            if (reward.ItemRewarded) {
                row.ItemType = reward.ItemRewarded->ItemType;
                row.ItemRarity = reward.ItemRewarded->Rarity;
            }
            rows.push_back(std::move(row));
        }
        rows[at->second].GachaWeight += reward.Weight;
        total += reward.Weight;
    }
    if (!rows.empty() && total <= 0) {
        // A rate is a weight over the total: a total of 0 or less would divide by zero or turn the
        // rates negative, so such a table lists nothing and is reported as bad data.
        Engine::Debug::LogError("DATA ERROR: the drop rates of " + (tableName.empty() ? std::string("a loot table") : tableName) +
                                " have no weight above 0");
        total = 0;
        return {};
    }
    // Sorting has to wait until the weights are summed, since it moves rows away from the indexes
    // held in byId.
    Sort(rows);
    return rows;
}

std::string GachaProbabilityListController::DescriptionOf(const RewardWeightInfo& row) {
    if (row.ItemType != InventoryItemType::Poster) {
        return row.Name;
    }
    std::string text;
    // Steps below the rarity get a filled star: rarity 4 gives four filled and two empty. A rarity
    // above 6 still draws six.
    for (int step = 0; step < kRarityStepCount; ++step) {
        text += std::string("<sprite=\"") + (step < row.ItemRarity ? "Icon_MapStar" : "Icon_MapStarEmpty") +
                "\" index=0>";
    }
    return text + row.Name;
}

Engine::Routine GachaProbabilityListController::PushRoutine(InfoPtr info) {
    SetTitle(OrvCore::OrvLocalization::Get("!!GACHA_ITEM_DROP_RATES_TITLE"), false, titleWidth, true);
    // Cleared first, so a missing or mistyped value shows an empty list rather than that of an
    // earlier push.
    rewardWeights.clear();
    if (info && info->KeyExists(infoKey_GachaWeightTable)) {
        try {
            rewardWeights = info->TryGet<std::vector<std::shared_ptr<RewardEntry>>>(infoKey_GachaWeightTable);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("GachaProbabilityListController: \"weightTable\" holds no rewards", this);
        }
    }
    tableName_.clear();
    if (info && info->KeyExists(infoKey_GachaWeightTableName)) {
        try {
            tableName_ = info->TryGet<std::string>(infoKey_GachaWeightTableName);
        } catch (const std::bad_any_cast&) {
        }
    }
    // The tiles are built before the base class runs its push, and info is moved away only once
    // both values have been read.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GachaProbabilityListController::Populate() {
    std::int64_t total = 0;
    const std::vector<RewardWeightInfo> table = BuildRows(rewardWeights, total, tableName_);
    rows.clear();
    if (templateWeightTile && templateContent) {
        for (const RewardWeightInfo& row : table) {
            auto* tile = ScenicExtensions::InstantiateAsChild(templateContent.Get(), templateWeightTile.Get());
            if (!tile) {
                continue;
            }
            // The template is hidden at the end of this method, so a tile copied from it on a
            // later run could start out hidden.
            tile->gameObject()->SetActive(true);
            // 30 of a total of 120 gives 0.25.
            const float pct = total > 0 ? static_cast<float>(row.GachaWeight) / static_cast<float>(total) : 0.0f;
            const std::string rate = FormatPercentage(pct);
            UIUtils::SetText(tile->DescriptionText, DescriptionOf(row));
            UIUtils::SetText(tile->DropRateText, rate);
            Engine::Journey::Log("gacha rate " + row.ID + " " + rate);
            rows.emplace_back(tile);
        }
        UIUtils::SetShown(templateWeightTile, false);
    }
    StartRoutine(ResizeRoutine(), "ResizeRoutine");
}

Engine::Routine GachaProbabilityListController::ResizeRoutine() {
    // The height is read one frame later, to give the layout time to take in the new tiles.
    co_await Engine::NextFrame{};
    if (ListContainer && ContainedScalingObject) {
        // With the default cap of 500 and an offset of 60, content 400 high gives 460, while
        // content 700 high gives 500.
        const float height = std::min(ContainedScalingObject->rect().height + TopAndBottomCombinedOffsetFromTarget,
                                      ContainerHeightMaximum);
        ListContainer->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    }
}
