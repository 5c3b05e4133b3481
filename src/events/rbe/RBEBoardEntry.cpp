/*
 * Turns the reward text of a table cell into reward objects. The cell is split at commas, each
 * piece goes through the single-reward parser, and only non-null results are kept, so the list can
 * be shorter than the cell's.
 */
#include "events/rbe/RBEBoardEntry.h"

#include <string>

#include "core/data/DataTables.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"

std::shared_ptr<RewardEntry> RBEBoardEntry::ParseReward(std::string_view text) {
    std::string_view id = text;
    int amount = 1;
    // Only the first colon splits: "gem:50" gives id "gem" and amount 50.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        id = text.substr(0, colon);
        if (!Engine::TryParseInt(text.substr(colon + 1), amount)) {
            amount = 0;
        }
    }
    // Construction signals an unusable id by throwing; catching it here limits the loss to this
    // one item.
    try {
        return std::make_shared<RewardEntry>(id, amount, 0, -1, PosterUsageType::None, 0);
    } catch (const std::exception&) {
        Engine::Debug::LogError("DATA ERROR: reward cell item " + std::string(id) +
                                " names nothing to grant");
        return nullptr;
    }
}

std::vector<std::shared_ptr<RewardEntry>> RBEBoardEntry::ParseRewardCell(std::string_view cell) {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    if (cell.empty()) {
        return rewards;
    }
    for (const std::string& item : OrvCore::DataTables::SplitList(cell, ',')) {
        // An item that is not one is skipped: the cell's other items still count.
        if (auto reward = ParseReward(item)) {
            rewards.push_back(std::move(reward));
        }
    }
    return rewards;
}
